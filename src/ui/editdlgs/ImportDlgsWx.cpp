/*
 * Builds the windows that ask how a new or imported table is shaped, where imported data go and
 * how non-numeric data are treated. Each constructor creates the controls under the ids its model
 * knows and then calls Finish(). Two of the windows show an explanation taken from the model,
 * which they fetch and wrap only after Finish(), followed by a second sizing of the window. The
 * new-table and 3-D import windows share the block of four counts and the ids of its fields.
 */
#include "ui/editdlgs/ImportDlgsWx.h"

#include "ui/editdlgs/DlgRunnerWx.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// Decodes explicitly as UTF-8, because the implicit conversion from char strings follows the
// current locale and could garble the superscript two in the layout captions. Bytes that are not
// valid UTF-8 give an empty string.
wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

/// The four counts as label and spin edit rows in a group.
void AddCounts(CEditDlgWx& w, wxSizer* pTo, int nGap,
               const std::function<wxWindow*(int32_t, const char*)>& label,
               const std::function<wxSizer*(int32_t, int32_t)>& field)
{
    auto* grid = new wxFlexGridSizer(2, nGap, w.FromDIP(8));
    // Each entry keeps the ids of one line together with its caption. The edit and spin ids must
    // belong to the same count, since they are handed to the field callback as a pair.
    const struct {
        int32_t nLabel, nEdit, nSpin;
        const char* s;
    } rows[] = {
        {IDC_NEWTAB_PRIVARS_LABEL, IDC_NEWTAB_PRIVARS, IDC_NEWTAB_PRIVARS_SPIN, "Primary &variables:"},
        {IDC_NEWTAB_SECVARS_LABEL, IDC_NEWTAB_SECVARS, IDC_NEWTAB_SECVARS_SPIN, "Secondary va&riables:"},
        {IDC_NEWTAB_PRISAMS_LABEL, IDC_NEWTAB_PRISAMS, IDC_NEWTAB_PRISAMS_SPIN, "Primary &samples:"},
        {IDC_NEWTAB_SECSAMS_LABEL, IDC_NEWTAB_SECSAMS, IDC_NEWTAB_SECSAMS_SPIN, "Secondary sa&mples:"},
    };
    for (const auto& r : rows) {
        grid->Add(label(r.nLabel, r.s), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(field(r.nEdit, r.nSpin), 0);
    }
    pTo->Add(grid, 0, wxALL, nGap);
}

} // namespace

// The helpers of CEditDlgWx are protected: each window adds its controls itself.

CNewDataTableDlgWx::CNewDataTableDlgWx(wxWindow* pParent, CNewDataTableDlg& model)
    : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(4);
    wxStaticBoxSizer* format = AddGroup(Params(), "Format");
    wxWindow* p = format->GetStaticBox();
    format->Add(AddRadio(p, IDC_NEWTAB_PLAIN, "&Plain 2-D data table", true), 0, wxALL, b);
    format->Add(
        AddRadio(p, IDC_NEWTAB_OV2, Wx("3-D &data table, layout OV\u00b2 (objects x variables x variables)")),
        0, wxALL, b);
    format->Add(
        AddRadio(p, IDC_NEWTAB_O2V, Wx("3-D d&ata table, layout O\u00b2V (objects x objects x variables)")),
        0, wxALL, b);
    Params()->AddSpacer(FromDIP(6));
    wxStaticBoxSizer* size = AddGroup(Params(), "Size");
    wxWindow* q = size->GetStaticBox();
    // The lambdas make the controls children of the static box q, not of the dialog, to match the
    // sizer they are placed in.
    AddCounts(
        *this, size, b, [&](int32_t nId, const char* s) { return AddStatic(q, nId, s); },
        [&](int32_t nEdit, int32_t nSpin) { return AddSpinEdit(q, nEdit, nSpin, 80); });
    // The spin-edit helper returns a sizer, so the edits are looked up by id, which works only
    // after AddCounts has made them. The cast passes over an id with no window or one of another
    // type. Six characters allow counts up to 999999.
    for (int32_t nId : {IDC_NEWTAB_PRIVARS, IDC_NEWTAB_SECVARS, IDC_NEWTAB_PRISAMS, IDC_NEWTAB_SECSAMS})
        if (auto* e = dynamic_cast<CExtEdit*>(Window(nId)))
            e->SetMaxLength(6);
    Finish();
}

