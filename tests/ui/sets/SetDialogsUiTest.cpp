// The set dialogs on the screen: the set editor adds a set through "Modify Set" (the interval
// simplified once the focus leaves it), shows a predefined set's properties read-only, and "Sort
// Sets" takes disjoint sets in order; the mouse and the keyboard as the user has them, a PNG per
// step in build/test-screens/.

#include "../../scopes/ScopesFixture.h"
#include "SetsUiSteps.h"

#include "scopes/ModifySet.h"
#include "scopes/RawDataScopeInfo.h"
#include "scopes/SetEditor.h"
#include "scopes/SortSets.h"
#include "ui/controls/ExtListCtrl.h"
#include "ui/sets/ModifySetWx.h"
#include "ui/sets/SetDialogsWx.h"
#include "ui/sets/SetDlgIds.h"
#include "ui/sets/SetEditorWx.h"
#include "ui/sets/SortSetsWx.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

using namespace scopes_test;
using namespace sets_ui;

namespace {

using E = CSetEditorDlg;
using M = CModifySetDlg;

// Drives the modal set dialogs from within. Each test builds a table and a scope, queues steps in
// a CScript, then makes the blocking call through RunWith. The script's timer fires inside the
// modal loops and runs a step once its condition holds, so a condition is how a step waits for
// what the click before it caused. Conditions also store the dialog pointers which later actions
// use, so the order of the steps matters. Message boxes land in the hooks, and one still there at
// the end fails the test.
class SetDialogsUiTest : public testing::Test {
protected:
    SetDialogsUiTest() { InstallSetDialogsWx(); }
    ~SetDialogsUiTest() override
    {
        // A box that a test provokes on purpose has to be checked and cleared from the list before
        // this point, as the remove step further down does.
        for (const auto& b : hooks.boxes)
            ADD_FAILURE() << "message shown: " << b.text;
    }
    // Takes dialog ids and wx ids such as wxID_OK alike, both through WinId. A null window gives
    // null, so conditions may ask before a dialog is found.
    static wxWindow* Ctl(wxWindow* w, int id) { return w ? w->FindWindow(WinId(id)) : nullptr; }
    static std::string Text(wxWindow* w, int id)
    {
        auto* t = dynamic_cast<wxTextCtrl*>(Ctl(w, id));
        return t ? t->GetValue().utf8_string() : std::string("<none>");
    }
    /// Chooses an entry of a choice as the user's pick does.
    static void Choose(wxWindow* w, int id, const char* sText)
    {
        auto* c = dynamic_cast<wxChoice*>(Ctl(w, id));
        // An ASSERT here leaves only this helper; the calling step goes on, with the failure
        // recorded.
        ASSERT_NE(c, nullptr);
        const int n = c->FindString(sText);
        ASSERT_NE(n, wxNOT_FOUND) << sText;
        c->SetSelection(n);
        // SetSelection sends no event in wxWidgets, so the dialog would not notice the change; the
        // event is built and sent by hand.
        wxCommandEvent ev(wxEVT_CHOICE, WinId(id));
        ev.SetEventObject(c);
        ev.SetInt(n);
        c->GetEventHandler()->ProcessEvent(ev);
        test::PumpEvents(2);
    }

