#pragma once
// The end of the session: the closes that nobody can refuse reach the main window's close that
// asks nothing (CMainFrame::OnClose with a close event that cannot be vetoed).

#include <wx/modalhook.h>

#include <functional>
#include <vector>

class CMainFrame;
class wxCloseEvent;

namespace shell {

/// Watches, for the life of the main window, what ends the session: the toolkit's session-end
/// events (where the toolkit sends them) and the signals SIGTERM and SIGHUP, which wake the event
/// loop and are handled from it (GLib's signal source), also while the program is idle. A session
/// end closes the main window without a question: every document keeps its unsaved work first, and
/// the windows are stored with what the next start tells (CMainFrame::EndSession); an open menu is
/// cancelled first. While a modal dialog or box is up, an analysis runs or a table prints, the
/// windows cannot go under it: the same is kept and stored (System Setup up at that moment writes
/// what its pages show where it shows Close, else the next start says it was not written), and a
/// signal then ends the program as it would have ended it. The session-end query that may be
/// refused asks as File > Exit does.
class CSessionEnd : public wxModalDialogHook {
public:
    explicit CSessionEnd(CMainFrame& frame);
    ~CSessionEnd() override;
    CSessionEnd(const CSessionEnd&) = delete;
    CSessionEnd& operator=(const CSessionEnd&) = delete;

    /// The session ends now: closes the main window without a question, or, where it cannot go,
    /// keeps the documents' work; true when the window was closed.
    bool EndNow();
    /// The number of modal dialogs and boxes shown at the moment.
    int ModalDepth() const { return m_nModal; }

    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

    /// A signal that ends the session, handled from the event loop.
    static void OnEndSignal(int nSignal);
    /// How a signal that found the windows unable to go ends the program once the work is kept: by
    /// default the signal again with its default action. Tests install a recorder; an empty one
    /// brings the default back. Returns the one it replaces.
    using SignalEnd = std::function<void(int nSignal)>;
    static SignalEnd SetSignalEnd(SignalEnd end);

private:
    /// Closes the main window without a question, once no menu is open.
    void CloseOnceMenusAreGone();
    void OnQueryEndSession(wxCloseEvent& e);
    void OnEndSession(wxCloseEvent& e);

    CMainFrame& m_frame;
    int m_nModal = 0;
    std::vector<unsigned> m_signalSources;
};

} // namespace shell
