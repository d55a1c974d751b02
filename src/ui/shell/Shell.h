#pragma once
// The program's shell: the core with its dialogs (CWxCore), the document templates, the main
// frame, the single-instance hand-over, and the application object that starts and ends it all.

#include "appcore/AppCore.h"
#include "appcore/CommandLine.h"
#include "platform/InstanceLock.h"
#include "ui/editor/DataPlotsWx.h"
#include "ui/editor/EditorWx.h"
#include "ui/editor/QuickStatsWx.h"
#include "ui/shell/ShellDocs.h"
#include "ui/viewer/DatViewerWx.h"
#include "ui/viewer/GenViewerWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewing/PaneSwitches.h"

#include <wx/app.h>
#include <wx/ipc.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CProgressDlgWnd;
namespace plat {
class UserHooks;
}

/// The core with its windows: password dialogs, the main window, progress windows, the save dialog
/// of a result, and the last login name in the program's settings.
class CWxCore : public CVeltraneCore {
public:
    CWxCore(int nCreatorVersion, bool bRunEmbedded) : CVeltraneCore(nCreatorVersion, bRunEmbedded) {}
    void SetMainFrame(CMainFrame* p) { m_pMainFrame = p; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }
    /// The window of the progress dialog of the running analysis, or null.
    CProgressDlgWnd* GetProgressWindow() const;

    std::string GetLastLoginName() const override;
    void SetLastLoginName(const std::string& s) override;
    /// "Path" of the program's settings: where the next start finds the data root.
    void StoreDataRoot(const std::string& sRoot) override;
    /// Names the settings file's "Path" line and where a start without it makes a data root.
    std::string NewDataRootHint(const std::string& sRoot) const override;
    bool RunSaveResultDialog(const std::string& sName, const std::string& sFolder,
                             std::string& sChosen) override;

protected:
    bool RunPasswordDlg(const std::string& sName, std::string& sPassword) override;
    bool RunChangePasswordDlg(const std::string& sName, bool bFirst, std::string& sOld,
                              std::string& sNew) override;
    void EnableMainWindow(bool bEnable) override;
    void CreateProgressWindow(CProgressDlgModel& dlg) override;
    void DestroyProgressWindow(CProgressDlgModel& dlg) override;
    void ActivateDocFrame(CCoreDoc& doc) override;

private:
    CMainFrame* m_pMainFrame = nullptr;
    std::map<CProgressDlgModel*, CProgressDlgWnd*> m_progress;
};

/// Document templates and the main frame over a core.
class CShell {
public:
    explicit CShell(CAppCore& core);
    ~CShell();
    CShell(const CShell&) = delete;
    CShell& operator=(const CShell&) = delete;

    /// Creates the main frame (the templates are installed in the core before).
    CMainFrame* CreateMainFrame();
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }
    CEditorWxTemplate& GetEditorTemplate() { return m_editor; }
    CResultWxTemplate& GetViewerTemplate() { return m_viewer; }
    CQuickStatsWxTemplate& GetQuickStatsTemplate() { return m_quickStats; }
    CIntEditorWxTemplate& GetIntEditorTemplate() { return m_intEditor; }
    CDatViewerWxTemplate& GetDatViewerTemplate() { return m_datViewer; }
    CGenViewerWxTemplate& GetGenViewerTemplate() { return m_genViewer; }

private:
    CAppCore& m_core;
    /// The viewers' program-wide state (correlation-loadings flags of the pane positions).
    CViewerSession m_viewerSession;
    wxDocManager* m_pDocManager;
    CEditorWxTemplate m_editor;
    CResultWxTemplate m_viewer;
    CQuickStatsWxTemplate m_quickStats;
    // After the templates whose documents they show: their documents go first.
    CIntEditorWxTemplate m_intEditor;
    CDatViewerWxTemplate m_datViewer;
    // The general viewers, kept by the shell for its own command (not handed to the core).
    CGenViewerWxTemplate m_genViewer;
    CMainFrame* m_pMainFrame = nullptr;
};

/// The hand-over between instances of one user over a local socket.
class CInstanceServer : public wxServer {
public:
    using Handler = std::function<void(const std::string& sCommand)>;
    explicit CInstanceServer(Handler h) : m_handler(std::move(h)) {}
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

private:
    Handler m_handler;
};

/// The socket of the user's first instance, in the user's private runtime folder
/// (plat::PrivateRuntimeFolder); empty when there is none (the program then starts without
/// hand-over).
std::string InstanceSocketPath();
/// Takes the lock that keeps a second instance of this account out, beside the socket
/// (plat::CInstanceLock); an earlier build's lock in the home folder counts while its process runs
/// the program, and goes once that process has ended.
std::unique_ptr<plat::CInstanceLock> TakeInstanceLock(bool& bAnotherRunning);
/// Sends "open <path>" for each file (or "activate" without files) to the first instance; false
/// when none answers.
bool HandOverToFirstInstance(const std::string& sSocket, const std::vector<std::string>& files);

/// The exit's writes: the floating-point state given back, the user's defaults saved and the user
/// logged out (CAppCore::SaveCurUserDefs). A failure is told through the hooks, which after the end
/// of a session show nothing (CMainFrame::EndSession); false then.
bool SaveAtExit(CAppCore& core);

/// The action phrase of the exception boundary of the event handlers.
inline constexpr const char* HANDLER_ACTION_PHRASE = "Unable to proceed";
/// The boundary of every event handler, called inside the catch block that an exception leaving a
/// handler reaches: reports it after the current event (in the program's message forms with the
/// action phrase) and answers true, so that the program and its documents go on.
bool ReportHandlerException();

/// The application object.
class CMainApp : public wxApp {
public:
    using HooksFactory = std::function<std::unique_ptr<plat::UserHooks>(CMainFrame*)>;
    /// How the program's user hooks are made: at the start, then again for the main frame.
    static void SetHooksFactory(HooksFactory f);
    /// The exit code for main: 0 after a normal end, a hand-over or a cancelled login; non-zero
    /// when the start failed.
    static int GetExitCode() { return s_nExitCode; }
    /// Whether the toolkit came up and the start-up ran (false when, say, there is no display).
    static bool StartUpRan() { return s_bStartUpRan; }

    bool OnInit() override;
    int OnExit() override;
    /// No exception leaves an event handler: each is reported and the program goes on.
    bool OnExceptionInMainLoop() override { return ReportHandlerException(); }
    /// The same for the queued events and the calls made after the current event.
    void ProcessPendingEvents() override;

    /// Handles a command handed over by a second instance.
    void OnHandOver(const std::string& sCommand);

private:
    bool StartUp();
    bool LoginAtStart(const CMainCommandLineInfo& cmd);
    /// Installs the program's user hooks for `frame` (null before the main window exists).
    void UseHooksOf(CMainFrame* frame);
    std::string DataRootPath();

    static int s_nExitCode;
    static bool s_bStartUpRan;
    std::unique_ptr<plat::CInstanceLock> m_pInstanceLock;
    std::unique_ptr<CInstanceServer> m_pServer;
    std::unique_ptr<CWxCore> m_pCore;
    std::unique_ptr<CShell> m_pShell;
    std::unique_ptr<plat::UserHooks> m_pHooks;
};
