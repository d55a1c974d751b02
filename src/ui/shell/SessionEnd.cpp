#include "ui/shell/SessionEnd.h"

#include "appcore/AppCore.h"
#include "base/ErrorMsg.h"
#include "ui/shell/MainFrame.h"

#include <wx/app.h>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>

namespace shell {

namespace {

/// The watch in force (one main window at a time).
CSessionEnd* g_pWatch = nullptr;

constexpr int kEndSignals[] = {SIGTERM, SIGHUP};

/// The end of the program after a signal that found the windows unable to go (empty: the default).
CSessionEnd::SignalEnd& SignalEndRef()
{
    static CSessionEnd::SignalEnd end;
    return end;
}

/// The signal's source of the main loop: GLib's handler wakes the loop through its own pipe, so
/// that the signal is handled at once, whatever the program shows and even while nothing else
/// happens.
gboolean OnEndSignalSource(gpointer data)
{
    CSessionEnd::OnEndSignal(GPOINTER_TO_INT(data));
    // The closed window goes, and the program with it, at the next idle time: now.
    wxWakeUpIdle();
    return G_SOURCE_CONTINUE;
}

/// A menu that is open (a context menu, one of the menu bar's) holds the toolkit's grab and, for
/// a context menu, a loop of its own that waits for it inside the window it belongs to: it is
/// cancelled as Esc cancels it, and its loop ends after the current event. True when one was open.
bool CancelOpenMenus()
{
    bool bCancelled = false;
    for (int n = 0; n < 8; ++n) {
        GtkWidget* grab = gtk_grab_get_current();
        if (!grab || !GTK_IS_MENU_SHELL(grab))
            break;
        gtk_menu_shell_cancel(GTK_MENU_SHELL(grab));
        bCancelled = true;
    }
    return bCancelled;
}

} // namespace

CSessionEnd::CSessionEnd(CMainFrame& frame) : m_frame(frame)
{
    Register();
    g_pWatch = this;
    wxTheApp->Bind(wxEVT_QUERY_END_SESSION, &CSessionEnd::OnQueryEndSession, this);
    wxTheApp->Bind(wxEVT_END_SESSION, &CSessionEnd::OnEndSession, this);
    for (const int sig : kEndSignals)
        m_signalSources.push_back(g_unix_signal_add(sig, &OnEndSignalSource, GINT_TO_POINTER(sig)));
}

CSessionEnd::~CSessionEnd()
{
    for (const unsigned id : m_signalSources)
        if (id != 0)
            g_source_remove(id);
    for (const int sig : kEndSignals)
        std::signal(sig, SIG_DFL);
    wxTheApp->Unbind(wxEVT_END_SESSION, &CSessionEnd::OnEndSession, this);
    wxTheApp->Unbind(wxEVT_QUERY_END_SESSION, &CSessionEnd::OnQueryEndSession, this);
    if (g_pWatch == this)
        g_pWatch = nullptr;
    Unregister();
}

int CSessionEnd::Enter(wxDialog*)
{
    ++m_nModal;
    return wxID_NONE;
}

void CSessionEnd::Exit(wxDialog*)
{
    if (m_nModal > 0)
        --m_nModal;
}

bool CSessionEnd::EndNow()
{
    // Every road stores the same: the work kept, the windows and what the next start tells.
    m_frame.EndSession();
    const bool bBusy = pAppCore && (pAppCore->GetCurRunResult() || pAppCore->IsPrinting());
    if (m_nModal == 0 && !bBusy) {
        CloseOnceMenusAreGone();
        return true;
    }
    return false;
}

void CSessionEnd::CloseOnceMenusAreGone()
{
    // The window a menu's loop runs in must outlive it: it closes after that loop has ended.
    if (CancelOpenMenus()) {
        m_frame.CallAfter([this] { CloseOnceMenusAreGone(); });
        return;
    }
    m_frame.Close(true);
}

void CSessionEnd::OnQueryEndSession(wxCloseEvent& e)
{
    try {
        if (!e.CanVeto()) {
            OnEndSession(e);
            return;
        }
        // A query that may be refused asks as File > Exit does; a dialog up meanwhile refuses it.
        if (m_nModal > 0 || !m_frame.Close(false))
            e.Veto();
    } catch (...) {
        ReportCaughtException("Terminating application", std::current_exception());
        if (e.CanVeto())
            e.Veto();
    }
}

void CSessionEnd::OnEndSession(wxCloseEvent&)
{
    try {
        EndNow();
    } catch (...) {
        // Nobody is there to read a box.
        std::fprintf(stderr, "Veltrane: the end of the session failed\n");
    }
}

void CSessionEnd::OnEndSignal(int nSignal)
{
    // Called from the event loop, not from the signal itself.
    bool bClosed = false;
    try {
        bClosed = g_pWatch && g_pWatch->EndNow();
    } catch (...) {
        std::fprintf(stderr, "Veltrane: the end of the session failed\n");
    }
    if (bClosed)
        return;
    // The windows cannot go: the work kept, the signal ends the program as it would have.
    if (const SignalEnd& end = SignalEndRef()) {
        end(nSignal);
        return;
    }
    std::signal(nSignal, SIG_DFL);
    std::raise(nSignal);
}

CSessionEnd::SignalEnd CSessionEnd::SetSignalEnd(SignalEnd end)
{
    SignalEnd old = std::move(SignalEndRef());
    SignalEndRef() = std::move(end);
    return old;
}

} // namespace shell
