#pragma once
// The folder-listing import dialog of the spectrum formats in wxWidgets over its model
// (`impexpdlg/SpectrumFolderDlg.h`): the "Look in" field checked when the focus leaves it, Browse,
// the files as a report list (incompatible ones greyed by item colour and deselected as the
// selection changes), the format's check boxes and the information of the entry at the caret.

#include "impexpdlg/SpectrumFolderDlg.h"
#include "ui/controls/ExtControls.h"

#include <wx/listctrl.h>
#include <wx/radiobut.h>

#include <vector>

/// The window id of a control number (window ids stay below 32767).
constexpr int FormatCtrlId(int nControl)
{
    return nControl > 40000 ? nControl - 40000 : nControl;
}

class CSpectrumFolderDlgWx : public CExtDialog {
public:
    CSpectrumFolderDlgWx(wxWindow* pParent, CSpectrumFolderDlg& model);
    ~CSpectrumFolderDlgWx() override;

    /// The control of a dialog id (the list, the folder field, a check box...), or null.
    wxWindow* Window(int nId) const { return FindWindow(FormatCtrlId(nId)); }
    wxListCtrl* List() const { return m_pList; }
    CSpectrumFolderDlg& Model() { return m_Model; }

    int PerformAction(int nActionId, bool& bHandled) override;
    bool TransferDataFromWindow() override;

private:
    void FillList();
    /// The list's selection and caret to the model, then its answer back (deferred, once per burst
    /// of selection events).
    void SyncSelection();
    void ShowState();
    void OnBrowse(wxCommandEvent& e);
    void OnKind(wxCommandEvent& e);
    void OnSelection(wxListEvent& e);

    CSpectrumFolderDlg& m_Model;
    CExtEdit* m_pFolder = nullptr;
    wxListCtrl* m_pList = nullptr;
    wxTextCtrl* m_pInfo = nullptr;
    std::vector<wxTextCtrl*> m_InfoFields;
    wxButton* m_pOk = nullptr;
    bool m_bSyncPending = false;
    bool m_bApplying = false;
};

/// Shows the folder dialog of a format; true with the choice after OK.
bool RunSpectrumFolderDialog(ESpectrumFormat f, CSpectrumImportChoice& choice);
