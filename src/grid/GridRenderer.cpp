/*
 * Turns screen column and row numbers into data numbers through two maps, and keeps scroll
 * position, cursor and selection consistent with them. Initialize or RecalcLayout has to fill the
 * maps first; until then the remap functions fail their check and answer 1. Scroll and cursor
 * positions are screen numbers, while the selection is held by data number, so it stays on the
 * same vectors when the row order changes. The selecting methods empty the other kind, so columns
 * and rows are not selected together. The geometry methods start at the scroll position, add
 * column widths from the virtual GetColPixWidth and multiply by one common row height.
 */
#include "grid/GridRenderer.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "datatable/RawDesignData.h"
#include "matrix/SamProps.h"
#include "sets/Set.h"

#include <algorithm>

namespace {

// The map in which screen number and data number agree: n = 3 gives {1, 2, 3}. Entries are numbers
// from 1 at indexes from 0. Zero or a negative n gives an empty map.
std::vector<int32_t> Identity(int32_t n)
{
    std::vector<int32_t> v(size_t(std::max(0, n)));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = int32_t(i) + 1;
    return v;
}

/// Calls f for every member of a set, ascending.
template <class F>
void ForEachMember(const CSet& s, F f)
{
    // The 64-bit counter lets an interval that ends at the largest 32-bit number finish, where a
    // 32-bit counter would overflow on its last step. The ascending order rests on the order of
    // the set's items.
    for (const CSetItem& it : s.GetItems())
        for (int64_t n = it.nStartVectorNo; n <= it.nEndVectorNo; ++n)
            f(int32_t(n));
}

// File type codes for which RecalcLayout looks for a run order; both ranges include their ends.
// The code alone is not enough, as the caller also tests the table's actual class.
bool IsDesignedCode(int32_t code)
{
    return (code >= 1001 && code <= 1007) || (code >= 1060 && code <= 1063);
}

} // namespace

// Keeps the pointer without taking ownership, so the grid data must outlive the renderer. The maps
// start empty, and a null grid behaves as a grid without columns or rows in the counts.
CGridRenderer::CGridRenderer(CGridData* pGridData) : m_pGridData(pGridData) {}

void CGridRenderer::Initialize()
{
    // The upper bound is at least 1, so that an empty grid still gives the selections a proper
    // range 1..1. Scroll and cursor positions are not touched here, unlike in RecalcLayout.
    m_ColSel.SetRange(1, std::max(1, GetNumCols()));
    m_RowSel.SetRange(1, std::max(1, GetNumRows()));
    m_anColRemap = Identity(GetNumCols());
    m_anRowRemap = Identity(GetNumRows());
}

// Bounds checks and loops in this class ask this virtual function and GetNumRows, so a derived
// renderer that shows fewer vectors gets matching limits.
int32_t CGridRenderer::GetNumCols() const
{
    return m_pGridData ? m_pGridData->GetNumCols() : 0;
}

int32_t CGridRenderer::GetNumRows() const
{
    return m_pGridData ? m_pGridData->GetNumRows() : 0;
}

void CGridRenderer::RecalcLayout(const CRawData* pTable)
{
    // The grid data has to be brought up to date first, because the maps, selection ranges and
    // clamped positions below are all sized from its counts.
    if (m_pGridData)
        m_pGridData->RebuildVectorArrays();
    m_anColRemap = Identity(GetNumCols());
    m_anRowRemap = Identity(GetNumRows());
    // The run order replaces the identity when the sequence setting, the file type code and the
    // table's class all agree and there is one entry per row. In other cases the identity map set
    // above stays.
    if (pTable && IsDesignedCode(pTable->GetFileTypeCode()) && m_nSamSequence == SEQ_EXPERIMENT)
        if (const auto* d = dynamic_cast<const CRawDesignData*>(pTable))
            if (VCHECK(int64_t(d->GetSamViewSequence().size()) == GetNumRows(),
                       "CGridRenderer::RecalcLayout-1"))
                SetRowMap(d->GetSamViewSequence());
    m_ColSel.SetRange(1, std::max(1, GetNumCols()));
    m_RowSel.SetRange(1, std::max(1, GetNumRows()));
    // Scroll and cursor keep their place where the new shape allows it: column 12 becomes 8 when 8
    // columns are left, and 1 when none are.
    m_PtScrollPos.x = std::clamp(m_PtScrollPos.x, 1, std::max(1, GetNumCols()));
    m_PtScrollPos.y = std::clamp(m_PtScrollPos.y, 1, std::max(1, GetNumRows()));
    SGridPos c = m_PtCursorPos;
    c.x = std::clamp(c.x, 1, std::max(1, GetNumCols()));
    c.y = std::clamp(c.y, 1, std::max(1, GetNumRows()));
    // With no columns or no rows SetCursorPos would fail its range check and leave the old
    // position standing, so the clamped position is stored directly.
    if (GetNumCols() > 0 && GetNumRows() > 0)
        SetCursorPos(c);
    else
        m_PtCursorPos = c;
}

