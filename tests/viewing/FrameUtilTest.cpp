// The frame's pane commands on a result viewer of the oliveoil PCA: Go To, Copy To, the initial
// arrangement by the pane mask, redraws, palette notices and the significance levels.

#include "ViewingFakes.h"

#include "plotting/DocData.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "results/ResData.h"
#include "store/UserDefs.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using viewing_test::SViewerWindow;

/// The current user's defaults for the viewer parts.
struct SUserContext : IViewerContext {
    SUserContext() : old(SetViewerContext(this)) {}
    ~SUserContext() override { SetViewerContext(old); }
    CUserDefs* GetCurUserDefs() override { return &defs; }
    int32_t GetCurFileTypeCode() override { return 0; }
    CUserDefs defs;
    IViewerContext* old;
};

class FrameUtil : public testing::Test {
protected:
    test::ScriptedHooks hooks;
};

TEST_F(FrameUtil, GoToAQuarterShowsTheQuartersAndChecksItsItemOnly)
{
    SViewerWindow w;
    ASSERT_EQ(w.frame.ActivePane(), 0);
    CDirectory& dir = w.doc->GetResult()->GetDefaultsDirectory();
    // Go To writes into the pane directories that exist only.
    for (int k = 0; k <= 6; ++k)
        dir.DeleteDirectory(std::string(DIR_VIEWER_DEFAULTS) + "\\SETTINGS\\SUBVIEW" + std::to_string(k));
    for (int k : {0, 3, 6})
        ASSERT_TRUE(dir.CreateDirectory(std::string(DIR_VIEWER_DEFAULTS) + "\\SETTINGS\\SUBVIEW" +
                                        std::to_string(k)));

    w.frame.WindowGoto(3);
    EXPECT_EQ(w.frame.Split().GetMode(), SPLIT_QUAD);
    EXPECT_EQ(w.frame.ActivePane(), 3);
    EXPECT_EQ(w.doc->GetActiveSubView(), 3);
    EXPECT_EQ(w.frame.Split().VisiblePanes(), (std::vector<int32_t>{3, 4, 5, 6}));
    for (int32_t n = 0; n <= 6; ++n)
        EXPECT_EQ(w.frame.IsGotoChecked(n), n == 3) << n;
    // The new active view has the focus.
    EXPECT_GT(w.Window(3).focus, 0);
    int32_t v = -1;
    EXPECT_TRUE(
        dir.GetDirItemInt(std::string(DIR_VIEWER_DEFAULTS) + "\\SETTINGS\\SUBVIEW6", "ActiveView", v));
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(dir.GetDirItemInt(std::string(DIR_VIEWER_DEFAULTS) + "\\SETTINGS\\SUBVIEW3", "PlotID", v));
    EXPECT_EQ(v, w.Pane(3).GetPlotID());
    EXPECT_FALSE(dir.GetDirItemInt(std::string(DIR_VIEWER_DEFAULTS) + "\\SETTINGS\\SUBVIEW0", "PlotID", v));
    EXPECT_FALSE(dir.DirectoryExists(std::string(DIR_VIEWER_DEFAULTS) + "\\SETTINGS\\SUBVIEW4"));
}

TEST_F(FrameUtil, CopyToFillsAndActivatesThePane)
{
    SViewerWindow w;
    ASSERT_TRUE(w.Pane(0).HasPlot());
    // Not into the active pane itself.
    EXPECT_FALSE(w.frame.EnableCopyTo(0));
    EXPECT_TRUE(w.frame.EnableCopyTo(6));
    w.frame.WindowCopyTo(6);
    EXPECT_EQ(w.frame.Split().GetMode(), SPLIT_QUAD);
    EXPECT_EQ(w.frame.ActivePane(), 6);
    ASSERT_TRUE(w.Pane(6).HasPlot());
    EXPECT_EQ(w.Pane(6).GetPlotID(), w.Pane(0).GetPlotID());
    // The copy is drawn at once.
    EXPECT_EQ(w.Window(6).Drawings(), 1);
    // Pane 3 has no plot: nothing can be copied from it.
    w.frame.WindowGoto(3);
    for (int32_t n = 0; n <= 6; ++n)
        EXPECT_FALSE(w.frame.EnableCopyTo(n)) << n;
    w.frame.WindowCopyTo(4);
    EXPECT_FALSE(w.Pane(4).HasPlot());
}

