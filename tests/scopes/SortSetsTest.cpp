// "Sort Sets": disjoint sets chosen in order, the lists shown bottom-up, Define bringing new, changed
// and deleted sets in, and OK handing back copies in the chosen order.

#include "scopes/SortSets.h"
#include "support/ScriptedHooks.h"

#include "SetDlgsFixture.h"

#include <gtest/gtest.h>

using namespace scopes_test;
using namespace setdlgs_test;

namespace {

// Row order is kept, so a list read through this shows the display order, while GetAvailSetNames
// and GetSelSetNames give the dialog's own order.
std::vector<std::string> Names(const std::vector<CSortSamSetsDlg::SRow>& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.sName);
    return out;
}

// A name that is not listed gives -1, the same value the dialog is given for "no row selected".
int RowOf(const std::vector<CSortSamSetsDlg::SRow>& rows, const std::string& s)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].sName == s)
            return int(i);
    return -1;
}

// The row is looked up again on each call, because every successful add moves the rows. A missing
// name selects nothing, and OnAdd then answers with its "Select a set to add first!" box.
void Add(CSortSamSetsDlg& d, const std::string& s)
{
    d.OnAvailItemChanged(RowOf(d.GetAvailRows(), s));
    d.OnAdd();
}

} // namespace

TEST(SortSets, ChoosesDisjointSetsInOrder)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(30, 2);
    // A and B share 5-10, while C is apart from both. E has no members and so can overlap nothing.
    AddSet(t->GetSamSets(), "A", "1-10", SET_ANYSAMS);
    AddSet(t->GetSamSets(), "B", "5-15", SET_ANYSAMS);
    AddSet(t->GetSamSets(), "C", "20-30", SET_ANYSAMS);
    AddSet(t->GetSamSets(), "$h$", "1", SET_ANYSAMS);
    AddSet(t->GetSamSets(), "E", "", SET_ANYSAMS);
    CRawDataScopeInfo scope(t.get());
    CSortSamSetsDlg dlg(&scope, SET_ANYSAMS, "Select Sample Sets To Sort");
    dlg.OnInitDialog();
    // Predefined and hidden sets are never offered; empty ones are; the list shows bottom-up.
    EXPECT_EQ(dlg.GetAvailSetNames(), (std::vector<std::string>{"A", "B", "C", "E"}));
    EXPECT_EQ(Names(dlg.GetAvailRows()), (std::vector<std::string>{"E", "C", "B", "A"}));
    // Row 1 is C because the rows run E, C, B, A.
    EXPECT_EQ(dlg.GetAvailRows()[1].sInterval, "20-30");
    EXPECT_FALSE(dlg.IsAddEnabled());

    // With nothing chosen OnOK returns false after its message, and the same dialog can be used
    // further.
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(hooks.boxes.back().text, "You must select atleast one set to sort");

    Add(dlg, "A");
    EXPECT_EQ(dlg.GetSelSetNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(dlg.TakeFocusRequest(), CSortSamSetsDlg::IDC_SELECTED);
    // The row that was selected has left the available list, so Add is off until another one is
    // picked.
    EXPECT_FALSE(dlg.IsAddEnabled());
    // B meets A in 5-10 and is refused, which leaves the chosen list as it was.
    Add(dlg, "B");
    EXPECT_EQ(hooks.boxes.back().text, "This set overlaps one or more already selected sets");
    EXPECT_EQ(dlg.GetSelSetNames(), std::vector<std::string>{"A"});
    Add(dlg, "C");
    // The chosen order is A, C; the rows show the latest choice on top.
    EXPECT_EQ(Names(dlg.GetSelRows()), (std::vector<std::string>{"C", "A"}));
    // Add without a selected row.
    dlg.OnAvailItemChanged(-1);
    dlg.OnAdd();
    EXPECT_EQ(hooks.boxes.back().text, "Select a set to add first!");

    ASSERT_TRUE(dlg.OnOK());
    // The result follows the chosen order and not the row order: A is at index 0 and C at index 1.
    auto sets = dlg.TakeSelectedSets();
    ASSERT_EQ(sets->size(), 2u);
    EXPECT_EQ((*sets)[0]->GetSetName(), "A");
    EXPECT_EQ((*sets)[1]->GetIntervalString(), "20-30");
    EXPECT_NE((*sets)[0].get(), scope.GetSamSet("A")); // copies

    // Remove goes back to the end of the available names.
    CSortSamSetsDlg d2(&scope, SET_ANYSAMS, "x");
    // A second dialog over the same scope starts with all four sets available again, since the
    // first one handed out copies.
    d2.OnInitDialog();
    Add(d2, "A");
    d2.OnSelItemChanged(RowOf(d2.GetSelRows(), "A"));
    EXPECT_TRUE(d2.IsRemoveEnabled());
    // A was first among the names and comes back last, so a removed set does not regain its old
    // place.
    d2.OnRemove();
    EXPECT_EQ(d2.GetAvailSetNames(), (std::vector<std::string>{"B", "C", "E", "A"}));
    EXPECT_TRUE(d2.GetSelSetNames().empty());
}

