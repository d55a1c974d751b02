#pragma once
// The spreadsheet database service: a workbook opened through a connection text, its worksheets
// listed as tables ("Sheet1$"; names with blanks or punctuation in single quotes), and the cells
// of a whole sheet or of a cell range as texts.
//
// Queries: "select * from [Sheet1$]" (or the bare name without brackets) and
// "select * from [Sheet1$A2:C10]". Nothing else is accepted. A whole sheet is reported from A1
// to its last used row and column, so range texts name the sheet's real cells. A range keeps
// all its columns; its rows stop at the sheet's last used row.
//
// Cell texts: numbers in their shortest round-trip form ("1500", "0.1"), texts as stored (UTF-8),
// empty cells "" (XlsWorkbook.h says how dates, truth values and formulas read). The workbook is
// read by our own reader, which checks every size against the bytes present. Failures throw
// CDBServiceError; a file that is no readable workbook names itself and why ("it is no compound
// file", "its records do not end where the sheet ends ..."), a file of a format that is not read
// (DBS_FORMAT) says what it is and how to save it as .xls ("it is a workbook of Excel 2007 or later
// (.xlsx)..."). A damaged worksheet is refused when it is queried; the others still read.

#include "platform/Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VeltDBServiceNs {

/// Why the service failed.
enum EDBServiceError : int32_t {
    DBS_OPEN = 1,      ///< the workbook could not be opened or is not one
    DBS_PASSWORD = 2,  ///< the workbook is protected by a password
    DBS_QUERY = 3,     ///< the query is not one of the two forms, or names an unknown sheet
    DBS_NO_RESULT = 4, ///< a result was asked for before a query ran
    DBS_READ = 5,      ///< a cell could not be read
    DBS_NOT_OPEN = 6,  ///< Open was not called
    DBS_FORMAT = 7,    ///< the file is of a format that is not read (the text says how to save it as one)
};

class CDBServiceError : public plat::CException {
public:
    CDBServiceError(int32_t code, std::string text) : m_nCode(code), m_sText(std::move(text)) {}
    const char* what() const noexcept override { return m_sText.c_str(); }
    int32_t m_nCode;
    std::string m_sText;
};

class IVeltDBService {
public:
    IVeltDBService() = default;
    virtual ~IVeltDBService() = default;
    IVeltDBService(const IVeltDBService&) = delete;
    IVeltDBService& operator=(const IVeltDBService&) = delete;

    /// Opens the data source named at creation.
    virtual void Open() = 0;
    /// Closes the data source (also done by the destructor).
    virtual void Close() = 0;
    /// The number of tables of the open source.
    virtual int32_t GetNumTables() = 0;
    /// Runs a query; later calls refer to its result.
    virtual void ExecuteQuery(const std::string& sQuery) = 0;
    virtual void GetNumRows(int* pnRows) = 0;
    virtual void GetNumCols(int* pnCols) = 0;
    /// The name of the data source.
    virtual std::string GetDataSource() const = 0;
    /// The text of the last failure ("" when none).
    virtual std::string GetLastError() const = 0;
    /// After Open: why the texts of the source may not read right ("" when they do).
    virtual std::string GetWarning() const { return {}; }
    /// Appends the texts of the result's cells rows r0..r1, columns c0..c1 (0-based, inclusive),
    /// row by row, left to right; cells beyond the result are not appended.
    virtual void GetValues(int r0, int r1, int c0, int c1, std::vector<std::string>* plValues) = 0;
    /// Appends the names of the workbook's tables.
    virtual void GetSheetNames(std::vector<std::string>* plNames) = 0;
    /// Whether the source is open.
    virtual bool IsOpen() const = 0;
};

struct VeltDBServiceFactory {
    /// A new service for the connection text; the workbook is its "Data Source=" (the rest of the
    /// text after it).
    static std::unique_ptr<IVeltDBService> create(const std::string& sConnection);
};

/// The last 0-based column a worksheet can have (a cell record keeps its column in 16 bits).
constexpr int32_t kLastColumn = 0xFFFF;

/// The letters of a 0-based column: A..Z, then AA = 26 ... ZZ = 701, AAA = 702 ... as many letters
/// as the column needs (kLastColumn is CRXP).
std::string ColumnLetters(int32_t nCol);
/// A cell range text "A2:C10" into 0-based rows and columns; false unless the whole text is
/// column letters (up to kLastColumn), a row from 1, a colon, letters and a row, and the range is
/// not reversed.
bool ParseRangeText(const std::string& sText, int32_t& r0, int32_t& c0, int32_t& r1, int32_t& c1);
/// "A2:C10" from 0-based numbers.
std::string RangeText(int32_t r0, int32_t c0, int32_t r1, int32_t c1);

/// A parsed query: the sheet name (with its "$", without quotes or brackets) and the range
/// (whole sheet when bRange is false).
struct SQuery {
    std::string sSheet;
    bool bRange = false;
    int32_t r0 = 0, c0 = 0, r1 = 0, c1 = 0;
};
/// Parses one of the two query forms; false for anything else.
bool ParseQuery(const std::string& sQuery, SQuery& q);

/// What makes `bytes` an unsound workbook file before its worksheets are read ("" when it is
/// sound): a zip file (a workbook of Excel 2007 or later, an OpenDocument spreadsheet: the text says
/// how to save it as .xls), the compound-file header (signature, byte order, sector sizes), the
/// sector tables and the directory (every sector inside the file, no chain running in a circle,
/// names of at most 32 characters), the workbook stream (its chain covers its size) and its globals
/// (each record within the stream and at most 8224 bytes long, the lengths the format fixes, the
/// globals ending where the first sheet begins, the list of sheets).
std::string WorkbookFileFault(std::string_view bytes);

} // namespace VeltDBServiceNs
