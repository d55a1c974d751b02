#pragma once
// The cross-validation and test-set set-up dialogs in wxWidgets over their models in options/.

#include <wx/dialog.h>

class CCrossValSetupDlg;
class CTestSetValSetupDlg;
class wxChoice;
class wxListView;
class wxRadioButton;
class wxTextCtrl;

namespace optwx {
class CPendingCheck;
}

/// "Cross Validation Setup". The model's OnInitDialog has run.
class CCrossValSetupDlgWx : public wxDialog {
public:
    CCrossValSetupDlgWx(wxWindow* pParent, CCrossValSetupDlg& model);
    ~CCrossValSetupDlgWx() override;
    /// Controls and the segment list from the model.
    void Refresh();

private:
    void OnOK(wxCommandEvent&);
    CCrossValSetupDlg& m_model;
    optwx::CPendingCheck* m_pPending;
    wxChoice* m_pMethod;
    wxChoice* m_pCatVar;
    wxTextCtrl* m_pNumSeg;
    wxTextCtrl* m_pSamPerSeg;
    wxListView* m_pSegs;
    wxTextCtrl* m_pCurSeg;
    wxTextCtrl* m_pNotFound;
    bool m_bFilling = false;
};

/// "Test Set Validation Setup". The model's OnInitDialog has run.
class CTestSetValSetupDlgWx : public wxDialog {
public:
    CTestSetValSetupDlgWx(wxWindow* pParent, CTestSetValSetupDlg& model);
    ~CTestSetValSetupDlgWx() override;
    void Refresh();

private:
    void OnOK(wxCommandEvent&);
    void FillLevels();
    CTestSetValSetupDlg& m_model;
    optwx::CPendingCheck* m_pPending;
    wxTextCtrl* m_pTestSamples;
    wxTextCtrl* m_pNumSam;
    wxChoice* m_pGroupVar;
    wxChoice* m_pOperation;
    wxChoice* m_pLevel;
    bool m_bFilling = false;
};

/// Modal runs: the model's opening, the dialog, wxID_OK when its scheme holds the new choice.
int ShowCrossValSetupDlg(wxWindow* pParent, CCrossValSetupDlg& model);
int ShowTestSetValSetupDlg(wxWindow* pParent, CTestSetValSetupDlg& model);
