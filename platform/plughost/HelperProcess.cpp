#include "platform/plughost/HelperProcess.h"

#include "platform/UserHooks.h"
#include "platform/plughost/Fd.h"
#include "platform/plughost/Keeper.h"
#include "platform/plughost/ProcessList.h"
#include "platform/plughost/Wire.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

extern char** environ;

namespace plughost {

namespace {

using Clock = std::chrono::steady_clock;

/// How long a helper may take before the wait is shown.
constexpr auto kQuiet = std::chrono::milliseconds(50);
/// A turn of the wait while it is shown: paint, Stop.
constexpr int kTurnMs = 50;
/// How long the end of a group is awaited (a process in the kernel's uninterruptible sleep).
constexpr int kGroupEndMs = 2000;
/// How long a keeper's end of its run is awaited: longer than it waits itself.
constexpr int kKeeperEndMs = 5000;

std::mutex g_pathLock;
std::string g_helperPath;
EHelperRoad g_road = EHelperRoad::Best;

/// The groups of the helpers now running: the program's exit (its static objects' end) ends them.
class CLiveGroups {
public:
    ~CLiveGroups() { KillAll(); }
    void Add(pid_t group)
    {
        std::lock_guard lock(m_lock);
        m_groups.insert(group);
    }
    void Remove(pid_t group)
    {
        std::lock_guard lock(m_lock);
        m_groups.erase(group);
    }
    /// Each keeper ends the processes of its run, then itself.
    void KillAll()
    {
        std::lock_guard lock(m_lock);
        for (pid_t g : m_groups)
            kill(g, SIGTERM);
    }

private:
    std::mutex m_lock;
    std::set<pid_t> m_groups;
};

CLiveGroups& LiveGroups()
{
    static CLiveGroups groups;
    return groups;
}

/// The program is undumpable while any run lasts, so that a library of the same account can
/// neither trace it (PTRACE_ATTACH) nor open its memory (/proc/<pid>/mem). Once none does it is
/// as it was before, unless a run ended without its keeper's word that every process of it has
/// ended (a keeper killed, as a library on the subreaper's road can kill it): what such a run left
/// may still run, and the program stays undumpable for the rest of the session.
class CUntraceableWhileRuns {
public:
    CUntraceableWhileRuns()
    {
        std::lock_guard lock(Lock());
        if (Runs()++ == 0) {
            Before() = prctl(PR_GET_DUMPABLE);
            prctl(PR_SET_DUMPABLE, 0);
        }
    }
    /// Every process of this run has ended (or none was started).
    void AllEnded() { m_allEnded = true; }
    ~CUntraceableWhileRuns()
    {
        std::lock_guard lock(Lock());
        if (!m_allEnded)
            Left() = true;
        if (--Runs() == 0 && Before() == 1 && !Left())
            prctl(PR_SET_DUMPABLE, Before());
    }
    CUntraceableWhileRuns(const CUntraceableWhileRuns&) = delete;
    CUntraceableWhileRuns& operator=(const CUntraceableWhileRuns&) = delete;

private:
    bool m_allEnded = false;
    static std::mutex& Lock()
    {
        static std::mutex m;
        return m;
    }
    static int& Runs()
    {
        static int n = 0;
        return n;
    }
    static int& Before()
    {
        static int n = 0;
        return n;
    }
    /// A run of this session may have left a process.
    static bool& Left()
    {
        static bool left = false;
        return left;
    }
};

/// True once `pid` has exited (or cannot be waited for); the exit is left to be reaped.
bool HasExited(pid_t pid, bool block)
{
    for (;;) {
        siginfo_t si{};
        if (waitid(P_PID, static_cast<id_t>(pid), &si, WEXITED | WNOWAIT | (block ? 0 : WNOHANG)) == 0)
            return si.si_pid == pid;
        if (errno != EINTR)
            return true;
    }
}

/// True while `pid`, a child, is stopped; the stop is left to be waited for.
bool IsStopped(pid_t pid)
{
    for (;;) {
        siginfo_t si{};
        if (waitid(P_PID, static_cast<id_t>(pid), &si, WSTOPPED | WNOWAIT | WNOHANG) == 0)
            return si.si_pid == pid && (si.si_code == CLD_STOPPED || si.si_code == CLD_TRAPPED);
        if (errno != EINTR)
            return false;
    }
}

/// True while a process of the group `group`, other than its leader, has not ended (a zombie
/// has). Read from /proc: a member's parent may be any process.
bool GroupHasOthers(pid_t group)
{
    bool found = false;
    ForEachProcess([&](const SProcessStat& st) {
        found = st.pid != group && st.group == group && !st.Ended();
        return !found;
    });
    return found;
}

/// Ends the run of the keeper `leader`: it ends every process the library started and then
/// itself (continued whenever it is seen stopped); one that takes too long (a process of the run
/// in the kernel's uninterruptible sleep) is killed. Then whatever is still in its group is
/// ended, and the wait (a bounded while) lasts until none of it runs. The keeper is not reaped,
/// so its number stays the group's. False when the keeper had to be killed.
bool EndRun(pid_t leader)
{
    kill(leader, SIGTERM);
    kill(leader, SIGCONT);
    bool ended = HasExited(leader, false);
    for (int i = 0; i < kKeeperEndMs && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (IsStopped(leader))
            kill(leader, SIGCONT);
        ended = HasExited(leader, false);
    }
    kill(-leader, SIGKILL);
    HasExited(leader, true);
    for (int i = 0; i < kGroupEndMs && GroupHasOthers(leader); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ended;
}

/// Reads once what `fd` has; false at its end.
bool ReadSome(int fd, char* out, std::size_t bytes, SHelperWait& w)
{
    std::array<char, 256> extra{};
    const ssize_t n =
        w.got < bytes ? read(fd, out + w.got, bytes - w.got) : read(fd, extra.data(), extra.size());
    if (n < 0)
        return errno == EINTR || errno == EAGAIN;
    if (n == 0)
        return false;
    if (w.got < bytes)
        w.got += static_cast<std::size_t>(n);
    else
        w.tooLong = true;
    return true;
}

/// Reads what is in `fd` now, without waiting for more.
void Drain(int fd, char* out, std::size_t bytes, SHelperWait& w)
{
    while (!w.tooLong) {
        pollfd pfd{fd, POLLIN, 0};
        const int r = poll(&pfd, 1, 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || !ReadSome(fd, out, bytes, w))
            return;
    }
}

/// The environment of the helper: the program's, with the program's process id and the way of
/// keeping asked for.
std::vector<std::string> HelperEnvironment()
{
    std::vector<std::string> env;
    const std::string parent = std::string(kParentVar) + "=";
    const std::string road = std::string(kRoadVar) + "=";
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, parent.c_str(), parent.size()) != 0 &&
            std::strncmp(*e, road.c_str(), road.size()) != 0)
            env.emplace_back(*e);
    env.push_back(parent + std::to_string(getpid()));
    std::lock_guard lock(g_pathLock);
    if (g_road == EHelperRoad::UserNamespace)
        env.push_back(road + "user");
    else if (g_road == EHelperRoad::Reaper)
        env.push_back(road + "reaper");
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> v;
    for (auto& t : texts)
        v.push_back(t.data());
    v.push_back(nullptr);
    return v;
}

} // namespace

