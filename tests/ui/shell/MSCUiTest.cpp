// Modify > Transform > MSC/EMSC... in the main window, walked by the menus' labels: the form
// shows the table's test samples, OK corrects the table, and Modify > Undo MSC restores it. A PNG
// of each step goes to build/test-screens/.

#include "ShellFixture.h"

#include "editing/EditorCmdRules.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "matrix/SamProps.h"
#include "setup/MSCAnalInfoManager.h"
#include "support/ui/UserWalk.h"
#include "ui/editor/EditCommandsWx.h"
#include "ui/editor/EditorTaskWx.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace test {
namespace {

// Builds a table whose samples are all one common spectrum with a different offset and slope, and
// checks in the main window that scatter correction makes them coincide and that undo takes this
// back. TableFile writes the table to disk, the test opens that file, and Doc, Value and Label
// then read the active document and the menu bar. The command and its dialog are registered by the
// fixture's constructor, before the menu is walked, and taken out again by its destructor.
constexpr int32_t kSams = 6, kVars = 5;

class MSCUiTest : public ShellFixture {
protected:
    MSCUiTest()
    {
        RegisterMSCCommand();
        InstallMSCDialogWx();
    }
    ~MSCUiTest() override
    {
        // Empty functions replace the dialog and the task, so that neither stays installed after
        // this test.
        SetMSCDialog({});
        CStdEditorDoc::SetAnalysisTask(ID_MODIFY_TRANSFORM_MSC, {});
        // Documents still marked as modified would bring up the save question when the window
        // closes.
        if (CKestMultiDocTemplate* t = core->GetStdEditorDocTemplate())
            for (const auto& d : t->GetDocuments())
                if (auto* e = dynamic_cast<CStdEditorDoc*>(d.get()))
                    e->ClearModified();
    }
    /// Sample i is a_i + b_i r with sample 4 coded as a test sample.
    std::string TableFile()
    {
        const float r[kVars] = {1, 2, 4, 3, 5};
        const float a[kSams] = {0, 1, -1, 2, 0.5f, 1.5f};
        const float b[kSams] = {1, 2, 0.5f, 1.5f, 1, 3};
        const std::string p = tmp.File("spectra.00D");
        CStdEditorDoc doc;
        doc.CreateGridData(kVars, kSams, false);
        CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
        // Positions count from 1 with the variable first, while the arrays count from 0: sample 3,
        // variable 2 gets a[2] + b[2] * r[1] = -1 + 0.5 * 2 = 0.
        for (int32_t i = 1; i <= kSams; ++i)
            for (int32_t j = 1; j <= kVars; ++j)
                m->SetValue(a[i - 1] + b[i - 1] * r[j - 1], j, i, m->GetStartPln());
        doc.GetRawData()->GetSamProps(4)->SetTestSampleCode(-1);
        // EXPECT, because ASSERT returns without a value and cannot stand in a function that
        // returns a string.
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }
    CStdEditorDoc* Doc() const { return frame->GetActiveEditorDoc(); }
    float Value(int32_t j, int32_t i) const
    {
        const CMatrix* m = Doc()->GetRawData()->GetRawDataMatrix();
        return m->GetValue(j, i, m->GetStartPln());
    }
    wxString Label(int32_t nCommand)
    {
        // The undo and redo labels carry the name of the task, so they are brought up to date
        // before being read.
        frame->DoMenuUpdates();
        wxMenuItem* item = frame->GetMenuBar()->FindItem(EditorTaskMenuId(nCommand));
        return item ? item->GetItemLabel() : wxString("<none>");
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("msc-" + s).empty()); }
    static std::vector<wxTextCtrl*> Fields(wxWindow& w)
    {
        std::vector<wxTextCtrl*> out;
        for (wxWindow* c : w.GetChildren())
            if (auto* t = dynamic_cast<wxTextCtrl*>(c))
                out.push_back(t);
        return out;
    }
    DialogWatchdog watchdog;
};

TEST_F(MSCUiTest, CorrectByTheMenuAndUndoByTheMenu)
{
    ASSERT_NE(frame->OpenFile(TableFile()), nullptr);
    PumpEvents();
    ASSERT_NE(Doc(), nullptr);
    const float before = Value(2, 3);
    Shot("1-before");
    // Set up before the menu is chosen, since the question comes up in the course of the command.
    hooks.AnswerNextBox(plat::IDNO); // the model is not saved
    {
        ModalAnswer answer("Multiplicative Scatter Correction", [&](wxDialog& d) {
            PumpEvents(5);
            EXPECT_NE(FindByLabel(d, "Test samples:"), nullptr);
            const auto fields = Fields(d);
            ASSERT_EQ(fields.size(), 2u);
            EXPECT_EQ(fields[0]->GetValue(), "4"); // the table's test sample
            TypeInto(*fields[0], "3-4");
            PumpEvents(5);
            Shot("2-form");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "MSC/EMSC..."}));
        PumpEvents();
        EXPECT_TRUE(answer.Done());
    }
    PumpEvents();
    ASSERT_EQ(Doc()->GetTaskManager()->GetNumTasks(), 1);
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo MSC\tCtrl+Z");
    // Variable 2 starts at 2 in sample 1 and at 1.5 + 3 * 2 = 7.5 in sample 6; corrected, all
    // samples agree, the test samples 3 and 4 included.
    for (int32_t i = 2; i <= kSams; ++i)
        EXPECT_NEAR(Value(2, i), Value(2, 1), 1e-3f) << i;
    // The range typed in the form reaches the table: sample 3 now has the code TableFile gave
    // sample 4, and sample 5, outside 3-4, does not.
    EXPECT_EQ(Doc()->GetRawData()->GetSamProps(3)->GetTestSampleCode(), -1);
    EXPECT_EQ(Doc()->GetRawData()->GetSamProps(5)->GetTestSampleCode(), 1);
    Shot("3-corrected");

    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Undo MSC"}));
    PumpEvents();
    EXPECT_FLOAT_EQ(Value(2, 3), before);
    EXPECT_EQ(Label(ID_MODIFY_REDO), "&Redo MSC\tCtrl+Y");
    Shot("4-undone");
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Do you want to save your MSC model?");
}

} // namespace
} // namespace test
