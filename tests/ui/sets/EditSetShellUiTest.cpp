// The set editor from the main window: Modify > Edit Set..., the item found by its label in the
// menu bar, opens it on the table's variable sets, a set is added through "Modify Set", and OK
// marks the table modified and empties its undo history; "&Define..." of the PCA sheet opens it on
// the sample sets and the sheet selects the new set. A PNG per step in build/test-screens/.

#include "../shell/ShellFixture.h"
#include "SetsUiSteps.h"

#include "support/ui/UserWalk.h"

#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "editing/TransTasks.h"
#include "matrix/Matrix.h"
#include "scopes/ModifySet.h"
#include "scopes/SetEditor.h"
#include "setup/AnaDlgs.h"
#include "ui/controls/ExtListCtrl.h"
#include "ui/sets/ModifySetWx.h"
#include "ui/sets/SetDialogsWx.h"
#include "ui/sets/SetDlgIds.h"
#include "ui/sets/SetEditorWx.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/setup/Sheet.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

namespace test {
namespace {

using namespace sets_ui;
using E = CSetEditorDlg;
using M = CModifySetDlg;

// Each test queues its steps as pairs of a condition and an action, then hands RunWith the call
// that opens the first window. In the two tests that add a set, the steps share window pointers by
// reference: the condition that waits for a window also stores it, and later steps reach its
// controls through that pointer. The order of the steps is therefore part of the test. What must
// outlast a closed window is copied to a local or read from the document afterwards.
class EditSetShellUiTest : public ShellFixture {
protected:
    EditSetShellUiTest()
    {
        InstallSetDialogsWx();
        InstallSetupSheetsWx();
    }
    ~EditSetShellUiTest() override
    {
        // The runner is set through a static function and is not tied to this fixture, so an empty
        // one takes its place here.
        CSheetModel::SetRunner({});
        // There may be no active document, for instance when a test stopped before its table
        // opened.
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
    }
    /// A saved table of 10 variables and 6 samples.
    std::string TableFile(const std::string& name)
    {
        const std::string p = tmp.File(name);
        CStdEditorDoc doc;
        // The variables come first, then the samples; SetValue below takes its indices in the same
        // order.
        doc.CreateGridData(10, 6, false);
        CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
        // Variables and samples count from 1. Each cell gets its own value: sample 3 of variable 2
        // holds 3 + 10 * 2 = 23.
        for (int32_t i = 1; i <= 6; ++i)
            for (int32_t j = 1; j <= 10; ++j)
                m->SetValue(float(i + 10 * j), j, i, m->GetStartPln());
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and would
        // not compile in a function that returns a string.
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }
    // A null window gives a null control, so a condition may ask before its window exists.
    static wxWindow* Ctl(wxWindow* w, int id) { return w ? w->FindWindow(WinId(id)) : nullptr; }
    static std::string Text(wxWindow* w, int id)
    {
        auto* t = dynamic_cast<wxTextCtrl*>(Ctl(w, id));
        return t ? t->GetValue().utf8_string() : std::string("<none>");
    }
};

TEST_F(EditSetShellUiTest, EditSetAddsASetMarksTheTableAndEmptiesUndo)
{
    ASSERT_NE(frame->OpenFile(TableFile("sets.00D")), nullptr);
    PumpEvents();
    CStdEditorDoc* pDoc = frame->GetActiveEditorDoc();
    ASSERT_NE(pDoc, nullptr);
    // The fill gives the undo history its one entry; without it, the count of 0 at the end would
    // prove nothing.
    ASSERT_TRUE(pDoc->SubmitTask(std::make_unique<CTransFillTask>(CSet("1"), CSet("1"), 2.5f), "Fill"));
    ASSERT_NE(pDoc->GetTaskManager(), nullptr);
    ASSERT_EQ(pDoc->GetTaskManager()->GetNumTasks(), 1);
    // Clears whatever the fill did to the modified flag, so that the flag checked at the end comes
    // from the set editor.
    pDoc->ClearModified();

    frame->DoMenuUpdates();
    wxMenuItem* item = FindMenuPath(*frame, {"Modify", "Edit Set..."});
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsEnabled());
    // A wx item label carries its accelerator after a tab, so this checks the shortcut apart from
    // the visible text.
    EXPECT_EQ(item->GetItemLabel().AfterFirst('\t'), "Ctrl+E");

