/*
 * Carries a three-way analysis from a Task command to its result and log entry. A command hands
 * its registered factory to RunThreeWayAnalysisTask, which prepares the document, builds the
 * sheet, wraps it in a manager and passes both document and manager to DoAnalysis3D. The manager
 * answers questions about sets from the sheet, and questions about the outcome from m_pRun, which
 * is handed over when the sheet is run. Sheet and manager live for one run, while the two
 * factories persist and are replaced through their setters.
 */
#include "setup/Ana3DTasks.h"

#include "appcore/AppCore.h"
#include "appcore/ResDataRun.h"
#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/ErrorMsg.h"
#include "datatable/Raw3DData.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "eventlog/AnalEvents.h"
#include "results/ResData.h"
#include "setup/Ana3DDlgs.h"
#include "setup/AnalysisTaskRun.h"
#include "setup/AnalysisTasks.h"
#include "setup/ManagerSteps.h"
#include "store/User.h"

#include <ctime>

// The sheet is borrowed, so it must outlive the manager. A null sheet is not rejected here; the
// methods that use it check for it themselves.
CStd3DAnalInfoManager::CStd3DAnalInfoManager(CAna3DDlgs* pSheet, CRaw3DData* pRawXData,
                                             const std::string& sName)
    : m_pSheet(pSheet)
{
    VCHECK_EXPR(pRawXData != nullptr, "ApRawXData != NULL", "C3DAnalInfoManager::C3DAnalInfoManager-2");
    VCHECK_EXPR(!sName.empty(), "AsRaw3DDataName != NULL", "C3DAnalInfoManager::C3DAnalInfoManager-3");
    m_pRawData = pRawXData;
    m_sRawDataName = sName;
}

// Defined here because the header only forward-declares CResDataRun, and unique_ptr needs the
// complete type to delete it.
CStd3DAnalInfoManager::~CStd3DAnalInfoManager() = default;

// Returns from the calling method itself when there is no sheet, so it must stand before the first
// use of m_pSheet. The caller's semicolon ends the return statement.
#define VELT_3DSHEET_OR(tag, fallback)                                                                       \
    if (!VCHECK_EXPR(m_pSheet != nullptr, "m_pAnal3DDlg != NULL", tag))                                      \
    return fallback

CRunResult* CStd3DAnalInfoManager::GetResData()
{
    VELT_3DSHEET_OR("C3DAnalInfoManager::GetResData-1", nullptr);
    return m_pRun.get();
}

CResData* CStd3DAnalInfoManager::GetResult() const
{
    return anasheet::RunResult(m_pRun);
}

// Ownership of the result passes to the caller.
std::unique_ptr<CResData> CStd3DAnalInfoManager::ReleaseResult()
{
    return anasheet::ReleaseRunResult(m_pRun);
}

CSet CStd3DAnalInfoManager::GetSamSet()
{
    VELT_3DSHEET_OR("C3DAnalInfoManager::GetSamSet-1", CSet(""));
    return m_pSheet->GetSamSet();
}

CSet CStd3DAnalInfoManager::GetXVarSet()
{
    VELT_3DSHEET_OR("C3DAnalInfoManager::GetXVarSet-1", CSet(""));
    return m_pSheet->GetPriVarSet();
}

CSet CStd3DAnalInfoManager::GetSecXVarSet()
{
    VELT_3DSHEET_OR("C3DAnalInfoManager::GetSecXVarSet-1", CSet(""));
    return m_pSheet->GetSecVarSet();
}

CSet CStd3DAnalInfoManager::GetYVarSet()
{
    VELT_3DSHEET_OR("C3DAnalInfoManager::GetYVarSet-1", CSet(""));
    return m_pSheet->GetYVarSet();
}

CSet CStd3DAnalInfoManager::GetKeepOutSamSet()
{
    VELT_3DSHEET_OR("C3DAnalInfoManager::GetKeepOutSamSet-1", CSet(""));
    return m_pSheet->GetSamKeepOut();
}

CSet CStd3DAnalInfoManager::GetKeepOutXVarSet()
{
    VELT_3DSHEET_OR("C3DAnalInfoManager::GetKeepOutXVarSet-1", CSet(""));
    return m_pSheet->GetPriKeepOut();
}

CSet CStd3DAnalInfoManager::GetSecKeepOutXVarSet()
{
    VELT_3DSHEET_OR("C3DAnalInfoManager::GetKeepOutSecXVarSet-1", CSet(""));
    return m_pSheet->GetSecKeepOut();
}

CSet CStd3DAnalInfoManager::GetKeepOutYVarSet()
{
    VELT_3DSHEET_OR("C3DAnalInfoManager::GetKeepOutYVarSet-1", CSet(""));
    return m_pSheet->GetYKeepOut();
}

