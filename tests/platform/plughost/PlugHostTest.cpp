#include "platform/plughost/HelperProcess.h"
#include "platform/plughost/Loader.h"
#include "platform/plughost/UdiHost.h"
#include "plugins/UdiProtocol.h"

#include "support/Processes.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace plughost;

namespace {

// A private copy of a built test library, registered by its hash, with a script.
class PlugHostUdi : public ::testing::Test {
protected:
    std::string Install(const char* built, const std::string& name = "libtestudi.so")
    {
        fs::path dst = dir.path() / "lib" / name;
        fs::create_directories(dst.parent_path());
        chmod(dst.parent_path().c_str(), 0755);
        fs::copy_file(built, dst, fs::copy_options::overwrite_existing);
        chmod(dst.c_str(), 0644);
        return dst.string();
    }
    void Script(const std::string& text)
    {
        std::string path = dir.File("script.txt");
        std::ofstream(path) << "log " << LogPath() << "\n" << text;
        setenv("VELT_TESTUDI_SCRIPT", path.c_str(), 1);
    }
    std::string LogPath() const { return dir.File("calls.log"); }
    std::string Log() const { return test::ReadFileBytes(LogPath()); }
    void TearDown() override { unsetenv("VELT_TESTUDI_SCRIPT"); }

    test::TempDir dir;
};

} // namespace

TEST_F(PlugHostUdi, LoaderRefusesUnsafePathsAndChangedFiles)
{
    const std::string lib = Install(VELT_TESTUDI_LIB);
    const std::string sha = FileSha256(lib);
    ASSERT_EQ(sha.size(), 64u);
    LoadError err = LoadError::None;
    EXPECT_NE(OpenUdiLibrary(lib, sha, err), nullptr);
    EXPECT_EQ(err, LoadError::None);

    EXPECT_EQ(OpenUdiLibrary("lib/libtestudi.so", sha, err), nullptr);
    EXPECT_EQ(err, LoadError::RelativePath);

    chmod(lib.c_str(), 0664);
    EXPECT_EQ(OpenUdiLibrary(lib, sha, err), nullptr);
    EXPECT_EQ(err, LoadError::Unsafe);
    chmod(lib.c_str(), 0644);
    chmod(fs::path(lib).parent_path().c_str(), 0757);
    EXPECT_EQ(OpenUdiLibrary(lib, sha, err), nullptr);
    EXPECT_EQ(err, LoadError::Unsafe);
    chmod(fs::path(lib).parent_path().c_str(), 0755);

    std::ofstream(lib, std::ios::app) << "x";
    EXPECT_EQ(OpenUdiLibrary(lib, sha, err), nullptr);
    EXPECT_EQ(err, LoadError::Changed);
    // Registered again, the file is taken (by the helper: one library per process).
    EXPECT_TRUE(ProbeUdiLibrary(lib, FileSha256(lib)).loaded);
    EXPECT_EQ(OpenUdiLibrary(dir.File("none.so"), "", err), nullptr);
    EXPECT_EQ(err, LoadError::Missing);
}

TEST_F(PlugHostUdi, ImportReadsNamesAndValuesInProtocolOrder)
{
    const std::string lib = Install(VELT_TESTUDI_LIB);
    Script("samples 2\nvariables 3\nvalue 0 0 1.5\nvalue 0 1 m\nvalue 0 2 \nvalue 1 0 abc\n");
    UdiTable t;
    UdiOutcome o = RunUdiImport(lib, FileSha256(lib), t);
    ASSERT_EQ(o.result, 0) << o.message;
    EXPECT_EQ(Log(), "openHandleUDI\nimportDataUI\ngetNumberOfSamples\ngetNumberOfVariables\n"
                     "getVariableName 0\ngetVariableName 1\ngetVariableName 2\n"
                     "getSampleName 0\ngetSampleName 1\n"
                     "getData 0,0\ngetData 0,1\ngetData 0,2\n"
                     "getData 1,0\ngetData 1,1\ngetData 1,2\ncloseHandleUDI\n");
    ASSERT_EQ(t.nSamples, 2);
    ASSERT_EQ(t.nVariables, 3);
    EXPECT_EQ(t.variableNames[2], "Var 2");
    EXPECT_EQ(t.sampleNames[1], "Sam 1");
    EXPECT_EQ(t.Cell(1, 2), "1.2");

    struct Case {
        int s, v;
        UdiValueKind kind;
        float number;
    } cases[] = {{0, 0, UdiValueKind::Number, 1.5f},
                 {0, 1, UdiValueKind::Missing, 0.0f},
                 {0, 2, UdiValueKind::Blank, 0.0f},
                 {1, 0, UdiValueKind::Text, 0.0f}};
    for (const Case& c : cases) {
        float n = -1.0f;
        EXPECT_EQ(ClassifyUdiValue(t.Cell(c.s, c.v), n), c.kind) << c.s << "," << c.v;
        EXPECT_EQ(n, c.number);
    }
    float n = 0.0f;
    EXPECT_EQ(ClassifyUdiValue(" -2.5e1x", n), UdiValueKind::Number);
    EXPECT_EQ(n, -25.0f);
    EXPECT_EQ(ClassifyUdiValue("inf", n), UdiValueKind::Missing);
}

