#pragma once
// The main window: an MDI parent frame whose children are tabs, with the menus of the command
// table, the general tool bar, the status bar with the user pane, and the logo behind the tabs.
// It keeps the children in activation order for the walks over open documents.

#include "appcore/StartupContext.h"
#include "ui/controls/Controls.h"
#include "ui/shell/SessionEnd.h"
#include "ui/shell/ShellBars.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/ShellServices.h"

#include <wx/docmdi.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCoreDoc;
class CStdEditorDoc;
class wxStaticBitmap;

class CMainFrame : public wxDocMDIParentFrame {
public:
    /// Status-bar panes: the message, the progress label and bar, the user.
    enum { PANE_MESSAGE, PANE_PROGRESS, PANE_USER, NUM_PANES };

    CMainFrame(wxDocManager* pManager, const wxString& sTitle);
    ~CMainFrame() override;

    /// The status bar never has a field of negative width: a narrow frame leaves the stretching
    /// field empty instead of giving it (and its refresh) a negative rectangle.
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override;

    /// Runs a command of the table by id, as the menu would (false when it is disabled).
    bool RunCommand(int nId);
    shell::SShellState GetShellState() const;

    /// Children in activation order, the active one last.
    const std::vector<wxMDIChildFrame*>& GetChildrenByActivation() const { return m_children; }
    void OnChildActivated(wxMDIChildFrame* pChild);
    void OnChildGone(wxMDIChildFrame* pChild);
    wxMDIChildFrame* FindChildOf(const CCoreDoc* pDoc) const;
    /// Closes every child, asking each document first; false when one refused (the windows
    /// above it stay open) or while a print job runs.
    bool CloseAllChildFrames();
    /// Before a close that cannot be refused: every document keeps what it holds unsaved without a
    /// question or a file dialog (CCoreDoc::KeepForForcedClose), and says what it did; a box that a
    /// failure would show answers its default unseen, its text on standard error and in the
    /// reason of that document's entry.
    std::vector<SKeptWork> KeepDocumentsForForcedClose();
    /// The end of the session, once, on every road it takes (the main window closing unasked, or
    /// a dialog, box, run or print job that keeps the windows up): from now on no box shows (each
    /// goes to standard error); the documents keep their work; what was kept where goes to
    /// standard error; the windows are stored as they stand (naming the files the work went to)
    /// with the account for the next start, and written to the user's file at once.
    void EndSession();
    /// Tells, in one box, what the end of the last session kept (StoreSessionEndNote), once; nothing
    /// when there is nothing to tell.
    void ShowSessionEndNote();
    /// ShowSessionEndNote once the program is idle with no dialog or box up: the first show (after
    /// the windows reopened) and a switch to another user ask for it.
    void TellSessionEndWhenIdle();
    /// The document a child frame shows, or null.
    static CCoreDoc* CoreDocOf(wxMDIChildFrame* pChild);

    /// The tool bars and docked bars.
    CShellBars& GetBars() { return *m_pBars; }
    /// Shows the bars that belong to the active document (none, editor or viewer).
    void UpdateContextBars();
    /// The first show: the stored placement (kept on a screen) and bar layout, then the window; what
    /// the end of the last session kept follows when the program is idle (TellSessionEndWhenIdle).
    /// The placement is where the window lies with the window manager's frame (the toolkit only
    /// guesses that frame before the window shows): once the window is framed, it is moved and
    /// sized so that its frame lies there, and the same place and size come back at every start.
    void InitialShowWindow();
    /// What closing stores: the main placement, the bars' layout and the open documents from the
    /// one activated longest ago to the active one.
    SStartupState CollectStartupState() const;
    /// The help, opened on first use.
    shell::CShellHelp& GetHelp();
    /// F1: the focused window's own help (a viewer's plot), else the topic of the active tab
    /// (ActiveHelpContext).
    void ShowActiveHelp();
    /// The help context of the active tab: the data table editor, a viewer, or the main window
    /// when no tab is open.
    int32_t ActiveHelpContext() const;

