#include "kernels/TransformKernels.h"
#include "base/Clones.h"
#include "base/Lanes.h"

#include "base/Assert.h"
#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"
#include "kernels/Random.h"
#include "kernels/TransformGuards.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {

/// Rows handled together by the row-wise kernels: each column of a tile is one contiguous run, so
/// a row-wise pass over a column-major block streams through memory.
constexpr int32_t kTile = 256;
/// Largest ring of original columns that the Savitzky-Golay filter allocates (floats).
constexpr int64_t kRingFloats = int64_t{1} << 24;
/// Rows of a Savitzky-Golay tile: the columns of a tile's window stay in the second-level cache.
constexpr int32_t kSGolayTileRows = 512;
/// Steps of the Savitzky-Golay filter between the fetch of a column into the cache and its use.
constexpr int32_t kAheadSteps = 2;

/// Smallest magnitude that the unit conversions treat as non-zero.
constexpr float kTiny = 1e-36f;

inline bool Missing(float v)
{
    return InMissingBand(v);
}

inline float* Column(float* a, int32_t nSamp, int32_t j, int32_t r0)
{
    return a + static_cast<ptrdiff_t>(j) * nSamp + r0;
}

/// Applies f(x) to every element that is not missing.
template <class F>
void ForEachPresent(float* a, int32_t nSamp, int32_t nVar, F f)
{
    if (nSamp <= 0 || nVar <= 0)
        return;
    const ptrdiff_t n = static_cast<ptrdiff_t>(nSamp) * nVar;
    for (ptrdiff_t i = 0; i < n; ++i)
        if (!Missing(a[i]))
            a[i] = f(a[i]);
}

/// Rows of one register group of WindowSums (independent sums side by side).
constexpr int32_t kWindowGroup = 8;

/// Where the Savitzky-Golay filter of a tile of rows finds the original values of column j + k:
/// the ring for k <= 0 (columns up to j are overwritten by their results), the matrix beyond.
struct SWindowSource {
    const float* ring; // ringCols columns of ringStride floats
    int32_t ringCols, ringStride;
    const float* block; // the tile's first row in column 0 of the matrix
    ptrdiff_t colStride;

    const float* operator()(int32_t j, int32_t k) const
    {
        if (k <= 0)
            return ring + static_cast<ptrdiff_t>((j + k) % ringCols) * ringStride;
        return block + static_cast<ptrdiff_t>(j + k) * colStride;
    }
};

/// Terms of a window whose sources WindowSums looks up once.
constexpr int32_t kWindowTerms = 64;

VEL_CLONES void WindowSumsOf(float* __restrict out, const float* const* src, int32_t len, const float* c,
                             int32_t n);

/// out[t] = ((0 + c[0] x(j - nl)[t]) + c[1] x(j - nl + 1)[t]) + ... over the window of column j:
/// each sum in window order, 8 x 16 rows side by side.
VEL_CLONES void WindowSums(float* __restrict out, const SWindowSource& x, int32_t j, int32_t nl, int32_t nr,
                           const float* c, int32_t n)
{
    const int32_t len = nl + nr + 1;
    if (len > kWindowTerms) {
        for (int32_t t = 0; t < n; ++t) {
            float v = 0.0f;
            for (int32_t k = -nl; k <= nr; ++k)
                v += c[k + nl] * x(j, k)[t];
            out[t] = v;
        }
        return;
    }
    // the window's columns: the ring's slots from that of column j - nl on, then the matrix
    const float* src[kWindowTerms];
    int32_t slot = (j - nl) % x.ringCols;
    for (int32_t q = 0; q <= nl; ++q) {
        src[q] = x.ring + static_cast<ptrdiff_t>(slot) * x.ringStride;
        slot = slot + 1 == x.ringCols ? 0 : slot + 1;
    }
    for (int32_t q = nl + 1; q < len; ++q)
        src[q] = x.block + static_cast<ptrdiff_t>(j - nl + q) * x.colStride;
    WindowSumsOf(out, src, len, c, n);
}

/// out[t] = ((0 + c[0] src[0][t]) + c[1] src[1][t]) + ... + c[len - 1] src[len - 1][t]: each sum in
/// window order, 8 x 16 rows side by side.
VEL_CLONES void WindowSumsOf(float* __restrict out, const float* const* src, int32_t len, const float* c,
                             int32_t n)
{
    int32_t t = 0;
    for (; t + 16 * kWindowGroup <= n; t += 16 * kWindowGroup) {
        V16f acc[kWindowGroup] = {};
        for (int32_t q = 0; q < len; ++q) {
            const float cq = c[q];
            const float* s = src[q] + t;
            for (int g = 0; g < kWindowGroup; ++g)
                acc[g] = acc[g] + cq * *reinterpret_cast<const V16fu*>(s + 16 * g);
        }
        for (int g = 0; g < kWindowGroup; ++g)
            *reinterpret_cast<V16fu*>(out + t + 16 * g) = acc[g];
    }
    for (; t + 16 <= n; t += 16) {
        V16f acc = {};
        for (int32_t q = 0; q < len; ++q)
            acc = acc + c[q] * *reinterpret_cast<const V16fu*>(src[q] + t);
        *reinterpret_cast<V16fu*>(out + t) = acc;
    }
    for (; t < n; ++t) {
        float v = 0.0f;
        for (int32_t q = 0; q < len; ++q)
            v += c[q] * src[q][t];
        out[t] = v;
    }
}

/// The magnitude bits of a float: larger for a larger magnitude, largest for infinities and NaN.
inline uint32_t MagnitudeBits(float v)
{
    return std::bit_cast<uint32_t>(v) & 0x7fffffffu;
}

/// True when one of the n values of p lies in the missing band or has magnitude bits above
/// hugeBits (a value whose window sums might leave the single-precision range).
VEL_CLONES bool ColumnHasMissing(const float* __restrict p, int32_t n, uint32_t hugeBits)
{
    int32_t any = 0;
    for (int32_t t = 0; t < n; ++t)
        any |= static_cast<int32_t>(Missing(p[t]) || MagnitudeBits(p[t]) > hugeBits);
    return any != 0;
}

/// Output columns of one step of WindowSums4.
constexpr int32_t kWindowOuts = 4;

/// The missing band in the bits of a float: v is missing when bits(v) - kBandBase < kBandWidth
/// (unsigned). Negative floats grow in magnitude with their bits, so the open band
/// (kMissBandLowF, kMissBandHighF) is the bits strictly between theirs; NaN and positive numbers
/// lie outside.
constexpr uint32_t kBandBase = std::bit_cast<uint32_t>(kMissBandHighF) + 1;
constexpr uint32_t kBandWidth = std::bit_cast<uint32_t>(kMissBandLowF) - kBandBase;
static_assert(kMissBandLowF < kMissBandHighF && kMissBandHighF < 0.0f);

