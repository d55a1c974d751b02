// The loadings pages: what they offer by components and Y loadings, the keys of their choices, the
// variables shared by the pages, the set of components of a line plot, and OK.

#include "ScriptedRequests.h"
#include "SelFixture.h"
#include "ViewerFixture.h"

#include "plotdlgs/LoadingsPages.h"
#include "plotdlgs/PlotSheet.h"
#include "plotdlgs/ScoresPages.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelComponents.h"
#include "predefplots/DocHost.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

namespace {

// Opens the loadings sheet of a result without a window and lets the tests work it as a user
// would. The constructor loads the result into a document, sets the X and Y options and
// initialises the sheet on the document's loadings record. A test then clicks through Click and
// reads back the control states, the plot ids and, after OK, the record. The sheet is declared
// last and so destroyed first, while the document, the options and the scripted hooks still exist.
struct SLoadings {
    SLoadings(std::unique_ptr<CResData> res, bool bX, bool bY)
    {
        RegisterPlotSelRecords();
        RegisterPredefinedPlots();
        doc.SetResultDataPtr(std::move(res));
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
        opt.Set_bXVariables(bX);
        opt.Set_bYVariables(bY);
        auto p = MakePlotDialog(PlotSheetOf(doc, 42601));
        sheet.reset(dynamic_cast<CPlotSheetModel*>(p.release()));
        EXPECT_NE(sheet, nullptr);
        int32_t nPane = 0, n1V = PL_1V_CURVE, nMat = PL_MAT_MAP;
        sheet->Initialize(doc.GetSelRecord(ESelRecord::Loadings), opt, dep, nPane, n1V, nMat);
        sheet->OnInitDialog();
    }
    CPlotPageModel& Page(int32_t n) { return sheet->Page(n); }
    void Click(int32_t nPage, int32_t nId)
    {
        // The check states are set before the command is sent, so the page finds the new choice
        // when it handles the click. An id in neither group, such as IDC_LOAD_ALL, changes no
        // state and only sends the command.
        CControlSupport& c = Page(nPage).Controls();
        const auto group = [&](std::initializer_list<int32_t> ids) {
            for (int32_t id : ids)
                c.UserSetCheck(0, id, id == nId ? 1 : 0);
        };
        // The range test needs the three plot-kind ids to lie together, with no other control's id
        // between them.
        if (nId >= IDC_SCORES_LINE && nId <= IDC_SCORES_3D)
            group({IDC_SCORES_LINE, IDC_SCORES_2D, IDC_SCORES_3D});
        else if (nId == IDC_LOAD_X || nId == IDC_LOAD_Y || nId == IDC_LOAD_XY)
            group({IDC_LOAD_X, IDC_LOAD_Y, IDC_LOAD_XY});
        Page(nPage).OnCommand(nId);
    }
    // Gives 0 for X, 1 for Y, 2 for X and Y, and -1 when none of the three is checked.
    int32_t Checked(int32_t nPage) const
    {
        const CControlSupport& c = sheet->Page(nPage).Controls();
        return c.GetCheck(0, IDC_LOAD_X)
                   ? 0
                   : (c.GetCheck(0, IDC_LOAD_Y) ? 1 : (c.GetCheck(0, IDC_LOAD_XY) ? 2 : -1));
    }
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    CPreViewerDoc doc;
    CSubOpt opt;
    CResDepOpt dep;
    std::unique_ptr<CPlotSheetModel> sheet;
};

} // namespace

