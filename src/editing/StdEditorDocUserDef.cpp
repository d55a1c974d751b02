// Modify > Transform > User-defined...: a registered transformation component on a scope.

#include "editing/StdEditorDoc.h"

#include "appcore/DocLinkHandler.h"
#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Hourglass.h"
#include "datatable/Raw3DData.h"
#include "editdlgs/UserDefAnalysisDlg.h"
#include "editdlgs/UserDefDlgs.h"
#include "editing/EditorScopeInfo.h"
#include "editing/EditorView.h"
#include "editing/FullTransTasks.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "matrix/Matrix.h"
#include "platform/Exceptions.h"
#include "platform/UserHooks.h"
#include "udplugin/DataArray3D.h"

void CStdEditorDoc::OnModifyTransformUserdefined()
{
    const char* sAction = "Unable to proceed";
    try {
        if (!m_pRawData)
            return;
        CEditorScopeInfo scope(this);
        CUserDefTransDlg dlg;
        dlg.pScopeInfo = &scope;
        if (!RunEditDlg(dlg))
            return;
        CSet* pSamSet = GetSamSet(dlg.sSamSetName);
        if (!VCHECK_EXPR(pSamSet != nullptr, "pSamSet != NULL",
                         "CStdEditorDoc::OnModifyTransformUserdefined-1"))
            return;
        CSet* pVarSet = GetVarSet(dlg.sVarSetName);
        if (!VCHECK_EXPR(pVarSet != nullptr, "pVarSet != NULL",
                         "CStdEditorDoc::OnModifyTransformUserdefined-2"))
            return;
        CGridRenderer* pCGR = GetCoreRenderer();
        if (!VCHECK_EXPR(pCGR != nullptr, "pCGR != NULL", "CStdEditorDoc::OnModifyTransformUserdefined-3"))
            return;
        pCGR->SaveSelection();
        std::unique_ptr<CVeltTransformationDrv> pTrans = dlg.GetCurrentTransCopy();
        if (!pTrans)
            return;
        if (!SubmitTask(std::make_unique<CTransUserDefTask>(pCGR->GetNumCols(), pCGR->GetNumRows(), *pVarSet,
                                                            *pSamSet, std::move(pTrans)),
                        sAction))
            return;
        m_pRawData->SetupVarDataBufs();
        if (CGridRenderer* r = GetCoreRenderer()) {
            r->RecalcLayout(m_pRawData);
            r->RestoreSelection();
        }
        UpdateAllViews(nullptr, HINT_USER_TRANSFORMED);
        SetModified(MODIFY_NAMES | MODIFY_VALUES | MODIFY_STRUCTURE);
        if (CDocLinkHandler* h = GetDocLinkHandler())
            h->NOTIFY_DataChanged(h);
    } catch (...) {
        ReportCaughtException(sAction, std::current_exception());
    }
}

