// The main window's bars, start-up context, Results, Window, help and printing state under Xvfb.

#include "ui/shell/Shell.h"

#include "ShellFixture.h"

#include "../../setup/PredFixture.h"

#include "appcore/AppCommands.h"
#include "appcore/StartupContext.h"
#include "editing/StdEditorDoc.h"
#include "grid/GridCommands.h"
#include "impexp/AsciiModExport.h"
#include "platform/File.h"
#include "platform/helpbook/HelpBook.h"
#include "store/Directory.h"
#include "store/FIB.h"
#include "store/User.h"
#include "store/UserDefs.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/GridWnd.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/ShellServices.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/docmdi.h>
#include <wx/fileconf.h>
#include <wx/html/helpctrl.h>
#include <wx/radiobut.h>

#include <filesystem>

namespace test {
namespace {

// Runs the shell several times over one data root. Start logs in to a new core, makes the shell
// and its frame, loads the stored context and shows the window; Stop closes the window, which
// stores the context, and drops all three. A test that calls Start, Stop and Start again therefore
// sees what the first run left behind. The tests drive the frame by commands, scripted box answers
// and replaced choosers, then compare the open paths, the bars and the core's state.
class ShellServicesTest : public testing::Test {
protected:
    // Only the home and the data root are made here; there is no core, shell or frame until a test
    // calls Start. The current directory is noted first, as a test or a restored context may
    // change it.
    ShellServicesTest() : cwd(std::filesystem::current_path())
    {
        CUser::SetHashLimits(1, 8192);
        UseHomeIn(tmp);
        root = tmp.path().string() + "/data/";
        CreateDataRoot(root, "Anna Berg");
    }
    ~ShellServicesTest() override
    {
        // Does nothing when the test has already stopped its last run, since the core is null
        // then.
        Stop();
        // The choosers are lambdas with references to the locals of the test that set them, so
        // none may stay installed for the next test.
        shell::SetResultsChooser({});
        // Set hands back the config object it replaces, here the file config made by UseHomeIn,
        // and the caller must delete it. This happens in the destructor's body, while the
        // temporary folder that holds its file still exists.
        delete wxConfigBase::Set(nullptr);
        // The current directory belongs to the whole process, so later tests would otherwise begin
        // in this test's folder.
        std::filesystem::current_path(cwd);
    }
    /// A core with `user` logged in and a main frame shown as at start-up.
    CMainFrame* Start(const std::string& user = "Anna Berg", bool bOpenDocs = true)
    {
        LoginShell(root, core, shell, frame, user);
        // Comes after the login and the making of the frame, because the context is the user's own
        // and its documents open in that frame, and before the window shows. With bOpenDocs false
        // the documents of the last run stay closed.
        LoadStartupContext(*core, bOpenDocs);
        frame->InitialShowWindow();
        PumpEvents();
        return frame;
    }
    /// Closes the main window as the user would (which stores the context), then ends the run.
    void Stop() { StopShell(core, shell, frame); }
    // Saves a new table of 3 variables by 2 samples and gives its path with links resolved, so
    // that it can be compared as text with the paths of open documents. canonical needs an
    // existing file, so it runs after the save.
    std::string TableFile(const std::string& name)
    {
        const std::string p = tmp.File(name);
        CStdEditorDoc doc;
        doc.CreateGridData(3, 2, true);
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return std::filesystem::canonical(p).string();
    }
    // The paths run from the document activated longest ago to the active one, which is last.
    // Child windows without a core document are left out. Call it only between Start and Stop, as
    // the frame is null otherwise.
    std::vector<std::string> OpenPaths() const
    {
        std::vector<std::string> v;
        for (wxMDIChildFrame* f : frame->GetChildrenByActivation())
            if (CCoreDoc* d = CMainFrame::CoreDocOf(f))
                v.push_back(d->GetPathName());
        return v;
    }
    // Tells whether the bar is on the screen now. IsEnabled of the core's bar is the user's wish
    // instead; a wanted bar can still be hidden because the active document is of another kind.
    bool Shown(CAppCore::CtrlBar n) { return frame->GetBars().GetPane(n).IsShown(); }

