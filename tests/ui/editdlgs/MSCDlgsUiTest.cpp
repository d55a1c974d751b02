// Modify > Transform > MSC/EMSC... in the main window, walked by the menus' and controls' labels:
// the dialog shows the table's test samples, "Enable EMSC" adds the "EMSC" page, "Setup..." opens
// "Background Information setup", OK corrects the table and Modify > Undo restores it. A PNG of
// each step goes to build/test-screens/.

#include "EditDlgFixture.h"

#include "editdlgs/MSCDlg.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "matrix/SamProps.h"
#include "setup/MSCAnalInfoManager.h"
#include "support/ui/UserWalk.h"
#include "ui/editdlgs/MSCDlgWx.h"
#include "ui/editdlgs/TransformDlgsWx.h"
#include "ui/editor/EditorTaskWx.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

namespace test {
namespace {

// Walks the scatter correction dialog over six spectra that are shifted and scaled copies of one
// shape, so a right correction makes them equal. The first test goes through the model choice, the
// EMSC page and the setup and weights dialogs. Each of these is answered from inside the handler
// of the dialog that opens it. It then checks the table, the stored setup entry and Undo. The
// second test has a sample text refused and expects no task to be left behind.
constexpr int32_t kSams = 6, kVars = 8;

class MSCDlgsUiTest : public EditDlgFixture {
protected:
    MSCDlgsUiTest()
    {
        RegisterMSCCommand();
        InstallEditDialogsWx();
    }
    ~MSCDlgsUiTest() override
    {
        ClearEditDlgRunners();
        // The task table is static and outlives the test, so the entry for this command is emptied
        // again to undo the registration made in the constructor.
        CStdEditorDoc::SetAnalysisTask(ID_MODIFY_TRANSFORM_MSC, {});
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
    }
    /// Sample i is a_i + b_i r with sample 4 coded as a test sample.
    std::string TableFile()
    {
        const float r[kVars] = {1, 2, 4, 3, 5, 7, 6, 8};
        // Sample 1 has offset 0 and slope 1, so it is the shape r itself.
        const float a[kSams] = {0, 1, -1, 2, 0.5f, 1.5f};
        const float b[kSams] = {1, 2, 0.5f, 1.5f, 1, 3};
        const std::string p = tmp.File("spectra.00D");
        CStdEditorDoc doc;
        doc.CreateGridData(kVars, kSams, false);
        CMatrix* m = doc.GetRawData()->GetRawDataMatrix();
        // In variable 2, where r is 2, the six samples hold 2, 5, 0, 5, 2.5 and 7.5. This is the
        // spread the correction has to close.
        for (int32_t i = 1; i <= kSams; ++i)
            for (int32_t j = 1; j <= kVars; ++j)
                m->SetValue(a[i - 1] + b[i - 1] * r[j - 1], j, i, m->GetStartPln());
        // The code is saved with the table, and the dialog later shows it as the test sample text
        // "4".
        doc.GetRawData()->GetSamProps(4)->SetTestSampleCode(-1);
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
        // The menu's texts are brought up to date first, because the Undo and Redo labels name the
        // latest task. Without this the old label could be read.
        frame->DoMenuUpdates();
        wxMenuItem* item = frame->GetMenuBar()->FindItem(EditorTaskMenuId(nCommand));
        return item ? item->GetItemLabel() : wxString("<none>");
    }
    static std::vector<std::string> Pages(wxDialog& d)
    {
        // A dialog without a notebook gives an empty list, which fails the comparison instead of
        // dereferencing null.
        std::vector<std::string> out;
        if (wxNotebook* b = FindNotebook(d))
            for (size_t k = 0; k < b->GetPageCount(); ++k)
                out.push_back(b->GetPageText(k).utf8_string());
        return out;
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("msc-" + s).empty()); }
};

TEST_F(MSCDlgsUiTest, EMSCByTheMenuWithTheSetupAndUndoByTheMenu)
{
    ASSERT_NE(frame->OpenFile(TableFile()), nullptr);
    PumpEvents();
    ASSERT_NE(Doc(), nullptr);
    // Sample 3 has offset -1 and slope 0.5, so variable 2 holds -1 + 0.5 x 2 = 0. Undo must bring
    // this value back.
    const float before = Value(2, 3);
    // The answer is queued before the dialog opens, because the question comes up while the menu
    // command is still running.
    hooks.AnswerNextBox(plat::IDNO); // the model is not saved
    bool bSetup = false;
    {
        ModalAnswer answer("Multiplicative Scatter Correction", [&](wxDialog& d) {
            PumpEvents(5);
            EXPECT_EQ(Text(d, IDC_MSC_TEST_SAMS), "4"); // the table's test sample
            EXPECT_FALSE(Enabled(d, IDC_MSC_MODEL_FILE));
            EXPECT_EQ(Pages(d), (std::vector<std::string>{"MSC"}));
            Shot("1-open");
            // An existing model: the new model's fields go grey.
            ClickLabel(d, "Use existing MSC or EMSC model:");
            PumpEvents(5);
            EXPECT_TRUE(Enabled(d, IDC_MSC_MODEL_FILE));
            EXPECT_FALSE(Enabled(d, IDC_MSC_TEST_SAMS));
            EXPECT_FALSE(Enabled(d, IDC_MSC_ENABLE_EMSC));
            Shot("2-existing");
            ClickLabel(d, "Compute and use new MSC or EMSC model:");
            PumpEvents(5);
            // The sample text survives the change to an existing model and back.
            EXPECT_EQ(Text(d, IDC_MSC_TEST_SAMS), "4");
            ClickLabel(d, "Enable EMSC");
            PumpEvents(5);
            EXPECT_EQ(Pages(d), (std::vector<std::string>{"MSC", "EMSC"}));
            ASSERT_NE(FindNotebook(d), nullptr);
            // Pages count from 0, so enabling EMSC has also brought its new page to the front.
            EXPECT_EQ(FindNotebook(d)->GetSelection(), 1);
            EXPECT_FALSE(Enabled(d, IDC_EMSC_SETUP));
            Shot("3-emsc-page");
            ClickLabel(d, "Spectral background information");
            PumpEvents(5);
            EXPECT_TRUE(Enabled(d, IDC_EMSC_SETUP));
            {
                // Setup opens modally from within the first dialog's handler, so its answer is
                // created here, before the button is clicked.
                ModalAnswer setup("Background Information setup", [&](wxDialog& s) {
                    bSetup = true;
                    PumpEvents(5);
                    EXPECT_EQ(Text(s, IDC_SETUP_REWEIGHTINGS), "0");
                    EXPECT_NE(FindByLabel(s, "All 1.0"), nullptr);
                    EXPECT_FALSE(Enabled(s, IDC_SETUP_BAD_WEIGHT));
                    TypeInto(*Dlg(s).Window(IDC_SETUP_BAD), "6");
                    PumpEvents(5);
                    // Typing into the field above enables its weight, which was grey while that
                    // field was empty.
                    EXPECT_TRUE(Enabled(s, IDC_SETUP_BAD_WEIGHT));
                    EXPECT_EQ(Text(s, IDC_SETUP_BAD_WEIGHT), "1.0");
                    Shot("4-setup");
                    // "&Weights..." opens the weighting of the variable set; Cancel changes nothing.
                    {
                        ModalAnswer weights("Set Weights", [&](wxDialog& w) {
                            PumpEvents(5);
                            Shot("4b-weights");
                            ClickLabel(w, "Cancel");
                        });
                        ClickLabel(s, "Weights...");
                        PumpEvents(5);
                        EXPECT_TRUE(weights.Done());
                    }
                    EXPECT_NE(FindByLabel(s, "All 1.0"), nullptr);
                    // The field is emptied again, so the change OK carries over is the reweighting
                    // count of 1, which is read back from the table's entries below.
                    TypeInto(*Dlg(s).Window(IDC_SETUP_BAD), "");
                    TypeInto(*Dlg(s).Window(IDC_SETUP_REWEIGHTINGS), "1");
                    PumpEvents(5);
                    ClickLabel(s, "OK");
                });
                ClickLabel(d, "Setup...");
                PumpEvents(5);
                EXPECT_TRUE(setup.Done());
            }
            Shot("5-after-setup");
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "MSC/EMSC..."}));
        PumpEvents();
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_TRUE(bSetup);
    PumpEvents();
    // Model, setup and correction together make one task, so one Undo takes the correction back.
    ASSERT_EQ(Doc()->GetTaskManager()->GetNumTasks(), 1);
    EXPECT_EQ(Label(ID_MODIFY_UNDO), "&Undo EMSC\tCtrl+Z");
    // Each spectrum is its offset and slope over one shape: the correction leaves one shape.
    for (int32_t i = 2; i <= kSams; ++i)
        EXPECT_NEAR(Value(2, i), Value(2, 1), 1e-3f) << i;
    // The set-up's entries stay with the table.
    std::string sReweighting;
    EXPECT_TRUE(Doc()->GetRawData()->GetDataDefsDirectory().GetDirItemStr(kSetupInfoSection, "ReWeighting",
                                                                          sReweighting));
    EXPECT_EQ(sReweighting, "1");
    Shot("6-corrected");

    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Undo EMSC"}));
    PumpEvents();
    EXPECT_FLOAT_EQ(Value(2, 3), before);
    EXPECT_EQ(Label(ID_MODIFY_REDO), "&Redo EMSC\tCtrl+Y");
    Shot("7-undone");
    // Box 0 is the question about saving the model, answered with No above. The loop starts at 1,
    // so any further box is a failure.
    for (size_t k = 1; k < hooks.boxes.size(); ++k)
        ADD_FAILURE() << "message shown: " << hooks.boxes[k].text;
}

TEST_F(MSCDlgsUiTest, ARefusedTestSampleTextKeepsTheDialogOpen)
{
    ASSERT_NE(frame->OpenFile(TableFile()), nullptr);
    PumpEvents();
    ModalAnswer answer("Multiplicative Scatter Correction", [&](wxDialog& d) {
        PumpEvents(5);
        // The range names all 6 samples as test samples, which leaves none to compute the model
        // from.
        TypeInto(*Dlg(d).Window(IDC_MSC_TEST_SAMS), "1-6");
        PumpEvents(5);
        ClickLabel(d, "OK");
        PumpEvents(5);
        // After the refusal the dialog must still be open so that the text can be corrected. The
        // test leaves it by Cancel.
        EXPECT_TRUE(d.IsShown());
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes.back().text, "No MSC Solution found");
        Shot("8-refused");
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"Modify", "Transform", "MSC/EMSC..."}));
    PumpEvents();
    EXPECT_TRUE(answer.Done());
    // Neither the refused OK nor Cancel may leave a task that could be undone.
    EXPECT_EQ(Doc()->GetTaskManager()->GetNumTasks(), 0);
}

} // namespace
} // namespace test
