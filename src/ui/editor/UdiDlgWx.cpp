/*
 * Shows the registered import libraries in a modal dialog and hands the chosen one, with its
 * listed hash, to the import handler. The dialog keeps its state in a model: a selection updates
 * the model, which then decides the info text and whether Import is enabled. Import stores the
 * location in the model before the dialog closes, and the installed chooser reads it from there.
 * The Help action is kept apart from any dialog, so it can be set before one exists.
 */
#include "ui/editor/UdiDlgWx.h"

#include "appcore/AppCommands.h"
#include "appcore/AppCore.h"
#include "store/System.h"
#include "udplugin/UdiHandlers.h"
#include "ui/controls/ExtControls.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace {

// The setter and the Help button share this one function through the reference; it is empty until
// set, and the button then does nothing.
std::function<void(int32_t)>& HelpFn()
{
    static std::function<void(int32_t)> f;
    return f;
}

// The multi-line box breaks lines at "\n" alone.
wxString Lines(std::string s)
{
    // Erasing one character at the match drops just the carriage return: in "a\r\nb" the match is
    // at 1, leaving "a\nb". A lone carriage return stays.
    for (std::size_t n; (n = s.find("\r\n")) != std::string::npos;)
        s.erase(n, 1);
    return wxString::FromUTF8(s);
}

} // namespace

CUDIDlg::CUDIDlg(wxWindow* pParent, const CUDIDllList& list)
    : wxDialog(pParent, wxID_ANY, "User Defined Import (UDI)"), m_model(list)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_pImport = new wxButton(this, IDC_UDIDLG_IMPORT, "Import");
    m_pImport->Disable();
    buttons->Add(m_pImport, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_HELP, "Help"));

    auto* select = new wxStaticBoxSizer(wxVERTICAL, this, "Select UDI");
    m_pList = new wxListBox(select->GetStaticBox(), IDC_UDIDLG_LIST, wxDefaultPosition, wxSize(220, 160));
    // Entries are appended in the model's order, so a list index can be passed to the model as it
    // is.
    for (const auto& e : m_model.Entries())
        m_pList->Append(wxString::FromUTF8(e.sTitle));
    select->Add(m_pList, 1, wxEXPAND | wxALL, 4);

    auto* info = new wxStaticBoxSizer(wxVERTICAL, this, "UDI Info");
    m_pInfo = new wxTextCtrl(info->GetStaticBox(), IDC_UDIDLG_INFO, "", wxDefaultPosition, wxSize(300, 160),
                             wxTE_MULTILINE | wxTE_READONLY);
    info->Add(m_pInfo, 1, wxEXPAND | wxALL, 4);

    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    boxes->Add(select, 1, wxEXPAND | wxRIGHT, 8);
    boxes->Add(info, 1, wxEXPAND);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(boxes, 1, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);

    // The toolkit selects the list's first entry when the list takes the focus as the dialog
    // shows; only what the user selects once the dialog is up counts as a choice.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        e.Skip();
        // Idle events may come before the dialog is shown; clearing the selection then would be
        // too early. The flag makes this run once, or it would keep wiping the user's choice.
        if (m_bReady || !IsShown())
            return;
        m_pList->SetSelection(wxNOT_FOUND);
        m_bReady = true;
    });
    Bind(
        wxEVT_LISTBOX,
        [this](wxCommandEvent&) {
            if (m_bReady)
                OnSelChange();
        },
        IDC_UDIDLG_LIST);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnImport(); }, IDC_UDIDLG_IMPORT);
    Bind(
        wxEVT_BUTTON,
        [](wxCommandEvent&) {
            if (HelpFn())
                HelpFn()(appcmd::HELP_CONTEXT_UDI_IMPORT);
        },
        wxID_HELP);
}

void CUDIDlg::OnSelChange()
{
    m_model.OnSelChange(m_pList->GetSelection());
    m_pImport->Enable(m_model.IsImportEnabled());
    m_pInfo->ChangeValue(Lines(m_model.GetInfo()));
}

void CUDIDlg::OnImport()
{
    m_model.OnImport(m_pList->GetSelection());
    EndModal(wxID_OK);
}

void InstallUdiImportDialog()
{
    SetUdiLibraryChooser([](SUdiChoice& choice) {
        // Without a core or a system record the dialog still opens, over an empty list.
        static const CUDIDllList none;
        CSystem* pSystem = pAppCore ? pAppCore->GetSystem() : nullptr;
        CUDIDlg dlg(ActiveParent(), pSystem ? pSystem->GetUDIDllList() : none);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        choice.sPath = dlg.GetSelectedLocation();
        if (pAppCore && !choice.sPath.empty()) {
            const udi::HashList hashes = udi::ReadHashList(pAppCore->GetSystemDir() + udi::kHashFileName);
            auto it = hashes.find(choice.sPath);
            // The path must match a key of the hash list exactly; otherwise the hash stays empty
            // and the choice is still returned as made.
            choice.sSha256 = it == hashes.end() ? std::string() : it->second;
        }
        return true;
    });
}

void SetUdiDlgHelp(std::function<void(int32_t nContext)> help)
{
    HelpFn() = std::move(help);
}
