#include "engine/ExtraVal.h"

#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"

#include <cmath>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct SPass {
    float rmsep = fMissing, bias = fMissing, slope = fMissing, offset = fMissing, corr = fMissing,
          se = fMissing;
};

/// The sums of one pass over the complete pairs (A, B).
struct SSums {
    double sdd = 0, sd = 0, sab = 0, sa = 0, sb = 0, saa = 0, sbb = 0;
    void Add(double A, double B)
    {
        sdd += (A - B) * (A - B);
        sd += B - A;
        sab += A * B;
        sa += A;
        sb += B;
        saa += A * A;
        sbb += B * B;
    }
};

/// A difference of uncentred sums (n SAA - SA^2, n SAB - SA SB) that is within the rounding of
/// its terms is nought: the values do not vary (or do not vary together). The bound is the error
/// the n terms of each sum can gather, relative to `scale`, the size of the terms subtracted.
double Significant(double diff, double scale, double N)
{
    return std::fabs(diff) <= 4.0 * N * std::numeric_limits<double>::epsilon() * scale ? 0.0 : diff;
}

/// The statistics of a pass from its sums over n2 pairs (the standard error comes later).
SPass Finish(const SSums& s, int32_t n2, bool withCorr)
{
    const double N = n2;
    SPass p;
    p.rmsep = static_cast<float>(std::sqrt(s.sdd / N));
    p.bias = static_cast<float>(s.sd / N);
    const double spreadA = Significant(N * s.saa - s.sa * s.sa, N * s.saa, N);
    const double spreadB = Significant(N * s.sbb - s.sb * s.sb, N * s.sbb, N);
    const double cross = Significant(N * s.sab - s.sa * s.sb, std::sqrt((N * s.saa) * (N * s.sbb)), N);
    int32_t ok = 0;
    double slope = SAFEDIVIDEDBL(cross, spreadA, ok);
    if (ok & 1) {
        p.slope = static_cast<float>(slope);
        p.offset = static_cast<float>((s.sb - s.sa * slope) / N);
    }
    if (!withCorr)
        return p;
    double d = spreadA * spreadB;
    if (d < 0.0)
        d = 0.0;
    double corr = SAFEDIVIDEDBL(cross, std::sqrt(d), ok);
    if (ok & 1)
        p.corr = static_cast<float>(corr);
    return p;
}

/// One squared deviation term of the standard error: B - A - bias in single precision.
inline float SeTerm(double A, double B, float bias)
{
    const float e = static_cast<float>(B) - static_cast<float>(A) - bias;
    return e * e;
}

/// Widens [lo, hi] by x as a pass in element order does: a value moves a bound only when it lies
/// strictly beyond it.
inline void Widen(float x, float& lo, float& hi)
{
    lo = x < lo ? x : lo;
    hi = x > hi ? x : hi;
}

/// SPairExtent over n pairs in element order.
void PairExtentInOrder(const float* a, const float* b, int32_t n, SPairExtent& e)
{
    for (int32_t i = 0; i < n; ++i) {
        if (((a[i] >= e.fMissLo) & (a[i] <= e.fMissHi)) | ((b[i] >= e.fMissLo) & (b[i] <= e.fMissHi)))
            continue;
        Widen(a[i], e.fMin[0], e.fMax[0]);
        Widen(b[i], e.fMin[1], e.fMax[1]);
        ++e.nPresent;
    }
}

/// SPairExtent over n pairs, four at a time. A bound moves only to a value strictly beyond it, so
/// the lanes end with the bound the pass in order gives, but for the sign of a zero when zeros of
/// both signs tie: a zero bound is taken again in order.
void PairExtent(const float* a, const float* b, int32_t n, SPairExtent& e)
{
#if !defined(__SSE2__)
    PairExtentInOrder(a, b, n, e);
#else
    const __m128 missLo = _mm_set1_ps(e.fMissLo), missHi = _mm_set1_ps(e.fMissHi);
    __m128 lo0 = _mm_set1_ps(e.fMin[0]), hi0 = _mm_set1_ps(e.fMax[0]);
    __m128 lo1 = _mm_set1_ps(e.fMin[1]), hi1 = _mm_set1_ps(e.fMax[1]);
    __m128i present = _mm_setzero_si128();
    int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 va = _mm_loadu_ps(a + i), vb = _mm_loadu_ps(b + i);
        const __m128 missing = _mm_or_ps(_mm_and_ps(_mm_cmpge_ps(va, missLo), _mm_cmple_ps(va, missHi)),
                                         _mm_and_ps(_mm_cmpge_ps(vb, missLo), _mm_cmple_ps(vb, missHi)));
        // min/max give their second operand unless the first lies strictly beyond it (or is NaN).
        lo0 = _mm_or_ps(_mm_and_ps(missing, lo0), _mm_andnot_ps(missing, _mm_min_ps(va, lo0)));
        hi0 = _mm_or_ps(_mm_and_ps(missing, hi0), _mm_andnot_ps(missing, _mm_max_ps(va, hi0)));
        lo1 = _mm_or_ps(_mm_and_ps(missing, lo1), _mm_andnot_ps(missing, _mm_min_ps(vb, lo1)));
        hi1 = _mm_or_ps(_mm_and_ps(missing, hi1), _mm_andnot_ps(missing, _mm_max_ps(vb, hi1)));
        // A lane's mask is -1 where missing: count the present ones.
        present = _mm_sub_epi32(
            present, _mm_castps_si128(_mm_andnot_ps(missing, _mm_castsi128_ps(_mm_set1_epi32(-1)))));
    }
    alignas(16) float l0[4], h0[4], l1[4], h1[4];
    alignas(16) int32_t np[4];
    _mm_store_ps(l0, lo0);
    _mm_store_ps(h0, hi0);
    _mm_store_ps(l1, lo1);
    _mm_store_ps(h1, hi1);
    _mm_store_si128(reinterpret_cast<__m128i*>(np), present);
    SPairExtent r = e;
    for (int32_t k = 0; k < 4; ++k) {
        r.fMin[0] = l0[k] < r.fMin[0] ? l0[k] : r.fMin[0];
        r.fMax[0] = h0[k] > r.fMax[0] ? h0[k] : r.fMax[0];
        r.fMin[1] = l1[k] < r.fMin[1] ? l1[k] : r.fMin[1];
        r.fMax[1] = h1[k] > r.fMax[1] ? h1[k] : r.fMax[1];
        r.nPresent += np[k];
    }
    PairExtentInOrder(a + i, b + i, n - i, r);
    if (r.fMin[0] == 0.0f || r.fMax[0] == 0.0f || r.fMin[1] == 0.0f || r.fMax[1] == 0.0f) {
        PairExtentInOrder(a, b, n, e);
        return;
    }
    e = r;