    TempDir tmp;
    ScriptedHooks hooks;
    std::string root;
    // Declared before the shell, which is built on it, so that the shell is also destroyed first.
    std::unique_ptr<CWxCore> core;
    std::unique_ptr<CShell> shell;
    // Not owned here: the shell makes it, and StopShell sets it back to null.
    CMainFrame* frame = nullptr;
    std::filesystem::path cwd;
};

TEST_F(ShellServicesTest, DefaultBarsFollowTheActiveDocument)
{
    Start();
    EXPECT_TRUE(core->GetCtrlBar(CAppCore::GnToolBar).IsEnabled());
    EXPECT_FALSE(core->GetCtrlBar(CAppCore::VwDrawToolBar).IsEnabled());
    EXPECT_FALSE(core->GetCtrlBar(CAppCore::VwTextWarningsBar).IsEnabled());
    EXPECT_TRUE(Shown(CAppCore::GnToolBar));
    EXPECT_FALSE(Shown(CAppCore::EdMainToolBar));
    EXPECT_FALSE(SaveScreenshot("shell-bars-general").empty());

    ASSERT_NE(frame->OpenFile(TableFile("wine.00D")), nullptr);
    PumpEvents();
    EXPECT_TRUE(Shown(CAppCore::EdGeneralToolBar));
    EXPECT_TRUE(Shown(CAppCore::EdMainToolBar));
    EXPECT_TRUE(Shown(CAppCore::EdPlotsToolBar));
    EXPECT_FALSE(Shown(CAppCore::GnToolBar));
    EXPECT_FALSE(Shown(CAppCore::VwMainToolBar));
    auto* tb = dynamic_cast<wxAuiToolBar*>(frame->GetBars().GetBar(CAppCore::EdMainToolBar));
    ASSERT_NE(tb, nullptr);
    EXPECT_NE(tb->FindTool(shell::MenuId(39035)), nullptr); // Undo
    // wxAuiToolBar counts every item, so any separators are part of the 16.
    EXPECT_EQ(tb->GetToolCount(), 16u);
    EXPECT_FALSE(SaveScreenshot("shell-bars-editor").empty());

    // The editor's tool-bar dialog switches a bar and its wish to be seen.
    {
        shell::CEditorToolbarsDlg dlg(frame);
        wxCheckBox* plots = dlg.GetCheck(shell::CEditorToolbarsDlg::IDC_PLOTS);
        ASSERT_NE(plots, nullptr);
        EXPECT_TRUE(plots->GetValue());
        // SetValue changes the box without sending an event, so the click's event is built and
        // sent by hand to reach the dialog's handler.
        plots->SetValue(false);
        wxCommandEvent e(wxEVT_CHECKBOX, plots->GetId());
        e.SetInt(0);
        e.SetEventObject(plots);
        plots->ProcessWindowEvent(e);
    }
    EXPECT_FALSE(core->GetCtrlBar(CAppCore::EdPlotsToolBar).IsEnabled());
    EXPECT_FALSE(Shown(CAppCore::EdPlotsToolBar));
}

TEST_F(ShellServicesTest, AUserClosedFloatingBarStaysOffAndTheLayoutSurvivesARestart)
{
    Start();
    const std::string a = TableFile("a.00D"), b = TableFile("b.00D"), c = TableFile("c.00D");
    for (const std::string& f : {a, b, c})
        ASSERT_NE(frame->OpenFile(f), nullptr);
    PumpEvents();
    CShellBars& bars = frame->GetBars();
    bars.GetPane(CAppCore::EdPlotsToolBar).Float().FloatingPosition(300, 300);
    bars.GetPane(CAppCore::EdMainToolBar).Bottom().Row(0).Position(0);
    bars.Update();
    PumpEvents();
    // The user closes the floating bar.
    wxAuiManagerEvent close(wxEVT_AUI_PANE_CLOSE);
    // The manager sends this event when a pane's close button is pressed. Processing it by hand
    // runs the same handlers, which must also switch off the wish and not just hide the pane.
    close.SetManager(&bars.GetManager());
    close.SetPane(&bars.GetPane(CAppCore::EdPlotsToolBar));
    bars.GetManager().ProcessEvent(close);
    EXPECT_FALSE(core->GetCtrlBar(CAppCore::EdPlotsToolBar).IsEnabled());
    // b on top.
    ASSERT_NE(frame->OpenFile(b), nullptr);
    PumpEvents();
    // Opening b again only activates its tab, so a, b, c becomes a, c, b. This order differs from
    // the order of opening, which lets the restart show that activation order is kept.
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{a, c, b}));
    // Changed before Stop so that this folder goes into the stored context. It is changed back
    // before the next Start, so only the restored context can bring it again.
    std::filesystem::current_path(tmp.path());
    Stop();

