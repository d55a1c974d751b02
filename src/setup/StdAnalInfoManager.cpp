/*
 * Connects an analysis run with the set-up sheet that describes it. LaunchAnalysisDialog runs the
 * sheet and passes m_pRun along to receive the calculator; the result functions then work from
 * m_pRun, while the set getters read the sheet directly each time. GetLogEntry needs both sides:
 * the result's file type picks the event class and the sheet's sets fill it. The sheet is held by
 * a plain pointer and not owned, so it must outlive every use of the getters.
 */
#include "setup/StdAnalInfoManager.h"

#include "appcore/AppCore.h"
#include "appcore/ResDataRun.h"
#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "eventlog/AnalEvents.h"
#include "results/ResData.h"
#include "setup/AnaDlgs.h"
#include "setup/ManagerSteps.h"
#include "store/User.h"

#include <ctime>

// The sheet pointer is not checked here; the methods that use it check it themselves.
CStdAnalInfoManager::CStdAnalInfoManager(CAnaDlgs* pAnalDlg, CRawData* pRawData,
                                         const std::string& sRawDataName)
    : m_pAnalDlg(pAnalDlg)
{
    VCHECK_EXPR(pRawData != nullptr, "ApRawData != NULL", "CStdAnalInfoManager::CStdAnalInfoManager-2");
    VCHECK_EXPR(!sRawDataName.empty(), "AsRawDataName != NULL", "CStdAnalInfoManager::CStdAnalInfoManager-3");
    m_pRawData = pRawData;
    m_sRawDataName = sRawDataName;
}

// Defined here because the header only forward-declares CResDataRun, and destroying the unique_ptr
// needs the complete type.
CStdAnalInfoManager::~CStdAnalInfoManager() = default;

CRunResult* CStdAnalInfoManager::GetResData()
{
    if (!VCHECK_EXPR(m_pAnalDlg != nullptr, "m_pAnalDlg != NULL", "CStdAnalInfoManager::GetResData-1"))
        return nullptr;
    return m_pRun.get();
}

CResData* CStdAnalInfoManager::GetResult() const
{
    return anasheet::RunResult(m_pRun);
}

std::unique_ptr<CResData> CStdAnalInfoManager::ReleaseResult()
{
    return anasheet::ReleaseRunResult(m_pRun);
}

// Expands to an if whose return leaves the calling method with the fallback. The caller supplies
// the final semicolon, and the macro belongs before the first use of m_pAnalDlg.
#define VELT_SHEET_OR(tag, fallback)                                                                         \
    if (!VCHECK_EXPR(m_pAnalDlg != nullptr, "m_pAnalDlg != NULL", tag))                                      \
    return fallback

CSet CStdAnalInfoManager::GetSamSet()
{
    VELT_SHEET_OR("CStdAnalInfoManager::GetSamSet-1", CSet(""));
    return m_pAnalDlg->GetSampleSet();
}

CSet CStdAnalInfoManager::GetXVarSet()
{
    VELT_SHEET_OR("CStdAnalInfoManager::GetXVarSet-1", CSet(""));
    return m_pAnalDlg->GetXSet();
}

CSet CStdAnalInfoManager::GetYVarSet()
{
    VELT_SHEET_OR("CStdAnalInfoManager::GetYVarSet-1", CSet(""));
    return m_pAnalDlg->GetYSet();
}

CSet CStdAnalInfoManager::GetKeepOutSamSet()
{
    VELT_SHEET_OR("CStdAnalInfoManager::GetKeepOutSamSet-1", CSet(""));
    return m_pAnalDlg->GetKeptOutSampleSet();
}

CSet CStdAnalInfoManager::GetKeepOutXVarSet()
{
    VELT_SHEET_OR("CStdAnalInfoManager::GetKeepOutXVarSet-1", CSet(""));
    return m_pAnalDlg->GetKeptOutXSet();
}

CSet CStdAnalInfoManager::GetKeepOutYVarSet()
{
    VELT_SHEET_OR("CStdAnalInfoManager::GetKeepOutYVarSet-1", CSet(""));
    return m_pAnalDlg->GetKeptOutYSet();
}

CSet CStdAnalInfoManager::GetKeepOutRefSamSet()
{
    VELT_SHEET_OR("CStdAnalInfoManager::GetKeepOutRefSamSet-1", CSet(""));
    // This set is optional, so the sheet is asked whether it has one before the set is read.
    if (m_pAnalDlg->HasKeptOutRefSampleSet())
        return m_pAnalDlg->GetKeptOutRefSampleSet();
    return CSet("");
}

