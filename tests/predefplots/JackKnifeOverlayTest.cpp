// The jack-knife overlays of a PLS1 result validated by cross validation with the uncertainty
// test: segment plots over the scores, the coefficients' uncertainty limits and the significant
// X-variables, checked against the result's stored segment values.

#include "ViewerFixture.h"

#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The expected counts follow from these: the scores end with 1 + 4 = 5 plots, the paired loadings
// with 2 + 2 * 4 = 10. Both must agree with the fixture results.
constexpr int32_t kSegments = 4, kX = 4;

// Members are built in declaration order and destroyed in reverse, so the hooks and the plot
// registrations exist before the document and outlive it. Keep doc last.
struct SJackViewer {
    explicit SJackViewer(bool bPls2 = false)
    {
        // The selection records are registered and the result is handed over before OnNewDocument,
        // which already plots from them.
        RegisterPlotSelRecords();
        doc.SetResultDataPtr(bPls2 ? viewer_test::MakePls2JackKnifed() : viewer_test::MakePls1JackKnifed());
        EXPECT_TRUE(doc.OnNewDocument("JACK"));
    }
    // The reference cast throws std::bad_cast when the pane is of another type, which ends the
    // test at once.
    CSubView& Pane(int32_t k) { return dynamic_cast<CSubView&>(*doc.GetSubView(k)); }
    // Gives the result's own matrix, not a copy: values a test writes through it are what the
    // panes read on their next update.
    CMatrix& Matrix(int32_t id)
    {
        CMatrix* m = doc.GetResult()->FindResultMatrix(id);
        EXPECT_NE(m, nullptr) << id;
        return *m;
    }
    /// Regression coefficients of 2 components in pane 0 (of Y-variable sYVar when given).
    CSubView& Coefficients(const std::string& sYVar = "")
    {
        auto* coef = GetSelRecordAs<CSelRegCoefPlot>(doc, ESelRecord::RegCoef);
        EXPECT_NE(coef, nullptr);
        // Starts from the record's current dialog values and changes only what the test needs, so
        // the other settings stay valid when the selection is written back.
        SRegCoefDlg c = coef->GetDialog();
        if (!sYVar.empty())
            c.sYVar = sYVar;
        c.sComponents = "2";
        c.nPlotType = 0;
        c.out.nPlotFormat = PV_SINGLE;
        c.bTValues = c.bPValues = c.bStdError = false;
        coef->SetPlotSel(c);
        int32_t nFormat = 0;
        // Plots into pane 0 each time, so a second call replaces the earlier plot and a reference
        // kept from the first call then shows the new one.
        EXPECT_TRUE(doc.PerformPlot(7, 0, false, nFormat));
        CSubView& pane = Pane(0);
        EXPECT_EQ(pane.GetPlotID(), 32);
        return pane;
    }
    test::ScriptedHooks hooks;
    std::vector<CScopedRegistration> plots = ScopedPredefinedPlots();
    CPreViewerDoc doc;
};

} // namespace

