/*
 * Drives the table editor in the main frame with simulated keys and clicks, then compares the
 * model, the renderer, the status panes, the tab titles and the screen. Tables come from File New
 * with a scripted answer, or from a file that a CStdEditorDoc without a window has written first.
 * Simulated input takes effect only when events are pumped, so a test waits for a state with
 * PumpUntil before it checks it. Columns and rows count from 1, but a column's data array counts
 * from 0, so row r is at index r - 1.
 */
#include "ui/editdlgs/ImportDlgsWx.h"
#include "ui/editor/EditorWx.h"

#include "EditorWindowFixture.h"

#include "base/MissingValue.h"
#include "sets/Set.h"
#include "ui/editor/GridWnd.h"

#include "appcore/AppCore.h"
#include "store/User.h"
#include "support/EnvScope.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/image.h>
#include <wx/odcombo.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>

namespace test {
namespace {

// Adds scripted answers for File New and ready-made category tables to the shared fixture. A test
// that needs a table opens it itself.
class EditorUiTest : public EditorWindowFixture {
protected:
    ~EditorUiTest() override
    {
        SetNewTableAsker({});
        // The save test's chooser holds a reference to a local of the test body, which is gone by
        // now, so it must not stay installed.
        CStdEditorDoc::SetSaveAsChooser({});
        ForgetChanges();
    }
    // The summary text of the active tab's table, or an empty string when there is no view or
    // model, so a check for some text fails instead of crashing.
    wxString ActiveText() const
    {
        CEditorWxView* v = ActiveView();
        return v && v->GetModel() ? wxString::FromUTF8(EditorSummaryText(*v->GetModel())) : wxString();
    }
    /// Saves and opens a table of 2 variables and 3 samples whose second variable is a category
    /// variable of the levels, every cell at level `nLevel`; the view shown, or null.
    CEditorWxView* OpenCategoryTable(const std::string& sName, const std::vector<std::string>& levels,
                                     float nLevel)
    {
        const std::string p = tmp.File(sName);
        {
            // The inner block closes and destroys the writing document before the same path is
            // opened through core.
            CStdEditorDoc doc;
            doc.CreateGridData(2, 3, false);
            CVarProps* v = doc.GetGridData()->GetColProps(2);
            // Column 2 becomes the category variable; column 1 remains one of plain numbers.
            v->SetDataType(DT_CATEGORY);
            v->SetVarLevelType(2);
            for (const std::string& s : levels)
                v->AddCatLevel(s.c_str());
            // A category cell holds the index of its level, counted from 0: with {"low", "high"},
            // the value 1 means "high".
            for (int32_t r = 0; r < 3; ++r)
                v->GetColData()[r] = nLevel;
            EXPECT_TRUE(doc.OnSaveDocument(p));
            doc.PrepareClose();
        }
        if (!core->OpenDocument(p))
            return nullptr;
        PumpEvents();
        return ActiveView();
    }
    // Scripts the answer to File New until another replaces it. With NEWTABLE_TWOWAY, (3, 0, 2, 0)
    // gives 2 samples and 3 variables; with NEWTABLE_OV2, (4, 2, 5, 7) gives 5 rows and 4 x 2 = 8
    // columns, and the 7 enters neither count. The numbers are captured by value because the asker
    // is called after this method has returned.
    void AnswerNew(int32_t nLayout, int32_t p, int32_t s, int32_t n, int32_t t)
    {
        SetNewTableAsker([=](wxWindow*, SNewTableChoice& c) {
            c = {nLayout, p, s, n, t};
            return true;
        });
    }
};

TEST_F(EditorUiTest, FileNewShowsTheTableInATab)
{
    // A new tab's panes are written for the next paint: no tab bar is drawn before it is sized.
    const int nWarnings = GtkWarningCount();
    AnswerNew(NEWTABLE_TWOWAY, 3, 0, 2, 0);
    CCoreDoc* doc = RunFileNew(frame, *core);
    ASSERT_NE(doc, nullptr);
    PumpEvents();
    ASSERT_NE(ActiveView(), nullptr);
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "DATA1");
    EXPECT_TRUE(ActiveText().Contains(wxString::FromUTF8("Data table: 2 samples \u00d7 3 variables")))
        << ActiveText();
    EXPECT_TRUE(ActiveText().Contains("Not saved yet"));
    // Nothing to save until the user changes it.
    EXPECT_FALSE(ActiveText().Contains("Modified"));
    EXPECT_FALSE(SaveScreenshot("editor-new-table").empty());

