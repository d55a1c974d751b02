#pragma once
// GRAMS spectra: SPC spectrum files (the new little-endian header and the old one, single
// spectra and multifiles on one X axis, evenly spaced X or one X array, 16-bit, 32-bit and float
// Y values, the instrument log), file lists that name SPC subfiles with constituent values, and
// the import handler.
//
// Every count and offset of a header is checked against the file's size before it is used; a
// file whose records do not fit is corrupt (3004). Data behind the last subfile the header counts
// (other than the log block and zero padding) is not imported, and the import says so; a
// multifile whose subfiles hold indices or counts of points that the header's counts do not place
// is refused, and so is one whose subfiles hold neither where such data lies behind them (the
// header's counts are wrong). A multifile's subfiles carry their own Y exponents, as the published
// layout says. Spectra enter
// the table with X increasing from left to right. A file list names its spectra relative to its
// own folder, with "/" or "\" and in any letter case.

#include "impexp/SpectrumCommon.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// Results of the GRAMS classes beyond success, cancel (3000), reported failure (3001) and corrupt
/// data (3004): a file list whose spectra cover different X ranges while merging is not allowed,
/// and a file of no supported form.
inline constexpr int32_t GRAMS_XRANGES = IMPEXP_XRANGE_MISMATCH;
inline constexpr int32_t GRAMS_NOT_THIS_FORM = IMPEXP_UNSUPPORTED_FORM;

class CGramsFile {
public:
    virtual ~CGramsFile() = default;
    virtual int32_t ReadFileInfo(const std::string& sFileName) = 0;
    virtual int32_t ImportData(int32_t nFirstRow, CImportInterface* p) = 0;
    virtual int32_t ImportXVarNames(CImportInterface* p) = 0;
    virtual int32_t ImportYVarNames(CImportInterface* p) = 0;
    virtual int32_t ImportSampleNames(int32_t nFirstRow, CImportInterface* p, bool bAddFileName) = 0;
    virtual int32_t ImportInstrParam(CImportInterface* p) = 0;
    /// 0 when pFile is null or covers the same X range.
    virtual int32_t CompareXRange(CGramsFile* pFile, bool bStrict) = 0;
    virtual int32_t GetXRange(double& dLow, double& dHigh) = 0;
    virtual int32_t GetActualNumXVars() = 0;
    /// How many values the imports of this file met that were not finite (NaN or infinite) and
    /// gave as missing.
    virtual int64_t GetNotFiniteCount() const = 0;
    /// For each spectrum file read that holds data past its last spectrum, the text that says
    /// so; empty when none does.
    virtual std::vector<std::string> DataPastLastSpectrum() const = 0;

    const std::string& GetFileName() const { return m_sFileName; }
    int32_t GetNumYVars() const { return m_nNumYVars; }
    int32_t GetNumSamples() const { return m_nNumSamples; }
    const std::string& GetComment() const { return m_sComment; }
    /// "day.month.year hour:minute", or "------" for an impossible date.
    std::string GetDateText() const;
    /// Null, or the same numbers of X and Y variables and the same unit types.
    bool IsCompatible(const CGramsFile* pOther) const;
    /// Equal, or the smaller relative difference below 1e-5 (a zero divisor counts as 1).
    static bool IsClose(double a, double b);

    std::string m_sFileName;
    int32_t m_nNumXVars = 0;
    int32_t m_nNumYVars = 0;
    int32_t m_nNumSamples = 0;
    int32_t m_nXType = 0, m_nYType = 0, m_nZType = 0;
    std::string m_sXLabel, m_sYLabel, m_sZLabel;
    std::string m_sComment;
    int32_t m_nYear = 0, m_nMonth = 0, m_nDay = 0, m_nHour = 0, m_nMinute = 0;
};

/// The unit texts of the X (and Z) and Y type codes.
const char* GramsXUnitText(int32_t nCode);
const char* GramsYUnitText(int32_t nCode);

class CGramsSpcFile : public CGramsFile {
public:
    /// 0; 3001 (unreadable, or refused with a message); 3004 (zero points, or counts and
    /// offsets the file cannot hold); 3010 (no SPC file of a supported version).
    int32_t ReadFileInfo(const std::string& sFileName) override;
    int32_t ImportData(int32_t nFirstRow, CImportInterface* p) override;
    /// One subfile into one row: its points in columns nXOffset.., blanks elsewhere up to nWidth.
    /// 0, 3000 or 3004.
    int32_t ImportSubfile(int32_t nXOffset, int32_t nRow, int32_t nWidth, int32_t nSubfile,
                          CImportInterface* p);
    int32_t ImportXVarNames(CImportInterface* p) override;
    int32_t ImportYVarNames(CImportInterface*) override { return 0; }
    int32_t ImportSampleNames(int32_t nFirstRow, CImportInterface* p, bool bAddFileName) override;
    void ImportOneSampleName(int32_t nRow, int32_t nSubfile, CImportInterface* p, bool bAddFileName);
    int32_t ImportInstrParam(CImportInterface* p) override;
    int32_t CompareXRange(CGramsFile* pFile, bool bStrict) override;
    int32_t GetXRange(double& dLow, double& dHigh) override;
    int32_t GetActualNumXVars() override { return m_nNumXVars; }
    int64_t GetNotFiniteCount() const override { return m_nNotFinite; }
    std::vector<std::string> DataPastLastSpectrum() const override;

