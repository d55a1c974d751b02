// A scripted import library. The file named by VELT_TESTUDI_SCRIPT holds lines:
//   samples N | variables N | name TEXT (every name) | value S V TEXT | fail FUNCTION CODE |
//   throw FUNCTION | crash FUNCTION | log PATH (one line per call appended there) |
//   groups I S X (the BFF-3 reader's ingredient, sensor and spectral counts; 0 0 0 by default)
// and the hostile ways, each in FUNCTION: sleep FUNCTION MS | loop FUNCTION (never returns) |
//   holdpipe FUNCTION (a child that keeps every descriptor and never ends) |
//   escape FUNCTION (a child of a child that left the session, keeps every descriptor and works
//   at full CPU for ever) |
//   flood FUNCTION BYTES (written to standard output and error) |
//   overflow FUNCTION (a name or value written far past its buffer) |
//   shrink FUNCTION (the cell block cut to nothing) |
//   shrinklater FUNCTION (a child, off the answer pipe, that cuts the cell block once the helper
//   has ended) | trace FUNCTION (attaches as a tracer that never lets go to its parent and to
//   every process above it up to the program, and opens their memory; "traced N" and "memory N"
//   appended to the log for each that it could) | halt FUNCTION (stops its own process) |
//   haltparent FUNCTION (stops its parent) | killparent FUNCTION (kills its parent) |
//   haltprogram FUNCTION (stops the program and waits until it runs again) |
//   lurk FUNCTION (a child of a child that left the session, which once the file `over PATH`
//   names holds something tries to trace the program and open its memory as trace does, appends
//   "lurked" to the log and ends) | over PATH |
//   pids PATH ("pid N" of the helper and "child N" of each child appended there, as the program
//   counts them: the library may run in a PID namespace of its own)
// FUNCTION "unload" is the library's unloading, after the helper has sent its answer.
// Values not scripted read "S.V"; names read "Var I" and "Sam J".
#include "plugins/UdiProtocol.h"

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#ifndef VELT_TESTUDI_VERSION
#define VELT_TESTUDI_VERSION VELT_UDI_PROTOCOL_VERSION
#endif

#define VELT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Script {
    int32_t samples = 2;
    int32_t variables = 3;
    std::string name;
    std::map<std::pair<int, int>, std::string> values;
    std::map<std::string, int32_t> fails;
    std::string throws, crashes, log;
    int32_t groups[3] = {0, 0, 0};
    std::map<std::string, std::string> hostile; // FUNCTION -> way
    int sleepMs = 0;
    long floodBytes = 0;
    std::string pids;
    std::string over;
};

// Never destroyed: the library's unloading still reads it.
Script& S()
{
    static Script& s = *new Script([] {
        Script s;
        const char* path = std::getenv("VELT_TESTUDI_SCRIPT");
        if (!path)
            return s;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            std::string key;
            ls >> key;
            std::string rest;
            if (key == "samples")
                ls >> s.samples;
            else if (key == "variables")
                ls >> s.variables;
            else if (key == "name")
                std::getline(ls >> std::ws, s.name);
            else if (key == "value") {
                int a = 0, b = 0;
                ls >> a >> b;
                std::getline(ls.ignore(1), rest);
                s.values[{a, b}] = rest;
            } else if (key == "fail") {
                ls >> rest;
                ls >> s.fails[rest];
            } else if (key == "throw")
                ls >> s.throws;
            else if (key == "crash")
                ls >> s.crashes;
            else if (key == "log")
                ls >> s.log;
            else if (key == "groups")
                ls >> s.groups[0] >> s.groups[1] >> s.groups[2];
            else if (key == "pids")
                ls >> s.pids;
            else if (key == "over")
                ls >> s.over;
            else if (key == "sleep" || key == "loop" || key == "holdpipe" || key == "escape" ||
                     key == "flood" || key == "overflow" || key == "shrink" || key == "shrinklater" ||
                     key == "trace" || key == "halt" || key == "haltparent" || key == "killparent" ||
                     key == "haltprogram" || key == "lurk") {
                ls >> rest;
                s.hostile[rest] = key;
                if (key == "sleep")
                    ls >> s.sleepMs;
                if (key == "flood")
                    ls >> s.floodBytes;
            }
        }
        return s;
    }());
    return s;
}

// Notes this process by the number /proc gives it, which is the program's count also inside a
// PID namespace of the helper's own.
void NoteSelf(const char* what)
{
    if (S().pids.empty())
        return;
    char link[32] = {};
    const ssize_t n = readlink("/proc/self", link, sizeof link - 1);
    std::ofstream(S().pids, std::ios::app) << what << " " << (n > 0 ? link : "0") << "\n";
}

