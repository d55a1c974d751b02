#pragma once
// The editor's transformation dialogs without windows: the scope part they share (a sample-set and
// a variable-set combo with "&Define..." each, the checks of OK on the chosen sets, the cell test and
// the stored default sets) and what the window shows of every other control (texts, checks,
// enabled states, spin ranges, the focus after a refusal). A dialog's own fields are bound to its
// public members and read or written as the window's data exchange does.
//
// The opener makes a dialog on its stack, sets `pScopeInfo` and the start values, runs it through
// the runner of its class (RunEditDlg) and after OK reads the set names and parameters. The window
// layer installs one runner per class; tests install scripted ones; without one a dialog is
// cancelled.

#include "scopes/ScopeInfo.h"
#include "scopes/SetComboModel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

/// Control ids of the scope part.
enum EEditScopeControl : int32_t {
    IDC_EDLG_SAMSET_COMBO = 38035,
    IDC_EDLG_VARSET_COMBO = 38039,
    IDC_EDLG_DEFINE_SAMSET = 38008,
    IDC_EDLG_DEFINE_VARSET = 38009,
    IDC_EDLG_COUNT_LEFT = 38161,
    IDC_EDLG_COUNT_RIGHT = 38168,
    IDC_EDLG_OK = 1,
    IDC_EDLG_CANCEL = 2,
    IDC_EDLG_HELP = 57670,
};

/// The dialogs of the family, for the table of their cell-test flags.
enum class EEditDlgKind {
    DerivateSGolay,
    DerivateNorris,
    DerivateNorrisGap,
    DerivateGapSegment,
    SmoothSGolay,
    MedianFilter,
    GaussianFilter,
    Noise,
    SpecTrans,
    SmoothMovAvg,
    Normalize,
    Compute,
    Reduce,
    SNV,
    Baseline,
    CenterScale,
    UserDefTrans,
    MSC,
    SortSams,
    ShiftVars,
    FillMiss,
    BuildExpression,
    SelectVars,
    SelectSams,
    // Dialogs without a cell test.
    ContToCatVar,
    CatVarRanges,
    ConvertToMixVars,
    Dup3D,
    ConvertVector,
    Plot3DMatrix,
    // The editing dialogs without a scope.
    Fill,
    Insert3D,
    Append3D,
    Delete3D,
    AppendSams,
    AddVars,
    GoTo,
    GoTo3D,
    Layout,
    NewDataTable,
    Import3D,
    ImportTarget,
    ImportMethod,
    NonNumericImport,
};

/// The text without leading and trailing white space.
std::string Trimmed(const std::string& s);

/// What the cell test lets pass: missing cells, level-coded and mixture variables, locked cells.
struct SCellFlags {
    bool bMissing = false;
    bool bLevelled = false;
    bool bMixture = false;
    bool bLocked = false;
};
/// The flags of a dialog's cell test (the one table of the family).
SCellFlags CellTestFlags(EEditDlgKind kind);

/// What the window shows of one control.
struct SDlgControl {
    std::string sText;
    bool bEnabled = true;
    bool bChecked = false;
    bool bVisible = true;
    /// A spin: its edit and range (a wrapping spin goes from one end to the other).
    int32_t nBuddy = 0;
    int32_t nMin = 0;
    int32_t nMax = 0;
    bool bWrap = false;
    /// A drop-down list: its entries and the selected one (-1 none).
    std::vector<std::string> items;
    int nCurSel = -1;
};

/// The texts of the refusals the scope part shows.
inline constexpr const char* kEdlgNoSamSet = "Please select or define a sample set";
inline constexpr const char* kEdlgNoVarSet = "Please select or define a variable set";
/// The window's refusal of a field that does not hold a number.
inline constexpr const char* kEdlgNotInteger = "Please enter an integer.";
inline constexpr const char* kEdlgNotNumber = "Please enter a number.";

class CEditScopeDlg {
public:
    virtual ~CEditScopeDlg() = default;
    CEditScopeDlg(const CEditScopeDlg&) = delete;
    CEditScopeDlg& operator=(const CEditScopeDlg&) = delete;

    /// The scope the dialog works on (the opener's; never owned).
    CScopeInfo* pScopeInfo = nullptr;
    /// The chosen sets' names, written by a successful OK.
    std::string sSamSetName;
    std::string sVarSetName;

    EEditDlgKind GetKind() const { return m_kind; }
    int32_t GetDialogId() const { return m_nDialogId; }
    const std::string& GetCaption() const { return m_sCaption; }
    /// The window the dialog is modal to (the opener's; may be null).
    void* pParentWindow = nullptr;

    bool HasSamCombo() const { return m_bSamCombo; }
    bool HasVarCombo() const { return m_bVarCombo; }
    CSetComboModel& SamCombo() { return m_SamCombo; }
    CSetComboModel& VarCombo() { return m_VarCombo; }
    const CSetComboModel& SamCombo() const { return m_SamCombo; }
    const CSetComboModel& VarCombo() const { return m_VarCombo; }

