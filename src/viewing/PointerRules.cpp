/*
 * Works out pointer behaviour from plain numbers, without window or stored state. For rotation, a
 * point gives a zone, the zone gives keys, and each key steps the view angles held by the caller.
 * For the information box, the pointer is placed first, the box is measured from its lines, and
 * its corner then follows from both. The rectangle helpers serve the tracked band and the
 * pointer's repaint area.
 */
#include "viewing/PointerRules.h"

#include <algorithm>
#include <cstdlib>

SRotationZone RotationZoneAt(int32_t w, int32_t h, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return {0, CURSOR_NO};
    // Limits in single precision, truncated.
    const int32_t x1 = static_cast<int32_t>(static_cast<float>(w) * 0.37f);
    // For w = 150 the limits are 55 and 94: x up to 54 is left, 55 to 94 middle, 95 and above
    // right.
    const int32_t x2 = static_cast<int32_t>(static_cast<float>(w) * 0.63f);
    const int32_t y1 = static_cast<int32_t>(static_cast<float>(h) * 0.37f);
    const int32_t y2 = static_cast<int32_t>(static_cast<float>(h) * 0.63f);
    int32_t z = 0;
    // Corners are tested before their edge; otherwise the plain x test would swallow zones 5 to 8.
    if (x < x1 && y < y1)
        z = 5;
    else if (x < x1 && y > y2)
        z = 6;
    else if (x < x1)
        z = 1;
    else if (x > x2 && y < y1)
        z = 7;
    else if (x > x2 && y > y2)
        z = 8;
    else if (x > x2)
        z = 2;
    else if (y < y1)
        z = 3;
    else if (y > y2)
        z = 4;
    // The rotation cursors must keep consecutive numbers in zone order: zone 7 gives 13491.
    return {z, CURSOR_ROTATE_FIRST + z};
}

std::vector<int32_t> RotationZoneKeys(int32_t nZone)
{
    switch (nZone) {
    case 1:
        return {KEY_LEFT};
    case 2:
        return {KEY_RIGHT};
    case 3:
        return {KEY_UP};
    case 4:
        return {KEY_DOWN};
    case 5:
        // A corner gives two keys, so one click changes both angles, the up angle first.
        return {KEY_UP, KEY_LEFT};
    case 6:
        return {KEY_DOWN, KEY_LEFT};
    case 7:
        return {KEY_UP, KEY_RIGHT};
    case 8:
        return {KEY_DOWN, KEY_RIGHT};
    default:
        return {};
    }
}

ERotationKey ApplyRotationKey(int32_t nKey, bool bCtrl, SViewAngles& a)
{
    if (nKey == KEY_ENTER || nKey == KEY_ESCAPE)
        return ERotationKey::Ended;
    const int32_t nRightStep = bCtrl ? 1 : 10;
    const int32_t nUpStep = bCtrl ? 1 : 5;
    switch (nKey) {
    case KEY_RIGHT:
        a.nRight -= nRightStep;
        break;
    case KEY_LEFT:
        a.nRight += nRightStep;
        break;
    case KEY_UP:
        a.nUp -= nUpStep;
        break;
    case KEY_DOWN:
        a.nUp += nUpStep;
        break;
    default:
        return ERotationKey::Ignored;
    }
    // One turn is enough because a step is at most 10 degrees from an angle within range: 175 + 10
    // = 185 becomes -175. Both 180 and -180 are left as they are.
    if (a.nRight > 180)
        a.nRight -= 360;
    else if (a.nRight < -180)
        a.nRight += 360;
    // The up angle stops at its ends instead of wrapping: 3 - 5 gives 0. The result is Stepped
    // even when nothing moved.
    a.nUp = std::clamp(a.nUp, 0, 90);
    return ERotationKey::Stepped;
}

