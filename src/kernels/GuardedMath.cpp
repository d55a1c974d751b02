#include "kernels/GuardedMath.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "kernels/EngineSupport.h"

#include <cfenv>
#include <cmath>

namespace {

// x87 layout <-> the environment's flag macros.
struct BitMap {
    int x87;
    int fe;
};
constexpr BitMap kBits[] = {
    {1, FE_INVALID},
#ifdef __FE_DENORM
    {2, __FE_DENORM},
#endif
    {4, FE_DIVBYZERO}, {8, FE_OVERFLOW}, {16, FE_UNDERFLOW}, {32, FE_INEXACT},
};

int ToX87(int fe)
{
    int r = 0;
    for (const auto& b : kBits)
        if (fe & b.fe)
            r |= b.x87;
    return r;
}

int FromX87(int x87)
{
    int r = 0;
    for (const auto& b : kBits)
        if (x87 & b.x87)
            r |= b.fe;
    return r;
}

int EnabledTraps()
{
#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__))
    const int e = fegetexcept();
    return e < 0 ? 0 : e;
#else
    return 0;
#endif
}

void MaskTraps(int fe)
{
#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__))
    if (fe & EnabledTraps())
        fedisableexcept(fe);
#else
    (void)fe;
#endif
}

void ExceptionOn(int32_t& saved, const char* text)
{
    saved = FpuExceptionMasks();
    const int32_t pending = FpuExceptionFlags() & ~saved & 63;
    if (pending != 0) {
        ReportInternalError(text);
        // The original raised the floating-point signal here; this program turns it into the
        // structured exception that the callers already map to their status.
        throw CStructuredException(kFloatMultipleTrapsCode);
    }
    MaskTraps(FE_OVERFLOW);
}

// After the operation: an overflow flag would make unmasking trap on a stale flag, so clear all.
void ClearAfterOverflow()
{
    if (std::fetestexcept(FE_OVERFLOW))
        std::feclearexcept(FE_ALL_EXCEPT);
}

} // namespace

int IsNotFinite(const float* p)
{
    return std::isfinite(static_cast<double>(*p)) ? 0 : 1;
}

int IsNotFinite(const double* p)
{
    return std::isfinite(*p) ? 0 : 1;
}

int IsDenormal(const float* p)
{
    return std::fpclassify(*p) == FP_SUBNORMAL ? 1 : 0;
}

int IsDenormal(const double* p)
{
    return std::fpclassify(*p) == FP_SUBNORMAL ? 1 : 0;
}

int32_t ISBADVAL(float v)
{
    if (IsNotFinite(&v))
        return kEngineTrue;
    return ISMISS(v) ? kEngineTrue : kEngineFalse;
}

int32_t ISBADVALDBL(double v)
{
    if (IsNotFinite(&v) || IsDenormal(&v))
        return kEngineTrue;
    return ISMISSDBL(v) ? kEngineTrue : kEngineFalse;
}

int32_t FpuExceptionMasks()
{
    return 63 & ~ToX87(EnabledTraps());
}

int32_t FpuExceptionFlags()
{
    return ToX87(std::fetestexcept(FE_ALL_EXCEPT));
}

void ExceptionDivideON(int32_t& saved)
{
    ExceptionOn(saved, "ExceptionDivideON");
}

void ExceptionPowerON(int32_t& saved)
{
    ExceptionOn(saved, "ExceptionPowerON");
}

void ExceptionRestore(int32_t saved)
{
    // Only masking is ever applied: a bit masked in `saved` is masked again; nothing is unmasked.
    MaskTraps(FromX87(saved & 63));
}

namespace {

/// The value of op() computed under the guard `on`, the exception state restored after it; the
/// volatile keeps the operation between the two.
template <class T, class Op>
T Guarded(void (*on)(int32_t&), Op op)
{
    int32_t saved = 0;
    on(saved);
    volatile T v = op();
    ClearAfterOverflow();
    ExceptionRestore(saved);
    return v;
}

} // namespace

float SAFEDIVIDE(float x, float y, int32_t& ok)
{
    ok = kEngineFalse;
    if (ISBADVAL(x) || ISBADVAL(y))
        return fMissing;
    if (y == 0.0f)
        return fMissing;
    const float r = Guarded<float>(ExceptionDivideON, [&] { return x / y; });
    if (!std::isfinite(r))
        return fMissing;
    ok = kEngineTrue;
    return r;
}

double SAFEDIVIDEDBL(double x, double y, int32_t& ok)
{
    ok = kEngineFalse;
    if (ISBADVALDBL(x) || ISBADVALDBL(y))
        return fMissing;
    if (y == 0.0)
        return fMissing;
    const double r = Guarded<double>(ExceptionDivideON, [&] { return x / y; });
    if (!std::isfinite(r) || IsDenormal(&r))
        return fMissing;
    ok = kEngineTrue;
    return r;
}

float SAFEPOWER(float base, float expo, int32_t& ok)
{
    ok = kEngineFalse;
    if (ISBADVAL(base) || ISBADVAL(expo))
        return fMissing;
    if (base < 0.0f)
        return fMissing;
    if (base == 0.0f) {
        if (expo < 0.0f)
            return fMissing;
        ok = kEngineTrue;
        return 0.0f;
    }
    // The logarithm of the result, formed wider than single so that 10^35 is refused.
    const double lnResult = std::log(static_cast<double>(base)) * static_cast<double>(expo);
    if (lnResult > 80.5904769897461)
        return fMissing;
    const float v = Guarded<float>(ExceptionPowerON, [&] {
        return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(expo)));
    });
    if (!std::isfinite(v))
        return fMissing;
    ok = kEngineTrue;
    return v;
}

float MACHEPS()
{
    volatile float e = 1.0f;
    volatile float t = 0.0f;
    do {
        e = e / 2.0f;
        t = 1.0f + e;
    } while (t > 1.0f);
    return 2.0f * e;
}
