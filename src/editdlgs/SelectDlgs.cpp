/*
 * Turns the user's choice of variables or samples into m_Set, together with a method to add,
 * remove or select. The base class owns the set combo, the interval field and the OK sequence; the
 * derived classes supply the ways of choosing through InitKind, OnSelectUsing, AllCount and
 * BuildSet. DoOK empties and types m_Set before BuildSet fills it by copying a named set, by
 * parsing an interval or, for samples, by comparing level values. The sample dialog also goes
 * through the renderer's row and column mapping, because grid order and data order can differ.
 */
#include "editdlgs/SelectDlgs.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "grid/GridData.h"
#include "grid/GridRenderer.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"
#include "sets/SetTypes.h"

#include <algorithm>

namespace {

/// The cells of the variable hold level indices: a category variable or a continuous one coded
/// by levels.
bool IsLevelCoded(const CVarProps& v)
{
    return (v.IsCategoryVar() || v.IsContinuousVar()) && v.GetVarLevelType() != 3;
}

std::string CountText(int32_t n)
{
    // A count of 1 gives "1" and 5 gives "1-5", the same notation the interval field accepts.
    return n == 1 ? std::string("1") : editdlg::Format("1-%ld", static_cast<long>(n));
}

} // namespace

// ---- what both share ----------------------------------------------------------------------------

CSelectDlgBase::CSelectDlgBase(EEditDlgKind kind, int32_t nDialogId, const char* sCaption, int32_t nEditId,
                               bool bSamples)
    : CEditScopeDlg(kind, nDialogId, sCaption, true, false, false), m_sNoun(bSamples ? "sample" : "variable"),
      m_bSamples(bSamples), m_nEditId(nEditId), m_SetCombo(true)
{
    AddList(IDC_SEL_METHOD, {"Add", "Remove", "Select"}, 2);
    Ctl(IDC_SEL_SET_COMBO);
    AddButton(IDC_SEL_DEFINE);
    BindString(nEditId, &m_sInterval);
    AddButton(IDC_SEL_ALL);
}

void CSelectDlgBase::InitOwn()
{
    AddList(IDC_SEL_METHOD, {"Add", "Remove", "Select"}, 2);
    if (m_bSamples) {
        pScopeInfo->FillSamSetCombo(&m_SetCombo);
        pScopeInfo->SelectDefaultSamSet(&m_SetCombo);
    } else {
        pScopeInfo->FillVarSetCombo(&m_SetCombo);
        pScopeInfo->SelectDefaultXVarSet(&m_SetCombo);
    }
    // InitKind prepares the controls of the derived class before OnSelectUsing switches between
    // them. Choosing by set is the starting state.
    InitKind();
    OnSelectUsing(IDC_SEL_BY_SET);
    m_nInitialFocus = IDC_SEL_SET_COMBO;
    // OnSelectUsing has just asked for the focus; that request is dropped so that m_nInitialFocus
    // alone decides where the dialog starts.
    ClearFocusRequest();
}

void CSelectDlgBase::EnableSetOrInterval(bool bSet)
{
    Enable(IDC_SEL_SET_COMBO, bSet);
    Enable(IDC_SEL_DEFINE, bSet);
    Enable(m_nEditId, !bSet);
    Enable(IDC_SEL_ALL, !bSet);
}

void CSelectDlgBase::OnOwnClick(int32_t nId)
{
    if (nId == IDC_SEL_DEFINE) {
        if (m_bSamples)
            pScopeInfo->DefineSamSet(&m_SetCombo);
        else
            pScopeInfo->DefineVarSet(&m_SetCombo);
    } else if (nId == IDC_SEL_ALL) {
        // The text is put in the field and then read back, so the bound string agrees with what is
        // shown.
        SetText(m_nEditId, CountText(AllCount()));
        ReadQuietly();
    } else {
        // The remaining clicks are passed on as a possible change of choice; the derived classes
        // ignore ids they don't know.
        OnSelectUsing(nId);
    }
}

void CSelectDlgBase::OnFieldLeft(int32_t nId)
{
    if (nId == m_nEditId && !CheckInterval())
        RefuseField();
}

