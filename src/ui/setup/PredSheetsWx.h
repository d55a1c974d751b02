#pragma once
// The windows of the prediction sheet's dialogs: the explained-variance dialog and the
// transformation selection dialog over their models, and the installation of the prediction
// sheet with its model choice, model file dialog and warning limits.

#include "setup/SelectTransDlg.h"
#include "setup/VarianceDlg.h"

#include <wx/dialog.h>

class wxButton;
class wxChoice;
class wxListBox;
class wxListCtrl;
class wxStaticText;
class wxTextCtrl;

/// "Variance": the model combo, the suggested and used numbers of components, the "%" switch and
/// the table, kept in step with the dialog's model.
class CVarianceDlgWx : public wxDialog {
public:
    CVarianceDlgWx(wxWindow* pParent, CVarianceDlg& model);
    CVarianceDlg& GetModel() { return m_model; }
    /// Shows the model's state of every control.
    void Sync();
    wxWindow* FindControl(int nId) const;

private:
    void OnOk();
    CVarianceDlg& m_model;
    wxChoice* m_pModels;
    wxTextCtrl* m_pSuggested;
    wxStaticText* m_pNumLabel;
    wxTextCtrl* m_pNumPCs;
    wxTextCtrl* m_pTitle;
    wxButton* m_pPercent;
    wxListCtrl* m_pTable;
    bool m_bSyncing = false;
};

/// "Select Transformations": the re-applicable events with their selection.
class CSelectTransDlgWx : public wxDialog {
public:
    CSelectTransDlgWx(wxWindow* pParent, CSelectTransDlg& model);
    CSelectTransDlg& GetModel() { return m_model; }
    void Fill();
    wxListBox* GetList() const { return m_pList; }

private:
    /// The list's selection into the model.
    void TakeSelection();
    CSelectTransDlg& m_model;
    wxListBox* m_pList;
};

/// Task > Predict builds its sheet; the sheet's dialogs show as windows.
void InstallPredictionSheetsWx();
