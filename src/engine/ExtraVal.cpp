#include "engine/ExtraVal.h"

#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"

#include <cmath>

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

} // namespace

int32_t EXTRAVAL(const float* ref, const float* val, int32_t n, float* out, int32_t ld, int32_t idx,
                 int32_t all)
{
    // The passes share their loops; every sum still adds its terms in element order.
    float res[9];
    for (float& r : res)
        r = MISSVAL();
    int32_t n2 = 0;
    SSums s1, s3; // (val, ref) for the inverse calibration, (ref, val) for the statistics
    for (int32_t i = 0; i < n; ++i) {
        if (ANYMISS2(ref[i], val[i]))
            continue;
        ++n2;
        const double r = ref[i], v = val[i];
        s1.Add(v, r);
        s3.Add(r, v);
    }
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
        SSums s2;
        float se3 = 0.0f;
        for (int32_t i = 0; i < n; ++i) {
            if (ANYMISS2(ref[i], val[i]))
                continue;
            const double r = ref[i], v = val[i];
            if (bSecond)
                s2.Add(static_cast<double>(sl * val[i] + o), r);
            se3 += SeTerm(r, v, bias3);
        }
        if (bSecond) {
            p2 = Finish(s2, n2, true);
            float se2 = 0.0f;
            for (int32_t i = 0; i < n; ++i) {
                if (ANYMISS2(ref[i], val[i]))
                    continue;
                se2 += SeTerm(static_cast<double>(sl * val[i] + o), ref[i], p2.bias);
            }
            res[6] = std::sqrt(se2 / static_cast<float>(n2 - 1));
        }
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
