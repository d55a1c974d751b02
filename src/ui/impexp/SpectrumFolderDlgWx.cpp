/*
 * Runs the folder dialog of the spectrum imports, with columns, check boxes and info area built
 * from the model's layout. A folder typed, browsed or switched by kind goes to the model, and
 * FillList then rebuilds the rows. Selection events are gathered into one SyncSelection, which
 * hands the rows to the model and shows its answer through ShowState. Two flags keep this from
 * looping: m_bApplying silences events caused by the dialog itself, and m_bSyncPending allows one
 * waiting sync at a time. The caller's choice is written only after OK.
 */
#include "ui/impexp/SpectrumFolderDlgWx.h"

#include "appcore/AppCommands.h"
#include "base/ErrorMsg.h"
#include "scopes/ScopeDlgs.h"
#include "ui/filedlg/PanelDialogsWx.h"
#include "ui/impexp/FormatHelpWx.h"
#include "ui/impexp/ReportListWx.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace {

/// The help context of a format's dialog: its template's, or the one the format names.
int32_t SpectrumDialogHelpContext(ESpectrumFormat f)
{
    // There is no default case, so a compiler can warn when a new format is not handled. Formats
    // that break out share the general context below.
    switch (f) {
    case ESpectrumFormat::Jcamp:
        return 4107;
    case ESpectrumFormat::Grams:
        return HelpContextOfDialog(19000);
    case ESpectrumFormat::GuidedWave:
        return HelpContextOfDialog(19023);
    case ESpectrumFormat::Spectral:
        return 4110;
    case ESpectrumFormat::F3d:
        break;
    }
    return appcmd::HELP_CONTEXT_EXCHANGE_DIALOGS_FIRST;
}

wxString Wx(const std::string& s)
{
    return wxString::FromUTF8(s);
}

/// A heading on one line ("Ex\nStart" reads "Ex Start").
wxString Heading(const std::string& s)
{
    wxString h = Wx(s);
    h.Replace("\n", " ");
    return h;
}

} // namespace

