#pragma once
// Small data tables for the statistics and regression calculator tests.

#include "base/Codes.h"
#include "calc/ResRSCalc.h"
#include "calc/ResStatsCalc.h"
#include "calc/SampleGroupInfo.h"
#include "datatable/RawData.h"
#include "datatable/RawDesignData.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "matrix/NameList.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"
#include "numeric/FloatMatrix.h"
#include "sets/InteractionTermSet.h"
#include "store/SAQueue.h"
#include "support/ContinuousTable.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace calc_test {

/// Gives a new table nSams samples S1... and the variables named as given, all continuous, with
/// cells from column-major values.
inline void FillTable(CRawData& t, int nSams, const std::vector<std::string>& names,
                      const std::vector<float>& values)
{
    test::FillContinuousTable(t, names, nSams, values);
}

/// A plain table of nSams x names.size() from column-major values, variables named as given and
/// samples S1...
inline std::unique_ptr<CRawData> MakeTable(int nSams, const std::vector<std::string>& names,
                                           const std::vector<float>& values)
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    FillTable(*t, nSams, names, values);
    t->SetupVarDataBufs();
    return t;
}

/// A designed table (file type 1001) of continuous variables; samples of the given point types and
/// point numbers.
class CDesignTableForTests : public CRawDesignData {
public:
    using CRawDesignData::SetFileTypeCode;
};

/// A filled designed table whose samples have the given (type, point), before its buffers are
/// set up.
inline std::unique_ptr<CDesignTableForTests>
NewDesignTable(int nSams, const std::vector<std::string>& names, const std::vector<float>& values,
               const std::vector<std::pair<int32_t, int32_t>>& points)
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CDesignTableForTests>();
    t->Initialize();
    t->SetFileTypeCode(FTC_DATA_DES_FULLFACTORIAL);
    FillTable(*t, nSams, names, values);
    for (int s = 0; s < nSams; ++s) {
        t->GetSamPropsList()[size_t(s)]->SetSampleType(points[size_t(s)].first);
        t->GetSamPropsList()[size_t(s)]->SetDesignPoint(points[size_t(s)].second);
    }
    return t;
}

inline std::unique_ptr<CRawData> MakeDesignTable(int nSams, const std::vector<std::string>& names,
                                                 const std::vector<float>& values,
                                                 const std::vector<std::pair<int32_t, int32_t>>& points,
                                                 int32_t nReplicates)
{
    auto t = NewDesignTable(nSams, names, values, points);
    t->SetNumReplicates(nReplicates);
    t->SetupVarDataBufs();
    t->RecountVectors();
    return t;
}

/// A two-level designed table: nDesign design variables whose cells hold level indices (0 low,
/// 1 high, 2 centre; values -1, 1, 0), then the responses; samples of the given (type, point).
inline std::unique_ptr<CRawData> MakeTwoLevelTable(int nSams, int nDesign,
                                                   const std::vector<std::string>& names,
                                                   const std::vector<float>& values,
                                                   const std::vector<std::pair<int32_t, int32_t>>& points)
{
    auto t = NewDesignTable(nSams, names, values, points);
    for (int v = 0; v < nDesign; ++v) {
        CVarProps& p = *t->GetVarPropsList()[size_t(v)];
        p.SetVarType(VAR_DESIGNED);
        p.SetVarLevelType(VL_TWO_LEVEL);
        for (float f : {-1.0f, 1.0f, 0.0f})
            p.GetLevels().push_back(std::make_unique<CVarLevelCont>(f));
    }
    t->SetupVarDataBufs();
    t->RecountVectors();
    return t;
}

/// An r x c matrix of column-major values, marked valid.
inline CFloatMatrix FloatMat(int32_t r, int32_t c, const std::vector<float>& colMajor)
{
    CFloatMatrix m(r, c);
    for (int32_t j = 0; j < c; ++j)
        for (int32_t i = 0; i < r; ++i)
            m(i, j) = colMajor[size_t(i + j * r)];
    m.SetValid(true);
    return m;
}

/// Appends n interaction-term columns (plain properties) to a table.
inline void AddTermColumns(CRawData& t, int n)
{
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<CVarProps>();
        p->Initialize();
        t.GetIntVarPropsList().push_back(std::move(p));
    }
}

/// The X set of a table's first two variables with their cross term and both square terms, whose
/// three term columns are appended to the table.
inline CSet QuadraticOfTwo(CRawData& t)
{
    CInteractionTermSet terms;
    terms.Initialize(CSet("1-2"), 2);
    terms.AddAllCrossTerms();
    terms.AddSquareTerm(1);
    terms.AddSquareTerm(2);
    AddTermColumns(t, 3);
    CSet x("1-2");
    x.SetIntSquTerms(terms);
    return x;
}

/// Runs a response surface of the responses y on the terms x over the samples of t, warnings in
/// memory, nothing kept out. Returns what RunAnalysis returned.
inline bool RunResponseSurface(CResRSCalc& calc, CRawData& t, const CSet& sams, const CSet& x, const CSet& y)
{
    calc.Initialize();
    calc.SetWarningsInMemory(true);
    calc.InitAnalysis(&t, sams, x, y, CSet(), CSet(), CSet(), CSet());
    return calc.RunAnalysis();
}

/// Makes variable v (from 0) a category variable with the given levels (cells hold level indices).
inline void MakeCategory(CRawData& t, int v, const std::vector<std::string>& levels)
{
    CVarProps& p = *t.GetVarPropsList()[size_t(v)];
    p.SetDataType(DT_CATEGORY);
    p.SetVarLevelType(levels.size() == 2 ? VL_TWO_LEVEL : VL_N_LEVEL);
    for (const auto& l : levels)
        p.GetLevels().push_back(std::make_unique<CVarLevelCat>(l));
}

/// The number of sample groups of a table's level variables, as the statistics set-up counts
/// them; with bSubgroups every level variable joins the sub-groups in table order.
inline int32_t CountGroups(CRawData& t, bool bSubgroups)
{
    std::vector<std::unique_ptr<CVarProps>> list;
    int32_t n = 1;
    for (auto& p : t.GetVarPropsList()) {
        if (p->GetVarLevelType() == VL_REAL_VALUE)
            continue;
        if (bSubgroups)
            p->SetNumInSubGroup(n++);
        list.push_back(std::make_unique<CVarProps>(*p));
    }
    return CSampleGroupInfo(&list, &t, nullptr).CalcNumGroups();
}

/// The statistics of 8 samples by the variables a, b and c, with all samples as the one group.
inline std::unique_ptr<CResData> SmallStatistics()
{
    std::vector<float> v;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 8; ++i)
            v.push_back(float(j + 1 + std::sin(1.3 * i + j)));
    static auto table = MakeTable(8, {"a", "b", "c"}, v);
    auto calc = std::make_unique<CResStatsCalc>();
    CEngineRun host(calc.get());
    calc->Initialize();
    calc->SetNumGroups(CountGroups(*table, false));
    calc->InitAnalysis(table.get(), CSet("1-8"), CSet("1-3"), CSet(), CSet(), CSet(), CSet(), CSet());
    EXPECT_TRUE(calc->RunAnalysis());
    calc->ExitAnalysis(true);
    return calc;
}

} // namespace calc_test
