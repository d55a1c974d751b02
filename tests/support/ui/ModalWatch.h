#pragma once
// The GUI tests' watch over modal dialogs, installed by their main for the whole run: every
// dialog that enters a modal loop is seen (the toolkit's file dialogs and message boxes too). A
// dialog that shows while the test waits or pumps events, and that no answer of the test awaits,
// fails the test at once, naming its title and text, and is closed; a dialog left unanswered while
// the test does nothing for a long time fails and is closed too. A test never waits for a box it
// did not expect until its time runs out.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class wxDialog;

namespace test {

/// The title the user reads: a file dialog shows its message there.
std::string TitleOf(wxDialog& d);
/// What a dialog says on one line: a message box's message and details, else its static texts.
std::string TextOf(wxDialog& d);

/// While it lives (until Release), the modal dialogs that `takes` accepts are answered by the test
/// itself (a timer, a modal-dialog hook or a step of its own): they are expected.
class DialogsAnswered {
public:
    explicit DialogsAnswered(std::function<bool(wxDialog&)> takes);
    /// The dialogs titled `sTitle` (TitleOf; empty: any dialog).
    explicit DialogsAnswered(const std::string& sTitle);
    ~DialogsAnswered();
    DialogsAnswered(const DialogsAnswered&) = delete;
    DialogsAnswered& operator=(const DialogsAnswered&) = delete;
    /// No dialog is expected through this object any more.
    void Release();

private:
    std::function<bool(wxDialog&)>* m_pTakes;
};

/// Test code that runs from a timer or a later call inside another window's loop (an answer's
/// step): while it lives, a dialog that this code opens and runs itself is its own, not one met
/// while waiting; the pumps it makes are watched again.
class TestStep {
public:
    TestStep();
    ~TestStep();
    TestStep(const TestStep&) = delete;
    TestStep& operator=(const TestStep&) = delete;

private:
    int m_nDepth;
};

namespace modalwatch {

/// Starts the watch (once, after the toolkit started) and ends it.
void Install();
void Remove();
/// The test pumps events: marks it active and a dialog that enters meanwhile is watched.
class Pumping {
public:
    Pumping();
    ~Pumping();
    Pumping(const Pumping&) = delete;
    Pumping& operator=(const Pumping&) = delete;
};
/// The modal dialogs shown at the moment, innermost last.
const std::vector<wxDialog*>& Shown();
/// A modal dialog left unanswered (shown while the test pumps nothing) for `limit` fails and is
/// closed; `limit` until the next call (default 90 s).
void SetUnansweredLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds UnansweredLimit();

} // namespace modalwatch

} // namespace test
