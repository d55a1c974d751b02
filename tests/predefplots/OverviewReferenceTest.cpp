// The PCA overview of a real result in a result viewer: what a PCA opens on, and the plotted
// values of its four panes against R (tests/reference/predefplots_pca_overview.R).

#include "SelFixture.h"
#include "ViewerFixture.h"

#include "base/MissingValue.h"
#include "engine/CsvExpect.h"
#include "matrix/Matrix.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "results/ResData.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

test::SCsv ReadReference(const char* name)
{
    return test::ExpectCsv(VELTRANE_TEST_DATA_DIR, name);
}

/// The values of one vector of the pane's first plot agree with a reference column, up to sign
/// when bSign.
void ExpectColumn(const CPlotVector* v, const test::SCsv& ref, int32_t col, int32_t n, bool bSign)
{
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetLength(D_ROW), n);
    const double sign = !bSign || (v->GetValue(1) < 0) == (ref.at(0, col) < 0) ? 1.0 : -1.0;
    for (int32_t i = 1; i <= n; ++i) {
        const double r = ref.at(i - 1, col);
        EXPECT_NEAR(sign * v->GetValue(i), r, 1e-5 * std::max(1.0, std::fabs(r)))
            << "column " << col << ", " << i;
    }
}

struct SViewer {
    SViewer()
    {
        RegisterPlotSelRecords();
        RegisterPredefinedPlots();
        doc.SetResultDataPtr(viewer_test::MakeOliveOilPca());
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
    }
    CSubView& Pane(int32_t k) { return dynamic_cast<CSubView&>(*doc.GetSubView(k)); }
    test::ScriptedHooks hooks;
    CPreViewerDoc doc;
};

} // namespace

TEST(PcaOverview, APcaResultOpensOnItsOverview)
{
    SViewer v;
    const int32_t ids[] = {2, 6, 22, 12};
    for (int32_t k = 3; k <= 6; ++k) {
        EXPECT_EQ(v.Pane(k).GetPlotID(), ids[k - 3]) << k;
        // The explained variance shows calibration and validation.
        EXPECT_EQ(v.Pane(k).GetNoOfPlots(), k == 6 ? 2 : 1) << k;
    }
    EXPECT_EQ(v.doc.GetInitialSV(), 3);
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
    EXPECT_TRUE(v.hooks.boxes.empty());
}

TEST(PcaOverview, PanesAgreeWithR)
{
    SViewer v;
    const CPlot* scores = v.Pane(3).GetFirstPlot();
    ASSERT_NE(scores, nullptr);
    const test::SCsv s = ReadReference("pca_scores.csv");
    ExpectColumn(scores->m_pVector1, s, 0, 16, true);
    ExpectColumn(scores->m_pVector2, s, 1, 16, true);
    EXPECT_NEAR(std::fabs(scores->m_pVector1->GetValue(1)), 2.295214, 1e-5);

    const CPlot* load = v.Pane(4).GetFirstPlot();
    ASSERT_NE(load, nullptr);
    const test::SCsv l = ReadReference("pca_loadings.csv");
    ExpectColumn(load->m_pVector1, l, 0, 5, true);
    ExpectColumn(load->m_pVector2, l, 1, 5, true);

    const CPlot* infl = v.Pane(5).GetFirstPlot();
    ASSERT_NE(infl, nullptr);
    EXPECT_EQ(infl->GetVectorSpec(1).nIndex1, 3);
    const test::SCsv h = ReadReference("pca_influence.csv");
    ExpectColumn(infl->m_pVector1, h, 0, 16, false);
    ExpectColumn(infl->m_pVector2, h, 1, 16, false);

    const CPlot* expl = v.Pane(6).GetFirstPlot();
    ASSERT_NE(expl, nullptr);
    ExpectColumn(expl->m_pVector1, ReadReference("pca_explained.csv"), 0, 4, false);
}

