/*
 * Decides which panes a split viewer window shows and where each one lies, and passes the result
 * on through ISplitWindow. Initialize picks the permitted panes but leaves the arrangement unset.
 * SingleView, DoubleView or QuadrupleView then sets mode, rows and columns, shows and hides panes,
 * lays them out for the last known size and asks for the activation, which comes back through
 * ActivateMe. RecalcLayout writes the row and column sizes that PaneRect, PaintItems and the frame
 * methods read, so those describe the last layout.
 */
#include "viewing/SplitLayout.h"

#include "base/Assert.h"

#include <algorithm>

int32_t PaneFromViewId(int32_t nId)
{
    // Bit 15 is dropped, so 0xE904 and 0x6904 both give pane 3. The split window's own id 0xE900
    // becomes 0x6900 and falls just below the range.
    const int32_t low = nId & 0x7FFF;
    if (low <= VW_IDW_PANE_FIRST || low >= VW_IDW_PANE_FIRST + 8)
        return -1;
    return low - (VW_IDW_PANE_FIRST + 1);
}

namespace {
SDevRect Inflated(const SDevRect& r, int32_t d)
{
    return {r.left - d, r.top - d, r.right + d, r.bottom + d};
}
} // namespace

bool CSplitLayout::Initialize(int32_t nViewFormat, ISplitWindow* pWindow)
{
    // A row gives the first and last pane of a code, the arrangements it permits and its starting
    // rows and columns. Code 3 owns panes 0 to 2, hence the whole window and the halves but no
    // quarters.
    struct SFormat {
        int32_t code, first, last;
        bool single, dbl, quad;
        int32_t rows, cols;
    };
    static constexpr SFormat kFormats[] = {
        {1, 0, 0, true, false, false, 1, 1}, {2, 1, 2, false, true, false, 1, 2},
        {3, 0, 2, true, true, false, 1, 1},  {4, 3, 6, false, false, true, 2, 2},
        {7, 0, 6, true, true, true, 1, 1},
    };
    const SFormat* f = nullptr;
    for (const SFormat& e : kFormats)
        if (e.code == nViewFormat)
            f = &e;
    // An unknown code returns before any member is written, so an earlier set-up stays as it was.
    if (!VCHECK_EXPR(f != nullptr, "nViewFormat is 1, 2, 3, 4 or 7", "CSplitWnd::Initialize 5"))
        return false;
    m_pWindow = pWindow;
    m_nViewFormat = nViewFormat;
    m_nFirstView = f->first;
    m_nLastView = f->last;
    m_bAllowSingle = f->single;
    m_bAllowDouble = f->dbl;
    m_bAllowQuad = f->quad;
    m_nRows = f->rows;
    m_nCols = f->cols;
    // Until a view method chooses an arrangement, RecalcLayout only notes the client size.
    m_nMode = SPLIT_NONE;
    m_nActiveView = -1;
    m_colInfo = {};
    m_rowInfo = {};
    return true;
}

void CSplitLayout::SetVisible(int32_t nFirst, int32_t nLast)
{
    if (!m_pWindow)
        return;
    // Unwanted panes are hidden before the wanted ones appear, and both loops keep to the panes of
    // the format. With code 7 and panes 1 to 2, pane 0 and panes 3 to 6 are hidden first.
    for (int32_t n = m_nFirstView; n <= m_nLastView; ++n)
        if (n < nFirst || n > nLast)
            m_pWindow->ShowPane(n, false);
    for (int32_t n = std::max(nFirst, m_nFirstView); n <= std::min(nLast, m_nLastView); ++n)
        m_pWindow->ShowPane(n, true);
}

void CSplitLayout::Relayout()
{
    // Before the first size both values are 0 and nothing is laid out; the first OnSize then does
    // it for the arrangement already chosen.
    RecalcLayout(m_cx, m_cy);
}

void CSplitLayout::SingleView(int32_t nPane)
{
    VCHECK_EXPR(m_bAllowSingle, "m_bAllowSingle", "CSplitWnd::SingleView 1");
    if (!VCHECK_EXPR(nPane == 0 && HasPane(0), "AnActiveView == 0", "CSplitWnd::SingleView 2"))
        return;
    if (m_nActiveView == 0)
        return;
    const int32_t nOld = m_nMode;
    m_nMode = SPLIT_SINGLE;
    if (nOld != SPLIT_SINGLE) {
        // Rows and columns must be set before Relayout: RecalcLayout branches on them, and
        // SetRowInfo and SetColumnInfo refuse an index beyond them.
        m_nRows = m_nCols = 1;
        SetVisible(0, 0);
        Relayout();
    }
    // m_nActiveView is left alone here. ActivateMe still needs the old pane to tell which frames
    // change.
    if (m_pWindow)
        m_pWindow->SetActiveView(0);
}

