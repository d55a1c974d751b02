// The overview records (PCA, regression), the sample outliers, prediction and classification,
// curve resolution, and a record re-initialised after its first result was freed.

#include "SelFixture.h"

#include "plotselect/SelOverviews.h"
#include "plotselect/SelPrediction.h"
#include "plotselect/SelRegression.h"
#include "plotselect/SelResiduals.h"
#include "plotselect/SelVariance.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

using namespace psel_test;

namespace {

// Reported internal errors are collected in hooks.internalErrors and the code runs on, so a test
// reads the list after the calls it checks. Google Test builds a new fixture object for each test,
// so no test sees the reports of another.
class OverviewTest : public ::testing::Test {
protected:
    void SetUp() override { hooks.SetContinueOnInternalError(true); }
    // Nothing here empties the list, so a test calls this before the step that is meant to cause a
    // report, and checks the count after it. On failure the last report is printed.
    void NoReports() { EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError(); }
    test::ScriptedHooks hooks;
    test::TempDir dir;
};

} // namespace

TEST_F(OverviewTest, PcaOverviewDefaultsAndVectors)
{
    auto pca = MakePca(5);
    CSelPcaOviewPlot o;
    o.ReInit("pca", pca.get());
    EXPECT_EQ(o.GetPCSet().GetIntervalString(), "1-5");
    EXPECT_EQ(o.GetScoresPC1(), "1");
    EXPECT_EQ(o.GetScoresPC2(), "2");
    EXPECT_EQ(o.GetInfluencePC(), NumText(pca->GetRecommendedPC()));
    EXPECT_FALSE(o.GetSpectra());
    // The dialog is a copy. Editing it changes nothing in the record until SetPlotSel takes it and
    // rebuilds the vectors. The leverage then follows sInfluencePC, 3, while the second loadings
    // vector follows sPC2, still the default 2.
    SPcaOviewDlg d = o.GetDialog();
    d.sInfluencePC = "3";
    o.SetPlotSel(d);
    EXPECT_EQ(o.GetXLoad()[1].MatrixName, "Pax");
    EXPECT_EQ(o.GetXLoad()[1].sIndexRange1, "2");
    EXPECT_EQ(o.GetXLoad()[1].sIndexRange2, "1-12");
    EXPECT_EQ(o.GetLeverage().sIndexRange1, "3");
    EXPECT_EQ(o.GetResXCal().MatrixCode, 19);
    // The totals run over the components from 1, their matrices from 0.
    EXPECT_EQ(o.GetResXValTot().sIndexRange2, "1-5");
    EXPECT_EQ(o.GetResXValTot().sIndexRange1, "0");
    EXPECT_EQ(o.GetResXValTot().nElementType1, 0);

    // With the spectra flag the second loadings vector keeps what it had.
    pca->GetXVarSet().SetSpectraFlag(1);
    o.ReInit("pca", pca.get());
    EXPECT_TRUE(o.GetSpectra());
    // d is the dialog from before this ReInit with its second component changed. The scores follow
    // it to 4 and the loadings stay at 2, which shows that the flag holds back the loadings but
    // not the scores.
    d.sPC2 = "4";
    o.SetPlotSel(d);
    EXPECT_EQ(o.GetXLoad()[1].sIndexRange1, "2");
    EXPECT_EQ(o.GetScores()[1].sIndexRange1, "4");

    auto one = MakePca(1);
    o.ReInit("pca1", one.get());
    EXPECT_EQ(o.GetScoresPC2(), "1");
    NoReports();
}

