// The MVACDF and MAT-file dialogs in the main window, reached through the menu bar by their
// labels: File > Export... as "MVACDF Files" asks the sets and the six attributes (an empty one
// refused with the focus in its field), as "Matlab Files" the sets and the names box; File >
// Import > Matlab... lists the file's arrays with the name arrays that fit. The written files are
// read back. A PNG of each step goes to build/test-screens/.

#include "FormatWalk.h"

#include "appcore/ImportFilters.h"
#include "appcore/ProgramClasses.h"
#include "datatable/Raw3DData.h"
#include "datatable/RawData.h"
#include "editing/EditorExport.h"
#include "editing/StdEditorDoc.h"
#include "filedlg/FileFilter.h"
#include "impexp/DataCntrImpInterface.h"
#include "impexp/ImpExpHandler.h"
#include "impexpdlg/MatlabDlgs.h"
#include "impexpdlg/MvaCdfExportDlg.h"
#include "matrix/Matrix.h"
#include "support/ui/UserWalk.h"
#include "ui/editor/EditorStructWx.h"
#include "ui/impexp/FormatDialogsWx.h"
#include "ui/impexp/MvaCdfMatlabDlgsWx.h"

#include <gtest/gtest.h>
#include <wx/odcombo.h>
#include <wx/stattext.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace test {
namespace {

class MvaCdfMatlabUiTest : public FormatWalkFixture {
protected:
    void OpenTable()
    {
        ASSERT_NE(OpenSavedTable(
                      "small.00D", 3, 4, [](int32_t j, int32_t i) { return float(10 * j + i); }, true),
                  nullptr);
    }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("mvamat-" + s).empty()); }
    std::string LastBox() const { return hooks.boxes.empty() ? std::string() : hooks.boxes.back().text; }
};

TEST_F(MvaCdfMatlabUiTest, MvaCdfExportAsksTheSixAttributes)
{
    OpenTable();
    const std::string out = tmp.File("small.cdf");
    ExportAs("MVACDF Files", out);
    bool bSeen = false;
    ModalAnswer answer("Export MVACDF", [&](wxDialog& dlg) {
        bSeen = true;
        auto& d = dynamic_cast<CMvaCdfExportDlgWx&>(dlg);
        PumpEvents(5);
        for (int n : kMvaCdfAttrIds)
            ASSERT_TRUE(TypeInto(*d.Window(n), ""));
        Shot("1-mvacdf");
        ClickLabel(d, "OK");
        // The six required fields are marked, and those left empty are named at once.
        EXPECT_TRUE(Becomes(
            "the box", [&] { return LastBox(); },
            std::string("Please enter a data set origin, an equipment ID, an equipment "
                        "manufacturer, an equipment type, an operator name and an experiment "
                        "date & time")));
        EXPECT_NE(FindByLabel(d, "Data set origin: *"), nullptr);
        EXPECT_NE(FindByLabel(d, kMvaCdfRequiredNote), nullptr);
        EXPECT_TRUE(WaitFor("the focus in the first field",
                            [&] { return wxWindow::FindFocus() == d.Window(kMvaCdfAttrIds[0]); }));
        const char* const texts[] = {"Lab 2", "NIR-7", "Acme", "Grating", "Anna", "2026-12-20 04:00"};
        for (size_t k = 0; k < 6; ++k)
            ASSERT_TRUE(TypeInto(*d.Window(kMvaCdfAttrIds[k]), texts[k]));
        Shot("2-mvacdf-filled");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export..."}));
    EXPECT_TRUE(bSeen);
    PumpEvents(5);
    const std::string bytes = ReadAll(out);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 3), "CDF");
    EXPECT_NE(bytes.find("Lab 2"), std::string::npos);
    EXPECT_NE(bytes.find("2026-12-20 04:00"), std::string::npos);
}

