// The data exports' option dialogs in the main window, reached through the menu bar by their
// labels: File > Export... as "Veltrane ASCII" shows "Export Veltrane ASCII" (the Y set only with
// "Export Y matrix"), as "JCAMP-DX" the "JCAMP-DX Export" sheet (Y on "(none)", the table form for
// evenly spaced names); OK writes the file, which is read back. A PNG of each step goes to
// build/test-screens/.

#include "FormatWalk.h"

#include "appcore/ProgramClasses.h"
#include "editing/EditorExport.h"
#include "editing/StdEditorDoc.h"
#include "filedlg/FileFilter.h"
#include "impexp/ImpExpHandler.h"
#include "impexpdlg/JcampExportDlg.h"
#include "impexpdlg/OldExportDlg.h"
#include "matrix/Matrix.h"
#include "scopes/ScopeInfo.h"
#include "sets/Set.h"
#include "support/ui/UserWalk.h"
#include "ui/impexp/FormatDialogsWx.h"
#include "ui/impexp/JcampExportDlgWx.h"
#include "ui/impexp/OldExportDlgWx.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <fstream>
#include <sstream>

namespace test {
namespace {

// Each test drives the real export path from the menu: it registers the type and path the file
// chooser will answer with, then a ModalAnswer for the expected dialog title, and last picks File
// > Export... from the menu. The lambda runs while the dialog is open, checks and sets its
// controls and clicks OK, so the file can be read once ChooseMenu has returned. That order
// matters, since both answers must be in place before the menu opens anything. The tests share the
// table opened by the constructor, whose evenly spaced variable names are what the text searches
// look for.
class DataExportUiTest : public FormatWalkFixture {
protected:
    DataExportUiTest()
    {
        // Eight spectra variables named 1100, 1102, ... over four samples.
        table = OpenSavedTable(
            "spectra.00D", 8, 4, [](int32_t j, int32_t i) { return float(j * 0.1 + i); }, true,
            [](CStdEditorDoc& d) {
                CMatrix* m = d.GetRawData()->GetRawDataMatrix();
                // j counts variables from 1 while the name list is indexed from 0, so j = 1 names
                // entry 0 "1100" and j = 8 names entry 7 "1112". The step of 2 keeps the names
                // evenly spaced, which the JCAMP-DX test needs for its XYData form.
                for (int32_t j = 1; j <= 8; ++j)
                    m->GetColNames()[size_t(j - 1)]->SetName(std::to_string(1098 + 2 * j).c_str());
            });
    }
    // An empty result from SaveScreenshot counts as a failed check but does not stop the walk.
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("dataexp-" + s).empty()); }

    CStdEditorDoc* table = nullptr;
};

