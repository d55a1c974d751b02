#pragma once
// The toolkit's own message boxes as a user meets them: the box runs a loop of its own and its
// buttons are no windows of ours, so it is found through the modal-dialog hook, waited for until
// the toolkit shows it, and read and answered through the toolkit, looked up at run time.

#include "support/ui/ModalWatch.h"

#include <functional>
#include <string>
#include <vector>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

namespace test {

/// A button of a shown message box.
struct SBoxButton {
    std::string sLabel; ///< the visible label, without its mnemonic mark
    bool bDefault = false;
    int x = 0, y = 0; ///< the middle on the screen
};

/// The buttons of the shown box, from the left.
std::vector<SBoxButton> BoxButtons(wxMessageDialog& box);
/// Clicks the button labelled `sLabel` with the mouse; a box without it fails the test and ends
/// with Cancel.
void ClickBoxButton(wxMessageDialog& box, const std::string& sLabel);
/// Ends the box with a toolkit response: -5 OK, -6 Cancel, -8 Yes, -9 No.
void RespondToBox(wxMessageDialog& box, int nResponse);

/// Runs `step` on the next message box once the toolkit shows it, as test code of its own
/// (TestStep); the step answers it. A box that never showed is a test failure when the object goes.
class MessageBoxWalk : public wxModalDialogHook, public wxTimer {
public:
    explicit MessageBoxWalk(std::function<void(wxMessageDialog&)> step);
    ~MessageBoxWalk() override;
    MessageBoxWalk(const MessageBoxWalk&) = delete;
    MessageBoxWalk& operator=(const MessageBoxWalk&) = delete;
    bool Done() const { return m_bDone; }
    /// The box was answered and has closed.
    bool Closed() const { return m_bDone && !m_pBox; }
    int Enter(wxDialog* d) override;
    void Exit(wxDialog* d) override;
    void Notify() override;

private:
    std::function<void(wxMessageDialog&)> m_step;
    wxMessageDialog* m_pBox = nullptr;
    bool m_bDone = false;
    /// A message box is expected until one is answered.
    DialogsAnswered m_expected{
        [this](wxDialog& d) { return !m_bDone && dynamic_cast<wxMessageDialog*>(&d); }};
};

} // namespace test