TEST_F(OverviewTest, RegressionOverviewOfDesignedAndPlainTables)
{
    // The cases separate the two conditions behind the coefficient choice: two responses alone
    // leave it on, a designed table alone leaves it on, and both together turn it off. Type 0
    // means that the table type stays as the calibration set it.
    const struct {
        int32_t nY;
        int32_t tableType;
        bool showRegCoef;
    } cases[] = {{2, 0, true}, {2, 1001, false}, {1, 1001, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nY << " " << c.tableType);
        auto pls = MakePls(c.nY, true);
        // As a result of a designed table.
        if (c.tableType)
            pls->GetDataSetInfo().SetFileTypeCode(c.tableType);
        CSelRegOviewPlot o;
        o.ReInit("pls", pls.get());
        EXPECT_EQ(o.GetDesignData(), c.tableType != 0);
        EXPECT_EQ(o.GetShowRegCoef(), c.showRegCoef);
        EXPECT_TRUE(o.GetWeighted());
        EXPECT_EQ(o.GetYVarNames().size(), size_t(c.nY));
        EXPECT_EQ(o.GetPvsMPC(), NumText(pls->GetRecommendedPC()));
        EXPECT_EQ(o.GetGenParamText(), o.GetPvsMPC());
    }
    auto pls = MakePls(2, false);
    CSelRegOviewPlot o;
    o.ReInit("pls", pls.get());
    SRegOviewDlg d = o.GetDialog();
    // The text names two responses, but the coefficients and the predicted values need one fixed
    // index and take the first, 2. The measured values keep the whole text 2-3. That 3 lies beyond
    // the model's two responses causes no report here.
    d.sYVar = "2-3";
    d.sPvsMPC = "2";
    o.SetPlotSel(d);
    EXPECT_EQ(o.GetRegCoef().MatrixName, "B");
    EXPECT_EQ(o.GetRegCoef().nElementType2, VEC_XVARS2);
    EXPECT_EQ(o.GetRegCoef().nFixedIndex, 2);
    EXPECT_EQ(o.GetRegCoef().sIndexRange1, "2");
    EXPECT_EQ(o.GetPredCal().nFixedIndex, 2);
    EXPECT_EQ(o.GetMeasured().sIndexRange1, "2-3");
    EXPECT_EQ(o.GetResYValTot().MatrixCode, 14);
    NoReports();
}

TEST_F(OverviewTest, ResponseSurfaceOverview)
{
    for (const bool bQuadratic : {false, true}) {
        SCOPED_TRACE(bQuadratic);
        auto rs = MakeResponseSurface(bQuadratic);
        CSelRSOviewPlot o;
        o.ReInit("rs", rs.get());
        EXPECT_EQ(o.GetModelType() == 1, !bQuadratic);
        EXPECT_EQ(o.GetYVarSet().GetIntervalString(), "1");
        ASSERT_EQ(o.GetYVarNames().size(), 1u);
        EXPECT_EQ(o.GetYVarNames()[0], "y");
        SRSOviewDlg d = o.GetDialog();
        EXPECT_EQ(d.sYVar, "1");
        o.SetPlotSel(d);
        EXPECT_EQ(o.GetYVar(), 1);
        EXPECT_EQ(o.GetStudentRes().MatrixCode, 50);
        EXPECT_EQ(o.GetStudentRes().sIndexRange1, "1");
        EXPECT_EQ(o.GetYResid().sIndexRange2, "1");
        EXPECT_EQ(o.GetYResid().nElementType2, VEC_SAMPLES);
    }
    NoReports();
    // Another kind of result is reported and not read.
    auto pls = MakePls(1, false);
    CSelRSOviewPlot o;
    o.ReInit("pls", pls.get());
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("CSelRSOviewPlot::ReInit,1"), std::string::npos);
    EXPECT_TRUE(o.GetYVarNames().empty());
    EXPECT_EQ(o.GetModelType(), 0);
}

TEST_F(OverviewTest, SampleOutliers)
{
    auto pca = MakePca(4);
    auto pls = MakePls(1, false);
    CSelSampOutPlot s;
    // The order matters: the record first takes a result with Y and must then drop its Y flag for
    // the PCA result, which a new record would not show.
    s.ReInit("pls", pls.get());
    EXPECT_TRUE(s.GetHasY());
    s.ReInit("pca", pca.get());
    EXPECT_FALSE(s.GetHasY());
    EXPECT_EQ(s.GetPCSet().GetIntervalString(), "1-4");
    SSampOutDlg d = s.GetDialog();
    EXPECT_EQ(d.sPC1, "1");
    EXPECT_EQ(d.sPC2, "2");
    EXPECT_EQ(d.sInfluencePC, "1");
    d.sInfluencePC = "3";
    s.SetPlotSel(d);
    EXPECT_EQ(s.GetResYCal().MatrixName, "ResYCalSamp");
    EXPECT_EQ(s.GetResYCal().MatrixCode, 21);
    EXPECT_EQ(s.GetResXVal().sIndexRange1, "3");
    EXPECT_EQ(s.GetScores2().sIndexRange2, "1-30");
    NoReports();
}