    AnswerNew(NEWTABLE_OV2, 4, 2, 5, 7);
    ASSERT_NE(RunFileNew(frame, *core), nullptr);
    PumpEvents();
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "DATA2");
    EXPECT_TRUE(ActiveText().Contains("5 rows, 8 columns")) << ActiveText();
    EXPECT_FALSE(SaveScreenshot("editor-new-three-way").empty());
    // Taken as a difference, so warnings from before this test do not count.
    EXPECT_EQ(GtkWarningCount() - nWarnings, 0);

    // Cancel makes nothing.
    SetNewTableAsker([](wxWindow*, SNewTableChoice&) { return false; });
    // A refused dialog yields no document, and the two tables made before stay open.
    EXPECT_EQ(RunFileNew(frame, *core), nullptr);
    EXPECT_EQ(tmpl.GetDocuments().size(), 2u);
}

TEST_F(EditorUiTest, SaveAsThenOpenAgainShowsTheFile)
{
    AnswerNew(NEWTABLE_TWOWAY, 4, 0, 6, 0);
    auto* doc = dynamic_cast<CStdEditorDoc*>(RunFileNew(frame, *core));
    ASSERT_NE(doc, nullptr);
    const std::string path = tmp.File("wine.00D");
    // Stands in for the Save As dialog. It checks the offered name, which is the tab's title with
    // the extension added, and returns true to accept the path written to s.
    CStdEditorDoc::SetSaveAsChooser([&](const SSaveAsRequest& r, std::string& s) {
        EXPECT_EQ(r.sName, "DATA1.00D");
        s = path;
        return true;
    });
    auto* wxd = dynamic_cast<CEditorWxDoc*>(
        dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild())->GetDocument());
    ASSERT_NE(wxd, nullptr);
    EXPECT_TRUE(wxd->Save()); // an unnamed table saves as
    PumpEvents();
    // The tab takes the file's name without its extension.
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "wine");
    EXPECT_TRUE(ActiveText().Contains(wxString::FromUTF8("File: " + path)));
    EXPECT_FALSE(ActiveText().Contains("Modified"));

    // Close the tab; the file is released and opens again in a new tab.
    frame->GetActiveChild()->Close();
    // Closing is finished by later events, so the document list is waited for before the path is
    // opened again.
    PumpUntil([&] { return tmpl.GetDocuments().empty(); });
    EXPECT_TRUE(tmpl.GetDocuments().empty());
    CCoreDoc* again = core->OpenDocument(path);
    ASSERT_NE(again, nullptr);
    PumpEvents();
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "wine");
    // The sizes now come from the file and match the 4 variables and 6 samples asked for at the
    // start.
    EXPECT_TRUE(ActiveText().Contains(wxString::FromUTF8("6 samples \u00d7 4 variables"))) << ActiveText();
    EXPECT_FALSE(SaveScreenshot("editor-open-table").empty());
}

TEST_F(EditorUiTest, AnUntouchedNewTableClosesWithoutAQuestion)
{
    AnswerNew(NEWTABLE_TWOWAY, 2, 0, 2, 0);
    ASSERT_NE(RunFileNew(frame, *core), nullptr);
    PumpEvents();
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "DATA1");
    frame->GetActiveChild()->Close();
    PumpUntil([&] { return tmpl.GetDocuments().empty(); });
    EXPECT_TRUE(tmpl.GetDocuments().empty());
    // hooks records the message boxes, so an empty list means that closing asked nothing, although
    // the table was never saved.
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(EditorUiTest, ClosingAModifiedTableAsksAndCancelKeepsTheTab)
{
    AnswerNew(NEWTABLE_TWOWAY, 2, 0, 2, 0);
    ASSERT_NE(RunFileNew(frame, *core), nullptr);
    PumpEvents();
    // A value typed into the grid: the tab shows the unsaved change.
    CEditorWnd* wnd = ActiveView()->GetEditorWnd();
    // Simulated keys go to the window that has the focus, so the grid must have it before the text
    // is sent.
    wnd->SetFocus();
    PumpEvents();
    wxUIActionSimulator sim;
    sim.Text("5");
    // The first key opens the value box; Return then stores the value and closes it, which the
    // second wait looks for.
    ASSERT_TRUE(PumpUntil([&] { return wnd->GetCellEdit() != nullptr; }));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return wnd->GetCellEdit() == nullptr; }));
    PumpEvents();
    EXPECT_TRUE(ActiveView()->GetModel()->IsModified());
    EXPECT_EQ(frame->GetActiveChild()->GetTitle(), "*DATA1");
    EXPECT_FALSE(SaveScreenshot("editor-tab-modified").empty());
    // The answer is queued before Close because the question comes up while the tab is closing.
    hooks.AnswerNextBox(plat::IDCANCEL);
    frame->GetActiveChild()->Close();
    PumpEvents();
    ASSERT_FALSE(hooks.boxes.empty());
    // The question uses the plain name, without the "*" that marks the tab as modified.
    EXPECT_EQ(hooks.boxes.back().text, "Do you want to save changes in DATA1?");
    EXPECT_EQ(tmpl.GetDocuments().size(), 1u);
    // Cancel left the table modified, so the second Close asks again; No lets it go without
    // saving.
    hooks.AnswerNextBox(plat::IDNO);
    frame->GetActiveChild()->Close();
    PumpUntil([&] { return tmpl.GetDocuments().empty(); });
    EXPECT_TRUE(tmpl.GetDocuments().empty());
}

