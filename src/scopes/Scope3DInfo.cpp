/*
 * Fills and reads the combo boxes for primary and secondary variable sets, and implements the
 * scope over a three-way X table with an optional two-way Y table. The combo functions share
 * FillKind and DefineKind, where a flag picks the kind of set. They reach sets and defaults
 * through the scope's own getters, which CRaw3DDataScopeInfo answers from its tables. A set's
 * default is stored as its place in the full variable set list, counted from 1, so filling,
 * selecting and storing must all count the same way.
 */
#include "scopes/Scope3DInfo.h"

#include "base/Assert.h"
#include "matrix/Matrix.h"
#include "platform/UserHooks.h"
#include "sets/SetTypes.h"

// ---- CScope3DInfo ----------------------------------------------------------------------------------

void CScope3DInfo::FillKind(CSetComboModel* ApComboBox, bool bPrimary, const char* sTag)
{
    if (!VCHECK_EXPR(ApComboBox != nullptr, "ApComboBox != NULL", sTag))
        return;
    // The selected name has to be read before ResetContent, since the entries are gone afterwards.
    const std::string sOld = ApComboBox->GetSelectedSetName();
    ApComboBox->ResetContent();
    // The const reference picks the const overload of GetVarSets, as the list is just read here.
    const CScopeInfo& self = *this;
    int32_t nPlace = 0;
    for (const auto& p : self.GetVarSets()) {
        // The place is counted before any set is skipped, so each entry carries its position in
        // the full list and not its row in the combo. If the first of three sets is hidden, the
        // second becomes row 0 with the number 2.
        ++nPlace;
        if (!p || p->IsHidden() || p->IsEmpty() || m_n3DFlag == 0)
            continue;
        if (bPrimary ? !p->IsPriVarSet() : !p->IsSecVarSet())
            continue;
        ApComboBox->AddString(CSetComboModel::FormatSet(*p), nPlace);
    }
    // Keeps the user's choice over a refill. When the old name is no longer offered, the first
    // entry is taken, and an empty combo stays without a selection.
    if (ApComboBox->SelectString(-1, sOld) < 0 && ApComboBox->GetCount() > 0)
        ApComboBox->SetCurSel(0);
}

void CScope3DInfo::FillVarSetCombo(CSetComboModel* ApComboBox)
{
    FillKind(ApComboBox, true, "CScope3DInfo::FillVarSetCombo-1");
}

void CScope3DInfo::FillSecVarSetCombo(CSetComboModel* ApComboBox)
{
    FillKind(ApComboBox, false, "CScope3DInfo::FillSecVarSetCombo-1");
}

bool CScope3DInfo::DefineKind(CSetComboModel* ApComboBox, bool bPrimary, const char* sTag)
{
    if (!VCHECK_EXPR(ApComboBox != nullptr, "ApComboBox != NULL", sTag))
        return false;
    // Remembered before the editor runs, as the way back when the set it names cannot be selected.
    // If the editor returns false, the combo is left untouched.
    const std::string sOld = ApComboBox->GetSelectedSetName();
    std::string sName;
    if (!RunSetEditor(bPrimary ? SET_ANYPRIVARS : SET_ANYSECVARS, sName))
        return false;
    // The editor may have added, renamed or removed sets, so the list is rebuilt before the edited
    // one is looked up. FillKind first reselects the old entry. With "A" selected and "B"
    // returned, the combo passes through "A" and ends on "B"; if "B" was left out, say because it
    // is empty, "A" is tried again.
    FillKind(ApComboBox, bPrimary, sTag);
    const CSet* p = bPrimary ? GetPriVarSet(sName) : GetVarSet(sName);
    if (!p || ApComboBox->SelectSet(-1, *p) < 0)
        ApComboBox->SelectString(-1, sOld);
    // True means that the editor was confirmed, even when the returned set could not be selected.
    return true;
}

bool CScope3DInfo::DefineVarSet(CSetComboModel* ApComboBox)
{
    return DefineKind(ApComboBox, true, "CScope3DInfo::DefineVarSet-1");
}

bool CScope3DInfo::DefineSecVarSet(CSetComboModel* ApComboBox)
{
    return DefineKind(ApComboBox, false, "CScope3DInfo::DefineSecVarSet-1");
}

CSet* CScope3DInfo::GetPriVarSetFromCombo(const CSetComboModel* ApComboBox)
{
    // A missing combo or one without a selection gives null without a failed check, so callers
    // have to test the result.
    if (!ApComboBox || ApComboBox->GetCurSel() < 0)
        return nullptr;
    return GetPriVarSet(ApComboBox->GetSelectedSetName());
}

const CSet* CScope3DInfo::GetPriVarSetFromCombo(const CSetComboModel* ApComboBox) const
{
    if (!ApComboBox || ApComboBox->GetCurSel() < 0)
        return nullptr;
    return GetPriVarSet(ApComboBox->GetSelectedSetName());
}

