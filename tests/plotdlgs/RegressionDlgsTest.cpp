// The regression plot dialogs: their keys and plots by result kind and controls, the Y-variable
// edit and list, the components field's two modes, the checks of OK, what the records take.

#include "ScriptedRequests.h"
#include "SelFixture.h"
#include "ViewerFixture.h"

#include "base/Codes.h"
#include "plotdlgs/RegressionDlgs.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelOverviews.h"
#include "plotselect/SelRegression.h"
#include "plotting/ResDepOpt.h"
#include "store/SubOpt.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the window of a dialog. It remembers the last control that was given the focus and
// ignores redraws, so a test can check where a refused OK sends the user; 0 means no focus request
// has come yet.
struct SView : IPlotPageView {
    void FocusControl(int32_t nId) override { nFocus = nId; }
    void RedrawPreview() override {}
    int32_t nFocus = 0;
};

/// A dialog opened on a record of a result, as the Plot command opens it.
template <class Dlg, class Rec>
struct SOpen {
    // Takes over the result and forwards the remaining arguments to the dialog's constructor. The
    // three-way overview test passes its extra true this way, while the other dialogs are built
    // without arguments.
    template <class... A>
    explicit SOpen(std::unique_ptr<CResData> r, A&&... a) : res(std::move(r)), dlg(std::forward<A>(a)...)
    {
        // Both sample kinds are asked for from the start, so OK is not refused for want of one
        // unless a test unticks them.
        opt.Set_bCalibration(true);
        opt.Set_bValidation(true);
    }
    // Options and dependent options must be set before this call, since Initialize receives them
    // here. A test that has to change the record between ReInit and Initialize cannot use Open,
    // because ReInit would run again and put the record's own start values back; such tests write
    // the steps out themselves.
    void Open()
    {
        rec.ReInit("result", res.get());
        dlg.Initialize(&rec, opt, dep, 0, PL_1V_CURVE, PL_MAT_MAP);
        // nEnded becomes 1 when the handler gets true and 2 when it gets false. It stays 0 as long
        // as the dialog has not ended, which is what a refused OK must leave.
        dlg.SetEndHandler([this](bool b) { nEnded = b ? 1 : 2; });
        // The view has to be attached before OnInitDialog, because the opening already sets the
        // focus and some tests read it from the view straight after Open.
        dlg.AttachView(&view);
        dlg.OnInitDialog();
    }
    CControlSupport& C() { return dlg.Controls(); }
    // Enters the text and asks for the delayed check of that control. The check itself runs when
    // the test calls PerformAction, so its return value and the focus can be examined there.
    void Type(int32_t nId, const std::string& s)
    {
        C().UserSetText(0, nId, s);
        dlg.RequestAction(nId);
    }
    // Without a group the control is flipped like a check box; with one, nId is marked and the
    // other ids are cleared like radio buttons. The group must contain nId, otherwise none of its
    // buttons ends up marked. OnCommand comes last so that the handler finds the controls in their
    // new state.
    void Click(int32_t nId, std::initializer_list<int32_t> group = {})
    {
        if (group.size() == 0) {
            C().UserSetCheck(0, nId, C().GetCheck(0, nId) ? 0 : 1);
        } else {
            for (int32_t id : group)
                C().UserSetCheck(0, id, id == nId ? 1 : 0);
        }
        dlg.OnCommand(nId);
    }
    // Gives the layout first and then the plot ids of the four panes, with 0 for an empty pane. A
    // single matrix pane therefore reads {PV_SINGLE, 33, 0, 0, 0}, and pane n stands at index n.
    std::vector<int32_t> Plots() const
    {
        std::vector<int32_t> v{dlg.Util().GetPlotFormat()};
        for (int32_t i = 0; i < 4; ++i)
            v.push_back(dlg.Util().GetPlotID(i));
        return v;
    }
    // Declaration order matters here. The hooks and scripted requests exist before the dialog is
    // built, and the result and record it points to are destroyed after it, since members are
    // destroyed in reverse order.
    test::ScriptedHooks hooks;
    pdlg_test::ScriptedRequests req;
    std::unique_ptr<CResData> res;
    Rec rec;
    CSubOpt opt;
    CResDepOpt dep;
    Dlg dlg;
    SView view;
    int nEnded = 0;
};

std::string LastBox(const test::ScriptedHooks& h)
{
    // Without any box the answer is an empty text, so a failed comparison reports that instead of
    // calling back() on an empty vector.
    return h.boxes.empty() ? std::string() : h.boxes.back().text;
}

} // namespace

