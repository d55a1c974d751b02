#include "kernels/MscKernel.h"
#include "base/Clones.h"
#include "base/Lanes.h"

#include "base/Assert.h"
#include "kernels/EngineSupport.h"
#include "kernels/TransformGuards.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VEL_MSC_FMA 1
#endif

namespace {

inline bool Missing(float v)
{
    return InMissingBand(v);
}

inline bool Included(const int32_t* flags, int32_t i)
{
    return flags == nullptr || flags[i] == 0;
}

inline const float* Col(const float* x, int32_t n, int32_t j)
{
    return x + static_cast<ptrdiff_t>(j) * n;
}

inline float* Col(float* x, int32_t n, int32_t j)
{
    return x + static_cast<ptrdiff_t>(j) * n;
}

/// How far ahead, in floats, a sweep down several columns at once asks for each column's cells:
/// with four or more columns read side by side the processor's own look-ahead falls behind.
constexpr ptrdiff_t kStreamAhead = 512;

/// Asks for the cache line kStreamAhead floats past p (a hint: the address is never read, and may
/// lie past the block).
inline void StreamAhead(const float* p)
{
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(p) +
                                                     static_cast<uintptr_t>(kStreamAhead) * sizeof(float)),
                       0, 3);
}

/// Sums that run down a column are kept in this many partial sums, so that they stream; every
/// partial sum and their total are single precision.
constexpr int kLanes = 8;

/// Missing cells of one column, among the included samples and among the left-out ones, and its
/// cells (of every sample) whose magnitude is not within the fit's bound (not finite included).
struct SMissingCount {
    int32_t nIncluded = 0;
    int32_t nLeftOut = 0;
    int32_t nLarge = 0;
};

/// 1 when the magnitude of v is not within `limit` (NaN too).
inline int32_t Large(float v, float limit)
{
    return std::fabs(v) <= limit ? 0 : 1;
}

VEL_CLONES void CountMissing(const float* col, int32_t n, const int32_t* sampleFlags, float limit,
                             SMissingCount& count)
{
    int32_t nIncluded = 0, nLeftOut = 0, nLarge = 0;
    if (sampleFlags == nullptr) {
        for (int32_t i = 0; i < n; ++i) {
            nIncluded += Missing(col[i]) ? 1 : 0;
            nLarge += Large(col[i], limit);
        }
    } else {
        for (int32_t i = 0; i < n; ++i) {
            const int32_t miss = Missing(col[i]) ? 1 : 0;
            const int32_t in = sampleFlags[i] == 0 ? 1 : 0;
            nIncluded += miss & in;
            nLeftOut += miss & (1 - in);
            nLarge += Large(col[i], limit);
        }
    }
    count.nIncluded += nIncluded;
    count.nLeftOut += nLeftOut;
    count.nLarge += nLarge;
}

/// Sum over the included rows of col[i] / div.
VEL_CLONES float IncludedColumnSum(const float* col, int32_t n, const int32_t* sampleFlags, float div)
{
    float lane[kLanes] = {};
    int32_t i = 0;
    if (sampleFlags == nullptr) {
        for (; i + kLanes <= n; i += kLanes)
            for (int l = 0; l < kLanes; ++l)
                lane[l] += col[i + l] / div;
    } else {
        for (; i + kLanes <= n; i += kLanes)
            for (int l = 0; l < kLanes; ++l)
                lane[l] += sampleFlags[i + l] == 0 ? col[i + l] / div : 0.0f;
    }
    float sum = 0.0f;
    for (int l = 0; l < kLanes; ++l)
        sum += lane[l];
    for (; i < n; ++i)
        if (Included(sampleFlags, i))
            sum += col[i] / div;
    return sum;
}

/// With every sample included: the column sum of col[i] / divCol (as IncludedColumnSum), the row
/// means s[i] += col[i] / divRow and the missing count, in one loop.
VEL_CLONES float ColumnSumRowMeansAndMissing(const float* __restrict col, int32_t n, float divCol,
                                             float divRow, float* __restrict s, float limit,
                                             SMissingCount& count)
{
    float lane[kLanes] = {};
    int32_t nMissing = 0, nLarge = 0;
    int32_t i = 0;
    for (; i + kLanes <= n; i += kLanes)
        for (int l = 0; l < kLanes; ++l) {
            const float v = col[i + l];
            lane[l] += v / divCol;
            s[i + l] += v / divRow;
            nMissing += Missing(v) ? 1 : 0;
            nLarge += Large(v, limit);
        }
    float sum = 0.0f;
    for (int l = 0; l < kLanes; ++l)
        sum += lane[l];
    for (; i < n; ++i) {
        sum += col[i] / divCol;
        s[i] += col[i] / divRow;
        nMissing += Missing(col[i]) ? 1 : 0;
        nLarge += Large(col[i], limit);
    }
    count.nIncluded += nMissing;
    count.nLarge += nLarge;
    return sum;
}

constexpr uint32_t Bits(float v)
{
    return std::bit_cast<uint32_t>(v);
}

/// Adds to nMiss the lanes of v that are missing and to nLarge those whose magnitude is beyond
/// the bound, as Missing and Large tell, by the bit patterns (a missing value is a negative number
/// strictly between the band's ends; a magnitude beyond a non-negative bound, NaN included, has
/// larger bits than the bound). A macro, so that each clone has it in its own registers.
#define VEL_MSC_COUNT(v, nMiss, nLarge)                                                                      \
    do {                                                                                                     \
        V16u u_;                                                                                             \
        std::memcpy(&u_, &(v), sizeof u_);                                                                   \
        const V16u w_ = u_ - (V16u{} + (Bits(kMissBandHighF) + 1u));                                         \
        (nMiss) += ((w_ - (V16u{} + (Bits(kMissBandLowF) - Bits(kMissBandHighF) - 1u))) & ~w_) >> 31;        \
        (nLarge) += ((V16u{} + Bits(limit)) - (u_ & (V16u{} + 0x7fffffffu))) >> 31;                          \
    } while (false)

