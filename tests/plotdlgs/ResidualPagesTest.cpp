// The residual pages: what General offers for each kind of result, the plot ids of its choices,
// component 0, the three-way X-variable modes, the Outliers and Patterns pages, and Plot >
// Residuals run through the sheet with a scripted view.

#include "ScriptedRequests.h"
#include "SelFixture.h"
#include "SheetHarness.h"
#include "ViewerFixture.h"

#include "plotdlgs/PlotSheet.h"
#include "plotdlgs/ResidualPages.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelResiduals.h"
#include "plotting/Plot.h"
#include "plotting/ResDepOpt.h"
#include "plotting/SubView.h"
#include "predefplots/DocHost.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>

namespace {

/// The Residuals sheet of a result as the command makes it, initialised and shown.
struct SResiduals : pdlg_test::SSheetOn {
    // The defaults ask for X and not for Y, the usual start of these tests. With bShow false the
    // sheet is not shown, so a test can look at what the initialisation of the pages alone has
    // left.
    explicit SResiduals(std::unique_ptr<CResData> res, bool bXOption = true, bool bYOption = false,
                        bool bShow = true)
    {
        // Options asking for neither kind are reported and passed over.
        hooks.SetContinueOnInternalError(!bXOption && !bYOption);
        // A constructor cannot use the ASSERT macros, because they return from the function. The
        // failure is recorded here, and each test checks the sheet pointer before it uses anything
        // else.
        EXPECT_TRUE(OpenResult(std::move(res)));
        opt.Initialize(PT_1V, true);
        // The flags have to be set before MakeSheet, because the pages derive their first X or Y
        // choice from them while they are being initialised.
        opt.Set_bXVariables(bXOption);
        opt.Set_bYVariables(bYOption);
        MakeSheet(42603, EViews::All, bShow);
    }
    CControlSupport& C(int32_t n = 0) { return sheet->Page(n).Controls(); }
    // Reads the first pane, which is the whole plot on General. Pages with two panes are checked
    // through Util() instead.
    int32_t PlotId(int32_t n = 0) { return Page(n).Util().GetPlotID(0); }
};

/// A click as the window reports it: a radio marks itself alone in its group, a box flips.
void Click(CPlotPageModel& p, int32_t nId)
{
    CControlSupport& c = p.Controls();
    // The Outliers page has its own id for the "X and Y" radio. The group must name the one that
    // exists on the page, or the wrong control would be marked.
    const int32_t nXY = c.Exists(0, IDC_RES_OUT_XY) ? IDC_RES_OUT_XY : IDC_RES_XY;
    const std::vector<std::vector<int32_t>> groups = {{kResidPlotRadios.begin(), kResidPlotRadios.end()},
                                                      {IDC_RES_X, IDC_RES_Y, nXY},
                                                      {IDC_RES_RESIDUALS, IDC_RES_STUDENTIZED}};
    bool bRadio = false;
    for (const auto& g : groups)
        if (std::find(g.begin(), g.end(), nId) != g.end()) {
            for (int32_t id : g)
                c.UserSetCheck(0, id, id == nId ? 1 : 0);
            // A radio must not reach the flip below, which would clear the mark it has just
            // received.
            bRadio = true;
            break;
        }
    if (!bRadio)
        c.UserSetCheck(0, nId, c.GetCheck(0, nId) ? 0 : 1);
    // The command is sent last, so the handler sees the controls as the window would leave them
    // after the click.
    p.OnCommand(nId);
}

int32_t Radio(int32_t nPlot)
{
    // Valid indices are 0 to 7, one for each plot choice on General; there is no range check.
    return kResidPlotRadios[static_cast<size_t>(nPlot)];
}

} // namespace

