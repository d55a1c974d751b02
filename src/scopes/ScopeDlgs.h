#pragma once
// The scope dialogs without windows: "&Sample set:" (dialog 9014, CGetSamScopeDlg), "&Variable
// set:" (9015, CGetVarScopeDlg) and both (9016, CGetScopeDlg). Each fills its set combos through
// the scope, pre-selects the table's defaults, offers "&Define..." through the set editor and on
// OK stores the choice as the table's new default, so that the next dialog starts with it. The
// window layer installs the runner that shows a dialog (tests install scripted ones); without a
// runner a dialog is cancelled.

#include "scopes/ScopeInfo.h"
#include "scopes/SetComboModel.h"

#include <cstdint>
#include <functional>
#include <string>

/// Control ids of the scope dialogs.
enum EScopeDlgControl : int32_t {
    IDC_SCOPE_SAMSET_COMBO = 38035,
    IDC_SCOPE_VARSET_COMBO = 38039,
    IDC_SCOPE_DEFINE_SAMSET = 38008,
    IDC_SCOPE_DEFINE_VARSET = 38009,
    IDC_SCOPE_COUNT_LEFT = 38161,
    IDC_SCOPE_COUNT_RIGHT = 38168,
    IDC_SCOPE_HELP = 57670,
};

/// The own help context of a dialog template (the framework's base for resources plus the id).
inline constexpr int32_t HelpContextOfDialog(int32_t nDialogId)
{
    return 0x20000 + nDialogId;
}

class CScopeDlgModel {
public:
    virtual ~CScopeDlgModel() = default;

    int32_t GetDialogId() const { return m_nDialogId; }
    /// The window caption: the caller's, or the template's "n/a" when that is empty (valid after
    /// OnInitDialog).
    const std::string& GetWindowCaption() const { return m_sWindowCaption; }
    const std::string& GetCaption() const { return m_sCaption; }
    int32_t GetHelpContext() const { return m_nHelpContext; }
    CScopeInfo* GetScope() const { return m_pScope; }
    void* GetParentWindow() const { return m_pParent; }

    bool HasSamCombo() const { return m_bSamCombo; }
    bool HasVarCombo() const { return m_bVarCombo; }
    CSetComboModel& SamCombo() { return m_SamCombo; }
    CSetComboModel& VarCombo() { return m_VarCombo; }
    /// "&Sample set:" / "&Samples:", "&Variable set:" / "&Variables:".
    const char* SamLabel() const { return m_bVarCombo ? "&Samples:" : "&Sample set:"; }
    const char* VarLabel() const { return m_bSamCombo ? "&Variables:" : "&Variable set:"; }
    /// "&Define..." of the variable combo ("D&efine..." beside a sample combo).
    const char* VarDefineLabel() const { return m_bSamCombo ? "D&efine..." : "&Define..."; }

    /// Fills the combos (samples first) and selects the defaults; true (focus on the first
    /// control).
    virtual bool OnInitDialog();
    /// "&Define..." of a combo (38008 samples, 38009 variables); in the two-combo dialog the
    /// other combo is then refilled.
    void OnDefine(int32_t nId);
    /// OK, after the window moved the focus to the OK button: `bFocusArrived` false (a control
    /// kept it) does nothing. True when the dialog closes with OK.
    bool OnOK(bool bFocusArrived);

    /// Shows the dialog through the runner: plat::IDOK or plat::IDCANCEL.
    int DoModal();

protected:
    /// Checks "<Class>::<Class>-1" (caption given) and "-2" (scope given).
    CScopeDlgModel(CScopeInfo* ApScopeInfo, const char* AsCaption, void* pParent, int32_t nDialogId,
                   bool bSam, bool bVar, const char* sClass);
    /// The set of a combo, stored as the default; false after telling the user.
    bool TakeSam(std::string& sName);
    bool TakeVar(std::string& sName);
    virtual bool Finish() = 0;
    void SetHelpContext(int32_t n) { m_nHelpContext = n; }

private:
    CScopeInfo* m_pScope;
    std::string m_sCaption;
    std::string m_sWindowCaption = "n/a";
    void* m_pParent;
    int32_t m_nDialogId;
    int32_t m_nHelpContext;
    bool m_bSamCombo;
    bool m_bVarCombo;
    CSetComboModel m_SamCombo;
    CSetComboModel m_VarCombo;
};

/// Dialog 9014: one sample set.
class CGetSamScopeDlg : public CScopeDlgModel {
public:
    CGetSamScopeDlg(CScopeInfo* ApScopeInfo, const char* AsCaption, void* pParent = nullptr);
    /// "Line Plot", "2D Scatter Plot", "3D Scatter Plot", "Histogram Plot" and "Normal
    /// Probability Plot" (exactly) give the help contexts 4114 to 4118.
    bool OnInitDialog() override;
    std::string m_sScopeSetName;

protected:
    bool Finish() override { return TakeSam(m_sScopeSetName); }
};

/// Dialog 9015: one variable set.
class CGetVarScopeDlg : public CScopeDlgModel {
public:
    CGetVarScopeDlg(CScopeInfo* ApScopeInfo, const char* AsCaption, void* pParent = nullptr);
    std::string m_sScopeSetName;

protected:
    bool Finish() override { return TakeVar(m_sScopeSetName); }
};

/// Dialog 9016: a sample set and a variable set. OK stores the sample default before it looks
/// at the variable combo.
class CGetScopeDlg : public CScopeDlgModel {
public:
    CGetScopeDlg(CScopeInfo* ApScopeInfo, const char* AsCaption, void* pParent = nullptr);
    std::string m_sSamSetName;
    std::string m_sVarSetName;

protected:
    bool Finish() override { return TakeSam(m_sSamSetName) && TakeVar(m_sVarSetName); }
};

/// Shows a scope dialog modally: the window calls OnInitDialog, OnDefine and OnOK; the result
/// is plat::IDOK after an OnOK that answered true, else plat::IDCANCEL.
using ScopeDlgRunner = std::function<int(CScopeDlgModel&)>;
/// Installs the handler; returns the one it replaces.
ScopeDlgRunner SetScopeDlgRunner(ScopeDlgRunner runner);
const ScopeDlgRunner& GetScopeDlgRunner();
