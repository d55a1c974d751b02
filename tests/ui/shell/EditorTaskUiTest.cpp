// The editor's task commands in the main window: SNV through its dialog, Undo by Ctrl+Z and Redo by
// Ctrl+Y, the texts of the Modify menu, Ctrl+Z in an open value box staying in the box, and the
// selection a Delete or a Reverse leaves after a save with everything selected.

#include "ShellFixture.h"

#include "base/MissingValue.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorScopeInfo.h"
#include "editing/EditorTask.h"
#include "grid/GridRenderer.h"
#include "store/SmallRecords.h"
#include "support/ui/UserWalk.h"
#include "ui/controls/DialogWidth.h"
#include "ui/editdlgs/TransformDlgsWx.h"
#include "ui/editor/EditorTaskWx.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/GridWnd.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/docmdi.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace test {
namespace {

// Runs the editor's commands on a small table opened from a file in the real main window. The
// helpers look up the active document, menu item or grid at each call, so they report the state
// after the latest command. Tests that need a form's window install the real dialogs through the
// constructor; others replace a dialog with a runner that answers at once.
class EditorTaskUiTest : public ShellFixture {
protected:
    EditorTaskUiTest() { InstallEditDialogsWx(); }
    ~EditorTaskUiTest() override
    {
        // This body runs before the base fixture is torn down, so the frame can still be used. The
        // runners are dropped so that none reaches the next test, and the document is left with no
        // unsaved changes.
        ClearEditDlgRunners();
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
    }
    /// A saved table of 8 variables and 6 samples, every value different.
    std::string TableFile(const std::string& name)
    {
        // Each cell holds j * (i + 1) for variable j and sample i: 2 in the first cell, 9 for
        // variable 3 of sample 2. The document here serves only to write the file; the tests open
        // it again by its path.
        const std::string p = tmp.File(name);
        CStdEditorDoc doc;
        doc.CreateGridData(8, 6, false);
        CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
        for (int32_t i = 1; i <= 6; ++i)
            for (int32_t j = 1; j <= 8; ++j)
                m->SetValue(float(i * j + j), j, i, m->GetStartPln());
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }
    // Takes the variable first and then the sample. The active document is not checked for null,
    // so a table must be open.
    float Value(int32_t j, int32_t i) const
    {
        const CMatrix* m = frame->GetActiveEditorDoc()->GetRawData()->GetRawDataMatrix();
        return m->GetValue(j, i, m->GetStartPln());
    }
    wxString Label(int32_t nCommand)
    {
        // The texts and states of the items are brought up to date on request; without this call
        // the item could still show what held before the last command.
        frame->DoMenuUpdates();
        wxMenuItem* item = frame->GetMenuBar()->FindItem(EditorTaskMenuId(nCommand));
        return item ? item->GetItemLabel() : wxString("<none>");
    }
    bool Enabled(int32_t nCommand)
    {
        frame->DoMenuUpdates();
        wxMenuItem* item = frame->GetMenuBar()->FindItem(EditorTaskMenuId(nCommand));
        return item && item->IsEnabled();
    }
    CEditorWnd* Grid() const
    {
        // Goes from the active child frame to its view and on to the grid, and gives null if a
        // link is missing or of another type. Tests assert on the result before use.
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        auto* view = child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
        return view ? view->GetEditorWnd() : nullptr;
    }
    static CEditDlgWx* OpenForm()
    {
        // Hidden forms are skipped because a closed window can stay in the wx list until it is
        // deleted. Null means that no form is up yet, which lets PumpUntil poll this function.
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* f = dynamic_cast<CEditDlgWx*>(w); f && f->IsShown())
                return f;
        return nullptr;
    }
};

