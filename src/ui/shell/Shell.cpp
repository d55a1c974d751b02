#include "ui/shell/Shell.h"
#include "ui/viewer/PanePointerWx.h"

#include "appcore/StartupContext.h"

#include "base/CodeTexts.h"
#include "base/ErrorMsg.h"
#include "datatable/RawData.h"
#include "editing/EditorDocTemplate.h"
#include "editing/StdEditorDoc.h"
#include "numeric/Msg.h"
#include "platform/TempFiles.h"
#include "platform/UserHooks.h"
#include "platform/plughost/HelperProcess.h"
#include "predefplots/PlotCommands.h"
#include "store/System.h"
#include "store/User.h"
#include "store/UserDefs.h"
#include "ui/controls/DialogRules.h"
#include "ui/controls/ExtControls.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/FilePropsWx.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/ShellDocs.h"
#include "ui/shell/ShellDropTargetWx.h"
#include "ui/shell/ShellSmallDlgs.h"
#include "ui/shell/SystemSetupWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

int CMainApp::s_nExitCode = 0;
bool CMainApp::s_bStartUpRan = false;

namespace {
CMainApp::HooksFactory g_hooksFactory;
constexpr const char* kLastLoginKey = "LastLoginName";
constexpr const char* kPathKey = "Path";
constexpr int kSplashSeconds = 3;

/// Where a first start makes the data root.
std::string DefaultDataRoot()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/veltrane/";
    return wxGetHomeDir().utf8_string() + "/.local/share/veltrane/";
}

/// The program's settings file (~/.Veltrane).
std::string SettingsFileName()
{
    return wxFileConfig::GetLocalFileName(wxTheApp ? wxTheApp->GetAppName() : wxString("Veltrane"))
        .utf8_string();
}

/// The settings name the data root, so they are this account's alone: written with no rights for
/// the group and others whatever the umask, and an existing file of this account loses theirs.
void UsePrivateSettings()
{
    const bool bDefault = wxConfigBase::Get(false) == nullptr;
    auto* config = dynamic_cast<wxFileConfig*>(wxConfigBase::Get());
    if (!config)
        return;
    config->SetUmask(077);
    if (!bDefault)
        return;
    const std::string path = SettingsFileName();
    struct stat st = {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) != 0)
        (void)::chmod(path.c_str(), st.st_mode & 0700);
}
} // namespace

// ---- CWxCore ------------------------------------------------------------------------------------

std::string CWxCore::GetLastLoginName() const
{
    wxString s;
    wxConfigBase::Get()->Read(kLastLoginKey, &s);
    return s.Length() < 32 ? s.utf8_string() : std::string();
}

void CWxCore::SetLastLoginName(const std::string& s)
{
    wxConfigBase::Get()->Write(kLastLoginKey, wxString::FromUTF8(s));
    wxConfigBase::Get()->Flush();
}

void CWxCore::StoreDataRoot(const std::string& sRoot)
{
    wxConfigBase::Get()->Write(kPathKey, wxString::FromUTF8(sRoot));
    wxConfigBase::Get()->Flush();
}

std::string CWxCore::NewDataRootHint(const std::string& sRoot) const
{
    // A start without "Path" makes a data root in the default place, unless one is there.
    const std::string settings = SettingsFileName(), fresh = DefaultDataRoot();
    const std::string line =
        "remove the line \"" + std::string(kPathKey) + "=" + sRoot + "\" from " + settings;
    const std::string made =
        ": the next start makes a new data root in " + fresh + ", with this account as its first user";
    std::error_code ec;
    if ((std::filesystem::equivalent(sRoot, fresh, ec) || sRoot == fresh) &&
        std::filesystem::exists(std::filesystem::symlink_status(sRoot, ec)))
        return "move the folder " + sRoot + " away and " + line + made;
    if (std::filesystem::exists(fresh + CAppCore::SYSTEM_SUBDIR + CSystem::FILE_NAME, ec))
        return line + " and move the folder " + fresh + " away" + made;
    return line + made;
}

bool CWxCore::RunPasswordDlg(const std::string& sName, std::string& sPassword)
{
    CLoginPasswordDlg dlg(sName, nullptr);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    sPassword = dlg.GetPassword();
    return true;
}

bool CWxCore::RunChangePasswordDlg(const std::string& sName, bool bFirst, std::string& sOld,
                                   std::string& sNew)
{
    CChangePasswordDlg dlg(sName, bFirst, nullptr);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    sOld = dlg.m_sOldPassword;
    sNew = dlg.m_sNewPassword;
    return true;
}

