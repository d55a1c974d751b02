// The three-way loading-weights pages: X chosen whatever the options say, the two-pane General
// page, the X-variable mode of the 2-D pages, and what OK writes into the options and the record.

#include "ScriptedRequests.h"
#include "SelFixture.h"
#include "SheetHarness.h"
#include "ViewerFixture.h"

#include "plotdlgs/LoadingsPages.h"
#include "plotdlgs/PlotSheet.h"
#include "plotdlgs/ScoresPages.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelComponents.h"
#include "plotting/ResDepOpt.h"
#include "predefplots/DocHost.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

namespace {

struct SWeights : pdlg_test::SSheetOn {
    SWeights(bool bX, bool bY)
    {
        EXPECT_TRUE(OpenResult(psel_test::Make3DPls(4, 3, 1)));
        opt.Initialize(PT_1V, true);
        opt.Set_bXVariables(bX);
        opt.Set_bYVariables(bY);
        MakeSheet(42615, EViews::None);
    }
};

void Click(CPlotPageModel& p, int32_t nId)
{
    CControlSupport& c = p.Controls();
    const std::vector<std::vector<int32_t>> groups = {{IDC_LOAD_X, IDC_LOAD_Y, IDC_LOAD_XY},
                                                      {IDC_LOADWT_PRIMARY, IDC_LOADWT_SECONDARY},
                                                      {IDC_SCORES_LINE, IDC_SCORES_2D, IDC_SCORES_3D}};
    for (const auto& g : groups)
        if (std::find(g.begin(), g.end(), nId) != g.end())
            for (int32_t id : g)
                c.UserSetCheck(0, id, id == nId ? 1 : 0);
    p.OnCommand(nId);
}

} // namespace

TEST(LoadWeights3D, PagesAndModes)
{
    SWeights w(true, true);
    ASSERT_TRUE(w.sheet);
    ASSERT_EQ(w.sheet->GetPageCount(), 3);
    EXPECT_EQ(w.sheet->Page(1).GetTemplate(), 14053);
    // Options asking for X and Y: every page opens on X.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(w.sheet->Page(i).Controls().GetCheck(0, IDC_LOAD_X), 1) << i;
    // General: two panes, the second empty for Y alone.
    CPlotPageModel& gen = w.sheet->Page(0);
    struct SCase {
        int32_t nClick;
        int32_t nFormat, nId1, nId2;
    };
    const SCase cases[] = {{IDC_SCORES_LINE, PV_DOUBLE, 4, 4},
                           {IDC_LOAD_Y, PV_DOUBLE, 5, 0},
                           {IDC_SCORES_2D, PV_DOUBLE, 7, 0},
                           {IDC_LOAD_XY, PV_DOUBLE, 8, 8}};
    for (const SCase& k : cases) {
        Click(gen, k.nClick);
        EXPECT_EQ(gen.Util().GetPlotFormat(), k.nFormat) << k.nClick;
        EXPECT_EQ(gen.Util().GetPlotID(0), k.nId1) << k.nClick;
        EXPECT_EQ(gen.Util().GetPlotID(1), k.nId2) << k.nClick;
    }
    // The 2-D page: Y greys the mode out, X and Y opens it again.
    ASSERT_TRUE(w.sheet->ChangePage(1));
    CPlotPageModel& two = w.sheet->Page(1);
    CControlSupport& c = two.Controls();
    EXPECT_TRUE(c.IsEnabled(0, IDC_LOADWT_PRIMARY));
    EXPECT_EQ(c.GetCheck(0, IDC_LOADWT_PRIMARY), 1);
    Click(two, IDC_LOAD_Y);
    for (int32_t id : {IDC_LOADWT_MODE_BOX, IDC_LOADWT_PRIMARY, IDC_LOADWT_SECONDARY})
        EXPECT_FALSE(c.IsEnabled(0, id)) << id;
    Click(two, IDC_LOAD_XY);
    EXPECT_TRUE(c.IsEnabled(0, IDC_LOADWT_SECONDARY));
    Click(two, IDC_LOADWT_SECONDARY);
    ASSERT_TRUE(two.OnOK());
    CSubOpt opt;
    CResDepOpt dep;
    int32_t nPane = 0, n1V = 0, nMat = 0;
    w.sheet->GetSelection(opt, dep, nPane, n1V, nMat);
    EXPECT_EQ(opt.Get_nXVarMode(), 2);
    w.sheet->TakeOver(*w.pRecord);
    const auto* r = dynamic_cast<CSelLoadWtPlot*>(w.pRecord);
    EXPECT_EQ(r->GetTwoPlotXMode(), 1);
    EXPECT_EQ(r->GetMode(), 1);
    EXPECT_TRUE(w.hooks.internalErrors.empty()) << w.hooks.LastInternalError();
}

TEST(LoadWeights3D, TheLoadingWeightsCommand)
{
    pdlg_test::SSheetOn t;
    ASSERT_TRUE(t.OpenResult(psel_test::Make3DPls(4, 3, 1)));
    CPreViewerDoc& doc = t.doc;
    test::ScriptedHooks& hooks = t.hooks;
    int32_t nSeen = -1;
    const SPlotCommandResult r = pdlg_test::RunCommandWith(doc, 42615, [&](CPlotSheetModel& s) {
        s.OnInitDialog();
        EXPECT_TRUE(s.ChangePage(1));
        Click(s.Page(1), IDC_LOADWT_SECONDARY);
        // The General page's OK writes the mode chosen on a 2-D page of the sheet.
        EXPECT_TRUE(s.ChangePage(0));
        nSeen = s.Shared().nXVarMode;
        s.Page(0).OnOK();
        return s.GetResult();
    });
    EXPECT_EQ(nSeen, 1);
    ASSERT_TRUE(r.bRun);
    EXPECT_EQ(doc.GetSelRecord(ESelRecord::LoadingWeights3D)->GetMode(), 0);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
