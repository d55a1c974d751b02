#include "StatsTable.h"

#include "base/MissingValue.h"
#include "calc/ResStatsCalc.h"
#include "calc/SampleGroupInfo.h"
#include "matrix/Matrix.h"
#include "results/ResMLRData.h"
#include "sets/Set.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace calc_test;

namespace {

/// A calculator whose stop request comes at a chosen progress call.
class CScriptedStatsCalc : public CResStatsCalc {
public:
    int nCalls = 0;
    int nStopAt = -1;
    std::vector<std::string> texts;

protected:
    void CalcProgress(const std::string& sText, double) override { texts.push_back(sText); }
    bool CalcCheckAbort() override { return ++nCalls == nStopAt; }
    void CalcYieldTime() override {}
};

float Cell(const CMatrix& m, int32_t row, int32_t col, int32_t pln)
{
    return m.GetValue(m.GetStartCol() + col, m.GetStartRow() + row, pln);
}

/// Eight samples; x1, x2 and a category "Speed" with levels Slow and Fast (two-level), and a
/// category "Heat" with three levels.
std::unique_ptr<CRawData> GroupTable()
{
    auto t = MakeTable(8, {"x1", "x2", "Speed", "Heat"}, {1, 2, 3, 4, 5, 6,        7, 8,   // x1
                                                          2, 2, 4, 4, 6, fMissing, 8, 9,   // x2
                                                          0, 1, 0, 1, 0, 1,        0, 1,   // Speed
                                                          0, 0, 1, 1, 2, 2,        0, 1}); // Heat
    MakeCategory(*t, 2, {"Slow", "Fast"});
    MakeCategory(*t, 3, {"Low", "Mid", "High"});
    return t;
}

void RunSetUp(CResStatsCalc& calc, CRawData& table, const CSet& sams, const CSet& kept, bool bSubgroups)
{
    calc.Initialize();
    // The set-up counts the groups over the table's level variables before the run.
    calc.SetNumGroups(CountGroups(table, bSubgroups));
    calc.SetSubgroupFlag(bSubgroups ? 1 : 0);
    calc.InitAnalysis(&table, sams, CSet("1-2"), CSet(), kept, CSet(), CSet(), CSet());
}

TEST(ResStatsCalc, GroupsOfLevelVariables)
{
    test::ScriptedHooks hooks;
    auto table = GroupTable();
    CScriptedStatsCalc calc;
    RunSetUp(calc, *table, CSet("1-8"), CSet("8"), true);
    // 4 + 2 + 3 main groups + 6 sub-groups.
    ASSERT_EQ(calc.GetNumGroups(), 15);
    // Names of the groups are made when the matrices are created; create them now.
    ASSERT_TRUE(calc.RunAnalysis());
    calc.ExitAnalysis(true);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    const CMatrix* n = calc.FindResultMatrix(58);
    const CMatrix* mean = calc.FindResultMatrix(59);
    const CMatrix* sdev = calc.FindResultMatrix(60);
    const CMatrix* corr = calc.FindResultMatrix(61);
    const CMatrix* perc = calc.FindResultMatrix(62);
    ASSERT_TRUE(n && mean && sdev && corr && perc);
    EXPECT_EQ(n->GetHeight(), 15);
    EXPECT_EQ(perc->GetDepth(), 15);
    // All samples: kept-out sample 8 is left out; x2 has one missing value.
    EXPECT_FLOAT_EQ(Cell(*n, 0, 0, 0), 7.0f);
    EXPECT_FLOAT_EQ(Cell(*n, 0, 1, 0), 6.0f);
    EXPECT_FLOAT_EQ(Cell(*mean, 0, 0, 0), 4.0f);
    // Speed=Slow (group 4): samples 1, 3, 5, 7; Fast (5): 2, 4, 6 (8 kept out).
    EXPECT_FLOAT_EQ(Cell(*mean, 4, 0, 0), 4.0f);
    EXPECT_FLOAT_EQ(Cell(*n, 5, 0, 0), 3.0f);
    EXPECT_FLOAT_EQ(Cell(*mean, 5, 0, 0), 4.0f);
    // Heat=High (8): samples 5, 6; x2 only 6 is there... sample 6's x2 is missing.
    EXPECT_FLOAT_EQ(Cell(*n, 8, 1, 0), 1.0f);
    // Standard deviation of x2 in a group with one value of x2 beside two of x1: missing.
    EXPECT_TRUE(IsMiss(Cell(*sdev, 8, 1, 0)));
    // Sub-group Slow·Low (index 4 + 5 + 0): samples 1 and 7.
    EXPECT_FLOAT_EQ(Cell(*n, 9, 0, 0), 2.0f);
    EXPECT_FLOAT_EQ(Cell(*mean, 9, 0, 0), 4.0f);
    EXPECT_FLOAT_EQ(Cell(*perc, 2, 0, perc->GetStartPln() + 9), 4.0f);
    // Correlation plane of "All samples": x1 with itself 1.
    EXPECT_FLOAT_EQ(Cell(*corr, 0, 0, corr->GetStartPln()), 1.0f);
    // Group names on the group dimension.
    EXPECT_EQ(n->GetRowNames()[0]->GetName(), "All samples");
    EXPECT_EQ(n->GetRowNames()[4]->GetName(), "Speed=Slow");
    EXPECT_EQ(n->GetRowNames()[9]->GetName(), "Slow\u00B7Low");
    EXPECT_EQ(perc->GetPlnNames()[9]->GetName(), "Slow\u00B7Low");
    EXPECT_EQ(n->GetRowNames()[14]->GetName(), "Fast\u00B7High");
    EXPECT_EQ(calc.texts.back(), "Calculation completed.");
}

TEST(ResStatsCalc, GroupNamesTravelThroughTheFile)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    RegisterResultClasses();
    RegisterMLRAndStatsResultClasses();
    auto table = GroupTable();
    CScriptedStatsCalc calc;
    RunSetUp(calc, *table, CSet("1-8"), CSet(), true);
    ASSERT_TRUE(calc.RunAnalysis());
    calc.ExitAnalysis(true);
    const std::string path = dir.File("stats.10D");
    calc.SaveToFile(path);
    // The middle dot is the single code unit 0x00B7 in the stored names.
    const std::string bytes = test::ReadFileBytes(path);
    const std::string slowLow("S\0l\0o\0w\0\xB7\0L\0o\0w\0", 16);
    EXPECT_NE(bytes.find(slowLow), std::string::npos);
    CResStatsData loaded;
    loaded.Initialize();
    loaded.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_EQ(loaded.GetNumGroups(), 15);
    EXPECT_EQ(loaded.GetSubgroupFlag(), 1);
    const CMatrix* n = loaded.FindResultMatrix(58);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetRowNames()[9]->GetName(), "Slow\u00B7Low");
    EXPECT_FLOAT_EQ(Cell(*n, 9, 0, 0), 2.0f);
}