void CWxCore::EnableMainWindow(bool bEnable)
{
    if (m_pMainFrame)
        m_pMainFrame->Enable(bEnable);
}

void CWxCore::CreateProgressWindow(CProgressDlgModel& dlg)
{
    auto* wnd = new CProgressDlgWnd(dlg, m_pMainFrame);
    m_progress[&dlg] = wnd;
    wnd->Show();
    wnd->Update();
}

void CWxCore::DestroyProgressWindow(CProgressDlgModel& dlg)
{
    auto it = m_progress.find(&dlg);
    if (it == m_progress.end())
        return;
    dlg.SetView(nullptr);
    it->second->Destroy();
    m_progress.erase(it);
}

CProgressDlgWnd* CWxCore::GetProgressWindow() const
{
    CProgressDlgModel* dlg = GetAbortDlgModel();
    auto it = m_progress.find(dlg);
    return it == m_progress.end() ? nullptr : it->second;
}

void CWxCore::ActivateDocFrame(CCoreDoc& doc)
{
    if (!m_pMainFrame)
        return;
    if (wxMDIChildFrame* f = m_pMainFrame->FindChildOf(&doc)) {
        f->Activate();
        m_pMainFrame->OnChildActivated(f);
    }
}

bool CWxCore::RunSaveResultDialog(const std::string& sName, const std::string& sFolder, std::string& sChosen)
{
    return ChooseSaveAsFile(ActiveParent(), "Save Result", sFolder, sName, nullptr, false, sChosen);
}

// ---- CShell -------------------------------------------------------------------------------------

CShell::CShell(CAppCore& core)
    : m_core(core), m_pDocManager(new wxDocManager), m_editor(m_pDocManager), m_viewer(m_pDocManager),
      m_quickStats(m_pDocManager), m_intEditor(m_pDocManager), m_datViewer(m_pDocManager),
      m_genViewer(m_pDocManager)
{
    m_core.InstallStdEditorDocTemplate(&m_editor);
    m_core.InstallPreViewerDocTemplate(&m_viewer);
    m_core.InstallQuickStatsEditorDocTemplate(&m_quickStats);
    m_core.InstallIntEditorDocTemplate(&m_intEditor);
    m_core.InstallDatViewerDocTemplate(&m_datViewer);
    CPanePointerWx::SetSession(&m_viewerSession);
    SetPlotCommandSession(&m_viewerSession);
}

CShell::~CShell()
{
    CPanePointerWx::SetSession(nullptr);
    SetPlotCommandSession(nullptr);
    CStdEditorDoc::SetAutoFillSetupAsker({});
    delete m_pDocManager;
}