// Checks the notation, then rewrites the field cut to the table's size: "90-120" in a table of 100
// samples becomes "90-100". An interval wholly outside leaves nothing, which TakeInterval later
// refuses. Called both when the field is left and at OK.
bool CSelectDlgBase::CheckInterval()
{
    const std::string s = GetText(m_nEditId);
    int32_t nErr = 0;
    if (!CSet::IsValid(s, &nErr)) {
        Message(editdlg::Format("You have specified an invalid %s interval.\nPlease retype", m_sNoun));
        SelectCharsIn(m_nEditId, nErr, nErr + 1);
        return false;
    }
    // Empty text passes here so that the user can leave the field; only TakeInterval insists on an
    // entry.
    if (Trimmed(s).empty())
        return true;
    const int32_t nMax = m_bSamples ? pScopeInfo->GetMaxRow() : pScopeInfo->GetMaxCol();
    SetText(m_nEditId, CSet(s).GetSubSet(1, nMax).GetIntervalString());
    ReadQuietly();
    return true;
}

bool CSelectDlgBase::DoOK()
{
    if (!UpdateData(true))
        return false;
    // The list position counts from 0 and the method from 1, so Add is 1, Remove 2 and Select 3.
    // No selection (-1) would give 0 and is raised to 1.
    m_nMethod = std::clamp(GetCurSel(IDC_SEL_METHOD) + 1, 1, 3);
    // Starts from an empty set at each OK, so nothing remains from an attempt that was refused.
    m_Set = CSet();
    m_Set.SetSetType(m_bSamples ? SET_ANYSAMS : SET_ANYVARS);
    return BuildSet();
}

bool CSelectDlgBase::CopyChosenSet()
{
    const std::string sName = m_SetCombo.GetSelectedSetName();
    const CSet* p = m_bSamples ? pScopeInfo->GetSamSet(sName) : pScopeInfo->GetVarSet(sName);
    if (!VCHECK_EXPR(p != nullptr, "pSet != NULL",
                     m_bSamples ? "CSelectSamsDlg::OnOK-1" : "CSelectVarsDlg::OnOK-1"))
        return false;
    // Works on a copy, so that later changes to m_Set, such as its type or the remapping of rows,
    // don't reach the set held by the scope.
    m_Set = *p;
    // A set the opener could not orient gets the dialog's own kind.
    if (m_Set.GetSetType() == SET_ANY || m_Set.IsVariableSet() == m_bSamples)
        m_Set.SetSetType(m_bSamples ? SET_ANYSAMS : SET_ANYVARS);
    return true;
}

// Fills m_Set from the field, with `nLimit` as the highest number allowed. The caller must have
// given m_Set its type already, as that type is kept.
bool CSelectDlgBase::TakeInterval(int32_t nLimit)
{
    if (Trimmed(GetText(m_nEditId)).empty()) {
        Message(editdlg::Format("You have not specified a %s interval", m_sNoun));
        SelectAllIn(m_nEditId);
        return false;
    }
    // A text typed and never left is checked here.
    if (!CheckInterval())
        return false;
    // The type is carried across SetInterval, so a set marked as primary or secondary variables
    // ends up with that mark.
    const int32_t nType = m_Set.GetSetType();
    m_Set.SetInterval(GetText(m_nEditId));
    m_Set.SetSetType(nType);
    // Needed besides CheckInterval, which cuts to the whole table: the limit here may be the
    // smaller count of primary or secondary variables. With a limit of 8, "5-12" is refused, not
    // shortened.
    if (m_Set.IsEmpty() || m_Set.GetMin() < 1 || m_Set.GetMax() > nLimit) {
        Message(editdlg::Format("Please specify a %s interval within the range 1 to %ld", m_sNoun,
                                static_cast<long>(nLimit)));
        SelectAllIn(m_nEditId);
        return false;
    }
    return true;
}

// ---- variables ----------------------------------------------------------------------------------

CSelectVarsDlg::CSelectVarsDlg(CScopeInfo* pScope)
    : CSelectDlgBase(EEditDlgKind::SelectVars, 9029, "Select Variables", IDC_SEL_VAR_INTERVAL, false)
{
    pScopeInfo = pScope;
    BindRadio({IDC_SEL_BY_SET, IDC_SEL_BY_VARS}, &m_nSelectUsing);
    Ctl(IDC_SEL_BY_PRIVARS);
    Ctl(IDC_SEL_BY_SECVARS);
}

