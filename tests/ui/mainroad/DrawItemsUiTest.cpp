// Draw items as a user places them on a PCA result: Edit > Insert Draw Item > Line dragged across
// the scores, Text typed into "Text Properties", the text dragged elsewhere, the line made dashed
// through Item Properties, then File > Save As, Window > Close Current and File > Open: both items
// are back; a text on a statistics result, which remembers no panes, comes back the same way. A
// picture of the screen after each step (build/test-screens/mainroad-*).

#include "MainRoad.h"

#include "../../calc/StatsTable.h"
#include "../../viewer/ViewerFixture.h"

#include "appcore/AppCore.h"
#include "calc/ResStatsCalc.h"
#include "engine/EngineHost.h"
#include "plotting/SubView.h"
#include "support/ui/UiTest.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"
#include "ui/viewer/DrawItemDialogsWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>

namespace test {
namespace {

class DrawItemsWalk : public MainRoad {
protected:
    CPaneWnd* Wnd() const
    {
        CViewerWxView* v = ActiveViewer();
        return v ? v->GetSplit()->GetActivePaneWnd() : nullptr;
    }
    CSubView* Pane() const
    {
        CViewerWxView* v = ActiveViewer();
        return v ? v->GetSplit()->GetUtil().GetSubView(v->GetSplit()->GetUtil().ActivePane()) : nullptr;
    }
    wxPoint Screen(int x, int y) const { return Wnd()->ClientToScreen(wxPoint(x, y)); }
    void Drag(wxPoint from, wxPoint to)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(Screen(from.x, from.y));
        PumpEvents(3);
        sim.MouseDown();
        PumpEvents(3);
        sim.MouseMove(Screen((from.x + to.x) / 2, (from.y + to.y) / 2));
        PumpEvents(3);
        sim.MouseMove(Screen(to.x, to.y));
        PumpEvents(3);
        sim.MouseUp();
        PumpEvents(10);
    }
    void ClickAt(wxPoint at)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(Screen(at.x, at.y));
        PumpEvents(3);
        sim.MouseClick();
        PumpEvents(10);
    }
    /// File > Save As... to `saved`, Window > Close Current and File > Open... of it again: `back`
    /// is the pane of the reopened viewer that was active before.
    void SaveAndReopen(const std::string& saved, CSubView*& back)
    {
        {
            ModalAnswer save("Save As", [&](wxDialog&) { TypeFilePath(saved); });
            ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save As..."}));
        }
        ASSERT_TRUE(std::filesystem::is_regular_file(saved));
        CViewerWxView* old = ActiveViewer();
        const int32_t nPane = old->GetSplit()->GetUtil().ActivePane();
        ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Close Current"}));
        PumpUntil([&] { return ActiveViewer() != old; });
        {
            ModalAnswer open("Open File", [&](wxDialog&) { TypeFilePath(saved); });
            ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
            PumpUntil([&] { return ActiveViewer() != nullptr && ActiveViewer() != old; });
        }
        ASSERT_NE(ActiveViewer(), nullptr);
        PumpEvents(20);
        back = ActiveViewer()->GetSplit()->GetUtil().GetSubView(nPane);
        ASSERT_NE(back, nullptr);
    }
    /// The pointer away from the window, so that no tool tip covers the pane.
    void PointerAway()
    {
        wxUIActionSimulator().MouseMove(wxPoint(1400, 1000));
        PumpEvents(10);
    }
};

} // namespace

