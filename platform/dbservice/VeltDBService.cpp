#include "platform/dbservice/VeltDBService.h"

#include "platform/dbservice/XlsFormulaCells.h"

#include <freexl.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace VeltDBServiceNs {

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int32_t LetterValue(char c)
{
    return (c >= 'a' ? c - 'a' : c - 'A');
}

/// One cell reference of a range text at `pos`: 1 or 2 letters and a row number from 1.
bool ParseCell(const std::string& s, size_t& pos, int32_t& row, int32_t& col)
{
    size_t nLetters = 0;
    while (pos + nLetters < s.size() && IsLetter(s[pos + nLetters]))
        ++nLetters;
    if (nLetters < 1 || nLetters > 2)
        return false;
    col = nLetters == 1 ? LetterValue(s[pos]) : (LetterValue(s[pos]) + 1) * 26 + LetterValue(s[pos + 1]);
    pos += nLetters;
    if (pos >= s.size() || s[pos] < '0' || s[pos] > '9')
        return false;
    int32_t n = 0;
    const auto r = std::from_chars(s.data() + pos, s.data() + s.size(), n);
    if (r.ec != std::errc() || n < 1)
        return false;
    pos = static_cast<size_t>(r.ptr - s.data());
    row = n - 1;
    return true;
}

