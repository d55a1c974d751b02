// Built for AVX2 with fused multiply-adds (x86-64-v3), multiply-adds fused (see CMakeLists.txt): the
// tiles of the build without AVX-512, in four-double halves.
#include "engine/PcaStartFused.h"

#define PCA_PRODUCTS_FN
#define PCA_PRODUCTS_NAME(name) name##Fma
#include "engine/PcaStartProducts.inc"

bool PcaFmaProducts()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
#else
    return false;
#endif
}
