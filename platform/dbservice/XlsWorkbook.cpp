#include "platform/dbservice/XlsWorkbook.h"

#include "platform/Text.h"
#include "platform/dbservice/VeltDBService.h"

#include <iconv.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace VeltDBServiceNs {

namespace {

uint32_t Le16(std::string_view b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8;
}

uint32_t Le32(std::string_view b, size_t at)
{
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

double Le64Double(std::string_view b, size_t at)
{
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i)
        u = u << 8 | uint8_t(b[at + size_t(i)]);
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 32);
        if (y >= 'a' && y <= 'z')
            y = char(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

// ---- the compound file ------------------------------------------------------------------------

constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;

/// What a zip file at the start of `b` is, as the reason it is not read ("" when it is no zip).
std::string ZipWorkbookFault(std::string_view b)
{
    if (b.size() < 4 || b.substr(0, 4) != std::string_view("PK\x03\x04", 4))
        return {};
    // An OpenDocument file names its kind in its first entry, "mimetype".
    if (b.substr(0, 200).find("opendocument.spreadsheet") != std::string_view::npos)
        return "it is an OpenDocument spreadsheet (.ods). Only the older Excel format (.xls, Excel "
               "97-2003) is read: save the sheet in that format (in LibreOffice Calc File > Save As "
               "with the type \"Excel 97-2003 (.xls)\") and import that file";
    return "it is a workbook of Excel 2007 or later (.xlsx). Only the older Excel format (.xls, Excel "
           "97-2003) is read: save the workbook in that format (in Excel File > Save As with the type "
           "\"Excel 97-2003 Workbook (.xls)\") and import that file";
}

/// The sectors of a compound file as its tables describe them, and its workbook stream.
class CCompoundWalk {
public:
    explicit CCompoundWalk(std::string_view b) : m_b(b) {}

    /// "" and the workbook stream in `wb`, or what is wrong.
    std::string Run(std::string& wb)
    {
        wb.clear();
        if (std::string zip = ZipWorkbookFault(m_b); !zip.empty())
            return zip;
        static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (m_b.size() < 512 || m_b.substr(0, 8) != std::string_view(kSignature, 8))
            return "it is no compound file";
        const uint32_t major = Le16(m_b, 0x1A), shift = Le16(m_b, 0x1E);
        if (Le16(m_b, 0x1C) != 0xFFFE || !((major == 3 && shift == 9) || (major == 4 && shift == 12)) ||
            Le16(m_b, 0x20) != 6 || Le32(m_b, 0x38) != 4096)
            return "its header is damaged";
        m_nSector = size_t(1) << shift;
        if (m_b.size() < m_nSector)
            return "its header is damaged";
        m_nSectors = (m_b.size() - m_nSector + m_nSector - 1) / m_nSector;
        if (std::string e = ReadFat(); !e.empty())
            return e;

        // The directory, and in it the root (with the mini stream) and the workbook stream; a
        // BIFF8 "Workbook" is taken before a BIFF5 "Book".
        std::string dir;
        if (!Stream(Le32(m_b, 0x30), SIZE_MAX, dir) || dir.size() < 128)
            return "its directory is damaged";
        int64_t root = -1, book = -1, book5 = -1;
        for (size_t e = 0; e + 128 <= dir.size(); e += 128) {
            const uint32_t nameLen = Le16(dir, e + 64);
            const uint8_t type = uint8_t(dir[e + 66]);
            if (type == 0)
                continue;
            if (nameLen > 64 || nameLen % 2 != 0 || (type != 1 && type != 2 && type != 5))
                return "its directory is damaged";
            std::string name;
            for (size_t i = 0; i + 2 < nameLen; i += 2)
                name.push_back(Le16(dir, e + i) < 0x80 ? char(Le16(dir, e + i)) : '?');
            if (type == 5 && root < 0)
                root = int64_t(e);
            if (type == 2 && book < 0 && SameNoCase(name, "Workbook"))
                book = int64_t(e);
            if (type == 2 && book5 < 0 && SameNoCase(name, "Book"))
                book5 = int64_t(e);
        }
        if (book < 0)
            book = book5;
        if (root < 0 || book < 0)
            return "it holds no workbook stream";
        const uint64_t size = Le32(dir, size_t(book) + 120);
        const uint32_t start = Le32(dir, size_t(book) + 116);
        if (size < 4096) {
            std::string mini, miniFat;
            if (!Stream(Le32(dir, size_t(root) + 116), Le32(dir, size_t(root) + 120), mini) ||
                !Stream(Le32(m_b, 0x3C), SIZE_MAX, miniFat) || !MiniStream(mini, miniFat, start, size, wb))
                return "its workbook stream is damaged";
        } else if (!Stream(start, size, wb)) {
            return "its workbook stream is damaged";
        }
        return {};
    }

private:
    bool SectorInside(uint32_t sid) const { return sid < m_nSectors; }
    std::string_view Sector(uint32_t sid) const
    {
        const size_t at = (size_t(sid) + 1) * m_nSector;
        return m_b.substr(at, std::min(m_nSector, m_b.size() - at));
    }

    std::string ReadFat()
    {
        const uint32_t nFat = Le32(m_b, 0x2C);
        if (nFat > m_nSectors)
            return "its sector table is damaged";
        std::vector<uint32_t> fatSectors;
        for (size_t i = 0; i < 109 && fatSectors.size() < nFat; ++i)
            fatSectors.push_back(Le32(m_b, 0x4C + 4 * i));
        uint32_t next = Le32(m_b, 0x44);
        for (uint32_t n = 0; fatSectors.size() < nFat; ++n) {
            if (n > m_nSectors || !SectorInside(next) || Sector(next).size() < m_nSector)
                return "its sector table is damaged";
            const std::string_view s = Sector(next);
            for (size_t i = 0; i + 4 < m_nSector && fatSectors.size() < nFat; i += 4)
                fatSectors.push_back(Le32(s, i));
            next = Le32(s, m_nSector - 4);
        }
        for (uint32_t sid : fatSectors) {
            if (!SectorInside(sid) || Sector(sid).size() < m_nSector)
                return "its sector table is damaged";
            const std::string_view s = Sector(sid);
            for (size_t i = 0; i < m_nSector; i += 4)
                m_fat.push_back(Le32(s, i));
        }
        return {};
    }

    /// The bytes of the chain from `start` (at most `size`, which it must cover when given).
    bool Stream(uint32_t start, uint64_t size, std::string& out) const
    {
        out.clear();
        if (size != SIZE_MAX)
            out.reserve(size_t(std::min<uint64_t>(size, uint64_t(m_nSectors) * m_nSector)));
        size_t steps = 0;
        for (uint32_t sid = start; sid != kEndOfChain; sid = m_fat[sid]) {
            if (!SectorInside(sid) || sid >= m_fat.size() || ++steps > m_nSectors)
                return false;
            const std::string_view s = Sector(sid);
            out.append(s.substr(0, size_t(std::min<uint64_t>(s.size(), size - out.size()))));
            if (out.size() >= size)
                return true;
        }
        return size == SIZE_MAX || out.size() >= size;
    }

    bool MiniStream(const std::string& mini, const std::string& miniFat, uint32_t start, uint64_t size,
                    std::string& out) const
    {
        out.clear();
        const size_t nMini = mini.size() / 64, nEntries = miniFat.size() / 4;
        size_t steps = 0;
        for (uint32_t sid = start; out.size() < size; sid = Le32(miniFat, 4 * size_t(sid))) {
            if (sid == kEndOfChain || sid >= nMini || sid >= nEntries || ++steps > nMini)
                return false;
            out.append(mini, 64 * size_t(sid), size_t(std::min<uint64_t>(64, size - out.size())));
        }
        return true;
    }

    std::string_view m_b;
    size_t m_nSector = 512, m_nSectors = 0;
    std::vector<uint32_t> m_fat;
};

// ---- records ----------------------------------------------------------------------------------

constexpr uint16_t R_EOF = 0x000A, R_FILEPASS = 0x002F, R_DATEMODE = 0x0022, R_CONTINUE = 0x003C,
                   R_CODEPAGE = 0x0042, R_BOUNDSHEET = 0x0085, R_MULRK = 0x00BD, R_MULBLANK = 0x00BE,
                   R_RSTRING = 0x00D6, R_XF = 0x00E0, R_SST = 0x00FC, R_LABELSST = 0x00FD, R_BLANK = 0x0201,
                   R_NUMBER = 0x0203, R_LABEL = 0x0204, R_BOOLERR = 0x0205, R_FORMULA = 0x0006,
                   R_STRING = 0x0207, R_ARRAY = 0x0221, R_TABLE = 0x0236, R_RK = 0x027E, R_FORMAT = 0x041E,
                   R_SHRFMLA = 0x04BC, R_BOF = 0x0809;

constexpr uint16_t R_INDEX = 0x020B, R_DBCELL = 0x00D7, R_ROW = 0x0208;

/// The longest record body the format allows.
constexpr size_t kMaxRecord = 8224;

struct SRecord {
    uint16_t id = 0;
    size_t at = 0; // the record's header in the stream
    std::string_view body;
};

/// The records of the stream from a position, each one inside the stream and no longer than the
/// format allows.
class CRecords {
public:
    CRecords(std::string_view s, size_t pos) : m_s(s), m_pos(pos) {}
    /// False at the end of the stream and at a record that does not fit in it (then Damaged()).
    bool Next(SRecord& r)
    {
        if (m_bad || m_pos + 4 > m_s.size())
            return false;
        const size_t len = Le16(m_s, m_pos + 2);
        if (len > kMaxRecord || len > m_s.size() - m_pos - 4) {
            m_bad = true;
            return false;
        }
        r.id = uint16_t(Le16(m_s, m_pos));
        r.at = m_pos;
        r.body = m_s.substr(m_pos + 4, len);
        m_pos += 4 + len;
        return true;
    }
    /// The id of the next record, or -1 at the end.
    int32_t PeekId() const { return m_pos + 4 <= m_s.size() ? int32_t(Le16(m_s, m_pos)) : -1; }
    /// Where the next record starts.
    size_t Pos() const { return m_pos; }
    bool Damaged() const { return m_bad; }

private:
    std::string_view m_s;
    size_t m_pos;
    bool m_bad = false;
};

/// Whether a record id is one of the ranges the BIFF5 and BIFF8 records use (0x00xx to 0x02xx,
/// 0x04xx, 0x08xx, the chart records 0x10xx). Another one is met when a record's length is wrong
/// and the walk reads a record header in the middle of a record.
bool KnownRecordRange(uint16_t id)
{
    const uint32_t high = id >> 8;
    return high <= 0x02 || high == 0x04 || high == 0x08 || high == 0x10;
}

/// Whether a substream whose EOF record ended at `end` ends where it should: at `limit` (the next
/// substream's BOF or the stream's end), with nothing but zero bytes between.
bool EndsAt(std::string_view s, size_t end, size_t limit)
{
    if (end > limit || limit > s.size())
        return false;
    for (size_t i = end; i < limit; ++i)
        if (s[i] != 0)
            return false;
    return true;
}

/// Walks a substream from its BOF at `start` over its embedded substreams to its own EOF: the
/// position after that EOF, or SIZE_MAX when a record does not fit or the stream ends first.
size_t SubstreamEnd(std::string_view s, size_t start)
{
    CRecords recs(s, start);
    SRecord r;
    int64_t depth = 0;
    while (recs.Next(r)) {
        if (r.id == R_BOF)
            ++depth;
        else if (r.id == R_EOF && --depth == 0)
            return recs.Pos();
    }
    return SIZE_MAX;
}

/// Whether a cell's text holds a run of zero characters such as a lost part of the file leaves
/// where it lay inside a long text record (a zeroed sector): no spreadsheet puts one in a text.
bool HoldsLostPart(std::string_view text)
{
    static const std::string kRun(128, '\0');
    return text.find(kRun) != std::string_view::npos;
}

/// Whether a record id is that of a cell record (the records a row block's cell offsets point at).
bool IsCellRecord(uint16_t id)
{
    switch (id) {
    case R_NUMBER:
    case R_RK:
    case R_MULRK:
    case R_BLANK:
    case R_MULBLANK:
    case R_LABEL:
    case R_RSTRING:
    case R_LABELSST:
    case R_BOOLERR:
    case R_FORMULA:
        return true;
    default:
        return false;
    }
}

/// A worksheet's row index as the walk meets it: the DBCELL records the INDEX record names, and
/// per block of rows (the records since the previous DBCELL) its ROW records and its rows' first
/// cell records, checked against the block's DBCELL when the walk meets it.
class CRowBlocks {
public:
    void Indexed(size_t at)
    {
        m_indexed.push_back(at);
        m_bBlocks = true;
    }
    void Row(size_t at, uint32_t row)
    {
        m_rows.push_back({at, row});
        m_bBegun = true;
    }
    void Cell(size_t at, uint32_t row)
    {
        m_bBegun = true;
        if (!m_bBlocks) // a sheet without a row index keeps no positions
            return;
        if (m_firsts.empty() || m_firsts.back().row != row)
            m_firsts.push_back({at, row});
    }
    /// Whether the walk has reached the sheet's rows and cells.
    bool Begun() const { return m_bBegun; }

    /// Checks the DBCELL record at `at` (body `b`, at least 4 bytes) against its block and starts
    /// the next block: false when it does not describe the block.
    bool DbCell(size_t at, std::string_view b)
    {
        m_dbcells.push_back(at);
        const bool ok = Describes(at, b);
        m_rows.clear();
        m_firsts.clear();
        m_bBegun = m_bBlocks = true;
        return ok;
    }

    /// At the sheet's end: every DBCELL record the INDEX record names was met.
    bool IndexMatches() const
    {
        for (size_t p : m_indexed)
            if (!std::binary_search(m_dbcells.begin(), m_dbcells.end(), p))
                return false;
        return true;
    }

private:
    struct SAt {
        size_t at;
        uint32_t row;
    };

    /// Where the cells of each row of a block begin: a row's first cell record, or for a row
    /// without cells where the next row's cells begin (the DBCELL record after the last cell).
    class CRowStarts {
    public:
        CRowStarts(std::vector<SAt> firsts, size_t end) : m_end(end)
        {
            std::stable_sort(firsts.begin(), firsts.end(),
                             [](const SAt& a, const SAt& b) { return a.row < b.row; });
            m_firsts = std::move(firsts);
            // From the last row back: the earliest cell of a row at or after each one.
            for (size_t i = m_firsts.size(); i-- > 1;)
                m_firsts[i - 1].at = std::min(m_firsts[i - 1].at, m_firsts[i].at);
        }
        /// Where the cells of row `row` begin.
        size_t Of(uint32_t row) const
        {
            const auto it = Find(row);
            return it != m_firsts.end() ? it->at : m_end;
        }
        bool HasCells(uint32_t row) const
        {
            const auto it = Find(row);
            return it != m_firsts.end() && it->row == row;
        }

    private:
        std::vector<SAt>::const_iterator Find(uint32_t row) const
        {
            return std::lower_bound(m_firsts.begin(), m_firsts.end(), row,
                                    [](const SAt& a, uint32_t r) { return a.row < r; });
        }
        std::vector<SAt> m_firsts; // by row, each with the earliest start of its row or a later one
        size_t m_end;
    };

    /// The distance from `from` to `to` as a 16-bit offset gives it: a row's cells may be longer
    /// than an offset reaches, so an offset is the distance modulo 2^16.
    static uint32_t Offset16(size_t from, size_t to) { return uint32_t((to - from) & 0xFFFF); }

    /// The format's offsets: one per ROW record, naming where that row's cells begin, the first
    /// counted from the block's second ROW record, each later one from where the row before
    /// begins. Every row with cells has its ROW record; a row without cells may give 0.
    bool FormatNames(std::string_view b, size_t n, const CRowStarts& starts) const
    {
        if (n != m_rows.size())
            return false;
        std::vector<uint32_t> rows;
        for (const SAt& r : m_rows)
            rows.push_back(r.row);
        std::sort(rows.begin(), rows.end());
        for (const SAt& f : m_firsts)
            if (!std::binary_search(rows.begin(), rows.end(), f.row))
                return false;
        size_t from = m_rows.front().at + 20;
        for (size_t k = 0; k < n; ++k) {
            const uint32_t offset = Le16(b, 4 + 2 * k), row = m_rows[k].row;
            const size_t to = starts.Of(row);
            if (to >= from && Offset16(from, to) == offset)
                from = to;
            else if (offset != 0 || starts.HasCells(row))
                return false;
        }
        return true;
    }

    /// gnumeric's offsets: one per row of the block's 32 (up to the sheet's last row), from the
    /// first of them; the first names where the block's cells begin, counted from the block's
    /// first ROW record (its second when the block's first row has one), each later one k names
    /// where row k - 1 begins, counted back from there.
    bool GnumericNames(std::string_view b, size_t n, const CRowStarts& starts) const
    {
        const uint32_t first = m_rows.front().row & ~uint32_t(31);
        for (const SAt& f : m_firsts)
            if (f.row < first || f.row - first >= n)
                return false;
        const size_t begin = starts.Of(first);
        const uint32_t offset0 = Le16(b, 4);
        const size_t row0 = m_rows.front().at;
        if (!((begin >= row0 && Offset16(row0, begin) == offset0) ||
              (begin >= row0 + 20 && Offset16(row0 + 20, begin) == offset0)))
            return false;
        for (size_t k = 1; k < n; ++k)
            if (Offset16(starts.Of(first + uint32_t(k) - 1), begin) != Le16(b, 4 + 2 * k))
                return false;
        return true;
    }

    /// The DBCELL record gives how far back the block's first ROW record is, then a 16-bit
    /// offset per row. A block without rows points at nothing. Either way the offsets are
    /// counted (as the format does or as gnumeric does), each is taken against where its row's
    /// cells begin as the walk met them: a walk that lost cell records meets them elsewhere.
    bool Describes(size_t at, std::string_view b) const
    {
        const size_t n = (b.size() - 4) / 2;
        if (m_rows.empty())
            return n == 0;
        if (Le32(b, 0) > at || at - Le32(b, 0) != m_rows.front().at || n == 0)
            return false;
        if (m_firsts.empty()) // rows with formats alone: no cell to lose
            return true;
        const CRowStarts starts(m_firsts, at);
        return FormatNames(b, n, starts) || GnumericNames(b, n, starts);
    }

    std::vector<size_t> m_indexed, m_dbcells;
    std::vector<SAt> m_rows;   // the block's ROW records and their rows
    std::vector<SAt> m_firsts; // the first cell record of each run of a row's cells
    bool m_bBegun = false;     // rows or cells were met
    bool m_bBlocks = false;    // the sheet has a row index
};

/// 8-bit texts of a BIFF5 workbook in its code page.
class CCodePage {
public:
    explicit CCodePage(int32_t cp) : m_nCp(cp) {}
    std::string ToUtf8(std::string_view bytes) const
    {
        bool ascii = true;
        for (char c : bytes)
            ascii = ascii && uint8_t(c) < 0x80;
        if (ascii || Latin())
            return plat::Cp1252ToUtf8(bytes);
        iconv_t cd = iconv_open("UTF-8", IconvName().c_str());
        if (cd == iconv_t(-1))
            return plat::Cp1252ToUtf8(bytes);
        std::string in(bytes), out(bytes.size() * 4 + 4, '\0');
        char* pin = in.data();
        char* pout = out.data();
        size_t nin = in.size(), nout = out.size();
        const size_t rc = iconv(cd, &pin, &nin, &pout, &nout);
        iconv_close(cd);
        if (rc == size_t(-1))
            return plat::Cp1252ToUtf8(bytes);
        out.resize(out.size() - nout);
        return out;
    }
    /// Whether the texts can be read in this code page.
    bool Known() const
    {
        if (Latin())
            return true;
        iconv_t cd = iconv_open("UTF-8", IconvName().c_str());
        if (cd == iconv_t(-1))
            return false;
        iconv_close(cd);
        return true;
    }

private:
    /// Windows-1252 (32769 in the oldest workbooks) and plain ASCII.
    bool Latin() const { return m_nCp == 1252 || m_nCp == 32769 || m_nCp == 367 || m_nCp == 20127; }
    std::string IconvName() const
    {
        return m_nCp == 10000 || m_nCp == 32768 ? "MACINTOSH" : "CP" + std::to_string(m_nCp);
    }

    int32_t m_nCp;
};

/// A text that may run on from one record into the CONTINUE records after it: the characters
/// continue with an option byte of their own (8-bit or 16-bit), everything else simply goes on.
class CSegments {
public:
    void Add(std::string_view s) { m_seg.push_back(s); }
    bool Bytes(uint8_t* dst, size_t n)
    {
        for (size_t k = 0; k < n; ++k) {
            while (m_i < m_seg.size() && m_pos >= m_seg[m_i].size()) {
                ++m_i;
                m_pos = 0;
            }
            if (m_i >= m_seg.size())
                return false;
            dst[k] = uint8_t(m_seg[m_i][m_pos++]);
        }
        return true;
    }
    bool Skip(uint64_t n)
    {
        while (n > 0) {
            if (m_i >= m_seg.size())
                return false;
            const size_t left = m_seg[m_i].size() - m_pos;
            if (n <= left) {
                m_pos += size_t(n);
                return true;
            }
            n -= left;
            ++m_i;
            m_pos = 0;
        }
        return true;
    }
    /// `cch` characters, 16-bit when `wide` (until a new segment's option byte says otherwise).
    bool Chars(size_t cch, bool wide, std::u16string& out)
    {
        out.clear();
        for (size_t c = 0; c < cch; ++c) {
            if (m_i < m_seg.size() && m_pos >= m_seg[m_i].size()) {
                if (++m_i >= m_seg.size())
                    return false;
                m_pos = 0;
                uint8_t o = 0;
                if (!Bytes(&o, 1))
                    return false;
                wide = (o & 0x01) != 0;
            }
            uint8_t ch[2] = {0, 0};
            if (!Bytes(ch, wide ? 2 : 1))
                return false;
            out.push_back(char16_t(ch[0] | ch[1] << 8));
        }
        return true;
    }

private:
    std::vector<std::string_view> m_seg;
    size_t m_i = 0, m_pos = 0;
};

/// A BIFF8 unicode string at `pos` of one record: a length of `lenBytes` (1 or 2), the option
/// byte and the characters (8-bit ones are Latin-1). False when the record is too short.
bool UnicodeString(std::string_view b, size_t& pos, size_t lenBytes, std::string& out)
{
    if (pos + lenBytes + 1 > b.size())
        return false;
    const size_t cch = lenBytes == 1 ? uint8_t(b[pos]) : Le16(b, pos);
    const uint8_t opt = uint8_t(b[pos + lenBytes]);
    pos += lenBytes + 1;
    const size_t width = (opt & 0x01) ? 2 : 1;
    if (cch * width > b.size() - pos)
        return false;
    std::u16string u;
    u.reserve(cch);
    for (size_t i = 0; i < cch; ++i)
        u.push_back(width == 2 ? char16_t(Le16(b, pos + 2 * i)) : char16_t(uint8_t(b[pos + i])));
    pos += cch * width;
    out = plat::Utf16ToUtf8(u);
    return true;
}

/// A BIFF5 string at `pos`: a length of `lenBytes` (1 or 2) and the 8-bit characters.
bool ByteString(std::string_view b, size_t& pos, size_t lenBytes, const CCodePage& cp, std::string& out)
{
    if (pos + lenBytes > b.size())
        return false;
    const size_t cch = lenBytes == 1 ? uint8_t(b[pos]) : Le16(b, pos);
    pos += lenBytes;
    if (cch > b.size() - pos)
        return false;
    out = cp.ToUtf8(b.substr(pos, cch));
    pos += cch;
    return true;
}

/// The shared texts of an SST record and its CONTINUE records. A text cut off by the end of the
/// records is left out (a cell that names it is then damaged).
void ReadSharedTexts(CSegments& seg, CTextPool& pool)
{
    uint8_t head[8];
    if (!seg.Bytes(head, 8))
        return;
    const uint32_t nUnique =
        uint32_t(head[4]) | uint32_t(head[5]) << 8 | uint32_t(head[6]) << 16 | uint32_t(head[7]) << 24;
    std::u16string u;
    for (uint32_t k = 0; k < nUnique; ++k) { // each text takes at least 3 bytes: bounded by them
        uint8_t h[3];
        if (!seg.Bytes(h, 3))
            return;
        const size_t cch = size_t(h[0] | h[1] << 8);
        const uint8_t opt = h[2];
        uint8_t t[4] = {0, 0, 0, 0};
        uint64_t runs = 0, ext = 0;
        if (opt & 0x08) {
            if (!seg.Bytes(t, 2))
                return;
            runs = uint64_t(t[0] | t[1] << 8);
        }
        if (opt & 0x04) {
            if (!seg.Bytes(t, 4))
                return;
            ext = uint64_t(t[0]) | uint64_t(t[1]) << 8 | uint64_t(t[2]) << 16 | uint64_t(t[3]) << 24;
        }
        if (!seg.Chars(cch, (opt & 0x01) != 0, u))
            return;
        pool.Add(plat::Utf16ToUtf8(u));
        if (!seg.Skip(runs * 4 + ext))
            return;
    }
}

// ---- number formats and dates -----------------------------------------------------------------

enum EFormat : uint8_t { F_NUMBER, F_DATE, F_TIME, F_ELAPSED, F_DATETIME };

/// The built-in formats a workbook need not write: 14 to 17 dates, 18 to 21, 45 and 47 times, 46
/// an elapsed time, 22 a date and time; 27 to 36 and 50 to 58 the dates of East Asian locales.
EFormat BuiltinFormat(uint32_t id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return F_DATE;
    if ((id >= 18 && id <= 21) || id == 45 || id == 47)
        return F_TIME;
    if (id == 46)
        return F_ELAPSED;
    if (id == 22)
        return F_DATETIME;
    return F_NUMBER;
}

/// How a format text shows a number: by its date and time letters (y, m, d, h, s), leaving out
/// quoted text, escaped and padding characters, colours and locales in brackets, and AM/PM.
EFormat FormatTextKind(std::string_view f)
{
    bool date = false, time = false, elapsed = false, afterHour = false;
    for (size_t i = 0; i < f.size(); ++i) {
        char c = f[i];
        if (c == ';')
            break; // the first section (positive numbers) decides
        if (c == '"') {
            const size_t e = f.find('"', i + 1);
            i = e == std::string_view::npos ? f.size() : e;
            continue;
        }
        if (c == '\\' || c == '_' || c == '*') {
            ++i;
            continue;
        }
        if (c == '[') {
            const size_t e = f.find(']', i + 1);
            const std::string_view in = f.substr(i + 1, e == std::string_view::npos ? 0 : e - i - 1);
            if (!in.empty() &&
                (in[0] == 'h' || in[0] == 'H' || in[0] == 'm' || in[0] == 'M' || in[0] == 's' ||
                 in[0] == 'S') &&
                in.find_first_not_of(in[0]) == std::string_view::npos) {
                elapsed = true;
                afterHour = in[0] == 'h' || in[0] == 'H';
            }
            i = e == std::string_view::npos ? f.size() : e;
            continue;
        }
        if (SameNoCase(f.substr(i, 5), "AM/PM")) {
            i += 4;
            continue;
        }
        if (SameNoCase(f.substr(i, 3), "A/P")) {
            i += 2;
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c == 'y' || c == 'd') {
            date = true;
            afterHour = false;
        } else if (c == 'h') {
            time = true;
            afterHour = true;
        } else if (c == 's') {
            time = true;
        } else if (c == 'm') {
            size_t j = i;
            while (j < f.size() && (f[j] == 'm' || f[j] == 'M'))
                ++j;
            // Minutes after an hour or before seconds, months otherwise.
            size_t k = j;
            while (k < f.size() && (f[k] == ':' || f[k] == ' ' || f[k] == '.' || f[k] == '0'))
                ++k;
            const bool minutes = afterHour || (k < f.size() && (f[k] == 's' || f[k] == 'S'));
            (minutes ? time : date) = true;
            i = j - 1;
        }
    }
    if (date && time)
        return F_DATETIME;
    if (date)
        return F_DATE;
    if (elapsed)
        return F_ELAPSED;
    if (time)
        return F_TIME;
    return F_NUMBER;
}

/// The civil date of a count of days from 1970-01-01.
void CivilDate(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

std::string NumberText(double d)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

/// A number as the date or time its format shows, or as a number when it is no date.
std::string DateText(double v, uint8_t format, bool b1904)
{
    // 1900-01-01 to 9999-12-31 (the 1900 date system counts 1900-02-29, which never was).
    if (!(v >= 0 && v < (b1904 ? 2957003.0 : 2958466.0)))
        return NumberText(v);
    const int64_t secs = std::llround(v * 86400.0);
    const int64_t days = secs / 86400, tod = secs % 86400;
    char buf[64];
    if (format == F_ELAPSED) {
        std::snprintf(buf, sizeof buf, "%02lld:%02d:%02d", static_cast<long long>(secs / 3600),
                      int(secs / 60 % 60), int(secs % 60));
        return buf;
    }
    std::string timeText;
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(tod / 3600), int(tod / 60 % 60), int(tod % 60));
    timeText = buf;
    if (format == F_TIME)
        return timeText;
    int64_t y = 0;
    unsigned m = 0, d = 0;
    if (!b1904 && days == 60) {
        y = 1900;
        m = 2;
        d = 29;
    } else {
        // Days from 1970-01-01 of day 0: 1899-12-31 (1900 system, before the false leap day),
        // 1899-12-30 (after it), 1904-01-01 (1904 system).
        const int64_t base = b1904 ? -24107 : (days < 60 ? -25568 : -25569);
        CivilDate(base + days, y, m, d);
    }
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    return format == F_DATE ? std::string(buf) : std::string(buf) + " " + timeText;
}

double DecodeRk(uint32_t rk)
{
    double d;
    if (rk & 0x02) {
        d = double(int32_t(rk) >> 2);
    } else {
        const uint64_t u = uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&d, &u, sizeof d);
    }
    if (rk & 0x01)
        d /= 100.0;
    return d;
}

std::string CellName(uint32_t row, uint32_t col)
{
    return ColumnLetters(int32_t(col)) + std::to_string(uint64_t(row) + 1);
}

} // namespace

