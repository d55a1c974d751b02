/*
 * Runs the program's main window: it builds the menu, status bar, tool bars and logo, follows the
 * open tabs, carries out commands and sees the program through start and close. Menu events reach
 * RunCommand through OnMenu, are tested against a fresh GetShellState, and end in a dialog, the
 * active table or the active tab's frame. OnChildActivated and OnChildGone keep m_children in
 * order of activation, and the choice of bars, the stored window list and the order of closing are
 * read from it. A close the user may refuse asks about each document, while a forced one goes
 * through EndSession, which keeps unsaved work and leaves a note that the next start shows once
 * the program is idle.
 */
#include "ui/shell/MainFrame.h"
#include "ui/shell/UdiDlgsWx.h"

#include "appcore/AppCommands.h"
#include "appcore/AppCore.h"
#include "appcore/CoreNotices.h"
#include "appcore/ImportFilters.h"
#include "base/ErrorMsg.h"
#include "designwiz/BuildPages.h"
#include "editing/DataPlots.h"
#include "editing/EditorExport.h"
#include "editing/IntEditorDoc.h"
#include "kernels/LargeBlocks.h"
#include "platform/File.h"
#include "platform/TempFiles.h"
#include "platform/UserHooks.h"
#include "platform/helpbook/HelpBook.h"
#include "results/ResData.h"
#include "store/Directory.h"
#include "store/User.h"
#include "store/UserDefs.h"
#include "ui/controls/ClampedStatusBar.h"
#include "ui/controls/PrintSupport.h"
#include "ui/design/DesignWizardWx.h"
#include "ui/design/LabReportDlgWx.h"
#include "ui/editor/EditorWx.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/shell/Dialogs.h"
#include "ui/shell/FilePropsWx.h"
#include "ui/shell/ShellDocs.h"
#include "ui/shell/ShellSmallDlgs.h"
#include "ui/shell/SystemSetupWx.h"
#include "ui/shell/TablePrintWx.h"
#include "ui/viewer/ViewerToolBarWx.h"
#include "ui/viewer/ViewerWx.h"
#include "viewer/PreViewerDoc.h"
#include "viewing/ViewerView.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/statbmp.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>

using namespace shell;

namespace {

// The sum is made in int and then held to 0..255, so a channel near either end stops there instead
// of wrapping: 250 + 30 gives 255, not 24, and 10 - 30 gives 0.
unsigned char Shift(unsigned char c, int d)
{
    return static_cast<unsigned char>(std::clamp(static_cast<int>(c) + d, 0, 255));
}

} // namespace

// Both shades derive from the background `w`, 30 steps down and up per channel, so the logo
// follows the desktop's colour scheme. Positions and font sizes are fractions of `size`; the pen
// widths and the two-pixel text offset are fixed.
wxBitmap MakeLogoBitmap(const wxColour& w, const wxSize& size)
{
    const wxColour dark(Shift(w.Red(), -30), Shift(w.Green(), -30), Shift(w.Blue(), -30));
    const wxColour light(Shift(w.Red(), 30), Shift(w.Green(), 30), Shift(w.Blue(), 30));
    wxBitmap bmp(size);
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(w));
    dc.Clear();
    // Three rising bars, a baseline and the name: the dark part with a light edge.
    const int h = size.y, wd = size.x;
    // The bars stand on one baseline at two thirds of the height, each a seventh of the height
    // taller than the last. At 650 x 359 the baseline is y = 239, the heights are 102, 153 and
    // 205, and the left edges are 65, 130 and 195.
    for (int i = 0; i < 3; ++i) {
        const int bh = h * (i + 2) / 7;
        const wxRect r(wd / 10 + i * wd / 10, h * 2 / 3 - bh, wd / 14, bh);
        dc.SetPen(wxPen(light, 2));
        dc.SetBrush(wxBrush(dark));
        dc.DrawRectangle(r);
    }
    dc.SetPen(wxPen(dark, 4));
    dc.DrawLine(wd / 14, h * 2 / 3, wd - wd / 14, h * 2 / 3);
    // The name fills the room right of the bars.
    int points = h / 5;
    wxFont font(wxFontInfo(points).Bold().Family(wxFONTFAMILY_SWISS));
    dc.SetFont(font);
    // Starts at a fifth of the height (71 points for 359) and goes down by 2 until the name takes
    // at most half the width, or the size is 8 or less. The font must be selected again after each
    // change, because GetTextExtent measures with the one the DC holds.
    while (points > 8 && dc.GetTextExtent("Veltrane").x > wd * 50 / 100) {
        points -= 2;
        font.SetPointSize(points);
        dc.SetFont(font);
    }
    // The light copy is drawn first, two pixels right and down; the dark one then covers it except
    // for a thin edge. In the other order the light text would lie over the dark.
    dc.SetTextForeground(light);
    dc.DrawText("Veltrane", wd * 45 / 100 + 2, h / 3 - h / 10 + 2);
    dc.SetTextForeground(dark);
    dc.DrawText("Veltrane", wd * 45 / 100, h / 3 - h / 10);
    wxFont small(wxFontInfo(h / 16).Family(wxFONTFAMILY_SWISS));
    dc.SetFont(small);
    dc.DrawText("Multivariate analysis of measured data", wd / 10, h * 2 / 3 + h / 12);
    // The bitmap has to leave the memory DC before it is handed out: wxWidgets does not let a
    // bitmap still selected into a DC be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

// Called by the toolkit from within CreateStatusBar. OnChildActivated relies on the class made
// here: it casts the status bar to CClampedStatusBar to clear panes later, and skips the clearing
// if the cast fails.
wxStatusBar* CMainFrame::OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name)
{
    auto* bar = new CClampedStatusBar(this, id, style, name);
    bar->SetFieldsCount(number);
    return bar;
}

