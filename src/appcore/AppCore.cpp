#include "appcore/AppCore.h"

#include "appcore/DataRootRights.h"
#include "appcore/ResDataRun.h"
#include "appcore/StartupContext.h"
#include "appcore/SystemSetup.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Codes.h"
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
#include "platform/Text.h"
#include "platform/UserHooks.h"
#include "store/Directory.h"
#include "store/KestFile.h"
#include "store/KestStdFile.h"
#include "store/System.h"
#include "store/User.h"
#include "store/UserDefs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <set>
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
        if (check.share.bGroup && !check.bLink) {
            // A member who left the group: the folder is given to one who is in it.
            text =
                StrFormat("The folder %s of the data root belongs to %s (for instance one that has left it): "
                          "that account could replace the system file in it and so choose the users and "
                          "their passwords.\n\nNobody can log in with this data root until the folder "
                          "belongs to an account of the group again, which keeps everything in it: the "
                          "system administrator gives it to a member of the group, for instance this "
                          "account:\n    chown %s %s\nTo use a data root of this account's own instead, %s.",
                          path, who.c_str(), dataroot::AccountName(::geteuid()).c_str(), path, sHint.c_str());
            break;
        }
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

/// The box that says, once, what the start closed of a private data root: what the rights of its
/// folders were, whoever gave them (a folder chosen for a move of the data root, made with the
/// usual rights of a new folder, is one).
void ReportClosedDataRoot(const std::string& sRoot, const std::vector<std::string>& closed)
{
    std::string lines;
    for (const std::string& line : closed)
        lines += "    " + line + "\n";
    InformationMsg("Other accounts could read the data root %s: the rights of its folders let accounts "
                   "other than this one read them, as the usual rights of a new folder (0755) do. It is "
                   "now this account's alone:\n%s\nTo share a data root with the accounts of a group, its "
                   "owner gives that group write on the data root and its SYSTEM folder (see Help, \"Users, "
                   "login and the system file\").",
                   sRoot.c_str(), lines.c_str());
}

/// The box of a system file that belongs to an account the data root does not serve, or is a link
/// of another account's. Nobody logs in with it; the box says how to go on, keeping the users and
/// settings in it where they are an account's of the group that has left it.
void ReportForeignSystemFile(const dataroot::SCheck& check, const std::string& sHint)
{
    const CExtFileException e(FE_SYSTEM_NOT_OWN, check.sPath);
    const char* path = check.sPath.c_str();
    const std::string owner = dataroot::AccountName(check.owner);
    const dataroot::SShare& share = check.share;
    std::string text;
    if (check.bLink) {
        text =
            StrFormat("The system file %s is a symbolic link of another account (%s): the program reads and "
                      "writes no file of the data root through another account's link.\n\nNobody can log "
                      "in with it until the system file itself takes the link's place: restore it from a "
                      "backup, or copy the file the link names there where that is the data root's system "
                      "file.\nTo begin with a new data root instead, %s.",
                      path, owner.c_str(), sHint.c_str());
    } else if (share.bGroup) {
        // The account that wrote the file last (every password or setup change replaces it) and has
        // left the group since: a member of the group takes the file over.
        const std::string group = GroupOfCommand(share.group);
        text = StrFormat(
            "The system file %s belongs to an account (%s) that is not in the group (%s) the data root is "
            "shared with: the account that wrote it last, which may have left the group since. That "
            "account can still replace the file and so choose the users and their passwords.\n\nNobody "
            "can log in with it until it belongs to an account of the group again, which keeps every user, "
            "password and setting in it. A member of the group puts a copy of their own in its place:\n"
            "    install -m 660 -g %s %s %s.new\n    mv %s.new %s\nor the system administrator gives the "
            "file to a member, for instance this account:\n    chown %s %s\nTo begin with a new data root "
            "instead, %s.",
            path, owner.c_str(), dataroot::GroupName(share.group).c_str(), group.c_str(), path, path, path,
            path, dataroot::AccountName(::geteuid()).c_str(), path, sHint.c_str());
    } else {
        text =
            StrFormat("The system file %s belongs to another account (%s), which may have put it there to "
                      "choose the users and their passwords.\n\nNobody can log in with it: restore this "
                      "account's own system file from a backup.\nTo begin with a new data root instead, %s.",
                      path, owner.c_str(), sHint.c_str());
    }
    KestErrorMsg(&e, text.c_str());
}

/// What this account lacks on a folder or file of the data root ("read and search"), with the
/// folder or file as it is; nothing when it has those rights or the thing cannot be looked at.
struct SNoRight {
    std::string sPath;
    bool bFolder = false;
    std::string sMissing;
    struct stat st = {};
};
std::optional<SNoRight> NoRightOn(const std::string& sPath, bool bFolder)
{
    SNoRight r{sPath, bFolder, {}, {}};
    if (::stat(sPath.c_str(), &r.st) != 0)
        return std::nullopt;
    const bool bRead = ::faccessat(AT_FDCWD, sPath.c_str(), R_OK, AT_EACCESS) == 0;
    const bool bSearch = !bFolder || ::faccessat(AT_FDCWD, sPath.c_str(), X_OK, AT_EACCESS) == 0;
    if (bRead && bSearch)
        return std::nullopt;
    r.sMissing = !bRead && !bSearch ? "read and search" : bRead ? "search" : "read";
    return r;
}

