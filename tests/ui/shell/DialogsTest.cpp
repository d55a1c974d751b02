/*
 * Drives the shell's dialogs and progress windows directly, with no main frame, and checks labels,
 * answers and refusals. For a modal dialog, WhenShown queues the user's steps first, the modal
 * call then runs them, and the test checks the answer once that call returns. The progress tests
 * instead show a modeless window over a model, change the model, and let PumpEvents bring the
 * window up to date before its controls are read. ScriptedHooks collects the message boxes, so a
 * refusal is checked as text.
 */
#include "ui/shell/Dialogs.h"
#include "appcore/ProgressModel.h"
#include "platform/UserHooks.h"
#include "support/ScriptedHooks.h"
#include "support/ui/UiTest.h"
#include "ui/controls/ExtControls.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

namespace test {
namespace {

/// Clicks a button as the user would: the event starts at the button and reaches the dialog.
void Click(wxWindow& dlg, int id)
{
    // A missing button ends only this helper: ASSERT returns from the function it stands in, and
    // the calling test goes on with the failure recorded.
    wxWindow* button = dlg.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent ev(wxEVT_BUTTON, id);
    ev.SetEventObject(button);
    // ProcessEvent handles the click before it returns, so a caller can look at the dialog's state
    // on its next line.
    button->GetEventHandler()->ProcessEvent(ev);
}

void Type(wxWindow& dlg, int id, const char* text)
{
    auto* t = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(id));
    ASSERT_NE(t, nullptr) << id;
    // ChangeValue sets the text without sending a text event, so a handler for typing does not run
    // here.
    t->ChangeValue(text);
}

/// Runs `steps` once the modal loop of `dlg` is running.
void WhenShown(wxDialog& dlg, std::function<void()> steps)
{
    // Must be called before the modal call, which does not return until the dialog closes. The
    // steps are moved into the queued call because this function has returned by the time they
    // run; locals they capture by reference must outlive the modal loop.
    dlg.CallAfter([steps = std::move(steps)] {
        PumpEvents();
        steps();
    });
}

wxString Label(wxWindow& dlg, int id)
{
    wxWindow* w = dlg.FindWindow(id);
    // A missing control gives "(none)", so a table of cases can state that a button must not
    // exist.
    return w ? w->GetLabel() : wxString("(none)");
}

/// A calibration window shown over `model`, set to compute nPCs components over nSegments
/// segments (three-way runs hide the Warn column).
CProgressDlgWnd* ShowCalibrationWindow(CCalStatusModel& model, const char* caption, const char* table,
                                       bool bY, int32_t nPCs, int32_t nSegments, bool bThreeWay = false)
{
    // The model is filled before the window is built over it, so the caption, the counts and the
    // column choice are in place from the start.
    model.SetCaption(caption, table, bY);
    model.m_nNumPCs = nPCs;
    model.m_nNumSegments = nSegments;
    model.m_bHideWarnColumn = bThreeWay;
    // Allocated with new because wx deletes a top-level window itself after Destroy; the callers
    // end with Destroy and PumpEvents.
    auto* wnd = new CProgressDlgWnd(model, nullptr);
    wnd->Show();
    PumpEvents();
    return wnd;
}

// One box: which buttons it is built with, what the user does, and what must come back. `click` is
// a wx id while `answer` is a platform code, and `tick` is both the state set and the state
// expected afterwards.
struct SmartCase {
    bool okCancel, yesNo, tick;
    int click;
    wxString okLabel, cancelLabel;
    int answer;
};

TEST(ShellDialogs, TheSmartMessageBoxAnswersWithTheButtonsItShowsAndKeepsTheCheckBox)
{
    ScriptedHooks hooks;
    // The Yes and No buttons keep the ids wxID_OK and wxID_CANCEL, so only the answer tells the
    // kinds apart: wxID_CANCEL gives IDCANCEL in the second row and IDNO in the fourth.
    const SmartCase cases[] = {
        {false, false, false, wxID_OK, "OK", "(none)", plat::IDOK},
        {true, false, true, wxID_CANCEL, "OK", "Cancel", plat::IDCANCEL},
        {false, true, true, wxID_OK, "&Yes", "&No", plat::IDYES},
        {false, true, false, wxID_CANCEL, "&Yes", "&No", plat::IDNO},
    };
    for (const SmartCase& c : cases) {
        CSmartMsgBox box("The model was saved with an older version.", c.okCancel, c.yesNo, nullptr);
        EXPECT_EQ(Label(box, wxID_OK), c.okLabel);
        EXPECT_EQ(Label(box, wxID_CANCEL), c.cancelLabel);
        EXPECT_EQ(Label(box, IDC_DONT_SHOW), "&In the future, do not show this message");
        int answer = -1;
        WhenShown(box, [&] {
            // Only the third row has both flags set, so one picture is saved for the whole table.
            if (c.yesNo && c.tick) {
                EXPECT_FALSE(SaveScreenshot("smart-message-box").empty());
            }
            auto* check = dynamic_cast<wxCheckBox*>(box.FindWindow(IDC_DONT_SHOW));
            ASSERT_NE(check, nullptr);
            check->SetValue(c.tick);
            Click(box, c.click);
        });
        answer = box.Run();
        EXPECT_EQ(answer, c.answer) << c.okCancel << c.yesNo;
        // The tick must be kept whichever button closed the box: the second row ticks it and then
        // cancels.
        EXPECT_EQ(box.IsDontShowAgain(), c.tick);
    }
}

TEST(ShellDialogs, TheLoginPasswordIsHiddenAndLimitedTo15Characters)
{
    ScriptedHooks hooks;
    CLoginPasswordDlg dlg("Anna Berg", nullptr);
    auto* user = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(IDC_USER));
    auto* pw = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(IDC_PASSWORD));
    ASSERT_NE(user, nullptr);
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(user->GetValue(), "Anna Berg");
    EXPECT_FALSE(user->IsEnabled());
    EXPECT_TRUE(pw->HasFlag(wxTE_PASSWORD));
    int rc = 0;
    WhenShown(dlg, [&] {
        pw->SetFocus();
        // Twenty characters are written one by one; the ten letters and the digits 0 to 4 fill the
        // 15 places, and the last five digits must be dropped.
        for (const char* k = "abcdefghij0123456789"; *k; ++k) // typing stops at the limit
            pw->WriteText(wxString(*k));
        EXPECT_FALSE(SaveScreenshot("login-password").empty());
        Click(dlg, wxID_OK);
    });
    rc = dlg.ShowModal();
    EXPECT_EQ(rc, wxID_OK);
    EXPECT_EQ(dlg.GetPassword(), "abcdefghij01234");
}

