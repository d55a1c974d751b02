// The records of three-way PLS results: loading weights by X mode, scores with loading weights,
// variance, regression coefficients, residuals, important variables and the overview.

#include "SelFixture.h"

#include "plotselect/SelBiPlots.h"
#include "plotselect/SelComponents.h"
#include "plotselect/SelOverviews.h"
#include "plotselect/SelPrediction.h"
#include "plotselect/SelRegression.h"
#include "plotselect/SelResiduals.h"
#include "plotselect/SelVariance.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

using namespace psel_test;

namespace {

// One run of each shape for the whole suite: 10 primary and 6 secondary X with one Y, and 20
// primary and 8 secondary X with two Y.
class ThreeWayTest : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, so both three-way models are
    // calculated once and then shared by the tests. A test that changed one of them would change
    // what later tests see.
    static void SetUpTestSuite()
    {
        // The hooks member belongs to a fixture object and cannot be used in a static function, so
        // a local one covers the calculations. It ends with this function, before any test makes
        // its own.
        test::ScriptedHooks quiet;
        // Ownership passes from the unique_ptr to the static raw pointer, and TearDownTestSuite
        // has to delete it.
        small = Make3DPls(10, 6, 1).release();
        wide = Make3DPls(20, 8, 2).release();
    }
    // Deleting a null pointer does nothing, so this also holds when a result could not be made.
    static void TearDownTestSuite()
    {
        delete small;
        delete wide;
        small = wide = nullptr;
    }
    // A fatal failure here keeps the test body from running, so the tests can use small without
    // checking it again.
    void SetUp() override
    {
        // Some tests provoke an internal error on purpose and then go on reading the record, so a
        // report must not end the run.
        hooks.SetContinueOnInternalError(true);
        ASSERT_NE(small, nullptr);
        ASSERT_EQ(small->GetFileTypeCode(), FTC_RES_3DPLS);
    }
    // Looks at every report since the fixture object was made, as nothing here clears the list. A
    // test that provokes a report therefore calls this before that step, and counts reports after
    // it.
    void NoReports() { EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError(); }

    static CResData* small;
    static CResData* wide;
    // GoogleTest makes a new fixture object for each test, so the list of reports starts empty
    // every time, unlike the shared results above.
    test::ScriptedHooks hooks;
};

// Static data members need this definition outside the class. Both stay null until SetUpTestSuite
// has run.
CResData* ThreeWayTest::small = nullptr;
CResData* ThreeWayTest::wide = nullptr;

} // namespace

TEST_F(ThreeWayTest, LoadingWeightsByXMode)
{
    CSelLoadWtPlot w;
    // The limits checked next come from the result's shape: 3 components, 10 primary and 6
    // secondary X.
    w.ReInit("npls", small);
    EXPECT_EQ(w.GetLastPC(), 3);
    EXPECT_EQ(w.GetLastPriXVar(), 10);
    EXPECT_EQ(w.GetLastSecXVar(), 6);
    EXPECT_TRUE(w.GetHasY());
    EXPECT_EQ(w.GetPlotKind(), 1);
    // The page goes back unchanged, so the specs read next are those of the default choice.
    // Primary weights are expected in Waxk over 1-10, secondary ones in Waxj over 1-6.
    w.SetPlotSel(w.GetGenPage());
    EXPECT_EQ(w.GetGenPriSpec()[0].MatrixName, "Waxk");
    EXPECT_EQ(w.GetGenPriSpec()[0].MatrixCode, 136);
    EXPECT_EQ(w.GetGenPriSpec()[1].sIndexRange2, "1-10");
    EXPECT_EQ(w.GetGenSecSpec()[1].MatrixName, "Waxj");
    EXPECT_EQ(w.GetGenSecSpec()[1].sIndexRange2, "1-6");
    EXPECT_EQ(w.GetGenYSpec()[1].MatrixCode, 29);

    // Each row gives an X mode and what every X spec of the two-plot page must then hold. Mode 1,
    // for example, needs matrix Waxj, code 28, secondary variables and range 1-6.
    const struct {
        int32_t mode;
        const char* name;
        int32_t code, kind;
        const char* range;
    } modes[] = {{0, "Waxk", 136, VEC_PRIXVARS, "1-10"}, {1, "Waxj", 28, VEC_SECXVARS, "1-6"}};
    for (const auto& m : modes) {
        // The page is a copy: a change to it reaches the record only through SetPlotSel.
        SLoadWt2D2Page two = w.GetTwoPlotPage();
        two.nXVarMode = m.mode;
        w.SetPlotSel(two);
        EXPECT_EQ(w.GetMode(), 1);
        EXPECT_EQ(w.GetTwoPlotXMode(), m.mode);
        for (const CVectorSpec& s : w.GetTwoPlotXSpec()) {
            EXPECT_EQ(s.MatrixName, m.name);
            EXPECT_EQ(s.MatrixCode, m.code);
            EXPECT_EQ(s.nElementType2, m.kind);
            EXPECT_EQ(s.sIndexRange2, m.range);
        }
    }
    // Has to come before the next read, which adds a report.
    NoReports();
    // A parameter the record does not know gives the text "error" and exactly one internal error,
    // not an empty text.
    EXPECT_EQ(w.GetGenParam(11, 0), "error");
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_EQ(w.GetGenParam(9, 2), "1");
    // The parameter number and the last argument together pick the target: 4 with 0 sets entry 2
    // of the GetGenPC list, while 2 with 2 sets entry 2 of the GetFourPlotPC list.
    w.SetGenParam(4, "3", 0);
    EXPECT_EQ(w.GetGenPC()[2], "3");
    w.SetGenParam(2, "3", 2);
    EXPECT_EQ(w.GetFourPlotPC()[2], "3");
}

