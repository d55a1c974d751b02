// The data root's boxes as the program shows them, in the toolkit's own message boxes: a start that
// closes a private data root of an earlier build says so, and the Directories page's Change...
// says whom a shared data root serves before anything moves (build/test-screens/dataroot-*.png).

#include "MessageBoxAnswer.h"

#include "../shell/ShellFixture.h"

#include "app/WxHooks.h"
#include "platform/UserHooks.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/shell/MainFrame.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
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

} // namespace
} // namespace test
