/*
 * Reads and writes series of measurements in netCDF files through the netCDF C library, turning
 * failed calls into exceptions. Open first walks the raw header bytes, then lets the library open
 * the file and looks up what the reads depend on. Create leaves the file in define mode and Open
 * in read mode; the writers switch modes themselves, because the library takes new variables only
 * in define mode and values only in data mode. Callers count observations and descriptions from 1,
 * the library from 0. The append position m_lastRow is shared by the two observation writers.
 */
#include "impexp/MvaCdfFile.h"

#include "base/Assert.h"
#include "impexp/ExportFailure.h"

#include <netcdf.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>

namespace {

// The order is a contract: Create and Open fill m_descrVars[k] from entry k, and the description
// methods use fixed positions, such as 3 for the start column and 8 for the x unit. A reordering
// must be carried through both arrays and all those uses.
const char* const kDescrNames[9] = {"vardescr_sensorname", "vardescr_sensorposition", "vardescr_zunit",
                                    "vardescr_startcol",   "vardescr_endcol",         "vardescr_startval",
                                    "vardescr_endval",     "vardescr_step",           "vardescr_xunit"};
// Runs parallel to kDescrNames. Create gives a text entry a second dimension, the string length,
// while a number entry holds one value per description.
const nc_type kDescrTypes[9] = {NC_CHAR,   NC_CHAR,   NC_CHAR,   NC_INT, NC_INT,
                                NC_DOUBLE, NC_DOUBLE, NC_DOUBLE, NC_CHAR};

/// Throws CNetCDFException for a failed call.
void Check(int status)
{
    // Negative library codes and positive system error numbers both count as failures.
    if (status != NC_NOERR)
        throw CNetCDFException(status);
}

/// A precondition whose failure (when the user continues) would make the call misbehave: the
/// operation ends with "Invalid argument".
void Require(bool bOk, const char* sExpr, const char* sTag)
{
    // Going on after a false result would, for example, let an index of 0 become a huge size_t at
    // idx - 1.
    if (!VCHECK_EXPR(bOk, sExpr, sTag))
        throw CNetCDFException(NC_EINVAL);
}

/// Walks the header of a netCDF classic file (CDF-1, CDF-2 or CDF-5) before the library reads it:
/// every count must fit in the bytes the file has left, so that a damaged header cannot make the
/// library allocate for elements that are not there ("not a netCDF file"); every variable's stored
/// size (vsize) must be the one its type and dimensions give and its data must begin after the
/// header without overlapping another's, so that no value is read from where another lies; the file
/// must be as long as the extent its header declares. Other formats (netCDF-4) are left to the
/// library.
class CClassicHeaderCheck {
public:
    // The file size taken here becomes the budget m_nLeft, which Read and Skip draw down. Every
    // count in the header is held against what is left of it.
    explicit CClassicHeaderCheck(const std::string& filename) : m_in(filename, std::ios::binary)
    {
        if (!m_in.is_open())
            return; // the library reports what keeps the file from opening
        m_in.seekg(0, std::ios::end);
        const std::streamoff size = m_in.tellg();
        // tellg gives -1 on failure, which the cast below would turn into an almost unlimited
        // budget.
        Expect(m_in.good() && size >= 0);
        m_nLeft = uint64_t(size);
        m_in.seekg(0);
    }

    // Follows the header in its stored order: magic, record count, dimensions, global attributes,
    // variables. The layout and the length of the file can be judged only after that, when every
    // variable is known. A file that did not open, has fewer than four bytes or does not start
    // with "CDF" returns without an error.
    void Run()
    {
        char magic[4];
        if (!m_in.is_open() || m_nLeft < 4)
            return;
        // Kept because m_nLeft shrinks with every read; the difference of the two is the current
        // position in the file.
        const uint64_t nFileBytes = m_nLeft;
        Read(magic, 4);
        if (std::memcmp(magic, "CDF", 3) != 0)
            return;
        Expect(magic[3] == 1 || magic[3] == 2 || magic[3] == 5);
        // Must be set before the first Number(), which takes 8 bytes instead of 4 when it is true.
        m_bWide = magic[3] == 5;
        const uint64_t nOffsetBytes = magic[3] == 1 ? 4 : 8;
        const uint64_t nRecords = Number();
        // A record count with all bits set means that the number of records was not recorded. No
        // length can be derived from it, so the size checks that need the count are left out
        // below.
        const bool bStreaming = nRecords == (m_bWide ? ~uint64_t(0) : uint64_t(0xFFFFFFFF));
        // 8 bytes is a lower bound for one dimension entry, so the count is tied to the file's
        // size before reserve allocates for it.
        const uint64_t nDims = List(0x0A, 8);
        std::vector<uint64_t> lengths;
        lengths.reserve(size_t(nDims));
        for (uint64_t i = 0; i < nDims; ++i) {
            Name();
            lengths.push_back(Number()); // 0: the record dimension
        }
        Attributes();
        // Again a lower bound for one entry, this time of a variable. The width of its data offset
        // depends on the format, hence the sum.
        const uint64_t nVars = List(0x0B, 20 + nOffsetBytes);
        std::vector<SVar> vars;
        vars.reserve(size_t(nVars));
        for (uint64_t i = 0; i < nVars; ++i) {
            SVar v;
            v.sName = Name();
            const uint64_t nVarDims = Count(m_bWide ? 8 : 4);
            Expect(nVarDims <= NC_MAX_VAR_DIMS);
            uint64_t nValues = 1;
            for (uint64_t k = 0; k < nVarDims; ++k) {
                // The id indexes the dimension list read above; one at or beyond nDims would read
                // outside `lengths`.
                const uint64_t d = Number();
                Expect(d < nDims);
                // Only the first dimension can make a record variable. Its length is left out of
                // the product, so nBytes is the size of one record: doubles over (record, 100, 2)
                // give 200 values and 1600 bytes.
                if (k == 0 && lengths[size_t(d)] == 0)
                    v.bRecord = true;
                else
                    nValues = SaturatedProduct(nValues, lengths[size_t(d)]);
            }
            Attributes();
            const uint64_t nValueBytes = Type();
            // Sizes and offsets have separate widths: CDF-2 stores 4-byte sizes with 8-byte
            // offsets, and only CDF-5 widens both.
            v.nStored = Unsigned(m_bWide ? 8 : 4);
            v.nBegin = Unsigned(int(nOffsetBytes));
            v.nBytes = SaturatedProduct(nValues, nValueBytes);
            vars.push_back(std::move(v));
        }
        // The last variable entry ends the header, so the bytes consumed so far are its length: a
        // file of 1000 bytes with 900 left has a header of 100.
        const uint64_t nHeaderEnd = nFileBytes - m_nLeft;
        CheckLayout(vars, nRecords, nHeaderEnd);

        // Where the values end: every byte the header declares must be in the file, and the file
        // holds no more than the header declares (its last variable padded to four bytes).
        uint64_t nRecordBytes = 0, nRecordBegin = ~uint64_t(0);
        // The record variables are counted in a pass of their own, because the record size below
        // depends on the final count.
        size_t nRecordVars = 0;
        for (const SVar& v : vars)
            if (v.bRecord) {
                ++nRecordVars;
                nRecordBegin = std::min(nRecordBegin, v.nBegin);
            }
        // Two record variables of 5 and 8 bytes make a record of 8 + 8 = 16 bytes, while a single
        // one of 5 bytes makes a record of 5.
        for (const SVar& v : vars)
            if (v.bRecord) // a record holds each record variable's values, padded unless there is one
                nRecordBytes = SaturatedSum(nRecordBytes, nRecordVars == 1 ? v.nBytes : Padded(v.nBytes));
        // nExtent is the least the file must hold and leaves the padding out; nDeclared is the
        // most it may hold and includes it. With a last fixed variable of 5 bytes at offset 100,
        // file lengths from 105 to 108 pass. nDeclared starts at the header's end, so a file
        // without variables may be just its header.
        uint64_t nExtent = 0, nDeclared = nHeaderEnd;
        for (const SVar& v : vars) {
            if (!v.bRecord) {
                nExtent = std::max(nExtent, SaturatedSum(v.nBegin, v.nBytes));
                nDeclared = std::max(nDeclared, SaturatedSum(v.nBegin, Padded(v.nBytes)));
            } else if (nRecords > 0 && !bStreaming) {
                // The variable's last value lies in the last record. With nBegin 200, 3 records of
                // 16 bytes and 8 bytes of its own, it ends at 200 + 2 * 16 + 8 = 240.
                nExtent = std::max(
                    nExtent,
                    SaturatedSum(SaturatedSum(v.nBegin, SaturatedProduct(nRecords - 1, nRecordBytes)),
                                 v.nBytes));
            }
        }
        // All records together, counted from where the first record variable begins. Without a
        // record variable nRecordBegin is still the maximum and must not enter the sum.
        if (nRecordVars > 0 && !bStreaming)
            nDeclared =
                std::max(nDeclared, SaturatedSum(nRecordBegin, SaturatedProduct(nRecords, nRecordBytes)));
        if (nExtent > nFileBytes)
            throw CNetCDFException(NC_ETRUNC);
        // Without a recorded record count there is no upper limit to compare with, so a streaming
        // file is not refused for its length.
        if (!bStreaming && nFileBytes > nDeclared)
            throw CNetCDFException(NC_EVARSIZE, "the file holds " + std::to_string(nFileBytes) +
                                                    " bytes, more than the " + std::to_string(nDeclared) +
                                                    " its header declares");
    }

private:
    // One variable's header entry, reduced to what the layout checks compare. nBytes is worked out
    // from type and dimensions; nStored and nBegin are taken from the file.
    struct SVar {
        std::string sName;
        bool bRecord = false;
        uint64_t nBytes = 0;  ///< of its values (of one record for a record variable)
        uint64_t nStored = 0; ///< vsize as stored
        uint64_t nBegin = 0;
    };

