#include "engine/ExtraVal.h"

#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"

#include <cmath>
#include <type_traits>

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

/// The statistics of a pass from its sums over n2 pairs (the standard error comes later).
SPass Finish(const SSums& s, int32_t n2, bool withCorr)
{
    const double N = n2;
    SPass p;
    p.rmsep = static_cast<float>(std::sqrt(s.sdd / N));
    p.bias = static_cast<float>(s.sd / N);
    int32_t ok = 0;
    double slope = SAFEDIVIDEDBL(N * s.sab - s.sa * s.sb, N * s.saa - s.sa * s.sa, ok);
    if (ok & 1) {
        p.slope = static_cast<float>(slope);
        p.offset = static_cast<float>((s.sb - s.sa * slope) / N);
    }
    if (!withCorr)
        return p;
    double d = (N * s.saa - s.sa * s.sa) * (N * s.sbb - s.sb * s.sb);
    if (d < 0.0)
        d = 0.0;
    double corr = SAFEDIVIDEDBL(N * s.sab - s.sa * s.sb, std::sqrt(d), ok);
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

/// Nothing besides the statistics.
struct SNoExtent {
    void operator()(float, float) {}
};

/// Widens the extent of an SPairExtent by one pair.
struct SExtentOf {
    float fMissLo, fMissHi, fMin0, fMax0, fMin1, fMax1;
    int32_t nPresent;
    static void Widen(float x, float& lo, float& hi)
    {
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
    }
    void operator()(float a, float b)
    {
        if (((a >= fMissLo) & (a <= fMissHi)) | ((b >= fMissLo) & (b <= fMissHi)))
            return;
        Widen(a, fMin0, fMax0);
        Widen(b, fMin1, fMax1);
        ++nPresent;
    }
};

/// EXTRAVAL; `each` sees every pair of the first pass in element order.
template <class FEach>
int32_t ExtraVal(const float* ref, const float* val, int32_t n, float* out, int32_t ld, int32_t idx,
                 int32_t all, FEach& eachOut)
{
    FEach each = eachOut; // a local while the pass lasts
    // The passes share their loops; every sum still adds its terms in element order.
    float res[9];
    for (float& r : res)
        r = MISSVAL();
    int32_t n2 = 0;
    SSums s3; // (ref, val) for the statistics
    for (int32_t i = 0; i < n; ++i) {
        each(ref[i], val[i]);
        if (ANYMISS2(ref[i], val[i]))
            continue;
        ++n2;
        s3.Add(ref[i], val[i]);
    }
    eachOut = each;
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
        SPass p1, p2;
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
                SSums s2;
                for (int32_t i = 0; i < n; ++i) {
                    if (skip(i))
                        continue;
                    s2.Add(static_cast<double>(sl * val[i] + o), ref[i]);
                }
                p2 = Finish(s2, n2, true);
                // Both standard errors in one loop, each still summed in element order.
                float se2 = 0.0f;
                for (int32_t i = 0; i < n; ++i) {
                    if (skip(i))
                        continue;
                    se3 += SeTerm(ref[i], val[i], bias3);
                    se2 += SeTerm(static_cast<double>(sl * val[i] + o), ref[i], p2.bias);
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
    SNoExtent none;
    return ExtraVal(ref, val, n, out, ld, idx, all, none);
}

int32_t EXTRAVAL(const float* ref, const float* val, int32_t n, float* out, int32_t ld, int32_t idx,
                 int32_t all, SPairExtent& extent)
{
    SExtentOf e{extent.fMissLo, extent.fMissHi, extent.fMin[0], extent.fMax[0],
                extent.fMin[1], extent.fMax[1], extent.nPresent};
    const int32_t r = ExtraVal(ref, val, n, out, ld, idx, all, e);
    extent.fMin[0] = e.fMin0;
    extent.fMax[0] = e.fMax0;
    extent.fMin[1] = e.fMin1;
    extent.fMax[1] = e.fMax1;
    extent.nPresent = e.nPresent;
    return r;
}