bool CGridRenderer::SetRowMap(const std::vector<int32_t>& order)
{
    const int32_t n = GetNumRows();
    bool ok = int64_t(order.size()) == n;
    // One flag per data row, with index 0 unused. As the order has exactly n entries, n numbers
    // within 1..n without a repeat must cover every row, so no second pass for gaps is needed. For
    // n = 3, {3, 1, 2} is accepted, while {1, 1, 3} stops at the second 1 and the map becomes {1,
    // 2, 3}.
    std::vector<char> seen(size_t(std::max(0, n)) + 1, 0);
    for (size_t i = 0; ok && i < order.size(); ++i) {
        const int32_t d = order[i];
        ok = d >= 1 && d <= n && !seen[size_t(d)];
        if (ok)
            seen[size_t(d)] = 1;
    }
    m_anRowRemap = ok ? order : Identity(n);
    return ok;
}

void CGridRenderer::ResetRowMap()
{
    m_anRowRemap = Identity(GetNumRows());
}

int32_t CGridRenderer::RemapColNo(int32_t nScreenColNo) const
{
    // The map's size is tested beside the count because the map is a snapshot from the last
    // layout, while the count is read live. If the grid has grown since, a number may be valid for
    // the count and still lie past the end of the map.
    if (!VCHECK_EXPR(
            nScreenColNo >= 1 && nScreenColNo <= GetNumCols() && size_t(nScreenColNo) <= m_anColRemap.size(),
            "( nScreenColNo >= 1 ) && ( nScreenColNo <= GetNumCols())", "CGridRenderer::RemapColNo-1"))
        return 1;
    return m_anColRemap[size_t(nScreenColNo) - 1];
}

int32_t CGridRenderer::RemapRowNo(int32_t nScreenRowNo) const
{
    if (!VCHECK_EXPR(
            nScreenRowNo >= 1 && nScreenRowNo <= GetNumRows() && size_t(nScreenRowNo) <= m_anRowRemap.size(),
            "( nScreenRowNo >= 1 ) && ( nScreenRowNo <= GetNumRows())", "CGridRenderer::RemapRowNo-1"))
        return 1;
    return m_anRowRemap[size_t(nScreenRowNo) - 1];
}

// Linear search, so the cost grows with the number of columns; mind this before calling it in a
// loop. The result is 0 when a map shows only some of the data columns and this one is not among
// them.
int32_t CGridRenderer::ScreenColOf(int32_t nDataCol) const
{
    for (size_t i = 0; i < m_anColRemap.size(); ++i)
        if (m_anColRemap[i] == nDataCol)
            return int32_t(i) + 1;
    return 0;
}

int32_t CGridRenderer::ScreenRowOf(int32_t nDataRow) const
{
    for (size_t i = 0; i < m_anRowRemap.size(); ++i)
        if (m_anRowRemap[i] == nDataRow)
            return int32_t(i) + 1;
    return 0;
}

// ---- widths and what fits -------------------------------------------------------------------------

int32_t CGridRenderer::GetColPixWidth(int32_t nScreenColNo) const
{
    const CVarProps* p = m_pGridData ? m_pGridData->GetColProps(RemapColNo(nScreenColNo)) : nullptr;
    // A column without a record counts as 60 pixels wide, so sums of widths stay usable.
    return p ? p->GetPixelWidth() : 60;
}

void CGridRenderer::SetColPixWidth(int32_t nScreenColNo, int32_t nPixels)
{
    if (CVarProps* p = m_pGridData ? m_pGridData->GetColProps(RemapColNo(nScreenColNo)) : nullptr)
        p->SetPixelWidth(nPixels);
}

int32_t CGridRenderer::GetColDisplayNo(int32_t nScreenColNo) const
{
    const CVarProps* p = m_pGridData ? m_pGridData->GetColProps(RemapColNo(nScreenColNo)) : nullptr;
    // Without a record the screen number itself is shown, not the remapped data number.
    return p ? p->GetRawVecNo() : nScreenColNo;
}

int32_t CGridRenderer::GetRowDisplayNo(int32_t nScreenRowNo) const
{
    const CSamProps* p = m_pGridData ? m_pGridData->GetRowProps(RemapRowNo(nScreenRowNo)) : nullptr;
    return p ? p->GetRawVecNo() : nScreenRowNo;
}

