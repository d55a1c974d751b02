#pragma once
// Column statistics that skip missing elements: mean and variance of a row or column, the
// constant-variable test, the correlation of two vectors and explained variances in percent.
// Matrices are single precision, column-major with the number of rows as leading dimension;
// row, column and component numbers count from 1 (component 0 is the first entry of the
// explained-variance arrays). A statistic that lacks data is the missing marker.

#include <cstdint>

/// Mean and sample variance (not its root) of row `idx` (dir = 1, over the nc columns) or of
/// column `idx` (any other dir, over the nr rows) of the nr x nc matrix x. The mean is missing
/// without a present element, the variance with fewer than two. An `idx` outside the matrix
/// gives two missing values.
void MEANSDEV(const float* x, int32_t nr, int32_t nc, int32_t dir, int32_t idx, float& mean, float& var);
/// 1 when the vector is constant (fewer than two present values, no spread, or a standard
/// deviation below 0.65 epsilon of the mean), else 0.
int32_t CONSTVARTEST(const float* x, int32_t n);
/// Pearson correlation of x and y over the pairs where both are present; missing with fewer than
/// two pairs or a constant vector.
void STATSCOL(const float* x, const float* y, int32_t n, float& r);
/// Explained variance in percent from residual variances res(0:npc, ny) (components fastest);
/// expl may be res itself.
void CALCEXPLVAR(const float* res, float* expl, int32_t npc, int32_t ny);
/// The same for res(nv, 0:npc) (variables fastest).
void EXPLVARTOT(const float* res, float* expl, int32_t npc, int32_t nv);
/// Explained variance in percent per single component of res(0:npc); expl may be res itself.
void PCTNORM(const float* res, float* expl, int32_t npc);