/// The box of the system folder and the system file that this account may not read, one box for
/// both: which of them, which right, whose each is and who gives the right, or that this account is
/// not in the group the data root is shared with and whose accounts have the rights. With
/// `bWithFolder` the folder is looked at first, and nothing is shown when it is as it should be
/// (the file is looked at after its own checks); the file in a folder this account cannot search
/// is not seen, and its commands come along for where it lacks the rights too. False (and nothing
/// shown) when the account has the rights it needs.
bool ReportNoRightToRead(const std::string& sSystemDir, const std::string& sSysFile, bool bWithFolder,
                         const dataroot::SShare& share, const std::string& sHint)
{
    const std::string folderPath = sSystemDir.size() > 1 && sSystemDir.back() == '/'
                                       ? sSystemDir.substr(0, sSystemDir.size() - 1)
                                       : sSystemDir;
    const std::optional<SNoRight> folder = bWithFolder ? NoRightOn(folderPath, true) : std::nullopt;
    if (bWithFolder && !folder)
        return false;
    const bool bFileUnseen = folder && folder->sMissing.find("search") != std::string::npos;
    const std::optional<SNoRight> file = bFileUnseen ? std::nullopt : NoRightOn(sSysFile, false);
    if (!folder && !file)
        return false;

    const auto what = [](const SNoRight& r) {
        const char* path = r.sPath.c_str();
        return StrFormat(
            "%s %s: it belongs to %s, its group is %s, its mode %04o", r.sMissing.c_str(),
            r.bFolder ? StrFormat("the folder %s of the data root, which holds the system file", path).c_str()
                      : StrFormat("the system file %s", path).c_str(),
            dataroot::AccountName(r.st.st_uid).c_str(), dataroot::GroupName(r.st.st_gid).c_str(),
            unsigned(r.st.st_mode & 07777));
    };
    std::string text =
        StrFormat("This account (%s) has no right to ", dataroot::AccountName(::geteuid()).c_str());
    if (folder)
        text += what(*folder);
    if (file)
        text += (folder ? "; nor to " : "") + what(*file);
    text += ".\n\n";

    const std::string group = share.bGroup ? GroupOfCommand(share.group) : std::string();
    // The group has the rights already, and this account is not in it: no mode to change.
    const auto groupGrants = [&](const SNoRight& r) {
        const mode_t need = r.bFolder ? S_IRWXG : (S_IRGRP | S_IWGRP);
        return share.bGroup && r.st.st_gid == share.group && (r.st.st_mode & need) == need &&
               !dataroot::ThisAccountInGroup(share.group);
    };
    const auto commands = [&](const SNoRight& r) {
        const char* path = r.sPath.c_str();
        if (!share.bGroup)
            return StrFormat("    chmod %s %s\n", r.bFolder ? "u+rwx" : "u+rw", path);
        const std::string regroup =
            r.st.st_gid != share.group ? StrFormat("    chgrp %s %s\n", group.c_str(), path) : std::string();
        return regroup + StrFormat("    chmod %s %s\n", r.bFolder ? "g+rwxs" : "660", path);
    };
    if ((!folder || groupGrants(*folder)) && (!file || groupGrants(*file))) {
        text += StrFormat(
            "The data root is shared with the group (%s), whose accounts have these rights, and this "
            "account is not in that group. Nobody can log in with this data root from this "
            "account until the system administrator adds it to that group and it logs in again.\n",
            dataroot::GroupName(share.group).c_str());
    } else if (share.bGroup) {
        const SNoRight& first = folder ? *folder : *file;
        text += StrFormat(
            "The data root is shared with the group (%s), whose accounts need %s. Nobody of the "
            "group but its owner can log in with this data root until the owner (%s) gives them "
            "those rights:\n%s",
            dataroot::GroupName(share.group).c_str(),
            folder ? (file || bFileUnseen ? "read, write and search on the folder and read and write "
                                            "on the system file in it"
                                          : "read, write and search on it")
                   : "read and write on it",
            dataroot::AccountName(first.st.st_uid).c_str(), commands(first).c_str());
        if (folder && file)
            text += (file->st.st_uid == folder->st.st_uid
                         ? std::string()
                         : StrFormat("and the owner of the system file (%s):\n",
                                     dataroot::AccountName(file->st.st_uid).c_str())) +
                    commands(*file);
        if (bFileUnseen)
            text +=
                StrFormat("and, where the system file in it lacks them too, its owner:\n    chgrp %s %s\n    "
                          "chmod 660 %s\n",
                          group.c_str(), sSysFile.c_str(), sSysFile.c_str());
    } else {
        const SNoRight& first = folder ? *folder : *file;
        text +=
            StrFormat("Nobody can log in with this data root from this account until the owner (%s) gives it "
                      "those rights:\n%s",
                      dataroot::AccountName(first.st.st_uid).c_str(), commands(first).c_str());
        if (folder && file)
            text += commands(*file);
    }
    text += StrFormat("To use a data root of this account's own instead, %s.", sHint.c_str());
    const CExtFileException e(CFileException::accessDenied, folder ? folder->sPath : file->sPath);
    KestErrorMsg(&e, text.c_str());
    return true;
}

