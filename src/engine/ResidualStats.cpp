#include "engine/ResidualStats.h"
#include "base/Clones.h"
#include "base/Lanes.h"

#include "base/Assert.h"
#include "engine/Threads.h"
#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"
#include "kernels/TransformGuards.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {
inline size_t Ix(int32_t r, int32_t c, int32_t ld)
{
    return static_cast<size_t>(r) + static_cast<size_t>(c) * static_cast<size_t>(ld);
}
/// Row r (from 0) of an (A + 1)-row array, column c from 1.
inline size_t R0(int32_t r, int32_t c, int32_t A)
{
    return Ix(r, c - 1, A + 1);
}
/// Row r (from 1) of an A-row array, column c from 1.
inline size_t R1(int32_t r, int32_t c, int32_t A)
{
    return Ix(r - 1, c - 1, A);
}
inline float Lev(const float* L, int32_t a, int32_t i, int32_t A)
{
    return L[R1(a, i, A)];
}
inline bool Ok(int32_t flag)
{
    return (flag & 1) != 0;
}
inline bool Miss(float v)
{
    return InMissingBand(v);
}
/// The guarded double division in the form for per-element loops.
inline double Div(double x, double y, int32_t& ok)
{
    bool b = false;
    const double r = GuardedDivideDbl(x, y, b);
    ok = b ? kEngineTrue : kEngineFalse;
    return r;
}
/// The samples (from 0) carrying the left-out code, in order.
std::vector<int32_t> LeftOutRows(const int32_t* codes, int32_t n, int32_t leftOut)
{
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < n; ++i)
        if (codes[i] == leftOut)
            rows.push_back(i);
    return rows;
}

/// Divisors in this range give a plain quotient for the square of every finite float (from
/// 1.96e-90 to 1.16e77, or zero): a quotient that is not plain then comes from a value that is
/// not finite, and it makes the sum of the non-negative quotients not finite.
constexpr double kSafeDivLo = 1e-200, kSafeDivHi = 1e200;

inline bool SafeDivisor(double y)
{
    return y >= kSafeDivLo && y <= kSafeDivHi;
}

/// Eight columns of RESVARLEV at once, each lane one column's sum over the samples in order, for
/// divisors w[i] div[l] that are all safe (a sum that is not finite marks a quotient that is not
/// plain). Returns true, and no sums, when an element lies in the missing band.
VEL_CLONES bool LevColumnSums8(const float* const* col, int32_t n, const double* w, const double* div,
                               double* sum)
{
    const V8f lo = V8f{} + kMissBandLowF, hi = V8f{} + kMissBandHighF;
    // the eight lanes in two halves (see base/Lanes.h)
    V4d d[2], s[2] = {};
    for (int l = 0; l < 8; ++l)
        d[l / 4][l % 4] = div[l];
    V8i band = {};
    const int32_t n8 = n - n % 8;
    for (int32_t i = 0; i < n8; i += 8) {
        V8f a[8], r[8];
        for (int l = 0; l < 8; ++l) {
            a[l] = *reinterpret_cast<const V8fu*>(col[l] + i);
            band |= (a[l] > lo) & (a[l] < hi);
        }
        Transpose8(a, r);
        for (int k = 0; k < 8; ++k) {
            V4d x[2];
            Halves8(r[k], x);
            for (int h = 0; h < 2; ++h)
                s[h] += x[h] * x[h] / (w[i + k] * d[h]);
        }
    }
    for (int32_t i = n8; i < n; ++i) {
        V8f rf;
        for (int l = 0; l < 8; ++l)
            rf[l] = col[l][i];
        band |= (rf > lo) & (rf < hi);
        V4d x[2];
        Halves8(rf, x);
        for (int h = 0; h < 2; ++h)
            s[h] += x[h] * x[h] / (w[i] * d[h]);
    }
    for (int l = 0; l < 8; ++l) {
        sum[l] = s[l / 4][l % 4];
        if (band[l] != 0)
            return true;
    }
    return false;
}

/// Four doubles (V4d), one lane per column; every operation is the scalar one lane by lane.
typedef int64_t V4i __attribute__((vector_size(32)));

