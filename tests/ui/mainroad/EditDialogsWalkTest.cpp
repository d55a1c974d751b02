// The editor's small dialogs walked from a newcomer's CSV file: File > Import > ASCII... opens it,
// then the dialogs are reached through the menu bar by their labels and answered through their
// controls. A PNG of each step goes to build/test-screens/mainroad-NN-*.png.

#include "MainRoad.h"
#include "MessageBoxAnswer.h"

#include "app/WxHooks.h"
#include "appcore/AppCore.h"
#include "base/MissingValue.h"
#include "datatable/Raw3DData.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridRenderer.h"
#include "matrix/Matrix.h"
#include "matrix/VarProps.h"
#include "support/ui/UiTest.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"
#include "ui/shell/ShellBars.h"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

namespace test {
namespace {

// Fixture for the tests below. A test sets up its ModalAnswer objects first and then chooses the
// menu entry, because the handlers have to be in place when the dialogs open. The handlers work on
// the live controls, found by visible label or by a number used as window name, and leave what
// they saw in captured locals that the test compares afterwards. Those locals must therefore
// outlive the answers.
class EditDialogsWalk : public MainRoad {
protected:
    /// Writes the newcomer's file (four columns with a text grade) and imports it through the
    /// menu bar: the header row names the variables, the first column the samples; the grades
    /// become the levels of a category variable.
    CStdEditorDoc* ImportGrades()
    {
        const std::string path = tmp.File("grades.csv");
        std::ofstream(path) << "Sample,Moisture,Protein,Grade\n"
                               "A1,12.5,10.2,Low\n"
                               "A2,13.1,11.0,High\n"
                               "A3,11.8,9.7,Mid\n"
                               "A4,12.0,10.5,Low\n"
                               "A5,14.2,12.1,High\n";
        // The file, options, text and notice answers all stay in scope until the import has
        // finished, since one menu choice brings up the whole chain of dialogs.
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(path); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) {
            for (const char* s : {"First row is variable names", "First column is sample names"}) {
                auto* box = dynamic_cast<wxCheckBox*>(FindByLabel(d, s));
                EXPECT_NE(box, nullptr) << s;
                // A click toggles the box, so one that is already ticked must be left alone or it
                // would be switched off.
                if (box && !box->GetValue())
                    Click(*box);
            }
            ClickLabel(d, "OK");
        });
        // Grade is the fourth column of the file but variable 3 of the table, because the first
        // column is taken as sample names.
        ModalAnswer text("Importing Non-numeric Data", [&](wxDialog& d) {
            PumpEvents(5);
            // A result of 0 from rfind with start 0 means the label begins with this text. What
            // follows it is not compared, and a failure prints the whole label.
            EXPECT_EQ(LabelOf(d, "38280")
                          .rfind("Non-numeric data is being imported into variable no. 3. This is "
                                 "currently a continuous variable",
                                 0),
                      0u)
                << LabelOf(d, "38280");
            EXPECT_EQ(FindByLabel(d, "Cancel"), nullptr) << "only OK";
            Shot("editdlgs-nonnumeric");
            ClickLabel(d, "OK");
        });
        // The import ends with a notice of the texts that became levels.
        std::string sNotice;
        // The text is copied out while the box exists and compared after the import. The 5 in it
        // counts cells, one grade for A1 to A5, not the three distinct levels.
        MessageBoxAnswer notice([&](wxMessageDialog& d) {
            sNotice = d.GetMessage().utf8_string();
            Shot("editdlgs-import-notice");
        });
        // ASSERT macros return without a value and so cannot be used in a function that returns a
        // pointer. The checks here are EXPECTs, a failed import can give a null result, and
        // callers must test for it.
        EXPECT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
        PumpEvents(10);
        EXPECT_EQ(sNotice,
                  "5 items of the ASCII data were not numbers and were imported as category levels.");
        return ActiveTable();
    }
    // The second argument keeps the search inside the given dialog. The result is null when no
    // window matches, so a caller that uses it directly relies on the control being there.
    static wxWindow* Named(wxWindow& d, const char* sName) { return wxWindow::FindWindowByName(sName, &d); }
    static std::string LabelOf(wxWindow& d, const char* sName)
    {
        wxWindow* w = Named(d, sName);
        // A text wrapped to the window's width reads as one line.
        std::string s = w ? w->GetLabel().utf8_string() : "<none>";
        std::replace(s.begin(), s.end(), '\n', ' ');
        return s;
    }
    /// Clicks entry n of a list of entries drawn by the program.
    static void ClickEntry(wxVListBox& list, int n)
    {
        // The entries are painted and are not child windows, so they can be hit by position only.
        // n counts from 0, and the entry must be scrolled into view: for a hidden one wxVListBox
        // gives an empty rectangle and the click would miss it.
        const wxRect r = list.GetItemRect(size_t(n));
        const wxPoint p = list.ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
        wxUIActionSimulator sim;
        sim.MouseMove(p);
        // The pointer's move is processed before the click is sent, so that the click arrives at
        // the new position.
        PumpEvents(3);
        sim.MouseClick();
        PumpEvents(5);
    }
    // Takes the column first, then the row, both counted from 1, and reads the table that is
    // active at the time of the call. In a category column the value is the level's index, counted
    // from 0.
    float Cell(int32_t c, int32_t r) const
    {
        const CMatrix* m = ActiveTable()->GetRawData()->GetRawDataMatrix();
        return m->GetValue(c, r, m->GetStartPln());
    }
};

