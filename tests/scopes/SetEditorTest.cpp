// "Set Editor": the rows it lists by orientation and kind, Add's free names, Remove's question,
// Properties (read-only for predefined sets; the set keeps its place in its list), category-level
// sets, the chosen set name, Cancel restoring the lists and the defaults, and the three-way mode.

#include "base/Exceptions.h"
#include "scopes/Scope3DInfo.h"
#include "support/ScriptedHooks.h"

#include "SetDlgsFixture.h"

#include <gtest/gtest.h>

using namespace scopes_test;
using namespace setdlgs_test;

namespace {

using E = CSetEditorDlg;

// Keeps the order of the rows, so comparing the result with a list checks sorting as well as
// content.
std::vector<std::string> RowNames(const E& dlg)
{
    std::vector<std::string> out;
    for (const E::SRow& r : dlg.GetRows())
        out.push_back(r.sName);
    return out;
}

// The match is exact and the result is a 0-based index, or -1 when no entry has that text.
int EntryOf(const std::vector<E::SEntry>& entries, const std::string& s)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].sText == s)
            return int(i);
    return -1;
}

// Switches the orientation first and looks up the type only afterwards, in the entries that then
// apply. It returns void because ASSERT_GE needs that, and a failed assertion leaves only this
// helper: the calling test goes on.
void Show(E& dlg, const char* sOrientation, const char* sType = "Userdefined")
{
    const int o = EntryOf(dlg.GetOrientationEntries(), sOrientation);
    ASSERT_GE(o, 0) << sOrientation;
    dlg.OnSelChangeOrientation(o);
    dlg.OnSelChangeType(EntryOf(dlg.GetTypeEntries(), sType));
}

} // namespace

TEST(SetEditor, ListsSortedRowsOfTheShownKind)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(6, 10);
    // The sets are appended out of alphabetical order, with a "$hidden$" one among them, so the
    // expected rows prove both the sorting and the leaving out of that name.
    AddSet(t->GetVarSets(), "beta", "1-10", SET_ANYVARS);
    AddSet(t->GetVarSets(), "$hidden$", "1", SET_ANYVARS);
    AddSet(t->GetVarSets(), "Alpha", "2,4", SET_ANYVARS);
    // AddSet gives a 1-based number, so one is taken off to index the list. The append is finished
    // before the subscript reads the list, so the pointer is to the new set.
    auto* withTerms =
        t->GetVarSets()[size_t(AddSet(t->GetVarSets(), "gamma", "1-10", SET_ANYVARS) - 1)].get();
    // Each term ends with a zero: 1,2 then 3,3 then 4,5 makes three terms. With the ten members of
    // "1-10" the size column reads "10+3".
    withTerms->GetVarInteractions().GetTermArray() = {1, 2, 0, 3, 3, 0, 4, 5, 0};
    // The last set is still "gamma", so the flag must be set before the sample set is added only
    // for reading ease; what matters is that no further variable set comes between.
    t->GetVarSets().back()->SetSpectraFlag(1);
    AddSet(t->GetSamSets(), "S", "1-3", SET_ANYSAMS);
    CRawDataScopeInfo scope(t.get());
    E dlg(&scope, SET_ANYVARS, "");
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.IsThreeWayMode());
    ASSERT_EQ(dlg.GetOrientationEntries().size(), 2u);
    EXPECT_EQ(dlg.GetOrientationEntries()[0].sText, "Sample Sets");
    EXPECT_EQ(dlg.GetOrientationEntries()[dlg.GetOrientationSel()].sText, "Variable Sets");
    EXPECT_EQ(dlg.GetTypeEntries()[dlg.GetTypeSel()].sText, "Userdefined");
    EXPECT_EQ(RowNames(dlg), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    const E::SRow& g = dlg.GetRows()[2];
    EXPECT_EQ(g.sSize, "10+3");
    EXPECT_EQ(g.sDataType, "Spectra");
    EXPECT_EQ(dlg.GetRows()[0].sDataType, "Non-Spectra");
    EXPECT_EQ(dlg.GetRows()[0].sInterval, "2,4");
    EXPECT_TRUE(dlg.IsAddEnabled());
    EXPECT_FALSE(dlg.IsRemoveEnabled());
    EXPECT_FALSE(dlg.IsPropertiesEnabled());
    EXPECT_EQ(dlg.GetColWidth(1), 67);

    // Sample sets: the "Data Type" column gives its width to "Name", and takes it back.
    Show(dlg, "Sample Sets");
    EXPECT_EQ(RowNames(dlg), std::vector<std::string>{"S"});
    EXPECT_EQ(dlg.GetRows()[0].sDataType, "n/a");
    // The name column takes over the whole width of the hidden one: 120 + 67 = 187.
    EXPECT_EQ(dlg.GetColWidth(0), 187);
    EXPECT_EQ(dlg.GetColWidth(1), 0);
    Show(dlg, "Variable Sets");
    EXPECT_EQ(dlg.GetColWidth(0), 120);
    EXPECT_EQ(dlg.GetColWidth(1), 67);

    // Predefined: Add disabled, Remove too whatever is selected; Properties offered.
    Show(dlg, "Variable Sets", "Predefined");
    EXPECT_EQ(RowNames(dlg), std::vector<std::string>{"All Variables"});
    EXPECT_FALSE(dlg.IsAddEnabled());
    dlg.SelectRow(0);
    EXPECT_FALSE(dlg.IsRemoveEnabled());
    EXPECT_TRUE(dlg.IsPropertiesEnabled());
}

