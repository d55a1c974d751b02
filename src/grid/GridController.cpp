#include "grid/GridController.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawDesignData.h"
#include "matrix/SamProps.h"
#include "numeric/Msg.h"
#include "numeric/Text.h"
#include "sets/Set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kMaxLevels = 20;

int32_t Digits(int64_t n)
{
    int32_t d = 1;
    for (; n >= 10; n /= 10)
        ++d;
    return d;
}

SGridRect Grow(SGridRect r, int32_t l, int32_t t, int32_t rt, int32_t b)
{
    return {r.left - l, r.top - t, r.right + rt, r.bottom + b};
}

template <class F>
void ForEachMember(const CSet& s, F f)
{
    for (const CSetItem& it : s.GetItems())
        for (int64_t n = it.nStartVectorNo; n <= it.nEndVectorNo; ++n)
            f(int32_t(n));
}

bool SameValue(float a, float b)
{
    return (IsMiss(a) && IsMiss(b)) || (!IsMiss(a) && !IsMiss(b) && a == b);
}

/// Whether every one of the first nRows values is missing.
bool AllMissing(const CVarProps& v, int32_t nRows)
{
    const float* pf = v.GetColData();
    return !pf || std::all_of(pf, pf + std::max(nRows, 0), [](float f) { return IsMiss(f); });
}

} // namespace

