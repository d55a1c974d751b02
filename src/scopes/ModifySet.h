#pragma once
// "Modify Set" without a window: one sample or variable set named and given its interval, over a
// scope. The dialog never writes into a set; after OK its caller reads the fields. Special
// intervals (all members, the active editor's selection, every N-th from M), the grid selection,
// the data type, the interaction and square effects of a variable set and, for a new sample set,
// one set per level of a category variable.
//
// The window shows the fields and control states below and calls the handlers; it writes what
// the user typed into the fields first. Messages go through the platform hooks; a handler that
// wants a field focused (and its text selected) leaves that in the focus request.

#include "sets/Set.h"
#include "sets/VarInteractions.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CScopeInfo;

class CModifySetDlg {
public:
    static constexpr int IDD = 9020;
    /// Control ids of the dialog.
    enum : int {
        IDC_EVERY_SPIN = 38134,
        IDC_EVERY = 38050,
        IDC_FROM_SPIN = 38135,
        IDC_FROM = 38053,
        IDC_NAME = 38074,
        IDC_DATATYPE_LABEL = 38153,
        IDC_DATATYPE = 38028,
        IDC_INTERVAL_GROUP = 38159,
        IDC_INTERVAL = 38075,
        IDC_SELECT = 38019,
        IDC_ALL = 38227,
        IDC_SELECTED = 38228,
        IDC_EVERY_RADIO = 38229,
        IDC_FROM_LABEL = 38232,
        IDC_UPDATE = 38020,
        IDC_EFFECTS_GROUP = 38179,
        IDC_EFFECTS = 38180,
        IDC_SELECT_EFFECTS = 38181,
        IDC_CATVARSETS = 38293,
        IDC_CATVAR = 38294,
        IDC_OK = 1,
        IDC_CANCEL = 2,
        IDC_HELP = 57670,
    };

    /// Shows the dialog; returns plat::IDOK or plat::IDCANCEL. Without a runner: IDCANCEL.
    using Runner = std::function<int(CModifySetDlg&)>;
    static void SetRunner(Runner runner);
    /// The effect selection over the interval's set, whose term selection it may change; true on
    /// OK. Without one the selection is not offered (false).
    using EffectsSelector = std::function<bool(CScopeInfo&, CSet&)>;
    static void SetEffectsSelector(EffectsSelector selector);

    /// Two-way form: the maximum is the scope's number of variables or samples. Checks
    /// "CModifySetDlg::CModifySetDlg-1" (caption) and "-2" (scope).
    CModifySetDlg(CScopeInfo* ApScopeInfo, const char* AsCaption, bool AbIsVarSet, bool AbNewSet,
                  void* pParent = nullptr);
    /// Three-way form with the set type being edited (primary, secondary or Y-variable sets).
    CModifySetDlg(CScopeInfo* ApScopeInfo, const char* AsCaption, bool AbIsVarSet, bool AbNewSet,
                  int32_t AnSetType, void* pParent = nullptr);

    void SetReadOnly() { m_bReadOnly = true; }
    int DoModal();

    // --- what the window calls ---
    void OnInitDialog();
    /// The radios "All", "Selected", "Every" (0, 1, 2).
    void OnRadio(int nSpecial);
    void OnUpdate();
    /// Leaving the N and the M field: a number above the last vector becomes the last; anything
    /// else that is no number above the least (a blank field, a letter, a sign, 2,5) becomes the
    /// least, 2 for N and 1 for M, which the field then shows.
    void OnKillFocusEvery();
    void OnKillFocusFrom();
    /// Leaving the interval field: the text becomes the simplified interval within 1..maximum.
    void OnKillFocusInterval();
    void OnCreateCatVarSets(bool bChecked);
    /// "&Select...": the members picked in the grid selection.
    void OnSelect();
    /// "Se&lect..." of the effects.
    void OnSelectEffects();
    /// OK: true when the dialog closes with IDOK.
    bool OnOK();

    /// The interval check, with a message; *pnErrPos receives the position of the offending
    /// character (-1 when none is known). Check "CModifySetDlg::IsValidSetInterval-1".
    bool IsValidSetInterval(const char* AsInterval, int32_t* pnErrPos = nullptr);
    /// The name check, with a message. Check "CModifySetDlg::IsValidSetName-1".
    bool IsValidSetName(const char* AsName);
    void FillEffectsList();