CSpectrumFolderDlgWx::CSpectrumFolderDlgWx(wxWindow* pParent, CSpectrumFolderDlg& model)
    : CExtDialog(pParent, wxID_ANY, Wx(model.Layout().sCaption), wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Model(model)
{
    const SSpectrumDlgLayout& layout = model.Layout();
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    folderRow->Add(new wxStaticText(this, FormatCtrlId(IDC_SPF_LOOKIN), "&Look in:"), 0,
                   wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pFolder = new CExtEdit(this, FormatCtrlId(IDC_SPF_FOLDER), "", wxDefaultPosition, wxSize(360, -1),
                             wxTE_PROCESS_ENTER);
    m_pFolder->SetMaxLength(260);
    m_pFolder->ChangeValue(Wx(model.GetFolder()));
    folderRow->Add(m_pFolder, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    folderRow->Add(new CExtButton(this, FormatCtrlId(IDC_SPF_BROWSE), "&Browse..."), 0,
                   wxALIGN_CENTER_VERTICAL);
    top->Add(folderRow, 0, wxEXPAND | wxALL, 8);

    if (layout.bKinds) {
        auto* kinds = new wxBoxSizer(wxVERTICAL);
        // wxRB_GROUP starts the group and the next button, without it, joins, so choosing one
        // clears the other.
        auto* lists =
            new wxRadioButton(this, FormatCtrlId(IDC_SPF_LISTS), "Spectra with &constituents (*.CFL, *.CFD)",
                              wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        auto* spectra =
            new wxRadioButton(this, FormatCtrlId(IDC_SPF_SPECTRA), "&Spectra (*.SPC, *.CGM, ...)");
        spectra->SetValue(!model.IsGramsLists());
        lists->SetValue(model.IsGramsLists());
        kinds->Add(lists, 0, wxBOTTOM, 4);
        kinds->Add(spectra, 0);
        top->Add(kinds, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
        Bind(wxEVT_RADIOBUTTON, &CSpectrumFolderDlgWx::OnKind, this, FormatCtrlId(IDC_SPF_LISTS));
        Bind(wxEVT_RADIOBUTTON, &CSpectrumFolderDlgWx::OnKind, this, FormatCtrlId(IDC_SPF_SPECTRA));
    }

    m_pList = new wxListCtrl(this, FormatCtrlId(IDC_SPF_LIST), wxDefaultPosition, wxSize(-1, 200),
                             wxLC_REPORT | wxBORDER_SUNKEN);
    // Columns are matched to a row's texts by position alone, so the layout's columns and the
    // model's GetColumns must keep the same order.
    for (size_t c = 0; c < layout.columns.size(); ++c) {
        const SSpectrumColumn& col = layout.columns[c];
        m_pList->AppendColumn(Heading(col.sHeading), col.bRight ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
                              c == 0 ? 180 : 80);
    }
    top->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* checks = new wxBoxSizer(wxVERTICAL);
    for (const SSpectrumCheck& c : layout.checks) {
        auto* box = new CExtCheckBox(this, FormatCtrlId(c.nId), Wx(c.sLabel));
        box->SetValue(model.GetCheck(c.nId));
        checks->Add(box, 0, wxTOP, 4);
    }
    top->Add(checks, 0, wxALL, 8);

    auto* info = new wxStaticBoxSizer(wxVERTICAL, this, Wx(layout.sInfoGroup));
    if (layout.bInfoFields) {
        auto* grid = new wxFlexGridSizer(2, 4, 6);
        grid->AddGrowableCol(1);
        const char* labels[] = {"Title:", "Origin:", "Owner:", "Data formats:"};
        // The field ids are counted up from IDC_SPF_TITLE, so "Data formats:" with i = 3 gets
        // IDC_SPF_TITLE + 3. The order of the labels must also match that of the model's
        // GetInfoFields.
        for (int i = 0; i < 4; ++i) {
            grid->Add(new wxStaticText(info->GetStaticBox(), FormatCtrlId(48120 + i), labels[i]), 0,
                      wxALIGN_CENTER_VERTICAL);
            auto* field = new wxTextCtrl(info->GetStaticBox(), FormatCtrlId(IDC_SPF_TITLE + i), "",
                                         wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
            // This is a plain wxWidgets control, so it asks by itself for the waiting folder check
            // when it takes the focus. Skip lets the control's normal focus handling go on.
            field->Bind(wxEVT_SET_FOCUS, [field](wxFocusEvent& e) {
                PostPerformAction(field);
                e.Skip();
            });
            m_InfoFields.push_back(field);
            grid->Add(field, 1, wxEXPAND);
        }
        info->Add(grid, 0, wxEXPAND | wxALL, 4);
    } else {
        // Only one of the two info forms exists: here m_InfoFields stays empty, and in the other
        // branch m_pInfo stays null. ShowState relies on both.
        m_pInfo = new wxTextCtrl(info->GetStaticBox(), FormatCtrlId(IDC_SPF_INFO), "", wxDefaultPosition,
                                 wxSize(-1, 90), wxTE_READONLY | wxTE_MULTILINE);
        m_pInfo->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
            PostPerformAction(m_pInfo);
            e.Skip();
        });
        info->Add(m_pInfo, 1, wxEXPAND | wxALL, 4);
    }
    top->Add(info, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_pOk = new CExtButton(this, wxID_OK, "OK");
    m_pOk->SetDefault();
    buttons->Add(m_pOk, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0);
    AddFormatHelpButton(this, buttons, SpectrumDialogHelpContext(model.GetFormat()));
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    Bind(wxEVT_BUTTON, &CSpectrumFolderDlgWx::OnBrowse, this, FormatCtrlId(IDC_SPF_BROWSE));
    // A typed folder is checked when the focus leaves the field, and also on Enter and before
    // Browse and OK, however the focus moved.
    m_pFolder->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        // Typing only notes that the folder needs a check; PerformAction does it later, so
        // half-typed paths are not looked up.
        OnRequestAction(m_pFolder, m_pFolder->GetId());
        e.Skip();
    });
    m_pFolder->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
        // The request is repeated so that Enter checks the folder even if the text has not
        // changed. The event is not skipped, so Enter here does not go on to press OK.
        OnRequestAction(m_pFolder, m_pFolder->GetId());
        OnPerformAction();
    });
    BindReportSelection(*m_pList, &CSpectrumFolderDlgWx::OnSelection, this);
    m_pList->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        PostPerformAction(m_pList);
        e.Skip();
    });

    // Opened once the controls exist. After a reported failure the dialog still appears, with
    // whatever rows the model has.
    try {
        m_Model.Open();
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
    }
    FillList();
}

void CSpectrumFolderDlgWx::FillList()
{
    // Deleting and inserting rows can send selection events. Without the flag they would schedule
    // a sync that hands a list without its selection back to the model before ShowState has
    // restored it.
    m_bApplying = true;
    m_pList->DeleteAllItems();
    for (size_t i = 0; i < m_Model.GetCount(); ++i)
        InsertReportRow(*m_pList, long(i), m_Model.GetColumns(i));
    m_bApplying = false;
    ShowState();
}

CSpectrumFolderDlgWx::~CSpectrumFolderDlgWx()
{
    BindReportSelection(*m_pList, &CSpectrumFolderDlgWx::OnSelection, this, false);
}

