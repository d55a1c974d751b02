#pragma once
// The calibration entry: PCA, PCR, PLS1 and PLS2 by NIPALS with validation by leverage
// correction, test set or cross validation, and the jack-knife uncertainty test. Every result
// matrix leaves through saverm (engine/Callbacks.h); progress, the stop request and the
// keep-model question go through the calibration callbacks.

#include "base/Codes.h"

#include <atomic>
#include <cstdint>

/// Model types.
enum : int32_t { CAL_PCA = 1, CAL_PCR = 2, CAL_PLS1 = 3, CAL_PLS2 = 4 };
/// Validation methods.
enum : int32_t { VAL_NONE = 0, VAL_LEVERAGE = 1, VAL_TESTSET = 2, VAL_CROSS = 3 };
// Centring codes (MC_MEAN, MC_ORIGO) and the sample run codes besides the segment numbers 1..S
// (SRC_TEST_SAMPLE, SRC_FROZEN_CAL_SAMPLE) are the program's, in base/Codes.h.

/// Runs one calibration.
///
/// xData: n x m0 raw main X; yData: n x q raw Y (null for PCA, q = 0). m: X columns with the
/// interaction and square terms (m >= m0). warnLimits: the 14 object-warning limits (read when
/// warningsOn is 1). centring: 1 mean-centred, else none. modelType: CAL_*. validation: VAL_*.
/// startNoise: bit 0 perturbs the NIPALS start vectors. nSegments: cross-validation segments.
/// sampCodes: one run code per sample (1 without validation or with leverage correction;
/// SRC_TEST_SAMPLE or another non-zero code for a test set; the segment 1..S or
/// SRC_FROZEN_CAL_SAMPLE for cross validation). nPCs: components to compute. keptPCs: set to
/// nPCs, lowered when a partial model is kept. suggestedPCs: set to 0 by the caller, receives the
/// validated optimum. Weights per variable: code (1 constant, 2 standard deviation, 3 mean) and
/// constants A and B. silent: 1 runs without stores or callbacks other than the iteration report
/// and returns scores (n x m) and X loadings (m x m), column a for component a, zeros beyond.
/// uncertTest: 1 runs the uncertainty test (cross validation only) with rotPCs components (-1:
/// the suggested count).
///
/// status: 0 done (also after a kept partial model); 1 stopped; 5 no work memory; 6 fewer than two
/// calibration samples in a pass; 8 silent mode only: a component failed; 9 the uncertainty test
/// was asked for but the model was kept smaller, or the test failed; 100..102 and 1000 + cause
/// passed on from a callback; 101 also after a failed entry check the user continued past.
/// An internal-error report the user declines leaves by CInternErrException.
void CALIBRAT(const float* xData, const float* yData, int32_t m0, int32_t m, int32_t q, int32_t n,
              const float* warnLimits, int32_t centring, int32_t modelType, int32_t validation,
              int32_t startNoise, int32_t nSegments, const int32_t* sampCodes, int32_t nPCs, int32_t& keptPCs,
              int32_t& suggestedPCs, const int32_t* xWCodes, const float* xWA, const float* xWB,
              const int32_t* yWCodes, const float* yWA, const float* yWB, int32_t warningsOn, int32_t silent,
              float* scoresOut, float* loadingsOut, int32_t uncertTest, int32_t rotPCs, int32_t& status);

/// For tests: called on a helper thread before each NIPALS iteration of a cross-validation segment
/// computed there, with the segment, the component, the iteration and the run's stop flag (set
/// once the run has ended); the iteration runs unless the flag is set when the hook returns.
/// Null (the default) calls nothing.
using CalSegmentIterationHook = void (*)(int32_t segment, int32_t component, int32_t iteration,
                                         const std::atomic<bool>& stop);
void SetCalSegmentIterationHook(CalSegmentIterationHook hook);
