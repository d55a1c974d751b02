#include "appcore/PrintLayout.h"

#include <gtest/gtest.h>

namespace printlayout {
namespace {

SPageMetrics A4Portrait()
{
    // 600 dpi A4 printable area, 8-point header font, 10-point body font.
    return {4760, 6779, 600, 600, 67, 83};
}

TEST(PrintLayout, BodyMarginsFollowTheOrientation)
{
    const SRect p = PageBody(A4Portrait());
    EXPECT_EQ(p.left, 300);
    EXPECT_EQ(p.top, 167);
    EXPECT_EQ(p.right, 4745);
    EXPECT_EQ(p.bottom, 6779 - 134);
    SPageMetrics l = A4Portrait();
    std::swap(l.nPageWidth, l.nPageHeight);
    const SRect q = PageBody(l);
    EXPECT_EQ(q.left, 10);
    EXPECT_EQ(q.top, 467); // the half inch moves to the top
    EXPECT_EQ(HeaderFooterRect(l).left, 0);
    EXPECT_EQ(HeaderFooterRect(l).top, 300);
    EXPECT_EQ(HeaderFooterRect(A4Portrait()).left, 300);
    EXPECT_EQ(HeaderRuleY(A4Portrait()), 70);
    EXPECT_EQ(FooterRuleY(A4Portrait()), 6779 - 73);
}

TEST(PrintLayout, PageCountIsCeilOfLinesPerPage)
{
    struct Case {
        int64_t lines;
        int32_t perPage;
        int32_t pages;
    } cases[] = {{0, 50, 1}, {1, 50, 1}, {50, 50, 1}, {51, 50, 2}, {100, 50, 2}, {120, 50, 3}, {120, 0, 120}};
    for (const Case& c : cases)
        EXPECT_EQ(PageCount(c.lines, c.perPage), c.pages) << c.lines << "/" << c.perPage;
    EXPECT_EQ(LinesPerPage({0, 100, 10, 600}, 83), 6);
    EXPECT_EQ(LinesPerPage({0, 100, 10, 150}, 83), 1);
}

TEST(PrintLayout, HeaderAndFooterTexts)
{
    EXPECT_EQ(HeaderText("Notes", 1011, "Yarn"), "Notes - PCA: Yarn");
    EXPECT_EQ(HeaderText("", 1011, ""), "PCA");
    EXPECT_EQ(HeaderText("", 0, "Yarn"), "Yarn");
    EXPECT_EQ(HeaderText("Pre", 0, ""), "Pre - ");
    EXPECT_EQ(FooterPageText(1, 1), "Page 1");
    EXPECT_EQ(FooterPageText(2, 3), "Page 2 of 3");
    EXPECT_EQ(FooterRightText("18.12.2026 12:00", "AB"), "18.12.2026 12:00 AB");
}

TEST(PrintLayout, WarningTableSplitsRowsAndColumns)
{
    const SRect body{100, 100, 1100, 100 + 12 * 10};
    // 12 lines: 10 rows a page.
    const std::vector<int32_t> narrow = {100, 100, 100, 100, 400, 100, 100};
    SWarnTableLayout l = LayoutWarnTable(0, narrow, body, 10);
    EXPECT_EQ(l.nRowsPerPage, 10);
    EXPECT_EQ(l.PageCount(), 1); // an empty list prints its title row
    EXPECT_EQ(WarnTablePage(l, 0, 0).nItems, 0);

    l = LayoutWarnTable(25, narrow, body, 10);
    EXPECT_EQ(l.nRowPages, 3);
    ASSERT_EQ(l.groups.size(), 1u);
    const SWarnPage last = WarnTablePage(l, 25, 2);
    EXPECT_EQ(last.nFirstItem, 20);
    EXPECT_EQ(last.nItems, 5); // never past the items

    const std::vector<int32_t> wide = {300, 300, 300, 300, 300, 300};
    l = LayoutWarnTable(20, wide, body, 10);
    ASSERT_EQ(l.groups.size(), 2u);
    EXPECT_EQ(l.groups[0], (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(l.groups[1], (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(l.PageCount(), 4);
    const SWarnPage p1 = WarnTablePage(l, 20, 1);
    EXPECT_EQ(p1.nGroup, 1);
    EXPECT_EQ(p1.nRowPage, 0);
    EXPECT_EQ(p1.nFirstItem, 0);
    // A column wider than the body still gets a page of its own.
    l = LayoutWarnTable(1, {2000, 50}, body, 10);
    EXPECT_EQ(l.groups.size(), 2u);
    EXPECT_EQ(WarnTableTitles(true).front(), "Spl");
    EXPECT_EQ(WarnTableTitles(false).size(), 7u);
}

TEST(PrintLayout, EllipsisCutsAtCharacterBoundaries)
{
    auto width = [](const std::string& s) { return static_cast<int32_t>(s.size()) * 10; };
    EXPECT_EQ(FitWithEllipsis("short", 50, width), "short");
    EXPECT_EQ(FitWithEllipsis("a longer text", 80, width), "a lon...");
    EXPECT_EQ(FitWithEllipsis("abc", 10, width), "...");
    EXPECT_EQ(FitWithEllipsis("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 60, width), "\xC3\xA9...");
}

} // namespace
} // namespace printlayout
