#pragma once
// Multiplicative scatter correction entries of the engine (the arithmetic: kernels/MscKernel.h).
//
// MSCMODEL builds a model through the engine callbacks (stores result matrices 98 to 101, or reads
// the reference of the open model); MSCTRANS corrects with a reference the caller holds or that is
// computed from the block, and touches no result matrix. Both run DOMSC.
//
// Every failure leaves the block unchanged and is told by the status: nothing is corrected unless
// the status is 0.

#include "kernels/MscKernel.h"

#include <cstdint>

/// DOMSC modes.
enum : int32_t {
    MSC_MODE_MODEL = 1,
    MSC_MODE_TRANS = 2,
};

/// Result matrices of an MSC model.
inline constexpr int32_t kMscMeanId = 98;    ///< reference mean, 1 x 1
inline constexpr int32_t kMscMeanVarId = 99; ///< reference spectrum, 1 x m
inline constexpr int32_t kMscACoeffId = 100; ///< offsets, n x 1
inline constexpr int32_t kMscBCoeffId = 101; ///< slopes, n x 1

/// Builds an MSC model of x (n samples, m variables) and corrects x in place. refOption
/// MSC_REF_COMPUTE computes the reference and stores matrices 98 and 99; MSC_REF_GIVEN reads them
/// from model 1 of the running analysis (modopen, loadrm, modclose). Offsets and slopes are stored
/// as matrices 100 and 101. status: MSC_STATUS_...; fileStatus: the failing callback's status for
/// statuses 4 and 7, else 0.
void MSCMODEL(float* x, int32_t n, int32_t m, int32_t refOption, int32_t corrType, const int32_t* sampleFlags,
              const int32_t* varFlags, int32_t& status, int32_t& fileStatus);

/// Corrects x (n x m) in place. refOption MSC_REF_COMPUTE computes the reference into refSpectrum
/// (m values; left-out variables get the missing marker) and its mean into refMean; MSC_REF_GIVEN
/// uses them as given. status: MSC_STATUS_... (4 and 7 do not occur).
void MSCTRANS(float* x, int32_t n, int32_t m, int32_t refOption, int32_t corrType, const int32_t* sampleFlags,
              const int32_t* varFlags, float& refMean, float* refSpectrum, int32_t& status);

/// The method behind both entries. a, b, s: n floats each (offsets, slopes, row means); r: m
/// floats (reference spectrum); rbar: the reference mean. Reports "DOMSC 1" for a correction type
/// outside 1..3 (then full), "DOMSC 2" for a reference option outside 1..2 (then computed) and
/// "DOMSC 3" when an included cell is missing (see MscFit for how missing cells are treated).
void DOMSC(float* x, int32_t n, int32_t m, float* a, float* b, float* s, const int32_t* sampleFlags,
           const int32_t* varFlags, float* r, float& rbar, int32_t refOption, int32_t corrType, int32_t mode,
           int32_t& status, int32_t& fileStatus);
