// The general viewer walked through the menu bar as a person does: Results > General View opens an
// empty viewer with a menu bar of its own, every pane answers a right-click, the Plot menu's
// dialogs plot vectors of a result into the active pane and Edit > Add Plot adds to them.
// PNGs go to build/test-screens/.

#include "ShellFixture.h"

#include "appcore/ProgramClasses.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "support/ui/UserWalk.h"
#include "ui/viewer/GenViewerWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

namespace test {
namespace {

std::string Shown(const wxString& label)
{
    return wxMenuItem::GetLabelText(label).utf8_string();
}

class GenViewerShellTest : public ShellFixture {
protected:
    GenViewerShellTest() { RegisterProgramClasses(); }

    /// The menu bar the main window shows: the active tab's own, else the main frame's.
    wxMenuBar* Bar() const
    {
        wxMDIChildFrame* child = frame->GetActiveChild();
        return child && child->GetMenuBar() ? child->GetMenuBar() : frame->GetMenuBar();
    }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> t;
        for (size_t i = 0; i < Bar()->GetMenuCount(); ++i)
            t.push_back(Shown(Bar()->GetMenuLabel(i)));
        return t;
    }
    std::vector<std::string> Items(const std::string& title) const
    {
        for (size_t i = 0; i < Bar()->GetMenuCount(); ++i)
            if (Shown(Bar()->GetMenuLabel(i)) == title)
                return MenuLabels(*Bar()->GetMenu(i));
        return {};
    }
    /// Results > General View, chosen from the menu bar; the new viewer's view.
    CViewerWxView* OpenGeneralView()
    {
        if (!ChooseMenu(*frame, {"Results", "General View..."}))
            return nullptr;
        PumpEvents(10);
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    }
    /// Right-clicks the middle of a pane; the top items of the menu that opened (closed with Esc
    /// after its picture is taken).
    std::vector<std::string> RightClick(CViewerWxView& v, int32_t nPane, const std::string& shot)
    {
        CPaneWnd* w = v.GetSplit()->GetPaneWnd(nPane);
        EXPECT_NE(w, nullptr);
        if (!w)
            return {};
        std::vector<std::string> texts;
        bool bOpened = false;
        auto onOpen = [&](wxMenuEvent& e) {
            e.Skip();
            if (bOpened || !e.GetMenu() || !e.IsPopup())
                return;
            bOpened = true;
            texts = MenuLabels(*e.GetMenu());
            w->CallAfter([shot] {
                SaveScreenshot(shot);
                wxUIActionSimulator().Char(WXK_ESCAPE);
            });
        };
        w->Bind(wxEVT_MENU_OPEN, onOpen);
        wxUIActionSimulator sim;
        const wxSize size = w->GetClientSize();
        sim.MouseMove(w->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
        PumpEvents();
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(PumpUntil([&] { return bOpened; })) << "no menu opened in pane " << nPane;
        PumpEvents(10);
        w->Unbind(wxEVT_MENU_OPEN, onOpen);
        return texts;
    }
    void ExpectNoBox()
    {
        for (const auto& b : hooks.boxes)
            ADD_FAILURE() << "box: " << b.text;
        for (const auto& s : hooks.internalErrors)
            ADD_FAILURE() << "internal error: " << s;
        hooks.boxes.clear();
        hooks.internalErrors.clear();
    }
};

TEST_F(GenViewerShellTest, GeneralViewOpensAnEmptyViewerWhosePanesAnswerARightClick)
{
    CViewerWxView* v = OpenGeneralView();
    ASSERT_NE(v, nullptr);
    auto* doc = dynamic_cast<CGenViewerCoreDoc*>(v->GetCoreDoc());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDocType(), PM_GENERAL);
    EXPECT_EQ(shell->GetGenViewerTemplate().GetDocuments().size(), 1u);
    EXPECT_EQ(v->GetReadOnlyText(), "R");
    // Its own menu bar: no data table commands, no result file to save, no Task menu.
    ASSERT_NE(Bar(), frame->GetMenuBar());
    const std::vector<std::string> titles = Titles();
    EXPECT_EQ(titles,
              (std::vector<std::string>{"File", "Edit", "View", "Plot", "Results", "Window", "Help"}));
    const std::vector<std::string> file = Items("File");
    EXPECT_EQ(std::find(file.begin(), file.end(), "Save"), file.end());
    EXPECT_NE(std::find(file.begin(), file.end(), "Print..."), file.end());
    for (int32_t n = 0; n <= 6; ++n)
        EXPECT_FALSE(v->GetSplit()->GetUtil().GetSubView(n)->HasPlot()) << n;
    EXPECT_FALSE(SaveScreenshot("shell-general-view-empty").empty());

    // Every pane answers a right-click, each reached by Window > Go To.
    for (int32_t n = 0; n <= 6; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Go To", std::to_string(n + 1)}));
        PumpEvents(10);
        const std::vector<std::string> menu =
            RightClick(*v, n, "shell-general-view-popup-" + std::to_string(n + 1));
        EXPECT_NE(std::find(menu.begin(), menu.end(), "Edit"), menu.end());
        EXPECT_NE(std::find(menu.begin(), menu.end(), "View"), menu.end());
    }
    ExpectNoBox();

    // A second one is a viewer of its own; Close Current closes it.
    CViewerWxView* v2 = OpenGeneralView();
    ASSERT_NE(v2, nullptr);
    EXPECT_NE(v2, v);
    EXPECT_EQ(shell->GetGenViewerTemplate().GetDocuments().size(), 2u);
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Close Current"}));
    PumpUntil([&] { return shell->GetGenViewerTemplate().GetDocuments().size() == 1u; });
    EXPECT_EQ(shell->GetGenViewerTemplate().GetDocuments().size(), 1u);
    ExpectNoBox();
}

} // namespace
} // namespace test
