// Find/Replace and Fill in the main window, reached through the editor's menu bar by their
// labels: the dialogs answer the user's typing and clicks, the table changes, and Modify > Undo
// takes the change back in one step. A PNG of each step goes to build/test-screens/.

#include "EditDlgFixture.h"

#include "base/MissingValue.h"
#include "editdlgs/EditValueDlgs.h"
#include "editdlgs/GridDlgs.h"
#include "editing/ClipTasks.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridRenderer.h"
#include "matrix/Matrix.h"
#include "support/ui/UserWalk.h"
#include "tests/ui/PollTimer.h"
#include "ui/editdlgs/EditValueDlgsWx.h"
#include "ui/editdlgs/TransformDlgsWx.h"
#include "ui/editor/ClipWx.h"
#include "ui/editor/EditorDlgWx.h"
#include "ui/shell/ShellServices.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

// Walks the dialogs that edit a table's values and shape from the editor's own menus, then checks
// the cells, the column count or the cursor. Each test opens a freshly saved table, sets up a
// ModalAnswer under the dialog's title and then chooses the menu entry. The handler works the open
// dialog and reports back through captured flags. Message boxes collect in hooks.boxes, so a test
// that provokes a refusal checks it and clears the list before ExpectNoMessage counts what is
// left.
class EditValueDlgsUiTest : public EditDlgFixture {
protected:
    EditValueDlgsUiTest()
    {
        InstallEditDialogsWx();
        InstallEditorClipboard();
    }
    ~EditValueDlgsUiTest() override
    {
        // This runs before the base fixture's destructor, so frame still exists. The tests leave
        // their edits unsaved, so the active document is marked unmodified before the window goes.
        ClearEditDlgRunners();
        SetReplaceAsker({});
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
    }
    /// Opens a saved table of 4 variables V1.. and 5 samples S1..: cell (j, i) holds 10 i + j, and
    /// variable 3 is missing in samples 2 and 4.
    CStdEditorDoc* OpenTable(const std::string& name)
    {
        // The callback takes the variable first and the sample second, both from 1: (1, 3) gives
        // 31, while (3, 2) and (3, 4) give fMissing.
        return OpenSavedTable(
            name, 4, 5,
            [](int32_t j, int32_t i) { return j == 3 && i % 2 == 0 ? fMissing : float(10 * i + j); }, true);
    }
    /// Opens a saved three-way table of 2 primary by 3 secondary variables and 4 samples.
    CStdEditorDoc* OpenThreeWay(const std::string& name)
    {
        const std::string p = tmp.File(name);
        {
            // The table is built in a document of its own that is gone before the frame opens the
            // file, so the test works on what was read back from disk.
            CStdEditorDoc doc;
            doc.Create3DGridData(2, 3, 4, 0, false);
            EXPECT_TRUE(doc.OnSaveDocument(p));
            doc.PrepareClose();
        }
        EXPECT_NE(frame->OpenFile(p), nullptr);
        PumpEvents();
        return frame->GetActiveEditorDoc();
    }
    static std::string Label(wxDialog& d, int32_t nId)
    {
        wxWindow* w = dynamic_cast<CEditDlgWx&>(d).Window(nId);
        return w ? w->GetLabel().utf8_string() : "<none>";
    }
    static float Cell(CStdEditorDoc* d, int32_t c, int32_t r)
    {
        // Columns and rows count from 1 but the column's data array from 0, so row 2 is read from
        // element 1. A row of 0 would read before the array.
        return d->GetGridData()->GetColProps(c)->GetColData()[r - 1];
    }
    static wxWindow* Named(wxWindow& d, const char* sName) { return wxWindow::FindWindowByName(sName, &d); }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("editdlgs-" + s).empty()); }
    bool Shown(const std::string& s) const
    {
        // The whole list is searched for an exact text, so a box from an earlier step would match
        // too. Clear hooks.boxes between steps that expect the same message.
        for (const auto& b : hooks.boxes)
            if (b.text == s)
                return true;
        return false;
    }
};

