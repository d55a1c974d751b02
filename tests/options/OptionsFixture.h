#pragma once
// Small data tables and filled property lists for the options tests.

#include "base/Codes.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "matrix/VarLevel.h"
#include "options/SamPropsList.h"
#include "options/VarPropsList.h"
#include "support/ContinuousTable.h"

#include <memory>
#include <string>
#include <vector>

namespace opt_test {

/// A table of nSams samples ("S1" ...) by names.size() continuous variables; values column-major
/// (all 0 when empty).
inline std::unique_ptr<CRawData> MakeTable(int nSams, const std::vector<std::string>& names,
                                           const std::vector<float>& values = {})
{
    auto t = test::ContinuousTable(
        names, nSams, values.empty() ? std::vector<float>(names.size() * size_t(nSams), 0.0f) : values);
    t->SetupVarDataBufs();
    return t;
}

/// Makes variable v (from 1) a category variable with the given levels; its cells hold `codes`.
inline void MakeCategory(CRawData& t, int v, const std::vector<std::string>& levels,
                         const std::vector<float>& codes)
{
    CVarProps& p = *t.GetVarPropsList()[size_t(v - 1)];
    p.SetDataType(DT_CATEGORY);
    p.SetVarLevelType(levels.size() == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
    p.GetLevels().clear();
    for (const auto& l : levels)
        p.GetLevels().push_back(std::make_unique<CVarLevelCat>(l));
    CMatrix* m = t.GetRawDataMatrix();
    for (size_t s = 0; s < codes.size(); ++s)
        m->SetValue(codes[s], v, static_cast<int32_t>(s + 1), m->GetStartPln());
}

/// The set-up's lists over a table, as a sheet fills them.
struct Lists {
    opt::CVarPropsList vars;
    opt::CSamPropsList sams;

    explicit Lists(CRawData& t)
    {
        vars.MergeLists(&t.GetVarPropsList());
        sams.MergeLists(&t.GetSamPropsList());
    }
};

} // namespace opt_test
