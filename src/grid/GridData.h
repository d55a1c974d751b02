#pragma once
// The model of an editing grid: one or more matrices (sub-grids) laid side by side as one table
// of columns (variables) and rows (samples), numbered from 1. The rows, their names and records
// are those of the first sub-grid. The grid holds no values: cells are reached through each
// column record's data pointer into its matrix. It records which modification kinds are allowed
// and which were made, and answers the validity questions of the editor's commands.

#include "matrix/MatrixInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFloatArray;
class CSet;

/// Modification kinds: bits of the allowed and the modified masks.
enum : uint32_t {
    MODIFY_NAMES = 0x0001,
    MODIFY_VALUES = 0x0002,
    MODIFY_VARWIDTH = 0x0004,
    MODIFY_SAMNAMEWIDTH = 0x0008,
    MODIFY_LAYOUT = 0x0010,
    MODIFY_STRUCTURE = 0x0020,
    MODIFY_VIEW = 0x0040,
    MODIFY_SETS = 0x0080,
    MODIFY_INSTRUMENT = 0x0100,
    MODIFY_VARPROPS = 0x0200,
    MODIFY_SAMPROPS = 0x0400,
    MODIFY_NOTES = 0x2000,
    MODIFY_LOG = 0x4000,
    MODIFY_ANALYSIS = 0x8000,
    MODIFY_ALL = 0xFFFF,
    /// What a document opened read-only allows.
    MODIFY_READONLY = 0xC04C,
};

/// One matrix of the grid with its name prefix and, for unfolded three-way data, its counts.
class CSubGrid {
public:
    /// Checks "CSubGrid::CSubGrid-1" (matrix given).
    CSubGrid(std::unique_ptr<CMatrixInfo> pMI, std::string sPrefix);
    virtual ~CSubGrid();
    CSubGrid(const CSubGrid&) = delete;
    CSubGrid& operator=(const CSubGrid&) = delete;

    virtual void Initialize() {}

    int32_t GetNumCols() const;
    CMatrixInfo* GetMatrixInfo() const { return m_pMI.get(); }
    CMatrix* GetMatrix() const { return m_pMI ? m_pMI->GetMatrixPtr() : nullptr; }
    CVarPropsList* GetColProps() const;
    CNameList* GetColNames() const { return m_pMI ? m_pMI->GetColNames() : nullptr; }
    const std::string& GetPrefix() const { return m_sPrefix; }

    /// Checks "CSubGrid::Set3DProps-1" (P x max(1, S) is the width) and "-2" (N x max(1, T) is
    /// the height); nothing is stored after a failed check.
    void Set3DProps(int32_t nNumPriVars, int32_t nNumSecVars, int32_t nNumPriSams, int32_t nNumSecSams);
    bool Is3D() const { return m_nNumSecVars > 0 || m_nNumSecSams > 0; }
    int32_t GetNumPriVars() const { return m_nNumPriVars; }
    int32_t GetNumSecVars() const { return m_nNumSecVars; }
    int32_t GetNumPriSams() const { return m_nNumPriSams; }
    int32_t GetNumSecSams() const { return m_nNumSecSams; }

    void UpdateCellFormatStrings();
    /// Column k's data pointer becomes the matrix block + k x height. Checks
    /// "CSubGrid::UpdateDataPointers-1" (memory storage).
    void UpdateDataPointers();

private:
    std::unique_ptr<CMatrixInfo> m_pMI;
    std::string m_sPrefix;
    int32_t m_nNumPriVars = 0;
    int32_t m_nNumSecVars = 0;
    int32_t m_nNumPriSams = 0;
    int32_t m_nNumSecSams = 0;
};

class CGridData {
public:
    /// Selection axes: 1 variables, 2 samples, 4 both. Selection mode 1: several vectors at once.
    CGridData(int32_t nSelectAxes, int32_t nSelectMode);
    virtual ~CGridData();
    CGridData(const CGridData&) = delete;
    CGridData& operator=(const CGridData&) = delete;

    virtual void Initialize() {}

    // --- sub-grids ---
    /// Appends a sub-grid over the matrix (the grid owns it). Checks "CGridData::AddSubGrid-1".
    CSubGrid* AddSubGrid(std::unique_ptr<CMatrixInfo> pMI, const std::string& sPrefix);
    /// The same, then the three-way counts of the new sub-grid.
    CSubGrid* AddSubGrid(std::unique_ptr<CMatrixInfo> pMI, const std::string& sPrefix, int32_t nNumPriVars,
                         int32_t nNumSecVars, int32_t nNumPriSams, int32_t nNumSecSams);
    void RemoveAllSubGrids();
    int32_t GetNumSubGrids() const { return static_cast<int32_t>(m_subGrids.size()); }
    const std::vector<std::unique_ptr<CSubGrid>>& GetSubGridList() const { return m_subGrids; }
    CSubGrid* GetSubGrid(int32_t nIndex) const;
    /// The three-way counts of the only sub-grid. Checks "CGridData::Set3DProps-1" (one sub-grid).
    void Set3DProps(int32_t nNumPriVars, int32_t nNumSecVars, int32_t nNumPriSams, int32_t nNumSecSams);
    void RebuildVectorArrays();

