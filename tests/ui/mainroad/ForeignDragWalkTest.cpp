// Cells dragged from another X program onto the main window, walked over the desktop's drag
// protocol: a drag source started by the test offers what a spreadsheet's drag of cells offers (a
// GTK program, and one on Xlib's drag protocol that proposes a move as LibreOffice does), and the
// left button is pressed in it, the pointer carried and released by XTest.

#include "MainRoad.h"

#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridRenderer.h"
#include "support/ui/UiTest.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/GridWnd.h"
#include "ui/shell/MainFrame.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/docmdi.h>
#include <wx/statbmp.h>
#include <wx/uiaction.h>

extern char** environ;

namespace test {
namespace {

using namespace std::chrono_literals;

void PumpFor(std::chrono::milliseconds t)
{
    PumpUntil([] { return false; }, t);
}

/// The drag source program on this test's display: its report lines read as they come.
class CDragSource {
public:
    CDragSource(const std::string& sProgram, const std::string& sTextFile, const wxRect& r)
    {
        int in[2], out[2];
        if (pipe(in) != 0)
            return;
        if (pipe(out) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        for (int fd : {in[0], in[1], out[0], out[1]})
            posix_spawn_file_actions_addclose(&fa, fd);
        const std::string args[] = {VELT_TEST_DRAGSOURCE,    sTextFile,
                                    std::to_string(r.x),     std::to_string(r.y),
                                    std::to_string(r.width), std::to_string(r.height)};
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, sProgram.c_str(), &fa, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
        fcntl(m_out, F_SETFL, fcntl(m_out, F_GETFL) | O_NONBLOCK);
    }
    ~CDragSource()
    {
        if (m_in >= 0)
            close(m_in); // the source ends when its input closes
        if (m_pid > 0) {
            const auto end = std::chrono::steady_clock::now() + 10s;
            while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > end) {
                    kill(m_pid, SIGKILL);
                    waitpid(m_pid, nullptr, 0);
                    break;
                }
                PumpUntil([] { return false; }, 20ms);
            }
        }
        if (m_out >= 0)
            close(m_out);
    }
    CDragSource(const CDragSource&) = delete;
    CDragSource& operator=(const CDragSource&) = delete;

    /// Every line the source reported so far.
    const std::vector<std::string>& Lines()
    {
        char buf[512];
        for (;;) {
            const ssize_t n = m_out >= 0 ? read(m_out, buf, sizeof buf) : -1;
            if (n <= 0)
                break;
            m_partial.append(buf, size_t(n));
        }
        for (size_t nl; (nl = m_partial.find('\n')) != std::string::npos;) {
            m_lines.push_back(m_partial.substr(0, nl));
            m_partial.erase(0, nl + 1);
        }
        return m_lines;
    }
    /// The last line that starts with `sWord`, or "".
    std::string Last(const std::string& sWord)
    {
        const std::vector<std::string>& l = Lines();
        for (auto it = l.rbegin(); it != l.rend(); ++it)
            if (it->rfind(sWord, 0) == 0)
                return *it;
        return "";
    }
    /// The drag area on the screen, once the source showed it.
    std::optional<wxRect> Area()
    {
        const std::string s = Last("ready ");
        int x = 0, y = 0, w = 0, h = 0;
        if (s.empty() || std::sscanf(s.c_str(), "ready %d %d %d %d", &x, &y, &w, &h) != 4)
            return std::nullopt;
        return wxRect(x, y, w, h);
    }
    std::string Transcript()
    {
        std::string s;
        for (const std::string& l : Lines())
            s += l + "; ";
        return s;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_partial;
    std::vector<std::string> m_lines;
};

class ForeignDragWalk : public MainRoad {
protected:
    ForeignDragWalk()
    {
        // Cells as a spreadsheet drags them: a names line, tab-separated, a line end after each row.
        textFile = tmp.File("cells.txt");
        std::ofstream(textFile, std::ios::binary) << "x\ty\n1.5\t2\n3.25\t4\n";
    }
    CEditorWnd* Grid() const
    {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        auto* view = child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
        return view ? view->GetEditorWnd() : nullptr;
    }