CImport3DDlgWx::CImport3DDlgWx(wxWindow* pParent, CImport3DDlg& model) : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(4);
    auto* text = new wxStaticText(this, wxID_ANY, "");
    // The window id stays wxID_ANY; the model's id is carried in the name as decimal text.
    text->SetName(std::to_string(IDC_IMP3D_TEXT));
    Params()->Add(text, 0, wxALL | wxEXPAND, b);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Both groups go into the horizontal row, so layout and size stand side by side, and the row
    // itself joins Params() once it is filled.
    wxStaticBoxSizer* layout = AddGroup(row, "Layout");
    wxWindow* p = layout->GetStaticBox();
    layout->Add(AddRadio(p, IDC_NEWTAB_OV2, Wx("O&V\u00b2 (objects x variables x variables)"), true), 0,
                wxALL, b);
    layout->Add(AddRadio(p, IDC_NEWTAB_O2V, Wx("&O\u00b2V (objects x objects x variables)")), 0, wxALL, b);
    row->AddSpacer(FromDIP(8));
    wxStaticBoxSizer* size = AddGroup(row, "Size");
    wxWindow* q = size->GetStaticBox();
    AddCounts(
        *this, size, b, [&](int32_t nId, const char* s) { return AddStatic(q, nId, s); },
        [&](int32_t nEdit, int32_t nSpin) { return AddSpinEdit(q, nEdit, nSpin, 80); });
    Params()->Add(row, 0, wxEXPAND);
    for (int32_t nId : {IDC_NEWTAB_PRIVARS, IDC_NEWTAB_SECVARS, IDC_NEWTAB_PRISAMS, IDC_NEWTAB_SECSAMS})
        if (auto* e = dynamic_cast<CExtEdit*>(Window(nId)))
            e->SetMaxLength(6);
    Finish();
    // The explanation is fixed once the model has opened.
    text->SetLabel(Wx(model.GetText(IDC_IMP3D_TEXT)));
    // Wrap breaks the label that is set at this moment, so it has to follow SetLabel; a later
    // SetLabel would lose the breaks. The wrapped text is taller than the empty one Finish() saw,
    // which is why the size hints and the fit are done again below.
    text->Wrap(FromDIP(440));
    GetSizer()->SetSizeHints(this);
    Fit();
}

CImportTargetDlgWx::CImportTargetDlgWx(wxWindow* pParent, CImportTargetDlg& model)
    : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(4);
    wxStaticBoxSizer* group = AddGroup(Params(), "Import data into");
    wxWindow* p = group->GetStaticBox();
    // The true on the first radio opens the group, and the two targets in the current table join
    // it, so exactly one of the three can be chosen.
    group->Add(AddRadio(p, IDC_IMPTGT_NEW, "&New data table", true), 0, wxALL, b);
    group->Add(AddRadio(p, IDC_IMPTGT_CURSOR, "Current data table (from &cursor position)"), 0, wxALL, b);
    group->Add(AddRadio(p, IDC_IMPTGT_ORIGIN, "Current data table (from &origin)"), 0, wxALL, b);
    Finish();
}

CImportMethodDlgWx::CImportMethodDlgWx(wxWindow* pParent, CImportMethodDlg& model)
    : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(4);
    // The texts carry the block's size: the model writes them when it opens.
    Params()->Add(AddRadio(this, IDC_IMPMETH_COLS, "Insert as new &columns", true), 0, wxALL, b);
    Params()->Add(AddRadio(this, IDC_IMPMETH_ROWS, "Insert as new &rows"), 0, wxALL, b);
    Params()->Add(AddRadio(this, IDC_IMPMETH_OVERWRITE, "&Overwrite existing data"), 0, wxALL, b);
    Finish();
}

CNonNumericImportDlgWx::CNonNumericImportDlgWx(wxWindow* pParent, CNonNumericImportDlg& model)
    : CEditDlgWx(pParent, model)
{
    const int b = FromDIP(4);
    auto* text = new wxStaticText(this, wxID_ANY, "");
    text->SetName(std::to_string(IDC_NONNUM_TEXT));
    Params()->Add(text, 0, wxALL | wxEXPAND, b);
    Params()->Add(AddRadio(this, IDC_NONNUM_MISSING,
                           "&Replace all new non-numeric data in this variable with 'missing'", true),
                  0, wxALL, b);
    Params()->Add(AddRadio(this, IDC_NONNUM_LEVELS, "&Interpret non-numeric data as new levels"), 0, wxALL,
                  b);
    // The caption is picked once, from the kind of variable the model has when the window is
    // built; a later change of m_bCategoryVar would not show.
    Params()->Add(AddCheck(this, IDC_NONNUM_ALL,
                           model.m_bCategoryVar
                               ? "&Handle all category variables receiving non-numeric data this way"
                               : "&Handle all continuous variables receiving non-numeric data this way"),
                  0, wxALL, b);
    // Only OK: Esc keeps the start values, the close box does nothing.
    for (int nId : {wxID_CANCEL, wxID_HELP})
        if (wxWindow* w = FindWindow(nId))
            w->Hide();
    // With the Cancel button hidden, Esc has no button to press, so the hook ends the modal loop
    // itself with wxID_CANCEL. Other keys must be skipped, or typing and moving between the
    // controls would stop working.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            EndModal(wxID_CANCEL);
        else
            e.Skip();
    });
    // Veto may be called only on a close event that allows it, hence the test.
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& e) {
        if (e.CanVeto())
            e.Veto();
    });
    Finish();
    // Set before Wrap, which works on the current label, and after Finish(), like the explanation
    // of the 3-D import.
    text->SetLabel(Wx(model.GetText(IDC_NONNUM_TEXT)));
    text->Wrap(FromDIP(420));
    GetSizer()->SetSizeHints(this);
    Fit();
}

void InstallImportDlgsWx()
{
    // The model type comes first and the window type second; the window needs a constructor taking
    // a parent and that model.
    InstallDlgRunner<CNewDataTableDlg, CNewDataTableDlgWx>();
    InstallDlgRunner<CImport3DDlg, CImport3DDlgWx>();
    InstallDlgRunner<CImportTargetDlg, CImportTargetDlgWx>();
    InstallDlgRunner<CImportMethodDlg, CImportMethodDlgWx>();
    InstallDlgRunner<CNonNumericImportDlg, CNonNumericImportDlgWx>();
}
