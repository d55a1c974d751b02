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
