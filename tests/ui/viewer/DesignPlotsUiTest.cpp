// The designed-experiment tables and graphs in a result viewer's pane: an n-level analysis of
// effects (ANOVA table, multiple comparison with one reference point) and a two-level one (effects overview,
// main effect, interaction), each filled as the designed-experiment builder will (the plot data's choices,
// then the plot type), with a picture of the screen each.

#include "ui/viewer/ViewerTableWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"

#include "ViewerWindowFixture.h"

// The effect results of the table-plot tests, with their R data.
#undef VELTRANE_TEST_DATA_DIR
#define VELTRANE_TEST_DATA_DIR VELTRANE_SOURCE_DIR "/tests/tableplots/data"
#include "../../tableplots/DesignFixture.h"

#include "appcore/AppCore.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "results/ResAnOfEffData.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "tableplots/TablePlots.h"
#include "viewing/ViewerTable.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>

namespace test {
namespace {

class DesignPlotsUiTest : public ViewerWindowFixture {
protected:
    DesignPlotsUiTest() : ViewerWindowFixture(wxSize(800, 560))
    {
        RegisterResultClasses();
        RegisterDesignResultClasses();
        RegisterPlotSelRecords();
        RegisterTablePlots();
    }
    /// Opens a saved result; the viewer of the active tab.
    CViewerWxView* Open(CResData& res, const std::string& name)
    {
        const std::string path = tmp.File(name);
        res.SaveToFile(path);
        EXPECT_NE(core->OpenDocument(path), nullptr);
        PumpEvents();
        return ActiveView();
    }
    /// Plots pane 0 as the builder will and takes a picture.
    CSubView* Show(CViewerWxView& view, int32_t nPlotType, int32_t nXVar, int32_t nYVar, int32_t nMethod,
                   const std::string& sPicture, const std::string& sRefs = "")
    {
        CPreViewerDoc& doc = view.GetModel()->GetViewer();
        CDocData& d = doc.GetDocData();
        d.m_nSelXVar = nXVar;
        d.m_nSelYVar = nYVar;
        d.m_nSignifTestMethod = nMethod;
        d.m_nSignificanceLevel = 4;
        d.m_sSelRefSamples = sRefs;
        EXPECT_TRUE(doc.DoPrePlot(nPlotType, nullptr, 0, 0, false, true)) << hooks.LastInternalError();
        view.RedrawPlot();
        // Before the new plot has drawn, no table window covers the pane (and its header lines).
        if (CPaneWnd* wnd = view.GetSplit()->GetPaneWnd(0);
            wnd && wnd->GetTableWnd() && wnd->GetTableWnd()->IsShown()) {
            EXPECT_LT(wnd->GetTableWnd()->GetRect().height, wnd->GetClientSize().y) << sPicture;
        }
        PumpEvents(20);
        auto* pane = dynamic_cast<CSubView*>(doc.GetSubView(0));
        EXPECT_NE(pane, nullptr);
        if (pane) {
            EXPECT_EQ(pane->GetCurPlotType(), nPlotType);
        }
        EXPECT_FALSE(SaveScreenshot(sPicture).empty());
        return pane;
    }
    /// The table window of pane 0 shows the columns of the table its layout holds now, at the
    /// layout's place below the header lines.
    static void ExpectTableWindowOfLayout(CViewerWxView& view, const std::vector<std::string>& headers)
    {
        CPaneWnd* wnd = view.GetSplit()->GetPaneWnd(0);
        ASSERT_NE(wnd, nullptr);
        ITableLayout* l = PaneTableLayout(*wnd->GetView().GetSubView());
        ASSERT_NE(l, nullptr);
        CViewerTableWnd* grid = wnd->GetTableWnd();
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->IsShown());
        const CViewerTable& t = l->GetTable();
        ASSERT_EQ(grid->GetNumberCols(), t.GetColumns() - 1);
        EXPECT_EQ(grid->GetNumberRows(), t.GetRows());
        std::vector<std::string> shown;
        for (int c = 0; c < grid->GetNumberCols(); ++c) {
            shown.push_back(grid->GetColLabelValue(c).utf8_string());
            EXPECT_EQ(shown.back(), t.GetColumnName(c + 1)) << c;
        }
        EXPECT_EQ(shown, headers);
        SDevRect rc;
        ASSERT_TRUE(l->GetTableRect(rc));
        EXPECT_EQ(grid->GetRect(), wxRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
        // Below the header lines: at least two text lines from the top, and not the whole pane.
        EXPECT_GE(rc.top, 2 * wnd->GetCharHeight());
        EXPECT_LT(grid->GetRect().height, wnd->GetClientSize().y);
    }
};

} // namespace

TEST_F(DesignPlotsUiTest, AnovaTableAndMultipleComparisonOfToothGrowth)
{
    hooks.SetContinueOnInternalError(true);
    auto res = design_test::ToothGrowthWithReference();
    ASSERT_TRUE(res);
    CViewerWxView* view = Open(*res, "tooth.20D");
    ASSERT_NE(view, nullptr);
    Show(*view, PT_NUM_ANOVA, 0, 1, 0, "design-anova-table");
    // Three chosen samples of one reference point.
    CSubView* pane = Show(*view, PT_MULT_COMP, 2, 1, 0, "design-multiple-comparison", "1-3");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetFirstPlot()->m_nElements, 4);
}

TEST_F(DesignPlotsUiTest, EffectsOverviewMainAndInteractionOfNpk)
{
    hooks.SetContinueOnInternalError(true);
    auto res = design_test::Npk();
    ASSERT_TRUE(res);
    CViewerWxView* view = Open(*res, "npk.20D");
    ASSERT_NE(view, nullptr);
    Show(*view, PT_NUM_EFF_OVERVIEW, 0, 1, STM_HOIE, "design-effects-overview");
    ExpectTableWindowOfLayout(*view, {"yield"});
    // Two tables in a row: the second's layout may take the freed first's place, yet the pane's
    // window shows the second's columns.
    Show(*view, PT_NUM_EFF_DETAIL, 0, 1, STM_HOIE, "design-effects-detail");
    ExpectTableWindowOfLayout(*view, {"Effect", "F-ratio", "p-value"});
    Show(*view, PT_MAIN_EFF, 1, 1, STM_HOIE, "design-main-effect");
    Show(*view, PT_INT_EFF, 4, 1, STM_HOIE, "design-interaction");
}

} // namespace test