// The order matters: the gauge needs the status bar as its parent, the bars' manager needs the
// logo panel, and the tool bars are filled before the first layout. The event handlers are bound
// once the parts they use exist.
CMainFrame::CMainFrame(wxDocManager* pManager, const wxString& sTitle)
    : wxDocMDIParentFrame(pManager, nullptr, wxID_ANY, sTitle, wxDefaultPosition, wxSize(1000, 700))
{
    SetMenuBar(BuildMenuBar());

    CreateStatusBar(NUM_PANES);
    // A negative width is a share of what the fixed panes leave, so the first pane stretches with
    // the window while the others stay 180 and 60 pixels wide.
    const int widths[NUM_PANES] = {-1, 180, 60};
    GetStatusBar()->SetStatusWidths(NUM_PANES, widths);
    SetStatusText("For Help, press F1", PANE_MESSAGE);
    // A child of the status bar, hidden until ProgressBegin lays it over the progress pane. Its
    // range of 100 lets ProgressSetPos pass percentages straight through.
    m_pGauge = new wxGauge(GetStatusBar(), wxID_ANY, 100);
    m_pGauge->Hide();
    UpdateUserPane();

    // The tabs' area takes only document frames here: while no document is open a panel of the
    // workspace colour with the logo stands in its place.
    const wxColour workspace = wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
    GetClientWindow()->SetBackgroundColour(workspace);
    m_pLogoPanel = new wxPanel(this, wxID_ANY);
    m_pLogoPanel->SetBackgroundColour(workspace);
    m_pLogo = new wxStaticBitmap(m_pLogoPanel, wxID_ANY, MakeLogoBitmap(workspace, wxSize(650, 359)));
    m_pLogo->SetName("logo");
    // Centres the logo whenever the panel changes size; in a panel 1000 wide the 650 wide logo
    // starts at x = 175. In a panel smaller than the logo the position is negative, which crops
    // both sides alike. Skip leaves the event to the panel's own handling as well.
    m_pLogoPanel->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        const wxSize client = m_pLogoPanel->GetClientSize(), logo = m_pLogo->GetSize();
        m_pLogo->Move((client.x - logo.x) / 2, (client.y - logo.y) / 2);
    });
    // The bars, the document area and the logo are laid out by the bars' manager.
    m_pBars = std::make_unique<CShellBars>(this, GetClientWindow(), m_pLogoPanel);
    // The sizes are read after the bar is filled, since a tool bar's best size follows from its
    // tools. A bar that is absent or of another class fails the cast and is passed over.
    if (auto* vw = dynamic_cast<wxAuiToolBar*>(m_pBars->GetBar(CAppCore::VwMainToolBar))) {
        FillViewerToolBar(vw);
        m_pBars->GetPane(CAppCore::VwMainToolBar).BestSize(vw->GetBestSize()).MinSize(vw->GetBestSize());
    }
    for (const CAppCore::CtrlBar n : {CAppCore::VwPlotsToolBar, CAppCore::VwSourceToolBar,
                                      CAppCore::VwDrawToolBar, CAppCore::VwMarkingToolBar})
        if (auto* tb = dynamic_cast<wxAuiToolBar*>(m_pBars->GetBar(n))) {
            FillViewerButtonBar(tb, n);
            m_pBars->GetPane(n).BestSize(tb->GetBestSize()).MinSize(tb->GetBestSize());
        }
    m_pBars->InitialLayout();
    m_pBars->ShowDocumentArea(false);

    Bind(wxEVT_MENU, &CMainFrame::OnMenu, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUI, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_SIZE, &CMainFrame::OnSize, this);
    // The hook sees a key before the focused control does. Escape only raises the stop flag, and
    // only while the gauge is up, and then goes on to its usual receiver; plain F1 is consumed
    // here. F1 with a modifier passes through.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE && m_pGauge && m_pGauge->IsShown())
            m_bStopRequested = true;
        if (e.GetKeyCode() == WXK_F1 && e.GetModifiers() == wxMOD_NONE) {
            ShowActiveHelp();
            return;
        }
        e.Skip();
    });
    UpdateRecentFileMenu();
    // A result saved under a new name joins the recent files, as a saved table does.
    m_nSavedAsNotice = AddCoreNoticeListener([this](const SCoreNotice& n) {
        // The cast is not used until the condition has tested the kind of the notice: for another
        // kind pDocument may point to something else, so `v` must not be read before that test.
        const auto* v = static_cast<const CPreViewerDoc*>(n.pDocument);
        if (n.eKind != ECoreNotice::ResultSavedAs || !v || !v->GetResult() || !pAppCore)
            return;
        if (CMainRecentFileList* mru = pAppCore->GetRecentFileList())
            mru->Add(v->GetResult()->GetFileName());
        UpdateRecentFileMenu();
    });
    // This callback captures the frame, so the destructor has to take it back. The chooser
    // callback set after it captures nothing and can stay.
    SetViewerHelp([this](int32_t nContext) { GetHelp().DisplayContext(nContext); });
    SetViewerModelExportChoosers([] { return ChoosersInForce(); });
    m_pSessionEnd = std::make_unique<CSessionEnd>(*this);
}

// Whatever could still call into the frame is cut off before the parts it would use are destroyed.
// Tabs left with a pointer to this frame would report their closing to an object whose members are
// gone.
CMainFrame::~CMainFrame()
{
    // The window base destroys the tabs after this frame's members: they stop reporting to it.
    if (wxWindow* client = GetClientWindow())
        for (wxWindow* w : client->GetChildren())
            if (auto* f = dynamic_cast<CShellChildFrame*>(w))
                f->ForgetMainFrame();
    m_pSessionEnd.reset();
    RemoveCoreNoticeListener(m_nSavedAsNotice);
    // Taken back before m_pHelp goes: GetHelp builds the help object on demand, so a late call
    // would create it anew in a frame being destroyed.
    SetViewerHelp({});
    m_pHelp.reset();
    m_pBars.reset();
}

// The logo is placed after this event is done, because the default handling that Skip allows is
// what gives the panels their new sizes; measured here they could still be the old ones.
void CMainFrame::OnSize(wxSizeEvent& e)
{
    e.Skip();
    CallAfter([this] { PlaceLogo(); });
}

// Chooses between the tabs and the logo by whether m_children is empty, then centres the logo.
// Both the switch and the centring can be repeated without harm, so callers need not know whether
// anything changed.
void CMainFrame::PlaceLogo()
{
    if (!m_pLogoPanel || !m_pBars)
        return;
    m_pBars->ShowDocumentArea(!m_children.empty());
    const wxSize client = m_pLogoPanel->GetClientSize(), logo = m_pLogo->GetSize();
    m_pLogo->Move((client.x - logo.x) / 2, (client.y - logo.y) / 2);
}

// Tabs hold one of three toolkit documents, each wrapping a core document, and they are tried in
// turn. A null child, a frame that is no document frame and an unknown document class all come out
// as null, so callers test just the result.
CCoreDoc* CMainFrame::CoreDocOf(wxMDIChildFrame* pChild)
{
    auto* docFrame = dynamic_cast<wxDocMDIChildFrame*>(pChild);
    wxDocument* doc = docFrame ? docFrame->GetDocument() : nullptr;
    if (auto* d = dynamic_cast<CPlaceholderDoc*>(doc))
        return d->GetCoreDoc();
    if (auto* d = dynamic_cast<CEditorWxDoc*>(doc))
        return d->GetCoreDoc();
    if (auto* d = dynamic_cast<CViewerWxDoc*>(doc))
        return d->GetCoreDoc();
    return nullptr;
}

// Derives the context from the front tab's document, then applies it to the shortcut keys of the
// menu bar and to the tool bars. It keeps no memory of the former context, so it can be called
// after any change of tabs.
void CMainFrame::UpdateContextBars()
{
    if (!m_pBars || !pAppCore)
        return;
    CShellBars::Context context = CShellBars::CTX_NONE;
    bool bResultViewer = false;
    CViewerDoc* pResultViewer = nullptr;
    // The tab activated last: while the toolkit switches tabs its active one is still the old one.
    if (wxMDIChildFrame* child = m_children.empty() ? nullptr : m_children.back()) {
        if (CCoreDoc* doc = CoreDocOf(child)) {
            CKestMultiDocTemplate* t = doc->GetDocTemplate();
            // The template is asked first: a document of the result template counts as a result
            // viewer whatever its type says. Another viewer counts as one only when its type is
            // PM_PREDEFINED, and a document without a viewer is then tested for being an editor.
            if (t && t == pAppCore->GetPreViewerDocTemplate()) {
                context = CShellBars::CTX_VIEWER;
                bResultViewer = true;
                pResultViewer = ViewerOf(*doc);
            } else if (CViewerDoc* v = ViewerOf(*doc)) {
                context = CShellBars::CTX_VIEWER;
                bResultViewer = v->GetDocType() == PM_PREDEFINED;
                if (bResultViewer)
                    pResultViewer = v;
            } else if (dynamic_cast<CEditorWxDoc*>(static_cast<wxDocMDIChildFrame*>(child)->GetDocument())) {
                context = CShellBars::CTX_EDITOR;
            }
        }
    }
    if (wxMenuBar* bar = GetMenuBar())
        ApplyContextKeys(*bar, context);
    // The text-warnings bar follows the result in front; it stays away from one without warnings.
    const bool bResultWarnings = m_pBars->ShowResultWarnings(pResultViewer);
    // The bars are hidden outright only when the last tab has gone. A tab that is neither editor
    // nor viewer still goes through ShowContextBars, with the context CTX_NONE.
    if (context == CShellBars::CTX_NONE && m_children.empty())
        m_pBars->HideContextBars(true);
    else
        m_pBars->ShowContextBars(context, true, bResultViewer, bResultWarnings);
}

