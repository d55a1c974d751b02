#include "engine/Nipals.h"
#include "base/Clones.h"
#include "base/Lanes.h"

#include "engine/Callbacks.h"
#include "engine/NipalsWide.h"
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
/// Samples a score pass takes down each column at a time (their sums stay in the first cache).
constexpr int32_t kRowRun = 2048;

// The inner loops below are also built for AVX2 where the processor has it: the same operations
// in wider registers, so the same results.

/// NIPSCORE's sums of samples i0..i1-1, column by column.
VEL_CLONES void ScoreRows(const float* mat, int32_t n, int32_t ncols, const double* pv, int32_t i0,
                          int32_t i1, double* nu, double* de, double* rowSq)
{
    for (int32_t k = 1; k <= ncols; ++k) {
        const float* c = mat + Col(k, n);
        const double pk = pv[k - 1], p2 = pk * pk;
        if (rowSq) {
            for (int32_t i = i0; i < i1; ++i) {
                const float x = c[i];
                const bool miss = Miss(x);
                nu[i] += miss ? 0.0 : static_cast<double>(x) * pk;
                de[i] -= miss ? p2 : 0.0;
                rowSq[i] += miss ? 0.0 : static_cast<double>(x) * x;
            }
            continue;
        }
        for (int32_t i = i0; i < i1; ++i) {
            const float x = c[i];
            const bool miss = Miss(x);
            nu[i] += miss ? 0.0 : static_cast<double>(x) * pk;
            de[i] -= miss ? p2 : 0.0;
        }
    }
}

/// NIPLOAD's sums of four columns over the samples in order (t the scores of the included
/// samples, inc 1 for them).
VEL_CLONES void LoadSums4(const float* const* c, int32_t n, const double* tv, const double* iv, double* nu,
                          double* de)
{
    double n0 = nu[0], n1 = nu[1], n2 = nu[2], n3 = nu[3];
    double d0 = de[0], d1 = de[1], d2 = de[2], d3 = de[3];
    const float *c0 = c[0], *c1 = c[1], *c2 = c[2], *c3 = c[3];
    for (int32_t i = 0; i < n; ++i) {
        const double ti = tv[i], t2 = ti * ti * iv[i];
        const float x0 = c0[i], x1 = c1[i], x2 = c2[i], x3 = c3[i];
        const bool m0 = Miss(x0), m1 = Miss(x1), m2 = Miss(x2), m3 = Miss(x3);
        n0 += m0 ? 0.0 : static_cast<double>(x0) * ti;
        n1 += m1 ? 0.0 : static_cast<double>(x1) * ti;
        n2 += m2 ? 0.0 : static_cast<double>(x2) * ti;
        n3 += m3 ? 0.0 : static_cast<double>(x3) * ti;
        d0 -= m0 ? t2 : 0.0;
        d1 -= m1 ? t2 : 0.0;
        d2 -= m2 ? t2 : 0.0;
        d3 -= m3 ? t2 : 0.0;
    }
    nu[0] = n0;
    nu[1] = n1;
    nu[2] = n2;
    nu[3] = n3;
    de[0] = d0;
    de[1] = d1;
    de[2] = d2;
    de[3] = d3;
}
// Where no element of the matrix is missing, the kernels below run the same operations without
// the selects (a sum minus 0.0 is the sum), so they give the same results.

