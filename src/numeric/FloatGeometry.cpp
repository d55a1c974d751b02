/*
 * Clips line segments to a rectangle by means of out-codes. GetOutCode places one end point, and
 * ClipLine uses the two codes to reject the segment, accept it whole, or intersect it with just
 * those edges that an end point lies beyond. Both sort top and bottom first, while left must not
 * exceed right.
 */
#include "numeric/FloatGeometry.h"

#include <algorithm>

int CFloatRect::GetOutCode(const CFloatPoint& p) const
{
    float yHigh = std::max(top, bottom), yLow = std::min(top, bottom);
    int code = 0;
    if (p.x < left)
        code |= OC_LEFT;
    else if (p.x > right)
        code |= OC_RIGHT;
    if (p.y > yHigh)
        code |= OC_ABOVE;
    else if (p.y < yLow)
        code |= OC_BELOW;
    return code;
}

int CFloatRect::ClipLine(CFloatPoint out[2], const CFloatPoint& p1, const CFloatPoint& p2) const
{
    int c1 = GetOutCode(p1), c2 = GetOutCode(p2);
    // A shared bit puts both ends beyond the same edge, so no part can be inside.
    if (c1 & c2)
        return 0;
    int count = 0;
    if (c1 == 0)
        out[count++] = p1;
    if (c2 == 0)
        out[count++] = p2;
    if (count == 2)
        return 2;
    float yHigh = std::max(top, bottom), yLow = std::min(top, bottom);
    float dx = p2.x - p1.x, dy = p2.y - p1.y;
    int c = c1 | c2;
    auto keep = [&](float x, float y) {
        out[count++] = CFloatPoint(x, y);
        return count == 2;
    };
    // With x from 0 to 10, (-5, 5) to (5, 5) gives y = 5 * 0 / 10 + 5 = 5.
    if ((c & OC_LEFT) && dx != 0.0f) {
        float y = (left - p1.x) * dy / dx + p1.y;
        if (y >= yLow && y <= yHigh && keep(left, y))
            return 2;
    }
    if ((c & OC_RIGHT) && dx != 0.0f) {
        float y = (right - p1.x) * dy / dx + p1.y;
        if (y >= yLow && y <= yHigh && keep(right, y))
            return 2;
    }
    if ((c & OC_ABOVE) && dy != 0.0f) {
        float x = (yHigh - p1.y) * dx / dy + p1.x;
        if (x >= left && x <= right && keep(x, yHigh))
            return 2;
    }
    if ((c & OC_BELOW) && dy != 0.0f) {
        float x = (yLow - p1.y) * dx / dy + p1.x;
        if (x >= left && x <= right && keep(x, yLow))
            return 2;
    }
    return count;
}
