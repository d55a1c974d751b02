// The prediction pages and the classification dialog: components mode by the table and the plot,
// the three-way page's groups and plots, component 0 in the options, the seven classification
// plots and their model lists, and the commands that open them.

#include "ScriptedRequests.h"
#include "SelFixture.h"
#include "ViewerFixture.h"

#include "plotdlgs/PlotSheet.h"
#include "plotdlgs/PredictionDlgs.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelPrediction.h"
#include "plotting/ResDepOpt.h"
#include "predefplots/DocHost.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the window: it keeps the last control that was given the focus, and 0 means none
// was.
struct SView : IPlotPageView {
    void FocusControl(int32_t nId) override { nFocus = nId; }
    void RedrawPreview() override {}
    int32_t nFocus = 0;
};

// Holds a result, its selection record, the options and one page together. The constructor fills
// the record from the result, and Open hands record and options to the page. The two steps are
// apart so that a test can change the options or the record in between, before the page reads
// them.
template <class Page, class Rec>
struct SOpen {
    // The arguments after the result go on to the page's constructor, as the true for the
    // three-way residual page does.
    template <class... A>
    explicit SOpen(std::unique_ptr<CResData> r, A&&... a) : res(std::move(r)), page(std::forward<A>(a)...)
    {
        rec.ReInit("result", res.get());
    }
    void Open()
    {
        // The page gets its record and options first, then its view, and OnInitDialog comes last
        // because it fills the controls from what was set before.
        page.Initialize(&rec, opt, dep, 0, PL_1V_CURVE, PL_MAT_MAP);
        page.SetEndHandler([this](bool b) { nEnded = b ? 1 : 2; });
        page.AttachView(&view);
        page.OnInitDialog();
    }
    CControlSupport& C() { return page.Controls(); }
    // Plays a click on a radio button. The whole group is set by hand, one on and the rest off,
    // before the command is sent, so the handler finds the states a real click would leave.
    void Choose(int32_t nId, std::initializer_list<int32_t> group)
    {
        for (int32_t id : group)
            C().UserSetCheck(0, id, id == nId ? 1 : 0);
        page.OnCommand(nId);
    }
    // Plays a click on a check box: the state is inverted first and the command follows.
    void Toggle(int32_t nId)
    {
        C().UserSetCheck(0, nId, C().GetCheck(0, nId) ? 0 : 1);
        page.OnCommand(nId);
    }
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    // The record is given a bare pointer to this result. Being declared before the record, the
    // result is destroyed after it.
    std::unique_ptr<CResData> res;
    Rec rec;
    CSubOpt opt;
    CResDepOpt dep;
    Page page;
    SView view;
    int nEnded = 0;
};

} // namespace