TEST_F(PlugHostUdi, LongNamesAreCutAtTheProtocolLength)
{
    const std::string lib = Install(VELT_TESTUDI_LIB);
    Script("samples 1\nvariables 2\nname " + std::string(40, 'N') + "\n");
    UdiTable t;
    ASSERT_EQ(RunUdiImport(lib, FileSha256(lib), t).result, 0);
    EXPECT_EQ(t.variableNames[0], std::string(19, 'N'));
    EXPECT_EQ(t.variableNames[1], std::string(19, 'N'));
    EXPECT_EQ(t.sampleNames[0], std::string(19, 'N'));
    EXPECT_EQ(t.Cell(0, 1), "0.1");
}

TEST_F(PlugHostUdi, FailuresGiveTheFrameworkCodeAndCloseTheHandle)
{
    const std::string lib = Install(VELT_TESTUDI_LIB);
    struct Case {
        const char* script;
        int32_t result;
        bool closed;
    } cases[] = {
        {"fail importDataUI 4100\n", 3000, true},
        {"fail getData 4102\n", 3007, true},
        {"fail getData 5\n", 3002, true},
        {"fail getNumberOfSamples 4097\n", 3008, true},
        {"fail getVariableName 4101\n", 3006, true},
        {"fail openHandleUDI 4096\n", 3002, false},
        {"samples -1\n", 3007, true},
        {"variables 2000000\n", 3006, true},
        {"throw getSampleName\n", 3002, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(LogPath());
        Script(c.script);
        UdiTable t;
        t.nSamples = 99;
        UdiOutcome o = RunUdiImport(lib, FileSha256(lib), t);
        EXPECT_EQ(o.result, c.result) << c.script;
        EXPECT_FALSE(o.helperFailed) << c.script;
        EXPECT_EQ(t.nSamples, 99) << c.script;
        EXPECT_EQ(Log().find("closeHandleUDI") != std::string::npos, c.closed) << c.script;
    }
}

TEST_F(PlugHostUdi, ACrashOrAMissingLibraryLeavesTheCallerWhole)
{
    const std::string lib = Install(VELT_TESTUDI_LIB);
    const std::string sha = FileSha256(lib);
    Script("crash getData\n");
    UdiTable t;
    t.nSamples = 99;
    UdiOutcome o = RunUdiImport(lib, sha, t);
    EXPECT_EQ(o.result, 3002);
    EXPECT_TRUE(o.helperFailed);
    EXPECT_EQ(o.message, "The import library crashed:\n" + lib + "\n\nUnable to proceed");
    EXPECT_EQ(t.nSamples, 99);

    Script("");
    fs::remove(lib);
    o = RunUdiImport(lib, sha, t);
    EXPECT_EQ(o.result, 3002);
    EXPECT_FALSE(o.helperFailed);
    EXPECT_NE(o.message.find("not found"), std::string::npos) << o.message;
}

TEST_F(PlugHostUdi, ProbeNamesTheMissingFunctions)
{
    const std::string full = Install(VELT_TESTUDI_LIB);
    UdiProbe p = ProbeUdiLibrary(full, "");
    EXPECT_TRUE(p.loaded) << p.message;
    EXPECT_TRUE(p.missing.empty());

    const std::string partial = Install(VELT_TESTUDI_PARTIAL_LIB, "libpartial.so");
    p = ProbeUdiLibrary(partial, "");
    EXPECT_TRUE(p.loaded);
    EXPECT_EQ(p.missing, (std::vector<std::string>{"importDataUI", "getData"}));

    const std::string bad = Install(VELT_TESTUDI_BADVERSION_LIB, "libbad.so");
    p = ProbeUdiLibrary(bad, "");
    EXPECT_FALSE(p.loaded);
    EXPECT_NE(p.message.find("interface version"), std::string::npos) << p.message;
}

namespace {

// A child of the test in a process group of its own, as the helper is, running `body` and
// ending; only calls that are safe after a fork.
template <typename Body>
pid_t GroupChild(Body body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        body();
        _exit(0);
    }
    setpgid(pid, pid);
    return pid;
}

void Write(int fd, const char* p, std::size_t n)
{
    if (write(fd, p, n) != static_cast<ssize_t>(n))
        _exit(3);
}

} // namespace

