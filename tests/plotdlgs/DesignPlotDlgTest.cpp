// The design plot's dialog on analyses of designed data: the response and the axes offered, the
// checks of OK, what the record takes over, the axes each response keeps, a design of two
// variables, and Plot > Design (42612), which opens the dialog and plots the cube in the pane.

#include "PageHarness.h"
#include "SelFixture.h"
#include "ViewerFixture.h"

// The designed-experiment results of the table-plot tests, with their data.
#undef VELTRANE_TEST_DATA_DIR
#define VELTRANE_TEST_DATA_DIR VELTRANE_SOURCE_DIR "/tests/tableplots/data"
#include "../tableplots/DesignFixture.h"

#include "plotdlgs/DesignPlotDlg.h"
#include "plotdlgs/PlotSheet.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "predefplots/PlotCommands.h"
#include "tableplots/DesignPlot.h"
#include "tableplots/TablePlots.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

namespace {

using Dialog = pdlg_test::SPageOn<CDesignPlotDlg, CSelDesignPlot>;

std::unique_ptr<CResData> Npk()
{
    viewer_test::RegisterClasses();
    return design_test::Npk();
}

/// Two design variables, two responses.
std::unique_ptr<CResData> TwoByTwo()
{
    viewer_test::RegisterClasses();
    return design_test::TwoByTwo(3);
}

std::vector<std::string> Items(const CControlSupport& c, int32_t nId)
{
    std::vector<std::string> out;
    if (const SControlState* s = c.Get(0, nId))
        for (const SComboItem& i : s->items)
            out.push_back(i.sText);
    return out;
}

} // namespace

TEST(DesignPlotDlg, OffersTheResponsesAndTheDesignVariables)
{
    Dialog o(Npk());
    o.Open();
    EXPECT_EQ(o.page.GetCaption(), "Plot Dialog Base");
    EXPECT_EQ(Items(o.C(), IDC_DP_RESPONSE), (std::vector<std::string>{"yield"}));
    // The main variables only (the cross terms are no axes), no "(none)" with three of them.
    for (int32_t id : {IDC_DP_XAXIS, IDC_DP_YAXIS, IDC_DP_ZAXIS})
        EXPECT_EQ(Items(o.C(), id), (std::vector<std::string>{"N(A)", "P(B)", "K(C)"})) << id;
    EXPECT_EQ(o.C().GetCurSelName(0, IDC_DP_XAXIS), "N(A)");
    EXPECT_EQ(o.C().GetCurSelName(0, IDC_DP_YAXIS), "P(B)");
    EXPECT_EQ(o.C().GetCurSelName(0, IDC_DP_ZAXIS), "K(C)");
    EXPECT_EQ(o.C().GetCheck(0, IDC_DP_MEANS), 1);
    EXPECT_EQ(o.C().GetText(0, IDC_DP_DECIMALS), "1");
    // One plot of the design plot's id in the current pane; the preview's cube picture.
    EXPECT_EQ(o.page.Util().GetPlotID(0), pidDesignPlot);
    ASSERT_EQ(o.page.Util().PreviewPlaces().size(), 1u);
    EXPECT_EQ(o.page.Util().PreviewPlaces()[0].nPicture, 15);
    // The number of runs has no decimals.
    o.Choose(IDC_DP_RUNS, {IDC_DP_MEANS, IDC_DP_RUNS});
    EXPECT_FALSE(o.C().IsEnabled(0, IDC_DP_DECIMALS));
    o.Choose(IDC_DP_MEANS, {IDC_DP_MEANS, IDC_DP_RUNS});
    EXPECT_TRUE(o.C().IsEnabled(0, IDC_DP_DECIMALS));
    EXPECT_TRUE(o.hooks.internalErrors.empty()) << o.hooks.LastInternalError();
}

TEST(DesignPlotDlg, OkRefusesAnAxisTwiceAndDecimalsOutOfRangeAndTheRecordTakesTheRest)
{
    Dialog o(Npk());
    o.Open();
    // K on the X axis as well as on Z.
    o.Pick(IDC_DP_XAXIS, 2);
    EXPECT_FALSE(o.page.OnOK());
    EXPECT_EQ(o.Boxes(), (std::vector<std::string>{kDesignPlotSameAxesText}));
    EXPECT_EQ(o.view.nFocus, IDC_DP_ZAXIS);
    EXPECT_EQ(o.nEnded, 0);
    o.Pick(IDC_DP_ZAXIS, 0);
    // Seven decimals: the number dialog proposes six, and OK stays.
    o.Type(IDC_DP_DECIMALS, "7");
    EXPECT_FALSE(o.page.OnOK());
    EXPECT_EQ(o.req.Last(), "number 0-6 refused 7");
    EXPECT_EQ(o.C().GetText(0, IDC_DP_DECIMALS), "6");
    o.Choose(IDC_DP_RUNS, {IDC_DP_MEANS, IDC_DP_RUNS});
    ASSERT_TRUE(o.page.OnOK());
    EXPECT_EQ(o.nEnded, 1);
    o.page.TakeOver(o.rec);
    // Fields 1, 6, 5, 2, 3, 4: response 0, six decimals, runs, K, P, N.
    EXPECT_EQ(o.rec.m_nCubeChoice, (std::array<int32_t, 6>{0, 6, 1, 3, 2, 1}));
    ASSERT_EQ(o.rec.m_pAxisVars.size(), 1u);
    EXPECT_EQ(o.rec.m_pAxisVars[0].n1, 3);
    EXPECT_EQ(o.rec.m_pAxisVars[0].n3, 1);
    // The next dialog starts on the choice taken.
    CDesignPlotDlg again;
    CSubOpt opt;
    CResDepOpt dep;
    again.Initialize(&o.rec, opt, dep, 0, PL_1V_CURVE, PL_MAT_MAP);
    EXPECT_EQ(again.m_anChoice, (std::array<int32_t, 6>{0, 3, 2, 1, 1, 6}));
    EXPECT_TRUE(o.hooks.internalErrors.empty()) << o.hooks.LastInternalError();
}

