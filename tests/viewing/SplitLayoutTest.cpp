// The split layout: arrangement codes, pane geometry, activation repaints and the extent it hands
// to the document.

#include "ViewingFakes.h"

#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using viewing_test::CFakeFrameWindow;

/// A window that lets every activation reach the layout, as the frame's views do.
class CSplitWindow : public ISplitWindow {
public:
    // Only the reference is stored, so the layout must outlive this window.
    explicit CSplitWindow(CSplitLayout& l) : layout(l) {}
    void ShowPane(int32_t n, bool b) override { frame.ShowPane(n, b); }
    void MovePane(int32_t n, const SDevRect& r) override { frame.MovePane(n, r); }
    void InvalidateRect(const SDevRect& r, bool bErase) override { frame.InvalidateSplit(r, bErase); }
    // Calls back into the layout while the layout may still be switching panes, so the tests also
    // cover this re-entry.
    void SetActiveView(int32_t n) override { layout.ActivateMe(n); }
    CSplitLayout& layout;
    CFakeFrameWindow frame;
};

// The member order matters: the layout is built before the window that refers to it, and
// Initialize runs in the body, when both exist.
struct SLayout {
    explicit SLayout(int32_t code = 7) : window(layout) { bOk = layout.Initialize(code, &window); }
    test::ScriptedHooks hooks;
    CSplitLayout layout;
    CSplitWindow window;
    bool bOk = false;
};

TEST(SplitLayout, ArrangementCodesGiveTheirPanes)
{
    struct SCase {
        int32_t code;
        bool ok;
        int32_t first, last;
        bool single, dbl, quad;
    };
    // The accepted codes add up 1 for the single pane 0, 2 for the halves 1 and 2, and 4 for the
    // quarters 3 to 6. Of the sums, 3 and 7 are accepted, but 5 and 6 are refused like 0.
    const SCase cases[] = {
        {1, true, 0, 0, true, false, false},    {2, true, 1, 2, false, true, false},
        {3, true, 0, 2, true, true, false},     {4, true, 3, 6, false, false, true},
        {7, true, 0, 6, true, true, true},      {5, false, 0, -1, false, false, false},
        {6, false, 0, -1, false, false, false}, {0, false, 0, -1, false, false, false},
    };
    for (const SCase& c : cases) {
        SLayout s;
        s.hooks.SetContinueOnInternalError(true);
        // A second layout without a window takes the code under test; the fixture lends its hooks
        // and has itself started with the valid code 7.
        CSplitLayout l;
        EXPECT_EQ(l.Initialize(c.code, nullptr), c.ok) << c.code;
        EXPECT_EQ(s.hooks.internalErrors.empty(), c.ok) << c.code;
        if (!c.ok)
            continue;
        EXPECT_EQ(l.GetFirstView(), c.first) << c.code;
        EXPECT_EQ(l.GetLastView(), c.last) << c.code;
        EXPECT_EQ(l.AllowsSingle(), c.single) << c.code;
        EXPECT_EQ(l.AllowsDouble(), c.dbl) << c.code;
        EXPECT_EQ(l.AllowsQuad(), c.quad) << c.code;
    }
}

TEST(SplitLayout, QuartersOfAnOddHeightPutThePixelIntoTheGap)
{
    SLayout s;
    s.layout.QuadrupleView(3);
    s.layout.RecalcLayout(300, 101);
    // Inside height 97, d = 91: rows of 45 at y = 2 and y = 2 + 45 + 7.
    EXPECT_EQ(s.layout.RowInfo(0).nSize, 45);
    EXPECT_EQ(s.layout.RowInfo(0).nPos, 2);
    EXPECT_EQ(s.layout.RowInfo(1).nSize, 45);
    EXPECT_EQ(s.layout.RowInfo(1).nPos, 54);
    // Pane 5 is the lower left quarter. Right and bottom are exclusive: 54 + 45 = 99, which leaves
    // the margin of 2 below it in a height of 101.
    EXPECT_EQ(s.layout.PaneRect(5), (SDevRect{2, 54, 2 + 145, 99}));
    // The window must have been told the same rectangle that the layout reports.
    EXPECT_EQ(s.window.frame.moves.at(6), s.layout.PaneRect(6));
    // Both columns of 296 - 6 = 290 get 145.
    EXPECT_EQ(s.layout.ColInfo(1).nPos, 2 + 145 + 6);
}

