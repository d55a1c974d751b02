#pragma once
// Column centring, principal component analysis and the choice of the number of components.
// The routines take complete data (no missing values), keep no state and show nothing; errors
// of the matrix run-time (matrt::Error) propagate.

#include "platform/matrt/Matrix.h"

#include <optional>
#include <vector>

namespace fillmiss {

/// Result of vcentering: the centred matrix and the means removed.
struct Centred {
    matrt::Matrix xcent;
    matrt::Matrix mx; ///< 1 x cols (a single value for a single row)
};

/// Removes the mean by the default dimension of the mean: the column means of a matrix of two
/// or more rows, the mean of the row for a single row.
Centred vcentering(const matrt::Matrix& x);

/// Result of a principal component analysis with A components.
struct PcaResult {
    matrt::Matrix scoresA;   ///< rows x A
    matrt::Matrix loadingsA; ///< cols x A, orthonormal columns
    matrt::Matrix lambda;    ///< eigenvalues of the decomposed cross-product, non-increasing
    matrt::Matrix resid;     ///< vpca: rows x 1 row sums of squared residuals; variants may differ
};

/// A principal component analysis (data, A, cent); the numeric routines that build on a PCA
/// take the variant to use.
using PcaFn = PcaResult (*)(const matrt::Matrix& data, matrt::Index A, double cent);

/// PCA by decomposition of the cols x cols covariance matrix (divided by rows - 1 when rows > 1).
/// Only cent == 1 centres. `lambda` holds all cols eigenvalues and `resid` the row sums of the
/// squared residuals after A components. An empty `data` gives four 1 x 1 zeros; an A outside
/// 0..cols throws.
PcaResult vpca(const matrt::Matrix& data, matrt::Index A, double cent);

/// The reconstruction scoresA * loadingsA' of the first A components of `data` (centred by
/// column when cent == 1), computed through the smaller of the two cross-product matrices: the
/// projection onto the leading A singular directions. Equal to that of vpca up to rounding when
/// the A-th and (A+1)-th eigenvalues differ; components beyond the rank add nothing. An A outside
/// 0..cols throws.
matrt::Matrix PcaReconstruction(const matrt::Matrix& data, matrt::Index A, double cent);

/// Result of vmodifiedhubert. Indices count from 1 (they are step numbers and component counts).
struct PlateauResult {
    std::vector<matrt::Index> f1;     ///< steps whose rise is below eta
    std::vector<matrt::Index> f3;     ///< steps below the mean plus one deviation of those in f1
    std::optional<matrt::Index> cnum; ///< the point where the curve levels off, if any
};

/// Locates where the curve mhvec (point k for k components) levels off.
PlateauResult vmodifiedhubert(const std::vector<double>& mhvec, double eta = 0.1, double tol = 0.1);

/// Result of vpcaoptimala.
struct ComponentChoice {
    matrt::Index Aoptimal = 0;
    std::optional<double> VarExpA; ///< cumulative explained variance at Aoptimal components
    std::vector<double> VarExpCum; ///< cumulative explained variance for 1, 2, ... components
};

/// The choice made from the eigenvalues `lambda` (non-increasing) of data whose smaller
/// dimension is A (at least 3): the largest of the level-off point, the number of eigenvalues
/// at or above `thres` and the first count whose cumulative fraction exceeds `expvarthresh`,
/// capped at A - 1. Throws when the choice comes out 0.
ComponentChoice ChooseComponents(const matrt::Matrix& lambda, matrt::Index A, double thres = 1.0,
                                 double expvarthresh = 0.8);

/// Chooses the number of principal components of x: A = the smaller dimension; A <= 2 gives A
/// with no explained variance; otherwise the eigenvalues of `pca`(x, A, cent) go to
/// ChooseComponents.
ComponentChoice vpcaoptimala(const matrt::Matrix& x, double cent, PcaFn pca = &vpca, double thres = 1.0,
                             double expvarthresh = 0.8);

} // namespace fillmiss