// Takes a snapshot of the main window, the bar layout and the open documents without changing any
// of them. It has to run while the tabs are still open, as it reads them from m_children.
SStartupState CMainFrame::CollectStartupState() const
{
    SStartupState s;
    // Where the window lies with the frame the window manager drew (the toolkit's guess of that
    // frame can be a few pixels off, and the window would grow by them at every start).
    const wxRect r = IsMaximized() || IsIconized() ? GetRect() : shell::FramedRect(*this);
    // The maximized state is stored twice, as flag 2 and as showCmd 3, and InitialShowWindow
    // accepts either. A minimized window gets showCmd 2 and a normal one 1.
    s.mainPlacement.flags = IsMaximized() ? 2 : 0;
    s.mainPlacement.showCmd = IsMaximized() ? 3 : (IsIconized() ? 2 : 1);
    s.mainPlacement.left = r.x;
    s.mainPlacement.top = r.y;
    // wxRect::GetRight is the last column inside the rectangle, while the stored right edge is the
    // first one outside. For x = 100 and width 800 GetRight is 899 and 900 is stored, so right
    // minus left gives 800 again at the next start.
    s.mainPlacement.right = r.GetRight() + 1;
    s.mainPlacement.bottom = r.GetBottom() + 1;
    if (m_pBars)
        s.sDockLayout = const_cast<CShellBars&>(*m_pBars).SaveLayout();
    // The documents are listed in order of activation, the latest last. A document never saved has
    // no path to reopen it by and is left out, as is one whose startup type is 0.
    for (wxMDIChildFrame* f : m_children) {
        CCoreDoc* doc = CoreDocOf(f);
        if (!doc || !pAppCore || doc->GetPathName().empty())
            continue;
        const int32_t type = StartupDocType(*pAppCore, *doc);
        if (type == 0)
            continue;
        // Tabs have no placement of their own: the tab area's rectangle, shown normally.
        SWindowPlacement wp;
        wp.showCmd = 1;
        const wxRect cr = f->GetRect();
        wp.left = cr.x;
        wp.top = cr.y;
        wp.right = cr.GetRight() + 1;
        wp.bottom = cr.GetBottom() + 1;
        s.documents.push_back({type, doc->GetPathName(), WindowPlacementToString(wp)});
    }
    return s;
}

// Restores the stored place first, then the bars, and only then shows the window, so it does not
// appear in one layout and jump to another. Without a readable placement the window keeps the size
// it was constructed with.
void CMainFrame::InitialShowWindow()
{
    SWindowPlacement wp;
    if (pAppCore && ReadMainWindowPlacement(*pAppCore, wp)) {
        SRect r{wp.left, wp.top, wp.right, wp.bottom};
        // Kept on the screen nearest to where it was.
        const int n = wxDisplay::GetFromPoint(wxPoint((wp.left + wp.right) / 2, (wp.top + wp.bottom) / 2));
        // GetFromPoint returns -1 when the middle of the stored rectangle lies on no display, for
        // instance after a monitor was unplugged; the index then becomes 0 and the first display
        // is used.
        const wxRect a = wxDisplay(static_cast<unsigned>(std::max(0, n))).GetClientArea();
        r = ClampRectToArea(r, {a.x, a.y, a.GetRight() + 1, a.GetBottom() + 1});
        // A rectangle that is too small after clamping is ignored: 180 x 600 fails on its width.
        // m_framedAt then stays empty, and with it the later correction of the frame is skipped.
        if (r.right - r.left >= 200 && r.bottom - r.top >= 150) {
            SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
            m_framedAt = wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
        // A maximized window has no stored frame position to hold, so m_framedAt is emptied and
        // KeepFrameAtStoredPlace returns at once.
        if (wp.showCmd == 3 || (wp.flags & 2)) {
            Maximize(true);
            m_framedAt.reset();
        }
    }
    if (m_pBars) {
        CShellBars::Context context = CShellBars::CTX_NONE;
        // The child is taken only when m_children agrees that a tab exists. Here a tab that is not
        // an editor's counts as a viewer; UpdateContextBars makes the finer distinctions on later
        // tab changes.
        if (wxMDIChildFrame* child = GetActiveChild(); child && !m_children.empty())
            context = dynamic_cast<CEditorWxDoc*>(static_cast<wxDocMDIChildFrame*>(child)->GetDocument())
                          ? CShellBars::CTX_EDITOR
                          : CShellBars::CTX_VIEWER;
        m_pBars->RestoreLayout(context);
        if (context == CShellBars::CTX_NONE)
            m_pBars->HideContextBars(false);
    }
    // The window must be shown before the frame checks start, since a tick that finds it hidden
    // stops the timer for good.
    Show();
    KeepFrameAtStoredPlace();
    PlaceLogo();
    // What the end of the last session kept, now that the windows it names are open again.
    TellSessionEndWhenIdle();
}

// The window manager adds its frame some time after Show, so the position is checked by a timer
// rather than at once. The checks are limited in number, so a window that never gets a frame does
// not keep the timer running.
void CMainFrame::KeepFrameAtStoredPlace()
{
    if (!m_framedAt)
        return;
    // The handler is bound on the first call only. A second binding would run the check twice per
    // tick and use up the count at double speed.
    if (!m_bFrameChecksBound) {
        m_bFrameChecksBound = true;
        m_frameChecks.SetOwner(&m_frameChecks);
        m_frameChecks.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CheckFrameAtStoredPlace(); });
    }
    m_nFrameChecks = kFrameChecks;
    m_frameChecks.Start(kFrameCheckMs);
}

void CMainFrame::CheckFrameAtStoredPlace()
{
    // The count drops at each tick, and the last one stops the timer but does not return: were the
    // count 3, the third tick could still correct a window framed by then. Hidden, maximized or
    // minimized windows end the checks as well.
    if (--m_nFrameChecks <= 0 || !m_framedAt || !IsShown() || IsMaximized() || IsIconized())
        m_frameChecks.Stop();
    if (!m_framedAt || !IsShown() || IsMaximized() || IsIconized() || !shell::IsFramed(*this))
        return;
    // Once: the window manager frames the corrected window in its own time.
    m_frameChecks.Stop();
    // m_framedAt is the outer rectangle, frame included, as CollectStartupState saved it, so it is
    // compared with the framed rectangle and not with GetRect. The size set is the one that brings
    // the frame, not the bare window, to that place.
    if (shell::FramedRect(*this) != *m_framedAt)
        SetSize(shell::RectForFrameAt(*this, *m_framedAt));
}

// Safe to call repeatedly: while the note is due the idle handler is already bound, and the flag
// keeps it from being bound twice.
void CMainFrame::TellSessionEndWhenIdle()
{
    if (!m_bSessionNoteDue)
        Bind(wxEVT_IDLE, &CMainFrame::OnIdleTellSessionEnd, this);
    m_bSessionNoteDue = true;
}

// While something else is up or pending the method returns with the handler still bound, so the
// next idle event tries again.
void CMainFrame::OnIdleTellSessionEnd(wxIdleEvent& e)
{
    e.Skip();
    // Alone: not over what the start shows besides (a question the reopening asks, the tip of the
    // day), nor under what waits to show.
    if ((m_pSessionEnd && m_pSessionEnd->ModalDepth() > 0) || (wxTheApp && wxTheApp->HasPendingEvents()))
        return;
    // Unbound before the note is shown, because the message box runs an event loop with idle
    // events of its own, and the handler would be entered again beneath it.
    Unbind(wxEVT_IDLE, &CMainFrame::OnIdleTellSessionEnd, this);
    m_bSessionNoteDue = false;
    // The box is opened from a later event rather than from inside idle handling. A dialog may
    // have opened in between, so the modal depth is tested once more, and if there is one the wait
    // starts over.
    CallAfter([this] {
        if (m_pSessionEnd && m_pSessionEnd->ModalDepth() > 0)
            TellSessionEndWhenIdle();
        else
            ShowSessionEndNote();
    });
}

