// The grid controller: the renderer and the client size it works on, hit regions and pointers,
// the header and cell texts, scrolling and the status panes' texts.

#include "grid/GridController.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawDesignData.h"
#include "matrix/SamProps.h"

#include <algorithm>
#include <cstdio>

namespace {

// Maps client pixels to grid places, scrolls the grid and builds its labels, cell texts and status
// texts. Nearly everything goes through the renderer in m_pR, which holds the scroll position,
// widths, row and column maps and selection. The client size from SetClientSize decides what
// counts as visible, so it must be current before hit tests or scrolling. Scrolling methods move
// the renderer first, then mark areas for repainting through the host and refresh the scroll bars.
// Names, colours and values are looked up by remapping screen numbers to data numbers.
int32_t Digits(int64_t n)
{
    // Starting at 1 gives 0 its one digit; 1000 is divided three times and gives 4.
    int32_t d = 1;
    for (; n >= 10; n /= 10)
        ++d;
    return d;
}

} // namespace

std::string WithEnDashes(const std::string& s)
{
    std::string out;
    // In UTF-8 a dash grows from one byte to three, so four spare bytes cover two dashes; with
    // more, the string simply grows.
    out.reserve(s.size() + 4);
    for (char c : s) {
        if (c == '-')
            out += "\u2013";
        else
            out += c;
    }
    return out;
}

SGridPalette SGridPalette::Print()
{
    // Colours not assigned here, such as the green and blue that ColNameColour returns, keep the
    // palette's defaults.
    SGridPalette p;
    p.background = {255, 255, 255};
    p.header = {200, 200, 200};
    p.text = p.dimmed = p.dark = p.gridLine = {0, 0, 0};
    p.light = {255, 255, 255};
    return p;
}

CGridController::CGridController(IGridHost& host, IGridTextMeasurer& measurer, bool bDlgMode)
    : m_host(host), m_measurer(measurer), m_bDlgMode(bDlgMode)
{}

void CGridController::SetGridRenderer(CGridRenderer* p)
{
    // A null pointer is reported but still stored, so later methods have to test m_pR or Ready()
    // before using it.
    VCHECK(p != nullptr, "CEditorWnd::SetGridRenderer-1");
    m_pR = p;
}

void CGridController::SetClientSize(int32_t nWidth, int32_t nHeight)
{
    m_nClientW = std::max(0, nWidth);
    m_nClientH = std::max(0, nHeight);
}

bool CGridController::CanModify(uint32_t nBits) const
{
    return m_pR && m_pR->GetGridData() && m_pR->GetGridData()->CanModify(nBits);
}

bool CGridController::IsSelectionMode(int32_t nMode) const
{
    if (!m_pR || !m_pR->GetGridData())
        return false;
    const int32_t axes = m_pR->GetGridData()->GetSelectAxes();
    // An axes value of 4 accepts modes up to 4, so both column mode 1 and row mode 2 pass; any
    // other value accepts just its own mode.
    return axes == 4 ? nMode <= 4 : axes == nMode;
}

bool CGridController::IsMultiSelect() const
{
    return m_pR && m_pR->GetGridData() && m_pR->GetGridData()->IsSelectMode(1);
}

// ---- geometry -------------------------------------------------------------------------------------

