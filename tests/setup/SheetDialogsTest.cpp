// The sheet base's own dialogs through their hooks: "&Weights..." edits the used variables'
// weights in the working copies and updates the weight line; "&Select..." puts the chosen
// members into the keep-out edit as positions.

#include "PcaRegFixture.h"
#include "SetupFixture.h"

#include "options/WeightsDlg.h"

#include <gtest/gtest.h>

using namespace setup_test;

namespace {

/// Installs the two hooks for the lifetime of the object.
struct HookScope {
    // Both hooks are static on CAnaDlgs, so one installed hook serves every sheet in the program.
    // A test that needs just one dialog passes {} for the other.
    HookScope(CAnaDlgs::WeightsEditor w, CAnaDlgs::KeepOutSelector k)
    {
        CAnaDlgs::SetWeightsEditor(std::move(w));
        CAnaDlgs::SetKeepOutSelector(std::move(k));
    }
    ~HookScope()
    {
        // The installed lambdas capture locals of the test by reference. Left installed, they
        // would be called by a later test with references to variables that are gone. This also
        // removes a hook that the test body installed over the first one.
        CAnaDlgs::SetWeightsEditor({});
        CAnaDlgs::SetKeepOutSelector({});
    }
};

// Imitates typing in two steps: the text goes into the control model, then the SN_CHANGE
// notification tells the sheet that the edit has changed.
void TypeKeepOut(CAnaDlgs& s, int32_t nKey, const std::string& sText)
{
    s.Controls().UserSetText(nKey, IDC_KEEPOUT_EDIT, sText);
    s.OnCommand(nKey, IDC_KEEPOUT_EDIT, SN_CHANGE);
}

} // namespace

// Follows a weight from the dialog's edits through OnUpdate and OnOK into the sheet's own variable
// properties. Both ends are checked: the copies hold the new weight, the table still holds the old
// one.
TEST(SheetDialogs, WeightsOfTheUsedVariablesReachTheWorkingCopiesAndTheWeightLine)
{
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope core;
    auto t = MakeTable(6, 5);
    AddSet(*t, true, "", "1-5", SET_CONTNONDESVARS);
    TestSheet s(*t);
    s.OnInitDialog();
    TypeKeepOut(s, PAGE_XVARS, "2");
    // Fixes the starting point, so that the line compared after the dialog can only have changed
    // through it.
    ASSERT_EQ(s.Controls().GetText(PAGE_XVARS, IDC_WEIGHT_SUMMARY), "All 1.0");

    std::vector<int32_t> rowsSeen;
    int nRuns = 0;
    HookScope hook(
        [&](CAnaDlgs&, int32_t nKey, CWeightsDlg& dlg) {
            // The expectations inside the hook prove nothing if the hook is never called, hence
            // the count that is checked after the click.
            ++nRuns;
            EXPECT_EQ(nKey, PAGE_XVARS);
            for (int32_t r = 0; r < dlg.GetRowCount(); ++r)
                rowsSeen.push_back(dlg.GetRowVarNo(r));
            // The choice of rows comes before OnUpdate, because the update writes the weight to
            // the chosen rows. Variables 1 and 5 are compared later to show that both ends of the
            // list were reached.
            dlg.OnAll();
            dlg.SetMethod(CWeightsDlg::M_SDEV);
            dlg.SetEditText(CWeightsDlg::IDC_EDIT_A, "2.00");
            dlg.SetEditText(CWeightsDlg::IDC_EDIT_B, "0.50");
            EXPECT_TRUE(dlg.OnUpdate());
            // The hook's return value is the dialog's answer: true lets the sheet take the weights
            // over, false counts as Cancel.
            return dlg.OnOK();
        },
        {});
    s.OnCommand(PAGE_XVARS, IDC_WEIGHTS, SN_CLICKED);
    EXPECT_EQ(nRuns, 1);
    // The kept-out variable 2 is offered for nothing: the keep-out edit was applied first.
    EXPECT_EQ(rowsSeen, (std::vector<int32_t>{1, 3, 4, 5}));
    EXPECT_EQ(s.Controls().GetText(PAGE_XVARS, IDC_WEIGHT_SUMMARY), "All 2.00/(SDev + 0.50)");
    const CWeight w1 = s.GetVarProps().GetVarProps(1)->GetWeight();
    // Code 2 is the SDev form with A = 2.00 and B = 0.50, the same numbers that the weight line
    // shows as "All 2.00/(SDev + 0.50)".
    EXPECT_EQ(w1, CWeight(2, 2.0f, 0.5f));
    EXPECT_EQ(s.GetVarProps().GetVarProps(5)->GetWeight(), w1);
    EXPECT_EQ(s.GetVarProps().GetVarProps(2)->GetWeight().GetCode(), 1);
    // The table is unchanged until OK.
    EXPECT_EQ(t->GetXVarProps(1)->GetWeight().GetCode(), 1);
}

