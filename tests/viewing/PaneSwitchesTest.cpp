// The overlay and source switches over a fake pane: enabling and marks, the user's defaults, the
// correlation-loadings flags of the pane positions, and the messages of the source commands.

#include "viewing/PaneSwitches.h"

#include "plotting/AllowedCommands.h"
#include "plotting/PlotTypes.h"
#include "store/SubOpt.h"
#include "store/ViewerDefs.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Keeps options, flags and a plot count as real state, and writes the calls that would change the
// drawing to log, in call order. The tests compare log to see which calls a switch made and in
// what sequence. SetFlag and SetP are not logged, so their effect is read from flags, bP1 and bP2.
class CFakeSwitchPane : public ISwitchPane {
public:
    // The options start out for the same type as nType, so the pane and its options agree until a
    // test changes one of them.
    CFakeSwitchPane() { opt.Initialize(PT_2V, true); }
    bool HasPlot() const override { return nPlots > 0; }
    bool IsGraphical() const override { return true; }
    int32_t PlotType() const override { return nType; }
    int32_t PlotID() const override { return nPlotID; }
    CSubOpt& Options() override { return opt; }
    // operator[] yields false for a command that was never set, so a test names only the commands
    // it permits.
    bool IsAllowed(int32_t c) override { return allowed[c]; }
    bool AllowRegressionLine() const override { return nType == PT_2V; }
    bool AllowTargetLine() const override { return nType == PT_2V; }
    // Looks the key up before at(), which throws on a missing key; a flag never set therefore
    // reads as not allowed. GetFlag does the same.
    bool Allows(EPaneFlag e) const override { return allows.count(e) && allows.at(e); }
    bool GetFlag(EPaneFlag e) const override { return flags.count(e) && flags.at(e); }
    void SetFlag(EPaneFlag e, bool b) override { flags[e] = b; }
    void Rebuild(EPaneFlag) override { log.push_back("rebuild"); }
    void AddPlots(ESource e) override
    {
        ++nPlots;
        log.push_back("add " + std::to_string(int(e)));
    }
    // Calibration takes nCalPlots plots away, other sources one. With the defaults, 1 - 1 = 0 and
    // HasPlot() turns false. n is only logged.
    void RemovePlots(ESource e, int32_t n) override
    {
        nPlots -= e == ESource::Calibration ? nCalPlots : 1;
        log.push_back("remove " + std::to_string(int(e)) + " " + std::to_string(n));
    }
    void ToggleXYPlots(bool bToX, bool b3) override
    {
        log.push_back(std::string("toggle ") + (bToX ? "X" : "Y") + (b3 ? "3" : ""));
    }
    void SetVariancePlots(int32_t n) override { log.push_back("variance " + std::to_string(n)); }
    void SetResidualPlots(int32_t n) override { log.push_back("residuals " + std::to_string(n)); }
    bool GetP(int32_t n) const override { return n == 1 ? bP1 : bP2; }
    void SetP(int32_t n, bool b) override { (n == 1 ? bP1 : bP2) = b; }
    void SetupPlotHeader() override { log.push_back("header"); }
    void ContentsChanged() override { log.push_back("changed"); }
    void UpdateSiblings(int32_t) override { log.push_back("siblings"); }
    int32_t ComponentIndex() const override { return nComponent; }
    int32_t ValidationMethod() const override { return nValidation; }
    int32_t VectorMatrix(int32_t k) const override { return k == 1 ? nMat1 : nMat2; }

    CSubOpt opt;
    int32_t nPlots = 1, nCalPlots = 1, nType = PT_2V, nPlotID = 2, nComponent = 1, nValidation = 3, nMat1 = 0,
            nMat2 = 0;
    std::map<int32_t, bool> allowed;
    // allows holds what the pane permits, flags what is currently switched on; SetFlag writes
    // flags without consulting allows.
    std::map<EPaneFlag, bool> allows, flags;
    bool bP1 = false, bP2 = false;
    std::vector<std::string> log;
};

