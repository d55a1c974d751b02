#include "platform/InstanceLock.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

/// Closes a descriptor when it goes out of scope.
struct SFd {
    int fd;
    ~SFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool IsPrivateFolderFd(int fd)
{
    struct stat st = {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

/// Removes what is at `sName` in the folder `dirFd`, a file or an empty folder; false when
/// nothing could be removed.
bool RemoveAt(int dirFd, const std::string& sName)
{
    return ::unlinkat(dirFd, sName.c_str(), 0) == 0 || errno == ENOENT ||
           ::unlinkat(dirFd, sName.c_str(), AT_REMOVEDIR) == 0;
}

/// The name of the program process `pid` runs (its executable's, without " (deleted)" when the
/// file was replaced since); empty when it does not run or cannot be asked.
std::string ProgramOf(long pid)
{
    char buf[PATH_MAX] = {};
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    std::string path(buf, size_t(n));
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.size() > kDeleted.size() &&
        path.compare(path.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
        path.resize(path.size() - kDeleted.size());
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

CInstanceLock::CInstanceLock(const std::string& sFolder, const std::string& sName)
{
    if (sFolder.empty() || sName.empty() || sName.find('/') != std::string::npos)
        return;
    const SFd dir{::open(sFolder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    if (dir.fd < 0 || !IsPrivateFolderFd(dir.fd))
        return;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd =
            ::openat(dir.fd, sName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            // A link (ELOOP), a folder (EISDIR), a file this account may not open: it goes, and the
            // open is tried again.
            if (RemoveAt(dir.fd, sName))
                continue;
            return;
        }
        struct stat st = {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            // Not this account's own file (a device, a pipe, another account's file): never locked.
            ::close(fd);
            if (!RemoveAt(dir.fd, sName))
                return;
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            m_eState = errno == EWOULDBLOCK ? EState::HeldElsewhere : EState::NoPlace;
            ::close(fd);
            if (m_eState == EState::HeldElsewhere)
                m_sPath = sFolder + "/" + sName;
            return;
        }
        m_fd = fd;
        m_eState = EState::Held;
        m_sPath = sFolder + "/" + sName;
        return;
    }
}

CInstanceLock::~CInstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool OldInstanceLockInUse(const std::string& sPath, const std::string& sProgram)
{
    const size_t slash = sPath.rfind('/');
    if (slash == std::string::npos || slash + 1 >= sPath.size())
        return false;
    const std::string folder = slash == 0 ? "/" : sPath.substr(0, slash), name = sPath.substr(slash + 1);
    const SFd dir{::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0)
        return false;
    const SFd file{::openat(dir.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat st = {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_size <= 0 || st.st_size > 32)
        return false;
    char buf[33] = {};
    const ssize_t n = ::read(file.fd, buf, sizeof buf - 1);
    if (n <= 0)
        return false;
    // The process number, as the earlier build wrote it: digits, then a NUL or a line end.
    long pid = 0;
    const auto [end, ec] = std::from_chars(buf, buf + n, pid);
    if (ec != std::errc() || pid <= 0 || end == buf)
        return false;
    for (const char* p = end; p < buf + n; ++p)
        if (*p != '\0' && *p != '\n')
            return false;
    if (pid != ::getpid() && ProgramOf(pid) == sProgram)
        return true;
    // The process is gone (or runs something else now): the file is a leftover. Removed only
    // while the name still holds the file read.
    struct stat now = {};
    if (::fstatat(dir.fd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
        now.st_ino == st.st_ino)
        (void)::unlinkat(dir.fd, name.c_str(), 0);
    return false;
}

} // namespace plat
