// A result viewer's lists, bars and status panes walked through the menu bar by label: Window >
// Identification lists the active pane's curves, View > Raw Data opens and closes the result's
// table, View > Outlier List shows the object warnings, Window > Warning List docks the text
// warnings, File > Export Model asks its format; the status bar shows the warnings and "R/W".
// PNGs go to build/test-screens/.

#include "ShellFixture.h"

#include "appcore/ProgramClasses.h"
#include "impexp/AsciiModExport.h"
#include "impexp/ExportModChoice.h"
#include "impexp/NsasExport.h"
#include "impexp/TrackerExport.h"
#include "impexp/V5ModExport.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/ShellBars.h"
#include "ui/shell/ShellServices.h"
#include "ui/viewer/PlotIdentBarWx.h"
#include "ui/viewer/ViewerWx.h"
#include "ui/viewer/WarningListsWx.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/docmdi.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/statusbr.h>

namespace test {
namespace {

/// The small PCA with two object warnings on sample 2, which give two text warnings.
std::unique_ptr<CResData> PcaWithWarnings()
{
    auto r = SmallPca();
    AddSampleTwoWarnings(*r, {102, 121});
    return r;
}

/// Export dialogs that record the format asked and cancel.
struct SCancelExports : CAsciiModChooser, CV5ModChooser, CNsasChooser, CTrackerChooser {
    bool ChooseAsciiMod(const SAsciiModOffer&, SAsciiModChoice&) override { return Ask("ascii"); }
    bool ChooseV5Mod(const SV5ModOffer&, SV5ModChoice&) override { return Ask("v5"); }
    bool ChooseNsas(const SNsasOffer&, SNsasChoice&) override { return Ask("nsas"); }
    bool ChooseTracker(const STrackerOffer&, STrackerChoice&) override { return Ask("tracker"); }
    bool Ask(const char* s)
    {
        asked.push_back(s);
        return false;
    }
    std::vector<std::string> asked;
};

class ViewerListsShellTest : public ShellFixture {
protected:
    ViewerListsShellTest() { RegisterProgramClasses(); }
    ~ViewerListsShellTest() override { shell::SetModelExportChoosers({}); }

    wxDocMDIChildFrame* Open(std::unique_ptr<CResData> r, const char* sName)
    {
        EXPECT_NE(core->NewViewerDocument(std::move(r), sName), nullptr);
        PumpEvents(10);
        // The window takes the keyboard as after a click on its title.
        frame->Raise();
        frame->SetFocus();
        PumpEvents(5);
        return dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    }
    wxMenuItem* Item(const std::vector<std::string>& path)
    {
        wxMenuItem* i = FindMenuPath(*frame, path);
        if (i && i->GetMenu())
            i->GetMenu()->UpdateUI();
        return i;
    }
    void ExpectNoBox()
    {
        for (const auto& b : hooks.boxes)
            ADD_FAILURE() << "box: " << b.text;
    }
    std::string Pane(int n) { return frame->GetStatusBar()->GetStatusText(n).utf8_string(); }
};

TEST_F(ViewerListsShellTest, TheResultsListsBarsAndStatusPanesFromTheMenuBar)
{
    wxDocMDIChildFrame* viewer = Open(PcaWithWarnings(), "pca");
    ASSERT_NE(viewer, nullptr);
    auto* view = dynamic_cast<CViewerWxView*>(viewer->GetView());
    ASSERT_NE(view, nullptr);
    // The status bar: the text warnings' count and the read-write state.
    EXPECT_EQ(Pane(3), "2 Warnings");
    EXPECT_EQ(Pane(4), "R/W");
    EXPECT_GT(frame->GetStatusBar()->GetStatusWidth(3), 0);

    // Window > Identification: the bar lists the active pane's curves, the item is checked.
    auto* ident = CPlotIdentBarWx::Current();
    ASSERT_NE(ident, nullptr);
    ASSERT_NE(Item({"Window", "Identification"}), nullptr);
    EXPECT_FALSE(Item({"Window", "Identification"})->IsChecked());
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Identification"}));
    PumpEvents(10);
    EXPECT_TRUE(ident->IsShownOnScreen());
    EXPECT_TRUE(Item({"Window", "Identification"})->IsChecked());
    wxListCtrl* list = ident->GetList();
    ASSERT_GT(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetItemText(0, 0).Trim(false), "1");
    // A result not saved yet is named by its title.
    EXPECT_EQ(list->GetItemText(0, 2), "RESULT1");
    EXPECT_FALSE(SaveScreenshot("shell-viewer-identification").empty());
    // Its popup closes it and the user's wish goes with it.
    {
        PopupAnswer popup([&](wxMenu& m) { ChoosePopupItem(m, {"Close"}); });
        Click(*list, 3);
        PumpUntil([&] { return popup.Done(); });
    }
    PumpEvents(10);
    EXPECT_FALSE(core->GetCtrlBar(CAppCore::VwPlotIdentificationBar).IsEnabled());
    EXPECT_FALSE(ident->IsShownOnScreen());

    // View > Outlier List shows the object warnings.
    {
        bool bShown = false;
        ModalAnswer answer("Outlier List", [&](wxDialog& d) {
            bShown = true;
            SaveScreenshot("shell-viewer-outlier-list");
            d.EndModal(wxID_CANCEL);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"View", "Outlier List..."}));
        PumpUntil([&] { return answer.Done(); });
        EXPECT_TRUE(bShown);
    }
    // A PCA has no curve-resolution messages.
    ASSERT_NE(Item({"View", "MCR Message List..."}), nullptr);
    EXPECT_FALSE(Item({"View", "MCR Message List..."})->IsEnabled());