std::string WithEnDashes(const std::string& s)
{
    std::string out;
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
        const int32_t y0 = h.region == HIT_ROWNUMBERS ? HH() : HH() - 1;
        const int32_t k = (y - y0) / H();
        const int32_t row = m_pR->GetScrollPos().y + k;
        const int32_t vis = m_pR->GetNumRows() > 0 ? m_pR->CalcNumVisibleRows(m_nClientH, false) : 0;
        if (y >= y0 && k < vis && row <= m_pR->GetNumRows())
            h.row = row;
    }
    // The column: the widths of the visible columns from the data area's left.
    if (h.region == HIT_COLNAMES || h.region == HIT_COLNUMBERS || h.region == HIT_CELLS) {
        int64_t right = dl;
        for (int32_t c = m_pR->GetScrollPos().x; c <= m_pR->GetNumCols() && right - 4 <= x + 4; ++c) {
            const int64_t left = right;
            right += m_pR->GetColPixWidth(c);
            const int64_t border = right - 1;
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
    if (h.region == HIT_ROWNUMBERS && x <= n + 3)
        h.bOnBorder = true;
    if (h.region == HIT_CELLS && (h.col == 0 || h.row == 0))
        h.col = h.row = 0;
    return h;
}

EGridPointer CGridController::PointerAt(int32_t x, int32_t y, bool bInside) const
{
    const SGridHit h = HitTest(x, y);
    switch (h.region) {
    case HIT_COLNUMBERS:
        if (h.bOnBorder && !m_bColDragSelect && bInside)
            return EGridPointer::SizeWE;
        if (IsSelectionMode(1) && (bInside || m_bColDragSelect))
            return EGridPointer::SelectCol;
        return EGridPointer::Arrow;
    case HIT_CORNER:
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
    if (m_host.GetNumSecSams() > 0)
        d = Digits(m_host.GetNumPriSams()) + Digits(m_host.GetNumSecSams()) + 1;
    const int64_t w = int64_t(d) * m_measurer.TextWidth("8", EGridFont::Number) + 5;
    return int32_t(std::clamp<int64_t>(w, 20, 50));
}

void CGridController::UpdateRowNoWidth(bool bRedraw)
{
    if (!m_pR || !m_pR->GetGridData())
        return;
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
    const bool ok = m_pR->GetNumCols() > 0 && m_pR->GetNumRows() > 0;
    m_host.SetScrollBars(m_pR->GetScrollPos().x, m_pR->GetNumCols(),
                         ok ? std::max(1, m_pR->CalcNumVisibleCols(m_nClientW, true)) : 1,
                         m_pR->GetScrollPos().y, m_pR->GetNumRows(),
                         ok ? std::max(1, m_pR->CalcNumVisibleRows(m_nClientH, true)) : 1);
}

int32_t CGridController::DataRight() const
{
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
    if (m_pR->GetShowPrefixes() && m_pR->GetVarSequence() == vsStandard)
        s = m_pR->GetColNoPrefix(nScreenCol);
    else if (m_pR->GetShowStoredNumbers())
        s = std::to_string(m_pR->GetColDisplayNo(nScreenCol));
    else if (g->GetNumSubGrids() == 1 && g->GetSubGrid(0)->Is3D() && g->GetSubGrid(0)->GetNumSecVars() > 0) {
        const int32_t n = g->GetSubGrid(0)->GetNumSecVars();
        s = std::to_string((nScreenCol - 1) / n + 1) + ":" + std::to_string((nScreenCol - 1) % n + 1);
    } else
        s = std::to_string(nScreenCol);
    if (v && v->GetFormatType() != 3)
        s += "'";
    return s;
}

std::string CGridController::RowName(int32_t nScreenRow) const
{
    const CGridData* g = m_pR->GetGridData();
    const int32_t d = m_pR->RemapRowNo(nScreenRow);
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
    const float f = v->GetColData()[m_pR->RemapRowNo(nScreenRow) - 1];
    return WithEnDashes(
        v->FormatCellValue(f, m_host.GetDefaults().nMixCompUnit, m_pR->GetShowLevelIndices()));
}

SGridColour CGridController::ColNameColour(int32_t nScreenCol, const SGridPalette& pal) const
{
    const CVarProps* v = m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(nScreenCol));
    const int32_t t = v ? v->GetDataType() : DT_CONTINUOUS;
    return t == DT_CONTINUOUS ? pal.text : t == DT_MIXTURE ? pal.green : pal.blue;
}

// ---- painting -------------------------------------------------------------------------------------

void CGridController::Paint(IGridSurface& s, const SGridPalette& pal)
{
    s.FillRect({0, 0, m_nClientW, m_nClientH}, pal.background);
    if (!m_pR || !m_pR->GetGridData())
        return;
    const SGridPos sp = m_pR->GetScrollPos();
    const int32_t nc = m_pR->GetNumCols() > 0 ? m_pR->CalcNumVisibleCols(m_nClientW, false) : 0;
    const int32_t nr = m_pR->GetNumRows() > 0 ? m_pR->CalcNumVisibleRows(m_nClientH, false) : 0;
    DrawGrid(s, pal, sp.x, sp.y, sp.x + nc - 1, sp.y + nr - 1, false);
}

void CGridController::DrawGrid(IGridSurface& s, const SGridPalette& pal, int32_t c1, int32_t r1, int32_t c2,
                               int32_t r2, bool bPrint)
{
    DrawBody(s, pal, c1, r1, c2, r2, bPrint, 0, 0);
    if (!bPrint)
        DrawSelection(s, pal, c1, r1, c2, r2);
}

void CGridController::DrawBody(IGridSurface& s, const SGridPalette& pal, int32_t c1, int32_t r1, int32_t c2,
                               int32_t r2, bool bPrint, int32_t dx, int32_t dy)
{
    if (!m_pR || !m_pR->GetGridData())
        return;
    const CGridData* g = m_pR->GetGridData();
    const int32_t n = N(), w = W(), h = H(), hh = HH();
    const int32_t nCols = std::max(0, c2 - c1 + 1), nRows = std::max(0, r2 - r1 + 1);
    int64_t R64 = int64_t(n) + w + dx + (nCols > 0 ? m_pR->CalcColRangePixWidth(c1, c2) : 0);
    int64_t B64 = int64_t(hh) + dy + int64_t(h) * nRows;
    if (!bPrint) {
        R64 = std::min<int64_t>(R64, m_nClientW);
        B64 = std::min<int64_t>(B64, m_nClientH);
    }
    const int32_t R = int32_t(R64), B = int32_t(B64);
    const SEditorDefaults defs = m_host.GetDefaults();

    // 1-2: header bands and their frame lines.
    s.FillRect({n, h + 1, R, hh}, pal.header);
    s.FillRect({n + 1, hh - 1, n + w, B}, pal.header);
    s.DrawLine(R - 1, h - 1, n - 1, h - 1, pal.dark);
    s.DrawLine(n - 1, h - 1, n - 1, B, pal.dark);
    s.DrawLine(R - 1, hh - 1, -1, hh - 1, pal.dark);
    s.DrawLine(n + w - 1, 0, n + w - 1, B, pal.dark);
    s.DrawLine(n, h, n, hh - 1, pal.light);

    // 3-4: row numbers and names.
    const SGridColour rowNoColour = IsSelectionMode(2) ? pal.text : pal.dimmed;
    for (int32_t k = 0; k < nRows; ++k) {
        const int32_t row = r1 + k;
        const int32_t top = hh + dy + h * k, y = top + h - 1;
        const SGridRect rcNo{n, top, n + w - 1, y};
        if (s.IsVisible(rcNo))
            s.DrawText(RowLabel(row), rcNo, EGridAlign::Centre, EGridFont::Number, rowNoColour);
        s.DrawLine(n, top, n + w - 1, top, pal.light);
        const SGridRect rcName{2, top, n - 1, y};
        if (s.IsVisible(rcName))
            s.DrawText(RowName(row), rcName, EGridAlign::Left, EGridFont::Name, pal.text);
        s.DrawLine(0, y, n + w, y, pal.dark);
    }

    // 5-6: column numbers and names.
    const SGridColour colNoColour = IsSelectionMode(1) ? pal.text : pal.dimmed;
    int32_t x = n + w - 1 + dx;
    for (int32_t c = c1; c <= c2; ++c) {
        const int32_t cw = m_pR->GetColPixWidth(c);
        const SGridRect rcNo{x, h, x + cw, hh - 1};
        if (s.IsVisible(rcNo))
            s.DrawText(ColLabel(c), rcNo, EGridAlign::Centre, EGridFont::Number, colNoColour);
        s.DrawLine(x + 1, h, x + 1, hh - 1, pal.light);
        const SGridRect rcName{x + 1, 0, x + cw, h - 1};
        if (s.IsVisible(rcName)) {
            const CName* nm = g->GetColName(m_pR->RemapColNo(c));
            s.DrawText(nm ? nm->GetName() : std::string(), rcName, EGridAlign::Centre, EGridFont::Name,
                       ColNameColour(c, pal));
        }
        s.DrawLine(x + cw, 0, x + cw, hh, pal.dark);
        x += cw;
    }

    // 7: cells.
    x = n + w - 1 + dx;
    for (int32_t c = c1; c <= c2; ++c) {
        const int32_t cw = m_pR->GetColPixWidth(c);
        if (defs.bGridVisible)
            s.DrawLine(x + cw, hh, x + cw, B, pal.gridLine);
        const int32_t dc = m_pR->RemapColNo(c);
        const CVarProps* v = g->GetColProps(dc);
        const bool bRight = v && (v->IsContinuousVar() || v->IsMixtureVar());
        for (int32_t k = 0; k < nRows; ++k) {
            const SGridRect rc{x + 3, hh + dy + h * k, x + cw - 2, hh + dy + h * (k + 1)};
            if (!s.IsVisible(rc))
                continue;
            std::string t = CellText(c, r1 + k);
            int32_t tw = s.TextWidth(t, EGridFont::Cell);
            if (tw > rc.Width()) {
                t = CGridRenderer::OverflowText(t);
                tw = -1;
            }
            const bool bLocked = g->IsCellLocked(dc, m_pR->RemapRowNo(r1 + k));
            s.DrawText(t, rc, bRight ? EGridAlign::Right : EGridAlign::Left, EGridFont::Cell,
                       bLocked ? pal.dimmed : pal.text, tw);
        }
        x += cw;
    }
    if (defs.bGridVisible)
        for (int32_t k = 0; k < nRows; ++k)
            s.DrawLine(n + w, 3 * h - 1 + dy + h * k, R, 3 * h - 1 + dy + h * k, pal.gridLine);
}

void CGridController::DrawSelection(IGridSurface& s, const SGridPalette& pal, int32_t c1, int32_t r1,
                                    int32_t c2, int32_t r2)
{
    // A selected strip is drawn as its inverse: the same drawing with inverted colours over an
    // inverted background, clipped to the strip.
    SGridPalette inv = pal;
    for (SGridColour* c : {&inv.background, &inv.header, &inv.text, &inv.dimmed, &inv.dark, &inv.light,
                           &inv.gridLine, &inv.blue, &inv.green})
        *c = c->Inverse();
    const int32_t dataH = m_pR->VisibleRowsPixHeight(m_nClientH);
    const int32_t dataW = m_pR->VisibleColsPixWidth(m_nClientW);
    const int32_t nC = m_pR->GetNumCols(), nR = m_pR->GetNumRows();
    const int32_t selC = m_pR->GetNumSelectedCols(), selR = m_pR->GetNumSelectedRows();

    if ((selC > 0 && selC >= nC) || (selR > 0 && selR >= nR))
        s.FillRect({N(), H(), N() + W(), HH()}, pal.header.Inverse());

    if (selC > 0) {
        int32_t x = N() + W();
        for (int32_t c = c1; c <= c2; ++c) {
            const int32_t cw = m_pR->GetColPixWidth(c);
            if (m_pR->IsColSelected(c)) {
                const SGridRect strip{x, 0, std::min(x + cw, m_nClientW), HH() + dataH};
                s.PushClip(strip);
                s.FillRect(strip, inv.background);
                DrawBody(s, inv, c, r1, c, r2, true, x - (N() + W()), 0);
                s.PopClip();
            }
            x += cw;
        }
    }
    if (selR > 0) {
        for (int32_t r = r1; r <= r2; ++r) {
            if (!m_pR->IsRowSelected(r))
                continue;
            const int32_t top = HH() + H() * (r - r1);
            const SGridRect strip{0, top, N() + W() + dataW, std::min(top + H(), m_nClientH)};
            s.PushClip(strip);
            s.FillRect(strip, inv.background);
            DrawBody(s, inv, c1, r, c2, r, true, 0, top - HH());
            s.PopClip();
        }
    }

    const bool bCursor = m_pR->IsCursorShown() && m_pR->IsCursorEnabled() && !IsEditing() && Ready() &&
                         m_pR->IsCursorVisible(m_nClientW, m_nClientH, true);
    const SGridRect cursor = bCursor ? m_pR->GetCursorRect() : SGridRect{};
    if (bCursor)
        s.DrawFrame(cursor, m_pR->IsCursorCellSelected() ? pal.CursorErase() : pal.Cursor(), 2);
    NoteCursorPainted(s, bCursor ? &cursor : nullptr);

    if (IsResizing())
        s.DrawLine(m_nResizeLineX, 0, m_nResizeLineX, HH() + dataH, pal.text);
}

void CGridController::ShowCursor(bool bShow)
{
    // The cursor is state that painting draws. Before a move (false) the cell it stands on is
    // marked for the next paint, which comes after the move; after it (true) the cell it left and
    // the cell it reached are repainted now.
    if (!Ready())
        return;
    if (m_drawnCursor)
        Invalidate(Grow(*m_drawnCursor, 2, 2, 2, 2));
    Invalidate(Grow(m_pR->GetCursorRect(), 2, 2, 2, 2));
    if (bShow)
        m_host.Update();
}

void CGridController::NoteCursorPainted(IGridSurface& s, const SGridRect* pCursor)
{
    // A frame painted earlier outside this paint's area is still on the screen: it is repainted.
    if (m_drawnCursor && !(pCursor && *pCursor == *m_drawnCursor) && !s.IsVisible(*m_drawnCursor))
        Invalidate(Grow(*m_drawnCursor, 2, 2, 2, 2));
    if (pCursor && s.IsVisible(*pCursor))
        m_drawnCursor = *pCursor;
    else
        m_drawnCursor.reset();
}

// ---- scrolling ------------------------------------------------------------------------------------

void CGridController::LineLeft()
{
    if (!m_pR || !m_pR->CanScrollLeft())
        return;
    m_pR->ScrollLeft();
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
    for (int32_t i = 0; i < n - 1 && m_pR->CanScrollRight(m_nClientW); ++i)
        m_pR->ScrollRight();
    InvalidateAll();
    UpdateScrollBars();
}

void CGridController::PageUp()
{
    if (!Ready())
        return;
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
    if (nCol == sp.x - 1) {
        LineLeft();
    } else if (nCol == sp.x + wc) {
        LineRight();
    } else if (nCol < sp.x || nCol > sp.x + wc - 1) {
        // The columns that fit whole with the last column at the right edge.
        const int64_t avail = int64_t(m_nClientW) - N() - W();
        int64_t sum = 0;
        int32_t k = 0;
        for (int32_t c = m_pR->GetNumCols(); c >= 1; --c) {
            sum += m_pR->GetColPixWidth(c);
            if (sum > avail)
                break;
            ++k;
        }
        newX = std::max(1, std::min(nCol, m_pR->GetNumCols() - k + 1));
        bJumpX = true;
    }
    if (nRow == sp.y - 1) {
        LineUp();
    } else if (nRow == sp.y + wr) {
        LineDown();
    } else if (nRow < sp.y || nRow >= sp.y + wr - 1) {
        newY = std::max(1, std::min(nRow, m_pR->GetNumRows() - wr + 1));
        bJumpY = true;
    }
    if (bJumpX || bJumpY) {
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
    MakeCellVisible(std::max(1, c.x), std::max(1, c.y));
}

// ---- selection ------------------------------------------------------------------------------------

void CGridController::AfterSelectionChange()
{
    if (!m_pR)
        return;
    m_host.SetModified(0x40);
    if (!m_bDlgMode)
        m_host.NotifyNewSelection(*m_pR->GetSelectionSet());
}

void CGridController::ClearSelectionAndNotify()
{
    if (!m_pR || !m_pR->SelectionExists())
        return;
    m_pR->ClearSelection();
    InvalidateAll();
    AfterSelectionChange();
}

void CGridController::ToggleSelectAll()
{
    if (!Ready())
        return;
    const bool bAll =
        m_pR->GetNumSelectedCols() >= m_pR->GetNumCols() || m_pR->GetNumSelectedRows() >= m_pR->GetNumRows();
    if (bAll)
        m_pR->ClearSelection();
    else
        m_pR->SelectAll();
    m_pR->SetCursorPos({1, 1});
    InvalidateAll();
    AfterSelectionChange();
}

void CGridController::HeaderClick(bool bCols, int32_t nVec, bool bShift, bool bCtrl)
{
    if (!IsMultiSelect())
        bShift = bCtrl = false;
    auto sel = [&](int32_t a, int32_t b, int32_t op) {
        if (bCols)
            m_pR->SelectCols(a, b, op);
        else
            m_pR->SelectRows(a, b, op);
    };
    auto isSel = [&](int32_t v) { return bCols ? m_pR->IsColSelected(v) : m_pR->IsRowSelected(v); };
    const SGridPos cur = m_pR->GetCursorPos();
    const int32_t k = bCols ? cur.x : cur.y;
    const SGridPos atStart = bCols ? SGridPos{nVec, 1} : SGridPos{1, nVec};
    if (bCols)
        m_pR->ClearRowSelection();
    else
        m_pR->ClearColSelection();
    if (!bShift && !bCtrl) {
        sel(nVec, nVec, SEL_REPLACE);
        m_bDragAdds = true;
        m_pR->SetCursorPos(atStart);
    } else if (bShift && !bCtrl) {
        sel(std::min(nVec, k), std::max(nVec, k), SEL_ADD);
        m_bDragAdds = true;
    } else if (bShift && bCtrl) {
        sel(std::min(nVec, k), std::max(nVec, k), m_pR->IsCursorCellSelected() ? SEL_REMOVE : SEL_ADD);
        if (!m_pR->IsCursorCellSelected())
            m_pR->AdvanceCursor(true);
        m_bDragAdds = true;
    } else if (isSel(nVec)) {
        sel(nVec, nVec, SEL_REMOVE);
        m_bDragAdds = false;
        if (k == nVec)
            m_pR->AdvanceCursor(true);
    } else {
        sel(nVec, nVec, SEL_ADD);
        m_bDragAdds = true;
        m_pR->SetCursorPos(atStart);
    }
    InvalidateAll();
}

void CGridController::DragOver(bool bCols, int32_t nVec)
{
    const bool bSel = bCols ? m_pR->IsColSelected(nVec) : m_pR->IsRowSelected(nVec);
    if (m_bDragAdds && !bSel) {
        bCols ? m_pR->SelectCol(nVec, SEL_ADD) : m_pR->SelectRow(nVec, SEL_ADD);
        InvalidateAll();
    } else if (!m_bDragAdds && bSel) {
        bCols ? m_pR->SelectCol(nVec, SEL_REMOVE) : m_pR->SelectRow(nVec, SEL_REMOVE);
        const SGridPos cur = m_pR->GetCursorPos();
        if ((bCols ? cur.x : cur.y) == nVec)
            m_pR->AdvanceCursor(true);
        InvalidateAll();
    }
}

// ---- keys -----------------------------------------------------------------------------------------

bool CGridController::OnKeyDown(EGridKey key, bool bShift, bool /*bCtrl*/)
{
    if (!Ready() || IsDragging() || IsEditing())
        return false;
    CGridRenderer& r = *m_pR;
    const int32_t nC = r.GetNumCols(), nR = r.GetNumRows();
    auto fully = [&] { return r.IsCursorVisible(m_nClientW, m_nClientH, true); };
    if (key == EGridKey::Tab)
        key = bShift ? EGridKey::Left : EGridKey::Right;
    switch (key) {
    case EGridKey::Enter:
        ShowCursor(false);
        r.AdvanceCursor(false);
        if (!fully())
            MakeCursorVisible();
        break;
    case EGridKey::Esc:
        ShowCursor(false);
        ClearSelectionAndNotify();
        break;
    case EGridKey::PageUp:
    case EGridKey::PageDown: {
        const bool bUp = key == EGridKey::PageUp;
        if ((bUp ? r.CanScrollUp() : r.CanScrollDown(m_nClientH)) && fully()) {
            ShowCursor(false);
            const int32_t before = r.GetScrollPos().y;
            bUp ? PageUp() : PageDown();
            const int32_t moved = r.GetScrollPos().y - before;
            SGridPos c = r.GetCursorPos();
            c.y = std::clamp(c.y + moved, 1, nR);
            r.SetCursorPos(c);
            ClearSelectionAndNotify();
        }
        if (!fully())
            MakeCursorVisible();
        break;
    }
    case EGridKey::End:
    case EGridKey::Home: {
        const SGridPos target = key == EGridKey::End ? SGridPos{nC, nR} : SGridPos{1, 1};
        if (r.GetCursorPos() == target) {
            MakeCursorVisible();
        } else {
            ShowCursor(false);
            r.SetCursorPos(target);
            MakeCursorVisible();
            ClearSelectionAndNotify();
        }
        UpdateScrollBars();
        break;
    }
    case EGridKey::Left:
    case EGridKey::Right:
    case EGridKey::Up:
    case EGridKey::Down: {
        if (!fully())
            MakeCursorVisible();
        const SGridPos c = r.GetCursorPos();
        const bool bEdge = (key == EGridKey::Left && c.x == 1) || (key == EGridKey::Right && c.x == nC) ||
                           (key == EGridKey::Up && c.y == 1) || (key == EGridKey::Down && c.y == nR);
        if (bEdge)
            break;
        ShowCursor(false);
        if (key == EGridKey::Left)
            r.CursorLeft();
        else if (key == EGridKey::Right)
            r.CursorRight();
        else if (key == EGridKey::Up)
            r.CursorUp();
        else
            r.CursorDown();
        if (!fully()) {
            if (key == EGridKey::Left)
                LineLeft();
            else if (key == EGridKey::Right)
                LineRight();
            else if (key == EGridKey::Up)
                LineUp();
            else
                LineDown();
        }
        ClearSelectionAndNotify();
        break;
    }
    case EGridKey::F2:
        if (CanModify(0x2)) {
            const SGridPos c = r.GetCursorPos();
            const SGridRect rc = r.GridRectToClientRect({c.x, c.y, c.x, c.y});
            OnLButtonDblClk(rc.left + 2, rc.top + 2);
        }
        break;
    default:
        return false;
    }
    ShowCursor(true);
    return true;
}

void CGridController::OnChar(char32_t ch)
{
    if (!Ready() || m_host.IsDocLocked() || IsEditing())
        return;
    if (ch == U',')
        ch = U'.';
    const bool bStarts = (ch >= U'0' && ch <= U'9') || ch == U'.' || ch == U'-' || ch == U'+' || ch == U'm';
    if (!bStarts || !CanModify(0x2) || m_pR->IsCursorCellLocked())
        return;
    if (!m_pR->IsCursorVisible(m_nClientW, m_nClientH, true))
        MakeCursorVisible();
    ShowCursor(false);
    auto info = std::make_unique<SEditEndInfo>();
    info->nKind = 2;
    info->nCol = m_pR->GetCursorPos().x;
    info->nRow = m_pR->GetCursorPos().y;
    StartCellEditing(Grow(m_pR->GetCursorRect(), 3, 3, 2, 2), std::move(info), std::string(1, char(ch)));
}

// ---- mouse ----------------------------------------------------------------------------------------

void CGridController::OnLButtonDown(int32_t x, int32_t y, bool bShift, bool bCtrl)
{
    if (!Ready() || IsEditing())
        return;
    ShowCursor(false);
    const SGridHit h = HitTest(x, y);
    switch (h.region) {
    case HIT_COLNUMBERS:
        if (h.bOnBorder && h.col > 0) {
            if (CanModify(0x4)) {
                m_rcResize = m_pR->GridRectToClientRect(
                    {h.col, m_pR->GetScrollPos().y, h.col, m_pR->GetScrollPos().y});
                m_rcResize.top = 0;
                m_rcResize.bottom = m_nClientH;
                m_nResizeGrabOffset = (m_rcResize.right - 1) - x;
                m_bColResize = true;
                m_nResizeCol = h.col;
                m_nResizeLineX = x + m_nResizeGrabOffset;
                InvalidateAll();
                m_host.CaptureMouse();
            }
        } else if (h.col > 0 && IsSelectionMode(1)) {
            HeaderClick(true, h.col, bShift, bCtrl);
            m_host.CaptureMouse();
            if (IsMultiSelect())
                m_bColDragSelect = true;
            else
                AfterSelectionChange();
        }
        break;
    case HIT_CORNER:
        if (IsMultiSelect() && (IsSelectionMode(1) || IsSelectionMode(2)))
            ToggleSelectAll();
        break;
    case HIT_ROWNUMBERS:
        if (h.bOnBorder) {
            if (CanModify(0x8)) {
                m_nResizeGrabOffset = N() - x - 1;
                m_bNameColResize = true;
                m_rcResize = {0, 0, N(), m_nClientH};
                m_nResizeLineX = x + m_nResizeGrabOffset;
                InvalidateAll();
                m_host.CaptureMouse();
            }
        } else if (h.row > 0 && IsSelectionMode(2)) {
            HeaderClick(false, h.row, bShift, bCtrl);
            m_host.CaptureMouse();
            if (IsMultiSelect())
                m_bRowDragSelect = true;
            else
                AfterSelectionChange();
        }
        break;
    case HIT_CELLS:
        if (h.col > 0 && h.row > 0) {
            if (m_pR->IsColSelected(h.col) || m_pR->IsRowSelected(h.row)) {
                // Dragging the selection out is not offered here: the selection stays, except in
                // a locked document or a selector, where a click clears it.
                if (m_host.IsDocLocked() || m_bDlgMode)
                    ClearSelectionAndNotify();
            } else {
                m_pR->SetCursorPos({h.col, h.row});
                ClearSelectionAndNotify();
            }
        }
        break;
    default:
        break;
    }
    ShowCursor(true);
}

void CGridController::OnLButtonDblClk(int32_t x, int32_t y)
{
    if (IsResizing()) {
        // The second press of a double click started a width drag: the fitting replaces it.
        m_bColResize = m_bNameColResize = false;
        m_host.ReleaseMouse();
        InvalidateAll();
    }
    if (!Ready() || m_host.IsDocLocked() || IsEditing())
        return;
    const SGridHit h = HitTest(x, y);
    if (h.region == HIT_COLNAMES && h.col > 0 && CanModify(0x1)) {
        auto info = std::make_unique<SEditEndInfo>();
        info->nKind = 0;
        info->nCol = h.col;
        StartNameEditing(Grow(m_pR->ColNameRangeToClientRect(h.col, h.col), 2, 1, 2, 2), std::move(info));
    } else if (h.region == HIT_ROWNAMES && h.row > 0 && CanModify(0x1) && m_pR->GetSamNameMode() == 0) {
        auto info = std::make_unique<SEditEndInfo>();
        info->nKind = 1;
        info->nRow = h.row;
        StartNameEditing(Grow(m_pR->RowNameRangeToClientRect(h.row, h.row), 3, 1, 2, 2), std::move(info));
    } else if (h.region == HIT_COLNUMBERS && h.bOnBorder && h.col > 0 && CanModify(0x4)) {
        AdjustColWidth(h.col, true);
    } else if (h.region == HIT_CELLS && h.col > 0 && CanModify(0x2)) {
        const SGridPos c = m_pR->GetCursorPos();
        if (c.x != h.col || c.y != h.row || m_pR->IsCursorCellLocked())
            return;
        ClearSelectionAndNotify();
        auto info = std::make_unique<SEditEndInfo>();
        info->nKind = 2;
        info->nCol = h.col;
        info->nRow = h.row;
        const SGridRect cell = m_pR->GridRectToClientRect({h.col, h.row, h.col, h.row});
        StartCellEditing(Grow(cell, 2, 1, 2, 2), std::move(info), std::nullopt);
    }
}

void CGridController::OnMouseMove(int32_t x, int32_t y, bool bLeftDown)
{
    if (!Ready() || IsEditing() || !bLeftDown)
        return;
    const int32_t dataRight = DataRight(), dataBottom = DataBottom();
    if (m_bColResize) {
        const int32_t nx = x + m_nResizeGrabOffset;
        if (nx > m_rcResize.left + 30 && nx < m_rcResize.left + 300 && nx != m_nResizeLineX) {
            Invalidate({std::min(nx, m_nResizeLineX) - 1, 0, std::max(nx, m_nResizeLineX) + 2, m_nClientH});
            m_nResizeLineX = nx;
        }
        return;
    }
    if (m_bNameColResize) {
        const int32_t nx = x + m_nResizeGrabOffset;
        if (nx > 40 && nx < 300 && nx != m_nResizeLineX) {
            Invalidate({std::min(nx, m_nResizeLineX) - 1, 0, std::max(nx, m_nResizeLineX) + 2, m_nClientH});
            m_nResizeLineX = nx;
        }
        return;
    }
    auto timer = [&](bool bRun) {
        if (bRun && !m_bDragTimer) {
            m_host.StartDragTimer();
            m_bDragTimer = true;
        } else if (!bRun && m_bDragTimer) {
            m_host.StopDragTimer();
            m_bDragTimer = false;
        }
    };
    if (m_bColDragSelect) {
        if (x < N() + W()) {
            timer(true);
            LineLeft();
        } else if (x > dataRight) {
            timer(true);
            LineRight();
        } else {
            timer(false);
        }
        x = std::clamp(x, N() + W() + 2, std::max(N() + W() + 2, DataRight()));
        y = HH() - 2;
    } else if (m_bRowDragSelect) {
        if (y < HH()) {
            timer(true);
            LineUp();
        } else if (y > dataBottom) {
            timer(true);
            LineDown();
        } else {
            timer(false);
        }
        x = N() + W() - 2;
        y = std::clamp(y, HH() + 2, std::max(HH() + 2, DataBottom()));
    } else {
        return;
    }
    const SGridHit h = HitTest(x, y);
    if (m_bColDragSelect && h.region == HIT_COLNUMBERS && h.col > 0)
        DragOver(true, h.col);
    else if (m_bRowDragSelect && h.region == HIT_ROWNUMBERS && h.row > 0)
        DragOver(false, h.row);
}

void CGridController::OnLButtonUp(int32_t /*x*/, int32_t /*y*/)
{
    if (!m_pR)
        return;
    m_host.ReleaseMouse();
    if (m_bColDragSelect || m_bRowDragSelect)
        AfterSelectionChange();
    m_bColDragSelect = m_bRowDragSelect = false;
    if (m_bDragTimer) {
        m_host.StopDragTimer();
        m_bDragTimer = false;
    }
    if (m_bColResize) {
        m_bColResize = false;
        const int32_t w = m_nResizeLineX - m_rcResize.left + 1;
        if (!m_pR->IsColSelected(m_nResizeCol)) {
            if (w != m_pR->GetColPixWidth(m_nResizeCol)) {
                m_pR->SetColPixWidth(m_nResizeCol, w);
                UpdateScrollBars();
                m_host.SetModified(0x4);
            }
        } else {
            for (int32_t c = 1; c <= m_pR->GetNumCols(); ++c)
                if (m_pR->IsColSelected(c))
                    m_pR->SetColPixWidth(c, w);
            UpdateScrollBars();
            m_host.SetModified(0x4);
        }
        InvalidateAll();
    } else if (m_bNameColResize) {
        m_bNameColResize = false;
        if (N() != m_nResizeLineX + 1) {
            m_pR->GetGridData()->SetSamNamePixWidth(m_nResizeLineX + 1);
            UpdateScrollBars();
            m_host.SetModified(0x8);
        }
        InvalidateAll();
    }
}

// ---- in-cell editing ------------------------------------------------------------------------------

void CGridController::StartCellEditing(const SGridRect& rect, std::unique_ptr<SEditEndInfo> pInfo,
                                       const std::optional<std::string>& initialText)
{
    if (!VCHECK(pInfo != nullptr, "CEditorWnd::StartCellEdititing-1") || !Ready())
        return;
    const CVarProps* v = m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(pInfo->nCol));
    const float* pVal = m_pR->GetCursorValuePtr();
    if (!v || !pVal)
        return;
    const int32_t mix = m_host.GetDefaults().nMixCompUnit;
    SCellEditStart st;
    st.rect = rect;
    if (v->GetVarLevelType() == 3) {
        st.bLevelList = false;
        if (initialText) {
            st.sText = *initialText;
            st.bModified = true;
        } else if (IsMiss(*pVal)) {
            st.sText = "m";
        } else {
            const float f = v->IsMixtureVar() && mix == 0 ? *pVal * 100.0f : *pVal;
            st.sText = FormatFloat(f, 1, 6);
        }
    } else {
        st.bLevelList = true;
        st.rect.bottom += 100;
        st.rect.right += 1;
        for (int32_t i = 0; i < v->GetNumLevels(); ++i)
            st.items.push_back(v->FormatCellValue(float(i), mix, false));
        const bool bHasM = v->IsCategoryVar() && !v->IsDesignedVar();
        if (bHasM)
            st.items.push_back("m");
        if (IsMiss(*pVal))
            st.nSelected = bHasM ? v->GetNumLevels() : -1;
        else
            st.nSelected = int32_t(*pVal);
        if (m_nPresetLevelIdx != -1) {
            st.nSelected = m_nPresetLevelIdx;
            m_nPresetLevelIdx = -1;
        }
    }
    m_pEdit = std::move(pInfo);
    m_bEditIsList = st.bLevelList;
    m_bEditIsName = false;
    if (!m_bRecordedEdit)
        m_host.OpenCellEditor(st);
}

SValueCheck CGridController::IsValidValue(const std::string& sText)
{
    if (!m_pEdit || !m_pR)
        return {};
    const CVarProps* v = m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(m_pEdit->nCol));
    return v ? CheckValue(*v, sText, false) : SValueCheck{};
}

