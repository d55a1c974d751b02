// The pane view's drawing on recording surfaces with a fake clock: what each redraw state paints,
// resizes, Esc, a failing layout, tool tips, document hints and changed settings.

#include "ViewingFakes.h"

#include "plotting/Layout.h"
#include "plotting/PaneFactories.h"
#include "plotting/PlotTypes.h"
#include "plotting/ViewerContext.h"
#include "sets/Set.h"
#include "store/UserDefs.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

using viewing_test::CFakeImage;
using viewing_test::SViewerWindow;

class ViewerView : public testing::Test {
protected:
    test::ScriptedHooks hooks;
};

int Records(const CFakeImage* img)
{
    return img ? static_cast<int>(img->surface.records.size()) : 0;
}

TEST_F(ViewerView, EachRedrawStatePaintsItsPart)
{
    SViewerWindow w;
    auto& win = w.Window(0);
    CSubView& pane = w.Pane(0);
    ASSERT_EQ(pane.m_nDrawState, REDRAW_DRAW);

    // 4: the plot is drawn into the image, then copied.
    auto screen = win.Paint();
    EXPECT_EQ(win.Drawings(), 1);
    ASSERT_FALSE(win.images.empty());
    EXPECT_GT(Records(win.images.back()), 0);
    EXPECT_EQ(screen->events, std::vector<std::string>{"copy"});
    EXPECT_EQ(screen->Marks(), 0u);
    EXPECT_EQ(pane.m_nDrawState, REDRAW_COPY);
    EXPECT_EQ(win.statusTexts.front(), "Drawing " + GetStrPlotType(PT_2V) + " - press ESC to abort!");
    // The previous status text is back.
    EXPECT_EQ(win.status, "Ready");

    // A marked point: 3 copies and marks; 1 marks only; both leave 3.
    pane.m_State.m_BrowserList.front()->m_bMarked = true;
    const int before = Records(win.images.back());
    screen = win.Paint();
    EXPECT_EQ(screen->events, std::vector<std::string>{"copy"});
    EXPECT_GT(screen->Marks(), 0u);
    EXPECT_EQ(pane.m_nDrawState, REDRAW_COPY);
    pane.m_nDrawState = REDRAW_MARKS;
    screen = win.Paint();
    EXPECT_TRUE(screen->events.empty());
    EXPECT_GT(screen->Marks(), 0u);
    EXPECT_EQ(pane.m_nDrawState, REDRAW_COPY);
    EXPECT_EQ(win.Drawings(), 1);
    EXPECT_EQ(Records(win.images.back()), before);
}

TEST_F(ViewerView, AFirstDrawingMarksTheDocumentsSamples)
{
    SViewerWindow w;
    w.doc->GetMarkedSams() = CSet("1,3");
    auto& win = w.Window(0);
    // 4: drawn into the image, copied, then the document's marks over the copy.
    auto screen = win.Paint();
    EXPECT_EQ(win.Drawings(), 1);
    EXPECT_EQ(screen->events, std::vector<std::string>{"copy"});
    EXPECT_GT(screen->Marks(), 0u);
    const auto& list = w.Pane(0).m_State.m_BrowserList;
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const auto& r) { return r->m_bMarked; }), 2);
    // The image itself holds no marks: a copy without them is the drawing alone.
    w.Pane(0).m_nDrawState = REDRAW_COPY;
    for (auto& r : w.Pane(0).m_State.m_BrowserList)
        r->m_bMarked = false;
    EXPECT_EQ(win.Paint()->Marks(), 0u);
    EXPECT_EQ(win.Drawings(), 1);
}

TEST(DrawingStatus, TablesOmitTheEscHint)
{
    struct SCase {
        int32_t type;
        bool table;
    };
    for (const SCase& c : {SCase{PT_1V, false}, SCase{PT_2V, false}, SCase{PT_TABLE, false},
                           SCase{PT_NUM_ANOVA, true}, SCase{PT_NUM_CLASS, true}, SCase{PT_MULT_COMP, false},
                           SCase{PT_INT_EFF, false}, SCase{PT_NUM_CROSSCORR, true}}) {
        EXPECT_EQ(IsTablePlotType(c.type), c.table) << c.type;
        const std::string s = DrawingStatusText(c.type);
        EXPECT_EQ(s.rfind("Drawing " + GetStrPlotType(c.type), 0), 0u) << c.type;
        EXPECT_EQ(s.find(" - press ESC to abort!") == std::string::npos, c.table) << c.type;
    }
}

