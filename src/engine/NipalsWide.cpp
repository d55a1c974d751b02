// Built for AVX-512 (x86-64-v4), multiply-adds not fused (see CMakeLists.txt).
#include "engine/NipalsWide.h"
#include "base/Lanes.h"

#include <immintrin.h>

namespace {
/// Eight floats as doubles, one instruction.
VEL_INLINE V8d Widen(V8f x)
{
    return reinterpret_cast<V8d>(_mm512_maskz_cvtps_pd(0xFF, reinterpret_cast<__m256>(x)));
}
} // namespace

bool NipalsWideKernels()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                            __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    return has;
#else
    return false;
#endif
}

void LoadSums16Wide(const float* const* c, int32_t n, const double* tv, double* nu)
{
    // eight samples of eight columns turned so that each lane takes one column's samples one after
    // the other; two groups of eight columns side by side, for independent sums
    V8d s0 = *reinterpret_cast<const V8du*>(nu), s1 = *reinterpret_cast<const V8du*>(nu + 8);
    const int32_t n8 = n - n % 8;
    for (int32_t i = 0; i < n8; i += 8) {
        V8f x[8], r[8], y[8], q[8];
        for (int l = 0; l < 8; ++l) {
            x[l] = *reinterpret_cast<const V8fu*>(c[l] + i);
            y[l] = *reinterpret_cast<const V8fu*>(c[8 + l] + i);
        }
        Transpose8(x, r);
        Transpose8(y, q);
        for (int k = 0; k < 8; ++k) {
            const double t = tv[i + k];
            s0 = s0 + Widen(r[k]) * t;
            s1 = s1 + Widen(q[k]) * t;
        }
    }
    for (int32_t i = n8; i < n; ++i) {
        V8f x, y;
        for (int l = 0; l < 8; ++l) {
            x[l] = c[l][i];
            y[l] = c[8 + l][i];
        }
        s0 = s0 + Widen(x) * tv[i];
        s1 = s1 + Widen(y) * tv[i];
    }
    *reinterpret_cast<V8du*>(nu) = s0;
    *reinterpret_cast<V8du*>(nu + 8) = s1;
}
