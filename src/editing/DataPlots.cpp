/*
 * Turns a Plot command id into an open data viewer. RunDataPlotCommand first asks
 * IsDataPlotCommandEnabled, then calls DoVectorPlot, DoMatrixPlot or DoPlotMatrix3D on the
 * document. Each of these combines the grid selection or cursor with the answer of a modal dialog
 * and hands the result to pAppCore; without an application core nothing opens. Exceptions are
 * reported inside these methods rather than passed to the caller. The plane question goes through
 * one process-wide chooser function, which has to be set before the 3-D plot can get past its
 * dialog.
 */
#include "editing/DataPlots.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "datatable/Raw3DData.h"
#include "editing/EditorDoc.h"
#include "editing/EditorScopeInfo.h"
#include "editing/IntEditorDoc.h"
#include "editing/QuickStatsEditorDoc.h"
#include "editing/StatsScope.h"
#include "matrix/MatrixInfo.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"
#include "plotting/PlotTypes.h"
#include "scopes/ScopeDlgs.h"

#include <algorithm>

namespace {

// The function-local static exists by the first call, whatever the order of static initialisation.
// It starts as an empty function, which DoModal treats as a cancel.
Plot3DMatrixChooser& PlaneChooser()
{
    static Plot3DMatrixChooser chooser;
    return chooser;
}

/// The selected data columns as a variable set, else the selected data rows as a sample set.
CSet SelectionSet(const IGridRenderer& r)
{
    // Columns win when both kinds are selected. DoVectorPlot chooses its dialog by the kind of set
    // returned here; with nothing selected the result is an empty set typed as samples.
    CSet cols = r.GetSelectedCols();
    if (!cols.IsEmpty()) {
        cols.SetSetType(SET_ANYVARS);
        return cols;
    }
    CSet rows = r.GetSelectedRows();
    rows.SetSetType(SET_ANYSAMS);
    return rows;
}

std::vector<std::string> NameTexts(const CNameList* pList)
{
    // A null list gives no names, but a null entry gives an empty string, so entry i still belongs
    // to vector i + 1.
    std::vector<std::string> out;
    if (pList)
        for (const auto& p : *pList)
            out.push_back(p ? p->GetName() : std::string());
    return out;
}

} // namespace

// ---- the dialogs ------------------------------------------------------------------------------------

void SetPlot3DMatrixChooser(Plot3DMatrixChooser chooser)
{
    PlaneChooser() = std::move(chooser);
}

CPlot3DMatrixDlg::CPlot3DMatrixDlg(bool bOV2Layout, int32_t nStartVecNo, int32_t nMaxVecNo,
                                   std::vector<std::string> names, void* /*pParent*/)
    : m_nVecNo(nStartVecNo)
{
    VCHECK(nMaxVecNo >= 1, "CPlot3DMatrixDlg::CPlot3DMatrixDlg-1");
    VCHECK(nStartVecNo <= nMaxVecNo, "CPlot3DMatrixDlg::CPlot3DMatrixDlg-2");
    m_Request.bOV2Layout = bOV2Layout;
    // The numbers are forced into range as well as checked, because std::clamp needs a lower bound
    // no greater than the upper one. With nMaxVecNo 0 and nStartVecNo 5 the maximum becomes 1 and
    // so does the start.
    m_Request.nMaxVecNo = std::max(1, nMaxVecNo);
    m_Request.nStartVecNo = std::clamp(nStartVecNo, 1, m_Request.nMaxVecNo);
    m_nVecNo = m_Request.nStartVecNo;
    m_Request.names = std::move(names);
    // The picked vector and the plotted plane are of opposite kinds: OV2 picks a sample and plots
    // its variable plane, O2V the reverse.
    const char* layout = bOV2Layout ? "OV\u00b2" : "O\u00b2V";
    const char* pick = bOV2Layout ? "sample" : "variable";
    const char* plane = bOV2Layout ? "variable" : "sample";
    m_Request.sExplanation = std::string("You are currently using the ") + layout +
                             " layout for your 3-D data table. By selecting a " + pick +
                             " below, a matrix plot is displayed from the corresponding " + plane + " plane.";
    m_Request.sLabel = bOV2Layout ? "&Sample:" : "&Variable:";
}