class PaneSwitches : public testing::Test {
protected:
    // doc points at the fixture's own bCal and bVal, so a switch that writes through these
    // pointers can be checked by reading the members afterwards.
    PaneSwitches()
    {
        doc.bResultViewer = true;
        doc.nFTC = 1041;
        doc.pbCalShown = &bCal;
        doc.pbValShown = &bVal;
    }
    // The tests read a false result as a command that was refused or had nothing to do. nPos is
    // the pane's position, which matters for the correlation loadings.
    bool Run(int32_t nId, int32_t nPos = 0) { return RunSwitchCommand(nId, pane, doc, defs, &session, nPos); }
    // The state is taken afresh from pane and doc at each call, so a test can change a field and
    // ask again at once. bWas is handed on as the last argument of SwitchUI.
    SSwitchUI UI(int32_t nId, bool bWas = true) { return SwitchUI(nId, SwitchStateOf(pane, doc), bWas); }

    test::ScriptedHooks hooks;
    CFakeSwitchPane pane;
    SSwitchDoc doc;
    CViewerDefs defs;
    CViewerSession session;
    bool bCal = true, bVal = true;
};

TEST_F(PaneSwitches, PlotIdOffInOnePaneTurnsEveryTypesDefaultOff)
{
    // The option has to start on, otherwise the toggle below would turn it on and the loop would
    // check the wrong direction.
    ASSERT_TRUE(pane.opt.Get_bShowPlotID());
    EXPECT_TRUE(UI(42510).bMarked);
    ASSERT_TRUE(Run(42510));
    EXPECT_FALSE(pane.opt.Get_bShowPlotID());
    for (int32_t t = 0; t < NUM_PLOT_TYPES; ++t)
        EXPECT_FALSE(defs.GetOptions(t).Get_bShowPlotID()) << t;
    // A regression line changes the scatter plots' default only.
    const bool bLine = defs.GetOptions(PT_1V).Get_bRegressionLine();
    ASSERT_TRUE(Run(42512));
    EXPECT_EQ(defs.GetOptions(PT_2V).Get_bRegressionLine(), pane.opt.Get_bRegressionLine());
    EXPECT_EQ(defs.GetOptions(PT_1V).Get_bRegressionLine(), bLine);
    // Without a plot: disabled and unmarked.
    pane.nPlots = 0;
    EXPECT_FALSE(UI(42510).bEnabled);
    EXPECT_FALSE(UI(42510).bMarked);
    // Unlike 42510, this switch stays enabled on a pane without a plot.
    EXPECT_TRUE(UI(42511).bEnabled);
}

TEST_F(PaneSwitches, AFailedCheckOnAPaneWithoutPlotReturnsEarly)
{
    // Lets execution go on after a failed internal check, so the early return itself can be
    // observed; the failures are gathered in internalErrors.
    hooks.SetContinueOnInternalError(true);
    pane.nPlots = 0;
    const bool bLine = pane.opt.Get_bRegressionLine();
    EXPECT_FALSE(Run(42512));
    EXPECT_EQ(pane.opt.Get_bRegressionLine(), bLine);
    EXPECT_FALSE(Run(42430));
    EXPECT_FALSE(pane.flags[EPaneFlag::CorrLoadings]);
    // Both sources are shown so that the missing plot is what refuses 42514; with validation
    // hidden the command would be refused anyway.
    pane.opt.Set_bCalibration(true);
    pane.opt.Set_bValidation(true);
    EXPECT_FALSE(Run(42514));
    EXPECT_TRUE(pane.opt.Get_bCalibration());
    EXPECT_FALSE(hooks.internalErrors.empty());
    // An empty log shows that none of the three refused commands added, removed or redrew
    // anything.
    EXPECT_TRUE(pane.log.empty());
}

TEST_F(PaneSwitches, StabilityPlotAndCorrelationLoadingsShutEachOtherOut)
{
    // Both are permitted, so whatever disables one of them below comes from the other being on.
    pane.allows[EPaneFlag::JKSegments] = pane.allows[EPaneFlag::CorrLoadings] = true;
    EXPECT_TRUE(UI(42427).bEnabled);
    EXPECT_TRUE(UI(42430).bEnabled);
    ASSERT_TRUE(Run(42427));
    EXPECT_TRUE(UI(42427).bMarked);
    EXPECT_FALSE(UI(42430).bEnabled);
    // A second run turns the stability plot off again, which frees 42430 for the next step.
    ASSERT_TRUE(Run(42427));
    ASSERT_TRUE(Run(42430, 6));
    EXPECT_FALSE(UI(42427).bEnabled);
    EXPECT_TRUE(pane.opt.Get_bCorrLoadings());
    // The session remembers the flag per position: 6 was passed to Run, and its neighbour 5 stays
    // clear.
    EXPECT_TRUE(session.CorrLoadings(6));
    EXPECT_FALSE(session.CorrLoadings(5));
}

