#pragma once
// Answers the next message box of the toolkit with OK (or Yes, or Cancel) once it shows.

#include "support/ui/UserWalk.h"

#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

namespace test {

/// Answers the next message box with its OK button (its Yes button with `bYes`, its Cancel button
/// with `bCancel`): the box is the toolkit's own dialog, found through the modal-dialog hook and
/// ended with EndDialog (or the toolkit's Yes response). `step` runs first, with the box shown. A
/// box that never showed is a test failure when the object goes.
class MessageBoxAnswer : public wxModalDialogHook, public wxTimer {
public:
    explicit MessageBoxAnswer(std::function<void(wxMessageDialog&)> step, bool bYes = false,
                              bool bCancel = false)
        : m_step(std::move(step)), m_bYes(bYes), m_bCancel(bCancel)
    {
        Register();
        Start(100);
    }
    ~MessageBoxAnswer() override
    {
        Stop();
        Unregister();
        EXPECT_TRUE(m_bDone) << "no message box was shown";
    }
    int Enter(wxDialog* d) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(d); box && !m_bDone)
            m_pBox = box;
        return wxID_NONE;
    }
    void Exit(wxDialog* d) override
    {
        if (d == m_pBox)
            m_pBox = nullptr;
    }
    bool Done() const { return m_bDone; }
    void Notify() override
    {
        if (!m_pBox || m_bDone || ++m_nTicks < 3) // the toolkit maps the box first
            return;
        m_bDone = true;
        m_step(*m_pBox);
        // Yes is the toolkit's own response (the box runs the toolkit's loop, no toolkit header)
        using Response = void (*)(void*, int);
        constexpr int kResponseYes = -8;
        auto respond = reinterpret_cast<Response>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        if (m_bYes && respond)
            respond(m_pBox->GetHandle(), kResponseYes);
        else
            EndDialog(*m_pBox, !m_bCancel);
    }

private:
    std::function<void(wxMessageDialog&)> m_step;
    bool m_bYes = false;
    bool m_bCancel = false;
    wxMessageDialog* m_pBox = nullptr;
    int m_nTicks = 0;
    bool m_bDone = false;
    /// A message box is expected until one is answered.
    DialogsAnswered m_expected{
        [this](wxDialog& d) { return !m_bDone && dynamic_cast<wxMessageDialog*>(&d); }};
};

} // namespace test