TEST_F(EditorUiTest, TheNewDataTableDialogOffersTheFormatsAndChecksTheSizes)
{
    CNewDataTableDlg model(true);
    CNewDataTableDlgWx dlg(frame, model);
    // Shown without a modal loop, so the test carries on and works its controls directly.
    dlg.Show();
    PumpEvents();
    // The controls carry their numeric id, written as text, as window name; the search is limited
    // to this dialog.
    auto named = [&](int32_t nId) { return wxWindow::FindWindowByName(std::to_string(nId), &dlg); };
    auto* ov2 = dynamic_cast<wxRadioButton*>(named(IDC_NEWTAB_OV2));
    ASSERT_NE(ov2, nullptr);
    EXPECT_EQ(ov2->GetLabel(),
              wxString::FromUTF8("3-D &data table, layout OV\u00b2 (objects x variables x variables)"));
    EXPECT_TRUE(dynamic_cast<wxRadioButton*>(named(IDC_NEWTAB_PLAIN))->GetValue());
    ASSERT_NE(named(IDC_NEWTAB_SECVARS), nullptr);
    // A plain table has no secondary variables, so the field stays disabled until the OV² layout
    // is chosen.
    EXPECT_FALSE(named(IDC_NEWTAB_SECVARS)->IsEnabled());
    EXPECT_EQ(named(IDC_NEWTAB_PRIVARS_LABEL)->GetLabel(), "&Variables:");
    ov2->SetValue(true);
    // Setting a radio button from code sends no event, so the dialog learns of the choice through
    // this one.
    wxCommandEvent e(wxEVT_RADIOBUTTON, ov2->GetId());
    e.SetEventObject(ov2);
    ov2->GetEventHandler()->ProcessEvent(e);
    PumpEvents();
    EXPECT_TRUE(named(IDC_NEWTAB_SECVARS)->IsEnabled());
    EXPECT_EQ(named(IDC_NEWTAB_PRIVARS_LABEL)->GetLabel(), "Primary &variables:");
    EXPECT_FALSE(SaveScreenshot("editor-new-dialog").empty());
    dlg.Hide();
}

/// A table of 3 variables and 4 samples whose cell (c, r) holds 10 c + r, with one negative value.
std::string GridFixtureFile(TempDir& tmp)
{
    const std::string p = tmp.File("grid.00D");
    CStdEditorDoc doc;
    doc.CreateGridData(3, 4, false);
    CGridData* g = doc.GetGridData();
    for (int32_t c = 1; c <= 3; ++c)
        for (int32_t r = 1; r <= 4; ++r)
            g->GetColProps(c)->GetColData()[r - 1] = float(10 * c + r);
    // Cell (3, 4) would hold 34; it becomes the one negative value.
    g->GetColProps(3)->GetColData()[3] = -2.5f;
    EXPECT_TRUE(doc.OnSaveDocument(p));
    doc.PrepareClose();
    return p;
}