TEST(RegOviewDlg, YVariableOpeningAndRows)
{
    // The Y variable comes from the viewer's set text; the row from spectra and the Y option.
    struct SCase {
        const char* sYOption;
        bool bSpectra, bYOption;
        const char* sY;
        int32_t nPane2;
    };
    // An empty set falls back to variable 1, and the set "2-3" opens on its first number, 2. The
    // second pane is 6 by default, 8 when the Y option is on and 4 for spectra.
    const SCase cases[] = {
        {"", false, false, "1", 6}, {"2", false, true, "2", 8}, {"2-3", true, false, "2", 4}};
    for (const SCase& k : cases) {
        // A new dialog is made for each case, because the spectra flag and the options have to be
        // in place before it opens.
        SOpen<CRegOviewDlg, CSelRegOviewPlot> o(psel_test::MakePls(3, true));
        o.res->GetXVarSet().SetSpectraFlag(k.bSpectra ? 1 : 0);
        o.dep.m_sYVariables = k.sYOption;
        o.opt.Set_bYVariables(k.bYOption);
        o.Open();
        EXPECT_EQ(o.C().GetText(0, IDC_REG_YVAR), k.sY) << k.sYOption;
        // The edit counts variables from 1 and the list from 0, so variable 2 must be selected as
        // index 1.
        EXPECT_EQ(o.C().GetCurSel(0, IDC_REG_YLIST), std::stoi(k.sY) - 1) << k.sYOption;
        EXPECT_EQ(o.Plots(), (std::vector<int32_t>{PV_QUAD, 2, k.nPane2, 12013, 31})) << k.sYOption;
        // The message calls front(), which is legal because GoogleTest evaluates the streamed part
        // when the check fails, and it fails exactly when the list has an entry.
        EXPECT_TRUE(o.hooks.internalErrors.empty()) << o.hooks.internalErrors.front();
    }
}

TEST(RegOviewDlg, LabelsChecksAndTakeOver)
{
    SOpen<CRegOviewDlg, CSelRegOviewPlot> o(psel_test::MakePls(2, true));
    o.Open();
    EXPECT_EQ(o.C().GetText(0, IDC_ROV_COMP_BOX), ComponentsCaption(o.rec.GetSuggestedPC()));
    EXPECT_EQ(o.C().GetText(0, IDC_ROV_PANE1), "Scores");
    // The expected name is derived from the record, so the check holds whether or not the result
    // makes the record show regression coefficients.
    EXPECT_EQ(o.C().GetText(0, IDC_ROV_PANE2),
              o.rec.GetShowRegCoef() ? "Regression Coefficients (BW)" : "Loadings");
    // Choosing a name writes its number; a number out of range is refused on the way out.
    o.C().UserSetCurSel(0, IDC_REG_YLIST, 1);
    o.dlg.OnCommand(IDC_REG_YLIST);
    EXPECT_EQ(o.C().GetText(0, IDC_REG_YVAR), "2");
    // The scripted answer stays false to the end of this test, yet the later OK with 2 and 3
    // succeeds: numbers in range pass without depending on it.
    o.req.bNumberOk = false;
    o.Type(IDC_ROV_VEC2, "9");
    EXPECT_EQ(o.dlg.PerformAction(), 0);
    EXPECT_EQ(o.view.nFocus, IDC_ROV_VEC2);
    // The refusal also stops OK itself, and the end handler is not called, so nEnded is still 0.
    EXPECT_FALSE(o.dlg.OnOK());
    EXPECT_EQ(o.nEnded, 0);
    // These texts are entered without requesting a check. OK and TakeOver must therefore read the
    // edits themselves rather than rely on what an earlier check stored.
    o.C().UserSetText(0, IDC_ROV_VEC2, "3");
    o.C().UserSetText(0, IDC_ROV_VEC1, "2");
    ASSERT_TRUE(o.dlg.OnOK());
    // An accepted dialog hands its choices on by two routes: TakeOver writes them to the record,
    // while GetSelection fills the viewer's options. Both have to carry the Y variable 2 that was
    // chosen through the list.
    o.dlg.TakeOver(o.rec);
    EXPECT_EQ(o.rec.GetScoresPC1(), "2");
    EXPECT_EQ(o.rec.GetScoresPC2(), "3");
    EXPECT_EQ(o.rec.GetDialog().sYVar, "2");
    int32_t nPane = 0, n1 = 0, n2 = 0;
    o.dlg.GetSelection(o.opt, o.dep, nPane, n1, n2);
    EXPECT_EQ(nPane, 3);
    EXPECT_EQ(o.dep.m_sYVariables, "2");
}

