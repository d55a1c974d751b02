#pragma once
// "Set Editor" without a window: the sample and variable sets a scope offers, listed by
// orientation and kind (predefined or user-defined). Add, Remove and Properties change the scope's
// lists in place, one set at a time through "Modify Set"; Cancel puts back copies of the lists as
// they were when the editor opened. Two-way mode offers variable and sample sets; three-way mode
// (a three-way data-table scope, or a primary or secondary default orientation) offers primary,
// secondary, optionally Y-variable, and sample sets.
//
// Rows are kept sorted by name (letter case ignored) and each carries its set, so that a row
// finds its set whatever happens to the list positions. A set whose properties were edited or
// viewed keeps its place in its list.

#include "scopes/ScopeInfo.h"
#include "sets/Set.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSetEditorDlg {
public:
    static constexpr int IDD = 9030;
    enum : int {
        IDC_TYPE = 38038,
        IDC_ORIENTATION = 38224,
        IDC_LIST = 38087,
        IDC_ADD = 38017,
        IDC_REMOVE = 38010,
        IDC_PROPERTIES = 38016,
        IDC_HELP = 57670,
    };
    /// Item data of the kind combo.
    static constexpr int32_t SET_PREDEF = 2, SET_USERDEF = 3;
    /// The widths of the four columns when the editor opens (the last is stretched by the window).
    static constexpr int kColWidths[4] = {120, 67, 40, 1};

    /// Shows the editor; plat::IDOK or plat::IDCANCEL. Without a runner: IDCANCEL.
    using Runner = std::function<int(CSetEditorDlg&)>;
    static void SetRunner(Runner runner);
    /// Whether a removal asks first (the current user's default); without one it asks.
    static void SetConfirmDeletion(std::function<bool()> confirm);

    /// Checks "CSetEditorDlg::CSetEditorDlg-1" (name given) and "-2" (scope given).
    CSetEditorDlg(CScopeInfo* ApScopeInfo, int32_t AnDefaultSetType, const char* AsDefaultSetName,
                  void* pParent = nullptr);
    ~CSetEditorDlg();
    CSetEditorDlg(const CSetEditorDlg&) = delete;
    CSetEditorDlg& operator=(const CSetEditorDlg&) = delete;

    /// The window the editor is modal to (may be null: the active window).
    void* GetParentWindow() const { return m_pParent; }
    void SetYVarSetsEnabled(bool b) { m_bYVarSetsEnabled = b; }
    bool IsYVarSetsEnabled() const { return m_bYVarSetsEnabled; }
    int DoModal();

    /// After OK: whether any set was added, removed or changed, and the chosen set's name.
    bool m_bSetsChanged = false;
    const std::string& GetChosenSetName() const { return m_sChosenSetName; }

    // --- what the window calls ---
    void OnInitDialog();
    /// A new entry chosen in the kind combo or the orientation combo (index into its entries).
    void OnSelChangeType(int nSel);
    void OnSelChangeOrientation(int nSel);
    /// The list's selected row changed (-1: none).
    void OnItemChanged(int nRow);
    void OnButtonAdd();
    void OnButtonDelete();
    void OnButtonModify();
    /// The result the dialog closes with.
    int OnOK();
    int OnCancel();

    // --- what the window shows ---
    struct SEntry {
        std::string sText;
        int32_t nData = 0;
    };
    /// Combo entries in their (alphabetical) order and the chosen one (-1: none).
    const std::vector<SEntry>& GetOrientationEntries() const { return m_Orientations; }
    int GetOrientationSel() const { return m_nOrientationSel; }
    const std::vector<SEntry>& GetTypeEntries() const { return m_Types; }
    int GetTypeSel() const { return m_nTypeSel; }

    struct SRow {
        std::string sName;
        std::string sDataType;
        std::string sSize;
        std::string sInterval;
        CSet* pSet = nullptr;
    };
    const std::vector<SRow>& GetRows() const { return m_Rows; }
    int GetSelectedRow() const { return m_nSelRow; }
    /// The row of the first set named so (letter case ignored), -1 when none.
    int FindRow(const std::string& sName) const;
    /// Selects a row (-1: none) as the user would.
    void SelectRow(int nRow) { OnItemChanged(nRow); }

    bool IsAddEnabled() const { return m_bAddEnabled; }
    bool IsRemoveEnabled() const { return m_bRemoveEnabled; }
    bool IsPropertiesEnabled() const { return m_bPropertiesEnabled; }
    /// The widths the columns start with (before OnInitDialog; a window whose font is wider than
    /// the defaults assume gives its own).
    void SetInitialColWidths(int nName, int nDataType, int nSize);
    /// Column widths for the first three columns (the "Data Type" column is 0 while hidden).
    int GetColWidth(int nCol) const { return m_anColWidths[nCol]; }
    bool IsThreeWayMode() const { return m_bRaw3DScope || m_bPriSecDefault; }
    int32_t GetDefaultSetType() const { return m_nDefaultSetType; }

    // --- internal operations (also for tests) ---
    int32_t GetShownSetOrientation() const;
    int32_t GetShownSetType() const;
    void FillSetList();
    void Fill3dSetList();