#endif
}

/// EXTRAVAL.
int32_t ExtraVal(const float* ref, const float* val, int32_t n, float* out, int32_t ld, int32_t idx,
                 int32_t all)
{
    // The passes share their loops; every sum still adds its terms in element order.
    float res[9];
    for (float& r : res)
        r = MISSVAL();
    int32_t n2 = 0;
    SSums s3; // (ref, val) for the statistics
    for (int32_t i = 0; i < n; ++i) {
        if (ANYMISS2(ref[i], val[i]))
            continue;
        ++n2;
        s3.Add(ref[i], val[i]);
    }
    // The sums of (val, ref) for the inverse calibration are those of (ref, val) with the roles
    // swapped: the same terms added in the same order. Only sd differs (each term negated), and
    // the calibration does not read it.
    SSums s1;
    s1.sdd = s3.sdd;
    s1.sd = -s3.sd;
    s1.sab = s3.sab;
    s1.sa = s3.sb;
    s1.sb = s3.sa;
    s1.saa = s3.sbb;
    s1.sbb = s3.saa;
    if (n2 >= 2) {
        // The bias of (ref, val) as its pass gives it, for the standard error's loop.
        const float bias3 = static_cast<float>(s3.sd / static_cast<double>(n2));
        SPass p1;
        bool bSecond = false;
        if (all != 0) {
            p1 = Finish(s1, n2, false);
            res[7] = p1.slope;
            res[8] = p1.offset;
            bSecond = !ISMISS(p1.slope) && !ISMISS(p1.offset);
        }
        const float sl = p1.slope, o = p1.offset;
        float se3 = 0.0f;
        // The later passes: with every pair complete (n2 == n) they need not test for missing ones.
        const auto later = [&](auto bAllPresent) {
            const auto skip = [&](int32_t i) { return !bAllPresent && ANYMISS2(ref[i], val[i]); };
            if (bSecond) {
                // Of the pass over (sl * val + o, ref) only the bias is read: its sum alone.
                double sd2 = 0.0;
                for (int32_t i = 0; i < n; ++i) {
                    if (skip(i))
                        continue;
                    sd2 += static_cast<double>(ref[i]) - static_cast<double>(sl * val[i] + o);
                }
                const float bias2 = static_cast<float>(sd2 / static_cast<double>(n2));
                // Both standard errors in one loop, each still summed in element order.
                float se2 = 0.0f;
                for (int32_t i = 0; i < n; ++i) {
                    if (skip(i))
                        continue;
                    se3 += SeTerm(ref[i], val[i], bias3);
                    se2 += SeTerm(static_cast<double>(sl * val[i] + o), ref[i], bias2);
                }
                res[6] = std::sqrt(se2 / static_cast<float>(n2 - 1));
            } else {
                for (int32_t i = 0; i < n; ++i) {
                    if (skip(i))
                        continue;
                    se3 += SeTerm(ref[i], val[i], bias3);
                }
            }
        };
        if (n2 == n)
            later(std::true_type{});
        else
            later(std::false_type{});
        const SPass p3 = Finish(s3, n2, true);
        res[0] = p3.rmsep;
        res[1] = std::sqrt(se3 / static_cast<float>(n2 - 1));
        res[2] = p3.bias;
        res[3] = p3.slope;
        res[4] = p3.offset;
        res[5] = p3.corr;
    }
    for (int32_t c = 0; c < 9; ++c)
        out[static_cast<size_t>(idx - 1) + static_cast<size_t>(c) * static_cast<size_t>(ld)] = res[c];
    return 0;
}

} // namespace

int32_t EXTRAVAL(const float* ref, const float* val, int32_t n, float* out, int32_t ld, int32_t idx,
                 int32_t all)
{
    return ExtraVal(ref, val, n, out, ld, idx, all);
}

int32_t EXTRAVAL(const float* ref, const float* val, int32_t n, float* out, int32_t ld, int32_t idx,
                 int32_t all, SPairExtent& extent)
{
    PairExtent(ref, val, n, extent);
    return ExtraVal(ref, val, n, out, ld, idx, all);
}
