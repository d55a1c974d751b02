// The set combo operations of the scope interface over the data-table scopes.

#include "scopes/RawDataScopeInfo.h"
#include "scopes/Scope3DInfo.h"
#include "scopes/SetComboModel.h"
#include "support/ScriptedHooks.h"

#include "ScopesFixture.h"

#include <gtest/gtest.h>

using namespace scopes_test;

namespace {

// Gives the combo tests a fresh table of six samples and four variables, a two-way scope over it
// and an empty combo. The hooks come first, so they exist before the table and scope are made and
// outlive them.
class ScopeCombo : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
    // Has to stay above scope, whose initialiser uses this pointer: members are initialised in the
    // order of their declaration and destroyed in reverse.
    std::unique_ptr<CRawData> table = TwoWay(6, 4);
    CRawDataScopeInfo scope{table.get()};
    CSetComboModel combo;
};

} // namespace

TEST(SetComboModel, SortsWithoutRegardToCaseAndSelectsByPrefix)
{
    CSetComboModel c;
    c.AddString("beta|[2]", 5);
    c.AddString("Alpha|[1]", 7);
    c.AddString("alpha two|[3]", 9);
    c.AddString("Gamma|[4]", 2);
    // Compared by characters over the whole text, "alpha two|" would come before "Alpha|", as a
    // blank sorts before "|". The expected order puts the shorter name first.
    EXPECT_EQ(Texts(c), (std::vector<std::string>{"Alpha|[1]", "alpha two|[3]", "beta|[2]", "Gamma|[4]"}));
    EXPECT_EQ(c.GetCurSel(), -1);
    EXPECT_EQ(c.GetSelectedSetName(), "");
    // The prefix is matched without regard to case and the result is the place after sorting. The
    // entry's number, 5, has moved along with its text.
    EXPECT_EQ(c.SelectString(-1, "BETA"), 2);
    EXPECT_EQ(c.GetItemData(2), 5);
    EXPECT_EQ(c.GetSelectedSetName(), "beta");
    // A prefix that no entry has leaves the selection.
    EXPECT_EQ(c.SelectString(-1, "delta"), -1);
    // A failed search answers -1 but does not clear what was selected.
    EXPECT_EQ(c.GetCurSel(), 2);
    // Inserting before the current entry keeps the same entry current.
    c.AddString("Aardvark|[1]", 11);
    // The new entry sorts to the front and moves beta from place 2 to place 3, so the stored
    // selection has to move with it.
    EXPECT_EQ(c.GetSelectedSetName(), "beta");
    // Blanks between the name and the "|" do not belong to the name.
    EXPECT_EQ(CSetComboModel::EntrySetName("Name  |[3]"), "Name");
}

TEST_F(ScopeCombo, FillListsVisibleSetsWithTheirSetNumbers)
{
    CSetList& vars = table->GetVarSets();
    // Inserted at the front so that set numbers and combo places differ: the list becomes 1
    // $hidden$, 2 All Variables, 3 $x$, 4 Empty, 5 x, 6 AllPri.
    vars.insert(vars.begin(), std::make_unique<CSet>("1-2"));
    vars.front()->SetSetType(SET_ANYVARS);
    vars.front()->SetSetName("$hidden$");
    AddSet(vars, "$x$", "1", SET_ANYVARS);  // hidden too
    AddSet(vars, "Empty", "", SET_ANYVARS); // empty: not listed
    AddSet(vars, "x", "3", SET_ANYVARS);    // a one-letter name is not hidden
    AddSet(vars, "AllPri", "1-4", SET_ALLPRIVARS);
    scope.FillVarSetCombo(&combo);
    // Left out are the two hidden sets, the empty one and the set of type SET_ALLPRIVARS, which a
    // two-way scope does not offer.
    ASSERT_EQ(combo.GetCount(), 2);
    // All Variables is the table's first set, after the hidden one: number 2.
    EXPECT_EQ(combo.GetText(0), "All Variables|[4]");
    EXPECT_EQ(combo.GetItemData(0), 2);
    EXPECT_EQ(combo.GetText(1), "x|[1]");
    // Set numbers count from 1 and include the sets that are not listed, so x keeps number 5
    // although it is the second entry.
    EXPECT_EQ(combo.GetItemData(1), 5);
    EXPECT_EQ(combo.GetCurSel(), 0);

    // A refill keeps the selection by name; once the set is gone entry 0 is taken.
    combo.SetCurSel(1);
    scope.FillVarSetCombo(&combo);
    EXPECT_EQ(combo.GetSelectedSetName(), "x");
    // Removes AllPri from the end and then the fifth set, x, which was selected. The refill finds
    // no entry of that name and falls back to the first one.
    vars.back().reset();
    vars.pop_back();
    vars.erase(vars.begin() + 4);
    scope.FillVarSetCombo(&combo);
    EXPECT_EQ(combo.GetCurSel(), 0);
}

