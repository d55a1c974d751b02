// Painting the grid through a drawing surface: headers, cells, the selection and the cursor.

#include "grid/GridController.h"

#include "grid/GridControllerParts.h"
#include <algorithm>

using grid_parts::Grow;

// Clears the whole client area first, so a missing grid shows plain background. The visible range
// starts at the scroll position; when nc is 0 the last column is sp.x - 1, an empty range that the
// drawing loops pass over.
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

// The selection is drawn over the finished body, so it has to come second; printing leaves out
// both selection and cursor.
void CGridController::DrawGrid(IGridSurface& s, const SGridPalette& pal, int32_t c1, int32_t r1, int32_t c2,
                               int32_t r2, bool bPrint)
{
    DrawBody(s, pal, c1, r1, c2, r2, bPrint, 0, 0);
    if (!bPrint)
        DrawSelection(s, pal, c1, r1, c2, r2);
}

// Draws headers and cells for columns c1..c2 and rows r1..r2. dx and dy shift the column and row
// parts from their usual place, which lets DrawSelection redraw a single column or row where it
// already stands. Here bPrint only lifts the limit to the client size.
void CGridController::DrawBody(IGridSurface& s, const SGridPalette& pal, int32_t c1, int32_t r1, int32_t c2,
                               int32_t r2, bool bPrint, int32_t dx, int32_t dy)
{
    if (!m_pR || !m_pR->GetGridData())
        return;
    const CGridData* g = m_pR->GetGridData();
    const int32_t n = N(), w = W(), h = H(), hh = HH();
    const int32_t nCols = std::max(0, c2 - c1 + 1), nRows = std::max(0, r2 - r1 + 1);
    // Summed in 64 bits since row count times height can pass the 32-bit range; on screen the
    // client size then bounds both values before they are narrowed.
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
        // With hh 40, h 20 and dy 0, k = 2 gives top 80 and y 99, the row's last pixel line.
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
    // x is the line left of the column, and each column ends on its own line: with n 100, w 40 and
    // dx 0, x starts at 139 and a 60-wide column draws its line at 199, from where the next one is
    // measured.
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
            // The measured width belongs to the full text, so once that is replaced tw becomes -1
            // and the old width is not passed on.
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
    // 3 * h - 1 + h * k is the last pixel line of row k as long as HH() equals 2 * H().
    if (defs.bGridVisible)
        for (int32_t k = 0; k < nRows; ++k)
            s.DrawLine(n + w, 3 * h - 1 + dy + h * k, R, 3 * h - 1 + dy + h * k, pal.gridLine);
}

// The order matters: column strips, then row strips, then the cursor frame and the resize line, so
// that the last two stay visible on top of a strip.
void CGridController::DrawSelection(IGridSurface& s, const SGridPalette& pal, int32_t c1, int32_t r1,
                                    int32_t c2, int32_t r2)
{
    // A selected strip is drawn as its inverse: the same drawing with inverted colours over an
    // inverted background, clipped to the strip.
    SGridPalette inv = pal;
    // DrawBody takes its colours from this palette, so one left out of the list would keep its
    // normal look inside a strip.
    for (SGridColour* c : {&inv.background, &inv.header, &inv.text, &inv.dimmed, &inv.dark, &inv.light,
                           &inv.gridLine, &inv.blue, &inv.green})
        *c = c->Inverse();
    const int32_t dataH = m_pR->VisibleRowsPixHeight(m_nClientH);
    const int32_t dataW = m_pR->VisibleColsPixWidth(m_nClientW);
    const int32_t nC = m_pR->GetNumCols(), nR = m_pR->GetNumRows();
    const int32_t selC = m_pR->GetNumSelectedCols(), selR = m_pR->GetNumSelectedRows();

    // The > 0 tests keep an empty grid from passing as fully selected, as 0 >= 0 would.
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
                // dx is the strip's distance from the first column's place: with N() + W() = 140
                // and two 60-wide columns before it, x is 260 and dx 120. bPrint is true because
                // the clip already bounds the drawing.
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
    // Called with nullptr too, so that m_drawnCursor is given up when a paint drew no frame.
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
    // The frame last painted and the cursor's present place can differ after a move, so both are
    // marked. The margin of 2 matches the 2 given to DrawFrame.
    if (m_drawnCursor)
        Invalidate(Grow(*m_drawnCursor, 2, 2, 2, 2));
    Invalidate(Grow(m_pR->GetCursorRect(), 2, 2, 2, 2));
    if (bShow)
        m_host.Update();
}

// Keeps m_drawnCursor as the frame this paint drew, or empty if none fell in its area; ShowCursor
// relies on it to find the old frame.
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
