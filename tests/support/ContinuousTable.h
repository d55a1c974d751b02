#pragma once
// A continuous two-way table held in memory, for the tests and the benchmarks: the variables named
// as given, the samples S1, S2, ... (or as given), the cells from column-major values.

#include "datatable/Raw3DData.h"
#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"

#include <functional>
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

/// A continuous three-way table in memory, its variable buffers set up: nPri by nSec variables
/// named varName(p, s), nSams samples named samName(n); cell (primary p, secondary s, sample n)
/// from value(p, s, n) when given.
inline std::unique_ptr<CRaw3DData> ThreeWayTable(int nPri, int nSec, int nSams,
                                                 const std::function<std::string(int, int)>& varName,
                                                 const std::function<std::string(int)>& samName,
                                                 const std::function<float(int, int, int)>& value = {})
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CRaw3DData>();
    t->Initialize();
    CNameList vn, sn;
    for (int p = 1; p <= nPri; ++p)
        for (int s = 1; s <= nSec; ++s)
            vn.push_back(MakeName(varName(p, s)));
    for (int n = 1; n <= nSams; ++n)
        sn.push_back(MakeName(samName(n)));
    CVarProps vp;
    vp.Initialize();
    vp.SetVarLevelType(VL_REAL_VALUE);
    vp.SetDataType(DT_CONTINUOUS);
    CSamProps sp;
    sp.Initialize();
    t->CreateMatrix(nPri, nSec, nSams, 0, vp, sp, std::move(vn), std::move(sn));
    CMatrix* m = t->GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    if (value)
        for (int p = 1; p <= nPri; ++p)
            for (int s = 1; s <= nSec; ++s)
                for (int n = 1; n <= nSams; ++n)
                    m->SetValue(value(p, s, n), (p - 1) * nSec + s, n, m->GetStartPln());
    t->SetupVarDataBufs();
    return t;
}

/// "P<p>-S<s>".
inline std::string ThreeWayVarName(int p, int s)
{
    return "P" + std::to_string(p) + "-S" + std::to_string(s);
}

/// A continuous three-way table in memory: nPri by nSec variables named "P<p>-S<s>", nSams samples
/// named samPrefix1, samPrefix2, ...; cell (sample n, primary p, secondary s) from value(n, p, s)
/// when given; the predefined sets made.
inline std::unique_ptr<CRaw3DData> ContinuousThreeWay(int nPri, int nSec, int nSams,
                                                      const std::string& samPrefix = "S",
                                                      const std::function<float(int, int, int)>& value = {})
{
    std::function<float(int, int, int)> cell;
    if (value)
        cell = [&value](int p, int s, int n) { return value(n, p, s); };
    auto t = ThreeWayTable(
        nPri, nSec, nSams, ThreeWayVarName, [&samPrefix](int n) { return samPrefix + std::to_string(n); },
        cell);
    t->UpdatePredefinedSets();
    return t;
}

} // namespace test