void CScope3DInfo::SelectDefaultPriXVarSet(CSetComboModel* ApComboBox)
{
    if (!VCHECK_EXPR(ApComboBox != nullptr, "ApComboBox != NULL", "CScope3DInfo::SelectDefaultPriXVarSet-1"))
        return;
    std::string sWanted;
    // A selection of variables goes before the stored default. The set is a temporary owned here;
    // it just decides which name is wanted.
    const std::unique_ptr<CSet> pSel = CreateSelectionSet();
    if (pSel && !pSel->IsEmpty() && pSel->IsVariableSet()) {
        sWanted = "Selected Primary Variables";
    } else {
        // The fallback name, which stays in force when the stored number is out of range or names
        // an empty set.
        sWanted = SetTypeDisplayName(SET_ALLPRIVARS);
        const CScopeInfo& self = *this;
        const CSetList& list = self.GetVarSets();
        const int32_t n = GetDefPriXVarSet();
        // Places count from 1 and the vector from 0. With 5 sets, 3 reads list[2], while 0 and 6
        // keep the fallback.
        if (n >= 1 && n <= static_cast<int32_t>(list.size())) {
            const CSet* p = list[static_cast<size_t>(n) - 1].get();
            if (VCHECK_EXPR(p != nullptr, "pSet != NULL", "CScope3DInfo::SelectDefaultPriXVarSet-3") &&
                !p->IsEmpty())
                sWanted = p->GetSetName();
        }
    }
    ApComboBox->SelectString(-1, sWanted);
}

void CScope3DInfo::StoreDefPriXVarSet(const CSetComboModel* ApComboBox)
{
    // A null combo or no selection comes back as null here, and then the stored default stays as
    // it was.
    const CSet* p = GetPriVarSetFromCombo(ApComboBox);
    if (!p || !p->IsPriVarSet())
        return;
    // PlaceOf gives 0 for a set that is not in the list, and 0 is not stored.
    if (const int32_t n = PlaceOf(GetVarSets(), p))
        SetDefPriXVarSet(n);
}

// ---- CRaw3DDataScopeInfo -----------------------------------------------------------------------------

CRaw3DDataScopeInfo::CRaw3DDataScopeInfo(CRaw3DData* ApRawXData, CRawData* ApRawYData)
    : CTableScope(ApRawXData), m_pRawYData(ApRawYData)
{
    // Just the X table is required. The Y table may be null, and the methods that use it test for
    // that themselves.
    VCHECK_EXPR(ApRawXData != nullptr, "ApRawXData != NULL", "CRaw3DDataScopeInfo::CRaw3DDataScopeInfo-1");
}

CSet* CRaw3DDataScopeInfo::GetVarSet(const std::string& sName)
{
    return scope::FindSet(m_pTable->GetVarSets(), sName);
}

const CSet* CRaw3DDataScopeInfo::GetVarSet(const std::string& sName) const
{
    return scope::FindSet(m_pTable->GetVarSets(), sName);
}

CSet* CRaw3DDataScopeInfo::GetSamSet(const std::string& sName)
{
    return scope::FindSet(m_pTable->GetSamSets(), sName);
}

const CSet* CRaw3DDataScopeInfo::GetSamSet(const std::string& sName) const
{
    return scope::FindSet(m_pTable->GetSamSets(), sName);
}

bool CRaw3DDataScopeInfo::SelectFromEditorDlg(int32_t nOrientation, bool bMultiple, const CSet& candidates,
                                              CSet& selection, const CSet* pExcluded, bool bVecNumbers,
                                              int32_t nMode)
{
    // The lambda holds candidates by reference, so it must not be kept beyond this call.
    return scope::SelectInGrid(*this, nOrientation, bMultiple, candidates, selection, pExcluded, bVecNumbers,
                               [this, nMode, &candidates](SGridSelectRequest& r) {
                                   if (nMode == 1) {
                                       if (!VCHECK_EXPR(m_pTable->IsDesignDataSet(),
                                                        "m_pRawXData->IsDesignDataSet()",
                                                        "CRaw3DDataScopeInfo::SelectFromEditorDlg-1"))
                                           return false;
                                   }
                                   // Candidates of type SET_ANYVARS are picked in the two-way Y
                                   // table, which must then exist. Any other type, samples and
                                   // primary or secondary variables included, uses the three-way X
                                   // table.
                                   if (candidates.GetSetType() == SET_ANYVARS) {
                                       if (!VCHECK_EXPR(m_pRawYData != nullptr, "pMI != NULL",
                                                        "CRaw3DDataScopeInfo::SelectFromEditorDlg-3"))
                                           return false;
                                       r.pTable = m_pRawYData;
                                       r.bThreeWay = false;
                                   } else {
                                       r.pTable = m_pTable;
                                       r.bThreeWay = true;
                                   }
                                   return true;
                               });
}