TEST_F(EditorUiTest, TheGridSelectsAColumnAndStoresATypedValue)
{
    ASSERT_NE(core->OpenDocument(GridFixtureFile(tmp)), nullptr);
    PumpEvents();
    CEditorWxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CEditorWnd* wnd = view->GetEditorWnd();
    ASSERT_NE(wnd, nullptr);
    CGridRenderer* r = view->GetRenderer();
    ASSERT_NE(r, nullptr);
    CStdEditorDoc* doc = view->GetModel();
    EXPECT_FALSE(doc->IsModified()) << "showing a table changes nothing";
    // The window gets its size through later events, and the clicks below need a grid that is laid
    // out.
    PumpUntil([&] { return wnd->GetClientSize().x > 300; });
    EXPECT_EQ(r->GetNumCols(), 3);
    EXPECT_EQ(r->GetNumRows(), 4);
    EXPECT_FALSE(SaveScreenshot("editor-grid").empty());

    // The status panes follow the main window's own.
    PumpEvents();
    wxStatusBar* bar = frame->GetStatusBar();
    // The editor's panes are appended to the main window's three, so the first of them has index
    // 3.
    ASSERT_EQ(bar->GetFieldsCount(), 3 + kEditorPanes);
    EXPECT_EQ(bar->GetStatusText(3), "Lock: Off");
    // The cursor starts in cell (1, 1), which holds 10 x 1 + 1 = 11, shown with four decimals.
    EXPECT_EQ(bar->GetStatusText(4), "Value: 11.0000");
    // Rows come first here: 4 samples by 3 variables.
    EXPECT_EQ(bar->GetStatusText(5), "Size: 4 x 3");
    EXPECT_EQ(bar->GetStatusText(6), "R/W");

    wxUIActionSimulator sim;
    // Clicks at a client point of the grid. The pause after the move lets the window see the
    // pointer at its new place before the button goes down.
    auto click = [&](int x, int y) {
        sim.MouseMove(wnd->ClientToScreen(wxPoint(x, y)));
        PumpEvents(3);
        sim.MouseClick();
        PumpEvents(5);
    };
    const SGridRect col2 = r->GridRectToClientRect({2, 1, 2, 1});
    // Halfway down the second band of row height, above the cells; a click there selects the whole
    // column and puts the cursor in its first row.
    click((col2.left + col2.right) / 2, r->RowH() + r->RowH() / 2);
    ASSERT_EQ(r->GetNumSelectedCols(), 1);
    EXPECT_EQ(r->GetSelectionSet()->GetIntervalString(), "2");
    EXPECT_EQ(r->GetCursorPos(), (SGridPos{2, 1}));
    EXPECT_FALSE(SaveScreenshot("editor-grid-selected-column").empty());

    // A click on a cell moves the cursor there and clears the selection.
    const SGridRect cell = r->GridRectToClientRect({1, 2, 1, 2});
    click(cell.left + 10, (cell.top + cell.bottom) / 2);
    EXPECT_EQ(r->GetCursorPos(), (SGridPos{1, 2}));
    EXPECT_FALSE(r->SelectionExists());

    // The key that opens the box is also its first character, so the box must show "7" and not the
    // old 12.
    sim.Char('7');
    PumpUntil([&] { return wnd->GetCellEdit() != nullptr; });
    ASSERT_NE(wnd->GetCellEdit(), nullptr);
    PumpEvents();
    EXPECT_EQ(wnd->GetCellEdit()->GetValue(), "7");
    EXPECT_FALSE(SaveScreenshot("editor-grid-value-box").empty());
    sim.Char(WXK_RETURN);
    PumpUntil([&] { return wnd->GetCellEdit() == nullptr; });
    EXPECT_EQ(wnd->GetCellEdit(), nullptr);
    // Row 2 is index 1 of the data.
    EXPECT_EQ(doc->GetGridData()->GetColProps(1)->GetColData()[1], 7.0f);
    EXPECT_TRUE(doc->IsModified());
    // Return also moves the cursor one row down, so the next value can be typed at once.
    EXPECT_EQ(r->GetCursorPos(), (SGridPos{1, 3}));
    PumpEvents();
    // The pane follows the cursor to cell (1, 3), which holds 10 + 3 = 13.
    EXPECT_EQ(bar->GetStatusText(4), "Value: 13.0000");
    EXPECT_FALSE(SaveScreenshot("editor-grid-after-edit").empty());
}

