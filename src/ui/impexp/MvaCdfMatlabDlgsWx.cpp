/*
 * Shows modal dialogs over models that hold the user's choices. A chooser builds the model, opens
 * it, builds the dialog from the opened model and reports whether ShowModal ended with wxID_OK.
 * Combos and check boxes write to the model as they change, so at OK only the text fields of the
 * MVACDF dialog are still to be read. If an export model refuses, the dialog stays open and the
 * focus goes to the control the model names. Dialogs and their handlers keep references to the
 * model, so it must outlive the dialog; the choosers ensure this by declaring it first.
 */
#include "ui/impexp/MvaCdfMatlabDlgsWx.h"

#include "base/ErrorMsg.h"
#include "scopes/ScopeDlgs.h"
#include "sets/Set.h"
#include "ui/impexp/ExportSetsWx.h"
#include "ui/impexp/FormatHelpWx.h"
#include "ui/impexp/SpectrumFolderDlgWx.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// Controls are created and looked up through this one mapping. A control created with the bare
// number would not be found by the Window methods or by the refill in SetsGroup.
int Id(int n)
{
    return FormatCtrlId(n);
}

/// The "Sets" group: a sample-set and a variable-set combo, each with its "Define...", which
/// refills both combos after the set editor.
template <class Model>
wxSizer* SetsGroup(wxWindow* pParent, Model& model, int nSam, int nDefSam, int nVar, int nDefVar,
                   const char* sVarLabel)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, pParent, "Sets");
    // The controls are children of the static box, not of pParent. FindWindow searches descendants
    // too, so a lookup by id from the dialog still reaches them.
    wxWindow* pBox = box->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, 6, 8);
    grid->AddGrowableCol(1);
    const struct {
        int nCombo, nDefine;
        const char* sLabel;
    } rows[] = {{nSam, nDefSam, "&Sample set:"}, {nVar, nDefVar, sVarLabel}};
    for (const auto& r : rows) {
        grid->Add(new wxStaticText(pBox, wxID_ANY, r.sLabel), 0, wxALIGN_CENTER_VERTICAL);
        auto* combo =
            new CSetComboBox(pBox, Id(r.nCombo), wxDefaultPosition, wxSize(pParent->FromDIP(240), -1));
        combo->InitColumns();
        // The list and selection are taken from the model as it stands now, which is why the
        // choosers call Open before they construct the dialog.
        ShowSetCombo(combo, model.GetSets(r.nCombo), model.GetSelection(r.nCombo));
        grid->Add(combo, 1, wxEXPAND);
        auto* define = new CExtButton(pBox, Id(r.nDefine), "Define...");
        define->Enable(model.IsEnabled(r.nDefine));
        grid->Add(define);
        // The handlers run long after this loop and its rows array are gone, so they capture plain
        // copies of the ids. The model is captured by reference and belongs to the caller.
        const int nCombo = r.nCombo, nDefine = r.nDefine;
        combo->Bind(wxEVT_COMBOBOX, [&model, combo, nCombo](wxCommandEvent&) {
            model.SetSelection(nCombo, combo->GetSelection());
        });
        define->Bind(wxEVT_BUTTON, [&model, pParent, nSam, nVar, nDefine](wxCommandEvent&) {
            try {
                // When Define gives false the combos keep their lists and selections, and the
                // model is not asked again.
                if (!model.Define(nDefine))
                    return;
                // The handler finds both combos by id, as the other row's combo is not at hand
                // here. "Define..." for the variable set of the Matlab export, for example, goes
                // through IDC_MLX_SAMSET and then IDC_MLX_VARSET, taking each list and its
                // selection from the model after the edit.
                for (int n : {nSam, nVar})
                    ShowSetCombo(dynamic_cast<CSetComboBox*>(pParent->FindWindow(Id(n))), model.GetSets(n),
                                 model.GetSelection(n));
            } catch (const std::exception& e) {
                // The exception ends here with a report instead of leaving the event handler, and
                // the dialog stays open with the combos as far as they were refilled.
                ReportCaughtException("Unable to launch set editor", e);
            }
        });
    }
    box->Add(grid, 1, wxEXPAND | wxALL, 4);
    return box;
}

// The spacer takes the free width and so pushes the buttons to the right. wxID_OK and wxID_CANCEL
// need no handlers: wxDialog calls TransferDataFromWindow for OK and closes only if that returns
// true. The template number serves just to find the help context.
wxSizer* Buttons(wxWindow* pParent, int32_t nTemplate)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    auto* ok = new CExtButton(pParent, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new CExtButton(pParent, wxID_CANCEL, "Cancel"), 0);
    AddFormatHelpButton(pParent, buttons, HelpContextOfDialog(nTemplate));
    return buttons;
}

// Accepts null, so a model may name a control the dialog does not have. Text is selected only in a
// text field, where typing then replaces the refused value; other controls just get the focus.
void FocusBack(wxWindow* w)
{
    if (!w)
        return;
    w->SetFocus();
    if (auto* t = dynamic_cast<wxTextCtrl*>(w))
        t->SelectAll();
}

} // namespace