/// Four columns of RESVARLEV at once, each lane one column's sum over the samples in order. Sums
/// of the columns whose quotients are not all plain are marked in `plain` (false) and not used.
VEL_CLONES void LevColumnSums4(const float* const* col, int32_t n, const double* w, const double* div,
                               double* sum, bool* plain)
{
    constexpr double lo = std::numeric_limits<double>::min(), hi = std::numeric_limits<double>::max();
    constexpr double missLo = kMissBandLowF, missHi = kMissBandHighF;
    const V4d d = {div[0], div[1], div[2], div[3]};
    const float *c0 = col[0], *c1 = col[1], *c2 = col[2], *c3 = col[3];
    V4d s = {0.0, 0.0, 0.0, 0.0};
    V4i p = {-1, -1, -1, -1};
    for (int32_t i = 0; i < n; ++i) {
        const V4d r = {c0[i], c1[i], c2[i], c3[i]};
        const V4d x = r * r;
        const V4d y = w[i] * d;
        const V4d q = x / y;
        const V4i miss = (r > missLo) & (r < missHi);
        const V4i ok = ((x == 0.0) | ((x >= lo) & (x <= hi))) & ((y >= lo) & (y <= hi)) &
                       ((q == 0.0) | ((q >= lo) & (q <= hi)));
        p &= miss | ok;
        // a missing lane adds +0.0, as the scalar form does
        s += reinterpret_cast<V4d>(reinterpret_cast<V4i>(q) & ~miss);
    }
    for (int l = 0; l < 4; ++l) {
        sum[l] = s[l];
        plain[l] = p[l] != 0;
    }
}

/// One column of RESVARSAMLEV added to the samples' sums (safe divisors: a sum that is not finite
/// marks a quotient that is not plain). Without a missing element, the loop has no selects.
VEL_CLONES void LevSampleSums(const float* __restrict c, int32_t n, const double* __restrict div,
                              double* __restrict sum)
{
    if (!AnyInMissingBand(c, 0, n)) {
        for (int32_t i = 0; i < n; ++i) {
            const double r = c[i];
            sum[i] += r * r / div[i];
        }
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        const float r = c[i];
        const double q = static_cast<double>(r) * r / div[i];
        sum[i] += Miss(r) ? 0.0 : q;
    }
}

/// LevSampleSums, with each sample's sum of squares of its present residuals gathered in `sq` in
/// the same pass (as RowSumsSqRange forms it).
VEL_CLONES void LevSampleSumsSq(const float* __restrict c, int32_t n, const double* __restrict div,
                                double* __restrict sum, double* __restrict sq)
{
    if (!AnyInMissingBand(c, 0, n)) {
        for (int32_t i = 0; i < n; ++i) {
            const double r = c[i];
            sq[i] += r * r;
            sum[i] += r * r / div[i];
        }
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        const float r = c[i];
        const double rr = static_cast<double>(r) * r;
        sq[i] += Miss(r) ? 0.0 : rr;
        sum[i] += Miss(r) ? 0.0 : rr / div[i];
    }
}

/// Per sample i0..i1-1, the sum of squares of its present residuals over the nvar columns,
/// formed four columns at a time (each sample's sum still runs over the columns in order; a
/// missing element adds +0.0, so four columns without one go without the selects).
VEL_CLONES void RowSumsSqRange(const float* __restrict res, int32_t n, int32_t nvar, int32_t i0, int32_t i1,
                               double* __restrict sv)
{
    int32_t k = 0;
    for (; k + 4 <= nvar; k += 4) {
        const float* c0 = res + Ix(0, k, n);
        const float *c1 = c0 + n, *c2 = c1 + n, *c3 = c2 + n;
        if (!(AnyInMissingBand(c0, i0, i1) || AnyInMissingBand(c1, i0, i1) || AnyInMissingBand(c2, i0, i1) ||
              AnyInMissingBand(c3, i0, i1))) {
            for (int32_t i = i0; i < i1; ++i) {
                const double x0 = c0[i], x1 = c1[i], x2 = c2[i], x3 = c3[i];
                double v = sv[i];
                v += x0 * x0;
                v += x1 * x1;
                v += x2 * x2;
                v += x3 * x3;
                sv[i] = v;
            }
            continue;
        }
        for (int32_t i = i0; i < i1; ++i) {
            const float x0 = c0[i], x1 = c1[i], x2 = c2[i], x3 = c3[i];
            double v = sv[i];
            v += Miss(x0) ? 0.0 : static_cast<double>(x0) * x0;
            v += Miss(x1) ? 0.0 : static_cast<double>(x1) * x1;
            v += Miss(x2) ? 0.0 : static_cast<double>(x2) * x2;
            v += Miss(x3) ? 0.0 : static_cast<double>(x3) * x3;
            sv[i] = v;
        }
    }
    for (; k < nvar; ++k) {
        const float* c = res + Ix(0, k, n);
        for (int32_t i = i0; i < i1; ++i) {
            const float x = c[i];
            sv[i] += Miss(x) ? 0.0 : static_cast<double>(x) * x;
        }
    }
}
} // namespace