TEST_F(EditValueDlgsUiTest, FindNextThenReplaceAllFillsTheMissingCellsAndOneUndoRestoresThem)
{
    CStdEditorDoc* doc = OpenTable("replace.00D");
    ASSERT_NE(doc, nullptr);
    CGridRenderer* r = doc->GetCoreRenderer();
    // The cursor cell supplies the text the dialog opens with, here 11, and is where the search
    // begins.
    r->SetCursorPos({1, 1});
    bool bSeen = false;
    // The answer must exist before the menu entry is chosen, because the dialog opens modally from
    // that call and nothing after it could work the controls.
    ModalAnswer answer("Replace", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        auto* find = dynamic_cast<wxTextCtrl*>(Named(d, "38390"));
        // A failed ASSERT here leaves only the handler, not the test, and the dialog stays open
        // without its closing click. The fixture's watchdog is there for that case.
        ASSERT_NE(find, nullptr);
        EXPECT_EQ(find->GetValue(), "11.000000") << "the cursor cell's text";
        Shot("replace-1-open");
        // The text "m" finds missing cells. Columns 1 and 2 have none, so the first hit from (1,
        // 1) is sample 2 of variable 3 and the next is sample 4.
        TypeInto(*find, "m");
        ClickLabel(d, "Find Next");
        PumpEvents(5);
        EXPECT_EQ(r->GetCursorPos(), (SGridPos{3, 2})) << "down the columns to the first missing cell";
        ClickLabel(d, "Find Next");
        PumpEvents(5);
        EXPECT_EQ(r->GetCursorPos(), (SGridPos{3, 4}));
        Shot("replace-2-found");
        TypeInto(*Named(d, "38391"), "0");
        // The cursor stands on (3, 4) by now, yet (3, 2) above it must change as well: Replace All
        // is not limited to the cells after the cursor.
        ClickLabel(d, "Replace All");
        PumpEvents(5);
        EXPECT_EQ(Cell(doc, 3, 2), 0.0f);
        EXPECT_EQ(Cell(doc, 3, 4), 0.0f);
        Shot("replace-3-replaced-all");
        // Part of a number: 31 becomes 91 in the cursor cell.
        r->SetCursorPos({1, 3});
        TypeInto(*find, "3");
        TypeInto(*Named(d, "38391"), "9");
        ClickLabel(d, "Replace");
        PumpEvents(5);
        EXPECT_EQ(Cell(doc, 1, 3), 91.0f);
        Shot("replace-4-replaced-one");
        ClickLabel(d, "Close");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Find/Replace..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    // Replace All and the later single Replace were made in one stay in the dialog and share one
    // undo entry. The single Undo below must therefore bring back both missing cells and also turn
    // 91 into 31.
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "Replace");
    Shot("replace-5-closed");
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Undo"}));
    PumpEvents();
    EXPECT_TRUE(IsMiss(Cell(doc, 3, 2)));
    EXPECT_TRUE(IsMiss(Cell(doc, 3, 4)));
    EXPECT_EQ(Cell(doc, 1, 3), 31.0f);
    Shot("replace-6-undone");
    ExpectNoMessage();
}

