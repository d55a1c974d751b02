// The design plot in the program's window: the command 42612 (Design, which no menu shows) on an
// analysis of effects of the npk design opens its dialog; the axes and decimals are chosen with
// the mouse and keys, and the cube is drawn in the pane. A picture of each step
// (build/test-screens/plotdlgs-design-*.png).

#include "PlotSheetFixture.h"

#include "SelFixture.h"
#include "ViewerFixture.h"

// The designed-experiment results of the table-plot tests, with their data.
#undef VELTRANE_TEST_DATA_DIR
#define VELTRANE_TEST_DATA_DIR VELTRANE_SOURCE_DIR "/tests/tableplots/data"
#include "../tableplots/DesignFixture.h"

#include "appcore/ProgramClasses.h"
#include "plotdlgs/DesignPlotDlg.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "support/ui/UserWalk.h"
#include "tableplots/DesignPlot.h"
#include "ui/plotdlgs/PlotSheetWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/textctrl.h>

namespace test {
namespace {

class DesignPlotUiTest : public PlotSheetFixture {
protected:
    DesignPlotUiTest() : PlotSheetFixture("plotdlgs-design-") {}
};

} // namespace

TEST_F(DesignPlotUiTest, TheDesignCommandOpensItsDialogAndDrawsTheCube)
{
    viewer_test::RegisterClasses();
    CPreViewerDoc* doc = OpenViewer(design_test::Npk(), "npk");
    ASSERT_NE(doc, nullptr);
    const auto* rec = GetSelRecordAs<CSelDesignPlot>(*doc, ESelRecord::Design);
    ASSERT_NE(rec, nullptr);
    auto* child = frame->GetActiveChild();
    ASSERT_NE(child, nullptr);
    bool bSeen = false;
    ModalAnswer dlg("Plot Dialog Base", [&](wxDialog& d) {
        auto* s = dynamic_cast<CPlotSheetWnd*>(&d);
        ASSERT_NE(s, nullptr);
        bSeen = true;
        CPlotPageWnd& page = *s->GetPageWnd(0);
        PumpEvents(5);
        Shot("dialog");
        // K across and N in depth; two decimals.
        ASSERT_NE(page.FindControl(IDC_DP_XAXIS), nullptr);
        EXPECT_TRUE(ChooseListEntry(*page.FindControl(IDC_DP_XAXIS), "K(C)"));
        EXPECT_TRUE(ChooseListEntry(*page.FindControl(IDC_DP_ZAXIS), "N(A)"));
        EXPECT_TRUE(TypeInto(*page.FindControl(IDC_DP_DECIMALS), "2"));
        Shot("dialog-chosen");
        ClickLabel(page, "OK");
    });
    // The command by its number, as the program's command routing delivers it.
    wxCommandEvent e(wxEVT_MENU, ViewerMenuId(42612));
    e.SetEventObject(child);
    child->GetEventHandler()->ProcessEvent(e);
    PumpUntil([&] { return dlg.Done(); });
    PumpEvents(10);
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(rec->m_nCubeChoice, (std::array<int32_t, 6>{0, 2, 0, 3, 2, 1}));
    // A pane shows the cube of K, P and N.
    const CDesignPlot* plot = nullptr;
    for (int32_t k = doc->GetFirstSV(); k <= doc->GetLastSV() && !plot; ++k)
        if (auto* sv = dynamic_cast<CSubView*>(doc->GetSubView(k)); sv && sv->GetPlotID() == pidDesignPlot)
            plot = dynamic_cast<const CDesignPlot*>(sv->GetFirstPlot());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->m_asAxisName, (std::array<std::string, 3>{"K(C)", "P(B)", "N(A)"}));
    EXPECT_EQ(plot->m_nDecimals, 2);
    Shot("plotted");
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

} // namespace test