void HILEV(const double* T, const int32_t* codes, float* L, float* meanL, int32_t A, int32_t n, int32_t nCal,
           int32_t a, double tt, int32_t leftOut)
{
    int32_t ok = 0;
    for (int32_t i = 1; i <= n; ++i) {
        double t = T[R1(a, i, A)];
        double h = Div(t * t, tt, ok);
        if (!Ok(ok))
            h = 0.0;
        if (a == 1) {
            float inv = static_cast<float>(Div(1.0, static_cast<double>(nCal), ok));
            L[R1(1, i, A)] = static_cast<float>(h) + (Ok(ok) ? inv : 0.0f);
        } else {
            float v = L[R1(a - 1, i, A)] + static_cast<float>(h);
            if (codes[i - 1] != leftOut && v > 0.99f)
                v = 0.99f;
            L[R1(a, i, A)] = v;
        }
    }
    double s = 0.0;
    int32_t c = 0;
    for (int32_t i = 1; i <= n; ++i)
        if (codes[i - 1] != leftOut) {
            s += L[R1(a, i, A)];
            ++c;
        }
    if (c == 0) {
        ReportInternalError("HILEV");
        meanL[a - 1] = MISSVAL();
        return;
    }
    meanL[a - 1] = static_cast<float>(s / c);
}

void RESVARCAL(const float* res, float* var, int32_t n, const int32_t* count, int32_t nvar, int32_t A,
               const int32_t* codes, int32_t leftOut, int32_t a)
{
    std::vector<double> sq(static_cast<size_t>(nvar > 0 ? nvar : 0), 0.0);
    ParallelRange(int64_t{n} * nvar, nvar, [&](int32_t k0, int32_t k1) {
        for (int32_t k = k0; k < k1; ++k) {
            if (count[k] < 1)
                continue;
            const float* c = res + Ix(0, k, n);
            double s = 0.0;
            for (int32_t i = 0; i < n; ++i)
                if (codes[i] != leftOut && !ISMISS(c[i]))
                    s += static_cast<double>(c[i]) * c[i];
            sq[static_cast<size_t>(k)] = s;
        }
    });
    RESVARCALSUMS(sq.data(), var, count, nvar, A, a);
}

void RESVARCALSUMS(const double* calSq, float* var, const int32_t* count, int32_t nvar, int32_t A, int32_t a)
{
    for (int32_t k = 1; k <= nvar; ++k)
        var[R0(a, k, A)] = count[k - 1] < 1 ? MISSVAL() : static_cast<float>(calSq[k - 1] / count[k - 1]);
}

namespace {
/// RESVARLEV of one column with the guarded division element by element.
float LevColumnVar(const float* c, int32_t n, const float* L, int32_t a, int32_t A, double div)
{
    double s = 0.0;
    for (int32_t i = 1; i <= n; ++i) {
        float r = c[i - 1];
        if (ISMISS(r))
            continue;
        double w = 1.0;
        if (a > 0) {
            double h = 1.0 - Lev(L, a, i, A);
            w = h * h;
        }
        int32_t ok = 0;
        double v = Div(static_cast<double>(r) * r, w * div, ok);
        if (!Ok(ok))
            return MISSVAL();
        s += v;
    }
    return static_cast<float>(s);
}
} // namespace

