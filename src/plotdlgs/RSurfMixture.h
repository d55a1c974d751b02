#pragma once
// The mixture sum of the response-surface dialogs as pure functions: whether fixed mixture values
// keep the sum, their correction to it within their ranges, an empty mixture plot region, the
// range texts and the fixed-value records' values.

#include <string>
#include <vector>

struct CVarNameRec;

// ---- the mixture sum ------------------------------------------------------------------------------

/// A fixed mixture value with the plot range it must stay in.
struct SMixFixed {
    float fValue = 0.0f;
    float fLow = 0.0f, fHigh = 0.0f;
};

/// Whether fixed mixture values summing to fSum differ from the mixture sum by more than 0.0001
/// (beyond the rounding of their float form).
bool MixtureSumDiffers(float fSum, float fMixSum);

/// Scales the values so that they sum to the mixture sum: a value that would leave its range is
/// held at the bound and the others are scaled again until none leaves. False, with the values
/// unchanged, when that cannot be done: the values sum to 0, the free values are all 0, or the
/// bounds do not allow the sum.
bool CorrectMixtureSum(std::vector<SMixFixed>& values, float fMixSum);

/// Whether the mixture plot region is empty: the low sum above the mixture sum - 0.001 or the high
/// sum below the mixture sum + 0.001.
bool MixtureRegionEmpty(float fLowSum, float fHighSum, float fMixSum);

/// "<low> to <high>", each bound with one decimal, in percent (x 100 and "%") when bPercent.
std::string RSurfRangeText(float fLow, float fHigh, bool bPercent);

/// The float value of a fixed-value record.
float SettingValue(const CVarNameRec& r);
void SetSettingValue(CVarNameRec& r, float f);
