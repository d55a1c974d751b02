// The calculator's input matrices, the model-size rules, compact windows and explained variances.

#include "ResFixture.h"

#include "base/MissingValue.h"
#include "datatable/InteractionArray.h"
#include "numeric/FloatArray.h"

#include <gtest/gtest.h>

using namespace res_test;

namespace {

// Runs the test calculator on small tables and checks which matrices it holds and what is in them.
// InitAnalysis copies the selected samples and variables into input matrices, SaveResultMatrix
// adds results as far as the model size keeps them, and FindMatrix derives explained variances
// under negative numbers. Options such as the model size or the number of components are set after
// Initialize and before InitAnalysis. Many checks turn on numbering: a result counts its own rows
// and columns, which differ from the table's numbers and from those left after keeping some out.
class ResMatrixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterResultClasses();
        table = MakeMixedTable();
    }
    test::ScriptedHooks hooks;
    std::unique_ptr<CRawData> table;
};

// Plain equality works because missing cells carry one fixed marker value; a NaN would not compare
// equal to itself.
bool IsMissing(float f)
{
    return f == fMissing;
}

} // namespace

TEST_F(ResMatrixTest, InputMatricesHoldTheSelection)
{
    CTestCalc calc;
    calc.Initialize();
    calc.m_bDesign = true;
    ASSERT_TRUE(RunCalc(calc, *table, MixedSelection()));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    // Counts in result numbers: 5 samples, 5 main X + 2 terms, 1 Y, 2 level variables, 1 reference sample.
    EXPECT_EQ(calc.GetNumSam(), 5);
    EXPECT_EQ(calc.GetNumMainXVar(), 5);
    EXPECT_EQ(calc.GetNumXVar(), 7);
    EXPECT_EQ(calc.GetNumYVar(), 1);
    EXPECT_EQ(calc.GetNumLVar(), 2);
    EXPECT_EQ(calc.GetNumRefSam(), 1);
    EXPECT_EQ(calc.GetKeepOutMainXVarSet().GetIntervalString(), "5");
    EXPECT_TRUE(calc.IsXVarDesignLevelVar());

    const CMatrix* x = calc.FindResultMatrix(1);
    ASSERT_NE(x, nullptr);
    ASSERT_EQ(x->GetWidth(), 7);
    ASSERT_EQ(x->GetHeight(), 5);
    // Maps result rows to table samples: the selection leaves out sample 5, the reference sample,
    // so result row 5 is table sample 6.
    const int tableRow[] = {1, 2, 3, 4, 6};
    for (int r = 1; r <= 5; ++r) {
        const int s = tableRow[r - 1];
        EXPECT_EQ(Cell(*x, 1, r), MixedValue(1, s));
        EXPECT_EQ(Cell(*x, 2, r), MixedValue(2, s));
        EXPECT_TRUE(IsMissing(Cell(*x, 3, r))) << "a three-level category is missing in X";
        EXPECT_EQ(Cell(*x, 4, r), MixedValue(4, s) == 0.0f ? 10.0f : 20.0f)
            << "level values of the design variable";
        EXPECT_EQ(Cell(*x, 5, r), MixedValue(5, s));
    }
    // The term columns are the expanded interaction array's over the used samples; the kept-out
    // sample's row keeps the missing value.
    CFloatArray used(4, 4);
    // Table sample 2 is the kept-out one, so only four rows enter the expansion. The kept-out x5
    // is missing from the columns in the same way.
    const int usedRow[] = {1, 3, 4, 6};
    for (int r = 0; r < 4; ++r) {
        used(r, 0) = MixedValue(1, usedRow[r]);
        used(r, 1) = MixedValue(2, usedRow[r]);
        used(r, 2) = fMissing;
        used(r, 3) = MixedValue(4, usedRow[r]) == 0.0f ? 10.0f : 20.0f;
    }
    CInteractionTermSet terms;
    // The 4 is the number of main columns in the used array. The expansion therefore puts the
    // cross term in column 4 and the square in column 5, counted from 0.
    terms.Initialize(CSet("1-2"), 4);
    terms.AddAllCrossTerms();
    terms.AddSquareTerm(1);
    CInteractionArray expected;
    expected.ExpandQuadratic(used, terms, nullptr, nullptr, nullptr);
    for (int r = 0; r < 4; ++r) {
        // Steps over the kept-out row 2: used rows 0, 1, 2, 3 belong to result rows 1, 3, 4, 5.
        const int resultRow = r == 0 ? 1 : r + 2;
        // The result keeps a column for the kept-out x5, so its terms are columns 6 and 7, while
        // the used array has them at 4 and 5 from 0.
        EXPECT_FLOAT_EQ(Cell(*x, 6, resultRow), expected(r, 4));
        EXPECT_FLOAT_EQ(Cell(*x, 7, resultRow), expected(r, 5));
    }
    EXPECT_TRUE(IsMissing(Cell(*x, 6, 2)));
    EXPECT_TRUE(IsMissing(Cell(*x, 7, 2)));

    const CMatrix* y = calc.FindResultMatrix(2);
    ASSERT_NE(y, nullptr);
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(Cell(*y, 1, r), MixedValue(6, tableRow[r - 1]));
    const CMatrix* l = calc.FindResultMatrix(3);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetWidth(), 2);
    EXPECT_EQ(l->GetColNames()[0]->GetName(), "cat3");
    EXPECT_EQ(l->GetColNames()[1]->GetName(), "dv");
    for (int r = 1; r <= 5; ++r) {
        // The level matrix holds the three-level category's own indices, although the same
        // variable is missing throughout X.
        EXPECT_EQ(Cell(*l, 1, r), MixedValue(3, tableRow[r - 1]));
        EXPECT_EQ(Cell(*l, 2, r), MixedValue(4, tableRow[r - 1])) << "level indices, not values";
    }
    const CMatrix* ref = calc.FindResultMatrix(4);
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(ref->GetHeight(), 1);
    // The reference matrix holds the Y variable, table column 6, of table sample 5.
    EXPECT_EQ(Cell(*ref, 1, 1), MixedValue(6, 5));
    EXPECT_EQ(ref->GetRowNames()[0]->GetName(), "S5");
    // With a design variable among X the main names carry their design letters and the terms
    // are named by letters.
    const char* xNames[] = {"x1(A)", "x2(B)", "cat3(C)", "dv(D)", "x5(E)", "AB", "AA"};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(calc.GetXVarNameList()[i]->GetName(), xNames[i]);
    EXPECT_EQ(calc.GetMainXVarNameList()[0]->GetName(), "x1") << "the main names are copies of the table's";
}

