// The builders of the predefined plots: record state in, recorded pane requests out.

#include "RecordingDoc.h"
#include "ViewerFixture.h"

#include "plotting/PlotTypes.h"
#include "predefplots/Builders.h"
#include "predefplots/DocHost.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "viewer/PreViewerDoc.h"
#include "viewer/ViewerDoc.h"

#include <gtest/gtest.h>

using namespace predef_test;
using V = std::vector<int32_t>;

namespace {

/// A scripted session that continues after internal-error reports.
struct SContinue {
    // With this switch on, a failed check is noted in `hooks.internalErrors` and the builder runs
    // on, so a test can look at both the report and what was plotted.
    SContinue() { hooks.SetContinueOnInternalError(true); }
    // Looks for `s` as a part of each recorded text, so the place and number of the check are
    // enough. The list keeps growing, so a test that wants the reports of one step must clear it
    // first.
    bool Reported(const std::string& s) const
    {
        for (const std::string& t : hooks.internalErrors)
            if (t.find(s) != std::string::npos)
                return true;
        return false;
    }
    test::ScriptedHooks hooks;
};

// Gives the matrix codes in the order in which the request holds its vectors, so a comparison also
// pins which vector comes first.
std::vector<int32_t> Codes(const SReq& q)
{
    std::vector<int32_t> v;
    for (const SVec& s : q.vecs)
        v.push_back(s.code);
    return v;
}

std::array<int32_t, 4> Opts(const SReq& q)
{
    return {q.c, q.x, q.v, q.r};
}

} // namespace

TEST(PredefDispatch, EveryPlotNumberReachesItsBuilder)
{
    struct SCase {
        int32_t n;
        PredefBuilder b;
    };
    // Numbers 10, 11 and 30 have no builder and must give null; a new plot number needs its row
    // here.
    const SCase cases[] = {
        {1, DoPlotScores},
        {2, DoPlotLoadings},
        {3, DoPlotErrorMeasures},
        {4, DoPlotResiduals},
        {5, DoPlotLeverage},
        {6, DoPlotPredictedVsMeasured},
        {7, DoPlotRegressionCoefficients},
        {8, DoPlotStatistics},
        {9, DoPlotAnalysisOfVariance},
        {10, nullptr},
        {11, nullptr},
        {12, DoPlotRegressionOutliers},
        {13, DoPlotEffects},
        {14, DoPlotResponseSurface},
        {15, DoPlotDesign},
        {16, DoPlotPrediction},
        {17, DoPlotClassification},
        {18, DoPlotLoadingWeights},
        {19, DoPlotScoresAndLoadings},
        {20, DoPlotRegressionAndPrediction},
        {21, DoPlotPCAOverview},
        {22, DoPlotRegressionOverview},
        {23, DoPlotResponseSurfaceOverview},
        {24, DoPlotSampleOutliers},
        {25, DoPlotImportantVariables},
        {26, DoPlotNotImplemented},
        {27, DoPlotScoresAndLoadingWeights},
        {28, DoPlotMcrOverview},
        {29, DoPlotMcrResiduals},
        {30, nullptr},
    };
    RegisterPredefinedPlots();
    for (const SCase& c : cases) {
        EXPECT_EQ(FindPredefBuilder(c.n), c.b) << c.n;
        // The registered entry is only compared with null, since the line above has already
        // settled which function belongs to the number.
        EXPECT_EQ(FindPlotBuilder(c.n, 1) != nullptr, c.b != nullptr) << c.n;
    }
}