// Deletes a level that is in use and checks how the cells are renumbered, then renames a sample
// through the same menu entry. Which of the two dialogs opens depends on whether a column or a row
// is selected.
TEST_F(EditDialogsWalk, PropertiesDeleteALevelAndRenameASample)
{
    CStdEditorDoc* doc = ImportGrades();
    ASSERT_NE(doc, nullptr);
    Shot("editdlgs-props-imported");
    CVarProps* grade = doc->GetGridData()->GetColProps(3);
    ASSERT_NE(grade, nullptr);
    ASSERT_TRUE(grade->IsCategoryVar());
    ASSERT_EQ(grade->GetNumLevels(), 3);
    // The grades Low, High, Mid, Low, High of A1 to A5 turn into 1, 0, 2, 1, 0, as the levels
    // stand in alphabetical order and not in the order of the file.
    const float before[] = {1, 0, 2, 1, 0}; // levels High, Low, Mid
    for (int32_t r = 1; r <= 5; ++r)
        ASSERT_EQ(Cell(3, r), before[r - 1]) << r;

    // Modify > Properties on the grade column: its levels; "Low" deleted.
    CGridRenderer* grid = doc->GetCoreRenderer();
    grid->SelectCol(3, SEL_REPLACE);
    // The selection was set on the renderer directly, so the views are told of it and the events
    // pumped before the menu is used.
    doc->UpdateAllViews(nullptr, HINT_ALL);
    PumpEvents();
    // Checks inside a handler do not run if its dialog never opens, and a failing ASSERT there
    // leaves just the handler. This flag makes a dialog that never came up fail the test.
    bool bSeen = false;
    ModalAnswer props("Variable 3 - Properties", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        EXPECT_EQ(LabelOf(d, "38153"), "Category");
        EXPECT_EQ(LabelOf(d, "38177"), "Non-design");
        auto* list = dynamic_cast<wxVListBox*>(Named(d, "38084"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetItemCount(), 3u);
        Shot("editdlgs-props-variable");
        // Entry 1 is the second of High, Low, Mid.
        ClickEntry(*list, 1);
        auto* value = dynamic_cast<wxTextCtrl*>(Named(d, "38047"));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetValue(), "Low");
        EXPECT_EQ(LabelOf(d, "38152"), "2");
        Shot("editdlgs-props-level-chosen");
        ClickLabel(d, "Delete");
        PumpEvents(5);
        EXPECT_EQ(list->GetItemCount(), 2u);
        EXPECT_EQ(value->GetValue(), "Mid") << "the next level is selected";
        Shot("editdlgs-props-level-deleted");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Properties"}));
    PumpEvents(10);
    EXPECT_TRUE(bSeen);
    // Low's cells are missing; Mid moved down to index 1; High kept its cells.
    ASSERT_EQ(grade->GetNumLevels(), 2);
    // A1 and A4 were Low and become missing, A3 goes from 2 to 1, and A2 and A5 stay at 0.
    const float after[] = {fMissing, 0, 1, fMissing, 0};
    for (int32_t r = 1; r <= 5; ++r) {
        // Whether a cell is missing is compared by IsMiss, and the numbers are compared just where
        // one is expected, so no check depends on how the missing value compares with itself.
        EXPECT_EQ(IsMiss(Cell(3, r)), IsMiss(after[r - 1])) << r;
        if (!IsMiss(after[r - 1])) {
            EXPECT_EQ(Cell(3, r), after[r - 1]) << r;
        }
    }
    Shot("editdlgs-props-cells-after");

    // Modify > Properties on sample 2: its type, and a new name trimmed of its blanks.
    grid->SelectRow(2, SEL_REPLACE);
    doc->UpdateAllViews(nullptr, HINT_ALL);
    PumpEvents();
    // Reset because the flag is still true from the variable's dialog and would hide a sample
    // dialog that never opened.
    bSeen = false;
    ModalAnswer sam("Sample 2 - Properties", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        EXPECT_EQ(LabelOf(d, "38170"), "Non-design");
        wxWindow* name = Named(d, "38070");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(name)->GetValue(), "A2");
        TypeInto(*name, "  Batch 7 ");
        Shot("editdlgs-props-sample");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Properties"}));
    PumpEvents(10);
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(doc->GetGridData()->GetRowName(2)->GetName(), "Batch 7");
    // The neighbouring sample keeps its name, so the change reached the selected row and not the
    // first one.
    EXPECT_EQ(doc->GetGridData()->GetRowName(1)->GetName(), "A1");
    Shot("editdlgs-props-sample-renamed");
}

// A refusal of a few words comes in a box as wide as its title bar needs, not as narrow as the text,
// and over the middle of the window that asks (a box widened after it showed would stand where its
// narrow first size was placed, off to the right).
TEST_F(EditDialogsWalk, ARefusedExpressionShowsABoxWideEnoughForItsTitle)
{
    const std::string path = tmp.File("moisture.csv");
    std::ofstream(path) << "Sample,Moisture,Protein\nA1,12.5,10.2\nA2,13.1,11.0\nA3,11.8,9.7\n";
    {
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(path); });
        // The options are accepted as proposed, since this test needs some open table and not
        // particular names or values.
        ModalAnswer options("Import ASCII", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    ASSERT_NE(ActiveTable(), nullptr);
    std::string sMessage;
    // The numbers start at 0 so that a box that never appears is noticed: the least width then
    // fails its check against 200, although the two equal centres would pass theirs.
    int nWidth = 0;
    int nLeast = 0;
    int nCentre = 0, nAskerCentre = 0;
    ModalAnswer compute("Compute", [&](wxDialog& d) {
        PumpEvents(5);
        // The expression field is taken by keyboard focus, so the test also relies on the dialog
        // opening with the focus in it.
        wxWindow* field = wxWindow::FindFocus();
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(TypeInto(*field, "V1 = (("));
        // This answer is set up inside the handler of the Compute dialog because the message box
        // opens on top of it, while that dialog is still running.
        MessageBoxAnswer box([&](wxMessageDialog& m) {
            using WidthFn = int (*)(void*);
            // The GTK function is looked up by name in the running process, once. If it is not
            // found the width stays 0 and the comparison with the least width fails, instead of a
            // null pointer being called.
            static auto width =
                reinterpret_cast<WidthFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
            sMessage = m.GetMessage().utf8_string();
            nWidth = width && m.GetHandle() ? width(m.GetHandle()) : 0;
            // Widths and positions are read here because the box's widget is gone once it has been
            // answered.
            nLeast = MinMessageBoxWidth(&d);
            int y = 0;
            WidgetMiddleOnScreen(m.GetHandle(), nCentre, y);
            // Left edge plus half the width: a dialog at x = 100 that is 400 wide has its middle
            // at 300. The box may be off by up to 8 pixels.
            nAskerCentre = d.GetScreenRect().GetX() + d.GetScreenRect().GetWidth() / 2;
            Shot("editdlgs-syntax-error");
        });
        ClickLabel(d, "OK");
        // The refusal leaves the Compute dialog open, so the box has to be finished before Cancel
        // can end the dialog.
        PumpUntil([&] { return box.Done(); });
        PumpEvents(5);
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Compute General..."}));
    PumpEvents(5);
    EXPECT_EQ(sMessage.rfind("Syntax error", 0), 0u) << sMessage;
    EXPECT_GT(nLeast, 200);
    EXPECT_GE(nWidth, nLeast);
    EXPECT_NEAR(nCentre, nAskerCentre, 8) << "the box over the middle of the Compute dialog";
}

// Sends one dialog through a refusal and then a valid entry, which shows that it stays open and
// can be corrected after the message box.
TEST_F(EditDialogsWalk, FileNewRefusesTooManyColumnsThenMakesAThreeWayTable)
{
    bool bSeen = false;
    std::string sRefusal;
    ModalAnswer dlg("New Data Table", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        // The field for secondary variables is disabled until the control 38241 is clicked, which
        // also changes the label of the first field.
        EXPECT_FALSE(Named(d, "38247")->IsEnabled());
        EXPECT_EQ(LabelOf(d, "38243"), "&Variables:");
        Shot("editdlgs-new-open");
        Click(*Named(d, "38241"));
        PumpEvents(3);
        EXPECT_TRUE(Named(d, "38247")->IsEnabled());
        EXPECT_EQ(LabelOf(d, "38243"), "Primary &variables:");
        // 1000 times 1000 is 1000000, one more than the 999999 allowed, so this is the smallest
        // product that must be refused.
        TypeInto(*Named(d, "38244"), "1000");
        TypeInto(*Named(d, "38247"), "1000");
        {
            MessageBoxAnswer box([&](wxMessageDialog& m) {
                sRefusal = m.GetMessage().utf8_string();
                Shot("editdlgs-new-refused");
            });
            ClickLabel(d, "OK");
            // The text captured by the box doubles as the signal that it was shown. The inner
            // scope then removes its answer before OK is clicked again.
            PumpUntil([&] { return !sRefusal.empty(); });
        }
        PumpEvents(5);
        TypeInto(*Named(d, "38244"), "4");
        TypeInto(*Named(d, "38247"), "3");
        TypeInto(*Named(d, "38250"), "5");
        Shot("editdlgs-new-ov2");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "New..."}));
    PumpUntil([&] { return ActiveTable() != nullptr; });
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(sRefusal,
              "The number of primary variables times the number of secondary variables must not exceed "
              "999999");
    CStdEditorDoc* doc = ActiveTable();
    ASSERT_NE(doc, nullptr);
    auto* t3 = dynamic_cast<CRaw3DData*>(doc->GetRawData());
    // The cast succeeds for a three-way table only; an ordinary table would give null here.
    ASSERT_NE(t3, nullptr);
    EXPECT_EQ(t3->GetNumPriVars(), 4);
    EXPECT_EQ(t3->GetNumSecVars(), 3);
    EXPECT_EQ(t3->GetNumPriSams(), 5);
    // Just the variables are split in two, 4 by 3; the 5 samples have no secondary level, hence 0.
    EXPECT_EQ(t3->GetNumSecSams(), 0);
    PumpEvents(5);
    Shot("editdlgs-new-made");
}

TEST_F(EditDialogsWalk, ImportAndPasteIntoTheOpenTableAskWhereTheDataGo)
{
    CStdEditorDoc* doc = ImportGrades();
    ASSERT_NE(doc, nullptr);
    const std::string path = tmp.File("more.csv");
    std::ofstream(path) << "7.5,8.5\n9.5,10.5\n";
    CGridRenderer* grid = doc->GetCoreRenderer();
    // Column 1, row 4. The two rows of the file then land in rows 4 and 5 of columns 1 and 2, 7.5
    // at the cursor and 10.5 at column 2, row 5, which just fits the five samples.
    grid->SetCursorPos({1, 4});
    doc->UpdateAllViews(nullptr, HINT_ALL);
    PumpEvents();

    // File > Import > ASCII... with a table open: the target first, then the file.
    bool bSeen = false;
    {
        ModalAnswer target("Import Target", [&](wxDialog& d) {
            bSeen = true;
            PumpEvents(5);
            auto* fresh = dynamic_cast<wxRadioButton*>(FindByLabel(d, "New data table"));
            ASSERT_NE(fresh, nullptr);
            EXPECT_TRUE(fresh->GetValue()) << "a table of its own proposes a new one";
            Click(*FindByLabel(d, "Current data table (from cursor position)"));
            Shot("editdlgs-import-target");
            ClickLabel(d, "OK");
        });
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(path); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) {
            for (const char* l : {"First row is variable names", "First column is sample names"}) {
                auto* box = dynamic_cast<wxCheckBox*>(FindByLabel(d, l));
                // The reverse of the import of the grades: a ticked box is cleared, because this
                // file holds numbers alone and its first row or column would otherwise be taken as
                // names.
                if (box && box->GetValue())
                    Click(*box);
            }
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpEvents(10);
    }
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(ActiveTable(), doc) << "no new table";
    EXPECT_EQ(Cell(1, 4), 7.5f);
    EXPECT_EQ(Cell(2, 5), 10.5f);
    // The cell just above the cursor still has its imported value.
    EXPECT_EQ(Cell(1, 3), 11.8f);
    Shot("editdlgs-import-target-done");

    // Edit > Paste of a column of three numbers from another program: after the text's options,
    // the method question proposes a new column (3 rows are not fewer than 1 column); Overwrite.
    ASSERT_TRUE(ClipboardFromXclip("7\n8\n9\n"));
    grid->SetCursorPos({1, 1});
    doc->UpdateAllViews(nullptr, HINT_ALL);
    PumpEvents();
    bSeen = false;
    {
        // Text from the clipboard passes through the same options dialog as a file before the
        // paste method is asked for.
        ModalAnswer text("Import ASCII", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        ModalAnswer method("Select Paste Method", [&](wxDialog& d) {
            bSeen = true;
            PumpEvents(5);
            auto* cols = dynamic_cast<wxRadioButton*>(FindByLabel(d, "Insert as 1 new column"));
            ASSERT_NE(cols, nullptr);
            EXPECT_TRUE(cols->GetValue());
            EXPECT_NE(FindByLabel(d, "Insert as 3 new rows"), nullptr);
            Click(*FindByLabel(d, "Overwrite existing data"));
            Shot("editdlgs-paste-method");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Paste"}));
        PumpEvents(10);
    }
    EXPECT_TRUE(bSeen);
    // Moisture, Protein and Grade; an inserted column would have made it 4.
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 3) << "overwritten, not inserted";
    EXPECT_EQ(Cell(1, 1), 7.0f);
    EXPECT_EQ(Cell(1, 3), 9.0f);
    // The column beside the pasted one is untouched, so the overwrite stayed within the width of
    // the clipboard data.
    EXPECT_EQ(Cell(2, 1), 10.2f);
    Shot("editdlgs-pasted");
}

// A second table imported into a tab of its own beside the first: the progress the import shows
// in the status bar repaints the window at once, which must not draw the tab bar before its new
// tab has a size (GTK's "Drawing a gadget with negative dimensions").
TEST_F(EditDialogsWalk, ASecondImportedTableOpensItsTabWithoutAToolkitWarning)
{
    ASSERT_NE(ImportGrades(), nullptr);
    const std::string path = tmp.File("second.csv");
    std::ofstream(path) << "Sample,A,B\nS1,1,2\nS2,3,4\n";
    // Warnings may have been counted before this point, so the test compares with the count taken
    // here and not with 0.
    const int nWarnings = GtkWarningCount();
    {
        ModalAnswer target("Import Target", [&](wxDialog& d) { ClickLabel(d, "OK"); }); // a new table
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(path); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) { ClickLabel(d, "OK"); });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpEvents(10);
    }
    ASSERT_NE(ActiveTable(), nullptr);
    // The title is the file name without its extension, which shows that the new table and not the
    // first one is in front.
    EXPECT_EQ(ActiveTable()->GetTitle(), "second");
    Shot("editdlgs-second-tab");
    EXPECT_EQ(GtkWarningCount(), nWarnings);
}

TEST_F(EditDialogsWalk, ImportThreeDSplitsTheColumnsOverPrimaryAndSecondaryVariables)
{
    const std::string path = tmp.File("spectra.csv");
    {
        std::ofstream out(path);
        // Row r, column c holds 10 * r + c, so the 70 values run from 11 to 80 without a repeat. A
        // comma follows the first nine of a row and a line break the tenth.
        for (int r = 1; r <= 7; ++r)
            for (int c = 1; c <= 10; ++c)
                out << 10 * r + c << (c < 10 ? "," : "\n");
    }
    bool bSeen = false;
    std::string sRefusal;
    ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(path); });
    // Both name options are cleared so that all 7 rows and 10 columns count as data; the sizes in
    // the next dialog's text depend on it.
    ModalAnswer options("Import ASCII", [&](wxDialog& d) {
        for (const char* l : {"First row is variable names", "First column is sample names"}) {
            auto* box = dynamic_cast<wxCheckBox*>(FindByLabel(d, l));
            if (box && box->GetValue())
                Click(*box);
        }
        ClickLabel(d, "OK");
    });
    ModalAnswer split("Import 3-D", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        EXPECT_EQ(LabelOf(d, "38262"), "You have just selected a 2-D import data source with 7 rows and 10 "
                                       "columns. Now select how to map these data into a 3-D data table.");
        Shot("editdlgs-import3d-open");
        TypeInto(*Named(d, "38244"), "4");
        PumpEvents(3);
        // The dialog fills in the second factor itself: 4 times 2 would hold 8 of the 10 columns,
        // 4 times 3 holds 12, so 3 is the least that fits.
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(Named(d, "38247"))->GetValue(), "3");
        // One less than the 7 rows of the file, to bring up the refusal; 7 is the smallest number
        // accepted.
        TypeInto(*Named(d, "38250"), "6");
        {
            MessageBoxAnswer box([&](wxMessageDialog& m) {
                sRefusal = m.GetMessage().utf8_string();
                Shot("editdlgs-import3d-refused");
            });
            ClickLabel(d, "OK");
            PumpUntil([&] { return !sRefusal.empty(); });
        }
        PumpEvents(5);
        TypeInto(*Named(d, "38250"), "7");
        Shot("editdlgs-import3d-split");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import 3-D", "ASCII..."}));
    PumpUntil([&] { return ActiveTable() != nullptr; });
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(sRefusal, "The number of samples must be equal to or larger than 7");
    CStdEditorDoc* doc = ActiveTable();
    ASSERT_NE(doc, nullptr);
    auto* t3 = dynamic_cast<CRaw3DData*>(doc->GetRawData());
    ASSERT_NE(t3, nullptr);
    EXPECT_EQ(t3->GetNumPriVars(), 4);
    EXPECT_EQ(t3->GetNumSecVars(), 3);
    EXPECT_EQ(t3->GetNumPriSams(), 7);
    PumpEvents(5);
    Shot("editdlgs-import3d-made");
}

