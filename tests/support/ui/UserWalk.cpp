#include "support/ui/UserWalk.h"

#include "support/ui/UiTest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <cctype>
#include <chrono>
#include <memory>

namespace test {

namespace {

/// The mnemonic of a label (lower case), 0 when it has none.
char Mnemonic(const wxString& label)
{
    const std::string s = label.utf8_string();
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '&')
            continue;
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
    std::vector<wxMenuItem*> out;
    for (wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator() && item->IsEnabled())
            out.push_back(item);
    return out;
}

/// Sees every menu command and every opened menu before their handlers do.
class CMenuWatch : public wxEventFilter {
public:
    CMenuWatch() { wxEvtHandler::AddFilter(this); }
    ~CMenuWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& e) override
    {
        if (e.GetEventType() == wxEVT_MENU && e.GetId() == nWanted)
            bArrived = true;
        if (e.GetEventType() == wxEVT_MENU_OPEN)
            ++nOpened;
        return Event_Skip;
    }
    int nWanted = wxID_NONE;
    bool bArrived = false;
    int nOpened = 0;
};

/// Keys that move from an open menu's first item to `item` and choose it (Right for a submenu).
void PressToward(wxUIActionSimulator& sim, wxMenu& menu, wxMenuItem* item)
{
    const std::vector<wxMenuItem*> reach = Reachable(menu);
    const char key = Mnemonic(item->GetItemLabel());
    int nSharing = 0;
    for (wxMenuItem* other : reach)
        if (key && Mnemonic(other->GetItemLabel()) == key)
            ++nSharing;
    if (key && nSharing == 1) {
        sim.Char(key);
        return;
    }
    // No mnemonic of its own: the first item is selected when a menu opens from the keyboard.
    for (wxMenuItem* other : reach) {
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
    trail.push_back(menu);
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator() || VisibleLabel(item->GetItemLabel().utf8_string()) != path[k])
            continue;
        if (k + 1 == path.size())
            return item;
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
    if (!bar || path.size() < 2) {
        if (sWhy)
            *sWhy = bar ? "a path names a menu and an item" : "the frame has no menu bar";
        return nullptr;
    }
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        if (VisibleLabel(bar->GetMenuLabel(i).utf8_string()) == path[0]) {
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

} // namespace

std::string VisibleLabel(const std::string& sLabel)
{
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
    frame.Raise();
    PumpEvents();
    wxMenuBar* bar = VisibleMenuBar(frame);
    std::vector<wxMenu*> trail;
    int nTop = -1;
    std::string sWhy;
    wxMenuItem* item = FindPath(bar, path, trail, nTop, &sWhy);
    if (!item) {
        ADD_FAILURE() << PathText(path) << ": " << sWhy;
        return false;
    }
    // What the user sees when the menus open: their update handlers decide.
    for (wxMenu* m : trail)
        m->UpdateUI();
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
    if (!item->IsEnabled()) {
        ADD_FAILURE() << PathText(path) << ": the item is disabled";
        return false;
    }

    CMenuWatch watch;
    watch.nWanted = item->GetId();
    wxUIActionSimulator sim;
    const char top = Mnemonic(bar->GetMenuLabel(static_cast<size_t>(nTop)));
    if (top) {
        sim.Char(top, wxMOD_ALT);
    } else {
        sim.Char(WXK_F10);
        for (int i = 0; i < nTop; ++i)
            sim.Char(WXK_RIGHT);
    }
    if (!PumpUntil([&] { return watch.nOpened >= 1; }, 100)) {
        ADD_FAILURE() << PathText(path) << ": the menu \"" << path[0] << "\" did not open";
        return false;
    }
    PumpEvents(3);
    for (size_t k = 0; k + 1 < trail.size(); ++k) {
        wxMenuItem* opener = nullptr;
        for (wxMenuItem* it : trail[k]->GetMenuItems())
            if (it->GetSubMenu() == trail[k + 1])
                opener = it;
        const int nBefore = watch.nOpened;
        PressToward(sim, *trail[k], opener);
        PumpUntil([&] { return watch.nOpened > nBefore; }, 50);
        PumpEvents(3);
    }
    PressToward(sim, *trail.back(), item);
    if (!PumpUntil([&] { return watch.bArrived; }, 200)) {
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
        PressToward(sim, *trail[k], opener);
        PumpEvents(5);
    }
    PressToward(sim, *trail.back(), item);
    return PumpUntil([&] { return watch.bArrived; }, 200);
}

namespace {

/// The modal dialogs being shown, innermost last (file dialogs included, which are not top-level
/// windows of the toolkit's list).
class CModalStack : public wxModalDialogHook {
public:
    CModalStack() { Register(); }
    ~CModalStack() override { Unregister(); }
    int Enter(wxDialog* d) override
    {
        dialogs.push_back(d);
        return wxID_NONE;
    }
    void Exit(wxDialog* d) override
    {
        for (size_t i = dialogs.size(); i-- > 0;)
            if (dialogs[i] == d) {
                dialogs.erase(dialogs.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    std::vector<wxDialog*> dialogs;
};

/// The title the user reads: a file dialog shows its message there.
std::string TitleOf(wxDialog& d)
{
    if (auto* f = dynamic_cast<wxFileDialog*>(&d))
        return f->GetMessage().utf8_string();
    return d.GetTitle().utf8_string();
}

} // namespace

class ModalAnswer::Poll : public wxTimer {
public:
    Poll(std::string sTitle, std::function<void(wxDialog&)> step, int nMaxMs)
        : sTitle(std::move(sTitle)), step(std::move(step)),
          deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(nMaxMs))
    {}
    void Notify() override
    {
        wxDialog* d = stack.dialogs.empty() ? nullptr : stack.dialogs.back();
        if (d)
            sSeen = TitleOf(*d);
        if (d && !(d->IsShown() && (sTitle.empty() || sSeen == sTitle)))
            d = nullptr;
        // A dialog that runs its own loop without being modal (a progress dialog) by its title.
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* other = dynamic_cast<wxDialog*>(w);
                !d && !sTitle.empty() && other && other->IsShown() && TitleOf(*other) == sTitle)
                d = other;
        if (d) {
            Stop();
            bDone = true;
            step(*d);
            return;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            Stop();
            // Nothing answers what did show: end it, so that the test goes on to report.
            if (!stack.dialogs.empty())
                stack.dialogs.back()->EndModal(wxID_CANCEL);
        }
    }
    CModalStack stack;
    std::string sTitle;
    std::function<void(wxDialog&)> step;
    std::chrono::steady_clock::time_point deadline;
    bool bDone = false;
    std::string sSeen; ///< the title of the last dialog seen
};

ModalAnswer::ModalAnswer(std::string sTitle, std::function<void(wxDialog&)> step, int nMaxMs)
    : m_pPoll(new Poll(std::move(sTitle), std::move(step), nMaxMs))
{
    m_pPoll->Start(50);
}

ModalAnswer::~ModalAnswer()
{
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

class PopupAnswer::Poll : public wxTimer, public wxEventFilter {
public:
    Poll(std::function<void(wxMenu&)> step, int nMaxMs)
        : step(std::move(step)),
          deadline(std::chrono::steady_clock::now() + std::chrono::milliseconds(nMaxMs))
    {
        wxEvtHandler::AddFilter(this);
    }
    ~Poll() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& e) override
    {
        if (e.GetEventType() == wxEVT_MENU_OPEN && !pMenu) {
            auto& m = static_cast<wxMenuEvent&>(e);
            if (m.IsPopup() && m.GetMenu())
                pMenu = m.GetMenu();
        }
        return Event_Skip;
    }
    void Notify() override
    {
        if (pMenu) {
            Stop();
            bDone = true;
            PumpEvents(3);
            step(*pMenu);
            // What the step left open closes.
            wxUIActionSimulator().Char(WXK_ESCAPE);
            return;
        }
        if (std::chrono::steady_clock::now() > deadline)
            Stop();
    }
    std::function<void(wxMenu&)> step;
    std::chrono::steady_clock::time_point deadline;
    wxMenu* pMenu = nullptr;
    bool bDone = false;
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

class DialogWatchdog::Poll : public wxTimer {
public:
    explicit Poll(int nMaxMs) : nMaxMs(nMaxMs) {}
    void Notify() override
    {
        wxDialog* top = stack.dialogs.empty() ? nullptr : stack.dialogs.back();
        const auto now = std::chrono::steady_clock::now();
        if (top != pSeen) {
            pSeen = top;
            since = now;
            return;
        }
        // After the first, the next unanswered dialogs go at once: the test has failed already.
        const int nWait = nFailures == 0 ? nMaxMs : 1000;
        if (top && now - since > std::chrono::milliseconds(nWait)) {
            ADD_FAILURE() << "the dialog \"" << TitleOf(*top) << "\" was left unanswered";
            SaveScreenshot("unanswered-" + std::to_string(++nFailures));
            pSeen = nullptr;
            if (top->IsModal())
                top->EndModal(wxID_CANCEL);
        }
    }
    CModalStack stack;
    int nMaxMs;
    wxDialog* pSeen = nullptr;
    std::chrono::steady_clock::time_point since;
    int nFailures = 0;
};

DialogWatchdog::DialogWatchdog(int nMaxMs) : m_pPoll(new Poll(nMaxMs))
{
    m_pPoll->Start(250);
}

DialogWatchdog::~DialogWatchdog()
{
    m_pPoll->Stop();
    delete m_pPoll;
}

std::vector<std::string> MenuLabels(wxMenu& menu)
{
    std::vector<std::string> out;
    for (wxMenuItem* item : menu.GetMenuItems())
        if (!item->IsSeparator())
            out.push_back(VisibleLabel(item->GetItemLabel().utf8_string()));
    return out;
}

wxWindow* FindByLabel(wxWindow& parent, const std::string& sLabel)
{
    for (wxWindow* child : parent.GetChildren()) {
        if (!child->IsShown())
            continue;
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
    bool bAfter = false;
    for (wxWindow* sibling : label->GetParent()->GetChildren()) {
        if (sibling == label) {
            bAfter = true;
            continue;
        }
        if (bAfter && sibling->IsShown() &&
            (dynamic_cast<wxTextCtrl*>(sibling) || dynamic_cast<wxComboBox*>(sibling) ||
             dynamic_cast<wxChoice*>(sibling) || dynamic_cast<wxSpinCtrl*>(sibling)))
            return sibling;
    }
    return nullptr;
}

bool Click(wxWindow& w, int nButton)
{
    if (!w.IsShownOnScreen() || !w.IsEnabled()) {
        ADD_FAILURE() << "\"" << VisibleLabel(w.GetLabel().utf8_string()) << "\" is "
                      << (w.IsEnabled() ? "not shown" : "disabled");
        return false;
    }
    const wxSize size = w.GetSize();
    const wxPoint at = w.ClientToScreen(wxPoint(size.x / 2, size.y / 2));
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    PumpEvents(2);
    sim.MouseClick(nButton == 3 ? wxMOUSE_BTN_RIGHT : nButton == 2 ? wxMOUSE_BTN_MIDDLE : wxMOUSE_BTN_LEFT);
    PumpEvents(3);
    return true;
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

bool TypeInto(wxWindow& field, const std::string& sText)
{
    if (!Click(field))
        return false;
    wxUIActionSimulator sim;
    sim.Char('a', wxMOD_CONTROL);
    PumpEvents(2);
    if (sText.empty())
        sim.Char(WXK_DELETE);
    else
        sim.Text(sText.c_str());
    PumpEvents(3);
    return true;
}

void TypeFilePath(const std::string& sPath)
{
    wxUIActionSimulator sim;
    sim.Char('l', wxMOD_CONTROL);
    PumpEvents(5);
    sim.Text(sPath.c_str());
    PumpEvents(5);
    sim.Char(WXK_RETURN);
    PumpEvents(3);
}

} // namespace test
