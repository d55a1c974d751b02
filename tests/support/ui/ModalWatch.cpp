/*
 * Keeps one CWatch, reached through g_pWatch, that hears of modal dialogs entering and leaving and
 * closes those no one answers. Pumping raises a depth while the test handles events; a dialog
 * entering at a depth above 0 must be accepted by a claim of some DialogsAnswered, or it fails the
 * test and the timer closes it. TestStep sets the depth aside for code that opens dialogs on
 * purpose. Without Install the functions and guards here still work, but watch nothing.
 */
#include "support/ui/ModalWatch.h"

#include "support/ui/UiTest.h"
#include "support/ui/UserWalk.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <list>

namespace test {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kDefaultUnanswered{90000};

/// Sees every modal dialog enter and leave; its timer closes the dialogs it failed.
class CWatch : public wxModalDialogHook, public wxTimer {
public:
    CWatch()
    {
        Register();
        Start(100);
    }
    ~CWatch() override
    {
        Stop();
        Unregister();
    }

    // The dialog's loop has not started yet, so a failed one is only noted here and closed later
    // by Notify.
    int Enter(wxDialog* d) override
    {
        shown.push_back(d);
        if (nPumpDepth > 0 && !Expected(*d)) {
            ADD_FAILURE() << "a dialog no answer of the test awaits showed while the test waited: \""
                          << TitleOf(*d) << "\": " << TextOf(*d);
            failed.push_back(d);
        }
        return wxID_NONE;
    }
    // Removed from both lists, so that Notify does not touch a dialog that has already ended.
    void Exit(wxDialog* d) override
    {
        Erase(shown, d);
        Erase(failed, d);
    }
    void Notify() override
    {
        // The dialogs failed as they entered, closed once their loop runs.
        if (!failed.empty()) {
            // The last to fail goes first, one per tick, so an inner dialog is ended before the
            // one beneath it.
            wxDialog* d = failed.back();
            failed.pop_back();
            SaveScreenshot("unexpected-" + std::to_string(++nShots));
            EndDialog(*d, false);
            return;
        }
        const Clock::time_point now = Clock::now();
        // The first dialog left in a test gets the full limit (90 s by default); after that
        // failure the next ones get 5 s, so that a stuck test ends soon.
        if (shown.empty() || now - lastActivity < (nLeftUnanswered > 0 ? kAfterFailure : limit))
            return;
        wxDialog* top = shown.back();
        ADD_FAILURE() << "the dialog \"" << TitleOf(*top) << "\" was left unanswered: " << TextOf(*top);
        ++nLeftUnanswered;
        SaveScreenshot("unanswered-" + std::to_string(++nShots));
        // The wait starts anew, or the dialog beneath would be closed on the next tick without its
        // own time.
        lastActivity = Clock::now();
        EndDialog(*top, false);
    }

    // The claims are asked afresh for each dialog, so one can stop accepting by its own state, as
    // MessageBoxWalk's does once m_bDone is set.
    bool Expected(wxDialog& d) const
    {
        return std::any_of(claims.begin(), claims.end(),
                           [&](const std::function<bool(wxDialog&)>* takes) { return (*takes)(d); });
    }
    static void Erase(std::vector<wxDialog*>& v, wxDialog* d)
    {
        v.erase(std::remove(v.begin(), v.end(), d), v.end());
    }

    static constexpr std::chrono::milliseconds kAfterFailure{5000};
    std::vector<wxDialog*> shown;
    std::vector<wxDialog*> failed;
    // Pointers, because Release finds its claim by address; std::function objects cannot be
    // compared with each other.
    std::list<std::function<bool(wxDialog&)>*> claims;
    int nPumpDepth = 0;
    Clock::time_point lastActivity = Clock::now();
    std::chrono::milliseconds limit = kDefaultUnanswered;
    int nLeftUnanswered = 0;
    int nShots = 0;
};

CWatch* g_pWatch = nullptr;

/// Each test starts with the default limit and without the failures of the one before.
class CWatchReset : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override
    {
        // The watch may already be removed, while the listener stays with the test framework.
        if (g_pWatch) {
            g_pWatch->nLeftUnanswered = 0;
            g_pWatch->limit = kDefaultUnanswered;
            g_pWatch->lastActivity = Clock::now();
        }
    }
};