TEST(PcaOverview, AVariableWithoutVarianceOrScoresGetsNoCorrelation)
{
    SViewer v;
    CSubView& p = v.Pane(4);
    CResData* pRes = v.doc.GetDocData().ResData();
    ASSERT_NE(pRes, nullptr);
    CMatrix* var = pRes->FindResultMatrix(15);
    ASSERT_NE(var, nullptr);
    // Variable 1's variance missing, variable 2's zero (columns are variables, row 0 no component).
    const int32_t c0 = var->GetStartCol(), r0 = var->GetStartRow(), k0 = var->GetStartPln();
    var->SetValue(fMissing, c0, r0, k0);
    var->SetValue(0.0f, c0 + 1, r0, k0);
    CFloatArray f;
    p.MakeCorrelationLoadingsFactors(1, 1, &f);
    ASSERT_EQ(f.Rows(), 5);
    EXPECT_TRUE(IsMiss(f(0, 0)));
    EXPECT_TRUE(IsMiss(f(1, 0)));
    EXPECT_FALSE(IsMiss(f(2, 0)));
    pRes->SetFormatNumber(15);
    p.m_State.m_bShowCorrLoadings = true;
    p.UpdateCorrelationLoadings();
    const CPlot* plot = p.GetFirstPlot();
    EXPECT_TRUE(IsMiss(plot->m_pVector1->GetValue(1)));
    EXPECT_TRUE(IsMiss(plot->m_pVector1->GetValue(2)));
    EXPECT_FALSE(IsMiss(plot->m_pVector1->GetValue(3)));
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(PcaOverview, CorrelationLoadingsAgreeWithRInEitherResultFormat)
{
    const test::SCsv r = ReadReference("pca_corr_loadings.csv");
    for (int32_t nFormat : {15, 16}) {
        SCOPED_TRACE(nFormat);
        SViewer v;
        CSubView& p = v.Pane(4);
        ASSERT_EQ(p.GetPlotID(), 6);
        CResData* pRes = v.doc.GetDocData().ResData();
        ASSERT_NE(pRes, nullptr);
        pRes->SetFormatNumber(nFormat);
        CPlot* plot = p.GetFirstPlot();
        ASSERT_NE(plot, nullptr);
        const CFloatArray a = plot->m_pVector1->GetData(), b = plot->m_pVector2->GetData();

        p.m_State.m_bShowCorrLoadings = true;
        p.UpdateCorrelationLoadings();
        ExpectColumn(plot->m_pVector1, r, 0, 5, true);
        ExpectColumn(plot->m_pVector2, r, 1, 5, true);
        EXPECT_EQ(p.m_State.m_sTitle, "Correlation Loadings (X)");
        // Every point lies within the circle; the ranges still reach -1 and 1.
        for (size_t ax = 0; ax < 2; ++ax) {
            EXPECT_LE(plot->m_fMin[ax], -1.0f);
            EXPECT_GE(plot->m_fMax[ax], 1.0f);
        }

        // Off again, once or twice: the stored loadings, exactly.
        p.m_State.m_bShowCorrLoadings = false;
        for (int32_t k = 0; k < 2; ++k) {
            p.UpdateCorrelationLoadings();
            for (int32_t i = 0; i < a.Rows(); ++i) {
                EXPECT_EQ(plot->m_pVector1->GetData()(i, 0), a(i, 0)) << i;
                EXPECT_EQ(plot->m_pVector2->GetData()(i, 0), b(i, 0)) << i;
            }
        }
        EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
    }
}

TEST(DefaultPlots, RegressionResultsOpenOnTheRegressionOverviewAndClassificationOnItsTable)
{
    struct SCase {
        const char* what;
        std::function<std::unique_ptr<CResData>(const std::string&)> make;
        std::vector<int32_t> panes, ids;
        int32_t nInitial;
    };
    const SCase cases[] = {
        {"PLS1",
         [](const std::string&) { return viewer_test::MakePls1(); },
         {3, 4, 5, 6},
         {2, 32, 13, 31},
         3},
        {"PCR", [](const std::string&) { return viewer_test::MakePcr(); }, {3, 4, 5, 6}, {2, 32, 13, 31}, 3},
        {"classification",
         [](const std::string& d) { return viewer_test::MakeOliveOilClassification(d); },
         {0},
         {62},
         0},
    };
    for (const SCase& c : cases) {
        test::ScriptedHooks hooks;
        test::TempDir dir;
        RegisterPlotSelRecords();
        auto plots = ScopedPredefinedPlots();
        CPreViewerDoc doc;
        doc.SetResultDataPtr(c.make(dir.path().string()));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1")) << c.what;
        for (size_t i = 0; i < c.panes.size(); ++i) {
            auto& p = dynamic_cast<CSubView&>(*doc.GetSubView(c.panes[i]));
            EXPECT_EQ(p.GetPlotID(), c.ids[i]) << c.what << " pane " << c.panes[i];
        }
        EXPECT_EQ(doc.GetInitialSV(), c.nInitial) << c.what;
        EXPECT_TRUE(hooks.internalErrors.empty()) << c.what << ": " << hooks.LastInternalError();
    }
}

TEST(RestoredPanes, EachStoredPlotIsRebuilt)
{
    struct SCase {
        bool bPls;
        int32_t id;
        const char* v1;
        const char* v2;
    };
    const SCase cases[] = {
        {false, 1, "2", ""},  {false, 2, "1", "3"}, {false, 3, "1", "2"}, {false, 6, "1", "2"},
        {false, 4, "2", ""},  {false, 30, "2", ""}, {false, 45, "1", ""}, {false, 22, "2", ""},
        {false, 82, "", ""},  {false, 16, "2", ""}, {true, 31, "", ""},   {true, 32, "2", ""},
        {true, 71, "1", "2"}, {true, 27, "2", ""},  {true, 24, "2", ""},  {true, 14, "1-3", ""},
        {true, 69, "", ""},   {true, 43, "1", ""},
    };
    for (const SCase& c : cases) {
        test::ScriptedHooks hooks;
        RegisterPlotSelRecords();
        auto plots = ScopedPredefinedPlots();
        CPreViewerDoc doc;
        doc.SetResultDataPtr(c.bPls ? viewer_test::MakePls1() : viewer_test::MakeOliveOilPca());
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        SStoredPane p;
        p.nSubView = 1;
        p.nPlotID = c.id;
        p.sVector1 = c.v1;
        p.sVector2 = c.v2;
        p.sVector3 = "3";
        p.nVertPC = 1;
        p.nHoriPC = 2;
        p.nXVar = 1;
        p.bXVars = true;
        p.bYVars = c.id == 24;
        doc.DeriveRebuild(p);
        const PaneRestorer* pRestore = FindPaneRestorer(c.id);
        ASSERT_NE(pRestore, nullptr) << c.id;
        EXPECT_TRUE((*pRestore)(doc, 1, p)) << c.id;
        EXPECT_EQ(doc.GetSubView(1)->GetPlotID(), c.id);
        EXPECT_TRUE(hooks.boxes.empty()) << c.id << ": " << hooks.boxes[0].text;
        EXPECT_TRUE(hooks.internalErrors.empty()) << c.id << ": " << hooks.LastInternalError();
    }
}

TEST(DefaultPlots, OfTheOtherResultKinds)
{
    struct SCase {
        const char* what;
        std::function<std::unique_ptr<CResData>(test::TempDir&)> make;
        std::vector<int32_t> panes, ids;
        int32_t nInitial;
    };
    const SCase cases[] = {
        {"MLR", [](test::TempDir&) { return psel_test::MakeMlr(); }, {1, 2}, {31, 32}, 1},
        {"three-way PLS",
         [](test::TempDir&) { return psel_test::Make3DPls(10, 6, 1); },
         {3, 4, 5, 6},
         {2, 72, 13, 31},
         3},
    };
    for (const SCase& c : cases) {
        test::ScriptedHooks hooks;
        hooks.SetContinueOnInternalError(true);
        test::TempDir dir;
        RegisterPlotSelRecords();
        auto plots = ScopedPredefinedPlots();
        CPreViewerDoc doc;
        doc.SetResultDataPtr(c.make(dir));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1")) << c.what;
        for (size_t i = 0; i < c.panes.size(); ++i) {
            auto& p = dynamic_cast<CSubView&>(*doc.GetSubView(c.panes[i]));
            EXPECT_EQ(p.GetPlotID(), c.ids[i]) << c.what << " pane " << c.panes[i];
            EXPECT_GT(p.GetNoOfPlots(), 0) << c.what << " pane " << c.panes[i];
        }
        EXPECT_EQ(doc.GetInitialSV(), c.nInitial) << c.what;
        EXPECT_TRUE(hooks.internalErrors.empty()) << c.what << ": " << hooks.LastInternalError();
        for (const auto& b : hooks.boxes)
            ADD_FAILURE() << c.what << ": " << b.text;
    }
}
