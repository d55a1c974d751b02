#pragma once
// What the spectrum and instrument formats share: the chooser that stands for their import
// dialogs, the handler base of the import-only formats, whole-file reading, little-endian field
// decoding, Microsoft Binary Format singles and file-name helpers.

#include "impexp/ImpExpHandler.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

class CSet;

namespace spectrum {

/// The bytes of a regular file. Throws CExtFileException with the path: cause accessDenied for
/// something that is not a regular file, the open or read failure's cause otherwise, and
/// endOfFile (cause 14) for a file larger than nMaxBytes.
std::string ReadRegularFile(const std::string& sPath, uint64_t nMaxBytes = uint64_t(1) << 31);
/// True when the path names an existing regular file.
bool IsRegularFile(const std::string& sPath);
/// The size of a regular file, or -1.
int64_t RegularFileSize(const std::string& sPath);

/// The file name without folder and extension ("/a/b/SAMPLE.SPC" gives "SAMPLE"); '/' and '\'
/// both separate folders.
std::string BaseName(const std::string& sPath);
/// The file name with extension.
std::string FileName(const std::string& sPath);
/// The folder of a path with its final separator ("" for a bare name).
std::string Folder(const std::string& sPath);
/// True when the file name matches one of the ';'-separated wildcard patterns, without regard
/// to case ("*.spc;*.cgm").
bool MatchesPatterns(const std::string& sFileName, std::string_view sPatterns);

/// An 8-bit header text (Windows-1252) up to its first zero byte, as UTF-8.
std::string Text8(const char* p, size_t nMax);
std::string Text8(std::string_view s);
/// Removes blanks, tabs and line ends at both ends.
std::string Trim(std::string_view s);
/// The leading decimal integer of a text after blanks (0 when there is none); saturates.
int32_t LeadingInt(std::string_view s);
/// A whole text (blanks around allowed) as a finite double; false when it is not one (a number
/// beyond the double range is none; one too small for it reads as 0).
bool ParseDouble(std::string_view s, double* pValue);
/// A whole text (blanks around allowed) as the float nearest to it, rounded once; false when it is
/// no number or lies beyond the single-precision range (one too small for it reads as 0).
bool ParseFloat(std::string_view s, float* pValue);
/// The longest leading decimal number of a text after blanks, as the standard conversion reads
/// it (0 when there is none).
double LeadingDouble(std::string_view s);
/// The longest leading decimal number of a text after blanks as the float nearest to it; false
/// when there is none or it lies beyond the single-precision range.
bool LeadingFloat(std::string_view s, float* pValue);

/// Little-endian fields of a byte block; reads outside it give false.
class CBytes {
public:
    CBytes(const void* p, size_t n) : m_p(static_cast<const uint8_t*>(p)), m_n(n) {}
    explicit CBytes(std::string_view s) : CBytes(s.data(), s.size()) {}
    size_t Size() const { return m_n; }
    bool Has(uint64_t nOffset, uint64_t nLen) const { return nOffset <= m_n && nLen <= m_n - nOffset; }
    uint8_t U8(size_t o) const { return m_p[o]; }
    int8_t I8(size_t o) const { return static_cast<int8_t>(m_p[o]); }
    uint16_t U16(size_t o) const { return uint16_t(m_p[o] | (m_p[o + 1] << 8)); }
    int16_t I16(size_t o) const { return static_cast<int16_t>(U16(o)); }
    uint32_t U32(size_t o) const
    {
        return uint32_t(m_p[o]) | uint32_t(m_p[o + 1]) << 8 | uint32_t(m_p[o + 2]) << 16 |
               uint32_t(m_p[o + 3]) << 24;
    }
    int32_t I32(size_t o) const { return static_cast<int32_t>(U32(o)); }
    float F32(size_t o) const
    {
        uint32_t u = U32(o);
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    double F64(size_t o) const
    {
        uint64_t u = uint64_t(U32(o)) | uint64_t(U32(o + 4)) << 32;
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }
    const uint8_t* Data() const { return m_p; }

private:
    const uint8_t* m_p;
    size_t m_n;
};

/// A Microsoft Binary Format single (a little-endian word) as an IEEE single: exponent byte 0 is
/// the missing value, and so are 1 and 2, which have no normal IEEE counterpart.
float MbfToFloat(uint32_t nWord);
/// A 32-bit value of the old SPC header: the first 16-bit word is the high half.
int32_t OldSpcLong(uint32_t nWordsAsRead);

/// A set of members nFirst..nLast (from 1) of the given type and name.
CSet MakeSet(int32_t nType, const std::string& sName, int32_t nFirst, int32_t nLast, bool bSpectra);

/// Warns that a chosen file is left out: its axis differs from the first file's (`bAxis`), or it
/// cannot be read.
void ReportUnreadable(const std::string& path, bool bAxis);

/// Reads the header of every chosen file and keeps those that read (100) and fit the first kept
/// one; the others are reported (all of them with `bReportAll`, else only results 100 and
/// IMPEXP_FAILED). IMPEXP_FAILED when none is kept.
template <class File, class Util, class Compatible>
int32_t CollectFiles(const std::vector<std::string>& paths, Util& util, Compatible compatible,
                     std::vector<File>& files, bool bReportAll)
{
    for (const std::string& path : paths) {
        File f;
        f.m_sFileName = path;
        const int32_t r = util.ReadFileInfo(f);
        if (r == 100 && compatible(files.empty() ? nullptr : &files.front(), f))
            files.push_back(std::move(f));
        else if (bReportAll || r == 100 || r == IMPEXP_FAILED)
            ReportUnreadable(path, r == 100);
    }
    return files.empty() ? IMPEXP_FAILED : IMPEXP_OK;
}

} // namespace spectrum

/// What the import dialogs of the spectrum formats hand to their handlers.
struct CSpectrumImportChoice {
    std::vector<std::string> asFiles; ///< the chosen files, in the dialog's order
    bool bAddFileName = false;        ///< "&Add file name to sample name"
    bool bIncludeSampleNo = false;    ///< JCAMP-DX "Include Sample number"
    bool bImportY = true;             ///< Guided Wave "&Import Y- Variables"
    bool bImportPredY = true;         ///< Guided Wave "Import &Predicted Y- Variables"
};

/// What the JCAMP-DX export dialog hands to its handler: the sets, the table form and the header
/// texts (the handler fills the defaults before asking).
struct CJcampExportChoice {
    std::string sSamSet = "All Samples";
    std::string sXVarSet = "All Variables";
    std::string sYVarSet; ///< empty: no concentrations
    int32_t nDataFormat = 10;
    std::string sTitle, sOrigin, sOwner, sSamplingProc, sDataProcessing, sDataType, sXUnits, sYUnits;
    bool bUseSampleNames = true;
    std::string sSampleText;
};

/// Stands for the import dialogs of the spectrum formats and the JCAMP-DX export dialog.
class CSpectrumChooser {
public:
    virtual ~CSpectrumChooser() = default;
    /// Fills the choice (files and options) for the format named by its handler; false cancels.
    virtual bool ChooseImportFiles(const char* sHandlerName, const std::string& sFileName,
                                   CSpectrumImportChoice& choice) = 0;
    /// Edits the export choice (defaults filled in); false cancels.
    /// `pScope` offers the table's sets and defines new ones (null: no "Define...").
    virtual bool ChooseJcampExport(const CRawData& doc, CScopeInfo* pScope, CJcampExportChoice& choice) = 0;
};

/// The chooser without dialogs: the files set here (else the file the command names) with the
/// options set here; the export with the sets and options set here.
class CDirectSpectrumChooser : public CSpectrumChooser {
public:
    bool ChooseImportFiles(const char*, const std::string& sFileName, CSpectrumImportChoice& choice) override;
    bool ChooseJcampExport(const CRawData&, CScopeInfo*, CJcampExportChoice& choice) override;
    /// key=value: file=PATH (adds a file), addname=0|1, samplenumber=0|1, y=0|1, predy=0|1,
    /// samples=SET, xvars=SET, yvars=SET, format=xydata|xypoints, title=, origin=, owner=,
    /// datatype=, xunits=, yunits=, sampletext=TEXT (and names off). False for an unknown key.
    bool SetOption(const std::string& sKeyValue);

