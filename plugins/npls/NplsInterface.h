#pragma once
// Interface of the N-way PLS libraries (plugin_npls): the calibration object (VeltNPLS) and the
// prediction object (VeltNPLSNs::VeltNPLSPred), shared by the library and the program.
// Version 1.
//
// The library computes the tri-linear PLS of Bro (J. Chemometrics 10, 1996) on a three-way X
// (samples x secondary variables x primary variables) and a two-way Y (samples x responses).
// Per component a, on the X and Y residuals left by the components before it:
//   - Z (J x K) = sum over calibration samples of u_i X_i, with u the Y score (the residual y
//     itself for one response; several responses iterate u = Y q, q = Y't / |Y't| until the score
//     vector t no longer changes);
//   - w^J, w^K = the first left and right singular vectors of Z (sign: sum of w^K >= 0);
//   - t = X (w^J (x) w^K); X is deflated by t (w^J (x) w^K)';
//   - Y is regressed on all the scores so far, T_a = [t_1 .. t_a]: Y_fit = T_a (T_a'T_a)^-1 T_a' Y.
// The coefficients of the unfolded X (de Jong's closed form) are B_a = R_a (T_a'T_a)^-1 T_a' Y
// with r_a = (I - w_1 w_1') .. (I - w_(a-1) w_(a-1)') w_a, so that X R = T and X B_a is the
// a-component fit.
//
// Pre-treatment, from the calibration samples (all used samples but test samples): X and Y are
// weighted and then centred; in cross validation each segment model keeps these weights and
// takes its centres from the samples outside the segment. With the secondary flag, secondary variable j gets
// the weight 1 / s_j, s_j the standard deviation of X(., j, .) about the column means (pooled over the
// primary variables; with one primary variable it is the column's standard deviation); with the
// primary flag, primary variable k then gets 1 / s_k of the secondarily weighted X(., ., k); with
// the Y flag, response r gets 1 / sd. A standard deviation of 0 gives the weight 1. The centres
// are the means of the weighted data (0 without centring).
//
// Blocks: a FloatMatrixBlock (NPLSArray) holds nPages planes of nCols columns of nRows values:
// element (row r, column c, plane p) at (p nCols + c) nRows + r. Missing values hold
// kBlockMissingMarker. X is n x J x K (rows samples, columns secondary, planes primary), Y n x M.
// Blocks the library hands out are allocated with new[] and released by the caller with
// FreeBlockData; arrays of blocks with FreeBlockArray.

#include "plugins/FloatMatrixBlock.h"

#include <cstdint>

#if defined(__GNUC__)
#define VELT_NPLS_API __attribute__((visibility("default")))
#else
#define VELT_NPLS_API
#endif

#ifndef VELT_PROGRESS_CALLBACKS_DEFINED
#define VELT_PROGRESS_CALLBACKS_DEFINED

/// The engine's progress callbacks, in this order. Every argument is passed by address. A
/// library calls the entries it needs; a null entry is skipped.
struct ProgressCallbacks {
    /// Shows the fraction of the whole work (1 = complete) as a whole percentage.
    void (*setprogpercent)(const float* fraction) = nullptr;
    /// Shows the validation segment being computed.
    void (*calvalseg)(const int32_t* fullModel, const int32_t* segment) = nullptr;
    /// Adds the status line of one component and answers whether to go on.
    void (*calrunpc)(const int32_t* pc, const int32_t* nWarnings, const int32_t* calPass, const float* xValue,
                     const float* yValue, const int32_t* yPresent, int32_t* answer) = nullptr;
    /// Lets the program's user interface process its pending messages.
    void (*pumpmessages)() = nullptr;
    /// Shows a zero-terminated text as the current step.
    void (*setprogtext)(const char* text) = nullptr;
    /// Shows the iteration number.
    void (*caliter)(const int32_t* iteration) = nullptr;
    /// Tells that component pc cannot be computed (code 1: the data's rank is reached) and
    /// answers 2 to keep the pc - 1 components before it, anything else to stop.
    void (*calierr)(const int32_t* pc, const int32_t* unused1, const int32_t* code, int32_t* answer,
                    const int32_t* unused2) = nullptr;
};

#endif // VELT_PROGRESS_CALLBACKS_DEFINED