TEST_F(PaneSwitches, CorrelationLoadingsComeBackAtTheirPosition)
{
    pane.allows[EPaneFlag::CorrLoadings] = true;
    ASSERT_TRUE(Run(42430, 6));
    // The loadings are rebuilt without the dialog: the new pane of position 6 takes them again.
    CFakeSwitchPane rebuilt;
    rebuilt.allows[EPaneFlag::CorrLoadings] = true;
    CFakeSwitchPane other;
    other.allows[EPaneFlag::CorrLoadings] = true;
    // All positions but 6 share one pane, so a flag applied at any wrong position would show up in
    // other.
    ReapplyCorrLoadings(session, [&](int32_t k) -> ISwitchPane* { return k == 6 ? &rebuilt : &other; });
    EXPECT_TRUE(rebuilt.flags[EPaneFlag::CorrLoadings]);
    EXPECT_FALSE(other.flags[EPaneFlag::CorrLoadings]);
    // The Loadings dialog forgets every position.
    session.ForgetCorrLoadings();
    CFakeSwitchPane again;
    again.allows[EPaneFlag::CorrLoadings] = true;
    // The same pane answers for every position, so one clear flag proves that none was reapplied.
    ReapplyCorrLoadings(session, [&](int32_t) -> ISwitchPane* { return &again; });
    EXPECT_FALSE(again.flags[EPaneFlag::CorrLoadings]);
    // A position outside 0 to 6 writes nothing.
    session.SetCorrLoadings(7, true);
    EXPECT_FALSE(session.CorrLoadings(7));
}

TEST_F(PaneSwitches, CalibrationNeedsValidationShownAndWarnsWhenNothingIsLeft)
{
    pane.opt.Set_bCalibration(true);
    pane.opt.Set_bValidation(false);
    EXPECT_FALSE(Run(42514));
    EXPECT_TRUE(pane.opt.Get_bCalibration());
    EXPECT_TRUE(pane.log.empty());
    // Calibration off on a pane whose only plot is the calibration plot.
    pane.opt.Set_bValidation(true);
    // The removal brings the plot count from 1 to 0, which leads to the message box checked below.
    // The option and bCal are switched off all the same.
    ASSERT_TRUE(Run(42514));
    EXPECT_FALSE(pane.opt.Get_bCalibration());
    EXPECT_FALSE(bCal);
    EXPECT_FALSE(pane.HasPlot());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "All elements are missing");
    EXPECT_EQ(pane.log, (std::vector<std::string>{"remove 0 0", "changed"}));
    // Validation samples missing from a test-set prediction plot.
    pane.nPlots = 1;
    // The removal above left the fake with no plots, so the count is put back by hand before the
    // next case.
    pane.opt.Set_bCalibration(true);
    pane.opt.Set_bValidation(false);
    pane.nMat1 = 46;
    pane.nMat2 = 50;
    pane.nPlotID = 27;
    pane.nValidation = 2;
    ASSERT_TRUE(Run(42515));
    // back() is needed because the box from the calibration case is still first in the list.
    EXPECT_EQ(hooks.boxes.back().text, "Validation Samples are Missing");
    // The warning does not undo the switch: validation stays on.
    EXPECT_TRUE(pane.opt.Get_bValidation());
}

