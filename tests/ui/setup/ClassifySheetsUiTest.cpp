// The K-means and classification sheets in wxWidgets, opened by their Task command ids on an open
// table; the thumbnail control; "Select one Model". A PNG per step in build/test-screens/.

#include "appcore/AppCommands.h"
#include "appcore/AppCore.h"
#include "appcore/DocTemplate.h"
#include "editing/EditorCmdRules.h"
#include "editing/EditorDocTemplate.h"
#include "editing/EditorTask.h"
#include "editing/StdEditorDoc.h"
#include "platform/UserHooks.h"
#include "setup/ClusterDlg.h"
#include "setup/SelectDlg.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "tests/setup/SetupFixture.h"
#include "tests/setup/TableTaskFixture.h"
#include "ui/controls/ExtControls.h"
#include "ui/controls/ThumbnailWx.h"
#include "ui/setup/AnaSheetWnd.h"
#include "ui/setup/ClassifySheetsWx.h"
#include "ui/setup/Sheet.h"

#include "SheetUiSteps.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <deque>
#include <functional>

namespace test {
namespace {

using sheet_ui::RunSteps;

/// The modal dialog on top (the sheet or a dialog it opened).
wxDialog* TopDialog()
{
    wxDialog* found = nullptr;
    // The loop does not stop at the first match: wxWidgets appends new top-level windows to this
    // list, so the last one shown is the newest, a dialog opened by the sheet rather than the
    // sheet itself. Null if no dialog is shown.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsShown())
            found = d;
    return found;
}

void Click(wxWindow* dlg, int id)
{
    ASSERT_NE(dlg, nullptr);
    wxWindow* b = dlg->FindWindow(id);
    ASSERT_NE(b, nullptr) << id;
    // The event goes straight to the button's handlers and is handled before Click returns, so a
    // step can check the outcome on its next line. Neither mouse nor focus is involved.
    wxCommandEvent ev(wxEVT_BUTTON, id);
    ev.SetEventObject(b);
    b->GetEventHandler()->ProcessEvent(ev);
}

void Type(wxWindow* dlg, int id, const char* s)
{
    ASSERT_NE(dlg, nullptr);
    auto* t = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(id));
    ASSERT_NE(t, nullptr) << id;
    // Replaces the whole text; SetValue still sends the text event, so the handlers for it run as
    // they do for typing.
    t->SetValue(s);
}

// Opens a small table and hooks the wxWidgets dialogs up to their models. Each sheet or dialog
// test hands its steps to RunSteps first and then makes the modal call, which returns when a step
// has closed the dialog. The steps capture the test's locals by reference, so these are declared
// before RunSteps and live until the call is over.
class ClassifySheetsUi : public setup_test::TableTaskFixture {
protected:
    ClassifySheetsUi()
    {
        OpenTable(setup_test::MakeTable(30, 3, [] {
            std::vector<float> v;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 30; ++i)
                    v.push_back(float((i % 3) * 10 + j + (i % 7) * 0.1));
            return v;
        }()));
        CAnaSheetWnd::InstallRunner();
        InstallClassifySheetsWx();
    }
    ~ClassifySheetsUi() override
    {
        // The runners are static and would outlive the fixture, so empty ones are put back for
        // whatever test runs next in the process.
        CSheetModel::SetRunner({});
        CStdEditorDoc::SetClusterSheet({});
        CClusterDisplayOptionDlg::SetRunner({});
        CSelectDlg::SetRunner({});
    }
};

} // namespace