TEST_F(ThreeWayTest, ScoresWithLoadingWeights)
{
    CSelScrLdWtPlot s;
    s.ReInit("npls", small);
    EXPECT_TRUE(s.IsBiPlotFamily());
    EXPECT_EQ(s.GetGenParam(1, 1), "3");
    EXPECT_EQ(s.GetGenParam(2, 1), "2");
    // This record gives "error" without a report, as the NoReports call after it shows. The
    // loading weights record in the test above does report.
    EXPECT_EQ(s.GetGenParam(2, 0), "error");
    NoReports();
    SScrLdWt2PlotPage two = s.GetTwoPlotPage();
    // X mode 1 moves the two-plot weights to the secondary variables, hence Waxj and 1-6 rather
    // than Waxk and 1-10.
    two.nXVarMode = 1;
    s.SetPlotSel(two);
    EXPECT_EQ(s.Get2XVarMode(), 1);
    EXPECT_EQ(s.Get2LoadWt()[1].MatrixName, "Waxj");
    EXPECT_EQ(s.Get2LoadWt()[1].nElementType2, VEC_SECXVARS);
    EXPECT_EQ(s.Get2LoadWt()[1].sIndexRange2, "1-6");
    EXPECT_EQ(s.Get2YLoad()[0].MatrixName, "Qay");
    SScrLdWt4PlotPage four = s.GetFourPlotPage();
    // The four-plot page is sent as the record gave it, and its weights are in Waxk although the
    // two-plot page has just been set to Waxj. Each page keeps its own X mode.
    s.SetPlotSel(four);
    EXPECT_EQ(s.GetMode(), 1);
    EXPECT_EQ(s.Get4LoadWtX()[1].MatrixName, "Waxk");
    EXPECT_EQ(s.Get4LoadWtX()[1].sIndexRange1, "3");
    EXPECT_EQ(s.Get4LoadWtY()[1].sIndexRange1, "3");
    EXPECT_EQ(s.Get4ScoresY()[0].sIndexRange1, "2");
    // The two-plot page's texts, vectors and mode stay.
    EXPECT_EQ(s.Get2XVarMode(), 1);
    EXPECT_EQ(s.Get2LoadWt()[1].MatrixName, "Waxj");
    SScrLdWtBiPlotPage bi = s.GetBiPlotPage();
    s.SetPlotSel(bi);
    // The bi-plot page is not touched by the two-plot choice of mode 1 either.
    EXPECT_EQ(s.GetBiLoadWt()[0].MatrixName, "Waxk");
    NoReports();
}

