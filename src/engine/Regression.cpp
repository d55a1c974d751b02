/*
 * Turns the weights, loadings and scores of a calibration into regression coefficients,
 * intercepts, fitted values and the statistics that describe them. Coefficients come from BCOEF
 * through MATINV; BZERO then forms the intercepts from them, and BBACKSCALE rescales both in
 * place, so these run in that order. The fitting functions add one component per call to a running
 * sum that the caller keeps, so components must be fed in sequence. CORRLOAD shares data columns
 * among threads and batches those without missing values in vector lanes, leaving every other pair
 * to STATSCOL. Failed divisions end as a missing value, as zero or as a status, depending on the
 * function.
 */
#include "engine/Regression.h"
#include "base/Clones.h"
#include "base/Lanes.h"

#include "engine/Callbacks.h"
#include "engine/ExtraVal.h"
#include "engine/Threads.h"
#include "kernels/ColumnStats.h"
#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"
#include "kernels/TransformGuards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {
// Offset of the 1-based element (r, c) in a column-major array. With ld = 4, element (2, 3) lies
// at 1 + 2 * 4 = 9. Each factor is widened before multiplying, so large arrays don't overflow 32
// bits.
inline size_t Ix(int32_t r, int32_t c, int32_t ld)
{
    return static_cast<size_t>(r - 1) + static_cast<size_t>(c - 1) * static_cast<size_t>(ld);
}
// Only the lowest bit of the flag decides, so any odd value counts as success.
inline bool Ok(int32_t flag)
{
    return (flag & 1) != 0;
}
} // namespace

void BCOEF(const double* W, const double* P, const double* Q, float* B, double* work, int32_t* pivR,
           int32_t* pivC, int32_t A, int32_t m, int32_t q, int32_t a, int32_t& status)
{
    // Builds the a x a matrix P'W with leading dimension a, not A, because MATINV expects a
    // tightly packed matrix.
    for (int32_t i = 1; i <= a; ++i)
        for (int32_t j = 1; j <= a; ++j) {
            double s = 0.0;
            for (int32_t k = 1; k <= m; ++k)
                s += P[Ix(i, k, A)] * W[Ix(j, k, A)];
            work[Ix(i, j, a)] = s;
        }
    // The inverse replaces P'W in `work`. Returning on failure before the loops below is what
    // leaves B unchanged.
    MATINV(work, pivR, pivC, a, status);
    if (status != 0)
        return;
    // Multiplying the inverse by one response's loadings first leaves a vector of length a, so
    // each coefficient costs only a products. Sums stay in double and are rounded to single once,
    // on storing.
    std::vector<double> mq(static_cast<size_t>(a)); // M^-1 Q' for one response
    for (int32_t k = 1; k <= q; ++k) {
        for (int32_t l = 1; l <= a; ++l) {
            double s = 0.0;
            for (int32_t c = 1; c <= a; ++c)
                s += work[Ix(l, c, a)] * Q[Ix(c, k, A)];
            mq[static_cast<size_t>(l - 1)] = s;
        }
        for (int32_t j = 1; j <= m; ++j) {
            double s = 0.0;
            for (int32_t l = 1; l <= a; ++l)
                s += W[Ix(l, j, A)] * mq[static_cast<size_t>(l - 1)];
            B[Ix(k, j, q)] = static_cast<float>(s);
        }
    }
}

