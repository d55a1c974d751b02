// The sheet base: the sets offered and preselected, the keep-out edits and their checks, and
// what OK writes back to the table.

#include "SetupFixture.h"

#include "platform/UserHooks.h"
#include "store/Directory.h"

#include <gtest/gtest.h>

using namespace setup_test;

namespace {

// Returns the entry texts in combo order. A page without a set combo gives an empty list, so a
// comparison fails cleanly and no null pointer is used.
std::vector<std::string> ItemTexts(const CAnaDlgs& s, int32_t nKey)
{
    std::vector<std::string> out;
    if (const SControlState* c = s.Controls().Get(nKey, IDC_SET_COMBO))
        for (const auto& i : c->items)
            out.push_back(i.sText);
    return out;
}

} // namespace

TEST(AnaDlgs, OffersTheTablesSetsAsNameAndSizeAndPreselectsThePredefinedOnes)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(6, 5);
    AddSet(*t, true, "Odd", "1,3,5");
    // The set has no name of its own; its type supplies the one shown. The returned number is its
    // place among the table's sets and is compared with the sheet's selection below.
    const int32_t nCont = AddSet(*t, true, "", "1-4", SET_CONTNONDESVARS);
    AddSet(*t, false, "First", "1-3");
    TestSheet s(*t);
    s.OnInitDialog();
    // Each entry is the name, a bar and the size in brackets, so the set 1,3,5 reads "Odd|[3]".
    // The set of all variables comes first.
    EXPECT_EQ(ItemTexts(s, PAGE_XVARS),
              (std::vector<std::string>{"All Variables|[5]", "Odd|[3]", "Cont Non-Design Vars|[4]"}));
    EXPECT_EQ(ItemTexts(s, PAGE_SAMPLES), (std::vector<std::string>{"All Samples|[6]", "First|[3]"}));
    // The table's default set numbers point at the all-sets; the predefined names come after them.
    t->SetDefXVarSet(0);
    // Default number 0 points at no set, so this second sheet has to fall back on the predefined
    // names.
    TestSheet s2(*t);
    s2.OnInitDialog();
    EXPECT_EQ(s2.GetXSelection(), nCont);
    EXPECT_EQ(s2.GetXSet().GetSetName(), "Cont Non-Design Vars");
    EXPECT_EQ(s2.GetSampleSet().GetSetName(), "All Samples");
    EXPECT_EQ(s2.Controls().GetCurSelName(PAGE_XVARS, IDC_SET_COMBO), "Cont Non-Design Vars");
    // There are three sets to choose from; with a single one the combo would be disabled.
    EXPECT_TRUE(s2.Controls().IsEnabled(PAGE_XVARS, IDC_SET_COMBO));
}

TEST(AnaDlgs, SelectedVariablesComeFirstAndDoNotBecomeTheDefault)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(6, 5);
    const int32_t nOdd = AddSet(*t, true, "Odd", "1,3,5");
    // The sets of selected variables and samples go ahead of the table's default, which is set to
    // "Odd" just below.
    const int32_t nSel = AddSet(*t, true, "", "2,4", SET_SELECTEDVARS);
    const int32_t nSelSams = AddSet(*t, false, "", "2-5", SET_SELECTEDSAMS);
    t->SetDefXVarSet(nOdd);
    {
        TestSheet s(*t);
        s.OnInitDialog();
        EXPECT_EQ(s.GetXSelection(), nSel);
        EXPECT_EQ(s.GetSampleSelection(), nSelSams);
        EXPECT_EQ(s.GetXSet(), CSet("2,4"));
        // Finishing and writing back are called one after the other here, without a modal run, so
        // that the table can be examined right after.
        s.FinishOk();
        s.ApplyRawDataChoices();
        EXPECT_EQ(t->GetDefXVarSet(), nOdd) << "the preferred choice is not stored";
    }
    // Choosing another set in the combo does store it.
    TestSheet s(*t);
    s.OnInitDialog();
    // Only a choice made by the user counts as a new default. Combo index 0 is the set of all
    // variables.
    s.Controls().UserSetCurSel(PAGE_XVARS, IDC_SET_COMBO, 0);
    s.OnCommand(PAGE_XVARS, IDC_SET_COMBO, SN_SELCHANGE);
    EXPECT_EQ(s.GetXSet().GetSetName(), "All Variables");
    s.ApplyRawDataChoices();
    // Set numbers start at 1, so the first combo entry is stored as 1.
    EXPECT_EQ(t->GetDefXVarSet(), 1);
}

