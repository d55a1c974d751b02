#include "appcore/DataRootRights.h"

#include "base/Format.h"
#include "platform/File.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <random>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace dataroot {

namespace {

std::string WithoutSlash(std::string s)
{
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

size_t NameBufferSize()
{
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    return size_t(size > 0 ? size : 16384);
}

/// This process is in the group (its effective or a supplementary group).
bool ThisAccountIn(gid_t group)
{
    if (group == ::getegid())
        return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    const int got = ::getgroups(n, groups.data());
    groups.resize(size_t(std::max(got, 0)));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

/// The account is in the group, as the account database has it (this account: as its process
/// has it). An account the database does not know is in no group.
bool AccountIn(uid_t uid, gid_t group)
{
    if (uid == ::geteuid())
        return ThisAccountIn(group);
    std::vector<char> buf(NameBufferSize());
    struct passwd pw = {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_name)
        return false;
    if (found->pw_gid == group)
        return true;
    std::vector<gid_t> groups(64);
    for (int attempt = 0; attempt < 8; ++attempt) {
        int n = int(groups.size());
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &n) >= 0)
            return std::find(groups.begin(), groups.begin() + n, group) != groups.begin() + n;
        groups.resize(size_t(std::max(n, int(groups.size()) * 2)));
    }
    return false;
}

bool GroupWrites(const struct stat& st, bool bStickyKeeps)
{
    return (st.st_mode & S_IWGRP) != 0 && !(bStickyKeeps && (st.st_mode & S_ISVTX) != 0);
}

bool OthersWrite(const struct stat& st, bool bStickyKeeps)
{
    return (st.st_mode & S_IWOTH) != 0 && !(bStickyKeeps && (st.st_mode & S_ISVTX) != 0);
}

/// The data root and its system folder as the start finds them.
struct SFolders {
    std::string root, system;
    struct stat rootSt = {}, rootLink = {}, systemSt = {}, systemLink = {};
    bool bSystem = false;     ///< the system folder is there
    bool bSystemLink = false; ///< and its entry is a link
    /// Of the data root, only a group's write that its sticky bit does not take counts: with
    /// it, nobody renames the system folder that is not theirs. A folder that others can write is
    /// shared with nobody in particular.
    bool RootGroupWrites() const { return GroupWrites(rootSt, true) && !OthersWrite(rootSt, true); }
    bool SystemGroupWrites() const
    {
        return bSystem && GroupWrites(systemSt, false) && !OthersWrite(systemSt, false);
    }
    SShare Share() const
    {
        if (RootGroupWrites())
            return {true, rootSt.st_gid};
        if (SystemGroupWrites())
            return {true, systemSt.st_gid};
        return {};
    }
};

SCheck Fault(EFault fault, const std::string& sPath, const struct stat& st, const SShare& share,
             bool bStickyKeeps)
{
    SCheck c;
    c.fault = fault;
    c.sPath = sPath;
    c.owner = st.st_uid;
    c.group = st.st_gid;
    c.bOthersWrite = !S_ISLNK(st.st_mode) && OthersWrite(st, bStickyKeeps);
    c.bLink = S_ISLNK(st.st_mode);
    c.share = share;
    return c;
}

/// A link this account follows: its own or the superuser's.
bool IsTrustedLink(const struct stat& st)
{
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}

/// Takes the rights of the group and others from the entry `name` of the folder open as `dirFd`,
/// through a descriptor of it, when it is a folder (followed where a link of the data root's path
/// names it: those were checked) or a regular file (never through a link) of this account's. The
/// mode it had when it lost some, or nothing.
std::optional<mode_t> CloseToOthers(int dirFd, const char* name, bool bFolder)
{
    const int fd =
        ::openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | (bFolder ? O_DIRECTORY : O_NOFOLLOW));
    if (fd < 0)
        return std::nullopt;
    struct stat st = {};
    std::optional<mode_t> was;
    if (::fstat(fd, &st) == 0 && (bFolder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) &&
        st.st_uid == ::geteuid() && (st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 07700) == 0)
        was = st.st_mode;
    ::close(fd);
    return was;
}

std::string Octal(mode_t mode)
{
    return StrFormat("%04o", unsigned(mode & 07777));
}

