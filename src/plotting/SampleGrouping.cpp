/*
 * Turns the samples of a result or a data table into plot groups or per-sample values with texts.
 * For groups, each `MakeSampleGroups` builds a `CSampleGroupInfo` and hands `FillGroups` a
 * callback that finds the samples of a level combination, so the walk is shared by both sources.
 * For values, each `MakeValOfVarNames` picks a matrix, lets `ReadColumn` check the variable number
 * and copy the column, then has `ValueName` make the texts. The outputs are reset at the start, so
 * nothing from an earlier call remains.
 */
#include "plotting/SampleGrouping.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "calc/SampleGroupInfo.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "numeric/Text.h"
#include "results/ResData.h"
#include "sets/Set.h"

#include <algorithm>
#include <memory>

namespace {

std::string TrimLeft(std::string s)
{
    // For a string of spaces only, the search gives npos and the erase empties the string.
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

/// Walks the sub-groups: `samples` gives the samples of a level combination.
template <typename SamplesOf>
void FillGroups(const CSampleGroupInfo& info, int32_t nSamples, std::vector<int32_t>& anGroups,
                std::vector<std::string>& asNames, SamplesOf samples)
{
    asNames.clear();
    anGroups.assign(size_t(std::max(nSamples, 0)), -1);
    // Sub-groups are indexed after the predefined and the main groups, so the walk starts past
    // both.
    const int32_t first = info.CalcNumMainGroups() + NUM_PREDEFINED_GROUPS;
    const int32_t n = info.CalcNumSubgroups();
    int32_t next = 0;
    for (int32_t g = first; n > 0 && g < first + n; ++g) {
        int32_t pre = -1, var = -1, level = -1;
        std::vector<int32_t> levels;
        info.GroupIndex2Group(g, &pre, &var, &level, &levels);
        const std::unique_ptr<CSet> set = samples(levels);
        // Skipping before `next` is raised keeps group numbers equal to positions in `asNames`: if
        // the first and third combinations have samples and the second has none, they become
        // groups 0 and 1.
        if (!set || set->IsEmpty())
            continue;
        asNames.push_back(info.GetGroupName(g, false, true));
        std::vector<int32_t> members;
        set->FillArray(members);
        // Members outside 1..nSamples are ignored. A sample found in two sets ends up in the later
        // group.
        for (int32_t s : members)
            if (s >= 1 && s <= nSamples)
                anGroups[size_t(s - 1)] = next;
        ++next;
    }
}

/// Reads the column of a variable; false (and no values) when the number lies outside the matrix.
bool ReadColumn(const CMatrix* m, int32_t nVar, int32_t nSamples, std::vector<float>& afValues)
{
    // Filled before the checks, so a failing call still leaves one missing value per sample.
    afValues.assign(size_t(std::max(nSamples, 0)), fMissing);
    if (!m || nVar < 1 || nVar > m->GetWidth())
        return false;
    // Variable numbers count from 1, matrix columns from the start column: variable 3 is column 3
    // when the start is 1, and column 2 when it is 0.
    const int32_t col = nVar + m->GetStartCol() - 1;
    // If the matrix has fewer rows than there are samples, the remaining values stay missing.
    for (int32_t k = 0; k < nSamples && k < m->GetHeight(); ++k)
        afValues[size_t(k)] = m->GetValue(col, m->GetStartRow() + k, m->GetStartPln());
    return true;
}

/// A value's text: a number, or a level's text with the level's real value for continuous levels.
std::string ValueName(const CVarProps* p, bool bLevelled, float& fValue)
{
    // `fValue` is both input and output. For a levelled continuous variable it arrives as the
    // stored level and leaves as the real value.
    if (!bLevelled || !p)
        return TrimLeft(FormatFloat(fValue, 8, 3));
    std::string s = IsMiss(fValue) ? std::string("m") : p->FormatCellValue(fValue, 0, false);
    // Has to follow the formatting above, which needs the level as stored. A missing value is not
    // converted and keeps the text "m".
    if (p->IsContinuousVar() && !IsMiss(fValue))
        fValue = p->GetFloatFromValue(fValue);
    return TrimLeft(s);
}

bool Fail(std::vector<std::string>& asNames)
{
    // Clears only the names. The values are left as they are, which at each call here means all
    // missing.
    asNames.clear();
    return false;
}

} // namespace

void MakeSampleGroups(const CVarPropsList& lVarProps, std::vector<int32_t>& anGroups,
                      std::vector<std::string>& asNames, CResData& res)
{
    const CSampleGroupInfo info(&lVarProps, &res, nullptr);
    FillGroups(info, res.GetNumSam(), anGroups, asNames, [&](const std::vector<int32_t>& levels) {
        std::vector<uint32_t> codes;
        // Every negative level becomes the same code, 0xFFFFFFFF. A plain cast would do so for -1
        // only and turn -2 into 0xFFFFFFFE.
        for (int32_t l : levels)
            codes.push_back(l < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(l));
        return res.MakeGroupSampleSet(codes);
    });
}

void MakeSampleGroups(const CVarPropsList& lVarProps, std::vector<int32_t>& anGroups,
                      std::vector<std::string>& asNames, CRawData& table)
{
    const CSampleGroupInfo info(&lVarProps, &table, nullptr);
    FillGroups(info, table.GetNumSam(), anGroups, asNames,
               [&](const std::vector<int32_t>& levels) { return table.MakeGroupSampleSet(levels); });
}

void MakeDesignGroups(const std::string& sGroupVars, std::vector<int32_t>& anGroups,
                      std::vector<std::string>& asNames, CResData& res)
{
    std::vector<int32_t> order;
    CSet(sGroupVars).FillArray(order);
    CVarPropsList l;
    const CVarPropsList& src = res.GetLVarPropsList();
    for (size_t i = 0; i < src.size(); ++i) {
        // Works on copies, because the sub-group numbers set below must not change the result's
        // own variables.
        l.push_back(std::make_unique<CVarProps>(*src[i]));
        const auto it = std::find(order.begin(), order.end(), int32_t(i + 1));
        // The position in the chosen list, counted from 1, becomes the sub-group order. If the
        // list is 2, 4, then variable 2 gets 1, variable 4 gets 2 and the others 0.
        l.back()->SetNumInSubGroup(it == order.end() ? 0 : int32_t(it - order.begin()) + 1);
    }
    MakeSampleGroups(l, anGroups, asNames, res);
}

bool MakeValOfVarNames(int32_t nVarType, int32_t nVar, std::vector<float>& afValues,
                       std::vector<std::string>& asNames, bool& bCategory, CResData& res)
{
    asNames.clear();
    bCategory = false;
    const int32_t nSamples = res.GetNumSam();
    afValues.assign(size_t(std::max(nSamples, 0)), fMissing);
    // Stays -1 for an unknown kind, which the check below turns into a failure.
    int32_t nMatrix = -1;
    if (nVarType == SGV_X)
        nMatrix = 1;
    else if (nVarType == SGV_Y)
        nMatrix = res.GetFileTypeCode() == FTC_RES_PREDICTION ? 88 : 2;
    else if (nVarType == SGV_LEVELLED)
        nMatrix = 3;
    if (!VCHECK(nMatrix > 0, "CSamGroupOptions::MakeValOfVarNames 1"))
        return Fail(asNames);
    const CMatrix* m = res.FindMatrix(nMatrix);
    if (!VCHECK(m != nullptr, "CSamGroupOptions::MakeValOfVarNames 3"))
        return Fail(asNames);
    if (!ReadColumn(m, nVar, nSamples, afValues))
        return Fail(asNames);
    const CVarProps* p = nullptr;
    // `ReadColumn` has already ensured that nVar is at least 1, so the index cannot go below 0.
    // The upper test protects the list access: a column beyond the levelled variables has no
    // properties, and its values are written as plain numbers.
    if (nVarType == SGV_LEVELLED && nVar <= res.GetNumLVar())
        p = res.GetLVarPropsList()[size_t(nVar - 1)].get();
    else if (nVarType == SGV_X)
        p = res.GetXVarProps(nVar);
    else if (nVarType == SGV_Y)
        p = res.GetYVarProps(nVar);
    bCategory = p && p->IsCategoryVar();
    // Taken by reference, since `ValueName` may replace a level in `afValues` by its real value.
    for (float& v : afValues)
        asNames.push_back(ValueName(p, nVarType == SGV_LEVELLED, v));
    return true;
}

bool MakeValOfVarNames(int32_t nVarType, int32_t nVar, std::vector<float>& afValues,
                       std::vector<std::string>& asNames, bool& bCategory, CRawData& table)
{
    asNames.clear();
    bCategory = false;
    const int32_t nSamples = table.GetNumSam();
    afValues.assign(size_t(std::max(nSamples, 0)), fMissing);
    // Both accepted kinds read the same raw data matrix, so nVar counts all the table's variables
    // either way.
    if (!VCHECK(nVarType == SGV_X || nVarType == SGV_LEVELLED, "CSamGroupOptions::MakeValOfVarNames 1"))
        return Fail(asNames);
    const CMatrix* m = table.GetRawDataMatrix();
    if (!VCHECK(m != nullptr, "CSamGroupOptions::MakeValOfVarNames 3"))
        return Fail(asNames);
    if (!ReadColumn(m, nVar, nSamples, afValues))
        return Fail(asNames);
    const CVarProps* p = table.GetXVarProps(nVar);
    bCategory = p && p->IsCategoryVar();
    // The variable's own level type decides about level texts here, not `nVarType`, so a levelled
    // variable asked for as SGV_X gets them too. With a result as source, only SGV_LEVELLED does.
    const bool bLevels = p && p->GetVarLevelType() != VL_REAL_VALUE;
    for (float& v : afValues)
        asNames.push_back(ValueName(p, bLevels, v));
    return true;
}