TEST(SetEditor, AddTakesTheFirstFreeNameAndSelectsTheNewSet)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(6, 10);
    // Numbers 1 and 3 are taken among the variable sets, which leaves a gap at 2. The sample set
    // that uses 2 is there to show that only the list being added to counts.
    AddSet(t->GetVarSets(), "<New Set 1>", "1", SET_ANYVARS);
    AddSet(t->GetVarSets(), "<New Set 3>", "2", SET_ANYVARS);
    AddSet(t->GetSamSets(), "<New Set 2>", "2", SET_ANYSAMS);
    CRawDataScopeInfo scope(t.get());
    // The empty name leaves the proposed one in place. In the interval, 1-5 and 3-8 overlap and
    // merge into 1-8, and 200 is dropped because the table has ten variables.
    ScriptedModifySet modify(ScriptedModifySet::Type("", "1-5,3-8,200"));
    E dlg(&scope, SET_ANYVARS, "");
    dlg.OnInitDialog();
    dlg.OnButtonAdd();
    ASSERT_EQ(modify.seen.size(), 1u);
    EXPECT_EQ(modify.seen[0].sCaption, "New Variable Set");
    EXPECT_EQ(modify.seen[0].sName, "<New Set 2>"); // sample sets are not compared
    EXPECT_EQ(modify.seen[0].sGroup, "Interval (valid range is 1 through 10)");
    EXPECT_TRUE(dlg.m_bSetsChanged);
    const CSet* p = t->GetVarSets().back().get();
    EXPECT_EQ(p->GetSetName(), "<New Set 2>");
    EXPECT_EQ(p->GetSetType(), SET_ANYVARS);
    EXPECT_EQ(p->GetIntervalString(), "1-8");
    // No selection would be a negative row, which the casts below would turn into a huge index, so
    // the test stops here in that case.
    ASSERT_GE(dlg.GetSelectedRow(), 0);
    EXPECT_EQ(dlg.GetRows()[size_t(dlg.GetSelectedRow())].pSet, p);
    EXPECT_EQ(dlg.GetRows()[size_t(dlg.GetSelectedRow())].sDataType, "Non-Spectra");
    EXPECT_EQ(dlg.GetChosenSetName(), "<New Set 2>");

    // A cancelled addition leaves nothing behind.
    modify.SetScript({});
    // Taken after the first addition, so it includes "<New Set 2>". Names 1 to 3 are now in use
    // and the next proposal is 4.
    const size_t n = t->GetVarSets().size();
    dlg.OnButtonAdd();
    EXPECT_EQ(t->GetVarSets().size(), n);
    EXPECT_EQ(modify.seen.back().sName, "<New Set 4>");
}

