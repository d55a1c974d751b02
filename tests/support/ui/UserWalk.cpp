/*
 * Acts as a user at the program's windows: it sends keys and mouse clicks through
 * wxUIActionSimulator, then pumps events until their effect shows or time runs out. A menu choice
 * first resolves a path of visible labels to a menu item, then walks there by keyboard while an
 * event filter notes the menus that open and the command that arrives. Modal dialogs and popups
 * run loops of their own, so ModalAnswer and PopupAnswer must exist before the action that opens
 * one; their timers tick inside those loops and run the test's step. GTK widgets that wxWidgets
 * does not expose are reached through functions looked up with dlsym.
 */
#include "support/ui/UserWalk.h"

#include "support/ui/ModalWatch.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/ctrlsub.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <dlfcn.h>
#include <memory>
#include <optional>

namespace test {

namespace {

/// The mnemonic of a label (lower case), 0 when it has none.
char Mnemonic(const wxString& label)
{
    const std::string s = label.utf8_string();
    // The bound leaves out the last character, so a lone '&' at the end gives no mnemonic and an
    // empty label is not read at all.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '&')
            continue;
        // "&&" stands for a plain ampersand and both characters are passed over: "Cut && &Paste"
        // gives 'p'.
        if (s[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(s[i + 1])));
    }
    return 0;
}

/// The menu bar the user sees: the active child's own bar in a multiple-document frame, else the
/// frame's.
wxMenuBar* VisibleMenuBar(wxFrame& frame)
{
    if (auto* mdi = dynamic_cast<wxMDIParentFrame*>(&frame))
        if (wxMDIChildFrame* child = mdi->GetActiveChild())
            if (wxMenuBar* own = child->GetMenuBar())
                return own;
    return frame.GetMenuBar();
}

/// The items a keyboard walk can reach, in order: visible, enabled and not separators.
std::vector<wxMenuItem*> Reachable(wxMenu& menu)
{
    // PressToward counts Down presses by this list, relying on the toolkit's selection to pass
    // over the items left out here.
    std::vector<wxMenuItem*> out;
    for (wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator() && item->IsEnabled())
            out.push_back(item);
    return out;
}

/// Sees every menu command and every opened menu before their handlers do.
class CMenuWatch : public wxEventFilter {
public:
    // The filter sees the events of the whole program for as long as the object lives, so it is
    // made just before the keys are sent and ends with the function that made it.
    CMenuWatch() { wxEvtHandler::AddFilter(this); }
    ~CMenuWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& e) override
    {
        // Matched by id alone: nWanted must be set before the first key, and a command with the
        // same id from elsewhere counts too.
        if (e.GetEventType() == wxEVT_MENU && e.GetId() == nWanted)
            bArrived = true;
        if (e.GetEventType() == wxEVT_MENU_OPEN)
            ++nOpened;
        // Nothing is held back: the event goes on to its handlers.
        return Event_Skip;
    }
    int nWanted = wxID_NONE;
    bool bArrived = false;
    // Only grows, so a caller notes the count before a key and waits for a larger one.
    int nOpened = 0;
};

/// Keys that move from an open menu's first item to `item` and choose it (Right for a submenu).
void PressToward(wxUIActionSimulator& sim, wxMenu& menu, wxMenuItem* item)
{
    // The menu must be open already, and `item` must be one of its reachable items: one that is
    // not would send the selection down the whole list.
    const std::vector<wxMenuItem*> reach = Reachable(menu);
    const char key = Mnemonic(item->GetItemLabel());
    int nSharing = 0;
    for (wxMenuItem* other : reach)
        if (key && Mnemonic(other->GetItemLabel()) == key)
            ++nSharing;
    // The count includes the item itself, so 1 means that no other reachable item shares the key.
    // A shared mnemonic would only move the selection between its items, hence the walk with the
    // arrow keys.
    if (key && nSharing == 1) {
        sim.Char(key);
        return;
    }
    // No mnemonic of its own: the first item is selected when a menu opens from the keyboard.
    for (wxMenuItem* other : reach) {
        // One Down for each reachable item before the wanted one: the third item takes two
        // presses, the first none.
        if (other == item)
            break;
        sim.Char(WXK_DOWN);
        PumpEvents(1);
    }
    sim.Char(item->IsSubMenu() ? WXK_RIGHT : WXK_RETURN);
}

/// Finds the item at path[k..] in `menu`; the menus on the way in `trail`.
wxMenuItem* FindIn(wxMenu* menu, const std::vector<std::string>& path, size_t k, std::vector<wxMenu*>& trail,
                   std::string* sWhy)
{
    // On success the trail runs from the starting menu to the one that holds the item. A path of a
    // menu, a sub-menu and an item leaves two menus in it; a sub-menu that is itself the target is
    // not added.
    trail.push_back(menu);
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator() || VisibleLabel(item->GetItemLabel().utf8_string()) != path[k])
            continue;
        // The last label may name a sub-menu; callers then open it instead of waiting for a
        // command.
        if (k + 1 == path.size())
            return item;
        // The first sub-menu with the label decides: when the rest of the path is not in it, later
        // items of the same name are not tried.
        if (item->IsSubMenu())
            return FindIn(item->GetSubMenu(), path, k + 1, trail, sWhy);
    }
    if (sWhy) {
        *sWhy = "no item \"" + path[k] + "\" in the menu; it has:";
        for (wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator())
                *sWhy += " \"" + VisibleLabel(item->GetItemLabel().utf8_string()) + "\"";
    }
    return nullptr;
}

