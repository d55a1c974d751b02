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

/// The cells a component transforms: a working copy of the selected block (rows: the samples of
/// the sample scope, columns: the variables of the variable scope, in ascending order). The
/// event writes it back only when the component succeeded.
class CVeltDataArrayDrv {
public:
    CVeltDataArrayDrv(int32_t nRows, int32_t nCols, std::vector<float> values, bool bAllSamples,
                      bool bAllVariables);
    int32_t GetNumRows() const { return m_nRows; }
    int32_t GetNumCols() const { return m_nCols; }
    /// Cell (row, column), both from 0; the missing value outside the block.
    float GetValue(int32_t nRow, int32_t nCol) const;
    /// Ignored outside the block.
    void SetValue(int32_t nRow, int32_t nCol, float fValue);
    bool AllSamples() const { return m_bAllSamples; }
    bool AllVariables() const { return m_bAllVariables; }
    /// Row-major values.
    const std::vector<float>& Values() const { return m_values; }

private:
    int32_t m_nRows;
    int32_t m_nCols;
    std::vector<float> m_values;
    bool m_bAllSamples;
    bool m_bAllVariables;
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
