#pragma once
// The reader of Excel workbook files (.xls: a compound file whose workbook stream holds BIFF5 or
// BIFF8 records): the workbook stream, the globals (worksheet list, shared texts, number formats,
// date system, code page, password protection) and each worksheet's cells as texts.
//
// Every size, offset and count is taken from the bytes present and checked against them; a file
// that is damaged anywhere the reading goes gives a text saying what is wrong, never a partial
// reading. Record lengths are checked where the format fixes them (the cell records NUMBER, RK,
// LABELSST, BLANK and BOOLERR, ROW, XF, CODEPAGE, DATEMODE, EOF) and against what the record holds
// elsewhere (the run records MULRK and MULBLANK, texts, FORMULA, INDEX, DBCELL); records that may
// carry more than they need keep that freedom. The globals and every sheet must end with their EOF
// where the next sheet's BOF begins (or only zero bytes follow up to the stream's end), the row
// index (INDEX, DBCELL) must name records the walk met, each block's DBCELL the block's first ROW
// record and where its rows' cells begin (as the format counts the offsets, or as gnumeric does,
// each taken modulo 64 KiB against the place the walk met; a block without rows points at
// nothing), no run of zero bytes may stand among a sheet's rows and cells nor in a cell's text
// (a lost part of the file), and every number's cell format must be there: a record whose length
// is wrong shifts the walk, and a shifted walk that found its way back would otherwise leave cells
// out without a word. A cell format that names a number format the workbook does not hold shows
// its numbers as General. A damaged sheet leaves the others readable. Memory stays in proportion
// to the file: the stream, the shared texts and one worksheet's cells at a time.
//
// Cell texts: numbers in their shortest round-trip form ("1500", "0.1"); numbers shown as dates or
// times by their cell's number format as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" (an
// elapsed time such as [h]:mm:ss counts its hours past 24); texts as UTF-8 (a text longer than its
// record going on in the CONTINUE records after it); truth values "1" and "0"; a formula gives
// the result the workbook stored with it. Empty texts, error values and numbers that are not
// finite are no cell (read as empty).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VeltDBServiceNs {

/// Texts kept end to end in one block.
class CTextPool {
public:
    uint32_t Add(std::string_view s);
    std::string_view Get(uint32_t i) const;
    size_t Size() const { return m_ends.size(); }

private:
    std::string m_text;
    std::vector<size_t> m_ends;
};

/// One worksheet's cells, sorted by row and column.
class CXlsSheet {
public:
    /// Rows and columns from A1 to the last cell that holds something.
    int64_t Rows() const { return m_nRows; }
    int64_t Cols() const { return m_nCols; }
    size_t CellCount() const { return m_cells.size(); }
    /// The text of a cell ("" when it holds nothing).
    std::string Text(int64_t row, int64_t col) const;
    /// Appends the texts of rows r0..r1 and columns c0..c1 (inclusive), row by row.
    void AppendTexts(int64_t r0, int64_t r1, int64_t c0, int64_t c1, std::vector<std::string>& out) const;
    /// The cells that hold a formula's stored result, with their texts.
    std::map<std::pair<uint32_t, uint32_t>, std::string> FormulaTexts() const;

private:
    friend class CXlsWorkbook;
    friend class CSheetReader;
    enum EKind : uint8_t { K_NUMBER, K_SHARED, K_TEXT };
    struct SCell {
        uint32_t key = 0; // row << 16 | column
        EKind kind = K_NUMBER;
        uint8_t format = 0; // how a number is shown (EFormat of the reader)
        bool formula = false;
        uint32_t text = 0; // shared-text or own-text index
        double number = 0;
    };
    std::string CellText(const SCell& c) const;

    std::vector<SCell> m_cells;
    CTextPool m_texts;
    std::shared_ptr<const CTextPool> m_pShared;
    bool m_b1904 = false;
    int64_t m_nRows = 0, m_nCols = 0;
};

class CXlsWorkbook {
public:
    /// Reads the workbook file's bytes up to its worksheets: "" when that part is sound, else what
    /// makes it no readable workbook ("it is no compound file", ...). A workbook protected by a
    /// password is sound here and says so through IsProtected.
    std::string Open(std::string_view file);
    bool IsProtected() const { return m_bProtected; }
    /// After a failed Open: the file is of a format that is not read (a later workbook format, an
    /// OpenDocument spreadsheet, an Excel version before 5.0) rather than a damaged one.
    bool IsOtherFormat() const { return m_bOtherFormat; }
    /// The worksheets' names (UTF-8), in the workbook's order.
    const std::vector<std::string>& SheetNames() const { return m_asNames; }
    /// Why the texts of a workbook that opened may not read right ("" when they read right): a
    /// BIFF5 workbook in a code page that is not known here.
    const std::string& Warning() const { return m_sWarning; }
    /// Reads worksheet `i`: "" when it is sound, else what is wrong with it.
    std::string ReadSheet(size_t i, CXlsSheet& out) const;

private:
    std::string m_stream;
    bool m_bBiff8 = true;
    bool m_bProtected = false;
    bool m_bOtherFormat = false;
    bool m_b1904 = false;
    int32_t m_nCodePage = 1252;
    std::vector<std::string> m_asNames;
    std::vector<size_t> m_offsets; // each worksheet's BOF in the stream
    std::vector<size_t> m_limits;  // where each worksheet's records end: the next sheet's BOF
    std::string m_sWarning;
    std::vector<uint8_t> m_xfFormat; // how each cell format shows a number
    std::shared_ptr<CTextPool> m_pShared;
};

/// The workbook stream of a workbook file's bytes: "" with the stream in `stream`, or what makes
/// the file no readable workbook (the texts of WorkbookFileFault).
std::string ReadWorkbookStream(std::string_view file, std::string& stream);

} // namespace VeltDBServiceNs
