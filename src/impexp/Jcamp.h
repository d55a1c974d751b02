#pragma once
// JCAMP-DX: the reader of the subset the program takes in (labelled data records in blocks, a
// link block with one data block per sample, equidistant "##XYDATA=" and point "##XYPOINTS="
// tables in the free, packed, squeezed, difference and duplicate forms, concentrations), the
// writer (integers under a Y factor, uneven axes as point tables), the handler and its
// (inert) export interface.
//
// Reading: a label is looked for within its block only; a block ends at "##END=", at the next
// "##TITLE=" or at the end of the file. Point-table X values are scaled by "##XFACTOR="; FIRSTX
// and LASTX are actual values and name the equidistant points unscaled; each line of an equidistant
// table must start at the abscissa due (FIRSTX, DELTAX and XFACTOR, JcampAsdf.h). What a file's
// tables hold that their labels do not say (abscissas, values of no form, Y checks, points past
// NPOINTS or missing) is asked about once per file, saying what going on imports; No, the
// default, ends the import. A file that fails while an import runs leaves its rows empty, and the
// next file goes on below them; when no file of the import could be read, nothing is imported.

#include "impexp/CellRange.h"
#include "impexp/JcampAsdf.h"
#include "impexp/SpectrumCommon.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

inline constexpr int32_t JC_XYPOINTS = 10, JC_XYDATA = 11;

/// Error codes of the reader and writer; the texts are indexed by them.
enum : int32_t {
    JCERR_IO = 0,
    JCERR_LAB = 1,
    JCERR_FORMAT = 2,
    JCERR_MEMORY = 3,
    JCERR_CHAR = 4,
    JCERR_EOF = 5,
    JCERR_BLOCKS = 6,
    JCERR_TABULAR = 7,
    JCERR_UNEXPLAB = 8,
    JCERR_XNAMES = 9,
    JCERR_XNAME = 10,
    JCERR_FIRSTLINE = 11,
    JCERR_NUMBER = 12,
    JCERR_NUMLEN = 13,
    JCERR_NPOINTS = 14,
    JCERR_XVALUES = 15,
    JCERR_CONC = 16,
    JCERR_OK = 100,
};

/// What the scan found out about one file.
struct CJcampFile {
    std::string m_sFileName;
    int32_t m_nNoOfX = 0;
    int32_t m_nNoOfY = 0;
    int32_t m_nNoOfSam = 0;
    int32_t m_nFirstX = -1; ///< integer parts of FIRSTX and LASTX (shown in lists)
    int32_t m_nLastX = -1;
    double m_dFirstX = 0; ///< FIRSTX and LASTX as read
    double m_dLastX = 0;
    std::vector<std::string> m_YVarNames;
    int32_t m_nDataFormat = -1;
    std::string m_sTitle, m_sOrigin, m_sOwner;
    int32_t GetMatrixHeight() const { return m_nNoOfSam; }
};

/// Whether a file can join an import whose first chosen file is `ref` (null: always): the same
/// numbers of points and concentrations, the same concentration names (with case), and FIRSTX
/// and LASTX equal within a thousandth of the point spacing.
bool IsJcampCompatible(const CJcampFile* ref, const CJcampFile& file);

class CInstrumentInfo;

class CJcampUtil {
public:
    CJcampUtil();

    /// Scans a file for the lists: JCERR_OK and the record filled, or the failure's code (0 after
    /// a reported access failure).
    int32_t CheckJcampFile(CJcampFile& file);
    /// The scans that follow keep the texts they read, up to nBudget bytes in all, for the reading
    /// of the same files; each reading takes its file's text (0: none kept, those kept dropped).
    void KeepScannedTexts(size_t nBudget);
    /// Reads one file into the target rows from m_DataRange's first row. 0: read, or the user
    /// chose to go on without it (its rows stay empty); 3001: the import ends. While *pbFirstFile
    /// is set the file also gives names, sets and instrument parameters, and a read clears it.
    int32_t ReadJcampFile(const CJcampFile& file, CImportInterface* pTarget, bool* pbFirstFile);

    /// Writes m_nNoOfSam samples of m_nNoOfX X values (pXData[s + p * m_nNoOfSam]) and m_nNoOfY
    /// concentrations (pYData alike) to the path, safely (the old file stays until the new one is
    /// complete). Every X name is checked before anything is written. 0, or 3001 after a reported
    /// failure (nothing written).
    int32_t WriteJcampFile(const std::string& sPath, const float* pXData, const float* pYData,
                           bool bUseSampleNames, const std::string& sSampleText);
    /// The text to write to a file, or the error text (m_sErrMsg) on failure; throws nothing.
    bool BuildJcampText(std::string& sOut, const float* pXData, const float* pYData, bool bUseSampleNames,
                        const std::string& sSampleText);
    /// The table's parameter named by the label up to its "=", else the default.
    std::string SetDefaultParam(const char* sLabel, const char* sDefault) const;