    /// The stored sizes against types and dimensions, and the places of the variables' data.
    void CheckLayout(const std::vector<SVar>& vars, uint64_t nRecords, uint64_t nHeaderEnd) const
    {
        // Counted ahead of the loop, since an unpadded size is accepted only when the file has
        // exactly one record variable.
        size_t nRecordVars = 0;
        for (const SVar& v : vars)
            nRecordVars += v.bRecord;
        for (const SVar& v : vars) {
            // vsize is padded to four bytes; the one record variable of a file may be unpadded (its
            // records are not padded); a size beyond the 32-bit field is stored as 2^32 - 1; a
            // record variable of a file without records may be stored as 0.
            const uint64_t nWant = Padded(v.nBytes);
            const bool bOk = v.nStored == nWant || (v.bRecord && nRecordVars == 1 && v.nStored == v.nBytes) ||
                             (!m_bWide && nWant > 0xFFFFFFFCu && v.nStored == 0xFFFFFFFFu) ||
                             (v.bRecord && nRecords == 0 && v.nStored == 0);
            if (!bOk)
                throw CNetCDFException(NC_EVARSIZE, "the header gives the variable \"" + v.sName + "\" " +
                                                        std::to_string(v.nStored) + " bytes" +
                                                        (v.bRecord ? " a record" : "") +
                                                        ", its type and dimensions " + std::to_string(nWant));
            if (v.nBegin < nHeaderEnd)
                throw CNetCDFException(NC_EVARSIZE, "the data of the variable \"" + v.sName +
                                                        "\" begins inside the header");
        }
        // Fixed variables one after the other, then the record variables, each record holding them
        // side by side.
        std::vector<const SVar*> fixed, records;
        // The lists point into `vars`, which must therefore not change while they are in use.
        for (const SVar& v : vars)
            (v.bRecord ? records : fixed).push_back(&v);
        auto byBegin = [](const SVar* a, const SVar* b) { return a->nBegin < b->nBegin; };
        // Once sorted by offset, it is enough to compare neighbours: if each variable ends at or
        // before the next one's begin, no two can overlap. The header may list them in any order.
        std::stable_sort(fixed.begin(), fixed.end(), byBegin);
        std::stable_sort(records.begin(), records.end(), byBegin);
        auto overlap = [](const SVar& a, const SVar& b) {
            return CNetCDFException(NC_EVARSIZE, "the data of the variables \"" + a.sName + "\" and \"" +
                                                     b.sName + "\" overlap");
        };
        // Touching is allowed: 8 bytes at offset 100 may be followed by a variable at 108. The
        // unpadded size is compared, so only actual values count as an overlap.
        for (size_t k = 1; k < fixed.size(); ++k)
            if (SaturatedSum(fixed[k - 1]->nBegin, fixed[k - 1]->nBytes) > fixed[k]->nBegin)
                throw overlap(*fixed[k - 1], *fixed[k]);
        if (records.empty())
            return;
        // Both lists are in order by now, so comparing the last fixed variable with the first
        // record variable separates the two groups.
        if (!fixed.empty() &&
            SaturatedSum(fixed.back()->nBegin, fixed.back()->nBytes) > records.front()->nBegin)
            throw overlap(*fixed.back(), *records.front());
        uint64_t nRecordBytes = 0;
        for (const SVar* v : records)
            nRecordBytes = SaturatedSum(nRecordBytes, records.size() == 1 ? v->nBytes : Padded(v->nBytes));
        for (size_t k = 1; k < records.size(); ++k)
            if (SaturatedSum(records[k - 1]->nBegin, records[k - 1]->nBytes) > records[k]->nBegin)
                throw overlap(*records[k - 1], *records[k]);
        // One record spans nRecordBytes from the first record variable's begin. With begins 200
        // and 208 and sizes 8 and 12 the record has 20 bytes, and the last variable ends at 220,
        // just inside. If it began at 212, it would end at 224, within the next record's values.
        if (SaturatedSum(records.back()->nBegin, records.back()->nBytes) >
            SaturatedSum(records.front()->nBegin, nRecordBytes))
            throw overlap(*records.back(), *records.front()); // it runs into the next record
    }

    [[noreturn]] static void Fail() { throw CNetCDFException(NC_ENOTNC); }
    static void Expect(bool bOk)
    {
        if (!bOk)
            Fail();
    }
    // The budget is checked before the stream is touched and reduced only after a good read, so
    // m_nLeft keeps matching the stream's position.
    void Read(char* p, uint64_t n)
    {
        Expect(n <= m_nLeft);
        m_in.read(p, std::streamsize(n));
        Expect(m_in.good());
        m_nLeft -= n;
    }
    void Skip(uint64_t n)
    {
        // Seeking beyond the end of a file need not fail by itself, so this comparison is what
        // catches a value longer than the file.
        Expect(n <= m_nLeft);
        m_in.seekg(std::streamoff(n), std::ios::cur);
        Expect(m_in.good());
        m_nLeft -= n;
    }
    /// A big-endian unsigned number of `nBytes` bytes.
    uint64_t Unsigned(int nBytes)
    {
        // Room for the widest number; nBytes must not exceed 8, and the callers pass 4 or 8.
        unsigned char b[8];
        Read(reinterpret_cast<char*>(b), uint64_t(nBytes));
        uint64_t v = 0;
        // The most significant byte comes first: 00 00 01 02 gives 1 * 256 + 2 = 258, whatever the
        // byte order of the machine.
        for (int i = 0; i < nBytes; ++i)
            v = v << 8 | b[i];
        return v;
    }
    uint32_t Word() { return uint32_t(Unsigned(4)); }
    uint64_t Number() { return Unsigned(m_bWide ? 8 : 4); }
    /// A count of elements that take at least `nMinBytes` each.
    uint64_t Count(uint64_t nMinBytes)
    {
        const uint64_t n = Number();
        // The first test protects the product in the second: n = 2^61 with 8 bytes each would wrap
        // to 0 and pass.
        Expect(n <= m_nLeft && n * nMinBytes <= m_nLeft);
        return n;
    }
    // Rounds up to a multiple of four: 5 gives 8, and 8 stays 8. Values within 3 of the maximum
    // come back unchanged, because n + 3 would wrap, so a saturated size stays saturated.
    static uint64_t Padded(uint64_t n) { return n > ~uint64_t(0) - 3 ? n : (n + 3) / 4 * 4; }
    static uint64_t SaturatedSum(uint64_t a, uint64_t b)
    {
        // Compared by subtraction, since a + b itself could wrap. A sum that does not fit becomes
        // the maximum and so still compares as larger than any real file.
        return a > ~uint64_t(0) - b ? ~uint64_t(0) : a + b;
    }
    static uint64_t SaturatedProduct(uint64_t a, uint64_t b)
    {
        // The test for 0 guards the division; a zero-length dimension correctly gives 0 values.
        return b != 0 && a > ~uint64_t(0) / b ? ~uint64_t(0) : a * b;
    }
    std::string Name()
    {
        // A name is stored with its length and filled up to four bytes: one of 5 characters
        // occupies 8 bytes, of which the last 3 are skipped. An empty name, or one longer than
        // NC_MAX_NAME, fails.
        const uint64_t n = Count(1);
        Expect(n >= 1 && n <= NC_MAX_NAME);
        std::string s(size_t(n), '\0');
        Read(s.data(), n);
        Skip(Padded(n) - n);
        return s;
    }
    /// The size in bytes of one value of the type.
    uint64_t Type()
    {
        const uint32_t t = Word();
        switch (t) {
        case NC_BYTE:
        case NC_CHAR:
            return 1;
        case NC_SHORT:
            return 2;
        case NC_INT:
        case NC_FLOAT:
            return 4;
        case NC_DOUBLE:
            return 8;
        }
        // The types left are those that only CDF-5 has; in a CDF-1 or CDF-2 file they end here as
        // a damaged header.
        Expect(m_bWide);
        switch (t) {
        case NC_UBYTE:
            return 1;
        case NC_USHORT:
            return 2;
        case NC_UINT:
            return 4;
        case NC_INT64:
        case NC_UINT64:
            return 8;
        }
        Fail();
    }
    /// A list head: its tag and count, or the absent list (two zeros).
    uint64_t List(uint32_t nTag, uint64_t nMinBytes)
    {
        const uint32_t tag = Word();
        const uint64_t n = Count(nMinBytes);
        // A list with the right tag and no elements is accepted as well; a zero tag with a count
        // above 0 is not.
        Expect(tag == nTag || (tag == 0 && n == 0));
        return n;
    }
    void Attributes()
    {
        // An attribute takes at least 12 bytes: its name length, type and value count at 4 bytes
        // each.
        const uint64_t n = List(0x0C, 12);
        for (uint64_t i = 0; i < n; ++i) {
            Name();
            const uint64_t nValueBytes = Type();
            // Count has already compared nValues * nValueBytes with the bytes left, so the product
            // below cannot exceed the file's size. Only the padding needs the further check in
            // Skip.
            const uint64_t nValues = Count(nValueBytes);
            Skip(Padded(nValues * nValueBytes));
        }
    }

