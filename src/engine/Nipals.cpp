#include "engine/Nipals.h"
#include "base/Clones.h"
#include "base/Lanes.h"

#include "engine/Callbacks.h"
#include "engine/Threads.h"
#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"
#include "kernels/Random.h"
#include "kernels/TransformGuards.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
inline size_t Ix(int32_t a, int32_t i, int32_t A)
{
    return static_cast<size_t>(a - 1) + static_cast<size_t>(i - 1) * static_cast<size_t>(A);
}
inline size_t Col(int32_t k, int32_t n)
{
    return static_cast<size_t>(k - 1) * static_cast<size_t>(n);
}
inline bool Miss(float v)
{
    return InMissingBand(v);
}
/// Samples per block when the threads share the samples of a pass.
constexpr int32_t kRowBlock = 256;
/// How many samples down a column the loading passes, and the score pass built for AVX-512, fetch
/// ahead of their use: the processor's own fetching falls behind when a pass reads several
/// columns at once.
constexpr int32_t kLoadAhead = 256;
#if VEL_WIDE_LANES
constexpr int32_t kScoreAhead = 128;
#endif

// The inner loops below are also built for AVX2 where the processor has it: the same operations
// in wider registers, so the same results.

// Each sample's score sum takes the columns four at a time: the group's four products added in
// two pairs, ((x0 p0 + x1 p1) + (x2 p2 + x3 p3)), the group's sum added to the sample's sum with
// the rounding of that addition carried to the next (compensated summation); the columns past the
// last whole group form one group of their own, added in order. The sums so stay close to exact,
// so that from one NIPALS iteration to the next the scores change by what the weights change, not
// by the rounding of a long sum.

/// Adds the group sum y to the sum s whose carried rounding is c.
#define VEL_COMPENSATED_ADD(s, c, y)                                                                         \
    do {                                                                                                     \
        const auto yk_ = (y) - (c);                                                                          \
        const auto t_ = (s) + yk_;                                                                           \
        (c) = (t_ - (s)) - yk_;                                                                              \
        (s) = t_;                                                                                            \
    } while (0)

/// NIPSCORE's sums of samples i0..i1-1, column by column (cmp: the carried roundings).
VEL_CLONES void ScoreRows(const float* mat, int32_t n, int32_t ncols, const double* pv, int32_t i0,
                          int32_t i1, double* nu, double* cmp, double* de, double* rowSq)
{
    for (int32_t k = 0; k < ncols; k += 4) {
        const int32_t nk = std::min(4, ncols - k);
        const float* c[4];
        double p[4] = {}, p2[4] = {};
        for (int32_t b = 0; b < 4; ++b) {
            c[b] = mat + Col(k + std::min(b, nk - 1) + 1, n);
            p[b] = b < nk ? pv[k + b] : 0.0;
            p2[b] = p[b] * p[b];
        }
        for (int32_t i = i0; i < i1; ++i) {
            double t[4], d = de[i], r = rowSq ? rowSq[i] : 0.0;
            for (int32_t b = 0; b < nk; ++b) {
                const float x = c[b][i];
                const bool miss = Miss(x);
                t[b] = miss ? 0.0 : static_cast<double>(x) * p[b];
                d -= miss ? p2[b] : 0.0;
                r += miss ? 0.0 : static_cast<double>(x) * x;
            }
            const double y = nk == 4   ? (t[0] + t[1]) + (t[2] + t[3])
                             : nk == 3 ? (t[0] + t[1]) + t[2]
                             : nk == 2 ? t[0] + t[1]
                                       : t[0];
            VEL_COMPENSATED_ADD(nu[i], cmp[i], y);
            de[i] = d;
            if (rowSq)
                rowSq[i] = r;
        }
    }
}

// Where no element of the matrix is missing, the clean kernels run the same operations without
// the selects (a sum minus 0.0 is the sum), so they give the same results.

/// One group of four columns' values x (of one sample, or of eight in the lanes of T) added to the
/// sample's sum s with its carried rounding e, with their squares added to r.
template <bool ROWSQ, typename T>
VEL_INLINE void AddScoreGroup(const T (&x)[4], const double* p, T& s, T& e, T& r)
{
    const T y = (x[0] * p[0] + x[1] * p[1]) + (x[2] * p[2] + x[3] * p[3]);
    VEL_COMPENSATED_ADD(s, e, y);
    if (ROWSQ)
        for (int q = 0; q < 4; ++q)
            r += x[q] * x[q];
}

/// The G groups of four columns from column k of a score pass and their weights.
template <int G>
struct SScoreColumns {
    const float* __restrict c[4 * G];
    double p[4 * G];
    VEL_INLINE SScoreColumns(const float* mat, int32_t n, int32_t k, const double* pv)
    {
        for (int b = 0; b < 4 * G; ++b) {
            c[b] = mat + Col(k + b + 1, n);
            p[b] = pv[k + b];
        }
    }
};

/// ScoreRowsClean's groups of four columns from column k, G of them side by side: each sample
/// takes the groups one after the other, as it would column group by column group, so the sums
/// are the same, with the samples' sums read and written once for the G groups.
template <int G, bool ROWSQ>
VEL_INLINE void ScoreGroupsClean(const float* mat, int32_t n, int32_t k, const double* pv, int32_t i0,
                                 int32_t i1, double* __restrict nu, double* __restrict cmp,
                                 double* __restrict rowSq)
{
    const SScoreColumns<G> cols(mat, n, k, pv);
    for (int32_t i = i0; i < i1; ++i) {
        double s = nu[i], e = cmp[i], r = ROWSQ ? rowSq[i] : 0.0;
        for (int g = 0; g < G; ++g) {
            const double x[4] = {cols.c[4 * g][i], cols.c[4 * g + 1][i], cols.c[4 * g + 2][i],
                                 cols.c[4 * g + 3][i]};
            AddScoreGroup<ROWSQ>(x, cols.p + 4 * g, s, e, r);
        }
        nu[i] = s;
        cmp[i] = e;
        if (ROWSQ)
            rowSq[i] = r;
    }
}

