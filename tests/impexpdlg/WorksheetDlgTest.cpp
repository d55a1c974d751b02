// What "Import Worksheet" shows besides its model: the counts beside each range edit and the edit
// a refused OK goes back to, over the landed model and a 10 x 4 workbook.

#include "impexpdlg/WorksheetDlg.h"
#include "impexp/ImportInterface.h"
#include "impexp/Lotus.h"
#include "impexp/WorksheetImport.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

namespace {

// The tests drive CImportWorksheetModel without a window: a workbook or a list of sheet sizes goes
// in, the name flags, sheet or named range are chosen, and the three range texts are read back.
// Those texts are worked out again after each such choice, so the order of the calls matters. OnOK
// then checks the texts, and FirstRefusedRangeEdit tells which edit was at fault. RangeCounts is
// tested on its own and also on the texts of the model.
const std::string kBook = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/xls_range.xls";

/// Takes every range and nothing else.
class CAcceptingTarget : public CImportInterface {
public:
    CAcceptingTarget() : CImportInterface(IMPORT_FILE) {}
    // Agreeing to every range leaves the model's own checks as the sole cause of a refused OK in
    // the tests below.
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
    // Both ends count, so B2:D10 has 10 - 2 + 1 = 9 rows and 3 columns, and AB3:AC7 checks columns
    // of two letters. A single cell without a colon gives empty counts, not 1 and 1.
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
    // Both name boxes are on at first, so the 10 x 4 sheet gives up its first column and first row
    // to names and the data starts at B2.
    EXPECT_EQ(dlg.GetDataText(), "B2:D10");
    EXPECT_EQ(RangeCounts(dlg.GetDataText()), (std::pair<std::string, std::string>{"9", "3"}));
    EXPECT_EQ(dlg.GetSamNamesText(), "A2:A10");
    EXPECT_EQ(dlg.GetVarNamesText(), "B1:D1");
    // Without names the data takes the whole sheet from A1, and both name texts become empty.
    dlg.SetNameFlags(false, false);
    EXPECT_EQ(dlg.GetDataText(), "A1:D10");
    EXPECT_EQ(dlg.GetSamNamesText(), "");
    EXPECT_EQ(dlg.GetVarNamesText(), "");
    // Zero means that no edit is refused; the empty name texts count as valid.
    EXPECT_EQ(FirstRefusedRangeEdit(dlg), 0);

    // Each case has one bad text, so the message and the edit can be matched to it. A single cell
    // is no range here, and neither is a whole column such as A:A, which has no row numbers.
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
    // The model stays usable after refusals: correcting the texts is enough for OK to succeed.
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
    // Choosing a sheet works out the texts from its own size with the flags as they stand: 3 x 2
    // with both names on leaves B2:B3, and A1:B3 once they are off.
    dlg.SelectSheet(1);
    EXPECT_EQ(dlg.GetDataText(), "B2:B3");
    dlg.SetNameFlags(false, false);
    EXPECT_EQ(dlg.GetDataText(), "A1:B3");
    EXPECT_EQ(dlg.GetSamNamesText(), "");
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(dlg.GetDataRange().GetNumRows(), 3);
}

TEST(WorksheetDlg, ANamedRangeTakesItsSheetAndIsSplitAsTheBoxesSay)
{
    // A Lotus file of sheets 2 and 3 with three names: one on each sheet, one over both.
    const std::vector<SLotusSheet> sheets = {{2, "LotusSheet  C", 10, 4}, {3, "Prices", 6, 6}};
    // The numbers are first and last row, first and last column, and first and last sheet, with
    // rows and columns counted from 0. So "block" is B2:D5 on sheet 3 and "first" is A1:B3 on
    // sheet 2.
    const std::vector<SLotusNamedRange> named = {{0, "block", CCellRange(1, 4, 1, 3, 3, 3)},
                                                 {1, "first", CCellRange(0, 2, 0, 1, 2, 2)},
                                                 {2, "across", CCellRange(0, 2, 0, 1, 2, 3)}};
    const std::vector<SNamedSheetRange> offered = LotusNamedSheetRanges(sheets, named);
    // "across" covers sheets 2 to 3 and is not offered. The sheet of an offered range is an index
    // into the list of sheets, so sheet 3 of the file becomes 1.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].sName, "block");
    EXPECT_EQ(offered[0].nSheet, 1);
    CImportWorksheetModel dlg("", nullptr);
    dlg.InitializeFromSheets({sheets[0].sName, sheets[1].sName}, {{10, 4}, {6, 6}});
    dlg.SetNamedRanges(offered);
    EXPECT_EQ(dlg.GetNamedRangeIndex(), -1);
    const struct {
        int32_t named;
        bool sam, var;
        int32_t sheet;
        const char *data, *sams, *vars;
    } cases[] = {
        {0, true, true, 1, "C3:D5", "B3:B5", "C2:D2"},
        {0, false, false, 1, "B2:D5", "", ""},
        {1, true, false, 0, "B1:B3", "A1:A3", ""},
        {-1, true, true, 0, "B2:D10", "A2:A10", "B1:D1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        dlg.SetNameFlags(c.sam, c.var);
        dlg.SelectNamedRange(c.named);
        EXPECT_EQ(dlg.GetNamedRangeIndex(), c.named);
        EXPECT_EQ(dlg.GetSheetIndex(), c.sheet);
        EXPECT_EQ(dlg.GetDataText(), c.data);
        EXPECT_EQ(dlg.GetSamNamesText(), c.sams);
        EXPECT_EQ(dlg.GetVarNamesText(), c.vars);
    }
    // The boxes changed with a named range chosen split the same range again.
    dlg.SelectNamedRange(0);
    // With variable names alone, row 2 of B2:D5 goes to the names and column B stays in the data.
    dlg.SetNameFlags(false, true);
    EXPECT_EQ(dlg.GetNamedRangeIndex(), 0);
    EXPECT_EQ(dlg.GetDataText(), "B3:D5");
    // Another sheet chosen by hand leaves the named range.
    dlg.SelectSheet(0);
    EXPECT_EQ(dlg.GetNamedRangeIndex(), -1);
    EXPECT_TRUE(dlg.OnOK());
}

} // namespace