SGridHit CGridController::HitTest(int32_t x, int32_t y) const
{
    SGridHit h;
    if (!m_pR)
        return h;
    // n is where the row names end and dl where the data columns begin. The tests below overlap,
    // so their order matters: the column-number test would also accept points in the name band
    // above it, and the name band must therefore come first.
    const int32_t n = N(), w = W(), dl = n + w;
    if (y <= H() - 1 && x >= dl - 1)
        h.region = HIT_COLNAMES;
    else if (x <= n - 1 && y > HH() - 2)
        h.region = HIT_ROWNAMES;
    else if (y <= HH() - 1 && x >= dl)
        h.region = HIT_COLNUMBERS;
    else if (x >= n && x <= dl - 1 && y >= H() && y <= HH() - 1)
        h.region = HIT_CORNER;
    else if (x >= dl && y > HH() - 1)
        h.region = HIT_CELLS;
    else if (x >= n && x <= dl - 1 && y > HH() - 1)
        h.region = HIT_ROWNUMBERS;
    if (h.region == HIT_NONE || h.region == HIT_CORNER)
        return h;

    // The row: 18 pixels a row over the visible rows.
    if (h.region == HIT_ROWNAMES || h.region == HIT_ROWNUMBERS || h.region == HIT_CELLS) {
        // The row numbers start one pixel lower than the names and cells. With 18-pixel rows and a
        // 36-pixel header, y = 53 gives (53 - 36) / 18 = 0 in the numbers, the first visible row,
        // but (53 - 35) / 18 = 1 in the cells, the second.
        const int32_t y0 = h.region == HIT_ROWNUMBERS ? HH() : HH() - 1;
        const int32_t k = (y - y0) / H();
        const int32_t row = m_pR->GetScrollPos().y + k;
        const int32_t vis = m_pR->GetNumRows() > 0 ? m_pR->CalcNumVisibleRows(m_nClientH, false) : 0;
        if (y >= y0 && k < vis && row <= m_pR->GetNumRows())
            h.row = row;
    }
    // The column: the widths of the visible columns from the data area's left.
    if (h.region == HIT_COLNAMES || h.region == HIT_COLNUMBERS || h.region == HIT_CELLS) {
        // Accumulates widths in 64 bits from the first visible column. The loop ends once a column
        // starts more than 8 pixels right of x, as neither it nor its border can match any more.
        int64_t right = dl;
        for (int32_t c = m_pR->GetScrollPos().x; c <= m_pR->GetNumCols() && right - 4 <= x + 4; ++c) {
            const int64_t left = right;
            right += m_pR->GetColPixWidth(c);
            const int64_t border = right - 1;
            // The grab zone reaches 4 pixels to both sides of a border, and the left column owns
            // it. With a border at 149, x = 152 already lies in the next column yet still reports
            // the column that ends at 149.
            if (h.region == HIT_COLNUMBERS && std::llabs(int64_t(x) - border) <= 4) {
                h.col = c;
                h.bOnBorder = true;
                break;
            }
            if (x >= left && x < right) {
                h.col = c;
                if (h.region != HIT_COLNUMBERS)
                    break;
            }
        }
        if (h.region == HIT_CELLS && h.row == 0)
            h.col = 0;
    }
    // The first four pixels of the row numbers act as the border of the name column.
    if (h.region == HIT_ROWNUMBERS && x <= n + 3)
        h.bOnBorder = true;
    // A cell hit needs both numbers. Past the last row or column both become 0, so a caller never
    // sees half a cell.
    if (h.region == HIT_CELLS && (h.col == 0 || h.row == 0))
        h.col = h.row = 0;
    return h;
}

EGridPointer CGridController::PointerAt(int32_t x, int32_t y, bool bInside) const
{
    const SGridHit h = HitTest(x, y);
    // Without a renderer HitTest returns HIT_NONE and the default case applies, which is why the
    // corner case can use m_pR untested.
    switch (h.region) {
    case HIT_COLNUMBERS:
        // A running drag selection suppresses the resize shape, and it keeps the selection shape
        // even when the pointer has left the window area.
        if (h.bOnBorder && !m_bColDragSelect && bInside)
            return EGridPointer::SizeWE;
        if (IsSelectionMode(1) && (bInside || m_bColDragSelect))
            return EGridPointer::SelectCol;
        return EGridPointer::Arrow;
    case HIT_CORNER:
        // Columns are offered first, but once rows are selected the corner switches to the row
        // shape.
        if (m_pR->GetNumSelectedRows() == 0 && IsSelectionMode(1))
            return EGridPointer::SelectAllCols;
        if (IsSelectionMode(1) || IsSelectionMode(2))
            return EGridPointer::SelectAllRows;
        return EGridPointer::Arrow;
    case HIT_ROWNUMBERS:
        if (h.bOnBorder && !m_bRowDragSelect && bInside)
            return EGridPointer::SizeWE;
        if (IsSelectionMode(2) && (bInside || m_bRowDragSelect))
            return EGridPointer::SelectRow;
        return EGridPointer::Arrow;
    default:
        return EGridPointer::Arrow;
    }
}

