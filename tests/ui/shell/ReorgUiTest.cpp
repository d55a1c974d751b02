// Reshaping and reorganising a table in the main window, walked by the menus' labels and keys:
// Modify > Transform > Transpose and Undo, Reduce through its form, Reverse Sample Order, and
// Ctrl+3 stepping through the arrangements of a three-way table. A PNG of each step goes to
// build/test-screens/.

#include "ShellFixture.h"

#include "appcore/DocTemplate.h"
#include "datatable/Raw3DData.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridData.h"
#include "matrix/Matrix.h"
#include "support/ui/UserWalk.h"
#include "ui/editor/EditorTaskWx.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/GridWnd.h"

#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/uiaction.h>

namespace test {
namespace {

// Changes the shape or order of small tables through the main window and checks the resulting
// sizes, values and undo labels. Each test saves a table to a temporary file, opens it in the
// frame, gives commands by menu or key, and reads the outcome from the active document. The cell
// values encode their original sample and variable, so one cell is enough to tell where the data
// went. Doc, Value and Grid follow the active tab, so after a command that opens a new tab they
// refer to the new table.
class ReorgUiTest : public ShellFixture {
protected:
    // The removing function is handed over together with the installing one, which leaves the
    // destructor just the modified flags to deal with.
    ReorgUiTest() { installed.Pair(InstallEditorTaskDialogs, RemoveEditorTaskDialogs); }
    ~ReorgUiTest() override
    {
        // Every table the test made closes without the save question.
        if (CKestMultiDocTemplate* t = core->GetStdEditorDocTemplate())
            for (const auto& d : t->GetDocuments())
                if (auto* e = dynamic_cast<CStdEditorDoc*>(d.get()))
                    e->ClearModified();
    }
    /// A saved table of nVars variables and nSams samples, value 100 i + j in sample i, variable j.
    std::string TableFile(const std::string& name, int32_t nVars, int32_t nSams)
    {
        const std::string p = tmp.File(name);
        CStdEditorDoc doc;
        doc.CreateGridData(nVars, nSams, false);
        CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
        // With fewer than 100 variables no two cells share a value: 703 can come from sample 7,
        // variable 3 and from nowhere else.
        for (int32_t i = 1; i <= nSams; ++i)
            for (int32_t j = 1; j <= nVars; ++j)
                m->SetValue(float(100 * i + j), j, i, m->GetStartPln());
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }
    CStdEditorDoc* Doc() const { return frame->GetActiveEditorDoc(); }
    // Takes the variable first and the sample second, both from 1, and needs an active editor
    // document.
    float Value(int32_t j, int32_t i) const
    {
        const CMatrix* m = Doc()->GetRawData()->GetRawDataMatrix();
        return m->GetValue(j, i, m->GetStartPln());
    }
    wxString Label(int32_t nCommand)
    {
        frame->DoMenuUpdates();
        wxMenuItem* item = frame->GetMenuBar()->FindItem(EditorTaskMenuId(nCommand));
        return item ? item->GetItemLabel() : wxString("<none>");
    }
    // Null when no child window is active or when the active one is not an editor view, so callers
    // check it before use.
    CEditorWnd* Grid() const
    {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        auto* view = child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
        return view ? view->GetEditorWnd() : nullptr;
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("reorg-" + s).empty()); }
    DialogWatchdog watchdog;
};

TEST_F(ReorgUiTest, TransposeByTheMenuAndUndoByTheMenu)
{
    ASSERT_NE(frame->OpenFile(TableFile("shape.00D", 4, 10)), nullptr);
    PumpEvents();
    ASSERT_NE(Doc(), nullptr);
    Shot("transpose-1-before");
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "Transpose"}));
    PumpEvents();
    EXPECT_EQ(Doc()->GetRawData()->GetNumVar(), 10);
    EXPECT_EQ(Doc()->GetRawData()->GetNumSam(), 4);
    // The grid has its own column count, which has to follow the table's.
    EXPECT_EQ(Doc()->GetGridData()->GetNumCols(), 10);
    EXPECT_EQ(Value(7, 3), 703.0f); // sample 7, variable 3 before
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo Transpose\tCtrl+Z");
    Shot("transpose-2-done");

    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Undo Transpose"}));
    PumpEvents();
    EXPECT_EQ(Doc()->GetRawData()->GetNumVar(), 4);
    EXPECT_EQ(Doc()->GetRawData()->GetNumSam(), 10);
    // Same cell as above with the indices swapped back, which shows that the values returned along
    // with the sizes.
    EXPECT_EQ(Value(3, 7), 703.0f);
    EXPECT_EQ(Label(ID_MODIFY_REDO), "&Redo Transpose\tCtrl+Y");
    Shot("transpose-3-undone");
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