TEST(LoadingsPages, OfferedByComponentsAndYLoadings)
{
    struct SCase {
        const char* what;
        std::function<std::unique_ptr<CResData>()> make;
        bool b2D, b3D, bY;
        // Checked only in the cases without Y loadings, where the page falls back to X.
        int32_t nPlot; ///< the General page's plot, X loadings
    };
    // One component leaves only the line plot, so the plot is 4; with two the scatter plot of X,
    // 6, is taken. The PLS2 result offers 3-D as well.
    const SCase cases[] = {
        {"one component", [] { return psel_test::MakePca(1); }, false, false, false, 4},
        {"two components", [] { return psel_test::MakePca(2); }, true, false, false, 6},
        {"PLS2", [] { return psel_test::MakePls(2, false); }, true, true, true, 6},
    };
    for (const SCase& k : cases) {
        // The options ask for Y loadings: without them every page shows X.
        SLoadings l(k.make(), false, true);
        const CControlSupport& g = l.Page(0).Controls();
        EXPECT_EQ(g.IsEnabled(0, IDC_SCORES_2D), k.b2D) << k.what;
        EXPECT_EQ(g.IsEnabled(0, IDC_SCORES_3D), k.b3D) << k.what;
        for (int32_t n = 0; n < 3; ++n) {
            EXPECT_EQ(l.Page(n).Controls().IsEnabled(0, IDC_LOAD_Y), k.bY) << k.what << n;
            EXPECT_EQ(l.Checked(n), k.bY ? 1 : 0) << k.what << n;
        }
        if (!k.bY) {
            EXPECT_EQ(l.Page(0).Util().GetPlotID(0), k.nPlot) << k.what;
            CSubOpt opt;
            // Starts from the opposite of what is expected, so the check passes only if the page
            // itself writes both flags.
            opt.Set_bYVariables(true);
            l.Page(0).SetSubOpt(opt);
            EXPECT_TRUE(opt.Get_bXVariables() && !opt.Get_bYVariables()) << k.what;
        }
        EXPECT_TRUE(l.hooks.internalErrors.empty()) << k.what << l.hooks.LastInternalError();
    }
}

TEST(LoadingsPages, KeysOfTheChoices)
{
    SLoadings l(psel_test::MakePls(2, false), true, false);
    struct SCase {
        int32_t nPage, nClick;
        int32_t nFormat, nPlot;
    };
    // The steps run in order on one sheet and each keeps what the earlier ones chose. After Line
    // and Y give 5, clicking 2-D alone gives 7, the scatter plot of Y; after X and Y, clicking 3-D
    // gives 11.
    const SCase cases[] = {
        {0, IDC_SCORES_LINE, PV_SINGLE, 4}, {0, IDC_LOAD_Y, PV_SINGLE, 5},
        {0, IDC_SCORES_2D, PV_SINGLE, 7},   {0, IDC_LOAD_XY, PV_SINGLE, 8},
        {0, IDC_SCORES_3D, PV_SINGLE, 11},  {0, IDC_LOAD_X, PV_SINGLE, 9},
        {1, IDC_LOAD_Y, PV_DOUBLE, 7},      {1, IDC_LOAD_XY, PV_DOUBLE, 8},
        {2, IDC_LOAD_X, PV_QUAD, 6},
    };
    for (const SCase& k : cases) {
        // Changes page only when the next case needs another one, so clicks on the same page
        // follow each other directly.
        if (l.sheet->GetActivePage() != k.nPage) {
            ASSERT_TRUE(l.sheet->ChangePage(k.nPage));
        }
        l.Click(k.nPage, k.nClick);
        const CPlotUtil& u = l.Page(k.nPage).Util();
        EXPECT_EQ(u.GetPlotFormat(), k.nFormat) << k.nClick;
        EXPECT_EQ(u.GetPlotID(0), k.nPlot) << k.nClick;
        // The format serves as the number of panes: index 0 for single, 1 for double, 3 for quad.
        // With the check above, the first and last panes must show the same plot.
        EXPECT_EQ(u.GetPlotID(k.nFormat - 1), k.nPlot) << k.nClick;
    }
    // A line plot shows one kind: "X and Y" is off in Line, and a line page shown after "X and Y" on
    // a two-plot page takes X.
    ASSERT_TRUE(l.sheet->ChangePage(0));
    l.Click(0, IDC_SCORES_LINE);
    EXPECT_FALSE(l.Page(0).Controls().IsEnabled(0, IDC_LOAD_XY));
    ASSERT_TRUE(l.sheet->ChangePage(1));
    l.Click(1, IDC_LOAD_XY);
    ASSERT_TRUE(l.sheet->ChangePage(0));
    // 0 is X and 4 the line plot of X: the Line choice outlived the visit to the other page, while
    // the shared X and Y did not.
    EXPECT_EQ(l.Checked(0), 0);
    EXPECT_EQ(l.Page(0).Util().GetPlotID(0), 4);
    EXPECT_TRUE(l.hooks.internalErrors.empty()) << l.hooks.LastInternalError();
}

