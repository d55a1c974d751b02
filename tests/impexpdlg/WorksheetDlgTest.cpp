// What "Import Worksheet" shows besides its model: the counts beside each range edit and the edit
// a refused OK goes back to, over the landed model and a 10 x 4 workbook.

#include "impexpdlg/WorksheetDlg.h"
#include "impexp/ImportInterface.h"
#include "impexp/WorksheetImport.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

const std::string kBook = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/xls_range.xls";

/// Takes every range and nothing else.
class CAcceptingTarget : public CImportInterface {
public:
    CAcceptingTarget() : CImportInterface(IMPORT_FILE) {}
    bool CanImport(const CCellRange&, const CCellRange&, const CCellRange&) override { return true; }
    bool PutValue(int32_t, int32_t, double) override { return true; }
    bool PutText(int32_t, int32_t, const char*) override { return true; }
    bool PutBool(int32_t, int32_t, bool) override { return true; }
    bool PutBlank(int32_t, int32_t) override { return true; }
    bool PutVarProps(int32_t, const CVarProps&) override { return true; }
    bool PutSamProps(int32_t, const CSamProps&) override { return true; }
    bool PutVarName(int32_t, const CName&) override { return true; }
    bool PutSamName(int32_t, const CName&) override { return true; }
    void PutSetUpdate(const CSet&) override {}
    void PutInstrParam(const char*) override {}
};

TEST(WorksheetDlg, CountsFollowTheRangeTexts)
{
    const struct {
        const char* text;
        const char* rows;
        const char* cols;
    } cases[] = {{"B2:D10", "9", "3"},  {"A2:A10", "9", "1"}, {"B1:D1", "1", "3"},
                 {"AB3:AC7", "5", "2"}, {"A1", "", ""},       {"", "", ""}};
    for (const auto& c : cases) {
        const auto counts = RangeCounts(c.text);
        EXPECT_EQ(counts.first, c.rows) << c.text;
        EXPECT_EQ(counts.second, c.cols) << c.text;
    }
}

TEST(WorksheetDlg, DefaultsOfTheCheckBoxesAndTheRefusedEdit)
{
    test::ScriptedHooks hooks;
    CAcceptingTarget target;
    CImportWorksheetModel dlg(kBook, &target);
    dlg.Initialize();
    ASSERT_EQ(dlg.GetSheetRows(), 10);
    ASSERT_EQ(dlg.GetSheetCols(), 4);
    EXPECT_EQ(dlg.GetDataText(), "B2:D10");
    EXPECT_EQ(RangeCounts(dlg.GetDataText()), (std::pair<std::string, std::string>{"9", "3"}));
    EXPECT_EQ(dlg.GetSamNamesText(), "A2:A10");
    EXPECT_EQ(dlg.GetVarNamesText(), "B1:D1");
    dlg.SetNameFlags(false, false);
    EXPECT_EQ(dlg.GetDataText(), "A1:D10");
    EXPECT_EQ(dlg.GetSamNamesText(), "");
    EXPECT_EQ(dlg.GetVarNamesText(), "");
    EXPECT_EQ(FirstRefusedRangeEdit(dlg), 0);

    const struct {
        const char *data, *sams, *vars;
        const char* message;
        int edit;
    } refusals[] = {
        {"A1", "", "", "Invalid data range", IDC_WKS_DATA},
        {"A1:D10", "A:A", "", "Invalid sample names range", IDC_WKS_SAMNAMES},
        {"A1:D10", "", "B1", "Invalid variable names range", IDC_WKS_VARNAMES},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.message);
        dlg.SetDataText(r.data);
        dlg.SetSamNamesText(r.sams);
        dlg.SetVarNamesText(r.vars);
        const size_t n = hooks.boxes.size();
        EXPECT_FALSE(dlg.OnOK());
        ASSERT_EQ(hooks.boxes.size(), n + 1);
        EXPECT_EQ(hooks.boxes.back().text, r.message);
        EXPECT_EQ(FirstRefusedRangeEdit(dlg), r.edit);
    }
    dlg.SetDataText("B2:C5");
    dlg.SetSamNamesText("");
    dlg.SetVarNamesText("");
    EXPECT_TRUE(dlg.OnOK());
}

TEST(WorksheetDlg, SheetsGivenWithTheirSizesTakeTheSameDefaults)
{
    // A workbook read without the service (a Lotus file): each sheet's used area from A1.
    CImportWorksheetModel dlg("", nullptr);
    dlg.InitializeFromSheets({"A", "B"}, {{10, 4}, {3, 2}});
    ASSERT_EQ(dlg.GetSheets().size(), 2u);
    EXPECT_EQ(dlg.GetDataText(), "B2:D10");
    EXPECT_EQ(RangeCounts(dlg.GetDataText()), (std::pair<std::string, std::string>{"9", "3"}));
    EXPECT_EQ(dlg.GetSamNamesText(), "A2:A10");
    EXPECT_EQ(dlg.GetVarNamesText(), "B1:D1");
    dlg.SelectSheet(1);
    EXPECT_EQ(dlg.GetDataText(), "B2:B3");
    dlg.SetNameFlags(false, false);
    EXPECT_EQ(dlg.GetDataText(), "A1:B3");
    EXPECT_EQ(dlg.GetSamNamesText(), "");
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(dlg.GetDataRange().GetNumRows(), 3);
}

} // namespace
