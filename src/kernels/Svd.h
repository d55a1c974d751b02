#pragma once
// Singular value decomposition of a dense column-major matrix (Householder bidiagonalisation,
// accumulation of both transformations, implicit-shift QR on the bidiagonal form), in single and
// in double precision. Indices count from 1 at the interface; element (i, j) of a matrix with
// leading dimension ld lies at (i - 1) + (j - 1) ld.

#include <cstdint>

/// Decomposes the m x n matrix a (leading dimension mp) as a = U diag(w) V'. On return the first
/// n columns of a hold U (m x n), w(1..n) the singular values (non-negative, unsorted) and v
/// (leading dimension np) the n x n matrix V itself. rv1 is a work vector of n. Returns status 0,
/// or 11 when a singular value did not converge within 30 iterations (a, w, v partly changed).
/// No allocation.
int32_t SVDCMP(float* a, int32_t m, int32_t n, int32_t mp, int32_t np, float* w, float* v, float* rv1,
               int32_t& status);
/// The same in double precision.
int32_t SVDCMPDBL(double* a, int32_t m, int32_t n, int32_t mp, int32_t np, double* w, double* v, double* rv1,
                  int32_t& status);
/// sqrt(p^2 + q^2) without overflow or destructive underflow.
float PYTHAG(float p, float q);
double PYTHAGDBL(double p, double q);