    /// Presses the left button in the source's area, carries the pointer to `to` and releases it
    /// there once the drop site under it has answered the drag with `sAction` ("copy", or "none" where
    /// it refuses the only action the source allows; a source that tells the place of the answer
    /// must tell `to`); the screen is pictured as `sShot` just before the release.
    ::testing::AssertionResult DragTo(CDragSource& src, const wxPoint& to, const std::string& sAction,
                                      const std::string& sShot)
    {
        if (!PumpUntil([&] { return src.Area().has_value(); }))
            return ::testing::AssertionFailure() << "the drag source did not show: " << src.Transcript();
        const wxPoint from = src.Area()->GetPosition() + wxPoint(12, 10);
        wxUIActionSimulator sim;
        sim.MouseMove(from);
        PumpFor(100ms);
        sim.MouseDown();
        PumpFor(100ms);
        // Past the toolkit's drag threshold the source begins its drag.
        for (int i = 1; i <= 5 && src.Last("begin").empty(); ++i) {
            sim.MouseMove(from + wxPoint(6 * i, 3 * i));
            PumpFor(50ms);
        }
        if (!PumpUntil([&] { return !src.Last("begin").empty(); }, 10s)) {
            sim.MouseUp();
            return ::testing::AssertionFailure() << "no drag began: " << src.Transcript();
        }
        const wxPoint start = from + wxPoint(30, 15);
        constexpr int kSteps = 12;
        for (int i = 1; i <= kSteps; ++i) {
            sim.MouseMove(start + (to - start) * i / kSteps);
            PumpFor(30ms);
        }
        // The site answers each position the source sends; a move of a pixel sends another one.
        const auto answered = [&] {
            std::istringstream words(src.Last("status "));
            std::string status, action;
            int x = 0, y = 0;
            words >> status >> action;
            if (action != sAction)
                return false;
            return !(words >> x >> y) || (std::abs(x - to.x) <= 2 && std::abs(y - to.y) <= 2);
        };
        const auto end = std::chrono::steady_clock::now() + 20s;
        for (int nudge = 0; !answered() && std::chrono::steady_clock::now() < end; ++nudge) {
            sim.MouseMove(to + wxPoint(nudge % 2, 0));
            PumpFor(50ms);
        }
        const bool bAnswered = answered();
        Shot(sShot);
        sim.MouseUp();
        if (!bAnswered)
            return ::testing::AssertionFailure() << "the drop site did not answer \"" << sAction
                                                 << "\" at the drop point within 20 s: " << src.Transcript();
        return ::testing::AssertionSuccess();
    }