// ---- the text pool and the sheet --------------------------------------------------------------

uint32_t CTextPool::Add(std::string_view s)
{
    m_text.append(s);
    m_ends.push_back(m_text.size());
    return uint32_t(m_ends.size() - 1);
}

std::string_view CTextPool::Get(uint32_t i) const
{
    if (i >= m_ends.size())
        return {};
    const size_t b = i == 0 ? 0 : m_ends[i - 1];
    return std::string_view(m_text).substr(b, m_ends[i] - b);
}

std::string CXlsSheet::CellText(const SCell& c) const
{
    switch (c.kind) {
    case K_SHARED:
        return m_pShared ? std::string(m_pShared->Get(c.text)) : std::string();
    case K_TEXT:
        return std::string(m_texts.Get(c.text));
    case K_NUMBER:
    default:
        return c.format == F_NUMBER ? NumberText(c.number) : DateText(c.number, c.format, m_b1904);
    }
}

std::string CXlsSheet::Text(int64_t row, int64_t col) const
{
    if (row < 0 || col < 0 || row > 0xFFFF || col > 0xFFFF)
        return {};
    const uint32_t key = uint32_t(row) << 16 | uint32_t(col);
    const auto it = std::lower_bound(m_cells.begin(), m_cells.end(), key,
                                     [](const SCell& c, uint32_t k) { return c.key < k; });
    return it != m_cells.end() && it->key == key ? CellText(*it) : std::string();
}