    /// The Y factor of an export over n values (missing values skipped): the coarsest power of ten
    /// under which every value is an integer of at most 15 digits that reads back as the same
    /// float. Sets m_dYFactor and m_bIntegerY and returns its exponent; 0 with m_bIntegerY false
    /// when no factor does (the values then go out in free format).
    int32_t ComputeYFactor(const float* pValues, int64_t n);
    /// A number text: blanks around, a first digit, sign or point, digits with at most one point,
    /// and optionally E or e, a sign and digits. *pbDecimals tells whether it has a point or an
    /// exponent.
    static bool IsNumber(std::string_view s, bool* pbDecimals = nullptr);
    /// The X-variable name of a value (with decimals or as an integer).
    std::string FormatXName(double d) const;

    // options and state of the running import or export
    bool m_bIncludeSampleNo = false;
    bool m_bDelivered = false; ///< the last ReadJcampFile delivered its file (not gone on without it)
    int64_t m_nOutOfRange = 0; ///< values of the file read beyond single precision (kept missing)
    /// Values of the file not 0 but below the normal single-precision range, kept as their nearest
    /// float: 0, or subnormal (fewer digits); and whether any was so small as written.
    int64_t m_nBelowZero = 0, m_nBelowFewer = 0;
    bool m_bBelowAsWritten = false;
    int32_t m_nNoOfFiles = 0;
    int32_t m_nNoOfX = 0;
    int32_t m_nNoOfY = 0;
    int32_t m_nNoOfSam = 0;
    CCellRange m_DataRange, m_VarNameRange, m_SamNameRange;
    std::vector<float> m_XValues; ///< the first file's point-table X values
    std::vector<std::string> m_SampleNames, m_XVarNames, m_YVarNames;
    int32_t m_nDataFormat = -1;
    std::string m_sErrMsg;
    int32_t m_nJcError = JCERR_OK;
    double m_dYFactor = 1.0;
    bool m_bIntegerY = true; ///< the export writes integers under m_dYFactor
    double m_dXFactor = 1.0;
    std::string m_sXFactorText; ///< the first data block's "##XFACTOR=" as written
    bool m_bScaleX = false;
    bool m_bDecimalXNames = false;
    std::string m_sTitle, m_sOwner, m_sXUnits, m_sYUnits, m_sDataType, m_sSamplingProc, m_sDataProcessing,
        m_sOrigin, m_sJcampVersion, m_sApcom, m_sAverage, m_sGain, m_sBaselineC;
    const CInstrumentInfo* m_pInstrPars = nullptr;
    double m_dMaxY = 0, m_dMinY = 0;

private:
    struct SFound {
        size_t nLabelPos = 0; ///< position of the "##" (or "$$")
        size_t nAfter = 0;    ///< just after the collected label
    };
    struct SLabel {
        size_t nPos = 0;   ///< position of the pair
        size_t nAfter = 0; ///< just after the collected text
        char cKind = '#';
        std::string sColl;
    };
    void IndexLabels();
    bool Fail(int32_t nCode, const std::string& sFill1 = {}, int64_t nFill2 = 0);
    /// A failure of the code with a text of its own.
    bool FailWith(int32_t nCode, const std::string& sText);
    bool Open(const std::string& sPath);
    /// 0 found; 1 error (m_nJcError set). Within the block from nStart unless bAcrossBlocks. With
    /// bQuiet a label missing in its block sets JCERR_LAB without its text (for a caller that
    /// drops it).
    int FindLabel(const char* sLabel, std::string* pValue, size_t nMaxLen, size_t nStart, bool bAcrossBlocks,
                  SFound* pFound, int32_t nBlockNo, bool bQuiet = false);
    void ReadValue(size_t nPos, size_t nMaxLen, std::string* pValue) const;
    /// Looks for an optional label: true found; false missing (error cleared) or failed (error set).
    bool FindOptional(const char* sLabel, std::string* pValue, size_t nMaxLen, int32_t nBlockNo,
                      bool* pbFailed);
    int32_t LineNumber(size_t nPos) const;
    /// 0 a token in sToken ("?" for missing), 1 error.
    int ReadNumber(size_t& nPos, std::string& sToken, bool bSkipLineStart, bool bDecimalComma);
    bool ReadHeader(int32_t* pnBlocks);
    bool ReadHeaderParams(CImportInterface* pTarget);
    bool ReadXAxis(int32_t nBlock, bool bNames, double* pFirst, double* pLast);
    bool GetYnames(bool bCount);
    bool ReadYValues(int32_t nBlock, std::vector<float>& data, int32_t nSams);
    bool ReadSampleName(int32_t nBlock);
    /// 0 ok, 1 error, 2 the user declined to go on, 3 the file is refused (m_sErrMsg says why).
    int ReadXYValues(int32_t nBlock, std::vector<float>& data, int32_t nSams, bool bFirstFile);
    bool DecimalCommaOfBlock(int32_t nBlock);
    /// Where the abscissas of a block's equidistant table are due: its own "##FIRSTX=",
    /// "##DELTAX=" (else the step from "##LASTX=") and "##XFACTOR=", or the first block's.
    jcamp::SAsdfAxis BlockAxis(int32_t nBlock, bool bDecimalComma);
    /// The points past "##NPOINTS=" of a point table from pos to its block's end, and where the
    /// first of them starts.
    int64_t CountPointsPast(size_t pos, size_t* pFirst) const;
    /// The line of a position, counted on from the last position asked for.
    int32_t LineAt(size_t nPos);
    /// A fault of a table of the file being read, and what Yes makes of it.
    void AddFault(const std::string& sText);
    void AddYes(int32_t nBlock, const std::string& sText);
    void MakeXNames(int32_t n, double f, double l);
    /// A table value d (dValue before the Y factor) outside the normal single-precision range, as
    /// it is kept: missing beyond the floats, else the nearest float; counts those beyond, and
    /// those not 0 in the file that become 0 or a subnormal float that does not hold their digits.
    [[gnu::noinline]] float OutOfNormalRange(double d, double dValue);
    /// What an import tells of the values of a file beyond or below single precision (empty when
    /// there are none).
    std::string RangeNotice(const std::string& sPath) const;