    std::filesystem::current_path(cwd);
    Start();
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(tmp.path()));
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{a, c, b}));
    EXPECT_EQ(CMainFrame::CoreDocOf(frame->GetActiveChild())->GetPathName(), b);
    EXPECT_FALSE(core->GetCtrlBar(CAppCore::EdPlotsToolBar).IsEnabled());
    EXPECT_EQ(frame->GetBars().GetPane(CAppCore::EdMainToolBar).dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_TRUE(Shown(CAppCore::EdMainToolBar));
    EXPECT_FALSE(Shown(CAppCore::EdPlotsToolBar));
    EXPECT_FALSE(SaveScreenshot("shell-bars-restored").empty());
}

// The main window opens where the user left it and at its size, the same after any number of
// starts: under a window manager the toolkit only guesses the window's frame before the window
// shows (from the frame of the window before it, the login dialog's, whose border is thinner), and
// the window grew by the few pixels of that guess at every start (4 under openbox).
TEST_F(ShellServicesTest, TheMainWindowOpensAtItsPlaceAndSizeAfterEveryStart)
{
    // A start: the login dialog shows first, then the main window at its stored place.
    const auto start = [this] {
        LoginShell(root, core, shell, frame);
        {
            // The dialog lives only in this block: it is shown and gone before the main window
            // appears, as in a real login.
            CStartupDlg login(*core, false, nullptr);
            login.Show();
            PumpEvents(30);
        }
        LoadStartupContext(*core, true);
        frame->InitialShowWindow();
    };
    // Where the window's content lies on the screen, once no move or size comes for a while.
    const auto settled = [this] {
        wxRect content, last;
        int nSame = 0;
        EXPECT_TRUE(PumpUntil([&] {
            PumpEvents(2);
            // The content's rectangle is measured, not the outer frame, because the frame's
            // borders are what the toolkit may guess wrongly.
            content = wxRect(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
            // Counts equal readings in a row. After 19 equal ones a single move sets it back to 0,
            // and 20 more are needed.
            nSame = content == last ? nSame + 1 : 0;
            last = content;
            return nSame >= 20;
        }));
        return content;
    };
    start();
    // The user moves and sizes the window.
    frame->SetSize(120, 80, 900, 650);
    // The later starts are compared with this measured place, not with the numbers asked for, as
    // the window manager may adjust those.
    const wxRect left = settled();
    EXPECT_FALSE(SaveScreenshot("shell-main-window-placed").empty());
    Stop();
    // Each start is compared with the first placing and not with the start before, so a drift adds
    // up: 4 pixels a start would show as 4, 8 and 12.
    for (int n = 1; n <= 3; ++n) {
        start();
        const wxRect opened = settled();
        EXPECT_FALSE(SaveScreenshot("shell-main-window-start-" + std::to_string(n)).empty());
        EXPECT_EQ(opened, left) << "start " << n << ": " << opened.x << "," << opened.y << " " << opened.width
                                << "x" << opened.height << ", left at " << left.x << "," << left.y << " "
                                << left.width << "x" << left.height;
        Stop();
    }
}

TEST_F(ShellServicesTest, AFileOnTheCommandLineReopensNothing)
{
    Start();
    ASSERT_NE(frame->OpenFile(TableFile("a.00D")), nullptr);
    PumpEvents();
    Stop();
    // The table was open at Stop, so the stored context names it; only the false argument keeps it
    // closed.
    Start("Anna Berg", false);
    EXPECT_TRUE(OpenPaths().empty());
}

TEST_F(ShellServicesTest, WithoutSaveContextTheDefaultLayoutComesAndNothingIsStored)
{
    Start();
    core->GetCtrlBar(CAppCore::GnToolBar).Disable();
    ASSERT_NE(frame->OpenFile(TableFile("a.00D")), nullptr);
    PumpEvents();
    Stop();
    Start();
    EXPECT_FALSE(core->GetCtrlBar(CAppCore::GnToolBar).IsEnabled());
    EXPECT_EQ(OpenPaths().size(), 1u);
    // This switch is one of the user's defaults, which Stop saves, so the next Start already finds
    // it off.
    core->GetCurUserDefs()->SetGnSaveContext(false);
    frame->CloseAllChildFrames();
    PumpEvents();
    Stop();
    // The earlier context stays, but it is neither read nor written.
    Start();
    // The first run stored this bar as off. Finding it on shows that the default layout was used.
    EXPECT_TRUE(core->GetCtrlBar(CAppCore::GnToolBar).IsEnabled());
    EXPECT_TRUE(Shown(CAppCore::GnToolBar));
    EXPECT_TRUE(OpenPaths().empty());
    EXPECT_TRUE(core->GetCurUserDefs()->GetContextDir().DirectoryExists(CTXT_E_STARTUP_CONTROLBARSTATE));
}

TEST_F(ShellServicesTest, ResultsOpensTheChooserOnItsFilterAndCloseAllStopsAtCancel)
{
    Start();
    int filter = -1;
    const std::string a = TableFile("a.00D"), b = TableFile("b.00D"), c = TableFile("c.00D");
    // Stands in for the Results dialog: it notes the filter it is opened on, fills in the chosen
    // files and returns the button pressed.
    shell::SetResultsChooser([&](wxWindow*, int n, std::vector<std::string>& files) {
        filter = n;
        files = {a, b, c};
        return shell::kResultsView;
    });
    EXPECT_TRUE(frame->RunCommand(appcmd::ID_RESULTS_PCA));
    PumpEvents();
    EXPECT_EQ(filter, 6);
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{a, b, c}));
    // A chosen file that is open already only comes to the front.
    shell::SetResultsChooser([&](wxWindow*, int n, std::vector<std::string>& files) {
        filter = n;
        files = {a};
        return shell::kResultsView;
    });
    EXPECT_TRUE(frame->RunCommand(appcmd::ID_RESULTS_DATA_TABLE));
    PumpEvents();
    EXPECT_EQ(filter, 2);
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{b, c, a}));

    // c is modified: b closes, cancelling c's save question stops Close All with c and a open.
    auto* model = dynamic_cast<CStdEditorDoc*>(CMainFrame::CoreDocOf(frame->GetChildrenByActivation()[1]));
    ASSERT_NE(model, nullptr);
    model->SetModifiedFlag(true);
    // One answer is enough, as only c is modified and asks.
    hooks.AnswerNextBox(plat::IDCANCEL);
    EXPECT_TRUE(frame->RunCommand(shell::ID_WINDOW_CLOSE_ALL));
    PumpEvents();
    EXPECT_EQ(OpenPaths(), (std::vector<std::string>{c, a}));
    model->SetModifiedFlag(false);

    // While a print job runs nothing closes.
    core->SetPrinting(true);
    EXPECT_FALSE(IsCommandEnabled(shell::ID_WINDOW_CLOSE_ALL, frame->GetShellState()));
    EXPECT_FALSE(IsCommandEnabled(shell::ID_FILE_PRINT_SETUP, frame->GetShellState()));
    EXPECT_FALSE(frame->CloseAllChildFrames());
    EXPECT_EQ(OpenPaths().size(), 2u);
    core->SetPrinting(false);
    EXPECT_TRUE(frame->CloseAllChildFrames());
    PumpEvents();
    EXPECT_TRUE(OpenPaths().empty());
}

