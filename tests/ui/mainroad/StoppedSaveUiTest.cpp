// A table whose last save stopped between its files, opened by a user through File > Open...: it
// opens as that save left it, with its own defaults, without a word, and the leftovers go. A
// table whose notes file is a symbolic link to a file elsewhere, saved with File > Save: the error
// box names the link; the file it points to and the table's files stay as they were. A table
// saved with File > Save As... onto a name that is a link of the user's: the table the link names
// is replaced with its companions beside it, and the link stays.

#include "MainRoad.h"
#include "MessageBoxAnswer.h"
#include "tests/datatable/SmallTable.h"

#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "matrix/Matrix.h"
#include "platform/SafeSave.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/shell/MainFrame.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>

#include <filesystem>

namespace test {

namespace {

/// A table of cells 100 v + s in its scratch file.
std::unique_ptr<CRawData> Table(int nVars, int nSams)
{
    auto t = dt_test::NamedTable(nVars, nSams);
    dt_test::FillCells(*t, dt_test::Cell);
    return t;
}

} // namespace

TEST_F(MainRoad, ATableSavedHalfwayOpensWholeWithItsOwnDefaults)
{
    // The table was saved with 4 variables; a later save with 6 stopped after its first rename.
    const std::string path = tmp.File("beans.00D");
    auto four = Table(4, 3);
    four->GetSamProps(2)->SetTestSampleCode(-1);
    four->SaveToFile(path);
    auto six = Table(6, 3);
    six->GetXVarProps(5)->SetKeptOut(true);
    plat::SetSaveStopPoint([](size_t n) { return n == 1; });
    EXPECT_THROW(six->SaveToFile(path), plat::SaveStopped);
    plat::SetSaveStopPoint({});
    auto leftovers = [&] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
            n += plat::IsSaveLeftoverName(e.path().filename().string()) ? 1 : 0;
        return n;
    };
    ASSERT_GT(leftovers(), 0);

    {
        // No box: the modal watch fails the walk on one.
        ModalAnswer open("Open File", [&](wxDialog&) { TypeFilePath(path); });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    PumpEvents(10);
    Shot("stopped-save-opened");
    EXPECT_EQ(VariableNames(*table), (std::vector<std::string>{"V1", "V2", "V3", "V4", "V5", "V6"}));
    EXPECT_EQ(CellValue(*table, 6, 3), 603.0f);
    EXPECT_TRUE(table->GetRawData()->GetXVarProps(5)->IsKeptOut()) << "the new defaults";
    EXPECT_EQ(table->GetRawData()->GetSamProps(2)->GetTestSampleCode(),
              six->GetSamProps(2)->GetTestSampleCode());
    EXPECT_EQ(leftovers(), 0);
}

TEST_F(MainRoad, SavingATableWhoseNotesAreALinkNamesTheLinkAndChangesNothing)
{
    TempDir elsewhere;
    const std::string victim = elsewhere.File("report.txt");
    WriteFileBytes(victim, "A report of another program\n");
    const std::string path = tmp.File("beans.00D"), notes = tmp.File("beans.00T");
    auto t = dt_test::NamedTable(4, 3);
    dt_test::FillCells(*t, dt_test::Cell);
    t->SaveToFile(path);
    std::filesystem::remove(notes);
    std::filesystem::create_symlink(victim, notes);
    const std::string table = ReadFileBytes(path);

    ASSERT_TRUE(OpenInFront(path));
    ASSERT_NE(ActiveTable(), nullptr);
    std::string text;
    {
        MessageBoxAnswer box([&](wxMessageDialog& d) {
            text = (d.GetMessage() + "\n" + d.GetExtendedMessage()).utf8_string();
            Shot("linked-notes-refused");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save"}));
        PumpEvents(10);
    }
    EXPECT_NE(text.find("The file is a symbolic link, and a save does not replace the file it points to"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(notes), std::string::npos) << text;
    EXPECT_NE(text.find("Unable to save document"), std::string::npos) << text;
    EXPECT_EQ(ReadFileBytes(victim), "A report of another program\n");
    EXPECT_TRUE(std::filesystem::is_symlink(notes));
    EXPECT_TRUE(ReadFileBytes(path) == table);
    ASSERT_NE(ActiveTable(), nullptr);
    EXPECT_EQ(CellValue(*ActiveTable(), 4, 3), 403.0f);
}

TEST_F(MainRoad, SavingAsOntoALinkWritesTheTableItNamesAndKeepsTheLink)
{
    TempDir elsewhere;
    const std::string real = elsewhere.File("real.00D"), link = tmp.File("linked.00D");
    {
        auto old = Table(2, 3);
        old->GetNotes().push_back("notes of the old table\n");
        old->SaveToFile(real);
    }
    std::filesystem::create_symlink(real, link);
    const std::string path = tmp.File("beans.00D");
    Table(4, 3)->SaveToFile(path);
    ASSERT_TRUE(OpenInFront(path));

    std::string question;
    {
        MessageBoxAnswer replace(
            [&](wxMessageDialog& d) {
                question = (d.GetMessage() + "\n" + d.GetExtendedMessage()).utf8_string();
                Shot("save-as-onto-link-replace");
            },
            true);
        ModalAnswer save("Save As", [&](wxDialog&) { TypeFilePath(link); });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save As..."}));
        PumpUntil([&] { return replace.Done(); });
        PumpEvents(20);
    }
    EXPECT_NE(question.find("Replace the existing file?"), std::string::npos) << question;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), real);
    CRawData saved;
    saved.Initialize();
    saved.FastLoadFromFile(real.c_str(), MDS_MEMORY, true, true, false);
    EXPECT_EQ(saved.GetNumVar(), 4);
    EXPECT_EQ(CData::NotesFileStamp(elsewhere.File("real.00T")), saved.GetSaveStamp());
    for (const char* companion : {"linked.00T", "linked.00L", "linked.00P"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tmp.File(companion))))
            << companion;
    ASSERT_NE(ActiveTable(), nullptr);
    EXPECT_EQ(ActiveTable()->GetPathName(), std::filesystem::canonical(real).string());
    Shot("save-as-onto-link-saved");
}

} // namespace test