TEST_F(ThreeWayTest, VarianceOfPrimaryAndSecondaryVariables)
{
    CSelErrPlot e;
    e.ReInit("npls", small);
    EXPECT_EQ(e.GetVarType(), 1);
    EXPECT_EQ(e.GetLastXVar(), 10);
    EXPECT_EQ(e.GetLastSecXVar(), 6);
    EXPECT_EQ(e.GetXVarNames().size(), 10u);
    EXPECT_EQ(e.GetSecXVarNames().size(), 6u);
    EXPECT_EQ(e.GetSecXVarNames()[5], "S6");
    EXPECT_TRUE(e.GetHasY());

    // Variance type 0 must select the ExpX...Per matrices and type 1 the ResX ones, each as a
    // calibration and validation pair in entries 0 and 1.
    const struct {
        int32_t varianceType;
        const char* cal;
        int32_t calCode;
        const char* val;
        int32_t valCode;
    } totals[] = {{0, "ExpXCalTotPer", 141, "ExpXValTotPer", 142}, {1, "ResXCalTot", 11, "ResXValTot", 12}};
    for (const auto& t : totals) {
        // A new page for every turn, not a copy from the record, so nothing carries over from the
        // turn before except what the record itself keeps.
        SErrXorYPage3D page;
        page.nVarType = 0;
        page.nVarianceType = t.varianceType;
        // The trailing letter checks how the text is read: "4b" must give variable 4. The
        // secondary number is not set here and must come out as 0.
        page.sPriXVarNo = "4b";
        e.SetPlotSet(page);
        EXPECT_EQ(e.GetOneVarSpec()[0].MatrixName, t.cal);
        EXPECT_EQ(e.GetOneVarSpec()[0].MatrixCode, t.calCode);
        EXPECT_EQ(e.GetOneVarSpec()[1].MatrixName, t.val);
        EXPECT_EQ(e.GetOneVarSpec()[1].MatrixCode, t.valCode);
        EXPECT_EQ(e.GetPriXVarNo(), 4);
        EXPECT_EQ(e.GetSecXVarNo(), 0);
    }
    // A primary-variable choice leaves the totals of the X choice.
    SErrXorYPage3D pri;
    pri.nVarType = 1;
    pri.nVarianceType = 1;
    pri.sXVarSet = "2-4";
    e.SetPlotSet(pri);
    // The last turn of the loop chose variance type 1, so the totals left in entry 0 are the ResX
    // ones. This expectation depends on the row order of the table above.
    EXPECT_EQ(e.GetOneVarSpec()[0].MatrixName, "ResXCalTot");
    // The chosen primary variables go into entries 2 and 3, behind the two totals.
    EXPECT_EQ(e.GetOneVarSpec()[2].MatrixName, "ResPriXCalVar");
    EXPECT_EQ(e.GetOneVarSpec()[2].MatrixCode, 139);
    EXPECT_EQ(e.GetOneVarSpec()[3].MatrixCode, 137);
    EXPECT_EQ(e.GetOneVarSpec()[3].nElementType1, VEC_PRIXVARS);
    EXPECT_EQ(e.GetPriXVarSelSet().GetIntervalString(), "2-4");

    SErrX1andX2Page x12;
    x12.sPriXVarSet = "1-3";
    // An empty set text means that no secondary variables are given, which the record tells apart
    // from the set "1-3" of the primary ones.
    x12.sSecXVarSet = "";
    x12.sPriXVarNo = "2";
    x12.sSecXVarNo = "5";
    e.SetPlotSet(x12);
    EXPECT_EQ(e.GetMode(), 1);
    EXPECT_TRUE(e.GetPriXVarsGiven());
    EXPECT_FALSE(e.GetSecXVarsGiven());
    EXPECT_EQ(e.GetPriSecSpec()[0].MatrixName, "ExpXCalTotPer");
    EXPECT_EQ(e.GetPriSecSpec()[0].nFixedDim, M_COL);
    EXPECT_EQ(e.GetPriSecSpec()[2].MatrixName, "ExpXCalVar");
    EXPECT_EQ(e.GetPriSecSpec()[2].nFixedDim, M_COL);
    // Fixing one X mode leaves the other free. Entry 2 holds column 5, the secondary number given,
    // while entry 6 holds plane 2, the primary number, and runs over the secondary variables.
    EXPECT_EQ(e.GetPriSecSpec()[2].nFixedIndex, 5);
    EXPECT_EQ(e.GetPriSecSpec()[6].nFixedDim, M_PLN);
    EXPECT_EQ(e.GetPriSecSpec()[6].nFixedIndex, 2);
    EXPECT_EQ(e.GetPriSecSpec()[6].nElementType1, VEC_SECXVARS);
    NoReports();
}