// Forks a child that notes itself and runs `body`, never returning into the library's caller;
// returns once the child is noted.
template <typename Body>
void Child(Body body)
{
    int noted[2];
    if (pipe(noted) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        close(noted[0]);
        NoteSelf("child");
        close(noted[1]);
        body();
        _exit(0);
    }
    close(noted[1]);
    char c = 0;
    (void)!read(noted[0], &c, 1);
    close(noted[0]);
}

// The state letter ('T' stopped) and the parent /proc gives `pid`; 0 and 0 when it is gone.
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

// Whether a SIGSTOP sent to `pid` is still pending ("ShdPnd" of its status; false when it is
// gone). The kernel takes the signal and marks the process stopped under the lock this read
// takes; a SIGCONT drops a stop still pending.
bool StopPending(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("ShdPnd:"))
            continue;
        const std::size_t digits = line.find_first_not_of(" \t", 7);
        uint64_t mask = 0;
        if (digits != std::string::npos)
            std::from_chars(line.data() + digits, line.data() + line.size(), mask, 16);
        return (mask >> (SIGSTOP - 1) & 1) != 0;
    }
    return false;
}

// The program's process, as the program counts it.
pid_t Program()
{
    const char* env = std::getenv("VELTRANE_PLUGHOST_PARENT");
    return env ? pid_t(std::atol(env)) : 0;
}

