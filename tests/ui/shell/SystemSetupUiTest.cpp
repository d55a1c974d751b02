// The shell's set-up and information windows under Xvfb: System Setup for both roles, the user
// information dialog, the viewer colours, the file properties, tip of the day, about box and
// splash; printing the table to a PDF, its preview, and a drop of foreign data.

#include "ui/shell/Shell.h"

#include "ShellFixture.h"

#include "../viewer/PictureOnScreen.h"

#include "appcore/StartupContext.h"
#include "editing/EditorFileProps.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridData.h"
#include "impexp/ImpExpHandler.h"
#include "matrix/VarProps.h"
#include "store/System.h"
#include "store/User.h"
#include "store/UserDefs.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/PdfPrint.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/controls/PrintSupport.h"
#include "ui/editor/ClipWx.h"
#include "ui/editor/EditorWx.h"
#include "ui/shell/FilePropsWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/SessionEnd.h"
#include "ui/shell/ShellDropTargetWx.h"
#include "ui/shell/ShellSmallDlgs.h"
#include "ui/shell/SystemSetupWx.h"
#include "ui/shell/TablePrintWx.h"
#include "ui/shell/ViewerColorDlgWx.h"
#include "ui/viewer/DlgPictureWx.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace test {
namespace {

// Picks a radio button as a click would. It changes the control's state first and then runs the
// dialog's handler, so the handler already reads the new choice. A missing control ends only this
// helper, not the calling test.
void ChooseRadio(wxWindow& dlg, int id)
{
    auto* r = dynamic_cast<wxRadioButton*>(dlg.FindWindow(id));
    ASSERT_NE(r, nullptr) << id;
    r->SetValue(true);
    // wxRadioButton::SetValue sends no event, so one is built by hand. ProcessEvent runs the
    // handler before it returns, so the caller can check the dialog's reaction at once.
    wxCommandEvent ev(wxEVT_RADIOBUTTON, id);
    ev.SetEventObject(r);
    ev.SetInt(1);
    r->GetEventHandler()->ProcessEvent(ev);
}

// Fixture for all tests here. Each test calls Start() with a user name, which sets `core` and
// `frame`. The destructor calls Stop(), so a test that returns early through an ASSERT still shuts
// the shell down.
class SystemSetupUiTest : public LoginShellFixture {
protected:
    ~SystemSetupUiTest() override
    {
        // The runner is set through the class, not on one sheet, and a test's lambda captures its
        // locals by reference. It is replaced by an empty one here so that no later sheet can call
        // into a finished test.
        CSystemSetupDlg::SetUserInfoRunner({});
        Stop();
    }
    /// A new table of cols x rows in a tab, its view.
    CEditorWxView* NewTable(int32_t nCols, int32_t nRows)
    {
        CKestMultiDocTemplate* t = core->GetStdEditorDocTemplate();
        auto* doc = static_cast<CStdEditorDoc*>(t->CreateDocument());
        // The grid data is made before the document is opened in a tab, so the view finds its
        // columns and rows when it is created.
        doc->CreateGridData(nCols, nRows, true);
        t->SetNewDocTitle(core->GetNewDocTitle(1000));
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. On
        // failure the function carries on and returns whatever view is active, so the callers
        // check the result for null.
        EXPECT_NE(t->OpenDocumentFile(doc, "", nullptr, true), nullptr);
        PumpEvents();
        return frame->GetActiveEditorView();
    }
    std::string Screen(const std::string& name) { return SaveScreenshot(name); }
};

TEST_F(SystemSetupUiTest, AUsersPagesShowAndOnlyAChangedFormatReachesTheOpenTable)
{
    Start("Anna Berg");
    CEditorWxView* view = NewTable(3, 4);
    ASSERT_NE(view, nullptr);
    // A variable with a format of its own (exponential, three decimals).
    CVarProps* own = view->GetModel()->GetGridData()->GetColProps(2);
    ASSERT_NE(own, nullptr);
    // Type 2 with precision 3 differs in both parts from the type 1 with precision 2 that is
    // applied later, so either part left unconverted would show in the final loop.
    own->SetFormatType(2);
    own->SetFormatPrecision(3);
    own->BuildFormatString();
    // The old value is kept so the test can expect "the opposite of before" and need not know the
    // default.
    const bool bGridLines = core->GetCurUserDefs()->GetEdGridVisible();
    // Results that must outlive the modal loop are kept in locals outside the script. They start
    // at the failing value, so a script that breaks off early does not pass unnoticed.
    bool bOwnKept = false;
    CSystemSetupDlg dlg(frame, *core, ShellSetupServices(*frame, *core));
    wxBookCtrlBase* book = dlg.GetBookCtrl();
    ASSERT_EQ(book->GetPageCount(), 4u);
    EXPECT_EQ(book->GetPageText(3), "Missing Data");
    EXPECT_FALSE(dlg.FindWindow(wxID_APPLY)->IsEnabled());
    bool bStayedOpen = false;
    // ShowModal() blocks, so the steps are handed over beforehand and run while the sheet is up. A
    // failed ASSERT in the lambda leaves only the lambda.
    WhenShown(dlg, [&] {
        const char* names[] = {"setup-user-general", "setup-user-editor", "setup-user-viewer",
                               "setup-user-missing"};
        for (size_t i = 0; i < 4; ++i) {
            book->ChangeSelection(i);
            PumpEvents();
            EXPECT_FALSE(Screen(names[i]).empty());
            // The controls of each framed group keep clear of its frame.
            for (const std::string& c : ControlsCrowdingTheirFrame(*book->GetPage(i), dlg.FromDIP(6)))
                ADD_FAILURE() << names[i] << ": " << c;
        }
        book->ChangeSelection(1);
        // The grid lines alone change no variable's format.
        ASSERT_TRUE(Click(*dlg.FindWindow(IDC_SETUP_GRIDVISIBLE)));
        // Apply writes the settings and leaves the sheet open, so the user's defaults can be
        // compared while the script is still running.
        ClickButton(dlg, wxID_APPLY);
        EXPECT_NE(core->GetCurUserDefs()->GetEdGridVisible(), bGridLines);
        // This has to be read between the two Apply clicks. The second one carries a format change
        // and turns this column's 2 and 3 into 1 and 2, as checked at the end.
        bOwnKept = own->GetFormatType() == 2 && own->GetFormatPrecision() == 3;
        ChooseRadio(dlg, IDC_SETUP_FIXED);
        TypeText(dlg, IDC_SETUP_DECIMALS, "2");
        EXPECT_TRUE(dlg.FindWindow(wxID_APPLY)->IsEnabled());
        // The sample captions follow the decimals.
        EXPECT_EQ(dlg.FindWindow(IDC_SETUP_FIXED)->GetLabel(), "12345.68");
        ClickButton(dlg, wxID_APPLY);
        EXPECT_FALSE(dlg.FindWindow(wxID_APPLY)->IsEnabled());
        // A list size of 11 keeps the sheet open with the range message.
        book->ChangeSelection(0);
        TypeText(dlg, IDC_SETUP_MRUSIZE, "11");
        // Emptied just before OK, so that a box found afterwards was raised by this click and not
        // by an earlier step.
        hooks.boxes.clear();
        ClickButton(dlg, wxID_OK);
        // A refused OK leaves the sheet in its modal loop, so IsModal() is still true here. The
        // value 6 typed next lies within 1 to 10, and the second OK ends the sheet.
        bStayedOpen = dlg.IsModal();
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes.back().text, "Please enter an integer between 1 and 10.");
        TypeText(dlg, IDC_SETUP_MRUSIZE, "6");
        ClickButton(dlg, wxID_OK);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_TRUE(bStayedOpen);
    // Format 1 is what the IDC_SETUP_FIXED radio button stands for. The loop below expects the
    // same number as the format type of the table's columns.
    EXPECT_EQ(core->GetCurUserDefs()->GetEdFormat(), 1);
    EXPECT_EQ(core->GetCurUserDefs()->GetEdDecimals(), 2);
    EXPECT_EQ(core->GetCurUserDefs()->GetGnMRUSize(), 6);
    EXPECT_TRUE(bOwnKept);
    // The open table took the editor's new default format.
    for (int32_t c : {1, 2}) {
        const CVarProps* v = view->GetModel()->GetGridData()->GetColProps(c);
        ASSERT_NE(v, nullptr);
        // Column 1 had the default format and column 2 its own. Both must end at type 1 with
        // precision 2, so a changed default also replaces a variable's own format.
        EXPECT_EQ(v->GetFormatType(), 1) << c;
        EXPECT_EQ(v->GetFormatPrecision(), 2) << c;
    }
    // Each user's defaults are in a file of their own under SYSTEM, with the user's initials as
    // its extension.
    EXPECT_TRUE(std::filesystem::exists(root + "SYSTEM/USERDEFS." + core->GetCurUser()->GetInitials()));
}

TEST_F(SystemSetupUiTest, TheMissingValueNoticeOpensTheSheetOnItsMissingDataPage)
{
    Start("Anna Berg");
    // Stays -1 if the script never finds a sheet, so the comparison with 3 below also proves that
    // the sheet opened.
    int page = -1;
    // RunMissingDataSetup() makes its sheet itself and blocks until it ends, so the test has no
    // reference to it beforehand. The queued call runs from the sheet's own event loop and looks
    // for it among the top-level windows.
    frame->CallAfter([&] {
        PumpEvents();
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dlg = dynamic_cast<CSystemSetupDlg*>(w)) {
                page = dlg->GetBookCtrl()->GetSelection();
                EXPECT_FALSE(Screen("setup-missing-data-notice").empty());
                auto* box = dynamic_cast<wxCheckBox*>(dlg->FindWindow(IDC_SETUP_AUTOFILL));
                ASSERT_NE(box, nullptr);
                box->SetValue(true);
                // SetValue() on a wxCheckBox sends no event, so the handler is called with a
                // hand-made one. Otherwise the page would not hear of the tick.
                wxCommandEvent ev(wxEVT_CHECKBOX, IDC_SETUP_AUTOFILL);
                ev.SetEventObject(box);
                ev.SetInt(1);
                box->GetEventHandler()->ProcessEvent(ev);
                dlg->DoOK();
            }
    });
    bool bAutoFill = false;
    EXPECT_TRUE(RunMissingDataSetup(*frame, *core, bAutoFill));
    // Pages count from 0, so 3 is the fourth page, the one captioned "Missing Data" in a user's
    // sheet.
    EXPECT_EQ(page, 3);
    // The choice has to arrive twice: in the caller's variable, for the action that raised the
    // notice, and in the user's stored defaults.
    EXPECT_TRUE(bAutoFill);
    EXPECT_TRUE(core->GetCurUserDefs()->GetAutoFillMissing());
}

TEST_F(SystemSetupUiTest, TheSupervisorAddsAUserThroughTheUserInformationDialog)
{
    Start(CAppCore::SUPERVISOR_NAME);
    ASSERT_TRUE(core->UserIsSupervisor());
    // The runner stands in for the step that shows the user information dialog. It receives the
    // finished dialog, queues its script before ShowModal() blocks, and returns true only for OK,
    // which tells the sheet whether to add the user.
    CSystemSetupDlg::SetUserInfoRunner([&](CUserInfoDlg& info) {
        WhenShown(info, [&] {
            TypeText(info, IDC_USERINFO_NAME, "Carl Dahl");
            TypeText(info, IDC_USERINFO_PASSWORD, "Abc123");
            TypeText(info, IDC_USERINFO_VERIFY, "Abc123");
            // Initials come from the name when the field is entered empty.
            info.FindWindow(IDC_USERINFO_INITIALS)->SetFocus();
            // Lets the focus change be handled before the screenshot and OK, since entering the
            // empty field is what fills in the initials.
            PumpEvents();
            EXPECT_FALSE(Screen("setup-user-information").empty());
            ClickButton(info, wxID_OK);
        });
        return info.ShowModal() == wxID_OK;
    });
    CSystemSetupDlg dlg(frame, *core, ShellSetupServices(*frame, *core));
    wxBookCtrlBase* book = dlg.GetBookCtrl();
    ASSERT_EQ(book->GetPageCount(), 3u);
    EXPECT_EQ(book->GetPageText(0), "Users");
    EXPECT_EQ(book->GetPageText(1), "Import/Export");
    EXPECT_EQ(book->GetPageText(2), "Directories");
    WhenShown(dlg, [&] {
        const char* names[] = {"setup-supervisor-users", "setup-supervisor-impexp", "setup-supervisor-dirs"};
        for (size_t i = 0; i < 3; ++i) {
            book->ChangeSelection(i);
            PumpEvents();
            EXPECT_FALSE(Screen(names[i]).empty());
        }
        book->ChangeSelection(0);
        // The click runs the user information dialog to its end before it returns, so the list can
        // be read straight afterwards, with no pumping in between.
        ClickButton(dlg, IDC_SETUP_NEW);
        auto* list = dynamic_cast<wxListBox*>(dlg.FindWindow(IDC_SETUP_USERS));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), 2u);
        // The two blanks at the end belong to the list entry, so the comparison needs them. CD are
        // the first letters of "Carl Dahl", as nothing was typed for the initials.
        EXPECT_EQ(list->GetString(1), "Carl Dahl (CD)  ");
        ClickButton(dlg, wxID_OK);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    // A second CSystem is loaded from the file, so the checks that follow cover what was written
    // to disk and not what `core` holds in memory.
    CSystem s;
    s.Initialize();
    s.LoadFromFile(root + "SYSTEM/VELTRANE.SYS");
    ASSERT_NE(s.FindUser("Carl Dahl"), nullptr);
    EXPECT_TRUE(s.FindUser("Carl Dahl")->CheckPassword("Abc123")); // as typed, in its case
    EXPECT_FALSE(s.FindUser("Carl Dahl")->CheckPassword("abc123"));
    EXPECT_TRUE(std::filesystem::exists(root + "SYSTEM/USERDEFS.CD"));
}

/// The sheet's OK and Cancel as the user reads them: the label, and whether it can be pressed.
std::pair<std::string, bool> ButtonState(wxDialog& d, int id)
{
    wxWindow* b = d.FindWindow(id);
    // A missing button gives an empty label and false. No expected pair in these tests looks like
    // that, so the comparison fails with a readable message and no null pointer is used.
    return b ? std::pair{VisibleLabel(b->GetLabel().utf8_string()), b->IsEnabled()}
             : std::pair{std::string(), false};
}

// What the supervisor's sheet does at once stays, and it says so as the framework's CancelToClose
// does: after a user is made on the Users page, OK reads Close and Cancel is greyed. Close, Esc and
// the window's close button then end the sheet as OK does: "Password required at login", ticked
// before New..., is in force, and the next start asks the new user's password.
TEST_F(SystemSetupUiTest, AfterNewTheSheetsCloseEscAndCloseButtonKeepWhatThePagesShow)
{
    Start(CAppCore::SUPERVISOR_NAME);
    // One round for each way to end the sheet. The rounds share one system file and its users stay
    // in it, so each round needs a different name.
    const struct {
        const char* how;
        const char* name;
        std::function<void(wxDialog&)> end;
    } ends[] = {
        {"Close", "Carl Dahl", [](wxDialog& d) { ClickLabel(d, "Close"); }},
        {"Esc", "Dora Eck",
         [](wxDialog& d) {
             // The simulated key goes to whichever window has the focus, so the focus is put on a
             // control of the sheet and given time to settle before Esc is sent.
             d.FindWindow(IDC_SETUP_USERS)->SetFocus();
             PumpEvents(3);
             wxUIActionSimulator().Char(WXK_ESCAPE);
         }},
        {"the window's close button", "Emil Fors", [](wxDialog& d) { d.Close(); }},
    };
    for (const auto& k : ends) {
        SCOPED_TRACE(k.how);
        // The round before left the option on. Without this reset the click below would untick it,
        // and the checks would meet a value left over from the earlier round.
        core->UpdateSystem([](CSystem& s, plat::CSafeSaveGroup&) { s.SetPasswordRequired(false); });
        bool bEnded = false;
        ASSERT_TRUE(ChooseMenuAnswered(*frame, {"File", "System Setup..."}, "System Setup", [&](wxDialog& d) {
            PumpEvents(5);
            EXPECT_EQ(ButtonState(d, wxID_OK), std::pair(std::string("OK"), true));
            EXPECT_EQ(ButtonState(d, wxID_CANCEL), std::pair(std::string("Cancel"), true));
            auto* required = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Password required at login"));
            ASSERT_NE(required, nullptr);
            EXPECT_TRUE(Click(*required));
            EXPECT_TRUE(required->GetValue());
            // Registered before "New..." is clicked, because that click opens a second modal
            // dialog over the sheet. The object has to stay alive until Done() reports that its
            // script has run.
            ModalAnswer info("New User", [&](wxDialog& u) {
                PumpEvents(5);
                // Typing begins in the name.
                EXPECT_EQ(wxWindow::FindFocus(), u.FindWindow(IDC_USERINFO_NAME));
                // The first entry fixes the pair type, and the braced ones after it are converted
                // to it. The initials are left alone here. The later check for USERDEFS.CD relies
                // on their being taken from the name.
                for (const auto& [id, text] : {std::pair{IDC_USERINFO_NAME, k.name},
                                               {IDC_USERINFO_PASSWORD, "Abc123"},
                                               {IDC_USERINFO_VERIFY, "Abc123"}}) {
                    wxWindow* field = u.FindWindow(id);
                    ASSERT_NE(field, nullptr) << id;
                    EXPECT_TRUE(TypeInto(*field, text));
                }
                EXPECT_FALSE(Screen("setup-users-new-user").empty());
                ClickLabel(u, "OK");
            });
            ASSERT_TRUE(ClickLabel(d, "New..."));
            ASSERT_TRUE(PumpUntil([&] { return info.Done(); }));
            PumpEvents(5);
            EXPECT_EQ(ButtonState(d, wxID_OK), std::pair(std::string("Close"), true));
            EXPECT_EQ(ButtonState(d, wxID_CANCEL), std::pair(std::string("Cancel"), false));
            EXPECT_FALSE(Screen("setup-users-new-close").empty());
            k.end(d);
            // Read while the sheet still exists, since `d` is valid only inside this script.
            // PumpUntil gives Esc and the close button time to be handled, as neither has to take
            // effect within the call.
            bEnded = PumpUntil([&] { return !d.IsModal(); });
        }));
        EXPECT_TRUE(bEnded);
        // The file and the running program are checked separately: the new user and the option
        // must be on disk, and the option must also be in force in `core`.
        CSystem s;
        s.Initialize();
        s.LoadFromFile(root + "SYSTEM/VELTRANE.SYS");
        EXPECT_NE(s.FindUser(k.name), nullptr);
        EXPECT_TRUE(s.GetPasswordRequired());
        EXPECT_TRUE(core->GetSystem()->GetPasswordRequired());
    }
    EXPECT_TRUE(std::filesystem::exists(root + "SYSTEM/USERDEFS.CD"));

    // The next start asks Carl's password.
    Stop();
    // LoginShell() blocks in the login dialog, so the answer is registered first. asked.Done()
    // afterwards proves that the dialog came up, which is the point of the option.
    ModalAnswer asked("Login", [&](wxDialog& d) {
        PumpEvents(5);
        wxWindow* password = FieldAfterLabel(d, "Password:");
        ASSERT_NE(password, nullptr);
        EXPECT_TRUE(TypeInto(*password, "Abc123"));
        EXPECT_FALSE(Screen("setup-next-start-password").empty());
        ClickLabel(d, "OK");
    });
    LoginShell(root, core, shell, frame, "Carl Dahl");
    EXPECT_TRUE(asked.Done());
    ASSERT_NE(core->GetCurUser(), nullptr);
    EXPECT_EQ(core->GetCurUser()->GetName(), "Carl Dahl");
}

// A logout (SIGTERM) while the supervisor's sheet is up. After New... the sheet shows Close, and the
// end of the session writes what every page shows as Close does: "Password required at login",
// ticked after New..., is in force, and the next start asks the new user's password. Before New...
// nothing is written, and the supervisor's next start says so.
class SetupSessionEndUiTest : public SystemSetupUiTest {
protected:
    SetupSessionEndUiTest()
    {
        // With this callback the signal is only noted and the process lives on, so the test can
        // look at what the end of the session left on disk.
        shell::CSessionEnd::SetSignalEnd([this](int nSignal) { signals.push_back(nSignal); });
    }
    ~SetupSessionEndUiTest() override
    {
        // The callback captures `this`, so it must go before the object does. This destructor runs
        // before the base class's, so the fixture's hooks are also back in place when Stop() is
        // called there.
        shell::CSessionEnd::SetSignalEnd({});
        plat::InstallHooks(&hooks);
    }
    /// SIGTERM to the program with the sheet `d` up: the program's end is recorded instead of taken;
    /// the sheet then goes as the ended program's would.
    void LogoutWith(wxDialog& d, const std::string& sShot)
    {
        EXPECT_FALSE(Screen(sShot).empty());
        // The signal is sent to the test process itself. Events are then pumped until the callback
        // has noted it, as the handling need not be finished when kill() returns.
        ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
        EXPECT_TRUE(PumpUntil([&] { return !signals.empty(); })) << "the signal handled";
        // Exactly one entry is expected, so a signal reported twice fails too. It also means that
        // a test can call this function only once.
        EXPECT_EQ(signals, std::vector<int>{SIGTERM}) << "the windows could not go under the sheet";
        // EndModal() leaves the modal loop without running the OK or Cancel handler, so what is on
        // disk afterwards was not written by a button of the sheet.
        d.EndModal(wxID_CANCEL);
    }
    /// The system file as it is on disk.
    std::unique_ptr<CSystem> OnDisk() const
    {
        // Each call reads the file again and gives the caller the copy. A user found in a
        // temporary result dies with it, so the tests compare such a pointer with null within the
        // same statement and do not keep it.
        auto s = std::make_unique<CSystem>();
        s->Initialize();
        s->LoadFromFile(root + "SYSTEM/VELTRANE.SYS");
        return s;
    }
    // Filled by the callback set in the constructor. It is empty until the signal has been
    // handled, which is what LogoutWith() waits for.
    std::vector<int> signals;
};

TEST_F(SetupSessionEndUiTest, ALogoutAfterNewWritesWhatThePagesShowAndTheNextStartAsksThePassword)
{
    Start(CAppCore::SUPERVISOR_NAME);
    ASSERT_TRUE(ChooseMenuAnswered(*frame, {"File", "System Setup..."}, "System Setup", [&](wxDialog& d) {
        PumpEvents(5);
        ModalAnswer info("New User", [&](wxDialog& u) {
            PumpEvents(5);
            // The initials are typed here, unlike in the tests that let the dialog take them from
            // the name.
            for (const auto& [id, text] : {std::pair{IDC_USERINFO_NAME, "Maria Diaz"},
                                           {IDC_USERINFO_INITIALS, "MD"},
                                           {IDC_USERINFO_PASSWORD, "maria1"},
                                           {IDC_USERINFO_VERIFY, "maria1"}}) {
                wxWindow* field = u.FindWindow(id);
                ASSERT_NE(field, nullptr) << id;
                EXPECT_TRUE(TypeInto(*field, text));
            }
            ClickLabel(u, "OK");
        });
        ASSERT_TRUE(ClickLabel(d, "New..."));
        ASSERT_TRUE(PumpUntil([&] { return info.Done(); }));
        PumpEvents(5);
        EXPECT_EQ(ButtonState(d, wxID_OK), std::pair(std::string("Close"), true));
        auto* required = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Password required at login"));
        ASSERT_NE(required, nullptr);
        EXPECT_TRUE(Click(*required));
        EXPECT_TRUE(required->GetValue());
        // Shows that neither New... nor the tick has written the option so far. The true value
        // found after the logout therefore comes from the end of the session.
        EXPECT_FALSE(OnDisk()->GetPasswordRequired()) << "not yet written";
        LogoutWith(d, "setup-session-end-after-new");
    }));
    EXPECT_TRUE(OnDisk()->GetPasswordRequired());
    ASSERT_NE(OnDisk()->FindUser("Maria Diaz"), nullptr);

    // The next start asks Maria's password.
    plat::InstallHooks(&hooks);
    // The fixture's hooks are put back before this, so message boxes raised while stopping and
    // during the next start are recorded in `hooks.boxes` again.
    Stop();
    ModalAnswer asked("Login", [&](wxDialog& d) {
        PumpEvents(5);
        wxWindow* password = FieldAfterLabel(d, "Password:");
        ASSERT_NE(password, nullptr);
        EXPECT_TRUE(TypeInto(*password, "maria1"));
        EXPECT_FALSE(Screen("setup-session-end-next-start-password").empty());
        ClickLabel(d, "OK");
    });
    LoginShell(root, core, shell, frame, "Maria Diaz");
    EXPECT_TRUE(asked.Done()) << "the password asked";
    ASSERT_NE(core->GetCurUser(), nullptr);
    EXPECT_EQ(core->GetCurUser()->GetName(), "Maria Diaz");
}

TEST_F(SetupSessionEndUiTest, ALogoutBeforeAnyUserActionWritesNothingAndTheNextStartSaysSo)
{
    Start(CAppCore::SUPERVISOR_NAME);
    // The whole file is kept as bytes, so a rewrite that changes any field shows up, not just one
    // that changes the password option.
    const std::string before = ReadFileBytes(root + "SYSTEM/VELTRANE.SYS");
    ASSERT_TRUE(ChooseMenuAnswered(*frame, {"File", "System Setup..."}, "System Setup", [&](wxDialog& d) {
        PumpEvents(5);
        EXPECT_EQ(ButtonState(d, wxID_OK), std::pair(std::string("OK"), true));
        auto* required = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Password required at login"));
        ASSERT_NE(required, nullptr);
        EXPECT_TRUE(Click(*required));
        // The tick is pending and New... was not used, so the sheet still reads OK. In this state
        // the end of the session drops the change and leaves a note.
        LogoutWith(d, "setup-session-end-before-new");
    }));
    EXPECT_EQ(ReadFileBytes(root + "SYSTEM/VELTRANE.SYS"), before) << "nothing written";

    // The supervisor's next start tells it, once the main window shows.
    plat::InstallHooks(&hooks);
    Stop();
    // Cleared after Stop() and before the new start, so that index 0 below is the first box of the
    // new session.
    hooks.boxes.clear();
    ModalAnswer asked("Login", [&](wxDialog& d) {
        PumpEvents(5);
        wxWindow* password = FieldAfterLabel(d, "Password:");
        ASSERT_NE(password, nullptr);
        EXPECT_TRUE(TypeInto(*password, "super1"));
        ClickLabel(d, "OK");
    });
    LoginShell(root, core, shell, frame, CAppCore::SUPERVISOR_NAME);
    ASSERT_TRUE(core->UserIsSupervisor());
    // The note is tied to showing the main window, not to the login, so this call is needed before
    // waiting for the box.
    frame->InitialShowWindow();
    ASSERT_TRUE(PumpUntil([&] { return !hooks.boxes.empty(); })) << "the note";
    EXPECT_EQ(hooks.boxes[0].text,
              "The last session ended (a logout or a shutdown) with work unsaved.\n\nNot kept:\n"
              "- System Setup: it was open, and the changes on its pages were not written "
              "(OK, Apply or Close writes them)");
    // Showing the note uses it up. If it stayed pending, the supervisor would see it again at each
    // start.
    EXPECT_TRUE(PendingSessionEndNote(*core).empty()) << "told once";
}

// A logout after New... with a missing-value mark emptied on Import/Export, whose check refuses it:
// the Users page is written as its Close writes it ("Password required at login", ticked after
// New..., is in force), the marks are left as the file holds them, and the supervisor's next start
// names the page, what of it was not written and why.
TEST_F(SetupSessionEndUiTest, ALogoutWithAnEmptiedMarkWritesTheUsersPageAndTheNextStartNamesTheMark)
{
    Start(CAppCore::SUPERVISOR_NAME);
    // The mark is read from disk before anything is changed, so the later comparison does not
    // depend on what the default mark is.
    const std::string mark = OnDisk()->GetMissingValueRep("AsciiImport");
    ASSERT_TRUE(ChooseMenuAnswered(*frame, {"File", "System Setup..."}, "System Setup", [&](wxDialog& d) {
        PumpEvents(5);
        ModalAnswer info("New User", [&](wxDialog& u) {
            PumpEvents(5);
            for (const auto& [id, text] : {std::pair{IDC_USERINFO_NAME, "Maria Diaz"},
                                           {IDC_USERINFO_INITIALS, "MD"},
                                           {IDC_USERINFO_PASSWORD, "maria1"},
                                           {IDC_USERINFO_VERIFY, "maria1"}}) {
                wxWindow* field = u.FindWindow(id);
                ASSERT_NE(field, nullptr) << id;
                EXPECT_TRUE(TypeInto(*field, text));
            }
            ClickLabel(u, "OK");
        });
        ASSERT_TRUE(ClickLabel(d, "New..."));
        ASSERT_TRUE(PumpUntil([&] { return info.Done(); }));
        PumpEvents(5);
        auto* required = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Password required at login"));
        ASSERT_NE(required, nullptr);
        EXPECT_TRUE(Click(*required));
        wxNotebook* book = FindNotebook(d);
        ASSERT_NE(book, nullptr);
        ASSERT_TRUE(ClickTab(*book, "Import/Export"));
        PumpEvents(5);
        wxWindow* flat = FieldAfterLabel(d, "Flat/flat wide ASCII files:");
        ASSERT_NE(flat, nullptr);
        // Typing an empty text clears the field. The page's check refuses an empty mark, while the
        // tick on the Users page is still waiting to be written.
        EXPECT_TRUE(TypeInto(*flat, ""));
        LogoutWith(d, "setup-session-end-emptied-mark");
    }));
    EXPECT_TRUE(OnDisk()->GetPasswordRequired()) << "the Users page written";
    ASSERT_NE(OnDisk()->FindUser("Maria Diaz"), nullptr);
    // The pages are written one by one: a page that fails its check keeps its old values in the
    // file and does not hold back the others.
    EXPECT_EQ(OnDisk()->GetMissingValueRep("AsciiImport"), mark) << "the refused page left as it was";

    // The supervisor's next start names the page that was not written.
    plat::InstallHooks(&hooks);
    Stop();
    hooks.boxes.clear();
    ModalAnswer asked("Login", [&](wxDialog& d) {
        PumpEvents(5);
        wxWindow* password = FieldAfterLabel(d, "Password:");
        ASSERT_NE(password, nullptr);
        EXPECT_TRUE(TypeInto(*password, "super1"));
        ClickLabel(d, "OK");
    });
    LoginShell(root, core, shell, frame, CAppCore::SUPERVISOR_NAME);
    ASSERT_TRUE(core->UserIsSupervisor());
    frame->InitialShowWindow();
    ASSERT_TRUE(PumpUntil([&] { return !hooks.boxes.empty(); })) << "the note";
    EXPECT_EQ(hooks.boxes[0].text,
              "The last session ended (a logout or a shutdown) with work unsaved.\n\nNot kept:\n"
              "- System Setup: Import/Export: the missing-value marks were not written: Please enter a text "
              "that marks a missing value (what the other pages showed was written)");
}

// A data root moved on the Directories page (Change...) stays whatever ends the sheet: OK reads
// Close, Cancel is greyed, and the box after the move says what was copied and what stays.
TEST_F(SystemSetupUiTest, AfterChangeTheDirectoriesPagesOkReadsCloseAndTheBoxSaysWhatWasCopied)
{
    Start(CAppCore::SUPERVISOR_NAME);
    // A table a user saved in the data root.
    std::ofstream(root + "meas.00D") << "table";
    const std::string target = tmp.path().string() + "/moved";
    // The directory is made beforehand because the folder dialog is used to pick an existing one.
    std::filesystem::create_directory(target);
    ASSERT_TRUE(ChooseMenuAnswered(*frame, {"File", "System Setup..."}, "System Setup", [&](wxDialog& d) {
        PumpEvents(5);
        EXPECT_EQ(ButtonState(d, wxID_CANCEL), std::pair(std::string("Cancel"), true));
        wxNotebook* book = FindNotebook(d);
        ASSERT_NE(book, nullptr);
        ASSERT_TRUE(ClickTab(*book, "Directories"));
        PumpEvents(5);
        // The boxes (the fixture's, answered by their default button) and the toolkit's folder
        // dialog.
        hooks.boxes.clear();
        // The title is left empty and the last argument picks the dialog by its type, because the
        // title of the folder dialog is not under the test's control.
        ModalAnswer folder(
            "",
            [&](wxDialog&) {
                PumpEvents(10);
                TypeFilePath(target);
            },
            [](wxDialog& b) { return dynamic_cast<wxDirDialog*>(&b) != nullptr; });
        ASSERT_TRUE(ClickLabel(d, "Change..."));
        // The folder dialog closing is not the end of the move, so both conditions are awaited:
        // its script done, and the OK button relabelled once the change has taken place.
        ASSERT_TRUE(PumpUntil([&] { return folder.Done() && ButtonState(d, wxID_OK).first == "Close"; }));
        ASSERT_EQ(hooks.boxes.size(), 2u);
        // rfind(text, 0) can match only at position 0, so a result of 0 means "starts with". The
        // first box comes before the folder dialog and the second after the move.
        EXPECT_EQ(hooks.boxes[0].text.rfind("You will be asked to select a new directory", 0), 0u);
        EXPECT_EQ(
            hooks.boxes[1].text.rfind("Data directory has been successfully changed to " + target + "/", 0),
            0u);
        EXPECT_NE(hooks.boxes[1].text.find("were not copied: they stay in " + root), std::string::npos)
            << hooks.boxes[1].text;
        EXPECT_EQ(ButtonState(d, wxID_CANCEL), std::pair(std::string("Cancel"), false));
        PumpEvents(5);
        auto* data = dynamic_cast<wxTextCtrl*>(FieldAfterLabel(d, "Data files:"));
        ASSERT_NE(data, nullptr);
        // The path was typed without a slash at the end, and the page shows it with one.
        // GetDataRoot() returns the same form.
        EXPECT_EQ(data->GetValue().utf8_string(), target + "/");
        EXPECT_FALSE(Screen("setup-dirs-change-close").empty());
        ClickLabel(d, "Close");
    }));
    EXPECT_EQ(core->GetDataRoot(), target + "/");
    EXPECT_TRUE(std::filesystem::exists(target + "/SYSTEM/VELTRANE.SYS"));
    // The system file is copied to the new root, but the user's table is neither moved nor copied:
    // it exists in the old root only.
    EXPECT_TRUE(std::filesystem::exists(root + "meas.00D"));
    EXPECT_FALSE(std::filesystem::exists(target + "/meas.00D"));
}

TEST_F(SystemSetupUiTest, AUserWithoutAPasswordSetsOneOnceTheSupervisorRequiresThem)
{
    // The supervisor ticks "Password required at login" in File > System Setup...
    Start(CAppCore::SUPERVISOR_NAME);
    ASSERT_TRUE(ChooseMenuAnswered(*frame, {"File", "System Setup..."}, "System Setup", [&](wxDialog& d) {
        PumpEvents(5);
        auto* required = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Password required at login"));
        ASSERT_NE(required, nullptr);
        EXPECT_FALSE(required->GetValue());
        EXPECT_TRUE(Click(*required));
        EXPECT_TRUE(required->GetValue());
        EXPECT_FALSE(Screen("setup-password-required").empty());
        ClickLabel(d, "OK");
    }));
    Stop();
    {
        // Checks the starting point on disk: the option is on and Anna has no password. Without
        // both, the login below would not lead to the "Change Password" dialog.
        CSystem s;
        s.Initialize();
        s.LoadFromFile(root + "SYSTEM/VELTRANE.SYS");
        ASSERT_TRUE(s.GetPasswordRequired());
        ASSERT_FALSE(s.FindUser("Anna Berg")->HasPassword());
    }
    // Anna, who never had a password, is asked for a new one only, and is in.
    bool bOldAsked = true, bNewFocused = false;
    std::string sText;
    // Start() blocks in this dialog, so the script is registered first. The flags above start at
    // their failing values, so a dialog that never appears fails the checks below.
    ModalAnswer change("Change Password", [&](wxDialog& d) {
        PumpEvents(5);
        bOldAsked = FieldAfterLabel(d, "Old Password:") != nullptr;
        // The message is a static text with no id of its own used here, so it is found by part of
        // its wording and kept whole for the exact comparison after the login.
        for (wxWindow* c : d.GetChildren())
            if (auto* t = dynamic_cast<wxStaticText*>(c);
                t && t->GetLabel().Contains("Enter the new password"))
                sText = t->GetLabel().utf8_string();
        wxWindow* pNew = FieldAfterLabel(d, "New password:");
        wxWindow* pVerify = FieldAfterLabel(d, "Verify new password:");
        ASSERT_TRUE(pNew && pVerify);
        // Has to be read before TypeInto(), since typing into a field gives it the focus.
        bNewFocused = wxWindow::FindFocus() == pNew;
        EXPECT_TRUE(TypeInto(*pNew, "anna12"));
        EXPECT_TRUE(TypeInto(*pVerify, "anna12"));
        EXPECT_FALSE(Screen("login-first-password").empty());
        ClickLabel(d, "OK");
    });
    Start("Anna Berg");
    EXPECT_TRUE(change.Done());
    EXPECT_FALSE(bOldAsked);
    EXPECT_TRUE(bNewFocused);
    EXPECT_EQ(sText, "You have no password yet. Enter the new password");
    EXPECT_TRUE(hooks.boxes.empty());
    ASSERT_FALSE(core->IsNoUserLogin());
    EXPECT_EQ(core->GetCurUser()->GetName(), "Anna Berg");
    CSystem s;
    s.Initialize();
    s.LoadFromFile(root + "SYSTEM/VELTRANE.SYS");
    EXPECT_TRUE(s.FindUser("Anna Berg")->CheckPassword("anna12"));
}

TEST_F(SystemSetupUiTest, SwitchToLogsTheChosenUserInInTheSupervisorsPlace)
{
    Start(CAppCore::SUPERVISOR_NAME);
    // RunSystemSetup() creates its sheet and blocks, so the script is queued first and finds the
    // sheet by its type once the modal loop runs.
    frame->CallAfter([&] {
        PumpEvents();
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dlg = dynamic_cast<CSystemSetupDlg*>(w)) {
                auto* list = dynamic_cast<wxListBox*>(dlg->FindWindow(IDC_SETUP_USERS));
                ASSERT_NE(list, nullptr);
                // Entry 0 is Anna Berg, the only user besides the supervisor that this test
                // expects, as the check of the current user's name confirms.
                list->SetSelection(0);
                ClickButton(*dlg, IDC_SETUP_SWITCHTO);
            }
    });
    RunSystemSetup(*frame, *core);
    ASSERT_FALSE(core->UserIsSupervisor());
    EXPECT_EQ(core->GetCurUser()->GetName(), "Anna Berg");
    // A switch is a logout and a login in one: the supervisor's signature must be gone and the new
    // user's present, or the two would both count as logged in.
    EXPECT_FALSE(core->LoginSignatureExists(CAppCore::SUPERVISOR_INITIALS));
    EXPECT_TRUE(core->LoginSignatureExists(core->GetCurUser()->GetInitials()));
    EXPECT_EQ(frame->UserPaneText(), wxString(core->GetCurUser()->GetInitials()));
}

