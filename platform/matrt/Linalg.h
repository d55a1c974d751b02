#pragma once
// Decompositions and solvers on matrt::Matrix (computed with Eigen).

#include "platform/matrt/Matrix.h"

namespace matrt {

/// A singular value decomposition a = U * diag(s) * V'.
struct SvdResult {
    Matrix U; ///< m x m (full) or m x k (economy), k = min(m, n)
    Matrix s; ///< k x 1, non-negative and non-increasing
    Matrix V; ///< n x n (full) or n x k (economy)

    /// The k x k (economy) or m x n (full) matrix with s on its diagonal.
    Matrix S(bool full) const;
};

enum class SvdKind { Full, Economy };

/// Singular value decomposition. Throws matrt::Error when `a` holds NaN or an infinity.
///
/// Sign convention: for every singular triplet k < min(m, n), the signs of U(:, k) and V(:, k)
/// are chosen together so that the entry of U(:, k) with the largest absolute value (the first
/// such entry on a tie) is positive. The completing columns of a full U or V (beyond min(m, n))
/// follow the same rule each on its own. The product U * diag(s) * V' does not depend on it.
SvdResult Svd(const Matrix& a, SvdKind kind = SvdKind::Full);

/// The default tolerance of Pinv: max(m, n) * largest singular value * eps.
double PinvTolerance(const Matrix& a, const SvdResult& economy);

/// Moore-Penrose pseudo-inverse (n x m): singular values not above the default tolerance are
/// treated as zero. An m x 0 or 0 x n matrix gives a zero-sized n x m result.
Matrix Pinv(const Matrix& a);

/// Solves a * x = b: the least-squares solution (column-pivoted QR, a basic solution when a is
/// rank deficient) when a has more rows than columns, otherwise through an LU decomposition
/// with partial pivoting (square) or the QR basic solution (fewer rows than columns).
Matrix Solve(const Matrix& a, const Matrix& b);

/// Determinant of a square matrix (1 for 0 x 0).
double Det(const Matrix& a);

/// 2-norm: the largest singular value; the Euclidean length of a vector; 0 when empty.
double Norm2(const Matrix& a);

} // namespace matrt