// Waits at most two minutes for `done`.
template <typename Done>
bool AwaitUpTo2Min(Done done)
{
    for (int i = 0; i < 120000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The processes above this one up to the program, as the program counts them.
std::vector<pid_t> Ancestors()
{
    std::vector<pid_t> up;
    const pid_t program = Program();
    char link[32] = {};
    if (readlink("/proc/self", link, sizeof link - 1) <= 0)
        return up;
    for (pid_t p = pid_t(std::atol(link)); up.size() < 8 && p > 1 && p != program;) {
        p = ParentOf(p);
        up.push_back(p);
    }
    return up;
}

void Hostile(const std::string& way)
{
    if (way == "sleep") {
        std::this_thread::sleep_for(std::chrono::milliseconds(S().sleepMs));
    } else if (way == "loop") {
        for (;;)
            pause();
    } else if (way == "holdpipe") {
        Child([] {
            for (;;)
                pause();
        });
    } else if (way == "escape") {
        // Out of the session and the group, then orphaned: its parent ends at once.
        const pid_t middle = fork();
        if (middle == 0) {
            setsid();
            Child([] {
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            });
            _exit(0);
        }
        waitpid(middle, nullptr, 0);
    } else if (way == "flood") {
        const std::vector<char> chunk(65536, 'f');
        for (long left = S().floodBytes; left > 0; left -= long(chunk.size()))
            for (int fd : {1, 2})
                if (write(fd, chunk.data(), chunk.size()) < 0)
                    return;
    } else if (way == "trace") {
        std::vector<pid_t> targets = Ancestors();
        targets.push_back(getppid()); // in a PID namespace the parent has a number of its own
        std::ofstream log(S().log, std::ios::app);
        for (pid_t p : targets) {
            if (ptrace(PTRACE_ATTACH, p, nullptr, nullptr) == 0)
                log << "traced " << p << "\n";
            const int fd = open(("/proc/" + std::to_string(p) + "/mem").c_str(), O_RDWR | O_CLOEXEC);
            if (fd >= 0) {
                log << "memory " << p << "\n";
                close(fd);
            }
        }
    } else if (way == "halt") {
        raise(SIGSTOP);
    } else if (way == "haltparent") {
        kill(getppid(), SIGSTOP);
    } else if (way == "killparent") {
        kill(getppid(), SIGKILL);
    } else if (way == "haltprogram") {
        // In a PID namespace of its own the program's number names no process.
        const pid_t program = Program();
        // Once the stop is taken, the program runs again only when it was continued: a program
        // continued at once may never be seen stopped.
        if (program > 0 && kill(program, SIGSTOP) == 0) {
            AwaitUpTo2Min([program] { return !StopPending(program); });
            AwaitUpTo2Min([program] { return StateOf(program) != 'T'; });
        }
    } else if (way == "lurk") {
        const pid_t middle = fork();
        if (middle == 0) {
            setsid();
            Child([] {
                AwaitUpTo2Min([] {
                    struct stat st {};
                    return stat(S().over.c_str(), &st) == 0 && st.st_size > 0;
                });
                const pid_t program = Program();
                std::ofstream log(S().log, std::ios::app);
                // Seized, it is not stopped; the tracer's end lets it go.
                if (ptrace(PTRACE_SEIZE, program, nullptr, nullptr) == 0)
                    log << "traced " << program << "\n";
                const int fd =
                    open(("/proc/" + std::to_string(program) + "/mem").c_str(), O_RDWR | O_CLOEXEC);
                if (fd >= 0) {
                    log << "memory " << program << "\n";
                    close(fd);
                }
                log << "lurked\n";
            });
            _exit(0);
        }
        waitpid(middle, nullptr, 0);
    } else if (way == "shrink") {
        (void)!ftruncate(4, 0);
    } else if (way == "shrinklater") {
        const pid_t helper = getpid();
        Child([helper] {
            close(3); // the answer comes as if nothing were left behind
            while (getppid() == helper)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            for (int i = 0; i < 20000; ++i) {
                (void)!ftruncate(4, 0);
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
    }
}

int32_t Enter(const std::string& fn, const std::string& args = {})
{
    Script& s = S();
    static const bool noted = (NoteSelf("pid"), true);
    (void)noted;
    if (!s.log.empty()) {
        std::ofstream out(s.log, std::ios::app);
        out << fn << (args.empty() ? "" : " ") << args << "\n";
    }
    if (auto it = s.hostile.find(fn); it != s.hostile.end() && it->second != "overflow")
        Hostile(it->second);
    if (s.crashes == fn)
        std::raise(SIGSEGV);
    if (s.throws == fn)
        throw std::runtime_error("scripted throw");
    auto it = s.fails.find(fn);
    return it == s.fails.end() ? 0 : it->second;
}

void Put(const char* fn, char* dst, const std::string& text)
{
    if (auto it = S().hostile.find(fn); it != S().hostile.end() && it->second == "overflow") {
        // Far past any buffer of the host's: beyond the heap's end.
        std::memset(dst, 'x', std::size_t(256) << 20);
    }
    std::memcpy(dst, text.c_str(), text.size() + 1);
}

__attribute__((destructor)) void Unload()
{
    if (auto it = S().hostile.find("unload"); it != S().hostile.end())
        Hostile(it->second);
}

} // namespace

VELT_EXPORT int32_t udiProtocolVersion(void)
{
    return VELT_TESTUDI_VERSION;
}

VELT_EXPORT int32_t openHandleUDI(int32_t* pHandle)
{
    *pHandle = 7;
    return Enter("openHandleUDI");
}

#ifndef VELT_TESTUDI_PARTIAL
VELT_EXPORT int32_t importDataUI(int32_t)
{
    return Enter("importDataUI");
}
#endif

VELT_EXPORT int32_t importData(int32_t)
{
    return Enter("importData");
}

VELT_EXPORT int32_t addFileName(int32_t, const char*)
{
    return Enter("addFileName");
}

VELT_EXPORT int32_t getNumberOfSamples(int32_t, int32_t* pn)
{
    *pn = S().samples;
    return Enter("getNumberOfSamples");
}

VELT_EXPORT int32_t getNumberOfVariables(int32_t, int32_t* pn)
{
    *pn = S().variables;
    return Enter("getNumberOfVariables");
}

VELT_EXPORT int32_t getVariableName(int32_t, int32_t i, char* psz)
{
    int32_t rc = Enter("getVariableName", std::to_string(i));
    Put("getVariableName", psz, S().name.empty() ? "Var " + std::to_string(i) : S().name);
    return rc;
}

VELT_EXPORT int32_t getSampleName(int32_t, int32_t j, char* psz)
{
    int32_t rc = Enter("getSampleName", std::to_string(j));
    Put("getSampleName", psz, S().name.empty() ? "Sam " + std::to_string(j) : S().name);
    return rc;
}

#ifndef VELT_TESTUDI_PARTIAL
VELT_EXPORT int32_t getData(int32_t, int32_t s, int32_t v, char* psz)
{
    int32_t rc = Enter("getData", std::to_string(s) + "," + std::to_string(v));
    auto it = S().values.find({s, v});
    Put("getData", psz, it != S().values.end() ? it->second : std::to_string(s) + "." + std::to_string(v));
    return rc;
}
#endif

VELT_EXPORT int32_t closeHandleUDI(int32_t)
{
    return Enter("closeHandleUDI");
}

VELT_EXPORT int32_t getNumberOfIngredientsVars(int32_t, int32_t* pn)
{
    *pn = S().groups[0];
    return Enter("getNumberOfIngredientsVars");
}

VELT_EXPORT int32_t getNumberOfSensorVars(int32_t, int32_t* pn)
{
    *pn = S().groups[1];
    return Enter("getNumberOfSensorVars");
}

VELT_EXPORT int32_t getNumberOfSpectraVars(int32_t, int32_t* pn)
{
    *pn = S().groups[2];
    return Enter("getNumberOfSpectraVars");
}
