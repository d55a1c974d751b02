// The scores pages: what each shows for a result, the vectors that follow one another, the
// refused entries, OK's checks, and Plot > Scores run through the sheet with a scripted view.

#include "ScriptedRequests.h"
#include "SelFixture.h"
#include "ViewerFixture.h"

#include "plotdlgs/PlotSheet.h"
#include "plotdlgs/ScoresPages.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelComponents.h"
#include "plotting/Plot.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "predefplots/DocHost.h"
#include "store/ViewerDefs.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

namespace {

/// A viewer of a result with the plot dialogs installed and the error dialogs scripted.
struct SViewer {
    explicit SViewer(std::unique_ptr<CResData> res)
    {
        RegisterPlotSelRecords();
        RegisterPredefinedPlots();
        oldMaker = InstallPlotDialogs();
        doc.SetResultDataPtr(std::move(res));
        EXPECT_TRUE(doc.OnNewDocument("RESULT1"));
        opt.Set_bCalibration(true);
        opt.Set_bValidation(true);
    }
    ~SViewer()
    {
        SetPlotDialogMaker(oldMaker);
        CPlotSheetModel::SetRunner(oldRunner);
    }
    CSelScoresPlot& Record() { return *GetSelRecordAs<CSelScoresPlot>(doc, ESelRecord::Scores); }
    /// The Scores sheet as the command makes it, initialised and set up.
    std::unique_ptr<CPlotSheetModel> Sheet()
    {
        auto p = MakePlotDialog(PlotSheetOf(doc, 42600));
        auto* s = dynamic_cast<CPlotSheetModel*>(p.get());
        EXPECT_NE(s, nullptr);
        if (!s)
            return nullptr;
        p.release();
        std::unique_ptr<CPlotSheetModel> sheet(s);
        int32_t nPane = 0, n1V = PL_1V_CURVE, nMat = PL_MAT_MAP;
        sheet->Initialize(&Record(), opt, dep, nPane, n1V, nMat);
        sheet->OnInitDialog();
        return sheet;
    }
    SPlotCommandResult Scores(CPlotSheetModel::Runner runner, int32_t nPane = 0)
    {
        const auto old = CPlotSheetModel::SetRunner(std::move(runner));
        if (!oldRunnerKept) {
            oldRunner = old;
            oldRunnerKept = true;
        }
        SPlotCommandCall call;
        call.nCommand = 42600;
        call.nViewPane = nPane;
        call.nActiveSplitPane = nPane;
        return RunPlotCommand(doc, call);
    }
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    PlotDialogMaker oldMaker;
    CPlotSheetModel::Runner oldRunner;
    bool oldRunnerKept = false;
    CPreViewerDoc doc;
    CSubOpt opt;
    CResDepOpt dep;
};

/// What the user does on a page: a click (radio buttons of one group lose their mark), typing into
/// an edit and leaving it for another control.
void Click(CPlotPageModel& p, int32_t nId)
{
    CControlSupport& c = p.Controls();
    if (nId >= IDC_SCORES_LINE && nId <= IDC_SCORES_3D)
        for (int32_t id = IDC_SCORES_LINE; id <= IDC_SCORES_3D; ++id)
            c.UserSetCheck(0, id, id == nId ? 1 : 0);
    else if (nId == PLOT_IDC_CALIBRATION || nId == PLOT_IDC_VALIDATION)
        c.UserSetCheck(0, nId, c.GetCheck(0, nId) ? 0 : 1);
    p.OnCommand(nId);
}

int TypeAndLeave(CPlotPageModel& p, int32_t nId, const std::string& s)
{
    p.Controls().UserSetText(0, nId, s);
    p.RequestAction(nId);
    return p.PerformAction();
}

/// Records where the page put the focus.
struct SFocus : IPlotPageView {
    void FocusControl(int32_t nId) override { nFocus = nId; }
    void RedrawPreview() override { ++nRedraws; }
    int32_t nFocus = 0;
    int nRedraws = 0;
};

std::string Text(CPlotPageModel& p, int32_t nId)
{
    return p.Controls().GetText(0, nId);
}

} // namespace