// Works one pivot at a time and overwrites the matrix with its inverse, recording the swaps in
// `pivR` and `pivC` so that they can be undone at the end. A return with status 3 leaves `mat`
// partly transformed, so its content is then of no use. Size 0 gives status 0.
void MATINV(double* mat, int32_t* pivR, int32_t* pivC, int32_t size, int32_t& status)
{
    status = 0;
    const int32_t N = size;
    auto at = [&](int32_t i, int32_t j) -> double& { return mat[Ix(i, j, N)]; };
    double det = 1.0;
    for (int32_t r = 1; r <= N; ++r) {
        double big = 0.0;
        int32_t pr = r, pc = r;
        // Searches the whole remaining block for the largest magnitude. Because of >=, the last of
        // several equal candidates wins, and a block of zeros yields a zero pivot, which is caught
        // below.
        for (int32_t i = r; i <= N; ++i)
            for (int32_t j = r; j <= N; ++j)
                if (std::fabs(at(i, j)) >= big) {
                    big = std::fabs(at(i, j));
                    pr = i;
                    pc = j;
                }
        pivR[r - 1] = pr;
        pivC[r - 1] = pc;
        // One of the two swapped rows changes sign, here and in the column swap. The undoing loop
        // at the end negates the matching side, so the two must be changed together.
        if (pr != r)
            for (int32_t j = 1; j <= N; ++j) {
                double hold = -at(r, j);
                at(r, j) = at(pr, j);
                at(pr, j) = hold;
            }
        if (pc != r)
            for (int32_t i = 1; i <= N; ++i) {
                double hold = -at(i, r);
                at(i, r) = at(i, pc);
                at(i, pc) = hold;
            }
        const double piv = at(r, r);
        if (piv == 0.0) {
            status = 3;
            return;
        }
        int32_t ok = 0;
        // The pivot column is divided by -piv before the update below, which can then simply add
        // the product of column and row entries.
        for (int32_t i = 1; i <= N; ++i)
            if (i != r) {
                at(i, r) = SAFEDIVIDEDBL(at(i, r), -piv, ok);
                if (!Ok(ok)) {
                    status = 3;
                    return;
                }
            }
        // Uses the already divided pivot column with the still undivided pivot row. Dividing the
        // row any earlier would apply the pivot twice.
        for (int32_t i = 1; i <= N; ++i)
            if (i != r)
                for (int32_t j = 1; j <= N; ++j)
                    if (j != r)
                        at(i, j) += at(i, r) * at(r, j);
        for (int32_t j = 1; j <= N; ++j)
            if (j != r) {
                at(r, j) = SAFEDIVIDEDBL(at(r, j), piv, ok);
                if (!Ok(ok)) {
                    status = 3;
                    return;
                }
            }
        det *= piv;
        // The pivot's own place takes its reciprocal last, since the steps above leave it out. For
        // a 1 x 1 matrix holding 4, this alone gives the inverse 0.25.
        at(r, r) = SAFEDIVIDEDBL(1.0, piv, ok);
        if (!Ok(ok)) {
            status = 3;
            return;
        }
    }
    (void)det;
    // Swaps are undone in reverse order, with the roles exchanged: a row swap of the input is a
    // column swap of its inverse, and the other way round. For rows (0, 2) and (4, 0), the first
    // pivot is 4 with pivR = 2; elimination leaves (0.25, 0) and (0, -0.5), and undoing the swap
    // gives (0, 0.25) and (0.5, 0).
    for (int32_t r = N; r >= 1; --r) {
        const int32_t j = pivR[r - 1];
        if (j > r)
            for (int32_t i = 1; i <= N; ++i) {
                double hold = at(i, r);
                at(i, r) = -at(i, j);
                at(i, j) = hold;
            }
        const int32_t k = pivC[r - 1];
        if (k > r)
            for (int32_t c = 1; c <= N; ++c) {
                double hold = at(r, c);
                at(r, c) = -at(k, c);
                at(k, c) = hold;
            }
    }
}

void BZERO(const double* xCent, const double* yCent, const float* B, float* B0, int32_t m, int32_t q)
{
    for (int32_t k = 1; k <= q; ++k) {
        float s = 0.0f;
        for (int32_t j = 1; j <= m; ++j)
            s += B[Ix(k, j, q)] * static_cast<float>(xCent[j - 1]);
        B0[k - 1] = static_cast<float>(yCent[k - 1]) - s;
    }
}

