#pragma once
// The device a drawing context draws on: lines, fills, text and pixels in device pixels (y grows
// downward), colours as 0xRRGGBB values. The screen image, the printer page, an SVG file and the
// tests' recording surface implement it; the drawing context keeps every rule about coordinates,
// clipping and colours, so a surface only draws what it is told.

#include <cstdint>
#include <string>
#include <string_view>

/// A colour as 0xRRGGBB.
using PlotColor = uint32_t;

struct SDevPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const SDevPoint&) const = default;
};

/// A device rectangle; right and bottom are exclusive where the surface fills or clips.
struct SDevRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const SDevRect&) const = default;
    bool IsEmpty() const { return right <= left || bottom <= top; }
};

/// Pen styles: no outline, solid, dotted (one pixel on, one off), and the dashed styles of the
/// user's draw lines.
enum class EPenStyle : uint8_t { None, Solid, Dot, Dash, DashDot, DashDotDot };

struct SPen {
    EPenStyle style = EPenStyle::None;
    PlotColor color = 0;
    int32_t width = 1;
    bool operator==(const SPen&) const = default;
};

/// A solid brush, or none (hollow).
struct SBrush {
    bool bSolid = false;
    PlotColor color = 0;
    bool operator==(const SBrush&) const = default;
};

/// A font as the drawing context asks for it: face name, character height in pixels (0: the
/// surface's default size), weight (400 normal, 700 bold), italic, rotation in tenths of a degree
/// (counter-clockwise).
struct SFontSpec {
    std::string face = "Arial";
    int32_t height = 0;
    int32_t weight = 400;
    bool italic = false;
    int32_t escapement = 0;
    bool operator==(const SFontSpec&) const = default;
};

/// One horizontal run of a marker glyph: pixels x0..x1 (inclusive) of row dy, relative to the
/// glyph's centre.
struct SGlyphSpan {
    int16_t dy = 0;
    int16_t x0 = 0;
    int16_t x1 = 0;
};

struct SFontMetrics {
    int32_t height = 0;       ///< line height in pixels
    int32_t ascent = 0;       ///< baseline below the top, in pixels
    int32_t maxCharWidth = 0; ///< widest character of the font, in pixels
    /// Widest printable ASCII character (0: not known); a one-line text of n of them is at most
    /// n + 1 times as wide, and as high as the line.
    int32_t asciiWidth = 0;
};

class IPlotSurface {
public:
    virtual ~IPlotSurface() = default;

    /// Size of the output area in pixels.
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    /// Pixels per inch, horizontally and vertically.
    virtual int32_t PpiX() const = 0;
    virtual int32_t PpiY() const = 0;
    /// True when the surface is a page of a print job.
    virtual bool IsPrinter() const { return false; }

    /// A line from (x1, y1) to (x2, y2); the end pixel is not drawn.
    virtual void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SPen& pen) = 0;
    /// A closed polygon filled with the winding rule and outlined with the pen.
    virtual void Polygon(const SDevPoint* pts, size_t n, const SPen& pen, const SBrush& brush) = 0;
    /// A rectangle covering left..right-1, top..bottom-1.
    virtual void Rectangle(const SDevRect& r, const SPen& pen, const SBrush& brush) = 0;
    /// An ellipse inscribed in the rectangle.
    virtual void Ellipse(const SDevRect& r, const SPen& pen, const SBrush& brush) = 0;
    /// A rectangle with rounded corners of the given corner ellipse size.
    virtual void RoundRect(const SDevRect& r, int32_t cornerW, int32_t cornerH, const SPen& pen,
                           const SBrush& brush) = 0;
    /// Text whose unrotated box has its top left corner at (x, y), turned counter-clockwise about that
    /// point by the font's escapement, clipped to `clip`.
    virtual void Text(std::string_view text, const SFontSpec& font, int32_t x, int32_t y, PlotColor color,
                      const SDevRect& clip) = 0;
    /// Text as `Text`, its unrotated extent (cx, cy) known: a surface may leave the clip out when
    /// the box lies well inside it.
    virtual void TextOfExtent(std::string_view text, const SFontSpec& font, int32_t x, int32_t y,
                              PlotColor color, const SDevRect& clip, int32_t /*cx*/, int32_t /*cy*/)
    {
        Text(text, font, x, y, color, clip);
    }
    /// Extent of an unrotated text in pixels.
    virtual void TextExtent(std::string_view text, const SFontSpec& font, int32_t& cx, int32_t& cy) = 0;
    virtual SFontMetrics FontMetrics(const SFontSpec& font) = 0;
    /// Single pixels in one colour; the caller has tested them against the output area.
    virtual void Pixels(const SDevPoint* pts, size_t n, PlotColor color) = 0;
    /// A marker glyph centred at (x, y) in one colour, only its pixels inside `clip` (inclusive
    /// edges, already within the output area). By default as single pixels.
    virtual void Glyph(const SGlyphSpan* spans, size_t n, int32_t x, int32_t y, PlotColor color,
                       const SDevRect& clip);
};