// Decides between two layouts: one choice by variable number, or separate choices for primary and
// secondary variables. InitKind, AllCount and BuildSet all ask here, so they agree on which
// controls count.
bool CSelectVarsDlg::HasPriSec() const
{
    return pScopeInfo && pScopeInfo->Is3D() && pScopeInfo->GetNumSecVars() > 0;
}

void CSelectVarsDlg::InitKind()
{
    // The two layouts exclude each other; the unused buttons are both hidden and disabled.
    const bool b3D = HasPriSec();
    Enable(IDC_SEL_BY_VARS, !b3D);
    Show(IDC_SEL_BY_VARS, !b3D);
    Enable(IDC_SEL_BY_PRIVARS, b3D);
    Show(IDC_SEL_BY_PRIVARS, b3D);
    Enable(IDC_SEL_BY_SECVARS, b3D);
    Show(IDC_SEL_BY_SECVARS, b3D);
}

void CSelectVarsDlg::OnSelectUsing(int32_t nId)
{
    switch (nId) {
    case IDC_SEL_BY_SET:
        SetCheck(IDC_SEL_BY_SET, true);
        SetCheck(IDC_SEL_BY_VARS, false);
        EnableSetOrInterval(true);
        FocusOn(IDC_SEL_SET_COMBO);
        if (HasPriSec()) {
            SetCheck(IDC_SEL_BY_PRIVARS, false);
            SetCheck(IDC_SEL_BY_SECVARS, false);
        }
        break;
    case IDC_SEL_BY_PRIVARS:
    case IDC_SEL_BY_SECVARS:
        // Only the set and plain variable buttons are bound as a radio group, so the marks for
        // primary and secondary are switched by hand here. The shared case below then opens the
        // interval field.
        SetCheck(IDC_SEL_BY_SET, false);
        SetCheck(IDC_SEL_BY_PRIVARS, nId == IDC_SEL_BY_PRIVARS);
        SetCheck(IDC_SEL_BY_SECVARS, nId == IDC_SEL_BY_SECVARS);
        [[fallthrough]];
    case IDC_SEL_BY_VARS:
        EnableSetOrInterval(false);
        SelectAllIn(IDC_SEL_VAR_INTERVAL);
        break;
    default:
        break;
    }
}

int32_t CSelectVarsDlg::AllCount() const
{
    // The primary button is tested first; in the primary and secondary layout, anything else
    // counts as secondary.
    if (IsChecked(IDC_SEL_BY_PRIVARS))
        return pScopeInfo->GetNumPriVars();
    if (HasPriSec())
        return pScopeInfo->GetNumSecVars();
    return pScopeInfo->GetMaxCol();
}

bool CSelectVarsDlg::BuildSet()
{
    // The bound radio value covers only 0 and 1, so with primary and secondary variables
    // m_nSelectUsing is set from the buttons instead: 2 for primary, 3 for secondary, 0 for a
    // named set. The type is set before TakeInterval, which preserves it.
    if (HasPriSec()) {
        if (IsChecked(IDC_SEL_BY_PRIVARS)) {
            m_Set.SetSetType(SET_ANYPRIVARS);
            m_nSelectUsing = 2;
        } else if (IsChecked(IDC_SEL_BY_SECVARS)) {
            m_Set.SetSetType(SET_ANYSECVARS);
            m_nSelectUsing = 3;
        } else {
            m_nSelectUsing = 0;
        }
    }
    switch (m_nSelectUsing) {
    case 0:
        return CopyChosenSet();
    case 1:
        return TakeInterval(pScopeInfo->GetMaxCol());
    case 2:
        return TakeInterval(pScopeInfo->GetNumPriVars());
    case 3:
        return TakeInterval(pScopeInfo->GetNumSecVars());
    default:
        return VCHECK(false, "CSelectVarsDlg::OnOK-2");
    }
}

// ---- samples ------------------------------------------------------------------------------------

