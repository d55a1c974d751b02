// Plot > Residuals as a user meets it: the PCA sheet with "General" alone, the PLS2 sheet with
// Outliers and Patterns, a plot chosen by its label, a Y variable picked from the names, a refused
// number that keeps the focus, OK and the panes that show the plots; the compact General page of
// a multiple linear regression; the three-way page's X-variable modes. A picture of each step
// (build/test-screens/plotdlgs-residuals-*.png).

#include "PlotSheetFixture.h"

#include "SelFixture.h"
#include "ViewerFixture.h"

#include "appcore/ProgramClasses.h"
#include "plotdlgs/ResidualPages.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelResiduals.h"
#include "plotting/Layout.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "store/ViewerDefs.h"
#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/docmdi.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

class ResidualsUiTest : public PlotSheetFixture {
protected:
    ResidualsUiTest() : PlotSheetFixture("plotdlgs-residuals-") {}

    /// Plot > Residuals, answered by f on its sheet window.
    void Residuals(const std::function<void(CPlotSheetWnd&)>& f)
    {
        AnswerSheet("Residuals", {"Plot", "Residuals"}, f);
    }
    /// Whether a pane of the viewer shows the plot.
    static bool Shows(CViewerWxView& v, int32_t nPlot)
    {
        CPreViewerDoc& doc = v.GetModel()->GetViewer();
        for (int32_t i = doc.GetFirstSV(); i <= doc.GetLastSV(); ++i)
            if (PlotOf(v, i) == nPlot)
                return true;
        return false;
    }
};

std::vector<std::string> Tabs(CPlotSheetWnd& s)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < s.GetNotebook()->GetPageCount(); ++i)
        out.push_back(s.GetNotebook()->GetPageText(i).utf8_string());
    return out;
}

} // namespace

TEST_F(ResidualsUiTest, PcaShowsGeneralOnly)
{
    CViewerWxView* v = OpenView(viewer_test::MakeOliveOilPca(), "oliveoil");
    ASSERT_NE(v, nullptr);
    Residuals([&](CPlotSheetWnd& s) {
        EXPECT_EQ(Tabs(s), std::vector<std::string>{"General"});
        CPlotPageWnd* page = s.GetPageWnd(0);
        EXPECT_FALSE(page->FindControl(kResidPlotRadios[0])->IsEnabled()) << "no Y residuals";
        EXPECT_FALSE(page->FindControl(IDC_RES_X)->IsEnabled());
        Shot("pca-general");
        ClickLabel(*page, "Variable Residuals");
        PumpEvents(5);
        EXPECT_TRUE(page->FindControl(IDC_RES_VARIABLE)->IsEnabled());
        Shot("pca-variable-residuals");
        ClickLabel(*page, "OK");
    });
    EXPECT_TRUE(Shows(*v, 16));
    Shot("pca-plotted");
}

TEST_F(ResidualsUiTest, PlsOutliersWithANamedVariable)
{
    CViewerWxView* v = OpenView(psel_test::MakePls(2, false), "pls2");
    ASSERT_NE(v, nullptr);
    bool bRefused = false;
    wxWindow* pEdit = nullptr;
    wxWindow* pFocusAfter = nullptr;
    Residuals([&](CPlotSheetWnd& s) {
        EXPECT_EQ(Tabs(s), (std::vector<std::string>{"General", "Outliers", "Patterns"}));
        Shot("pls-general");
        ASSERT_TRUE(ClickTab(*s.GetNotebook(), "Outliers"));
        PumpEvents(10);
        CPlotPageWnd* page = s.GetPageWnd(1);
        ClickLabel(*page, "X and Y");
        PumpEvents(5);
        // The second Y variable chosen by its name: its number shows in the edit.
        auto* names = dynamic_cast<wxChoice*>(page->FindControl(IDC_RES_VAR_COMBO));
        ASSERT_NE(names, nullptr);
        ASSERT_EQ(names->GetCount(), 2u);
        names->SetSelection(1);
        wxCommandEvent e(wxEVT_CHOICE, names->GetId());
        e.SetEventObject(names);
        e.SetInt(1);
        names->GetEventHandler()->ProcessEvent(e);
        pEdit = page->FindControl(IDC_RES_VARIABLE);
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(pEdit)->GetValue(), "2");
        Shot("pls-outliers");
        {
            // A Y variable the result lacks: the value-error dialog, then the focus is back.
            ModalAnswer error("Error", [&](wxDialog& d) {
                bRefused = true;
                Shot("pls-refused");
                ClickLabel(d, "Cancel");
            });
            ASSERT_TRUE(TypeInto(*pEdit, "7"));
            wxUIActionSimulator().Char(WXK_TAB);
            PumpUntil([&] { return error.Done(); });
        }
        PumpEvents(20);
        pFocusAfter = wxWindow::FindFocus();
        ASSERT_TRUE(TypeInto(*pEdit, "2"));
        Shot("pls-focus-back");
        ClickLabel(*page, "OK");
    });
    EXPECT_TRUE(bRefused);
    EXPECT_EQ(pFocusAfter, pEdit);
    EXPECT_EQ(PlotOf(*v, 1), 24);
    EXPECT_EQ(PlotOf(*v, 2), 27);
    Shot("pls-plotted");
    // The sheet opens on the page used last.
    Residuals([&](CPlotSheetWnd& s) {
        EXPECT_EQ(s.GetNotebook()->GetSelection(), 1);
        ClickLabel(*s.GetPageWnd(1), "Cancel");
    });
}

