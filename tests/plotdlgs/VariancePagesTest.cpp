// The variance pages: the plot ids of the choices, the kind shown on the X- or Y-variance page and
// its texts, the checks of OK, the RMSE page, the three-way kinds, and Plot > Variances and RMSEP
// run through the sheet with a scripted view.

#include "ScriptedRequests.h"
#include "SelFixture.h"
#include "SheetHarness.h"
#include "ViewerFixture.h"

#include "grid/GridSelector.h"
#include "plotdlgs/PlotSheet.h"
#include "plotdlgs/VariancePages.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelVariance.h"
#include "plotting/ResDepOpt.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

namespace {

/// The Variances and RMSEP sheet of a result as the command makes it, initialised and shown.
struct SVariances : pdlg_test::SSheetOn {
    explicit SVariances(std::unique_ptr<CResData> res, bool bYOption = false, int32_t nVariance = 2,
                        const char* sXVars = "1")
    {
        EXPECT_TRUE(OpenResult(std::move(res)));
        opt.Initialize(PT_1V, true);
        opt.Set_bXVariables(!bYOption);
        opt.Set_bYVariables(bYOption);
        opt.Set_nVariance(nVariance);
        opt.Set_bValidation(false);
        dep.m_sXVariables = sXVars;
        dep.m_sYVariables = "";
        MakeSheet(42602);
    }
    CControlSupport& C(int32_t n) { return sheet->Page(n).Controls(); }
};

/// A click as the window reports it: a kind radio marks itself alone, a box flips.
void Click(CPlotPageModel& p, int32_t nId)
{
    CControlSupport& c = p.Controls();
    const std::vector<int32_t> kinds = {IDC_ERR_X, IDC_ERR_PRIX, IDC_ERR_SECX, IDC_ERR_Y};
    if (std::find(kinds.begin(), kinds.end(), nId) != kinds.end())
        for (int32_t id : kinds)
            c.UserSetCheck(0, id, id == nId ? 1 : 0);
    else if (nId == PLOT_IDC_CALIBRATION || nId == PLOT_IDC_VALIDATION || nId == IDC_ERR_TOTAL ||
             nId == IDC_ERR_XTOTAL || nId == IDC_ERR_YTOTAL)
        c.UserSetCheck(0, nId, c.GetCheck(0, nId) ? 0 : 1);
    p.OnCommand(nId);
}

} // namespace

TEST(VariancePages, PlotIdRule)
{
    struct SCase {
        bool bX, bExpl, bCal, bVal, bTotal, bVars;
        int32_t nId;
    };
    const SCase cases[] = {
        {true, true, true, false, true, false, 100012}, {true, false, true, true, true, true, 13012},
        {false, false, true, true, false, true, 2016},  {false, true, true, true, false, true, 102015},
        {false, false, false, true, true, false, 1013}, {true, false, true, false, false, true, 14},
        {true, false, false, false, true, true, 0},     {false, true, true, true, false, false, 0},
    };
    for (const SCase& k : cases)
        EXPECT_EQ(VariancePlotId(k.bX, k.bExpl, k.bCal, k.bVal, k.bTotal, k.bVars), k.nId) << k.nId;
}