TEST(PredefDispatch, NumbersTenAndElevenAreReportedByTheViewer)
{
    RegisterPredefinedPlots();
    // The panes and the hooks are declared before the document and therefore outlive it, as locals
    // are destroyed in reverse order.
    viewer_test::FakePanes panes;
    SContinue s;
    CPreViewerDoc doc;
    doc.SetResultDataPtr(viewer_test::MakeOliveOilPca());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    for (int32_t n : {10, 11}) {
        // Emptied for each number, or the report of number 10 would also satisfy the check for 11.
        s.hooks.internalErrors.clear();
        int32_t nFormat = 0;
        EXPECT_FALSE(doc.PerformPlot(n, 0, false, nFormat));
        EXPECT_TRUE(s.Reported("CPreViewerDoc::PerformPlot 1")) << n;
    }
    // Number 26 says that it is not implemented and leaves the panes; the design plot of a result
    // without designed data is a failed check and plots nothing.
    s.hooks.internalErrors.clear();
    int32_t nDesignFormat = 0;
    doc.PerformPlot(15, 0, false, nDesignFormat);
    EXPECT_TRUE(s.Reported("CPreViewerDoc::DoPlotDesign 0"));
    EXPECT_TRUE(s.hooks.boxes.empty());
    for (int32_t n : {26}) {
        s.hooks.boxes.clear();
        int32_t nFormat = 0;
        EXPECT_TRUE(doc.PerformPlot(n, 0, false, nFormat));
        // The format is set although nothing is plotted: the builder counts as successful and
        // PerformPlot returns true, unlike numbers 10 and 11, which have no builder.
        EXPECT_EQ(nFormat, PV_SINGLE);
        ASSERT_EQ(s.hooks.boxes.size(), 1u);
        EXPECT_EQ(s.hooks.boxes[0].text, kPlotNotImplemented);
    }
}

TEST(PredefBuilders, ScoresPagesFillTheirPanesAndGoBackToTheGeneralPage)
{
    auto res = viewer_test::MakeOliveOilPca();
    struct SCase {
        int32_t nPage;
        int32_t nSubView;
        V panes;
        int32_t nFormat;
    };
    // The general page plots in the pane that asked, here 5. The two-plot page takes panes 1 and 2
    // and the four-plot page panes 3 to 6, whose first pane is the one passed.
    const SCase cases[] = {{0, 5, {5}, PV_SINGLE}, {1, 1, {1, 2}, PV_DOUBLE}, {2, 3, {3, 4, 5, 6}, PV_QUAD}};
    for (const SCase& c : cases) {
        CRecordingDoc d;
        auto& r = d.Make<CSelScoresPlot>(ESelRecord::Scores, res.get());
        if (c.nPage == 0)
            r.SetPlotSel(r.GetGenPage());
        // Each pane needs two component texts, one for each of its two vectors: four texts here
        // for two panes, and eight for the four panes of the next page.
        if (c.nPage == 1)
            r.SetPlotSel(SScores2D2Page{{}, {"1", "2", "1", "3"}});
        if (c.nPage == 2)
            r.SetPlotSel(SScores2D4Page{{}, {"1", "2", "1", "3", "2", "3", "1", "2"}});
        EXPECT_EQ(DoPlotScores(d, c.nSubView, false), c.nFormat);
        EXPECT_EQ(d.Panes(), c.panes);
        for (const SReq& q : d.reqs) {
            EXPECT_EQ(q.id, 2);
            EXPECT_EQ(q.type, PT_2V);
            EXPECT_EQ(Codes(q), (V{30, 30}));
            EXPECT_EQ(Opts(q), (std::array<int32_t, 4>{0, 0, 0, 0}));
        }
        // After a page with two or four plots the record must stand on mode 0 again, so the
        // builder changes the record as well as reading it.
        EXPECT_EQ(r.GetMode(), 0) << c.nPage;
    }
}

