#pragma once
// Scripts for the set dialogs under Xvfb: steps that wait for a condition and then act, run from a
// timer so that they work inside the modal loops; mouse clicks and typing as the user does them.

#include "support/ScriptedHooks.h"
#include "support/ui/ModalWatch.h"
#include "support/ui/UiTest.h"

#include <chrono>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace sets_ui {

struct SStep {
    std::function<bool()> ready;
    std::function<void()> act;
};

/// Ends every modal dialog (a failed script must not hang the test).
inline void EndAllModals()
{
    test::SaveScreenshot("sets-script-stuck");
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) {
            ADD_FAILURE() << "still open: " << d->GetTitle().utf8_string();
            d->EndModal(wxID_CANCEL);
        }
}

/// Runs the steps from a timer, one after the other, each once its condition holds (within the
/// wait limit); the dialogs they answer are expected while steps are left.
class CScript : public wxTimer {
public:
    CScript() { Start(20); }
    ~CScript() override { Stop(); }
    void Add(std::function<bool()> ready, std::function<void()> act)
    {
        if (m_steps.empty())
            m_since = std::chrono::steady_clock::now();
        m_steps.push_back({std::move(ready), std::move(act)});
    }
    bool Done() const { return m_steps.empty(); }
    void Notify() override
    {
        if (m_bBusy || m_steps.empty())
            return;
        if (m_steps.front().ready && !m_steps.front().ready()) {
            if (std::chrono::steady_clock::now() - m_since > test::kWaitLimit) {
                ADD_FAILURE() << "a step never became ready (" << m_steps.size() << " left)";
                m_steps.clear();
                EndAllModals();
            }
            return;
        }
        m_bBusy = true;
        const test::TestStep own;
        test::PumpEvents(3);
        SStep step = std::move(m_steps.front());
        m_steps.pop_front();
        step.act();
        m_since = std::chrono::steady_clock::now();
        m_bBusy = false;
    }

private:
    std::deque<SStep> m_steps;
    std::chrono::steady_clock::time_point m_since; ///< since the next step waits
    bool m_bBusy = false;
    test::DialogsAnswered m_answered{[this](wxDialog&) { return !m_steps.empty(); }};
};

/// The shown top-level window of the class, or null.
template <class T>
T* FindTop()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* p = dynamic_cast<T*>(w); p && p->IsShown())
            return p;
    return nullptr;
}

/// Makes a dialog the active window (without a window manager a new one need not get the
/// keyboard), so that its fields hear the focus move.
inline void Activate(wxWindow* w)
{
    ASSERT_NE(w, nullptr);
    w->Raise();
    w->SetFocus();
    test::PumpEvents(3);
}

/// Moves the mouse to the screen point and clicks. Nothing is pumped afterwards: a click that
/// opens a modal dialog must not run it inside the step.
inline void ClickAt(const wxPoint& pt)
{
    wxUIActionSimulator sim;
    sim.MouseMove(pt);
    test::PumpEvents(2);
    sim.MouseClick();
}

/// Clicks the middle of a window with the mouse.
inline void Click(wxWindow* w)
{
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsEnabled()) << w->GetLabel().utf8_string();
    const wxRect r = w->GetScreenRect();
    ClickAt(r.GetPosition() + r.GetSize() / 2);
}

/// Clicks a row of a report list (its first column).
inline void ClickRow(wxListCtrl* l, int nRow)
{
    ASSERT_NE(l, nullptr);
    wxRect r;
    ASSERT_TRUE(l->GetItemRect(nRow, r));
    ClickAt(l->ClientToScreen(wxPoint(r.x + 20, r.y + r.height / 2)));
}

/// Types a text into the window that has the focus.
inline void Type(const char* s)
{
    wxUIActionSimulator sim;
    sim.Text(s);
}

inline void Key(int nKey, int nModifiers = wxMOD_NONE)
{
    wxUIActionSimulator sim;
    sim.Char(nKey, nModifiers);
}

/// Runs the script while `run` shows the dialogs, then checks that every step ran.
inline void RunWith(CScript& script, const std::function<void()>& run)
{
    run();
    test::PumpUntil([&] {
        wxMilliSleep(5);
        return script.Done();
    });
    EXPECT_TRUE(script.Done());
}

} // namespace sets_ui
