#pragma once
// The scope of a bare two-way data table that no editor shows (the table of an analysis set-up
// sheet, its option dialogs, the design wizard): everything is answered by the table itself. It
// has no grid and no selection, no undo history and no document to mark modified; its set lists
// are handed out as the table holds them.

#include "scopes/ScopeInfo.h"

class CRawDataScopeInfo : public CScopeInfo {
public:
    /// Checks "CRawDataScopeInfo::CRawDataScopeInfo-1" (table given).
    explicit CRawDataScopeInfo(CRawData* ApRawData);

    CRawData* GetRawData() const { return m_pRawData; }

    CSet* GetVarSet(const std::string& sName) override;
    const CSet* GetVarSet(const std::string& sName) const override;
    CSet* GetSamSet(const std::string& sName) override;
    const CSet* GetSamSet(const std::string& sName) const override;
    CSetList& GetVarSets() override;
    const CSetList& GetVarSets() const override;
    CSetList& GetSamSets() override;
    const CSetList& GetSamSets() const override;
    /// The grid selector over the table's data matrix (mode 1: the design's run order, checks
    /// "CRawDataScopeInfo::SelectFromEditorDlg-1" designed and "-2" a run order).
    bool SelectFromEditorDlg(int32_t nOrientation, bool bMultiple, const CSet& candidates, CSet& selection,
                             const CSet* pExcluded, bool bVecNumbers, int32_t nMode) override;
    /// Only SET_ANYSAMS and SET_ANYVARS ("CRawDataScopeInfo::RunSetEditor-1"); changes stay in
    /// the table's lists, nothing else is marked.
    bool RunSetEditor(int32_t nDefaultSetType, std::string& rsSetName) override;
    /// Check "CRawDataScopeInfo::CanSaveSetInterval-1" (text given).
    bool CanSaveSetInterval(const char* AsSetInterval) const override;
    bool IsValidScope(const CSet& vars, const CSet& sams, bool bAllowMissing, bool bAllowLevelled,
                      bool bAllowMixture, bool bAllowLocked) override;
    /// Always false; the result set is left untouched.
    bool IsValidColName(const CSet& vars, const CSet& sams, CSet& result) override;
    int32_t GetMaxCol() const override;
    int32_t GetMaxRow() const override;
    /// Always null: the stored defaults are used.
    std::unique_ptr<CSet> CreateSelectionSet() override { return nullptr; }
    bool HasData() const override { return true; }
    bool IsDesignDataSet() const override;
    int32_t GetNumDesignVars() const override;
    CStringArrayPtr BuildInteractionNameList(const CSet& vars, const CInteractionTermSet& terms,
                                             int32_t nMaxLen, int32_t nMaxSubLen) override;
    CStringArrayPtr BuildEffectNameList(const CInteractionTermSet& terms, int32_t nMaxLen) override;
    CStringArrayPtr GetCatVarNameList(CSet* pResult) override;
    /// Checks "CRawDataScopeInfo::CreateSamSetsFromCatVarLevels-1" (>= 1), "-2" (<= GetMaxCol),
    /// "-4" (a category variable); no set is added after a failed check.
    void CreateSamSetsFromCatVarLevels(int32_t AnCatVarNo) override;
    int32_t GetDefXVarSet() const override;
    int32_t GetDefYVarSet() const override;
    int32_t GetDefSamSet() const override;
    /// Stored without a test of a lower bound.
    void SetDefXVarSet(int32_t n) override;
    void SetDefYVarSet(int32_t n) override;
    void SetDefSamSet(int32_t n) override;

private:
    CRawData* m_pRawData;
};
