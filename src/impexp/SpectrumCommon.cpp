/*
 * Gives the spectrum format handlers their common ground: file access, text and number decoding,
 * and the choice of what to import. A handler's Choose asks whichever chooser GetChooser finds,
 * and the file list that comes back drives the rest of the import. The parsing helpers are
 * layered: NumberLength fixes how much of a text is a number, and Convert or the float parser then
 * turns exactly that part into a value. Shared state is small: one installed chooser for the
 * process, and in the direct chooser the options that SetOption gathers before an import or export
 * reads them.
 */
#include "impexp/SpectrumCommon.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "impexp/TextCells.h"
#include "numeric/Text.h"
#include "platform/Text.h"
#include "platform/UserHooks.h"
#include "sets/Set.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>

namespace spectrum {

bool IsRegularFile(const std::string& sPath)
{
    // The error_code overload keeps a bad path from throwing; a failed query simply gives false.
    std::error_code ec;
    return std::filesystem::is_regular_file(sPath, ec);
}

int64_t RegularFileSize(const std::string& sPath)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sPath, ec))
        return -1;
    auto n = std::filesystem::file_size(sPath, ec);
    // A file that vanishes or becomes unreadable between the two queries also ends as -1, so
    // callers have one failure value to test.
    return ec ? -1 : int64_t(n);
}

std::string ReadRegularFile(const std::string& sPath, uint64_t nMaxBytes)
{
    std::error_code ec;
    auto status = std::filesystem::status(sPath, ec);
    // Folders and devices are turned away before the open. A path that does not exist passes this
    // test on purpose, so that the open below fails and supplies its own cause.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw CExtFileException(plat::CFileException::accessDenied, sPath);
    try {
        plat::CFile f(sPath, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        uint64_t n = f.GetLength();
        // Tested before the buffer is allocated, so an oversized file costs no memory.
        if (n > nMaxBytes)
            throw CExtFileException(plat::CFileException::endOfFile, sPath);
        std::string s(size_t(n), '\0');
        f.ReadExact(s.data(), s.size());
        return s;
    } catch (const CExtFileException&) {
        // Already carries the path, so it goes on unchanged; only plain file exceptions get the
        // path added below.
        throw;
    } catch (const plat::CFileException& e) {
        throw CExtFileException(e, sPath);
    }
}

// Index of the first character after the last separator, 0 for a bare name. FileName and Folder
// both cut here, so Folder(p) + FileName(p) gives p back.
static size_t NameStart(const std::string& s)
{
    size_t p = s.find_last_of("/\\");
    return p == std::string::npos ? 0 : p + 1;
}

std::string FileName(const std::string& sPath)
{
    return sPath.substr(NameStart(sPath));
}

std::string Folder(const std::string& sPath)
{
    return sPath.substr(0, NameStart(sPath));
}

std::string BaseName(const std::string& sPath)
{
    std::string s = FileName(sPath);
    size_t dot = s.find_last_of('.');
    // Only the last extension goes: "run.1.spc" gives "run.1". A name whose only dot is its first
    // character is kept whole, since cutting would leave nothing.
    return dot == std::string::npos || dot == 0 ? s : s.substr(0, dot);
}

bool MatchesPatterns(const std::string& sFileName, std::string_view sPatterns)
{
    size_t start = 0;
    // The last pattern has no ';' after it, so end becomes the text's size and start then passes
    // it, which ends the loop. For "*.spc;*.cgm" (11 characters) start takes 0, 6 and 12.
    while (start <= sPatterns.size()) {
        size_t end = sPatterns.find(';', start);
        if (end == std::string_view::npos)
            end = sPatterns.size();
        std::string pat(Trim(sPatterns.substr(start, end - start)));
        // Empty patterns, as from a trailing ';', are skipped and match nothing.
        if (!pat.empty() && MatchWildcard(sFileName, pat))
            return true;
        start = end + 1;
    }
    return false;
}

std::string Text8(const char* p, size_t nMax)
{
    size_t n = 0;
    // The bound is tested before the byte is read, because a header field filled to its full width
    // has no zero byte.
    while (n < nMax && p[n] != 0)
        ++n;
    return plat::Cp1252ToUtf8(std::string_view(p, n));
}

std::string Text8(std::string_view s)
{
    return Text8(s.data(), s.size());
}

std::string Trim(std::string_view s)
{
    const char* ws = " \t\r\n";
    size_t a = s.find_first_not_of(ws);
    if (a == std::string_view::npos)
        return {};
    size_t b = s.find_last_not_of(ws);
    return std::string(s.substr(a, b - a + 1));
}

int32_t LeadingInt(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        neg = s[i++] == '-';
    // Digits stop being added once v exceeds INT32_MAX, so v stays below about 2.2e10 and cannot
    // overflow 64 bits; the remaining digits are only skipped. The clamp then saturates:
    // "99999999999" gives 2147483647.
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        if (v <= INT32_MAX)
            v = v * 10 + (s[i] - '0');
    if (neg)
        v = -v;
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

/// Length of the longest decimal number at the start of s ([sign] digits [. digits] [e [sign] digits]).
static size_t NumberLength(std::string_view s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t nDigits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, ++nDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++nDigits;
    }
    // A sign or a point alone is no number, while "5." and ".5" both are.
    if (nDigits == 0)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent counts only if a digit follows it: "12e+3" has length 5, but "12e" and
        // "12e+" have length 2 and leave the rest as text.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j])))
                ++j;
            i = j;
        }
    }
    return i;
}

