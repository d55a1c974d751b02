// The pane's pointer under a display, driven by simulated mouse and keys on the oliveoil PCA's
// scores: marking with a rectangle and one by one, a frame cut at the plot frame, rotation by
// click and Esc, the object information pop-up, a lost capture, and the range dialog's refusal,
// with pictures of the screen.

#include "ui/viewer/PaneDialogsWx.h"
#include "ui/viewer/PanePointerWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"

#include "ViewerWindowFixture.h"

#include "../../viewer/ViewerFixture.h"

#include "appcore/AppCore.h"
#include "appcore/DocLinkHandler.h"
#include "plotting/SubView.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docmdi.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>
#include <memory>

namespace test {
namespace {

/// A dependent of the viewer's link that keeps what it was told.
class CRecordingLink : public CDocLinkHandler {
public:
    void NOTIFY_NewViewFlags(CDocLinkHandler*, bool bVariables, bool bSamples) override
    {
        flags.push_back({bVariables, bSamples});
    }
    void NOTIFY_NewSelection(CDocLinkHandler*, const CSet& s) override
    {
        sets.push_back(s.GetIntervalString());
    }
    std::vector<std::pair<bool, bool>> flags;
    std::vector<std::string> sets;
};

// The window at the screen's corner, so that simulated mouse positions land inside it.
class PanePointerTest : public ViewerWindowFixture {
protected:
    PanePointerTest() : ViewerWindowFixture(wxSize(900, 640), 1, wxPoint(0, 0))
    {
        viewer_test::RegisterClasses();
        EXPECT_NE(core->NewViewerDocument(viewer_test::MakeOliveOilPca(), "oliveoil"), nullptr);
        PumpEvents();
        view = ActiveView();
        if (view)
            PumpUntil([this] {
                return Pane().m_State.GetNoOfBrowserRecords() > 0 && !Pane().m_State.m_rcFrame.IsEmpty();
            });
    }
    CSubView& Pane() { return *view->GetSplit()->GetUtil().GetSubView(0); }
    CPaneWnd& Wnd() { return *view->GetSplit()->GetPaneWnd(0); }
    CPanePointerWx& Pointer() { return *Wnd().GetPointer(); }
    CPreViewerDoc& Doc() { return view->GetModel()->GetViewer(); }
    bool Menu(int32_t nId)
    {
        wxCommandEvent e(wxEVT_MENU, ViewerMenuId(nId));
        const bool b = view->GetFrame()->GetEventHandler()->ProcessEvent(e);
        PumpEvents();
        return b;
    }
    wxPoint Screen(int x, int y) { return Wnd().ClientToScreen(wxPoint(x, y)); }
    /// A drag with the left button from one client point to another.
    void Drag(wxPoint from, wxPoint to, const std::function<void()>& beforeRelease = {})
    {
        wxUIActionSimulator sim;
        sim.MouseMove(Screen(from.x, from.y));
        PumpEvents();
        sim.MouseDown();
        PumpEvents();
        sim.MouseMove(Screen((from.x + to.x) / 2, (from.y + to.y) / 2));
        PumpEvents();
        sim.MouseMove(Screen(to.x, to.y));
        PumpEvents();
        if (beforeRelease)
            beforeRelease();
        sim.MouseUp();
        PumpEvents(10);
    }
    void Click(wxPoint at)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(Screen(at.x, at.y));
        PumpEvents();
        sim.MouseClick();
        PumpEvents(10);
    }
    CSet InRect(const SDevRect& r)
    {
        CSet s;
        for (const auto& rec : Pane().m_State.m_BrowserList)
            if (rec && !rec->m_bHidden && rec->m_bInside && rec->m_nPointX >= r.left &&
                rec->m_nPointX <= r.right && rec->m_nPointY >= r.top && rec->m_nPointY <= r.bottom)
                s.Add(rec->m_nElement);
        return s;
    }