void RESVARLEV(const float* res, float* var, int32_t n, const int32_t* count, int32_t centred, int32_t m,
               int32_t A, const float* L, int32_t a)
{
    // the leverage weights, then four columns at a time with plain quotients; a column with any
    // other quotient is done again element by element
    std::vector<double> w(static_cast<size_t>(n > 0 ? n : 0), 1.0);
    if (a > 0)
        for (int32_t i = 1; i <= n; ++i) {
            const double h = 1.0 - Lev(L, a, i, A);
            w[static_cast<size_t>(i - 1)] = h * h;
        }
    double wLo = w.empty() ? 1.0 : w[0], wHi = wLo;
    for (double v : w) {
        wLo = std::min(wLo, v);
        wHi = std::max(wHi, v);
    }
    std::vector<int32_t> cols;
    std::vector<double> divs;
    for (int32_t k = 1; k <= m; ++k) {
        const int32_t nc = count[k - 1] - centred;
        const double d = static_cast<double>(m) * nc - static_cast<double>(a) * std::max(nc, m);
        if (d <= 0.0) {
            var[R0(a, k, A)] = MISSVAL();
            continue;
        }
        cols.push_back(k);
        divs.push_back(d / m);
    }
    // the columns whose divisors are all safe go eight at a time, the others (and eight with a
    // missing element) four at a time with every quotient checked; the groups are shared among
    // the threads, the columns left over and those with a quotient that is not plain are done
    // again element by element on this one
    std::vector<size_t> fast, checked;
    for (size_t g = 0; g < cols.size(); ++g)
        (SafeDivisor(wLo * divs[g]) && SafeDivisor(wHi * divs[g]) ? fast : checked).push_back(g);
    const int32_t groups = static_cast<int32_t>(fast.size() / 8);
    checked.insert(checked.end(), fast.begin() + groups * 8, fast.end());
    std::vector<double> sums(cols.size(), 0.0);
    std::vector<uint8_t> plains(cols.size(), 0);
    auto sums4 = [&](const size_t* f) {
        const float* c[4];
        double d[4], s[4];
        bool plain[4];
        for (size_t l = 0; l < 4; ++l) {
            c[l] = res + Ix(0, cols[f[l]] - 1, n);
            d[l] = divs[f[l]];
        }
        LevColumnSums4(c, n, w.data(), d, s, plain);
        for (size_t l = 0; l < 4; ++l) {
            sums[f[l]] = s[l];
            plains[f[l]] = plain[l] ? 1 : 0;
        }
    };
    ParallelRange(int64_t{n} * groups * 8, groups, [&](int32_t g0, int32_t g1) {
        for (int32_t gi = g0; gi < g1; ++gi) {
            const size_t* f = fast.data() + static_cast<size_t>(gi) * 8;
            const float* c[8];
            double d[8], s[8];
            for (size_t l = 0; l < 8; ++l) {
                c[l] = res + Ix(0, cols[f[l]] - 1, n);
                d[l] = divs[f[l]];
            }
            if (LevColumnSums8(c, n, w.data(), d, s)) {
                sums4(f);
                sums4(f + 4);
                continue;
            }
            for (size_t l = 0; l < 8; ++l) {
                sums[f[l]] = s[l];
                plains[f[l]] = std::isfinite(s[l]) ? 1 : 0;
            }
        }
    });
    const int32_t groups4 = static_cast<int32_t>(checked.size() / 4);
    ParallelRange(int64_t{n} * groups4 * 4, groups4, [&](int32_t g0, int32_t g1) {
        for (int32_t gi = g0; gi < g1; ++gi)
            sums4(checked.data() + static_cast<size_t>(gi) * 4);
    });
    for (size_t g = 0; g < cols.size(); ++g)
        var[R0(a, cols[g], A)] = plains[g] ? static_cast<float>(sums[g])
                                           : LevColumnVar(res + Ix(0, cols[g] - 1, n), n, L, a, A, divs[g]);
}

void RESVARLEVY(const float* res, const float* ywt, const float* L, float* var, float* rmse, int32_t n,
                const int32_t* count, int32_t q, int32_t A, int32_t a)
{
    for (int32_t j = 1; j <= q; ++j) {
        float value = MISSVAL();
        if (count[j - 1] >= 1) {
            const float* c = res + Ix(0, j - 1, n);
            double s = 0.0;
            bool failed = false;
            for (int32_t i = 1; i <= n && !failed; ++i) {
                float r = c[i - 1];
                if (ISMISS(r))
                    continue;
                double w = 1.0;
                if (a > 0) {
                    double h = 1.0 - Lev(L, a, i, A);
                    w = h * h;
                }
                int32_t ok = 0;
                double v = Div(static_cast<double>(r) * r, w * count[j - 1], ok);
                if (Ok(ok))
                    s += v;
                else
                    failed = true;
            }
            if (!failed)
                value = static_cast<float>(s);
        }
        var[R0(a, j, A)] = value;
        if (a > 0)
            rmse[R1(a, j, A)] = RMSEFN(ywt[j - 1], value);
    }
}