SValueCheck CGridController::CheckValue(const CVarProps& v, const std::string& sText, bool bStoredUnits)
{
    SValueCheck res;
    float f = 0;
    int pos = 0;
    if (!String2FloatM(sText.c_str(), &f, &pos)) {
        res.bValid = false;
        res.nSelFrom = std::clamp(pos, 0, int(sText.size()));
        res.nSelTo = std::min(res.nSelFrom + 1, int(sText.size()));
        m_host.Beep();
        return res;
    }
    if (IsMiss(f))
        return res;
    const int32_t mix = m_host.GetDefaults().nMixCompUnit;
    if (v.IsMixtureVar() && mix == 0 && !bStoredUnits)
        f /= 100.0f;
    const float lo = v.GetMinValue(), hi = v.GetMaxValue();
    if (lo <= f && f <= hi)
        return res;
    const std::string sLo = v.FormatCellValue(lo, mix, false), sHi = v.FormatCellValue(hi, mix, false);
    InformationMsg("Values for this variable should be between %s and %s", sLo.c_str(), sHi.c_str());
    res.bValid = false;
    res.nSelFrom = 0;
    res.nSelTo = int32_t(sText.size());
    m_host.Beep();
    return res;
}

void CGridController::StoreValue(float f)
{
    if (float* p = m_pR->GetCursorValuePtr())
        *p = f;
    m_host.SetModified(0x2);
    m_host.NotifyNewValue(m_pR->RemapColNo(m_pR->GetCursorPos().x), m_pR->RemapRowNo(m_pR->GetCursorPos().y));
    // A typed value can't be undone; a recorded one belongs to the task that made it.
    if (!m_bRecordedEdit)
        m_host.ClearUndoHistory();
}

