// The grid's selection and the input that moves it: header clicks and drags, select all, the
// keys and the mouse.

#include "grid/GridController.h"

#include "grid/GridControllerParts.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <utility>

using grid_parts::Grow;

// ---- selection ------------------------------------------------------------------------------------

void CGridController::AfterSelectionChange()
{
    // There is nothing to report without a renderer. This early return also lets callers use the
    // method without testing m_pR themselves.
    if (!m_pR)
        return;
    m_host.SetModified(0x40);
    // In dialog mode the change is still flagged as modified, but the host gets no new-selection
    // message.
    if (!m_bDlgMode)
        m_host.NotifyNewSelection(*m_pR->GetSelectionSet());
}

// Does nothing when no selection exists, so plain cursor moves, which end in this call, neither
// repaint the whole grid nor send a notification.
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
    // One full axis is enough to count as everything selected. With 5 columns, 5 selected columns
    // make the click clear the selection, while 4 make it select all. The test runs before any
    // change because both branches alter the counts.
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

// Applies a click on column or row header nVec and sets m_bDragAdds, which tells DragOver whether
// a following drag adds or removes. It repaints but does not notify: OnLButtonDown does that at
// once in single selection, and OnLButtonUp does it at the end of a multiple selection.
void CGridController::HeaderClick(bool bCols, int32_t nVec, bool bShift, bool bCtrl)
{
    // Dropping the modifiers sends single selection down the replace branch below, so at most the
    // clicked vector stays selected.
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
    // The cursor's coordinate on the clicked axis is the anchor for shift ranges.
    const int32_t k = bCols ? cur.x : cur.y;
    const SGridPos atStart = bCols ? SGridPos{nVec, 1} : SGridPos{1, nVec};
    // The other axis is cleared first, so a selection is made of columns or of rows. It also means
    // IsCursorCellSelected below answers for the clicked axis alone.
    if (bCols)
        m_pR->ClearRowSelection();
    else
        m_pR->ClearColSelection();
    if (!bShift && !bCtrl) {
        sel(nVec, nVec, SEL_REPLACE);
        m_bDragAdds = true;
        m_pR->SetCursorPos(atStart);
    } else if (bShift && !bCtrl) {
        // Takes the range between cursor and click in either direction: cursor at 7 and click on 3
        // gives 3 to 7. The cursor stays put, so a further shift click measures from the same
        // anchor.
        sel(std::min(nVec, k), std::max(nVec, k), SEL_ADD);
        m_bDragAdds = true;
    } else if (bShift && bCtrl) {
        // The state of the cursor cell decides for the whole range: selected means the range is
        // removed, otherwise it is added. The range includes the cursor, so after a removal its
        // cell is unselected and the cursor has to move on.
        sel(std::min(nVec, k), std::max(nVec, k), m_pR->IsCursorCellSelected() ? SEL_REMOVE : SEL_ADD);
        if (!m_pR->IsCursorCellSelected())
            m_pR->AdvanceCursor(true);
        m_bDragAdds = true;
    } else if (isSel(nVec)) {
        // Ctrl on a selected vector takes it out, and dragging on from here removes further
        // vectors. The cursor moves on if it stood on the removed vector.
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

// Changes nVec just when its state differs from what the drag wants, so repeated mouse moves over
// the same header cost no repaint. Notification waits for OnLButtonUp.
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
    // False tells the caller that the key was not used here. During a mouse drag or an edit the
    // cursor must not move.
    if (!Ready() || IsDragging() || IsEditing())
        return false;
    // Other keys leave the hint up; if they produce a character, OnChar drops the hint itself.
    if (key != EGridKey::Other)
        ClearTypingHint();
    CGridRenderer& r = *m_pR;
    const int32_t nC = r.GetNumCols(), nR = r.GetNumRows();
    // Asked again at each use, because the steps below move both the cursor and the view.
    auto fully = [&] { return r.IsCursorVisible(m_nClientW, m_nClientH, true); };
    // Tab is rewritten before the switch and so shares the edge, scrolling and deselecting rules
    // of Left and Right.
    if (key == EGridKey::Tab)
        key = bShift ? EGridKey::Left : EGridKey::Right;
    switch (key) {
    case EGridKey::Enter:
        ShowCursor(false);
        // Unlike the arrow keys, Enter keeps the selection.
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
        // With the cursor out of view, or no way left to scroll, the page does not turn and the
        // selection stays; the key then just brings the cursor into view.
        if ((bUp ? r.CanScrollUp() : r.CanScrollDown(m_nClientH)) && fully()) {
            ShowCursor(false);
            const int32_t before = r.GetScrollPos().y;
            bUp ? PageUp() : PageDown();
            const int32_t moved = r.GetScrollPos().y - before;
            SGridPos c = r.GetCursorPos();
            // The cursor follows by the rows the view really moved, which may be less than a page.
            // If the top row goes from 21 to 41, a cursor on row 25 goes to 45, or to 43 when the
            // grid has 43 rows. Paging up makes moved negative.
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
        // A cursor already on the target is just scrolled into view and the selection is kept; a
        // real move clears it.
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
        // The starting cell is brought into view first, so that after a step of one cell a single
        // line of scrolling in the same direction can follow it.
        if (!fully())
            MakeCursorVisible();
        const SGridPos c = r.GetCursorPos();
        const bool bEdge = (key == EGridKey::Left && c.x == 1) || (key == EGridKey::Right && c.x == nC) ||
                           (key == EGridKey::Up && c.y == 1) || (key == EGridKey::Down && c.y == nR);
        // At the edge the key counts as handled, but the selection is left alone.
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
            // Editing goes through the double-click handler, which repeats the lock and cell
            // checks. The point lies two pixels inside the cursor's cell, so the hit test there
            // yields this very cell.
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

// Starts a cell edit with the typed character as its first text. Characters that cannot open the
// cell end here, with a hint if they are printable.
void CGridController::OnChar(char32_t ch)
{
    if (!Ready() || m_host.IsDocLocked() || IsEditing())
        return;
    ClearTypingHint();
    if (!CanModify(0x2) || m_pR->IsCursorCellLocked())
        return;
    // A comma is taken as the decimal point, so both open a numeric cell and the edit starts with
    // a point.
    if (ch == U',')
        ch = U'.';
    const bool bStarts = (ch >= U'0' && ch <= U'9') || ch == U'.' || ch == U'-' || ch == U'+' || ch == U'm';
    // A level list also opens on any other printable character: its items are reached by name.
    const CVarProps* v = m_pR->GetCursorVarProps();
    const bool bList = v && v->GetVarLevelType() != 3;
    // Leaves out the space, the control codes below it, 0x7f and the range 0x80 to 0x9f. Such
    // characters neither open a list nor raise the hint.
    const bool bPrintable = ch > U' ' && ch != 0x7f && !(ch >= 0x80 && ch < 0xa0);
    if (!bStarts && !(bList && bPrintable)) {
        if (bPrintable)
            ShowTypingHint("This cell takes a number, or m for missing");
        return;
    }
    if (!m_pR->IsCursorVisible(m_nClientW, m_nClientH, true))
        MakeCursorVisible();
    ShowCursor(false);
    auto info = std::make_unique<SEditEndInfo>();
    // Kind 2 is a cell edit and needs both column and row; OnLButtonDblClk uses 0 for a column
    // name and 1 for a row name.
    info->nKind = 2;
    info->nCol = m_pR->GetCursorPos().x;
    info->nRow = m_pR->GetCursorPos().y;
    std::string sTyped;
    plat::AppendUtf8(sTyped, ch);
    StartCellEditing(Grow(m_pR->GetCursorRect(), 3, 3, 2, 2), std::move(info), sTyped);
}

void CGridController::ShowTypingHint(const std::string& sText)
{
    // The flag records that the status line holds our text, which ClearTypingHint needs to know.
    plat::Hooks().SetStatusText(sText);
    m_bTypingHint = true;
}

void CGridController::ClearTypingHint()
{
    // Reads and resets the flag in one step, so the status text is restored once per hint and not
    // touched when no hint is showing.
    if (std::exchange(m_bTypingHint, false))
        plat::Hooks().RestoreStatusText();
}

// ---- mouse ----------------------------------------------------------------------------------------

void CGridController::OnLButtonDown(int32_t x, int32_t y, bool bShift, bool bCtrl)
{
    if (!Ready() || IsEditing())
        return;
    ClearTypingHint();
    ShowCursor(false);
    const SGridHit h = HitTest(x, y);
    switch (h.region) {
    case HIT_COLNUMBERS:
        // A press on a border starts a width drag, anywhere else on the number a selection.
        // Without the modify right, a border press does nothing.
        if (h.bOnBorder && h.col > 0) {
            if (CanModify(0x4)) {
                // Just the horizontal extent of this rectangle matters, so the top visible row
                // serves and top and bottom are then replaced by the client height.
                m_rcResize = m_pR->GridRectToClientRect(
                    {h.col, m_pR->GetScrollPos().y, h.col, m_pR->GetScrollPos().y});
                m_rcResize.top = 0;
                m_rcResize.bottom = m_nClientH;
                // Keeps the line on the column's last pixel wherever the border was grabbed. With
                // right = 200 and x = 197 the offset is 2 and the line starts at 199.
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
            // In multiple selection the click may grow into a drag, so notification is left to
            // OnLButtonUp. In single selection the choice is final now.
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
                // Same offset scheme as for a column: the line starts at N() - 1 whatever pixel
                // was pressed.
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
                // The cursor is moved before the notification, so a host that looks at it then
                // finds the new cell.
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
    // Comes before the checks below, so that the drag and the mouse capture end even when no edit
    // may start.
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
        // The edit opens just on the cursor's cell. A press inside a selected column or row does
        // not move the cursor, so double-clicking another cell there does nothing.
        const SGridPos c = m_pR->GetCursorPos();
        if (c.x != h.col || c.y != h.row || m_pR->IsCursorCellLocked())
            return;
        ClearSelectionAndNotify();
        auto info = std::make_unique<SEditEndInfo>();
        info->nKind = 2;
        info->nCol = h.col;
        info->nRow = h.row;
        const SGridRect cell = m_pR->GridRectToClientRect({h.col, h.row, h.col, h.row});
        // No initial text is passed, in contrast to OnChar, which hands over the typed character.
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
        // Limits the width, which OnLButtonUp takes as line minus left plus 1, to 32 to 300
        // pixels. Outside these bounds the line stays at its last accepted place.
        if (nx > m_rcResize.left + 30 && nx < m_rcResize.left + 300 && nx != m_nResizeLineX) {
            // Repaints one strip that covers both the old and the new line, so the old one is
            // wiped.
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
    // The flag keeps start and stop calls paired, although mouse moves arrive many times while the
    // pointer is outside.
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
        // The point is pulled back inside, so the hit test finds a column at the edge being
        // scrolled. DataRight() is asked again because the scrolling above may have changed it,
        // and max keeps the upper bound from falling below the lower one, which std::clamp does
        // not allow.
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
    // A drag over many headers is reported once, here, and must be tested before the flags are
    // reset.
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
            // Dragging the border of a selected column gives its width to all selected columns. No
            // comparison is made first, as the others may differ from the dragged one.
            for (int32_t c = 1; c <= m_pR->GetNumCols(); ++c)
                if (m_pR->IsColSelected(c))
                    m_pR->SetColPixWidth(c, w);
            UpdateScrollBars();
            m_host.SetModified(0x4);
        }
        InvalidateAll();
    } else if (m_bNameColResize) {
        m_bNameColResize = false;
        // The line position plus 1 is the new width; an untouched line gives N() again and nothing
        // is flagged as modified.
        if (N() != m_nResizeLineX + 1) {
            m_pR->GetGridData()->SetSamNamePixWidth(m_nResizeLineX + 1);
            UpdateScrollBars();
            m_host.SetModified(0x8);
        }
        InvalidateAll();
    }
}
