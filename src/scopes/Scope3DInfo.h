#pragma once
// The three-way scopes: CScope3DInfo adds what only a three-way scope answers (primary-variable
// sets, the numbers of primary and Y variables, the default primary X-variable set) and combo
// operations for primary and secondary variable sets; CRaw3DDataScopeInfo works on a three-way X
// table (through CTableScope, as the two-way data-table scope on its table) and an optional
// two-way Y table.

#include "datatable/Raw3DData.h"
#include "scopes/TableScope.h"

class CScope3DInfo : public CScopeInfo {
public:
    /// Sets the three-way flag.
    CScope3DInfo() { m_n3DFlag = 1; }

    bool Is3D() const override { return true; }

    // --- six more operations ---
    /// The variable set of that name (the look-up of GetVarSet).
    virtual CSet* GetPriVarSet(const std::string& sName) = 0;
    virtual const CSet* GetPriVarSet(const std::string& sName) const = 0;
    int32_t GetNumPriVars() const override = 0;
    virtual int32_t GetNumYVars() const = 0;
    /// 1-based place in the variable-set list; 0 or beyond the list means none.
    virtual int32_t GetDefPriXVarSet() const = 0;
    virtual void SetDefPriXVarSet(int32_t n) = 0;

    // --- combo operations (ApComboBox must be given) ---
    /// The primary-variable sets (not hidden, not empty).
    void FillVarSetCombo(CSetComboModel* ApComboBox);
    /// The secondary-variable sets.
    void FillSecVarSetCombo(CSetComboModel* ApComboBox);
    /// Runs the set editor with SET_ANYPRIVARS (SET_ANYSECVARS); false when cancelled (combo
    /// unchanged), else refills and selects the returned set.
    bool DefineVarSet(CSetComboModel* ApComboBox);
    bool DefineSecVarSet(CSetComboModel* ApComboBox);
    CSet* GetPriVarSetFromCombo(const CSetComboModel* ApComboBox);
    const CSet* GetPriVarSetFromCombo(const CSetComboModel* ApComboBox) const;
    /// "Selected Primary Variables" for a non-empty variable selection, else the default primary
    /// X-variable set when it lies in the list and has members, else "All Primary Variables".
    void SelectDefaultPriXVarSet(CSetComboModel* ApComboBox);
    /// The combo's set, when it is a primary-variable set, becomes the default primary set.
    void StoreDefPriXVarSet(const CSetComboModel* ApComboBox);

private:
    void FillKind(CSetComboModel* ApComboBox, bool bPrimary, const char* sTag);
    bool DefineKind(CSetComboModel* ApComboBox, bool bPrimary, const char* sTag);
};

class CRaw3DDataScopeInfo : public CTableScope<CScope3DInfo, CRaw3DData> {
public:
    /// Checks "CRaw3DDataScopeInfo::CRaw3DDataScopeInfo-1" (X given); Y may be null.
    CRaw3DDataScopeInfo(CRaw3DData* ApRawXData, CRawData* ApRawYData);

    CRaw3DData* GetRawXData() const { return m_pTable; }
    CRawData* GetRawYData() const { return m_pRawYData; }

    CSet* GetVarSet(const std::string& sName) override;
    const CSet* GetVarSet(const std::string& sName) const override;
    CSet* GetSamSet(const std::string& sName) override;
    const CSet* GetSamSet(const std::string& sName) const override;
    /// The three-way grid selector over X; a candidate set of type SET_ANYVARS (the Y variables)
    /// is shown over Y.
    bool SelectFromEditorDlg(int32_t nOrientation, bool bMultiple, const CSet& candidates, CSet& selection,
                             const CSet* pExcluded, bool bVecNumbers, int32_t nMode) override;
    /// SET_ANYVARS, SET_ANYSAMS, SET_ANYPRIVARS or SET_ANYSECVARS
    /// ("CRaw3DDataScopeInfo::RunSetEditor-1"); Y-variable sets are not offered on this path.
    bool RunSetEditor(int32_t nDefaultSetType, std::string& rsSetName) override;
    bool CanSaveSetInterval(const char* AsSetInterval) const override;
    /// X's number of secondary variables.
    int32_t GetMaxCol() const override;
    /// The number is bounded by the columns of X's matrix (the numbering GetCatVarNameList
    /// gives), not by GetMaxCol.
    void CreateSamSetsFromCatVarLevels(int32_t AnCatVarNo) override;
    /// Y's default (0 without a Y table).
    int32_t GetDefYVarSet() const override;
    void SetDefYVarSet(int32_t n) override;

    CSet* GetPriVarSet(const std::string& sName) override { return GetVarSet(sName); }
    const CSet* GetPriVarSet(const std::string& sName) const override { return GetVarSet(sName); }
    int32_t GetNumPriVars() const override;
    /// Y's number of variables (0 without a Y table).
    int32_t GetNumYVars() const override;
    int32_t GetDefPriXVarSet() const override;
    void SetDefPriXVarSet(int32_t n) override;

    // --- seven of its own ---
    /// Check "CRaw3DDataScopeInfo::GetYVarSet-1" (a Y table); null without one.
    virtual CSet* GetYVarSet(const std::string& sName);
    virtual const CSet* GetYVarSet(const std::string& sName) const;
    /// Y's variable-set list (check "CRaw3DDataScopeInfo::GetYVarSets-1": a Y table; an empty
    /// list without one).
    virtual CSetList& GetYVarSets();
    virtual const CSetList& GetYVarSets() const;
    /// "Yet to be implemented....." with OK; true.
    virtual bool NotYetImplemented();
    virtual bool IsValidScope3D(const CSet& vars, const CSet& sams, bool bAllowMissing, bool bAllowLevelled,
                                bool bAllowMixture, bool bAllowLocked);
    virtual bool IsValidScope3D(const CSet& vars, const CSet& sams, bool bAllowMissing, bool bAllowLevelled,
                                bool bAllowMixture, bool bAllowLocked) const;

private:
    CRawData* m_pRawYData;
    mutable CSetList m_NoSets;
};
