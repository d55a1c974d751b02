#pragma once
// VEL_CLONES builds a function three times, for AVX-512 (x86-64-v4), for AVX2 and for any x86-64,
// and picks the clone when the program starts. The clones run the same operations in wider
// registers (the build has -ffp-contract=off, so no fused multiply-add), so they give the same
// results.

// A build with VEL_NO_AVX512 (CMake option VELTRANE_NO_AVX512) leaves the AVX-512 clone out.

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(VEL_NO_AVX512)
#define VEL_CLONES __attribute__((target_clones("avx2", "default")))
#elif defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define VEL_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define VEL_CLONES
#endif

// VEL_WIDE builds a function for AVX-512 alone, for loops that keep their sums in registers of eight
// doubles (the same operations lane by lane as their builds in halves, so the same results);
// VelWideLanes() says whether they run (VEL_WIDE_LANES: the build has them).

/// Whether the wide builds may run where the processor has them (tests compare both ways).
inline bool& VelWideLanesAllowed()
{
    static bool allowed = true;
    return allowed;
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(VEL_NO_AVX512)
#define VEL_WIDE_LANES 1
#define VEL_WIDE __attribute__((target("arch=x86-64-v4")))
inline bool VelWideLanes()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                            __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    return has && VelWideLanesAllowed();
}
#else
#define VEL_WIDE_LANES 0
inline bool VelWideLanes()
{
    return false;
}
#endif
