// The spectrum imports' folder dialog in the main window, reached through the menu bar by its
// labels: File > Import > JCAMP-DX... lists a typed folder's files, a Ctrl-click on a file of
// another X range leaves it unselected and grey, and OK imports the chosen file; each format's
// dialog opens from its menu entry. A PNG of each step goes to build/test-screens/.

#include "FormatWalk.h"

#include "appcore/ImportFolders.h"
#include "appcore/ProgramClasses.h"
#include "datatable/RawData.h"
#include "editing/StdEditorDoc.h"
#include "impexp/ImpExpHandler.h"
#include "support/ui/UserWalk.h"
#include "tests/ui/MenuDialogs.h"
#include "ui/impexp/FormatDialogsWx.h"
#include "ui/impexp/SpectrumFolderDlgWx.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

namespace test {
namespace {

const std::string kSpectra = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/spectra";

class SpectrumFolderUiTest : public FormatWalkFixture {
protected:
    SpectrumFolderUiTest() { ClearLastImportFolders(); }
    ~SpectrumFolderUiTest() override { ClearLastImportFolders(); }
    static void Shot(const std::string& s) { EXPECT_FALSE(SaveScreenshot("impexp-" + s).empty()); }
    /// Clicks the list's entry named `sName` (with Ctrl, or Shift, held when `bCtrl`, `bShift`).
    static void ClickEntry(CSpectrumFolderDlgWx& d, const std::string& sName, bool bCtrl, bool bShift = false)
    {
        wxListCtrl* list = d.List();
        const long i = list->FindItem(-1, wxString::FromUTF8(sName));
        ASSERT_GE(i, 0) << sName;
        wxRect r;
        ASSERT_TRUE(list->GetItemRect(i, r));
        const wxPoint p = list->ClientToScreen(wxPoint(r.x + 20, r.y + r.height / 2));
        wxUIActionSimulator sim;
        sim.MouseMove(p);
        PumpEvents(3);
        if (bCtrl)
            sim.KeyDown(WXK_CONTROL);
        if (bShift)
            sim.KeyDown(WXK_SHIFT);
        sim.MouseClick();
        if (bShift)
            sim.KeyUp(WXK_SHIFT);
        if (bCtrl)
            sim.KeyUp(WXK_CONTROL);
        PumpEvents(10);
    }
    static bool Selected(CSpectrumFolderDlgWx& d, const std::string& sName)
    {
        const long i = d.List()->FindItem(-1, wxString::FromUTF8(sName));
        return i >= 0 && d.List()->GetItemState(i, wxLIST_STATE_SELECTED) != 0;
    }
};

TEST_F(SpectrumFolderUiTest, JcampListsAFolderGreysAnotherXRangeAndImportsTheChosenFile)
{
    bool bSeen = false;
    ModalAnswer answer("JCAMP-DX Import", [&](wxDialog& dlg) {
        bSeen = true;
        auto& d = dynamic_cast<CSpectrumFolderDlgWx&>(dlg);
        PumpEvents(5);
        EXPECT_FALSE(d.Window(wxID_OK)->IsEnabled());
        Shot("jcamp-1-open");
        // The folder typed, then Enter: the check lists it.
        ASSERT_TRUE(TypeInto(*d.Window(IDC_SPF_FOLDER), kSpectra));
        wxUIActionSimulator sim;
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(Becomes(
            "the files listed", [&] { return d.List()->GetItemCount(); }, 11));
        EXPECT_EQ(d.List()->GetItemText(0).utf8_string(), "jcamp_affn");
        EXPECT_EQ(d.List()->GetItemText(0, 1).utf8_string(), "20");
        Shot("jcamp-2-listed");
        ClickEntry(d, "jcamp_affn", false);
        EXPECT_TRUE(WaitFor("jcamp_affn selected", [&] { return Selected(d, "jcamp_affn"); }));
        EXPECT_TRUE(d.Window(wxID_OK)->IsEnabled());
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(d.Window(IDC_SPF_FORMAT))->GetValue(), "XYData");
        ClickEntry(d, "jcamp_pac", true);
        // The click has arrived once the file's title shows.
        EXPECT_TRUE(Becomes(
            "the title",
            [&] { return dynamic_cast<wxTextCtrl*>(d.Window(IDC_SPF_TITLE))->GetValue().utf8_string(); },
            std::string("jcamp_pac.jdx")));
        EXPECT_TRUE(Selected(d, "jcamp_affn"));
        EXPECT_FALSE(Selected(d, "jcamp_pac"));
        const long pac = d.List()->FindItem(-1, "jcamp_pac");
        EXPECT_EQ(d.List()->GetItemTextColour(pac), wxColour(128, 128, 128));
        Shot("jcamp-3-pac-greyed");
        ClickLabel(d, "OK");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "JCAMP-DX..."}));
    EXPECT_TRUE(bSeen);
    EXPECT_TRUE(WaitFor("the imported table", [&] { return frame->GetActiveEditorDoc() != nullptr; }));
    CStdEditorDoc* doc = frame->GetActiveEditorDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRawData()->GetNumVar(), 20);
    EXPECT_EQ(doc->GetRawData()->GetNumSam(), 1);
    EXPECT_EQ(GetLastImportFolder("JCAMPDX"), kSpectra);
    Shot("jcamp-4-imported");
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

