#pragma once
// Prediction of new samples with one stored PCR, PLS1 or PLS2 model (model 1 of the running
// prediction result, read through modopen, loadrm and modclose).

#include <cstdint>

/// Number of block start positions PREDALLOCSIZE lays out (positions 1..45; 25..43 are unused).
inline constexpr int32_t kPredBlocks = 45;

/// Lays out the prediction's work array after CLASSINIT has filled the model's numbers into
/// desc: the start position (from 1) of block b in starts[b - 1] (b = 1..24, 44, 45) and the
/// total length in `len`, all in 64 bits. Returns false (len = -1) when the array cannot be held
/// in memory: a length that overflows or more bytes than the address space allows.
bool PREDALLOCSIZE(int32_t n, int32_t m0, int32_t m, const uint8_t* image, int32_t* desc, int64_t* starts,
                   int64_t& len);

/// Predicts the n samples of X (n x m0, the used main X variables) with the model whose header
/// image is given: predicted Y and deviations for 1..A components, residuals, residual variances,
/// scores and leverages, statistics against the references yRef (n x r) when hasRef is 1, and
/// object warnings when warn is 1. status: 0 done, 4 a callback failed (its status in `code`),
/// 5 no work memory. A failed size check the user continues past (no samples, data wider than the
/// model or without all of its main variables, a model of another number of X variables or
/// without components) gives status 4 with code 101.
/// Values of X and yRef that are not finite numbers are taken as missing.
void PREDICT(const float* X, const float* yRef, int32_t n, int32_t m0, int32_t m, int32_t r,
             const uint8_t* image, int32_t hasRef, const float* limits, int32_t warn, int32_t& status,
             int32_t& code);
