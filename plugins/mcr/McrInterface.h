#pragma once
// Interface of the curve-resolution library (plugin_mcr), shared by the library and the program.
// Version 1.
//
// The library resolves a table of mixtures (samples x variables) into concentration profiles
// and pure-component spectra by alternating least squares under non-negativity, closure and
// unimodality, starting either from spectra it selects by purity (one resolution per number of
// components from 2 up to its estimate) or from the caller's guess of the concentrations or of
// the spectra. Missing values hold kBlockMissingMarker.
//
// Use: create() once, then one Run per analysis. Read the result code first (the result of Run,
// also written into `errorCode`); take the other outputs only when it is kMcrOk. Release the
// output values with FreeBlockData and the block arrays with FreeBlockArray.

#include <cstdint>

#if defined(__GNUC__)
#define VELT_MCR_API __attribute__((visibility("default")))
#else
#define VELT_MCR_API
#endif

#include "plugins/FloatMatrixBlock.h"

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

namespace VeltMCRNs {

inline constexpr int32_t kMcrInterfaceVersion = 1;

/// Result codes of Run (also written as a float into its `errorCode` block).
enum McrResultCode : int32_t {
    kMcrOk = 0,                 ///< the analysis finished
    kMcrTooSmall = 1,           ///< fewer than 4 samples or fewer than 4 variables
    kMcrTooManyMissing = 2,     ///< more than half of the variables or of the samples hold a missing value
    kMcrConcGuessSamples = 3,   ///< the concentration guess does not have one row per sample
    kMcrSpecGuessVariables = 4, ///< the spectra guess does not have one column per variable
    kMcrBothGuesses = 5,        ///< both guesses were given
    kMcrGuessComponents = 6,    ///< the guess has more components than the estimate plus 1
    kMcrGuessMissing = 7,       ///< the guess holds a missing or an infinite value
    kMcrEmptySample = 8,        ///< a sample whose values are all zero (after filling)
    // 9 is not used.
    kMcrEmptyVariable = 10,     ///< a variable whose values are all zero (after filling)
    kMcrCalculationFailed = 11, ///< the computation failed (a numerical error)
    kMcrNotConverged = 12,      ///< a non-negative least-squares solve did not converge
    kMcrOutOfMemory = 13,       ///< memory ran out
    kMcrBadArgument = 14, ///< a required output place is null, or a data or guess block lacks its values
    kMcrGuessZeroComponent = 15, ///< a component of the guess is all zeros
};

/// Receives the recommendation texts (zero-terminated, single-byte), in order.
struct McrTextList {
    void* context = nullptr;
    void (*append)(void* context, const char* text) = nullptr;
};

/// The curve-resolution interface. Slot order: the destructor, then Run.
class VELT_MCR_API VeltMCR {
public:
    VeltMCR() = default;
    virtual ~VeltMCR() = default;
    VeltMCR(const VeltMCR&) = delete;
    VeltMCR& operator=(const VeltMCR&) = delete;

    /// One curve-resolution analysis.
    ///
    /// Inputs: `data` (nRows samples x nCols variables, one page; missing values hold the
    /// marker), `concGuess` (samples x components) or `specGuess` (components x variables), each
    /// 0 x 0 (or null) when not given; the sensitivity to pure components (a larger value gives
    /// more components); the switches (0 or 1) for non-negative concentrations, non-negative
    /// spectra, closure and unimodality.
    ///
    /// Outputs (on kMcrOk): `concBlocks` and `specBlocks` receive new arrays of `componentCount`
    /// blocks, entry k the solution with k + 1 components (samples x (k+1), and variables x
    /// (k+1) for the spectra); entries not computed are 0 x 0 with one marker value. The six
    /// residual blocks: per-sample and per-variable root-mean-square residuals, one page per
    /// component count (1 x samples, 1 x variables; pages not computed hold markers), and the
    /// 1 x componentCount totals (markers where not computed), of the resolution and of a
    /// principal component model. Without a guess, four recommendation texts are appended to
    /// `messages` (four empty texts with a guess).
    ///
    /// On any other code the arrays are null, componentCount is 0, the residual blocks are empty
    /// without values and no text is appended. `errorCode` is one value, the code; with
    /// kMcrGuessComponents it is one row of three: the code, the estimated number of components
    /// and the guess's number of components. `reserved` is neither read nor written.
    /// `callbacks` (may be null) receive progress: setprogpercent, setprogtext, pumpmessages.
    virtual int32_t Run(const FloatMatrixBlock* data, const FloatMatrixBlock* concGuess,
                        const FloatMatrixBlock* specGuess, int32_t sensitivity, int32_t nonNegConc,
                        int32_t nonNegSpec, int32_t closure, int32_t unimodality,
                        FloatMatrixBlock** concBlocks, FloatMatrixBlock** specBlocks,
                        FloatMatrixBlock* mcrSampleResiduals, FloatMatrixBlock* mcrVariableResiduals,
                        FloatMatrixBlock* mcrTotalResiduals, FloatMatrixBlock* pcaSampleResiduals,
                        FloatMatrixBlock* pcaVariableResiduals, FloatMatrixBlock* pcaTotalResiduals,
                        int32_t* componentCount, void* reserved, FloatMatrixBlock* errorCode,
                        const McrTextList* messages, const ProgressCallbacks* callbacks) = 0;
};

/// Hands out the one curve-resolution object of the process.
class VELT_MCR_API VeltMCRFactory {
public:
    virtual ~VeltMCRFactory() = default;
    /// The object, made on first use; null when it could not be made.
    static VeltMCR* create();
    /// Deletes the object; create() afterwards makes a new one.
    static void destroy();

private:
    static VeltMCR* m_pVeltMCR;
};

/// Releases an array of blocks written by Run (and the values of each block); clears the place.
inline void FreeBlockArray(FloatMatrixBlock*& blocks, int32_t count)
{
    if (blocks)
        for (int32_t k = 0; k < count; ++k)
            FreeBlockData(blocks[k]);
    delete[] blocks;
    blocks = nullptr;
}

} // namespace VeltMCRNs