TEST(PredPredPage, ComponentsModeFollowsTableAndPlot)
{
    test::TempDir dir;
    SOpen<CPredPredPage, CSelPredPlot> o(psel_test::MakePrediction(dir));
    // Two components are set on purpose: the page opens in single number mode and has to cut them
    // down to the first, "1".
    o.dep.m_sComponents = "1-2";
    o.Open();
    // The record starts with the table: one component, the arrows, no "All".
    ASSERT_EQ(o.page.m_nIncludeTable, 1);
    EXPECT_EQ(o.C().GetText(0, IDC_PP_COMPONENTS), "1");
    EXPECT_TRUE(o.page.IsSingleNumberMode());
    EXPECT_FALSE(o.C().IsVisible(0, IDC_PP_ALL));
    // Slot 0 holds the prediction plot and slot 1 the table, 81; slot 1 drops to 0 when the table
    // is switched off.
    EXPECT_EQ(o.page.Util().GetPlotID(1), 81);
    struct SStep {
        int32_t nClick;
        bool bSingle;
        int32_t nPlot0, nPlot1;
    };
    // Each step starts from the state the last one left, so the order counts. One component is
    // required as long as the table is on or the plot is against reference; a set is allowed with
    // deviation and no table.
    const SStep steps[] = {
        {IDC_PP_TABLE, false, 63, 0},     // off with deviation: a set again
        {IDC_PP_REFERENCE, true, 64, 0},  // against reference: one component
        {IDC_PP_DEVIATION, false, 63, 0}, // back, no table: a set
        {IDC_PP_TABLE, true, 63, 81},     {IDC_PP_DEVIATION, true, 63, 81}, // the table keeps one component
    };
    for (const SStep& s : steps) {
        if (s.nClick == IDC_PP_TABLE)
            o.Toggle(s.nClick);
        else
            o.Choose(s.nClick, {IDC_PP_DEVIATION, IDC_PP_REFERENCE});
        EXPECT_EQ(o.page.IsSingleNumberMode(), s.bSingle) << s.nClick;
        // "All" makes sense for a set alone, so its visibility is the opposite of single number
        // mode.
        EXPECT_EQ(o.C().IsVisible(0, IDC_PP_ALL), !s.bSingle) << s.nClick;
        EXPECT_EQ(o.page.Util().GetPlotID(0), s.nPlot0) << s.nClick;
        EXPECT_EQ(o.page.Util().GetPlotID(1), s.nPlot1) << s.nClick;
    }
    // An empty field is refused as such, never read as 0; a number outside the components goes to
    // the number dialog.
    o.C().UserSetText(0, IDC_PP_COMPONENTS, "");
    EXPECT_FALSE(o.page.OnOK());
    EXPECT_EQ(o.hooks.LastBoxText(), "No number specified.");
    // An empty log shows that the number dialog was not asked; the refusal came from the message
    // box alone.
    EXPECT_EQ(o.req.Last(), "");
    o.C().UserSetText(0, IDC_PP_COMPONENTS, "0");
    EXPECT_FALSE(o.page.OnOK());
    // The logged request carries the permitted range, 1 to the last component, and the refused
    // number 0.
    EXPECT_EQ(o.req.Last(), "number 1-" + std::to_string(o.page.m_nLastPC) + " refused 0");
    o.C().UserSetText(0, IDC_PP_COMPONENTS, "2");
    ASSERT_TRUE(o.page.OnOK());
    // OnOK checks the fields and TakeOver writes them into the record, so the record is read after
    // both.
    o.page.TakeOver(o.rec);
    EXPECT_TRUE(o.rec.GetIncludeTable());
    EXPECT_EQ(o.rec.GetPredPC(), 2);
}

TEST(PredResidPage, ThreeWayGroupsPlotsAndOptions)
{
    test::TempDir dir;
    SOpen<CPredResidPage, CSelPredPlot> o(psel_test::Make3DPrediction(dir), true);
    o.dep.m_sComponents = "2";
    o.Open();
    ASSERT_EQ(o.page.m_nPlot, 0);
    // Primary X mode: the secondary variable is the fixed one.
    EXPECT_FALSE(o.C().IsVisible(0, IDC_PR3_PRIX));
    EXPECT_TRUE(o.C().IsVisible(0, IDC_PR3_SECX));
    EXPECT_FALSE(o.C().IsEnabled(0, IDC_PR_ALL));
    // Each plot type is chosen twice to show that the switch works in both directions: 20 for the
    // matrix plot, 18 for the line plot.
    const std::pair<int32_t, int32_t> toggles[] = {
        {IDC_PR3_MATRIX, 20}, {IDC_PR3_LINE, 18}, {IDC_PR3_MATRIX, 20}, {IDC_PR3_LINE, 18}};
    for (const auto& [nId, nPlot] : toggles) {
        o.Choose(nId, {IDC_PR3_LINE, IDC_PR3_MATRIX});
        EXPECT_EQ(o.page.Util().GetPlotID(0), nPlot) << nId;
        // The fixed secondary variable belongs to the line plot, so its field is disabled with the
        // matrix plot.
        EXPECT_EQ(o.C().IsEnabled(0, IDC_PR3_SECX), nId == IDC_PR3_LINE) << nId;
    }
    // Leverage: the sample, the variables and the modes go, "All" comes.
    o.Choose(IDC_PR_LEVERAGE, {IDC_PR_RESIDUALS, IDC_PR_LEVERAGE});
    for (int32_t id : {IDC_PR_SAMPLE, IDC_PR3_SECX, IDC_PR3_PRIMARY, IDC_PR3_LINE, IDC_PR3_MATRIX})
        EXPECT_FALSE(o.C().IsEnabled(0, id)) << id;
    EXPECT_TRUE(o.C().IsEnabled(0, IDC_PR_ALL));
    EXPECT_EQ(o.page.Util().GetPlotID(0), 30);
    // Going back to residuals has to undo what leverage disabled.
    o.Choose(IDC_PR_RESIDUALS, {IDC_PR_RESIDUALS, IDC_PR_LEVERAGE});
    for (int32_t id : {IDC_PR_SAMPLE, IDC_PR3_SECX, IDC_PR3_PRIMARY, IDC_PR3_LINE})
        EXPECT_TRUE(o.C().IsEnabled(0, id)) << id;
    // An out-of-range secondary variable keeps the page open on it.
    o.req.bNumberOk = false;
    o.C().UserSetText(0, IDC_PR3_SECX, "99");
    EXPECT_FALSE(o.page.OnOK());
    EXPECT_EQ(o.view.nFocus, IDC_PR3_SECX);
    o.C().UserSetText(0, IDC_PR3_SECX, "2");
    ASSERT_TRUE(o.page.OnOK());
    int32_t nPane = 0, n1 = 0, n2 = 0;
    // The page writes its choice into the options here and into the record with TakeOver below;
    // the two are checked separately.
    o.page.GetSelection(o.opt, o.dep, nPane, n1, n2);
    EXPECT_EQ(o.dep.m_sComponents, "2");
    o.page.TakeOver(o.rec);
    EXPECT_EQ(o.rec.GetSecXVarNo(), 2);
}