SDevRect NormalizedRect(SDevRect r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

// Corners are not swapped, so the drag direction survives. The bound should be normalized:
// std::clamp needs lo <= hi, and a reversed bound collapses each edge to lo.
SDevRect ClampToBound(SDevRect r, const SDevRect& bound)
{
    // Each edge on its own, in the drag's corner order.
    auto cut = [&](int32_t& v, int32_t lo, int32_t hi) { v = std::clamp(v, lo, std::max(lo, hi)); };
    cut(r.left, bound.left, bound.right);
    cut(r.right, bound.left, bound.right);
    cut(r.top, bound.top, bound.bottom);
    cut(r.bottom, bound.top, bound.bottom);
    return r;
}

// A rectangle with reversed edges holds no point, so a band in drag order has to be normalized
// first.
bool BandContains(const SDevRect& r, int32_t x, int32_t y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

SInfoPointer PlaceInfoPointer(int32_t x, int32_t y, int32_t nScreenW, int32_t nScreenH)
{
    SInfoPointer p;
    // The pointer hangs down in the upper half of the screen and stands up in the lower half,
    // leaving the box the larger side.
    const bool bBelow = y <= nScreenH / 2;
    const int32_t d = bBelow ? 1 : -1;
    p.nAnchorMode = bBelow ? 1 : 3;
    // The anchor lies one pixel short of the triangle's far edge, so the box overlaps it without a
    // gap.
    p.anchor = {x + 4, y + 25 * d};
    p.triangle = {{{x, y}, {x, y + 26 * d}, {x + 8, y + 26 * d}}};
    p.area = NormalizedRect({x, y, x + 8, y + 26 * d});
    p.area = {p.area.left - 1, p.area.top - 1, p.area.right + 1, p.area.bottom + 1};
    int32_t nShift = 0;
    // Near a side the far corners and the anchor move inwards while the tip stays on the point. At
    // x = 3 the shift is 7; at x = 1915 on a 1920 screen it is -15.
    if (x < 10)
        nShift = 10 - x;
    else if (x > (nScreenW / 2) * 2 - 20)
        nShift = (nScreenW / 2) * 2 - 20 - x;
    if (nShift > 0) {
        p.triangle[1][0] += nShift;
        p.triangle[2][0] += nShift;
        // The area grows only towards the shift, since the tip still needs its old side repainted.
        p.area.right += nShift;
        p.anchor[0] += nShift;
    } else if (nShift < 0) {
        p.triangle[1][0] += nShift;
        p.triangle[2][0] += nShift;
        p.area.left += nShift;
        p.anchor[0] += nShift;
    }
    return p;
}

std::array<int32_t, 2> PlaceInfoBox(const SInfoPointer& p, int32_t nWidth, int32_t nHeight, int32_t nScreenW)
{
    int32_t nLeft = p.anchor[0] - nWidth / 2;
    const int32_t nTop = p.nAnchorMode == 3 ? p.anchor[1] - nHeight : p.anchor[1];
    // On a 1920 screen, a box 300 wide anchored at 1850 would end at 2000, so it starts at 1615
    // and ends at 1915.
    if (nLeft + nWidth > nScreenW)
        nLeft = nScreenW - nWidth - 5;
    else if (nLeft < 0)
        nLeft = 5;
    return {nLeft, nTop};
}

SInfoBoxSize MeasureInfoBox(const std::vector<std::array<int32_t, 2>>& lineSizes, int32_t nLines)
{
    SInfoBoxSize s;
    int32_t nTotal = 0;
    if (lineSizes.empty()) {
        nTotal = nLines * 20;
        s.nLine = 20;
    } else {
        for (size_t i = 0; i < lineSizes.size(); ++i) {
            // A value shares its name's row, so only names add height.
            if (i % 2 == 0) {
                nTotal += lineSizes[i][1];
                s.nCol1 = std::max(s.nCol1, lineSizes[i][0]);
            } else {
                s.nCol2 = std::max(s.nCol2, lineSizes[i][0]);
            }
            s.nLine = lineSizes[i][1];
        }
    }
    // Names 60 and 80 wide, values 40 and 30, all 15 high: margins 10 and 7, width 80 + 40 + 30 =
    // 150, height 30 + 14 = 44.
    s.nMarginX = s.nLine * 2 / 3;
    s.nMarginY = s.nLine / 2;
    s.nWidth = s.nCol1 + s.nCol2 + 3 * s.nMarginX;
    s.nHeight = nTotal + 2 * s.nMarginY;
    return s;
}

bool InfoBoxCloses(int32_t dx, int32_t dy, int32_t nPpiX, int32_t nPpiY)
{
    // Exactly one inch still keeps the box open; at 96 pixels per inch it closes from 97.
    return std::abs(dx) > nPpiX || std::abs(dy) > nPpiY;
}
