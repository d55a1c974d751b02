// Where a help window goes beside the window that asks: the side with room, brought down to the
// room where no side has it, never below the least size, always whole on the screen, clear of
// what must stay visible.

#include "platform/helpbook/HelpPlace.h"

#include <gtest/gtest.h>

#include <string>

using plat::SPlaceRect;

TEST(HelpPlace, TheWindowGoesBesideItsOwnerWholeOnTheScreen)
{
    const SPlaceRect screen{0, 0, 1600, 1000};
    const struct {
        const char* what;
        SPlaceRect owner;
        std::vector<SPlaceRect> keepClear;
        SPlaceRect want;
    } cases[] = {
        {"room on the right", {100, 100, 400, 300}, {}, {500, 100, 560, 640}},
        {"room on the left only", {1000, 100, 500, 300}, {}, {440, 100, 560, 640}},
        {"no side wide enough: below, lowered to its room", {300, 100, 1000, 300}, {}, {300, 400, 560, 600}},
        {"a screen that does not start at 0", {1700, 150, 400, 300}, {}, {2100, 150, 560, 640}},
        // A full-height owner: over its lower part, least of it covered, its buttons at the top clear.
        {"the owner's buttons kept clear", {400, 0, 1000, 1000}, {{400, 0, 1000, 40}}, {400, 700, 560, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SPlaceRect area = std::string(c.what).find("not start") != std::string::npos
                                    ? SPlaceRect{1600, 0, 1600, 1000}
                                    : screen;
        const SPlaceRect r = plat::PlaceBeside(560, 640, c.owner, c.keepClear, area, 420, 300);
        EXPECT_EQ(r, c.want) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        EXPECT_GE(r.x, area.x);
        EXPECT_LE(r.Right(), area.Right());
        EXPECT_LE(r.Bottom(), area.Bottom());
        EXPECT_EQ(plat::Covered(r, c.keepClear), 0);
    }
    // Larger than the screen: no larger than it.
    const SPlaceRect big = plat::KeepOnArea({-50, 900, 2000, 1200}, screen);
    EXPECT_EQ(big, (SPlaceRect{0, 0, 1600, 1000}));
    EXPECT_EQ(plat::Covered({0, 0, 10, 10}, {{5, 5, 10, 10}, {8, 0, 4, 4}}), 25 + 8);
}