void CSpectrumFolderDlgWx::OnSelection(wxListEvent& e)
{
    e.Skip();
    // Moving the selection from row 2 to row 5 can send a deselect, a select and a focus event.
    // The first schedules the sync and sets m_bSyncPending, the others return at once, and
    // SyncSelection runs a single time on the final state.
    SyncAfterListEvents(*this, m_bApplying, m_bSyncPending, [this]() { SyncSelection(); });
}

void CSpectrumFolderDlgWx::SyncSelection()
{
    // The list goes to the model and the model's answer comes back, because the model decides
    // which rows count as selected and which turn grey.
    TakeReportSelection(*m_pList, m_Model);
    ShowState();
}

void CSpectrumFolderDlgWx::ShowState()
{
    // Setting a row's state sends the same events as a click, so they are silenced while the
    // model's state is applied.
    m_bApplying = true;
    const SReportRowColours colours;
    for (long i = 0; i < m_pList->GetItemCount(); ++i)
        ShowReportRow(*m_pList, i, m_Model.IsSelected(size_t(i)), m_Model.IsGrey(size_t(i)), colours);
    m_bApplying = false;
    m_pList->Enable(m_Model.IsListEnabled());
    m_pOk->Enable(m_Model.IsOkEnabled());
    if (m_pInfo)
        m_pInfo->ChangeValue(Wx(m_Model.GetInfoText()));
    const std::vector<std::string> fields = m_Model.GetInfoFields();
    // Missing texts blank their fields: with two texts, title and origin are filled and the last
    // two are emptied, so nothing remains from an earlier selection.
    for (size_t i = 0; i < m_InfoFields.size(); ++i)
        m_InfoFields[i]->ChangeValue(i < fields.size() ? Wx(fields[i]) : wxString());
}

int CSpectrumFolderDlgWx::PerformAction(int nActionId, bool& bHandled)
{

    if (nActionId != FormatCtrlId(IDC_SPF_FOLDER))
        return CExtDialog::PerformAction(nActionId, bHandled);
    bHandled = true;
    // the listed folder again keeps the rows, and with them the list's own current entry, which
    // a Shift-click extends from
    const uint32_t nListed = m_Model.GetListVersion();
    const bool bOk = m_Model.ValidateFolder(m_pFolder->GetValue().utf8_string());
    if (m_Model.GetListVersion() != nListed)
        FillList();
    else
        ShowState();
    // Deferred because the focus may be on its way to another control right now, and setting it at
    // once could be undone by that move.
    if (!bOk)
        m_pFolder->CallAfter([f = m_pFolder]() { f->SetFocus(); });
    // Zero stands for a refused folder; OnBrowse stops on it.
    return bOk ? 1 : 0;
}

void CSpectrumFolderDlgWx::OnBrowse(wxCommandEvent&)
{

    try {
        // A folder typed but not yet checked is settled first, so that browsing starts from it. If
        // it is refused, the folder chooser does not open.
        if (OnPerformAction() == 0)
            return;
        std::string sFolder = m_Model.GetFolder();
        if (!ChooseFolder(this, m_Model.Layout().sBrowseTitle, sFolder))
            return;
        m_Model.Browse(sFolder);
        // Shows the folder as the model holds it. ChangeValue sends no text event, so this does
        // not request another check.
        m_pFolder->ChangeValue(Wx(m_Model.GetFolder()));
        FillList();
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
    }
}

void CSpectrumFolderDlgWx::OnKind(wxCommandEvent& e)
{
    try {
        // Both radio buttons share this handler, and the id tells which was chosen. The rows are
        // rebuilt because the kind of file listed has changed.
        m_Model.SetGramsLists(e.GetId() == FormatCtrlId(IDC_SPF_LISTS));
        FillList();
    } catch (const std::exception& ex) {
        ReportCaughtException("Cannot Proceed", ex);
    }
}

bool CSpectrumFolderDlgWx::TransferDataFromWindow()
{
    try {
        // The check boxes have no handlers of their own, so their values must be read here before
        // Ok. The folder and the selection have reached the model earlier.
        for (const SSpectrumCheck& c : m_Model.Layout().checks)
            if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(FormatCtrlId(c.nId))))
                m_Model.SetCheck(c.nId, box->GetValue());
        return m_Model.Ok();
    } catch (const std::exception& e) {
        ReportCaughtException("Cannot Proceed", e);
        return false;
    }
}

bool RunSpectrumFolderDialog(ESpectrumFormat f, CSpectrumImportChoice& choice)
{
    CSpectrumFolderDlg model(f);
    CSpectrumFolderDlgWx dlg(ActiveParent(), model);
    dlg.CentreOnParent();
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // On Cancel the caller's choice is untouched. After OK it is replaced even when no file was
    // selected, and the result is then false all the same, so callers must go by the return value.
    choice = model.GetChoice();
    return !choice.asFiles.empty();
}