TEST_F(EditorUiTest, ARefusedTextKeepsTheBoxOpenAndEscStoresNothing)
{
    ASSERT_NE(core->OpenDocument(GridFixtureFile(tmp)), nullptr);
    PumpEvents();
    CEditorWxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CEditorWnd* wnd = view->GetEditorWnd();
    wnd->SetFocus();
    PumpEvents();
    wxUIActionSimulator sim;
    sim.Text("12 ");
    PumpUntil([&] { return wnd->GetCellEdit() != nullptr; });
    ASSERT_NE(wnd->GetCellEdit(), nullptr);
    PumpEvents();
    sim.Char(WXK_RETURN);
    // A fixed number of rounds is pumped, as there is no change to wait for: the box is expected
    // to stay.
    PumpEvents(10);
    ASSERT_NE(wnd->GetCellEdit(), nullptr) << "a trailing blank is refused";
    EXPECT_EQ(wnd->GetCellEdit()->GetValue(), "12 ");
    long from = 0, to = 0;
    wnd->GetCellEdit()->GetSelection(&from, &to);
    // The refused character is selected: in "12 " the blank lies between positions 2 and 3.
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 3);
    sim.Char(WXK_ESCAPE);
    PumpUntil([&] { return wnd->GetCellEdit() == nullptr; });
    EXPECT_EQ(wnd->GetCellEdit(), nullptr);
    // Neither the refused Return nor Escape touched the cell, which keeps its 11, and the table
    // stays unmodified.
    EXPECT_EQ(view->GetModel()->GetGridData()->GetColProps(1)->GetColData()[0], 11.0f);
    EXPECT_FALSE(view->GetModel()->IsModified());
}

// On a desktop whose numbers take a decimal comma, 12,5 typed in a cell is refused saying that the
// point is the decimal sign there (a beep alone said nothing); the box keeps the text with the
// comma selected, and 12.5 typed over it is stored.
TEST_F(EditorUiTest, ACommaTypedInACellOnACommaDesktopIsRefusedSayingWhy)
{
    // The message depends on the desktop's language settings, so without this locale the test is
    // skipped and does not fail.
    if (!LocaleInstalled("de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is needed (scripts/install-deps.sh installs it)";
    CDesktopLocaleScope comma("de_DE.UTF-8");
    ASSERT_NE(core->OpenDocument(GridFixtureFile(tmp)), nullptr);
    PumpEvents();
    CEditorWxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CEditorWnd* wnd = view->GetEditorWnd();
    wnd->SetFocus();
    PumpEvents();
    wxUIActionSimulator sim;
    sim.Text("12,5");
    // The box opens on the first key while the others are still on their way, so the wait is for
    // the whole text.
    PumpUntil([&] { return wnd->GetCellEdit() != nullptr && wnd->GetCellEdit()->GetValue() == "12,5"; });
    ASSERT_NE(wnd->GetCellEdit(), nullptr);
    EXPECT_EQ(wnd->GetCellEdit()->GetValue(), "12,5");
    sim.Char(WXK_RETURN);
    PumpUntil([&] { return !hooks.boxes.empty(); });
    // The refusal must be said once, not once for each key.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The decimal sign of numbers here is the point, not the comma of your desktop's "
              "language settings: type 12.5 for 12,5.");
    PumpEvents(10);
    ASSERT_NE(wnd->GetCellEdit(), nullptr) << "the box stays open";
    long from = 0, to = 0;
    wnd->GetCellEdit()->GetSelection(&from, &to);
    // Positions 2 to 3 hold the comma. The "." sent below replaces this selection, which turns
    // "12,5" into "12.5" without retyping the digits.
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 3);
    EXPECT_EQ(view->GetModel()->GetGridData()->GetColProps(1)->GetColData()[0], 11.0f) << "nothing stored";
    EXPECT_FALSE(SaveScreenshot("editor-cell-decimal-comma").empty());
    sim.Char('.');
    PumpUntil([&] { return wnd->GetCellEdit() && wnd->GetCellEdit()->GetValue() == "12.5"; });
    sim.Char(WXK_RETURN);
    PumpUntil([&] { return wnd->GetCellEdit() == nullptr; });
    EXPECT_EQ(view->GetModel()->GetGridData()->GetColProps(1)->GetColData()[0], 12.5f);
    // Still the one box from before: the corrected text was stored without another message.
    EXPECT_EQ(hooks.boxes.size(), 1u);
    ForgetChanges();
}