TEST_F(DrawItemsWalk, ALineAndATextArePlacedMovedEditedSavedAndReadBack)
{
    viewer_test::RegisterClasses();
    ASSERT_TRUE(OpenSavedResult(viewer_test::MakeOliveOilPca(), "oliveoil-drawn.11D"));
    PumpUntil([&] { return Pane() && !Pane()->m_State.m_rcFrame.IsEmpty(); });
    ASSERT_NE(Pane(), nullptr);
    CSubView* pane = Pane();
    const SDevRect f = pane->m_State.m_rcFrame;
    ASSERT_GT(f.right - f.left, 120);
    ASSERT_GT(f.bottom - f.top, 80);

    // Edit > Insert Draw Item > Line, then a drag from the frame's upper left towards its middle.
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Insert Draw Item", "Line"}));
    PumpEvents(5);
    const wxPoint a(f.left + 20, f.top + 20), b(f.left + 100, f.top + 60);
    Drag(a, b);
    ASSERT_EQ(pane->GetNoOfDrawings(), 1);
    const CDrawObject& line = *pane->m_Drawings.front();
    EXPECT_EQ(line.GetObjectType(), drawLine);
    EXPECT_EQ(line.m_DevRect, (SDevRect{a.x, a.y, b.x, b.y}));
    PointerAway();
    Shot("drawitems-line");

    // Edit > Insert Draw Item > Text, a click, "peak" and OK: the text sits at the click.
    const wxPoint at(f.left + 30, f.bottom - 40);
    {
        ModalAnswer text("Text Properties", [&](wxDialog& d) {
            auto* dlg = dynamic_cast<CTextPropertiesDlgWx*>(&d);
            ASSERT_NE(dlg, nullptr);
            EXPECT_TRUE(TypeInto(*dlg->TextEdit(), "peak"));
            Shot("drawitems-text-dialog");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Insert Draw Item", "Text"}));
        PumpEvents(5);
        ClickAt(at);
        PumpUntil([&] { return text.Done(); });
    }
    PumpEvents(10);
    ASSERT_EQ(pane->GetNoOfDrawings(), 2);
    const auto* text = dynamic_cast<const CDrawText*>(pane->m_Drawings.back().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_strText, "peak");
    EXPECT_EQ(text->m_DevRect.left, at.x);
    EXPECT_EQ(text->m_DevRect.top, at.y);
    EXPECT_GT(text->m_DevRect.right, at.x);
    PointerAway();
    Shot("drawitems-text");

    // A drag on the text moves it by the drag.
    const SDevRect before = text->m_DevRect;
    const wxPoint grab((before.left + before.right) / 2, (before.top + before.bottom) / 2);
    Drag(grab, wxPoint(grab.x + 40, grab.y - 15));
    EXPECT_EQ(text->m_DevRect.left, before.left + 40);
    EXPECT_EQ(text->m_DevRect.top, before.top - 15);
    PointerAway();
    Shot("drawitems-text-moved");

    // A click on the line selects it; Edit > Item Properties... makes it dashed.
    ClickAt(wxPoint((a.x + b.x) / 2, (a.y + b.y) / 2));
    EXPECT_TRUE(line.m_bSelected);
    {
        ModalAnswer props("Line Properties", [&](wxDialog& d) {
            auto* dlg = dynamic_cast<CLinePropertiesDlgWx*>(&d);
            ASSERT_NE(dlg, nullptr);
            EXPECT_TRUE(ChooseListEntry(*dlg->StyleList(), "Dash"));
            PumpEvents(5);
            EXPECT_EQ(dlg->WidthEdit()->GetValue(), "1");
            EXPECT_FALSE(dlg->WidthEdit()->IsEnabled());
            Shot("drawitems-line-dialog");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Item Properties..."}));
        PumpUntil([&] { return props.Done(); });
    }
    EXPECT_EQ(line.m_nLineStyle, 1);
    PointerAway();
    Shot("drawitems-line-dashed");

    // Saved, closed and opened again: both items are in the pane.
    const std::string saved = tmp.File("oliveoil-drawn-2.11D");
    CSubView* back = nullptr;
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen(saved, back));
    ASSERT_EQ(back->GetNoOfDrawings(), 2);
    EXPECT_EQ(back->m_Drawings.front()->m_nLineStyle, 1);
    const auto* t2 = dynamic_cast<const CDrawText*>(back->m_Drawings.back().get());
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->m_strText, "peak");
    PointerAway();
    Shot("drawitems-reopened");
}

TEST_F(DrawItemsWalk, ATextOnAStatisticsResultIsSavedAndReadBack)
{
    // A descriptive-statistics result opens on its default plots; it remembers no panes, but the
    // items of a pane that shows the same plot again come back.
    const std::string path = tmp.File("stats-drawn.10D");
    {
        std::vector<float> v;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 8; ++i)
                v.push_back(float(j + 1) + float(i % 3) * 0.5f);
        auto table = calc_test::MakeTable(8, {"a", "b", "c"}, v);
        CResStatsCalc calc;
        {
            CEngineRun host(&calc);
            calc.Initialize();
            calc.SetNumGroups(calc_test::CountGroups(*table, false));
            calc.InitAnalysis(table.get(), CSet("1-8"), CSet("1-3"), CSet(), CSet(), CSet(), CSet(), CSet());
            ASSERT_TRUE(calc.RunAnalysis());
            calc.ExitAnalysis(true);
        }
        calc.SaveToFile(path);
    }
    ASSERT_TRUE(OpenInFront(path));
    PumpUntil([&] { return Pane() && !Pane()->m_State.m_rcFrame.IsEmpty(); });
    CSubView* pane = Pane();
    ASSERT_NE(pane, nullptr);
    const int32_t nPlotID = pane->GetPlotID();
    EXPECT_NE(nPlotID, 0);
    const SDevRect f = pane->m_State.m_rcFrame;
    const wxPoint at(f.left + 20, f.top + 20);
    {
        ModalAnswer text("Text Properties", [&](wxDialog& d) {
            auto* dlg = dynamic_cast<CTextPropertiesDlgWx*>(&d);
            ASSERT_NE(dlg, nullptr);
            EXPECT_TRUE(TypeInto(*dlg->TextEdit(), "peak"));
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Insert Draw Item", "Text"}));
        PumpEvents(5);
        ClickAt(at);
        PumpUntil([&] { return text.Done(); });
    }
    PumpEvents(10);
    ASSERT_EQ(pane->GetNoOfDrawings(), 1);
    PointerAway();
    Shot("drawitems-statistics-text");

    const std::string saved = tmp.File("stats-drawn-2.10D");
    CSubView* back = nullptr;
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen(saved, back));
    EXPECT_EQ(back->GetPlotID(), nPlotID);
    ASSERT_EQ(back->GetNoOfDrawings(), 1);
    const auto* t = dynamic_cast<const CDrawText*>(back->m_Drawings.front().get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_strText, "peak");
    PointerAway();
    Shot("drawitems-statistics-reopened");
}

} // namespace test
