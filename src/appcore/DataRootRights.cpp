#include "appcore/DataRootRights.h"

#include "base/Format.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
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
    c.share = share;
    return c;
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
    const uid_t me = ::geteuid();
    const auto close = [&](const std::string& path, const struct stat& st) {
        if (st.st_uid != me || (st.st_mode & 077) == 0)
            return;
        const mode_t now = st.st_mode & 07700;
        if (::chmod(path.c_str(), now) == 0)
            closed.push_back(path + ": " + Octal(st.st_mode) + ", now " + Octal(now));
    };
    close(f.root, f.rootSt);
    if (!f.bSystem)
        return closed;
    close(f.system, f.systemSt);
    int nFiles = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(f.system, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st = {};
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == me &&
            (st.st_mode & 077) != 0 && ::chmod(it->path().c_str(), st.st_mode & 07700) == 0)
            ++nFiles;
    }
    // Files in folders that were closed to others already were out of their reach: put right
    // without a word.
    if (nFiles > 0 && !closed.empty())
        closed.push_back(StrFormat("%d file%s in %s: now for this account alone", nFiles,
                                   nFiles == 1 ? "" : "s", f.system.c_str()));
    return closed;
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
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            struct stat st = {};
            if (::mkdir(it->c_str(), 0755) == 0 && ::stat(it->c_str(), &st) == 0)
                (void)::chmod(it->c_str(), (st.st_mode & 0755) | 0700);
        }
    }
    if (::mkdir(path.c_str(), 0700) == 0) {
        // The umask may have taken this account's own rights as well.
        return ::chmod(path.c_str(), 0700) == 0;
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
    if (::stat(sPath.c_str(), &st) != 0)
        return {};
    if (st.st_uid != ::geteuid() && !(share.bGroup && AccountIn(st.st_uid, share.group)))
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