int CPlot3DMatrixDlg::DoModal()
{
    // The chooser writes to a copy, so m_nVecNo keeps its starting number after a cancel. An
    // answer outside 1 to nMaxVecNo also counts as a cancel.
    int32_t n = m_nVecNo;
    if (!PlaneChooser() || !PlaneChooser()(m_Request, n) || n < 1 || n > m_Request.nMaxVecNo)
        return plat::IDCANCEL;
    m_nVecNo = n;
    return plat::IDOK;
}

// ---- when the commands are offered -------------------------------------------------------------------

bool IsDataPlotCommand(int32_t nId)
{
    // The range test relies on the ids 39036 to 39041 being consecutive; Matrix 3-D has an id of
    // its own further up.
    return (nId >= ID_PLOT_2DSCATTER && nId <= ID_PLOT_NORMALPROBABILITY) || nId == ID_PLOT_MATRIX3D;
}

bool IsDataPlotCommandEnabled(const CEditorDoc& doc, int32_t nId)
{
    // The kind of document is settled first: an interaction editor is refused and a quick
    // statistics editor answers by its own rule, before the view and selection tests below apply.
    if (dynamic_cast<const CIntEditorDoc*>(&doc))
        return false;
    if (const auto* qs = dynamic_cast<const CQuickStatsEditorDoc*>(&doc))
        return qs->IsPlotCommandEnabled(nId);
    const IGridRenderer* r = doc.GetCurrentGridRenderer();
    if (!r)
        return false;
    if (nId == ID_PLOT_MATRIX3D)
        return doc.Is3DDataSet();
    const int32_t nCols = r->GetNumSelectedCols();
    const int32_t nRows = r->GetNumSelectedRows();
    // Either dimension may meet the count: two selected columns offer the 2-D scatter, and so do
    // two selected rows.
    auto exactly = [&](int32_t n) { return nCols == n || nRows == n; };
    switch (nId) {
    case ID_PLOT_LINE:
    case ID_PLOT_MATRIX:
        return nCols >= 1 || nRows >= 1;
    case ID_PLOT_2DSCATTER:
        return exactly(2);
    case ID_PLOT_3DSCATTER:
        return exactly(3);
    case ID_PLOT_HISTOGRAM:
    case ID_PLOT_NORMALPROBABILITY:
        return exactly(1);
    default:
        return false;
    }
}

bool RunDataPlotCommand(CEditorDoc& doc, int32_t nId)
{
    // A true result below means that the command was started, even if the user then cancels its
    // dialog.
    if (!IsDataPlotCommandEnabled(doc, nId))
        return false;
    if (nId == ID_PLOT_MATRIX3D) {
        doc.DoPlotMatrix3D();
        return true;
    }
    if (nId == ID_PLOT_MATRIX) {
        doc.DoMatrixPlot(doc.GetRawData(), PT_MAT);
        return true;
    }
    // The two matrix commands are handled above because they take other routes. A further vector
    // plot needs an entry here and a case in IsDataPlotCommandEnabled.
    static const struct {
        int32_t nId, nPlotType;
    } vectorPlots[] = {{ID_PLOT_LINE, PT_1V},
                       {ID_PLOT_2DSCATTER, PT_2V},
                       {ID_PLOT_3DSCATTER, PT_3V},
                       {ID_PLOT_HISTOGRAM, PT_HIS},
                       {ID_PLOT_NORMALPROBABILITY, PT_CND}};
    for (const auto& p : vectorPlots)
        if (p.nId == nId) {
            doc.DoVectorPlot(doc.GetRawData(), p.nPlotType);
            return true;
        }
    return false;
}

// ---- the commands -----------------------------------------------------------------------------------

