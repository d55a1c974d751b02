#pragma once
// Helpers of the GUI tests: let pending events run, wait for a condition, save a PNG of the screen.

#include "support/ui/ModalWatch.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

class wxApp;
class wxDialog;
class wxImage;
class wxWindow;

namespace test {

/// How long a wait for a state lasts at most: generous, since a busy machine is slow to get there
/// (a wait ends as soon as its state holds).
inline constexpr std::chrono::milliseconds kWaitLimit{30000};

/// Runs the pending events (a few rounds, so that layouts and paints settle).
void PumpEvents(int rounds = 5);
/// Runs events until `cond` holds or `limit` has passed; returns `cond()`.
bool PumpUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit = kWaitLimit);
/// Runs events until `cond` holds; the result names `sWhat` and how long it was awaited when the
/// state did not come within `limit`.
::testing::AssertionResult WaitFor(const std::string& sWhat, const std::function<bool()>& cond,
                                   std::chrono::milliseconds limit = kWaitLimit);
/// Runs events until `get()` equals `want`; the result names `sWhat`, what it was awaited to be and
/// what it last was when it did not become that within `limit`.
template <class Get, class T>
::testing::AssertionResult Becomes(const std::string& sWhat, Get get, const T& want,
                                   std::chrono::milliseconds limit = kWaitLimit)
{
    if (PumpUntil([&] { return get() == want; }, limit))
        return ::testing::AssertionSuccess();
    std::ostringstream s;
    s << sWhat << " is \"" << get() << "\" after " << limit.count() / 1000 << " s, not \"" << want << "\"";
    return ::testing::AssertionFailure() << s.str();
}
/// Runs a shell command while the events of this program go on (xclip asks this program for the
/// clipboard it holds); its standard output.
std::string RunPumping(const std::string& cmd);
/// Puts `text` on the clipboard from another program (xclip) and waits until the clipboard holds it:
/// xclip takes the clipboard in a process of its own, which may do so after its command returned.
::testing::AssertionResult ClipboardFromXclip(const std::string& text);
/// The modal dialog with the title once it shows (empty title: any modal dialog), which is
/// expected meanwhile; null when none shows within `limit`.
wxDialog* WaitForModalDialog(const std::string& sTitle, std::chrono::milliseconds limit = kWaitLimit);
/// Saves the whole screen as build/test-screens/<name>.png ("import -window root"); returns the
/// path, or "" when the picture could not be taken.
std::string SaveScreenshot(const std::string& name);
/// Reads a PNG that SaveScreenshot wrote (an invalid image when it cannot).
wxImage LoadScreenshot(const std::string& path);
/// The toolkit's (log domain "Gtk") warnings and critical messages of this process so far, counted
/// from the first call on; each message still reaches the default log writer.
int GtkWarningCount();
/// The shown controls inside a framed group (wxStaticBox) under `top` that come closer than
/// `nMinGap` pixels to the frame's left, right or bottom edge: one line each, naming the group, the
/// control's label and the gaps.
std::vector<std::string> ControlsCrowdingTheirFrame(wxWindow& top, int nMinGap);
/// The modal dialog shown at the moment, or null.
wxDialog* ModalDialog();
/// Runs `step` on the next modal dialog once it is up (a test failure when none is); any dialog is
/// expected until it ran.
void OnNextModal(std::function<void(wxDialog*)> step);

/// Clicks the button `id` of a window as the user would: the event starts at the button (a
/// failure when there is none).
void ClickButton(wxWindow& w, int id);
/// Types a text into the text field `id` (its change handlers run).
void TypeText(wxWindow& w, int id, const char* text);
/// Runs `steps` once the modal loop of `dlg` is running (pending events done first); `dlg` is
/// expected until then.
void WhenShown(wxDialog& dlg, std::function<void()> steps);

/// What the test program's application does when an exception leaves an event handler: `f` is
/// called inside the catch block and answers whether the program goes on (as the program's own
/// application does); empty: the toolkit's default, which ends the event loop.
void SetHandlerExceptionBoundary(std::function<bool()> f);
/// The boundary installed, or an empty function.
const std::function<bool()>& HandlerExceptionBoundary();

/// A test program of the program's own start defines this: the toolkit then starts with the
/// application it returns, and the tests call its OnInit themselves (undefined: a test application
/// whose start does nothing).
wxApp* ProgramApplication() __attribute__((weak));

} // namespace test