TEST_F(EditValueDlgsUiTest, HelpOfFindReplaceAndFillOpensTheBookOnTheEditorsDialogs)
{
    // As the program wires them: the dialogs' Help shows the book at the dialog's context.
    SetEditDlgHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    SetEditorDlgHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    // Only the difference from this count is tested at the end, so warnings raised earlier do not
    // fail the test.
    const int nWarnings = GtkWarningCount();
    CStdEditorDoc* doc = OpenTable("help.00D");
    ASSERT_NE(doc, nullptr);
    // Fill works on a selection.
    doc->GetCoreRenderer()->SelectCols(2, 2, 1);
    // The selection was set on the renderer directly, so the views are told of it before the menu
    // is used.
    doc->UpdateAllViews(nullptr, HINT_ALL, nullptr);
    PumpEvents();
    // The two dialogs differ in title, menu label and the button that closes them, and the same
    // steps run for both.
    const struct {
        const char *title, *item, *close;
    } dialogs[] = {{"Replace", "Find/Replace...", "Close"}, {"Fill", "Fill...", "Cancel"}};
    for (const auto& c : dialogs) {
        SCOPED_TRACE(c.title);
        std::string page;
        bool bSeen = false;
        ModalAnswer answer(c.title, [&](wxDialog& d) {
            bSeen = true;
            PumpEvents(5);
            // The poll is set up before Help is clicked. It returns false until the help frame is
            // shown with its window, then notes the page, closes the book and returns true, which
            // the wait below sees as bDone.
            CPoll book([&] {
                wxHtmlHelpController* help = frame->GetHelp().GetController();
                if (!help || !help->GetFrame() || !help->GetFrame()->IsShown() || !help->GetHelpWindow())
                    return false;
                wxHtmlWindow* html = help->GetHelpWindow()->GetHtmlWindow();
                // Everything up to the last colon of the page's location is cut off, so a location
                // ending in ":editor.html" with the anchor "dialogs" becomes
                // "editor.html#dialogs". A location without a colon is kept whole.
                page = (html->GetOpenedPage().AfterLast(':') + "#" + html->GetOpenedAnchor()).utf8_string();
                Shot(std::string("help-") + c.title);
                // The book is closed here so that the second round of the loop waits for a newly
                // shown one instead of finding this one.
                help->GetFrame()->Close();
                return true;
            });
            ASSERT_TRUE(ClickLabel(d, "Help"));
            EXPECT_TRUE(PumpUntil([&] { return book.bDone; }));
            ClickLabel(d, c.close);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", c.item}));
        PumpEvents();
        EXPECT_TRUE(bSeen);
        // The page is still empty if the book never appeared, so this also fails when Help does
        // nothing.
        EXPECT_EQ(page, "editor.html#dialogs");
    }
    // Both handlers captured this test object, so they are emptied before it is destroyed.
    SetEditDlgHelp({});
    SetEditorDlgHelp({});
    ExpectNoMessage();
    // The book's pages are laid out at their size before it first shows.
    EXPECT_EQ(GtkWarningCount() - nWarnings, 0);
}

TEST_F(EditValueDlgsUiTest, TheBookOverAModalDialogTakesClicksClosesAndLeavesTheDialogUsable)
{
    // As the program wires them: the dialogs' Help shows the book at the dialog's context.
    SetEditDlgHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    SetEditorDlgHelp([this](int32_t n) { frame->GetHelp().DisplayContext(n); });
    CStdEditorDoc* doc = OpenTable("helpmodal.00D");
    ASSERT_NE(doc, nullptr);
    bool bSeen = false, bHelpClicked = false, bDialogClicked = false, bHelpClosed = false;
    ModalAnswer answer("Replace", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        ASSERT_TRUE(ClickLabel(d, "Help"));
        wxHtmlHelpController* help = frame->GetHelp().GetController();
        ASSERT_NE(help, nullptr);
        // The controller can exist before its frame is visible, so the frame pointer is taken only
        // after this wait.
        ASSERT_TRUE(PumpUntil([&] { return help->GetFrame() && help->GetFrame()->IsShown(); }));
        wxFrame* book = help->GetFrame();
        PumpEvents(5);
        // The book's own tabs answer the mouse.
        wxNotebook* tabs = FindNotebook(*book);
        ASSERT_NE(tabs, nullptr);
        ASSERT_TRUE(ClickTab(*tabs, "Index"));
        bHelpClicked = PumpUntil([&] { return tabs->GetPageText(size_t(tabs->GetSelection())) == "Index"; });
        Shot("help-over-modal-1-index");
        // The user moves the book off the dialog.
        const wxRect dialog = d.GetScreenRect();
        // The book's top edge goes 20 pixels below the dialog's bottom, so it cannot cover the
        // check box clicked next. With the dialog ending at y = 400 the book starts at 420.
        book->SetSize(wxRect(0, dialog.GetBottom() + 20, 600, 360));
        PumpEvents(5);
        // The dialog still takes a click while the book is open.
        auto* box = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Match case"));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(Click(*box));
        bDialogClicked = PumpUntil([&] { return box->GetValue(); });
        Shot("help-over-modal-2-dialog-clicked");
        // The book closes by the request its window's close button sends.
        using CloseFn = void (*)(void*);
        // The function is looked up by name among the libraries already loaded, so no GTK header
        // is needed here. A null result means it is not there, and it is checked before the call.
        static const auto gtkClose = reinterpret_cast<CloseFn>(dlsym(RTLD_DEFAULT, "gtk_window_close"));
        ASSERT_NE(gtkClose, nullptr);
        gtkClose(book->GetHandle());
        // GTK delivers the close request later from the event loop, hence the wait. The frame is
        // asked for again instead of using book, since closing may destroy it or only hide it, and
        // either counts as closed.
        bHelpClosed = PumpUntil([&] { return !help->GetFrame() || !help->GetFrame()->IsShown(); });
        Shot("help-over-modal-3-closed");
        ClickLabel(d, "Close");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Find/Replace..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    EXPECT_TRUE(bHelpClicked);
    EXPECT_TRUE(bDialogClicked);
    EXPECT_TRUE(bHelpClosed);
    SetEditDlgHelp({});
    SetEditorDlgHelp({});
    ExpectNoMessage();
}

TEST_F(EditValueDlgsUiTest, FillRefusesATextThatIsNoNumberAndFillsTheSelectedColumn)
{
    CStdEditorDoc* doc = OpenTable("fill.00D");
    ASSERT_NE(doc, nullptr);
    doc->GetCoreRenderer()->SelectCols(2, 2, 1);
    doc->UpdateAllViews(nullptr, HINT_ALL, nullptr);
    PumpEvents();
    bool bSeen = false;
    ModalAnswer answer("Fill", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        auto& w = dynamic_cast<CEditDlgWx&>(d);
        // The table has no levelled column, so filling by level cannot be chosen.
        EXPECT_FALSE(w.Window(IDC_FILL_LEVEL_RADIO)->IsEnabled()) << "no levelled column";
        Shot("fill-1-open");
        // The text starts as a valid number but does not end as one, so it shows that the whole
        // text is checked and not just its beginning.
        TypeInto(*w.Window(IDC_FILL_VALUE), "1.5.2");
        ClickLabel(d, "OK");
        PumpEvents(5);
        EXPECT_TRUE(Shown("You have typed an invalid value"));
        // The expected refusal is removed, so the closing ExpectNoMessage reports only boxes that
        // come after it, such as a second refusal of 4.5.
        hooks.boxes.clear();
        Shot("fill-2-refused");
        TypeInto(*w.Window(IDC_FILL_VALUE), "4.5");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Fill..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    for (int32_t i = 1; i <= 5; ++i)
        EXPECT_EQ(Cell(doc, 2, i), 4.5f);
    // The neighbouring column keeps its value, so the fill stayed within the selection.
    EXPECT_EQ(Cell(doc, 1, 1), 11.0f);
    Shot("fill-3-filled");
    ExpectNoMessage();
}

TEST_F(EditValueDlgsUiTest, ThreeWayInsertAppendAndDeleteAskForAPrimaryOrSecondaryVector)
{
    CStdEditorDoc* doc = OpenThreeWay("threeway.00D");
    ASSERT_NE(doc, nullptr);
    // Each pair of a primary and a secondary variable has its own column: 2 x 3 = 6.
    ASSERT_EQ(doc->GetRawData()->GetNumVar(), 6);
    bool bSeen = false;
    {
        ModalAnswer answer("Insert Variable", [&](wxDialog& d) {
            bSeen = true;
            PumpEvents(5);
            // A new primary variable needs a column for each of the 3 secondary ones, and a new
            // secondary variable one for each of the 2 primary ones.
            EXPECT_EQ(Label(d, IDC_3D_PRIMARY), "A new &primary variable, resulting in 3 new columns.");
            EXPECT_EQ(Label(d, IDC_3D_SECONDARY), "A new &secondary variable, resulting in 2 new columns.");
            Shot("insert3d-1-open");
            // ClickLabel is given the text without the "&" that Label returns for the same
            // control.
            ClickLabel(d, "A new secondary variable, resulting in 2 new columns.");
            PumpEvents(3);
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Insert", "Variable"}));
        PumpEvents();
    }
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 8) << "a secondary variable: one column per primary";
    bSeen = false;
    {
        ModalAnswer answer("Append Variables", [&](wxDialog& d) {
            bSeen = true;
            PumpEvents(5);
            auto& w = dynamic_cast<CEditDlgWx&>(d);
            EXPECT_EQ(Label(d, IDC_3D_NUM_LABEL), "&Number of new variables:");
            TypeInto(*w.Window(IDC_3D_NUM_NEW), "2");
            PumpEvents(3);
            // The label follows the number as it is typed. The insert left 4 secondary variables,
            // so 2 new primary ones take 2 x 4 = 8 columns.
            EXPECT_EQ(Label(d, IDC_3D_PRIMARY), "New &primary variables, resulting in 8 new columns");
            Shot("append3d-1-two");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Append", "Variables..."}));
        PumpEvents();
    }
    EXPECT_TRUE(bSeen);
    // No radio button was clicked, so the preset primary choice applies: 8 + 8 = 16 columns, now 4
    // primary by 4 secondary.
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 16);
    // Columns 1 to 4 are all the secondary variables of primary variable 1, so the selection can
    // be read either way and the dialog has to ask.
    doc->GetCoreRenderer()->SelectCols(1, 4, 1);
    doc->UpdateAllViews(nullptr, HINT_ALL, nullptr);
    PumpEvents();
    bSeen = false;
    {
        ModalAnswer answer("Delete Variables", [&](wxDialog& d) {
            bSeen = true;
            PumpEvents(5);
            EXPECT_EQ(Label(d, IDC_3D_PRIMARY), "&Primary variable 1, removing 4 columns");
            // Removing secondary variables 1 to 4 from each of the 4 primary ones would take 4 x 4
            // = 16 columns, the whole table.
            EXPECT_EQ(Label(d, IDC_3D_SECONDARY), "&Secondary variables 1-4, removing 16 columns");
            Shot("delete3d-1-open");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Delete"}));
        PumpEvents();
    }
    EXPECT_TRUE(bSeen);
    // The preset primary choice removes 4 of the 16 columns.
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 12);
    Shot("delete3d-2-done");
    ExpectNoMessage();
}

TEST_F(EditValueDlgsUiTest, AppendSamplesRefusesMoreThanTheRoomLeft)
{
    CStdEditorDoc* doc = OpenTable("appsams.00D");
    ASSERT_NE(doc, nullptr);
    bool bSeen = false;
    ModalAnswer answer("Append Samples", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        auto& w = dynamic_cast<CEditDlgWx&>(d);
        // The table already holds 5 samples, so 999999 more would make 1000004, over the limit.
        // The 2 typed afterwards give the 7 checked below.
        TypeInto(*w.Window(IDC_APPSAMS_NUM), "999999");
        ClickLabel(d, "OK");
        PumpEvents(5);
        EXPECT_TRUE(Shown("Maximum number of samples is 999999"));
        hooks.boxes.clear();
        Shot("appsams-1-refused");
        TypeInto(*w.Window(IDC_APPSAMS_NUM), "2");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Append", "Samples..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 7);
    ExpectNoMessage();
}

TEST_F(EditValueDlgsUiTest, ThreeWayGoToFollowsThePairAndRefusesAColumnBeyondTheGrid)
{
    CStdEditorDoc* doc = OpenThreeWay("goto.00D");
    ASSERT_NE(doc, nullptr);
    doc->GetCoreRenderer()->SetCursorPos({2, 3});
    bool bSeen = false;
    ModalAnswer answer("Goto", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        auto& w = dynamic_cast<CEditDlgWx&>(d);
        // With 3 secondary variables the column is (primary - 1) x 3 + secondary, so column 2 is
        // primary 1, secondary 2.
        EXPECT_EQ(Text(d, IDC_GOTO_COL), "2");
        EXPECT_EQ(Text(d, IDC_GOTO_PRI), "1");
        EXPECT_EQ(Text(d, IDC_GOTO_SEC), "2");
        EXPECT_EQ(w.Window(IDC_GOTO_PRI_LABEL)->GetLabel(), "Primary Var");
        Shot("goto-1-open");
        TypeInto(*w.Window(IDC_GOTO_COL), "7");
        // The refusal comes while typing, without OK being clicked, and the field falls back to 1,
        // the lowest column.
        EXPECT_TRUE(Shown("Please enter a number between 1 and 6"));
        hooks.boxes.clear();
        EXPECT_EQ(Text(d, IDC_GOTO_COL), "1");
        Shot("goto-2-refused");
        // Column 5 is (2 - 1) x 3 + 2, so the pair becomes 2 and 2. Changing the secondary
        // variable to 3 then moves the column to 6, so the fields follow each other both ways.
        TypeInto(*w.Window(IDC_GOTO_COL), "5");
        EXPECT_EQ(Text(d, IDC_GOTO_PRI), "2");
        EXPECT_EQ(Text(d, IDC_GOTO_SEC), "2");
        TypeInto(*w.Window(IDC_GOTO_SEC), "3");
        EXPECT_EQ(Text(d, IDC_GOTO_COL), "6");
        Shot("goto-3-pair");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Go To..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    // The row was not touched in the dialog, so it stays at 3 while the column changes.
    EXPECT_EQ(doc->GetCoreRenderer()->GetCursorPos(), (SGridPos{6, 3}));
    ExpectNoMessage();
}

TEST_F(EditValueDlgsUiTest, LayoutShowsItsSamplesAndSetsTheSelectedColumnsFormat)
{
    CStdEditorDoc* doc = OpenTable("layout.00D");
    ASSERT_NE(doc, nullptr);
    doc->GetCoreRenderer()->SelectCols(2, 3, 1);
    doc->UpdateAllViews(nullptr, HINT_ALL, nullptr);
    PumpEvents();
    bool bSeen = false;
    ModalAnswer answer("Layout", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        auto& w = dynamic_cast<CEditDlgWx&>(d);
        Shot("layout-1-open");
        Click(*w.Window(IDC_LAYOUT_FIXED));
        TypeInto(*w.Window(IDC_LAYOUT_DECIMALS), "5");
        // The arrow counts from the typed 5, so 6 shows that the spin takes up the text of its
        // field.
        ClickArrow(*w.Window(IDC_LAYOUT_DECIMALS_SPIN), true);
        EXPECT_EQ(Text(d, IDC_LAYOUT_DECIMALS), "6");
        // The sample number has single precision. Floats of this size lie 1/1024 apart, and
        // 695/1024 = 0.6787109375 prints as .678711 with six decimals.
        EXPECT_EQ(w.Window(IDC_LAYOUT_FIXED)->GetLabel(), "12345.678711");
        EXPECT_EQ(w.Window(IDC_LAYOUT_EXP)->GetLabel(), "1.234568e+04");
        Shot("layout-2-six-decimals");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Layout..."}));
    PumpEvents();
    EXPECT_TRUE(bSeen);
    for (int32_t c : {2, 3}) {
        EXPECT_EQ(doc->GetGridData()->GetColProps(c)->GetFormatType(), 1);
        EXPECT_EQ(doc->GetGridData()->GetColProps(c)->GetFormatPrecision(), 6);
    }
    // Column 1 was outside the selection and must not get the new precision.
    EXPECT_NE(doc->GetGridData()->GetColProps(1)->GetFormatPrecision(), 6);
    Shot("layout-3-applied");
    ExpectNoMessage();
}

} // namespace
} // namespace test