TEST(RegOviewDlg, ThreeWayOpensOnPrimaryX)
{
    SOpen<CRegOviewDlg, CSelRegOviewPlot3D> o(psel_test::Make3DPls(4, 3, 1), true);
    o.Open();
    EXPECT_EQ(o.C().GetCheck(0, IDC_ROV_PRIMARY), 1);
    // The weighting decides between the BW and B captions, and the record decides whether
    // coefficients or loading weights are shown at all, so both are asked instead of assuming one
    // state.
    const char* sCoef = o.rec.GetWeighted() ? "Regression Coefficients (BW)" : "Regression Coefficients (B)";
    EXPECT_EQ(o.C().GetText(0, IDC_ROV_PANE2), o.rec.GetShowRegCoef() ? sCoef : "Loading Weights");
    // Secondary is chosen so that the next opening has something to reset: the options receive
    // mode 2, while the dialog's own mode must be back at 0 afterwards.
    o.Click(IDC_ROV_SECONDARY, {IDC_ROV_PRIMARY, IDC_ROV_SECONDARY});
    ASSERT_TRUE(o.dlg.OnOK());
    int32_t nPane = 0, n1 = 0, n2 = 0;
    o.dlg.GetSelection(o.opt, o.dep, nPane, n1, n2);
    EXPECT_EQ(o.opt.Get_nXVarMode(), 2);
    EXPECT_EQ(nPane, 3);
    // Every opening starts on the primary variables again.
    o.dlg.OnInitDialog();
    EXPECT_EQ(o.C().GetCheck(0, IDC_ROV_PRIMARY), 1);
    EXPECT_EQ(o.dlg.m_nXVarMode, 0);
}

TEST(RegCoefDlg, ArrangementsByResultKind)
{
    // The maker is a plain function pointer, which lambdas without captures convert to. The result
    // is thus built inside the loop, and each dialog owns its own.
    struct SCase {
        const char* sName;
        std::unique_ptr<CResData> (*make)();
        bool bCompBox, bStatBox, bCoefRadios;
        const char* sComponents;
    };
    // One group of controls fits one kind of result: the component box belongs to PLS, the
    // statistics box to MLR, and the response surface gets neither. Results without components
    // show "0" in the components field.
    const SCase cases[] = {
        {"PLS1", [] { return psel_test::MakePls(1, true); }, true, false, true, "3"},
        {"MLR", [] { return psel_test::MakeMlr(); }, false, true, false, "0"},
        {"RS", [] { return psel_test::MakeResponseSurface(true); }, false, false, false, "0"},
    };
    for (const SCase& k : cases) {
        SOpen<CRegCoefDlg, CSelRegCoefPlot> o(k.make());
        // Component 2 is requested in all cases, but PLS1 still shows 3, because the suggested
        // number already stored in the record takes precedence over the viewer's text.
        o.dep.m_sComponents = "2";
        o.Open();
        EXPECT_EQ(o.C().IsVisible(0, IDC_RC_COMP_BOX), k.bCompBox) << k.sName;
        EXPECT_EQ(o.C().IsVisible(0, IDC_RC_STAT_BOX), k.bStatBox) << k.sName;
        EXPECT_EQ(o.C().IsEnabled(0, IDC_RC_RAW), k.bCoefRadios) << k.sName;
        EXPECT_EQ(o.C().GetText(0, IDC_RC_COMPONENTS), k.sComponents) << k.sName;
        // The Y variable is the one field usable in all three arrangements, so the opening focus
        // goes there and not to a components edit that may be hidden.
        EXPECT_EQ(o.view.nFocus, IDC_REG_YVAR) << k.sName;
        EXPECT_TRUE(o.hooks.internalErrors.empty()) << k.sName << o.hooks.internalErrors.front();
    }
}