    // --- what the window shows ---
    /// A control of the dialog's own part (null when it has none of that id).
    const SDlgControl* Control(int32_t nId) const;
    std::string GetText(int32_t nId) const;
    bool IsEnabled(int32_t nId) const;
    bool IsChecked(int32_t nId) const;
    int GetCurSel(int32_t nId) const;
    /// The ids of the controls in the order they were bound.
    const std::vector<int32_t>& ControlIds() const { return m_order; }
    /// After a refusal: the control that gets the focus (0: none), with the characters selected
    /// (from, to; to -1 the whole text; from -1 nothing). The window takes it once.
    int32_t GetFocusRequest() const { return m_nFocusId; }
    long GetFocusSelFrom() const { return m_nSelFrom; }
    long GetFocusSelTo() const { return m_nSelTo; }
    void ClearFocusRequest() { m_nFocusId = 0; }
    /// The control that has the focus at opening (0: the first one).
    int32_t GetInitialFocus() const { return m_nInitialFocus; }

    // --- the user's actions ---
    /// Fills the combos and selects the default sets, then the dialog's own opening (a dialog
    /// without combos needs no scope).
    bool OnInitDialog();
    /// "&Define..." (38008) or "D&efine..." (38009).
    void OnDefine(int32_t nId);
    /// The user chose an entry of a set combo.
    void OnSetComboChange(int32_t nComboId, int nSel);
    /// The user changed the text of an edit.
    void OnTextChanged(int32_t nId, const std::string& sText);
    /// The focus left an edit: false when its text was refused (the focus stays there).
    bool OnLeaveField(int32_t nId);
    /// One arrow of a spin (+1 up, -1 down).
    void OnSpin(int32_t nSpinId, int nStep);
    /// A click on a radio button, check box or push button of the dialog's own part.
    void OnClicked(int32_t nId);
    /// The user chose an entry of a drop-down list of the dialog's own part.
    void OnComboSelect(int32_t nId, int nSel);
    /// OK, after the window moved the focus to the OK button (`bFocusArrived` false: a field kept
    /// it). True when the dialog closes with OK.
    bool OnOK(bool bFocusArrived);

protected:
    CEditScopeDlg(EEditDlgKind kind, int32_t nDialogId, const char* sCaption, bool bFocusCheck,
                  bool bSamCombo = true, bool bVarCombo = true);

    // --- the dialog's controls ---
    SDlgControl& Ctl(int32_t nId);
    void BindLong(int32_t nEditId, int32_t* pMember);
    void BindFloat(int32_t nEditId, float* pMember);
    void BindString(int32_t nEditId, std::string* pMember);
    void BindCheck(int32_t nId, bool* pMember);
    void BindRadio(std::vector<int32_t> ids, int32_t* pMember);
    void AddStatic(int32_t nId, std::string sText = {});
    void AddButton(int32_t nId);
    void AddList(int32_t nId, std::vector<std::string> items, int nSel);
    void AddSpin(int32_t nSpinId, int32_t nEditId, int32_t nMin, int32_t nMax, bool bWrap = false);
    /// One variable key of a grid of keys: its label, "Var.:", the number edit bound to *pKey with
    /// its spin (from 1), and the variable's name.
    struct SVarKey {
        int32_t nLabel;
        const char* sLabel;
        int32_t nVarLabel, nEdit, nSpin, nName;
        int32_t* pKey;
    };
    void AddVarKey(const SVarKey& key);
    void SetSpinRange(int32_t nSpinId, int32_t nMin, int32_t nMax);
    /// Puts a position (clamped to the range) into the spin's edit; no handler runs.
    void SetSpinPos(int32_t nSpinId, int32_t nPos);
    /// The spin's position: its edit's number clamped to the range (the low end for no number).
    int32_t GetSpinPos(int32_t nSpinId) const;
    void Enable(int32_t nId, bool b);
    void SetCheck(int32_t nId, bool b);
    void SetText(int32_t nId, std::string s);
    void Show(int32_t nId, bool b);
    /// A caption that depends on the opener's values (set before the window is made).
    void SetCaption(std::string s) { m_sCaption = std::move(s); }

    /// The window's data exchange: true reads the controls into the members (false after telling
    /// the user of a field that is no number: its text selected), false writes them.
    bool UpdateData(bool bSaveAndValidate);
    /// Reads the controls while the user types: a field that is no number (yet) stops the read
    /// without a message.
    bool ReadQuietly();

    // --- messages and focus ---
    void Message(const std::string& sText) const;
    /// The OK/Cancel question; true for OK.
    bool AskOkCancel(const std::string& sText) const;
    void FocusOn(int32_t nId);
    void SelectAllIn(int32_t nId);
    void SelectCharsIn(int32_t nId, long nFrom, long nTo);