TEST_F(EditorUiTest, AColumnTypedFasterThanTheGridCommitsKeepsEveryValueInItsRow)
{
    // Twenty values typed down a column with Return after each, every key sent before the grid
    // has handled the one before (as on a loaded machine): each value ends in its own row.
    AnswerNew(NEWTABLE_TWOWAY, 2, 0, 25, 0);
    ASSERT_NE(RunFileNew(frame, *core), nullptr);
    PumpEvents();
    CEditorWxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CEditorWnd* wnd = view->GetEditorWnd();
    CGridRenderer* r = view->GetRenderer();
    // The click below needs the grid at its real size, so the layout is waited for first.
    PumpUntil([&] { return wnd->GetClientSize().y > 200; });
    wxUIActionSimulator sim;
    const SGridRect cell = r->GridRectToClientRect({1, 1, 1, 1});
    sim.MouseMove(wnd->ClientToScreen(wxPoint(cell.left + 10, (cell.top + cell.bottom) / 2)));
    PumpEvents(3);
    sim.MouseClick();
    PumpEvents(5);
    ASSERT_EQ(r->GetCursorPos(), (SGridPos{1, 1}));
    // The values differ in length, sign and decimals, so a key that ends in the wrong row changes
    // a number that is checked.
    const std::vector<std::string> values = {"1",  "22",  "3.5", "40",  "5",    "66", "7.25",
                                             "8",  "99",  "10",  "-11", "12",   "13", "1.4",
                                             "15", "160", "17",  "18",  "0.19", "20"};
    // No events are pumped in this loop, so the keys pile up in front of the grid.
    for (const std::string& v : values) {
        for (char c : v)
            sim.Char(c);
        sim.Char(WXK_RETURN);
    }
    // Twenty Returns take the cursor from row 1 to row 21. The row is part of the condition
    // because there is no box before the first key is handled either.
    PumpUntil([&] { return wnd->GetCellEdit() == nullptr && r->GetCursorPos().y == 21; });
    // Further rounds give a late key the chance to show itself before the cells are read.
    PumpEvents(20);
    EXPECT_FALSE(SaveScreenshot("editor-grid-typed-column").empty());
    const float* col = view->GetModel()->GetGridData()->GetColProps(1)->GetColData();
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(col[i], std::stof(values[i])) << "row " << i + 1;
    // Index 20 is row 21, the first one below the typed values.
    EXPECT_TRUE(IsMiss(col[values.size()])) << "row 21 stays empty";
    EXPECT_EQ(wnd->GetCellEdit(), nullptr);
    EXPECT_EQ(r->GetCursorPos(), (SGridPos{1, 21}));

    // The same with the variable names, Tab after each.
    const SGridRect name = r->ColNameRangeToClientRect(1, 1);
    sim.MouseMove(wnd->ClientToScreen(wxPoint((name.left + name.right) / 2, (name.top + name.bottom) / 2)));
    PumpEvents(3);
    sim.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return wnd->GetNameEdit() != nullptr; }));
    // The second name is typed without waiting for a box on column 2, so its keys must not end up
    // in the first name.
    for (const char* s : {"Temp", "Time"}) {
        sim.Text(s);
        sim.Char(WXK_TAB);
    }
    CGridData* g = view->GetModel()->GetGridData();
    PumpUntil([&] { return g->GetColName(2)->GetName() == "Time"; });
    EXPECT_EQ(g->GetColName(1)->GetName(), "Temp");
    EXPECT_EQ(g->GetColName(2)->GetName(), "Time");
    // The table has just two columns; Escape closes a box that may still be open after the last
    // Tab.
    sim.Char(WXK_ESCAPE);
    PumpUntil([&] { return wnd->GetNameEdit() == nullptr; });
}

TEST_F(EditorUiTest, EndScrollsALargeTableToItsLastCell)
{
    AnswerNew(NEWTABLE_TWOWAY, 40, 0, 300, 0);
    ASSERT_NE(RunFileNew(frame, *core), nullptr);
    PumpEvents();
    CEditorWxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CEditorWnd* wnd = view->GetEditorWnd();
    wnd->SetFocus();
    PumpEvents();
    // A range above 1 means that the rows do not all fit, so End has something to scroll.
    EXPECT_GT(wnd->GetScrollRange(wxVERTICAL), 1);
    wxUIActionSimulator sim;
    sim.Char(WXK_END);
    PumpEvents(10);
    CGridRenderer* r = view->GetRenderer();
    EXPECT_EQ(r->GetCursorPos(), (SGridPos{40, 300}));
    EXPECT_GT(r->GetScrollPos().x, 1);
    // The first visible row is beyond 250 of 300, so the view moved down to the last rows and the
    // cursor did not go there alone.
    EXPECT_GT(r->GetScrollPos().y, 250);
    EXPECT_TRUE(r->IsCursorVisible(wnd->GetClientSize().x, wnd->GetClientSize().y, true));
    // The renderer counts scroll positions from 1 and the window's scroll bar from 0.
    EXPECT_EQ(wnd->GetScrollPos(wxVERTICAL), r->GetScrollPos().y - 1);
    EXPECT_FALSE(SaveScreenshot("editor-grid-scrolled").empty());
}