TEST_F(ScopeCombo, EveryCaseOfTheDefaultSelection)
{
    // AddSet answers the number of the new set, counted from 1, which is the form in which the
    // table keeps its defaults.
    const int32_t nUser = AddSet(table->GetVarSets(), "Mine", "2-3", SET_ANYVARS);
    const int32_t nEmpty = AddSet(table->GetVarSets(), "Nothing", "", SET_ANYVARS);
    // Besides the valid number there are three that lead to no entry: 0 for no default, one past
    // the end of the list, and a set left out of the combo because it is empty. These fall back to
    // All Variables.
    struct Case {
        int32_t nDefault;
        const char* expected;
    } cases[] = {
        {0, "All Variables"}, {nUser, "Mine"}, {nUser + 5, "All Variables"}, {nEmpty, "All Variables"}};
    for (const Case& c : cases) {
        scope.FillVarSetCombo(&combo);
        // Moves the selection away from the first entry, so that a fallback to All Variables is a
        // visible change.
        combo.SelectString(-1, "Mine");
        table->SetDefXVarSet(c.nDefault);
        scope.SelectDefaultXVarSet(&combo);
        EXPECT_EQ(combo.GetSelectedSetName(), c.expected) << "default " << c.nDefault;
    }
    // The sample form over the sample list.
    const int32_t nSams = AddSet(table->GetSamSets(), "First three", "1-3", SET_ANYSAMS);
    table->SetDefSamSet(nSams);
    scope.FillSamSetCombo(&combo);
    scope.SelectDefaultSamSet(&combo);
    EXPECT_EQ(combo.GetSelectedSetName(), "First three");
}

TEST_F(ScopeCombo, StoreDefaultTakesThePlaceOfThatVerySet)
{
    AddSet(table->GetVarSets(), "twin", "1", SET_ANYVARS);
    const int32_t nSecond = AddSet(table->GetVarSets(), "Other", "2-4", SET_ANYVARS);
    table->SetDefXVarSet(1);
    scope.FillVarSetCombo(&combo);
    // Clears the selection that filling the combo made.
    combo.SetCurSel(-1);
    scope.StoreDefXVarSet(&combo); // nothing selected: the default stays
    EXPECT_EQ(table->GetDefXVarSet(), 1);
    combo.SelectString(-1, "Other");
    scope.StoreDefXVarSet(&combo);
    // The X and Y defaults are stored separately, even when both are taken from the same combo.
    scope.StoreDefYVarSet(&combo);
    EXPECT_EQ(table->GetDefXVarSet(), nSecond);
    EXPECT_EQ(table->GetDefYVarSet(), nSecond);
    // The set number counts from 1 and the list from 0, hence the minus one.
    EXPECT_EQ(scope.GetVarSetFromCombo(&combo), table->GetVarSets()[size_t(nSecond - 1)].get());
}

TEST_F(ScopeCombo, NullComboIsAReportedPrecondition)
{
    // Lets the three calls return after their reports, so that one test can collect them in order.
    hooks.SetContinueOnInternalError(true);
    scope.FillVarSetCombo(nullptr);
    scope.SelectDefaultSamSet(nullptr);
    EXPECT_FALSE(scope.DefineSamSet(nullptr));
    ASSERT_EQ(hooks.internalErrors.size(), 3u);
    EXPECT_NE(hooks.internalErrors[0].find("CScopeInfo::FillVarSetCombo-1"), std::string::npos);
    EXPECT_NE(hooks.internalErrors[1].find("CScopeInfo::SelectDefaultSamSet-1"), std::string::npos);
    EXPECT_NE(hooks.internalErrors[2].find("CScopeInfo::DefineSamSet-1"), std::string::npos);
}

TEST_F(ScopeCombo, DefineOffersAndSelectsTheNewSetOrLeavesTheComboOnCancel)
{
    // Without a script the editor cancels, so the first DefineSamSet must leave both the entries
    // and the selection as they were.
    ScriptedSetEditor editor;
    scope.FillSamSetCombo(&combo);
    const std::vector<std::string> before = Texts(combo);
    EXPECT_FALSE(scope.DefineSamSet(&combo));
    EXPECT_EQ(Texts(combo), before);
    EXPECT_EQ(combo.GetSelectedSetName(), "All Samples");
    ASSERT_EQ(editor.requests.size(), 1u);
    EXPECT_EQ(editor.requests[0].nDefaultSetType, SET_ANYSAMS);
    EXPECT_EQ(editor.requests[0].sDefaultSetName, "");
    EXPECT_EQ(editor.requests[0].pScope, &scope);

    // Plays a user who creates a set in the editor: the set goes into the list of the scope passed
    // with the request, and the answer names it in lower case. The combo must be filled again to
    // show it, and must find it without regard to case.
    editor.SetScript([&](const SSetEditorRequest& r, SSetEditorAnswer& a) {
        AddSet(r.pScope->GetSamSets(), "Calibration", "1-4", SET_ANYSAMS);
        a.bSetsChanged = true;
        a.sChosenSetName = "calibration";
        return true;
    });
    EXPECT_TRUE(scope.DefineSamSet(&combo));
    EXPECT_EQ(combo.GetSelectedText(), "Calibration|[4]");
    EXPECT_EQ(scope.GetSamSetFromCombo(&combo), table->GetSamSets().back().get());

    // OK on a set that is not there keeps what was selected.
    editor.SetScript([](const SSetEditorRequest&, SSetEditorAnswer& a) {
        // The editor is closed with OK, so the call answers true, but no entry matches the name
        // and the selection stays.
        a.sChosenSetName = "gone";
        return true;
    });
    EXPECT_TRUE(scope.DefineSamSet(&combo));
    EXPECT_EQ(combo.GetSelectedSetName(), "Calibration");
}

