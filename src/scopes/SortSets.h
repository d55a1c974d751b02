#pragma once
// "Sort Sets" without a window: the user-defined sets of one orientation, chosen in order, pairwise
// disjoint, by which the editor sorts its samples or variables. Two name lists are the whole state:
// the available sets and the selected ones (in the order chosen). Each list shows its names
// bottom-up (the last name on top); a row carries the index of its name.

#include "sets/Set.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CScopeInfo;

class CSortSamSetsDlg {
public:
    static constexpr int IDD = 9071;
    enum : int {
        IDC_HINT = 38255,
        IDC_SELECTED = 38238,
        IDC_ADD = 38240,
        IDC_REMOVE = 38241,
        IDC_AVAILABLE = 38239,
        IDC_DEFINE = 38242,
        IDC_HELP = 57670,
    };
    /// Longest interval text a row shows.
    static constexpr int kMaxIntervalText = 1000;

    /// Shows the dialog; plat::IDOK or plat::IDCANCEL. Without a runner: IDCANCEL.
    using Runner = std::function<int(CSortSamSetsDlg&)>;
    static void SetRunner(Runner runner);

    /// SET_ANYSAMS for sample sets, any other type for variable sets. Checks
    /// "CSortSamSetsDlg::CSortSamSetsDlg-1" (caption) and "-2" (scope).
    CSortSamSetsDlg(CScopeInfo* ApScopeInfo, int32_t AnSetType, const char* AsCaption,
                    void* pParent = nullptr);
    int DoModal();
    /// After OK: copies of the chosen sets in the chosen order (the caller owns them).
    std::vector<std::unique_ptr<CSet>>* GetSelectedSets() { return m_plSelectedSets.get(); }
    std::unique_ptr<std::vector<std::unique_ptr<CSet>>> TakeSelectedSets()
    {
        return std::move(m_plSelectedSets);
    }

    // --- what the window calls ---
    void OnInitDialog();
    /// The selected row of the available (selected) list changed; -1: none.
    void OnAvailItemChanged(int nRow);
    void OnSelItemChanged(int nRow);
    void OnAdd();
    void OnRemove();
    void OnDefine();
    /// True when the dialog closes with IDOK.
    bool OnOK();

    // --- what the window shows ---
    struct SRow {
        std::string sName;
        std::string sInterval;
        int nNameIndex = 0; ///< the name's index in its array
    };
    const std::vector<SRow>& GetAvailRows() const { return m_AvailRows; }
    const std::vector<SRow>& GetSelRows() const { return m_SelRows; }
    int GetAvailSel() const { return m_nAvailSel; }
    int GetSelSel() const { return m_nSelSel; }
    bool IsAddEnabled() const { return m_bAddEnabled; }
    bool IsRemoveEnabled() const { return m_bRemoveEnabled; }
    /// The list that should get the focus after a handler (0: none); cleared when taken.
    int TakeFocusRequest();
    const std::string& GetCaption() const { return m_sCaption; }
    bool IsSamSets() const { return m_bSamSets; }
    /// The width the interval columns need: the widest interval text (by `measure`), at least 70,
    /// plus 20.
    int IntervalColumnWidth(const std::function<int(const std::string&)>& measure) const;

    const std::vector<std::string>& GetAvailSetNames() const { return m_aAvailSetNames; }
    const std::vector<std::string>& GetSelSetNames() const { return m_aSelSetNames; }

    // --- internal operations ---
    /// Whether the named set has no member in common with any other set named in the array.
    bool IsDisjointSet(const std::string& sName, const std::vector<std::string>& names) const;
    /// With bAddNew: appends every user-defined, unhidden set of the orientation that is in
    /// neither array; then drops the names whose sets are gone.
    void UpdateAllSetNames(std::vector<std::string>& names, bool bAddNew,
                           const std::vector<std::string>& other);
    /// Moves a selected name whose set now overlaps another selected set to the available names;
    /// true when nothing moved.
    bool MoveOverlappingSets(std::vector<std::string>& selected, std::vector<std::string>& available);

private:
    const CSet* FindSet(const std::string& sName) const;
    std::vector<SRow> RowsOf(const std::vector<std::string>& names) const;
    void Refill();

    CScopeInfo* m_pScopeInfo = nullptr;
    int32_t m_nSetType = SET_ANYSAMS;
    bool m_bSamSets = true;
    std::string m_sCaption;
    std::vector<std::string> m_aAvailSetNames;
    std::vector<std::string> m_aSelSetNames;
    std::unique_ptr<std::vector<std::unique_ptr<CSet>>> m_plSelectedSets;

    std::vector<SRow> m_AvailRows;
    std::vector<SRow> m_SelRows;
    int m_nAvailSel = -1;
    int m_nSelSel = -1;
    bool m_bAddEnabled = false;
    bool m_bRemoveEnabled = false;
    int m_nFocus = 0;
};
