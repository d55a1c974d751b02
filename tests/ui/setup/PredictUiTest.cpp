// Task > Predict in windows: the prediction sheet opens over a table, "Find..." takes a model
// file (the file dialog answers as the test says), "Variance..." shows the model's table, and OK
// hands the calculator to the run, whose result reaches the viewer. Each step is pressed by
// control id; a PNG of the screen is saved per step.

#include "../../setup/PredFixture.h"
#include "../../setup/SetupFixture.h"
#include "../shell/ShellFixture.h"

#include "editing/EditorDocTemplate.h"
#include "editing/StdEditorDoc.h"
#include "filedlg/DlgRules.h"
#include "results/ResPredData.h"
#include "setup/AnaSheet.h"
#include "setup/AnalysisTasks.h"
#include "setup/PredDlg.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/controls/ThumbnailWx.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/setup/PredSheetsWx.h"

#include "SheetUiSteps.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <deque>
#include <filesystem>

namespace test {
namespace {

using namespace sheet_ui;

TEST(PredictUi, FindVarianceAndOkByIdRunThePrediction)
{
    ScriptedHooks hooks;
    TempDir tmp;
    CSheetUiSession session(tmp);
    ViewerCore& core = session.core;
    std::unique_ptr<CRawData> table = pred_test::MakeModelTable();
    const std::string sModel = tmp.File("fat.41D");
    // The model is made from the same table that is opened next, so it fits by its variables. It
    // must be saved first, because OpenTable takes the table over.
    ASSERT_TRUE(pred_test::SaveModel(*table, sModel, pred_test::SModelSpec{}));
    CStdEditorDoc* doc = session.OpenTable(std::move(table));
    ASSERT_NE(doc, nullptr);

    InstallSetupSheetsWx();
    // Starts from a copy of the current dialogs, so that only the file dialog is replaced.
    SPredDialogs d = CPredDlg::Dialogs();
    std::string sTitle;
    int nPrefXVars = -1;
    d.findModel = [&](const std::string& t, const std::string&, const SModelPrefs& prefs,
                      std::string& rsPath) {
        sTitle = t;
        // Folds two checks into one number: a mode other than prediction gives -1, so the later
        // check for 4 covers both the mode and the count.
        nPrefXVars = prefs.nMode == MODEL_PRED ? prefs.nNumXVar : -1;
        rsPath = sModel;
        return static_cast<int>(plat::IDOK);
    };
    CPredDlg::SetDialogs(d);

    std::vector<std::string> shots;
    bool bVarianceSeen = false;
    size_t nLines = 0;
    std::string sName, sPicture;
    // The variance dialog is the real window; its step runs once its modal loop runs.
    CVarianceDlg::SetRunner([&](CVarianceDlg& m) {
        CVarianceDlgWx var(nullptr, m);
        // Queued before ShowModal and run by its loop. The references to `var` and `m` stay good
        // because ShowModal doesn't return until the step has closed the window.
        var.CallAfter([&] {
            PumpEvents(5);
            bVarianceSeen = var.IsShown();
            // If the control is missing or of another type, the count stays 0 and fails the check
            // for 3 at the end.
            if (auto* list = dynamic_cast<wxListCtrl*>(var.FindControl(IDC_VAR_LIST)))
                nLines = static_cast<size_t>(list->GetItemCount());
            shots.push_back(SaveScreenshot("predict-3-variance"));
            Press(var.FindControl(1));
        });
        // The caller expects the platform's codes and not those of wxWidgets; whatever isn't OK
        // counts as Cancel.
        return var.ShowModal() == wxID_OK ? static_cast<int>(plat::IDOK) : static_cast<int>(plat::IDCANCEL);
    });
    RunSteps({
        [&] {
            // Each step looks the sheet up anew and keeps no pointer from the step before. Without
            // a sheet the step just returns, and the values it should have collected fail the
            // checks at the end.
            CAnaSheetWnd* sheet = WaitForWindow<CAnaSheetWnd>();
            if (!sheet)
                return;
            EXPECT_EQ(sheet->GetTitle(), "Prediction");
            shots.push_back(SaveScreenshot("predict-1-sheet"));
            Press(sheet->FindControl(0, IDC_FIND_MODEL));
        },
        [&] {
            CAnaSheetWnd* sheet = WaitForWindow<CAnaSheetWnd>();
            if (!sheet)
                return;
            // The field shows the bare name: "fat" for fat.41D, without folder or extension.
            if (auto* name = dynamic_cast<wxTextCtrl*>(sheet->FindControl(0, IDC_MODEL_NAME)))
                sName = std::string(name->GetValue().utf8_str());
            EXPECT_TRUE(sheet->FindControl(0, IDC_VARIANCE)->IsEnabled());
            // The model's explained variance beside the options.
            auto* picture = dynamic_cast<CThumbnailCtrl*>(sheet->FindControl(0, IDC_PICTURE));
            EXPECT_TRUE(picture && picture->IsShown());
            // Kept for the end, where it must be the full path of the model file, unlike the name
            // in the field.
            if (picture)
                sPicture = picture->GetPath();
            shots.push_back(SaveScreenshot("predict-2-found"));
            Press(sheet->FindControl(0, IDC_VARIANCE)); // the variance dialog runs its step and closes
        },
        [&] {
            CAnaSheetWnd* sheet = WaitForWindow<CAnaSheetWnd>();
            if (!sheet)
                return;
            shots.push_back(SaveScreenshot("predict-4-before-ok"));
            Press(sheet->FindControl(0, SHEET_IDOK));
        },
    });
    // The answer, like the steps above, has to be in place before the task starts: a box raised
    // during the run can't wait for a later line of the test.
    hooks.AnswerNextBox(plat::IDYES);
    OnTaskPredict(*doc);
    PumpEvents();
    EXPECT_EQ(sTitle, "Get Model with 4 X-Variables");
    EXPECT_EQ(nPrefXVars, 4);
    EXPECT_EQ(sName, "fat");
    EXPECT_EQ(sPicture, sModel);
    EXPECT_TRUE(bVarianceSeen);
    EXPECT_EQ(nLines, 3u); // components 0 to 2
    ASSERT_NE(core.viewed, nullptr);
    // Something being viewed isn't enough: the result must be of the prediction class, and not the
    // model file picked on the way.
    EXPECT_NE(dynamic_cast<CResPredData*>(core.viewed.get()), nullptr);
    for (const std::string& s : shots)
        EXPECT_FALSE(s.empty());
    // These hooks are static and outlive the test, while the variance runner refers to its locals,
    // so they are emptied before the locals go.
    SetPredictionSheetFactory({});
    CSheetModel::SetRunner({});
    CVarianceDlg::SetRunner({});
}

/// The label of the first shown static text under `w` that starts with `sStart` (empty: none).
std::string StaticStartingWith(wxWindow& w, const std::string& sStart)
{
    // Goes depth first, each child before its own children. A hidden child is skipped with
    // everything under it, so a label on a hidden panel isn't found.
    for (wxWindow* c : w.GetChildren()) {
        if (!c->IsShown())
            continue;
        if (auto* t = dynamic_cast<wxStaticText*>(c)) {
            const std::string s = t->GetLabel().utf8_string();
            // rfind from position 0 can match only at the start: "Data table: fat" fits "Data
            // table:", while a label with these words further on doesn't.
            if (s.rfind(sStart, 0) == 0)
                return s;
        }
        // An empty result means nothing was found in this branch, and the search goes on with the
        // next sibling.
        if (std::string s = StaticStartingWith(*c, sStart); !s.empty())
            return s;
    }
    return {};
}

// Keeps the static dialogs as they were and puts them back in the destructor, which runs even when
// an ASSERT ends the test early. The test's `findModel` refers to its locals and must not be
// called after it.
class PredictShellUi : public ShellFixture {
protected:
    PredictShellUi() : m_oldDialogs(CPredDlg::Dialogs()) { InstallSetupSheetsWx(); }
    ~PredictShellUi() override
    {
        CPredDlg::SetDialogs(m_oldDialogs);
        CSheetModel::SetRunner({});
    }
    SPredDialogs m_oldDialogs;
};

TEST_F(PredictShellUi, TheProgressNamesTheTableAsItsTabDoes)
{
    // One table in two folders: the later tab reads "fat (2)", and Task > Predict... on it says so.
    std::unique_ptr<CRawData> table = pred_test::MakeModelTable();
    const std::string model = tmp.File("fat.41D");
    ASSERT_TRUE(pred_test::SaveModel(*table, model, pred_test::SModelSpec{}));
    const std::string first = tmp.File("fat.00D");
    {
        // The document lives in its own block so that it is closed and gone before its file is
        // copied and opened in the frame.
        CStdEditorDoc doc;
        doc.CreateGridData(std::move(table));
        ASSERT_TRUE(doc.OnSaveDocument(first));
        doc.PrepareClose();
    }
    // copy_file doesn't make folders, so "other" has to exist first.
    std::filesystem::create_directories(tmp.File("other"));
    const std::string second = tmp.File("other/fat.00D");
    std::filesystem::copy_file(first, second);
    ASSERT_NE(frame->OpenFile(first), nullptr);
    ASSERT_NE(frame->OpenFile(second), nullptr);
    PumpEvents();
    // The menu command works on the active tab, so the test has no meaning unless the second one
    // is in front.
    ASSERT_EQ(frame->GetActiveChild()->GetTitle(), "fat (2)");

    SPredDialogs d = CPredDlg::Dialogs();
    d.findModel = [&](const std::string&, const std::string&, const SModelPrefs&, std::string& rsPath) {
        rsPath = model;
        return static_cast<int>(plat::IDOK);
    };
    CPredDlg::SetDialogs(d);
    std::string line;
    {
        // Both answers are set up before the menu is chosen, because the sheet is modal and its
        // steps must be waiting when it opens. OK in the sheet leads on to the progress window,
        // which the second answer handles.
        ModalAnswer sheet("Prediction", [&](wxDialog& s) {
            // The model's four X variables.
            wxNotebook* book = FindNotebook(s);
            ASSERT_TRUE(book && ClickTab(*book, "X-variables"));
            PumpEvents(5);
            // A notebook without a current page gives null here, which the next check reports,
            // instead of a crash.
            wxWindow* sets =
                book->GetCurrentPage() ? book->GetCurrentPage()->FindWindow(IDC_SET_COMBO) : nullptr;
            ASSERT_NE(sets, nullptr);
            // The set is chosen before "Find...", since the number of X variables is passed to the
            // file dialog with the model preferences.
            EXPECT_TRUE(ChooseListEntry(*sets, "X"));
            ClickLabel(s, "Find...");
            PumpEvents(5);
            ClickLabel(s, "OK");
        });
        ModalAnswer progress(
            "Prediction Progress",
            [&](wxDialog& p) {
                // Read while the window is open, as its labels are gone after "View"; the
                // comparison waits until the end.
                line = StaticStartingWith(p, "Data table:");
                EXPECT_FALSE(SaveScreenshot("predict-progress-of-the-second-tab").empty());
                ClickLabel(p, "View");
            },
            &RunFinished);
        ASSERT_TRUE(ChooseMenu(*frame, {"Task", "Predict..."}));
        // Keeps both answers alive until the progress window has been dealt with; leaving the
        // block earlier would remove them.
        PumpUntil([&] { return progress.Done(); });
    }
    PumpEvents(10);
    // The table is named by its tab title, number included. The file name fat.00D is the same for
    // both tabs and couldn't tell them apart.
    EXPECT_EQ(line, "Data table: fat (2)");
}

} // namespace
} // namespace test