TEST(ScoresPages, GeneralPageByNumberOfComponents)
{
    struct SCase {
        int32_t nPCs;
        bool b2D, b3D;
        int32_t nPlot; ///< the plot id the page starts on (the record holds a 2-D scatter)
    };
    const SCase cases[] = {
        {1, false, false, kScoresLine}, {2, true, false, kScores2D}, {5, true, true, kScores2D}};
    for (const SCase& c : cases) {
        SViewer v(psel_test::MakePca(c.nPCs));
        v.Record().SetGenParam(0, "1", 3);
        auto sheet = v.Sheet();
        ASSERT_NE(sheet, nullptr);
        CPlotPageModel& g = sheet->Page(0);
        const CControlSupport& ctl = g.Controls();
        EXPECT_EQ(ctl.IsEnabled(0, IDC_SCORES_2D), c.b2D) << c.nPCs;
        EXPECT_EQ(ctl.IsEnabled(0, IDC_SCORES_3D), c.b3D) << c.nPCs;
        EXPECT_EQ(ctl.GetCheck(0, IDC_SCORES_LINE), c.nPlot == kScoresLine ? 1 : 0) << c.nPCs;
        EXPECT_EQ(g.Util().GetPlotID(0), c.nPlot) << c.nPCs;
        EXPECT_EQ(ctl.IsEnabled(0, IDC_SCORES_VEC2), c.nPlot != kScoresLine) << c.nPCs;
        EXPECT_FALSE(ctl.IsEnabled(0, IDC_SCORES_VEC3)) << c.nPCs;
        // Without test-set validation the sample boxes are disabled, showing the options' values.
        EXPECT_FALSE(ctl.IsEnabled(0, PLOT_IDC_CALIBRATION));
        EXPECT_EQ(ctl.GetCheck(0, PLOT_IDC_CALIBRATION), v.opt.Get_bCalibration() ? 1 : 0);
        EXPECT_EQ(ctl.Get(0, IDC_SCORES_VEC1)->nMax, c.nPCs);
        EXPECT_TRUE(v.hooks.internalErrors.empty()) << v.hooks.LastInternalError();
    }
    EXPECT_EQ(SuggestedPCsText(4), "Suggested no. of components is 4");
    EXPECT_EQ(SuggestedPCsText(0), "No PC is validated.");
    EXPECT_EQ(SuggestedPCsText(-1), "No PC is validated.");
}

TEST(ScoresPages, FollowingVectors)
{
    SViewer v(psel_test::MakePca(5));
    auto sheet = v.Sheet();
    ASSERT_NE(sheet, nullptr);
    CPlotPageModel& g = sheet->Page(0);
    // The record's vectors are shown unchanged at first.
    EXPECT_EQ(Text(g, IDC_SCORES_VEC1) + "/" + Text(g, IDC_SCORES_VEC2), "1/2");
    Click(g, IDC_SCORES_2D);
    EXPECT_EQ(TypeAndLeave(g, IDC_SCORES_VEC1, "3"), 1);
    EXPECT_EQ(Text(g, IDC_SCORES_VEC2), "4");
    TypeAndLeave(g, IDC_SCORES_VEC1, "5");
    EXPECT_EQ(Text(g, IDC_SCORES_VEC2), "1");
    Click(g, IDC_SCORES_3D);
    TypeAndLeave(g, IDC_SCORES_VEC1, "4");
    EXPECT_EQ(Text(g, IDC_SCORES_VEC2) + "/" + Text(g, IDC_SCORES_VEC3), "5/1");
    // Typed vectors stay; equal numbers for both vectors are taken.
    TypeAndLeave(g, IDC_SCORES_VEC2, "4");
    TypeAndLeave(g, IDC_SCORES_VEC1, "2");
    EXPECT_EQ(Text(g, IDC_SCORES_VEC2), "4");

    // The two-plot page: vector 2 of plot 2 follows its vector 1, plot 1 stays.
    ASSERT_TRUE(sheet->ChangePage(1));
    CPlotPageModel& two = sheet->Page(1);
    const std::string before = Text(two, kScatterVec2Ids[0]);
    TypeAndLeave(two, kScatterVec1Ids[1], "2");
    EXPECT_EQ(Text(two, kScatterVec2Ids[1]), "3");
    EXPECT_EQ(Text(two, kScatterVec2Ids[0]), before);
}