// While a helper takes its time (a library's dialog may be up) the program's windows are held
// from input and repaint, under a box that names what is awaited; the wait ends with the helper,
// its answer whole, and one byte more than the answer holds ends it at once.
TEST(HelperAnswer, ASlowHelperIsAwaitedWhileTheWindowsPaint)
{
    test::ScriptedHooks hooks;
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    const char answer[] = "0123456789abcdef";
    const pid_t pid = GroupChild([&] {
        close(p[0]);
        usleep(300000);
        Write(p[1], answer, 10);
        usleep(120000);
        Write(p[1], answer + 10, 6);
        Write(p[1], "xy", 2); // more than the answer holds
        pause();              // never ends by itself
    });
    close(p[1]);
    char got[16] = {};
    const SHelperWait w = AwaitHelper(pid, p[0], got, sizeof got, "Waiting for the slow one");
    close(p[0]);
    EXPECT_EQ(std::string(got, w.got), std::string(answer, 16));
    EXPECT_TRUE(w.tooLong);
    EXPECT_FALSE(w.stopped);
    EXPECT_TRUE(test::HasNoChild());
    EXPECT_EQ(hooks.outsideWaitBegins, 1);
    EXPECT_EQ(hooks.outsideWaitEnds, 1);
    EXPECT_EQ(hooks.outsideWaitTexts, std::vector<std::string>{"Waiting for the slow one"});
    EXPECT_GE(hooks.pumpsInOutsideWait, 4);

    // An answer that is there at once, from a helper that has ended, needs no wait.
    test::ScriptedHooks quick;
    ASSERT_EQ(pipe(p), 0);
    const pid_t done = GroupChild([&] { Write(p[1], answer, 16); });
    close(p[1]);
    siginfo_t si{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(done), &si, WEXITED | WNOWAIT), 0);
    const SHelperWait q = AwaitHelper(done, p[0], got, sizeof got, "quick");
    close(p[0]);
    EXPECT_EQ(q.got, 16u);
    EXPECT_FALSE(q.tooLong);
    EXPECT_TRUE(WIFEXITED(q.status) && WEXITSTATUS(q.status) == 0);
    EXPECT_EQ(quick.outsideWaitBegins, 0);
}