// Takes the counts as arguments instead of asking the virtual getters, so a derived class can
// range the selections over data numbers when it shows only part of the grid.
void CGridRenderer::ResetSelections(int32_t nCols, int32_t nRows)
{
    m_ColSel.SetRange(1, std::max(1, nCols));
    m_RowSel.SetRange(1, std::max(1, nRows));
    m_ColSel.ResetAll();
    m_RowSel.ResetAll();
}

int64_t CGridRenderer::CalcColRangePixWidth(int32_t nFirst, int32_t nLast) const
{
    if (!VCHECK(nFirst >= 1 && nFirst <= nLast && nLast <= GetNumCols(),
                "CGridRenderer::CalcColRangePixWidth-1"))
        return 0;
    // Summed in 64 bits, since many wide columns can exceed 32 bits. Widths differ by column, so
    // there is no shortcut by multiplication as there is for rows.
    int64_t w = 0;
    for (int32_t c = nFirst; c <= nLast; ++c)
        w += GetColPixWidth(c);
    return w;
}

int64_t CGridRenderer::CalcRowRangePixHeight(int32_t nFirst, int32_t nLast) const
{
    if (!VCHECK(nFirst >= 1 && nFirst <= nLast && nLast <= GetNumRows(),
                "CGridRenderer::CalcRowRangePixHeight-1"))
        return 0;
    // Both ends count: rows 3 to 5 at height 18 give 18 * 3 = 54. Widening before the arithmetic
    // keeps large tables from overflowing.
    return int64_t(m_nRowH) * (int64_t(nLast) - nFirst + 1);
}

int32_t CGridRenderer::CalcNumVisibleColsFrom(int32_t nFirst, int32_t nClientWidth, bool bWholeOnly) const
{
    const int32_t n = GetNumCols();
    // An empty grid answers before the check, because the scroll position is then 1 and would be
    // reported as out of range.
    if (n == 0)
        return 0;
    if (!VCHECK(nFirst >= 1 && nFirst <= n, "CGridRenderer::CalcNumVisibleColsFrom-1"))
        return 0;
    const int64_t avail = int64_t(nClientWidth) - DataLeft();
    int64_t sum = 0;
    int32_t count = 0;
    for (int32_t c = nFirst; c <= n; ++c) {
        ++count;
        sum += GetColPixWidth(c);
        // With columns of 60 and 150 pixels available, the sum passes the space at the third
        // column (180): whole columns give 2, otherwise the cut third one counts too and gives 3.
        // With exactly 120 available both ways give 2. The loop ends as soon as the answer is
        // known, so its cost follows the view and not the table.
        if (bWholeOnly) {
            if (sum > avail)
                return count - 1;
            if (sum == avail)
                return count;
        } else if (sum >= avail) {
            return count;
        }
    }
    return count;
}

int32_t CGridRenderer::CalcNumVisibleRowsFrom(int32_t nFirst, int32_t nClientHeight, bool bWholeOnly) const
{
    const int32_t n = GetNumRows();
    if (n == 0)
        return 0;
    if (!VCHECK(nFirst >= 1 && nFirst <= n, "CGridRenderer::CalcNumVisibleRowsFrom-1"))
        return 0;
    const int64_t avail = std::max<int64_t>(0, int64_t(nClientHeight) - HeaderH());
    const int64_t left = int64_t(n) - nFirst + 1;
    // Equal row heights allow a division instead of a loop. A client height of 100 with rows of 18
    // leaves 100 - 36 = 64, that is 3 whole rows and 10 pixels over: 3 with bWholeOnly, else 4.
    // The rows left in the table limit the result first.
    const int64_t whole = avail / m_nRowH;
    if (whole >= left)
        return int32_t(left);
    if (bWholeOnly || avail % m_nRowH == 0)
        return int32_t(whole);
    return int32_t(whole + 1);
}

int32_t CGridRenderer::VisibleColsPixWidth(int32_t nClientWidth) const
{
    // A client area narrower than the name and number columns leaves 0, not a negative extent. The
    // last column added may reach past the edge, so the sum is cut to the space; that also makes
    // the narrowing cast exact.
    const int64_t avail = std::max<int64_t>(0, int64_t(nClientWidth) - DataLeft());
    int64_t sum = 0;
    for (int32_t c = m_PtScrollPos.x; c <= GetNumCols() && sum < avail; ++c)
        sum += GetColPixWidth(c);
    return int32_t(std::min(sum, avail));
}

int32_t CGridRenderer::VisibleRowsPixHeight(int32_t nClientHeight) const
{
    const int64_t avail = std::max<int64_t>(0, int64_t(nClientHeight) - HeaderH());
    const int64_t rows = std::max<int64_t>(0, int64_t(GetNumRows()) - m_PtScrollPos.y + 1);
    return int32_t(std::min(rows * m_nRowH, avail));
}

