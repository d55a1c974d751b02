#pragma once
// Variables of the design settings record for the record, road, reading and extension tests.

#include "design/DesignDlgs.h"
#include "matrix/VarLevel.h"

#include <string>
#include <vector>

namespace rec_test {

/// A continuous design variable with the given level values (two values: two-level, else N-level).
inline CVar ContVar(const std::string& name, std::vector<float> levels = {10.0f, 20.0f})
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_DESIGNED);
    v.SetDataType(DT_CONTINUOUS);
    v.SetVarLevelType(levels.size() == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
    for (float f : levels)
        v.AddContLevel(f);
    v.m_sName = name;
    v.m_NewLevelFlags.assign(levels.size(), 1);
    return v;
}

/// A category design variable with n levels named L1, L2, ...
inline CVar CatVar(const std::string& name, int n)
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_DESIGNED);
    v.SetDataType(DT_CATEGORY);
    v.SetVarLevelType(n == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
    for (int i = 1; i <= n; ++i)
        v.AddCatLevel(("L" + std::to_string(i)).c_str());
    v.m_sName = name;
    v.m_NewLevelFlags.assign(size_t(n), 1);
    return v;
}

/// A mixture component with its bounds.
inline CVar MixVar(const std::string& name, float lo, float hi)
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_DESIGNED);
    v.SetDataType(DT_CONTINUOUS);
    v.SetVarLevelType(VL_REAL_VALUE);
    v.AddContLevel(lo);
    v.AddContLevel(hi);
    v.SetDataType(DT_MIXTURE);
    v.m_sName = name;
    return v;
}

/// A continuous response.
inline CVar Response(const std::string& name)
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_RESPONSE);
    v.SetDataType(DT_CONTINUOUS);
    v.SetVarLevelType(VL_REAL_VALUE);
    v.m_sName = name;
    return v;
}

inline std::vector<float> Levels(const CVarProps& p)
{
    std::vector<float> out;
    for (const auto& l : p.GetLevels())
        if (auto* c = dynamic_cast<const CVarLevelCont*>(l.get()))
            out.push_back(c->GetValue());
    return out;
}

/// A record of a design from scratch with n two-level variables A, B, ... and one response.
inline void FillTwoLevel(CDesignDlgs& r, int32_t nType, int n)
{
    r.m_nDesignType = nType;
    for (int i = 0; i < n; ++i)
        r.m_DesVarArray.push_back(ContVar(std::string(1, char('A' + i))));
    r.m_NonDesVarArray.push_back(Response("Y"));
}

} // namespace rec_test
