// Task > Classify in windows: the sheet opens over a table by its command id, "Add Model..."
// shows the model file dialog in the sheet's model folder, chosen models enter the list with
// their explained-variance picture, and OK hands the classification to the run, whose result
// reaches the viewer. A PNG per step.

#include "../../setup/PredFixture.h"
#include "../../setup/SetupFixture.h"

#include "editing/EditorCmdRules.h"
#include "editing/EditorDocTemplate.h"
#include "editing/StdEditorDoc.h"
#include "eventlog/PretreatEvents.h"
#include "filedlg/DlgRules.h"
#include "results/ResPredData.h"
#include "setup/ClassDlg.h"
#include "setup/ModelSheet.h"
#include "setup/PredDlg.h"
#include "setup/SelectTransDlg.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "ui/controls/ExtControls.h"
#include "ui/controls/ThumbnailWx.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/setup/ClassifySheetsWx.h"
#include "ui/setup/PredSheetsWx.h"

#include "SheetUiSteps.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <deque>
#include <functional>

namespace test {
namespace {

using namespace sheet_ui;

/// The GTK file dialog is no wx top-level window: the modal hook catches it as it opens.
/// `onShown` runs inside the dialog's modal loop.
class CFileDialogCatcher : public wxModalDialogHook {
public:
    // Registration follows the object's lifetime: a catcher on the stack sees the modal dialogs
    // opened while it exists, and no later ones.
    CFileDialogCatcher() { Register(); }
    ~CFileDialogCatcher() override { Unregister(); }
    // While this is empty the catcher stays passive: Enter starts no timer, and the predicate of
    // m_expected is false.
    std::function<void(wxFileDialog&)> onShown;

protected:
    // Runs before the dialog is shown, too early to work with it, so it only notes the dialog and
    // starts the polling. The return value wxID_NONE tells wxWidgets to go on and show the dialog;
    // another value would be taken as its answer.
    int Enter(wxDialog* d) override
    {
        if (auto* f = dynamic_cast<wxFileDialog*>(d); f && onShown) {
            m_pDialog = f;
            m_nTries = 0;
            m_timer.Start(50);
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    /// Showing the dialog runs events before its modal loop runs: polled by time.
    void OnTimer()
    {
        // A tick every 50 ms and 200 tries make about 10 seconds: ticks 1 to 199 return while the
        // dialog is not modal yet, and the 200th goes on whatever the state.
        if (!m_pDialog->IsModal() && ++m_nTries < 200)
            return;
        // Stopped before the events are pumped: a further tick delivered by PumpEvents would enter
        // OnTimer again and call onShown twice for one dialog.
        m_timer.Stop();
        PumpEvents(20);
        onShown(*m_pDialog);
    }
    wxFileDialog* m_pDialog = nullptr;
    int m_nTries = 0;
    wxTimer m_timer{};
    DialogsAnswered m_expected{[this](wxDialog& d) { return onShown && dynamic_cast<wxFileDialog*>(&d); }};
    // The initializer serves only to bind the handler while the object is built. It has to stay
    // below m_timer, since members are initialized in the order of their declaration.
    bool m_bBound = [this] {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
        return true;
    }();
};

} // namespace

// The file dialog is opened twice, in effect: the first press of "Add Model..." goes to the real
// one, which is cancelled, and the second gets its paths from a function of the test. The steps
// nest accordingly: the first batch queues the second once the real dialog has returned.
TEST(ClassifyUi, AddModelShowsTheModelFilesAndOkRunsTheClassification)
{
    ScriptedHooks hooks;
    TempDir tmp;
    CSheetUiSession session(tmp);
    ViewerCore& core = session.core;
    std::unique_ptr<CRawData> table = pred_test::MakeModelTable();
    // The models lie in the folder the sheet starts in.
    const std::string folder = core.GetDataRoot();
    const std::string pls = folder + "/fat.41D", pca = folder + "/fat.11D";
    // Both models are saved before OpenTable takes the table over; after that move `table` is
    // empty and can't be used to make a model.
    ASSERT_TRUE(pred_test::SaveModel(*table, pls, {}));
    pred_test::SModelSpec spec;
    spec.nMethod = CM_PCA;
    spec.nNumPCs = 3;
    ASSERT_TRUE(pred_test::SaveModel(*table, pca, spec));
    CStdEditorDoc* doc = session.OpenTable(std::move(table));
    ASSERT_NE(doc, nullptr);

    CAnaSheetWnd::InstallRunner();
    InstallClassifySheetsWx();
    // A copy of the dialogs as installed. SetDialogs replaces them below, and the real file dialog
    // can then be reached only through this copy.
    const SClassDialogs installed = CClassDlg::Dialogs();
    ASSERT_TRUE(installed.addModels);

    CFileDialogCatcher catcher;
    std::vector<std::string> shots;
    wxString sDialogTitle, sDialogFolder, sWildcard;
    long nStyle = 0;
    // The starting values -1 and -2 differ from the expected 4 and 1, so preferences that never
    // arrived can't pass for right ones.
    int nFirstAnswer = 0, nPrefXVars = -1, nPrefCentering = -2;
    bool bDrawnAndCached = false;
    // Inside the file dialog: what it shows, then Cancel.
    catcher.onShown = [&](wxFileDialog& fd) {
        sDialogTitle = fd.GetMessage();
        sDialogFolder = fd.GetDirectory();
        sWildcard = fd.GetWildcard();
        nStyle = fd.GetWindowStyle();
        shots.push_back(SaveScreenshot("classify-2-add-model-dialog"));
        // Ends the dialog's modal loop, so that installed.addModels returns; its cancelled answer
        // is what nFirstAnswer is checked for.
        fd.EndModal(wxID_CANCEL);
    };
    // After it: two models chosen, the first one's picture, OK.
    Steps afterDialog = {
        [&] {
            CAnaSheetWnd* sheet = WaitForWindow<CAnaSheetWnd>();
            if (!sheet)
                return;
            // Takes the place of the function that wrapped the real dialog, so the next press
            // brings up no file dialog and gets both paths at once. It refers to the local strings
            // pls and pca, one reason why the dialogs are reset at the end of the test.
            CClassDlg::SetDialogs({[&](const std::string&, const std::string&, const SModelPrefs&,
                                       std::vector<std::string>& paths) {
                paths = {pls, pca};
                return static_cast<int>(plat::IDOK);
            }});
            Press(sheet->FindControl(0, IDC_ADD_MODEL));
        },
        [&] {
            CAnaSheetWnd* sheet = WaitForWindow<CAnaSheetWnd>();
            if (!sheet)
                return;
            auto* list = dynamic_cast<CExtListBox*>(sheet->FindControl(0, IDC_CLASS_MODEL_LIST));
            auto* picture = dynamic_cast<CThumbnailCtrl*>(sheet->FindControl(0, 1217));
            EXPECT_TRUE(list && picture);
            if (list) {
                EXPECT_EQ(list->GetCount(), 2);
                // The first model added is the selected one, which is why the picture below has to
                // carry the path in pls and not the one in pca.
                EXPECT_EQ(list->GetSelection(), 0);
            }
            if (picture) {
                EXPECT_TRUE(picture->IsShown());
                EXPECT_EQ(picture->GetPath(), pls);
                // A model file's picture is drawn and cached.
                wxBitmap bmp;
                // Painting into a bitmap makes the control draw without waiting for a paint event
                // from the window system; the cache is asked for only afterwards.
                picture->PaintTo(bmp);
                bDrawnAndCached = picture->Support().HasCache();
            }
            sheet->Update();
            PumpEvents();
            shots.push_back(SaveScreenshot("classify-3-models"));
            Press(sheet->FindControl(0, SHEET_IDOK));
        },
    };
    // Queued before the command further down, which brings up the sheet these steps wait for.
    RunSteps({
        [&] {
            CAnaSheetWnd* sheet = WaitForWindow<CAnaSheetWnd>();
            if (!sheet)
                return;
            EXPECT_EQ(sheet->GetTitle(), "Classification");
            sheet->Update();
            PumpEvents();
            shots.push_back(SaveScreenshot("classify-1-sheet"));
            // The real file dialog first; the later steps start once it has returned.
            CClassDlg::SetDialogs({[&](const std::string& t, const std::string& f, const SModelPrefs& prefs,
                                       std::vector<std::string>& paths) {
                nPrefXVars = prefs.nNumXVar;
                nPrefCentering = prefs.nCentering;
                // The sheet's own arguments are passed on unchanged, so the title and wildcard
                // seen in the dialog come from what the sheet asked for.
                nFirstAnswer = installed.addModels(t, f, prefs, paths);
                // The steps are moved out, so this function is good for one press. The first of
                // them installs another function before it presses the button again.
                RunSteps(std::move(afterDialog));
                return nFirstAnswer;
            }});
            Press(sheet->FindControl(0, IDC_ADD_MODEL));
        },
    });
    ASSERT_TRUE(doc->OnEditorTaskCommand(ID_TASK_CLASSIFY));
    PumpEvents();
    EXPECT_EQ(nFirstAnswer, plat::IDCANCEL);
    EXPECT_TRUE(bDrawnAndCached);
    // The title reflects the preferences checked below: 4 X-variables, and "Centered" for a
    // centring of 1.
    EXPECT_EQ(sDialogTitle, "Get Centered Models with 4 X-Variables");
    EXPECT_EQ(sDialogFolder, wxString::FromUTF8(folder));
    // The class models' types, "All" of them first; the models must fit the sheet's variables and
    // its centring.
    EXPECT_TRUE(sWildcard.StartsWith("All (")) << sWildcard;
    EXPECT_TRUE(sWildcard.Contains("|PCA (*.11D)|*.11d;*.11D")) << sWildcard;
    EXPECT_TRUE(sWildcard.Contains("|Three Way PLS (")) << sWildcard;
    EXPECT_EQ(nPrefXVars, 4);
    EXPECT_EQ(nPrefCentering, 1);
    EXPECT_NE(nStyle & wxFD_MULTIPLE, 0);
    // If no result was viewed, the last message box, if there was one, says why in the failure
    // text.
    ASSERT_NE(core.viewed, nullptr) << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
    EXPECT_NE(dynamic_cast<CResClassData*>(core.viewed.get()), nullptr);
    for (const std::string& s : shots)
        EXPECT_FALSE(s.empty());
    // The dialogs and the runner are static and outlive the test, while the functions set above
    // refer to its local variables. Resetting them keeps a later test from calling into a finished
    // one.
    CClassDlg::SetDialogs({});
    CSheetModel::SetRunner({});
}

TEST(ClassifyUi, SelectTransformationsListsTheModelsEventsAndSelectNoneClearsThem)
{
    ScriptedHooks hooks;
    TempDir tmp;
    std::unique_ptr<CRawData> table = pred_test::MakeModelTable();
    // One event goes into the log before the model is saved, so the dialog has exactly one line to
    // list.
    table->GetEventLog().AddEvent(std::make_unique<CDataTransSNVEvent>(
        CUser("Anna Berg", "AB", "", 0), 1709820300, CSet("1-4"), CSet("1-10")));
    const std::string sModel = tmp.File("snv.41D");
    pred_test::SModelSpec spec;
    spec.sSelTrans = "1";
    ASSERT_TRUE(pred_test::SaveModel(*table, sModel, spec));
    // The model is read back from its file instead of being used from memory, so the event and its
    // selection must survive saving and loading to reach the dialog.
    CModel model;
    ASSERT_TRUE(ReadModelFile(sModel, model));
    InstallPredictionSheetsWx();
    CSelectTransDlg dlg;
    FillSelectTransDlg(dlg, model);
    int nLines = 0, nSelectedBefore = 0;
    std::string shot;
    // DoModal blocks until the dialog closes, so the user's part is queued first and runs inside
    // the dialog's event loop.
    wxTheApp->CallAfter([&] {
        wxDialog* d = WaitForModalDialog("Select Transformations");
        if (!d) {
            ADD_FAILURE() << "no dialog";
            return;
        }
        // The controls carry their numbers as names.
        auto* list = dynamic_cast<wxListBox*>(d->FindWindow("52064"));
        wxWindow* none = d->FindWindow("52004");
        if (!list || !none) {
            ADD_FAILURE() << "no list or Select None";
            // The dialog must be ended on this path too, or DoModal would not return and the test
            // would hang.
            d->EndModal(wxID_CANCEL);
            return;
        }
        nLines = static_cast<int>(list->GetCount());
        wxArrayInt sel;
        // GetSelections returns the number of selected lines; only that count is kept. It has to
        // be read before Select None is pressed.
        nSelectedBefore = list->GetSelections(sel);
        shot = SaveScreenshot("select-transformations");
        Press(none);
        Press(d->FindWindow(wxID_OK));
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    // Everything is reset ahead of the ASSERT below, which leaves the test at once when it fails
    // and would skip a reset placed after it.
    CSelectTransDlg::SetRunner({});
    CVarianceDlg::SetRunner({});
    CSelectTransDlg::SetFolderAsker({});
    CPredDlg::SetDialogs({});
    CSheetModel::SetRunner({});
    EXPECT_EQ(nLines, 1);
    EXPECT_EQ(nSelectedBefore, 1);
    ASSERT_EQ(dlg.GetEntries().size(), 1u);
    // The line was selected when the dialog opened, so a cleared flag here shows that Select None
    // went through OK into the dialog's entries.
    EXPECT_FALSE(dlg.GetEntries()[0].bSelected);
    EXPECT_FALSE(shot.empty());
}

} // namespace test
