// The classification plots of a viewer over a real classification, in their numerical view.

#include "ResultViewer.h"
#include "ViewerFixture.h"

#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelPrediction.h"
#include "plotting/RecordingSurface.h"
#include "plotting/SubView.h"
#include "predefplots/Builders.h"
#include "predefplots/DocHost.h"
#include "predefplots/PlotFrame.h"
#include "support/TempDir.h"
#include "tableplots/NumericLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Regression: the Coomans table put the second model's calibration samples on the rows of the
// first model's samples (same object numbers), leaving their own rows empty.
TEST(ClassificationView, TheCoomansTableShowsEveryDistanceOnItsOwnSamplesRow)
{
    test::TempDir dir;
    // Models on G1-G5 and I1-I5; the classified samples are all 16 (G1-G5, I1-I5, S1-S6).
    predef_test::SResultViewer v(viewer_test::MakeOliveOilClassification(dir.path().string()));
    v.hooks.SetContinueOnInternalError(true);
    struct {
        int32_t nModel1, nModel2;
    } const cases[] = {{0, 1}, {1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nModel1);
        auto* r = GetSelRecordAs<CSelClassPlot>(v.doc, ESelRecord::Classification);
        ASSERT_NE(r, nullptr);
        SClassifDlg dlg = r->GetDialog();
        dlg.nPlot = 0;
        dlg.nModel1 = c.nModel1;
        dlg.nModel2 = c.nModel2;
        r->SetPlotSel(dlg);
        CDocHost host(v.doc);
        CPlotFrame frame(host);
        DoPlotClassification(frame, 0, false);
        CSubView& pane = v.Pane(0);
        ASSERT_EQ(pane.GetNumPlots(), 3);
        ASSERT_TRUE(pane.ShowNumeric());
        CRecordingSurface surface(800, 600);
        EXPECT_TRUE(pane.Draw(surface));
        auto* num = dynamic_cast<CNumericLayout*>(pane.m_pNumLayout.get());
        ASSERT_NE(num, nullptr);
        const CViewerTable& t = num->GetTable();
        // Columns: the first model's samples on models 1 and 2, the second model's, the samples'.
        ASSERT_EQ(t.GetColumns(), 7);
        ASSERT_EQ(t.GetRows(), 16);
        std::map<std::string, int32_t> rowOf;
        for (int32_t k = 0; k < t.GetRows(); ++k)
            rowOf[t.GetRowName(k)] = k;
        ASSERT_EQ(rowOf.size(), 16u);
        // Each model's calibration sample j has the distances of column j of its "ModDist" matrix.
        const char kModelLetter[] = {'G', 'I'};
        const int32_t models[] = {c.nModel1, c.nModel2};
        for (int32_t m = 0; m < 2; ++m) {
            const CMatrix* dist = v.doc.GetDocData().ResData()->FindResultMatrix(1000 + models[m]);
            ASSERT_NE(dist, nullptr);
            for (int32_t j = 0; j < 5; ++j) {
                const std::string name = kModelLetter[models[m]] + std::to_string(j + 1);
                ASSERT_TRUE(rowOf.count(name)) << name;
                const int32_t row = rowOf[name];
                for (int32_t k = 0; k < 2; ++k) {
                    const int32_t model = k == 0 ? c.nModel1 : c.nModel2;
                    const float want = dist->GetValue(dist->GetStartCol() + j, dist->GetStartRow() + model,
                                                      dist->GetStartPln());
                    EXPECT_FLOAT_EQ(float(t.GetData(row, 2 * m + k + 1)), want) << name;
                    // On the other model it is the same sample's distance as a classified sample.
                    if (model != models[m]) {
                        EXPECT_NEAR(t.GetData(row, 2 * m + k + 1), t.GetData(row, 5 + k), 1e-5) << name;
                    }
                }
            }
        }
        // The samples of no model have only the classified samples' distances.
        for (int32_t j = 1; j <= 6; ++j) {
            const int32_t row = rowOf["S" + std::to_string(j)];
            for (int32_t col = 1; col <= 4; ++col)
                EXPECT_TRUE(t.GetCellText(row, col).empty()) << j << " " << col;
            EXPECT_FALSE(t.GetCellText(row, 5).empty()) << j;
        }
        ASSERT_TRUE(pane.ShowGraphic());
    }
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

} // namespace
