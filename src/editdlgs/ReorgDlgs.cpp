/*
 * Holds the rules of three dialogs that rearrange a data table: reducing, sorting samples and
 * shifting variables. Each constructor ties controls to members, InitOwn sets the starting state,
 * and the click, spin and field handlers keep the controls consistent while the user edits. DoOK
 * then repeats the range limits, because OK can arrive without the field having been left. It
 * takes the set names, looks the sets up and tests them against the table; a false return means
 * the command is not accepted, and the default sets are stored only as the last step.
 */
#include "editdlgs/ReorgDlgs.h"

#include "base/Assert.h"
#include "numeric/Msg.h"
#include "platform/UserHooks.h"
#include "sets/SetTypes.h"

#include <algorithm>

using editdlg::ParseLong;

namespace {

/// Selects the combo's entry of the set named `sName` (its text "name|[count]").
void SelectNamed(CSetComboModel& combo, const char* sName)
{
    // The bar closes the name, so a search for "A" can't stop at an entry such as "AB|[3]".
    combo.SelectString(-1, std::string(sName) + "|");
}

} // namespace

// ---- reduce --------------------------------------------------------------------------------------

CReduceDlg::CReduceDlg() : CEditScopeDlg(EEditDlgKind::Reduce, 9024, "Reduce", true)
{
    BindRadio({IDC_RED_ALONG_VARS, IDC_RED_ALONG_SAMS}, &m_nReduceAlong);
    BindLong(IDC_RED_FACTOR, &m_nReductionFactor);
    AddSpin(IDC_RED_FACTOR_SPIN, IDC_RED_FACTOR, 2, 2);
    Ctl(IDC_EDLG_SAMSET_COMBO);
    Ctl(IDC_EDLG_DEFINE_SAMSET);
    Ctl(IDC_EDLG_VARSET_COMBO);
    Ctl(IDC_EDLG_DEFINE_VARSET);
}

void CReduceDlg::InitOwn()
{
    // The table's size must be known before AlongVariables runs, since both the spin range and the
    // factor's upper bound come from it.
    m_nNumVars = pScopeInfo->GetMaxCol();
    m_nNumSams = pScopeInfo->GetMaxRow();
    AlongVariables();
    int32_t n = 2;
    // Text that isn't a number falls back to 2, the smallest factor that reduces anything.
    if (!ParseLong(GetText(IDC_RED_FACTOR), n))
        n = 2;
    SetSpinRange(IDC_RED_FACTOR_SPIN, 2, m_nNumVars);
    SetSpinPos(IDC_RED_FACTOR_SPIN, n);
    ReadQuietly();
    m_nInitialFocus = IDC_RED_FACTOR;
}

void CReduceDlg::ApplyFactorRule()
{
    // The direction and the factor are read from the controls first, as the bound depends on the
    // direction; the limited factor is then written back to the field. In a table of 10 variables
    // and 40 samples, 50 becomes 10 along variables and 40 along samples.
    ReadQuietly();
    // The maximum is kept at 2 or more because std::clamp needs its upper bound not to be below
    // the lower one, which a table with a single variable or sample would break.
    const int32_t nMax = std::max(2, m_nReduceAlong == 0 ? m_nNumVars : m_nNumSams);
    m_nReductionFactor = std::clamp(m_nReductionFactor, int32_t(2), nMax);
    UpdateData(false);
}

// Reducing along variables works on complete rows, so the sample combo is fixed to "All Samples"
// and locked, while the variable set is open to choice. AlongSamples is the mirror image, and each
// undoes the locking done by the other.
void CReduceDlg::AlongVariables()
{
    SetSpinRange(IDC_RED_FACTOR_SPIN, 2, m_nNumVars);
    ApplyFactorRule();
    SelectNamed(SamCombo(), "All Samples");
    Enable(IDC_EDLG_SAMSET_COMBO, false);
    Enable(IDC_EDLG_DEFINE_SAMSET, false);
    pScopeInfo->SelectDefaultXVarSet(&VarCombo());
    Enable(IDC_EDLG_VARSET_COMBO, true);
    Enable(IDC_EDLG_DEFINE_VARSET, true);
}

