#include "ShellFixture.h"
#include "appcore/ProgramClasses.h"
// The viewer tests' small PCA.
#include "tests/viewer/ViewerFixture.h"

#include "base/Codes.h"
#include "datatable/RawData.h"
#include "plotting/SubView.h"
#include "store/System.h"
#include "store/User.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"
#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/SystemSetupWx.h"
#include "ui/viewer/ViewerWindows.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>
#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/process.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>

namespace test {

std::unique_ptr<CResData> SmallPca()
{
    return viewer_test::MakeSmallPca();
}

void AddSampleTwoWarnings(CResData& r, std::initializer_list<int32_t> ids)
{
    r.SetWarningsOn(true);
    for (int32_t id : ids) {
        OBJWARNING w;
        w.nWarning = id;
        w.nSamNo = 2;
        w.fValue = 1;
        w.fValue2 = 0;
        r.AddObjWarning(&w);
    }
}

namespace {

void WriteTypedFile(const std::string& path, int32_t code)
{
    std::string bytes(260, '\0');
    std::memcpy(bytes.data() + 80, &code, 4);
    WriteFileBytes(path, bytes);
}

/// A result whose run shows a percent dialog and runs `duringRun`.
class GuiResult : public CRunResult {
public:
    GuiResult() { data.Initialize(); }
    CRawData data;
    std::function<void()> duringRun;
    CData& GetResultData() override { return data; }
    int32_t GetFileTypeCode() const override { return FTC_RES_PCA; }
    void SaveResultMatrix(int32_t, const float*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    std::unique_ptr<CProgressDlgModel> CreateAnalysisProgressDialog(const std::string& sName,
                                                                    int& nCtrlId) override
    {
        nCtrlId = IDCC_BUTTON_ABORT;
        auto d = std::make_unique<CProgressPercentModel>();
        d->SetCaption("Principal Component Analysis", sName);
        return d;
    }
    void InitAnalysis(CData*, const CSet&, const CSet&, const CSet&, const CSet&, const CSet&, const CSet&,
                      const CSet&) override
    {}
    int RunAnalysis() override
    {
        if (duringRun)
            duringRun();
        return 1;
    }
    void ExitAnalysis(int) override {}
};

class GuiManager : public CAnalInfoManager {
public:
    GuiManager(GuiResult& r, CData& raw) : m_r(r)
    {
        m_pRawData = &raw;
        m_sRawDataName = "wine";
    }
    CRunResult* GetResData() override { return &m_r; }
    int LaunchAnalysisDialog() override { return plat::IDOK; }

private:
    GuiResult& m_r;
};

class ShellTest : public ShellFixture {
protected:
    // Results open as in the program: with their classes and plots registered.
    ShellTest() { RegisterProgramClasses(); }
    /// A data table of 3 variables and 2 samples saved with its companions.
    std::string TableFile(const std::string& name)
    {
        const std::string p = tmp.File(name);
        CStdEditorDoc doc;
        doc.CreateGridData(3, 2, true);
        EXPECT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
        return p;
    }
    wxString ActiveEditorText() const
    {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        auto* view = child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
        return view && view->GetModel() ? wxString::FromUTF8(EditorSummaryText(*view->GetModel()))
                                        : wxString();
    }
    std::string DataFile(const std::string& name, int32_t code)
    {
        const std::string p = tmp.File(name);
        WriteTypedFile(p, code);
        return p;
    }
    wxString ActiveTitle() const
    {
        wxMDIChildFrame* child = frame->GetActiveChild();
        return child ? child->GetTitle() : wxString();
    }
    wxString ActiveViewerText() const
    {
        auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
        auto* view = child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
        return view && view->GetModel() ? wxString::FromUTF8(ViewerSummaryText(*view->GetModel()))
                                        : wxString();
    }
    /// A PCA result saved by the calculator.
    std::string PcaFile(const std::string& name)
    {
        const std::string p = tmp.File(name);
        SmallPca()->SaveToFile(p);
        return p;
    }
};

TEST_F(ShellTest, TheMainWindowHasMenusLogoAndStatusBar)
{
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    int index = -1;
    EXPECT_NE(GetPopupMenu(bar, "&File", &index), nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_NE(GetPopupMenu(bar, "&Help", &index), nullptr);
    EXPECT_NE(bar->FindItem(shell::MenuId(shell::ID_FILE_OPEN)), nullptr);
    EXPECT_NE(bar->FindItem(shell::MenuId(shell::ID_FILE_EXIT)), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(CMainFrame::PANE_USER), "AB");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(CMainFrame::PANE_MESSAGE), "For Help, press F1");
    ASSERT_NE(frame->GetLogo(), nullptr);
    EXPECT_TRUE(frame->IsLogoShown());
    EXPECT_FALSE(SaveScreenshot("main-window").empty());

    // The tool bar command hides the bar and clears its wish to be seen.
    EXPECT_TRUE(frame->RunCommand(shell::ID_VIEW_TOOLBAR));
    EXPECT_FALSE(core->GetGnToolBar().IsEnabled());
    EXPECT_FALSE(core->GetGnToolBar().IsVisible());
    EXPECT_TRUE(frame->RunCommand(shell::ID_VIEW_TOOLBAR));
    EXPECT_TRUE(core->GetGnToolBar().IsVisible());
}

// A status bar narrower than its fixed fields gives the stretching field no room rather than a
// negative rectangle (which the toolkit refuses to refresh with a warning).
TEST_F(ShellTest, AStatusBarFieldNeverHasANegativeWidth)
{
    wxStatusBar* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    const wxSize old = bar->GetSize();
    for (int width : {1000, 200, 60, 1}) {
        bar->SetSize(wxSize(width, old.y));
        for (int i = 0; i < bar->GetFieldsCount(); ++i) {
            wxRect r;
            const bool ok = bar->GetFieldRect(i, r);
            EXPECT_GE(r.width, 0) << "field " << i << " at width " << width;
            if (ok) {
                EXPECT_GT(r.width, 0) << "field " << i << " at width " << width;
            }
        }
        bar->SetStatusText("A message that is refreshed", CMainFrame::PANE_MESSAGE);
    }
    bar->SetSize(old);
    wxRect r;
    EXPECT_TRUE(bar->GetFieldRect(CMainFrame::PANE_MESSAGE, r));
    EXPECT_GT(r.width, 0);
}

TEST_F(ShellTest, TheLogoFillsTheAreaBehindTheTabs)
{
    wxAuiManager& mgr = frame->GetBars().GetManager();
    wxWindow* logoPanel = frame->GetLogo()->GetParent();
    // The only centre pane shown is the logo's, from the bars down to the status bar.
    auto centresShown = [&] {
        std::vector<wxWindow*> out;
        for (size_t i = 0; i < mgr.GetAllPanes().GetCount(); ++i)
            if (const wxAuiPaneInfo& p = mgr.GetAllPanes()[i];
                p.IsShown() && p.dock_direction == wxAUI_DOCK_CENTER)
                out.push_back(p.window);
        return out;
    };
    EXPECT_EQ(centresShown(), std::vector<wxWindow*>{logoPanel});
    const wxRect r = logoPanel->GetRect();
    EXPECT_EQ(r.GetBottom() + 1, frame->GetClientSize().y);
    EXPECT_EQ(r.width, frame->GetClientSize().x);
    // Right below the bars (the dock's one-pixel edge between them).
    EXPECT_NEAR(r.y, mgr.GetPane(frame->GetBars().GetBar(CAppCore::GnToolBar)).rect.GetBottom() + 1, 1);
    // On the screen: one colour from its top to its bottom beside the logo, no band and no line.
    const wxImage screen = LoadScreenshot(SaveScreenshot("main-window-logo"));
    ASSERT_TRUE(screen.IsOk());
    const wxPoint top = logoPanel->ClientToScreen(wxPoint(3, 1));
    const wxColour bk = logoPanel->GetBackgroundColour();
    int nOther = 0;
    for (int y = top.y; y < top.y + r.height - 2; ++y)
        nOther +=
            wxColour(screen.GetRed(top.x, y), screen.GetGreen(top.x, y), screen.GetBlue(top.x, y)) != bk;
    EXPECT_EQ(nOther, 0) << "pixels of another colour than the logo's background";

    // A tab takes the area; when it goes the logo is back.
    const std::string p = tmp.File("wine.00D");
    {
        CStdEditorDoc doc;
        doc.CreateGridData(3, 2, true);
        ASSERT_TRUE(doc.OnSaveDocument(p));
        doc.PrepareClose();
    }
    ASSERT_NE(frame->OpenFile(p), nullptr);
    PumpEvents();
    EXPECT_EQ(centresShown(), std::vector<wxWindow*>{frame->GetClientWindow()});
    wxStatusBar* bar = frame->GetStatusBar();
    ASSERT_GT(bar->GetFieldsCount(), CMainFrame::NUM_PANES);
    EXPECT_FALSE(bar->GetStatusText(CMainFrame::NUM_PANES).empty()) << "the table's panes";
    EXPECT_TRUE(frame->CloseAllChildFrames());
    PumpEvents(10);
    EXPECT_EQ(centresShown(), std::vector<wxWindow*>{logoPanel});
    // The table's panes went with it.
    for (int i = CMainFrame::NUM_PANES; i < bar->GetFieldsCount(); ++i)
        EXPECT_EQ(bar->GetStatusText(i), "") << i;
}

TEST_F(ShellTest, TwoTablesOfOneNameAreToldApartOnTheirTabs)
{
    // Tables of one name from two folders (or two imports of one file): the later tab says "(2)".
    const std::string first = TableFile("wine.00d");
    std::filesystem::create_directories(tmp.File("other"));
    const std::string second = tmp.File("other/wine.00d");
    std::filesystem::copy_file(first, second);
    ASSERT_NE(frame->OpenFile(first), nullptr);
    PumpEvents();
    EXPECT_EQ(ActiveTitle(), "wine");
    ASSERT_NE(frame->OpenFile(second), nullptr);
    PumpEvents();
    EXPECT_EQ(frame->GetChildrenByActivation().size(), 2u);
    EXPECT_EQ(ActiveTitle(), "wine (2)");
    EXPECT_FALSE(SaveScreenshot("main-window-two-tables-of-one-name").empty());
}

TEST_F(ShellTest, TheQuestionsAtExitNameEachTableAsItsTabDoes)
{
    // Two tables of one name: the later tab says "(2)", and so does the question about it.
    const std::string first = TableFile("wine.00d");
    std::filesystem::create_directories(tmp.File("other"));
    const std::string second = tmp.File("other/wine.00d");
    std::filesystem::copy_file(first, second);
    struct SCase {
        const char* sWhat;
        bool bFirstChanged;
        std::vector<int> answers;
        std::vector<std::string> questions;
        size_t nLeft;
    };
    // The tab activated longest ago is asked first: "wine (2)", since "wine" was brought to the front.
    const SCase cases[] = {
        {"the first saved, the second changed", false, {plat::IDCANCEL}, {"wine (2)"}, 2},
        {"both changed", true, {plat::IDNO, plat::IDCANCEL}, {"wine (2)", "wine"}, 1},
    };
    for (const SCase& k : cases) {
        SCOPED_TRACE(k.sWhat);
        ASSERT_NE(frame->OpenFile(first), nullptr);
        ASSERT_NE(frame->OpenFile(second), nullptr);
        PumpEvents();
        ASSERT_EQ(ActiveTitle(), "wine (2)");
        std::vector<CStdEditorDoc*> docs;
        for (wxMDIChildFrame* f : frame->GetChildrenByActivation())
            docs.push_back(dynamic_cast<CStdEditorDoc*>(CMainFrame::CoreDocOf(f)));
        ASSERT_EQ(docs.size(), 2u);
        ASSERT_TRUE(docs[0] && docs[1]);
        // The first tab in front, as after its save.
        ASSERT_TRUE(ClickTab(*frame->GetClientWindow(), "wine"));
        PumpEvents();
        // Changed values: closing asks about them.
        if (k.bFirstChanged)
            docs[0]->SetModified(MODIFY_VALUES);
        docs[1]->SetModified(MODIFY_VALUES);
        PumpEvents();
        if (k.bFirstChanged) {
            EXPECT_FALSE(SaveScreenshot("main-window-two-changed-tables-of-one-name").empty());
        }
        hooks.boxes.clear();
        for (int a : k.answers)
            hooks.AnswerNextBox(a);
        ASSERT_TRUE(ChooseMenu(*frame, {"File", "Exit"}));
        PumpEvents(10);
        std::vector<std::string> asked;
        for (const auto& b : hooks.boxes)
            asked.push_back(b.text);
        std::vector<std::string> expected;
        for (const std::string& q : k.questions)
            expected.push_back("Do you want to save changes in " + q + "?");
        EXPECT_EQ(asked, expected);
        // Cancel keeps the program with the table asked about.
        ASSERT_EQ(shell->GetMainFrame(), frame);
        EXPECT_EQ(frame->GetChildrenByActivation().size(), k.nLeft);
        for (wxMDIChildFrame* f : frame->GetChildrenByActivation())
            if (auto* d = dynamic_cast<CStdEditorDoc*>(CMainFrame::CoreDocOf(f)))
                d->ClearModified();
        EXPECT_TRUE(frame->CloseAllChildFrames());
        PumpEvents();
        hooks.boxes.clear();
    }
}

TEST_F(ShellTest, OpenPutsUpATabAndAnOpenPathIsActivated)
{
    const std::string wine = TableFile("wine.00d");
    const std::string pca = PcaFile("wine.11d");
    ASSERT_NE(frame->OpenFile(wine), nullptr);
    ASSERT_NE(frame->OpenFile(pca), nullptr);
    PumpEvents();
    EXPECT_EQ(frame->GetChildrenByActivation().size(), 2u);
    EXPECT_EQ(ActiveTitle(), "wine");
    EXPECT_TRUE(ActiveViewerText().Contains("Result type: PCA"));
    EXPECT_TRUE(ActiveViewerText().Contains("Access: R/W"));
    EXPECT_FALSE(frame->IsLogoShown());

    // Opening an open file brings its tab forward instead of a second one.
    EXPECT_NE(frame->OpenFile(wine), nullptr);
    PumpEvents();
    EXPECT_EQ(frame->GetChildrenByActivation().size(), 2u);
    EXPECT_TRUE(ActiveEditorText().Contains(wxString::FromUTF8("Data table: 2 samples \u00d7 3 variables")));
    EXPECT_FALSE(SaveScreenshot("main-window-documents").empty());

    // The recent files of the File menu, newest first, with their kinds.
    wxMenuItem* first = frame->GetMenuBar()->FindItem(shell::MenuId(shell::ID_FILE_MRU_FILE1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetItemLabel(), "&1 wine    [r]");
    wxMenuItem* second = frame->GetMenuBar()->FindItem(shell::MenuId(shell::ID_FILE_MRU_FILE1 + 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetItemLabel(), "&2 wine    [d]");

    // A file of no document type gives the file error and no tab.
    EXPECT_EQ(frame->OpenFile(DataFile("x.bin", 1080)), nullptr);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("Unable to open document"), std::string::npos);
    // A text file named as a data table: the box names the file and says it is none of ours, in the
    // program's own name.
    const std::string sText = tmp.File("notes.00D");
    std::ofstream(sText) << "this is not a table\n";
    EXPECT_EQ(frame->OpenFile(sText), nullptr);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("Not a Veltrane table or result file:\n" + sText),
              std::string::npos)
        << hooks.boxes.back().text;
    EXPECT_EQ(hooks.boxes.back().text.find("Kest"), std::string::npos) << hooks.boxes.back().text;

    EXPECT_TRUE(frame->RunCommand(shell::ID_WINDOW_CLOSE_CURRENT));
    PumpUntil([&] { return frame->GetChildrenByActivation().size() == 1; });
    EXPECT_EQ(frame->GetChildrenByActivation().size(), 1u);
    EXPECT_TRUE(frame->RunCommand(shell::ID_WINDOW_CLOSE_ALL));
    PumpUntil([&] { return frame->GetChildrenByActivation().empty(); });
    EXPECT_TRUE(frame->GetChildrenByActivation().empty());
    EXPECT_TRUE(shell->GetEditorTemplate().GetDocuments().empty());
    EXPECT_FALSE(frame->RunCommand(shell::ID_WINDOW_CLOSE_CURRENT)); // disabled without a tab
}

TEST_F(ShellTest, TheRunDialogWaitsForViewAndViewOpensThePlaceholder)
{
    CRawData raw;
    raw.Initialize();
    GuiResult result;
    bool sawRun = false;
    result.duringRun = [&] {
        sawRun = true;
        EXPECT_FALSE(frame->IsEnabled());
        CProgressDlgWnd* wnd = core->GetProgressWindow();
        ASSERT_NE(wnd, nullptr);
        auto* model = dynamic_cast<CProgressPercentModel*>(core->GetAbortDlgModel());
        ASSERT_NE(model, nullptr);
        model->SetPercentComplete(20);
        model->PushProgress(0.5f);
        model->SetPercentComplete(50);
        model->SetProgressText("Computing PC 2");
        // The main window is not closed while the analysis runs.
        frame->Close();
        PumpEvents();
        EXPECT_NE(shell->GetMainFrame(), nullptr);
        EXPECT_EQ(dynamic_cast<wxStaticText*>(wnd->FindWindow(IDC_PERCENT_LINE))->GetLabel(),
                  "45 % Complete");
        EXPECT_FALSE(SaveScreenshot("run-dialog").empty());
    };
    // In the wait for View or Close: take the picture, then press View.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        CProgressDlgWnd* wnd = core->GetProgressWindow();
        if (!wnd || !wnd->GetModel().IsComplete()) {
            timer.StartOnce(50);
            return;
        }
        auto* view = dynamic_cast<wxButton*>(wnd->FindWindow(IDCC_BUTTON_ABORT));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetLabel(), "&View");
        EXPECT_TRUE(wnd->FindWindow(IDCC_BUTTON_CLOSE)->IsEnabled());
        EXPECT_FALSE(SaveScreenshot("run-dialog-finished").empty());
        wxCommandEvent click(wxEVT_BUTTON, IDCC_BUTTON_ABORT);
        click.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(click);
    });
    timer.StartOnce(50);
    GuiManager m(result, raw);
    core->DoAnalysis(&m);
    EXPECT_TRUE(sawRun);
    EXPECT_EQ(m.m_nRunStatus, 1);
    ASSERT_TRUE(m.m_bViewResult);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_EQ(core->GetCurRunResult(), nullptr);
    EXPECT_EQ(core->GetProgressWindow(), nullptr);