TEST(SetEditor, RemoveAsksFirstAndKeepsTheDefaultsOnTheirSets)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(6, 10);
    AddSet(t->GetVarSets(), "A", "1-3", SET_ANYVARS);
    const int32_t nB = AddSet(t->GetVarSets(), "B", "4-6", SET_ANYVARS);
    // The default is kept as a number, not as a pointer. "All Variables" is 1, "A" is 2 and "B" is
    // 3; once "A" is removed, "B" moves to 2 and the default has to follow, since 3 would then lie
    // past the end of the list.
    t->SetDefXVarSet(nB);
    CRawDataScopeInfo scope(t.get());
    E dlg(&scope, SET_ANYVARS, "");
    dlg.OnInitDialog();
    dlg.SelectRow(dlg.FindRow("A"));
    EXPECT_TRUE(dlg.IsRemoveEnabled());
    // The answer must be queued before the call, because the question is asked and answered inside
    // OnButtonDelete.
    hooks.AnswerNextBox(plat::IDNO);
    dlg.OnButtonDelete();
    EXPECT_EQ(hooks.boxes.back().text, "Are you sure you want to remove variable set A?");
    EXPECT_EQ(plat::DefaultButton(hooks.boxes.back().type), plat::IDNO) << "Return keeps the set";
    // Position 1 skips the predefined set at the head of the list.
    EXPECT_EQ(Sets(t->GetVarSets(), 1), (std::vector<std::string>{"A=1-3", "B=4-6"}));
    EXPECT_FALSE(dlg.m_bSetsChanged);

    hooks.AnswerNextBox(plat::IDYES);
    // The row is not selected again: after a No, "A" is still the selected row.
    dlg.OnButtonDelete();
    EXPECT_EQ(Sets(t->GetVarSets(), 1), std::vector<std::string>{"B=4-6"});
    EXPECT_TRUE(dlg.m_bSetsChanged);
    EXPECT_EQ(RowNames(dlg), std::vector<std::string>{"B"});
    // The default X set still names B.
    EXPECT_EQ(t->GetVarSets()[size_t(t->GetDefXVarSet() - 1)]->GetSetName(), "B");

    // Without confirmation by the user's default, no question.
    CSetEditorDlg::SetConfirmDeletion([] { return false; });
    const size_t nBoxes = hooks.boxes.size();
    dlg.SelectRow(dlg.FindRow("B"));
    dlg.OnButtonDelete();
    // The confirmation setting belongs to the class, not to this dialog, so it is put back at
    // once; left in place, it would silence the question in later tests.
    CSetEditorDlg::SetConfirmDeletion({});
    EXPECT_EQ(hooks.boxes.size(), nBoxes);
    EXPECT_EQ(t->GetVarSets().size(), 1u);
    // The removed default falls back to the all-variables set.
    EXPECT_EQ(t->GetVarSets()[size_t(t->GetDefXVarSet() - 1)]->GetSetName(), "All Variables");
}

