#pragma once
// The parameter form "ScaleShift.Linear UDT Sample": Gain and Offset texts, OK and Cancel.

#include <wx/dialog.h>

class wxTextCtrl;

namespace scaleshift {

class ModParm : public wxDialog {
public:
    ModParm(wxWindow* parent, float gain, float offset);
    /// The texts read as numbers, after OK.
    float Gain() const;
    float Offset() const;
    wxTextCtrl* GainCtrl() const { return m_pGain; }
    wxTextCtrl* OffsetCtrl() const { return m_pOffset; }

private:
    wxTextCtrl* m_pGain;
    wxTextCtrl* m_pOffset;
};

/// Shows the form modally; true with the new values after OK. Without a running toolkit nothing
/// is shown and the answer is false.
bool EditParameters(float& gain, float& offset);

} // namespace scaleshift