TEST(LoadingsPages, ASetOfComponentsForALine)
{
    SLoadings l(psel_test::MakePls(2, false), true, false);
    CPlotPageModel& g = l.Page(0);
    CControlSupport& c = g.Controls();
    l.Click(0, IDC_SCORES_LINE);
    // A set has no arrows: they show only for one component.
    EXPECT_FALSE(c.IsVisible(0, IDC_LOAD_UPDOWN));
    // All takes the three components of this result and writes them as one interval.
    l.Click(0, IDC_LOAD_ALL);
    EXPECT_EQ(c.GetText(0, IDC_SCORES_VEC1), "1-3");
    c.UserSetText(0, IDC_SCORES_VEC1, "2-3");
    // The check of an edit runs in two steps: RequestAction names the field and PerformAction does
    // the work, giving 1 when the text is accepted and 0 when it is refused.
    g.RequestAction(IDC_SCORES_VEC1);
    EXPECT_EQ(g.PerformAction(), 1);
    // Back to a scatter plot: the smallest member, and vector 2 follows it.
    l.Click(0, IDC_SCORES_2D);
    EXPECT_TRUE(c.IsVisible(0, IDC_LOAD_UPDOWN));
    EXPECT_EQ(c.GetText(0, IDC_SCORES_VEC1) + "/" + c.GetText(0, IDC_SCORES_VEC2), "2/3");
    // A set is no number on a scatter plot: refused as such, no value-error dialog.
    c.UserSetText(0, IDC_SCORES_VEC1, "1-2");
    g.RequestAction(IDC_SCORES_VEC1);
    // The count is taken before the check, so an unchanged size proves that the refusal came as a
    // plain message box and not through the scripted requests.
    const size_t nShown = l.req.shown.size();
    EXPECT_EQ(g.PerformAction(), 0);
    EXPECT_EQ(l.req.shown.size(), nShown);
    ASSERT_FALSE(l.hooks.boxes.empty());
    EXPECT_EQ(l.hooks.LastBoxText(), "Illegal number specified.");
    EXPECT_EQ(c.GetText(0, IDC_SCORES_VEC1), "1-2");
    // A blank vector 1 of a line at OK.
    l.Click(0, IDC_SCORES_LINE);
    // A space counts as no component at all, and OK refuses it.
    c.UserSetText(0, IDC_SCORES_VEC1, " ");
    EXPECT_FALSE(g.OnOK());
    EXPECT_EQ(l.req.Last(), "14505 At least one component must be selected.");
    c.UserSetText(0, IDC_SCORES_VEC1, "1,3");
    EXPECT_TRUE(g.OnOK());
    // A reference to the document's own record, so TakeOver changes what the document holds.
    auto& r = *GetSelRecordAs<CSelLoadPlot>(l.doc, ESelRecord::Loadings);
    g.TakeOver(r);
    EXPECT_EQ(r.GetPlotKind(), 0);
    // The set is kept as typed, counted from 1, and not spelled out as an interval.
    EXPECT_EQ(r.GetGenPC()[0], "1,3");
    EXPECT_EQ(r.GetPageId(), 14006);
}
