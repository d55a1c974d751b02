// The program's own start, as main runs it, over a fresh home: the login's dialogs answered as a
// person answers them, and what the start tells before the main window exists shown in boxes.

#include "app/Wiring.h"
#include "appcore/AppCore.h"
#include "platform/UserHooks.h"
#include "store/System.h"
#include "store/User.h"
#include "store/UserDefs.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/mainroad/MessageBoxAnswer.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/Shell.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

namespace {

test::TempDir& Home()
{
    static test::TempDir home;
    return home;
}

/// The data root the next start reads ("Path" of the settings), for the life of the object; the one
/// of an earlier start comes back afterwards.
struct SDataRootOfTheStart {
    explicit SDataRootOfTheStart(const std::string& root)
        : config(wxConfigBase::Get()), before(config->Read("Path", ""))
    {
        config->Write("Path", wxString::FromUTF8(root));
        config->Flush();
    }
    ~SDataRootOfTheStart()
    {
        if (before.empty())
            config->DeleteEntry("Path");
        else
            config->Write("Path", before);
        config->Flush();
    }
    wxConfigBase* config;
    wxString before;
};

} // namespace

wxApp* test::ProgramApplication()
{
    // a first start: no data root, no settings, a private place for the instance socket; the
    // umask of a desktop that gives each account a group of its own
    ::umask(002);
    const std::string home = Home().path().string();
    std::filesystem::create_directories(home + "/data");
    std::filesystem::create_directories(home + "/run");
    std::filesystem::permissions(home + "/run", std::filesystem::perms::owner_all);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
    InstallProgramServices();
    return new CMainApp;
}

using namespace test;

TEST(ProgramStart, TheLoginsRefusalsShowInBoxesBeforeTheMainWindowExists)
{
    DialogWatchdog watchdog;
    std::vector<std::string> boxes;
    std::unique_ptr<ModalAnswer> again;
    // the supervisor's first login asks for a password; a verification that differs is refused in
    // a box over the dialog, which stays; Cancel goes back to the user list, and Cancel there ends
    ModalAnswer change("Change Password", [&](wxDialog& d) {
        wxWindow* pNew = FieldAfterLabel(d, "New password:");
        wxWindow* pVerify = FieldAfterLabel(d, "Verify new password:");
        ASSERT_TRUE(pNew && pVerify);
        TypeInto(*pNew, "abc123");
        TypeInto(*pVerify, "abc124");
        {
            MessageBoxAnswer box([&](wxMessageDialog& m) { boxes.push_back(m.GetMessage().utf8_string()); });
            ClickLabel(d, "OK");
            PumpUntil([&] { return box.Done(); });
        }
        EXPECT_TRUE(d.IsShown());
        again = std::make_unique<ModalAnswer>("Veltrane Startup", [](wxDialog& s) { EndDialog(s, false); });
        EndDialog(d, false);
    });
    ModalAnswer startup("Veltrane Startup", [&](wxDialog& d) {
        EXPECT_FALSE(SaveScreenshot("program-start-login").empty());
        ClickLabel(d, "Login as Supervisor");
    });
    EXPECT_FALSE(wxTheApp->CallOnInit());
    EXPECT_EQ(CMainApp::GetExitCode(), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Passwords are not identical. Please retype"});
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->Done());
}