/// WindowSums of the kWindowOuts columns j .. j + 3 at once, src[q] the original values of column
/// j - nl + q (q < len + 3, len >= kWindowOuts): each source is loaded once for the outputs whose
/// windows hold it (output o takes source q with coefficient c[q - o]), and each output still
/// takes its terms in window order. The original values of the four columns themselves (sources
/// nl .. nl + 3, read before any of their rows is overwritten) are kept in keep[0..3] on the way.
/// The last four sources, whose columns no step has read before, are tested for missing values
/// and for magnitudes above hugeBits on the way: true when one holds one (the sums of the four columns are
/// then to be formed again with the missing test). ahead[0..3]: columns a later step reads, fetched into the
/// cache on the way. 32 rows at a time, the eight sums in registers; then 16.
VEL_CLONES bool WindowSums4(float* const* out, const float* const* src, float* const* keep, const float* c,
                            int32_t nl, int32_t len, int32_t n, const float* const* ahead, uint32_t hugeBits)
{
    static_assert(kWindowOuts == 4);
    // the coefficients in whole vectors: a full load per term (or a register), no broadcast
    V16f cv[kWindowTerms];
    for (int32_t k = 0; k < len; ++k)
        for (int u = 0; u < 16; ++u)
            cv[k][u] = c[k];
    V16u low = ~V16u{}; // smallest bits(v) - kBandBase of the new columns' rows
    V16u big = {};      // largest magnitude bits of the new columns' rows
    int32_t t = 0;
    // NV vectors of 16 rows per source and output
#define VEL_ROWS(NV)                                                                                         \
    for (; t + 16 * (NV) <= n; t += 16 * (NV)) {                                                             \
        constexpr int kNV = NV;                                                                              \
        V16f acc[kWindowOuts][kNV] = {};                                                                     \
        V16f x[kNV];                                                                                         \
        for (int v = 0; v < kNV; ++v) {                                                                      \
            __builtin_prefetch(ahead[0] + t + 16 * v, 0, 2);                                                 \
            __builtin_prefetch(ahead[1] + t + 16 * v, 0, 2);                                                 \
            __builtin_prefetch(ahead[2] + t + 16 * v, 0, 2);                                                 \
            __builtin_prefetch(ahead[3] + t + 16 * v, 0, 2);                                                 \
        }                                                                                                    \
        VEL_LOAD(0);                                                                                         \
        VEL_TERM(0, 0);                                                                                      \
        VEL_LOAD(1);                                                                                         \
        VEL_TERM(0, 1);                                                                                      \
        VEL_TERM(1, 1);                                                                                      \
        VEL_LOAD(2);                                                                                         \
        VEL_TERM(0, 2);                                                                                      \
        VEL_TERM(1, 2);                                                                                      \
        VEL_TERM(2, 2);                                                                                      \
        for (int32_t q = 3; q < len - 1; ++q) {                                                              \
            VEL_LOAD(q);                                                                                     \
            VEL_TERM(0, q);                                                                                  \
            VEL_TERM(1, q);                                                                                  \
            VEL_TERM(2, q);                                                                                  \
            VEL_TERM(3, q);                                                                                  \
        }                                                                                                    \
        VEL_LOAD(len - 1);                                                                                   \
        VEL_BAND();                                                                                          \
        VEL_TERM(0, len - 1);                                                                                \
        VEL_TERM(1, len - 1);                                                                                \
        VEL_TERM(2, len - 1);                                                                                \
        VEL_TERM(3, len - 1);                                                                                \
        VEL_LOAD(len);                                                                                       \
        VEL_BAND();                                                                                          \
        VEL_TERM(1, len);                                                                                    \
        VEL_TERM(2, len);                                                                                    \
        VEL_TERM(3, len);                                                                                    \
        VEL_LOAD(len + 1);                                                                                   \
        VEL_BAND();                                                                                          \
        VEL_TERM(2, len + 1);                                                                                \
        VEL_TERM(3, len + 1);                                                                                \
        VEL_LOAD(len + 2);                                                                                   \
        VEL_BAND();                                                                                          \
        VEL_TERM(3, len + 2);                                                                                \
        for (int o = 0; o < kWindowOuts; ++o)                                                                \
            for (int v = 0; v < kNV; ++v)                                                                    \
                *reinterpret_cast<V16fu*>(out[o] + t + 16 * v) = acc[o][v];                                  \
    }
    // source q into x (and into the ring when it is one of the four columns)
#define VEL_LOAD(q)                                                                                          \
    for (int v = 0; v < kNV; ++v)                                                                            \
        x[v] = *reinterpret_cast<const V16fu*>(src[q] + t + 16 * v);                                         \
    if (keep && static_cast<uint32_t>((q)-nl) < uint32_t{kWindowOuts})                                       \
        for (int v = 0; v < kNV; ++v)                                                                        \
            *reinterpret_cast<V16fu*>(keep[(q)-nl] + t + 16 * v) = x[v];
    // its term of output o
#define VEL_TERM(o, q)                                                                                       \
    for (int v = 0; v < kNV; ++v)                                                                            \
        acc[o][v] = acc[o][v] + cv[(q) - (o)] * x[v];
    // a new column's rows, just read, for missing values and huge magnitudes
#define VEL_BAND()                                                                                           \
    for (int v = 0; v < kNV; ++v) {                                                                          \
        const V16u d = reinterpret_cast<V16u>(x[v]) - kBandBase;                                             \
        low = d < low ? d : low;                                                                             \
        const V16u g = reinterpret_cast<V16u>(x[v]) & 0x7fffffffu;                                           \
        big = g > big ? g : big;                                                                             \
    }
    VEL_ROWS(2)
    VEL_ROWS(1)
#undef VEL_BAND
#undef VEL_TERM
#undef VEL_LOAD
#undef VEL_ROWS
    bool any = false;
    for (int u = 0; u < 16; ++u)
        any = any || low[u] < kBandWidth || big[u] > hugeBits;
    // the rows left over: the four columns first into the ring, then the sums from there
    if (keep)
        for (int o = 0; o < kWindowOuts; ++o)
            std::copy(src[nl + o] + t, src[nl + o] + n, keep[o] + t);
    for (int32_t q = len - 1; q < len + kWindowOuts - 1; ++q)
        for (int32_t u = t; u < n; ++u)
            any = any || Missing(src[q][u]) || MagnitudeBits(src[q][u]) > hugeBits;
    for (; t < n; ++t)
        for (int o = 0; o < kWindowOuts; ++o) {
            float v = 0.0f;
            for (int32_t k = 0; k < len; ++k) {
                const int32_t q = o + k;
                const float* x =
                    keep && static_cast<uint32_t>(q - nl) < uint32_t{kWindowOuts} ? keep[q - nl] : src[q];
                v += c[k] * x[t];
            }
            out[o][t] = v;
        }
    return any;
}

} // namespace

// ---- moving average ------------------------------------------------------------------------------

