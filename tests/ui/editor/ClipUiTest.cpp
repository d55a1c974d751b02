// The editor and the desktop clipboard under Xvfb: Copy offers the private type and UTF-8 text
// (read back with xclip), text another program put on the clipboard pastes into the grid (also
// under a decimal-comma locale), and the frame of a drop over the grid.

#include "ui/editor/AsciiDlgsWx.h"
#include "ui/editor/ClipWx.h"
#include "ui/editor/EditorStructWx.h"
#include "ui/editor/EditorTaskWx.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/GridWnd.h"

#include "EditorWindowFixture.h"

#include "appcore/AppCore.h"
#include "base/MissingValue.h"
#include "editdlgs/ImportDlgs.h"
#include "editing/ClipCommands.h"
#include "editing/ClipTasks.h"
#include "grid/EditorSnapshot.h"
#include "impexp/ImpExpHandler.h"
#include "matrix/Matrix.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/docmdi.h>
#include <wx/textctrl.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <future>

namespace test {
namespace {

// These tests go through the real desktop clipboard, with xclip as the other program, and send the
// editor's own menu commands to the active child window. The constructor installs the clipboard,
// the import handlers and an answer to the import method dialog; the destructor takes them down
// again, since they are shared by the whole process.
class ClipUiTest : public EditorWindowFixture {
protected:
    ClipUiTest()
    {
        CreateImpExpHandlers();
        InstallEditorClipboard();
        // Answers the import method dialog without showing it: it is initialised, set to overwrite
        // and accepted. Pasted values therefore land on the existing cells with no question asked.
        SetEditDlgRunner<CImportMethodDlg>([](CImportMethodDlg& d) {
            d.OnInitDialog();
            d.OnClicked(IDC_IMPMETH_OVERWRITE);
            return d.OnOK(true);
        });
    }
    ~ClipUiTest() override
    {
        // Shared state is emptied first, including the drag source that the drag test leaves set.
        // The window closes while the clipboard and the handlers still exist, and those go last,
        // in the reverse order of their creation.
        StructAskers() = {};
        ClearEditDlgRunners();
        GridDragState() = {};
        ForgetChanges();
        CloseWindow();
        SetEditorClipboard(nullptr);
        DestroyImpExpHandlers();
    }
    /// A new table of n columns and m rows whose cell (c, r) holds 10 r + c, in a tab.
    CEditorWxView* NewTable(int32_t nCols, int32_t nRows)
    {
        // The cells are filled before the document gets its window, so the view opens on the
        // finished values. In a table of 4 columns, cell (3, 1) holds 13 and cell (4, 4) holds 44.
        auto* doc = static_cast<CStdEditorDoc*>(tmpl.CreateDocument());
        doc->CreateGridData(nCols, nRows, true);
        CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
        for (int32_t c = 1; c <= nCols; ++c)
            for (int32_t r = 1; r <= nRows; ++r)
                m->SetValue(float(10 * r + c), c, r, m->GetStartPln());
        tmpl.SetNewDocTitle(core->GetNewDocTitle(1000));
        EXPECT_NE(tmpl.OpenDocumentFile(doc, "", nullptr, true), nullptr);
        PumpEvents();
        return ActiveView();
    }
    void Command(int32_t nCommand)
    {
        // The event is handled before ProcessWindowEvent returns. A command that opens a modal
        // dialog thus blocks here until the dialog closes, so whatever is to answer it must be
        // queued before this call.
        wxCommandEvent e(wxEVT_MENU, EditorClipMenuId(nCommand));
        frame->GetActiveChild()->ProcessWindowEvent(e);
        PumpEvents();
    }
    // Takes the column first and then the row, both counted from 1.
    static float Cell(CStdEditorDoc* d, int32_t c, int32_t r)
    {
        const CMatrix* m = d->GetRawData()->GetRawDataMatrix();
        return m->GetValue(c, r, m->GetStartPln());
    }
    /// Puts text on the clipboard from another program and pastes it at (2, 2).
    void PasteFromXclip(CEditorWxView* v)
    {
        // Two rows of two values cover the cells (2, 2) to (3, 3), and the "m" stands for a
        // missing value. A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(ClipboardFromXclip("1.5\t2\n3\tm\n"));
        v->GetRenderer()->SetCursorPos({2, 2});
        Command(ID_EDIT_PASTE);
    }
};

TEST_F(ClipUiTest, CopyOffersThePrivateTypeAndUtf8Text)
{
    CEditorWxView* v = NewTable(3, 2);
    ASSERT_NE(v, nullptr);
    // Column 2 of the two rows holds 12 and 22, the two numbers looked for in the text below.
    v->GetRenderer()->SelectCol(2, SEL_ADD);
    Command(ID_EDIT_COPY);
    // The program that owns an X selection must itself hand over the data. Events are therefore
    // pumped while xclip runs; a plain blocking call would leave xclip waiting for its timeout.
    // Error output is merged in so that a failure message shows it.
    const std::string targets = RunPumping("timeout 20 xclip -selection clipboard -o -t TARGETS 2>&1");
    EXPECT_NE(targets.find(kEditorMimeType), std::string::npos) << targets;
    EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
    const std::string text = RunPumping("timeout 20 xclip -selection clipboard -o -t UTF8_STRING 2>&1");
    // A search from the end limited to position 0 tests the start of the text: an empty corner,
    // then the column's name. The rows that follow begin with their own name and a tab.
    EXPECT_EQ(text.rfind("\t\"*\"", 0), 0u) << text;
    // Each number as its shortest text.
    EXPECT_NE(text.find("\"*\"\t12\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"*\"\t22\r\n"), std::string::npos) << text;
}

TEST_F(ClipUiTest, TextOfAnotherProgramPastesWithAMissingValue)
{
    struct Case {
        const char* sLocale;
    };
    for (const Case k : {Case{"C"}, Case{"de_DE.UTF-8"}}) {
        // setlocale returns null when the system lacks the locale, which counts as a failure here,
        // as the paste would then not be tried with a decimal comma.
        const bool bSet = std::setlocale(LC_ALL, k.sLocale) != nullptr;
        EXPECT_TRUE(bSet) << k.sLocale;
        CEditorWxView* v = NewTable(4, 4);
        ASSERT_NE(v, nullptr);
        CStdEditorDoc* d = v->GetModel();
        PasteFromXclip(v);
        // The locale belongs to the whole process, so it is set back before the checks. The 1.5
        // must have been read with a point even where the locale writes a comma.
        std::setlocale(LC_ALL, "C");
        EXPECT_EQ(Cell(d, 2, 2), 1.5f) << k.sLocale;
        EXPECT_EQ(Cell(d, 3, 2), 2.0f) << k.sLocale;
        EXPECT_EQ(Cell(d, 2, 3), 3.0f) << k.sLocale;
        EXPECT_TRUE(IsMiss(Cell(d, 3, 3))) << k.sLocale;
        // This cell lies outside the pasted block and keeps its 10 * 4 + 4.
        EXPECT_EQ(Cell(d, 4, 4), 44.0f) << k.sLocale;
        EXPECT_EQ(d->GetTaskManager()->GetUndoName(), "Paste");
    }
}

// Text of several cells offers the "Import ASCII" dialog, set for the names the text holds; a
// single value pastes without it.
TEST_F(ClipUiTest, TextWithNamesOffersTheImportDialogAndTheNamesLand)
{
    InstallAsciiDialogs();
    CEditorWxView* v = NewTable(4, 4);
    ASSERT_NE(v, nullptr);
    CStdEditorDoc* d = v->GetModel();
    // The first line has two fields and the others three, since the corner above the sample names
    // is left out. Height thus belongs to 1.62 and Weight to 58: without its name, Anna's row
    // fills (1, 1) and (2, 1), and Bert's 81 lands in (2, 2).
    ASSERT_TRUE(ClipboardFromXclip("Height\tWeight\nAnna\t1.62\t58\nBert\t1.8\t81\n"));
    v->GetRenderer()->SetCursorPos({1, 1});
    bool bVarNames = false, bSamNames = false, bShown = false;
    // Registered before the paste, which waits inside the dialog. The boxes are read as the dialog
    // set them, before anything is clicked.
    OnNextModal([&](wxDialog* dlg) {
        bShown = dlg->GetTitle() == "Import ASCII";
        auto checked = [dlg](int id) {
            auto* c = dynamic_cast<wxCheckBox*>(dlg->FindWindow(AsciiCtrlId(id)));
            return c && c->GetValue();
        };
        bVarNames = checked(IDC_ASCII_VARNAMES);
        bSamNames = checked(IDC_ASCII_SAMNAMES);
        PumpEvents();
        SaveScreenshot("editor-paste-ascii-dialog");
        ClickButton(*dlg, wxID_OK);
    });
    Command(ID_EDIT_PASTE);
    // Removes the chooser that InstallAsciiDialogs put in place. It is process-wide, so the second
    // half of the test has to install it again.
    SetAsciiOptionsChooser(nullptr);
    EXPECT_TRUE(bShown);
    EXPECT_TRUE(bVarNames);
    EXPECT_TRUE(bSamNames);
    const CMatrix* m = d->GetRawData()->GetRawDataMatrix();
    EXPECT_EQ(m->GetColNames()[0]->GetName(), "Height");
    EXPECT_EQ(m->GetColNames()[1]->GetName(), "Weight");
    EXPECT_EQ(m->GetRowNames()[0]->GetName(), "Anna");
    EXPECT_EQ(m->GetRowNames()[1]->GetName(), "Bert");
    EXPECT_EQ(Cell(d, 1, 1), 1.62f);
    EXPECT_EQ(Cell(d, 2, 2), 81.0f);
    EXPECT_EQ(Cell(d, 3, 1), 13.0f); // untouched
    EXPECT_EQ(Cell(d, 1, 3), 31.0f);

    // One value: no dialog.
    InstallAsciiDialogs();
    ASSERT_TRUE(ClipboardFromXclip("7.25"));
    v->GetRenderer()->SetCursorPos({4, 4});
    bool bAsked = false;
    // Runs at the next turn of the event loop, which is inside the dialog if one opens and
    // otherwise in the pumping after the paste. An unexpected dialog is cancelled, so the test
    // fails instead of hanging.
    wxTheApp->CallAfter([&] {
        if (wxDialog* dlg = ModalDialog()) {
            bAsked = true;
            dlg->EndModal(wxID_CANCEL);
        }
    });
    Command(ID_EDIT_PASTE);
    PumpEvents();
    SetAsciiOptionsChooser(nullptr);
    EXPECT_FALSE(bAsked);
    EXPECT_EQ(Cell(d, 4, 4), 7.25f);
}

// A paste is looked at afresh after a box was changed for the one before: numbers between blanks
// from a text editor land in their columns.
TEST_F(ClipUiTest, ASpacedPasteAfterAChangedBoxLandsInItsColumns)
{
    InstallAsciiDialogs();
    CEditorWxView* v = NewTable(4, 4);
    ASSERT_NE(v, nullptr);
    CStdEditorDoc* d = v->GetModel();
    auto checked = [](wxDialog* dlg, int id) {
        auto* c = dynamic_cast<wxCheckBox*>(dlg->FindWindow(AsciiCtrlId(id)));
        return c && c->GetValue();
    };
    // Pastes at (1, 1), accepts the dialog and returns the state of its space and variable name
    // boxes, read after the optional tick of the comma.
    auto paste = [&](const char* sText, bool bTickComma, const char* sShot) {
        EXPECT_TRUE(ClipboardFromXclip(sText));
        v->GetRenderer()->SetCursorPos({1, 1});
        // Both start at the opposite of what the spaced paste expects, so a dialog that does not
        // appear fails the test.
        bool bSpace = false, bVarNames = true;
        OnNextModal([&](wxDialog* dlg) {
            if (bTickComma) {
                auto* c = dynamic_cast<wxCheckBox*>(dlg->FindWindow(AsciiCtrlId(IDC_ASCII_COMMA)));
                if (c) {
                    // SetValue alone sends no event, so the dialog is told of the tick by hand, as
                    // for a user's click.
                    c->SetValue(true);
                    wxCommandEvent e(wxEVT_CHECKBOX, c->GetId());
                    e.SetEventObject(c);
                    e.SetInt(1);
                    c->GetEventHandler()->ProcessEvent(e);
                }
            }
            bSpace = checked(dlg, IDC_ASCII_SPACE);
            bVarNames = checked(dlg, IDC_ASCII_VARNAMES);
            PumpEvents();
            SaveScreenshot(sShot);
            ClickButton(*dlg, wxID_OK);
        });
        Command(ID_EDIT_PASTE);
        return std::make_pair(bSpace, bVarNames);
    };
    // The result is ignored: this paste is there to leave a changed comma box behind for the next
    // one, whose numbers overwrite its cells.
    paste("Height\tWeight\nAnna\t1.62\t58\nBert\t1.8\t81\n", true, "editor-paste-comma-ticked");
    const auto [bSpace, bVarNames] = paste("1.5 2.5 3.5\n4.5 5.5 6.5\n", false, "editor-paste-spaced");
    SetAsciiOptionsChooser(nullptr);
    EXPECT_TRUE(bSpace);
    EXPECT_FALSE(bVarNames);
    EXPECT_EQ(Cell(d, 1, 1), 1.5f);
    EXPECT_EQ(Cell(d, 3, 1), 3.5f);
    EXPECT_EQ(Cell(d, 1, 2), 4.5f);
    EXPECT_EQ(Cell(d, 3, 2), 6.5f);
    EXPECT_EQ(Cell(d, 4, 1), 14.0f); // untouched
}

TEST_F(ClipUiTest, ADragOverTheGridShowsTheFrameOfItsSize)
{
    CEditorWxView* src = NewTable(3, 6);
    ASSERT_NE(src, nullptr);
    // Two columns of 6 rows are dragged, which gives the frame its expected height of 6 rows.
    src->GetRenderer()->SelectCols(1, 2, SEL_ADD);
    CSetList none;
    auto data = CreateSelectionDataSource(*src->GetRenderer(), "src", CInstrumentInfo(), none);
    ASSERT_NE(data, nullptr);
    CEditorWxView* v = NewTable(8, 12);
    ASSERT_NE(v, nullptr);
    // Set by hand in place of a drag begun with the mouse; the drop target takes the size of the
    // frame from this source.
    GridDragState().pDragSource = data;
    auto* target = dynamic_cast<CEditorWxDropTarget*>(v->GetEditorWnd()->GetDropTarget());
    ASSERT_NE(target, nullptr);
    // The pointer is put 5 pixels inside cell (3, 2). The place reported for it is {2, 1}, one
    // less in both directions.
    const SGridRect cell = v->GetRenderer()->GridRectToClientRect({3, 2, 3, 2});
    const int x = cell.left + 5, y = cell.top + 5;
    EXPECT_EQ(target->OnEnter(x, y, wxDragMove), wxDragMove);
    EXPECT_EQ(target->OnDragOver(x + 2, y, wxDragMove), wxDragMove);
    ASSERT_TRUE(target->GetPlace().has_value());
    EXPECT_EQ(target->GetPlace()->pos, (SGridPos{2, 1}));
    EXPECT_EQ(target->GetPlace()->rect.Height(), 6 * v->GetRenderer()->RowH());
    // The repaint and the screenshot come before OnLeave, which clears the place and with it the
    // frame.
    v->GetEditorWnd()->Refresh();
    EXPECT_FALSE(SaveScreenshot("editor-drop-frame").empty());
    target->OnLeave();
    EXPECT_FALSE(target->GetPlace().has_value());
}

TEST_F(ClipUiTest, TheReplaceDialogFindsAndReplacesByItsButtonsAsOneStep)
{
    CEditorWxView* v = NewTable(3, 3); // (2, 2) holds 22
    ASSERT_NE(v, nullptr);
    CStdEditorDoc* d = v->GetModel();
    CMatrix* m = d->GetRawData()->GetRawDataMatrix();
    // A second 22 that tells the search orders apart: going by columns reaches (2, 2) first, going
    // by rows would reach (3, 1).
    m->SetValue(22.0f, 3, 1, m->GetStartPln());
    v->GetRenderer()->SetCursorPos({1, 1});
    std::string shot;
    SGridPos found, afterReplace;
    // The dialog's controls are found by their numbers, which are their names.
    const auto press = [](wxWindow* dlg, const char* sName, int id = wxID_ANY) {
        wxWindow* b = id == wxID_ANY ? dlg->FindWindow(sName) : dlg->FindWindow(id);
        ASSERT_NE(b, nullptr) << sName;
        wxCommandEvent e(wxEVT_BUTTON, b->GetId());
        e.SetEventObject(b);
        b->GetEventHandler()->ProcessEvent(e);
    };
    // Queued before the command, because Replace is modal and the command does not return until
    // this function has closed it.
    wxTheApp->CallAfter([&] {
        wxDialog* dlg = WaitForModalDialog("Replace");
        if (!dlg) {
            ADD_FAILURE() << "no Replace dialog";
            return;
        }
        auto* find = dynamic_cast<wxTextCtrl*>(dlg->FindWindow("38390"));
        auto* with = dynamic_cast<wxTextCtrl*>(dlg->FindWindow("38391"));
        if (!find || !with) {
            ADD_FAILURE() << "no find or replacement text";
            // Without this the dialog would stay open and the command below would not return.
            dlg->EndModal(wxID_CANCEL);
            return;
        }
        // ChangeValue, unlike SetValue, sends no text event, so the dialog has to take both texts
        // from the fields when a button is pressed.
        find->ChangeValue("22");
        with->ChangeValue("5");
        press(dlg, "38392"); // Find Next: by columns (the default) from (1, 1) to (2, 2)
        found = v->GetRenderer()->GetCursorPos();
        PumpEvents();
        shot = SaveScreenshot("editor-replace-dialog");
        press(dlg, "38400"); // Replace: 22 in part becomes 5; the cursor stays
        afterReplace = v->GetRenderer()->GetCursorPos();
        press(dlg, "Close", wxID_CANCEL);
    });
    Command(ID_EDIT_REPLACE);
    EXPECT_EQ(found, (SGridPos{2, 2}));
    EXPECT_EQ(afterReplace, (SGridPos{2, 2}));
    EXPECT_EQ(Cell(d, 2, 2), 5.0f);
    // One press replaces one hit, so the other 22 stays.
    EXPECT_EQ(Cell(d, 3, 1), 22.0f);
    EXPECT_EQ(d->GetTaskManager()->GetUndoName(), "Replace");
    // A single undo brings the 22 back, which shows that the replacement was recorded as one step.
    d->OnModifyUndo();
    EXPECT_EQ(Cell(d, 2, 2), 22.0f);
    EXPECT_FALSE(shot.empty());
}

} // namespace
} // namespace test