/// The column sums of the four columns col[0..3], each as IncludedColumnSum with every sample
/// included, in its own eight lanes (two columns share a register), then their missing cells.
VEL_CLONES void ColumnSumsAndMissing4(const float* const* col, int32_t n, float divCol, float* sums,
                                      float limit, SMissingCount& count)
{
    const float* c0 = col[0];
    const float* c1 = col[1];
    const float* c2 = col[2];
    const float* c3 = col[3];
    V16f l01 = {}, l23 = {};
    V16u nMiss = {}, nLarge = {};
    const V16f div = V16f{} + divCol;
    int32_t i = 0;
    for (; i + kLanes <= n; i += kLanes) {
        // rows i..i+7 of two columns side by side
        V8f h0, h1, h2, h3;
        std::memcpy(&h0, c0 + i, sizeof h0);
        std::memcpy(&h1, c1 + i, sizeof h1);
        std::memcpy(&h2, c2 + i, sizeof h2);
        std::memcpy(&h3, c3 + i, sizeof h3);
        const V16f v01 =
            __builtin_shufflevector(h0, h1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const V16f v23 =
            __builtin_shufflevector(h2, h3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        l01 += v01 / div;
        l23 += v23 / div;
        VEL_MSC_COUNT(v01, nMiss, nLarge);
        VEL_MSC_COUNT(v23, nMiss, nLarge);
    }
    int32_t nMissing = 0, nBeyond = 0;
    for (int l = 0; l < 2 * kLanes; ++l) {
        nMissing += static_cast<int32_t>(nMiss[l]);
        nBeyond += static_cast<int32_t>(nLarge[l]);
    }
    const float* c[4] = {c0, c1, c2, c3};
    for (int q = 0; q < 4; ++q) {
        const V16f& lanes = q < 2 ? l01 : l23;
        float sum = 0.0f;
        for (int l = 0; l < kLanes; ++l)
            sum += lanes[(q % 2) * kLanes + l];
        for (int32_t t = i; t < n; ++t) {
            sum += c[q][t] / divCol;
            nMissing += Missing(c[q][t]) ? 1 : 0;
            nBeyond += Large(c[q][t], limit);
        }
        sums[q] = sum;
    }
    count.nIncluded += nMissing;
    count.nLarge += nBeyond;
}

/// The end of a four-column sweep from row i on: a last group of eight rows into each column's
/// lanes, the column sums from the lanes, and the rows after the groups with their counts.
inline void FinishColumnSums4(const float* const* col, int32_t i, int32_t n, float divCol, float divRow,
                              float (&lanes)[4][kLanes], float* __restrict s, float* sums, float limit,
                              int32_t nMissing, int32_t nBeyond, SMissingCount& count)
{
    const int32_t n8 = n / kLanes * kLanes;
    for (int q = 0; q < 4; ++q) {
        for (int l = 0; i + l < n8; ++l)
            lanes[q][l] += col[q][i + l] / divCol;
        float sum = 0.0f;
        for (int l = 0; l < kLanes; ++l)
            sum += lanes[q][l];
        for (int32_t t = n8; t < n; ++t)
            sum += col[q][t] / divCol;
        sums[q] = sum;
    }
    for (; i < n; ++i)
        for (int q = 0; q < 4; ++q) {
            s[i] += col[q][i] / divRow;
            nMissing += Missing(col[q][i]) ? 1 : 0;
            nBeyond += Large(col[q][i], limit);
        }
    count.nIncluded += nMissing;
    count.nLarge += nBeyond;
}

/// With every sample included, the four columns col[0..3] in one loop over their rows: each
/// column's sum of col[i] / divCol (as IncludedColumnSum, in its own eight lanes), the row means
/// s[i] += col[i] / divRow taking the four columns in their order, and the missing cells.
VEL_CLONES void ColumnSumsRowMeansAndMissing4(const float* const* col, int32_t n, float divCol, float divRow,
                                              float* __restrict s, float* sums, float limit,
                                              SMissingCount& count)
{
    const V16f dc = V16f{} + divCol, dr = V16f{} + divRow;
    V8f lane[4] = {};
    V16u nMiss = {}, nLarge = {};
    int32_t i = 0;
    for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
        V16f v[4], sv;
        for (int q = 0; q < 4; ++q) {
            StreamAhead(col[q] + i);
            std::memcpy(&v[q], col[q] + i, sizeof(V16f));
        }
        std::memcpy(&sv, s + i, sizeof sv);
        for (int q = 0; q < 4; ++q) {
            const V16f t = v[q] / dc;
            lane[q] += __builtin_shufflevector(t, t, 0, 1, 2, 3, 4, 5, 6, 7);
            lane[q] += __builtin_shufflevector(t, t, 8, 9, 10, 11, 12, 13, 14, 15);
            sv += v[q] / dr;
            VEL_MSC_COUNT(v[q], nMiss, nLarge);
        }
        std::memcpy(s + i, &sv, sizeof sv);
    }
    int32_t nMissing = 0, nBeyond = 0;
    for (int l = 0; l < 2 * kLanes; ++l) {
        nMissing += static_cast<int32_t>(nMiss[l]);
        nBeyond += static_cast<int32_t>(nLarge[l]);
    }
    alignas(32) float l8[4][kLanes];
    std::memcpy(l8, lane, sizeof l8);
    FinishColumnSums4(col, i, n, divCol, divRow, l8, s, sums, limit, nMissing, nBeyond, count);
}

#undef VEL_MSC_COUNT

/// A divisor of a whole sweep whose quotients come without the divider: v / b as
/// fma(v, hi, v * lo) with hi = 1 / b and lo the rest of the reciprocal, the sign of v put back on
/// a zero. Usable when that gives the bits of the division for every significand (checked once
/// for each divisor); the products and the quotient then scale with v over the cells from
/// kFastMin to the largest finite float, and zeros keep their sign.
struct SReciprocal {
    float hi = 0.0f;
    float lo = 0.0f;
    bool bExact = false;
};

/// The smallest magnitude of a non-zero cell that such a quotient takes.
constexpr float kFastMin = 0x1p-30f;
/// The cells from which a sweep takes the reciprocals: the check of a divisor costs about as
/// much as the divisions of a few million cells.
constexpr int64_t kFastCells = int64_t{1} << 20;

#ifdef VEL_MSC_FMA
bool HasFma()
{
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}

/// True when fma(a, hi, a * lo) == a / b for every a of [1, 2).
__attribute__((target("avx2,fma"))) bool ReciprocalExact(float b, float hi, float lo)
{
    const __m256 vb = _mm256_set1_ps(b), vh = _mm256_set1_ps(hi), vl = _mm256_set1_ps(lo);
    const __m256i step = _mm256_set1_epi32(8);
    __m256i bits = _mm256_add_epi32(_mm256_set1_epi32(0x3f800000), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    __m256i diff = _mm256_setzero_si256();
    for (int32_t k = 0; k < (1 << 23); k += 8) {
        const __m256 a = _mm256_castsi256_ps(bits);
        const __m256 q = _mm256_div_ps(a, vb);
        const __m256 f = _mm256_fmadd_ps(a, vh, _mm256_mul_ps(a, vl));
        diff = _mm256_or_si256(diff, _mm256_xor_si256(_mm256_castps_si256(q), _mm256_castps_si256(f)));
        bits = _mm256_add_epi32(bits, step);
    }
    return _mm256_testz_si256(diff, diff) != 0;
}
#endif

/// The reciprocal of b, with bExact where its quotients may replace the divisions (a divisor
/// from 1 to 2^31; the answers of the last few divisors are kept).
SReciprocal Reciprocal(float b)
{
    SReciprocal rec;
#ifdef VEL_MSC_FMA
    if (!HasFma() || !(b >= 1.0f && b <= 0x1p31f))
        return rec;
    rec.hi = 1.0f / b;
    rec.lo = static_cast<float>(1.0 / static_cast<double>(b) - static_cast<double>(rec.hi));
    // the products v * lo stay normal numbers
    if (rec.lo != 0.0f && !(std::fabs(rec.lo) >= 0x1p-90f))
        return rec;
    struct SKnown {
        float b = 0.0f;
        bool bExact = false;
    };
    static std::mutex mutex;
    static std::array<SKnown, 8> known;
    static size_t next = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const SKnown& k : known)
            if (k.b == b) {
                rec.bExact = k.bExact;
                return rec;
            }
    }
    rec.bExact = ReciprocalExact(b, rec.hi, rec.lo);
    std::lock_guard<std::mutex> lock(mutex);
    known[next] = {b, rec.bExact};
    next = (next + 1) % known.size();
#else
    (void)b;
#endif
    return rec;
}