namespace {

/// The validation value of one variable: sum of squares of the left-out samples' present
/// residuals divided by `div`.
double LeftOutSq(const float* col, const std::vector<int32_t>& rows)
{
    double s = 0.0;
    for (int32_t i : rows)
        if (!ISMISS(col[i]))
            s += static_cast<double>(col[i]) * col[i];
    return s;
}

float SumSqOver(double s, double div)
{
    int32_t ok = 0;
    double v = Div(s, div, ok);
    return Ok(ok) ? static_cast<float>(v) : MISSVAL();
}

float LeftOutSumSq(const float* col, const std::vector<int32_t>& rows, double div)
{
    return SumSqOver(LeftOutSq(col, rows), div);
}

void PutValidation(float* var, size_t ix, float value, int32_t leftOut)
{
    if (leftOut <= 0)
        var[ix] = value;
    else if (!ISMISS(value))
        var[ix] += value;
}

float MeanOfCounted(double total, int32_t counted)
{
    int32_t ok = 0;
    float v = SAFEDIVIDE(static_cast<float>(total), static_cast<float>(counted), ok);
    return Ok(ok) ? v : MISSVAL();
}

} // namespace

void RESVARVALX(const float* res, float* var, int32_t n, const int32_t* count, int32_t m, int32_t A,
                const int32_t* codes, int32_t leftOut, int32_t a, float& total, int32_t* counter)
{
    const std::vector<int32_t> rows = LeftOutRows(codes, n, leftOut);
    std::vector<double> sq(static_cast<size_t>(m > 0 ? m : 0), 0.0);
    ParallelRange(static_cast<int64_t>(rows.size()) * m, m, [&](int32_t k0, int32_t k1) {
        for (int32_t k = k0; k < k1; ++k)
            sq[static_cast<size_t>(k)] = LeftOutSq(res + Ix(0, k, n), rows);
    });
    RESVARVALXSUMS(sq.data(), var, count, m, A, leftOut, a, total, counter);
}

void RESVARVALXSUMS(const double* valSq, float* var, const int32_t* count, int32_t m, int32_t A,
                    int32_t leftOut, int32_t a, float& total, int32_t* counter)
{
    double sum = 0.0;
    int32_t counted = 0;
    for (int32_t k = 1; k <= m; ++k) {
        float value = MISSVAL();
        // from m components on the divisor count (m - a) / m is no longer positive
        if (count[k - 1] == 0 || a >= m) {
            ++counter[R0(a, k, A)];
        } else {
            ++counted;
            double div = static_cast<double>(count[k - 1]) * (m - a) / m;
            value = SumSqOver(valSq[k - 1], div);
            if (!ISMISS(value))
                sum += value;
        }
        PutValidation(var, R0(a, k, A), value, leftOut);
    }
    total = MeanOfCounted(sum, counted);
}

void RESVARVALY(const float* res, const float* ywt, float* var, float* rmse, int32_t accumulate, int32_t n,
                const int32_t* count, int32_t q, int32_t A, const int32_t* codes, int32_t leftOut, int32_t a,
                float& total, int32_t* counter)
{
    const std::vector<int32_t> rows = LeftOutRows(codes, n, leftOut);
    double sum = 0.0;
    int32_t counted = 0;
    for (int32_t j = 1; j <= q; ++j) {
        float value = MISSVAL();
        if (count[j - 1] < 1) {
            ++counter[R0(a, j, A)];
        } else {
            ++counted;
            value = LeftOutSumSq(res + Ix(0, j - 1, n), rows, static_cast<double>(count[j - 1]));
            if (!ISMISS(value))
                sum += value;
        }
        PutValidation(var, R0(a, j, A), value, leftOut);
        if (a > 0) {
            float o = RMSEFN(ywt[j - 1], value);
            if (!accumulate) {
                rmse[R1(a, j, A)] = o;
            } else if (!ISMISS(o)) {
                int32_t ok = 0;
                float w2 = ywt[j - 1] * ywt[j - 1];
                float sse = SAFEDIVIDE(value * static_cast<float>(count[j - 1]), w2, ok);
                if (Ok(ok))
                    rmse[R1(a, j, A)] += sse;
            }
        }
    }
    total = MeanOfCounted(sum, counted);
}

void RESMEANVAL(const float* res, float* sum, const int32_t* codes, int32_t A, int32_t n,
                const int32_t* count, int32_t nvar, int32_t leftOut, int32_t a, int32_t* noCount)
{
    const std::vector<int32_t> rows = LeftOutRows(codes, n, leftOut);
    std::vector<double> sums(static_cast<size_t>(nvar > 0 ? nvar : 0), 0.0);
    ParallelRange(static_cast<int64_t>(rows.size()) * nvar, nvar, [&](int32_t k0, int32_t k1) {
        for (int32_t k = k0; k < k1; ++k) {
            const float* c = res + Ix(0, k, n);
            double s = 0.0;
            for (int32_t i : rows)
                if (!ISMISS(c[i]))
                    s += c[i];
            sums[static_cast<size_t>(k)] = s;
        }
    });
    RESMEANVALSUMS(sums.data(), sum, A, count, nvar, a, noCount);
}

