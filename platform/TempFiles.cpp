/*
 * Gives the process one temp folder of its own, made on first use and removed at exit, and finds
 * the per-user folders for runtime and state data. The temp folder's name carries the pid and
 * start time of its process, so a later run can tell a dead process's folder from a live one's and
 * remove it. The path and owning pid are kept in globals under one mutex. The runtime and state
 * lookups keep nothing between calls: they try candidates in order and take one only after
 * checking its type and owner.
 */
#include "platform/TempFiles.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

constexpr std::string_view kFolderPrefix = "veltrane-";

std::mutex g_mutex;
// Guarded by g_mutex and valid only together with g_folderPid: a forked child inherits both, and
// the pid mismatch keeps it from using or deleting its parent's folder.
std::string g_folder;
pid_t g_folderPid = 0;
bool g_atExitRegistered = false;

// The start time of a process in clock ticks since boot (field 22 of /proc/<pid>/stat); empty
// when the process does not run or cannot be asked.
std::string ProcessStartTime(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    if (!in)
        return {};
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string line = ss.str();
    // The command name (field 2) is in parentheses and may itself hold spaces and ')'.
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // The text after the name starts at field 3, so the twentieth word read is field 22; a line
    // that ends sooner gives an empty result.
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field))
            return {};
    }
    return field;
}