    CViewerWxView* view = nullptr;
};

TEST_F(PanePointerTest, MarkWithRectangleMarksTheSamplesInsideInEveryPane)
{
    ASSERT_NE(view, nullptr);
    const SDevRect f = Pane().m_State.m_rcFrame;
    ASSERT_FALSE(f.IsEmpty());
    wxUIActionSimulator().MouseMove(wxPoint(1200, 1000));
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("pane-marking-before").empty());
    // The result's data-table editor (a dependent of kind 4) learns the marking.
    CRecordingLink editor;
    editor.Initialize(4, view->GetCoreDoc());
    CDocLinkHandler& link = *view->GetModel()->GetViewerLinkHandler();
    link.AddDependency(&editor);
    ASSERT_TRUE(view->IsCommandEnabled(42416));
    ASSERT_TRUE(Menu(42416));
    EXPECT_EQ(Pointer().Interaction().Mode(), EPointerMode::MarkRectangle);
    EXPECT_TRUE(Wnd().HasCapture());
    const SDevRect r{f.left + 2, f.top + 2, (f.left + f.right) / 2, f.bottom - 2};
    const CSet expected = InRect(r);
    ASSERT_FALSE(expected.IsEmpty());
    Drag({r.left, r.top}, {r.right, r.bottom}, [&] {
        // The band is drawn over the image while it is dragged.
        PumpEvents(10);
        ASSERT_TRUE(Pointer().Band().has_value());
        EXPECT_EQ(*Pointer().Band(), r);
        EXPECT_FALSE(SaveScreenshot("pane-marking-band").empty());
    });
    EXPECT_EQ(Doc().GetMarkedSams().GetIntervalString(), expected.GetIntervalString());
    EXPECT_FALSE(Pointer().Band().has_value());
    ASSERT_FALSE(editor.flags.empty());
    EXPECT_EQ(editor.flags.back(), (std::pair<bool, bool>{false, true}));
    EXPECT_EQ(editor.sets.back(), expected.GetIntervalString());
    link.RemoveDependency(&editor);
    // The pointer away from the pane, so that no tool tip covers the marks.
    wxUIActionSimulator().MouseMove(wxPoint(1200, 1000));
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("pane-marking-after").empty());
    // Ctrl+U unmarks every sample.
    ASSERT_TRUE(Menu(42422));
    EXPECT_TRUE(Doc().GetMarkedSams().IsEmpty());
    // Esc ends the mode and lets the mouse go.
    wxUIActionSimulator sim;
    Wnd().SetFocus();
    PumpEvents();
    sim.Char(WXK_ESCAPE);
    PumpEvents(10);
    EXPECT_EQ(Pointer().Interaction().Mode(), EPointerMode::None);
    EXPECT_FALSE(Wnd().HasCapture());
}

TEST_F(PanePointerTest, OneByOneTogglesThePointUnderTheClick)
{
    ASSERT_NE(view, nullptr);
    const CBrowserInfo* rec = nullptr;
    for (const auto& r : Pane().m_State.m_BrowserList)
        if (r && r->m_bInside && !r->m_bHidden && r->m_nPointX > Pane().m_State.m_rcFrame.left + 5) {
            rec = r.get();
            break;
        }
    ASSERT_NE(rec, nullptr);
    ASSERT_TRUE(Menu(42418));
    Click({rec->m_nPointX, rec->m_nPointY});
    EXPECT_TRUE(Doc().GetMarkedSams().HasMember(rec->m_nElement));
    // Past the double-click time: a click of its own.
    wxMilliSleep(700);
    Click({rec->m_nPointX, rec->m_nPointY});
    EXPECT_FALSE(Doc().GetMarkedSams().HasMember(rec->m_nElement));
    // A lost capture ends the mode.
    wxMouseCaptureLostEvent lost(Wnd().GetId());
    lost.SetEventObject(&Wnd());
    Wnd().GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(Pointer().Interaction().Mode(), EPointerMode::None);
}

TEST_F(PanePointerTest, AFramePastTheEdgesIsCutAndBecomesTheRange)
{
    ASSERT_NE(view, nullptr);
    const SDevRect f = Pane().m_State.m_rcFrame;
    const auto before = Pane().m_State.m_fCurMax;
    ASSERT_TRUE(Menu(42504));
    EXPECT_EQ(Pointer().Interaction().Mode(), EPointerMode::Frame);
    const wxSize client = Wnd().GetClientSize();
    Drag({(f.left + f.right) / 2, (f.top + f.bottom) / 2}, {client.x + 40, client.y + 40});
    EXPECT_EQ(Pane().m_State.m_rcZoomFrame.right, f.right);
    EXPECT_EQ(Pane().m_State.m_rcZoomFrame.bottom, f.bottom);
    PumpUntil([&] { return !Pane().m_State.m_bRangePending; });
    EXPECT_NE(Pane().m_State.m_fCurMax, before);
    EXPECT_TRUE(view->IsCommandEnabled(42502));
    EXPECT_FALSE(SaveScreenshot("pane-frame-after").empty());
}

TEST_F(PanePointerTest, RotationStepsByTheZoneAndEndsWithEsc)
{
    ASSERT_NE(view, nullptr);
    CPaneInteraction& pi = Pointer().Interaction();
    pi.SetAngles({15, -15});
    pi.StartRotation();
    const SDevRect f = Pane().m_State.m_rcFrame;
    const wxSize client = Wnd().GetClientSize();
    Click({f.left + 3, client.y / 2});
    EXPECT_EQ(pi.GetAngles(), (SViewAngles{15, -5}));
    Click({client.x / 2, client.y / 2});
    EXPECT_EQ(pi.GetAngles(), (SViewAngles{15, -5}));
    Wnd().SetFocus();
    PumpEvents();
    wxUIActionSimulator sim;
    sim.Char(WXK_ESCAPE);
    PumpEvents(10);
    EXPECT_EQ(pi.Mode(), EPointerMode::None);
}