    // As a member it is still alive while the destructor's body reads the boxes.
    test::ScriptedHooks hooks;
};

TEST_F(SetDialogsUiTest, AddAVariableSetThroughModifySet)
{
    // Six samples by ten variables, hence the valid range 1 through 10 below. The scope gets a raw
    // pointer to the table, so the table is declared first and destroyed last.
    auto t = TwoWay(6, 10);
    CRawDataScopeInfo scope(t.get());
    CScript script;
    CSetEditorDlgWx* editor = nullptr;
    CModifySetDlgWx* modify = nullptr;
    // The condition does the finding: it assigns the pointer at each poll until the dialog is
    // shown, and the action and later steps rely on it.
    script.Add([&] { return (editor = FindTop<CSetEditorDlgWx>()) != nullptr; },
               [&] {
                   EXPECT_EQ(editor->GetTitle(), "Set Editor");
                   EXPECT_EQ(dynamic_cast<wxChoice*>(Ctl(editor, E::IDC_TYPE))->GetStringSelection(),
                             "Userdefined");
                   EXPECT_EQ(dynamic_cast<wxChoice*>(Ctl(editor, E::IDC_ORIENTATION))->GetStringSelection(),
                             "Variable Sets");
                   EXPECT_EQ(editor->GetList()->GetItemCount(), 0);
                   EXPECT_FALSE(test::SaveScreenshot("sets-1-editor").empty());
                   // The click comes last in the step, because the dialog it opens runs its own
                   // modal loop; the next step waits for that dialog.
                   Click(Ctl(editor, E::IDC_ADD));
               });
    script.Add([&] { return (modify = FindTop<CModifySetDlgWx>()) != nullptr; },
               [&] {
                   EXPECT_EQ(modify->GetTitle(), "New Variable Set");
                   EXPECT_EQ(Text(modify, M::IDC_NAME), "<New Set 1>");
                   EXPECT_EQ(Ctl(modify, M::IDC_INTERVAL_GROUP)->GetLabel(),
                             "Interval (valid range is 1 through 10)");
                   EXPECT_EQ(Ctl(modify, M::IDC_ALL)->GetLabel(), "&All variables");
                   // The interval is simplified when its field loses the focus, so the dialog must
                   // really have the keyboard before the typing and the Tab.
                   Activate(modify);
                   Click(Ctl(modify, M::IDC_INTERVAL));
                   // 1-5 and 3-8 overlap and join to 1-8; 200 lies beyond the ten variables and
                   // drops out. The next condition waits for that "1-8".
                   Type("1-5,3-8,200");
                   Key(WXK_TAB);
               });
    script.Add([&] { return Text(modify, M::IDC_INTERVAL) == "1-8"; },
               [&] {
                   EXPECT_FALSE(test::SaveScreenshot("sets-2-modify-simplified").empty());
                   Click(Ctl(modify, wxID_OK));
               });
    // Waits for both the closed dialog and the new row, since the row is what the action reads.
    script.Add(
        [&] { return FindTop<CModifySetDlgWx>() == nullptr && editor->GetList()->GetItemCount() == 1; },
        [&] {
            CExtListCtrl* l = editor->GetList();
            EXPECT_EQ(l->GetCellText(0, 0), "<New Set 1>");
            EXPECT_EQ(l->GetCellText(0, 1), "Non-Spectra");
            // The third column counts the members: 1-8 gives 8.
            EXPECT_EQ(l->GetCellText(0, 2), "8");
            EXPECT_EQ(l->GetCellText(0, 3), "1-8");
            // The new set comes back selected, which is why Remove is enabled without a click on
            // the row.
            EXPECT_EQ(l->GetNextSelectedItem(-1), 0);
            EXPECT_TRUE(Ctl(editor, E::IDC_REMOVE)->IsEnabled());
            EXPECT_FALSE(test::SaveScreenshot("sets-3-editor-with-set").empty());
            Click(Ctl(editor, wxID_OK));
        });
    std::string sName;
    bool bOk = false;
    // Returns once the script has closed the editor; the name of the set selected there comes back
    // in sName.
    RunWith(script, [&] { bOk = scope.RunSetEditor(SET_ANYVARS, sName); });
    EXPECT_TRUE(bOk);
    EXPECT_EQ(sName, "<New Set 1>");
    // Looks the set up in the scope, to show that OK carried it beyond the dialog's own list.
    const CSet* p = scope.GetVarSet("<New Set 1>");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetIntervalString(), "1-8");
}

// Every N-th from M: leaving N or M with a text that is no number above the least (2,5, a letter,
// a sign) puts the least there, which the field shows, without a box; Update then writes the
// interval of what the fields show.
TEST_F(SetDialogsUiTest, EveryNthFieldsLeftWithNoNumberShowTheirLeast)
{
    auto t = TwoWay(6, 10);
    CRawDataScopeInfo scope(t.get());
    CScript script;
    CSetEditorDlgWx* editor = nullptr;
    CModifySetDlgWx* modify = nullptr;
    script.Add([&] { return (editor = FindTop<CSetEditorDlgWx>()) != nullptr; },
               [&] { Click(Ctl(editor, E::IDC_ADD)); });
    script.Add([&] { return (modify = FindTop<CModifySetDlgWx>()) != nullptr; },
               [&] {
                   Activate(modify);
                   // The N field is enabled by this radio button; the next step waits for that, as
                   // Click asserts an enabled window.
                   Click(Ctl(modify, M::IDC_EVERY_RADIO));
               });
    script.Add([&] { return Ctl(modify, M::IDC_EVERY)->IsEnabled(); },
               [&] {
                   Click(Ctl(modify, M::IDC_EVERY));
                   // Selects the old text, so that the typing replaces it rather than adding to
                   // it.
                   Key('a', wxMOD_CONTROL);
                   // With its comma this is no whole number, so leaving the field puts 2 there,
                   // the least N.
                   Type("2,5");
                   Key(WXK_TAB);
               });
    script.Add([&] { return Text(modify, M::IDC_EVERY) == "2"; },
               [&] {
                   Click(Ctl(modify, M::IDC_FROM));
                   Key('a', wxMOD_CONTROL);
                   // A negative start falls below the least M, which is 1.
                   Type("-3");
                   Key(WXK_TAB);
               });
    script.Add([&] { return Text(modify, M::IDC_FROM) == "1"; },
               [&] {
                   EXPECT_FALSE(test::SaveScreenshot("sets-every-least").empty());
                   Click(Ctl(modify, M::IDC_UPDATE));
               });
    // Every 2nd from 1 among ten variables gives 1,3,5,7,9; the next, 11, would be out of range.
    script.Add([&] { return Text(modify, M::IDC_INTERVAL) == "1,3,5,7,9"; },
               [&] { Click(Ctl(modify, wxID_CANCEL)); });
    script.Add([&] { return FindTop<CModifySetDlgWx>() == nullptr; },
               [&] { Click(Ctl(editor, wxID_CANCEL)); });
    std::string sName;
    // The result is not checked, as both dialogs are cancelled. That no box came up is checked by
    // the fixture's destructor.
    RunWith(script, [&] { scope.RunSetEditor(SET_ANYVARS, sName); });
}

