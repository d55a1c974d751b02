/*
 * Does the arithmetic of fixed mixture values and keeps no state between calls. A total is tested
 * with MixtureSumDiffers, and CorrectMixtureSum rescales the values and ends with that same test
 * on its own result. Sums are built in double, while the values are stored as float.
 */
#include "plotdlgs/RSurfMixture.h"

#include "numeric/Text.h"
#include "plotselect/SelPreDefPlot.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

// ---- the mixture sum ------------------------------------------------------------------------------

bool MixtureSumDiffers(float fSum, float fMixSum)
{
    // Values typed with 4 decimals differ from their float form by a few units of the last place.
    const double tol = 0.0001 + 4.0 * FLT_EPSILON * std::max(1.0, std::fabs(double(fMixSum)));
    // With a mixture sum of 1 the tolerance is about 0.0001005, so 0.9999 still passes and 0.9998
    // does not.
    return std::fabs(double(fSum) - double(fMixSum)) > tol;
}

bool CorrectMixtureSum(std::vector<SMixFixed>& values, float fMixSum)
{
    double fSum = 0.0;
    for (const SMixFixed& v : values)
        fSum += v.fValue;
    if (fSum == 0.0)
        return false;
    // Values held at a bound leave the scaling; the rest share what is left of the mixture sum.
    std::vector<bool> pinned(values.size(), false);
    std::vector<double> result(values.size(), 0.0);
    // A pass that leads to another has pinned at least one more value, so size + 1 passes are
    // enough. With sum 1 and values 0.5 (at most 0.4), 0.1 and 0.1 (at most 0.5 each), the first
    // factor 1.43 pins the 0.4; the second is 0.6 / 0.2 = 3 and gives 0.3 twice.
    for (size_t pass = 0; pass <= values.size(); ++pass) {
        double fPinned = 0.0, fFree = 0.0;
        for (size_t i = 0; i < values.size(); ++i) {
            if (pinned[i])
                fPinned += result[i];
            else
                fFree += values[i].fValue;
        }
        if (fFree == 0.0)
            break;
        const double f = (double(fMixSum) - fPinned) / fFree;
        bool bNewPin = false;
        for (size_t i = 0; i < values.size(); ++i) {
            if (pinned[i])
                continue;
            const double scaled = values[i].fValue * f;
            if (scaled > values[i].fHigh) {
                result[i] = values[i].fHigh;
                pinned[i] = bNewPin = true;
            } else if (scaled < values[i].fLow) {
                result[i] = values[i].fLow;
                pinned[i] = bNewPin = true;
            } else {
                result[i] = scaled;
            }
        }
        if (!bNewPin)
            break;
    }
    double fTotal = 0.0;
    for (double r : result)
        fTotal += r;
    // Catches the runs in which the bounds held too many values. The input is written only after
    // this test, so false leaves it untouched.
    if (MixtureSumDiffers(static_cast<float>(fTotal), fMixSum))
        return false;
    for (size_t i = 0; i < values.size(); ++i)
        values[i].fValue = static_cast<float>(result[i]);
    return true;
}

bool MixtureRegionEmpty(float fLowSum, float fHighSum, float fMixSum)
{
    return fLowSum > fMixSum - 0.001f || fHighSum < fMixSum + 0.001f;
}

std::string RSurfRangeText(float fLow, float fHigh, bool bPercent)
{
    if (bPercent)
        return FormatFloat(fLow * 100.0f, 1, 1) + "% to " + FormatFloat(fHigh * 100.0f, 1, 1) + "%";
    return FormatFloat(fLow, 1, 1) + " to " + FormatFloat(fHigh, 1, 1);
}

float SettingValue(const CVarNameRec& r)
{
    return std::bit_cast<float>(r.nBits);
}

void SetSettingValue(CVarNameRec& r, float f)
{
    r.nBits = std::bit_cast<uint32_t>(f);
}