#ifdef VEL_MSC_FMA
/// ColumnSumsRowMeansAndMissing4 with the quotients of two exact reciprocals (see SReciprocal),
/// except that the counts of missing and large cells only tell whether there are any (1 or 0
/// each, all the fit asks of them); unsafe is set when a cell lies outside the reciprocals' range
/// (non-zero below kFastMin, infinite, NaN), whose quotients may differ from the divisions.
__attribute__((target("avx2,fma"))) void
ColumnSumsRowMeansAndMissing4Fma(const float* const* col, int32_t n, float divCol, float divRow,
                                 const SReciprocal& rc, const SReciprocal& rr, float* __restrict s,
                                 float* sums, float limit, SMissingCount& count, bool& unsafe)
{
    const __m256 ch = _mm256_set1_ps(rc.hi), cl = _mm256_set1_ps(rc.lo);
    const __m256 rh = _mm256_set1_ps(rr.hi), rl = _mm256_set1_ps(rr.lo);
    const __m256i absMask = _mm256_set1_epi32(0x7fffffff), signMask = _mm256_set1_epi32(int32_t(0x80000000u));
    const __m256i missA = _mm256_set1_epi32(int32_t(Bits(kMissBandHighF) + 1u));
    const __m256i missB = _mm256_set1_epi32(int32_t(Bits(kMissBandLowF) - Bits(kMissBandHighF) - 1u));
    const __m256i one = _mm256_set1_epi32(1);
    __m256 lane[4];
    for (__m256& l : lane)
        l = _mm256_setzero_ps();
    // the sign bit of anyMiss is set by a missing cell; maxAbs is the largest magnitude's bits (a
    // NaN's above every number's), minLess the smallest of a magnitude's bits less one (a zero
    // wraps to the top)
    __m256i anyMiss = _mm256_setzero_si256(), maxAbs = _mm256_setzero_si256(),
            minLess = _mm256_set1_epi32(-1);
    int32_t i = 0;
    for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
        __m256 v[4][2];
        for (int q = 0; q < 4; ++q) {
            StreamAhead(col[q] + i);
            v[q][0] = _mm256_loadu_ps(col[q] + i);
            v[q][1] = _mm256_loadu_ps(col[q] + i + kLanes);
        }
        __m256 sv[2] = {_mm256_loadu_ps(s + i), _mm256_loadu_ps(s + i + kLanes)};
        for (int q = 0; q < 4; ++q) {
            for (int h = 0; h < 2; ++h) {
                const __m256 a = v[q][h];
                const __m256i u = _mm256_castps_si256(a);
                const __m256 sign = _mm256_castsi256_ps(_mm256_and_si256(u, signMask));
                const __m256 t = _mm256_or_ps(_mm256_fmadd_ps(a, ch, _mm256_mul_ps(a, cl)), sign);
                lane[q] = _mm256_add_ps(lane[q], t);
                sv[h] =
                    _mm256_add_ps(sv[h], _mm256_or_ps(_mm256_fmadd_ps(a, rh, _mm256_mul_ps(a, rl)), sign));
                const __m256i w = _mm256_sub_epi32(u, missA);
                anyMiss = _mm256_or_si256(anyMiss, _mm256_andnot_si256(w, _mm256_sub_epi32(w, missB)));
                const __m256i au = _mm256_and_si256(u, absMask);
                maxAbs = _mm256_max_epu32(maxAbs, au);
                minLess = _mm256_min_epu32(minLess, _mm256_sub_epi32(au, one));
            }
        }
        _mm256_storeu_ps(s + i, sv[0]);
        _mm256_storeu_ps(s + i + kLanes, sv[1]);
    }
    alignas(32) uint32_t cm[8], cx[8], cn[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(cm), anyMiss);
    _mm256_store_si256(reinterpret_cast<__m256i*>(cx), maxAbs);
    _mm256_store_si256(reinterpret_cast<__m256i*>(cn), minLess);
    int32_t nMissing = 0, nBeyond = 0;
    for (int l = 0; l < kLanes; ++l) {
        nMissing |= static_cast<int32_t>(cm[l] >> 31);
        nBeyond |= cx[l] > Bits(limit) ? 1 : 0;
        unsafe = unsafe || cx[l] > Bits(std::numeric_limits<float>::max()) || cn[l] < Bits(kFastMin) - 1u;
    }
    alignas(32) float l8[4][kLanes];
    for (int q = 0; q < 4; ++q)
        _mm256_store_ps(l8[q], lane[q]);
    FinishColumnSums4(col, i, n, divCol, divRow, l8, s, sums, limit, nMissing, nBeyond, count);
}
#endif