// One attempt at a new password. With `first` set the dialog has no field for the old password,
// and `oldPw` is then not typed.
struct ChangeCase {
    bool first;
    const char *oldPw, *newPw, *verify;
    const char* refusal; // "" when accepted
};

TEST(ShellDialogs, TheChangePasswordDialogRefusesBadPasswordsAndStaysOpen)
{
    // Each refused row breaks one rule and keeps the ones checked by the other rows. "abc.123" has
    // a good length, letters and digits, and is still refused for its dot.
    const ChangeCase cases[] = {
        {true, "", "abc", "abc", "Password should be 6 to 15 Characters"},
        {true, "", "abc123", "abc124", "Passwords are not identical. Please retype"},
        {true, "", "abc.123", "abc.123", "Passwords must contain numbers and letters"},
        {false, "", "abc123", "abc123", "Enter the old password"},
        {false, "abc123", "abc123", "abc123", "Old password and new password should not match."},
        {true, "", "boss42", "boss42", ""},
        {false, "old111", "new222", "new222", ""},
    };
    for (const ChangeCase& c : cases) {
        // New hooks for each case, so the count of boxes below belongs to this attempt alone.
        ScriptedHooks hooks;
        CChangePasswordDlg dlg("Anna Berg", c.first, nullptr);
        EXPECT_EQ(dlg.FindWindow(IDC_OLD_PASSWORD) != nullptr, !c.first);
        bool stillOpen = false;
        WhenShown(dlg, [&] {
            if (!c.first)
                Type(dlg, IDC_OLD_PASSWORD, c.oldPw);
            Type(dlg, IDC_NEW_PASSWORD, c.newPw);
            Type(dlg, IDC_VERIFY_PASSWORD, c.verify);
            if (!c.first && *c.refusal == 0) {
                EXPECT_FALSE(SaveScreenshot("change-password").empty());
            }
            Click(dlg, wxID_OK);
            // A refused OK leaves the modal loop running, and Cancel must then end it or ShowModal
            // would not return. An accepted OK has already ended it, so no second click follows.
            stillOpen = dlg.IsModal();
            if (stillOpen)
                Click(dlg, wxID_CANCEL);
        });
        const int rc = dlg.ShowModal();
        if (*c.refusal) {
            EXPECT_TRUE(stillOpen) << c.newPw;
            EXPECT_EQ(rc, wxID_CANCEL);
            ASSERT_EQ(hooks.boxes.size(), 1u) << c.newPw;
            EXPECT_EQ(hooks.boxes[0].text, c.refusal);
            // The refused text must not reach the member that the caller reads.
            EXPECT_TRUE(dlg.m_sNewPassword.empty());
        } else {
            EXPECT_EQ(rc, wxID_OK) << c.newPw;
            EXPECT_TRUE(hooks.boxes.empty());
            EXPECT_EQ(dlg.m_sNewPassword, c.newPw);
            EXPECT_EQ(dlg.m_sOldPassword, c.oldPw);
        }
    }
}

