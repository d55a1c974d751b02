// The scores-and-loadings pages: keys and plots of the choices, the loadings of a result without
// Y, options asking for neither kind, the shared ticks, the bi-plot page's options, the three-way
// loadings mode and the four texts the records read; Plot > Scores and Loadings with a scripted
// view.

#include "ScriptedRequests.h"
#include "SelFixture.h"
#include "SheetHarness.h"
#include "ViewerFixture.h"

#include "plotdlgs/BiPlotPages.h"
#include "plotdlgs/PlotSheet.h"
#include "plotdlgs/ScoresPages.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelBiPlots.h"
#include "plotting/ResDepOpt.h"
#include "predefplots/DocHost.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

namespace {

/// The sheet of Plot > Scores and Loadings (42620) or Scores and Loading Weights (42628).
struct SBiPlots : pdlg_test::SSheetOn {
    SBiPlots(std::unique_ptr<CResData> res, int32_t nCommand, bool bX, bool bY)
    {
        hooks.SetContinueOnInternalError(!bX && !bY);
        EXPECT_TRUE(OpenResult(std::move(res)));
        opt.Initialize(PT_1V, true);
        opt.Set_bXVariables(bX);
        opt.Set_bYVariables(bY);
        opt.Set_bValidation(false);
        MakeSheet(nCommand);
    }
};

void Click(CPlotPageModel& p, int32_t nId)
{
    CControlSupport& c = p.Controls();
    const std::vector<std::vector<int32_t>> groups = {{IDC_SCRLD_X, IDC_SCRLD_Y, IDC_SCRLD_XY},
                                                      {IDC_SCRLD_PRIMARY, IDC_SCRLD_SECONDARY}};
    for (const auto& g : groups)
        if (std::find(g.begin(), g.end(), nId) != g.end()) {
            for (int32_t id : g)
                c.UserSetCheck(0, id, id == nId ? 1 : 0);
            p.OnCommand(nId);
            return;
        }
    c.UserSetCheck(0, nId, c.GetCheck(0, nId) ? 0 : 1);
    p.OnCommand(nId);
}

std::string Plots(const CPlotPageModel& p)
{
    std::string s = std::to_string(p.Util().GetPlotFormat()) + ":";
    for (int32_t i = 0; i < 4; ++i)
        s += (i ? "," : "") + std::to_string(p.Util().GetPlotID(i));
    return s;
}

} // namespace

TEST(BiPlotPages, KeysAndPlots)
{
    SBiPlots b(psel_test::MakePls(2, false), 42620, true, false);
    ASSERT_TRUE(b.sheet);
    ASSERT_EQ(b.sheet->GetPageCount(), 3);
    CPlotPageModel& two = b.Page(0);
    CPlotPageModel& four = b.Page(1);
    struct SCase {
        CPlotPageModel* page;
        int32_t nClick;
        const char* sPlots;
    };
    const SCase cases[] = {
        {&two, IDC_SCRLD_Y, "2:2,7,0,0"},
        {&two, PLOT_IDC_CALIBRATION, "2:0,0,0,0"}, // neither kind: key 5, no plots
        {&two, PLOT_IDC_VALIDATION, "2:2,7,0,0"},  // Y and Validation only: key 4
        {&four, IDC_SCRLD_XY, "4:2,2,8,8"},
        {&four, IDC_SCRLD_X, "4:2,2,6,6"},
    };
    two.Controls().UserSetCheck(0, PLOT_IDC_CALIBRATION, 1);
    for (const SCase& k : cases) {
        if (k.page == &four && b.sheet->GetActivePage() != 1) {
            ASSERT_TRUE(b.sheet->ChangePage(1));
        }
        Click(*k.page, k.nClick);
        EXPECT_EQ(Plots(*k.page), k.sPlots) << k.nClick;
    }
    // The tick made on Two Plots shows on Four Plots.
    EXPECT_EQ(four.Controls().GetCheck(0, PLOT_IDC_VALIDATION), 1);
    EXPECT_EQ(four.Controls().GetCheck(0, PLOT_IDC_CALIBRATION), 0);
    // The bi-plot.
    ASSERT_TRUE(b.sheet->ChangePage(2));
    EXPECT_EQ(Plots(b.Page(2)), "1:99926,0,0,0");
    EXPECT_TRUE(b.hooks.internalErrors.empty()) << b.hooks.LastInternalError();
}

