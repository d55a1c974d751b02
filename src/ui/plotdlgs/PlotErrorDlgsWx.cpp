/*
 * Shows the error and selection dialogs that the plot dialogs ask for through the IPlotDlgRequests
 * interface, which keeps that code free of wx. InstallPlotErrorDialogs registers the one request
 * object; each request then runs a modal dialog on the stack and passes the answer back through
 * its reference arguments. The help hook is shared state: SetPlotDialogHelp fills it, and the Help
 * buttons read it.
 */
#include "ui/plotdlgs/PlotErrorDlgsWx.h"

#include "base/ErrorMsg.h"
#include "base/HelpHook.h"
#include "sets/Set.h"
#include "ui/controls/ExtControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choicdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <exception>

namespace {

// A function-local static is built on first use, so the hook can be set or asked at any time, even
// during start-up.
CHelpHook& Help()
{
    static CHelpHook hook;
    return hook;
}

// The program's strings are UTF-8; a plain conversion would read them in the current locale.
// Malformed UTF-8 gives an empty string.
wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

class CWxRequests : public IPlotDlgRequests {
public:
    bool CalValError(bool& bCal, bool& bVal) override
    {
        CPlotErrorDlg dlg(ActiveParent(), 14501);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        // Both values were copied from the check boxes when OK was pressed. After Cancel the
        // caller's flags keep their old values.
        bCal = dlg.m_bCalibration;
        bVal = dlg.m_bValidation;
        return true;
    }
    void VarSelError(const std::string& s) override
    {
        CPlotErrorDlg dlg(ActiveParent(), 14503, s);
        // The result is ignored: this is a message only, and OK and Cancel end it alike.
        dlg.ShowModal();
    }
    void MinMaxError() override
    {
        CPlotErrorDlg dlg(ActiveParent(), 14504);
        dlg.ShowModal();
    }
    void AtLeastOneError(const std::string& s) override
    {
        CPlotErrorDlg dlg(ActiveParent(), 14505, s);
        dlg.ShowModal();
    }
    bool NumberError(int32_t nMin, int32_t nMax, int32_t& nValue) override
    {
        CErrorDlg dlg(ActiveParent(), nMin, nMax, &nValue);
        return dlg.ShowModal() == wxID_OK;
    }
    bool DecimalError(float fMin, float fMax, float& fValue, int nDecimals) override
    {
        CErrorDlg dlg(ActiveParent(), fMin, fMax, &fValue, nDecimals);
        return dlg.ShowModal() == wxID_OK;
    }
    bool SetError(const std::string& sText, const CSet& legal, std::string& sNew) override
    {
        // The dialog gets a pointer to a copy, so the caller's text cannot change.
        std::string sOld = sText;
        CErrorDlg dlg(ActiveParent(), &sOld, &sNew, &legal, false);
        return dlg.ShowModal() == wxID_OK;
    }
    // Offers the variables as a tick list and translates between list positions and variable
    // numbers. With nFirst 1, three names and 2 kept out, numbers is {1, 3}; a chosen 3 is ticked
    // at position 1, and position 1 comes back as 3.
    bool SelectVariables(const std::string& sCaption, const std::vector<std::string>& names, int32_t nFirst,
                         const CSet& keptOut, CSet& chosen) override
    {
        // The variables kept out of the analysis are not offered.
        wxArrayString items;
        std::vector<int32_t> numbers;
        wxArrayInt ticked;
        for (size_t i = 0; i < names.size(); ++i) {
            const int32_t n = nFirst + static_cast<int32_t>(i);
            if (keptOut.HasMember(n))
                continue;
            // The size before the push_back is the position this item is about to get, so this
            // test must stay ahead of it.
            if (chosen.HasMember(n))
                ticked.Add(static_cast<int>(numbers.size()));
            numbers.push_back(n);
            items.Add(Wx(std::to_string(n) + "  " + names[i]));
        }
        wxMultiChoiceDialog dlg(ActiveParent(), "Variables to plot:", Wx(sCaption), items);
        dlg.SetSelections(ticked);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        // The set is built anew, so kept-out numbers that were in chosen drop out on OK. Ticking
        // nothing still returns true, with an empty set.
        CSet out;
        for (int k : dlg.GetSelections())
            out += numbers[static_cast<size_t>(k)];
        chosen = out;
        return true;
    }
};

} // namespace

// The template number selects the texts in the middle; the buttons are common to all. Only 14501
// creates the check boxes, which is why TransferDataFromWindow tests the pointers.
CPlotErrorDlg::CPlotErrorDlg(wxWindow* pParent, int32_t nTemplate, const std::string& sText)
    : wxDialog(pParent, wxID_ANY, nTemplate == 14503 ? "Dialog" : "Error")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    const auto text = [&](const std::string& s) {
        top->Add(new wxStaticText(this, wxID_ANY, Wx(s)), 0, wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
    };
    switch (nTemplate) {
    case 14501: {
        text(kCalValErrText);
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Samples");
        m_pCal = new wxCheckBox(box->GetStaticBox(), wxID_ANY, "Calibration");
        m_pVal = new wxCheckBox(box->GetStaticBox(), wxID_ANY, "Validation");
        box->Add(m_pCal, 0, wxALL, FromDIP(3));
        box->Add(m_pVal, 0, wxALL, FromDIP(3));
        top->Add(box, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, FromDIP(10));
        break;
    }
    case 14503:
        text(sText);
        text(kVarSelErrHint);
        break;
    case 14504:
        text(kMinMaxErrText1);
        text(kMinMaxErrText2);
        break;
    // Template 14505 comes here: the caller's text with no hint after it.
    default:
        text(sText);
        break;
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, FromDIP(6));
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, FromDIP(6));
    auto* help = new wxButton(this, wxID_HELP, "Help");
    // Decided once, while the dialog is built; a help function set later does not enable the
    // button of an open dialog.
    help->Enable(Help().IsSet());
    buttons->Add(help);
    // The number is captured by value because the click comes after the constructor's parameter is
    // gone.
    Bind(
        wxEVT_BUTTON, [nTemplate](wxCommandEvent&) { ShowPlotDialogHelp(nTemplate); }, wxID_HELP);
    top->Add(buttons, 0, wxALL, FromDIP(10));
    // Fitting comes before centring, which needs the final size.
    SetSizerAndFit(top);
    CentreOnParent();
}

// wxDialog calls this when OK is pressed, before the modal loop ends; Cancel skips it.
bool CPlotErrorDlg::TransferDataFromWindow()
{
    if (m_pCal)
        m_bCalibration = m_pCal->GetValue();
    if (m_pVal)
        m_bValidation = m_pVal->GetValue();
    return true;
}

// The interface keeps only a pointer, so the object is static and outlives the call; calling again
// registers the same object.
void InstallPlotErrorDialogs()
{
    static CWxRequests requests;
    SetPlotDlgRequests(&requests);
}

void SetPlotDialogHelp(std::function<void(int32_t nContext)> help)
{
    Help().Set(std::move(help));
}

// Translates the template number into a help context, the number the installed function receives.
void ShowPlotDialogHelp(int32_t nTemplate)
{
    Help().Show(PlotDialogHelpContext(nTemplate));
}