void EDTMOVINGAVG(float* a, int32_t nSamp, int32_t nVar, int32_t seg, float* work, int32_t nWork,
                  int32_t& status)
{
    status = 0;
    if (nWork != nVar)
        ReportInternalError("EDTMOVINGAVG 1");
    if (nWork < nVar || work == nullptr) {
        status = kKernelRefused;
        return;
    }
    // A window wider than the row reaches no further than the row's ends.
    const int32_t h = static_cast<int32_t>(std::min<int64_t>(std::max(0, (seg - 1) / 2), nVar));
    for (int32_t i = 0; i < nSamp; ++i) {
        const float* row = a + i;
        for (int32_t j = 0; j < nVar; ++j) {
            float sum = 0.0f;
            int32_t count = 0;
            const int32_t lo = static_cast<int32_t>(std::max<int64_t>(0, int64_t{j} - h));
            const int32_t hi = static_cast<int32_t>(std::min<int64_t>(int64_t{nVar} - 1, int64_t{j} + h));
            for (int32_t k = lo; k <= hi; ++k) {
                const float v = row[static_cast<ptrdiff_t>(k) * nSamp];
                if (!Missing(v)) {
                    sum += v;
                    ++count;
                }
            }
            if (count > 0 && !std::isfinite(sum)) {
                // The single-precision sum overflowed; the mean of the values is a number.
                double wide = 0.0;
                for (int32_t k = lo; k <= hi; ++k) {
                    const float v = row[static_cast<ptrdiff_t>(k) * nSamp];
                    if (!Missing(v))
                        wide += v;
                }
                work[j] = static_cast<float>(wide / count);
            } else {
                work[j] = count > 0 ? sum / static_cast<float>(count) : MISSVAL();
            }
        }
        for (int32_t j = 0; j < nVar; ++j)
            a[i + static_cast<ptrdiff_t>(j) * nSamp] = work[j];
    }
}

// ---- normalisations ------------------------------------------------------------------------------

void EDTNORMMEAN(float* a, int32_t nSamp, int32_t nVar)
{
    float sum[kTile];
    int32_t count[kTile];
    for (int32_t r0 = 0; r0 < nSamp; r0 += kTile) {
        const int32_t tr = std::min(kTile, nSamp - r0);
        std::fill_n(sum, tr, 0.0f);
        std::fill_n(count, tr, 0);
        for (int32_t j = 0; j < nVar; ++j) {
            const float* col = Column(a, nSamp, j, r0);
            for (int32_t t = 0; t < tr; ++t)
                if (!Missing(col[t])) {
                    sum[t] += col[t];
                    ++count[t];
                }
        }
        for (int32_t t = 0; t < tr; ++t)
            sum[t] = std::fabs(count[t] > 0 ? sum[t] / static_cast<float>(count[t]) : 0.0f);
        for (int32_t j = 0; j < nVar; ++j) {
            float* col = Column(a, nSamp, j, r0);
            for (int32_t t = 0; t < tr; ++t)
                if (!Missing(col[t]))
                    col[t] = GuardedDivide(col[t], sum[t]);
        }
    }
}

void EDTNORMMAX(float* a, int32_t nSamp, int32_t nVar)
{
    float divisor[kTile];
    for (int32_t r0 = 0; r0 < nSamp; r0 += kTile) {
        const int32_t tr = std::min(kTile, nSamp - r0);
        std::fill_n(divisor, tr, 0.0f);
        for (int32_t j = 0; j < nVar; ++j) {
            const float* col = Column(a, nSamp, j, r0);
            for (int32_t t = 0; t < tr; ++t)
                if (!Missing(col[t]))
                    divisor[t] = RMAX2(std::fabs(col[t]), divisor[t]);
        }
        for (int32_t j = 0; j < nVar; ++j) {
            float* col = Column(a, nSamp, j, r0);
            for (int32_t t = 0; t < tr; ++t) {
                bool ok = false;
                const float q = GuardedDivide(col[t], divisor[t], ok);
                if (ok)
                    col[t] = q;
            }
        }
    }
}

void EDTNORMRANGE(float* a, int32_t nSamp, int32_t nVar)
{
    float hi[kTile], lo[kTile];
    bool any[kTile];
    for (int32_t r0 = 0; r0 < nSamp; r0 += kTile) {
        const int32_t tr = std::min(kTile, nSamp - r0);
        std::fill_n(any, tr, false);
        for (int32_t j = 0; j < nVar; ++j) {
            const float* col = Column(a, nSamp, j, r0);
            for (int32_t t = 0; t < tr; ++t) {
                const float v = col[t];
                if (Missing(v))
                    continue;
                if (!any[t]) {
                    hi[t] = lo[t] = v;
                    any[t] = true;
                } else {
                    hi[t] = RMAX2(v, hi[t]);
                    lo[t] = RMIN2(v, lo[t]);
                }
            }
        }
        for (int32_t j = 0; j < nVar; ++j) {
            float* col = Column(a, nSamp, j, r0);
            for (int32_t t = 0; t < tr; ++t) {
                if (!any[t] || Missing(col[t]))
                    continue;
                bool ok = false;
                const float q = GuardedDivide(col[t], hi[t] - lo[t], ok);
                if (ok)
                    col[t] = q;
            }
        }
    }
}

// ---- unit conversions ----------------------------------------------------------------------------

void EDTABS2REF(float* a, int32_t nSamp, int32_t nVar)
{
    ForEachPresent(a, nSamp, nVar, [](float x) {
        if (std::fabs(x) <= kTiny)
            return 1.0f;
        if (x > 35.0f)
            return 0.0f;
        if (x < -35.0f)
            return MISSVAL();
        return std::pow(10.0f, 0.0f - x);
    });
}

void EDTREF2ABS(float* a, int32_t nSamp, int32_t nVar)
{
    ForEachPresent(a, nSamp, nVar, [](float x) { return x >= kTiny ? -std::log10(x) : MISSVAL(); });
}

void EDTREF2KM(float* a, int32_t nSamp, int32_t nVar)
{
    if (nSamp <= 0 || nVar <= 0)
        return;
    const double tiny = static_cast<double>(kTiny);
    const ptrdiff_t n = static_cast<ptrdiff_t>(nSamp) * nVar;
    for (ptrdiff_t i = 0; i < n; ++i) {
        const double x = a[i];
        if (ISMISSDBL(x))
            continue;
        if (std::fabs(x) < tiny) {
            a[i] = MISSVAL();
            continue;
        }
        bool ok = false;
        const double q = GuardedDivideDbl((1.0 - x) * (1.0 - x), 2.0 * x, ok);
        a[i] = ok ? static_cast<float>(q) : MISSVAL();
    }
}

void EDTADDNOISE(float* a, int32_t nSamp, int32_t nVar, float sdev, float pct)
{
    if (nSamp <= 0 || nVar <= 0)
        return;
    RANDFILL(a, nSamp, 1, nVar, sdev, pct);
}

// ---- Norris derivative ---------------------------------------------------------------------------

namespace {

/// One row of the Norris derivative on the half-step grid W(1..K), K = 2n + 3, results in D.
class CNorrisRow {
public:
    CNorrisRow(float* w, float* d, int32_t n) : m_w(w - 1), m_d(d - 1), m_n(n), m_k(2 * n + 3) {}

