#include "appcore/DataRootRights.h"

#include <cerrno>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dataroot {

namespace {

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

bool OwnerOk(uid_t uid)
{
    return uid == ::geteuid() || uid == 0;
}

std::string WithoutSlash(std::string s)
{
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

/// One folder as the start finds it; `keep` are the rights a folder of this account keeps.
SFolderCheck SecureFolder(const std::string& sPath, mode_t keep, bool bStickyWriteOk)
{
    struct stat st = {};
    if (::stat(sPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    const mode_t now = st.st_mode & 07777;
    SFolderCheck check{EFolderFault::None, sPath, st.st_uid,
                       (now & kOthersWrite) != 0 && !(bStickyWriteOk && (now & S_ISVTX) != 0)};
    if (!OwnerOk(st.st_uid)) {
        check.fault = EFolderFault::OtherOwner;
    } else if (st.st_uid == ::geteuid() && ((now & ~keep) == 0 || ::chmod(sPath.c_str(), now & keep) == 0)) {
        check.bOthersWrite = false;
    } else if (check.bOthersWrite) {
        check.fault = EFolderFault::OthersWrite;
    }
    return check;
}

} // namespace

bool MakePrivateFolder(const std::string& sPath, bool bParents)
{
    if (bParents) {
        const std::filesystem::path parent = std::filesystem::path(WithoutSlash(sPath)).parent_path();
        std::error_code ec;
        if (!parent.empty())
            std::filesystem::create_directories(parent, ec);
    }
    if (::mkdir(sPath.c_str(), 0700) == 0) {
        // The umask may have taken this account's own rights as well.
        return ::chmod(sPath.c_str(), 0700) == 0;
    }
    struct stat st = {};
    return errno == EEXIST && ::stat(sPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

SFolderCheck SecureDataRoot(const std::string& sRoot, const std::string& sSystem)
{
    // Without a trailing '/': a link is then the link itself, and the names read as a command's.
    const std::string root = WithoutSlash(sRoot), system = WithoutSlash(sSystem);
    if (SFolderCheck c = SecureFolder(root, ~kOthersWrite & 07777, true); c.fault != EFolderFault::None)
        return c;
    // The data root is checked first: once others cannot write it, the system folder's entry
    // stays what is checked here.
    struct stat link = {};
    if (::lstat(system.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && !OwnerOk(link.st_uid))
        return {EFolderFault::OtherOwner, system, link.st_uid, false};
    if (SFolderCheck c = SecureFolder(system, 0700, false); c.fault != EFolderFault::None)
        return c;
    return {};
}

std::optional<uid_t> ForeignOwner(const std::string& sPath)
{
    struct stat st = {};
    if (::stat(sPath.c_str(), &st) != 0 || st.st_uid == ::geteuid())
        return std::nullopt;
    return st.st_uid;
}

std::string AccountName(uid_t uid)
{
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size_t(size > 0 ? size : 16384));
    struct passwd pw = {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return found->pw_name;
    return "user id " + std::to_string(uid);
}

} // namespace dataroot
