// Modify > Transform > User-defined...: a registered transformation component on a scope.

#include "editing/StdEditorDoc.h"

#include "appcore/DocLinkHandler.h"
#include "base/Assert.h"
#include "base/ErrorMsg.h"
#include "editdlgs/UserDefDlgs.h"
#include "editing/EditorScopeInfo.h"
#include "editing/EditorView.h"
#include "editing/FullTransTasks.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"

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
