#pragma once
// The products of the PCA start (X V and X'Z) by fused multiply-adds, built for processors with
// AVX-512 (x86-64-v4), where the tiles keep all their sums in registers, and for those with AVX2 and
// fused multiply-adds (x86-64-v3) in narrower tiles. Each value is still formed by one
// thread with its terms in order, so the start does not depend on the number of threads; it may differ in its
// last bits from the start without fused multiply-adds, which NIPALS' own iterations then settle the same
// way.

#include <cstdint>

/// True when the processor runs the fused products of the AVX-512 build.
bool PcaFusedProducts();

/// Z (n x b) = X V for the samples r0 .. r1 - 1 (Vt: V by rows, m x b).
void TimesVRowsFused(const float* X, int32_t n, int32_t m, const double* Vt, int32_t b, int32_t r0,
                     int32_t r1, double* Z);

/// G (m x b) = X' Z for the columns j0 .. j1 - 1 of X; Zp: the samples 0 .. n / 8 * 8 - 1 of Z in
/// panels of eight, those of column c from sample i at Zp + i b + 8 c.
void TransTimesColumnsFused(const float* X, int32_t n, int32_t m, const double* Z, const double* Zp,
                            int32_t b, int32_t j0, int32_t j1, double* G);

/// True when the processor has AVX2 and fused multiply-adds (x86-64-v3): the products below, fused, in
/// the tiles of four-double halves. Each value has the bytes of the same sum in the AVX-512 build.
bool PcaFmaProducts();

void TimesVRowsFma(const float* X, int32_t n, int32_t m, const double* Vt, int32_t b, int32_t r0, int32_t r1,
                   double* Z);
void TransTimesColumnsFma(const float* X, int32_t n, int32_t m, const double* Z, const double* Zp, int32_t b,
                          int32_t j0, int32_t j1, double* G);

/// The same products without fused multiply-adds, in the build for this processor (any x86-64):
/// each term rounded, then added to its sum.
void TimesVRows(const float* X, int32_t n, int32_t m, const double* Vt, int32_t b, int32_t r0, int32_t r1,
                double* Z);
void TransTimesColumns(const float* X, int32_t n, int32_t m, const double* Z, const double* Zp, int32_t b,
                       int32_t j0, int32_t j1, double* G);
