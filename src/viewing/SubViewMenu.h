#pragma once
// The pane pictures of the viewer's Go To and Copy To popups: each item shows a small picture of
// the window with its pane filled in (1 the whole window, 2 and 3 the upper and lower halves, 4
// to 7 the quarters: upper left, upper right, lower left, lower right), and a checked item a dot
// in the check column left of it. This is the geometry of an item's picture, sized by the
// screen's pixels per inch, and the colour role of each of its pixels; the window layer paints the
// roles in the menu's colours.

#include <cstdint>
#include <vector>

/// The kinds of pane popup: Copy To (42807-42813) and Go To (42800-42806, viewing/FrameUtil.h).
inline constexpr int32_t MENU_COPY_TO = 10, MENU_GO_TO = 11;

/// A rectangle as drawn: columns left to right - 1, rows top to bottom - 1.
struct SPicRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SPicRect&) const = default;
};

/// A line of one pixel from (x1, y1) towards (x2, y2), the end point left out.
struct SPicLine {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const SPicLine&) const = default;
};

/// What a pixel of a picture shows: nothing (the menu behind it), the background or the text
/// colour.
enum class EPicRole : uint8_t { None, Back, Text };

/// The picture of one item, in an item of nWidth x nHeight pixels with its origin at the top left.
struct SSubViewPicture {
    int32_t nWidth = 0, nHeight = 0;
    /// The window: outlined in the text colour, filled with the background.
    SPicRect frame;
    /// The middle lines, in the text colour: none for pane 1, the horizontal one for panes 2 and
    /// 3, also the vertical one for panes 4 to 7.
    std::vector<SPicLine> lines;
    /// The pane's part, filled in the text colour.
    SPicRect part;
    /// A checked item's dot in the check column, in the text colour.
    bool bDot = false;
    int32_t nDotX = 0, nDotY = 0, nDotRadius = 0;

    /// The role of every pixel, row by row from the top (nWidth x nHeight entries): the frame,
    /// then the lines, the part and the dot drawn over it.
    std::vector<EPicRole> Pixels() const;
};

class CSubViewMenu {
public:
    /// The picture is a quarter of an inch wide and a fifth high, raised to odd numbers so that
    /// it has middle lines; nPpiX or nPpiY 0 or less (not known): 30 x 30 made 31 x 31. The
    /// margin right of the picture is a quarter of its width, above and below it a fifth of its
    /// height. nCheckWidth: the width of the check column left of the picture.
    CSubViewMenu(int32_t nPpiX, int32_t nPpiY, int32_t nCheckWidth);

    /// MENU_COPY_TO or MENU_GO_TO (another kind is an internal error and leaves the kind as it was).
    void SetType(int32_t nType);
    int32_t GetType() const { return m_nType; }
    /// The pane number (1-7) of a command of this kind (Go To: id - 42799, Copy To: id - 42806);
    /// a number outside 1-7 (another kind's command, or no kind set) is an internal error, and
    /// then 0.
    int32_t PaneOfCommand(int32_t nId) const;

    int32_t GetPicWidth() const { return m_nPicWidth; }
    int32_t GetPicHeight() const { return m_nPicHeight; }
    int32_t GetMarginX() const { return m_nMarginX; }
    int32_t GetMarginY() const { return m_nMarginY; }
    int32_t GetCheckWidth() const { return m_nCheckWidth; }
    /// An item: the check column, the picture with a margin on either side; the picture with a
    /// margin above and below.
    int32_t GetItemWidth() const { return m_nCheckWidth + m_nPicWidth + 2 * m_nMarginX; }
    int32_t GetItemHeight() const { return m_nPicHeight + 2 * m_nMarginY; }

    /// The picture of pane nPane (1-7; another is an internal error and gives the bare frame),
    /// with the dot when bChecked.
    SSubViewPicture Picture(int32_t nPane, bool bChecked) const;

private:
    int32_t m_nCheckWidth = 0;
    int32_t m_nPicWidth = 30, m_nPicHeight = 30;
    int32_t m_nMarginX = 0, m_nMarginY = 0;
    int32_t m_nType = 0; ///< set by SetType before any item
};
