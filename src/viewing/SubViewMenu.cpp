/*
 * Works out a popup item's pane picture, first as shapes and then as one colour role per pixel.
 * The constructor derives the sizes from the screen's resolution, SetType settles which command
 * ids PaneOfCommand can translate, and Picture places the shapes for a pane number. Pixels reads
 * nothing but the finished picture, so it does not need the menu object any more.
 */
#include "viewing/SubViewMenu.h"

#include "base/Assert.h"
#include "viewing/FrameUtil.h"

#include <algorithm>

namespace {

int32_t Odd(int32_t n)
{
    return n % 2 == 0 ? n + 1 : n;
}

} // namespace

std::vector<EPicRole> SSubViewPicture::Pixels() const
{
    std::vector<EPicRole> px(size_t(std::max(nWidth, 0)) * size_t(std::max(nHeight, 0)), EPicRole::None);
    auto put = [&](int32_t x, int32_t y, EPicRole r) {
        // Clips to the item, so a shape may reach past the edges without writing outside px.
        if (x >= 0 && y >= 0 && x < nWidth && y < nHeight)
            px[size_t(y) * size_t(nWidth) + size_t(x)] = r;
    };
    auto fill = [&](const SPicRect& r, EPicRole role) {
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                put(x, y, role);
    };
    fill(frame, EPicRole::Back);
    for (int32_t x = frame.left; x < frame.right; ++x) {
        put(x, frame.top, EPicRole::Text);
        put(x, frame.bottom - 1, EPicRole::Text);
    }
    for (int32_t y = frame.top; y < frame.bottom; ++y) {
        put(frame.left, y, EPicRole::Text);
        put(frame.right - 1, y, EPicRole::Text);
    }
    for (const SPicLine& l : lines) {
        // Equal y values mean a horizontal line. Any other line is drawn straight down at x1, so a
        // slanted one cannot be shown.
        if (l.y1 == l.y2)
            for (int32_t x = std::min(l.x1, l.x2); x < std::max(l.x1, l.x2); ++x)
                put(x, l.y1, EPicRole::Text);
        else
            for (int32_t y = std::min(l.y1, l.y2); y < std::max(l.y1, l.y2); ++y)
                put(l.x1, y, EPicRole::Text);
    }
    fill(part, EPicRole::Text);
    // Radius 3 takes in the offset (2, 2), as 4 + 4 = 8 is within 9, and leaves out (3, 1) with
    // 10.
    if (bDot)
        for (int32_t dy = -nDotRadius; dy <= nDotRadius; ++dy)
            for (int32_t dx = -nDotRadius; dx <= nDotRadius; ++dx)
                if (dx * dx + dy * dy <= nDotRadius * nDotRadius)
                    put(nDotX + dx, nDotY + dy, EPicRole::Text);
    return px;
}

CSubViewMenu::CSubViewMenu(int32_t nPpiX, int32_t nPpiY, int32_t nCheckWidth)
    : m_nCheckWidth(std::max(nCheckWidth, 0))
{
    if (nPpiX > 0 && nPpiY > 0) {
        m_nPicWidth = nPpiX / 4;
        m_nPicHeight = nPpiY / 5;
    }
    // The margins must come after this step, as they are taken from the raised sizes. At 96 pixels
    // per inch the picture is 24 made 25 wide and 19 high, with margins 25 / 4 = 6 and 19 / 5 = 3.
    m_nPicWidth = Odd(m_nPicWidth);
    m_nPicHeight = Odd(m_nPicHeight);
    m_nMarginX = m_nPicWidth / 4;
    m_nMarginY = m_nPicHeight / 5;
}

void CSubViewMenu::SetType(int32_t nType)
{
    if (VCHECK(nType == MENU_COPY_TO || nType == MENU_GO_TO, "CSubViewMenu::SetType"))
        m_nType = nType;
}

int32_t CSubViewMenu::PaneOfCommand(int32_t nId) const
{
    // Copy To command 42809 gives pane 3. Without a kind the id is taken from itself, and the
    // resulting 0 fails the check below.
    const int32_t nSubView = nId - (m_nType == MENU_COPY_TO ? ID_WINDOW_COPYTO_FIRST - 1
                                    : m_nType == MENU_GO_TO ? ID_WINDOW_GOTO_FIRST - 1
                                                            : nId);
    if (!VCHECK_EXPR(nSubView >= 1 && nSubView <= 7, "nSubView >= 1 && nSubView <= 7",
                     "CSubViewMenu::PaneOfCommand"))
        return 0;
    return nSubView;
}

SSubViewPicture CSubViewMenu::Picture(int32_t nPane, bool bChecked) const
{
    SSubViewPicture p;
    p.nWidth = GetItemWidth();
    p.nHeight = GetItemHeight();
    const int32_t top = m_nMarginY, bottom = p.nHeight - m_nMarginY;
    // Placed from the right edge, which leaves the check column and one margin on the left. At 96
    // pixels per inch with a check column of 16, the picture runs from 22 to 47 and midX is 34,
    // with 12 columns on either side of it.
    const int32_t right = p.nWidth - m_nMarginX, left = right - m_nPicWidth;
    const int32_t midX = (left + right) / 2, midY = (top + bottom) / 2;
    p.frame = {left, top, right, bottom};
    if (nPane > 1)
        p.lines.push_back({left, midY, right, midY});
    if (nPane > 3)
        p.lines.push_back({midX, top, midX, bottom});
    switch (nPane) {
    case 1:
        p.part = {left, top, right, bottom};
        break;
    case 2:
        p.part = {left, top, right, midY};
        break;
    case 3:
        p.part = {left, midY, right, bottom};
        break;
    case 4:
        p.part = {left, top, midX, midY};
        break;
    case 5:
        p.part = {midX, top, right, midY};
        break;
    case 6:
        p.part = {left, midY, midX, bottom};
        break;
    case 7:
        p.part = {midX, midY, right, bottom};
        break;
    default:
        VCHECK_EXPR(false, "nSubView >= 1 && nSubView <= 7", "CSubViewMenu::Picture");
        break;
    }
    if (bChecked) {
        p.bDot = true;
        p.nDotX = m_nCheckWidth / 2;
        p.nDotY = p.nHeight / 2;
        p.nDotRadius = m_nCheckWidth / 5;
    }
    return p;
}
