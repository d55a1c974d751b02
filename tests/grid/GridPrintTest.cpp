#include "grid/GridPrint.h"

#include "sets/Set.h"
#include "support/ScriptedHooks.h"
#include "tests/grid/GridFixture.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// Columns are 60 pixels wide, the row headers take 100; the header is 36 high, rows 18.
TEST(GridPrint, PagesHoldWholeColumnsAndRowsAndRunAcrossFirst)
{
    ScriptedHooks hooks;
    GridFixture f(5, 6);
    CGridRenderer r(&f.grid);
    r.Initialize();
    struct Case {
        int32_t w, h;
        std::vector<SGridRect> pages;
    };
    const Case cases[] = {
        // Everything fits (a column that ends exactly at the edge is taken).
        {100 + 300, 36 + 18 * 6, {{1, 1, 5, 6}}},
        // Two columns and three rows a page: the first band's blocks, then the second band's.
        {100 + 130,
         36 + 18 * 3 + 10,
         {{1, 1, 2, 3}, {3, 1, 4, 3}, {5, 1, 5, 3}, {1, 4, 2, 6}, {3, 4, 4, 6}, {5, 4, 5, 6}}},
        // Narrower than one column, lower than one row: one cell a page, clipped.
        {100 + 30, 36 + 5, {}},
    };
    for (const Case& k : cases) {
        const auto pages = PaginateGrid(r, k.w, k.h);
        if (k.pages.empty()) {
            EXPECT_EQ(pages.size(), 30u);
            EXPECT_EQ(pages.back(), (SGridRect{5, 6, 5, 6}));
        } else {
            EXPECT_EQ(pages, k.pages) << k.w << "x" << k.h;
        }
    }
}

TEST(GridPrint, TheGeometryAndThePageRangeFollowThePaper)
{
    struct Geo {
        int32_t h, v, dpi;
        SGridPrintGeometry g;
    };
    const Geo geos[] = {
        {4960, 7016, 600, {6, 50, 0, 826 - 50, 1169 - 40}}, // A4 portrait: half an inch on the left
        {7016, 4960, 600, {6, 0, 50, 1169, 826 - 50 - 40}}, // landscape: at the top
        {100, 100, 72, {1, 36, 36, 64, 100 - 36 - 40}},     // square: both; scale at least 1
    };
    for (const Geo& k : geos) {
        const SGridPrintGeometry g = GridPrintGeometry(k.h, k.v, k.dpi, k.dpi);
        EXPECT_EQ(g.nScale, k.g.nScale);
        EXPECT_EQ(g.nLeftMargin, k.g.nLeftMargin);
        EXPECT_EQ(g.nTopMargin, k.g.nTopMargin);
        EXPECT_EQ(g.nPageW, k.g.nPageW);
        EXPECT_EQ(g.nPageH, k.g.nPageH);
    }
    struct Range {
        int32_t pages;
        bool bNums;
        int32_t from, to, first, last;
    };
    const Range ranges[] = {{5, false, 0, 0, 1, 5}, {5, true, 2, 3, 2, 3}, {5, true, 0, 9, 1, 5},
                            {5, true, 4, 2, 4, 4},  {5, true, 7, 8, 5, 5}, {1, false, 0, 0, 1, 1}};
    for (const Range& k : ranges) {
        const SPageRange p = GridPrintRange(k.pages, k.bNums, k.from, k.to);
        EXPECT_EQ(p.nFirst, k.first) << k.from << "-" << k.to;
        EXPECT_EQ(p.nLast, k.last) << k.from << "-" << k.to;
    }
}

TEST(GridPrint, APrintedSelectionListsItsDataColumnsForEveryRow)
{
    ScriptedHooks hooks;
    GridFixture f(5, 6);
    f.grid.GetColProps(4)->SetPixelWidth(90);
    CGridRenderer screen(&f.grid);
    screen.Initialize();
    screen.SelectCols(4, 4, SEL_ADD);
    screen.SelectCols(2, 2, SEL_ADD);
    CGridPrnRenderer prn(&f.grid);
    CSet rows;
    rows.SetInterval(1, screen.GetNumRows());
    prn.Initialize(*screen.GetSelectionSet(), rows);
    EXPECT_EQ(prn.GetNumCols(), 2);
    EXPECT_EQ(prn.GetNumRows(), 6);
    EXPECT_EQ(prn.RemapColNo(1), 2);
    EXPECT_EQ(prn.RemapColNo(2), 4);
    EXPECT_EQ(prn.GetColPixWidth(2), 90);
    EXPECT_FALSE(prn.SelectionExists());
    // Its own copy of the widths: a later change on the screen does not move the pages.
    f.grid.GetColProps(4)->SetPixelWidth(300);
    EXPECT_EQ(prn.GetColPixWidth(2), 90);
    EXPECT_EQ(PaginateGrid(prn, 100 + 150, 1000), (std::vector<SGridRect>{{1, 1, 2, 6}}));
    // The parameterless form is refused.
    hooks.SetContinueOnInternalError(true);
    prn.Initialize();
    EXPECT_NE(hooks.LastInternalError().find("use the other Initialize"), std::string::npos);
}

} // namespace
} // namespace test
