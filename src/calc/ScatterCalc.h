#pragma once
// The calculators of the editor's scatter corrections: MSC through the engine's model routine and
// EMSC through the EMSC library. Each run corrects a copy of the analysed X data (CorrectedX, the
// used samples by the used main X variables), leaves the model in the result's matrices and shows
// its own warning box when it fails. Neither has a progress dialog.

#include "numeric/FloatArray.h"
#include "platform/emsc/VeltEMSCTrans.h"
#include "results/ResMSCData.h"

#include <cstdint>
#include <memory>
#include <string>

namespace emsclib {

/// Gives the EMSC object (the library's; never destroyed by the program), or null.
using EmscCreateFn = VeltEMSCNs::VeltEMSCTrans* (*)();

/// The library's factory.
EmscCreateFn LibraryFactory();
/// The factory in use.
EmscCreateFn CurrentFactory();
/// Installs `factory` and returns the one it replaces; null puts the library's factory back.
EmscCreateFn InstallFactory(EmscCreateFn factory);

/// Installs a factory for the lifetime of the object.
class CScopedFactory {
public:
    explicit CScopedFactory(EmscCreateFn factory) : m_previous(InstallFactory(factory)) {}
    ~CScopedFactory() { InstallFactory(m_previous); }
    CScopedFactory(const CScopedFactory&) = delete;
    CScopedFactory& operator=(const CScopedFactory&) = delete;

private:
    EmscCreateFn m_previous;
};

} // namespace emsclib

/// Registers the texts of the scatter-correction runs with the string table.
void RegisterScatterCalcStrings();

class CResMSCCalc : public CResMSCData {
public:
    CResMSCCalc() = default;
    ~CResMSCCalc() override;

    /// The MSC model routine on a copy of the analysed data: false after a warning box for any
    /// status but 0. Checks "CResMSCData::RunAnalysis-2" and "-3".
    bool RunAnalysis() override;
    /// The text of an MSC status; nExtra is the failing callback's code for statuses 4 and 7.
    virtual std::string GetStatusMessage(int32_t nStatus, int32_t nExtra);

    CFloatArray* GetCorrectedX() { return m_pCorrectedX.get(); }
    /// Hands the corrected data over to the caller.
    std::unique_ptr<CFloatArray> TakeCorrectedX() { return std::move(m_pCorrectedX); }

private:
    std::unique_ptr<CFloatArray> m_pCorrectedX;
};

class CResEMSCCalc : public CResEMSCData {
public:
    CResEMSCCalc() = default;
    ~CResEMSCCalc() override;

    /// The EMSC library on a copy of the analysed data (samples kept out of the transformation
    /// are neither given to it nor corrected). False after a warning box when the library reports
    /// a failure or hands back corrected data of another size. Check "CResEMSCData::RunAnalysis-2".
    bool RunAnalysis() override;
    /// The text of an EMSC library status (or of EMSC_STATUS_WRONG_OUTPUT).
    static std::string GetStatusMessage(int32_t nStatus);

    /// Status of a run whose library reported success with corrected data of another size.
    static constexpr int32_t EMSC_STATUS_WRONG_OUTPUT = 100;

    CFloatArray* GetCorrectedX() { return m_pCorrectedX.get(); }
    std::unique_ptr<CFloatArray> TakeCorrectedX() { return std::move(m_pCorrectedX); }

private:
    std::unique_ptr<CFloatArray> m_pCorrectedX;
};