void CReduceDlg::AlongSamples()
{
    SetSpinRange(IDC_RED_FACTOR_SPIN, 2, m_nNumSams);
    // Switching direction changes the bound, so a factor that was valid for variables may be cut
    // here to the number of samples.
    ApplyFactorRule();
    SelectNamed(VarCombo(), "All Variables");
    Enable(IDC_EDLG_VARSET_COMBO, false);
    Enable(IDC_EDLG_DEFINE_VARSET, false);
    pScopeInfo->SelectDefaultSamSet(&SamCombo());
    Enable(IDC_EDLG_SAMSET_COMBO, true);
    Enable(IDC_EDLG_DEFINE_SAMSET, true);
}

void CReduceDlg::OnOwnClick(int32_t nId)
{
    if (nId == IDC_RED_ALONG_VARS)
        AlongVariables();
    else if (nId == IDC_RED_ALONG_SAMS)
        AlongSamples();
}

void CReduceDlg::OnFieldLeft(int32_t nId)
{
    if (nId == IDC_RED_FACTOR)
        ApplyFactorRule();
}

// Looks only at sets of the three general types and needs both conditions in the same set: with
// `vars` {3,4}, a set {4,7} with such terms counts, but {1,2} with them doesn't. DoOK uses the
// answer to decide whether to ask the user.
bool CReduceDlg::HasIntSquVarSets(const CSet& vars) const
{
    for (const auto& p : pScopeInfo->GetVarSets()) {
        const int32_t t = p->GetSetType();
        if (t != SET_ANY && t != SET_ANYVARS && t != SET_ANYSAMS)
            continue;
        if (p->HasIntSquTerms() && !CSet::Intersection(*p, vars).IsEmpty())
            return true;
    }
    return false;
}

bool CReduceDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    if (!CheckCombos())
        return false;
    // The names must be taken before LookUpSets, which resolves them into the set pointers the
    // tests below dereference.
    TakeSetNames();
    if (!LookUpSets("CReduceDlg::OnOK-1"))
        return false;
    // A factor typed beyond its bounds and never left is held to them.
    m_nReductionFactor = std::clamp(m_nReductionFactor, int32_t(2),
                                    std::max(2, m_nReduceAlong == 0 ? m_nNumVars : m_nNumSams));
    const bool bAlongVars = m_nReduceAlong == 0;
    if (!bAlongVars && pScopeInfo->IsDesignDataSet()) {
        Message("You are not allowed to reduce samples in a designed data table");
        return false;
    }
    // Compares the count of design variables with the lowest column of the set, taking design
    // variables to be the first columns: with 3 of them, a set starting at column 3 is refused and
    // one starting at 4 passes.
    if (bAlongVars && pScopeInfo->IsDesignDataSet() &&
        pScopeInfo->GetNumDesignVars() >= m_pVarSet->GetMin()) {
        Message("Your variable set contains design variables. You are only allowed to reduce response "
                "variables");
        return false;
    }
    // At least one full group is needed: with a factor of 3, a set of 2 is refused and one of 3
    // passes.
    if (bAlongVars && m_pVarSet->GetSize() < m_nReductionFactor) {
        Message("Your variable set is too small. It must contain more variables than the reduction factor");
        return false;
    }
    if (!bAlongVars && m_pSamSet->GetSize() < m_nReductionFactor) {
        Message("Your sample set is too small. It must contain more samples than the reduction factor");
        return false;
    }
    if (!CellTest("The selected vector(s) contain locked cells and/or levelled/mixture variables.\nReduction "
                  "can not be performed on such vectors"))
        return false;
    // Asked last, so the user has to decide only when nothing else stands in the way; an answer
    // other than Yes cancels the OK.
    if (bAlongVars && HasIntSquVarSets(*m_pVarSet) &&
        ExclamationNoMsg("One or more variable sets will have their interaction & square effects\nremoved "
                         "when reducing on the selected variables\n\nDo you still want to reduce the "
                         "variables?") != plat::IDYES)
        return false;
    StoreDefaultSets();
    return true;
}

// ---- sort samples --------------------------------------------------------------------------------

