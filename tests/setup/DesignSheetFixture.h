#pragma once
// Designed tables for the design-analysis sheet tests, built as the design wizard builds them:
// two-level (or three-level) continuous design variables A, B, ..., responses Y1, Y2 with values
// from a known model, centre and reference samples as asked.

#include "base/Codes.h"
#include "datatable/RawDesignData.h"
#include "design/DesignClasses.h"
#include "design/DesignDlgs.h"
#include "matrix/Matrix.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace design_sheet_test {

inline CVar DesignVar(const std::string& sName, int32_t nLevels = 2)
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_DESIGNED);
    v.SetDataType(DT_CONTINUOUS);
    v.SetVarLevelType(nLevels == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
    for (int32_t l = 0; l < nLevels; ++l)
        v.AddContLevel(10.0f + 10.0f * float(l));
    v.SetCellFormat(1, 1, 1);
    v.BuildFormatString();
    v.m_sName = sName;
    v.m_NewLevelFlags.assign(size_t(nLevels), 1);
    return v;
}

inline CVar ResponseVar(const std::string& sName)
{
    CVar v;
    v.Initialize();
    v.SetVarType(VAR_RESPONSE);
    v.SetDataType(DT_CONTINUOUS);
    v.SetVarLevelType(VL_REAL_VALUE);
    v.SetCellFormat(1, 1, 2);
    v.BuildFormatString();
    v.m_sName = sName;
    return v;
}

struct SDesignRequest {
    int32_t nType = IDCD_FULLFACT;
    int32_t nVars = 3;
    int32_t nCubes = 0; ///< fractional factorial: the number of runs
    int32_t nCentre = 0;
    int32_t nRefs = 0;
    int32_t nThreeLevel = 0; ///< how many of the first variables have three levels
    int32_t nResponses = 2;
};

/// The design, or null when it was refused; responses filled from a known model.
inline std::unique_ptr<CBaseDesign> MakeDesign(const SDesignRequest& q)
{
    RegisterDesignClasses();
    SetDesignRandomSeed(4711);
    CDesignDlgs r;
    r.m_nDesignType = q.nType;
    for (int32_t i = 0; i < q.nVars; ++i)
        r.m_DesVarArray.push_back(DesignVar(std::string(1, char('A' + i)), i < q.nThreeLevel ? 3 : 2));
    for (int32_t i = 1; i <= q.nResponses; ++i)
        r.m_NonDesVarArray.push_back(ResponseVar("Y" + std::to_string(i)));
    if (q.nCubes > 0)
        r.m_nNumCubeSamples = q.nCubes;
    r.m_nNumCenterNew = q.nCentre;
    r.m_bDefaultCenter = false;
    r.m_nNumReplicates = 1;
    for (int32_t i = 1; i <= q.nRefs; ++i)
        r.m_RefPointArray.emplace_back("Ref" + std::to_string(i), 1);
    if (!r.CreateNewDesign(true))
        return nullptr;
    std::unique_ptr<CBaseDesign> d = r.TakeNewDesign();
    if (!d)
        return nullptr;
    CMatrix* m = d->GetRawDataMatrix();
    for (int32_t s = 1; s <= d->GetNumSam(); ++s)
        for (int32_t y = 1; y <= q.nResponses; ++y) {
            double v = 50.0 + 3.0 * y + 0.37 * s;
            for (int32_t x = 1; x <= q.nVars; ++x)
                v += (x + y) *
                     m->GetValue(m->GetStartCol() + x - 1, m->GetStartRow() + s - 1, m->GetStartPln()) / 10.0;
            m->SetValue(float(v + std::sin(1.3 * s * y)), m->GetStartCol() + q.nVars + y - 1,
                        m->GetStartRow() + s - 1, m->GetStartPln());
        }
    d->UpdatePredefinedSets();
    return d;
}

/// The position (from 1) of the set of that type in the table's list, 0 when absent.
inline int32_t SetPosition(const CSetList& list, int32_t nType)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->GetSetType() == nType)
            return int32_t(i) + 1;
    return 0;
}

} // namespace design_sheet_test