// Scales in place, so a second call would apply the weights again. A coefficient of 0.5 with X
// weight 4 and Y weight 2 becomes 0.5 * 4 / 2 = 1; the intercept is divided by the Y weight only.
void BBACKSCALE(const float* xWeight, const float* yWeight, float* B, float* B0, int32_t m, int32_t q)
{
    for (int32_t k = 1; k <= q; ++k) {
        int32_t ok = 0;
        float b0 = SAFEDIVIDE(B0[k - 1], yWeight[k - 1], ok);
        B0[k - 1] = Ok(ok) ? b0 : 0.0f;
        for (int32_t j = 1; j <= m; ++j) {
            float b = SAFEDIVIDE(B[Ix(k, j, q)] * xWeight[j - 1], yWeight[k - 1], ok);
            B[Ix(k, j, q)] = Ok(ok) ? b : 0.0f;
        }
    }
}

void BSTATS(const float* B, int32_t q, int32_t m, const float* B0, float* summary, int32_t A, int32_t a)
{
    for (int32_t k = 1; k <= q; ++k) {
        // The limits start beyond the expected coefficients so that the first one present replaces
        // both. Coefficients -1, 2, missing and 3 give -1, 3, range 4, sum 4 and sum of squares
        // 14.
        float lo = 1e30f, hi = -1e30f, sum = 0.0f, ss = 0.0f;
        int32_t c = 0;
        for (int32_t j = 1; j <= m; ++j) {
            float b = B[Ix(k, j, q)];
            if (ISMISS(b))
                continue;
            ++c;
            if (b < lo)
                lo = b;
            if (b > hi)
                hi = b;
            sum += b;
            ss += b * b;
        }
        // Each response owns a block of 6 * A values, one after the other.
        float* s = summary + static_cast<size_t>(k - 1) * 6 * static_cast<size_t>(A);
        float v[6] = {lo, hi, hi - lo, sum, ss, B0[k - 1]};
        // Without a single coefficient present, the whole row is set to missing, B0 included, so
        // the starting limits never reach the summary.
        for (int32_t col = 1; col <= 6; ++col)
            s[Ix(a, col, A)] = c == 0 ? MISSVAL() : v[col - 1];
    }
}

// `ncols` also sets the distance between the responses' blocks, so it must match the layout in
// use, 6 for the summaries of BSTATS. Rows outside 1..A are skipped, and first > last clears
// nothing.
void BSTATCLEAR(float* summary, int32_t A, int32_t ncols, int32_t q, int32_t first, int32_t last)
{
    for (int32_t k = 1; k <= q; ++k) {
        float* s = summary + static_cast<size_t>(k - 1) * static_cast<size_t>(ncols) * static_cast<size_t>(A);
        for (int32_t col = 1; col <= ncols; ++col)
            for (int32_t r = first; r <= last; ++r)
                if (r >= 1 && r <= A)
                    s[Ix(r, col, A)] = MISSVAL();
    }
}

namespace {
// Adds component a to `part` and derives `fitted` from it. `part` stays weighted and centred, so
// it must start at zero and receive each component once; `fitted` is rebuilt on every call.
// Samples refused by `use` keep their old values in both arrays.
template <class Pred>
void FitRows(float* fitted, float* part, int32_t n, int32_t q, const double* yCent, const float* yWeight,
             const double* Q, const double* T, int32_t a, int32_t ldQ, int32_t ldT, Pred use)
{
    for (int32_t k = 1; k <= q; ++k) {
        const double qk = Q[Ix(a, k, ldQ)];
        const float c = static_cast<float>(yCent[k - 1]);
        for (int32_t i = 1; i <= n; ++i) {
            if (!use(i))
                continue;
            float& p = part[Ix(i, k, n)];
            p += static_cast<float>(T[Ix(a, i, ldT)] * qk);
            int32_t ok = 0;
            float v = SAFEDIVIDE(p + c, yWeight[k - 1], ok);
            // A failed division marks only the fitted value; the running sum in `part` stays
            // usable for the next component.
            fitted[Ix(i, k, n)] = Ok(ok) ? v : MISSVAL();
        }
    }
}
} // namespace

void YFIT(float* fitted, float* part, int32_t n, int32_t q, const double* yCent, const float* yWeight,
          const double* Q, const double* T, int32_t a, int32_t ldQ, int32_t ldT)
{
    FitRows(fitted, part, n, q, yCent, yWeight, Q, T, a, ldQ, ldT, [](int32_t) { return true; });
}