TEST(DesignPlotDlg, TwoDesignVariablesGiveASquareAndEachResponseKeepsItsAxes)
{
    Dialog o(TwoByTwo());
    o.Open();
    EXPECT_EQ(Items(o.C(), IDC_DP_RESPONSE), (std::vector<std::string>{"y1", "y2"}));
    EXPECT_EQ(Items(o.C(), IDC_DP_ZAXIS), (std::vector<std::string>{"A", "B", "(none)"}));
    EXPECT_EQ(o.C().GetCurSelName(0, IDC_DP_ZAXIS), "(none)");
    // y1 with B across and A up; y2 keeps its own axes, and y1 gets its own back.
    o.Pick(IDC_DP_XAXIS, 1);
    o.Pick(IDC_DP_YAXIS, 0);
    o.Pick(IDC_DP_RESPONSE, 1);
    EXPECT_EQ(o.C().GetCurSelName(0, IDC_DP_XAXIS), "A");
    o.Pick(IDC_DP_RESPONSE, 0);
    EXPECT_EQ(o.C().GetCurSelName(0, IDC_DP_XAXIS), "B");
    EXPECT_EQ(o.C().GetCurSelName(0, IDC_DP_YAXIS), "A");
    ASSERT_TRUE(o.page.OnOK());
    o.page.TakeOver(o.rec);
    EXPECT_EQ(o.rec.m_nCubeChoice[3], 2);
    EXPECT_EQ(o.rec.m_nCubeChoice[4], 1);
    EXPECT_EQ(o.rec.m_nCubeChoice[5], 0);
    EXPECT_TRUE(o.Boxes().empty());
    EXPECT_TRUE(o.hooks.internalErrors.empty()) << o.hooks.LastInternalError();
}

TEST(DesignPlotCommand, PlotDesignOpensTheDialogAndDrawsTheCube)
{
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    RegisterPlotSelRecords();
    RegisterPredefinedPlots();
    RegisterTablePlots();
    const PlotDialogMaker oldMaker = InstallPlotDialogs();
    CPreViewerDoc doc;
    doc.SetResultDataPtr(Npk());
    ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
    EXPECT_TRUE(IsPlotCommandEnabled(doc, 42612));
    std::vector<std::string> captions;
    const auto oldRunner = CPlotSheetModel::SetRunner([&](CPlotSheetModel& s) {
        for (int32_t i = 0; i < s.GetPageCount(); ++i)
            captions.push_back(s.Page(i).GetCaption());
        s.OnInitDialog();
        CControlSupport& c = s.ActivePage().Controls();
        c.UserSetCurSel(0, IDC_DP_ZAXIS, 0);
        c.UserSetCurSel(0, IDC_DP_XAXIS, 2);
        s.ActivePage().OnOK();
        return s.GetResult();
    });
    SPlotCommandCall call;
    call.nCommand = 42612;
    hooks.SetContinueOnInternalError(true);
    const SPlotCommandResult r = RunPlotCommand(doc, call);
    for (const auto& e : hooks.internalErrors)
        ADD_FAILURE() << e;
    CPlotSheetModel::SetRunner(oldRunner);
    SetPlotDialogMaker(oldMaker);
    EXPECT_EQ(captions, (std::vector<std::string>{"Plot Dialog Base"}));
    ASSERT_TRUE(r.bRun);
    IViewerPane* pane = doc.GetSubView(r.nSubView);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetPlotID(), pidDesignPlot);
    EXPECT_EQ(pane->GetCurPlotType(), PT_DESIGN);
    auto* sv = dynamic_cast<CSubView*>(pane);
    ASSERT_NE(sv, nullptr);
    const auto* plot = dynamic_cast<const CDesignPlot*>(sv->GetFirstPlot());
    ASSERT_NE(plot, nullptr);
    // K across, P up, N in depth: the corner of K high alone is corner 1.
    EXPECT_EQ(plot->m_asAxisName, (std::array<std::string, 3>{"K(C)", "P(B)", "N(A)"}));
    EXPECT_EQ(plot->m_Cells.anRuns[1], 3);
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
