#pragma once
// Conversions between the single-precision blocks that cross a plug-in boundary and the double
// matrices of the numeric routines. Inside the routines a missing value is NaN; in a block it is
// the marker kBlockMissingMarker.

#include "platform/matrt/Matrix.h"
#include "plugins/fillmissing/FillMissingInterface.h"

#include <vector>

namespace fillmiss {

/// The block as an nRows x nCols double matrix. A value within kBlockMissingTolerance of the
/// marker (difference formed in double) becomes NaN; a NaN stays NaN. A block of more than one
/// page (nPages read as unsigned) or with a size of 0 or less gives an empty matrix; nPages 0 counts
/// as one page. The caller guarantees that pData holds nRows * nCols values when both are
/// positive.
matrt::Matrix BlockToMatrix(const FloatMatrixBlock& block);

/// A double narrowed for a block: any NaN becomes the marker, a value beyond the float range
/// becomes an infinity of its sign.
float NarrowForBlock(double x);

/// Writes `x` into `block`, column-major, one page: new values allocated with new[] (none for
/// an empty matrix). What the block held before is overwritten, not released.
void MatrixToBlock(const matrt::Matrix& x, FloatMatrixBlock& block);

/// Writes a row of matrices into `block`, one page per matrix, row-major within a page. The
/// page size is that of the last non-empty matrix (0 x 0 when there is none); a value that a
/// page does not have (an empty or smaller matrix) is the marker.
void CellsToBlock(const std::vector<matrt::Matrix>& cells, FloatMatrixBlock& block);

} // namespace fillmiss
