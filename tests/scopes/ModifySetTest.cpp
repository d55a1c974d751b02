// "Modify Set": special intervals, the field corrections, the simplified interval, the name and
// interval checks of OK, the effects and the design variables, the category-level mode, the
// maxima of the three-way forms.

#include "scopes/Scope3DInfo.h"
#include "sets/InteractionTermSet.h"
#include "support/ScriptedHooks.h"

#include "SetDlgsFixture.h"

#include <gtest/gtest.h>

using namespace scopes_test;
using namespace setdlgs_test;

namespace {

using M = CModifySetDlg;

// Text of the newest message box. With no box it returns an empty text, so a comparison fails
// normally, where back() on an empty vector would be undefined behaviour.
std::string LastBox(const test::ScriptedHooks& h)
{
    return h.boxes.empty() ? std::string() : h.boxes.back().text;
}

} // namespace

TEST(ModifySet, SpecialIntervals)
{
    test::ScriptedHooks hooks;
    // One run of the special interval. nSpecial is the radio button to press, with -1 for none,
    // and sEvery and sFrom are the step and the start, used by button 2.
    struct Case {
        int nVars;
        int nSpecial;
        const char* sEvery;
        const char* sFrom;
        const char* sExpected;
    };
    // Every third from 2 among ten gives 2, 5, 8, as 11 is past the end; from 9 just 9 is left. A
    // step of 1 is below the least step of 2 and a step of 11 is above the ten variables, so both
    // give an empty interval. All of a single variable is written "1", not "1-1".
    const Case cases[] = {
        {10, 2, "3", "2", "2,5,8"}, {10, 2, "3", "9", "9"},         {10, 2, "1", "1", ""},
        {10, 2, "11", "1", ""},     {10, 2, "2", "1", "1,3,5,7,9"}, {1, 0, "", "", "1"},
        {50, 0, "", "", "1-50"},    {10, -1, "", "", ""},
    };
    for (const Case& c : cases) {
        auto t = TwoWay(4, c.nVars);
        CRawDataScopeInfo scope(t.get());
        M dlg(&scope, "Modify Variable Set", true, false);
        // Preset so that an empty expected interval proves that the update replaced the text.
        dlg.m_sInterval = "1";
        dlg.OnInitDialog();
        // Update stays disabled while no special interval has been chosen.
        EXPECT_FALSE(dlg.IsEnabled(M::IDC_UPDATE));
        if (c.nSpecial >= 0)
            dlg.OnRadio(c.nSpecial);
        EXPECT_EQ(dlg.IsEnabled(M::IDC_EVERY), c.nSpecial == 2);
        dlg.m_sEvery = c.sEvery;
        dlg.m_sFrom = c.sFrom;
        // Called directly, so the case without a radio button also runs it and gets an empty
        // interval in place of the "1".
        dlg.OnUpdate();
        EXPECT_EQ(dlg.m_sInterval, c.sExpected) << c.nVars << " " << c.sEvery << " " << c.sFrom;
    }
    // "Every" with a field that is no number beeps and leaves the interval.
    auto t = TwoWay(4, 10);
    CRawDataScopeInfo scope(t.get());
    M dlg(&scope, "x", true, false);
    dlg.OnInitDialog();
    // The "Every" button, pressed first so that the update below reads the step field.
    dlg.OnRadio(2);
    dlg.m_sInterval = "4";
    dlg.m_sEvery = "x";
    dlg.OnUpdate();
    EXPECT_TRUE(dlg.TakeBeep());
    EXPECT_EQ(dlg.m_sInterval, "4");
}

