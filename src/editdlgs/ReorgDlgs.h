#pragma once
// The dialogs of the editor's reorganising commands without windows: Reduce (averaging groups of
// variables or samples), Sort Samples (by names or by one or two key variables) and Shift
// Variables. Each is the scope pattern of EditScopeDlg.h with its own fields; the public members
// are what the opener sets before and reads after OK.

#include "editdlgs/EditScopeDlg.h"
#include "sets/Set.h"

#include <cstdint>
#include <string>
#include <vector>

/// Control ids of the reorganising dialogs.
enum EReorgDlgControl : int32_t {
    IDC_RED_FACTOR = 38068,
    IDC_RED_FACTOR_SPIN = 38141,
    IDC_RED_ALONG_VARS = 38128,
    IDC_RED_ALONG_SAMS = 38121,

    IDC_SORT_ASCENDING = 38089,
    IDC_SORT_DESCENDING = 38098,
    IDC_SORT_BY_NAMES = 38113,
    IDC_SORT_BY_VALUES = 38127,
    IDC_SORT_KEYS_GROUP = 38160,
    IDC_SORT_FIRST_LABEL = 38146,
    IDC_SORT_FIRST_VAR_LABEL = 38174,
    IDC_SORT_FIRST = 38041,
    IDC_SORT_FIRST_SPIN = 38129,
    IDC_SORT_FIRST_NAME = 38040,
    IDC_SORT_SECOND_LABEL = 38147,
    IDC_SORT_SECOND_VAR_LABEL = 38175,
    IDC_SORT_SECOND = 38043,
    IDC_SORT_SECOND_SPIN = 38130,
    IDC_SORT_SECOND_NAME = 38042,

    IDC_SHIFT_UNITS = 38079,
    IDC_SHIFT_UNITS_SPIN = 38144,
    IDC_SHIFT_UP = 38125,
    IDC_SHIFT_DOWN = 38099,
};

inline constexpr int32_t kMaxShiftUnits = 32000;

/// "Reduce": averages groups of `m_nReductionFactor` neighbouring variables (along 0) or samples
/// (along 1) into one.
class CReduceDlg : public CEditScopeDlg {
public:
    CReduceDlg();
    int32_t m_nReductionFactor = 2;
    int32_t m_nReduceAlong = 0;
    /// The table's numbers of variables and samples (read at opening): the factor's bounds.
    int32_t GetNumVars() const { return m_nNumVars; }
    int32_t GetNumSams() const { return m_nNumSams; }
    /// Whether a user variable set sharing a variable with `vars` carries interaction or square
    /// terms (reducing the variables drops them).
    bool HasIntSquVarSets(const CSet& vars) const;

protected:
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    void OnFieldLeft(int32_t nId) override;
    bool DoOK() override;

private:
    void AlongVariables();
    void AlongSamples();
    void ApplyFactorRule();
    int32_t m_nNumVars = 0;
    int32_t m_nNumSams = 0;
};

/// "Sort Samples": a sample set by names or by the values of two key variables (table numbers).
class CSortSamsDlg : public CEditScopeDlg {
public:
    CSortSamsDlg();
    int32_t m_nSortOrder = 0;
    int32_t m_nSortBy = 1;
    int32_t m_nFirstKey = 0;
    int32_t m_nSecondKey = 0;
    /// Both keys to start with (the opener: the grid cursor's column).
    int32_t m_nInitKeyVar = 1;
    /// Every variable's name, in variable order.
    std::vector<std::string> m_cVarNames;
    void SetVariableNames();

protected:
    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    void OnFieldLeft(int32_t nId) override;
    void OnSpinScrolled(int32_t nSpinId, int nStep, int32_t nBefore) override;
    bool DoOK() override;

private:
    void EnableKeys(bool b);
};

/// "Shift Variables": the values of a variable set moved up or down by a number of units.
class CShiftVarsDlg : public CEditScopeDlg {
public:
    CShiftVarsDlg();
    int32_t m_nShiftUnits = 1;
    int32_t m_nShiftDirection = 0;

protected:
    void InitOwn() override;
    void OnFieldLeft(int32_t nId) override;
    bool DoOK() override;
};
