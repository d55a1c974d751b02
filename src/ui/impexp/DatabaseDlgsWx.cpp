/*
 * Shows two database dialogs over models that hold the user's choices, and runs them modally for
 * the database client. The constructors fill the controls from the model. On OK, wxWidgets calls
 * TransferDataFromWindow, which writes the controls back and lets the model's Ok decide whether
 * the dialog may close. The dialogs keep the model by reference, so the prompt creates the model
 * first and reads the result from it after ShowModal.
 */
#include "ui/impexp/DatabaseDlgsWx.h"

#include "appcore/AppCommands.h"
#include "base/ErrorMsg.h"
#include "ui/controls/ExtControls.h"
#include "ui/impexp/FormatHelpWx.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

wxSizer* OkCancel(wxWindow* pParent)
{
    // The database prompt has no template of its own: the exchange dialogs' context.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The spacer takes the spare width, which keeps the buttons at the right edge when the dialog
    // is wider than the row.
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(pParent, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(pParent, wxID_CANCEL, "Cancel"), 0);
    AddFormatHelpButton(pParent, buttons, appcmd::HELP_CONTEXT_EXCHANGE_DIALOGS_FIRST);
    return buttons;
}

} // namespace

CDBConnectDlgWx::CDBConnectDlgWx(wxWindow* pParent, CDBConnectDlg& model)
    : wxDialog(pParent, wxID_ANY, "Connect to Database"), m_Model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    // wxRB_GROUP starts the group; m_pUseText is created later without the flag and so joins it,
    // which makes the two exclusive.
    m_pUseSource =
        new wxRadioButton(this, wxID_ANY, "&Data source:", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pSource = new wxChoice(this, wxID_ANY);
    for (const std::string& s : model.GetDataSources())
        m_pSource->Append(Wx(s));
    // The list is filled in the model's order, so the model's index and the control's index are
    // the same number in both directions.
    m_pSource->SetSelection(model.GetDataSource());
    grid->Add(m_pUseSource, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pSource, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "&User name:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 20);
    m_pUser = new wxTextCtrl(this, wxID_ANY);
    grid->Add(m_pUser, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "&Password:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 20);
    m_pPassword = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    grid->Add(m_pPassword, 1, wxEXPAND);
    m_pUseText = new wxRadioButton(this, wxID_ANY, "&Connection text:");
    m_pText =
        new wxTextCtrl(this, wxID_ANY, Wx(model.GetConnectionText()), wxDefaultPosition, wxSize(380, -1));
    grid->Add(m_pUseText, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_pText, 1, wxEXPAND);
    top->Add(grid, 0, wxEXPAND | wxALL, 10);
    top->Add(OkCancel(this), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    m_pUseSource->SetValue(!model.IsUseText());
    m_pUseText->SetValue(model.IsUseText());
    // One handler serves both radios: the state of m_pUseText alone tells which was chosen.
    auto kind = [this](wxCommandEvent&) {
        m_Model.SetUseText(m_pUseText->GetValue());
        ShowState();
    };
    m_pUseSource->Bind(wxEVT_RADIOBUTTON, kind);
    m_pUseText->Bind(wxEVT_RADIOBUTTON, kind);
    // With no data sources the user cannot switch to this choice, and the connection text remains.
    m_pUseSource->Enable(!model.GetDataSources().empty());
    ShowState();
}

// The model decides which fields are usable; this runs once after construction and again after a
// radio change.
void CDBConnectDlgWx::ShowState()
{
    m_pSource->Enable(m_Model.IsEnabled(CDBConnectDlg::kDataSource));
    m_pUser->Enable(m_Model.IsEnabled(CDBConnectDlg::kUser));
    m_pPassword->Enable(m_Model.IsEnabled(CDBConnectDlg::kPassword));
    m_pText->Enable(m_Model.IsEnabled(CDBConnectDlg::kText));
}

// Returning false keeps the dialog open. An exception from the model is reported here and counts
// as a refusal, so the user can correct the entry.
bool CDBConnectDlgWx::TransferDataFromWindow()
{
    try {
        m_Model.SetUseText(m_pUseText->GetValue());
        // With nothing selected this passes wxNOT_FOUND, which is -1.
        m_Model.SetDataSource(m_pSource->GetSelection());
        m_Model.SetUser(m_pUser->GetValue().utf8_string());
        m_Model.SetPassword(m_pPassword->GetValue().utf8_string());
        m_Model.SetConnectionText(m_pText->GetValue().utf8_string());
        if (m_Model.Ok())
            return true;
        // The cast gives both branches a common pointer type. A focus field other than kText leads
        // to the source list.
        wxWindow* w =
            m_Model.GetFocusField() == CDBConnectDlg::kText ? static_cast<wxWindow*>(m_pText) : m_pSource;
        w->SetFocus();
        return false;
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
        return false;
    }
}

CDBQueryDlgWx::CDBQueryDlgWx(wxWindow* pParent, CDBQueryDlg& model)
    : wxDialog(pParent, wxID_ANY, "Database Query", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Model(model)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, "&Query:"), 0, wxLEFT | wxTOP | wxRIGHT, 10);
    m_pQuery = new wxTextCtrl(this, wxID_ANY, Wx(model.GetQuery()), wxDefaultPosition, wxSize(420, 120),
                              wxTE_MULTILINE);
    top->Add(m_pQuery, 1, wxEXPAND | wxALL, 10);
    top->Add(OkCancel(this), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
}

bool CDBQueryDlgWx::TransferDataFromWindow()
{
    m_Model.SetQuery(m_pQuery->GetValue().utf8_string());
    if (m_Model.Ok())
        return true;
    m_pQuery->SetFocus();
    return false;
}

// The model is new for each call, so a user name or password typed earlier is not offered again.
// Cancel leaves sConnection untouched; OK with an empty connection assigns it but still returns
// false.
bool CWxDBClientPrompt::AskConnection(std::string& sConnection)
{
    CDBConnectDlg model(VeltDBClientNs::ListDataSources());
    CDBConnectDlgWx dlg(ActiveParent(), model);
    dlg.CentreOnParent();
    if (dlg.ShowModal() != wxID_OK)
        return false;
    sConnection = model.GetConnection();
    return !sConnection.empty();
}

bool CWxDBClientPrompt::AskQuery(std::string& sQuery)
{
    CDBQueryDlg model(m_sLastQuery);
    CDBQueryDlgWx dlg(ActiveParent(), model);
    dlg.CentreOnParent();
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // The remembered query changes on OK alone, so a cancelled edit leaves the previous one to be
    // offered next time.
    sQuery = m_sLastQuery = model.GetQuery();
    return true;
}
