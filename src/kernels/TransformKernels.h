#pragma once
// The numeric kernels of the table transformations: moving average, the three engine
// normalisations, the spectroscopic unit conversions, the Norris and Savitzky-Golay derivatives,
// and the averaging of sample or variable groups.
//
// Every kernel works in place on a dense block A of nSamp rows (samples) by nVar columns
// (variables), column-major with leading dimension nSamp; one row is one spectrum, and the
// neighbours of a variable are its neighbours in the block. Missing cells carry the marker
// (MISSVAL, kernels/EngineSupport.h) and are recognised with ISMISS; a cell computed from a missing
// one is missing. Work arrays come from the caller; their contents on return are of no use.
//
// Status values of the kernels that have one: 0 done; 2 the Savitzky-Golay normal equations are
// singular; kKernelRefused when the arguments cannot be served (the block is then unchanged).
// A caller writes the block back only on status 0.
//
// Impossible argument combinations are reported through ReportInternalError with the tag named at
// each kernel; declining throws CInternErrException, continuing goes on where that is safe and
// otherwise returns kKernelRefused.

#include "kernels/RowSplit.h"

#include <cstdint>

/// Status of a kernel that refused its arguments and left the block unchanged.
inline constexpr int32_t kKernelRefused = 3;
/// Status of EDTSGOLAY when the normal equations are singular.
inline constexpr int32_t kSGolaySingular = 2;
/// Largest Savitzky-Golay polynomial order.
inline constexpr int32_t kSGolayMaxOrder = 12;

/// Each value becomes the mean of the non-missing values within (seg - 1) / 2 positions on each
/// side, the window cut at the row's ends; missing when there is none. work: nVar floats, nWork
/// its length ("EDTMOVINGAVG 1" when nWork differs from nVar). status 0, or kKernelRefused when
/// the work array is too short.
void EDTMOVINGAVG(float* a, int32_t nSamp, int32_t nVar, int32_t seg, float* work, int32_t nWork,
                  int32_t& status);

/// Each non-missing value divided by the absolute mean of its row's non-missing values; a zero
/// mean or a failed division gives the marker.
void EDTNORMMEAN(float* a, int32_t nSamp, int32_t nVar);

/// Each value divided by the largest absolute non-missing value of its row; a value whose
/// division fails (missing value, zero divisor, overflow) is left as it is.
void EDTNORMMAX(float* a, int32_t nSamp, int32_t nVar);

/// Each non-missing value divided by (maximum - minimum) of its row's non-missing values; a value
/// whose division fails is left as it is. The values are not shifted.
void EDTNORMRANGE(float* a, int32_t nSamp, int32_t nVar);

/// Absorbance to reflectance: A becomes 10^(-A); |A| <= 1e-36 gives 1, A > 35 gives 0, A < -35
/// the marker.
void EDTABS2REF(float* a, int32_t nSamp, int32_t nVar);

/// Reflectance to absorbance: R becomes -log10(R); R < 1e-36 gives the marker.
void EDTREF2ABS(float* a, int32_t nSamp, int32_t nVar);

/// Reflectance to Kubelka-Munk: R becomes (1 - R)^2 / (2 R), formed in double precision;
/// |R| < 1e-36 or a failed division gives the marker.
void EDTREF2KM(float* a, int32_t nSamp, int32_t nVar);

/// Adds noise to every present value: x becomes x (1 + g1 pct / 100) + g2 sdev with g1 and g2
/// standard normal numbers from the engine's generator (RANDFILL), drawn for every cell. sdev >= 0
/// and 0 <= pct <= 100 are the caller's to ensure.
void EDTADDNOISE(float* a, int32_t nSamp, int32_t nVar, float sdev, float pct);

/// Norris derivative of every row: averages over segments of seg points, differences over gap
/// points, on a half-step grid with both ends extrapolated linearly and the windows shrinking
/// towards the ends so that every variable receives a value; a value whose windows touch a
/// missing value is missing. seg odd and at least 3, gap even and at least seg - 1.
/// w, d: 2 nVar + 3 floats each, nWork their length. Tags "EDTDERNORRIS 1" (nVar < 5),
/// "EDTDERNORRIS 2" (nWork differs from 2 nVar + 3). status 0, or kKernelRefused when the work
/// arrays are too short or the windows do not fit the row (seg + gap > nVar + 1, seg < 2, gap < 1).
/// With a split, ranges of rows are derived side by side (the bytes of one thread).
void EDTDERNORRIS(float* a, int32_t nSamp, int32_t nVar, int32_t seg, int32_t gap, float* w, float* d,
                  int32_t nWork, int32_t& status, const RowSplit& split = {});