    /// Builds the grid from row values a(p) = row[(p - 1) * stride]; returns whether any grid
    /// entry is missing.
    bool Build(const float* row, ptrdiff_t stride)
    {
        auto A = [&](int32_t p) { return row[(p - 1) * stride]; };
        const float miss = MISSVAL();
        bool bAnyMissing = false;
        auto mid = [&](float u, float v) {
            if (Missing(u) || Missing(v)) {
                bAnyMissing = true;
                return miss;
            }
            return (u + v) / 2.0f;
        };
        const float a1 = A(1), a2 = A(2), an = A(m_n), an1 = A(m_n - 1);
        m_w[1] = (Missing(a1) || Missing(a2)) ? miss : a1 - (a2 - a1);
        m_w[2] = mid(a1, m_w[1]);
        for (int32_t j = 3; j <= 2 * m_n + 1; ++j) {
            if (j % 2 == 1) {
                m_w[j] = A((j - 1) / 2);
                bAnyMissing = bAnyMissing || Missing(m_w[j]);
            } else {
                m_w[j] = mid(A(j / 2 - 1), A(j / 2));
            }
        }
        m_w[m_k] = (Missing(an) || Missing(an1)) ? miss : 2.0f * an - an1;
        m_w[m_k - 1] = mid(an, m_w[m_k]);
        bAnyMissing = bAnyMissing || Missing(m_w[1]) || Missing(m_w[m_k]);
        m_bCheck = bAnyMissing;
        FILLVEC(miss, m_d + 1, m_k);
        return bAnyMissing;
    }

    /// D(j + g) = (mean of W(j + g .. j + g + s - 1) - mean of W(j .. j + s - 1)) / g.
    void Value(int32_t j, int32_t s, int32_t g)
    {
        float sl = 0.0f, sr = 0.0f;
        bool bMiss = false;
        for (int32_t k = 0; k < s; ++k) {
            const float wl = m_w[j + k];
            const float wr = m_w[j + g + k];
            if (m_bCheck && (Missing(wl) || Missing(wr)))
                bMiss = true;
            sl += wl;
            sr += wr;
        }
        const float fs = static_cast<float>(s);
        const float v = (sr / fs - sl / fs) / static_cast<float>(g);
        // A value beyond the single-precision range is missing, never an infinity or NaN.
        m_d[j + g] = bMiss || !std::isfinite(v) ? MISSVAL() : v;
    }

    void Run(int32_t seg, int32_t gap)
    {
        const int32_t sf = 2 * seg - 1;
        const int32_t gf = 2 * gap;
        int32_t s = 1, g = 0;
        while (s < sf || g < gf) {
            if (s < sf)
                s += 2;
            if (g < gf)
                g += 2;
            Value(1, s, g);
            Value(2, s, g);
        }
        int32_t j = 3;
        for (; j + s + g - 1 <= m_k; ++j)
            Value(j, s, g);
        int32_t t = j - 1;
        int32_t f = m_n;
        do {
            if (j + s + g - 1 > m_k) {
                if (s > 3)
                    s -= 2;
                if (g > 2)
                    g -= 2;
                t += 3;
            }
            const int32_t count = std::max(0, m_k - g - s - t + 2);
            for (int32_t jj = t; jj < t + count; ++jj)
                if (jj + g > f)
                    Value(jj, s, g);
            j = t + count;
            f = j + g - 1;
        } while (!(s == 3 && g == 2));
    }

    /// a(p) = 2 D(2p + 1) (the grid step is half a variable); missing stays missing.
    void Store(float* row, ptrdiff_t stride) const
    {
        for (int32_t p = 1; p <= m_n; ++p) {
            const float v = m_d[2 * p + 1];
            row[(p - 1) * stride] = Missing(v) || !std::isfinite(2.0f * v) ? MISSVAL() : 2.0f * v;
        }
    }

private:
    float* m_w; // 1-based
    float* m_d; // 1-based
    int32_t m_n;
    int32_t m_k;
    bool m_bCheck = false;
};

} // namespace

void EDTDERNORRIS(float* a, int32_t nSamp, int32_t nVar, int32_t seg, int32_t gap, float* w, float* d,
                  int32_t nWork, int32_t& status, const RowSplit& split)
{
    status = 0;
    if (nVar < 5)
        ReportInternalError("EDTDERNORRIS 1");
    // Sizes in 64 bits: a row, segment or gap near the int32 limit must not wrap past the checks.
    const int64_t k = 2 * int64_t{nVar} + 3;
    if (nWork != k)
        ReportInternalError("EDTDERNORRIS 2");
    // The windows must fit the grid and shrink to a 3-point window with a 2-point offset.
    if (nWork < k || w == nullptr || d == nullptr || nVar < 2 || seg < 3 || seg % 2 == 0 ||
        int64_t{gap} < int64_t{seg} - 1 || gap % 2 != 0 || int64_t{seg} + gap > int64_t{nVar} + 1) {
        status = kKernelRefused;
        return;
    }
    auto rows = [&](float* rw, float* rd, int32_t i0, int32_t i1) {
        CNorrisRow row(rw, rd, nVar);
        for (int32_t i = i0; i < i1; ++i) {
            row.Build(a + i, nSamp);
            row.Run(seg, gap);
            row.Store(a + i, nSamp);
        }
    };
    if (!split || nSamp < 2) {
        rows(w, d, 0, nSamp);
        return;
    }
    // Rows side by side, each range with grids of its own; a range whose grids cannot be had is
    // derived afterwards on this thread with the caller's.
    std::vector<char> done(static_cast<size_t>(nSamp), 0);
    split(int64_t{nSamp} * nVar, nSamp, [&](int32_t i0, int32_t i1) {
        std::vector<float> ownW, ownD;
        try {
            ownW.resize(static_cast<size_t>(k));
            ownD.resize(static_cast<size_t>(k));
        } catch (const std::bad_alloc&) {
            return;
        }
        rows(ownW.data(), ownD.data(), i0, i1);
        std::fill(done.begin() + i0, done.begin() + i1, char{1});
    });
    for (int32_t i = 0; i < nSamp; ++i)
        if (done[static_cast<size_t>(i)] == 0)
            rows(w, d, i, i + 1);
}

// ---- Savitzky-Golay ------------------------------------------------------------------------------

void LUFACTOR(double* a, int32_t n, int32_t lda, int32_t* indx, int32_t& status)
{
    auto A = [&](int32_t i, int32_t j) -> double& {
        return a[(i - 1) + static_cast<ptrdiff_t>(j - 1) * lda];
    };
    std::array<double, kSGolayMaxOrder + 1> scale{};
    if (n > static_cast<int32_t>(scale.size()))
        return;
    for (int32_t i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int32_t j = 1; j <= n; ++j)
            big = std::max(big, std::fabs(A(i, j)));
        if (big == 0.0) {
            status = kSGolaySingular;
            return;
        }
        scale[i - 1] = 1.0 / big;
    }
    for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = 1; i < j; ++i) {
            double sum = A(i, j);
            for (int32_t k = 1; k < i; ++k)
                sum -= A(i, k) * A(k, j);
            A(i, j) = sum;
        }
        double big = 0.0;
        int32_t imax = j;
        for (int32_t i = j; i <= n; ++i) {
            double sum = A(i, j);
            for (int32_t k = 1; k < j; ++k)
                sum -= A(i, k) * A(k, j);
            A(i, j) = sum;
            const double dum = scale[i - 1] * std::fabs(sum);
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        if (j != imax) {
            for (int32_t k = 1; k <= n; ++k)
                std::swap(A(imax, k), A(j, k));
            scale[imax - 1] = scale[j - 1];
        }
        indx[j - 1] = imax;
        if (A(j, j) == 0.0)
            A(j, j) = 1e-20;
        if (j != n) {
            const double dum = 1.0 / A(j, j);
            for (int32_t i = j + 1; i <= n; ++i)
                A(i, j) *= dum;
        }
    }
}