// Expects text already measured by NumberLength. That scan admits only decimal digits, so words
// such as "inf" or "nan", which from_chars would accept, do not get here.
static bool Convert(std::string_view s, double* pValue)
{
    // from_chars takes a leading '-' but no '+'.
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    double d = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    if (r.ec != std::errc() && r.ec != std::errc::result_out_of_range)
        return false;
    if (r.ec == std::errc::result_out_of_range) { // underflow gives 0, overflow is no number
        // On a range error from_chars leaves d untouched, so overflow and underflow must be told
        // apart separately.
        d = OutOfRangeValue(s);
        if (d != 0)
            return false;
    }
    *pValue = d;
    return std::isfinite(d);
}

bool ParseDouble(std::string_view s, double* pValue)
{
    std::string t = Trim(s);
    size_t n = NumberLength(t);
    // The number must fill the trimmed text: "1.5 nm" fails here, though LeadingDouble reads 1.5
    // from it.
    if (n == 0 || n != t.size())
        return false;
    return Convert(std::string_view(t).substr(0, n), pValue);
}

bool ParseFloat(std::string_view s, float* pValue)
{
    std::string t = Trim(s);
    size_t n = NumberLength(t);
    if (n == 0 || n != t.size())
        return false;
    std::string_view v(t);
    if (v.front() == '+')
        v.remove_prefix(1);
    float f = 0;
    // Converted straight to float. Going through double would round twice and could end on the
    // neighbouring float.
    const auto r = std::from_chars(v.data(), v.data() + v.size(), f);
    if (r.ec == std::errc::result_out_of_range) {
        if (OutOfRangeValue(v) != 0)
            return false;
        // Underflow keeps the sign of the text, as a negative zero.
        f = v.front() == '-' ? -0.0f : 0.0f;
    } else if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !std::isfinite(f)) {
        return false;
    }
    *pValue = f;
    return true;
}

double LeadingDouble(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    s.remove_prefix(i);
    size_t n = NumberLength(s);
    double d = 0;
    if (n == 0 || !Convert(s.substr(0, n), &d))
        return 0;
    return d;
}

bool LeadingFloat(std::string_view s, float* pValue)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    s.remove_prefix(i);
    const size_t n = NumberLength(s);
    return n > 0 && ParseFloat(s.substr(0, n), pValue);
}

float MbfToFloat(uint32_t w)
{
    uint32_t e = w >> 24;
    if (e <= 2)
        return fMissing;
    // The exponent is rebased by 2 and the sign moves from bit 23 to bit 31; the 23 mantissa bits
    // stay. For 0x81000000 the exponent 129 becomes 127, giving 0x3F800000, which is 1.0.
    // Exponents from 3 up land on 1 to 253, so the result is a normal, finite number.
    uint32_t bits = (w & 0x007FFFFFu) | ((e - 2) << 23) | ((w & 0x00800000u) << 8);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

int32_t OldSpcLong(uint32_t w)
{
    // Swaps the 16-bit halves: 0x00000001 as read becomes 0x00010000, or 65536.
    return static_cast<int32_t>((w << 16) | (w >> 16));
}

CSet MakeSet(int32_t nType, const std::string& sName, int32_t nFirst, int32_t nLast, bool bSpectra)
{
    CSet s(nFirst, nLast);
    s.SetSetType(nType);
    s.SetSetName(sName);
    s.SetSpectraFlag(bSpectra ? 1 : 0);
    return s;
}

void ReportUnreadable(const std::string& path, bool bAxis)
{
    plat::Hooks().MessageBox("Cannot read file " + FileName(path) +
                                 (bAxis ? " together with the first file: its wavelength axis differs."
                                        : ".\nThe file is corrupt or has an unknown format."),
                             plat::MB_OK | plat::MB_ICONWARNING, 0);
}

} // namespace spectrum

// --- the direct chooser --------------------------------------------------------------------------

