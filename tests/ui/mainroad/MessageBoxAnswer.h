#pragma once
// Answers the next message box of the toolkit with OK (or Yes, or Cancel) once it shows, or every
// message box as it shows.

#include "support/ui/MessageBoxWalk.h"
#include "support/ui/ModalWatch.h"
#include "support/ui/UserWalk.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace test {

/// Answers the next message box with its OK button (its Yes button with `bYes`, its Cancel button
/// with `bCancel`): ended with EndDialog (or the toolkit's Yes response) once the toolkit shows it.
/// `step` runs first, with the box shown. A box that never showed is a test failure when the
/// object goes.
class MessageBoxAnswer : public MessageBoxWalk {
public:
    explicit MessageBoxAnswer(std::function<void(wxMessageDialog&)> step, bool bYes = false,
                              bool bCancel = false)
        : MessageBoxWalk([step = std::move(step), bYes, bCancel](wxMessageDialog& box) {
              step(box);
              if (bYes)
                  RespondToBox(box, -8);
              else
                  EndDialog(box, !bCancel);
          })
    {}
};

/// Answers every message box of the toolkit once it shows, drawn (BoxShown), keeping their texts: with its
/// first button (OK, Retry) while `firstButton` says so for the box's place, else with Cancel; with bReturn
/// by the Return key instead, as a person who takes each box's default. `onShown` runs with each box while it
/// shows, before the answer.
class MessageBoxesAnswered : public wxModalDialogHook, public wxTimer {
public:
    MessageBoxesAnswered()
    {
        Register();
        Start(100);
    }
    ~MessageBoxesAnswered() override
    {
        Stop();
        Unregister();
    }
    int Enter(wxDialog* d) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(d))
            m_shown.Follow(*box);
        return wxID_NONE;
    }
    void Exit(wxDialog* d) override
    {
        if (d == m_shown.Box())
            m_shown.Forget();
    }
    void Notify() override
    {
        if (!m_shown.Seen()) // the toolkit shows and draws the box first
            return;
        wxMessageDialog* box = m_shown.Box();
        m_shown.Forget(); // answered once
        texts.push_back(box->GetMessage().utf8_string());
        const TestStep own;
        if (texts.size() == 1 && onFirst)
            onFirst();
        if (onShown)
            onShown(*box);
        const size_t n = texts.size() - 1;
        if (bReturn)
            wxUIActionSimulator().Char(WXK_RETURN);
        else
            EndDialog(*box, n < firstButton.size() && firstButton[n]);
    }
    std::vector<std::string> texts;
    std::vector<bool> firstButton;
    bool bReturn = false;
    std::function<void()> onFirst; // runs while the first box shows
    std::function<void(wxMessageDialog&)> onShown;

private:
    BoxShown m_shown;
    DialogsAnswered m_expected{[](wxDialog& d) { return dynamic_cast<wxMessageDialog*>(&d) != nullptr; }};
};

} // namespace test