TEST(ResidualPages, GeneralOffersWhatTheResultHolds)
{
    // A null caption or components text skips that check. disabledPlots holds indices for Radio(),
    // not plot ids.
    struct SCase {
        const char* what;
        std::function<std::unique_ptr<CResData>()> make;
        const char* sPages;
        std::vector<int32_t> disabledPlots;
        bool bVarsEnabled;
        const char* sVarCaption;
        bool bCompact;
        const char* sComponents;
    };
    // PCA has no Y part and loses the first three choices, while MLR loses just the third. That
    // third choice gives plot 28, which is also one of the two plots on Patterns, the page MLR
    // does not get.
    const SCase cases[] = {
        {"PCA: X only",
         [] { return viewer_test::MakeOliveOilPca(); },
         "General",
         {0, 1, 2},
         false,
         "X-variable",
         false,
         nullptr},
        {"PLS2: X and Y",
         [] { return psel_test::MakePls(2, false); },
         "General|Outliers|Patterns",
         {},
         true,
         nullptr,
         false,
         nullptr},
        {"MLR: Y only, no components",
         [] { return psel_test::MakeMlr(); },
         "General|Outliers",
         {2},
         false,
         "Y-variable",
         true,
         "0"},
    };
    for (const SCase& k : cases) {
        SCOPED_TRACE(k.what);
        SResiduals r(k.make());
        // Options ask for X in all three cases, including MLR, which has Y alone. The pages must
        // then settle on what exists without reporting an internal error.
        ASSERT_TRUE(r.sheet);
        EXPECT_EQ(r.sPages, k.sPages);
        CControlSupport& c = r.C();
        for (int32_t i = 0; i < 8; ++i) {
            const bool bOff =
                std::find(k.disabledPlots.begin(), k.disabledPlots.end(), i) != k.disabledPlots.end();
            EXPECT_EQ(c.IsEnabled(0, Radio(i)), !bOff) << i;
        }
        // The variables choice is open on the Influence Plot only where the result has both kinds.
        Click(r.Page(0), Radio(3));
        EXPECT_EQ(c.IsEnabled(0, IDC_RES_VARS_BOX), k.bVarsEnabled);
        Click(r.Page(0), Radio(5));
        if (k.sVarCaption) {
            EXPECT_EQ(c.GetText(0, IDC_RES_VAR_BOX), k.sVarCaption);
        }
        // A cast to a reference throws if the first page is of another class, so a wrong page type
        // cannot slip through as a null pointer.
        auto& page = dynamic_cast<CResidGenPage&>(r.Page(0));
        EXPECT_EQ(page.IsCompact(), k.bCompact);
        for (int32_t id : {IDC_RES_COMP_BOX, IDC_RES_COMPONENTS, IDC_RES_ALL})
            EXPECT_EQ(c.IsVisible(0, id), !k.bCompact) << id;
        // Without components the arrows go with the edit.
        if (k.bCompact) {
            EXPECT_FALSE(c.IsVisible(0, IDC_RES_UPDOWN));
        }
        if (k.sComponents) {
            EXPECT_EQ(c.GetText(0, IDC_RES_COMPONENTS), k.sComponents);
        }
        // The variance group is never shown.
        EXPECT_FALSE(c.IsVisible(0, IDC_RES_VARIANCE_BOX));
        EXPECT_TRUE(r.hooks.internalErrors.empty()) << r.hooks.LastInternalError();
    }
}