void CXlsSheet::AppendTexts(int64_t r0, int64_t r1, int64_t c0, int64_t c1,
                            std::vector<std::string>& out) const
{
    if (r0 < 0 || c0 < 0 || r1 < r0 || c1 < c0)
        return;
    for (int64_t r = r0; r <= r1; ++r) {
        if (r > 0xFFFF) { // no cell lies there
            out.resize(out.size() + size_t(c1 - c0 + 1));
            continue;
        }
        const uint32_t first = uint32_t(r) << 16 | uint32_t(std::min<int64_t>(c0, 0xFFFF));
        auto it = std::lower_bound(m_cells.begin(), m_cells.end(), first,
                                   [](const SCell& c, uint32_t k) { return c.key < k; });
        for (int64_t c = c0; c <= c1; ++c) {
            const uint32_t key = uint32_t(r) << 16 | uint32_t(c);
            if (c <= 0xFFFF && it != m_cells.end() && it->key == key) {
                out.push_back(CellText(*it));
                ++it;
            } else {
                out.emplace_back();
            }
        }
    }
}

std::map<std::pair<uint32_t, uint32_t>, std::string> CXlsSheet::FormulaTexts() const
{
    std::map<std::pair<uint32_t, uint32_t>, std::string> out;
    for (const SCell& c : m_cells)
        if (c.formula)
            out[{c.key >> 16, c.key & 0xFFFF}] = CellText(c);
    return out;
}