void RESMEANVALSUMS(const double* valSum, float* sum, int32_t A, const int32_t* count, int32_t nvar,
                    int32_t a, int32_t* noCount)
{
    for (int32_t k = 1; k <= nvar; ++k) {
        if (count[k - 1] <= 0) {
            if (a == 0)
                ++noCount[k - 1];
            continue;
        }
        sum[R0(a, k, A)] += static_cast<float>(valSum[k - 1] / count[k - 1]);
    }
}

namespace {

/// RESVARSAMLEV, with each sample's sum of squares of its present residuals in rowSq when given
/// (the sums RowSumsSq forms).
void LevSamples(const float* res, float* val, int32_t n, int32_t nvar, const int32_t* count, int32_t A,
                int32_t a, const float* L, std::vector<double>* rowSq);

/// Per sample, the sum of squares of its present residuals over the nvar columns, formed column
/// by column (each sample's sum still runs over the columns in order).
std::vector<double> RowSumsSq(const float* res, int32_t n, int32_t nvar)
{
    std::vector<double> s(static_cast<size_t>(n > 0 ? n : 0), 0.0);
    // the threads share the samples in blocks; each takes its run of blocks in one sweep, so that
    // a column is read in one stretch
    constexpr int32_t kRowBlock = 1024;
    const int32_t nRowBlocks = (n + kRowBlock - 1) / kRowBlock;
    ParallelRange(int64_t{n} * nvar, nRowBlocks, [&](int32_t r0, int32_t r1) {
        RowSumsSqRange(res, n, nvar, r0 * kRowBlock, std::min(n, r1 * kRowBlock), s.data());
    });
    return s;
}

void ResVarSamFromSums(bool isX, const double* ss, float* cal, float* val, int32_t n, const int32_t* count,
                       int32_t A, const int32_t* codes, int32_t a, int32_t method, int32_t calPass,
                       int32_t leftOut);

void ResVarSam(bool isX, const float* res, float* cal, float* val, int32_t n, int32_t nvar,
               const int32_t* count, const float* L, int32_t A, const int32_t* codes, int32_t a,
               int32_t method, int32_t calPass, int32_t leftOut)
{
    if (method == 1) {
        // the sums of squares of the calibration variances in the leverage pass
        std::vector<double> ss;
        LevSamples(res, val, n, nvar, count, A, a, L, calPass ? &ss : nullptr);
        if (calPass)
            for (int32_t i = 1; i <= n; ++i)
                cal[R0(a, i, A)] = count[i - 1] < 1
                                       ? MISSVAL()
                                       : static_cast<float>(ss[static_cast<size_t>(i - 1)] / count[i - 1]);
        return;
    }
    const std::vector<double> ss = RowSumsSq(res, n, nvar);
    ResVarSamFromSums(isX, ss.data(), cal, val, n, count, A, codes, a, method, calPass, leftOut);
}

void ResVarSamFromSums(bool isX, const double* ss, float* cal, float* val, int32_t n, const int32_t* count,
                       int32_t A, const int32_t* codes, int32_t a, int32_t method, int32_t calPass,
                       int32_t leftOut)
{
    const bool testSet = method == 2;
    if (calPass) {
        for (int32_t i = 1; i <= n; ++i) {
            if ((testSet && codes[i - 1] == -1) || count[i - 1] < 1)
                cal[R0(a, i, A)] = MISSVAL();
            else
                cal[R0(a, i, A)] = static_cast<float>(ss[i - 1] / count[i - 1]);
        }
    }
    if (method == 3 && calPass)
        return;
    for (int32_t i = 1; i <= n; ++i) {
        const bool validated = testSet ? codes[i - 1] == -1 : codes[i - 1] == leftOut;
        if (!validated) {
            if (testSet)
                val[R0(a, i, A)] = MISSVAL();
            continue;
        }
        const int32_t div = isX ? count[i - 1] - a : count[i - 1];
        val[R0(a, i, A)] = div < 1 ? MISSVAL() : static_cast<float>(ss[i - 1] / div);
    }
}

} // namespace

void RESVARSAMXSUMS(const double* rowSq, float* cal, float* val, int32_t n, const int32_t* count, int32_t A,
                    const int32_t* codes, int32_t a, int32_t method, int32_t calPass, int32_t leftOut)
{
    ResVarSamFromSums(true, rowSq, cal, val, n, count, A, codes, a, method, calPass, leftOut);
}