TEST_F(EditorTaskUiTest, SnvThroughItsFormThenCtrlZAndCtrlY)
{
    ASSERT_NE(frame->OpenFile(TableFile("spectra.00D")), nullptr);
    PumpEvents();
    // Variable 3 of sample 2, 9 in the file. The same cell is read after the transform, the undo
    // and the redo.
    const float before = Value(3, 2);
    // With nothing to undo the name of the task is empty, and the blank before the tab remains.
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo \tCtrl+Z");
    EXPECT_FALSE(Enabled(ID_MODIFY_UNDO));
    EXPECT_TRUE(Enabled(ID_MODIFY_TRANSFORM_SNV));
    // No cluster sheet has been set in this test; the clustering test sets one and then finds the
    // same command enabled.
    EXPECT_FALSE(Enabled(ID_TASK_CLUSTERING));

    // The form: its screenshot, then OK on the preset sets.
    bool bSeen = false;
    // Queued before RunCommand so that the steps can run while the command has its form open. They
    // wait for the form to be shown before touching it.
    frame->CallAfter([&] {
        PumpUntil([] { return OpenForm() != nullptr; });
        CEditDlgWx* form = OpenForm();
        if (!form)
            return;
        // Without this flag a form that never came up would skip every check in the steps and go
        // unnoticed.
        bSeen = true;
        EXPECT_EQ(form->GetTitle(), "Standard Normal Variate");
        EXPECT_FALSE(form->GetModel().VarCombo().GetSelectedSetName().empty());
        PumpEvents();
        SaveScreenshot("editor-snv-form");
        // The OK event is built by hand and given to the form itself, so it depends on neither the
        // mouse nor the focus.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(form);
        form->ProcessWindowEvent(ok);
    });
    EXPECT_TRUE(frame->RunCommand(ID_MODIFY_TRANSFORM_SNV));
    PumpEvents();
    ASSERT_TRUE(bSeen);
    const float after = Value(3, 2);
    EXPECT_NE(after, before);
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo SNV\tCtrl+Z");
    EXPECT_TRUE(Enabled(ID_MODIFY_UNDO));
    EXPECT_FALSE(SaveScreenshot("editor-snv-done").empty());

    CEditorWnd* grid = Grid();
    ASSERT_NE(grid, nullptr);
    // The simulated keys go to the window with the focus, so the grid must have it before Ctrl+Z
    // is sent.
    grid->SetFocus();
    PumpEvents();
    wxUIActionSimulator sim;
    sim.Char('z', wxMOD_CONTROL);
    // The key arrives through the event queue, hence the wait. The comparison is exact: Undo has
    // to bring back the stored value, not a recomputed one that is merely close.
    ASSERT_TRUE(PumpUntil([&] { return Value(3, 2) == before; }));
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo \tCtrl+Z");
    EXPECT_FALSE(Enabled(ID_MODIFY_UNDO));
    EXPECT_EQ(Label(ID_MODIFY_REDO), "&Redo SNV\tCtrl+Y");
    EXPECT_TRUE(Enabled(ID_MODIFY_REDO));
    EXPECT_FALSE(SaveScreenshot("editor-snv-undone").empty());

    sim.Char('y', wxMOD_CONTROL);
    // Redo must give the very value of the first run, kept in `after`.
    ASSERT_TRUE(PumpUntil([&] { return Value(3, 2) == after; }));
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo SNV\tCtrl+Z");
}

