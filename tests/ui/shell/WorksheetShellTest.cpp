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
#include "ui/impexp/FormatDialogsWx.h"
#include "ui/impexp/WorksheetDlgWx.h"

#include <gtest/gtest.h>
#include <utility>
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
            sPath = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/xls_range.xls";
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

} // namespace
} // namespace test