// ---- the workbook -----------------------------------------------------------------------------

std::string WorkbookFileFault(std::string_view bytes)
{
    return CXlsWorkbook().Open(bytes);
}

std::string ReadWorkbookStream(std::string_view file, std::string& stream)
{
    return CCompoundWalk(file).Run(stream);
}

std::string CXlsWorkbook::Open(std::string_view file)
{
    *this = CXlsWorkbook();
    if (std::string e = CCompoundWalk(file).Run(m_stream); !e.empty()) {
        m_bOtherFormat = !ZipWorkbookFault(file).empty();
        return e;
    }
    static const char kDamagedRecord[] = "a record of its workbook stream is damaged";
    static const char kGlobalsEnd[] =
        "the records before its first sheet do not end where that sheet begins (a record's length is "
        "wrong)";
    CRecords recs(m_stream, 0);
    SRecord r;
    if (!recs.Next(r))
        return recs.Damaged() ? kDamagedRecord : "its workbook stream does not start as a workbook";
    if (r.id != R_BOF || r.body.size() < 4 || Le16(r.body, 2) != 0x0005)
        return "its workbook stream does not start as a workbook";
    const uint32_t version = Le16(r.body, 0);
    if (version != 0x0600 && version != 0x0500) {
        m_bOtherFormat = true;
        return "it is of an Excel version before 5.0, which is not read";
    }
    m_bBiff8 = version == 0x0600;
    m_pShared = std::make_shared<CTextPool>();
    std::map<uint32_t, uint8_t> formats; // the workbook's own number formats by index
    std::vector<uint32_t> xfFormatIds;
    CSegments sst;
    bool inSST = false, bSST = false;
    std::vector<std::pair<std::string, size_t>> sheets;
    std::vector<size_t> starts; // every sheet's BOF (charts, macro sheets and modules too)
    bool ended = false;
    while (recs.Next(r)) {
        if (!KnownRecordRange(r.id))
            return kGlobalsEnd;
        if (r.id == R_CONTINUE && inSST) {
            sst.Add(r.body);
            continue;
        }
        inSST = false;
        if (r.id == R_EOF) {
            if (!r.body.empty())
                return kGlobalsEnd;
            ended = true;
            break;
        }
        switch (r.id) {
        case R_FILEPASS:
            m_bProtected = true;
            return {};
        case R_CODEPAGE:
            if (r.body.size() != 2)
                return "the code page of the workbook is damaged";
            m_nCodePage = int32_t(Le16(r.body, 0));
            break;
        case R_DATEMODE:
            if (r.body.size() != 2)
                return "the date system of the workbook is damaged";
            m_b1904 = Le16(r.body, 0) == 1;
            break;
        case R_SST:
            if (m_bBiff8 && !bSST) {
                sst.Add(r.body);
                inSST = bSST = true;
            }
            break;
        case R_FORMAT: {
            if (r.body.size() < 3)
                return "a number format of the workbook is damaged";
            size_t pos = 2;
            std::string text;
            const bool ok = m_bBiff8 ? UnicodeString(r.body, pos, 2, text)
                                     : ByteString(r.body, pos, 1, CCodePage(m_nCodePage), text);
            if (!ok)
                return "a number format of the workbook is damaged";
            formats[Le16(r.body, 0)] = FormatTextKind(text);
            break;
        }
        case R_XF:
            if (r.body.size() != (m_bBiff8 ? 20u : 16u))
                return "a cell format of the workbook is damaged";
            xfFormatIds.push_back(Le16(r.body, 2));
            break;
        case R_BOUNDSHEET: {
            if (r.body.size() < 7)
                return "its list of sheets is damaged";
            const size_t offset = Le32(r.body, 0);
            const uint8_t kind = uint8_t(r.body[5]);
            size_t pos = 6;
            std::string name;
            const bool ok = m_bBiff8 ? UnicodeString(r.body, pos, 1, name)
                                     : ByteString(r.body, pos, 1, CCodePage(m_nCodePage), name);
            if (!ok)
                return "its list of sheets is damaged";
            // Every sheet with a substream of its own (in BIFF8 a module may have none).
            if (offset + 4 <= m_stream.size() && Le16(m_stream, offset) == R_BOF)
                starts.push_back(offset);
            if (kind == 0) // a worksheet (charts, macro sheets and modules hold no cells)
                sheets.emplace_back(std::move(name), offset);
            break;
        }
        default:
            break;
        }
    }
    if (recs.Damaged()) // a record that does not fit: the walk was shifted by one before it
        return kGlobalsEnd;
    if (!ended)
        return "its workbook stream ends before the end of its globals";
    // The sheets follow the globals one after the other: each ends where the next begins.
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    if (!starts.empty() && !EndsAt(m_stream, recs.Pos(), starts.front()))
        return kGlobalsEnd;
    for (size_t k = 0; k < starts.size(); ++k) {
        // A sheet that ends soundly before the next one listed, where another sheet begins: the
        // list leaves that one out. (A sheet that does not end soundly is its own fault.)
        const size_t limit = k + 1 < starts.size() ? starts[k + 1] : m_stream.size();
        const size_t end = starts[k] < m_stream.size() ? SubstreamEnd(m_stream, starts[k]) : SIZE_MAX;
        if (end < limit && !EndsAt(m_stream, end, limit) && end + 4 <= m_stream.size() &&
            Le16(m_stream, end) == R_BOF)
            return "its list of sheets leaves out the sheet at byte " + std::to_string(end) +
                   " of its workbook stream";
    }
    ReadSharedTexts(sst, *m_pShared);
    for (uint32_t id : xfFormatIds) {
        const auto it = formats.find(id);
        // A number format of the workbook's own (from 164 on) that it does not hold is General.
        m_xfFormat.push_back(it != formats.end() ? it->second : uint8_t(BuiltinFormat(id)));
    }
    for (auto& [name, offset] : sheets) {
        CRecords at(m_stream, offset);
        SRecord bof;
        if (offset >= m_stream.size() || !at.Next(bof) || bof.id != R_BOF || bof.body.size() < 4 ||
            Le16(bof.body, 2) != 0x0010)
            return "its list of sheets points at no worksheet for '" + name + "'";
        const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
        m_asNames.push_back(std::move(name));
        m_offsets.push_back(offset);
        m_limits.push_back(next != starts.end() ? *next : m_stream.size());
    }
    if (!m_bBiff8 && !CCodePage(m_nCodePage).Known())
        m_sWarning = "they are in code page " + std::to_string(m_nCodePage) +
                     ", which is not known here; they are read as Windows-1252, so letters beyond plain "
                     "ASCII may come out wrong";
    return {};
}