wxMenuItem* FindPath(wxMenuBar* bar, const std::vector<std::string>& path, std::vector<wxMenu*>& trail,
                     int& nTop, std::string* sWhy)
{
    // The first label names a menu of the bar, so at least one more is needed; FindIn reads
    // path[1] without asking.
    if (!bar || path.size() < 2) {
        if (sWhy)
            *sWhy = bar ? "a path names a menu and an item" : "the frame has no menu bar";
        return nullptr;
    }
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        if (VisibleLabel(bar->GetMenuLabel(i).utf8_string()) == path[0]) {
            // Kept for the walk along the menu bar when the menu has no mnemonic.
            nTop = static_cast<int>(i);
            return FindIn(bar->GetMenu(i), path, 1, trail, sWhy);
        }
    if (sWhy) {
        *sWhy = "no menu \"" + path[0] + "\" in the menu bar; it has:";
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            *sWhy += " \"" + VisibleLabel(bar->GetMenuLabel(i).utf8_string()) + "\"";
    }
    return nullptr;
}

std::string PathText(const std::vector<std::string>& path)
{
    std::string s;
    for (const std::string& p : path)
        s += (s.empty() ? "" : " > ") + p;
    return s;
}

/// Whether the sub-menu at the end of a walk opened (more menus opened than `nBefore`); it stays
/// open.
bool SubMenuOpened(const CMenuWatch& watch, int nBefore, const std::vector<std::string>& path)
{
    // The count before the key was pressed is needed here, since the menus on the way have raised
    // it already.
    if (!PumpUntil([&] { return watch.nOpened > nBefore; })) {
        ADD_FAILURE() << PathText(path) << ": the menu did not open";
        return false;
    }
    PumpEvents(3);
    return true;
}

} // namespace

std::string VisibleLabel(const std::string& sLabel)
{
    // "&Open...\tCtrl+O" becomes "Open...", and "Cut && Paste" becomes "Cut & Paste". The tab ends
    // the visible part, and a single '&' is dropped even at the end.
    std::string out;
    for (size_t i = 0; i < sLabel.size(); ++i) {
        if (sLabel[i] == '\t')
            break;
        if (sLabel[i] == '&') {
            if (i + 1 < sLabel.size() && sLabel[i + 1] == '&')
                out += '&', ++i;
            continue;
        }
        out += sLabel[i];
    }
    return out;
}

wxMenuItem* FindMenuPath(wxFrame& frame, const std::vector<std::string>& path, std::string* sWhy)
{
    std::vector<wxMenu*> trail;
    int nTop = -1;
    return FindPath(VisibleMenuBar(frame), path, trail, nTop, sWhy);
}

std::vector<std::string> TopMenuLabels(wxFrame& frame)
{
    std::vector<std::string> out;
    if (wxMenuBar* bar = VisibleMenuBar(frame))
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            out.push_back(VisibleLabel(bar->GetMenuLabel(i).utf8_string()));
    return out;
}

bool ChooseMenu(wxFrame& frame, const std::vector<std::string>& path)
{
    // The simulated keys go to whichever window has the keyboard, so the frame comes to the front
    // before anything is sent.
    frame.Raise();
    PumpEvents();
    wxMenuBar* bar = VisibleMenuBar(frame);
    std::vector<wxMenu*> trail;
    int nTop = -1;
    std::string sWhy;
    // Resolved before any key is sent: a wrong path fails with the list of labels there are, and
    // no menu is left open.
    wxMenuItem* item = FindPath(bar, path, trail, nTop, &sWhy);
    if (!item) {
        ADD_FAILURE() << PathText(path) << ": " << sWhy;
        return false;
    }
    // What the user sees when the menus open: their update handlers decide.
    for (wxMenu* m : trail)
        m->UpdateUI();
    // Each menu of the trail after the first was reached through an item of the one before it,
    // found here by its sub-menu pointer. If that item is disabled the keyboard cannot get
    // through, although the target itself may be enabled.
    for (size_t k = 1; k < trail.size(); ++k) {
        wxMenuItem* opener = nullptr;
        for (wxMenuItem* it : trail[k - 1]->GetMenuItems())
            if (it->GetSubMenu() == trail[k])
                opener = it;
        if (opener && !opener->IsEnabled()) {
            ADD_FAILURE() << PathText(path) << ": \"" << VisibleLabel(opener->GetItemLabel().utf8_string())
                          << "\" is disabled";
            return false;
        }
    }
    // Asked only after UpdateUI, which can enable or disable the item just as opening the menu
    // would.
    if (!item->IsEnabled()) {
        ADD_FAILURE() << PathText(path) << ": the item is disabled";
        return false;
    }

    CMenuWatch watch;
    watch.nWanted = item->GetId();
    wxUIActionSimulator sim;
    // Without a mnemonic, F10 enters the menu bar at its first menu and Right moves on: for nTop 2
    // that is F10, Right, Right.
    const char top = Mnemonic(bar->GetMenuLabel(static_cast<size_t>(nTop)));
    if (top) {
        sim.Char(top, wxMOD_ALT);
    } else {
        sim.Char(WXK_F10);
        for (int i = 0; i < nTop; ++i)
            sim.Char(WXK_RIGHT);
    }
    if (!PumpUntil([&] { return watch.nOpened >= 1; })) {
        ADD_FAILURE() << PathText(path) << ": the menu \"" << path[0] << "\" did not open";
        return false;
    }
    PumpEvents(3);
    // At the start of each round trail[k] is open, and the round opens trail[k + 1]. The opener
    // exists, because FindIn went through it to build the trail.
    for (size_t k = 0; k + 1 < trail.size(); ++k) {
        wxMenuItem* opener = nullptr;
        for (wxMenuItem* it : trail[k]->GetMenuItems())
            if (it->GetSubMenu() == trail[k + 1])
                opener = it;
        // Noted before the key goes out, so that a menu opening at once is not missed.
        const int nBefore = watch.nOpened;
        PressToward(sim, *trail[k], opener);
        if (!PumpUntil([&] { return watch.nOpened > nBefore; })) {
            ADD_FAILURE() << PathText(path) << ": the menu \""
                          << VisibleLabel(opener->GetItemLabel().utf8_string()) << "\" did not open";
            // An open menu would go on taking the keys of whatever the test does next.
            sim.Char(WXK_ESCAPE);
            PumpEvents();
            return false;
        }
        PumpEvents(3);
    }
    const int nBefore = watch.nOpened;
    PressToward(sim, *trail.back(), item);
    if (item->IsSubMenu())
        return SubMenuOpened(watch, nBefore, path);
    // The filter notes the command before its handler runs, but pumping comes back only when the
    // handler is done. A command that shows a modal dialog therefore returns here after the dialog
    // ended, and whatever answers the dialog must be in place before this function is called.
    if (!PumpUntil([&] { return watch.bArrived; })) {
        ADD_FAILURE() << PathText(path) << ": the command did not arrive";
        sim.Char(WXK_ESCAPE);
        PumpEvents();
        return false;
    }
    PumpEvents();
    return true;
}

