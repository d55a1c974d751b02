// The result viewer's saving: the full save of the result file with its companions (the first save
// of a result from memory, Save As), the silent save that rewrites only the notes, log and defaults
// companions, the question before closing and the format number a full save stamps.
//
// Every file is written through plat::CSafeSave: the companion locks are released while the new
// files are put in place and taken again on every path, so that a failed save leaves both the
// files and the locks as they were.

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/Hourglass.h"
#include "eventlog/AnalEvents.h"
#include "eventlog/PretreatEvents.h"
#include "eventlog/ScatterEvents.h"
#include "eventlog/ValueTransEvents.h"
#include "numeric/Msg.h"
#include "platform/File.h"
#include "platform/SafeSave.h"
#include "platform/UserHooks.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "results/Model.h"
#include "results/ResData.h"
#include "store/KeptWork.h"
#include "store/User.h"
#include "viewer/PreViewerDoc.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

/// What a result whose save failed is then, in the box that says so.
const char kStaysOpen[] =
    "The result stays open with its changes; File > Save As... can save it in another folder.";

} // namespace

namespace {

template <class T>
bool Is(const CDataEvent* p)
{
    return dynamic_cast<const T*>(p) != nullptr;
}

CPreViewerDoc::SaveAsPrompt& Prompt()
{
    static CPreViewerDoc::SaveAsPrompt f;
    return f;
}

std::function<void(CPreViewerDoc&)>& AfterSaveAs()
{
    static std::function<void(CPreViewerDoc&)> f;
    return f;
}

} // namespace

CPreViewerDoc::SaveAsPrompt CPreViewerDoc::SetSaveAsPrompt(SaveAsPrompt f)
{
    SaveAsPrompt old = std::move(Prompt());
    Prompt() = std::move(f);
    return old;
}

std::function<void(CPreViewerDoc&)> CPreViewerDoc::SetAfterSaveAs(std::function<void(CPreViewerDoc&)> f)
{
    auto old = std::move(AfterSaveAs());
    AfterSaveAs() = std::move(f);
    return old;
}

int32_t CPreViewerDoc::ComputeFormatNumber() const
{
    const CResData* pRes = m_DocData.m_pResData;
    if (!pRes)
        return CFIB::DEFAULT_FORMAT_NUMBER;
    int32_t n = pRes->GetModelSize() == MS_MICRO ? 20 : 16;
    const CDataEventLog& log = pRes->GetEventLog();
    for (int32_t i = 0; i < log.GetNumEvents(); ++i) {
        const CDataEvent* e = log.GetEvent(static_cast<size_t>(i));
        if (Is<CDataFillMissingEvent>(e) || Is<CDataTransCenterScaleEvent>(e) ||
            Is<CDataTransSmoothMFEvent>(e) || Is<CDataTransSmoothGaussianEvent>(e) ||
            Is<CDataTransSpectWN2NMEvent>(e) || Is<CDataTransSpectNM2WNEvent>(e))
            n = 20;
        else if (Is<CDataTransNormAreaEvent>(e) || Is<CDataTransNormUintVectEvent>(e) ||
                 Is<CDataTransNormPeakEvent>(e) || Is<CDataTransDerivNorGapEvent>(e) ||
                 Is<CTransDerivGapSegmentEvent>(e) || Is<CDataAnalMCREvent>(e))
            n = n == 20 ? 20 : 19;
        else if (Is<CDataTransDerivSGoEvent>(e) || Is<CDataTransSNVEvent>(e) || Is<CDataTransEMSCEvent>(e))
            n = std::max(n, 18);
    }
    return n;
}

