// The data root's boxes as the program shows them, in the toolkit's own message boxes: a start that
// closes a private data root of an earlier build says so, the Directories page's Change... says
// whom a shared data root serves before anything moves, and the login names the access control
// list that keeps a user's file from the account (build/test-screens/dataroot-*.png).

#include "MessageBoxAnswer.h"

#include "../shell/ShellFixture.h"

#include "app/WxHooks.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/shell/MainFrame.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/display.h>
#include <wx/msgdlg.h>

namespace test {
namespace {

mode_t ModeOf(const std::string& sPath)
{
    struct stat st = {};
    EXPECT_EQ(::stat(sPath.c_str(), &st), 0) << sPath;
    return st.st_mode & 07777;
}

std::string TextOf(wxMessageDialog& box)
{
    return (box.GetMessage() + box.GetExtendedMessage()).utf8_string();
}

using DataRootWalk = LoginShellFixture;

TEST_F(DataRootWalk, AStartSaysOnceThatItClosedAPrivateDataRootThatOthersCouldRead)
{
    Start("Anna Berg");
    WxHooks wx(frame);
    const plat::ScopedHooks real(wx);
    // As the build before this one left it.
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    std::string shown;
    {
        const MessageBoxAnswer answer([&](wxMessageDialog& box) {
            shown = TextOf(box);
            EXPECT_FALSE(SaveScreenshot("dataroot-closed").empty());
        });
        CWxCore next(50, false);
        next.SetInstalledPath(root);
        EXPECT_TRUE(next.Initialize());
    }
    EXPECT_NE(shown.find("Other accounts could read the data root " + root), std::string::npos) << shown;
    EXPECT_NE(shown.find(root.substr(0, root.size() - 1) + ": 0755, now 0700"), std::string::npos) << shown;
    EXPECT_EQ(ModeOf(root), 0700u);
}

TEST_F(DataRootWalk, TheDirectoriesPageSaysWhomASharedDataRootServesBeforeAnythingMoves)
{
    Start(CAppCore::SUPERVISOR_NAME);
    WxHooks wx(frame);
    const plat::ScopedHooks real(wx);
    std::string shown;
    ASSERT_TRUE(ChooseMenuAnswered(*frame, {"File", "System Setup..."}, "System Setup", [&](wxDialog& d) {
        PumpEvents(5);
        ASSERT_TRUE(ClickTab(*FindNotebook(d), "Directories"));
        PumpEvents(5);
        {
            // Cancel in the box: nothing is chosen, nothing moves.
            const MessageBoxAnswer cancel(
                [&](wxMessageDialog& box) {
                    shown = TextOf(box);
                    EXPECT_FALSE(SaveScreenshot("dataroot-change-box").empty());
                },
                false, true);
            EXPECT_TRUE(ClickLabel(d, "Change..."));
            PumpUntil([&] { return cancel.Done(); });
        }
        ClickLabel(d, "Cancel");
    }));
    EXPECT_NE(shown.find("all users have write access to the data directory: a directory that\nits group may "
                         "write serves every account of that group, and any\nof them can replace its system "
                         "file."),
              std::string::npos)
        << shown;
    EXPECT_EQ(core->GetDataRoot(), root);
}

// The login's box of a user's file that an access control list keeps from the account, as the program
// shows it (build/test-screens/dataroot-user-file-acl.png): one box, the list and its command whole on
// the screen. The list refuses nobody the superuser, so the login runs as another account in a process
// of its own without windows, and its one box is shown here as the program shows every box.
TEST_F(DataRootWalk, TheBoxOfAUserFileThatAnAccessListRefusesShowsItsCommandWhole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "an access control list refuses only an account that is not the superuser";
    constexpr uid_t kOther = 4242;
    constexpr gid_t kOtherGroup = 4343;
    Start("Anna Berg"); // her file, written at the logout
    const std::string file = root + "SYSTEM/USERDEFS." + core->GetUserInitials("Anna Berg");
    Stop();
    Start(CAppCore::SUPERVISOR_NAME); // the main window the box shows beside
    // The data root is the other account's, shared with its group; the user's file the superuser's,
    // of the mode 0660, and the list refuses the account the read.
    const std::string state = tmp.File("state-4242");
    ASSERT_EQ(::mkdir(state.c_str(), 0700), 0);
    ASSERT_EQ(::chown(state.c_str(), kOther, kOtherGroup), 0);
    ASSERT_EQ(::chmod(tmp.path().c_str(), 0711), 0);
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        ASSERT_EQ(::lchown(e.path().c_str(), kOther, kOtherGroup), 0);
    ASSERT_EQ(::chown(root.c_str(), kOther, kOtherGroup), 0);
    ASSERT_EQ(::chmod(root.c_str(), 02770), 0);
    ASSERT_EQ(::chmod((root + "SYSTEM").c_str(), 02770), 0);
    ASSERT_EQ(::chown(file.c_str(), 0, kOtherGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    ASSERT_EQ(std::system(("setfacl -m u:4242:--- " + file).c_str()), 0);

    // The login as the other account: the texts of its boxes, each ended by a form feed.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        std::string told = "(not that account)";
        const gid_t g = kOtherGroup;
        if (::setgroups(1, &g) == 0 && ::setgid(g) == 0 && ::setuid(kOther) == 0) {
            ::setenv("XDG_STATE_HOME", state.c_str(), 1);
            hooks.boxes.clear();
            CVeltraneCore other(50, false);
            pAppCore = &other;
            other.SetInstalledPath(root);
            told = other.Initialize() && other.LoginUser("Anna Berg") ? "" : "(no login)";
            other.SaveCurUserDefs();
            for (const auto& b : hooks.boxes)
                told += b.text + "\f";
            pAppCore = nullptr;
        }
        for (size_t done = 0; done < told.size();) {
            const ssize_t w = ::write(out[1], told.data() + done, told.size() - done);
            if (w <= 0)
                break;
            done += size_t(w);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    std::string told;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        told.append(buf, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_EQ(std::count(told.begin(), told.end(), '\f'), 1) << "one box: " << told;
    told.pop_back();
    EXPECT_TRUE(
        told.starts_with("The user defaults file\n" + file +
                         "\nis a file of root (mode 0660) whose mode lets this account (user id 4242) "
                         "read it, and whose access control list refuses it the read"))
        << told;
    EXPECT_TRUE(told.ends_with("\n    getfacl " + file +
                               "\nshows and no change of its mode can put right:\n    setfacl -m u:4242:rw " +
                               file))
        << told;

    // The box as the program shows it, beside its main window.
    WxHooks wx(frame);
    const plat::ScopedHooks real(wx);
    std::string shown;
    std::vector<SBoxButton> buttons;
    {
        const MessageBoxAnswer answer([&](wxMessageDialog& box) {
            shown = TextOf(box);
            buttons = BoxButtons(box);
            EXPECT_FALSE(SaveScreenshot("dataroot-user-file-acl").empty());
        });
        InformationMsg("%s", told.c_str());
    }
    EXPECT_NE(shown.find("setfacl -m u:4242:rw " + file), std::string::npos) << shown;
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].sLabel, "OK");
    EXPECT_TRUE(wxDisplay(0u).GetGeometry().Contains(wxPoint(buttons[0].x, buttons[0].y)))
        << "its OK on the screen";
}

} // namespace
} // namespace test
