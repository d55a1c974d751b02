#pragma once
// "User Defined Import (UDI)": the choice of a registered import library before an import through
// it, over its model in udplugin; installed as the user-defined import handler's chooser.

#include "udplugin/UdiRegistry.h"

#include <wx/dialog.h>

#include <functional>

class wxButton;
class wxListBox;
class wxTextCtrl;

// The controls' template numbers less 30000: window ids stay below 32767.
enum : int {
    IDC_UDIDLG_LIST = 8295,
    IDC_UDIDLG_IMPORT = 8297,
    IDC_UDIDLG_INFO = 8298,
};

class CUDIDlg : public wxDialog {
public:
    CUDIDlg(wxWindow* pParent, const CUDIDllList& list);
    /// The location chosen with Import (empty when nothing was selected).
    const std::string& GetSelectedLocation() const { return m_model.GetSelectedLocation(); }
    void OnSelChange();
    void OnImport();

private:
    udi::CUDIDlgModel m_model;
    wxListBox* m_pList;
    wxTextCtrl* m_pInfo;
    wxButton* m_pImport;
    bool m_bReady = false;
};

/// Makes the dialog the chooser of File > Import > User Defined Import (UDI)...: over the system
/// record's libraries, each with its hash from the list beside the system file.
void InstallUdiImportDialog();
/// What the dialog's Help button opens: the help book at the dialog's context number.
void SetUdiDlgHelp(std::function<void(int32_t nContext)> help);
