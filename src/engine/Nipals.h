#pragma once
// NIPALS kernels of one component. Data X (n x m) and Y (n x q) are single precision,
// column-major, deflated in place; missing elements never take part in a sum. Component arrays
// (T, W, P, Q, the work vector) are double, component-major with leading dimension A: element
// (a, i) lies at (a - 1) + (i - 1) A. Samples whose code equals the left-out code are left out of
// every sum but still get start values, scores and deflation. Indices count from 1. A sum down a
// column runs in eight lanes by the sample's index (see Nipals.cpp), a sample's score sum over
// the columns compensated for its rounding; neither depends on the number of threads.

#include <cstdint>
#include <vector>

/// Column a of `target` (A x n) = the column of `src` (n x ncols) with the largest sum of squares
/// over the included samples (the first on a tie; column 1 when there is none), missing elements
/// as 0.0; with `startNoise` (bit 0) each value times 1 + 0.01 r, r a standard normal deviate.
void NIPSTART(double* target, const float* src, int32_t n, int32_t ncols, int32_t A, const int32_t* codes,
              int32_t leftOut, int32_t a, int32_t startNoise);

/// Row a of `load` (A x ncols) = the projection of each column of `mat` on score row a of `T`
/// over the included samples with the element present. tt = t't over the included samples.
/// A failed division gives ok = false (0) and the failing column (from 1); later columns are
/// not computed. `clean`: no element of `mat` is missing (the same results, sooner).
void NIPLOAD(double* load, const double* T, const float* mat, int32_t n, int32_t ncols, int32_t A,
             const int32_t* codes, int32_t leftOut, int32_t a, double& tt, int32_t& ok, int32_t& failCol,
             bool clean = false);

/// Scales row a of the weights W (A x m) to unit length: each weight divided by the root of their
/// sum of squares, both formed in twice the double precision, so that the length is 1 to well
/// within the last bit and does not change with the rounding from one NIPALS iteration to the
/// next. Returns false with the failing column (from 1) when a division fails.
bool NIPNORM(double* W, int32_t m, int32_t A, int32_t a, int32_t& failCol);

/// Score row a of `T` for every sample = projection of its row of `mat` on loading row a of `P`
/// over its present elements (0.0 when the division fails). pp = p'p over all columns. With
/// `rowSq` (n values, zeroed by the caller) each sample's sum of squares over its present
/// elements is gathered in the same pass. `clean`: no element of `mat` is missing (the same
/// results, sooner). pp is summed with compensation (1 to the last bit for weights from NIPNORM).
void NIPSCORE(double* T, const double* P, const float* mat, int32_t n, int32_t ncols, int32_t A, int32_t a,
              double& pp, double* rowSq = nullptr, bool clean = false);

/// mat = mat - t p' on the present elements, the product rounded to single precision first.
void NIPDEFL(float* mat, const double* T, const double* P, int32_t n, int32_t ncols, int32_t A, int32_t a);

/// What the deflation pass gathers besides the loadings: per column the sums of the deflated
/// residuals (squares over the included samples, squares and values over the left-out samples,
/// missing elements left out) and, when `nextU` (n values) is given, NIPLOAD's sums for the
/// next component's weights from that start vector (the included samples' u'u in `uu`).
struct SDeflSums {
    const double* nextU = nullptr;
    std::vector<double> calSq, valSq, valSum, wNum, wDen;
    double uu = 0.0;
};

/// NIPLOAD of the loadings P from the scores T followed by NIPDEFL, column by column in one
/// pass; returns the sum of squares of the deflated included elements and fills `sums` when
/// given. When a division fails (ok = 0, failCol its column) X is left partly deflated. With
/// `clean` true on entry no element of `mat` is missing (the same results, sooner); on return it
/// tells whether the deflated matrix still has none. `loadNum`, taken only with `clean` true:
/// NIPLOAD's numerators of these scores over `mat` as NIPSCORELOAD gathered them (its wNum), so
/// that the pass need not form them again.
double NIPLOADDEFL(double* P, const double* T, float* mat, int32_t n, int32_t ncols, int32_t A,
                   const int32_t* codes, int32_t leftOut, int32_t a, double& tt, int32_t& ok,
                   int32_t& failCol, SDeflSums* sums = nullptr, bool* clean = nullptr,
                   const double* loadNum = nullptr);

/// NIPSCORE (clean) of a matrix without missing elements on the calling thread, followed by the
/// sums of NIPLOAD from the new score row a into `next` (wNum, wDen, uu), for NIPLOADSUMS to give
/// the next iteration's loadings: the same results as NIPSCORE and then NIPLOAD.
void NIPSCORELOAD(double* T, const double* P, const float* mat, int32_t n, int32_t ncols, int32_t A,
                  int32_t a, double& pp, double* rowSq, const int32_t* codes, int32_t leftOut,
                  SDeflSums& next);

/// NIPLOAD's divisions on the sums NIPLOADDEFL gathered for the next component (tt = u'u).
void NIPLOADSUMS(double* load, const SDeflSums& sums, int32_t ncols, int32_t A, int32_t a, double& tt,
                 int32_t& ok, int32_t& failCol);

/// NIPSTART with the columns' sums of squares over the included samples given (colSq).
void NIPSTARTSUMS(double* target, const float* src, const double* colSq, int32_t n, int32_t ncols, int32_t A,
                  int32_t a, int32_t startNoise);

/// Sum of squares of the present elements of the included samples.
double RESSUMSQ(const float* mat, int32_t n, int32_t ncols, const int32_t* codes, int32_t leftOut);

/// Convergence of score row a: reports the iteration through caliter; `cont` = 1 to iterate
/// again, 0 when the change over the included samples is below 1e-12 or the iteration number
/// has reached twice `iterConst`. The first iteration always continues.
void NIPCONV(const double* T, double* prev, const int32_t* codes, int32_t leftOut, int32_t A, int32_t n,
             int32_t a, int32_t iter, int32_t iterConst, int32_t& cont);

/// Row a of H (A x m, single) = sum over components 1..a of the squared weights.
void SUMSQLOAD(const double* W, float* H, int32_t A, int32_t m, int32_t a);

/// Smallest and largest non-missing score of row a (both missing when there is none).
void SCOREMINMAX(const double* T, int32_t A, int32_t n, int32_t a, float& smallest, float& largest);
