/*
 * Checks the signed sizes of a rectangle, its region codes and the clipping of a segment to it.
 * Clip turns the point buffer and count filled by ClipLine into a vector, so one comparison covers
 * the number, order and position of the points. A rectangle whose bottom lies above its top goes
 * through the same tests, because it must give the same codes and clipped points as the upright
 * one.
 */
#include "numeric/FloatGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::pair<float, float>> Clip(const CFloatRect& r, CFloatPoint a, CFloatPoint b)
{
    CFloatPoint out[2];
    int n = r.ClipLine(out, a, b);
    std::vector<std::pair<float, float>> v;
    for (int i = 0; i < n; ++i)
        v.emplace_back(out[i].x, out[i].y);
    return v;
}

} // namespace

TEST(FloatGeometry, SizesOfRectangles)
{
    CFloatRect r(0, 0, 1, 1);
    EXPECT_EQ(r.Width(), 1.0f);
    EXPECT_EQ(r.Height(), 1.0f);
    // Arguments run left, bottom, right, top. Height is top minus bottom, here 0 - 1 = -1, so a
    // flipped rectangle keeps its sign.
    CFloatRect flipped(0, 1, 1, 0);
    EXPECT_EQ(flipped.Height(), -1.0f);
    EXPECT_EQ(flipped.Size().cx, 1.0f);
    EXPECT_EQ(flipped.Size().cy, -1.0f);
    CFloatRect s;
    s.SetRect(2, 3, 4, 5);
    EXPECT_EQ(s.left, 2.0f);
    EXPECT_EQ(s.bottom, 3.0f);
    EXPECT_EQ(s.right, 4.0f);
    EXPECT_EQ(s.top, 5.0f);
}

TEST(FloatGeometry, OutCodes)
{
    // The code is a sum of bits: 1 left, 2 right, 4 above, 8 below. (-1, 2) gives 1 + 4 = 5, and
    // points on an edge count as inside.
    struct Case {
        float x, y;
        int code;
    } cases[] = {
        {-1, 2, 5},   {0.5f, 0.5f, 0}, {1, 1, 0},   {0, 0, 0},
        {2, 0.5f, 2}, {0.5f, -1, 8},   {2, -1, 10}, {-1, -1, 9},
    };
    CFloatRect r(0, 0, 1, 1), flipped(0, 1, 1, 0);
    for (const auto& c : cases) {
        EXPECT_EQ(r.GetOutCode({c.x, c.y}), c.code) << c.x << "," << c.y;
        EXPECT_EQ(flipped.GetOutCode({c.x, c.y}), c.code) << c.x << "," << c.y;
    }
}

TEST(FloatGeometry, ClipLine)
{
    using V = std::vector<std::pair<float, float>>;
    CFloatRect r(0, 0, 1, 1);
    EXPECT_EQ(Clip(r, {-1, 0.5f}, {2, 0.5f}), (V{{0, 0.5f}, {1, 0.5f}}));
    EXPECT_EQ(Clip(r, {0.5f, 0.5f}, {0.5f, 3}), (V{{0.5f, 0.5f}, {0.5f, 1}}));
    EXPECT_EQ(Clip(r, {-1, -1}, {-2, 3}), V{});
    EXPECT_EQ(Clip(r, {0.25f, 0.25f}, {0.75f, 0.5f}), (V{{0.25f, 0.25f}, {0.75f, 0.5f}}));
    EXPECT_EQ(Clip(r, {-1, 0}, {1, 2}), (V{{0, 1}, {0, 1}})); // through the corner: twice
    // The order of two crossings is not that of the segment: it starts below, yet the top crossing
    // comes first.
    EXPECT_EQ(Clip(r, {0.5f, -1}, {0.5f, 2}), (V{{0.5f, 1}, {0.5f, 0}}));
    EXPECT_EQ(Clip(r, {-1, 3}, {3, 2}), V{}); // passes above
    CFloatRect flipped(0, 1, 1, 0);
    EXPECT_EQ(Clip(flipped, {-1, 0.5f}, {2, 0.5f}), (V{{0, 0.5f}, {1, 0.5f}}));
}
