/*
 * Builds two small windows, one to choose a vector of a matrix for a 3D plot and one to convert a
 * vector to a data table, and runs them modally. Unlike the other dialogs here they are started by
 * direct calls with an optional parent, not through installed runners.
 */
#include "ui/editdlgs/VecChoiceDlgsWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

constexpr int kGap = 4;

} // namespace

CPlot3DMatrixChoiceWx::CPlot3DMatrixChoiceWx(wxWindow* pParent, CPlot3DMatrixChoice& model)
    : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(kGap);
    // The explanation is fixed: a plain text wrapped once.
    auto* text = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(model.Explanation()));
    // Wrap() puts line breaks into the label for this width and does not follow later resizing.
    text->Wrap(FromDIP(340));
    Params()->Add(text, 0, wxALL, b);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(AddStatic(this, IDC_VEC_LABEL, "&Sample:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    // The vector number takes any text: what is no number shows "n/a".
    row->Add(AddEdit(this, IDC_VEC_NO, 70, false), 0, wxALIGN_CENTER_VERTICAL);
    row->Add(AddSpin(this, IDC_VEC_SPIN), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, FromDIP(2));
    row->Add(AddEdit(this, IDC_VEC_NAME, 200, false, true), 1, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(4));
    Params()->Add(row, 0, wxEXPAND | wxALL, b);
    Finish();
}

CConvertVectorDlgWx::CConvertVectorDlgWx(wxWindow* pParent, CConvertVectorDlg& model)
    : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(kGap);
    wxStaticBoxSizer* vec = AddGroup(Params(), "V&ector");
    wxWindow* p = vec->GetStaticBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(AddChoice(p, IDC_VEC_KIND), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    row->Add(AddSpinEdit(p, IDC_VEC_NO, IDC_VEC_SPIN, 70), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    row->Add(AddEdit(p, IDC_VEC_NAME, 180, false, true), 1, wxALIGN_CENTER_VERTICAL);
    vec->Add(row, 0, wxEXPAND | wxALL, b);
    wxStaticBoxSizer* size = AddGroup(Params(), "Size of new data table");
    wxWindow* q = size->GetStaticBox();
    size->Add(AddLabelledSpinEdit(q, "&Variables:", IDC_CV_VARS, IDC_CV_VARS_SPIN), 0, wxEXPAND | wxALL, b);
    size->Add(AddLabelledSpinEdit(q, "&Samples:", IDC_CV_SAMS, IDC_CV_SAMS_SPIN), 0, wxEXPAND | wxALL, b);
    // Window() gives a general window, so the cast picks out the text edits and passes over
    // anything else. Six characters allow numbers up to 999999.
    for (int32_t nId : {IDC_VEC_NO, IDC_CV_VARS, IDC_CV_SAMS})
        if (auto* e = dynamic_cast<CExtEdit*>(Window(nId)))
            e->SetMaxLength(6);
    Finish();
}

// A null parent falls back to EditDlgParent(). The result is true only when the user closes the
// window with OK.
bool RunPlot3DMatrixChoice(CPlot3DMatrixChoice& model, wxWindow* pParent)
{
    CPlot3DMatrixChoiceWx w(pParent ? pParent : EditDlgParent(model), model);
    return w.ShowModal() == wxID_OK;
}

bool RunConvertVectorDlg(CConvertVectorDlg& model, wxWindow* pParent)
{
    // The window keeps a reference to the model, which the caller owns and can read after the
    // window has closed.
    CConvertVectorDlgWx w(pParent ? pParent : EditDlgParent(model), model);
    return w.ShowModal() == wxID_OK;
}
