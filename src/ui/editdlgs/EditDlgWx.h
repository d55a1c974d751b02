#pragma once
// The window of an editor transformation dialog over its model (editdlgs/EditScopeDlg.h): the
// "Scope" group with both set combos and their Define... buttons, the dialog's own controls below
// it, OK, Cancel and Help beside it. Each user action goes to the model, which answers what every
// control shows; a spin arrow is handed over as one step (the native position never moves). A
// field is checked when the focus has left it; OK first moves the focus to itself.

#include "editdlgs/EditScopeDlg.h"
#include "ui/controls/ExtControls.h"

#include <initializer_list>
#include <map>
#include <string>

class wxBoxSizer;
class wxSizer;
class wxSpinButton;
class wxStaticBoxSizer;

class CEditDlgWx : public CExtDialog {
public:
    ~CEditDlgWx() override;

    CEditScopeDlg& GetModel() const { return m_model; }
    /// The window of a control id (the scope part's too), or null.
    wxWindow* Window(int32_t nId) const;
    /// Shows the model's state in every control.
    void ShowState();

protected:
    CEditDlgWx(wxWindow* pParent, CEditScopeDlg& model);

    /// Opens the model and shows it; the derived constructor's last call.
    void Finish();

    // --- building the dialog's own part (a parent window and a sizer to add to) ---
    /// A group box under the scope group; its window is the parent of what goes into it.
    wxStaticBoxSizer* AddGroup(wxSizer* pTo, const wxString& sLabel, wxWindow* pParent = nullptr,
                               int32_t nId = 0);
    wxSizer* Params() const { return m_pParams; }
    /// The column of OK, Cancel and Help.
    wxSizer* ButtonColumn() const { return m_pButtons; }
    /// After every ShowState (the window may re-fit).
    virtual void OnStateShown() {}
    CExtEdit* AddEdit(wxWindow* pParent, int32_t nId, int nWidth = 60, bool bDigits = true,
                      bool bReadOnly = false);
    wxSpinButton* AddSpin(wxWindow* pParent, int32_t nId);
    /// An edit with its spin in one row.
    wxBoxSizer* AddSpinEdit(wxWindow* pParent, int32_t nEditId, int32_t nSpinId, int nWidth = 60);
    /// A label, then a spin edit, in a row.
    wxBoxSizer* AddLabelledSpinEdit(wxWindow* pParent, const wxString& sLabel, int32_t nEditId,
                                    int32_t nSpinId, int32_t nLabelId = 0);
    wxWindow* AddRadio(wxWindow* pParent, int32_t nId, const wxString& sLabel, bool bFirst = false);
    wxWindow* AddCheck(wxWindow* pParent, int32_t nId, const wxString& sLabel);
    wxWindow* AddStatic(wxWindow* pParent, int32_t nId, const wxString& sLabel);
    wxWindow* AddChoice(wxWindow* pParent, int32_t nId);
    /// A drop-down list with an edit (the text typed and the entry chosen go to the model).
    wxWindow* AddEditCombo(wxWindow* pParent, int32_t nId, int nWidth);
    wxWindow* AddButton(wxWindow* pParent, int32_t nId, const wxString& sLabel);
    /// One row of a grid of variables: its label, "Var.:", a spin edit of the variable's number and
    /// the variable's name (read-only).
    struct SVarRow {
        int32_t nLabel;
        const char* sLabel;
        int32_t nVarLabel, nEdit, nSpin, nName;
    };
    /// The rows in a grid of four columns inside the group, gap apart.
    void AddVarRows(wxStaticBoxSizer* pGroup, std::initializer_list<SVarRow> rows, int nGap);
    void Register(int32_t nId, wxWindow* w);

    int PerformAction(int nActionId, bool& bHandled) override;

private:
    wxWindow* AddScopeRow(wxWindow* pBox, wxSizer* pSizer, const char* sLabel, int32_t nComboId,
                          const char* sDefine, int32_t nDefineId);
    void OnOkButton(wxCommandEvent& e);
    /// Runs a user action on the model with the standard report of a failure, then shows the state.
    template <class F>
    void Act(F f);
    void ApplyFocus();
    /// Selects the characters of a refusal in the field once the focus has settled there.
    void ApplyPendingSelection();
    int32_t ControlOf(const wxWindow* w) const;

    CEditScopeDlg& m_model;
    std::map<int32_t, wxWindow*> m_windows;
    std::map<const wxWindow*, int32_t> m_ids;
    wxSizer* m_pParams = nullptr;
    wxSizer* m_pButtons = nullptr;
    CSetComboBox* m_pSamCombo = nullptr;
    CSetComboBox* m_pVarCombo = nullptr;
    bool m_bShowing = false;
    wxWeakRef<wxWindow> m_pendingField;
    long m_nPendingFrom = -1;
    long m_nPendingTo = -1;
    void* m_pOldScopeParent = nullptr;
};

/// The help of the dialogs' Help button and F1 (the help context of the dialog's id; nothing
/// without it).
void SetEditDlgHelp(std::function<void(int32_t nContext)> help);
/// The window a dialog is modal to: the model's, else its scope's, else the active window.
wxWindow* EditDlgParent(const CEditScopeDlg& model);