TEST_F(ReorgUiTest, ReduceThroughItsFormAndReverseTheSamples)
{
    ASSERT_NE(frame->OpenFile(TableFile("reduce.00D", 6, 5)), nullptr);
    PumpEvents();
    {
        // The answer has to exist before the menu is chosen: the form is modal, and the function
        // given here presses OK from inside it. No field is changed, so the checks below rest on
        // the settings the form opens with.
        ModalAnswer answer("Reduce", [&](wxDialog& d) {
            PumpEvents(5);
            EXPECT_NE(FindByLabel(d, "Reduce along"), nullptr);
            Shot("reduce-form");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "Reduce (Average)..."}));
    }
    PumpEvents();
    // Factor 2 along the variables: 6 become 3, each the mean of a pair.
    EXPECT_EQ(Doc()->GetRawData()->GetNumVar(), 3);
    // Variables 1 and 2 of sample 1 held 101 and 102, and their mean is 101.5.
    EXPECT_FLOAT_EQ(Value(1, 1), 101.5f);
    EXPECT_EQ(Doc()->GetTaskManager()->GetUndoName(), "Reduce Variables");
    Shot("reduce-done");

    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Reverse Sample Order"}));
    PumpEvents();
    // The reversal works on the reduced table: old sample 5 comes first, with (501 + 502) / 2 =
    // 501.5, and the variables keep their order.
    EXPECT_FLOAT_EQ(Value(1, 1), 501.5f);
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo Reverse Sample Order\tCtrl+Z");
    Shot("reverse-done");
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

TEST_F(ReorgUiTest, CtrlThreeStepsThroughTheArrangementsOfAThreeWayTable)
{
    // Three primary by two secondary variables and four samples. The cell values are not read
    // back; this test looks at sizes, layout and labels.
    const std::string p =
        SaveThreeWayTable("cube.00D", 3, 2, 4, [](int32_t j, int32_t i) { return float(10 * i + j); });
    ASSERT_NE(frame->OpenFile(p), nullptr);
    PumpEvents();
    ASSERT_TRUE(Doc()->GetRawData()->Is3DDataSet());
    Shot("toggle-0-open");
    CEditorWnd* grid = Grid();
    ASSERT_NE(grid, nullptr);
    // Simulated keys go to the window that has the focus, so the grid needs it before Ctrl+3 is
    // sent.
    grid->SetFocus();
    PumpEvents();
    wxUIActionSimulator sim;
    // OV2: primary and secondary variables swap first (3 x 2 becomes 2 x 3), then the primary
    // variables and the samples.
    sim.Char('3', wxMOD_CONTROL);
    // The key arrives through the event loop, so the test waits for the layout to change before it
    // reads the sizes.
    ASSERT_TRUE(PumpUntil([&] { return Doc()->GetToggleLayout() == 2; }));
    auto* t3 = dynamic_cast<CRaw3DData*>(Doc()->GetRawData());
    ASSERT_NE(t3, nullptr);
    EXPECT_EQ(t3->GetNumPriVars(), 2);
    EXPECT_EQ(t3->GetNumSecVars(), 3);
    Shot("toggle-1-swap2");
    sim.Char('3', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return Doc()->GetToggleLayout() == 3; }));
    // Fetched again, so that the checks read the table the document holds now and not the one from
    // before the second swap.
    t3 = dynamic_cast<CRaw3DData*>(Doc()->GetRawData());
    // The four samples have become the primary variables and the two primary variables the
    // samples, hence two grid rows.
    EXPECT_EQ(t3->GetNumPriVars(), 4);
    EXPECT_EQ(t3->GetNumPriSams(), 2);
    EXPECT_EQ(Doc()->GetGridData()->GetNumRows(), 2);
    // The label is compared in its raw form, where a doubled ampersand stands for one shown on the
    // screen; the menu path below uses the shown text.
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo Swap Sams && Vars\tCtrl+Z");
    Shot("toggle-2-swap3");

    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Undo Swap Sams & Vars"}));
    PumpEvents();
    // The swap undone stores the layout it reached: the toggle goes on from there.
    EXPECT_EQ(Doc()->GetToggleLayout(), DL_OV2);
    // One undo takes back the second swap alone, which returns the four samples to the rows.
    EXPECT_EQ(Doc()->GetGridData()->GetNumRows(), 4);
    Shot("toggle-3-undone");
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