TEST(RegCoefDlg, StatisticsKeysAndMatrixMode)
{
    SOpen<CRegCoefDlg, CSelRegCoefPlot> o(psel_test::MakeMlr());
    o.Open();
    // Both clicks flip a box, so the expected panes also prove that the two statistics start
    // unticked.
    o.Click(IDC_RC_TVALUES);
    o.Click(IDC_RC_PVALUES);
    // The coefficients take the first pane and each ticked statistic takes the next free one.
    // Standard error is not ticked, so the fourth pane stays 0 although the layout is a quad.
    EXPECT_EQ(o.Plots(), (std::vector<int32_t>{PV_QUAD, 32, 46, 65, 0}));
    // Matrix: one matrix pane; the statistics are disabled and keep their ticks.
    o.Click(IDC_RC_MATRIX, {IDC_RC_LINE, IDC_RC_MATRIX});
    EXPECT_EQ(o.Plots(), (std::vector<int32_t>{PV_SINGLE, 33, 0, 0, 0}));
    EXPECT_FALSE(o.C().IsEnabled(0, IDC_RC_TVALUES));
    // A check state is 0 or 1, so a sum of 2 means that both boxes are still ticked.
    EXPECT_EQ(o.C().GetCheck(0, IDC_RC_TVALUES) + o.C().GetCheck(0, IDC_RC_PVALUES), 2);
    // Going back to the line plot restores the same four panes without another click on the
    // statistics. This would fail if matrix mode cleared the ticks instead of merely disabling
    // them.
    o.Click(IDC_RC_LINE, {IDC_RC_LINE, IDC_RC_MATRIX});
    EXPECT_EQ(o.Plots(), (std::vector<int32_t>{PV_QUAD, 32, 46, 65, 0}));
    ASSERT_TRUE(o.dlg.OnOK());
    o.dlg.TakeOver(o.rec);
    EXPECT_TRUE(o.rec.GetTValues() && o.rec.GetPValues() && !o.rec.GetStdError());
}

TEST(RegCoefDlg, ComponentsFieldModesAndTexts)
{
    // The viewer's components text, the record's own text winning (it starts as the suggested
    // number), and "1" when both are empty.
    struct SCase {
        const char* sOption;
        const char* sRecord;
        const char* sShown;
    };
    for (const SCase& k : {SCase{"", "", "1"}, SCase{"2-3", "", "2-3"}, SCase{"2-3", "1", "1"}}) {
        SOpen<CRegCoefDlg, CSelRegCoefPlot> o(psel_test::MakePls(1, true));
        o.dep.m_sComponents = k.sOption;
        // ReInit stores the suggested number in the record, so SetGenParam must follow it and come
        // before Initialize. With an empty text it removes that number, which is how the first two
        // cases get to see the viewer's text and the "1" used when there is none.
        o.rec.ReInit("result", o.res.get());
        o.rec.SetGenParam(k.sRecord);
        o.dlg.Initialize(&o.rec, o.opt, o.dep, 0, PL_1V_CURVE, PL_MAT_MAP);
        // The dialog's member is read directly, as Initialize alone settles the text and no
        // controls have been opened yet.
        EXPECT_EQ(o.dlg.m_sComponents, k.sShown) << k.sOption << "/" << k.sRecord;
    }
    SOpen<CRegCoefDlg, CSelRegCoefPlot> o(psel_test::MakePls(1, true));
    o.rec.ReInit("result", o.res.get());
    o.rec.SetGenParam("2-3");
    o.dlg.Initialize(&o.rec, o.opt, o.dep, 0, PL_1V_CURVE, PL_MAT_MAP);
    o.dlg.AttachView(&o.view);
    o.dlg.SetEndHandler([](bool) {});
    o.dlg.OnInitDialog();
    EXPECT_EQ(o.C().GetText(0, IDC_RC_COMPONENTS), "2-3");
    // In line mode the field holds a set of components, so the "All" button is offered; the
    // arrows, which step a single number, appear when the matrix takes over.
    EXPECT_TRUE(o.C().IsVisible(0, IDC_RC_ALL));
    EXPECT_FALSE(o.C().IsVisible(0, IDC_RC_UPDOWN));
    // A matrix shows one component, so the set "2-3" shrinks to its first number, 2.
    o.Click(IDC_RC_MATRIX, {IDC_RC_LINE, IDC_RC_MATRIX});
    EXPECT_TRUE(o.dlg.IsSingleNumberMode());
    EXPECT_EQ(o.C().GetText(0, IDC_RC_COMPONENTS), "2");
    EXPECT_TRUE(o.C().IsVisible(0, IDC_RC_UPDOWN));
    EXPECT_FALSE(o.C().IsVisible(0, IDC_RC_ALL));
    // Returning to line mode allows a set again but does not bring "2-3" back; the field keeps the
    // 2 that the matrix left in it.
    o.Click(IDC_RC_LINE, {IDC_RC_LINE, IDC_RC_MATRIX});
    EXPECT_FALSE(o.dlg.IsSingleNumberMode());
    EXPECT_EQ(o.C().GetText(0, IDC_RC_COMPONENTS), "2");
    // Raw coefficients: the record plots "B"; an empty text is refused.
    o.Click(IDC_RC_RAW, {IDC_RC_WEIGHTED, IDC_RC_RAW});
    // A lone blank must count as empty, otherwise it would get past the check for at least one
    // component.
    o.C().UserSetText(0, IDC_RC_COMPONENTS, " ");
    EXPECT_FALSE(o.dlg.OnOK());
    EXPECT_EQ(o.req.Last(), "14505 At least one component must be selected.");
    EXPECT_EQ(o.view.nFocus, IDC_RC_COMPONENTS);
    // "All" is a button, so the tick that Click flips has no meaning here; what counts is the
    // command, which fills the emptied field with the record's whole component set and lets OK
    // pass.
    o.Click(IDC_RC_ALL);
    ASSERT_TRUE(o.dlg.OnOK());
    o.dlg.TakeOver(o.rec);
    EXPECT_FALSE(o.rec.GetWeighted());
    EXPECT_EQ(o.rec.GetCoefSpec().MatrixName, "B");
    EXPECT_EQ(o.rec.GetComponents(), o.rec.GetPCSet().GetIntervalString());
}

