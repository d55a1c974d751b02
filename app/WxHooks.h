#pragma once
// The wxWidgets implementation of the platform user hooks.

#include "platform/UserHooks.h"

class wxFrame;

class WxHooks : public plat::UserHooks {
public:
    explicit WxHooks(wxFrame* pMainFrame) : m_pFrame(pMainFrame) {}

    int MessageBox(std::string_view text, unsigned type, unsigned helpId) override;
    bool AskContinueAfterInternalError(std::string_view text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool HasMainWindow() const override { return m_pFrame != nullptr; }
    void SetStatusText(std::string_view text) override;
    void RestoreStatusText() override;
    void PumpMessages() override;

private:
    wxFrame* m_pFrame;
};