void CPreViewerDoc::StampFormatNumber()
{
    CResData* pRes = m_DocData.m_pResData;
    // A result read from a file of the older layouts is written in the current one, so it is
    // stamped as a new result would be (as the tables are); any other number stays.
    if (!pRes || (pRes->GetFormatNumber() != CFIB::DEFAULT_FORMAT_NUMBER &&
                  pRes->GetFormatNumber() >= CData::FIRST_CURRENT_LAYOUT_FORMAT))
        return;
    switch (m_nFTC) {
    case FTC_RES_STATISTICS:
    case FTC_RES_PCA:
    case FTC_RES_MCR:
    case FTC_RES_ANALYSIS_OF_EFFECTS:
    case FTC_RES_RESPONSE_SURFACE:
    case FTC_RES_PREDICTION:
    case FTC_RES_CLASSIFICATION:
    case FTC_RES_MLR:
    case FTC_RES_PLS1:
    case FTC_RES_PLS2:
    case FTC_RES_PCR:
        pRes->SetFormatNumber(ComputeFormatNumber());
        break;
    case FTC_RES_3DPREDICTION:
    case FTC_RES_3DPLS:
    case FTC_RES_EMSC:
        pRes->SetFormatNumber(18);
        break;
    case FTC_RES_MSC:
        pRes->SetFormatNumber(16);
        break;
    default:
        VCHECK_EXPR(false, "Invalid File type code", "CPreViewerDoc::OnFileSaveAs");
        break;
    }
}

bool CPreViewerDoc::CanFileSave() const
{
    return HasUnsavedChanges() && !m_bReadOnly;
}

bool CPreViewerDoc::HasUnsavedChanges() const
{
    // A pane changed after the opening or the last save is written by the next save.
    return m_bResultModified || (m_bIsInitialized && !m_bReadOnly && ShownStateDigest() != m_sShownState);
}

bool CPreViewerDoc::OnFileSave()
{
    CResData* pRes = m_DocData.m_pResData;
    if (!VCHECK_EXPR(pRes != nullptr, "m_DocData.ResData()", "CPreViewerDoc::OnFileSave"))
        return false;
    try {
        if (pRes->GetFileName().empty())
            return OnFileSaveAs();
        return SilentSave();
    } catch (...) {
        ReportFailedSave("Unable to save document", std::current_exception(), kStaysOpen);
        return false;
    }
}

std::string CPreViewerDoc::GetTitle() const
{
    const CResData* pRes = m_DocData.m_pResData;
    if (pRes && !pRes->GetFileName().empty())
        return pRes->GetFileTitle();
    return m_DocData.m_sFileName;
}

bool CPreViewerDoc::OnFileSaveAs()
{
    // A result never saved, or open read-only, is proposed a name that no file of the folder bears
    // (its companions' neither): its title there may be another file's, whose "Replace?" Return
    // answers No.
    const CResData* pRes = m_DocData.m_pResData;
    const bool bFreeName = pRes && (pRes->GetFileName().empty() || m_bReadOnly);
    return SaveAsChosen([bFreeName](const std::string& sName, const std::string& sDir, std::string& sPath) {
        const std::filesystem::path name(sName);
        const std::string sProposed =
            bFreeName ? FreeFileName(sDir, name.stem().string(), name.extension().string()) : sName;
        return Prompt() && Prompt()(sProposed, sDir, sPath);
    });
}

