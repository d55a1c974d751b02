// The PCA overview of a real result in a result viewer: what a PCA opens on, and the plotted
// values of its four panes against R (tests/reference/predefplots_pca_overview.R).

#include "ViewerFixture.h"

#include "engine/Csv.h"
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

test::SCsv ReadReference(const char* name)
{
    test::SCsv ref;
    std::string error;
    EXPECT_TRUE(test::ReadCsv(std::string(VELTRANE_TEST_DATA_DIR) + "/" + name, ref, error)) << error;
    return ref;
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