/// The block in which matrices cross between the program and the N-way PLS libraries.
using NPLSArray = FloatMatrixBlock;

/// Thrown (as an object) by Calibrate and Predict when the user stops the calculation (the
/// answer 1 of calrunpc). It carries nothing.
class VELT_NPLS_API CNPLSAnaExp {
public:
    CNPLSAnaExp() = default;
};

namespace VeltNPLSNs {

inline constexpr int32_t kNplsInterfaceVersion = 1;

/// Statuses of Calibrate, Predict and the fetches.
enum NplsStatus : int32_t {
    kNplsOk = 0,
    kNplsBadArgument = 1,   ///< a block without values, of the wrong shape, or a null place
    kNplsMissingValues = 2, ///< X or Y of a calibration sample holds a missing value
    kNplsTooFewSamples = 3, ///< fewer than 2 calibration samples (in a pass)
    kNplsBadComponents = 4, ///< fewer than 1 component
    kNplsNotComputed = 5,   ///< a fetch before a successful calibration
    kNplsUnknownResult = 6, ///< a fetch of an id the library does not know
    kNplsCalculation = 7,   ///< the computation failed (a numerical error)
    kNplsOutOfMemory = 8,   ///< memory ran out
    kNplsBadModel = 9,      ///< Predict: the model blocks do not fit each other or the new data
    kNplsConstantY = 10,    ///< every response is constant among the calibration samples (of a pass)
};

/// Validation codes of Calibrate.
enum NplsValidation : int32_t {
    kNplsNoValidation = 0,    ///< validation results repeat the calibration results
    kNplsCrossValidation = 1, ///< one model per segment: run code = segment number
    kNplsTestSet = 2,         ///< run code -1 marks a test sample (projected, never calibrated)
};

/// The run code of a test sample.
inline constexpr int32_t kNplsTestSampleCode = -1;

/// Result ids of the calibration, with the shape of the block (rows x columns x planes; n used
/// samples, J secondary and K primary variables, M responses, A components computed, S
/// segments). Rows of component counts "0..A" hold A + 1 rows, the first for 0 components.
/// X statistics are in the weighted, centred units; Y statistics in weighted units unless said
/// otherwise. Validation statistics are those of the test samples (test set), of each sample
/// predicted by the segment model without it, averaged over the segments (cross validation), or
/// the calibration statistics again (no validation).
enum NplsResultId : int32_t {
    kResSuggested = 1,       ///< 1 x 1: the suggested number of components: the smallest a in 0..A
                             ///< with the least ResYValTot(a) + a 0.01 ResYValTot(0)
    kResTai = 101,           ///< A x n: scores t (test samples projected)
    kResUai = 102,           ///< A x n: Y scores u of the calibration samples (others missing)
    kResQay = 103,           ///< A x M: Y loadings q (1 for one response)
    kResWaxSecX = 104,       ///< A x J: weights w^J
    kResWaxPriX = 105,       ///< A x K: weights w^K
    kResBWList = 106,        ///< array of A blocks M x J x K: coefficients of the weighted X for
                             ///< the weighted Y (entry a-1 for a components)
    kResHi = 107,            ///< A x n: leverage 1/N + t'(T_a'T_a)^-1 t (N calibration samples)
    kResResXCalTot = 108,    ///< 0..A x 1: mean of ResXCalVar over the variables
    kResResXValTot = 109,    ///< 0..A x 1: mean of ResXValVar
    kResResYCalTot = 110,    ///< 0..A x 1
    kResResYValTot = 111,    ///< 0..A x 1
    kResExpXCalTot = 112,    ///< 1 x A: explained X calibration variance in % for 1..A components
    kResExpXValTot = 113,    ///< 1 x A: explained X validation variance in %
    kResHiCalMean = 117,     ///< A x 1: mean leverage of the calibration samples
    kResResXCalVar = 118,    ///< 0..A x J x K: sum of squared residuals / N
    kResResXValVar = 119,    ///< 0..A x J x K: sum of squared residuals / (N_v (m - a) / m), m = J K
    kResResYCalVar = 120,    ///< 0..A x M
    kResResYValVar = 121,    ///< 0..A x M
    kResResXCalSamp = 122,   ///< 0..A x n: sum over the variables of squared residuals / m
    kResResXValSamp = 123,   ///< 0..A x n: / (m - a); missing for samples not validated
    kResResYCalSamp = 124,   ///< 0..A x n: / M
    kResResYValSamp = 125,   ///< 0..A x n
    kResXBias = 126,         ///< 0..A x J x K: mean X residual of the validated samples
    kResYBias = 127,         ///< 0..A x M: mean Y residual of the validated samples
    kResResXValTotCVS = 128, ///< 0..A x S: X validation total of each segment (cross validation)
    kResResYValTotCVS = 129, ///< 0..A x S
    kResYRaw = 130,          ///< n x M: Y as given
    kResYWeighted = 131,     ///< n x M: Y after weighting, before centring
    kResBList = 132,         ///< array of A blocks M x J x K: coefficients in the units of the data
    kResB0W = 133,           ///< M x A: offsets of BW
    kResB0 = 134,            ///< M x A: offsets of B (data units: y = x'B + B0)
    kResMultCorrCal = 135,   ///< A x M: correlation of fitted and measured Y
    kResMultCorrVal = 136,   ///< A x M: correlation of validated and measured Y
    kResRMSECal = 137,       ///< A x M: root mean square calibration error, data units
    kResPCXVarCorr = 139,    ///< A x J: correlation of each score with each secondary variable
                             ///< (the weighted, centred X averaged over the primary variables)
    kResRMSEVal = 141,       ///< A x M: root mean square validation error, data units
    kResResPriXValVar = 143, ///< 0..A x K: ResXValVar averaged over the secondary variables
    kResResSecXValVar = 144, ///< 0..A x J: ResXValVar averaged over the primary variables
    kResResPriXCalVar = 145, ///< 0..A x K
    kResResSecXCalVar = 146, ///< 0..A x J
    kResXCent = 147,         ///< J x K: centres of the weighted X
    kResYCent = 148,         ///< M x 1: centres of the weighted Y
    kResXWeightPri = 149,    ///< K x 1: weights of the primary variables
    kResXWeightSec = 150,    ///< J x 1: weights of the secondary variables
    kResYWeight = 151,       ///< M x 1: weights of the responses
    kResXRaw = 201,          ///< n x J x 1: the first primary variable's plane of X as given
    kResXWeighted = 202,     ///< n x J x K: X after weighting, before centring
    kResStudentRes = 304,    ///< n x M x A: Y residual / (sqrt(ResYCalVar) sqrt(1 - h)); missing
                             ///< for test samples and h >= 1
    kResEixList = 311,       ///< array of A + 1 blocks n x J x K: X residuals after 0..A
    kResFiy = 312,           ///< n x M x 0..A: Y residuals (weighted units)
    kResYPredCal = 313,      ///< n x M x A: fitted Y, data units (test samples missing)
    kResYPredVal = 314,      ///< n x M x A: validated predictions, data units
    kResExtraVal = 315,      ///< A x 9 x M: prediction-versus-reference statistics of the
                             ///< validated predictions (RMSEP, SEP, Bias, Slope, Offset, Corr,
                             ///< SEPcorr, ICM slope, ICM offset)
    kResYPredSTDErr = 316,   ///< n x M x A: RMSECal sqrt(1 + h)
};

} // namespace VeltNPLSNs

