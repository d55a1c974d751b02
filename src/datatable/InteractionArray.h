#pragma once
// The expanded predictor array of a regression whose model holds interaction and square terms.
// The array itself is the expanded matrix:
//
//   columns 0 .. nMain - 1                      the main variables, unchanged
//   nMain .. nMain + nCross - 1                 one column per cross term, in list order
//   nMain + nCross .. + nSquare - 1             one column per square term, ascending subset index
//
// Every term column is a product of autoscaled main variables (centred on the column mean, divided
// by the standard deviation). The centres and factors used are kept (GetCentIS, GetWeightIS) so
// that a model can store them and pass them back when it predicts: then new samples are scaled
// exactly as the calibration samples were.
//
// Column statistics: the mean of the non-missing values (summed in double), missing without a
// value; the factor 1 / standard deviation (n - 1 in the denominator), 1.0 when the variance is
// zero or missing (fewer than two values). A column whose statistics cannot be formed gets a
// missing centre and the factor 1.0.
//
// Every array argument is read as seen (its transposed view honoured). Failed checks report
// through the assertion report; when the user continues, nothing is read or written outside an
// array: a term whose variable is not there becomes a missing column, a refused expansion leaves
// this array as it was.
//
// Category level codings for the analysis of effects: LevelIdx2Normalized codes two-level designs
// as -1 / +1 / 0; CopyDummies turns category variables into indicator columns (one per level, a
// two-level variable keeps its one column); ExpandIntFromDummies appends the products of the
// indicator columns of the two variables of every cross term.

#include "numeric/FloatMatrix.h"
#include "numeric/TypedArray.h"

#include <cstdint>

class CInteractionTermSet;

class CInteractionArray : public CFloatArray {
    DECLARE_DYNAMIC(CInteractionArray)

public:
    /// Empty array, no statistics.
    CInteractionArray() = default;
    /// A view over a caller's column-major buffer of nRows x nCols floats (not owned); the
    /// expansions then write straight into that buffer.
    CInteractionArray(float* pafBuf, int32_t nRows, int32_t nCols);
    ~CInteractionArray() override = default;

    /// Centres and factors of every column of *pXRawCW from the rows whose flag in ApanCalSpls is
    /// non-zero (all rows when null; one flag per row), then autoscales every row of *pXRawCW in
    /// place: (x - centre) x factor, missing when either operand is missing. Checks
    /// "CInteractionArray::CentNormXRaw-1" (a matrix given); the flag count is checked by the row
    /// copy ("CFloatArray::CopyRowVectors(),1"), after which all rows are used.
    void CentNormXRaw(CFloatArray* pXRawCW, const CDWordArray* ApanCalSpls);

    /// Writes the term columns of ATerms, computed from the main-variable columns of ArSrc, into
    /// this array from column AnStartCol on. Every column from AnStartCol on that no term reaches
    /// holds 1.0. A cross term multiplies its variables' values (missing when one is missing) and
    /// is negated for a negative word; a cross term without variables is a missing column; a square
    /// term is x x x. Checks "CInteractionArray::CalcIntTerms-1".."-4" (the term's variable is a
    /// subset member and a column of ArSrc; otherwise its column becomes missing).
    void CalcIntTerms(const CFloatArray& ArSrc, const CInteractionTermSet& ATerms, int32_t AnStartCol);

    /// This array becomes the term columns alone (rows of Src x number of terms), computed from an
    /// autoscaled copy of Src (all rows); Src is not changed. Check
    /// "CInteractionArray::CalcIntAndSquares-1" (Src has one column per main variable; refused
    /// otherwise).
    void CalcIntAndSquares(const CFloatArray& Src, const CInteractionTermSet& ATerms);