TEST_F(FrameUtil, AnActivatedPaneLeavesItsOptionsAsTheUsersDefaults)
{
    SViewerWindow w;
    SUserContext user;
    const int32_t type = w.Pane(0).m_nCurPlotType;
    const bool grid = user.defs.GetViewerDefs().GetOptions(type).Get_bGrid();
    w.frame.WindowCopyTo(6);
    w.Pane(6).GetSubOpt().Set_bGrid(!grid);
    // Activating the pane with a plot stores its options; an empty pane stores nothing.
    w.frame.WindowGoto(3);
    EXPECT_EQ(user.defs.GetViewerDefs().GetOptions(type).Get_bGrid(), grid);
    w.frame.WindowGoto(6);
    EXPECT_EQ(user.defs.GetViewerDefs().GetOptions(type).Get_bGrid(), !grid);
    // A click on the empty pane beside it leaves them.
    w.Pane(6).GetSubOpt().Set_bGrid(grid);
    w.frame.OnPaneClicked(4);
    EXPECT_EQ(w.frame.ActivePane(), 4);
    EXPECT_EQ(user.defs.GetViewerDefs().GetOptions(type).Get_bGrid(), !grid);
    // The frame's activation activates its active pane again, which stores them too.
    w.frame.OnPaneClicked(6);
    EXPECT_EQ(user.defs.GetViewerDefs().GetOptions(type).Get_bGrid(), grid);
    w.Pane(6).GetSubOpt().Set_bGrid(!grid);
    w.frame.OnFrameActivated(true);
    EXPECT_EQ(w.frame.ActivePane(), 6);
    EXPECT_EQ(user.defs.GetViewerDefs().GetOptions(type).Get_bGrid(), !grid);
}

TEST_F(FrameUtil, AnActivatedPaneShowsItsResultInTheTextWarningsBar)
{
    // Regression: the bar kept the warnings of the result shown before.
    SViewerWindow w;
    std::vector<std::pair<const CSubView*, const CResData*>> shown;
    CSubView::SetSiblingUpdater([&](CSubView& pane, int32_t nKind, const std::string* pTitle) {
        if (nKind == 3 && pTitle)
            shown.emplace_back(&pane, pane.GetDocData() ? pane.GetDocData()->ResData() : nullptr);
    });
    struct SRestore {
        ~SRestore() { CSubView::SetSiblingUpdater(nullptr); }
    } restore;
    const CResData* r = w.doc->GetResult();
    w.frame.WindowGoto(3);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), std::make_pair(static_cast<const CSubView*>(&w.Pane(3)), r));
    w.frame.OnPaneClicked(5);
    EXPECT_EQ(shown.back(), std::make_pair(static_cast<const CSubView*>(&w.Pane(5)), r));
    // The frame's activation (its tab brought to the front) shows it again.
    shown.clear();
    w.frame.OnFrameActivated(true);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back(), std::make_pair(static_cast<const CSubView*>(&w.Pane(5)), r));
}

TEST_F(FrameUtil, ThePaneMaskArrangesTheWindow)
{
    struct SCase {
        uint32_t mask;
        int32_t mode, active;
    };
    // The whole window wins over the halves, the halves over the quarters.
    for (const SCase& c :
         {SCase{0x1 | 0x8, SPLIT_SINGLE, 0}, SCase{0x2 | 0x8, SPLIT_COLUMNS, 1},
          SCase{0x6 | 0x80, SPLIT_ROWS, 1}, SCase{0x40, SPLIT_QUAD, 3}, SCase{0, SPLIT_SINGLE, 0}}) {
        SViewerWindow w(c.mask, true);
        EXPECT_EQ(w.frame.Split().GetMode(), c.mode) << c.mask;
        EXPECT_EQ(w.frame.ActivePane(), c.active) << c.mask;
    }
    // Not embedded, the frame then goes to the document's initial pane.
    SViewerWindow w(0x2 | 0x8, false);
    EXPECT_EQ(w.frame.Split().GetMode(), SPLIT_SINGLE);
}

