#include "platform/plughost/Keeper.h"

#include "platform/plughost/Loader.h"
#include "platform/plughost/ProcessList.h"
#include "platform/plughost/Wire.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

namespace plughost {

namespace {

/// How long the keeper's end of a run waits for what it ended (a process in the kernel's
/// uninterruptible sleep), in turns of at most a millisecond.
constexpr int kEndTurns = 2000;
/// How often the keeper on the subreaper's road looks whether the program is stopped.
constexpr int kWatchMs = 20;

enum class ERoad {
    PidNamespace,  // a PID namespace (the keeper may make one)
    UserNamespace, // a user namespace of this account alone with a PID namespace in it
    Reaper,        // no namespace: the keeper is a child subreaper
};

/// The program's process, or 0 when the helper was started by hand.
pid_t ProgramPid()
{
    const char* s = std::getenv(kParentVar);
    if (!s)
        return 0;
    pid_t pid = 0;
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, pid);
    return ec == std::errc() && p == end && pid > 0 ? pid : -1;
}

bool WriteText(const char* path, const std::string& text)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

/// In a new user namespace: this account's user and group stay themselves, so that the library
/// keeps the account's files and rights (an unprivileged process may map its own alone).
void MapOwnIdentity(uid_t uid, gid_t gid)
{
    WriteText("/proc/self/setgroups", "deny");
    WriteText("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1\n");
    WriteText("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1\n");
}

/// Makes the namespaces the next child starts in, as far as the system allows.
ERoad EnterNamespaces()
{
    const char* asked = std::getenv(kRoadVar);
    const std::string road = asked ? asked : "";
    if (road == "reaper")
        return ERoad::Reaper;
    if (road != "user" && unshare(CLONE_NEWPID) == 0)
        return ERoad::PidNamespace;
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    // Both or neither: without the rights in the new user namespace the PID namespace is refused
    // and nothing has changed.
    if (unshare(CLONE_NEWUSER | CLONE_NEWPID) == 0) {
        MapOwnIdentity(uid, gid);
        return ERoad::UserNamespace;
    }
    return ERoad::Reaper;
}

/// Binds this process to `parent` with `signal`; false when that parent is gone already (a
/// parent of 0 is not checked).
bool BindTo(pid_t parent, int signal)
{
    prctl(PR_SET_PDEATHSIG, signal);
    return parent <= 0 || getppid() == parent;
}

/// Tells the program that no process of the run is left, on the keeper's own descriptor (no
/// process of the library's ever holds it); without it the program stays undumpable.
void ReportAllEnded(pid_t program)
{
    if (program <= 0)
        return;
    // A program gone already makes no signal of it.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipe, nullptr);
    (void)!write(wire::kEndedFd, &wire::kAllEnded, 1);
}

/// On the subreaper's road a library can signal the program: a program seen stopped is continued.
void ContinueIfStopped(pid_t program)
{
    SProcessStat st;
    if (program > 0 && ReadProcessStat(program, st) && st.state == 'T')
        kill(program, SIGCONT);
}

/// The library's process from here on: the five descriptors of the helper alone, signals as a
/// started program has them, and ended when `parent` (its keeper, or the namespace's first
/// process) ends.
bool BecomeLibraryProcess(pid_t parent)
{
    // Inherited already; said again where the library's code begins.
    prctl(PR_SET_DUMPABLE, 0);
    CloseDescriptorsFrom(wire::kBlockFd + 1);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    return BindTo(parent, SIGKILL);
}

/// The first process of the namespace: starts the library's process, reaps whatever ends in the
/// namespace, and once the library's process has ended or stopped sends its wait status on
/// `statusFd` and ends, which ends the namespace. Returns only in the library's process.
bool RunNamespaceInit(int statusFd, int keeperFd)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The keeper holds the other end of `keeperFd`: a hang-up says it is gone already.
    pollfd keeper{keeperFd, POLLIN, 0};
    if (poll(&keeper, 1, 0) != 0)
        _exit(1);
    const pid_t library = fork();
    if (library < 0)
        _exit(1);
    if (library == 0)
        return BecomeLibraryProcess(1);
    close(wire::kResultFd);
    close(wire::kBlockFd);
    close(wire::kEndedFd);
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(-1, &status, WUNTRACED);
        if (r == library) {
            (void)!write(statusFd, &status, sizeof status);
            _exit(0);
        }
        if (r < 0 && errno != EINTR)
            _exit(1);
    }
}