TEST_F(EditorUiTest, MovingTheCursorLeavesOneCursorFrameOnTheScreen)
{
    AnswerNew(NEWTABLE_TWOWAY, 6, 0, 6, 0);
    ASSERT_NE(RunFileNew(frame, *core), nullptr);
    PumpEvents();
    CEditorWxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CEditorWnd* wnd = view->GetEditorWnd();
    wnd->SetFocus();
    PumpEvents();
    wxUIActionSimulator sim;
    // From (1, 1) the path is (2, 1), (3, 1), (3, 2), (3, 3), (4, 3), (4, 4) and (3, 4).
    for (int key : {WXK_RIGHT, WXK_RIGHT, WXK_DOWN, WXK_DOWN, WXK_RIGHT, WXK_DOWN, WXK_LEFT}) {
        sim.Char(key);
        // The grid has to paint between the keys: a frame that was never drawn on a cell could not
        // be left behind there.
        PumpEvents(4);
    }
    CGridRenderer* r = view->GetRenderer();
    ASSERT_EQ(r->GetCursorPos(), (SGridPos{3, 4}));
    const std::string png = SaveScreenshot("editor-grid-cursor-moved");
    ASSERT_FALSE(png.empty());
    const wxImage screen = LoadScreenshot(png);
    ASSERT_TRUE(screen.IsOk());
    // A cell shows the cursor frame when the frame's top and bottom lines are dark all along.
    const wxPoint origin = wnd->ClientToScreen(wxPoint(0, 0));
    // Takes a client point, moves it by the window's origin to a pixel of the screenshot, and
    // calls it dark when its red, green and blue average less than 90.
    auto dark = [&](int x, int y) {
        x += origin.x;
        y += origin.y;
        return screen.GetRed(x, y) + screen.GetGreen(x, y) + screen.GetBlue(x, y) < 3 * 90;
    };
    std::vector<SGridPos> framed;
    for (int32_t c = 1; c <= 6; ++c)
        for (int32_t row = 1; row <= 6; ++row) {
            const SGridRect cell = r->GridRectToClientRect({c, row, c, row});
            bool bFrame = true;
            // Leaves out 4 pixels at either side and looks 2 pixels inside the top and bottom
            // edges. One light pixel ends the loop, so text that crosses a line does not pass for
            // a frame.
            for (int x = cell.left + 4; x < cell.right - 4 && bFrame; ++x)
                bFrame = dark(x, cell.top + 2) && dark(x, cell.bottom - 2);
            if (bFrame)
                framed.push_back({c, row});
        }
    // Exactly one frame may be found; the position is checked next, so a single frame on a wrong
    // cell fails too.
    ASSERT_EQ(framed.size(), 1u) << "cursor frames left on the cells the cursor visited";
    EXPECT_EQ(framed[0], (SGridPos{3, 4}));
}

TEST_F(EditorUiTest, TheSampleSequenceCommandsAreOfferedForDesignedTablesOnly)
{
    ASSERT_NE(core->OpenDocument(GridFixtureFile(tmp)), nullptr);
    PumpEvents();
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    ASSERT_NE(child, nullptr);
    CEditorWxView* view = ActiveView();
    // The test sends the update event itself and reads back what the handlers wrote into it.
    // GetSetEnabled tells that one of them did answer, since GetEnabled alone could be just a
    // default.
    wxUpdateUIEvent ui(kMenuIdStandardSequence);
    ui.SetEventObject(child);
    child->ProcessWindowEvent(ui);
    EXPECT_TRUE(ui.GetSetEnabled());
    EXPECT_FALSE(ui.GetEnabled()) << "a plain table";
    EXPECT_TRUE(ui.GetChecked()) << "the standard sequence";
    // Run anyway, the experiment sequence of a table without a run order is the standard order.
    view->GetRenderer()->SetCursorPos({2, 3});
    // The command event goes straight to the frame's handlers, so the disabled state does not hold
    // it back.
    wxCommandEvent cmd(wxEVT_MENU, kMenuIdExperimentSequence);
    child->ProcessWindowEvent(cmd);
    EXPECT_EQ(view->GetRenderer()->GetSamSequence(), SEQ_EXPERIMENT);
    // Without a run order each row keeps its place, so row 3 maps to 3 and the cursor stays on its
    // cell.
    EXPECT_EQ(view->GetRenderer()->RemapRowNo(3), 3);
    EXPECT_EQ(view->GetRenderer()->GetCursorPos(), (SGridPos{2, 3}));
}

