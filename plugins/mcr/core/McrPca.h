#pragma once
// The curve-resolution library's principal component analysis and fill of missing values.

#include "plugins/fillmissing/core/Fill.h"
#include "plugins/fillmissing/core/Pca.h"

namespace mcr {

/// PCA through the smaller cross-product of the (optionally centred) data: cdata' cdata when
/// rows > cols, otherwise cdata cdata' with the loadings mapped back through cdata' and
/// normalised. Same inputs and first two results as fillmiss::vpca; `lambda` holds the
/// min(rows, cols) eigenvalues and `resid` the rows x cols squared residuals. An empty `data`
/// gives four 1 x 1 zeros; an A beyond the available components throws.
fillmiss::PcaResult vpca(const matrt::Matrix& data, matrt::Index A, double cent);

/// The fill driver with this library's PCA (as the curve resolution calls it: the marker NaN,
/// the PCA fill, scaling and centring by default).
fillmiss::FillResult vfillmissing(const matrt::Matrix& x,
                                  double mis = std::numeric_limits<double>::quiet_NaN(), double method = 1,
                                  double scl = 1, double cent = 1);

} // namespace mcr
