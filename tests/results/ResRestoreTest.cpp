// Rebuilding a data table from a result.

#include "ResFixture.h"

#include "base/MissingValue.h"
#include "eventlog/EditEvents.h"

#include <gtest/gtest.h>

using namespace res_test;

TEST(ResRestoreTest, TableInOrderWithTheWholeLog)
{
    test::ScriptedHooks hooks;
    RegisterResultClasses();
    auto table = MakeMixedTable();
    CTestCalc calc;
    calc.Initialize();
    calc.m_bDesign = true;
    ASSERT_TRUE(RunCalc(calc, *table, MixedSelection()));
    calc.GetEventLog().AddEvent(std::make_unique<CDataEditDelVarEvent>());
    calc.GetEventLog().AddEvent(std::make_unique<CDataEditDelSamEvent>());

    CRawData out;
    out.Initialize();
    // Samples 1 and 2 of the result (table samples 1 and 2), X variables x1 and dv, the Y variable.
    calc.RestoreRawData(&out, CSet("1-2"), CSet("1,4"), CSet("1"));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    const CMatrix* m = out.GetRawDataMatrix();
    ASSERT_NE(m, nullptr);
    // x1, dv (taken with the level variable's record), y, then the remaining level variable cat3;
    // the reference sample S5 follows the selected samples.
    ASSERT_EQ(m->GetWidth(), 4);
    ASSERT_EQ(m->GetHeight(), 3);
    const char* names[] = {"x1(A)", "dv(D)", "y", "cat3"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(m->GetColNames()[size_t(c)]->GetName(), names[c]);
    const char* rows[] = {"S1", "S2", "S5"};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(m->GetRowNames()[size_t(r)]->GetName(), rows[r]);
    EXPECT_TRUE(out.GetVarPropsList()[1]->IsDesignedVar());
    const float expected[4][3] = {{MixedValue(1, 1), MixedValue(1, 2), fMissing},
                                  {MixedValue(4, 1), MixedValue(4, 2), fMissing},
                                  {MixedValue(6, 1), MixedValue(6, 2), MixedValue(6, 5)},
                                  {MixedValue(3, 1), MixedValue(3, 2), fMissing}};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(Cell(*m, c + 1, r + 1), expected[c][r]) << names[c] << " row " << r;
    EXPECT_EQ(out.GetEventLog().GetNumEvents(), 2);
    // Of the terms x1*x2 and x1**2 only the square lies within the restored X variables.
    EXPECT_EQ(out.GetIntVarSet().GetIntervalString(), "1,4");
    EXPECT_EQ(out.GetIntVarSet().GetNumIntSquTerms(), 1);
    EXPECT_EQ(out.GetIntVarPropsList().size(), 1u);
}

TEST(ResRestoreTest, OnlyYVariables)
{
    test::ScriptedHooks hooks;
    RegisterResultClasses();
    auto table = MakeMixedTable();
    CTestCalc calc;
    calc.Initialize();
    ASSERT_TRUE(RunCalc(calc, *table, MixedSelection()));
    CRawData out;
    out.Initialize();
    calc.RestoreRawData(&out, CSet("3"), CSet(), CSet("1"));
    const CMatrix* m = out.GetRawDataMatrix();
    ASSERT_NE(m, nullptr);
    // The Y variable and both level variables that no Y variable used.
    ASSERT_EQ(m->GetWidth(), 3);
    ASSERT_EQ(m->GetHeight(), 1);
    EXPECT_EQ(Cell(*m, 1, 1), MixedValue(6, 3));
    EXPECT_EQ(Cell(*m, 2, 1), MixedValue(3, 3));
}
