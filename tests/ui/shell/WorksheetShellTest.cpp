// "Import Worksheet" in the main window: File > Import > Excel... on a 10 x 4 workbook (the file
// given to the file dialog's stand-in) shows the default ranges with their counts, a check box
// sets them anew, a range text that is no range is refused, and OK imports the ranges. A PNG of
// each step goes to build/test-screens/.

#include "ShellFixture.h"

#include "appcore/ImportFilters.h"
#include "appcore/ProgramClasses.h"
#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "impexp/ImpExpHandler.h"
#include "impexpdlg/WorksheetDlg.h"
#include "support/ui/UserWalk.h"
#include "ui/editor/EditorStructWx.h"
#include "ui/impexp/FormatDialogsWx.h"
#include "ui/impexp/WorksheetDlgWx.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace test {
namespace {

class WorksheetShellTest : public ShellFixture {
protected:
    WorksheetShellTest()
    {
        RegisterProgramClasses();
        CreateImpExpHandlers();
        installed.Pair(InstallFormatDialogs, RemoveFormatDialogs);
        // The file dialog's stand-in gives the workbook once (a cancelled import offers it again).
        installed.Install(SetImportFileChooser, [this](CFileFilterManager&, std::string& sPath) {
            sPath = sFile;
            return !std::exchange(bAsked, true);
        });
    }
    ~WorksheetShellTest() override
    {
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
        frame->CloseAllChildFrames();
        PumpEvents();
        DestroyImpExpHandlers();
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("impexp-worksheet-" + s).empty()); }
    static std::string Text(CWorksheetDlgWx& d, int nId)
    {
        if (auto* t = dynamic_cast<wxTextCtrl*>(d.Window(nId)))
            return t->GetValue().utf8_string();
        if (auto* t = dynamic_cast<wxStaticText*>(d.Window(nId)))
            return t->GetLabel().utf8_string();
        return "<none>";
    }
    /// Imports sFile through File > Import > Excel... into a new table ("Import Target" asks where
    /// while a table is open); OK in "Import Worksheet" when it shows, and in the question about
    /// texts with bTexts.
    void ImportThroughTheMenu(const std::string& sPath, bool bDialog, bool bTexts = false)
    {
        sFile = sPath;
        bAsked = false;
        std::unique_ptr<ModalAnswer> target, answer, texts;
        if (bTexts) // a text column: the program's question, answered once for all of its kind
            texts = std::make_unique<ModalAnswer>("Importing Non-numeric Data", [](wxDialog& d) {
                ASSERT_TRUE(
                    ClickLabel(d, "Handle all continuous variables receiving non-numeric data this way"));
                ClickLabel(d, "OK");
            });
        if (frame->GetActiveEditorDoc())
            target = std::make_unique<ModalAnswer>("Import Target", [](wxDialog& d) {
                auto* fresh = dynamic_cast<wxRadioButton*>(FindByLabel(d, "New data table"));
                ASSERT_NE(fresh, nullptr);
                EXPECT_TRUE(fresh->GetValue());
                ClickLabel(d, "OK");
            });
        if (bDialog)
            answer =
                std::make_unique<ModalAnswer>("Import Worksheet", [](wxDialog& d) { ClickLabel(d, "OK"); });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Excel..."}));
        PumpEvents(10);
    }
    std::string sFile = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/xls_range.xls";
    bool bAsked = false;
    DialogWatchdog watchdog;
};

TEST_F(WorksheetShellTest, TheRangesAreShownCheckedAndImported)
{
    bool bSeen = false;
    ModalAnswer answer("Import Worksheet", [&](wxDialog& dlg) {
        auto& d = dynamic_cast<CWorksheetDlgWx&>(dlg);
        bSeen = true;
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_WKS_DATA), "B2:D10");
        EXPECT_EQ(Text(d, IDC_WKS_DATA_ROWS), "9");
        EXPECT_EQ(Text(d, IDC_WKS_DATA_COLS), "3");
        EXPECT_EQ(Text(d, IDC_WKS_SAMNAMES), "A2:A10");
        EXPECT_EQ(Text(d, IDC_WKS_VARNAMES), "B1:D1");
        Shot("1-open");
        ASSERT_TRUE(ClickLabel(d, "First column is sample names"));
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_WKS_DATA), "A2:D10");
        EXPECT_EQ(Text(d, IDC_WKS_SAMNAMES), "");
        Shot("2-no-sample-names");
        ASSERT_TRUE(TypeInto(*d.Window(IDC_WKS_DATA), "A1"));
        EXPECT_EQ(Text(d, IDC_WKS_DATA_ROWS), "");
        const size_t n = hooks.boxes.size();
        ClickLabel(d, "OK");
        PumpEvents(10);
        ASSERT_EQ(hooks.boxes.size(), n + 1);
        EXPECT_EQ(hooks.boxes.back().text, "Invalid data range");
        Shot("3-refused");
        ASSERT_TRUE(TypeInto(*d.Window(IDC_WKS_DATA), "A2:D10"));
        EXPECT_EQ(Text(d, IDC_WKS_DATA_ROWS), "9");
        EXPECT_EQ(Text(d, IDC_WKS_DATA_COLS), "4");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Excel..."}));
    EXPECT_TRUE(bSeen);
    PumpEvents(10);
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 9);
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 4);
    Shot("4-imported");
}