TEST_F(ShellServicesTest, ResultsLetsTheActiveViewerReleaseItsNotesAndLogWhileTheDialogIsOpen)
{
    Start();
    std::unique_ptr<CRawData> table = pred_test::MakeModelTable();
    const std::string model = tmp.File("fat.41D");
    ASSERT_TRUE(pred_test::SaveModel(*table, model, {}));
    const std::string notes = CFIB::GetNotesFileName(model);
    // The notes lock is checked below, so the file is made when saving the model left none. An
    // existing one is not touched, since modeCreate would empty it.
    if (!std::filesystem::exists(notes))
        plat::CFile(notes, plat::CFile::modeCreate | plat::CFile::modeWrite).Close();
    ASSERT_NE(core->OpenViewerDocument(model), nullptr);
    PumpEvents();
    auto* doc = dynamic_cast<CResultCoreDoc*>(CMainFrame::CoreDocOf(frame->GetActiveChild()));
    ASSERT_NE(doc, nullptr);
    const CPreViewerDoc& viewer = doc->GetViewer();
    ASSERT_TRUE(viewer.GetNotesLock().IsLocked());
    ASSERT_TRUE(viewer.GetLogLock().IsLocked());
    // Starts as true so that the test fails if the chooser is never called.
    bool bHeldDuring = true;
    shell::SetResultsChooser([&](wxWindow*, int, std::vector<std::string>&) {
        // Read inside the chooser, because the locks are taken again once the dialog has closed.
        bHeldDuring = viewer.GetNotesLock().IsLocked() || viewer.GetLogLock().IsLocked();
        return shell::kResultsCancel;
    });
    EXPECT_TRUE(frame->RunCommand(appcmd::ID_RESULTS_ALL));
    EXPECT_FALSE(bHeldDuring);
    EXPECT_TRUE(viewer.GetNotesLock().IsLocked());
    EXPECT_TRUE(viewer.GetLogLock().IsLocked());
    EXPECT_TRUE(viewer.GetDefaultsLock().IsLocked());
}

