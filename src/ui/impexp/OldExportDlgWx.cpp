/*
 * Runs the old formats' export dialog over a model that the chooser opens first and that outlives
 * the dialog. Choices go to the model as they are made, and ReadSets hands over the three set
 * selections again before the set editor and before OK. In the other direction ShowSets refills
 * the combos and ShowState sets the greying. A refused OK leaves the dialog open with the focus on
 * the control the model names.
 */
#include "ui/impexp/OldExportDlgWx.h"

#include "base/ErrorMsg.h"
#include "sets/Set.h"
#include "ui/impexp/ExportSetsWx.h"
#include "ui/impexp/SpectrumFolderDlgWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

COldExportDlgWx::COldExportDlgWx(wxWindow* pParent, CExportVAsciiDlg& model)
    : CExtDialog(pParent, wxID_ANY, wxString::FromUTF8(model.GetCaption())), m_Model(model)
{
    auto id = [](int n) { return FormatCtrlId(n); };
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, id(IDC_VEXP_NAME), wxString::FromUTF8(model.GetNameText())), 0, wxALL, 8);
    auto* exportY = new CExtCheckBox(this, id(IDC_VEXP_EXPORTY), "&Export Y matrix");
    top->Add(exportY, 0, wxLEFT | wxRIGHT, 8);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Sets");
    auto* grid = new wxFlexGridSizer(3, 6, 8);
    grid->AddGrowableCol(1);
    const struct {
        int nCombo, nDefine;
        const char* sLabel;
    } rows[] = {{IDC_VEXP_SAMSET, IDC_VEXP_DEFINE_SAM, "&Sample set:"},
                {IDC_VEXP_XSET, IDC_VEXP_DEFINE_X, "&X-variable set:"},
                {IDC_VEXP_YSET, IDC_VEXP_DEFINE_Y, "&Y-variable set:"}};
    for (const auto& r : rows) {
        grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, r.sLabel), 0, wxALIGN_CENTER_VERTICAL);
        auto* combo =
            new CSetComboBox(box->GetStaticBox(), id(r.nCombo), wxDefaultPosition, wxSize(FromDIP(260), -1));
        combo->InitColumns();
        ShowSetCombo(combo, model.GetSets(r.nCombo), model.GetSelection(r.nCombo));
        grid->Add(combo, 1, wxEXPAND);
        auto* define = new CExtButton(box->GetStaticBox(), id(r.nDefine), "Define...");
        grid->Add(define);
        // Copied for the handlers, which outlive the loop's row.
        const int nCombo = r.nCombo, nDefine = r.nDefine;
        combo->Bind(wxEVT_COMBOBOX, [this, combo, nCombo](wxCommandEvent&) {
            m_Model.SetSelection(nCombo, combo->GetSelection());
        });
        define->Bind(wxEVT_BUTTON, [this, nDefine](wxCommandEvent&) {
            try {
                // Brings the model up to date with the combos before the editor opens, because
                // ShowSets afterwards overwrites all three combos with the model's selections. If
                // Define gives false they are left alone.
                ReadSets();
                if (m_Model.Define(nDefine))
                    ShowSets();
            } catch (const std::exception& e) {
                ReportCaughtException("Unable to launch set editor", e);
            }
        });
    }
    box->Add(grid, 1, wxEXPAND | wxALL, 4);
    top->Add(box, 0, wxEXPAND | wxALL, 8);
    exportY->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        // The model must have the new value first, since ShowState asks it which controls are
        // enabled.
        m_Model.SetExportY(e.IsChecked());
        ShowState();
    });
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new CExtButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new CExtButton(this, wxID_CANCEL, "Cancel"), 0);
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // Needs all controls in place, as it finds them by id.
    ShowState();
}

wxWindow* COldExportDlgWx::Window(int nId) const
{
    return FindWindow(FormatCtrlId(nId));
}

// The sample set and X set combos are not in this list and so stay enabled; the Y set combo and
// the three "Define..." buttons follow the model.
void COldExportDlgWx::ShowState()
{
    for (int n : {IDC_VEXP_YSET, IDC_VEXP_DEFINE_SAM, IDC_VEXP_DEFINE_X, IDC_VEXP_DEFINE_Y})
        if (wxWindow* w = Window(n))
            w->Enable(m_Model.IsEnabled(n));
}

void COldExportDlgWx::ReadSets()
{
    for (int n : {IDC_VEXP_SAMSET, IDC_VEXP_XSET, IDC_VEXP_YSET})
        if (auto* c = dynamic_cast<CExtComboBox*>(Window(n)))
            m_Model.SetSelection(n, c->GetSelection());
}

// The counterpart of ReadSets. List and selection are set together, as a selection number has
// meaning only within the list it was taken from.
void COldExportDlgWx::ShowSets()
{
    for (int n : {IDC_VEXP_SAMSET, IDC_VEXP_XSET, IDC_VEXP_YSET})
        ShowSetCombo(dynamic_cast<CSetComboBox*>(Window(n)), m_Model.GetSets(n), m_Model.GetSelection(n));
}

// Returns false both on a refusal and after a reported exception, so the dialog closes only once
// the model has accepted.
bool COldExportDlgWx::TransferDataFromWindow()
{
    try {
        ReadSets();
        if (m_Model.Ok())
            return true;
        if (wxWindow* w = Window(m_Model.GetFocus()))
            w->SetFocus();
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
    }
    return false;
}

bool CWxOldExportChooser::ChooseExport(const std::string& sCaption, const std::string& sNameText,
                                       CRawData& doc, CScopeInfo* pScope, SOldExportChoice& choice)
{
    // The model works on the caller's choice, and nothing is copied back after the dialog.
    CExportVAsciiDlg model(sCaption, sNameText, doc, pScope, choice);
    model.Open();
    COldExportDlgWx dlg(ActiveParent(), model);
    dlg.CentreOnParent();
    return dlg.ShowModal() == wxID_OK;
}
