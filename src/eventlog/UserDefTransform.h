#pragma once
// Our layer for user-defined transformation components: the driver through which the event talks
// to one component, the data block handed to it, and the host that knows which components are
// registered and creates them. No host is installed until the plug-in hosting provides one; the
// tests install a fake.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A component's class identifier: the 16 bytes of a GUID in its in-memory layout.
using ComponentClassId = std::array<uint8_t, 16>;

/// Status of a refused change of dimensions (E_ACCESSDENIED).
inline constexpr int32_t USERDEF_ACCESS_DENIED = static_cast<int32_t>(0x80070005u);

/// Result codes of the data object's members.
inline constexpr int32_t USERDEF_S_OK = 0;
inline constexpr int32_t USERDEF_E_POINTER = static_cast<int32_t>(0x80004003u);
inline constexpr int32_t USERDEF_E_INVALIDARG = static_cast<int32_t>(0x80070057u);
inline constexpr int32_t USERDEF_E_UNEXPECTED = static_cast<int32_t>(0x8000FFFFu);

/// What a component changed.
struct SDataArrayChanges {
    bool bValuesChanged = false;
    int32_t nRowsInserted = 0;
    int32_t nColsInserted = 0;
    int32_t nRowsDeleted = 0;
    int32_t nColsDeleted = 0;
    bool StructureChanged() const { return nRowsInserted || nColsInserted || nRowsDeleted || nColsDeleted; }
};

/// One structural change in the order the component made it, for the host to repeat on the table.
struct SDataArrayStep {
    enum class Kind : int32_t { InsertColumns = 1, InsertRows = 2, DeleteColumns = 3, DeleteRows = 4 };
    Kind kind = Kind::InsertColumns;
    int32_t nPos = 0;             // inserts: the first new table number (from 1)
    int32_t nCount = 0;           // inserts: how many
    std::string sName;            // inserts: the new columns' or rows' name
    std::vector<int32_t> members; // deletes: the table numbers deleted, ascending
};

/// The data object a component works on: a working copy of a rectangle of one table, the columns
/// (variables) and rows (samples) of two sets renumbered from 0, with the table numbers behind
/// them, the column names, and whether columns or rows may be inserted and deleted. Members answer
/// a result code as the component interface has it. Structural changes move the table numbers as
/// the table itself would and are recorded as steps; the host applies values and steps only when
/// the component succeeded.
class CVeltDataArrayDrv {
public:
    /// `cols` and `rows` are ascending table numbers (from 1); `values` row-major over them (missing
    /// where short); `nTableCols`, `nTableRows` the table's size.
    CVeltDataArrayDrv(std::vector<int32_t> cols, std::vector<int32_t> rows, std::vector<float> values,
                      int32_t nTableCols, int32_t nTableRows, bool bCanChangeCols, bool bCanChangeRows,
                      std::vector<std::string> colNames = {});
    /// A block of nRows x nCols renumbered 1.. in a table of that size.
    CVeltDataArrayDrv(int32_t nRows, int32_t nCols, std::vector<float> values, bool bCanChangeCols,
                      bool bCanChangeRows);

    // --- the component's members ---
    int32_t GetDimensions(int32_t* pnColumns, int32_t* pnRows) const;
    int32_t GetMissing(float* pfMissing) const;
    int32_t GetValue(int32_t nCol, int32_t nRow, float* pfValue) const;
    /// Infinities and NaN are stored as the missing value.
    int32_t SetValue(int32_t nCol, int32_t nRow, float fValue);
    int32_t GetColumnVector(int32_t nCol, int32_t nStartRow, int32_t nCount, float* pfValues,
                            int32_t* pnRead) const;
    int32_t SetColumnVector(int32_t nCol, int32_t nStartRow, int32_t nCount, const float* pfValues);
    int32_t GetRowVector(int32_t nStartCol, int32_t nRow, int32_t nCount, float* pfValues,
                         int32_t* pnRead) const;
    int32_t SetRowVector(int32_t nStartCol, int32_t nRow, int32_t nCount, const float* pfValues);
    int32_t InsertColumns(int32_t nAfter, int32_t nCount, const char* pszName);
    int32_t InsertRows(int32_t nAfter, int32_t nCount, const char* pszName);
    int32_t DeleteColumns(int32_t nFirst, int32_t nLast);
    int32_t DeleteRows(int32_t nFirst, int32_t nLast);
    int32_t GetColumnName(int32_t nCol, std::string* psName) const;
    /// Lets go of the data: afterwards only GetDimensions and GetMissing answer.
    void Detach() { m_bAttached = false; }