bool EqualNoCase(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

/// Needs quotes as a table name: anything but letters, digits, '_' and the closing '$'.
bool NeedsQuotes(const std::string& name)
{
    for (char c : name)
        if (!(IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || (unsigned char)c >= 0x80))
            return true;
    return false;
}

std::string NumberText(double d)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

uint32_t Le16(std::string_view b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8;
}

uint32_t Le32(std::string_view b, size_t at)
{
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;

/// The sectors of a compound file as its tables describe them.
class CCompoundWalk {
public:
    explicit CCompoundWalk(std::string_view b) : m_b(b) {}

    std::string Run()
    {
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

        // The directory, and in it the root (with the mini stream) and the workbook stream.
        std::string dir;
        if (!Stream(Le32(m_b, 0x30), SIZE_MAX, dir) || dir.size() < 128)
            return "its directory is damaged";
        int64_t root = -1, book = -1;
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
            if (type == 2 && book < 0 && (name == "Workbook" || name == "Book"))
                book = int64_t(e);
        }
        if (root < 0 || book < 0)
            return "it holds no workbook stream";
        const uint64_t size = Le32(dir, size_t(book) + 120);
        const uint32_t start = Le32(dir, size_t(book) + 116);
        std::string wb;
        if (size < 4096) {
            std::string mini, miniFat;
            if (!Stream(Le32(dir, size_t(root) + 116), Le32(dir, size_t(root) + 120), mini) ||
                !Stream(Le32(m_b, 0x3C), SIZE_MAX, miniFat) || !MiniStream(mini, miniFat, start, size, wb))
                return "its workbook stream is damaged";
        } else if (!Stream(start, size, wb)) {
            return "its workbook stream is damaged";
        }
        // The records of the workbook stream.
        for (size_t at = 0; at + 4 <= wb.size();) {
            const uint32_t len = Le16(wb, at + 2);
            if (len > 8224 || len > wb.size() - at - 4)
                return "a record of its workbook stream is damaged";
            at += 4 + len;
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

class CFreeXLService : public IVeltDBService {
public:
    explicit CFreeXLService(std::string sSource) : m_sSource(std::move(sSource)) {}
    ~CFreeXLService() override { Close(); }

    void Open() override
    {
        Close();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(m_sSource, ec))
            Fail(DBS_OPEN, "The workbook '" + m_sSource + "' is not a readable file");
        // The library trusts the file's tables and sizes: they are checked first.
        std::string bytes;
        {
            std::ifstream in(m_sSource, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!in.good() && !in.eof())
                Fail(DBS_OPEN, "The workbook '" + m_sSource + "' is not a readable file");
        }
        if (const std::string why = WorkbookFileFault(bytes); !why.empty())
            Fail(DBS_OPEN, "The file '" + m_sSource + "' is not a readable workbook: " + why);
        const void* h = nullptr;
        const int rc = freexl_open(m_sSource.c_str(), &h);
        if (rc != FREEXL_OK) {
            if (h)
                freexl_close(h);
            Fail(DBS_OPEN, "The file '" + m_sSource + "' is not a readable workbook");
        }
        m_h = h;
        {
            // The cell reader reports formula cells as empty: their cached results come from here.
            std::ifstream in(m_sSource, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            m_formulas = ReadFormulaResults(bytes);
        }
        unsigned int pw = 0;
        if (freexl_get_info(m_h, FREEXL_BIFF_PASSWORD, &pw) == FREEXL_OK && pw == FREEXL_BIFF_OBFUSCATED) {
            Close();
            Fail(DBS_PASSWORD, "The workbook is protected by a password");
        }
        unsigned int n = 0;
        if (freexl_get_info(m_h, FREEXL_BIFF_SHEET_COUNT, &n) != FREEXL_OK)
            n = 0;
        m_asSheets.clear();
        for (unsigned int i = 0; i < n && i <= 0xFFFF; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(m_h, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
                m_asSheets.emplace_back();
            else
                m_asSheets.emplace_back(name);
        }
    }
    void Close() override
    {
        if (m_h)
            freexl_close(m_h);
        m_h = nullptr;
        m_bResult = false;
        m_formulas.clear();
        m_pFormulas = nullptr;
    }
    int32_t GetNumTables() override { return static_cast<int32_t>(m_asSheets.size()); }
    void ExecuteQuery(const std::string& sQuery) override
    {
        RequireOpen();
        m_bResult = false;
        SQuery q;
        if (!ParseQuery(sQuery, q))
            Fail(DBS_QUERY, "The query is not understood: " + sQuery);
        std::string name = q.sSheet;
        if (name.empty() || name.back() != '$')
            Fail(DBS_QUERY, "'" + name + "' is not a worksheet");
        name.pop_back();
        size_t idx = m_asSheets.size();
        for (size_t i = 0; i < m_asSheets.size(); ++i)
            if (m_asSheets[i] == name) {
                idx = i;
                break;
            }
        if (idx == m_asSheets.size())
            Fail(DBS_QUERY, "The workbook has no worksheet '" + name + "'");
        if (freexl_select_active_worksheet(m_h, static_cast<unsigned short>(idx)) != FREEXL_OK)
            Fail(DBS_READ, "The worksheet '" + name + "' cannot be read");
        const auto formulas = m_formulas.find(name);
        m_pFormulas = formulas == m_formulas.end() ? nullptr : &formulas->second;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(m_h, &rows, &cols) != FREEXL_OK)
            Fail(DBS_READ, "The worksheet '" + name + "' cannot be read");
        m_nSheetRows = static_cast<int64_t>(rows);
        m_nSheetCols = static_cast<int64_t>(cols);
        if (q.bRange) {
            m_nRow0 = q.r0;
            m_nCol0 = q.c0;
            m_nCols = int64_t(q.c1) - q.c0 + 1;
            const int64_t lastRow = std::min<int64_t>(q.r1, m_nSheetRows - 1);
            m_nRows = lastRow >= q.r0 ? lastRow - q.r0 + 1 : 0;
        } else {
            m_nRow0 = m_nCol0 = 0;
            m_nRows = m_nSheetRows;
            m_nCols = m_nSheetCols;
        }
        m_bResult = true;
    }
    void GetNumRows(int* pnRows) override
    {
        RequireResult();
        if (pnRows)
            *pnRows = static_cast<int>(std::min<int64_t>(m_nRows, INT32_MAX));
    }
    void GetNumCols(int* pnCols) override
    {
        RequireResult();
        if (pnCols)
            *pnCols = static_cast<int>(std::min<int64_t>(m_nCols, INT32_MAX));
    }
    std::string GetDataSource() const override { return m_sSource; }
    std::string GetLastError() const override { return m_sLastError; }
    void GetValues(int r0, int r1, int c0, int c1, std::vector<std::string>* plValues) override
    {
        RequireResult();
        if (!plValues || r0 < 0 || c0 < 0)
            return;
        const int64_t lastRow = std::min<int64_t>(r1, m_nRows - 1);
        const int64_t lastCol = std::min<int64_t>(c1, m_nCols - 1);
        for (int64_t r = r0; r <= lastRow; ++r)
            for (int64_t c = c0; c <= lastCol; ++c)
                plValues->push_back(Cell(m_nRow0 + r, m_nCol0 + c));
    }
    void GetSheetNames(std::vector<std::string>* plNames) override
    {
        RequireOpen();
        if (!plNames)
            return;
        for (const auto& s : m_asSheets) {
            const std::string t = s + "$";
            plNames->push_back(NeedsQuotes(t) ? "'" + t + "'" : t);
        }
    }
    bool IsOpen() const override { return m_h != nullptr; }

private:
    [[noreturn]] void Fail(int32_t code, const std::string& text)
    {
        m_sLastError = text;
        throw CDBServiceError(code, text);
    }
    void RequireOpen()
    {
        if (!m_h)
            Fail(DBS_NOT_OPEN, "The workbook is not open");
    }
    void RequireResult()
    {
        RequireOpen();
        if (!m_bResult)
            Fail(DBS_NO_RESULT, "No query has run");
    }
    std::string Cell(int64_t r, int64_t c)
    {
        if (r >= m_nSheetRows || c >= m_nSheetCols || r > UINT32_MAX || c > 0xFFFF)
            return {};
        FreeXL_CellValue v{};
        const int rc =
            freexl_get_cell_value(m_h, static_cast<unsigned int>(r), static_cast<unsigned short>(c), &v);
        if (rc != FREEXL_OK)
            Fail(DBS_READ, "A cell of the worksheet cannot be read");
        switch (v.type) {
        case FREEXL_CELL_INT:
            return NumberText(v.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return NumberText(v.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return v.value.text_value ? std::string(v.value.text_value) : std::string();
        case FREEXL_CELL_NULL:
            if (m_pFormulas) {
                const auto it = m_pFormulas->find({uint32_t(r), uint32_t(c)});
                if (it != m_pFormulas->end())
                    return it->second;
            }
            return {};
        default:
            return {};
        }
    }

    std::string m_sSource;
    std::string m_sLastError;
    const void* m_h = nullptr;
    std::vector<std::string> m_asSheets;
    bool m_bResult = false;
    int64_t m_nSheetRows = 0, m_nSheetCols = 0;
    int64_t m_nRow0 = 0, m_nCol0 = 0, m_nRows = 0, m_nCols = 0;
    std::map<std::string, FormulaCells> m_formulas;
    const FormulaCells* m_pFormulas = nullptr;
};

} // namespace

std::unique_ptr<IVeltDBService> VeltDBServiceFactory::create(const std::string& sConnection)
{
    static const char kKey[] = "Data Source=";
    const size_t p = sConnection.find(kKey);
    std::string source = p == std::string::npos ? std::string() : sConnection.substr(p + sizeof kKey - 1);
    return std::make_unique<CFreeXLService>(std::move(source));
}

std::string ColumnLetters(int32_t nCol)
{
    if (nCol < 0)
        return "?";
    if (nCol < 26)
        return std::string(1, char('A' + nCol));
    return std::string{char('A' + nCol / 26 - 1), char('A' + nCol % 26)};
}

bool ParseRangeText(const std::string& s, int32_t& r0, int32_t& c0, int32_t& r1, int32_t& c1)
{
    size_t pos = 0;
    int32_t a = 0, b = 0, c = 0, d = 0;
    if (!ParseCell(s, pos, a, b) || pos >= s.size() || s[pos] != ':')
        return false;
    ++pos;
    if (!ParseCell(s, pos, c, d) || pos != s.size() || c < a || d < b)
        return false;
    r0 = a;
    c0 = b;
    r1 = c;
    c1 = d;
    return true;
}

std::string RangeText(int32_t r0, int32_t c0, int32_t r1, int32_t c1)
{
    return ColumnLetters(c0) + std::to_string(int64_t(r0) + 1) + ":" + ColumnLetters(c1) +
           std::to_string(int64_t(r1) + 1);
}

bool ParseQuery(const std::string& sQuery, SQuery& q)
{
    static const char kSelect[] = "select * from ";
    const size_t n = sizeof kSelect - 1;
    if (sQuery.size() <= n || !EqualNoCase(sQuery.substr(0, n), kSelect))
        return false;
    std::string ref = sQuery.substr(n);
    if (ref.front() == '[') {
        if (ref.size() < 2 || ref.back() != ']')
            return false;
        ref = ref.substr(1, ref.size() - 2);
    }
    if (ref.size() >= 2 && ref.front() == '\'' && ref.back() == '\'')
        ref = ref.substr(1, ref.size() - 2);
    const size_t dollar = ref.rfind('$');
    SQuery out;
    if (dollar == std::string::npos) {
        out.sSheet = ref;
    } else {
        out.sSheet = ref.substr(0, dollar + 1);
        const std::string range = ref.substr(dollar + 1);
        if (!range.empty()) {
            if (!ParseRangeText(range, out.r0, out.c0, out.r1, out.c1))
                return false;
            out.bRange = true;
        }
    }
    if (out.sSheet.empty())
        return false;
    q = out;
    return true;
}

std::string WorkbookFileFault(std::string_view bytes)
{
    return CCompoundWalk(bytes).Run();
}

} // namespace VeltDBServiceNs