void CGridController::EndValueEdit(bool bCommit, int32_t nEndKey, const std::string& sText, bool bModified)
{
    CommitValueText(bCommit, nEndKey, sText, bModified, false);
}

bool CGridController::CommitValueText(bool bCommit, int32_t nEndKey, const std::string& sText, bool bModified,
                                      bool bStoredUnits)
{
    if (!VCHECK(m_pEdit != nullptr && !m_bEditIsName, "pCellEditInfo != NULL") || !Ready())
        return false;
    bool bStored = false;
    if (bCommit && bModified) {
        const CVarProps* v = m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(m_pEdit->nCol));
        float f = 0;
        int pos = 0;
        if (v && String2FloatM(sText.c_str(), &f, &pos)) {
            if (!IsMiss(f) && v->IsMixtureVar() && m_host.GetDefaults().nMixCompUnit == 0 && !bStoredUnits)
                f /= 100.0f;
            if (v->IsDesignedVar())
                m_host.SetDesignValuesEdited();
            StoreValue(f);
            bStored = true;
        }
    }
    FinishCellEdit(bCommit, nEndKey, bStored);
    return bStored;
}

void CGridController::EndLevelEdit(bool bCommit, int32_t nEndKey, int32_t nSelected)
{
    CommitLevel(bCommit, nEndKey, nSelected);
}