/// ScoreRows of a matrix without missing elements: four columns per sample in turn, each
/// sample's sum still over the columns in order. With `ahead` > 0 the samples' elements of the
/// columns that many columns on are fetched ahead of their use.
VEL_CLONES void ScoreRowsClean(const float* mat, int32_t n, int32_t ncols, const double* pv, int32_t i0,
                               int32_t i1, double* nu, double* rowSq, int32_t ahead = 0)
{
    int32_t k = 0;
    for (; k + 4 <= ncols; k += 4) {
        const float* c0 = mat + Col(k + 1, n);
        const float *c1 = c0 + n, *c2 = c1 + n, *c3 = c2 + n;
        const double p0 = pv[k], p1 = pv[k + 1], p2 = pv[k + 2], p3 = pv[k + 3];
        // a short run of samples down each column is too short for the processor to fetch it
        // ahead: the same run of the columns `ahead` on is asked for now
        if (ahead > 0 && k + ahead + 4 <= ncols)
            for (int32_t b = 0; b < 4; ++b) {
                const float* c = c0 + Col(ahead + b + 1, n) - Col(1, n);
                for (int32_t i = i0; i < i1; i += 16)
                    __builtin_prefetch(c + i);
                __builtin_prefetch(c + i1 - 1);
            }
        if (rowSq) {
            for (int32_t i = i0; i < i1; ++i) {
                const double x0 = c0[i], x1 = c1[i], x2 = c2[i], x3 = c3[i];
                double s = nu[i], r = rowSq[i];
                s += x0 * p0;
                s += x1 * p1;
                s += x2 * p2;
                s += x3 * p3;
                r += x0 * x0;
                r += x1 * x1;
                r += x2 * x2;
                r += x3 * x3;
                nu[i] = s;
                rowSq[i] = r;
            }
        } else {
            for (int32_t i = i0; i < i1; ++i) {
                const double x0 = c0[i], x1 = c1[i], x2 = c2[i], x3 = c3[i];
                double s = nu[i];
                s += x0 * p0;
                s += x1 * p1;
                s += x2 * p2;
                s += x3 * p3;
                nu[i] = s;
            }
        }
    }
    for (; k < ncols; ++k) {
        const float* c = mat + Col(k + 1, n);
        const double pk = pv[k];
        for (int32_t i = i0; i < i1; ++i) {
            const double x = c[i];
            nu[i] += x * pk;
            if (rowSq)
                rowSq[i] += x * x;
        }
    }
}

/// LoadSums4's numerators for NB columns without missing elements (the denominators stay t't).
template <int NB>
VEL_CLONES void LoadSumsClean(const float* const* c, int32_t n, const double* tv, double* nu)
{
    double s[NB];
    for (int b = 0; b < NB; ++b)
        s[b] = nu[b];
    for (int32_t i = 0; i < n; ++i) {
        const double ti = tv[i];
        for (int b = 0; b < NB; ++b)
            s[b] += static_cast<double>(c[b][i]) * ti;
    }
    for (int b = 0; b < NB; ++b)
        nu[b] = s[b];
}
template void LoadSumsClean<1>(const float* const*, int32_t, const double*, double*);

/// LoadSumsClean of 8 G columns: eight samples of eight columns turned so that each lane takes one
/// column's samples one after the other (G groups side by side, for independent sums; each group's
/// eight sums in two halves).
template <int G>
VEL_CLONES void LoadSumsLanes(const float* const* c, int32_t n, const double* tv, double* nu)
{
    V4d s[G][2];
    for (int g = 0; g < G; ++g)
        for (int h = 0; h < 2; ++h)
            for (int l = 0; l < 4; ++l)
                s[g][h][l] = nu[8 * g + 4 * h + l];
    const int32_t n8 = n - n % 8;
    for (int32_t i = 0; i < n8; i += 8) {
        for (int g = 0; g < G; ++g) {
            V8f x[8], r[8];
            for (int l = 0; l < 8; ++l)
                x[l] = *reinterpret_cast<const V8fu*>(c[8 * g + l] + i);
            Transpose8(x, r);
            for (int k = 0; k < 8; ++k) {
                V4d h[2];
                Halves8(r[k], h);
                s[g][0] += h[0] * tv[i + k];
                s[g][1] += h[1] * tv[i + k];
            }
        }
    }
    for (int32_t i = n8; i < n; ++i)
        for (int g = 0; g < G; ++g) {
            V8f x;
            for (int l = 0; l < 8; ++l)
                x[l] = c[8 * g + l][i];
            V4d h[2];
            Halves8(x, h);
            s[g][0] += h[0] * tv[i];
            s[g][1] += h[1] * tv[i];
        }
    for (int g = 0; g < G; ++g)
        for (int h = 0; h < 2; ++h)
            for (int l = 0; l < 4; ++l)
                nu[8 * g + 4 * h + l] = s[g][h][l];
}
template void LoadSumsLanes<1>(const float* const*, int32_t, const double*, double*);
template void LoadSumsLanes<2>(const float* const*, int32_t, const double*, double*);

