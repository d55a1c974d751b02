/*
 * Derives the mode and group of new entries from the folder that will hold them. The FileRightsIn
 * overloads stat that folder and let RightsOf decide; GiveFileRights later applies the result to
 * an open file. MakeFolderIn puts the same question to the parent but builds its own mode, since a
 * folder also needs execute bits.
 */
#include "platform/FileRights.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::string WithoutSlash(std::string s)
{
    // A slash left at the end would make MakeFolderIn take "a/b" as the parent of "a/b/". A lone
    // "/" stays.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

SFileRights RightsOf(const struct stat& folder)
{
    if (!S_ISDIR(folder.st_mode) || (folder.st_mode & S_IWGRP) == 0)
        return {};
    return {0660, folder.st_gid};
}

} // namespace

SFileRights FileRightsIn(int folderFd)
{
    struct stat st = {};
    return ::fstat(folderFd, &st) == 0 ? RightsOf(st) : SFileRights{};
}

SFileRights FileRightsIn(const std::string& folder)
{
    struct stat st = {};
    return ::stat(folder.c_str(), &st) == 0 ? RightsOf(st) : SFileRights{};
}

bool GiveFileRights(int fd, SFileRights rights)
{
    mode_t mode = rights.mode;
    struct stat st = {};
    // The group goes first, so its bits are never set for another group: if fchown fails, 0660
    // becomes 0600.
    if (rights.group != gid_t(-1) &&
        (::fstat(fd, &st) != 0 || (st.st_gid != rights.group && ::fchown(fd, uid_t(-1), rights.group) != 0)))
        mode &= ~mode_t(S_IRWXG);
    return ::fchmod(fd, mode) == 0;
}

bool MakeFolderIn(const std::string& sPath)
{
    const std::string path = WithoutSlash(sPath);
    struct stat st = {};
    if (::mkdir(path.c_str(), 0700) != 0)
        return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const size_t slash = path.find_last_of('/');
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // Stays 0700 unless the parent shares and the group is settled; a parent of 02775 then gives
    // 02770.
    mode_t mode = 0700;
    struct stat above = {};
    if (::stat(parent.c_str(), &above) == 0 && RightsOf(above).group != gid_t(-1) && ::fstat(fd, &st) == 0 &&
        (st.st_gid == above.st_gid || ::fchown(fd, uid_t(-1), above.st_gid) == 0))
        mode = 0770 | (above.st_mode & S_ISGID);
    // The umask may have taken this account's own rights as well.
    const bool bOk = ::fchmod(fd, mode) == 0;
    ::close(fd);
    return bOk;
}

} // namespace plat
