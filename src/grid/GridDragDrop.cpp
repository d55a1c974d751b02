/*
 * Turns a pointer position during a drag into a landing place with its frame and into a scroll
 * code, and decides when scrolling steps are due. FindDropPlace hit-tests the point and yields the
 * rectangle that DropFrameRects splits into two outlines. DragScrollCode packs both directions
 * into one number; CDragScroller::Step compares it with the previous one and the clock, and
 * ApplyDragScroll carries it out. Step keeps state between calls, so it must also be told when the
 * pointer is in no scroll zone.
 */
#include "grid/GridDragDrop.h"

#include "grid/EditorSnapshot.h"

#include <algorithm>

SGridDragState& GridDragState()
{
    static SGridDragState s;
    return s;
}

namespace {

/// The screen column whose right edge first lies beyond x, from the first visible one; 0 when x
/// lies beyond the last column.
int32_t ColumnAt(const CGridRenderer& r, int32_t x)
{
    // Summed in 64 bits so that many wide columns can't overflow. With DataLeft 60 and widths 40
    // and 50, x = 105 passes the edge at 100 and stops at 150, the second visible column.
    int64_t right = r.DataLeft();
    for (int32_t c = r.GetScrollPos().x; c <= r.GetNumCols(); ++c) {
        right += r.GetColPixWidth(c);
        if (right > x)
            return c;
    }
    return 0;
}

/// The screen row whose bottom edge first lies beyond y, from the first visible one; 0 beyond the
/// last row.
int32_t RowAt(const CGridRenderer& r, int32_t y)
{
    if (y < r.HeaderH())
        return 0;
    // With a header of 40, rows of 20 and scroll row 5, y = 85 gives k = 2 and row 7.
    const int32_t k = (y - r.HeaderH()) / r.RowH();
    const int32_t row = r.GetScrollPos().y + k;
    return row <= r.GetNumRows() ? row : 0;
}

} // namespace

std::optional<SDropPlace> FindDropPlace(const CGridController& c, int32_t x, int32_t y, CSize size,
                                        bool bDropOnSource, bool bDragColVectors)
{
    const CGridRenderer* r = c.GetGridRenderer();
    if (!r || r->GetNumCols() == 0 || r->GetNumRows() == 0 || size.cx < 1 || size.cy < 1)
        return std::nullopt;
    const CGridData* g = r->GetGridData();
    // Inside the source grid dragged rows land in the first visible column, dragged columns in the
    // first visible row.
    const int32_t xFind = bDropOnSource && !bDragColVectors ? r->DataLeft() : x;
    const int32_t yFind = bDropOnSource && bDragColVectors ? r->HeaderH() : y;
    const bool bOneVector = size.cx == 1 || size.cy == 1;
    // One of the sizes is 1 here, so this is the other: 1 x 5 and 5 x 1 both give 5 values to lay
    // along the names.
    const int32_t nValues = size.cx + size.cy - 1;
    SDropPlace p;
    switch (c.HitTest(x, y).region) {
    case HIT_COLNAMES: {
        if (!bOneVector)
            return std::nullopt;
        const int32_t col = ColumnAt(*r, xFind);
        if (col == 0)
            return std::nullopt;
        const int32_t last = std::min(r->GetNumCols(), col + nValues - 1);
        // Only left and right are used from this rectangle; the scroll row merely names a visible
        // row.
        const SGridRect cr = r->GridRectToClientRect({col, r->GetScrollPos().y, last, r->GetScrollPos().y});
        p.rect = {cr.left, 0, cr.right, r->RowH()};
        p.pos = {col - 1, 0};
        p.nMode = DROP_VARNAMES;
        break;
    }
    case HIT_ROWNAMES: {
        if (!bOneVector || r->GetSamNameMode() == 1)
            return std::nullopt;
        const int32_t row = RowAt(*r, yFind);
        if (row == 0)
            return std::nullopt;
        // Cuts the frame at the last row: 5 values from row 18 of 20 cover 3 rows.
        const int32_t n = std::min(nValues, r->GetNumRows() - row + 1);
        const int32_t top = r->HeaderH() + r->RowH() * (row - r->GetScrollPos().y);
        p.rect = {0, top, r->NameW(), top + r->RowH() * n};
        p.pos = {0, row - 1};
        p.nMode = DROP_SAMNAMES;
        break;
    }
    case HIT_CELLS: {
        const int32_t col = ColumnAt(*r, xFind);
        const int32_t row = RowAt(*r, yFind);
        if (col == 0 || row == 0)
            return std::nullopt;
        const CVarProps* v = g ? g->GetColProps(r->RemapColNo(col)) : nullptr;
        const CSamProps* s = g ? g->GetRowProps(r->RemapRowNo(row)) : nullptr;
        if (!v || !s || v->GetLockLevel() + s->GetLockLevel() >= 3)
            return std::nullopt;
        const int32_t lastCol = std::min(r->GetNumCols(), col + size.cx - 1);
        const int32_t n = std::min(size.cy, r->GetNumRows() - row + 1);
        const SGridRect cr = r->GridRectToClientRect({col, row, lastCol, row});
        p.rect = {cr.left, cr.top, cr.right, cr.top + r->RowH() * n};
        p.pos = {col - 1, row - 1};
        p.nMode = DROP_CELLS;
        break;
    }
    default:
        return std::nullopt;
    }
    // The frame sits at the first visible row or column, but the position must be the grid's real
    // start: scrolled to column 4, pos.x would otherwise be 3.
    if (bDropOnSource) {
        if (bDragColVectors)
            p.pos.y = 0;
        else
            p.pos.x = 0;
    }
    return p;
}