bool ChoosePopupItem(wxMenu& popup, const std::vector<std::string>& path)
{
    std::vector<wxMenu*> trail;
    std::string sWhy;
    // The popup must be on the screen already. Its path starts at an item, not at a menu name, so
    // one label is enough; an empty path is refused here because FindIn reads path[0].
    wxMenuItem* item = path.empty() ? nullptr : FindIn(&popup, path, 0, trail, &sWhy);
    if (!item) {
        ADD_FAILURE() << PathText(path) << ": " << sWhy;
        return false;
    }
    CMenuWatch watch;
    watch.nWanted = item->GetId();
    wxUIActionSimulator sim;
    // A popup opens without a selection: Down selects its first item.
    sim.Char(WXK_DOWN);
    PumpEvents(3);
    for (size_t k = 0; k + 1 < trail.size(); ++k) {
        wxMenuItem* opener = nullptr;
        for (wxMenuItem* it : trail[k]->GetMenuItems())
            if (it->GetSubMenu() == trail[k + 1])
                opener = it;
        const int nOpened = watch.nOpened;
        PressToward(sim, *trail[k], opener);
        if (!PumpUntil([&] { return watch.nOpened > nOpened; })) {
            ADD_FAILURE() << PathText(path) << ": the menu \""
                          << VisibleLabel(opener->GetItemLabel().utf8_string()) << "\" did not open";
            return false;
        }
        PumpEvents(3);
    }
    const int nBefore = watch.nOpened;
    PressToward(sim, *trail.back(), item);
    if (item->IsSubMenu())
        return SubMenuOpened(watch, nBefore, path);
    // Unlike in ChooseMenu, a command that does not arrive adds no failure: the result alone tells
    // it.
    return PumpUntil([&] { return watch.bArrived; });
}

void EndDialog(wxDialog& d, bool bOk)
{
    // A message box of the toolkit runs the toolkit's own loop, which EndModal does not reach: it
    // ends through the toolkit's response function (looked up at run time, no toolkit header).
    if (dynamic_cast<wxMessageDialog*>(&d)) {
        using Response = void (*)(void*, int);
        // The values of GTK_RESPONSE_OK and GTK_RESPONSE_DELETE_EVENT, spelled out because no GTK
        // header is included.
        constexpr int kResponseOk = -5;
        constexpr int kResponseDeleteEvent = -4;
        // When the function cannot be found, the message box falls through to EndModal like other
        // dialogs.
        if (auto respond = reinterpret_cast<Response>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"))) {
            respond(d.GetHandle(), bOk ? kResponseOk : kResponseDeleteEvent);
            return;
        }
    }
    // EndModal is meant for a dialog in its modal loop; one that is not modal stays as it is.
    if (d.IsModal())
        d.EndModal(bOk ? wxID_OK : wxID_CANCEL);
}

// Looks for the awaited dialog at each tick and answers it once. A timer is used because it also
// fires inside the loop of a modal dialog, where the code that opened the dialog is stuck until it
// closes.
class ModalAnswer::Poll : public wxTimer {
public:
    // `expected` reads this->sTitle because the parameter of the same name has been moved from by
    // then. This works only while sTitle is declared before `expected`, since members are
    // initialised in the order of declaration.
    Poll(std::string sTitle, std::function<void(wxDialog&)> step, std::function<bool(wxDialog&)> ready)
        : sTitle(std::move(sTitle)), step(std::move(step)), ready(std::move(ready)), expected(this->sTitle)
    {}
    void Notify() override
    {
        const std::vector<wxDialog*>& shown = modalwatch::Shown();
        // Only the last of the shown dialogs is considered, so one further back in the list is not
        // answered while another follows it.
        wxDialog* d = shown.empty() ? nullptr : shown.back();
        // Kept even when the title does not fit: the destructor names it when the awaited dialog
        // never came.
        if (d)
            sSeen = TitleOf(*d);
        if (d && !(d->IsShown() && (sTitle.empty() || sSeen == sTitle)))
            d = nullptr;
        // A dialog that runs its own loop without being modal (a progress dialog) by its title.
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* other = dynamic_cast<wxDialog*>(w);
                !d && !sTitle.empty() && other && other->IsShown() && TitleOf(*other) == sTitle)
                d = other;
        // A dialog that is not ready is not given up; the next tick asks again.
        if (d && ready && !ready(*d))
            d = nullptr;
        if (d) {
            // Stopped and marked done before the step runs: a step that pumps events would
            // otherwise let the timer fire again and answer the same dialog twice. Done() is
            // therefore true while the step is still running.
            Stop();
            bDone = true;
            expected.Release();
            const TestStep own;
            // Taken before the step, so that an earlier failure of the test does not end the
            // dialog.
            const int nParts = ResultParts();
            step(*d);
            // A step that stopped at a failed assertion left its dialog as it was: it ends now.
            const std::vector<wxDialog*>& still = modalwatch::Shown();
            // The step may have closed and destroyed the dialog. Its address is only compared with
            // the dialogs still shown, and it is used again only when it is among them.
            if (FatalSince(nParts) && std::find(still.begin(), still.end(), d) != still.end())
                EndDialog(*d, false);
        }
    }
    /// The number of results the running test has so far.
    static int ResultParts()
    {
        // Null when no test is running; the count is then 0 and FatalSince answers false.
        const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
        return t ? t->result()->total_part_count() : 0;
    }
    /// Whether a fatal failure came after the first `nParts` results.
    static bool FatalSince(int nParts)
    {
        const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
        if (!t)
            return false;
        for (int i = nParts; i < t->result()->total_part_count(); ++i)
            if (t->result()->GetTestPartResult(i).fatally_failed())
                return true;
        return false;
    }
    std::string sTitle;
    std::function<void(wxDialog&)> step;
    std::function<bool(wxDialog&)> ready;
    DialogsAnswered expected; ///< a dialog of the title is expected until it is answered
    bool bDone = false;
    std::string sSeen; ///< the title of the last dialog seen
};