// ---- rectangles -----------------------------------------------------------------------------------

int32_t CGridRenderer::ColRangeWidthFrom(int32_t nFirst, int32_t nLastIncl) const
{
    // A last column before the first gives 0, which the rectangle methods rely on when they ask
    // for the width between the scroll position and a block that starts right there. Columns past
    // the grid's end are ignored, and the 64-bit sum is limited before it is narrowed.
    int64_t w = 0;
    for (int32_t c = nFirst; c <= nLastIncl && c <= GetNumCols(); ++c)
        w += GetColPixWidth(c);
    return int32_t(std::min<int64_t>(w, INT32_MAX / 2));
}

SGridRect CGridRenderer::GridRectToClientRect(const SGridRect& r) const
{
    if (!VCHECK(r.left > 0 && r.top > 0 && r.right > 0 && r.bottom > 0 && r.left <= r.right &&
                    r.top <= r.bottom,
                "CGridRenderer::GridRectToClientRect-1"))
        return {};
    // The part of the block scrolled off to the left or top is cut away; the right and bottom are
    // not cut to the client area. With scroll position (3, 5), DataLeft 100, columns of 60 and
    // rows of 18, columns 2..4 and rows 5..6 give left 100, right 220, top 36 and bottom 72.
    const int32_t c0 = std::max(m_PtScrollPos.x, r.left);
    const int32_t r0 = std::max(m_PtScrollPos.y, r.top);
    if (r.right < c0 || r.bottom < r0)
        return {};
    SGridRect out;
    out.left = DataLeft() + ColRangeWidthFrom(m_PtScrollPos.x, c0 - 1);
    out.right = out.left + ColRangeWidthFrom(c0, r.right);
    out.top = HeaderH() + m_nRowH * (r0 - m_PtScrollPos.y);
    out.bottom = HeaderH() + m_nRowH * (r.bottom - m_PtScrollPos.y + 1);
    return out;
}

SGridRect CGridRenderer::ColNameRangeToClientRect(int32_t nFirst, int32_t nLast) const
{
    const int32_t c0 = std::max(m_PtScrollPos.x, nFirst);
    if (nLast < c0)
        return {};
    SGridRect out;
    // The name cells lie one pixel further right than the data rectangle of the same columns, and
    // take the upper of the two header rows. The caller's range is not checked here.
    out.left = DataLeft() + 1 + ColRangeWidthFrom(m_PtScrollPos.x, c0 - 1);
    out.right = out.left + ColRangeWidthFrom(c0, nLast);
    out.top = 0;
    out.bottom = m_nRowH;
    return out;
}

SGridRect CGridRenderer::RowNameRangeToClientRect(int32_t nFirst, int32_t nLast) const
{
    const int32_t r0 = std::max(m_PtScrollPos.y, nFirst);
    if (nLast < r0)
        return {};
    SGridRect out;
    out.left = 0;
    out.right = NameW();
    // Shifted down by one pixel, as the column names are shifted right. The width is that of the
    // name column alone, without the number column.
    out.top = HeaderH() + 1 + m_nRowH * (r0 - m_PtScrollPos.y);
    out.bottom = HeaderH() + 1 + m_nRowH * (nLast - m_PtScrollPos.y + 1);
    return out;
}

SGridRect CGridRenderer::GetCursorRect() const
{
    SGridRect out;
    // A cursor left of or above the view gives an empty rectangle. One beyond the right or bottom
    // edge still gets its rectangle, so visibility has to be asked separately through
    // IsCursorVisible.
    if (m_PtCursorPos.x < m_PtScrollPos.x || m_PtCursorPos.y < m_PtScrollPos.y)
        return out;
    const int32_t x = DataLeft() + ColRangeWidthFrom(m_PtScrollPos.x, m_PtCursorPos.x - 1);
    // One pixel is left free on each side: a cell 60 wide and 18 high gives a frame of 58 by 16.
    out.left = x + 1;
    out.right = x + GetColPixWidth(m_PtCursorPos.x) - 1;
    out.top = HeaderH() + 1 + m_nRowH * (m_PtCursorPos.y - m_PtScrollPos.y);
    out.bottom = out.top + m_nRowH - 2;
    return out;
}