// Tells apart two states of a toolbar: whether its pane is shown now, and whether it is wanted,
// which IsEnabled on the control bar reports. The dialog has to start from the first and change
// both.
TEST_F(EditDialogsWalk, EditorToolbarsShowTheBarsAsTheyAreAndSwitchThemAtOnce)
{
    ASSERT_NE(ImportGrades(), nullptr);
    CShellBars& bars = frame->GetBars();
    ASSERT_TRUE(bars.GetPane(CAppCore::EdPlotsToolBar).IsShown());
    // The plots bar is hidden by other means while its wish to be seen stays.
    core->GetCtrlBar(CAppCore::EdPlotsToolBar).Show(false);
    PumpEvents(5);
    ASSERT_FALSE(bars.GetPane(CAppCore::EdPlotsToolBar).IsShown());
    // Show(false) took the pane away but left the wish set. Without this difference the unticked
    // box in the dialog would not prove which of the two it reads.
    ASSERT_TRUE(core->GetCtrlBar(CAppCore::EdPlotsToolBar).IsEnabled());
    bool bSeen = false;
    ModalAnswer dlg("Editor Toolbars", [&](wxDialog& d) {
        bSeen = true;
        PumpEvents(5);
        auto check = [&](const char* s) { return dynamic_cast<wxCheckBox*>(FindByLabel(d, s)); };
        ASSERT_NE(check("Plots toolbar"), nullptr);
        EXPECT_FALSE(check("Plots toolbar")->GetValue()) << "as it is now, whatever the wish";
        EXPECT_TRUE(check("General toolbar")->GetValue());
        EXPECT_TRUE(check("Main editor toolbar")->GetValue());
        Shot("editdlgs-toolbars-open");
        Click(*check("Main editor toolbar"));
        PumpEvents(5);
        // Checked while the dialog is still open, so the switch cannot be the work of the Close
        // button.
        EXPECT_FALSE(bars.GetPane(CAppCore::EdMainToolBar).IsShown()) << "hidden before the dialog closes";
        Click(*check("Plots toolbar"));
        PumpEvents(5);
        EXPECT_TRUE(bars.GetPane(CAppCore::EdPlotsToolBar).IsShown());
        Shot("editdlgs-toolbars-switched");
        ClickLabel(d, "Close");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"View", "Toolbars..."}));
    PumpEvents(5);
    EXPECT_TRUE(bSeen);
    // Unlike the Show(false) call above, switching a bar off in the dialog clears the wish as
    // well.
    EXPECT_FALSE(core->GetCtrlBar(CAppCore::EdMainToolBar).IsEnabled());
    EXPECT_TRUE(bars.GetPane(CAppCore::EdPlotsToolBar).IsShown()) << "Close keeps it shown";
    Shot("editdlgs-toolbars-closed");
}

} // namespace
} // namespace test