TEST_F(ThreeWayTest, CoefficientLinesAndMatrices)
{
    CSelRegCoefPlot3D c;
    // In the wide result the 2 responses, 20 primary and 8 secondary variables all differ in
    // number, so a mix-up of dimensions shows in the index ranges.
    c.ReInit("wide", wide);
    EXPECT_EQ(c.GetNumComp(), 3);
    EXPECT_EQ(c.GetGenParam(9), "1");
    EXPECT_EQ(c.GetGenParam(10), "3");
    EXPECT_EQ(c.GetLastYVar(), 2);
    EXPECT_EQ(c.GetPriXVarNames().size(), 20u);
    EXPECT_EQ(c.GetSecXVarNames().size(), 8u);
    // In the coefficient array rows are responses, planes primary X and columns secondary X. A
    // line plot fixes the response, and its line value decides which X mode comes first. A matrix
    // plot fixes the one dimension its pair leaves out: pair 0 the response, pair 1 the secondary
    // and pair 2 the primary variable.
    const struct {
        int32_t kind, line, pair;
        int32_t selType, fixedDim, fixedIndex;
        int32_t dim1;
        const char* range1;
        int32_t dim2;
        const char* range2;
        int32_t mode, plotType;
    } cases[] = {
        {0, 1, 0, MST_VECTOR, M_ROW, 2, M_PLN, "1-20", M_COL, "1-8", 1, PT_1V},
        {0, 0, 0, MST_VECTOR, M_ROW, 2, M_COL, "1-8", M_PLN, "1-20", 0, PT_1V},
        {1, 0, 0, MST_SLICE, M_ROW, 2, M_PLN, "1-20", M_COL, "1-8", 2, PT_MAT},
        {1, 0, 1, MST_SLICE, M_COL, 5, M_ROW, "1-2", M_PLN, "1-20", 0, PT_MAT},
        {1, 1, 2, MST_SLICE, M_PLN, 7, M_ROW, "1-2", M_COL, "1-8", 1, PT_MAT},
    };
    for (const auto& k : cases) {
        // Names a failing row by its three digits: 112 is the last one.
        SCOPED_TRACE(testing::Message() << k.kind << k.line << k.pair);
        SRegCoefDlg3D d = c.GetDialog();
        d.nPlotType = k.kind;
        d.nLineXVars = k.line;
        d.nMatrixPair = k.pair;
        // Three different numbers for response, primary and secondary variable, so the fixed index
        // tells which field was used: 2, 7 or 5.
        d.sYVar = "2";
        d.sPriXVar = "7";
        d.sSecXVar = "5";
        d.sComponents = "2";
        c.SetPlotSel(d);
        const CVectorSpec& s = c.GetRegCoefSpec();
        EXPECT_EQ(s.matSelType, k.selType);
        EXPECT_EQ(s.nFixedDim, k.fixedDim);
        EXPECT_EQ(s.nFixedIndex, k.fixedIndex);
        EXPECT_EQ(s.nDim1, k.dim1);
        EXPECT_EQ(s.sIndexRange1, k.range1);
        EXPECT_EQ(s.nDim2, k.dim2);
        EXPECT_EQ(s.sIndexRange2, k.range2);
        EXPECT_EQ(c.GetXVarMode(), k.mode);
        EXPECT_EQ(c.GetPlotType(), k.plotType);
        // The single primary variable 7 must not narrow the plotted set, which stays at all 20.
        EXPECT_EQ(c.GetPriXVarPlotSet().GetIntervalString(), "1-20");
    }
    NoReports();
}