TEST(PredResidPage, ComponentZeroLeavesTheOption)
{
    // Component 0 is taken out of the list, so "0,2" leaves "2". If nothing remains, or nothing
    // was there, the result is "1" and never an empty set; a list without 0 passes unchanged.
    const std::pair<const char*, const char*> cases[] = {{"0,2", "2"}, {"0", "1"}, {"", "1"}, {"1-3", "1-3"}};
    for (const auto& [sIn, sOut] : cases)
        EXPECT_EQ(CPredResidPage::RemovePC0(sIn), sOut) << sIn;
}

TEST(PredResidPage, TwoWaySampleFollowsTheChoice)
{
    test::TempDir dir;
    SOpen<CPredResidPage, CSelPredPlot> o(psel_test::MakePrediction(dir));
    // The page shows one sample at a time, so of "3-4" it takes the first.
    o.dep.m_sSamples = "3-4";
    o.Open();
    EXPECT_EQ(o.C().GetText(0, IDC_PR_SAMPLE), "3");
    // The list starts at the first sample, so the index is the sample number minus m_nFirstSam;
    // with a first sample of 1, sample 3 stands at index 2.
    EXPECT_EQ(o.C().GetCurSel(0, IDC_PR_SAMLIST), 3 - o.page.m_nFirstSam);
    // The leverage plot, 30, takes no single sample, so the field is disabled until residuals, 18,
    // is chosen again.
    o.Choose(IDC_PR_LEVERAGE, {IDC_PR_RESIDUALS, IDC_PR_LEVERAGE});
    EXPECT_FALSE(o.C().IsEnabled(0, IDC_PR_SAMPLE));
    EXPECT_EQ(o.page.Util().GetPlotID(0), 30);
    o.Choose(IDC_PR_RESIDUALS, {IDC_PR_RESIDUALS, IDC_PR_LEVERAGE});
    EXPECT_TRUE(o.C().IsEnabled(0, IDC_PR_SAMLIST));
    EXPECT_EQ(o.page.Util().GetPlotID(0), 18);
    o.C().UserSetCurSel(0, IDC_PR_SAMLIST, 1);
    // Moving the selection does not change the number field by itself; the command brings the two
    // into step, here from index 1 to the first sample plus one.
    o.page.OnCommand(IDC_PR_SAMLIST);
    EXPECT_EQ(o.C().GetText(0, IDC_PR_SAMPLE), std::to_string(o.page.m_nFirstSam + 1));
}

