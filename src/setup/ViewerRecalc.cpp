// The result viewer's recalculations: the set-up sheet of the result's analysis on the table
// rebuilt from the result, run through the application core; a result the user views goes to a
// new result viewer, every other one is deleted.

#include "setup/ViewerRecalc.h"
#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawData.h"
#include "results/Res3DPredData.h"
#include "results/ResData.h"
#include "results/ResModelData.h"
#include "setup/Ana3DRegDlg.h"
#include "setup/Ana3DTasks.h"
#include "setup/AnaPCARegDlg.h"
#include "setup/AnalysisTaskRun.h"
#include "setup/AoEDlg.h"
#include "setup/ClassDlg.h"
#include "setup/MCRDlg.h"
#include "setup/Pred3DDlg.h"
#include "setup/PredDlg.h"
#include "setup/RegDlg.h"
#include "setup/RespSurfDlg.h"
#include "setup/StatDlg.h"
#include "setup/StdAnalInfoManager.h"
#include "viewer/PreViewerDoc.h"

namespace {

/// Copies of the models of a model result: the first only, or all in list order.
std::vector<CModel> ModelsOf(CResData* pResult, bool bAll)
{
    // A null result, or one of another type, fails the cast and yields an empty list, so callers
    // need no test of their own.
    std::vector<CModel> models;
    auto* pModels = dynamic_cast<CResModelData*>(pResult);
    if (!pModels)
        return models;
    for (const auto& m : pModels->GetModelList()) {
        // Null entries are skipped and do not count as the first model, because the break looks at
        // what was collected. For a list of null, A, B the caller gets A alone without bAll, and A
        // and B with it.
        if (m)
            models.push_back(*m);
        if (!bAll && !models.empty())
            break;
    }
    return models;
}

} // namespace

std::unique_ptr<CAnaDlgs> CreateRecalcAnalDlg(int32_t nFTC, CRawData& table, CResData* pResult)
{
    switch (nFTC) {
    case FTC_RES_STATISTICS:
        return std::make_unique<CStatDlg>(&table, true, false, 0);
    case FTC_RES_PCA:
        return std::make_unique<CPCADlg>(&table, true, false, 0);
    case FTC_RES_MCR:
        return std::make_unique<CMCRDlg>(&table, true, false, 0);
    case FTC_RES_ANALYSIS_OF_EFFECTS:
        return std::make_unique<CAoEDlg>(&table, true, false, 0);
    case FTC_RES_RESPONSE_SURFACE:
        return std::make_unique<CRespSurfDlg>(&table, true, false, 0);
    case FTC_RES_PREDICTION: {
        auto pSheet = std::make_unique<CPredDlg>(&table, true, 0, 0);
        // SetModel is called even when no model was found; the sheet then receives an empty list.
        pSheet->SetModel(ModelsOf(pResult, false));
        return pSheet;
    }
    case FTC_RES_CLASSIFICATION: {
        auto pSheet = std::make_unique<CClassDlg>(&table, true, 0, 0);
        pSheet->SetModel(ModelsOf(pResult, true));
        return pSheet;
    }
    case FTC_RES_MLR:
    case FTC_RES_PLS1:
    case FTC_RES_PLS2:
    case FTC_RES_PCR:
        return std::make_unique<CRegDlg>(&table, true, false, 0);
    default:
        VCHECK_EXPR(false, "Recalculate not supported for this result class",
                    "CPreViewerDoc::CreateRecalcAnalDlg-1");
        return nullptr;
    }
}

