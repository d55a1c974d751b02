/*
 * Decides in two steps which structure commands are available: EditorStructState copies the facts
 * out of the document, then IsEditorStructCommandEnabled judges a command from that copy alone.
 * The copy does not follow later changes, so take a new one for each decision.
 */
#include "editing/EditorStructRules.h"

#include "editing/StdEditorDoc.h"
#include "grid/GridRenderer.h"

SEditorStructState EditorStructState(CStdEditorDoc& doc)
{
    SEditorStructState s;
    s.bView = doc.GetCurrentView() != nullptr;
    s.bUnlocked = doc.IsUnlocked();
    const CRawData* t = doc.GetRawData();
    s.bDesign = t && t->IsDesignDataSet();
    s.bMayChangeStructure = doc.GetGridData() && doc.GetGridData()->CanModify(MODIFY_STRUCTURE);
    // Without a core renderer the counts stay 0, which disables Delete.
    if (CGridRenderer* r = doc.GetCoreRenderer()) {
        s.nCols = r->GetNumCols();
        s.nRows = r->GetNumRows();
        s.nSelectedCols = r->GetNumSelectedCols();
        s.nSelectedRows = r->GetNumSelectedRows();
    }
    return s;
}

bool IsEditorStructCommand(int32_t nId)
{
    switch (nId) {
    case ID_EDIT_INSERT_SAMPLE:
    case ID_EDIT_INSERT_VARIABLE:
    case ID_EDIT_APPEND_SAMPLES:
    case ID_EDIT_APPEND_VARIABLES:
    case ID_EDIT_DELETE:
        return true;
    default:
        return false;
    }
}

bool IsEditorStructCommandEnabled(int32_t nId, const SEditorStructState& s)
{
    const bool base = s.bView && s.bUnlocked && s.bMayChangeStructure;
    switch (nId) {
    case ID_EDIT_INSERT_SAMPLE:
    case ID_EDIT_INSERT_VARIABLE:
        return base;
    case ID_EDIT_APPEND_SAMPLES:
        return base && !s.bDesign && s.nRows < 999999;
    case ID_EDIT_APPEND_VARIABLES:
        return base && s.nCols < 999999;
    case ID_EDIT_DELETE:
        // At least one column and one row must remain: of 5 columns, 4 may be selected but not 5.
        return base && (s.nSelectedCols > 0 || s.nSelectedRows > 0) && s.nSelectedCols < s.nCols &&
               s.nSelectedRows < s.nRows;
    default:
        return false;
    }
}