    CSpectrumImportChoice m_Import;
    CJcampExportChoice m_Export;
    /// Which export fields SetOption set (the others keep the handler's defaults).
    std::vector<std::string> m_asExportKeys;
};

/// Base of the spectrum format handlers: the chooser; the clipboard operations, which none of
/// them has, and the export of the import-only ones report "Not implemented" ("<class>::<op>-1").
class CSpectrumImpExpHandler : public CFileImportHandler {
public:
    /// The dialogs' stand-in (not owned; null: the installed chooser, else the direct one).
    void SetChooser(CSpectrumChooser* p) { m_pChooser = p; }
    CSpectrumChooser* GetChooser();

protected:
    CSpectrumImpExpHandler() : CFileImportHandler("-1") {}
    /// Asks the chooser; 3000 when cancelled or nothing was chosen.
    int32_t Choose(const std::string& sFileName, CSpectrumImportChoice& choice);

    CDirectSpectrumChooser m_Direct;
    CSpectrumChooser* m_pChooser = nullptr;
};

/// Installs the chooser every spectrum handler without one of its own asks (the window layer's
/// file dialog; not owned; null: the direct chooser).
void SetSpectrumChooser(CSpectrumChooser* pChooser);

/// Factories of the spectrum format handlers.
std::unique_ptr<CImpExpHandler> NewJcampHandler();
std::unique_ptr<CImpExpHandler> NewGramsHandler();
std::unique_ptr<CImpExpHandler> NewGuidedWaveHandler();
std::unique_ptr<CImpExpHandler> NewSpectralHandler();
std::unique_ptr<CImpExpHandler> NewF3dHandler();
std::unique_ptr<CImpExpHandler> NewApcHandler();