void RunViewerRecalculation(CPreViewerDoc& doc, CRawData& table)
{
    std::unique_ptr<CAnaDlgs> pSheet = CreateRecalcAnalDlg(doc.GetFTC(), table, doc.GetResult());
    if (!pSheet)
        return;
    // The manager is given a raw pointer to the sheet, so the sheet is declared first and outlives
    // it.
    CStdAnalInfoManager manager(pSheet.get(), &table, doc.GetTitle());
    try {
        if (manager.LaunchAnalysisDialog() != 1)
            return;
        if (!VCHECK_EXPR(manager.GetResData() != nullptr, "ArAIM.GetResData() != NULL",
                         "CPreViewerDoc::DoAnalysis-1"))
            return;
        // Without an application core the analysis is skipped, and the condition at the hand-over
        // then keeps the result from being shown.
        if (pAppCore)
            pAppCore->DoAnalysis(&manager);
        // Ownership leaves the manager here; if a later call throws, pResult still frees what it
        // holds.
        std::unique_ptr<CResData> pResult = manager.ReleaseResult();
        if (manager.m_bViewResult && manager.MayViewResult() && pAppCore && pResult)
            pAppCore->NewViewerDocument(std::move(pResult), doc.GetTitle());
        // Both paths reach this call. A result the viewer has taken over leaves pResult empty, so
        // only one that stayed here is dropped.
        anasheet::DropUnviewedResult(std::move(pResult));
    } catch (...) {
        // The exception ends here: it is reported, and the caller gets no sign of the failure.
        ReportCaughtException("Analysis failed", std::current_exception());
    }
}

std::unique_ptr<CAna3DDlgs> CreateRecalcAnal3DDlg(CPreViewerDoc& doc, CRaw3DData& xTable, CRawData* pYTable)
{
    switch (doc.GetFTC()) {
    case FTC_RES_3DPREDICTION: {
        auto pSheet = std::make_unique<CPred3DDlg>(&xTable, pYTable, true, 0);
        std::vector<C3DModel> models;
        // The tests run left to right, so the front entry is read only after the cast succeeded
        // and the list proved non-empty. Unlike ModelsOf, this looks no further than the front: a
        // list of null, B gives no model.
        if (auto* pPred = dynamic_cast<CRes3DPredData*>(doc.GetResult());
            pPred && !pPred->GetModelList().empty() && pPred->GetModelList().front())
            models.push_back(*pPred->GetModelList().front());
        pSheet->SetModel(models);
        return pSheet;
    }
    case FTC_RES_3DPLS:
        return std::make_unique<CAna3DRegDlg>(&xTable, pYTable, true, 0);
    default:
        // The two-way factory reports under the same identifier, so the identifier alone does not
        // tell which of the two refused the kind.
        VCHECK_EXPR(false, "Recalculate not supported for this result class",
                    "CPreViewerDoc::CreateRecalcAnalDlg-1");
        return nullptr;
    }
}

void RunViewerRecalculation3D(CPreViewerDoc& doc, CRaw3DData& xTable, CRawData* pYTable,
                              const CSet& keepOutPri, const CSet& keepOutSec)
{
    // The sheet and the manager are built inside the try, so an exception from their construction
    // is reported too; the two-way run lets such an exception pass to its caller.
    try {
        std::unique_ptr<CAna3DDlgs> pSheet = CreateRecalcAnal3DDlg(doc, xTable, pYTable);
        if (!VCHECK_EXPR(pSheet != nullptr, "pAnal3DDlg != NULL",
                         "CPreViewerDoc::OnTaskRecalcWithMarked3D-2"))
            return;
        // The keep-outs go in before the launch, so the sheet already holds them when its dialog
        // runs.
        pSheet->SetRecalcPriKeepOut(keepOutPri);
        pSheet->SetRecalcSecKeepOut(keepOutSec);
        CStd3DAnalInfoManager manager(pSheet.get(), &xTable, doc.GetTitle());
        if (manager.LaunchAnalysisDialog() != 1)
            return;
        if (!VCHECK_EXPR(manager.GetResData() != nullptr, "ArAIM.GetResData() != NULL",
                         "CPreViewerDoc::DoAnalysis3D-1"))
            return;
        if (pAppCore)
            pAppCore->Do3DAnalysis(&manager);
        std::unique_ptr<CResData> pResult = manager.ReleaseResult();
        if (manager.m_bViewResult && manager.MayViewResult() && pAppCore && pResult)
            pAppCore->NewViewerDocument(std::move(pResult), doc.GetTitle());
        anasheet::DropUnviewedResult(std::move(pResult));
    } catch (...) {
        ReportCaughtException("Analysis failed", std::current_exception());
    }
}

void RegisterViewerRecalc()
{
    // Plain functions are installed, bound to no document; the document and tables arrive as
    // arguments at each run.
    CPreViewerDoc::SetRecalcRunner(&RunViewerRecalculation);
    CPreViewerDoc::SetRecalc3DRunner(&RunViewerRecalculation3D);
}
