/*
 * Drives a grid renderer over a table of 5 columns and 6 rows and checks its number mapping,
 * selection, cursor, scrolling and pixel rectangles. Two numberings run through the tests: screen
 * numbers, which SelectRow takes, and data numbers, which the remap calls give. A row order makes
 * them differ; without one they are equal. Columns are 60 pixels wide and rows 18 high, after 100
 * pixels of row headers and 36 of column header.
 */
#include "grid/GridRenderer.h"
#include "grid/GridSurface.h"

#include "base/Codes.h"
#include "sets/Set.h"
#include "support/ScriptedHooks.h"
#include "tests/grid/GridFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {
namespace {

class GridRendererTest : public testing::Test {
protected:
    GridRendererTest() : f(5, 6), r(&f.grid) { r.Initialize(); }
    ScriptedHooks hooks;
    GridFixture f;
    CGridRenderer r;
};

// The select calls get just the set and the operation, so the set's type has to say whether its
// numbers are columns or rows.
CSet Typed(const char* s, int32_t nType)
{
    CSet set(s);
    set.SetSetType(nType);
    return set;
}

TEST_F(GridRendererTest, StartsAsTheIdentityWithNothingSelected)
{
    EXPECT_EQ(r.RemapColNo(3), 3);
    EXPECT_EQ(r.RemapRowNo(6), 6);
    EXPECT_FALSE(r.SelectionExists());
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{1, 1}));
}

TEST_F(GridRendererTest, SelectionOperationsKeepOneKindOfVectors)
{
    r.SelectRows(2, 2, SEL_ADD);
    r.SelectRows(4, 4, SEL_ADD);
    // Selecting columns drops the two selected rows, so the selection does not mix the two kinds.
    r.SelectCols(1, 2, SEL_ADD);
    EXPECT_EQ(r.GetNumSelectedRows(), 0);
    EXPECT_EQ(r.GetSelectionSet()->GetIntervalString(), "1-2");
    r.SelectCols(2, 3, SEL_REPLACE);
    EXPECT_EQ(r.GetSelectionSet()->GetIntervalString(), "2-3");
    r.SelectCols(2, 2, SEL_REMOVE);
    EXPECT_EQ(r.GetSelectionSet()->GetIntervalString(), "3");
    EXPECT_EQ(r.GetSelectionSet()->GetSetType(), SET_ANYVARS);
}

TEST_F(GridRendererTest, RunOrderMapsScreenRowsToDataRowsAndSelectsByDataNumber)
{
    // Entry i is the data row shown at screen row i, so screen row 1 shows data row 3.
    ASSERT_TRUE(r.SetRowMap({3, 1, 2, 4, 5, 6}));
    EXPECT_EQ(r.RemapRowNo(1), 3);
    r.SelectRow(1, SEL_ADD);
    EXPECT_EQ(r.GetScreenSelectionSet()->GetIntervalString(), "1");
    EXPECT_EQ(r.GetSelectionSet()->GetIntervalString(), "3");
    EXPECT_EQ(r.GetSelectionSet()->GetSetType(), SET_ANYSAMS);
}