    std::ifstream m_in;
    uint64_t m_nLeft = 0;
    bool m_bWide = false;
};

std::string Lower(std::string s)
{
    // std::tolower is undefined for negative values other than EOF, and a plain char holding a
    // non-ASCII byte may be negative.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

size_t DimLen(int ncid, int dim)
{
    size_t n = 0;
    Check(nc_inq_dimlen(ncid, dim, &n));
    return n;
}

/// A dimension length that must fit in 32 bits.
uint32_t DimLen32(int ncid, int dim)
{
    size_t n = DimLen(ncid, dim);
    // The limit is that of int32_t although the result is unsigned, because these sizes are handed
    // on as int32_t, for example in SMvaCdfSizes.
    if (n > size_t(std::numeric_limits<int32_t>::max()))
        throw CNetCDFException(NC_EDIMSIZE);
    return uint32_t(n);
}

// For dimensions a file may lack: only "no such dimension" gives the empty result, any other
// failure still throws.
std::optional<int> FindDim(int ncid, const char* name)
{
    int id = -1;
    int st = nc_inq_dimid(ncid, name, &id);
    if (st == NC_EBADDIM)
        return std::nullopt;
    Check(st);
    return id;
}

// For dimensions the file must have: a missing one throws, where FindDim would answer with an
// empty result.
int DimId(int ncid, const char* name)
{
    int id = -1;
    Check(nc_inq_dimid(ncid, name, &id));
    return id;
}

int VarId(int ncid, const std::string& name)
{
    int id = -1;
    Check(nc_inq_varid(ncid, name.c_str(), &id));
    return id;
}

// `t` must hold at least six fields, year to second; a seventh is not looked at. Month 2 is
// printed as 02, the year without padding.
std::string FormatTime(const int* t)
{
    char b[96];
    std::snprintf(b, sizeof b, "%d-%02d-%02d %02d:%02d:%02d", t[0], t[1], t[2], t[3], t[4], t[5]);
    return b;
}

/// v with `decimals` decimals, locale-free.
std::string FormatFixed(double v, int decimals)
{
    // A double in fixed notation has at most 309 digits before the point, so sign, point and a few
    // decimals fit. If they do not, the result is an empty string.
    char b[400];
    auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(b, r.ptr) : std::string();
}

/// Closes a handle of its own on every way out.
struct CNcHandle {
    int id = -1;
    ~CNcHandle()
    {
        if (id >= 0)
            nc_close(id);
    }
};

SMvaCdfTime LocalNow()
{
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    // The reentrant call fills the local `tm` instead of a buffer shared by the process. Its year
    // counts from 1900 and its month from 0, hence the additions below.
    localtime_r(&t, &tm);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int32_t(ms)};
}

MvaCdfClock& Clock()
{
    // Created at the first call, so a clock can be set at any time, even while other static
    // objects are still being built.
    static MvaCdfClock c;
    return c;
}

} // namespace

void CheckNetCdfClassicLayout(const std::string& filename)
{
    CClassicHeaderCheck(filename).Run();
}

std::string GetNetCDFErrorText(int32_t nStatus)
{
    static const char* const kTexts[] = {
        "Not a NetCDF id",                                        // -33
        "Too many NetCDF files open",                             // -34
        "NetCDF file exists && NC_NOCLOBBER",                     // -35
        "Invalid argument",                                       // -36
        "Write to read only",                                     // -37
        "Operation not allowed in data mode",                     // -38
        "Operation not allowed in define mode",                   // -39
        "Index exceeds dimension bound",                          // -40
        "NC_MAX_DIMS exceeded",                                   // -41
        "String match to name in use",                            // -42
        "Attribute not found",                                    // -43
        "NC_MAX_ATTRS exceeded",                                  // -44
        "Not a NetCDF data type",                                 // -45
        "Invalid dimension id or name",                           // -46
        "NC_UNLIMITED in the wrong index",                        // -47
        "NC_MAX_VARS exceeded",                                   // -48
        "Variable not found",                                     // -49
        "Action prohibited on NC_GLOBAL varid",                   // -50
        "Not a NetCDF file",                                      // -51
        "In Fortran, string too short",                           // -52
        "NC_MAX_NAME exceeded",                                   // -53
        "NC_UNLIMITED size already in use",                       // -54
        "nc_rec op when there are no record vars",                // -55
        "Attempt to convert between text and numbers",            // -56
        "Edge + start exceeds dimension bound",                   // -57
        "Illegal stride",                                         // -58
        "Attribute or variable name contains illegal characters", // -59
        "Math result not representable",                          // -60
        "Memory allocation failed",                               // -61
        "One or more variable sizes violate format constraints",  // -62
        "Invalid dimension size",                                 // -63
        "The file is shorter than its header says",               // -64
    };
    if (nStatus == 0)
        return "No error";
    // -33 maps to index 0 and -64 to 31; -51, for example, gives 18, "Not a NetCDF file". The
    // table must therefore stay without gaps, and this range must grow with it.
    if (nStatus <= -33 && nStatus >= -64)
        return kTexts[-33 - nStatus];
    if (nStatus > 0) { // a system error number
        std::string s = SystemErrorReason(nStatus);
        return s.empty() ? "System error " + std::to_string(nStatus) : s;
    }
    return "NetCDF error " + std::to_string(nStatus) + " (unknown)";
}

// The text is cut to nSize - 1 bytes to leave room for the terminator, so a buffer of 1 byte gets
// only the terminator. A null or zero-sized buffer is left alone, and the answer is still true.
bool CNetCDFException::GetErrorMessage(char* sBuffer, uint32_t nSize) const
{
    if (!sBuffer || nSize == 0)
        return true;
    std::string s = GetErrorMessage();
    size_t n = std::min<size_t>(s.size(), nSize - 1);
    std::memcpy(sBuffer, s.data(), n);
    sBuffer[n] = '\0';
    return true;
}

void SetMvaCdfClock(MvaCdfClock clock)
{
    Clock() = std::move(clock);
}

SMvaCdfTime MvaCdfNow()
{
    // An empty clock means the system's local time, so setting an empty one goes back to it.
    return Clock() ? Clock()() : LocalNow();
}

std::string CutUtf8(const std::string& s, size_t nBytes)
{
    if (s.size() <= nBytes)
        return s;
    size_t n = nBytes;
    // s[n] is the first byte to be dropped. If it is a continuation byte, the cut falls inside a
    // character and moves back to that character's first byte. "aé" is 61 C3 A9: with nBytes 2 the
    // cut moves from A9 to C3 and leaves "a".
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return s.substr(0, n);
}

// --- lifecycle -----------------------------------------------------------------------------------

CMVACDFFile::~CMVACDFFile()
{
    // The result of closing is dropped here, since a destructor should not throw. A caller who
    // must know whether the last data reached the file has to call Close.
    if (m_ncid >= 0)
        nc_close(m_ncid);
}

// Expects lower case; Create and Open pass the name through Lower first. "long" means the 32-bit
// NC_INT. The 0 for an unknown name is no valid netCDF type, and the callers test for it.
int32_t CMVACDFFile::DataTypeFromName(const std::string& s)
{
    if (s == "float")
        return NC_FLOAT;
    if (s == "double")
        return NC_DOUBLE;
    if (s == "byte")
        return NC_BYTE;
    if (s == "short")
        return NC_SHORT;
    if (s == "long")
        return NC_INT;
    return 0;
}

bool CMVACDFFile::IsValidStrLen(const std::string& str, int32_t maxlen)
{
    // A negative maxlen must be ruled out first, as the cast would make it a huge limit. The
    // length is counted in bytes, not characters.
    return maxlen >= 0 && str.size() <= size_t(maxlen);
}

