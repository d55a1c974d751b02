// The program's own start, as main runs it, over a fresh home: the login's dialogs answered as a
// person answers them, and what the start tells before the main window exists shown in boxes.

#include "app/Wiring.h"
#include "platform/UserHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/mainroad/MessageBoxAnswer.h"
#include "ui/shell/Shell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

namespace {

test::TempDir& Home()
{
    static test::TempDir home;
    return home;
}

} // namespace

wxApp* test::ProgramApplication()
{
    // a first start: no data root, no settings, a private place for the instance socket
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