TEST_F(ThreeWayTest, ResidualsByXMode)
{
    CSelResid3DPlot r;
    r.ReInit("npls", small);
    EXPECT_TRUE(r.GetXResiduals());
    EXPECT_TRUE(r.GetYResiduals());
    EXPECT_FALSE(r.GetNoResidMatrices());
    EXPECT_EQ(r.GetGenPlot(), 0);
    EXPECT_FALSE(r.GetXResidValCode5());
    // The default is the number of components the result suggests, so the expected text is taken
    // from the result and not written as a constant.
    EXPECT_EQ(r.GetComponents(), NumText(small->GetSuggestedNumPCs()));
    EXPECT_EQ(r.GetGenParam(9), "1");
    EXPECT_EQ(r.GetLastPriXVar(), 10);
    EXPECT_EQ(r.GetSecXVarNames().size(), 6u);

    SResidGen3DPage page = r.GetGenPage();
    page.out.anPlotId = {16, 0, 0, 0};
    // Primary variable 3 becomes fixed plane 3, and the vector runs over the 12 samples.
    page.sVariable = "3";
    page.sSecXVar = "2";
    page.sComponents = "2";
    r.SetPlotSel(page);
    EXPECT_EQ(r.GetEixSpec().matSelType, MST_VECTOR);
    EXPECT_EQ(r.GetEixSpec().nFixedDim, M_PLN);
    EXPECT_EQ(r.GetEixSpec().nFixedIndex, 3);
    EXPECT_EQ(r.GetEixSpec().sIndexRange1, "2");
    EXPECT_EQ(r.GetEixSpec().sIndexRange2, "1-12");
    EXPECT_FALSE(r.GetOneXMode());
    EXPECT_EQ(r.GetXVarMode(), 3);

    // Where id 16 gave a vector, 1016 gives a matrix slice. With the primary box off, secondary
    // variable 5 is the fixed column and the 10 primary variables vary.
    page.out.anPlotId = {1016, 0, 0, 0};
    page.bPrimary = false;
    page.sSecXVar = "5";
    r.SetPlotSel(page);
    EXPECT_EQ(r.GetEixSpec().matSelType, MST_SLICE);
    EXPECT_EQ(r.GetEixSpec().nFixedDim, M_COL);
    EXPECT_EQ(r.GetEixSpec().nFixedIndex, 5);
    EXPECT_EQ(r.GetEixSpec().sIndexRange1, "1-10");
    EXPECT_EQ(r.GetEixSpec().nElementType1, VEC_PRIXVARS);
    EXPECT_TRUE(r.GetOneXMode());
    EXPECT_EQ(r.GetXVarMode(), 2);

    // Neither box keeps the mode.
    page.bSecondary = false;
    page.out.anPlotId = {27, 0, 0, 0};
    page.sYVar = "1";
    r.SetPlotSel(page);
    // With no box set the record no longer counts as having one X mode, yet the mode number 2 from
    // the previous choice remains.
    EXPECT_FALSE(r.GetOneXMode());
    EXPECT_EQ(r.GetXVarMode(), 2);
    EXPECT_EQ(r.GetYPredCalSpec().nFixedIndex, 1);
    NoReports();

    // The model has one response, and this text names two others. The record reports it once but
    // still takes the first number, 2, as its index.
    page.sYVar = "2,3";
    r.SetPlotSel(page);
    // Fatal on a mismatch, because the next line reads element 0 of the list.
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("CSelResid3DPlot::SetPlotSel"), std::string::npos);
    EXPECT_EQ(r.GetFiySpec().nFixedIndex, 2);
    EXPECT_EQ(r.GetGenParam(11), "27");
    EXPECT_EQ(r.GetGenParam(12), "2");
    // The two parameter reads above add one more report between them, although both return a
    // usable text.
    EXPECT_EQ(hooks.internalErrors.size(), 2u);
}

TEST_F(ThreeWayTest, ImportantVariablesOverviewAndRegressionPrediction)
{
    CSelImpVar3DPlot v;
    v.ReInit("npls", small);
    EXPECT_EQ(v.GetNumComp(), 3);
    EXPECT_EQ(v.GetCompSet().GetIntervalString(), "1-3");
    SImpVar3DDlg d = v.GetDialog();
    d.sComponents = "3";
    d.sYVar = "1";
    // X mode 1 puts the secondary variables (columns) first in the coefficient slice and the
    // primary ones (planes) second.
    d.nXVarMode = 1;
    v.SetPlotSel(d);
    EXPECT_EQ(v.GetComp(), 3);
    EXPECT_EQ(v.GetXVarMode(), 1);
    EXPECT_EQ(v.GetRegCoefSpec().matSelType, MST_SLICE);
    EXPECT_EQ(v.GetRegCoefSpec().nDim1, M_COL);
    EXPECT_EQ(v.GetRegCoefSpec().nElementType1, VEC_SECXVARS);
    EXPECT_EQ(v.GetRegCoefSpec().nDim2, M_PLN);
    // Component 3 asks for the weights of components 1 to 3, not of the third alone.
    EXPECT_EQ(v.GetLoadWtPriSpec().sIndexRange1, "1-3");
    EXPECT_EQ(v.GetLoadWtPriSpec().sIndexRange2, "1-10");
    EXPECT_EQ(v.GetLoadWtSecSpec().sIndexRange2, "1-6");

    CSelRegOviewPlot3D o;
    o.ReInit("wide", wide);
    EXPECT_EQ(o.GetScoresPC1(), "1");
    EXPECT_EQ(o.GetScoresPC2(), "2");
    // The overview starts from the recommended number of components, whereas the residual record
    // above starts from the suggested one.
    EXPECT_EQ(o.GetGenParamText(), NumText(wide->GetRecommendedPC()));
    SRegOviewDlg3D od = o.GetDialog();
    // Specs with a fixed index take the first number, 2, while specs with a range take the text
    // whole, "2-3". The NoReports call at the end also covers this choice.
    od.sYVar = "2-3";
    o.SetPlotSel(od);
    EXPECT_EQ(o.GetPredCal().nFixedIndex, 2);
    EXPECT_EQ(o.GetPredVal().nFixedIndex, 2);
    EXPECT_EQ(o.GetResYValVar().sIndexRange1, "2-3");
    EXPECT_EQ(o.GetMeasured().sIndexRange1, "2-3");
    EXPECT_EQ(o.GetLoadWtPri()[1].sIndexRange2, "1-20");

    CSelRegPredPlot p;
    p.ReInit("wide", wide);
    EXPECT_EQ(p.GetLastPC(), 3);
    SRegPredDlg pd = p.GetDialog();
    pd.sYVar = "2";
    p.SetPlotSel(pd);
    EXPECT_EQ(p.GetRegCoefSpec().matSelType, MST_SLICE);
    // Response 2 is the fixed index, which leaves a slice of 20 primary by 8 secondary variables.
    EXPECT_EQ(p.GetRegCoefSpec().nFixedIndex, 2);
    EXPECT_EQ(p.GetRegCoefSpec().sIndexRange1, "1-20");
    EXPECT_EQ(p.GetRegCoefSpec().sIndexRange2, "1-8");
    NoReports();
}

