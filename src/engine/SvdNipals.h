#pragma once
// Scores and loadings of every component by NIPALS, for matrices too large for a full SVD.

#include <cstdint>

/// Decomposes X (n x m, no missing values, not centred) into min(n, m) components: column c of
/// `scores` (n x m) and `loadings` (m x m) holds component c, later columns 0.0. Status 0; 5 no
/// work memory; otherwise the calibration's status (8 when a component failed).
void SVDNIPALS(const float* X, int32_t n, int32_t m, float* scores, float* loadings, int32_t& status);
