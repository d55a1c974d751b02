#pragma once
// Initial estimates of the curve resolution: the number of pure components and, for every
// number of components, pure-spectrum estimates from the purest variables.

#include "platform/matrt/Matrix.h"

#include <array>
#include <string>
#include <vector>

namespace mcr {

/// The four recommendation cells.
using Recommendations = std::array<std::string, 4>;

inline constexpr const char* kNoRecommendation = "No recommendation.";
inline constexpr const char* kIncreaseSensitivity = "Increase sensitivity to pure components is recommended.";
inline constexpr const char* kDecreaseSensitivity = "Decrease sensitivity to pure components is recommended.";
inline constexpr const char* kChangeSensitivity = "Change sensitivity to pure components is recommended.";
inline constexpr const char* kBaselineCorrection = "Baseline offset or normalization is recommended.";

/// The estimate of the number of components from the singular values of the data (`eigen`)
/// and of its offset-corrected, sum-normalised copy (`eigen2`), both non-increasing, of a table
/// whose larger dimension is numspc1 and smaller numspc2.
struct ComponentEstimate {
    matrt::Index numComp1 = 0, numComp2 = 0, numComp3 = 0;
    matrt::Index maxpc = 0;
    matrt::Index numComp = 0; ///< the smallest of the three
    matrt::Index lp = 0;      ///< the largest number of components estimated
    Recommendations wMsg;
};
ComponentEstimate EstimateComponentCount(const matrt::Matrix& eigen, const matrt::Matrix& eigen2,
                                         matrt::Index numspc1, matrt::Index numspc2, double rati);

/// Result of x0ipca. Cells are indexed by the number of components j (entry j - 1); entry 0
/// (one component) is empty.
struct PurityEstimate {
    std::vector<matrt::Matrix> spec0;            ///< j x numwav pure-spectrum estimates
    std::vector<std::vector<matrt::Index>> Itot; ///< the j selected variables (from 1), in order
    matrt::Index numComp = 0;
    Recommendations wMsg;
};

/// Estimates from the complete table X (at least 4 x 4): the number of components and, for
/// j = 2 .. lp, the j purest variables in the space of the first j loadings (uncentred SVD),
/// concentration estimates at them (rows summing to 1) and the least-squares spectra (negative
/// entries set to 1e-15). A sample or a concentration row that sums to 0 throws matrt::Error.
/// `specCon` is accepted and not used.
PurityEstimate x0ipca(const matrt::Matrix& X, double rati, double specCon = 1);

} // namespace mcr