TEST_F(ClassifySheetsUi, ClusteringByItsIdRefusesTooManyClustersAndAddsTheVariable)
{
    std::vector<std::string> shots;
    // Kept outside the steps, because the second and third step work on the sheet that the first
    // one found.
    wxDialog* sheet = nullptr;
    RunSteps({
        [&] {
            shots.push_back(SaveScreenshot("classify-cluster-1-opened"));
            sheet = TopDialog();
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->GetTitle(), "Clustering - KMeans");
            auto* n = dynamic_cast<wxTextCtrl*>(sheet->FindWindow(IDC_NUM_CLUSTERS));
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->GetValue(), "2");
            // One more than the 30 samples, so OK must refuse it; 30 itself would still pass by
            // the message's wording.
            Type(sheet, IDC_NUM_CLUSTERS, "31");
            Click(sheet, wxID_OK);
        },
        [&] {
            // The refusal leaves the sheet open, so this step can correct the number in the same
            // window.
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text,
                      "Number of clusters should be less than or equal to number of samples");
            Type(sheet, IDC_NUM_CLUSTERS, "3");
            shots.push_back(SaveScreenshot("classify-cluster-2-three"));
            Click(sheet, wxID_OK);
        },
        [&] {
            // Never left waiting: a sheet still open fails and is cancelled.
            if (TopDialog() == sheet) {
                // The test above compares only addresses and does not look into the sheet, which
                // may be gone by now. Without the Cancel the modal call below would not return.
                ADD_FAILURE() << "the sheet stayed open";
                Click(sheet, wxID_CANCEL);
            }
        },
    });
    ASSERT_TRUE(doc->OnEditorTaskCommand(ID_TASK_CLUSTERING));
    // The three variables of the table and the one that the clustering added.
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 4);
    EXPECT_EQ(doc->GetTaskManager()->GetUndoName(), "Clustering - KMeans");
    for (const std::string& s : shots)
        EXPECT_FALSE(s.empty());
}

TEST_F(ClassifySheetsUi, TheDistanceTypeShowsEachOfItsEntriesWhole)
{
    std::string shot;
    RunSteps({
        [&] {
            wxDialog* sheet = TopDialog();
            ASSERT_NE(sheet, nullptr);
            auto* combo = dynamic_cast<CExtComboBox*>(sheet->FindWindow(IDC_DISTANCE_TYPE));
            ASSERT_NE(combo, nullptr);
            // Fixes the number of entries, so that the loop below cannot pass on an empty list.
            ASSERT_EQ(combo->GetCount(), 7u);
            combo->SetSelection(5);
            // Lets the new selection be painted before the screenshot is taken.
            PumpEvents();
            shot = SaveScreenshot("classify-cluster-distance-type");
            // The entry's text, the drop-down button and the frame's margins.
            const int nButton = combo->GetButtonSize().x;
            for (unsigned i = 0; i < combo->GetCount(); ++i)
                EXPECT_GE(combo->GetSize().x, combo->GetTextExtent(combo->GetString(i)).x + nButton + 8)
                    << combo->GetString(i);
            Click(sheet, wxID_CANCEL);
        },
    });
    doc->OnEditorTaskCommand(ID_TASK_CLUSTERING);
    // Cancel adds no variable, so the table keeps its three.
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 3);
    EXPECT_FALSE(shot.empty());
}

TEST_F(ClassifySheetsUi, TheDisplayOptionDialogRefusesBothBoxesUnchecked)
{
    std::string shot;
    RunSteps({
        [&] {
            wxDialog* opt = TopDialog();
            ASSERT_NE(opt, nullptr);
            EXPECT_EQ(opt->GetTitle(), "Warning ");
            shot = SaveScreenshot("classify-cluster-options");
            // This box is checked when the dialog opens; clearing it leaves both unchecked, which
            // OK must refuse.
            dynamic_cast<wxCheckBox*>(opt->FindWindow(IDC_ONE_CONTINUOUS))->SetValue(false);
            Click(opt, wxID_OK);
            // Can be checked in the same step, because Click handles the event at once and the
            // hooks take the message box.
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, "Select an option for displaying the results");
            EXPECT_TRUE(opt->IsModal());
            // With only this box checked the next OK is accepted, and the option read below is the
            // one for dummies.
            dynamic_cast<wxCheckBox*>(opt->FindWindow(IDC_DUMMY_PER_CLUSTER))->SetValue(true);
            Click(opt, wxID_OK);
        },
    });
    // The dialog is run on its own here, without the clustering sheet around it.
    CClusterDisplayOptionDlg d;
    EXPECT_TRUE(d.DoModal());
    EXPECT_EQ(d.GetDisplayOption(), CLUSTER_DISPLAY_DUMMIES);
    EXPECT_FALSE(shot.empty());
}