TEST(ResidualPages, GeneralChoicesMapToPlots)
{
    SResiduals r(psel_test::MakePls(2, false));
    ASSERT_TRUE(r.sheet);
    CPlotPageModel& p = r.Page(0);
    CControlSupport& c = r.C();
    auto& page = dynamic_cast<CResidGenPage&>(p);
    // nXYVars is 0 for X, 1 for Y and 2 for both. bSingle marks the plots that take one component,
    // which are the second and the last radio.
    struct SCase {
        int32_t nClick;
        int32_t nPlot;
        int32_t nXYVars; ///< the choice after the click
        bool bXYEnabled;
        bool bSingle;
    };
    // The rows form one session: each click starts from the state the previous one left, so their
    // order cannot be changed. The first row turns the X the sheet opened with into Y, because the
    // first three plots exist for Y alone. Later the choice 2 made on plot 24 falls back to 0 on
    // the next plot, where "X and Y" is disabled.
    const SCase cases[] = {
        {Radio(0), 27, 1, false, false},  {Radio(1), 29, 1, false, true},
        {Radio(2), 28, 1, false, false},  {Radio(3), 23, 1, true, false},
        {IDC_RES_XY, 24, 2, true, false}, {Radio(4), 25, 0, false, false}, // X and Y becomes X
        {IDC_RES_Y, 26, 1, false, false}, {Radio(5), 17, 1, false, false},
        {IDC_RES_X, 16, 0, false, false}, {Radio(6), 18, 0, false, false},
        {Radio(7), 20, 0, false, true},   {IDC_RES_Y, 21, 1, false, true},
    };
    for (const SCase& k : cases) {
        Click(p, k.nClick);
        EXPECT_EQ(r.PlotId(), k.nPlot) << k.nClick;
        // The choice is read from the state shared by the pages, not from the radios, because the
        // other pages of the sheet work from it too.
        EXPECT_EQ(r.sheet->Shared().nXYVars, k.nXYVars) << k.nClick;
        EXPECT_EQ(c.IsEnabled(0, IDC_RES_XY), k.bXYEnabled) << k.nClick;
        EXPECT_EQ(page.IsSingleComponent(), k.bSingle) << k.nClick;
        EXPECT_EQ(c.IsVisible(0, IDC_RES_ALL), !k.bSingle) << k.nClick;
        // The arrows step one component; a set has "All" instead.
        EXPECT_EQ(c.IsVisible(0, IDC_RES_UPDOWN), k.bSingle) << k.nClick;
    }
    // The X residuals hold calibration and validation in one: both kinds, fixed.
    EXPECT_FALSE(c.IsEnabled(0, PLOT_IDC_CALIBRATION));
    // The sum of 2 means that both boxes are ticked; being disabled, they cannot be changed by the
    // user.
    EXPECT_EQ(c.GetCheck(0, PLOT_IDC_CALIBRATION) + c.GetCheck(0, PLOT_IDC_VALIDATION), 2);
    // Variance per Sample lets the user choose: no sample kind, nothing to plot.
    Click(p, Radio(4));
    ASSERT_TRUE(c.IsEnabled(0, PLOT_IDC_CALIBRATION));
    // Calibration is cleared without a command, so the click on validation is the one event the
    // page receives. It must read both boxes at that moment and find neither ticked.
    c.UserSetCheck(0, PLOT_IDC_CALIBRATION, 0);
    Click(p, PLOT_IDC_VALIDATION);
    EXPECT_EQ(r.PlotId(), 0);
    // OK without a sample kind asks for one and keeps the sheet open.
    EXPECT_FALSE(p.OnOK());
    EXPECT_EQ(r.req.Last(), "14501");
    EXPECT_EQ(r.view.nFocus, PLOT_IDC_CALIBRATION);
    // A refused OK must not end the sheet, so the remaining steps can continue on the same page.
    EXPECT_FALSE(r.sheet->IsEnded());
    // The variable box keeps the last number of each kind.
    Click(p, PLOT_IDC_CALIBRATION);
    Click(p, Radio(5));
    // No command follows the typing. The page has to pick the number up when the kind changes,
    // before it replaces the text with the other kind's number: 2 is kept for Y, 4 for X, and each
    // returns with its radio.
    c.UserSetText(0, IDC_RES_VARIABLE, "2");
    Click(p, IDC_RES_X);
    EXPECT_EQ(c.GetText(0, IDC_RES_VAR_BOX), "X-variable");
    c.UserSetText(0, IDC_RES_VARIABLE, "4");
    Click(p, IDC_RES_Y);
    EXPECT_EQ(c.GetText(0, IDC_RES_VARIABLE), "2");
    // The list counts from 0, so variable 2 is index 1; it has to follow the edit when the number
    // is restored.
    EXPECT_EQ(c.GetCurSel(0, IDC_RES_VAR_COMBO), 1);
    Click(p, IDC_RES_X);
    EXPECT_EQ(c.GetText(0, IDC_RES_VARIABLE), "4");
    EXPECT_TRUE(r.hooks.internalErrors.empty()) << r.hooks.LastInternalError();
}