void LUSOLVE(const double* a, int32_t n, int32_t lda, const int32_t* indx, double* b)
{
    auto A = [&](int32_t i, int32_t j) { return a[(i - 1) + static_cast<ptrdiff_t>(j - 1) * lda]; };
    int32_t first = 0; // first non-zero position of the permuted right-hand side
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t ip = indx[i - 1];
        double sum = b[ip - 1];
        b[ip - 1] = b[i - 1];
        if (first != 0) {
            for (int32_t j = first; j < i; ++j)
                sum -= A(i, j) * b[j - 1];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i - 1] = sum;
    }
    for (int32_t i = n; i >= 1; --i) {
        double sum = b[i - 1];
        for (int32_t j = i + 1; j <= n; ++j)
            sum -= A(i, j) * b[j - 1];
        b[i - 1] = sum / A(i, i);
    }
}

int32_t SGolayCoefficients(int32_t nl, int32_t nr, int32_t m, int32_t ld, float* coef)
{
    if (nl < 0 || nr < 0 || ld < 0 || m < ld || m > kSGolayMaxOrder || coef == nullptr ||
        int64_t{nl} + nr >= std::numeric_limits<int32_t>::max())
        return kKernelRefused;
    if (int64_t{nl} + nr < m)
        return kSGolaySingular;
    constexpr int32_t kDim = kSGolayMaxOrder + 1;
    const int32_t n = m + 1;
    // The polynomial is fitted on the positions t = k - mid, centred on the window, so that a long
    // one-sided window keeps the normal equations as well conditioned as a centred one; the
    // wanted coefficient is then the ld-th derivative at t0 = -mid over ld!. A centred window
    // (mid = 0) gives the plain equations on k with the unit right-hand side.
    const double mid = (static_cast<double>(nr) - static_cast<double>(nl)) / 2.0;
    const double t0 = mid == 0.0 ? 0.0 : -mid;
    // Power sums over the window: s[q] = sum over k = -nl..nr of (k - mid)^q (0^0 counted as 1).
    std::array<double, 2 * kSGolayMaxOrder + 1> s{};
    for (int32_t q = 0; q <= 2 * m; ++q) {
        double sum = std::pow(t0, q);
        for (int32_t k = 1; k <= nr; ++k)
            sum += std::pow(static_cast<double>(k) - mid, q);
        for (int32_t k = 1; k <= nl; ++k)
            sum += std::pow(static_cast<double>(-k) - mid, q);
        s[q] = sum;
    }
    std::array<double, kDim * kDim> normal{};
    for (int32_t p = 0; p < n; ++p)
        for (int32_t q = 0; q < n; ++q)
            normal[p + q * kDim] = s[p + q];
    std::array<int32_t, kDim> indx{};
    int32_t status = 0;
    LUFACTOR(normal.data(), n, kDim, indx.data(), status);
    if (status != 0)
        return kSGolaySingular;
    // b[q] = C(q, ld) t0^(q - ld): the ld-th derivative of t^q at t0 over ld!.
    std::array<double, kDim> b{};
    for (int32_t q = ld; q <= m; ++q) {
        double binom = 1.0;
        for (int32_t i = 1; i <= ld; ++i)
            binom = binom * (q - ld + i) / i;
        b[q] = binom * std::pow(t0, q - ld);
    }
    LUSOLVE(normal.data(), n, kDim, indx.data(), b.data());
    for (int32_t k = -nl; k <= nr; ++k) {
        double c = b[0];
        double power = 1.0;
        const double t = static_cast<double>(k) - mid;
        for (int32_t q = 1; q <= m; ++q) {
            power *= t;
            c += b[q] * power;
        }
        if (!std::isfinite(c))
            return kSGolaySingular;
        coef[k + nl] = static_cast<float>(c);
    }
    return 0;
}