// A number outside the range brings the value-error dialog, which proposes the bound; a text that
// is no whole number (a letter, a number typed with a decimal sign) is refused saying so and stays
// (read as 0, its dialog showed another number than the one typed). Either way the field keeps the
// focus, the page is not left and OK refuses it again.
TEST(ScoresPages, RefusedEntriesKeepTheFocus)
{
    struct SCase {
        const char* typed;
        bool bAnswerOk;
        const char* shown; ///< the value-error dialog's request; null: the box "Illegal number specified."
        const char* after;
    };
    const SCase cases[] = {
        {"x", true, nullptr, "x"},
        {"2,5", true, nullptr, "2,5"},
        {"2.5", true, nullptr, "2.5"},
        {"9", true, "number 1-5 refused 9", "5"},
        {"0", false, "number 1-5 refused 0", "0"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.typed);
        SViewer v(psel_test::MakePca(5));
        v.req.bNumberOk = c.bAnswerOk;
        auto sheet = v.Sheet();
        CPlotPageModel& g = sheet->Page(0);
        SFocus view;
        g.AttachView(&view);
        EXPECT_EQ(TypeAndLeave(g, IDC_SCORES_VEC1, c.typed), 0);
        if (c.shown) {
            ASSERT_EQ(v.req.shown.size(), 1u);
            EXPECT_EQ(v.req.shown[0], c.shown);
            EXPECT_TRUE(v.hooks.boxes.empty());
        } else {
            EXPECT_TRUE(v.req.shown.empty());
            ASSERT_EQ(v.hooks.boxes.size(), 1u);
            EXPECT_EQ(v.hooks.boxes[0].text, "Illegal number specified.");
        }
        EXPECT_EQ(view.nFocus, IDC_SCORES_VEC1);
        EXPECT_EQ(Text(g, IDC_SCORES_VEC1), c.after);
        // A refused page is not left.
        g.Controls().UserSetText(0, IDC_SCORES_VEC1, c.typed);
        g.RequestAction(IDC_SCORES_VEC1);
        EXPECT_FALSE(sheet->ChangePage(1));
        EXPECT_EQ(sheet->GetActivePage(), 0);
        // OK refuses it again.
        g.Controls().UserSetText(0, IDC_SCORES_VEC1, c.typed);
        EXPECT_FALSE(g.OnOK());
        EXPECT_EQ(v.req.shown.size() + v.hooks.boxes.size(), 3u);
        EXPECT_FALSE(sheet->IsEnded());
    }
}

TEST(ScoresPages, OkWithoutSamplesAsksForThem)
{
    SViewer v(viewer_test::MakeOliveOilPca("", "", true));
    auto sheet = v.Sheet();
    CPlotPageModel& g = sheet->Page(0);
    SFocus view;
    g.AttachView(&view);
    ASSERT_TRUE(g.Controls().IsEnabled(0, PLOT_IDC_CALIBRATION)) << "test-set validation offers the samples";
    Click(g, PLOT_IDC_CALIBRATION);
    Click(g, PLOT_IDC_VALIDATION);
    EXPECT_EQ(g.Util().GetPlotID(0), 0) << "no samples: nothing to plot";
    v.req.bVal = true;
    EXPECT_FALSE(g.OnOK());
    EXPECT_EQ(v.req.shown, std::vector<std::string>{"14501"});
    EXPECT_EQ(view.nFocus, PLOT_IDC_CALIBRATION);
    EXPECT_FALSE(sheet->IsEnded());
    EXPECT_EQ(g.Controls().GetCheck(0, PLOT_IDC_VALIDATION), 1);
    EXPECT_EQ(g.Util().GetPlotID(0), kScores2D);
    EXPECT_TRUE(g.OnOK());
    EXPECT_EQ(sheet->GetResult(), plat::IDOK);
    EXPECT_EQ(sheet->AcceptedPage(), 0);
}

