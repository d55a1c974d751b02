// The main of every GUI test program: starts wxWidgets on a display of its own (a private Xvfb
// when VELTRANE_TEST_DISPLAY=own, as CTest runs them, so that GUI tests run side by side; else the
// display it is given), runs the tests inside it with the watch over modal dialogs
// (support/ui/ModalWatch.h) and shuts it down. The private screen is 1280 x 1024 unless
// VELTRANE_TEST_SCREEN gives another size ("1600x1000"); VELTRANE_TEST_WM=openbox runs that window
// manager on it, so that the windows get the frames and places a desktop gives them.

#include "support/ui/ModalWatch.h"
#include "support/ui/UiTest.h"
#include "ui/controls/DialogRules.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/uiaction.h>

namespace {

/// A private X server for this process: started on a free display number that the server picks
/// itself (-displayfd), ended with the process (also when the process dies).
class CPrivateDisplay {
public:
    /// False when the server could not be started or did not answer in time.
    bool Start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const pid_t parent = getpid();
        const std::string screen = ScreenSize() + "x24";
        m_pid = fork();
        if (m_pid < 0) {
            close(fds[0]);
            close(fds[1]);
            return false;
        }
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(1);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // The same screen as xvfb-run gives, or the size asked for; no listening on the network.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && poll(&p, 1, 30000) > 0) {
            char buf[16];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            number.append(buf, size_t(n));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            Stop();
            return false;
        }
        number.resize(number.find('\n'));
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    void Stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    ~CPrivateDisplay() { Stop(); }

private:
    /// "WIDTHxHEIGHT" from VELTRANE_TEST_SCREEN when it has that form, else "1280x1024".
    static std::string ScreenSize()
    {
        const char* s = std::getenv("VELTRANE_TEST_SCREEN");
        unsigned w = 0, h = 0;
        char end = 0;
        if (s && std::sscanf(s, "%ux%u%c", &w, &h, &end) == 2 && w >= 640 && h >= 480 && w <= 8192 &&
            h <= 8192)
            return std::to_string(w) + "x" + std::to_string(h);
        return "1280x1024";
    }

    pid_t m_pid = -1;
};

/// Points the toolkit's per-user folders at one folder of this process for its whole life: tests
/// change HOME per test, and GLib would otherwise keep the first test's (deleted) home.
class CToolkitUserDirs {
public:
    CToolkitUserDirs()
    {
        char tmpl[] = "/tmp/veltrane-gui-XXXXXX";
        if (!mkdtemp(tmpl))
            return;
        m_dir = tmpl;
        Pin("XDG_DATA_HOME", "data", "g_get_user_data_dir");
        Pin("XDG_CONFIG_HOME", "config", "g_get_user_config_dir");
        Pin("XDG_CACHE_HOME", "cache", "g_get_user_cache_dir");
    }
    /// The folder (empty when it could not be made).
    const std::string& Dir() const { return m_dir; }
    ~CToolkitUserDirs()
    {
        std::error_code ec;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ec);
    }

private:
    /// Has GLib read `var` as a folder of ours (GLib keeps its first answer for the whole process:
    /// the toolkit's recent files and bookmarks live there), then puts the variable back as it was.
    /// GLib is loaded with the toolkit; its function is looked up by name.
    void Pin(const char* var, const char* sub, const char* function)
    {
        using Read = const char* (*)();
        auto read = reinterpret_cast<Read>(dlsym(RTLD_DEFAULT, function));
        if (!read)
            return;
        const char* old = std::getenv(var);
        const std::string kept = old ? old : "";
        const std::string dir = m_dir + "/" + sub;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        setenv(var, dir.c_str(), 1);
        read();
        if (old)
            setenv(var, kept.c_str(), 1);
        else
            unsetenv(var);
    }
    std::string m_dir;
};

/// Puts the pointer where a new display has it (the screen's centre) before each test, so that a
/// test meets it there whether it runs alone or after others that moved it (a tool tip, hover or
/// click depends on what lies under it).
class CPointerAtRest : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        const wxSize s = wxGetDisplaySize();
        const wxPoint centre(s.x / 2, s.y / 2);
        if (wxGetMousePosition() != centre)
            wxUIActionSimulator().MouseMove(centre);
    }
};

/// The window manager openbox on the private display, its settings and files in `dir`; ended
/// with the process (also when the process dies).
class CWindowManager {
public:
    /// False when it could not be started or did not report that it runs in time.
    bool Start(const std::string& dir)
    {
        const std::string ready = dir + "/wm-running";
        const std::string startup = "touch " + ready;
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid < 0)
            return false;
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(1);
            for (const char* var : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
                setenv(var, dir.c_str(), 1);
            if (const int null = open("/dev/null", O_RDWR); null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            execlp("openbox", "openbox", "--sm-disable", "--startup", startup.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 300; ++i) {
            std::error_code ec;
            if (std::filesystem::exists(ready, ec))
                return true;
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return false;
            }
            usleep(100000);
        }
        return false;
    }
    ~CWindowManager()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

class CTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
    /// An exception that left an event handler: the boundary a test installed, else the default.
    bool OnExceptionInMainLoop() override
    {
        if (const auto& f = test::HandlerExceptionBoundary())
            return f();
        return wxApp::OnExceptionInMainLoop();
    }
    /// The queued events and later calls go through the same boundary.
    void ProcessPendingEvents() override
    {
        const auto& f = test::HandlerExceptionBoundary();
        if (!f) {
            wxApp::ProcessPendingEvents();
            return;
        }
        try {
            wxApp::ProcessPendingEvents();
        } catch (...) {
            f();
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    CPrivateDisplay display;
    if (const char* own = std::getenv("VELTRANE_TEST_DISPLAY"); own && std::strcmp(own, "own") == 0) {
        if (!display.Start()) {
            fprintf(stderr, "could not start a private display (Xvfb)\n");
            return 1;
        }
    }
    CToolkitUserDirs userDirs;
    CWindowManager wm;
    if (const char* name = std::getenv("VELTRANE_TEST_WM"); name && *name) {
        if (std::strcmp(name, "openbox") != 0 || userDirs.Dir().empty() || !wm.Start(userDirs.Dir())) {
            fprintf(stderr,
                    "could not start the window manager \"%s\" (scripts/install-deps.sh installs openbox)\n",
                    name);
            return 1;
        }
    }
    // The toolkit keeps its settings in memory: no settings service is started for the tests.
    setenv("GSETTINGS_BACKEND", "memory", 0);
    wxApp* program = test::ProgramApplication ? test::ProgramApplication() : nullptr;
    wxApp::SetInstance(program ? program : new CTestApp);
    if (!wxEntryStart(argc, argv) || (!program && !wxTheApp->CallOnInit())) {
        fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 1;
    }
    // A toolkit assertion fails the running test (its own box would wait for a click).
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_string().c_str(), line)
                << "wxWidgets assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " "
                << msg.utf8_string();
        });
    // Every dialog follows the program's dialog rules (as wide as its title, Return accepts).
    InstallDialogRules();
    testing::UnitTest::GetInstance()->listeners().Append(new CPointerAtRest);
    // A dialog the test did not expect fails it at once, one left unanswered after a while.
    test::modalwatch::Install();
    const int rc = RUN_ALL_TESTS();
    test::modalwatch::Remove();
    RemoveDialogRules();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
