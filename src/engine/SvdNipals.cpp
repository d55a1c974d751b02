/*
 * Decomposes a matrix by running the calibration as a principal component regression with every
 * weight 1, so the component loop itself is not here.
 */
#include "engine/SvdNipals.h"

#include "engine/Calibrat.h"

#include <algorithm>
#include <new>
#include <vector>

void SVDNIPALS(const float* X, int32_t n, int32_t m, float* scores, float* loadings, int32_t& status)
{
    std::vector<int32_t> codes, wCodes;
    std::vector<float> wConst;
    try {
        codes.assign(static_cast<size_t>(n > 0 ? n : 0), 1);
        wCodes.assign(static_cast<size_t>(m > 0 ? m : 0), 1);
        wConst.assign(static_cast<size_t>(m > 0 ? m : 0), 1.0f);
    } catch (const std::bad_alloc&) {
        status = 5;
        return;
    }
    float limits[14] = {};
    // Both counts are needed only for the call and are dropped on return; the caller sees the
    // status and the two arrays.
    int32_t kept = 0, suggested = 0;
    CALIBRAT(X, X, m, m, 1, n, limits, MC_ORIGO, CAL_PCR, VAL_LEVERAGE, 0, 0, codes.data(), std::min(n, m),
             kept, suggested, wCodes.data(), wConst.data(), wConst.data(), wCodes.data(), wConst.data(),
             wConst.data(), 0, 1, scores, loadings, 0, 0, status);
}