bool CGridController::CommitLevel(bool bCommit, int32_t nEndKey, int32_t nSelected)
{
    if (!VCHECK(m_pEdit != nullptr && !m_bEditIsName, "pCellEditInfo != NULL") || !Ready())
        return false;
    bool bStored = false;
    if (bCommit) {
        const CVarProps* v = m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(m_pEdit->nCol));
        const float* p = m_pR->GetCursorValuePtr();
        if (v && p) {
            const float f = (nSelected < 0 || nSelected >= v->GetNumLevels()) ? fMissing : float(nSelected);
            if (!SameValue(f, *p)) {
                StoreValue(f);
                bStored = true;
            }
        }
    }
    FinishCellEdit(bCommit, nEndKey, bStored);
    return bStored;
}

bool CGridController::OpenForCommit(int32_t nCol, int32_t nRow)
{
    if (!Ready() || IsEditing() || m_host.IsDocLocked() || !CanModify(0x2) || nCol < 1 ||
        nCol > m_pR->GetNumCols() || nRow < 1 || nRow > m_pR->GetNumRows())
        return false;
    m_pR->SetCursorPos({nCol, nRow});
    if (m_pR->IsCursorCellLocked())
        return false;
    auto info = std::make_unique<SEditEndInfo>();
    info->nKind = 2;
    info->nCol = nCol;
    info->nRow = nRow;
    info->bCommit = 1;
    StartCellEditing(m_pR->GetCursorRect(), std::move(info), std::nullopt);
    return IsEditing();
}