// Everything selected and saved through the menus; then one sample selected by its number and
// deleted, another reversed into place: the grid shows the selection of now, never the saved one.
TEST_F(EditorTaskUiTest, ASelectionSavedWithTheTableDoesNotComeBackAfterADeleteOrAReverse)
{
    ASSERT_NE(frame->OpenFile(TableFile("selected.00D")), nullptr);
    PumpEvents();
    CEditorWnd* grid = Grid();
    ASSERT_NE(grid, nullptr);
    CGridRenderer* r = grid->GetGridRenderer();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Select All"}));
    ASSERT_EQ(r->GetNumSelectedCols(), 8);
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save"}));
    PumpEvents(5);
    EXPECT_FALSE(frame->GetActiveEditorDoc()->IsModified());
    EXPECT_FALSE(SaveScreenshot("editor-selection-saved").empty());
    // A click on the number of a row selects it alone.
    const auto clickRow = [&](int32_t nRow) {
        // The rectangle of the row is turned into client coordinates, and the click lands 5 pixels
        // past NameW() and 5 below the row's top. The simulator moves the real pointer, so the
        // point is converted to screen coordinates.
        const SGridRect row = r->GridRectToClientRect({1, nRow, 1, nRow});
        wxUIActionSimulator sim;
        sim.MouseMove(grid->ClientToScreen(wxPoint(r->NameW() + 5, row.top + 5)));
        // Lets the grid handle the move before the button goes down.
        PumpEvents(3);
        sim.MouseClick();
        PumpEvents(5);
    };
    clickRow(2);
    // The delete below acts on the selection, so exactly one row must be selected: the table then
    // goes from 6 samples to 5.
    ASSERT_EQ(r->GetNumSelectedRows(), 1);
    ASSERT_TRUE(ChooseMenu(*frame, {"Edit", "Delete"}));
    PumpEvents(5);
    ASSERT_EQ(frame->GetActiveEditorDoc()->GetRawData()->GetNumSam(), 5);
    EXPECT_FALSE(SaveScreenshot("editor-selection-after-delete").empty());
    // The file was saved with all 8 columns selected; none of them may be selected again once the
    // deletion has rebuilt the grid.
    EXPECT_EQ(r->GetNumSelectedCols(), 0);
    EXPECT_EQ(r->GetNumSelectedRows(), 0);
    clickRow(1);
    // Row 1 is still the first sample of the file, since row 2 was the one deleted. Its value is
    // kept to recognise the sample after the move.
    const float fFirst = Value(1, 1);
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Reverse Sample Order"}));
    PumpEvents(5);
    EXPECT_FALSE(SaveScreenshot("editor-selection-after-reverse").empty());
    // Reversing five samples takes row 1 to row 5, and the selection has to follow the sample
    // there.
    ASSERT_EQ(Value(1, 5), fFirst);
    EXPECT_EQ(r->GetNumSelectedCols(), 0);
    EXPECT_EQ(r->GetNumSelectedRows(), 1);
    EXPECT_TRUE(r->IsRowSelected(5));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
}

TEST_F(EditorTaskUiTest, TheTransformationFormsAreWideEnoughForTheirTitles)
{
    ASSERT_NE(frame->OpenFile(TableFile("spectra.00D")), nullptr);
    PumpEvents();
    const struct {
        int32_t nCommand;
        const char* sTitle;
        const char* sShot;
    } forms[] = {
        {ID_MODIFY_TRANSFORM_SNV, "Standard Normal Variate", "form-width-snv"},
        {ID_MODIFY_TRANSFORM_DERIVATION_SGOLAY, "Savitzky Golay Derivatives",
         "form-width-sgolay-derivatives"},
        {ID_MODIFY_TRANSFORM_SMOOTHING_SGOLAY, "Savitzky Golay Smoothing", "form-width-sgolay-smoothing"},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.sTitle);
        // Reset for each form, so one that opened cannot hide another that did not.
        bool bSeen = false;
        frame->CallAfter([&] {
            PumpUntil([] { return OpenForm() != nullptr; });
            CEditDlgWx* form = OpenForm();
            if (!form)
                return;
            bSeen = true;
            PumpEvents();
            EXPECT_EQ(form->GetTitle(), f.sTitle);
            // The width needed is asked for the form's own title and window, not written here as a
            // number of pixels.
            EXPECT_GE(form->GetSize().x, TitleFrameWidth(form->GetTitle(), form));
            SaveScreenshot(f.sShot);
            // Cancel leaves the table as it was, so each form opens on the same data.
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            cancel.SetEventObject(form);
            form->ProcessWindowEvent(cancel);
        });
        frame->RunCommand(f.nCommand);
        PumpEvents();
        EXPECT_TRUE(bSeen);
    }
}