TEST_F(ViewerView, AResizeBurstMakesImagesAndOneDrawingAfterTheLast)
{
    SViewerWindow w;
    auto& win = w.Window(0);
    win.Paint();
    ASSERT_EQ(win.Drawings(), 1);
    const size_t images = win.images.size();
    for (int k = 1; k <= 5; ++k) {
        win.cx = 400 + 10 * k;
        w.View(0).OnSize(false, win.cx, win.cy);
        win.Advance(40);
        // A paint meanwhile shows the new, empty image.
        EXPECT_EQ(win.Paint()->events, std::vector<std::string>{"copy"});
    }
    EXPECT_EQ(win.images.size(), images + 5);
    EXPECT_EQ(win.Drawings(), 1);
    EXPECT_TRUE(w.View(0).IsRepaintPending());
    win.Advance(100);
    EXPECT_FALSE(w.View(0).IsRepaintPending());
    ASSERT_TRUE(win.bInvalid);
    win.Paint();
    EXPECT_EQ(win.Drawings(), 2);
    EXPECT_EQ(w.View(0).ImageSize(), (std::array<int32_t, 2>{450, 300}));
    // The same size, a minimised window and a tab in the background keep the image.
    w.View(0).OnSize(false, 450, 300);
    w.View(0).OnSize(true, 10, 10);
    win.bShown = false;
    w.View(0).OnSize(false, 200, 100);
    EXPECT_EQ(win.images.size(), images + 5);
    EXPECT_FALSE(w.View(0).IsRepaintPending());
}

TEST_F(ViewerView, EscLeavesThePartialPictureWithoutTips)
{
    SViewerWindow w;
    auto& win = w.Window(0);
    hooks.PressEscAtPoll(3);
    auto screen = win.Paint();
    EXPECT_EQ(screen->events, std::vector<std::string>{"copy"});
    EXPECT_TRUE(w.Pane(0).HasPlot());
    EXPECT_EQ(w.Pane(0).m_nDrawState, REDRAW_COPY);
    EXPECT_FALSE(w.View(0).AreToolTipsOn());
    EXPECT_FALSE(w.View(0).IsObjectInfoOn());
    // The next paint copies the partial picture.
    win.Paint();
    EXPECT_EQ(win.Drawings(), 1);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ViewerView, TheCopyTimerRunsOnlyWhileAPlotDraws)
{
    SViewerWindow w;
    auto& win = w.Window(0);
    // A slow drawing: the clock passes the copy period at every Esc poll.
    struct CSlowHooks : test::ScriptedHooks {
        viewing_test::CFakePaneWindow* pWin = nullptr;
        int copies = 0;
        bool PollDrawingEscape() override
        {
            const int paints = pWin->paints;
            pWin->Advance(TIMER_BLIT_MS);
            copies += pWin->paints - paints;
            return false;
        }
    } slow;
    slow.pWin = &win;
    win.Paint();
    // Every period repainted the partly drawn image, which drew nothing new.
    EXPECT_GT(slow.copies, 0);
    EXPECT_EQ(win.Drawings(), 1);
    EXPECT_TRUE(win.timers.empty());
}

TEST_F(ViewerView, AnotherPaneWaitsUntilTheDrawingEnds)
{
    SViewerWindow w;
    w.frame.WindowCopyTo(6);
    auto& first = w.Window(6);
    auto& other = w.Window(3);
    w.frame.WindowCopyTo(3);
    ASSERT_TRUE(w.Pane(3).HasPlot());
    // Pane 3 is asked to paint while pane 6 draws: it only shows its image meanwhile.
    struct CPaintingHooks : test::ScriptedHooks {
        viewing_test::CFakePaneWindow* pOther = nullptr;
        std::vector<std::string> events;
        bool PollDrawingEscape() override
        {
            if (events.empty())
                events = pOther->Paint()->events;
            return false;
        }
    } nested;
    nested.pOther = &other;
    w.Pane(3).m_nDrawState = REDRAW_DRAW;
    w.Pane(6).m_nDrawState = REDRAW_DRAW;
    const int drawings = other.Drawings();
    other.bInvalid = false;
    first.Paint();
    EXPECT_EQ(nested.events, std::vector<std::string>{"copy"});
    EXPECT_EQ(other.Drawings(), drawings);
    // Then it is painted again and draws.
    EXPECT_TRUE(other.bInvalid);
    EXPECT_FALSE(CViewerView::IsAnyDrawing());
    other.Paint();
    EXPECT_EQ(other.Drawings(), drawings + 1);
}