void CEditorDoc::DoVectorPlot(CRawData* pTable, int32_t nPlotType)
{
    try {
        const IGridRenderer* r = GetCurrentGridRenderer();
        if (!r)
            return;
        // Taken by value before the dialog opens, so the plot uses the selection as it stood when
        // the command started.
        const CSet selection = SelectionSet(*r);
        CEditorScopeInfo scope(this);
        // The dialog asks for the other dimension: selected variables need a sample set, selected
        // samples a variable set.
        const bool bVars = selection.IsVariableSet();
        std::string name;
        if (bVars) {
            CGetSamScopeDlg dlg(&scope, GetStrPlotType(nPlotType).c_str());
            if (dlg.DoModal() != plat::IDOK)
                return;
            name = dlg.m_sScopeSetName;
        } else {
            CGetVarScopeDlg dlg(&scope, GetStrPlotType(nPlotType).c_str());
            if (dlg.DoModal() != plat::IDOK)
                return;
            name = dlg.m_sScopeSetName;
        }
        const CSet* pChosen = bVars ? GetSamSet(name) : GetVarSet(name);
        if (!VCHECK(pChosen != nullptr, "CEditorDoc::DoVectorPlot-1"))
            return;
        // The chosen set may be refreshed away while the data viewer looks at the lists.
        const CSet chosen = *pChosen;
        if (pAppCore)
            pAppCore->NewDataViewerDocument(pTable, this, selection, chosen, nPlotType);
    } catch (...) {
        ReportCaughtException("Unable to launch data plot viewer", std::current_exception());
    }
}

void CEditorDoc::DoMatrixPlot(CRawData* pTable, int32_t nPlotType)
{
    try {
        CEditorScopeInfo scope(this);
        CGetScopeDlg dlg(&scope, GetStrPlotType(nPlotType).c_str());
        if (dlg.DoModal() != plat::IDOK)
            return;
        const CSet* pSams = GetSamSet(dlg.m_sSamSetName);
        if (!VCHECK(pSams != nullptr, "CEditorDoc::DoMatrixPlot-1"))
            return;
        // Copied before GetVarSet runs, so the samples do not depend on the pointer staying valid
        // through the second lookup.
        const CSet sams = *pSams;
        const CSet* pVars = GetVarSet(dlg.m_sVarSetName);
        if (!VCHECK(pVars != nullptr, "CEditorDoc::DoMatrixPlot-2"))
            return;
        const CSet vars = *pVars;
        const IGridRenderer* r = GetCurrentGridRenderer();
        // Selected rows put the samples first and the variables second. Otherwise, also without a
        // view, the variables come first.
        const bool bRowsSelected = r && !r->GetSelectedRows().IsEmpty();
        if (pAppCore)
            pAppCore->NewDataViewerDocument(pTable, this, bRowsSelected ? sams : vars,
                                            bRowsSelected ? vars : sams, nPlotType);
    } catch (...) {
        ReportCaughtException("Unable to launch data plot viewer", std::current_exception());
    }
}

void CEditorDoc::DoPlotMatrix3D()
{
    try {
        // The cast doubles as the test for a three-way table: a missing table or one of another
        // type gives null and ends the command.
        auto* pTable = dynamic_cast<CRaw3DData*>(GetRawData());
        if (!VCHECK(pTable != nullptr, "m_pRawData->Is3DDataSet()"))
            return;
        const bool bOV2 = pTable->IsOV2DataLayout();
        const IGridRenderer* r = GetCurrentGridRenderer();
        const SGridPoint cursor = r ? r->GetCursorPos() : SGridPoint{1, 1};
        std::vector<std::string> names;
        {
            // The inner block frees the matrix information once its names are copied, before the
            // dialog opens.
            std::unique_ptr<CMatrixInfo> pMI = pTable->CreateMatrixInfo(0, false);
            if (pMI)
                names = NameTexts(bOV2 ? pMI->GetRowNames() : pMI->GetColNames());
        }
        // OV2 starts from the cursor's row as the sample, O2V from its column as the variable. The
        // start is clamped, so row 12 of 10 samples starts at 10, and std::max keeps the bounds
        // valid when the table is empty.
        const int32_t nMax = bOV2 ? pTable->GetNumSam() : pTable->GetNumVar();
        CPlot3DMatrixDlg dlg(bOV2, std::clamp(bOV2 ? cursor.y : cursor.x, 1, std::max(1, nMax)), nMax,
                             std::move(names));
        if (dlg.DoModal() != plat::IDOK)
            return;
        if (pAppCore)
            pAppCore->New3DDataViewerDocument(pTable, this, dlg.m_nVecNo, PT_MAT);
    } catch (...) {
        ReportCaughtException("Unable to plot matrix 3-D", std::current_exception());
    }
}
