/*
 * Builds the windows for reducing, sorting and shifting table data and pairs each with its model
 * type. All three put two group boxes side by side in a row, choices on the left and a second
 * setting on the right; the sort window adds its keys below. The constructors only create and
 * arrange controls, and Finish() comes last, when all of them exist.
 */
#include "ui/editdlgs/ReorgDlgsWx.h"

#include "ui/editdlgs/DlgRunnerWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

namespace {

constexpr int kGap = 4;

} // namespace

CReduceDlgWx::CReduceDlgWx(wxWindow* pParent, CReduceDlg& model) : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(kGap);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBoxSizer* along = AddGroup(row, "Reduce along");
    // The spacer goes in between the two AddGroup calls because each group is added to the row as
    // it is made.
    row->AddSpacer(FromDIP(8));
    wxWindow* p = along->GetStaticBox();
    along->Add(AddRadio(p, IDC_RED_ALONG_VARS, "V&ariables", true), 0, wxALL, b);
    along->Add(AddRadio(p, IDC_RED_ALONG_SAMS, "Sa&mples"), 0, wxALL, b);
    wxStaticBoxSizer* factor = AddGroup(row, "&Reduction factor");
    factor->Add(AddSpinEdit(factor->GetStaticBox(), IDC_RED_FACTOR, IDC_RED_FACTOR_SPIN), 0, wxALL, b);
    Params()->Add(row, 0, wxEXPAND);
    Finish();
}

CSortSamsDlgWx::CSortSamsDlgWx(wxWindow* pParent, CSortSamsDlg& model) : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(kGap);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBoxSizer* by = AddGroup(row, "Sort by");
    row->AddSpacer(FromDIP(8));
    by->Add(AddRadio(by->GetStaticBox(), IDC_SORT_BY_NAMES, "&Names", true), 0, wxALL, b);
    by->Add(AddRadio(by->GetStaticBox(), IDC_SORT_BY_VALUES, "Va&lues"), 0, wxALL, b);
    wxStaticBoxSizer* order = AddGroup(row, "Order");
    // Passing true again opens a second group, so the order is chosen independently of names or
    // values.
    order->Add(AddRadio(order->GetStaticBox(), IDC_SORT_ASCENDING, "&Ascending", true), 0, wxALL, b);
    order->Add(AddRadio(order->GetStaticBox(), IDC_SORT_DESCENDING, "Des&cending"), 0, wxALL, b);
    Params()->Add(row, 0, wxEXPAND);
    // This group goes straight into Params(), below the row. Each key is one entry of ids in the
    // order label, caption, variable label, edit, spin and name, so swapping two ids would compile
    // and still tie the wrong controls together.
    AddVarRows(AddGroup(Params(), "Keys", nullptr, IDC_SORT_KEYS_GROUP),
               {{IDC_SORT_FIRST_LABEL, "&1st:", IDC_SORT_FIRST_VAR_LABEL, IDC_SORT_FIRST, IDC_SORT_FIRST_SPIN,
                 IDC_SORT_FIRST_NAME},
                {IDC_SORT_SECOND_LABEL, "&2nd:", IDC_SORT_SECOND_VAR_LABEL, IDC_SORT_SECOND,
                 IDC_SORT_SECOND_SPIN, IDC_SORT_SECOND_NAME}},
               b);
    Finish();
}

CShiftVarsDlgWx::CShiftVarsDlgWx(wxWindow* pParent, CShiftVarsDlg& model) : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(kGap);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBoxSizer* dir = AddGroup(row, "Direction");
    row->AddSpacer(FromDIP(8));
    dir->Add(AddRadio(dir->GetStaticBox(), IDC_SHIFT_UP, "&Up", true), 0, wxALL, b);
    dir->Add(AddRadio(dir->GetStaticBox(), IDC_SHIFT_DOWN, "D&own"), 0, wxALL, b);
    // The number of units gets its own box, so only the two directions share the radio group on
    // the left.
    wxStaticBoxSizer* units = AddGroup(row, "U&nits");
    units->Add(AddSpinEdit(units->GetStaticBox(), IDC_SHIFT_UNITS, IDC_SHIFT_UNITS_SPIN, 70), 0, wxALL, b);
    Params()->Add(row, 0, wxEXPAND);
    Finish();
}

void InstallReorgEditDlgsWx()
{
    // Each model is paired with the window built for it; the window's constructor must accept a
    // parent and that model.
    InstallDlgRunner<CReduceDlg, CReduceDlgWx>();
    InstallDlgRunner<CSortSamsDlg, CSortSamsDlgWx>();
    InstallDlgRunner<CShiftVarsDlg, CShiftVarsDlgWx>();
}
