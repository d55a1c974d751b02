/*
 * Builds the window that asks for the mixture sum used in a conversion, an edit with a percent
 * sign beside it, and installs it as its model's runner, which returns true only when the window
 * is closed with OK.
 */
#include "ui/editdlgs/MixVarsDlgWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

CConvertToMixVarsDlgWx::CConvertToMixVarsDlgWx(wxWindow* pParent, CConvertToMixVarsDlg& model)
    : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(4);
    wxStaticBoxSizer* options = AddGroup(Params(), "Options");
    wxWindow* p = options->GetStaticBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(p, wxID_ANY, "&MixSum to use during conversion:"), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    row->Add(AddEdit(p, IDC_MIX_SUM, 80, false), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, b);
    // The sign has its own id, so it can be addressed apart from the edit.
    row->Add(AddStatic(p, IDC_MIX_PERCENT, "%"), 0, wxALIGN_CENTER_VERTICAL);
    options->Add(row, 0, wxALL, b);
    Finish();
}

void InstallMixVarsDialogWx()
{
    SetEditDlgRunner<CConvertToMixVarsDlg>([](CConvertToMixVarsDlg& m) {
        CConvertToMixVarsDlgWx w(EditDlgParent(m), m);
        return w.ShowModal() == wxID_OK;
    });
}