#if VEL_WIDE_LANES
/// ScoreGroupsClean in registers of eight doubles (processors with AVX-512): the same operations
/// sample by sample, sixteen samples at a time, each column's next lines fetched ahead.
template <int G, bool ROWSQ>
VEL_WIDE void ScoreGroupsCleanWide(const float* mat, int32_t n, int32_t k, const double* pv, int32_t i0,
                                   int32_t i1, double* __restrict nu, double* __restrict cmp,
                                   double* __restrict rowSq)
{
    const SScoreColumns<G> cols(mat, n, k, pv);
    int32_t i = i0;
    for (; i + 16 <= i1; i += 16) {
        for (int b = 0; b < 4 * G; ++b)
            __builtin_prefetch(cols.c[b] + i + kScoreAhead);
        for (int32_t h = i; h < i + 16; h += 8) {
            V8d s = *reinterpret_cast<const V8du*>(nu + h), e = *reinterpret_cast<const V8du*>(cmp + h);
            V8d r = ROWSQ ? *reinterpret_cast<const V8du*>(rowSq + h) : V8d{};
            for (int g = 0; g < G; ++g) {
                V8d x[4];
                for (int q = 0; q < 4; ++q)
                    x[q] = VEL_WIDE_DOUBLES(*reinterpret_cast<const V8fu*>(cols.c[4 * g + q] + h));
                AddScoreGroup<ROWSQ>(x, cols.p + 4 * g, s, e, r);
            }
            *reinterpret_cast<V8du*>(nu + h) = s;
            *reinterpret_cast<V8du*>(cmp + h) = e;
            if (ROWSQ)
                *reinterpret_cast<V8du*>(rowSq + h) = r;
        }
    }
    if (i < i1)
        ScoreGroupsClean<G, ROWSQ>(mat, n, k, pv, i, i1, nu, cmp, rowSq);
}
#endif

/// ScoreRows of a matrix without missing elements.
VEL_CLONES void ScoreRowsClean(const float* mat, int32_t n, int32_t ncols, const double* pv, int32_t i0,
                               int32_t i1, double* nu, double* cmp, double* rowSq)
{
    int32_t k = 0;
    constexpr int kGroups = 4;
    for (; k + 4 * kGroups <= ncols; k += 4 * kGroups) {
#if VEL_WIDE_LANES
        if (VelWideLanes()) {
            if (rowSq)
                ScoreGroupsCleanWide<kGroups, true>(mat, n, k, pv, i0, i1, nu, cmp, rowSq);
            else
                ScoreGroupsCleanWide<kGroups, false>(mat, n, k, pv, i0, i1, nu, cmp, rowSq);
            continue;
        }
#endif
        if (rowSq)
            ScoreGroupsClean<kGroups, true>(mat, n, k, pv, i0, i1, nu, cmp, rowSq);
        else
            ScoreGroupsClean<kGroups, false>(mat, n, k, pv, i0, i1, nu, cmp, rowSq);
    }
    for (; k + 4 <= ncols; k += 4) {
        if (rowSq)
            ScoreGroupsClean<1, true>(mat, n, k, pv, i0, i1, nu, cmp, rowSq);
        else
            ScoreGroupsClean<1, false>(mat, n, k, pv, i0, i1, nu, cmp, rowSq);
    }
    const int32_t nk = ncols - k;
    if (nk == 0)
        return;
    const float* c[3];
    double p[3] = {};
    for (int32_t b = 0; b < 3; ++b) {
        c[b] = mat + Col(k + std::min(b, nk - 1) + 1, n);
        p[b] = b < nk ? pv[k + b] : 0.0;
    }
    for (int32_t i = i0; i < i1; ++i) {
        double t[3], r = rowSq ? rowSq[i] : 0.0;
        for (int32_t b = 0; b < nk; ++b) {
            const double x = c[b][i];
            t[b] = x * p[b];
            r += x * x;
        }
        const double y = nk == 3 ? (t[0] + t[1]) + t[2] : nk == 2 ? t[0] + t[1] : t[0];
        VEL_COMPENSATED_ADD(nu[i], cmp[i], y);
        if (rowSq)
            rowSq[i] = r;
    }
}

// Every sum down a column in these passes runs in eight lanes: lane l takes the samples i with
// i % 8 == l below n8 = n - n % 8, one after the other; the samples from n8 on are then added to
// lanes 0, 1, ... in order, and the lanes are added in order (LaneTotal). The order does not depend
// on how the samples are split into blocks or among threads, and each lane is one lane of a vector
// register, so the data need not be turned.

/// The four doubles from x (a macro, so that each clone has it in its own registers).
#define VEL_LOAD4D(x) (*reinterpret_cast<const V4du*>(x))

/// Eight lane sums (plain doubles: kept in memory without the vectors' alignment).
struct SLanes {
    double v[8] = {};
};

/// Lane sums to and from two halves of vector registers.
VEL_INLINE void FromLanes(const SLanes& s, V4d (&h)[2])
{
    h[0] = VEL_LOAD4D(s.v);
    h[1] = VEL_LOAD4D(s.v + 4);
}
VEL_INLINE SLanes ToLanes(const V4d& lo, const V4d& hi)
{
    SLanes s;
    for (int k = 0; k < 4; ++k) {
        s.v[k] = lo[k];
        s.v[4 + k] = hi[k];
    }
    return s;
}

/// The eight floats from x as doubles in two halves.
VEL_INLINE void Load8(const float* x, V4d (&h)[2])
{
    const V8f v = *reinterpret_cast<const V8fu*>(x);
    Halves8(v, h);
}

/// LaneTotal of lane sums kept in an SLanes.
VEL_INLINE double LaneTotal(const SLanes& s, const double* tail, int32_t nTail)
{
    return ::LaneTotal(s.v, tail, nTail);
}

