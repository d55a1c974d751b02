/*
 * Serves the worksheets of a workbook file as tables that can be queried by sheet or by cell
 * range. Open reads the whole file into memory and hands it to CXlsWorkbook; ExecuteQuery parses
 * the query, loads the named sheet if it is not the one already held, and sets a window of rows
 * and columns on it. The row and column counts and GetValues work on that window, so they need
 * Open and then a successful ExecuteQuery. Failures are recorded as the last error and thrown. The
 * free functions at the end convert between range texts, column letters and 0-based numbers.
 */
#include "platform/dbservice/VeltDBService.h"

#include "platform/dbservice/XlsWorkbook.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

namespace VeltDBServiceNs {

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Expects a letter: the test relies on the lower-case letters lying above the upper-case ones in
// ASCII.
int32_t LetterValue(char c)
{
    return (c >= 'a' ? c - 'a' : c - 'A');
}

/// One cell reference of a range text at `pos`: column letters (A = 0 ... Z, AA ... up to the last
/// column a sheet can have) and a row number from 1.
bool ParseCell(const std::string& s, size_t& pos, int32_t& row, int32_t& col)
{
    int64_t n1 = 0; // the column from 1
    size_t nLetters = 0;
    for (; pos + nLetters < s.size() && IsLetter(s[pos + nLetters]); ++nLetters) {
        n1 = n1 * 26 + LetterValue(s[pos + nLetters]) + 1;
        // Checked after each letter, so a long run of letters is refused before the number can
        // overflow.
        if (n1 > int64_t(kLastColumn) + 1)
            return false;
    }
    if (nLetters < 1)
        return false;
    col = int32_t(n1 - 1);
    pos += nLetters;
    // from_chars would accept a minus sign, so a digit is asked for first. It reports a number too
    // large for int32_t as an error, which is refused below together with row 0.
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

// Folds ASCII letters only; other bytes have to match exactly.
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
    // Bytes from 0x80 up count as ordinary characters, so a UTF-8 name with accented letters gets
    // no quotes for them.
    for (char c : name)
        if (!(IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$' || (unsigned char)c >= 0x80))
            return true;
    return false;
}

/// The workbook read by our reader: the worksheets listed at Open, one worksheet's cells held
/// at a time (the one the last query named).
class CXlsService : public IVeltDBService {
public:
    explicit CXlsService(std::string sSource) : m_sSource(std::move(sSource)) {}
    ~CXlsService() override { Close(); }

    void Open() override
    {
        // A reopened service starts from nothing, and any failure below leaves it closed.
        Close();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(m_sSource, ec))
            Fail(DBS_OPEN, "The workbook '" + m_sSource + "' is not a readable file");
        std::string bytes;
        {
            std::ifstream in(m_sSource, std::ios::binary);
            const uintmax_t size = std::filesystem::file_size(m_sSource, ec);
            // The size is compared with what a string can hold before it is narrowed to size_t for
            // the resize.
            if (!in || ec || size > bytes.max_size())
                Fail(DBS_OPEN, "The workbook '" + m_sSource + "' is not a readable file");
            bytes.resize(size_t(size));
            in.read(bytes.data(), std::streamsize(bytes.size()));
            // Keeps only the bytes that arrived, in case the file turned out shorter than its
            // reported size.
            bytes.resize(size_t(in.gcount()));
            if (in.bad())
                Fail(DBS_OPEN, "The workbook '" + m_sSource + "' is not a readable file");
        }
        // The workbook stays local until every check has passed; each Fail throws, so m_pBook
        // never holds one that was refused.
        auto book = std::make_unique<CXlsWorkbook>();
        if (const std::string why = book->Open(bytes); !why.empty()) {
            if (book->IsOtherFormat())
                Fail(DBS_FORMAT, "The file '" + m_sSource + "' cannot be imported: " + why);
            Fail(DBS_OPEN, "The file '" + m_sSource + "' is not a readable workbook: " + why);
        }
        if (book->IsProtected())
            Fail(DBS_PASSWORD, "The workbook is protected by a password");
        m_sWarning = book->Warning().empty() ? std::string()
                                             : "The texts of the workbook '" + m_sSource +
                                                   "' may not read right: " + book->Warning();
        m_pBook = std::move(book);
    }
    void Close() override
    {
        m_pBook.reset();
        m_sWarning.clear();
        // The result and the held sheet belong to the workbook just released. Forgetting the
        // sheet's index matters most: after a reopen the same index would otherwise pass for a
        // sheet already read.
        m_bResult = false;
        m_nSheet = -1;
        m_sheet = CXlsSheet();
    }
    int32_t GetNumTables() override
    {
        // Unlike GetSheetNames, this does not throw on a closed service but answers 0.
        return m_pBook ? static_cast<int32_t>(m_pBook->SheetNames().size()) : 0;
    }
    void ExecuteQuery(const std::string& sQuery) override
    {
        RequireOpen();
        // Cleared first, so a query that fails leaves no result, not even the previous one.
        m_bResult = false;
        SQuery q;
        if (!ParseQuery(sQuery, q))
            Fail(DBS_QUERY, "The query is not understood: " + sQuery);
        std::string name = q.sSheet;
        // ParseQuery also lets a name without "$" through; it is turned away here, because the
        // tables are listed with that ending.
        if (name.empty() || name.back() != '$')
            Fail(DBS_QUERY, "'" + name + "' is not a worksheet");
        name.pop_back();
        const auto& names = m_pBook->SheetNames();
        // The sheet name has to match exactly, including its case, though the "select" words may
        // be in any case.
        const auto found = std::find(names.begin(), names.end(), name);
        if (found == names.end())
            Fail(DBS_QUERY, "The workbook has no worksheet '" + name + "'");
        const int64_t idx = found - names.begin();
        if (idx != m_nSheet) {
            // The index is withdrawn before the read and set again only after it succeeds.
            // Otherwise a failed read could leave m_sheet half filled while a later query for the
            // old sheet took it as still held.
            m_nSheet = -1;
            if (const std::string why = m_pBook->ReadSheet(size_t(idx), m_sheet); !why.empty())
                Fail(DBS_READ,
                     "The worksheet '" + name + "' of the file '" + m_sSource + "' cannot be read: " + why);
            m_nSheet = idx;
        }
        if (q.bRange) {
            m_nRow0 = q.r0;
            m_nCol0 = q.c0;
            m_nCols = int64_t(q.c1) - q.c0 + 1;
            // For A2:C10 (rows 1 to 9) on a sheet with 6 used rows, the last row is min(9, 5) = 5
            // and the result has 5 rows and 3 columns. A range that starts below the used rows
            // gives 0 rows and keeps its columns.
            const int64_t lastRow = std::min<int64_t>(q.r1, m_sheet.Rows() - 1);
            m_nRows = lastRow >= q.r0 ? lastRow - q.r0 + 1 : 0;
        } else {
            m_nRow0 = m_nCol0 = 0;
            m_nRows = m_sheet.Rows();
            m_nCols = m_sheet.Cols();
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
    std::string GetWarning() const override { return m_sWarning; }
    void GetValues(int r0, int r1, int c0, int c1, std::vector<std::string>* plValues) override
    {
        RequireResult();
        if (!plValues || r0 < 0 || c0 < 0)
            return;
        // The window is 0-based and its ends are inclusive. An end past the result is pulled back,
        // and an empty result gives -1, which the next test turns into nothing appended.
        const int64_t lastRow = std::min<int64_t>(r1, m_nRows - 1);
        const int64_t lastCol = std::min<int64_t>(c1, m_nCols - 1);
        if (lastRow < r0 || lastCol < c0)
            return;
        // Window positions become sheet positions: after a query for A2:C10, result row 0 is sheet
        // row 1.
        m_sheet.AppendTexts(m_nRow0 + r0, m_nRow0 + lastRow, m_nCol0 + c0, m_nCol0 + lastCol, *plValues);
    }
    void GetSheetNames(std::vector<std::string>* plNames) override
    {
        RequireOpen();
        if (!plNames)
            return;
        for (const auto& s : m_pBook->SheetNames()) {
            const std::string t = s + "$";
            // The "$" goes inside the quotes, as ParseQuery expects it: a sheet "My Data" is
            // listed as 'My Data$'.
            plNames->push_back(NeedsQuotes(t) ? "'" + t + "'" : t);
        }
    }
    bool IsOpen() const override { return m_pBook != nullptr; }

private:
    // Never returns, so callers need no return after it. The text is stored before the throw and
    // stays until the next failure replaces it.
    [[noreturn]] void Fail(int32_t code, const std::string& text)
    {
        m_sLastError = text;
        throw CDBServiceError(code, text);
    }
    void RequireOpen()
    {
        if (!m_pBook)
            Fail(DBS_NOT_OPEN, "The workbook is not open");
    }
    void RequireResult()
    {
        // Asked first, so a closed service reports DBS_NOT_OPEN rather than a missing result.
        RequireOpen();
        if (!m_bResult)
            Fail(DBS_NO_RESULT, "No query has run");
    }

    std::string m_sSource;
    std::string m_sLastError;
    std::string m_sWarning;
    std::unique_ptr<CXlsWorkbook> m_pBook;
    CXlsSheet m_sheet;
    // Index in SheetNames() of the sheet that m_sheet holds, or -1 for none.
    int64_t m_nSheet = -1;
    bool m_bResult = false;
    // The window on m_sheet: its first row and column, 0-based, and its size; meaningful only
    // while m_bResult is true.
    int64_t m_nRow0 = 0, m_nCol0 = 0, m_nRows = 0, m_nCols = 0;
};

} // namespace

std::unique_ptr<IVeltDBService> VeltDBServiceFactory::create(const std::string& sConnection)
{
    static const char kKey[] = "Data Source=";
    // The key is matched in exactly this case, and all text after it is the path, semicolons
    // included. Without the key the path is empty and Open fails.
    const size_t p = sConnection.find(kKey);
    std::string source = p == std::string::npos ? std::string() : sConnection.substr(p + sizeof kKey - 1);
    return std::make_unique<CXlsService>(std::move(source));
}

std::string ColumnLetters(int32_t nCol)
{
    if (nCol < 0)
        return "?";
    std::string s;
    // Letters are digits from 1 to 26 with no zero, hence the n - 1 in both steps. For column 27,
    // n is 28: 27 % 26 gives "B", n becomes 1, and "A" goes in front, making "AB".
    for (int64_t n = int64_t(nCol) + 1; n > 0; n = (n - 1) / 26)
        s.insert(s.begin(), char('A' + (n - 1) % 26));
    return s;
}

bool ParseRangeText(const std::string& s, int32_t& r0, int32_t& c0, int32_t& r1, int32_t& c1)
{
    size_t pos = 0;
    int32_t a = 0, b = 0, c = 0, d = 0;
    if (!ParseCell(s, pos, a, b) || pos >= s.size() || s[pos] != ':')
        return false;
    ++pos;
    // The position has to be at the very end, so "A2:C10x" is refused. The caller's numbers are
    // written only after both cells have passed.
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
    // The rows are widened before 1 is added, so INT32_MAX does not overflow.
    return ColumnLetters(c0) + std::to_string(int64_t(r0) + 1) + ":" + ColumnLetters(c1) +
           std::to_string(int64_t(r1) + 1);
}

bool ParseQuery(const std::string& sQuery, SQuery& q)
{
    static const char kSelect[] = "select * from ";
    const size_t n = sizeof kSelect - 1;
    // The query has to be longer than the prefix, which also guarantees that `ref` has a first
    // character to look at below.
    if (sQuery.size() <= n || !EqualNoCase(sQuery.substr(0, n), kSelect))
        return false;
    std::string ref = sQuery.substr(n);
    if (ref.front() == '[') {
        if (ref.size() < 2 || ref.back() != ']')
            return false;
        ref = ref.substr(1, ref.size() - 2);
    }
    // Quotes come off only when they enclose the whole reference, range included: 'My
    // Data$A2:C10'.
    if (ref.size() >= 2 && ref.front() == '\'' && ref.back() == '\'')
        ref = ref.substr(1, ref.size() - 2);
    // The last "$" parts sheet from range, so a sheet name may hold one itself: "a$b$A1:B2" gives
    // "a$b$" and "A1:B2".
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
    // Refuses "[]" and "''", which leave nothing once their marks are removed.
    if (out.sSheet.empty())
        return false;
    q = out;
    return true;
}

} // namespace VeltDBServiceNs