ModalAnswer::ModalAnswer(std::string sTitle, std::function<void(wxDialog&)> step,
                         std::function<bool(wxDialog&)> ready)
    : m_pPoll(new Poll(std::move(sTitle), std::move(step), std::move(ready)))
{
    // One look every 50 ms, starting now: the object has to exist before the action that opens the
    // dialog.
    m_pPoll->Start(50);
}

ModalAnswer::~ModalAnswer()
{
    // The end of this object's scope is the time limit: a dialog not answered by then fails the
    // test. It must not end while its step is running, since the step runs inside the timer
    // deleted here.
    m_pPoll->Stop();
    if (!m_pPoll->bDone)
        ADD_FAILURE() << "no dialog \"" << m_pPoll->sTitle << "\" was shown"
                      << (m_pPoll->sSeen.empty() ? "" : "; seen: \"" + m_pPoll->sSeen + "\"");
    delete m_pPoll;
}

bool ModalAnswer::Done() const
{
    return m_pPoll->bDone;
}

// Joins two views of a popup: the event filter learns which menu opened and whether it closed, and
// the timer runs the step while the popup's own loop is going.
class PopupAnswer::Poll : public wxTimer, public wxEventFilter {
public:
    // The time allowed counts from here, not from the click that opens the popup.
    Poll(std::function<void(wxMenu&)> step, int nMaxMs)
        : step(std::move(step)),
          deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(nMaxMs))
    {
        wxEvtHandler::AddFilter(this);
    }
    ~Poll() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& e) override
    {
        // Only the first popup is kept, so a sub-menu opened by the step does not take its place;
        // menus of the menu bar are ruled out by IsPopup.
        if (e.GetEventType() == wxEVT_MENU_OPEN && !pMenu) {
            auto& m = static_cast<wxMenuEvent&>(e);
            if (m.IsPopup() && m.GetMenu())
                pMenu = m.GetMenu();
        }
        // The closing of another menu, such as a sub-menu, does not count as the end of the popup.
        if (e.GetEventType() == wxEVT_MENU_CLOSE && pMenu && static_cast<wxMenuEvent&>(e).GetMenu() == pMenu)
            bClosed = true;
        return Event_Skip;
    }
    void Notify() override
    {
        if (pMenu) {
            // Stopped first, because the pumping below would let the timer fire again and run the
            // step a second time.
            Stop();
            bDone = true;
            const TestStep own;
            PumpEvents(3);
            step(*pMenu);
            // What the step left open closes; a chosen item has closed the popup already, and an
            // Escape then would reach the window under it.
            PumpEvents(3);
            if (!bClosed)
                wxUIActionSimulator().Char(WXK_ESCAPE);
            return;
        }
        // Past the deadline the timer merely stops. bDone stays false, which the destructor turns
        // into a failure.
        if (std::chrono::steady_clock::now() > deadline)
            Stop();
    }
    std::function<void(wxMenu&)> step;
    std::chrono::steady_clock::time_point deadline;
    wxMenu* pMenu = nullptr;
    bool bDone = false;
    bool bClosed = false;
};

PopupAnswer::PopupAnswer(std::function<void(wxMenu&)> step, int nMaxMs)
    : m_pPoll(new Poll(std::move(step), nMaxMs))
{
    m_pPoll->Start(50);
}

PopupAnswer::~PopupAnswer()
{
    m_pPoll->Stop();
    if (!m_pPoll->bDone)
        ADD_FAILURE() << "no popup menu opened";
    delete m_pPoll;
}

bool PopupAnswer::Done() const
{
    return m_pPoll->bDone;
}

DialogWatchdog::DialogWatchdog(int nMaxMs) : m_kept(modalwatch::UnansweredLimit().count())
{
    // Never shorter than the waits themselves: 5000 ms becomes 30000, while 60000 stays as given.
    // A lower limit could cut off a wait that is still allowed to go on.
    modalwatch::SetUnansweredLimit(std::max(std::chrono::milliseconds(nMaxMs), kWaitLimit));
}

DialogWatchdog::~DialogWatchdog()
{
    // Puts back the limit found at construction, so nested watchdogs have to end in reverse order,
    // as scopes do.
    modalwatch::SetUnansweredLimit(std::chrono::milliseconds(m_kept));
}

std::vector<std::string> MenuLabels(wxMenu& menu)
{
    std::vector<std::string> out;
    for (wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator())
            out.push_back(VisibleLabel(item->GetItemLabel().utf8_string()));
    return out;
}