TEST(BiPlotPages, WhatTheResultAndOptionsAllow)
{
    {
        SCOPED_TRACE("no Y loadings");
        SBiPlots b(viewer_test::MakeOliveOilPca(), 42620, false, true);
        ASSERT_TRUE(b.sheet);
        const CControlSupport& c = b.Page(0).Controls();
        EXPECT_EQ(c.GetCheck(0, IDC_SCRLD_X), 1);
        for (int32_t id : {IDC_SCRLD_LOAD_BOX, IDC_SCRLD_X, IDC_SCRLD_Y, IDC_SCRLD_XY})
            EXPECT_FALSE(c.IsEnabled(0, id)) << id;
        // Validated otherwise than with a test set: the sample kinds stay as the options had them.
        EXPECT_FALSE(c.IsEnabled(0, PLOT_IDC_CALIBRATION));
    }
    {
        SCOPED_TRACE("a test set");
        SBiPlots b(viewer_test::MakeOliveOilPca("", "", true), 42620, true, false);
        ASSERT_TRUE(b.sheet);
        EXPECT_TRUE(b.Page(0).Controls().IsEnabled(0, PLOT_IDC_VALIDATION));
    }
    {
        // Stored so in a file, or masked by what the result holds: no failed check.
        SCOPED_TRACE("options asking for neither kind show X");
        SBiPlots b(psel_test::MakePls(2, false), 42620, false, false);
        ASSERT_TRUE(b.sheet);
        EXPECT_TRUE(b.hooks.internalErrors.empty()) << b.hooks.LastInternalError();
        EXPECT_EQ(b.sheet->Shared().nXYVars, 0);
        EXPECT_EQ(Plots(b.Page(0)), "2:2,6,0,0");
    }
}

TEST(BiPlotPages, OkChecksAndOptions)
{
    SBiPlots b(psel_test::MakePls(2, false), 42620, true, false);
    ASSERT_TRUE(b.sheet);
    CPlotPageModel& two = b.Page(0);
    CControlSupport& c = two.Controls();
    // Both vectors out of range: the focus goes to the first.
    c.UserSetText(0, IDC_SCORES_VEC1, "9");
    c.UserSetText(0, IDC_SCORES_VEC2, "0");
    b.req.bNumberOk = false;
    EXPECT_FALSE(two.OnOK());
    EXPECT_EQ(b.view.nFocus, IDC_SCORES_VEC1);
    c.UserSetText(0, IDC_SCORES_VEC1, "1");
    EXPECT_FALSE(two.OnOK());
    EXPECT_EQ(b.view.nFocus, IDC_SCORES_VEC2);
    // The bi-plot page leaves the samples and loadings of the options alone.
    ASSERT_TRUE(b.sheet->ChangePage(2));
    CPlotPageModel& bi = b.Page(2);
    bi.Controls().UserSetText(0, IDC_SCORES_VEC1, "2");
    bi.Controls().UserSetText(0, IDC_SCORES_VEC2, "3");
    ASSERT_TRUE(bi.OnOK());
    CSubOpt opt;
    opt.Set_bCalibration(false);
    opt.Set_bXVariables(false);
    opt.Set_bYVariables(true);
    CResDepOpt dep;
    int32_t nPane = 0, n1V = 0, nMat = 0;
    b.sheet->GetSelection(opt, dep, nPane, n1V, nMat);
    EXPECT_FALSE(opt.Get_bCalibration());
    EXPECT_FALSE(opt.Get_bXVariables());
    b.sheet->TakeOver(*b.pRecord);
    const auto* r = dynamic_cast<CSelScrLdPlot*>(b.pRecord);
    EXPECT_EQ(r->GetBiPC()[0] + "/" + r->GetBiPC()[1], "2/3");
    EXPECT_EQ(r->GetMode(), 2);
}