TEST(SplitLayout, TheExtentIsMadeEvenAlongTheSplitDirection)
{
    struct SCase {
        int32_t pane;
        bool rows;
        int32_t w, h;
    };
    // Columns make the width even, rows the height; the quarters both.
    for (const SCase& c : {SCase{1, false, 300, 201}, SCase{1, true, 301, 200}, SCase{3, false, 300, 200},
                           SCase{0, false, 301, 201}}) {
        SLayout s;
        if (c.pane == 0)
            s.layout.SingleView(0);
        else if (c.pane == 3)
            s.layout.QuadrupleView(3);
        else
            s.layout.DoubleView(1, c.rows);
        const auto extent = s.layout.OnSize(301, 201, false);
        ASSERT_TRUE(extent.has_value());
        EXPECT_EQ((*extent)[0], c.w) << c.pane << c.rows;
        EXPECT_EQ((*extent)[1], c.h) << c.pane << c.rows;
        // No extent comes back when the last argument is true or when the width is zero, so a
        // caller has to test the result before using it.
        EXPECT_FALSE(s.layout.OnSize(301, 201, true).has_value());
        EXPECT_FALSE(s.layout.OnSize(0, 201, false).has_value());
    }
}

TEST(SplitLayout, ActivationRepaintsFramesOrTheWholeArrangement)
{
    SLayout s;
    s.layout.QuadrupleView(3);
    s.layout.RecalcLayout(400, 300);
    // Drops what the first arrangement recorded, so that the counts below belong to the switch
    // alone.
    s.window.frame.Clear();
    // 3 -> 5: the same arrangement; only the frame strips of both panes.
    s.layout.QuadrupleView(5);
    EXPECT_EQ(s.layout.GetActiveViewIndex(), 5);
    EXPECT_TRUE(s.window.frame.log.empty());
    // Four strips for each pane, those of the pane losing the frame first.
    ASSERT_EQ(s.window.frame.erased.size(), 8u);
    const auto old = s.layout.FrameStrips(3), now = s.layout.FrameStrips(5);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(s.window.frame.erased[k], old[k]);
        EXPECT_EQ(s.window.frame.erased[4 + k], now[k]);
    }
    // The strips cover the cyan frame: 2 pixels outside the pane.
    const SDevRect pane = s.layout.PaneRect(5);
    EXPECT_EQ(*s.layout.ActiveFrameRect(),
              (SDevRect{pane.left - 2, pane.top - 2, pane.right + 2, pane.bottom + 2}));
    // The top strip is 2 pixels high and reaches one pixel further right than the frame rectangle,
    // + 3 instead of + 2.
    EXPECT_EQ(now[0], (SDevRect{pane.left - 2, pane.top - 2, pane.right + 3, pane.top}));

    // 5 -> 1: the halves replace the quarters; every pane is shown or hidden and laid out anew.
    s.window.frame.Clear();
    s.layout.DoubleView(1, true);
    EXPECT_EQ(s.layout.GetMode(), SPLIT_ROWS);
    // No single strips here: they serve a switch within one arrangement, while a new arrangement
    // shows, hides and moves its panes.
    EXPECT_TRUE(s.window.frame.erased.empty());
    for (const char* e : {"hide 0", "hide 3", "hide 6", "show 1", "show 2", "move 1", "move 2"})
        EXPECT_NE(std::find(s.window.frame.log.begin(), s.window.frame.log.end(), e),
                  s.window.frame.log.end())
            << e;
    // 1 -> 4 goes back to the quarters the same way.
    s.window.frame.Clear();
    s.layout.QuadrupleView(4);
    EXPECT_EQ(s.layout.GetActiveViewIndex(), 4);
    EXPECT_TRUE(s.window.frame.erased.empty());
    // Exactly one move: the activation that comes back through SetActiveView must not lay out the
    // panes a second time.
    EXPECT_EQ(std::count(s.window.frame.log.begin(), s.window.frame.log.end(), "move 4"), 1);
}