namespace {

/// Columns of the ring of original values the Savitzky-Golay filter keeps for nl columns to the
/// left (those of a step of kWindowOuts columns included); with nl + 1 the columns go one by one.
inline int32_t SGolayRingCols(int32_t nl)
{
    return nl + kWindowOuts;
}

/// The magnitude bits above which a value sends its windows to the sums with the range test: below
/// them every partial sum of the window coefficients c (len of them), and that sum times any
/// derivative factor up to 24, stays far inside the single-precision range.
uint32_t SGolayHugeBits(const float* c, int32_t len)
{
    double weight = 1.0;
    for (int32_t k = 0; k < len; ++k)
        weight += std::fabs(static_cast<double>(c[k]));
    const double limit = static_cast<double>(std::numeric_limits<float>::max()) / (64.0 * weight);
    return MagnitudeBits(static_cast<float>(limit));
}

/// out[t] = the window sum of rows t < n in window order, missing where a value of the window is
/// or where the sum is not a number (x(k) the original values of the column k places from the
/// output's).
template <class Source>
void SGolayWithMissing(float* out, Source x, const float* c, int32_t nl, int32_t nr, int32_t n, float miss)
{
    for (int32_t t = 0; t < n; ++t) {
        float sum = 0.0f;
        bool bMiss = false;
        for (int32_t k = -nl; k <= nr; ++k) {
            const float v = x(k)[t];
            bMiss = bMiss || Missing(v);
            sum += c[k + nl] * v;
        }
        // a sum beyond the single-precision range is missing, never an infinity or NaN
        out[t] = bMiss || !std::isfinite(sum) ? miss : sum;
    }
}

/// The Savitzky-Golay filter of rows rBegin..rEnd-1 with the window coefficients c, in tiles of
/// tileRows rows. Output column j needs the original columns j - nl .. j + nr, of which j - nl .. j
/// (and the other columns of its step) are kept in the ring (ringCols columns of tileRows floats,
/// SGolayRingCols(nl) or at least nl + 1; column j is overwritten by its result). Where the windows of
/// kWindowOuts columns in a row lie inside the row and hold no missing value, the columns go together. Every
/// result depends only on its own row, so any split into row ranges gives the same bytes.
void SGolayRows(float* a, int32_t nSamp, int32_t nVar, int32_t nl, int32_t nr, const float* c, int32_t rBegin,
                int32_t rEnd, float* ring, int32_t ringCols, int32_t tileRows, uint32_t hugeBits)
{
    const bool steps = ringCols >= SGolayRingCols(nl);
    const int32_t len = nl + nr + 1;
    const float miss = MISSVAL();
    auto slot = [&](int32_t col) { return ring + static_cast<ptrdiff_t>(col % ringCols) * tileRows; };
    // the ring slot q places on from slot s (s < ringCols, q <= ringCols)
    auto slotFrom = [&](int32_t s, int32_t q) {
        const int32_t k = s + q;
        return ring + static_cast<ptrdiff_t>(k < ringCols ? k : k - ringCols) * tileRows;
    };
    for (int32_t r0 = rBegin; r0 < rEnd; r0 += tileRows) {
        const int32_t tr = std::min(tileRows, rEnd - r0);
        int32_t scanned = -1;     // last column scanned for missing values
        int32_t lastMissing = -1; // last scanned column holding one
        auto scan = [&](int64_t upTo) {
            const int32_t to = static_cast<int32_t>(std::min<int64_t>(upTo, nVar - 1));
            while (scanned < to) {
                ++scanned;
                const float* p = Column(a, nSamp, scanned, r0);
                if (ColumnHasMissing(p, tr, hugeBits))
                    lastMissing = scanned;
            }
        };
        // The original values of column j + k (the ring up to j, the block beyond).
        const SWindowSource window{ring, ringCols, tileRows, Column(a, nSamp, 0, r0), nSamp};
        for (int32_t j = 0; j < nVar;) {
            // kWindowOuts columns whose windows are inside the row and clean up to the columns no
            // step has read yet (tested as the step reads them)
            const int64_t last = int64_t{j} + kWindowOuts - 1 + nr;
            if (steps && j >= nl && len >= kWindowOuts && len <= kWindowTerms && last < nVar &&
                scanned < last)
                scan(last - kWindowOuts);
            else
                scan(last);
            if (steps && j >= nl && len >= kWindowOuts && len <= kWindowTerms && last < nVar &&
                lastMissing < j - nl) {
                // the columns before j from the ring, the others from the matrix (the four
                // columns' own values go to the ring as they are read)
                const float* src[kWindowTerms + kWindowOuts];
                float *out[kWindowOuts], *keep[kWindowOuts];
                const float* ahead[kWindowOuts];
                const int32_t from = (j - nl) % ringCols;
                for (int32_t o = 0; o < kWindowOuts; ++o) {
                    out[o] = Column(a, nSamp, j + o, r0);
                    keep[o] = slotFrom(from, nl + o);
                    // the columns two steps on; near the row's end those of the next tile
                    const int64_t col = last + 1 + kWindowOuts * (kAheadSteps - 1) + o;
                    if (col < nVar)
                        ahead[o] = Column(a, nSamp, static_cast<int32_t>(col), r0);
                    else if (int64_t{r0} + 2 * tr <= rEnd && col - nVar < nVar)
                        ahead[o] = Column(a, nSamp, static_cast<int32_t>(col - nVar), r0 + tr);
                    else
                        ahead[o] = out[o];
                }
                for (int32_t q = 0; q < nl; ++q)
                    src[q] = slotFrom(from, q);
                for (int32_t q = nl; q < len + kWindowOuts - 1; ++q)
                    src[q] = Column(a, nSamp, j - nl + q, r0);
                const bool fresh = scanned == last - kWindowOuts;
                const bool banded = WindowSums4(out, src, keep, c, nl, len, tr, ahead, hugeBits);
                if (fresh) {
                    scanned = static_cast<int32_t>(last);
                    if (banded)
                        lastMissing = scanned;
                }
                if (banded) {
                    // a missing value among the new columns: the four columns again, each value
                    // missing where its window holds one (the four columns' values are in the ring)
                    for (int32_t o = 0; o < kWindowOuts; ++o)
                        SGolayWithMissing(
                            out[o],
                            [&](int32_t k) -> const float* {
                                const int32_t col = j + o + k;
                                return col < j + kWindowOuts ? slot(col) : Column(a, nSamp, col, r0);
                            },
                            c, nl, nr, tr, miss);
                }
                j += kWindowOuts;
                continue;
            }
            float* col = Column(a, nSamp, j, r0);
            std::copy_n(col, tr, slot(j));
            if (j < nl || int64_t{j} + nr >= nVar) {
                std::fill_n(col, tr, miss);
            } else if (lastMissing < j - nl) {
                // The sum in window order, every term at once.
                WindowSums(col, window, j, nl, nr, c, tr);
            } else {
                // A missing value may lie in this window for some rows: those results are missing.
                SGolayWithMissing(
                    col, [&](int32_t k) { return window(j, k); }, c, nl, nr, tr, miss);
            }
            ++j;
        }
    }
}

/// Rows per block handed out to the threads of a split filter.
constexpr int32_t kSplitRows = 256;

} // namespace

void EDTSGOLAY(float* a, int32_t nSamp, int32_t nVar, int32_t nl, int32_t nr, int32_t m, int32_t ld, float* c,
               float* work, int32_t nWork, int32_t& status, const RowSplit& split)
{
    // Window sizes in 64 bits: nl + nr + 1 must not wrap past the checks.
    const int64_t len = int64_t{nl} + nr + 1;
    if (nWork != nVar)
        ReportInternalError("EDTSGOLAY 1");
    if (nVar < len)
        ReportInternalError("EDTSGOLAY 2");
    if (nl < 0)
        ReportInternalError("EDTSGOLAY 3");
    if (nr < 0)
        ReportInternalError("EDTSGOLAY 4");
    if (m < ld)
        ReportInternalError("EDTSGOLAY 5");
    if (m > kSGolayMaxOrder)
        ReportInternalError("EDTSGOLAY 6");
    if (len - 1 < m)
        ReportInternalError("EDTSGOLAY 7");

    if (c == nullptr || work == nullptr || nl < 0 || nr < 0 || nWork < len) {
        status = kKernelRefused;
        return;
    }
    if (const int32_t st = SGolayCoefficients(nl, nr, m, ld, c); st != 0) {
        status = st;
        return;
    }
    if (nSamp <= 0 || nVar <= 0)
        return;
    const uint32_t hugeBits = SGolayHugeBits(c, static_cast<int32_t>(len));

    const int32_t ringCols = SGolayRingCols(nl);
    // Row ranges side by side, each with a ring of its own; a range whose ring cannot be had is
    // filtered afterwards on this thread with the one below.
    std::vector<char> done;
    if (split && nSamp >= 2 * kSplitRows) {
        const int32_t blocks = (nSamp + kSplitRows - 1) / kSplitRows;
        done.assign(static_cast<size_t>(blocks), 0);
        split(static_cast<int64_t>(nSamp) * nVar, blocks, [&](int32_t first, int32_t last) {
            const int32_t rBegin = first * kSplitRows;
            const int32_t rEnd = static_cast<int32_t>(std::min<int64_t>(int64_t{last} * kSplitRows, nSamp));
            const int32_t rows = std::min(rEnd - rBegin, kSGolayTileRows);
            std::vector<float> ownRing;
            try {
                ownRing.resize(static_cast<size_t>(rows) * static_cast<size_t>(ringCols));
            } catch (const std::bad_alloc&) {
                return;
            }
            SGolayRows(a, nSamp, nVar, nl, nr, c, rBegin, rEnd, ownRing.data(), ringCols, rows, hugeBits);
            std::fill(done.begin() + first, done.begin() + last, char{1});
        });
        if (std::all_of(done.begin(), done.end(), [](char d) { return d != 0; }))
            return;
    }
    // The ring holds tiles of kSGolayTileRows rows when it can be had, so that a tile's window
    // of columns stays in the cache; otherwise the work array holds it.
    int32_t ringColsHere = ringCols;
    int32_t tileRows = std::min({nSamp, nWork / ringCols, kSGolayTileRows});
    if (tileRows < 1) {
        ringColsHere = nl + 1;
        tileRows = std::min(nSamp, nWork / ringColsHere);
    }
    float* ring = work;
    std::vector<float> ringStore;
    try {
        const int32_t rows =
            static_cast<int32_t>(std::min<int64_t>({nSamp, kSGolayTileRows, kRingFloats / ringCols}));
        if (rows > tileRows) {
            ringStore.resize(static_cast<size_t>(rows) * static_cast<size_t>(ringCols));
            ring = ringStore.data();
            ringColsHere = ringCols;
            tileRows = rows;
        }
    } catch (const std::bad_alloc&) {
        // the work array serves
    }
    if (done.empty()) {
        SGolayRows(a, nSamp, nVar, nl, nr, c, 0, nSamp, ring, ringColsHere, tileRows, hugeBits);
        return;
    }
    for (size_t blk = 0; blk < done.size(); ++blk)
        if (done[blk] == 0) {
            const int32_t rBegin = static_cast<int32_t>(blk) * kSplitRows;
            const int32_t rEnd = static_cast<int32_t>(std::min<int64_t>(int64_t{rBegin} + kSplitRows, nSamp));
            SGolayRows(a, nSamp, nVar, nl, nr, c, rBegin, rEnd, ring, ringColsHere,
                       std::min(tileRows, kSplitRows), hugeBits);
        }
}