TEST(PredefBuilders, LoadingsTakeTheirPlotIDFromTheXAndYChoice)
{
    auto res = viewer_test::MakePls1();
    struct SCase {
        int32_t nKind;
        bool bX, bY;
        int32_t id;
        int32_t code; // X loadings 27, Y loadings 29
        bool bReport;
        bool bAutoScale;
    };
    // Kind 0 shows a single set of loadings and cannot serve both choices or neither: it reports
    // the case, then takes X for both (4, code 27) and Y for neither (5, code 29). Kind 1 has a
    // number of its own for both, 8, and reports nothing. Scaling is asked for only when X and Y
    // are both on.
    const SCase cases[] = {
        {0, true, true, 4, 27, true, true},    {0, false, false, 5, 29, true, false},
        {0, true, false, 4, 27, false, false}, {1, true, true, 8, 27, false, true},
        {1, true, false, 6, 27, false, false}, {1, false, true, 7, 29, false, false},
    };
    for (const SCase& c : cases) {
        SContinue s;
        CRecordingDoc d;
        d.facts = Pls1Facts();
        d.opt.Set_bXVariables(c.bX);
        d.opt.Set_bYVariables(c.bY);
        auto& r = d.Make<CSelLoadPlot>(ESelRecord::Loadings, res.get());
        r.SetPlotSel(SLoadGenPage{{}, c.nKind, {"1", "2", ""}});
        DoPlotLoadings(d, 0, false);
        ASSERT_EQ(d.reqs.size(), 1u);
        EXPECT_EQ(d.reqs[0].id, c.id) << c.nKind << c.bX << c.bY;
        // Only the first vector is compared. `at` throws when the request has none, so the test
        // fails instead of reading past the end.
        EXPECT_EQ(d.reqs[0].vecs.at(0).code, c.code);
        EXPECT_EQ(Opts(d.reqs[0]), (std::array<int32_t, 4>{1, 0, 0, 0}));
        EXPECT_EQ(s.Reported("CPreViewerDoc::DoPlotLoadings 1"), c.bReport);
        EXPECT_EQ(!d.autoScaled.empty(), c.bAutoScale);
    }
}

TEST(PredefBuilders, LoadingWeightsWithOnlyYShowTheYLoadingsOnAWeightsPane)
{
    auto res = viewer_test::MakePls1();
    CRecordingDoc d;
    d.facts = Pls1Facts();
    d.opt.Set_bXVariables(false);
    d.opt.Set_bYVariables(true);
    auto& r = d.Make<CSelLoadPlot>(ESelRecord::LoadingWeights, res.get());
    r.SetPlotSel(SLoadGenPage{{}, 1, {"1", "2", ""}});
    DoPlotLoadingWeights(d, 0, false);
    ASSERT_EQ(d.reqs.size(), 1u);
    // This is the number Y loadings alone have on the ordinary loadings plot; what makes this a
    // weights pane is the flag checked next.
    EXPECT_EQ(d.reqs[0].id, 7);
    EXPECT_TRUE(d.loadingWeights[0]);
}

TEST(PredefBuilders, BiPlotsStartAtTheSmallestMemberOfEachRange)
{
    auto res = viewer_test::MakeOliveOilPca();
    CRecordingDoc d;
    auto& r = d.Make<CSelScrLdPlot>(ESelRecord::ScoresLoadings, res.get());
    r.SetPlotSel(SScrLdBiPlotPage{{}, {"3-5", "2"}});
    // Set beforehand so that the check at the end proves that the builder clears it. A flag left
    // by an earlier plot would otherwise mark the bi-plot as loading weights.
    d.loadingWeights[4] = true;
    EXPECT_EQ(DoPlotScoresAndLoadings(d, 4, true), PV_SINGLE);
    ASSERT_EQ(d.reqs.size(), 1u);
    const SReq& q = d.reqs[0];
    EXPECT_EQ(q.kind, "bi-plot");
    EXPECT_EQ(q.id, 82);
    EXPECT_EQ(Opts(q), (std::array<int32_t, 4>{3, 1, 0, 0}));
    // The range "3-5" counts as 3 and "2" as 2. The four vectors are two pairs, and each pair
    // takes the first component and then the second.
    EXPECT_EQ(q.vecs.at(0).index, 3);
    EXPECT_EQ(q.vecs.at(1).index, 2);
    EXPECT_EQ(q.vecs.at(2).index, 3);
    EXPECT_EQ(q.vecs.at(3).index, 2);
    EXPECT_FALSE(d.loadingWeights[4]);
}

