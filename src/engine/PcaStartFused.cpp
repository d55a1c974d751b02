// Built for AVX-512 (x86-64-v4) with multiply-adds fused (see CMakeLists.txt).
#include "engine/PcaStartFused.h"

#include <immintrin.h>

#define PCA_PRODUCTS_FN
#define PCA_PRODUCTS_WIDE
// The suffix gives the products of this build names of their own, apart from the plain ones.
#define PCA_PRODUCTS_NAME(name) name##Fused
#include "engine/PcaStartProducts.inc"

bool PcaFusedProducts()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(VEL_NO_AVX512)
    // Asked once, on the first call; all five features must be present, and other builds answer
    // false.
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                            __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                            __builtin_cpu_supports("fma");
    return has;
#else
    return false;
#endif
}