/// NIPLOAD's numerators of NB columns without missing elements over the whole lanes of samples
/// i0 .. i1 - 1 (multiples of 8), added to their lane sums.
#if VEL_WIDE_LANES
/// LoadLanesClean in registers of eight doubles (processors with AVX-512).
template <int NB>
VEL_WIDE void LoadLanesCleanWide(const float* const* c, int32_t i0, int32_t i1, const double* tv, SLanes* nu)
{
    V8d s[NB];
    for (int b = 0; b < NB; ++b)
        s[b] = *reinterpret_cast<const V8du*>(nu[b].v);
    for (int32_t i = i0; i < i1; i += 8) {
        const V8d t = *reinterpret_cast<const V8du*>(tv + i);
        for (int b = 0; b < NB; ++b) {
            if (i % 16 == 0)
                __builtin_prefetch(c[b] + i + kLoadAhead);
            s[b] += VEL_WIDE_DOUBLES(*reinterpret_cast<const V8fu*>(c[b] + i)) * t;
        }
    }
    for (int b = 0; b < NB; ++b)
        for (int l = 0; l < 8; ++l)
            nu[b].v[l] = s[b][l];
}
#endif

template <int NB>
VEL_CLONES void LoadLanesClean(const float* const* c, int32_t i0, int32_t i1, const double* tv, SLanes* nu)
{
#if VEL_WIDE_LANES
    if (VelWideLanes()) {
        LoadLanesCleanWide<NB>(c, i0, i1, tv, nu);
        return;
    }
#endif
    V4d s[NB][2];
    for (int b = 0; b < NB; ++b)
        FromLanes(nu[b], s[b]);
    for (int32_t i = i0; i < i1; i += 8) {
        const V4d t0 = VEL_LOAD4D(tv + i), t1 = VEL_LOAD4D(tv + i + 4);
        for (int b = 0; b < NB; ++b) {
            if (i % 16 == 0)
                __builtin_prefetch(c[b] + i + kLoadAhead);
            V4d x[2];
            Load8(c[b] + i, x);
            s[b][0] += x[0] * t0;
            s[b][1] += x[1] * t1;
        }
    }
    for (int b = 0; b < NB; ++b)
        nu[b] = ToLanes(s[b][0], s[b][1]);
}
template void LoadLanesClean<1>(const float* const*, int32_t, int32_t, const double*, SLanes*);
template void LoadLanesClean<4>(const float* const*, int32_t, int32_t, const double*, SLanes*);
template void LoadLanesClean<8>(const float* const*, int32_t, int32_t, const double*, SLanes*);

/// LoadLanesClean where elements may be missing: a missing element adds nothing to its numerator
/// and its sample's t2 (the squared score of an included sample) to `de`.
template <int NB>
VEL_CLONES void LoadLanesGeneral(const float* const* c, int32_t i0, int32_t i1, const double* tv,
                                 const double* t2v, SLanes* nu, SLanes* de)
{
    const V8f lo = V8f{} + kMissBandLowF, hi = V8f{} + kMissBandHighF, one = V8f{} + 1.0f;
    for (int b = 0; b < NB; ++b) {
        V4d s[2], d[2];
        FromLanes(nu[b], s);
        FromLanes(de[b], d);
        for (int32_t i = i0; i < i1; i += 8) {
            const V8f x = *reinterpret_cast<const V8fu*>(c[b] + i);
            const V8i miss = (x > lo) & (x < hi);
            V4d xs[2], ms[2];
            Halves8(miss ? V8f{} : x, xs);
            Halves8(miss ? one : V8f{}, ms);
            for (int h = 0; h < 2; ++h) {
                s[h] += xs[h] * VEL_LOAD4D(tv + i + 4 * h);
                d[h] += ms[h] * VEL_LOAD4D(t2v + i + 4 * h);
            }
        }
        nu[b] = ToLanes(s[0], s[1]);
        de[b] = ToLanes(d[0], d[1]);
    }
}
template void LoadLanesGeneral<1>(const float* const*, int32_t, int32_t, const double*, const double*,
                                  SLanes*, SLanes*);

/// NIPLOAD's numerators (and, with `t2v`, the denominators' missing parts) of the column c over
/// every sample; tv and t2v hold zero for the left-out samples.
inline void LoadColumn(const float* c, int32_t n, const double* tv, const double* t2v, bool clean,
                       double& num, double& miss)
{
    const int32_t n8 = n - n % 8;
    SLanes nu, de;
    if (clean)
        LoadLanesClean<1>(&c, 0, n8, tv, &nu);
    else
        LoadLanesGeneral<1>(&c, 0, n8, tv, t2v, &nu, &de);
    double tn[8] = {}, td[8] = {};
    for (int32_t i = n8; i < n; ++i) {
        const float x = c[i];
        const bool m = !clean && Miss(x);
        tn[i - n8] = m ? 0.0 : static_cast<double>(x) * tv[i];
        td[i - n8] = m ? t2v[i] : 0.0;
    }
    num = LaneTotal(nu, tn, n - n8);
    miss = clean ? 0.0 : LaneTotal(de, td, n - n8);
}

/// LoadColumn of four clean columns together (their sums side by side for the registers).
template <int NB>
inline void LoadColumnsClean(const float* const* c, int32_t n, const double* tv, double* num)
{
    const int32_t n8 = n - n % 8;
    SLanes nu[NB];
    LoadLanesClean<NB>(c, 0, n8, tv, nu);
    for (int b = 0; b < NB; ++b) {
        double tn[8] = {};
        for (int32_t i = n8; i < n; ++i)
            tn[i - n8] = static_cast<double>(c[b][i]) * tv[i];
        num[b] = LaneTotal(nu[b], tn, n - n8);
    }
}
inline void LoadColumns4Clean(const float* const* c, int32_t n, const double* tv, double* num)
{
    LoadColumnsClean<4>(c, n, tv, num);
}
} // namespace

