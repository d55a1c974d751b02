#pragma once
// What the calculators of designed experiments share (the MLR calculator uses the array helpers
// too): their progress texts and status texts, the significance levels, the unit-weight step of
// their set-up, set and array helpers, and the storing of the regression results they have in
// common.

#include "calc/BasicMLRArray.h"
#include "numeric/FloatMatrix.h"
#include "numeric/TypedArray.h"
#include "sets/Set.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CResData;
class CSamProps;
class CMatrix;
class CProgressDlgModel;

namespace design_calc {

/// Status codes of the design calculators beside the frame's: missing values in the analysed
/// data, kept-out design samples, an unbalanced multi-level design.
inline constexpr int32_t STATUS_MISSING_DATA = CBasicMLRArray::RC_MISSING_DATA;
inline constexpr int32_t STATUS_KEPT_OUT_DESIGN = 11;
inline constexpr int32_t STATUS_UNBALANCED = 12;

/// The six significance levels 0.001, 0.005, 0.01, 0.05, 0.10, 0.25.
inline constexpr int32_t NUM_SIGNIF_LEVELS = 6;
inline constexpr std::array<float, NUM_SIGNIF_LEVELS> kSignifLevels = {0.001f, 0.005f, 0.01f,
                                                                       0.05f,  0.10f,  0.25f};

/// A progress or status text of the design calculators.
std::string Text(uint32_t nId);
/// The message of an own status code ("" for another code).
std::string OwnStatusMessage(int32_t nStatus);
/// The message of a design analysis's status beside the frame's: missing data, an own status, the
/// condition of the regression (with or without interaction terms) and the analysis's own failure
/// (text nOwnFailureId); "" for a status the frame words.
std::string DesignStatusMessage(int32_t nStatus, bool bInteractionTerms, uint32_t nOwnFailureId);

/// The running analysis's progress dialog when it takes nested ranges (or null).
CProgressDlgModel* NestingDialog();

/// Every X variable of the result unweighted (kind 1, A = 1, B = 0) and the X weight code 1.
void ApplyUnitXWeights(CResData& res);

/// The used positions [1, n] minus a kept-out set.
CSet UsedNumbers(int32_t n, const CSet& kept);
/// Matrix coordinates (from the start) of the numbers of a set counted from 1.
CSet ToMatrixRows(const CMatrix& m, const CSet& numbers);
CSet ToMatrixCols(const CMatrix& m, const CSet& numbers);
/// The columns of "yRaw" of the used Y variables.
CSet UsedYCols(const CMatrix& yRaw, const CSet& keptY);
/// The used main X variables [1, number of main X variables] of a result.
CSet UsedMainXVars(CResData& res);

/// 1 x n copy of an n x 1 column.
CFloatMatrix AsRow(const CFloatArray& col);
/// Plain transposed copy.
CFloatMatrix Transposed(const CFloatArray& a);
/// Flags (1 or 0) of the members of `subset` among the members of `rows`, in the order of `rows`.
CDWordArray FlagsOf(const CSet& rows, const CSet& subset);
/// True when an array holds a missing value.
bool HasMissing(const CFloatArray& a);

/// Stores the regression results a design analysis keeps (Hi, yPredCal, Fiy, percentiles,
/// multiple correlation, residual variances, studentised residuals); the per-sample ones widened
/// to the rows flagged in `widen` when it is given.
void SaveCommonRegressionMatrices(CResData& res, CBasicMLRArray& mlr, const CDWordArray* widen);
/// The per-effect and summary analysis-of-variance tables of every response (75 and 89).
void SaveRegressionAnova(CResData& res, CBasicMLRArray& mlr);

/// The fit of a regression within a nested progress range of fRange on the running analysis's
/// dialog: `setRaw` gives the raw data (its code); a fit that is not well conditioned then gives
/// nConditionStatus, else `fit` gives its code. The range is closed on the way out.
int32_t FitNested(float fRange, const CBasicMLRArray& mlr, int32_t nConditionStatus,
                  const std::function<int32_t()>& setRaw, const std::function<int32_t()>& fit);
/// The model-level warnings of a fit (over used numbers, not unique). With nConditionWarning
/// (non-zero) first that warning, valued fConditionValue, when the condition number passes its
/// limit and 210 when the rank is below the columns; then 220 for a saturated model.
void WarnFit(CResData& res, const CBasicMLRArray& mlr, int32_t nConditionWarning = 0,
             float fConditionValue = 0.0f);

/// The start plane's row of a result matrix over the used items (numbered from 1).
CFloatMatrix RowOver(CMatrix& m, const CSet& items);
/// The whole start plane of a result matrix.
CFloatMatrix WholeOf(CMatrix& m);
/// The single values of a samples x Y result matrix over the used samples and Y variables.
CFloatMatrix SampleValues(CMatrix& m, const CSet& samples, const CSet& yvars);
/// The properties of the used samples of a result, in their order.
std::vector<const CSamProps*> UsedSamProps(CResData& res, const CSet& samples);

/// How the object warnings of a design analysis judge its samples: 123 alone (analysis of effects;
/// response surface of a designed table, once leverages exist), or 101, 102 and 123 over the
/// leverages (response surface of a plain table).
enum class ESampleWarnings { Residual, ResidualWithLeverage, Leverage };

/// The object warnings of a design analysis: the samples' (as eSamples says), 140 (single values,
/// more than one response) and 160 (responses).
bool GenerateDesignWarnings(CResData& res, ESampleWarnings eSamples);
/// The object warnings of an analysis of effects.
inline bool GenerateEffectsWarnings(CResData& res)
{
    return GenerateDesignWarnings(res, ESampleWarnings::Residual);
}

/// The F test of two mean squares with whole degrees of freedom: F and p, or the missing value.
/// With dScale > 0 (the response's variance) a mean square counts as zero when it is negligible
/// beside dScale rather than below a fixed size, so that the test does not depend on the units of
/// the response.
void FTest(float ms, int32_t df, float msErr, int32_t dfErr, float* pF, float* pP, double dScale = 0.0);

/// The variance of a response over n samples (TSS / (n - 1)), the scale of its F tests; 0 when it
/// is not a positive number.
double ResponseVariance(float fTSS, int32_t n);

} // namespace design_calc