bool CGridController::CommitCellText(int32_t nCol, int32_t nRow, const std::string& sText)
{
    const CVarProps* v = Ready() && nCol >= 1 && nCol <= m_pR->GetNumCols()
                             ? m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(nCol))
                             : nullptr;
    if (!v)
        return false;
    m_bRecordedEdit = true;
    bool bStored = false;
    try {
        if (OpenForCommit(nCol, nRow)) {
            if (m_bEditIsList) {
                // A level list takes the item of that text.
                const int32_t mix = m_host.GetDefaults().nMixCompUnit;
                int32_t n = -1;
                for (int32_t i = 0; i < v->GetNumLevels() && n < 0; ++i)
                    if (v->FormatCellValue(float(i), mix, false) == sText)
                        n = i;
                if (n < 0 && sText == "m" && v->IsCategoryVar() && !v->IsDesignedVar())
                    n = v->GetNumLevels();
                bStored = CommitLevel(n >= 0, 0, n);
            } else {
                const bool bValid = CheckValue(*v, sText, true).bValid;
                bStored = CommitValueText(bValid, 0, sText, true, true);
            }
        }
    } catch (...) {
        m_bRecordedEdit = false;
        throw;
    }
    m_bRecordedEdit = false;
    return bStored;
}

bool CGridController::CommitCellLevel(int32_t nCol, int32_t nRow, int32_t nLevel)
{
    m_bRecordedEdit = true;
    bool bStored = false;
    try {
        if (OpenForCommit(nCol, nRow))
            bStored =
                m_bEditIsList ? CommitLevel(true, 0, nLevel) : CommitValueText(false, 0, "", false, true);
    } catch (...) {
        m_bRecordedEdit = false;
        throw;
    }
    m_bRecordedEdit = false;
    return bStored;
}

