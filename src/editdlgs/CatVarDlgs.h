#pragma once
// The category variable dialogs without windows: the wizard that collects a new category
// variable's name and levels (typed by hand or taken from non-overlapping sample sets), the
// choice of how continuous variables become category variables, and the ranges dialog with the
// records that carry each variable's wished levels to the conversion.
//
// The wizard's pages keep their names in arrays in the order they were added; the lists show
// them sorted and each shown row carries its name's array index. The window layer draws the rows
// a page answers and hands every click and edit back to it.

#include "editdlgs/EditScopeDlg.h"
#include "matrix/VarProps.h"
#include "store/SmallRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// Template and control ids of the category variable dialogs.
enum ECatVarDlgControl : int32_t {
    IDD_CVW_NAME = 9003,
    IDD_CVW_SELSETS = 9005,
    IDD_CVW_LEVELS = 9006,
    IDC_CVW_VARNAME = 38081,
    IDC_CVW_MANUAL = 38109,
    IDC_CVW_FROM_SETS = 38122,
    IDC_CVW_GUIDE = 38219,
    IDC_CVW_SELECTED = 38086,
    IDC_CVW_AVAILABLE = 38083,
    IDC_CVW_ADD = 38000,
    IDC_CVW_REMOVE = 38018,
    IDC_CVW_DEFINE = 38007,
    IDC_CVW_LEVELNAME = 38056,
    IDC_CVW_LEVELS = 38084,
    IDC_CVW_UP = 38023,
    IDC_CVW_DOWN = 38013,

    IDD_CONTTOCAT = 9068,
    IDC_CTC_INDIVIDUAL = 38281,
    IDC_CTC_RANGES = 38282,

    IDD_CATRANGES = 9069,
    IDC_CVR_VARIABLE = 38282,
    IDC_CVR_NUMDIFF = 38283,
    IDC_CVR_MIN = 38284,
    IDC_CVR_MAX = 38285,
    IDC_CVR_NUMLEVELS = 38286,
    IDC_CVR_NUMLEVELS_SPIN = 38287,
    IDC_CVR_EQUAL = 38288,
    IDC_CVR_MANUAL = 38289,
    IDC_CVR_LEVELS = 38084,
};

/// The most levels a category variable has.
inline constexpr int32_t kMaxCatVarLevels = 20;

inline constexpr const char* kCvwNoLevel = "You must specify at least one level for this variable";
inline constexpr const char* kCvwTooMany = "It cannot be more than %d levels in a category variable";
inline constexpr const char* kCvwSelectAdd = "Select a set to add first!";
inline constexpr const char* kCvwSelectRemove = "Select a set to remove first!";
inline constexpr const char* kCvwOverlap = "This set overlaps one or more already selected sets";
inline constexpr const char* kCvwNoLevelToRemove = "You have to select a level to remove !";
inline constexpr const char* kCvwNoLevelToMove = "You have to select a level to move !";
inline constexpr const char* kCvwSetsGuide =
    "Select the sample sets you want to use as levels in your new category variable. The selected sets "
    "must be non-overlapping:";
inline constexpr const char* kCvwLevelsGuide =
    "Add levels to your category variable, by entering a level name then clicking the Add button:";

/// Equal texts, ignoring case.
bool SameNoCase(const std::string& a, const std::string& b);

/// A row of a wizard list: its cells and the index of its name in the page's array.
struct SCvwRow {
    std::vector<std::string> cells;
    int32_t nIndex = 0;
};

/// "Category Variable Wizard - Enter Variable Name and Choosing Method".
class CCVWNamePage {
public:
    std::string m_sVarName;
    /// 0: levels typed by hand, 1: levels from sample sets.
    int32_t m_nMethod = 0;
    /// The first showing sets the name to "*"; later ones keep what was typed.
    void OnCreate();
    bool IsCreated() const { return m_bCreated; }
    static constexpr size_t kMaxNameChars = 39;

private:
    bool m_bCreated = false;
};

/// "Category Variable Wizard - Select Sets": sample sets moved between the available and the
/// selected list; the selected sets never overlap and are at most 20.
class CCVWSelSetsPage {
public:
    explicit CCVWSelSetsPage(CScopeInfo* ApScopeInfo);

    CScopeInfo* m_pScopeInfo;
    std::vector<std::string> m_aAvailSetNames;
    std::vector<std::string> m_aSelSetNames;

    /// The page's first showing: the user's visible sample sets become the available names.
    void OnCreate();
    bool IsCreated() const { return m_bCreated; }

    /// The lists as shown: sorted by name ignoring case; cells name and interval.
    std::vector<SCvwRow> AvailRows() const { return Rows(m_aAvailSetNames); }
    std::vector<SCvwRow> SelRows() const { return Rows(m_aSelSetNames); }
    /// The selected row of each shown list (-1 none).
    int32_t m_nAvailSel = -1;
    int32_t m_nSelSel = -1;
    /// The user selected a row (-1: none) of 38083 or 38086.
    void OnSelectRow(int32_t nListId, int32_t nRow);
    bool IsAddEnabled() const { return m_bAddEnabled; }
    bool IsRemoveEnabled() const { return m_bRemoveEnabled; }