TEST_F(ResMatrixTest, TermNamesWithoutDesignVariables)
{
    CTestCalc calc;
    calc.Initialize();
    SSelection s = MixedSelection();
    // Leaving out table variable 4, the design variable, is what switches the names from letters
    // to the written-out form.
    s.xvars.SetInterval("1-3,5");
    CInteractionTermSet terms;
    terms.Initialize(CSet("1-2"), 4);
    terms.AddAllCrossTerms();
    terms.AddSquareTerm(1);
    s.xvars.SetIntSquTerms(terms);
    s.keptX = CSet("4");
    ASSERT_TRUE(RunCalc(calc, *table, s));
    EXPECT_FALSE(calc.IsXVarDesignLevelVar());
    EXPECT_EQ(calc.GetXVarNameList()[1]->GetName(), "x2");
    // The name list still counts the kept-out variable: four main names fill indices 0 to 3, so
    // the terms start at 4.
    EXPECT_EQ(calc.GetXVarNameList()[4]->GetName(), "x1*x2");
    EXPECT_EQ(calc.GetXVarNameList()[5]->GetName(), "x1**2");
}

TEST_F(ResMatrixTest, PredictionTakesYRefPredAndMicroKeepsNoXRaw)
{
    CTestCalc pred(FTC_RES_PREDICTION);
    pred.Initialize();
    ASSERT_TRUE(RunCalc(pred, *table, MixedSelection()));
    // For a prediction the Y values go to matrix 88, and number 2 stays empty.
    EXPECT_EQ(pred.FindResultMatrix(2), nullptr);
    EXPECT_NE(pred.FindResultMatrix(88), nullptr);

    CTestCalc micro;
    micro.Initialize();
    micro.SetModelSize(MS_MICRO);
    micro.InitAnalysis(table.get(), CSet("1-4,6"), MixedSelection().xvars, CSet("6"), CSet("2"), CSet("5"),
                       CSet(), CSet());
    ASSERT_NE(micro.GetPreliminaryXRaw(), nullptr);
    // Of the 5 samples one is kept out, and of the 5 main variables one. The two terms are not
    // counted, so the array is 4 by 4.
    EXPECT_EQ(micro.GetPreliminaryXRaw()->Rows(), 4);
    EXPECT_EQ(micro.GetPreliminaryXRaw()->Cols(), 4);
    EXPECT_EQ(micro.FindResultMatrix(1), nullptr);
    EXPECT_EQ(micro.FindResultMatrix(3), nullptr);
    // The result owns the preliminary array: destroying it without ExitAnalysis leaks nothing.
}