/// How far, relative to the mean magnitude of a given reference, its mean over the included
/// variables may lie from the given mean and still be that mean rounded otherwise.
constexpr double kGivenMeanTolerance = 1e-4;

/// How far within rounding of a sample's level a fitted slope's part may lie and still count
/// as none, in single-precision steps (the numerator of a constant spectrum lies some orders of
/// magnitude below one step; a slope whose part spans a few steps of the level is kept).
constexpr double kSlopeNoiseSteps = 1.0;

/// The slope num / den of a fit with an offset, by the guarded division; 0 (no slope) when num is
/// within the rounding of the sample's level: |num| <= kSlopeNoiseSteps eps |level| sumAbsD, with
/// sumAbsD the sum of the reference deviations' magnitudes. A constant spectrum then has no slope
/// (its corrected row is missing) instead of one made of rounding noise.
inline float OffsetFitSlope(float num, float den, float level, double sumAbsD, bool& ok)
{
    const float b = GuardedDivide(num, den, ok);
    if (ok && std::fabs(static_cast<double>(num)) <= kSlopeNoiseSteps *
                                                         std::numeric_limits<float>::epsilon() *
                                                         std::fabs(static_cast<double>(level)) * sumAbsD)
        return 0.0f;
    return b;
}

/// The fit of the general case (after "DOMSC 3" or with a reference that lacks values): every sum
/// leaves out missing cells, and a sample is fitted over the included variables it has.
void FitWithMissing(const float* x, int32_t n, int32_t m, float* a, float* b, float* s,
                    const int32_t* sampleFlags, const int32_t* varFlags, float* r, float& rbar,
                    bool bComputeRef, int32_t corrType, int32_t& status)
{
    if (bComputeRef) {
        double cells = 0.0;
        for (int32_t j = 0; j < m; ++j) {
            r[j] = MISSVAL();
            if (!Included(varFlags, j))
                continue;
            const float* col = Col(x, n, j);
            int32_t count = 0;
            for (int32_t i = 0; i < n; ++i)
                count += Included(sampleFlags, i) && !Missing(col[i]) ? 1 : 0;
            if (count == 0)
                continue;
            float sum = 0.0f;
            for (int32_t i = 0; i < n; ++i)
                if (Included(sampleFlags, i) && !Missing(col[i]))
                    sum += col[i] / static_cast<float>(count);
            r[j] = sum;
            cells += count;
        }
        if (cells == 0.0) {
            status = MSC_STATUS_NO_SOLUTION;
            return;
        }
        float sum = 0.0f;
        const float fCells = static_cast<float>(cells);
        for (int32_t j = 0; j < m; ++j) {
            if (!Included(varFlags, j) || Missing(r[j]))
                continue;
            const float* col = Col(x, n, j);
            for (int32_t i = 0; i < n; ++i)
                if (Included(sampleFlags, i) && !Missing(col[i]))
                    sum += col[i] / fCells;
        }
        rbar = sum;
    }
    if (corrType == MSC_TYPE_SLOPE)
        rbar = 0.0f;
    auto used = [&](int32_t j) { return Included(varFlags, j) && !Missing(r[j]); };

    // Each sample is fitted by least squares over the variables it has: its own means of x and
    // of the reference over those variables centre the fit.
    for (int32_t i = 0; i < n; ++i) {
        auto value = [&](int32_t j) { return x[i + static_cast<ptrdiff_t>(j) * n]; };
        int32_t count = 0;
        for (int32_t j = 0; j < m; ++j)
            count += used(j) && !Missing(value(j)) ? 1 : 0;
        if (count == 0) {
            s[i] = a[i] = b[i] = MISSVAL();
            continue;
        }
        const float fCount = static_cast<float>(count);
        float xMean = 0.0f, rMean = 0.0f;
        if (corrType != MSC_TYPE_SLOPE) {
            for (int32_t j = 0; j < m; ++j)
                if (used(j) && !Missing(value(j))) {
                    xMean += value(j) / fCount;
                    rMean += r[j] / fCount;
                }
        }
        s[i] = xMean;
        float num = 0.0f, den = 0.0f;
        double sumAbsD = 0.0;
        for (int32_t j = 0; j < m; ++j) {
            if (!used(j) || Missing(value(j)))
                continue;
            num += (value(j) - xMean) * (r[j] - rMean);
            den += (r[j] - rMean) * (r[j] - rMean);
            sumAbsD += std::fabs(static_cast<double>(r[j] - rMean));
        }
        if (corrType == MSC_TYPE_OFFSET) {
            b[i] = 1.0f;
        } else {
            bool ok = false;
            b[i] = corrType == MSC_TYPE_SLOPE ? GuardedDivide(num, den, ok)
                                              : OffsetFitSlope(num, den, xMean, sumAbsD, ok);
            if (!ok) {
                status = MSC_STATUS_NO_SOLUTION;
                return;
            }
        }
        a[i] = corrType == MSC_TYPE_SLOPE ? 0.0f : xMean - b[i] * rMean;
    }
}

/// The reference values (with bComputeRef) and the missing cells of the included columns
/// cols[q0..q1-1]; a count goes to its column or, for four columns taken together, to the first
/// of them.
VEL_CLONES
void ReferenceColumns(const float* x, int32_t n, const std::vector<int32_t>& cols, size_t q0, size_t q1,
                      const int32_t* sampleFlags, float ff, bool bComputeRef, float limit, float* r,
                      SMissingCount* count)
{
    size_t q = q0;
    if (bComputeRef && sampleFlags == nullptr)
        for (; q + 4 <= q1; q += 4) {
            const float* c[4] = {Col(x, n, cols[q]), Col(x, n, cols[q + 1]), Col(x, n, cols[q + 2]),
                                 Col(x, n, cols[q + 3])};
            float sums[4];
            ColumnSumsAndMissing4(c, n, ff, sums, limit, count[cols[q]]);
            for (size_t t = 0; t < 4; ++t)
                r[cols[q + t]] = sums[t];
        }
    for (; q < q1; ++q) {
        const float* col = Col(x, n, cols[q]);
        if (bComputeRef)
            r[cols[q]] = IncludedColumnSum(col, n, sampleFlags, ff);
        CountMissing(col, n, sampleFlags, limit, count[cols[q]]);
    }
}

