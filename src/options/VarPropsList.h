#pragma once
// The property list of the variables of one analysis set-up: column names, numbers within a
// sub-group, and the interaction and square terms selected for the X-variable set, which are
// appended (property and name) behind the main variables so that the calculator sees one list for
// the expanded X matrix. Default properties of terms are kept in a map by term key, so that a
// term's weight and keep-out flag survive removing and selecting it again.
//
// Term key of the variables i <= j of a table of N variables: N + IntEffIndex(i, j, N), the term's
// 0-based column in the table's fully expanded variable list (main variables, all cross terms,
// all squares).
//
// Archive form: uint16 number of defaults; per default an object reference (CVarProps) and its
// int32 key; int32 0 (terms are never stored appended); int32 number of main variables; two int32
// index counters (kept for the form, 0); the class record of CPropsList and the CPropsList part.

#include "options/PropsList.h"

#include <map>

class CInteractionTermSet;
class CData;
class CRawData;

namespace opt {

class CVarPropsList : public CPropsList {
    DECLARE_SERIAL(CVarPropsList)

public:
    CVarPropsList();
    ~CVarPropsList() override;

    void RemoveAll() override;
    void RemoveNameList() override;
    std::string GetName(int32_t nVecNo) const override { return GetColName(nVecNo); }
    void MergeLists(const ::CVarPropsList* pList) override;
    void MergeLists(const ::CSamPropsList* pList) override { CPropsList::MergeLists(pList); }
    bool NameListRemoved() const override { return !m_pColNames; }

    // --- names ---
    /// Copies of every column name of the view. Checks "CVarPropsList::InitColNames-1" (no names
    /// yet) and "-2" (pMI with column names).
    void InitColNames(const CMatrixInfo* pMI);
    /// The first nCount column names, each cut after its first "-" (the whole name without one):
    /// the secondary-variable names of a three-way table. Checks as above.
    void InitColNames(int32_t nCount, const CMatrixInfo* pMI);
    /// Names given directly (one per element). Check "-1".
    void InitColNames(std::vector<std::string> names);
    /// The name of variable n (from 1); "" when there is none. Check "...GetColName-1" (names).
    std::string GetColName(int32_t nVarNo) const;
    int32_t GetNumOfMainVars() const { return m_nNumOfMainVars; }
    bool HasIntAndSquEffects() const { return m_bHasIntAndSquEffects; }

    int32_t GetVectorsWithCode(int32_t nCode, bool bLevelType, const CSet* pScope, CSet& rOut) const
    {
        return opt::GetVectorsWithCode(*this, nCode, bLevelType, pScope, rOut);
    }

    // --- sub-groups ---
    /// Numbers 1, 2, ... in vector order for the variables of the set; others 0 when bResetOthers.
    void SetVarNoInSubGroup(const CSet& rSubGroupVars, bool bResetOthers);
    /// Product of the defined levels of the variables of rVars (0 for none, -1 past int32).
    int32_t GetNumberOfSubGroups(const CSet& rVars, CData* pData) const;

    // --- interaction and square terms ---
    /// Replaces the appended terms by those selected in rXSet (none when it carries no usable
    /// selection). Checks "CVarPropsList::SelectInteractions-1" (table given), "-2" (names
    /// attached, one per element).
    void SelectInteractions(const CSet& rXSet, CRawData* pRawData);
    /// Removes the appended terms and their names; harmless when none are appended.
    void RemoveInteractions();
    /// Default properties for the terms selected in rXSet, copied from the list in term order;
    /// keys already known keep theirs. Check "InteractionTermSet.GetNumTerms() ==
    /// ArFromList.GetCount()".
    void InsertDefInteractionProperties(const CSet& rXSet, const ::CVarPropsList& rFromList,
                                        CRawData* pRawData);
    /// Replaces rOut by copies of the properties of the appended terms, in list order.
    void CopyInteractionProperties(::CVarPropsList& rOut) const;
    /// The term's property: the default under nKey, made (a copy of pFrom, or a default record)
    /// when absent; appended unless bDefaultOnly.
    CVarProps* InsertInteractionProperty(int32_t nKey, bool bDefaultOnly, const CVarProps* pFrom);
    /// The default property of a key, or null.
    CVarProps* GetDefInteractionProperty(int32_t nKey) const;
    int32_t GetNumDefInteractionProperties() const { return static_cast<int32_t>(m_ISEffVarPropsMap.size()); }

    void Serialize(plat::CArchive& ar) override;
    /// Replaces elements and defaults by those of a list just read.
    void TakeLoaded(CVarPropsList& loaded);

private:
    /// The usable term selection of rXSet, or false.
    static bool GetUsableTerms(const CSet& rXSet, CInteractionTermSet& terms);
    /// Keys of the terms in term order (cross terms, then squares).
    static std::vector<int32_t> TermKeys(const CInteractionTermSet& terms, const CSet& rXSet, int32_t nVars);
    void InsertInteractionNames(const CInteractionTermSet& terms, const CSet& rXSet, CRawData* pRawData);
    void ClearDefaults();

    std::unique_ptr<std::vector<std::string>> m_pColNames;
    bool m_bHasIntAndSquEffects = false;
    int32_t m_nNumOfMainVars = 0;
    std::map<int32_t, std::unique_ptr<CVarProps>> m_ISEffVarPropsMap;
};

} // namespace opt
