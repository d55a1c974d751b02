#pragma once
// NSAS and Vision instrument files: the spectrum header record with its code tables, the import
// of a data file (".da") with its constituent file (".CN"), and the calibration file (".CA") of
// the model export: 512-byte header, constants and wavelength table, each a whole number of
// 128-byte blocks.
//
// Every count of a data file is checked against the bytes the file has; more than 32 constituents
// (the most a 128-byte constituent record holds) is a damaged file.

#include "impexp/ImpExpHandler.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// The code tables of the header record.
std::string AmpType2Str(int32_t nCode);
std::string CellType2Str(int32_t nCode, bool bNoSampleTransport, bool bWeb);
std::string Volume2Str(int32_t nCode);
int32_t Str2AmpType(const std::string& s);
/// The code of a cell-type text (either column; 0 for an unknown text).
int32_t Str2CellType(const std::string& s);
int32_t Str2Volume(const std::string& s);
std::string MathType2Str(int32_t nCode);

/// The 16-bit word of the header at a byte offset.
int16_t NsasWord(const uint8_t* header, size_t offset);

class CNSASImpExpHandler : public CFileImportHandler {
public:
    CNSASImpExpHandler();
    /// 0 after a complete import, 3001 when it stopped after a message.
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    const char* GetClassName() const override { return "CNSASImpExpHandler"; }
};

std::unique_ptr<CImpExpHandler> NewNsasHandler();

// ---- the calibration file of the model export ----------------------------------------------------

/// One math transformation of the header: type, segment, gap, divisor point.
struct SNsasMath {
    int32_t nType = 0, nSegment = 0, nGap = 0, nDivisor = 0;
};

/// What the export sheet's pages hold.
struct SNsasExportValues {
    int32_t nInstrumentModel = 6500;
    std::string sSampleName;
    int32_t nNumDataPoints = 0, nStartWaveLength = 0, nEndWaveLength = 0;
    std::array<SNsasMath, 3> math{};
    int32_t nNumConstituents = 1;
    std::string sAmpType, sCellType, sVolume;
    /// Check boxes: -1 disabled, 0 clear, 1 set.
    int32_t nSampleTransport = -1, nRefInRefPos = -1, nSamInSamPos = -1, nOnline = -1;
    std::array<int32_t, 6> creation{}; ///< day, month, year, hour, minute, second
    int32_t nNumScans = 0;
    std::string sComments;
    std::string sYName;
    int32_t nNumXVars = 0;
    std::array<int32_t, 6> exported{}; ///< the time of the export, as `creation`
};

/// Copies a text into a field of n bytes: cut to n, blanks after it, no terminator.
void CopyText(const std::string& src, uint8_t* dest, size_t n);
/// The 512-byte header; false when a value does not fit its 16-bit word.
bool FillNsasHeader(const SNsasExportValues& v, std::array<uint8_t, 512>& header);
/// Element 0 the constant, 1..n the coefficients, zeros up to n + 1 + (32 - (n + 1) mod 32).
std::vector<float> NsasConstants(float fConstant, const std::vector<float>& coefs);
/// The leading decimal integer of a name (blanks skipped, optional sign), 0 when none.
int32_t LeadingInt(const std::string& s);
/// The X-name check: 0 when all pass, else the 1-based position of the first name that fails.
/// `varNos` are the names' variable numbers (ascending).
int32_t CheckNsasXNames(const std::vector<std::string>& names, const std::vector<int32_t>& varNos);
/// The whole .CA image: header, constants, wavelength table (pairs of the wavelength and -1, then
/// 32 - (n mod 32) pairs of 0 and -1). False when a wavelength does not fit 16 bits.
bool BuildNsasCalFile(const std::array<uint8_t, 512>& header, const std::vector<float>& constants,
                      const std::vector<std::string>& xNames, std::string& out);