void CSplitLayout::DoubleView(int32_t nPane, bool bRows)
{
    VCHECK_EXPR(m_bAllowDouble, "m_bAllowDouble", "CSplitWnd::DoubleView 1");
    if (!VCHECK_EXPR(nPane >= 1 && nPane <= 2 && HasPane(nPane), "AnActiveView >= 1 && AnActiveView <= 2",
                     "CSplitWnd::DoubleView 2"))
        return;
    if (m_nActiveView == nPane)
        return;
    const int32_t nWanted = bRows ? SPLIT_ROWS : SPLIT_COLUMNS;
    // Moving between the halves of one orientation skips this block, so only the activation is
    // requested and no pane is moved.
    if (m_nMode != nWanted) {
        m_nRows = bRows ? 2 : 1;
        m_nCols = bRows ? 1 : 2;
        m_nMode = nWanted;
        SetVisible(1, 2);
        Relayout();
    }
    if (m_pWindow)
        m_pWindow->SetActiveView(nPane);
}

void CSplitLayout::QuadrupleView(int32_t nPane)
{
    VCHECK_EXPR(m_bAllowQuad, "m_bAllowQuad", "CSplitWnd::QuadrupleView 1");
    if (!VCHECK_EXPR(nPane >= 3 && nPane <= 6 && HasPane(nPane), "AnActiveView >= 3 && AnActiveView <= 6",
                     "CSplitWnd::QuadrupleView 2"))
        return;
    if (m_nActiveView == nPane)
        return;
    if (m_nMode != SPLIT_QUAD) {
        m_nMode = SPLIT_QUAD;
        m_nRows = m_nCols = 2;
        SetVisible(3, 6);
        Relayout();
    }
    if (m_pWindow)
        m_pWindow->SetActiveView(nPane);
}

void CSplitLayout::ActivateMe(int32_t nPane)
{
    if (!VCHECK_EXPR(nPane >= 0 && nPane <= 6, "valid pane id", "CSplitWnd::ActivateMe 1"))
        return;
    const int32_t nOld = m_nActiveView;
    if (nPane == nOld)
        return;
    // A change between pane 0 or a half and a quarter changes the arrangement, which repaints all.
    if ((nOld < 3) != (nPane < 3) || nPane == 0) {
        m_nActiveView = nPane;
        return;
    }
    // With -1 no pane was active and there is no old frame to clear. From pane 1 to 2 both frames
    // are repainted; when DoubleView leads from pane 0 to 1, pane 0 is hidden by now and
    // InvalidateFrame skips it.
    if (nOld >= 0)
        InvalidateFrame(nOld);
    m_nActiveView = nPane;
    InvalidateFrame(nPane);
}

// The strips lie outside the pane, 2 pixels wide at the left and top and 3 at the right and
// bottom, one more there than ActiveFrameRect reaches. A pane from 2, 2 to 47, 40 has its top
// strip from 0, 0 to 50, 2.
std::array<SDevRect, 4> CSplitLayout::FrameStrips(int32_t nPane) const
{
    const SDevRect r = PaneRect(nPane);
    return {{{r.left - 2, r.top - 2, r.right + 3, r.top},
             {r.left - 2, r.bottom, r.right + 3, r.bottom + 3},
             {r.left - 2, r.top - 2, r.left, r.bottom + 3},
             {r.right, r.top - 2, r.right + 3, r.bottom + 3}}};
}

void CSplitLayout::InvalidateFrame(int32_t nPane)
{
    // A hidden pane has an empty rectangle, and strips built around that would repaint a place
    // where it does not lie.
    if (!m_pWindow || !IsVisible(nPane))
        return;
    for (const SDevRect& r : FrameStrips(nPane))
        m_pWindow->InvalidateRect(r, true);
}

void CSplitLayout::SetRowInfo(int32_t nRow, int32_t nSize, int32_t nPos)
{
    if (!VCHECK_EXPR(nRow >= 0 && nRow < m_nRows, "nRow < m_nRows", "CSplitWnd::SetRowInfo"))
        return;
    // nPos counts from inside the outer border; kBorder is added here, so a caller must not add it
    // as well.
    m_rowInfo[static_cast<size_t>(nRow)] = {nSize, nPos + kBorder};
}