bool CGridRenderer::IsCellVisible(int32_t nCol, int32_t nRow, int32_t nClientWidth, int32_t nClientHeight,
                                  bool bWholeOnly) const
{
    if (GetNumCols() == 0 || GetNumRows() == 0)
        return false;
    const int32_t nc = CalcNumVisibleCols(nClientWidth, bWholeOnly);
    const int32_t nr = CalcNumVisibleRows(nClientHeight, bWholeOnly);
    // The last visible number is scroll position + count - 1: from column 3 with 4 visible,
    // columns 3 to 6 qualify. A count of 0 makes the range empty and the answer false.
    return nCol >= m_PtScrollPos.x && nCol <= m_PtScrollPos.x + nc - 1 && nRow >= m_PtScrollPos.y &&
           nRow <= m_PtScrollPos.y + nr - 1;
}

// ---- scrolling ------------------------------------------------------------------------------------

int32_t CGridRenderer::ScrollLeft()
{
    if (!VCHECK(m_PtScrollPos.x > 1, "CGridRenderer::ScrollLeft-1"))
        return 0;
    // The position moves before the width is read, as the column coming into view is the new first
    // one. ScrollRight reads the width first, because there the old first column leaves.
    --m_PtScrollPos.x;
    return GetColPixWidth(m_PtScrollPos.x);
}

int32_t CGridRenderer::ScrollRight()
{
    if (!VCHECK(m_PtScrollPos.x < GetNumCols(), "CGridRenderer::ScrollRight-1"))
        return 0;
    const int32_t w = GetColPixWidth(m_PtScrollPos.x);
    ++m_PtScrollPos.x;
    return w;
}

void CGridRenderer::ScrollUp()
{
    if (VCHECK(m_PtScrollPos.y > 1, "CGridRenderer::ScrollUp-1"))
        --m_PtScrollPos.y;
}

void CGridRenderer::ScrollDown()
{
    if (VCHECK(m_PtScrollPos.y < GetNumRows(), "CGridRenderer::ScrollDown-1"))
        ++m_PtScrollPos.y;
}

bool CGridRenderer::CanScrollRight(int32_t nClientWidth) const
{
    // The last column may not be scrolled away, so the answer is false there even if that column
    // is wider than the view. Otherwise scrolling is possible as long as the columns from the
    // scroll position on need more than the available width.
    if (m_PtScrollPos.x >= GetNumCols())
        return false;
    return ColRangeWidthFrom(m_PtScrollPos.x, GetNumCols()) > int64_t(nClientWidth) - DataLeft();
}

bool CGridRenderer::CanScrollDown(int32_t nClientHeight) const
{
    if (m_PtScrollPos.y >= GetNumRows())
        return false;
    return int64_t(m_nRowH) * (int64_t(GetNumRows()) - m_PtScrollPos.y + 1) >
           int64_t(nClientHeight) - HeaderH();
}

// ---- cursor ---------------------------------------------------------------------------------------

void CGridRenderer::SetCursorPos(SGridPos pt)
{
    if (!VCHECK(pt.x >= 1 && pt.x <= GetNumCols(), "CGridRenderer::SetCursorPos-1"))
        return;
    if (!VCHECK(pt.y >= 1 && pt.y <= GetNumRows(), "CGridRenderer::SetCursorPos-2"))
        return;
    m_PtCursorPos = pt;
}

void CGridRenderer::CursorLeft()
{
    // At the edge the cursor simply stays, without a failed check; the other three directions do
    // the same. The view does not follow, so the caller has to scroll if needed.
    if (m_PtCursorPos.x > 1)
        --m_PtCursorPos.x;
}

void CGridRenderer::CursorRight()
{
    if (m_PtCursorPos.x < GetNumCols())
        ++m_PtCursorPos.x;
}

void CGridRenderer::CursorUp()
{
    if (m_PtCursorPos.y > 1)
        --m_PtCursorPos.y;
}

void CGridRenderer::CursorDown()
{
    if (m_PtCursorPos.y < GetNumRows())
        ++m_PtCursorPos.y;
}