int32_t CGridController::CalcRowNoWidth() const
{
    if (!m_pR)
        return 25;
    int32_t d = Digits(m_pR->GetNumRows());
    // Three-way labels read "primary:secondary", so the colon counts as one more character. For 12
    // primary and 3 secondary samples that is 2 + 1 + 1 = 4 characters; with an "8" 7 pixels wide
    // the result is 4 * 7 + 5 = 33, within the limits of 20 and 50.
    if (m_host.GetNumSecSams() > 0)
        d = Digits(m_host.GetNumPriSams()) + Digits(m_host.GetNumSecSams()) + 1;
    const int64_t w = int64_t(d) * m_measurer.TextWidth("8", EGridFont::Number) + 5;
    return int32_t(std::clamp<int64_t>(w, 20, 50));
}

void CGridController::UpdateRowNoWidth(bool bRedraw)
{
    if (!m_pR || !m_pR->GetGridData())
        return;
    // The old width has to be read before the new one is stored, or the comparison below could not
    // detect a change.
    const int32_t old = W();
    const int32_t w = CalcRowNoWidth();
    m_pR->GetGridData()->SetSamNoPixWidth(w);
    if (bRedraw && w != old) {
        Invalidate({N(), 0, m_nClientW, m_nClientH});
        m_host.Update();
    }
}

void CGridController::UpdateScrollBars()
{
    if (!m_pR)
        return;
    // An empty grid is not asked for its visible counts, and a page is at least 1 even when
    // nothing fits.
    const bool ok = m_pR->GetNumCols() > 0 && m_pR->GetNumRows() > 0;
    m_host.SetScrollBars(m_pR->GetScrollPos().x, m_pR->GetNumCols(),
                         ok ? std::max(1, m_pR->CalcNumVisibleCols(m_nClientW, true)) : 1,
                         m_pR->GetScrollPos().y, m_pR->GetNumRows(),
                         ok ? std::max(1, m_pR->CalcNumVisibleRows(m_nClientH, true)) : 1);
}

int32_t CGridController::DataRight() const
{
    // The last pixel of the visible columns, inclusive. N() and W() dereference the renderer, so
    // the caller must have one; DataBottom has the same need.
    return N() + W() - 1 + m_pR->VisibleColsPixWidth(m_nClientW);
}

int32_t CGridController::DataBottom() const
{
    return HH() - 1 + m_pR->VisibleRowsPixHeight(m_nClientH);
}

// ---- texts ----------------------------------------------------------------------------------------

std::string CGridController::RowLabel(int32_t nScreenRow) const
{
    const CGridData* g = m_pR->GetGridData();
    if (m_pR->GetShowStoredNumbers())
        return std::to_string(m_pR->GetRowDisplayNo(nScreenRow));
    // Row numbers split into a primary and a secondary part. With 3 secondary samples, row 7 gives
    // 6 / 3 + 1 = 3 and 6 % 3 + 1 = 1, so "3:1". Stored numbers, tested above, take precedence.
    if (g->GetNumSubGrids() == 1 && g->GetSubGrid(0)->Is3D() && g->GetSubGrid(0)->GetNumSecSams() > 0) {
        const int32_t s = g->GetSubGrid(0)->GetNumSecSams();
        return std::to_string((nScreenRow - 1) / s + 1) + ":" + std::to_string((nScreenRow - 1) % s + 1);
    }
    return std::to_string(nScreenRow);
}

std::string CGridController::ColLabel(int32_t nScreenCol) const
{
    const CGridData* g = m_pR->GetGridData();
    const CVarProps* v = g->GetColProps(m_pR->RemapColNo(nScreenCol));
    std::string s;
    // Prefixes apply in the standard variable sequence only; in another one the label falls
    // through to the stored, three-way or plain number.
    if (m_pR->GetShowPrefixes() && m_pR->GetVarSequence() == vsStandard)
        s = m_pR->GetColNoPrefix(nScreenCol);
    else if (m_pR->GetShowStoredNumbers())
        s = std::to_string(m_pR->GetColDisplayNo(nScreenCol));
    else if (g->GetNumSubGrids() == 1 && g->GetSubGrid(0)->Is3D() && g->GetSubGrid(0)->GetNumSecVars() > 0) {
        const int32_t n = g->GetSubGrid(0)->GetNumSecVars();
        s = std::to_string((nScreenCol - 1) / n + 1) + ":" + std::to_string((nScreenCol - 1) % n + 1);
    } else
        s = std::to_string(nScreenCol);
    // The apostrophe goes after whichever label was chosen, for columns whose format type is not
    // 3.
    if (v && v->GetFormatType() != 3)
        s += "'";
    return s;
}