    ASSERT_NE(core->NewViewerDocument(SmallPca(), m.GetRawDataName()), nullptr);
    PumpEvents();
    EXPECT_EQ(ActiveTitle(), "*RESULT1");
    EXPECT_TRUE(ActiveViewerText().Contains("Data table: wine"));
    EXPECT_TRUE(ActiveViewerText().Contains("Result: RESULT1"));
    EXPECT_FALSE(SaveScreenshot("result-viewer-from-run").empty());
    // Closing asks whether to save the result of the run: No.
    hooks.AnswerNextBox(plat::IDNO);
}

TEST_F(ShellTest, TheLoginDialogListsTheUsers)
{
    core->SaveCurUserDefs(); // nobody logged in
    {
        CSystem s;
        s.Initialize();
        s.LoadFromFile(root + "SYSTEM/VELTRANE.SYS");
        s.GetUserList().push_back(std::make_unique<CUser>("Carl Dahl", "CD", "", 0));
        s.SaveToFile(root + "SYSTEM/VELTRANE.SYS", nullptr, nullptr, false);
    }
    core->SetLastLoginName("carl dahl");
    CWxCore fresh(50, false);
    fresh.SetInstalledPath(root);
    ASSERT_TRUE(fresh.Initialize());
    CStartupDlg dlg(fresh, false, nullptr);
    dlg.Show();
    PumpEvents();
    ASSERT_EQ(dlg.GetList()->GetCount(), 2u);
    EXPECT_EQ(dlg.GetList()->GetSelection(), 1); // the last login name, in any case
    EXPECT_TRUE(dlg.FindWindow(wxID_OK)->IsEnabled());
    EXPECT_NE(dlg.FindWindow(IDC_SUPERVISOR), nullptr);
    EXPECT_FALSE(SaveScreenshot("login").empty());
    dlg.Hide();
}