CSortSamsDlg::CSortSamsDlg() : CEditScopeDlg(EEditDlgKind::SortSams, 9034, "Sort Samples", true)
{
    BindRadio({IDC_SORT_BY_NAMES, IDC_SORT_BY_VALUES}, &m_nSortBy);
    BindRadio({IDC_SORT_ASCENDING, IDC_SORT_DESCENDING}, &m_nSortOrder);
    AddStatic(IDC_SORT_KEYS_GROUP, "Keys");
    AddVarKey({IDC_SORT_FIRST_LABEL, "&1st:", IDC_SORT_FIRST_VAR_LABEL, IDC_SORT_FIRST, IDC_SORT_FIRST_SPIN,
               IDC_SORT_FIRST_NAME, &m_nFirstKey});
    AddVarKey({IDC_SORT_SECOND_LABEL, "&2nd:", IDC_SORT_SECOND_VAR_LABEL, IDC_SORT_SECOND,
               IDC_SORT_SECOND_SPIN, IDC_SORT_SECOND_NAME, &m_nSecondKey});
    // The names beside the keys are shown, never typed.
    Enable(IDC_SORT_FIRST_NAME, false);
    Enable(IDC_SORT_SECOND_NAME, false);
    Ctl(IDC_EDLG_VARSET_COMBO);
    Ctl(IDC_EDLG_DEFINE_VARSET);
}

void CSortSamsDlg::InitOwn()
{
    // Sorting moves complete rows, so the variable set is fixed to all variables and its controls
    // stay locked.
    SelectNamed(VarCombo(), "All Variables");
    Enable(IDC_EDLG_VARSET_COMBO, false);
    Enable(IDC_EDLG_DEFINE_VARSET, false);
    // Held at 1 or more so that the spin ranges, and the clamps elsewhere that use the same
    // expression, stay valid for a table without columns.
    const int32_t nVars = std::max(1, pScopeInfo->GetMaxCol());
    SetSpinRange(IDC_SORT_FIRST_SPIN, 1, nVars);
    SetSpinRange(IDC_SORT_SECOND_SPIN, 1, nVars);
    SetSpinPos(IDC_SORT_FIRST_SPIN, m_nInitKeyVar);
    SetSpinPos(IDC_SORT_SECOND_SPIN, m_nInitKeyVar);
    // Has to follow the spin positions, because it reads the keys back from the fields before
    // looking up their names.
    SetVariableNames();
    EnableKeys(true);
    m_nInitialFocus = IDC_SORT_FIRST;
}

void CSortSamsDlg::SetVariableNames()
{
    ReadQuietly();
    auto nameAt = [&](int32_t nKey, const char* sTag) {
        // Keys count from 1 and the vector from 0, so key 3 shows m_cVarNames[2]. A key outside
        // the list fails the check and shows an empty name, so the opener must fill the list
        // before the dialog opens.
        if (!VCHECK_EXPR(nKey >= 1 && size_t(nKey) <= m_cVarNames.size(), "Pos != NULL", sTag))
            return std::string();
        return m_cVarNames[size_t(nKey - 1)];
    };
    SetText(IDC_SORT_FIRST_NAME, nameAt(m_nFirstKey, "CSortSamsDlg::SetVariableNames-1"));
    SetText(IDC_SORT_SECOND_NAME, nameAt(m_nSecondKey, "CSortSamsDlg::SetVariableNames-2"));
}

void CSortSamsDlg::EnableKeys(bool b)
{
    for (int32_t n : {IDC_SORT_KEYS_GROUP, IDC_SORT_FIRST_LABEL, IDC_SORT_FIRST_VAR_LABEL, IDC_SORT_FIRST,
                      IDC_SORT_SECOND_LABEL, IDC_SORT_SECOND_VAR_LABEL, IDC_SORT_SECOND})
        Enable(n, b);
}

void CSortSamsDlg::OnOwnClick(int32_t nId)
{
    ReadQuietly();
    if (nId == IDC_SORT_BY_NAMES)
        EnableKeys(false);
    else if (nId == IDC_SORT_BY_VALUES)
        EnableKeys(true);
}