TEST_F(ThreeWayTest, PredictionResidualPage)
{
    // Declared before the prediction, so the directory with the saved model is removed only after
    // the prediction is destroyed.
    test::TempDir dir;
    auto pred = Make3DPrediction(dir);
    ASSERT_EQ(pred->GetFileTypeCode(), FTC_RES_3DPREDICTION);
    CSelPredPlot p;
    // The record gets a plain pointer; pred keeps ownership and, being declared earlier, outlives
    // the record.
    p.ReInit("pred", pred.get());
    EXPECT_TRUE(p.GetIncludeYRef());
    EXPECT_EQ(p.GetFirstPC(), 1);
    EXPECT_EQ(p.GetLastPC(), 3);
    EXPECT_EQ(p.GetComponents(), NumText(pred->GetSuggestedNumPCs()));
    EXPECT_EQ(p.GetLastXVar(), 10);
    EXPECT_EQ(p.GetLastSecXVar(), 6);
    EXPECT_EQ(p.GetXVarNames().size(), 10u);
    EXPECT_EQ(p.GetYVarNames().size(), 1u);
    EXPECT_EQ(p.GetLastSam(), 12);
    SPredResidPage3D page = p.GetResidPage3D();
    // The last sample, to test the upper end: row 12 is fixed and the slice covers all 10 by 6 X
    // variables.
    page.sSample = "12";
    page.bMatrix = true;
    page.nXYVars = 0;
    p.SetPlotSel(page);
    EXPECT_EQ(p.GetMode(), 1);
    EXPECT_EQ(p.GetResid3DSpec().matSelType, MST_SLICE);
    EXPECT_EQ(p.GetResid3DSpec().nFixedDim, M_ROW);
    EXPECT_EQ(p.GetResid3DSpec().nFixedIndex, 12);
    EXPECT_EQ(p.GetResid3DSpec().sIndexRange1, "1-10");
    EXPECT_EQ(p.GetResid3DSpec().sIndexRange2, "1-6");
    EXPECT_TRUE(p.GetXVariables());
    // The same page is used again with only these fields changed. Without the matrix choice, X
    // mode 1 fixes primary variable 4 as the plane and runs over the 6 secondary variables.
    page.bMatrix = false;
    page.nXVarMode = 1;
    page.sPriXVar = "4";
    p.SetPlotSel(page);
    EXPECT_EQ(p.GetXVarType(), 2);
    EXPECT_EQ(p.GetPriXVarNo(), 4);
    EXPECT_EQ(p.GetResid3DSpec().matSelType, MST_VECTOR);
    EXPECT_EQ(p.GetResid3DSpec().nFixedDim, M_PLN);
    EXPECT_EQ(p.GetResid3DSpec().nFixedIndex, 4);
    EXPECT_EQ(p.GetResid3DSpec().sIndexRange2, "1-6");
    EXPECT_EQ(p.GetLeverage3DSpec().MatrixName, "m_Hi");
    NoReports();
}