/// Brings rows i0..i1-1 of a column towards the core: into every cache level (for the sweep
/// that is about to use them) or, with bLater, into the outer ones (for the next block of rows).
inline void PrefetchRows(const float* col, int32_t i0, int32_t i1, bool bLater = false)
{
    constexpr uintptr_t kLine = 64;
    uintptr_t p = reinterpret_cast<uintptr_t>(col + i0) & ~(kLine - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(col + i1);
    for (; p < end; p += kLine) {
        if (bLater)
            __builtin_prefetch(reinterpret_cast<const void*>(p), 0, 2);
        else
            __builtin_prefetch(reinterpret_cast<const void*>(p), 0, 3);
    }
}

/// How many groups of four columns ahead the first sweep over a block of rows brings its cells in.
constexpr size_t kPrefetchAhead = 4;

/// s[i] += x[i][j] / fe over the included columns cols[] in order, rows i0..i1-1, four columns
/// at a time.
VEL_CLONES
void AddRowMeans(const float* x, int32_t n, const std::vector<int32_t>& cols, float fe, int32_t i0,
                 int32_t i1, float* __restrict s, bool bPrefetch = false)
{
    const size_t m = cols.size();
    size_t q = 0;
    for (; q + 4 <= m; q += 4) {
        const float* __restrict c0 = Col(x, n, cols[q]);
        const float* __restrict c1 = Col(x, n, cols[q + 1]);
        const float* __restrict c2 = Col(x, n, cols[q + 2]);
        const float* __restrict c3 = Col(x, n, cols[q + 3]);
        if (bPrefetch)
            for (size_t p = q + 4 * kPrefetchAhead; p < std::min(m, q + 4 * kPrefetchAhead + 4); ++p)
                PrefetchRows(Col(x, n, cols[p]), i0, i1);
        for (int32_t i = i0; i < i1; ++i) {
            float v = s[i];
            v += c0[i] / fe;
            v += c1[i] / fe;
            v += c2[i] / fe;
            v += c3[i] / fe;
            s[i] = v;
        }
    }
    for (; q < m; ++q) {
        const float* __restrict col = Col(x, n, cols[q]);
        for (int32_t i = i0; i < i1; ++i)
            s[i] += col[i] / fe;
    }
}

/// b[i] += (x[i][j] - s[i]) d[j] over the included columns cols[] in order, rows i0..i1-1, four
/// columns at a time.
VEL_CLONES
void AddNumerators(const float* x, int32_t n, const std::vector<int32_t>& cols, const float* d,
                   const float* __restrict s, int32_t i0, int32_t i1, float* __restrict b)
{
    const size_t m = cols.size();
    size_t q = 0;
    for (; q + 4 <= m; q += 4) {
        const float* __restrict c0 = Col(x, n, cols[q]);
        const float* __restrict c1 = Col(x, n, cols[q + 1]);
        const float* __restrict c2 = Col(x, n, cols[q + 2]);
        const float* __restrict c3 = Col(x, n, cols[q + 3]);
        const float d0 = d[cols[q]], d1 = d[cols[q + 1]], d2 = d[cols[q + 2]], d3 = d[cols[q + 3]];
        for (int32_t i = i0; i < i1; ++i) {
            const float si = s[i];
            float v = b[i];
            v += (c0[i] - si) * d0;
            v += (c1[i] - si) * d1;
            v += (c2[i] - si) * d2;
            v += (c3[i] - si) * d3;
            b[i] = v;
        }
    }
    for (; q < m; ++q) {
        const float dj = d[cols[q]];
        const float* __restrict col = Col(x, n, cols[q]);
        for (int32_t i = i0; i < i1; ++i)
            b[i] += (col[i] - s[i]) * dj;
    }
}

/// AddNumerators over every row, K columns at a time in sixteen rows at a time, each column's
/// cells asked for ahead.
template <int K>
VEL_INLINE void StreamNumerators(const float* x, int32_t n, const std::vector<int32_t>& cols, const float* d,
                                 const float* __restrict s, float* __restrict b, size_t& q)
{
    const size_t m = cols.size();
    for (; q + K <= m; q += K) {
        const float* c[K];
        float dq[K];
        for (int k = 0; k < K; ++k) {
            c[k] = Col(x, n, cols[q + size_t(k)]);
            dq[k] = d[cols[q + size_t(k)]];
        }
        int32_t i = 0;
        for (; i + 16 <= n; i += 16) {
            float* __restrict bi = b + i;
            const float* __restrict si = s + i;
            float v[16];
            for (int l = 0; l < 16; ++l)
                v[l] = bi[l];
            for (int k = 0; k < K; ++k) {
                const float* __restrict ck = c[k] + i;
                StreamAhead(ck);
                for (int l = 0; l < 16; ++l)
                    v[l] += (ck[l] - si[l]) * dq[k];
            }
            for (int l = 0; l < 16; ++l)
                bi[l] = v[l];
        }
        for (; i < n; ++i) {
            float v = b[i];
            for (int k = 0; k < K; ++k)
                v += (c[k][i] - s[i]) * dq[k];
            b[i] = v;
        }
    }
}

/// AddNumerators over every row (the same sums in the same order), streaming.
VEL_CLONES
void AddNumeratorsStreaming(const float* x, int32_t n, const std::vector<int32_t>& cols, const float* d,
                            const float* __restrict s, float* __restrict b)
{
    size_t q = 0;
    StreamNumerators<4>(x, n, cols, d, s, b, q);
    StreamNumerators<1>(x, n, cols, d, s, b, q);
}

/// The included columns, in order.
std::vector<int32_t> IncludedColumns(int32_t m, const int32_t* varFlags)
{
    std::vector<int32_t> cols;
    cols.reserve(static_cast<size_t>(m));
    for (int32_t j = 0; j < m; ++j)
        if (Included(varFlags, j))
            cols.push_back(j);
    return cols;
}

/// A cell corrected. Where the slope is a usable non-zero number (a successful guarded quotient,
/// or 1) and the offset is not missing, the guarded division (x - a) / b fails exactly when x or
/// x - a is missing or the quotient is not finite. The test is branch-free so that the loop
/// vectorizes (!(|q| <= max) also holds for NaN).
VEL_INLINE float CorrectCell(float v, float ai, float bi, float miss)
{
    const float d = v - ai;
    const float q = d / bi;
    const int bad =
        int(Missing(v)) | int(Missing(d)) | int(!(std::fabs(q) <= std::numeric_limits<float>::max()));
    return bad != 0 ? miss : q;
}

/// Columns j0.. corrected K at a time while K fit before j1, sixteen rows at a time, each column's
/// cells asked for ahead.
template <int K>
VEL_INLINE void CorrectColumnGroups(float* x, int32_t n, int32_t& j, int32_t j1, const float* __restrict a,
                                    const float* __restrict b)
{
    const float miss = MISSVAL();
    for (; j + K <= j1; j += K) {
        float* c[K];
        for (int k = 0; k < K; ++k)
            c[k] = Col(x, n, j + k);
        int32_t i = 0;
        for (; i + 16 <= n; i += 16)
            for (int k = 0; k < K; ++k) {
                float* __restrict ck = c[k] + i;
                const float* __restrict ai = a + i;
                const float* __restrict bi = b + i;
                StreamAhead(ck);
                for (int l = 0; l < 16; ++l)
                    ck[l] = CorrectCell(ck[l], ai[l], bi[l], miss);
            }
        for (; i < n; ++i)
            for (int k = 0; k < K; ++k)
                c[k][i] = CorrectCell(c[k][i], a[i], b[i], miss);
    }
}

/// Columns j0..j1-1 corrected in place, four at a time (each row's coefficients read once for them).
VEL_CLONES
void CorrectColumns(float* x, int32_t n, int32_t j0, int32_t j1, const float* __restrict a,
                    const float* __restrict b)
{
    int32_t j = j0;
    CorrectColumnGroups<4>(x, n, j, j1, a, b);
    CorrectColumnGroups<1>(x, n, j, j1, a, b);
}

/// Cells of a magnitude up to kCorrectLimit, fewer than kMaxCorrectRows rows and included
/// variables, and reference deviations d up to kCorrectLimitD / e leave each slope numerator
/// below 9e23 in magnitude (the rounding of the sums included): finite and never in the missing
/// band; with a denominator from kMinCorrectDen on, every slope division then succeeds.
constexpr float kCorrectLimit = 1e9f;
constexpr int32_t kMaxCorrectRows = 1600000;
constexpr double kCorrectLimitD = 3.7e14;
constexpr float kMinCorrectDen = 1e-14f;
/// The cells of a block of rows that the row passes hold in the core's cache at a time.
constexpr int64_t kBlockBytes = 512 * 1024;

/// Rows of a block of kBlockBytes (a multiple of 16 from 16 to 1024).
int32_t BlockRows(int32_t m)
{
    const int64_t rows = kBlockBytes / (int64_t{m} * 4) / 16 * 16;
    return static_cast<int32_t>(std::clamp<int64_t>(rows, 16, 1024));
}

/// True when no slope division of the fit can fail, so that the correction may follow the slopes
/// block by block (a failure would have to leave every cell as it was).
bool CorrectWhileFitting(const SMissingCount& missing, const std::vector<float>& d,
                         const std::vector<int32_t>& cols, int32_t e, float den)
{
    if (missing.nLarge != 0 || missing.nIncluded != 0 || missing.nLeftOut != 0 || !std::isfinite(den) ||
        !(den >= kMinCorrectDen))
        return false;
    const double dLimit = kCorrectLimitD / e;
    for (int32_t j : cols)
        if (!(std::fabs(static_cast<double>(d[static_cast<size_t>(j)])) <= dLimit))
            return false;
    return true;
}

/// MscCorrect of the rows i0..i1-1 (rows i1..next1-1 of every column brought in meanwhile): every column
/// corrected, then the rows whose coefficients have no value marked missing throughout.
VEL_CLONES void CorrectRows(float* x, int32_t n, int32_t m, int32_t i0, int32_t i1, const float* __restrict a,
                            const float* __restrict b, int32_t next1)
{
    const float miss = MISSVAL();
    for (int32_t j = 0; j < m; ++j) {
        float* __restrict col = Col(x, n, j);
        PrefetchRows(col, i1, next1, true);
        for (int32_t i = i0; i < i1; ++i) {
            const float v = col[i];
            const float d = v - a[i];
            const float q = d / b[i];
            const int bad =
                int(Missing(v)) | int(Missing(d)) | int(!(std::fabs(q) <= std::numeric_limits<float>::max()));
            col[i] = bad != 0 ? miss : q;
        }
    }
    for (int32_t i = i0; i < i1; ++i)
        if (b[i] == 0.0f || Missing(b[i]) || Missing(a[i]) || !std::isfinite(a[i]) || !std::isfinite(b[i]))
            for (int32_t j = 0; j < m; ++j)
                x[i + static_cast<ptrdiff_t>(j) * n] = miss;
}

/// Rows whose coefficients have no value are missing throughout: their guarded division fails for
/// every cell.
void MarkRowsWithoutCoefficients(float* x, int32_t n, int32_t m, const float* a, const float* b)
{
    const float miss = MISSVAL();
    for (int32_t i = 0; i < n; ++i)
        if (b[i] == 0.0f || Missing(b[i]) || Missing(a[i]) || !std::isfinite(a[i]) || !std::isfinite(b[i]))
            for (int32_t j = 0; j < m; ++j)
                x[i + static_cast<ptrdiff_t>(j) * n] = miss;
}

} // namespace

