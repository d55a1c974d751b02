#include "platform/SafeSave.h"

#include "platform/FileRights.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

namespace plat {

namespace {

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct SPrivateFolders {
    std::mutex lock;
    std::string newPrivate; // new targets 0600
    std::string allPrivate; // every target 0600
    std::function<bool(size_t)> stop;
};

SPrivateFolders& Private()
{
    static SPrivateFolders p;
    return p;
}

std::string CanonicalFolder(const std::string& folder)
{
    if (folder.empty())
        return {};
    std::error_code ec;
    std::string s = std::filesystem::weakly_canonical(FullPath(folder), ec).string();
    if (ec)
        s = FullPath(folder);
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

bool IsUnder(const std::string& path, const std::string& folder)
{
    return !folder.empty() && path.size() > folder.size() + 1 &&
           path.compare(0, folder.size(), folder) == 0 && (folder == "/" || path[folder.size()] == '/');
}

bool StopHere(size_t nRename)
{
    std::function<bool(size_t)> stop;
    {
        std::lock_guard<std::mutex> g(Private().lock);
        stop = Private().stop;
    }
    return stop && stop(nRename);
}

// A file a save makes or keeps under a leftover's name carries that name in this attribute while
// the name is a leftover's; the sweep removes only files so marked. The value is a list of names
// separated by '/': a kept file is a second name of the old file, and a save killed before its
// rename leaves that mark on the old file, whose next save adds a name of its own.
constexpr const char* kLeftoverMark = "user.veltrane.leftover";
constexpr size_t kMaxMarkLength = 2048;

std::vector<std::string> MarkedNames(int fd)
{
    std::vector<std::string> names;
    const ssize_t n = ::fgetxattr(fd, kLeftoverMark, nullptr, 0);
    if (n <= 0)
        return names;
    std::string value(size_t(n), '\0');
    const ssize_t got = ::fgetxattr(fd, kLeftoverMark, value.data(), value.size());
    if (got <= 0)
        return names;
    value.resize(size_t(got));
    for (size_t pos = 0; pos <= value.size();) {
        const size_t end = std::min(value.find('/', pos), value.size());
        if (end > pos)
            names.push_back(value.substr(pos, end - pos));
        pos = end + 1;
    }
    return names;
}

void WriteMark(int fd, const std::vector<std::string>& names)
{
    std::string value;
    for (const std::string& n : names)
        value += (value.empty() ? "" : "/") + n;
    // A file system without extended attributes keeps no mark: such a leftover stays.
    if (value.empty())
        (void)::fremovexattr(fd, kLeftoverMark);
    else
        (void)::fsetxattr(fd, kLeftoverMark, value.data(), value.size(), 0);
}

void MarkLeftover(int fd, const std::string& path)
{
    std::vector<std::string> names = MarkedNames(fd);
    names.push_back(NameOf(path));
    // The oldest names go first when the list grows long: those leftovers then stay.
    size_t length = 0;
    for (const std::string& n : names)
        length += n.size() + 1;
    while (names.size() > 1 && length > kMaxMarkLength) {
        length -= names.front().size() + 1;
        names.erase(names.begin());
    }
    WriteMark(fd, names);
}

void UnmarkLeftover(int fd, const std::string& path)
{
    std::vector<std::string> names = MarkedNames(fd);
    const size_t n = names.size();
    std::erase(names, NameOf(path));
    if (names.size() != n)
        WriteMark(fd, names);
}

bool IsMarkedLeftover(int fd, const std::string& name)
{
    const std::vector<std::string> names = MarkedNames(fd);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The new files of a group's save in one folder carry, from before its first rename until its
// end, the group's mark: a random key, then the names of the group's targets in that folder, each
// after a '/'. A save stopped between its renames leaves it on the files it put in place and on
// the new files still waiting, so that a later sweep can put those in place too.
constexpr const char* kGroupMark = "user.veltrane.group";
constexpr size_t kMaxGroupMarkLength = 4000;

/// The group mark of the file: its key and the targets' names; an empty key for none.
std::pair<std::string, std::vector<std::string>> GroupMarkOf(int fd)
{
    char buf[kMaxGroupMarkLength + 1] = {};
    const ssize_t n = ::fgetxattr(fd, kGroupMark, buf, kMaxGroupMarkLength);
    if (n <= 0)
        return {};
    const std::string value(buf, size_t(n));
    std::vector<std::string> parts;
    for (size_t pos = 0; pos <= value.size();) {
        const size_t end = std::min(value.find('/', pos), value.size());
        parts.push_back(value.substr(pos, end - pos));
        pos = end + 1;
    }
    if (parts.size() < 2 || parts.front().empty())
        return {};
    const std::string key = parts.front();
    parts.erase(parts.begin());
    if (std::any_of(parts.begin(), parts.end(), [](const std::string& t) { return t.empty(); }))
        return {};
    return {key, parts};
}

using SEntryId = CSafeSave::SEntryId;

SEntryId IdOf(const struct stat& st)
{
    return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

/// The identity of the entry `name` of the folder (never what a link there names).
std::optional<SEntryId> EntryId(int dirFd, const std::string& name)
{
    struct stat st = {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return IdOf(st);
}

bool IsEntry(int dirFd, const std::string& name, const SEntryId& id)
{
    const std::optional<SEntryId> e = EntryId(dirFd, name);
    return e && *e == id;
}

/// Removes `name` from the folder only while it is the file `id`.
bool RemoveIfSame(int dirFd, const std::string& name, const SEntryId& id)
{
    return IsEntry(dirFd, name, id) && ::unlinkat(dirFd, name.c_str(), 0) == 0;
}

void SyncFolder(int dirFd)
{
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd); // some file systems cannot sync a folder; the rename itself has happened
    ::close(fd);
}

struct SCloseFd {
    int fd;
    ~SCloseFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

/// A link is followed only when this user or the system made it: never one another user put in
/// a folder they can write.
bool IsOwnLink(const struct stat& st)
{
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}

/// What the link open as `linkFd` (O_PATH | O_NOFOLLOW) says, or what the magic link `path` says
/// when `linkFd` is -1; "" when it cannot be read.
std::string ReadLink(int linkFd, const char* path)
{
    std::string buf(256, '\0');
    while (buf.size() <= 65536) {
        const ssize_t n = linkFd >= 0 ? ::readlinkat(linkFd, "", buf.data(), buf.size())
                                      : ::readlink(path, buf.data(), buf.size());
        if (n <= 0)
            return {};
        if (size_t(n) < buf.size()) {
            buf.resize(size_t(n));
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
    return {};
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

/// The most links one walk follows (as the system's own limit): more is a loop.
constexpr int kMaxLinks = 40;

/// Where a walk ends: what the path names, open with O_PATH, or the system's error.
struct SWalked {
    int fd = -1;
    int err = 0;
    SWalked() = default;
    SWalked(SWalked&& o) noexcept : fd(o.fd), err(o.err) { o.fd = -1; }
    SWalked& operator=(SWalked&&) = delete;
    ~SWalked()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

/// Appends the components of `path` to `out` ("a/b/" ends in "." : what it names is a folder).
void SplitInto(const std::string& path, std::vector<std::string>& out)
{
    for (size_t pos = 0; pos < path.size();) {
        const size_t end = std::min(path.find('/', pos), path.size());
        if (end > pos)
            out.push_back(path.substr(pos, end - pos));
        pos = end + 1;
    }
    if (!path.empty() && path.back() == '/')
        out.emplace_back(".");
}

/// Opens what `path` names one component at a time, each with O_PATH | O_NOFOLLOW, from the
/// folder `startFd` (named `startPath`) or, for an absolute path, from the root. A symbolic link
/// met is followed only when it is this user's or the system's, and at most kMaxLinks in all (then
/// ELOOP); one of another user throws kSaveLinkOfAnotherUser naming it by its place as walked.
/// With `bFollowLast` false a link as the last component is where the walk ends.
SWalked Walk(int startFd, const std::string& startPath, const std::string& path, bool bFollowLast)
{
    SWalked w;
    std::string where = startPath;
    w.fd = path.starts_with('/') ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                 : ::fcntl(startFd, F_DUPFD_CLOEXEC, 0);
    if (path.starts_with('/'))
        where = "/";
    std::vector<std::string> todo; // the components still to walk, the next one last
    SplitInto(path, todo);
    std::reverse(todo.begin(), todo.end());
    int nLinks = 0;
    auto fail = [&](int err) {
        ::close(w.fd);
        w.fd = -1;
        w.err = err;
    };
    if (w.fd < 0)
        fail(errno);
    while (w.fd >= 0 && !todo.empty()) {
        const std::string c = std::move(todo.back());
        todo.pop_back();
        const bool bLast = todo.empty();
        struct stat st = {};
        if (c == ".") {
            if (::fstat(w.fd, &st) != 0 || !S_ISDIR(st.st_mode))
                fail(ENOTDIR);
            continue;
        }
        const int next = c == ".." ? ::openat(w.fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                   : ::openat(w.fd, c.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            fail(errno);
            break;
        }
        if (::fstat(next, &st) != 0) {
            const int err = errno;
            ::close(next);
            fail(err);
            break;
        }
        if (S_ISLNK(st.st_mode) && (!bLast || bFollowLast)) {
            const SCloseFd link{next};
            if (!IsOwnLink(st)) {
                const std::string named = JoinPath(where, c);
                fail(ELOOP);
                throw CFileException(kSaveLinkOfAnotherUser, ELOOP, named);
            }
            const std::string content = ++nLinks > kMaxLinks ? std::string() : ReadLink(link.fd, nullptr);
            if (content.empty()) {
                fail(nLinks > kMaxLinks ? ELOOP : ENOENT);
                break;
            }
            std::vector<std::string> more;
            SplitInto(content, more);
            todo.insert(todo.end(), more.rbegin(), more.rend());
            if (content.front() == '/') {
                const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (root < 0) {
                    fail(errno);
                    break;
                }
                ::close(w.fd);
                w.fd = root;
                where = "/";
            }
            continue;
        }
        if (!bLast && !S_ISDIR(st.st_mode)) {
            ::close(next);
            fail(ENOTDIR);
            break;
        }
        ::close(w.fd);
        w.fd = next;
        where = c == ".." ? FolderOf(where) : JoinPath(where, c);
    }
    return w;
}

} // namespace

/// A folder a save works in, open once (O_PATH): every step of the save is relative to it.
struct SSaveFolder {
    int fd = -1;
    std::string path; // as the save named it
    SSaveFolder(int f, std::string p) : fd(f), path(std::move(p)) {}
    ~SSaveFolder() { ::close(fd); }
    SSaveFolder(const SSaveFolder&) = delete;
    SSaveFolder& operator=(const SSaveFolder&) = delete;
};

namespace {

/// Opens `folder` (a full path) for a save, walking it one component at a time: a link on the way
/// (the last component's too) is followed only when it is this user's or the system's. A link of
/// another user throws kSaveLinkOfAnotherUser naming that link; other failures throw the system's
/// error naming `target`.
std::shared_ptr<SSaveFolder> OpenSaveFolder(const std::string& folder, const std::string& target)
{
    SWalked w = Walk(-1, "/", folder, true);
    struct stat st = {};
    if (w.fd >= 0 && ::fstat(w.fd, &st) != 0)
        w.err = errno;
    else if (w.fd >= 0 && !S_ISDIR(st.st_mode))
        w.err = ENOTDIR;
    if (w.fd < 0 || w.err != 0)
        CFile::ThrowOsError(w.err, target);
    auto opened = std::make_shared<SSaveFolder>(w.fd, folder);
    w.fd = -1;
    return opened;
}

/// The target a save of `full` replaces when it writes through links, and the folder open for
/// it when that is `open`'s (or a folder opened here, for a target that is no link).
struct SResolved {
    std::string path;
    std::shared_ptr<SSaveFolder> folder;
};

SResolved Resolve(const std::string& full, std::shared_ptr<SSaveFolder> open)
{
    const std::string dir = FolderOf(full);
    std::shared_ptr<SSaveFolder> folder =
        open && open->path == dir ? std::move(open) : OpenSaveFolder(dir, full);
    const std::string name = NameOf(full);
    if (name.empty())
        return {full, folder};
    const SCloseFd link{::openat(folder->fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)};
    if (link.fd < 0) {
        if (errno == ENOENT)
            return {full, folder}; // a new file
        CFile::ThrowOsError(errno, full);
    }
    struct stat st = {};
    if (::fstat(link.fd, &st) != 0)
        CFile::ThrowOsError(errno, full);
    if (!S_ISLNK(st.st_mode))
        return {full, folder};
    if (!IsOwnLink(st))
        throw CFileException(kSaveLinkOfAnotherUser, ELOOP, full);
    // What the link names, walked from its folder: each further link on the way, a folder's too,
    // is followed only when it is this user's or the system's.
    const SWalked target = Walk(folder->fd, dir, name, true);
    if (target.fd < 0) {
        if (target.err == ENOENT || target.err == ENOTDIR)
            throw CFileException(kSaveLinkNamesNothing, target.err, full);
        if (target.err == ELOOP)
            throw CFileException(kSaveLinkLoops, target.err, full);
        CFile::ThrowOsError(target.err, full);
    }
    if (::fstat(target.fd, &st) != 0)
        CFile::ThrowOsError(errno, full);
    if (!S_ISREG(st.st_mode))
        throw CFileException(kSaveLinkToNoFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, full);
    // Its path as the system found it; a name that is no longer that file is not written.
    const std::string real = ReadLink(-1, ("/proc/self/fd/" + std::to_string(target.fd)).c_str());
    struct stat byName = {};
    if (real.empty() || real.front() != '/' || ::lstat(real.c_str(), &byName) != 0 ||
        IdOf(byName) != IdOf(st))
        throw CFileException(kSaveTargetIsLink, ELOOP, full);
    return {real, nullptr};
}

/// Renames `from` to `to` in the folder unless `to` exists; false with the system's error, or
/// -1 when `to` exists.
bool RenameNoReplace(int dirFd, const std::string& from, const std::string& to, int& err)
{
    if (::renameat2(dirFd, from.c_str(), dirFd, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    err = errno;
    if (err == EEXIST) {
        err = -1;
        return false;
    }
    if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP)
        return false;
    // A file system without it: a second name is made only where there is none.
    if (::linkat(dirFd, from.c_str(), dirFd, to.c_str(), 0) != 0) {
        err = errno == EEXIST ? -1 : errno;
        return false;
    }
    (void)::unlinkat(dirFd, from.c_str(), 0);
    return true;
}

[[noreturn]] void ThrowRenameError(int err, const std::string& target)
{
    if (err < 0)
        throw CFileException(kSaveTargetChanged, EEXIST, target);
    CFile::ThrowOsError(err, target);
}

} // namespace

std::string ResolveSaveTarget(const std::string& path)
{
    if (path.empty())
        throw CFileException(CFileException::badPath, ENOENT, path);
    return Resolve(FullPath(path), nullptr).path;
}

std::string SaveTargetOf(const std::string& path)
{
    struct stat st = {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    try {
        return ResolveSaveTarget(path);
    } catch (const CFileException&) {
        return path;
    }
}

std::string FollowedLinkOfAnotherUser(const std::string& path)
{
    if (path.empty())
        return {};
    const std::string full = FullPath(path);
    const SCloseFd folder{::open(FolderOf(full).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0)
        return {};
    try {
        (void)Walk(folder.fd, FolderOf(full), NameOf(full), true);
    } catch (const CFileException& e) {
        return e.m_strFileName;
    }
    return {};
}

EFileRead ReadCompanionText(const std::string& path, size_t nMaxBytes, std::string& text, std::string* pLink,
                            CFileException* pError)
{
    text.clear();
    if (std::string link = FollowedLinkOfAnotherUser(path); !link.empty()) {
        if (pLink)
            *pLink = std::move(link);
        return EFileRead::linkOfAnotherUser;
    }
    return ReadFileText(path, nMaxBytes, text, pError);
}

CSafeSave::CSafeSave(std::string targetPath, bool bTargetMayBeOpen, ELinkTarget link)
{
    if (targetPath.empty())
        throw CFileException(CFileException::badPath, ENOENT, targetPath);
    std::string full = FullPath(targetPath);
    std::shared_ptr<SSaveFolder> folder;
    if (link == ELinkTarget::writeThrough) {
        SResolved r = Resolve(full, nullptr);
        full = std::move(r.path);
        folder = std::move(r.folder);
    }
    if (!folder)
        folder = OpenSaveFolder(FolderOf(full), full);
    Prepare(std::move(full), bTargetMayBeOpen, std::move(folder));
}

CSafeSave::CSafeSave(std::string targetPath, bool bTargetMayBeOpen, std::shared_ptr<SSaveFolder> folder)
{
    Prepare(std::move(targetPath), bTargetMayBeOpen, std::move(folder));
}

void CSafeSave::Prepare(std::string targetPath, bool bTargetMayBeOpen, std::shared_ptr<SSaveFolder> folder)
{
    m_strTarget = std::move(targetPath);
    m_strName = NameOf(m_strTarget);
    m_pFolder = std::move(folder);
    const int dirFd = m_pFolder->fd;
    if (m_strName.empty())
        throw CFileException(CFileException::accessDenied, EISDIR, m_strTarget);

    // The target's own entry: a link is refused, never followed (the rename would replace only the
    // link, which is not what the writer means to change either).
    struct stat st = {};
    gid_t targetGroup = gid_t(-1);
    if (::fstatat(dirFd, m_strName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode))
            throw CFileException(kSaveTargetIsLink, ELOOP, m_strTarget);
        if (S_ISDIR(st.st_mode))
            throw CFileException(CFileException::accessDenied, EISDIR, m_strTarget);
        if ((st.st_mode & 0222) == 0 || ::faccessat(dirFd, m_strName.c_str(), W_OK, 0) != 0)
            throw CFileException(CFileException::accessDenied, EACCES, m_strTarget);
        m_bTargetExisted = true;
        m_nTargetMode = st.st_mode & 07777;
        targetGroup = st.st_gid;
        m_targetId = IdOf(st);
        CFileException e;
        if (!bTargetMayBeOpen) {
            if (!m_targetHold.OpenAt(dirFd, m_strName, m_strTarget, CFile::modeRead | CFile::shareExclusive,
                                     &e))
                throw e;
            struct stat held = {};
            if (::fstat(m_targetHold.GetHandle(), &held) != 0 || IdOf(held) != m_targetId) {
                m_targetHold.Abort();
                throw CFileException(kSaveTargetChanged, EBUSY, m_strTarget);
            }
        }
    } else if (errno != ENOENT) {
        CFile::ThrowOsError(errno, m_strTarget);
    }
    // The new file never allows more than the target will: it is made for this account alone,
    // given the target's group, and then the target's mode exactly (without the group's bits
    // where that group cannot be given). The data's own files take their folder's rights.
    bool bExactMode = m_bTargetExisted;
    SFileRights rights{static_cast<mode_t>(m_nTargetMode), targetGroup};
    {
        std::lock_guard<std::mutex> g(Private().lock);
        const std::string canonical = CanonicalFolder(FolderOf(m_strTarget)) + "/" + m_strName;
        if (IsUnder(canonical, Private().allPrivate) ||
            (!m_bTargetExisted && IsUnder(canonical, Private().newPrivate))) {
            rights = FileRightsIn(dirFd);
            bExactMode = true;
        }
    }
    const mode_t createMode = bExactMode ? static_cast<mode_t>(rights.mode & 0700) : 0666;

    // The new file: a hidden name beside the target, made exclusively.
    const std::string stem = "." + m_strName + ".";
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device rd;
    std::minstd_rand rng(rd());
    int lastErr = EEXIST;
    for (int attempt = 0; attempt < 100 && m_hTemp < 0; ++attempt) {
        std::string name = stem;
        for (int i = 0; i < 8; ++i)
            name.push_back(kChars[rng() % (sizeof(kChars) - 1)]);
        name += ".new";
        const int fd =
            ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, createMode);
        if (fd >= 0) {
            // The lock tells a leftover cleaner that this file is in use; a cleaner that removed
            // the name before the lock was taken leaves no link: try another name.
            (void)::flock(fd, LOCK_SH); // where locks are not supported the save goes on without
            struct stat own = {};
            if (::fstat(fd, &own) != 0 || own.st_nlink == 0) {
                ::close(fd);
                continue;
            }
            MarkLeftover(fd, name);
            struct stat given = {};
            if (bExactMode && (!GiveFileRights(fd, rights) || ::fstat(fd, &given) != 0)) {
                lastErr = errno;
                ::close(fd);
                RemoveIfSame(dirFd, name, IdOf(own));
                break;
            }
            if (bExactMode)
                m_nTargetMode = given.st_mode & 07777;
            m_hTemp = fd;
            m_tempId = IdOf(own);
            m_strTempName = name;
            m_strTemp = JoinPath(FolderOf(m_strTarget), name);
        } else if (errno != EEXIST) {
            lastErr = errno;
            break;
        }
    }
    if (m_hTemp < 0) {
        m_targetHold.Abort();
        throw CFileException(CFileException::OsErrorToCause(lastErr), lastErr, m_strTarget);
    }
}

CSafeSave::~CSafeSave()
{
    Abandon();
}

CFile& CSafeSave::File()
{
    if (!m_file.IsOpen()) {
        if (m_hTemp < 0)
            throw CFileException(CFileException::genericException, EBADF, m_strTarget);
        const int fd = ::fcntl(m_hTemp, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            CFile::ThrowOsError(errno, m_strTemp);
        m_file.Attach(fd, m_strTemp);
    }
    return m_file;
}

void CSafeSave::OpenInto(CFile& file)
{
    if (m_hTemp < 0)
        throw CFileException(CFileException::genericException, EBADF, m_strTarget);
    const int fd = ::fcntl(m_hTemp, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        CFile::ThrowOsError(errno, m_strTemp);
    try {
        file.Attach(fd, m_strTemp);
    } catch (...) {
        ::close(fd);
        throw;
    }
}

std::string CSafeSave::WritePath() const
{
    if (m_hTemp < 0)
        return m_strTemp;
    const std::string own = "/proc/self/fd/" + std::to_string(m_hTemp);
    struct stat st = {};
    return ::stat(own.c_str(), &st) == 0 && IdOf(st) == m_tempId ? own : m_strTemp;
}

void CSafeSave::PrepareRename()
{
    if (m_hTemp < 0)
        throw CFileException(CFileException::genericException, EBADF, m_strTarget);
    if (m_bTargetExisted || m_nTargetMode != 0) {
        if (::fchmod(m_hTemp, static_cast<mode_t>(m_nTargetMode)) != 0)
            CFile::ThrowOsError(errno, m_strTemp);
    }
    if (::fsync(m_hTemp) != 0)
        CFile::ThrowOsError(errno, m_strTemp);
}

bool CSafeSave::RenameIntoPlace(int& err)
{
    const int dirFd = m_pFolder->fd;
    if (!m_bTargetExisted)
        return RenameNoReplace(dirFd, m_strTempName, m_strName, err);
    // Only the file the save began with is replaced.
    if (!IsEntry(dirFd, m_strName, m_targetId)) {
        err = -1;
        return false;
    }
    if (::renameat(dirFd, m_strTempName.c_str(), dirFd, m_strName.c_str()) == 0)
        return true;
    err = errno;
    return false;
}

void CSafeSave::FinishRename()
{
    m_bCommitted = true;
    UnmarkLeftover(m_hTemp, m_strTempName);
    (void)::fremovexattr(m_hTemp, kGroupMark);
    SyncFolder(m_pFolder->fd);
    ::close(m_hTemp);
    m_hTemp = -1;
    m_file.SetFilePath(m_strTarget);
    m_targetHold.Abort();
}

void CSafeSave::Commit()
{
    if (m_bCommitted)
        return;
    try {
        PrepareRename();
        if (StopHere(0)) {
            m_bStopped = true;
            throw SaveStopped();
        }
        int err = 0;
        if (!RenameIntoPlace(err))
            ThrowRenameError(err, m_strTarget);
    } catch (...) {
        Abandon();
        throw;
    }
    FinishRename();
}

CSafeSaveGroup::CSafeSaveGroup() = default;
CSafeSaveGroup::~CSafeSaveGroup() = default;

CSafeSave& CSafeSaveGroup::Add(const std::string& targetPath, bool bTargetMayBeOpen, ELinkTarget link)
{
    if (targetPath.empty())
        throw CFileException(CFileException::badPath, ENOENT, targetPath);
    std::string full = FullPath(targetPath);
    auto opened = [&](const std::string& dir) -> std::shared_ptr<SSaveFolder> {
        for (const auto& f : m_folders)
            if (f->path == dir)
                return f;
        return nullptr;
    };
    std::shared_ptr<SSaveFolder> folder = opened(FolderOf(full));
    if (link == ELinkTarget::writeThrough) {
        SResolved r = Resolve(full, folder);
        full = std::move(r.path);
        folder = r.folder ? std::move(r.folder) : opened(FolderOf(full));
    }
    if (!folder)
        folder = OpenSaveFolder(FolderOf(full), full);
    if (std::find(m_folders.begin(), m_folders.end(), folder) == m_folders.end())
        m_folders.push_back(folder);
    m_saves.push_back(std::unique_ptr<CSafeSave>(new CSafeSave(std::move(full), bTargetMayBeOpen, folder)));
    return *m_saves.back();
}

void CSafeSaveGroup::CommitAll()
{
    for (auto& s : m_saves)
        if (s->IsCommitted())
            throw CFileException(CFileException::genericException, EINVAL, s->TargetPath());
    for (auto& s : m_saves)
        s->PrepareRename(); // on failure the destructors delete the new files
    MarkGroup();

    // The old files stay reachable under a second name until every new one is in place. Each is
    // locked and marked before its second name appears, so that a leftover cleaner leaves it alone
    // while the save runs and knows it afterwards. The mark is the old file's own: it goes again
    // however the save ends, unless a stop leaves everything as a killed process would.
    std::vector<std::string> kept(m_saves.size());
    std::vector<std::pair<int, std::string>> keptLocks; // descriptor, kept name
    struct SCloseLocks {
        std::vector<std::pair<int, std::string>>& fds;
        const std::vector<std::unique_ptr<CSafeSave>>& saves;
        ~SCloseLocks()
        {
            const bool bStopped = !saves.empty() && saves.front()->m_bStopped;
            for (const auto& [fd, name] : fds) {
                if (!bStopped)
                    UnmarkLeftover(fd, name);
                ::close(fd);
            }
        }
    } closeLocks{keptLocks, m_saves};
    // Each kept name goes only while it still names its old file.
    auto dropKept = [&] {
        for (size_t i = 0; i < kept.size(); ++i)
            if (!kept[i].empty())
                RemoveIfSame(m_saves[i]->m_pFolder->fd, kept[i], m_saves[i]->m_targetId);
    };
    // A failure throws here. A kept name goes where its old file still has (or has again) its own
    // name; where another file holds that name, the kept name is all the old file has left: it
    // stays, and the refusal names it.
    auto refuse = [&](int err, const std::string& target) {
        std::string sKept;
        for (size_t i = 0; i < kept.size(); ++i) {
            if (kept[i].empty())
                continue;
            const CSafeSave& s = *m_saves[i];
            const int dirFd = s.m_pFolder->fd;
            if (IsEntry(dirFd, s.m_strName, s.m_targetId))
                RemoveIfSame(dirFd, kept[i], s.m_targetId);
            else if (IsEntry(dirFd, kept[i], s.m_targetId))
                sKept += (sKept.empty() ? "" : "\n") + JoinPath(FolderOf(s.m_strTarget), kept[i]);
        }
        if (!sKept.empty())
            throw CFileException(kSaveOldFileKept, EEXIST, sKept);
        ThrowRenameError(err, target);
    };
    for (size_t i = 0; i < m_saves.size(); ++i) {
        const CSafeSave& s = *m_saves[i];
        if (!s.m_bTargetExisted)
            continue;
        const int dirFd = s.m_pFolder->fd;
        const std::string name = s.m_strTempName.substr(0, s.m_strTempName.size() - 4) + ".old";
        const int fd = ::openat(dirFd, s.m_strName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd >= 0) {
            struct stat st = {};
            if (::fstat(fd, &st) != 0 || IdOf(st) != s.m_targetId) {
                ::close(fd);
                refuse(-1, s.m_strTarget);
            }
            keptLocks.emplace_back(fd, name);
            (void)::flock(fd, LOCK_SH);
            MarkLeftover(fd, name);
        }
        if (::linkat(dirFd, s.m_strName.c_str(), dirFd, name.c_str(), 0) != 0)
            refuse(errno, s.m_strTarget);
        if (!IsEntry(dirFd, name, s.m_targetId)) {
            // Another file took the target's name in between: our second name of it goes.
            (void)::unlinkat(dirFd, name.c_str(), 0);
            refuse(-1, s.m_strTarget);
        }
        kept[i] = name;
    }
    for (size_t i = 0; i < m_saves.size(); ++i) {
        CSafeSave& s = *m_saves[i];
        if (StopHere(i)) {
            for (auto& each : m_saves)
                each->m_bStopped = true;
            throw SaveStopped();
        }
        int err = 0;
        if (s.RenameIntoPlace(err))
            continue;
        // Put back what was replaced, where the new file of this save still is: the old file, or
        // no file where there was none. A name another file has taken since is left alone, and
        // the old file it held stays under its kept name, as does this target's old file when
        // another file has taken its name.
        for (size_t j = i; j-- > 0;) {
            const CSafeSave& done = *m_saves[j];
            const int dirFd = done.m_pFolder->fd;
            if (!IsEntry(dirFd, done.m_strName, done.m_tempId))
                continue;
            if (kept[j].empty())
                RemoveIfSame(dirFd, done.m_strName, done.m_tempId);
            else if (::renameat(dirFd, kept[j].c_str(), dirFd, done.m_strName.c_str()) == 0)
                kept[j].clear();
        }
        refuse(err, s.m_strTarget);
    }
    for (auto& s : m_saves)
        s->FinishRename();
    dropKept();
    for (auto& fn : m_after)
        fn();
}

void CSafeSaveGroup::MarkGroup()
{
    std::random_device rd;
    const uint64_t key = (uint64_t(rd()) << 32) ^ rd();
    char hex[17] = {};
    for (int i = 0; i < 16; ++i)
        hex[i] = "0123456789abcdef"[(key >> (60 - 4 * i)) & 0xF];
    for (const auto& folder : m_folders) {
        std::string value = hex;
        size_t n = 0;
        for (const auto& s : m_saves)
            if (s->m_pFolder == folder) {
                value += "/" + s->m_strName;
                ++n;
            }
        // A file alone needs no group; a list too long for the mark leaves the group unmarked.
        if (n < 2 || value.size() > kMaxGroupMarkLength)
            continue;
        for (const auto& s : m_saves)
            if (s->m_pFolder == folder)
                (void)::fsetxattr(s->m_hTemp, kGroupMark, value.data(), value.size(), 0);
    }
}

void CSafeSave::Abandon()
{
    if (m_bCommitted)
        return;
    m_file.Abort();
    if (m_hTemp >= 0) {
        ::close(m_hTemp);
        m_hTemp = -1;
        if (!m_bStopped)
            RemoveIfSame(m_pFolder->fd, m_strTempName, m_tempId);
    }
    m_targetHold.Abort();
}

void SetPrivateSaveFolder(const std::string& folder, bool bAlways)
{
    const std::string canonical = CanonicalFolder(folder);
    std::lock_guard<std::mutex> g(Private().lock);
    (bAlways ? Private().allPrivate : Private().newPrivate) = canonical;
}

std::optional<CSafeSave::SEntryId> MakeNewFile(const std::string& path)
{
    if (path.empty())
        throw CFileException(CFileException::badPath, ENOENT, path);
    const std::string full = FullPath(path);
    const std::string name = NameOf(full);
    if (name.empty())
        throw CFileException(CFileException::accessDenied, EISDIR, full);
    const std::shared_ptr<SSaveFolder> folder = OpenSaveFolder(FolderOf(full), full);
    bool bDataRights = false;
    {
        std::lock_guard<std::mutex> g(Private().lock);
        const std::string canonical = CanonicalFolder(FolderOf(full)) + "/" + name;
        bDataRights = IsUnder(canonical, Private().allPrivate) || IsUnder(canonical, Private().newPrivate);
    }
    const SFileRights rights = bDataRights ? FileRightsIn(folder->fd) : SFileRights{};
    const mode_t createMode = bDataRights ? static_cast<mode_t>(rights.mode & 0700) : 0666;
    const int fd =
        ::openat(folder->fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, createMode);
    if (fd < 0) {
        if (errno == EEXIST)
            return std::nullopt;
        CFile::ThrowOsError(errno, full);
    }
    const SCloseFd made{fd};
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        (void)::unlinkat(folder->fd, name.c_str(), 0);
        CFile::ThrowOsError(err, full);
    }
    if (bDataRights && !GiveFileRights(fd, rights)) {
        const int err = errno;
        RemoveIfSame(folder->fd, name, IdOf(st));
        CFile::ThrowOsError(err, full);
    }
    SyncFolder(folder->fd);
    return IdOf(st);
}

bool RemoveNewFile(const std::string& path, const CSafeSave::SEntryId& id)
{
    if (path.empty())
        return false;
    const std::string full = FullPath(path);
    const SCloseFd folder{::open(FolderOf(full).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    struct stat st = {};
    if (folder.fd < 0 || ::fstatat(folder.fd, NameOf(full).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || st.st_size != 0 || IdOf(st) != id)
        return false;
    return ::unlinkat(folder.fd, NameOf(full).c_str(), 0) == 0;
}

void SetSaveStopPoint(std::function<bool(size_t)> stop)
{
    std::lock_guard<std::mutex> g(Private().lock);
    Private().stop = std::move(stop);
}

bool IsSaveLeftoverName(std::string_view name)
{
    // "." + a name of at least one character + "." + 8 letters or digits + ".new" / ".old"
    constexpr size_t kTail = 1 + 8 + 4;
    if (name.size() < 2 + kTail || name.front() != '.')
        return false;
    const std::string_view ext = name.substr(name.size() - 4);
    if (ext != ".new" && ext != ".old")
        return false;
    const std::string_view tail = name.substr(name.size() - kTail, 9);
    if (tail.front() != '.')
        return false;
    for (char c : tail.substr(1))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

namespace {

/// The target a leftover's name stands for (".<target>.<8>.new" or ".old").
std::string TargetOfLeftover(const std::string& name)
{
    return name.substr(1, name.size() - 1 - 13);
}

/// An open regular file of this user at `name` in the folder (never through a link), or -1.
int OpenOwnEntry(int dirFd, const std::string& name)
{
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st = {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// Puts in place the new files of each group save that stopped between its renames (the end of
/// its process) in the folder, among the leftover `names`: a group some of whose files are in
/// place already, whose other new files are still there and that no save holds. Each goes in
/// place only where its target is still the file the save began with (its kept second name is
/// that file, or there was none and there is none), so that the folder holds the new table with
/// its new companions, not a new table beside old ones. A group none of whose files went in place
/// is left to the sweep: the old files stay whole.
void FinishStoppedGroups(int dirFd, const std::vector<std::string>& names)
{
    struct SGroup {
        std::vector<std::string> targets; // every target of the group in this folder
        std::vector<std::string> waiting; // the new files not in place
    };
    std::map<std::string, SGroup> groups;
    for (const std::string& name : names) {
        if (!name.ends_with(".new"))
            continue;
        const SCloseFd f{OpenOwnEntry(dirFd, name)};
        if (f.fd < 0 || !IsMarkedLeftover(f.fd, name))
            continue;
        auto [key, targets] = GroupMarkOf(f.fd);
        if (key.empty() || std::find(targets.begin(), targets.end(), TargetOfLeftover(name)) == targets.end())
            continue;
        SGroup& g = groups[key];
        if (g.targets.empty())
            g.targets = std::move(targets);
        g.waiting.push_back(name);
    }
    for (const auto& [key, g] : groups) {
        // Held while this sweep works on them: a save that still holds one goes on by itself.
        std::vector<int> held;
        struct SCloseAll {
            std::vector<int>& fds;
            ~SCloseAll()
            {
                for (const int fd : fds)
                    ::close(fd);
            }
        } closeAll{held};
        bool bBegun = false, bHeld = false;
        for (const std::string& t : g.targets) {
            const int fd = OpenOwnEntry(dirFd, t);
            if (fd < 0)
                continue;
            held.push_back(fd);
            if (GroupMarkOf(fd).first != key)
                continue;
            bBegun = true;
            bHeld = bHeld || ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        }
        for (const std::string& w : g.waiting) {
            const int fd = OpenOwnEntry(dirFd, w);
            if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
                bHeld = true;
            if (fd >= 0)
                held.push_back(fd);
        }
        if (!bBegun || bHeld)
            continue;
        for (const std::string& w : g.waiting) {
            const std::string target = TargetOfLeftover(w);
            const std::optional<SEntryId> old = EntryId(dirFd, w.substr(0, w.size() - 4) + ".old");
            const std::optional<SEntryId> now = EntryId(dirFd, target);
            int err = 0;
            if (old && now && *old == *now)
                (void)::renameat(dirFd, w.c_str(), dirFd, target.c_str());
            else if (!old && !now)
                (void)RenameNoReplace(dirFd, w, target, err);
        }
        SyncFolder(dirFd);
        // Every file of the group in place: its marks as a finished save leaves them.
        for (const std::string& t : g.targets) {
            const SCloseFd f{OpenOwnEntry(dirFd, t)};
            if (f.fd < 0 || GroupMarkOf(f.fd).first != key)
                continue;
            std::vector<std::string> marks = MarkedNames(f.fd);
            std::erase_if(marks, [&](const std::string& m) {
                return m.ends_with(".new") && IsSaveLeftoverName(m) && TargetOfLeftover(m) == t;
            });
            WriteMark(f.fd, marks);
            (void)::fremovexattr(f.fd, kGroupMark);
        }
    }
}

/// RemoveSaveLeftovers of `dir`; `nLeft` counts the files of leftover names that stay and may be
/// removed later: those a save holds, and marked ones that could not be removed (SIZE_MAX when the
/// folder cannot be read).
size_t SweepFolder(const std::string& dir, size_t& nLeft)
{
    nLeft = SIZE_MAX;
    // Read and cleaned through one descriptor of the folder.
    const SCloseFd folder{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0)
        return 0;
    const int listFd = ::fcntl(folder.fd, F_DUPFD_CLOEXEC, 0);
    DIR* d = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (d == nullptr) {
        if (listFd >= 0)
            ::close(listFd);
        return 0;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d))
        if (IsSaveLeftoverName(e->d_name))
            names.emplace_back(e->d_name);
    ::closedir(d);
    // A table saved halfway with its companions: the new ones go in place before the rest goes.
    FinishStoppedGroups(folder.fd, names);

    size_t nRemoved = 0;
    nLeft = 0;
    for (const std::string& name : names) {
        const int fd = ::openat(folder.fd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat byFd = {};
        // Only regular files of this user; a file a save holds (its lock is taken) stays and may
        // become a leftover later; of the others only the files a save marked as its own go.
        if (::fstat(fd, &byFd) == 0 && S_ISREG(byFd.st_mode) && byFd.st_uid == ::geteuid()) {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ++nLeft;
            } else if (!IsMarkedLeftover(fd, name)) {
                // a file of the user's that only has the name of a leftover
            } else if (RemoveIfSame(folder.fd, name, IdOf(byFd))) {
                ++nRemoved;
            } else {
                ++nLeft;
            }
        }
        ::close(fd);
    }
    return nRemoved;
}

/// A folder found without leftovers: its identity and times when it was read.
struct SSweptFolder {
    dev_t dev;
    ino_t ino;
    timespec mtime;
    timespec ctime;
};

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

struct SSweptFolders {
    std::mutex lock;
    std::vector<SSweptFolder> folders;
};

SSweptFolders& Swept()
{
    static SSweptFolders s;
    return s;
}

} // namespace

size_t RemoveSaveLeftovers(const std::string& folder)
{
    size_t nLeft = 0;
    return SweepFolder(folder.empty() ? std::string(".") : folder, nLeft);
}

std::optional<size_t> RemoveSaveLeftoversIfChanged(const std::string& folder)
{
    const std::string dir = folder.empty() ? std::string(".") : folder;
    // A leftover is a name in the folder, so it can only have appeared with a change of the
    // folder's entries, which sets the folder's modification and change times.
    timespec now = {};
    (void)::clock_gettime(CLOCK_REALTIME, &now);
    struct stat st = {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return RemoveSaveLeftovers(dir);
    SSweptFolders& swept = Swept();
    {
        std::lock_guard<std::mutex> g(swept.lock);
        for (const SSweptFolder& f : swept.folders)
            if (f.dev == st.st_dev && f.ino == st.st_ino && SameTime(f.mtime, st.st_mtim) &&
                SameTime(f.ctime, st.st_ctim))
                return std::nullopt;
    }
    size_t nLeft = 0;
    const size_t nRemoved = SweepFolder(dir, nLeft);
    // Remembered only when nothing stayed that may become a leftover later (a save in progress)
    // and the folder's time lies well before this read: a change after the read then always
    // gives the folder another time, however coarse the file system's clock is.
    constexpr time_t kClockSlack = 2;
    if (nRemoved != 0 || nLeft != 0 || st.st_mtim.tv_sec > now.tv_sec - kClockSlack)
        return nRemoved;
    std::lock_guard<std::mutex> g(swept.lock);
    std::vector<SSweptFolder>& v = swept.folders;
    std::erase_if(v, [&](const SSweptFolder& f) { return f.dev == st.st_dev && f.ino == st.st_ino; });
    constexpr size_t kMaxFolders = 256;
    if (v.size() >= kMaxFolders)
        v.erase(v.begin());
    v.push_back({st.st_dev, st.st_ino, st.st_mtim, st.st_ctim});
    return nRemoved;
}

void SafeSaveFile(const std::string& path, const std::function<void(CFile&)>& writer, ELinkTarget link)
{
    CSafeSave save(path, false, link);
    writer(save.File());
    save.Commit();
}

void SafeSaveBytes(const std::string& path, std::string_view bytes, bool bTargetMayBeOpen, ELinkTarget link)
{
    CSafeSave save(path, bTargetMayBeOpen, link);
    save.File().Write(bytes.data(), bytes.size());
    save.Commit();
}

} // namespace plat
