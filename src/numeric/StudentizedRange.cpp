#include "numeric/StudentizedRange.h"

#include "base/Assert.h"
#include "base/MissingValue.h"

#include <limits>

namespace {

// Locates v in the ascending axis: the lower index and the fraction towards the next one.
// False outside the axis. `inverse` measures positions in 1 / value (1 / the largest float is
// taken as 0, standing for infinity).
bool Locate(const float* axis, int n, float v, bool inverse, int& lo, float& fraction)
{
    if (!(v >= axis[0]) || !(v <= axis[n - 1]))
        return false;
    lo = 0;
    while (lo < n - 2 && v > axis[lo + 1])
        ++lo;
    auto pos = [inverse](float x) {
        if (!inverse)
            return x;
        return x >= std::numeric_limits<float>::max() ? 0.0f : 1.0f / x;
    };
    const float a = pos(axis[lo]), b = pos(axis[lo + 1]), x = pos(v);
    fraction = b == a ? 0.0f : (x - a) / (b - a);
    return true;
}

float Lerp(float lower, float upper, float fraction)
{
    return lower + fraction * (upper - lower);
}

} // namespace

float CCVSRND::CVSRNDTableQ(float p, int32_t k, int32_t nu, int* pnStatus)
{
    if (!VCHECK(pnStatus != nullptr, "CCVSRND::CVSRNDTableQ(),1"))
        return fMissing;
    int ip = 0, ik = 0, in = 0;
    float fp = 0, fk = 0, fn = 0;
    if (!Locate(s_afP, kNumP, p, false, ip, fp)) {
        *pnStatus = 1;
        return fMissing;
    }
    if (!Locate(s_afK, kNumK, static_cast<float>(k), false, ik, fk)) {
        *pnStatus = 2;
        return fMissing;
    }
    if (nu < 1) {
        *pnStatus = 3;
        return fMissing;
    }
    Locate(s_afNu, kNumNu, static_cast<float>(nu), true, in, fn);
    float byNu[2];
    for (int a = 0; a < 2; ++a) {
        float byK[2];
        for (int b = 0; b < 2; ++b) {
            const float* row = s_afQ[in + a][ik + b];
            byK[b] = Lerp(row[ip], row[ip + 1], fp);
        }
        byNu[a] = Lerp(byK[0], byK[1], fk);
    }
    *pnStatus = 0;
    return Lerp(byNu[0], byNu[1], fn);
}
