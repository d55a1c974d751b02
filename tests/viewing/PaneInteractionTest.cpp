// The pointer modes of a pane over the oliveoil PCA's scores pane: rotation by zone and key, the
// frame cut at the plot frame, rectangle and one-by-one marking into the document, object
// information, Esc and a lost capture, and the Mark commands.

#include "ViewingFakes.h"

#include "../viewer/ViewerFixture.h"

#include "plotting/PlotTypes.h"
#include "support/ScriptedHooks.h"
#include "viewing/PaneInteraction.h"

#include <gtest/gtest.h>

namespace {

using viewing_test::SViewerWindow;

class CFakeHost : public IPointerHost {
public:
    void CaptureMouse() override
    {
        bCapture = true;
        ++captures;
    }
    void ReleaseMouse() override { bCapture = false; }
    bool HasCapture() const override { return bCapture; }
    void SetCursor(int32_t n) override { cursor = n; }
    void DrawBand(const SDevRect* pOld, const SDevRect* pNew) override
    {
        bands.push_back({pOld != nullptr, pNew != nullptr});
        if (pNew)
            band = *pNew;
    }
    void ShowObjectInfo(int32_t, int32_t, const std::vector<std::string>& lines) override { info = lines; }
    void Repaint() override { ++repaints; }
    bool ShowFullScreen() override
    {
        ++fullScreens;
        return true;
    }
    int fullScreens = 0;
    bool bCapture = false;
    int captures = 0;
    int32_t cursor = 0;
    SDevRect band{};
    std::vector<std::pair<bool, bool>> bands;
    std::vector<std::string> info;
    int repaints = 0;
};

class PaneInteraction : public testing::Test {
protected:
    PaneInteraction()
        : markDoc(*w.doc, [this](int32_t n, int32_t s) { w.View(0).RedrawOne(n, s); }),
          pi(w.View(0), host, markDoc)
    {
        w.Window(0).Paint();
    }
    CSubView& Pane() { return w.Pane(0); }
    SDevRect Frame() { return Pane().m_State.m_rcFrame; }