TEST(JackKnifeOverlay, ScoresGetOnePlotPerSegmentWithTheStoredSegmentScores)
{
    SJackViewer v;
    // The result opens with the scores in its last pane.
    CSubView& pane = v.Pane(3);
    ASSERT_EQ(pane.GetPlotID(), 2);
    ASSERT_TRUE(pane.AllowJackKnifeSegments());
    // Taken from the base plot before the overlay is built; the segment plots must use the same
    // two components.
    const int32_t pc1 = pane.GetFirstPlot()->GetIndexPC(1), pc2 = pane.GetFirstPlot()->GetIndexPC(2);
    const int32_t nDocCode = v.doc.m_DocData.m_aSelVector[0].m_Spec.MatrixCode;
    // Setting the flag alone changes no plots; UpdateJackKnifeSegments reads it and adds or
    // removes the overlay.
    pane.m_State.m_bShowJKSegments = true;
    pane.UpdateJackKnifeSegments();
    ASSERT_EQ(pane.GetNoOfPlots(), 1 + kSegments);
    EXPECT_TRUE(pane.m_State.m_bRemark);
    const CMatrix& tai = v.Matrix(110);
    int32_t s = 0;
    for (const CPlot* p : pane.m_PlotList) {
        // The base plot has number 0 and all segment plots share number 2, so the number tells the
        // kind of plot but not the segment.
        EXPECT_EQ(p->m_nPlotNo, s == 0 ? 0 : 2) << s;
        if (s > 0) {
            EXPECT_EQ(p->GetVectorSpec(1).MatrixCode, 110);
            ASSERT_EQ(p->m_pVector1->GetLength(D_ROW), 8);
            for (int32_t i = 1; i <= 8; ++i) {
                // Segments are stored one per plane: list position s = 1 reads the start plane, s
                // = 4 the start plane + 3. The first index is the sample, the second the
                // component.
                EXPECT_FLOAT_EQ(p->m_pVector1->GetValue(i), tai.GetValue(i, pc1, tai.GetStartPln() + s - 1))
                    << s << " " << i;
                EXPECT_FLOAT_EQ(p->m_pVector2->GetValue(i), tai.GetValue(i, pc2, tai.GetStartPln() + s - 1))
                    << s << " " << i;
            }
        }
        ++s;
    }
    // The document's selections stay as they were.
    EXPECT_EQ(v.doc.m_DocData.m_aSelVector[0].m_Spec.MatrixCode, nDocCode);
    // Off again: only the base plot stays.
    pane.m_State.m_bShowJKSegments = false;
    pane.UpdateJackKnifeSegments();
    ASSERT_EQ(pane.GetNoOfPlots(), 1);
    EXPECT_EQ(pane.GetFirstPlot()->GetVectorSpec(1).MatrixCode, 30);
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(JackKnifeOverlay, UncertaintyLimitsAreTwiceTheJackKnifeDeviation)
{
    SJackViewer v;
    CSubView& pane = v.Coefficients();
    ASSERT_TRUE(pane.AllowJackKnifeLimits());
    CMatrix& var = v.Matrix(116);
    ASSERT_EQ(var.GetWidth(), kX);
    // The engine's variances, then a table of chosen ones.
    std::vector<double> want;
    // The limit is twice the square root of the absolute variance, so 0.25 gives 2 * 0.5 = 1. The
    // expected values are computed here from the stored matrix, independently of the pane.
    for (int32_t k = 1; k <= kX; ++k)
        want.push_back(2.0 *
                       std::sqrt(std::fabs(static_cast<double>(var.GetValue(k, 1, var.GetStartPln())))));
    pane.m_State.m_bShowJKLimits = true;
    pane.UpdateJackKnifeLimits();
    for (int32_t k = 1; k <= kX; ++k)
        EXPECT_NEAR(pane.GetUncertaintyLimit(k), want[static_cast<size_t>(k - 1)], 1e-6) << k;
    // The axis range holds every interval.
    const CPlotVector* b = pane.GetFirstPlot()->m_pVector1;
    for (int32_t k = 1; k <= kX; ++k) {
        EXPECT_LE(pane.m_State.m_fDataMin[1], b->GetValue(k) - want[static_cast<size_t>(k - 1)] + 1e-6);
        EXPECT_GE(pane.m_State.m_fDataMax[1], b->GetValue(k) + want[static_cast<size_t>(k - 1)] - 1e-6);
    }
    // A negative variance counts by its size, a missing one stays missing instead of entering the
    // square root, and zero gives a zero limit. The chosen values have exact square roots, so
    // EXPECT_EQ can be used.
    const struct {
        float var;
        float limit;
    } cases[] = {{0.25f, 1.0f}, {-0.25f, 1.0f}, {fMissing, fMissing}, {0.0f, 0.0f}};
    for (int32_t k = 1; k <= 4; ++k)
        var.SetValue(cases[k - 1].var, k, 1, var.GetStartPln());
    // The limits are kept in the pane's state, so the changed variances show only after another
    // update.
    pane.UpdateJackKnifeLimits();
    for (int32_t k = 1; k <= 4; ++k)
        EXPECT_EQ(pane.GetUncertaintyLimit(k), cases[k - 1].limit) << k;
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
    // Outside the variables: reported, missing.
    v.hooks.SetContinueOnInternalError(true);
    EXPECT_TRUE(IsMiss(pane.GetUncertaintyLimit(0)));
    EXPECT_NE(v.hooks.LastInternalError().find("CSubView::GetUncertaintyLimit 2"), std::string::npos)
        << v.hooks.LastInternalError();
    // Switched off: no limits.
    pane.m_State.m_bShowJKLimits = false;
    pane.UpdateJackKnifeLimits();
    EXPECT_EQ(pane.m_State.m_UncertaintyLimits.GetNumElements(), 0);
}

TEST(JackKnifeOverlay, SignificantBelowFivePercentStrictly)
{
    SJackViewer v;
    CSubView& pane = v.Coefficients();
    CMatrix& p = v.Matrix(120);
    // Missing is not significant, while zero is. As a double 0.05f is about 0.0500000007, so it is
    // not below the limit, but 0.0499f is.
    const float pv[kX] = {0.05f, 0.0499f, fMissing, 0.0f};
    for (int32_t k = 1; k <= kX; ++k)
        p.SetValue(pv[k - 1], k, 1, p.GetStartPln());
    // A start value no variable index can have, so the check below shows that the call really
    // wrote its result.
    int32_t nLast = -5;
    std::vector<uint8_t> flags;
    EXPECT_TRUE(pane.GetJKSignificantXVars(&nLast, &flags));
    // The last index counts from 0, unlike the matrix columns: four X-variables give 3, with one
    // flag for each.
    EXPECT_EQ(nLast, kX - 1);
    EXPECT_EQ(flags, (std::vector<uint8_t>{0, 1, 0, 1}));
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(JackKnifeOverlay, XAndYLoadingsGetTheirSegmentsInPairsWhenTheOptionIsOn)
{
    SJackViewer v;
    auto* r = GetSelRecordAs<CSelLoadPlot>(v.doc, ESelRecord::Loadings);
    ASSERT_NE(r, nullptr);
    r->SetMode(0);
    r->SetPlotSel(SLoadGenPage{{}, 1, {"1", "2", ""}});
    v.doc.GetSubOpt().Set_bXVariables(true);
    v.doc.GetSubOpt().Set_bYVariables(true);
    // The builder follows the pane's option of the segments overlay after the plot.
    v.Pane(0).GetSubOpt().Set_bJackKnifeSegments(true);
    int32_t nFormat = 0;
    ASSERT_TRUE(v.doc.PerformPlot(2, 0, false, nFormat));
    CSubView& pane = v.Pane(0);
    ASSERT_EQ(pane.GetPlotID(), 8);
    ASSERT_TRUE(pane.m_State.m_bShowJKSegments);
    ASSERT_EQ(pane.GetNoOfPlots(), 2 + 2 * kSegments);
    // After the X- and Y-loadings each segment adds its X plot (108, number 2) and then its Y plot
    // (109, number 3), so the pair repeats four times.
    const std::vector<int32_t> codes{27, 29, 108, 109, 108, 109, 108, 109, 108, 109};
    const std::vector<int32_t> numbers{0, 1, 2, 3, 2, 3, 2, 3, 2, 3};
    std::vector<int32_t> gotCodes, gotNumbers;
    for (const CPlot* p : pane.m_PlotList) {
        gotCodes.push_back(p->GetVectorSpec(1).MatrixCode);
        gotNumbers.push_back(p->m_nPlotNo);
    }
    EXPECT_EQ(gotCodes, codes);
    EXPECT_EQ(gotNumbers, numbers);
    // The third segment's X-loadings are the stored rotated loadings of that segment.
    const CMatrix& pax = v.Matrix(108);
    // GetPlot counts from 1: two base plots and two pairs take 1 to 6, so 7 is the X plot of the
    // third segment, stored in the start plane + 2.
    const CPlot* third = pane.GetPlot(7);
    ASSERT_NE(third, nullptr);
    const int32_t pc = pane.GetFirstPlot()->GetIndexPC(1);
    ASSERT_EQ(third->m_pVector1->GetLength(D_ROW), kX);
    for (int32_t k = 1; k <= kX; ++k)
        EXPECT_FLOAT_EQ(third->m_pVector1->GetValue(k), pax.GetValue(k, pc, pax.GetStartPln() + 2)) << k;
    // Off: the X- and Y-loadings stay.
    pane.m_State.m_bShowJKSegments = false;
    pane.UpdateJackKnifeSegments();
    // The list still holds the ten earlier codes and must be emptied before it is filled again.
    gotCodes.clear();
    for (const CPlot* p : pane.m_PlotList)
        gotCodes.push_back(p->GetVectorSpec(1).MatrixCode);
    EXPECT_EQ(gotCodes, (std::vector<int32_t>{27, 29}));
    EXPECT_EQ(pane.GetPlotID(), 8);
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(JackKnifeOverlay, SeveralYVariablesCountAnyYUnlessThePlotShowsOne)
{
    SJackViewer v(true);
    CMatrix& p = v.Matrix(120);
    // The p-values have one row per Y-variable and one column per X-variable, so GetValue(k, y,
    // pln) takes the X-variable first.
    ASSERT_EQ(p.GetHeight(), 2);
    ASSERT_EQ(p.GetWidth(), kX);
    const int32_t pln = p.GetStartPln();
    // Without a Y-variable in the plot (the scores), a variable is significant when one of the
    // engine's p-values in its column is below 0.05.
    CSubView& scores = v.Pane(3);
    ASSERT_EQ(scores.GetPlotID(), 2);
    std::vector<uint8_t> want;
    for (int32_t k = 1; k <= kX; ++k) {
        bool bAny = false;
        for (int32_t y = 1; y <= 2; ++y) {
            const float f = p.GetValue(k, y, pln);
            // The missing check comes first so that the code for a missing value is never compared
            // with 0.05 as if it were a p-value.
            bAny = bAny || (!IsMiss(f) && static_cast<double>(f) < 0.05);
        }
        want.push_back(bAny ? 1 : 0);
    }
    int32_t nLast = -5;
    std::vector<uint8_t> flags;
    EXPECT_TRUE(scores.GetJKSignificantXVars(&nLast, &flags));
    EXPECT_EQ(nLast, kX - 1);
    EXPECT_EQ(flags, want);

    // Chosen p-values per X-variable (Y1, Y2): the scores take either, a plot of one Y its row.
    const struct {
        float y1, y2;
        uint8_t any, ofY1, ofY2;
    } cases[kX] = {
        {0.01f, 0.5f, 1, 1, 0},
        {0.5f, 0.0499f, 1, 0, 1},
        {0.05f, fMissing, 0, 0, 0},
        {fMissing, fMissing, 0, 0, 0},
    };
    for (int32_t k = 1; k <= kX; ++k) {
        p.SetValue(cases[k - 1].y1, k, 1, pln);
        p.SetValue(cases[k - 1].y2, k, 2, pln);
    }
    std::vector<uint8_t> any, ofY1, ofY2;
    for (const auto& c : cases) {
        any.push_back(c.any);
        ofY1.push_back(c.ofY1);
        ofY2.push_back(c.ofY2);
    }
    // The scores are not plotted again, so this also shows that the flags come from the matrix as
    // it is at the time of the call.
    EXPECT_TRUE(scores.GetJKSignificantXVars(&nLast, &flags));
    EXPECT_EQ(flags, any);
    // Each call plots pane 0 anew for the named Y-variable and asks that pane at once, before the
    // next call replaces it; the scores in pane 3 are not involved.
    EXPECT_TRUE(v.Coefficients("2").GetJKSignificantXVars(&nLast, &flags));
    EXPECT_EQ(flags, ofY2);
    EXPECT_TRUE(v.Coefficients("1").GetJKSignificantXVars(&nLast, &flags));
    EXPECT_EQ(flags, ofY1);
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}