TEST(PredefBuilders, PcaOverviewFillsTheQuartersWhateverPaneAsked)
{
    auto res = viewer_test::MakeOliveOilPca();
    // Panes 3 and 5 belong to the quarters, pane 0 does not. Asking from pane 0 is reported, yet
    // the same four plots are made, in the same panes 3 to 6.
    for (int32_t nSubView : {3, 5, 0}) {
        SContinue s;
        CRecordingDoc d;
        auto& r = d.Make<CSelPcaOviewPlot>(ESelRecord::PcaOverview, res.get());
        r.SetPlotSel(r.GetDialog());
        d.loadingWeights[4] = true;
        EXPECT_EQ(DoPlotPCAOverview(d, nSubView, true), PV_QUAD);
        EXPECT_EQ(d.Panes(), (V{3, 4, 5, 6}));
        EXPECT_EQ(d.IDs(), (V{2, 6, 22, 12}));
        // One row for each quarter, in the order of panes 3, 4, 5 and 6; the rows line up with the
        // plot numbers 2, 6, 22 and 12 checked above.
        const std::array<std::array<int32_t, 4>, 4> opts{
            {{3, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 2, 0}, {3, 1, 1, 0}}};
        const std::array<int32_t, 4> types{PT_2V, PT_2V, PT_2V, PT_1V};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Opts(d.reqs[i]), opts[i]);
            EXPECT_EQ(d.reqs[i].type, types[i]);
            // The builder was called with true as its last argument, yet none of the quarters
            // passes that on in its request.
            EXPECT_FALSE(d.reqs[i].add);
        }
        EXPECT_EQ(Codes(d.reqs[0]), (V{30, 30}));
        EXPECT_EQ(Codes(d.reqs[2]), (V{33, 19}));
        EXPECT_FALSE(d.loadingWeights[4]);
        EXPECT_EQ(s.Reported("CPreViewerDoc::DoPlotPCAOverview"), nSubView == 0);
    }
}

TEST(PredefBuilders, PcaOverviewOfSpectraShowsLineLoadings)
{
    auto res = viewer_test::MakeOliveOilPca();
    // The flag sits on the result's set of X variables and changes only the second quarter: the
    // two-vector plot 6 becomes the line plot 4.
    res->GetXVarSet().SetSpectraFlag(1);
    CRecordingDoc d;
    auto& r = d.Make<CSelPcaOviewPlot>(ESelRecord::PcaOverview, res.get());
    r.SetPlotSel(r.GetDialog());
    d.loadingWeights[4] = true;
    DoPlotPCAOverview(d, 3, false);
    ASSERT_EQ(d.reqs.size(), 4u);
    EXPECT_EQ(d.reqs[1].id, 4);
    EXPECT_EQ(d.reqs[1].type, PT_1V);
    EXPECT_EQ(Opts(d.reqs[1]), (std::array<int32_t, 4>{1, 1, 0, 0}));
    // The line loadings leave pane 4's loading-weights flag as it was.
    EXPECT_TRUE(d.loadingWeights[4]);
}

