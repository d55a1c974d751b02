// The records of the two-way model plots: variance, residuals, leverage, predicted versus
// measured, regression coefficients, regression and prediction, important variables.

#include "SelFixture.h"

#include "plotselect/SelRegression.h"
#include "plotselect/SelResiduals.h"
#include "plotselect/SelVariance.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace psel_test;

namespace {

// Reports of internal errors are collected while the code runs on, and the list is not emptied
// between steps. A test that causes several reports therefore checks the running count and looks
// up a report by its position.
class RegressionTest : public ::testing::Test {
protected:
    void SetUp() override { hooks.SetContinueOnInternalError(true); }
    void NoReports() { EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError(); }
    test::ScriptedHooks hooks;
};

// Outcome of a plot dialog with one pane in use: the plot id goes into the first of four slots and
// the others stay 0. The template id is the same for all callers, so what differs between the
// pages below is the plot id.
SPlotOutcome Pane(int32_t nPlotId)
{
    SPlotOutcome out;
    out.nTemplateId = 14050;
    out.anPlotId = {nPlotId, 0, 0, 0};
    return out;
}

} // namespace

TEST_F(RegressionTest, VarianceDefaultsAndPagesByResult)
{
    // Factories rather than finished results, so that a result is built inside the loop, under the
    // trace naming its case. PCA has no responses and defaults to the X variance, PLS and PCR to
    // the Y variance. PLS has two responses here and PCR one, which makes the ranges derived from
    // GetNumYVar differ.
    const struct {
        const char* name;
        std::function<std::unique_ptr<CResData>()> make;
        int32_t varType;
        bool hasY;
    } cases[] = {{"pca", [] { return MakePca(3); }, 0, false},
                 {"pls", [] { return MakePls(2, false); }, 1, true},
                 {"pcr", [] { return MakePcr(); }, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = c.make();
        CSelErrPlot e;
        e.ReInit(c.name, res.get());
        EXPECT_EQ(e.GetVarType(), c.varType);
        EXPECT_EQ(e.GetHasY(), c.hasY);
        // Component 0, the state before the first component, counts for the variances, so three
        // components give the range 0 to 3.
        EXPECT_EQ(e.GetFirstPC(), 0);
        EXPECT_EQ(e.GetLastPC(), 3);
        EXPECT_EQ(e.GetLastYVar(), c.hasY ? res->GetNumYVar() : 0);
        EXPECT_TRUE(e.GetTotal());
        EXPECT_FALSE(e.GetVarsGiven());
        // Confirmed as handed out: every variable of the default kind.
        e.SetPlotSet(e.GetXorYPage());
        EXPECT_EQ(e.GetOneVarSpec()[2].sIndexRange1,
                  c.varType == 0 ? "1-12" : IntervalText(1, res->GetNumYVar()));
        EXPECT_EQ(e.GetOneVarSpec()[2].MatrixName, c.varType == 0 ? "ExpXCalVar" : "ExpYCalVar");

        SErrXorYPage page;
        // Both sets are filled in, but nXorY decides which is read: 2-3 for the X kind, 1 for the
        // Y kind. Entry 0 of the vectors is the calibration total, at index 0 of its matrix, and
        // entries 2 and 3 are the calibration and validation values of the chosen variables.
        page.nXorY = c.varType;
        page.sVariables = "";
        page.sXVarSet = "2-3";
        page.sYVarSet = "1";
        page.nVarianceType = 0;
        e.SetPlotSet(page);
        EXPECT_EQ(e.GetMode(), 0);
        EXPECT_FALSE(e.GetVarsGiven());
        const auto& v = e.GetOneVarSpec();
        EXPECT_EQ(v[0].MatrixName, c.varType == 0 ? "ExpXCalTot" : "ExpYCalTot");
        EXPECT_EQ(v[1].MatrixCode, c.varType == 0 ? -12 : -14);
        EXPECT_EQ(v[0].sIndexRange1, "0");
        EXPECT_EQ(v[0].nDim1, M_COL);
        EXPECT_EQ(v[0].sIndexRange2, "0-3");
        EXPECT_EQ(v[0].nElementType2, VEC_PCS);
        EXPECT_EQ(v[3].MatrixName, c.varType == 0 ? "ExpXValVar" : "ExpYValVar");
        EXPECT_EQ(v[3].sIndexRange1, c.varType == 0 ? "2-3" : "1");
        EXPECT_EQ(v[3].nElementType1, c.varType == 0 ? VEC_XVARS : VEC_YVARS);

        // The RMSE runs from component 1; residual names for the other type.
        SErrRmsePage rmse;
        rmse.sYVarSet = "1";
        e.SetPlotSet(rmse);
        EXPECT_EQ(e.GetMode(), 2);
        EXPECT_EQ(e.GetRmseSpec()[1].MatrixName, "RMSEVal");
        EXPECT_EQ(e.GetRmseSpec()[1].MatrixCode, 48);
        EXPECT_EQ(e.GetRmseSpec()[0].sIndexRange2, "1-3");
        SErrXandYPage both;
        both.sXVarSet = "1";
        // Variance type 1 takes the Res matrices where type 0 took the Exp ones. This page covers
        // X and Y together, and the Y set left empty is recorded as not given rather than
        // reported.
        both.nVarianceType = 1;
        e.SetPlotSet(both);
        EXPECT_EQ(e.GetMode(), 1);
        EXPECT_TRUE(e.GetXVarsGiven());
        EXPECT_FALSE(e.GetYVarsGiven());
        EXPECT_EQ(e.GetTwoVarSpec()[2].MatrixName, "ResXCalVar");
        EXPECT_EQ(e.GetTwoVarSpec()[7].MatrixName, "ResYValVar");
        EXPECT_EQ(e.GetTwoVarSpec()[7].MatrixCode, 18);
        // The X-or-Y choice stays.
        EXPECT_EQ(e.GetOneVarSpec()[3].sIndexRange1, c.varType == 0 ? "2-3" : "1");
        NoReports();
    }
}

TEST_F(RegressionTest, VarianceFailedChoicesBuildEmptyNames)
{
    auto res = MakePls(1, false);
    CSelErrPlot e;
    e.ReInit("pls", res.get());
    SErrXorYPage page;
    page.nXorY = 0;
    // Variance type 2 with X variables has no matrix: it is reported, and the vector gets an empty
    // name and code 0. The variable range is set apart from the name, so it still reads 1. With
    // nXorY 4 below there is no set to read either, so the range becomes empty and the element
    // type 0.
    page.nVarianceType = 2;
    page.sXVarSet = "1";
    e.SetPlotSet(page);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("CSelErrPlot::SetPlotSet-1,1"), std::string::npos);
    EXPECT_EQ(e.GetOneVarSpec()[2].MatrixName, "");
    EXPECT_EQ(e.GetOneVarSpec()[2].MatrixCode, 0);
    EXPECT_EQ(e.GetOneVarSpec()[2].sIndexRange1, "1");
    page.nXorY = 4;
    page.nVarianceType = 0;
    e.SetPlotSet(page);
    ASSERT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_NE(hooks.internalErrors[1].find("CSelErrPlot::SetPlotSet-1,3"), std::string::npos);
    EXPECT_EQ(e.GetOneVarSpec()[2].sIndexRange1, "");
    EXPECT_EQ(e.GetOneVarSpec()[2].nElementType1, 0);
}