// Selected rows are walked left to right, row after row; selected columns top to bottom, column
// after column. A cursor outside the selection jumps to the next selected vector. Without a
// selection it goes down, then to the top of the next column, and from the last cell back to the
// first.
void CGridRenderer::AdvanceCursor(bool bOnlyInSelection)
{
    const int32_t nC = GetNumCols(), nR = GetNumRows();
    if (nC == 0 || nR == 0)
        return;
    SGridPos p = m_PtCursorPos;
    if (m_RowSel.GetNumSet() > 0) {
        if (p.x < nC && IsCursorCellSelected()) {
            ++p.x;
        } else {
            for (int32_t i = 1; i <= nR; ++i) {
                // Starts at the row after the cursor, wraps at the end and tries the cursor's own
                // row last: with 5 rows and the cursor in row 4 the order is 5, 1, 2, 3, 4. A
                // single selected row is therefore found again and the cursor returns to its first
                // column.
                const int32_t r = (p.y - 1 + i) % nR + 1;
                if (m_RowSel.HasMember(RemapRowNo(r))) {
                    p = {1, r};
                    break;
                }
            }
        }
    } else if (m_ColSel.GetNumSet() > 0) {
        if (p.y < nR && IsCursorCellSelected()) {
            ++p.y;
        } else {
            for (int32_t i = 1; i <= nC; ++i) {
                const int32_t c = (p.x - 1 + i) % nC + 1;
                if (m_ColSel.HasMember(RemapColNo(c))) {
                    p = {c, 1};
                    break;
                }
            }
        }
    } else {
        if (bOnlyInSelection)
            return;
        if (p.y < nR)
            ++p.y;
        else if (p.x < nC)
            p = {p.x + 1, 1};
        else
            p = {1, 1};
    }
    SetCursorPos(p);
}

bool CGridRenderer::IsCursorCellSelected() const
{
    if (GetNumCols() == 0 || GetNumRows() == 0)
        return false;
    // Either kind is enough, since a selected column or row covers all its cells.
    return m_ColSel.HasMember(RemapColNo(m_PtCursorPos.x)) || m_RowSel.HasMember(RemapRowNo(m_PtCursorPos.y));
}

bool CGridRenderer::IsCursorCellLocked() const
{
    if (!m_pGridData || GetNumCols() == 0 || GetNumRows() == 0)
        return false;
    return m_pGridData->IsCellLocked(RemapColNo(m_PtCursorPos.x), RemapRowNo(m_PtCursorPos.y));
}

float* CGridRenderer::GetCursorValuePtr() const
{
    const CVarProps* v = GetCursorVarProps();
    if (!v || !v->GetColData() || GetNumRows() == 0)
        return nullptr;
    // Points into the column's own values, so writing through it changes the data although the
    // method is const. The data row counts from 1 and the array from 0, hence the - 1.
    return v->GetColData() + (RemapRowNo(m_PtCursorPos.y) - 1);
}

CVarProps* CGridRenderer::GetCursorVarProps() const
{
    if (!m_pGridData || GetNumCols() == 0)
        return nullptr;
    return m_pGridData->GetColProps(RemapColNo(m_PtCursorPos.x));
}

CSamProps* CGridRenderer::GetCursorSamProps() const
{
    if (!m_pGridData || GetNumRows() == 0)
        return nullptr;
    return m_pGridData->GetRowProps(RemapRowNo(m_PtCursorPos.y));
}

// ---- selection ------------------------------------------------------------------------------------

void CGridRenderer::SelectCols(int32_t nFirst, int32_t nLast, int32_t nOp)
{
    if (!VCHECK(nFirst >= 1 && nFirst <= nLast && nLast <= GetNumCols(), "CGridRenderer::SelectCols-1"))
        return;
    // The row selection goes whatever the operation is, even for SEL_REMOVE, which keeps the two
    // kinds exclusive.
    if (m_RowSel.GetNumSet() > 0)
        m_RowSel.ResetAll();
    if (nOp == SEL_REPLACE)
        m_ColSel.ResetAll();
    for (int32_t n = nFirst; n <= nLast; ++n) {
        const int32_t d = RemapColNo(n);
        if (nOp == SEL_REMOVE) {
            if (m_ColSel.HasMember(d))
                m_ColSel.Reset(d);
        } else if (!m_ColSel.HasMember(d)) {
            m_ColSel.Set(d);
        }
    }
}

void CGridRenderer::SelectRows(int32_t nFirst, int32_t nLast, int32_t nOp)
{
    if (!VCHECK(nFirst >= 1 && nFirst <= nLast && nLast <= GetNumRows(), "CGridRenderer::SelectRows-1"))
        return;
    if (m_ColSel.GetNumSet() > 0)
        m_ColSel.ResetAll();
    if (nOp == SEL_REPLACE)
        m_RowSel.ResetAll();
    for (int32_t n = nFirst; n <= nLast; ++n) {
        // Neighbours on the screen need not be neighbours in the data: with the row map {3, 1, 2},
        // screen rows 1 to 2 select data rows 3 and 1.
        const int32_t d = RemapRowNo(n);
        if (nOp == SEL_REMOVE) {
            if (m_RowSel.HasMember(d))
                m_RowSel.Reset(d);
        } else if (!m_RowSel.HasMember(d)) {
            m_RowSel.Set(d);
        }
    }
}

void CGridRenderer::ClearSelection()
{
    m_ColSel.ResetAll();
    m_RowSel.ResetAll();
}