// Q and T both have leading dimension A here. Rows of samples with other codes are left as they
// were.
void YFITLEFT(float* fitted, float* part, const int32_t* codes, int32_t n, int32_t q, const double* yCent,
              const float* yWeight, const double* Q, const double* T, int32_t a, int32_t A, int32_t leftOut)
{
    FitRows(fitted, part, n, q, yCent, yWeight, Q, T, a, A, A,
            [&](int32_t i) { return codes[i - 1] == leftOut; });
}

void YFITPRED(float* fitted, float* part, int32_t n, int32_t ncols, const float* cent, const float* weight,
              const float* loads, const float* scores, int32_t a, int32_t ldLoads, int32_t ldScores)
{
    for (int32_t k = 1; k <= ncols; ++k) {
        const float qk = loads[Ix(a, k, ldLoads)];
        for (int32_t i = 1; i <= n; ++i) {
            float& p = part[Ix(i, k, n)];
            // The product is formed in single precision, whereas FitRows forms it in double and
            // then rounds, so the two can differ in the last digits.
            p += scores[Ix(a, i, ldScores)] * qk;
            int32_t ok = 0;
            float v = SAFEDIVIDE(p + cent[k - 1], weight[k - 1], ok);
            fitted[Ix(i, k, n)] = Ok(ok) ? v : MISSVAL();
        }
    }
}

// The residual is in weighted units and Y0 is not, hence the weight in the divisor. With Y0 = 5,
// residual 0.8, leverage 0.2 and weight 2, the correction is 0.8 / (0.8 * 2) = 0.5 and the
// prediction 4.5. A missing reference or a failed division leaves the result missing.
void YPREDLEV(const float* Y0, const float* L, const float* res, const float* yWeight, int32_t A, int32_t a,
              int32_t n, int32_t q, float* out)
{
    for (int32_t k = 1; k <= q; ++k)
        for (int32_t i = 1; i <= n; ++i) {
            float& o = out[Ix(i, k, n)];
            float y = Y0[Ix(i, k, n)];
            o = MISSVAL();
            if (ISMISS(y))
                continue;
            int32_t ok = 0;
            float e = SAFEDIVIDE(res[Ix(i, k, n)], (1.0f - L[Ix(a, i, A)]) * yWeight[k - 1], ok);
            if (Ok(ok))
                o = y - e;
        }
}

namespace {

/// STATSCOL's mean and variance of a column without missing values, by its loops.
struct SColStats {
    float mean, var;
};

// Needs n >= 2, since the variance divides by n - 1. Each term is divided before it is added;
// dividing the finished sum instead would round differently from STATSCOL.
SColStats CleanColStats(const float* x, int32_t n)
{
    const float fn = static_cast<float>(n), fn1 = static_cast<float>(n - 1);
    float mx = 0.0f;
    for (int32_t i = 0; i < n; ++i)
        mx += x[i] / fn;
    float vx = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        const float dx = x[i] - mx;
        vx += dx * dx / fn1;
    }
    return {mx, vx};
}

/// Data columns taken together by CleanCorrelations: one lane each in its sums.
constexpr int32_t kCorrCols = 8;
/// Score columns taken together by CleanCorrelations: one register of sums each.
constexpr int32_t kCorrComps = 10;

/// Sample i of the columns y[0..7], one lane each.
VEL_INLINE void SampleLanes(const float* const* y, int32_t i, V8f& r)
{
    for (int c = 0; c < 8; ++c)
        r[c] = y[c][i];
}

/// One sample's terms of CleanCorrelations: yi its data columns, dx its K score deviations.
template <int K>
VEL_INLINE void CorrSample(const float* dx, const V8f& yi, const V8f& my, float fn1, V8f& v, V8f (&acc)[K])
{
    const V8f dy = yi - my;
    v += dy * dy / fn1;
    for (int k = 0; k < K; ++k)
        acc[k] = acc[k] + dy * dx[k];
}