CSelectSamsDlg::CSelectSamsDlg(CScopeInfo* pScope, CGridRenderer* pRenderer)
    : CSelectDlgBase(EEditDlgKind::SelectSams, 9028, "Select Samples", IDC_SEL_SAM_INTERVAL, true),
      m_pGridRenderer(pRenderer)
{
    pScopeInfo = pScope;
    BindRadio({IDC_SEL_BY_SET, IDC_SEL_BY_LEVEL, IDC_SEL_BY_SAMS}, &m_nSelectUsing);
    AddStatic(IDC_SEL_LEVEL_VAR_LABEL, "&Variable:");
    AddStatic(IDC_SEL_OPERATOR_LABEL, "Op.:");
    AddStatic(IDC_SEL_LEVEL_LABEL, "Level:");
    AddList(IDC_SEL_LEVEL_VAR, {}, -1);
    AddList(IDC_SEL_OPERATOR, {}, -1);
    AddList(IDC_SEL_LEVEL, {}, -1);
}

// Collects the level-coded variables in grid column order. `names` and m_levelled grow together,
// so a position in the variable list is also the index into m_levelled. That vector holds pointers
// to the grid's own properties, which must stay alive while the dialog uses them.
void CSelectSamsDlg::InitKind()
{
    m_levelled.clear();
    std::vector<std::string> names;
    const CGridData* g = m_pGridRenderer ? m_pGridRenderer->GetGridData() : nullptr;
    if (VCHECK(g != nullptr, "CSelectSamsDlg::OnInitDialog-1"))
        for (int32_t c = 1; c <= m_pGridRenderer->GetNumCols(); ++c) {
            const int32_t d = m_pGridRenderer->RemapColNo(c);
            const CVarProps* v = g->GetColProps(d);
            if (!v || !IsLevelCoded(*v))
                continue;
            const CName* n = g->GetColName(d);
            // A variable without a name still gets an empty entry, otherwise the later ones would
            // point to the wrong properties.
            names.push_back(n ? std::string(n->GetName()) : std::string());
            m_levelled.push_back(v);
        }
    const bool bAny = !m_levelled.empty();
    AddList(IDC_SEL_LEVEL_VAR, names, bAny ? 0 : -1);
    AddList(IDC_SEL_OPERATOR, bAny ? std::vector<std::string>{"=", "<>"} : std::vector<std::string>{},
            bAny ? 0 : -1);
    // Must come after the variable list is filled, because it reads that list's selection.
    FillLevelList();
    // Without a level-coded variable the choice stays off whatever is clicked.
    Enable(IDC_SEL_BY_LEVEL, bAny);
    EnableLevelled(false);
}

void CSelectSamsDlg::EnableLevelled(bool b)
{
    // Asking for these controls has no effect when there is no level-coded variable to choose.
    const bool bOn = b && !m_levelled.empty();
    for (int32_t n : {IDC_SEL_LEVEL_VAR_LABEL, IDC_SEL_OPERATOR_LABEL, IDC_SEL_LEVEL_LABEL, IDC_SEL_LEVEL_VAR,
                      IDC_SEL_OPERATOR, IDC_SEL_LEVEL})
        Enable(n, bOn);
}

// Adds one entry for each level, even one whose text can't be found, so that the list position
// equals the level index. SelectByLevel compares cells with that position.
void CSelectSamsDlg::FillLevelList()
{
    std::vector<std::string> items;
    const int nVar = GetCurSel(IDC_SEL_LEVEL_VAR);
    if (nVar >= 0 && size_t(nVar) < m_levelled.size()) {
        const CVarProps& v = *m_levelled[size_t(nVar)];
        for (int32_t i = 0; i < v.GetNumLevels(); ++i) {
            const CVarLevel* l = v.GetLevel(i);
            if (v.IsCategoryVar()) {
                const auto* c = dynamic_cast<const CVarLevelCat*>(l);
                items.push_back(c ? c->GetTextValue() : std::string());
            } else if (VCHECK(v.IsContinuousVar(), "CSelectSamsDlg::FillLevelList-1")) {
                const auto* c = dynamic_cast<const CVarLevelCont*>(l);
                // The level's index is passed, not its value, since the cells of such a variable
                // hold indices. A missing level value is shown as "m".
                items.push_back(!c || IsMiss(c->GetValue())
                                    ? std::string("m")
                                    : v.FormatCellValue(float(i), m_nMixCompUnit, false));
            }
        }
    }
    AddList(IDC_SEL_LEVEL, std::move(items), 0);
}