std::string CGridController::RowName(int32_t nScreenRow) const
{
    const CGridData* g = m_pR->GetGridData();
    const int32_t d = m_pR->RemapRowNo(nScreenRow);
    // Mode 1 takes the name from the row's properties, other modes from its name object; a missing
    // object gives an empty text.
    if (m_pR->GetSamNameMode() == 1) {
        const CSamProps* p = g->GetRowProps(d);
        return p ? p->GetName() : std::string();
    }
    const CName* n = g->GetRowName(d);
    return n ? n->GetName() : std::string();
}

std::string CGridController::CellText(int32_t nScreenCol, int32_t nScreenRow) const
{
    const CVarProps* v = m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(nScreenCol));
    if (!v || !v->GetColData())
        return {};
    // Data rows count from 1 and the array from 0. The row is not range-checked, so callers must
    // pass one the grid has.
    const float f = v->GetColData()[m_pR->RemapRowNo(nScreenRow) - 1];
    return WithEnDashes(
        v->FormatCellValue(f, m_host.GetDefaults().nMixCompUnit, m_pR->GetShowLevelIndices()));
}

SGridColour CGridController::ColNameColour(int32_t nScreenCol, const SGridPalette& pal) const
{
    const CVarProps* v = m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(nScreenCol));
    // A column without properties is treated as continuous and gets the plain text colour.
    const int32_t t = v ? v->GetDataType() : DT_CONTINUOUS;
    return t == DT_CONTINUOUS ? pal.text : t == DT_MIXTURE ? pal.green : pal.blue;
}

// ---- scrolling ------------------------------------------------------------------------------------

void CGridController::LineLeft()
{
    if (!m_pR || !m_pR->CanScrollLeft())
        return;
    m_pR->ScrollLeft();
    // A sideways scroll leaves the row names and numbers in place, so the repaint starts at the
    // data area's left edge.
    Invalidate({N() + W(), 0, m_nClientW, m_nClientH});
    InvalidateSelectionBands();
    UpdateScrollBars();
}

void CGridController::LineRight()
{
    if (!m_pR || !m_pR->CanScrollRight(m_nClientW))
        return;
    m_pR->ScrollRight();
    Invalidate({N() + W(), 0, m_nClientW, m_nClientH});
    InvalidateSelectionBands();
    UpdateScrollBars();
}

void CGridController::LineUp()
{
    if (!m_pR || !m_pR->CanScrollUp())
        return;
    m_pR->ScrollUp();
    // A vertical scroll leaves the column headers in place, so the body is marked from below them,
    // row headers included.
    Invalidate({0, HH(), m_nClientW, m_nClientH});
    InvalidateSelectionBands();
    UpdateScrollBars();
}

void CGridController::LineDown()
{
    if (!m_pR || !m_pR->CanScrollDown(m_nClientH))
        return;
    m_pR->ScrollDown();
    Invalidate({0, HH(), m_nClientW, m_nClientH});
    InvalidateSelectionBands();
    UpdateScrollBars();
}

void CGridController::InvalidateSelectionBands()
{
    // The corner shows whether all is selected; the header bands follow a scroll.
    Invalidate({0, 0, m_nClientW, HH()});
}

void CGridController::PageLeft()
{
    if (!Ready())
        return;
    // The count is taken before the first step, because columns differ in width and it could
    // change on the way. One step fewer than the count keeps a column in view: with 5 visible, the
    // page moves by 4.
    const int32_t n = m_pR->CalcNumVisibleCols(m_nClientW, false);
    for (int32_t i = 0; i < n - 1 && m_pR->CanScrollLeft(); ++i)
        m_pR->ScrollLeft();
    InvalidateAll();
    UpdateScrollBars();
}