TEST(ResStatsCalc, PlainTableComputesOnlyAllSamples)
{
    test::ScriptedHooks hooks;
    auto table = MakeTable(4, {"a", "b"}, {1, 2, 3, 4, 4, 3, 2, 1});
    CScriptedStatsCalc calc;
    calc.SetCrossCorrelation(false);
    RunSetUp(calc, *table, CSet("1-4"), CSet(), false);
    ASSERT_EQ(calc.GetNumGroups(), 4);
    ASSERT_TRUE(calc.RunAnalysis());
    calc.ExitAnalysis(true);
    const CMatrix* n = calc.FindResultMatrix(58);
    const CMatrix* perc = calc.FindResultMatrix(62);
    ASSERT_TRUE(n && perc);
    EXPECT_EQ(calc.FindResultMatrix(61), nullptr);
    EXPECT_FLOAT_EQ(Cell(*n, 0, 1, 0), 4.0f);
    for (int g = 1; g < 4; ++g) {
        EXPECT_TRUE(IsMiss(Cell(*n, g, 0, 0))) << g;
        EXPECT_TRUE(IsMiss(Cell(*perc, 2, 1, perc->GetStartPln() + g))) << g;
    }
    EXPECT_FLOAT_EQ(Cell(*perc, 1, 0, perc->GetStartPln()), 1.75f);
}

TEST(ResStatsCalc, LargeGroupsShowTheDetailedSteps)
{
    // Two variables are analysed: 12,500 samples make 25,000 elements.
    for (int nSams : {12500, 12501}) {
        test::ScriptedHooks hooks;
        auto table = MakeTable(nSams, {"a", "b"}, std::vector<float>(size_t(nSams) * 2, 1.0f));
        CScriptedStatsCalc calc;
        calc.SetCrossCorrelation(false);
        RunSetUp(calc, *table, CSet(1, nSams), CSet(), false);
        ASSERT_TRUE(calc.RunAnalysis());
        calc.ExitAnalysis(true);
        const bool detailed =
            std::find(calc.texts.begin(), calc.texts.end(),
                      "Calculating Number of Samples (Group 1 of 1)...") != calc.texts.end();
        EXPECT_EQ(detailed, nSams * 2 > 25000) << nSams;
        EXPECT_NE(std::find(calc.texts.begin(), calc.texts.end(), "Group no. 1 of 1..."), calc.texts.end());
    }
}

TEST(ResStatsCalc, StopLeavesTheSummaryMatricesUnsaved)
{
    test::ScriptedHooks hooks;
    auto table = GroupTable();
    CScriptedStatsCalc calc;
    RunSetUp(calc, *table, CSet("1-8"), CSet(), false);
    calc.nStopAt = 12;
    EXPECT_FALSE(calc.RunAnalysis());
    calc.ExitAnalysis(false);
    EXPECT_EQ(calc.FindResultMatrix(58), nullptr);
    EXPECT_NE(calc.FindResultMatrix(62), nullptr);
}

} // namespace