VEL_CLONES void ScatterEveryOther(const float* __restrict in, float* __restrict col, int32_t n)
{
    int32_t q = 0;
    for (; q + 17 <= n; q += 16) {
        const V16f v = *reinterpret_cast<const V16fu*>(in + q);
        V16fu* lo = reinterpret_cast<V16fu*>(col + 2 * q);
        V16fu* hi = reinterpret_cast<V16fu*>(col + 2 * q + 16);
        *lo = __builtin_shufflevector(*lo, v, 16, 1, 17, 3, 18, 5, 19, 7, 20, 9, 21, 11, 22, 13, 23, 15);
        *hi = __builtin_shufflevector(*hi, v, 24, 1, 25, 3, 26, 5, 27, 7, 28, 9, 29, 11, 30, 13, 31, 15);
    }
    for (; q < n; ++q)
        col[2 * q] = in[q];
}

namespace {

/// out[q] = col[2 q], q < n (the vectors read no further than col[2 (n - 1)]), with the 2 n floats
/// from `ahead` on fetched into the cache on the way: true when one of the values is missing or
/// has magnitude bits above hugeBits.
VEL_CLONES bool GatherEveryOther(const float* __restrict col, float* __restrict out, int32_t n,
                                 const float* ahead, uint32_t hugeBits)
{
    V16u low = ~V16u{}; // smallest bits(v) - kBandBase
    V16u big = {};      // largest magnitude bits
    int32_t q = 0;
    for (; q + 17 <= n; q += 16) {
        __builtin_prefetch(ahead + 2 * q, 0, 2);
        __builtin_prefetch(ahead + 2 * q + 16, 0, 2);
        const V16f a = *reinterpret_cast<const V16fu*>(col + 2 * q);
        const V16f b = *reinterpret_cast<const V16fu*>(col + 2 * q + 16);
        const V16f v =
            __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        *reinterpret_cast<V16fu*>(out + q) = v;
        const V16u d = reinterpret_cast<V16u>(v) - kBandBase;
        low = d < low ? d : low;
        const V16u g = reinterpret_cast<V16u>(v) & 0x7fffffffu;
        big = g > big ? g : big;
    }
    bool any = false;
    for (int u = 0; u < 16; ++u)
        any = any || low[u] < kBandWidth || big[u] > hugeBits;
    for (; q < n; ++q) {
        out[q] = col[2 * q];
        any = any || Missing(out[q]) || MagnitudeBits(out[q]) > hugeBits;
    }
    return any;
}

/// Rows of the blocks of the every-other-row filter handed out to threads, and of its tiles: long
/// tiles read longer runs of each column from memory.
constexpr int32_t kEveryOtherRows = 256;
constexpr int32_t kEveryOtherTileRows = 2048;

/// Slots of the ring of the every-other-row filter: the window of a step of kWindowOuts columns,
/// then kWindowOuts for the results.
inline int64_t EveryOtherRingCols(int32_t nl, int32_t nr)
{
    return int64_t{nl} + nr + 1 + 2 * kWindowOuts - 1;
}

/// The Savitzky-Golay filter of rows rBegin..rEnd-1 of the block whose column k holds the values
/// cols[k][2 i], in tiles of tileRows rows: each column of a tile is copied into the ring as the
/// windows reach it (column col in slot col % (len + 3)), and the results go from the last
/// kWindowOuts slots back into every other row. The same sums, in the same order, as SGolayRows.
void SGolayEveryOtherRows(float* const* cols, int32_t nVar, int32_t nl, int32_t nr, const float* c,
                          int32_t rBegin, int32_t rEnd, float* ring, int32_t tileRows, uint32_t hugeBits)
{
    const int32_t len = nl + nr + 1;
    const int32_t ringCols = len + kWindowOuts - 1;
    float* const outSlots = ring + static_cast<ptrdiff_t>(ringCols) * tileRows;
    const float miss = MISSVAL();
    auto slot = [&](int32_t col) { return ring + static_cast<ptrdiff_t>(col % ringCols) * tileRows; };
    for (int32_t r0 = rBegin; r0 < rEnd; r0 += tileRows) {
        const int32_t tr = std::min(tileRows, rEnd - r0);
        auto cells = [&](int32_t col) { return cols[col] + 2 * static_cast<ptrdiff_t>(r0); };
        int32_t copied = -1;      // last column copied into the ring
        int32_t lastMissing = -1; // last copied column holding a missing value
        auto copy = [&](int64_t upTo) {
            const int32_t to = static_cast<int32_t>(std::min<int64_t>(upTo, nVar - 1));
            while (copied < to) {
                ++copied;
                float* p = slot(copied);
                if (GatherEveryOther(cells(copied), p, tr,
                                     cells(std::min(copied + 2 * kWindowOuts, nVar - 1)), hugeBits))
                    lastMissing = copied;
            }
        };
        for (int32_t j = 0; j < nVar;) {
            const int64_t last = int64_t{j} + kWindowOuts - 1 + nr;
            if (j >= nl && len >= kWindowOuts && len <= kWindowTerms && last < nVar) {
                copy(last);
                if (lastMissing < j - nl) {
                    const float* src[kWindowTerms + kWindowOuts];
                    float* out[kWindowOuts];
                    const float* ahead[kWindowOuts];
                    for (int32_t q = 0; q < len + kWindowOuts - 1; ++q)
                        src[q] = slot(j - nl + q);
                    for (int32_t o = 0; o < kWindowOuts; ++o)
                        ahead[o] = out[o] = outSlots + static_cast<ptrdiff_t>(o) * tileRows;
                    WindowSums4(out, src, nullptr, c, nl, len, tr, ahead, hugeBits);
                    for (int32_t o = 0; o < kWindowOuts; ++o)
                        ScatterEveryOther(out[o], cells(j + o), tr);
                    j += kWindowOuts;
                    continue;
                }
            }
            copy(int64_t{j} + nr);
            float* out = outSlots;
            if (j < nl || int64_t{j} + nr >= nVar) {
                std::fill_n(out, tr, miss);
            } else if (lastMissing < j - nl && len <= kWindowTerms) {
                const float* src[kWindowTerms];
                for (int32_t q = 0; q < len; ++q)
                    src[q] = slot(j - nl + q);
                WindowSumsOf(out, src, len, c, tr);
            } else {
                // a missing value may lie in this window for some rows (or the window is long):
                // each sum with the missing test
                SGolayWithMissing(
                    out, [&](int32_t k) -> const float* { return slot(j + k); }, c, nl, nr, tr, miss);
            }
            ScatterEveryOther(out, cells(j), tr);
            ++j;
        }
    }
}

} // namespace

