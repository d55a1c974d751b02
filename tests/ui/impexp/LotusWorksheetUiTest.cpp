// The Lotus import's range step in "Import Worksheet", reached through the menu bar by its label:
// File > Import > Lotus... shows the file's sheet with the used area's default ranges; the name
// boxes cleared, OK imports the whole area. A PNG of each step goes to build/test-screens/.

#include "../shell/ShellFixture.h"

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
#include <wx/textctrl.h>

namespace test {
namespace {

class LotusWorksheetUiTest : public ShellFixture {
protected:
    LotusWorksheetUiTest()
    {
        RegisterProgramClasses();
        CreateImpExpHandlers();
        InstallFormatDialogs();
        SetImportFileChooser([](CFileFilterManager&, std::string& sPath) {
            sPath = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/lotus_wk3.wk3";
            return true;
        });
    }
    ~LotusWorksheetUiTest() override
    {
        SetImportFileChooser({});
        if (CStdEditorDoc* d = frame->GetActiveEditorDoc())
            d->ClearModified();
        frame->CloseAllChildFrames();
        PumpEvents();
        RemoveFormatDialogs();
        DestroyImpExpHandlers();
    }
    static std::string Text(CWorksheetDlgWx& d, int nId)
    {
        auto* t = dynamic_cast<wxTextCtrl*>(d.Window(nId));
        return t ? t->GetValue().utf8_string() : std::string();
    }
    DialogWatchdog watchdog;
};

TEST_F(LotusWorksheetUiTest, TheSheetsUsedAreaIsOfferedAndImported)
{
    bool bSeen = false;
    ModalAnswer answer("Import Worksheet", [&](wxDialog& dlg) {
        bSeen = true;
        auto& d = dynamic_cast<CWorksheetDlgWx&>(dlg);
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_WKS_DATA), "B2:C2");
        EXPECT_EQ(Text(d, IDC_WKS_SAMNAMES), "A2:A2");
        EXPECT_EQ(Text(d, IDC_WKS_VARNAMES), "B1:C1");
        EXPECT_FALSE(SaveScreenshot("impexp-lotus-1-defaults").empty());
        ASSERT_TRUE(ClickLabel(d, "First column is sample names"));
        ASSERT_TRUE(ClickLabel(d, "First row is variable names"));
        PumpEvents(5);
        EXPECT_EQ(Text(d, IDC_WKS_DATA), "A1:C2");
        EXPECT_EQ(Text(d, IDC_WKS_SAMNAMES), "");
        EXPECT_FALSE(SaveScreenshot("impexp-lotus-2-whole-area").empty());
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Lotus..."}));
    EXPECT_TRUE(bSeen);
    PumpEvents(10);
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 3);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 2);
    const CMatrix* m = doc->GetRawData()->GetRawDataMatrix();
    EXPECT_FLOAT_EQ(m->GetValue(2, 2, m->GetStartPln()), 5000.0f);
    EXPECT_FALSE(SaveScreenshot("impexp-lotus-3-imported").empty());
}

} // namespace
} // namespace test
