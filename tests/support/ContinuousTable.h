#pragma once
// A continuous two-way table held in memory, for the tests and the benchmarks: the variables named
// as given, the samples S1, S2, ... (or as given), the cells from column-major values.

#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "matrix/VarProps.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

/// prefix1, prefix2, ..., prefixN.
inline std::vector<std::string> Numbered(const std::string& prefix, int n)
{
    std::vector<std::string> names;
    for (int k = 1; k <= n; ++k)
        names.push_back(prefix + std::to_string(k));
    return names;
}

/// Gives t the variables `vars` and nSams samples (named by samNames as far as it goes, then
/// S<number>), all continuous, in memory; the cells from column-major values, or missing without.
inline void FillContinuousTable(CRawData& t, const std::vector<std::string>& vars, int nSams,
                                const std::vector<float>& values = {},
                                const std::vector<std::string>& samNames = {})
{
    CNameList vn, sn;
    for (const std::string& v : vars)
        vn.push_back(MakeName(v));
    for (int s = 1; s <= nSams; ++s)
        sn.push_back(
            MakeName(size_t(s) <= samNames.size() ? samNames[size_t(s - 1)] : "S" + std::to_string(s)));
    CVarProps vp;
    vp.Initialize();
    vp.SetVarLevelType(VL_REAL_VALUE);
    vp.SetDataType(DT_CONTINUOUS);
    CSamProps sp;
    sp.Initialize();
    const int32_t nVars = static_cast<int32_t>(vars.size());
    t.CreateMatrix(nVars, nSams, vp, sp, std::move(vn), std::move(sn));
    CMatrix* m = t.GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    if (values.empty())
        return;
    for (int32_t v = 1; v <= nVars; ++v)
        for (int s = 1; s <= nSams; ++s)
            m->SetValue(values[size_t(v - 1) * size_t(nSams) + size_t(s - 1)], v, s, m->GetStartPln());
}

/// A new table as FillContinuousTable gives it.
inline std::unique_ptr<CRawData> ContinuousTable(const std::vector<std::string>& vars, int nSams,
                                                 const std::vector<float>& values = {},
                                                 const std::vector<std::string>& samNames = {})
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    FillContinuousTable(*t, vars, nSams, values, samNames);
    return t;
}

} // namespace test
