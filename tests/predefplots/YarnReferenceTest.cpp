// Predicted against measured and the regression coefficients of a PLS1 result in the result
// viewer, against R (tests/reference/engine_pls.R: the yarn PLS1 of the 21 training spectra).

#include "CalibrationRuns.h"
#include "ViewerFixture.h"

#include "../calc/CalcFixture.h"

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

// Used for both dialogs and for both reference lookups, so plots and reference values cannot drift
// apart. As a zero-based position in the files it becomes 2.
constexpr int32_t kComponents = 3;

} // namespace

TEST(YarnPls1, PredictedVsMeasuredAndCoefficientsAgreeWithR)
{
    // Declared first and so destroyed last: the hooks outlive the document and the plot
    // registrations.
    test::ScriptedHooks hooks;
    RegisterPlotSelRecords();
    auto plots = ScopedPredefinedPlots();
    // Handed to YarnPls1 and afterwards used as the expected number of coefficients, so it must
    // not be read before that call.
    int nX = 0;
    CPreViewerDoc doc;
    doc.SetResultDataPtr(predef_test::YarnPls1(nX));
    ASSERT_TRUE(doc.OnNewDocument("YARN"));
    int rows = 0, cols = 0;
    const std::vector<float> pred = calc_test::LoadEngineCsv("yarn_pred.csv", rows, cols);
    // The 28 rows are the stride of the index into pred further down; another height would
    // silently pick wrong values.
    ASSERT_EQ(rows, 28);
    const std::vector<float> y = calc_test::LoadEngineCsv("yarn_y.csv", rows, cols);

    // Predicted vs Measured at 3 components, no table.
    auto* pvm = GetSelRecordAs<CSelPvsMPlot>(doc, ESelRecord::PredMeas);
    ASSERT_NE(pvm, nullptr);
    SPvsMDlg dlg = pvm->GetDialog();
    dlg.sComponents = std::to_string(kComponents);
    dlg.nIncludeTable = 0;
    dlg.nPlotType = 0;
    pvm->SetPlotSel(dlg);
    int32_t nFormat = 0;
    ASSERT_TRUE(doc.PerformPlot(6, 0, false, nFormat));
    // This reference is used again after the second PerformPlot, so the test relies on sub-view 0
    // remaining the same object while its plots change. The plot pointer is fetched anew.
    auto& pane = dynamic_cast<CSubView&>(*doc.GetSubView(0));
    ASSERT_EQ(pane.GetPlotID(), 31);
    const CPlot* p = pane.GetFirstPlot();
    ASSERT_NE(p, nullptr);
    // The plot holds the 21 training samples only, although the reference file has 28 rows; the
    // last seven are not compared.
    ASSERT_EQ(p->m_pVector2->GetLength(D_ROW), 21);
    for (int32_t i = 1; i <= 21; ++i) {
        // The file is stored column by column, one column per number of components. For 3
        // components sample 1 is at 2 * 28 + 0 = 56 and sample 21 at 76.
        const double r = pred[static_cast<size_t>((kComponents - 1) * 28 + (i - 1))];
        EXPECT_NEAR(p->m_pVector2->GetValue(i), r, 1e-4 * std::fabs(r)) << "sample " << i;
        // Vector 1 holds the measured values and vector 2 the predicted ones. Measured values pass
        // through no model, hence the small absolute tolerance.
        EXPECT_NEAR(p->m_pVector1->GetValue(i), y[static_cast<size_t>(i - 1)], 1e-5) << "sample " << i;
    }

    // Regression coefficients at the same number of components.
    auto* coef = GetSelRecordAs<CSelRegCoefPlot>(doc, ESelRecord::RegCoef);
    ASSERT_NE(coef, nullptr);
    SRegCoefDlg c = coef->GetDialog();
    c.sComponents = std::to_string(kComponents);
    c.nPlotType = 0;
    c.out.nPlotFormat = PV_SINGLE;
    // Only the plain coefficients are wanted, so the additional statistics are switched off before
    // the page is stored.
    c.bTValues = c.bPValues = c.bStdError = false;
    coef->SetPlotSel(c);
    ASSERT_TRUE(doc.PerformPlot(7, 0, false, nFormat));
    ASSERT_EQ(pane.GetPlotID(), 32);
    const CPlot* b = pane.GetFirstPlot();
    ASSERT_NE(b, nullptr);
    int br = 0, bc = 0;
    const std::vector<float> B = calc_test::LoadEngineCsv("yarn_B.csv", br, bc);
    ASSERT_EQ(b->m_pVector1->GetLength(D_ROW), nX);
    // yarn_B.csv: one row per number of components.
    ASSERT_EQ(br, 6);
    ASSERT_EQ(bc, nX);
    // The largest absolute coefficient sets the tolerance for all of them. A coefficient close to
    // zero would otherwise need an unreasonably exact match.
    double scale = 0;
    for (int32_t j = 0; j < nX; ++j)
        scale = std::max(scale, std::fabs(double(B[static_cast<size_t>(j * br + kComponents - 1)])));
    for (int32_t j = 1; j <= nX; ++j) {
        // Stored by columns with br = 6 rows, so variable 1 is at index 2 and variable 2 at 6 + 2
        // = 8. The loop above counts j from 0, this one from 1.
        const double r = B[static_cast<size_t>((j - 1) * br + kComponents - 1)];
        EXPECT_NEAR(b->m_pVector1->GetValue(j), r, 1e-4 * scale) << "variable " << j;
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
