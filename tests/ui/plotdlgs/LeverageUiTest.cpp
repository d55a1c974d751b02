// Plot > Leverage as a user meets it: the dialog of a PCA with its Components block, the compact
// dialog of a multiple linear regression (no components: the Samples box beside the Plot Type
// box, a shorter window) and its OK. A picture of each step (build/test-screens/plotdlgs-*.png).

#include "PlotSheetFixture.h"

#include "SelFixture.h"
#include "ViewerFixture.h"

#include "appcore/ProgramClasses.h"
#include "plotdlgs/LeverageDlg.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelRegression.h"
#include "plotting/SubView.h"
#include "support/ui/UserWalk.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>

namespace test {
namespace {

class LeverageUiTest : public PlotSheetFixture {
protected:
    LeverageUiTest() : PlotSheetFixture("plotdlgs-") {}

    /// What the dialog showed: its height, whether the Components block was shown, and whether the
    /// Samples box starts above the Plot Type box's bottom (beside it).
    struct SSeen {
        int nHeight = 0;
        bool bComponents = false;
        bool bSamplesBeside = false;
    };
    SSeen Leverage(const std::string& sShot)
    {
        SSeen seen;
        ModalAnswer dlg("Leverage", [&](wxDialog& d) {
            auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->GetNotebook(), nullptr) << "a dialog has no tabs";
            CPlotPageWnd* page = s->GetPageWnd(0);
            seen.nHeight = d.GetSize().y;
            seen.bComponents = page->FindControl(IDC_LEV_COMPONENTS)->IsShown();
            const wxRect type = page->FindControl(IDC_LEV_PLOTTYPE_BOX)->GetRect();
            const wxRect samples = page->FindControl(IDC_LEV_SAMPLES_BOX)->GetRect();
            seen.bSamplesBeside = samples.GetTop() < type.GetBottom() && samples.GetLeft() > type.GetLeft();
            Shot(sShot);
            ClickLabel(*page, "Matrix");
            Shot(sShot + "-matrix");
            ClickLabel(*page, "OK");
        });
        EXPECT_TRUE(ChooseMenu(*frame, {"Plot", "Leverage"}));
        PumpUntil([&] { return dlg.Done(); });
        PumpEvents(10);
        return seen;
    }
};

} // namespace

TEST_F(LeverageUiTest, FullAndCompactDialogs)
{
    CViewerWxView* pca = OpenView(viewer_test::MakeOliveOilPca(), "oliveoil");
    ASSERT_NE(pca, nullptr);
    const SSeen full = Leverage("leverage-pca");
    EXPECT_TRUE(full.bComponents);
    EXPECT_FALSE(full.bSamplesBeside);
    const auto* r = GetSelRecordAs<CSelLevPlot>(pca->GetModel()->GetViewer(), ESelRecord::Leverage);
    EXPECT_EQ(r->GetPlotChoice(), 1);
    Shot("leverage-pca-plotted");

    CViewerWxView* mlr = OpenView(psel_test::MakeMlr(), "mlr");
    ASSERT_NE(mlr, nullptr);
    const SSeen compact = Leverage("leverage-mlr");
    EXPECT_FALSE(compact.bComponents);
    EXPECT_TRUE(compact.bSamplesBeside);
    EXPECT_LT(compact.nHeight, full.nHeight) << "the dialog without components is shorter";
    const auto* m = GetSelRecordAs<CSelLevPlot>(mlr->GetModel()->GetViewer(), ESelRecord::Leverage);
    EXPECT_EQ(m->GetDialog().sComponents, "0");
    Shot("leverage-mlr-plotted");
}

} // namespace test