CMainFrame* CShell::CreateMainFrame()
{
    m_pMainFrame = new CMainFrame(m_pDocManager, "Veltrane");
    // Every document opens in a tab of the main frame: statistics and interaction editors in
    // editor frames like the tables they come from, data viewers in viewer frames.
    auto inTabs = [this](auto& tmpl) {
        tmpl.SetFrameFactory([this](wxDocument* pDoc, wxView* pView, const wxString& sTitle) {
            if (!m_pMainFrame)
                return static_cast<CShellChildFrame*>(nullptr);
            auto* f = new CShellChildFrame(pDoc, pView, m_pMainFrame, sTitle);
            // A result viewer brings its own menus, shown while its tab is in front.
            if (auto* d = dynamic_cast<CViewerWxDoc*>(pDoc); d && d->GetModel()) {
                f->SetMenuBar(NewResultViewerMenuBar(d->GetModel()->GetViewer()));
                m_pMainFrame->FillRecentFileMenu(*f->GetMenuBar());
            } else if (auto* g = dynamic_cast<CViewerWxDoc*>(pDoc); g && g->GetCoreDoc()) {
                // The general and data viewers bring their own menus too.
                if (dynamic_cast<CGenViewerCoreDoc*>(g->GetCoreDoc()))
                    f->SetMenuBar(shell::BuildViewerMenuBar(VM_G));
                else if (dynamic_cast<CDatViewerDoc*>(g->GetCoreDoc()))
                    f->SetMenuBar(shell::BuildViewerMenuBar(VM_D));
                if (f->GetMenuBar())
                    m_pMainFrame->FillRecentFileMenu(*f->GetMenuBar());
            }
            return f;
        });
        tmpl.SetFrameShown([this](wxMDIChildFrame* f) {
            if (m_pMainFrame)
                m_pMainFrame->OnChildActivated(f);
        });
    };
    inTabs(m_editor);
    inTabs(m_quickStats);
    inTabs(m_viewer);
    inTabs(m_intEditor);
    inTabs(m_datViewer);
    inTabs(m_genViewer);
    m_pMainFrame->SetGeneralViewOpener([this] { m_genViewer.OpenNewViewer(); });
    if (auto* wx = dynamic_cast<CWxCore*>(&m_core))
        wx->SetMainFrame(m_pMainFrame);
    // Data dragged from other programs onto the document area becomes a new table.
    InstallShellDropTarget(*m_pMainFrame, m_core);
    // A result viewer's File > Notes opens the properties sheet of its result.
    InstallResultPropertiesSheet([this]() -> wxWindow* { return m_pMainFrame; });
    // The notice about missing values of an opened table offers System Setup on its Missing Data page.
    CStdEditorDoc::SetAutoFillSetupAsker([this](bool& bAutoFill) {
        return m_pMainFrame && RunMissingDataSetup(*m_pMainFrame, m_core, bAutoFill);
    });
    m_pMainFrame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == m_pMainFrame) {
            auto noTabs = [](auto& tmpl) {
                tmpl.SetFrameFactory({});
                tmpl.SetFrameShown({});
            };
            noTabs(m_editor);
            noTabs(m_quickStats);
            noTabs(m_viewer);
            noTabs(m_intEditor);
            noTabs(m_datViewer);
            noTabs(m_genViewer);
            if (auto* wx = dynamic_cast<CWxCore*>(&m_core))
                wx->SetMainFrame(nullptr);
            m_pMainFrame = nullptr;
        }
        e.Skip();
    });
    return m_pMainFrame;
}

// ---- single instance ----------------------------------------------------------------------------

namespace {

class CInstanceConnection : public wxConnection {
public:
    explicit CInstanceConnection(CInstanceServer::Handler& h) : m_handler(h) {}
    bool OnExec(const wxString& /*topic*/, const wxString& data) override
    {
        m_handler(data.utf8_string());
        return true;
    }

private:
    CInstanceServer::Handler& m_handler;
};

constexpr const char* kTopic = "veltrane";

} // namespace

wxConnectionBase* CInstanceServer::OnAcceptConnection(const wxString& topic)
{
    if (topic != kTopic)
        return nullptr;
    return new CInstanceConnection(m_handler);
}

std::string InstanceSocketPath()
{
    // Only in a folder of the user's alone: a name others can take first is no hand-over.
    const std::string folder = plat::PrivateRuntimeFolder();
    return folder.empty() ? std::string() : folder + "/veltrane.sock";
}

std::unique_ptr<plat::CInstanceLock> TakeInstanceLock(bool& bAnotherRunning)
{
    auto lock = std::make_unique<plat::CInstanceLock>(plat::PrivateRuntimeFolder());
    // The lock of an earlier build, in the home folder, where every file chooser showed it.
    const std::string old = (wxGetHomeDir() + "/veltrane-" + wxGetUserId()).utf8_string();
    bAnotherRunning = lock->IsHeldElsewhere() || plat::OldInstanceLockInUse(old, "veltrane");
    return lock;
}

bool HandOverToFirstInstance(const std::string& sSocket, const std::vector<std::string>& files)
{
    wxClient client;
    std::unique_ptr<wxConnectionBase> conn(
        client.MakeConnection("localhost", wxString::FromUTF8(sSocket), kTopic));
    if (!conn)
        return false;
    bool ok = true;
    if (files.empty())
        ok = conn->Execute("activate");
    for (const auto& f : files)
        ok = conn->Execute(wxString::FromUTF8("open " + f)) && ok;
    conn->Disconnect();
    return ok;
}

// ---- CMainApp -----------------------------------------------------------------------------------

void CMainApp::SetHooksFactory(HooksFactory f)
{
    g_hooksFactory = std::move(f);
}

std::string CMainApp::DataRootPath()
{
    wxConfigBase* config = wxConfigBase::Get();
    wxString path;
    if (config->Read(kPathKey, &path) && !path.empty())
        return path.utf8_string();
    // A first start: a data root in the user's data folder with the account as its first user.
    const std::string root = DefaultDataRoot();
    std::string user = wxGetUserName().utf8_string();
    if (user.empty())
        user = wxGetUserId().utf8_string();
    if (user.empty())
        user = "User";
    CreateDataRoot(root, user);
    config->Write(kPathKey, wxString::FromUTF8(root));
    config->Flush();
    return root;
}