void CGridController::PageRight()
{
    if (!Ready())
        return;
    const int32_t n = m_pR->CalcNumVisibleCols(m_nClientW, false);
    // The limit is tested before each step, so a page near the end stops at the last position the
    // renderer allows.
    for (int32_t i = 0; i < n - 1 && m_pR->CanScrollRight(m_nClientW); ++i)
        m_pR->ScrollRight();
    InvalidateAll();
    UpdateScrollBars();
}

void CGridController::PageUp()
{
    if (!Ready())
        return;
    // Paging by rows follows the same rule as by columns, one step short of the visible count, but
    // repaints just the part below the headers.
    const int32_t n = m_pR->CalcNumVisibleRows(m_nClientH, false);
    for (int32_t i = 0; i < n - 1 && m_pR->CanScrollUp(); ++i)
        m_pR->ScrollUp();
    Invalidate({0, HH(), m_nClientW, m_nClientH});
    UpdateScrollBars();
}

void CGridController::PageDown()
{
    if (!Ready())
        return;
    const int32_t n = m_pR->CalcNumVisibleRows(m_nClientH, false);
    for (int32_t i = 0; i < n - 1 && m_pR->CanScrollDown(m_nClientH); ++i)
        m_pR->ScrollDown();
    Invalidate({0, HH(), m_nClientW, m_nClientH});
    UpdateScrollBars();
}

void CGridController::ThumbH(int32_t nPos)
{
    if (!Ready())
        return;
    const int32_t old = m_pR->GetScrollPos().x;
    // Goes one column at a time so the renderer's own limits apply; a position past the end stops
    // at the last allowed one. At most one of the two loops moves, depending on which side of nPos
    // the grid starts.
    while (m_pR->CanScrollRight(m_nClientW) && m_pR->GetScrollPos().x < nPos)
        m_pR->ScrollRight();
    while (m_pR->CanScrollLeft() && m_pR->GetScrollPos().x > nPos)
        m_pR->ScrollLeft();
    if (m_pR->GetScrollPos().x == old)
        return;
    InvalidateAll();
    UpdateScrollBars();
}

void CGridController::ThumbV(int32_t nPos)
{
    if (!Ready())
        return;
    const int32_t old = m_pR->GetScrollPos().y;
    while (m_pR->CanScrollDown(m_nClientH) && m_pR->GetScrollPos().y < nPos)
        m_pR->ScrollDown();
    while (m_pR->CanScrollUp() && m_pR->GetScrollPos().y > nPos)
        m_pR->ScrollUp();
    // A thumb position that changes nothing causes no repaint, which matters while the thumb is
    // dragged.
    if (m_pR->GetScrollPos().y == old)
        return;
    Invalidate({0, HH(), m_nClientW, m_nClientH});
    UpdateScrollBars();
}

void CGridController::MakeCellVisible(int32_t nCol, int32_t nRow)
{
    if (!VCHECK(m_pR != nullptr, "CEditorWnd::MakeCellVisible-1") || !Ready())
        return;
    const SGridPos sp = m_pR->GetScrollPos();
    const int32_t wc = m_pR->CalcNumVisibleCols(m_nClientW, true);
    const int32_t wr = m_pR->CalcNumVisibleRows(m_nClientH, true);
    bool bJumpX = false, bJumpY = false;
    int32_t newX = sp.x, newY = sp.y;
    // A target just outside the view scrolls by one, anything farther jumps. From column 5 with 4
    // columns visible, 4 steps left, 9 steps right and 20 jumps.
    if (nCol == sp.x - 1) {
        LineLeft();
    } else if (nCol == sp.x + wc) {
        LineRight();
    } else if (nCol < sp.x || nCol > sp.x + wc - 1) {
        // The columns that fit whole with the last column at the right edge.
        const int64_t avail = int64_t(m_nClientW) - N() - W();
        // Columns vary in width, so the number that fits at the right end is summed from the last
        // column backwards.
        int64_t sum = 0;
        int32_t k = 0;
        for (int32_t c = m_pR->GetNumCols(); c >= 1; --c) {
            sum += m_pR->GetColPixWidth(c);
            if (sum > avail)
                break;
            ++k;
        }
        // The cap avoids empty space after the last column. If the last 3 of 20 columns fit,
        // target 20 starts the view at 18, while target 10 becomes the first column itself.
        newX = std::max(1, std::min(nCol, m_pR->GetNumCols() - k + 1));
        bJumpX = true;
    }
    if (nRow == sp.y - 1) {
        LineUp();
    } else if (nRow == sp.y + wr) {
        LineDown();
    } else if (nRow < sp.y || nRow >= sp.y + wr - 1) {
        // Rows share one height, so the visible count serves directly: with 100 rows and 20
        // visible, the first row is at most 81.
        newY = std::max(1, std::min(nRow, m_pR->GetNumRows() - wr + 1));
        bJumpY = true;
    }
    if (bJumpX || bJumpY) {
        // Read again rather than taken from sp, since LineLeft, LineRight, LineUp or LineDown may
        // have just moved the other axis and that step must survive the jump.
        SGridPos np = m_pR->GetScrollPos();
        if (bJumpX)
            np.x = newX;
        if (bJumpY)
            np.y = newY;
        m_pR->SetScrollPos(np);
        InvalidateAll();
        UpdateScrollBars();
        m_host.Update();
    }
}

