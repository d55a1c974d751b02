/*
 * Lists and reads matrices of MAT-files through the matio library, and writes one matrix with its
 * names as text or as a MAT-file. Each read passes through OpenForReading, which checks the file's
 * structure before the library opens it and substitutes a version 5 copy for a version 7.3 file.
 * Failures on this path end in MatComErrorHandler, which throws. The export half works on one
 * process-wide buffer: it is initialised, filled cell by cell and name by name, saved, and then
 * dropped by expExitMatlabExport. Matrices are column-major throughout.
 */
#include "impexp/MatFile.h"
#include "impexp/MatFileCheck.h"

#include "base/Assert.h"
#include "platform/SafeSave.h"
#include "platform/TempFiles.h"

#include <matio.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <thread>

namespace {

// With these deleters a throw at any point still closes the file and frees the variable;
// unique_ptr does not call them for null.
struct MatCloser {
    void operator()(mat_t* p) const { Mat_Close(p); }
};
struct VarFreer {
    void operator()(matvar_t* p) const { Mat_VarFree(p); }
};
using MatPtr = std::unique_ptr<mat_t, MatCloser>;
using VarPtr = std::unique_ptr<matvar_t, VarFreer>;

/// The library's errors while a reader of this thread listens (else they go to standard error).
thread_local std::string* t_pLibraryErrors = nullptr;

// With a listener on this thread, errors are joined by "; " and lesser messages are dropped.
// Without one, messages of every level go to standard error.
void LibraryLog(int nLevel, char* sMessage)
{
    if (!sMessage)
        return;
    const bool bError = (nLevel & (1 | 2)) != 0; // error or critical
    if (t_pLibraryErrors && bError) {
        if (!t_pLibraryErrors->empty())
            *t_pLibraryErrors += "; ";
        *t_pLibraryErrors += sMessage;
    } else if (!t_pLibraryErrors) {
        std::fprintf(stderr, "matio: %s\n", sMessage);
    }
}

/// Collects the library's errors for the length of one read.
class CLibraryErrors {
public:
    // The previous listener is saved before this one takes its place, so collectors can be nested
    // and the innermost receives the messages.
    CLibraryErrors() : m_pOuter(t_pLibraryErrors)
    {
        // The static's initialiser runs once per process, so the log function is registered on
        // first use and stays installed.
        static const bool bInstalled = (Mat_LogInitFunc("veltrane", LibraryLog), true);
        (void)bInstalled;
        t_pLibraryErrors = &m_s;
    }
    ~CLibraryErrors() { t_pLibraryErrors = m_pOuter; }
    // t_pLibraryErrors holds the address of m_s, and a copy would restore the outer listener a
    // second time.
    CLibraryErrors(const CLibraryErrors&) = delete;
    CLibraryErrors& operator=(const CLibraryErrors&) = delete;
    /// ": " and what the library said, or nothing.
    std::string Reason() const { return m_s.empty() ? std::string() : ": " + m_s; }
    bool Any() const { return !m_s.empty(); }

private:
    std::string m_s;
    std::string* m_pOuter;
};

/// Copies the arrays of the version 7.3 MAT-file sFrom into the version 5 MAT-file sTo in a child
/// process; false when the child fails, is killed or ends by a signal.
bool CopyInChild(const std::string& sFrom, const std::string& sTo)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // the child: the libraries alone, and an end without the parent's exit handlers
        int rc = 1;
        // The exit code stays 1 if either file cannot be opened and becomes 2 if an array cannot
        // be written. The parent only distinguishes zero from the rest.
        if (mat_t* in = Mat_Open(sFrom.c_str(), MAT_ACC_RDONLY)) {
            if (mat_t* out = Mat_CreateVer(sTo.c_str(), nullptr, MAT_FT_MAT5)) {
                rc = 0;
                while (matvar_t* v = Mat_VarReadNext(in)) {
                    const bool bWritten = Mat_VarWrite(out, v, MAT_COMPRESSION_NONE) == 0;
                    Mat_VarFree(v);
                    if (!bWritten) {
                        rc = 2;
                        break;
                    }
                }
                // _exit flushes no stdio buffers, so the output has to be closed here for its last
                // bytes to reach the disk.
                Mat_Close(out);
            }
            Mat_Close(in);
        }
        ::_exit(rc);
    }
    // A damaged file may also keep the library busy for ever.
    constexpr auto kLongest = std::chrono::minutes(5);
    // The steady clock does not jump when the system time is changed, so the limit holds as a
    // length of time.
    const auto until = std::chrono::steady_clock::now() + kLongest;
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child is still running; the loop then sleeps briefly and
        // asks again, which is what lets it enforce the time limit.
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            // The killed child must still be waited for, or it would remain as a zombie. An
            // interrupted wait is repeated.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal, as after a crash in the library, has not exited in this sense and
    // so counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The version 5 copy of the last version 7.3 file read, kept for the further reads of one import.
