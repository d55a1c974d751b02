#include "platform/SafeSave.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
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

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd); // some file systems cannot sync a folder; the rename itself has happened
    ::close(fd);
}

} // namespace

CSafeSave::CSafeSave(std::string targetPath, bool bTargetMayBeOpen) : m_strTarget(FullPath(targetPath))
{
    if (targetPath.empty())
        throw CFileException(CFileException::badPath, ENOENT, targetPath);

    // The target's own entry: a link is refused, never followed (the rename would replace only the
    // link, which is not what the writer means to change either).
    struct stat st = {};
    if (::lstat(m_strTarget.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            throw CFileException(kSaveTargetIsLink, ELOOP, m_strTarget);
        if (S_ISDIR(st.st_mode))
            throw CFileException(CFileException::accessDenied, EISDIR, m_strTarget);
        if ((st.st_mode & 0222) == 0 || ::access(m_strTarget.c_str(), W_OK) != 0)
            throw CFileException(CFileException::accessDenied, EACCES, m_strTarget);
        m_bTargetExisted = true;
        m_nTargetMode = st.st_mode & 07777;
        CFileException e;
        if (!bTargetMayBeOpen && !m_targetHold.Open(m_strTarget, CFile::modeRead | CFile::shareExclusive, &e))
            throw e;
    } else if (errno != ENOENT) {
        CFile::ThrowOsError(errno, m_strTarget);
    }
    // The new file never allows more than the target will: it is made with the target's mode
    // (the umask can only take bits away) and given that mode exactly at once.
    bool bExactMode = m_bTargetExisted;
    {
        std::lock_guard<std::mutex> g(Private().lock);
        const std::string folder = FolderOf(m_strTarget);
        const std::string canonical = CanonicalFolder(folder) + "/" + NameOf(m_strTarget);
        if (IsUnder(canonical, Private().allPrivate) ||
            (!m_bTargetExisted && IsUnder(canonical, Private().newPrivate))) {
            m_nTargetMode = 0600;
            bExactMode = true;
        }
    }
    const mode_t createMode = bExactMode ? static_cast<mode_t>(m_nTargetMode & 0777) : 0666;

    // The new file: a hidden name beside the target, made exclusively.
    const std::string folder = FolderOf(m_strTarget);
    const std::string stem = folder + "/." + NameOf(m_strTarget) + ".";
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device rd;
    std::minstd_rand rng(rd());
    int lastErr = EEXIST;
    for (int attempt = 0; attempt < 100 && m_hTemp < 0; ++attempt) {
        std::string name = stem;
        for (int i = 0; i < 8; ++i)
            name.push_back(kChars[rng() % (sizeof(kChars) - 1)]);
        name += ".new";
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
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
            if (bExactMode && ::fchmod(fd, static_cast<mode_t>(m_nTargetMode)) != 0) {
                lastErr = errno;
                ::close(fd);
                ::unlink(name.c_str());
                break;
            }
            m_hTemp = fd;
            m_strTemp = name;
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

void CSafeSave::FinishRename()
{
    m_bCommitted = true;
    UnmarkLeftover(m_hTemp, m_strTemp);
    SyncFolder(FolderOf(m_strTarget));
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
        if (::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
            CFile::ThrowOsError(errno, m_strTarget);
    } catch (...) {
        Abandon();
        throw;
    }
    FinishRename();
}

CSafeSave& CSafeSaveGroup::Add(const std::string& targetPath, bool bTargetMayBeOpen)
{
    m_saves.push_back(std::make_unique<CSafeSave>(targetPath, bTargetMayBeOpen));
    return *m_saves.back();
}

void CSafeSaveGroup::CommitAll()
{
    for (auto& s : m_saves)
        if (s->IsCommitted())
            throw CFileException(CFileException::genericException, EINVAL, s->TargetPath());
    for (auto& s : m_saves)
        s->PrepareRename(); // on failure the destructors delete the new files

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
    auto dropKept = [&] {
        for (const std::string& k : kept)
            if (!k.empty())
                ::unlink(k.c_str());
    };
    for (size_t i = 0; i < m_saves.size(); ++i) {
        const CSafeSave& s = *m_saves[i];
        if (!s.m_bTargetExisted)
            continue;
        const std::string name = s.m_strTemp.substr(0, s.m_strTemp.size() - 4) + ".old";
        const int fd = ::open(s.m_strTarget.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd >= 0) {
            keptLocks.emplace_back(fd, name);
            (void)::flock(fd, LOCK_SH);
            MarkLeftover(fd, name);
        }
        if (::link(s.m_strTarget.c_str(), name.c_str()) != 0) {
            const int err = errno;
            dropKept();
            CFile::ThrowOsError(err, s.m_strTarget);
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
        if (::rename(s.m_strTemp.c_str(), s.m_strTarget.c_str()) == 0)
            continue;
        const int err = errno;
        // Put back what was replaced: the old file, or no file where there was none.
        for (size_t j = 0; j < i; ++j) {
            const CSafeSave& done = *m_saves[j];
            if (!kept[j].empty()) {
                if (::rename(kept[j].c_str(), done.m_strTarget.c_str()) == 0)
                    kept[j].clear();
            } else {
                ::unlink(done.m_strTarget.c_str());
            }
        }
        dropKept();
        CFile::ThrowOsError(err, s.m_strTarget);
    }
    for (auto& s : m_saves)
        s->FinishRename();
    dropKept();
    for (auto& fn : m_after)
        fn();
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
            ::unlink(m_strTemp.c_str());
    }
    m_targetHold.Abort();
}

void SetPrivateSaveFolder(const std::string& folder, bool bAlways)
{
    const std::string canonical = CanonicalFolder(folder);
    std::lock_guard<std::mutex> g(Private().lock);
    (bAlways ? Private().allPrivate : Private().newPrivate) = canonical;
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

/// RemoveSaveLeftovers of `dir`; `nLeft` counts the files of leftover names that stay and may be
/// removed later: those a save holds, and marked ones that could not be removed (SIZE_MAX when the
/// folder cannot be read).
size_t SweepFolder(const std::string& dir, size_t& nLeft)
{
    nLeft = SIZE_MAX;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr)
        return 0;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d))
        if (IsSaveLeftoverName(e->d_name))
            names.emplace_back(e->d_name);
    ::closedir(d);

    size_t nRemoved = 0;
    nLeft = 0;
    const std::string base = dir.back() == '/' ? dir : dir + "/";
    for (const std::string& name : names) {
        const std::string path = base + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat byFd = {}, byName = {};
        // Only regular files of this user; a file a save holds (its lock is taken) stays and may
        // become a leftover later; of the others only the files a save marked as its own go.
        if (::fstat(fd, &byFd) == 0 && S_ISREG(byFd.st_mode) && byFd.st_uid == ::geteuid()) {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ++nLeft;
            } else if (!IsMarkedLeftover(fd, name)) {
                // a file of the user's that only has the name of a leftover
            } else if (::lstat(path.c_str(), &byName) == 0 && byName.st_dev == byFd.st_dev &&
                       byName.st_ino == byFd.st_ino && ::unlink(path.c_str()) == 0) {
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

void SafeSaveFile(const std::string& path, const std::function<void(CFile&)>& writer)
{
    CSafeSave save(path);
    writer(save.File());
    save.Commit();
}

void SafeSaveBytes(const std::string& path, std::string_view bytes, bool bTargetMayBeOpen)
{
    CSafeSave save(path, bTargetMayBeOpen);
    save.File().Write(bytes.data(), bytes.size());
    save.Commit();
}

} // namespace plat
