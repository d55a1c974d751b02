// Help in a plot sheet as a person asks for it: Plot > Scores of a PCA result through the menus by
// their labels, F1 with the keyboard and the Help button on the General page and on the page of
// another tab open the result viewer's topic beside the sheet (they opened the book's front page).
// A PNG of each book goes to build/test-screens/plotdlgs-help-*.png.

#include "PlotSheetFixture.h"

#include "../shell/HelpWalk.h"

#include "SelFixture.h"

#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotErrorDlgsWx.h"
#include "ui/plotdlgs/PlotSheetWx.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include <wx/notebook.h>
#include <wx/uiaction.h>

namespace test {
namespace {

class PlotHelpUiTest : public PlotSheetFixture {
protected:
    PlotHelpUiTest() : PlotSheetFixture("plotdlgs-help-")
    {
        // As the program wires it: Help and F1 show the book at the dialog's context.
        SetPlotDialogHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    }
    ~PlotHelpUiTest() override { SetPlotDialogHelp({}); }

    DialogWatchdog watchdog{180000};
};

TEST_F(PlotHelpUiTest, F1AndHelpInTheScoresSheetOpenTheResultViewersTopic)
{
    ASSERT_NE(OpenView(psel_test::MakePca(3), "pca"), nullptr);
    struct SSeen {
        std::string sPage, sF1, sHelp;
    };
    std::vector<SSeen> seen;
    AnswerSheet("Scores", {"Plot", "Scores"}, [&](CPlotSheetWnd& s) {
        const auto [f1, help] = HelpOf(*frame, s, "plotdlgs-help-scores-general");
        seen.push_back({"General", f1, help});
        ASSERT_TRUE(ClickTab(*s.GetNotebook(), "2 * 2D Scatter"));
        PumpEvents(10);
        CPlotPageWnd* page = s.GetPageWnd(1);
        ASSERT_NE(page, nullptr);
        wxWindow* button = page->FindWindow(wxID_HELP);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->IsShownOnScreen());
        SSeen scatter{"2 * 2D Scatter", {}, {}};
        scatter.sF1 = PageOfHelp(
            *frame,
            [&] {
                s.Raise();
                PumpEvents(3);
                wxUIActionSimulator().Char(WXK_F1);
            },
            "plotdlgs-help-scores-scatter-f1", &s);
        scatter.sHelp = PageOfHelp(
            *frame, [&] { Click(*button); }, "plotdlgs-help-scores-scatter-button", &s);
        seen.push_back(scatter);
        ClickLabel(*page, "Cancel");
    });
    ASSERT_EQ(seen.size(), 2u);
    for (const SSeen& k : seen) {
        EXPECT_EQ(k.sF1, "viewer.html#") << k.sPage << ": F1";
        EXPECT_EQ(k.sHelp, "viewer.html#") << k.sPage << ": Help";
    }
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
}

} // namespace
} // namespace test