void EDTSGOLAYEVERYOTHER(float* const* cols, int32_t nSamp, int32_t nVar, int32_t nl, int32_t nr, int32_t m,
                         int32_t ld, float* c, int32_t& status, const RowSplit& split)
{
    if (cols == nullptr || c == nullptr || nl < 0 || nr < 0 || m < ld || m > kSGolayMaxOrder ||
        int64_t{nl} + nr < m || nVar < int64_t{nl} + nr + 1) {
        status = kKernelRefused;
        return;
    }
    if (const int32_t st = SGolayCoefficients(nl, nr, m, ld, c); st != 0) {
        status = st;
        return;
    }
    if (nSamp <= 0 || nVar <= 0)
        return;
    const uint32_t hugeBits = SGolayHugeBits(c, nl + nr + 1);
    const int64_t ringCols = EveryOtherRingCols(nl, nr);
    const int32_t tileRows =
        static_cast<int32_t>(std::min<int64_t>({nSamp, kEveryOtherTileRows, kRingFloats / ringCols}));
    // the calling thread's ring first: without it nothing changes
    std::unique_ptr<float[]> ring(
        tileRows >= 1 ? new (std::nothrow) float[size_t(ringCols) * size_t(tileRows)] : nullptr);
    if (!ring) {
        status = kKernelRefused;
        return;
    }
    const int32_t blocks = (nSamp + kEveryOtherRows - 1) / kEveryOtherRows;
    if (!split || blocks < 2) {
        SGolayEveryOtherRows(cols, nVar, nl, nr, c, 0, nSamp, ring.get(), tileRows, hugeBits);
        return;
    }
    // Blocks side by side, each range with a ring of its own; a range whose ring cannot be had is
    // filtered afterwards on this thread.
    std::vector<char> done(static_cast<size_t>(blocks), 0);
    split(static_cast<int64_t>(nSamp) * nVar, blocks, [&](int32_t first, int32_t last) {
        const int32_t rBegin = first * kEveryOtherRows;
        const int32_t rEnd = static_cast<int32_t>(std::min<int64_t>(int64_t{last} * kEveryOtherRows, nSamp));
        const int32_t rows = std::min(rEnd - rBegin, tileRows);
        std::unique_ptr<float[]> own(new (std::nothrow) float[size_t(ringCols) * size_t(rows)]);
        if (!own)
            return;
        SGolayEveryOtherRows(cols, nVar, nl, nr, c, rBegin, rEnd, own.get(), rows, hugeBits);
        std::fill(done.begin() + first, done.begin() + last, char{1});
    });
    for (int32_t blk = 0; blk < blocks; ++blk)
        if (done[size_t(blk)] == 0) {
            const int32_t rEnd =
                static_cast<int32_t>(std::min<int64_t>(int64_t{blk + 1} * kEveryOtherRows, nSamp));
            SGolayEveryOtherRows(cols, nVar, nl, nr, c, blk * kEveryOtherRows, rEnd, ring.get(), tileRows,
                                 hugeBits);
        }
}

// ---- averaging of groups -------------------------------------------------------------------------

void AVERAGEROWS(float* a, int32_t n1, int32_t n2, int32_t f, int32_t g)
{
    for (int32_t j = 0; j < n2; ++j) {
        float* col = a + static_cast<ptrdiff_t>(j) * n1;
        for (int32_t grp = 0; grp < g; ++grp) {
            const int32_t r = grp * f;
            if (r >= n1)
                break;
            float sum = 0.0f;
            int32_t count = 0;
            const int32_t end = static_cast<int32_t>(std::min<int64_t>(int64_t{r} + f, n1));
            for (int32_t i = r; i < end; ++i)
                if (!Missing(col[i])) {
                    sum += col[i];
                    ++count;
                }
            col[r] = count > 0 ? sum / static_cast<float>(count) : MISSVAL();
        }
    }
}

void AVERAGECOLS(float* a, int32_t n1, int32_t n2, int32_t f, int32_t g)
{
    for (int32_t i = 0; i < n1; ++i) {
        for (int32_t grp = 0; grp < g; ++grp) {
            const int32_t c0 = grp * f;
            if (c0 >= n2)
                break;
            float sum = 0.0f;
            int32_t count = 0;
            const int32_t end = static_cast<int32_t>(std::min<int64_t>(int64_t{c0} + f, n2));
            for (int32_t j = c0; j < end; ++j) {
                const float v = a[i + static_cast<ptrdiff_t>(j) * n1];
                if (!Missing(v)) {
                    sum += v;
                    ++count;
                }
            }
            a[i + static_cast<ptrdiff_t>(c0) * n1] = count > 0 ? sum / static_cast<float>(count) : MISSVAL();
        }
    }
}

void EDTAVERAGE(float* a, int32_t n1, int32_t n2, int32_t mode, int32_t f, int32_t& status)
{
    status = 0;
    if (mode != 1 && mode != 2) {
        ReportInternalError("EDTAVERAGE");
        mode = 2;
    }
    if (f < 1) {
        status = kKernelRefused;
        return;
    }
    if (n1 <= 0 || n2 <= 0)
        return;
    if (mode == 1)
        AVERAGEROWS(a, n1, n2, f, (n1 - 1) / f + 1);
    else
        AVERAGECOLS(a, n1, n2, f, (n2 - 1) / f + 1);
}