TEST(ScoresPages, TheScoresCommand)
{
    const auto layouts = [] {
        CViewerDefs& d = ViewerCurViewerDefs();
        return std::array<int32_t, 2>{d.GetDefaultLayout(PT_1V), d.GetDefaultLayout(PT_MAT)};
    };
    {
        SCOPED_TRACE("Cancel after changes");
        SViewer v(viewer_test::MakeOliveOilPca("", "", true));
        const auto pcs = v.Record().GetTwoPlotPC();
        const int32_t nMode = v.Record().GetMode();
        const CSubOpt before = v.doc.GetSubOpt();
        const std::string sComp = v.doc.GetResDepOpt().m_sComponents;
        const auto lay = layouts();
        const auto r = v.Scores([](CPlotSheetModel& s) {
            s.OnInitDialog();
            s.ChangePage(1);
            TypeAndLeave(s.Page(1), kScatterVec1Ids[0], "3");
            Click(s.Page(1), PLOT_IDC_VALIDATION);
            s.Page(1).OnCancel();
            return s.GetResult();
        });
        EXPECT_FALSE(r.bRun);
        EXPECT_EQ(v.Record().GetTwoPlotPC(), pcs);
        EXPECT_EQ(v.Record().GetMode(), nMode);
        EXPECT_EQ(v.doc.GetSubOpt().Get_bValidation(), before.Get_bValidation());
        EXPECT_EQ(v.doc.GetSubOpt().Get_bCalibration(), before.Get_bCalibration());
        EXPECT_EQ(v.doc.GetResDepOpt().m_sComponents, sComp);
        EXPECT_EQ(layouts(), lay);
    }
    {
        SCOPED_TRACE("OK on 2 * 2D Scatter");
        SViewer v(viewer_test::MakeOliveOilPca("", "", true, 4));
        int32_t nSeenValidation = -1;
        const auto r = v.Scores([&](CPlotSheetModel& s) {
            s.OnInitDialog();
            // A tick on one page shows on the others.
            Click(s.Page(0), PLOT_IDC_VALIDATION);
            EXPECT_TRUE(s.ChangePage(1));
            nSeenValidation = s.Page(1).Controls().GetCheck(0, PLOT_IDC_VALIDATION);
            CPlotPageModel& p = s.Page(1);
            for (const auto& [id, text] :
                 std::vector<std::pair<int32_t, const char*>>{{kScatterVec1Ids[0], "1"},
                                                              {kScatterVec2Ids[0], "3"},
                                                              {kScatterVec1Ids[1], "2"},
                                                              {kScatterVec2Ids[1], "4"}})
                EXPECT_EQ(TypeAndLeave(p, id, text), 1);
            EXPECT_TRUE(p.OnOK());
            return s.GetResult();
        });
        EXPECT_EQ(nSeenValidation, 0);
        ASSERT_TRUE(r.bRun);
        EXPECT_EQ(r.nFormat, PV_DOUBLE);
        EXPECT_EQ(r.nSubView, 1);
        // The builder turns the record back to its general page; the page is found again by its
        // template id.
        EXPECT_EQ(v.Record().GetPageId(), 14004);
        EXPECT_EQ(PlotSheetOf(v.doc, 42600).nInitialPage, 1);
        EXPECT_EQ(v.Record().GetTwoPlotPC(), (std::array<std::string, 4>{"1", "3", "2", "4"}));
        EXPECT_EQ(v.Record().GetPlotFormat(), PV_DOUBLE);
        EXPECT_FALSE(v.doc.GetSubOpt().Get_bValidation());
        for (int32_t k : {1, 2}) {
            IViewerPane* pane = v.doc.GetSubView(k);
            ASSERT_NE(pane, nullptr);
            EXPECT_EQ(pane->GetPlotID(), kScores2D) << k;
            const CPlot* plot = dynamic_cast<CSubView&>(*pane).GetFirstPlot();
            ASSERT_NE(plot, nullptr);
            EXPECT_EQ(plot->GetVectorSpec(1).nIndex1 * 10 + plot->GetVectorSpec(2).nIndex1, k == 1 ? 13 : 24);
        }
    }
    {
        SCOPED_TRACE("the sheet opens on the page used last");
        SViewer v(viewer_test::MakeOliveOilPca());
        v.Record().SetMode(2);
        int32_t nOpened = -1;
        v.Scores([&](CPlotSheetModel& s) {
            s.OnInitDialog();
            nOpened = s.GetActivePage();
            s.ActivePage().OnCancel();
            return s.GetResult();
        });
        EXPECT_EQ(nOpened, 2);
    }
}