TEST(PvsMDlg, TableKeptOutYAndCompactResults)
{
    SOpen<CPvsMDlg, CSelPvsMPlot> o(psel_test::MakePls(2, true));
    o.Open();
    // The record later reports this radio as plot choice 1. With the table ticked as well, the
    // panes are 51 and 50.
    o.Click(IDC_PVM_AND, {IDC_PVM_VS, IDC_PVM_AND});
    o.Click(IDC_PVM_TABLE);
    EXPECT_EQ(o.Plots(), (std::vector<int32_t>{PV_DOUBLE, 51, 50, 0, 0}));
    o.Click(PLOT_IDC_CALIBRATION);
    // Calibration was just unticked. Validation is clicked only if it is ticked, because Click
    // flips the box and would otherwise turn it on.
    if (o.C().GetCheck(0, PLOT_IDC_VALIDATION))
        o.Click(PLOT_IDC_VALIDATION);
    // Without a sample kind the layout remains a double, but both panes lose their plot.
    EXPECT_EQ(o.Plots(), (std::vector<int32_t>{PV_DOUBLE, 0, 0, 0, 0}));
    // The scripted request now answers with calibration. The first OK is still refused, but it
    // ticks the box and the panes come back as 51 and 50, so the second OK goes through without
    // further input.
    o.req.bCal = true;
    EXPECT_FALSE(o.dlg.OnOK());
    EXPECT_EQ(o.req.Last(), "14501");
    EXPECT_EQ(o.view.nFocus, PLOT_IDC_CALIBRATION);
    EXPECT_EQ(o.Plots(), (std::vector<int32_t>{PV_DOUBLE, 51, 50, 0, 0}));
    ASSERT_TRUE(o.dlg.OnOK());
    o.dlg.TakeOver(o.rec);
    EXPECT_EQ(o.rec.GetTable(), 1);
    EXPECT_EQ(o.rec.GetPlotChoice(), 1);
    // A Y variable the model kept out: the warning, the first used one, the dialog stays open.
    o.res->GetKeepOutYVarSet().Add(2);
    // The same record is opened again after the result has changed, so this opening works with
    // variable 2 kept out.
    o.dlg.Initialize(&o.rec, o.opt, o.dep, 0, PL_1V_CURVE, PL_MAT_MAP);
    o.dlg.OnInitDialog();
    o.C().UserSetText(0, IDC_REG_YVAR, "2");
    EXPECT_FALSE(o.dlg.OnOK());
    EXPECT_NE(LastBox(o.hooks).find("no. 2, was kept out of the analysis"), std::string::npos)
        << LastBox(o.hooks);
    // The refused number is replaced by the first variable in use, so pressing OK again without
    // any edit succeeds and the record receives 1.
    EXPECT_EQ(o.C().GetText(0, IDC_REG_YVAR), "1");
    ASSERT_TRUE(o.dlg.OnOK());
    o.dlg.TakeOver(o.rec);
    EXPECT_EQ(o.rec.GetYVar(), 1);

    // A result without components gets the compact form: the component box is hidden and the focus
    // starts on the Y variable instead.
    SOpen<CPvsMDlg, CSelPvsMPlot> m(psel_test::MakeMlr());
    m.Open();
    EXPECT_TRUE(m.dlg.IsCompact());
    EXPECT_FALSE(m.C().IsVisible(0, IDC_PVM_COMP_BOX));
    EXPECT_EQ(m.view.nFocus, IDC_REG_YVAR);
}

