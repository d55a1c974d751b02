#pragma once
// What the scopes of a bare data table share, two-way or three-way: the answers the table gives
// itself (its set lists, its size in samples, its design, its defaults, its category levels),
// the grid selector and the set editor launched over it. CTableScope<Base, Table> stands
// between the scope interface (`Base`) and each form, which keeps what its dimension changes.

#include "scopes/ScopeInfo.h"

#include <functional>

namespace scope {

/// The grid selector over a scope: `prepare` names the table (and its sample order) or refuses
/// (false); a failure to launch is reported ("Unable to launch editor dialog") and gives false.
bool SelectInGrid(CScopeInfo& scope, int32_t nOrientation, bool bMultiple, const CSet& candidates,
                  CSet& selection, const CSet* pExcluded, bool bVecNumbers,
                  const std::function<bool(SGridSelectRequest&)>& prepare);
/// The set editor over a scope from the set rsSetName (the chosen name back); `bYVarSets` null
/// keeps the request's default. False when cancelled or when it cannot be launched ("Unable to
/// launch set editor").
bool EditSets(CScopeInfo& scope, int32_t nDefaultSetType, std::string& rsSetName, const bool* pbYVarSets);
/// The check of CanSaveSetInterval (`sTag`: text given), then IntervalFits.
bool CanSaveInterval(const char* AsSetInterval, const char* sTag);
/// The sample sets of the levels of category column nCatVarNo (1..nMax): checks `sClass`
/// "::CreateSamSetsFromCatVarLevels-1" (>= 1), "-2" (<= nMax, shown as `sBoundText`) and "-4"
/// (a category variable); nothing is added after a failed check.
void CreateLevelSets(CRawData& table, int32_t nCatVarNo, int32_t nMax, const char* sBoundText,
                     const std::string& sClass);

} // namespace scope

template <class Base, class Table>
class CTableScope : public Base {
public:
    CSetList& GetVarSets() override { return m_pTable->GetVarSets(); }
    const CSetList& GetVarSets() const override { return m_pTable->GetVarSets(); }
    CSetList& GetSamSets() override { return m_pTable->GetSamSets(); }
    const CSetList& GetSamSets() const override { return m_pTable->GetSamSets(); }
    bool IsValidScope(const CSet& vars, const CSet& sams, bool bAllowMissing, bool bAllowLevelled,
                      bool bAllowMixture, bool bAllowLocked) override
    {
        return m_pTable->IsValidScope(vars, sams, bAllowMissing, bAllowLevelled, bAllowMixture, bAllowLocked);
    }
    /// Always false; the result set is left untouched.
    bool IsValidColName(const CSet&, const CSet&, CSet&) override { return false; }
    /// The table's number of samples.
    int32_t GetMaxRow() const override { return m_pTable->GetNumSam(); }
    /// Always null: the stored defaults are used.
    std::unique_ptr<CSet> CreateSelectionSet() override { return nullptr; }
    bool HasData() const override { return true; }
    bool IsDesignDataSet() const override { return m_pTable->IsDesignDataSet(); }
    int32_t GetNumDesignVars() const override { return scope::NumDesignVars(*m_pTable); }
    CStringArrayPtr BuildInteractionNameList(const CSet& vars, const CInteractionTermSet& terms,
                                             int32_t nMaxLen, int32_t nMaxSubLen) override
    {
        return scope::InteractionNames(*m_pTable, vars, terms, nMaxLen, nMaxSubLen);
    }
    CStringArrayPtr BuildEffectNameList(const CInteractionTermSet& terms, int32_t nMaxLen) override
    {
        return scope::EffectNames(*m_pTable, terms, nMaxLen);
    }
    /// Over the columns of the table's matrix.
    CStringArrayPtr GetCatVarNameList(CSet* pResult) override
    {
        return scope::CatVarNames(*m_pTable, m_pTable->GetNumVar(), pResult);
    }
    int32_t GetDefXVarSet() const override { return m_pTable->GetDefXVarSet(); }
    int32_t GetDefSamSet() const override { return m_pTable->GetDefSamSet(); }
    /// Stored without a test of a lower bound.
    void SetDefXVarSet(int32_t n) override { m_pTable->SetDefXVarSet(n); }
    void SetDefSamSet(int32_t n) override { m_pTable->SetDefSamSet(n); }

protected:
    explicit CTableScope(Table* pTable) : m_pTable(pTable) {}

    Table* m_pTable;
};
