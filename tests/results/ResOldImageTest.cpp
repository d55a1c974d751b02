// Results read from images of format 5 and below, whose terms were stored implicitly.

#include "ResFixture.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"

#include <gtest/gtest.h>

using namespace res_test;

TEST(ResOldImageTest, ImplicitTermsAreRebuilt)
{
    test::ScriptedHooks hooks;
    RegisterResultClasses();
    // Two main X variables; a full quadratic model held 2 + 1 cross + 2 squares = 5 X variables.
    auto table = MakePlainTable(4, 3, {1, 2, 3, 4, 2, 2, 5, 1, 9, 8, 7, 6});
    CTestCalc calc(FTC_RES_RESPONSE_SURFACE);
    calc.Initialize();
    calc.InitAnalysis(table.get(), CSet("1-4"), CSet("1-2"), CSet("3"), CSet(), CSet(), CSet(), CSet());
    CMatrixBroker* b = calc.GetMatrixBroker();
    std::vector<float> cent(size_t(b->GetWidth(9)), 2.5f);
    calc.SaveResultMatrix(9, cent.data(), 1, b->GetWidth(9), 1, b->GetWidth(9), 0);
    calc.ExitAnalysis(true);
    // As PostLoadFromFile finds it after reading such an image: no main X lists yet.
    calc.GetMainXVarPropsList().clear();
    calc.GetMainXVarNameList().clear();
    calc.m_nOldTermMode = 2;
    calc.SetOldImage(5, 5);
    calc.PostLoadFromFile("");
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    EXPECT_EQ(calc.GetNumXVar(), 5);
    EXPECT_EQ(calc.GetNumMainXVar(), 2);
    EXPECT_EQ(calc.GetXVarSet().GetNumIntSquTerms(), 3);
    EXPECT_EQ(calc.GetXVarNameList().size(), 5u);
    EXPECT_EQ(calc.GetXVarPropsList()[4]->GetWeight().GetCode(), 1);
    const CMatrix* x = calc.FindResultMatrix(1);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetWidth(), 5);
    EXPECT_EQ(x->GetColKind(), DK_XVARS);
    EXPECT_EQ(Cell(*x, 4, 2), fMissing);
    const CMatrix* c = calc.FindResultMatrix(9);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetWidth(), 5);
    EXPECT_EQ(Cell(*c, 5, 1), 0.0f);
    const CMatrix* w = calc.FindResultMatrix(102);
    const CMatrix* ci = calc.FindResultMatrix(103);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(ci, nullptr);
    EXPECT_EQ(Cell(*w, 1, 1), 1.0f);
    EXPECT_EQ(Cell(*ci, 2, 1), 2.5f);
}

TEST(ResOldImageTest, OtherResultsAreRefusedAsDamagedAndAddNoTerms)
{
    // Only the response-surface and effects results held terms implicitly: another result's old
    // image with more X variables than its set is a damaged file (a fuzz input was one).
    test::ScriptedHooks hooks;
    RegisterResultClasses();
    auto table = MakePlainTable(4, 3, std::vector<float>(12, 1.0f));
    CTestCalc calc;
    calc.Initialize();
    calc.InitAnalysis(table.get(), CSet("1-4"), CSet("1-2"), CSet("3"), CSet(), CSet(), CSet(), CSet());
    calc.ExitAnalysis(true);
    calc.GetMainXVarPropsList().clear();
    calc.GetMainXVarNameList().clear();
    calc.SetOldImage(5, 5);
    try {
        calc.PostLoadFromFile("old.41D");
        ADD_FAILURE() << "no file error";
    } catch (const CExtFileException& e) {
        EXPECT_EQ(e.m_sExtInfo, "old.41D");
        EXPECT_EQ(e.m_cause, FE_NOT_KEST_FILE);
    }
    EXPECT_EQ(calc.GetNumXVar(), 2);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