int CStd3DAnalInfoManager::LaunchAnalysisDialog()
{
    VELT_3DSHEET_OR("C3DAnalInfoManager::LaunchAnalysisDialog-1", 0);
    // The callback fetches the Y table from the sheet, while the flags and the run are filled
    // through the references passed in.
    return anasheet::RunSheetForRun(*m_pSheet, m_nModifiedFlags, m_pRun,
                                    [&] { m_pRawYData = m_pSheet->GetAnalysisYData(); });
}

int CStd3DAnalInfoManager::GetProgressCompleteMode()
{
    const CResData* p = GetResult();
    // The condition groups as (p && size == 2), so a missing result gives 2. A model size of 2
    // gives 1 here and false from MayViewResult; a size of 0 gives 2 and true.
    return p && p->GetModelSize() == 2 ? 1 : 2;
}

bool CStd3DAnalInfoManager::MayViewResult()
{
    const CResData* p = GetResult();
    return !(p && p->GetModelSize() == 2);
}

std::string CStd3DAnalInfoManager::AskSaveResult()
{
    return anasheet::SaveQuestion(GetResult());
}

std::unique_ptr<CDataEvent> CStd3DAnalInfoManager::GetLogEntry(const std::string& sName)
{
    CResData* pRes = GetResult();
    if (!VCHECK_EXPR(pRes != nullptr, "GetResData() != NULL", "C3DAnalInfoManager::GetLogEntry"))
        return nullptr;
    // Regression and prediction results share one event class; another type code is reported and
    // yields no entry.
    if (pRes->GetFileTypeCode() != FTC_RES_3DPLS && pRes->GetFileTypeCode() != FTC_RES_3DPREDICTION) {
        ReportAssertion("Illegal File Type Code", "C3DAnalInfoManager::GetLogEntry-1", __FILE__, __LINE__);
        return nullptr;
    }
    // The secondary X set comes before Y and samples, and the primary X set with its keep-out
    // comes last. All eight are CSet, so the compiler would not notice a swap.
    auto p = std::make_unique<CDataAnal3DPLSEvent>(
        anasheet::LogUser(), std::time(nullptr), sName, GetSecXVarSet(), GetYVarSet(), GetSamSet(),
        GetSecKeepOutXVarSet(), GetKeepOutYVarSet(), GetKeepOutSamSet(), GetXVarSet(), GetKeepOutXVarSet());
    if (m_bViewResult)
        p->SetResultData(pRes);
    return p;
}

void DoAnalysis3D(CStdEditorDoc& doc, CStd3DAnalInfoManager& manager)
{
    try {
        anasheet::RunAnalysisAndView(doc, manager, [&](CAppCore& core) { core.Do3DAnalysis(&manager); });
    } catch (...) {
        // Nothing thrown by the run leaves this function, so callers get no sign of failure.
        ReportCaughtException("Analysis failed", std::current_exception());
    }
}

namespace {

Sheet3DFactory& RegFactory()
{
    // Constructed on first use, so a setter called during static initialisation of another source
    // file still finds a valid object.
    static Sheet3DFactory f;
    return f;
}

Sheet3DFactory& PredFactory()
{
    static Sheet3DFactory f;
    return f;
}

} // namespace

void Set3DRegressionSheetFactory(Sheet3DFactory f)
{
    // Stored before the refresh, so that a query made during it already sees the new factory. An
    // empty function unregisters the sheet.
    RegFactory() = std::move(f);
    RefreshTaskRunners();
}

void Set3DPredictionSheetFactory(Sheet3DFactory f)
{
    PredFactory() = std::move(f);
    RefreshTaskRunners();
}

bool Has3DRegressionSheet()
{
    return static_cast<bool>(RegFactory());
}

bool Has3DPredictionSheet()
{
    return static_cast<bool>(PredFactory());
}

void RunThreeWayAnalysisTask(CStdEditorDoc& doc, const Sheet3DFactory& factory)
{
    // An empty factory returns before the document is touched.
    if (!factory || !PrepareRawDataForAnalysis(doc))
        return;
    // Null for a missing table as well as for one that is not three-way; both end the task
    // silently.
    auto* pX = dynamic_cast<CRaw3DData*>(doc.GetRawData());
    if (!pX)
        return;
    std::unique_ptr<CAna3DDlgs> pSheet = anasheet::MakeSheet(factory, *pX);
    if (!pSheet)
        return;
    // Declared after pSheet and therefore destroyed before it, which keeps the manager's borrowed
    // pointer valid.
    CStd3DAnalInfoManager manager(pSheet.get(), pX, anasheet::AnalysisName(doc));
    DoAnalysis3D(doc, manager);
}

void OnTask3DRegression(CStdEditorDoc& doc)
{
    RunThreeWayAnalysisTask(doc, RegFactory());
}

void OnTask3DPredict(CStdEditorDoc& doc)
{
    RunThreeWayAnalysisTask(doc, PredFactory());
}