int CStdAnalInfoManager::LaunchAnalysisDialog()
{
    VELT_SHEET_OR("CStdAnalInfoManager::LaunchAnalysisDialog-1", 0);
    return anasheet::RunSheetForRun(*m_pAnalDlg, m_nModifiedFlags, m_pRun);
}

int CStdAnalInfoManager::GetProgressCompleteMode()
{
    const CResData* p = GetResult();
    const int nSize = p ? p->GetModelSize() : 0;
    // Without a result the size counts as 0, which gives 2. MayViewResult tests the same two
    // sizes, so the pair has to be changed in both places.
    return nSize == 2 || nSize == 3 ? 1 : 2;
}

bool CStdAnalInfoManager::MayViewResult()
{
    const CResData* p = GetResult();
    const int nSize = p ? p->GetModelSize() : 0;
    // True without a result as well, since size 0 is neither 2 nor 3.
    return !(nSize == 2 || nSize == 3);
}

std::string CStdAnalInfoManager::AskSaveResult()
{
    return anasheet::SaveQuestion(GetResult());
}

namespace {

// One template serves all event classes because their constructors take the same arguments: X, Y
// and samples, then the kept-out sets in that order. All six are CSet, so a swapped pair would
// still compile and log the wrong sets.
template <class Event>
std::unique_ptr<CDataEvent> Make(const CUser& user, const std::string& sName, CStdAnalInfoManager& m)
{
    return std::make_unique<Event>(user, std::time(nullptr), sName, m.GetXVarSet(), m.GetYVarSet(),
                                   m.GetSamSet(), m.GetKeepOutXVarSet(), m.GetKeepOutYVarSet(),
                                   m.GetKeepOutSamSet());
}

} // namespace

std::unique_ptr<CDataEvent> CStdAnalInfoManager::GetLogEntry(const std::string& sName)
{
    CResData* pRes = GetResult();
    // The event class depends on the result's type, so an entry can be made only while the manager
    // still holds the result, that is before ReleaseResult.
    if (!VCHECK_EXPR(pRes != nullptr, "GetResData() != NULL", "CStdAnalInfoManager::GetLogEntry"))
        return nullptr;
    const CUser& user = anasheet::LogUser();
    std::unique_ptr<CDataEvent> p;
    switch (pRes->GetFileTypeCode()) {
    case FTC_RES_STATISTICS:
        p = Make<CDataAnalStatsEvent>(user, sName, *this);
        break;
    case FTC_RES_PCA:
        p = Make<CDataAnalPCAEvent>(user, sName, *this);
        break;
    case FTC_RES_MCR:
        p = Make<CDataAnalMCREvent>(user, sName, *this);
        break;
    case FTC_RES_ANALYSIS_OF_EFFECTS:
        p = Make<CDataAnalAnaOfEffEvent>(user, sName, *this);
        break;
    case FTC_RES_RESPONSE_SURFACE:
        p = Make<CDataAnalRespSurfEvent>(user, sName, *this);
        break;
    case FTC_RES_PREDICTION:
        p = Make<CDataAnalPredEvent>(user, sName, *this);
        break;
    case FTC_RES_CLASSIFICATION:
        p = Make<CDataAnalClassEvent>(user, sName, *this);
        break;
    case FTC_RES_MLR:
        p = Make<CDataAnalMLREvent>(user, sName, *this);
        break;
    case FTC_RES_PLS1:
        p = Make<CDataAnalPLS1Event>(user, sName, *this);
        break;
    case FTC_RES_PLS2:
        p = Make<CDataAnalPLS2Event>(user, sName, *this);
        break;
    case FTC_RES_PCR:
        p = Make<CDataAnalPCREvent>(user, sName, *this);
        break;
    default:
        // A result type without an event class is reported, and the caller gets null.
        ReportAssertion("Illegal File Type Code", "CStdAnalInfoManager::GetLogEntry-1", __FILE__, __LINE__);
        return nullptr;
    }
    // The unchecked cast requires every class made in the switch to derive from CDataAnalEvent.
    // The event receives a plain pointer to a result it does not own.
    if (m_bViewResult)
        static_cast<CDataAnalEvent*>(p.get())->SetResultData(pRes);
    return p;
}
