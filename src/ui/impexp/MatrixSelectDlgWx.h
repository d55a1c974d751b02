#pragma once
// "Import Veltrane Data" in wxWidgets over its model (`impexpdlg/MatrixSelectDlg.h`): the matrices
// as a report list (those that do not fit the choice greyed and kept out of the selection), the
// combine buttons, the plane edit checked when the focus leaves it, the components spin, the name
// check boxes and the dimensions of the choice.

#include "impexpdlg/MatrixSelectDlg.h"
#include "ui/controls/ExtControls.h"

#include <wx/listctrl.h>

class wxSpinButton;

class CMatrixSelectDlgWx : public CExtDialog {
public:
    CMatrixSelectDlgWx(wxWindow* pParent, CMatrixSelectDlg& model);
    ~CMatrixSelectDlgWx() override;

    /// The control of a dialog id, or null.
    wxWindow* Window(int nId) const;
    wxListCtrl* List() const { return m_pList; }

    int PerformAction(int nActionId, bool& bHandled) override;
    bool TransferDataFromWindow() override;

private:
    void ShowState();
    void SyncSelection();
    void OnSelection(wxListEvent& e);

    CMatrixSelectDlg& m_Model;
    wxListCtrl* m_pList = nullptr;
    CExtEdit* m_pPlane = nullptr;
    CExtEdit* m_pComps = nullptr;
    wxSpinButton* m_pSpin = nullptr;
    bool m_bSyncPending = false;
    bool m_bApplying = false;
};

/// The chooser of the matrix imports that shows the dialog.
class CWxMatrixChooser : public CMatrixChooser {
public:
    bool ChooseMatrices(const SMatrixDlgSetup& setup, std::vector<CMatrixItem>& items,
                        SMatrixChoice& choice) override;
};