// Defines the fixed structure in one go and stays in define mode, so attributes and descriptors
// can still be added before the first values. An empty datatype stands for "double", stringlen 0
// for 32 and nofRowsPerObs 0 for 1. m_ncid is set before the first definition, so when a later
// step throws, Close or the destructor still releases the file.
void CMVACDFFile::Create(const std::string& filename, int32_t nofCol, int32_t nofVarDescr,
                         const std::string& datatype, int32_t stringlen, int32_t nofRowsPerObs)
{
    Require(!IsOpen(), "no open file", "CMVACDFFile::Create-1");
    Require(!filename.empty(), "filename", "CMVACDFFile::Create-2");
    Require(IsValidStrLen(filename, 4095), "IsValidStrLen(filename)", "CMVACDFFile::Create-3");
    Require(nofCol > 0, "nofCol > 0", "CMVACDFFile::Create-4");
    Require(nofVarDescr >= 0, "nofVarDescr >= 0", "CMVACDFFile::Create-5");
    Require(nofRowsPerObs >= 0, "nofRowsPerObs >= 0", "CMVACDFFile::Create-6");
    std::string sType = Lower(datatype.substr(0, 255));
    if (sType.empty())
        sType = "double";
    m_datatypeNC = DataTypeFromName(sType);
    Require(m_datatypeNC != 0, "m_datatypeNC != 0", "CMVACDFFile::Create-7");
    if (stringlen == 0)
        stringlen = 32;
    Require(stringlen >= 5 && stringlen <= 255, "5 <= stringlen <= 255", "CMVACDFFile::Create-8");
    m_stringlen = uint32_t(stringlen);

    int id = -1;
    size_t chunk = size_t(1) << 20; // records are written one by one: buffer a few of them
    // NC_CLOBBER replaces an existing file of the same name.
    Check(nc__create(filename.c_str(), NC_CLOBBER, 0, &chunk, &id));
    m_ncid = id;
    m_nofColumns = uint32_t(nofCol);
    m_nofVarDescr = uint32_t(nofVarDescr);
    m_lastRow = 0;
    // The one dimension that grows. In the classic format it has to be the first dimension of a
    // variable that uses it, so it leads every dims array of the per-observation variables.
    Check(nc_def_dim(m_ncid, "sequence_no", NC_UNLIMITED, &m_seqDim));
    Check(nc_def_dim(m_ncid, "number_data_points", m_nofColumns, &m_pointsDim));
    // Seven fields a time: year to second, then the one that WriteObsData fills with the
    // milliseconds times ten.
    Check(nc_def_dim(m_ncid, "number_time_data", 7, &m_timeDim));
    Check(nc_def_dim(m_ncid, "string_len", m_stringlen, &m_strDim));
    m_nofRowsPerObs = nofRowsPerObs == 0 ? 1u : uint32_t(nofRowsPerObs);
    m_rowsDim.reset();
    // The third dimension exists only for more than one row per point; Open takes its absence as
    // 1. It also decides whether "observation" has two or three dimensions.
    if (m_nofRowsPerObs > 1) {
        int d = -1;
        Check(nc_def_dim(m_ncid, "number_rows_per_data_point", m_nofRowsPerObs, &d));
        m_rowsDim = d;
    }
    m_varDescrDim.reset();
    if (m_nofVarDescr != 0) {
        int d = -1;
        Check(nc_def_dim(m_ncid, "number_variable_descriptions", m_nofVarDescr, &d));
        m_varDescrDim = d;
        for (int k = 0; k < 9; ++k) {
            int dims[2] = {d, m_strDim};
            // For a number entry only dims[0] is read, because the dimension count passed is 1.
            Check(nc_def_var(m_ncid, kDescrNames[k], kDescrTypes[k], kDescrTypes[k] == NC_CHAR ? 2 : 1, dims,
                             &m_descrVars[size_t(k)]));
        }
    }
    Check(nc_def_var(m_ncid, "sequence_no", NC_INT, 1, &m_seqDim, &m_seqVar));
    int dimsTime[2] = {m_seqDim, m_timeDim};
    Check(nc_def_var(m_ncid, "time_of_measurement", NC_INT, 2, dimsTime, &m_timeVar));
    Check(nc_def_var(m_ncid, "dectime_of_measurement", NC_DOUBLE, 1, &m_seqDim, &m_dectimeVar));
    int dimsName[2] = {m_seqDim, m_strDim};
    Check(nc_def_var(m_ncid, "name_of_measurement", NC_CHAR, 2, dimsName, &m_nameVar));
    // The -1 is a filler: without m_rowsDim the dimension count below is 2 and the third entry is
    // not read.
    int dimsObs[3] = {m_seqDim, m_pointsDim, m_rowsDim.value_or(-1)};
    Check(nc_def_var(m_ncid, "observation", nc_type(m_datatypeNC), m_rowsDim ? 3 : 2, dimsObs, &m_obsVar));

    SMvaCdfTime t = MvaCdfNow();
    int st[6] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    PutAttrString(m_ncid, NC_GLOBAL, "mva_template_revision", MVACDF_REVISION);
    PutAttrString(m_ncid, NC_GLOBAL, "netcdf_file_date_time_stamp", FormatTime(st));
    PutAttrString(m_ncid, NC_GLOBAL, "netcdf_revision", nc_inq_libvers());
    // Open needs this attribute and refuses a file in which it is not one of the names
    // DataTypeFromName knows.
    PutAttrString(m_ncid, NC_GLOBAL, "raw_data_mva_format", sType);
    PutAttrString(m_ncid, NC_GLOBAL, "missing_value", "-100000");
    PutAttrString(m_ncid, NC_GLOBAL, "dectime_unit", "h");
    m_mode = MVA_MODE_DEFINE;
}

// Resolves the dimensions and variables the observation reads need, so a file that lacks one fails
// here and not at the first observation. The mode becomes MVA_MODE_READ even for a file opened for
// writing. If a step after nc_open throws, the handle is kept until Close or the destructor runs.
SMvaCdfSizes CMVACDFFile::Open(const std::string& filename)
{
    Require(!IsOpen(), "no open file", "CMVACDFFile::Open-1");
    Require(!filename.empty(), "filename", "CMVACDFFile::Open-2");
    CheckNetCdfClassicLayout(filename);
    int id = -1;
    Check(nc_open(filename.c_str(), m_readonly ? NC_NOWRITE : NC_WRITE, &id));
    m_ncid = id;
    m_seqDim = DimId(m_ncid, "sequence_no");
    m_pointsDim = DimId(m_ncid, "number_data_points");
    m_timeDim = DimId(m_ncid, "number_time_data");
    m_varDescrDim = FindDim(m_ncid, "number_variable_descriptions");
    std::optional<int> str = FindDim(m_ncid, "string_len");
    // The text dimension may go by either name; only a file with neither throws. The length is
    // later read from the dimension itself, not assumed from the name.
    m_strDim = str ? *str : DimId(m_ncid, "_32_byte_string");
    m_rowsDim = FindDim(m_ncid, "number_rows_per_data_point");
    m_nofRowsPerObs = m_rowsDim ? DimLen32(m_ncid, *m_rowsDim) : 1u;
    m_lastRow = DimLen32(m_ncid, m_seqDim);
    m_nofColumns = DimLen32(m_ncid, m_pointsDim);
    m_obsVar = VarId(m_ncid, "observation");
    m_nameVar = VarId(m_ncid, "name_of_measurement");
    m_timeVar = VarId(m_ncid, "time_of_measurement");
    m_dectimeVar = VarId(m_ncid, "dectime_of_measurement");
    int seq = -1;
    // A file without this variable can still be read. The -1 makes WriteObsData and WriteObsBlock
    // refuse to append to it.
    m_seqVar = nc_inq_varid(m_ncid, "sequence_no", &seq) == NC_NOERR ? seq : -1;
    m_nofVarDescr = 0;
    if (m_varDescrDim) {
        // Once the dimension exists, all nine description variables are required.
        m_nofVarDescr = DimLen32(m_ncid, *m_varDescrDim);
        for (int k = 0; k < 9; ++k)
            m_descrVars[size_t(k)] = VarId(m_ncid, kDescrNames[k]);
    }
    m_stringlen = DimLen32(m_ncid, m_strDim);
    // The shape of "observation" must be the one the sizes describe.
    int ndims = 0;
    int dims[NC_MAX_VAR_DIMS];
    nc_type type = 0;
    Check(nc_inq_var(m_ncid, m_obsVar, nullptr, &type, &ndims, dims, nullptr));
    // The number of dimensions is compared first, so entries of `dims` that the library did not
    // fill are not read. The reads depend on this shape: they pass two or three start and count
    // entries and size their buffers as columns times rows per observation.
    bool bShape = ndims == (m_rowsDim ? 3 : 2) && dims[0] == m_seqDim && dims[1] == m_pointsDim &&
                  (!m_rowsDim || dims[2] == *m_rowsDim);
    if (!bShape)
        throw CNetCDFException(NC_EBADDIM);
    SMvaCdfSizes s;
    s.sDataType = GetAttrString(m_ncid, NC_GLOBAL, "raw_data_mva_format");
    m_datatypeNC = DataTypeFromName(Lower(s.sDataType.substr(0, 255)));
    if (m_datatypeNC == 0) // a format name of no known type: a damaged file
        throw CNetCDFException(NC_EBADTYPE);
    // The variable's own type decides how the values are read.
    if (type != NC_BYTE && type != NC_SHORT && type != NC_INT && type != NC_FLOAT && type != NC_DOUBLE)
        throw CNetCDFException(NC_EBADTYPE);
    // Has to happen before the fill value is worked out, since AsObsValue converts by this type.
    // If the attribute says "float" but the variable is NC_DOUBLE, double is used, while sDataType
    // keeps the attribute's text.
    m_datatypeNC = type;
    m_obsFill.reset();
    int nNoFill = 0;
    Check(nc_inq_var_fill(m_ncid, m_obsVar, &nNoFill, nullptr));
    // The variable's own _FillValue wins over the library's default. With filling switched off and
    // no such attribute m_obsFill stays empty, as unwritten values then carry no known mark. The
    // value is kept in the form the reads give: the byte default -127 becomes 129.
    std::optional<std::vector<double>> own = FindAttrNumbers(m_ncid, m_obsVar, "_FillValue");
    if (own && !own->empty())
        m_obsFill = AsObsValue(own->front());
    else if (nNoFill == 0)
        m_obsFill = AsObsValue(type == NC_BYTE    ? double(NC_FILL_BYTE)
                               : type == NC_SHORT ? double(NC_FILL_SHORT)
                               : type == NC_INT   ? double(NC_FILL_INT)
                               : type == NC_FLOAT ? double(NC_FILL_FLOAT)
                                                  : NC_FILL_DOUBLE);
    s.nofObs = int32_t(m_lastRow);
    s.nofCol = int32_t(m_nofColumns);
    s.nofVarDescr = int32_t(m_nofVarDescr);
    s.stringlen = int32_t(m_stringlen);
    s.nofRowsPerObs = int32_t(m_nofRowsPerObs);
    m_mode = MVA_MODE_READ;
    return s;
}