TEST_F(PaneSwitches, AnXYChangeBecomesEveryTypesDefault)
{
    // Radio mode (the XY toggle not allowed): Y switches to Y, X back.
    pane.allowed[CMD_SOURCE_XVAR] = pane.allowed[CMD_SOURCE_YVAR] = true;
    pane.opt.Set_bXVariables(true);
    pane.opt.Set_bYVariables(false);
    EXPECT_TRUE(IsRadioSwitch(42516, SwitchStateOf(pane, doc)));
    EXPECT_FALSE(Run(42516)); // X while X is shown: nothing
    ASSERT_TRUE(Run(42517));
    EXPECT_FALSE(pane.opt.Get_bXVariables());
    EXPECT_TRUE(pane.opt.Get_bYVariables());
    for (int32_t t = 0; t < NUM_PLOT_TYPES; ++t) {
        EXPECT_TRUE(defs.GetOptions(t).Get_bYVariables()) << t;
        EXPECT_FALSE(defs.GetOptions(t).Get_bXVariables()) << t;
    }
    ASSERT_TRUE(Run(42516));
    EXPECT_TRUE(pane.opt.Get_bXVariables());
    // The first entry comes from the switch to Y; the later switch back to X is logged behind it.
    EXPECT_EQ(pane.log.front(), "toggle Y");
    // Toggle mode: independent switches with check marks.
    pane.allowed[CMD_SOURCE_XY_TOGETHER] = true;
    // X is still shown from the step before, so with Y on as well the next command can take X away
    // and leave Y.
    pane.opt.Set_bYVariables(true);
    EXPECT_FALSE(IsRadioSwitch(42516, SwitchStateOf(pane, doc)));
    ASSERT_TRUE(Run(42516));
    EXPECT_FALSE(pane.opt.Get_bXVariables());
    // The removal is looked up third from the end because two more entries follow it; which ones
    // is left open here.
    EXPECT_EQ(pane.log[pane.log.size() - 3], "remove 2 0");
    // Three-way prediction: X- and Y-variables disabled.
    doc.nFTC = 1032;
    EXPECT_FALSE(UI(42516).bEnabled);
    EXPECT_FALSE(UI(42517).bEnabled);
}

TEST_F(PaneSwitches, ResidualsAndVariance)
{
    pane.allowed[CMD_SOURCE_YRES] = pane.allowed[CMD_SOURCE_STUD_RES] = true;
    pane.allowed[CMD_SOURCE_EXPL_VAR] = pane.allowed[CMD_SOURCE_RES_VAR] = true;
    EXPECT_TRUE(UI(42521).bEnabled);
    doc.bStudentizedPermit = false;
    EXPECT_FALSE(UI(42521).bEnabled);
    doc.bStudentizedPermit = true;
    // Without a component: Y-residuals marked and disabled, Studentized disabled.
    pane.nComponent = 0;
    // With component 0 a switch can be marked and disabled at once, so the two properties have to
    // be checked separately.
    EXPECT_EQ(UI(42520).bMarked, true);
    EXPECT_FALSE(UI(42520).bEnabled);
    EXPECT_FALSE(UI(42521).bEnabled);
    pane.nComponent = 2;
    ASSERT_TRUE(Run(42521));
    EXPECT_EQ(pane.opt.Get_nResiduals(), 2);
    EXPECT_TRUE(UI(42521).bMarked);
    ASSERT_TRUE(Run(42519));
    // The variance choice is stored as the default of the pane's type as well as being applied to
    // the pane.
    EXPECT_EQ(defs.GetOptions(PT_2V).Get_nVariance(), 2);
    EXPECT_TRUE(UI(42519).bMarked);
    // Only the two Run calls leave entries, since asking for the UI state logs nothing. The
    // variance change also sets up the plot header before reporting the change; the residual
    // change does not.
    EXPECT_EQ(pane.log,
              (std::vector<std::string>{"residuals 2", "changed", "variance 2", "header", "changed"}));
}

TEST_F(PaneSwitches, CalibrationEnablingByValidationMethod)
{
    pane.allowed[CMD_SOURCE_CAL] = pane.allowed[CMD_SOURCE_VAL] = true;
    pane.opt.Set_bValidation(true);
    struct SCase {
        int32_t nValidation, nPlotID, nFTC;
        bool bValShown, bWas, bEnabled;
    };
    // In every case but the fourth, bWas is the opposite of the expected result, so merely passing
    // the old state through would fail. The third and fourth differ only in whether validation is
    // shown, which decides the result there; the fifth shows that nFTC 1032 disables the switch
    // even with validation shown, and the last that plot 51 is enabled without it.
    for (const SCase& c : {SCase{3, 2, 1041, true, true, false}, SCase{2, 2, 1041, false, false, true},
                           SCase{0, 5, 1041, true, false, true}, SCase{0, 5, 1041, false, false, false},
                           SCase{0, 5, 1032, true, true, false}, SCase{0, 51, 1041, false, false, true}}) {
        pane.nValidation = c.nValidation;
        pane.nPlotID = c.nPlotID;
        doc.nFTC = c.nFTC;
        pane.opt.Set_bValidation(c.bValShown);
        EXPECT_EQ(UI(42514, c.bWas).bEnabled, c.bEnabled) << c.nValidation << " " << c.nPlotID;
    }
}

} // namespace