/// The calibration interface. Slot order: the destructor, Calibrate, GetResultArray,
/// GetResultValue, GetStatusText.
class VELT_NPLS_API VeltNPLS {
public:
    VeltNPLS();
    virtual ~VeltNPLS();
    VeltNPLS(const VeltNPLS&) = delete;
    VeltNPLS& operator=(const VeltNPLS&) = delete;

    /// One calibration; the results are kept until the next call. `runCodes` holds one code per
    /// sample (see NplsValidation); `centring` 1 centres; the three flags weight the primary,
    /// secondary and Y variables by 1/sd. `yOrder` is the number of modes of Y (2: samples x
    /// responses, the only order there is). Returns an NplsStatus; after a failure every fetch
    /// answers that status. Throws CNPLSAnaExp when calrunpc answers 1 (stop); the answer 2 keeps
    /// the model with the components so far.
    virtual int32_t Calibrate(const NPLSArray* x, const NPLSArray* y, const int32_t* runCodes,
                              int32_t numComponents, int32_t validation, int32_t centring, int32_t scalePriX,
                              int32_t scaleSecX, int32_t scaleY, int32_t yOrder,
                              const ProgressCallbacks* callbacks) = 0;
    /// A new array of `*count` blocks of a per-component result (132, 106, 311).
    virtual int32_t GetResultArray(int32_t id, int32_t* count, NPLSArray** blocks) = 0;
    /// A new block of a single result (see NplsResultId).
    virtual int32_t GetResultValue(int32_t id, NPLSArray* block) = 0;
    /// A short English text of a status (never null).
    virtual const char* GetStatusText(int32_t status) const = 0;
};

