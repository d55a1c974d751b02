// A PLS1 result validated with the uncertainty test, walked through the main frame's menu bar:
// View > Uncertainty Test > Stability Plot over the scores, the regression coefficients with
// their uncertainty limits, Edit > Mark > Significant X-Variables Only, and the panes' pop-ups.

#include "MainRoad.h"

#include "../../viewer/ViewerFixture.h"

#include "appcore/AppCore.h"
#include "base/MissingValue.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "support/ui/UiTest.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <wx/notebook.h>

#include <algorithm>

namespace test {
namespace {

class JackKnifeWalk : public MainRoad {
protected:
    CSubView* Pane() const
    {
        CViewerWxView* v = ActiveViewer();
        return v ? v->GetSplit()->GetUtil().GetSubView(v->GetSplit()->GetUtil().ActivePane()) : nullptr;
    }
    /// Draws the viewer now, so that the picture shows the panes as they are.
    void Redraw()
    {
        if (CViewerWxView* v = ActiveViewer()) {
            v->GetSplit()->Refresh();
            v->GetSplit()->Update();
        }
        PumpEvents(20);
    }
};

} // namespace

TEST_F(JackKnifeWalk, StabilityPlotUncertaintyLimitsAndSignificantVariables)
{
    viewer_test::RegisterClasses();
    ASSERT_TRUE(OpenSavedResult(viewer_test::MakePls1JackKnifed(), "jackknifed.11D"));
    PumpUntil([&] { return Pane() && !Pane()->m_State.m_rcFrame.IsEmpty(); });
    ASSERT_NE(Pane(), nullptr);
    Shot("jackknife-opened");

    // The scores pane: View > Uncertainty Test > Stability Plot adds one plot per segment.
    ASSERT_EQ(Pane()->GetPlotID(), 2);
    ASSERT_TRUE(ChooseMenu(*frame, {"View", "Uncertainty Test", "Stability Plot"}));
    Redraw();
    EXPECT_TRUE(Pane()->m_State.m_bShowJKSegments);
    EXPECT_EQ(Pane()->GetNoOfPlots(), 1 + 4);
    Shot("jackknife-stability-scores");
    // And off again.
    ASSERT_TRUE(ChooseMenu(*frame, {"View", "Uncertainty Test", "Stability Plot"}));
    Redraw();
    EXPECT_EQ(Pane()->GetNoOfPlots(), 1);

    // Plot > Regression Coefficients, then View > Uncertainty Test > Uncertainty Limits.
    EXPECT_TRUE(ChoosePlot("Regression Coefficients", "jackknife-coefficients")) << [&] {
        std::string s;
        for (const std::string& l : MenuItems("Plot"))
            s += l + "|";
        return s;
    }();
    PumpEvents(10);
    ASSERT_EQ(Pane()->GetPlotID(), 32);
    Shot("jackknife-coefficients");
    // Edit > Options...: the coefficients as bars, which carry the intervals.
    {
        ModalAnswer ok("Options", [&](wxDialog& d) {
            ASSERT_TRUE(ClickLabel(d, "Bars"));
            PumpEvents(5);
            Shot("jackknife-options-bars");
            wxNotebook* book = FindNotebook(d);
            ClickLabel(book ? *book->GetCurrentPage() : static_cast<wxWindow&>(d), "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Options..."}));
        PumpUntil([&] { return ok.Done(); });
        PumpEvents(10);
    }
    EXPECT_EQ(Pane()->GetGraphicLayoutType(), PL_1V_BARS);
    ASSERT_TRUE(ChooseMenu(*frame, {"View", "Uncertainty Test", "Uncertainty Limits"}));
    Redraw();
    ASSERT_TRUE(Pane()->m_State.m_bShowJKLimits);
    ASSERT_EQ(Pane()->m_State.m_UncertaintyLimits.GetNumElements(), 4);
    for (int32_t k = 1; k <= 4; ++k)
        EXPECT_FALSE(IsMiss(Pane()->GetUncertaintyLimit(k))) << k;
    Shot("jackknife-uncertainty-limits");

    // Edit > Mark > Significant X-Variables Only marks exactly the significant variables.
    std::vector<uint8_t> flags;
    int32_t nLast = 0;
    ASSERT_TRUE(Pane()->GetJKSignificantXVars(&nLast, &flags));
    // y follows the first variable only.
    EXPECT_EQ(flags, (std::vector<uint8_t>{1, 0, 0, 0}));
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Mark", "Significant X-Variables Only"}));
    Redraw();
    int32_t nChecked = 0;
    for (int32_t k = 0; k < Pane()->m_State.GetNoOfBrowserRecords(); ++k) {
        const CBrowserInfo* e = Pane()->m_State.BrowserAt(k);
        if (!e || e->m_nElement < 1 || e->m_nElement > 4)
            continue;
        EXPECT_EQ(e->m_bMarked, flags[static_cast<size_t>(e->m_nElement - 1)] != 0) << e->m_nElement;
        ++nChecked;
    }
    EXPECT_EQ(nChecked, 4);
    Shot("jackknife-significant-marked");

    RightClickEveryPane("jackknife");
}

} // namespace test