bool CMainApp::LoginAtStart(const CMainCommandLineInfo& cmd)
{
    if (cmd.m_bCmd && !cmd.m_bLogin) {
        if (m_pCore->LoginUser("Guest"))
            return true;
        // The start ends: say why instead of vanishing.
        s_nExitCode = 1;
        const char* sWhy = "The switch -cmd logs in as the user \"Guest\", and no user of that name can log "
                           "in.\n\nAdd the user \"Guest\" in File > System Setup..., or start with -cmd "
                           "-login to log in through the login dialog.";
        // No main window yet: the box of the toolkit, and the same words on standard error.
        std::fprintf(stderr, "%s\n", sWhy);
        wxMessageBox(wxString::FromUTF8(sWhy), "Veltrane", wxOK | wxICON_INFORMATION);
        return false;
    }
    for (;;) {
        CStartupDlg dlg(*m_pCore, false, nullptr);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        if (m_pCore->LoginUser(dlg.m_sUserName))
            return true;
    }
}

void CMainApp::UseHooksOf(CMainFrame* frame)
{
    if (!g_hooksFactory)
        return;
    // the new hooks are in place before the old ones go
    std::unique_ptr<plat::UserHooks> hooks = g_hooksFactory(frame);
    plat::InstallHooks(hooks.get());
    m_pHooks = std::move(hooks);
}

bool CMainApp::OnInit()
{
    s_bStartUpRan = true;
    SetAppName("Veltrane");
    SetVendorName("Veltrane");
    UsePrivateSettings();
    InstallDialogRules();
    try {
        return StartUp();
    } catch (...) {
        ReportCaughtException("Terminating application", std::current_exception());
        s_nExitCode = 1;
        return false;
    }
}

