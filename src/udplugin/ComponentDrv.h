#pragma once
// The driver of one registered transformation component. The component's state between calls is
// its instance data: every call runs in a fresh helper process that makes the component, restores
// the instance data, calls the member and stores the instance data again. Copies made by Share
// hold the same state, so parameters set through one reach the others.

#include "eventlog/UserDefTransform.h"
#include "udplugin/ComponentRegistry.h"

#include <memory>
#include <string>

namespace udplugin {

class CComponentTransDrv : public CVeltTransformationDrv {
public:
    /// Makes the component once (its default instance data and parameter text); null with
    /// `error` set when the library is missing, changed, not the registered component or fails.
    static std::unique_ptr<CComponentTransDrv> Create(const SComponentRecord& record, std::string& error);

    std::string GetName() const override;
    ComponentClassId GetClassId() const override;
    int32_t GetStorageSize(int32_t& nSize) override;
    int32_t Store(uint8_t* pBuffer, int32_t nSize) override;
    int32_t Restore(const uint8_t* pBuffer, int32_t nSize) override;
    int32_t GetParamString(std::string& sText) override;
    int32_t ApplyOn(CVeltDataArrayDrv& data) override;
    int32_t GetCapabilities(int32_t nCols, int32_t nRows, int32_t& nMap) override;
    int32_t ModifyParameters(int32_t nCols, int32_t nRows) override;
    std::unique_ptr<CVeltTransformationDrv> Share() const override;

    /// Why the last call failed without a status of the component ("Unable to proceed" after a
    /// crash), empty after a success.
    const std::string& LastError() const;

    struct SState;

private:
    explicit CComponentTransDrv(std::shared_ptr<SState> p) : m_p(std::move(p)) {}
    std::shared_ptr<SState> m_p;
};

class CVeltDataArrayDrv3D;

/// The driver of one registered three-way analysis component: as the transformation driver, its
/// state between calls is its instance data, shared by its copies.
class CComponentAnalysisDrv {
public:
    static std::unique_ptr<CComponentAnalysisDrv> Create(const SComponentRecord& record, std::string& error);
    std::string GetName() const;
    ComponentClassId GetClassId() const;
    int32_t GetParamString(std::string& sText);
    /// Takes instance data stored before (from the component's own Store).
    int32_t Restore(const uint8_t* pBuffer, int32_t nSize);
    /// The sizes of the modes, the samples', primary, secondary and y intervals and the size text.
    int32_t ModifyParameters(int32_t nPrimary, int32_t nSecondary, int32_t nSamples,
                             const std::string& sSamples, const std::string& sPrimary,
                             const std::string& sSecondary, const std::string& sY, const std::string& sSize);
    /// Runs the analysis; the component shows or keeps its own results (nothing comes back to
    /// the tables).
    int32_t ApplyOn(const CVeltDataArrayDrv3D& x, const CVeltDataArrayDrv& y);
    std::unique_ptr<CComponentAnalysisDrv> Share() const;
    const std::string& LastError() const;

private:
    explicit CComponentAnalysisDrv(std::shared_ptr<CComponentTransDrv::SState> p) : m_p(std::move(p)) {}
    std::shared_ptr<CComponentTransDrv::SState> m_p;
};

/// Status of a call that failed in the helper (crash, broken pipe, refused library).
inline constexpr int32_t COMPONENT_E_FAIL = static_cast<int32_t>(0x80004005u);
/// Status of a call the user stopped.
inline constexpr int32_t COMPONENT_E_ABORT = static_cast<int32_t>(0x80004004u);

/// The host the data event and the editor use: the registered transformation components.
class CComponentHost : public CUserDefComponentHost {
public:
    bool IsRegistered(const ComponentClassId& clsid) const override;
    std::unique_ptr<CVeltTransformationDrv> Create(const std::string& sName,
                                                   const ComponentClassId& clsid) override;
    /// Why the last Create answered null.
    const std::string& LastError() const { return m_sError; }

private:
    std::string m_sError;
};

/// The program's host, installed by `InstallComponentHost`.
CComponentHost& ProgramComponentHost();
void InstallComponentHost();

} // namespace udplugin