TEST_F(ShellTest, ASecondStartHandsItsFileToTheFirstAndEnds)
{
    const std::string wine = TableFile("wine.00d");
    bool bAnother = true;
    const std::unique_ptr<plat::CInstanceLock> first = TakeInstanceLock(bAnother);
    ASSERT_EQ(first->State(), plat::CInstanceLock::EState::Held);
    ASSERT_FALSE(bAnother);
    std::vector<std::string> received;
    CInstanceServer server([&](const std::string& c) {
        received.push_back(c);
        if (c.rfind("open ", 0) == 0)
            frame->OpenFile(c.substr(5));
    });
    std::filesystem::remove(InstanceSocketPath());
    ASSERT_TRUE(server.Create(wxString::FromUTF8(InstanceSocketPath())));

    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::filesystem::path binary =
        std::filesystem::path(self).parent_path().parent_path().parent_path().parent_path() / "app" /
        "veltrane";
    ASSERT_TRUE(std::filesystem::exists(binary)) << binary;

    int exitCode = -1;
    bool ended = false;
    auto* process = new wxProcess;
    process->Bind(wxEVT_END_PROCESS, [&](wxProcessEvent& e) {
        exitCode = e.GetExitCode();
        ended = true;
    });
    const wxString command = wxString::FromUTF8("'" + binary.string() + "' '" + wine + "'");
    ASSERT_NE(wxExecute(command, wxEXEC_ASYNC, process), 0);
    ASSERT_TRUE(PumpUntil([&] { return ended; }, std::chrono::minutes(1)));
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(received, std::vector<std::string>{"open " + wine});
    EXPECT_EQ(frame->GetChildrenByActivation().size(), 1u);
    EXPECT_EQ(ActiveTitle(), "wine");
    delete process;
}