TEST(AnaDlgs, ASingleSetIsShownButNotChoosable)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(4, 3);
    TestSheet s(*t);
    s.OnInitDialog();
    EXPECT_EQ(s.Controls().GetItemCount(PAGE_XVARS, IDC_SET_COMBO), 1);
    // With one entry there is nothing to choose, but the combo still shows which set is used.
    EXPECT_FALSE(s.Controls().IsEnabled(PAGE_XVARS, IDC_SET_COMBO));
}

TEST(AnaDlgs, KeepOutTextsArePositionsWithinThePageSet)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(8, 4);
    const int32_t nEven = AddSet(*t, false, "Even", "2,4,6,8");
    t->SetDefSamSet(nEven);
    t->GetSamProps(6)->SetKeptOut(true); // the table's mark is read when the set is chosen
    TestSheet s(*t);
    s.OnInitDialog();
    EXPECT_EQ(s.GetKeptOutSampleSet(), CSet("6"));
    // Sample 6 is the third member of 2,4,6,8, so the edit shows position 3 while the set holds
    // the number 6.
    EXPECT_EQ(s.Controls().GetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT), "3");

    s.Controls().UserSetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, " 1, 4 ");
    s.OnCommand(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, SN_CHANGE); // asks to be checked later
    // The typed text is not applied yet; the set still has its old member until the focus moves.
    EXPECT_EQ(s.GetKeptOutSampleSet(), CSet("6"));
    s.OnFocus(PAGE_SAMPLES, IDC_SET_COMBO); // the focus settles elsewhere
    // Positions 1 and 4 of 2,4,6,8 are samples 2 and 8. The new text replaces the old choice, so 6
    // is no longer kept out.
    EXPECT_EQ(s.GetKeptOutSampleSet(), CSet("2,8"));
    // The accepted text is written back in its tidy form, without the blanks.
    EXPECT_EQ(s.Controls().GetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT), "1,4");
    // The sheet marks its own copy of the sample properties, which is why the table can still
    // differ in the check below.
    EXPECT_TRUE(s.GetSamProps().GetSamProps(8)->IsKeptOut());
    EXPECT_FALSE(s.GetSamProps().GetSamProps(6)->IsKeptOut());
    EXPECT_FALSE(t->GetSamProps(8)->IsKeptOut()) << "the table changes only on OK";
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(AnaDlgs, AnInvalidKeepOutTextKeepsThePageAndTheSets)
{
    struct Case {
        const char* sText;
        int nAnswer;
        const char* sBox;
        const char* sAfter;
    };
    // A syntax error leaves the text alone. In "3,9" the position 9 lies beyond the five samples:
    // OK removes it and leaves "3", and Cancel keeps the text as typed.
    const Case cases[] = {
        {"2-x", plat::IDOK, "Syntax error:\n2-x", "2-x"},
        {"3,9", plat::IDOK,
         "One or more of the members are not found in the set.\nKeep Out of Calculation counts positions "
         "within "
         "the selected set: 1 to 5.\nOk to remove this/these member(s) from the selection ?",
         "3"},
        {"3,9", plat::IDCANCEL,
         "One or more of the members are not found in the set.\nKeep Out of Calculation counts positions "
         "within "
         "the selected set: 1 to 5.\nOk to remove this/these member(s) from the selection ?",
         "3,9"},
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        hooks.AnswerNextBox(c.nAnswer);
        auto t = MakeTable(5, 4);
        TestSheet s(*t);
        s.OnInitDialog();
        s.Controls().UserSetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, c.sText);
        // The focus is put into the edit first, so that the page change below is what leaves it
        // and sets off the check.
        s.OnFocus(PAGE_SAMPLES, IDC_KEEPOUT_EDIT);
        s.OnCommand(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, SN_CHANGE);
        // Even when the user agrees to drop the 9, the page change is refused, so the corrected
        // text can be seen first.
        EXPECT_FALSE(s.ChangePage(PAGE_XVARS)) << c.sText;
        EXPECT_EQ(s.GetActivePageId(), PAGE_SAMPLES);
        ASSERT_EQ(hooks.boxes.size(), 1u) << c.sText;
        EXPECT_EQ(hooks.boxes[0].text, c.sBox);
        EXPECT_EQ(s.Controls().GetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT), c.sAfter);
        // The corrected "3" is only in the edit so far; no sample is kept out until the text is
        // checked again.
        EXPECT_TRUE(s.GetKeptOutSampleSet().IsEmpty());
        EXPECT_EQ(s.GetFocusId(), IDC_KEEPOUT_EDIT);
    }
}

