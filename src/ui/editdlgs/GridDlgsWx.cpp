/*
 * Builds the Go To and Layout windows from the shared spin-edit, radio and group helpers and
 * registers a runner for each model type. Go To serves two model types with one window class, and
 * a flag adds the rows of the three-way table. A runner shows its window modally and reports true
 * only for OK.
 */
#include "ui/editdlgs/GridDlgsWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

namespace {

constexpr int kGap = 4;

} // namespace

CGotoDlgWx::CGotoDlgWx(wxWindow* pParent, CGotoDlg& model, bool bThreeWay) : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(kGap);
    auto* grid = new wxFlexGridSizer(2, b, FromDIP(8));
    // Each call fills exactly one line of the two-column grid, label then field, so the order of
    // the calls is the order on screen. With bThreeWay there are four lines, otherwise two.
    const auto row = [&](int32_t nLabelId, const char* sLabel, int32_t nEdit, int32_t nSpin) {
        grid->Add(AddStatic(this, nLabelId, sLabel), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(AddSpinEdit(this, nEdit, nSpin, 80), 0, wxALIGN_CENTER_VERTICAL);
    };
    row(0, "&Row:", IDC_GOTO_ROW, IDC_GOTO_ROW_SPIN);
    row(0, "&Column:", IDC_GOTO_COL, IDC_GOTO_COL_SPIN);
    if (bThreeWay) {
        row(IDC_GOTO_PRI_LABEL, "Primary Sam", IDC_GOTO_PRI, IDC_GOTO_PRI_SPIN);
        row(IDC_GOTO_SEC_LABEL, "Secondary Sam", IDC_GOTO_SEC, IDC_GOTO_SEC_SPIN);
    }
    Params()->Add(grid, 0, wxALL, b);
    Finish();
}

CLayoutDlgWx::CLayoutDlgWx(wxWindow* pParent, CLayoutDlg& model) : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(kGap);
    wxStaticBoxSizer* box = AddGroup(Params(), "Numeric format");
    wxWindow* p = box->GetStaticBox();
    box->Add(AddRadio(p, IDC_LAYOUT_AUTO, "&Auto fit", true), 0, wxALL, b);
    box->Add(AddRadio(p, IDC_LAYOUT_FIXED, "12345,67890"), 0, wxALL, b);
    box->Add(AddRadio(p, IDC_LAYOUT_EXP, "1,23457E+04"), 0, wxALL, b);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(AddStatic(this, 0, "&Decimals:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, b);
    row->Add(AddSpinEdit(this, IDC_LAYOUT_DECIMALS, IDC_LAYOUT_DECIMALS_SPIN), 0, wxALIGN_CENTER_VERTICAL);
    Params()->Add(row, 0, wxALL, b);
    Finish();
}

// Runs the check on width alone and does nothing while there is no sizer. A minimum width of 300
// against a client width of 280 refits the window; once it is wide enough, fewer decimals leave it
// as it is.
void CLayoutDlgWx::OnStateShown()
{
    // The sample captions grow with the decimals.
    if (GetSizer() && GetSizer()->GetMinSize().x > GetClientSize().x)
        Fit();
}

void InstallGridDlgsWx()
{
    SetEditDlgRunner<CGotoDlg>([](CGotoDlg& m) {
        CGotoDlgWx w(EditDlgParent(m), m, false);
        return w.ShowModal() == wxID_OK;
    });
    SetEditDlgRunner<CGoto3DDlg>([](CGoto3DDlg& m) {
        CGotoDlgWx w(EditDlgParent(m), m, true);
        return w.ShowModal() == wxID_OK;
    });
    SetEditDlgRunner<CLayoutDlg>([](CLayoutDlg& m) {
        CLayoutDlgWx w(EditDlgParent(m), m);
        return w.ShowModal() == wxID_OK;
    });
}