void MSCMISSCOUNT(const float* x, int32_t n, int32_t m, const int32_t* sampleFlags, const int32_t* varFlags,
                  int32_t& count)
{
    count = 0;
    for (int32_t j = 0; j < m; ++j) {
        if (!Included(varFlags, j))
            continue;
        const float* col = Col(x, n, j);
        for (int32_t i = 0; i < n; ++i)
            if (Included(sampleFlags, i) && Missing(col[i]))
                ++count;
    }
}

VEL_CLONES
void MscFit(const float* x, int32_t n, int32_t m, float* a, float* b, float* s, const int32_t* sampleFlags,
            const int32_t* varFlags, float* r, float& rbar, bool bComputeRef, int32_t corrType,
            int32_t& status, const RowSplit& split, float* correct, bool* corrected)
{
    status = MSC_STATUS_OK;
    if (corrected)
        *corrected = false;
    if (n <= 0 || m <= 0)
        return;
    int32_t e = 0, f = 0;
    for (int32_t j = 0; j < m; ++j)
        e += Included(varFlags, j) ? 1 : 0;
    for (int32_t i = 0; i < n; ++i)
        f += Included(sampleFlags, i) ? 1 : 0;
    if (e == 0 || (bComputeRef && f == 0)) {
        status = MSC_STATUS_NO_SOLUTION;
        return;
    }
    const float fe = static_cast<float>(e);
    const float ff = static_cast<float>(f);
    // the bound on the cells under which no slope division can fail (see CorrectWhileFitting)
    const float limit = n < kMaxCorrectRows && e < kMaxCorrectRows ? kCorrectLimit : 0.0f;

    const bool bRowMeans = corrType != MSC_TYPE_SLOPE;
    for (int32_t i = 0; i < n; ++i)
        s[i] = 0.0f;
    SMissingCount missing;
    float total = 0.0f;
    std::vector<SMissingCount> colMissing;
    std::vector<float> d;
    std::vector<int32_t> cols;
    try {
        cols = IncludedColumns(m, varFlags);
        d.resize(static_cast<size_t>(m));
        colMissing.resize(static_cast<size_t>(m));
    } catch (const std::bad_alloc&) {
        cols.clear();
        colMissing.clear();
        d.clear();
    }
    const bool bVectors = !colMissing.empty() && !d.empty() && !cols.empty();
    // Blocks of rows whose cells stay in the core's cache from one sweep over the block to the
    // next, side by side with a split: every sum of a row runs over the columns in order.
    const int32_t blockRows = BlockRows(m);
    const int32_t nBlocks = (n + blockRows - 1) / blockRows;
    auto rowBlocks = [&](const auto& body) {
        auto range = [&](int32_t first, int32_t last) {
            auto end = [&](int32_t q) {
                return static_cast<int32_t>(std::min<int64_t>(int64_t{q + 1} * blockRows, n));
            };
            // body(first row, end, end of the next block of the range)
            for (int32_t q = first; q < last; ++q)
                body(q * blockRows, end(q), q + 1 < last ? end(q + 1) : end(q));
        };
        if (split)
            split(int64_t{n} * m, nBlocks, range);
        else
            range(0, nBlocks);
    };

    if (bVectors && split) {
        // One pass over the included variables (columns side by side): the reference (column
        // means of the included samples) and the missing cells, of the included samples (reported)
        // and of the others (no report, but their fits must leave those cells out too). With
        // missing cells the general fit below starts again. The row means follow block by block.
        // groups of four included columns side by side
        if (bComputeRef)
            for (int32_t j = 0; j < m; ++j)
                r[j] = MISSVAL();
        const size_t e4 = cols.size();
        split(int64_t{n} * m, static_cast<int32_t>((e4 + 3) / 4), [&](int32_t g0, int32_t g1) {
            ReferenceColumns(x, n, cols, 4 * static_cast<size_t>(g0),
                             std::min(e4, 4 * static_cast<size_t>(g1)), sampleFlags, ff, bComputeRef, limit,
                             r, colMissing.data());
        });
        for (int32_t j = 0; j < m; ++j) {
            if (!Included(varFlags, j))
                continue;
            if (bComputeRef)
                total += r[j] / fe;
            missing.nIncluded += colMissing[static_cast<size_t>(j)].nIncluded;
            missing.nLeftOut += colMissing[static_cast<size_t>(j)].nLeftOut;
            missing.nLarge += colMissing[static_cast<size_t>(j)].nLarge;
        }
    } else {
        // On one thread, one pass over the columns for all of it, the row means too; the common
        // case four columns at a time.
        size_t grouped = 0;
        if (!cols.empty() && sampleFlags == nullptr && bComputeRef && bRowMeans) {
            for (int32_t j = 0; j < m; ++j)
                r[j] = MISSVAL();
            // the groups by the reciprocals where they give the divisions' bits; cells outside
            // their range send the groups through the divisions again
            auto groups = [&](const SReciprocal* rc, const SReciprocal* rr) {
                bool unsafe = false;
                for (; grouped + 4 <= cols.size(); grouped += 4) {
                    const float* c[4];
                    for (size_t q = 0; q < 4; ++q)
                        c[q] = Col(x, n, cols[grouped + q]);
                    float sums[4];
#ifdef VEL_MSC_FMA
                    if (rc)
                        ColumnSumsRowMeansAndMissing4Fma(c, n, ff, fe, *rc, *rr, s, sums, limit, missing,
                                                         unsafe);
                    else
#endif
                        ColumnSumsRowMeansAndMissing4(c, n, ff, fe, s, sums, limit, missing);
                    for (size_t q = 0; q < 4; ++q) {
                        r[cols[grouped + q]] = sums[q];
                        total += sums[q] / fe;
                    }
                }
                return !unsafe;
            };
            const bool bLarge = int64_t{n} * static_cast<int64_t>(cols.size()) >= kFastCells;
            const SReciprocal rc = bLarge && limit > 0.0f ? Reciprocal(ff) : SReciprocal{};
            const SReciprocal rr = rc.bExact ? Reciprocal(fe) : SReciprocal{};
            if (!rc.bExact || !rr.bExact || !groups(&rc, &rr)) {
                grouped = 0;
                total = 0.0f;
                missing = SMissingCount{};
                for (int32_t i = 0; i < n; ++i)
                    s[i] = 0.0f;
                groups(nullptr, nullptr);
            }
        }
        const int32_t jFrom = grouped > 0 ? cols[grouped - 1] + 1 : 0;
        for (int32_t j = jFrom; j < m; ++j) {
            if (bComputeRef)
                r[j] = MISSVAL();
            if (!Included(varFlags, j))
                continue;
            const float* col = Col(x, n, j);
            if (sampleFlags == nullptr && bComputeRef && bRowMeans) {
                r[j] = ColumnSumRowMeansAndMissing(col, n, ff, fe, s, limit, missing);
                total += r[j] / fe;
                continue;
            }
            if (bComputeRef) {
                r[j] = IncludedColumnSum(col, n, sampleFlags, ff);
                total += r[j] / fe;
            }
            CountMissing(col, n, sampleFlags, limit, missing);
            if (bRowMeans)
                for (int32_t i = 0; i < n; ++i)
                    s[i] += col[i] / fe;
        }
    }
    if (bComputeRef)
        rbar = total;
    if (missing.nIncluded > 0)
        ReportInternalError("DOMSC 3");
    bool bGeneral = missing.nIncluded > 0 || missing.nLeftOut > 0;
    for (int32_t j = 0; j < m && !bGeneral; ++j)
        bGeneral = Included(varFlags, j) && Missing(r[j]);

    if (bGeneral) {
        if (bVectors && split && bRowMeans)
            rowBlocks([&](int32_t k, int32_t k1, int32_t) { AddRowMeans(x, n, cols, fe, k, k1, s, true); });
        FitWithMissing(x, n, m, a, b, s, sampleFlags, varFlags, r, rbar, bComputeRef, corrType, status);
        return;
    }
    if (corrType == MSC_TYPE_SLOPE)
        rbar = 0.0f;
    // A given reference is centred by its mean over the included variables: that is its stored
    // mean (up to rounding) when they are the variables of its model; with others the stored
    // mean would leave the fit short of least squares.
    float centre = rbar;
    if (!bComputeRef && corrType != MSC_TYPE_SLOPE) {
        float mean = 0.0f;
        double size = 0.0;
        for (int32_t j = 0; j < m; ++j)
            if (Included(varFlags, j)) {
                mean += r[j] / fe;
                size += std::fabs(static_cast<double>(r[j])) / e;
            }
        if (!(std::fabs(static_cast<double>(mean) - static_cast<double>(rbar)) <= kGivenMeanTolerance * size))
            centre = mean;
    }
    // Numerators into b, then the slopes (offset-only correction needs none).
    float den = 0.0f;
    double sumAbsD = 0.0;
    for (int32_t i = 0; i < n; ++i)
        b[i] = 0.0f;
    // the slope of sample i from its numerator in b[i], once den and sumAbsD are complete
    auto slope = [&](int32_t i, bool& ok) {
        return corrType == MSC_TYPE_SLOPE ? GuardedDivide(b[i], den, ok)
                                          : OffsetFitSlope(b[i], den, s[i], sumAbsD, ok);
    };
    if (bVectors) {
        const bool bSlopes = corrType != MSC_TYPE_OFFSET;
        if (bSlopes)
            for (int32_t j : cols) {
                d[static_cast<size_t>(j)] = r[j] - centre;
                den += d[static_cast<size_t>(j)] * d[static_cast<size_t>(j)];
                sumAbsD += std::fabs(static_cast<double>(d[static_cast<size_t>(j)]));
            }
        // where no slope division can fail, the fit corrects x (one pass fewer for the caller);
        // with a split each block of rows is corrected as soon as its slopes are known, while it
        // is in the cache, the next block coming in meanwhile
        const bool bFused = bSlopes && correct && corrected && CorrectWhileFitting(missing, d, cols, e, den);
        if (!split) {
            if (bSlopes)
                AddNumeratorsStreaming(x, n, cols, d.data(), s, b);
            if (bFused) {
                for (int32_t i = 0; i < n; ++i) {
                    bool ok = false;
                    b[i] = slope(i, ok);
                    a[i] = corrType == MSC_TYPE_SLOPE ? 0.0f : s[i] - b[i] * centre;
                }
                CorrectColumns(correct, n, 0, m, a, b);
                MarkRowsWithoutCoefficients(correct, n, m, a, b);
                *corrected = true;
                return;
            }
        } else {
            rowBlocks([&](int32_t k, int32_t k1, int32_t next1) {
                if (bRowMeans)
                    AddRowMeans(x, n, cols, fe, k, k1, s, true);
                if (!bSlopes)
                    return;
                AddNumerators(x, n, cols, d.data(), s, k, k1, b);
                if (!bFused)
                    return;
                for (int32_t i = k; i < k1; ++i) {
                    bool ok = false;
                    b[i] = slope(i, ok);
                    a[i] = corrType == MSC_TYPE_SLOPE ? 0.0f : s[i] - b[i] * centre;
                }
                CorrectRows(correct, n, m, k, k1, a, b, next1);
            });
            if (bFused) {
                *corrected = true;
                return;
            }
        }
    }
    for (int32_t j = 0; j < m && corrType != MSC_TYPE_OFFSET && !bVectors; ++j) {
        if (!Included(varFlags, j))
            continue;
        const float dj = r[j] - centre;
        den += dj * dj;
        sumAbsD += std::fabs(static_cast<double>(dj));
        const float* col = Col(x, n, j);
        for (int32_t i = 0; i < n; ++i)
            b[i] += (col[i] - s[i]) * dj;
    }
    for (int32_t i = 0; i < n; ++i) {
        if (corrType == MSC_TYPE_OFFSET) {
            b[i] = 1.0f;
        } else {
            bool ok = false;
            b[i] = slope(i, ok);
            if (!ok) {
                status = MSC_STATUS_NO_SOLUTION;
                return;
            }
        }
        a[i] = corrType == MSC_TYPE_SLOPE ? 0.0f : s[i] - b[i] * centre;
    }
}

void MscCorrect(float* x, int32_t n, int32_t m, const float* a, const float* b, const RowSplit& split)
{
    if (split) {
        split(int64_t{n} * m, m, [&](int32_t j0, int32_t j1) { CorrectColumns(x, n, j0, j1, a, b); });
        MarkRowsWithoutCoefficients(x, n, m, a, b);
        return;
    }
    CorrectColumns(x, n, 0, m, a, b);
    MarkRowsWithoutCoefficients(x, n, m, a, b);
}
