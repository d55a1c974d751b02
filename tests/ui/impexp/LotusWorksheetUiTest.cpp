// The Lotus import's range step in "Import Worksheet", reached through the menu bar by its label:
// File > Import > Lotus... shows the file's sheet with the used area's default ranges; the name
// boxes cleared, OK imports the whole area. A workbook with named ranges offers them: one chosen
// takes its sheet and splits its cells as the boxes say. A PNG of each step goes to
// build/test-screens/.

#include "FormatWalk.h"

#include "../../impexp/LotusBook.h"

#include "appcore/ImportFilters.h"
#include "appcore/ProgramClasses.h"
#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "filedlg/FileFilter.h"
#include "impexp/ImpExpHandler.h"
#include "impexpdlg/WorksheetDlg.h"
#include "matrix/Matrix.h"
#include "support/ui/UserWalk.h"
#include "ui/impexp/FormatDialogsWx.h"
#include "ui/impexp/WorksheetDlgWx.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

namespace test {
namespace {

// Both tests import a Lotus file through the menu and answer the "Import Worksheet" dialog from a
// ModalAnswer lambda, which must exist before ChooseMenu opens the dialog. The file chooser set in
// the constructor hands over whatever sFile holds when the import asks, so a test can switch to
// its own workbook beforehand. The dialog's range boxes are compared first, then the table that
// becomes the active document is checked for its size and for cells that show the ranges were
// applied.
class LotusWorksheetUiTest : public FormatWalkFixture {
protected:
    LotusWorksheetUiTest()
    {
        // Captures this rather than a copy of the path, so a later change to sFile takes effect.
        // The base fixture's destructor takes the chooser out again.
        SetImportFileChooser([this](CFileFilterManager&, std::string& sPath) {
            sPath = sFile;
            return true;
        });
    }
    // Gives an empty string when the control is not a text box, so an expected "" means something
    // only after the same box has been read with content, as the sample names box is with "A2:A2".
    static std::string Text(CWorksheetDlgWx& d, int nId)
    {
        auto* t = dynamic_cast<wxTextCtrl*>(d.Window(nId));
        return t ? t->GetValue().utf8_string() : std::string();
    }
    std::string sFile = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/lotus_wk3.wk3";
};

TEST_F(LotusWorksheetUiTest, TheSheetsUsedAreaIsOfferedAndImported)
{
    bool bSeen = false;
    ModalAnswer answer("Import Worksheet", [&](wxDialog& dlg) {
        bSeen = true;
        auto& d = dynamic_cast<CWorksheetDlgWx&>(dlg);
        PumpEvents(5);
        // The used area is A1:C2. With the first row and first column taken as names, the data
        // that remain are B2:C2, the sample names A2 and the variable names B1:C1.
        EXPECT_EQ(Text(d, IDC_WKS_DATA), "B2:C2");
        EXPECT_EQ(Text(d, IDC_WKS_SAMNAMES), "A2:A2");
        EXPECT_EQ(Text(d, IDC_WKS_VARNAMES), "B1:C1");
        EXPECT_FALSE(SaveScreenshot("impexp-lotus-1-defaults").empty());
        ASSERT_TRUE(SetCheckBox(d, "First column is sample names", false));
        ASSERT_TRUE(SetCheckBox(d, "First row is variable names", false));
        // With both name boxes cleared, the name row and column return to the data and the range
        // grows from B2:C2 to A1:C2. The check waits for that before the sample names box is read.
        EXPECT_TRUE(Becomes(
            "the data range", [&] { return Text(d, IDC_WKS_DATA); }, std::string("A1:C2")));
        EXPECT_EQ(Text(d, IDC_WKS_SAMNAMES), "");
        EXPECT_FALSE(SaveScreenshot("impexp-lotus-2-whole-area").empty());
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Lotus..."}));
    EXPECT_TRUE(bSeen);
    EXPECT_TRUE(WaitFor("the imported table", [&] { return frame->GetActiveEditorDoc() != nullptr; }));
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    // Columns A to C become three variables and rows 1 to 2 two samples, since no cell is used for
    // names any more.
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 3);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 2);
    const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
    // GetValue takes the variable first and then the sample, both counted from 1, so this is cell
    // B2 of the sheet.
    EXPECT_FLOAT_EQ(m->GetValue(2, 2, m->GetStartPln()), 5000.0f);
    EXPECT_FALSE(SaveScreenshot("impexp-lotus-3-imported").empty());
}

TEST_F(LotusWorksheetUiTest, ANamedRangeTakesItsSheetAndIsImported)
{
    // Two sheets: "Plain" with one number, "Wheat" with a named block of 3 samples by 2 variables
    // and their names; "Across" spans both sheets and is not offered.
    ie_test::CBook book(0, 1);
    // The numbers after the name are the sheet, then the first row and column and the last row and
    // column, all from 0. "Block" is thus A1:C4 on sheet 1; the extra last argument of "Across"
    // ends it on sheet 1 although it starts on sheet 0.
    book.Name("Block", 1, 0, 0, 3, 2).Name("Across", 0, 0, 0, 1, 1, 1);
    book.Rec(6, "x").SheetName(0, "Plain").SheetName(1, "Wheat");
    book.Small(0, 0, 2, 0);
    book.Label(0, 1, "Protein", 1).Label(0, 2, "Fat", 1);
    const char* samples[] = {"S1", "S2", "S3"};
    for (int r = 1; r <= 3; ++r) {
        book.Label(r, 0, samples[r - 1], 1);
        // Small takes twice the number to be stored: for r = 3 the second column gets 2 * 32 = 64,
        // which is read back as 32. Each value 10 * r + column tells its own row and column, so a
        // shifted or transposed import would show.
        book.Small(r, 1, uint16_t(2 * (10 * r + 1)), 1).Small(r, 2, uint16_t(2 * (10 * r + 2)), 1);
    }
    book.End();
    // Must come before the menu call, as the chooser reads sFile at that moment.
    sFile = book.Write(tmp, "named.wk3");

    bool bSeen = false;
    ModalAnswer answer("Import Worksheet", [&](wxDialog& dlg) {
        bSeen = true;
        auto& d = dynamic_cast<CWorksheetDlgWx&>(dlg);
        PumpEvents(5);
        auto* named = dynamic_cast<wxChoice*>(FieldAfterLabel(d, "Named range:"));
        ASSERT_NE(named, nullptr) << "no named-range choice";
        // Two entries are "(none)" and "Block", which proves that "Across" was left out.
        ASSERT_EQ(named->GetCount(), 2u);
        EXPECT_EQ(named->GetString(0), "(none)");
        EXPECT_EQ(named->GetString(1), "Block");
        EXPECT_EQ(named->GetStringSelection(), "(none)");
        auto* sheet = dynamic_cast<wxChoice*>(FieldAfterLabel(d, "Sheet name:"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetStringSelection(), "Plain");
        EXPECT_FALSE(SaveScreenshot("impexp-lotus-4-named-offered").empty());
        ASSERT_TRUE(ChooseListEntry(*named, "Block"));
        // Choosing the range moves the dialog from "Plain" to "Wheat". The test waits for this so
        // that the range boxes below are read after the switch.
        EXPECT_TRUE(Becomes(
            "the sheet", [&] { return sheet->GetStringSelection().utf8_string(); }, std::string("Wheat")));
        // Block A1:C4 is split by the ticked name boxes: row 1 gives the variable names B1:C1,
        // column A the sample names A2:A4, and the rest is 3 samples by 2 variables.
        EXPECT_EQ(Text(d, IDC_WKS_DATA), "B2:C4");
        EXPECT_EQ(Text(d, IDC_WKS_SAMNAMES), "A2:A4");
        EXPECT_EQ(Text(d, IDC_WKS_VARNAMES), "B1:C1");
        EXPECT_FALSE(SaveScreenshot("impexp-lotus-5-named-chosen").empty());
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Lotus..."}));
    EXPECT_TRUE(bSeen);
    EXPECT_TRUE(WaitFor("the imported table", [&] { return frame->GetActiveEditorDoc() != nullptr; }));
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    const CRawData* data = doc->GetRawData();
    ASSERT_EQ(data->GetNumSam(), 3);
    ASSERT_EQ(data->GetNumVar(), 2);
    const CMatrix* m = data->GetRawDataMatrix();
    // The name lists count from 0, so [1] is the second variable and [2] the third sample.
    // GetValue below counts from 1, and (2, 3) is that same pair, Fat of S3, with 10 * 3 + 2 = 32.
    EXPECT_EQ(m->GetColNames()[1]->GetName(), "Fat");
    EXPECT_EQ(m->GetRowNames()[2]->GetName(), "S3");
    EXPECT_FLOAT_EQ(m->GetValue(2, 3, m->GetStartPln()), 32.0f);
    EXPECT_FALSE(SaveScreenshot("impexp-lotus-6-named-imported").empty());
}

} // namespace
} // namespace test
