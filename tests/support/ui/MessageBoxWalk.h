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
    int x = 0, y = 0;  ///< the middle on the screen
    int nResponse = 0; ///< the toolkit's response: -5 OK, -6 Cancel, -8 Yes, -9 No
};

/// The buttons of the shown box, from the left.
std::vector<SBoxButton> BoxButtons(wxMessageDialog& box);
/// Clicks the button labelled `sLabel` with the mouse; a box without it fails the test and ends
/// with Cancel.
void ClickBoxButton(wxMessageDialog& box, const std::string& sLabel);
/// Ends the box with a toolkit response: -5 OK, -6 Cancel, -8 Yes, -9 No.
void RespondToBox(wxMessageDialog& box, int nResponse);

/// Follows one top-level window until it is on the screen as the user sees it: the toolkit has made
/// it, shown it and drawn it (its layout done, so that its controls stand where they are drawn), and
/// the display has mapped it (where a window manager places it, in its place).
class WindowShown {
public:
    WindowShown() = default;
    ~WindowShown();
    WindowShown(const WindowShown&) = delete;
    WindowShown& operator=(const WindowShown&) = delete;
    /// Follows `window` (its toolkit window may be made later) instead of the one followed so far.
    void Follow(wxWindow& window);
    /// Nothing is followed any more (the window has ended, or has been seen).
    void Forget();
    wxWindow* Window() const { return m_pWindow; }
    /// Whether the window followed has been drawn on the screen; asked again until it holds (it
    /// watches for the drawing once the toolkit has made the window).
    bool Seen();

private:
    static int OnDraw(void* widget, void* cairo, void* self);
    wxWindow* m_pWindow = nullptr;
    void* m_pWidget = nullptr; ///< the toolkit window whose drawing is awaited
    unsigned long m_nDraw = 0; ///< its handler of the drawing, while connected
    bool m_bDrawn = false;
};

/// Follows one message box from the moment it enters its modal loop (the toolkit makes its window
/// afterwards) until it is on the screen (WindowShown). Whatever the box's maker does to it before
/// its first drawing (its buttons reordered, its size changed) is done when Seen holds.
class BoxShown : public WindowShown {
public:
    void Follow(wxMessageDialog& box) { WindowShown::Follow(box); }
    wxMessageDialog* Box() const { return static_cast<wxMessageDialog*>(Window()); }
};

/// The buttons of the next message box as the toolkit shows it (maps its window), before its modal
/// loop has run once, in the order of their row (the order they are laid out and the keyboard goes
/// through them): for a check that the box's maker set it up before it shows, since what it changes
/// later, from within the loop, comes after the box was up.
class BoxAsShown {
public:
    BoxAsShown();
    ~BoxAsShown();
    BoxAsShown(const BoxAsShown&) = delete;
    BoxAsShown& operator=(const BoxAsShown&) = delete;
    bool Seen() const { return m_bSeen; }
    /// The visible labels, " (default)" after the default button's.
    std::vector<std::string> buttons;

private:
    static int OnMap(void* hint, unsigned nValues, const void* values, void* self);
    unsigned m_nSignal = 0;
    unsigned long m_nHook = 0;
    bool m_bSeen = false;
};

/// Runs `step` on the next message box once the toolkit shows it, drawn (BoxShown), as test code
/// of its own (TestStep); the step answers it. A box that never showed is a test failure when the
/// object goes.
class MessageBoxWalk : public wxModalDialogHook, public wxTimer {
public:
    explicit MessageBoxWalk(std::function<void(wxMessageDialog&)> step);
    ~MessageBoxWalk() override;
    MessageBoxWalk(const MessageBoxWalk&) = delete;
    MessageBoxWalk& operator=(const MessageBoxWalk&) = delete;
    bool Done() const { return m_bDone; }
    /// The box was answered and has closed.
    bool Closed() const { return m_bDone && !m_shown.Box(); }
    int Enter(wxDialog* d) override;
    void Exit(wxDialog* d) override;
    void Notify() override;

private:
    std::function<void(wxMessageDialog&)> m_step;
    BoxShown m_shown;
    bool m_bDone = false;
    /// A message box is expected until one is answered.
    DialogsAnswered m_expected{
        [this](wxDialog& d) { return !m_bDone && dynamic_cast<wxMessageDialog*>(&d); }};
};

} // namespace test
