/*
 * Shows two modal dialogs whose state lives in their models: input is passed to the model, then
 * the widgets are rewritten from it, by Sync in the variance dialog and by Fill in the
 * transformation dialog. Both hold the model by reference, so it must outlive the window. The
 * installer at the end gives the model classes callbacks that open these windows, and wx results
 * are turned into plat::IDOK or plat::IDCANCEL on the way back.
 */
#include "ui/setup/PredSheetsWx.h"

#include "platform/UserHooks.h"
#include "results/ResData.h"
#include "setup/PredDlg.h"
#include "ui/controls/ExtControls.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/filedlg/PanelDialogsWx.h"
#include "ui/setup/OptionDlgsWx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// Splits at each bar and keeps empty fields, so "a||b" gives "a", "" and "b". The tail is added
// after the loop, hence the result has at least one element.
std::vector<std::string> Columns(const std::string& s)
{
    std::vector<std::string> out;
    size_t b = 0;
    for (size_t e = s.find('|'); e != std::string::npos; b = e + 1, e = s.find('|', b))
        out.push_back(s.substr(b, e - b));
    out.push_back(s.substr(b));
    return out;
}

} // namespace

// --- explained variance ----------------------------------------------------------------------------

CVarianceDlgWx::CVarianceDlgWx(wxWindow* pParent, CVarianceDlg& model)
    : wxDialog(pParent, wxID_ANY, "Variance", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->Add(new wxStaticText(this, wxID_ANY, "Model &Name:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pModels = new wxChoice(this, IDC_VAR_MODEL);
    grid->Add(m_pModels, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Suggested Number of PCs:"), 0, wxALIGN_CENTER_VERTICAL);
    m_pSuggested = new wxTextCtrl(this, IDC_VAR_SUGGESTED, "", wxDefaultPosition, wxSize(FromDIP(50), -1));
    m_pSuggested->Enable(false);
    grid->Add(m_pSuggested, 0);
    m_pNumLabel = new wxStaticText(this, IDC_VAR_NUMPCS_LABEL, "Number of PCs to &Use:");
    grid->Add(m_pNumLabel, 0, wxALIGN_CENTER_VERTICAL);
    m_pNumPCs = new wxTextCtrl(this, IDC_VAR_NUMPCS, "", wxDefaultPosition, wxSize(FromDIP(50), -1));
    // Typing stops at two characters, so 99 is the largest number a user can enter.
    m_pNumPCs->SetMaxLength(2);
    grid->Add(m_pNumPCs, 0);
    grid->AddGrowableCol(1);
    top->Add(grid, 0, wxEXPAND | wxALL, 10);

    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    m_pTitle = new wxTextCtrl(this, IDC_VAR_TITLE, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_pTitle->Enable(false);
    titleRow->Add(m_pTitle, 1, wxRIGHT, 6);
    m_pPercent = new wxButton(this, IDC_VAR_PERCENT, "%", wxDefaultPosition, wxSize(FromDIP(40), -1));
    titleRow->Add(m_pPercent, 0);
    top->Add(titleRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    m_pTable = new wxListCtrl(this, IDC_VAR_LIST, wxDefaultPosition, wxSize(FromDIP(420), FromDIP(220)),
                              wxLC_REPORT | wxLC_SINGLE_SEL);
    m_pTable->AppendColumn("PC", wxLIST_FORMAT_RIGHT, FromDIP(50));
    m_pTable->AppendColumn("Calibration X", wxLIST_FORMAT_RIGHT, FromDIP(90));
    m_pTable->AppendColumn("Calibration Y", wxLIST_FORMAT_RIGHT, FromDIP(90));
    m_pTable->AppendColumn("Validation X", wxLIST_FORMAT_RIGHT, FromDIP(90));
    m_pTable->AppendColumn("Validation Y", wxLIST_FORMAT_RIGHT, FromDIP(90));
    top->Add(m_pTable, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);

    // The model is asked first. On 0 the new choice is not passed on: Sync puts the combo back to
    // the model's selection and the focus goes to the number field. Otherwise the index is stored
    // before OnSelChangeModel, which takes no argument.
    m_pModels->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (m_model.OnPerformAction() == 0) {
            Sync();
            m_pNumPCs->SetFocus();
            return;
        }
        m_model.Controls().UserSetCurSel(0, IDC_VAR_MODEL, m_pModels->GetSelection());
        m_model.OnSelChangeModel();
        Sync();
    });
    m_pPercent->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.OnTogglePercent();
        Sync();
    });
    m_pNumPCs->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_bSyncing)
            m_model.Controls().UserSetText(0, IDC_VAR_NUMPCS, std::string(m_pNumPCs->GetValue().utf8_str()));
    });
    m_pNumPCs->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        // Without Skip the native text control would miss its own handling of the focus loss.
        e.Skip();
        m_model.OnKillFocusNumPCs();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    // wxWidgets turns Escape and the title bar's close button into a click on Cancel, so the model
    // hears of those too.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            m_model.OnCancel();
            EndModal(wxID_CANCEL);
        },
        wxID_CANCEL);
    Sync();
    CentreOnParent();
}

