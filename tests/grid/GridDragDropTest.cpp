// Where dropped data land on a grid, the frame that shows it, and the scroll zones of a drag.

#include "grid/GridDragDrop.h"

#include "support/ScriptedHooks.h"
#include "tests/grid/GridFixture.h"
#include "tests/grid/RecordingSurface.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// The client area is 1000 by 216 pixels: the 14 columns end at 940 and fit, and 10 of the 30 rows
// fit below the header. The controller is declared last because it is built on the host and
// surface before it.
class GridDragDropTest : public testing::Test {
protected:
    // 14 columns of 60 pixels from x 100 (names 75, numbers 25), 30 rows of 18 from y 36.
    GridDragDropTest() : f(14, 30), r(&f.grid), c(host, surface)
    {
        r.Initialize();
        c.SetGridRenderer(&r);
        c.SetClientSize(1000, 36 + 18 * 10);
    }
    // Points 10 pixels right of and 5 below a cell's corner while the scroll position is (1, 1):
    // ColX(3) is 230 and RowY(3) is 77.
    static int32_t ColX(int32_t col) { return 100 + 60 * (col - 1) + 10; }
    static int32_t RowY(int32_t row) { return 36 + 18 * (row - 1) + 5; }

    ScriptedHooks hooks;
    GridFixture f;
    CGridRenderer r;
    IGridHost host;
    RecordingSurface surface;
    CGridController c;
};

TEST_F(GridDragDropTest, PlacesByRegionAndSize)
{
    struct Case {
        const char* what;
        int32_t x, y;
        CSize size;
        std::optional<SDropPlace> want;
    };
    // Sizes are columns by rows, and places count from 0. Ten values dropped on the names run
    // across: 220 is 100 + 2 * 60 and 820 is 220 + 10 * 60.
    const Case cases[] = {
        {"one variable of 10 values on the name row names columns 3 to 12",
         ColX(3),
         5,
         {1, 10},
         SDropPlace{DROP_VARNAMES, {2, 0}, {220, 0, 820, 18}}},
        {"names are cut at the last column",
         ColX(10),
         5,
         {10, 1},
         SDropPlace{DROP_VARNAMES, {9, 0}, {640, 0, 940, 18}}},
        {"a 4 x 2 block on the name row is refused", ColX(3), 5, {4, 2}, std::nullopt},
        {"sample names take one vector",
         10,
         RowY(3),
         {1, 5},
         SDropPlace{DROP_SAMNAMES, {0, 2}, {0, 72, 75, 162}}},
        {"a block on the sample names is refused", 10, RowY(3), {2, 5}, std::nullopt},
        {"cells from the pointer to the right and down",
         ColX(2),
         RowY(4),
         {3, 2},
         SDropPlace{DROP_CELLS, {1, 3}, {160, 90, 340, 126}}},
        {"beyond the last column", 100 + 60 * 14 + 5, RowY(1), {1, 1}, std::nullopt},
        {"the row-number column takes nothing", 90, RowY(2), {1, 1}, std::nullopt},
    };
    for (const Case& k : cases)
        EXPECT_EQ(FindDropPlace(c, k.x, k.y, k.size, false, false), k.want) << k.what;
}

TEST_F(GridDragDropTest, LockLevelsOfTheTopLeftCellDecide)
{
    struct Case {
        int32_t nVarLock, nSamLock;
        bool bAccepted;
    };
    // The sum of the two levels decides: 3 or more refuses the cell, so 2 + 0 is taken and 0 + 3
    // is not.
    for (const Case k : {Case{2, 1, false}, Case{1, 1, true}, Case{0, 3, false}, Case{2, 0, true}}) {
        f.grid.GetColProps(4)->SetLockLevel(k.nVarLock);
        f.grid.GetRowProps(2)->SetLockLevel(k.nSamLock);
        EXPECT_EQ(FindDropPlace(c, ColX(4), RowY(2), {1, 1}, false, false).has_value(), k.bAccepted)
            << k.nVarLock << " + " << k.nSamLock;
    }
}

TEST_F(GridDragDropTest, PointNamesRefuseSampleNames)
{
    // The same drop is accepted by the placement cases, which leave the name mode as it is.
    r.SetSamNameMode(1);
    EXPECT_FALSE(FindDropPlace(c, 10, RowY(3), {1, 5}, false, false));
}