// Two parts in one editor session: the properties of a predefined set are looked at and closed,
// then a user set is removed and the editor cancelled, which must undo the removal.
TEST_F(SetDialogsUiTest, PredefinedPropertiesAreReadOnlyAndCancelRestores)
{
    auto t = TwoWay(6, 10);
    AddSet(t->GetSamSets(), "Odd", "1,3,5", SET_ANYSAMS);
    // Counted with "Odd" already in the list, for comparison after the Cancel.
    const size_t nSets = t->GetSamSets().size();
    CRawDataScopeInfo scope(t.get());
    CScript script;
    CSetEditorDlgWx* editor = nullptr;
    CModifySetDlgWx* modify = nullptr;
    script.Add([&] { return (editor = FindTop<CSetEditorDlgWx>()) != nullptr; },
               [&] {
                   // The sample sets hide the data type column.
                   EXPECT_EQ(editor->GetList()->GetColumnWidth(1), 0);
                   Choose(editor, E::IDC_TYPE, "Predefined");
                   EXPECT_FALSE(Ctl(editor, E::IDC_ADD)->IsEnabled());
                   // A failed ASSERT leaves only this action; the next step then waits for a
                   // selection that never comes, until the wait limit ends the script.
                   ASSERT_EQ(editor->GetList()->GetItemCount(), 1);
                   EXPECT_EQ(editor->GetList()->GetCellText(0, 0), "All Samples");
                   ClickRow(editor->GetList(), 0);
               });
    script.Add([&] { return Ctl(editor, E::IDC_PROPERTIES)->IsEnabled(); },
               [&] {
                   EXPECT_FALSE(Ctl(editor, E::IDC_REMOVE)->IsEnabled());
                   Click(Ctl(editor, E::IDC_PROPERTIES));
               });
    script.Add([&] { return (modify = FindTop<CModifySetDlgWx>()) != nullptr; },
               [&] {
                   EXPECT_EQ(modify->GetTitle(), "Sample Set Properties");
                   EXPECT_FALSE(Ctl(modify, wxID_OK)->IsShown());
                   EXPECT_EQ(Ctl(modify, wxID_CANCEL)->GetLabel(), "Close");
                   // The predefined set covers the whole table, here samples 1 to 6.
                   EXPECT_EQ(Text(modify, M::IDC_INTERVAL), "1-6");
                   EXPECT_FALSE(Ctl(modify, M::IDC_SELECT)->IsEnabled());
                   EXPECT_FALSE(test::SaveScreenshot("sets-4-predefined-properties").empty());
                   Click(Ctl(modify, wxID_CANCEL));
               });
    script.Add([&] { return FindTop<CModifySetDlgWx>() == nullptr; },
               [&] {
                   // Remove a user set, then Cancel: the lists come back.
                   Choose(editor, E::IDC_TYPE, "Userdefined");
                   ClickRow(editor->GetList(), 0);
               });
    script.Add([&] { return Ctl(editor, E::IDC_REMOVE)->IsEnabled(); },
               [&] {
                   // The answer is queued before the click, because the question comes up while
                   // the click is being handled.
                   hooks.AnswerNextBox(plat::IDYES);
                   Click(Ctl(editor, E::IDC_REMOVE));
               });
    script.Add([&] { return editor->GetList()->GetItemCount() == 0; },
               [&] {
                   ASSERT_EQ(hooks.boxes.size(), 1u);
                   EXPECT_EQ(hooks.boxes[0].text, "Are you sure you want to remove sample set Odd?");
                   // This box was expected; left in the list, it would fail the test in the
                   // destructor.
                   hooks.boxes.clear();
                   Click(Ctl(editor, wxID_CANCEL));
               });
    // Both start values differ from what a successful run would leave, so the checks show that
    // Cancel returned false and did not touch the name.
    std::string sName = "kept";
    bool bOk = true;
    RunWith(script, [&] { bOk = scope.RunSetEditor(SET_ANYSAMS, sName); });
    EXPECT_FALSE(bOk);
    EXPECT_EQ(sName, "kept");
    ASSERT_EQ(t->GetSamSets().size(), nSets);
    // "Odd" is back in its old place, at the end of the list.
    EXPECT_EQ(t->GetSamSets().back()->GetSetName(), "Odd");
}

