/*
 * Two modal dialogs edit the system's list of UDI DLLs: one adds a record, the other removes one.
 * Each dialog turns its controls into values for its model, and the model calls back into lambdas
 * given here when a change is to be made. Those lambdas run CAppCore::UpdateSystem, whose callback
 * receives the system record and a save group, so the record list and the hash list file change
 * within one update. Exceptions thrown on the way come back through the model to the button
 * handlers, which report them and leave the dialog open.
 */
#include "ui/shell/UdiDlgsWx.h"

#include "appcore/AppCommands.h"
#include "appcore/AppCore.h"
#include "base/ErrorMsg.h"
#include "numeric/Msg.h"
#include "platform/SafeSave.h"
#include "platform/UserHooks.h"
#include "store/System.h"
#include "store/UDIDllProps.h"
#include "ui/filedlg/FileChooserWx.h"
#include "ui/shell/MainFrame.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

std::string U(const wxString& s)
{
    return s.utf8_string();
}

// Looks the list up anew at each call, so the models hold a function and not a reference to one
// system's list. Without a loaded system it yields a shared empty list; that one is static because
// the caller gets a reference that must outlive the call.
const CUDIDllList& Registered(CAppCore& core)
{
    static const CUDIDllList none;
    return core.GetSystem() ? core.GetSystem()->GetUDIDllList() : none;
}

// Writes the hash list with one path changed (an empty hash removes it) into the system's group.
void SaveHashes(CAppCore& core, plat::CSafeSaveGroup& group, const std::string& sPath,
                const std::string& sSha)
{
    const std::string file = core.GetSystemDir() + udi::kHashFileName;
    udi::HashList hashes = udi::ReadHashList(file);
    if (sSha.empty())
        hashes.erase(sPath);
    else
        hashes[sPath] = sSha;
    const std::string text = udi::HashListText(hashes);
    // Adding the file to the caller's group ties it to the save that UpdateSystem is doing, rather
    // than writing the hash list on its own.
    group.Add(file, false, plat::ELinkTarget::writeThrough).File().Write(text.data(), text.size());
}

// The help book's topic of the dialog.
void Help(int32_t nContext)
{
    // Without an application object, or with a top window that is not a CMainFrame, the button
    // does nothing.
    if (auto* frame = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
        frame->GetHelp().DisplayContext(nContext);
}

} // namespace

// --- Register New UDI --------------------------------------------------------------------------

CRegisterUDIDlg::CRegisterUDIDlg(wxWindow* pParent, CAppCore& core)
    : wxDialog(pParent, wxID_ANY, "Register New UDI"), m_core(core),
      m_model([&core]() -> const CUDIDllList& { return Registered(core); },
              [](const std::string& s) { InformationMsg("%s", s.c_str()); },
              [&core](std::unique_ptr<CUDIDllProps> pRecord, const std::string& sSha) {
                  const std::string path = pRecord->GetPath();
                  // The lambda captures locals by reference and moves pRecord away, so it has to
                  // run before this call returns, and no more than once. The hashes come first: if
                  // SaveHashes throws, the record list has not been touched yet.
                  core.UpdateSystem([&](CSystem& s, plat::CSafeSaveGroup& group) {
                      SaveHashes(core, group, path, sSha);
                      s.GetUDIDllList().push_back(std::move(pRecord));
                  });
              })
{
    auto* grid = new wxFlexGridSizer(3, 6, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "UDI DLL Name"), 0, wxALIGN_CENTER_VERTICAL);
    m_pPath = new wxTextCtrl(this, IDC_UDI_PATH, "", wxDefaultPosition, wxSize(320, -1));
    m_pPath->SetMaxLength(256);
    grid->Add(m_pPath, 1, wxEXPAND);
    grid->Add(new wxButton(this, IDC_UDI_BROWSE, "Browse"));
    grid->Add(new wxStaticText(this, wxID_ANY, "Title"), 0, wxALIGN_CENTER_VERTICAL);
    m_pTitle = new wxTextCtrl(this, IDC_UDI_TITLE);
    m_pTitle->SetMaxLength(40);
    grid->Add(m_pTitle, 1, wxEXPAND);
    // An empty cell for the third column, which the rows with no Browse button leave free; without
    // it the next label would slide up into this row.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, "Description"));
    m_pDescription =
        new wxTextCtrl(this, IDC_UDI_DESCRIPTION, "", wxDefaultPosition, wxSize(-1, 90), wxTE_MULTILINE);
    grid->Add(m_pDescription, 1, wxEXPAND);
    grid->AddSpacer(0);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* reg = new wxButton(this, IDC_UDI_REGISTER, "Register");
    reg->SetDefault();
    buttons->Add(reg, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_HELP, "Help"));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRegister(); }, IDC_UDI_REGISTER);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, IDC_UDI_BROWSE);
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { Help(appcmd::HELP_CONTEXT_UDI_REGISTER); }, wxID_HELP);
}