    std::string textFile;
};

} // namespace

// GTK leaves the drop site (OnLeave) before it drops (OnDrop, OnData), and the action a source
// proposed may be gone by then. Cells dragged onto the logo of the main window with no table open
// become a new table, named and numbered as a new one; the same cells dragged onto that table's
// cells ask "Select Drop Method" and come in as new columns where they were dropped, under their
// own names. Both drops are copies: a source that allows only a move, as LibreOffice's X backend
// does, is refused the move and drops all the same (as LibreOffice does), and is told of no move,
// so it keeps its cells.
TEST_F(ForeignDragWalk, CellsDraggedFromAnotherProgramOpenATableAndLandInItsGrid)
{
    struct SSource {
        const char* what;
        const char* program;
        const char* shot;
        const char* answer; ///< the site's answer at the drop point
        const char* end;    ///< the site's finish
    };
    const SSource sources[] = {
        {"a GTK program", VELT_TEST_DRAGSOURCE, "gtk", "copy", "end accepted=1 action=copy"},
        {"an Xlib program that allows only a move and drops whatever the answer", VELT_TEST_XDNDSOURCE,
         "xdnd", "none", "end accepted=1 action=none"},
    };
    for (const SSource& k : sources) {
        SCOPED_TRACE(k.what);
        const std::string shot = std::string("drag-") + k.shot;
        ASSERT_TRUE(WaitFor("the logo", [&] { return frame->IsLogoShown(); }));
        wxStaticBitmap* logo = frame->GetLogo();
        ASSERT_NE(logo, nullptr);
        const wxRect logoRect = logo->GetScreenRect();
        // The source below the main window, as a second program beside it.
        const wxRect place(frame->GetScreenRect().GetLeft(), frame->GetScreenRect().GetBottom() + 20, 320,
                           120);
        ASSERT_FALSE(place.Intersects(logoRect));
        CStdEditorDoc* doc = nullptr;
        {
            CDragSource src(k.program, textFile, place);
            ASSERT_TRUE(
                DragTo(src, logoRect.GetPosition() + logoRect.GetSize() / 2, k.answer, shot + "-over-logo"));
            ASSERT_TRUE(WaitFor("a new table", [&] { return ActiveTable() != nullptr; })) << src.Transcript();
            ASSERT_TRUE(WaitFor("the end of the drag", [&] { return !src.Last("end").empty(); }))
                << src.Transcript();
            PumpFor(300ms);
            Shot(shot + "-logo-new-table");
            doc = ActiveTable();
            EXPECT_EQ(src.Last("end"), k.end) << src.Transcript();
            EXPECT_EQ(src.Last("get "), "get UTF8_STRING") << "the text in the encoding the toolkit reads";
        }
        EXPECT_EQ(doc->GetTitle().rfind("DATA", 0), 0u) << doc->GetTitle();
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(VariableNames(*doc), (std::vector<std::string>{"x", "y"}));
        ASSERT_EQ(doc->GetRawData()->GetNumSam(), 2);
        EXPECT_EQ(CellValue(*doc, 1, 1), 1.5f);
        EXPECT_EQ(CellValue(*doc, 2, 1), 2.0f);
        EXPECT_EQ(CellValue(*doc, 1, 2), 3.25f);
        EXPECT_EQ(CellValue(*doc, 2, 2), 4.0f);

        // Onto the table's second column, first row.
        CEditorWnd* w = Grid();
        ASSERT_NE(w, nullptr);
        CGridRenderer* r = w->GetGridRenderer();
        ASSERT_NE(r, nullptr);
        const SGridRect cell = r->GridRectToClientRect({2, 1, 2, 1});
        const wxPoint onCell = w->ClientToScreen(wxPoint(cell.left + 4, (cell.top + cell.bottom) / 2));
        {
            CDragSource src(k.program, textFile, place);
            bool bColumns = false;
            ModalAnswer method("Select Drop Method", [&](wxDialog& d) {
                Shot(shot + "-grid-drop-method");
                wxWindow* cols = FindByLabel(d, "Insert as 2 new columns");
                bColumns = cols && Click(*cols);
                ClickLabel(d, "OK");
            });
            ASSERT_TRUE(DragTo(src, onCell, k.answer, shot + "-over-grid"));
            ASSERT_TRUE(WaitFor("the drop method's answer", [&] { return method.Done(); }))
                << src.Transcript();
            ASSERT_TRUE(WaitFor("the end of the drag", [&] { return !src.Last("end").empty(); }))
                << src.Transcript();
            EXPECT_TRUE(bColumns);
            EXPECT_EQ(src.Last("end"), k.end) << src.Transcript();
        }
        PumpFor(300ms);
        Shot(shot + "-grid-dropped");
        EXPECT_EQ(VariableNames(*doc), (std::vector<std::string>{"x", "x", "y", "y"}));
        ASSERT_EQ(doc->GetRawData()->GetNumSam(), 2);
        EXPECT_EQ(CellValue(*doc, 2, 1), 1.5f);
        EXPECT_EQ(CellValue(*doc, 3, 1), 2.0f);
        EXPECT_EQ(CellValue(*doc, 2, 2), 3.25f);
        EXPECT_EQ(CellValue(*doc, 3, 2), 4.0f);
        EXPECT_EQ(CellValue(*doc, 4, 2), 4.0f) << "the first table's second column, moved right";
        EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "Drop");

        // Closed unsaved, for the next program's drag onto the logo.
        doc->ClearModified();
        frame->CloseAllChildFrames();
        PumpEvents();
    }
}

} // namespace test