TEST(PredefBuilders, ThreeWayPrimaryAndSecondaryTotalsAreXVariances)
{
    SContinue s;
    CRecordingDoc d;
    d.facts = ThreeWayFacts();
    // No result is handed over here; the three-way case comes from the facts alone.
    auto& r = d.Make<CSelErrPlot>(ESelRecord::ErrorMeasures);
    r.SetMode(1);
    // The test relies on the record starting with both totals switched on. It stops here if that
    // changes, because the two panes expected below would then mean nothing.
    ASSERT_TRUE(r.GetPriXTotal() && r.GetSecXTotal());
    EXPECT_EQ(DoPlotErrorMeasures(d, 1, false), PV_DOUBLE);
    EXPECT_EQ(d.Panes(), (V{1, 2}));
    EXPECT_EQ(d.IDs(), (V{12, 12}));
    for (const SReq& q : d.reqs)
        EXPECT_EQ(q.x, 1);
    // Primary then secondary X mode, and none pending at the end.
    EXPECT_EQ(d.pendingModes, (V{1, 2, 0}));
    // The mode is kept in the document's options and would carry over into the next plot, so the
    // builder has to put back 0 after the secondary mode.
    EXPECT_EQ(d.opt.Get_nXVarMode(), 0);
}

TEST(PredefBuilders, RegressionOverviewPutsTheBiPlotInPaneThreeAndWritesTheComponents)
{
    auto res = viewer_test::MakePls1();
    CRecordingDoc d;
    d.facts = Pls1Facts();
    auto& r = d.Make<CSelRegOviewPlot>(ESelRecord::RegOverview, res.get());
    // The overview also writes into the record of the coefficients plot, so that record has to
    // exist before the builder runs.
    auto& coef = d.Make<CSelRegCoefPlot>(ESelRecord::RegCoef, res.get());
    r.SetPlotSel(SRegOviewDlg{{}, "1", "1", "2", "03"});
    r.SetBiPlotDialog(true);
    // Pane 6 asks, but the quarters are still filled from pane 3 on, so the bi-plot is the first
    // request.
    EXPECT_EQ(DoPlotRegressionOverview(d, 6, false), PV_QUAD);
    EXPECT_EQ(d.Panes(), (V{3, 4, 5, 6}));
    EXPECT_EQ(d.reqs[0].kind, "bi-plot");
    EXPECT_EQ(d.IDs(), (V{82, 32, 13, 31}));
    EXPECT_EQ(Opts(d.reqs[2]), (std::array<int32_t, 4>{2, 2, 2, 0}));
    EXPECT_EQ(Opts(d.reqs[3]), (std::array<int32_t, 4>{3, 2, 0, 0}));
    // The component text is read as a number and written back as text: "03" becomes "3", both in
    // the coefficients record and in the overview's own parameter text.
    EXPECT_EQ(coef.GetComponents(), "3");
    EXPECT_EQ(r.GetGenParamText(), "3");
}

TEST(PredefBuilders, TotalVarianceIsExplainedForPcaAndResidualForY)
{
    struct SCase {
        bool bPls;
        int32_t nXorY;
        int32_t id, x, v;
    };
    // The X total has number 12 and x 1, the Y total number 13 and x 2. Explained variance is v 1
    // and comes with PCA only; both PLS rows have v 2, the residual variance, for X as well as for
    // Y.
    const SCase cases[] = {{false, 0, 12, 1, 1}, {true, 1, 13, 2, 2}, {true, 0, 12, 1, 2}};
    for (const SCase& c : cases) {
        auto res = c.bPls ? viewer_test::MakePls1() : viewer_test::MakeOliveOilPca();
        CRecordingDoc d;
        d.facts = c.bPls ? Pls1Facts() : PcaFacts();
        // The options are set to the same choice as the page, so that the two cannot contradict
        // each other.
        d.opt.Set_bXVariables(c.nXorY == 0);
        d.opt.Set_bYVariables(c.nXorY == 1);
        auto& r = d.Make<CSelErrPlot>(ESelRecord::ErrorMeasures, res.get());
        SErrXorYPage page = r.GetXorYPage();
        page.nXorY = c.nXorY;
        page.bTotal = true;
        // A total needs no list of variables. With `bTotal` on and the list cleared the builder
        // makes one line plot.
        page.sVariables.clear();
        r.SetPlotSet(page);
        EXPECT_EQ(DoPlotErrorMeasures(d, 0, false), PV_SINGLE);
        ASSERT_EQ(d.reqs.size(), 1u) << c.bPls << c.nXorY;
        EXPECT_EQ(d.reqs[0].id, c.id);
        EXPECT_EQ(d.reqs[0].x, c.x);
        EXPECT_EQ(d.reqs[0].v, c.v);
        EXPECT_EQ(d.reqs[0].type, PT_1V);
    }
}