/// Walks one worksheet's records into its cells.
class CSheetReader {
    static constexpr const char* kWalkFault =
        "its records do not end where the sheet ends (a record's length is wrong)";
    static constexpr const char* kIndexFault =
        "its row index does not match its records (a record's length is wrong)";

public:
    CSheetReader(std::string_view stream, bool biff8, int32_t codePage, const std::vector<uint8_t>& xfFormat,
                 CXlsSheet& out)
        : m_s(stream), m_bBiff8(biff8), m_cp(codePage), m_xf(xfFormat), m_out(out)
    {}

    /// Reads the worksheet whose BOF is at `offset` and whose records end at `limit`.
    std::string Run(size_t offset, size_t limit, const CTextPool& shared)
    {
        CRecords recs(m_s, offset);
        SRecord r;
        recs.Next(r); // the worksheet's BOF, checked when the workbook was opened
        int depth = 0;
        bool pending = false; // a formula whose text result comes in the next STRING record
        uint32_t pendRow = 0, pendCol = 0;
        bool bIndex = false;
        CRowBlocks blocks;
        int64_t lastCell = -1; // the last cell met, row << 16 | column
        while (recs.Next(r) && recs.Pos() <= limit) {
            if (!KnownRecordRange(r.id))
                return kWalkFault;
            if (r.id == R_BOF) { // an embedded chart
                ++depth;
                continue;
            }
            if (r.id == R_EOF) {
                if (!r.body.empty())
                    return kWalkFault;
                if (depth-- > 0)
                    continue;
                // Bytes behind the last sheet belong to no sheet: other writers leave some there.
                if (limit < m_s.size() && !EndsAt(m_s, recs.Pos(), limit))
                    return kWalkFault;
                if (!blocks.IndexMatches())
                    return kIndexFault;
                return Finish();
            }
            if (depth > 0)
                continue;
            if (r.id == R_SHRFMLA || r.id == R_ARRAY || r.id == R_TABLE)
                continue; // between a formula and its text result
            if (r.id == R_STRING && pending) {
                pending = false;
                CSegments seg;
                seg.Add(r.body);
                while (recs.PeekId() == R_CONTINUE && recs.Next(r))
                    seg.Add(r.body);
                std::string text;
                if (!StringResult(seg, text) || HoldsLostPart(text))
                    return Damaged("the text result of the formula in " + CellName(pendRow, pendCol));
                AddText(pendRow, pendCol, text, true);
                continue;
            }
            pending = false;
            const std::string_view b = r.body;
            // Cell records of a fixed length have exactly that length.
            switch (r.id) {
            case R_NUMBER:
                if (b.size() != 14)
                    return Short(b);
                break;
            case R_RK:
            case R_LABELSST:
                if (b.size() != 10)
                    return Short(b);
                break;
            case R_BLANK:
                if (b.size() != 6)
                    return Short(b);
                break;
            case R_BOOLERR:
                if (b.size() != 8)
                    return Short(b);
                break;
            default:
                break;
            }
            if (IsCellRecord(r.id) && b.size() >= 4) {
                lastCell = int64_t(Le16(b, 0)) << 16 | Le16(b, 2);
                blocks.Cell(r.at, Le16(b, 0));
            }
            std::string fault;
            switch (r.id) {
            case 0x0000:
                // No record of these versions: four zero bytes before the rows are left alone;
                // among the rows and cells they are a damaged part of the file.
                if (!b.empty())
                    return kWalkFault;
                if (blocks.Begun())
                    return "its cell records break off" +
                           (lastCell < 0
                                ? ""
                                : " after " + CellName(uint32_t(lastCell >> 16), lastCell & 0xFFFF)) +
                           " in a run of zero bytes";
                break;
            case R_INDEX:
                // Reserved, the first row and the row after the last (32-bit in BIFF8), reserved,
                // then the positions of the DBCELL records.
                if (!bIndex) {
                    const size_t head = m_bBiff8 ? 16 : 12;
                    if (b.size() < head || (b.size() - head) % 4 != 0)
                        return Damaged("its row index (the INDEX record)");
                    for (size_t k = head; k < b.size(); k += 4)
                        blocks.Indexed(Le32(b, k));
                    bIndex = true;
                }
                break;
            case R_DBCELL:
                // How far back the block's first ROW record is, then the rows' cell offsets.
                if (b.size() < 4 || b.size() % 2 != 0)
                    return Damaged("a block of rows (its DBCELL record)");
                if (!blocks.DbCell(r.at, b))
                    return kIndexFault;
                break;
            case R_ROW:
                if (b.size() != 16)
                    return b.size() >= 2 ? Damaged("the record of row " + std::to_string(Le16(b, 0) + 1))
                                         : Damaged("a row record");
                blocks.Row(r.at, Le16(b, 0));
                break;
            case R_NUMBER:
                fault = AddNumber(Le16(b, 0), Le16(b, 2), Le16(b, 4), Le64Double(b, 6), false);
                break;
            case R_RK:
                fault = AddNumber(Le16(b, 0), Le16(b, 2), Le16(b, 4), DecodeRk(Le32(b, 6)), false);
                break;
            case R_MULRK: {
                if (b.size() < 12 || (b.size() - 6) % 6 != 0)
                    return Short(b);
                const uint32_t row = Le16(b, 0), first = Le16(b, 2), last = Le16(b, b.size() - 2);
                const size_t n = (b.size() - 6) / 6;
                if (last < first || last - first + 1 != n)
                    return Damaged("the cells " + CellName(row, first) + " onwards");
                for (size_t k = 0; k < n && fault.empty(); ++k)
                    fault = AddNumber(row, first + uint32_t(k), Le16(b, 4 + 6 * k),
                                      DecodeRk(Le32(b, 6 + 6 * k)), false);
                break;
            }
            case R_MULBLANK: {
                // Row, first column, a cell format per cell, last column.
                if (b.size() < 8 || b.size() % 2 != 0)
                    return Short(b);
                const uint32_t row = Le16(b, 0), first = Le16(b, 2), last = Le16(b, b.size() - 2);
                if (last < first || last - first + 1 != (b.size() - 6) / 2)
                    return Damaged("the cells " + CellName(row, first) + " onwards");
                break;
            }
            case R_LABEL:
            case R_RSTRING: {
                if (b.size() < 8)
                    return Short(b);
                size_t pos = 6;
                std::string text;
                bool ok = false;
                if (recs.PeekId() == R_CONTINUE) {
                    // A text longer than one record goes on in the CONTINUE records after it (as
                    // gnumeric writes BIFF5 texts of more than 2,072 characters).
                    CSegments seg;
                    seg.Add(b.substr(pos));
                    while (recs.PeekId() == R_CONTINUE && recs.Next(r))
                        seg.Add(r.body);
                    ok = StringResult(seg, text);
                } else {
                    ok = m_bBiff8 ? UnicodeString(b, pos, 2, text) : ByteString(b, pos, 2, m_cp, text);
                }
                if (!ok || HoldsLostPart(text))
                    return Damaged("the text of " + CellName(Le16(b, 0), Le16(b, 2)));
                AddText(Le16(b, 0), Le16(b, 2), text, false);
                break;
            }
            case R_LABELSST: {
                const uint32_t i = Le32(b, 6);
                if (i >= shared.Size())
                    return Damaged(CellName(Le16(b, 0), Le16(b, 2)) + ": the cell names shared text " +
                                   std::to_string(uint64_t(i) + 1) + " of a workbook that has " +
                                   std::to_string(shared.Size()));
                if (!shared.Get(i).empty())
                    Add(Le16(b, 0), Le16(b, 2), CXlsSheet::K_SHARED, 0, i, 0, false);
                break;
            }
            case R_BOOLERR:
                if (uint8_t(b[7]) == 0) // a truth value; an error value is no cell
                    AddNumber(Le16(b, 0), Le16(b, 2), 0, uint8_t(b[6]) != 0 ? 1.0 : 0.0, false, true);
                break;
            case R_FORMULA: {
                // Row, column, cell format, the result, options, reserved, and the formula's
                // length and tokens; more data may follow them.
                if (b.size() < 20 || b.size() < 20 + size_t(Le16(b, 18)))
                    return Short(b);
                const uint32_t row = Le16(b, 0), col = Le16(b, 2);
                if (uint8_t(b[12]) == 0xFF && uint8_t(b[13]) == 0xFF) {
                    switch (uint8_t(b[6])) {
                    case 0: // a text, in the STRING record that follows
                        pending = true;
                        pendRow = row;
                        pendCol = col;
                        break;
                    case 1:
                        AddNumber(row, col, 0, uint8_t(b[8]) != 0 ? 1.0 : 0.0, true, true);
                        break;
                    default: // an error value or an empty text
                        break;
                    }
                } else {
                    fault = AddNumber(row, col, Le16(b, 4), Le64Double(b, 6), true);
                }
                break;
            }
            case R_BLANK:
            default:
                break;
            }
            if (!fault.empty())
                return Damaged(fault);
        }
        return kWalkFault;
    }

private:
    bool StringResult(CSegments& seg, std::string& text)
    {
        uint8_t h[2];
        if (!seg.Bytes(h, 2))
            return false;
        const size_t cch = size_t(h[0] | h[1] << 8);
        std::u16string u;
        if (m_bBiff8) {
            uint8_t opt = 0;
            if (!seg.Bytes(&opt, 1) || !seg.Chars(cch, (opt & 0x01) != 0, u))
                return false;
            text = plat::Utf16ToUtf8(u);
            return true;
        }
        std::string bytes(cch, '\0');
        if (!seg.Bytes(reinterpret_cast<uint8_t*>(bytes.data()), cch))
            return false;
        text = m_cp.ToUtf8(bytes);
        return true;
    }
    std::string Short(std::string_view b)
    {
        return b.size() >= 4 ? Damaged("the cell record of " + CellName(Le16(b, 0), Le16(b, 2)))
                             : Damaged("a cell record");
    }
    std::string Damaged(const std::string& what) { return "it is damaged at " + what; }