TEST(BiPlotPages, ThreeWayLoadingsMode)
{
    SBiPlots b(psel_test::Make3DPls(4, 3, 1), 42628, false, true);
    ASSERT_TRUE(b.sheet);
    CPlotPageModel& two = b.Page(0);
    CControlSupport& c = two.Controls();
    // Options asking for Y: X checked, the mode open on Primary.
    EXPECT_EQ(c.GetCheck(0, IDC_SCRLD_X), 1);
    EXPECT_TRUE(c.IsEnabled(0, IDC_SCRLD_PRIMARY));
    EXPECT_EQ(c.GetCheck(0, IDC_SCRLD_PRIMARY), 1);
    Click(two, IDC_SCRLD_SECONDARY);
    Click(two, IDC_SCRLD_Y);
    EXPECT_FALSE(c.IsEnabled(0, IDC_SCRLD_MODE_BOX));
    EXPECT_EQ(c.GetCheck(0, IDC_SCRLD_SECONDARY), 1) << "the mode stays while disabled";
    Click(two, IDC_SCRLD_XY);
    EXPECT_TRUE(c.IsEnabled(0, IDC_SCRLD_SECONDARY));
    // Secondary shows on the other pages; the four texts reach the record in its order.
    ASSERT_TRUE(b.sheet->ChangePage(1));
    CPlotPageModel& four = b.Page(1);
    EXPECT_EQ(four.Controls().GetCheck(0, IDC_SCRLD_SECONDARY), 1);
    const std::pair<int32_t, const char*> typed[] = {{kScatterVec1Ids[0], "1"},
                                                     {kScatterVec2Ids[0], "2"},
                                                     {kScatterVec1Ids[1], "3"},
                                                     {kScatterVec2Ids[1], "1"}};
    for (const auto& [id, s] : typed)
        four.Controls().UserSetText(0, id, s);
    ASSERT_TRUE(four.OnOK());
    CSubOpt opt;
    CResDepOpt dep;
    int32_t nPane = 0, n1V = 0, nMat = 0;
    b.sheet->GetSelection(opt, dep, nPane, n1V, nMat);
    EXPECT_EQ(opt.Get_nXVarMode(), 2);
    b.sheet->TakeOver(*b.pRecord);
    const auto* r = dynamic_cast<CSelScrLdWtPlot*>(b.pRecord);
    const auto& pcs = r->Get4PC();
    EXPECT_EQ(pcs[0] + pcs[1] + pcs[2] + pcs[3], "1231") << "plot 1 x, y, plot 2 x, y";
    EXPECT_EQ(r->Get4XVarMode(), 1);
    EXPECT_TRUE(b.hooks.internalErrors.empty()) << b.hooks.LastInternalError();
}

TEST(BiPlotPages, TheScoresAndLoadingsCommand)
{
    pdlg_test::SSheetOn t;
    ASSERT_TRUE(t.OpenResult(psel_test::MakePls(2, false)));
    CPreViewerDoc& doc = t.doc;
    test::ScriptedHooks& hooks = t.hooks;
    const SPlotCommandResult r = pdlg_test::RunCommandWith(doc, 42620, [&](CPlotSheetModel& s) {
        s.OnInitDialog();
        Click(s.Page(0), IDC_SCRLD_XY);
        s.Page(0).OnOK();
        return s.GetResult();
    });
    ASSERT_TRUE(r.bRun);
    EXPECT_EQ(r.nSubView, 1);
    EXPECT_EQ(doc.GetSubView(2)->GetPlotID(), 8);
    EXPECT_TRUE(doc.GetSubOpt().Get_bXVariables() && doc.GetSubOpt().Get_bYVariables());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