TEST(ResidualPages, ComponentZero)
{
    SResiduals r(psel_test::MakePls(2, false));
    ASSERT_TRUE(r.sheet);
    CPlotPageModel& p = r.Page(0);
    CControlSupport& c = r.C();
    auto& page = dynamic_cast<CResidGenPage&>(p);
    struct SCase {
        const char* what;
        int32_t nClick;
        const char* sTyped; ///< typed before the click (null: none)
        const char* sShown;
        bool bAllowed;
    };
    // These rows build on each other as well. "0-2" survives with plain residuals and becomes
    // "1-2" as soon as Studentized is chosen; a lone "0" would leave nothing, so it becomes "1"
    // instead of an empty field.
    const SCase cases[] = {
        {"Variable Residuals of Y take 0", Radio(5), nullptr, nullptr, true},
        {"Y typed with 0", IDC_RES_Y, "0-2", "0-2", true},
        {"Studentized with Y drops 0", IDC_RES_STUDENTIZED, nullptr, "1-2", false},
        {"Residuals again: 0 allowed", IDC_RES_RESIDUALS, "0", "0", true},
        {"only 0, Studentized: 1", IDC_RES_STUDENTIZED, nullptr, "1", false},
        {"Influence never takes 0", Radio(3), "0", "1", false},
    };
    for (const SCase& k : cases) {
        if (k.sTyped)
            c.UserSetText(0, IDC_RES_COMPONENTS, k.sTyped);
        Click(p, k.nClick);
        if (k.sShown) {
            EXPECT_EQ(c.GetText(0, IDC_RES_COMPONENTS), k.sShown) << k.what;
        }
        EXPECT_EQ(page.IsPC0Allowed(), k.bAllowed) << k.what;
    }
    // The rule itself, on a result with components and on one without.
    const struct {
        const char* in;
        const char* out;
    } rule[] = {{"", "1"}, {"0", "1"}, {"0-3", "1-3"}, {"2,0", "2"}, {"1-2", "1-2"}, {"x", "x"}};
    for (const auto& k : rule)
        EXPECT_EQ(page.RemovePC0(k.in), k.out) << k.in;
    // Without components 0 is the one valid value, so the rule must keep it and even supply it for
    // an empty text.
    SResiduals mlr(psel_test::MakeMlr());
    ASSERT_TRUE(mlr.sheet);
    auto& m = dynamic_cast<CResidGenPage&>(mlr.Page(0));
    EXPECT_EQ(m.RemovePC0(""), "0");
    EXPECT_EQ(m.RemovePC0("0"), "0");
    // The options receive the components without 0; the record keeps them as typed.
    Click(p, IDC_RES_RESIDUALS);
    Click(p, Radio(5));
    c.UserSetText(0, IDC_RES_COMPONENTS, "0-1");
    ASSERT_TRUE(p.OnOK());
    CSubOpt opt;
    CResDepOpt dep;
    int32_t nPane = 0, n1V = 0, nMat = 0;
    r.sheet->GetSelection(opt, dep, nPane, n1V, nMat);
    // The same text leaves the sheet in two forms: the viewer's options get "1", while the record
    // gets "0-1", so the user's 0 is not lost from the record.
    EXPECT_EQ(dep.m_sComponents, "1");
    EXPECT_EQ(opt.Get_nResiduals(), 1);
    r.sheet->TakeOver(*r.doc.GetSelRecord(ESelRecord::Residuals));
    EXPECT_EQ(GetSelRecordAs<CSelResidPlot>(r.doc, ESelRecord::Residuals)->GetComponents(), "0-1");
}