    // --- fields (the window shows and writes them) ---
    std::string m_sSetName;
    std::string m_sInterval;
    /// 0 all, 1 selected in the active editor, 2 every N; -1 none.
    int m_nSpecialInterval = -1;
    bool m_bCreateCatVarSets = false;
    /// The spectra flag of a variable set.
    int32_t m_nDataType = 0;
    int32_t m_nCatVarNo = 0;
    CVarInteractions m_VarInteractions;
    /// The texts of the N and M fields.
    std::string m_sEvery = "2";
    std::string m_sFrom = "1";

    struct SEntry {
        std::string sText;
        int32_t nData = 0;
    };
    /// The data type combo (38028) and its chosen entry.
    std::vector<SEntry> m_DataTypes;
    int m_nDataTypeSel = -1;
    /// The category variables (38294) and the chosen one.
    std::vector<SEntry> m_CatVars;
    int m_nCatVarSel = -1;
    /// The names of the chosen effects (38180).
    std::vector<std::string> m_Effects;

    // --- control states ---
    struct SCtrlState {
        bool bEnabled = true;
        bool bShown = true;
        std::string sText; ///< the control's text when bHasText
        bool bHasText = false;
    };
    const SCtrlState& Ctrl(int nId) const;
    bool IsEnabled(int nId) const { return Ctrl(nId).bEnabled; }
    bool IsShown(int nId) const { return Ctrl(nId).bShown; }
    /// The control's text as set by the dialog ("" when it keeps the template's).
    std::string CtrlText(int nId) const { return Ctrl(nId).sText; }
    bool HasCtrlText(int nId) const { return Ctrl(nId).bHasText; }

    /// Where the focus should go after a handler: the control id (0 none) and the selection of its
    /// text (from 0 to -1: all).
    struct SFocusRequest {
        int nId = 0;
        int32_t nFrom = 0;
        int32_t nTo = -1;
    };
    /// Takes the pending request (and clears it).
    SFocusRequest TakeFocusRequest();
    /// A beep was asked for (and is cleared).
    bool TakeBeep();

    // --- facts ---
    const std::string& GetCaption() const { return m_sCaption; }
    bool IsVarSet() const { return m_bIsVarSet; }
    bool IsReadOnly() const { return m_bReadOnly; }
    bool IsNewSet() const { return m_bNewSet; }
    int32_t GetMaxVecNo() const { return m_nMaxVecNo; }
    int32_t GetSetType() const { return m_nSetType; }
    bool IsFixedSetType() const { return m_bFixedSetType; }
    const CSet& GetCurSet() const { return m_CurSet; }
    /// The ranges of the two spins.
    int32_t GetEveryMin() const { return 2; }
    int32_t GetFromMin() const { return 1; }
    int32_t GetSpinMax(int32_t nMin) const { return m_nMaxVecNo > nMin ? m_nMaxVecNo : nMin; }

private:
    void Construct(CScopeInfo* ApScopeInfo, const char* AsCaption, bool AbIsVarSet, bool AbNewSet);
    SCtrlState& State(int nId) { return m_ctrls[nId]; }
    void Enable(int nId, bool b) { State(nId).bEnabled = b; }
    void Show(int nId, bool b) { State(nId).bShown = b; }
    void SetText(int nId, std::string s);
    void Focus(int nId, int32_t nFrom = 0, int32_t nTo = -1);
    /// Focuses the interval field with the offending character selected (or all of it).
    void FocusIntervalError(int32_t nErrPos);
    /// "samples" or "variables".
    const char* VectorWord() const { return m_bIsVarSet ? "variables" : "samples"; }

    std::string m_sCaption;
    bool m_bIsVarSet = false;
    bool m_bReadOnly = false;
    bool m_bNewSet = false;
    CScopeInfo* m_pScopeInfo = nullptr;
    int32_t m_nMaxVecNo = 0;
    CSet m_CurSet;
    bool m_bFixedSetType = false;
    int32_t m_nSetType = SET_ANYVARS;

    std::map<int, SCtrlState> m_ctrls;
    SFocusRequest m_focus;
    bool m_bBeep = false;
};