    test::ScriptedHooks hooks;
    SViewerWindow w;
    CFakeHost host;
    CViewerMarkDocument markDoc;
    CPaneInteraction pi;
};

TEST_F(PaneInteraction, RotationByZoneAndKey)
{
    const SDevRect f = Frame();
    ASSERT_FALSE(f.IsEmpty());
    pi.SetAngles({15, -15});
    pi.StartRotation();
    EXPECT_EQ(pi.Mode(), EPointerMode::Rotate);
    EXPECT_TRUE(host.bCapture);
    // The middle of the client area: zone 0, no rotation.
    const auto size = w.Window(0).ClientSize();
    pi.OnMouseMove(size[0] / 2, size[1] / 2);
    EXPECT_EQ(pi.RotateZone(), 0);
    pi.OnLButtonDown(size[0] / 2, size[1] / 2, {});
    EXPECT_EQ(pi.GetAngles(), (SViewAngles{15, -15}));
    // The left zone: the key Left, 10 degrees; with Ctrl 1.
    pi.OnMouseMove(f.left + 2, size[1] / 2);
    EXPECT_EQ(pi.RotateZone(), 1);
    EXPECT_EQ(host.cursor, CURSOR_ROTATE_FIRST + 1);
    pi.OnLButtonDown(f.left + 2, size[1] / 2, {});
    EXPECT_EQ(pi.GetAngles(), (SViewAngles{15, -5}));
    pi.OnLButtonDown(f.left + 2, size[1] / 2, {false, true, false});
    EXPECT_EQ(pi.GetAngles(), (SViewAngles{15, -4}));
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(pi.OnKeyDown(KEY_DOWN, {}));
    EXPECT_EQ(pi.GetAngles().nUp, 90);
    // Esc ends only the rotation; a second Esc has nothing to end.
    EXPECT_TRUE(pi.OnKeyDown(KEY_ESCAPE, {}));
    EXPECT_EQ(pi.Mode(), EPointerMode::None);
    EXPECT_FALSE(host.bCapture);
    EXPECT_FALSE(pi.OnKeyDown(KEY_ESCAPE, {}));
    // A click outside the plot frame ends rotation too.
    pi.StartRotation();
    pi.OnLButtonDown(f.left - 1 < 0 ? 0 : f.left - 1, f.top - 1 < 0 ? 0 : f.top - 1, {});
    EXPECT_EQ(pi.Mode(), EPointerMode::None);
}

TEST_F(PaneInteraction, AFrameDraggedPastTheEdgesIsCut)
{
    const SDevRect f = Frame();
    pi.StartFrame(2);
    EXPECT_EQ(Pane().m_State.m_nScaleMode, 2);
    EXPECT_EQ(Pane().m_State.m_nPrevScaleMode, 1);
    pi.OnLButtonDown(f.left + 10, f.top + 10, {});
    EXPECT_TRUE(pi.IsTracking());
    pi.OnMouseMove(f.right + 50, f.bottom + 40);
    EXPECT_EQ(host.band, (SDevRect{f.left + 10, f.top + 10, f.right, f.bottom}));
    pi.OnLButtonUp(f.right + 60, f.bottom + 60);
    EXPECT_FALSE(pi.IsTracking());
    EXPECT_EQ(Pane().m_State.m_rcZoomFrame, (SDevRect{f.left + 10, f.top + 10, f.right, f.bottom}));
    EXPECT_TRUE(Pane().m_State.m_bRangePending);
    EXPECT_EQ(Pane().m_nDrawState, REDRAW_DRAW);
    // The band was shown once and taken away at the end.
    EXPECT_EQ(host.bands.front(), (std::pair<bool, bool>{false, true}));
    EXPECT_EQ(host.bands.back(), (std::pair<bool, bool>{true, false}));
    // The mode stays on; a frame of no width is not taken.
    EXPECT_EQ(pi.Mode(), EPointerMode::Frame);
    Pane().m_State.m_bRangePending = false;
    pi.OnLButtonDown(f.left + 10, f.top + 10, {});
    pi.OnLButtonUp(f.left + 10, f.top + 50);
    EXPECT_FALSE(Pane().m_State.m_bRangePending);
}

TEST_F(PaneInteraction, RectangleMarkingMarksTheSamplesInsideInEveryPane)
{
    const SDevRect f = Frame();
    ASSERT_TRUE(pi.RunMarkCommand(ID_MARK_RECTANGLE));
    EXPECT_EQ(pi.Mode(), EPointerMode::MarkRectangle);
    const SDevRect r{f.left, f.top, (f.left + f.right) / 2, (f.top + f.bottom) / 2};
    CSet expected;
    for (const auto& rec : Pane().m_State.m_BrowserList)
        if (rec && !rec->m_bHidden && rec->m_bInside && rec->m_nPointX >= r.left &&
            rec->m_nPointX <= r.right && rec->m_nPointY >= r.top && rec->m_nPointY <= r.bottom)
            expected.Add(rec->m_nElement);
    ASSERT_FALSE(expected.IsEmpty());
    w.doc->m_bSignifXMarked = true;
    pi.OnLButtonDown(r.left, r.top, {});
    pi.OnMouseMove(r.right, r.bottom);
    pi.OnLButtonUp(r.right, r.bottom);
    EXPECT_EQ(w.doc->GetMarkedSams().GetIntervalString(), expected.GetIntervalString());
    EXPECT_FALSE(w.doc->m_bSignifXMarked);
    // The pane draws the new marks only.
    EXPECT_EQ(Pane().m_nDrawState, REDRAW_MARKS);
    EXPECT_EQ(pi.Mode(), EPointerMode::MarkRectangle);
    // A click outside the frame ends the mode.
    pi.OnLButtonDown(f.right + 1, f.bottom + 1, {});
    EXPECT_EQ(pi.Mode(), EPointerMode::None);
    // Ctrl+U: every mark goes.
    ASSERT_TRUE(pi.RunMarkCommand(ID_UNMARK_ALL));
    EXPECT_TRUE(w.doc->GetMarkedSams().IsEmpty());
    EXPECT_EQ(Pane().m_nDrawState, REDRAW_COPY);
    // Reverse: every drawn sample.
    ASSERT_TRUE(pi.RunMarkCommand(ID_REVERSE_MARKING));
    EXPECT_EQ(w.doc->GetMarkedSams().GetSize(), w.doc->m_DocData.m_nNumSam);
}

TEST_F(PaneInteraction, OneByOneTogglesAndObjectInformationNeedsNoCtrl)
{
    const CBrowserInfo* rec = nullptr;
    for (const auto& r : Pane().m_State.m_BrowserList)
        if (r && r->m_bInside && !r->m_bHidden) {
            rec = r.get();
            break;
        }
    ASSERT_NE(rec, nullptr);
    pi.OnLButtonDown(rec->m_nPointX, rec->m_nPointY, {false, true, false});
    EXPECT_TRUE(host.info.empty());
    pi.OnLButtonDown(rec->m_nPointX, rec->m_nPointY, {});
    EXPECT_FALSE(host.info.empty());
    ASSERT_TRUE(pi.RunMarkCommand(ID_MARK_ONE_BY_ONE));
    pi.OnLButtonDown(rec->m_nPointX, rec->m_nPointY, {});
    EXPECT_TRUE(w.doc->GetMarkedSams().HasMember(rec->m_nElement));
    pi.OnLButtonDown(rec->m_nPointX, rec->m_nPointY, {});
    EXPECT_TRUE(w.doc->GetMarkedSams().IsEmpty());
}

TEST_F(PaneInteraction, ALostCaptureOrAnotherModeEndsTheMode)
{
    const SDevRect f = Frame();
    pi.StartMarkWithRectangle();
    pi.OnLButtonDown(f.left + 5, f.top + 5, {});
    pi.OnMouseMove(f.left + 50, f.top + 50);
    pi.OnCaptureLost();
    EXPECT_EQ(pi.Mode(), EPointerMode::None);
    EXPECT_FALSE(pi.IsTracking());
    EXPECT_TRUE(w.doc->GetMarkedSams().IsEmpty());
    // At most one mode at a time.
    pi.StartRotation();
    pi.StartMarkOneByOne();
    EXPECT_FALSE(Pane().m_State.m_bRotateMode);
    EXPECT_EQ(pi.Mode(), EPointerMode::MarkOneByOne);
    pi.DisableSpecialFunctions();
    EXPECT_FALSE(pi.IsInSpecialMode());
    // A mode takes the capture back at the next move after a click released it.
    pi.StartFrame(1);
    host.bCapture = false;
    pi.OnMouseMove(10, 10);
    EXPECT_TRUE(host.bCapture);
}

TEST_F(PaneInteraction, ShiftClickShowsThePlotFullScreenOnlyWithAPlot)
{
    const SDevRect f = Frame();
    pi.StartMarkOneByOne();
    pi.OnLButtonDown(f.left + 5, f.top + 5, {true, false, false});
    EXPECT_EQ(host.fullScreens, 1);
    // Every mode was switched off first.
    EXPECT_FALSE(pi.IsInSpecialMode());
    // Without a plot Shift+click falls through to the other cases.
    Pane().RemoveAllPlots();
    pi.OnLButtonDown(f.left + 5, f.top + 5, {true, false, false});
    EXPECT_EQ(host.fullScreens, 1);
    EXPECT_TRUE(host.info.empty());
}

TEST_F(PaneInteraction, MarkCommandsNeedTheirCodes)
{
    // No test set, no dialog, no outliers: the commands refuse.
    EXPECT_FALSE(pi.RunMarkCommand(ID_MARK_TEST_SAMPLES));
    EXPECT_FALSE(pi.RunMarkCommand(ID_MARK_EVENLY));
    EXPECT_FALSE(pi.RunMarkCommand(ID_MARK_SIGNIFICANT));
    EXPECT_FALSE(pi.RunMarkCommand(42400));
    Pane().m_State.m_bGraphic = false;
    EXPECT_FALSE(pi.RunMarkCommand(ID_MARK_RECTANGLE));
}

} // namespace