SDropFrame DropFrameRects(const SGridRect& r, int32_t nClientW, int32_t nClientH)
{
    SGridRect b = r;
    b.right = std::min(b.right, nClientW + 10);
    b.bottom = std::min(b.bottom, nClientH + 10);
    SDropFrame f;
    // A left edge of 100 and a right edge of 200 give 97 and 202 outside, 101 and 198 inside.
    f.outer = {b.left - 3, b.top - 3, b.right + 2, b.bottom + 2};
    f.inner = {b.left + 1, b.top + 1, b.right - 2, b.bottom - 2};
    return f;
}

uint32_t DragScrollCode(const CGridController& c, int32_t x, int32_t y, int32_t nInset)
{
    const CGridRenderer* r = c.GetGridRenderer();
    const int32_t w = c.ClientWidth(), h = c.ClientHeight();
    if (!r || x < 0 || y < 0 || x >= w || y >= h)
        return DRAG_SCROLL_NONE;
    uint32_t lo = 0xFF, hi = 0xFF;
    const int32_t n = r->NameW(), dl = r->DataLeft();
    // Below the header, the names up to NameW don't scroll, which leaves them free as a drop
    // place.
    if ((x > n || y < r->HeaderH()) && x < dl) {
        if (r->CanScrollLeft())
            lo = 0;
    } else if (x >= w - nInset) {
        if (r->CanScrollRight(w))
            lo = 1;
    }
    // The band above RowH, where variable names are dropped, is left out for the same reason.
    if (y >= r->RowH() && y < r->HeaderH()) {
        if (r->CanScrollUp())
            hi = 0;
    } else if (y >= h - nInset) {
        if (r->CanScrollDown(h))
            hi = 1;
    }
    // Right and down together give 0x0101, left alone 0xFF00; with neither direction the result
    // equals DRAG_SCROLL_NONE.
    return lo | (hi << 8);
}

CDragScroller::SStep CDragScroller::Step(uint32_t nCode, int64_t nNowMs)
{
    SStep s;
    if (nCode != DRAG_SCROLL_NONE) {
        // Any change of zone restarts the first delay. With the default 50 ms, entering at 1000
        // scrolls at 1050 and then at 1100 if Step is called at those times.
        if (nCode != m_nLastCode) {
            m_nLastTick = nNowMs;
            m_nCurDelay = m_nDelay;
        }
        if (nNowMs - m_nLastTick >= m_nCurDelay) {
            s.bScroll = true;
            m_nLastTick = nNowMs;
            m_nCurDelay = m_nInterval;
        }
        // Must be tested before m_nLastCode is overwritten; moving from one zone straight to
        // another doesn't report it again.
        if (m_nLastCode == DRAG_SCROLL_NONE)
            s.bLeftDrop = true;
        m_nLastCode = nCode;
    } else if (m_nLastCode != DRAG_SCROLL_NONE) {
        s.bReenter = true;
        m_nLastCode = DRAG_SCROLL_NONE;
    }
    return s;
}

void ApplyDragScroll(CGridController& c, uint32_t nCode)
{
    // The bytes are handled apart, so a code for a corner moves both a column and a row.
    switch (nCode & 0xFF) {
    case 0:
        c.LineLeft();
        break;
    case 1:
        c.LineRight();
        break;
    default:
        break;
    }
    switch ((nCode >> 8) & 0xFF) {
    case 0:
        c.LineUp();
        break;
    case 1:
        c.LineDown();
        break;
    default:
        break;
    }
}
