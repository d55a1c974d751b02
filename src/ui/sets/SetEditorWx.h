#pragma once
// "Set Editor" in wxWidgets over its model (scopes/SetEditor.h): the kind and orientation combos,
// the list of sets (rows in the model's order, each standing for its set) and the buttons.

#include <wx/dialog.h>

class CExtListCtrl;
class CSetEditorDlg;
class wxButton;
class wxChoice;

class CSetEditorDlgWx : public wxDialog {
public:
    CSetEditorDlgWx(wxWindow* pParent, CSetEditorDlg& model);

    CSetEditorDlg& Model() { return m_model; }
    CExtListCtrl* GetList() const { return m_pList; }

private:
    /// The model's combos, rows, selection, column widths and button states onto the window.
    void ShowModel();
    void Act(const std::function<void()>& act);

    CSetEditorDlg& m_model;
    wxChoice* m_pType = nullptr;
    wxChoice* m_pOrientation = nullptr;
    CExtListCtrl* m_pList = nullptr;
    wxButton* m_pAdd = nullptr;
    wxButton* m_pRemove = nullptr;
    wxButton* m_pProperties = nullptr;
    bool m_bShowing = false;
};

/// Runs the editor modally over the model (parented to the model's window, else the active one);
/// plat::IDOK or plat::IDCANCEL.
int ShowSetEditorDlg(CSetEditorDlg& model);