    int32_t GetNumCols() const { return m_nNumCols; }
    int32_t GetNumRows() const { return m_nNumRows; }
    /// The sub-grid of a column data number and the column's number inside it (from 1); null
    /// outside the grid.
    CSubGrid* FindColumn(int32_t nCol, int32_t* pnLocalCol = nullptr) const;

    // --- vectors by data number (from 1); null outside ---
    CName* GetColName(int32_t nCol) const;
    CName* GetRowName(int32_t nRow) const;
    CVarProps* GetColProps(int32_t nCol) const;
    CSamProps* GetRowProps(int32_t nRow) const;

    // --- pixel widths ---
    int32_t GetSamNoPixWidth() const { return m_nSamNoPixWidth; }
    void SetSamNoPixWidth(int32_t n) { m_nSamNoPixWidth = n; }
    int32_t GetSamNamePixWidth() const { return m_nSamNamePixWidth; }
    void SetSamNamePixWidth(int32_t n) { m_nSamNamePixWidth = n; }

    // --- selection ---
    bool CanSelect(int32_t nAxis) const;
    bool IsSelectMode(int32_t nMode) const { return m_nSelectMode == nMode; }
    int32_t GetSelectAxes() const { return m_nSelectAxes; }
    void SetSelectAxes(int32_t n) { m_nSelectAxes = n; }

    // --- modification kinds ---
    void SetModifyBits(uint32_t nMask) { m_nAllowed = nMask & 0xFFFF; }
    uint32_t GetModifyBits() const { return m_nAllowed; }
    /// True when every bit of the argument is allowed.
    bool CanModify(uint32_t nBits) const { return (nBits & ~m_nAllowed) == 0; }
    /// Adds the bits to the modified mask. Checks "CGridData::SetIsModified-1" (all allowed);
    /// nothing is added after a failed check.
    void SetIsModified(uint32_t nBits);
    /// True when every bit is in the modified mask.
    bool IsModified(uint32_t nBits) const { return (m_nModified & nBits) == nBits; }
    void ClearModified() { m_nModified = 0; }
    uint32_t GetModified() const { return m_nModified; }

    // --- locks and designs ---
    int32_t GetMaxVarLockLevel() const;
    int32_t GetMaxSamLockLevel() const;
    /// Columns (rows) holding at least one locked cell; the caller owns the set.
    std::unique_ptr<CSet> GetLockedVarSet() const;
    std::unique_ptr<CSet> GetLockedSamSet() const;
    /// Whether the cell of column c and row r is locked (lock levels add up to more than 2).
    bool IsCellLocked(int32_t nCol, int32_t nRow) const;
    std::unique_ptr<CSet> GetDesignVarSet() const;
    std::unique_ptr<CSet> GetDesignSamSet() const;

    void UpdateCellFormatStrings();
    bool HasLevelledVars() const;
    /// Whether the cells of the columns and rows may be worked on. Checks
    /// "CGridData::IsValidScope-1" to "-4" (sets not empty, inside the grid).
    bool IsValidScope(const CSet& ArVars, const CSet& ArSams, bool bAllowMissing, bool bAllowLevelVars,
                      bool bAllowMixVars, bool bAllowLocked) const;
    /// Whether every column name of ArVars is a positive number; the others are added to
    /// rInvalidVars. Checks "CGridData::IsValidColName-1" to "-4".
    bool IsValidColName(const CSet& ArVars, const CSet& ArSams, CSet& rInvalidVars) const;
    /// The cells of the rows and columns (data numbers) as a new array, columns in ascending data
    /// number. Checks "CGridData::CopyVectorsToFloatArray-1" to "-4".
    std::unique_ptr<CFloatArray> CopyVectorsToFloatArray(const CSet& rVars, const CSet& rSams) const;
    void UpdateDataPointers();

private:
    bool CheckScopeArgs(const CSet& ArVars, const CSet& ArSams, const char* sTag) const;

    std::vector<std::unique_ptr<CSubGrid>> m_subGrids;
    int32_t m_nNumCols = 0;
    int32_t m_nNumRows = 0;
    CSamPropsList* m_plRowProps = nullptr;
    CNameList* m_plRowNames = nullptr;
    std::vector<CName*> m_colNames;
    std::vector<CName*> m_rowNames;
    std::vector<CVarProps*> m_colProps;
    std::vector<CSamProps*> m_rowProps;
    int32_t m_nSamNoPixWidth = 25;
    int32_t m_nSamNamePixWidth = 75;
    uint32_t m_nAllowed = MODIFY_ALL;
    uint32_t m_nModified = 0;
    int32_t m_nSelectAxes;
    int32_t m_nSelectMode;
};