TEST_F(ViewerView, AResizeWhileDrawingWaitsForTheDrawingsEnd)
{
    SViewerWindow w;
    auto& win = w.Window(0);
    win.Paint();
    struct CResizingHooks : test::ScriptedHooks {
        SViewerWindow* pW = nullptr;
        bool bDone = false;
        bool PollDrawingEscape() override
        {
            if (!bDone) {
                bDone = true;
                pW->Window(0).cx = 500;
                pW->View(0).OnSize(false, 500, 300);
            }
            return false;
        }
    } resizing;
    resizing.pW = &w;
    const size_t images = win.images.size();
    w.View(0).InvalidatePane();
    win.Paint();
    // The drawing kept its image; afterwards the pane is painted again and draws at the new size.
    EXPECT_EQ(win.images.size(), images);
    EXPECT_TRUE(win.bInvalid);
    win.Paint();
    EXPECT_EQ(w.View(0).ImageSize(), (std::array<int32_t, 2>{500, 300}));
    EXPECT_EQ(win.Drawings(), 3);
}

class CFailingLayout : public CLayout {
public:
    void CalcPlotRange() override {}
    bool PreInitPlot() override { return true; }
    void InitPlotView() override {}
    void PlotIDLine() override {}
    void DrawFrame() override {}
    void Plot() override { throw std::runtime_error("no room for the plot"); }
    void PostPlot() override {}
};

TEST_F(ViewerView, AFailedDrawingClearsThePane)
{
    CScopedLayoutEntry failing(
        PT_2V, PL_ANY, [] { return std::make_unique<CFailingLayout>(); }, true);
    SViewerWindow w;
    ASSERT_TRUE(w.Pane(0).HasPlot());
    auto screen = w.Window(0).Paint();
    EXPECT_FALSE(w.Pane(0).HasPlot());
    EXPECT_EQ(screen->events, std::vector<std::string>{"fill"});
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("Unable to complete drawing"), std::string::npos);
    EXPECT_FALSE(w.View(0).AreToolTipsOn());
    // The empty pane paints its background from now on.
    EXPECT_EQ(w.Window(0).Paint()->events, std::vector<std::string>{"fill"});
    EXPECT_EQ(w.Window(0).statusTexts.back(), "Ready");
}

TEST_F(ViewerView, APaneWithoutALayoutKeepsItsPlots)
{
    SViewerWindow w;
    // A numeric display without its table shows the graph.
    w.Pane(0).m_State.m_bGraphic = false;
    EXPECT_EQ(w.Window(0).Paint()->events, std::vector<std::string>{"copy"});
    EXPECT_TRUE(w.Pane(0).m_State.m_bGraphic);
    // Plots whose layout is not there (a type not built yet) stay; the pane shows the background.
    w.Pane(0).m_pPlotLayout.reset();
    w.View(0).InvalidatePane();
    EXPECT_EQ(w.Window(0).Paint()->events, std::vector<std::string>{"fill"});
    EXPECT_TRUE(w.Pane(0).HasPlot());
    EXPECT_TRUE(hooks.internalErrors.empty());
    EXPECT_TRUE(hooks.boxes.empty());
}

/// The current user's defaults for the viewer parts.
struct SUserContext : IViewerContext {
    SUserContext() : old(SetViewerContext(this)) {}
    ~SUserContext() override { SetViewerContext(old); }
    CUserDefs* GetCurUserDefs() override { return &defs; }
    int32_t GetCurFileTypeCode() override { return 0; }
    CUserDefs defs;
    IViewerContext* old;
};

TEST_F(ViewerView, LargePlotsGetNoTipsButKeepTheObjectInformation)
{
    SViewerWindow w;
    SUserContext user;
    ASSERT_TRUE(user.defs.GetVwDisableBrowserForLargeModels());
    CSubView& pane = w.Pane(0);
    for (const int32_t n : {5000, 5001}) {
        pane.m_State.m_BrowserList.clear();
        pane.CreateBrowserList(n);
        for (int32_t k = 0; k < n; ++k) {
            CBrowserInfo& r = *pane.m_State.m_BrowserList[static_cast<size_t>(k)];
            r.m_bHidden = k == 0;
            r.m_bInside = true;
            r.m_rcHit = {k % 100 * 4, k / 100 * 4, k % 100 * 4 + 3, k / 100 * 4 + 3};
            r.m_sLabel = std::to_string(k + 1) + ": S" + std::to_string(k + 1);
        }
        w.View(0).UpdateBrowserInfo(true);
        EXPECT_EQ(w.View(0).AreToolTipsOn(), n == 5000) << n;
        EXPECT_TRUE(w.View(0).IsObjectInfoOn()) << n;
        if (n == 5000) {
            // The hidden point has no tip; the others are numbered from 1.
            EXPECT_EQ(w.View(0).GetToolTips().size(), 4999u);
            EXPECT_EQ(w.View(0).GetToolTips().front().nId, 1);
            EXPECT_EQ(w.View(0).ToolTipAt(5, 1), "2: S2");
            EXPECT_EQ(w.View(0).ToolTipAt(1, 1), "");
        } else {
            EXPECT_TRUE(w.View(0).GetToolTips().empty());
        }
    }
    user.defs.SetVwDisableBrowserForLargeModels(false);
    w.View(0).UpdateBrowserInfo(true);
    EXPECT_TRUE(w.View(0).AreToolTipsOn());
}