void CGridController::FinishCellEdit(bool bCommit, int32_t nEndKey, bool /*bStored*/)
{
    const int32_t nEditedCol = m_pEdit->nCol;
    const bool bInSel = m_pR->IsCursorInSelection();
    switch (nEndKey) {
    case 1:
        m_pR->AdvanceCursor(false);
        break;
    case 2:
        bInSel ? m_pR->AdvanceCursor(false) : m_pR->CursorLeft();
        break;
    case 3:
        bInSel ? m_pR->AdvanceCursor(false) : m_pR->CursorRight();
        break;
    case 4:
        bInSel ? m_pR->AdvanceCursor(false) : m_pR->CursorUp();
        break;
    case 5:
        bInSel ? m_pR->AdvanceCursor(false) : m_pR->CursorDown();
        break;
    default:
        break;
    }
    m_pEdit.reset();
    m_host.CloseCellEditor();
    if (bCommit && m_host.GetDefaults().bAutoAdjustColumns && nEditedCol >= 1 &&
        nEditedCol <= m_pR->GetNumCols())
        AdjustColWidth(nEditedCol, true);
    InvalidateAll();
    if (nEndKey != 0 && !m_pR->IsCursorVisible(m_nClientW, m_nClientH, true))
        MakeCursorVisible();
    m_host.Update();
}

// ---- column widths --------------------------------------------------------------------------------

int32_t CGridController::CalcColPixWidth(IGridTextMeasurer& m, const CVarProps& v, int32_t nRows,
                                         int32_t nMargin, const std::string* pName, int32_t nMin,
                                         int32_t nMax, int32_t nMixUnit)
{
    const float* pf = v.GetColData();
    int32_t w = 0;
    auto measure = [&](float f) {
        w = std::max(w, m.TextWidth(WithEnDashes(v.FormatCellValue(f, nMixUnit, false)), EGridFont::Cell));
    };
    if (VCHECK(pf != nullptr || nRows == 0, "pfCellData != NULL")) {
        if (v.GetVarLevelType() == 3) {
            bool any = false;
            float big = 0, small = 0, smallPos = 0, negNearZero = 0;
            bool hasPos = false, hasNeg = false;
            for (int32_t i = 0; i < nRows; ++i) {
                const float f = pf[i];
                if (IsMiss(f))
                    continue;
                if (!any) {
                    big = small = f;
                    any = true;
                }
                big = std::max(big, f);
                small = std::min(small, f);
                if (f > 0 && (!hasPos || f < smallPos)) {
                    smallPos = f;
                    hasPos = true;
                }
                if (f < 0 && (!hasNeg || f > negNearZero)) {
                    negNearZero = f;
                    hasNeg = true;
                }
            }
            if (!any) {
                w = std::max(w, m.TextWidth("m", EGridFont::Cell));
            } else {
                measure(big);
                measure(small);
                if (v.GetFormatType() == 3) {
                    if (hasPos)
                        measure(smallPos);
                    if (hasNeg)
                        measure(negNearZero);
                }
            }
        } else {
            bool used[kMaxLevels] = {};
            for (int32_t i = 0; i < nRows; ++i) {
                const float f = pf[i];
                if (IsMiss(f))
                    continue;
                const int64_t idx = int64_t(std::llround(f));
                if (!VCHECK(idx >= 0, "nLevelIdx >= 0") ||
                    !VCHECK(idx < kMaxLevels, "nLevelIdx < MAX_LEVELS_NL"))
                    continue;
                used[idx] = true;
            }
            for (int32_t i = 0; i < kMaxLevels; ++i)
                if (used[i] && i < v.GetNumLevels())
                    measure(float(i));
        }
    }
    if (pName)
        w = std::max(w, m.TextWidth(*pName, EGridFont::Name));
    int64_t r = int64_t(w) + nMargin;
    r = std::max<int64_t>(r, nMin);
    r = std::min<int64_t>(r, nMax);
    return int32_t(r);
}

bool CGridController::FittedColWidth(int32_t nScreenCol, const SEditorDefaults& defs, int32_t& nWidth)
{
    const int32_t d = m_pR->RemapColNo(nScreenCol);
    const CVarProps* v = m_pR->GetGridData()->GetColProps(d);
    if (!v)
        return false;
    const CName* nm = m_pR->GetGridData()->GetColName(d);
    const std::string name = nm ? nm->GetName() : std::string();
    // A column without a value to show (a new design's response) shows its name whole.
    const bool bName = defs.bIncludeNameWidths || AllMissing(*v, m_pR->GetNumRows());
    nWidth = CalcColPixWidth(m_measurer, *v, m_pR->GetNumRows(), 15, bName ? &name : nullptr, 30, 300,
                             defs.nMixCompUnit);
    return true;
}

bool CGridController::AdjustColWidth(int32_t nScreenCol, bool bRepaint)
{
    if (!Ready() || nScreenCol < 1 || nScreenCol > m_pR->GetNumCols())
        return false;
    const int32_t old = m_pR->GetColPixWidth(nScreenCol);
    int32_t w = 0;
    if (!FittedColWidth(nScreenCol, m_host.GetDefaults(), w))
        return false;
    m_pR->SetColPixWidth(nScreenCol, w);
    if (w == old)
        return false;
    if (bRepaint) {
        SGridRect r = m_pR->GridRectToClientRect({nScreenCol, 1, nScreenCol, m_pR->GetNumRows()});
        Invalidate({r.IsEmpty() ? N() + W() : r.left, 0, m_nClientW, m_nClientH});
        m_host.Update();
    }
    UpdateScrollBars();
    m_host.SetModified(0x4);
    return true;
}

void CGridController::AdjustColWidths(const CSet& rScreenCols, bool bRepaint, bool bMarkModified)
{
    if (rScreenCols.IsEmpty() || !Ready())
        return;
    const SEditorDefaults defs = m_host.GetDefaults();
    ForEachMember(rScreenCols, [&](int32_t c) {
        int32_t w = 0;
        if (c >= 1 && c <= m_pR->GetNumCols() && FittedColWidth(c, defs, w))
            m_pR->SetColPixWidth(c, w);
    });
    if (bRepaint) {
        InvalidateAll();
        m_host.Update();
    }
    UpdateScrollBars();
    if (bMarkModified)
        m_host.SetModified(0x4);
}

void CGridController::AdjustSelectedColWidths()
{
    if (!m_pR || m_pR->GetNumSelectedCols() == 0)
        return;
    AdjustColWidths(*m_pR->GetScreenSelectionSet(), true);
}

// ---- update hints ---------------------------------------------------------------------------------