TEST(PredefBuilders, ResidualKindsFollowTheVariablesAndResidualsChoices)
{
    auto res = viewer_test::MakePls1();
    struct SCase {
        int32_t nPlot;
        bool bX, bY;
        int32_t nResiduals;
        int32_t id, type;
        V codes;
        bool add;
    };
    // For plot 3 both choices give a three-vector plot with codes 33, 19 and 21; X alone drops 21,
    // and without either choice the Y form with 33 and 21 is used. Plot 1 takes its matrix from
    // the residuals choice: 1 gives code 38, 2 gives code 50. The add argument, true throughout,
    // reaches the request only for plot 3.
    const SCase cases[] = {
        {3, true, true, 1, 24, PT_3V, {33, 19, 21}, true}, {3, false, false, 1, 23, PT_2V, {33, 21}, true},
        {3, true, false, 1, 22, PT_2V, {33, 19}, true},    {1, false, true, 1, 29, PT_CND, {38}, false},
        {1, false, true, 2, 29, PT_CND, {50}, false},      {7, true, false, 1, 20, PT_MAT, {37}, false},
    };
    for (const SCase& c : cases) {
        CRecordingDoc d;
        d.facts = Pls1Facts();
        d.opt.Set_bXVariables(c.bX);
        d.opt.Set_bYVariables(c.bY);
        d.opt.Set_nResiduals(c.nResiduals);
        auto& r = d.Make<CSelResidPlot>(ESelRecord::Residuals, res.get());
        SResidGenPage page = r.GetGenPage();
        page.nPlot = c.nPlot;
        // The expected number is also written into the page's outcome, so the page and the case
        // agree before the builder runs.
        page.out.anPlotId[0] = c.id;
        r.SetPlotSel(page);
        DoPlotResiduals(d, 0, true);
        ASSERT_EQ(d.reqs.size(), 1u) << c.nPlot;
        EXPECT_EQ(d.reqs[0].id, c.id) << c.nPlot;
        EXPECT_EQ(d.reqs[0].type, c.type) << c.nPlot;
        EXPECT_EQ(d.reqs[0].add, c.add) << c.nPlot;
        EXPECT_EQ(Codes(d.reqs[0]), c.codes) << c.nPlot << " " << c.nResiduals;
    }
}

TEST(PredefBuilders, PredictedVsMeasuredWithItsTable)
{
    auto res = viewer_test::MakePls1();
    struct SCase {
        int32_t nTable;
        V panes, ids;
        int32_t nFormat;
    };
    // 0 is the plot alone, 2 the table alone, both in the pane that asked. With 1 the table (50)
    // is requested first, in pane 2, and the plot (31) then goes to pane 1, so the order of the
    // requests is not the order of the panes.
    const SCase cases[] = {
        {0, {4}, {31}, PV_SINGLE}, {1, {2, 1}, {50, 31}, PV_DOUBLE}, {2, {4}, {50}, PV_SINGLE}};
    for (const SCase& c : cases) {
        CRecordingDoc d;
        d.facts = Pls1Facts();
        auto& r = d.Make<CSelPvsMPlot>(ESelRecord::PredMeas, res.get());
        SPvsMDlg dlg = r.GetDialog();
        dlg.nIncludeTable = c.nTable;
        dlg.nPlotType = 0;
        r.SetPlotSel(dlg);
        EXPECT_EQ(DoPlotPredictedVsMeasured(d, 4, false), c.nFormat);
        EXPECT_EQ(d.Panes(), c.panes) << c.nTable;
        EXPECT_EQ(d.IDs(), c.ids) << c.nTable;
        // The builder itself switches the variable choice to Y only; nothing in the test has set
        // it.
        EXPECT_FALSE(d.opt.Get_bXVariables());
        EXPECT_TRUE(d.opt.Get_bYVariables());
    }
}