TEST_F(OverviewTest, PredictionPages)
{
    // Five samples predicted by a two-component model with six X variables. They are rows 16 to 20
    // of the table but count from 1 in the result, hence the last sample 5.
    auto pred = MakePrediction(dir);
    CSelPredPlot p;
    p.ReInit("pred", pred.get());
    EXPECT_EQ(p.GetFirstPC(), 1);
    EXPECT_EQ(p.GetLastPC(), 2);
    EXPECT_EQ(p.GetLastSam(), 5);
    EXPECT_EQ(p.GetSamNames().size(), 5u);
    EXPECT_EQ(p.GetLastXVar(), 6);
    EXPECT_TRUE(p.GetIncludeTable());
    SPredPredPage page = p.GetPredPage();
    // The first number of the list, 3, becomes the response and the fixed index of the predicted
    // values, while the reference vector keeps the list as typed. The numbers are not held against
    // the model's single response.
    page.sYVar = "3,5";
    page.sComponents = "2";
    p.SetPlotSel(page);
    EXPECT_EQ(p.GetPredYVar(), 3);
    EXPECT_EQ(p.GetRefPredSpec().sIndexRange1, "3,5");
    EXPECT_EQ(p.GetPredictedSpec().nFixedIndex, 3);
    EXPECT_EQ(p.GetExtraValPredSpec().sIndexRange2, "1-9");
    EXPECT_EQ(p.GetExtraValPredSpec().nElementType2, 21);
    SPredResidPage resid = p.GetResidPage();
    resid.sSample = "4";
    p.SetPlotSel(resid);
    EXPECT_EQ(p.GetMode(), 1);
    EXPECT_EQ(p.GetResidSpec().nFixedIndex, 4);
    EXPECT_EQ(p.GetResidSpec().sIndexRange2, "1-6");
    EXPECT_EQ(p.GetLeverageSpec().MatrixName, "m_Hi");
    NoReports();
}

TEST_F(OverviewTest, ClassificationPlotsOfTwoModels)
{
    // With one model both choices start at index 0, as there is no second model to compare with.
    // With two, the second choice starts at 1.
    auto one = MakeClassification(dir, 1);
    CSelClassPlot c;
    c.ReInit("one", one.get());
    EXPECT_EQ(c.GetNumModels(), 1);
    EXPECT_EQ(c.GetModel1(), 0);
    EXPECT_EQ(c.GetModel2(), 0);
    EXPECT_EQ(c.GetClassPlot(), 3);

    auto two = MakeClassification(dir, 2);
    c.ReInit("two", two.get());
    EXPECT_EQ(c.GetModelNames().size(), 2u);
    EXPECT_EQ(c.GetModel2(), 1);
    SClassifDlg d = c.GetDialog();
    d.nPlot = 1;
    // Models count from 0 in the dialog and from 1 in the matrices. Model index 1 thus gives
    // HiClass2, range 2 and fixed index 2, and model index 0 gives range 1 in GetDiscrPower. The
    // pair is the reverse of the defaults, so a mix-up of the two would show.
    d.nModel1 = 1;
    d.nModel2 = 0;
    c.SetPlotSel(d);
    EXPECT_EQ(c.GetPageId(), -1);
    EXPECT_EQ(c.GetHiClass().MatrixName, "HiClass2");
    EXPECT_EQ(c.GetHiClass().MatrixCode, 1201);
    EXPECT_EQ(c.GetHiClass().sIndexRange1, "2");
    EXPECT_EQ(c.GetDiscrPower().nFixedIndex, 2);
    EXPECT_EQ(c.GetDiscrPower().sIndexRange1, "1");
    EXPECT_EQ(c.GetModelDistance().sIndexRange2, "1-2");
    EXPECT_EQ(c.GetModelDist2()[0].MatrixCode, 1000);
    EXPECT_EQ(c.GetSi()[1].sIndexRange2, "1-16");
    NoReports();

    // A model index the result does not hold builds nothing.
    d.nModel1 = -1;
    c.SetPlotSel(d);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("CSelClassPlot::SetPlotSel"), std::string::npos);
    EXPECT_EQ(c.GetHiClass().MatrixName, "HiClass2");
}