TEST(ModifySet, FieldCorrections)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(10, 3);
    CRawDataScopeInfo scope(t.get());
    M dlg(&scope, "Modify Sample Set", false, false);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.GetMaxVecNo(), 10);
    // A number above the least stays, lowered to the last vector; anything else becomes the least
    // (2 for N, 1 for M), which the field shows: a letter, a sign and a decimal comma alike.
    const std::pair<const char*, const char*> every[] = {
        {"0", "2"}, {"1", "2"},   {"", "2"},    {"5", "5"},  {"50", "10"},  {" 7 ", "7"},
        {"x", "2"}, {"2,5", "2"}, {"2.5", "2"}, {"-3", "2"}, {"1 0", "10"},
    };
    // The table has ten samples, so 50 is lowered to 10. Blanks are dropped even between digits,
    // which turns "1 0" into 10.
    for (const auto& [in, out] : every) {
        dlg.m_sEvery = in;
        dlg.OnKillFocusEvery();
        EXPECT_EQ(dlg.m_sEvery, out) << in;
    }
    const std::pair<const char*, const char*> from[] = {{"0", "1"}, {"3", "3"},   {"20", "10"},
                                                        {"x", "1"}, {"2,5", "1"}, {"-3", "1"}};
    // The case "2,5" shows that a text with a wrong character is refused as a whole: reading up to
    // the comma would give 2, but the field falls back to 1.
    for (const auto& [in, out] : from) {
        dlg.m_sFrom = in;
        dlg.OnKillFocusFrom();
        EXPECT_EQ(dlg.m_sFrom, out) << in;
    }
    // The corrections are silent; they change the field and show no message.
    EXPECT_TRUE(hooks.boxes.empty());
    // The spins' int ranges reach the whole table, not a 16-bit bound.
    auto big = TwoWay(70000, 1);
    CRawDataScopeInfo bigScope(big.get());
    M bigDlg(&bigScope, "x", false, false);
    // 70000 is above 65535, the largest unsigned 16-bit number, so a range kept in 16 bits would
    // fail here.
    EXPECT_EQ(bigDlg.GetSpinMax(bigDlg.GetEveryMin()), 70000);
}

TEST(ModifySet, IntervalIsSimplifiedWithinTheTable)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(4, 100);
    CRawDataScopeInfo scope(t.get());
    M dlg(&scope, "Modify Variable Set", true, false);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.CtrlText(M::IDC_INTERVAL_GROUP), "Interval (valid range is 1 through 100)");
    // The overlapping ranges 1-5 and 3-8 join into 1-8, and 200 is dropped because the table has
    // 100 variables.
    dlg.m_sInterval = "1-5,3-8,200";
    dlg.OnKillFocusInterval();
    EXPECT_EQ(dlg.m_sInterval, "1-8");
    // A text that is no interval is left for OK to refuse.
    dlg.m_sInterval = "1-3,a";
    dlg.OnKillFocusInterval();
    EXPECT_EQ(dlg.m_sInterval, "1-3,a");
}

