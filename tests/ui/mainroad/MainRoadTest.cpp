// A newcomer's first hour, walked through the program's own main frame as a person does: every
// command through the menus the user sees, found by their labels; every dialog through its
// controls; a picture of the screen after each step.

#include "MainRoad.h"

#include "editing/StdEditorDoc.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/shell/MainFrame.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace test {
namespace {

/// The file the newcomer brings: a header row, sample names in the first column.
struct SCsv {
    std::vector<std::string> varNames;
    std::vector<std::string> samNames;
    std::vector<std::vector<float>> values; ///< by row
};

SCsv ReadGrainCsv(const std::string& sPath)
{
    SCsv csv;
    std::ifstream in(sPath);
    std::string line;
    bool bHeader = true;
    while (std::getline(in, line)) {
        std::stringstream ss(line);
        std::string item;
        std::vector<std::string> items;
        while (std::getline(ss, item, ','))
            items.push_back(item);
        if (bHeader) {
            csv.varNames.assign(items.begin() + 1, items.end());
            bHeader = false;
            continue;
        }
        csv.samNames.push_back(items[0]);
        std::vector<float> row;
        for (size_t i = 1; i < items.size(); ++i) {
            float v = 0;
            std::from_chars(items[i].data(), items[i].data() + items[i].size(), v);
            row.push_back(v);
        }
        csv.values.push_back(row);
    }
    return csv;
}

/// Ticks or clears the check box labelled `sLabel` by clicking it when it is not as wanted.
void SetCheck(wxDialog& d, const std::string& sLabel, bool bOn)
{
    auto* box = dynamic_cast<wxCheckBox*>(FindByLabel(d, sLabel));
    ASSERT_NE(box, nullptr) << sLabel;
    if (box->GetValue() != bOn)
        Click(*box);
    EXPECT_EQ(box->GetValue(), bOn) << sLabel;
}

TEST_F(MainRoad, ANewcomersFirstHour)
{
    const std::string csvPath = std::string(VELTRANE_TEST_DATA_DIR) + "/grain.csv";
    const SCsv csv = ReadGrainCsv(csvPath);
    Shot("start");

    // File > Import > ASCII...: the file, then the options dialog, set for a header row and names.
    {
        ModalAnswer file("Import", [&](wxDialog&) { TypeFilePath(csvPath); });
        ModalAnswer options("Import ASCII", [&](wxDialog& d) {
            Shot("import-ascii-dialog");
            SetCheck(d, "First row is variable names", true);
            SetCheck(d, "First column is sample names", true);
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "ASCII..."}));
        PumpUntil([&] { return ActiveTable() != nullptr; });
    }
    Shot("imported");
    CStdEditorDoc* table = ActiveTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(VariableNames(*table), csv.varNames);
    EXPECT_EQ(SampleNames(*table), csv.samNames);
    for (size_t r = 0; r < csv.values.size(); ++r)
        for (size_t c = 0; c < csv.values[r].size(); ++c)
            ASSERT_EQ(CellValue(*table, int32_t(c + 1), int32_t(r + 1)), csv.values[r][c]) << r << "," << c;
}

} // namespace
} // namespace test
