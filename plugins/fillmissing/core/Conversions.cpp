/*
 * Moves tables between float blocks, where a marker stands for a missing value, and double
 * matrices, where NaN does. Reading maps values near the marker to NaN, and both writers use
 * NarrowForBlock to map NaN back. MatrixToBlock lays values out by column but CellsToBlock by row,
 * so a reader must know which one wrote the block.
 */
#include "plugins/fillmissing/core/Conversions.h"

#include <cmath>
#include <limits>
#include <memory>

namespace fillmiss {

using matrt::Index;
using matrt::Matrix;

Matrix BlockToMatrix(const FloatMatrixBlock& block)
{
    // The unsigned cast turns a negative page count into a huge one, so a single comparison
    // refuses it while 0 passes.
    if (static_cast<uint32_t>(block.nPages) > 1u || block.nRows <= 0 || block.nCols <= 0 || !block.pData)
        return Matrix();
    const Index rows = block.nRows;
    const Index cols = block.nCols;
    Matrix x(rows, cols);
    const double marker = kBlockMissingMarker;
    const double tolerance = kBlockMissingTolerance;
    for (Index c = 0; c < cols; ++c)
        for (Index r = 0; r < rows; ++r) {
            double v = block.pData[c * rows + r];
            x(r, c) = std::fabs(v - marker) < tolerance ? std::numeric_limits<double>::quiet_NaN() : v;
        }
    return x;
}

float NarrowForBlock(double x)
{
    if (std::isnan(x))
        return kBlockMissingMarker;
    // The range is tested before the cast because converting a double beyond the float range is
    // undefined.
    constexpr double fmax = std::numeric_limits<float>::max();
    if (x > fmax)
        return std::numeric_limits<float>::infinity();
    if (x < -fmax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
}

void MatrixToBlock(const Matrix& x, FloatMatrixBlock& block)
{
    const Index n = x.numel();
    // Allocated before any field of block changes, so a throw here leaves the block as it was.
    std::unique_ptr<float[]> values(n > 0 ? new float[static_cast<size_t>(n)] : nullptr);
    for (Index k = 0; k < n; ++k)
        values[static_cast<size_t>(k)] = NarrowForBlock(x.data()[k]);
    block.nRows = static_cast<int32_t>(x.rows());
    block.nCols = static_cast<int32_t>(x.cols());
    block.nPages = 1;
    block.pData = values.release();
}

void CellsToBlock(const std::vector<Matrix>& cells, FloatMatrixBlock& block)
{
    Index rows = 0;
    Index cols = 0;
    for (const Matrix& m : cells)
        if (!m.empty()) {
            rows = m.rows();
            cols = m.cols();
        }
    const Index pages = static_cast<Index>(cells.size());
    const Index n = rows * cols * pages;
    std::unique_ptr<float[]> values(n > 0 ? new float[static_cast<size_t>(n)] : nullptr);
    Index k = 0;
    // With a 2 x 3 matrix followed by an empty one, 12 values are written, the last six being
    // markers. An earlier matrix larger than the page is cut to it.
    for (const Matrix& m : cells)
        for (Index r = 0; r < rows; ++r)
            for (Index c = 0; c < cols; ++c)
                values[static_cast<size_t>(k++)] =
                    (r < m.rows() && c < m.cols()) ? NarrowForBlock(m(r, c)) : kBlockMissingMarker;
    block.nRows = static_cast<int32_t>(rows);
    block.nCols = static_cast<int32_t>(cols);
    block.nPages = static_cast<int32_t>(pages);
    block.pData = values.release();
}

} // namespace fillmiss