TEST(ResidualPages, ThreeWayVariableModes)
{
    SResiduals r(psel_test::Make3DPls(4, 3, 1));
    ASSERT_TRUE(r.sheet);
    EXPECT_EQ(r.sPages, "General|Outliers|Patterns");
    CPlotPageModel& p = r.Page(0);
    // The three-way page has a template of its own. The test stops here if another one was chosen,
    // since the mode boxes checked below belong to it.
    ASSERT_EQ(p.GetTemplate(), 14059);
    CControlSupport& c = r.C();
    EXPECT_FALSE(c.IsVisible(0, Radio(7)));
    Click(p, Radio(5));
    ASSERT_EQ(r.sheet->Shared().nXYVars, 0);
    EXPECT_EQ(c.GetCheck(0, IDC_RES_PRIMARY), 1);
    EXPECT_EQ(c.GetText(0, IDC_RES_VAR_BOX), "Primary X-variable");
    // The counts mirror the first two numbers given to Make3DPls: four primary and three secondary
    // variables.
    EXPECT_EQ(c.GetItemCount(0, IDC_RES_VAR_COMBO), 4);
    EXPECT_EQ(c.GetItemCount(0, IDC_RES_SEC_COMBO), 3);
    struct SCase {
        int32_t nClick;
        int32_t nPlot;
        int32_t nPrimary, nSecondary;
        bool bSecEnabled;
    };
    // Starting from Primary alone, every row flips one box. Plot 16 needs both modes and 1016
    // needs one. Clearing the last ticked box is not possible, because Primary is ticked again;
    // the last two rows repeat the cycle to show that this leaves no trace.
    const SCase cases[] = {
        {IDC_RES_SECONDARY, 16, 1, 1, true},    // both modes
        {IDC_RES_PRIMARY, 1016, 0, 1, true},    // one mode
        {IDC_RES_SECONDARY, 1016, 1, 0, false}, // none: Primary comes back, the plot stays
        {IDC_RES_SECONDARY, 16, 1, 1, true},    {IDC_RES_SECONDARY, 1016, 1, 0, false},
    };
    for (const SCase& k : cases) {
        Click(p, k.nClick);
        EXPECT_EQ(r.PlotId(), k.nPlot) << k.nClick;
        EXPECT_EQ(c.GetCheck(0, IDC_RES_PRIMARY), k.nPrimary) << k.nClick;
        EXPECT_EQ(c.GetCheck(0, IDC_RES_SECONDARY), k.nSecondary) << k.nClick;
        EXPECT_EQ(c.IsEnabled(0, IDC_RES_SEC_VARIABLE), k.bSecEnabled) << k.nClick;
    }
    // One mode without a sample kind plots nothing.
    c.UserSetCheck(0, PLOT_IDC_CALIBRATION, 0);
    c.UserSetCheck(0, PLOT_IDC_VALIDATION, 0);
    Click(p, Radio(5));
    EXPECT_GE(c.GetCheck(0, PLOT_IDC_CALIBRATION), 1) << "the handler ticks both kinds";
    // Y: the modes go, Variable Residuals of Y.
    Click(p, IDC_RES_Y);
    // For Y the three-way page uses the same plot id, 17, as the two-way page.
    EXPECT_EQ(r.PlotId(), 17);
    EXPECT_FALSE(c.IsEnabled(0, IDC_RES_PRIMARY));
    EXPECT_EQ(c.GetText(0, IDC_RES_VAR_BOX), "Y-variable");
    // OK: the record reads the modes and the primary number.
    Click(p, IDC_RES_X);
    c.UserSetText(0, IDC_RES_VARIABLE, "3");
    ASSERT_TRUE(p.OnOK());
    // Three-way results have a separate record, so the choice is stored under Residuals3D and not
    // under Residuals.
    r.sheet->TakeOver(*r.doc.GetSelRecord(ESelRecord::Residuals3D));
    const auto* rec = GetSelRecordAs<CSelResid3DPlot>(r.doc, ESelRecord::Residuals3D);
    EXPECT_EQ(rec->GetPriXVarNo(), 3);
    EXPECT_EQ(rec->GetXVarMode(), 1);
    EXPECT_EQ(rec->GetPlotId(0), 1016);
    EXPECT_TRUE(r.hooks.internalErrors.empty()) << r.hooks.LastInternalError();
}

TEST(ResidualPages, ThreeWayVariablesChoiceOfThePageInitialisedLast)
{
    // General chooses X whatever the options say; Outliers, initialised after it, takes Y when
    // they ask for it.
    SResiduals r(psel_test::Make3DPls(4, 3, 1), true, true, false);
    ASSERT_TRUE(r.sheet);
    EXPECT_EQ(r.sheet->Shared().nXYVars, 1);
    // With neither kind requested the choice stays at 0 for X. The fixture lets execution continue
    // after the internal error for exactly these options, so here an error is expected, not
    // forbidden.
    SResiduals x(psel_test::Make3DPls(4, 3, 1), false, false, false);
    ASSERT_TRUE(x.sheet);
    EXPECT_EQ(x.sheet->Shared().nXYVars, 0);
    EXPECT_FALSE(x.hooks.internalErrors.empty()) << "the options ask for neither kind";
}