TEST(AnaDlgs, CheckSetSelectionNamesThePageAndFocusesItsControl)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(3, 2);
    TestSheet s(*t);
    s.OnInitDialog();
    EXPECT_TRUE(s.CheckSetSelection(PAGE_SAMPLES, s.GetSampleSet(), s.GetKeptOutSampleSet()));
    // All three samples are kept out, which is valid as a text, so the edit accepts it. Only the
    // later check of the selection objects.
    s.Controls().UserSetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, "1-3");
    bool bChanged = false;
    EXPECT_EQ(s.ApplyKeepOutEdit(PAGE_SAMPLES, bChanged), 1);
    EXPECT_TRUE(bChanged);
    // Moves away first, so that the check has to bring the samples page back by itself.
    s.ChangePage(PAGE_XVARS);
    EXPECT_FALSE(s.CheckSetSelection(PAGE_SAMPLES, s.GetSampleSet(), s.GetKeptOutSampleSet()));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "All samples kept out of analysis.");
    EXPECT_EQ(hooks.boxes[0].type, plat::MB_OK | plat::MB_ICONINFORMATION);
    EXPECT_EQ(s.GetActivePageId(), PAGE_SAMPLES);
    EXPECT_EQ(s.GetFocusId(), IDC_KEEPOUT_EDIT);
    // With no set at all the fault lies in the choice of the set, so the focus goes to the combo
    // and not to the keep-out edit.
    EXPECT_FALSE(s.CheckSetSelection(PAGE_XVARS, CSet(), CSet()));
    EXPECT_EQ(hooks.boxes.back().text, "No x-variable set selected.");
    EXPECT_EQ(s.GetFocusId(), IDC_SET_COMBO);
}

TEST(AnaDlgs, MultiLevelCategoryVariablesAreKeptOutAfterTheUserAgrees)
{
    auto t = MakeTable(4, 5);
    // Variables 2 and 4 become category variables with three levels, one more than the analysis
    // accepts.
    for (int v : {2, 4}) {
        CVarProps* p = t->GetXVarProps(v);
        p->SetDataType(DT_CATEGORY);
        p->SetVarLevelType(VL_N_LEVEL);
        for (const char* l : {"a", "b", "c"})
            p->AddCatLevel(l);
    }
    // Both answers run on the same table. The question comes up the second time too, so agreeing
    // in the first round changed the sheet's set and not the table.
    for (int nAnswer : {plat::IDOK, plat::IDCANCEL}) {
        test::ScriptedHooks hooks;
        hooks.AnswerNextBox(nAnswer);
        TestSheet s(*t);
        CSet kept;
        const CSet set("1-5");
        EXPECT_EQ(s.RemoveCatVariables(PAGE_XVARS, set, kept, true, true), nAnswer == plat::IDOK ? 1 : 0);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text,
                  "Only 2-level category variables can be in the selected variable set.\n\n"
                  "The following N-level category variables will be kept out:\n    2,4");
        EXPECT_EQ(kept, nAnswer == plat::IDOK ? CSet("2,4") : CSet());
        // Agreeing also marks the edit as changed, so that its text follows the set; after Cancel
        // there is nothing to update.
        EXPECT_EQ(s.IsKeepOutEditChanged(PAGE_XVARS), nAnswer == plat::IDOK);
    }
}

TEST(AnaDlgs, OkWritesTheChoicesBackAndTheSectionExists)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(6, 3);
    TestSheet s(*t);
    // The section is there as soon as the sheet is constructed, before it is opened.
    EXPECT_TRUE(t->GetDataDefsDirectory().DirectoryExists("DIALOG\\ANALYSIS"));
    ScriptedRunner runner([](CSheetModel& m) {
        // The text is still unchecked when OK is pressed, so OK has to settle it before it closes
        // the sheet.
        m.Controls().UserSetText(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, "2");
        m.OnCommand(PAGE_SAMPLES, IDC_KEEPOUT_EDIT, SN_CHANGE);
        m.OnCommand(0, SHEET_IDOK, SN_CLICKED);
    });
    EXPECT_EQ(s.DoModal(), plat::IDOK);
    EXPECT_EQ(s.GetResultFlags(), SHEET_CLOSED_OK);
    // Only now does the table itself carry the mark, because OK writes the sheet's copy back.
    EXPECT_TRUE(t->GetSamProps(2)->IsKeptOut());
    // In the set of all samples the position and the number are both 2, so the value looks the
    // same in either form.
    EXPECT_EQ(s.GetKeptOutSampleSet(), CSet("2")); // a position
    ASSERT_NE(s.GetCalculator(), nullptr);
    EXPECT_TRUE(s.GetCalculator()->GetWarningsOn());
}
