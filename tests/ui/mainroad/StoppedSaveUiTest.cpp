// A table whose last save stopped between its files, opened by a user through File > Open...: the
// defaults file of the other save is named and left out, the leftovers of the stopped save go.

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

TEST_F(MainRoad, ATableSavedHalfwayOpensWithItsOwnRecordsAndANotice)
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

    std::string notice;
    {
        ModalAnswer open("Open File", [&](wxDialog&) { TypeFilePath(path); });
        MessageBoxAnswer box([&](wxMessageDialog& d) {
            notice = d.GetMessage().utf8_string();
            Shot("stopped-save-notice");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Open..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    EXPECT_NE(notice.find(tmp.File("beans.00P")), std::string::npos) << notice;
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    Shot("stopped-save-opened");
    EXPECT_EQ(VariableNames(*table), (std::vector<std::string>{"V1", "V2", "V3", "V4", "V5", "V6"}));
    EXPECT_EQ(CellValue(*table, 6, 3), 603.0f);
    EXPECT_EQ(leftovers(), 0);
}

} // namespace test
