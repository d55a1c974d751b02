#include "appcore/AppCore.h"

#include "appcore/DataRootRights.h"
#include "appcore/ResDataRun.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/ProgressIndicator.h"
#include "datatable/Data.h"
#include "engine/Threads.h"
#include "impexp/AsciiHandler.h"
#include "impexp/ImportContext.h"
#include "impexp/ResModelExport.h"
#include "kernels/LargeBlocks.h"
#include "numeric/Msg.h"
#include "platform/FileRights.h"
#include "platform/SafeSave.h"
#include "platform/UserHooks.h"
#include "store/Directory.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/System.h"
#include "store/User.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

CAppCore* pAppCore = nullptr;

namespace {

std::chrono::milliseconds g_loginFailureDelay{1000};

constexpr const char* kSystemLockName = "VELTRANE.LCK";

/// The data root's new files and every file of its system folder take their folder's rights;
/// the leftovers of stopped saves in both folders go.
void UseDataRootFolders(const std::string& sRoot, const std::string& sSystem)
{
    plat::SetPrivateSaveFolder(sRoot, false);
    plat::SetPrivateSaveFolder(sSystem, true);
    plat::RemoveSaveLeftovers(sRoot);
    plat::RemoveSaveLeftovers(sSystem);
}

/// The box of a system file that was found but cannot be used: which file, and why. Nobody logs
/// in with it; the box says how to go on.
void ReportUnusableSystemFile(const std::string& sName, const std::string& sDir, const std::string& sHint,
                              const CFileException& e)
{
    std::string cause;
    FileExceptionCause2Str(e.m_cause, cause);
    // Causes below 100 but the end of the file are the operating system's: the file is there but
    // cannot be read.
    if (e.m_cause < FE_NOT_KEST_FILE && e.m_cause != CFileException::endOfFile) {
        KestErrorMsg(&e, StrFormat("System file (%s) at %s cannot be read:\n%s\n\nPlease contact your "
                                   "system administrator",
                                   sName.c_str(), sDir.c_str(), cause.c_str())
                             .c_str());
        return;
    }
    if (e.m_cause == FE_NOT_KEST_FILE || e.m_cause == FE_WRONG_FILE_TYPE)
        cause = "Not a Veltrane system file";
    KestErrorMsg(&e, StrFormat("System file (%s) at %s is damaged:\n%s\n\nNobody can log in with it: "
                               "restore %s%s from a backup.\nTo begin with a new data root instead, "
                               "%s.\nPlease contact your system administrator",
                               sName.c_str(), sDir.c_str(), cause.c_str(), sDir.c_str(), sName.c_str(),
                               sHint.c_str())
                         .c_str());
}

/// The group as a command names it: its name, or its number where it has none.
std::string GroupOfCommand(gid_t gid)
{
    const std::string name = dataroot::GroupName(gid);
    return name.starts_with("group id ") ? std::to_string(gid) : name;
}

/// Who the data root serves, for the boxes: "the account that owns it", and its group's accounts.
std::string Served(const dataroot::SShare& share)
{
    if (share.bGroup)
        return "a data root serves the account that owns it and the accounts of the group it is shared "
               "with (" +
               dataroot::GroupName(share.group) + ")";
    return "a data root serves the account that owns it, and the accounts of its group where its owner "
           "shares it with them";
}

/// The box of a data root whose folder, system file or link is not as the accounts it serves
/// keep it: which one, what it allows, and how to go on. Nobody logs in with it.
void ReportDataRootFault(const dataroot::SCheck& check, const std::string& sHint, bool bFolder = true)
{
    using dataroot::EFault;
    const CExtFileException e(CFileException::accessDenied, check.sPath);
    const std::string owner = dataroot::AccountName(check.owner);
    const std::string group = dataroot::GroupName(check.share.group);
    const char* path = check.sPath.c_str();
    std::string text;
    switch (check.fault) {
    case EFault::OtherOwner: {
        const std::string who = check.share.bGroup ? "an account (" + owner + ") that is not in the group (" +
                                                         group + ") the data root is shared with"
                                                   : "another account (" + owner + ")";
        text = StrFormat("The folder %s of the data root belongs to %s%s: that account could replace the "
                         "system file in it and so choose the users and their passwords.\n\nNobody can log "
                         "in with this data root: %s.\nTo use a data root of this account's own, %s.",
                         path, who.c_str(), check.bOthersWrite ? ", and other accounts can write it" : "",
                         Served(check.share).c_str(), sHint.c_str());
        break;
    }
    case EFault::OthersWrite: {
        const std::string what = bFolder ? StrFormat("the folder %s of the data root", path)
                                         : StrFormat("the system file %s", path);
        const std::string who = !check.bGroupWrite
                                    ? "Other accounts"
                                    : "The accounts of the group (" + dataroot::GroupName(check.group) +
                                          "), which the data root is not shared with,";
        const bool bRegroup = check.bGroupWrite && check.share.bGroup;
        const std::string fix =
            !check.bGroupWrite ? StrFormat("chmod o-w %s", path)
            : bRegroup         ? StrFormat("chgrp %s %s", GroupOfCommand(check.share.group).c_str(), path)
                               : StrFormat("chmod g-w %s", path);
        text =
            StrFormat("%s can write %s: any of them could %s and so choose the users and their "
                      "passwords.\n\nNobody can log in with this data root until the owner (%s) %s:\n    "
                      "%s\nTo use a data root of this account's own instead, %s.",
                      who.c_str(), what.c_str(), bFolder ? "replace the system file in it" : "rewrite it",
                      owner.c_str(),
                      bRegroup ? "gives it the group the data root is shared with" : "takes that right away",
                      fix.c_str(), sHint.c_str());
        break;
    }
    case EFault::NotInGroup:
        text = StrFormat("The folder %s of the data root is shared with the accounts of the group (%s), and "
                         "this account (%s) is not one of them: those accounts could replace the system "
                         "file in it and so choose the users and their passwords.\n\nNobody can log in "
                         "with this data root from this account until the system administrator adds it to "
                         "that group and it logs in again.\nTo use a data root of this account's own "
                         "instead, %s.",
                         path, group.c_str(), dataroot::AccountName(::geteuid()).c_str(), sHint.c_str());
        break;
    case EFault::Missing:
    case EFault::None:
        return;
    }
    KestErrorMsg(&e, text.c_str());
}

/// The box of a data root that is not there: where the setting says it is, and how to go on.
void ReportMissingDataRoot(const std::string& sRoot, const std::string& sHint)
{
    InformationMsg("The data root could not be found: there is no folder %s, where the setting \"Path\" of "
                   "the program says it is.\n\nIf the folder was moved or renamed, put it back there.\nTo "
                   "begin with a new data root instead, %s.",
                   sRoot.c_str(), sHint.c_str());
}

/// The box that says, once, what the start closed of a private data root.
void ReportClosedDataRoot(const std::string& sRoot, const std::vector<std::string>& closed)
{
    std::string lines;
    for (const std::string& line : closed)
        lines += "    " + line + "\n";
    InformationMsg("Other accounts could read the data root %s (earlier versions of the program left it "
                   "so). It is now this account's alone:\n%s\nTo share a data root with the accounts of a "
                   "group, its owner gives that group write on the data root and its SYSTEM folder (see "
                   "Help, \"Users, login and the system file\").",
                   sRoot.c_str(), lines.c_str());
}

/// The box of a system file that belongs to an account the data root does not serve. Nobody logs in
/// with it.
void ReportForeignSystemFile(const std::string& sPath, uid_t owner, const dataroot::SShare& share,
                             const std::string& sHint)
{
    const CExtFileException e(FE_SYSTEM_NOT_OWN, sPath);
    const std::string who =
        share.bGroup ? "an account (" + dataroot::AccountName(owner) + ") that is not in the group (" +
                           dataroot::GroupName(share.group) + ") the data root is shared with"
                     : "another account (" + dataroot::AccountName(owner) + ")";
    KestErrorMsg(&e, StrFormat("The system file %s belongs to %s, which may have put it there to choose the "
                               "users and their passwords.\n\nNobody can log in with it: restore %s system "
                               "file from a backup.\nTo begin with a new data root instead, %s.",
                               sPath.c_str(), who.c_str(),
                               share.bGroup ? "the data root's" : "this account's own", sHint.c_str())
                         .c_str());
}

/// Ends a wait cursor when it goes out of scope.
class CWaitCursorScope {
public:
    CWaitCursorScope() { plat::Hooks().BeginWaitCursor(); }
    ~CWaitCursorScope() { plat::Hooks().EndWaitCursor(); }
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;
};

std::string WithSlash(std::string s)
{
    if (!s.empty() && s.back() != '/')
        s += '/';
    return s;
}

bool IsRegularFile(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// A model export's record as the core's current analysis, for the engine's callbacks.
class CCoreExportHost : public IModelExportHost {
public:
    explicit CCoreExportHost(CAppCore& core) : m_core(core) {}
    /// An analysis that is current already stays so: the export does not run.
    void InitExportModel(CResModelExportData& record, const CSet& transSet) override
    {
        auto run = std::make_unique<CResDataRun>(record);
        m_core.InitExportModel(run.get(), transSet);
        if (m_core.GetCurRunResult() != run.get())
            throw CInternErrException();
        m_pRun = std::move(run);
    }
    void ExitExportModel() override
    {
        if (!m_pRun)
            return;
        m_core.ExitExportModel();
        m_pRun.reset();
    }

private:
    CAppCore& m_core;
    std::unique_ptr<CResDataRun> m_pRun;
};

// The current user's editor format and the current file type code, for the imports.
class CCoreImportContext : public IImportContext {
public:
    explicit CCoreImportContext(CAppCore& core) : m_core(core) {}
    void GetEditorFormat(int32_t& nType, int32_t& nDecimals) override
    {
        if (const CUserDefs* d = m_core.GetCurUserDefs()) {
            if (const int32_t n = d->GetEdFormat(); n > 0)
                nType = n;
            if (const int32_t n = d->GetEdDecimals(); n >= 0)
                nDecimals = n;
        }
    }
    void SetCurFileTypeCode(int32_t nCode) override { m_core.SetCurFileTypeCode(nCode); }

private:
    CAppCore& m_core;
};

} // namespace

// ---- construction -------------------------------------------------------------------------------

CAppCore::CAppCore(int nCreatorProgram, int nCreatorVersion, bool bRunEmbedded)
    : m_nCreatorProgram(nCreatorProgram), m_nCreatorVersion(nCreatorVersion), m_bRunEmbedded(bRunEmbedded)
{
    m_pOldEngineHost = InstallEngineHost(this);
    m_pExportHost = std::make_unique<CCoreExportHost>(*this);
    m_pOldExportHost = InstallModelExportHost(m_pExportHost.get());
    m_pImportContext = std::make_unique<CCoreImportContext>(*this);
    m_pOldImportContext = SetImportContext(m_pImportContext.get());
}

CAppCore::~CAppCore()
{
    DeleteViewerPalette();
    SetImportContext(m_pOldImportContext);
    InstallModelExportHost(m_pOldExportHost);
    InstallEngineHost(m_pOldEngineHost);
    m_pLoginSignature.reset();
}

std::string CAppCore::GetProgramPath() const
{
    std::string buf(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return {};
    buf.resize(static_cast<size_t>(n));
    return buf;
}

bool CAppCore::Initialize()
{
    auto system = std::make_unique<CSystem>();
    system->Initialize();
    m_pSystem = std::move(system);

    const std::string program = GetProgramPath();
    const auto slash = program.rfind('/');
    if (VCHECK(slash != std::string::npos, "CAppCore::Initialize-1"))
        m_sProgramDir = program.substr(0, slash + 1);

    if (m_sInstalledPath.empty()) {
        InformationMsg(
            "The program has not been installed correctly.\n\nRemove the current installation, and "
            "try installing one more time.\nPlease contact your system administrator.");
        return false;
    }
    m_sDataRoot = WithSlash(m_sInstalledPath);
    m_sSystemDir = m_sDataRoot + SYSTEM_SUBDIR;
    // Whoever can replace the system file chooses the users: its folders must be kept by the
    // accounts the data root serves.
    const dataroot::SCheck check = dataroot::SecureDataRoot(m_sDataRoot, m_sSystemDir);
    if (check.fault != dataroot::EFault::None) {
        m_pSystem.reset();
        if (check.fault == dataroot::EFault::Missing)
            ReportMissingDataRoot(check.sPath, NewDataRootHint(m_sDataRoot));
        else
            ReportDataRootFault(check, NewDataRootHint(m_sDataRoot));
        return false;
    }
    m_dataRootShare = check.share;
    UseDataRootFolders(m_sDataRoot, m_sSystemDir);
    if (!check.closed.empty())
        ReportClosedDataRoot(m_sDataRoot, check.closed);

    const std::string sysFile = GetSystemFilePath();
    if (!IsRegularFile(sysFile)) {
        InformationMsg(
            "System file (%s) could not be found at %s\nMake sure the program is installed correctly",
            m_sSystemFileName.c_str(), m_sSystemDir.c_str());
        return false;
    }
    if (const dataroot::SCheck file = dataroot::CheckSystemFile(sysFile, m_dataRootShare);
        file.fault != dataroot::EFault::None) {
        m_pSystem.reset();
        if (file.fault == dataroot::EFault::OtherOwner)
            ReportForeignSystemFile(sysFile, file.owner, m_dataRootShare, NewDataRootHint(m_sDataRoot));
        else
            ReportDataRootFault(file, NewDataRootHint(m_sDataRoot), false);
        return false;
    }
    auto loaded = std::make_unique<CSystem>();
    loaded->Initialize();
    try {
        loaded->LoadFromFile(sysFile);
    } catch (const CFileException& e) {
        // No login starts without the installation's own record.
        m_pSystem.reset();
        ReportUnusableSystemFile(m_sSystemFileName, m_sSystemDir, NewDataRootHint(m_sDataRoot), e);
        return false;
    }
    m_bSystemFileChecked = loaded->WasReadWithCheck();
    m_pSystem = std::move(loaded);
    // Text import and export use the installation's missing-value texts.
    UseSystemMissingValueReps(*m_pSystem);

    CountLoginSignatures();
    FillExamplesFolder(m_sDataRoot + "EXAMPLES", FindExamplesSource());
    if (!m_pRunTimeContextDir) {
        m_pRunTimeContextDir = std::make_unique<CDirectory>();
        m_pRunTimeContextDir->Initialize();
    }
    return true;
}

std::string CAppCore::NewDataRootHint(const std::string& sRoot) const
{
    return "change the setting \"Path\" of the program, which names the data root " + sRoot;
}

CDirectory* CAppCore::GetRunTimeContextDir() const
{
    VCHECK(m_pRunTimeContextDir != nullptr, "CAppCore::GetRunTimeContextDir-1");
    return m_pRunTimeContextDir.get();
}

// ---- users and login ----------------------------------------------------------------------------

void CAppCore::SetLoginFailureDelay(std::chrono::milliseconds d)
{
    g_loginFailureDelay = d;
}

CUser* CAppCore::GetCurUser() const
{
    VCHECK(!m_bNoUserLogin, "CAppCore::GetCurUser-1");
    return m_pCurUser;
}

CUserDefs* CAppCore::GetCurUserDefs() const
{
    VCHECK(!m_bNoUserLogin, "CAppCore::GetCurUserDefs-1");
    return m_pCurUserDefs.get();
}

std::string CAppCore::GetUserInitials(const std::string& sName) const
{
    if (!VCHECK(m_pSystem != nullptr, "CAppCore::GetUserInitials-1"))
        return {};
    for (const auto& u : m_pSystem->GetUserList())
        if (u->GetName() == sName)
            return u->GetInitials();
    return {};
}

int CAppCore::CountLoginSignatures()
{
    if (!m_pSystem)
        return 0;
    for (auto& u : m_pSystem->GetUserList())
        u->SetLoggedIn(false);
    std::vector<std::string> initials;
    const int count = CSignature::Count(m_sSystemDir, SIGNATURE_BASE, &initials);
    for (const auto& ini : initials) {
        for (auto& u : m_pSystem->GetUserList()) {
            const std::string& ui = u->GetInitials();
            if (ui.size() == ini.size() && std::equal(ui.begin(), ui.end(), ini.begin(), [](char a, char b) {
                    return std::toupper(static_cast<unsigned char>(a)) ==
                           std::toupper(static_cast<unsigned char>(b));
                })) {
                u->SetLoggedIn(true);
                break;
            }
        }
    }
    return count;
}

bool CAppCore::LoginSignatureExists(const std::string& sInitials) const
{
    if (!VCHECK(!sInitials.empty(), "CAppCore::LoginSignatureExists-1"))
        return false;
    return CSignature::Exists(m_sSystemDir, SIGNATURE_BASE, sInitials);
}

void CAppCore::AddLoginSignature(const std::string& sInitials)
{
    VCHECK(!sInitials.empty(), "CAppCore::AddLoginSignature-1");
    if (!VCHECK(m_pLoginSignature == nullptr, "CAppCore::AddLoginSignature-2"))
        return;
    m_pLoginSignature = std::make_unique<CSignature>(m_sSystemDir, SIGNATURE_BASE, sInitials);
}

void CAppCore::RemoveLoginSignature(const std::string& sInitials)
{
    VCHECK(!sInitials.empty(), "CAppCore::RemoveLoginSignature-1");
    VCHECK(m_pLoginSignature != nullptr, "CAppCore::RemoveLoginSignature-2");
    m_pLoginSignature.reset();
}

template <class Change>
void CAppCore::RewriteSystem(Change change)
{
    UpdateSystem([&](CSystem& s, plat::CSafeSaveGroup&) { change(s); });
}

void CAppCore::UpdateSystem(const std::function<void(CSystem&, plat::CSafeSaveGroup&)>& change)
{
    const std::string sysFile = GetSystemFilePath();
    const std::string lockFile = m_sSystemDir + kSystemLockName;
    // Given its folder's rights before it is opened (an existing one is left as it is).
    if (const int fd = ::open(lockFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) {
        (void)plat::GiveFileRights(fd, plat::FileRightsIn(m_sSystemDir)); // whatever the umask took
        ::close(fd);
    }
    plat::CFile lock;
    plat::CFileException error;
    bool bLocked = false;
    for (int attempt = 0; attempt < 50 && !bLocked; ++attempt) {
        bLocked = lock.Open(lockFile,
                            plat::CFile::modeCreate | plat::CFile::modeNoTruncate |
                                plat::CFile::modeReadWrite | plat::CFile::shareExclusive,
                            &error);
        if (!bLocked && error.m_cause != plat::CFileException::sharingViolation)
            break;
        if (!bLocked)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!bLocked)
        throw CExtFileException(error, lockFile);

    // What an account the data root does not serve put there, or a file stripped of its check
    // while this one ran, is not sealed with a check of this program's.
    if (dataroot::CheckSystemFile(sysFile, m_dataRootShare).fault == dataroot::EFault::OtherOwner)
        throw CExtFileException(FE_SYSTEM_NOT_OWN, sysFile);
    auto fresh = std::make_unique<CSystem>();
    fresh->Initialize();
    fresh->LoadFromFile(sysFile);
    if (m_bSystemFileChecked && !fresh->WasReadWithCheck())
        throw CExtFileException(FE_SYSTEM_CHANGED, sysFile);
    {
        plat::CSafeSaveGroup group;
        change(*fresh, group);
        fresh->SetCreator(m_nCreatorProgram, m_nCreatorVersion, true);
        fresh->SaveIntoGroup(group, sysFile, nullptr, nullptr, false);
        try {
            group.CommitAll();
        } catch (const CExtFileException&) {
            throw;
        } catch (const CFileException& e) {
            throw CExtFileException(e, e.m_strFileName.empty() ? sysFile : e.m_strFileName);
        }
    }
    lock.Abort();

    const std::string curName = m_pCurUser ? m_pCurUser->GetName() : std::string();
    m_pSystem = std::move(fresh);
    m_bSystemFileChecked = true;
    if (!curName.empty())
        m_pCurUser = m_pSystem->FindUser(curName);
    UseSystemMissingValueReps(*m_pSystem);
    CountLoginSignatures();
}

bool CAppCore::Login(const std::string& sName)
{
    if (!m_pSystem)
        return false;
    const bool bSupervisor = sName == SUPERVISOR_NAME;
    CUser* pUser = nullptr;
    if (!bSupervisor) {
        pUser = m_pSystem->FindUser(sName);
        if (!pUser)
            return false;
        if (!CUser::IsValidInitials(pUser->GetInitials()))
            return false;
    }
    const std::string initials = bSupervisor ? SUPERVISOR_INITIALS : pUser->GetInitials();
    try {
        AddLoginSignature(initials);
        if (!bSupervisor && !m_pSystem->GetPasswordRequired()) {
            FinishUserLogin(pUser);
            return true;
        }
        if (LoginWithPassword(bSupervisor ? std::string(SUPERVISOR_NAME) : pUser->GetName(), pUser))
            return true;
        m_pLoginSignature.reset();
        return false;
    } catch (...) {
        m_pLoginSignature.reset();
        m_pCurUser = nullptr;
        m_pCurUserDefs.reset();
        m_bNoUserLogin = true;
        ReportCaughtException("Unable to login", std::current_exception());
        return false;
    }
}

bool CAppCore::LoginWithPassword(const std::string& sName, CUser* pUser)
{
    const bool bSupervisor = pUser == nullptr;
    if (bSupervisor ? !m_pSystem->HasSupervisorPassword() : !pUser->HasPassword()) {
        // The first password (the supervisor's, or a user's who never had one now that one is
        // required): there is no old one to ask for; the new one is set and the login goes on.
        std::string sOld, sNew;
        if (!RunChangePasswordDlg(sName, true, sOld, sNew))
            return false;
        if (!IsValidNewPassword(sNew)) {
            InformationMsg("Passwords must contain numbers and letters");
            return false;
        }
        if (bSupervisor) {
            RewriteSystem([&](CSystem& s) { s.SetSupervisorPassword(sNew); });
            m_pCurUser = nullptr;
            m_bNoUserLogin = false;
            return true;
        }
        const std::string userName = pUser->GetName();
        RewriteSystem([&](CSystem& s) {
            if (CUser* u = s.FindUser(userName)) {
                u->SetPassword(sNew);
                u->SetPasswordExpiryTime(CurrentTime() + kPasswordLifetime);
            }
        });
        // The system record was read again: the user is the new record's.
        CUser* pFresh = m_pSystem->FindUser(userName);
        if (!pFresh)
            return false;
        FinishUserLogin(pFresh);
        return true;
    }
    for (int attempt = 1; attempt <= 3; ++attempt) {
        std::string sPassword;
        if (!RunPasswordDlg(sName, sPassword))
            return false;
        const bool bMatch =
            bSupervisor ? m_pSystem->CheckSupervisorPassword(sPassword) : pUser->CheckPassword(sPassword);
        if (!bMatch) {
            InformationMsg("Invalid password for %s", sName.c_str());
            std::this_thread::sleep_for(g_loginFailureDelay * attempt);
            continue;
        }
        if (!bSupervisor && m_pSystem->GetPasswordExpires()) {
            // Each user's password has its own date; a record without one keeps the system's.
            const int64_t expiry = pUser->GetPasswordExpiryTime() != 0 ? pUser->GetPasswordExpiryTime()
                                                                       : m_pSystem->GetPasswordExpiryTime();
            const int64_t days = (expiry - CurrentTime()) / 86400;
            if (days < 1) {
                std::string sOld, sNew;
                if (RunChangePasswordDlg(sName, false, sOld, sNew)) {
                    if (pUser->CheckPassword(sOld)) {
                        const std::string userName = pUser->GetName();
                        RewriteSystem([&](CSystem& s) {
                            if (CUser* u = s.FindUser(userName)) {
                                u->SetPassword(sNew);
                                u->SetPasswordExpiryTime(CurrentTime() + kPasswordLifetime);
                            }
                        });
                    } else {
                        InformationMsg("Invalid password for %s", sName.c_str());
                    }
                }
                return false;
            }
        }
        if (bSupervisor) {
            m_pCurUser = nullptr;
            m_bNoUserLogin = false;
        } else {
            FinishUserLogin(pUser);
        }
        return true;
    }
    return false;
}

void CAppCore::FinishUserLogin(CUser* pUser)
{
    m_pCurUser = pUser;
    auto defs = std::make_unique<CUserDefs>();
    defs->Initialize();
    const std::string name = pUser->GetUserDefsName();
    if (!name.empty() && IsRegularFile(m_sSystemDir + name))
        defs->LoadFromFile(m_sSystemDir + name);
    m_pCurUserDefs = std::move(defs);
    m_bNoUserLogin = false;
    SetEngineThreads(std::clamp(m_pCurUserDefs->GetEnThreads(), 0, kMaxEngineThreads));
}

void CAppCore::SetEngineThreadCount(int32_t nThreads)
{
    nThreads = std::clamp(nThreads, 0, kMaxEngineThreads);
    if (m_pCurUserDefs && m_pCurUser)
        m_pCurUserDefs->SetEnThreads(nThreads);
    SetEngineThreads(nThreads);
}

bool CAppCore::LoginUser(const std::string& sName)
{
    if (!Login(sName))
        return false;
    SetupViewerPalette(true);
    m_pRecentFileList.reset();
    if (!UserIsSupervisor() && m_pCurUserDefs)
        m_pRecentFileList = std::make_unique<CMainRecentFileList>(m_pCurUserDefs->GetGnMRUSize());
    return true;
}

void CAppCore::SaveCurUserDefs()
{
    struct Logout {
        CAppCore& core;
        ~Logout()
        {
            core.m_pLoginSignature.reset();
            core.m_pCurUser = nullptr;
            core.m_bNoUserLogin = true;
            SetEngineThreads(0);
            if (core.m_pRunTimeContextDir)
                core.m_pRunTimeContextDir->RemoveAll();
        }
    } logout{*this};
    if (m_pCurUserDefs && m_pCurUser) {
        const std::string name = m_pCurUser->GetUserDefsName();
        if (!name.empty()) {
            m_pCurUserDefs->SetCreator(m_nCreatorProgram, m_nCreatorVersion, true);
            m_pCurUserDefs->SaveToFile(m_sSystemDir + name, nullptr, m_pCurUser, false);
        }
    }
}

void CAppCore::SaveCurUserDefsFile()
{
    if (m_bNoUserLogin || !m_pCurUserDefs || !m_pCurUser)
        return;
    const std::string name = m_pCurUser->GetUserDefsName();
    if (name.empty())
        return;
    m_pCurUserDefs->SetCreator(m_nCreatorProgram, m_nCreatorVersion, true);
    m_pCurUserDefs->SaveToFile(m_sSystemDir + name, nullptr, m_pCurUser, false);
}

void CAppCore::LoadRecentFiles()
{
    if (!m_pRecentFileList || !m_pCurUserDefs)
        return;
    m_pRecentFileList->Load(m_pCurUserDefs->GetContextDir());
}

void CAppCore::SaveRecentFiles()
{
    if (!m_pRecentFileList || !m_pCurUserDefs)
        return;
    m_pRecentFileList->Save(m_pCurUserDefs->GetContextDir());
}

bool IsValidNewPassword(const std::string& s)
{
    if (s.size() < 6 || s.size() > 15)
        return false;
    int digits = 0, letters = 0;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            ++letters;
        else
            return false;
    }
    return digits > 0 && letters > 0;
}

std::string CheckNewPassword(const std::string& sOld, const std::string& sNew, const std::string& sVerify,
                             bool bOldRequired)
{
    if (bOldRequired && sOld.empty())
        return "Enter the old password";
    if (sNew.size() < 6 || sNew.size() > 15)
        return "Password should be 6 to 15 Characters";
    if (bOldRequired && sNew == sOld)
        return "Old password and new password should not match.";
    if (sVerify != sNew)
        return "Passwords are not identical. Please retype";
    if (!IsValidNewPassword(sNew))
        return "Passwords must contain numbers and letters";
    return {};
}

// ---- abort, pumping, floating point, progress ---------------------------------------------------

void CAppCore::InitAbortHandler(CProgressDlgModel* pDlg, int nCtrlId)
{
    VCHECK(m_pAbortDlg == nullptr, "CAppCore::InitAbortHandler-1");
    m_pAbortDlg = pDlg;
    m_nAbortCtrlId = nCtrlId;
    m_bAbortEnabled = true;
    // the window was just shown: the first pump is one interval into the run
    m_lastPumpEnd = PumpClock();
    if (m_bWaitCursor) {
        plat::Hooks().EndWaitCursor();
        m_bWaitCursor = false;
    }
}

void CAppCore::EnableAbort()
{
    VCHECK(!m_bAbortEnabled, "CAppCore::EnableAbort-1");
    m_bAbortEnabled = true;
    if (m_pAbortDlg) {
        m_pAbortDlg->SetAbortButtonEnabled(true);
        if (m_bWaitCursor) {
            plat::Hooks().EndWaitCursor();
            m_bWaitCursor = false;
        }
    }
}

void CAppCore::DisableAbort()
{
    VCHECK(m_bAbortEnabled, "CAppCore::DisableAbort-1");
    m_bAbortEnabled = false;
    if (m_pAbortDlg) {
        m_pAbortDlg->SetAbortButtonEnabled(false);
        if (!m_bWaitCursor) {
            plat::Hooks().BeginWaitCursor();
            m_bWaitCursor = true;
        }
    }
}

void CAppCore::ExitAbortHandler()
{
    m_bAbortEnabled = false;
    m_pAbortDlg = nullptr;
    m_nAbortCtrlId = 0;
    m_lastPumpEnd.reset();
    if (m_bWaitCursor) {
        plat::Hooks().EndWaitCursor();
        m_bWaitCursor = false;
    }
}

void CAppCore::PumpMessages()
{
    if (!m_bAbortEnabled)
        return;
    if (m_lastPumpEnd && PumpClock() - *m_lastPumpEnd < kPumpInterval)
        return;
    plat::Hooks().PumpMessages();
    m_lastPumpEnd = PumpClock();
}

void CAppCore::InitFPU()
{
    if (!VCHECK(!m_bFPUSaved, "CAppCore::InitFPU-1"))
        return;
    std::fegetenv(&m_oldFenv);
    m_bFPUSaved = true;
    std::feclearexcept(FE_ALL_EXCEPT);
}

int CAppCore::CheckFPUStatus()
{
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    return flags;
}

void CAppCore::ExitFPU()
{
    if (!m_bFPUSaved)
        return;
    CheckFPUStatus();
    std::fesetenv(&m_oldFenv);
    m_bFPUSaved = false;
}

void CAppCore::InitProgressIndicator(int nTicks, const char* sDescription, bool bWaitCursor)
{
    m_pProgressIndicator.reset();
    m_pProgressIndicator = std::make_unique<CProgressIndicator>(nTicks, sDescription, bWaitCursor);
}

void CAppCore::TickProgress(int nTicks)
{
    if (!VCHECK(m_pProgressIndicator != nullptr, "CAppCore::TickProgress-1"))
        return;
    m_pProgressIndicator->Tick(nTicks);
}

void CAppCore::ExitProgressIndicator()
{
    if (!VCHECK(m_pProgressIndicator != nullptr, "CAppCore::ExitProgressIndicator-1"))
        return;
    m_pProgressIndicator.reset();
}

// ---- documents ----------------------------------------------------------------------------------

namespace {
void Install(CKestMultiDocTemplate*& slot, CKestMultiDocTemplate* p, const char* tag)
{
    if (!VCHECK(p != nullptr && slot == nullptr, tag))
        return;
    slot = p;
}
} // namespace

void CAppCore::InstallStdEditorDocTemplate(CKestMultiDocTemplate* p)
{
    Install(m_pStdEditorDocTemplate, p, "CAppCore::InstallStdEditorDocTemplate-1");
}
void CAppCore::InstallQuickStatsEditorDocTemplate(CKestMultiDocTemplate* p)
{
    Install(m_pQuickStatsEditorDocTemplate, p, "CAppCore::InstallQuickStatsEditorDocTemplate-1");
}
void CAppCore::InstallIntEditorDocTemplate(CKestMultiDocTemplate* p)
{
    Install(m_pIntEditorDocTemplate, p, "CAppCore::InstallIntEditorDocTemplate-1");
}
void CAppCore::InstallPreViewerDocTemplate(CKestMultiDocTemplate* p)
{
    Install(m_pPreViewerDocTemplate, p, "CAppCore::InstallPreViewerDocTemplate-1");
}
void CAppCore::InstallDatViewerDocTemplate(CKestMultiDocTemplate* p)
{
    Install(m_pDatViewerDocTemplate, p, "CAppCore::InstallDatViewerDocTemplate-1");
}

CKestMultiDocTemplate* CAppCore::GetStdEditorDocTemplate() const
{
    VCHECK(m_pStdEditorDocTemplate != nullptr, "CAppCore::GetStdEditorDocTemplate-1");
    return m_pStdEditorDocTemplate;
}

unsigned CAppCore::FileTypeIconId(int nCode)
{
    static const struct {
        int code;
        unsigned icon;
    } icons[] = {{1000, 2207}, {1001, 2204}, {1002, 2205}, {1003, 2203}, {1004, 2202}, {1005, 2206},
                 {1006, 2201}, {1007, 2225}, {1010, 2220}, {1011, 2214}, {1012, 2230}, {1020, 2210},
                 {1021, 2219}, {1030, 2218}, {1031, 2211}, {1032, 2228}, {1040, 2212}, {1041, 2216},
                 {1042, 2217}, {1043, 2215}, {1044, 2227}, {1050, 2213}, {1051, 2229}, {1060, 2221},
                 {1061, 2222}, {1062, 2223}, {1063, 2224}, {1070, 2226}};
    for (const auto& i : icons)
        if (i.code == nCode)
            return i.icon;
    return 0;
}

bool CAppCore::SetFrameIconIdFromFileType(int nCode)
{
    if (nCode == FTC_RES_MSC || nCode == FTC_RES_EMSC)
        return false;
    const unsigned icon = FileTypeIconId(nCode);
    if (icon == 0)
        return false;
    m_nFrameIconId = icon;
    return true;
}

std::string CAppCore::GetNewDocTitle(int nFileTypeCode)
{
    if (IsResultFileType(nFileTypeCode))
        return "RESULT" + std::to_string(m_nNextResultNo++);
    if (IsDataFileType(nFileTypeCode))
        return "DATA" + std::to_string(m_nNextDataNo++);
    VCHECK(false, "CAppCore::GetNewDocTitle-1");
    return {};
}

CCoreDoc* CAppCore::OpenWith(CKestMultiDocTemplate* pTemplate, const std::string& sFileName, int nCode)
{
    SetFrameIconIdFromFileType(nCode);
    if (!VCHECK(pTemplate != nullptr, "CAppCore::OpenDocument-2"))
        return nullptr;
    if (IsResultFileType(nCode))
        m_nCurFileTypeCode = nCode;
    CCoreDoc* pDoc = pTemplate->CreateDocument();
    if (!pDoc)
        return nullptr;
    return pTemplate->OpenDocumentFile(pDoc, sFileName, nullptr, true);
}

CCoreDoc* CAppCore::OpenDocument(const std::string& sFileName)
{
    if (!VCHECK(!sFileName.empty(), "CAppCore::OpenDocument-1"))
        return nullptr;
    std::error_code ec;
    if (!std::filesystem::exists(sFileName, ec))
        ThrowExtFileException(CFileException::fileNotFound, sFileName);
    if (!IsRegularFile(sFileName))
        ThrowExtFileException(FE_NOT_KEST_FILE, sFileName);
    const int32_t code = CKestStdFile::GetFileTypeCode(sFileName);
    if (IsDataFileType(code))
        return OpenWith(m_pStdEditorDocTemplate, sFileName, code);
    if (IsResultFileType(code))
        return OpenWith(m_pPreViewerDocTemplate, sFileName, code);
    ThrowExtFileException(FE_NOT_KEST_FILE, sFileName);
}

CCoreDoc* CAppCore::OpenViewerDocument(const std::string& sFileName)
{
    if (!VCHECK(!sFileName.empty(), "CAppCore::OpenViewerDocument-1"))
        return nullptr;
    const int32_t code = IsRegularFile(sFileName) ? CKestStdFile::GetFileTypeCode(sFileName) : 0;
    SetFrameIconIdFromFileType(code);
    if (IsDataFileType(code)) {
        InformationMsg("To plot raw data open the file in the Editor, then select from the Plot menu\nor you "
                       "can select the General View option in Results menu.");
        return nullptr;
    }
    if (code == FTC_RES_MSC) {
        InformationMsg("MSC results can not be opened by the Viewer");
        return nullptr;
    }
    if (code == FTC_RES_EMSC) {
        InformationMsg("EMSC results can not be opened by the Viewer");
        return nullptr;
    }
    if (IsResultFileType(code))
        return OpenWith(m_pPreViewerDocTemplate, sFileName, code);
    ThrowExtFileException(FE_NOT_KEST_FILE, sFileName);
}

CCoreDoc* CAppCore::NewEditorDocument(std::unique_ptr<CFIB> pData)
{
    if (!VCHECK(pData != nullptr, "CAppCore::NewEditorDocument-1"))
        return nullptr;
    const int code = pData->GetFileTypeCode();
    SetFrameIconIdFromFileType(code);
    CKestMultiDocTemplate* pTemplate = GetStdEditorDocTemplate();
    if (!pTemplate)
        return nullptr;
    CCoreDoc* pDoc = pTemplate->CreateDocument();
    if (!pDoc)
        return nullptr;
    pTemplate->SetNewDocTitle(GetNewDocTitle(code));
    pDoc->SetFileTypeCode(code);
    pDoc->SetObject(std::move(pData));
    return pTemplate->OpenDocumentFile(pDoc, {}, nullptr, true);
}

CCoreDoc* CAppCore::NewViewerDocument(std::unique_ptr<CFIB> pResult, const std::string& sSourceTable)
{
    if (!VCHECK(pResult != nullptr, "CAppCore::NewViewerDocument-1"))
        return nullptr;
    const int code = pResult->GetFileTypeCode();
    SetFrameIconIdFromFileType(code);
    m_nCurFileTypeCode = code;
    if (!VCHECK(m_pPreViewerDocTemplate != nullptr, "CAppCore::NewViewerDocument-2"))
        return nullptr;
    CCoreDoc* pDoc = m_pPreViewerDocTemplate->CreateDocument();
    if (!pDoc)
        return nullptr;
    m_pPreViewerDocTemplate->SetNewDocTitle(GetNewDocTitle(code));
    pDoc->SetFileTypeCode(code);
    pDoc->SetObject(std::move(pResult));
    pDoc->m_sSourceTable = sSourceTable;
    return m_pPreViewerDocTemplate->OpenDocumentFile(pDoc, {}, nullptr, true);
}

CCoreDoc* CAppCore::FindOpenDocument(const std::string& sPath) const
{
    for (CKestMultiDocTemplate* t :
         {m_pStdEditorDocTemplate, m_pQuickStatsEditorDocTemplate, m_pIntEditorDocTemplate,
          m_pPreViewerDocTemplate, m_pDatViewerDocTemplate}) {
        if (!t)
            continue;
        for (const auto& doc : t->GetDocuments())
            if (!doc->GetPathName().empty() && IsSamePath(doc->GetPathName(), sPath))
                return doc.get();
    }
    return nullptr;
}

CCoreDoc* CAppCore::ActivateOpenDocument(const std::string& sPath)
{
    CCoreDoc* doc = FindOpenDocument(sPath);
    if (doc)
        ActivateDocFrame(*doc);
    return doc;
}

// ---- analysis run -------------------------------------------------------------------------------

CEngineAnalysis* CAppCore::GetCurAnalysis()
{
    VCHECK(m_pCurAnalysis != nullptr, "CAppCore::GetCurAnalysis-1");
    return m_pCurAnalysis;
}

void CAppCore::RestoreIdle()
{
    if (m_pAbortDlg)
        DestroyProgressWindow(*m_pAbortDlg);
    ExitAbortHandler();
    m_pOwnedProgressDlg.reset();
    if (m_bMainWindowDisabled) {
        m_bMainWindowDisabled = false;
        EnableMainWindow(true);
    }
    m_pCurAnalysis = nullptr;
}

void CAppCore::InitAnalysis(CRunResult* pResData, CData* pRawData, const std::string& sRawDataName,
                            const CSet& samSet, const CSet& xVarSet, const CSet& yVarSet,
                            const CSet& keepOutSamSet, const CSet& keepOutXVarSet, const CSet& keepOutYVarSet,
                            const CSet& keepOutRefSamSet)
{
    if (!VCHECK(pResData != nullptr, "CAppCore::InitAnalysis-1") ||
        !VCHECK(pRawData != nullptr, "CAppCore::InitAnalysis-2") ||
        !VCHECK(m_pCurAnalysis == nullptr, "CAppCore::InitAnalysis-4"))
        throw CInternErrException();
    try {
        CWaitCursorScope wait;
        pResData->InitAnalysis(pRawData, samSet, xVarSet, yVarSet, keepOutSamSet, keepOutXVarSet,
                               keepOutYVarSet, keepOutRefSamSet);
        StartRun(pResData, sRawDataName);
    } catch (...) {
        RestoreIdle();
        throw;
    }
}

void CAppCore::StartRun(CRunResult* pResData, const std::string& sRawDataName)
{
    int nCtrlId = 0;
    std::unique_ptr<CProgressDlgModel> dlg = pResData->CreateAnalysisProgressDialog(sRawDataName, nCtrlId);
    if (dlg) {
        if (auto* pCal = dynamic_cast<CCalStatusModel*>(dlg.get()); pCal && m_bCurAnalysis3D)
            pCal->m_bHideWarnColumn = true;
        m_pOwnedProgressDlg = std::move(dlg);
        InitAbortHandler(m_pOwnedProgressDlg.get(), nCtrlId);
        CreateProgressWindow(*m_pOwnedProgressDlg);
    }
    EnableMainWindow(false);
    m_bMainWindowDisabled = true;
    m_pCurAnalysis = pResData;
}

void CAppCore::Init3DAnalysis(C3DAnalInfoManager* pManager)
{
    CRunResult* pResData = pManager ? pManager->GetResData() : nullptr;
    CData* pRawX = pManager ? pManager->m_pRawData : nullptr;
    if (!VCHECK(pResData != nullptr, "CAppCore::Init3DAnalysis-1") ||
        !VCHECK(pRawX != nullptr, "CAppCore::Init3DAnalysis-2") ||
        !VCHECK(m_pCurAnalysis == nullptr, "CAppCore::Init3DAnalysis-3"))
        throw CInternErrException();
    try {
        CWaitCursorScope wait;
        const CSet empty("");
        const CSet koY = pManager->GetKeepOutYVarSet();
        const CSet koSecX = pManager->GetSecKeepOutXVarSet();
        const CSet koX = pManager->GetKeepOutXVarSet();
        const CSet koSam = pManager->GetKeepOutSamSet();
        const CSet y = pManager->GetYVarSet();
        const CSet secX = pManager->GetSecXVarSet();
        const CSet x = pManager->GetXVarSet();
        const CSet sam = pManager->GetSamSet();
        pResData->Init3DAnalysis(pRawX, pManager->m_pRawYData, sam, x, secX, y, koSam, koX, koSecX, koY,
                                 empty);
        StartRun(pResData, pManager->GetRawDataName());
    } catch (...) {
        RestoreIdle();
        throw;
    }
}

int CAppCore::RunAnalysis()
{
    if (!VCHECK(m_pCurAnalysis != nullptr, "CAppCore::RunAnalysis-1"))
        return 0;
    try {
        return m_pCurAnalysis->RunAnalysis();
    } catch (...) {
        plat::Hooks().MessageBox("Unable to calculate.\nAnalysis was Terminated.", plat::MB_OK, 0);
        return 0;
    }
}

int CAppCore::Run3DAnalysis()
{
    if (!VCHECK(m_pCurAnalysis != nullptr, "CAppCore::Run3DAnalysis-1"))
        return 0;
    try {
        return m_pCurAnalysis->RunAnalysis();
    } catch (...) {
        ReportCaughtException("Analysis was terminated.", std::current_exception());
        return 0;
    }
}

int CAppCore::ExitAnalysis(int nRunStatus, int nCompleteMode)
{
    CProgressDlgModel* pDlg = m_pAbortDlg;
    if (!VCHECK(m_pCurAnalysis != nullptr, "CAppCore::ExitAnalysis-1"))
        return 0;
    struct Idle {
        CAppCore& core;
        ~Idle() { core.RestoreIdle(); }
    } idle{*this};
    {
        CWaitCursorScope wait;
        try {
            m_pCurAnalysis->ExitAnalysis(nRunStatus);
        } catch (...) {
            ReportCaughtException("Unable to complete post analysis handling", std::current_exception());
        }
    }
    CheckFPUStatus();
    // the memory the run freed goes back to the system (the engine keeps its large blocks for the
    // next request meanwhile)
    ReleaseFreedMemory();
    if (nRunStatus == 0)
        return 0;
    return pDlg ? pDlg->RequestSelection(nCompleteMode) : 1;
}

void CAppCore::DoAnalysis(CAnalInfoManager* pManager)
{
    m_bCurAnalysis3D = false;
    DoAnalysisSteps(pManager, false);
}

void CAppCore::Do3DAnalysis(C3DAnalInfoManager* pManager)
{
    m_bCurAnalysis3D = true;
    DoAnalysisSteps(pManager, true);
}

void CAppCore::DoAnalysisSteps(CAnalInfoManager* pManager, bool b3D)
{
    try {
        if (!VCHECK(pManager != nullptr, b3D ? "CAppCore::Do3DAnalysis-1" : "CAppCore::DoAnalysis-1"))
            return;
        CRunResult* pRes = pManager->GetResData();
        if (!VCHECK(pRes != nullptr, b3D ? "CAppCore::Do3DAnalysis-2" : "CAppCore::DoAnalysis-2"))
            return;
        CData& result = pRes->GetResultData();
        if (!m_bNoUserLogin && m_pCurUser) {
            result.GetCreated().SetUserName(m_pCurUser->GetName());
            result.GetCreated().SetUserInitials(m_pCurUser->GetInitials());
        }
        if (b3D) {
            Init3DAnalysis(static_cast<C3DAnalInfoManager*>(pManager));
        } else {
            const CSet koRef = pManager->GetKeepOutRefSamSet();
            const CSet koY = pManager->GetKeepOutYVarSet();
            const CSet koX = pManager->GetKeepOutXVarSet();
            const CSet koSam = pManager->GetKeepOutSamSet();
            const CSet y = pManager->GetYVarSet();
            const CSet x = pManager->GetXVarSet();
            const CSet sam = pManager->GetSamSet();
            InitAnalysis(pRes, pManager->m_pRawData, pManager->GetRawDataName(), sam, x, y, koSam, koX, koY,
                         koRef);
        }

        // From here on the run is current; whatever fails, the core goes back to idle.
        int nStatus = 0;
        int nMode = 2;
        try {
            try {
                nStatus = b3D ? Run3DAnalysis() : RunAnalysis();
            } catch (...) {
                ReportCaughtException("Analysis terminated.", std::current_exception());
                nStatus = 0;
            }
            pManager->m_nRunStatus = nStatus;

            CData* pRaw = pManager->m_pRawData;
            const bool bCopyNotes = !m_pCurUserDefs || m_pCurUserDefs->GetGnCopyDataNotesToResultNotes();
            if (bCopyNotes && pRaw)
                for (const auto& line : pRaw->GetNotes())
                    result.GetNotes().push_back(line);

            const int32_t code = pRes->GetFileTypeCode();
            if (code == FTC_RES_PREDICTION || code == FTC_RES_CLASSIFICATION) {
                pRes->CopyModelEvents(result.GetEventLog());
            } else if (pRaw) {
                for (const auto& ev : pRaw->GetEventLog().GetEvents())
                    result.GetEventLog().AddEvent(ev->Duplicate());
            }
            nMode = pManager->GetProgressCompleteMode();
        } catch (...) {
            RestoreIdle();
            throw;
        }
        pManager->m_bViewResult = ExitAnalysis(nStatus, nMode) != 0;
        pManager->PostExitAnalysis();
    } catch (...) {
        ReportCaughtException("Unable to proceed.", std::current_exception());
    }
}

void CAppCore::InitExportModel(CRunResult* pModelData, const CSet& varSet)
{
    if (!VCHECK(pModelData != nullptr, "CAppCore::InitExportModel-1") ||
        !VCHECK(m_pCurAnalysis == nullptr, "CAppCore::InitExportModel-2"))
        return;
    m_pCurAnalysis = pModelData;
    m_ExportVarSet = varSet;
}

void CAppCore::ExitExportModel()
{
    VCHECK(m_pCurAnalysis != nullptr, "CAppCore::ExitExportModel-1");
    m_pCurAnalysis = nullptr;
    m_ExportVarSet = CSet("");
}

int32_t CAppCore::GetExportVarSetMember(int32_t n)
{
    if (n < 1 || n > m_ExportVarSet.GetSize())
        return 0;
    return m_ExportVarSet.GetMemberFromIndex(n);
}

// ---- the product's core -------------------------------------------------------------------------

CVeltraneCore::CVeltraneCore(int nCreatorVersion, bool bRunEmbedded)
    : CAppCore(30, nCreatorVersion, bRunEmbedded)
{
    m_sSystemFileName = CSystem::FILE_NAME;
}

namespace {

/// Copies the file `from` to the new file `to` (not there yet), made with the rights of its
/// folder from the start.
bool CopyNewFile(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool bOk = out >= 0;
    const size_t slash = to.find_last_of('/');
    if (bOk)
        bOk = plat::GiveFileRights(
            out, plat::FileRightsIn(slash == std::string::npos ? "." : to.substr(0, slash)));
    std::vector<char> buf(1 << 16);
    while (bOk) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            bOk = n == 0;
            break;
        }
        for (ssize_t done = 0; bOk && done < n;) {
            const ssize_t w = ::write(out, buf.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            bOk = w > 0;
            done += std::max<ssize_t>(w, 0);
        }
    }
    ::close(in);
    if (out >= 0 && ::close(out) != 0)
        bOk = false;
    if (!bOk && out >= 0)
        ::unlink(to.c_str());
    return bOk;
}

/// Copies the files (and with bRecursive the folders) of `from` into `to`; what it makes takes the
/// rights of the folder it is made in.
bool CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to, bool bRecursive)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path target = to / it->path().filename();
        if (it->is_directory(ec)) {
            if (!bRecursive)
                continue;
            if (fs::exists(fs::symlink_status(target, ec)) || !plat::MakeFolderIn(target.string()))
                return false;
            if (!CopyFolder(it->path(), target, true))
                return false;
        } else if (it->is_regular_file(ec)) {
            if (fs::exists(fs::symlink_status(target, ec)))
                return false;
            if (!CopyNewFile(it->path().string(), target.string()))
                return false;
        }
    }
    return !ec;
}

} // namespace