void CGridRenderer::SelectFromSet(const CSet& rScreenSet, int32_t nOp)
{
    if (!VCHECK(rScreenSet.GetSetType() != SET_ANY, "CGridRenderer::SelectFromSet-1"))
        return;
    const bool bCols = rScreenSet.IsVariableSet();
    const int32_t n = bCols ? GetNumCols() : GetNumRows();
    // The smallest and largest member are tested before anything changes, so a set reaching
    // outside the grid leaves the selection as it was. An empty set has no such members and skips
    // the test, but still clears the other kind and, with SEL_REPLACE, its own.
    if (!rScreenSet.IsEmpty() &&
        !VCHECK(rScreenSet.GetMin() >= 1 && rScreenSet.GetMax() <= n, "CGridRenderer::SelectFromSet-2"))
        return;
    CBitSet& other = bCols ? m_RowSel : m_ColSel;
    CBitSet& mine = bCols ? m_ColSel : m_RowSel;
    other.ResetAll();
    if (nOp == SEL_REPLACE)
        mine.ResetAll();
    ForEachMember(rScreenSet, [&](int32_t s) {
        const int32_t d = bCols ? RemapColNo(s) : RemapRowNo(s);
        if (nOp == SEL_REMOVE) {
            if (mine.HasMember(d))
                mine.Reset(d);
        } else if (!mine.HasMember(d)) {
            mine.Set(d);
        }
    });
}

void CGridRenderer::SelectFromSet3D(const CSet& rSet, int32_t nOp, int32_t nNumPriVars, int32_t nNumSecVars)
{
    m_RowSel.ResetAll();
    if (nOp == SEL_REPLACE)
        m_ColSel.ResetAll();
    auto apply = [&](int32_t screen) {
        // Combinations outside the grid are passed over silently, so numbers of variables that do
        // not match the grid cannot trigger the remap check.
        if (screen < 1 || screen > GetNumCols())
            return;
        const int32_t d = RemapColNo(screen);
        if (nOp == SEL_REMOVE) {
            if (m_ColSel.HasMember(d))
                m_ColSel.Reset(d);
        } else if (!m_ColSel.HasMember(d)) {
            m_ColSel.Set(d);
        }
    };
    // The columns of one primary variable stand together, one per secondary variable. With 4
    // primary and 3 secondary variables, primary 2 covers columns 4, 5 and 6, while secondary 2
    // covers 2, 5, 8 and 11.
    const bool bPri = rSet.IsPriVarSet();
    ForEachMember(rSet, [&](int32_t o) {
        if (bPri)
            for (int32_t k = 1; k <= nNumSecVars; ++k)
                apply((o - 1) * nNumSecVars + k);
        else
            for (int32_t k = 0; k < nNumPriVars; ++k)
                apply(k * nNumSecVars + o);
    });
}

void CGridRenderer::SelectFromRealSet(const CSet& rRealSet, int32_t nOp)
{
    if (!VCHECK(rRealSet.GetSetType() != SET_ANY, "CGridRenderer::SelectFromRealSet-1"))
        return;
    const bool bCols = rRealSet.IsVariableSet();
    CBitSet& other = bCols ? m_RowSel : m_ColSel;
    CBitSet& mine = bCols ? m_ColSel : m_RowSel;
    const int32_t n = bCols ? GetNumCols() : GetNumRows();
    other.ResetAll();
    if (nOp == SEL_REPLACE)
        mine.ResetAll();
    ForEachMember(rRealSet, [&](int32_t d) {
        // Data numbers outside the grid are skipped one by one and the rest still applies, whereas
        // SelectFromSet rejects the whole set.
        if (d < 1 || d > n)
            return;
        if (nOp == SEL_REMOVE) {
            if (mine.HasMember(d))
                mine.Reset(d);
        } else if (!mine.HasMember(d)) {
            mine.Set(d);
        }
    });
}

void CGridRenderer::SelectAll()
{
    // Existing row selections are widened to all rows; otherwise columns are taken if the grid
    // data lets them be selected, and rows if not.
    if (m_RowSel.GetNumSet() == 0 && m_pGridData && m_pGridData->CanSelect(1)) {
        if (GetNumCols() > 0)
            SelectCols(1, GetNumCols(), SEL_REPLACE);
    } else if (GetNumRows() > 0) {
        SelectRows(1, GetNumRows(), SEL_REPLACE);
    }
}

int32_t CGridRenderer::GetSelectionKind() const
{
    if (m_ColSel.GetNumSet() > 0)
        return m_ColSel.GetIntervalKind();
    if (m_RowSel.GetNumSet() > 0)
        return m_RowSel.GetIntervalKind();
    // The kind reported when nothing is selected.
    return 1;
}

