#pragma once
// Estimation of missing values: scaling with missing values, filling by row and column means,
// hole filling by iterative principal component analysis, and the fill driver. A missing entry
// is NaN or equals the marker `mis` (which may itself be NaN). Errors of the matrix run-time
// (matrt::Error) propagate; warnings go through matrt::Warning.

#include "platform/matrt/Matrix.h"
#include "plugins/fillmissing/core/Pca.h"

#include <limits>
#include <optional>

namespace fillmiss {

/// Result of vscale.
struct Scaled {
    matrt::Matrix y;     ///< data divided column by column by stdx (where stdx != 0); mis at missing entries
    matrt::Matrix meanx; ///< 1 x cols: mean of the present entries (0 when none)
    matrt::Matrix stdx;  ///< 1 x cols: their standard deviation, divisor count - 1 (0 for fewer than two)
};

/// Divides every column by its standard deviation over its present entries, without centring.
/// Without `misindex`, the entries equal to `mis` are missing (a NaN marker equals nothing).
Scaled vscale(const matrt::Matrix& data, double mis,
              const std::optional<matrt::Mask>& misindex = std::nullopt);

/// Fills every missing entry (NaN or equal to c) from the additive row-and-column model: the
/// row's mean plus the column's mean minus the mean of the column means over the row's
/// observed columns. A column without observed entries takes the midrange of all observed
/// values; a row without observed entries (two or more columns) comes back NaN.
matrt::Matrix vmeanfill(const matrt::Matrix& x, double c);

/// Result of vfillholespca.
struct HoleFillResult {
    matrt::Matrix xfill;
    matrt::Index AoptimalNew = 0;
    /// False when an estimation pass reached its iteration limit before the estimates settled.
    bool converged = true;
};

/// Limits of the iterative hole filling.
inline constexpr matrt::Index kHoleFillMaxOuter = 9;   ///< choices of the number of components
inline constexpr matrt::Index kHoleFillMaxInner = 100; ///< re-estimations per choice
/// A re-estimation pass settles when the root-mean-square change of the re-estimated entries is
/// at most this fraction of the root-mean-square value of the filled matrix.
inline constexpr double kHoleFillTolerance = 1e-7;

/// Estimates the entries flagged in `misindex` from principal component models of the filled
/// matrix: starts from vmeanfill, chooses the number of components (vpcaoptimala with the PCA
/// `pca`), re-estimates the flagged entries from the model's reconstruction (PcaReconstruction,
/// plus the column means when cent == 1) until they settle, chooses again, and stops when the
/// choice no longer changes.
HoleFillResult vfillholespca(const matrt::Matrix& x, double mis, const matrt::Mask& misindex, double cent,
                             PcaFn pca = &vpca);

/// Result of the fill driver.
struct FillResult {
    matrt::Matrix xfill;  ///< filled table; rows without any measured value hold the marker
    matrt::Mask misindex; ///< true at the missing entries
};

/// The fill driver shared by the libraries: marks the missing entries (a NaN marker becomes
/// ceil(largest measured value) + 1), warns when nothing, more than half or whole rows are
/// missing, scales the rows that hold data (when scl == 1), fills them by vfillholespca
/// (method == 1) or vmeanfill, and scales them back. `pca` is the PCA used by the hole filling.
FillResult FillMissingCore(matrt::Matrix x, double mis, double method, double scl, double cent, PcaFn pca);

/// Result of vfillmissing.
struct FillMissingResult {
    double errorCode = 0;
    matrt::Matrix xfill;
    matrt::Mask misindex;
};

/// The fill-missing library's driver: FillMissingCore with this library's PCA; errorCode is 0.
FillMissingResult vfillmissing(const matrt::Matrix& x, double mis = std::numeric_limits<double>::quiet_NaN(),
                               double method = 1, double scl = 1, double cent = 1);

} // namespace fillmiss