struct SSizeCase {
    int32_t nModelSize;
    int32_t nID;
    bool bStored;
};

class ModelSizeTest : public ResMatrixTest, public ::testing::WithParamInterface<SSizeCase> {};

TEST_P(ModelSizeTest, StoresWhatTheModelSizeKeeps)
{
    const SSizeCase c = GetParam();
    CTestCalc calc;
    calc.Initialize();
    calc.SetModelSize(c.nModelSize);
    table->GetIntVarPropsList().clear();
    calc.InitAnalysis(table.get(), CSet("1-4,6"), CSet("1-2"), CSet("6"), CSet(), CSet(), CSet(), CSet());
    // Must hold at least height times width values for each listed case, since SaveResultMatrix is
    // given that shape.
    std::vector<float> data(100, 1.5f);
    CMatrixBroker* b = calc.GetMatrixBroker();
    // The broker must know the matrix whatever the model size. A null pointer after saving then
    // means that the size rule dropped it, not that the number was unknown.
    ASSERT_TRUE(b->MatrixExists(c.nID));
    const int32_t h = b->GetHeight(c.nID), w = b->GetWidth(c.nID);
    calc.SaveResultMatrix(c.nID, data.data(), h, w, h, w, b->GetStartPln(c.nID));
    EXPECT_EQ(calc.FindResultMatrix(c.nID) != nullptr, c.bStored);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    calc.ExitAnalysis(true);
}

// The pairs mark the borders between sizes: compact drops 37 and 38 but keeps 39, and minimum
// drops 17 but keeps 11 and 103.
INSTANTIATE_TEST_SUITE_P(Sizes, ModelSizeTest,
                         ::testing::Values(SSizeCase{MS_FULL, 7, true}, SSizeCase{MS_FULL, 37, true},
                                           SSizeCase{MS_COMPACT, 7, false}, SSizeCase{MS_COMPACT, 8, false},
                                           SSizeCase{MS_COMPACT, 37, false}, SSizeCase{MS_COMPACT, 38, false},
                                           SSizeCase{MS_COMPACT, 39, true}, SSizeCase{MS_COMPACT, 11, true},
                                           SSizeCase{MS_MINIMUM, 7, false}, SSizeCase{MS_MINIMUM, 17, false},
                                           SSizeCase{MS_MINIMUM, 11, true}, SSizeCase{MS_MINIMUM, 103, true},
                                           SSizeCase{MS_MICRO, 20, false}, SSizeCase{MS_MICRO, 5, true}));

