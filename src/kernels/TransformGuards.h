#pragma once
// Guarded division for per-element loops: the same outcome as SAFEDIVIDE and SAFEDIVIDEDBL
// (kernels/GuardedMath.h), without touching the floating-point environment when both operands are
// usable, the divisor is not zero and the quotient is usable (the only case in which the guarded
// routines return the plain quotient); every other case is left to the guarded routine itself.

#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"

#include <cmath>

/// x / y as SAFEDIVIDE gives it; ok is true when the division succeeded.
inline float GuardedDivide(float x, float y, bool& ok)
{
    if (y != 0.0f && std::isfinite(x) && std::isfinite(y) && !ISMISS(x) && !ISMISS(y)) {
        const float q = x / y;
        if (std::isfinite(q)) {
            ok = true;
            return q;
        }
    }
    int32_t flag = 0;
    const float r = SAFEDIVIDE(x, y, flag);
    ok = (flag & 1) != 0;
    return r;
}

/// x / y as SAFEDIVIDE gives it, the success flag dropped.
inline float GuardedDivide(float x, float y)
{
    bool ok = false;
    return GuardedDivide(x, y, ok);
}

/// x / y as SAFEDIVIDEDBL gives it; ok is true when the division succeeded.
inline double GuardedDivideDbl(double x, double y, bool& ok)
{
    if (y != 0.0 && std::isfinite(x) && std::isfinite(y) && !ISMISSDBL(x) && !ISMISSDBL(y) &&
        std::fpclassify(x) != FP_SUBNORMAL && std::fpclassify(y) != FP_SUBNORMAL) {
        const double q = x / y;
        if (std::isfinite(q) && std::fpclassify(q) != FP_SUBNORMAL) {
            ok = true;
            return q;
        }
    }
    int32_t flag = 0;
    const double r = SAFEDIVIDEDBL(x, y, flag);
    ok = (flag & 1) != 0;
    return r;
}

/// The missing test of ISMISS (strictly inside the single-precision band; NaN is not missing) as
/// one boolean expression without branches, so that loops over whole columns vectorize.
inline bool InMissingBand(float v)
{
    return (v > kMissBandLowF) & (v < kMissBandHighF);
}

/// True when one of x[i0 .. i1 - 1] lies in the missing band: a scan without branches, which
/// vectorizes in the function it is inlined into.
inline bool AnyInMissingBand(const float* __restrict x, int64_t i0, int64_t i1)
{
    int32_t any = 0;
    for (int64_t i = i0; i < i1; ++i)
        any |= static_cast<int32_t>(InMissingBand(x[i]));
    return any != 0;
}