TEST_F(ViewerView, HintsRedrawOrRemarkTheirPanes)
{
    SViewerWindow w;
    auto& win = w.Window(0);
    win.Paint();
    struct SCase {
        int32_t hint;
        const char* panes;
        bool invalid;
        int32_t state;
    };
    for (const SCase& c :
         {SCase{HINT_MARKS, "3-6", false, REDRAW_COPY}, SCase{HINT_MARKS, "0,2", true, REDRAW_COPY},
          SCase{HINT_REDRAW, "", true, REDRAW_DRAW}}) {
        win.Paint();
        w.Pane(0).m_nDrawState = REDRAW_MARKS;
        win.bInvalid = false;
        const CSet panes(c.panes);
        w.View(0).OnUpdate(c.hint, &panes);
        EXPECT_EQ(win.bInvalid, c.invalid) << c.hint << " " << c.panes;
        EXPECT_EQ(w.Pane(0).m_nDrawState, c.invalid ? c.state : REDRAW_MARKS) << c.hint << " " << c.panes;
    }
    // A missing set is reported and counts as empty.
    hooks.SetContinueOnInternalError(true);
    win.bInvalid = false;
    w.View(0).OnUpdate(HINT_MARKS, nullptr);
    EXPECT_FALSE(win.bInvalid);
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

TEST_F(ViewerView, ChangedSettingsRedrawOnlyAPaneWithAPlot)
{
    SViewerWindow w;
    w.Window(0).Paint();
    w.Window(1).Paint();
    const size_t images = w.Window(0).images.size();
    w.View(0).OnViewerSettingsChanged(0);
    w.View(1).OnViewerSettingsChanged(SETTINGS_PLOT_OPTIONS | SETTINGS_COLOURS);
    EXPECT_FALSE(w.doc->GetModifiedState(2));
    EXPECT_EQ(w.Pane(0).m_nDrawState, REDRAW_COPY);
    // New colours: a new image, drawn again; the document is modified.
    w.View(0).OnViewerSettingsChanged(SETTINGS_COLOURS);
    EXPECT_EQ(w.Window(0).images.size(), images + 1);
    EXPECT_EQ(w.Pane(0).m_nDrawState, REDRAW_DRAW);
    EXPECT_TRUE(w.doc->GetModifiedState(2));
}

TEST_F(ViewerView, GraphicalOnAGraphicalPaneChangesNothing)
{
    SViewerWindow w;
    w.Window(0).Paint();
    w.Window(0).bInvalid = false;
    w.View(0).OnGraphical();
    EXPECT_FALSE(w.Window(0).bInvalid);
    EXPECT_EQ(w.Pane(0).m_nDrawState, REDRAW_COPY);
    // Numerical is refused by a pane without a numeric display, but remembered as the choice.
    w.View(0).OnNumerical();
    EXPECT_TRUE(w.Pane(0).m_State.m_bGraphic);
    EXPECT_FALSE(w.View(0).IsGraphicalChoice());
    EXPECT_TRUE(w.Pane(0).GetSubOpt().Get_bNumeric());
}

TEST_F(ViewerView, ClearEmptiesThePane)
{
    SViewerWindow w;
    w.Window(0).Paint();
    ASSERT_TRUE(w.View(0).AreToolTipsOn());
    w.View(0).OnClear();
    EXPECT_FALSE(w.Pane(0).HasPlot());
    EXPECT_FALSE(w.View(0).AreToolTipsOn());
    EXPECT_TRUE(w.Window(0).bInvalid);
    const auto screen = w.Window(0).Paint();
    EXPECT_EQ(screen->events, std::vector<std::string>{"fill"});
    EXPECT_NE(std::find(w.Window(0).statusTexts.begin(), w.Window(0).statusTexts.end(),
                        "Clearing Browser Information"),
              w.Window(0).statusTexts.end());
}

} // namespace
