// The pointer modes of a pane over the oliveoil PCA's scores pane: rotation by zone and key, the
// frame cut at the plot frame, rectangle and one-by-one marking into the document, object
// information, Esc and a lost capture, and the Mark commands.

#include "ViewingFakes.h"

#include "../viewer/ViewerFixture.h"

#include "plotting/PlotTypes.h"
#include "support/ScriptedHooks.h"
#include "viewing/PaneInteraction.h"
#include "viewing/ViewCommands.h"

#include <gtest/gtest.h>

#include <optional>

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
    void DrawItemFeedback(const SDevRect* pRect, bool bLine, bool bDashed) override
    {
        feedback = pRect ? std::optional<SDevRect>(*pRect) : std::nullopt;
        bFeedbackLine = bLine;
        bFeedbackDashed = bDashed;
    }
    std::optional<SDevRect> feedback;
    bool bFeedbackLine = false;
    bool bFeedbackDashed = false;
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

TEST_F(PaneInteraction, ARebuiltPaneTakesTheResultsMarksAndTellsTheLinkedDocuments)
{
    struct SLink : IMarkLink {
        bool HasDependency(int32_t nKind) const override { return nKind == 4; }
        void NotifyMarkingType(bool bVars, bool bSams) override { types.push_back({bVars, bSams}); }
        void NotifyMarking(const CSet& s) override { sets.push_back(s.GetIntervalString()); }
        std::vector<std::pair<bool, bool>> types;
        std::vector<std::string> sets;
    } link;
    markDoc.SetLink(&link);
    w.doc->GetMarkedSams() = CSet("1,3");
    // The plot was built again: its next drawing asks for the document's marks.
    Pane().m_State.m_bRemark = true;
    Pane().m_nDrawState = REDRAW_DRAW;
    w.Window(0).Paint();
    CSet marked;
    for (const auto& r : Pane().m_State.m_BrowserList)
        if (r && r->m_bMarked)
            marked.Add(r->m_nElement);
    EXPECT_EQ(marked.GetIntervalString(), "1,3");
    ASSERT_EQ(link.types.size(), 1u);
    EXPECT_EQ(link.types[0], std::make_pair(false, true));
    EXPECT_EQ(link.sets[0], "1,3");
    // A copy of the image asks for nothing.
    w.Window(0).Paint();
    EXPECT_EQ(link.types.size(), 1u);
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

// --- draw items ---

namespace {

/// Draw-item dialogs that answer as scripted.
class CScriptedDrawDialogs : public IDrawItemDialogs {
public:
    bool TextProperties(STextProps& p) override
    {
        ++shown;
        p.sText = sText;
        return bOk;
    }
    bool LineProperties(SLineProps& p) override
    {
        ++shown;
        p.nWidth = 3;
        return bOk;
    }
    bool bOk = true;
    std::string sText = "peak";
    int shown = 0;
};

} // namespace

class PaneDrawItems : public PaneInteraction {
protected:
    PaneDrawItems() { pi.SetDrawDialogs(&dialogs); }
    /// Places a line by a drag from (x1, y1) to (x2, y2).
    void PlaceLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        ASSERT_TRUE(pi.RunDrawCommand(ID_DRAW_LINE));
        pi.OnLButtonDown(x1, y1, {});
        pi.OnMouseMove(x2, y2);
        pi.OnLButtonUp(x2, y2);
    }
    bool Enabled(int32_t nId) { return IsViewCommandEnabled(nId, ViewCommandState(w.View(0))); }
    CScriptedDrawDialogs dialogs;
};