wxNotebook* FindNotebook(wxWindow& w)
{
    // Depth first, and `w` itself is not looked at: a notebook inside an earlier child is found
    // before a later child that is one.
    for (wxWindow* child : w.GetChildren()) {
        if (auto* nb = dynamic_cast<wxNotebook*>(child))
            return nb;
        if (wxNotebook* inner = FindNotebook(*child))
            return inner;
    }
    return nullptr;
}

wxWindow* EnabledButton(wxWindow& w, const std::string& sLabel)
{
    for (wxWindow* c : w.GetChildren()) {
        // A button with the right label that is disabled or not on the screen does not end the
        // search, whereas FindByLabel returns the first shown match even when it is disabled.
        if (auto* b = dynamic_cast<wxButton*>(c); b && b->IsShownOnScreen() && b->IsEnabled() &&
                                                  VisibleLabel(b->GetLabel().utf8_string()) == sLabel)
            return b;
        if (wxWindow* inner = EnabledButton(*c, sLabel))
            return inner;
    }
    return nullptr;
}

bool RunFinished(wxDialog& progress)
{
    // The run counts as finished once a shown control labelled "View" is enabled; without such a
    // control the answer is false.
    wxWindow* view = FindByLabel(progress, "View");
    return view && view->IsEnabled();
}

wxWindow* FindByLabel(wxWindow& parent, const std::string& sLabel)
{
    for (wxWindow* child : parent.GetChildren()) {
        // A hidden window is passed over with everything in it.
        if (!child->IsShown())
            continue;
        // A window's title is not a control's label, so a dialog or frame does not match itself,
        // but its contents are still searched.
        if (!dynamic_cast<wxTopLevelWindow*>(child) &&
            VisibleLabel(child->GetLabel().utf8_string()) == sLabel && dynamic_cast<wxControl*>(child))
            return child;
        if (wxWindow* inner = FindByLabel(*child, sLabel))
            return inner;
    }
    return nullptr;
}

wxWindow* FieldAfterLabel(wxWindow& parent, const std::string& sLabel)
{
    wxWindow* label = FindByLabel(parent, sLabel);
    if (!label || !label->GetParent())
        return nullptr;
    // "After" means the order of the parent's child list, normally the order of creation, not the
    // place on the screen. Only siblings of the label are looked at: a field inside a panel of its
    // own is not found.
    bool bAfter = false;
    for (wxWindow* sibling : label->GetParent()->GetChildren()) {
        if (sibling == label) {
            bAfter = true;
            continue;
        }
        if (bAfter && sibling->IsShown() &&
            (dynamic_cast<wxTextCtrl*>(sibling) || dynamic_cast<wxItemContainer*>(sibling) ||
             dynamic_cast<wxSpinCtrl*>(sibling)))
            return sibling;
    }
    return nullptr;
}