bool CDirectSpectrumChooser::ChooseImportFiles(const char*, const std::string& sFileName,
                                               CSpectrumImportChoice& choice)
{
    // A copy, so the configured files and options stay for the next import. The command's file
    // name counts only when no file was configured.
    choice = m_Import;
    if (choice.asFiles.empty() && !sFileName.empty())
        choice.asFiles.push_back(sFileName);
    return !choice.asFiles.empty();
}

bool CDirectSpectrumChooser::ChooseJcampExport(const CRawData&, CScopeInfo*, CJcampExportChoice& choice)
{
    // Copies just the fields whose keys SetOption recorded. A value put into m_Export directly,
    // without its key in the list, has no effect here. The key names must match those in
    // SetOption.
    for (const std::string& k : m_asExportKeys) {
        const CJcampExportChoice& e = m_Export;
        if (k == "samples")
            choice.sSamSet = e.sSamSet;
        else if (k == "xvars")
            choice.sXVarSet = e.sXVarSet;
        else if (k == "yvars")
            choice.sYVarSet = e.sYVarSet;
        else if (k == "format")
            choice.nDataFormat = e.nDataFormat;
        else if (k == "title")
            choice.sTitle = e.sTitle;
        else if (k == "origin")
            choice.sOrigin = e.sOrigin;
        else if (k == "owner")
            choice.sOwner = e.sOwner;
        else if (k == "datatype")
            choice.sDataType = e.sDataType;
        else if (k == "xunits")
            choice.sXUnits = e.sXUnits;
        else if (k == "yunits")
            choice.sYUnits = e.sYUnits;
        else if (k == "sampletext") {
            choice.sSampleText = e.sSampleText;
            // A given text replaces the sample names, so both fields change together.
            choice.bUseSampleNames = false;
        }
    }
    return true;
}

bool CDirectSpectrumChooser::SetOption(const std::string& kv)
{
    // Split at the first '=', so a value may itself contain '='.
    size_t eq = kv.find('=');
    if (eq == std::string::npos)
        return false;
    std::string k = kv.substr(0, eq), v = kv.substr(eq + 1);
    // Only "1" switches an option on; other values switch it off.
    bool on = v == "1";
    CJcampExportChoice& e = m_Export;
    if (k == "file")
        m_Import.asFiles.push_back(v);
    else if (k == "addname")
        m_Import.bAddFileName = on;
    else if (k == "samplenumber")
        m_Import.bIncludeSampleNo = on;
    else if (k == "y")
        m_Import.bImportY = on;
    else if (k == "predy")
        m_Import.bImportPredY = on;
    else {
        if (k == "samples")
            e.sSamSet = v;
        else if (k == "xvars")
            e.sXVarSet = v;
        else if (k == "yvars")
            e.sYVarSet = v;
        else if (k == "format")
            e.nDataFormat = v == "xydata" ? 11 : 10;
        else if (k == "title")
            e.sTitle = v;
        else if (k == "origin")
            e.sOrigin = v;
        else if (k == "owner")
            e.sOwner = v;
        else if (k == "datatype")
            e.sDataType = v;
        else if (k == "xunits")
            e.sXUnits = v;
        else if (k == "yunits")
            e.sYUnits = v;
        else if (k == "sampletext")
            e.sSampleText = v;
        else
            return false;
        // Reached by known export keys only. A repeated key is listed twice, which does no harm
        // because the last value is copied both times.
        m_asExportKeys.push_back(k);
    }
    return true;
}

// --- the handler base ----------------------------------------------------------------------------

namespace {

CSpectrumChooser*& InstalledSpectrumChooser()
{
    // A function-local static, so it is ready even if a chooser is installed during static
    // initialisation.
    static CSpectrumChooser* p = nullptr;
    return p;
}

} // namespace

void SetSpectrumChooser(CSpectrumChooser* pChooser)
{
    InstalledSpectrumChooser() = pChooser;
}

CSpectrumChooser* CSpectrumImpExpHandler::GetChooser()
{
    // Looked up on each call, so installing a chooser later also affects handlers that already
    // exist.
    if (m_pChooser)
        return m_pChooser;
    if (CSpectrumChooser* p = InstalledSpectrumChooser())
        return p;
    return &m_Direct;
}

int32_t CSpectrumImpExpHandler::Choose(const std::string& sFileName, CSpectrumImportChoice& choice)
{
    // Title and choice are cleared first, so a cancelled import leaves nothing from the one
    // before.
    m_sProposedDocTitle.clear();
    choice = CSpectrumImportChoice();
    if (!GetChooser()->ChooseImportFiles(m_sHandlerName.c_str(), sFileName, choice) || choice.asFiles.empty())
        return IMPEXP_NOTHING;
    return IMPEXP_OK;
}