    void OnAdd();
    void OnRemove();
    /// "&Define": the set editor for sample sets; the lists follow what it changed.
    void OnDefine();
    /// The control that gets the focus after an action (0: none); the window takes it once.
    int32_t TakeFocusRequest();

    /// False when the sample set of `sName` shares a sample with the set of another entry.
    bool IsDisjointSet(const std::string& sName, const std::vector<std::string>& names) const;
    /// Adds the user's visible sample sets in neither array (when `bAddNew`), then drops the names
    /// the scope no longer has.
    void UpdateAllSetNames(std::vector<std::string>& names, bool bAddNew,
                           const std::vector<std::string>& other) const;

private:
    std::vector<SCvwRow> Rows(const std::vector<std::string>& names) const;
    std::vector<std::string> UserSamSetNames() const;
    void AfterMove(int32_t nFocus);
    bool m_bCreated = false;
    bool m_bAddEnabled = false;
    bool m_bRemoveEnabled = false;
    int32_t m_nFocus = 0;
};

/// "Category Variable Wizard - Specify Levels": level names typed and ordered by hand.
class CCVWLevelsPage {
public:
    std::vector<std::string> m_aLevelNames;
    /// The level-name field (38056).
    std::string m_sLevelName;
    /// The selected row (-1 none).
    int32_t m_nSel = -1;

    void OnCreate() { m_bCreated = true; }
    bool IsCreated() const { return m_bCreated; }
    /// Rows "%ld" of the position and the name, in array order.
    std::vector<SCvwRow> Rows() const;
    void OnSelectRow(int32_t nRow);
    bool IsRemoveEnabled() const { return m_nSel >= 0; }
    bool IsUpEnabled() const { return m_bUpEnabled; }
    bool IsDownEnabled() const { return m_bDownEnabled; }
    /// The list got the focus: the buttons follow the selection.
    void UpdateButtons();

    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    /// Only the "Level" column (1) is edited in place.
    static bool CanEditColumn(int32_t nCol) { return nCol == 1; }
    /// An edit of row `nRow` ended by `nAction` (listedit::Action) with `sText`: the level takes
    /// the trimmed text; the row to edit next in the "Level" column (-1: none).
    int32_t OnEndEdit(int32_t nRow, const std::string& sText, int32_t nAction);
    int32_t TakeFocusRequest();
    /// After Add: the level-name field's whole text is selected.
    bool m_bSelectFieldText = false;

private:
    bool m_bCreated = false;
    bool m_bUpEnabled = false;
    bool m_bDownEnabled = false;
    int32_t m_nFocus = 0;
};

/// "Insert Category Variable" / "Append Category Variable". The pages in order Name, Select Sets,
/// Specify Levels; the wizard changes nothing in the table (the set editor of Define may change
/// its sets).
class CCatVarWizard {
public:
    /// Checks "ApScopeInfo != NULL".
    CCatVarWizard(CScopeInfo* ApScopeInfo, std::string sCaption, void* pParentWindow = nullptr,
                  int nFirstPage = 0);

    CCVWNamePage m_NamePage;
    CCVWSelSetsPage m_SelSetsPage;
    CCVWLevelsPage m_LevelsPage;

    const std::string& GetCaption() const { return m_sCaption; }
    void* GetParentWindow() const { return m_pParentWindow; }
    int GetFirstPage() const { return m_nFirstPage; }
    /// The user's editor format and decimals for the new variable (the opener's defaults).
    int32_t m_nEdFormat = 0;
    int32_t m_nEdDecimals = 3;

    /// The template the wizard moves to from `nPage` forward (0: none) and back.
    int32_t GetNextPage(int32_t nPage) const;
    int32_t GetPrevPage(int32_t nPage) const;
    /// The wizard buttons of a page: Back, Next, Finish.
    bool HasBack(int32_t nPage) const { return nPage != IDD_CVW_NAME; }
    bool HasNext(int32_t nPage) const { return nPage == IDD_CVW_NAME; }
    bool HasFinish(int32_t nPage) const { return nPage != IDD_CVW_NAME; }
    /// Finish on a page: false (after the message) when its list is empty.
    bool OnWizardFinish(int32_t nPage);

    bool IsSetBased() const { return m_NamePage.m_nMethod == 1; }
    /// The name record of the typed name (its first 39 characters).
    const CName& GetVarName();
    /// The category record of the levels of the chosen method.
    const CVarProps& GetVarProps();

private:
    std::string m_sCaption;
    void* m_pParentWindow;
    int m_nFirstPage;
    CName m_VarName;
    CVarProps m_VarProps;
};

