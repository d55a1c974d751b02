#pragma once
// The blocks of result matrices that the engine's reference scripts write into their .inc files.

#include <cstdint>

namespace engine_ref {

/// The missing value as the reference scripts write it.
constexpr double kNA = -9.973e23;

/// One block: the case it belongs to, the result matrix's identifier, its plane, and rows x cols
/// values column by column.
struct SRefBlock {
    int32_t kase, id, plane, rows, cols;
    const double* v;
};

} // namespace engine_ref