void SetHelperPath(const std::string& path)
{
    std::lock_guard lock(g_pathLock);
    g_helperPath = path;
}

void SetHelperRoad(EHelperRoad road)
{
    std::lock_guard lock(g_pathLock);
    g_road = road;
}

std::string HelperPath()
{
    {
        std::lock_guard lock(g_pathLock);
        if (!g_helperPath.empty())
            return g_helperPath;
    }
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto beside = self.parent_path() / "veltrane-plughost";
        if (std::filesystem::is_regular_file(beside, ec))
            return beside.string();
    }
    return VELTRANE_PLUGHOST_BUILD_PATH;
}

SHelperWait AwaitHelper(pid_t pid, int fd, void* dst, std::size_t bytes, const std::string& waitText)
{
    SHelperWait w;
    char* out = static_cast<char*>(dst);
    // Readable once the helper has exited: its end is seen at once, even while a child of it
    // keeps the answer pipe open.
    CFd exitFd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
    const Clock::time_point start = Clock::now();
    bool waiting = false;
    bool eof = false;
    while (!w.tooLong && !HasExited(pid, false)) {
        // Stopped, it would never end by itself.
        if (IsStopped(pid)) {
            w.halted = true;
            break;
        }
        if (!waiting && Clock::now() - start >= kQuiet) {
            plat::Hooks().BeginOutsideWait(waitText);
            waiting = true;
        }
        if (waiting) {
            plat::Hooks().PumpMessages();
            if (plat::Hooks().IsStopRequested()) {
                w.stopped = true;
                break;
            }
        }
        std::array<pollfd, 2> pfd{};
        nfds_t n = 0;
        if (!eof)
            pfd[n++] = {fd, POLLIN, 0};
        if (exitFd.Get() >= 0)
            pfd[n++] = {exitFd.Get(), POLLIN, 0};
        int timeout = kTurnMs;
        if (!waiting)
            timeout = static_cast<int>(std::max<int64_t>(
                1, std::chrono::duration_cast<std::chrono::milliseconds>(kQuiet - (Clock::now() - start))
                       .count()));
        if (eof && exitFd.Get() < 0)
            timeout = std::min(timeout, 5); // without a process descriptor the exit is polled
        const int r = poll(pfd.data(), n, timeout);
        if (r > 0 && !eof && (pfd[0].revents & (POLLIN | POLLHUP | POLLERR)))
            eof = !ReadSome(fd, out, bytes, w);
    }
    if (!w.stopped)
        Drain(fd, out, bytes, w);
    w.killed = !EndRun(pid);
    w.status = W_EXITCODE(255, 0);
    int status = 0;
    pid_t r = 0;
    while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (r == pid)
        w.status = status;
    if (waiting)
        plat::Hooks().EndOutsideWait();
    return w;
}