TEST(RegPredDlg, ResultKinds)
{
    struct SCase {
        const char* sName;
        std::unique_ptr<CResData> (*make)();
        bool bTandP, bComponents, bSamplesEnabled;
        const char* sComponents;
    };
    // Here the viewer's component wins: PLS2 opens on the requested 2 although 3 is its suggested
    // number, unlike the coefficients dialog, where the record's number takes precedence.
    const SCase cases[] = {
        {"RS", [] { return psel_test::MakeResponseSurface(true); }, true, false, false, "0"},
        {"MLR", [] { return psel_test::MakeMlr(); }, true, false, true, "0"},
        {"PLS2", [] { return psel_test::MakePls(2, true); }, false, true, true, "2"},
    };
    for (const SCase& k : cases) {
        SOpen<CRegPredDlg, CSelRegPredPlot> o(k.make());
        o.dep.m_sComponents = "2";
        o.Open();
        EXPECT_EQ(o.C().IsVisible(0, IDC_RP_TVALUES), k.bTandP) << k.sName;
        EXPECT_EQ(o.C().IsVisible(0, IDC_RP_COMPONENTS), k.bComponents) << k.sName;
        EXPECT_EQ(o.C().IsEnabled(0, PLOT_IDC_CALIBRATION), k.bSamplesEnabled) << k.sName;
        EXPECT_EQ(o.C().GetText(0, IDC_RP_COMPONENTS), k.sComponents) << k.sName;
        if (!k.bSamplesEnabled) {
            // Both boxes are packed into one number: 10 means calibration is ticked and validation
            // is not. A disabled pair must rest in exactly this state, since the user cannot
            // change it.
            EXPECT_EQ(o.C().GetCheck(0, PLOT_IDC_CALIBRATION) * 10 + o.C().GetCheck(0, PLOT_IDC_VALIDATION),
                      10);
        }
        // The two kinds of dialog need different steps. Where t- and p-values are offered, ticking
        // them fills panes three and four; where components are offered, an empty field must be
        // refused before the set "1-2" is accepted.
        if (k.bTandP) {
            o.Click(IDC_RP_TVALUES);
            o.Click(IDC_RP_PVALUES);
            EXPECT_EQ(o.Plots(), (std::vector<int32_t>{PV_QUAD, 31, 32, 46, 65})) << k.sName;
        } else {
            o.C().UserSetText(0, IDC_RP_COMPONENTS, "");
            EXPECT_FALSE(o.dlg.OnOK());
            EXPECT_EQ(o.req.Last(), "14505 At least one component must be selected.");
            o.C().UserSetText(0, IDC_RP_COMPONENTS, "1-2");
        }
        ASSERT_TRUE(o.dlg.OnOK()) << k.sName;
        o.dlg.TakeOver(o.rec);
        // The ticks were made just for results that offer them, so the record must not report
        // t-values for PLS2.
        EXPECT_EQ(o.rec.GetTValues(), k.bTandP) << k.sName;
        EXPECT_EQ(o.dlg.ComponentsText(), k.bComponents ? "1-2" : "0") << k.sName;
        EXPECT_TRUE(o.hooks.internalErrors.empty()) << k.sName << o.hooks.internalErrors.front();
    }
}

TEST(RegOutDialog, LayoutsAndDistinctComponents)
{
    // nKind is the index of the layout radio: 0 single, 1 double, 2 quad. Values are filled into
    // the edits from the first on, so a case lists 1, 2 or 4 of them. nFocus matters for refused
    // cases and sStored for accepted ones.
    struct SCase {
        int32_t nKind;
        std::vector<std::string> values;
        bool bOk;
        int32_t nFocus;
        const char* sStored;
    };
    // Equal values in the first two edits send the focus to 44221, the second edit, in the double
    // and the quad alike; an equal pair in edits three and four sends it to 44225. Accepted values
    // are stored sorted and compressed: 3 and 1 become "1,3", and 1 to 4 become "1-4".
    const SCase cases[] = {
        {1, {"2", "2"}, false, 44221, ""},
        {2, {"1", "2", "3", "3"}, false, 44225, ""},
        {2, {"1", "1", "2", "3"}, false, 44221, ""},
        {2, {"1", "2", "3", "4"}, true, 0, "1-4"},
        {1, {"3", "1"}, true, 0, "1,3"},
        {0, {"4"}, true, 0, "4"},
    };
    for (const SCase& k : cases) {
        // Five components offer every layout.
        SOpen<CRegOutDialog, CSelRegOutPlot> o(psel_test::MakePca(5));
        o.Open();
        // The quad cases would otherwise press a radio that the user could not reach, and their
        // outcome would say nothing.
        ASSERT_TRUE(o.C().IsEnabled(0, IDC_RO_QUAD));
        const int32_t radio[] = {IDC_RO_SINGLE, IDC_RO_DOUBLE, IDC_RO_QUAD};
        o.Click(radio[k.nKind], {IDC_RO_SINGLE, IDC_RO_DOUBLE, IDC_RO_QUAD});
        for (size_t i = 0; i < k.values.size(); ++i)
            o.C().UserSetText(0, kRegOutEditIds[i], k.values[i]);
        EXPECT_EQ(o.dlg.OnOK(), k.bOk);
        if (!k.bOk) {
            EXPECT_EQ(o.view.nFocus, k.nFocus);
            // A refused dialog has nothing to hand over, so the record is not touched.
            continue;
        }
        o.dlg.TakeOver(o.rec);
        EXPECT_EQ(o.rec.m_sPCs, k.sStored);
    }
}

