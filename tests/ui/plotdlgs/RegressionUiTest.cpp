// The regression plot dialogs as a user meets them on the yarn PLS1 result and on a multiple
// linear regression: Plot > Regression Overview, Regression Coefficients (raw, then Matrix), X-Y
// Relation Outliers in two panes, Predicted vs Measured with its table, and the t- and p-values
// of an MLR in four panes. A picture of each step (build/test-screens/plotdlgs-reg-*.png).

#include "PlotSheetFixture.h"

#include "SelFixture.h"
#include "ViewerFixture.h"
#include "tests/predefplots/CalibrationRuns.h"

#include "appcore/ProgramClasses.h"
#include "plotdlgs/RegressionDlgs.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelOverviews.h"
#include "plotselect/SelRegression.h"
#include "plotting/SubView.h"
#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>

namespace test {
namespace {

// Answers the regression dialogs for three results in turn: a yarn PLS1, a multiple linear
// regression and a three-way PLS. Walk() opens a dialog from the Plot menu and hands its first
// page to the caller, whose last click closes it; Type() fills a field of that page. The outcome
// is then read from the document's selection records and from the plot IDs in its panes. The order
// matters, because the menu acts on the tab in front and later plots replace earlier ones in the
// same panes.
class RegressionUiTest : public PlotSheetFixture {
protected:
    RegressionUiTest() : PlotSheetFixture("plotdlgs-reg-") {}