void CMVACDFFile::Close()
{
    if (m_ncid < 0)
        return;
    // The member is cleared before the call that may throw; otherwise the destructor would close
    // the same id a second time.
    int id = m_ncid;
    m_ncid = -1;
    Check(nc_close(id));
}

// Works on a handle of its own and touches no member, so it does not depend on a file being open
// in an object.
SMvaCdfFileInfo CMVACDFFile::GetFileInfo(const std::string& filename)
{
    SMvaCdfFileInfo info;
    CNcHandle h;
    Check(nc_open(filename.c_str(), NC_NOWRITE, &h.id));
    int seqDim = DimId(h.id, "sequence_no");
    int pointsDim = DimId(h.id, "number_data_points");
    // Called only for its check: a file without this dimension throws, and the id is not needed.
    DimId(h.id, "number_time_data");
    size_t nObs = DimLen(h.id, seqDim);
    size_t nPoints = DimLen(h.id, pointsDim);
    int timeVar = VarId(h.id, "time_of_measurement");
    int descrDim = -1;
    bool bDescr = nc_inq_dimid(h.id, "number_variable_descriptions", &descrDim) == NC_NOERR;
    int startCol = -1, endCol = -1, startVal = -1, endVal = -1;
    if (bDescr) {
        DimLen(h.id, descrDim);
        startCol = VarId(h.id, "vardescr_startcol");
        endCol = VarId(h.id, "vardescr_endcol");
        startVal = VarId(h.id, "vardescr_startval");
        endVal = VarId(h.id, "vardescr_endval");
    }
    // Counts beyond INT32_MAX are capped here, where DimLen32 would throw.
    info.nofObs = int32_t(std::min<size_t>(nObs, size_t(std::numeric_limits<int32_t>::max())));
    info.nofVars = int32_t(std::min<size_t>(nPoints, size_t(std::numeric_limits<int32_t>::max())));
    int t[7] = {};
    size_t start[2] = {0, 0}, count[2] = {1, 7};
    Check(nc_get_vara_int(h.id, timeVar, start, count, t));
    info.sObsStart = FormatTime(t);
    start[0] = nObs == 0 ? 0 : nObs - 1;
    Check(nc_get_vara_int(h.id, timeVar, start, count, t));
    info.sObsEnd = FormatTime(t);
    double v0 = 0, v1 = 0;
    if (bDescr) {
        size_t i0 = 0;
        int s = 0, e = 0;
        Check(nc_get_var1_int(h.id, startCol, &i0, &s));
        Check(nc_get_var1_int(h.id, endCol, &i0, &e));
        // The range is shown only when the first description covers every column. For 100 points
        // described as columns 1 to 50 both values stay 0 and appear as "0.00".
        if (s == 1 && size_t(e) == nPoints) {
            Check(nc_get_var1_double(h.id, startVal, &i0, &v0));
            Check(nc_get_var1_double(h.id, endVal, &i0, &v1));
        }
    }
    info.sVarStart = FormatFixed(v0, 2);
    info.sVarEnd = FormatFixed(v1, 2);
    int natts = 0;
    Check(nc_inq_natts(h.id, &natts));
    std::string text = "Global Attributes:\r\n";
    for (int a = 0; a < natts; ++a) {
        char name[NC_MAX_NAME + 1] = {};
        Check(nc_inq_attname(h.id, NC_GLOBAL, a, name));
        text += name;
        text += "=";
        text += GetAttrString(h.id, NC_GLOBAL, name);
        text += "\r\n";
    }
    info.sAddInfo = std::move(text);
    return info;
}

// Does nothing outside define mode. A file fresh from Open is already in the library's data mode
// and keeps MVA_MODE_READ.
void CMVACDFFile::SetDataMode()
{
    if (m_mode == MVA_MODE_DEFINE) {
        Check(nc_enddef(m_ncid));
        m_mode = MVA_MODE_DATA;
    }
}

// Changing an opened file ends its read mode: after the next SetDataMode the mode is
// MVA_MODE_DATA, and ReadObsData, which insists on MVA_MODE_READ, refuses. Finish reading before
// adding attributes or variables.
void CMVACDFFile::SetDefineMode()
{
    if (m_mode == MVA_MODE_DATA || m_mode == MVA_MODE_READ) {
        Check(nc_redef(m_ncid));
        m_mode = MVA_MODE_DEFINE;
    }
}

// Keeps three cases apart: a missing attribute gives an empty optional, a text gives its bytes,
// possibly none, and numbers throw.
std::optional<std::string> CMVACDFFile::FindAttrString(int ncid, int varid, const std::string& attrname)
{
    nc_type type = 0;
    int st = nc_inq_atttype(ncid, varid, attrname.c_str(), &type);
    if (st == NC_ENOTATT)
        return std::nullopt;
    Check(st);
    if (type != NC_CHAR) // a text the program expects, stored as numbers: the file is damaged
        throw CNetCDFException(NC_ECHAR, "the attribute \"" + attrname + "\" holds numbers, not a text");
    size_t len = 0;
    Check(nc_inq_attlen(ncid, varid, attrname.c_str(), &len));
    // The library returns attribute text without adding a terminator, so the string is sized from
    // the stored length first.
    std::string s(len, '\0');
    if (len > 0)
        Check(nc_get_att_text(ncid, varid, attrname.c_str(), s.data()));
    return s;
}

std::optional<std::vector<double>> CMVACDFFile::FindAttrNumbers(int ncid, int varid,
                                                                const std::string& attrname)
{
    // Unlike FindAttrString, this treats a wrong type like a missing attribute. An attribute of
    // length 0 gives an empty vector, which callers must test before they use its first value.
    nc_type type = 0;
    size_t len = 0;
    int st = nc_inq_att(ncid, varid, attrname.c_str(), &type, &len);
    if (st == NC_ENOTATT)
        return std::nullopt;
    Check(st);
    if (type == NC_CHAR || type < NC_BYTE || type > NC_UINT64)
        return std::nullopt; // a text or a type of no numbers
    std::vector<double> v(len);
    if (len > 0)
        Check(nc_get_att_double(ncid, varid, attrname.c_str(), v.data()));
    return v;
}

// The strict counterpart of FindAttrString: a missing attribute throws, with a message that names
// it and, for a variable's attribute, the variable as well.
std::string CMVACDFFile::GetAttrString(int ncid, int varid, const std::string& attrname)
{
    std::optional<std::string> s = FindAttrString(ncid, varid, attrname);
    if (s)
        return *s;
    char name[NC_MAX_NAME + 1] = {};
    if (varid == NC_GLOBAL || nc_inq_varname(ncid, varid, name) != NC_NOERR)
        throw CNetCDFException(NC_ENOTATT, "the file has no global attribute \"" + attrname + "\"");
    throw CNetCDFException(NC_ENOTATT, "the variable \"" + std::string(name) + "\" has no attribute \"" +
                                           attrname + "\"");
}

// Gives v in the form the observation reads would return it, or nothing when the type cannot hold
// it. Only that form can be compared with values read: 0.1 from an NC_FLOAT variable comes back as
// double(float(0.1)), which is not equal to 0.1.
std::optional<double> CMVACDFFile::AsObsValue(double v) const
{
    if (m_datatypeNC == NC_DOUBLE)
        return v;
    // A finite value outside float's range has no defined conversion and gives nothing. Infinities
    // and NaN go through the cast unchanged.
    if (m_datatypeNC == NC_FLOAT)
        return std::isfinite(v) && std::fabs(v) > double(std::numeric_limits<float>::max())
                   ? std::nullopt
                   : std::optional<double>(double(float(v)));
    const double lo = m_datatypeNC == NC_BYTE ? -128 : m_datatypeNC == NC_SHORT ? -32768 : -2147483648.0;
    // Bytes are accepted in signed and in unsigned notation, so the range runs from -128 to 255.
    const double hi = m_datatypeNC == NC_BYTE ? 255 : m_datatypeNC == NC_SHORT ? 32767 : 2147483647.0;
    // The negated comparison also turns NaN away; the second test refuses fractions such as 1.5.
    if (!(v >= lo && v <= hi) || v != std::floor(v))
        return std::nullopt;
    // -1 and 255 are the same stored byte, and both give 255.
    return m_datatypeNC == NC_BYTE ? double(int(v) & 0xFF) : v; // bytes are read unsigned
}