TEST(ClassifDlg, SevenPlotsAndTheirModels)
{
    test::TempDir dir;
    SOpen<CClassifDlg, CSelClassPlot> o(psel_test::MakeClassification(dir, 2));
    o.Open();
    // The dialog opens on choice 3, the one plot of the seven that needs no model, which is why
    // the model box is hidden at first.
    EXPECT_EQ(o.C().GetCheck(0, kClassifRadio(3)), 1);
    EXPECT_FALSE(o.C().IsVisible(0, IDC_CL_MODEL_BOX));
    struct SCase {
        int32_t nChoice, nPlot;
        bool bFirst, bSecond;
        const char* sLabel1;
    };
    // The plot ids do not follow the order of the choices: choice 3 is 62, while 4 to 6 are 59 to
    // 61. Choices 0 and 5 involve two models and show both lists; they also change the first
    // label.
    const SCase cases[] = {{0, 56, true, true, "Vector1 - Model: "}, {1, 57, true, false, "Model: "},
                           {2, 58, true, false, "Model: "},          {3, 62, false, false, "Model: "},
                           {4, 59, true, false, "Model: "},          {5, 60, true, true, "Data From Model: "},
                           {6, 61, true, false, "Model: "}};
    std::vector<int32_t> radios;
    for (int32_t i = 0; i < 7; ++i)
        radios.push_back(kClassifRadio(i));
    for (const SCase& k : cases) {
        // All seven buttons are set on each pass, so that the choice of the last case does not
        // stay checked beside the new one.
        for (int32_t id : radios)
            o.C().UserSetCheck(0, id, id == kClassifRadio(k.nChoice) ? 1 : 0);
        o.page.OnCommand(kClassifRadio(k.nChoice));
        EXPECT_EQ(o.page.Util().GetPlotFormat(), PV_SINGLE) << k.nChoice;
        EXPECT_EQ(o.page.Util().GetPlotID(0), k.nPlot) << k.nChoice;
        EXPECT_EQ(o.C().IsVisible(0, IDC_CL_MODEL1), k.bFirst) << k.nChoice;
        EXPECT_EQ(o.C().IsVisible(0, IDC_CL_MODEL2), k.bSecond) << k.nChoice;
        EXPECT_EQ(o.C().GetText(0, IDC_CL_LABEL1), k.sLabel1) << k.nChoice;
    }
    // The second model keeps its index while hidden; OK hands both back.
    o.C().UserSetCurSel(0, IDC_CL_MODEL1, 1);
    o.C().UserSetCurSel(0, IDC_CL_MODEL2, 0);
    ASSERT_TRUE(o.page.OnOK());
    o.page.TakeOver(o.rec);
    // The loop ended on choice 6, which hides the second list, so the index set there above has
    // travelled through a hidden control.
    EXPECT_EQ(o.rec.GetClassPlot(), 6);
    EXPECT_EQ(o.rec.GetModel1(), 1);
    EXPECT_EQ(o.rec.GetModel2(), 0);
    EXPECT_EQ(o.page.PlotChoice(), 6);
}

TEST(ClassifDlg, ModelIndicesAreHeldToTheList)
{
    test::TempDir dir;
    SOpen<CClassifDlg, CSelClassPlot> o(psel_test::MakeClassification(dir, 1));
    o.Open();
    // With one model each list has a single entry, and both selections have to be index 0.
    ASSERT_EQ(o.C().GetItemCount(0, IDC_CL_MODEL1), 1);
    EXPECT_EQ(o.C().GetCurSel(0, IDC_CL_MODEL1), 0);
    EXPECT_EQ(o.C().GetCurSel(0, IDC_CL_MODEL2), 0);
    // A record index past the list (a result changed under the record) selects the last model.
    SOpen<CClassifDlg, CSelClassPlot> t(psel_test::MakeClassification(dir, 2));
    t.hooks.SetContinueOnInternalError(true);
    // The record's dialog values are read, changed and put back before Open, because the page
    // takes its indices when it is initialized.
    SClassifDlg d = t.rec.GetDialog();
    d.nModel2 = 5;
    t.rec.SetPlotSel(d);
    t.Open();
    EXPECT_EQ(t.C().GetCurSel(0, IDC_CL_MODEL2), 1);
    ASSERT_TRUE(t.page.OnOK());
    // The list has two models, so index 5 is held to 1, and after OK the page carries the
    // corrected index, not the one from the record.
    EXPECT_EQ(t.page.m_nModel2, 1);
}