void CSortSamsDlg::OnFieldLeft(int32_t nId)
{
    if (nId != IDC_SORT_FIRST && nId != IDC_SORT_SECOND)
        return;
    const int32_t nVars = std::max(1, pScopeInfo->GetMaxCol());
    m_nFirstKey = std::clamp(m_nFirstKey, int32_t(1), nVars);
    m_nSecondKey = std::clamp(m_nSecondKey, int32_t(1), nVars);
    // The limited keys go back to the fields before the names are refreshed, since
    // SetVariableNames reads the fields again and would otherwise pick up the old text. In a table
    // of 12 variables, 99 becomes 12.
    UpdateData(false);
    SetVariableNames();
}

void CSortSamsDlg::OnSpinScrolled(int32_t, int, int32_t)
{
    // Both names are refreshed whichever spin moved, so the arguments aren't needed.
    SetVariableNames();
}

bool CSortSamsDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    if (!CheckCombos(true, false))
        return false;
    const int32_t nVars = std::max(1, pScopeInfo->GetMaxCol());
    m_nFirstKey = std::clamp(m_nFirstKey, int32_t(1), nVars);
    m_nSecondKey = std::clamp(m_nSecondKey, int32_t(1), nVars);
    TakeSetNames();
    if (!LookUpSets("CSortSamsDlg::OnOK-1"))
        return false;
    if (pScopeInfo->IsDesignDataSet()) {
        Message("Sorting samples can not be performed on a designed data table");
        return false;
    }
    if (!CellTest(
            "The selected sample(s) contain locked cells.\nSorting can not be performed on such samples"))
        return false;
    StoreDefaultSets(false, true);
    return true;
}

// ---- shift variables -----------------------------------------------------------------------------

CShiftVarsDlg::CShiftVarsDlg()
    : CEditScopeDlg(EEditDlgKind::ShiftVars, 9031, "Shift Variables", true, false, true)
{
    BindRadio({IDC_SHIFT_UP, IDC_SHIFT_DOWN}, &m_nShiftDirection);
    BindLong(IDC_SHIFT_UNITS, &m_nShiftUnits);
    AddSpin(IDC_SHIFT_UNITS_SPIN, IDC_SHIFT_UNITS, 1, kMaxShiftUnits);
}

void CShiftVarsDlg::InitOwn()
{
    int32_t n = 1;
    if (!ParseLong(GetText(IDC_SHIFT_UNITS), n))
        n = 1;
    // The spin is set from the parsed text, or 1 if that fails, and the members are then read back
    // to match.
    SetSpinPos(IDC_SHIFT_UNITS_SPIN, n);
    ReadQuietly();
    m_nInitialFocus = IDC_SHIFT_UNITS;
}

void CShiftVarsDlg::OnFieldLeft(int32_t nId)
{
    if (nId != IDC_SHIFT_UNITS)
        return;
    // Typing 0 gives 1 and 40000 gives 32000; the direction is held separately, so the units stay
    // positive.
    m_nShiftUnits = std::clamp(m_nShiftUnits, int32_t(1), kMaxShiftUnits);
    UpdateData(false);
}

bool CShiftVarsDlg::DoOK()
{
    if (!UpdateData(true))
        return false;
    if (!CheckCombos(false, true))
        return false;
    TakeSetNames();
    if (!LookUpSets("CShiftVarsDlg::OnOK-1"))
        return false;
    const int32_t nSams = pScopeInfo->GetMaxRow();
    if (pScopeInfo->IsDesignDataSet()) {
        Message("Shifting variables can not be performed on a designed data table");
        return false;
    }
    const SCellFlags f = CellTestFlags(GetKind());
    // A shift moves values through the whole column, so the test covers rows 1 to nSams instead of
    // a chosen sample set. A table without rows skips it, as there is no row range to build.
    if (nSams > 0 && !pScopeInfo->IsValidScope(*m_pVarSet, CSet(1, nSams), f.bMissing, f.bLevelled,
                                               f.bMixture, f.bLocked)) {
        Message(
            "The selected variable(s) contain locked cells.\nShift can not be performed on such variables");
        return false;
    }
    // A units text typed beyond the range and never left is held to it.
    m_nShiftUnits = std::clamp(m_nShiftUnits, int32_t(1), kMaxShiftUnits);
    StoreDefaultSets(true, false);
    return true;
}
