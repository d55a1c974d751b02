#pragma once
// The constraint solvers of the alternating least squares: non-negative least squares,
// unimodality and row normalisation. Complete data only; no state; matrt::Error propagates.

#include "platform/matrt/Matrix.h"

#include <optional>

namespace mcr {

/// A non-negative least-squares solve that reached its iteration limit.
class NotConverged : public matrt::Error {
public:
    using matrt::Error::Error;
};

/// Result of vfnnlsnan.
struct NnlsResult {
    matrt::Matrix coefficient; ///< n x 1
    bool converged = true;     ///< false when an iteration limit ended the solve
};

/// Iteration limits of vfnnlsnan.
struct NnlsLimits {
    matrt::Index maxPasses = 0;         ///< passes of the active-set loop (each frees one variable)
    matrt::Index maxInterpolations = 0; ///< interpolation steps per pass (each removes at least one)
};

/// The limits for n unknowns: 10 (n + 1) passes, n + 1 interpolation steps per pass.
inline NnlsLimits DefaultNnlsLimits(matrt::Index n)
{
    return {10 * (n + 1), n + 1};
}

/// Solves A x ~ b with x >= 0 by an active-set method: A is m x n, b m x 1. `tol` bounds the
/// gradient test and, after an interpolation step, membership in the passive set. Starts from
/// `coef` (n x 1) when given, otherwise from zero. The passive sub-problems are solved through
/// the pseudo-inverse. A solve from `coef` that reaches an iteration limit (`limits`, by default
/// DefaultNnlsLimits(n)) is made again from zero, and one from zero that reaches it by the
/// classical Lawson-Hanson steps (non-negative entries only); converged = false (with the current
/// estimate) when those reach the limits too.
NnlsResult vfnnlsnan(const matrt::Matrix& A, const matrt::Matrix& b, double tol,
                     const std::optional<matrt::Matrix>& coef = std::nullopt,
                     const std::optional<NnlsLimits>& limits = std::nullopt);

/// Makes every row unimodal: leaving the row's (first) maximum in either direction, an entry
/// greater than its neighbour on the peak side takes that neighbour's value.
matrt::Matrix vunimodal(matrt::Matrix spec);

/// Scales every row to Euclidean length 1; a zero row stays zero.
matrt::Matrix normalize(const matrt::Matrix& v);

} // namespace mcr