    /// Chooses Plot > sMenu and answers its dialog (titled sTitle) with `answer`, which ends with
    /// the click that closes it.
    void Walk(const char* sMenu, const char* sTitle, std::function<void(CPlotPageWnd&)> answer)
    {
        // These dialogs are answered on page 0 alone. The last argument leaves out raising the
        // sheet and settling its events first.
        AnswerSheet(
            sTitle, {"Plot", sMenu}, [&](CPlotSheetWnd& s) { answer(*s.GetPageWnd(0)); }, false);
    }
    static void Type(CPlotPageWnd& page, int32_t nId, const std::string& s)
    {
        wxWindow* w = page.FindControl(nId);
        // Leaves only Type() when the control is missing; the calling handler goes on to its
        // closing click, so the dialog does not stay open.
        ASSERT_NE(w, nullptr) << nId;
        EXPECT_TRUE(TypeInto(*w, s));
    }
};

} // namespace

TEST_F(RegressionUiTest, YarnPls1AndMlr)
{
    CPreViewerDoc* yarn = OpenViewer(predef_test::YarnPls1(), "yarn");
    ASSERT_NE(yarn, nullptr);

    Walk("Regression Overview", "Regression Overview", [&](CPlotPageWnd& page) {
        Shot("overview");
        // The expected caption is built from the component number the record suggests, so the
        // check follows the model and not a fixed text.
        EXPECT_EQ(std::string(dynamic_cast<wxStaticBox*>(page.FindControl(IDC_ROV_COMP_BOX))->GetLabel()),
                  ComponentsCaption(
                      GetSelRecordAs<CSelRegOviewPlot>(*yarn, ESelRecord::RegOverview)->GetSuggestedPC()));
        EXPECT_TRUE(ChooseListEntry(
            *page.FindControl(IDC_REG_YLIST),
            GetSelRecordAs<CSelRegOviewPlot>(*yarn, ESelRecord::RegOverview)->GetYVarNames()[0]));
        // Three different numbers, so that a mix-up of fields would show in the record: 2 and 4
        // are the score components, 5 the one for predicted vs measured.
        Type(page, IDC_ROV_VEC1, "2");
        Type(page, IDC_ROV_VEC2, "4");
        Type(page, IDC_ROV_PVSM, "5");
        Shot("overview-typed");
        ClickLabel(page, "OK");
    });
    const auto* ov = GetSelRecordAs<CSelRegOviewPlot>(*yarn, ESelRecord::RegOverview);
    EXPECT_EQ(ov->GetScoresPC1(), "2");
    EXPECT_EQ(ov->GetScoresPC2(), "4");
    EXPECT_EQ(ov->GetPvsMPC(), "5");
    // Pane 6 holds plot 31, the same ID that Predicted vs Measured puts in pane 1 further down.
    EXPECT_EQ(PlotIn(*yarn, 6), 31);
    Shot("overview-plotted");

    Walk("Regression Coefficients", "Regression Coefficients", [&](CPlotPageWnd& page) {
        Shot("coefficients");
        // The yarn model is unweighted: raw coefficients, both radios disabled.
        auto* raw = dynamic_cast<wxRadioButton*>(page.FindControl(IDC_RC_RAW));
        ASSERT_NE(raw, nullptr);
        EXPECT_TRUE(raw->GetValue());
        EXPECT_FALSE(raw->IsEnabled());
        ClickLabel(page, "Matrix");
        // A matrix shows the arrows and hides "All"; going back to Line must bring "All" back.
        EXPECT_TRUE(page.FindControl(IDC_RC_UPDOWN)->IsShown());
        EXPECT_FALSE(page.FindControl(IDC_RC_ALL)->IsShown());
        Shot("coefficients-matrix");
        ClickLabel(page, "Line");
        EXPECT_TRUE(page.FindControl(IDC_RC_ALL)->IsShown());
        ClickLabel(page, "OK");
    });
    const auto* rc = GetSelRecordAs<CSelRegCoefPlot>(*yarn, ESelRecord::RegCoef);
    EXPECT_FALSE(rc->GetWeighted());
    EXPECT_EQ(rc->GetCoefSpec().MatrixName, "B");
    Shot("coefficients-plotted");

    Walk("Predicted vs Measured", "Predicted vs Measured", [&](CPlotPageWnd& page) {
        ClickLabel(page, "Include Table");
        Shot("pvsm-table");
        ClickLabel(page, "OK");
    });
    // With the table included the dialog fills two panes: the plot in pane 1 and the table in pane
    // 2.
    EXPECT_EQ(PlotIn(*yarn, 1), 31);
    EXPECT_EQ(PlotIn(*yarn, 2), 50);

    Walk("X-Y Relation Outliers", "X-Y Relation Outliers", [&](CPlotPageWnd& page) {
        ClickLabel(page, "Double");
        // Equal components are typed on purpose to be refused. Changing only the second to 2
        // afterwards makes the pair valid, and the record then holds "1-2".
        Type(page, kRegOutEditIds[0], "1");
        Type(page, kRegOutEditIds[1], "1");
        // Two equal components are refused; the dialog stays open.
        ClickLabel(page, "OK");
        PumpEvents(5);
        // The empty case is handled first because back() needs at least one element; a missing
        // message then fails the comparison.
        EXPECT_EQ(hooks.boxes.empty() ? "" : hooks.boxes.back().text,
                  "Two distinct components must be selected.");
        EXPECT_TRUE(page.IsShownOnScreen());
        Type(page, kRegOutEditIds[1], "2");
        Shot("xyout-double");
        ClickLabel(page, "OK");
    });
    EXPECT_EQ(GetSelRecordAs<CSelRegOutPlot>(*yarn, ESelRecord::RegOutliers)->m_sPCs, "1-2");
    EXPECT_EQ(PlotIn(*yarn, 1), 43);
    EXPECT_EQ(PlotIn(*yarn, 2), 43);
    Shot("xyout-plotted");

    CPreViewerDoc* mlr = OpenViewer(psel_test::MakeMlr(), "mlr");
    ASSERT_NE(mlr, nullptr);
    Walk("Regression Coefficients", "Regression Coefficients", [&](CPlotPageWnd& page) {
        // A multiple linear regression has no components, so their box is hidden.
        EXPECT_FALSE(page.FindControl(IDC_RC_COMPONENTS)->IsShown());
        ClickLabel(page, "t-Values");
        ClickLabel(page, "p-Values");
        Shot("coefficients-mlr");
        ClickLabel(page, "OK");
    });
    // The two extra ticks add plots beside the coefficients: panes 3, 4 and 5 must each show a
    // different plot.
    EXPECT_EQ(PlotIn(*mlr, 3), 32);
    EXPECT_EQ(PlotIn(*mlr, 4), 46);
    EXPECT_EQ(PlotIn(*mlr, 5), 65);
    Shot("coefficients-mlr-plotted");

    CPreViewerDoc* pls3 = OpenViewer(psel_test::Make3DPls(4, 3, 2), "pls3d");
    ASSERT_NE(pls3, nullptr);
    // Same menu entry and title as before, but for this result the page has other controls and the
    // choice goes into a record of its own, RegCoef3D.
    Walk("Regression Coefficients", "Regression Coefficients", [&](CPlotPageWnd& page) {
        Shot("coefficients-3d");
        ClickLabel(page, "Matrix");
        ClickLabel(page, "Primary X Vs Y-Vars");
        PumpEvents(5);
        // With the Y-variables as one side of the matrix there is no single one to pick, so that
        // choice disappears and the one for secondary X is shown.
        EXPECT_FALSE(page.FindControl(IDC_RC3_YVAR)->IsShown());
        EXPECT_TRUE(page.FindControl(IDC_RC3_SECX)->IsShown());
        Shot("coefficients-3d-slice");
        ClickLabel(page, "OK");
    });
    EXPECT_EQ(GetSelRecordAs<CSelRegCoefPlot3D>(*pls3, ESelRecord::RegCoef3D)->GetPlotKind(), 1);
    Shot("coefficients-3d-plotted");
}

} // namespace test
