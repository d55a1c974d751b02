#pragma once
// Guided Wave scan files: a header of coded lines (code left-aligned in three characters), then
// the spectrum as text lines or as little-endian singles; laboratory (430) and predicted (440) Y
// values as comma-separated fields. One file is one table row.
//
// Data lines that are no number, empty lines, "LOW", "HIGH" and values that are not finite are
// missing values; a file that ends early leaves the rest of its row missing.

#include "impexp/SpectrumRows.h"

#include <cstdint>
#include <string>
#include <vector>

struct CGuidedWaveFile {
    std::string m_sFileName;
    std::string m_sDataType;
    std::string m_sName;
    int32_t m_nNoOfX = 0;
    int32_t m_nNoOfY = 0;
    int32_t m_nNoOfSamples = 0;
    int32_t m_nNoOfPredY = 0;
    int32_t m_nXStart = 0, m_nXStop = 0, m_nXStep = 0;
    double m_dXStart = 0, m_dXStop = 0, m_dXStep = 0; ///< the axis as written
    std::string m_sSystemName, m_sAnalyzerID, m_sChannelNumber, m_sAnalyzerTemperature, m_sProcessStreamName,
        m_sScanDate, m_sScanTime;
    char m_cScanDataType = ' ';
    int32_t GetMatrixHeight() const { return m_nNoOfSamples; }
};

/// Whether a file can join an import whose reference file is `ref` (null: always): the same
/// number of points, and start and stop equal within a thousandth of the step.
bool IsGuidedWaveCompatible(const CGuidedWaveFile* ref, const CGuidedWaveFile& file);

class CGuidedWaveUtil : public CSpectrumRowReader {
public:
    /// 100: usable; 0: not usable and the user acknowledged the warning; 3001: refused (also a
    /// point count far beyond what the file holds, unless the user answers Yes to import it).
    int32_t ReadFileInfo(CGuidedWaveFile& file);
    /// One file into the rows from the data range's first row. 0, or 3001 after a report.
    int32_t ReadGuidedWaveFile(const CGuidedWaveFile& file, CImportInterface* p, bool bAddFileName,
                               bool bImportY, bool bImportPredY, bool* pbFirstFile);
    /// TRUE with the value when the trimmed line carries the code.
    static bool GetCodeValue(const std::string& sLine, const char* sCode, std::string* pValue);
    /// Puts "m" into the empty fields of a comma-separated value.
    static void MarkEmptyFields(std::string& s);
    /// The fields of a 430 or 440 value ("m" and what is no number: missing).
    static std::vector<float> Fields(std::string s);
    /// A little-endian single; infinities and not-a-numbers are missing.
    static float DecodeSingle(const uint8_t* p);

    int32_t m_nNoOfFiles = 0;
    int32_t m_nNoOfX = 0, m_nNoOfY = 0, m_nNoOfPredY = 0, m_nNoOfSamples = 1;
};

class CGuidedWaveImpExpHandler : public CSpectrumRowsHandler {
public:
    CGuidedWaveImpExpHandler();
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    int32_t DoImportClipboard(plat::CFile*, CImportInterface*) override { return 0; }
    int32_t DoExportFile(const std::string&, CRawData*, CExportInterface*) override { return 0; }
    const char* GetClassName() const override { return "CGuidedWaveImpExpHandler"; }
    CGuidedWaveUtil m_Util;
};