bool Click(wxWindow& w, int nButton)
{
    // The mouse would press whatever lies at that place, so a hidden or disabled window fails here
    // instead of the click going elsewhere.
    if (!w.IsShownOnScreen() || !w.IsEnabled()) {
        ADD_FAILURE() << "\"" << VisibleLabel(w.GetLabel().utf8_string()) << "\" is "
                      << (w.IsEnabled() ? "not shown" : "disabled");
        return false;
    }
    const wxSize size = w.GetSize();
    const wxPoint at = w.ClientToScreen(wxPoint(size.x / 2, size.y / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    // The move is handled before the button goes down, so that the window has noticed the pointer
    // when the click comes.
    PumpEvents(2);
    // 3 is the right button, 2 the middle one and any other number the left.
    sim.MouseClick(nButton == 3 ? wxMOUSE_BTN_RIGHT : nButton == 2 ? wxMOUSE_BTN_MIDDLE : wxMOUSE_BTN_LEFT);
    PumpEvents(3);
    // True says that the click was sent, not that it had an effect; ClickUntil waits for that.
    return true;
}

void ClickAt(wxWindow& w, int x, int y)
{
    // The place is in client coordinates of `w`. Nothing is checked here: a caller that needs the
    // window shown and enabled asks first, as TypeInto does.
    wxUIActionSimulator sim;
    sim.MouseMove(w.ClientToScreen(wxPoint(x, y)));
    PumpEvents(5);
    sim.MouseClick();
    PumpEvents(10);
}

void PressKey(wxWindow& w, int nKeyCode)
{
    // The event is made by hand and given straight to the window, so the window need not have the
    // keyboard. Only the key-down is sent: no character event follows, and a text field gets no
    // text this way.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = nKeyCode;
    key.SetEventObject(&w);
    w.GetEventHandler()->ProcessEvent(key);
    PumpEvents();
}

std::vector<std::string> PopupMenuLabels(wxWindow& w, const std::function<void()>& onOpen)
{
    std::vector<std::string> labels;
    // Set up before the click, because the popup can open while Click is still pumping events.
    PopupAnswer popup([&](wxMenu& m) {
        labels = MenuLabels(m);
        if (onOpen)
            onOpen();
    });
    Click(w, 3);
    // The result is not needed: when no popup came, the destructor of `popup` reports it.
    PumpUntil([&] { return popup.Done(); });
    return labels;
}

bool ChooseMenuAnswered(wxFrame& frame, const std::vector<std::string>& path, const std::string& sTitle,
                        const std::function<void(wxDialog&)>& step)
{
    // In place before the command is chosen, because ChooseMenu does not return while a modal
    // dialog of the command is open.
    ModalAnswer answer(sTitle, step);
    if (!ChooseMenu(frame, path))
        return false;
    // Covers a dialog that comes only after the command's handler returned. True means that the
    // command was chosen; a dialog that never came is reported by the destructor of `answer`.
    PumpUntil([&] { return answer.Done(); });
    return true;
}

bool RightClickMenu(wxWindow& w, const std::string& sShot, const std::function<void(wxMenu&)>& read)
{
    bool bOpened = false;
    auto onOpen = [&](wxMenuEvent& e) {
        e.Skip();
        // A sub-menu opening later must not be read as if it were the popup.
        if (bOpened || !e.GetMenu() || !e.IsPopup())
            return;
        bOpened = true;
        read(*e.GetMenu());
        // Queued, since the menu is not drawn yet while its opening is being handled. The Escape
        // then closes the popup and ends its loop.
        w.CallAfter([sShot] {
            SaveScreenshot(sShot);
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
    };
    w.Bind(wxEVT_MENU_OPEN, onOpen);
    wxUIActionSimulator sim;
    const wxSize size = w.GetClientSize();
    sim.MouseMove(w.ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
    PumpEvents();
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    const bool bShown = PumpUntil([&] { return bOpened; });
    PumpEvents(10);
    // The handler refers to local variables, so it has to go before they do. Unbind needs the very
    // object given to Bind, which is why the lambda has a name.
    w.Unbind(wxEVT_MENU_OPEN, onOpen);
    return bShown;
}

bool ClickLabel(wxWindow& parent, const std::string& sLabel)
{
    wxWindow* w = FindByLabel(parent, sLabel);
    if (!w) {
        ADD_FAILURE() << "no control \"" << sLabel << "\" in \"" << parent.GetLabel().utf8_string() << "\"";
        return false;
    }
    return Click(*w);
}

bool ClickUntil(wxWindow& w, const std::string& sWhat, const std::function<bool()>& done)
{
    if (!Click(w))
        return false;
    // A wait that ran out becomes a non-fatal failure: the test goes on and the caller decides by
    // the result.
    const ::testing::AssertionResult arrived = WaitFor(sWhat, done);
    if (!arrived)
        ADD_FAILURE() << arrived.message();
    return bool(arrived);
}

bool SetCheckBox(wxWindow& parent, const std::string& sLabel, bool bOn)
{
    auto* box = dynamic_cast<wxCheckBox*>(FindByLabel(parent, sLabel));
    if (!box) {
        ADD_FAILURE() << "no check box \"" << sLabel << "\"";
        return false;
    }
    // A box already in the wanted state is not clicked, since a click would turn it the other way.
    return box->GetValue() == bOn || ClickUntil(*box, "\"" + sLabel + "\" " + (bOn ? "ticked" : "cleared"),
                                                [box, bOn] { return box->GetValue() == bOn; });
}

namespace {

/// Counts the keys released in the program's windows, modifiers aside: the last event of a typed
/// key, after the field took its character.
class CKeyWatch : public wxEventFilter {
public:
    CKeyWatch() { wxEvtHandler::AddFilter(this); }
    ~CKeyWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& e) override
    {
        if (e.GetEventType() == wxEVT_KEY_UP) {
            const int k = static_cast<wxKeyEvent&>(e).GetKeyCode();
            // The Control key of Ctrl+A is released too; counting it would end the wait in
            // TypeInto one character early.
            if (k != WXK_SHIFT && k != WXK_CONTROL && k != WXK_RAW_CONTROL && k != WXK_ALT)
                ++nReleased;
        }
        return Event_Skip;
    }
    int nReleased = 0;
};

/// The text a field shows (a text field, spin or combo box), or none.
std::optional<std::string> FieldText(wxWindow& w)
{
    if (auto* t = dynamic_cast<wxTextEntry*>(&w))
        return t->GetValue().utf8_string();
    // A wxSpinCtrl is asked by itself because it is not a wxTextEntry.
    if (auto* spin = dynamic_cast<wxSpinCtrl*>(&w))
        return spin->GetTextValue().utf8_string();
    // No value compares unequal to every string, so for other windows only the released keys
    // count.
    return std::nullopt;
}

} // namespace

bool TypeInto(wxWindow& field, const std::string& sText)
{
    // The keys go to the window that has the keyboard: a click gives it to a window only where a
    // window manager runs; a window of the test's display takes it when it is raised.
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&field));
    if (top && !top->IsActive()) {
        top->Raise();
        PumpUntil([&] { return top->IsActive(); });
    }
    // A spin box's buttons lie in its right half: the click goes into its text.
    if (dynamic_cast<wxSpinCtrl*>(&field) && field.IsShownOnScreen() && field.IsEnabled())
        ClickAt(field, field.GetSize().x / 4, field.GetSize().y / 2);
    else if (!Click(field))
        return false;
    // Made after the click and before Ctrl+A, so that it counts the keys sent from here on and no
    // earlier ones.
    CKeyWatch keys;
    wxUIActionSimulator sim;
    // Selects the old text, which the first key typed then replaces.
    sim.Char('a', wxMOD_CONTROL);
    PumpEvents(2);
    // An empty text sends no keys and would leave the old one selected, so Delete removes it.
    if (sText.empty())
        sim.Char(WXK_DELETE);
    else
        sim.Text(sText.c_str());
    // Ctrl+A and each character typed (a busy machine may not have sent them on yet), or the text
    // in a field whose keys the toolkit keeps to itself (a spin box).
    const int nKeys = 1 + int(sText.empty() ? 1 : wxString::FromUTF8(sText).length());
    // For "abc" four releases are awaited, the A of Ctrl+A and three characters; for an empty text
    // two, with Delete. Characters are counted, not bytes: an accented letter of two UTF-8 bytes
    // is one key.
    if (!PumpUntil([&] { return keys.nReleased >= nKeys || FieldText(field) == sText; })) {
        ADD_FAILURE() << "the keys typed into \"" << VisibleLabel(field.GetLabel().utf8_string()) << "\" ("
                      << keys.nReleased << " of " << nKeys << ") did not arrive";
        return false;
    }
    PumpEvents(3);
    return true;
}

bool ChooseListEntry(wxWindow& list, const std::string& sItem)
{
    auto* items = dynamic_cast<wxItemContainer*>(&list);
    if (!items) {
        ADD_FAILURE() << "not a list: \"" << list.GetLabel().utf8_string() << "\"";
        return false;
    }
    // An entry is known by what stands before its first '|': "Name|detail" is "Name". Without a
    // '|' find gives npos and the whole text is kept.
    auto entry = [&](int n) {
        const std::string text = items->GetString(static_cast<unsigned>(n)).utf8_string();
        return text.substr(0, text.find('|'));
    };
    int nWanted = wxNOT_FOUND;
    std::string sHas;
    // All entries are gone through, which gives the failure its full list; of several equal
    // entries the last one is chosen.
    for (unsigned n = 0; n < items->GetCount(); ++n) {
        sHas += " \"" + entry(int(n)) + "\"";
        if (entry(int(n)) == sItem)
            nWanted = int(n);
    }
    if (nWanted == wxNOT_FOUND) {
        ADD_FAILURE() << "no entry \"" << sItem << "\"; the list has:" << sHas;
        return false;
    }
    if (!Click(list))
        return false;
    PumpEvents(5);
    wxUIActionSimulator sim;
    // Without a selection GetSelection gives -1, and the walk counts from the first entry.
    const int nFrom = std::max(0, items->GetSelection());
    // From entry 1 to entry 4 this sends three Downs, and the loop below sends three Ups for the
    // way back; when both are the same only Return follows.
    for (int k = nFrom; k < nWanted; ++k)
        sim.Char(WXK_DOWN);
    for (int k = nFrom; k > nWanted; --k)
        sim.Char(WXK_UP);
    PumpEvents(3);
    sim.Char(WXK_RETURN);
    // The result tells whether the selection got there; no failure is added when it did not.
    return PumpUntil([&] { return items->GetSelection() == nWanted; });
}

bool WidgetMiddleOnScreen(void* widget, int& x, int& y)
{
    using Size = int (*)(void*);
    using Translate = int (*)(void*, void*, int, int, int*, int*);
    using Toplevel = void* (*)(void*);
    using WidgetWindow = void* (*)(void*);
    using Origin = int (*)(void*, int*, int*);
    // Looked up at the first call and kept. When one of the functions is missing, every call
    // returns false and leaves x and y alone.
    static auto width = reinterpret_cast<Size>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
    static auto height = reinterpret_cast<Size>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
    static auto translate =
        reinterpret_cast<Translate>(dlsym(RTLD_DEFAULT, "gtk_widget_translate_coordinates"));
    static auto toplevel = reinterpret_cast<Toplevel>(dlsym(RTLD_DEFAULT, "gtk_widget_get_toplevel"));
    static auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static auto origin = reinterpret_cast<Origin>(dlsym(RTLD_DEFAULT, "gdk_window_get_origin"));
    if (!widget || !width || !height || !translate || !toplevel || !widgetWindow || !origin)
        return false;
    // GTK gives a widget's place only relative to another widget: the middle is first expressed in
    // the toplevel window, then the place of that window on the screen is added.
    void* top = toplevel(widget);
    int wx = 0, wy = 0, ox = 0, oy = 0;
    if (!translate(widget, top, width(widget) / 2, height(widget) / 2, &wx, &wy) ||
        !origin(widgetWindow(top), &ox, &oy))
        return false;
    // A widget 80 x 24 at (10, 40) in its toplevel has its middle at (50, 52); with the toplevel
    // at (200, 100) that is (250, 152) on the screen.
    x = ox + wx;
    y = oy + wy;
    return true;
}

bool ClickTab(wxWindow& book, const std::string& sLabel)
{
    // The toolkit's tab labels are not windows of ours: their places come from the toolkit itself,
    // looked up at run time so that no toolkit header is needed.
    using NPages = int (*)(void*);
    using NthPage = void* (*)(void*, int);
    using TabLabel = void* (*)(void*, void*);
    using LabelText = const char* (*)(void*, void*);
    auto sym = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
    auto nPages = reinterpret_cast<NPages>(sym("gtk_notebook_get_n_pages"));
    auto nthPage = reinterpret_cast<NthPage>(sym("gtk_notebook_get_nth_page"));
    auto tabLabel = reinterpret_cast<TabLabel>(sym("gtk_notebook_get_tab_label"));
    auto labelText = reinterpret_cast<LabelText>(sym("gtk_notebook_get_tab_label_text"));
    void* nb = book.GetHandle();
    if (!nb || !nPages || !nthPage || !tabLabel || !labelText) {
        ADD_FAILURE() << "no tabs to click";
        return false;
    }
    std::string sHas;
    for (int i = 0; i < nPages(nb); ++i) {
        void* page = nthPage(nb, i);
        // A notebook of ours draws its own tab labels: their texts are its page texts.
        const char* text = labelText(nb, page);
        std::string shown = text ? VisibleLabel(text) : std::string();
        // The page text of wxWidgets takes precedence over GTK's label wherever the book has such
        // a page.
        if (auto* wxBook = dynamic_cast<wxBookCtrlBase*>(&book); wxBook && i < int(wxBook->GetPageCount()))
            shown = VisibleLabel(wxBook->GetPageText(size_t(i)).utf8_string());
        // One leading '*' is ignored: a tab shown as "*Data" is found as "Data".
        if (!shown.empty() && shown[0] == '*')
            shown.erase(0, 1);
        sHas += " \"" + shown + "\"";
        if (shown != sLabel)
            continue;
        int x = 0, y = 0;
        if (!WidgetMiddleOnScreen(tabLabel(nb, page), x, y)) {
            ADD_FAILURE() << "the tab \"" << sLabel << "\" has no place on the screen";
            return false;
        }
        wxUIActionSimulator sim;
        sim.MouseMove(x, y);
        PumpEvents(2);
        sim.MouseClick();
        PumpEvents(10);
        // A notebook of ours shows the page once the click has reached it.
        if (auto* wxBook = dynamic_cast<wxBookCtrlBase*>(&book); wxBook && i < int(wxBook->GetPageCount()))
            if (!PumpUntil([&] { return wxBook->GetSelection() == i; })) {
                ADD_FAILURE() << "the tab \"" << sLabel << "\" was clicked but its page did not show";
                return false;
            }
        // For a window that is not a wxWidgets book the sent click is all that is known; whether
        // its page shows is not checked.
        return true;
    }
    ADD_FAILURE() << "no tab \"" << sLabel << "\"; the tabs are:" << sHas;
    return false;
}

namespace {

/// The toolkit's own widgets inside a window of ours, found at run time (no toolkit header).
struct SGtk {
    // The same layout as GLib's own list node, because the nodes returned by GTK are read through
    // it.
    struct GList {
        void* data;
        GList* next;
        GList* prev;
    };
    using Children = GList* (*)(void*);
    using FreeList = void (*)(GList*);
    using Type = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using Flag = int (*)(void*);
    Children children = reinterpret_cast<Children>(dlsym(RTLD_DEFAULT, "gtk_container_get_children"));
    FreeList freeList = reinterpret_cast<FreeList>(dlsym(RTLD_DEFAULT, "g_list_free"));
    Type containerType = reinterpret_cast<Type>(dlsym(RTLD_DEFAULT, "gtk_container_get_type"));
    Type comboType = reinterpret_cast<Type>(dlsym(RTLD_DEFAULT, "gtk_combo_box_get_type"));
    IsA isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    Flag mapped = reinterpret_cast<Flag>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    // Has to be asked before Find, which calls the functions without checking them.
    bool Ok() const { return children && freeList && containerType && comboType && isA && mapped; }

    /// The first mapped widget of the type under `w` (depth first).
    void* Find(void* w, unsigned long type) const
    {
        // An unmapped widget of the type is not taken, but if it is a container its children are
        // still searched.
        if (isA(w, type) && mapped(w))
            return w;
        if (!isA(w, containerType()))
            return nullptr;
        GList* list = children(w);
        void* found = nullptr;
        // Ends at the first hit instead of returning, so that the list is freed on that way too.
        // The list belongs to the caller, the widgets in it do not.
        for (GList* l = list; l && !found; l = l->next)
            found = Find(l->data, type);
        freeList(list);
        return found;
    }
};

/// Clicks the middle of a toolkit widget.
bool ClickWidget(void* widget)
{
    int x = 0, y = 0;
    if (!WidgetMiddleOnScreen(widget, x, y))
        return false;
    wxUIActionSimulator sim;
    sim.MouseMove(x, y);
    PumpEvents(2);
    sim.MouseClick();
    PumpEvents(10);
    return true;
}

} // namespace

bool ChooseFileType(wxDialog& fileDialog, const std::string& sType)
{
    auto* fd = dynamic_cast<wxFileDialog*>(&fileDialog);
    if (!fd) {
        ADD_FAILURE() << "not a file dialog";
        return false;
    }
    // The wildcard alternates descriptions and patterns.
    const wxArrayString parts = wxSplit(fd->GetWildcard(), '|', 0);
    int nWanted = -1;
    std::string sHas;
    // Descriptions stand at even places: in "Text|*.txt|All|*" "Text" is part 0 and filter 0,
    // "All" part 2 and filter 1, hence i / 2.
    for (size_t i = 0; i < parts.size(); i += 2) {
        sHas += " \"" + parts[i].utf8_string() + "\"";
        // The description as listed, or its words before the patterns: "ASCII Files" for
        // "ASCII Files (*.TXT;*.CSV)".
        const std::string d = parts[i].utf8_string();
        // The added " (" makes the short form match whole: "ASCII" does not find "ASCII Files
        // (*.TXT)". rfind from position 0 only tests the beginning.
        if (d == sType || d.rfind(sType + " (", 0) == 0)
            nWanted = int(i / 2);
    }
    if (nWanted < 0) {
        ADD_FAILURE() << "no file type \"" << sType << "\"; the dialog has:" << sHas;
        return false;
    }
    const SGtk gtk;
    // The first visible combo box in the dialog, depth first, is taken for the list of file types.
    void* combo = gtk.Ok() ? gtk.Find(fd->GetHandle(), gtk.comboType()) : nullptr;
    if (!combo || !ClickWidget(combo)) {
        ADD_FAILURE() << "the file dialog shows no list of file types";
        return false;
    }
    wxUIActionSimulator sim;
    // The arrow keys move relative to the current filter, so the walk starts from it.
    const int nFrom = fd->GetFilterIndex();
    for (int k = nFrom; k < nWanted; ++k)
        sim.Char(WXK_DOWN);
    for (int k = nFrom; k > nWanted; --k)
        sim.Char(WXK_UP);
    PumpEvents(3);
    sim.Char(WXK_RETURN);
    return PumpUntil([&] { return fd->GetFilterIndex() == nWanted; });
}

void TypeFilePath(const std::string& sPath)
{
    // The file dialog must be open and have the keyboard: the keys go wherever the focus is, and
    // there is no result to tell that they arrived.
    wxUIActionSimulator sim;
    // The location field (an open dialog shows it at Ctrl+L; a save dialog has its name field),
    // all of its text selected: a save dialog proposes a name of its own.
    sim.Char('l', wxMOD_CONTROL);
    PumpEvents(5);
    sim.Char('a', wxMOD_CONTROL);
    PumpEvents(2);
    sim.Text(sPath.c_str());
    PumpEvents(5);
    // Return accepts the typed path as the user would, which can close the dialog.
    sim.Char(WXK_RETURN);
    PumpEvents(3);
}

} // namespace test
