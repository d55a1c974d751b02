// Plot > Scores and Loadings, Plot > Analysis of Variance and Plot > Important Variables as a user
// meets them: the PLS2 sheet
// with its three pages, X and Y loadings chosen, the Four Plots page and OK, and the panes that
// show the plots; the compact analysis-of-variance dialog of a response surface, a refused
// response number and OK; the important variables of a PCR. A picture of each step
// (build/test-screens/plotdlgs-scrld-*.png, plotdlgs-anova-*.png).

#include "PlotSheetFixture.h"

#include "SelFixture.h"
#include "ViewerFixture.h"

#include "appcore/ProgramClasses.h"
#include "plotdlgs/AnovaDlg.h"
#include "plotdlgs/BiPlotPages.h"
#include "plotdlgs/ImportanceDlg.h"
#include "plotdlgs/LoadingsPages.h"
#include "plotdlgs/ScoresPages.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotting/SubView.h"
#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace test {
namespace {

// Opens a viewer on a freshly made result, answers one plot dialog through AnswerSheet and then
// looks at what is left: plot numbers in the panes, values in the selection record, or sizes and
// positions of controls measured while the sheet was open. The lambdas run while the dialog is up,
// so whatever must be checked after it closes is carried out in local variables. The layout tests
// end with Cancel and plot nothing; the others end with OK and check the plots.
class ScoresLoadingsUiTest : public PlotSheetFixture {
protected:
    // The prefix stops at "plotdlgs-" because the dialogs tested here differ: each picture's own
    // name adds "scrld-", "anova-" or the like.
    ScoresLoadingsUiTest() : PlotSheetFixture("plotdlgs-") {}
};

} // namespace

TEST_F(ScoresLoadingsUiTest, FourPlotsOfXAndYLoadings)
{
    CViewerWxView* v = OpenView(psel_test::MakePls(2, false), "pls2");
    ASSERT_NE(v, nullptr);
    AnswerSheet("Scores and Loadings", {"Plot", "Scores and Loadings"}, [&](CPlotSheetWnd& s) {
        ASSERT_EQ(s.GetNotebook()->GetPageCount(), 3u);
        Shot("scrld-two-plots");
        // Chosen on the first page, while OK is pressed on the second. The events are pumped
        // before the tab is changed so that the page has taken the choice.
        ClickLabel(*s.GetPageWnd(0), "X and Y");
        PumpEvents(5);
        ASSERT_TRUE(ClickTab(*s.GetNotebook(), "Four Plots"));
        PumpEvents(10);
        CPlotPageWnd* page = s.GetPageWnd(1);
        ASSERT_TRUE(TypeInto(*page->FindControl(kScatterVec2Ids[1]), "3"));
        Shot("scrld-four-plots");
        ClickLabel(*page, "OK");
    });
    // Four panes in two pairs of the same plot. These numbers tell the kind of plot and not its
    // components, so the 3 typed above is not checked by them.
    EXPECT_EQ(PlotOf(*v, 3), 2);
    EXPECT_EQ(PlotOf(*v, 4), 2);
    EXPECT_EQ(PlotOf(*v, 5), 8);
    EXPECT_EQ(PlotOf(*v, 6), 8);
    Shot("scrld-plotted");
}

// The Components rows of Loading Weights, Scores and Loadings: the three edits are as wide as one
// another and start at the same place, in line and in scatter plots alike.
TEST_F(ScoresLoadingsUiTest, TheComponentRowsAreAlike)
{
    CViewerWxView* v = OpenView(psel_test::MakePls(1, false), "pls1");
    ASSERT_NE(v, nullptr);
    const auto alike = [&](CPlotPageWnd& page, const std::string& sWhere) {
        // Lays the page out anew and handles the pending events, so the measures are those of the
        // page's present state and not of the one before the last click.
        page.Layout();
        PumpEvents(5);
        wxWindow* e[3] = {page.FindControl(IDC_SCORES_VEC1), page.FindControl(IDC_SCORES_VEC2),
                          page.FindControl(IDC_SCORES_VEC3)};
        // Stops `alike` before a missing field is measured. It returns from this lambda only, so
        // the caller goes on to its Cancel and the dialog is closed.
        for (wxWindow* w : e)
            ASSERT_NE(w, nullptr) << sWhere;
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(e[i]->GetSize().x, e[0]->GetSize().x) << sWhere << ": Vector " << i + 1;
            // Positions are compared on the screen because GetPosition is relative to the parent,
            // and the fields need not share one. The first field is the yardstick; with i = 1 the
            // message reads "Vector 2".
            EXPECT_EQ(e[i]->GetScreenPosition().x, e[0]->GetScreenPosition().x)
                << sWhere << ": Vector " << i + 1;
        }
    };
    for (const char* menu : {"Loading Weights", "Loadings", "Scores"}) {
        SCOPED_TRACE(menu);
        std::string name = menu;
        // Keeps blanks out of the picture's file name: "Loading Weights" becomes
        // "Loading-Weights".
        std::replace(name.begin(), name.end(), ' ', '-');
        AnswerSheet(menu, {"Plot", menu}, [&](CPlotSheetWnd& s) {
            CPlotPageWnd& page = *s.GetPageWnd(0);
            // Measured three times, as opened and after each change of plot type, because a change
            // may rearrange the page.
            alike(page, "opened");
            ClickLabel(page, "Line");
            PumpEvents(5);
            alike(page, "line");
            Shot("components-line-" + name);
            ClickLabel(page, "3D Scatter");
            PumpEvents(5);
            alike(page, "3D scatter");
            Shot("components-scatter-" + name);
            ClickLabel(page, "Cancel");
        });
    }
}