TEST_F(GridRendererTest, ScreenSelectionWithinASetAnswersAsTheScreenSetDoes)
{
    // 5 columns, 6 rows shown in the run order 3 1 2 4 5 6: the answer is that of the screen
    // selection set less the set, without building that set.
    ASSERT_TRUE(r.SetRowMap({3, 1, 2, 4, 5, 6}));
    const struct {
        const char* what;
        const char* cols; // screen columns selected, or none
        const char* rows; // screen rows selected (when no columns)
        const char* set;  // the screen numbers asked about
        bool bWithin;
    } cases[] = {
        {"nothing selected", "", "", "1-6", false},
        {"columns inside", "2-3", "", "1-3", true},
        {"a column outside", "2-4", "", "1-3", false},
        {"columns, the set partly past the grid", "4-5", "", "4-99", true},
        {"columns, an empty set", "1", "", "", false},
        {"rows by screen number, not data number", "", "1", "1", true},
        {"a row whose data number is in the set", "", "1", "3", false},
        {"rows inside a set of two intervals", "", "1-2,5", "1-2,4-5", true},
        {"rows, one outside", "", "1-2,6", "1-2,4-5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        r.ClearSelection();
        if (*c.cols)
            r.SelectFromSet(Typed(c.cols, SET_ANYVARS), SEL_REPLACE);
        else if (*c.rows)
            r.SelectFromSet(Typed(c.rows, SET_ANYSAMS), SEL_REPLACE);
        const CSet set(c.set);
        const std::unique_ptr<CSet> screen = r.GetScreenSelectionSet();
        // This states the rule that the direct answer must match. The emptiness test is needed
        // because an empty selection less any set is empty too. Columns 2-4 less 1-3 leave 4, so
        // that selection is not within.
        EXPECT_EQ(!screen->IsEmpty() && (*screen - set).IsEmpty(), c.bWithin);
        EXPECT_EQ(r.IsScreenSelectionWithin(set), c.bWithin);
    }
}

TEST_F(GridRendererTest, ARunOrderThatIsNoPermutationGivesTheStandardOrder)
{
    // The faults are a duplicate 1, a 0, a 7 past the six rows, and a list that is too short.
    for (const std::vector<int32_t>& bad :
         {std::vector<int32_t>{1, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 7}, {1, 2, 3}}) {
        EXPECT_FALSE(r.SetRowMap(bad));
        for (int32_t i = 1; i <= 6; ++i)
            EXPECT_EQ(r.RemapRowNo(i), i);
    }
}

TEST_F(GridRendererTest, ARemapOutsideTheGridReportsAndGivesTheNeutralNumber)
{
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(r.RemapColNo(0), 1);
    EXPECT_EQ(r.RemapColNo(6), 1);
    EXPECT_EQ(r.RemapRowNo(7), 1);
    ASSERT_EQ(hooks.internalErrors.size(), 3u);
    EXPECT_NE(hooks.internalErrors[0].find("CGridRenderer::RemapColNo-1"), std::string::npos);
    EXPECT_NE(hooks.internalErrors[2].find("CGridRenderer::RemapRowNo-1"), std::string::npos);
}

TEST_F(GridRendererTest, CountsTheColumnsThatFit)
{
    // Widths 60 each; the row headers take 100 pixels.
    EXPECT_EQ(r.CalcNumVisibleColsFrom(1, 250, false), 3);
    // 250 less 100 for the headers leaves 150: two whole columns and 30 pixels of a third, which
    // true leaves out.
    EXPECT_EQ(r.CalcNumVisibleColsFrom(1, 250, true), 2);
    EXPECT_EQ(r.CalcNumVisibleColsFrom(1, 220, false), 2);
    EXPECT_EQ(r.CalcNumVisibleColsFrom(1, 220, true), 2);
    EXPECT_EQ(r.CalcNumVisibleColsFrom(4, 1000, true), 2);
    // Rows: 36 header pixels, then 18 a row.
    EXPECT_EQ(r.CalcNumVisibleRowsFrom(1, 36 + 18 * 2 + 5, false), 3);
    EXPECT_EQ(r.CalcNumVisibleRowsFrom(1, 36 + 18 * 2 + 5, true), 2);
    EXPECT_EQ(r.CalcNumVisibleRowsFrom(1, 36 + 18 * 2, false), 2);
}

TEST_F(GridRendererTest, AdvanceCursorFollowsTheSelection)
{
    // bOnly keeps the cursor in the selection. With columns 2 and 4 selected it runs down one and
    // on to the top of the next, (2, 6) to (4, 1); with rows 3 and 5 it runs across, (5, 3) to (1,
    // 5). Both wrap from the last to the first. With nothing selected it stays where it is.
    struct Case {
        const char* cols;
        const char* rows;
        SGridPos from;
        bool bOnly;
        SGridPos to;
    } cases[] = {
        {"", "", {2, 6}, false, {3, 1}},   {"", "", {5, 6}, false, {1, 1}},
        {"", "", {2, 3}, false, {2, 4}},   {"", "", {2, 3}, true, {2, 3}},
        {"2,4", "", {2, 3}, true, {2, 4}}, {"2,4", "", {2, 6}, true, {4, 1}},
        {"2,4", "", {4, 6}, true, {2, 1}}, {"2,4", "", {3, 2}, true, {4, 1}},
        {"", "3,5", {2, 3}, true, {3, 3}}, {"", "3,5", {5, 3}, true, {1, 5}},
        {"", "3,5", {5, 5}, true, {1, 3}},
    };
    for (const Case& c : cases) {
        r.ClearSelection();
        if (*c.cols)
            r.SelectFromRealSet(Typed(c.cols, SET_ANYVARS), SEL_ADD);
        if (*c.rows)
            r.SelectFromRealSet(Typed(c.rows, SET_ANYSAMS), SEL_ADD);
        r.SetCursorPos(c.from);
        r.AdvanceCursor(c.bOnly);
        EXPECT_EQ(r.GetCursorPos(), c.to)
            << c.cols << "|" << c.rows << " from " << c.from.x << "," << c.from.y;
    }
}

TEST_F(GridRendererTest, RectanglesFollowTheScrollPosition)
{
    r.SetScrollPos({3, 2});
    // Column 3 and row 2 are the first ones shown, so a rectangle that ends at column 2 is empty.
    EXPECT_TRUE(r.GridRectToClientRect({1, 1, 2, 6}).IsEmpty());
    EXPECT_EQ(r.GridRectToClientRect({3, 2, 4, 3}), (SGridRect{100, 36, 220, 72}));
    EXPECT_EQ(r.GridRectToClientRect({1, 1, 3, 2}), (SGridRect{100, 36, 160, 54}));
    // Column 4 starts at 160. Name rectangles are shifted by one pixel, and the cursor rectangle
    // is drawn in by one on each side.
    EXPECT_EQ(r.ColNameRangeToClientRect(4, 4), (SGridRect{161, 0, 221, 18}));
    EXPECT_EQ(r.RowNameRangeToClientRect(3, 3), (SGridRect{0, 55, 75, 73}));
    r.SetCursorPos({4, 3});
    EXPECT_EQ(r.GetCursorRect(), (SGridRect{161, 55, 219, 71}));
}

TEST_F(GridRendererTest, RecalcLayoutClampsTheScrollAndCursorPositions)
{
    r.SetScrollPos({5, 6});
    r.SetCursorPos({5, 6});
    r.SelectCol(2, SEL_ADD);
    auto small = MakeGridTable(2, 3);
    f.grid.RemoveAllSubGrids();
    f.grid.AddSubGrid(small->CreateMatrixInfo(0, false), "");
    // The grid is now 2 by 3, so both positions at (5, 6) fall back to its last cell. Column 2
    // still exists, yet the selection is dropped.
    r.RecalcLayout(small.get());
    EXPECT_EQ(r.GetScrollPos(), (SGridPos{2, 3}));
    EXPECT_EQ(r.GetCursorPos(), (SGridPos{2, 3}));
    EXPECT_FALSE(r.SelectionExists());
}

TEST_F(GridRendererTest, SaveAndRestoreCarryTheSelectionThroughTheRecords)
{
    r.SelectCols(2, 3, SEL_ADD);
    r.SaveSelection();
    // Cleared in between, so the set found afterwards has to come from what was saved.
    r.ClearSelection();
    r.RestoreSelection();
    EXPECT_EQ(r.GetSelectionSet()->GetIntervalString(), "2-3");
}

TEST_F(GridRendererTest, ThreeWaySetsSelectTheirPairedColumns)
{
    GridFixture g(6, 2);
    CGridRenderer r3(&g.grid);
    r3.Initialize();
    // With 3 secondary variables, primary p covers columns 3p - 2 to 3p, so 2 gives 4-6. Secondary
    // 1 covers columns 1 and 4.
    r3.SelectFromSet3D(Typed("2", SET_ANYPRIVARS), SEL_ADD, 2, 3);
    EXPECT_EQ(r3.GetSelectionSet()->GetIntervalString(), "4-6");
    r3.SelectFromSet3D(Typed("1", SET_ANYSECVARS), SEL_ADD, 2, 3);
    EXPECT_EQ(r3.GetSelectionSet()->GetIntervalString(), "1,4-6");
    r3.SelectFromSet3D(Typed("2", SET_ANYPRIVARS), SEL_REMOVE, 2, 3);
    EXPECT_EQ(r3.GetSelectionSet()->GetIntervalString(), "1");
}

TEST_F(GridRendererTest, OverflowTextHasOneHashPerCharacter)
{
    EXPECT_EQ(CGridRenderer::OverflowText("12.5"), "####");
    // The escape takes four hex digits, so this is an en dash and a 1: two characters, though the
    // dash is several bytes in UTF-8.
    EXPECT_EQ(CGridRenderer::OverflowText("\u20131"), "##");
}

TEST(GridLine, LineBreaksAndTabsBecomeOneSpaceEach)
{
    // A carriage return with its line feed counts as one break, while two line feeds give two
    // spaces.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"two\nlines", "two lines"},
        {"dos\r\nline", "dos line"},
        {"mac\rline", "mac line"},
        {"a\tb", "a b"},
        {"\n\n", "  "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridLine(c.in), c.out) << c.in;
}

} // namespace
} // namespace test