TEST_F(PaneDrawItems, ALineIsPlacedByADragAndDrawnAfterThePlot)
{
    const SDevRect f = Frame();
    ASSERT_TRUE(Enabled(ID_DRAW_LINE));
    ASSERT_TRUE(pi.RunDrawCommand(ID_DRAW_LINE));
    EXPECT_EQ(pi.Mode(), EPointerMode::DrawItem);
    EXPECT_TRUE(host.bCapture);
    pi.OnMouseMove(f.left + 5, f.top + 5);
    EXPECT_EQ(host.cursor, CURSOR_PLACE);
    pi.OnLButtonDown(f.left + 10, f.top + 10, {});
    // The mode ends with the click; the drag sizes the line from the click.
    EXPECT_EQ(pi.Mode(), EPointerMode::None);
    EXPECT_TRUE(pi.IsDraggingItem());
    pi.OnMouseMove(f.left + 60, f.top + 30);
    ASSERT_TRUE(host.feedback.has_value());
    EXPECT_EQ(*host.feedback, (SDevRect{f.left + 10, f.top + 10, f.left + 60, f.top + 30}));
    EXPECT_TRUE(host.bFeedbackLine);
    pi.OnLButtonUp(f.right + 100, f.top + 30);
    EXPECT_FALSE(host.feedback.has_value());
    ASSERT_EQ(Pane().GetNoOfDrawings(), 1);
    const CDrawObject& l = *Pane().m_Drawings.front();
    EXPECT_EQ(l.m_DevRect, (SDevRect{f.left + 10, f.top + 10, f.right, f.top + 30}));
    EXPECT_TRUE(l.m_bShown);
    EXPECT_FALSE(host.bCapture);
    // The next paint draws it over the image copy.
    Pane().m_nDrawState = REDRAW_COPY;
    auto screen = w.Window(0).Paint();
    const auto lines = screen->surface.Of(CRecordingSurface::EKind::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().pts, (std::vector<SDevPoint>{{f.left + 10, f.top + 10}, {f.right, f.top + 30}}));
    // A click without a drag leaves no line behind.
    PlaceLine(f.left + 20, f.top + 20, f.left + 20, f.top + 20);
    EXPECT_EQ(Pane().GetNoOfDrawings(), 1);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(PaneDrawItems, ACancelledNewTextIsRemovedAndTheModeEnds)
{
    const SDevRect f = Frame();
    dialogs.bOk = false;
    ASSERT_TRUE(pi.RunDrawCommand(ID_DRAW_TEXT));
    pi.OnLButtonDown(f.left + 30, f.top + 30, {});
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(Pane().GetNoOfDrawings(), 0);
    EXPECT_EQ(pi.Mode(), EPointerMode::None);
    EXPECT_FALSE(host.bCapture);
    // Confirmed, the text sits at the click.
    dialogs.bOk = true;
    ASSERT_TRUE(pi.RunDrawCommand(ID_DRAW_TEXT));
    pi.OnLButtonDown(f.left + 30, f.top + 30, {});
    ASSERT_EQ(Pane().GetNoOfDrawings(), 1);
    const auto* t = dynamic_cast<const CDrawText*>(Pane().m_Drawings.front().get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_strText, "peak");
    EXPECT_EQ(t->m_DevRect.left, f.left + 30);
    EXPECT_EQ(t->m_DevRect.top, f.top + 30);
    // A click outside the frame places nothing and ends the mode.
    ASSERT_TRUE(pi.RunDrawCommand(ID_DRAW_TEXT));
    pi.OnLButtonDown(f.right + 1, f.top + 30, {});
    EXPECT_EQ(Pane().GetNoOfDrawings(), 1);
    EXPECT_EQ(pi.Mode(), EPointerMode::None);
}

TEST_F(PaneDrawItems, EscEndsADrawModeAndTheToolTipIsOffWhileItLasts)
{
    const SDevRect f = Frame();
    ASSERT_FALSE(w.View(0).GetToolTips().empty());
    const SToolTip tip = w.View(0).GetToolTips().front();
    const int32_t tx = (tip.rect.left + tip.rect.right) / 2, ty = (tip.rect.top + tip.rect.bottom) / 2;
    ASSERT_FALSE(w.View(0).ToolTipAt(tx, ty).empty());
    for (int32_t nId : {ID_DRAW_LINE, ID_DRAW_TEXT}) {
        ASSERT_TRUE(pi.RunDrawCommand(nId));
        EXPECT_EQ(pi.Mode(), EPointerMode::DrawItem);
        EXPECT_TRUE(w.View(0).ToolTipAt(tx, ty).empty());
        EXPECT_TRUE(pi.OnKeyDown(KEY_ESCAPE, {}));
        EXPECT_EQ(pi.Mode(), EPointerMode::None);
        EXPECT_FALSE(host.bCapture);
        EXPECT_EQ(w.View(0).ToolTipAt(tx, ty), tip.text);
    }
    // Placing an item ends the mode and brings the tool tip back.
    PlaceLine(f.left + 10, f.top + 10, f.left + 60, f.top + 10);
    EXPECT_EQ(w.View(0).ToolTipAt(tx, ty), tip.text);
    // Ellipse, rectangle and free drawing cannot be started.
    for (int32_t nId : {42407, 42408, 42410}) {
        EXPECT_FALSE(Enabled(nId)) << nId;
        EXPECT_FALSE(pi.RunDrawCommand(nId)) << nId;
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(PaneDrawItems, DeleteAndPropertiesOnlyWithASelectedItem)
{
    const SDevRect f = Frame();
    EXPECT_FALSE(Enabled(ID_DRAW_DELETE));
    EXPECT_FALSE(Enabled(ID_DRAW_PROPERTIES));
    EXPECT_FALSE(pi.RunDrawCommand(ID_DRAW_DELETE));
    PlaceLine(f.left + 10, f.top + 10, f.left + 60, f.top + 10);
    ASSERT_EQ(Pane().GetNoOfDrawings(), 1);
    EXPECT_FALSE(Enabled(ID_DRAW_DELETE));
    // Delete without a selected item does nothing.
    EXPECT_FALSE(pi.OnKeyDown(KEY_DELETE, {}));
    EXPECT_EQ(Pane().GetNoOfDrawings(), 1);
    // A click on the line selects it; the release ends the drag where it began.
    pi.OnLButtonDown(f.left + 30, f.top + 11, {});
    pi.OnLButtonUp(f.left + 30, f.top + 11);
    CDrawObject* l = Pane().m_Drawings.front().get();
    EXPECT_TRUE(l->m_bSelected);
    EXPECT_EQ(l->m_DevRect, (SDevRect{f.left + 10, f.top + 10, f.left + 60, f.top + 10}));
    EXPECT_TRUE(Enabled(ID_DRAW_DELETE));
    EXPECT_TRUE(Enabled(ID_DRAW_PROPERTIES));
    ASSERT_TRUE(pi.RunDrawCommand(ID_DRAW_PROPERTIES));
    EXPECT_EQ(l->m_nLineWidth, 3);
    // A click elsewhere drops the selection.
    pi.OnLButtonDown(f.right - 5, f.bottom - 5, {});
    EXPECT_FALSE(l->m_bSelected);
    EXPECT_FALSE(Enabled(ID_DRAW_DELETE));
    pi.OnLButtonDown(f.left + 30, f.top + 10, {SPointerKeys{false, false, true}});
    pi.OnLButtonUp(f.left + 30, f.top + 10);
    ASSERT_TRUE(pi.RunDrawCommand(ID_DRAW_DELETE));
    EXPECT_EQ(Pane().GetNoOfDrawings(), 0);
    EXPECT_FALSE(Enabled(ID_DRAW_DELETE));
}

TEST_F(PaneDrawItems, AnItemIsMovedAndSizedByADragAndTheArrowsMoveOnlyIt)
{
    const SDevRect f = Frame();
    PlaceLine(f.left + 10, f.top + 10, f.left + 60, f.top + 10);
    CDrawObject* l = Pane().m_Drawings.front().get();
    // The body moves the whole line.
    pi.OnLButtonDown(f.left + 30, f.top + 10, {});
    pi.OnMouseMove(f.left + 35, f.top + 20);
    EXPECT_FALSE(host.bFeedbackDashed);
    pi.OnLButtonUp(f.left + 35, f.top + 20);
    EXPECT_EQ(l->m_DevRect, (SDevRect{f.left + 15, f.top + 20, f.left + 65, f.top + 20}));
    // The second end sizes it about the first.
    pi.OnLButtonDown(f.left + 65, f.top + 20, {});
    pi.OnMouseMove(f.left + 80, f.top + 40);
    EXPECT_TRUE(host.bFeedbackDashed);
    pi.OnLButtonUp(f.left + 80, f.top + 40);
    EXPECT_EQ(l->m_DevRect, (SDevRect{f.left + 15, f.top + 20, f.left + 80, f.top + 40}));
    ASSERT_TRUE(l->m_bSelected);
    // The arrows move the selected item by a pixel and are taken: no component step follows.
    EXPECT_TRUE(pi.OnKeyDown(KEY_RIGHT, {}));
    EXPECT_TRUE(pi.OnKeyDown(KEY_DOWN, {}));
    EXPECT_EQ(l->m_DevRect, (SDevRect{f.left + 16, f.top + 21, f.left + 81, f.top + 41}));
    EXPECT_TRUE(pi.OnKeyDown(KEY_DELETE, {}));
    EXPECT_EQ(Pane().GetNoOfDrawings(), 0);
    EXPECT_FALSE(pi.OnKeyDown(KEY_RIGHT, {}));
}

TEST_F(PaneDrawItems, AStoredEllipseIsSelectedMovedAndSized)
{
    const SDevRect f = Frame();
    CDrawObject* e = Pane().AddDrawing(drawEllipse);
    ASSERT_NE(e, nullptr);
    e->SetDeviceRect({f.left + 20, f.top + 20, f.left + 60, f.top + 40});
    // Its body moves it.
    pi.OnLButtonDown(f.left + 40, f.top + 30, {});
    pi.OnMouseMove(f.left + 50, f.top + 35);
    pi.OnLButtonUp(f.left + 50, f.top + 35);
    EXPECT_TRUE(e->m_bSelected);
    EXPECT_EQ(e->m_DevRect, (SDevRect{f.left + 30, f.top + 25, f.left + 70, f.top + 45}));
    // Its last corner sizes it about the first.
    pi.OnLButtonDown(f.left + 70, f.top + 45, {});
    EXPECT_TRUE(pi.IsDraggingItem());
    pi.OnMouseMove(f.left + 90, f.top + 55);
    EXPECT_TRUE(host.bFeedbackDashed);
    EXPECT_FALSE(host.bFeedbackLine);
    pi.OnLButtonUp(f.left + 90, f.top + 55);
    EXPECT_EQ(e->m_DevRect, (SDevRect{f.left + 30, f.top + 25, f.left + 90, f.top + 55}));
    // The arrows move it; Delete removes it.
    EXPECT_TRUE(pi.OnKeyDown(KEY_LEFT, {}));
    EXPECT_EQ(e->m_DevRect.left, f.left + 29);
    EXPECT_TRUE(Enabled(ID_DRAW_DELETE));
    ASSERT_TRUE(pi.RunDrawCommand(ID_DRAW_DELETE));
    EXPECT_EQ(Pane().GetNoOfDrawings(), 0);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