/// STATSCOL's sums of the data columns y[0..kCorrCols-1] against K score columns without missing
/// values (neither with missing values, n >= 2), by its loops: each y's mean and variance, and for
/// each score column (tDev: n rows of `width` deviations from the column's mean, K of them from
/// `lane`) the sum of the products of the deviations (sxy[c][k]). The data columns' sums run side
/// by side, one lane each, each over the samples in order: eight samples of the eight columns are
/// turned so that each lane takes its column's samples one after the other.
template <int K>
VEL_CLONES void CleanCorrelations(const float* const* y, int32_t n, const float* tDev, int32_t width,
                                  int32_t lane, float* my, float* vy, float* const* sxy)
{
    constexpr int NY = kCorrCols;
    const float fn = static_cast<float>(n), fn1 = static_cast<float>(n - 1);
    // With n = 21, samples 0 to 15 go through the transposed blocks and the last 5 one by one.
    const int32_t n8 = n - n % 8;
    V8f m = {}, v = {};
    for (int32_t i = 0; i < n8; i += 8) {
        V8f x[8], r[8];
        for (int c = 0; c < NY; ++c)
            x[c] = *reinterpret_cast<const V8fu*>(y[c] + i);
        Transpose8(x, r);
        for (int k = 0; k < 8; ++k)
            m += r[k] / fn;
    }
    // The means must be complete before the second pass, which takes deviations from them.
    for (int32_t i = n8; i < n; ++i) {
        V8f yi;
        SampleLanes(y, i, yi);
        m += yi / fn;
    }
    V8f acc[K];
    for (int k = 0; k < K; ++k)
        acc[k] = V8f{};
    auto row = [&](int32_t i) { return tDev + static_cast<size_t>(i) * static_cast<size_t>(width) + lane; };
    for (int32_t i = 0; i < n8; i += 8) {
        V8f x[8], r[8];
        for (int c = 0; c < NY; ++c)
            x[c] = *reinterpret_cast<const V8fu*>(y[c] + i);
        Transpose8(x, r);
        for (int k = 0; k < 8; ++k)
            CorrSample<K>(row(i + k), r[k], m, fn1, v, acc);
    }
    for (int32_t i = n8; i < n; ++i) {
        V8f yi;
        SampleLanes(y, i, yi);
        CorrSample<K>(row(i), yi, m, fn1, v, acc);
    }
    for (int c = 0; c < NY; ++c) {
        my[c] = m[c];
        vy[c] = v[c];
        for (int k = 0; k < K; ++k)
            sxy[c][k] = acc[k][c];
    }
}

/// CleanCorrelations<1> .. CleanCorrelations<kCorrComps>, by the number of score columns less one.
template <int... K>
std::array<void (*)(const float* const*, int32_t, const float*, int32_t, int32_t, float*, float*,
                    float* const*),
           sizeof...(K)>
CorrelationKernels(std::integer_sequence<int, K...>)
{
    return {&CleanCorrelations<K + 1>...};
}

/// CleanCorrelations of the K (1 .. kCorrComps) score columns from `lane`.
void CleanCorrelationsOf(int32_t K, const float* const* y, int32_t n, const float* tDev, int32_t width,
                         int32_t lane, float* my, float* vy, float* const* sxy)
{
    // The table is built once, on the first call. K is a template argument so that each kernel has
    // a fixed number of sums; the clamp keeps the index inside the table.
    static const auto kernels = CorrelationKernels(std::make_integer_sequence<int, kCorrComps>{});
    kernels[static_cast<size_t>(std::clamp(K, 1, kCorrComps) - 1)](y, n, tDev, width, lane, my, vy, sxy);
}

/// STATSCOL's correlation from the sums of CleanCorrelations.
float CleanCorrelation(SColStats sx, float vy, float sxy, int32_t n)
{
    const float fn1 = static_cast<float>(n - 1);
    const float sxs = std::sqrt(sx.var), sy = std::sqrt(vy);
    int32_t ok = 0;
    const float q = SAFEDIVIDE(sxy, sy * sxs * fn1, ok);
    return Ok(ok) ? q : MISSVAL();
}

