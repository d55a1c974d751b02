#pragma once
// Eigenvalues and eigenvectors of a real symmetric matrix in single precision: Householder
// reduction to tridiagonal form, then QL with implicit shifts. Column-major arrays with leading
// dimension np, order n <= np, indices from 1 at the interface. No allocation.

#include <cstdint>

/// Reduces the symmetric matrix a(np, np) of order n to tridiagonal form: on return a holds the
/// orthogonal matrix of the reduction, d(1..n) the diagonal and e(2..n) the sub-diagonal with
/// e(1) = 0. Status is always 0.
int32_t EIGTRIDIAG(float* a, int32_t n, int32_t np, float* d, float* e, int32_t& status);
/// Diagonalises the tridiagonal matrix (d, e) from EIGTRIDIAG, rotating z(np, np) (pass the matrix
/// EIGTRIDIAG returned): on return d holds the eigenvalues (unsorted) and column j of z the
/// eigenvector of d(j); e is destroyed. Status 0, or 11 when an eigenvalue did not converge within
/// 30 iterations.
int32_t EIGQLIMPL(float* d, float* e, int32_t n, int32_t np, float* z, int32_t& status);