TEST(ShellDialogs, TheCalibrationWindowShowsTheStatusLinesOfTheModelAtTheNextTurnOfTheLoop)
{
    ScriptedHooks hooks;
    CCalStatusModel model;
    CProgressDlgWnd* wnd = ShowCalibrationWindow(model, "PCA Progress", "x40", false, 12, 2);
    auto* list = dynamic_cast<CExtListBox*>(wnd->FindWindow(IDC_STATUS_LIST));
    ASSERT_NE(list, nullptr);
    auto label = [&](int id) { return wnd->FindWindow(id)->GetLabel().utf8_string(); };
    EXPECT_EQ(label(IDC_VARIANCE_HEADING), "X-Validation Variance");
    auto expectLinesOfModel = [&] {
        // The sizes are compared first, and a difference stops the check before the loop can ask
        // the list for a row it lacks.
        ASSERT_EQ(static_cast<size_t>(list->GetCount()), model.m_statusLines.size());
        for (size_t i = 0; i < model.m_statusLines.size(); ++i)
            EXPECT_EQ(list->GetString(static_cast<int>(i)), model.m_statusLines[i]) << i;
    };

    // segment 1: components 0 to 12, hundreds of iterations each
    model.CalValSeg(0, 1);
    for (int32_t pc = 0; pc <= 12; ++pc) {
        for (int32_t it = 1; it <= 300; ++it)
            model.CalIter(it);
        model.CalRunPC(pc, pc % 3, 0, 10.0f / float(pc + 1), 0.0f, 0);
    }
    // The model calls so far, 300 iterations for each of 13 components, have run without a turn of
    // the event loop. The window therefore catches up in one step, and only the last iteration
    // number is seen.
    EXPECT_EQ(list->GetCount(), 0); // not shown before the loop turns
    PumpEvents();
    expectLinesOfModel();
    EXPECT_EQ(label(IDC_STATUS_LINE), "Validation Segment: 1 of 2");
    EXPECT_EQ(label(IDC_ITERATION_LINE), "Iteration: 300");
    EXPECT_EQ(label(IDC_PC_COUNT), "(12)");
    EXPECT_TRUE(list->IsRowVisible(12)); // the newest line is in view

    // segment 2 empties the list, then the final model adds its lines one turn at a time
    model.CalValSeg(0, 2);
    // Three lines now stand where there were thirteen, so rows left over from segment 1 would show
    // up as a wrong count.
    model.CalRunPC(0, 0, 0, 9.0f, 0.0f, 0);
    model.CalRunPC(1, 0, 0, 4.5f, 0.0f, 0);
    model.CalRunPC(2, 0, 0, 3.0f, 0.0f, 0);
    PumpEvents();
    expectLinesOfModel();
    model.CalValSeg(1, 0);
    for (int32_t pc = 0; pc <= 12; ++pc) {
        model.CalRunPC(pc, 1, 1, 8.0f / float(pc + 1), 0.0f, 0);
        // One turn after each component makes the list grow row by row, unlike the single catch-up
        // of segment 1.
        PumpEvents(1);
    }
    PumpEvents();
    expectLinesOfModel();
    // Component 1 has one warning and the variance 8.0 / 2 = 4.00, which is 50% of the 8.0 of
    // component 0; that is the length of its bar.
    EXPECT_EQ(list->GetString(1), "1|1|4.00|\\BAR:50.000000");
    EXPECT_TRUE(list->IsRowVisible(12));
    EXPECT_EQ(label(IDC_STATUS_LINE), "Computing Model...");
    EXPECT_FALSE(SaveScreenshot("calibration-status").empty());

    // the finished state is shown before the wait for View or Close
    model.SetComplete(2);
    wnd->ShowModel();
    EXPECT_EQ(label(IDCC_BUTTON_ABORT), "&View");
    EXPECT_EQ(label(IDC_STATUS_LINE), "The calculation completed successfully.");
    // Destroy only schedules the deletion; PumpEvents carries it out while the local model still
    // exists.
    EXPECT_TRUE(wnd->Destroy());
    PumpEvents();
}