    // --- the dialog's own behaviour ---
    virtual void InitOwn() {}
    /// The text of an edit changed (typed, or written by its spin).
    virtual void OnEditChange(int32_t /*nId*/) {}
    /// An edit lost the focus (its number read already); RefuseField keeps the focus there.
    virtual void OnFieldLeft(int32_t /*nId*/) {}
    void RefuseField() { m_bFieldRefused = true; }
    /// A spin notifies a step before moving: the step it takes (may change it).
    virtual int OnSpinDelta(int32_t /*nSpinId*/, int nStep) { return nStep; }
    /// A spin moved: `nStep` its step, `nBefore` its edit's number before.
    virtual void OnSpinScrolled(int32_t /*nSpinId*/, int /*nStep*/, int32_t /*nBefore*/) {}
    virtual void OnOwnClick(int32_t /*nId*/) {}
    virtual void OnOwnComboSelect(int32_t /*nId*/) {}
    /// The chosen variable set changed (a new combo entry, a Define... button).
    virtual void OnVarSetChanged() {}
    /// The chosen sample set changed (a new combo entry, a Define... button).
    virtual void OnSamSetChanged() {}
    /// OK after the focus check.
    virtual bool DoOK();
    /// The dialog's own checks of the common sequence (between the cell test and the default sets).
    virtual bool OwnChecks() { return true; }

    // --- the steps of OK ---
    bool CheckCombos(bool bSam = true, bool bVar = true);
    void TakeSetNames();
    /// The chosen sets (variables first); false when one is missing (a failed check).
    bool LookUpSets(const char* sTag);
    /// The cell test with the dialog's flags; false after showing `sRefusal`.
    bool CellTest(const char* sRefusal);
    bool CellTest(const char* sRefusal, const SCellFlags& flags);
    void StoreDefaultSets(bool bVar = true, bool bSam = true);

    /// The members of the chosen variable set, or the table's number of variables without one.
    int32_t GetLastVarIdx() const;
    const CSet* ChosenVarSet() const;

    CSet* m_pVarSet = nullptr;
    CSet* m_pSamSet = nullptr;
    int32_t m_nInitialFocus = 0;
    /// What the last OK was told of the focus (for dialogs that test it later in their sequence).
    bool m_bFocusArrived = true;

private:
    struct SBinding {
        int32_t* pLong = nullptr;
        float* pFloat = nullptr;
        std::string* pString = nullptr;
        bool* pCheck = nullptr;
        int32_t* pRadio = nullptr;
        std::vector<int32_t> radioIds;
    };
    void Listed(int32_t nId);
    bool Exchange(bool bSave, bool bQuiet);

    EEditDlgKind m_kind;
    int32_t m_nDialogId;
    std::string m_sCaption;
    bool m_bFocusCheck;
    bool m_bSamCombo;
    bool m_bVarCombo;
    CSetComboModel m_SamCombo;
    CSetComboModel m_VarCombo;
    std::map<int32_t, SDlgControl> m_controls;
    std::vector<int32_t> m_order;
    std::map<int32_t, SBinding> m_bindings;
    int32_t m_nFocusId = 0;
    bool m_bFieldRefused = false;
    long m_nSelFrom = -1;
    long m_nSelTo = -1;
};

// ---- runners -----------------------------------------------------------------------------------

using EditDlgRunnerFn = std::function<bool(CEditScopeDlg&)>;
namespace editdlg_detail {
void SetRunner(std::type_index t, EditDlgRunnerFn fn);
const EditDlgRunnerFn* GetRunner(std::type_index t);
} // namespace editdlg_detail

/// Installs the runner of one dialog class (an empty one removes it): true when the dialog ended
/// with OK.
template <class D>
void SetEditDlgRunner(std::function<bool(D&)> runner)
{
    if (!runner) {
        editdlg_detail::SetRunner(typeid(D), {});
        return;
    }
    editdlg_detail::SetRunner(typeid(D),
                              [r = std::move(runner)](CEditScopeDlg& d) { return r(static_cast<D&>(d)); });
}
/// Removes every runner (the classes' and the fallback).
void ClearEditDlgRunners();
/// The runner of the classes without one of their own (tests script every dialog through it).
void SetFallbackEditDlgRunner(EditDlgRunnerFn runner);
/// Runs a dialog through the runner of its class, else the fallback; false (Cancel) without one.
bool RunEditDlg(CEditScopeDlg& dlg);

/// Number texts of the fields.
namespace editdlg {
/// The integer of a whole text (blanks around allowed); false when it is none.
bool ParseLong(const std::string& s, int32_t& n);
bool ParseFloat(const std::string& s, float& f);
std::string LongText(int32_t n);
/// A float as the window writes it ("%g").
std::string FloatText(float f);
/// printf into a string.
std::string Format(const char* sFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
} // namespace editdlg
