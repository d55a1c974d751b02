#pragma once
// The pre-treatments that the matrix computes itself, on the work block of a selection: a
// column-major block of nRows samples (rows) by nCols variables (columns), leading dimension
// nRows. A row is one spectrum; the neighbours of a variable are its neighbours in the block.
//
// Missing values: a cell is missing when it holds the marker fMissing exactly. A missing cell
// stays missing and is left out of every sum; what a row or column becomes when too little of it
// is present is said at each function. Sums are formed in double precision, results are stored
// in single precision.

#include <cstdint>
#include <vector>

namespace pretreat {

/// True when v is the missing-value marker.
bool IsMarker(float v);

// ---- row normalisations ---------------------------------------------------------------------

/// Each present value divided by the plain sum of its row's present values; a sum of 0 gives 0.
void NormalizeArea(float* a, int32_t nRows, int32_t nCols);
/// Each present value divided by the Euclidean length of its row's present values; 0 for 0.
void NormalizeUnitVector(float* a, int32_t nRows, int32_t nCols);
/// Each value divided by its row's value in column nPeakCol (0-based): the row becomes missing
/// when that value is missing, zeros (missing cells stay missing) when it is 0; the peak cell
/// itself becomes exactly 1 otherwise.
void NormalizePeak(float* a, int32_t nRows, int32_t nCols, int32_t nPeakCol);

// ---- baselines and SNV ----------------------------------------------------------------------

/// Each present value minus the smallest present value of its row; a row without one stays.
void BaselineOffset(float* a, int32_t nRows, int32_t nCols);
/// Subtracts from each row the straight line through its values at the 0-based positions nFirst
/// and nSecond (nFirst != nSecond, either order). The two anchor cells become exactly 0; a row
/// whose anchor value is missing becomes missing.
void LinearBaseline(float* a, int32_t nRows, int32_t nCols, int32_t nFirst, int32_t nSecond);
/// Each present value becomes (x - mean) / s over its row's present values (s with n - 1). A row
/// with fewer than two present values or no spread becomes missing.
void StandardNormalVariate(float* a, int32_t nRows, int32_t nCols);

/// Centring and scaling modes.
enum : int32_t {
    CS_CENTER = 0, ///< x - mean
    CS_SCALE = 1,  ///< x / s
    CS_BOTH = 2,   ///< (x - mean) / s
};
/// Each present value of each column by `nMode`, from the column's present values (s with
/// n - 1). CS_CENTER leaves a column without a present value as it is; the scaling modes turn a
/// column with fewer than two present values or no spread into missing values.
void CenterScale(float* a, int32_t nRows, int32_t nCols, int32_t nMode);

// ---- derivative filters ---------------------------------------------------------------------

/// A derivative filter: odd-length integer coefficients and an integer divisor. coef[0] weighs
/// the highest position of the window.
struct SDerivativeFilter {
    std::vector<int32_t> coef;
    int32_t nDivisor = 0;
};

/// The Norris-gap filter of derivative order nOrder (1 to 4) with nGap zeros between the
/// binomial coefficients; empty for orders outside 1 to 4 or a negative gap.
SDerivativeFilter NorrisGapFilter(int32_t nOrder, int32_t nGap);
/// The gap-segment filter: nOrder + 1 blocks of nSegment equal binomial coefficients with nGap
/// zeros between consecutive blocks; empty for orders outside 1 to 4, nSegment < 1 or nGap < 0.
SDerivativeFilter GapSegmentFilter(int32_t nOrder, int32_t nGap, int32_t nSegment);

/// Filters every row with `f`, centred: position m gets sum(coef[i] x[m + c - i]) / divisor
/// (c = half the filter length) where the window fits; the c positions at each end become 0; a
/// value whose window holds a missing value is missing. Every result comes from the unfiltered
/// row. Returns false, changing nothing, when the filter is empty, even or its divisor is 0.
bool ApplyDerivativeFilter(float* a, int32_t nRows, int32_t nCols, const SDerivativeFilter& f);

// ---- smoothing ------------------------------------------------------------------------------

/// Median of the nSegment + 1 values from h + 1 positions before each position to h after it
/// (h = (nSegment - 1) / 2): the mean of the window's two middle values. The row's first and last
/// values stand for positions beyond its ends. Missing values stay missing and are left out of the
/// windows (the median of an odd count left is its middle value).
void MedianFilter(float* a, int32_t nRows, int32_t nCols, int32_t nSegment);

/// The nSegment (odd) Gaussian weights of positions -h .. h (h = (nSegment - 1) / 2), sigma =
/// (nSegment - 1) x 0.465 / 2, adding to 1.
std::vector<float> GaussianWeights(int32_t nSegment);
/// Each present value becomes the Gaussian-weighted mean of the window centred on it. Where the
/// window reaches past the row's ends or holds missing values, the weights of the values present
/// are renormalised. Missing values stay missing.
void GaussianFilter(float* a, int32_t nRows, int32_t nCols, int32_t nSegment);

/// The values of the first nLeft and the last nRight columns (nRows x (nLeft + nRight),
/// column-major), kept before a Savitzky-Golay filter runs.
std::vector<float> SGolayEdges(const float* a, int32_t nRows, int32_t nCols, int32_t nLeft, int32_t nRight);
/// The finishing step of a Savitzky-Golay result: the cells of the first nLeft and the last nRight
/// columns become 0 (those that were missing before the filter, by `edges` from SGolayEdges, stay
/// missing); every other present value is multiplied by fFactor (missing when the product leaves
/// the single-precision range); missing values stay missing.
void FinishSGolay(float* a, int32_t nRows, int32_t nCols, int32_t nLeft, int32_t nRight, float fFactor,
                  const std::vector<float>& edges);
/// SGolayEdges and FinishSGolay on the block whose column k holds the values cols[k][2 i] (every
/// other row of a column-major matrix).
std::vector<float> SGolayEdgesEveryOther(const float* const* cols, int32_t nRows, int32_t nCols,
                                         int32_t nLeft, int32_t nRight);
void FinishSGolayEveryOther(float* const* cols, int32_t nRows, int32_t nCols, int32_t nLeft, int32_t nRight,
                            float fFactor, const std::vector<float>& edges);

// ---- transposition --------------------------------------------------------------------------

/// Transposes the column-major nRows x nCols block p in place into the column-major nCols x
/// nRows block of its transpose. Needs one bit per element besides the block (CMemoryException
/// when that cannot be had, the block unchanged).
void TransposeInPlace(float* p, int64_t nRows, int64_t nCols);

} // namespace pretreat