// Without a runtime folder, another account's folder at the name the program takes in the shared
// temporary folder: the lock goes into the account's own state folder, and a second start is kept
// out as ever.
TEST_F(ShellTest, AnotherAccountsFolderAtTheRuntimeFallbackKeepsNoSecondStartIn)
{
    struct SEnv {
        const char* name;
        std::optional<std::string> value;
        ~SEnv()
        {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    };
    auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const SEnv runtime{"XDG_RUNTIME_DIR", saved("XDG_RUNTIME_DIR")}, temp{"TMPDIR", saved("TMPDIR")};
    const std::string shared = tmp.File("shared");
    std::filesystem::create_directory(shared);
    const std::string taken = shared + "/veltrane-runtime-" + std::to_string(::getuid());
    std::filesystem::create_directory(taken);
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(taken.c_str(), 65534, 65534), 0);
    else
        ::chmod(taken.c_str(), 0777); // a stand-in: a folder others can enter
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", shared.c_str(), 1);

    bool bAnother = true;
    const std::unique_ptr<plat::CInstanceLock> first = TakeInstanceLock(bAnother);
    ASSERT_EQ(first->State(), plat::CInstanceLock::EState::Held);
    EXPECT_FALSE(bAnother);
    EXPECT_TRUE(first->Path().starts_with(tmp.File(".local/state/veltrane/runtime-"))) << first->Path();
    EXPECT_EQ(std::filesystem::path(InstanceSocketPath()).parent_path(),
              std::filesystem::path(first->Path()).parent_path());
    const std::unique_ptr<plat::CInstanceLock> second = TakeInstanceLock(bAnother);
    EXPECT_TRUE(bAnother) << "a second start is kept out";
    EXPECT_TRUE(std::filesystem::is_empty(taken)) << "nothing in the other account's folder";
}