TEST(PredictionCommands, SheetsOpenOnTheirPagesAndPlot)
{
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    RegisterPlotSelRecords();
    RegisterPredefinedPlots();
    // The dialog maker is shared by the whole program, so the old one is kept and put back at the
    // end.
    const PlotDialogMaker oldMaker = InstallPlotDialogs();
    test::TempDir dir;
    struct SCase {
        std::unique_ptr<CResData> res;
        int32_t nCommand;
        const char* sCaption;
        int32_t nPage;
        int32_t nPlot;
    };
    // The array is not const because each result is moved out of its case into the document.
    SCase cases[] = {{psel_test::MakePrediction(dir), 42613, "Prediction", 1, 18},
                     {psel_test::Make3DPrediction(dir), 42613, "Prediction (Three-Way PLS)", 1, 18},
                     {psel_test::MakeClassification(dir, 2), 42614, "", 0, 56}};
    for (SCase& k : cases) {
        CPreViewerDoc doc;
        doc.SetResultDataPtr(std::move(k.res));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        std::string sCaption;
        // Takes the place of the modal loop: it opens the sheet, goes to the wanted page, presses
        // OK and returns the sheet's result, as if a user had done it.
        const auto oldRunner = CPlotSheetModel::SetRunner([&](CPlotSheetModel& s) {
            sCaption = s.GetCaption();
            s.OnInitDialog();
            EXPECT_TRUE(s.ChangePage(k.nPage));
            CPlotPageModel& p = s.ActivePage();
            // The classification dialog opens on choice 3, plot 62. Choice 0 is picked here, so
            // the expected 56 proves that the click reached the plot.
            if (k.nCommand == 42614) {
                p.Controls().UserSetCheck(0, kClassifRadio(3), 0);
                p.Controls().UserSetCheck(0, kClassifRadio(0), 1);
                p.OnCommand(kClassifRadio(0));
            }
            p.OnOK();
            return s.GetResult();
        });
        SPlotCommandCall call;
        call.nCommand = k.nCommand;
        const SPlotCommandResult r = RunPlotCommand(doc, call);
        // Put back before the assertions, since a failing ASSERT leaves the test and the runner
        // refers to local variables of this loop.
        CPlotSheetModel::SetRunner(oldRunner);
        EXPECT_EQ(sCaption, k.sCaption);
        ASSERT_TRUE(r.bRun) << k.sCaption;
        EXPECT_EQ(doc.GetSubView(r.nSubView)->GetPlotID(), k.nPlot) << k.sCaption;
        // The record's mode is the index of the page that was active at OK: 1 for the two
        // prediction sheets, 0 for the classification dialog.
        EXPECT_EQ(doc.GetSelRecord(k.nCommand == 42614 ? ESelRecord::Classification : ESelRecord::Prediction)
                      ->GetMode(),
                  k.nPage)
            << k.sCaption;
    }
    SetPlotDialogMaker(oldMaker);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(PredictionPages, ComponentsAndSuggestedTextFromTheRecord)
{
    // Both pages take the record's components 1-2 with 2 suggested.
    const auto check = [](auto& o) {
        o.Open();
        EXPECT_EQ(o.page.m_nFirstPC, 1);
        EXPECT_EQ(o.page.m_nLastPC, 2);
        EXPECT_EQ(o.page.m_nOptimalPC, 2);
        EXPECT_EQ(o.page.m_PCSet.GetIntervalString(-1), "1-2");
        EXPECT_EQ(o.C().GetText(0, PLOT_IDC_SUGGESTED), "Suggested no. of components is 2");
    };
    test::TempDir dir;
    SOpen<CPredPredPage, CSelPredPlot> pred(psel_test::MakePrediction(dir));
    check(pred);
    SOpen<CPredResidPage, CSelPredPlot> resid(psel_test::MakePrediction(dir));
    check(resid);
}