TEST_F(EditorTaskUiTest, AreaNormalizeNamesTheMenuItems)
{
    ASSERT_NE(frame->OpenFile(TableFile("area.00D")), nullptr);
    PumpEvents();
    // The runner takes the place of the window: it fills the dialog model with its presets and
    // accepts them. What OnOK returns becomes the answer of the dialog.
    SetEditDlgRunner<CNormalizeDlg>([](CNormalizeDlg& d) { // the presets: area normalisation
        d.OnInitDialog();
        return d.OnOK(true);
    });
    EXPECT_TRUE(frame->RunCommand(ID_MODIFY_TRANSFORM_NORMALIZE));
    PumpEvents();
    // The menu names the kind of normalisation that was chosen, not just the command.
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo Area Normalize\tCtrl+Z");
    EXPECT_TRUE(frame->RunCommand(ID_MODIFY_UNDO));
    PumpEvents();
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo \tCtrl+Z");
    EXPECT_FALSE(Enabled(ID_MODIFY_UNDO));
    EXPECT_EQ(Label(ID_MODIFY_REDO), "&Redo Area Normalize\tCtrl+Y");
    EXPECT_TRUE(Enabled(ID_MODIFY_REDO));
}

TEST_F(EditorTaskUiTest, CtrlZInAnOpenValueBoxStaysInTheBox)
{
    ASSERT_NE(frame->OpenFile(TableFile("box.00D")), nullptr);
    PumpEvents();
    // The transform is only the setup here, so its form is answered by a runner and no window
    // opens.
    SetEditDlgRunner<CSNVDlg>([](CSNVDlg& d) {
        d.OnInitDialog();
        return d.OnOK(true);
    });
    EXPECT_TRUE(frame->RunCommand(ID_MODIFY_TRANSFORM_SNV));
    PumpEvents();
    // The value after the transform; it must survive Ctrl+Z in the box and change only with the
    // undo from the grid.
    const float transformed = Value(1, 1);
    CEditorWnd* grid = Grid();
    ASSERT_NE(grid, nullptr);
    grid->SetFocus();
    PumpEvents();
    wxUIActionSimulator sim;
    // Typing a digit on the focused grid opens the value box, which appears some turns of the loop
    // later.
    sim.Char('7');
    ASSERT_TRUE(PumpUntil([&] { return grid->GetCellEdit() != nullptr; }));
    PumpEvents();
    sim.Char('z', wxMOD_CONTROL);
    // Nothing is expected to happen, so there is no condition to wait for. The extra turns give a
    // wrongly routed undo time to show itself.
    PumpEvents(20);
    // One task done means that the SNV still stands; an undo of the table would bring the count to
    // 0.
    EXPECT_EQ(frame->GetActiveEditorDoc()->GetTaskManager()->GetNumDone(), 1) << "the table was not undone";
    EXPECT_EQ(Value(1, 1), transformed);
    EXPECT_FALSE(SaveScreenshot("editor-value-box-ctrl-z").empty());
    // Escape closes the box, and the next key can then reach the grid.
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return grid->GetCellEdit() == nullptr; }));
    // Outside the box Alt+Backspace undoes.
    grid->SetFocus();
    PumpEvents();
    sim.Char(WXK_BACK, wxMOD_ALT);
    ASSERT_TRUE(PumpUntil([&] { return frame->GetActiveEditorDoc()->GetTaskManager()->GetNumDone() == 0; }));
    EXPECT_NE(Value(1, 1), transformed);
}