// A pid alone is not enough, since the system reuses pids: a running process with another start
// time is a different one, and the folder's maker is gone.
bool ProcessRuns(int pid, std::string_view startTime)
{
    if (pid <= 0)
        return false;
    const std::string actual = ProcessStartTime(pid);
    if (!actual.empty())
        return actual == startTime;
    // No process information: keep the folder unless the process is certainly gone.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

void RemoveFolderAtExit()
{
    std::lock_guard lock(g_mutex);
    if (g_folder.empty() || g_folderPid != ::getpid())
        return;
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
    g_folder.clear();
}

// Parses "veltrane-<pid>-<start>-<random>"; false when the name has another form.
bool ParseFolderName(std::string_view name, int& pid, std::string& start)
{
    if (name.substr(0, kFolderPrefix.size()) != kFolderPrefix)
        return false;
    name.remove_prefix(kFolderPrefix.size());
    const size_t dash1 = name.find('-');
    if (dash1 == std::string_view::npos)
        return false;
    const size_t dash2 = name.find('-', dash1 + 1);
    if (dash2 == std::string_view::npos || dash2 + 1 >= name.size())
        return false;
    const std::string_view pidText = name.substr(0, dash1);
    const std::string_view startText = name.substr(dash1 + 1, dash2 - dash1 - 1);
    if (pidText.empty() || startText.empty())
        return false;
    auto [p, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    if (ec != std::errc() || p != pidText.data() + pidText.size() || pid <= 0)
        return false;
    for (char c : startText) {
        if (c < '0' || c > '9')
            return false;
    }
    start = std::string(startText);
    return true;
}

} // namespace

std::string TempBaseFolder()
{
    const char* env = std::getenv("TMPDIR");
    if (env && *env) {
        struct stat st = {};
        if (::stat(env, &st) == 0 && S_ISDIR(st.st_mode))
            return env;
    }
    return "/tmp";
}

// The stem ends in a dash, ready for the random part; it is empty when the process's start time
// cannot be read.
std::string TempFolderStem(int pid)
{
    const std::string start = ProcessStartTime(pid);
    if (start.empty())
        return {};
    return std::string(kFolderPrefix) + std::to_string(pid) + "-" + start + "-";
}

std::string TempFolder()
{
    std::lock_guard lock(g_mutex);
    // In a forked child the pid differs, so the child falls through and makes its own folder.
    if (!g_folder.empty() && g_folderPid == ::getpid())
        return g_folder;
    std::string stem = TempFolderStem(::getpid());
    // With no start time known, "0" keeps the name in the form ParseFolderName accepts, which
    // wants digits there.
    if (stem.empty())
        stem = std::string(kFolderPrefix) + std::to_string(::getpid()) + "-0-";
    std::string templ = TempBaseFolder() + "/" + stem + "XXXXXX";
    // mkdtemp writes the random letters over the X's in place, so it needs a writable buffer
    // ending in a null.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
        CFile::ThrowOsError(errno, templ);
    g_folder = buf.data();
    g_folderPid = ::getpid();
    // Registered once per process; a forked child inherits both the handler and this flag.
    if (!g_atExitRegistered) {
        std::atexit(RemoveFolderAtExit);
        g_atExitRegistered = true;
    }
    return g_folder;
}

CTempFile CreateTempFile(std::string_view prefix, std::string_view suffix)
{
    const std::string templ = TempFolder() + "/" + std::string(prefix) + "XXXXXX" + std::string(suffix);
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    // The suffix length tells mkostemps where the six X's end, so an extension such as ".txt"
    // survives behind the random part.
    const int fd = ::mkostemps(buf.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        CFile::ThrowOsError(errno, templ);
    CTempFile out;
    out.path = buf.data();
    out.file = std::make_unique<CFile>(fd, out.path);
    return out;
}

// With `keep` the empty file stays and holds the name; otherwise it is deleted and only the name
// is returned. A CException on the way gives an empty string instead of being passed on.
std::string MakeTempFileName(bool keep)
{
    try {
        CTempFile t = CreateTempFile();
        t.file->Close();
        if (!keep)
            CFile::Remove(t.path);
        return t.path;
    } catch (const CException&) {
        return {};
    }
}

int RemoveTempLeftovers(const std::string& baseFolder)
{
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator it(baseFolder, ec);
    if (ec)
        return 0;
    // Copied under the lock so that the scan and its deletions run without holding it.
    std::string own;
    {
        std::lock_guard lock(g_mutex);
        own = g_folder;
    }
    for (const std::filesystem::directory_iterator endIt; it != endIt; it.increment(ec)) {
        if (ec)
            break;
        const std::string name = it->path().filename().string();
        int pid = 0;
        std::string start;
        if (!ParseFolderName(name, pid, start))
            continue;
        const std::string path = it->path().string();
        struct stat st = {};
        // lstat looks at the entry itself, so a link with a matching name is skipped, as is
        // another user's folder.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        if (path == own || ProcessRuns(pid, start))
            continue;
        std::error_code ec2;
        // On failure remove_all returns the largest unsigned value, which is also above 0, so the
        // error code must be checked too.
        if (std::filesystem::remove_all(path, ec2) > 0 && !ec2)
            ++removed;
    }
    return removed;
}

// The next TempFolder call makes a new folder, and the exit handler then finds nothing left to do
// unless that happened.
void RemoveTempFolder()
{
    std::lock_guard lock(g_mutex);
    if (g_folder.empty() || g_folderPid != ::getpid())
        return;
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
    g_folder.clear();
}

namespace {

// Any permission bit for group or others disqualifies the folder: 0700 passes, 0750 does not. A
// link fails too, since lstat does not follow it.
bool IsPrivateFolder(const std::string& path)
{
    struct stat st = {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

} // namespace

std::string PrivateRuntimeFolder(const std::string& baseFolder)
{
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg && IsPrivateFolder(xdg))
        return xdg;
    // A private folder of its own, made where others cannot take the name first.
    auto own = [](const std::string& path) {
        if (::mkdir(path.c_str(), 0700) == 0)
            (void)::chmod(path.c_str(), 0700); // whatever the umask took away
        else if (errno != EEXIST)
            return false;
        return IsPrivateFolder(path);
    };
    if (!baseFolder.empty()) {
        const std::string path = baseFolder + (baseFolder.back() == '/' ? "" : "/") + "veltrane-runtime-" +
                                 std::to_string(::getuid());
        if (own(path))
            return path;
    }
    // The name in the shared folder is another's (or no folder of this user's alone): a folder in
    // the user's own state folder, one for each machine that shares the home. That folder is the
    // one the program keeps the user's state in (OwnStateFolder), so that every start of this
    // account finds the same lock there.
    const std::string state = OwnStateFolder();
    char host[256] = {};
    // One byte less than the buffer is offered, so the last zero stays and ends a name that fills
    // the rest.
    if (state.empty() || ::gethostname(host, sizeof host - 1) != 0)
        return {};
    std::string name = host;
    // A slash in the host name would otherwise split it into two path parts.
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string path = state + "/runtime-" + (name.empty() ? "localhost" : name);
    if (own(path))
        return path;
    // This user's own folder, opened to others meanwhile: closed again.
    struct stat st = {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
        ::chmod(path.c_str(), 0700) == 0 && IsPrivateFolder(path))
        return path;
    return {};
}

namespace {

/// "<home>/.local/state/veltrane" (the home of $HOME, else the account's); "" without a home.
std::string HomeStateFolder()
{
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h == '/')
        home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        home = pw->pw_dir;
    if (home.empty())
        return {};
    // "/home/u//" becomes "/home/u", while a bare "/" is kept here and dropped below, so the
    // result never starts with two slashes.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return (home == "/" ? std::string() : home) + "/.local/state/veltrane";
}

} // namespace

std::string UserStateFolder()
{
    // A relative value is ignored and the home's folder used instead.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + (std::string_view(xdg).ends_with('/') ? "" : "/") + "veltrane";
    return HomeStateFolder();
}

// Makes the folder when it is missing, then accepts it only as a real folder of this account that
// no others can write. `pWhy` is set only on refusal.
bool TakeOwnFolder(const std::string& path, std::string* pWhy)
{
    auto refuse = [&](std::string why) {
        if (pWhy)
            *pWhy = std::move(why);
        return false;
    };
    struct stat st = {};
    if (::lstat(path.c_str(), &st) != 0 && !MakeOwnFolder(path))
        return refuse(std::string("it cannot be made (") + std::strerror(errno) + ")");
    if (::lstat(path.c_str(), &st) != 0)
        return refuse(std::string("it cannot be read (") + std::strerror(errno) + ")");
    if (S_ISLNK(st.st_mode))
        return refuse("it is a symbolic link");
    if (!S_ISDIR(st.st_mode))
        return refuse("it is not a folder");
    if (st.st_uid != ::geteuid())
        return refuse("it belongs to another account (user id " + std::to_string(st.st_uid) + ")");
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        // This account's own folder, opened to others: closed again, through the folder itself.
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat now = {};
        // The opened folder must have the inode and device that were checked above, so the rights
        // change lands on that folder and not on one that took its name since. Only the write bits
        // of group and others go: 0775 becomes 0755.
        const bool bClosed = fd >= 0 && ::fstat(fd, &now) == 0 && now.st_ino == st.st_ino &&
                             now.st_dev == st.st_dev &&
                             ::fchmod(fd, now.st_mode & 07777 & ~mode_t(S_IWGRP | S_IWOTH)) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!bClosed)
            return refuse("other accounts can write it");
    }
    return true;
}

