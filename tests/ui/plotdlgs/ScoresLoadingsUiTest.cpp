// Plot > Scores and Loadings and Plot > Analysis of Variance as a user meets them: the PLS2 sheet
// with its three pages, X and Y loadings chosen, the Four Plots page and OK, and the panes that
// show the plots; the compact analysis-of-variance dialog of a response surface, a refused
// response number and OK. A picture of each step (build/test-screens/plotdlgs-scrld-*.png,
// plotdlgs-anova-*.png).

#include "../shell/ShellFixture.h"

#include "SelFixture.h"
#include "ViewerFixture.h"

#include "appcore/ProgramClasses.h"
#include "plotdlgs/AnovaDlg.h"
#include "plotdlgs/BiPlotPages.h"
#include "plotdlgs/ScoresPages.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotting/SubView.h"
#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

namespace test {
namespace {

class ScoresLoadingsUiTest : public ShellFixture {
protected:
    ScoresLoadingsUiTest() { RegisterProgramClasses(); }

    CViewerWxView* Open(std::unique_ptr<CResData> result, const char* sName)
    {
        EXPECT_NE(core->NewViewerDocument(std::move(result), sName), nullptr);
        PumpEvents(10);
        frame->Raise();
        frame->SetFocus();
        PumpEvents(5);
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        return child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    }
    void Shot(const std::string& name)
    {
        PumpEvents(5);
        EXPECT_FALSE(SaveScreenshot("plotdlgs-" + name).empty());
    }
    void Answer(const char* sTitle, const std::vector<std::string>& menu,
                const std::function<void(CPlotSheetWnd&)>& f)
    {
        ModalAnswer dlg(sTitle, [&](wxDialog& d) {
            auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
            ASSERT_NE(s, nullptr);
            d.Raise();
            PumpEvents(5);
            f(*s);
        });
        ASSERT_TRUE(ChooseMenu(*frame, menu));
        PumpUntil([&] { return dlg.Done(); });
        PumpEvents(10);
    }
    static int32_t PlotOf(CViewerWxView& v, int32_t nPane)
    {
        IViewerPane* p = v.GetModel()->GetViewer().GetSubView(nPane);
        return p ? p->GetPlotID() : -1;
    }
};

} // namespace

TEST_F(ScoresLoadingsUiTest, FourPlotsOfXAndYLoadings)
{
    CViewerWxView* v = Open(psel_test::MakePls(2, false), "pls2");
    ASSERT_NE(v, nullptr);
    Answer("Scores and Loadings", {"Plot", "Scores and Loadings"}, [&](CPlotSheetWnd& s) {
        ASSERT_EQ(s.GetNotebook()->GetPageCount(), 3u);
        Shot("scrld-two-plots");
        ClickLabel(*s.GetPageWnd(0), "X and Y");
        PumpEvents(5);
        ASSERT_TRUE(ClickTab(*s.GetNotebook(), "Four Plots"));
        PumpEvents(10);
        CPlotPageWnd* page = s.GetPageWnd(1);
        ASSERT_TRUE(TypeInto(*page->FindControl(kScatterVec2Ids[1]), "3"));
        Shot("scrld-four-plots");
        ClickLabel(*page, "OK");
    });
    EXPECT_EQ(PlotOf(*v, 3), 2);
    EXPECT_EQ(PlotOf(*v, 4), 2);
    EXPECT_EQ(PlotOf(*v, 5), 8);
    EXPECT_EQ(PlotOf(*v, 6), 8);
    Shot("scrld-plotted");
}

TEST_F(ScoresLoadingsUiTest, CompactAnalysisOfVariance)
{
    CViewerWxView* v = Open(psel_test::MakeResponseSurface(true), "surface");
    ASSERT_NE(v, nullptr);
    bool bRefused = false;
    wxWindow* pY = nullptr;
    wxWindow* pFocusAfter = nullptr;
    Answer("Analysis of Variance", {"Plot", "Analysis of Variance"}, [&](CPlotSheetWnd& s) {
        EXPECT_EQ(s.GetNotebook(), nullptr);
        CPlotPageWnd* page = s.GetPageWnd(0);
        EXPECT_FALSE(page->FindControl(IDC_ANOVA_MULTCOMP)->IsShown());
        EXPECT_FALSE(page->FindControl(IDC_ANOVA_REFSAMS)->IsShown());
        EXPECT_TRUE(page->FindControl(IDC_ANOVA_TABLE_TEXT)->IsShown());
        // The Y row stands right under the box's top: nothing above it.
        EXPECT_LT(page->FindControl(IDC_ANOVA_Y)->GetPosition().y,
                  page->FindControl(IDC_ANOVA_VARS_BOX)->GetPosition().y + page->FromDIP(40));
        Shot("anova-compact");
        pY = page->FindControl(IDC_ANOVA_Y);
        {
            ModalAnswer error("Error", [&](wxDialog& d) {
                bRefused = true;
                Shot("anova-refused");
                ClickLabel(d, "Cancel");
            });
            ASSERT_TRUE(TypeInto(*pY, "5"));
            wxUIActionSimulator().Char(WXK_TAB);
            PumpUntil([&] { return error.Done(); });
        }
        PumpEvents(20);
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

} // namespace test
