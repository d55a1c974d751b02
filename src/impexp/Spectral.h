#pragma once
// Spectroradiometer files (a 484-byte header, the spectrum as 32-bit integers, singles, or
// doubles divided by a reference spectrum) and F3D fluorescence scans (a ten-line text header,
// then one intensity per line). One file is one table row.

#include "impexp/SpectrumRows.h"

#include <cstdint>
#include <string>
#include <vector>

struct CSpectralImportFile {
    std::string m_sFileName;
    std::string m_sName;
    int32_t m_nNoOfSamples = 0;
    std::string m_sCompanyName;
    uint8_t m_cProgramVersion = 0, m_cFileVersion = 0;
    int32_t m_nFirstX = 0, m_nStepX = 0, m_nLastX = 0; ///< truncated, for lists
    int16_t m_nChannels = 0;
    uint8_t m_cDataFormat = 0;
    float m_fFirstWavelength = 0, m_fWavelengthStep = 0;
    int32_t GetMatrixHeight() const { return m_nNoOfSamples; }
    /// The wavelength of channel k from the stored first wavelength and step.
    double Wavelength(int32_t k) const { return double(m_fFirstWavelength) + double(k) * m_fWavelengthStep; }
};

/// Null, or the same channel count and first and last wavelengths within a thousandth of a step.
bool IsSpectralCompatible(const CSpectralImportFile* ref, const CSpectralImportFile& file);

class CSpectralUtil : public CSpectrumRowReader {
public:
    /// 100 for a Spectral file with at least one channel, else 3001 (no message).
    int32_t ReadFileInfo(CSpectralImportFile& file);
    /// One file into the row at the data range's first row. 0, or 3001 after a report.
    int32_t ReadSpectralImportFile(const CSpectralImportFile& file, CImportInterface* p, bool bAddFileName,
                                   bool* pbFirstFile);
    /// A wavelength as a variable name: no decimals for whole numbers, at most four otherwise.
    static std::string WavelengthName(double w);

    int16_t m_nChannels = 0;
};

class CSpectralImpExpHandler : public CSpectrumRowsHandler {
public:
    CSpectralImpExpHandler();
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    int32_t DoImportClipboard(plat::CFile*, CImportInterface*) override { return 0; }
    int32_t DoExportFile(const std::string&, CRawData*, CExportInterface*) override { return 0; }
    const char* GetClassName() const override { return "CSpectralImpExpHandler"; }
    CSpectralUtil m_Util;
};

struct CF3dImportFile {
    std::string m_sFileName;
    std::string m_sName;
    int32_t m_nNoOfSamples = 0;
    int32_t m_nExStart = 0, m_nExEnd = 0, m_nExInterval = 0;
    int32_t m_nEmStart = 0, m_nEmEnd = 0, m_nEmInterval = 0;
    int32_t m_nOrdinateMax = 0, m_nOrdinateMin = 0, m_nOrdinateInterval = 0;
    int32_t m_nNoOfEm = 0, m_nNoOfEx = 0;
    int32_t GetMatrixHeight() const { return m_nNoOfSamples; }
    int32_t GetMatrixWidth() const { return m_nNoOfEm * m_nNoOfEx; }
};

/// Null, or the same eight axis numbers.
bool IsF3dCompatible(const CF3dImportFile* ref, const CF3dImportFile& file);

class CF3dUtil : public CSpectrumRowReader {
public:
    /// 100, or 3001 for a file that cannot be read or whose axes give no wavelengths (an
    /// interval of 0, an end before its start, or more than 2^24 variables).
    int32_t ReadFileInfo(CF3dImportFile& file);
    int32_t ReadF3dImportFile(const CF3dImportFile& file, CImportInterface* p, bool bAddFileName,
                              bool* pbFirstFile);
};

class CF3dImpExpHandler : public CSpectrumRowsHandler {
public:
    CF3dImpExpHandler();
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    int32_t DoImportClipboard(plat::CFile*, CImportInterface*) override { return 0; }
    int32_t DoExportFile(const std::string&, CRawData*, CExportInterface*) override { return 0; }
    const char* GetClassName() const override { return "CF3dImpExpHandler"; }
    CF3dUtil m_Util;
};