TEST_F(EditorUiTest, ALevelListStoresTheChosenLevel)
{
    CEditorWxView* view = OpenCategoryTable("levels.00D", {"low", "high"}, 1);
    ASSERT_NE(view, nullptr);
    CEditorWnd* wnd = view->GetEditorWnd();
    view->GetRenderer()->SetCursorPos({2, 1});
    wnd->SetFocus();
    PumpEvents();
    wxUIActionSimulator sim;
    // In a category cell a key opens the list of levels and not the value box.
    sim.Char('1');
    PumpUntil([&] { return wnd->GetCellCombo() != nullptr; });
    ASSERT_NE(wnd->GetCellCombo(), nullptr);
    // Two levels and a last entry, "m", for a missing value.
    EXPECT_EQ(wnd->GetCellCombo()->GetCount(), 3u);
    // Index 1 is "high", the level the file holds in this cell.
    EXPECT_EQ(wnd->GetCellCombo()->GetSelection(), 1);
    EXPECT_EQ(wnd->GetCellCombo()->GetString(2), "m");
    wnd->GetCellCombo()->SetSelection(0);
    PumpEvents();
    EXPECT_FALSE(SaveScreenshot("editor-grid-level-list").empty());
    sim.Char(WXK_RETURN);
    PumpUntil([&] { return wnd->GetCellCombo() == nullptr; });
    EXPECT_EQ(wnd->GetCellCombo(), nullptr);
    // What is stored is the index of the chosen level, 0 for "low", not its name.
    EXPECT_EQ(view->GetModel()->GetGridData()->GetColProps(2)->GetColData()[0], 0.0f);
    EXPECT_TRUE(view->GetModel()->IsModified());
    EXPECT_EQ(view->GetRenderer()->GetCursorPos(), (SGridPos{2, 2}));
}

TEST_F(EditorUiTest, TypingALevelsNameInACategoryCellChoosesThatLevel)
{
    // The cells start at level 3, "West", which no case expects, so a cell that was not changed
    // cannot pass.
    CEditorWxView* view = OpenCategoryTable("regions.00D", {"North", "Northeast", "South", "West"}, 3);
    ASSERT_NE(view, nullptr);
    CEditorWnd* wnd = view->GetEditorWnd();
    const float* col = view->GetModel()->GetGridData()->GetColProps(2)->GetColData();
    wxUIActionSimulator sim;
    // "north" is matched without regard to case and picks the whole name "North" ahead of
    // "Northeast"; "Northe" is no full name but fits the start of "Northeast" alone.
    struct Case {
        const char* typed;
        float level;
    } cases[] = {{"South", 2}, {"north", 0}, {"Northe", 1}};
    int32_t row = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case gets a row of its own, so an earlier result cannot stand in for a later one.
        view->GetRenderer()->SetCursorPos({2, row});
        wnd->SetFocus();
        PumpEvents();
        // Typed as fast as a person types a word: the first key opens the list.
        sim.Text(c.typed);
        ASSERT_TRUE(PumpUntil([&] { return wnd->GetCellCombo() != nullptr; }));
        // The list opens on the first letter; these rounds let the rest arrive before the choice
        // is read.
        PumpEvents(5);
        ASSERT_NE(wnd->GetCellCombo(), nullptr);
        EXPECT_EQ(wnd->GetCellCombo()->GetSelection(), int(c.level));
        if (row == 1) {
            EXPECT_FALSE(SaveScreenshot("editor-grid-level-typed").empty());
        }
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return wnd->GetCellCombo() == nullptr; }));
        EXPECT_EQ(col[row - 1], c.level);
        ++row;
    }
    // A letter in a cell of numbers opens nothing and says why.
    view->GetRenderer()->SetCursorPos({1, 1});
    wnd->SetFocus();
    PumpEvents();
    // The count is kept so that a text shown earlier is not taken for the answer to this key.
    const size_t nTexts = hooks.statusTexts.size();
    sim.Char('q');
    PumpEvents(5);
    EXPECT_EQ(wnd->GetCellEdit(), nullptr);
    EXPECT_EQ(wnd->GetCellCombo(), nullptr);
    ASSERT_GT(hooks.statusTexts.size(), nTexts);
    EXPECT_EQ(hooks.statusTexts.back(), "This cell takes a number, or m for missing");
}

} // namespace
} // namespace test