TEST(SetEditor, PropertiesKeepTheSetAtItsPlace)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(6, 10);
    AddSet(t->GetSamSets(), "A", "1-2", SET_ANYSAMS);
    const int32_t nB = AddSet(t->GetSamSets(), "B", "3-4", SET_ANYSAMS);
    AddSet(t->GetSamSets(), "C", "5-6", SET_ANYSAMS);
    t->SetDefSamSet(nB);
    CRawDataScopeInfo scope(t.get());
    ScriptedModifySet modify;
    E dlg(&scope, SET_ANYSAMS, "");
    dlg.OnInitDialog();
    // Held as a pointer so that the checks follow the object itself. It stays valid only if the
    // editor keeps this very set and does not replace it with a copy.
    const CSet* pB = t->GetSamSets()[size_t(nB - 1)].get();
    // Checks two things after each step: names and members in list order, without the predefined
    // set, and that the default number still leads to the same object. A set moved to the end of
    // the list would fail both.
    auto checkOrder = [&](const std::vector<std::string>& expected) {
        EXPECT_EQ(Sets(t->GetSamSets(), 1), expected);
        EXPECT_EQ(t->GetSamSets()[size_t(t->GetDefSamSet() - 1)].get(), pB);
    };

    // Cancelled.
    dlg.SelectRow(dlg.FindRow("B"));
    // The scripted dialog has no script yet, so it records what it saw and answers Cancel.
    dlg.OnButtonModify();
    EXPECT_EQ(modify.seen.back().sCaption, "Modify Sample Set");
    EXPECT_EQ(modify.seen.back().sName, "B");
    checkOrder({"A=1-2", "B=3-4", "C=5-6"});
    EXPECT_FALSE(dlg.m_bSetsChanged);

    // Accepted: a new name and members; the name check does not meet the set itself.
    modify.SetScript(ScriptedModifySet::Type("B2", "3-5"));
    dlg.SelectRow(dlg.FindRow("B"));
    dlg.OnButtonModify();
    checkOrder({"A=1-2", "B2=3-5", "C=5-6"});
    EXPECT_TRUE(dlg.m_bSetsChanged);
    EXPECT_EQ(dlg.GetRows()[size_t(dlg.GetSelectedRow())].pSet, pB);

    // An unchanged name passes its own check.
    modify.SetScript(ScriptedModifySet::Type("B2", "3"));
    // The row has to be found under its new name, since the previous step renamed the set.
    dlg.SelectRow(dlg.FindRow("B2"));
    dlg.OnButtonModify();
    checkOrder({"A=1-2", "B2=3", "C=5-6"});

    // A predefined set's properties: read-only, and it stays where it was.
    modify.SetScript({});
    Show(dlg, "Sample Sets", "Predefined");
    dlg.SelectRow(dlg.FindRow("All Samples"));
    const CSet* pAll = dlg.GetRows()[size_t(dlg.GetSelectedRow())].pSet;
    // Confirms that the row shown is the very set at the head of the list, so the same check after
    // the dialog can tell whether it moved.
    ASSERT_EQ(t->GetSamSets().front().get(), pAll);
    dlg.OnButtonModify();
    EXPECT_EQ(modify.seen.back().sCaption, "Sample Set Properties");
    EXPECT_TRUE(modify.seen.back().bReadOnly);
    EXPECT_EQ(t->GetSamSets().front().get(), pAll);
    checkOrder({"A=1-2", "B2=3", "C=5-6"});
}

