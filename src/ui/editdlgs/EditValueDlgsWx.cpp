/*
 * Builds the modal windows that edit a fill value, a choice between two sides of a three-way
 * table, or a single count, and binds each to its model type. A constructor lays its controls into
 * Params() and ends with Finish(); the control ids are what the window shares with its model. The
 * runners create the window on the stack over the caller's model, so the window is gone when the
 * runner returns and only the true or false of OK and the model remain.
 */
#include "ui/editdlgs/EditValueDlgsWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace {

constexpr int kGap = 4;

} // namespace

// The window comes in as CEditValueDlgWx& because C++ lets a static member reach the base's
// protected helpers only through its own class, not through a CEditDlgWx&.
wxSizer* CEditValueDlgWx::CountRow(CEditValueDlgWx& w, const char* sLabel, int32_t nLabelId, int32_t nEditId,
                                   int32_t nSpinId)
{
    // Six digits fit the edit.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(w.AddStatic(&w, nLabelId, sLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, w.FromDIP(kGap));
    row->Add(w.AddSpinEdit(&w, nEditId, nSpinId, 80), 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

CFillDlgWx::CFillDlgWx(wxWindow* pParent, CFillDlg& model) : CEditValueDlgWx(pParent, model)
{
    const int b = FromDIP(kGap);
    wxStaticBoxSizer* box = AddGroup(Params(), "Fill value");
    wxWindow* p = box->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, b, FromDIP(8));
    grid->AddGrowableCol(1);
    // Only the first radio passes true, so the three radios stay one group although an edit stands
    // between them.
    grid->Add(AddRadio(p, IDC_FILL_SPECIFIC, "&Specific value:", true), 0, wxALIGN_CENTER_VERTICAL);
    CExtEdit* value = AddEdit(p, IDC_FILL_VALUE, 140, false);
    value->SetMaxLength(29);
    grid->Add(value, 1, wxEXPAND);
    grid->Add(AddRadio(p, IDC_FILL_MISSING, "&Missing data"), 0, wxALIGN_CENTER_VERTICAL);
    // Takes the second cell of the "Missing data" row; without it the "Level" radio would land
    // there and its choice would slip to the next row.
    grid->AddSpacer(1);
    grid->Add(AddRadio(p, IDC_FILL_LEVEL_RADIO, "&Level:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(AddChoice(p, IDC_FILL_LEVEL), 1, wxEXPAND);
    box->Add(grid, 1, wxEXPAND | wxALL, b);
    Finish();
}

C3DChoiceDlgWx::C3DChoiceDlgWx(wxWindow* pParent, C3DChoiceDlg& model, const char* sGroup, bool bCount)
    : CEditValueDlgWx(pParent, model)
{
    const int b = FromDIP(kGap);
    if (bCount)
        Params()->Add(CountRow(*this, "", IDC_3D_NUM_LABEL, IDC_3D_NUM_NEW, IDC_3D_NUM_NEW_SPIN), 0, wxBOTTOM,
                      b);
    wxStaticBoxSizer* box = AddGroup(Params(), sGroup);
    wxWindow* p = box->GetStaticBox();
    box->Add(AddRadio(p, IDC_3D_PRIMARY, "primary", true), 0, wxALL, b);
    box->Add(AddRadio(p, IDC_3D_SECONDARY, "secondary"), 0, wxALL, b);
    Finish();
}

// Only a lack of width triggers the fit: with a minimum of 260 and a client width of 240 the
// window is refitted, with 230 it keeps its size, so it does not shrink again when the texts do.
void C3DChoiceDlgWx::OnStateShown()
{
    // The texts grow with the count: the window grows with them.
    if (GetSizer() && GetSizer()->GetMinSize().x > GetClientSize().x)
        Fit();
}

CCountDlgWx::CCountDlgWx(wxWindow* pParent, CEditScopeDlg& model, const char* sLabel, int32_t nEditId,
                         int32_t nSpinId)
    : CEditValueDlgWx(pParent, model)
{
    Params()->Add(CountRow(*this, sLabel, 0, nEditId, nSpinId), 0, wxALL, FromDIP(kGap));
    Finish();
}

void InstallEditValueDlgsWx()
{
    SetEditDlgRunner<CFillDlg>([](CFillDlg& m) {
        CFillDlgWx w(EditDlgParent(m), m);
        return w.ShowModal() == wxID_OK;
    });
    SetEditDlgRunner<CInsert3DDlg>([](CInsert3DDlg& m) {
        C3DChoiceDlgWx w(EditDlgParent(m), m, "What would you like to insert?", false);
        return w.ShowModal() == wxID_OK;
    });
    // Append is the one choice of the three that asks for a count, hence the true.
    SetEditDlgRunner<CAppend3DDlg>([](CAppend3DDlg& m) {
        C3DChoiceDlgWx w(EditDlgParent(m), m, "What would you like to append?", true);
        return w.ShowModal() == wxID_OK;
    });
    SetEditDlgRunner<CDelete3DDlg>([](CDelete3DDlg& m) {
        C3DChoiceDlgWx w(EditDlgParent(m), m, "What would you like to delete?", false);
        return w.ShowModal() == wxID_OK;
    });
    SetEditDlgRunner<CAppendSamsDlg>([](CAppendSamsDlg& m) {
        CCountDlgWx w(EditDlgParent(m), m, "&Number of new samples:", IDC_APPSAMS_NUM, IDC_APPSAMS_SPIN);
        return w.ShowModal() == wxID_OK;
    });
    SetEditDlgRunner<CAddVarsDlg>([](CAddVarsDlg& m) {
        CCountDlgWx w(EditDlgParent(m), m, "&Number of new variables:", IDC_ADDVARS_NUM, IDC_ADDVARS_SPIN);
        return w.ShowModal() == wxID_OK;
    });
}
