#pragma once
// Steps of the design wizard walks: the sheet's title, the page it shows, a radio choice on that
// page and Next up to a given page.

#include "support/ui/UserWalk.h"

#include <string>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/wizard.h>

namespace test {

inline std::string Title(wxWindow& w)
{
    auto* t = dynamic_cast<wxTopLevelWindow*>(&w);
    return std::string((t ? t->GetTitle() : w.GetLabel()).utf8_str());
}

/// The page the wizard shows: labels of the other pages are never matched.
inline wxWindow& Page(wxDialog& w)
{
    auto* wiz = dynamic_cast<wxWizard*>(&w);
    wxWindow* p = wiz ? wiz->GetCurrentPage() : nullptr;
    return p ? *p : w;
}

/// The text of the shown page's Information pane.
inline std::string InfoText(wxDialog& w)
{
    auto* t = dynamic_cast<wxTextCtrl*>(Page(w).FindWindow(1010));
    return t ? std::string(t->GetValue().utf8_str()) : std::string("(no pane)");
}

/// Clicks a radio button of the shown page until it is on: a sheet that has just opened may still
/// be moving to its place.
inline bool ChooseOption(wxDialog& w, const std::string& sLabel)
{
    for (int i = 0; i < 5; ++i) {
        auto* b = dynamic_cast<wxRadioButton*>(FindByLabel(Page(w), sLabel));
        if (!b)
            return false;
        if (b->GetValue())
            return true;
        PumpEvents(5);
        Click(*b);
        if (PumpUntil([&] { return b->GetValue(); }, 50))
            return true;
    }
    return false;
}

/// Presses the wizard's Next or Finish button and waits until the title shows `sNext`.
inline bool NextTo(wxDialog& w, const std::string& sNext)
{
    wxWindow* next = w.FindWindow(wxID_FORWARD);
    if (!next || !next->IsEnabled())
        return false;
    Click(*next);
    return PumpUntil([&] { return Title(w) == sNext; });
}

} // namespace test