// Stores exactly value.size() bytes and no terminator. It does not change the mode, so callers
// enter define mode first.
void CMVACDFFile::PutAttrString(int ncid, int varid, const std::string& attrname, const std::string& value)
{
    Check(nc_put_att_text(ncid, varid, attrname.c_str(), value.size(), value.data()));
}

// --- global attributes ---------------------------------------------------------------------------

SMvaCdfDataSetAttrs CMVACDFFile::ReadGlobalAttr() const
{
    SMvaCdfDataSetAttrs a;
    // values[k] belongs to kNames[k]. A missing attribute stays an empty optional, which keeps it
    // apart from one stored as an empty text.
    for (size_t k = 0; k < 6; ++k)
        a.values[k] = FindAttrString(m_ncid, NC_GLOBAL, SMvaCdfDataSetAttrs::kNames[k]);
    return a;
}

// Each value is cut to m_stringlen bytes at a character border, whereas WriteAddGlobalAttr stores
// its value at full length.
void CMVACDFFile::WriteGlobalAttr(const std::array<std::string, 6>& values)
{
    SetDefineMode();
    for (size_t k = 0; k < 6; ++k)
        PutAttrString(m_ncid, NC_GLOBAL, SMvaCdfDataSetAttrs::kNames[k], CutUtf8(values[k], m_stringlen));
}

std::string CMVACDFFile::ReadAddGlobalAttr(const std::string& name) const
{
    Require(IsValidStrLen(name, 120), "IsValidStrLen(name, 120)", "CMVACDFFile::ReadAddGlobalAttr-3");
    return GetAttrString(m_ncid, NC_GLOBAL, name);
}

// Gives an empty result for a missing attribute, where ReadAddGlobalAttr throws.
std::optional<std::string> CMVACDFFile::FindAddGlobalAttr(const std::string& name) const
{
    Require(IsValidStrLen(name, 120), "IsValidStrLen(name, 120)", "CMVACDFFile::ReadAddGlobalAttr-3");
    return FindAttrString(m_ncid, NC_GLOBAL, name);
}

void CMVACDFFile::WriteAddGlobalAttr(const std::string& name, const std::string& value)
{
    Require(IsValidStrLen(name, 120), "IsValidStrLen(name, 120)", "CMVACDFFile::WriteAddGlobalAttr-3");
    SetDefineMode();
    PutAttrString(m_ncid, NC_GLOBAL, name, value);
}

// --- text rows -----------------------------------------------------------------------------------

std::string CMVACDFFile::ReadTextRow(int varid, size_t row) const
{
    std::string buf(m_stringlen, '\0');
    size_t start[2] = {row, 0}, count[2] = {1, m_stringlen};
    if (m_stringlen > 0)
        Check(nc_get_vara_text(m_ncid, varid, start, count, buf.data()));
    // A text ends at its first zero byte or, if it fills the row, at the row's width. With a width
    // of 5, "ab" followed by three zeros gives "ab", and "abcde" is returned whole.
    size_t n = buf.find('\0');
    if (n != std::string::npos)
        buf.resize(n);
    return buf;
}

void CMVACDFFile::WriteTextRow(int varid, size_t row, const std::string& text)
{
    std::string buf = CutUtf8(text, m_stringlen);
    // The zeros overwrite the whole row, so a shorter text leaves nothing behind of a longer one
    // written there before.
    buf.resize(m_stringlen, '\0');
    size_t start[2] = {row, 0}, count[2] = {1, m_stringlen};
    Check(nc_put_vara_text(m_ncid, varid, start, count, buf.data()));
}

void CMVACDFFile::CheckRead(const char* sTag) const
{
    Require(m_ncid >= 0, "open file", sTag);
}

// --- variable descriptions -----------------------------------------------------------------------

SVarDescription CMVACDFFile::ReadVariableDescription(int32_t idx) const
{
    Require(idx <= int32_t(m_nofVarDescr), "idx <= m_nofVarDescr", "CMVACDFFile::ReadVariableDescription-9");
    Require(idx >= 1, "idx >= 1", "CMVACDFFile::ReadVariableDescription-10");
    SVarDescription d;
    size_t i = size_t(idx - 1);
    d.sSensorName = ReadTextRow(m_descrVars[0], i);
    d.sSensorPosition = ReadTextRow(m_descrVars[1], i);
    d.sZUnit = ReadTextRow(m_descrVars[2], i);
    Check(nc_get_var1_int(m_ncid, m_descrVars[3], &i, &d.nStartCol));
    Check(nc_get_var1_int(m_ncid, m_descrVars[4], &i, &d.nEndCol));
    Check(nc_get_var1_double(m_ncid, m_descrVars[5], &i, &d.dStartVal));
    Check(nc_get_var1_double(m_ncid, m_descrVars[6], &i, &d.dEndVal));
    Check(nc_get_var1_double(m_ncid, m_descrVars[7], &i, &d.dStep));
    d.sXUnit = ReadTextRow(m_descrVars[8], i);
    return d;
}

// All checks come before SetDataMode, so a refused description changes neither the mode nor the
// file. The columns count from 1 and the end column is included: 1 to m_nofColumns covers the
// whole observation.
void CMVACDFFile::WriteVariableDescription(int32_t idx, const SVarDescription& d)
{
    Require(idx <= int32_t(m_nofVarDescr), "idx <= m_nofVarDescr", "CMVACDFFile::WriteVariableDescription-5");
    Require(d.nStartCol <= d.nEndCol, "startCol <= endCol", "CMVACDFFile::WriteVariableDescription-6");
    Require(d.nStartCol >= 1, "startCol >= 1", "CMVACDFFile::WriteVariableDescription-7");
    Require(d.nEndCol <= int32_t(m_nofColumns), "endCol <= m_nofColumns",
            "CMVACDFFile::WriteVariableDescription-8");
    Require(idx >= 1, "idx >= 1", "CMVACDFFile::WriteVariableDescription-5");
    SetDataMode();
    size_t i = size_t(idx - 1);
    WriteTextRow(m_descrVars[0], i, d.sSensorName);
    WriteTextRow(m_descrVars[1], i, d.sSensorPosition);
    WriteTextRow(m_descrVars[2], i, d.sZUnit);
    Check(nc_put_var1_int(m_ncid, m_descrVars[3], &i, &d.nStartCol));
    Check(nc_put_var1_int(m_ncid, m_descrVars[4], &i, &d.nEndCol));
    Check(nc_put_var1_double(m_ncid, m_descrVars[5], &i, &d.dStartVal));
    Check(nc_put_var1_double(m_ncid, m_descrVars[6], &i, &d.dEndVal));
    Check(nc_put_var1_double(m_ncid, m_descrVars[7], &i, &d.dStep));
    WriteTextRow(m_descrVars[8], i, d.sXUnit);
}

// Stored headers win. Without them the names are derived from the variable descriptions and
// appended range by range in the descriptions' order, so their number is the sum of the ranges and
// need not equal m_nofColumns.
std::vector<std::string> CMVACDFFile::ReadColumnHeaders() const
{
    std::vector<std::string> out;
    int var = -1;
    if (nc_inq_varid(m_ncid, "column_headers", &var) == NC_NOERR) {
        for (uint32_t c = 0; c < m_nofColumns; ++c)
            out.push_back(ReadTextRow(var, c));
        return out;
    }
    for (uint32_t d = 1; d <= m_nofVarDescr; ++d) {
        size_t i = d - 1;
        std::string sensor = ReadTextRow(m_descrVars[0], i);
        int s = 0, e = 0;
        Check(nc_get_var1_int(m_ncid, m_descrVars[3], &i, &s));
        Check(nc_get_var1_int(m_ncid, m_descrVars[4], &i, &e));
        // A range that does not fit the columns makes the descriptions unusable, so plain numbered
        // names are used and no further description is read.
        if (s < 1 || int64_t(e) > int64_t(m_nofColumns) || s > e) {
            for (uint32_t k = 1; k <= m_nofColumns; ++k)
                out.push_back("C_" + std::to_string(k));
            return out;
        }
        double v0 = 0, v1 = 0;
        Check(nc_get_var1_double(m_ncid, m_descrVars[5], &i, &v0));
        Check(nc_get_var1_double(m_ncid, m_descrVars[6], &i, &v1));
        // The step is worked out from the end values, not taken from the stored one. Columns 1 to
        // 5 from 400 to 408 give (408 - 400) / 4 = 2 and the headers 400, 402, 404, 406 and 408. A
        // single column gets 0, which avoids dividing by zero.
        double step = e != s ? (v1 - v0) / double(e - s) : 0.0;
        double sum = v0 + v1;
        // When both values are 0, or one is NaN, the sensor's name is used instead: "T" over
        // columns 3 to 5 gives T1, T2 and T3, and over one column just T.
        bool bValues = !std::isnan(sum) && sum != 0.0;
        for (int col = s; col <= e; ++col) {
            if (bValues) {
                out.push_back(FormatFixed(v0 + double(col - s) * step, 0));
            } else if (s == e) {
                out.push_back(sensor);
            } else {
                out.push_back(sensor + std::to_string(col - s + 1));
            }
        }
    }
    return out;
}