/// Savitzky-Golay filter of every row: the coefficient of x^ld of the least-squares polynomial of
/// order m through nl points left and nr points right of each variable (ld = 0 smooths; ld = 1
/// gives the first derivative per variable step; in general the ld-th derivative divided by ld!).
/// The first nl and last nr variables, every variable whose window holds a missing value, and
/// every value beyond the single-precision range become missing. c, work: nVar floats each,
/// nWork their length. Checks in order, each reported and then passed over when the user continues:
/// "EDTSGOLAY 1" nWork != nVar, "EDTSGOLAY 2" nVar < nl + nr + 1, "EDTSGOLAY 3" nl < 0, "EDTSGOLAY 4" nr < 0,
/// "EDTSGOLAY 5" m < ld, "EDTSGOLAY 6" m > 12, "EDTSGOLAY 7" nl + nr < m. status: left as the
/// caller set it on success, kSGolaySingular when the normal equations are singular,
/// kKernelRefused when the arguments cannot be served (the block is then unchanged). With a split,
/// ranges of rows are filtered side by side; the bytes are those of the filter on one thread.
void EDTSGOLAY(float* a, int32_t nSamp, int32_t nVar, int32_t nl, int32_t nr, int32_t m, int32_t ld, float* c,
               float* work, int32_t nWork, int32_t& status, const RowSplit& split = {});

/// col[2 q] = in[q], q < n; the cells between keep their values (the vectors touch no cell
/// beyond col[2 (n - 1)]).
void ScatterEveryOther(const float* in, float* col, int32_t n);

/// EDTSGOLAY on the block of nSamp rows whose column k (k < nVar) holds the values cols[k][2 i],
/// i < nSamp (every other row of a column-major matrix; the cells between are left as they are):
/// the bytes of EDTSGOLAY on a copy of the block. c: nl + nr + 1 floats. No checks are reported:
/// kKernelRefused (nothing changed) for arguments EDTSGOLAY would refuse or report, and when its
/// work memory cannot be had; kSGolaySingular as there; otherwise status is left as it was.
void EDTSGOLAYEVERYOTHER(float* const* cols, int32_t nSamp, int32_t nVar, int32_t nl, int32_t nr, int32_t m,
                         int32_t ld, float* c, int32_t& status, const RowSplit& split = {});

/// The Savitzky-Golay window coefficients for nl left and nr right points, order m and derivative
/// ld: coef[k + nl] weighs the value k positions away (k = -nl..nr). coef must hold nl + nr + 1
/// values. The normal equations are built and solved in double precision on the positions centred on
/// the window (k - (nr - nl) / 2), so that long one-sided windows keep their digits. Returns 0,
/// kSGolaySingular (also when nl + nr < m), or kKernelRefused unless nl, nr >= 0, nl + nr + 1 fits
/// int32 and 0 <= ld <= m <= 12; coef is written only on 0.
int32_t SGolayCoefficients(int32_t nl, int32_t nr, int32_t m, int32_t ld, float* coef);

/// LU decomposition in place of the n x n matrix a (leading dimension lda) with implicit (scaled)
/// partial pivoting; the last row of equal scaled magnitude is taken as pivot, rows are swapped
/// and the swaps recorded in indx (1-based); a zero pivot becomes 1e-20. status 2 (and the
/// factorisation ends) when a row is all zeros, else unchanged.
void LUFACTOR(double* a, int32_t n, int32_t lda, int32_t* indx, int32_t& status);

/// Solves the factored system for the right-hand side b in place (forward substitution in the
/// recorded row order, skipping the leading zeros of b, then back substitution).
void LUSOLVE(const double* a, int32_t n, int32_t lda, const int32_t* indx, double* b);

/// Averages groups of f samples (mode 1) or f variables (mode 2) of the n1 x n2 block: each
/// group's first row (column) receives the mean of the group's non-missing values, or the marker;
/// the other rows (columns) keep their values. "EDTAVERAGE" when mode is not 1 or 2 (then treated
/// as 2). status 0, or kKernelRefused when f < 1.
void EDTAVERAGE(float* a, int32_t n1, int32_t n2, int32_t mode, int32_t f, int32_t& status);

/// Mode 1 of EDTAVERAGE over g groups of f rows.
void AVERAGEROWS(float* a, int32_t n1, int32_t n2, int32_t f, int32_t g);
/// Mode 2 of EDTAVERAGE over g groups of f columns.
void AVERAGECOLS(float* a, int32_t n1, int32_t n2, int32_t f, int32_t g);
