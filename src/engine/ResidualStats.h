#pragma once
// Leverage and residual statistics of a calibration, formed after every component from the
// deflated X and Y (the residuals of every sample). Statistic arrays have rows 0..A (row a = after
// a components, leading dimension A + 1) and one column per variable or sample; per-component Y
// arrays (root-mean-square errors) rows 1..A (leading dimension A). The leverage L is A x n.
// Missing residuals are skipped everywhere; a statistic without a value is the missing marker.
// Validation codes: 0 none, 1 leverage correction, 2 test set, 3 cross validation.

#include <cstdint>

/// Row a of L and element a of the mean leverage from score row a (t't over the included
/// samples, nCal calibration samples); leverages of included samples capped at 0.99 from the
/// second component on.
void HILEV(const double* T, const int32_t* codes, float* L, float* meanL, int32_t A, int32_t n, int32_t nCal,
           int32_t a, double tt, int32_t leftOut);

/// Row a: calibration residual variance per variable (the included samples, divided by count).
void RESVARCAL(const float* res, float* var, int32_t n, const int32_t* count, int32_t nvar, int32_t A,
               const int32_t* codes, int32_t leftOut, int32_t a);

/// Row a: leverage-corrected validation variance per X variable.
void RESVARLEV(const float* res, float* var, int32_t n, const int32_t* count, int32_t centred, int32_t m,
               int32_t A, const float* L, int32_t a);

/// Row a of the leverage-corrected Y variances and, for a > 0, of the root-mean-square errors.
void RESVARLEVY(const float* res, const float* ywt, const float* L, float* var, float* rmse, int32_t n,
                const int32_t* count, int32_t q, int32_t A, int32_t a);

/// Row a: validation variance per X variable of the samples carrying the left-out code (set for a
/// test set, accumulated over cross-validation segments); `total` their mean; `counter` counts
/// the variables without a value ((A + 1) x m).
void RESVARVALX(const float* res, float* var, int32_t n, const int32_t* count, int32_t m, int32_t A,
                const int32_t* codes, int32_t leftOut, int32_t a, float& total, int32_t* counter);

/// The Y twin of RESVARVALX; with `accumulate` the root-mean-square array collects the sums of
/// squared residuals in unweighted units (for CVAVERAGE), otherwise it receives the errors.
void RESVARVALY(const float* res, const float* ywt, float* var, float* rmse, int32_t accumulate, int32_t n,
                const int32_t* count, int32_t q, int32_t A, const int32_t* codes, int32_t leftOut, int32_t a,
                float& total, int32_t* counter);

/// Row a of the mean residual of the samples carrying the left-out code (accumulated).
void RESMEANVAL(const float* res, float* sum, const int32_t* codes, int32_t A, int32_t n,
                const int32_t* count, int32_t nvar, int32_t leftOut, int32_t a, int32_t* noCount);

/// Per-sample residual variances of X (calibration and validation rows a).
void RESVARSAMX(const float* res, float* cal, float* val, int32_t n, int32_t nCal, int32_t nvar,
                const int32_t* count, const float* L, int32_t A, const int32_t* codes, int32_t a,
                int32_t centring, int32_t method, int32_t calPass, int32_t leftOut);
/// The Y twin (validation divisor count(i) instead of count(i) - a).
void RESVARSAMY(const float* res, float* cal, float* val, int32_t n, int32_t nCal, int32_t nvar,
                const int32_t* count, const float* L, int32_t A, const int32_t* codes, int32_t a,
                int32_t centring, int32_t method, int32_t calPass, int32_t leftOut);

/// Row a of the leverage-corrected per-sample variances.
void RESVARSAMLEV(const float* res, float* val, int32_t n, int32_t nvar, const int32_t* count, int32_t A,
                  int32_t a, const float* L);

// The same statistics from sums gathered while the residuals were formed (NIPLOADDEFL): per
// variable the sum of squares over the included samples (calSq), and over the left-out samples
// the sum of squares (valSq) and the sum (valSum); per sample the sum of squares over the
// variables (rowSq). Each gives the bytes of its twin above.

/// RESVARCAL from calSq.
void RESVARCALSUMS(const double* calSq, float* var, const int32_t* count, int32_t nvar, int32_t A, int32_t a);

/// RESVARVALX from valSq.
void RESVARVALXSUMS(const double* valSq, float* var, const int32_t* count, int32_t m, int32_t A,
                    int32_t leftOut, int32_t a, float& total, int32_t* counter);

/// RESMEANVAL from valSum.
void RESMEANVALSUMS(const double* valSum, float* sum, int32_t A, const int32_t* count, int32_t nvar,
                    int32_t a, int32_t* noCount);

/// RESVARSAMX from rowSq, for every validation but leverage correction.
void RESVARSAMXSUMS(const double* rowSq, float* cal, float* val, int32_t n, const int32_t* count, int32_t A,
                    const int32_t* codes, int32_t a, int32_t method, int32_t calPass, int32_t leftOut);

/// Mean of the non-missing elements of row a of an (A + 1) x ncols array.
float COLMEAN(const float* var, int32_t ncols, int32_t A, int32_t a);

/// Row a of the calibration root-mean-square errors in unweighted units.
void RMSECAL(const float* ycal, float* rmse, const float* ywt, int32_t A, int32_t a, int32_t q);

/// sqrt(variance) / weight, or missing.
float RMSEFN(float weight, float variance);

/// Deviation of the fitted values: RMSEC(a, j) sqrt(1 + L(a, i)).
void PREDDEV(const float* rmse, const float* L, float* out, int32_t q, int32_t n, int32_t a, int32_t A);

/// Studentized Y residuals after a components; `res` are weighted residuals, brought to the
/// units of the root-mean-square errors with the Y weights.
void STUDRES(const float* rmse, const float* L, const float* res, const float* ywt, float* out, int32_t q,
             int32_t n, int32_t a, int32_t A, const int32_t* codes);

/// Averages the accumulated cross-validation statistics over the segments.
void CVAVERAGE(float* xsum, float* ysum, float* xval, float* yval, float* yrmse, int32_t A, int32_t m,
               int32_t q, int32_t nSeg, int32_t n, int32_t nFrozen, const int32_t* xCounter,
               const int32_t* yCounter, const int32_t* xNoCount, const int32_t* yNoCount, const float* Y,
               const int32_t* codes, int32_t yPresent);