TEST_F(OverviewTest, CurveResolutionPagesAndTheResidualSheet)
{
    // The scripted library returns solutions for 1 to 6 components, from 10 samples and 8
    // variables, and the fixture then sets 3 as the suggestion. So the component range ends at 6
    // while the number of components and the profiles start from 3.
    auto mcr = MakeMcr();
    CSelMcrOviewPlot m;
    m.ReInit("mcr", mcr.get());
    EXPECT_EQ(m.GetFirstPC(), 1);
    EXPECT_EQ(m.GetLastPC(), 6);
    EXPECT_EQ(m.GetOptPC(), 3);
    EXPECT_EQ(m.GetPCSet().GetIntervalString(), "1-6");
    EXPECT_EQ(m.GetNumComp(), "3");
    EXPECT_TRUE(m.GetSamResid());
    EXPECT_TRUE(m.GetOverview());
    EXPECT_EQ(m.GetMode(), 0);
    // Three profiles, counted from 0, whatever the columns' own numbers.
    EXPECT_EQ(m.GetProfiles(), "0-2");
    EXPECT_EQ(m.GetMaxProfile(), 3);
    EXPECT_EQ(m.GetConcColSet().GetSize(), 3);
    EXPECT_EQ(m.GetConcRowSet().GetIntervalString(), "1-10");
    EXPECT_EQ(m.GetSpecRowSet().GetIntervalString(), "1-8");

    SMcrOviewDlg o = m.GetOverviewDialog();
    // Four components cut the component set to 1-4 and widen the concentration columns to four,
    // but the total residuals still run over all six solutions.
    o.sNumComp = "4";
    m.SetPlotSel(o);
    EXPECT_EQ(m.GetPCSet().GetIntervalString(), "1-4");
    EXPECT_EQ(m.GetConcColSet().GetSize(), 4);
    EXPECT_EQ(m.GetConcSpec().nElementType1, VEC_PCS);
    EXPECT_EQ(m.GetTotResSpec().sIndexRange2, "1-6");

    SMcrEstimConcDlg conc = m.GetConcDialog();
    conc.sProfiles = "0-2";
    m.SetPlotSel(conc);
    EXPECT_TRUE(m.GetConc());
    EXPECT_FALSE(m.GetOverview());
    EXPECT_EQ(m.GetPCSet().GetIntervalString(), "1-6");
    // Profile 0 is the first column of the concentrations, numbered from 0.
    EXPECT_EQ(m.GetConcColSet().GetMin(), 0);
    EXPECT_EQ(m.GetConcSpec().sIndexRange1, "0-2");
    conc.sProfiles = "1-2";
    m.SetPlotSel(conc);
    EXPECT_EQ(m.GetConcSpec().sIndexRange1, "1-2");
    EXPECT_EQ(m.GetConcSpec().nElementType1, VEC_PCS);

    SMcrPcaFitting pcaFit = m.GetPcaFittingPage();
    pcaFit.bTotResid = true;
    m.SetPlotSel(pcaFit);
    EXPECT_EQ(m.GetMode(), 1);
    EXPECT_FALSE(m.GetOverview());
    EXPECT_TRUE(m.GetConc());
    EXPECT_EQ(m.GetPcaTotResSpec().MatrixName, "ResMcrTotal");
    EXPECT_EQ(m.GetPcaTotResSpec().MatrixCode, 164);
    // The residual sheet reopens on the PCA fitting page; overview choices leave the mode.
    m.SetPlotSel(m.GetOverviewDialog());
    EXPECT_EQ(m.GetMode(), 1);
    EXPECT_TRUE(m.GetOverview());
    m.SetPlotSel(m.GetFittingPage());
    EXPECT_EQ(m.GetMode(), 0);
    m.ReInit("mcr", mcr.get());
    EXPECT_EQ(m.GetMode(), 0);
    NoReports();
}

// The records outlive the result they were first filled from, so ReInit has to work from its new
// argument without looking at the old result. Names held from before must be replaced, not added
// to: going from two responses to one leaves one.
TEST_F(OverviewTest, ReInitAfterTheFirstResultWasFreedHoldsOnlyTheSecondsNames)
{
    auto pca = MakePca(3);
    {
        auto pls = MakePls(2, false);
        CSelResidPlot r;
        CSelPvsMPlot p;
        CSelRegCoefPlot c;
        r.ReInit("pls", pls.get());
        p.ReInit("pls", pls.get());
        c.ReInit("pls", pls.get());
        ASSERT_EQ(r.GetYVarNames().size(), 2u);
        ASSERT_EQ(p.GetYVarNames().size(), 2u);
        pls.reset();
        r.ReInit("pca", pca.get());
        EXPECT_TRUE(r.GetYVarNames().empty());
        EXPECT_EQ(r.GetXVarNames().size(), 12u);
        EXPECT_EQ(r.GetLastYVar(), 0);
        EXPECT_TRUE(r.GetYVarSet().IsEmpty());
        // other is declared after the records and is therefore destroyed before them, so their
        // destructors too run with the result already gone.
        auto other = MakePls(1, false);
        p.ReInit("pls1", other.get());
        c.ReInit("pls1", other.get());
        EXPECT_EQ(p.GetYVarNames().size(), 1u);
        EXPECT_EQ(c.GetYVarNames().size(), 1u);
    }
    NoReports();
}
