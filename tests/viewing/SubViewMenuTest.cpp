// The pane pictures of the Go To and Copy To popups: their size by the pixels per inch, the middle
// lines and filled part of each pane, the dot of a checked item, the pixels they make, and the
// pane numbers of the commands with the internal error of a number outside 1 to 7.

#include "viewing/SubViewMenu.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SubViewMenu, ThePictureIsAQuarterInchWideAndAFifthHighRaisedToOddSizes)
{
    struct SCase {
        int32_t nPpi, nWidth, nHeight, nMarginX, nMarginY;
    };
    for (const SCase& c : {SCase{96, 25, 19, 6, 3}, SCase{120, 31, 25, 7, 5}, SCase{0, 31, 31, 7, 6}}) {
        SCOPED_TRACE(c.nPpi);
        const CSubViewMenu m(c.nPpi, c.nPpi, 16);
        EXPECT_EQ(m.GetPicWidth(), c.nWidth);
        EXPECT_EQ(m.GetPicHeight(), c.nHeight);
        EXPECT_EQ(m.GetMarginX(), c.nMarginX);
        EXPECT_EQ(m.GetMarginY(), c.nMarginY);
        EXPECT_EQ(m.GetItemWidth(), 16 + c.nWidth + 2 * c.nMarginX);
        EXPECT_EQ(m.GetItemHeight(), c.nHeight + 2 * c.nMarginY);
    }
}

TEST(SubViewMenu, EachPaneHasItsLinesAndItsPartFilled)
{
    // At 96 ppi with a check column of 16: the item is 53 x 25, the frame (22, 3, 47, 22), its
    // middle column 34 and middle row 12.
    const SPicLine across{22, 12, 47, 12}, down{34, 3, 34, 22};
    struct SCase {
        int32_t nPane;
        std::vector<SPicLine> lines;
        SPicRect part;
    };
    const std::vector<SCase> cases = {
        {1, {}, {22, 3, 47, 22}},
        {2, {across}, {22, 3, 47, 12}},
        {3, {across}, {22, 12, 47, 22}},
        {4, {across, down}, {22, 3, 34, 12}},
        {5, {across, down}, {34, 3, 47, 12}},
        {6, {across, down}, {22, 12, 34, 22}},
        {7, {across, down}, {34, 12, 47, 22}},
    };
    const CSubViewMenu m(96, 96, 16);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nPane);
        const SSubViewPicture p = m.Picture(c.nPane, false);
        EXPECT_EQ(p.nWidth, 53);
        EXPECT_EQ(p.nHeight, 25);
        EXPECT_EQ(p.frame, (SPicRect{22, 3, 47, 22}));
        EXPECT_EQ(p.lines, c.lines);
        EXPECT_EQ(p.part, c.part);
        EXPECT_FALSE(p.bDot);
    }
}

TEST(SubViewMenu, TheUpperHalfIsFilledAndACheckedItemHasItsDotInTheCheckColumn)
{
    const CSubViewMenu m(96, 96, 16);
    const SSubViewPicture p = m.Picture(2, true);
    EXPECT_TRUE(p.bDot);
    EXPECT_EQ(p.nDotX, 8);
    EXPECT_EQ(p.nDotY, 12);
    EXPECT_EQ(p.nDotRadius, 3);
    const std::vector<EPicRole> px = p.Pixels();
    ASSERT_EQ(px.size(), 53u * 25u);
    auto at = [&](int x, int y) { return px[size_t(y) * 53 + size_t(x)]; };
    struct SCase {
        int x, y;
        EPicRole role;
    };
    const std::vector<SCase> cases = {
        // The upper half with the middle row.
        {22, 3, EPicRole::Text},
        {34, 8, EPicRole::Text},
        {46, 12, EPicRole::Text},
        // The lower half inside the frame, and the frame.
        {34, 13, EPicRole::Back},
        {23, 20, EPicRole::Back},
        {45, 20, EPicRole::Back},
        {22, 17, EPicRole::Text},
        {46, 17, EPicRole::Text},
        {34, 21, EPicRole::Text},
        // Outside the frame.
        {21, 12, EPicRole::None},
        {47, 12, EPicRole::None},
        {34, 2, EPicRole::None},
        {34, 22, EPicRole::None},
        // The dot of radius 3 around (8, 12).
        {8, 12, EPicRole::Text},
        {8, 9, EPicRole::Text},
        {11, 12, EPicRole::Text},
        {11, 15, EPicRole::None},
        {8, 16, EPicRole::None},
        {12, 12, EPicRole::None},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(at(c.x, c.y), c.role) << c.x << ", " << c.y;
    }
    // Without the check the column is empty.
    const std::vector<EPicRole> plain = m.Picture(2, false).Pixels();
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 22; ++x)
            EXPECT_EQ(plain[size_t(y) * 53 + size_t(x)], EPicRole::None) << x << ", " << y;
}

TEST(SubViewMenu, ACommandOutsideTheMenusPanesIsAnInternalError)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    struct SCase {
        int32_t nType, nId, nPane;
    };
    for (const SCase& c :
         {SCase{MENU_GO_TO, 42800, 1}, SCase{MENU_GO_TO, 42806, 7}, SCase{MENU_COPY_TO, 42807, 1},
          SCase{MENU_COPY_TO, 42813, 7}, SCase{MENU_GO_TO, 42807, 0}, SCase{MENU_GO_TO, 42799, 0},
          SCase{MENU_COPY_TO, 42806, 0}, SCase{MENU_COPY_TO, 42814, 0}, SCase{0, 42800, 0}}) {
        SCOPED_TRACE(c.nId);
        hooks.internalErrors.clear();
        CSubViewMenu m(96, 96, 16);
        if (c.nType)
            m.SetType(c.nType);
        EXPECT_EQ(m.PaneOfCommand(c.nId), c.nPane);
        if (c.nPane) {
            EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
        } else {
            ASSERT_EQ(hooks.internalErrors.size(), 1u);
            EXPECT_NE(hooks.LastInternalError().find("CSubViewMenu::PaneOfCommand"), std::string::npos)
                << hooks.LastInternalError();
        }
    }
    // A kind of neither popup is refused and the kind stays.
    hooks.internalErrors.clear();
    CSubViewMenu m(96, 96, 16);
    m.SetType(MENU_COPY_TO);
    m.SetType(12);
    EXPECT_EQ(m.GetType(), MENU_COPY_TO);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.LastInternalError().find("CSubViewMenu::SetType"), std::string::npos);
}

} // namespace