bool CPreViewerDoc::SaveAsChosen(const SaveAsPrompt& choose)
{
    CResData* pRes = m_DocData.m_pResData;
    if (!VCHECK_EXPR(pRes != nullptr, "m_DocData.ResData()", "CPreViewerDoc::OnFileSaveAs"))
        return false;
    const CUserTime created = pRes->GetCreated();
    const int32_t nFormat = pRes->GetFormatNumber();
    bool bSavedAs = false;
    try {
        CUserTime& c = pRes->GetCreated();
        if (const CUser* pUser = ViewerCurUser()) {
            c.SetUserName(pUser->GetName());
            c.SetUserInitials(pUser->GetInitials());
        }
        c.SetTime(static_cast<int64_t>(std::time(nullptr)));
        StampFormatNumber();
        std::string sExt;
        FTC2EXT(m_nFTC, sExt);
        std::string sName =
            pRes->GetFileTitle().empty() ? std::string() : pRes->GetFileTitle() + pRes->GetFileExtension();
        if (sName.empty())
            sName = GetTitle() + sExt;
        std::string sDir = pRes->GetFileDirectory();
        if (sDir.empty()) {
            std::error_code ec;
            sDir = std::filesystem::current_path(ec).string();
        }
        std::string sPath;
        if (choose(sName, sDir, sPath) && !sPath.empty()) {
            if (plat::IsSamePath(sPath,
                                 pRes->GetFileName().empty() ? m_DocData.m_sFileName : pRes->GetFileName())) {
                // Under its own name the result file is not written: the silent save goes by the
                // numbers the file has (an old log stays as it is).
                pRes->GetCreated() = created;
                pRes->SetFormatNumber(nFormat);
                SilentSave();
            } else if (OnSaveDocument(sPath)) {
                bSavedAs = true;
                if (AfterSaveAs())
                    AfterSaveAs()(*this);
            }
        }
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
    // Nothing written under the new name: the result is as it was (a later silent save writes its
    // companions by the old number).
    if (!bSavedAs) {
        pRes->GetCreated() = created;
        pRes->SetFormatNumber(nFormat);
    }
    return bSavedAs;
}

void CPreViewerDoc::LockCompanions(const std::string& sPath)
{
    auto lock = [](CFileLock& l, const std::string& sName) {
        l.Unlock();
        const std::string found = FindCompanionFile(sName);
        if (found.empty())
            return;
        l.SetFileName(found.c_str());
        l.Lock();
    };
    CResData* pRes = m_DocData.m_pResData;
    lock(m_ResultLock, sPath);
    lock(m_NotesLock, CFIB::GetNotesFileName(sPath));
    lock(m_LogLock, CFIB::GetLogFileName(sPath));
    lock(m_DefaultsLock, CFIB::GetDefaultsFileName(sPath));
    if (pRes && pRes->GetWarningsOn())
        lock(m_WarningsLock, CFIB::GetObjWarnFileName(sPath));
}

bool CPreViewerDoc::OnSaveDocument(const std::string& sPath)
{
    CResData* pRes = m_DocData.m_pResData;
    if (!VCHECK_EXPR(pRes != nullptr, "m_DocData.ResData()", "CPreViewerDoc::OnSaveDocument"))
        return false;
    CHourglass wait;
    const std::string sOld = pRes->GetFileName();
    try {
        pRes->SetCreator(CFIB::CREATOR_PROGRAM, CFIB::CREATOR_VERSION, true);
        UnlockAll();
        SaveViewerSettings();
        m_ResDepOpt.LoadOptions(pRes, false);
        pRes->SaveToFile(sPath, nullptr, ViewerCurUser(), true);
    } catch (...) {
        // The old files are as they were: lock them again.
        if (!sOld.empty() && !m_bReadOnly)
            LockCompanions(sOld);
        ReportFailedSave("Unable to save document", std::current_exception(), kStaysOpen);
        return false;
    }
    m_bReadOnly = false;
    LockCompanions(pRes->GetFileName());
    m_DocData.m_sFileName = pRes->GetFileName();
    if (IViewerPane* p = m_apSubView[static_cast<size_t>(m_nActiveSV)].get())
        if (auto* pSV = dynamic_cast<CSubView*>(p))
            pSV->UpdateSiblings(0, nullptr);
    SetModifiedState(1, false);
    m_sShownState = ShownStateDigest();
    return true;
}

bool CPreViewerDoc::SilentSave()
{
    CResData* pRes = m_DocData.m_pResData;
    if (!pRes || m_bReadOnly)
        return true;
    const std::string sPath = pRes->GetFileName();
    if (sPath.empty())
        return true;
    CHourglass wait;
    try {
        SaveViewerSettings();
        if (m_bResultModified) {
            plat::CSafeSaveGroup group;
            auto add = [&group](const std::string& sFile, const std::function<void(plat::CFile&)>& write) {
                try {
                    write(group.Add(sFile).File());
                } catch (const CExtFileException&) {
                    throw;
                } catch (const CFileException& e) {
                    throw CExtFileException(e, sFile);
                }
            };
            // The locks are given up while the new files are put in place and taken again after,
            // also when the save fails.
            struct SRelock {
                CPreViewerDoc& doc;
                std::string path;
                ~SRelock() { doc.LockCompanions(path); }
            } relock{*this, sPath};
            UnlockAll();
            const std::string sNotes = CFIB::GetNotesFileName(sPath);
            if (!sNotes.empty()) {
                std::string text;
                for (const std::string& line : pRes->GetNotes())
                    text += line;
                add(FindCompanionFile(sNotes).empty() ? sNotes : FindCompanionFile(sNotes),
                    [&text](plat::CFile& f) { f.Write(text.data(), text.size()); });
            }
            // A log of the older formats stays as it is (it is not read, and the result cannot
            // write that format).
            const std::string sLog = FindCompanionFile(CFIB::GetLogFileName(sPath));
            if (!sLog.empty() && pRes->GetFormatNumber() >= 6)
                add(sLog, [pRes](plat::CFile& f) { pRes->GetEventLog().Save(f, 0); });
            m_ResDepOpt.LoadOptions(pRes, false);
            pRes->AddDefaultsCompanion(sPath, ViewerCurUser(), group);
            group.CommitAll();
        }
    } catch (...) {
        ReportFailedSave("Unable to perform silent save", std::current_exception(), kStaysOpen);
        return false;
    }
    SetModifiedState(1, false);
    m_sShownState = ShownStateDigest();
    return true;
}

bool CPreViewerDoc::SaveModified()
{
    CResData* pRes = m_DocData.m_pResData;
    // After the end of the session's keeping nobody is there to answer.
    if (!pRes || m_bKeptForForcedClose)
        return true;
    const bool bHasFile = !pRes->GetFileName().empty();
    if (!m_bResultModified || m_bReadOnly) {
        // Only a successful silent save lets the viewer close: edited notes are never lost.
        return !bHasFile || SilentSave();
    }
    if (bHasFile)
        return SilentSave();
    std::string sType;
    FTC2Str(m_nFTC, sType);
    const std::string q = "Do you want to save the " + sType + " result in " + GetTitle() + "?";
    // Yes is the default: Return never throws the result away. A close that cannot be refused
    // does not come here (KeepForForcedClose).
    const int answer = plat::Hooks().MessageBox(q, plat::MB_YESNOCANCEL | plat::MB_ICONWARNING, 0);
    if (answer == plat::IDYES) {
        OnFileSave();
        return !m_bResultModified;
    }
    if (answer == plat::IDNO) {
        SetModifiedState(1, false);
        return true;
    }
    return false;
}

SKeptWork CPreViewerDoc::KeepForForcedClose(const std::string& sFolder)
{
    SKeptWork w;
    std::string sType;
    FTC2Str(m_nFTC, sType);
    w.sDocument = "the " + sType + " result " + GetTitle();
    m_bKeptForForcedClose = true;
    CResData* pRes = m_DocData.m_pResData;
    if (!pRes || !m_bResultModified || m_bReadOnly)
        return w;
    // A result with a file is saved silently, one never saved under a free name taken exclusively
    // in the folder Save As proposes.
    if (!pRes->GetFileName().empty()) {
        if (!SilentSave())
            w.eKept = SKeptWork::EKept::NotKept;
        return w;
    }
    std::optional<CTakenFileName> taken;
    std::string sTried;
    const bool bSaved =
        SaveAsChosen([&](const std::string& sName, const std::string& sDir, std::string& sPath) {
            const std::filesystem::path name(sName);
            sTried = sFolder.empty() ? sDir : sFolder;
            taken.emplace(TakeFreeFileName(sTried, name.stem().string(), name.extension().string()));
            sPath = taken->Path();
            return true;
        });
    if (!bSaved) {
        w.eKept = SKeptWork::EKept::NotKept;
        w.sFolderTried = sTried;
        return w;
    }
    taken->Keep();
    w.eKept = SKeptWork::EKept::NewFile;
    w.sFile = pRes->GetFileName();
    return w;
}