void CGridController::MakeCursorVisible()
{
    if (!m_pR)
        return;
    const SGridPos c = m_pR->GetCursorPos();
    // A cursor coordinate below 1 is raised to 1, so an unset cursor leads to the first cell.
    MakeCellVisible(std::max(1, c.x), std::max(1, c.y));
}

// ---- panes and view commands ----------------------------------------------------------------------

std::string CGridController::ValuePaneText() const
{
    std::string s = "Value: ";
    if (!Ready())
        return s;
    const float* p = m_pR->GetCursorValuePtr();
    const CVarProps* v = m_pR->GetCursorVarProps();
    // Without a cursor value or its column's properties the pane keeps the bare label.
    if (!p || !v)
        return s;
    // Missing is tested before formatting so that the marker value is never shown as a number.
    if (IsMiss(*p))
        return s + "   Missing";
    return s + v->FormatCellValue(*p, m_host.GetDefaults().nMixCompUnit, false);
}

std::string CGridController::SizePaneText(const CRawData* pTable) const
{
    char buf[96];
    // The cast yields null for a null table as well as for one of another type; both get the plain
    // size from the grid's own rows and columns.
    if (const auto* t3 = dynamic_cast<const CRaw3DData*>(pTable)) {
        if (t3->IsOV2DataLayout())
            std::snprintf(buf, sizeof buf, "Size: %ld x (%ld x %ld)", long(t3->GetNumPriSams()),
                          long(t3->GetNumPriVars()), long(t3->GetNumSecVars()));
        else
            std::snprintf(buf, sizeof buf, "Size: (%ld x %ld) x %ld", long(t3->GetNumPriSams()),
                          long(t3->GetNumSecSams()), long(t3->GetNumPriVars()));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "Size: %ld x %ld", long(m_pR ? m_pR->GetNumRows() : 0),
                  long(m_pR ? m_pR->GetNumCols() : 0));
    return buf;
}

void CGridController::SetSampleSequence(int32_t nSeq, const CRawData* pTable)
{
    if (!Ready() || m_pR->GetSamSequence() == nSeq)
        return;
    const SGridPos cur = m_pR->GetCursorPos();
    // The data row must be resolved while the old map is in force; afterwards the same screen row
    // can stand for another sample.
    const int32_t dataRow = m_pR->RemapRowNo(cur.y);
    m_pR->SetSamSequence(nSeq);
    // The old map is dropped first, so the standard sequence, and a table that is not a design,
    // end up without one.
    m_pR->ResetRowMap();
    if (nSeq == SEQ_EXPERIMENT)
        if (const auto* d = dynamic_cast<const CRawDesignData*>(pTable))
            m_pR->SetRowMap(d->GetSamViewSequence());
    // Puts the cursor back on its sample: if data row 7 now appears on screen row 2, the cursor
    // moves to 2. When the row is not found, it keeps its screen row.
    const int32_t row = m_pR->ScreenRowOf(dataRow);
    m_pR->SetCursorPos({cur.x, row > 0 ? row : cur.y});
    InvalidateAll();
    m_host.Update();
}
