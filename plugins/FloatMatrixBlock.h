#pragma once
// The block of single-precision values in which matrices cross the boundary of the numeric
// plug-in libraries; shared by their interface headers and the program.

#include <cstdint>

/// A block of single-precision values that crosses a plug-in boundary. A matrix is one page of
/// nRows x nCols values, column-major (the row index runs fastest).
struct FloatMatrixBlock {
    int32_t nCols = 0;
    int32_t nRows = 0;
    int32_t nPages = 0;
    float* pData = nullptr;
};

/// The missing-value marker: the float nearest to -9.973e23 (bit pattern 0xE7532FBE). A value
/// read from a block within 5e19 of it counts as missing.
inline constexpr float kBlockMissingMarker = static_cast<float>(-9.973e23);
inline constexpr float kBlockMissingTolerance = 5e19f;

/// Releases the values of a block written by a plug-in (allocated with new[]) and clears it.
inline void FreeBlockData(FloatMatrixBlock& block)
{
    delete[] block.pData;
    block = FloatMatrixBlock{};
}