TEST(ShellDialogs, AThreeWayCalibrationWindowKeepsThePcColumnWithoutItsWarnHeading)
{
    ScriptedHooks hooks;
    CCalStatusModel model;
    CProgressDlgWnd* wnd =
        ShowCalibrationWindow(model, "Three-Way PLS Regression Progress", "x3", true, 3, 1, true);
    model.CalValSeg(1, 0);
    // This run passes its variance in the fifth argument, where the X run above uses the fourth.
    // Component 1 gets 5.0 / 2 = 2.50.
    for (int32_t pc = 0; pc <= 3; ++pc)
        model.CalRunPC(pc, 0, 1, 0.0f, 5.0f / float(pc + 1), 1);
    PumpEvents();
    auto* list = dynamic_cast<CExtListBox*>(wnd->FindWindow(IDC_STATUS_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 4);
    // The warnings field stays in the line as an empty one, so the variance and the bar keep their
    // places.
    EXPECT_EQ(list->GetString(1), "1||2.50|\\BAR:50.000000");
    EXPECT_FALSE(wnd->FindWindow(IDC_WARN_HEADING)->IsShown());
    // PC, the empty warnings, the variance and the bar: four columns left to right, the PC
    // numbers right-aligned under their heading
    const ctl::CColumnLayout& cols = list->Columns();
    ASSERT_EQ(cols.GetNumColumns(), 4);
    for (int c = 1; c < 4; ++c)
        EXPECT_GT(cols.GetColumnPos(c), cols.GetColumnPos(c - 1)) << c;
    EXPECT_GT(cols.GetColumnEndPos(0), cols.GetColumnPos(0));
    const wxWindow* pc = wnd->FindWindow(IDC_PC_HEADING);
    // The column ends are measured from the list's left edge, so the list's own x is taken off the
    // heading's right edge before the two are compared, with 8 pixels allowed.
    EXPECT_NEAR(cols.GetColumnEndPos(0),
                pc->GetPosition().x + pc->GetSize().GetWidth() - list->GetPosition().x, 8);
    EXPECT_FALSE(SaveScreenshot("calibration-status-three-way").empty());
    EXPECT_TRUE(wnd->Destroy());
    PumpEvents();
}

TEST(ShellDialogs, AProgressWindowLetsGoOfItsModelWhenItsDeletionIsRequested)
{
    // The run frees the model right after asking wx to delete the window; the window's later
    // destruction must not reach the freed model (caught by the sanitizer build).
    ScriptedHooks hooks;
    // Held by pointer so that the test can free the model while the window object still exists.
    auto model = std::make_unique<CProgressPercentModel>();
    model->SetCaption("Principal Component Analysis", "wine");
    auto* wnd = new CProgressDlgWnd(*model, nullptr);
    wnd->Show();
    PumpEvents();
    EXPECT_EQ(model->GetView(), wnd);
    EXPECT_TRUE(wnd->Destroy());
    // The link must be cut inside Destroy, not in the window's destructor, which runs later in the
    // last PumpEvents when the model is gone.
    EXPECT_EQ(model->GetView(), nullptr);
    model.reset();
    PumpEvents();
}

} // namespace
} // namespace test