struct SHdf5Copy {
    std::string sFrom, sCopy;
    std::filesystem::file_time_type time;
    uintmax_t size = 0;
    // The one instance is a static, so the last temporary copy is removed when the process ends
    // normally.
    ~SHdf5Copy() { Drop(); }
    void Drop()
    {
        // The error code keeps remove from throwing, which matters because the destructor calls
        // this too.
        std::error_code ec;
        if (!sCopy.empty())
            std::filesystem::remove(sCopy, ec);
        sFrom.clear();
        sCopy.clear();
    }
};

/// The file the library may read for sFileName: the file itself, or for a version 7.3 MAT-file
/// (an HDF5 file) a version 5 copy of its arrays. The HDF5 library trusts what the file says
/// (a fuzzed file made it read past its buffers), so a child process makes the copy, and the
/// structure check then walks it as any version 5 file: a damaged file can end only the child.
std::string FileToRead(const std::string& sFileName)
{
    if (!IsHdf5MatFile(sFileName))
        return sFileName;
    static SHdf5Copy last;
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(sFileName, ec);
    const uintmax_t size = std::filesystem::file_size(sFileName, ec);
    // Path, time and size must all match for the copy to be reused, so a file that was rewritten
    // in between is normally converted again.
    if (!ec && last.sFrom == sFileName && last.time == time && last.size == size)
        return last.sCopy;
    // The old copy goes before the new one is attempted, so a failure below leaves an empty entry
    // and not one for another file.
    last.Drop();
    const std::string sCopy = plat::MakeTempFileName(true);
    if (sCopy.empty() || ec || !CopyInChild(sFileName, sCopy)) {
        std::filesystem::remove(sCopy, ec);
        MatComErrorHandler(
            ("Cannot open " + sFileName + " as a MAT-file: its HDF5 part is damaged or cannot be read")
                .c_str());
    }
    // the copy is walked once, when it is made, as the file itself would be
    if (const std::string sCopyDamage = CheckMatFileStructure(sCopy); !sCopyDamage.empty()) {
        std::filesystem::remove(sCopy, ec);
        MatComErrorHandler(("Cannot open " + sFileName + " as a MAT-file: " + sCopyDamage).c_str());
    }
    // The entry is filled in only after the copy has passed the structure check, so a damaged copy
    // cannot be found by a later read.
    last.sFrom = sFileName;
    last.sCopy = sCopy;
    last.time = time;
    last.size = size;
    return sCopy;
}

// The order matters: the file's kind, then its structure, then a possible conversion, and only
// then the library. Messages name the original file even when a temporary copy is being opened.
MatPtr OpenForReading(const std::string& sFileName)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sFileName, ec))
        MatComErrorHandler(("Cannot open the file " + sFileName + ": it is not a regular file").c_str());
    const std::string sDamage = CheckMatFileStructure(sFileName);
    if (!sDamage.empty())
        MatComErrorHandler(("Cannot open " + sFileName + " as a MAT-file: " + sDamage).c_str());
    const std::string sRead = FileToRead(sFileName);
    // Created after the conversion, so Reason holds only what the library says about this opening.
    CLibraryErrors errors;
    MatPtr m(Mat_Open(sRead.c_str(), MAT_ACC_RDONLY));
    if (!m)
        MatComErrorHandler(("Cannot open " + sFileName + " as a MAT-file" + errors.Reason()).c_str());
    return m;
}

