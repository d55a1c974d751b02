// "&Select..." of the PCA sheet's keep-out field, walked as a user does: Task > PCA... by its
// labels, the Samples tab, "&Select..." opens the grid of the table's samples; rows 1, 2, 3 and 5
// are clicked (Ctrl held for the later ones), "&Current:" shows them, OK writes them into the
// field, and a second "&Select..." shows them preselected. A PNG of each step.

#include "../shell/ShellFixture.h"

#include "editing/StdEditorDoc.h"
#include "grid/GridSelector.h"
#include "matrix/Matrix.h"
#include "options/IntSqrEffects.h"
#include "options/WeightsDlg.h"
#include "scopes/ScopeInfo.h"
#include "setup/Ana3DDlgs.h"
#include "setup/AnaDlgs.h"
#include "setup/AnaPCARegDlg.h"
#include "support/ui/UserWalk.h"
#include "ui/editor/EditorDlgWx.h"
#include "ui/editor/GridWnd.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/setup/OptionDlgsWx.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

// Shared ground for the four tests that need dialogs to open inside the running main frame.
// GoogleTest builds a new fixture for each test, so the constructor's installs are repeated before
// each body and the destructor undoes its settings after it, even when an assertion ended the body
// early.
class GridSelectorShellTest : public ShellFixture {
protected:
    GridSelectorShellTest()
    {
        InstallSetupSheetsWx();
        InstallEditorDlgWx();
        // LeverageNoticeOff() hands out a reference to the setting itself, so the old value has to
        // be read before the next line overwrites it; the other way round the destructor would
        // restore true.
        bNoticeWas = LeverageNoticeOff();
        LeverageNoticeOff() = true;
    }
    ~GridSelectorShellTest() override
    {
        LeverageNoticeOff() = bNoticeWas;
        // The flag gets its former value back, but the two runners are replaced by empty ones, so
        // none set during a test stays behind for the next.
        SetGridDlgRunner({});
        SetGridSelectorRunner({});
    }
    /// A saved table of 12 samples and 4 variables.
    std::string TableFile()
    {
        const std::string p = tmp.File("keep.00D");
        CStdEditorDoc doc;
        // The column count comes first: 4 variables, then 12 samples. The row checks in the tests
        // rest on this 12, and the weights test on the 4.
        doc.CreateGridData(4, 12, false);
        CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
        // Indexes count from 1, and SetValue takes the column j before the row i. Sample 3 of
        // variable 4 gets 12 % 7 + 4 = 9. Since no j is a multiple of 7, each column runs through
        // seven different values and no variable is constant.
        for (int32_t i = 1; i <= 12; ++i)
            for (int32_t j = 1; j <= 4; ++j)
                m->SetValue(float(i * j % 7 + j), j, i, m->GetStartPln());
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and would not
        // compile in a function that returns a string.
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }
    bool bNoticeWas = false;
};

/// Clicks the row-number cell of a screen row of the dialog's grid, Ctrl held when asked.
void ClickRowNumber(CEditorDlg& dlg, int32_t nRow, bool bCtrl)
{
    CEditorWnd* w = dlg.GetEditorWnd();
    CGridRenderer* r = w->GetGridRenderer();
    // The point is found by arithmetic from the grid's metrics: the middle of the number column,
    // right of the names, and the middle of the row below the header. With a header of 20 and rows
    // of 18 pixels, row 3 gives y = 20 + 36 + 9 = 65. No scroll position enters the sum, so nRow
    // counts rows on the screen and must be in view.
    const wxPoint pt(r->NameW() + r->NumberW() / 2, r->HeaderH() + (nRow - 1) * r->RowH() + r->RowH() / 2);
    wxUIActionSimulator sim;
    // The simulator moves the real pointer and takes screen coordinates, hence the conversion from
    // the grid's own.
    sim.MouseMove(w->ClientToScreen(pt));
    PumpEvents();
    // Ctrl goes down just before the click and up right after it; a key left down would change the
    // meaning of every later click and key press.
    if (bCtrl)
        sim.KeyDown(WXK_CONTROL);
    sim.MouseClick();
    if (bCtrl)
        sim.KeyUp(WXK_CONTROL);
    PumpEvents(5);
}