bool CVeltraneCore::MoveDataRoot(const char* AsNewDataRoot)
{
    namespace fs = std::filesystem;
    if (!VCHECK(AsNewDataRoot != nullptr, "CVeltraneCore::MoveDataRoot-1"))
        return false;
    std::string root = AsNewDataRoot;
    if (!VCHECK(!root.empty(), "CVeltraneCore::MoveDataRoot-2"))
        return false;
    root = WithSlash(root);
    std::error_code ec;
    const std::string newSystem = root + "SYSTEM";
    const std::string newExamples = root + "EXAMPLES";
    if (IsSamePath(root, GetDataRoot()) || fs::exists(fs::symlink_status(newSystem, ec)) ||
        fs::exists(fs::symlink_status(newExamples, ec)))
        return false;
    // What this move made is removed again on every failure.
    bool bMadeRoot = false;
    if (!fs::is_directory(root, ec)) {
        if (!dataroot::MakePrivateFolder(root, true))
            return false;
        bMadeRoot = true;
    }
    const std::string stageSystem = root + ".SYSTEM.moving", stageExamples = root + ".EXAMPLES.moving";
    bool bDone = false;
    struct Cleanup {
        const std::string &a, &b, &r;
        bool &done, madeRoot;
        ~Cleanup()
        {
            if (done)
                return;
            std::error_code e;
            fs::remove_all(a, e);
            fs::remove_all(b, e);
            if (madeRoot)
                fs::remove_all(r, e);
        }
    } cleanup{stageSystem, stageExamples, root, bDone, bMadeRoot};
    fs::remove_all(stageSystem, ec);
    fs::remove_all(stageExamples, ec);

    CProgressIndicator progress(4, "Copying data files", true);
    if (!plat::MakeFolderIn(stageSystem))
        return false;
    progress.Tick();
    if (!CopyFolder(GetSystemDir(), stageSystem, false))
        return false;
    progress.Tick();
    if (!plat::MakeFolderIn(stageExamples))
        return false;
    if (fs::is_directory(GetDataRoot() + "EXAMPLES", ec) &&
        !CopyFolder(GetDataRoot() + "EXAMPLES", stageExamples, true))
        return false;
    progress.Tick();
    fs::rename(stageSystem, newSystem, ec);
    if (ec)
        return false;
    fs::rename(stageExamples, newExamples, ec);
    if (ec) {
        std::error_code e;
        fs::remove_all(newSystem, e);
        return false;
    }
    progress.Tick();
    bDone = true;
    SetDataRootDirs(root);
    return true;
}