TEST_F(PanePointerTest, ObjectInformationOpensBesideThePointAndAnInchClosesIt)
{
    ASSERT_NE(view, nullptr);
    const CBrowserInfo* rec = nullptr;
    for (const auto& r : Pane().m_State.m_BrowserList)
        if (r && r->m_bInside && !r->m_bHidden) {
            rec = r.get();
            break;
        }
    ASSERT_NE(rec, nullptr);
    // Ctrl+click: nothing.
    wxUIActionSimulator sim;
    sim.MouseMove(Screen(rec->m_nPointX, rec->m_nPointY));
    PumpEvents();
    sim.KeyDown(WXK_CONTROL);
    sim.MouseClick();
    sim.KeyUp(WXK_CONTROL);
    PumpEvents(10);
    EXPECT_EQ(Pointer().InfoPopup(), nullptr);
    wxMilliSleep(700);
    EXPECT_TRUE(Wnd().GetView().IsObjectInfoOn());
    Click({rec->m_nPointX, rec->m_nPointY});
    ASSERT_TRUE(PumpUntil([&] { return Pointer().InfoPopup() != nullptr; }));
    PumpEvents(10);
    EXPECT_FALSE(SaveScreenshot("pane-object-info").empty());
    const wxRect box = Pointer().InfoPopup()->BoxRect();
    EXPECT_GT(box.width, 20);
    // The upper half of the screen: the box opens below the point.
    EXPECT_GT(box.y, Screen(rec->m_nPointX, rec->m_nPointY).y);
    // The box takes no keys: they still reach the window under it (the menu bar's Alt keys).
    wxWindow* top = wxGetTopLevelParent(&Wnd());
    ASSERT_NE(top, nullptr);
    int nKeys = 0;
    const auto count = [&](wxKeyEvent& e) {
        ++nKeys;
        e.Skip();
    };
    top->Bind(wxEVT_CHAR_HOOK, count);
    sim.KeyDown(WXK_SHIFT);
    sim.KeyUp(WXK_SHIFT);
    PumpEvents(10);
    top->Unbind(wxEVT_CHAR_HOOK, count);
    EXPECT_GT(nKeys, 0);
    ASSERT_NE(Pointer().InfoPopup(), nullptr);
    EXPECT_FALSE(Pointer().InfoPopup()->IsDismissed());
    // Half an inch keeps it; past an inch closes it.
    const wxSize ppi = wxGetDisplayPPI();
    const int inch = ppi.x > 0 ? ppi.x : 96;
    sim.MouseMove(Screen(rec->m_nPointX + inch / 2, rec->m_nPointY));
    PumpEvents(10);
    EXPECT_FALSE(Pointer().InfoPopup()->IsDismissed()) << inch;
    sim.MouseMove(Screen(rec->m_nPointX + inch + 5, rec->m_nPointY));
    EXPECT_TRUE(
        PumpUntil([&] { return Pointer().InfoPopup() == nullptr || Pointer().InfoPopup()->IsDismissed(); }));
}

TEST_F(PanePointerTest, TheRangeDialogRefusesAReversedRange)
{
    CAxisRangeModel m = CAxisRangeModel::Make(ERangeDialog::XYZ, {0, 1, 0, 1, 0, 1}, 1);
    auto* dlg = new CAxisRangeDlgWx(frame, m);
    dlg->Show();
    PumpEvents();
    dlg->Edit(0, false)->ChangeValue("5");
    dlg->Edit(0, true)->ChangeValue("3");
    ClickButton(*dlg, wxID_OK);
    PumpEvents(10);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "Illegal Range:  5 : 3");
    EXPECT_EQ(wxWindow::FindFocus(), dlg->Edit(0, true));
    EXPECT_TRUE(dlg->IsShown());
    EXPECT_FALSE(SaveScreenshot("range-dialog-refusal").empty());
    dlg->Destroy();
    PumpEvents();
}

TEST_F(PanePointerTest, TheContextMenuHasTheSourceAndMarkOfTheResultViewer)
{
    ASSERT_NE(view, nullptr);
    std::unique_ptr<wxMenu> menu(Pointer().NewContextMenu());
    EXPECT_NE(menu->FindItem(ViewerMenuId(42416)), nullptr);
    EXPECT_NE(menu->FindItem(ViewerMenuId(42801)), nullptr);
    Pointer().Interaction().StartMarkOneByOne();
    ASSERT_TRUE(Pointer().Interaction().IsInSpecialMode());
    // The key opens it at (10, 10) and ends the mode first.
    wxContextMenuEvent e(wxEVT_CONTEXT_MENU, Wnd().GetId(), wxDefaultPosition);
    e.SetEventObject(&Wnd());
    // Close the menu as soon as it shows.
    wxTheApp->CallAfter([] {
        wxUIActionSimulator sim;
        sim.Char(WXK_ESCAPE);
    });
    Wnd().GetEventHandler()->ProcessEvent(e);
    PumpEvents();
    EXPECT_FALSE(Pointer().Interaction().IsInSpecialMode());
}

} // namespace
} // namespace test
