/*
 * Shows a small modal form for two floats and hands the typed values back to the caller.
 * EditParameters puts the form on the stack, the constructor turns the floats into text with
 * NumberText, and after OK the getters turn the text back with TextNumber. Between those two steps
 * the values exist just as the contents of the two text boxes.
 */
#include "plugins/scaleshift/ui/ModParm.h"

#include "plugins/scaleshift/core/Linear.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace scaleshift {

ModParm::ModParm(wxWindow* parent, float gain, float offset)
    : wxDialog(parent, wxID_ANY, "ScaleShift.Linear UDT Sample")
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* label1 = new wxStaticText(
        this, wxID_ANY, "This sample transformation will recalculate every element according to the formula");
    label1->Wrap(FromDIP(190));
    left->Add(label1, 0, wxALL, FromDIP(6));
    left->Add(new wxStaticText(this, wxID_ANY, "NewV = OldV * Gain + Offset"), 0, wxLEFT | wxRIGHT | wxBOTTOM,
              FromDIP(12));
    auto* grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(6));
    grid->Add(new wxStaticText(this, wxID_ANY, "Gain:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pGain = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(NumberText(gain)), wxDefaultPosition,
                             wxSize(FromDIP(90), -1), wxTE_RIGHT);
    grid->Add(m_pGain);
    grid->Add(new wxStaticText(this, wxID_ANY, "Offset:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pOffset = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(NumberText(offset)), wxDefaultPosition,
                               wxSize(FromDIP(90), -1), wxTE_RIGHT);
    grid->Add(m_pOffset);
    left->Add(grid, 0, wxALL, FromDIP(6));
    top->Add(left, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, FromDIP(6));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxLEFT | wxRIGHT, FromDIP(6));
    top->Add(buttons, 0, wxTOP, FromDIP(4));
    // Escape then ends ShowModal with wxID_CANCEL, which EditParameters treats as no change.
    SetEscapeId(wxID_CANCEL);
    SetSizerAndFit(top);
    m_pGain->SetFocus();
    m_pGain->SelectAll();
}

float ModParm::Gain() const
{
    return TextNumber(m_pGain->GetValue().ToStdString());
}

float ModParm::Offset() const
{
    return TextNumber(m_pOffset->GetValue().ToStdString());
}

// Both references are written after OK alone, so a cancelled form leaves the caller's values as
// they were. Text that does not begin with a number counts as 0: an emptied Gain box gives gain 0,
// not the former gain.
bool EditParameters(float& gain, float& offset)
{
    if (!wxTheApp)
        return false;
    ModParm dlg(nullptr, gain, offset);
    dlg.CentreOnScreen();
    if (dlg.ShowModal() != wxID_OK)
        return false;
    gain = dlg.Gain();
    offset = dlg.Offset();
    return true;
}

} // namespace scaleshift
