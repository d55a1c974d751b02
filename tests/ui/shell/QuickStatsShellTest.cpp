#include "ShellFixture.h"

#include "editing/QuickStatsEditorDoc.h"
#include "store/UserDefs.h"
#include "support/ScriptedScopeDlgs.h"

namespace test {
namespace {

class QuickStatsShellTest : public ShellFixture {
protected:
    ScriptedScopeDlgs scopeDlgs;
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