TEST_F(SetDialogsUiTest, SortSetsTakesDisjointSetsInOrder)
{
    auto t = TwoWay(30, 2);
    // A and B share samples 5-10, while C meets neither. The steps move A and C and leave B in the
    // available list.
    AddSet(t->GetSamSets(), "A", "1-10", SET_ANYSAMS);
    AddSet(t->GetSamSets(), "B", "5-15", SET_ANYSAMS);
    AddSet(t->GetSamSets(), "C", "20-30", SET_ANYSAMS);
    CRawDataScopeInfo scope(t.get());
    CSortSamSetsDlg model(&scope, SET_ANYSAMS, "Select Sample Sets To Sort");
    CScript script;
    CSortSetsDlgWx* dlg = nullptr;
    // Finds a row by its set name, so that the clicks do not depend on the order of the list; -1
    // if the name is not there.
    auto rowOf = [&](CExtListCtrl* l, const char* s) {
        for (int r = 0; r < l->GetItemCount(); ++r)
            if (l->GetCellText(r, 0) == s)
                return r;
        return -1;
    };
    script.Add([&] { return (dlg = FindTop<CSortSetsDlgWx>()) != nullptr; },
               [&] {
                   EXPECT_EQ(dlg->GetTitle(), "Select Sample Sets To Sort");
                   // Bottom-up: the last name on top.
                   EXPECT_EQ(dlg->GetAvailList()->GetCellText(0, 0), "C");
                   EXPECT_FALSE(Ctl(dlg, CSortSamSetsDlg::IDC_ADD)->IsEnabled());
                   ClickRow(dlg->GetAvailList(), rowOf(dlg->GetAvailList(), "A"));
               });
    script.Add([&] { return Ctl(dlg, CSortSamSetsDlg::IDC_ADD)->IsEnabled(); },
               [&] { Click(Ctl(dlg, CSortSamSetsDlg::IDC_ADD)); });
    // Waits until A has arrived on the right before C is picked, so the two moves cannot mix.
    script.Add([&] { return dlg->GetSelList()->GetItemCount() == 1; },
               [&] { ClickRow(dlg->GetAvailList(), rowOf(dlg->GetAvailList(), "C")); });
    script.Add([&] { return Ctl(dlg, CSortSamSetsDlg::IDC_ADD)->IsEnabled(); },
               [&] { Click(Ctl(dlg, CSortSamSetsDlg::IDC_ADD)); });
    script.Add([&] { return dlg->GetSelList()->GetItemCount() == 2; },
               [&] {
                   // The selected list is also bottom-up: A was added first and stands below C.
                   EXPECT_EQ(dlg->GetSelList()->GetCellText(0, 0), "C");
                   EXPECT_EQ(dlg->GetSelList()->GetCellText(1, 0), "A");
                   EXPECT_FALSE(test::SaveScreenshot("sets-5-sort-sets").empty());
                   Click(Ctl(dlg, wxID_OK));
               });
    int nResult = 0;
    RunWith(script, [&] { nResult = model.DoModal(); });
    EXPECT_EQ(nResult, plat::IDOK);
    ASSERT_NE(model.GetSelectedSets(), nullptr);
    ASSERT_EQ(model.GetSelectedSets()->size(), 2u);
    // The model returns the sets in the order they were added, A then C, the reverse of the rows
    // on the screen.
    EXPECT_EQ((*model.GetSelectedSets())[0]->GetSetName(), "A");
    EXPECT_EQ((*model.GetSelectedSets())[1]->GetSetName(), "C");
}

} // namespace
