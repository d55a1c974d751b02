#include "ui/controls/DialogRules.h"

#include "ui/controls/DialogWidth.h"

#include <wx/button.h>
#include <wx/eventfilter.h>

namespace {

class CDialogRules : public wxEventFilter {
public:
    int FilterEvent(wxEvent& e) override
    {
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

void InstallDialogRules()
{
    if (g_bInstalled)
        return;
    wxEvtHandler::AddFilter(&g_rules);
    g_bInstalled = true;
}

void RemoveDialogRules()
{
    if (!g_bInstalled)
        return;
    wxEvtHandler::RemoveFilter(&g_rules);
    g_bInstalled = false;
}
