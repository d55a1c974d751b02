#pragma once
// "Sort Sets" in wxWidgets over its model (scopes/SortSets.h): the selected and the available
// sets, each list showing its names bottom-up.

#include <wx/dialog.h>

#include <functional>

class CExtListCtrl;
class CSortSamSetsDlg;
class wxButton;

class CSortSetsDlgWx : public wxDialog {
public:
    CSortSetsDlgWx(wxWindow* pParent, CSortSamSetsDlg& model);

    CSortSamSetsDlg& Model() { return m_model; }
    CExtListCtrl* GetAvailList() const { return m_pAvail; }
    CExtListCtrl* GetSelList() const { return m_pSel; }

private:
    void ShowModel();
    void Act(const std::function<void()>& act);

    CSortSamSetsDlg& m_model;
    CExtListCtrl* m_pSel = nullptr;
    CExtListCtrl* m_pAvail = nullptr;
    wxButton* m_pAdd = nullptr;
    wxButton* m_pRemove = nullptr;
    bool m_bShowing = false;
};

/// Runs the dialog modally (parented to the active window); plat::IDOK or plat::IDCANCEL.
int ShowSortSetsDlg(CSortSamSetsDlg& model);