    // Window > Warning List docks the text warnings bar at the result's first warning.
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Warning List"}));
    PumpEvents(10);
    auto* warnBar = dynamic_cast<CTextWarnBarWx*>(frame->GetBars().GetBar(CAppCore::VwTextWarningsBar));
    ASSERT_NE(warnBar, nullptr);
    EXPECT_TRUE(warnBar->IsShownOnScreen());
    EXPECT_EQ(warnBar->GetModel().GetResData(), view->GetModel()->GetViewer().GetResult());
    EXPECT_TRUE(Item({"Window", "Warning List"})->IsChecked());
    EXPECT_FALSE(SaveScreenshot("shell-viewer-warning-list").empty());
    ASSERT_TRUE(ChooseMenu(*frame, {"Window", "Warning List"}));
    PumpEvents(10);
    EXPECT_FALSE(warnBar->IsShownOnScreen());

    // File > Export Model: a PCA offers ASCII-MOD, V5 Model and Tracker.
    SCancelExports exports;
    shell::SetModelExportChoosers({&exports, &exports, &exports, &exports});
    for (const char* s : {"ASCII-MOD...", "V5 Model...", "Tracker..."}) {
        ASSERT_NE(Item({"File", "Export Model", s}), nullptr) << s;
        EXPECT_TRUE(Item({"File", "Export Model", s})->IsEnabled()) << s;
    }
    for (const char* s : {"NSAS...", "Vision..."})
        EXPECT_FALSE(Item({"File", "Export Model", s})->IsEnabled()) << s;
    ASSERT_TRUE(ChooseMenu(*frame, {"File", "Export Model", "V5 Model..."}));
    PumpEvents(3);
    EXPECT_EQ(exports.asked, std::vector<std::string>{"v5"});