TEST_F(DataExportUiTest, VeltraneAsciiAsksTheSetsAndWritesTheFile)
{
    // The table is opened in the constructor, where GoogleTest's ASSERT macros can't be used, so
    // each test checks the pointer before going on.
    ASSERT_NE(table, nullptr);
    const std::string out = tmp.File("spectra.INP");
    ExportAs("Veltrane ASCII", out);
    // Set only inside the lambda, so the check after the menu call fails if the dialog never
    // appeared. An ASSERT that fails in the lambda leaves just the lambda, not the test body.
    bool bSeen = false;
    ModalAnswer answer("Export Veltrane ASCII", [&](wxDialog& dlg) {
        bSeen = true;
        auto& d = dynamic_cast<COldExportDlgWx&>(dlg);
        PumpEvents(5);
        EXPECT_FALSE(d.Window(IDC_VEXP_YSET)->IsEnabled());
        // Define is disabled here because no set editor runner is installed; the next test
        // installs one and finds the same button enabled.
        EXPECT_FALSE(d.Window(IDC_VEXP_DEFINE_X)->IsEnabled());
        EXPECT_NE(FindByLabel(d, "Name: spectra"), nullptr);
        Shot("1-veltrane-ascii");
        ASSERT_TRUE(SetCheckBox(d, "Export Y matrix", true));
        EXPECT_TRUE(WaitFor("the Y set enabled", [&] { return d.Window(IDC_VEXP_YSET)->IsEnabled(); }));
        Shot("2-veltrane-ascii-with-y");
        // Unticked again so that OK exports the X set alone, after the tick has shown that it
        // enables the Y set.
        ASSERT_TRUE(SetCheckBox(d, "Export Y matrix", false));
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export..."}));
    EXPECT_TRUE(bSeen);
    PumpEvents(5);
    const std::string text = ReadAll(out);
    // ReadAll gives an empty string for a file that can't be opened, so this also catches an
    // export that wrote nothing.
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.find("1100"), std::string::npos) << text.substr(0, 200);
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

TEST_F(DataExportUiTest, DefineBesideTheXSetTakesTheNewSetIntoTheExport)
{
    ASSERT_NE(table, nullptr);
    // The set editor (a dialog of its own library) answers with a new set of the last two spectra.
    int nAsked = 0;
    // Stands in for the set editor while the export dialog is open. The runner holds nAsked by
    // reference, so it must not be called after this test has ended.
    SetSetEditorRunner([&](const SSetEditorRequest& r, SSetEditorAnswer& a) {
        ++nAsked;
        EXPECT_EQ(r.nDefaultSetType, SET_ANYVARS);
        auto p = std::make_unique<CSet>("7-8");
        p->SetSetType(SET_ANYVARS);
        p->SetSetName("Tail");
        // The set is complete before the move, as p is null afterwards. Being appended, it is the
        // last set and its number counted from 1 equals the size of the list, which is what the
        // default X set is compared with at the end.
        r.pScope->GetVarSets().push_back(std::move(p));
        a.bSetsChanged = true;
        // Must match the name given to the new set, because the dialog's X set box is later
        // expected to show it.
        a.sChosenSetName = "Tail";
        return true;
    });
    const std::string out = tmp.File("tail.INP");
    ExportAs("Veltrane ASCII", out);
    std::string sChosen;
    ModalAnswer answer("Export Veltrane ASCII", [&](wxDialog& dlg) {
        auto& d = dynamic_cast<COldExportDlgWx&>(dlg);
        PumpEvents(5);
        ASSERT_TRUE(d.Window(IDC_VEXP_DEFINE_X)->IsEnabled());
        EXPECT_FALSE(d.Window(IDC_VEXP_DEFINE_Y)->IsEnabled()) << "Y only with Export Y matrix";
        // The wait ends once the runner has counted a call; the later check for exactly 1 makes
        // sure that the click did not open the editor twice.
        ASSERT_TRUE(
            ClickUntil(*d.Window(IDC_VEXP_DEFINE_X), "the set editor asked", [&] { return nAsked > 0; }));
        PumpEvents(5);
        // If the control is not a CSetComboBox, sChosen stays empty and the comparison with "Tail"
        // fails after the dialog has closed.
        if (auto* c = dynamic_cast<CSetComboBox*>(d.Window(IDC_VEXP_XSET)))
            sChosen = c->GetSelectedSetName();
        Shot("5-veltrane-ascii-defined");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export..."}));
    PumpEvents(5);
    // Removes the runner with its reference to the local counter. The fixture does not do this,
    // and a runner left in place would also enable Define in tests that expect it disabled.
    SetSetEditorRunner({});
    EXPECT_EQ(nAsked, 1);
    EXPECT_EQ(sChosen, "Tail");
    const std::string text = ReadAll(out);
    // Set "7-8" covers the variables named 1110 and 1112, so the last name must be in the file and
    // the first, 1100, must not.
    EXPECT_NE(text.find("1112"), std::string::npos) << text.substr(0, 300);
    EXPECT_EQ(text.find("1100"), std::string::npos) << "only the new set's variables";
    // The table keeps the new set as its default X set.
    EXPECT_EQ(table->GetRawData()->GetDefXVarSet(), int32_t(table->GetRawData()->GetVarSets().size()));
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

TEST_F(DataExportUiTest, JcampDxSheetStartsWithoutYAndWritesEvenSpectraAsXYData)
{
    ASSERT_NE(table, nullptr);
    const std::string out = tmp.File("spectra.jdx");
    ExportAs("JCAMP-DX", out);
    bool bSeen = false;
    ModalAnswer answer("JCAMP-DX Export", [&](wxDialog& dlg) {
        bSeen = true;
        auto& d = dynamic_cast<CJcampExportDlgWx&>(dlg);
        PumpEvents(5);
        // The box is read through wxItemContainer for its entries and as wxOwnerDrawnComboBox for
        // its selection. Entry 0 being selected means no Y set is exported, which is why the file
        // must have no ##CONCENTRATIONS= record.
        auto* y = dynamic_cast<wxItemContainer*>(d.Window(IDC_JXP_YSET));
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(y->GetString(0), "(none)");
        EXPECT_EQ(dynamic_cast<wxOwnerDrawnComboBox*>(d.Window(IDC_JXP_YSET))->GetSelection(), 0);
        Shot("3-jcamp-sets");
        // The page is brought to the front before its controls are used, and events are pumped so
        // that it is laid out by then.
        ASSERT_TRUE(ClickTab(*d.Notebook(), "File Info"));
        PumpEvents(5);
        EXPECT_TRUE(d.Window(IDC_JXP_FORMAT)->IsEnabled());
        // This choice is what the ##XYDATA= check on the written file confirms, as the typed title
        // is confirmed by ##TITLE=.
        ASSERT_TRUE(ChooseListEntry(*d.Window(IDC_JXP_FORMAT), "XYData"));
        ASSERT_TRUE(TypeInto(*d.Window(IDC_JXP_TITLE), "Four spectra"));
        Shot("4-jcamp-file-info");
        ASSERT_TRUE(ClickTab(*d.Notebook(), "Sample Info"));
        PumpEvents(5);
        EXPECT_FALSE(d.Window(IDC_JXP_TEXT)->IsEnabled());
        Shot("5-jcamp-sample-info");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export..."}));
    EXPECT_TRUE(bSeen);
    PumpEvents(5);
    const std::string text = ReadAll(out);
    EXPECT_NE(text.find("##TITLE=Four spectra"), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("##XYDATA="), std::string::npos);
    EXPECT_EQ(text.find("##CONCENTRATIONS="), std::string::npos);
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

} // namespace
} // namespace test