TEST_F(ResMatrixTest, MicroKeepsOnlyTheLastPlaneOfB)
{
    CTestCalc calc;
    calc.Initialize();
    calc.m_nPCs = 3;
    calc.SetModelSize(MS_MICRO);
    table->GetIntVarPropsList().clear();
    calc.InitAnalysis(table.get(), CSet("1-4,6"), CSet("1-2"), CSet("6"), CSet(), CSet(), CSet(), CSet());
    CMatrixBroker* b = calc.GetMatrixBroker();
    const int32_t h = b->GetHeight(39), w = b->GetWidth(39);
    for (int32_t pc = 1; pc <= 3; ++pc) {
        // Each plane is filled with its own number, so the one value left tells which plane
        // survived.
        std::vector<float> data(size_t(h * w), float(pc));
        calc.SaveResultMatrix(39, data.data(), h, w, h, w, pc);
    }
    const CMatrix* B = calc.FindResultMatrix(39);
    ASSERT_NE(B, nullptr);
    // Three planes were saved in rising order, but only one is held, and it must contain the 3 of
    // the last save.
    EXPECT_EQ(B->GetDepth(), 1);
    EXPECT_EQ(Cell(*B, 1, 1), 3.0f);
    calc.ExitAnalysis(true);
}

TEST_F(ResMatrixTest, XRawStoresOnlyTermColumns)
{
    CTestCalc calc;
    calc.Initialize();
    calc.InitAnalysis(table.get(), CSet("1-4,6"), MixedSelection().xvars, CSet("6"), CSet(), CSet(), CSet(),
                      CSet());
    const CMatrix* x = calc.FindResultMatrix(1);
    ASSERT_NE(x, nullptr);
    // A block of 5 rows x 7 columns of 99: the main columns keep the table's values.
    std::vector<float> block(35, 99.0f);
    calc.SaveResultMatrix(1, block.data(), 5, 7, 5, 7, 0);
    EXPECT_EQ(Cell(*x, 1, 1), MixedValue(1, 1));
    // Result row 5 is table sample 6, so the untouched main cell still has that sample's value of
    // variable 5.
    EXPECT_EQ(Cell(*x, 5, 5), MixedValue(5, 6));
    EXPECT_EQ(Cell(*x, 6, 1), 99.0f);
    EXPECT_EQ(Cell(*x, 7, 5), 99.0f);
    calc.ExitAnalysis(true);
}

TEST_F(ResMatrixTest, CompactWindowSkipsKeptOutVariables)
{
    std::vector<float> v;
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 3; ++r)
            v.push_back(float(10 * c + r));
    auto plain = MakePlainTable(3, 4, v);
    CTestCalc calc;
    calc.Initialize();
    calc.m_bHasY = false;
    calc.InitAnalysis(plain.get(), CSet("1-3"), CSet("1-4"), CSet(), CSet(), CSet("2"), CSet(), CSet());
    std::vector<float> buf(9, -1.0f);
    // With variable 2 kept out, window columns 1 to 3 stand for columns 1, 3 and 4, so the second
    // column in the buffer starts with 31.
    calc.GetCompactMatrix(1, buf.data(), 3, 3, 1, 3, 1, 3, 0, false, true, false);
    const float expected[] = {11, 12, 13, 31, 32, 33, 41, 42, 43};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(buf[size_t(i)], expected[i]) << i;
    // Without the flag the window counts every column.
    calc.GetCompactMatrix(1, buf.data(), 3, 3, 1, 3, 1, 3, 0, false, false, false);
    // Element 3 is the top of the second window column, which is now the kept-out column 2.
    EXPECT_EQ(buf[3], 21.0f);
    calc.ExitAnalysis(true);
}

