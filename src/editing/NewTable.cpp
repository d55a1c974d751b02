/*
 * Turns the layout and counts chosen for a new table into an opened, empty document. A choice is
 * first normalized so that unused secondary counts are 0, then checked, and only then passed to
 * the document template. Creation reports exceptions to the user and returns null, so callers must
 * test the result.
 */
#include "editing/NewTable.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "editing/StdEditorDoc.h"

SNewTableChoice NormalizeNewTableChoice(const SNewTableChoice& c)
{
    SNewTableChoice n = c;
    if (n.nLayout == NEWTABLE_OV2) {
        n.nSecSams = 0;
    } else if (n.nLayout == NEWTABLE_O2V) {
        n.nSecVars = 0;
    } else {
        // Any layout value other than the two three-way ones ends up here and is treated as
        // two-way.
        n.nLayout = NEWTABLE_TWOWAY;
        n.nSecVars = 0;
        n.nSecSams = 0;
    }
    return n;
}

std::string CheckNewTableChoice(const SNewTableChoice& choice)
{
    const SNewTableChoice c = NormalizeNewTableChoice(choice);
    auto inRange = [](int32_t n) { return n >= 1 && n <= kMaxNewTableCount; };
    if (!inRange(c.nPriVars) || (c.nLayout == NEWTABLE_OV2 && !inRange(c.nSecVars)))
        return "Please enter an integer between 1 and 999999.";
    if (!inRange(c.nPriSams) || (c.nLayout == NEWTABLE_O2V && !inRange(c.nSecSams)))
        return "Please enter an integer between 1 and 999999.";
    // An unused secondary count of 0 becomes a factor of 1. The 64-bit products cannot overflow,
    // since 999999 times 999999 is about 10 to the 12th, and 1000 by 1000 is refused as 1000000.
    const int64_t nCols = int64_t(c.nPriVars) * std::max<int64_t>(1, c.nSecVars);
    const int64_t nRows = int64_t(c.nPriSams) * std::max<int64_t>(1, c.nSecSams);
    if (nCols > kMaxNewTableCount)
        return "The number of primary variables times the number of secondary variables must not exceed "
               "999999";
    if (nRows > kMaxNewTableCount)
        return "The number of primary samples times the number of secondary samples must not exceed 999999";
    return {};
}

CStdEditorDoc* CreateNewDataTable(CAppCore& core, const SNewTableChoice& choice)
{
    const SNewTableChoice c = NormalizeNewTableChoice(choice);
    try {
        // The choice is checked again here, so the grid is not created with counts a caller failed
        // to check.
        if (!VCHECK(CheckNewTableChoice(c).empty(), "CreateNewDataTable-1"))
            return nullptr;
        const int32_t code = c.nLayout == NEWTABLE_TWOWAY ? FTC_DATA : FTC_DATA_3D;
        core.SetFrameIconIdFromFileType(code);
        CKestMultiDocTemplate* pTemplate = core.GetStdEditorDocTemplate();
        if (!pTemplate)
            return nullptr;
        CCoreDoc* pCore = pTemplate->CreateDocument();
        if (!VCHECK_EXPR(pCore != nullptr, "pDoc != NULL", "CreateNewDataTable-2"))
            return nullptr;
        auto* pDoc = dynamic_cast<CStdEditorDoc*>(pCore);
        if (!VCHECK(pDoc != nullptr, "CreateNewDataTable-3")) {
            // The template has already created this document, so it is closed through the template
            // before giving up.
            pTemplate->CloseDocument(pCore);
            return nullptr;
        }
        if (c.nLayout == NEWTABLE_TWOWAY)
            pDoc->CreateGridData(c.nPriVars, c.nPriSams, true);
        else
            pDoc->Create3DGridData(c.nPriVars, c.nSecVars, c.nPriSams, c.nSecSams, true);
        // The title is handed to the template before OpenDocumentFile opens the document.
        pTemplate->SetNewDocTitle(core.GetNewDocTitle(code));
        auto* pOpen = static_cast<CStdEditorDoc*>(pTemplate->OpenDocumentFile(pDoc, {}, nullptr, true));
        // An empty table holds nothing to save until the user changes it.
        if (pOpen)
            pOpen->ClearModified();
        return pOpen;
    } catch (...) {
        ReportCaughtException("Unable to create new data table", std::current_exception());
        return nullptr;
    }
}