/// The static texts below `w`, in order.
void StaticTexts(wxWindow& w, std::string& s)
{
    // Goes depth first and joins the shown, non-empty texts: "Name" and "Size" give "Name | Size".
    // The children of a hidden text are still visited.
    for (wxWindow* c : w.GetChildren()) {
        if (auto* t = dynamic_cast<wxStaticText*>(c); t && t->IsShown()) {
            const std::string line = t->GetLabelText().utf8_string();
            if (!line.empty())
                s += (s.empty() ? "" : " | ") + line;
        }
        StaticTexts(*c, s);
    }
}

} // namespace

std::string TitleOf(wxDialog& d)
{
    if (auto* f = dynamic_cast<wxFileDialog*>(&d))
        return f->GetMessage().utf8_string();
    return d.GetTitle().utf8_string();
}

std::string TextOf(wxDialog& d)
{
    std::string s;
    if (auto* m = dynamic_cast<wxMessageDialog*>(&d)) {
        s = m->GetMessage().utf8_string();
        if (!m->GetExtendedMessage().empty())
            s += " | " + m->GetExtendedMessage().utf8_string();
    } else {
        StaticTexts(d, s);
    }
    std::replace(s.begin(), s.end(), '\n', ' ');
    constexpr size_t kMost = 300;
    // A text of 350 bytes becomes its first 300 and "...".
    if (s.size() > kMost)
        s = s.substr(0, kMost) + "...";
    return s.empty() ? "(no text)" : s;
}

// The claim lives on the heap, and the watch's list holds the same pointer until Release.
DialogsAnswered::DialogsAnswered(std::function<bool(wxDialog&)> takes)
    : m_pTakes(new std::function<bool(wxDialog&)>(std::move(takes)))
{
    if (g_pWatch)
        g_pWatch->claims.push_back(m_pTakes);
}

DialogsAnswered::DialogsAnswered(const std::string& sTitle)
    : DialogsAnswered([sTitle](wxDialog& d) { return sTitle.empty() || TitleOf(d) == sTitle; })
{}

DialogsAnswered::~DialogsAnswered()
{
    Release();
}

// Leaves the watch's list before it is deleted, so Expected cannot call a freed claim. The null
// pointer makes a second call, such as the destructor's, do nothing.
void DialogsAnswered::Release()
{
    if (!m_pTakes)
        return;
    if (g_pWatch)
        g_pWatch->claims.remove(m_pTakes);
    delete m_pTakes;
    m_pTakes = nullptr;
}

// With depth 2, it keeps 2 and sets 0; a Pumping made inside raises it to 1, so dialogs met there
// are checked again, and the destructor restores 2.
TestStep::TestStep() : m_nDepth(g_pWatch ? g_pWatch->nPumpDepth : 0)
{
    if (g_pWatch)
        g_pWatch->nPumpDepth = 0;
}

TestStep::~TestStep()
{
    if (g_pWatch)
        g_pWatch->nPumpDepth = m_nDepth;
}

namespace modalwatch {

void Install()
{
    if (g_pWatch)
        return;
    g_pWatch = new CWatch;
    // The listener list takes ownership, so the object is not deleted here.
    testing::UnitTest::GetInstance()->listeners().Append(new CWatchReset);
}

void Remove()
{
    delete g_pWatch;
    g_pWatch = nullptr;
}

// Counted rather than flagged, so an inner pump that ends does not switch off the check for the
// outer one. Both ends restart the unanswered wait.
Pumping::Pumping()
{
    if (g_pWatch) {
        ++g_pWatch->nPumpDepth;
        g_pWatch->lastActivity = Clock::now();
    }
}

Pumping::~Pumping()
{
    if (g_pWatch) {
        --g_pWatch->nPumpDepth;
        g_pWatch->lastActivity = Clock::now();
    }
}

// Refers to the live list, which changes as dialogs enter and leave.
const std::vector<wxDialog*>& Shown()
{
    static const std::vector<wxDialog*> none;
    return g_pWatch ? g_pWatch->shown : none;
}

// Holds at most until the next test starts, when CWatchReset puts the default back.
void SetUnansweredLimit(std::chrono::milliseconds limit)
{
    if (g_pWatch)
        g_pWatch->limit = limit;
}

std::chrono::milliseconds UnansweredLimit()
{
    return g_pWatch ? g_pWatch->limit : kDefaultUnanswered;
}

} // namespace modalwatch

} // namespace test
