#pragma once
// The scope of a data table open in an editor document: the document answers the sets (its lists
// follow the grid's selection with "Selected Samples" and "Selected Variables"), its grid data
// answers the size, the validity tests and the category variables, the current grid view the
// selection. A change made in the set editor marks the document modified (the sets kind, 128)
// and empties its undo history.

#include "scopes/ScopeInfo.h"

class CEditorDoc;

class CEditorScopeInfo : public CScopeInfo {
public:
    /// Checks "CEditorScopeInfo::CEditorScopeInfo-1" (document given).
    explicit CEditorScopeInfo(CEditorDoc* ApEditorDoc);

    CEditorDoc* GetDocument() const { return m_pEditorDoc; }

    CSet* GetVarSet(const std::string& sName) override;
    const CSet* GetVarSet(const std::string& sName) const override;
    CSet* GetSamSet(const std::string& sName) override;
    const CSet* GetSamSet(const std::string& sName) const override;
    /// The document's lists, brought in step with the grid's selection and the table's size.
    CSetList& GetVarSets() override;
    const CSetList& GetVarSets() const override;
    CSetList& GetSamSets() override;
    const CSetList& GetSamSets() const override;
    /// The grid selector over the document's sub-grids (three-way over a three-way table); mode 1
    /// needs a designed table ("CEditorScopeInfo::SelectFromEditorDlg-1" to "-4"), a grid with a
    /// sub-grid ("-5").
    bool SelectFromEditorDlg(int32_t nOrientation, bool bMultiple, const CSet& candidates, CSet& selection,
                             const CSet* pExcluded, bool bVecNumbers, int32_t nMode) override;
    /// SET_ANYVARS on a three-way table with secondary variables opens the primary-variable sets
    /// (SET_ANYPRIVARS). After OK with changes the document is marked modified (128) and its
    /// undo history is emptied.
    bool RunSetEditor(int32_t nDefaultSetType, std::string& rsSetName) override;
    /// Check "CEditorScopeInfo::CanSaveSetInterval-1"; true for any text of a document that is
    /// not a standard editor document.
    bool CanSaveSetInterval(const char* AsSetInterval) const override;
    bool IsValidScope(const CSet& vars, const CSet& sams, bool bAllowMissing, bool bAllowLevelled,
                      bool bAllowMixture, bool bAllowLocked) override;
    bool IsValidColName(const CSet& vars, const CSet& sams, CSet& result) override;
    /// The grid's numbers of columns and rows.
    int32_t GetMaxCol() const override;
    int32_t GetMaxRow() const override;
    /// The current view's selected columns, else its selected rows (type SET_ANYSAMS when rows are
    /// selected, else SET_ANYVARS); empty without a selection or a view.
    std::unique_ptr<CSet> CreateSelectionSet() override;
    bool HasData() const override;
    bool IsDesignDataSet() const override;
    int32_t GetNumDesignVars() const override;
    CStringArrayPtr BuildInteractionNameList(const CSet& vars, const CInteractionTermSet& terms,
                                             int32_t nMaxLen, int32_t nMaxSubLen) override;
    CStringArrayPtr BuildEffectNameList(const CInteractionTermSet& terms, int32_t nMaxLen) override;
    /// Over the grid's columns 1..GetMaxCol.
    CStringArrayPtr GetCatVarNameList(CSet* pResult) override;
    /// Checks "CEditorScopeInfo::CreateSamSetsFromCatVarLevels-1" to "-5".
    void CreateSamSetsFromCatVarLevels(int32_t AnCatVarNo) override;
    /// The document's three-way test.
    bool Is3D() const override;
    int32_t GetDefXVarSet() const override;
    int32_t GetDefYVarSet() const override;
    int32_t GetDefSamSet() const override;
    /// A number below 1 is a broken precondition ("CStdEditorDoc::SetDefXVarSet-1", ...).
    void SetDefXVarSet(int32_t n) override;
    void SetDefYVarSet(int32_t n) override;
    void SetDefSamSet(int32_t n) override;

    // --- four more ---
    virtual CSet* GetPriVarSet(const std::string& sName);
    virtual const CSet* GetPriVarSet(const std::string& sName) const;
    /// The three-way table's numbers (asked only when Is3D).
    int32_t GetNumPriVars() const override;
    int32_t GetNumSecVars() const override;

private:
    CEditorDoc* m_pEditorDoc;
};