bool CRaw3DDataScopeInfo::RunSetEditor(int32_t nDefaultSetType, std::string& rsSetName)
{
    VCHECK_EXPR(nDefaultSetType == SET_ANYVARS || nDefaultSetType == SET_ANYSAMS ||
                    nDefaultSetType == SET_ANYPRIVARS || nDefaultSetType == SET_ANYSECVARS,
                "AnDefaultSetType is SET_ANYVARS, SET_ANYSAMS, SET_ANYPRIVARS or SET_ANYSECVARS",
                "CRaw3DDataScopeInfo::RunSetEditor-1");
    // The helper takes a pointer, so false is a different input from the null that the two-way
    // scope passes.
    const bool bYVarSets = false;
    return scope::EditSets(*this, nDefaultSetType, rsSetName, &bYVarSets);
}

bool CRaw3DDataScopeInfo::CanSaveSetInterval(const char* AsSetInterval) const
{
    return scope::CanSaveInterval(AsSetInterval, "CRaw3DDataScopeInfo::CanSaveSetInterval-1");
}

int32_t CRaw3DDataScopeInfo::GetMaxCol() const
{
    return m_pTable->GetNumSecVars();
}

void CRaw3DDataScopeInfo::CreateSamSetsFromCatVarLevels(int32_t AnCatVarNo)
{
    // The limit is the number of matrix columns and not GetMaxCol(), which counts the secondary
    // variables in this class.
    scope::CreateLevelSets(*m_pTable, AnCatVarNo, m_pTable->GetNumVar(),
                           "AnCatVarNo <= number of matrix columns", "CRaw3DDataScopeInfo");
}

int32_t CRaw3DDataScopeInfo::GetDefYVarSet() const
{
    // Without a Y table the answer is 0, which is no valid place, and the setter does nothing.
    // Neither reports a failed check.
    return m_pRawYData ? m_pRawYData->GetDefYVarSet() : 0;
}

void CRaw3DDataScopeInfo::SetDefYVarSet(int32_t n)
{
    if (m_pRawYData)
        m_pRawYData->SetDefYVarSet(n);
}

int32_t CRaw3DDataScopeInfo::GetNumPriVars() const
{
    return m_pTable->GetNumPriVars();
}

int32_t CRaw3DDataScopeInfo::GetNumYVars() const
{
    return m_pRawYData ? m_pRawYData->GetNumVar() : 0;
}

int32_t CRaw3DDataScopeInfo::GetDefPriXVarSet() const
{
    return m_pTable->GetDefSecXVarSet();
}

void CRaw3DDataScopeInfo::SetDefPriXVarSet(int32_t n)
{
    m_pTable->SetDefSecXVarSet(n);
}

CSet* CRaw3DDataScopeInfo::GetYVarSet(const std::string& sName)
{
    // Asking for a Y set without a Y table fails a check, unlike GetNumYVars, which quietly
    // answers 0.
    if (!VCHECK_EXPR(m_pRawYData != nullptr, "m_pRawYData != NULL", "CRaw3DDataScopeInfo::GetYVarSet-1"))
        return nullptr;
    return scope::FindSet(m_pRawYData->GetVarSets(), sName);
}

const CSet* CRaw3DDataScopeInfo::GetYVarSet(const std::string& sName) const
{
    if (!VCHECK_EXPR(m_pRawYData != nullptr, "m_pRawYData != NULL", "CRaw3DDataScopeInfo::GetYVarSet-1"))
        return nullptr;
    return scope::FindSet(m_pRawYData->GetVarSets(), sName);
}

CSetList& CRaw3DDataScopeInfo::GetYVarSets()
{
    // The return type is a reference, so a list is needed even after the failed check; m_NoSets
    // serves as that list. Otherwise the caller gets the list of the Y table itself, and changes
    // to it reach that table.
    if (!VCHECK_EXPR(m_pRawYData != nullptr, "m_pRawYData != NULL", "CRaw3DDataScopeInfo::GetYVarSets-1"))
        return m_NoSets;
    return m_pRawYData->GetVarSets();
}

const CSetList& CRaw3DDataScopeInfo::GetYVarSets() const
{
    if (!VCHECK_EXPR(m_pRawYData != nullptr, "m_pRawYData != NULL", "CRaw3DDataScopeInfo::GetYVarSets-1"))
        return m_NoSets;
    return m_pRawYData->GetVarSets();
}

bool CRaw3DDataScopeInfo::NotYetImplemented()
{
    plat::Hooks().MessageBox("Yet to be implemented.....", plat::MB_OK, 0);
    return true;
}

bool CRaw3DDataScopeInfo::IsValidScope3D(const CSet& vars, const CSet& sams, bool bAllowMissing,
                                         bool bAllowLevelled, bool bAllowMixture, bool bAllowLocked)
{
    // Four flags of the same type follow each other, so the compiler would not notice a swap. Keep
    // their order the same here, in the const overload and in the table's IsValidScope.
    return m_pTable->IsValidScope(vars, sams, bAllowMissing, bAllowLevelled, bAllowMixture, bAllowLocked);
}

bool CRaw3DDataScopeInfo::IsValidScope3D(const CSet& vars, const CSet& sams, bool bAllowMissing,
                                         bool bAllowLevelled, bool bAllowMixture, bool bAllowLocked) const
{
    return m_pTable->IsValidScope(vars, sams, bAllowMissing, bAllowLevelled, bAllowMixture, bAllowLocked);
}