TEST_F(EditorTaskUiTest, AClusteringResultAppearsInTheGridAndUndoTakesItAway)
{
    ASSERT_NE(frame->OpenFile(TableFile("cluster.00D")), nullptr);
    PumpEvents();
    // Stands in for the cluster sheet: it fills in the outcome as if the user had run it, with one
    // cluster number for each of the 6 samples, and returns true to accept. The setting is static,
    // not tied to this document, so the test clears it at the end.
    CStdEditorDoc::SetClusterSheet([](CStdEditorDoc&, SClusterOutcome& out) {
        out.vars = CSet("1-8");
        out.sams = CSet("1-6");
        out.nClusters = 2;
        out.nForm = 1;
        out.values = {0, 1, 0, 1, 0, 1};
        out.fSumOfDistances = 3.5f;
        return true;
    });
    EXPECT_TRUE(Enabled(ID_TASK_CLUSTERING));
    EXPECT_TRUE(frame->RunCommand(ID_TASK_CLUSTERING));
    PumpEvents();
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    auto* view = child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
    ASSERT_NE(view, nullptr);
    // The result takes one column after the 8 of the table, and Undo has to remove it again.
    EXPECT_EQ(view->GetRenderer()->GetNumCols(), 9);
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo Clustering - KMeans\tCtrl+Z");
    EXPECT_FALSE(SaveScreenshot("editor-clustering-done").empty());
    EXPECT_TRUE(frame->RunCommand(ID_MODIFY_UNDO));
    PumpEvents();
    EXPECT_EQ(view->GetRenderer()->GetNumCols(), 8);
    // The first cell is back at 1 * (1 + 1) = 2, so the undo took away the new column and left the
    // data alone.
    EXPECT_EQ(Value(1, 1), 2.0f);
    EXPECT_FALSE(SaveScreenshot("editor-clustering-undone").empty());
    CStdEditorDoc::SetClusterSheet({});
}

TEST_F(EditorTaskUiTest, TheColumnsAClusteringAddsAreWideEnoughForTheirNames)
{
    ASSERT_NE(frame->OpenFile(TableFile("widths.00D")), nullptr);
    PumpEvents();
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    auto* view = child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
    ASSERT_NE(view, nullptr);
    // One category variable, one continuous variable, and the indicators with the continuous one.
    const struct {
        // nAdded is the number of columns that must appear. The last case has 3 clusters and adds
        // 4: three indicators and the continuous variable.
        int32_t nForm;
        int32_t nClusters;
        std::vector<float> values;
        int32_t nAdded;
    } cases[] = {{1, 2, {0, 1, 0, 1, 0, 1}, 1}, {2, 3, {1, 2, 3, 1, 2, 3}, 1}, {4, 3, {1, 2, 3, 1, 2, 3}, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nForm);
        // Set anew in each round, because the lambda refers to the case of that round.
        CStdEditorDoc::SetClusterSheet([&](CStdEditorDoc&, SClusterOutcome& out) {
            out.vars = CSet("1-8");
            out.sams = CSet("1-6");
            out.nClusters = c.nClusters;
            out.nForm = c.nForm;
            out.nDistance = 5;
            out.values = c.values;
            out.fSumOfDistances = 1234.5f;
            return true;
        });
        EXPECT_TRUE(frame->RunCommand(ID_TASK_CLUSTERING));
        PumpEvents();
        CGridRenderer* r = view->GetRenderer();
        ASSERT_EQ(r->GetNumCols(), 8 + c.nAdded);
        EXPECT_FALSE(SaveScreenshot("editor-clustering-widths-" + std::to_string(c.nForm)).empty());
        int32_t nChecked = 0;
        for (int32_t col = 1; col <= r->GetNumCols(); ++col) {
            // Columns are counted as shown in the grid, and RemapColNo gives the number under
            // which the data keeps the name.
            const CName* name = r->GetGridData()->GetColName(r->RemapColNo(col));
            ASSERT_NE(name, nullptr);
            // The added columns are recognised by "_SOD" in their names; the table's own columns
            // are passed over.
            if (name->GetName().find("_SOD") == std::string::npos)
                continue;
            ++nChecked;
            // Measured in the font used for names, since the text width depends on it.
            EXPECT_GE(r->GetColPixWidth(col), Grid()->TextWidth(name->GetName(), EGridFont::Name))
                << name->GetName();
        }
        // Shows that the filter found every added column; a loop that matched none would otherwise
        // pass without checking a width.
        EXPECT_EQ(nChecked, c.nAdded);
        // Takes the columns away again so that the next case also starts from 8.
        EXPECT_TRUE(frame->RunCommand(ID_MODIFY_UNDO));
        PumpEvents();
        EXPECT_EQ(r->GetNumCols(), 8);
    }
    CStdEditorDoc::SetClusterSheet({});
}