TEST(SortSets, DefineBringsTheEditorsChangesIn)
{
    test::ScriptedHooks hooks;
    auto t = TwoWay(2, 30);
    // A, C and D are disjoint and can all be chosen. B shares 5-10 with A and stays available.
    AddSet(t->GetVarSets(), "A", "1-10", SET_ANYVARS);
    AddSet(t->GetVarSets(), "B", "5-15", SET_ANYVARS);
    AddSet(t->GetVarSets(), "C", "20-30", SET_ANYVARS);
    AddSet(t->GetVarSets(), "D", "16-17", SET_ANYVARS);
    CRawDataScopeInfo scope(t.get());
    CSortSamSetsDlg dlg(&scope, SET_ANYVARS, "Select Variable Sets To Sort");
    dlg.OnInitDialog();
    Add(dlg, "A");
    Add(dlg, "C");
    Add(dlg, "D");
    // The editor is not passed to the dialog; its script runs inside OnDefine and changes the
    // table's own sets. The script uses locals by reference, so scope and t must outlive the
    // editor.
    ScriptedSetEditor editor([&](const SSetEditorRequest& r, SSetEditorAnswer&) {
        EXPECT_EQ(r.nDefaultSetType, SET_ANYVARS);
        // C now covers 1-30 and so meets A in 1-10. That conflict exists only after the edit, so
        // the dialog has to check its earlier choices again.
        scope.GetVarSet("C")->SetInterval("1-30");
        scope.GetVarSet("B")->SetInterval("11-15");
        // D is destroyed here while the dialog still has it among its choices, so the lists must
        // be matched again before anything reads the old set.
        std::erase_if(t->GetVarSets(), [](const auto& p) { return p->GetSetName() == "D"; });
        AddSet(t->GetVarSets(), "N", "31", SET_ANYVARS);
        return true;
    });
    dlg.OnDefine();
    // A and C now overlap: the earlier, A, goes back; D is gone; N is new.
    EXPECT_EQ(dlg.GetSelSetNames(), std::vector<std::string>{"C"});
    // B kept its place, the new N follows it, and A comes last because it was put back from the
    // chosen list.
    EXPECT_EQ(dlg.GetAvailSetNames(), (std::vector<std::string>{"B", "N", "A"}));
    EXPECT_EQ(dlg.TakeFocusRequest(), CSortSamSetsDlg::IDC_AVAILABLE);

    // Cancelled: nothing changes.
    editor.SetScript({});
    // With an empty script the editor counts as cancelled.
    dlg.OnDefine();
    EXPECT_EQ(dlg.GetAvailSetNames(), (std::vector<std::string>{"B", "N", "A"}));
}
