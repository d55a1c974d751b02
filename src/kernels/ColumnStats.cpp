/*
 * Computes statistics in which missing elements drop out of both the sums and the counts. Results
 * start as the missing marker and are overwritten once enough data is found. CONSTVARTEST builds
 * on MEANSDEV, while PCTNORM turns the cumulative percentages of CALCEXPLVAR into differences.
 */
#include "kernels/ColumnStats.h"

#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"

#include <cmath>

void MEANSDEV(const float* x, int32_t nr, int32_t nc, int32_t dir, int32_t idx, float& mean, float& var)
{
    mean = fMissing;
    var = fMissing;
    const bool byRow = dir == 1;
    const int32_t count = byRow ? nc : nr;
    const int32_t limit = byRow ? nr : nc;
    if (idx < 1 || idx > limit || count <= 0)
        return;
    // Row 2 of a 3 x 4 matrix starts at offset 1 and steps by 3 (1, 4, 7, 10); column 2 starts at
    // 3 and steps by 1.
    const int64_t start = byRow ? idx - 1 : static_cast<int64_t>(idx - 1) * nr;
    const int64_t step = byRow ? nr : 1;

    int32_t n = 0;
    double sum = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const float v = x[start + i * step];
        if (!ISMISS(v)) {
            ++n;
            sum += v;
        }
    }
    if (n == 0)
        return;
    const double m = sum / n;
    mean = static_cast<float>(m);
    if (n < 2)
        return;
    double ss = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const float v = x[start + i * step];
        if (!ISMISS(v))
            ss += (v - m) * (v - m);
    }
    var = static_cast<float>(ss / (n - 1));
}

int32_t CONSTVARTEST(const float* x, int32_t n)
{
    float mean = 0.0f, var = 0.0f;
    // The vector is passed as a single column of n rows.
    MEANSDEV(x, n, 1, 2, 1, mean, var);
    if (ISMISS(var) || !(var > 0.0f))
        return 1;
    int32_t ok = 0;
    // A refused division leaves no ratio to test; as the variance is already known to be positive,
    // the vector counts as varying.
    const float cv = SAFEDIVIDE(std::sqrt(var), mean, ok);
    if (!ok)
        return 0;
    return 0.65f * MACHEPS() > std::fabs(cv) ? 1 : 0;
}

void STATSCOL(const float* x, const float* y, int32_t n, float& r)
{
    r = fMissing;
    int32_t n2 = 0;
    for (int32_t i = 0; i < n; ++i)
        if (!ANYMISS2(x[i], y[i]))
            ++n2;
    if (n2 < 2)
        return;
    const float fn = static_cast<float>(n2);
    const float fn1 = static_cast<float>(n2 - 1);
    float mx = 0.0f, my = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        if (ANYMISS2(x[i], y[i]))
            continue;
        mx += x[i] / fn;
        my += y[i] / fn;
    }
    float vx = 0.0f, vy = 0.0f, sxy = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        if (ANYMISS2(x[i], y[i]))
            continue;
        const float dx = x[i] - mx, dy = y[i] - my;
        vx += dx * dx / fn1;
        vy += dy * dy / fn1;
        // Unlike vx and vy, sxy is not divided by fn1 here, so the final denominator carries that
        // factor.
        sxy += dx * dy;
    }
    const float sx = std::sqrt(vx), sy = std::sqrt(vy);
    int32_t ok = 0;
    const float q = SAFEDIVIDE(sxy, sy * sx * fn1, ok);
    r = ok ? q : fMissing;
}

namespace {

// Explained variance of one response: entries at res[k * stride], k = 0..npc.
void ExplainOne(const float* res, float* expl, int32_t npc, int64_t stride)
{
    // The total is copied first because expl may be res: the pass for k = 0 then overwrites
    // res[0]. Residuals 4 and 1 give 0 and 75 percent; a residual above the total gives a negative
    // percentage.
    const float total = res[0];
    for (int32_t k = 0; k <= npc; ++k) {
        int32_t ok = 0;
        float q = SAFEDIVIDE(res[k * stride], total, ok);
        if (!ok) {
            expl[k * stride] = fMissing;
            continue;
        }
        if (q < 0.0f)
            q = 0.0f;
        expl[k * stride] = (1.0f - q) * 100.0f;
    }
}

} // namespace

void CALCEXPLVAR(const float* res, float* expl, int32_t npc, int32_t ny)
{
    if (npc < 0)
        return;
    const int64_t ld = npc + 1;
    for (int32_t j = 0; j < ny; ++j)
        ExplainOne(res + j * ld, expl + j * ld, npc, 1);
}

void EXPLVARTOT(const float* res, float* expl, int32_t npc, int32_t nv)
{
    if (npc < 0)
        return;
    // Variables run fastest here, so one variable's components lie nv apart.
    for (int32_t j = 0; j < nv; ++j)
        ExplainOne(res + j, expl + j, npc, nv);
}

void PCTNORM(const float* res, float* expl, int32_t npc)
{
    if (npc < 0)
        return;
    CALCEXPLVAR(res, expl, npc, 1);
    // Runs downwards so that expl[k - 1] is still cumulative when subtracted: 0, 60, 85, 95
    // becomes 60, 25, 10 for components 1 to 3. Upwards, the last would be 95 - 25 = 70.
    for (int32_t k = npc; k >= 1; --k) {
        if (ISMISS(expl[k]) || ISMISS(expl[k - 1]))
            expl[k] = fMissing;
        else
            expl[k] = expl[k] - expl[k - 1];
    }
    // Set last, since the loop still reads entry 0 for component 1.
    expl[0] = 0.0f;
}