TEST(VariancePages, XorYKeysAndTexts)
{
    SVariances v(psel_test::MakePls(2, false), true);
    ASSERT_TRUE(v.sheet);
    EXPECT_EQ(v.sPages, "X- or Y-variance|X- and Y-variance|RMSE");
    CPlotPageModel& p = v.Page(0);
    CControlSupport& c = v.C(0);
    // The options ask for Y: the page opens on Y with its text (empty: no variables).
    EXPECT_EQ(c.GetCheck(0, IDC_ERR_Y), 1);
    Click(p, PLOT_IDC_VALIDATION);
    Click(p, IDC_ERR_TOTAL);
    c.UserSetText(0, IDC_ERR_VARIABLES, "1-2");
    p.RequestAction(IDC_ERR_VARIABLES);
    EXPECT_EQ(p.PerformAction(), 1);
    // Residual, Y, per variable, both samples.
    EXPECT_EQ(p.Util().GetPlotID(0), 2016);
    // Each kind keeps its text.
    Click(p, IDC_ERR_X);
    EXPECT_EQ(c.GetText(0, IDC_ERR_VARIABLES), "1");
    c.UserSetText(0, IDC_ERR_VARIABLES, "1-5");
    Click(p, IDC_ERR_Y);
    EXPECT_EQ(c.GetText(0, IDC_ERR_VARIABLES), "1-2");
    Click(p, IDC_ERR_X);
    EXPECT_EQ(c.GetText(0, IDC_ERR_VARIABLES), "1-5");
    EXPECT_EQ(p.Util().GetPlotID(0), 2014);
    // A variable the result lacks is refused, the focus back.
    c.UserSetText(0, IDC_ERR_VARIABLES, "7");
    p.RequestAction(IDC_ERR_VARIABLES);
    EXPECT_EQ(p.PerformAction(), 0);
    EXPECT_EQ(v.view.nFocus, IDC_ERR_VARIABLES);
    // Neither Total nor variables: nothing to plot, OK refused.
    c.UserSetText(0, IDC_ERR_VARIABLES, "");
    Click(p, IDC_ERR_ALL);
    EXPECT_EQ(c.GetText(0, IDC_ERR_VARIABLES), "1-6");
    c.UserSetText(0, IDC_ERR_VARIABLES, "");
    Click(p, IDC_ERR_TOTAL);
    Click(p, IDC_ERR_TOTAL);
    EXPECT_EQ(p.Util().GetPlotID(0), 0);
    EXPECT_FALSE(p.OnOK());
    EXPECT_EQ(v.req.Last(), "14503 No X-variables have been selected");
    EXPECT_EQ(v.view.nFocus, IDC_ERR_VARIABLES);
    // OK with X stores the text as the X variables.
    c.UserSetText(0, IDC_ERR_VARIABLES, "2-4");
    ASSERT_TRUE(p.OnOK());
    CSubOpt opt;
    CResDepOpt dep;
    int32_t nPane = 0, n1V = 0, nMat = 0;
    v.sheet->GetSelection(opt, dep, nPane, n1V, nMat);
    EXPECT_EQ(dep.m_sXVariables, "2-4");
    EXPECT_TRUE(opt.Get_bXVariables());
    EXPECT_FALSE(opt.Get_bYVariables());
    EXPECT_EQ(opt.Get_nVariance(), 2);
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(VariancePages, PcaOffersXOnly)
{
    SVariances v(viewer_test::MakeOliveOilPca(), true);
    ASSERT_TRUE(v.sheet);
    EXPECT_EQ(v.sPages, "X- or Y-variance");
    const CControlSupport& c = v.C(0);
    EXPECT_EQ(c.GetCheck(0, IDC_ERR_X), 1);
    EXPECT_FALSE(c.IsEnabled(0, IDC_ERR_X));
    EXPECT_FALSE(c.IsEnabled(0, IDC_ERR_Y));
}

TEST(VariancePages, XandYAndRmse)
{
    SVariances v(psel_test::MakePls(2, false), false, 1);
    ASSERT_TRUE(v.sheet);
    ASSERT_TRUE(v.sheet->ChangePage(1));
    CPlotPageModel& p = v.Page(1);
    CControlSupport& c = v.C(1);
    // X row total only, Y row variables only, Explained, Calibration: the Y pane follows the X row.
    c.UserSetCheck(0, IDC_ERR_XTOTAL, 1);
    c.UserSetText(0, IDC_ERR_XVARS, "");
    c.UserSetCheck(0, IDC_ERR_YTOTAL, 1);
    Click(p, IDC_ERR_YTOTAL);
    c.UserSetText(0, IDC_ERR_YVARS, "2");
    p.RequestAction(IDC_ERR_YVARS);
    EXPECT_EQ(p.PerformAction(), 1);
    EXPECT_EQ(p.Util().GetPlotFormat(), PV_DOUBLE);
    EXPECT_EQ(p.Util().GetPlotID(0), 100012);
    EXPECT_EQ(p.Util().GetPlotID(1), 100013);
    // An empty Y row: the X plot alone; then the check of OK names the Y row.
    c.UserSetText(0, IDC_ERR_YVARS, "");
    Click(p, IDC_ERR_XTOTAL);
    Click(p, IDC_ERR_XTOTAL);
    EXPECT_EQ(p.Util().GetPlotID(1), 0);
    EXPECT_FALSE(p.OnOK());
    EXPECT_EQ(v.req.Last(), "14503 No Y-variables have been selected");
    EXPECT_EQ(v.view.nFocus, IDC_ERR_YVARS);
    // The RMSE page: empty Y variables start as "1"; the samples pick the curves.
    ASSERT_TRUE(v.sheet->ChangePage(2));
    CPlotPageModel& r = v.Page(2);
    EXPECT_EQ(v.C(2).GetText(0, IDC_ERR_VARIABLES), "1");
    EXPECT_EQ(r.Util().GetPlotID(0), 69);
    Click(r, PLOT_IDC_VALIDATION);
    EXPECT_EQ(r.Util().GetPlotID(0), 2069);
    v.C(2).UserSetText(0, IDC_ERR_VARIABLES, " ");
    EXPECT_FALSE(r.OnOK());
    EXPECT_EQ(v.req.Last(), "14505 At least one y-variable must be selected.");
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(VariancePages, ThreeWayKinds)
{
    SVariances v(psel_test::Make3DPls(4, 3, 1), false, 1, "3-4");
    ASSERT_TRUE(v.sheet);
    EXPECT_EQ(v.sPages, "X- or Y-variance|X1- and X2-variance|RMSE");
    CPlotPageModel& p = v.Page(0);
    ASSERT_EQ(p.GetTemplate(), 14061);
    CControlSupport& c = v.C(0);
    struct SCase {
        int32_t nClick;
        const char* sText;
        int32_t nTotal;
        bool bEditEnabled, bTotalEnabled;
        int32_t nPlot;
    };
    const SCase cases[] = {
        {IDC_ERR_X, "", 1, false, false, 100012},    // the whole X: its total
        {IDC_ERR_PRIX, "1", 0, true, false, 100014}, // one primary variable
        {IDC_ERR_Y, "", 0, true, true, 0},           // Y of the options: none given
        {IDC_ERR_SECX, "1", 0, true, false, 100014}, // the secondary text is always 1
    };
    for (const SCase& k : cases) {
        Click(p, k.nClick);
        EXPECT_EQ(c.GetText(0, IDC_ERR_VARIABLES), k.sText) << k.nClick;
        EXPECT_EQ(c.GetCheck(0, IDC_ERR_TOTAL), k.nTotal) << k.nClick;
        EXPECT_EQ(c.IsEnabled(0, IDC_ERR_VARIABLES), k.bEditEnabled) << k.nClick;
        EXPECT_EQ(c.IsEnabled(0, IDC_ERR_TOTAL), k.bTotalEnabled) << k.nClick;
        EXPECT_EQ(p.Util().GetPlotID(0), k.nPlot) << k.nClick;
    }
    // OK with Sec X: the sub-options ask for both kinds.
    ASSERT_TRUE(p.OnOK());
    CSubOpt opt;
    CResDepOpt dep;
    int32_t nPane = 0, n1V = 0, nMat = 0;
    v.sheet->GetSelection(opt, dep, nPane, n1V, nMat);
    EXPECT_TRUE(opt.Get_bXVariables() && opt.Get_bYVariables());
    EXPECT_EQ(dep.m_sXVariables, "1");

    // X1 and X2: plot 1 starts with the options' X variables, plot 2 at their first.
    CPlotPageModel& q = v.Page(1);
    CControlSupport& d = v.C(1);
    EXPECT_EQ(d.GetText(0, IDC_ERR_XVARS), "3-4");
    EXPECT_EQ(d.GetText(0, IDC_ERR_PRINO), "3");
    EXPECT_EQ(d.GetText(0, IDC_ERR_YVARS), "1");
    EXPECT_EQ(d.GetText(0, IDC_ERR_SECNO), "1");
    EXPECT_EQ(d.GetCurSel(0, IDC_ERR_PRICOMBO), 2);
    d.UserSetText(0, IDC_ERR_PRINO, "9");
    q.RequestAction(IDC_ERR_PRINO);
    EXPECT_EQ(q.PerformAction(), 0);
    EXPECT_EQ(v.view.nFocus, IDC_ERR_PRINO);
    EXPECT_EQ(d.GetText(0, IDC_ERR_PRINO), "4");
    d.UserSetCheck(0, IDC_ERR_YTOTAL, 0);
    d.UserSetText(0, IDC_ERR_YVARS, "");
    EXPECT_FALSE(q.OnOK());
    EXPECT_EQ(v.req.Last(), "14503 No X-variables have been selected");
    EXPECT_EQ(v.view.nFocus, IDC_ERR_YVARS);
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(VariancePages, ThreeWaySelectOffersTheTableByKind)
{
    SVariances v(psel_test::Make3DPls(4, 3, 1), false, 1, "3-4");
    ASSERT_TRUE(v.sheet);
    // The grid selector as the window shows it: the columns offered, then screen columns picked.
    std::vector<int32_t> shown;
    std::vector<int32_t> pick;
    SetGridDlgRunner([&](CGridDlgRenderer& r, void*) {
        shown.clear();
        for (int32_t c = 1; c <= r.GetNumCols(); ++c)
            shown.push_back(r.GetColDisplayNo(c));
        r.ClearSelection();
        for (int32_t n : pick)
            r.SelectCol(n, SEL_ADD);
        return true;
    });
    struct SCase {
        int32_t nPage, nKind, nSelect, nEdit;
        std::vector<int32_t> pick;
        std::vector<int32_t> shown;
        const char* sText;
    };
    const SCase cases[] = {
        {0, IDC_ERR_PRIX, IDC_ERR_SELECT, IDC_ERR_VARIABLES, {2, 3}, {1, 2, 3, 4}, "2-3"}, // primary
        {0, IDC_ERR_SECX, IDC_ERR_SELECT, IDC_ERR_VARIABLES, {1, 3}, {1, 2, 3}, "1,3"},    // secondary
        {1, 0, IDC_ERR_XSELECT, IDC_ERR_XVARS, {4}, {1, 2, 3, 4}, "4"},                    // plot 1
        {1, 0, IDC_ERR_YSELECT, IDC_ERR_YVARS, {2, 3}, {1, 2, 3}, "2-3"},                  // plot 2
    };
    for (const SCase& k : cases) {
        if (k.nPage != 0) {
            ASSERT_TRUE(v.sheet->ChangePage(k.nPage));
        }
        CPlotPageModel& p = v.Page(k.nPage);
        if (k.nKind != 0)
            Click(p, k.nKind);
        pick = k.pick;
        shown.clear();
        Click(p, k.nSelect);
        EXPECT_EQ(shown, k.shown) << k.nSelect << " " << k.nKind;
        EXPECT_EQ(v.C(k.nPage).GetText(0, k.nEdit), k.sText) << k.nSelect << " " << k.nKind;
    }
    SetGridDlgRunner({});
    EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
}

TEST(VariancePages, TheVariancesCommand)
{
    pdlg_test::SSheetOn t;
    ASSERT_TRUE(t.OpenResult(psel_test::MakePls(2, false)));
    CPreViewerDoc& doc = t.doc;
    test::ScriptedHooks& hooks = t.hooks;
    bool bSeenCleared = false;
    const SPlotCommandResult r = pdlg_test::RunCommandWith(doc, 42602, [&](CPlotSheetModel& s) {
        s.OnInitDialog();
        // A tick on one page shows on the others.
        s.Page(0).Controls().UserSetCheck(0, PLOT_IDC_VALIDATION, 1);
        Click(s.Page(0), PLOT_IDC_VALIDATION);
        EXPECT_TRUE(s.ChangePage(1));
        bSeenCleared = s.Page(1).Controls().GetCheck(0, PLOT_IDC_VALIDATION) == 0;
        s.Page(1).OnOK();
        return s.GetResult();
    });
    EXPECT_TRUE(bSeenCleared);
    ASSERT_TRUE(r.bRun);
    const auto* rec = GetSelRecordAs<CSelErrPlot>(doc, ESelRecord::ErrorMeasures);
    EXPECT_EQ(rec->GetMode(), 1);
    EXPECT_EQ(rec->GetPlotFormat(), PV_DOUBLE);
    EXPECT_EQ(r.nSubView, 1);
    EXPECT_FALSE(doc.GetSubOpt().Get_bValidation());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