TEST_F(RegressionTest, ResidualFlagsAndDefaultPlotByResult)
{
    // The default plot and the first component follow the kind of result. PCA has no Y residuals
    // and opens on plot 3, the others on plot 0. MLR has no components, so its first one is 0, and
    // it is the one case with Y residuals but none for X.
    const struct {
        const char* name;
        std::function<std::unique_ptr<CResData>()> make;
        bool x, y;
        int32_t genPlot;
        int32_t firstPC;
    } cases[] = {{"pca", [] { return MakePca(3); }, true, false, 3, 1},
                 {"mlr", [] { return MakeMlr(); }, false, true, 0, 0},
                 {"pls", [] { return MakePls(1, false); }, true, true, 0, 1},
                 {"pcr", [] { return MakePcr(); }, true, true, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = c.make();
        CSelResidPlot r;
        r.ReInit(c.name, res.get());
        EXPECT_EQ(r.GetXResiduals(), c.x);
        EXPECT_EQ(r.GetYResiduals(), c.y);
        EXPECT_FALSE(r.GetNoResidMatrices());
        EXPECT_EQ(r.GetGenPlot(), c.genPlot);
        EXPECT_EQ(r.GetFirstPC(), c.firstPC);
        EXPECT_EQ(r.GetLastSam(), res->GetNumSam());
        EXPECT_EQ(r.GetLastXVar(), res->GetNumXVar());
        EXPECT_EQ(r.GetXVarNames().size(), size_t(res->GetNumXVar()));
        EXPECT_EQ(r.GetComponents(), NumText(res->GetSuggestedNumPCs()));
        EXPECT_EQ(r.GetGenParam(9), NumText(c.firstPC));
    }
    NoReports();
}

TEST_F(RegressionTest, ResidualPagesBuildOnlyWhatTheirPlotNames)
{
    auto res = MakePls(2, false);
    CSelResidPlot r;
    r.ReInit("pls2", res.get());
    SResidGenPage page = r.GetGenPage();
    // The plot id decides which vectors the page rebuilds; the others keep what an earlier choice
    // left. Response 2 becomes the fixed column and component 2 the first index, over the 20
    // samples.
    page.out = Pane(27);
    page.sYVar = "2";
    page.sComponents = "2";
    page.nXYVars = 0;
    page.nYResid = 1;
    r.SetPlotSel(page);
    EXPECT_EQ(r.GetGenParam(11), "27");
    EXPECT_TRUE(r.GetStepFromZero());
    EXPECT_EQ(r.GetFiySpec().nFixedDim, M_COL);
    EXPECT_EQ(r.GetFiySpec().nFixedIndex, 2);
    EXPECT_EQ(r.GetFiySpec().sIndexRange1, "2");
    EXPECT_EQ(r.GetFiySpec().sIndexRange2, "1-20");
    EXPECT_EQ(r.GetYPredCalSpec().MatrixCode, 45);
    EXPECT_EQ(r.GetYPredCalSpec().nFixedIndex, 2);

    // Plot 22 rebuilds only the leverage and the X calibration variance.
    page.out = Pane(22);
    page.sComponents = "3";
    r.SetPlotSel(page);
    EXPECT_EQ(r.GetHiSpec().MatrixName, "Hi");
    EXPECT_EQ(r.GetHiSpec().sIndexRange1, "3");
    EXPECT_EQ(r.GetHiSpec().nFixedDim, M_PLN);
    EXPECT_EQ(r.GetResXCalSampSpec().MatrixCode, 19);
    EXPECT_EQ(r.GetResYCalSampSpec().MatrixCode, -1);
    // Still component 2 although the page now says 3, because plot 22 does not touch this vector.
    EXPECT_EQ(r.GetFiySpec().sIndexRange1, "2");
    EXPECT_EQ(r.GetGenParam(11), "22");

    // Y and studentized residuals step only from the first component.
    page.out = Pane(21);
    page.nXYVars = 1;
    r.SetPlotSel(page);
    EXPECT_FALSE(r.GetStepFromZero());
    EXPECT_EQ(r.GetStudentResSpec().matSelType, MST_SLICE);
    EXPECT_EQ(r.GetStudentResSpec().nFixedIndex, 3);
    EXPECT_EQ(r.GetStudentResSpec().sIndexRange1, "1-2");
    NoReports();

    // A text naming two variables uses the first one, after the report.
    page.out = Pane(17);
    page.sYVar = "1-2";
    r.SetPlotSel(page);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("CSelResidPlot::SetPlotSel"), std::string::npos);
    EXPECT_EQ(r.GetFiySpec().nFixedIndex, 1);

    // The outliers page always rebuilds the Y vectors, whatever its influence choice.
    SResidOutPage out = r.GetOutliersPage();
    // The page opens on what the last choice left: the component text in slot 0 and the response
    // text, as typed, in slot 1. SetPlotSet reads the slots the same way, so 1 and 2 below give
    // component 1 and response 2.
    EXPECT_EQ(out.asPC[0], "3");
    EXPECT_EQ(out.asPC[1], "1-2");
    // Plot id 0 is reported and builds no influence vectors, so the leverage keeps component 3,
    // but the Y vectors are built all the same.
    out.out = Pane(0);
    out.asPC = {"1", "2"};
    r.SetPlotSet(out);
    EXPECT_EQ(r.GetMode(), 1);
    ASSERT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_NE(hooks.internalErrors[1].find("CSelResidPlot::SetPlotSet"), std::string::npos);
    EXPECT_EQ(r.GetFiySpec().nFixedIndex, 2);
    EXPECT_EQ(r.GetYPredCalSpec().sIndexRange1, "1");
    EXPECT_EQ(r.GetHiSpec().sIndexRange1, "3");

    SResidPatPage pat;
    pat.out = Pane(29);
    pat.asPC = {"2", "1"};
    r.SetPlotSet(pat);
    EXPECT_EQ(r.GetMode(), 2);
    EXPECT_EQ(r.GetTaiSpec().MatrixName, "Tai");
    EXPECT_EQ(r.GetTaiSpec().sIndexRange1, "2");
    EXPECT_EQ(r.GetGenParam(12), "2");
    EXPECT_EQ(hooks.internalErrors.size(), 3u);
}