// Stop ends the helper's whole group, also a child it left holding the answer pipe; a helper
// that has ended does not keep the wait going for such a child, nor does one that is stopped,
// whose answer is read and which is ended with its group.
TEST(HelperAnswer, StopEndsTheGroupAndAnEndedHelperEndsTheWait)
{
    enum class EThen { Waits, Ends, Halts };
    struct Case {
        const char* name;
        EThen then; // what the helper does once it has answered
        bool stop;  // Stop is pressed once the answer has been read
    } cases[] = {{"stopped", EThen::Waits, true},
                 {"ended, its child holds the pipe", EThen::Ends, false},
                 {"halted after its answer", EThen::Halts, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedHooks hooks;
        int p[2], childPid[2];
        ASSERT_EQ(pipe(p), 0);
        ASSERT_EQ(pipe(childPid), 0);
        if (c.stop)
            hooks.RequestStopWhen([&p] {
                int left = -1;
                return ioctl(p[0], FIONREAD, &left) == 0 && left == 0;
            });
        const EThen then = c.then;
        const pid_t pid = GroupChild([&] {
            close(p[0]);
            const pid_t child = fork();
            if (child == 0) {
                for (;;)
                    pause();
            }
            Write(p[1], "0123", 4);
            Write(childPid[1], reinterpret_cast<const char*>(&child), sizeof child);
            if (then == EThen::Halts)
                raise(SIGSTOP);
            if (then != EThen::Ends)
                for (;;)
                    pause();
        });
        close(p[1]);
        close(childPid[1]);
        pid_t child = 0;
        ASSERT_EQ(read(childPid[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
        close(childPid[0]);
        char got[4] = {};
        const SHelperWait w = AwaitHelper(pid, p[0], got, sizeof got, "wait");
        close(p[0]);
        EXPECT_EQ(w.stopped, c.stop);
        EXPECT_EQ(w.halted, c.then == EThen::Halts);
        EXPECT_FALSE(w.killed);
        EXPECT_EQ(w.got, 4u);
        EXPECT_FALSE(test::IsRunning(child));
        EXPECT_TRUE(test::HasNoChild());
    }
}

// A library that writes much on its standard streams while the program's are a pipe nobody
// reads: the helper's go nowhere, and the import ends.
TEST_F(PlugHostUdi, OutputOfTheLibraryNeverBlocksIt)
{
    const std::string lib = Install(VELT_TESTUDI_LIB);
    Script("samples 2\nvariables 2\nflood importDataUI 4194304\n");
    UdiTable t;
    UdiOutcome o;
    {
        test::UnreadStreams unread;
        o = RunUdiImport(lib, FileSha256(lib), t);
    }
    EXPECT_EQ(o.result, 0) << o.message;
    EXPECT_EQ(t.Cell(1, 1), "1.1");
}

// The helper ends when the program that started it ends, also when nothing of the program runs
// any more; the program's exit ends a helper's group, with a child the library left.
TEST_F(PlugHostUdi, TheHelperEndsWithTheProgram)
{
    const std::string lib = Install(VELT_TESTUDI_LIB);
    const std::string sha = FileSha256(lib);
    const std::string pids = dir.File("pids.txt");
    struct Case {
        const char* name;
        bool killed; // the program is killed, else it exits in the wait
    } cases[] = {{"killed", true}, {"exits", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(pids);
        Script("pids " + pids + "\n" + (c.killed ? "" : "holdpipe openHandleUDI\n") + "loop importDataUI\n");
        const pid_t program = fork();
        if (program == 0) {
            // The program: when it is not killed it exits from within the wait, once the helper
            // and the library's child are there.
            struct ExitInWait : plat::UserHooks {
                std::string pids;
                void PumpMessages() override
                {
                    if (test::NotedPids(pids).size() >= 2)
                        std::exit(0);
                }
            } exitInWait;
            exitInWait.pids = pids;
            plat::UserHooks quiet;
            plat::ScopedHooks hooks(c.killed ? quiet : static_cast<plat::UserHooks&>(exitInWait));
            UdiTable t;
            RunUdiImport(lib, sha, t);
            _exit(1);
        }
        // The helper has started when it noted itself.
        std::vector<pid_t> noted;
        for (int i = 0; i < 2000 && noted.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            noted = test::NotedPids(pids);
        }
        ASSERT_FALSE(noted.empty());
        if (c.killed)
            kill(program, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        EXPECT_EQ(c.killed, WIFSIGNALED(status));
        noted = test::NotedPids(pids);
        EXPECT_EQ(noted.size(), c.killed ? 1u : 2u);
        for (int i = 0; i < 400 && !test::StillRunning(noted).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(test::StillRunning(noted).empty());
    }
}

namespace {

/// An unprivileged account for the program in the rows that run it as a user.
constexpr uid_t kUser = 4242;

/// Runs `body` in a child of the test; its exit code.
template <typename Body>
int InChild(Body body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

/// Becomes the unprivileged account (from root); false when it cannot.
bool BecomeUser()
{
    return setgroups(0, nullptr) == 0 && setresgid(kUser, kUser, kUser) == 0 &&
           setresuid(kUser, kUser, kUser) == 0;
}

/// Whether this process (as the user with `asUser`) may make the namespaces of `flags`.
bool SystemGives(int flags, bool asUser)
{
    return InChild([&] { return (asUser && geteuid() == 0 && !BecomeUser()) || unshare(flags) != 0; }) == 0;
}

std::string Link(const std::string& path)
{
    std::error_code ec;
    return fs::read_symlink(path, ec).string();
}

/// The descriptors of `pid` with what each refers to.
std::map<int, std::string> Descriptors(pid_t pid)
{
    std::map<int, std::string> fds;
    std::error_code ec;
    const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& e : fs::directory_iterator(dir, ec))
        fds[std::stoi(e.path().filename().string())] = Link(e.path().string());
    return fds;
}

/// The state letter and parent /proc gives `pid` (0 and 0 when it is gone).
std::pair<char, pid_t> StatOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return {0, 0};
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    return {state, parent};
}

pid_t ParentOf(pid_t pid)
{
    return StatOf(pid).second;
}

char StateOf(pid_t pid)
{
    return StatOf(pid).first;
}

struct SRoad {
    const char* name;
    EHelperRoad road;
    bool asUser; // the program runs under an unprivileged account
};

void PrintTo(const SRoad& road, std::ostream* os)
{
    *os << road.name;
}

class LibraryProcesses : public PlugHostUdi, public ::testing::WithParamInterface<SRoad> {};

} // namespace

// Whatever a library starts ends with its run: a child that stays in the helper's group and a
// child of a child that left the session (orphaned at once, at full CPU, holding the answer pipe
// and the cell block) are gone when the import has returned, when it was stopped, and once the
// program was killed. The library's processes hold the helper's five descriptors alone, and no
// process of the run holds one the program had open without close-on-exec. A library that tries
// to trace the processes above it, or to open their memory, gets none of them and stops nothing;
// one that stops its own process or its parent ends the run, and a table it had answered is the
// import's; one that stops the program has it continued while the run lasts. Where the library
// can reach its keeper (the subreaper's road) and kills it, what it left outlives the run: the
// program stays undumpable, so that a lurker it left cannot trace it once the run is over; after
// a run whose every process was seen to end the program is dumpable as it was. Each way of
// keeping is checked by the namespaces the library's process runs in.
TEST_P(LibraryProcesses, NothingTheLibraryStartsOutlivesTheRun)
{
    const SRoad& road = GetParam();
    const bool asUser = road.asUser && geteuid() == 0;
    const bool pidNs = SystemGives(CLONE_NEWPID, asUser);
    const bool userNs = SystemGives(CLONE_NEWUSER | CLONE_NEWPID, asUser);
    if (road.road == EHelperRoad::UserNamespace && !userNs)
        GTEST_SKIP() << "the system gives no user namespace";
    const bool expectPidNs = road.road != EHelperRoad::Reaper && (pidNs || userNs);
    const bool expectUserNs =
        road.road == EHelperRoad::UserNamespace || (road.road == EHelperRoad::Best && !pidNs && userNs);

    const std::string lib = Install(VELT_TESTUDI_LIB);
    const std::string sha = FileSha256(lib);
    const std::string pids = dir.File("pids.txt");
    const std::string marker = dir.File("program-only");
    // The user's program reads the library and its script and notes what it starts.
    chmod(dir.path().c_str(), 0755);
    for (const std::string& f : {LogPath(), pids})
        std::ofstream(f).flush(), chmod(f.c_str(), 0666);
    if (asUser && InChild([&] { return !BecomeUser() || access(lib.c_str(), R_OK) != 0; }) != 0)
        GTEST_SKIP() << "the account " << kUser << " cannot reach " << lib;

    // Root outside a user namespace of its own may trace any process.
    const bool mayTraceAny = geteuid() == 0 && !asUser && !expectUserNs;
    // A library can signal its keeper and the program.
    const bool reachesKeeper = !expectPidNs;
    const std::string halted =
        "The process of the import library was halted:\n" + lib + "\n\nUnable to proceed";
    const std::string crashed = "The import library crashed:\n" + lib + "\n\nUnable to proceed";
    const std::string over = dir.File("over");
    enum class EMoment { Returned, Stopped, Killed };
    const struct {
        const char* name;
        EMoment moment;
        const char* script;        // besides the children
        bool whole;                // the import gives the whole table, else the halted run's message
        bool stopsProgram = false; // the library stops the program for a while
        bool killsKeeper = false;  // it kills its parent and leaves a lurker: where that is its
                                   // keeper the run crashes and the lurker outlives it
    } moments[] = {
        {"returned", EMoment::Returned, "", true},
        {"stopped", EMoment::Stopped, "loop getNumberOfSamples\n", false},
        {"killed", EMoment::Killed, "loop getNumberOfSamples\n", false},
        {"tracing after its answer", EMoment::Returned, "trace unload\n", true},
        {"halted after its answer", EMoment::Returned, "halt unload\n", true},
        {"its parent halted after its answer", EMoment::Returned, "haltparent unload\n", true},
        {"halted before its answer", EMoment::Returned, "halt getNumberOfSamples\n", false},
        {"the program halted before its answer", EMoment::Returned, "haltprogram getNumberOfSamples\n", true,
         true},
        {"its keeper killed, a lurker left", EMoment::Returned,
         "lurk getNumberOfSamples\nkillparent getNumberOfVariables\n", true, false, true},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.name);
        if (mayTraceAny && std::string(m.script).starts_with("trace"))
            continue;
        test::WriteFileBytes(pids, "");
        test::WriteFileBytes(LogPath(), "");
        test::WriteFileBytes(over, "");
        chmod(over.c_str(), 0666);
        Script("pids " + pids + "\nover " + over + "\nholdpipe openHandleUDI\nescape importDataUI\n" +
               m.script);
        const bool lurks = m.killsKeeper && reachesKeeper;
        // Open in the program without close-on-exec, as a launcher's pipe or a toolkit's lock is.
        // Above the helper's own numbers, which its start overwrites.
        const int opened = open(marker.c_str(), O_RDWR | O_CREAT, 0600);
        const int programOnly = fcntl(opened, F_DUPFD, 20);
        close(opened);
        ASSERT_GE(programOnly, 0);
        const pid_t program = fork();
        if (program == 0) {
            if (asUser && !BecomeUser())
                _exit(90);
            // Traceable by its account, as a program the account started is (a change of account
            // made it undumpable).
            prctl(PR_SET_DUMPABLE, 1);
            SetHelperRoad(road.road);
            // Without a display: the toolkit a display starts in the helper opens descriptors of its
            // own (its connection), which are not the program's.
            unsetenv("DISPLAY");
            // Stop once the library and both its children are there; in the other moments after a
            // generous while only, which a run that waits for nothing never takes.
            struct StopWhenNoted : plat::UserHooks {
                std::string pids;
                bool stop = false;
                bool stopping = false;
                std::chrono::steady_clock::time_point giveUp =
                    std::chrono::steady_clock::now() + std::chrono::minutes(2);
                void PumpMessages() override
                {
                    stop = (stopping && test::NotedPids(pids).size() >= 3) ||
                           std::chrono::steady_clock::now() > giveUp;
                }
                bool IsStopRequested() const override { return stop; }
            } hooks;
            hooks.pids = pids;
            hooks.stopping = m.moment == EMoment::Stopped;
            plat::ScopedHooks scoped(hooks);
            UdiTable t;
            const UdiOutcome o = RunUdiImport(lib, sha, t);
            // The run is over: a lurker may try the program now, and has once it says so.
            test::WriteFileBytes(over, "over");
            for (int i = 0; lurks && i < 24000 && Log().find("lurked") == std::string::npos; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const bool dumpable = prctl(PR_GET_DUMPABLE) == 1;
            const std::vector<pid_t> noted = test::NotedPids(pids);
            int rc = 0;
            if (m.moment == EMoment::Returned && m.whole && !lurks && (o.result != 0 || t.nVariables != 3))
                rc |= 1;
            if (m.moment == EMoment::Returned && !m.whole && (o.result != 3002 || o.message != halted))
                rc |= 16;
            if (lurks && (o.result != 3002 || o.message != crashed))
                rc |= 16;
            if (m.moment == EMoment::Stopped && !o.stopped)
                rc |= 2;
            if (noted.size() != (m.killsKeeper ? 4u : 3u))
                rc |= 4;
            if (!lurks && !test::StillRunning(noted).empty())
                rc |= 8;
            if (dumpable == lurks)
                rc |= 32;
            _exit(rc);
        }
        close(programOnly);
        if (m.moment == EMoment::Killed) {
            // Until the library and both its children are there and the library is in its loop,
            // its log written and closed.
            std::vector<pid_t> noted;
            const auto looping = [&] { return Log().find("getNumberOfSamples") != std::string::npos; };
            for (int i = 0; i < 2000 && (noted.size() < 3 || !looping()); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                noted = test::NotedPids(pids);
            }
            ASSERT_EQ(noted.size(), 3u);
            ASSERT_TRUE(looping());
            const pid_t library = noted[0];
            const auto ns = [](pid_t pid, const char* kind) {
                return Link("/proc/" + std::to_string(pid) + "/ns/" + kind);
            };
            EXPECT_EQ(ns(library, "pid") != ns(getpid(), "pid"), expectPidNs);
            EXPECT_EQ(ns(library, "user") != ns(getpid(), "user"), expectUserNs);
            // The library's processes hold the helper's five descriptors, the keepers none of
            // the program's.
            std::vector<pid_t> run = noted;
            for (pid_t p = ParentOf(library); p > 1 && p != program; p = ParentOf(p))
                run.push_back(p);
            EXPECT_GE(run.size(), 4u);
            for (pid_t p : run) {
                SCOPED_TRACE(p);
                const std::map<int, std::string> fds = Descriptors(p);
                for (const auto& [fd, target] : fds)
                    EXPECT_NE(target, marker) << fd;
                if (std::find(noted.begin(), noted.end(), p) != noted.end()) {
                    std::vector<int> numbers;
                    std::string targets;
                    for (const auto& [fd, target] : fds) {
                        numbers.push_back(fd);
                        targets += " " + std::to_string(fd) + ":" + target;
                    }
                    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3, 4})) << targets;
                }
            }
            kill(program, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(program, &status, 0), program);
            for (int i = 0; i < 400 && !test::StillRunning(run).empty(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_EQ(test::StillRunning(run), std::vector<pid_t>{});
        } else {
            int status = 0;
            for (;;) {
                ASSERT_EQ(waitpid(program, &status, WUNTRACED), program);
                if (!WIFSTOPPED(status))
                    break;
                // Stopped by the library, it is continued while the run lasts.
                bool continued = false;
                for (int i = 0; m.stopsProgram && i < 6000 && !continued; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continued = StateOf(program) != 'T';
                }
                if (!continued) {
                    ADD_FAILURE() << "the program was stopped";
                    kill(program, SIGKILL);
                    waitpid(program, &status, 0);
                    break;
                }
            }
            ASSERT_TRUE(WIFEXITED(status));
            // 1: no whole table, 2: not stopped, 4: not all noted, 8: a process left, 16: not the
            // halted or crashed run's message, 32: dumpable although a process of the run may be
            // left, or undumpable although none is
            EXPECT_EQ(WEXITSTATUS(status), 0);
            if (lurks) {
                // What outlived its killed keeper is ended here; the lurker has ended itself.
                EXPECT_NE(Log().find("lurked"), std::string::npos) << Log();
                for (pid_t p : test::StillRunning(test::NotedPids(pids)))
                    kill(p, SIGKILL);
                for (int i = 0; i < 400 && !test::StillRunning(test::NotedPids(pids)).empty(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_EQ(test::StillRunning(test::NotedPids(pids)), std::vector<pid_t>{});
            if (!mayTraceAny) {
                EXPECT_EQ(Log().find("traced "), std::string::npos) << Log();
                EXPECT_EQ(Log().find("memory "), std::string::npos) << Log();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, LibraryProcesses,
                         ::testing::Values(SRoad{"best", EHelperRoad::Best, false},
                                           SRoad{"userNamespace", EHelperRoad::UserNamespace, false},
                                           SRoad{"reaper", EHelperRoad::Reaper, false},
                                           SRoad{"asUser", EHelperRoad::Best, true},
                                           SRoad{"reaperAsUser", EHelperRoad::Reaper, true}),
                         [](const ::testing::TestParamInfo<SRoad>& info) { return info.param.name; });