std::unique_ptr<CSet> CGridRenderer::GetSelectionSet() const
{
    std::unique_ptr<CSet> s;
    if (m_ColSel.GetNumSet() > 0) {
        s = std::make_unique<CSet>(m_ColSel);
        s->SetSetType(SET_ANYVARS);
    } else {
        // With nothing selected the result is an empty set of the sample type, not null, so
        // callers have to test for emptiness.
        s = std::make_unique<CSet>(m_RowSel);
        s->SetSetType(SET_ANYSAMS);
    }
    return s;
}

std::unique_ptr<CSet> CGridRenderer::GetScreenSelectionSet() const
{
    auto s = std::make_unique<CSet>();
    const bool bCols = m_ColSel.GetNumSet() > 0;
    s->SetSetType(bCols ? SET_ANYVARS : SET_ANYSAMS);
    if (bCols) {
        // Walking the screen numbers, not the selected ones, gives ascending order without a
        // reverse search. With the row map {3, 1, 2} and data row 3 selected, the set holds 1.
        for (int32_t c = 1; c <= GetNumCols(); ++c)
            if (m_ColSel.HasMember(RemapColNo(c)))
                s->Add(c);
    } else if (m_RowSel.GetNumSet() > 0) {
        for (int32_t r = 1; r <= GetNumRows(); ++r)
            if (m_RowSel.HasMember(RemapRowNo(r)))
                s->Add(r);
    }
    return s;
}

bool CGridRenderer::IsScreenSelectionWithin(const CSet& rScreenSet) const
{
    const bool bCols = m_ColSel.GetNumSet() > 0;
    const CBitSet& sel = bCols ? m_ColSel : m_RowSel;
    if (sel.GetNumSet() == 0)
        return false;
    // Each selected data number is shown at one screen number: the selection lies within the set
    // when the set's screen numbers show all of them.
    const int32_t n = bCols ? GetNumCols() : GetNumRows();
    int64_t nInside = 0;
    // Intervals are cut to 1..n, which keeps the remap checks quiet and avoids walking an
    // open-ended set. With the row map {3, 1, 2} and data rows 1 and 3 selected, the set 1..2
    // counts 2 of 2 and fits, while 2..3 counts only 1.
    for (const CSetItem& it : rScreenSet.GetItems())
        for (int64_t s = std::max(it.nStartVectorNo, 1); s <= std::min(it.nEndVectorNo, n); ++s)
            if (sel.HasMember(bCols ? RemapColNo(int32_t(s)) : RemapRowNo(int32_t(s))))
                ++nInside;
    return nInside == sel.GetNumSet();
}

// Writes a flag for unselected vectors too, so marks from an earlier save do not survive. Records
// are addressed by data number without the maps, which makes the saved selection independent of
// the row order.
void CGridRenderer::SaveSelection()
{
    if (!m_pGridData)
        return;
    for (int32_t c = 1; c <= GetNumCols(); ++c)
        if (CVarProps* p = m_pGridData->GetColProps(c))
            p->SetSelected(m_ColSel.HasMember(c));
    for (int32_t r = 1; r <= GetNumRows(); ++r)
        if (CSamProps* p = m_pGridData->GetRowProps(r))
            p->SetSelected(m_RowSel.HasMember(r));
}

void CGridRenderer::RestoreSelection()
{
    if (!m_pGridData)
        return;
    m_ColSel.ResetAll();
    m_RowSel.ResetAll();
    for (int32_t c = 1; c <= GetNumCols(); ++c)
        if (const CVarProps* p = m_pGridData->GetColProps(c); p && p->IsSelected())
            m_ColSel.Set(c);
    // If columns were marked, row marks are ignored.
    if (m_ColSel.GetNumSet() > 0)
        return; // never both kinds
    for (int32_t r = 1; r <= GetNumRows(); ++r)
        if (const CSamProps* p = m_pGridData->GetRowProps(r); p && p->IsSelected())
            m_RowSel.Set(r);
}

std::string CGridRenderer::GetColNoPrefix(int32_t nScreenColNo) const
{
    // The sub-grid is looked up by data number, which also yields the number within it. If none is
    // found, or there is no grid data, the plain data number is returned.
    const int32_t d = RemapColNo(nScreenColNo);
    int32_t local = 0;
    const CSubGrid* s = m_pGridData ? m_pGridData->FindColumn(d, &local) : nullptr;
    if (!VCHECK(s != nullptr, "CGridRenderer::GetColNoPrefix-1"))
        return std::to_string(d);
    return s->GetPrefix() + std::to_string(local);
}

std::string CGridRenderer::OverflowText(const std::string& s)
{
    std::string out;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80)
            out += '#';
    return out;
}