/// Installs the wizard's window (true: it ended with Finish); an empty one removes it.
void SetCatVarWizardRunner(std::function<bool(CCatVarWizard&)> runner);
/// Runs the wizard through its runner; false (cancel) without one.
bool RunCatVarWizard(CCatVarWizard& w);

// ---- conversion to category variables ------------------------------------------------------------

/// One wished level: its name and the range of values it takes.
class CCatVarLevelInfo {
public:
    /// Checks "AlpszLevelName != NULL", "!m_sLevelName.IsEmpty()" and "m_fFromValue <= m_fToValue".
    CCatVarLevelInfo(const std::string& AlpszLevelName, float fFrom, float fTo);
    const std::string& GetLevelName() const { return m_sLevelName; }
    void SetLevelName(const std::string& AlpszLevelName);
    float GetFromValue() const { return m_fFromValue; }
    void SetFromValue(float f) { m_fFromValue = f; }
    float GetToValue() const { return m_fToValue; }
    void SetToValue(float f) { m_fToValue = f; }
    /// From ≤ value < To; the last level takes values up to To + 1.0.
    bool IsInRange(float fValue, bool bLastLevel) const;

private:
    std::string m_sLevelName;
    float m_fFromValue;
    float m_fToValue;
};

/// A variable to convert: its number, name, distinct values and range, and its wished levels.
class CContToCatVarInfo {
public:
    /// Checks "!m_sVarName.IsEmpty()" and "m_fMinValue <= m_fMaxValue" (both missing: no values).
    CContToCatVarInfo(int32_t nVarNo, const std::string& AlpszVarName, int32_t nNumDiffValues,
                      float fMinValue, float fMaxValue);
    int32_t GetVarNo() const { return m_nVarNo; }
    const std::string& GetVarName() const { return m_sVarName; }
    int32_t GetNumDiffValues() const { return m_nNumDiffValues; }
    float GetMinValue() const { return m_fMinValue; }
    float GetMaxValue() const { return m_fMaxValue; }
    int32_t GetRangeMethod() const { return m_nRangeMethod; }
    void SetRangeMethod(int32_t n) { m_nRangeMethod = n; }
    std::vector<CCatVarLevelInfo>& GetLevelList() { return m_LevelList; }
    const std::vector<CCatVarLevelInfo>& GetLevelList() const { return m_LevelList; }
    /// n levels of equal width named "Level 1" ...; the last ends at the maximum.
    void SetNumLevels(int32_t n);
    /// No level but `nSkip` has the name, ignoring case.
    bool IsUniqueLevelName(const std::string& AlpszLevelName, int32_t nSkip) const;
    /// The index of the level whose range holds the value (-1: none).
    int32_t FindLevel(float fValue) const;

private:
    int32_t m_nVarNo;
    std::string m_sVarName;
    int32_t m_nNumDiffValues;
    float m_fMinValue;
    float m_fMaxValue;
    int32_t m_nRangeMethod = 0;
    std::vector<CCatVarLevelInfo> m_LevelList;
};

/// "Convert to Category Variable(s)": levels from individual values (0) or ranges (1).
class CContToCatVarDlg : public CEditScopeDlg {
public:
    CContToCatVarDlg();
    int32_t m_nMethod = 0;

protected:
    bool DoOK() override { return UpdateData(true); }
};

/// "Define Ranges for Category Variable Levels": per variable the number of levels and equal or
/// typed ranges, and the level names.
class CCatVarRangesDlg : public CEditScopeDlg {
public:
    CCatVarRangesDlg();
    std::vector<std::unique_ptr<CContToCatVarInfo>> m_aVarInfos;
    int32_t m_nRangeMethod = 0;
    int32_t m_nNumLevels = 1;

    /// The record shown (null before opening or without records).
    CContToCatVarInfo* Selected();
    /// The level list as shown: "No.", "Name", "From", "To".
    const std::vector<std::vector<std::string>>& LevelRows() const { return m_rows; }
    bool IsListEnabled() const { return IsEnabled(IDC_CVR_LEVELS); }
    /// The "No." column is not edited in place.
    static bool CanEditColumn(int32_t nCol) { return nCol >= 1 && nCol <= 3; }
    /// A committed in-place edit: false (after the message) when refused; the cell then opens
    /// again.
    bool OnLevelEdit(int32_t nRow, int32_t nCol, const std::string& sText);

protected:
    void InitOwn() override;
    void OnOwnComboSelect(int32_t nId) override;
    void OnEditChange(int32_t nId) override;
    void OnOwnClick(int32_t nId) override;
    bool DoOK() override;

private:
    void ShowSelected();
    void FillList();
    /// Reads the fields with the number of levels checked to 1..20 (message when outside).
    bool ReadChecked(bool bQuietNonNumber);
    bool m_bOpen = false;
    std::vector<std::vector<std::string>> m_rows;
    std::vector<size_t> m_itemData;
};
