#include "scopes/RawDataScopeInfo.h"

#include "base/Assert.h"
#include "datatable/RawDesignData.h"

CRawDataScopeInfo::CRawDataScopeInfo(CRawData* ApRawData) : m_pRawData(ApRawData)
{
    VCHECK_EXPR(ApRawData != nullptr, "ApRawData != NULL", "CRawDataScopeInfo::CRawDataScopeInfo-1");
}

CSet* CRawDataScopeInfo::GetVarSet(const std::string& sName)
{
    return m_pRawData->GetVarSet(sName.c_str());
}

const CSet* CRawDataScopeInfo::GetVarSet(const std::string& sName) const
{
    return scope::FindSet(m_pRawData->GetVarSets(), sName);
}

CSet* CRawDataScopeInfo::GetSamSet(const std::string& sName)
{
    return m_pRawData->GetSamSet(sName.c_str());
}

const CSet* CRawDataScopeInfo::GetSamSet(const std::string& sName) const
{
    return scope::FindSet(m_pRawData->GetSamSets(), sName);
}

CSetList& CRawDataScopeInfo::GetVarSets()
{
    return m_pRawData->GetVarSets();
}

const CSetList& CRawDataScopeInfo::GetVarSets() const
{
    return m_pRawData->GetVarSets();
}

CSetList& CRawDataScopeInfo::GetSamSets()
{
    return m_pRawData->GetSamSets();
}

const CSetList& CRawDataScopeInfo::GetSamSets() const
{
    return m_pRawData->GetSamSets();
}

bool CRawDataScopeInfo::SelectFromEditorDlg(int32_t nOrientation, bool bMultiple, const CSet& candidates,
                                            CSet& selection, const CSet* pExcluded, bool bVecNumbers,
                                            int32_t nMode)
{
    try {
        SGridSelectRequest r;
        if (nMode == 1) {
            if (!VCHECK_EXPR(m_pRawData->IsDesignDataSet(), "m_pRawData->IsDesignDataSet()",
                             "CRawDataScopeInfo::SelectFromEditorDlg-1"))
                return false;
            auto* pDesign = dynamic_cast<CRawDesignData*>(m_pRawData);
            if (!VCHECK_EXPR(pDesign != nullptr, "panSamSeq != NULL",
                             "CRawDataScopeInfo::SelectFromEditorDlg-2"))
                return false;
            r.pSamSequence = &pDesign->GetSamViewSequence();
        }
        r.pScope = this;
        r.pTable = m_pRawData;
        r.nCandidateSetType = candidates.GetSetType();
        r.nOrientation = nOrientation;
        r.bMultiple = bMultiple;
        r.pCandidates = &candidates;
        r.pExcluded = pExcluded;
        r.bVecNumbers = bVecNumbers;
        r.pParentWindow = GetParentWindow();
        return RunGridSelector(r, selection);
    } catch (...) {
        ReportScopeFailure("Unable to launch editor dialog", std::current_exception());
        return false;
    }
}

bool CRawDataScopeInfo::RunSetEditor(int32_t nDefaultSetType, std::string& rsSetName)
{
    VCHECK_EXPR(nDefaultSetType == SET_ANYSAMS || nDefaultSetType == SET_ANYVARS,
                "( AnDefaultSetType == SET_ANYSAMS ) || ( AnDefaultSetType == SET_ANYVARS )",
                "CRawDataScopeInfo::RunSetEditor-1");
    try {
        SSetEditorRequest r;
        r.pScope = this;
        r.nDefaultSetType = nDefaultSetType;
        r.sDefaultSetName = rsSetName;
        r.pParentWindow = GetParentWindow();
        SSetEditorAnswer a;
        if (!RunSetEditorDialog(r, a))
            return false;
        rsSetName = a.sChosenSetName;
        return true;
    } catch (...) {
        ReportScopeFailure("Unable to launch set editor", std::current_exception());
        return false;
    }
}

bool CRawDataScopeInfo::CanSaveSetInterval(const char* AsSetInterval) const
{
    if (!VCHECK_EXPR(AsSetInterval != nullptr, "AsSetInterval != NULL",
                     "CRawDataScopeInfo::CanSaveSetInterval-1"))
        return false;
    return scope::IntervalFits(AsSetInterval);
}

bool CRawDataScopeInfo::IsValidScope(const CSet& vars, const CSet& sams, bool bAllowMissing,
                                     bool bAllowLevelled, bool bAllowMixture, bool bAllowLocked)
{
    return m_pRawData->IsValidScope(vars, sams, bAllowMissing, bAllowLevelled, bAllowMixture, bAllowLocked);
}

bool CRawDataScopeInfo::IsValidColName(const CSet&, const CSet&, CSet&)
{
    return false;
}

int32_t CRawDataScopeInfo::GetMaxCol() const
{
    return m_pRawData->GetNumVar();
}

int32_t CRawDataScopeInfo::GetMaxRow() const
{
    return m_pRawData->GetNumSam();
}

bool CRawDataScopeInfo::IsDesignDataSet() const
{
    return m_pRawData->IsDesignDataSet();
}

int32_t CRawDataScopeInfo::GetNumDesignVars() const
{
    return scope::NumDesignVars(*m_pRawData);
}

CStringArrayPtr CRawDataScopeInfo::BuildInteractionNameList(const CSet& vars,
                                                            const CInteractionTermSet& terms, int32_t nMaxLen,
                                                            int32_t nMaxSubLen)
{
    return scope::InteractionNames(*m_pRawData, vars, terms, nMaxLen, nMaxSubLen);
}

CStringArrayPtr CRawDataScopeInfo::BuildEffectNameList(const CInteractionTermSet& terms, int32_t nMaxLen)
{
    return scope::EffectNames(*m_pRawData, terms, nMaxLen);
}

CStringArrayPtr CRawDataScopeInfo::GetCatVarNameList(CSet* pResult)
{
    return scope::CatVarNames(*m_pRawData, m_pRawData->GetNumVar(), pResult);
}

void CRawDataScopeInfo::CreateSamSetsFromCatVarLevels(int32_t AnCatVarNo)
{
    if (!VCHECK(AnCatVarNo >= 1, "CRawDataScopeInfo::CreateSamSetsFromCatVarLevels-1"))
        return;
    if (!VCHECK(AnCatVarNo <= GetMaxCol(), "CRawDataScopeInfo::CreateSamSetsFromCatVarLevels-2"))
        return;
    const CVarProps& var = *m_pRawData->GetVarPropsList()[static_cast<size_t>(AnCatVarNo) - 1];
    if (!VCHECK_EXPR(var.IsCategoryVar(), "CatVar.IsCategoryVar()",
                     "CRawDataScopeInfo::CreateSamSetsFromCatVarLevels-4"))
        return;
    scope::AppendLevelSets(*m_pRawData, AnCatVarNo, m_pRawData->GetSamSets());
}

int32_t CRawDataScopeInfo::GetDefXVarSet() const
{
    return m_pRawData->GetDefXVarSet();
}

int32_t CRawDataScopeInfo::GetDefYVarSet() const
{
    return m_pRawData->GetDefYVarSet();
}

int32_t CRawDataScopeInfo::GetDefSamSet() const
{
    return m_pRawData->GetDefSamSet();
}

void CRawDataScopeInfo::SetDefXVarSet(int32_t n)
{
    m_pRawData->SetDefXVarSet(n);
}

void CRawDataScopeInfo::SetDefYVarSet(int32_t n)
{
    m_pRawData->SetDefYVarSet(n);
}

void CRawDataScopeInfo::SetDefSamSet(int32_t n)
{
    m_pRawData->SetDefSamSet(n);
}
