// The MAT-file export library: the factory and the writer on matio.

#include "plugins/matexp/MatExpInterface.h"

#include <matio.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace VeltMatlabExpNs {

// Defined out of line so that the class has a home for its virtual table in this library.
IVeltMatExp::~IVeltMatExp() = default;

namespace {

/// UTF-8 to UTF-16 code units; a byte that starts no valid sequence stands for itself (Latin-1).
std::u16string Utf16(const char* s)
{
    std::u16string out;
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    size_t n = std::strlen(s);
    for (size_t i = 0; i < n;) {
        // The lead byte sets the length and supplies the top bits. C0, C1 and F5 to FF match no
        // range and stay single bytes. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
        unsigned c = p[i];
        char32_t cp = c;
        size_t len = 1;
        if (c >= 0xC2 && c <= 0xDF)
            len = 2, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            len = 3, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            len = 4, cp = c & 0x07;
        // A sequence cut off by the end of the text fails here, before its missing bytes would be
        // read.
        bool ok = len == 1 || i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Rejects values written with more bytes than they need, surrogate halves and values above
        // 0x10FFFF. Two-byte forms need no test, as C0 and C1 were never taken as lead bytes.
        if (ok && len > 1 &&
            ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
             (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
            ok = false;
        // Only the lead byte is used up; the bytes after it are examined again on their own. C3 41
        // therefore gives U+00C3 and then "A".
        if (!ok) {
            len = 1;
            cp = c;
        }
        // Values beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
        // splits into D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

// Holds at most one open file, with its path and a list of what was written to it. Close uses the
// path and the list to read the file back, so each successful Put call must add its entry in
// writing order.
class MatFileWriter final : public IVeltMatExp {
public:
    ~MatFileWriter() override
    {
        // Closes without reading the file back; only Close reports whether the contents arrived.
        if (m_pFile)
            Mat_Close(m_pFile);
    }

    int32_t Open(const char* sPath) override
    {
        if (m_pFile)
            return kMatExpAlreadyOpen;
        if (!sPath || !*sPath)
            return kMatExpWriteFailed;
        m_pFile = Mat_CreateVer(sPath, nullptr, MAT_FT_MAT5);
        m_sPath = sPath;
        m_written.clear();
        return m_pFile ? kMatExpOk : kMatExpWriteFailed;
    }

    int32_t PutMatrix(const char* sName, const MatExpMatrix* pMatrix) override
    {
        // The matrix is checked before the file, so a bad matrix gives 8 even when no file is
        // open.
        if (!pMatrix || pMatrix->nRows < 0 || pMatrix->nCols < 0)
            return kMatExpNoMemory;
        const size_t rows = size_t(pMatrix->nRows), cols = size_t(pMatrix->nCols);
        // The matrix must be addressable in bytes.
        if (cols != 0 && rows > std::numeric_limits<size_t>::max() / sizeof(double) / cols / 2)
            return kMatExpNoMemory;
        // A matrix without elements may come with a null pointer.
        if (rows * cols != 0 && !pMatrix->pValues)
            return kMatExpNoMemory;
        if (!m_pFile || !sName)
            return kMatExpWriteFailed;
        size_t dims[2] = {rows, cols};
        // The values are written from the caller's block, which outlives the call.
        matvar_t* v = Mat_VarCreate(sName, MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims,
                                    const_cast<double*>(pMatrix->pValues), MAT_F_DONT_COPY_DATA);
        if (!v)
            return kMatExpNoMemory;
        int err = Mat_VarWrite(m_pFile, v, MAT_COMPRESSION_NONE);
        // Frees the descriptor only: the no-copy flag leaves the values with the caller.
        Mat_VarFree(v);
        if (err != 0)
            return kMatExpWriteFailed;
        m_written.push_back({sName, uint64_t(rows) * cols * sizeof(double)});
        return kMatExpOk;
    }

    int32_t PutStrings(const char* sName, const char* const* asStrings, int32_t nStrings) override
    {
        if (!m_pFile || !sName || nStrings < 0 || (nStrings > 0 && !asStrings))
            return kMatExpWriteFailed;
        // Running out of memory becomes a status code here, so that bad_alloc does not cross the
        // library's interface.
        try {
            std::vector<std::u16string> rows;
            size_t width = 0;
            for (int32_t i = 0; i < nStrings; ++i) {
                const char* s = asStrings[i];
                rows.push_back(Utf16(s && *s ? s : "*"));
                // Width counts UTF-16 units, so a character stored as a surrogate pair takes two
                // columns.
                width = std::max(width, rows.back().size());
            }
            // Column-major characters, blank-padded rows.
            std::vector<char16_t> data(rows.size() * width, u' ');
            // Texts "ab" and "c" give two rows of width 2, stored as a, c, b, blank: column 1 of
            // row 0 lands at 1 * 2 + 0 = 2.
            for (size_t r = 0; r < rows.size(); ++r)
                for (size_t c = 0; c < rows[r].size(); ++c)
                    data[c * rows.size() + r] = rows[r][c];
            size_t dims[2] = {rows.size(), width};
            matvar_t* v =
                Mat_VarCreate(sName, MAT_C_CHAR, MAT_T_UINT16, 2, dims, data.data(), MAT_F_DONT_COPY_DATA);
            if (!v)
                return kMatExpWriteFailed;
            int err = Mat_VarWrite(m_pFile, v, MAT_COMPRESSION_NONE);
            Mat_VarFree(v);
            if (err != 0)
                return kMatExpWriteFailed;
            m_written.push_back({sName, uint64_t(data.size()) * sizeof(char16_t)});
            return kMatExpOk;
        } catch (const std::bad_alloc&) {
            return kMatExpWriteFailed;
        }
    }

    int32_t Close() override
    {
        if (!m_pFile)
            return kMatExpCloseFailed;
        mat_t* f = m_pFile;
        // Cleared before closing, so the object can open another file even if the close or the
        // check fails. The path stays, because Verify needs it.
        m_pFile = nullptr;
        std::vector<Written> written;
        written.swap(m_written);
        if (Mat_Close(f) != 0)
            return kMatExpCloseFailed;
        return Verify(written) ? kMatExpOk : kMatExpCloseFailed;
    }

private:
    struct Written {
        std::string name;
        uint64_t nDataBytes;
    };

    /// The library does not report failed buffered writes: the closed file must be a regular
    /// file that lists every variable written, in order, and holds at least their values.
    bool Verify(const std::vector<Written>& written) const
    {
        struct stat st {};
        if (::stat(m_sPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        // Starts from the 128-byte header of a MAT 5 file. With one 3 x 2 double matrix the file
        // must have at least 128 + 48 = 176 bytes; tags and names come on top, so this is a lower
        // bound.
        uint64_t nMin = 128;
        for (const Written& w : written)
            nMin += w.nDataBytes;
        if (uint64_t(st.st_size) < nMin)
            return false;
        mat_t* f = Mat_Open(m_sPath.c_str(), MAT_ACC_RDONLY);
        if (!f)
            return false;
        bool ok = true;
        for (const Written& w : written) {
            // Reads the variable's description without its values. Null means the file ends too
            // early, which fails the check; only names are compared.
            matvar_t* v = Mat_VarReadNextInfo(f);
            ok = v && v->name && w.name == v->name;
            Mat_VarFree(v);
            if (!ok)
                break;
        }
        Mat_Close(f);
        return ok;
    }

    mat_t* m_pFile = nullptr;
    std::string m_sPath;
    std::vector<Written> m_written;
};

} // namespace

IVeltMatExp* VeltMatExpFactory::m_rVeltMatExp = nullptr;

// The library keeps ownership of the object: callers share one pointer and give it up through
// destroy(), after which earlier copies of it must not be used.
IVeltMatExp* VeltMatExpFactory::create()
{
    if (!m_rVeltMatExp)
        m_rVeltMatExp = new (std::nothrow) MatFileWriter;
    return m_rVeltMatExp;
}

void VeltMatExpFactory::destroy()
{
    delete m_rVeltMatExp;
    m_rVeltMatExp = nullptr;
}

} // namespace VeltMatlabExpNs
