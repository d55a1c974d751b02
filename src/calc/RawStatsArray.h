#pragma once
// Descriptive statistics of raw data on a float matrix: mean, standard deviation, variance and
// skewness of every row or column, correlations between columns, the five percentiles of every
// column, the within-replicate (pure error) sum of squares, filling placeholder rows with the
// means of their replicates, and residual variances turned into explained variance.
//
// Every statistic skips missing values and writes the missing value where it is not defined.
// Direction arguments: 0 gives one result per row, any other value one result per column; result
// vectors are resized to (number of vectors) x 1 only when their size differs. Rows and columns
// are those of the array as seen (a transposed view swaps them).

#include "numeric/FloatArray.h"
#include "numeric/TypedArray.h"

#include <cstdint>

class CRawStatsArray : public CFloatArray {
    DECLARE_DYNAMIC(CRawStatsArray)

public:
    CRawStatsArray() = default;
    /// Owns a zeroed buffer of nRows x nCols.
    CRawStatsArray(int32_t nRows, int32_t nCols) : CFloatArray(nRows, nCols) {}
    /// Borrows a caller's column-major buffer.
    CRawStatsArray(float* pafBuf, int32_t nRows, int32_t nCols) : CFloatArray(pafBuf, nRows, nCols) {}
    ~CRawStatsArray() override;

    /// Mean and standard deviation of every vector. The standard deviation depends on the count T
    /// of non-missing elements of the whole array: T = 0 gives missing, T = 1 gives 0, otherwise
    /// the root of the vector's variance (missing with fewer than two values in the vector).
    void CalcMeanSDev(int32_t nDirection, CFloatArray* ApMMean, CFloatArray* ApMSDev) const;
    /// Mean and variance (denominator n - 1) of every vector.
    void CalcMeanVar(int32_t nDirection, CFloatArray* ApMMean, CFloatArray* ApVar) const;
    /// ((1/n) sum (x - mean)^3) / sdev^3 with the given means and deviations; 0 for one value or
    /// when the division fails, missing for no value.
    void CalcSkewness(int32_t nDirection, const CFloatArray& ArMMean, const CFloatArray& ArMSDev,
                      CFloatArray* ApMSkewness) const;
    /// Mode 1: the Cols x Cols correlation matrix of the columns (pairwise complete rows).
    void CalcCorrelation(int32_t nMode, CFloatArray* ApMCorr) const;
    /// Cols x 1: the correlation of column j with column j of ArMOther over this array's rows.
    void CalcCorrelation(const CFloatArray& ArMOther, CFloatArray* ApMCorr) const;
    /// 5 x Cols: minimum, lower quartile, median, upper quartile and maximum of every column,
    /// interpolated linearly at p x (n - 1) between the sorted non-missing values. Columns only.
    void CalcPercentiles(int32_t nDirection, CFloatArray* ApMPerc) const;
    /// Per column: the sum of squares of the values about the mean of their point (rows with
    /// equal point numbers are replicates), its degrees of freedom and the number of values.
    void CalcReplicateSquareSum(const CDWordArray& AanPointNos, CFloatArray* ApMSqrSum,
                                CDWordArray* ApanDegFdm, CDWordArray* ApanNumSams) const;
    /// Every row flagged 1 in AanFakeRows becomes the mean of the rows of the same point not
    /// flagged 1 (only the first of them with bFirstRowOnly).
    void FakeRows(const CDWordArray& AanPtNos, const CDWordArray& AanFakeRows, bool bFirstRowOnly);
    /// Residual variances (row 0 the total) to cumulative explained variance in percent, in place.
    void NormalizePercent();
    /// Residual variances to the variance explained by each component alone, in percent.
    void EachPCExplain();

private:
    /// The non-missing elements of vector nVec (a row when bRows).
    void GetVector(bool bRows, int32_t nVec, float* pOut, int32_t* pnCount) const;
};