// The variable can be defined only in define mode and filled only in data mode, hence the two
// switches. A second call on the same file throws, because the name is already in use. Fewer
// headers than columns are accepted.
void CMVACDFFile::WriteColumnHeaders(const std::vector<std::string>& headers)
{
    SetDefineMode();
    int dims[2] = {m_pointsDim, m_strDim};
    int var = -1;
    Check(nc_def_var(m_ncid, "column_headers", NC_CHAR, 2, dims, &var));
    SetDataMode();
    if (headers.size() > m_nofColumns)
        throw CNetCDFException(NC_EEDGE);
    for (size_t k = 0; k < headers.size(); ++k)
        WriteTextRow(var, k, headers[k]);
}

// --- observations --------------------------------------------------------------------------------

void CMVACDFFile::ReadObsData(int32_t idx, std::array<int32_t, 7>* time, double* dectime, std::string* name,
                              std::vector<double>& observation) const
{
    Require(idx >= 1, "idx >= 1", "CMVACDFFile::ReadObsData-4");
    Require(m_mode == MVA_MODE_READ, "m_mode == MVA_MODE_READ", "CMVACDFFile::ReadObsData-5");
    // The rows of a point lie next to each other: with 3 columns of 2 rows there are 6 values, and
    // those of the second column are at index 2 and 3.
    const size_t n = size_t(m_nofColumns) * m_nofRowsPerObs;
    observation.assign(n, 0.0);
    // The third entries matter only when "observation" has three dimensions; for two the library
    // does not look at them.
    size_t start[3] = {size_t(idx - 1), 0, 0}, count[3] = {1, m_nofColumns, m_nofRowsPerObs};
    if (n > 0) {
        if (m_datatypeNC == NC_BYTE) {
            // As signed bytes, which every format converts without a range error, taken unsigned.
            std::vector<signed char> tmp(n);
            Check(nc_get_vara_schar(m_ncid, m_obsVar, start, count, tmp.data()));
            for (size_t k = 0; k < n; ++k)
                observation[k] = static_cast<unsigned char>(tmp[k]);
        } else if (m_datatypeNC == NC_DOUBLE || m_datatypeNC == NC_FLOAT || m_datatypeNC == NC_SHORT ||
                   m_datatypeNC == NC_INT) {
            Check(nc_get_vara_double(m_ncid, m_obsVar, start, count, observation.data()));
        } else {
            Require(false, "data type", "CMVACDFFile::ReadObsData-6");
        }
    }
    if (name)
        *name = ReadTextRow(m_nameVar, size_t(idx - 1));
    size_t i = size_t(idx - 1);
    double dt = 0;
    // The times are read even when the caller asks for neither, so an observation whose times
    // cannot be read fails in every case.
    Check(nc_get_var1_double(m_ncid, m_dectimeVar, &i, &dt));
    if (dectime)
        *dectime = dt;
    std::array<int32_t, 7> t{};
    size_t ts[2] = {i, 0}, tc[2] = {1, 7};
    Check(nc_get_vara_int(m_ncid, m_timeVar, ts, tc, t.data()));
    if (time)
        *time = t;
}

void CMVACDFFile::ReadObsBlock(int32_t idx, int32_t nCount, std::vector<std::string>& names,
                               std::vector<double>& observations) const
{
    Require(idx >= 1, "idx >= 1", "CMVACDFFile::ReadObsData-4");
    Require(m_mode == MVA_MODE_READ, "m_mode == MVA_MODE_READ", "CMVACDFFile::ReadObsData-5");
    // A negative count is taken as 0 and gives empty results without touching the file.
    const size_t nObs = size_t(std::max(nCount, 0));
    // The observations follow one another: number k of the block, from 0, starts at k *
    // m_nofColumns * m_nofRowsPerObs.
    const size_t n = size_t(m_nofColumns) * m_nofRowsPerObs * nObs;
    observations.assign(n, 0.0);
    names.clear();
    if (nObs == 0)
        return;
    size_t start[3] = {size_t(idx - 1), 0, 0}, count[3] = {nObs, m_nofColumns, m_nofRowsPerObs};
    if (n > 0) {
        if (m_datatypeNC == NC_BYTE) {
            // As signed bytes, which every format converts without a range error, taken unsigned.
            std::vector<signed char> tmp(n);
            Check(nc_get_vara_schar(m_ncid, m_obsVar, start, count, tmp.data()));
            for (size_t k = 0; k < n; ++k)
                observations[k] = static_cast<unsigned char>(tmp[k]);
        } else if (m_datatypeNC == NC_DOUBLE || m_datatypeNC == NC_FLOAT || m_datatypeNC == NC_SHORT ||
                   m_datatypeNC == NC_INT) {
            Check(nc_get_vara_double(m_ncid, m_obsVar, start, count, observations.data()));
        } else {
            Require(false, "data type", "CMVACDFFile::ReadObsData-6");
        }
    }
    if (m_stringlen > 0) {
        // All names come in one read and are cut apart afterwards; name k fills the m_stringlen
        // bytes from k * m_stringlen on.
        std::string buf(m_stringlen * nObs, '\0');
        size_t ts[2] = {size_t(idx - 1), 0}, tc[2] = {nObs, m_stringlen};
        Check(nc_get_vara_text(m_ncid, m_nameVar, ts, tc, buf.data()));
        for (size_t k = 0; k < nObs; ++k) {
            std::string row = buf.substr(k * m_stringlen, m_stringlen);
            const size_t z = row.find('\0');
            if (z != std::string::npos)
                row.resize(z);
            names.push_back(std::move(row));
        }
    } else {
        // Texts of width 0 cannot be read, but the caller still gets one name per observation.
        names.assign(nObs, std::string());
    }
    std::vector<double> dt(nObs);
    size_t ds[1] = {size_t(idx - 1)}, dc[1] = {nObs};
    Check(nc_get_vara_double(m_ncid, m_dectimeVar, ds, dc, dt.data()));
    std::vector<int32_t> t(nObs * 7);
    size_t ts[2] = {size_t(idx - 1), 0}, tc[2] = {nObs, 7};
    Check(nc_get_vara_int(m_ncid, m_timeVar, ts, tc, t.data()));
}

// Appends one record at m_lastRow. `observation` must point to m_nofColumns * m_nofRowsPerObs
// values in the order ReadObsData returns them.
void CMVACDFFile::WriteObsData(const std::string& name, std::array<int32_t, 7>& time, double dectime,
                               const double* observation)
{
    Require(observation != nullptr, "observation", "CMVACDFFile::WriteObsData-2");
    Require(IsValidStrLen(name, int32_t(m_stringlen)), "IsValidStrLen(name, m_stringlen)",
            "CMVACDFFile::WriteObsData-3");
    Require(m_seqVar >= 0, "sequence_no", "CMVACDFFile::WriteObsData-4");
    SetDataMode();
    // A year of 0 asks for the current time, which is also handed back through `time`. The last
    // field is in tenths of a millisecond: 250 ms are stored as 2500.
    if (time[0] == 0) {
        SMvaCdfTime t = MvaCdfNow();
        time = {t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond * 10};
    }
    size_t r = m_lastRow;
    int seq = int(r + 1);
    Check(nc_put_var1_int(m_ncid, m_seqVar, &r, &seq));
    size_t ts[2] = {r, 0}, tc[2] = {1, 7};
    Check(nc_put_vara_int(m_ncid, m_timeVar, ts, tc, time.data()));
    WriteTextRow(m_nameVar, r, name);
    size_t start[3] = {r, 0, 0}, count[3] = {1, m_nofColumns, m_nofRowsPerObs};
    Check(nc_put_vara_double(m_ncid, m_obsVar, start, count, observation));
    Check(nc_put_var1_double(m_ncid, m_dectimeVar, &r, &dectime));
    // Advanced only after every part is written. If a write throws, the next call starts again at
    // the same record.
    ++m_lastRow;
}

