#pragma once
// What the files of the drawing context share beside its class: a colour number clamped to the
// colour table, and device rectangles put in order and intersected.

#include "plotting/UserDC.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace userdc_parts {

/// The colour number as an index of the colour table, clamped to it.
inline size_t Idx(int32_t n)
{
    return static_cast<size_t>(std::clamp(n, 0, NUM_TABLE_COLORS - 1));
}

/// The rectangle with left <= right and top <= bottom.
inline SDevRect Ordered(SDevRect r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

/// The common part of two ordered rectangles.
inline SDevRect Intersect(const SDevRect& a, const SDevRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

} // namespace userdc_parts
