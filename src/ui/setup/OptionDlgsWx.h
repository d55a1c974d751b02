#pragma once
// The option dialogs of the set-up sheets in wxWidgets, thin windows over their models in
// options/: uncertainty-test components, warning limits, interaction and square effects, weights.
// Each runs modally, parented to the active window; OK asks the model, which writes back.

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

class CIntAndSqrEffectsSelection;
class CJackKnifeDlg;
class CObjectWarnLimits;
class CWarningLimitDlg;
class CWeightsDlg;
class wxListBox;
class wxListView;
class wxRadioButton;
class wxSpinButton;
class wxTextCtrl;

namespace optwx {

/// The window a modal option dialog belongs to: the given one, else the active top window.
wxWindow* ModalParent(wxWindow* pHint);

/// One pending field check per dialog: a field that loses the focus is checked when the focus
/// lands elsewhere in the dialog, and by OK; a refused field gets the focus back.
class CPendingCheck {
public:
    explicit CPendingCheck(wxDialog& dlg) : m_dlg(dlg) {}
    /// The field's check runs when the focus leaves it.
    void Watch(wxWindow* pField, std::function<bool()> check);
    /// Another control got the focus (or OK was pressed): runs the pending check once.
    bool Run();

private:
    wxDialog& m_dlg;
    wxWindow* m_pPending = nullptr;
    std::function<bool()> m_check;
    bool m_bRunning = false;
    bool m_bBound = false;
    wxWindow* m_pRestoring = nullptr;
};

/// An integer or float field with an up-down control beside it.
struct SSpinField {
    wxTextCtrl* pEdit = nullptr;
    wxSpinButton* pSpin = nullptr;
};

} // namespace optwx

/// "Uncertainty Test".
class CJackKnifeDlgWx : public wxDialog {
public:
    CJackKnifeDlgWx(wxWindow* pParent, CJackKnifeDlg& model);
    void Refresh();

private:
    void OnOK(wxCommandEvent&);
    CJackKnifeDlg& m_model;
    optwx::CPendingCheck m_pending;
    wxRadioButton* m_pOptimal;
    wxRadioButton* m_pNumber;
    optwx::SSpinField m_edit;
};

/// "Warning Limits".
class CWarningLimitDlgWx : public wxDialog {
public:
    CWarningLimitDlgWx(wxWindow* pParent, CWarningLimitDlg& model);

private:
    void OnOK(wxCommandEvent&);
    void OnReset(wxCommandEvent&);
    CWarningLimitDlg& m_model;
    optwx::CPendingCheck m_pending;
    std::vector<wxTextCtrl*> m_apEdits; // by row, null for hidden rows
};

/// "Interaction and Square Effects Selection".
class CIntAndSqrEffectsDlgWx : public wxDialog {
public:
    CIntAndSqrEffectsDlgWx(wxWindow* pParent, CIntAndSqrEffectsSelection& model);
    /// Refills both lists from the model.
    void FillLists();

private:
    void OnOK(wxCommandEvent&);
    void Move(bool bToSelected);
    bool CheckSubSet();
    CIntAndSqrEffectsSelection& m_model;
    optwx::CPendingCheck m_pending;
    wxListBox* m_pSelected;
    wxListBox* m_pAvailable;
    wxTextCtrl* m_pSubSet;
};

/// "Set Weights".
class CWeightsDlgWx : public wxDialog {
public:
    CWeightsDlgWx(wxWindow* pParent, CWeightsDlg& model);
    /// Rewrites the rows from the model's working copies.
    void FillList();

private:
    void OnOK(wxCommandEvent&);
    void OnUpdate(wxCommandEvent&);
    void OnMethod(int nMethod);
    /// "&Select...": the picked variables from the selection list.
    void OnSelect();
    void SyncSelection();
    bool CheckPick();
    CWeightsDlg& m_model;
    optwx::CPendingCheck m_pending;
    wxListView* m_pList;
    wxTextCtrl* m_pPick;
    wxTextCtrl* m_pA;
    wxTextCtrl* m_pB;
    wxTextCtrl* m_pConst;
    bool m_bSyncing = false;
};

/// Modal runs; wxID_OK after the model wrote back, wxID_CANCEL otherwise.
int ShowJackKnifeDlg(wxWindow* pParent, int* pnNumPCs, int nMaxNumPCs);
int ShowWarningLimitDlg(wxWindow* pParent, unsigned nLimits, unsigned nDisabledLimits,
                        CObjectWarnLimits* pLimits);
int ShowIntSqrEffectsDlg(wxWindow* pParent, CIntAndSqrEffectsSelection& model);
int ShowWeightsDlg(wxWindow* pParent, CWeightsDlg& model);