// Appends n observations with one library call per variable instead of several per observation.
// Unlike WriteObsData it stores the times as they are given, without filling in a year of 0, and
// writes 0 as decimal time.
void CMVACDFFile::WriteObsBlock(const std::vector<std::string>& names,
                                const std::vector<std::array<int32_t, 7>>& times, const double* observations)
{
    const size_t n = names.size();
    Require(times.size() == n, "times.size() == names.size()", "CMVACDFFile::WriteObsBlock-1");
    Require(observations != nullptr || n == 0, "observations", "CMVACDFFile::WriteObsBlock-2");
    // All names are checked before anything is written, so a block is refused as a whole. The copy
    // into `text` relies on it too: a longer name would run into the next one's bytes.
    for (const std::string& name : names)
        Require(IsValidStrLen(name, int32_t(m_stringlen)), "IsValidStrLen(name, m_stringlen)",
                "CMVACDFFile::WriteObsBlock-3");
    Require(m_seqVar >= 0, "sequence_no", "CMVACDFFile::WriteObsBlock-4");
    if (n == 0)
        return;
    SetDataMode();
    const size_t r = m_lastRow;
    std::vector<int> seq(n);
    // The numbers go on from the records already there: after 5 records a block of 3 gets 6, 7 and
    // 8.
    for (size_t k = 0; k < n; ++k)
        seq[k] = int(r + k + 1);
    size_t s1[1] = {r}, c1[1] = {n};
    Check(nc_put_vara_int(m_ncid, m_seqVar, s1, c1, seq.data()));
    std::vector<int> flat(n * 7);
    for (size_t k = 0; k < n; ++k)
        std::copy(times[k].begin(), times[k].end(), flat.begin() + ptrdiff_t(k * 7));
    size_t ts[2] = {r, 0}, tc[2] = {n, 7};
    Check(nc_put_vara_int(m_ncid, m_timeVar, ts, tc, flat.data()));
    std::string text(n * m_stringlen, '\0');
    // The buffer starts out as zeros, so a name shorter than its row is already padded.
    for (size_t k = 0; k < n; ++k)
        std::copy(names[k].begin(), names[k].end(), text.begin() + ptrdiff_t(k * m_stringlen));
    size_t ns[2] = {r, 0}, nc[2] = {n, m_stringlen};
    if (m_stringlen > 0)
        Check(nc_put_vara_text(m_ncid, m_nameVar, ns, nc, text.data()));
    size_t start[3] = {r, 0, 0}, count[3] = {n, m_nofColumns, m_nofRowsPerObs};
    Check(nc_put_vara_double(m_ncid, m_obsVar, start, count, observations));
    std::vector<double> dectime(n, 0.0);
    Check(nc_put_vara_double(m_ncid, m_dectimeVar, s1, c1, dectime.data()));
    m_lastRow = uint32_t(r + n);
}

std::vector<int32_t> CMVACDFFile::ReadObservationTime(int32_t firstidx, int32_t lastidx) const
{
    Require(firstidx >= 1, "firstidx >= 1", "CMVACDFFile::ReadObservationTime-2");
    Require(lastidx >= firstidx, "lastidx >= firstidx", "CMVACDFFile::ReadObservationTime-3");
    Require(m_mode == MVA_MODE_READ, "m_mode == MVA_MODE_READ", "CMVACDFFile::ReadObservationTime-4");
    // Both ends are included: 3 to 5 gives 3 observations. The result is flat, seven fields each,
    // so the second one starts at index 7.
    size_t n = size_t(lastidx - firstidx + 1);
    std::vector<int32_t> out(n * 7);
    size_t start[2] = {size_t(firstidx - 1), 0}, count[2] = {n, 7};
    Check(nc_get_vara_int(m_ncid, m_timeVar, start, count, out.data()));
    return out;
}

std::vector<double> CMVACDFFile::ReadObservationDecTime(int32_t firstidx, int32_t lastidx) const
{
    Require(firstidx >= 1, "firstidx >= 1", "CMVACDFFile::ReadObservationDecTime-2");
    Require(lastidx >= firstidx, "lastidx >= firstidx", "CMVACDFFile::ReadObservationDecTime-3");
    Require(m_mode == MVA_MODE_READ, "m_mode == MVA_MODE_READ", "CMVACDFFile::ReadObservationDecTime-4");
    size_t n = size_t(lastidx - firstidx + 1);
    std::vector<double> out(n);
    size_t start[1] = {size_t(firstidx - 1)}, count[1] = {n};
    Check(nc_get_vara_double(m_ncid, m_dectimeVar, start, count, out.data()));
    return out;
}

int32_t CMVACDFFile::GetNofObs() const
{
    // Synchronising lets a reader see records that another process has added since the file was
    // opened. m_lastRow is not updated, so the two counts may differ.
    nc_sync(m_ncid);
    return int32_t(DimLen32(m_ncid, m_seqDim));
}

// --- descriptors ---------------------------------------------------------------------------------

void CMVACDFFile::CreateAddObsDescr(const std::string& name)
{
    Require(IsValidStrLen(name, 120), "IsValidStrLen(name, 120)", "CMVACDFFile::CreateAddObsDescr-2");
    SetDefineMode();
    int dims[2] = {m_seqDim, m_strDim};
    int var = -1;
    // The prefix keeps descriptor names apart from the fixed variables; WriteAddObsDescr and
    // ReadAddObsDescr build the same name. Each observation has one text row.
    Check(nc_def_var(m_ncid, ("aod_" + name).c_str(), NC_CHAR, 2, dims, &var));
}

void CMVACDFFile::WriteAddObsDescr(const std::string& descrname, int32_t idx, const std::string& value)
{
    Require(IsValidStrLen(descrname, 120), "IsValidStrLen(descrname, 120)",
            "CMVACDFFile::WriteAddObsDescr-3");
    // 0 means the observation written last. With none written idx stays 0 and fails the check
    // against 1 below.
    if (idx == 0)
        idx = int32_t(m_lastRow);
    Require(idx <= int32_t(m_lastRow), "idx <= m_lastRow", "CMVACDFFile::WriteAddObsDescr-4");
    Require(idx >= 1, "idx >= 1", "CMVACDFFile::WriteAddObsDescr-5");
    SetDataMode();
    int var = VarId(m_ncid, "aod_" + descrname);
    // A value that is too long throws here, because WriteTextRow would cut it without notice.
    if (value.size() > m_stringlen)
        throw CNetCDFException(NC_EEDGE);
    WriteTextRow(var, size_t(idx - 1), value);
}

std::string CMVACDFFile::ReadAddObsDescr(const std::string& descrname, int32_t idx) const
{
    Require(IsValidStrLen(descrname, 120), "IsValidStrLen(descrname, 120)", "CMVACDFFile::ReadAddObsDescr-3");
    // Checked against m_lastRow, the count from Open plus what was written since, not against a
    // fresh count as GetNofObs gives.
    Require(idx <= int32_t(m_lastRow), "idx <= m_lastRow", "CMVACDFFile::ReadAddObsDescr-4");
    Require(idx >= 1, "idx >= 1", "CMVACDFFile::ReadAddObsDescr-5");
    int var = VarId(m_ncid, "aod_" + descrname);
    return ReadTextRow(var, size_t(idx - 1));
}

// --- data matrices -------------------------------------------------------------------------------

std::string CMVACDFFile::ReadDataMatrixAttr(const std::string& matrixname, const std::string& attrname) const
{
    Require(IsValidStrLen(matrixname, 120), "IsValidStrLen(matrixname, 120)",
            "CMVACDFFile::ReadDataMatrixAttr-4");
    Require(IsValidStrLen(attrname, 120), "IsValidStrLen(attrname, 120)",
            "CMVACDFFile::ReadDataMatrixAttr-5");
    // Matrices are stored as variables with this prefix; callers pass the name without it.
    int var = VarId(m_ncid, "mtx_" + matrixname);
    return GetAttrString(m_ncid, var, attrname);
}

void CMVACDFFile::WriteDataMatrixAttr(const std::string& matrixname, const std::string& attrname,
                                      const std::string& attrvalue)
{
    Require(IsValidStrLen(matrixname, 120), "IsValidStrLen(matrixname, 120)",
            "CMVACDFFile::WriteDataMatrixAttr-4");
    Require(IsValidStrLen(attrname, 120), "IsValidStrLen(attrname, 120)",
            "CMVACDFFile::WriteDataMatrixAttr-5");
    // Looked up before the mode changes, so an unknown matrix throws and leaves the file in the
    // mode it had.
    int var = VarId(m_ncid, "mtx_" + matrixname);
    SetDefineMode();
    PutAttrString(m_ncid, var, attrname, attrvalue);
}

void CMVACDFFile::GetDataMatrixSize(const std::string& matrixname, int32_t* rows, int32_t* cols) const
{
    Require(rows && cols, "rows && cols", "CMVACDFFile::GetDataMatrixSize-2");
    Require(IsValidStrLen(matrixname, 120), "IsValidStrLen(matrixname, 120)",
            "CMVACDFFile::GetDataMatrixSize-4");
    int var = VarId(m_ncid, "mtx_" + matrixname);
    int ndims = 0;
    int dims[NC_MAX_VAR_DIMS];
    Check(nc_inq_var(m_ncid, var, nullptr, nullptr, &ndims, dims, nullptr));
    // The first dimension counts the columns and the second the rows; one that is absent counts as
    // 1. A matrix with the single dimension 10 is thus 1 row of 10 columns.
    Require(ndims <= 2, "mtx_ndims <= 2", "CMVACDFFile::GetDataMatrixSize-5");
    *cols = ndims >= 1 ? int32_t(DimLen32(m_ncid, dims[0])) : 1;
    *rows = ndims >= 2 ? int32_t(DimLen32(m_ncid, dims[1])) : 1;
}
