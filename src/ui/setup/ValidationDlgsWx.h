#pragma once
// The cross-validation and test-set set-up dialogs in wxWidgets over their models in options/.

#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <string>

class CCrossValSetupDlg;
class CTestSetValSetupDlg;
class wxChoice;
class wxListView;
class wxRadioButton;
class wxTextCtrl;

namespace optwx {
class CPendingCheck;
}

/// The name of a sample of the table (number from 1) as the selection list shows it.
using SampleNameFn = std::function<std::string(int32_t nSample)>;

/// "Cross Validation Setup". The model's OnInitDialog has run.
class CCrossValSetupDlgWx : public wxDialog {
public:
    CCrossValSetupDlgWx(wxWindow* pParent, CCrossValSetupDlg& model, SampleNameFn name = {});
    ~CCrossValSetupDlgWx() override;
    /// Controls and the segment list from the model.
    void Refresh();

private:
    void OnOK(wxCommandEvent&);
    /// "&Select...": the current segment's samples from the selection list.
    void OnSelect();
    CCrossValSetupDlg& m_model;
    SampleNameFn m_name;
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
    CTestSetValSetupDlgWx(wxWindow* pParent, CTestSetValSetupDlg& model, SampleNameFn name = {});
    ~CTestSetValSetupDlgWx() override;
    void Refresh();

private:
    void OnOK(wxCommandEvent&);
    void FillLevels();
    /// "&Select...": the test samples from the selection list.
    void OnSelect();
    CTestSetValSetupDlg& m_model;
    SampleNameFn m_name;
    optwx::CPendingCheck* m_pPending;
    wxTextCtrl* m_pTestSamples;
    wxTextCtrl* m_pNumSam;
    wxChoice* m_pGroupVar;
    wxChoice* m_pOperation;
    wxChoice* m_pLevel;
    bool m_bFilling = false;
};

/// Modal runs: the model's opening, the dialog, wxID_OK when its scheme holds the new choice.
int ShowCrossValSetupDlg(wxWindow* pParent, CCrossValSetupDlg& model, SampleNameFn name = {});
int ShowTestSetValSetupDlg(wxWindow* pParent, CTestSetValSetupDlg& model, SampleNameFn name = {});