TEST(ProgramStart, TheSettingsAndTheDataRootAreThisAccountsAloneUnderAGroupUmask)
{
    DialogWatchdog watchdog;
    ModalAnswer startup("Veltrane Startup", [](wxDialog& d) { EndDialog(d, false); });
    EXPECT_FALSE(wxTheApp->CallOnInit());
    EXPECT_TRUE(startup.Done());
    const std::string home = Home().path().string();
    const auto mode = [](const std::string& path) {
        struct stat st = {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    };
    EXPECT_EQ(mode(home + "/.Veltrane"), 0600u);
    for (const char* folder : {"", "SYSTEM", "EXAMPLES"})
        EXPECT_EQ(mode(home + "/data/veltrane/" + folder), 0700u) << folder;
    EXPECT_EQ(mode(home + "/data/veltrane/SYSTEM/VELTRANE.SYS"), 0600u);
}

TEST(ProgramStart, ASystemFileChangedOutsideTheProgramIsNamedAndNobodyLogsIn)
{
    DialogWatchdog watchdog; // a login dialog that came would stay unanswered
    const std::string home = Home().path().string();
    const std::string root = home + "/edited/";
    CreateDataRoot(root, "Anna Berg");
    CreateDataRoot(home + "/data/veltrane/", "Anna Berg"); // where a first start makes one
    const std::string sys = root + "SYSTEM/VELTRANE.SYS";
    std::string bytes = ReadFileBytes(sys);
    bytes[400] = 1; // cross-user deletions allowed
    WriteFileBytes(sys, bytes);
    // The start reads this data root.
    const SDataRootOfTheStart start(root);

    std::vector<std::string> boxes;
    MessageBoxAnswer box([&](wxMessageDialog& m) {
        EXPECT_FALSE(SaveScreenshot("program-start-edited-system-file").empty());
        boxes.push_back(m.GetMessage().utf8_string());
    });
    EXPECT_FALSE(wxTheApp->CallOnInit());
    EXPECT_EQ(CMainApp::GetExitCode(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("System file (VELTRANE.SYS) at " + root +
                            "SYSTEM/ is damaged:\nSystem file changed outside the program"),
              std::string::npos)
        << boxes[0];
    // Where the file is, and how to begin afresh.
    EXPECT_NE(boxes[0].find("restore " + sys +
                            " from a backup.\nTo begin with a new data root instead, remove "
                            "the line \"Path=" +
                            root + "\" from " + home + "/.Veltrane and move the folder " + home +
                            "/data/veltrane/ away: the next start makes a new data root in " + home +
                            "/data/veltrane/, with this account as its first user.\n"),
              std::string::npos)
        << boxes[0];
    EXPECT_EQ(ReadFileBytes(sys), bytes);
}

// The lock that keeps a second start of the account out is in the runtime folder, where no file
// chooser shows it; the lock an earlier build left in the home folder goes once its process has
// ended.
TEST(ProgramStart, TheInstanceLockIsInTheRuntimeFolderAndAnOldOneInTheHomeGoes)
{
    DialogWatchdog watchdog;
    const std::string home = Home().path().string();
    const std::string old = home + "/veltrane-" + wxGetUserId().utf8_string();
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    WriteFileBytes(old, std::to_string(ended) + std::string(1, '\0'));
    std::vector<std::string> inHome;
    bool bLock = false;
    ModalAnswer startup("Veltrane Startup", [&](wxDialog& d) {
        for (const auto& e : std::filesystem::directory_iterator(home))
            inHome.push_back(e.path().filename().string());
        bLock = std::filesystem::is_regular_file(home + "/run/veltrane.lock");
        EndDialog(d, false);
    });
    EXPECT_FALSE(wxTheApp->CallOnInit());
    EXPECT_TRUE(bLock);
    EXPECT_EQ(std::count_if(inHome.begin(), inHome.end(),
                            [](const std::string& n) { return n.rfind("veltrane", 0) == 0; }),
              0)
        << ::testing::PrintToString(inHome);
}

// What the program holds once it has started (its instance lock and socket, a pipe its launcher
// left open) is closed for every program it starts: a library's helper among them.
TEST(ProgramStart, NoDescriptorOfTheProgramReachesAProgramItStarts)
{
    DialogWatchdog watchdog;
    int launcher[2];
    ASSERT_EQ(pipe(launcher), 0);
    const int kept = fcntl(launcher[1], F_DUPFD, 40);
    close(launcher[0]);
    close(launcher[1]);
    std::vector<std::string> held, inherited;
    ModalAnswer startup("Veltrane Startup", [&](wxDialog& d) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
            const int fd = std::stoi(e.path().filename().string());
            const std::string what = std::filesystem::read_symlink(e.path(), ec).string();
            const int flags = fcntl(fd, F_GETFD);
            if (fd < 3 || flags < 0)
                continue;
            held.push_back(what);
            if ((flags & FD_CLOEXEC) == 0)
                inherited.push_back(std::to_string(fd) + " " + what);
        }
        EndDialog(d, false);
    });
    EXPECT_FALSE(wxTheApp->CallOnInit());
    close(kept);
    EXPECT_EQ(inherited, std::vector<std::string>{});
    // The lock and the socket were among them.
    const auto has = [&](const std::string& part) {
        return std::any_of(held.begin(), held.end(),
                           [&](const std::string& h) { return h.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("veltrane.lock")) << ::testing::PrintToString(held);
    EXPECT_TRUE(has("socket:")) << ::testing::PrintToString(held);
}

// A user whose file of defaults was damaged (a save cut short) logs in through the login dialog: one
// box names the file, the name it is set aside under and what was lost, and the main window comes
// up with the program's defaults.
TEST(ProgramStart, ADamagedUserFileIsSetAsideAndTheLoginGoesOnAfterOneBox)
{
    DialogWatchdog watchdog;
    const std::string home = Home().path().string();
    const std::string root = home + "/damaged/";
    CreateDataRoot(root, "Anna Berg");
    const std::string userFile = root + "SYSTEM/USERDEFS.AB";
    {
        CVeltraneCore core(50, false);
        pAppCore = &core;
        core.SetInstalledPath(root);
        ASSERT_TRUE(core.Initialize());
        ASSERT_TRUE(core.LoginUser("Anna Berg"));
        core.GetCurUserDefs()->SetGnMRUSize(7);
        core.SaveCurUserDefs();
        pAppCore = nullptr;
    }
    const std::string good = ReadFileBytes(userFile);
    const std::string cut = good.substr(0, good.size() / 3);
    WriteFileBytes(userFile, cut);
    const SDataRootOfTheStart start(root);

    std::vector<std::string> boxes;
    ModalAnswer startup("Veltrane Startup", [&](wxDialog& d) {
        EXPECT_FALSE(SaveScreenshot("program-start-damaged-user-file-login").empty());
        ClickLabel(d, "OK");
    });
    MessageBoxAnswer box([&](wxMessageDialog& m) {
        EXPECT_FALSE(SaveScreenshot("program-start-damaged-user-file-box").empty());
        boxes.push_back(m.GetMessage().utf8_string());
    });
    ModalAnswer tip("Tip of the Day", [](wxDialog& d) { EndDialog(d, false); });
    ASSERT_TRUE(wxTheApp->CallOnInit());
    EXPECT_TRUE(WaitFor("the tip of the day", [&] { return tip.Done(); }));
    ASSERT_EQ(boxes.size(), 1u);
    std::string aside;
    for (const auto& e : std::filesystem::directory_iterator(root + "SYSTEM"))
        if (e.path().filename().string().starts_with("USERDEFS.AB.damaged-"))
            aside = e.path().string();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadFileBytes(aside), cut);
    EXPECT_TRUE(boxes[0].starts_with("The user defaults file\n" + userFile + "\ncannot be read ("))
        << boxes[0];
    EXPECT_NE(
        boxes[0].find("It is set aside as\n" + aside +
                      "\n\nAnna Berg begins with the program's default settings. Lost with the file: the "
                      "defaults Anna Berg set, the note of what the end of the last session kept, and the "
                      "list of the windows it left open."),
        std::string::npos)
        << boxes[0];
    ASSERT_NE(pAppCore, nullptr);
    EXPECT_EQ(pAppCore->GetCurUserDefs()->GetGnMRUSize(), 4);
    wxWindow* main = wxTheApp->GetTopWindow();
    ASSERT_NE(main, nullptr);
    PumpEvents(20);
    EXPECT_FALSE(SaveScreenshot("program-start-damaged-user-file-main-window").empty());
    const wxWeakRef<wxWindow> gone(main);
    main->Close(true);
    EXPECT_TRUE(WaitFor("the main window gone", [&] { return !gone; }));
}

/// Clicks the row of the login dialog's list of users that reads `sRow`, as a person does; false when
/// no row reads so.
static bool ClickUserRow(wxDialog& d, const std::string& sRow)
{
    auto* list = dynamic_cast<wxListBox*>(d.FindWindow(IDC_USER_LIST));
    if (!list)
        return false;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (list->GetString(i).utf8_string() == sRow) {
            // A click into the list, then the arrow keys from its first row; the keys go to the
            // window that has the keyboard, which a raised dialog takes where no window manager runs.
            d.Raise();
            PumpUntil([&] { return d.IsActive(); });
            if (!Click(*list))
                return false;
            list->SetFocus();
            PumpEvents(3);
            wxUIActionSimulator sim;
            sim.Char(WXK_HOME);
            for (unsigned k = 0; k < i; ++k)
                sim.Char(WXK_DOWN);
            return PumpUntil([&] { return list->GetSelection() == int(i); });
        }
    return false;
}

/// The rows of the login dialog's list, as it shows them.
static std::vector<std::string> UserRows(wxDialog& d)
{
    std::vector<std::string> rows;
    if (auto* list = dynamic_cast<wxListBox*>(d.FindWindow(IDC_USER_LIST)))
        for (unsigned i = 0; i < list->GetCount(); ++i)
            rows.push_back(list->GetString(i).utf8_string());
    return rows;
}

// A lab on one data root: the login dialog is up at a workstation while the supervisor's program
// deletes Bob, gives Carl a new password and adds Dora. Bob, chosen in the list as it showed, is
// refused with a word and the list comes again as the system file holds it; Carl's old password is
// refused; while his password dialog waits the supervisor changes it once more, and only that one
// gets in.
TEST(ProgramStart, TheLoginDialogJudgesTheUsersAsTheSystemFileHoldsThemWhenOKIsPressed)
{
    DialogWatchdog watchdog;
    const std::string home = Home().path().string();
    const std::string root = home + "/lab/";
    CreateDataRoot(root, "Anna Berg");
    const std::string sys = root + "SYSTEM/VELTRANE.SYS";
    {
        CSystem s;
        s.Initialize();
        s.LoadFromFile(sys);
        s.SetPasswordRequired(true);
        s.SetPasswordExpires(false);
        s.GetUserList().front()->SetPassword("anna12");
        s.GetUserList().push_back(std::make_unique<CUser>("Bob Lind", "BL", "bob111", 0));
        s.GetUserList().push_back(std::make_unique<CUser>("Carl Dahl", "CD", "carl11", 0));
        s.SaveToFile(sys, nullptr, nullptr, false);
    }
    const SDataRootOfTheStart start(root);
    // The supervisor's program on the same data root: its core's locked rewrite of the system file.
    const auto supervisor = [&](const std::function<void(CSystem&)>& change) {
        CAppCore* const program = pAppCore;
        {
            CVeltraneCore other(50, false);
            other.SetInstalledPath(root);
            ASSERT_TRUE(other.Initialize());
            other.UpdateSystem([&](CSystem& s, plat::CSafeSaveGroup&) { change(s); });
        }
        pAppCore = program;
    };

    MessageBoxesAnswered boxes;
    boxes.firstButton = {true, true, true}; // OK
    boxes.onShown = [&](wxMessageDialog&) {
        EXPECT_FALSE(
            SaveScreenshot("program-start-shared-login-box-" + std::to_string(boxes.texts.size())).empty());
    };
    // Each answer waits for its dialog once the one before has gone (the login's loop shows its
    // dialogs one after another).
    std::unique_ptr<ModalAnswer> again, password, second, third;
    std::vector<std::string> shownAgain;
    const auto typePassword = [](wxDialog& p, const char* sPassword) {
        PumpEvents(5);
        wxWindow* field = FieldAfterLabel(p, "Password:");
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(TypeInto(*field, sPassword));
        ClickLabel(p, "OK");
    };
    ModalAnswer startup("Veltrane Startup", [&](wxDialog& d) {
        PumpEvents(5);
        EXPECT_EQ(UserRows(d),
                  (std::vector<std::string>{"Anna Berg (AB)", "Bob Lind (BL)", "Carl Dahl (CD)"}));
        supervisor([](CSystem& s) {
            s.GetUserList().remove_if([](const auto& u) { return u->GetName() == "Bob Lind"; });
            s.FindUser("Carl Dahl")->SetPassword("carl22");
            s.GetUserList().push_back(std::make_unique<CUser>("Dora Holm", "DH", "dora11", 0));
        });
        ASSERT_TRUE(ClickUserRow(d, "Bob Lind (BL)"));
        EXPECT_FALSE(SaveScreenshot("program-start-shared-login-bob").empty());
        ClickLabel(d, "OK");
        again = std::make_unique<ModalAnswer>("Veltrane Startup", [&](wxDialog& a) {
            PumpEvents(5);
            shownAgain = UserRows(a);
            EXPECT_FALSE(SaveScreenshot("program-start-shared-login-again").empty());
            ASSERT_TRUE(ClickUserRow(a, "Carl Dahl (CD)"));
            ClickLabel(a, "OK");
            password = std::make_unique<ModalAnswer>("Login", [&](wxDialog& p) {
                typePassword(p, "carl11"); // his old one
                second = std::make_unique<ModalAnswer>("Login", [&](wxDialog& p2) {
                    // The supervisor resets the password while this dialog waits.
                    supervisor([](CSystem& s) { s.FindUser("Carl Dahl")->SetPassword("carl33"); });
                    EXPECT_FALSE(SaveScreenshot("program-start-shared-login-password").empty());
                    typePassword(p2, "carl22");
                    third = std::make_unique<ModalAnswer>("Login",
                                                          [&](wxDialog& p3) { typePassword(p3, "carl33"); });
                });
            });
        });
    });
    ModalAnswer tip("Tip of the Day", [](wxDialog& d) { EndDialog(d, false); });
    ASSERT_TRUE(wxTheApp->CallOnInit());
    EXPECT_TRUE(WaitFor("the tip of the day", [&] { return tip.Done(); }));
    EXPECT_EQ(shownAgain, (std::vector<std::string>{"Anna Berg (AB)", "Carl Dahl (CD)", "Dora Holm (DH)"}));
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{
                               "Bob Lind is no longer a user of this data root: the supervisor deleted the "
                               "user after this program read the list of users.",
                               "Invalid password for Carl Dahl", "Invalid password for Carl Dahl"}));
    ASSERT_TRUE(third && third->Done());
    ASSERT_NE(pAppCore, nullptr);
    ASSERT_FALSE(pAppCore->IsNoUserLogin());
    EXPECT_EQ(pAppCore->GetCurUser()->GetName(), "Carl Dahl");
    wxWindow* main = wxTheApp->GetTopWindow();
    ASSERT_NE(main, nullptr);
    PumpEvents(20);
    EXPECT_FALSE(SaveScreenshot("program-start-shared-login-main-window").empty());
    const wxWeakRef<wxWindow> gone(main);
    main->Close(true);
    EXPECT_TRUE(WaitFor("the main window gone", [&] { return !gone; }));
    EXPECT_FALSE(std::filesystem::exists(root + "SYSTEM/USERDEFS.BL"));
}
