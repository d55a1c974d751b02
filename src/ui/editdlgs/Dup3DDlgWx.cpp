/*
 * Builds a dialog that offers two layouts and four sizes, and runs it modally over its model. The
 * controls are created under the model's ids, and the base class passes clicks, typing and spin
 * steps on to the model, so no event is handled here. The field limits are set once the fields
 * exist and before Finish shows the model's values.
 */
#include "ui/editdlgs/Dup3DDlgWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

CDup3DDlgWx::CDup3DDlgWx(wxWindow* pParent, CDup3DDlg& model) : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBoxSizer* layout = AddGroup(row, "Layout");
    row->AddSpacer(FromDIP(8));
    wxWindow* p = layout->GetStaticBox();
    layout->Add(
        AddRadio(p, IDC_DUP_OV2, wxString::FromUTF8("O&V\u00b2 (objects x variables x variables)"), true), 0,
        wxALL, b);
    layout->Add(AddRadio(p, IDC_DUP_O2V, wxString::FromUTF8("&O\u00b2V (objects x objects x variables)")), 0,
                wxALL, b);
    wxStaticBoxSizer* size = AddGroup(row, "Size");
    wxWindow* q = size->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, b, FromDIP(8));
    // Adds two cells, which fill one row of the two-column grid. The label has an id of its own,
    // so the model can disable or reword it along with its field.
    auto field = [&](int32_t nLabel, const char* sLabel, int32_t nEdit, int32_t nSpin) {
        grid->Add(AddStatic(q, nLabel, sLabel), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(AddSpinEdit(q, nEdit, nSpin, 70), 0);
    };
    field(IDC_DUP_PRIVARS_LABEL, "Primary &variables:", IDC_DUP_PRIVARS, IDC_DUP_PRIVARS_SPIN);
    field(IDC_DUP_SECVARS_LABEL, "Secondary va&riables:", IDC_DUP_SECVARS, IDC_DUP_SECVARS_SPIN);
    field(IDC_DUP_PRISAMS_LABEL, "Primary &samples:", IDC_DUP_PRISAMS, IDC_DUP_PRISAMS_SPIN);
    field(IDC_DUP_SECSAMS_LABEL, "Secondary sa&mples:", IDC_DUP_SECSAMS, IDC_DUP_SECSAMS_SPIN);
    size->Add(grid, 0, wxALL, b);
    Params()->Add(row, 0, wxEXPAND);
    // AddSpinEdit hands back the row's sizer, not the edit, so the fields are looked up by id.
    // They take digits only, so six characters allow at most 999999 to be typed.
    for (int32_t nId : {IDC_DUP_PRIVARS, IDC_DUP_SECVARS, IDC_DUP_PRISAMS, IDC_DUP_SECSAMS})
        if (auto* e = dynamic_cast<CExtEdit*>(Window(nId)))
            e->SetMaxLength(6);
    Finish();
}

bool RunDup3DDlg(CDup3DDlg& model)
{
    CDup3DDlgWx w(EditDlgParent(model), model);
    return w.ShowModal() == wxID_OK;
}