TEST(SetEditor, CancelRestoresListsAndDefaultsExactly)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(6, 10);
    // Level indices count from 0, so "Low" falls on samples 1, 3 and 6 and "High" on samples 2, 4
    // and 5.
    MakeCategory(*t, 2, {"Low", "High"}, {0, 1, 0, 1, 1, 0});
    AddSet(t->GetVarSets(), "A", "1-3", SET_ANYVARS);
    AddSet(t->GetVarSets(), "B", "4-6", SET_ANYVARS);
    // Gives "B" one term, 1,2, which the name and interval texts do not show; it is compared
    // separately after the cancel.
    t->GetVarSets().back()->GetVarInteractions().GetTermArray() = {1, 2, 0};
    AddSet(t->GetSamSets(), "S", "1-3", SET_ANYSAMS);
    // Set 3 is "B" and sample set 2 is "S", as each list starts with one predefined set.
    t->SetDefXVarSet(3);
    t->SetDefSamSet(2);
    // The states are copied as text, not as pointers, because the editor may delete or replace the
    // set objects in between.
    const std::vector<std::string> vars0 = Sets(t->GetVarSets()), sams0 = Sets(t->GetSamSets());
    CRawDataScopeInfo scope(t.get());
    ScriptedModifySet modify(ScriptedModifySet::Type("N", "7-9"));
    E dlg(&scope, SET_ANYVARS, "");
    dlg.OnInitDialog();
    // The steps from here cover each kind of edit before the cancel: adding "N", removing "A",
    // which shifts the numbers behind it, and changing "B" itself.
    dlg.OnButtonAdd();
    dlg.SelectRow(dlg.FindRow("A"));
    hooks.AnswerNextBox(plat::IDYES);
    dlg.OnButtonDelete();
    modify.SetScript(ScriptedModifySet::Type("B", "1"));
    dlg.SelectRow(dlg.FindRow("B"));
    dlg.OnButtonModify();
    // Category-level sets from a new sample set; the new set itself is discarded.
    Show(dlg, "Sample Sets");
    // Selection 0 is the first category variable offered, and variable 2 is the only one in this
    // table. No name or interval is typed, since the level sets take the place of the new set.
    modify.SetScript([](CModifySetDlg& d) {
        d.OnCreateCatVarSets(true);
        d.m_nCatVarSel = 0;
        return d.OnOK() ? plat::IDOK : plat::IDCANCEL;
    });
    dlg.OnButtonAdd();
    EXPECT_EQ(RowNames(dlg), (std::vector<std::string>{"High", "Low", "S"}));
    // Both lists must differ from the start by now; otherwise the comparisons after the cancel
    // would pass without anything having been restored.
    ASSERT_NE(Sets(t->GetVarSets()), vars0);
    ASSERT_NE(Sets(t->GetSamSets()), sams0);
    EXPECT_EQ(dlg.OnCancel(), plat::IDCANCEL);
    EXPECT_EQ(Sets(t->GetVarSets()), vars0);
    EXPECT_EQ(Sets(t->GetSamSets()), sams0);
    // A restore that rebuilt sets from name and interval alone would pass the two checks above and
    // lose these terms.
    EXPECT_EQ(t->GetVarSets()[2]->GetVarInteractions().GetTermArray(), (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_EQ(t->GetDefXVarSet(), 3);
    EXPECT_EQ(t->GetDefSamSet(), 2);
}

TEST(SetEditor, ChosenNameAndTheScopeRunner)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(6, 10);
    AddSet(t->GetVarSets(), "A", "1-3", SET_ANYVARS);
    // A set without members can be selected in the list but cannot become the chosen set.
    AddSet(t->GetVarSets(), "Empty", "", SET_ANYVARS);
    AddSet(t->GetSamSets(), "S", "1", SET_ANYSAMS);
    CRawDataScopeInfo scope(t.get());
    {
        // The default set is selected when the editor opens; empty sets and other orientations
        // do not change the chosen name; a removal empties it.
        E dlg(&scope, SET_ANYVARS, "a");
        dlg.OnInitDialog();
        // The default was given as "a" and the set is called "A": the lookup ignores case.
        EXPECT_EQ(dlg.GetSelectedRow(), dlg.FindRow("A"));
        EXPECT_EQ(dlg.GetChosenSetName(), "A");
        dlg.SelectRow(dlg.FindRow("Empty"));
        EXPECT_EQ(dlg.GetChosenSetName(), "A");
        Show(dlg, "Sample Sets");
        dlg.SelectRow(dlg.FindRow("S"));
        EXPECT_EQ(dlg.GetChosenSetName(), "A");
        hooks.AnswerNextBox(plat::IDYES);
        dlg.OnButtonDelete();
        // The name is cleared although the removed set was the sample set "S" and the chosen
        // variable set "A" still exists.
        EXPECT_EQ(dlg.GetChosenSetName(), "");
        dlg.OnCancel();
    }
    // Through the scope: OK hands back the chosen name and whether anything changed.
    ScriptedModifySet modify(ScriptedModifySet::Type("New", "2"));
    // Two runners are installed together: one lets the scope open the set editor, the other drives
    // the editor's model with this script. The script's Add in turn opens the scripted "Modify
    // Set", so that one has to be installed as well before the scope is asked.
    ScriptedSetEditorDlg editor([](CSetEditorDlg& d) {
        d.OnButtonAdd();
        return d.OnOK();
    });
    std::string name;
    EXPECT_TRUE(scope.RunSetEditor(SET_ANYVARS, name));
    EXPECT_EQ(name, "New");
    EXPECT_EQ(t->GetVarSet("New")->GetIntervalString(), "2");
}