TEST_F(ClassifySheetsUi, SelectOneModelTakesTheDoubleClickedLine)
{
    const std::vector<std::string> lines = {"yarn|PLS1", "yarn|PCR"};
    // The dialog writes the chosen line through the pointer to n; -1 is no valid index, so a
    // missing write would show.
    int32_t n = -1;
    std::string shot;
    RunSteps({
        [&] {
            wxDialog* d = TopDialog();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->GetTitle(), "Select one Model");
            shot = SaveScreenshot("classify-select-model");
            auto* list = dynamic_cast<CExtListBox*>(d->FindWindow(CSelectDlg::IDC_MODEL_LIST));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->GetCount(), 2);
            list->SetSelection(1);
            // SetSelection sends no event, so the double click is made by hand, with the line's
            // index as its value.
            wxCommandEvent ev(wxEVT_LISTBOX_DCLICK, CSelectDlg::IDC_MODEL_LIST);
            ev.SetEventObject(list);
            ev.SetInt(1);
            list->GetEventHandler()->ProcessEvent(ev);
        },
    });
    CSelectDlg dlg(&lines, &n);
    // The double click alone ends the dialog with OK; no button is pressed.
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(shot.empty());
}

// Its Help button did nothing: Help and F1 (which presses it) open the topic of the prediction
// sheet that asks for the model.
TEST_F(ClassifySheetsUi, SelectOneModelsHelpAndF1OpenThePredictionTopic)
{
    std::vector<int32_t> asked;
    // Collects the context numbers instead of opening a help page.
    SetSheetHelp([&](int32_t n) { asked.push_back(n); });
    const std::vector<std::string> lines = {"yarn|PLS1", "yarn|PCR"};
    int32_t n = -1;
    RunSteps({
        [&] {
            wxDialog* d = TopDialog();
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->GetTitle(), "Select one Model");
            wxWindow* help = d->FindWindow(wxID_HELP);
            ASSERT_NE(help, nullptr);
            EXPECT_TRUE(help->IsShownOnScreen());
            d->Raise();
            // A simulated key goes to whichever window has the focus, so the dialog is raised and
            // its list focused, and the events are pumped, before F1 is sent.
            d->FindWindow(CSelectDlg::IDC_MODEL_LIST)->SetFocus();
            PumpEvents(5);
            wxUIActionSimulator().Char(WXK_F1);
            // The key arrives through the event loop. Waiting for its request first keeps the
            // order, F1 then Help, and the count of two.
            PumpUntil([&] { return !asked.empty(); });
            Click(d, wxID_HELP);
            PumpEvents(5);
            Click(d, wxID_CANCEL);
        },
    });
    CSelectDlg dlg(&lines, &n);
    EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
    // Reset before the ASSERT below, which may leave the test early: the handler refers to the
    // local list and must not outlive it.
    SetSheetHelp({});
    ASSERT_EQ(asked.size(), 2u) << "F1, then Help";
    for (const int32_t nContext : asked)
        EXPECT_STREQ(appcmd::HelpPageOfContext(nContext), "analyses.html#prediction");
    // Asking for help and then cancelling leaves the index untouched.
    EXPECT_EQ(n, -1);
}

TEST_F(ClassifySheetsUi, TheThumbnailPaintsTheBackgroundAndCachesNothingForAMissingFile)
{
    wxDialog frame(nullptr, wxID_ANY, "Thumbnail");
    // Created with new but not deleted here: a wxWidgets window deletes its children, so the frame
    // takes the control with it.
    auto* t = new CThumbnailCtrl(&frame, 1217, wxSize(120, 100));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(t, 0, wxALL, 10);
    frame.SetSizerAndFit(sizer);
    frame.Show();
    // There is no such file, so the control has only its background to paint and nothing to put in
    // its cache.
    t->SetPath("/nonexistent/model.41D");
    PumpEvents();
    wxBitmap bmp;
    // Paints into a bitmap rather than the screen; it comes out in the control's own size, 120 by
    // 100.
    t->PaintTo(bmp);
    ASSERT_TRUE(bmp.IsOk());
    EXPECT_EQ(bmp.GetWidth(), 120);
    EXPECT_EQ(bmp.GetHeight(), 100);
    EXPECT_FALSE(t->Support().HasCache());
    EXPECT_FALSE(SaveScreenshot("classify-thumbnail-empty").empty());
    frame.Hide();
}

} // namespace test
