// The pane commands through the command table and their runner over the oliveoil scores pane:
// Mark rows enabled by their codes, Outliers Only only with object warnings, zoom keys, the
// cancelled Exact Min/Max, the range dialog's values reaching the pane, and the switches' rows.

#include "ViewingFakes.h"

#include "plotting/PlotTypes.h"
#include "support/ScriptedHooks.h"
#include "viewing/PaneCommands.h"
#include "viewing/PaneInteraction.h"
#include "viewing/ViewCommands.h"

#include <gtest/gtest.h>

namespace {

class CNullHost : public IPointerHost {
public:
    void CaptureMouse() override { b = true; }
    void ReleaseMouse() override { b = false; }
    bool HasCapture() const override { return b; }
    void SetCursor(int32_t) override {}
    void DrawBand(const SDevRect*, const SDevRect*) override {}
    void Repaint() override {}
    bool b = false;
};

/// Dialogs that answer as scripted and keep what they were shown.
class CScriptedDialogs : public IPaneDialogs {
public:
    bool AxisRanges(CAxisRangeModel& m) override
    {
        shown = m;
        return bOk && m.Check(texts).bOk;
    }
    bool Viewpoint(CViewpointModel& m) override { return bOk && m.Ok("120", "-200"); }
    bool SelectBars(CSelectBarsModel& m) override { return bOk && m.Ok("7"); }
    bool bOk = true;
    std::vector<std::string> texts;
    CAxisRangeModel shown;
};

class PaneCommands : public testing::Test {
protected:
    PaneCommands()
        : markDoc(*w.doc, [this](int32_t n, int32_t s) { w.View(0).RedrawOne(n, s); }),
          pi(w.View(0), host, markDoc)
    {
        w.Window(0).Paint();
    }
    SViewCommandState State() { return ViewCommandState(w.View(0)); }
    test::ScriptedHooks hooks;
    viewing_test::SViewerWindow w;
    CNullHost host;
    CViewerMarkDocument markDoc;
    CPaneInteraction pi;
    CScriptedDialogs dialogs;
};

TEST_F(PaneCommands, MarkRowsAreEnabledByTheirCodes)
{
    const SViewCommandState s = State();
    for (int32_t id : {42416, 42418, 42422, 42426})
        EXPECT_TRUE(IsViewCommandEnabled(id, s)) << id;
    // No test set, no uncertainty test, no object warnings.
    for (int32_t id : {42419, 42421, 42415})
        EXPECT_FALSE(IsViewCommandEnabled(id, s)) << id;
    EXPECT_TRUE(IsViewCommandEnabled(42505, s));
    EXPECT_FALSE(IsViewCommandEnabled(42502, s));
    // Line and Text; Delete Item and Item Properties wait for a selected item.
    for (int32_t id : {42409, 42411})
        EXPECT_TRUE(IsViewCommandEnabled(id, s)) << id;
    for (int32_t id : {42412, 42413})
        EXPECT_FALSE(IsViewCommandEnabled(id, s)) << id;
}

TEST_F(PaneCommands, ZoomKeysAndAutoscale)
{
    CSubView& p = w.Pane(0);
    const auto lo = p.m_State.m_fCurMin;
    ASSERT_TRUE(RunPaneCommand(42505, pi, &dialogs, nullptr));
    EXPECT_TRUE(IsViewCommandEnabled(42502, State()));
    EXPECT_EQ(p.m_nDrawState, REDRAW_DRAW);
    ASSERT_TRUE(RunPaneCommand(42502, pi, &dialogs, nullptr));
    EXPECT_EQ(p.m_State.m_fCurMin, lo);
    EXPECT_FALSE(IsViewCommandEnabled(42502, State()));
}

TEST_F(PaneCommands, RangesFromTheDialogAndACancelledExactMinMax)
{
    CSubView& p = w.Pane(0);
    const auto lo = p.m_State.m_fCurMin;
    dialogs.bOk = false;
    ASSERT_TRUE(RunPaneCommand(42525, pi, &dialogs, nullptr));
    EXPECT_EQ(p.m_State.m_nScaleMode, 2);
    EXPECT_EQ(p.m_State.m_fCurMin, lo);
    EXPECT_EQ(dialogs.shown.Kind(), ERangeDialog::Scatter2D);
    EXPECT_EQ(dialogs.shown.Caption(), "Exact Scaling");
    dialogs.bOk = true;
    dialogs.texts = {"-1", "1", "-0.5", "2"};
    ASSERT_TRUE(RunPaneCommand(42503, pi, &dialogs, nullptr));
    EXPECT_EQ(p.m_State.m_nScaleMode, 1);
    EXPECT_EQ(p.m_State.m_fCurMin[0], -1.0f);
    EXPECT_EQ(p.m_State.m_fCurMax[1], 2.0f);
    // Frame and Rotate start their modes.
    ASSERT_TRUE(RunPaneCommand(42526, pi, &dialogs, nullptr));
    EXPECT_EQ(pi.Mode(), EPointerMode::Frame);
    EXPECT_EQ(p.m_State.m_nScaleMode, 2);
}

TEST_F(PaneCommands, SwitchRowsFollowThePane)
{
    CSubView& p = w.Pane(0);
    const bool bId = p.m_SubOpt.Get_bShowPlotID();
    EXPECT_TRUE(IsViewCommandEnabled(42510, State()));
    EXPECT_EQ(IsViewCommandMarked(42510, State()), bId);
    ASSERT_TRUE(RunPaneCommand(42510, pi, &dialogs, nullptr));
    EXPECT_EQ(IsViewCommandMarked(42510, State()), !bId);
    // The scores pane of a PCA offers the Hotelling ellipse.
    EXPECT_TRUE(IsViewCommandEnabled(42429, State()));
}

} // namespace
