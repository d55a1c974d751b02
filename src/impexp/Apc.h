#pragma once
// Filter-instrument series: a header text (".hdr") describing filters, constituents and the
// series, and an observation file (".OBS") of fixed records of Microsoft Binary Format singles.
// One observation is one table row; filters are ordered by wavelength.

#include "impexp/SpectrumCommon.h"

#include <cstdint>
#include <string>
#include <vector>

/// The parsed header of a series.
struct CApcHeader {
    int32_t nFilters = 0, nConstituents = 0, nObservations = 0, nMaxSpace = 0;
    std::vector<int32_t> anWavelengths; ///< in the header's filter order
    std::string sProduct, sDescription;
    std::vector<std::string> asConstituents;
};

class CApcImpExpHandler : public CSpectrumImpExpHandler {
public:
    CApcImpExpHandler();
    /// Imports the header file given and its observation file. 0 or 3001.
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    const char* GetClassName() const override { return "CApcImpExpHandler"; }

    /// Parses a header text; false with m_sMessage set. sName is the name used in messages.
    bool ParseHeader(const std::string& text, const std::string& sName, CApcHeader& h);
    /// The position of each filter in wavelength order (ties keep the header's order).
    static std::vector<int32_t> FilterPositions(const std::vector<int32_t>& wavelengths);

    std::string m_sMessage;
};
