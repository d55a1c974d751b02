#pragma once
// Vectors of eight and sixteen lanes for the passes over the data (GCC and clang vector extensions): every
// operation is the scalar one lane by lane, so a sum kept in a lane has the bytes of the same sum in a
// scalar. Functions taking or returning them are inlined into each build of their caller (VEL_CLONES).

#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
/// Eight floats as doubles and back by one instruction each, in functions built for AVX-512
/// (VEL_WIDE): GCC's generic conversion of the vectors splits each into four. Both round as the
/// generic one does. Macros, so that each build has them in its own registers.
#define VEL_WIDE_DOUBLES(x) reinterpret_cast<V8d>(_mm512_maskz_cvtps_pd(0xFF, reinterpret_cast<__m256>(x)))
#define VEL_WIDE_FLOATS(x) reinterpret_cast<V8f>(_mm512_maskz_cvtpd_ps(0xFF, reinterpret_cast<__m512d>(x)))
#endif

#define VEL_INLINE inline __attribute__((always_inline))

typedef double V8d __attribute__((vector_size(64)));
typedef double V8du __attribute__((vector_size(64), aligned(8), may_alias));
typedef int64_t V8l __attribute__((vector_size(64)));
typedef float V8f __attribute__((vector_size(32)));
typedef float V8fu __attribute__((vector_size(32), aligned(4), may_alias));
typedef int32_t V8i __attribute__((vector_size(32)));
typedef int32_t V8iu __attribute__((vector_size(32), aligned(4), may_alias));
typedef float V16f __attribute__((vector_size(64)));
typedef float V16fu __attribute__((vector_size(64), aligned(4), may_alias));
typedef uint32_t V16u __attribute__((vector_size(64)));
// Halves of the eight-lane vectors: where the processor has no register of eight doubles, GCC keeps
// a V8d carried through a loop in memory, so sums carried that way are kept in two of these.
typedef double V4d __attribute__((vector_size(32)));
typedef double V4du __attribute__((vector_size(32), aligned(8), may_alias));
typedef float V4f __attribute__((vector_size(16)));

/// The total of eight lane sums (lane l: the samples i with i % 8 == l below n8, in order), the
/// samples from n8 on (tail, at most seven) added to lanes 0, 1, ... first, then the lanes in
/// order: the same bytes however the samples were split among blocks or threads.
inline double LaneTotal(const double (&lanes)[8], const double* tail, int32_t nTail)
{
    double l[8];
    for (int k = 0; k < 8; ++k)
        l[k] = lanes[k];
    for (int32_t k = 0; k < nTail; ++k)
        l[k] += tail[k];
    double t = l[0];
    for (int k = 1; k < 8; ++k)
        t += l[k];
    return t;
}

/// The eight floats x as doubles in two halves.
VEL_INLINE void Halves8(const V8f& x, V4d (&h)[2])
{
    const V8d d = __builtin_convertvector(x, V8d);
    h[0] = __builtin_shufflevector(d, d, 0, 1, 2, 3);
    h[1] = __builtin_shufflevector(d, d, 4, 5, 6, 7);
}

/// r[k] = (a[0][k], .., a[7][k]): eight floats of each of eight columns turned into eight lanes of
/// one column each.
VEL_INLINE void Transpose8(const V8f* a, V8f* r)
{
    V8f t[8], u[8];
    for (int q = 0; q < 8; q += 2) {
        t[q] = __builtin_shufflevector(a[q], a[q + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        t[q + 1] = __builtin_shufflevector(a[q], a[q + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }
    for (int q = 0; q < 8; q += 4)
        for (int h = 0; h < 2; ++h) {
            u[q + h] = __builtin_shufflevector(t[q + h], t[q + 2 + h], 0, 1, 8, 9, 4, 5, 12, 13);
            u[q + 2 + h] = __builtin_shufflevector(t[q + h], t[q + 2 + h], 2, 3, 10, 11, 6, 7, 14, 15);
        }
    // u[0]: elements 0 and 4 of columns 0-3, u[2]: 2 and 6, u[1]: 1 and 5, u[3]: 3 and 7; the
    // same for columns 4-7 in u[4..7]
    const int order[4] = {0, 2, 1, 3};
    for (int k = 0; k < 4; ++k) {
        const int q = order[k];
        r[k] = __builtin_shufflevector(u[q], u[q + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        r[k + 4] = __builtin_shufflevector(u[q], u[q + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}