// Task > User-defined Analysis...: a registered three-way analysis component on this three-way
// table (X) and a variable set of another open table (y). The component keeps or shows its own
// results: no task, nothing marked modified.
void CStdEditorDoc::OnModifyTransformUserdefinedAnalysis()
{
    const char* sAction = "Unable to proceed";
    try {
        auto* pX = dynamic_cast<CRaw3DData*>(m_pRawData);
        if (!pX)
            return;
        CEditorScopeInfo scope(this);
        CUserDefAnalysisDlg dlg;
        dlg.pScopeInfo = &scope;
        dlg.pXTable = pX;
        dlg.sXTitle = GetTitle();
        if (!RunEditDlg(dlg))
            return;
        if (!dlg.bParamsSet) {
            plat::Hooks().MessageBox("Please set the parameters via Parameters button", plat::MB_OK, 0);
            return;
        }
        CHourglass wait;
        plat::Hooks().SetStatusText("N-PLS analysis. Please wait...");
        struct SRestore {
            ~SRestore() { plat::Hooks().RestoreStatusText(); }
        } restore;
        const char* sTag = "CStdEditorDoc::OnModifyTransformUserdefinedAnalysis-";
        CSet* pSamSet = GetSamSet(dlg.sSamSetName);
        if (!VCHECK_EXPR(pSamSet != nullptr, "pSamSet != NULL", (std::string(sTag) + "1").c_str()))
            return;
        CSet* pPri = GetVarSet(dlg.sPriVarSetName);
        if (!VCHECK_EXPR(pPri != nullptr, "pPriVarSet != NULL", (std::string(sTag) + "2").c_str()))
            return;
        CSet* pSec = GetVarSet(dlg.sSecVarSetName);
        if (!VCHECK_EXPR(pSec != nullptr, "pSecVarSet != NULL", (std::string(sTag) + "3").c_str()))
            return;
        CRawData* pY = dlg.pYTable;
        if (!VCHECK_EXPR(pY != nullptr, "pyDoc != NULL", (std::string(sTag) + "4").c_str()))
            return;
        std::unique_ptr<IUserDefAnalysisDrv> pTrans = dlg.GetCurrentTransCopy();
        if (!pTrans)
            return;
        auto findSet = [](CSetList& list, const std::string& sName) -> CSet* {
            for (auto& s : list)
                if (s && s->GetSetName() == sName)
                    return s.get();
            return nullptr;
        };
        CSet* pyVars = findSet(pY->GetVarSets(), dlg.sYVarSetName);
        if (!VCHECK_EXPR(pyVars != nullptr, "pyVarSet != NULL", (std::string(sTag) + "6").c_str()))
            return;
        // The y samples go by the X sample set's name.
        CSet* pySams =
            pSamSet->GetSetType() == SET_ALLSAMS ? pSamSet : findSet(pY->GetSamSets(), dlg.sSamSetName);
        if (!VCHECK_EXPR(pySams != nullptr, "pySamSet != NULL", (std::string(sTag) + "7").c_str()))
            return;
        auto members = [](const CSet& s) {
            std::vector<int32_t> v;
            for (SETPOS p = s.GetHeadPosition(); int32_t n = s.GetNext(p);)
                v.push_back(n);
            return v;
        };
        const CMatrix* mx = pX->GetRawDataMatrix();
        const CMatrix* my = pY->GetRawDataMatrix();
        if (!mx || !my)
            return;
        const std::vector<int32_t> sams = members(*pSamSet), ySams = members(*pySams),
                                   yVars = members(*pyVars);
        for (int32_t n : ySams)
            if (n < 1 || n > pY->GetNumSam())
                throw COleException(int32_t(0x80070057u));
        for (int32_t n : yVars)
            if (n < 1 || n > pY->GetNumVar())
                throw COleException(int32_t(0x80070057u));
        udplugin::CVeltDataArrayDrv3D x = udplugin::MakeDataArray3D(
            [mx](int32_t c, int32_t r) { return mx->GetValue(c, r, mx->GetStartPln()); }, pX->GetNumSecVars(),
            members(*pPri), members(*pSec), sams);
        std::vector<float> yValues;
        for (int32_t r : ySams)
            for (int32_t c : yVars)
                yValues.push_back(my->GetValue(c, r, my->GetStartPln()));
        std::vector<std::string> yNames;
        for (int32_t c : yVars) {
            const CNameList& l = my->GetColNames();
            yNames.push_back(size_t(c) <= l.size() && l[size_t(c) - 1] ? l[size_t(c) - 1]->GetName()
                                                                       : std::string());
        }
        const CVeltDataArrayDrv y(yVars, ySams, std::move(yValues), pY->GetNumVar(), pY->GetNumSam(), false,
                                  false, std::move(yNames));
        const int32_t sc = pTrans->ApplyOn(x, y);
        if (sc < 0)
            throw COleException(sc);
    } catch (...) {
        ReportCaughtException(sAction, std::current_exception());
    }
}