void CAppCore::SetDataRootDirs(const std::string& sRoot)
{
    m_sDataRoot = WithSlash(sRoot);
    m_sSystemDir = m_sDataRoot + SYSTEM_SUBDIR;
    m_dataRootShare = dataroot::ShareOf(m_sDataRoot, m_sSystemDir);
    UseDataRootFolders(m_sDataRoot, m_sSystemDir);
}

void CreateDataRoot(const std::string& sRoot, const std::string& sUserName)
{
    namespace fs = std::filesystem;
    const std::string root = WithSlash(sRoot);
    const std::string system = root + CAppCore::SYSTEM_SUBDIR;
    // The folders above the data root are the user's without write for the group or others; the
    // data root is this account's alone, and its own folders share as it does.
    std::error_code ec;
    if (!dataroot::MakePrivateFolder(root, true))
        ThrowExtFileException(CFileException::badPath, root);
    if (!plat::MakeFolderIn(system))
        ThrowExtFileException(CFileException::badPath, system);
    plat::MakeFolderIn(root + "EXAMPLES");
    UseDataRootFolders(root, system);
    const std::string sysFile = system + CSystem::FILE_NAME;
    if (fs::exists(sysFile, ec))
        return;
    CSystem sys;
    sys.Initialize();
    sys.SetPasswordRequired(false);
    auto user = std::make_unique<CUser>(sUserName.c_str(), "", "", 0);
    user->MakeInitials();
    sys.GetUserList().push_back(std::move(user));
    sys.SetCreator(30, 50, true);
    sys.SaveToFile(sysFile, nullptr, nullptr, false);
}