TEST(SetEditor, ThreeWayMode)
{
    test::ScriptedHooks hooks;
    auto x = ThreeWay(2, 3, 5);
    auto y = TwoWay(5, 4);
    // "P" and "Q" go into the same list of the three-way table and are told apart only by their
    // set type. "Y1" is in the list of the other table.
    AddSet(x->GetVarSets(), "P", "1", SET_ANYPRIVARS);
    AddSet(x->GetVarSets(), "Q", "2-3", SET_ANYSECVARS);
    AddSet(y->GetVarSets(), "Y1", "1-2", SET_ANYVARS);
    CRaw3DDataScopeInfo scope(x.get(), y.get());
    // One typed interval serves both additions and is cut to the range of the orientation shown:
    // 1-4 for the four Y variables, 1-3 for the three secondary ones.
    ScriptedModifySet modify(ScriptedModifySet::Type("", "1-9"));
    E dlg(&scope, SET_ANYSECVARS, "");
    // Set before OnInitDialog, which prepares the orientation entries checked below.
    dlg.SetYVarSetsEnabled(true);
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.IsThreeWayMode());
    std::vector<std::string> orientations;
    for (const E::SEntry& e : dlg.GetOrientationEntries())
        orientations.push_back(e.sText);
    EXPECT_EQ(orientations, (std::vector<std::string>{"Primary Variable Sets", "Sample Sets",
                                                      "Secondary Variable Sets", "Y Variable Sets"}));
    // The entries are in alphabetical order, so the opening selection is found by the requested
    // set type and is not simply the first entry.
    EXPECT_EQ(dlg.GetOrientationEntries()[size_t(dlg.GetOrientationSel())].sText, "Secondary Variable Sets");
    EXPECT_EQ(RowNames(dlg), std::vector<std::string>{"Q"});
    Show(dlg, "Primary Variable Sets");
    EXPECT_EQ(RowNames(dlg), std::vector<std::string>{"P"});
    Show(dlg, "Primary Variable Sets", "Predefined");
    EXPECT_EQ(RowNames(dlg), std::vector<std::string>{"All Primary Variables"});
    Show(dlg, "Y Variable Sets");
    EXPECT_EQ(RowNames(dlg), std::vector<std::string>{"Y1"});
    dlg.OnButtonAdd();
    EXPECT_EQ(modify.seen.back().sCaption, "New Y Variable Set");
    // The limit comes from the Y table's four variables, not from the three-way table.
    EXPECT_EQ(modify.seen.back().nMax, 4);
    EXPECT_EQ(Sets(y->GetVarSets(), 1), (std::vector<std::string>{"Y1=1-2", "<New Set 1>=1-4"}));
    Show(dlg, "Secondary Variable Sets");
    dlg.OnButtonAdd();
    EXPECT_EQ(modify.seen.back().sCaption, "New Secondary Variable Set");
    EXPECT_EQ(x->GetVarSets().back()->GetSetType(), SET_ANYSECVARS);
    EXPECT_EQ(x->GetVarSets().back()->GetIntervalString(), "1-3");
    dlg.OnCancel();
    // Cancel has to undo the edits in two tables: the Y table loses its new set, and the last set
    // of the three-way table is "Q" again.
    EXPECT_EQ(Sets(y->GetVarSets(), 1), std::vector<std::string>{"Y1=1-2"});
    EXPECT_EQ(x->GetVarSets().back()->GetSetName(), "Q");

    // A default orientation the editor does not offer shows the first one instead of failing.
    CRaw3DDataScopeInfo noY(x.get(), nullptr);
    // SET_ANYVARS is the type of the Y variable sets in this mode, and without a Y table there is
    // no entry for it.
    E d2(&noY, SET_ANYVARS, "");
    d2.OnInitDialog();
    EXPECT_EQ(d2.GetOrientationSel(), 0);
    EXPECT_TRUE(hooks.internalErrors.empty());
}