TEST(ResidualPages, OutliersAndPatterns)
{
    SResiduals r(psel_test::MakePls(2, false));
    ASSERT_TRUE(r.sheet);
    CPlotPageModel& out = r.Page(1);
    CPlotPageModel& pat = r.Page(2);
    // The page is activated first, as the user would have to do before clicking on it.
    ASSERT_TRUE(r.sheet->ChangePage(1));
    EXPECT_EQ(out.Util().GetPlotFormat(), PV_DOUBLE);
    struct SCase {
        CPlotPageModel* page;
        int32_t nClick;
        int32_t nPlot1, nPlot2;
    };
    // Outliers varies its first pane with the X/Y choice and keeps 27 in the second. On Patterns
    // both boxes start ticked: the first click removes calibration and the plots 29 and 28 remain;
    // the second removes validation too and both panes become empty.
    const SCase cases[] = {
        {&out, IDC_RES_Y, 23, 27},         {&out, IDC_RES_OUT_XY, 24, 27},
        {&out, IDC_RES_X, 22, 27},         {&pat, PLOT_IDC_CALIBRATION, 29, 28},
        {&pat, PLOT_IDC_VALIDATION, 0, 0},
    };
    for (const SCase& k : cases) {
        // Runs once, at the first Patterns row. Ticking both boxes again in the next row would
        // undo the state that row builds on.
        if (k.page == &pat && r.sheet->GetActivePage() != 2) {
            ASSERT_TRUE(r.sheet->ChangePage(2));
            pat.Controls().UserSetCheck(0, PLOT_IDC_CALIBRATION, 1);
            pat.Controls().UserSetCheck(0, PLOT_IDC_VALIDATION, 1);
        }
        Click(*k.page, k.nClick);
        EXPECT_EQ(k.page->Util().GetPlotID(0), k.nPlot1) << k.nClick;
        EXPECT_EQ(k.page->Util().GetPlotID(1), k.nPlot2) << k.nClick;
    }
    // A Y variable the result lacks is refused with the focus back; OK needs a sample kind.
    pat.Controls().UserSetText(0, IDC_RES_VARIABLE, "5");
    pat.RequestAction(IDC_RES_VARIABLE);
    // The result has two Y variables, so 5 is refused, the edit is set to 2 and it gets the focus
    // back. The list has not followed at this point and still stands at index 0.
    EXPECT_EQ(pat.PerformAction(), 0);
    EXPECT_EQ(r.req.Last(), "number 1-2 refused 5");
    EXPECT_EQ(pat.Controls().GetText(0, IDC_RES_VARIABLE), "2");
    EXPECT_EQ(r.view.nFocus, IDC_RES_VARIABLE);
    EXPECT_EQ(pat.Controls().GetCurSel(0, IDC_RES_VAR_COMBO), 0);
    pat.PerformAction();
    // The last two rows left no sample kind ticked, so the variable is now in order but OK is
    // refused for the samples.
    EXPECT_FALSE(pat.OnOK());
    EXPECT_EQ(r.req.Last(), "14501");
    EXPECT_EQ(r.view.nFocus, PLOT_IDC_CALIBRATION);
    // One kind is enough for OK. The sheet then reports the page that was accepted, counted from
    // 0, which makes Patterns 2.
    Click(pat, PLOT_IDC_VALIDATION);
    EXPECT_TRUE(pat.OnOK());
    EXPECT_EQ(r.sheet->AcceptedPage(), 2);
    EXPECT_TRUE(r.hooks.internalErrors.empty()) << r.hooks.LastInternalError();
}

TEST(ResidualPages, OutliersWithoutX)
{
    SResiduals r(psel_test::MakeMlr());
    ASSERT_TRUE(r.sheet);
    CPlotPageModel& out = r.Page(1);
    auto& page = dynamic_cast<CResidPairPage&>(out);
    // MLR has neither X residuals nor components, so the page drops the components edit and
    // disables the X/Y choice.
    EXPECT_TRUE(page.IsCompact());
    EXPECT_FALSE(out.Controls().IsEnabled(0, IDC_RES_VARS_BOX));
    EXPECT_FALSE(out.Controls().IsVisible(0, IDC_RES_COMPONENTS));
    ASSERT_TRUE(r.sheet->ChangePage(1));
    // The sheet was opened with the X option, yet the first plot is 23, the one for Y, because
    // there is no X to show.
    EXPECT_EQ(out.Util().GetPlotID(0), 23);
    // With the components edit hidden, the focus on entering the page goes to the variable.
    EXPECT_EQ(r.view.nFocus, IDC_RES_VARIABLE);
}