/// The program built beside the tests.
std::filesystem::path ProgramBinary()
{
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return {};
    return std::filesystem::path(self).parent_path().parent_path().parent_path().parent_path() / "app" /
           "veltrane";
}

/// Runs the program with `args` in the fixture's home folder and waits for its end: its exit code;
/// what it wrote to its error output goes to `errors`.
int RunProgram(const std::string& args, std::string& errors)
{
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env.erase("XDG_DATA_HOME");
    env.env.erase("XDG_CONFIG_HOME");
    wxArrayString out, err;
    const long rc = wxExecute(wxString::FromUTF8("'" + ProgramBinary().string() + "' " + args), out, err,
                              wxEXEC_SYNC | wxEXEC_NOEVENTS, &env);
    for (const wxString& l : err)
        errors += l.utf8_string() + "\n";
    return int(rc);
}

TEST_F(ShellTest, AStartThatFindsNoSystemFileEndsWithANonZeroCode)
{
    ASSERT_TRUE(std::filesystem::exists(ProgramBinary())) << ProgramBinary();
    struct Case {
        std::string sRoot;
        int nExit;
        std::string sTold; ///< what the start writes on its error output; empty: nothing of the kind
    };
    const std::string empty = tmp.path().string() + "/empty/";
    std::filesystem::create_directories(empty);
    // A system file whose login policy was edited outside the program.
    const std::string damaged = tmp.path().string() + "/damaged/";
    CreateDataRoot(damaged, "Anna Berg");
    std::string bytes = ReadFileBytes(damaged + "SYSTEM/VELTRANE.SYS");
    bytes[400] = 1; // cross-user deletions allowed
    WriteFileBytes(damaged + "SYSTEM/VELTRANE.SYS", bytes);
    // A data root renamed away is named where it was, and not made again.
    const std::string gone = tmp.path().string() + "/gone/";
    for (const Case& c :
         {Case{empty, 1, "could not be found at " + empty + "SYSTEM/"},
          Case{gone, 1,
               "The data root could not be found: there is no folder " + gone.substr(0, gone.size() - 1)},
          Case{damaged, 1,
               "System file (VELTRANE.SYS) at " + damaged +
                   "SYSTEM/ is damaged:\nSystem file changed outside the program"},
          Case{root, 0, ""}}) {
        std::ofstream(tmp.File(".Veltrane"), std::ios::trunc) << "Path=" << c.sRoot << "\n";
        std::string errors;
        EXPECT_EQ(RunProgram("-register", errors), c.nExit) << c.sRoot << "\n" << errors;
        if (c.sTold.empty()) {
            EXPECT_EQ(errors.find("could not be found"), std::string::npos) << errors;
            EXPECT_EQ(errors.find("damaged"), std::string::npos) << errors;
        } else {
            EXPECT_NE(errors.find(c.sTold), std::string::npos) << errors;
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(empty)); // a failed start creates nothing
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_EQ(ReadFileBytes(damaged + "SYSTEM/VELTRANE.SYS"), bytes); // nor writes the damaged file
}

TEST_F(ShellTest, ARestartUsesTheMovedDataRoot)
{
    // The key goes where the program reads it.
    delete wxConfigBase::Set(
        new wxFileConfig("Veltrane", "", tmp.File(".Veltrane"), "", wxCONFIG_USE_LOCAL_FILE));
    const std::string moved = tmp.path().string() + "/moved/";
    ASSERT_TRUE(core->MoveDataRoot(moved.c_str()));
    core->StoreDataRoot(core->GetDataRoot());
    ASSERT_EQ(core->GetDataRoot(), moved);
    // The old root goes away: a start that still used it would not find its system file.
    std::filesystem::remove_all(root + "SYSTEM");
    std::string errors;
    EXPECT_EQ(RunProgram("-register", errors), 0) << errors;
    EXPECT_EQ(errors.find("could not be found"), std::string::npos) << errors;
    // Nor was a new data root made in the user's data folder.
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / ".local/share/veltrane"));
    wxFileConfig stored("Veltrane", "", tmp.File(".Veltrane"), "", wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(stored.Read("Path", "").utf8_string(), moved);
}