TEST_F(GridSelectorShellTest, KeepOutSelectPicksSamplesInTheGridAndShowsThemPreselected)
{
    ASSERT_NE(frame->OpenFile(TableFile()), nullptr);
    PumpEvents();
    // Results are gathered in locals outside the dialogs and compared after they have closed. They
    // start out empty, so a handler that never ran, or stopped early, shows up as a failed
    // comparison.
    std::string sFirstCurrent, sSecondCurrent, sField;
    std::string sCaption;
    int32_t nShownRows = 0;
    {
        // The answer is set up before the menu is chosen, because the sheet is modal and the walk
        // through it has to run while it is open. The nested grids follow the same pattern: answer
        // first, then the click that opens the dialog, then the wait for Done().
        ModalAnswer sheet("Principal Component Analysis", [&](wxDialog& d) {
            wxNotebook* book = FindNotebook(d);
            ASSERT_NE(book, nullptr);
            ASSERT_TRUE(ClickTab(*book, "Samples"));
            PumpEvents(5);
            // Asked for after the tab click has been handled, so that it is the Samples page; both
            // the button and the keep-out field are looked up on it.
            wxWindow* page = book->GetCurrentPage();
            ASSERT_NE(page, nullptr);
            {
                // Lives in a block of its own, so that this answer is gone before the second one
                // for the same title is made further down.
                ModalAnswer grid("Select Samples", [&](wxDialog& g) {
                    auto* dlg = dynamic_cast<CEditorDlg*>(&g);
                    ASSERT_NE(dlg, nullptr);
                    sCaption = g.GetTitle().utf8_string();
                    nShownRows = dlg->GetEditorWnd()->GetGridRenderer()->GetNumRows();
                    PumpEvents(5);
                    EXPECT_FALSE(SaveScreenshot("grid-selector-1-opened").empty());
                    // The first click is plain and starts the selection; the Ctrl clicks in the
                    // loop add rows to it.
                    ClickRowNumber(*dlg, 1, false);
                    for (int32_t n : {2, 3, 5})
                        ClickRowNumber(*dlg, n, true);
                    EXPECT_TRUE(ClickLabel(g, "Current:"));
                    PumpEvents(5);
                    // Neighbouring rows are folded into a range: 1, 2, 3 and 5 read "1-3,5". The
                    // text is read after the click on "Current:" and the pump, since that click is
                    // what fills it.
                    sFirstCurrent = dlg->GetCurrentText()->GetValue().utf8_string();
                    EXPECT_FALSE(SaveScreenshot("grid-selector-2-current-1-3-5").empty());
                    EXPECT_TRUE(ClickLabel(g, "OK"));
                });
                EXPECT_TRUE(ClickLabel(*page, "Select..."));
                // Keeps the answer in scope until its handler has run; the handler writes to
                // locals of this test by reference.
                PumpUntil([&] { return grid.Done(); });
            }
            PumpEvents(5);
            // If the field is missing or of another type, sField stays empty and the comparison at
            // the end fails, while the walk still goes on to close the sheet.
            if (auto* keep = dynamic_cast<wxTextCtrl*>(page->FindWindow(IDC_KEEPOUT_EDIT)))
                sField = keep->GetValue().utf8_string();
            EXPECT_FALSE(SaveScreenshot("grid-selector-3-kept-out").empty());
            {
                // No row is clicked this time, so the text behind "Current:" can come only from
                // what the grid was opened with.
                ModalAnswer grid("Select Samples", [&](wxDialog& g) {
                    auto* dlg = dynamic_cast<CEditorDlg*>(&g);
                    ASSERT_NE(dlg, nullptr);
                    EXPECT_TRUE(ClickLabel(g, "Current:"));
                    PumpEvents(5);
                    sSecondCurrent = dlg->GetCurrentText()->GetValue().utf8_string();
                    EXPECT_FALSE(SaveScreenshot("grid-selector-4-preselected").empty());
                    EXPECT_TRUE(ClickLabel(g, "Cancel"));
                });
                EXPECT_TRUE(ClickLabel(*page, "Select..."));
                PumpUntil([&] { return grid.Done(); });
            }
            // The sheet is modal and has to be closed for the walk to end; Cancel does so without
            // starting the analysis.
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "PCA..."}));
        PumpUntil([&] { return sheet.Done(); });
    }
    EXPECT_EQ(sCaption, "Select Samples");
    EXPECT_EQ(nShownRows, 12);
    EXPECT_EQ(sFirstCurrent, "1-3,5");
    EXPECT_EQ(sField, "1-3,5");
    EXPECT_EQ(sSecondCurrent, "1-3,5");
    if (CStdEditorDoc* pDoc = frame->GetActiveEditorDoc())
        pDoc->ClearModified();
}