// ---- Export MVACDF --------------------------------------------------------------------------------

CMvaCdfExportDlgWx::CMvaCdfExportDlgWx(wxWindow* pParent, CMvaCdfExportDlg& model)
    : CExtDialog(pParent, wxID_ANY, "Export MVACDF"), m_Model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(SetsGroup(this, model, IDC_MCDF_SAMSET, IDC_MCDF_DEFINE_SAM, IDC_MCDF_VARSET,
                       IDC_MCDF_DEFINE_VAR, "&Variable set:"),
             0, wxEXPAND | wxALL, 8);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Global Attributes");
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    // Label and id belong together by position k. The bound is written out here, while
    // TransferDataFromWindow walks the whole id array, so a further attribute needs this number
    // raised too, or it gets no field and is skipped at OK.
    for (size_t k = 0; k < 6; ++k) {
        grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, kMvaCdfAttrLabels[k]), 0,
                  wxALIGN_CENTER_VERTICAL);
        auto* e = new CExtEdit(box->GetStaticBox(), Id(kMvaCdfAttrIds[k]), "", wxDefaultPosition,
                               wxSize(FromDIP(200), -1));
        e->SetMaxLength(255);
        e->SetRequestOnLeave(false);
        // ChangeValue sets the text without sending a text event, so filling the field does not
        // look like typing.
        e->ChangeValue(wxString::FromUTF8(model.GetText(kMvaCdfAttrIds[k])));
        grid->Add(e, 1, wxEXPAND);
    }
    box->Add(grid, 1, wxEXPAND | wxALL, 4);
    box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, kMvaCdfRequiredNote), 0,
             wxLEFT | wxRIGHT | wxBOTTOM, 4);
    top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(Buttons(this, 19021), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
}

// Takes the number before Id maps it and returns null if the dialog has no such control.
wxWindow* CMvaCdfExportDlgWx::Window(int nId) const
{
    return FindWindow(Id(nId));
}

// The attribute texts reach the model only here, as UTF-8, and must do so before Ok judges them.
// The two set selections are there already through the combo handlers. A refusal and an exception
// both return false, which keeps the dialog open with the entries intact.
bool CMvaCdfExportDlgWx::TransferDataFromWindow()
{
    try {
        for (int n : kMvaCdfAttrIds)
            if (auto* t = dynamic_cast<wxTextCtrl*>(Window(n)))
                m_Model.SetText(n, t->GetValue().utf8_string());
        if (m_Model.Ok())
            return true;
        FocusBack(Window(m_Model.GetFocus()));
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
    }
    return false;
}

// ---- Export Matlab ---------------------------------------------------------------------------------

CMatlabExportDlgWx::CMatlabExportDlgWx(wxWindow* pParent, CMatlabExportDlg& model)
    : CExtDialog(pParent, wxID_ANY, "Export Matlab"), m_Model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(SetsGroup(this, model, IDC_MLX_SAMSET, IDC_MLX_DEFINE_SAM, IDC_MLX_VARSET, IDC_MLX_DEFINE_VAR,
                       "&Variable set:"),
             0, wxEXPAND | wxALL, 8);
    auto* names = new CExtCheckBox(this, Id(IDC_MLX_NAMES), "&Export sample and variable names");
    names->SetValue(model.GetNames());
    names->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { m_Model.SetNames(e.IsChecked()); });
    // The file format group is there but hidden: one format is written.
    auto* contents =
        new wxStaticBoxSizer(new wxStaticBox(this, Id(IDC_MLX_CONTENTS), "Contents"), wxHORIZONTAL);
    wxWindow* pContents = contents->GetStaticBox();
    auto* formatLabel = new wxStaticText(pContents, Id(IDC_MLX_FORMAT_LABEL), "&File format:");
    auto* format =
        new CExtComboBox(pContents, Id(IDC_MLX_FORMAT), wxDefaultPosition, wxSize(FromDIP(120), -1));
    // Items are added in the order of FileFormats, so the position in the list is the same index
    // the model takes and gives as its file format.
    for (size_t i = 0; i < CMatlabExportDlg::FileFormats().size(); ++i)
        format->AddItem(CMatlabExportDlg::FileFormats()[i], long(i));
    format->SetSelection(model.GetFileFormat());
    format->Bind(wxEVT_COMBOBOX,
                 [this, format](wxCommandEvent&) { m_Model.SetFileFormat(format->GetSelection()); });
    contents->Add(formatLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    contents->Add(format, 0);
    top->Add(contents, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    for (int n : {IDC_MLX_CONTENTS, IDC_MLX_FORMAT_LABEL, IDC_MLX_FORMAT})
        if (wxWindow* w = FindWindow(Id(n)))
            w->Show(model.IsShown(n));
    // This must follow the loop above, as it hides the whole group whatever the model said about
    // its single controls. Hiding it through the sizer also takes it out of the layout, so the
    // fitted dialog has no gap where the group would be.
    top->Show(contents, false);
    top->Add(names, 0, wxLEFT | wxRIGHT, 8);
    top->Add(Buttons(this, 19020), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
}

wxWindow* CMatlabExportDlgWx::Window(int nId) const
{
    return FindWindow(Id(nId));
}

// Nothing is read here, because each control has a handler that stores its change at once. A
// control added without such a handler would have to be read before Ok.
bool CMatlabExportDlgWx::TransferDataFromWindow()
{
    try {
        if (m_Model.Ok())
            return true;
        FocusBack(Window(m_Model.GetFocus()));
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
    }
    return false;
}

// ---- Import Matlab ---------------------------------------------------------------------------------

CMatlabImportDlgWx::CMatlabImportDlgWx(wxWindow* pParent, CMatlabImportDlg& model)
    : CExtDialog(pParent, wxID_ANY, "Import Matlab"), m_Model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxStaticText(this, wxID_ANY,
                                  "Select matlab matrices to be imported as data, sample names and variable "
                                  "names. To disable import of names, select the '(none)' item.");
    // Wrapped before the dialog is fitted; as a single line this text would set the dialog's
    // width.
    text->Wrap(FromDIP(380));
    top->Add(text, 0, wxALL, 8);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    const std::pair<int, const char*> lists[] = {{IDC_MLI_DATA, "&Data:"},
                                                 {IDC_MLI_SAMNAMES, "&Sample names:"},
                                                 {IDC_MLI_VARNAMES, "&Variable names:"}};
    for (const auto& [n, label] : lists) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* c = new CExtComboBox(this, Id(n), wxDefaultPosition, wxSize(FromDIP(240), -1));
        grid->Add(c, 1, wxEXPAND);
        const int nList = n;
        // The selection is stored first because ShowLists clears and refills all three combos,
        // this one included, from the model. Only a new data matrix causes that, since the entries
        // offered for names may then differ; a choice of names is just stored.
        c->Bind(wxEVT_COMBOBOX, [this, c, nList](wxCommandEvent&) {
            m_Model.SetSelection(nList, c->GetSelection());
            if (nList == IDC_MLI_DATA)
                ShowLists();
        });
    }
    top->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(Buttons(this, 19022), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);
    // The combos were created empty and are found by id, so this has to wait until all three
    // exist.
    ShowLists();
}