TEST_F(ShellTest, EditorCommandsGoToTheActiveEditor)
{
    EXPECT_FALSE(frame->RunCommand(39057)) << "no editor";
    ASSERT_NE(frame->OpenFile(TableFile("seq.00D")), nullptr);
    PumpEvents();
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    auto* view = child ? dynamic_cast<CEditorWxView*>(child->GetView()) : nullptr;
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(frame->RunCommand(39057));
    EXPECT_EQ(view->GetRenderer()->GetSamSequence(), SEQ_EXPERIMENT);
    EXPECT_TRUE(frame->RunCommand(39058));
    EXPECT_EQ(view->GetRenderer()->GetSamSequence(), SEQ_STANDARD);
}

TEST_F(ShellTest, FileNewOpenSaveAndSaveAsRunByCommand)
{
    installed.Install(SetNewTableAsker, [](wxWindow*, SNewTableChoice& c) {
        c = {NEWTABLE_TWOWAY, 3, 0, 2, 0};
        return true;
    });
    EXPECT_TRUE(frame->RunCommand(shell::ID_FILE_NEW));
    PumpEvents();
    EXPECT_EQ(ActiveTitle(), "DATA1");
    EXPECT_TRUE(ActiveEditorText().Contains(wxString::FromUTF8("Data table: 2 samples \u00d7 3 variables")));
    EXPECT_FALSE(frame->IsLogoShown());
    EXPECT_FALSE(SaveScreenshot("shell-file-new").empty());

    // Save of a new table asks for a name.
    const std::string path = tmp.File("new.00D");
    installed.Install(CStdEditorDoc::SetSaveAsChooser, [&](const SSaveAsRequest& r, std::string& s) {
        EXPECT_EQ(r.sName, "DATA1.00D");
        s = path;
        return true;
    });
    EXPECT_TRUE(frame->RunCommand(shell::ID_FILE_SAVE));
    PumpEvents();
    EXPECT_EQ(ActiveTitle(), "new");
    EXPECT_TRUE(std::filesystem::exists(path));

    EXPECT_TRUE(frame->RunCommand(shell::ID_WINDOW_CLOSE_CURRENT));
    PumpUntil([&] { return frame->GetChildrenByActivation().empty(); });
    EXPECT_TRUE(shell->GetEditorTemplate().GetDocuments().empty());
    EXPECT_FALSE(frame->RunCommand(shell::ID_FILE_SAVE)); // no table open

    installed.Install(CMainFrame::SetOpenFileChooser, [&](wxWindow*, std::string& s) {
        s = path;
        return true;
    });
    EXPECT_TRUE(frame->RunCommand(shell::ID_FILE_OPEN));
    PumpEvents();
    EXPECT_EQ(ActiveTitle(), "new");
    EXPECT_TRUE(ActiveEditorText().Contains(wxString::FromUTF8("File: " + path)));
    EXPECT_FALSE(SaveScreenshot("shell-file-open").empty());

    const std::string copy = tmp.File("copy.00D");
    installed.Install(CStdEditorDoc::SetSaveAsChooser, [&](const SSaveAsRequest&, std::string& s) {
        s = copy;
        return true;
    });
    EXPECT_TRUE(frame->RunCommand(shell::ID_FILE_SAVEAS));
    PumpEvents();
    EXPECT_EQ(ActiveTitle(), "copy");

    // Lock / Unlock: the creator may lock the table; the item then reads "Unlock".
    EXPECT_TRUE(frame->RunCommand(shell::ID_FILE_LOCK));
    ASSERT_NE(frame->GetActiveEditorDoc(), nullptr);
    EXPECT_FALSE(frame->GetActiveEditorDoc()->IsUnlocked());
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxMenuItem* lock = frame->GetMenuBar()->FindItem(shell::MenuId(shell::ID_FILE_LOCK));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetItemLabelText(), "Unlock");
    EXPECT_TRUE(ActiveEditorText().Contains("The table is locked"));
    EXPECT_TRUE(frame->RunCommand(shell::ID_FILE_SAVE));
    EXPECT_EQ(static_cast<unsigned char>(ReadFileBytes(copy)[256]), 1);
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ShellTest, FileOpenByCommandIdShowsASavedResultInAViewerTab)
{
    const std::string path = PcaFile("scores.11D");
    installed.Install(CMainFrame::SetOpenFileChooser, [&](wxWindow*, std::string& s) {
        s = path;
        return true;
    });
    EXPECT_TRUE(frame->RunCommand(shell::ID_FILE_OPEN));
    PumpEvents();
    EXPECT_EQ(ActiveTitle(), "scores");
    EXPECT_EQ(shell->GetViewerTemplate().GetDocuments().size(), 1u);
    EXPECT_TRUE(ActiveViewerText().Contains("Result type: PCA"));
    EXPECT_TRUE(ActiveViewerText().Contains("Access: R/W"));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_FALSE(SaveScreenshot("shell-open-result").empty());

    // File > Save As of the main menu saves the active result under the new name.
    const std::string copy = tmp.File("copy.11D");
    auto oldPrompt =
        CPreViewerDoc::SetSaveAsPrompt([&](const std::string&, const std::string&, std::string& out) {
            out = copy;
            return true;
        });
    EXPECT_TRUE(frame->RunCommand(shell::ID_FILE_SAVEAS));
    PumpEvents();
    CPreViewerDoc::SetSaveAsPrompt(std::move(oldPrompt));
    EXPECT_TRUE(std::filesystem::is_regular_file(copy));
    EXPECT_EQ(ActiveTitle(), "copy");
    // The saved result heads the recent files, before the one it was opened from.
    wxMenuItem* recent = frame->GetMenuBar()->FindItem(shell::MenuId(shell::ID_FILE_MRU_FILE1));
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->GetItemLabel(), "&1 copy    [r]");
    recent = frame->GetMenuBar()->FindItem(shell::MenuId(shell::ID_FILE_MRU_FILE1 + 1));
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->GetItemLabel(), "&2 scores    [r]");
    EXPECT_TRUE(frame->RunCommand(shell::ID_FILE_SAVE));
    EXPECT_TRUE(hooks.boxes.empty());
    // File > Notes shows the result's notes.
    int nNotes = 0;
    auto oldNotes =
        CPreViewerDoc::SetFilePropsEditor([&nNotes](SResultProps&, int32_t nPage, const std::string&) {
            nNotes += nPage == 1;
            return false;
        });
    EXPECT_TRUE(frame->RunCommand(shell::ID_FILE_NOTES));
    CPreViewerDoc::SetFilePropsEditor(std::move(oldNotes));
    EXPECT_EQ(nNotes, 1);

    // The viewer's Window commands reach the active viewer through the main menu.
    auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame->GetActiveChild());
    auto* view = child ? dynamic_cast<CViewerWxView*>(child->GetView()) : nullptr;
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(frame->RunCommand(42810)); // Copy To 4
    PumpEvents();
    EXPECT_EQ(view->GetSplit()->GetUtil().ActivePane(), 3);
    EXPECT_TRUE(frame->RunCommand(42800)); // Go To 1
    EXPECT_EQ(view->GetSplit()->GetUtil().ActivePane(), 0);
    // New viewer colours from the system set-up draw the panes again: pane 4, which holds the
    // plot copied there.
    EXPECT_TRUE(frame->RunCommand(42803)); // Go To 4
    CSubView* pane = view->GetSplit()->GetUtil().GetActiveSubView();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->HasPlot());
    ASSERT_TRUE(PumpUntil([&] { return pane->m_nDrawState == REDRAW_COPY; }));
    BroadcastSetupChange(*frame, *core, MSG_VIEWERDEFAULTSCHANGED, SETTINGS_COLOURS);
    EXPECT_EQ(pane->m_nDrawState, REDRAW_DRAW);
    EXPECT_TRUE(view->GetModel()->GetViewer().GetModifiedState(2));
    // Without a viewer they are disabled.
    child->Close(true);
    PumpEvents();
    EXPECT_FALSE(frame->RunCommand(42803));
}

} // namespace
} // namespace test