TEST_F(ShellServicesTest, ResultsExportsTheChosenModelAndComesBackAfterACancel)
{
    Start();
    std::unique_ptr<CRawData> table = pred_test::MakeModelTable();
    const std::string model = tmp.File("fat.41D");
    ASSERT_TRUE(pred_test::SaveModel(*table, model, {}));
    CDirectAsciiModChooser ascii;
    // The chooser answers with m_Choice in place of a file dialog and keeps in m_Offer what it was
    // offered, which is checked at the end.
    ascii.m_Choice.sFileName = tmp.File("fat.AMO");
    shell::SetModelExportChoosers({&ascii, nullptr, nullptr, nullptr});
    int nAsked = 0;
    std::string sEnabled, shot;
    // Round 1 cancels the Export Model dialog, round 2 takes Ascii-Mod.
    shell::SetResultsChooser([&](wxWindow*, int, std::vector<std::string>& files) {
        // Ends the command should it ask a third time after the export; the count of 2 below would
        // then fail.
        if (++nAsked > 2)
            return shell::kResultsCancel;
        files = {model};
        const bool bCancel = nAsked == 1;
        // The export dialog opens only after this chooser returns and then blocks in its own event
        // loop, so the work on it is queued to run there. bCancel is copied because it is gone by
        // then; the other captures belong to the test, which is still inside RunCommand.
        wxTheApp->CallAfter([&, bCancel] {
            wxDialog* d = WaitForModalDialog("Export Model");
            if (!d) {
                ADD_FAILURE() << "no Export Model dialog";
                return;
            }
            if (bCancel) {
                for (int32_t f : kExportModFormats) {
                    wxWindow* b = d->FindWindow(std::to_string(f));
                    // Adds one character for each format in the list's order; a missing button
                    // counts as disabled.
                    sEnabled += b && b->IsEnabled() ? '1' : '0';
                }
                shot = SaveScreenshot("results-export-model");
                d->EndModal(wxID_CANCEL);
                return;
            }
            auto* b = dynamic_cast<wxRadioButton*>(d->FindWindow(std::to_string(MEXP_ASCIIMOD)));
            // The button is only read, not clicked: Ascii-Mod has to be the dialog's own first
            // choice.
            if (!b || !b->GetValue())
                ADD_FAILURE() << "Ascii-Mod is not selected";
            ClickButton(*d, wxID_OK);
        });
        return shell::kResultsExport;
    });
    EXPECT_TRUE(frame->RunCommand(appcmd::ID_RESULTS_REGRESSION));
    PumpEvents();
    EXPECT_EQ(nAsked, 2);
    EXPECT_EQ(sEnabled, "11111"); // a full PLS1 model goes to every format
    EXPECT_FALSE(shot.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp.File("fat.AMO")));
    EXPECT_EQ(ascii.m_Offer.nResultType, FTC_RES_PLS1);
    EXPECT_TRUE(OpenPaths().empty()); // exported, not opened
    // Takes out the pointer to the local chooser before that object goes.
    shell::SetModelExportChoosers({});
}