void CGridController::OnHint(int32_t nHint, const void* pObject, const CRawData* pTable)
{
    if (!m_pR)
        return;
    const int32_t nC = m_pR->GetNumCols(), nR = m_pR->GetNumRows();
    const SEditorDefaults defs = m_host.GetDefaults();
    const auto* rc = static_cast<const SGridRect*>(pObject);
    const auto* set = static_cast<const CSet*>(pObject);
    auto cells = [&](int32_t c1, int32_t r1, bool bFromHeader, bool bFromRowHeaders, bool bToEdges) {
        if (nC == 0 || nR == 0) {
            InvalidateAll();
            return;
        }
        c1 = std::clamp(c1, 1, nC);
        r1 = std::clamp(r1, 1, nR);
        SGridRect r = m_pR->GridRectToClientRect({c1, r1, nC, nR});
        if (r.IsEmpty()) // the block lies before the scroll position: it all moved
            r = {N() + W(), HH(), m_nClientW, m_nClientH};
        if (bFromHeader)
            r.top = 0;
        if (bFromRowHeaders)
            r.left = 0;
        if (bToEdges) {
            r.right = m_nClientW;
            r.bottom = m_nClientH;
        }
        Invalidate(r);
    };
    auto refreshRowHeaders = [&](bool bRedraw) {
        UpdateRowNoWidth(bRedraw);
        UpdateScrollBars();
    };
    auto hasObject = [&] { return VCHECK(pObject != nullptr, "CEditorView::OnUpdate-1"); };
    switch (nHint) {
    case 103:
        if (hasObject())
            Invalidate(m_pR->RowNameRangeToClientRect(rc->top, rc->bottom));
        break;
    case 104:
        if (hasObject()) {
            cells(std::max(rc->left, m_pR->GetScrollPos().x), 1, true, false, true);
            UpdateScrollBars();
            if (defs.bAutoAdjustColumns)
                AdjustColWidth(rc->left, true);
        }
        break;
    case 105:
        if (hasObject()) {
            if (defs.bAutoAdjustColumns)
                AdjustColWidths(*set, false);
            cells(set->GetMin(), 1, true, false, false);
            UpdateScrollBars();
        }
        break;
    case 123:
        // Columns with computed values: their names show whole, whatever the width settings.
        if (hasObject()) {
            SEditorDefaults named = defs;
            named.bIncludeNameWidths = true;
            ForEachMember(*set, [&](int32_t c) {
                int32_t w = 0;
                if (c >= 1 && c <= nC && FittedColWidth(c, named, w))
                    m_pR->SetColPixWidth(c, w);
            });
            cells(set->GetMin(), 1, true, false, false);
            UpdateScrollBars();
        }
        break;
    case 106:
        if (hasObject()) {
            cells(1, rc->left, false, true, true);
            refreshRowHeaders(true);
        }
        break;
    case 107:
    case 108:
        if (hasObject() && VCHECK(!set->IsEmpty(), "!pSet->IsEmpty()")) {
            if (nHint == 107)
                cells(std::min(set->GetMin(), nC), 1, true, false, true);
            else
                cells(1, std::min(set->GetMin(), nR), false, true, true);
            nHint == 107 ? UpdateScrollBars() : refreshRowHeaders(true);
        }
        break;
    case 109:
        if (hasObject()) {
            const int32_t first = std::max(1, nC - rc->left + 1);
            if (defs.bAutoAdjustColumns && nC > 0)
                AdjustColWidths(CSet(first, nC), false);
            cells(first, 1, true, false, false);
            UpdateScrollBars();
        }
        break;
    case 110:
        if (hasObject()) {
            cells(1, std::max(1, nR - rc->left + 1), false, true, false);
            refreshRowHeaders(true);
        }
        break;
    case 113:
        if (hasObject()) {
            if (defs.bAutoAdjustColumns) {
                AdjustColWidths(*set, true);
                refreshRowHeaders(true);
            } else {
                refreshRowHeaders(false);
                InvalidateAll();
            }
        }
        break;
    case 114:
        if (hasObject()) {
            bool bChanged = false;
            if (defs.bAutoAdjustColumns) {
                bChanged = AdjustColWidth(rc->left, true);
                refreshRowHeaders(true);
            }
            if (!defs.bAutoAdjustColumns || !bChanged) {
                refreshRowHeaders(false);
                cells(rc->left, 1, true, false, true);
            }
        }
        break;
    case 120: {
        const bool bCursorEnabled = m_pR->IsCursorEnabled();
        const int32_t rowH = m_pR->RowH();
        m_pR->Initialize();
        m_pR->RecalcLayout(pTable);
        m_pR->SetRowHeight(rowH);
        if (!bCursorEnabled)
            m_pR->DisableCursor();
        UpdateRowNoWidth(false);
        UpdateScrollBars();
        if (defs.bAutoAdjustColumns && m_pR->GetNumCols() > 0)
            AdjustColWidths(CSet(1, m_pR->GetNumCols()), false);
        m_pR->RestoreSelection();
        InvalidateAll();
        if (m_pR->SelectionExists() && !m_pR->IsCursorInSelection())
            m_pR->AdvanceCursor(false);
        break;
    }
    case 121:
        if (hasObject()) {
            m_pR->ClearSelection();
            if (!set->IsEmpty() && set->GetSetType() != 0) {
                if (set->IsVariableSet() && IsSelectionMode(1))
                    m_pR->SelectFromRealSet(*set, SEL_REPLACE);
                else if (set->IsSampleSet() && IsSelectionMode(2))
                    m_pR->SelectFromRealSet(*set, SEL_REPLACE);
            }
            InvalidateAll();
            if (m_pR->SelectionExists() && !m_pR->IsCursorInSelection())
                m_pR->AdvanceCursor(false);
            m_host.SetModified(0x40);
        }
        break;
    case 2226:
        // The editor's default number format: every column takes it.
        if (hasObject()) {
            const auto* fmt = static_cast<const int32_t*>(pObject);
            for (int32_t c = 1; c <= nC; ++c)
                if (CVarProps* v = m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(c))) {
                    v->SetCellFormat(fmt[0], v->GetFormatWidth(), fmt[1]);
                    v->BuildFormatString();
                }
            m_host.SetModified(0x10);
            if (defs.bAutoAdjustColumns && nC > 0)
                AdjustColWidths(CSet(1, nC), false);
            InvalidateAll();
        }
        break;
    case 122:
        if (hasObject()) {
            cells(1, set->GetMin(), false, true, false);
            UpdateScrollBars();
        }
        break;
    default:
        UpdateRowNoWidth(false);
        InvalidateAll();
        UpdateScrollBars();
        break;
    }
    m_host.Update();
}

// ---- panes and view commands ----------------------------------------------------------------------

std::string CGridController::ValuePaneText() const
{
    std::string s = "Value: ";
    if (!Ready())
        return s;
    const float* p = m_pR->GetCursorValuePtr();
    const CVarProps* v = m_pR->GetCursorVarProps();
    if (!p || !v)
        return s;
    if (IsMiss(*p))
        return s + "   Missing";
    return s + v->FormatCellValue(*p, m_host.GetDefaults().nMixCompUnit, false);
}

std::string CGridController::SizePaneText(const CRawData* pTable) const
{
    char buf[96];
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
    const int32_t dataRow = m_pR->RemapRowNo(cur.y);
    m_pR->SetSamSequence(nSeq);
    m_pR->ResetRowMap();
    if (nSeq == SEQ_EXPERIMENT)
        if (const auto* d = dynamic_cast<const CRawDesignData*>(pTable))
            m_pR->SetRowMap(d->GetSamViewSequence());
    const int32_t row = m_pR->ScreenRowOf(dataRow);
    m_pR->SetCursorPos({cur.x, row > 0 ? row : cur.y});
    InvalidateAll();
    m_host.Update();
}