std::string OwnStateFolder(std::vector<std::string>* pPassed, bool bMake)
{
    std::vector<std::string> places;
    // Without XDG_STATE_HOME both calls give the same path, which is then tried and reported just
    // once.
    for (const std::string& p : {UserStateFolder(), HomeStateFolder()})
        if (!p.empty() && std::find(places.begin(), places.end(), p) == places.end())
            places.push_back(p);
    for (const std::string& p : places) {
        std::string why;
        struct stat st = {};
        // With `bMake` false a place that does not exist yet is returned unmade, but one that
        // exists still passes through TakeOwnFolder, which may tighten its rights.
        if ((!bMake && ::lstat(p.c_str(), &st) != 0 && errno == ENOENT) || TakeOwnFolder(p, &why))
            return p;
        if (pPassed)
            pPassed->push_back(p + ": " + why);
    }
    return {};
}

bool MakeOwnFolder(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return false;
    // Makes each leading part in turn: for "/a/b" the loop stops at 2 and 4 and makes "/a", then
    // "/a/b". Parts that exist keep their rights; new ones get at most 0700.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos < path.size() && path[pos] != '/')
            continue;
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st = {};
    // An existing entry passed the loop whatever it was, so the last part must still prove to be a
    // folder of this account and not a link.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace plat