TEST(RegOutDialog, FewComponentsFallBackToSingle)
{
    SOpen<CRegOutDialog, CSelRegOutPlot> o(psel_test::MakePls(1, true));
    o.rec.ReInit("result", o.res.get());
    // The test rests on this count: the model has three components, one fewer than the quad layout
    // has panes.
    ASSERT_EQ(o.rec.m_nLastPC - o.rec.m_nFirstPC + 1, 3);
    // The record asks for kind 2, the quad, with components 1-3. The request is made after ReInit,
    // and the opening has to turn it into the single layout.
    o.rec.SetPlotSel(SRegOutDlg{{}, 2, "1-3"});
    o.dlg.Initialize(&o.rec, o.opt, o.dep, 0, PL_1V_CURVE, PL_MAT_MAP);
    o.dlg.AttachView(&o.view);
    o.dlg.SetEndHandler([](bool) {});
    o.dlg.OnInitDialog();
    EXPECT_FALSE(o.C().IsEnabled(0, IDC_RO_QUAD));
    EXPECT_EQ(o.C().GetCheck(0, IDC_RO_SINGLE), 1);
    EXPECT_EQ(o.Plots(), (std::vector<int32_t>{PV_SINGLE, 43, 0, 0, 0}));
    // Double with the stored components: edits 1 and 2 show 1 and 2, the others stay disabled.
    o.Click(IDC_RO_DOUBLE, {IDC_RO_SINGLE, IDC_RO_DOUBLE, IDC_RO_QUAD});
    EXPECT_EQ(o.Plots(), (std::vector<int32_t>{PV_DOUBLE, 43, 43, 0, 0}));
    EXPECT_EQ(o.C().GetText(0, kRegOutEditIds[1]), "2");
    EXPECT_FALSE(o.C().IsEnabled(0, kRegOutEditIds[2]));
    o.C().UserSetText(0, kRegOutEditIds[1], "2");
    // The second edit already holds 2, so the first now repeats it. The later edit of the pair
    // gets the focus, although the first one was changed last.
    o.C().UserSetText(0, kRegOutEditIds[0], "2");
    EXPECT_FALSE(o.dlg.OnOK());
    EXPECT_EQ(LastBox(o.hooks), "Two distinct components must be selected.");
    EXPECT_EQ(o.view.nFocus, kRegOutEditIds[1]);
}

TEST(SampOutDlg, PcaHasNoYRow)
{
    for (bool bPca : {true, false}) {
        SOpen<CSampOutDlg, CSelSampOutPlot> o(bPca ? psel_test::MakePca(4) : psel_test::MakePls(1, true));
        // The set and the Y option are the same for both results, so the differences found below
        // come from the kind of result alone.
        o.dep.m_sComponents = "3-4";
        o.opt.Set_bYVariables(true);
        o.Open();
        EXPECT_EQ(o.C().IsVisible(0, IDC_SO_YRESID_LABEL), !bPca);
        // Index 0 is the layout, so index 2 is the second pane: 22 without Y variables and 24 with
        // them.
        EXPECT_EQ(o.Plots()[2], bPca ? 22 : 24);
        // The influence opens on the viewer's first component.
        EXPECT_EQ(o.C().GetText(0, IDC_SO_INFLUENCE), "3");
        ASSERT_TRUE(o.dlg.OnOK());
        int32_t nPane = 0, n1 = 0, n2 = 0;
        o.dlg.GetSelection(o.opt, o.dep, nPane, n1, n2);
        // The option went in as true for PCA too. The dialog has to clear it there, and it passes
        // on the single component 3 instead of the set "3-4".
        EXPECT_EQ(o.opt.Get_bYVariables(), !bPca);
        EXPECT_EQ(o.dep.m_sComponents, "3");
    }
}