// The help book is opened on first use and kept until the destructor, so a session that never asks
// for help does not load it.
shell::CShellHelp& CMainFrame::GetHelp()
{
    if (!m_pHelp) {
        m_pHelp = std::make_unique<shell::CShellHelp>();
        m_pHelp->Initialize(plat::HelpBookPath());
    }
    return *m_pHelp;
}

// Gathers in one value what decides whether a command is enabled. It is built anew at each call,
// and both OnUpdateUI and RunCommand use it, so what the menu shows and what may run follow the
// same rules. Without pAppCore the user and run flags keep their defaults.
SShellState CMainFrame::GetShellState() const
{
    SShellState s;
    if (pAppCore) {
        s.bLoggedIn = !pAppCore->IsNoUserLogin();
        s.bSupervisor = pAppCore->UserIsSupervisor();
        s.bRunning = pAppCore->GetCurRunResult() != nullptr;
    }
    // Both the toolkit's active child and the frame's own list must agree: while the last tab is
    // closing, GetActiveChild can still name a frame that has already left m_children.
    s.bChildActive = GetActiveChild() != nullptr && !m_children.empty();
    s.bPrinting = pAppCore && pAppCore->IsPrinting();
    const CStdEditorDoc* editor = GetActiveEditorDoc();
    s.bEditorActive = editor != nullptr;
    if (auto* f = dynamic_cast<wxDocMDIChildFrame*>(GetActiveChild()); f && !m_children.empty())
        if (auto* v = dynamic_cast<CViewerWxDoc*>(f->GetDocument())) {
            s.bViewerActive = true;
            s.bResultActive = v->GetModel() != nullptr;
        }
    s.bLockAllowed = editor && editor->IsFileLockEnabled();
    auto* f = dynamic_cast<wxDocMDIChildFrame*>(GetActiveChild());
    auto* d = f ? dynamic_cast<CEditorWxDoc*>(f->GetDocument()) : nullptr;
    // GetEditorModel gives the broader CEditorDoc, which need not be a CStdEditorDoc, so an
    // interaction table can be recognised here. Each plot command the model allows sets its own
    // bit in nPlotCommands.
    if (const CEditorDoc* any = d ? d->GetEditorModel() : nullptr) {
        s.bInteractionActive = dynamic_cast<const CIntEditorDoc*>(any) != nullptr;
        for (int id : {39036, 39037, 39038, 39039, 39040, 39041, 39078})
            if (IsDataPlotCommandEnabled(*any, id))
                s.nPlotCommands |= PlotCommandBit(id);
    }
    const CEditorWxView* view = GetActiveEditorView();
    s.bEditorSelection = view && CanPrintSelection(*view);
    s.bEditorDesign = editor && editor->GetRawData() && editor->GetRawData()->IsDesignDataSet();
    return s;
}

// Goes from the particular to the general: a table, the active pane's plot, a result viewer,
// another viewer, and at last the main window. The pane must be asked before the viewer, or its
// own help would never be reached.
int32_t CMainFrame::ActiveHelpContext() const
{
    auto* f = m_children.empty() ? nullptr : dynamic_cast<wxDocMDIChildFrame*>(GetActiveChild());
    if (!f)
        return appcmd::HELP_CONTEXT_MAIN_WINDOW;
    if (dynamic_cast<CEditorWxView*>(f->GetView()))
        return appcmd::HELP_CONTEXT_DATA_TABLE;
    if (auto* v = dynamic_cast<CViewerWxView*>(f->GetView())) {
        // The active pane's plot, else the viewer itself.
        if (const CViewerView* pane = v->GetActivePaneView(); pane && pane->CanShowHelp())
            return pane->GetHelpContext();
        const CCoreDoc* doc = CoreDocOf(f);
        if (doc && pAppCore && doc->GetDocTemplate() == pAppCore->GetPreViewerDocTemplate())
            return appcmd::HELP_CONTEXT_RESULT_VIEWER;
        return appcmd::HELP_CONTEXT_DATA_VIEWER;
    }
    return appcmd::HELP_CONTEXT_MAIN_WINDOW;
}