/// Clicks the number of a screen column of the dialog's grid.
void ClickColNumber(CEditorDlg& dlg, int32_t nCol)
{
    CEditorWnd* w = dlg.GetEditorWnd();
    CGridRenderer* r = w->GetGridRenderer();
    // The cell of row 1 in the wanted column, given as left, top, right, bottom, serves for its
    // horizontal extent only; the height comes from the next line.
    const SGridRect cell = r->GridRectToClientRect({nCol, 1, nCol, 1});
    // The column numbers stand in the second band of the header, one row height down: with rows of
    // 18 pixels y is 18 + 9 = 27. A cell from 100 to 160 gives x = 130.
    const wxPoint pt((cell.left + cell.right) / 2, r->RowH() + r->RowH() / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(w->ClientToScreen(pt));
    PumpEvents();
    sim.MouseClick();
    PumpEvents(5);
}

TEST_F(GridSelectorShellTest, ThreeWayKeepOutPicksAmongThePrimaryVariables)
{
    // Three different sizes make a mix-up of the modes visible: 3 columns leave 4 * 5 = 20 rows,
    // whereas 4 columns would leave 15 and 5 would leave 12. The values are 10 * n + c, so n = 2
    // and c = 3 gives 23.
    const std::string sCube =
        SaveThreeWayTable("cube.70D", 3, 4, 5, [](int32_t c, int32_t n) { return float(10 * n + c); });
    ASSERT_NE(frame->OpenFile(sCube), nullptr);
    PumpEvents();
    int32_t nCols = 0, nRows = 0;
    std::string sField;
    {
        ModalAnswer sheet("Regression (Three-Way PLS)", [&](wxDialog& d) {
            wxNotebook* book = FindNotebook(d);
            ASSERT_NE(book, nullptr);
            ASSERT_TRUE(ClickTab(*book, "Pri. X-vars"));
            PumpEvents(5);
            wxWindow* page = book->GetCurrentPage();
            ASSERT_NE(page, nullptr);
            {
                ModalAnswer grid("Select Variables", [&](wxDialog& g) {
                    auto* dlg = dynamic_cast<CEditorDlg*>(&g);
                    ASSERT_NE(dlg, nullptr);
                    // Both counts are taken before the click, from the grid as it opened.
                    nCols = dlg->GetEditorWnd()->GetGridRenderer()->GetNumCols();
                    nRows = dlg->GetEditorWnd()->GetGridRenderer()->GetNumRows();
                    ClickColNumber(*dlg, 2);
                    EXPECT_TRUE(ClickLabel(g, "Current:"));
                    PumpEvents(5);
                    EXPECT_FALSE(SaveScreenshot("grid-selector-5-primary-variables").empty());
                    EXPECT_TRUE(ClickLabel(g, "OK"));
                });
                EXPECT_TRUE(ClickLabel(*page, "Select..."));
                PumpUntil([&] { return grid.Done(); });
            }
            PumpEvents(5);
            // This page has its own control id for the keep-out field, different from the one on
            // the PCA sheet's Samples page.
            if (auto* keep = dynamic_cast<wxTextCtrl*>(page->FindWindow(IDC3D_KEEPOUT)))
                sField = keep->GetValue().utf8_string();
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Regression..."}));
        PumpUntil([&] { return sheet.Done(); });
    }
    // Three primary variables as columns, one row per sample and secondary variable.
    EXPECT_EQ(nCols, 3);
    EXPECT_EQ(nRows, 20);
    EXPECT_EQ(sField, "2");
    if (CStdEditorDoc* pDoc = frame->GetActiveEditorDoc())
        pDoc->ClearModified();
}

TEST_F(GridSelectorShellTest, TestSetSamplesArePickedInTheGrid)
{
    ASSERT_NE(frame->OpenFile(TableFile()), nullptr);
    PumpEvents();
    std::string sField;
    // Tells a grid that never opened from one whose choice did not reach the field.
    bool bGridShown = false;
    {
        ModalAnswer sheet("Principal Component Analysis", [&](wxDialog& d) {
            EXPECT_TRUE(ClickLabel(d, "Test Set"));
            PumpEvents(5);
            // Looked up after "Test Set" has been chosen and the events pumped, because the button
            // is picked by being enabled as well as by its label.
            wxWindow* setup = EnabledButton(d, "Setup...");
            ASSERT_NE(setup, nullptr);
            {
                // Three modal dialogs are stacked here: sheet, test set setup, grid. Each inner
                // one must be finished before the block around it goes on, so the waits end from
                // the inside out.
                ModalAnswer testSet("Test Set Validation Setup", [&](wxDialog& v) {
                    {
                        ModalAnswer grid("Select Samples", [&](wxDialog& g) {
                            auto* dlg = dynamic_cast<CEditorDlg*>(&g);
                            ASSERT_NE(dlg, nullptr);
                            bGridShown = true;
                            ClickRowNumber(*dlg, 2, false);
                            ClickRowNumber(*dlg, 4, true);
                            EXPECT_FALSE(SaveScreenshot("grid-selector-6-test-samples").empty());
                            EXPECT_TRUE(ClickLabel(g, "OK"));
                        });
                        EXPECT_TRUE(ClickLabel(v, "Select..."));
                        PumpUntil([&] { return grid.Done(); });
                    }
                    PumpEvents(5);
                    // The field is found without an id: the grandchildren of the dialog are
                    // searched and the first text control that is not empty wins. Texts of "",
                    // "2,4" and "7" would give "2,4". A text control placed directly in the dialog
                    // would not be seen.
                    for (wxWindow* c : v.GetChildren())
                        for (wxWindow* cc : c->GetChildren())
                            if (auto* t = dynamic_cast<wxTextCtrl*>(cc); t && sField.empty())
                                sField = t->GetValue().utf8_string();
                    EXPECT_FALSE(SaveScreenshot("grid-selector-7-test-set-dialog").empty());
                    ClickLabel(v, "Cancel");
                });
                EXPECT_TRUE(Click(*setup));
                PumpUntil([&] { return testSet.Done(); });
            }
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "PCA..."}));
        PumpUntil([&] { return sheet.Done(); });
    }
    EXPECT_TRUE(bGridShown);
    // Rows 2 and 4 are not neighbours, so they stay separate numbers and do not become a range.
    EXPECT_EQ(sField, "2,4");
    if (CStdEditorDoc* pDoc = frame->GetActiveEditorDoc())
        pDoc->ClearModified();
}

TEST_F(GridSelectorShellTest, WeightsSelectPicksTheVariablesInTheGrid)
{
    ASSERT_NE(frame->OpenFile(TableFile()), nullptr);
    PumpEvents();
    std::string sPick, sCaption;
    {
        ModalAnswer sheet("Principal Component Analysis", [&](wxDialog& d) {
            wxNotebook* book = FindNotebook(d);
            ASSERT_NE(book, nullptr);
            ASSERT_TRUE(ClickTab(*book, "Variables"));
            PumpEvents(5);
            wxWindow* page = book->GetCurrentPage();
            ASSERT_NE(page, nullptr);
            {
                ModalAnswer weights("Set Weights", [&](wxDialog& w) {
                    {
                        ModalAnswer grid("Select Variables", [&](wxDialog& g) {
                            auto* dlg = dynamic_cast<CEditorDlg*>(&g);
                            ASSERT_NE(dlg, nullptr);
                            sCaption = g.GetTitle().utf8_string();
                            // All four variables of the table are offered. A mismatch is reported
                            // without leaving the handler, so the dialogs still get closed.
                            EXPECT_EQ(dlg->GetEditorWnd()->GetGridRenderer()->GetNumCols(), 4);
                            ClickColNumber(*dlg, 3);
                            EXPECT_FALSE(SaveScreenshot("grid-selector-8-weights-variables").empty());
                            EXPECT_TRUE(ClickLabel(g, "OK"));
                        });
                        // The button is sought in the weights dialog w, not in the sheet behind
                        // it.
                        EXPECT_TRUE(ClickLabel(w, "Select..."));
                        PumpUntil([&] { return grid.Done(); });
                    }
                    PumpEvents(5);
                    // Read before Cancel, while the dialog and its controls still exist.
                    if (auto* t = dynamic_cast<wxTextCtrl*>(w.FindWindow(CWeightsDlg::IDC_PICK)))
                        sPick = t->GetValue().utf8_string();
                    EXPECT_FALSE(SaveScreenshot("grid-selector-9-weights-picked").empty());
                    ClickLabel(w, "Cancel");
                });
                EXPECT_TRUE(ClickLabel(*page, "Weights..."));
                PumpUntil([&] { return weights.Done(); });
            }
            ClickLabel(d, "Cancel");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "PCA..."}));
        PumpUntil([&] { return sheet.Done(); });
    }
    EXPECT_EQ(sCaption, "Select Variables");
    EXPECT_EQ(sPick, "3");
    if (CStdEditorDoc* pDoc = frame->GetActiveEditorDoc())
        pDoc->ClearModified();
}

TEST_F(GridSelectorShellTest, SelectSubSetPicksMembersOfTheSetInTheGridAndWritesPositions)
{
    // Variables 2..71 of a 72-variable table: positions are one below the table numbers.
    CStdEditorDoc doc;
    doc.CreateGridData(72, 3, false);
    // A plain pointer into the document, which the hook below captures; the document must
    // therefore outlive the dialog, and PrepareClose comes after ShowModal.
    CRawData* t = doc.GetRawData();
    CSet set(2, 71);
    std::vector<std::string> names;
    // One name for each member, in the set's order: 70 names, with "V2" standing at position 1.
    for (int32_t n = 2; n <= 71; ++n)
        names.push_back("V" + std::to_string(n));
    CIntAndSqrEffectsSelection model;
    model.Initialize(&set, names, false);
    // The model asks for a sub set through this hook. Here it opens the grid on the table and
    // hands over the members, which is why 70 columns appear and not the table's 72.
    model.chooseSubSet = [t](const CSet& members, CSet& chosen) {
        return SelectTableVectors(*t, 1, members, chosen);
    };
    CIntAndSqrEffectsDlgWx dlg(frame, model);
    std::string sSub, sBefore;
    int32_t nCols = 0;
    // Registered before ShowModal, which does not return until the walk has pressed Cancel.
    WhenShown(dlg, [&] {
        auto* sub = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CIntAndSqrEffectsSelection::IDC_SUBSET));
        ASSERT_NE(sub, nullptr);
        // Read before the grid opens, so that the test proves the choice replaced an earlier text.
        sBefore = sub->GetValue().utf8_string();
        {
            ModalAnswer grid("Select Variables", [&](wxDialog& g) {
                auto* gd = dynamic_cast<CEditorDlg*>(&g);
                ASSERT_NE(gd, nullptr);
                nCols = gd->GetEditorWnd()->GetGridRenderer()->GetNumCols();
                ClickColNumber(*gd, 3);
                EXPECT_FALSE(SaveScreenshot("grid-selector-10-sub-set").empty());
                EXPECT_TRUE(ClickLabel(g, "OK"));
            });
            EXPECT_TRUE(ClickLabel(dlg, "Select Sub Set..."));
            PumpUntil([&] { return grid.Done(); });
        }
        PumpEvents(5);
        sSub = sub->GetValue().utf8_string();
        EXPECT_FALSE(SaveScreenshot("grid-selector-11-sub-set-written").empty());
        ClickLabel(dlg, "Cancel");
    });
    dlg.ShowModal();
    EXPECT_EQ(sBefore, "1-62");
    EXPECT_EQ(nCols, 70);
    // The third column shown is variable 4, the set's third member.
    EXPECT_EQ(sSub, "3");
    doc.PrepareClose();
}

} // namespace
} // namespace test
