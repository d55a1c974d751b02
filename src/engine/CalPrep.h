#pragma once
// Calibration data preparation and bookkeeping: weights, centres, moving predicted rows between
// arrays, and storing double arrays as result matrices. Data are single, column-major (n rows).

#include "base/Codes.h"

#include <cstdint>

// Weighting codes of a variable: WC_CONSTANT, WC_SDEV, WC_MEAN (base/Codes.h).

/// One weight per variable: code 1 the constant A; 2 A / (sd + B); 3 A / (mean + B), with the
/// statistic over the present values (and, with `leaveOut`, without the left-out samples); 1.0
/// when the statistic or the division is unusable; other codes leave the weight unchanged.
void VARWEIGHTS(const float* data, int32_t n, int32_t nvar, float* weights, const int32_t* wCodes,
                const float* constA, const float* constB, const int32_t* codes, int32_t leftOut,
                int32_t leaveOut);

/// VARWEIGHTS of one column (n values) whose weight is `weight`: the new weight.
float VARWEIGHT(const float* col, int32_t n, float weight, int32_t code, float constA, float constB,
                const int32_t* codes, int32_t leftOut, int32_t leaveOut);

/// Multiplies every present element of column k by weight(k).
void APPLYWEIGHTS(float* data, int32_t n, int32_t nvar, const float* weights);

/// Means over the included samples' present values, summed in double; 0.0 when there is none.
void COLMEANS(const float* data, double* centres, int32_t nvar, int32_t n, const int32_t* codes,
              int32_t leftOut);

/// flag(i) = true (-1) when every Y value of sample i is missing, else false (0).
void NOYFLAGS(int32_t* flags, const float* Y, int32_t n, int32_t q);

/// Test samples' (code -1) rows moved from src to dst (src becomes missing); the other rows of
/// dst become missing.
void MOVETESTROWS(float* src, float* dst, int32_t n, int32_t ncols, const int32_t* codes);
/// Test samples' rows copied from src back into dst.
void RESTORETESTROWS(float* dst, const float* src, int32_t n, int32_t ncols, const int32_t* codes);
/// Rows of the samples carrying the left-out code copied from src into dst.
void COPYLEFTROWS(const float* src, float* dst, int32_t n, int32_t ncols, const int32_t* codes,
                  int32_t leftOut);

/// Converts the whole ldRows x ldCols double array to single precision and stores it through
/// saverm; status 5 when no work array is available.
void SAVEDBLMATRIX(int32_t id, const double* data, int32_t plane, int32_t ldRows, int32_t ldCols,
                   int32_t rows, int32_t cols, int32_t& status);