void CRegisterUDIDlg::OnRegister()
{
    try {
        udi::SUdiEntry e{U(m_pPath->GetValue()), U(m_pTitle->GetValue()), U(m_pDescription->GetValue())};
        // The entry is passed on and then read back, so the fields show it as the model left it.
        // On false they keep what was typed. The dialog is not closed, so another DLL can follow.
        if (m_model.OnRegister(e)) {
            m_pPath->ChangeValue(W(e.sPath));
            m_pTitle->ChangeValue(W(e.sTitle));
            m_pDescription->ChangeValue(W(e.sDescription));
        }
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

void CRegisterUDIDlg::OnBrowse()
{
    wxFileDialog dlg(this, "Browse DLL", "", "", "All Files (*.so)|*.so", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    AddPlaceShortcuts(dlg);
    if (dlg.ShowModal() == wxID_OK)
        m_pPath->ChangeValue(dlg.GetPath());
}

// --- UnRegister UDI ----------------------------------------------------------------------------

CUnRegisterUDIDlg::CUnRegisterUDIDlg(wxWindow* pParent, CAppCore& core)
    : wxDialog(pParent, wxID_ANY, "UnRegister UDI"), m_core(core),
      m_model([&core]() -> const CUDIDllList& { return Registered(core); })
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "UDI");
    m_pList = new wxListBox(box->GetStaticBox(), IDC_UDI_LIST, wxDefaultPosition, wxSize(320, 120));
    box->Add(m_pList, 1, wxEXPAND | wxALL, 4);

    auto* grid = new wxFlexGridSizer(2, 6, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Location"), 0, wxALIGN_CENTER_VERTICAL);
    m_pPath = new wxTextCtrl(this, IDC_UDI_PATH, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    grid->Add(m_pPath, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Description"));
    m_pDescription = new wxTextCtrl(this, IDC_UDI_DESCRIPTION, "", wxDefaultPosition, wxSize(-1, 70),
                                    wxTE_MULTILINE | wxTE_READONLY);
    grid->Add(m_pDescription, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, IDC_UDI_UNREGISTER, "UnRegister"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_HELP, "Help"));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(box, 1, wxEXPAND | wxALL, 10);
    top->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(top);
    Fill();

    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelChange(); }, IDC_UDI_LIST);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnUnregister(); }, IDC_UDI_UNREGISTER);
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { Help(appcmd::HELP_CONTEXT_UDI_UNREGISTER); }, wxID_HELP);
}

// Rows must stand in the order of Entries(), because the row number is what OnSelChange and
// OnUnregister hand to the model; a sorted list box would pick the wrong record.
void CUnRegisterUDIDlg::Fill()
{
    m_pList->Clear();
    for (const auto& e : m_model.Entries())
        m_pList->Append(W(e.sTitle));
}

void CUnRegisterUDIDlg::OnSelChange()
{
    // The row goes to the model first: the two getters below take no row of their own.
    m_model.OnSelChange(m_pList->GetSelection());
    m_pPath->ChangeValue(W(m_model.GetLocation()));
    m_pDescription->ChangeValue(W(m_model.GetDescription()));
}

void CUnRegisterUDIDlg::OnUnregister()
{
    try {
        CAppCore& core = m_core;
        const bool removed = m_model.OnUnregister(
            m_pList->GetSelection(),
            [](const std::string& q) {
                // No is the default button, so pressing Enter by habit removes nothing.
                return plat::Hooks().MessageBox(
                           q, plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2, 0) == plat::IDYES;
            },
            [&core](const std::string& sTitle, const std::string& sPath) {
                core.UpdateSystem([&](CSystem& s, plat::CSafeSaveGroup& group) {
                    SaveHashes(core, group, sPath, "");
                    s.GetUDIDllList().remove_if([&](const std::unique_ptr<CChunkable>& p) {
                        // The list holds CChunkable pointers, so each is cast first and one of
                        // another type stays. Title and path must both match: with "A" at /x/a.so
                        // and "A" at /y/a.so, removing the first keeps the second.
                        auto* r = dynamic_cast<const CUDIDllProps*>(p.get());
                        return r && r->GetName() == sTitle && r->GetPath() == sPath;
                    });
                });
            });
        if (removed) {
            // The rows after the removed one have moved up, so the list is rebuilt; Clear also
            // drops the selection, hence the emptied fields.
            Fill();
            m_pPath->ChangeValue("");
            m_pDescription->ChangeValue("");
        }
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}

void RunUdiRegistration(wxWindow* pParent, CAppCore& core, bool bRegister)
{
    try {
        if (bRegister) {
            CRegisterUDIDlg dlg(pParent, core);
            dlg.ShowModal();
        } else {
            CUnRegisterUDIDlg dlg(pParent, core);
            dlg.ShowModal();
        }
    } catch (...) {
        ReportCaughtException("Unable to proceed", std::current_exception());
    }
}