TEST_F(ReorgUiTest, DuplicateAsThreeWayAndConvertAVectorOpenNewTabs)
{
    ASSERT_NE(frame->OpenFile(TableFile("source.00D", 4, 6)), nullptr);
    PumpEvents();
    // Kept because Doc() moves on to each new tab, while the source is compared and checked again
    // further down.
    CStdEditorDoc* source = Doc();
    ASSERT_NE(source, nullptr);
    {
        ModalAnswer answer("Duplicate As 3D Table", [&](wxDialog& d) {
            PumpEvents(5);
            EXPECT_NE(FindByLabel(d, "Primary variables:"), nullptr);
            Shot("dup3d-form");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Duplicate", "As 3-D Data Table"}));
    }
    PumpEvents();
    ASSERT_NE(Doc(), source);
    ASSERT_TRUE(Doc()->GetRawData()->Is3DDataSet());
    EXPECT_EQ(Doc()->GetGridData()->GetNumCols(), 4);
    EXPECT_EQ(Doc()->GetGridData()->GetNumRows(), 6);
    Shot("dup3d-done");

    // Duplicates the active tab, which is now the three-way copy, so the data goes from two-way to
    // three-way and back with its four variables intact.
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Duplicate", "As 2-D Data Table"}));
    PumpEvents();
    ASSERT_FALSE(Doc()->GetRawData()->Is3DDataSet());
    EXPECT_EQ(Doc()->GetRawData()->GetNumVar(), 4);
    Shot("dup2d-done");

    {
        ModalAnswer answer("Convert Vector to Data Table", [&](wxDialog& d) {
            PumpEvents(5);
            Shot("convert-form");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Convert Vector to Data Table"}));
    }
    PumpEvents();
    EXPECT_EQ(Doc()->GetRawData()->GetNumVar(), 1);
    EXPECT_EQ(Doc()->GetRawData()->GetNumSam(), 6);
    // The new table's single column is the first variable of the 2-D copy: sample 6 holds 100 * 6
    // + 1 = 601.
    EXPECT_EQ(Value(1, 6), 601.0f);
    Shot("convert-done");
    // Duplicating and converting leave nothing to undo in the table they started from.
    EXPECT_EQ(source->GetTaskManager()->GetNumTasks(), 0);
    // The source's names hold no '-': the three-way copy says so and names its variables "*-*".
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text,
              "The variable names are not built with the required structure for OV\u00B2 tables: "
              "*-*.\nThe variable names will be lost.");
}

} // namespace
} // namespace test