// Damaged workbooks and a workbook of a later format: each is read as far as it is sound or
// refused with a message naming the file, and the program goes on with its documents open.
TEST_F(WorksheetShellTest, DamagedAndLaterWorkbooksAreReportedAndTheProgramGoesOn)
{
    InstallEditorStructDialogs();
    const std::string data = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/";
    ImportThroughTheMenu(data + "xls_range.xls", true, true);
    CStdEditorDoc* first = frame->GetActiveEditorDoc();
    ASSERT_NE(first, nullptr);
    // A second, wrong DIMENSIONS record (the old reader crashed on it): the cells as they are.
    ImportThroughTheMenu(data + "xls_damaged_dimensions.xls", true, true);
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(doc, first);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 5);
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 6);
    Shot("5-damaged-read");
    struct Case {
        std::string path;
        std::string text;
        unsigned buttons;
    };
    const std::string xlsx = tmp.File("later.xlsx");
    WriteFileBytes(xlsx, std::string("PK\x03\x04\x14\x00\x00\x00[Content_Types].xml", 27));
    // A damaged file is a file error, a file of a format that is not read says so: both with OK only.
    const Case cases[] = {
        {data + "xls_damaged_sst.xls",
         "Failed to access file " + data + "xls_damaged_sst.xls\nThe worksheet 'Formulas' of the file '" +
             data + "xls_damaged_sst.xls' cannot be read: it is damaged at A6",
         plat::MB_OK},
        {xlsx,
         "The file '" + xlsx +
             "' cannot be imported: it is a workbook of Excel 2007 or later (.xlsx). Only the older Excel "
             "format "
             "(.xls, Excel 97-2003) is read",
         plat::MB_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const size_t n = hooks.boxes.size();
        ImportThroughTheMenu(c.path, false);
        ASSERT_EQ(hooks.boxes.size(), n + 1);
        EXPECT_EQ(hooks.boxes.back().text.rfind(c.text, 0), 0u) << hooks.boxes.back().text;
        EXPECT_EQ(hooks.boxes.back().type & plat::MB_TYPEMASK, c.buttons);
        EXPECT_EQ(frame->GetActiveEditorDoc(), doc); // nothing new, nothing closed
    }
    first->ClearModified();
    EXPECT_EQ(first->GetRawData()->GetNumSam(), 9);
}

// A gnumeric workbook whose cells start at row 41 (its row index begins with a block without rows)
// imports through the menu without a box about the file; its 30 dates are more levels than a
// variable takes, and the message about the values replaced with missing names the 10 it cannot
// keep as dates.
TEST_F(WorksheetShellTest, AGnumericWorkbookImportsAndTheDatesItCannotKeepAreNamed)
{
    InstallEditorStructDialogs();
    ImportThroughTheMenu(std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/xls_gnumeric.xls", true,
                         true);
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 70); // rows 2 to 71 of the default ranges
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 4);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find(
                  "value(s) were replaced with missing. 10 of them are dates or times (such as "
                  "2023-05-22), which a data table takes only as levels"),
              std::string::npos)
        << hooks.boxes[0].text;
    Shot("7-gnumeric");
}

// A workbook whose first sheet is damaged (a record one byte longer than it is): a warning names
// it, "Import Worksheet" opens on the next sheet, choosing the damaged one says again why it
// cannot be read and offers no range, and the sound sheet imports.
TEST_F(WorksheetShellTest, ADamagedSheetIsNamedAndTheOthersImport)
{
    InstallEditorStructDialogs();
    std::string bytes =
        ReadFileBytes(std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/xls_records.xls");
    bytes[512 + 2138 + 2] = 3; // the CALCCOUNT record of "Values" (workbook stream byte 2138), 2 bytes long
    ASSERT_EQ(bytes.substr(512 + 2138, 4), std::string("\x0C\x00\x03\x00", 4));
    sFile = tmp.File("damaged.xls");
    WriteFileBytes(sFile, bytes);
    const std::string fault =
        "The worksheet 'Values' of the file '" + sFile +
        "' cannot be read: its records do not end where the sheet ends (a record's length is wrong)";
    bool bSeen = false;
    ModalAnswer answer("Import Worksheet", [&](wxDialog& dlg) {
        auto& d = dynamic_cast<CWorksheetDlgWx&>(dlg);
        bSeen = true;
        PumpEvents(5);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, fault);
        EXPECT_EQ(hooks.boxes[0].type & plat::MB_TYPEMASK, unsigned(plat::MB_OK));
        EXPECT_EQ(Text(d, IDC_WKS_DATA), "B2:E12"); // the sheet "Dates"
        ASSERT_TRUE(ChooseListEntry(*d.Window(IDC_WKS_SHEET), "Values$"));
        PumpEvents(5);
        ASSERT_EQ(hooks.boxes.size(), 2u);
        EXPECT_EQ(hooks.boxes[1].text, fault);
        EXPECT_EQ(Text(d, IDC_WKS_DATA), "");
        Shot("6-damaged-sheet");
        ASSERT_TRUE(ChooseListEntry(*d.Window(IDC_WKS_SHEET), "Dates$"));
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_WKS_DATA), "B2:E12");
        ClickLabel(d, "OK");
    });
    ModalAnswer texts("Importing Non-numeric Data", [](wxDialog& d) { // the dates arrive as texts
        ASSERT_TRUE(ClickLabel(d, "Handle all continuous variables receiving non-numeric data this way"));
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Excel..."}));
    EXPECT_TRUE(bSeen);
    PumpEvents(10);
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 11);
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 4);
}

} // namespace
} // namespace test
