/*
 * Decides what becomes of an analysis result once its run has ended: which file format number it
 * needs, and whether it is stored after a question or, when the session is forced to close,
 * without one. SaveResultToFile and KeepResultForForcedClose both end in StoreResult and share
 * m_bKeptForForcedClose and m_sProposedTitle. The forced path can run while a box of the asking
 * path is open, so the asking loop reads the flag again after the question and after the dialog.
 */
#include "appcore/AnalysisRun.h"

#include "appcore/AppCore.h"
#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/ErrorMsg.h"
#include "datatable/Data.h"
#include "eventlog/AnalEvents.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ScatterEvents.h"
#include "eventlog/ValueTransEvents.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"

#include <algorithm>
#include <filesystem>

void CRunResult::Init3DAnalysis(CData*, CData*, const CSet&, const CSet&, const CSet&, const CSet&,
                                const CSet&, const CSet&, const CSet&, const CSet&, const CSet&)
{
    ReportAssertion("Init3DAnalysis", "CResData::Init3DAnalysis-1", __FILE__, __LINE__);
    throw CInternErrException();
}

void CRunResult::CopyModelEvents(CDataEventLog&)
{
    VCHECK_EXPR(false, "pModel != NULL", "CAppCore::DoAnalysis-3");
}

// The question comes for a run with non-zero status, which means success, whose result is not to
// be viewed. Otherwise m_bResultSaved keeps its value.
void CAnalInfoManager::PostExitAnalysis()
{
    if (!m_bViewResult && m_nRunStatus != 0)
        m_bResultSaved = SaveResultToFile();
}

namespace {

template <class... Classes>
bool IsOneOf(const CDataEvent* p)
{
    return ((dynamic_cast<const Classes*>(p) != nullptr) || ...);
}

/// The oldest file format that knows the event's class; 16 for classes every format knows.
int FormatOfEvent(const CDataEvent* p)
{
    // The groups are tested from the highest format down and dynamic_cast also matches derived
    // classes, so an event that fits two groups gets the higher number.
    if (IsOneOf<CDataFillMissingEvent, CDataTransCenterScaleEvent, CDataTransSmoothMFEvent,
                CDataTransSmoothGaussianEvent, CDataTransSpectWN2NMEvent, CDataTransSpectNM2WNEvent>(p))
        return 20;
    if (IsOneOf<CDataTransNormAreaEvent, CDataTransNormUintVectEvent, CDataTransNormPeakEvent,
                CDataTransDerivNorGapEvent, CTransDerivGapSegmentEvent, CDataAnalMCREvent>(p))
        return 19;
    if (IsOneOf<CDataTransDerivSGoEvent, CDataTransSNVEvent, CDataTransEMSCEvent>(p))
        return 18;
    return 16;
}

} // namespace

// The version can rise but not fall along the log: events of formats 18 and 19 together give 19. A
// Micro model (size 3) starts at 20, the highest number FormatOfEvent returns.
int CAnalInfoManager::GetResultFileVersion()
{
    CRunResult* pRes = GetResData();
    if (!pRes)
        return 16;
    int version = pRes->GetModelSize() == 3 ? 20 : 16;
    const CDataEventLog& log = pRes->GetResultData().GetEventLog();
    for (int32_t i = 0; i < log.GetNumEvents(); ++i)
        version = std::max(version, FormatOfEvent(log.GetEvent(static_cast<size_t>(i))));
    return version;
}

std::string CAnalInfoManager::ProposedResultFolder() const
{
    std::string folder = m_pRawData ? m_pRawData->GetFileDirectory() : std::string();
    if (folder.empty()) {
        std::error_code ec;
        folder = std::filesystem::current_path(ec).string() + "/";
    }
    return folder;
}

// Callers must have checked the result and pAppCore, as both are used here without a test. The
// file type sets a floor under the version of the events: a plain log (16) is stored as 17 for
// FTC_RES_MSC and as 19 for FTC_RES_EMSC.
void CAnalInfoManager::StoreResult(const std::string& sPath)
{
    CRunResult* pRes = GetResData();
    const int32_t code = pRes->GetFileTypeCode();
    int version = GetResultFileVersion();
    if (code == FTC_RES_MSC)
        version = std::max(version, 17);
    else if (code == FTC_RES_EMSC)
        version = std::max(version, 19);
    CData& data = pRes->GetResultData();
    data.SetFormatNumber(version);
    CUser* pUser = pAppCore->IsNoUserLogin() ? nullptr : pAppCore->GetCurUser();
    data.SaveToFile(sPath, nullptr, pUser, true);
}