TEST(RegCoefDlg3D, OneComponentSlicesAndOpening)
{
    SOpen<CRegCoefDlg3D, CSelRegCoefPlot3D> o(psel_test::Make3DPls(4, 3, 2));
    o.rec.ReInit("result", o.res.get());
    // This dialog handles one component at a time, so the record's set "2-3" must open as 2.
    o.rec.SetGenParam("2-3");
    o.dlg.Initialize(&o.rec, o.opt, o.dep, 0, PL_1V_CURVE, PL_MAT_MAP);
    o.dlg.AttachView(&o.view);
    o.dlg.SetEndHandler([&o](bool b) { o.nEnded = b ? 1 : 2; });
    o.dlg.OnInitDialog();
    EXPECT_EQ(o.C().GetText(0, IDC_RC3_COMPONENTS), "2");
    // The conditional operator binds last: raw is expected if the record is unweighted or does not
    // ask for weighting. When it is unweighted, the radio is also disabled.
    EXPECT_EQ(o.C().GetCheck(0, IDC_RC3_RAW), o.rec.GetUnweighted() || !o.rec.GetWeighted() ? 1 : 0);
    EXPECT_EQ(o.C().IsEnabled(0, IDC_RC3_RAW), !o.rec.GetUnweighted());
    EXPECT_EQ(o.Plots(), (std::vector<int32_t>{PV_SINGLE, 32, 0, 0, 0}));
    // Matrix keeps the Y group until a slice is chosen; primary against Y fixes a secondary variable.
    o.Click(IDC_RC3_MATRIX, {IDC_RC3_LINE, IDC_RC3_MATRIX});
    // Before a slice is chosen the matrix spans the two X modes, which leaves Y as the fixed
    // variable. That is why its group is visible while the axis choice of the line plot
    // disappears.
    EXPECT_EQ(o.Plots(), (std::vector<int32_t>{PV_SINGLE, 33, 0, 0, 0}));
    EXPECT_TRUE(o.C().IsVisible(0, IDC_RC3_Y_BOX));
    EXPECT_FALSE(o.C().IsVisible(0, IDC_RC3_LINE_PRI));
    o.Click(IDC_RC3_PRI_Y, {IDC_RC3_PRI_SEC, IDC_RC3_PRI_Y, IDC_RC3_SEC_Y});
    EXPECT_FALSE(o.C().IsVisible(0, IDC_RC3_Y_BOX));
    EXPECT_FALSE(o.C().IsVisible(0, IDC_RC3_PRI_BOX));
    EXPECT_TRUE(o.C().IsVisible(0, IDC_RC3_SEC_BOX));
    // A hidden variable is still checked on OK.
    o.req.bNumberOk = false;
    // The primary box is hidden by the slice chosen above, yet 99 in it must block OK and receive
    // the focus. The valid 2 then passes although the scripted answer is still a refusal.
    o.C().UserSetText(0, IDC_RC3_PRIX, "99");
    EXPECT_FALSE(o.dlg.OnOK());
    EXPECT_EQ(o.view.nFocus, IDC_RC3_PRIX);
    o.C().UserSetText(0, IDC_RC3_PRIX, "2");
    ASSERT_TRUE(o.dlg.OnOK());
    o.dlg.TakeOver(o.rec);
    EXPECT_EQ(o.rec.GetPlotKind(), 1);
    EXPECT_EQ(o.rec.GetPriXVarNo(), 2);
    EXPECT_EQ(o.dlg.ComponentsText(), "2");
    // The next opening: the matrix again, on its first slice, the line axis primary.
    CRegCoefDlg3D again;
    again.Initialize(&o.rec, o.opt, o.dep, 0, PL_1V_CURVE, PL_MAT_MAP);
    again.OnInitDialog();
    EXPECT_EQ(again.Controls().GetCheck(0, IDC_RC3_MATRIX), 1);
    EXPECT_EQ(again.Controls().GetCheck(0, IDC_RC3_PRI_SEC), 1);
    EXPECT_EQ(again.Controls().GetCheck(0, IDC_RC3_LINE_PRI), 1);
    EXPECT_TRUE(o.hooks.internalErrors.empty()) << o.hooks.internalErrors.front();
}

TEST(PredictedPlotDlgs, ComponentsAndSuggestedTextFromTheRecord)
{
    // Both dialogs take the record's components 1-3 with 3 suggested.
    const auto check = [](auto& o) {
        o.Open();
        EXPECT_EQ(o.dlg.m_nFirstPC, 1);
        EXPECT_EQ(o.dlg.m_nLastPC, 3);
        EXPECT_EQ(o.dlg.m_nOptimalPC, 3);
        EXPECT_EQ(o.C().GetText(0, PLOT_IDC_SUGGESTED), "Suggested no. of components is 3");
    };
    SOpen<CPvsMDlg, CSelPvsMPlot> pvsm(psel_test::MakePls(2, true));
    check(pvsm);
    SOpen<CRegPredDlg, CSelRegPredPlot> regpred(psel_test::MakePls(2, true));
    check(regpred);
}