/// Takes every right of the group and others from what this account owns of a private data root;
/// what others could reach before, one line each.
std::vector<std::string> ClosePrivate(const SFolders& f)
{
    std::vector<std::string> closed;
    const auto close = [&](const std::string& path) {
        if (const auto was = CloseToOthers(AT_FDCWD, path.c_str(), true))
            closed.push_back(path + ": " + Octal(*was) + ", now " + Octal(*was & 07700));
    };
    close(f.root);
    if (!f.bSystem)
        return closed;
    close(f.system);
    int nFiles = 0;
    const int dirFd = ::open(f.system.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DIR* d = dirFd >= 0 ? ::fdopendir(dirFd) : nullptr) {
        while (const struct dirent* e = ::readdir(d))
            if (CloseToOthers(::dirfd(d), e->d_name, false))
                ++nFiles;
        ::closedir(d);
    } else if (dirFd >= 0) {
        ::close(dirFd);
    }
    // Files in folders that were closed to others already were out of their reach: put right
    // without a word.
    if (nFiles > 0 && !closed.empty())
        closed.push_back(StrFormat("%d file%s in %s: now for this account alone", nFiles,
                                   nFiles == 1 ? "" : "s", f.system.c_str()));
    return closed;
}

/// Gives the folder this account has just made at `path` the mode `modeOf` makes of its mode,
/// through a descriptor of it (never through a link that took its name meanwhile).
template <class ModeOf>
bool GiveMadeFolderMode(const std::string& path, ModeOf modeOf)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st = {};
    const bool bOk =
        ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::fchmod(fd, modeOf(st.st_mode & 07777)) == 0;
    ::close(fd);
    return bOk;
}

} // namespace