    CScript script;
    CSetEditorDlgWx* editor = nullptr;
    CModifySetDlgWx* modify = nullptr;
    // The assignment inside the condition is intended: it keeps the editor for the later steps,
    // which still use it after the Modify dialog has come and gone.
    script.Add([&] { return (editor = FindTop<CSetEditorDlgWx>()) != nullptr; },
               [&] {
                   EXPECT_EQ(dynamic_cast<wxChoice*>(Ctl(editor, E::IDC_TYPE))->GetStringSelection(),
                             "Userdefined");
                   EXPECT_EQ(dynamic_cast<wxChoice*>(Ctl(editor, E::IDC_ORIENTATION))->GetStringSelection(),
                             "Variable Sets");
                   Activate(editor);
                   EXPECT_FALSE(SaveScreenshot("sets-shell-1-edit-set").empty());
                   sets_ui::Click(Ctl(editor, E::IDC_ADD));
               });
    script.Add([&] { return (modify = FindTop<CModifySetDlgWx>()) != nullptr; },
               [&] {
                   EXPECT_EQ(modify->GetTitle(), "New Variable Set");
                   // The proposed name is left as it is, and the set is looked up by it once the
                   // script has run.
                   EXPECT_EQ(Text(modify, M::IDC_NAME), "<New Set 1>");
                   EXPECT_EQ(Ctl(modify, M::IDC_INTERVAL_GROUP)->GetLabel(),
                             "Interval (valid range is 1 through 10)");
                   Activate(modify);
                   sets_ui::Click(Ctl(modify, M::IDC_INTERVAL));
                   // The input overlaps and runs out of range on purpose: 1-5 and 3-8 join to 1-8,
                   // and 200 lies beyond the 10 variables and is dropped.
                   sets_ui::Type("1-5,3-8,200");
                   // Tab takes the focus out of the field; the next step waits until the field
                   // shows the tidied interval.
                   sets_ui::Key(WXK_TAB);
               });
    script.Add([&] { return Text(modify, M::IDC_INTERVAL) == "1-8"; },
               [&] {
                   EXPECT_FALSE(SaveScreenshot("sets-shell-2-modify").empty());
                   sets_ui::Click(Ctl(modify, wxID_OK));
               });
    // Both halves are needed: the Modify dialog must be gone and the new set must be listed before
    // the row is read and OK is clicked.
    script.Add(
        [&] { return FindTop<CModifySetDlgWx>() == nullptr && editor->GetList()->GetItemCount() == 1; },
        [&] {
            EXPECT_EQ(editor->GetList()->GetCellText(0, 1), "Non-Spectra");
            // The third column holds the number of members, 8 for the interval 1-8.
            EXPECT_EQ(editor->GetList()->GetCellText(0, 2), "8");
            EXPECT_FALSE(SaveScreenshot("sets-shell-3-listed").empty());
            sets_ui::Click(Ctl(editor, wxID_OK));
        });
    RunWith(script, [&] { EXPECT_TRUE(ChooseMenu(*frame, {"Modify", "Edit Set..."})); });
    const CSet* p = pDoc->GetVarSet("<New Set 1>");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetIntervalString(), "1-8");
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(pDoc->GetTaskManager()->GetNumTasks(), 0);
    // A message box recorded during the walk fails the test and puts its text into the report.
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

TEST_F(EditSetShellUiTest, DefineOfThePcaSheetAddsTheSampleSetItSelects)
{
    ASSERT_NE(frame->OpenFile(TableFile("pca.00D")), nullptr);
    PumpEvents();
    frame->Raise();
    frame->SetFocus();
    PumpEvents();
    CScript script;
    CAnaSheetWnd* sheet = nullptr;
    CSetEditorDlgWx* editor = nullptr;
    CModifySetDlgWx* modify = nullptr;
    // Finding the sheet is not enough: the step also waits until the samples page has its Define
    // button, since the action clicks it at once.
    script.Add(
        [&] {
            sheet = FindTop<CAnaSheetWnd>();
            return sheet && sheet->FindControl(PAGE_SAMPLES, IDC_DEFINE) != nullptr;
        },
        [&] {
            Activate(sheet);
            sets_ui::Click(sheet->FindControl(PAGE_SAMPLES, IDC_DEFINE));
        });
    script.Add([&] { return (editor = FindTop<CSetEditorDlgWx>()) != nullptr; },
               [&] {
                   EXPECT_EQ(dynamic_cast<wxChoice*>(Ctl(editor, E::IDC_ORIENTATION))->GetStringSelection(),
                             "Sample Sets");
                   Activate(editor);
                   sets_ui::Click(Ctl(editor, E::IDC_ADD));
               });
    script.Add([&] { return (modify = FindTop<CModifySetDlgWx>()) != nullptr; },
               [&] {
                   EXPECT_EQ(modify->GetTitle(), "New Sample Set");
                   // The upper limit follows the orientation: 6 samples here, against 10 variables
                   // in the test of the menu command.
                   EXPECT_EQ(Ctl(modify, M::IDC_INTERVAL_GROUP)->GetLabel(),
                             "Interval (valid range is 1 through 6)");
                   Activate(modify);
                   sets_ui::Click(Ctl(modify, M::IDC_INTERVAL));
                   sets_ui::Type("1-4");
                   sets_ui::Key(WXK_TAB);
               });
    script.Add([&] { return Text(modify, M::IDC_INTERVAL) == "1-4"; },
               [&] {
                   EXPECT_FALSE(SaveScreenshot("sets-pca-define-1-modify").empty());
                   sets_ui::Click(Ctl(modify, wxID_OK));
               });
    // The sheet stays open beneath the editor, so its pointer remains good for the last step.
    script.Add(
        [&] { return FindTop<CModifySetDlgWx>() == nullptr && editor->GetList()->GetItemCount() == 1; },
        [&] {
            EXPECT_FALSE(SaveScreenshot("sets-pca-define-2-editor").empty());
            sets_ui::Click(Ctl(editor, wxID_OK));
        });
    std::string sShown;
    // The combo is read only after the editor has closed. The text is copied out because the same
    // step then cancels the sheet.
    script.Add([&] { return FindTop<CSetEditorDlgWx>() == nullptr; },
               [&] {
                   test::PumpEvents(5);
                   auto* combo = dynamic_cast<CExtComboBox*>(sheet->FindControl(PAGE_SAMPLES, IDC_SET_COMBO));
                   ASSERT_NE(combo, nullptr);
                   sShown = combo->GetSelectedText();
                   EXPECT_FALSE(SaveScreenshot("sets-pca-define-3-selected").empty());
                   ClickButton(*sheet, wxID_CANCEL);
               });
    RunWith(script, [&] { EXPECT_TRUE(ChooseMenu(*frame, {"Task", "PCA..."})); });
    // The combo shows the name, a bar and the member count in brackets; the interval 1-4 has 4
    // members.
    EXPECT_EQ(sShown, "<New Set 1>|[4]");
    // The sheet was cancelled, yet the set stays in the table: it was accepted with OK in the set
    // editor.
    ASSERT_NE(frame->GetActiveEditorDoc()->GetSamSet("<New Set 1>"), nullptr);
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

TEST_F(EditSetShellUiTest, TheEditorsSampleSetEditorShowsTheSampleSets)
{
    ASSERT_NE(frame->OpenFile(TableFile("sams.00D")), nullptr);
    PumpEvents();
    CStdEditorDoc* pDoc = frame->GetActiveEditorDoc();
    ASSERT_NE(pDoc, nullptr);
    // The slot is called directly further down, so an unfilled one has to end the test here.
    ASSERT_TRUE(StructAskers().samSetEditor);
    CScript script;
    // Shows that the action ran; its expectations would otherwise be skipped without a failure.
    bool bSeen = false;
    script.Add([] { return FindTop<CSetEditorDlgWx>() != nullptr; },
               [&] {
                   CSetEditorDlgWx* editor = FindTop<CSetEditorDlgWx>();
                   bSeen = true;
                   EXPECT_EQ(dynamic_cast<wxChoice*>(Ctl(editor, E::IDC_ORIENTATION))->GetStringSelection(),
                             "Sample Sets");
                   sets_ui::Click(Ctl(editor, wxID_CANCEL));
               });
    RunWith(script, [&] { StructAskers().samSetEditor(*pDoc); });
    EXPECT_TRUE(bSeen);
    // Opening the editor and leaving it with Cancel must not mark the table modified.
    EXPECT_FALSE(pDoc->IsModified());
}

} // namespace
} // namespace test