bool CMainApp::StartUp()
{
    CMainCommandLineInfo cmd;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i].utf8_string());
    cmd.ParseCommandLine(args);
    if (cmd.m_nShellCommand == CMainCommandLineInfo::FileNew)
        cmd.m_nShellCommand = CMainCommandLineInfo::FileNothing;
    // A file named relative to the folder the program was started in (the start-up context may
    // change the working folder before the file is opened or imported).
    if (!cmd.m_strFileName.empty())
        cmd.m_strFileName = CanonicalPath(cmd.m_strFileName);

    // The messages of the start (a second instance, the login) are boxes too, without a parent
    // until the main window exists; a registration start has no one at the screen and tells on
    // standard error.
    if (!cmd.m_bRegister)
        UseHooksOf(nullptr);

    // One instance per user: a second start hands its file to the first and ends. A checker of an
    // earlier start of this process lets its lock go first, or the new one would meet it.
    m_pInstanceLock.reset();
    bool bAnother = false;
    m_pInstanceLock = TakeInstanceLock(bAnother);
    const std::string socket = InstanceSocketPath();
    // Without a private place for the socket the program starts without hand-over.
    if (!socket.empty() && bAnother) {
        std::vector<std::string> files;
        if (!cmd.m_strFileName.empty())
            files.push_back(cmd.m_strFileName);
        if (!HandOverToFirstInstance(socket, files)) {
            s_nExitCode = 1;
            std::fprintf(stderr, "Veltrane is running but does not answer.\n");
        } else if (files.empty()) {
            InformationMsg(
                "The Veltrane is currently running on your machine.\nYou are only allowed to have one "
                "instance of the application per machine.\n\nThe first instance has been activated");
        }
        return false;
    }
    plat::RemoveTempLeftovers();
    if (!socket.empty()) {
        std::error_code ec;
        std::filesystem::remove(socket, ec);
        m_pServer = std::make_unique<CInstanceServer>(
            [this](const std::string& c) { CallAfter([this, c] { OnHandOver(c); }); });
        if (ec || !m_pServer->Create(wxString::FromUTF8(socket)))
            m_pServer.reset();
    }
    // The toolkit opens the socket without close-on-exec, and a launcher may have left
    // descriptors open: none of them reaches a program this one starts.
    plughost::MarkDescriptorsCloseOnExec();

    // The splash shows while the program comes up and goes by itself after a few seconds (or at a
    // click); a start that fails takes it down at once.
    wxWeakRef<wxSplashScreen> splash;
    if (cmd.m_bShowSplash && !cmd.m_bNoSplash && !cmd.m_bRegister) {
        std::string version;
        FileVersion2Str(50, version);
        splash = ShowSplash(version, kSplashSeconds);
    }
    bool bStarted = false;
    struct SplashEnd {
        wxWeakRef<wxSplashScreen>& p;
        const bool& bStarted;
        ~SplashEnd()
        {
            if (p && !bStarted)
                p->Destroy();
        }
    } splashEnd{splash, bStarted};
    m_pCore = std::make_unique<CWxCore>(50, cmd.m_bRunEmbedded || cmd.m_bRunAutomated);
    pAppCore = m_pCore.get();
    m_pCore->SetInstalledPath(DataRootPath());
    if (!m_pCore->Initialize()) {
        s_nExitCode = 1;
        return false;
    }
    m_pCore->InitFPU();
    m_pCore->BeginRestoreContext();

    if (!cmd.m_bRegister && !cmd.m_bDDEStart && !LoginAtStart(cmd)) {
        // Cancelled (0), or the -cmd login failed (1, told by LoginAtStart).
        return false;
    }

    m_pShell = std::make_unique<CShell>(*m_pCore);
    CMainFrame* frame = m_pShell->CreateMainFrame();
    SetTopWindow(frame);
    UseHooksOf(frame);
    if (cmd.m_bRegister) {
        m_pCore->EndRestoreContext();
        frame->Destroy();
        return false;
    }
    // The folder, the recent files and, unless a file was named, the documents of the last run.
    LoadStartupContext(*m_pCore, cmd.m_strFileName.empty());
    frame->UpdateRecentFileMenu();
    frame->UpdateUserPane();
    m_pCore->EndRestoreContext();

    // With -cmd the named file is imported as delimited text, not opened.
    if (cmd.m_nShellCommand == CMainCommandLineInfo::FileOpen && !cmd.m_bCmd && !m_pCore->UserIsSupervisor())
        frame->OpenFile(cmd.m_strFileName);
    if (cmd.m_bCmd && !cmd.m_strFileName.empty())
        DoFileImportCmdLine(cmd.m_strFileName, cmd.m_bRow, cmd.m_bCol);

    m_pCore->BeginRestoreContext();
    frame->InitialShowWindow();
    m_pCore->EndRestoreContext();
    bStarted = true;
    // The tip, when the user wants it (not for an embedded or automated start).
    if (cmd.m_bShowSplash && !cmd.m_bRunEmbedded && !cmd.m_bRunAutomated)
        frame->CallAfter([frame, core = m_pCore.get()] { ShowTipAtStartup(frame, *core); });
    return true;
}

bool ReportHandlerException()
{
    std::string text;
    try {
        throw;
    } catch (const std::exception& e) {
        text = ErrorTitle(e) + "\n\n" + CaughtExceptionText(HANDLER_ACTION_PHRASE, e);
    } catch (...) {
        text = std::string("Unknown Error Exception Type\n\n") + HANDLER_ACTION_PHRASE;
    }
    // Inside a toolkit callback (a paint, a menu): the box comes after the current event.
    plat::Hooks().PostMessageBox(text, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return true;
}

void CMainApp::ProcessPendingEvents()
{
    try {
        wxApp::ProcessPendingEvents();
    } catch (...) {
        ReportHandlerException();
    }
}

void CMainApp::OnHandOver(const std::string& sCommand)
{
    CMainFrame* frame = m_pShell ? m_pShell->GetMainFrame() : nullptr;
    if (!frame)
        return;
    frame->Raise();
    if (sCommand.rfind("open ", 0) == 0 && !m_pCore->UserIsSupervisor() && !m_pCore->GetCurRunResult())
        frame->OpenFile(sCommand.substr(5));
}

bool SaveAtExit(CAppCore& core)
{
    try {
        core.ExitFPU();
        core.SaveCurUserDefs();
        return true;
    } catch (...) {
        ReportCaughtException("Terminating application", std::current_exception());
        return false;
    }
}

int CMainApp::OnExit()
{
    m_pServer.reset();
    if (m_pCore && !SaveAtExit(*m_pCore))
        s_nExitCode = 1;
    plat::InstallHooks(nullptr);
    m_pHooks.reset();
    m_pShell.reset();
    pAppCore = nullptr;
    m_pCore.reset();
    RemoveDialogRules();
    return wxApp::OnExit();
}