namespace {

TEST(PaneInteractionTestSet, TestSamplesOnlyMarksTheTestSamples)
{
    test::ScriptedHooks hooks;
    viewer_test::RegisterClasses();
    CPreViewerDoc doc;
    doc.SetResultDataPtr(viewer_test::MakeOliveOilPca("", "", true));
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    viewing_test::CFakePaneWindow window;
    CViewerView view(doc, window);
    window.view = &view;
    CViewerFrameUtil frame;
    frame.Init(false);
    std::array<CViewerView*, 7> views{};
    views[0] = &view;
    ASSERT_TRUE(frame.CreateClient(doc, nullptr, views));
    view.OnInitialUpdate();
    window.Paint();
    CFakeHost host;
    CViewerMarkDocument markDoc(doc, {});
    CPaneInteraction pi(view, host, markDoc);
    ASSERT_TRUE(view.GetSubView()->IsAllowed(CMD_MARK_TEST_SAMPLES));
    ASSERT_TRUE(pi.RunMarkCommand(ID_MARK_TEST_SAMPLES));
    // Samples 13 to 16 were the test set; the others are unmarked.
    EXPECT_EQ(doc.GetMarkedSams().GetIntervalString(), "13-16");
    EXPECT_EQ(pi.Marking().JustUnmarked().GetIntervalString(), "1-12");
    doc.OnCloseDocument();
}

} // namespace
