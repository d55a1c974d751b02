#pragma once
// The concrete file-type filters: the program's own files with their companions (notes, event
// log, object warnings, defaults), their creator stamp and their information; one kind per native
// file type and the groups that bundle them; the older version-5 files (never deleted or renamed
// here, their comment as information); the two text kinds.

#include "filedlg/FileFilter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A file of the program's own format.
class CV6FileFilter : public CFileFilter {
public:
    CV6FileFilter(std::string sFileType, std::string sFilter, std::string sPrefExt, int32_t nImportHIdx,
                  int32_t nExportHIdx);

    /// The file, then the companions this kind has that exist (notes, log, warnings, defaults).
    /// Errors as CExtFileException naming the file; what was removed stays removed.
    void Delete(const std::string& sFileName) const override;
    /// The file and the companions present move together: every target is checked first (an
    /// existing one is refused, naming it, unless `bReplace`, which replaces the main target and
    /// the companions whose old file exists), and a failure on the way moves everything back. The
    /// set is never split.
    void Rename(const std::string& sOldFileName, const std::string& sNewFileName) const override;
    void RenameSet(const std::string& sOldFileName, const std::string& sNewFileName, bool bReplace) const;
    std::string GetNotesFileName(const std::string& sFileName) const override;
    std::string GetLogFileName(const std::string& sFileName) const override;
    std::string GetObjWarnFileName(const std::string& sFileName) const override;
    std::string GetDefaultsFileName(const std::string& sFileName) const override;
    /// The native file's object information at level 1 to 3 (others count as 0); a file that
    /// cannot be opened gives "(File information unavailable)".
    void ExtractFileInfo(const std::string& sFileName, CInfoLines& lines, int nInfoLevel) const override;
    /// The created stamp of the file's information block; an empty stamp for a file shorter than
    /// the block. A file that cannot be opened throws CExtFileException naming it.
    CUserTime GetCreator(const std::string& sFileName) const override;
    /// The companion paths this kind has, in the order notes, log, warnings, defaults ("" skipped).
    std::vector<std::string> CompanionNames(const std::string& sFileName) const;

protected:
    void SetFlags(bool bObjWarn, bool bVariance, bool bModel, bool bLabReport)
    {
        m_bHasObjWarnFile = bObjWarn;
        m_bHasVariance = bVariance;
        m_bIsModelFile = bModel;
        m_bHasLabReport = bLabReport;
    }
};

/// The kinds of native files.
enum class EFileKind {
    Data,
    Data3D,
    DesignedData,
    Statistics,
    PCA,
    MCR,
    AnalysisOfEffects,
    ResponseSurface,
    Prediction,
    Classification,
    Prediction3D,
    MLR,
    PLS1,
    PLS2,
    PCR,
    PLS3D,
    MSC,
    EMSC,
};

/// The filter of one native kind ("PCA", "*.11D", "11D" ...).
std::unique_ptr<CV6FileFilter> MakeNativeFilter(EFileKind kind, int32_t nImportHIdx = -1,
                                                int32_t nExportHIdx = -1);
/// The kind of a native file type code; false for a code without one.
bool FileKindOfTypeCode(int32_t nTypeCode, EFileKind& kind);
/// "Veltrane 7.8 Data": the "Data" kind under the name Save As offers for the older format.
inline constexpr const char* OLD_DATA_FILE_TYPE = "Veltrane 7.8 Data";
std::unique_ptr<CV6FileFilter> MakeOldDataFilter();

/// A group of native kinds; every member gets the group's handler positions.
std::unique_ptr<CAllFileFilter> MakeGroupFilter(const std::string& sName,
                                                const std::vector<EFileKind>& members,
                                                int32_t nImportHIdx = -1, int32_t nExportHIdx = -1);
/// "Regression": PCR, PLS1, PLS2, MLR, Three Way PLS.
std::unique_ptr<CAllFileFilter> MakeRegressionFilter(int32_t nImportHIdx = -1, int32_t nExportHIdx = -1);
/// "Prediction": Prediction, Three Way Prediction.
std::unique_ptr<CAllFileFilter> MakePredGroupFilter(int32_t nImportHIdx = -1, int32_t nExportHIdx = -1);
/// "All Data": Data, 3D Data, Designed Data.
std::unique_ptr<CAllFileFilter> MakeAllDataFilter();
/// "Results": every result kind, with MSC and EMSC when asked.
std::unique_ptr<CAllFileFilter> MakeResultsFilter(bool bWithMSC);

/// A file of the older version-5 format: no delete, no rename; its comment as information.
class CV5FileFilter : public CFileFilter {
public:
    CV5FileFilter(std::string sFileType, std::string sFilter, std::string sPrefExt, int32_t nImportHIdx,
                  int32_t nExportHIdx);
    /// The comment in pieces of 36 characters, at most seven; nothing for an empty comment; a file
    /// that cannot be read gives "(File information unavailable)".
    void ExtractFileInfo(const std::string& sFileName, CInfoLines& lines, int nInfoLevel) const override;
    /// The comment lines of a comment text (pieces of 36, at most seven).
    static CInfoLines CommentLines(const std::string& sComment);
};

/// A version-5 kind whose files carry a fixed prefix before the name the user sees.
class CV5PrefixFileFilter : public CV5FileFilter {
public:
    CV5PrefixFileFilter(std::string sFileType, std::string sFilter, std::string sPrefExt, std::string sPrefix,
                        int32_t nImportHIdx, int32_t nExportHIdx);
    /// The name without the prefix (check "...::GetDisplayName-2" for a name not longer than it).
    std::string GetDisplayName(const std::string& sRealName) const override;
    std::string GetRealName(const std::string& sDisplayName) const override
    {
        return m_sPrefix + sDisplayName;
    }

private:
    std::string m_sPrefix;
};

/// "V5 Classification" (prefix "A0") and "V5 Model" (prefix "C00").
std::unique_ptr<CV5PrefixFileFilter> MakeV5ClassFilter(int32_t nImportHIdx = -1, int32_t nExportHIdx = -1);
std::unique_ptr<CV5PrefixFileFilter> MakeV5ModelFilter(int32_t nImportHIdx = -1, int32_t nExportHIdx = -1);

/// "Veltrane ASCII" of the import list (never switches the file type).
std::unique_ptr<CFileFilter> MakeOldAsciiFilter(int32_t nImportHIdx);
/// "ASCII Files" ("*.TXT;*.CSV"); made for an import it never switches the file type.
std::unique_ptr<CFileFilter> MakeAsciiFilter(int32_t nImportHIdx, int32_t nExportHIdx);
/// A plain filter.
std::unique_ptr<CFileFilter> MakePlainFilter(std::string sFileType, std::string sFilter, std::string sPrefExt,
                                             int32_t nImportHIdx, int32_t nExportHIdx);

/// Reads up to `nBytes` from the start of a file (others may read and write). False when the
/// file cannot be opened; `out` holds what was read.
bool ReadFilePrefix(const std::string& sPath, size_t nBytes, std::string& out);
