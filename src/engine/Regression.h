#pragma once
// Regression coefficients and fitted values of a calibration. W, P (A x m), Q (A x q) and T
// (A x n) are double and component-major (leading dimension A); B is single, q x m (leading
// dimension q); data are single and column-major. Indices count from 1.

#include <cstdint>

/// B = W (P'W)^-1 Q' for a components; status 0, or 3 when P'W cannot be inverted (B unchanged).
/// `work` holds a x a doubles, `pivR` and `pivC` a integers.
void BCOEF(const double* W, const double* P, const double* Q, float* B, double* work, int32_t* pivR,
           int32_t* pivC, int32_t A, int32_t m, int32_t q, int32_t a, int32_t& status);

/// In-place inverse of the size x size matrix `mat` (leading dimension size) by Gauss-Jordan
/// elimination with complete pivoting; status 0, or 3 on a zero pivot or a failed division.
void MATINV(double* mat, int32_t* pivR, int32_t* pivC, int32_t size, int32_t& status);

/// B0(k) = Ycentre(k) - sum_j B(k, j) Xcentre(j).
void BZERO(const double* xCent, const double* yCent, const float* B, float* B0, int32_t m, int32_t q);

/// B and B0 brought to unweighted units; a failed division gives 0.0.
void BBACKSCALE(const float* xWeight, const float* yWeight, float* B, float* B0, int32_t m, int32_t q);

/// Row a of every response's summary (A x 6 x q): smallest, largest, range, sum, sum of squares of
/// the non-missing coefficients, and B0.
void BSTATS(const float* B, int32_t q, int32_t m, const float* B0, float* summary, int32_t A, int32_t a);

/// Rows first..last of all `ncols` columns of every response's summary set to missing.
void BSTATCLEAR(float* summary, int32_t A, int32_t ncols, int32_t q, int32_t first, int32_t last);

/// Fitted Y after a components for every sample: part += t q'; fitted = (part + centre) / weight.
void YFIT(float* fitted, float* part, int32_t n, int32_t q, const double* yCent, const float* yWeight,
          const double* Q, const double* T, int32_t a, int32_t ldQ, int32_t ldT);
/// As YFIT for the samples carrying the left-out code only.
void YFITLEFT(float* fitted, float* part, const int32_t* codes, int32_t n, int32_t q, const double* yCent,
              const float* yWeight, const double* Q, const double* T, int32_t a, int32_t A, int32_t leftOut);
/// As YFIT with single-precision centres, loadings and scores.
void YFITPRED(float* fitted, float* part, int32_t n, int32_t ncols, const float* cent, const float* weight,
              const float* loads, const float* scores, int32_t a, int32_t ldLoads, int32_t ldScores);

/// Leverage-corrected predictions: Y0 - residual / ((1 - L(a, i)) weight).
void YPREDLEV(const float* Y0, const float* L, const float* res, const float* yWeight, int32_t A, int32_t a,
              int32_t n, int32_t q, float* out);

/// Correlations of score columns 1..nComp with every data column (output A x nvar).
void CORRLOAD(const double* T, const float* data, int32_t A, int32_t nComp, int32_t n, int32_t nvar,
              float* out);

/// Row a of out (A x q): correlation of fitted and reference values per response.
void CORRPRED(const float* fitted, const float* Y0, int32_t n, int32_t q, float* out, int32_t a, int32_t A);

/// Prediction-versus-reference statistics of the fitted values (n x q x components) for 1..kept
/// components, stored per response as result matrix 25.
void PREDSTATS(const float* fitted, float* stats, int32_t n, int32_t q, int32_t A, int32_t kept,
               const float* Y0, int32_t& status);