    // View > Raw Data opens the result's table in a tab of its own; again closes it.
    ASSERT_TRUE(ChooseMenu(*frame, {"View", "Raw Data"}));
    PumpEvents(10);
    wxMDIChildFrame* raw = frame->GetActiveChild();
    ASSERT_NE(raw, viewer);
    EXPECT_NE(raw->GetTitle().Find("RESULT1 - Raw Data"), wxNOT_FOUND) << raw->GetTitle();
    EXPECT_FALSE(SaveScreenshot("shell-viewer-raw-data").empty());
    // The table's panes take the fields the viewer's had.
    EXPECT_NE(Pane(3), "2 Warnings");
    EXPECT_NE(Pane(4), "R/W");
    viewer->Activate();
    PumpEvents(10);
    ASSERT_EQ(frame->GetActiveChild(), viewer);
    EXPECT_TRUE(Item({"View", "Raw Data"})->IsChecked());
    ASSERT_TRUE(ChooseMenu(*frame, {"View", "Raw Data"}));
    PumpEvents(10);
    EXPECT_FALSE(Item({"View", "Raw Data"})->IsChecked());
    EXPECT_EQ(frame->GetActiveChild(), viewer);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(ViewerListsShellTest, AResultTabOverATableClearsItsPanesOnceTheTabBarIsSized)
{
    const int nBefore = GtkWarningCount();
    ASSERT_NE(OpenSavedTable(
                  "table.00D", 3, 6, [](int32_t j, int32_t i) { return float(j * i); }, true),
              nullptr);
    PumpEvents(10);
    wxStatusBar* bar = frame->GetStatusBar();
    // The table's own panes: "Lock: Off", "Value: ..." and "Size: 6 x 3".
    auto tablePanes = [&] {
        std::vector<std::string> v;
        for (int i = CMainFrame::NUM_PANES; i < bar->GetFieldsCount(); ++i)
            for (const char* head : {"Lock:", "Value:", "Size:"})
                if (Pane(i).rfind(head, 0) == 0)
                    v.push_back(Pane(i));
        return v;
    };
    EXPECT_EQ(tablePanes().size(), 3u);
    wxDocMDIChildFrame* viewer = Open(SmallPca(), "pca");
    ASSERT_NE(viewer, nullptr);
    PumpEvents(10);
    SaveScreenshot("shell-viewer-over-table-panes");
    EXPECT_EQ(tablePanes(), std::vector<std::string>{});
    EXPECT_EQ(GtkWarningCount() - nBefore, 0);
}

TEST_F(ViewerListsShellTest, SavePlotWritesThePanesPictureUnderTheChosenName)
{
    wxDocMDIChildFrame* viewer = Open(SmallPca(), "pca");
    ASSERT_NE(viewer, nullptr);
    auto* view = dynamic_cast<CViewerWxView*>(viewer->GetView());
    ASSERT_NE(view, nullptr);
    wxWindow* pane = view->GetPlotWindow();
    ASSERT_NE(pane, nullptr);
    const std::string png = tmp.File("plot.png"), bmp = tmp.File("plot.bmp");
    {
        ModalAnswer save("Save Plot", [&](wxDialog&) {
            SaveScreenshot("shell-viewer-save-plot-dialog");
            TypeFilePath(png);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save Plot..."}));
        PumpUntil([&] { return save.Done(); });
    }
    PumpEvents(5);
    ASSERT_TRUE(std::filesystem::is_regular_file(png));
    EXPECT_FALSE(std::filesystem::exists(bmp));
    wxImage img;
    ASSERT_TRUE(img.LoadFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(img.GetSize(), pane->GetClientSize());
    // A name without extension takes the chosen type's: here the first, BMP.
    {
        ModalAnswer save("Save Plot", [&](wxDialog&) { TypeFilePath(tmp.File("plot")); });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save Plot..."}));
        PumpUntil([&] { return save.Done(); });
    }
    PumpEvents(5);
    ASSERT_TRUE(std::filesystem::is_regular_file(bmp));
    EXPECT_EQ(std::filesystem::file_size(bmp),
              58u + 4u * static_cast<uintmax_t>(pane->GetClientSize().x * pane->GetClientSize().y));
    ExpectNoBox();
    // A pane shown as a table saves no picture.
    ASSERT_TRUE(ChooseMenu(*frame, {"View", "Numerical"}));
    PumpEvents(5);
    wxMenuItem* item = Item({"File", "Save Plot..."});
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsEnabled());
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST_F(ViewerListsShellTest, SavePlotAsksBeforeReplacingAndReplacesOnlyFiles)
{
    DialogWatchdog watchdog;
    wxDocMDIChildFrame* viewer = Open(SmallPca(), "pca");
    ASSERT_NE(viewer, nullptr);
    const std::string png = tmp.File("kept.png"), pipe = tmp.File("pipe.png"), stem = tmp.File("pipe");
    WriteFileBytes(png, "not a picture");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Each name is refused and the program's chooser shows again with it, on the type the user
    // chose (the first, BMP, when none was) and in the typed name's folder: then Cancel.
    const struct {
        const std::string& sTyped;
        int nAnswer; ///< the answer to the question, 0: none asked
        std::string sTold;
        std::string sType; ///< the type chosen before the name is typed, "": none
        int nTypeAgain;
        std::string sNameAgain;
    } cases[] = {
        {png, plat::IDNO, tmp.File("kept") + "\nThis file already exists.\n\nReplace the existing file?", "",
         0, "kept.png"},
        {pipe, 0, pipe + "\nThe above is not a file and cannot be replaced.", "", 0, "pipe.png"},
        {stem, 0, pipe + "\nThe above is not a file and cannot be replaced.", "portable network graphics", 3,
         "pipe"},
    };
    int nShot = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sTyped);
        hooks.boxes.clear();
        if (c.nAnswer)
            hooks.AnswerNextBox(c.nAnswer);
        bool bOurs = false, bAgain = false;
        int nTypeAgain = -1;
        std::string sFolderAgain, sNameAgain;
        // The second showing, once the name was refused.
        ModalAnswer again(
            "Save Plot",
            [&](wxDialog& d) {
                bAgain = true;
                PumpEvents(5);
                SaveScreenshot("shell-viewer-save-plot-refused-" + std::to_string(nShot++));
                if (auto* fd = dynamic_cast<wxFileDialog*>(&d)) {
                    nTypeAgain = fd->GetFilterIndex();
                    sFolderAgain = fd->GetDirectory().utf8_string();
                    sNameAgain = fd->GetFilename().utf8_string();
                }
                EndDialog(d, false);
            },
            [&](wxDialog&) { return !hooks.boxes.empty(); });
        ModalAnswer save("Save Plot", [&](wxDialog& d) {
            bOurs = dynamic_cast<CFileChooserWx*>(&d) != nullptr;
            if (!c.sType.empty()) {
                EXPECT_TRUE(ChooseFileType(d, c.sType));
                PumpEvents(5);
            }
            TypeFilePath(c.sTyped);
        });
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Save Plot..."}));
        PumpUntil([&] { return again.Done(); });
        PumpEvents(10);
        EXPECT_TRUE(bOurs) << "not the program's chooser";
        EXPECT_TRUE(bAgain) << "the chooser did not show again";
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, c.sTold);
        if (c.nAnswer) {
            EXPECT_EQ(plat::DefaultButton(hooks.boxes[0].type), plat::IDNO) << "Return keeps the file";
        }
        EXPECT_EQ(nTypeAgain, c.nTypeAgain);
        EXPECT_EQ(sFolderAgain, std::filesystem::path(png).parent_path().string());
        EXPECT_EQ(sNameAgain, c.sNameAgain);
    }
    EXPECT_EQ(ReadFileBytes(png), "not a picture");
    struct stat st {};
    ASSERT_EQ(stat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

} // namespace
} // namespace test