TEST_F(RegressionTest, LeverageLineAndMatrix)
{
    auto res = MakePls(1, false);
    CSelLevPlot l;
    l.ReInit("pls", res.get());
    EXPECT_EQ(l.GetFirstPC(), 1);
    EXPECT_EQ(l.GetLastPC(), 3);
    EXPECT_EQ(l.GetLastSam(), 20);
    SLeverageDlg d = l.GetDialog();
    // The component text counts for the line plot. The matrix plot ignores it and takes the whole
    // range 1-3, as it shows all components at once.
    d.sComponents = "2";
    l.SetPlotSel(d);
    EXPECT_EQ(l.GetPlotType(), PT_1V);
    EXPECT_EQ(l.GetHiSpec().matSelType, MST_VECTOR);
    EXPECT_EQ(l.GetHiSpec().sIndexRange1, "2");
    d.nPlotType = 1;
    l.SetPlotSel(d);
    EXPECT_EQ(l.GetPlotType(), PT_MAT);
    EXPECT_EQ(l.GetHiSpec().matSelType, MST_SLICE);
    EXPECT_EQ(l.GetHiSpec().sIndexRange1, "1-3");
    NoReports();
    // An unknown plot type is reported twice in this one call and changes nothing: the plot type
    // and the slice stay those of the matrix plot.
    d.nPlotType = 2;
    l.SetPlotSel(d);
    EXPECT_EQ(hooks.internalErrors.size(), 2u);
    EXPECT_EQ(l.GetPlotType(), PT_MAT);
    EXPECT_EQ(l.GetHiSpec().matSelType, MST_SLICE);
}

