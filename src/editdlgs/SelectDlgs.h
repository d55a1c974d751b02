#pragma once
// "Select Variables" and "Select Samples" without windows: a set of columns or rows built from a
// named set, a typed interval or (samples) the level of a level-coded variable, with the method
// the opener applies it by ("Add" 1, "Remove" 2, "Select" 3). Both have one set combo of their own
// instead of the scope part's two.
//
// `m_Set` holds grid numbers, the numbers the grid's selection is made of: a typed interval and
// the levelled rows are grid rows already; a named sample set holds data rows and is renumbered to
// the grid rows that show them (the inverse of the grid's row map).

#include "editdlgs/EditScopeDlg.h"
#include "sets/Set.h"

#include <cstdint>
#include <string>
#include <vector>

class CGridRenderer;
class CVarProps;

/// Control ids of the two dialogs.
enum ESelectDlgControl : int32_t {
    IDC_SEL_METHOD = 38036,
    IDC_SEL_SET_COMBO = 38037,
    IDC_SEL_DEFINE = 38007,
    IDC_SEL_ALL = 38003,
    IDC_SEL_BY_SET = 38123,
    // variables
    IDC_SEL_BY_VARS = 38128,
    IDC_SEL_BY_PRIVARS = 38390,
    IDC_SEL_BY_SECVARS = 38391,
    IDC_SEL_VAR_INTERVAL = 38080,
    // samples
    IDC_SEL_BY_LEVEL = 38108,
    IDC_SEL_BY_SAMS = 38121,
    IDC_SEL_SAM_INTERVAL = 38071,
    IDC_SEL_LEVEL_VAR_LABEL = 38176,
    IDC_SEL_OPERATOR_LABEL = 38167,
    IDC_SEL_LEVEL_LABEL = 38163,
    IDC_SEL_LEVEL_VAR = 38032,
    IDC_SEL_OPERATOR = 38034,
    IDC_SEL_LEVEL = 38031,
};

/// What the two dialogs share: the method list, the set combo with "&Define...", the interval
/// edit with "&All" and its checks.
class CSelectDlgBase : public CEditScopeDlg {
public:
    /// The typed interval (initially empty).
    std::string m_sInterval;
    /// Which way the set is built (see the derived dialogs).
    int32_t m_nSelectUsing = 0;
    /// The result (grid numbers) and its method, written by a successful OK.
    CSet m_Set;
    int32_t m_nMethod = 3;

    CSetComboModel& SetCombo() { return m_SetCombo; }
    const CSetComboModel& SetCombo() const { return m_SetCombo; }
    int32_t GetIntervalId() const { return m_nEditId; }

protected:
    CSelectDlgBase(EEditDlgKind kind, int32_t nDialogId, const char* sCaption, int32_t nEditId,
                   bool bSamples);

    void InitOwn() override;
    void OnOwnClick(int32_t nId) override;
    void OnFieldLeft(int32_t nId) override;
    bool DoOK() override;

    /// The dialog's own opening, before the set radio's state is applied.
    virtual void InitKind() {}
    /// The radio buttons' handlers.
    virtual void OnSelectUsing(int32_t nId) = 0;
    /// The count "&All" writes.
    virtual int32_t AllCount() const = 0;
    /// OK after the method and the set type: the set branch, the interval or the level.
    virtual bool BuildSet() = 0;

    /// The set branch: a copy of the set chosen in the combo (a user set of no type gets the
    /// dialog's own); false (a failed check) when there is none.
    bool CopyChosenSet();
    /// The interval branch: the text must be valid, not empty, and within 1 .. nLimit.
    bool TakeInterval(int32_t nLimit);
    /// Enables the set combo with "&Define..." and the interval edit with "&All", one pair or the
    /// other.
    void EnableSetOrInterval(bool bSet);

    const char* m_sNoun; ///< "variable" or "sample"
    bool m_bSamples;

private:
    /// The leave-field check of the interval edit: false after the refusal.
    bool CheckInterval();

    int32_t m_nEditId;
    CSetComboModel m_SetCombo;
};

/// "Select Variables" (9029). `m_nSelectUsing`: 0 "&Set:", 1 "&Variables:"; OK makes it 2 for
/// "&Primary Variables:" and 3 for "&Secondary Variables:" of a three-way table with secondary
/// variables.
class CSelectVarsDlg : public CSelectDlgBase {
public:
    explicit CSelectVarsDlg(CScopeInfo* pScope = nullptr);

protected:
    void InitKind() override;
    void OnSelectUsing(int32_t nId) override;
    int32_t AllCount() const override;
    bool BuildSet() override;

private:
    /// A three-way scope with secondary variables: the primary and secondary choices instead of
    /// "&Variables:".
    bool HasPriSec() const;
};

/// "Select Samples" (9028) over the view's grid renderer. `m_nSelectUsing`: 0 "S&et:", 1
/// "&Levelled variable:", 2 "&Samples:".
class CSelectSamsDlg : public CSelectDlgBase {
public:
    explicit CSelectSamsDlg(CScopeInfo* pScope = nullptr, CGridRenderer* pRenderer = nullptr);

    CGridRenderer* m_pGridRenderer = nullptr;
    /// The user's mixture-component unit, for the texts of continuous levels.
    int32_t m_nMixCompUnit = 0;

    /// The variables offered under "&Levelled variable:" (their properties, in list order).
    const std::vector<const CVarProps*>& GetLevelledVars() const { return m_levelled; }

protected:
    void InitKind() override;
    void OnSelectUsing(int32_t nId) override;
    void OnOwnComboSelect(int32_t nId) override;
    int32_t AllCount() const override;
    bool BuildSet() override;

private:
    void FillLevelList();
    void EnableLevelled(bool b);
    /// The grid rows whose value of the chosen variable is (or, with "<>", is not) the chosen
    /// level; a missing cell is never the level.
    bool SelectByLevel();

    std::vector<const CVarProps*> m_levelled;
};