bool MakePrivateFolder(const std::string& sPath, bool bParents)
{
    namespace fs = std::filesystem;
    const std::string path = WithoutSlash(sPath);
    if (bParents) {
        // From the top down, each folder that is missing, with what the umask leaves of 0755.
        std::vector<fs::path> missing;
        std::error_code ec;
        for (fs::path p = fs::path(path).parent_path(); !p.empty() && !fs::exists(fs::symlink_status(p, ec));
             p = p.parent_path()) {
            missing.push_back(p);
            if (p == p.parent_path())
                break;
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it)
            if (::mkdir(it->c_str(), 0755) == 0)
                (void)GiveMadeFolderMode(it->string(), [](mode_t m) { return (m & 0755) | 0700; });
    }
    if (::mkdir(path.c_str(), 0700) == 0) {
        // The umask may have taken this account's own rights as well.
        return GiveMadeFolderMode(path, [](mode_t) { return mode_t(0700); });
    }
    struct stat st = {};
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

SCheck SecureDataRoot(const std::string& sRoot, const std::string& sSystem)
{
    // Without a trailing '/': a link is then the link itself, and the names read as a command's.
    SFolders f;
    f.root = WithoutSlash(sRoot);
    f.system = WithoutSlash(sSystem);
    if (::lstat(f.root.c_str(), &f.rootLink) != 0 || ::stat(f.root.c_str(), &f.rootSt) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return {}; // told when the system file cannot be found
        SCheck c;
        c.fault = EFault::Missing;
        c.sPath = f.root;
        return c;
    }
    if (!S_ISDIR(f.rootSt.st_mode)) {
        SCheck c;
        c.fault = EFault::Missing;
        c.sPath = f.root;
        return c;
    }
    f.bSystemLink = ::lstat(f.system.c_str(), &f.systemLink) == 0 && S_ISLNK(f.systemLink.st_mode);
    f.bSystem = ::stat(f.system.c_str(), &f.systemSt) == 0 && S_ISDIR(f.systemSt.st_mode);
    const SShare share = f.Share();
    const uid_t me = ::geteuid();
    const uid_t rootOwner = f.rootSt.st_uid;
    const auto served = [&](uid_t uid) {
        return uid == me || uid == 0 || (share.bGroup && (uid == rootOwner || AccountIn(uid, share.group)));
    };

    // The data root: this account's or the superuser's, or shared by its owner with a group of
    // this account's.
    if (rootOwner != me && rootOwner != 0 && !f.RootGroupWrites())
        return Fault(EFault::OtherOwner, f.root, f.rootSt, share, true);
    if (OthersWrite(f.rootSt, true))
        return Fault(EFault::OthersWrite, f.root, f.rootSt, share, true);
    if (f.RootGroupWrites() && rootOwner != me && !ThisAccountIn(share.group))
        return Fault(EFault::NotInGroup, f.root, f.rootSt, share, true);
    if (S_ISLNK(f.rootLink.st_mode) && !served(f.rootLink.st_uid))
        return Fault(EFault::OtherOwner, f.root, f.rootLink, share, false);

    // Once others cannot write the data root, the system folder's entry stays what is checked here.
    if (f.bSystemLink && !served(f.systemLink.st_uid))
        return Fault(EFault::OtherOwner, f.system, f.systemLink, share, false);
    if (f.bSystem) {
        if (!served(f.systemSt.st_uid))
            return Fault(EFault::OtherOwner, f.system, f.systemSt, share, false);
        if (OthersWrite(f.systemSt, false))
            return Fault(EFault::OthersWrite, f.system, f.systemSt, share, false);
        if (f.SystemGroupWrites() && f.systemSt.st_gid != share.group) {
            SCheck c = Fault(EFault::OthersWrite, f.system, f.systemSt, share, false);
            c.bGroupWrite = true;
            return c;
        }
        if (f.SystemGroupWrites() && f.systemSt.st_uid != me && !ThisAccountIn(share.group))
            return Fault(EFault::NotInGroup, f.system, f.systemSt, share, false);
    }

    // A group's write right is the owner's choice, whatever else the folders allow: only a data
    // root no group may write is closed.
    SCheck ok;
    ok.share = share;
    if ((f.rootSt.st_mode & S_IWGRP) == 0 && !(f.bSystem && (f.systemSt.st_mode & S_IWGRP) != 0))
        ok.closed = ClosePrivate(f);
    return ok;
}

SShare ShareOf(const std::string& sRoot, const std::string& sSystem)
{
    SFolders f;
    if (::stat(WithoutSlash(sRoot).c_str(), &f.rootSt) != 0 || !S_ISDIR(f.rootSt.st_mode))
        return {};
    f.bSystem = ::stat(WithoutSlash(sSystem).c_str(), &f.systemSt) == 0 && S_ISDIR(f.systemSt.st_mode);
    return f.Share();
}

SCheck CheckSystemFile(const std::string& sPath, const SShare& share)
{
    struct stat st = {};
    if (::lstat(sPath.c_str(), &st) != 0)
        return {};
    if (S_ISLNK(st.st_mode)) {
        if (!IsTrustedLink(st))
            return Fault(EFault::OtherOwner, sPath, st, share, false);
        if (::stat(sPath.c_str(), &st) != 0)
            return {};
    }
    // The superuser is trusted with the system file as with the data root's folders and links.
    if (st.st_uid != ::geteuid() && st.st_uid != 0 && !(share.bGroup && AccountIn(st.st_uid, share.group)))
        return Fault(EFault::OtherOwner, sPath, st, share, false);
    if (OthersWrite(st, false))
        return Fault(EFault::OthersWrite, sPath, st, share, false);
    if ((st.st_mode & S_IWGRP) != 0 && !(share.bGroup && st.st_gid == share.group)) {
        SCheck c = Fault(EFault::OthersWrite, sPath, st, share, false);
        c.bGroupWrite = true;
        return c;
    }
    SCheck ok;
    ok.share = share;
    return ok;
}

SUserFileCheck CheckUserFile(const std::string& sPath, const SShare& share)
{
    SUserFileCheck c;
    struct stat st = {};
    if (::lstat(sPath.c_str(), &st) != 0)
        return c;
    if (S_ISLNK(st.st_mode) && (!IsTrustedLink(st) || ::stat(sPath.c_str(), &st) != 0))
        return c;
    c.owner = st.st_uid;
    c.group = st.st_gid;
    c.mode = st.st_mode & 07777;
    if (!S_ISREG(st.st_mode)) {
        c.fault = EUserFileFault::NotAFile;
        c.sKind = S_ISFIFO(st.st_mode)                         ? "a named pipe"
                  : S_ISDIR(st.st_mode)                        ? "a folder"
                  : S_ISSOCK(st.st_mode)                       ? "a socket"
                  : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                               : "something other than a file";
        return c;
    }
    const bool bOwn = st.st_uid == ::geteuid();
    if (!bOwn && st.st_uid != 0 && !(share.bGroup && AccountIn(st.st_uid, share.group))) {
        c.fault = EUserFileFault::NotServed;
        return c;
    }
    // The rights its mode gives this account, the superuser too: what the mode refuses is neither
    // read nor written, whatever the superuser could.
    const bool bReads =
        bOwn ? (st.st_mode & S_IRUSR) != 0
             : ((st.st_mode & S_IRGRP) != 0 && ThisAccountIn(st.st_gid)) || (st.st_mode & S_IROTH) != 0;
    if (!bReads) {
        c.fault = EUserFileFault::NoReadRight;
        return c;
    }
    // An access control list beyond the mode: its entries decide another account's file before the
    // group's bits do (never the owner's rights).
    c.bAccessList = !bOwn && ::getxattr(sPath.c_str(), "system.posix_acl_access", nullptr, 0) > 0;
    // What the mode allows and the system refuses all the same (the list, a network file system's
    // mapping of accounts), which no change of the mode puts right.
    if (::faccessat(AT_FDCWD, sPath.c_str(), R_OK, 0) != 0 && (errno == EACCES || errno == EPERM)) {
        c.fault = EUserFileFault::ReadRefused;
        c.nError = errno;
        return c;
    }
    // The test of the save that replaces it at the session's end (plat::CSafeSave).
    const bool bModeWrites =
        bOwn ? (st.st_mode & S_IWUSR) != 0
             : ((st.st_mode & S_IWGRP) != 0 && ThisAccountIn(st.st_gid)) || (st.st_mode & S_IWOTH) != 0;
    if ((st.st_mode & 0222) == 0) {
        c.fault = EUserFileFault::NoWriteRight;
    } else if (::faccessat(AT_FDCWD, sPath.c_str(), W_OK, 0) != 0) {
        const int err = errno;
        const bool bRefused = bModeWrites && (err == EACCES || err == EPERM);
        c.fault = bRefused ? EUserFileFault::WriteRefused : EUserFileFault::NoWriteRight;
        c.nError = bRefused ? err : 0;
    }
    return c;
}

CForeignLinkException::CForeignLinkException(std::string sPath, uid_t owner, int osError)
    : CExtFileException(FE_LINK_OF_ANOTHER_USER, std::move(sPath)), m_owner(owner), m_nRemoveError(osError)
{}

uid_t ForeignLinkOwner(const std::string& sPath)
{
    struct stat st = {};
    if (::lstat(sPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || IsTrustedLink(st))
        return uid_t(-1);
    return st.st_uid;
}

namespace {

/// Puts a new file, opened into `file`, in place of the entry `sName` of the folder open as
/// `dirFd` (a link, or a second name of a file) in one step: the file is made under a hidden name
/// of its own and exchanged with the entry, which then goes. 1 when `file` holds the new file at
/// `sName`; 0 when a regular file of one name took the name meanwhile (the exchange is undone:
/// try again); -errno when the system refuses (-EINVAL: no exchange on this file system).
int TakeName(plat::CFile& file, int dirFd, const std::string& sName, const std::string& path,
             uint32_t openFlags, const plat::SFileRights& rights)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device rd;
    std::string temp = "." + sName + ".";
    for (int i = 0; i < 8; ++i)
        temp.push_back(kChars[rd() % (sizeof(kChars) - 1)]);
    temp += ".taking";
    plat::CFileException error;
    if (!file.CreateAt(dirFd, temp, path, openFlags, 0600, &error))
        return error.m_lOsError == EEXIST ? 0 : -error.m_lOsError;
    (void)plat::GiveFileRights(file.GetHandle(), rights);
    if (::renameat2(dirFd, temp.c_str(), dirFd, sName.c_str(), RENAME_EXCHANGE) != 0) {
        const int err = errno;
        file.Abort();
        (void)::unlinkat(dirFd, temp.c_str(), 0);
        return err == ENOENT ? 0 : -err;
    }
    // What stood at the name stands at the hidden name now.
    struct stat was = {};
    if (::fstatat(dirFd, temp.c_str(), &was, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(was.st_mode) &&
        was.st_nlink == 1) {
        (void)::renameat2(dirFd, temp.c_str(), dirFd, sName.c_str(), RENAME_EXCHANGE);
        file.Abort();
        (void)::unlinkat(dirFd, temp.c_str(), 0);
        return 0;
    }
    (void)::unlinkat(dirFd, temp.c_str(), 0);
    return 1;
}

} // namespace

bool OpenOwnFile(plat::CFile& file, int dirFd, const std::string& sDir, const std::string& sName,
                 uint32_t openFlags, const plat::SFileRights& rights, plat::CFileException* pError,
                 bool* pMade)
{
    using plat::CFile;
    const std::string path = sDir + sName;
    const auto fail = [&](int32_t cause, int err) {
        if (pError)
            *pError = plat::CFileException(cause, err, path);
        return false;
    };
    // A link put back each time it goes wins nothing but a refusal.
    constexpr int kAttempts = 16;
    uid_t linkOwner = uid_t(-1);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        plat::CFileException error;
        bool bMade = file.CreateAt(dirFd, sName, path, openFlags, 0600, &error);
        if (bMade) {
            (void)plat::GiveFileRights(file.GetHandle(), rights); // whatever the umask took
        } else if (error.m_lOsError == EEXIST) {
            struct stat st = {};
            if (::fstatat(dirFd, sName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT)
                    continue; // gone meanwhile
                return fail(CFileException::OsErrorToCause(errno), errno);
            }
            if (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1)) {
                // Never the program's own file: the name goes, whatever it stands for stays. A new
                // file takes its place in one step where the system can, else the name is removed
                // and the open tried again.
                if (S_ISLNK(st.st_mode))
                    linkOwner = st.st_uid;
                const int r = TakeName(file, dirFd, sName, path, openFlags, rights);
                if (r > 0) {
                    bMade = true;
                } else if (r == 0) {
                    continue;
                } else if (r != -EINVAL && r != -ENOSYS && r != -EOPNOTSUPP) {
                    if (S_ISLNK(st.st_mode))
                        throw CForeignLinkException(path, st.st_uid, -r);
                    return fail(CFileException::OsErrorToCause(-r), -r);
                } else if (::unlinkat(dirFd, sName.c_str(), 0) != 0 && errno != ENOENT) {
                    if (S_ISLNK(st.st_mode))
                        throw CForeignLinkException(path, st.st_uid, errno);
                    return fail(CFileException::OsErrorToCause(errno), errno);
                } else {
                    continue;
                }
            } else {
                if (!S_ISREG(st.st_mode))
                    return fail(CFileException::accessDenied, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
                if (!file.OpenAt(dirFd, sName, path, openFlags & ~uint32_t(CFile::modeCreate), &error)) {
                    if (error.m_lOsError == ELOOP || error.m_lOsError == ENOENT)
                        continue; // a link took its name meanwhile, or it went
                    if (pError)
                        *pError = error;
                    return false;
                }
            }
        } else {
            if (pError)
                *pError = error;
            return false;
        }
        // The file open is the one the name holds, and has no other name.
        struct stat own = {}, named = {};
        if (::fstat(file.GetHandle(), &own) != 0 || own.st_nlink != 1 ||
            ::fstatat(dirFd, sName.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != own.st_dev ||
            named.st_ino != own.st_ino) {
            file.Abort();
            continue;
        }
        if (pMade)
            *pMade = bMade;
        return true;
    }
    if (linkOwner != uid_t(-1))
        throw CForeignLinkException(path, linkOwner, 0);
    return fail(CFileException::sharingViolation, EBUSY);
}

bool ThisAccountInGroup(gid_t group)
{
    return ThisAccountIn(group);
}

std::string AccountName(uid_t uid)
{
    std::vector<char> buf(NameBufferSize());
    struct passwd pw = {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return found->pw_name;
    return "user id " + std::to_string(uid);
}

std::string GroupName(gid_t gid)
{
    const long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buf(size_t(size > 0 ? size : 16384));
    for (int attempt = 0; attempt < 6; ++attempt) {
        struct group gr = {};
        struct group* found = nullptr;
        const int err = ::getgrgid_r(gid, &gr, buf.data(), buf.size(), &found);
        if (err == ERANGE) {
            buf.resize(buf.size() * 2);
            continue;
        }
        if (err == 0 && found && found->gr_name && *found->gr_name)
            return found->gr_name;
        break;
    }
    return "group id " + std::to_string(gid);
}

} // namespace dataroot
