#pragma once
// "Modify Set" in wxWidgets over its model (scopes/ModifySet.h). The interval, N and M fields are
// checked once the focus has left them (the pending check of the extended dialog), so that the
// simplified interval shows before any button acts.

#include "ui/controls/ExtControls.h"

#include <wx/spinbutt.h>

class CModifySetDlg;
class wxChoice;
class wxListBox;
class wxRadioButton;
class wxStaticBoxSizer;
class wxStdDialogButtonSizer;

class CModifySetDlgWx : public CExtDialog {
public:
    CModifySetDlgWx(wxWindow* pParent, CModifySetDlg& model);

    int PerformAction(int nActionId, bool& bHandled) override;
    bool TransferDataFromWindow() override;

    CModifySetDlg& Model() { return m_model; }

private:
    /// The user's texts and choices into the model.
    void ReadFields();
    /// The model's fields, control states, focus request and beep onto the window.
    void ShowFields();
    /// Runs the pending field check, then `act` between ReadFields and ShowFields.
    void Act(const std::function<void()>& act);
    void SyncSpin(wxSpinButton* pSpin, CExtEdit* pEdit);

    CModifySetDlg& m_model;
    CExtEdit* m_pName = nullptr;
    wxChoice* m_pDataType = nullptr;
    wxStaticBoxSizer* m_pIntervalBox = nullptr;
    CExtEdit* m_pInterval = nullptr;
    wxRadioButton* m_pRadios[3] = {};
    wxRadioButton* m_pNoRadio = nullptr;
    CExtEdit* m_pEvery = nullptr;
    wxSpinButton* m_pEverySpin = nullptr;
    CExtEdit* m_pFrom = nullptr;
    wxSpinButton* m_pFromSpin = nullptr;
    wxStaticBoxSizer* m_pEffectsBox = nullptr;
    wxListBox* m_pEffects = nullptr;
    CExtCheckBox* m_pCatVarSets = nullptr;
    wxChoice* m_pCatVar = nullptr;
};

/// Runs the dialog modally over the model (parented to the active window); plat::IDOK or
/// plat::IDCANCEL.
int ShowModifySetDlg(CModifySetDlg& model);
