#pragma once
// The jack-knife uncertainty test over the cross-validation sub-models.

#include <cstdint>

/// Two-sided cumulative probability P(|T| <= t) of Student's t with df degrees of freedom; the
/// missing marker when the incomplete beta function fails. t < 0 reports "STUDT 1", df < 1
/// "STUDT 2".
double STUDT(double t, int32_t df);

/// Rotates every segment's sub-model (SW, SP, SQ, ST: one A x items block per segment) onto the
/// full model (W, P, Q, T; B its weighted coefficients for k components, q x m), and stores the
/// sub-model coefficients, the rotated sub-models, and the variances and significances of the
/// first k components (result matrices 107 to 120). Status 0; 1 an input holds a missing value;
/// 2 no work memory; 4 storing failed; otherwise the status of the rotation callback.
void UNCERTTEST(const double* W, const double* P, const double* Q, const double* T, const float* B,
                double* SW, double* SP, double* SQ, double* ST, float* SB, int32_t n, int32_t m, int32_t q,
                int32_t A, int32_t k, int32_t K, const int32_t* codes, double* work, int32_t* pivR,
                int32_t* pivC, int32_t& status);