namespace {
// Sums and products in twice the double precision: the value and its rounding error (exact where
// nothing overflows; the build has no fused multiply-add, so the splitting stays exact).

/// s + e = a + b exactly.
inline void TwoSum(double a, double b, double& s, double& e)
{
    s = a + b;
    const double z = s - a;
    e = (a - (s - z)) + (b - z);
}

/// p + e = a b exactly (Dekker's product of the halves of each factor).
inline void TwoProduct(double a, double b, double& p, double& e)
{
    constexpr double kSplit = 134217729.0; // 2^27 + 1
    p = a * b;
    const double ca = kSplit * a, ah = ca - (ca - a), al = a - ah;
    const double cb = kSplit * b, bh = cb - (cb - b), bl = b - bh;
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

/// p'p over row a of P (ncols values), the additions compensated (Neumaier): for weights of unit
/// length it is 1 to the last bit, so that the scores do not change scale with the rounding.
double RowSquares(const double* P, int32_t ncols, int32_t A, int32_t a)
{
    double s = 0.0, c = 0.0;
    for (int32_t k = 1; k <= ncols; ++k) {
        const double y = P[Ix(a, k, A)] * P[Ix(a, k, A)];
        const double t = s + y;
        c += std::fabs(s) >= std::fabs(y) ? (s - t) + y : (y - t) + s;
        s = t;
    }
    return s + c;
}
} // namespace

bool NIPNORM(double* W, int32_t m, int32_t A, int32_t a, int32_t& failCol)
{
    failCol = 0;
    // the sum of squares and its root as value and error
    double sh = 0.0, sl = 0.0;
    for (int32_t k = 1; k <= m; ++k) {
        const double v = W[Ix(a, k, A)];
        double p = 0.0, pe = 0.0, s = 0.0, se = 0.0;
        TwoProduct(v, v, p, pe);
        TwoSum(sh, p, s, se);
        TwoSum(s, sl + (se + pe), sh, sl);
    }
    const double nh = sh < 0.0 ? 0.0 : std::sqrt(sh);
    double q = 0.0, qe = 0.0, nl = 0.0;
    TwoProduct(nh, nh, q, qe);
    nl = (((sh - q) - qe) + sl) / (2.0 * nh);
    for (int32_t k = 1; k <= m; ++k) {
        const double x = W[Ix(a, k, A)];
        bool ok = false;
        const double v = GuardedDivideDbl(x, nh, ok);
        if (!ok) {
            failCol = k;
            return false;
        }
        // x / (nh + nl) to the last bit: the remainder of x / nh, less the part nl takes
        double p = 0.0, pe = 0.0;
        TwoProduct(v, nh, p, pe);
        const double r = v + (((x - p) - pe) - v * nl) / nh;
        W[Ix(a, k, A)] = std::isfinite(r) ? r : v;
    }
    return true;
}

void NIPSTART(double* target, const float* src, int32_t n, int32_t ncols, int32_t A, const int32_t* codes,
              int32_t leftOut, int32_t a, int32_t startNoise)
{
    // the columns' sums side by side, then the largest in column order
    std::vector<double> sums(static_cast<size_t>(ncols > 0 ? ncols : 0));
    ParallelRange(int64_t{n} * ncols, ncols, [&](int32_t k0, int32_t k1) {
        for (int32_t k = k0 + 1; k <= k1; ++k) {
            const float* c = src + Col(k, n);
            double s = 0.0;
            for (int32_t i = 0; i < n; ++i)
                if (codes[i] != leftOut && !ISMISS(c[i]))
                    s += static_cast<double>(c[i]) * c[i];
            sums[static_cast<size_t>(k - 1)] = s;
        }
    });
    int32_t best = 1;
    double bestSum = -1.0;
    for (int32_t k = 1; k <= ncols; ++k)
        if (sums[static_cast<size_t>(k - 1)] > bestSum) {
            bestSum = sums[static_cast<size_t>(k - 1)];
            best = k;
        }
    const float* c = src + Col(best, n);
    for (int32_t i = 1; i <= n; ++i) {
        float v = c[i - 1];
        target[Ix(a, i, A)] = ISMISS(v) ? 0.0 : static_cast<double>(v);
    }
    if (startNoise & 1)
        for (int32_t i = 1; i <= n; ++i)
            target[Ix(a, i, A)] *= 1.0 + 0.01 * static_cast<double>(GAUSSRAND(0.0f, 1.0f));
}

void NIPLOAD(double* load, const double* T, const float* mat, int32_t n, int32_t ncols, int32_t A,
             const int32_t* codes, int32_t leftOut, int32_t a, double& tt, int32_t& ok, int32_t& failCol,
             bool clean)
{
    ok = kEngineTrue;
    failCol = 0;
    tt = 0.0;
    // the score of each included sample and its square, 0 for the left-out ones, in contiguous rows
    std::vector<double> t(static_cast<size_t>(n)), t2(static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i) {
        const bool in = codes[i - 1] != leftOut;
        const double v = T[Ix(a, i, A)];
        t[static_cast<size_t>(i - 1)] = in ? v : 0.0;
        t2[static_cast<size_t>(i - 1)] = in ? v * v : 0.0;
        if (in)
            tt += v * v;
    }
    // Blocks of eight columns shared among the threads; the divisions follow in column order. A
    // missing element takes its sample's squared score off the denominator.
    constexpr int32_t kBlock = 8;
    const int32_t nBlocks = (ncols + kBlock - 1) / kBlock;
    std::vector<double> num(static_cast<size_t>(ncols > 0 ? ncols : 0)), den(num.size());
    const double* tv = t.data();
    const double* t2v = t2.data();
    ParallelRange(int64_t{n} * ncols, nBlocks, [&](int32_t r0, int32_t r1) {
        for (int32_t r = r0; r < r1; ++r) {
            const int32_t k0 = r * kBlock, nb = std::min(kBlock, ncols - k0);
            if (clean && nb == kBlock) {
                const float* c[kBlock];
                for (int32_t b = 0; b < kBlock; ++b)
                    c[b] = mat + Col(k0 + b + 1, n);
                LoadColumnsClean<kBlock>(c, n, tv, num.data() + k0);
                for (int32_t b = 0; b < kBlock; ++b)
                    den[static_cast<size_t>(k0 + b)] = tt;
                continue;
            }
            for (int32_t b = 0; b < nb; ++b) {
                double miss = 0.0;
                LoadColumn(mat + Col(k0 + b + 1, n), n, tv, t2v, clean, num[static_cast<size_t>(k0 + b)],
                           miss);
                den[static_cast<size_t>(k0 + b)] = clean ? tt : tt - miss;
            }
        }
    });
    for (int32_t k = 1; k <= ncols; ++k) {
        bool okDiv = false;
        const double v =
            GuardedDivideDbl(num[static_cast<size_t>(k - 1)], den[static_cast<size_t>(k - 1)], okDiv);
        if (!okDiv) {
            ok = kEngineFalse;
            failCol = k;
            return;
        }
        load[Ix(a, k, A)] = v;
    }
}

void NIPSCORE(double* T, const double* P, const float* mat, int32_t n, int32_t ncols, int32_t A, int32_t a,
              double& pp, double* rowSq, bool clean)
{
    pp = RowSquares(P, ncols, A, a);
    // Column by column, so that each sample's sum still runs over the columns in order; the
    // threads share the samples in blocks.
    std::vector<double> num(static_cast<size_t>(n), 0.0), cmp(static_cast<size_t>(n), 0.0),
        den(static_cast<size_t>(n), pp), p(static_cast<size_t>(ncols));
    for (int32_t k = 1; k <= ncols; ++k)
        p[static_cast<size_t>(k - 1)] = P[Ix(a, k, A)];
    double* nu = num.data();
    double* cm = cmp.data();
    double* de = den.data();
    const double* pv = p.data();
    const int32_t nRowBlocks = (n + kRowBlock - 1) / kRowBlock;
    ParallelRange(int64_t{n} * ncols, nRowBlocks, [&](int32_t r0, int32_t r1) {
        // a thread's blocks as one run down each column: long runs keep the reads streaming
        const int32_t i0 = r0 * kRowBlock, i1 = std::min(n, r1 * kRowBlock);
        if (clean)
            ScoreRowsClean(mat, n, ncols, pv, i0, i1, nu, cm, rowSq);
        else
            ScoreRows(mat, n, ncols, pv, i0, i1, nu, cm, de, rowSq);
    });
    for (int32_t i = 1; i <= n; ++i) {
        bool ok = false;
        double t = GuardedDivideDbl(num[static_cast<size_t>(i - 1)], den[static_cast<size_t>(i - 1)], ok);
        T[Ix(a, i, A)] = ok ? t : 0.0;
    }
}

void NIPSCORELOAD(double* T, const double* P, const float* mat, int32_t n, int32_t ncols, int32_t A,
                  int32_t a, double& pp, double* rowSq, const int32_t* codes, int32_t leftOut,
                  SDeflSums& next)
{
    pp = RowSquares(P, ncols, A, a);
    const size_t ns = static_cast<size_t>(n > 0 ? n : 0), ms = static_cast<size_t>(ncols > 0 ? ncols : 0);
    std::vector<double> num(ns, 0.0), cmp(ns, 0.0), p(ms), tin(ns, 0.0);
    for (int32_t k = 1; k <= ncols; ++k)
        p[static_cast<size_t>(k - 1)] = P[Ix(a, k, A)];
    next.wNum.assign(ms, 0.0);
    // The scores in one run down each column, then the loadings' sums four columns at a time: two
    // reads that stream take less time than one in blocks short enough to stay in the cache.
    ScoreRowsClean(mat, n, ncols, p.data(), 0, n, num.data(), cmp.data(), rowSq);
    for (int32_t i = 0; i < n; ++i) {
        bool ok = false;
        const double t = GuardedDivideDbl(num[static_cast<size_t>(i)], pp, ok);
        T[Ix(a, i + 1, A)] = ok ? t : 0.0;
        tin[static_cast<size_t>(i)] = codes[i] != leftOut ? T[Ix(a, i + 1, A)] : 0.0;
    }
    int32_t k = 0;
    for (; k + 4 <= ncols; k += 4) {
        const float* c[4];
        for (int32_t b = 0; b < 4; ++b)
            c[b] = mat + Col(k + b + 1, n);
        LoadColumns4Clean(c, n, tin.data(), next.wNum.data() + k);
    }
    for (; k < ncols; ++k) {
        double miss = 0.0;
        LoadColumn(mat + Col(k + 1, n), n, tin.data(), nullptr, true, next.wNum[static_cast<size_t>(k)],
                   miss);
    }
    // NIPLOAD's t't of the new scores
    double tt = 0.0;
    for (int32_t i = 1; i <= n; ++i)
        if (codes[i - 1] != leftOut)
            tt += T[Ix(a, i, A)] * T[Ix(a, i, A)];
    next.uu = tt;
    next.wDen.assign(ms, tt);
}

void NIPDEFL(float* mat, const double* T, const double* P, int32_t n, int32_t ncols, int32_t A, int32_t a)
{
    std::vector<double> t(static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i)
        t[static_cast<size_t>(i - 1)] = T[Ix(a, i, A)];
    const double* tv = t.data();
    ParallelRange(int64_t{n} * ncols, ncols, [&](int32_t r0, int32_t r1) {
        for (int32_t r = r0; r < r1; ++r) {
            const int32_t k = r + 1;
            float* c = mat + Col(k, n);
            const double p = P[Ix(a, k, A)];
            for (int32_t i = 0; i < n; ++i) {
                const float x = c[i];
                const float d = x - static_cast<float>(tv[i] * p);
                c[i] = Miss(x) ? x : d;
            }
        }
    });
}

namespace {
/// Per column sums, added up in column order afterwards.
double SumInOrder(const std::vector<double>& perCol)
{
    double s = 0.0;
    for (double v : perCol)
        s += v;
    return s;
}
} // namespace

namespace {
/// The per-sample inputs of a deflation pass: scores, inclusion (1/0), the next start vector of
/// the included samples and its squares, the left-out samples, u'u.
struct SRowIn {
    const double *t, *inc, *u, *u2;
    const int32_t* outIdx; // the left-out samples in order
    int32_t nOut;
    double uu;
    int32_t n;
};
/// What a deflation pass gathers of one column: the residuals' sum of squares over the included
/// samples (cal, in lanes), their squares and values over the left-out samples (vsq, vsum, one
/// sample after the other), the next start's loading numerator (wn, in lanes) and the part of its
/// denominator that the missing elements take off (wm, in lanes).
struct SColSums {
    double cal = 0.0, vsq = 0.0, vsum = 0.0, wn = 0.0, wm = 0.0;
};

/// The sums of a deflation over its whole lanes (samples 0 .. n8 - 1) and whether a deflated
/// element fell in the missing band.
struct SDeflLanes {
    SLanes cal, wn, wm;
    bool band = false;
};

#if VEL_WIDE_LANES
/// DeflateColumn's whole lanes in registers of eight doubles (processors with AVX-512): the same
/// operations lane by lane, so the same sums.
template <bool GENERAL, bool ALLIN, bool NEXT>
VEL_WIDE SDeflLanes DeflateLanesWide(float* __restrict c, double p, const SRowIn& in, int32_t n8)
{
    const double* __restrict tv = in.t;
    const double* __restrict incv = in.inc;
    const double* __restrict uv = in.u;
    const double* __restrict u2v = in.u2;
    const V8f lo = V8f{} + kMissBandLowF, hi = V8f{} + kMissBandHighF;
    V8d cal = {}, wn = {}, wm = {};
    V8i band8 = {};
    for (int32_t i = 0; i < n8; i += 8) {
        const V8f tp = VEL_WIDE_FLOATS(*reinterpret_cast<const V8du*>(tv + i) * p);
        const V8f x = *reinterpret_cast<const V8fu*>(c + i);
        const V8f d = x - tp;
        V8d dd, absent;
        if (GENERAL) {
            const V8i miss = (x > lo) & (x < hi);
            *reinterpret_cast<V8fu*>(c + i) = miss ? x : d;
            absent = VEL_WIDE_DOUBLES(miss ? V8f{} + 1.0f : V8f{});
            dd = VEL_WIDE_DOUBLES(d) * (1.0 - absent);
        } else {
            *reinterpret_cast<V8fu*>(c + i) = d;
            band8 |= (d > lo) & (d < hi);
            dd = VEL_WIDE_DOUBLES(d);
        }
        const V8d sq = dd * dd;
        cal += ALLIN ? sq : sq * *reinterpret_cast<const V8du*>(incv + i);
        if (NEXT) {
            wn += dd * *reinterpret_cast<const V8du*>(uv + i);
            if (GENERAL)
                wm += *reinterpret_cast<const V8du*>(u2v + i) * absent;
        }
    }
    SDeflLanes r;
    for (int l = 0; l < 8; ++l) {
        r.cal.v[l] = cal[l];
        r.wn.v[l] = wn[l];
        r.wm.v[l] = wm[l];
        r.band |= band8[l] != 0;
    }
    return r;
}
#endif

/// DeflateColumn's whole lanes in two halves of four doubles.
template <bool GENERAL, bool ALLIN, bool NEXT>
VEL_CLONES SDeflLanes DeflateLanes(float* __restrict c, double p, const SRowIn& in, int32_t n8)
{
    const double* __restrict tv = in.t;
    const double* __restrict incv = in.inc;
    const double* __restrict uv = in.u;
    const double* __restrict u2v = in.u2;
    const V8f lo = V8f{} + kMissBandLowF, hi = V8f{} + kMissBandHighF;
    V4d cal[2] = {}, wn[2] = {}, wm[2] = {};
    V8i band8 = {};
    for (int32_t i = 0; i < n8; i += 8) {
        const V4f tp0 = __builtin_convertvector(VEL_LOAD4D(tv + i) * p, V4f),
                  tp1 = __builtin_convertvector(VEL_LOAD4D(tv + i + 4) * p, V4f);
        const V8f x = *reinterpret_cast<const V8fu*>(c + i);
        const V8f d = x - __builtin_shufflevector(tp0, tp1, 0, 1, 2, 3, 4, 5, 6, 7);
        V4d dd[2], absent[2];
        if (GENERAL) {
            const V8i miss = (x > lo) & (x < hi);
            *reinterpret_cast<V8fu*>(c + i) = miss ? x : d;
            Halves8(miss ? V8f{} + 1.0f : V8f{}, absent);
            Halves8(d, dd);
            for (int h = 0; h < 2; ++h)
                dd[h] *= 1.0 - absent[h];
        } else {
            *reinterpret_cast<V8fu*>(c + i) = d;
            band8 |= (d > lo) & (d < hi);
            Halves8(d, dd);
        }
        for (int h = 0; h < 2; ++h) {
            const V4d sq = dd[h] * dd[h];
            cal[h] += ALLIN ? sq : sq * VEL_LOAD4D(incv + i + 4 * h);
            if (NEXT) {
                wn[h] += dd[h] * VEL_LOAD4D(uv + i + 4 * h);
                if (GENERAL)
                    wm[h] += VEL_LOAD4D(u2v + i + 4 * h) * absent[h];
            }
        }
    }
    SDeflLanes r;
    r.cal = ToLanes(cal[0], cal[1]);
    r.wn = ToLanes(wn[0], wn[1]);
    r.wm = ToLanes(wm[0], wm[1]);
    for (int l = 0; l < 8; ++l)
        r.band |= band8[l] != 0;
    return r;
}

/// Deflates the column c (every sample) by t p, the product rounded to single precision first,
/// and gathers its sums; returns true when a deflated element fell in the missing band. GENERAL:
/// elements may be missing; they keep their value, add nothing to the sums and their sample's u2
/// to wm (the selections as multiplications by 1 or 0, exact for the finite values summed here).
/// Without GENERAL the column has no missing element (the same results, sooner). ALLIN: no
/// sample is left out (the same results without the multiplications by 1).
template <bool GENERAL, bool ALLIN, bool NEXT>
bool DeflateColumn(float* c, double p, const SRowIn& in, SColSums& out)
{
    const int32_t n = in.n, n8 = n - n % 8;
    // the left-out samples first, before their elements change
    double vsqOut = 0.0, vsumOut = 0.0;
    if (!ALLIN)
        for (int32_t k = 0; k < in.nOut; ++k) {
            const int32_t i = in.outIdx[k];
            const float x = c[i];
            const float d = x - static_cast<float>(in.t[i] * p);
            const double dd =
                GENERAL ? static_cast<double>(d) * (Miss(x) ? 0.0 : 1.0) : static_cast<double>(d);
            vsqOut += dd * dd;
            vsumOut += dd;
        }
#if VEL_WIDE_LANES
    const SDeflLanes lanes = VelWideLanes() ? DeflateLanesWide<GENERAL, ALLIN, NEXT>(c, p, in, n8)
                                            : DeflateLanes<GENERAL, ALLIN, NEXT>(c, p, in, n8);
#else
    const SDeflLanes lanes = DeflateLanes<GENERAL, ALLIN, NEXT>(c, p, in, n8);
#endif
    double tc[8] = {}, tw[8] = {}, tm[8] = {};
    bool band = lanes.band;
    for (int32_t i = n8; i < n; ++i) {
        const float x = c[i];
        const float d = x - static_cast<float>(in.t[i] * p);
        const bool miss = GENERAL && Miss(x);
        c[i] = miss ? x : d;
        band |= !GENERAL && Miss(d);
        const double absent = miss ? 1.0 : 0.0;
        const double dd = GENERAL ? static_cast<double>(d) * (1.0 - absent) : static_cast<double>(d);
        const double sq = dd * dd;
        const int32_t l = i - n8;
        tc[l] = ALLIN ? sq : sq * in.inc[i];
        tw[l] = NEXT ? dd * in.u[i] : 0.0;
        tm[l] = NEXT && GENERAL ? in.u2[i] * absent : 0.0;
    }
    const int32_t nt = n - n8;
    out.cal = LaneTotal(lanes.cal, tc, nt);
    out.vsq = vsqOut;
    out.vsum = vsumOut;
    if (NEXT) {
        out.wn = LaneTotal(lanes.wn, tw, nt);
        if (GENERAL)
            out.wm = LaneTotal(lanes.wm, tm, nt);
    }
    return band;
}

template <bool GENERAL>
bool DeflateColumnAs(float* c, double p, const SRowIn& in, SColSums& out, bool next)
{
    if (in.nOut == 0)
        return next ? DeflateColumn<GENERAL, true, true>(c, p, in, out)
                    : DeflateColumn<GENERAL, true, false>(c, p, in, out);
    return next ? DeflateColumn<GENERAL, false, true>(c, p, in, out)
                : DeflateColumn<GENERAL, false, false>(c, p, in, out);
}
} // namespace

double NIPLOADDEFL(double* P, const double* T, float* mat, int32_t n, int32_t ncols, int32_t A,
                   const int32_t* codes, int32_t leftOut, int32_t a, double& tt, int32_t& ok,
                   int32_t& failCol, SDeflSums* sums, bool* clean, const double* loadNum)
{
    ok = kEngineTrue;
    failCol = 0;
    tt = 0.0;
    const size_t ns = static_cast<size_t>(n > 0 ? n : 0), ms = static_cast<size_t>(ncols > 0 ? ncols : 0);
    std::vector<double> t(ns), tin(ns), t2(ns), inc(ns), u(ns, 0.0), u2(ns, 0.0);
    std::vector<int32_t> outIdx;
    for (int32_t i = 1; i <= n; ++i) {
        const bool in = codes[i - 1] != leftOut;
        const double v = T[Ix(a, i, A)];
        t[static_cast<size_t>(i - 1)] = v;
        tin[static_cast<size_t>(i - 1)] = in ? v : 0.0;
        t2[static_cast<size_t>(i - 1)] = in ? v * v : 0.0;
        inc[static_cast<size_t>(i - 1)] = in ? 1.0 : 0.0;
        if (in)
            tt += v * v;
        else
            outIdx.push_back(i - 1);
    }
    // the start vector of the next component, as NIPLOAD takes it
    const bool next = sums && sums->nextU;
    double uu = 0.0;
    if (next)
        for (int32_t i = 1; i <= n; ++i)
            if (codes[i - 1] != leftOut) {
                const double v = sums->nextU[i - 1];
                u[static_cast<size_t>(i - 1)] = v;
                u2[static_cast<size_t>(i - 1)] = v * v;
                uu += v * v;
            }
    if (sums) {
        sums->calSq.assign(ms, 0.0);
        sums->valSq.assign(ms, 0.0);
        sums->valSum.assign(ms, 0.0);
        sums->wNum.assign(next ? ms : 0, 0.0);
        sums->wDen.assign(next ? ms : 0, uu);
        sums->uu = uu;
    }
    // Blocks of eight columns shared among the threads: the block's loadings as NIPLOAD forms them
    // (or from the numerators given), then each column deflated while it is still in the cache,
    // with the sums of its residuals.
    const bool isClean = clean && *clean;
    constexpr int32_t kBlock = 8;
    const int32_t nBlocks = (ncols + kBlock - 1) / kBlock;
    std::vector<double> ss(ms, 0.0);
    std::vector<int32_t> failed(static_cast<size_t>(nBlocks > 0 ? nBlocks : 0), 0);
    std::vector<uint8_t> banded(failed.size(), 0);
    const double ttv = tt;
    const SRowIn in{
        t.data(), inc.data(), u.data(), u2.data(), outIdx.data(), static_cast<int32_t>(outIdx.size()), uu, n};
    ParallelRange(int64_t{n} * ncols, nBlocks, [&](int32_t b0, int32_t b1) {
        for (int32_t blk = b0; blk < b1; ++blk) {
            const int32_t k0 = blk * kBlock, nb = std::min(kBlock, ncols - k0);
            double nu[kBlock] = {}, de[kBlock];
            std::fill(de, de + kBlock, ttv);
            float* c[kBlock];
            for (int32_t b = 0; b < nb; ++b)
                c[b] = mat + Col(k0 + b + 1, n);
            if (loadNum && isClean) {
                std::copy(loadNum + k0, loadNum + k0 + nb, nu);
            } else if (isClean && nb == kBlock) {
                LoadColumnsClean<kBlock>(c, n, tin.data(), nu);
            } else {
                for (int32_t b = 0; b < nb; ++b) {
                    double miss = 0.0;
                    LoadColumn(c[b], n, tin.data(), t2.data(), isClean, nu[b], miss);
                    de[b] = isClean ? ttv : ttv - miss;
                }
            }
            bool band = false;
            for (int32_t b = 0; b < nb; ++b) {
                bool okDiv = false;
                const double p = GuardedDivideDbl(nu[b], de[b], okDiv);
                if (!okDiv) {
                    failed[static_cast<size_t>(blk)] = k0 + b + 1;
                    break;
                }
                P[Ix(a, k0 + b + 1, A)] = p;
                SColSums cs;
                band |= isClean ? DeflateColumnAs<false>(c[b], p, in, cs, next)
                                : DeflateColumnAs<true>(c[b], p, in, cs, next);
                const size_t k = static_cast<size_t>(k0 + b);
                ss[k] = cs.cal;
                if (sums) {
                    sums->calSq[k] = cs.cal;
                    sums->valSq[k] = cs.vsq;
                    sums->valSum[k] = cs.vsum;
                    if (next) {
                        sums->wNum[k] = cs.wn;
                        sums->wDen[k] = isClean ? uu : uu - cs.wm;
                    }
                }
            }
            banded[static_cast<size_t>(blk)] = band ? 1 : 0;
        }
    });
    if (clean)
        *clean = isClean && std::none_of(banded.begin(), banded.end(), [](uint8_t b) { return b != 0; });
    for (int32_t f : failed)
        if (f != 0) {
            ok = kEngineFalse;
            failCol = f;
            return 0.0;
        }
    return SumInOrder(ss);
}

void NIPLOADSUMS(double* load, const SDeflSums& sums, int32_t ncols, int32_t A, int32_t a, double& tt,
                 int32_t& ok, int32_t& failCol)
{
    ok = kEngineTrue;
    failCol = 0;
    tt = sums.uu;
    for (int32_t k = 1; k <= ncols; ++k) {
        bool okDiv = false;
        const double v = GuardedDivideDbl(sums.wNum[static_cast<size_t>(k - 1)],
                                          sums.wDen[static_cast<size_t>(k - 1)], okDiv);
        if (!okDiv) {
            ok = kEngineFalse;
            failCol = k;
            return;
        }
        load[Ix(a, k, A)] = v;
    }
}

void NIPSTARTSUMS(double* target, const float* src, const double* colSq, int32_t n, int32_t ncols, int32_t A,
                  int32_t a, int32_t startNoise)
{
    int32_t best = 1;
    double bestSum = -1.0;
    for (int32_t k = 1; k <= ncols; ++k)
        if (colSq[k - 1] > bestSum) {
            bestSum = colSq[k - 1];
            best = k;
        }
    const float* c = src + Col(best, n);
    for (int32_t i = 1; i <= n; ++i) {
        float v = c[i - 1];
        target[Ix(a, i, A)] = ISMISS(v) ? 0.0 : static_cast<double>(v);
    }
    if (startNoise & 1)
        for (int32_t i = 1; i <= n; ++i)
            target[Ix(a, i, A)] *= 1.0 + 0.01 * static_cast<double>(GAUSSRAND(0.0f, 1.0f));
}

double RESSUMSQ(const float* mat, int32_t n, int32_t ncols, const int32_t* codes, int32_t leftOut)
{
    std::vector<double> ss(static_cast<size_t>(ncols > 0 ? ncols : 0)),
        inc(static_cast<size_t>(n > 0 ? n : 0));
    for (int32_t i = 0; i < n; ++i)
        inc[static_cast<size_t>(i)] = codes[i] != leftOut ? 1.0 : 0.0;
    // four columns together, each column's sum over the samples in order
    constexpr int32_t kBlock = 4;
    const int32_t nBlocks = (ncols + kBlock - 1) / kBlock;
    ParallelRange(int64_t{n} * ncols, nBlocks, [&](int32_t b0, int32_t b1) {
        for (int32_t blk = b0; blk < b1; ++blk) {
            const int32_t k0 = blk * kBlock, nb = std::min(kBlock, ncols - k0);
            const float* c[kBlock];
            for (int32_t b = 0; b < kBlock; ++b)
                c[b] = mat + Col(k0 + 1 + std::min(b, nb - 1), n);
            double sk[kBlock] = {};
            for (int32_t i = 0; i < n; ++i) {
                const bool in = inc[static_cast<size_t>(i)] != 0.0;
                for (int32_t b = 0; b < kBlock; ++b) {
                    const float x = c[b][i];
                    sk[b] += (Miss(x) || !in) ? 0.0 : static_cast<double>(x) * x;
                }
            }
            for (int32_t b = 0; b < nb; ++b)
                ss[static_cast<size_t>(k0 + b)] = sk[b];
        }
    });
    return SumInOrder(ss);
}

void NIPCONV(const double* T, double* prev, const int32_t* codes, int32_t leftOut, int32_t A, int32_t n,
             int32_t a, int32_t iter, int32_t iterConst, int32_t& cont)
{
    caliter(&iter);
    if (iter <= 1) {
        for (int32_t i = 1; i <= n; ++i)
            prev[i - 1] = T[Ix(a, i, A)];
        cont = 1;
        return;
    }
    double s = 0.0;
    for (int32_t i = 1; i <= n; ++i) {
        double t = T[Ix(a, i, A)];
        if (codes[i - 1] != leftOut && !ISMISSDBL(t)) {
            double d = t - prev[i - 1];
            s += d * d;
        }
        prev[i - 1] = t;
    }
    if (std::sqrt(s) < 1e-12)
        cont = 0;
    else
        cont = iter < 2 * iterConst ? 1 : 0;
}

void SUMSQLOAD(const double* W, float* H, int32_t A, int32_t m, int32_t a)
{
    for (int32_t k = 1; k <= m; ++k) {
        float s = 0.0f;
        for (int32_t c = 1; c <= a; ++c) {
            double w = W[Ix(c, k, A)];
            s += static_cast<float>(w * w);
        }
        H[Ix(a, k, A)] = s;
    }
}

void SCOREMINMAX(const double* T, int32_t A, int32_t n, int32_t a, float& smallest, float& largest)
{
    smallest = MISSVAL();
    largest = MISSVAL();
    bool first = true;
    for (int32_t i = 1; i <= n; ++i) {
        float t = static_cast<float>(T[Ix(a, i, A)]);
        if (ISMISS(t))
            continue;
        if (first) {
            smallest = largest = t;
            first = false;
            continue;
        }
        if (t < smallest)
            smallest = t;
        if (t > largest)
            largest = t;
    }
}