void CSplitLayout::SetColumnInfo(int32_t nCol, int32_t nSize, int32_t nPos)
{
    if (!VCHECK_EXPR(nCol >= 0 && nCol < m_nCols, "nCol < m_nCols", "CSplitWnd::SetColumnInfo"))
        return;
    m_colInfo[static_cast<size_t>(nCol)] = {nSize, nPos + kBorder};
}

void CSplitLayout::RecalcLayout(int32_t cx, int32_t cy)
{
    // The size is kept even when nothing can be laid out yet, because Relayout uses it later.
    m_cx = cx;
    m_cy = cy;
    if (cx <= 0 || cy <= 0 || m_nMode == SPLIT_NONE)
        return;
    const int32_t innerW = std::max(0, cx - 2 * kBorder), innerH = std::max(0, cy - 2 * kBorder);
    // Cleared first because a direction with a single row or column does not go through split and
    // would keep the value of an earlier layout.
    m_nOddRow = m_nOddCol = 0;
    // Two panes of a row or column get the same size; an odd pixel goes into the gap.
    auto split = [](int32_t inner, int32_t& odd, int32_t& size, int32_t& second) {
        // A client width of 101 leaves 97 inside the borders and 91 without the gap: size 45, odd
        // 1, second 45 + 6 + 1 = 52. With the border added, the panes run from 2 to 47 and from 54
        // to 99. Less room than the gap gives two panes of size 0.
        const int32_t d = std::max(0, inner - kSplitterGap);
        odd = d % 2;
        size = d / 2;
        second = d / 2 + kSplitterGap + odd;
    };
    if (m_nRows == 2) {
        int32_t size = 0, second = 0;
        split(innerH, m_nOddRow, size, second);
        SetRowInfo(0, size, 0);
        SetRowInfo(1, size, second);
    } else {
        SetRowInfo(0, innerH, 0);
    }
    if (m_nCols == 2) {
        int32_t size = 0, second = 0;
        split(innerW, m_nOddCol, size, second);
        SetColumnInfo(0, size, 0);
        SetColumnInfo(1, size, second);
    } else {
        SetColumnInfo(0, innerW, 0);
    }
    if (!m_pWindow)
        return;
    // PaneRect combines row and column info, so both directions must be written before a pane is
    // moved.
    for (const int32_t n : VisiblePanes())
        m_pWindow->MovePane(n, PaneRect(n));
    for (const SSplitItem& item : PaintItems(cx, cy))
        m_pWindow->InvalidateRect(item.rect, false);
}

std::optional<std::array<int32_t, 2>> CSplitLayout::OnSize(int32_t cx, int32_t cy, bool bMinimized)
{
    if (bMinimized || cx <= 0 || cy <= 0)
        return std::nullopt;
    RecalcLayout(cx, cy);
    // Only the returned extent is rounded down; the layout has used the true size. Side by side,
    // 101 x 75 gives 100 x 75.
    int32_t w = cx, h = cy;
    if (m_nMode == SPLIT_COLUMNS || m_nMode == SPLIT_QUAD)
        w &= ~1;
    if (m_nMode == SPLIT_ROWS || m_nMode == SPLIT_QUAD)
        h &= ~1;
    return std::array<int32_t, 2>{w, h};
}

// A failed check leaves the switch and ends at the common -1. Quarters count along the rows: row
// 1, column 0 gives 0xE901 + 3 + 2 = 0xE906.
int32_t CSplitLayout::IdFromRowCol(int32_t nRow, int32_t nCol) const
{
    switch (m_nMode) {
    case SPLIT_SINGLE:
        if (VCHECK_EXPR(nRow == 0 && nCol == 0, "nRow == 0 && nCol == 0", "CSplitWnd::IdFromRowCol 1"))
            return kFirstPaneViewId;
        break;
    case SPLIT_ROWS:
        if (VCHECK_EXPR(nRow >= 0 && nRow < 2 && nCol == 0, "nRow < 2 && nCol == 0",
                        "CSplitWnd::IdFromRowCol 2"))
            return kFirstPaneViewId + 1 + nRow;
        break;
    case SPLIT_COLUMNS:
        if (VCHECK_EXPR(nRow == 0 && nCol >= 0 && nCol < 2, "nRow == 0 && nCol < 2",
                        "CSplitWnd::IdFromRowCol 4"))
            return kFirstPaneViewId + 1 + nCol;
        break;
    case SPLIT_QUAD:
        if (VCHECK_EXPR(nRow >= 0 && nRow < 2 && nCol >= 0 && nCol < 2, "nRow < 2 && nCol < 2",
                        "CSplitWnd::IdFromRowCol 6"))
            return kFirstPaneViewId + 3 + 2 * nRow + nCol;
        break;
    default:
        VCHECK_EXPR(false, "a known mode", "CSplitWnd::IdFromRowCol 7");
        break;
    }
    return -1;
}