TEST_F(EditorTaskUiTest, TheNoticeAboutMissingValuesOffersItsChoices)
{
    // Shown without a modal loop, so the test can read the notice at once. It is created with new
    // and ends with Destroy, as wx deletes it.
    auto* dlg = new CFillMissInfoDlg(frame, true);
    dlg->Show();
    PumpEvents();
    EXPECT_EQ(dlg->GetTitle(), "Information");
    // The notice names the program as its other windows do, then asks.
    std::vector<std::string> texts;
    // The children come in the order in which they were created, so the comparison also checks
    // that the question follows the statement.
    for (wxWindow* w : dlg->GetChildren())
        if (auto* t = dynamic_cast<wxStaticText*>(w))
            texts.push_back(t->GetLabel().utf8_string());
    EXPECT_EQ(texts, (std::vector<std::string>{"The loaded data table contains missing values. Not all "
                                               "calculations in Veltrane can handle missing data.",
                                               "How do you want to proceed?"}));
    // Nothing has been clicked yet, so these are the values that the notice starts with.
    EXPECT_EQ(dlg->GetChoice(), 0);
    EXPECT_TRUE(dlg->GetDontShow());
    EXPECT_FALSE(SaveScreenshot("editor-missing-values-notice").empty());
    dlg->Destroy();
    PumpEvents();
}

TEST_F(EditorTaskUiTest, TheDialogRefusesAnIncompleteChoiceAndShowsThePeakName)
{
    ASSERT_NE(frame->OpenFile(TableFile("refuse.00D")), nullptr);
    PumpEvents();
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    CEditorScopeInfo scope(doc);
    CDerivateNorrisDlg norris;
    // The dialog model gets its scope before the window is built over it. The scope and the model
    // are locals declared before the window and so outlive it.
    norris.pScopeInfo = &scope;
    CNorrisDlgWx dlg(frame, norris);
    auto* vars = dynamic_cast<wxItemContainer*>(dlg.Window(IDC_EDLG_VARSET_COMBO));
    ASSERT_NE(vars, nullptr);
    // An index of -1 leaves no variable set selected. OnOK then has to return false and tell the
    // user why in one message box.
    norris.VarCombo().SetCurSel(-1);
    EXPECT_FALSE(norris.OnOK(true));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, kEdlgNoVarSet);

    // A peak variable picked by position shows its name.
    CNormalizeDlg norm;
    norm.pScopeInfo = &scope;
    // Positions count from 1, so peak variable 3 is the third name, "c".
    norm.cVarNames = {"a", "b", "c", "d", "e", "f", "g", "h"};
    norm.nNormType = 5;
    norm.nPeakVar = 3;
    CNormalizeDlgWx peak(frame, norm);
    // The text is changed first and the field left afterwards, as when a person types and tabs on.
    // ShowState then brings the window into line with the model before the name is read.
    norm.OnTextChanged(IDC_NORM_PEAK_VAR, "3");
    norm.OnLeaveField(IDC_NORM_PEAK_VAR);
    peak.ShowState();
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(peak.Window(IDC_NORM_PEAK_NAME))->GetValue(), "c");
}

} // namespace
} // namespace test
