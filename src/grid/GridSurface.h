#pragma once
// What the grid draws on: a small surface of filled rectangles, lines, frames and single-line
// texts in three fonts, with a text measurer and a clip stack. The windows implement it over a
// device context; tests record the calls.

#include "grid/GridRenderer.h"

#include <cstdint>
#include <string>

struct SGridColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend bool operator==(const SGridColour&, const SGridColour&) = default;
    /// The colour an inverting draw would give.
    SGridColour Inverse() const { return {uint8_t(255 - r), uint8_t(255 - g), uint8_t(255 - b)}; }
};

/// The fonts of the grid: cells, row and column names, row and column numbers.
enum class EGridFont { Cell, Name, Number };
enum class EGridAlign { Left, Centre, Right };

/// The text as a grid shows it on one line: each line break (CR, LF or CR LF) and tab becomes a
/// space, so that a level or name read with a line break stays inside its cell.
inline std::string GridLine(const std::string& s)
{
    if (s.find_first_of("\r\n\t") == std::string::npos)
        return s;
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        if (ch == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
            continue;
        out += (ch == '\r' || ch == '\n' || ch == '\t') ? ' ' : ch;
    }
    return out;
}

/// Measures texts in the grid's fonts.
class IGridTextMeasurer {
public:
    virtual ~IGridTextMeasurer() = default;
    virtual int32_t TextWidth(const std::string& sUtf8, EGridFont font) = 0;
};

class IGridSurface : public IGridTextMeasurer {
public:
    /// Fills the rectangle (right and bottom excluded).
    virtual void FillRect(const SGridRect& r, SGridColour c) = 0;
    /// A line from the first point to the second, the second excluded.
    virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, SGridColour c) = 0;
    /// An unfilled rectangle of the given pen width inside r.
    virtual void DrawFrame(const SGridRect& r, SGridColour c, int32_t nPenWidth) = 0;
    /// A single-line text, vertically centred in r and aligned horizontally, clipped to r.
    /// nWidth is the text's width when the caller measured it already (-1: not known).
    virtual void DrawText(const std::string& sUtf8, const SGridRect& r, EGridAlign a, EGridFont font,
                          SGridColour c, int32_t nWidth = -1) = 0;
    /// Whether any part of the rectangle can show (texts elsewhere are skipped).
    virtual bool IsVisible(const SGridRect& /*r*/) const { return true; }
    /// Limits drawing to the intersection with r until the matching PopClip.
    virtual void PushClip(const SGridRect& r) = 0;
    virtual void PopClip() = 0;
};

/// The colours of one drawing set.
struct SGridPalette {
    SGridColour background{255, 255, 255};
    SGridColour header{240, 240, 240};
    SGridColour text{0, 0, 0};
    SGridColour dimmed{128, 128, 128};
    SGridColour dark{0, 0, 0};
    SGridColour light{255, 255, 255};
    SGridColour gridLine{227, 227, 227};
    SGridColour blue{0, 0, 200};
    SGridColour green{0, 175, 0};
    /// The print set: white, RGB(200,200,200) headers, black texts and lines.
    static SGridPalette Print();
    SGridColour Cursor() const { return background.Inverse(); }
    SGridColour CursorErase() const { return background; }
};
