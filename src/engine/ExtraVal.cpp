#include "engine/ExtraVal.h"

#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"

#include <cmath>

namespace {

struct SPass {
    float rmsep = fMissing, bias = fMissing, slope = fMissing, offset = fMissing, corr = fMissing,
          se = fMissing;
};

/// One pass over the complete pairs with (A, B) = (a(i), b(i)).
template <class FA, class FB>
SPass Pass(const float* ref, const float* val, int32_t n, int32_t n2, bool withCorr, FA fa, FB fb)
{
    double sdd = 0, sd = 0, sab = 0, sa = 0, sb = 0, saa = 0, sbb = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (ANYMISS2(ref[i], val[i]))
            continue;
        double A = fa(i), B = fb(i);
        sdd += (A - B) * (A - B);
        sd += B - A;
        sab += A * B;
        sa += A;
        sb += B;
        saa += A * A;
        sbb += B * B;
    }
    const double N = n2;
    SPass p;
    p.rmsep = static_cast<float>(std::sqrt(sdd / N));
    p.bias = static_cast<float>(sd / N);
    int32_t ok = 0;
    double slope = SAFEDIVIDEDBL(N * sab - sa * sb, N * saa - sa * sa, ok);
    if (ok & 1) {
        p.slope = static_cast<float>(slope);
        p.offset = static_cast<float>((sb - sa * slope) / N);
    }
    if (!withCorr)
        return p;
    double d = (N * saa - sa * sa) * (N * sbb - sb * sb);
    if (d < 0.0)
        d = 0.0;
    double corr = SAFEDIVIDEDBL(N * sab - sa * sb, std::sqrt(d), ok);
    if (ok & 1)
        p.corr = static_cast<float>(corr);
    float s = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        if (ANYMISS2(ref[i], val[i]))
            continue;
        float e = static_cast<float>(fb(i)) - static_cast<float>(fa(i)) - p.bias;
        s += e * e;
    }
    p.se = std::sqrt(s / static_cast<float>(n2 - 1));
    return p;
}

} // namespace

int32_t EXTRAVAL(const float* ref, const float* val, int32_t n, float* out, int32_t ld, int32_t idx,
                 int32_t all)
{
    float res[9];
    for (float& r : res)
        r = MISSVAL();
    int32_t n2 = 0;
    for (int32_t i = 0; i < n; ++i)
        if (!ANYMISS2(ref[i], val[i]))
            ++n2;
    if (n2 >= 2) {
        if (all != 0) {
            SPass p1 = Pass(
                ref, val, n, n2, false, [&](int32_t i) { return static_cast<double>(val[i]); },
                [&](int32_t i) { return static_cast<double>(ref[i]); });
            res[7] = p1.slope;
            res[8] = p1.offset;
            if (!ISMISS(p1.slope) && !ISMISS(p1.offset)) {
                const float s = p1.slope, o = p1.offset;
                SPass p2 = Pass(
                    ref, val, n, n2, true, [&](int32_t i) { return static_cast<double>(s * val[i] + o); },
                    [&](int32_t i) { return static_cast<double>(ref[i]); });
                res[6] = p2.se;
            }
        }
        SPass p3 = Pass(
            ref, val, n, n2, true, [&](int32_t i) { return static_cast<double>(ref[i]); },
            [&](int32_t i) { return static_cast<double>(val[i]); });
        res[0] = p3.rmsep;
        res[1] = p3.se;
        res[2] = p3.bias;
        res[3] = p3.slope;
        res[4] = p3.offset;
        res[5] = p3.corr;
    }
    for (int32_t c = 0; c < 9; ++c)
        out[static_cast<size_t>(idx - 1) + static_cast<size_t>(c) * static_cast<size_t>(ld)] = res[c];
    return 0;
}