void CSelectSamsDlg::OnOwnComboSelect(int32_t nId)
{
    if (nId == IDC_SEL_LEVEL_VAR)
        FillLevelList();
}

void CSelectSamsDlg::OnSelectUsing(int32_t nId)
{
    switch (nId) {
    case IDC_SEL_BY_SET:
        EnableSetOrInterval(true);
        EnableLevelled(false);
        FocusOn(IDC_SEL_SET_COMBO);
        break;
    case IDC_SEL_BY_LEVEL:
        // Neither the set nor the interval applies here, so all four controls are switched off
        // singly; EnableSetOrInterval would always leave one pair on.
        Enable(IDC_SEL_SET_COMBO, false);
        Enable(IDC_SEL_DEFINE, false);
        Enable(IDC_SEL_SAM_INTERVAL, false);
        Enable(IDC_SEL_ALL, false);
        EnableLevelled(true);
        FocusOn(IDC_SEL_LEVEL_VAR);
        break;
    case IDC_SEL_BY_SAMS:
        EnableSetOrInterval(false);
        EnableLevelled(false);
        SelectAllIn(IDC_SEL_SAM_INTERVAL);
        break;
    default:
        break;
    }
}

int32_t CSelectSamsDlg::AllCount() const
{
    return pScopeInfo->GetMaxRow();
}

bool CSelectSamsDlg::BuildSet()
{
    switch (m_nSelectUsing) {
    case 0: {
        if (!CopyChosenSet())
            return false;
        if (!VCHECK(m_pGridRenderer != nullptr, "CSelectSamsDlg::OnOK-2"))
            return false;
        // Data rows to the grid rows that show them.
        std::vector<uint32_t> map;
        for (int32_t r = 1; r <= m_pGridRenderer->GetNumRows(); ++r)
            map.push_back(uint32_t(m_pGridRenderer->RemapRowNo(r)));
        // Rows past the end of the map have no entry to translate them, so they are cut first:
        // with 10 grid rows, a set 8-12 becomes 8-10.
        if (!m_Set.IsEmpty() && m_Set.GetMax() > int32_t(map.size()))
            m_Set = m_Set.GetSubSet(1, int32_t(map.size()));
        if (!m_Set.IsEmpty())
            m_Set.Remap(map);
        return true;
    }
    case 1:
        return SelectByLevel();
    case 2:
        return TakeInterval(pScopeInfo->GetMaxRow());
    default:
        return VCHECK(false, "CSelectSamsDlg::OnOK-3");
    }
}

bool CSelectSamsDlg::SelectByLevel()
{
    const int nVar = GetCurSel(IDC_SEL_LEVEL_VAR);
    if (!VCHECK(nVar >= 0 && size_t(nVar) < m_levelled.size(), "CSelectSamsDlg::OnOK-4") ||
        !VCHECK(m_pGridRenderer != nullptr, "CSelectSamsDlg::OnOK-5"))
        return false;
    const CVarProps& v = *m_levelled[size_t(nVar)];
    const float* pCol = v.GetColData();
    if (!VCHECK(pCol != nullptr, "CSelectSamsDlg::OnOK-6"))
        return false;
    const float fLevel = float(GetCurSel(IDC_SEL_LEVEL));
    const bool bDiffer = GetCurSel(IDC_SEL_OPERATOR) == 1;
    // The smaller of the two row counts keeps the loop within both the grid and the table.
    const int32_t nRows = std::min(m_pGridRenderer->GetNumRows(), pScopeInfo->GetMaxRow());
    for (int32_t r = 1; r <= nRows; ++r) {
        // The value is read at the data row behind grid row r, less 1 because the column array
        // starts at 0, while the grid row itself goes into the set.
        const float f = pCol[m_pGridRenderer->RemapRowNo(r) - 1];
        const bool bEqual = !IsMiss(f) && f == fLevel;
        // Takes equal cells for "=" and the others for "<>". A missing cell never counts as equal,
        // so "=" leaves it out and "<>" includes it.
        if (bEqual != bDiffer)
            m_Set.Add(r);
    }
    return true;
}
