#pragma once
// A statistics result made by the calculator, for the GUI tests of the result plots.

#include "tests/calc/StatsTable.h"

#include "calc/ResStatsCalc.h"
#include "engine/EngineHost.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace test {

/// Descriptive statistics of 12 samples of four variables: Fat, Protein, Water and Ash.
inline std::unique_ptr<CResData> FourVariableStatistics()
{
    std::vector<float> v;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 12; ++i)
            v.push_back(float(10 * (j + 1) + 3.0 * std::sin(0.9 * i + j) + 0.5 * i));
    static auto table = calc_test::MakeTable(12, {"Fat", "Protein", "Water", "Ash"}, v);
    auto calc = std::make_unique<CResStatsCalc>();
    CEngineRun host(calc.get());
    calc->Initialize();
    calc->SetNumGroups(calc_test::CountGroups(*table, false));
    calc->InitAnalysis(table.get(), CSet("1-12"), CSet("1-4"), CSet(), CSet(), CSet(), CSet(), CSet());
    EXPECT_TRUE(calc->RunAnalysis());
    calc->ExitAnalysis(true);
    return calc;
}

} // namespace test