TEST(ThreeWayCombo, AllPrimarySetsOnlyInAThreeWayScope)
{
    test::ScriptedHooks hooks;
    auto x = ThreeWay(2, 3, 5);
    CRaw3DDataScopeInfo scope3(x.get(), nullptr);
    // Both scopes use the same table, so any difference between the two combos comes from the
    // scope and not from the sets.
    CRawDataScopeInfo scope2(x.get());
    CSetComboModel c3, c2;
    // The qualified call runs the base class version and bypasses the three-way filler, which is
    // tested further down.
    scope3.CScopeInfo::FillVarSetCombo(&c3);
    scope2.FillVarSetCombo(&c2);
    // Compares just the name part of an entry, so the tests need not know the member counts.
    auto has = [](const CSetComboModel& c, const std::string& name) {
        for (const auto& e : c.GetEntries())
            if (CSetComboModel::EntrySetName(e.sText) == name)
                return true;
        return false;
    };
    EXPECT_TRUE(has(c3, "All Primary Variables"));
    EXPECT_FALSE(has(c2, "All Primary Variables"));
    EXPECT_FALSE(has(c2, "All Secondary Variables"));
    EXPECT_TRUE(has(c2, "All Variables"));

    // The three-way filler offers only primary (secondary) sets.
    AddSet(x->GetVarSets(), "Pri one", "1", SET_ANYPRIVARS);
    AddSet(x->GetVarSets(), "Sec two", "1-2", SET_ANYSECVARS);
    // The three-way filler replaces the former entries: All Variables, which the base version may
    // list, must not be there afterwards.
    scope3.FillVarSetCombo(&c3);
    EXPECT_TRUE(has(c3, "Pri one"));
    EXPECT_TRUE(has(c3, "All Primary Variables"));
    EXPECT_FALSE(has(c3, "Sec two"));
    EXPECT_FALSE(has(c3, "All Variables"));
    scope3.FillSecVarSetCombo(&c3);
    EXPECT_TRUE(has(c3, "Sec two"));
    EXPECT_FALSE(has(c3, "Pri one"));
}

TEST(ThreeWayCombo, DefaultAndStoredPrimarySet)
{
    test::ScriptedHooks hooks;
    auto x = ThreeWay(2, 3, 5);
    CRaw3DDataScopeInfo scope(x.get(), nullptr);
    const int32_t nPri = AddSet(x->GetVarSets(), "Pri one", "1", SET_ANYPRIVARS);
    const int32_t nEmpty = AddSet(x->GetVarSets(), "Pri none", "", SET_ANYPRIVARS);
    const int32_t nSec = AddSet(x->GetVarSets(), "Sec two", "1-2", SET_ANYSECVARS);
    CSetComboModel c;
    // No default, an empty set that is not listed, and a number past the end of the list, as nSec
    // belongs to the last set. These choose All Primary Variables.
    for (int32_t n : {0, nEmpty, nSec + 3}) {
        scope.FillVarSetCombo(&c);
        c.SelectString(-1, "Pri one");
        // Despite its name, this default of the table is the one that the primary set functions of
        // the scope read and write.
        x->SetDefSecXVarSet(n);
        scope.SelectDefaultPriXVarSet(&c);
        EXPECT_EQ(c.GetSelectedSetName(), "All Primary Variables") << n;
    }
    x->SetDefSecXVarSet(nPri);
    scope.SelectDefaultPriXVarSet(&c);
    EXPECT_EQ(c.GetSelectedSetName(), "Pri one");

    // A secondary set in the combo is not stored as the primary default.
    x->SetDefSecXVarSet(0);
    scope.FillSecVarSetCombo(&c);
    c.SelectString(-1, "Sec two");
    // The selected set has the wrong type, so the call leaves the default at 0 instead of storing
    // the set's number.
    scope.StoreDefPriXVarSet(&c);
    EXPECT_EQ(x->GetDefSecXVarSet(), 0);
    scope.FillVarSetCombo(&c);
    c.SelectString(-1, "Pri one");
    scope.StoreDefPriXVarSet(&c);
    // The same call does store the number once the selected set is a primary one.
    EXPECT_EQ(x->GetDefSecXVarSet(), nPri);
}
