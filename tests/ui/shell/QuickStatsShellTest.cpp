#include "editing/QuickStatsEditorDoc.h"
#include "store/User.h"
#include "store/UserDefs.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/Shell.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <wx/fileconf.h>

namespace test {
namespace {

class QuickStatsShellTest : public testing::Test {
protected:
    QuickStatsShellTest()
    {
        CUser::SetHashLimits(1, 8192);
        ::setenv("HOME", tmp.path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", tmp.path().c_str(), 1);
        delete wxConfigBase::Set(
            new wxFileConfig("Veltrane", "", tmp.File("veltrane.ini"), "", wxCONFIG_USE_LOCAL_FILE));
        root = tmp.path().string() + "/data/";
        CreateDataRoot(root, "Anna Berg");
        core = std::make_unique<CWxCore>(50, false);
        pAppCore = core.get();
        core->SetInstalledPath(root);
        EXPECT_TRUE(core->Initialize());
        EXPECT_TRUE(core->LoginUser("Anna Berg"));
        shell = std::make_unique<CShell>(*core);
        frame = shell->CreateMainFrame();
        frame->Show();
        PumpEvents();
    }
    ~QuickStatsShellTest() override
    {
        SetScopeChooser({});
        if (shell->GetMainFrame()) {
            frame->CloseAllChildFrames();
            PumpEvents();
            frame->Destroy();
            PumpEvents();
        }
        shell.reset();
        core->SaveCurUserDefs();
        pAppCore = nullptr;
        core.reset();
        delete wxConfigBase::Set(nullptr);
    }

    TempDir tmp;
    ScriptedHooks hooks;
    std::string root;
    std::unique_ptr<CWxCore> core;
    std::unique_ptr<CShell> shell;
    CMainFrame* frame = nullptr;
};

TEST_F(QuickStatsShellTest, TheViewMenuOpensStatisticsOfTheActiveTable)
{
    const std::string path = tmp.File("wine.00D");
    {
        CStdEditorDoc doc;
        doc.CreateGridData(3, 4, false);
        ASSERT_TRUE(doc.OnSaveDocument(path));
        doc.PrepareClose();
    }
    ASSERT_NE(frame->OpenFile(path), nullptr);
    PumpEvents();
    wxMDIChildFrame* table = frame->GetActiveChild();
    ASSERT_NE(table, nullptr);

    SetScopeChooser([](const SScopeRequest& r, std::string& s) {
        s = r.sProposed;
        return true;
    });
    EXPECT_TRUE(frame->RunCommand(39059));
    PumpEvents();
    ASSERT_EQ(shell->GetQuickStatsTemplate().GetDocuments().size(), 1u);
    wxMDIChildFrame* stats = frame->GetActiveChild();
    ASSERT_NE(stats, table);
    EXPECT_EQ(stats->GetTitle(), "wine - Sample Statistics");
    // A statistics tab has neither statistics of its own nor a file to save; the plots wait for
    // the data viewer.
    EXPECT_FALSE(frame->RunCommand(39062));
    EXPECT_FALSE(frame->RunCommand(shell::ID_FILE_SAVE));
    EXPECT_FALSE(frame->RunCommand(39039));
    EXPECT_FALSE(SaveScreenshot("shell-sample-statistics").empty());

    // Back on the table the command closes the statistics again.
    table->Activate();
    frame->OnChildActivated(table);
    PumpEvents();
    EXPECT_TRUE(frame->RunCommand(39059));
    PumpUntil([&] { return shell->GetQuickStatsTemplate().GetDocuments().empty(); });
    EXPECT_TRUE(shell->GetQuickStatsTemplate().GetDocuments().empty());

    // Closing the table closes its statistics with it (as the user's defaults say).
    core->GetCurUserDefs()->SetGnKillSubwinsOnClose(true);
    EXPECT_TRUE(frame->RunCommand(39062));
    PumpEvents();
    ASSERT_EQ(shell->GetQuickStatsTemplate().GetDocuments().size(), 1u);
    table->Activate();
    frame->OnChildActivated(table);
    PumpEvents();
    EXPECT_TRUE(frame->RunCommand(shell::ID_WINDOW_CLOSE_CURRENT));
    PumpUntil([&] { return frame->GetActiveChild() == nullptr; });
    EXPECT_TRUE(shell->GetQuickStatsTemplate().GetDocuments().empty());
    EXPECT_EQ(frame->GetChildrenByActivation().size(), 0u);

    // Close All with a table and its statistics: the statistics go with the table.
    ASSERT_NE(frame->OpenFile(path), nullptr);
    PumpEvents();
    EXPECT_TRUE(frame->RunCommand(39062));
    PumpEvents();
    ASSERT_EQ(shell->GetQuickStatsTemplate().GetDocuments().size(), 1u);
    EXPECT_TRUE(frame->CloseAllChildFrames());
    PumpUntil([&] { return frame->GetActiveChild() == nullptr; });
    EXPECT_TRUE(shell->GetQuickStatsTemplate().GetDocuments().empty());
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_TRUE(hooks.internalErrors.empty());
}

} // namespace
} // namespace test