// Accepts the dialog numbers 1 and 2 for OK and Cancel besides the control ids; null when no such
// window exists.
wxWindow* CVarianceDlgWx::FindControl(int nId) const
{
    return FindWindow(nId == 1 ? wxID_OK : nId == 2 ? wxID_CANCEL : nId);
}

void CVarianceDlgWx::OnOk()
{
    m_model.Controls().UserSetText(0, IDC_VAR_NUMPCS, std::string(m_pNumPCs->GetValue().utf8_str()));
    // Enter presses OK without moving the focus, so no kill-focus event has run the field's check;
    // it is run here by hand.
    if (m_pNumPCs->IsEnabled() && m_pNumPCs->HasFocus())
        m_model.OnKillFocusNumPCs();
    if (m_model.OnOK()) {
        EndModal(wxID_OK);
        return;
    }
    // A refused OK leaves the dialog open, showing the model's current state.
    Sync();
    m_pNumPCs->SetFocus();
}

// One-way copy from model to widgets; call it after each model change that should show.
void CVarianceDlgWx::Sync()
{
    m_bSyncing = true;
    const CControlSupport& c = m_model.Controls();
    if (const SControlState* s = c.Get(0, IDC_VAR_MODEL)) {
        // Entries are compared by count alone, so a refill happens only when the number of models
        // differs. Clear also drops the selection, which the next test then restores.
        if (m_pModels->GetCount() != s->items.size()) {
            m_pModels->Clear();
            for (const SComboItem& it : s->items)
                m_pModels->Append(Wx(it.sText));
        }
        if (m_pModels->GetSelection() != s->nCurSel)
            m_pModels->SetSelection(s->nCurSel);
        m_pModels->Enable(s->bEnabled);
    }
    // ChangeValue, unlike SetValue, sends no text event, so nothing echoes back to the model.
    m_pSuggested->ChangeValue(Wx(c.GetText(0, IDC_VAR_SUGGESTED)));
    m_pNumPCs->ChangeValue(Wx(c.GetText(0, IDC_VAR_NUMPCS)));
    m_pNumPCs->Enable(c.IsEnabled(0, IDC_VAR_NUMPCS));
    m_pNumPCs->Show(c.IsVisible(0, IDC_VAR_NUMPCS));
    m_pNumLabel->Show(c.IsVisible(0, IDC_VAR_NUMPCS_LABEL));
    m_pTitle->ChangeValue(Wx(c.GetText(0, IDC_VAR_TITLE)));
    // The enabled state of this one control decides both Y headings: when it is off they read
    // "Calibration Y (none)" and "Validation Y (none)".
    const bool bY = c.IsEnabled(0, IDC_VAR_CAL_Y);
    for (int col : {2, 4}) {
        wxListItem head;
        head.SetMask(wxLIST_MASK_TEXT);
        head.SetText(wxString(col == 2 ? "Calibration Y" : "Validation Y") + (bY ? "" : " (none)"));
        m_pTable->SetColumn(col, head);
    }
    m_pTable->DeleteAllItems();
    const std::vector<std::string> lines = m_model.GetLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        // A line such as "1|80|75|70|60" fills one row: "1" creates it, the other parts go to
        // columns 1 to 4. Further parts are dropped, missing ones leave blank cells.
        const std::vector<std::string> cols = Columns(lines[i]);
        const long row = m_pTable->InsertItem(static_cast<long>(i), Wx(cols.empty() ? "" : cols[0]));
        for (size_t k = 1; k < cols.size() && k < 5; ++k)
            m_pTable->SetItem(row, static_cast<int>(k), Wx(cols[k]));
    }
    // Showing or hiding the number field changes the space the sizer has to share out.
    Layout();
    m_bSyncing = false;
}

// --- transformation selection --------------------------------------------------------------------

