// A window placed beside another on a 1600 x 1000 display: whole where a side has room, narrowed
// to the room where that keeps it off, and over the owner's part away from its buttons where no
// side has room even for the least size.

#include "ui/controls/Controls.h"

#include <gtest/gtest.h>

namespace test {
namespace {

TEST(WinPos, ABookBesideADialogLeavesItsButtonsFree)
{
    const wxRect area(0, 0, 1600, 1000);
    const wxSize wanted(700, 480), least(420, 300);
    const struct {
        const char* sCase;
        wxRect owner;
        std::vector<wxRect> buttons;
        wxSize least;
        wxRect placed;
    } cases[] = {
        {"room to the right", {100, 100, 400, 300}, {{410, 110, 80, 90}}, least, {500, 100, 700, 480}},
        {"room on the left only", {850, 100, 400, 300}, {{1160, 110, 80, 90}}, least, {150, 100, 700, 480}},
        // 450 on either side: narrowed, the right first
        {"centred, narrowed", {450, 300, 700, 400}, {{1060, 310, 80, 90}}, least, {1150, 300, 450, 480}},
        // no side holds 420 x 300: the book lowered and pushed up over the bottom, away from the
        // buttons at the top right
        {"too large for any side",
         {200, 150, 1200, 700},
         {{1300, 160, 90, 100}},
         least,
         {200, 700, 700, 300}},
        // the buttons at the bottom left: the least of the owner covered that leaves them free
        {"buttons below", {200, 150, 1200, 700}, {{210, 800, 90, 40}}, least, {200, 0, 700, 300}},
        // a window without buttons (the main one): the book keeps its size, covering the least
        {"no buttons", {200, 150, 1200, 700}, {}, wanted, {200, 520, 700, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sCase);
        const wxRect r = CWinPos::PlaceBeside(wanted, c.owner, c.buttons, area, c.least);
        EXPECT_EQ(r, c.placed) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        EXPECT_TRUE(area.Contains(r));
        EXPECT_EQ(CWinPos::Covered(r, c.buttons), 0);
    }
}

} // namespace
} // namespace test
