#pragma once
// Prediction-versus-reference statistics.

#include <cstdint>

/// Compares `val` with the reference `ref` (n paired values; pairs with a missing member are left
/// out) and writes row idx (from 1) of out (ld x 9): RMSEP, SEP, Bias, Slope, Offset, Corr,
/// SEPcorr, ICM_Slope, ICM_Offset. With `all` = 0 the last three stay missing. Fewer than two
/// complete pairs leave every statistic missing. Returns 0.
int32_t EXTRAVAL(const float* ref, const float* val, int32_t n, float* out, int32_t ld, int32_t idx,
                 int32_t all);

/// The extent of the pairs that a second missing test finds complete.
struct SPairExtent {
    float fMissLo, fMissHi; ///< a value within [fMissLo, fMissHi] is missing
    float fMin[2], fMax[2]; ///< ref's and val's: each value below or above moves them
    int32_t nPresent;       ///< add one per complete pair
};
/// EXTRAVAL, with `extent` widened by the complete pairs in element order.
int32_t EXTRAVAL(const float* ref, const float* val, int32_t n, float* out, int32_t ld, int32_t idx,
                 int32_t all, SPairExtent& extent);