void RESVARSAMX(const float* res, float* cal, float* val, int32_t n, int32_t /*nCal*/, int32_t nvar,
                const int32_t* count, const float* L, int32_t A, const int32_t* codes, int32_t a,
                int32_t /*centring*/, int32_t method, int32_t calPass, int32_t leftOut)
{
    ResVarSam(true, res, cal, val, n, nvar, count, L, A, codes, a, method, calPass, leftOut);
}

void RESVARSAMY(const float* res, float* cal, float* val, int32_t n, int32_t /*nCal*/, int32_t nvar,
                const int32_t* count, const float* L, int32_t A, const int32_t* codes, int32_t a,
                int32_t /*centring*/, int32_t method, int32_t calPass, int32_t leftOut)
{
    ResVarSam(false, res, cal, val, n, nvar, count, L, A, codes, a, method, calPass, leftOut);
}

void RESVARSAMLEV(const float* res, float* val, int32_t n, int32_t nvar, const int32_t* count, int32_t A,
                  int32_t a, const float* L)
{
    LevSamples(res, val, n, nvar, count, A, a, L, nullptr);
}

namespace {

void LevSamples(const float* res, float* val, int32_t n, int32_t nvar, const int32_t* count, int32_t A,
                int32_t a, const float* L, std::vector<double>* rowSq)
{
    if (rowSq)
        rowSq->assign(static_cast<size_t>(n > 0 ? n : 0), 0.0);
    // per sample: the divisor, its running sum and whether a quotient failed; column by column
    std::vector<double> div(static_cast<size_t>(n > 0 ? n : 0)), sum(div.size(), 0.0);
    std::vector<uint8_t> skip(div.size(), 0), failed(div.size(), 0);
    for (int32_t i = 1; i <= n; ++i) {
        double w = 1.0;
        if (a > 0) {
            const float h = Lev(L, a, i, A);
            if (h >= 1.0f)
                skip[static_cast<size_t>(i - 1)] = 1;
            w = (1.0 - h) * (1.0 - h);
        }
        if (count[i - 1] == 0)
            skip[static_cast<size_t>(i - 1)] = 2;
        div[static_cast<size_t>(i - 1)] = w * count[i - 1];
    }
    // plain quotients column by column for the samples with a safe divisor (the others divide
    // by 1 here, and their sums are not used); a sample with any other quotient is done again
    // element by element
    std::vector<double> safeDiv(div.size());
    std::vector<uint8_t> safe(div.size());
    for (size_t s = 0; s < div.size(); ++s) {
        safe[s] = SafeDivisor(div[s]) ? 1 : 0;
        safeDiv[s] = safe[s] ? div[s] : 1.0;
    }
    // the threads share the samples in blocks, each sample's sum still over the columns in order
    constexpr int32_t kRowBlock = 1024;
    const int32_t nRowBlocks = (n + kRowBlock - 1) / kRowBlock;
    ParallelRange(int64_t{n} * nvar, nRowBlocks, [&](int32_t r0, int32_t r1) {
        for (int32_t rb = r0; rb < r1; ++rb) {
            const int32_t i0 = rb * kRowBlock, rows = std::min(n, i0 + kRowBlock) - i0;
            for (int32_t k = 0; k < nvar; ++k)
                if (rowSq)
                    LevSampleSumsSq(res + Ix(0, k, n) + i0, rows, safeDiv.data() + i0, sum.data() + i0,
                                    rowSq->data() + i0);
                else
                    LevSampleSums(res + Ix(0, k, n) + i0, rows, safeDiv.data() + i0, sum.data() + i0);
        }
    });
    for (int32_t i = 0; i < n; ++i) {
        const size_t s = static_cast<size_t>(i);
        if (skip[s] || (safe[s] && std::isfinite(sum[s])))
            continue;
        sum[s] = 0.0;
        for (int32_t k = 0; k < nvar && !failed[s]; ++k) {
            const float r = res[Ix(i, k, n)];
            if (ISMISS(r))
                continue;
            int32_t ok = 0;
            double v = Div(static_cast<double>(r) * r, div[s], ok);
            if (Ok(ok))
                sum[s] += v;
            else
                failed[s] = 1;
        }
    }
    for (int32_t i = 1; i <= n; ++i) {
        const size_t s = static_cast<size_t>(i - 1);
        val[R0(a, i, A)] = skip[s] == 2   ? MISSVAL()
                           : skip[s] == 1 ? 0.0f
                           : failed[s]    ? MISSVAL()
                                          : static_cast<float>(sum[s]);
    }
}

} // namespace