void CMainFrame::ShowActiveHelp()
{
    try {
        // A window that knows its own help answers first.
        if (wxWindow* focus = FindFocus(); focus && focus != this && wxGetTopLevelParent(focus) == this) {
            // A help event travels from the focused control up through its parents until one
            // handles it, so a container can answer for its controls. Only when none does is the
            // help of the active tab shown.
            wxHelpEvent e(wxEVT_HELP, focus->GetId(), wxGetMousePosition(), wxHelpEvent::Origin_Keyboard);
            e.SetEventObject(focus);
            if (focus->GetEventHandler()->ProcessEvent(e))
                return;
        }
        GetHelp().DisplayContext(ActiveHelpContext());
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

// Returns a view only when it has a model, so callers can use both without further tests. With no
// tab, or with a viewer in front, the result is null.
CEditorWxView* CMainFrame::GetActiveEditorView() const
{
    auto* f = dynamic_cast<wxDocMDIChildFrame*>(GetActiveChild());
    if (!f || m_children.empty() || !dynamic_cast<CEditorWxDoc*>(f->GetDocument()))
        return nullptr;
    auto* v = dynamic_cast<CEditorWxView*>(f->GetView());
    return v && v->GetModel() ? v : nullptr;
}

CStdEditorDoc* CMainFrame::GetActiveEditorDoc() const
{
    auto* f = dynamic_cast<wxDocMDIChildFrame*>(GetActiveChild());
    auto* d = f ? dynamic_cast<CEditorWxDoc*>(f->GetDocument()) : nullptr;
    return d ? d->GetModel() : nullptr;
}

// Called by the toolkit for each menu item and tool it refreshes, so it must stay quick and free
// of side effects.
void CMainFrame::OnUpdateUI(wxUpdateUIEvent& e)
{
    const int id = CommandOfMenuId(e.GetId());
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST) {
        // The entries are enabled as a group, when there is at least one recent file and no
        // analysis is running; RunCommand tests the single index.
        e.Enable(m_nRecentItems > 0 && !GetShellState().bRunning);
        return;
    }
    if (!FindCommand(id)) {
        // A button of a command that is not built yet.
        if (m_pBars && m_pBars->IsToolId(e.GetId()))
            e.Enable(false);
        else
            e.Skip();
        return;
    }
    // The state is computed for each event, so a change of tab, user or run shows at the next
    // refresh without being announced.
    e.Enable(IsCommandEnabled(id, GetShellState()));
    if (id == ID_VIEW_TOOLBAR)
        e.Check(pAppCore && pAppCore->GetGnToolBar().GetControlBar() && pAppCore->GetGnToolBar().IsVisible());
    else if (id == ID_VIEW_STATUS_BAR)
        e.Check(GetStatusBar() && GetStatusBar()->IsShown());
    else if (id == ID_FILE_LOCK) {
        const CStdEditorDoc* editor = GetActiveEditorDoc();
        e.SetText(editor ? editor->GetFileLockText() : "Lock");
    }
}

namespace {
/// Hands a command to the active child frame as its menu item would.
bool RouteToActiveChild(wxMDIParentFrame& frame, int nId)
{
    wxMDIChildFrame* child = frame.GetActiveChild();
    if (!child)
        return false;
    wxCommandEvent e(wxEVT_MENU, MenuId(nId));
    e.SetEventObject(&frame);
    return child->ProcessWindowEvent(e);
}
} // namespace

// True means that the command was taken up, not that it succeeded: a cancelled dialog or a
// reported error still returns true. False means it was disabled or unknown, or that the active
// tab did not handle it.
bool CMainFrame::RunCommand(int nId)
{
    if (nId >= ID_FILE_MRU_FILE1 && nId <= ID_FILE_MRU_LAST) {
        // Recent files have no entry of their own in the command table, so they are tested here.
        // The offset counts from 0: with 4 files, offset 3 opens the last and offset 4 is refused.
        if (nId - ID_FILE_MRU_FILE1 >= m_nRecentItems || GetShellState().bRunning)
            return false;
        OpenRecent(nId - ID_FILE_MRU_FILE1);
        return true;
    }
    // Tested here as well as in OnUpdateUI, because a command can arrive from a caller that never
    // passed through a menu, or after the state has changed since the last refresh.
    if (!IsCommandEnabled(nId, GetShellState()))
        return false;
    switch (nId) {
    case ID_FILE_NEW:
        if (pAppCore)
            RunFileNew(this, *pAppCore);
        break;
    case ID_FILE_NEWDESIGN:
        if (pAppCore)
            DoNewDesign();
        break;
    case ID_FILE_DUPLICATE_ASMODIFIEDDESIGN:
        if (pAppCore)
            DoModifiedDesign();
        break;
    case ID_FILE_PRINTLABREPORT:
        DoPrintLabReport();
        break;
    case ID_FILE_OPEN:
        DoOpen();
        break;
    case ID_FILE_SAVE:
        if (CStdEditorDoc* d = GetActiveEditorDoc())
            d->OnFileSave();
        else
            return RouteToActiveChild(*this, nId); // a result viewer saves itself
        UpdateRecentFileMenu();
        break;
    case ID_FILE_LOCK:
        if (CStdEditorDoc* d = GetActiveEditorDoc())
            d->OnFileLock();
        break;
    // For a viewer this returns before the menu is updated; a result saved under a new name
    // reaches the recent files through the ResultSavedAs listener set in the constructor.
    case ID_FILE_SAVEAS:
        if (CStdEditorDoc* d = GetActiveEditorDoc())
            d->OnFileSaveas();
        else
            return RouteToActiveChild(*this, nId);
        UpdateRecentFileMenu();
        break;
    case ID_FILE_EXIT:
        Close();
        break;
    case ID_VIEW_TOOLBAR:
        if (pAppCore && pAppCore->GetGnToolBar().GetControlBar()) {
            CCtrlBarInfo& info = pAppCore->GetGnToolBar();
            const bool bShow = !info.IsVisible();
            info.Enable(bShow);
            info.Show(bShow);
        }
        break;
    case ID_VIEW_STATUS_BAR:
        GetStatusBar()->Show(!GetStatusBar()->IsShown());
        // Hiding or showing the bar does not lay out the frame by itself. The size event does, so
        // that the tabs take over the freed strip or give it back.
        SendSizeEvent();
        break;
    case ID_WINDOW_CLOSE_CURRENT:
        if (wxMDIChildFrame* child = GetActiveChild())
            child->Close();
        break;
    case ID_WINDOW_CLOSE_ALL:
        // The answer is not needed here: if the user refuses to close a document, the closing
        // stops and the tabs not yet reached stay open.
        CloseAllChildFrames();
        break;
    case ID_HELP_ABOUT:
        DoAbout();
        break;
    case ID_HELP_TIP_OF_THE_DAY:
        if (pAppCore)
            ShowTipOfTheDay(this, *pAppCore);
        break;
    case ID_FILE_SYSTEM_SETUP:
        if (pAppCore)
            RunSystemSetup(*this, *pAppCore);
        break;
    case appcmd::ID_UDI_REGISTER:
    case appcmd::ID_UDI_UNREGISTER:
        if (pAppCore)
            RunUdiRegistration(this, *pAppCore, nId == appcmd::ID_UDI_REGISTER);
        break;
    case ID_FILE_EXPORT:
        if (CStdEditorDoc* d = GetActiveEditorDoc()) {
            // RunCommand has no handler around the whole switch, so a case whose call may throw
            // catches for itself and names its own action in the message.
            try {
                RunFileExport(*d);
            } catch (...) {
                ReportCaughtException("Unable to export", std::current_exception());
            }
        }
        break;
    case ID_FILE_PROPERTIES:
    case ID_FILE_NOTES:
        if (CStdEditorDoc* d = GetActiveEditorDoc())
            ShowDataTableProperties(this, *d, nId == ID_FILE_NOTES ? 1 : 0);
        else if (nId == ID_FILE_NOTES)
            return RouteToActiveChild(*this, nId); // a result's notes
        break;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_SELECTION:
        if (CEditorWxView* v = GetActiveEditorView())
            PrintTable(this, *v, nId == ID_FILE_PRINT_SELECTION, true);
        else if (nId == ID_FILE_PRINT)
            return RouteToActiveChild(*this, nId);
        break;
    case ID_FILE_PRINT_PREVIEW:
        if (CEditorWxView* v = GetActiveEditorView())
            PreviewTable(this, *v);
        else
            return RouteToActiveChild(*this, nId);
        break;
    case ID_FILE_PRINT_SETUP:
        try {
            PrinterSetup(this);
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
        break;
    case ID_VIEW_TOOLBARS: {
        shell::CEditorToolbarsDlg dlg(this);
        dlg.ShowModal();
        break;
    }
    case ID_HELP_INDEX:
        GetHelp().DisplayContents();
        break;
    case ID_CONTEXT_HELP:
        ShowActiveHelp();
        break;
    case ID_HELP_TUTORIAL:
        GetHelp().DisplayContext(appcmd::HELP_CONTEXT_TUTORIAL);
        break;
    case appcmd::ID_RESULTS_GENERAL_VIEW:
        try {
            if (pAppCore)
                pAppCore->SetFrameIconId(2208);
            if (m_openGeneralView)
                m_openGeneralView();
        } catch (...) {
            ReportCaughtException("Unable to proceed", std::current_exception());
        }
        break;
    case ID_HELP_QUICK_TOUR:
        GetHelp().DisplayContext(appcmd::ID_HELP_QUICK_TOUR);
        break;
    default:
        // Index 0 is a valid filter; only a negative index says that the id is not one of the
        // results commands.
        if (const int32_t filter = appcmd::ResultsFilterIndex(nId); filter >= 0) {
            shell::DoResults(*this, filter);
            return true;
        }
        if (nId >= ID_FILE_IMPORT_FIRST && nId <= ID_FILE_IMPORT_LAST) {
            // Into the active table when it can take the data (it asks), else a new table.
            if (CStdEditorDoc* d = GetActiveEditorDoc())
                d->DoFileImport(nId);
            else {
                CCoreDoc* p = nullptr;
                ::DoFileImport(nId, p, false);
            }
            return true;
        }
        // Unlike the plain imports, these start from a null document even when a table is active.
        // The id is translated by MapImport3DCommand before it is passed on.
        if (nId >= ID_FILE_IMPORT3D_FIRST && nId <= ID_FILE_IMPORT3D_LAST) {
            CCoreDoc* p = nullptr;
            ::DoFileImport(MapImport3DCommand(nId), p, true);
            return true;
        }
        // The editor's and the viewer's own commands go to the active frame.
        if (IsEditorCommand(nId) || IsViewerCommand(nId))
            return RouteToActiveChild(*this, nId);
        return false;
    }
    return true;
}

// Ids outside the command table are skipped, so that the toolkit and other handlers still get
// them. A known command counts as handled here even when RunCommand refuses it.
void CMainFrame::OnMenu(wxCommandEvent& e)
{
    const int id = CommandOfMenuId(e.GetId());
    if (FindCommand(id) || (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST))
        RunCommand(id);
    else
        e.Skip();
}

namespace {
// The chooser lives in a function-local static, so it is constructed at first use and does not
// depend on the order in which global objects are set up.
CMainFrame::OpenFileChooser& OpenChooser()
{
    static CMainFrame::OpenFileChooser chooser;
    return chooser;
}
} // namespace

// Returns the chooser that was in force, so a caller can put it back afterwards. An empty one
// brings DoOpen back to the normal file dialog.
CMainFrame::OpenFileChooser CMainFrame::SetOpenFileChooser(OpenFileChooser chooser)
{
    return std::exchange(OpenChooser(), std::move(chooser));
}

// Works only on a table whose raw data is a design; for other data, or with no table in front, the
// cast gives null and nothing happens.
void CMainFrame::DoModifiedDesign()
{
    try {
        CStdEditorDoc* doc = GetActiveEditorDoc();
        auto* design = doc ? dynamic_cast<CRawDesignData*>(doc->GetRawData()) : nullptr;
        if (design)
            RunModifiedDesignWizard(this, *pAppCore, *design);
    } catch (...) {
        ReportCaughtException("Unable to create new design", std::current_exception());
    }
}

void CMainFrame::DoPrintLabReport()
{
    try {
        CStdEditorDoc* doc = GetActiveEditorDoc();
        if (auto* design = doc ? dynamic_cast<CRawDesignData*>(doc->GetRawData()) : nullptr)
            RunLabReportDialog(this, *design, false);
    } catch (...) {
        ReportCaughtException("Unable to print lab report", std::current_exception());
    }
}

// Runs the wizard and then, for a nonzero code, may show advice about the new design. The advice
// can be turned off per user; without user settings it is shown each time and the choice is not
// stored.
void CMainFrame::DoNewDesign()
{
    try {
        const int32_t nCode = RunNewDesignWizard(this, *pAppCore);
        if (nCode == 0)
            return;
        CUserDefs* defs = pAppCore->GetCurUserDefs();
        bool bShow = true;
        if (defs) {
            // The folder has to exist before the setting can be read or later written, so it is
            // created if missing. When the setting cannot be read the advice is shown, which is
            // what a new user gets.
            CDirectory& dir = defs->GetContextDir();
            if (!dir.GetDirectoryHandle("SmartMsgBox").IsNull() || dir.CreateDirectory("SmartMsgBox"))
                if (!dir.GetDirItemBool("SmartMsgBox", "NewDesign", bShow))
                    bShow = true;
        }
        if (!bShow)
            return;
        const std::string sAdvice = NewDesignAdvice(nCode);
        if (sAdvice.empty())
            return;
        CSmartMsgBox box(sAdvice, false, false, this);
        box.Run();
        // The box asks whether to stop showing the advice, while the setting says whether to show
        // it, hence the negation: a ticked box stores false.
        if (defs)
            defs->GetContextDir().SetDirItemBool("SmartMsgBox", "NewDesign", !box.IsDontShowAgain());
    } catch (...) {
        ReportCaughtException("Unable to create new design", std::current_exception());
    }
}

void CMainFrame::DoOpen()
{
    try {
        // An installed chooser replaces the file dialog completely. When it returns false nothing
        // is opened, and the dialog does not come up as a second choice.
        if (OpenChooser()) {
            std::string path;
            if (OpenChooser()(this, path))
                OpenFile(path);
            return;
        }
        std::string path;
        if (ChooseOpenFile(this, path))
            OpenFile(path);
    } catch (...) {
        ReportCaughtException("Unable to open file", std::current_exception());
    }
}

void CMainFrame::OpenRecent(int nIndex)
{
    CMainRecentFileList* mru = pAppCore ? pAppCore->GetRecentFileList() : nullptr;
    if (!mru || nIndex >= mru->GetSize())
        return;
    // A copy, not a reference into the list: opening a file can reorder the list, and the name is
    // needed afterwards to find the entry again.
    const std::string path = (*mru)[nIndex];
    if (!OpenFile(path)) {
        // The entry is looked up by name because its index may have changed during the attempt. A
        // file that could not be opened leaves the list, so it is not offered again.
        const int i = mru->FindFile(path);
        if (i >= 0)
            mru->Remove(i);
        UpdateRecentFileMenu();
    }
}

// The common way in for the open dialog and the recent files. It returns the open document or
// null, and reports exceptions itself, so callers just test the pointer; OpenRecent takes null as
// the sign to drop the entry.
CCoreDoc* CMainFrame::OpenFile(const std::string& sName)
{
    try {
        // One leading quote skipped, cut at the last quote, made absolute.
        std::string path = sName;
        // Makes a quoted argument usable: from "/d/a b" -x the first quote goes, then everything
        // from the last remaining quote on, which leaves /d/a b with its space. A name without
        // quotes passes unchanged.
        if (!path.empty() && path.front() == '"')
            path.erase(0, 1);
        if (const auto q = path.rfind('"'); q != std::string::npos)
            path.erase(q);
        path = CanonicalPath(path);
        if (!pAppCore)
            return nullptr;
        // A document that is already open is brought to the front instead of being loaded a second
        // time. The path was made absolute first, so that a relative spelling can match the open
        // one.
        if (CCoreDoc* open = pAppCore->ActivateOpenDocument(path))
            return open;
        CCoreDoc* doc = pAppCore->OpenDocument(path);
        UpdateRecentFileMenu();
        return doc;
    } catch (...) {
        ReportCaughtException("Unable to open document", std::current_exception());
        return nullptr;
    }
}

void CMainFrame::DoAbout()
{
    if (pAppCore)
        ShowAboutBox(this, *pAppCore);
}

// Moves the tab to the end of m_children, adding it if it is new, so the list holds a tab once and
// its last entry is the active one. With [A, B, C] open, activating A gives [B, C, A].
void CMainFrame::OnChildActivated(wxMDIChildFrame* pChild)
{
    auto it = std::find(m_children.begin(), m_children.end(), pChild);
    if (it != m_children.end())
        m_children.erase(it);
    m_children.push_back(pChild);
    // Only an editor tab fills the panes behind the main window's own; another tab clears them,
    // for the next paint: the tab bar has not yet sized a new tab.
    auto* f = dynamic_cast<wxDocMDIChildFrame*>(pChild);
    if (!(f && dynamic_cast<CEditorWxView*>(f->GetView())))
        if (auto* bar = dynamic_cast<CClampedStatusBar*>(GetStatusBar()))
            for (int i = NUM_PANES; i < bar->GetFieldsCount(); ++i)
                bar->SetStatusTextLater("", i);
    PlaceLogo();
    UpdateContextBars();
}

// The tab leaves the list at once, so no later lookup finds a dying frame. Work on the windows is
// put off with CallAfter, because the frame is still in the middle of closing.
void CMainFrame::OnChildGone(wxMDIChildFrame* pChild)
{
    auto it = std::find(m_children.begin(), m_children.end(), pChild);
    if (it != m_children.end())
        m_children.erase(it);
    // By the time the deferred call runs another document may have opened, so the list is tested
    // again before the panes are cleared; otherwise the new table's texts would be wiped.
    if (m_children.empty())
        CallAfter([this] {
            PlaceLogo();
            // The panes of the last table go with it.
            if (wxStatusBar* bar = GetStatusBar(); bar && m_children.empty())
                for (int i = NUM_PANES; i < bar->GetFieldsCount(); ++i)
                    bar->SetStatusText("", i);
        });
    CallAfter([this] { UpdateContextBars(); });
    // A document closed: once its close is over, the memory it freed goes back to the system (the
    // block kept for the next large request among it), not only at the end of the next analysis.
    CallAfter([] { ReleaseFreedMemory(); });
}

// A null document finds nothing. Without that test it would match the first tab that has no core
// document, for which CoreDocOf also returns null.
wxMDIChildFrame* CMainFrame::FindChildOf(const CCoreDoc* pDoc) const
{
    // Tables, placeholders and viewers alike.
    for (wxMDIChildFrame* f : m_children)
        if (pDoc && CoreDocOf(f) == pDoc)
            return f;
    return nullptr;
}

// Returns false as soon as one document refuses. Documents closed before that stay closed, so a
// cancelled exit can leave fewer tabs than there were.
bool CMainFrame::CloseAllChildFrames()
{
    // A document must not close under its print job.
    if (pAppCore && pAppCore->IsPrinting())
        return false;
    // From the one activated longest ago to the active one.
    const std::vector<wxMDIChildFrame*> order = m_children;
    // The loop runs over a copy, because each close removes entries from m_children through
    // OnChildGone and would invalidate an iterator over it.
    for (wxMDIChildFrame* f : order) {
        // A document may take others with it (its statistics): their frames are gone already.
        if (std::find(m_children.begin(), m_children.end(), f) == m_children.end())
            continue;
        auto* docFrame = dynamic_cast<wxDocMDIChildFrame*>(f);
        wxDocument* doc = docFrame ? docFrame->GetDocument() : nullptr;
        // The document is asked here because the forced close that follows cannot be vetoed by the
        // frame; a refusal has to be caught before it.
        if (doc && !doc->OnSaveModified())
            return false;
        f->Close(true);
    }
    return true;
}

// Has each open document, and a result still waiting for its save question, put its work into a
// file without asking anyone. The list may also hold documents that had nothing to keep;
// EndSession passes over those when it prints.
std::vector<SKeptWork> CMainFrame::KeepDocumentsForForcedClose()
{
    std::vector<SKeptWork> kept;
    // While this object is in force, boxes are collected as text instead of being shown. It is
    // declared before the guard that installs it, so it outlives the guard.
    plat::UnseenHooks unseen;
    const plat::ScopedHooks quiet(unseen);
    // One try: a failure named by what it would have shown in its boxes.
    auto once = [&](const std::function<SKeptWork(const std::string&)>& how, const std::string& sFolder,
                    const std::string& sDocument, const char* sAction) {
        // Cleared for each attempt, so that the reason given for a failure comes from this
        // attempt's messages and not from an earlier document's.
        unseen.texts.clear();
        SKeptWork w;
        try {
            w = how(sFolder);
        } catch (...) {
            ReportCaughtException(sAction, std::current_exception());
            w.eKept = SKeptWork::EKept::NotKept;
        }
        if (w.sDocument.empty())
            w.sDocument = sDocument;
        if (w.eKept == SKeptWork::EKept::NotKept && w.sReason.empty())
            w.sReason = FailureReason(unseen.texts);
        return w;
    };
    // Where the document's own choice of folder cannot take its new file: the data root, then the
    // user's own state folder (a full data root, a colleague's folder).
    const std::vector<std::string> places =
        pAppCore ? SessionEndKeepPlaces(*pAppCore) : std::vector<std::string>();
    // Tries the document's own folder first, shown by an empty folder name, and then each fallback
    // place until one takes the file. The work is lost only if all of them fail.
    auto keep = [&](const std::function<SKeptWork(const std::string&)>& how, const std::string& sDocument,
                    const char* sAction) {
        SKeptWork w = once(how, {}, sDocument, sAction);
        std::vector<std::string> tried, notThere;
        // The loop ends as soon as the work is kept or there was nothing to keep. It also ends
        // when the failure names no folder, since another place would not cure it.
        for (const std::string& place : places) {
            if (w.eKept != SKeptWork::EKept::NotKept || w.sFolderTried.empty())
                break;
            tried.push_back(w.sFolderTried);
            // A fallback may be the very folder that has just failed, perhaps spelled differently,
            // so paths are compared with IsSamePath and not as text.
            if (std::any_of(tried.begin(), tried.end(),
                            [&](const std::string& t) { return plat::IsSamePath(t, place); }))
                continue;
            // The error_code form does not throw when the place cannot be read. A missing folder
            // is created, and if that fails the place is passed over without an attempt.
            std::error_code ec;
            if (!std::filesystem::is_directory(place, ec) && !plat::MakeOwnFolder(place))
                continue;
            notThere.push_back(NotKeptThere(w));
            w = once(how, place, sDocument, sAction);
        }
        // Tells about the places that failed even when a later one worked. If /a and /b fail and
        // /c takes the file, the reason names /a and /b; if /c fails too, its failure is added
        // here, since the loop records a failure only before a further attempt.
        if (!notThere.empty()) {
            if (w.eKept == SKeptWork::EKept::NotKept)
                notThere.push_back(NotKeptThere(w));
            w.sReason.clear();
            for (const std::string& s : notThere)
                w.sReason += (w.sReason.empty() ? "" : "; ") + s;
        }
        return w;
    };
    const std::vector<wxMDIChildFrame*> order = m_children;
    for (wxMDIChildFrame* f : order) {
        if (std::find(m_children.begin(), m_children.end(), f) == m_children.end())
            continue;
        if (CCoreDoc* doc = CoreDocOf(f))
            kept.push_back(
                keep([doc](const std::string& sFolder) { return doc->KeepForForcedClose(sFolder); },
                     doc->GetShownTitle(), "Unable to save document"));
    }
    // A finished result still at its progress window or save question.
    if (CAnalInfoManager* asking = pAppCore ? pAppCore->AskingResult() : nullptr) {
        SKeptWork w =
            keep([asking](const std::string& sFolder) { return asking->KeepResultForForcedClose(sFolder); },
                 "the analysis result", "Unable to save result file");
        if (w.eKept != SKeptWork::EKept::Nothing)
            kept.push_back(std::move(w));
    }
    return kept;
}

// Keeps the work first and records the windows afterwards, so that the record can name the new
// files. It runs once per process, and later calls return at once. Each stage catches its own
// errors, so one failure does not stop the next stage.
void CMainFrame::EndSession()
{
    if (m_bSessionEnded)
        return;
    m_bSessionEnded = true;
    // Nobody is there to answer a box from here to the end of the process.
    static plat::UserHooks s_unanswered;
    // The hooks object is static because it stays installed after this method has returned, until
    // the process ends; a local one would leave the program calling into a dead object.
    plat::InstallHooks(&s_unanswered);
    std::vector<SKeptWork> kept = KeepDocumentsForForcedClose();
    // System Setup up: written where it shows Close, else said at the next start.
    try {
        // In a try of its own, so that an error in System Setup cannot lose the account of the
        // documents already kept.
        for (SKeptWork& setup : EndSessionOfSystemSetup())
            kept.push_back(std::move(setup));
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
    // Written before anything is stored, so these lines are there even if storing the note fails
    // or there is no pAppCore to store it with.
    for (const SKeptWork& w : kept)
        if (w.eKept != SKeptWork::EKept::Nothing)
            std::fprintf(stderr, "Veltrane: the end of the session %s %s\n",
                         w.eKept == SKeptWork::EKept::NewFile ? "kept" : "could not keep",
                         KeptWorkLine(w).c_str());
    if (!pAppCore)
        return;
    try {
        // The windows name the files the work went to; the account waits for the next start.
        if (!pAppCore->IsNoUserLogin() && !pAppCore->UserIsSupervisor() && !pAppCore->IsRunEmbedded())
            SaveStartupContext(*pAppCore, CollectStartupState());
        StoreSessionEndNote(*pAppCore, kept);
        // In the user's file, or where the data root is full, in the user's own state folder.
        WriteSessionEndNote(*pAppCore);
    } catch (...) {
        ReportCaughtException("Unable to store what the end of the session kept", std::current_exception());
    }
}

// The note is forgotten only after the box has returned. If showing it throws, it stays stored and
// is offered again at the next start.
void CMainFrame::ShowSessionEndNote()
{
    if (!pAppCore)
        return;
    try {
        const std::string text = SessionEndNoteText(PendingSessionEndNote(*pAppCore));
        if (text.empty())
            return;
        plat::Hooks().MessageBox(text, plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        // Told once it was read: a session that ended while the box was up (a logout) kept the
        // account with its own for the next start.
        if (!m_bSessionEnded)
            ForgetSessionEndNote(*pAppCore);
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

// Tabs have menu bars of their own, so the list goes into each of them as well as the main
// window's. m_nRecentItems is set here and is the limit that OnUpdateUI and RunCommand test
// against, so a change to the list must be followed by this call.
void CMainFrame::UpdateRecentFileMenu()
{
    std::vector<std::string> texts;
    if (pAppCore && pAppCore->GetRecentFileList())
        texts = pAppCore->GetRecentFileList()->GetMenuTexts();
    m_nRecentItems = static_cast<int>(texts.size());
    if (wxMenuBar* bar = GetMenuBar())
        FillRecentFileMenu(*bar);
    for (wxMDIChildFrame* f : m_children)
        if (wxMenuBar* bar = f->GetMenuBar())
            FillRecentFileMenu(*bar);
}

void CMainFrame::FillRecentFileMenu(wxMenuBar& bar)
{
    int index = -1;
    wxMenu* file = GetPopupMenu(&bar, "&File", &index);
    if (!file)
        return;
    // The old entries are removed by id before the new ones go in. This also removes the greyed
    // "Recent File" entry, which uses the first of these ids.
    for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_LAST; ++id)
        if (file->FindItem(MenuId(id)))
            file->Destroy(MenuId(id));
    // The entries sit before the separator that precedes Exit.
    size_t pos = 0;
    // Relies on a separator standing directly before Exit. With Exit at position 12 the separator
    // is at 11, so the entries go in from 11 on and push both down. In a menu without Exit they go
    // to the top.
    for (size_t i = 0; i < file->GetMenuItemCount(); ++i)
        if (file->FindItemByPosition(i)->GetId() == MenuId(ID_FILE_EXIT))
            pos = i - 1;
    std::vector<std::string> texts;
    if (pAppCore && pAppCore->GetRecentFileList())
        texts = pAppCore->GetRecentFileList()->GetMenuTexts();
    if (texts.empty()) {
        // The placeholder keeps the section from looking empty. It stays grey, as OnUpdateUI
        // disables the id while m_nRecentItems is 0.
        file->Insert(pos, MenuId(ID_FILE_MRU_FILE1), "Recent File")->Enable(false);
        return;
    }
    // Ends at the last id set aside for recent files, because a further entry would take the id of
    // another command.
    for (size_t i = 0; i < texts.size() && i <= size_t(ID_FILE_MRU_LAST - ID_FILE_MRU_FILE1); ++i) {
        // The marker follows the name; a tab would make it an accelerator here.
        wxString label = wxString::FromUTF8(texts[i]);
        label.Replace("\t", "    ");
        file->Insert(pos + i, MenuId(ID_FILE_MRU_FILE1 + static_cast<int>(i)), label);
    }
}

// The two login tests come before GetCurUser, which is read only for an ordinary user who is
// logged in.
wxString CMainFrame::UserPaneText() const
{
    if (!pAppCore || pAppCore->IsNoUserLogin())
        return "N/A";
    if (pAppCore->UserIsSupervisor())
        return CAppCore::SUPERVISOR_INITIALS;
    return wxString::FromUTF8(pAppCore->GetCurUser()->GetInitials());
}

void CMainFrame::UpdateUserPane()
{
    SetStatusText(UserPaneText(), PANE_USER);
}

// Writes the label into the progress pane and fits the gauge into the room right of it. It also
// clears a stop request left from earlier work, which would otherwise end the new work at once.
void CMainFrame::ProgressBegin(const wxString& sLabel)
{
    m_bStopRequested = false;
    SetStatusText(sLabel + ":", PANE_PROGRESS);
    wxRect r;
    GetStatusBar()->GetFieldRect(PANE_PROGRESS, r);
    const int labelWidth = GetStatusBar()->GetTextExtent(sLabel + ": ").x;
    // The gauge takes what the label leaves, but at least 20 pixels: in a field 180 wide a label
    // of 60 leaves 116, while one of 170 would leave 6 and gets 20.
    m_pGauge->SetSize(r.x + labelWidth, r.y + 2, std::max(20, r.width - labelWidth - 4), r.height - 4);
    m_pGauge->SetValue(0);
    m_pGauge->Show();
}

void CMainFrame::ProgressSetPos(int nPercent)
{
    m_pGauge->SetValue(std::clamp(nPercent, 0, 100));
}

// The stop request is cleared here too, so work that wants to know whether it was stopped must
// look before it calls this.
void CMainFrame::ProgressEnd()
{
    m_pGauge->Hide();
    SetStatusText("", PANE_PROGRESS);
    m_bStopRequested = false;
}

// Has three ways through: refused while an analysis or a print runs, forced without questions at
// the end of the session, and the ordinary close that asks about each document. The running test
// comes first, so even a forced close returns there without destroying the window.
void CMainFrame::OnClose(wxCloseEvent& e)
{
    if (pAppCore && (pAppCore->GetCurRunResult() || pAppCore->IsPrinting())) {
        // Never while an analysis runs or a table prints (the end of a session meanwhile: the
        // session end's watch keeps the documents' work).
        if (e.CanVeto())
            e.Veto();
        return;
    }
    if (!e.CanVeto()) {
        // A close that cannot be refused (the end of the session) asks nothing and waits for no one:
        // the documents keep their work and the windows are stored first, then they close unasked.
        EndSession();
        // The result does not matter here, as the window is destroyed in any case. Errors are
        // caught so that they cannot keep Destroy from being reached.
        try {
            CloseAllChildFrames();
        } catch (...) {
            ReportCaughtException("Terminating application", std::current_exception());
        }
        Destroy();
        return;
    }
    try {
        // Decided and collected before the tabs close, since closing empties the list that the
        // snapshot is made from.
        const bool bStoreContext = pAppCore && !pAppCore->IsNoUserLogin() && !pAppCore->UserIsSupervisor() &&
                                   !pAppCore->IsRunEmbedded();
        // The windows as they stand; untitled documents are not listed.
        const SStartupState state = bStoreContext ? CollectStartupState() : SStartupState();
        // Every document is asked before it goes, whoever is logged in.
        if (!CloseAllChildFrames()) {
            e.Veto();
            return;
        }
        // Stored only once all documents have agreed to close, so a cancelled exit leaves the
        // record of the previous session as it was.
        if (bStoreContext)
            SaveStartupContext(*pAppCore, state);
    } catch (...) {
        // After an error the program goes on only if tabs are left. With none left there is
        // nothing to lose, and the close proceeds to Destroy.
        ReportCaughtException("Terminating application", std::current_exception());
        // The documents that are still open stay with the program.
        if (!m_children.empty()) {
            e.Veto();
            return;
        }
    }
    Destroy();
}
