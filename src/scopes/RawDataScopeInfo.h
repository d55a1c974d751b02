#pragma once
// The scope of a bare two-way data table that no editor shows (the table of an analysis set-up
// sheet, its option dialogs, the design wizard): everything is answered by the table itself. It
// has no grid and no selection, no undo history and no document to mark modified; its set lists
// are handed out as the table holds them.

#include "scopes/TableScope.h"

class CRawDataScopeInfo : public CTableScope<CScopeInfo, CRawData> {
public:
    /// Checks "CRawDataScopeInfo::CRawDataScopeInfo-1" (table given).
    explicit CRawDataScopeInfo(CRawData* ApRawData);

    CRawData* GetRawData() const { return m_pTable; }

    CSet* GetVarSet(const std::string& sName) override;
    const CSet* GetVarSet(const std::string& sName) const override;
    CSet* GetSamSet(const std::string& sName) override;
    const CSet* GetSamSet(const std::string& sName) const override;
    /// The grid selector over the table's data matrix (mode 1: the design's run order, checks
    /// "CRawDataScopeInfo::SelectFromEditorDlg-1" designed and "-2" a run order).
    bool SelectFromEditorDlg(int32_t nOrientation, bool bMultiple, const CSet& candidates, CSet& selection,
                             const CSet* pExcluded, bool bVecNumbers, int32_t nMode) override;
    /// Only SET_ANYSAMS and SET_ANYVARS ("CRawDataScopeInfo::RunSetEditor-1"); changes stay in
    /// the table's lists, nothing else is marked.
    bool RunSetEditor(int32_t nDefaultSetType, std::string& rsSetName) override;
    /// Check "CRawDataScopeInfo::CanSaveSetInterval-1" (text given).
    bool CanSaveSetInterval(const char* AsSetInterval) const override;
    int32_t GetMaxCol() const override;
    /// Checks "CRawDataScopeInfo::CreateSamSetsFromCatVarLevels-1" (>= 1), "-2" (<= GetMaxCol),
    /// "-4" (a category variable); no set is added after a failed check.
    void CreateSamSetsFromCatVarLevels(int32_t AnCatVarNo) override;
    int32_t GetDefYVarSet() const override;
    /// Stored without a test of a lower bound.
    void SetDefYVarSet(int32_t n) override;
};