    /// The Y values of one subfile as they enter the table (X increasing), a value that is not
    /// finite as missing (counted); false when the subfile lies outside the file or holds floats
    /// in a 16-bit file.
    bool ReadSubfileValues(int32_t nSubfile, std::vector<float>& values, float* pZ);
    /// The X value of each point, increasing.
    std::vector<float> XValues() const;

    std::vector<std::string> m_asSampleNames;
    std::string m_sSource;
    uint64_t m_nXArrayOffset = 0;
    uint64_t m_nFirstSubfileOffset = 0;
    uint64_t m_nLogOffset = 0;
    int32_t m_nExponent = 0;
    bool m_b16Bit = false, m_bMultifile = false, m_bEvenZ = true, m_bOldFormat = false, m_bReversed = false;
    double m_dLowX = 0, m_dHighX = 0;
    float m_fFirstZ = 0, m_fZStep = 0;
    /// Bytes behind the last subfile the header counts that are no log block, when not all of
    /// them are zero (more subfiles or points than the header counts); else 0.
    uint64_t m_nBytesPastLastSpectrum = 0;

private:
    uint64_t RecordSize() const { return 32 + uint64_t(m_nNumXVars) * (m_b16Bit ? 2 : 4); }
    std::string m_Bytes;
    int64_t m_nNotFinite = 0;
};

class CGramsCflFile : public CGramsFile {
public:
    /// 0; 3001 (file error); 3004 (a form 2 or 3 structure error); 3010 (no form fits); or the
    /// error of the first entry's spectrum header in form 3.
    int32_t ReadFileInfo(const std::string& sFileName) override;
    int32_t ImportData(int32_t nFirstRow, CImportInterface* p) override;
    int32_t ImportXVarNames(CImportInterface* p) override;
    int32_t ImportYVarNames(CImportInterface* p) override;
    int32_t ImportSampleNames(int32_t nFirstRow, CImportInterface* p, bool bAddFileName) override;
    int32_t ImportInstrParam(CImportInterface* p) override;
    /// Merges the entries' X ranges once, then compares with pFile: 0, 3001, 3004 or 3011.
    int32_t CompareXRange(CGramsFile* pFile, bool bStrict) override;
    int32_t GetXRange(double& dLow, double& dHigh) override;
    int32_t GetActualNumXVars() override { return m_nMergedX; }
    int64_t GetNotFiniteCount() const override;
    std::vector<std::string> DataPastLastSpectrum() const override;

    /// The spectrum file of an entry name (resolved against the list's folder), read once.
    CGramsSpcFile* FindSpcFile(const std::string& sName);
    /// The path an entry name stands for: relative to the list's folder, "\" as a separator,
    /// letter case ignored when the exact name does not exist.
    std::string ResolveEntry(const std::string& sName) const;

    std::vector<std::string> m_asSpcFilenames;
    std::vector<float> m_afConstituents;
    std::vector<int32_t> m_anSpcIndexes;
    std::vector<int32_t> m_anSpcOffsets;
    std::vector<std::string> m_asYVarNames;
    int32_t m_nMergedX = 0;
    double m_dLowX = 0, m_dHighX = 0;
    bool m_bHasCheckedRanges = false;

private:
    int32_t ParseForm1(const std::vector<std::string>& lines);
    int32_t ParseForm2(const std::vector<std::string>& lines);
    int32_t ParseForm3(const std::vector<std::string>& lines);
    int32_t TakeFirstEntry();
    int32_t CheckRanges(bool bStrict);
    std::map<std::string, std::unique_ptr<CGramsSpcFile>> m_SpcFiles; ///< by resolved path
};

class CGramsImpExpHandler : public CSpectrumImpExpHandler {
public:
    CGramsImpExpHandler();
    /// The chosen spectrum files or file lists (by their patterns) into one table. 0, 3000, 3001.
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    const char* GetClassName() const override { return "CGramsImpExpHandler"; }
};

/// File patterns of the two kinds.
inline constexpr const char* kGramsSpectrumPatterns =
    "*.spc;*.cgm;*.gc;*.lc;*.hc;*.fir;*.ir;*.vis;*.uv;*.xry;*.ms;*.nmr;*.rmn;*.elf;*.aas;*.das;*.otr";
inline constexpr const char* kGramsListPatterns = "*.cfl;*.cfd";
