#pragma once
// The wxWidgets implementation of the platform user hooks.

#include "platform/UserHooks.h"
#include "ui/shell/LibraryWaitWx.h"
#include "ui/shell/MainFrame.h"

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <memory>

/// The least width of a message box over `pParent`, wide enough for its title bar.
int MinMessageBoxWidth(const wxWindow* pParent);

class WxHooks : public plat::UserHooks {
public:
    explicit WxHooks(CMainFrame* pMainFrame) : m_pFrame(pMainFrame) {}
    ~WxHooks() override;
    WxHooks(const WxHooks&) = delete;
    WxHooks& operator=(const WxHooks&) = delete;

    /// A toolkit box; one of Yes and No without Cancel ends by its buttons alone, never by Esc or
    /// its close button.
    int MessageBox(std::string_view text, unsigned type, unsigned helpId) override;
    /// The box with Yes and No relabelled and Cancel.
    int MessageBoxWithLabels(std::string_view text, unsigned type, std::string_view sYes,
                             std::string_view sNo) override;
    void PostMessageBox(std::string_view text, unsigned type) override;
    bool AskContinueAfterInternalError(std::string_view text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool HasMainWindow() const override { return m_pFrame.get() != nullptr; }
    void SetStatusText(std::string_view text) override;
    void RestoreStatusText() override;
    void PumpMessages() override;
    void BeginOutsideWait(std::string_view text) override;
    void EndOutsideWait() override;
    void ProgressBegin(std::string_view label) override;
    void ProgressSetPos(int percent) override;
    void ProgressEnd() override;
    bool IsStopRequested() const override;
    bool PollDrawingEscape() override;
    bool IsShiftKeyDown() const override;

private:
    /// A toolkit message box over the window the user works in; Yes and No relabelled where given.
    int ShowBox(std::string_view text, unsigned type, std::string_view sYes, std::string_view sNo);

    /// Holds the idle work of every window (idle and update-UI events) while an outside wait
    /// lasts: its pumps keep the wait box painting and its Stop working, and the open documents'
    /// idle work (command states of a large table's tool bar) would cost each pump many times
    /// the read it pumps for. What they show is brought up to date at the next idle after the wait.
    class CIdleHold : public wxEventFilter {
    public:
        int FilterEvent(wxEvent& e) override;
    };

    wxWeakRef<CMainFrame> m_pFrame;         // null once the frame is gone
    CLibraryWait m_outsideWait;             // its box while another process works for us
    std::unique_ptr<CIdleHold> m_pIdleHold; // while the outside wait lasts
};