// The Variables choice of Loadings and Loading Weights: each label clear of the frame around it.
TEST_F(ScoresLoadingsUiTest, TheVariablesChoicesStayClearOfTheirFrame)
{
    CViewerWxView* v = OpenView(psel_test::MakePls(1, false), "pls1");
    ASSERT_NE(v, nullptr);
    for (const char* menu : {"Loading Weights", "Loadings"}) {
        SCOPED_TRACE(menu);
        AnswerSheet(menu, {"Plot", menu}, [&](CPlotSheetWnd& s) {
            CPlotPageWnd& page = *s.GetPageWnd(0);
            page.Layout();
            PumpEvents(5);
            for (int32_t nId : {IDC_LOAD_X, IDC_LOAD_Y, IDC_LOAD_XY}) {
                wxWindow* r = page.FindControl(nId);
                ASSERT_NE(r, nullptr) << nId;
                // The parent's rectangle stands for the frame. Both are in screen coordinates and
                // both right edges are counted the same way, so they compare directly: with a
                // frame ending at 200 and 6 pixels of margin, a label may end at 194 at most. Only
                // the right side is tested.
                const wxRect box = r->GetParent()->GetScreenRect(), rect = r->GetScreenRect();
                EXPECT_LE(rect.GetRight() + r->FromDIP(6), box.GetRight()) << nId;
            }
            // Position 8 is the 'W' of "Loading Weights". "Loadings" has exactly eight letters, so
            // there the index meets the terminating null, which may still be read.
            Shot(std::string("variables-") + (menu[8] == 'W' ? "loading-weights" : "loadings"));
            ClickLabel(page, "Cancel");
        });
    }
}

TEST_F(ScoresLoadingsUiTest, CompactAnalysisOfVariance)
{
    CViewerWxView* v = OpenView(psel_test::MakeResponseSurface(true), "surface");
    ASSERT_NE(v, nullptr);
    bool bRefused = false;
    // Both pointers are set while the dialog is open and only compared with each other after it
    // has closed; nothing may be read through them by then.
    wxWindow* pY = nullptr;
    wxWindow* pFocusAfter = nullptr;
    AnswerSheet("Analysis of Variance", {"Plot", "Analysis of Variance"}, [&](CPlotSheetWnd& s) {
        EXPECT_EQ(s.GetNotebook(), nullptr);
        CPlotPageWnd* page = s.GetPageWnd(0);
        // In the compact form these controls exist but are hidden, so the test asks whether they
        // are shown and not whether they are found.
        EXPECT_FALSE(page->FindControl(IDC_ANOVA_MULTCOMP)->IsShown());
        EXPECT_FALSE(page->FindControl(IDC_ANOVA_REFSAMS)->IsShown());
        EXPECT_TRUE(page->FindControl(IDC_ANOVA_TABLE_TEXT)->IsShown());
        // The Y row stands right under the box's top: nothing above it.
        EXPECT_LT(page->FindControl(IDC_ANOVA_Y)->GetPosition().y,
                  page->FindControl(IDC_ANOVA_VARS_BOX)->GetPosition().y + page->FromDIP(40));
        Shot("anova-compact");
        pY = page->FindControl(IDC_ANOVA_Y);
        {
            // Must exist before the Tab below, since leaving the field is what brings up the
            // error. The braces end its life before the sheet is used again.
            ModalAnswer error("Error", [&](wxDialog& d) {
                bRefused = true;
                Shot("anova-refused");
                ClickLabel(d, "Cancel");
            });
            // Response 5 is refused for this result; 1, typed later, is accepted.
            ASSERT_TRUE(TypeInto(*pY, "5"));
            wxUIActionSimulator().Char(WXK_TAB);
            PumpUntil([&] { return error.Done(); });
        }
        PumpEvents(20);
        // Taken after the error has closed and its events are handled, but with the sheet still
        // open: the focus must be back in the refused field.
        pFocusAfter = wxWindow::FindFocus();
        ASSERT_TRUE(TypeInto(*pY, "1"));
        ClickLabel(*page, "OK");
    });
    EXPECT_TRUE(bRefused);
    EXPECT_EQ(pFocusAfter, pY);
    const auto* r = GetSelRecordAs<CSelVarPlot>(v->GetModel()->GetViewer(), ESelRecord::Anova);
    EXPECT_EQ(r->GetPlotId(0), kAnovaTable);
    Shot("anova-plotted");
}

TEST_F(ScoresLoadingsUiTest, ImportantVariablesOfAPcr)
{
    CViewerWxView* v = OpenView(psel_test::MakePcr(), "pcr");
    ASSERT_NE(v, nullptr);
    std::string sLoadWt;
    AnswerSheet("Important Variables", {"Plot", "Important Variables"}, [&](CPlotSheetWnd& s) {
        EXPECT_EQ(s.GetNotebook(), nullptr);
        CPlotPageWnd* page = s.GetPageWnd(0);
        // If the control is missing or of another type the string stays empty, and the comparison
        // after the dialog reports it.
        if (auto* t = dynamic_cast<wxStaticText*>(page->FindControl(IDC_IMP_LOADWT_LABEL)))
            sLoadWt = t->GetLabel().utf8_string();
        ASSERT_TRUE(TypeInto(*page->FindControl(IDC_IMP_COMPONENTS), "2"));
        Shot("impvar-pcr");
        ClickLabel(*page, "OK");
    });
    // For a PCR this label must read "Loadings", although its id speaks of loading weights.
    EXPECT_EQ(sLoadWt, "Loadings");
    EXPECT_EQ(PlotOf(*v, 1), 32);
    EXPECT_GT(PlotOf(*v, 2), 0);
    // The number of components is kept as text among the document's options.
    EXPECT_EQ(v->GetModel()->GetViewer().GetResDepOpt().m_sComponents, "2");
    Shot("impvar-plotted");
}

} // namespace test
