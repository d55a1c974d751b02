#pragma once
// A continuous data table held in memory for the benchmarks: the caller names the variables and
// fills the values.

#include "datatable/RawData.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "matrix/VarProps.h"

#include <memory>
#include <string>
#include <vector>

/// A table of the given variables and nSamples samples "S1", "S2", ..., all values missing.
inline std::unique_ptr<CRawData> ContinuousTable(const std::vector<std::string>& vars, int nSamples)
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CNameList vn, sn;
    for (const std::string& v : vars)
        vn.push_back(MakeName(v));
    for (int s = 1; s <= nSamples; ++s)
        sn.push_back(MakeName("S" + std::to_string(s)));
    CVarProps vp;
    vp.Initialize();
    vp.SetVarLevelType(VL_REAL_VALUE);
    vp.SetDataType(DT_CONTINUOUS);
    CSamProps sp;
    sp.Initialize();
    t->CreateMatrix(static_cast<int32_t>(vars.size()), nSamples, vp, sp, std::move(vn), std::move(sn));
    t->GetRawDataMatrix()->SetDataStorage(MDS_MEMORY);
    return t;
}