// The first click into the list leaves the folder field, whose check must not list the same
// folder anew: a new list would forget the clicked entry, and a Shift-click would then select
// only the two entries clicked instead of the run between them.
TEST_F(SpectrumFolderUiTest, AShiftClickAfterTheFirstClickSelectsTheRunBetween)
{
    ModalAnswer answer("JCAMP-DX Import", [&](wxDialog& dlg) {
        auto& d = dynamic_cast<CSpectrumFolderDlgWx&>(dlg);
        PumpEvents(5);
        ASSERT_TRUE(TypeInto(*d.Window(IDC_SPF_FOLDER), kSpectra));
        wxUIActionSimulator sim;
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(Becomes(
            "the files listed", [&] { return d.List()->GetItemCount(); }, 11));
        // the focus in the field, as after typing there
        d.Window(IDC_SPF_FOLDER)->SetFocus();
        PumpEvents(5);
        ASSERT_EQ(wxWindow::FindFocus(), d.Window(IDC_SPF_FOLDER));
        // three files of one X range, one after the other
        ClickEntry(d, "jcamp_dif", false);
        ClickEntry(d, "jcamp_dup", false, true);
        EXPECT_TRUE(WaitFor("jcamp_dup selected", [&] { return Selected(d, "jcamp_dup"); }));
        for (const char* name : {"jcamp_dif", "jcamp_difdup", "jcamp_dup"})
            EXPECT_TRUE(Selected(d, name)) << name;
        EXPECT_FALSE(Selected(d, "jcamp_affn"));
        Shot("jcamp-6-shift-run");
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "JCAMP-DX..."}));
    for (const auto& b : hooks.boxes)
        ADD_FAILURE() << "message shown: " << b.text;
}

TEST_F(SpectrumFolderUiTest, AMissingFolderIsRefusedAndEmptiesTheList)
{
    ModalAnswer answer("JCAMP-DX Import", [&](wxDialog& dlg) {
        auto& d = dynamic_cast<CSpectrumFolderDlgWx&>(dlg);
        PumpEvents(5);
        // Typed, then Enter: the check refuses the folder.
        ASSERT_TRUE(TypeInto(*d.Window(IDC_SPF_FOLDER), kSpectra + "/none"));
        wxUIActionSimulator sim;
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(WaitFor("the refusal", [&] { return !hooks.boxes.empty(); }));
        EXPECT_EQ(hooks.boxes.back().text, kSpectra + "/none\nFolder not found.");
        EXPECT_EQ(d.List()->GetItemCount(), 0);
        EXPECT_FALSE(d.List()->IsEnabled());
        EXPECT_EQ(wxWindow::FindFocus(), d.Window(IDC_SPF_FOLDER));
        Shot("jcamp-5-folder-not-found");
        ClickLabel(d, "Cancel");
    });
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Import", "JCAMP-DX..."}));
    EXPECT_EQ(frame->GetActiveEditorDoc(), nullptr);
}

TEST_F(SpectrumFolderUiTest, EachSpectrumImportOpensItsDialogFromTheMenuBar)
{
    const std::vector<SMenuDialog> items = {
        {{"File", "Import", "GRAMS..."}, "GRAMS32 Import", "grams"},
        {{"File", "Import", "CLASS-PA & SpectrOn..."}, "CLASS-PA & SpectrOn Import", "guidedwave"},
        {{"File", "Import", "Indico..."}, "Indico Import", "spectral"},
        {{"File", "Import 3-D", "F3D..."}, "F3D Import", "f3d"},
    };
    ASSERT_NO_FATAL_FAILURE(OpenAndCancelEach(*frame, items, "Browse...", Shot));
    EXPECT_EQ(frame->GetActiveEditorDoc(), nullptr);
}

} // namespace
} // namespace test