    void Add(uint32_t row, uint32_t col, CXlsSheet::EKind kind, uint8_t format, uint32_t text, double number,
             bool formula)
    {
        CXlsSheet::SCell c;
        c.key = row << 16 | col;
        c.kind = kind;
        c.format = format;
        c.text = text;
        c.number = number;
        c.formula = formula;
        m_out.m_cells.push_back(c);
    }
    /// "" when the number is put, else where and why it cannot be.
    std::string AddNumber(uint32_t row, uint32_t col, uint32_t xf, double v, bool formula, bool truth = false)
    {
        // A cell format beyond the workbook's: the formats that say how it is shown were lost.
        if (!truth && xf >= m_xf.size() && !m_xf.empty())
            return CellName(row, col) + ": the cell names cell format " + std::to_string(xf + 1) +
                   " of a workbook that has " + std::to_string(m_xf.size());
        if (!std::isfinite(v))
            return {};
        const uint8_t format = truth || xf >= m_xf.size() ? uint8_t(F_NUMBER) : m_xf[xf];
        Add(row, col, CXlsSheet::K_NUMBER, format, 0, v, formula);
        return {};
    }
    void AddText(uint32_t row, uint32_t col, const std::string& text, bool formula)
    {
        if (!text.empty())
            Add(row, col, CXlsSheet::K_TEXT, 0, m_out.m_texts.Add(text), 0, formula);
    }
    std::string Finish()
    {
        auto& cells = m_out.m_cells;
        // A cell given twice keeps its last record.
        const auto byKey = [](const CXlsSheet::SCell& a, const CXlsSheet::SCell& b) { return a.key < b.key; };
        if (!std::is_sorted(cells.begin(), cells.end(), byKey))
            std::stable_sort(cells.begin(), cells.end(), byKey);
        size_t n = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (n > 0 && cells[n - 1].key == cells[i].key)
                cells[n - 1] = cells[i];
            else
                cells[n++] = cells[i];
        }
        cells.resize(n);
        cells.shrink_to_fit();
        for (const auto& c : cells) {
            m_out.m_nRows = std::max<int64_t>(m_out.m_nRows, int64_t(c.key >> 16) + 1);
            m_out.m_nCols = std::max<int64_t>(m_out.m_nCols, int64_t(c.key & 0xFFFF) + 1);
        }
        return {};
    }

    std::string_view m_s;
    bool m_bBiff8;
    CCodePage m_cp;
    const std::vector<uint8_t>& m_xf;
    CXlsSheet& m_out;
};

std::string CXlsWorkbook::ReadSheet(size_t i, CXlsSheet& out) const
{
    out = CXlsSheet();
    if (i >= m_offsets.size())
        return "it has no worksheet " + std::to_string(i + 1);
    out.m_pShared = m_pShared;
    out.m_b1904 = m_b1904;
    CSheetReader reader(m_stream, m_bBiff8, m_nCodePage, m_xfFormat, out);
    std::string e = reader.Run(m_offsets[i], m_limits[i], *m_pShared);
    if (!e.empty())
        out = CXlsSheet();
    return e;
}

} // namespace VeltDBServiceNs
