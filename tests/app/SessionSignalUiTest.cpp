// The end of a session as a logout sends it: SIGTERM or SIGHUP to the real program, started as its
// main starts it on the test's display with a user logged in. An idle program (nothing open, nothing
// moving on the screen) ends within seconds and writes what its exit writes; one whose next start's
// note is up keeps that note for the following start.

#include "appcore/AppCore.h"
#include "appcore/StartupContext.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "store/User.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "ui/shell/Shell.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// The viewable windows of the display whose _NET_WM_PID is `pid`.
int ViewableWindowsOf(pid_t pid)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return -1;
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    int n = 0;
    std::function<void(Window)> walk = [&](Window w) {
        XWindowAttributes a = {};
        if (pidAtom != None && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                                   &data) == Success &&
                data) {
                if (format == 32 && count == 1 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid)
                    ++n;
                XFree(data);
            }
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned nChildren = 0;
        if (XQueryTree(d, w, &root, &parent, &children, &nChildren)) {
            for (unsigned i = 0; i < nChildren; ++i)
                walk(children[i]);
            if (children)
                XFree(children);
        }
    };
    walk(DefaultRootWindow(d));
    XCloseDisplay(d);
    return n;
}

/// The place on the screen of the first viewable window of `pid` (its top left corner).
std::optional<std::pair<int, int>> PlaceOfWindowOf(pid_t pid)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return std::nullopt;
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    std::optional<std::pair<int, int>> place;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned nChildren = 0;
    if (pidAtom != None && XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &nChildren)) {
        for (unsigned i = 0; i < nChildren && !place; ++i) {
            XWindowAttributes a = {};
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable ||
                XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                                   &after, &data) != Success ||
                !data)
                continue;
            if (format == 32 && count == 1 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid)
                place = std::make_pair(a.x, a.y);
            XFree(data);
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(d);
    return place;
}

