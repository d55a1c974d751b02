/*
 * Answers a scope's questions about sets, columns and the default Y set from one two-way table,
 * reached through m_pTable. The scope keeps no copy of the sets, so what a caller changes in a set
 * it got here is changed in the table. Grid selection, set editing, interval checks and level sets
 * go to shared helpers in the scope namespace, which receive this scope or its table together with
 * the check names to report under.
 */
#include "scopes/RawDataScopeInfo.h"

#include "base/Assert.h"
#include "datatable/RawDesignData.h"

CRawDataScopeInfo::CRawDataScopeInfo(CRawData* ApRawData) : CTableScope(ApRawData)
{
    VCHECK_EXPR(ApRawData != nullptr, "ApRawData != NULL", "CRawDataScopeInfo::CRawDataScopeInfo-1");
}

CSet* CRawDataScopeInfo::GetVarSet(const std::string& sName)
{
    return m_pTable->GetVarSet(sName.c_str());
}

const CSet* CRawDataScopeInfo::GetVarSet(const std::string& sName) const
{
    // A const scope searches the set list itself, while the non-const overload asks the table by
    // name.
    return scope::FindSet(m_pTable->GetVarSets(), sName);
}

CSet* CRawDataScopeInfo::GetSamSet(const std::string& sName)
{
    return m_pTable->GetSamSet(sName.c_str());
}

const CSet* CRawDataScopeInfo::GetSamSet(const std::string& sName) const
{
    return scope::FindSet(m_pTable->GetSamSets(), sName);
}

bool CRawDataScopeInfo::SelectFromEditorDlg(int32_t nOrientation, bool bMultiple, const CSet& candidates,
                                            CSet& selection, const CSet* pExcluded, bool bVecNumbers,
                                            int32_t nMode)
{
    // The lambda completes the request for the shared selector: the table, and in mode 1 also the
    // sample sequence. Each failed check returns false before r.pTable is set.
    return scope::SelectInGrid(*this, nOrientation, bMultiple, candidates, selection, pExcluded, bVecNumbers,
                               [this, nMode](SGridSelectRequest& r) {
                                   if (nMode == 1) {
                                       if (!VCHECK_EXPR(m_pTable->IsDesignDataSet(),
                                                        "m_pRawData->IsDesignDataSet()",
                                                        "CRawDataScopeInfo::SelectFromEditorDlg-1"))
                                           return false;
                                       // The table is held as a plain CRawData, so the design's
                                       // sequence can be reached only after this cast. The request
                                       // then points at the design's own sequence and not at a
                                       // copy, so the design must outlive the request.
                                       auto* pDesign = dynamic_cast<CRawDesignData*>(m_pTable);
                                       if (!VCHECK_EXPR(pDesign != nullptr, "panSamSeq != NULL",
                                                        "CRawDataScopeInfo::SelectFromEditorDlg-2"))
                                           return false;
                                       r.pSamSequence = &pDesign->GetSamViewSequence();
                                   }
                                   r.pTable = m_pTable;
                                   return true;
                               });
}

bool CRawDataScopeInfo::RunSetEditor(int32_t nDefaultSetType, std::string& rsSetName)
{
    VCHECK_EXPR(nDefaultSetType == SET_ANYSAMS || nDefaultSetType == SET_ANYVARS,
                "( AnDefaultSetType == SET_ANYSAMS ) || ( AnDefaultSetType == SET_ANYVARS )",
                "CRawDataScopeInfo::RunSetEditor-1");
    return scope::EditSets(*this, nDefaultSetType, rsSetName, nullptr);
}

bool CRawDataScopeInfo::CanSaveSetInterval(const char* AsSetInterval) const
{
    return scope::CanSaveInterval(AsSetInterval, "CRawDataScopeInfo::CanSaveSetInterval-1");
}

int32_t CRawDataScopeInfo::GetMaxCol() const
{
    return m_pTable->GetNumVar();
}

void CRawDataScopeInfo::CreateSamSetsFromCatVarLevels(int32_t AnCatVarNo)
{
    // The limit is passed with the text that describes it, so keep the two in step. With 8
    // variables, 9 is above the limit.
    scope::CreateLevelSets(*m_pTable, AnCatVarNo, GetMaxCol(), "AnCatVarNo <= GetMaxCol()",
                           "CRawDataScopeInfo");
}

int32_t CRawDataScopeInfo::GetDefYVarSet() const
{
    return m_pTable->GetDefYVarSet();
}

void CRawDataScopeInfo::SetDefYVarSet(int32_t n)
{
    m_pTable->SetDefYVarSet(n);
}
