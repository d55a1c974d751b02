// The statistics calculator against R on the PlantGrowth data (weight by group).

#include "../StatsTable.h"
#include "MlrReferenceData.h"

#include "calc/ResStatsCalc.h"
#include "calc/SampleGroupInfo.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "sets/Set.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Row and column are offsets from the start of the matrix, while the plane is passed on unchanged,
// so a caller has to add the start plane itself. GetValue takes the column before the row.
float Cell(const CMatrix& m, int32_t row, int32_t col, int32_t pln)
{
    return m.GetValue(m.GetStartCol() + col, m.GetStartRow() + row, pln);
}

TEST(StatsReference, PlantGrowthByGroup)
{
    test::ScriptedHooks hooks;
    const auto data = mlr_ref::ReadTable("stats_plantgrowth_data.csv");
    auto ref = mlr_ref::ReadNamed("stats_plantgrowth_ref.csv");
    ASSERT_EQ(data.size(), 30u);
    // The table is filled variable by variable: all 30 weights come first, then all 30 group
    // codes.
    std::vector<float> values;
    for (const auto& r : data)
        values.push_back(static_cast<float>(r[0]));
    // The file numbers the groups from 1 but category levels are indexed from 0, so 1, 2, 3 become
    // 0, 1, 2 and match the order of the names given to MakeCategory.
    for (const auto& r : data)
        values.push_back(static_cast<float>(r[1] - 1)); // level index of the group
    auto table = calc_test::MakeTable(30, {"weight", "group"}, values);
    calc_test::MakeCategory(*table, 1, {"ctrl", "trt1", "trt2"});

    CResStatsCalc calc;
    CEngineRun host(&calc);
    calc.Initialize();
    calc.SetNumGroups(calc_test::CountGroups(*table, false));
    calc.InitAnalysis(table.get(), CSet("1-30"), CSet("1"), CSet(), CSet(), CSet(), CSet(), CSet());
    // Of the seven groups, row 0 covers all samples and rows 4 to 6 hold the three levels of the
    // category variable, hence the offset 4 + g below.
    ASSERT_EQ(calc.GetNumGroups(), 7);
    ASSERT_TRUE(calc.RunAnalysis());
    calc.ExitAnalysis(true);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    const CMatrix* mean = calc.FindResultMatrix(59);
    const CMatrix* sdev = calc.FindResultMatrix(60);
    const CMatrix* perc = calc.FindResultMatrix(62);
    ASSERT_TRUE(mean && sdev && perc);
    auto near = [](double a, double e) { EXPECT_NEAR(a, e, 1e-4 * std::fabs(e)); };
    near(Cell(*mean, 0, 0, 0), ref["AllMean"][0]);
    near(Cell(*sdev, 0, 0, 0), ref["AllSDev"][0]);
    const char* groups[] = {"ctrl", "trt1", "trt2"};
    for (int g = 0; g < 3; ++g) {
        const std::string name = groups[g];
        EXPECT_EQ(mean->GetRowNames()[size_t(4 + g)]->GetName(), "group=" + name);
        near(Cell(*mean, 4 + g, 0, 0), ref[name + "Mean"][0]);
        near(Cell(*sdev, 4 + g, 0, 0), ref[name + "SDev"][0]);
        // In the percentile matrix the groups lie along the planes and the five percentiles along
        // the rows, unlike the mean and deviation matrices, where a group is a row.
        for (int r = 0; r < 5; ++r)
            near(Cell(*perc, r, 0, perc->GetStartPln() + 4 + g), ref[name + "Percentiles"][size_t(r)]);
    }
}

} // namespace