TEST(PredefBuilders, CoefficientStatisticsByPlotFormat)
{
    auto res = viewer_test::MakePls1();
    struct SCase {
        int32_t nFormat, nSubView;
        V panes, ids;
    };
    // T-values and p-values are both ticked, but the number of panes limits what is shown: a
    // single format has room for the coefficients only, a double one for one statistic more. In
    // the quad format pane 6 gets no request, because the standard error is off.
    const SCase cases[] = {
        {PV_SINGLE, 5, {5}, {32}}, {PV_DOUBLE, 1, {1, 2}, {32, 46}}, {PV_QUAD, 3, {3, 4, 5}, {32, 46, 65}}};
    for (const SCase& c : cases) {
        CRecordingDoc d;
        d.facts = Pls1Facts();
        auto& r = d.Make<CSelRegCoefPlot>(ESelRecord::RegCoef, res.get());
        SRegCoefDlg dlg = r.GetDialog();
        dlg.out.nPlotFormat = c.nFormat;
        dlg.bTValues = dlg.bPValues = true;
        dlg.bStdError = false;
        dlg.nPlotType = 0;
        r.SetPlotSel(dlg);
        EXPECT_EQ(DoPlotRegressionCoefficients(d, c.nSubView, false), c.nFormat);
        EXPECT_EQ(d.Panes(), c.panes);
        EXPECT_EQ(d.IDs(), c.ids);
    }
}

TEST(PredefBuilders, ThreeWayLineWeightsFillBothHalvesAndTheOverviewTheQuarters)
{
    {
        CRecordingDoc d;
        d.facts = ThreeWayFacts();
        d.opt.Set_bXVariables(true);
        d.opt.Set_bYVariables(false);
        d.Make<CSelLoadWtPlot>(ESelRecord::LoadingWeights3D);
        EXPECT_EQ(DoPlotLoadingWeights(d, 2, false), PV_DOUBLE);
        EXPECT_EQ(d.Panes(), (V{1, 2}));
        EXPECT_EQ(d.IDs(), (V{70, 70}));
        // The two halves differ in their mode flag: pane 1 is marked as primary X and pane 2 as
        // secondary X, and neither may carry both.
        EXPECT_TRUE(d.priX[1] && !d.secX[1]);
        EXPECT_TRUE(d.secX[2] && !d.priX[2]);
        EXPECT_TRUE(d.loadingWeights[1] && d.loadingWeights[2]);
        EXPECT_EQ(d.pendingModes, (V{1, 2, 0}));
        EXPECT_EQ(d.opt.Get_nXVarMode(), 0);
    }
    {
        CRecordingDoc d;
        d.facts = ThreeWayFacts();
        d.Make<CSelRegOviewPlot3D>(ESelRecord::RegOverview3D);
        EXPECT_EQ(DoPlotRegressionOverview(d, 4, false), PV_QUAD);
        EXPECT_EQ(d.Panes(), (V{3, 4, 5, 6}));
        EXPECT_EQ(d.IDs(), (V{2, 72, 13, 31}));
        EXPECT_TRUE(d.loadingWeights[4]);
        // Nothing has set the options in this block; the overview turns X and Y on by itself and
        // leaves the X mode at 0.
        EXPECT_TRUE(d.opt.Get_bXVariables() && d.opt.Get_bYVariables());
        EXPECT_EQ(d.opt.Get_nXVarMode(), 0);
    }
}