TEST_F(MvaCdfMatlabUiTest, MatlabExportWithoutNamesAndImportWithSampleNames)
{
    OpenTable();
    const std::string out = tmp.File("small.mat");
    ExportAs("Matlab Files", out);
    {
        ModalAnswer answer("Export Matlab", [&](wxDialog& d) {
            PumpEvents(5);
            auto* names = dynamic_cast<wxCheckBox*>(FindByLabel(d, "Export sample and variable names"));
            ASSERT_NE(names, nullptr);
            EXPECT_TRUE(names->GetValue());
            Shot("3-matlab-export");
            ASSERT_TRUE(SetCheckBox(d, "Export sample and variable names", false));
            ClickLabel(d, "OK");
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export..."}));
    }
    PumpEvents(5);
    const std::string bytes = ReadAll(out);
    EXPECT_NE(bytes.find("Matrix"), std::string::npos);
    EXPECT_EQ(bytes.find("ObjLabels"), std::string::npos);

    // The import of a file with names (into a new table): the sample names that fit, taken.
    frame->GetActiveEditorDoc()->ClearModified();
    frame->CloseAllChildFrames();
    PumpEvents(10);
    SetImportFileChooser([](CFileFilterManager&, std::string& sPath) {
        sPath = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/mat_ours.mat";
        return true;
    });
    bool bSeen = false;
    ModalAnswer answer("Import Matlab", [&](wxDialog& dlg) {
        bSeen = true;
        auto& d = dynamic_cast<CMatlabImportDlgWx&>(dlg);
        PumpEvents(5);
        auto* data = dynamic_cast<wxOwnerDrawnComboBox*>(d.Window(IDC_MLI_DATA));
        auto* sams = dynamic_cast<wxOwnerDrawnComboBox*>(d.Window(IDC_MLI_SAMNAMES));
        ASSERT_TRUE(data && sams);
        EXPECT_EQ(data->GetString(0), "Matrix (3 x 2)");
        EXPECT_EQ(sams->GetString(sams->GetSelection()), "(none)");
        ASSERT_TRUE(ChooseListEntry(*sams, "ObjLabels (3 x 3)"));
        Shot("4-matlab-import");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "Matlab..."}));
    EXPECT_TRUE(bSeen);
    EXPECT_TRUE(WaitFor("the imported table", [&] { return frame->GetActiveEditorDoc() != nullptr; }));
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 3);
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 2);
    EXPECT_EQ(doc->GetRawData()->GetRawDataMatrix()->GetRowNames()[2]->GetName(), "CCC");
    Shot("5-matlab-imported");
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

// File > Import 3-D > Matlab... on a three-dimensional array (T, 4 x 3 x 2, written by scipy):
// "Import 3-D" says the source is three-way, read as 4 rows and 6 columns, and OK gives the table
// of 2 primary and 3 secondary variables.
TEST_F(MvaCdfMatlabUiTest, ImportThreeDOfAThreeDimensionalArrayCallsItThreeWay)
{
    InstallEditorStructDialogs();
    struct SAskersBack {
        ~SAskersBack()
        {
            ImportAskers() = {};
            StructAskers() = {};
        }
    } back;
    SetImportFileChooser([](CFileFilterManager&, std::string& sPath) {
        sPath = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/mat_scipy.mat";
        return true;
    });
    ModalAnswer answer("Import Matlab", [&](wxDialog& dlg) {
        auto& d = dynamic_cast<CMatlabImportDlgWx&>(dlg);
        PumpEvents(5);
        auto* data = dynamic_cast<wxOwnerDrawnComboBox*>(d.Window(IDC_MLI_DATA));
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(ChooseListEntry(*data, "T (4 x 3 x 2)"));
        ClickLabel(d, "OK");
    });
    std::string sText;
    ModalAnswer split("Import 3-D", [&](wxDialog& d) {
        PumpEvents(5);
        // The label is wrapped to the dialog's width.
        if (auto* t = dynamic_cast<wxStaticText*>(d.FindWindow("38262"))) {
            sText = t->GetLabel().utf8_string();
            std::replace(sText.begin(), sText.end(), '\n', ' ');
        }
        Shot("6-matlab-import-3d");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import 3-D", "Matlab..."}));
    PumpUntil([&] { return split.Done(); });
    EXPECT_EQ(sText, "You have just selected a 3-D import data source, read as 4 rows and 6 columns. Now "
                     "select how to map these data into a 3-D data table.");
    EXPECT_TRUE(WaitFor("the imported table", [&] { return frame->GetActiveEditorDoc() != nullptr; }));
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    auto* t3 = dynamic_cast<CRaw3DData*>(doc->GetRawData());
    ASSERT_NE(t3, nullptr);
    EXPECT_EQ(t3->GetNumPriVars(), 2);
    EXPECT_EQ(t3->GetNumSecVars(), 3);
    EXPECT_EQ(t3->GetNumPriSams(), 4);
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

} // namespace
} // namespace test