bool IsRegularFile(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

/// A folder of the data root open for the steps relative to it (O_PATH; -1 with errno when it
/// cannot be opened), closed with the scope.
struct CFolderFd {
    int fd;
    explicit CFolderFd(const std::string& sPath) : fd(::open(sPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC))
    {}
    ~CFolderFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    CFolderFd(const CFolderFd&) = delete;
    CFolderFd& operator=(const CFolderFd&) = delete;
};

/// A native file that its open takes only as it is at its name, never through a symbolic link
/// there (refused as ELOOP).
class CNoFollowFile : public CKestStdFile {
public:
    bool Open(const std::string& path, uint32_t openFlags, plat::CFileException* pError = nullptr) override
    {
        return OpenAt(AT_FDCWD, path, path, openFlags, pError);
    }
};

/// Loads `object` from the file of the data root `sPath`, through a link at its name only where
/// the link is this account's or the superuser's and leads through no link of another account's
/// (plat::FollowedLinkOfAnotherUser); such a link throws CForeignLinkException naming it.
void LoadDataRootFile(CFIB& object, const std::string& sPath)
{
    struct stat st = {};
    if (::lstat(sPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (const uid_t owner = dataroot::ForeignLinkOwner(sPath); owner != uid_t(-1))
            throw dataroot::CForeignLinkException(sPath, owner, 0);
        if (const std::string other = plat::FollowedLinkOfAnotherUser(sPath); !other.empty()) {
            struct stat link = {};
            throw dataroot::CForeignLinkException(
                other, ::lstat(other.c_str(), &link) == 0 ? link.st_uid : uid_t(-1), 0);
        }
        object.LoadFromFile(sPath);
        return;
    }
    CNoFollowFile file;
    try {
        object.LoadFromFile(sPath, &file);
    } catch (const CExtFileException& e) {
        // A link of another account's that took the name after the look.
        if (const uid_t owner = dataroot::ForeignLinkOwner(sPath);
            e.m_lOsError == ELOOP && owner != uid_t(-1))
            throw dataroot::CForeignLinkException(sPath, owner, 0);
        throw;
    }
}

/// What the file of the data root `sPath` is, for the boxes ("The login signature").
std::string DataRootFileWhat(const std::string& sPath)
{
    const std::string name = sPath.substr(sPath.find_last_of('/') + 1);
    if (name.starts_with(std::string(CAppCore::SIGNATURE_BASE) + "."))
        return "The login signature";
    if (name == kSystemLockName)
        return "The system file's lock";
    if (name == CSystem::FILE_NAME)
        return "The system file";
    return "The file";
}

/// The account that owns what `sPath` is (a link itself), for the boxes; empty when there is nothing.
std::string OwnerName(uid_t owner)
{
    return owner == uid_t(-1) ? std::string("another account") : dataroot::AccountName(owner);
}

/// The box of another account's link that stands where the program reads or writes a file of its
/// own, which it neither follows nor could remove: which link, whose, and how to go on. `sWhat`
/// names the file ("The login signature"); `sAfter` says what this refusal means.
void ReportForeignLink(const dataroot::CForeignLinkException& e, const std::string& sWhat,
                       const std::string& sAfter)
{
    const std::string owner = OwnerName(e.m_owner);
    const std::string why = e.m_nRemoveError != 0 ? StrFormat("and this account cannot remove it (%s)",
                                                              std::strerror(e.m_nRemoveError))
                                                  : std::string("and it came back each time it was removed");
    KestErrorMsg(&e,
                 StrFormat("%s %s is a symbolic link of another account (%s): the program reads and writes "
                           "no file of the data root through another account's link, %s.\n\n%s until the "
                           "link's owner (%s) or the system administrator removes it:\n    rm %s",
                           sWhat.c_str(), e.m_sExtInfo.c_str(), owner.c_str(), why.c_str(), sAfter.c_str(),
                           owner.c_str(), e.m_sExtInfo.c_str())
                     .c_str());
}

/// Removes the symbolic link of another account at `sPath` (never what it names); 0, or the
/// system's error when it cannot.
int RemoveForeignLink(const std::string& sPath)
{
    if (dataroot::ForeignLinkOwner(sPath) == uid_t(-1))
        return 0;
    return ::unlink(sPath.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

/// How often a read of the system file or a user's file that fails for a passing reason
/// (plat::CFileException::IsPassingCause) is tried, and the pause after the first failed try (twice
/// as long after each).
constexpr int kUserFileReads = 4;
constexpr std::chrono::milliseconds kUserFileReadPause{50};

/// The account as a command names it: its name, or its number where it has none.
std::string AccountOfCommand(uid_t uid)
{
    const std::string name = dataroot::AccountName(uid);
    return name.starts_with("user id ") ? std::to_string(uid) : name;
}

/// Who puts the user's file `c` at `sPath` right, and the commands: the box of a file left unread.
std::string UserFileRemedy(const dataroot::SUserFileCheck& c, const std::string& sPath,
                           const dataroot::SShare& share)
{
    const char* path = sPath.c_str();
    const std::string me = dataroot::AccountName(::geteuid());
    const std::string who =
        c.owner == 0 ? std::string("the system administrator")
                     : "its owner (" + dataroot::AccountName(c.owner) + ") or the system administrator";
    if (c.fault == dataroot::EUserFileFault::NotAFile)
        return c.sKind == "a folder" ? StrFormat("%s moves it out of the way:\n    mv %s %s.not-a-file",
                                                 who.c_str(), path, path)
                                     : StrFormat("%s removes it:\n    rm %s", who.c_str(), path);
    const bool bRefused =
        c.fault == dataroot::EUserFileFault::ReadRefused || c.fault == dataroot::EUserFileFault::WriteRefused;
    if (bRefused && c.bAccessList)
        return StrFormat(
            "%s gives this account (%s) the right to read and write it in the list, which\n    "
            "getfacl %s\nshows and no change of its mode can put right:\n    setfacl -m u:%s:rw %s",
            who.c_str(), me.c_str(), path, AccountOfCommand(::geteuid()).c_str(), path);
    if (bRefused)
        return StrFormat("the system administrator finds what refuses the %s, which no change of its mode "
                         "can put right: an access control list on the file, which\n    getfacl %s\nshows "
                         "and its owner removes with\n    setfacl -b %s\nor a network file system that "
                         "maps this account to another (its root squash maps the superuser to an account "
                         "of no rights), which the file server's export of the folder decides.",
                         c.fault == dataroot::EUserFileFault::ReadRefused ? "read" : "write", path, path);
    if (c.owner == ::geteuid())
        return StrFormat("this account gives itself the right to read and write it:\n    chmod u+rw %s",
                         path);
    if ((c.fault == dataroot::EUserFileFault::NoReadRight ||
         c.fault == dataroot::EUserFileFault::NoWriteRight) &&
        share.bGroup)
        return StrFormat("%s lets the group (%s) read and write it:\n    chgrp %s %s\n    chmod 660 %s",
                         who.c_str(), dataroot::GroupName(share.group).c_str(),
                         GroupOfCommand(share.group).c_str(), path, path);
    return StrFormat("the system administrator gives it to this account (%s):\n    chown %s %s", me.c_str(),
                     AccountOfCommand(::geteuid()).c_str(), path);
}

/// What the user's file `c` is, for its box: "a named pipe of root, not a file".
std::string UserFileWhat(const dataroot::SUserFileCheck& c)
{
    const std::string owner =
        c.owner == ::geteuid() ? std::string("this account") : dataroot::AccountName(c.owner);
    switch (c.fault) {
    case dataroot::EUserFileFault::NotAFile:
        return StrFormat("%s of %s, not a file", c.sKind.c_str(), owner.c_str());
    case dataroot::EUserFileFault::NotServed:
        return StrFormat("a file of another account (%s), which this data root does not serve",
                         owner.c_str());
    case dataroot::EUserFileFault::NoWriteRight:
        return StrFormat("a file of %s (mode %04o) that gives this account (%s) no right to write it",
                         owner.c_str(), unsigned(c.mode), dataroot::AccountName(::geteuid()).c_str());
    case dataroot::EUserFileFault::ReadRefused:
    case dataroot::EUserFileFault::WriteRefused: {
        const char* what = c.fault == dataroot::EUserFileFault::ReadRefused ? "read" : "write";
        const std::string lets =
            StrFormat("a file of %s (mode %04o) whose mode lets this account (%s) %s it", owner.c_str(),
                      unsigned(c.mode), dataroot::AccountName(::geteuid()).c_str(), what);
        if (c.bAccessList)
            return StrFormat("%s, and whose access control list refuses it the %s", lets.c_str(), what);
        return StrFormat("%s, and the system refused the %s all the same (%s)", lets.c_str(), what,
                         std::strerror(c.nError != 0 ? c.nError : EACCES));
    }
    default:
        return StrFormat("a file of %s (mode %04o) that gives this account (%s) no right to read it",
                         owner.c_str(), unsigned(c.mode), dataroot::AccountName(::geteuid()).c_str());
    }
}

/// The box of a user's file left unread as it stands (`c`): which file, what it is, what the session
/// does instead and how to put it right.
void ReportHeldUserFile(const dataroot::SUserFileCheck& c, const std::string& sPath, const std::string& sUser,
                        const dataroot::SShare& share)
{
    InformationMsg("The user defaults file\n%s\nis %s: the program neither reads nor replaces it.\n\n%s "
                   "begins with the program's default settings, which are not saved in that file this "
                   "session. To put it right, %s",
                   sPath.c_str(), UserFileWhat(c).c_str(), sUser.c_str(),
                   UserFileRemedy(c, sPath, share).c_str());
}

/// Why a file of user defaults could not be read, from what its read threw.
std::string UnreadText(std::exception_ptr error)
{
    std::string s;
    try {
        std::rethrow_exception(error);
    } catch (const CFileException& e) {
        switch (e.m_cause) {
        case FE_NOT_KEST_FILE:
        case FE_NOT_KEST_DATA_FILE:
        case FE_NOT_RAW_DATA_FILE:
        case FE_NOT_RESULT_DATA_FILE:
        case FE_WRONG_FILE_TYPE:
            return "it is no file of user defaults";
        case FE_FUTURE_VERSION:
        case FE_UNRELEASED_VERSION:
            return "a newer version of the program wrote it, with what this version does not know";
        default:
            FileExceptionCause2Str(e.m_cause, s);
        }
    } catch (const CArchiveException& e) {
        ArchiveExceptionCause2Str(e.m_cause, s);
    } catch (const std::bad_alloc&) {
        s = "it asks for more memory than there is";
    } catch (...) {
    }
    return s.empty() ? std::string("its records do not read") : s;
}

/// The user defaults `sPath` of `sUser` did not read (`error`): the file is set aside, `defs`
/// start again from the program's defaults, and one box says so.
void SetAsideUserDefs(CUserDefs& defs, const std::string& sPath, const std::string& sUser,
                      std::exception_ptr error)
{
    defs = CUserDefs();
    defs.Initialize();
    int code = 0;
    try {
        std::rethrow_exception(error);
    } catch (const CFileException& e) {
        code = e.m_cause;
    } catch (...) {
    }
    // A newer program's file is not damaged, only unread here.
    const bool bNewer = code == FE_FUTURE_VERSION || code == FE_UNRELEASED_VERSION;
    int err = 0;
    const std::string aside = plat::SetFileAside(sPath, bNewer ? "newer" : "damaged", err);
    const std::string lost =
        bNewer
            ? StrFormat(
                  "%s begins with the program's default settings. The file is kept whole under that name: "
                  "the newer program reads it again once it has its name back.",
                  sUser.c_str())
            : StrFormat("%s begins with the program's default settings. Lost with the file: the defaults %s "
                        "set, the note of what the end of the last session kept, and the list of the "
                        "windows it left open.",
                        sUser.c_str(), sUser.c_str());
    if (aside.empty())
        InformationMsg("The user defaults file\n%s\ncannot be read (%s), and it could not be set aside (%s): "
                       "it is replaced at the end of the session.\n\n%s",
                       sPath.c_str(), UnreadText(error).c_str(), std::strerror(err), lost.c_str());
    else
        InformationMsg("The user defaults file\n%s\ncannot be read (%s). It is set aside as\n%s\n\n%s",
                       sPath.c_str(), UnreadText(error).c_str(), aside.c_str(), lost.c_str());
}

/// Reads the user defaults `sPath` of `sUser` into `defs` (nothing when there is no such file),
/// never through another account's link: a link of another account at the name is removed, one
/// that cannot be, or a link on the way that is another account's, is left unread; either is told
/// in a box, and the login goes on with the program's default settings. So it does for a file that
/// does not read as user defaults (damaged, another file under the name), which is set aside
/// under a name that says so, and one box names it and what was lost. What the data root's rules
/// or the file's mode keep this account from reading (dataroot::CheckUserFile), and a file whose
/// reads fail for a passing reason every time they are tried, are neither read nor set aside: one
/// box names the file and the way to put it right, the login goes on with the program's defaults,
/// and the return is true: the file is held, never written over this session. A file whose mode
/// lets this account read it but not write it is read and held, said in one box. Entries of a file
/// that reads but are not as the program writes them take their defaults, named in one box.
bool LoadUserDefs(CUserDefs& defs, const std::string& sPath, const std::string& sUser,
                  const dataroot::SShare& share)
{
    struct stat st = {};
    if (::lstat(sPath.c_str(), &st) != 0)
        return false;
    const dataroot::SUserFileCheck check = dataroot::CheckUserFile(sPath, share);
    // A file the end of the session could not replace is read, and held.
    const bool bReadOnly = check.fault == dataroot::EUserFileFault::NoWriteRight ||
                           check.fault == dataroot::EUserFileFault::WriteRefused;
    if (!bReadOnly && check.fault != dataroot::EUserFileFault::None) {
        ReportHeldUserFile(check, sPath, sUser, share);
        return true;
    }
    // A dangling link of this account's names nothing: nothing to read, as ever.
    if (dataroot::ForeignLinkOwner(sPath) == uid_t(-1) && !IsRegularFile(sPath))
        return false;
    for (int attempt = 1;; ++attempt) {
        CUserDefs fresh;
        fresh.Initialize();
        try {
            LoadDataRootFile(fresh, sPath);
            defs = std::move(fresh);
            break;
        } catch (const dataroot::CForeignLinkException& e) {
            const std::string owner = OwnerName(e.m_owner);
            const bool bAtName = e.m_sExtInfo == sPath;
            const int err = bAtName ? RemoveForeignLink(sPath) : 0;
            const std::string what = bAtName ? "The user defaults file " + sPath + (err == 0 ? " was" : " is")
                                             : "The way to the user defaults file " + sPath +
                                                   " leads through " + e.m_sExtInfo + ", which is";
            const std::string noLink =
                "the program reads and writes no file of the data root through another "
                "account's link";
            if (bAtName && err == 0) {
                InformationMsg(
                    "%s a symbolic link of another account (%s): %s. The link is removed (the file it "
                    "named is left as it was), and %s begins with the program's default settings, which "
                    "are saved in %s at the end of the session.",
                    what.c_str(), owner.c_str(), noLink.c_str(), sUser.c_str(), sPath.c_str());
                return false;
            }
            const std::string why =
                bAtName ? StrFormat(", and this account cannot remove it (%s)", std::strerror(err))
                        : std::string();
            InformationMsg(
                "%s a symbolic link of another account (%s): %s%s.\n\n%s begins with the program's "
                "default settings, which cannot be saved until the link's owner (%s) or the system "
                "administrator removes it:\n    rm %s",
                what.c_str(), owner.c_str(), noLink.c_str(), why.c_str(), sUser.c_str(), owner.c_str(),
                e.m_sExtInfo.c_str());
            return false;
        } catch (const CFileException& e) {
            // The system's refusal of the moment: tried again a few times, then named, and the file
            // is left as it is.
            if (CFileException::IsPassingCause(e.m_cause) && attempt < kUserFileReads) {
                std::this_thread::sleep_for(kUserFileReadPause * (1 << (attempt - 1)));
                continue;
            }
            if (e.m_cause == CFileException::accessDenied) {
                // What the file's mode says now: where it lets this account read, something else
                // refused the read (an access control list, a network file system's mapping).
                dataroot::SUserFileCheck refused = dataroot::CheckUserFile(sPath, share);
                if (refused.fault == dataroot::EUserFileFault::None ||
                    refused.fault == dataroot::EUserFileFault::NoWriteRight ||
                    refused.fault == dataroot::EUserFileFault::WriteRefused) {
                    refused.fault = dataroot::EUserFileFault::ReadRefused;
                    refused.nError = e.m_lOsError > 0 ? int(e.m_lOsError) : EACCES;
                }
                ReportHeldUserFile(refused, sPath, sUser, share);
                return true;
            }
            // Gone meanwhile: nothing to read, as when there was no file.
            if (e.m_cause == CFileException::fileNotFound)
                return false;
            // Any other refusal of the system's (it gives its error) is no fault of the file's bytes.
            if (e.m_cause < FE_NOT_KEST_FILE && e.m_lOsError > 0) {
                std::string cause;
                FileExceptionCause2Str(e.m_cause, cause);
                const std::string tries =
                    attempt == 1 ? std::string("1 try") : std::to_string(attempt) + " tries";
                InformationMsg("The user defaults file\n%s\ncould not be read: %s (%s, %s). The file is left "
                               "as it is.\n\n%s begins with the program's default settings, which are not "
                               "saved in that file this session; the next login reads it again.",
                               sPath.c_str(), cause.c_str(), std::strerror(e.m_lOsError), tries.c_str(),
                               sUser.c_str());
                return true;
            }
            SetAsideUserDefs(defs, sPath, sUser, std::current_exception());
            return false;
        } catch (const std::bad_alloc&) {
            // No memory left now (every size of the file is checked against its bytes): no fault of
            // the file's, which is read again at the next login; `defs` keep the defaults.
            InformationMsg(
                "The user defaults file\n%s\ncould not be read: there is not enough memory. The "
                "file is left as it is.\n\n%s begins with the program's default settings, which are "
                "not saved in that file this session; the next login reads it again.",
                sPath.c_str(), sUser.c_str());
            return true;
        } catch (...) {
            SetAsideUserDefs(defs, sPath, sUser, std::current_exception());
            return false;
        }
    }
    // Said once the file was read: where the read fails after all, its own box is the one.
    if (bReadOnly)
        InformationMsg(
            "The user defaults file\n%s\nis %s: the program reads it but does not replace it.\n\n%s "
            "begins with the settings in it, and what changes this session is not saved in that "
            "file. To put it right, %s",
            sPath.c_str(), UserFileWhat(check).c_str(), sUser.c_str(),
            UserFileRemedy(check, sPath, share).c_str());
    // Each entry the file gave was checked as it was read: those that failed took their defaults.
    // So are the entries of the core's own that a check stops on (the bars, the sheet's OK).
    for (const char* bar : CtrlBarStateItems())
        defs.CheckEntry(CTXT_E_STARTUP_CONTROLBARSTATE, bar, DFT_BOOL);
    defs.CheckEntry(CTXT_E_FILLMISSINFO, CTXT_F_LOADDATA, DFT_BOOL);
    if (const std::vector<std::string> bad = defs.TakeFailedEntries(); !bad.empty()) {
        std::string list;
        for (const std::string& b : bad)
            list += "\n    " + b;
        InformationMsg(
            "The user defaults file\n%s\nholds entries that are not as the program writes them:%s\n\n"
            "Each of them takes the program's default, which is saved in the file at the end of "
            "the session; the rest of %s's settings are read as they were.",
            sPath.c_str(), list.c_str(), sUser.c_str());
    }
    return bReadOnly;
}

/// The box of a user whom the system file no longer holds under the name chosen: deleted, or
/// renamed (the user's initials under another name), after this program read the users.
void ReportNoLongerUser(const CSystem& now, const std::string& sName, const std::string& sInitials)
{
    for (const auto& u : now.GetUserList())
        if (!sInitials.empty() && plat::EqualsNoCase(u->GetInitials(), sInitials)) {
            InformationMsg("%s is no longer a user of this data root under that name: the supervisor renamed "
                           "the user %s after this program read the list of users.",
                           sName.c_str(), u->GetName().c_str());
            return;
        }
    InformationMsg("%s is no longer a user of this data root: the supervisor deleted the user after this "
                   "program read the list of users.",
                   sName.c_str());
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
    std::unique_ptr<CSystem> loaded = ReadSystemFile(true);
    if (!loaded) {
        m_pSystem.reset();
        return false;
    }
    AdoptSystem(std::move(loaded));

    FillExamplesFolder(m_sDataRoot + "EXAMPLES", FindExamplesSource());
    if (!m_pRunTimeContextDir) {
        m_pRunTimeContextDir = std::make_unique<CDirectory>();
        m_pRunTimeContextDir->Initialize();
    }
    return true;
}

std::unique_ptr<CSystem> CAppCore::ReadSystemFile(bool bAtStart)
{
    // Whoever can replace the system file chooses the users: its folders must be kept by the
    // accounts the data root serves.
    const dataroot::SCheck check = dataroot::SecureDataRoot(m_sDataRoot, m_sSystemDir);
    if (check.fault != dataroot::EFault::None) {
        if (check.fault == dataroot::EFault::Missing)
            ReportMissingDataRoot(check.sPath, NewDataRootHint(m_sDataRoot));
        else
            ReportDataRootFault(check, NewDataRootHint(m_sDataRoot));
        return nullptr;
    }
    m_dataRootShare = check.share;
    if (bAtStart)
        UseDataRootFolders(m_sDataRoot, m_sSystemDir);
    if (!check.closed.empty())
        ReportClosedDataRoot(m_sDataRoot, check.closed);

    const std::string sysFile = GetSystemFilePath();
    // A folder or file of the data root that this account may not read is said as such.
    if (ReportNoRightToRead(m_sSystemDir, sysFile, true, m_dataRootShare, NewDataRootHint(m_sDataRoot)))
        return nullptr;
    if (!IsRegularFile(sysFile) && dataroot::ForeignLinkOwner(sysFile) == uid_t(-1)) {
        InformationMsg(
            "System file (%s) could not be found at %s\nMake sure the program is installed correctly",
            m_sSystemFileName.c_str(), m_sSystemDir.c_str());
        return nullptr;
    }
    if (const dataroot::SCheck file = dataroot::CheckSystemFile(sysFile, m_dataRootShare);
        file.fault != dataroot::EFault::None) {
        if (file.fault == dataroot::EFault::OtherOwner)
            ReportForeignSystemFile(file, NewDataRootHint(m_sDataRoot));
        else
            ReportDataRootFault(file, NewDataRootHint(m_sDataRoot), false);
        return nullptr;
    }
    if (ReportNoRightToRead(m_sSystemDir, sysFile, false, m_dataRootShare, NewDataRootHint(m_sDataRoot)))
        return nullptr;
    for (int attempt = 1;; ++attempt) {
        auto loaded = std::make_unique<CSystem>();
        loaded->Initialize();
        try {
            LoadDataRootFile(*loaded, sysFile);
        } catch (const CFileException& e) {
            // The system's refusal of the moment (a network file system's stale handle) is tried
            // again; no login starts without the installation's own record.
            if (CFileException::IsPassingCause(e.m_cause) && attempt < kUserFileReads) {
                std::this_thread::sleep_for(kUserFileReadPause * (1 << (attempt - 1)));
                continue;
            }
            ReportUnusableSystemFile(m_sSystemFileName, m_sSystemDir, NewDataRootHint(m_sDataRoot), e);
            return nullptr;
        }
        // A file that had the record check when this program read it last and lacks it now was
        // changed outside the program.
        if (!bAtStart && m_bSystemFileChecked && !loaded->WasReadWithCheck()) {
            ReportUnusableSystemFile(m_sSystemFileName, m_sSystemDir, NewDataRootHint(m_sDataRoot),
                                     CExtFileException(FE_SYSTEM_CHANGED, sysFile));
            return nullptr;
        }
        return loaded;
    }
}

void CAppCore::AdoptSystem(std::unique_ptr<CSystem> pSystem)
{
    const std::string curName = m_pCurUser ? m_pCurUser->GetName() : std::string();
    m_bSystemFileChecked = m_bSystemFileChecked || pSystem->WasReadWithCheck();
    m_pSystem = std::move(pSystem);
    if (!curName.empty())
        m_pCurUser = m_pSystem->FindUser(curName);
    // Text import and export use the installation's missing-value texts.
    UseSystemMissingValueReps(*m_pSystem);
    CountLoginSignatures();
}

bool CAppCore::ReadSystemForLogin()
{
    std::unique_ptr<CSystem> now = ReadSystemFile(false);
    if (!now)
        return false;
    AdoptSystem(std::move(now));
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
    const CFolderFd system(m_sSystemDir);
    if (system.fd < 0)
        ThrowExtFileException(CFileException::OsErrorToCause(errno), lockFile);
    // Never through a link (one at its name is removed); a new one has its folder's rights from
    // the start, an existing one is left as it is.
    const plat::SFileRights rights = plat::FileRightsIn(system.fd);
    plat::CFile lock;
    plat::CFileException error;
    bool bLocked = false;
    for (int attempt = 0; attempt < 50 && !bLocked; ++attempt) {
        bLocked =
            dataroot::OpenOwnFile(lock, system.fd, m_sSystemDir, kSystemLockName,
                                  plat::CFile::modeReadWrite | plat::CFile::shareExclusive, rights, &error);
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
    LoadDataRootFile(*fresh, sysFile);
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
    m_bSystemFileChecked = true;
    AdoptSystem(std::move(fresh));
}

bool CAppCore::Login(const std::string& sName)
{
    if (!m_pSystem)
        return false;
    const bool bSupervisor = sName == SUPERVISOR_NAME;
    // The user as this program knew them, to tell one deleted or renamed meanwhile.
    const CUser* pKnown = bSupervisor ? nullptr : m_pSystem->FindUser(sName);
    const bool bKnown = pKnown != nullptr;
    const std::string knownName = pKnown ? pKnown->GetName() : sName;
    const std::string knownInitials = pKnown ? pKnown->GetInitials() : std::string();
    try {
        // Who gets in is judged by the system file as it is now, never by the copy read before.
        if (!ReadSystemForLogin())
            return false;
        CUser* pUser = nullptr;
        if (!bSupervisor) {
            pUser = m_pSystem->FindUser(sName);
            if (!pUser) {
                if (bKnown)
                    ReportNoLongerUser(*m_pSystem, knownName, knownInitials);
                return false;
            }
            if (!CUser::IsValidInitials(pUser->GetInitials()))
                return false;
        }
        const std::string initials = bSupervisor ? SUPERVISOR_INITIALS : pUser->GetInitials();
        AddLoginSignature(initials);
        if (LoginWithPassword(bSupervisor ? std::string(SUPERVISOR_NAME) : pUser->GetName(), bSupervisor))
            return true;
        m_pLoginSignature.reset();
        return false;
    } catch (...) {
        m_pLoginSignature.reset();
        m_pCurUser = nullptr;
        m_pCurUserDefs.reset();
        m_bNoUserLogin = true;
        try {
            throw;
        } catch (const dataroot::CForeignLinkException& e) {
            ReportForeignLink(e, DataRootFileWhat(e.m_sExtInfo),
                              StrFormat("Nobody can log in as %s with this data root", sName.c_str()));
        } catch (...) {
            ReportCaughtException("Unable to login", std::current_exception());
        }
        return false;
    }
}

bool CAppCore::LoginWithPassword(const std::string& sName, bool bSupervisor)
{
    // The record as the system file held it when it was read last: at the start of the login, then
    // after each dialog, which may wait as long as the person likes.
    const auto current = [&]() -> CUser* { return bSupervisor ? nullptr : m_pSystem->FindUser(sName); };
    std::string initials = bSupervisor ? std::string(SUPERVISOR_INITIALS) : std::string();
    // What a rewrite of the login finds changed in the file under the lock: nothing is written.
    enum class EMeanwhile { None, Gone, PasswordSet, OldPasswordWrong };
    struct SMeanwhile {
        EMeanwhile what;
    };
    int mismatches = 0;
    std::optional<std::string> typed; // the password typed, judged by the file as read after the dialog
    for (;;) {
        CUser* pUser = current();
        if (!bSupervisor && !pUser) {
            ReportNoLongerUser(*m_pSystem, sName, initials);
            return false;
        }
        if (pUser)
            initials = pUser->GetInitials();
        if (!bSupervisor && !m_pSystem->GetPasswordRequired()) {
            FinishUserLogin(pUser);
            return true;
        }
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
            try {
                RewriteSystem([&](CSystem& s) {
                    if (bSupervisor) {
                        if (s.HasSupervisorPassword())
                            throw SMeanwhile{EMeanwhile::PasswordSet};
                        s.SetSupervisorPassword(sNew);
                        return;
                    }
                    CUser* u = s.FindUser(sName);
                    if (!u || u->HasPassword())
                        throw SMeanwhile{u ? EMeanwhile::PasswordSet : EMeanwhile::Gone};
                    u->SetPassword(sNew);
                    u->SetPasswordExpiryTime(CurrentTime() + kPasswordLifetime);
                });
            } catch (const SMeanwhile&) {
                // A password was set, or the user went, while the dialog waited: the file as it is
                // now decides.
                typed.reset();
                if (!ReadSystemForLogin())
                    return false;
                continue;
            }
            if (bSupervisor) {
                m_pCurUser = nullptr;
                m_bNoUserLogin = false;
                return true;
            }
            // The system record was read again: the user is the new record's.
            CUser* pFresh = current();
            if (!pFresh)
                return false;
            FinishUserLogin(pFresh);
            return true;
        }
        if (!typed) {
            if (mismatches >= 3)
                return false;
            std::string sPassword;
            if (!RunPasswordDlg(sName, sPassword))
                return false;
            typed = std::move(sPassword);
            if (!ReadSystemForLogin())
                return false;
            continue;
        }
        const std::string sPassword = std::move(*typed);
        typed.reset();
        const bool bMatch =
            bSupervisor ? m_pSystem->CheckSupervisorPassword(sPassword) : pUser->CheckPassword(sPassword);
        if (!bMatch) {
            InformationMsg("Invalid password for %s", sName.c_str());
            ++mismatches;
            std::this_thread::sleep_for(g_loginFailureDelay * mismatches);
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
                    EMeanwhile meanwhile = EMeanwhile::None;
                    try {
                        RewriteSystem([&](CSystem& s) {
                            // The old password as the file holds it when the new one is written.
                            CUser* u = s.FindUser(sName);
                            if (!u)
                                throw SMeanwhile{EMeanwhile::Gone};
                            if (!u->CheckPassword(sOld))
                                throw SMeanwhile{EMeanwhile::OldPasswordWrong};
                            u->SetPassword(sNew);
                            u->SetPasswordExpiryTime(CurrentTime() + kPasswordLifetime);
                        });
                    } catch (const SMeanwhile& m) {
                        meanwhile = m.what;
                    }
                    if (meanwhile == EMeanwhile::Gone && ReadSystemForLogin())
                        ReportNoLongerUser(*m_pSystem, sName, initials);
                    else if (meanwhile == EMeanwhile::OldPasswordWrong)
                        InformationMsg("Invalid password for %s", sName.c_str());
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
}

void CAppCore::FinishUserLogin(CUser* pUser)
{
    m_pCurUser = pUser;
    auto defs = std::make_unique<CUserDefs>();
    defs->Initialize();
    m_bUserFileHeld = false;
    if (const std::string name = pUser->GetUserDefsName(); !name.empty())
        m_bUserFileHeld = LoadUserDefs(*defs, m_sSystemDir + name, pUser->GetName(), m_dataRootShare);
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
            core.m_bUserFileHeld = false;
            SetEngineThreads(0);
            if (core.m_pRunTimeContextDir)
                core.m_pRunTimeContextDir->RemoveAll();
        }
    } logout{*this};
    if (m_pCurUserDefs && m_pCurUser && !m_bUserFileHeld) {
        const std::string name = m_pCurUser->GetUserDefsName();
        if (!name.empty())
            SaveUserDefsFile(name);
    }
}

void CAppCore::SaveCurUserDefsFile()
{
    if (m_bNoUserLogin || !m_pCurUserDefs || !m_pCurUser || m_bUserFileHeld)
        return;
    const std::string name = m_pCurUser->GetUserDefsName();
    if (!name.empty())
        SaveUserDefsFile(name);
}

void CAppCore::SaveUserDefsFile(const std::string& sName)
{
    // Another account's link at the name is not written through: the user's own file takes its
    // place (a link that is put back meanwhile refuses the save, naming it).
    const std::string path = m_sSystemDir + sName;
    (void)RemoveForeignLink(path);
    m_pCurUserDefs->SetCreator(m_nCreatorProgram, m_nCreatorVersion, true);
    m_pCurUserDefs->SaveToFile(path, nullptr, m_pCurUser, false);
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

namespace {

/// The extensions (".11D") of the result file types, or of the data file types, in upper case.
std::set<std::string> ExtensionsOfKind(bool bResult)
{
    std::set<std::string> exts;
    for (int32_t code = FTC_DATA; code <= FTC_DATA_3D; ++code) {
        if (bResult ? !IsResultFileType(code) : !IsDataFileType(code))
            continue;
        std::string ext;
        FTC2EXT(code, ext);
        exts.insert(plat::ToUpper(ext));
    }
    return exts;
}

/// Adds the names without extension, in upper case, of the entries of `sFolder` whose extension
/// is one of `exts`; a folder that cannot be read adds nothing.
void AddTitlesOfFiles(const std::string& sFolder, const std::set<std::string>& exts,
                      std::set<std::string>& titles)
{
    if (sFolder.empty())
        return;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(sFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = plat::ToUpper(it->path().filename().string());
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot > 0 && exts.count(name.substr(dot)))
            titles.insert(name.substr(0, dot));
    }
}

} // namespace

std::string CAppCore::GetNewDocTitle(int nFileTypeCode, const std::string& sSaveFolder)
{
    const bool bResult = IsResultFileType(nFileTypeCode);
    if (!bResult && !IsDataFileType(nFileTypeCode)) {
        VCHECK(false, "CAppCore::GetNewDocTitle-1");
        return {};
    }
    // The titles taken: those of the open documents, and the names of the kind's files where a
    // save of the new document would propose its name or a session's end kept work.
    std::set<std::string> taken;
    for (CKestMultiDocTemplate* t :
         {m_pStdEditorDocTemplate, m_pQuickStatsEditorDocTemplate, m_pIntEditorDocTemplate,
          m_pPreViewerDocTemplate, m_pDatViewerDocTemplate})
        if (t)
            for (const auto& doc : t->GetDocuments())
                taken.insert(plat::ToUpper(doc->GetTitle()));
    const std::set<std::string> exts = ExtensionsOfKind(bResult);
    std::error_code ec;
    const std::string cwd = std::filesystem::current_path(ec).string();
    std::set<std::string> folders = {sSaveFolder, ec ? std::string() : cwd};
    for (const std::string& place : SessionEndKeepPlaces(*this))
        folders.insert(place);
    for (const std::string& folder : folders)
        AddTitlesOfFiles(folder, exts, taken);
    int32_t& next = bResult ? m_nNextResultNo : m_nNextDataNo;
    const char* sKind = bResult ? "RESULT" : "DATA";
    // The taken titles are finitely many: a free number comes after at most as many steps.
    std::string title;
    do
        title = sKind + std::to_string(next++);
    while (taken.count(title));
    return title;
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
        // A finished result waits at the progress window and its save question: the end of a
        // session keeps it.
        if (nStatus != 0)
            m_pAskingResult = pManager;
        pManager->m_bViewResult = ExitAnalysis(nStatus, nMode) != 0;
        pManager->PostExitAnalysis();
        m_pAskingResult = nullptr;
    } catch (...) {
        m_pAskingResult = nullptr;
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

/// A descriptor closed with the scope.
struct SFd {
    int fd = -1;
    explicit SFd(int f) : fd(f) {}
    ~SFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    SFd(const SFd&) = delete;
    SFd& operator=(const SFd&) = delete;
};

/// Copies the regular file `sFrom` of the folder open as `fromFd` (through a link at that name
/// only with bFollow) to the new file `sTo` of the folder open as `toFd`: made there (O_EXCL, so
/// never through a link) with that folder's rights from the start, through its descriptor. On a
/// failure nothing it made is left.
bool CopyNewFileAt(int fromFd, const std::string& sFrom, bool bFollow, int toFd, const std::string& sTo)
{
    const SFd in(
        ::openat(fromFd, sFrom.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (bFollow ? 0 : O_NOFOLLOW)));
    struct stat st = {};
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int out = ::openat(toFd, sTo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0)
        return false;
    struct stat made = {};
    bool bOk = ::fstat(out, &made) == 0 && plat::GiveFileRights(out, plat::FileRightsIn(toFd));
    std::vector<char> buf(1 << 16);
    while (bOk) {
        const ssize_t n = ::read(in.fd, buf.data(), buf.size());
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
    if (::close(out) != 0)
        bOk = false;
    if (!bOk) {
        // Only the file this made.
        struct stat named = {};
        if (::fstatat(toFd, sTo.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == made.st_ino &&
            named.st_dev == made.st_dev)
            (void)::unlinkat(toFd, sTo.c_str(), 0);
    }
    return bOk;
}

/// Makes the folder `sName` in the folder open as `parentFd` as plat::MakeFolderIn does (this
/// account's alone, or in a parent that grants its group write, that group's too with the
/// set-group-ID bit) and opens it; -1 when it is there already or cannot be made.
int MakeFolderAt(int parentFd, const std::string& sName)
{
    if (::mkdirat(parentFd, sName.c_str(), 0700) != 0)
        return -1;
    const int fd = ::openat(parentFd, sName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st = {}, above = {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    mode_t mode = 0700;
    if (::fstat(parentFd, &above) == 0 && (above.st_mode & S_IWGRP) != 0 &&
        (st.st_gid == above.st_gid || ::fchown(fd, uid_t(-1), above.st_gid) == 0))
        mode = 0770 | (above.st_mode & S_ISGID);
    if (::fchmod(fd, mode) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// Copies the files (and with bRecursive the folders) of the folder open as `fromFd` into the
/// folder open as `toFd`; what it makes takes the rights of the folder it is made in. No link is
/// followed: a link of this account's (or the superuser's) is made again with the same text, one of
/// another account's is left out.
bool CopyFolderAt(int fromFd, int toFd, bool bRecursive)
{
    const int listFd = ::openat(fromFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!d) {
        if (listFd >= 0)
            ::close(listFd);
        return false;
    }
    bool bOk = true;
    while (bOk) {
        errno = 0;
        const struct dirent* e = ::readdir(d);
        if (!e) {
            bOk = errno == 0;
            break;
        }
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st = {};
        if (::fstatat(fromFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone meanwhile
        if (S_ISDIR(st.st_mode)) {
            if (!bRecursive)
                continue;
            const SFd from(::openat(fromFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            const SFd to(from.fd >= 0 ? MakeFolderAt(toFd, name) : -1);
            bOk = to.fd >= 0 && CopyFolderAt(from.fd, to.fd, true);
        } else if (S_ISREG(st.st_mode)) {
            bOk = CopyNewFileAt(fromFd, name, false, toFd, name);
        } else if (S_ISLNK(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0)) {
            std::string text(size_t(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
            const ssize_t n = ::readlinkat(fromFd, name.c_str(), text.data(), text.size());
            bOk = n > 0 && size_t(n) < text.size() &&
                  ::symlinkat(text.substr(0, size_t(n)).c_str(), toFd, name.c_str()) == 0;
        }
    }
    ::closedir(d);
    return bOk;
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

    // Every step relative to the folders it opened: a folder that another account of a shared
    // folder swaps for a link meanwhile sends nothing elsewhere.
    CProgressIndicator progress(4, "Copying data files", true);
    const SFd rootFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const SFd toSystem(rootFd.fd >= 0 ? MakeFolderAt(rootFd.fd, ".SYSTEM.moving") : -1);
    if (toSystem.fd < 0)
        return false;
    progress.Tick();
    const SFd fromSystem(::open(GetSystemDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fromSystem.fd < 0 || !CopyFolderAt(fromSystem.fd, toSystem.fd, false))
        return false;
    progress.Tick();
    const SFd toExamples(MakeFolderAt(rootFd.fd, ".EXAMPLES.moving"));
    if (toExamples.fd < 0)
        return false;
    // The data root's EXAMPLES folder itself, never a link that took its name.
    const SFd fromRoot(::open(GetDataRoot().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const SFd fromExamples(
        fromRoot.fd >= 0 ? ::openat(fromRoot.fd, "EXAMPLES", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                         : -1);
    if (fromExamples.fd >= 0 && !CopyFolderAt(fromExamples.fd, toExamples.fd, true))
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
    if (!fs::exists(fs::symlink_status(sExamples, ec)))
        plat::MakeFolderIn(sExamples);
    // The folder itself, never a link at its name; every step relative to it.
    const SFd dir(::open(sExamples.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const SFd source(::open(sSource.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0 || source.fd < 0)
        return 0;
    // Anything in the folder but the leftovers of an interrupted copy is the user's.
    const auto names = [](int fd, std::vector<std::string>& out) {
        const int listFd = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* d = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
        if (!d) {
            if (listFd >= 0)
                ::close(listFd);
            return false;
        }
        errno = 0;
        while (const struct dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                out.emplace_back(e->d_name);
        const bool bOk = errno == 0;
        ::closedir(d);
        return bOk;
    };
    std::vector<std::string> present, offered;
    if (!names(dir.fd, present) || !names(source.fd, offered))
        return 0;
    for (const std::string& name : present)
        if (!IsCopyLeftover(name))
            return 0;
    for (const std::string& name : present)
        (void)::unlinkat(dir.fd, name.c_str(), 0);

    std::sort(offered.begin(), offered.end());
    int nCopied = 0;
    for (const std::string& name : offered) {
        struct stat st = {};
        if (name.empty() || name.front() == '.' || ::fstatat(source.fd, name.c_str(), &st, 0) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        const std::string staged = "." + name + std::string(kCopyingSuffix);
        (void)::unlinkat(dir.fd, staged.c_str(), 0);
        // Put in place only where no file of the name has appeared meanwhile.
        if (CopyNewFileAt(source.fd, name, true, dir.fd, staged)) {
            if (::renameat2(dir.fd, staged.c_str(), dir.fd, name.c_str(), RENAME_NOREPLACE) == 0) {
                ++nCopied;
                continue;
            }
        }
        (void)::unlinkat(dir.fd, staged.c_str(), 0);
    }
    return nCopied;
}