TEST_F(GridDragDropTest, InsideTheSourceColumnsLandInRowOneAndRowsInColumnOne)
{
    // The block is 30 rows high, like the grid, so the pointer's row 5 is ignored and the columns
    // land at row 1.
    const auto cols = FindDropPlace(c, ColX(6), RowY(5), {2, 30}, true, true);
    ASSERT_TRUE(cols);
    EXPECT_EQ(cols->pos, (SGridPos{5, 0}));
    EXPECT_EQ(cols->rect.top, 36);
    const auto rows = FindDropPlace(c, ColX(6), RowY(5), {14, 2}, true, false);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->pos, (SGridPos{0, 4}));
    EXPECT_EQ(rows->rect.left, 100);
}

TEST_F(GridDragDropTest, FrameRectanglesStayNearTheClientArea)
{
    // The right edge 2000 is cut to 310, ten past the width; the frame then reaches 2 beyond and 2
    // inside it, giving 312 and 308.
    const SDropFrame fr = DropFrameRects({10, 20, 2000, 38}, 300, 200);
    EXPECT_EQ(fr.outer, (SGridRect{7, 17, 312, 40}));
    EXPECT_EQ(fr.inner, (SGridRect{11, 21, 308, 36}));
}

TEST_F(GridDragDropTest, ScrollZones)
{
    c.SetClientSize(500, 36 + 18 * 10);
    r.SetScrollPos({3, 4});
    struct Case {
        const char* what;
        int32_t x, y;
        uint32_t code;
    };
    // The high byte is the vertical direction and the low byte the horizontal one: 00 goes back,
    // 01 goes forward and FF leaves that axis alone. So 0xFF00 is left and 0x01FF is down.
    const Case cases[] = {
        {"over the row-number column scrolls left", 85, 120, 0xFF00},
        {"over the header band left of the cells too", 20, 10, 0xFF00},
        {"the column-number header scrolls up", 300, 25, 0x00FF},
        {"the right edge scrolls right", 495, 120, 0xFF01},
        {"the bottom edge scrolls down", 300, 36 + 18 * 10 - 2, 0x01FF},
        {"the middle does not scroll", 300, 120, DRAG_SCROLL_NONE},
        {"outside the window nothing", -5, 120, DRAG_SCROLL_NONE},
    };
    for (const Case& k : cases)
        EXPECT_EQ(DragScrollCode(c, k.x, k.y, 11), k.code) << k.what;
    r.SetScrollPos({1, 1});
    EXPECT_EQ(DragScrollCode(c, 85, 120, 11), DRAG_SCROLL_NONE) << "nothing to scroll back to";
}

TEST_F(GridDragDropTest, ScrollingWaitsTheDelayThenRepeatsAndComesBack)
{
    // Scrolling starts 50 after entering the zone and repeats after 30: entered at 1000, it
    // scrolls at 1050 and 1080. Steps in between, such as 1070, do not scroll.
    CDragScroller s(50, 30);
    CDragScroller::SStep st = s.Step(0xFF00, 1000);
    EXPECT_TRUE(st.bLeftDrop);
    EXPECT_FALSE(st.bScroll);
    EXPECT_FALSE(s.Step(0xFF00, 1040).bScroll);
    EXPECT_TRUE(s.Step(0xFF00, 1050).bScroll);
    EXPECT_FALSE(s.Step(0xFF00, 1070).bScroll);
    EXPECT_TRUE(s.Step(0xFF00, 1080).bScroll);
    // Leaving the zone is announced once, on the first step outside.
    st = s.Step(DRAG_SCROLL_NONE, 1090);
    EXPECT_TRUE(st.bReenter);
    EXPECT_FALSE(s.Step(DRAG_SCROLL_NONE, 1100).bReenter);

    r.SetScrollPos({3, 4});
    // Both bytes are 00, so one step goes back on both axes, from (3, 4) to (2, 3).
    ApplyDragScroll(c, 0x0000);
    EXPECT_EQ(r.GetScrollPos(), (SGridPos{2, 3}));
}

} // namespace
} // namespace test
