// The grid controller's reactions to the document's update hints.

#include "grid/GridController.h"

#include "base/Assert.h"
#include "grid/GridControllerParts.h"
#include "sets/Set.h"

#include <algorithm>

using grid_parts::ForEachMember;

// Brings widths, scroll bars, selection and painting in line with a document change. What pObject
// points to depends on the hint: a rectangle, a set or two integers. pTable matters only for hint
// 120.
void CGridController::OnHint(int32_t nHint, const void* pObject, const CRawData* pTable)
{
    if (!m_pR)
        return;
    const int32_t nC = m_pR->GetNumCols(), nR = m_pR->GetNumRows();
    const SEditorDefaults defs = m_host.GetDefaults();
    // Both casts are just views of the same pointer; a case may read only the one that fits its
    // hint, and only after hasObject().
    const auto* rc = static_cast<const SGridRect*>(pObject);
    const auto* set = static_cast<const CSet*>(pObject);
    auto cells = [&](int32_t c1, int32_t r1, bool bFromHeader, bool bFromRowHeaders, bool bToEdges) {
        // An empty grid has no valid cell, and std::clamp must not be given an upper limit of 0
        // below its lower limit of 1.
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
        // Reaches past the last cell, so that an area the cells no longer cover is painted too.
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
            // Widths come first, since cells() turns columns into pixels with the widths in force
            // when it runs.
            if (defs.bAutoAdjustColumns)
                AdjustColWidths(*set, false);
            cells(set->GetMin(), 1, true, false, false);
            UpdateScrollBars();
        }
        break;
    case 123:
        // Columns with computed values: their names show whole, whatever the width settings.
        if (hasObject()) {
            // Works on a copy, so the user's setting is changed for this fitting alone.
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
            // For this hint rc->left holds a row number, not a column.
            cells(1, rc->left, false, true, true);
            refreshRowHeaders(true);
        }
        break;
    case 107:
    case 108:
        if (hasObject() && VCHECK(!set->IsEmpty(), "!pSet->IsEmpty()")) {
            // The set may begin past the present end: with 8 columns and a set from 9 on, painting
            // starts at column 8.
            if (nHint == 107)
                cells(std::min(set->GetMin(), nC), 1, true, false, true);
            else
                cells(1, std::min(set->GetMin(), nR), false, true, true);
            nHint == 107 ? UpdateScrollBars() : refreshRowHeaders(true);
        }
        break;
    case 109:
        if (hasObject()) {
            // Here rc->left is a count of columns at the end: 3 of 10 gives first = 8. Hint 110
            // counts rows in the same way.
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
            // Painting from the column on is still needed when no width changed, or when fitting
            // is switched off.
            if (!defs.bAutoAdjustColumns || !bChanged) {
                refreshRowHeaders(false);
                cells(rc->left, 1, true, false, true);
            }
        }
        break;
    case 120: {
        // Cursor state and row height are read before Initialize() and put back afterwards, so the
        // rebuild keeps them.
        const bool bCursorEnabled = m_pR->IsCursorEnabled();
        const int32_t rowH = m_pR->RowH();
        m_pR->Initialize();
        m_pR->RecalcLayout(pTable);
        m_pR->SetRowHeight(rowH);
        if (!bCursorEnabled)
            m_pR->DisableCursor();
        UpdateRowNoWidth(false);
        UpdateScrollBars();
        // Asks for the column count again, because nC was read before RecalcLayout() took the new
        // table.
        if (defs.bAutoAdjustColumns && m_pR->GetNumCols() > 0)
            AdjustColWidths(CSet(1, m_pR->GetNumCols()), false);
        m_pR->RestoreSelection();
        InvalidateAll();
        // A restored selection may not contain the cursor; advancing brings the cursor back to it.
        if (m_pR->SelectionExists() && !m_pR->IsCursorInSelection())
            m_pR->AdvanceCursor(false);
        break;
    }
    case 121:
        if (hasObject()) {
            m_pR->ClearSelection();
            // An empty set or one of type 0 just clears the selection. Otherwise variables need
            // selection mode 1 and samples mode 2; if the mode doesn't fit, nothing is selected.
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
            // Two integers are expected, the first and third arguments of SetCellFormat; each
            // column keeps its own width between them.
            const auto* fmt = static_cast<const int32_t*>(pObject);
            for (int32_t c = 1; c <= nC; ++c)
                if (CVarProps* v = m_pR->GetGridData()->GetColProps(m_pR->RemapColNo(c))) {
                    v->SetCellFormat(fmt[0], v->GetFormatWidth(), fmt[1]);
                    v->BuildFormatString();
                }
            m_host.SetModified(0x10);
            // Fitting waits until the formats are set, as they decide how long the cell texts are.
            if (defs.bAutoAdjustColumns && nC > 0)
                AdjustColWidths(CSet(1, nC), false);
            InvalidateAll();
        }
        break;
    case 122:
        if (hasObject()) {
            // Repaints from the set's first row down to the last, row names included.
            cells(1, set->GetMin(), false, true, false);
            UpdateScrollBars();
        }
        break;
    default:
        // An unknown hint refreshes the whole view and needs no object.
        UpdateRowNoWidth(false);
        InvalidateAll();
        UpdateScrollBars();
        break;
    }
    m_host.Update();
}