TEST_F(RegressionTest, CoefficientsWeightedAndRaw)
{
    // The model's weighting decides the default matrix, BW or B, and with it the kind of X vector
    // and the flag the dialog opens with.
    const struct {
        bool weighted;
        const char* name;
        int32_t code, xKind;
    } cases[] = {{true, "BW", 42, VEC_XVARS}, {false, "B", 39, VEC_XVARS2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = MakePls(2, c.weighted);
        CSelRegCoefPlot r;
        r.ReInit("pls2", res.get());
        EXPECT_EQ(r.GetUnweighted(), !c.weighted);
        EXPECT_EQ(r.GetWeighted(), c.weighted);
        EXPECT_EQ(r.GetLastYVar(), 2);
        EXPECT_EQ(r.GetYVarNames().size(), 2u);
        EXPECT_EQ(r.GetSuggestedPC(), NumText(res->GetSuggestedNumPCs()));
        EXPECT_EQ(r.GetGenParam(10), "3");
        SRegCoefDlg d = r.GetDialog();
        EXPECT_EQ(d.bWeighted, c.weighted);
        // The coefficients take the first response named, 2, as their fixed index. The t-values
        // keep the text 2-3 as their first index, and their fixed index is 1, which does not
        // follow the chosen component, 2.
        d.sYVar = "2-3";
        d.sComponents = "2";
        d.bTValues = true;
        r.SetPlotSel(d);
        EXPECT_EQ(r.GetCoefSpec().MatrixName, c.name);
        EXPECT_EQ(r.GetCoefSpec().MatrixCode, c.code);
        EXPECT_EQ(r.GetCoefSpec().nFixedDim, M_ROW);
        EXPECT_EQ(r.GetCoefSpec().nFixedIndex, 2);
        EXPECT_EQ(r.GetCoefSpec().nElementType2, c.xKind);
        EXPECT_EQ(r.GetTValuesSpec().MatrixCode, 56);
        EXPECT_EQ(r.GetTValuesSpec().nFixedIndex, 1);
        EXPECT_EQ(r.GetTValuesSpec().sIndexRange1, "2-3");
        EXPECT_EQ(r.GetPValuesSpec().MatrixCode, -1);
        // A matrix plot: the component's plane, the statistics as they were.
        d.nPlotType = 1;
        // The p-values keep code -1 because this flag is first set together with the matrix plot,
        // which leaves the statistics alone.
        d.bPValues = true;
        r.SetPlotSel(d);
        EXPECT_EQ(r.GetPlotType(), PT_MAT);
        EXPECT_EQ(r.GetCoefSpec().matSelType, MST_SLICE);
        EXPECT_EQ(r.GetCoefSpec().nFixedDim, M_PLN);
        EXPECT_EQ(r.GetCoefSpec().nFixedIndex, 2);
        EXPECT_EQ(r.GetCoefSpec().sIndexRange1, "1-2");
        EXPECT_EQ(r.GetCoefSpec().nElementType2, c.xKind);
        EXPECT_EQ(r.GetPValuesSpec().MatrixCode, -1);
    }
    NoReports();
}

TEST_F(RegressionTest, PredictedAndRegressionPrediction)
{
    auto res = MakePls(2, true);
    CSelPvsMPlot p;
    p.ReInit("pls2", res.get());
    EXPECT_EQ(p.GetLastPC(), 3);
    EXPECT_EQ(p.GetYVarNames().size(), 2u);
    SPvsMDlg d = p.GetDialog();
    // In both records of this test the response, 2, ends up as the fixed index. The component, 3,
    // is handed on as a general parameter here and as the first index of the calibration vector
    // further down.
    d.sYVar = "2";
    d.sComponents = "3";
    p.SetPlotSel(d);
    EXPECT_EQ(p.GetYVar(), 2);
    EXPECT_EQ(p.GetPC(), 3);
    EXPECT_EQ(p.GetYPredValSpec().MatrixName, "yPredVal");
    EXPECT_EQ(p.GetYPredValSpec().nFixedDim, M_COL);
    EXPECT_EQ(p.GetYPredValSpec().nFixedIndex, 2);
    EXPECT_EQ(p.GetYRawSpec().sIndexRange1, "2");
    EXPECT_EQ(p.GetGenParam(0), "3");

    CSelRegPredPlot r;
    r.ReInit("pls2", res.get());
    EXPECT_EQ(r.GetGenParam(11), NumText(res->GetSuggestedNumPCs()));
    EXPECT_EQ(r.GetGenParam(9), "1");
    EXPECT_EQ(r.GetLastXVar(), 6);
    SRegPredDlg g = r.GetDialog();
    g.sYVar = "2";
    g.sComponents = "3";
    g.bTValues = true;
    r.SetPlotSel(g);
    EXPECT_EQ(r.GetPredCalSpec().nFixedIndex, 2);
    EXPECT_EQ(r.GetPredCalSpec().sIndexRange1, "3");
    EXPECT_EQ(r.GetPredCalSpec().sIndexRange2, "1-20");
    EXPECT_EQ(r.GetRegCoefSpec().MatrixName, "BW");
    EXPECT_EQ(r.GetTValuesSpec().nFixedIndex, 1);
    EXPECT_EQ(r.GetPValuesSpec().MatrixCode, -1);
    NoReports();
    // Parameter 12 gives its value but adds a report, which is why NoReports comes before it.
    EXPECT_EQ(r.GetGenParam(12), "3");
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

TEST_F(RegressionTest, ImportantVariablesUpToTheChosenComponent)
{
    auto res = MakePls(2, false);
    CSelImpVarPlot v;
    v.ReInit("pls2", res.get());
    EXPECT_TRUE(v.GetUnweighted());
    SImpVarDlg d = v.GetDialog();
    // Component 3 is used in two ways: the coefficients are those at component 3 itself, while the
    // loading weights run from 1 up to 3. The model is unweighted, hence the matrix B.
    d.sComponents = "3";
    d.sYVar = "2";
    v.SetPlotSel(d);
    EXPECT_EQ(v.GetRegCoefSpec().MatrixName, "B");
    EXPECT_EQ(v.GetRegCoefSpec().sIndexRange1, "3");
    EXPECT_EQ(v.GetRegCoefSpec().nFixedIndex, 2);
    EXPECT_EQ(v.GetLoadWtSpec().MatrixName, "Wax");
    EXPECT_EQ(v.GetLoadWtSpec().sIndexRange1, "1-3");
    EXPECT_EQ(v.GetLoadWtSpec().sIndexRange2, "1-6");
    NoReports();
}