private:
    /// The set list of an orientation (null for one the scope does not have).
    std::vector<std::unique_ptr<CSet>>* ListOf(int32_t nOrientation) const;
    /// Whether the scope has a set of that name in the orientation.
    bool HasSetNamed(int32_t nOrientation, const std::string& sName) const;
    void Refill();
    void SelectSet(const CSet* pSet);
    bool DoEditSet(CSet* ApSet, bool bReadOnly, const char* AsCaption, bool bNewSet);
    bool DoEdit3dSet(CSet* ApSet, bool bReadOnly, const char* AsCaption, bool bNewSet, int32_t nSetType);
    bool EditSet(CSet* ApSet, bool bReadOnly, const char* AsCaption, bool bNewSet, int32_t nSetType,
                 bool b3D);
    void AddSet(int32_t nOrientation);
    void DeleteSet(int32_t nOrientation);
    void ModifySet(int32_t nOrientation);
    /// The default set numbers that count places in the list follow a removal from it.
    void AdjustDefaultsAfterRemoval(const std::vector<std::unique_ptr<CSet>>* pList, int32_t nPlace);
    void SetRowsFrom(const std::vector<std::unique_ptr<CSet>>& list, bool bVarCells,
                     const std::function<bool(const CSet&)>& listed);

    CScopeInfo* m_pScopeInfo = nullptr;
    void* m_pParent = nullptr;
    int32_t m_nDefaultSetType = SET_ANYVARS;
    std::string m_sDefaultSetName;
    std::string m_sChosenSetName;
    bool m_bRaw3DScope = false;
    bool m_bPriSecDefault = false;
    bool m_bYVarSetsEnabled = false;
    std::vector<std::unique_ptr<CSet>> m_lSavedVarSets;
    std::vector<std::unique_ptr<CSet>> m_lSavedSamSets;
    std::vector<std::unique_ptr<CSet>> m_lSavedYVarSets;
    int32_t m_anSavedDefaults[4] = {};

    std::vector<SEntry> m_Orientations;
    int m_nOrientationSel = -1;
    std::vector<SEntry> m_Types;
    int m_nTypeSel = -1;
    std::vector<SRow> m_Rows;
    int m_nSelRow = -1;
    bool m_bAddEnabled = false;
    bool m_bRemoveEnabled = false;
    bool m_bPropertiesEnabled = false;
    int m_anInitColWidths[4] = {120, 67, 40, 1};
    int m_anColWidths[4] = {120, 67, 40, 1};
    int m_nHiddenColWidth = -1;
};

/// The scopes' set editor runner over this dialog: runs it on the request and, after OK, fills the
/// answer. Install it with SetSetEditorRunner.
bool RunSetEditorModel(const SSetEditorRequest& request, SSetEditorAnswer& answer);