TEST(SplitLayout, TheActivePaneAgainChangesNothing)
{
    SLayout s;
    s.layout.DoubleView(1, true);
    s.window.frame.Clear();
    // Pane 1 is already active, so the call ends before the new direction is looked at: the halves
    // stay rows.
    s.layout.DoubleView(1, false);
    EXPECT_EQ(s.layout.GetMode(), SPLIT_ROWS);
    EXPECT_TRUE(s.window.frame.log.empty());
}

TEST(SplitLayout, OnePaneRefusesHalvesAndQuarters)
{
    // Code 1 allows pane 0 alone, so the requests for halves and quarters below are both refused
    // and the single view stays active.
    SLayout s(1);
    s.hooks.SetContinueOnInternalError(true);
    s.layout.SingleView(0);
    s.layout.DoubleView(1, true);
    s.layout.QuadrupleView(3);
    EXPECT_EQ(s.layout.GetMode(), SPLIT_SINGLE);
    EXPECT_EQ(s.layout.GetActiveViewIndex(), 0);
    // Each refusal names the arrangement and the pane.
    EXPECT_EQ(s.hooks.internalErrors.size(), 4u);
    EXPECT_EQ(s.layout.VisiblePanes(), std::vector<int32_t>{0});
}

TEST(SplitLayout, ViewIdsAndRowsAndColumns)
{
    // The ids run from 59649, which is 0xE901, for pane 0 to 59655 for pane 6. The neighbours on
    // both sides give -1.
    EXPECT_EQ(PaneFromViewId(59649), 0);
    EXPECT_EQ(PaneFromViewId(59655), 6);
    EXPECT_EQ(PaneFromViewId(59648), -1);
    EXPECT_EQ(PaneFromViewId(59656), -1);
    SLayout s;
    s.layout.QuadrupleView(6);
    // Quarters are numbered row by row from pane 3: row 1, column 1 is 3 + 2 + 1 = 6.
    EXPECT_EQ(s.layout.IdFromRowCol(1, 1), 0xE901 + 6);
    int32_t r = -1, c = -1;
    EXPECT_TRUE(s.layout.RowColFromId(0xE901 + 4, r, c));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(c, 1);
    // Pane 1 is a valid pane but a half, so it has no row and column while the quarters are shown.
    EXPECT_FALSE(s.layout.RowColFromId(0xE901 + 1, r, c));
    s.layout.DoubleView(2, false);
    // Side by side, the halves share row 0 and pane 2 is column 1.
    EXPECT_EQ(s.layout.IdFromRowCol(0, 1), 0xE901 + 2);
    EXPECT_TRUE(s.layout.RowColFromId(0xE901 + 2, r, c));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(c, 1);
}

TEST(SplitLayout, BarsLieInTheGapsAndBordersAroundEveryPane)
{
    SLayout s;
    s.layout.QuadrupleView(3);
    s.layout.RecalcLayout(301, 201);
    const auto items = s.layout.PaintItems(301, 201);
    std::vector<SDevRect> bars, borders;
    for (const SSplitItem& i : items)
        (i.nType == SPLIT_BAR ? bars : borders).push_back(i.rect);
    // One bar between the columns and one between the rows; the four borders belong to the four
    // visible quarters.
    ASSERT_EQ(bars.size(), 2u);
    ASSERT_EQ(borders.size(), 4u);
    // Inside 297 - 6 = 291: columns of 145, the odd pixel widens the bar.
    EXPECT_EQ(bars[0], (SDevRect{2 + 145 + 1, 0, 2 + 145 + 1 + 5, 201}));
    const SDevRect left = s.layout.PaneRect(3), right = s.layout.PaneRect(4);
    EXPECT_GE(bars[0].left, left.right);
    EXPECT_LE(bars[0].right, right.left);
    EXPECT_EQ(borders[0], (SDevRect{left.left - 2, left.top - 2, left.right + 2, left.bottom + 2}));
}

} // namespace