namespace VeltNPLSNs {

/// The prediction interface. Slot order: the destructor, Predict, GetStatusText.
class VELT_NPLS_API VeltNPLSPred {
public:
    VeltNPLSPred();
    virtual ~VeltNPLSPred();
    VeltNPLSPred(const VeltNPLSPred&) = delete;
    VeltNPLSPred& operator=(const VeltNPLSPred&) = delete;

    /// Applies a calibrated model to new data. The model blocks are those the calibration gave
    /// (Tai, Uai, Qay, WaxPriX, WaxSecX, xCent, xWeightPri, xWeightSec, yCent, yWeight,
    /// ResYValVar, ResXValTot, xRaw, yRaw), without kept-out samples and variables; the
    /// calibration samples are those whose Y score (Uai) is present. `numComponents` (1 to the
    /// model's count; 0 or less: all) is A below.
    ///
    /// Outputs (n new samples): yPredicted n x M x A (data units); Eix an array of A + 1 blocks
    /// n x J x K; Hi A x n; ResXValSamp 0..A x n; ResXValTot 0..A x 1 (mean over the new
    /// samples); Tai A x n; ExpXValTot 0..A x 1 (against the model's ResXValTot(0)); yDeviation
    /// n x M x (A + 1), plane a the deviation with a components (the last plane repeats plane A);
    /// with `hasY` also ExtraValPred A x 9 x M (against the Y block) and yRefPred n x M (the Y
    /// block). Returns an NplsStatus; on failure every output is empty and `eixCount` is 0.
    virtual int32_t Predict(const NPLSArray* x, const NPLSArray* y, int32_t numComponents,
                            const NPLSArray* tai, const NPLSArray* uai, const NPLSArray* qay,
                            const NPLSArray* waxPriX, const NPLSArray* waxSecX, const NPLSArray* xCent,
                            const NPLSArray* xWeightPri, const NPLSArray* xWeightSec, const NPLSArray* yCent,
                            const NPLSArray* yWeight, const NPLSArray* resYValVar,
                            const NPLSArray* resXValTot, const NPLSArray* xRaw, const NPLSArray* yRaw,
                            uint8_t hasY, NPLSArray* yPredicted, NPLSArray** eix, NPLSArray* hi,
                            NPLSArray* resXValSamp, NPLSArray* resXValTot2, NPLSArray* taiOut,
                            NPLSArray* expXValTot, NPLSArray* extraValPred, NPLSArray* yDeviation,
                            NPLSArray* yRefPred, int32_t* eixCount, const ProgressCallbacks* callbacks) = 0;
    /// A short English text of a status (never null).
    virtual const char* GetStatusText(int32_t status) const = 0;
};

/// Hands out the one calibration object of the process.
class VELT_NPLS_API VeltNPLSFactory {
public:
    /// The object, made on first use; null when it could not be made.
    static VeltNPLS* create();
    /// Deletes the object; create() afterwards makes a new one.
    static void destroy();
};

/// Hands out the one prediction object of the process (never destroyed).
class VELT_NPLS_API VeltNPLSPredFactory {
public:
    static VeltNPLSPred* create();
};

/// Releases an array of blocks handed out by the library (and the values of each block); clears
/// the place.
inline void FreeBlockArray(NPLSArray*& blocks, int32_t count)
{
    if (blocks)
        for (int32_t k = 0; k < count; ++k)
            FreeBlockData(blocks[k]);
    delete[] blocks;
    blocks = nullptr;
}

} // namespace VeltNPLSNs
