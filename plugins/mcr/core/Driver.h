#pragma once
// One curve-resolution analysis from the data table to resolved profiles, spectra, residual
// statistics and a result code.

#include "platform/matrt/Matrix.h"

#include <functional>
#include <string>
#include <vector>

namespace mcr {

/// Result codes (the numbers of the library's interface).
enum ResultCode : int {
    kOk = 0,
    kTooSmall = 1,
    kTooManyMissing = 2,
    kConcGuessSamples = 3,
    kSpecGuessVariables = 4,
    kBothGuesses = 5,
    kGuessComponents = 6,
    kGuessMissing = 7,
    kEmptySample = 8,
    kEmptyVariable = 10,
    kCalculationFailed = 11,
    kNotConverged = 12,
    kOutOfMemory = 13,
    kGuessZeroComponent = 15,
};

/// Receives a progress point: the fraction of the whole work (single precision) and the step text.
using ProgressFn = std::function<void(float fraction, const char* text)>;

/// Outputs of mcr4veltr. Lists hold one cell per number of components j (entry j - 1); cells
/// that were not computed are empty, totals NaN. The residuals of a resolution are those of the
/// data less the product of its concentrations and spectra.
struct McrOutputs {
    int errorCode = kOk;
    std::vector<matrt::Matrix> conc; ///< numspc x j
    std::vector<matrt::Matrix> spec; ///< numwav x j (one column per component)
    matrt::Index numComp = 0;        ///< estimated (or guessed) number of components
    /// With kGuessComponents: the estimate of the number of components that the guess (numComp
    /// components) was held against.
    matrt::Index estimatedComp = 0;
    std::vector<matrt::Matrix> mcrResCalSamp; ///< 1 x numspc root-mean-square residuals per sample
    std::vector<matrt::Matrix> mcrResCalVar;  ///< 1 x numwav per variable
    matrt::Matrix mcrResCalTot;               ///< 1 x n totals of the resolutions
    std::vector<matrt::Matrix> pcaResCalSamp; ///< the same for the principal component models
    std::vector<matrt::Matrix> pcaResCalVar;
    matrt::Matrix pcaResCalTot;    ///< 1 x n, in percent of the modelled sum of squares
    std::vector<std::string> wMsg; ///< four recommendation texts (empty with a guess)
};

/// Runs one analysis. `X` is samples x variables with NaN for a missing value; `conc0` /
/// `spec0` are the optional guesses (empty when not given); `rati` is the sensitivity to pure
/// components; the switches are passed on to the alternating least squares. Every check that
/// fails, and every computation that fails, ends the run with its code and empty outputs (with
/// kGuessComponents, numComp and estimatedComp tell the two counts);
/// progress goes to `progress` (may be empty).
McrOutputs mcr4veltr(matrt::Matrix X, const matrt::Matrix& conc0, const matrt::Matrix& spec0, double rati,
                     double concCon, double specCon, double closCon, double unimCon,
                     const ProgressFn& progress = {});

} // namespace mcr