bool CAnalInfoManager::SaveResultToFile()
{
    if (!VCHECK(m_pRawData != nullptr, "CAnalInfoManager::SaveResultToFile-1"))
        return false;
    CRunResult* pRes = GetResData();
    if (!pRes || !pAppCore)
        return false;
    for (;;) {
        if (m_bKeptForForcedClose)
            return true;
        // The flag is read once more because the result may have been stored while the box was
        // open. In that case the answer no longer matters and the method returns true; a plain No
        // returns false.
        if (ExclamationMsg("%s", AskSaveResult().c_str()) != plat::IDYES || m_bKeptForForcedClose)
            return m_bKeptForForcedClose;
        CData& data = pRes->GetResultData();
        data.SetCreator(pAppCore->GetCreatorProgram(), pAppCore->GetCreatorVersion(),
                        pAppCore->GetCreatorFlag());
        const int32_t code = pRes->GetFileTypeCode();
        std::string ext;
        FTC2EXT(code, ext);
        // Kept in the member before the dialog opens, so that a forced close during the dialog
        // stores under the title the user sees.
        m_sProposedTitle = pAppCore->GetNewDocTitle(code, ProposedResultFolder());
        const std::string name = m_sProposedTitle + ext;
        // A cancelled dialog goes back to the question, whose No alone lets the result go; with no
        // window to ask in, nobody chooses again.
        std::string chosen;
        const bool bChosen = pAppCore->RunSaveResultDialog(name, ProposedResultFolder(), chosen);
        if (m_bKeptForForcedClose)
            return true;
        if (!bChosen && !plat::Hooks().HasMainWindow())
            return false;
        // A confirmed dialog with an empty name counts as cancelled and leads back to the
        // question.
        if (!bChosen || chosen.empty())
            continue;
        try {
            StoreResult(chosen);
            return true;
        } catch (const CFileException&) {
            // The dialog comes back for another place.
            ReportFailedSave("Unable to save result file", std::current_exception(), "");
        }
    }
}

// Returns the default record when there is no result or it was already kept, so a second call does
// not store it twice.
SKeptWork CAnalInfoManager::KeepResultForForcedClose(const std::string& sFolder)
{
    SKeptWork w;
    CRunResult* pRes = GetResData();
    if (!pRes || !pAppCore || m_bKeptForForcedClose)
        return w;
    const int32_t code = pRes->GetFileTypeCode();
    std::string sType, ext;
    FTC2Str(code, sType);
    FTC2EXT(code, ext);
    // The name the Save Result dialog proposed, where one is open; the same at every try.
    if (m_sProposedTitle.empty())
        m_sProposedTitle = pAppCore->GetNewDocTitle(code, ProposedResultFolder());
    const std::string title = m_sProposedTitle;
    w.sDocument = "the " + sType + " result " + title;
    CData& data = pRes->GetResultData();
    data.SetCreator(pAppCore->GetCreatorProgram(), pAppCore->GetCreatorVersion(), pAppCore->GetCreatorFlag());
    const std::string folder = sFolder.empty() ? ProposedResultFolder() : sFolder;
    std::string sPath;
    try {
        CTakenFileName taken = TakeFreeFileName(folder, title, ext);
        StoreResult(taken.Path());
        // Keep follows the store, so an exception from StoreResult skips it and the name is not
        // claimed for a file that was not written.
        taken.Keep();
        sPath = taken.Path();
    } catch (...) {
        // Another folder may take it (the data root, the user's own).
        ReportCaughtException("Unable to save result file", std::current_exception());
        w.eKept = SKeptWork::EKept::NotKept;
        w.sFolderTried = folder;
        return w;
    }
    // Set after success alone: a failed try leaves it false, and the caller can call again with
    // another folder.
    m_bKeptForForcedClose = true;
    w.eKept = SKeptWork::EKept::NewFile;
    w.sFile = data.GetFileName().empty() ? sPath : data.GetFileName();
    return w;
}