TEST(ModifySet, OkChecksNameThenInterval)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(4, 10);
    // The existing set that the case "ABC" collides with, which shows that names are compared
    // without regard to case.
    AddSet(t->GetVarSets(), "abc", "1-2", SET_ANYVARS);
    CRawDataScopeInfo scope(t.get());
    struct Case {
        const char* sName;
        const char* sInterval;
        bool bOk;
        const char* sMessage;
        // The control that must get the focus after a refusal; unused in the accepted cases.
        int nFocus;
        // Character position in that control, counted from 0: in "1-3,a" the letter stands at 4.
        int32_t nFrom;
    };
    // The "|" is refused in names because the combo texts use it to separate the set name from the
    // member count. "5-12" is refused as a whole and not trimmed to 5-10, unlike an out-of-range
    // number when the field loses the focus. An empty interval is accepted.
    const Case cases[] = {
        {"  ", "1", false, "No set name specified", M::IDC_NAME, 0},
        {"ABC", "1", false, "Variable set ABC already exists.\nPlease use a different name", M::IDC_NAME, 0},
        {"A|B", "1", false, "The set name contains an invalid character, \"|\". Please retype", M::IDC_NAME,
         0},
        {"x", "1-3,a", false, "You have specified an invalid set interval. Please retype", M::IDC_INTERVAL,
         4},
        {"x", "5-12", false, "Set interval must be within the range 1 - 10.\nPlease retype", M::IDC_INTERVAL,
         0},
        {"  abcd  ", "2-4", true, "", 0, 0},
        {"e", "", true, "", 0, 0},
    };
    for (const Case& c : cases) {
        M dlg(&scope, "New Variable Set", true, true);
        dlg.OnInitDialog();
        // Discards a focus request left by the initialisation, so that the one read after OnOK
        // belongs to OnOK.
        dlg.TakeFocusRequest();
        const size_t nBoxes = hooks.boxes.size();
        dlg.m_sSetName = c.sName;
        dlg.m_sInterval = c.sInterval;
        EXPECT_EQ(dlg.OnOK(), c.bOk) << c.sName;
        // An accepted dialog shows no message, so there is neither a text nor a focus request to
        // compare.
        if (c.bOk) {
            EXPECT_EQ(hooks.boxes.size(), nBoxes);
            continue;
        }
        EXPECT_EQ(LastBox(hooks), c.sMessage);
        const M::SFocusRequest f = dlg.TakeFocusRequest();
        EXPECT_EQ(f.nId, c.nFocus) << c.sName;
        EXPECT_EQ(f.nFrom, c.nFrom) << c.sName;
    }
    // The name is tested and handed back without its blanks.
    M dlg(&scope, "New Variable Set", true, true);
    dlg.OnInitDialog();
    dlg.m_sSetName = "  abcd  ";
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(dlg.m_sSetName, "abcd");
    // The data type comes from the combo.
    dlg.m_nDataTypeSel = 1;
    // OnOK can run again on the same dialog; this time it carries the combo's selection over into
    // m_nDataType.
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(dlg.m_nDataType, 1);
}

TEST(ModifySet, EffectsFollowTheMembersAndSpareDesignVariables)
{
    test::ScriptedHooks hooks;
    {
        // Ten variables, of which 1 to 3 are design variables. The interval 2-10 therefore
        // contains two of them, and 4-6 contains none.
        auto t = Designed(4, 10, 3);
        CRawDataScopeInfo scope(t.get());
        ASSERT_EQ(scope.GetNumDesignVars(), 3);
        M dlg(&scope, "Modify Variable Set", true, false);
        dlg.OnInitDialog();
        int nSelectorRuns = 0;
        // The selector counts its runs and accepts. It refers to the local counter, so it is
        // removed again before this block ends.
        CModifySetDlg::SetEffectsSelector([&](CScopeInfo&, CSet&) { return ++nSelectorRuns > 0; });
        dlg.m_sInterval = "2-10";
        dlg.OnSelectEffects();
        EXPECT_EQ(LastBox(hooks),
                  "The current set interval contains 2 design variable(s).\nYou are not allowed to "
                  "select effects on sets with design variables");
        EXPECT_EQ(dlg.TakeFocusRequest().nId, M::IDC_INTERVAL);
        // The refusal comes before the selector is started, not after it has answered.
        EXPECT_EQ(nSelectorRuns, 0);
        dlg.m_sInterval = "";
        dlg.OnSelectEffects();
        EXPECT_EQ(LastBox(hooks),
                  "You must enter a set interval before selecting interaction and square effects");
        dlg.m_sInterval = "4-6";
        dlg.OnSelectEffects();
        EXPECT_EQ(nSelectorRuns, 1);
        CModifySetDlg::SetEffectsSelector({});
    }

    // Terms over positions 1..5 of members 1..5: (1,2), (3,4) and the square of 5.
    auto t = TwoWay(4, 10);
    CRawDataScopeInfo scope(t.get());
    M dlg(&scope, "Modify Variable Set", true, false);
    dlg.m_sInterval = "1-5";
    // A term is two positions followed by 0, and two equal positions mean a square: 5, 5, 0 is
    // V5**2. The array is set before OnInitDialog, which builds the list of effect names from it.
    dlg.m_VarInteractions.GetTermArray() = {1, 2, 0, 3, 4, 0, 5, 5, 0};
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_Effects, (std::vector<std::string>{"V1*V2", "V3*V4", "V5**2"}));
    // Member 2 leaves: its term goes, the others are renumbered within the new set.
    dlg.m_sInterval = "1,3-5";
    dlg.OnKillFocusInterval();
    EXPECT_EQ(dlg.m_VarInteractions.GetTermArray(), (std::vector<uint32_t>{2, 3, 0, 4, 4, 0}));
    EXPECT_EQ(dlg.m_Effects, (std::vector<std::string>{"V3*V4", "V5**2"}));
    // The effect selection changes the terms.
    CModifySetDlg::SetEffectsSelector([](CScopeInfo&, CSet& set) {
        // The selector receives a set that already carries the dialog's present interval and its
        // renumbered terms.
        EXPECT_EQ(set.GetIntervalString(), "1,3-5");
        EXPECT_EQ(set.GetVarInteractions().GetTermArray(), (std::vector<uint32_t>{2, 3, 0, 4, 4, 0}));
        // Position 1 holds variable 1, so the single new term is its square, V1**2.
        set.GetVarInteractions().GetTermArray() = {1, 1, 0};
        return true;
    });
    dlg.OnSelectEffects();
    CModifySetDlg::SetEffectsSelector({});
    EXPECT_EQ(dlg.m_Effects, (std::vector<std::string>{"V1**2"}));
    // An empty interval drops every term.
    dlg.m_sInterval = "";
    // Terms refer to positions among the members, so none can remain once there are no members.
    dlg.OnKillFocusInterval();
    EXPECT_TRUE(dlg.m_VarInteractions.IsEmpty());
    EXPECT_TRUE(dlg.m_Effects.empty());
}

