#pragma once
// File > UDI: "Register New UDI" and "UnRegister UDI" over their models in udplugin. Both work on
// the system record and save it (with the registered files' hash list) after each change.

#include "udplugin/UdiRegistry.h"

#include <wx/dialog.h>

class CAppCore;
class wxListBox;
class wxTextCtrl;

// The controls' template numbers less 30000: window ids stay below 32767.
enum : int {
    IDC_UDI_BROWSE = 22001,
    IDC_UDI_REGISTER = 22118,
    IDC_UDI_UNREGISTER = 22120,
    IDC_UDI_PATH = 22121,
    IDC_UDI_TITLE = 22122,
    IDC_UDI_DESCRIPTION = 22123,
    IDC_UDI_LIST = 22124,
};

class CRegisterUDIDlg : public wxDialog {
public:
    CRegisterUDIDlg(wxWindow* pParent, CAppCore& core);
    void OnRegister();
    void OnBrowse();

private:
    CAppCore& m_core;
    udi::CRegisterUDIModel m_model;
    wxTextCtrl* m_pPath;
    wxTextCtrl* m_pTitle;
    wxTextCtrl* m_pDescription;
};

class CUnRegisterUDIDlg : public wxDialog {
public:
    CUnRegisterUDIDlg(wxWindow* pParent, CAppCore& core);
    void OnSelChange();
    void OnUnregister();

private:
    void Fill();
    CAppCore& m_core;
    udi::CUnRegisterUDIModel m_model;
    wxListBox* m_pList;
    wxTextCtrl* m_pPath;
    wxTextCtrl* m_pDescription;
};

/// Commands 57001 and 57002: the dialog, run modally; an exception is reported "Unable to proceed".
void RunUdiRegistration(wxWindow* pParent, CAppCore& core, bool bRegister);
