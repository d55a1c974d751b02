/*
 * Watches the whole application for dialogs being shown and for F1 keys. An event filter adjusts
 * each dialog as it appears, and a key hook on the application turns F1 into a click on the
 * nearest Help button. InstallDialogRules and RemoveDialogRules switch both together, guarded by
 * one flag.
 */
#include "ui/controls/DialogRules.h"

#include "ui/controls/DialogWidth.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/eventfilter.h>

namespace {

class CDialogRules : public wxEventFilter {
public:
    int FilterEvent(wxEvent& e) override
    {
        // wxEVT_SHOW is also sent on hiding, hence IsShown; the type test comes first because it
        // makes the cast valid.
        if (e.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(e).IsShown())
            if (auto* dlg = dynamic_cast<wxDialog*>(e.GetEventObject())) {
                FitDialogToTitle(*dlg);
                MakeAffirmativeDefault(*dlg);
            }
        return Event_Skip;
    }
};

CDialogRules g_rules;
bool g_bInstalled = false;

/// A shown, enabled Help button among `w` and its descendants (other top-level windows aside),
/// `skip`'s branch aside.
wxWindow* HelpButtonIn(wxWindow& w, const wxWindow* skip)
{
    if (&w == skip)
        return nullptr;
    // IsShownOnScreen also looks at the parents, so a Help button on a notebook page that is not
    // selected is passed over.
    if (w.GetId() == wxID_HELP && dynamic_cast<wxButton*>(&w) && w.IsShownOnScreen() && w.IsEnabled())
        return &w;
    for (wxWindow* c : w.GetChildren())
        if (!c->IsTopLevel())
            if (wxWindow* help = HelpButtonIn(*c, skip))
                return help;
    return nullptr;
}

/// F1 without modifiers that reached the application (no window took it) in a dialog: its Help
/// button is pressed, and the key goes no further.
void OnHelpKey(wxKeyEvent& e)
{
    // The key is passed on by default, so every early return leaves it to others; only a found
    // button takes that back.
    e.Skip();
    if (e.GetKeyCode() != WXK_F1 || e.GetModifiers() != wxMOD_NONE)
        return;
    auto* w = dynamic_cast<wxWindow*>(e.GetEventObject());
    wxWindow* help = w ? HelpButtonFor(*w) : nullptr;
    if (!help)
        return;
    e.Skip(false);
    wxCommandEvent click(wxEVT_BUTTON, help->GetId());
    click.SetEventObject(help);
    help->GetEventHandler()->ProcessEvent(click);
}

} // namespace

bool MakeAffirmativeDefault(wxDialog& dlg)
{
    if (dlg.GetDefaultItem())
        return false;
    auto* ok = dynamic_cast<wxButton*>(dlg.FindWindow(dlg.GetAffirmativeId()));
    if (!ok || !ok->IsShown() || wxGetTopLevelParent(ok) != &dlg)
        return false;
    ok->SetDefault();
    return true;
}

wxWindow* HelpButtonFor(wxWindow& w)
{
    auto* dialog = dynamic_cast<wxDialog*>(wxGetTopLevelParent(&w));
    if (!dialog)
        return nullptr;
    const wxWindow* searched = nullptr;
    // Each step up searches a wider window and skips the branch just searched. The dialog itself
    // is the last one tried.
    for (wxWindow* p = &w; p; p = p == dialog ? nullptr : p->GetParent()) {
        if (wxWindow* help = HelpButtonIn(*p, searched))
            return help;
        searched = p;
    }
    return nullptr;
}

void InstallDialogRules()
{
    if (g_bInstalled)
        return;
    wxEvtHandler::AddFilter(&g_rules);
    if (wxTheApp)
        wxTheApp->Bind(wxEVT_CHAR_HOOK, &OnHelpKey);
    g_bInstalled = true;
}

void RemoveDialogRules()
{
    if (!g_bInstalled)
        return;
    // The toolkit holds only a pointer to g_rules, so the filter is taken out even when the
    // application object is gone.
    wxEvtHandler::RemoveFilter(&g_rules);
    if (wxTheApp)
        wxTheApp->Unbind(wxEVT_CHAR_HOOK, &OnHelpKey);
    g_bInstalled = false;
}