TEST(ModifySet, ControlsOfSampleSetsAndReadOnly)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(6, 3);
    MakeCategory(*t, 2, {"Low", "High"}, {0, 1, 0, 1, 1, 0});
    // The set is built in a lambda called on the spot, because its type has to be set before the
    // scope takes it.
    SelectionScope scope(t.get(), [] {
        CSet s("2-3");
        s.SetSetType(SET_ANYSAMS);
        return s;
    }());
    {
        // A new sample set: the first flag tells variables from samples, the second new from
        // existing.
        M dlg(&scope, "New Sample Set", false, true);
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.CtrlText(M::IDC_ALL), "&All samples");
        EXPECT_EQ(dlg.CtrlText(M::IDC_EFFECTS_GROUP), "Advanced");
        EXPECT_FALSE(dlg.IsShown(M::IDC_DATATYPE));
        EXPECT_FALSE(dlg.IsShown(M::IDC_SELECT_EFFECTS));
        EXPECT_TRUE(dlg.IsEnabled(M::IDC_SELECTED)); // a sample selection in a sample-set dialog
        EXPECT_TRUE(dlg.IsEnabled(M::IDC_CATVARSETS));
        EXPECT_FALSE(dlg.IsEnabled(M::IDC_CATVAR));
        ASSERT_EQ(dlg.m_CatVars.size(), 1u);
        EXPECT_EQ(dlg.m_CatVars[0].sText, "V2 (2)");
        // The entry's data is the column number of the category variable, not its place in the
        // list.
        EXPECT_EQ(dlg.m_CatVars[0].nData, 2);
        // The second button takes the selection held by the scope, here samples 2 to 3.
        dlg.OnRadio(1);
        dlg.OnUpdate();
        EXPECT_EQ(dlg.m_sInterval, "2-3");
        // Category-level mode: the name and interval are not tested.
        dlg.OnCreateCatVarSets(true);
        EXPECT_TRUE(dlg.IsEnabled(M::IDC_CATVAR));
        EXPECT_FALSE(dlg.IsEnabled(M::IDC_NAME));
        // An empty name would be refused in the normal mode. Here the missing category variable is
        // the one thing complained about.
        dlg.m_sSetName = "";
        dlg.m_nCatVarSel = -1;
        EXPECT_FALSE(dlg.OnOK());
        EXPECT_EQ(LastBox(hooks), "No category variable is selected");
        dlg.m_nCatVarSel = 0;
        EXPECT_TRUE(dlg.OnOK());
        // List entry 0 is translated into its column number, 2, which is what a caller needs for
        // creating the level sets.
        EXPECT_EQ(dlg.m_nCatVarNo, 2);
    }
    {
        // A variable-set dialog does not offer a sample selection; read-only shows "Close".
        M dlg(&scope, "Variable Set Properties", true, false);
        // Set before OnInitDialog, because that is where the controls are shown, hidden and
        // enabled accordingly.
        dlg.SetReadOnly();
        dlg.OnInitDialog();
        EXPECT_FALSE(dlg.IsEnabled(M::IDC_SELECTED));
        EXPECT_FALSE(dlg.IsShown(M::IDC_CATVARSETS));
        EXPECT_FALSE(dlg.IsShown(M::IDC_OK));
        EXPECT_EQ(dlg.CtrlText(M::IDC_CANCEL), "Close");
        EXPECT_FALSE(dlg.IsEnabled(M::IDC_SELECT));
        EXPECT_FALSE(dlg.IsEnabled(M::IDC_EVERY_RADIO));
        // OK is hidden in this mode, and calling it directly is refused as well.
        EXPECT_FALSE(dlg.OnOK());
    }
    // A new sample set of a table without category variables cannot ask for level sets.
    auto plain = TwoWay(6, 3);
    CRawDataScopeInfo plainScope(plain.get());
    M dlg(&plainScope, "New Sample Set", false, true);
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.IsEnabled(M::IDC_CATVARSETS));
}