std::string CAppCore::FindExamplesSource() const
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!m_sProgramDir.empty()) {
        // The program's path is the resolved one, so the parent folder can be taken by its name.
        const fs::path beside =
            (fs::path(m_sProgramDir) / ".." / "share" / "veltrane" / "examples").lexically_normal();
        if (fs::is_directory(beside, ec))
            return beside.string();
    }
#ifdef VELTRANE_EXAMPLES_INSTALL_DIR
    if (fs::is_directory(VELTRANE_EXAMPLES_INSTALL_DIR, ec))
        return VELTRANE_EXAMPLES_INSTALL_DIR;
#endif
    return {};
}

namespace {

/// The name under which an example is copied before it takes its own.
constexpr std::string_view kCopyingSuffix = ".examples-copy";

bool IsCopyLeftover(const std::string& sName)
{
    return sName.size() > kCopyingSuffix.size() + 1 && sName.front() == '.' &&
           sName.ends_with(kCopyingSuffix);
}

} // namespace

int FillExamplesFolder(const std::string& sExamples, const std::string& sSource)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (sSource.empty() || !fs::is_directory(sSource, ec))
        return 0;
    const fs::path dir(sExamples);
    if (!fs::exists(fs::symlink_status(dir, ec)))
        plat::MakeFolderIn(sExamples);
    if (!fs::is_directory(dir, ec))
        return 0;
    // Anything in the folder but the leftovers of an interrupted copy is the user's.
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(dir, ec), end; it != end; it.increment(ec)) {
        if (ec)
            return 0;
        if (!IsCopyLeftover(it->path().filename().string()))
            return 0;
        leftovers.push_back(it->path());
    }
    if (ec)
        return 0;
    for (const fs::path& p : leftovers)
        fs::remove(p, ec);

    int nCopied = 0;
    for (fs::directory_iterator it(sSource, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code e;
        if (name.empty() || name.front() == '.' || !it->is_regular_file(e))
            continue;
        const fs::path target = dir / name, staged = dir / ("." + name + std::string(kCopyingSuffix));
        fs::remove(staged, e);
        if (CopyNewFile(it->path().string(), staged.string())) {
            // Put in place only where no file of the name has appeared meanwhile.
            if (!fs::exists(fs::symlink_status(target, e))) {
                fs::rename(staged, target, e);
                if (!e) {
                    ++nCopied;
                    continue;
                }
            }
        }
        fs::remove(staged, e);
    }
    return nCopied;
}