    /// A scanned file's text, its labels and line end, kept for its reading.
    struct SKeptText {
        std::string sText;
        std::vector<SLabel> labels;
        char cEol = 0;
    };
    void KeepText(const std::string& sPath);

    std::string m_sText;          ///< the file being read
    std::string m_sTextPath;      ///< the path it was read from
    std::vector<SLabel> m_Labels; ///< every label of the file, in order
    char m_cEol = 0;
    std::unordered_map<std::string, SKeptText> m_Kept; ///< by path
    size_t m_nKeptBudget = 0, m_nKeptBytes = 0;
    size_t m_nBlockTitle = 0; ///< position of the current data block's "##TITLE="
    size_t m_nBlockStart = 0; ///< just after it: the block's searches start here
    int32_t m_nFirstBlockNo = -1;
    double m_dFirstYFactor = 1.0;
    bool m_bFirstDecimalComma = false;
    /// The first data block's axis labels, for the blocks that lack their own.
    struct SAxisLabels {
        bool bFirst = false, bLast = false, bDelta = false;
        double dFirst = 0, dLast = 0, dDelta = 0;
        std::string sFirst, sLast, sDelta; ///< as written
    } m_FirstAxis;
    /// What the tables of the file being read hold that their labels do not say: asked about
    /// once, before the file is delivered, with what Yes imports.
    std::vector<std::string> m_Faults; ///< the first ones
    int64_t m_nFaults = 0;
    std::vector<std::string> m_YesParts; ///< what Yes imports, block by block
    int32_t m_nReadBlocks = 0;           ///< the data blocks of the file being read
    size_t m_nCountedPos = 0;            ///< LineAt's last position and its line
    int32_t m_nCountedLine = 1;
};

/// Renders nothing: the JCAMP-DX export runs through the handler's own steps.
class CJcampExpInterface : public CExportInterface {
public:
    CJcampExpInterface(int32_t nMethod, const char* sName) : CExportInterface(nMethod, sName) {}
    void PutValue(int32_t, int32_t, double) override;
    void PutLevelledValue(int32_t, int32_t, float, const CVarProps&) override;
    void PutText(int32_t, int32_t, const char*) override;
    void PutMissing(int32_t, int32_t) override;
    void PutVarProps(int32_t, const CVarProps&) override;
    void PutSamProps(int32_t, const CSamProps&) override;
    void PutVarName(int32_t, const CName&) override;
    void PutSamName(int32_t, const CName&) override;
    void PutInstrumentInfo(const CInstrumentInfo&) override;
    void PutSets(const CSetList&) override;
};

class CJcampImpExpHandler : public CSpectrumImpExpHandler {
public:
    CJcampImpExpHandler();
    /// emFileExport only; a new CJcampExpInterface.
    std::unique_ptr<CExportInterface> GetExportInterface(int32_t AiMethod, const FORMATETC*) override;
    /// The chosen files (the file name is the direct chooser's default). Files that do not scan
    /// or do not fit the first are left out with a message. 0, 3000 or 3001.
    int32_t DoImportFile(const std::string& sFileName, CImportInterface* pTarget) override;
    /// The chosen samples and variables to a JCAMP-DX file. 0, 3000 or 3001.
    int32_t DoExportFile(const std::string& sFileName, CRawData* pDoc, CExportInterface* pSink) override;
    const char* GetClassName() const override { return "CJcampImpExpHandler"; }

    CJcampUtil m_JcampUtil;
};