EHelperEnd RunHelper(const std::vector<std::string>& args, int blockFd, void* answer, std::size_t bytes,
                     const std::string& waitText)
{
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0)
        return EHelperEnd::NotStarted;
    CFd readEnd(p[0]);
    // Above the helper's fixed numbers, so that no dup2 below overwrites another's source.
    CFd writeEnd(fcntl(p[1], F_DUPFD_CLOEXEC, 10));
    close(p[1]);
    CFd block(blockFd >= 0 ? fcntl(blockFd, F_DUPFD_CLOEXEC, 10) : -1);
    if (writeEnd.Get() < 0 || (blockFd >= 0 && block.Get() < 0))
        return EHelperEnd::NotStarted;
    // The keeper's word that every process of the run has ended.
    int e[2];
    if (pipe2(e, O_CLOEXEC | O_NONBLOCK) != 0)
        return EHelperEnd::NotStarted;
    CFd endedRead(e[0]);
    CFd endedWrite(fcntl(e[1], F_DUPFD_CLOEXEC, 10));
    close(e[1]);
    if (endedWrite.Get() < 0)
        return EHelperEnd::NotStarted;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // What a library reads or writes on the standard streams goes nowhere and never blocks.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), wire::kResultFd);
    if (block.Get() >= 0)
        posix_spawn_file_actions_adddup2(&actions, block.Get(), wire::kBlockFd);
    posix_spawn_file_actions_adddup2(&actions, endedWrite.Get(), wire::kEndedFd);
    // Nothing else of the program's: its lock, its socket, what its launcher left open.
    posix_spawn_file_actions_addclosefrom_np(&actions, wire::kEndedFd + 1);
    // A group of its own, which Stop and the program's exit end whole; no signal blocked or
    // ignored as the program may have it.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attr, &all);

    std::string helper = HelperPath();
    std::vector<std::string> argTexts{helper};
    argTexts.insert(argTexts.end(), args.begin(), args.end());
    std::vector<std::string> envTexts = HelperEnvironment();
    std::vector<char*> argv = Pointers(argTexts);
    std::vector<char*> envp = Pointers(envTexts);
    CUntraceableWhileRuns untraceable;
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, helper.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    writeEnd.Reset();
    block.Reset();
    endedWrite.Reset();
    if (rc != 0) {
        untraceable.AllEnded();
        return EHelperEnd::NotStarted;
    }
    LiveGroups().Add(pid);
    const SHelperWait w = AwaitHelper(pid, readEnd.Get(), answer, bytes, waitText);
    LiveGroups().Remove(pid);
    // Written before the keeper ended, which it has.
    char ended = 0;
    if (read(endedRead.Get(), &ended, 1) == 1 && ended == wire::kAllEnded)
        untraceable.AllEnded();
    if (w.stopped)
        return EHelperEnd::Stopped;
    if (w.tooLong)
        return EHelperEnd::BadAnswer;
    // Stopped on the way: an answer whole by then is kept once the keeper has ended the run, so
    // that nothing of the library's is left to change what it handed over.
    if (w.halted || (WIFEXITED(w.status) && WEXITSTATUS(w.status) == kHaltedExitCode))
        return w.got == bytes && !w.killed ? EHelperEnd::Answered : EHelperEnd::Halted;
    if (WIFSIGNALED(w.status))
        return EHelperEnd::Crashed;
    if (WIFEXITED(w.status) && WEXITSTATUS(w.status) == 0 && w.got == bytes)
        return EHelperEnd::Answered;
    return EHelperEnd::BadAnswer;
}

std::string HelperFailureText(EHelperEnd end, const std::string& noun, const std::string& path)
{
    const std::string the = "The " + noun;
    const std::string action = std::string("\n\n") + kUnableToProceed;
    switch (end) {
    case EHelperEnd::Answered:
        return {};
    case EHelperEnd::Crashed:
        return the + " crashed:\n" + path + action;
    case EHelperEnd::BadAnswer:
        return the + " gave no valid answer:\n" + path + action;
    case EHelperEnd::NotStarted:
        return the + " could not be run:\n" + path + action;
    case EHelperEnd::Stopped:
        return the + " was stopped:\n" + path;
    case EHelperEnd::Halted:
        return "The process of the " + noun + " was halted:\n" + path + action;
    }
    return {};
}

void MarkDescriptorsCloseOnExec()
{
    MarkCloseOnExecFrom(3);
}

} // namespace plughost