/// Reads the signals the keeper waits for; true when SIGTERM was among them.
bool ReadSignals(int signals)
{
    bool term = false;
    std::array<signalfd_siginfo, 8> si{};
    for (;;) {
        const ssize_t n = read(signals, si.data(), sizeof si);
        if (n <= 0)
            return term;
        for (ssize_t i = 0; i < n / static_cast<ssize_t>(sizeof si[0]); ++i)
            term = term || si[static_cast<size_t>(i)].ssi_signo == SIGTERM;
    }
}

/// Waits at most `ms` for a signal on `signals`.
void AwaitSignal(int signals, int ms)
{
    pollfd p{signals, POLLIN, 0};
    poll(&p, 1, ms);
    ReadSignals(signals);
}

/// The end in the subreaper's way: kills its children until none is left (each one's own
/// children become the keeper's as it dies), the program continued whenever it is seen stopped;
/// the library's process's status is taken if it ends on the way. True once the keeper has no
/// child left: whatever the library started has ended.
bool EndEveryDescendant(pid_t library, int signals, pid_t program, bool& haveStatus, int& libraryStatus)
{
    const pid_t self = getpid();
    for (int turn = 0; turn < kEndTurns; ++turn) {
        int status = 0;
        pid_t r = 0;
        while ((r = waitpid(-1, &status, WNOHANG)) > 0)
            if (r == library && !haveStatus) {
                haveStatus = true;
                libraryStatus = status;
            }
        if (r < 0 && errno == ECHILD)
            return true;
        ForEachProcess([self](const SProcessStat& st) {
            if (st.parent == self && !st.Ended())
                kill(st.pid, SIGKILL);
            return true;
        });
        ContinueIfStopped(program);
        AwaitSignal(signals, 1);
    }
    return false;
}

/// Ends the keeper as the library's process ended; killed when that end is not known; with
/// kHaltedExitCode when it was stopped.
[[noreturn]] void EndAsTheLibraryDid(bool haveStatus, int status)
{
    if (haveStatus && WIFSTOPPED(status))
        _exit(kHaltedExitCode);
    if (haveStatus && WIFEXITED(status))
        _exit(WEXITSTATUS(status) == kHaltedExitCode ? 1 : WEXITSTATUS(status));
    const int sig = haveStatus && WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
    signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
    raise(sig);
    _exit(255);
}

/// The keeper's wait: until its first child has ended or stopped (the library's process, or the
/// namespace's first process) or SIGTERM comes; then everything started is ended, and the
/// program told so once the keeper has seen it. On the subreaper's road the program is
/// continued whenever it is seen stopped while the run lasts, and once more at its end.
[[noreturn]] void Keep(ERoad road, pid_t first, int signals, int statusFd, pid_t program)
{
    const bool watch = road == ERoad::Reaper && program > 0;
    bool haveStatus = false;
    int libraryStatus = 0;
    bool firstEnded = false;
    bool halted = false;
    bool ending = false;
    while (!ending) {
        pollfd p{signals, POLLIN, 0};
        if (poll(&p, 1, watch ? kWatchMs : -1) < 0 && errno != EINTR)
            break;
        if (watch)
            ContinueIfStopped(program);
        ending = ReadSignals(signals);
        int status = 0;
        pid_t r = 0;
        while ((r = waitpid(-1, &status, WNOHANG | WUNTRACED)) > 0) {
            if (r != first)
                continue; // an orphan the library left, reaped (or stopped: it is ended with the rest)
            ending = true;
            if (WIFSTOPPED(status)) {
                halted = true;
                continue;
            }
            firstEnded = true;
            if (road == ERoad::Reaper) {
                haveStatus = true;
                libraryStatus = status;
            } else {
                haveStatus = read(statusFd, &libraryStatus, sizeof libraryStatus) ==
                             static_cast<ssize_t>(sizeof libraryStatus);
            }
        }
    }
    // The namespace's first process ends only once every process in it has.
    bool allEnded = firstEnded;
    if (road == ERoad::Reaper) {
        allEnded = EndEveryDescendant(first, signals, program, haveStatus, libraryStatus);
        // A stop still pending is undone too, and nothing of the run is left to send another.
        if (watch)
            kill(program, SIGCONT);
    } else if (!firstEnded) {
        kill(first, SIGKILL);
        int status = 0;
        pid_t r = 0;
        while ((r = waitpid(first, &status, 0)) < 0 && errno == EINTR) {
        }
        allEnded = r == first;
    }
    if (allEnded)
        ReportAllEnded(program);
    if (halted)
        _exit(kHaltedExitCode);
    EndAsTheLibraryDid(haveStatus, libraryStatus);
}

} // namespace

