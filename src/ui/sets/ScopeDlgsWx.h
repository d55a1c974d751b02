#pragma once
// The scope dialogs in wxWidgets ("&Sample set:" 9014, "&Variable set:" 9015, both 9016) over
// their models in scopes/ScopeDlgs.h: a "Scope" group with each set combo and its "&Define..."
// button, OK, Cancel and Help beside it.

#include "scopes/ScopeDlgs.h"
#include "ui/controls/ExtControls.h"

#include <functional>

/// The window id of a control id of the scope dialogs (window ids stay below 32767; each window
/// is also named by its control id, "38035").
inline int ScopeDlgWindowId(int nControlId)
{
    return nControlId >= 30000 ? nControlId - 20000 : nControlId;
}

class CScopeDlgWx : public CExtDialog {
public:
    CScopeDlgWx(wxWindow* pParent, CScopeDlgModel& model);
    ~CScopeDlgWx() override;

    CSetComboBox* GetSamCombo() const { return m_pSamCombo; }
    CSetComboBox* GetVarCombo() const { return m_pVarCombo; }

private:
    void OnDefine(int nId);
    void OnOkButton(wxCommandEvent& e);
    void OnHelp(wxCommandEvent& e);

    CScopeDlgModel& m_model;
    CSetComboBox* m_pSamCombo = nullptr;
    CSetComboBox* m_pVarCombo = nullptr;
    void* m_pOldScopeParent = nullptr;
};

/// Installs the runner that shows the scope dialogs (modal to the window the caller gave, else
/// to the active window).
void InstallScopeDialogsWx();
/// What the Help button (and F1) of the set dialogs, the scope dialogs and the set editor, does
/// with the dialog's help context (nothing without it).
void SetScopeDlgHelp(std::function<void(int32_t nContext)> help);
/// Opens a topic through that slot; false when none is installed. A failure is reported, never
/// thrown.
bool ShowScopeDlgHelp(int32_t nContext);

/// Installs the answer of the scopes' grid selector: until the grid dialog exists, the list of the
/// candidates (each row its position among the candidates and its name) from ui/setup.
void InstallGridSelectorListWx();