TEST_F(FrameUtil, RedrawsReachTheVisiblePanesOnly)
{
    SViewerWindow w;
    w.frame.WindowCopyTo(4);
    for (int k = 0; k <= 6; ++k)
        w.Window(k).bInvalid = false;
    w.frame.RedrawVisibleSubviews(REDRAW_COPY);
    for (int32_t k = 0; k <= 6; ++k) {
        EXPECT_EQ(w.Window(k).bInvalid, k >= 3) << k;
        if (k >= 3) {
            EXPECT_EQ(w.Pane(k).m_nDrawState, REDRAW_COPY) << k;
        }
    }
    // A hidden pane keeps its state.
    w.frame.RedrawOne(0, REDRAW_MARKS);
    EXPECT_EQ(w.Pane(0).m_nDrawState, REDRAW_DRAW);
    // The whole window alone is always drawn again.
    w.frame.WindowGoto(0);
    w.frame.RedrawVisibleSubviews(REDRAW_MARKS);
    EXPECT_GE(w.Window(0).Drawings(), 1);
    EXPECT_EQ(w.Pane(0).m_nDrawState, REDRAW_COPY);
}

TEST_F(FrameUtil, PaletteNoticesRepaintTheVisiblePanes)
{
    SViewerWindow w;
    for (int32_t kind : {0, 1003, PALETTE_REALISED, PALETTE_CHANGED}) {
        w.Window(0).bInvalid = w.Window(1).bInvalid = false;
        w.Window(0).Paint();
        w.Window(0).bInvalid = false;
        w.frame.OnPaletteNotify(kind);
        const bool bRedraw = kind == PALETTE_REALISED || kind == PALETTE_CHANGED;
        EXPECT_EQ(w.Window(0).bInvalid, bRedraw) << kind;
        EXPECT_EQ(w.Pane(0).m_nDrawState, bRedraw ? REDRAW_DRAW : REDRAW_COPY) << kind;
        EXPECT_FALSE(w.Window(1).bInvalid);
    }
}

TEST(Significance, ChoicesByResultAndPlot)
{
    struct SCase {
        int32_t type, plot, level;
        std::vector<std::string> entries;
        int32_t selection, setLevel;
    };
    const std::vector<std::string> classes = {"None", "0.1%", "0.5%", "1%", "5%", "10%", "25%"};
    const std::vector<std::string> table = {"0.1%", "0.5%", "1%", "5%", "10%", "25%"};
    const std::vector<std::string> effects = {"0.5%", "1%", "5%", "10%"};
    const SCase cases[] = {
        {1031, 56, 0, classes, 0, -1}, {1031, 57, 3, classes, 3, -1}, {1031, 62, 0, table, 3, 4},
        {1031, 62, 2, table, 1, -1},   {1020, 42, 3, effects, 1, -1}, {1011, 2, 4, {}, -1, -1},
    };
    for (const SCase& c : cases) {
        const SSignificanceChoice s = SignificanceChoice(c.type, c.plot, c.level);
        EXPECT_EQ(s.entries, c.entries) << c.type << " " << c.plot;
        EXPECT_EQ(s.nSelection, c.selection) << c.type << " " << c.plot;
        EXPECT_EQ(s.nSetLevel, c.setLevel) << c.type << " " << c.plot;
        if (c.selection >= 0 && c.setLevel < 0) {
            EXPECT_EQ(SignificanceFromEntry(c.type, c.plot, c.selection), c.level) << c.type << " " << c.plot;
        }
    }
    // The second of the four levels of an effects result is level 3 ("1%").
    EXPECT_EQ(SignificanceFromEntry(1020, 0, 1), 3);
    EXPECT_EQ(SignificanceFromEntry(1011, 0, 1), -1);
}

TEST_F(FrameUtil, ALevelReachesTheDocumentOfAResult)
{
    SViewerWindow w;
    EXPECT_EQ(w.frame.GetResultType(), w.doc->GetResult()->GetFileTypeCode());
    EXPECT_TRUE(w.frame.FillSignificanceChoice().entries.empty());
    w.frame.SetSignificanceLevel(5);
    EXPECT_EQ(w.frame.GetSignificanceLevel(), 5);
    // The scores do not depend on the level: no redraw and no tool bar.
    EXPECT_EQ(w.Pane(0).m_nDrawState, REDRAW_DRAW);
    EXPECT_FALSE(w.frame.IsMainToolBarEnabled());
}

} // namespace