TEST(SheetDialogs, WeightsCancelledOrRefusedKeepTheWeightLine)
{
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope core;
    auto t = MakeTable(6, 5);
    AddSet(*t, true, "", "1-5", SET_CONTNONDESVARS);
    TestSheet s(*t);
    s.OnInitDialog();
    HookScope hook(
        [&](CAnaDlgs&, int32_t, CWeightsDlg& dlg) {
            dlg.OnAll();
            dlg.SetMethod(CWeightsDlg::M_CONST);
            dlg.SetEditText(CWeightsDlg::IDC_EDIT_CONST, "3.00");
            // The update has already run when the hook answers false, so the dialog holds 3.00 at
            // that moment. The sheet must still drop it.
            dlg.OnUpdate();
            return false; // Cancel
        },
        {});
    s.OnCommand(PAGE_XVARS, IDC_WEIGHTS, SN_CLICKED);
    EXPECT_EQ(s.Controls().GetText(PAGE_XVARS, IDC_WEIGHT_SUMMARY), "All 1.0");
    // The summary code 1 is the one shown as "All 1.0". Asking the properties directly shows that
    // the values, not just the text, stayed as they were.
    EXPECT_EQ(s.GetVarProps().GetWeightSummary(CSet("1-5"), CSet()), 1);

    // An invalid keep-out text stops the button: the dialog does not open.
    int nRuns = 0;
    // Replaces the cancelling hook. This one would answer true if called, so nRuns staying 0 is
    // what proves that the dialog was not opened.
    CAnaDlgs::SetWeightsEditor([&](CAnaDlgs&, int32_t, CWeightsDlg&) { return ++nRuns > 0; });
    TypeKeepOut(s, PAGE_XVARS, "1-2;4");
    s.OnCommand(PAGE_XVARS, IDC_WEIGHTS, SN_CLICKED);
    EXPECT_EQ(nRuns, 0);
    // back() on an empty list is undefined, so the test has to stop here if no message box came
    // up.
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text, "Syntax error:\n1-2;4");
}

TEST(SheetDialogs, SelectedKeepOutMembersBecomePositionsInTheEdit)
{
    test::ScriptedHooks hooks;
    pcareg_test::CoreScope core;
    auto t = MakeTable(8, 6);
    // The returned position identifies the set in the combo box, where it is the item data that
    // SelectByData looks for.
    const int32_t nOdd = AddSet(*t, false, "Even", "2,4,6,8");
    TestSheet s(*t);
    s.OnInitDialog();
    ASSERT_TRUE(s.Controls().SelectByData(PAGE_SAMPLES, IDC_SET_COMBO, nOdd));
    // Selecting in the control model does not by itself tell the sheet; the notification makes it
    // switch to the new set.
    s.OnCommand(PAGE_SAMPLES, IDC_SET_COMBO, SN_SELCHANGE);

    CSet offered;
    CSet before;
    // keptOut works in both directions: it arrives with the members kept out so far and leaves
    // with the new choice. Both are sample numbers, not positions.
    HookScope hook({}, [&](CAnaDlgs&, int32_t nKey, const CSet& set, CSet& keptOut) {
        EXPECT_EQ(nKey, PAGE_SAMPLES);
        offered = set;
        before = keptOut;
        keptOut = CSet("6,8");
        return true;
    });
    s.OnCommand(PAGE_SAMPLES, IDC_SELECT_KEEPOUT, SN_CLICKED);
    EXPECT_EQ(offered.GetIntervalString(), "2,4,6,8");
    EXPECT_TRUE(before.IsEmpty());
    // Samples 6 and 8 are the third and fourth of the set.
    EXPECT_EQ(s.Controls().GetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT), "3-4");
    // Before OK the getter gives sample numbers (6,8) while the edit shows positions (3-4). The
    // two must not be mixed up when the set has gaps.
    EXPECT_EQ(s.GetKeptOutSampleSet().GetIntervalString(), "6,8");

    // Cancel changes nothing.
    CAnaDlgs::SetKeepOutSelector([](CAnaDlgs&, int32_t, const CSet&, CSet& keptOut) {
        // The set is changed although the answer is false, so a sheet that used it without looking
        // at the answer would fail the checks below.
        keptOut = CSet("2");
        return false;
    });
    s.OnCommand(PAGE_SAMPLES, IDC_SELECT_KEEPOUT, SN_CLICKED);
    EXPECT_EQ(s.Controls().GetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT), "3-4");
    EXPECT_EQ(s.GetKeptOutSampleSet().GetIntervalString(), "6,8");
}