// Integer classes do not count: the readers below hand out only double or float data.
bool IsNumericClass(matio_classes c)
{
    return c == MAT_C_DOUBLE || c == MAT_C_SINGLE;
}

/// The element count of the variable's dimensions, or -1 when it does not fit.
int64_t ElementCount(const matvar_t* v)
{
    int64_t n = 1;
    for (int k = 0; k < v->rank; ++k) {
        size_t d = v->dims[k];
        // The callers store dimensions as int32_t, so a larger one is refused even if the product
        // would fit.
        if (d > size_t(std::numeric_limits<int32_t>::max()))
            return -1;
        // Tested before multiplying, because signed overflow is undefined. Two dimensions of
        // 2147483647 still fit in 64 bits; a third one gives -1. A zero dimension must not be
        // divided by and simply makes the count 0.
        if (d != 0 && n > std::numeric_limits<int64_t>::max() / int64_t(d))
            return -1;
        n *= int64_t(d);
    }
    return n;
}

// U+20AC takes the three-byte branch and gives E2 82 AC. Surrogates and values above 0x10FFFF are
// not checked here; RowText replaces them first.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

/// UTF-8 bytes as code points; empty when they are not valid UTF-8.
std::vector<uint32_t> DecodeUtf8(const unsigned char* p, size_t nBytes)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < nBytes;) {
        unsigned c = p[i];
        // 0xC0, 0xC1 and anything above 0xF4 cannot begin a valid sequence, and a continuation
        // byte cannot either; these get length 0 and reject the whole text.
        size_t len = c < 0x80                   ? 1
                     : (c >= 0xC2 && c <= 0xDF) ? 2
                     : (c >= 0xE0 && c <= 0xEF) ? 3
                     : (c >= 0xF0 && c <= 0xF4) ? 4
                                                : 0;
        if (len == 0 || i + len > nBytes)
            return {};
        // The mask strips the length bits from the lead byte: 0x1F for two bytes, 0x0F for three
        // and 0x07 for four.
        uint32_t cp = len == 1 ? c : c & (0x7Fu >> len);
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return {};
            cp = (cp << 6) | (p[i + k] & 0x3Fu);
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

/// The code units of a character array as 32-bit numbers, column-major.
std::vector<uint32_t> CharUnits(const matvar_t* v, size_t n)
{
    // Here nbytes counts bytes while n counts characters, so nbytes may be larger: C3 A9 in a 1 x
    // 1 array is the single unit 0xE9. If the decoded count is not n, the data are taken below as
    // one byte per character.
    if (v->data_type == MAT_T_UTF8 && v->data && v->nbytes >= n) {
        // Characters of one to four bytes each, in column order.
        std::vector<uint32_t> cps = DecodeUtf8(static_cast<const unsigned char*>(v->data), v->nbytes);
        if (cps.size() == n)
            return cps;
    }
    std::vector<uint32_t> u(n);
    size_t size = 0;
    switch (v->data_type) {
    case MAT_T_UINT8:
    case MAT_T_INT8:
    case MAT_T_UTF8:
        size = 1;
        break;
    case MAT_T_UINT16:
    case MAT_T_INT16:
    case MAT_T_UTF16:
        size = 2;
        break;
    case MAT_T_UINT32:
    case MAT_T_INT32:
    case MAT_T_UTF32:
        size = 4;
        break;
    case MAT_T_DOUBLE:
        size = 8;
        break;
    default:
        MatComErrorHandler("Unknown data type of a character array.");
    }
    // This test keeps the loop inside the library's buffer when the stored data are shorter than
    // the dimensions claim.
    if (n > 0 && (!v->data || v->nbytes < n * size))
        MatComErrorHandler("The character array holds fewer characters than its size.");
    for (size_t k = 0; k < n; ++k) {
        const char* p = static_cast<const char*>(v->data) + k * size;
        if (size == 1) {
            u[k] = static_cast<unsigned char>(*p);
        } else if (size == 2) {
            uint16_t x;
            // memcpy reads the unit without assuming alignment or breaking the aliasing rules.
            std::memcpy(&x, p, 2);
            u[k] = x;
        } else if (size == 4) {
            uint32_t x;
            std::memcpy(&x, p, 4);
            u[k] = x;
        } else {
            double d;
            std::memcpy(&d, p, 8);
            // 1114112 is 0x110000, one past the last code point. Negative numbers, larger ones and
            // NaN, which fails both comparisons, become U+FFFD, so the cast stays in range.
            u[k] = (d >= 0 && d < 1114112.0) ? uint32_t(d) : 0xFFFDu;
        }
    }
    return u;
}

/// One row of UTF-16 (or wider) units as UTF-8.
std::string RowText(const std::vector<uint32_t>& units, size_t rows, size_t cols, size_t r)
{
    std::string out;
    for (size_t c = 0; c < cols; ++c) {
        // Units are column-major, so neighbours in a row lie `rows` apart: with 2 rows, row 1 and
        // column 3 is unit 7.
        uint32_t x = units[c * rows + r];
        // Zeros pad short rows. They are skipped and do not end the row, so text behind one is
        // kept.
        if (x == 0)
            continue;
        // The two halves of a surrogate pair stand in adjacent columns of the same row. D83D and
        // DE00 combine to U+1F600, and the second column is then skipped.
        if (x >= 0xD800 && x <= 0xDBFF && c + 1 < cols) {
            uint32_t y = units[(c + 1) * rows + r];
            if (y >= 0xDC00 && y <= 0xDFFF) {
                AppendUtf8(out, char32_t(0x10000 + ((x - 0xD800) << 10) + (y - 0xDC00)));
                ++c;
                continue;
            }
        }
        // What is left here is an unpaired surrogate or a value beyond Unicode, neither of which
        // has a UTF-8 form.
        if ((x >= 0xD800 && x <= 0xDFFF) || x > 0x10FFFF)
            x = 0xFFFD;
        AppendUtf8(out, char32_t(x));
    }
    return out;
}

// The open file is handed back through mat so that it lives as long as the caller needs the
// variable. Callers declare mat before the variable, so the variable is freed first.
VarPtr ReadNamed(const std::string& sFileName, const std::string& sMatrixName, MatPtr& mat)
{
    mat = OpenForReading(sFileName);
    CLibraryErrors errors;
    VarPtr v(Mat_VarRead(mat.get(), sMatrixName.c_str()));
    if (!v)
        MatComErrorHandler(
            ("The MAT-file holds no array " + sMatrixName + " that can be read" + errors.Reason()).c_str());
    return v;
}

// --- the export buffers ---
struct SExportState {
    bool bRunning = false;
    int32_t nRows = 0, nCols = 0;
    // Column-major with nRows * nCols values, the layout the MAT-file takes directly.
    std::vector<double> matrix;
    std::vector<std::string> objLabels, varLabels;
    // Set by the first value, object name and variable name stored; expSaveMatlabFile requires all
    // three.
    bool bMatrixUpdated = false, bObjUpdated = false, bVarUpdated = false;
};
SExportState& Export()
{
    static SExportState s;
    return s;
}

std::u16string Utf16(const std::string& s)
{
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        // The lead byte gives the length. A byte that begins no sequence, or one whose sequence
        // would run past the end, is taken as a character by itself: a final 0xE9 becomes U+00E9.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (len > 1 && i + len <= s.size()) {
            cp = c & (0x7F >> len);
            for (size_t k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        } else {
            len = 1;
        }
        // Above 0xFFFF a character takes two units: U+1F600 becomes D83D DE00. The width of the
        // name matrix is counted in these units.
        if (cp >= 0x10000) {
            out.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

/// A character matrix of the names, MAXSTR_VECTORNAME columns at least, zeros behind each name.
void WriteNames(mat_t* mat, const char* sName, const std::vector<std::string>& names)
{
    std::vector<std::u16string> rows;
    size_t width = MAXSTR_VECTORNAME;
    for (const std::string& n : names) {
        rows.push_back(Utf16(n));
        // The extra column leaves at least one zero behind even the longest name.
        width = std::max(width, rows.back().size() + 1);
    }
    std::vector<char16_t> data(rows.size() * width, u'\0');
    // Names are rows, but the array is stored by columns, so consecutive characters of a name are
    // rows.size() units apart. Cells not written keep their zero.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            data[c * rows.size() + r] = rows[r][c];
    size_t dims[2] = {rows.size(), width};
    // The library does not copy the characters, so data must outlive v; it is declared earlier and
    // therefore destroyed later.
    VarPtr v(Mat_VarCreate(sName, MAT_C_CHAR, MAT_T_UINT16, 2, dims, data.data(), MAT_F_DONT_COPY_DATA));
    if (!v || Mat_VarWrite(mat, v.get(), MAT_COMPRESSION_NONE) != 0)
        MatComErrorHandler("Cannot write the names into the MAT-file.");
}

} // namespace

// A text that does not fit is cut to nSize - 1 bytes and still terminated: "Cannot" in 5 bytes
// gives "Cann". Without a buffer nothing is written, and the result is true as well.
bool CMatComException::GetErrorMessage(char* sBuffer, uint32_t nSize) const
{
    if (!sBuffer || nSize == 0)
        return true;
    size_t n = std::min<size_t>(m_sMessage.size(), nSize - 1);
    std::memcpy(sBuffer, m_sMessage.data(), n);
    sBuffer[n] = '\0';
    return true;
}

// This does not return. Callers rely on that and go on to use the checked value without a return
// of their own. A null text becomes an empty message.
void MatComErrorHandler(const char* sText)
{
    throw CMatComException(sText ? sText : "");
}

// Columns come before rows here, the reverse of a MAT-file's dimensions. The check reads m_sName
// because sName has already been moved from.
CMatlabMatrixInfo::CMatlabMatrixInfo(int32_t nCols, int32_t nRows, std::string sName, int32_t nPlanes)
    : m_nNumCols(nCols), m_nNumRows(nRows), m_nNumPlanes(nPlanes), m_sName(std::move(sName))
{
    VCHECK(nCols >= 0 && nRows >= 0 && !m_sName.empty(), "CMatlabMatrixInfo::CMatlabMatrixInfo-1");
}

// Rows are shown first: "A (3 x 4)", or "A (3 x 4 x 2)" with planes. A plane count of -1 marks a
// two-dimensional array.
std::string CMatlabMatrixInfo::GetDisplayText() const
{
    std::string s = m_sName + " (" + std::to_string(m_nNumRows) + " x " + std::to_string(m_nNumCols);
    if (m_nNumPlanes != -1)
        s += " x " + std::to_string(m_nNumPlanes);
    return s + ")";
}

// Reads only the arrays' headers and sorts the usable ones into text and data. inOrder and
// isTextInOrder grow together, so equal positions describe the same array.
SMatlabListing impListMatrices(const std::string& sFileName)
{
    MatPtr mat = OpenForReading(sFileName);
    SMatlabListing out;
    CLibraryErrors errors;
    for (;;) {
        VarPtr v(Mat_VarReadNextInfo(mat.get()));
        // The list ends at the file's end, or where the library could read no further.
        if (!v && errors.Any())
            MatComErrorHandler(
                ("The arrays of " + sFileName + " cannot be listed" + errors.Reason()).c_str());
        if (!v)
            break;
        // Counted before any filter, so nArrays includes the arrays that are left out below.
        ++out.nArrays;
        const bool bText = v->class_type == MAT_C_CHAR;
        if (v->isComplex || v->isLogical || !(bText || IsNumericClass(v->class_type)) || !v->name ||
            !*v->name)
            continue;
        // Arrays with too many dimensions are reported by name instead of silently skipped,
        // character arrays among them.
        if (v->rank > 3) {
            out.tooManyDims.emplace_back(v->name);
            continue;
        }
        // The count is 0 for an empty array and -1 for one too large. What passes has dimensions
        // that fit the int32_t casts below.
        if (v->rank < 2 || (bText && v->rank != 2) || ElementCount(v.get()) <= 0)
            continue;
        CMatlabMatrixInfo info(int32_t(v->dims[1]), int32_t(v->dims[0]), v->name,
                               v->rank == 3 ? int32_t(v->dims[2]) : -1);
        (bText ? out.texts : out.data).push_back(info);
        out.inOrder.push_back(info);
        out.isTextInOrder.push_back(bText);
    }
    return out;
}

// The names are added behind whatever the list already holds. If the listing throws, the list is
// unchanged.
void impEnumTextMatrices(const std::string& sFileName, std::vector<CMatlabMatrixInfo>& list)
{
    SMatlabListing l = impListMatrices(sFileName);
    list.insert(list.end(), l.texts.begin(), l.texts.end());
}

void impEnumDataMatrices(const std::string& sFileName, std::vector<CMatlabMatrixInfo>& list)
{
    SMatlabListing l = impListMatrices(sFileName);
    list.insert(list.end(), l.data.begin(), l.data.end());
}

std::vector<std::string> impLoadTextMatrix(const std::string& sFileName, const std::string& sMatrixName,
                                           size_t nMaxRows)
{
    MatPtr mat;
    VarPtr v = ReadNamed(sFileName, sMatrixName, mat);
    if (v->class_type != MAT_C_CHAR || v->rank != 2 || v->isComplex)
        MatComErrorHandler(("The array " + sMatrixName + " is not a character matrix").c_str());
    int64_t n = ElementCount(v.get());
    if (n < 0)
        MatComErrorHandler("The array is too large.");
    const size_t rows = v->dims[0], cols = v->dims[1];
    // The whole array is turned into units, since a row is spread over all columns; nMaxRows only
    // limits how many rows become strings.
    std::vector<uint32_t> units = CharUnits(v.get(), size_t(n));
    // Rows beyond those asked for name nothing; a text of no columns has rows without bytes.
    std::vector<std::string> out;
    out.reserve(std::min(rows, nMaxRows));
    for (size_t r = 0; r < rows && r < nMaxRows; ++r)
        out.push_back(RowText(units, rows, cols, r));
    return out;
}

SMatlabArray impReadDataMatrix(const std::string& sFileName, const std::string& sMatrixName)
{
    MatPtr mat;
    VarPtr v = ReadNamed(sFileName, sMatrixName, mat);
    if (!IsNumericClass(v->class_type) || v->isComplex || v->rank < 2 || v->rank > 3)
        MatComErrorHandler(
            ("The array " + sMatrixName + " is not a real matrix of two or three dimensions").c_str());
    int64_t n = ElementCount(v.get());
    if (n < 0)
        MatComErrorHandler("The array is too large.");
    const size_t size = v->class_type == MAT_C_DOUBLE ? sizeof(double) : sizeof(float);
    // The pointers handed out below carry no length, so the stored bytes are checked against the
    // dimensions here.
    if (n > 0 && (!v->data || v->nbytes < size_t(n) * size))
        MatComErrorHandler("The array holds fewer values than its size.");
    SMatlabArray out;
    out.nRows = int32_t(v->dims[0]);
    out.nCols = int32_t(v->dims[1]);
    out.nPlanes = v->rank == 3 ? int32_t(v->dims[2]) : -1;
    // An empty array returns with its dimensions but with neither pointer nor holder set.
    if (n == 0)
        return out;
    // One of the two pointers is set, according to the class. It points into the library's own
    // buffer, so it is valid only while a copy of holder exists.
    if (v->class_type == MAT_C_DOUBLE)
        out.pDoubles = static_cast<const double*>(v->data);
    else
        out.pFloats = static_cast<const float*>(v->data);
    // The variable goes before its file, as when both are local.
    struct SHeld {
        // Members are destroyed in reverse order of declaration, which is why mat must stand
        // first.
        MatPtr mat;
        VarPtr var;
    };
    // Moving the owners does not move the matvar_t or its data, so the pointer taken above stays
    // valid.
    out.holder = std::make_shared<SHeld>(SHeld{std::move(mat), std::move(v)});
    return out;
}

SMatlabValues impLoadDataMatrix(const std::string& sFileName, const std::string& sMatrixName)
{
    const SMatlabArray a = impReadDataMatrix(sFileName, sMatrixName);
    SMatlabValues out;
    out.nRows = a.nRows;
    out.nCols = a.nCols;
    out.nPlanes = a.nPlanes;
    // A plane count of -1 counts as one plane: 3 x 4 with -1 gives 12 values. For an empty array
    // neither pointer is set and values stays empty.
    const size_t n = size_t(a.nRows) * size_t(a.nCols) * size_t(a.nPlanes == -1 ? 1 : a.nPlanes);
    if (a.pDoubles)
        out.values.assign(a.pDoubles, a.pDoubles + n);
    else if (a.pFloats)
        out.values.assign(a.pFloats, a.pFloats + n);
    return out;
}

// --- export half ---------------------------------------------------------------------------------

void expInitMatlabExport(int32_t nRows, int32_t nCols)
{
    SExportState& s = Export();
    if (!VCHECK(!s.bRunning, "expInitMatlabExport-1") ||
        !VCHECK(nRows >= 0 && nCols >= 0, "expInitMatlabExport-2"))
        return;
    // Starts from a fresh state, so the update flags of an earlier export cannot satisfy the
    // checks in expSaveMatlabFile.
    s = SExportState();
    s.bRunning = true;
    s.nRows = nRows;
    s.nCols = nCols;
    // Cells that are not set are therefore saved as 0; a missing value has to be set explicitly.
    s.matrix.assign(size_t(nRows) * size_t(nCols), 0.0);
    s.objLabels.assign(size_t(nRows), std::string());
    s.varLabels.assign(size_t(nCols), std::string());
}

// Also fails when no export is running. sTag names the calling function in the report.
static bool CellOk(int32_t AiCol, int32_t AiRow, const char* sTag)
{
    const SExportState& s = Export();
    return VCHECK_EXPR(s.bRunning && AiRow >= 0 && AiRow < s.nRows && AiCol >= 0 && AiCol < s.nCols,
                       "0 <= AiRow < rows && 0 <= AiCol < columns", sTag);
}

void expSetDataValue(int32_t AiCol, int32_t AiRow, double dValue)
{
    if (!CellOk(AiCol, AiRow, "expSetDataValue-1"))
        return;
    SExportState& s = Export();
    // With 3 rows, column 2 and row 1 is element 2 * 3 + 1 = 7.
    s.matrix[size_t(AiCol) * size_t(s.nRows) + size_t(AiRow)] = dValue;
    s.bMatrixUpdated = true;
}

// A missing value is stored as NaN. Going through expSetDataValue applies the same cell check and
// also marks the matrix as updated.
void expSetDataMissing(int32_t AiCol, int32_t AiRow)
{
    expSetDataValue(AiCol, AiRow, std::numeric_limits<double>::quiet_NaN());
}

void expSetSamName(int32_t AiRow, const char* AsSamName)
{
    SExportState& s = Export();
    if (!VCHECK(s.bRunning && AiRow >= 0 && AiRow < s.nRows && AsSamName, "expSetSamName-1"))
        return;
    s.objLabels[size_t(AiRow)] = AsSamName;
    s.bObjUpdated = true;
}

void expSetVarName(int32_t AiCol, const char* AsVarName)
{
    SExportState& s = Export();
    if (!VCHECK(s.bRunning && AiCol >= 0 && AiCol < s.nCols && AsVarName, "expSetVarName-1"))
        return;
    s.varLabels[size_t(AiCol)] = AsVarName;
    s.bVarUpdated = true;
}

void expSaveMatlabFile(const std::string& sFileName, int32_t nFormat, bool bWithLabels)
{
    SExportState& s = Export();
    // The names must have been set even when bWithLabels is false. A failed check returns before
    // anything is opened for writing.
    if (!VCHECK(!sFileName.empty(), "expSaveMatlabFile-1") || !VCHECK(s.bRunning, "expSaveMatlabFile-2") ||
        !VCHECK(s.bMatrixUpdated && s.bObjUpdated && s.bVarUpdated, "expSaveMatlabFile-3") ||
        !VCHECK(nFormat >= 0 && nFormat <= 2, "expSaveMatlabFile-4"))
        return;
    // Everything below writes to the save object's file, and Commit is reached only at the end;
    // any throw before it skips the commit.
    plat::CSafeSave save(sFileName, false, plat::ELinkTarget::writeThrough);
    if (nFormat == 0) {
        std::string text;
        char b[64];
        for (int32_t r = 0; r < s.nRows; ++r) {
            for (int32_t c = 0; c < s.nCols; ++c) {
                // to_chars ignores the locale, so the decimal sign is a point everywhere: 1.5
                // becomes "1.5000000e+00". The longest such text is far shorter than the buffer.
                auto res = std::to_chars(b, b + sizeof b, s.matrix[size_t(c) * size_t(s.nRows) + size_t(r)],
                                         std::chars_format::scientific, 7);
                text += "   " + std::string(b, res.ptr);
            }
            text += "\n";
        }
        save.File().Write(text.data(), text.size());
    } else {
        MatPtr mat(
            Mat_CreateVer(save.WritePath().c_str(), nullptr, nFormat == 1 ? MAT_FT_MAT4 : MAT_FT_MAT5));
        if (!mat)
            MatComErrorHandler(("Cannot create the MAT-file " + sFileName).c_str());
        size_t dims[2] = {size_t(s.nRows), size_t(s.nCols)};
        // The variable refers to s.matrix without copying it, so the buffer must not change while
        // v exists.
        VarPtr v(Mat_VarCreate("Matrix", MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims, s.matrix.data(),
                               MAT_F_DONT_COPY_DATA));
        if (!v || Mat_VarWrite(mat.get(), v.get(), MAT_COMPRESSION_NONE) != 0)
            MatComErrorHandler("Cannot write the matrix into the MAT-file.");
        // Only format 2, the version 5 file, receives the names; with format 1 the flag has no
        // effect.
        if (bWithLabels && nFormat == 2) {
            WriteNames(mat.get(), "ObjLabels", s.objLabels);
            WriteNames(mat.get(), "VarLabels", s.varLabels);
        }
        // release takes the file away from the pointer, so it is not closed twice. Closing by hand
        // gives access to the result: a write error that shows only at closing must stop the
        // commit.
        if (Mat_Close(mat.release()) != 0)
            MatComErrorHandler("Cannot close the MAT-file.");
    }
    save.Commit();
}

// Saving leaves the export running, so the same buffer can be saved more than once; this call is
// what ends it. Assigning a fresh state frees the matrix and the names and clears bRunning, which
// expInitMatlabExport needs before it can start again.
void expExitMatlabExport()
{
    VCHECK(Export().bRunning, "expExitMatlabExport-1");
    Export() = SExportState();
}

bool expIsExportRunning()
{
    return Export().bRunning;
}