bool CSplitLayout::RowColFromId(int32_t nId, int32_t& nRow, int32_t& nCol) const
{
    return RowColOfPane(PaneFromViewId(nId), nRow, nCol);
}

// The inverse of IdFromRowCol, and the test of membership on which IsVisible and PaneRect rest.
// Pane 5 of the quarters gives row (5 - 3) / 2 = 1 and column (5 - 3) % 2 = 0.
bool CSplitLayout::RowColOfPane(int32_t p, int32_t& nRow, int32_t& nCol) const
{
    switch (m_nMode) {
    case SPLIT_SINGLE:
        if (p != 0)
            return false;
        nRow = nCol = 0;
        return true;
    case SPLIT_ROWS:
        if (p < 1 || p > 2)
            return false;
        nRow = p - 1;
        nCol = 0;
        return true;
    case SPLIT_COLUMNS:
        if (p < 1 || p > 2)
            return false;
        nRow = 0;
        nCol = p - 1;
        return true;
    case SPLIT_QUAD:
        if (p < 3 || p > 6)
            return false;
        nRow = (p - 3) / 2;
        nCol = (p - 3) % 2;
        return true;
    default:
        return false;
    }
}

SDevRect CSplitLayout::PaneRect(int32_t nPane) const
{
    int32_t r = 0, c = 0;
    if (!RowColOfPane(nPane, r, c) || !HasPane(nPane))
        return {};
    const SRowColInfo& ri = m_rowInfo[static_cast<size_t>(r)];
    const SRowColInfo& ci = m_colInfo[static_cast<size_t>(c)];
    // A size still at -1 means that no layout has filled this row or column since Initialize.
    if (ri.nSize < 0 || ci.nSize < 0)
        return {};
    return {ci.nPos, ri.nPos, ci.nPos + ci.nSize, ri.nPos + ri.nSize};
}

std::vector<int32_t> CSplitLayout::VisiblePanes() const
{
    std::vector<int32_t> v;
    for (int32_t n = m_nFirstView; n <= m_nLastView; ++n)
        if (IsVisible(n))
            v.push_back(n);
    return v;
}

bool CSplitLayout::IsVisible(int32_t nPane) const
{
    int32_t r = 0, c = 0;
    return HasPane(nPane) && RowColOfPane(nPane, r, c);
}

std::vector<SSplitItem> CSplitLayout::PaintItems(int32_t cx, int32_t cy) const
{
    std::vector<SSplitItem> items;
    if (m_nMode == SPLIT_NONE)
        return items;
    const int32_t insideW = cx - kBorder, insideH = cy - kBorder;
    // Bars between the columns over the whole height, between the rows over the whole width.
    int32_t x = kBorder;
    for (int32_t c = 0; c + 1 < m_nCols; ++c) {
        // For a width of 101 the bar starts at 2 + 45 + 1 = 48 and ends at 53, one pixel clear of
        // the panes that end at 47 and start at 54. A bar that would start beyond the inner edge
        // of a very small window is left out.
        x += m_colInfo[static_cast<size_t>(c)].nSize + kBorderShare;
        if (x > insideW)
            break;
        items.push_back({SPLIT_BAR, {x, 0, x + kSplitter + m_nOddCol, cy}});
        x += kSplitter + m_nOddCol + kBorderShare;
    }
    int32_t y = kBorder;
    for (int32_t r = 0; r + 1 < m_nRows; ++r) {
        y += m_rowInfo[static_cast<size_t>(r)].nSize + kBorderShare;
        if (y > insideH)
            break;
        items.push_back({SPLIT_BAR, {0, y, cx, y + kSplitter + m_nOddRow}});
        y += kSplitter + m_nOddRow + kBorderShare;
    }
    // Borders follow the bars in the list and overlap them: the left pane's border reaches 49
    // where the bar starts at 48.
    for (const int32_t n : VisiblePanes())
        items.push_back({SPLIT_BORDER, Inflated(PaneRect(n), kBorder)});
    return items;
}

std::optional<SDevRect> CSplitLayout::ActiveFrameRect() const
{
    // The view methods change the arrangement before the activation arrives, so the active pane
    // can for a moment be a hidden one, which has no frame.
    if (m_nActiveView < 0 || !IsVisible(m_nActiveView))
        return std::nullopt;
    return Inflated(PaneRect(m_nActiveView), 2);
}
