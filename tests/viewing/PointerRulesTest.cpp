// The pointer's rules: rotation zones and steps, the band cut at the plot frame, and the places of
// the object information pointer and box.

#include "viewing/PointerRules.h"

#include <gtest/gtest.h>

namespace {

TEST(RotationZone, ZonesByTheThirtySevenAndSixtyThreePercentLines)
{
    // 200 x 100: x1 = 74, x2 = 126, y1 = 37, y2 = 63.
    struct SCase {
        int32_t x, y, zone;
    };
    for (const SCase& c : {SCase{100, 50, 0}, SCase{74, 37, 0}, SCase{126, 63, 0}, SCase{73, 50, 1},
                           SCase{127, 50, 2}, SCase{100, 36, 3}, SCase{100, 64, 4}, SCase{10, 10, 5},
                           SCase{10, 90, 6}, SCase{190, 10, 7}, SCase{190, 90, 8}}) {
        const SRotationZone z = RotationZoneAt(200, 100, c.x, c.y);
        EXPECT_EQ(z.nZone, c.zone) << c.x << "," << c.y;
        EXPECT_EQ(z.nCursor, CURSOR_ROTATE_FIRST + c.zone);
    }
    EXPECT_EQ(RotationZoneAt(200, 100, 200, 50).nCursor, CURSOR_NO);
    EXPECT_EQ(RotationZoneAt(200, 100, -1, 50).nZone, 0);
    // The middle zone applies no key.
    EXPECT_TRUE(RotationZoneKeys(0).empty());
    EXPECT_EQ(RotationZoneKeys(6), (std::vector<int32_t>{KEY_DOWN, KEY_LEFT}));
}

TEST(RotationKey, StepsWrapsAndStops)
{
    SViewAngles a{85, 170};
    EXPECT_EQ(ApplyRotationKey(KEY_DOWN, false, a), ERotationKey::Stepped);
    EXPECT_EQ(a.nUp, 90);
    ApplyRotationKey(KEY_DOWN, false, a);
    EXPECT_EQ(a.nUp, 90);
    ApplyRotationKey(KEY_LEFT, false, a);
    EXPECT_EQ(a.nRight, 180);
    ApplyRotationKey(KEY_LEFT, false, a);
    EXPECT_EQ(a.nRight, -170);
    ApplyRotationKey(KEY_RIGHT, true, a);
    EXPECT_EQ(a.nRight, -171);
    ApplyRotationKey(KEY_UP, true, a);
    EXPECT_EQ(a.nUp, 89);
    a = {3, -175};
    ApplyRotationKey(KEY_UP, false, a);
    EXPECT_EQ(a.nUp, 0);
    ApplyRotationKey(KEY_RIGHT, false, a);
    EXPECT_EQ(a.nRight, 175);
    EXPECT_EQ(ApplyRotationKey(KEY_ENTER, false, a), ERotationKey::Ended);
    EXPECT_EQ(ApplyRotationKey(KEY_ESCAPE, false, a), ERotationKey::Ended);
    EXPECT_EQ(ApplyRotationKey('A', false, a), ERotationKey::Ignored);
    EXPECT_EQ(a, (SViewAngles{0, 175}));
}

TEST(TrackedBand, EdgesPastTheFrameAreCut)
{
    const SDevRect bound{50, 40, 350, 260};
    struct SCase {
        SDevRect in, out;
    };
    for (const SCase& c : {SCase{{100, 100, 400, 300}, {100, 100, 350, 260}}, // past right and bottom
                           SCase{{100, 100, 10, 5}, {100, 100, 50, 40}},      // dragged up and left
                           SCase{{100, 100, 200, 200}, {100, 100, 200, 200}}}) {
        EXPECT_EQ(ClampToBound(c.in, bound), c.out);
    }
    EXPECT_EQ(NormalizedRect({100, 100, 50, 40}), (SDevRect{50, 40, 100, 100}));
}

TEST(InfoPointer, ShiftedAtTheEdgesAndAboveInTheLowerHalf)
{
    // 3 px from the left edge: the far corners, the area's right edge and the anchor move by 7.
    SInfoPointer p = PlaceInfoPointer(3, 100, 1024, 768);
    EXPECT_EQ(p.nAnchorMode, 1);
    EXPECT_EQ(p.anchor, (std::array<int32_t, 2>{3 + 4 + 7, 125}));
    EXPECT_EQ(p.triangle[0], (std::array<int32_t, 2>{3, 100}));
    EXPECT_EQ(p.triangle[1], (std::array<int32_t, 2>{10, 126}));
    EXPECT_EQ(p.triangle[2], (std::array<int32_t, 2>{18, 126}));
    EXPECT_EQ(p.area, (SDevRect{2, 99, 19, 127}));
    // The lower half: the box opens above.
    p = PlaceInfoPointer(500, 500, 1024, 768);
    EXPECT_EQ(p.nAnchorMode, 3);
    EXPECT_EQ(p.anchor, (std::array<int32_t, 2>{504, 475}));
    EXPECT_EQ(p.triangle[1], (std::array<int32_t, 2>{500, 474}));
    EXPECT_EQ(p.area, (SDevRect{499, 473, 509, 501}));
    // Near the right edge the pointer moves left by the excess.
    p = PlaceInfoPointer(1014, 100, 1024, 768);
    EXPECT_EQ(p.anchor[0], 1014 + 4 - 10);
    EXPECT_EQ(p.area.left, 1013 - 10);
}

TEST(InfoBox, PlacedBesideTheAnchorInsideTheScreen)
{
    SInfoPointer p = PlaceInfoPointer(500, 100, 1024, 768);
    EXPECT_EQ(PlaceInfoBox(p, 100, 60, 1024), (std::array<int32_t, 2>{454, 125}));
    p = PlaceInfoPointer(500, 600, 1024, 768);
    EXPECT_EQ(PlaceInfoBox(p, 100, 60, 1024), (std::array<int32_t, 2>{454, 575 - 60}));
    // Near the right edge 5 px inside; near the left edge at 5.
    p = PlaceInfoPointer(1000, 100, 1024, 768);
    EXPECT_EQ(PlaceInfoBox(p, 100, 60, 1024)[0], 1024 - 100 - 5);
    p = PlaceInfoPointer(20, 100, 1024, 768);
    EXPECT_EQ(PlaceInfoBox(p, 100, 60, 1024)[0], 5);
}

TEST(InfoBox, SizeFromItsLinesAndTheInchThatClosesIt)
{
    // Three lines: the last name has no value and still takes a row.
    const SInfoBoxSize s = MeasureInfoBox({{40, 15}, {70, 15}, {55, 15}}, 3);
    EXPECT_EQ(s.nCol1, 55);
    EXPECT_EQ(s.nCol2, 70);
    EXPECT_EQ(s.nMarginX, 10);
    EXPECT_EQ(s.nMarginY, 7);
    EXPECT_EQ(s.nWidth, 55 + 70 + 30);
    EXPECT_EQ(s.nHeight, 30 + 14);
    const SInfoBoxSize none = MeasureInfoBox({}, 4);
    EXPECT_EQ(none.nHeight, 80 + 20);
    EXPECT_FALSE(InfoBoxCloses(96, -96, 96, 96));
    EXPECT_TRUE(InfoBoxCloses(97, 0, 96, 96));
    EXPECT_TRUE(InfoBoxCloses(0, -97, 96, 96));
}

} // namespace