wxWindow* CMatlabImportDlgWx::Window(int nId) const
{
    return FindWindow(Id(nId));
}

// Rebuilds each list from the model and drops what the combos showed before. The selection passes
// between combo and model as the combo's own selection number, not as the entry's nIndex.
void CMatlabImportDlgWx::ShowLists()
{
    for (int n : {IDC_MLI_DATA, IDC_MLI_SAMNAMES, IDC_MLI_VARNAMES}) {
        auto* c = dynamic_cast<CExtComboBox*>(Window(n));
        if (!c)
            continue;
        c->Clear();
        for (const auto& e : m_Model.GetEntries(n))
            c->AddItem(e.sText, e.nIndex);
        // A negative selection means none, and the combo just cleared is then left without one.
        if (m_Model.GetSelection(n) >= 0)
            c->SetSelection(m_Model.GetSelection(n));
    }
}

// There is no refusal here: the selections are already in the model, Ok completes the choice, and
// the dialog closes.
bool CMatlabImportDlgWx::TransferDataFromWindow()
{
    m_Model.Ok();
    return true;
}

// ---- choosers ----------------------------------------------------------------------------------------

bool CWxMvaCdfChooser::ChooseExport(CRawData& doc, CScopeInfo* pScope, SMvaCdfExportChoice& choice)
{
    // The choice is handed to the model by its constructor and nothing is copied back below, so
    // the model is the only way a result reaches the caller.
    CMvaCdfExportDlg model(doc, pScope, choice);
    model.Open();
    CMvaCdfExportDlgWx dlg(ActiveParent(), model);
    dlg.CentreOnParent();
    return dlg.ShowModal() == wxID_OK;
}

bool CWxMatlabChooser::ChooseImport(const std::vector<CMatlabMatrixInfo>& data,
                                    const std::vector<CMatlabMatrixInfo>& texts, SMatlabImportChoice& choice)
{
    // Without a data matrix there is nothing to choose, and the caller gets the same false as on
    // Cancel with no dialog shown. An empty list of texts does not stop the dialog.
    if (data.empty())
        return false;
    CMatlabImportDlg model(data, texts, choice);
    model.Open();
    CMatlabImportDlgWx dlg(ActiveParent(), model);
    dlg.CentreOnParent();
    return dlg.ShowModal() == wxID_OK;
}

bool CWxMatlabChooser::ChooseExport(CRawData& doc, CScopeInfo* pScope, std::string& sSamSet,
                                    std::string& sVarSet, bool& bNames)
{
    CMatlabExportDlg model(doc, pScope, sSamSet, sVarSet, bNames);
    model.Open();
    CMatlabExportDlgWx dlg(ActiveParent(), model);
    dlg.CentreOnParent();
    return dlg.ShowModal() == wxID_OK;
}