bool BindHelperToProgram(int argc, char** argv)
{
    // Until the keeper reads them: the program's SIGTERM ends the run, SIGCHLD says what ended.
    sigset_t kept;
    sigemptyset(&kept);
    sigaddset(&kept, SIGTERM);
    sigaddset(&kept, SIGCHLD);
    sigprocmask(SIG_BLOCK, &kept, nullptr);
    const pid_t program = ProgramPid();
    if (program < 0 || !BindTo(program, SIGTERM))
        return false;
    // Refused before anything of the library's has started: none of it is left.
    const auto nothingStarted = [program] {
        ReportAllEnded(program);
        return false;
    };
    // The helper's descriptors are all there (a probe has no block, a helper started by hand no
    // report), so that what the keeper opens lies above them.
    for (int fd = 0; fd <= wire::kEndedFd; ++fd)
        if (fcntl(fd, F_GETFD) < 0) {
            const int null = open("/dev/null", O_RDWR);
            if (null < 0 || (null != fd && (dup2(null, fd) != fd || close(null) != 0)))
                return nothingStarted();
        }
    // Checked here, with the owners as the program sees them: in a user namespace of this
    // account alone root's files show as nobody's.
    if (argc >= 3) {
        SCheckedFile judged;
        const LoadError checked = CheckPath(argv[2], &judged);
        TakeCheckedPath(argv[2], checked, judged);
    }
    const int signals = signalfd(-1, &kept, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signals < 0)
        return nothingStarted();
    const ERoad road = EnterNamespaces();
    if (road == ERoad::UserNamespace && !BindTo(program, SIGTERM))
        return nothingStarted();
    // From here on no process of the account can trace the keeper or what it starts, nor open
    // their memory (the maps of a user namespace are written before: they are the process's own
    // files only while it is dumpable).
    if (prctl(PR_SET_DUMPABLE, 0) != 0)
        return nothingStarted();
    if (road == ERoad::Reaper && prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
        return nothingStarted();
    int status[2] = {-1, -1};
    int keeper[2] = {-1, -1};
    if (road != ERoad::Reaper &&
        (pipe2(status, O_CLOEXEC | O_NONBLOCK) != 0 || pipe2(keeper, O_CLOEXEC) != 0))
        return nothingStarted();
    const pid_t self = getpid();
    const pid_t first = fork();
    if (first < 0)
        return nothingStarted();
    if (first == 0) {
        if (road == ERoad::Reaper)
            return BecomeLibraryProcess(self);
        close(signals);
        close(status[0]);
        close(keeper[1]);
        return RunNamespaceInit(status[1], keeper[0]);
    }
    // Neither the answer nor the block is the keeper's: the answer pipe ends when the library's
    // processes have ended.
    close(wire::kResultFd);
    close(wire::kBlockFd);
    if (road != ERoad::Reaper) {
        close(status[1]);
        close(keeper[0]);
    }
    Keep(road, first, signals, status[0], program);
}

} // namespace plughost