CSelectTransDlgWx::CSelectTransDlgWx(wxWindow* pParent, CSelectTransDlg& model)
    : wxDialog(pParent, wxID_ANY, Wx(model.m_sCaption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Time              User   Action"), 0, wxLEFT | wxTOP, 10);
    // Window ids stay below 32767 in this toolkit: the controls carry their numbers as names.
    m_pList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(FromDIP(520), FromDIP(200)), 0, nullptr,
                            wxLB_EXTENDED | wxLB_HSCROLL, wxDefaultValidator, "52064");
    top->Add(m_pList, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* all = new wxButton(this, wxID_ANY, "Select &All", wxDefaultPosition, wxDefaultSize, 0,
                             wxDefaultValidator, "52014");
    auto* none = new wxButton(this, wxID_ANY, "Select &None", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "52004");
    auto* path = new wxButton(this, wxID_ANY, "Set MSC &Path", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "52125");
    buttons->Add(all, 0, wxRIGHT, 6);
    buttons->Add(none, 0, wxRIGHT, 6);
    buttons->Add(path, 0);
    top->Add(buttons, 0, wxLEFT | wxRIGHT, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    // Hidden after the fit, so the window keeps the size worked out with the buttons in place.
    if (model.m_bViewOnly)
        for (wxWindow* w :
             {static_cast<wxWindow*>(all), static_cast<wxWindow*>(none), static_cast<wxWindow*>(path)})
            w->Hide();
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.SelectAll(true);
        Fill();
    });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_model.SelectAll(false);
        Fill();
    });
    path->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Fill empties the list, so picks not yet in the model would be lost without this.
        TakeSelection();
        m_model.OnSetMSCPath();
        Fill();
    });
    // The picks are stored before the model decides; false keeps the dialog open. Cancel has no
    // handler, so wxDialog closes itself without reading the list.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            TakeSelection();
            if (m_model.OnOK())
                EndModal(wxID_OK);
        },
        wxID_OK);
    Fill();
    CentreOnParent();
}

// Row i must stand for entry i, since TakeSelection reads the rows back by index; the list is
// therefore unsorted.
void CSelectTransDlgWx::Fill()
{
    m_pList->Clear();
    const auto& entries = m_model.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::vector<std::string> cols = Columns(entries[i].sText);
        std::string line;
        // Joins the fields with three spaces: "a|b|c" becomes "a   b   c".
        for (size_t k = 0; k < cols.size(); ++k)
            line += (k ? "   " : "") + cols[k];
        m_pList->Append(Wx(line));
        // In a wxLB_EXTENDED list this adds to the selection instead of replacing it.
        if (entries[i].bSelected)
            m_pList->SetSelection(static_cast<int>(i));
    }
}

void CSelectTransDlgWx::TakeSelection()
{
    // Writes the unselected entries as well, so a deselected one is cleared in the model.
    for (size_t i = 0; i < m_model.GetEntries().size(); ++i)
        m_model.SelectEntry(i, m_pList->IsSelected(static_cast<int>(i)));
}

// --- installation -----------------------------------------------------------------------------------

void InstallPredictionSheetsWx()
{
    RegisterPredictionSheet();
    SPredDialogs d;
    // ActiveParent is asked at each call, not at installation. On cancel rsPath stays as it was;
    // on success only the first chosen path is used, so the list must not be empty then.
    d.findModel = [](const std::string& sTitle, const std::string& sFolder, const SModelPrefs& prefs,
                     std::string& rsPath) {
        std::vector<std::string> paths;
        if (!ChooseModelFiles(ActiveParent(), sTitle, prefs, sFolder, paths))
            return static_cast<int>(plat::IDCANCEL);
        rsPath = paths.front();
        return static_cast<int>(plat::IDOK);
    };
    // The mask goes in as the limits to offer, with 0 for the disabled ones; the dialog works on
    // the caller's limits object.
    d.warningLimits = [](unsigned nMask, CObjectWarnLimits& limits) {
        return ShowWarningLimitDlg(ActiveParent(), nMask, 0, &limits) == wxID_OK
                   ? static_cast<int>(plat::IDOK)
                   : static_cast<int>(plat::IDCANCEL);
    };
    CPredDlg::SetDialogs(d);
    // The window lives only for the call, while the model stays with the caller. Any result but
    // wxID_OK counts as cancel.
    CVarianceDlg::SetRunner([](CVarianceDlg& m) {
        CVarianceDlgWx dlg(ActiveParent(), m);
        return dlg.ShowModal() == wxID_OK ? static_cast<int>(plat::IDOK) : static_cast<int>(plat::IDCANCEL);
    });
    CSelectTransDlg::SetRunner([](CSelectTransDlg& m) {
        CSelectTransDlgWx dlg(ActiveParent(), m);
        return dlg.ShowModal() == wxID_OK ? static_cast<int>(plat::IDOK) : static_cast<int>(plat::IDCANCEL);
    });
    CSelectTransDlg::SetFolderAsker([](const std::string& sCaption, std::string& rsFolder) {
        return ChooseFolder(ActiveParent(), sCaption, rsFolder);
    });
}