VEL_CLONES bool NoneMissing(const float* x, int32_t n)
{
    return !AnyInMissingBand(x, 0, n);
}

} // namespace

void CORRLOAD(const double* T, const float* data, int32_t A, int32_t nComp, int32_t n, int32_t nvar,
              float* out)
{
    std::vector<float> t;
    try {
        t.resize(static_cast<size_t>(n) * static_cast<size_t>(nComp));
    } catch (const std::bad_alloc&) {
        // If the copy of the scores can't be allocated, all A rows are set to missing; the normal
        // path writes only rows 1..nComp.
        for (int32_t j = 1; j <= nvar; ++j)
            for (int32_t c = 1; c <= A; ++c)
                out[Ix(c, j, A)] = MISSVAL();
        return;
    }
    // T holds a sample's components side by side; the copy puts each component's samples in one
    // stretch, as the column functions read them.
    for (int32_t c = 1; c <= nComp; ++c)
        for (int32_t i = 1; i <= n; ++i)
            t[Ix(i, c, n)] = static_cast<float>(T[Ix(c, i, A)]);
    // a score column without missing values has the same mean and variance for every data
    // column without any
    std::vector<SColStats> tStats(static_cast<size_t>(nComp > 0 ? nComp : 0));
    std::vector<uint8_t> tClean(tStats.size(), 0);
    // With fewer than two samples no column is marked clean, so every pair goes to STATSCOL.
    for (int32_t c = 1; c <= nComp && n >= 2; ++c)
        if (NoneMissing(&t[Ix(1, c, n)], n)) {
            tClean[static_cast<size_t>(c - 1)] = 1;
            tStats[static_cast<size_t>(c - 1)] = CleanColStats(&t[Ix(1, c, n)], n);
        }
    // the clean score columns sample by sample, so that a data column meets all of them in one
    // loop (each sum still over the samples in order)
    std::vector<int32_t> cleanCols;
    // The list is in ascending order, and `finish` relies on that to match sums to components.
    for (int32_t c = 1; c <= nComp; ++c)
        if (tClean[static_cast<size_t>(c - 1)])
            cleanCols.push_back(c);
    // the clean score columns' deviations from their means, sample by sample
    const int32_t width = static_cast<int32_t>(cleanCols.size());
    std::vector<float> tDev;
    try {
        tDev.resize(static_cast<size_t>(n) * static_cast<size_t>(width));
    } catch (const std::bad_alloc&) {
        // Emptying the list makes `nSums` zero, which sends every pair to STATSCOL: slower, but it
        // needs no further memory here.
        cleanCols.clear();
    }
    for (size_t l = 0; l < cleanCols.size(); ++l) {
        const int32_t c = cleanCols[l];
        const float mean = tStats[static_cast<size_t>(c - 1)].mean;
        for (int32_t i = 1; i <= n; ++i)
            tDev[static_cast<size_t>(i - 1) * static_cast<size_t>(width) + l] = t[Ix(i, c, n)] - mean;
    }
    const int32_t nSums = static_cast<int32_t>(cleanCols.size());
    // Each thread has its own `sxy` and writes only its own columns of `out`, so no locking is
    // needed. The amount of work is computed in 64 bits because the product can exceed 32.
    ParallelRange(int64_t{n} * nvar * (nComp > 0 ? nComp : 0), nvar, [&](int32_t j0, int32_t j1) {
        std::vector<float> sxy(static_cast<size_t>(width) * kCorrCols);
        // the correlations of data column j from its sums s (clean y) or by STATSCOL
        auto finish = [&](int32_t j, bool yClean, float vy, const float* s) {
            const float* y = data + Ix(1, j, n);
            // `l` counts the clean score columns passed so far, so s[l] belongs to component c
            // only when cleanCols[l] equals c. With clean columns 1 and 3, component 2 goes to
            // STATSCOL and component 3 takes s[1].
            size_t l = 0;
            for (int32_t c = 1; c <= nComp; ++c) {
                float r = MISSVAL();
                if (yClean && l < cleanCols.size() && cleanCols[l] == c) {
                    r = CleanCorrelation(tStats[static_cast<size_t>(c - 1)], vy, s[l], n);
                    ++l;
                } else {
                    STATSCOL(&t[Ix(1, c, n)], y, n, r);
                }
                out[Ix(c, j, A)] = r;
            }
        };
        // clean data columns kCorrCols at a time (the last batch filled up with its first column)
        int32_t batch[kCorrCols];
        int32_t nb = 0;
        auto flush = [&]() {
            if (nb == 0)
                return;
            const float* ys[kCorrCols];
            float my[kCorrCols], vy[kCorrCols];
            // The kernel always reads eight columns, so unused lanes need a valid one. Their
            // results are dropped, as only the first `nb` lanes are finished.
            for (int32_t b = 0; b < kCorrCols; ++b)
                ys[b] = data + Ix(1, batch[b < nb ? b : 0], n);
            // With 23 clean score columns the passes start at 0, 10 and 20 and take 10, 10 and 3.
            // Each pass computes the same `vy` again, so the last one's values serve for all.
            for (int32_t lane = 0; lane < nSums; lane += kCorrComps) {
                float* sx[kCorrCols];
                for (int32_t b = 0; b < kCorrCols; ++b)
                    sx[b] = sxy.data() + static_cast<size_t>(b) * static_cast<size_t>(width) + lane;
                CleanCorrelationsOf(std::min(kCorrComps, nSums - lane), ys, n, tDev.data(), width, lane, my,
                                    vy, sx);
            }
            for (int32_t b = 0; b < nb; ++b)
                finish(batch[b], true, vy[b],
                       sxy.data() + static_cast<size_t>(b) * static_cast<size_t>(width));
            nb = 0;
        };
        for (int32_t j = j0 + 1; j <= j1; ++j) {
            const bool yClean = n >= 2 && NoneMissing(data + Ix(1, j, n), n);
            // The zero variance and the unfilled sums passed here are not read: either the data
            // column is not clean or there are no clean score columns, and `finish` then uses
            // STATSCOL throughout.
            if (!yClean || nSums == 0) {
                finish(j, yClean, 0.0f, sxy.data());
                continue;
            }
            batch[nb++] = j;
            if (nb == kCorrCols)
                flush();
        }
        // Handles the last, partly filled batch; without it up to seven columns would get no
        // result.
        flush();
    });
}