    // --- the host's view ---
    int32_t GetNumRows() const { return int32_t(m_rows.size()); }
    int32_t GetNumCols() const { return int32_t(m_cols.size()); }
    /// Cell (row, column), both from 0; the missing value outside.
    float Cell(int32_t nRow, int32_t nCol) const;
    const std::vector<float>& Values() const { return m_values; }
    const std::vector<int32_t>& Columns() const { return m_cols; }
    const std::vector<int32_t>& Rows() const { return m_rows; }
    const std::vector<std::string>& ColumnNames() const { return m_colNames; }
    int32_t TableCols() const { return m_nTableCols; }
    int32_t TableRows() const { return m_nTableRows; }
    bool CanChangeCols() const { return m_bCanChangeCols; }
    bool CanChangeRows() const { return m_bCanChangeRows; }
    bool AllSamples() const { return m_bCanChangeCols; }
    bool AllVariables() const { return m_bCanChangeRows; }
    bool Attached() const { return m_bAttached; }
    const SDataArrayChanges& Changes() const { return m_changes; }
    const std::vector<SDataArrayStep>& Steps() const { return m_steps; }
    /// Takes the state a component left (the helper's answer), whole.
    void Assign(std::vector<int32_t> cols, std::vector<int32_t> rows, std::vector<float> values,
                int32_t nTableCols, int32_t nTableRows, std::vector<std::string> colNames,
                SDataArrayChanges changes, std::vector<SDataArrayStep> steps);

private:
    size_t At(int32_t nRow, int32_t nCol) const { return size_t(nRow) * m_cols.size() + size_t(nCol); }
    int32_t Check(int32_t nCol, int32_t nRow) const;
    /// The values from (nCol, nRow) on, down its column (bDown) or along its row.
    int32_t ReadLine(int32_t nCol, int32_t nRow, bool bDown, int32_t nCount, float* pfValues,
                     int32_t* pnRead) const;
    int32_t WriteLine(int32_t nCol, int32_t nRow, bool bDown, int32_t nCount, const float* pfValues);

    std::vector<int32_t> m_cols;
    std::vector<int32_t> m_rows;
    std::vector<float> m_values;
    std::vector<std::string> m_colNames;
    int32_t m_nTableCols = 0;
    int32_t m_nTableRows = 0;
    bool m_bCanChangeCols = false;
    bool m_bCanChangeRows = false;
    bool m_bAttached = true;
    SDataArrayChanges m_changes;
    std::vector<SDataArrayStep> m_steps;
};

/// One live component. Statuses follow the component convention: negative is a failure.
class CVeltTransformationDrv {
public:
    virtual ~CVeltTransformationDrv() = default;
    virtual std::string GetName() const = 0;
    virtual ComponentClassId GetClassId() const = 0;
    /// The size of the component's instance data.
    virtual int32_t GetStorageSize(int32_t& nSize) = 0;
    /// Writes the instance data into a block of the size GetStorageSize gave.
    virtual int32_t Store(uint8_t* pBuffer, int32_t nSize) = 0;
    /// Takes instance data written by Store.
    virtual int32_t Restore(const uint8_t* pBuffer, int32_t nSize) = 0;
    /// The component's parameters as text.
    virtual int32_t GetParamString(std::string& sText) = 0;
    /// Transforms the block.
    virtual int32_t ApplyOn(CVeltDataArrayDrv& data) = 0;
    /// What the component may do to a scope of nCols x nRows (VELT_CAP_* bits).
    virtual int32_t GetCapabilities(int32_t /*nCols*/, int32_t /*nRows*/, int32_t& nMap)
    {
        nMap = 0;
        return 0;
    }
    /// Lets the user edit the parameters in the component's own dialog.
    virtual int32_t ModifyParameters(int32_t /*nCols*/, int32_t /*nRows*/) { return 0; }
    /// A second driver of the same component instance: parameters set through either reach both.
    virtual std::unique_ptr<CVeltTransformationDrv> Share() const { return nullptr; }
};

/// Knows the registered transformation components.
class CUserDefComponentHost {
public:
    virtual ~CUserDefComponentHost() = default;
    virtual bool IsRegistered(const ComponentClassId& clsid) const = 0;
    /// A new component of a registered class, or null.
    virtual std::unique_ptr<CVeltTransformationDrv> Create(const std::string& sName,
                                                           const ComponentClassId& clsid) = 0;
};

/// Installs the host (not owned; null for none) and returns the one it replaces.
CUserDefComponentHost* SetUserDefComponentHost(CUserDefComponentHost* pHost);
CUserDefComponentHost* GetUserDefComponentHost();