TEST(ModifySet, GridSelectionAndThreeWayMaxima)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(4, 10);
    CRawDataScopeInfo scope(t.get());
    CSet offered;
    // The runner starts from the interval typed in the dialog and answers with a number beyond the
    // ten variables.
    SetGridSelectorRunner([&](const SGridSelectRequest& r, CSet& sel) {
        // Copied by value, as the check on it runs after the dialog's call has returned.
        offered = *r.pCandidates;
        EXPECT_EQ(sel.GetIntervalString(), "2");
        sel = CSet("3-4,12");
        return true;
    });
    M dlg(&scope, "Modify Variable Set", true, false);
    dlg.OnInitDialog();
    dlg.m_sInterval = "2";
    dlg.OnSelect();
    // The whole table is offered, not just the members already chosen.
    EXPECT_EQ(offered.GetIntervalString(), "1-10");
    // The 12 is dropped and the rest of the answer is kept.
    EXPECT_EQ(dlg.m_sInterval, "3-4");
    EXPECT_EQ(dlg.TakeFocusRequest().nId, M::IDC_INTERVAL);
    // The runner refers to the local set above, so it is removed as soon as it has been used.
    SetGridSelectorRunner({});

    auto x = ThreeWay(2, 3, 5);
    auto y = TwoWay(5, 4);
    CRaw3DDataScopeInfo s3(x.get(), y.get());
    // The set type decides which count limits the numbers: the two primary variables here, the
    // three secondary ones next.
    EXPECT_EQ(M(&s3, "x", true, true, SET_ANYPRIVARS).GetMaxVecNo(), 2);
    EXPECT_EQ(M(&s3, "x", true, true, SET_ANYSECVARS).GetMaxVecNo(), 3);
    // In a three-way scope SET_ANYVARS means the Y table, so the limit is its four variables and
    // not the six matrix columns of X.
    EXPECT_EQ(M(&s3, "x", true, true, SET_ANYVARS).GetMaxVecNo(), 4);
    EXPECT_EQ(M(&s3, "x", false, true, SET_ANYSAMS).GetMaxVecNo(), 5);
    // Any other scope with the variable-set type: its variables.
    EXPECT_EQ(M(&scope, "x", true, true, SET_ANYVARS).GetMaxVecNo(), 10);
    // The three-way form shows no effects.
    M d3(&s3, "x", true, true, SET_ANYPRIVARS);
    d3.OnInitDialog();
    EXPECT_FALSE(d3.IsEnabled(M::IDC_SELECT_EFFECTS));
}
