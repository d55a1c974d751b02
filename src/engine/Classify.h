#pragma once
// Classification of new samples against up to 30 class models by their residual distances.

#include <cstdint>

/// Projects the n new samples (X: n x m0, the used main X variables) and every model's own
/// calibration samples on every model (nmod header images, back to back) and stores the
/// distances, leverages, memberships at six significance levels, model distances, discrimination
/// and modelling powers. status: 0 done, 4 a callback failed (its status in `code`), 5 no work
/// memory. A failed size check the user continues past (no samples, data wider than the models, a
/// model of another number of X variables or main variables) gives status 4 with code 101.
/// Values of X that are not finite numbers are taken as missing.
void CLASSIFY(const float* X, int32_t n, int32_t m0, int32_t m, int32_t nmod, const uint8_t* images,
              int32_t& status, int32_t& code);