float COLMEAN(const float* var, int32_t ncols, int32_t A, int32_t a)
{
    double s = 0.0;
    int32_t c = 0;
    for (int32_t k = 1; k <= ncols; ++k) {
        float v = var[R0(a, k, A)];
        if (!ISMISS(v)) {
            s += v;
            ++c;
        }
    }
    return c == 0 ? MISSVAL() : static_cast<float>(s / c);
}

void RMSECAL(const float* ycal, float* rmse, const float* ywt, int32_t A, int32_t a, int32_t q)
{
    for (int32_t j = 1; j <= q; ++j) {
        float v = ycal[R0(a, j, A)];
        float out = MISSVAL();
        if (!ISMISS(v) && v >= 0.0f) {
            int32_t ok = 0;
            float r = SAFEDIVIDE(std::sqrt(v) * 1.0f, ywt[j - 1], ok);
            if (Ok(ok))
                out = r;
        }
        rmse[R1(a, j, A)] = out;
    }
}

float RMSEFN(float weight, float variance)
{
    if (ISMISS(variance) || variance < 0.0f)
        return MISSVAL();
    int32_t ok = 0;
    float r = SAFEDIVIDE(std::sqrt(variance), weight, ok);
    return Ok(ok) ? r : MISSVAL();
}

void PREDDEV(const float* rmse, const float* L, float* out, int32_t q, int32_t n, int32_t a, int32_t A)
{
    for (int32_t j = 1; j <= q; ++j) {
        float r = rmse[R1(a, j, A)];
        for (int32_t i = 1; i <= n; ++i)
            out[Ix(i - 1, j - 1, n)] = ISMISS(r) ? MISSVAL() : r * std::sqrt(1.0f + Lev(L, a, i, A));
    }
}

void STUDRES(const float* rmse, const float* L, const float* res, const float* ywt, float* out, int32_t q,
             int32_t n, int32_t a, int32_t A, const int32_t* codes)
{
    for (int32_t j = 1; j <= q; ++j) {
        float r = rmse[R1(a, j, A)];
        for (int32_t i = 1; i <= n; ++i) {
            float& o = out[Ix(i - 1, j - 1, n)];
            o = MISSVAL();
            float h = Lev(L, a, i, A);
            if (codes[i - 1] == -1 || h >= 1.0f || ISMISS(r))
                continue;
            int32_t ok = 0;
            float e = SAFEDIVIDE(res[Ix(i - 1, j - 1, n)], ywt[j - 1], ok);
            if (!Ok(ok))
                continue;
            float v = SAFEDIVIDE(e, r * std::sqrt(1.0f - h), ok);
            if (Ok(ok))
                o = v;
        }
    }
}

void CVAVERAGE(float* xsum, float* ysum, float* xval, float* yval, float* yrmse, int32_t A, int32_t m,
               int32_t q, int32_t nSeg, int32_t n, int32_t nFrozen, const int32_t* xCounter,
               const int32_t* yCounter, const int32_t* xNoCount, const int32_t* yNoCount, const float* Y,
               const int32_t* codes, int32_t yPresent)
{
    auto divide = [](float& v, int32_t d) {
        int32_t ok = 0;
        float r = SAFEDIVIDE(v, static_cast<float>(d), ok);
        v = Ok(ok) ? r : MISSVAL();
    };
    for (int32_t l = 0; l <= A; ++l) {
        for (int32_t k = 1; k <= m; ++k) {
            divide(xsum[R0(l, k, A)], nSeg - xNoCount[k - 1]);
            divide(xval[R0(l, k, A)], nSeg - xCounter[R0(l, k, A)]);
        }
        if (!yPresent)
            continue;
        for (int32_t j = 1; j <= q; ++j) {
            divide(ysum[R0(l, j, A)], nSeg - yNoCount[j - 1]);
            divide(yval[R0(l, j, A)], nSeg - yCounter[R0(l, j, A)]);
            if (l == 0)
                continue;
            float& s = yrmse[R1(l, j, A)];
            if (ISMISS(s))
                continue;
            int32_t missingY = 0;
            for (int32_t i = 0; i < n; ++i)
                if (codes[i] != -4 && ISMISS(Y[Ix(i, j - 1, n)]))
                    ++missingY;
            const int32_t N = n - nFrozen - missingY;
            if (N <= 0 || s < 0.0f)
                s = MISSVAL();
            else
                s = std::sqrt(s / static_cast<float>(N));
        }
    }
}
