// The designed-experiment tables and graphs in a result viewer's pane: an n-level analysis of
// effects (ANOVA table, multiple comparison with one reference point) and a two-level one (effects overview,
// main effect, interaction), each filled as the designed-experiment builder will (the plot data's choices,
// then the plot type), with a picture of the screen each.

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
        PumpEvents(20);
        auto* pane = dynamic_cast<CSubView*>(doc.GetSubView(0));
        EXPECT_NE(pane, nullptr);
        if (pane) {
            EXPECT_EQ(pane->GetCurPlotType(), nPlotType);
        }
        EXPECT_FALSE(SaveScreenshot(sPicture).empty());
        return pane;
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
    Show(*view, PT_MAIN_EFF, 1, 1, STM_HOIE, "design-main-effect");
    // A graph between the two tables: the pane's table window is made again for the new table.
    Show(*view, PT_NUM_EFF_DETAIL, 0, 1, STM_HOIE, "design-effects-detail");
    Show(*view, PT_INT_EFF, 4, 1, STM_HOIE, "design-interaction");
}

} // namespace test