/// LoadSumsLanes<2> in the build for this processor.
inline void LoadSums16(const float* const* c, int32_t n, const double* tv, double* nu)
{
    if (NipalsWideKernels())
        LoadSums16Wide(c, n, tv, nu);
    else
        LoadSumsLanes<2>(c, n, tv, nu);
}
} // namespace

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
    // the score of each included sample, 0 for the left-out ones, in one contiguous row
    std::vector<double> t(static_cast<size_t>(n)), inc(static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i) {
        const bool in = codes[i - 1] != leftOut;
        const double v = T[Ix(a, i, A)];
        t[static_cast<size_t>(i - 1)] = in ? v : 0.0;
        inc[static_cast<size_t>(i - 1)] = in ? 1.0 : 0.0;
        if (in)
            tt += v * v;
    }
    // Four columns at a time, sixteen without missing elements: each column's sums still run over
    // the samples in order. The blocks are shared among the threads; the divisions follow in
    // column order.
    constexpr int32_t kBlock = 4, kCleanBlock = 16;
    const int32_t blockCols = clean ? kCleanBlock : kBlock;
    const int32_t nBlocks = (ncols + blockCols - 1) / blockCols;
    std::vector<double> num(static_cast<size_t>(ncols > 0 ? ncols : 0)), den(num.size());
    const double* tv = t.data();
    const double* iv = inc.data();
    ParallelRange(int64_t{n} * ncols, nBlocks, [&](int32_t r0, int32_t r1) {
        for (int32_t r = r0; r < r1; ++r) {
            if (clean) {
                const int32_t k0 = 1 + r * kCleanBlock;
                const int32_t nb = std::min(kCleanBlock, ncols - k0 + 1);
                double nu[kCleanBlock] = {};
                const float* c[kCleanBlock];
                for (int32_t b = 0; b < kCleanBlock; ++b)
                    c[b] = mat + Col(k0 + std::min(b, nb - 1), n);
                if (nb == kCleanBlock)
                    LoadSums16(c, n, tv, nu);
                else
                    for (int32_t b = 0; b < nb; ++b)
                        LoadSumsClean<1>(c + b, n, tv, nu + b);
                for (int32_t b = 0; b < nb; ++b) {
                    num[static_cast<size_t>(k0 - 1 + b)] = nu[b];
                    den[static_cast<size_t>(k0 - 1 + b)] = tt;
                }
                continue;
            }
            const int32_t blk = r;
            const int32_t k0 = 1 + blk * kBlock;
            const int32_t nb = std::min(kBlock, ncols - k0 + 1);
            double nu[kBlock] = {}, de[kBlock] = {tt, tt, tt, tt};
            const float* c[kBlock];
            for (int32_t b = 0; b < kBlock; ++b)
                c[b] = mat + Col(k0 + std::min(b, nb - 1), n);
            LoadSums4(c, n, tv, iv, nu, de);
            for (int32_t b = 0; b < nb; ++b) {
                num[static_cast<size_t>(k0 - 1 + b)] = nu[b];
                den[static_cast<size_t>(k0 - 1 + b)] = de[b];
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
    pp = 0.0;
    for (int32_t k = 1; k <= ncols; ++k)
        pp += P[Ix(a, k, A)] * P[Ix(a, k, A)];
    // Column by column, so that each sample's sum still runs over the columns in order; the
    // threads share the samples in blocks.
    std::vector<double> num(static_cast<size_t>(n), 0.0), den(static_cast<size_t>(n), pp),
        p(static_cast<size_t>(ncols));
    for (int32_t k = 1; k <= ncols; ++k)
        p[static_cast<size_t>(k - 1)] = P[Ix(a, k, A)];
    double* nu = num.data();
    double* de = den.data();
    const double* pv = p.data();
    const int32_t nRowBlocks = (n + kRowBlock - 1) / kRowBlock;
    ParallelRange(int64_t{n} * ncols, nRowBlocks, [&](int32_t r0, int32_t r1) {
        // a thread's blocks in runs of kRowRun samples: longer runs down each column
        const int32_t end = std::min(n, r1 * kRowBlock);
        for (int32_t i0 = r0 * kRowBlock; i0 < end; i0 += kRowRun) {
            const int32_t i1 = std::min(end, i0 + kRowRun);
            if (clean)
                ScoreRowsClean(mat, n, ncols, pv, i0, i1, nu, rowSq);
            else
                ScoreRows(mat, n, ncols, pv, i0, i1, nu, de, rowSq);
        }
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
    pp = 0.0;
    for (int32_t k = 1; k <= ncols; ++k)
        pp += P[Ix(a, k, A)] * P[Ix(a, k, A)];
    const size_t ns = static_cast<size_t>(n > 0 ? n : 0), ms = static_cast<size_t>(ncols > 0 ? ncols : 0);
    std::vector<double> num(ns, 0.0), p(ms), tin(ns, 0.0);
    for (int32_t k = 1; k <= ncols; ++k)
        p[static_cast<size_t>(k - 1)] = P[Ix(a, k, A)];
    next.wNum.assign(ms, 0.0);
    // Blocks of samples in order, each left in the cache by its scores for the loadings' sums
    // that follow (each column's sums still take the samples one after the other).
    constexpr int32_t kBlock = 64, kGroup = 16, kAhead = 16;
    const float* cols[kGroup];
    for (int32_t i0 = 0; i0 < n; i0 += kBlock) {
        const int32_t i1 = std::min(n, i0 + kBlock);
        ScoreRowsClean(mat, n, ncols, p.data(), i0, i1, num.data(), rowSq, kAhead);
        for (int32_t i = i0; i < i1; ++i) {
            bool ok = false;
            const double t = GuardedDivideDbl(num[static_cast<size_t>(i)], pp, ok);
            T[Ix(a, i + 1, A)] = ok ? t : 0.0;
            tin[static_cast<size_t>(i)] = codes[i] != leftOut ? T[Ix(a, i + 1, A)] : 0.0;
        }
        // the next block's samples of these columns are asked for while the sums run
        const int32_t i2 = std::min(n, i1 + kBlock);
        int32_t k = 0;
        for (; k + kGroup <= ncols; k += kGroup) {
            for (int32_t b = 0; b < kGroup; ++b)
                cols[b] = mat + Col(k + b + 1, n) + i0;
            if (i2 > i1)
                for (int32_t b = 0; b < kGroup; ++b) {
                    const float* c = mat + Col(k + b + 1, n);
                    for (int32_t i = i1; i < i2; i += 16)
                        __builtin_prefetch(c + i);
                    __builtin_prefetch(c + i2 - 1);
                }
            LoadSums16(cols, i1 - i0, tin.data() + i0, next.wNum.data() + k);
        }
        for (; k < ncols; ++k) {
            cols[0] = mat + Col(k + 1, n) + i0;
            LoadSumsClean<1>(cols, i1 - i0, tin.data() + i0, next.wNum.data() + k);
        }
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
/// the included samples and its squares, u'u.
struct SRowIn {
    const double *t, *inc, *u, *u2;
    double uu;
    int32_t n;
};
/// Where a deflation pass puts its per-column sums (null: not wanted).
struct SColumnOut {
    double *ss, *calSq, *valSq, *valSum, *wNum, *wDen;
};

/// Hands NB columns' sums out; `wd` null: every denominator is u'u.
template <int NB>
inline void StoreSums(const SColumnOut& out, bool sums, bool next, const double* cal, const double* vsq,
                      const double* vsum, const double* wn, const double* wd, double uu)
{
    for (int b = 0; b < NB; ++b) {
        out.ss[b] = cal[b];
        if (sums) {
            out.calSq[b] = cal[b];
            out.valSq[b] = vsq[b];
            out.valSum[b] = vsum[b];
        }
        if (next) {
            out.wNum[b] = wn[b];
            out.wDen[b] = wd ? wd[b] : uu;
        }
    }
}

/// Deflates rows from `from` on of NB columns without missing elements, adding to the sums; true
/// when a deflated element fell in the missing band.
template <int NB, bool SUMS, bool NEXT>
inline bool DeflateCleanRows(float* const* c, const double* p, const SRowIn& in, int32_t from, double* cal,
                             double* vsq, double* vsum, double* wn)
{
    bool band = false;
    for (int32_t i = from; i < in.n; ++i) {
        const double ti = in.t[i], inc = in.inc[i], out = 1.0 - inc;
        const double ui = NEXT ? in.u[i] : 0.0;
        for (int b = 0; b < NB; ++b) {
            const float d = c[b][i] - static_cast<float>(ti * p[b]);
            c[b][i] = d;
            band |= Miss(d);
            const double dd = static_cast<double>(d), sq = dd * dd;
            cal[b] += sq * inc;
            if (SUMS) {
                vsq[b] += sq * out;
                vsum[b] += dd * out;
            }
            if (NEXT)
                wn[b] += dd * ui;
        }
    }
    return band;
}

/// Deflates NB columns by t p' together (each column's sums still run over the samples in order)
/// and gathers their sums.
template <int NB>
void DeflateBlock(float* const* c, const double* p, const SRowIn& in, const SColumnOut& out, bool sums,
                  bool next)
{
    double cal[NB] = {}, vsq[NB] = {}, vsum[NB] = {}, wn[NB] = {}, wd[NB];
    for (int b = 0; b < NB; ++b)
        wd[b] = in.uu;
    // the selections as multiplications by 1 or 0 (exact for the finite values summed here)
    for (int32_t i = 0; i < in.n; ++i) {
        const double ti = in.t[i], inc = in.inc[i], out = 1.0 - inc;
        const double ui = next ? in.u[i] : 0.0, u2i = next ? in.u2[i] : 0.0;
        for (int b = 0; b < NB; ++b) {
            const float x = c[b][i];
            const float d = x - static_cast<float>(ti * p[b]);
            const bool miss = Miss(x);
            c[b][i] = miss ? x : d;
            const double present = miss ? 0.0 : 1.0;
            const double dd = static_cast<double>(d) * present, sq = dd * dd;
            cal[b] += sq * inc;
            if (sums) {
                vsq[b] += sq * out;
                vsum[b] += dd * out;
            }
            if (next) {
                wn[b] += dd * ui;
                wd[b] -= u2i * (1.0 - present);
            }
        }
    }
    StoreSums<NB>(out, sums, next, cal, vsq, vsum, wn, wd, in.uu);
}
/// DeflateBlock of NB columns without missing elements; true when a deflated element fell in
/// the missing band.
template <int NB, bool SUMS, bool NEXT>
VEL_CLONES bool DeflateClean(float* const* c, const double* p, const SRowIn& in, const SColumnOut& out)
{
    double cal[NB] = {}, vsq[NB] = {}, vsum[NB] = {}, wn[NB] = {};
    const bool band = DeflateCleanRows<NB, SUMS, NEXT>(c, p, in, 0, cal, vsq, vsum, wn);
    StoreSums<NB>(out, SUMS, NEXT, cal, vsq, vsum, wn, nullptr, in.uu);
    return band;
}

/// DeflateClean of eight columns in vectors of eight: eight samples of each column are deflated
/// together, then turned so that each lane takes its column's samples one after the other (the
/// eight sums of each kind in two halves).
template <bool SUMS, bool NEXT>
VEL_CLONES bool DeflateLanes8(float* const* c, const double* p, const SRowIn& in, const SColumnOut& out)
{
    constexpr int NB = 8;
    V4d cal[2] = {}, vsq[2] = {}, vsum[2] = {}, wn[2] = {};
    V8i band8 = {};
    const V8f lo = V8f{} + kMissBandLowF, hi = V8f{} + kMissBandHighF;
    const int32_t n8 = in.n - in.n % 8;
    for (int32_t i = 0; i < n8; i += 8) {
        const V4d t0 = *reinterpret_cast<const V4du*>(in.t + i);
        const V4d t1 = *reinterpret_cast<const V4du*>(in.t + i + 4);
        V8f d[NB], r[NB];
        for (int b = 0; b < NB; ++b) {
            const V8f x = *reinterpret_cast<const V8fu*>(c[b] + i);
            const V4f tp0 = __builtin_convertvector(t0 * p[b], V4f),
                      tp1 = __builtin_convertvector(t1 * p[b], V4f);
            d[b] = x - __builtin_shufflevector(tp0, tp1, 0, 1, 2, 3, 4, 5, 6, 7);
            *reinterpret_cast<V8fu*>(c[b] + i) = d[b];
            band8 |= (d[b] > lo) & (d[b] < hi);
        }
        Transpose8(d, r);
        for (int k = 0; k < 8; ++k) {
            const double inc = in.inc[i + k], o = 1.0 - inc;
            const double ui = NEXT ? in.u[i + k] : 0.0;
            V4d dd[2];
            Halves8(r[k], dd);
            for (int h = 0; h < 2; ++h) {
                const V4d sq = dd[h] * dd[h];
                cal[h] += sq * inc;
                if (SUMS) {
                    vsq[h] += sq * o;
                    vsum[h] += dd[h] * o;
                }
                if (NEXT)
                    wn[h] += dd[h] * ui;
            }
        }
    }
    double cs[NB], qs[NB], vs[NB], ws[NB];
    int32_t any = 0;
    for (int b = 0; b < NB; ++b) {
        cs[b] = cal[b / 4][b % 4];
        qs[b] = vsq[b / 4][b % 4];
        vs[b] = vsum[b / 4][b % 4];
        ws[b] = wn[b / 4][b % 4];
        any |= band8[b];
    }
    bool band = any != 0;
    band |= DeflateCleanRows<NB, SUMS, NEXT>(c, p, in, n8, cs, qs, vs, ws);
    StoreSums<NB>(out, SUMS, NEXT, cs, qs, vs, ws, nullptr, in.uu);
    return band;
}

template <int NB>
bool DeflateCleanAs(float* const* c, const double* p, const SRowIn& in, const SColumnOut& out, bool sums,
                    bool next)
{
    if constexpr (NB == 8) {
        if (next)
            return sums ? DeflateLanes8<true, true>(c, p, in, out)
                        : DeflateLanes8<false, true>(c, p, in, out);
        return sums ? DeflateLanes8<true, false>(c, p, in, out) : DeflateLanes8<false, false>(c, p, in, out);
    }
    if (next)
        return sums ? DeflateClean<NB, true, true>(c, p, in, out)
                    : DeflateClean<NB, false, true>(c, p, in, out);
    return sums ? DeflateClean<NB, true, false>(c, p, in, out)
                : DeflateClean<NB, false, false>(c, p, in, out);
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
    std::vector<double> t(ns), tin(ns), inc(ns), u(ns, 0.0), u2(ns, 0.0);
    for (int32_t i = 1; i <= n; ++i) {
        const bool in = codes[i - 1] != leftOut;
        const double v = T[Ix(a, i, A)];
        t[static_cast<size_t>(i - 1)] = v;
        tin[static_cast<size_t>(i - 1)] = in ? v : 0.0;
        inc[static_cast<size_t>(i - 1)] = in ? 1.0 : 0.0;
        if (in)
            tt += v * v;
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
    // a matrix without missing elements goes eight columns at a time
    const bool isClean = clean && *clean;
    constexpr int32_t kBlock = 4, kCleanBlock = 8;
    const int32_t blockCols = isClean ? kCleanBlock : kBlock;
    const int32_t nBlocks = (ncols + blockCols - 1) / blockCols;
    std::vector<double> ss(ms, 0.0);
    std::vector<int32_t> failed(static_cast<size_t>(nBlocks > 0 ? nBlocks : 0), 0);
    std::vector<uint8_t> banded(failed.size(), 0);
    const double* tv = t.data();
    const double* ti = tin.data();
    const double* iv = inc.data();
    const double* uv = u.data();
    const double* u2v = u2.data();
    const double ttv = tt;
    auto cleanBlock = [&](int32_t blk) {
        const int32_t k0 = 1 + blk * kCleanBlock;
        const int32_t nb = std::min(kCleanBlock, ncols - k0 + 1);
        double nu[kCleanBlock] = {};
        float* c[kCleanBlock];
        for (int32_t b = 0; b < kCleanBlock; ++b)
            c[b] = mat + Col(k0 + std::min(b, nb - 1), n);
        if (loadNum)
            std::copy(loadNum + (k0 - 1), loadNum + (k0 - 1) + nb, nu);
        else if (nb == kCleanBlock)
            LoadSumsLanes<kCleanBlock / 8>(c, n, ti, nu);
        else
            for (int32_t b = 0; b < nb; ++b)
                LoadSumsClean<1>(c + b, n, ti, nu + b);
        double p[kCleanBlock] = {};
        int32_t good = 0;
        for (int32_t b = 0; b < nb; ++b) {
            bool okDiv = false;
            p[b] = GuardedDivideDbl(nu[b], ttv, okDiv);
            if (!okDiv) {
                failed[static_cast<size_t>(blk)] = k0 + b;
                break;
            }
            P[Ix(a, k0 + b, A)] = p[b];
            ++good;
        }
        SColumnOut out{ss.data() + (k0 - 1), nullptr, nullptr, nullptr, nullptr, nullptr};
        if (sums)
            out = {ss.data() + (k0 - 1),
                   sums->calSq.data() + (k0 - 1),
                   sums->valSq.data() + (k0 - 1),
                   sums->valSum.data() + (k0 - 1),
                   next ? sums->wNum.data() + (k0 - 1) : nullptr,
                   next ? sums->wDen.data() + (k0 - 1) : nullptr};
        const SRowIn in{tv, iv, uv, u2v, uu, n};
        bool band = false;
        if (good == kCleanBlock)
            band = DeflateCleanAs<kCleanBlock>(c, p, in, out, sums != nullptr, next);
        else
            for (int32_t b = 0; b < good; ++b) {
                float* one[1] = {c[b]};
                const double pb[1] = {p[b]};
                SColumnOut ob = out;
                for (double** q : {&ob.ss, &ob.calSq, &ob.valSq, &ob.valSum, &ob.wNum, &ob.wDen})
                    if (*q)
                        *q += b;
                band |= DeflateCleanAs<1>(one, pb, in, ob, sums != nullptr, next);
            }
        banded[static_cast<size_t>(blk)] = band ? 1 : 0;
    };
    ParallelRange(int64_t{n} * ncols, nBlocks, [&](int32_t b0, int32_t b1) {
        for (int32_t blk = b0; blk < b1; ++blk) {
            if (isClean) {
                cleanBlock(blk);
                continue;
            }
            const int32_t k0 = 1 + blk * kBlock;
            const int32_t nb = std::min(kBlock, ncols - k0 + 1);
            // the loadings of the block, as NIPLOAD forms them
            double nu[kBlock] = {}, de[kBlock] = {ttv, ttv, ttv, ttv};
            float* c[kBlock];
            for (int32_t b = 0; b < kBlock; ++b)
                c[b] = mat + Col(k0 + std::min(b, nb - 1), n);
            LoadSums4(c, n, ti, iv, nu, de);
            double p[kBlock] = {};
            int32_t good = 0;
            for (int32_t b = 0; b < nb; ++b) {
                bool okDiv = false;
                p[b] = GuardedDivideDbl(nu[b], de[b], okDiv);
                if (!okDiv) {
                    failed[static_cast<size_t>(blk)] = k0 + b;
                    break;
                }
                P[Ix(a, k0 + b, A)] = p[b];
                ++good;
            }
            // deflated while the columns are still in cache, with the sums of the residuals
            SColumnOut out{ss.data() + (k0 - 1), nullptr, nullptr, nullptr, nullptr, nullptr};
            if (sums)
                out = {ss.data() + (k0 - 1),
                       sums->calSq.data() + (k0 - 1),
                       sums->valSq.data() + (k0 - 1),
                       sums->valSum.data() + (k0 - 1),
                       next ? sums->wNum.data() + (k0 - 1) : nullptr,
                       next ? sums->wDen.data() + (k0 - 1) : nullptr};
            const SRowIn in{tv, iv, uv, u2v, uu, n};
            if (good == kBlock)
                DeflateBlock<kBlock>(c, p, in, out, sums != nullptr, next);
            else
                for (int32_t b = 0; b < good; ++b) {
                    float* one[1] = {c[b]};
                    const double pb[1] = {p[b]};
                    SColumnOut ob = out;
                    for (double** q : {&ob.ss, &ob.calSq, &ob.valSq, &ob.valSum, &ob.wNum, &ob.wDen})
                        if (*q)
                            *q += b;
                    DeflateBlock<1>(one, pb, in, ob, sums != nullptr, next);
                }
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