TEST_F(ResMatrixTest, ExplainedVarianceDerivedOnce)
{
    auto plain = MakePlainTable(3, 2, {1, 2, 3, 4, 5, 7});
    CTestCalc calc;
    calc.Initialize();
    calc.m_bHasY = false;
    // Three components give four rows in a residual matrix, the first for the state before any
    // component.
    calc.m_nPCs = 3;
    calc.InitAnalysis(plain.get(), CSet("1-3"), CSet("1-2"), CSet(), CSet(), CSet(), CSet(), CSet());
    const float res[] = {10.0f, 4.0f, 1.0f, 0.5f};
    calc.SaveResultMatrix(11, res, 4, 1, 4, 1, 0);
    CMatrix* e = calc.FindMatrix(-11);
    ASSERT_NE(e, nullptr);
    // The second call must return the same object, so the derived matrix is kept and not built
    // again.
    EXPECT_EQ(calc.FindMatrix(-11), e);
    EXPECT_EQ(e->GetName(), "ExpXCalTot");
    EXPECT_EQ(e->GetMatrixId(), -11);
    // Each value is 100 * (1 - residual / first residual): 4 / 10 gives 60, 1 / 10 gives 90 and
    // 0.5 / 10 gives 95.
    const float expected[] = {0.0f, 60.0f, 90.0f, 95.0f};
    for (int r = 1; r <= 4; ++r)
        EXPECT_NEAR(Cell(*e, 1, r), expected[r - 1], 1e-4f);
    // Not derivable, or no source: none.
    EXPECT_EQ(calc.FindMatrix(-12), nullptr);
    EXPECT_EQ(calc.FindMatrix(-25), nullptr);
    // A negative residual ratio gives 100 %.
    const float neg[] = {2.0f, -1.0f, 1.0f, 0.0f};
    calc.SaveResultMatrix(13, neg, 4, 1, 4, 1, 0);
    CMatrix* e13 = calc.FindMatrix(-13);
    ASSERT_NE(e13, nullptr);
    // The ratio here is -1 / 2, which the formula alone would turn into 150; the result is held at
    // 100. The next row, 1 / 2, gives the usual 50.
    EXPECT_NEAR(Cell(*e13, 1, 2), 100.0f, 1e-4f);
    EXPECT_NEAR(Cell(*e13, 1, 3), 50.0f, 1e-4f);
    // The list offers the derived matrices of the residual matrices it holds.
    auto descs = calc.CreateMatrixDescList(true);
    ASSERT_NE(descs, nullptr);
    int nDerived = 0;
    // The comparison adds 1 for each negative number. Two are expected, from the saved residual
    // matrices 11 and 13.
    for (const auto& d : *descs)
        nDerived += d->GetMatrixId() < 0;
    EXPECT_EQ(nDerived, 2);
    calc.ExitAnalysis(true);
}

TEST_F(ResMatrixTest, UsedNumbersAndResultNumbers)
{
    std::vector<float> v(5 * 3, 1.0f);
    auto plain = MakePlainTable(3, 5, v);
    CTestCalc calc;
    calc.Initialize();
    calc.m_bHasY = false;
    calc.InitAnalysis(plain.get(), CSet("1-3"), CSet("2,5"), CSet(), CSet(), CSet("2"), CSet(), CSet());
    EXPECT_EQ(calc.GetNumXVar(), 2);
    // The kept-out number counts within the selection, not the table: 2 means the second chosen
    // variable, which is table variable 5.
    EXPECT_EQ(calc.GetKeepOutMainXVarSet().GetIntervalString(), "2");
    int32_t x = 1;
    // The number is converted in place through the pointer, and null skips a dimension. Used
    // variable 1 stays 1 because the kept-out one comes after it.
    calc.UsedNo2FullNo(nullptr, &x, nullptr, nullptr);
    EXPECT_EQ(x, 1);
    int32_t s = 2;
    calc.UsedNo2FullNo(&s, nullptr, nullptr, nullptr);
    EXPECT_EQ(s, 2) << "nothing kept out: unchanged";
    calc.ExitAnalysis(true);
}