TEST_F(ShellServicesTest, ThePopupsDataTablePropertiesOpensTheTablesPropertySheet)
{
    Start();
    // The same table from a second folder: its tab and its property sheet read "wine (2)".
    const std::string first = TableFile("wine.00D");
    std::filesystem::create_directories(tmp.File("other"));
    const std::string second = tmp.File("other/wine.00D");
    std::filesystem::copy_file(first, second);
    for (const auto& [path, title] :
         {std::pair{first, "wine - Properties"}, {second, "wine (2) - Properties"}}) {
        ASSERT_NE(frame->OpenFile(path), nullptr);
        PumpEvents();
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        auto* view = child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
        ASSERT_NE(view, nullptr);
        std::string sTitle;
        // The command returns before the sheet is up. The sheet opens while events are pumped
        // below, so the hook can still be set after this call, and the title is known only after
        // the pumping.
        EXPECT_TRUE(view->GetEditorWnd()->Controller().OnCommand(gridcmd::FileProperties));
        OnNextModal([&](wxDialog* d) {
            sTitle = d->GetTitle().utf8_string();
            d->EndModal(wxID_CANCEL);
        });
        PumpEvents(20);
        EXPECT_EQ(sTitle, title);
    }
}

TEST_F(ShellServicesTest, HelpOpensTheBookOnTheTutorialPage)
{
    Start();
    ASSERT_TRUE(std::filesystem::exists(plat::HelpBookPath())) << plat::HelpBookPath();
    EXPECT_TRUE(frame->RunCommand(shell::ID_HELP_TUTORIAL));
    PumpEvents();
    wxHtmlHelpController* help = frame->GetHelp().GetController();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->GetFrame(), nullptr);
    EXPECT_TRUE(help->GetFrame()->IsShown());
    // No message box came up in place of the help window.
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_FALSE(SaveScreenshot("shell-help-tutorial").empty());
    // Run while the help window is already open; only that both commands are handled is checked.
    EXPECT_TRUE(frame->RunCommand(shell::ID_HELP_QUICK_TOUR));
    EXPECT_TRUE(frame->RunCommand(shell::ID_HELP_INDEX));
    PumpEvents();
}

} // namespace
} // namespace test
