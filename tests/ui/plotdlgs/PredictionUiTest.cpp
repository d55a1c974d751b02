// Plot > Prediction and Plot > Classification as a user meets them: the prediction sheet's two
// tabs, Leverage on the second, and the Coomans plot of two class models. A picture of each step
// (build/test-screens/plotdlgs-pred-*.png).

#include "PlotSheetFixture.h"

#include "SelFixture.h"
#include "ViewerFixture.h"

#include "appcore/ProgramClasses.h"
#include "plotdlgs/PredictionDlgs.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelPrediction.h"
#include "support/TempDir.h"
#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/notebook.h>

namespace test {
namespace {

// Plots from a prediction result and then from a classification result, each opened in its own
// viewer tab and answered through its dialog. OpenViewer() leaves the new tab in front, so the
// menu choice that follows acts on that result. After each dialog closes, the selection record of
// the same document is read to see that the choices were stored, and for the Coomans plot the pane
// is checked too.
class PredictionUiTest : public PlotSheetFixture {
protected:
    PredictionUiTest() : PlotSheetFixture("plotdlgs-pred-") {}

    // Handed to both result builders. As a member it outlives the test body, and so the use of
    // both results there.
    TempDir dir;
};

} // namespace

TEST_F(PredictionUiTest, PredictionSheetAndClassificationDialog)
{
    CPreViewerDoc* pred = OpenViewer(psel_test::MakePrediction(dir), "prediction");
    ASSERT_NE(pred, nullptr);
    {
        ModalAnswer dlg("Prediction", [&](wxDialog& d) {
            auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
            ASSERT_NE(s, nullptr);
            ASSERT_NE(s->GetNotebook(), nullptr);
            Shot("predicted");
            EXPECT_TRUE(ClickTab(*s->GetNotebook(), "Residuals/Leverage"));
            PumpEvents(5);
            CPlotPageWnd* page = s->GetPageWnd(1);
            ClickLabel(*page, "Leverage");
            // Leverage takes no choice of sample, so the field is expected to be disabled as soon
            // as the label is clicked.
            EXPECT_FALSE(page->FindControl(IDC_PR_SAMPLE)->IsEnabled());
            Shot("leverage");
            ClickLabel(*page, "OK");
        });
        EXPECT_TRUE(ChooseMenu(*frame, {"Plot", "Prediction"}));
        PumpUntil([&] { return dlg.Done(); });
        PumpEvents(10);
    }
    const auto* r = GetSelRecordAs<CSelPredPlot>(*pred, ESelRecord::Prediction);
    // Both numbers count from 0: mode 1 goes with the second tab, and residual plot 1 with
    // Leverage on it.
    EXPECT_EQ(r->GetMode(), 1);
    EXPECT_EQ(r->GetResidPlot(), 1);
    Shot("leverage-plotted");

    CPreViewerDoc* cls = OpenViewer(psel_test::MakeClassification(dir, 2), "classification");
    ASSERT_NE(cls, nullptr);
    {
        ModalAnswer dlg("Classification", [&](wxDialog& d) {
            auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
            ASSERT_NE(s, nullptr);
            CPlotPageWnd* page = s->GetPageWnd(0);
            EXPECT_FALSE(page->FindControl(IDC_CL_MODEL_BOX)->IsShown()) << "the table needs no model";
            Shot("classification");
            ClickLabel(*page, "Coomans");
            PumpEvents(5);
            EXPECT_TRUE(page->FindControl(IDC_CL_MODEL2)->IsShown());
            // The entry is chosen by the name the record holds at index 1, the second of the two
            // models. GetModel1() must then return 1, which shows that the list position is stored
            // and not the name.
            EXPECT_TRUE(ChooseListEntry(
                *page->FindControl(IDC_CL_MODEL1),
                GetSelRecordAs<CSelClassPlot>(*cls, ESelRecord::Classification)->GetModelNames()[1]));
            Shot("coomans");
            ClickLabel(*page, "OK");
        });
        EXPECT_TRUE(ChooseMenu(*frame, {"Plot", "Classification"}));
        PumpUntil([&] { return dlg.Done(); });
        PumpEvents(10);
    }
    const auto* c = GetSelRecordAs<CSelClassPlot>(*cls, ESelRecord::Classification);
    EXPECT_EQ(c->GetClassPlot(), 0);
    EXPECT_EQ(c->GetModel1(), 1);
    EXPECT_EQ(cls->GetSubView(0)->GetPlotID(), 56);
    Shot("coomans-plotted");
}

} // namespace test
