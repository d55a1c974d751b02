#pragma once
// How a kernel may run independent ranges of its work side by side.

#include <cstdint>
#include <functional>

/// Runs body(first, last) over ranges covering 0..count-1, possibly side by side on several
/// threads (`elements` is the size of the work, for the choice of how many). The body writes only
/// what its own indices own and never calls back to the user. An empty split means that
/// everything runs on the calling thread.
using RowSplit =
    std::function<void(int64_t elements, int32_t count, const std::function<void(int32_t, int32_t)>& body)>;
