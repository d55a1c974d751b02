#pragma once
// What the lab report measures and draws on: fonts made by face and height, text extents in the
// selected font, clipped texts, lines and rectangles, in the device units of the printer (or of
// the measuring context that stands for it).

#include <cstdint>
#include <string>

struct SLabRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    /// Whether the two share an area.
    bool Intersects(const SLabRect& o) const
    {
        return !IsEmpty() && !o.IsEmpty() && left < o.right && o.left < right && top < o.bottom &&
               o.top < bottom;
    }
    friend bool operator==(const SLabRect&, const SLabRect&) = default;
};

struct SLabSize {
    int32_t cx = 0, cy = 0;
};

class ILabCanvas {
public:
    virtual ~ILabCanvas() = default;
    /// Pixels per inch vertically.
    virtual int32_t LogPixelsY() const = 0;
    /// A new font of the face; a negative height asks for that character height. Its id, or -1
    /// when the system refuses it.
    virtual int32_t CreateFont(const std::string& sFace, int32_t nHeight) = 0;
    virtual void DeleteFont(int32_t nFont) = 0;
    /// Selects a font; the id of the font it displaced (-1: the context's own).
    virtual int32_t SelectFont(int32_t nFont) = 0;
    /// The extent of a text in the selected font.
    virtual SLabSize TextExtent(const std::string& s) = 0;
    /// A text anchored at (x, y), centred on x when bCenter, clipped to `clip`.
    virtual void DrawClippedText(int32_t x, int32_t y, const SLabRect& clip, const std::string& s,
                                 bool bCenter) = 0;
    virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    /// The outline of the rectangle with a pen of the width, filled in the button face colour
    /// when bButtonFace (else with the current brush).
    virtual void DrawRectangle(const SLabRect& r, int32_t nPenWidth, bool bButtonFace) = 0;
};