TEST_F(ResidualsUiTest, MlrGeneralIsShorter)
{
    int nFull = 0, nCompact = 0;
    bool bCompsShown = true;
    ASSERT_NE(OpenView(psel_test::MakePls(2, false), "pls2"), nullptr);
    Residuals([&](CPlotSheetWnd& s) {
        nFull = s.GetPageWnd(0)->GetBestSize().y;
        ClickLabel(*s.GetPageWnd(0), "Cancel");
    });
    CViewerWxView* v = OpenView(psel_test::MakeMlr(), "mlr");
    ASSERT_NE(v, nullptr);
    Residuals([&](CPlotSheetWnd& s) {
        CPlotPageWnd* page = s.GetPageWnd(0);
        nCompact = page->GetBestSize().y;
        bCompsShown = page->FindControl(IDC_RES_COMPONENTS)->IsShown();
        Shot("mlr-general");
        ClickLabel(*page, "OK");
    });
    EXPECT_FALSE(bCompsShown);
    EXPECT_LT(nCompact, nFull) << "the page without components is shorter";
    EXPECT_TRUE(Shows(*v, 27));
}

TEST_F(ResidualsUiTest, ThreeWayModes)
{
    CViewerWxView* v = OpenView(psel_test::Make3DPls(4, 3, 1), "pls3");
    ASSERT_NE(v, nullptr);
    // The sheet grows with the rows it shows, and the page is never laid out below its minimum.
    const int nWarnings = GtkWarningCount();
    Residuals([&](CPlotSheetWnd& s) {
        CPlotPageWnd* page = s.GetPageWnd(0);
        EXPECT_FALSE(page->FindControl(kResidPlotRadios[7])->IsShown());
        ClickLabel(*page, "Variable Residuals");
        PumpEvents(5);
        ClickLabel(*page, "Secondary");
        PumpEvents(5);
        EXPECT_TRUE(page->FindControl(IDC_RES_SEC_VARIABLE)->IsEnabled());
        Shot("3d-both-modes");
        ClickLabel(*page, "Primary");
        PumpEvents(5);
        Shot("3d-secondary");
        EXPECT_EQ(GtkWarningCount() - nWarnings, 0);
        ClickLabel(*page, "OK");
    });
    const auto* r = GetSelRecordAs<CSelResid3DPlot>(v->GetModel()->GetViewer(), ESelRecord::Residuals3D);
    EXPECT_EQ(r->GetXVarMode(), 2);
    EXPECT_EQ(r->GetPlotId(0), 1016);
    Shot("3d-plotted");
}

TEST_F(ResidualsUiTest, SampleAndVariableResidualsNameEachAxisByWhatLiesAlongIt)
{
    CViewerDefs& defs = ViewerCurViewerDefs();
    struct SRestore {
        CViewerDefs& defs;
        int32_t nLayout;
        ~SRestore() { defs.SetDefaultLayout(nLayout, PT_MAT); }
    } restore{defs, defs.GetDefaultLayout(PT_MAT)};
    defs.SetDefaultLayout(PL_MAT_LANDSCAPE, PT_MAT);
    CViewerWxView* v = OpenView(viewer_test::MakeOliveOilPca(), "oliveoil");
    ASSERT_NE(v, nullptr);
    Residuals([&](CPlotSheetWnd& s) {
        CPlotPageWnd* page = s.GetPageWnd(0);
        ClickLabel(*page, "Sample and Variable Residuals");
        PumpEvents(5);
        Shot("pca-sample-and-variable");
        ClickLabel(*page, "OK");
    });
    CPreViewerDoc& doc = v->GetModel()->GetViewer();
    CSubView* pane = nullptr;
    for (int32_t i = doc.GetFirstSV(); i <= doc.GetLastSV(); ++i)
        if (PlotOf(*v, i) == 20)
            pane = dynamic_cast<CSubView*>(doc.GetSubView(i));
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetFirstPlot(), nullptr);
    EXPECT_EQ(pane->m_pPlotLayout->m_nLayout, PL_MAT_LANDSCAPE);
    // The first title names the 5 variables, the second the 16 samples.
    EXPECT_EQ(pane->m_State.m_asAxisTitle[0], "X-variables");
    EXPECT_EQ(pane->m_State.m_asAxisTitle[1], "Samples");
    const CPlot& plot = *pane->GetFirstPlot();
    EXPECT_EQ(plot.GetVectorLength(0, 1), 5);
    EXPECT_EQ(plot.GetVectorLength(0, 0), 16);
    EXPECT_EQ(plot.GetCellName(0, 1, 0), "G1");
    Shot("pca-landscape");
    ASSERT_TRUE(ChooseMenu(*frame, {"View", "Numerical"}));
    PumpEvents(10);
    EXPECT_FALSE(pane->m_State.m_bGraphic);
    Shot("pca-landscape-numerical");
}

} // namespace test