// Writes only row a, so `fitted` must hold the values for a components at the time of the call.
void CORRPRED(const float* fitted, const float* Y0, int32_t n, int32_t q, float* out, int32_t a, int32_t A)
{
    for (int32_t k = 1; k <= q; ++k) {
        float r = MISSVAL();
        STATSCOL(fitted + Ix(1, k, n), Y0 + Ix(1, k, n), n, r);
        out[Ix(a, k, A)] = r;
    }
}

void PREDSTATS(const float* fitted, float* stats, int32_t n, int32_t q, int32_t A, int32_t kept,
               const float* Y0, int32_t& status)
{
    // Clears the table once, before the first response, so rows beyond `kept` stay missing for all
    // of them.
    status = 0;
    for (size_t i = 0; i < static_cast<size_t>(A) * 9; ++i)
        stats[i] = MISSVAL();
    const size_t plane = static_cast<size_t>(n) * static_cast<size_t>(q);
    for (int32_t k = 1; k <= q; ++k) {
        // The fitted values lie in one n x q plane per component count, so c components for
        // response k start at (c - 1) * n * q + (k - 1) * n.
        for (int32_t c = 1; c <= kept; ++c)
            EXTRAVAL(Y0 + Ix(1, k, n), fitted + static_cast<size_t>(c - 1) * plane + Ix(1, k, n), n, stats, A,
                     c, 1);
        int32_t id = 25, nine = 9;
        // The same table serves each response in turn and so must be stored before the next one
        // overwrites it. The first failed save ends the loop with its status; later responses are
        // not processed.
        saverm(&id, stats, &k, &A, &nine, &kept, &nine, &status);
        if (status != 0)
            return;
    }
}
