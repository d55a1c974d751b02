#pragma once
// What the files of the grid controller share beside its class: a rectangle grown on its sides
// and a walk over the members of a set.

#include "grid/GridRenderer.h"
#include "sets/Set.h"

#include <cstdint>

namespace grid_parts {

/// `r` grown by `l`, `t`, `rt` and `b` pixels on its left, top, right and bottom.
inline SGridRect Grow(SGridRect r, int32_t l, int32_t t, int32_t rt, int32_t b)
{
    return {r.left - l, r.top - t, r.right + rt, r.bottom + b};
}

/// Calls `f` with every member of `s`, in order.
template <class F>
void ForEachMember(const CSet& s, F f)
{
    for (const CSetItem& it : s.GetItems())
        for (int64_t n = it.nStartVectorNo; n <= it.nEndVectorNo; ++n)
            f(int32_t(n));
}

} // namespace grid_parts