TEST(PredefBuilders, ComponentTextsAreKeptWithinTheResult)
{
    struct SCase {
        const char* s;
        int32_t lo, hi, want;
    };
    // Text without a number and numbers below the range give the lower limit, numbers above it the
    // upper one. If the upper limit lies below the lower, as with 1 and 0, the lower one wins.
    const SCase cases[] = {{"3", 1, 4, 3}, {"x", 1, 4, 1}, {"-2", 1, 4, 1}, {"99", 1, 4, 4}, {"2", 1, 0, 1}};
    for (const SCase& c : cases)
        EXPECT_EQ(ClampComponents(c.s, c.lo, c.hi), c.want) << c.s;
    // Plot number 20 on a three-way result gives the count to the pane of the coefficients.
    for (bool bT : {false, true}) {
        CRecordingDoc d;
        d.facts = ThreeWayFacts();
        auto& r = d.Make<CSelRegPredPlot>(ESelRecord::RegPred);
        SRegPredDlg dlg = r.GetDialog();
        dlg.bTValues = bT;
        dlg.sComponents = "x";
        r.SetPlotSel(dlg);
        DoPlotRegressionAndPrediction(d, 1, false);
        // With T-values the coefficients move from pane 2 to pane 4. The count has to follow them,
        // and the pane not used for them must keep its -1.
        const int32_t nCoef = bT ? 4 : 2;
        EXPECT_EQ(d.reqs.at(1).pane, nCoef);
        EXPECT_EQ(d.reqs.at(1).type, PT_MAT);
        EXPECT_GE(d.numComp[static_cast<size_t>(nCoef)], 0);
        EXPECT_EQ(d.numComp[bT ? 2u : 4u], -1);
    }
}

TEST(PredefBuilders, PredictionAgainstMissingReferencesSaysSo)
{
    SContinue s;
    CRecordingDoc d;
    d.facts.nKind = 8;
    d.facts.nFTC = 1030;
    auto& r = d.Make<CSelPredPlot>(ESelRecord::Prediction);
    SPredPredPage page = r.GetPredPage();
    page.nPlot = 1;
    page.bIncludeTable = false;
    r.SetPlotSel(page);
    // A precondition: the notice is due only when the record has no Y references.
    ASSERT_FALSE(r.GetIncludeYRef());
    // The format is returned as usual; the single notice takes the place of the plot request.
    EXPECT_EQ(DoPlotPrediction(d, 0, false), PV_SINGLE);
    EXPECT_TRUE(d.reqs.empty());
    ASSERT_EQ(d.notices.size(), 1u);
}

TEST(PredefBuilders, ClassificationInfluencePlotsTakeEachSamplesLeverageAndDistance)
{
    // Declared before the result that is made in it, so the directory is removed only after the
    // result is gone.
    test::TempDir dir;
    auto res = viewer_test::MakeOliveOilClassification(dir.path().string());
    // Si vs Hi: leverage of the first model against its sample-to-model distance (Si); Si/S0 vs Hi
    // against Si/S0: one point per sample.
    const struct {
        int32_t nPlot, nId;
        V codes;
    } cases[] = {{1, 57, {1200, 93}}, {2, 58, {1200, 94}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPlot);
        CRecordingDoc d;
        auto& r = d.Make<CSelClassPlot>(ESelRecord::Classification, res.get());
        SClassifDlg dlg = r.GetDialog();
        dlg.nPlot = c.nPlot;
        r.SetPlotSel(dlg);
        EXPECT_EQ(DoPlotClassification(d, 0, false), PV_SINGLE);
        ASSERT_EQ(d.reqs.size(), 1u);
        EXPECT_EQ(d.reqs[0].id, c.nId);
        EXPECT_EQ(d.reqs[0].type, PT_2V);
        EXPECT_EQ(Codes(d.reqs[0]), c.codes);
        ASSERT_EQ(d.reqs[0].vecs.size(), 2u);
        EXPECT_EQ(d.reqs[0].vecs[1].range, "1") << "the first model's row";
    }
}