    /// This array holds the main variables in its first columns and has room for the terms: fills
    /// the term columns (and 1.0 beyond them), main columns untouched. With ApCentIS and
    /// ApWeightIS the given statistics scale a copy of the main columns; with both null they are
    /// computed from the rows ApanCalSpls marks. Checks "CInteractionArray::ExpandFromThis-1"
    /// (room; refused otherwise), "-2" (no factors without centres), "-3" (the given statistics
    /// have one entry per main variable; refused otherwise), "-4" (no centres without factors).
    /// With only one of the two given the statistics are computed.
    void ExpandFromThis(const CInteractionTermSet& ATerms, const CFloatArray* ApCentIS,
                        const CFloatArray* ApWeightIS, const CDWordArray* ApanCalSpls);

    /// As ExpandFromThis, the main variables taken from ArSrc, which is autoscaled in place; the
    /// term columns go to this array from column ArSrc.Cols() on. Checks
    /// "CInteractionArray::ExpandQuadFast-1", "-2" (as ExpandFromThis "-2" and "-4"), "-3" (the
    /// given statistics fit; refused otherwise), "-4" (this array has room after ArSrc's columns
    /// and at least its rows; refused otherwise).
    void ExpandQuadFast(CFloatArray& ArSrc, const CInteractionTermSet& ATerms, const CDWordArray* ApanCalSpls,
                        const CFloatArray* ApCentIS, const CFloatArray* ApWeightIS);

    /// This array becomes ArSrc followed by its term columns; ArSrc is not changed.
    void ExpandQuadratic(const CFloatArray& ArSrc, const CInteractionTermSet& ATerms,
                         const CDWordArray* ApanCalSpls, const CFloatArray* ApCentIS,
                         const CFloatArray* ApWeightIS);

    /// The centres and factors of the last expansion (1 row, one entry per main variable). Checks
    /// "CInteractionArray::GetCentIS - 1" and "CInteractionArray::GetWeightIS - 1" (computed or
    /// given).
    const CFloatMatrix& GetCentIS() const;
    const CFloatMatrix& GetWeightIS() const;

    // --- category level codings -----------------------------------------------------------------
    /// Recodes this array in place: level index 0 -> -1, 1 -> +1, 2 -> 0 (the nearest integer of
    /// the cell); missing cells stay missing. Checks "CInteractionArray::LevelIdx2Normalized,1"
    /// (index >= 0) and ",2" (index <= 2); such a cell becomes missing.
    void LevelIdx2Normalized();

    /// This array becomes the indicator matrix of ASrc: a variable of L levels (L != 2) gets L
    /// columns, of which the one of its level is 1.0 and the others 0; a two-level variable keeps
    /// its one column unchanged. A missing cell makes that variable's indicators missing in its
    /// row. Checks "CInteractionArray::CopyDummies(),1" (one level count per column; refused
    /// otherwise) and ",3" (a level inside 0 .. count - 1; the indicators of that cell missing).
    void CopyDummies(const CFloatArray& ASrc, const CDWordArray& AanNumLevels);

    /// This array becomes Src (an indicator matrix of CopyDummies with the same level counts)
    /// followed, for every cross term of ArTerms, by the products of every indicator column of its
    /// first variable (outer) with every one of its second (inner); a product is missing when a
    /// factor is. Checks "CInteractionArray::ExpandIntFromDummies-1" (no square terms), "-2".."-6"
    /// (a term of exactly two variables with level counts; other terms add no columns), "-7" (the
    /// indicator widths add up to Src's columns; refused otherwise), "-8".
    void ExpandIntFromDummies(const CFloatArray& Src, const CInteractionTermSet& ArTerms,
                              const CDWordArray& AanNumLevels);

    /// Number of indicator columns of a variable of nLevels levels (1 for two levels).
    static int32_t DummyWidth(uint32_t nLevels) { return nLevels == 2 ? 1 : static_cast<int32_t>(nLevels); }

private:
    /// Copies given statistics after their checks; false when they are refused.
    bool TakeStatistics(const CFloatArray* ApCentIS, const CFloatArray* ApWeightIS, int32_t nMain,
                        const char* sMethod);
    /// (x - centre) x factor in every cell of a, with this array's statistics.
    void Autoscale(CFloatArray& a) const;

    CFloatMatrix m_WeightIS;
    CFloatMatrix m_CentIS;
};