    /// The data-table document of the active tab, or null.
    CStdEditorDoc* GetActiveEditorDoc() const;
    /// The view of the data table of the active tab, or null.
    class CEditorWxView* GetActiveEditorView() const;
    /// Asks for the file File > Open opens (false: cancelled). The default shows the file dialog;
    /// tests install their own answer.
    using OpenFileChooser = std::function<bool(wxWindow* pParent, std::string& sPath)>;
    /// Installs the handler; returns the one it replaces.
    static OpenFileChooser SetOpenFileChooser(OpenFileChooser chooser);
    /// What Results > General View does: opens a new, empty general viewer (the shell installs it).
    void SetGeneralViewOpener(std::function<void()> f) { m_openGeneralView = std::move(f); }
    /// Opens a file (activates it when it is open already); null after telling the user.
    CCoreDoc* OpenFile(const std::string& sName);
    /// Rebuilds the recent-file entries of the File menu, in the main menu bar and in the menu bar
    /// of every tab that has its own.
    void UpdateRecentFileMenu();
    /// Rebuilds the recent-file entries of one menu bar's File menu.
    void FillRecentFileMenu(wxMenuBar& bar);
    /// The user pane's text: "N/A", "SYS" or the user's initials.
    wxString UserPaneText() const;
    void UpdateUserPane();

    /// The status-bar progress bar of the hooks.
    void ProgressBegin(const wxString& sLabel);
    void ProgressSetPos(int nPercent);
    void ProgressEnd();
    bool IsStopRequested() const { return m_bStopRequested; }

    /// The logo behind the document tabs (shown while no document is open).
    wxStaticBitmap* GetLogo() const { return m_pLogo; }
    bool IsLogoShown() const { return m_pLogoPanel && m_pLogoPanel->IsShown(); }

private:
    void OnMenu(wxCommandEvent& e);
    void OnUpdateUI(wxUpdateUIEvent& e);
    void OnClose(wxCloseEvent& e);
    void OnSize(wxSizeEvent& e);
    void OnIdleTellSessionEnd(wxIdleEvent& e);
    void DoOpen();
    /// File > New Design: the wizard, the new editor tab and the advice on what to analyse.
    void DoNewDesign();
    void DoModifiedDesign();
    void DoPrintLabReport();
    void DoAbout();
    void OpenRecent(int nIndex);
    void PlaceLogo();
    /// After the first show, looks every kFrameCheckMs for the window manager's frame, up to
    /// kFrameChecks times, and puts it at the stored place once it is there.
    void KeepFrameAtStoredPlace();
    void CheckFrameAtStoredPlace();
    static constexpr int kFrameChecks = 60, kFrameCheckMs = 50;

    std::vector<wxMDIChildFrame*> m_children;
    class wxPanel* m_pLogoPanel = nullptr;
    std::unique_ptr<CShellBars> m_pBars;
    std::function<void()> m_openGeneralView;
    std::unique_ptr<shell::CShellHelp> m_pHelp;
    std::unique_ptr<shell::CSessionEnd> m_pSessionEnd;
    wxStaticBitmap* m_pLogo = nullptr;
    class wxGauge* m_pGauge = nullptr;
    bool m_bStopRequested = false;
    bool m_bSessionEnded = false;
    /// The stored place of the window with its frame (InitialShowWindow).
    std::optional<wxRect> m_framedAt;
    wxTimer m_frameChecks;
    int m_nFrameChecks = 0;
    bool m_bFrameChecksBound = false;
    bool m_bSessionNoteDue = false;
    int m_nRecentItems = 0;
    int32_t m_nSavedAsNotice = -1;
};

/// The logo of the client area, drawn in the workspace colour: dark parts 30 darker, light parts
/// 30 lighter.
wxBitmap MakeLogoBitmap(const wxColour& workspace, const wxSize& size);