TEST_F(SystemSetupUiTest, TheColourDialogAndThePropertiesSheetShow)
{
    Start("Anna Berg");
    UserColorTable table{};
    const std::string schemes = tmp.File("VSCHEMES.COL");
    CViewerColorDlg colors(frame, table, schemes);
    WhenShown(colors, [&] {
        auto* scheme = dynamic_cast<wxChoice*>(colors.FindWindow(IDC_COLORS_SCHEME));
        ASSERT_NE(scheme, nullptr);
        EXPECT_EQ(scheme->GetCount(), 4u);
        // SetSelection() on a wxChoice sends no event, so the handler that loads the scheme's
        // colours is called by hand with the event below.
        scheme->SetSelection(1);
        wxCommandEvent ev(wxEVT_CHOICE, IDC_COLORS_SCHEME);
        ev.SetEventObject(scheme);
        ev.SetInt(1);
        scheme->GetEventHandler()->ProcessEvent(ev);
        PumpEvents();
        EXPECT_FALSE(Screen("viewer-colors").empty());
        ClickButton(colors, wxID_OK);
    });
    EXPECT_EQ(colors.ShowModal(), wxID_OK);
    EXPECT_TRUE(std::filesystem::exists(schemes));
    EXPECT_EQ(table[0], PaletteRGB(0, 0, 0)); // the black background scheme on the screen

    CEditorWxView* view = NewTable(2, 3);
    ASSERT_NE(view, nullptr);
    // The sheet works on `props`, which was made with `target`, which in turn was built on the
    // model. Declared in this order they are destroyed in reverse, so nothing is destroyed while
    // something still uses it.
    CEditorFilePropsTarget target(*view->GetModel());
    auto props = CreateFileProps(*view->GetModel(), target);
    CFilePropertiesDlg dlg(*props, view->GetModel()->GetTitle() + " - Properties", frame);
    EXPECT_EQ(dlg.PageCaptions(),
              (std::vector<std::string>{"General", "Notes", "Log", "Instrument", "Constraints"}));
    WhenShown(dlg, [&] {
        wxBookCtrlBase* book = dlg.GetBookCtrl();
        const char* names[] = {"properties-general", "properties-notes", "properties-log",
                               "properties-instrument", "properties-constraints"};
        // `names` runs parallel to the page captions checked above, so a new page needs an entry
        // here as well.
        for (size_t i = 0; i < book->GetPageCount(); ++i) {
            book->ChangeSelection(i);
            PumpEvents();
            EXPECT_FALSE(Screen(names[i]).empty());
        }
        book->ChangeSelection(1);
        TypeText(dlg, IDC_PROPS_NOTES, "Measured on Monday");
        ClickButton(dlg, wxID_OK);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    // The notes are held as a list of lines, each with its line end. The single line typed without
    // one comes back with "\n" added.
    EXPECT_EQ(view->GetModel()->GetRawData()->GetNotes(), std::vector<std::string>{"Measured on Monday\n"});
}

TEST_F(SystemSetupUiTest, DefineColorsShowsTheSamplePictureInTheSchemesColours)
{
    Start("Anna Berg");
    bool bShown = false;
    {
        // Two scripts are nested: this one answers the sheet, and the one inside answers the
        // colour dialog opened from it. Each is registered before the click that opens its dialog.
        ModalAnswer setup("System Setup", [&](wxDialog& d) {
            wxNotebook* book = FindNotebook(d);
            ASSERT_NE(book, nullptr);
            ASSERT_TRUE(ClickTab(*book, "Viewer"));
            PumpEvents(5);
            {
                ModalAnswer colours("Viewer Colors", [&](wxDialog& c) {
                    auto* dlg = dynamic_cast<CViewerColorDlg*>(&c);
                    ASSERT_NE(dlg, nullptr);
                    auto* scheme = dynamic_cast<wxChoice*>(c.FindWindow(IDC_COLORS_SCHEME));
                    ASSERT_NE(scheme, nullptr);
                    for (const char* name : {"Default (White Background)", "Default (Black Background)"}) {
                        SCOPED_TRACE(name);
                        ASSERT_TRUE(ChooseListEntry(*scheme, name));
                        PumpEvents(5);
                        // The picture's first 43 colours are the scheme's, and the screen shows it.
                        CDlgPictureWx* pic = dlg->GetPreview();
                        ASSERT_NE(pic, nullptr);
                        const CDlgBitmap& b = pic->Picture();
                        ASSERT_TRUE(b.IsInitialized());
                        EXPECT_EQ(b.GetWidth(), 360);
                        EXPECT_EQ(b.GetHeight(), 244);
                        EXPECT_EQ(b.GetBitCount(), 8);
                        const SlotColors& want = dlg->GetModel().CurrentColors();
                        // Compares only the low 24 bits, the three colour bytes. The highest byte
                        // of a palette value is not part of the colour and may differ between the
                        // two sides.
                        for (size_t k = 0; k < want.size(); ++k) {
                            const SBitmapColour& e = b.GetPalette()[k];
                            EXPECT_EQ(PaletteRGB(e.red, e.green, e.blue) & 0xFFFFFF, want[k] & 0xFFFFFF)
                                << "slot " << k;
                        }
                        // Index 9 is the first letter after "Default (", which is 9 characters
                        // long: 'W' for the white background and 'B' for the black one.
                        const std::string shot = SaveScreenshot(std::string("setup-viewer-colors-") +
                                                                (name[9] == 'W' ? "white" : "black"));
                        // Palette entries alone do not prove what is drawn, so the screenshot is
                        // compared with the picture at its placement. More than 97 percent must
                        // agree, which leaves room for a few differing pixels.
                        EXPECT_GT(PictureShownShare(shot, *pic, b, pic->Placement()), 0.97);
                    }
                    bShown = true;
                    ClickLabel(c, "Cancel");
                });
                // The inner script must be finished before the sheet is cancelled, so events are
                // pumped until it is done while `colours` is still in scope.
                ASSERT_TRUE(ClickLabel(*book->GetCurrentPage(), "Define Colors..."));
                PumpUntil([&] { return colours.Done(); });
            }
            ClickButton(d, wxID_CANCEL);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "System Setup..."}));
        PumpUntil([&] { return setup.Done(); });
    }
    EXPECT_TRUE(bShown);
}

TEST_F(SystemSetupUiTest, TipAboutAndSplashShow)
{
    Start("Anna Berg");
    const std::string tips = tmp.File("tips.txt");
    // The line that starts with a semicolon is skipped, so "First tip" is the first one shown. The
    // temporary stream is closed at the end of the statement, before the dialog reads the file.
    std::ofstream(tips) << "; comment\nFirst tip\nSecond tip\n";
    {
        CTipDlg tip(frame, core->GetCurUserDefs()->GetContextDir(), tips);
        WhenShown(tip, [&] {
            EXPECT_EQ(tip.FindWindow(IDC_TIP_TEXT)->GetLabel(), "First tip\n");
            EXPECT_FALSE(Screen("tip-of-the-day").empty());
            ClickButton(tip, IDC_TIP_NEXT);
            EXPECT_EQ(tip.FindWindow(IDC_TIP_TEXT)->GetLabel(), "Second tip\n");
            dynamic_cast<wxCheckBox*>(tip.FindWindow(IDC_TIP_STARTUP))->SetValue(false);
            ClickButton(tip, wxID_OK);
        });
        tip.ShowModal();
    }
    // Starts as true, so a false afterwards can come only from the item that the dialog stored in
    // the user's context directory.
    bool bStartup = true;
    core->GetCurUserDefs()->GetContextDir().GetDirItemBool(CTXT_E_TIPOFTHEDAY, CTXT_F_STARTUP, bStartup);
    EXPECT_FALSE(bStartup);

    CAboutDlg about(frame, "About The Veltrane", "The Veltrane\u00ae 5.0", AboutTexts::Notice(),
                    AboutTexts::ContactLines(), AboutStatusLines());
    WhenShown(about, [&] {
        EXPECT_FALSE(Screen("about-box").empty());
        const wxString extra = dynamic_cast<wxTextCtrl*>(about.FindWindow(IDC_ABOUT_ADDITIONAL))->GetValue();
        EXPECT_TRUE(extra.StartsWith("Build Status"));
        EXPECT_NE(extra.Find("Total physical memory"), wxNOT_FOUND);
        // The load counts the page cache as available, as the kernel's own figure does.
        std::ifstream meminfo("/proc/meminfo");
        std::string key;
        // -1 means that MemAvailable was not found, and 0 that MemTotal was not. In either case
        // the comparison further down is left out.
        long long kb = 0, total = 0, avail = -1;
        // Each line is a key with its colon, a number and usually a unit. The key and number are
        // read here, and the rest of the line is dropped by ignore() below, so lines without a
        // unit work too.
        while (meminfo >> key >> kb) {
            if (key == "MemTotal:")
                total = kb;
            if (key == "MemAvailable:")
                avail = kb;
            meminfo.ignore(64, '\n');
        }
        const int at = extra.Find("Memory load:");
        ASSERT_NE(at, wxNOT_FOUND);
        // "Memory load:" is 12 characters long, so the text after it starts at `at + 12`. Blanks
        // before the number are trimmed, and strtol stops at the first character that is not a
        // digit.
        const long load = std::strtol(extra.Mid(at + 12).Trim(false).utf8_string().c_str(), nullptr, 10);
        if (total > 0 && avail >= 0) {
            // With 16000000 kB in total and 12000000 available the expected load is 100 - 75 = 25.
            // The dialog took its figure a moment earlier, hence the tolerance of 10 points.
            EXPECT_NEAR(load, 100 - avail * 100 / total, 10);
        }
        ClickButton(about, wxID_OK);
    });
    about.ShowModal();

    wxSplashScreen* splash = ShowSplash("v9.6", 0);
    PumpEvents();
    EXPECT_TRUE(splash->IsShown());
    EXPECT_FALSE(Screen("splash").empty());
    // Destroy() on a top-level window only marks it for deletion, so events are pumped once more
    // to let it really go.
    splash->Destroy();
    PumpEvents();
}

TEST_F(SystemSetupUiTest, TheTablePrintsToPdfWithThePagesOfItsPagination)
{
    Start("Anna Berg");
    CEditorWxView* view = NewTable(30, 150);
    ASSERT_NE(view, nullptr);
    const std::string pdf = tmp.File("table.pdf");
    // Points the program's shared print settings at a PDF file. It must come before PrintTable(),
    // which prints with those settings.
    ASSERT_TRUE(PrintToPdf(AppPrintData(), pdf));
    int32_t pages = 0;
    {
        // Must exist before PrintTable() opens its modal print dialog, or nothing would answer it.
        // Accepted() then proves that the dialog was shown.
        PrintDialogAccepter accept;
        ASSERT_TRUE(PrintTable(frame, *view, false, true, &pages)) << wxPrinter::GetLastError();
        EXPECT_TRUE(accept.Accepted());
    }
    // The file need not be complete when PrintTable() returns, so the test waits until a page
    // count can be read from it.
    ASSERT_TRUE(PumpUntil([&] { return PdfPages(pdf) > 0; }));
    ASSERT_GE(pages, 4); // 30 columns and 150 rows take more than one band and one block
    EXPECT_EQ(PdfPages(pdf), pages);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Page 1 of " + std::to_string(pages)), std::string::npos) << text.substr(0, 1500);
    EXPECT_NE(text.find("Data Table"), std::string::npos);
    EXPECT_FALSE(core->IsPrinting());

    // Two selected columns print for every row, with their own numbers.
    view->GetRenderer()->SelectCols(7, 7, SEL_ADD);
    // Column 7 was selected first and column 3 second, but the selection prints in table order,
    // whatever the order of selecting.
    view->GetRenderer()->SelectCols(3, 3, SEL_ADD);
    CTablePrintout selection(*view, true);
    ASSERT_NE(selection.GetPrintRenderer(), nullptr);
    EXPECT_EQ(selection.GetPrintRenderer()->GetNumCols(), 2);
    EXPECT_EQ(selection.GetPrintRenderer()->GetNumRows(), 150);
    // The print renderer numbers its own columns from 1. RemapColNo() leads back to the table's
    // numbers: printed column 1 is column 3, and printed column 2 is column 7.
    EXPECT_EQ(selection.GetPrintRenderer()->RemapColNo(1), 3);
    EXPECT_EQ(selection.GetPrintRenderer()->RemapColNo(2), 7);

    // The preview opens in a frame of its own.
    PreviewTable(frame, *view);
    PumpEvents();
    // The preview is looked up by its window name, since the test holds no pointer to the frame
    // that PreviewTable() opened.
    wxWindow* preview = wxWindow::FindWindowByName("printpreview");
    ASSERT_NE(preview, nullptr);
    PumpEvents(20);
    EXPECT_FALSE(Screen("print-preview").empty());
    preview->Close(true);
    PumpEvents();
}

TEST_F(SystemSetupUiTest, ForeignTextDroppedOnTheMainWindowOpensANewTable)
{
    Start("Anna Berg");
    CreateImpExpHandlers();
    // A guard that destroys the handlers on every way out, including a failed ASSERT. It is
    // declared before the drop target, so the target is destroyed first.
    struct Handlers {
        ~Handlers() { DestroyImpExpHandlers(); }
    } handlers;
    CShellDropTarget target(*core);
    auto* data = dynamic_cast<CWxReadDataObject*>(target.GetDataObject());
    ASSERT_NE(data, nullptr);
    const wxString text = "1\t2\n3\t4\n";
    // The buffer is kept in a variable so that its bytes stay valid for SetData(). The length
    // passed does not count the terminating zero.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    data->SetData(wxDataFormat(wxDF_UNICODETEXT), utf8.length(), utf8.data());
    // No mouse drag takes place: the data object is filled directly, and this call takes the path
    // that follows a received drop.
    ASSERT_TRUE(target.DropReceived());
    PumpEvents();
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "DATA1");
    // The table exists only in memory so far, so it must count as modified from the start for its
    // data to be treated as unsaved.
    EXPECT_TRUE(doc->IsModified());
    // Tabs separate the columns and line ends the rows, so "1\t2\n3\t4\n" gives two variables with
    // two values each.
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 2);
}

} // namespace
} // namespace test