TEST(ResidualPages, TheResidualsCommand)
{
    // Hooks and requests live outside the two blocks, so the check at the end covers the errors of
    // both runs.
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    RegisterPlotSelRecords();
    RegisterPredefinedPlots();
    // The installed maker is global state. The previous one is kept and put back at the end, so
    // tests that run later are not affected.
    const PlotDialogMaker oldMaker = InstallPlotDialogs();
    // Runs the command with a function in place of the modal loop: it receives the sheet the
    // command has built, plays the user and returns the sheet's result. The former runner is
    // restored right after the call, before any result is checked.
    const auto run = [](CPreViewerDoc& doc, CPlotSheetModel::Runner runner) {
        const auto old = CPlotSheetModel::SetRunner(std::move(runner));
        SPlotCommandCall call;
        call.nCommand = 42603;
        const SPlotCommandResult res = RunPlotCommand(doc, call);
        CPlotSheetModel::SetRunner(old);
        return res;
    };
    {
        SCOPED_TRACE("Cancel changes nothing");
        CPreViewerDoc doc;
        doc.SetResultDataPtr(psel_test::MakePls(2, false));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        const auto* rec = GetSelRecordAs<CSelResidPlot>(doc, ESelRecord::Residuals);
        const int32_t nMode = rec->GetMode();
        // The text is copied into a string of its own. A reference would follow the document and
        // the comparison after Cancel would prove nothing.
        const std::string sComp = doc.GetResDepOpt().m_sComponents;
        const bool bY = doc.GetSubOpt().Get_bYVariables();
        const auto res = run(doc, [](CPlotSheetModel& s) {
            // There is no window to open the sheet, so the runner has to initialise it before it
            // touches any page.
            s.OnInitDialog();
            // The variable kind and the components are both changed before Cancel, so the
            // unchanged record and options afterwards show that the edits stayed inside the sheet.
            Click(s.Page(0), IDC_RES_Y);
            s.Page(0).Controls().UserSetText(0, IDC_RES_COMPONENTS, "2");
            s.Page(0).OnCancel();
            return s.GetResult();
        });
        EXPECT_FALSE(res.bRun);
        EXPECT_EQ(rec->GetMode(), nMode);
        EXPECT_EQ(doc.GetResDepOpt().m_sComponents, sComp);
        EXPECT_EQ(doc.GetSubOpt().Get_bYVariables(), bY);
    }
    {
        SCOPED_TRACE("OK on Outliers");
        CPreViewerDoc doc;
        doc.SetResultDataPtr(psel_test::MakePls(2, false));
        ASSERT_TRUE(doc.OnNewDocument("RESULT1"));
        const auto res = run(doc, [](CPlotSheetModel& s) {
            s.OnInitDialog();
            EXPECT_TRUE(s.ChangePage(1));
            Click(s.Page(1), IDC_RES_OUT_XY);
            // The return value is not needed here, because the sheet's result tells the command
            // whether to run.
            s.Page(1).OnOK();
            return s.GetResult();
        });
        ASSERT_TRUE(res.bRun);
        const auto* rec = GetSelRecordAs<CSelResidPlot>(doc, ESelRecord::Residuals);
        // The mode equals the index of the accepted page, 1 for Outliers, and lets the record know
        // which page its plots came from.
        EXPECT_EQ(rec->GetMode(), 1);
        EXPECT_EQ(rec->GetPlotFormat(), PV_DOUBLE);
        // "X and Y" on Outliers gives 24 in the first pane, as in the page test above.
        EXPECT_EQ(rec->GetPlotId(0), 24);
        EXPECT_EQ(res.nSubView, 1);
        // The one choice "X and Y" has to switch on both flags in the document's options; the
        // sheet took its first choice from such flags.
        EXPECT_TRUE(doc.GetSubOpt().Get_bXVariables() && doc.GetSubOpt().Get_bYVariables());
        ASSERT_NE(doc.GetSubView(1), nullptr);
        // The command really has plotted: the sub-view it reports as its result exists in the
        // document and carries the id that the record holds.
        EXPECT_EQ(doc.GetSubView(1)->GetPlotID(), 24);
    }
    SetPlotDialogMaker(oldMaker);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