/// Waits up to `limit` for `done`; true when it came.
bool WaitUpTo(std::chrono::milliseconds limit, const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

/// A home with a data root whose user "Guest" the switch -cmd logs in without a dialog.
class SessionSignal : public testing::Test {
protected:
    SessionSignal()
    {
        CUser::SetHashLimits(1, 8192);
        root = home.File("data") + "/";
        CreateDataRoot(root, "Guest");
        test::WriteFileBytes(home.File(".Veltrane"), "Path=" + root + "\n");
        fs::create_directory(home.File("run"));
        fs::permissions(home.File("run"), fs::perms::owner_all);
    }
    ~SessionSignal() override
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    /// Starts the program logged in as Guest, with no splash and no tip of the day.
    void Start()
    {
        m_pid = ::fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            ::setenv("HOME", home.path().c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", home.File("run").c_str(), 1);
            ::unsetenv("XDG_STATE_HOME");
            ::setenv("GSETTINGS_BACKEND", "memory", 1);
            if (::chdir(home.path().c_str()) != 0)
                ::_exit(126);
            ::execl(VELTRANE_PROGRAM, VELTRANE_PROGRAM, "-cmd", "-nosplash", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    /// Waits for the process to end, up to `limit`; its wait status, or nothing while it runs.
    std::optional<int> Ended(std::chrono::milliseconds limit)
    {
        int status = 0;
        const bool bEnded = WaitUpTo(limit, [&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; });
        if (!bEnded)
            return std::nullopt;
        m_pid = -1;
        return status;
    }

    /// A saved table of 3 variables by 12 samples at `sPath`, in the window list of Guest's last
    /// session: the next start reopens it.
    void TableInTheWindowList(const std::string& sPath)
    {
        CWxCore core(50, false);
        pAppCore = &core;
        core.SetInstalledPath(root);
        ASSERT_TRUE(core.Initialize());
        ASSERT_TRUE(core.LoginUser("Guest"));
        {
            CStdEditorDoc doc;
            doc.CreateGridData(3, 12, false);
            CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
            for (int32_t i = 1; i <= 12; ++i)
                for (int32_t j = 1; j <= 3; ++j)
                    m->SetValue(float(i + j), j, i, m->GetStartPln());
            ASSERT_TRUE(doc.OnSaveDocument(sPath));
            doc.PrepareClose();
        }
        SStartupState state;
        state.mainPlacement.showCmd = 1;
        state.mainPlacement.left = 0;
        state.mainPlacement.top = 0;
        state.mainPlacement.right = 800;
        state.mainPlacement.bottom = 600;
        state.documents = {{CTXT_DOC_DATATABLE, sPath, ""}};
        SaveStartupContext(core, state);
        core.SaveCurUserDefs();
        pAppCore = nullptr;
    }

    /// The pending account of the last session's end, as the user's next login reads it.
    std::vector<SKeptWork> PendingNote()
    {
        CVeltraneCore core(50, false);
        pAppCore = &core;
        core.SetInstalledPath(root);
        std::vector<SKeptWork> out;
        if (core.Initialize() && core.LoginUser("Guest"))
            out = PendingSessionEndNote(core);
        core.SaveCurUserDefs();
        pAppCore = nullptr;
        return out;
    }

    test::TempDir home;
    std::string root;
    pid_t m_pid = -1;
};

TEST_F(SessionSignal, AnIdleProgramEndsAtOnceAsALogoutEndsItAndWritesWhatItsExitWrites)
{
    for (const int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        const std::string signature = root + "SYSTEM/$LOGIN$.GU", userFile = root + "SYSTEM/USERDEFS.GU";
        fs::remove(userFile);
        Start();
        ASSERT_TRUE(WaitUpTo(30s, [&] { return ViewableWindowsOf(m_pid) == 1; })) << "the main window";
        ASSERT_TRUE(fs::exists(signature));
        // Idle: nothing happens on the screen.
        std::this_thread::sleep_for(1500ms);
        ASSERT_EQ(::kill(m_pid, sig), 0);
        const std::optional<int> status = Ended(10s);
        ASSERT_TRUE(status) << "still running 10 s after the signal";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
        EXPECT_FALSE(fs::exists(signature)) << "logged out";
        EXPECT_TRUE(fs::is_regular_file(userFile)) << "the user's file written";
    }
}

// A context menu holds a loop of its own that waits for it: the signal ends it with the windows, and
// the program ends as it ends when idle.
TEST_F(SessionSignal, AContextMenuUpEndsWithTheWindows)
{
    TableInTheWindowList(root + "wine.00D");
    Start();
    ASSERT_TRUE(WaitUpTo(30s, [&] { return ViewableWindowsOf(m_pid) == 1; })) << "the main window";
    const std::optional<std::pair<int, int>> place = PlaceOfWindowOf(m_pid);
    ASSERT_TRUE(place);
    // A right-click on the table's cells, again while no menu comes (the table may not be drawn yet
    // on a busy machine).
    wxUIActionSimulator sim;
    bool bMenu = false;
    for (int i = 0; i < 10 && !bMenu; ++i) {
        sim.MouseMove(place->first + 180, place->second + 200);
        std::this_thread::sleep_for(300ms);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        bMenu = WaitUpTo(3s, [&] { return ViewableWindowsOf(m_pid) >= 2; });
    }
    ASSERT_TRUE(bMenu) << "the context menu";
    EXPECT_FALSE(test::SaveScreenshot("session-signal-context-menu").empty());
    ASSERT_EQ(::kill(m_pid, SIGTERM), 0);
    const std::optional<int> status = Ended(10s);
    ASSERT_TRUE(status) << "still running 10 s after the signal";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

TEST_F(SessionSignal, ALogoutWhileTheNextStartsNoteIsUpKeepsTheNoteForTheFollowingStart)
{
    SKeptWork w;
    w.eKept = SKeptWork::EKept::NewFile;
    w.sDocument = "the data table wine";
    w.sFile = root + "wine-2.00D";
    w.sOriginal = root + "wine.00D";
    {
        CVeltraneCore core(50, false);
        pAppCore = &core;
        core.SetInstalledPath(root);
        ASSERT_TRUE(core.Initialize());
        ASSERT_TRUE(core.LoginUser("Guest"));
        StoreSessionEndNote(core, {w});
        core.SaveCurUserDefs();
        pAppCore = nullptr;
    }
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        Start();
        // The main window and the note's box over it.
        ASSERT_TRUE(WaitUpTo(30s, [&] { return ViewableWindowsOf(m_pid) == 2; })) << "the note";
        std::this_thread::sleep_for(500ms);
        ASSERT_EQ(::kill(m_pid, SIGTERM), 0);
        const std::optional<int> status = Ended(10s);
        ASSERT_TRUE(status) << "still running 10 s after the signal";
        const std::vector<SKeptWork> pending = PendingNote();
        ASSERT_EQ(pending.size(), 1u) << "the note is kept for the following start";
        EXPECT_EQ(pending[0].sFile, w.sFile);
    }
}

} // namespace
