// The record checks of the workbook reader. Workbooks written by xlwt (one of them laid out in row
// blocks with INDEX and DBCELL records, one in BIFF5), gnumeric (row blocks, also empty ones) and
// LibreOffice read as xlrd reads them; a copy in which one record is one byte longer than it is
// (its length lies), a part of a sheet's cell records is zeroed or a record swallows the next
// row's first cell is refused, naming the sheet that holds the record, and leaves the other sheets
// as they were; a BIFF5 workbook in an unknown code page is read with a warning.

#include "ImpExpSupport.h"
#include "impexp/Biff.h"
#include "impexp/WorksheetImport.h"
#include "platform/UserHooks.h"
#include "platform/dbservice/XlsWorkbook.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>

namespace {

using namespace VeltDBServiceNs;

const std::string kData = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/";

uint32_t Get16(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8;
}

uint32_t Get32(const std::string& b, size_t at)
{
    return Get16(b, at) | Get16(b, at + 2) << 16;
}

void Put16(std::string& b, size_t at, uint32_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8 & 0xFF);
}

void Put32(std::string& b, size_t at, uint32_t v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

/// A record of a workbook stream: where its header is, its id and length, and its substream (0 the
/// globals, 1 the first sheet, ...).
struct SRec {
    size_t at;
    uint32_t id, len;
    int sub;
};

/// The records of a workbook stream up to its last EOF (the zero bytes after it are none).
std::vector<SRec> Records(const std::string& s)
{
    std::vector<SRec> out;
    int sub = -1, depth = 0;
    for (size_t at = 0; at + 4 <= s.size();) {
        const uint32_t id = Get16(s, at), len = Get16(s, at + 2);
        if (depth == 0 && id != 0x0809)
            break;
        if (id == 0x0809 && depth++ == 0)
            ++sub;
        out.push_back({at, id, len, sub});
        if (id == 0x000A)
            --depth;
        at += 4 + len;
    }
    return out;
}

/// The file's workbook stream, which xlwt writes in one run of sectors from byte 512 on (so that a
/// stream position p is the file's byte 512 + p).
std::string StreamOf(const std::string& file)
{
    std::string s;
    EXPECT_EQ(ReadWorkbookStream(file, s), "");
    EXPECT_EQ(file.substr(512, s.size()), s);
    return s;
}

/// The n-th record (from 0) of an id in a substream.
SRec Find(const std::vector<SRec>& recs, int sub, uint32_t id, int nth)
{
    for (const SRec& r : recs)
        if (r.sub == sub && r.id == id && nth-- == 0)
            return r;
    ADD_FAILURE() << "no record " << id << " in substream " << sub;
    return {0, 0, 0, -1};
}

/// Each sheet's cells as "row col text" lines, or "! fault" when it cannot be read; "" and the
/// sheets, or the fault of the whole workbook.
std::string ReadBook(const std::string& bytes, std::map<std::string, std::vector<std::string>>& sheets)
{
    sheets.clear();
    CXlsWorkbook book;
    if (std::string e = book.Open(bytes); !e.empty())
        return e;
    for (size_t i = 0; i < book.SheetNames().size(); ++i) {
        auto& lines = sheets[book.SheetNames()[i]];
        CXlsSheet sheet;
        if (std::string e = book.ReadSheet(i, sheet); !e.empty()) {
            lines.push_back("! " + e);
            continue;
        }
        for (int64_t r = 0; r < sheet.Rows(); ++r)
            for (int64_t c = 0; c < sheet.Cols(); ++c)
                if (std::string t = sheet.Text(r, c); !t.empty())
                    lines.push_back(std::to_string(r) + " " + std::to_string(c) + " " + t);
    }
    return {};
}

/// The cells xlrd reads, from a reference file of lines "<tag> <sheet> <row> <col> <n|t> <value>":
/// (tag, sheet, row, col) -> "n 1.5" or "t text".
std::map<std::tuple<std::string, std::string, int, int>, std::string> XlrdCells(const std::string& file)
{
    std::map<std::tuple<std::string, std::string, int, int>, std::string> out;
    std::ifstream in(kData + file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        std::string tag, sheet, kind, value;
        int r = 0, c = 0;
        ls >> tag >> sheet >> r >> c >> kind;
        std::getline(ls, value);
        out[{tag, sheet, r, c}] = kind + value;
    }
    return out;
}

/// The file offset of workbook stream byte `pos`: the stream's 512-byte sector that holds it lies in
/// one sector of the file, found by its bytes (npos when they are not unique).
size_t FileOffset(const std::string& file, const std::string& stream, size_t pos)
{
    const std::string sector = stream.substr(pos / 512 * 512, 512);
    const size_t at = file.find(sector, 512);
    if (at == std::string::npos || at % 512 != 0 || file.find(sector, at + 1) != std::string::npos)
        return std::string::npos;
    return at + pos % 512;
}

bool IsCell(uint32_t id)
{
    for (uint32_t c :
         {0x0006u, 0x00BDu, 0x00BEu, 0x00D6u, 0x00FDu, 0x0201u, 0x0203u, 0x0204u, 0x0205u, 0x027Eu})
        if (id == c)
            return true;
    return false;
}

// Cells taken away by a damaged part of the file: each whole sector of a sheet's rows and cells
// zeroed in turn (a lost disk block) in workbooks of every writer, with and without a row index,
// also in row blocks of more than 64 KiB, and a formula of a gnumeric sheet whose length swallows
// the first cell of the next row. The sheet is refused, the other sheets read as before.
TEST(WorkbookRecords, CellsADamagedPartOfTheFileTakesAwayAreRefused)
{
    int nZeroRuns = 0;
    for (const char* file : {"xls_gnumeric.xls", "xls_libreoffice.xls", "xls_records.xls",
                             "xls_records_index.xls", "xls_wide_gnumeric.xls", "xls_wide_biff7.xls",
                             "xls_wide_format_index.xls", "xls_long_text_biff7.xls"}) {
        SCOPED_TRACE(file);
        const std::string good = test::ReadFileBytes(kData + file);
        std::string stream;
        ASSERT_EQ(ReadWorkbookStream(good, stream), "");
        ASSERT_GE(stream.size(), 4096u); // in sectors of its own, not in the mini stream
        const std::vector<SRec> recs = Records(stream);
        std::map<std::string, std::vector<std::string>> before;
        ASSERT_EQ(ReadBook(good, before), "");
        CXlsWorkbook book;
        ASSERT_EQ(book.Open(good), "");
        const std::vector<std::string> names = book.SheetNames();
        int nSectors = 0;
        for (int sub = 1; sub <= int(names.size()); ++sub) {
            size_t first = SIZE_MAX, end = 0; // the sheet's rows and cells
            for (const SRec& r : recs)
                if (r.sub == sub && (r.id == 0x0208 || IsCell(r.id))) {
                    first = std::min(first, r.at);
                    end = r.at + 4 + r.len;
                }
            for (size_t at = (first + 511) / 512 * 512; first != SIZE_MAX && at + 512 <= end; at += 512) {
                SCOPED_TRACE(names[size_t(sub - 1)] + " at " + std::to_string(at));
                const size_t offset = FileOffset(good, stream, at);
                ASSERT_NE(offset, std::string::npos);
                std::string bad = good;
                bad.replace(offset, 512, 512, '\0');
                std::map<std::string, std::vector<std::string>> after;
                ASSERT_EQ(ReadBook(bad, after), "");
                for (size_t k = 0; k < names.size(); ++k) {
                    const auto& lines = after[names[k]];
                    if (int(k) + 1 != sub) {
                        EXPECT_EQ(lines, before[names[k]]) << names[k];
                        continue;
                    }
                    ASSERT_EQ(lines.size(), 1u);
                    ASSERT_EQ(lines[0].substr(0, 2), "! ");
                    nZeroRuns += lines[0].find("in a run of zero bytes") != std::string::npos;
                }
                ++nSectors;
            }
        }
        EXPECT_GT(nSectors, 0);
    }
    EXPECT_GT(nZeroRuns, 0);

    // The formula of the sample s5 in gnumeric's sheet "Late" takes in the cell record after it.
    std::string bytes = test::ReadFileBytes(kData + "xls_gnumeric.xls");
    std::string stream;
    ASSERT_EQ(ReadWorkbookStream(bytes, stream), "");
    const std::vector<SRec> recs = Records(stream);
    const SRec formula = Find(recs, 1, 0x0006, 4);
    ASSERT_EQ(Get16(stream, formula.at + 4), 45u); // row 46
    const size_t next = formula.at + 4 + formula.len;
    ASSERT_EQ(Get16(stream, next), 0x00FDu); // the name of s6 in A47
    const size_t offset = FileOffset(bytes, stream, formula.at + 2);
    ASSERT_NE(offset, std::string::npos);
    Put16(bytes, offset, formula.len + 4 + Get16(stream, next + 2));
    std::map<std::string, std::vector<std::string>> after;
    ASSERT_EQ(ReadBook(bytes, after), "");
    EXPECT_EQ(after["Late"], std::vector<std::string>{
                                 "! its row index does not match its records (a record's length is wrong)"});
    EXPECT_FALSE(after["Gap"].empty());
}

// A row's first cell lost where a row block holds more than 64 KiB of cells before it: its record
// id damaged into one that holds no cell (SST), past the first 64 KiB of gnumeric's block of 40
// spectra, and behind a row of texts longer than 64 KiB with gnumeric's row index and with the
// format's. The 16-bit cell offsets, taken modulo 64 KiB against where each row's cells begin,
// do not name the row's next cell: the sheet is refused, a workbook's other sheet reads as before.
TEST(WorkbookRecords, ARowsFirstCellLostPast64KiBOfItsRowBlockIsRefused)
{
    struct Case {
        const char* file;
        const char* sheet;
        uint32_t row; // from 0
    };
    const Case cases[] = {
        {"xls_wide_gnumeric.xls", "Spectra", 20},   {"xls_wide_biff7.xls", "Notes", 8},
        {"xls_wide_biff7.xls", "Notes", 20},        {"xls_wide_format_index.xls", "Notes", 8},
        {"xls_wide_format_index.xls", "Notes", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " row " + std::to_string(c.row + 1));
        std::string bytes = test::ReadFileBytes(kData + c.file);
        std::string stream;
        ASSERT_EQ(ReadWorkbookStream(bytes, stream), "");
        std::map<std::string, std::vector<std::string>> before, after;
        ASSERT_EQ(ReadBook(bytes, before), "");
        const std::vector<SRec> recs = Records(stream);
        const int sub = c.sheet == std::string("Spectra") ? 1 : int(before.size());
        size_t first = SIZE_MAX, blockStart = SIZE_MAX; // the row's first cell, its block's first ROW
        for (const SRec& r : recs) {
            if (r.sub != sub)
                continue;
            if (r.id == 0x00D7)
                blockStart = SIZE_MAX;
            else if (r.id == 0x0208 && blockStart == SIZE_MAX)
                blockStart = r.at;
            else if (IsCell(r.id) && Get16(stream, r.at + 4) == c.row) {
                first = r.at;
                break;
            }
        }
        ASSERT_NE(first, SIZE_MAX);
        ASSERT_GT(first - blockStart, 0x10000u);
        const size_t offset = FileOffset(bytes, stream, first);
        ASSERT_NE(offset, std::string::npos);
        Put16(bytes, offset, 0x00FC);
        ASSERT_EQ(ReadBook(bytes, after), "");
        for (const auto& [name, lines] : before) {
            if (name != c.sheet)
                EXPECT_EQ(after[name], lines) << name;
            else
                EXPECT_EQ(after[name], std::vector<std::string>{"! its row index does not match its records "
                                                                "(a record's length is wrong)"});
        }
    }
}

// The format's offset of a row without cells may be 0 instead of where the next row's cells
// begin (the next row then counts from the row with cells before): the blank rows 16 and 17 of
// the sheet "Notes" so given read as before.
TEST(WorkbookRecords, AFormatOffsetOfZeroForARowWithoutCellsReads)
{
    std::string bytes = test::ReadFileBytes(kData + "xls_wide_format_index.xls");
    std::string stream;
    ASSERT_EQ(ReadWorkbookStream(bytes, stream), "");
    std::map<std::string, std::vector<std::string>> before, after;
    ASSERT_EQ(ReadBook(bytes, before), "");
    ASSERT_GT(before["Notes"].size(), 1u); // read, not refused
    const SRec dbcell = Find(Records(stream), 1, 0x00D7, 0);
    const size_t k15 = dbcell.at + 8 + 2 * 15; // rows 16 to 18
    ASSERT_NE(Get16(stream, k15), 0u);         // from row 15's first cell to where row 18's begin
    ASSERT_EQ(Get16(stream, k15 + 2), 0u);
    ASSERT_EQ(Get16(stream, k15 + 4), 0u);
    std::string offsets = stream.substr(k15, 6);
    Put16(offsets, 4, Get16(offsets, 0));
    Put16(offsets, 0, 0);
    std::vector<size_t> at;
    for (size_t i = 0; i < offsets.size(); ++i) {
        at.push_back(FileOffset(bytes, stream, k15 + i));
        ASSERT_NE(at.back(), std::string::npos);
    }
    for (size_t i = 0; i < offsets.size(); ++i)
        bytes[at[i]] = offsets[i];
    ASSERT_EQ(ReadBook(bytes, after), "");
    EXPECT_EQ(after, before);
}

/// What an import of the file through the dialog with the sheet chosen shows, with its result.
struct SImport {
    int32_t result = 0;
    std::string message;
    unsigned type = 0;
    size_t calls = 0;
};

SImport Import(const std::string& path, const std::string& sheet)
{
    test::ScriptedHooks hooks;
    CBiffImpExpHandler h;
    h.DirectChooser().m_sSheet = sheet;
    ie_test::CRecordingTarget target;
    SImport out;
    out.result = h.DoImportFile(path, &target);
    if (!hooks.boxes.empty()) {
        out.message = hooks.boxes.back().text;
        out.type = hooks.boxes.back().type;
    }
    out.calls = target.calls.size();
    return out;
}

// The workbooks of every writer at hand read as xlrd reads them, and every sheet imports without a
// box: xlwt's (laid out in row blocks by our script, and in BIFF5), gnumeric's (a sheet whose cells
// start at row 41, one with 96 blank rows between its cells, an empty one: row blocks without rows
// in the row index), LibreOffice's, and LibreOffice's with a cell format that names a number format
// the workbook does not hold (General, as xlrd takes it). Wide tables: 40 spectra of 255
// wavelengths and a sheet of long text rows, by gnumeric (BIFF8, and BIFF5 where one row of texts
// is more than 64 KiB, also with its row index counted as the format counts it) and LibreOffice:
// row blocks of more than 64 KiB of cells, whose 16-bit cell offsets wrap. gnumeric's BIFF5 texts
// of more than 2,072 characters go on in CONTINUE records and read whole, as gnumeric reads them
// back (xlrd keeps their first 2,072 characters).
TEST(WorkbookRecords, WorkbooksOfEveryWriterReadAsXlrdReadsThem)
{
    struct Case {
        const char* file;
        const char* tag;
        const char* reference;
        const char* sheet = nullptr; // the one sheet of the reference the workbook holds
    };
    const Case cases[] = {
        {"xls_records.xls", "plain", "xls_records_xlrd.txt"},
        {"xls_records_index.xls", "plain", "xls_records_xlrd.txt"},
        {"xls_records_biff5.xls", "biff5", "xls_records_xlrd.txt"},
        {"xls_gnumeric.xls", "gnumeric", "xls_writers_xlrd.txt"},
        {"xls_libreoffice.xls", "libreoffice", "xls_writers_xlrd.txt"},
        {"xls_format_lost.xls", "lost", "xls_writers_xlrd.txt"},
        {"xls_wide_gnumeric.xls", "wide", "xls_wide_xlrd.txt"},
        {"xls_wide_libreoffice.xls", "wide", "xls_wide_xlrd.txt"},
        {"xls_wide_biff7.xls", "wide", "xls_wide_xlrd.txt", "Notes"},
        {"xls_wide_format_index.xls", "wide", "xls_wide_xlrd.txt", "Notes"},
        {"xls_long_text_biff7.xls", "long", "xls_long_text_gnumeric.txt"},
    };
    for (const auto& [file, tag, reference, only] : cases) {
        SCOPED_TRACE(file);
        auto ref = XlrdCells(reference);
        std::erase_if(ref, [only = only](const auto& line) {
            return only != nullptr && std::get<1>(line.first) != only;
        });
        ASSERT_FALSE(ref.empty());
        std::map<std::tuple<std::string, int, int>, std::string> mine;
        std::map<std::string, std::vector<std::string>> sheets;
        CXlsWorkbook book;
        ASSERT_EQ(book.Open(test::ReadFileBytes(kData + file)), "");
        EXPECT_EQ(book.Warning(), "");
        for (size_t i = 0; i < book.SheetNames().size(); ++i) {
            CXlsSheet sheet;
            ASSERT_EQ(book.ReadSheet(i, sheet), "");
            for (int64_t r = 0; r < sheet.Rows(); ++r)
                for (int64_t c = 0; c < sheet.Cols(); ++c)
                    if (std::string t = sheet.Text(r, c); !t.empty())
                        mine[{book.SheetNames()[i], int(r), int(c)}] = t;
        }
        size_t n = 0;
        for (const auto& [key, x] : ref) {
            if (std::get<0>(key) != tag)
                continue;
            ++n;
            const auto [t, sheet, r, c] = key;
            SCOPED_TRACE(sheet + " " + std::to_string(r) + "," + std::to_string(c));
            const auto it = mine.find({sheet, r, c});
            ASSERT_NE(it, mine.end());
            double d = 0;
            if (x[0] == 'n') {
                ASSERT_TRUE(IsNumber(it->second, &d)) << it->second;
                EXPECT_EQ(d, std::stod(x.substr(2)));
            } else {
                EXPECT_EQ(it->second, x.substr(2));
            }
        }
        EXPECT_GT(n, 0u);
        EXPECT_EQ(mine.size(), n); // and no cell that xlrd does not read
        for (const std::string& name : book.SheetNames()) {
            SCOPED_TRACE(name);
            const SImport got = Import(kData + file, name + "$");
            EXPECT_EQ(got.result, IMPEXP_OK);
            EXPECT_EQ(got.message, "");
        }
    }
}

// Every record of three xlwt workbooks made one byte longer in turn: a record of the globals
// makes the workbook unreadable, one of a sheet makes that sheet unreadable and no other.
TEST(WorkbookRecords, EveryRecordOneByteLongerIsRefusedAndTheOtherSheetsReadAsBefore)
{
    for (const char* file : {"xls_records.xls", "xls_records_index.xls", "xls_kinds.xls"}) {
        SCOPED_TRACE(file);
        const std::string good = test::ReadFileBytes(kData + file);
        const std::vector<SRec> recs = Records(StreamOf(good));
        std::map<std::string, std::vector<std::string>> before;
        ASSERT_EQ(ReadBook(good, before), "");
        CXlsWorkbook book;
        ASSERT_EQ(book.Open(good), "");
        const std::vector<std::string> names = book.SheetNames(); // all worksheets, in the stream's order
        ASSERT_EQ(names.size(), size_t(recs.back().sub));
        int nBad = 0;
        for (const SRec& r : recs) {
            std::string bad = good;
            Put16(bad, 512 + r.at + 2, r.len + 1);
            std::map<std::string, std::vector<std::string>> after;
            const std::string fault = ReadBook(bad, after);
            const std::string where = "record " + std::to_string(r.id) + " at " + std::to_string(r.at);
            if (r.sub == 0) {
                nBad += fault.empty();
                EXPECT_NE(fault, "") << where;
                continue;
            }
            ASSERT_EQ(fault, "") << where;
            for (size_t k = 0; k < names.size(); ++k) {
                const auto& lines = after[names[k]];
                if (int(k) + 1 == r.sub) {
                    const bool refused = lines.size() == 1 && lines[0][0] == '!';
                    nBad += !refused;
                    EXPECT_TRUE(refused) << where;
                } else {
                    nBad += lines != before[names[k]];
                    EXPECT_EQ(lines, before[names[k]]) << where << " in " << names[k];
                }
            }
            if (nBad > 5)
                break;
        }
    }
}

// Bytes behind the last sheet's EOF (within the stream, where xlwt leaves zeros) belong to no
// sheet: other writers leave other bytes there, and every sheet reads as before.
TEST(WorkbookRecords, BytesBehindTheLastSheetLeaveEverySheetAsItWas)
{
    const std::string good = test::ReadFileBytes(kData + "xls_records.xls");
    const std::string stream = StreamOf(good);
    const std::vector<SRec> recs = Records(stream);
    const size_t end = recs.back().at + 4 + recs.back().len;
    ASSERT_LT(end + 8, stream.size());
    std::map<std::string, std::vector<std::string>> before, after;
    ASSERT_EQ(ReadBook(good, before), "");
    std::string bad = good;
    for (size_t i = 0; i < 8; ++i)
        bad[512 + end + i] = char(0x5A);
    ASSERT_EQ(ReadBook(bad, after), "");
    EXPECT_EQ(after, before);
}

// A record made one byte longer (or a row index changed) and what the import says of it: a cell
// record of a fixed length names its cell, a record the reader does not read shifts the walk,
// which then does not end where the sheet ends.
TEST(WorkbookRecords, ARecordOneByteLongerIsRefusedNamingItsSheet)
{
    const char* kNames[] = {"", "Values", "Dates", "Texts"};
    const std::string kWalk = "its records do not end where the sheet ends (a record's length is wrong)";
    const std::string kGlobals = "the records before its first sheet do not end where that sheet begins (a "
                                 "record's length is wrong)";
    using Damage = std::function<void(std::string & file, size_t body)>;
    struct Case {
        const char* file;
        int sub;
        uint32_t id;
        int nth;
        std::string fault;
        Damage damage = nullptr; // none: the record is one byte longer
    };
    const Case cases[] = {
        {"xls_records.xls", 1, 0x00FD, 0, "it is damaged at the cell record of A1"}, // LABELSST
        {"xls_records.xls", 1, 0x0203, 0, "it is damaged at the cell record of F2"}, // NUMBER
        {"xls_records.xls", 1, 0x027E, 0, "it is damaged at the cell record of G3"}, // RK
        {"xls_records.xls", 1, 0x0201, 0, "it is damaged at the cell record of G2"}, // BLANK
        {"xls_records.xls", 1, 0x0205, 0, "it is damaged at the cell record of G1"}, // BOOLERR
        {"xls_records.xls", 1, 0x00BD, 0, "it is damaged at the cell record of B1"}, // MULRK
        {"xls_records.xls", 1, 0x00BE, 0, "it is damaged at the cell record of H1"}, // MULBLANK
        {"xls_records.xls", 1, 0x0208, 1, "it is damaged at the record of row 2"},   // ROW
        {"xls_records.xls", 1, 0x000C, 0, kWalk},                                    // CALCCOUNT
        {"xls_records.xls", 2, 0x0014, 0, kWalk},                                    // HEADER
        {"xls_records.xls", 2, 0x023E, 0, kWalk},                                    // WINDOW2
        {"xls_records.xls", 2, 0x000A, 0, kWalk},                                    // EOF
        {"xls_records.xls", 3, 0x000A, 0, kWalk}, // the last EOF, zero bytes after it
        {"xls_records.xls", 0, 0x00E0, 0, "a cell format of the workbook is damaged"}, // XF
        {"xls_records.xls", 0, 0x0042, 0, "the code page of the workbook is damaged"}, // CODEPAGE
        {"xls_records.xls", 0, 0x009C, 0, kGlobals},                                   // FNGROUPCOUNT
        {"xls_records.xls", 0, 0x041E, 0, kGlobals},                                   // FORMAT
        {"xls_records.xls", 0, 0x0085, 0, kGlobals},                                   // BOUNDSHEET
        {"xls_records.xls", 0, 0x000A, 0, kGlobals},                                   // EOF
        {"xls_records_index.xls", 1, 0x020B, 0, "it is damaged at its row index (the INDEX record)"},
        {"xls_records_index.xls", 2, 0x00D7, 0, "it is damaged at a block of rows (its DBCELL record)"},
        {"xls_records_index.xls", 1, 0x020B, 0,
         "its row index does not match its records (a record's length is wrong)",
         [](std::string& f, size_t body) {
             Put32(f, body + 16, Get32(f, body + 16) + 1);
         }}, // a DBCELL position
        {"xls_records_index.xls", 3, 0x00D7, 0,
         "its row index does not match its records (a record's length is wrong)",
         [](std::string& f, size_t body) {
             Put32(f, body, Get32(f, body) + 20);
         }}, // the first ROW's distance
        {"xls_records_index.xls", 2, 0x00D7, 0,
         "its row index does not match its records (a record's length is wrong)",
         [](std::string& f, size_t body) {
             Put16(f, body + 4 + 2 * 3, Get16(f, body + 4 + 2 * 3) + 2);
         }}, // the offset of the fourth row's first cell
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + kNames[c.sub] + " " + std::to_string(c.id));
        std::string bytes = test::ReadFileBytes(kData + c.file);
        const SRec r = Find(Records(StreamOf(bytes)), c.sub, c.id, c.nth);
        if (c.damage)
            c.damage(bytes, 512 + r.at + 4);
        else
            Put16(bytes, 512 + r.at + 2, r.len + 1);
        const std::string path = dir.File("lie.xls");
        test::WriteFileBytes(path, bytes);
        const SImport got = Import(path, c.sub > 0 ? std::string(kNames[c.sub]) + "$" : "");
        EXPECT_EQ(got.result, IMPEXP_FAILED);
        EXPECT_EQ(got.calls, 0u);
        const std::string head = c.sub > 0 ? "The worksheet '" + std::string(kNames[c.sub]) +
                                                 "' of the file '" + path + "' cannot be read: "
                                           : "The file '" + path + "' is not a readable workbook: ";
        EXPECT_NE(got.message.find(head + c.fault), std::string::npos) << got.message;
        // The other sheets of a workbook whose sheet is damaged still import; a damaged first sheet
        // is named in a warning when the dialog opens on the next one.
        for (int k = 1; k <= 3 && c.sub > 0; ++k)
            if (k != c.sub) {
                SCOPED_TRACE(kNames[k]);
                const SImport other = Import(path, std::string(kNames[k]) + "$");
                EXPECT_EQ(other.result, IMPEXP_OK);
                EXPECT_EQ(other.message, c.sub == 1 ? head + c.fault : "");
                if (c.sub == 1) {
                    EXPECT_EQ(other.type, unsigned(plat::MB_OK | plat::MB_ICONWARNING));
                }
                EXPECT_GT(other.calls, 0u);
            }
    }
}

// A BIFF5 workbook whose code page is not known: a warning with OK says that its texts may not
// read right, and the import goes on.
TEST(WorkbookRecords, AnUnknownBiff5CodePageIsAWarningAndTheImportGoesOn)
{
    const std::string good = test::ReadFileBytes(kData + "xls_records_biff5.xls");
    const SRec cp = Find(Records(StreamOf(good)), 0, 0x0042, 0);
    test::TempDir dir;
    struct Case {
        uint32_t codePage;
        const char* warning; // nullptr: none
        const char* text;    // the cell A1 as it arrives (nullptr: not checked)
    };
    const Case cases[] = {
        {1251, nullptr, "T 0 0 Привет, мир"},
        {1250, nullptr, nullptr}, // another known one
        {12345, "may not read right: they are in code page 12345, which is not known here", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        std::string bytes = good;
        Put16(bytes, 512 + cp.at + 4, c.codePage);
        const std::string path = dir.File("biff5.xls");
        test::WriteFileBytes(path, bytes);
        test::ScriptedHooks hooks;
        CBiffImpExpHandler h;
        h.DirectChooser().m_bSamNames = h.DirectChooser().m_bVarNames = false;
        ie_test::CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(path, &target), IMPEXP_OK);
        if (c.warning) {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text.rfind("The texts of the workbook '" + path + "' " + c.warning, 0),
                      0u)
                << hooks.boxes[0].text;
            EXPECT_EQ(hooks.boxes[0].type & plat::MB_TYPEMASK, unsigned(plat::MB_OK));
        } else {
            EXPECT_TRUE(hooks.boxes.empty());
        }
        // The numbers arrive whatever the code page.
        ASSERT_EQ(target.calls.size(), 4u);
        if (c.text) {
            EXPECT_EQ(target.calls[0], c.text);
        }
        EXPECT_EQ(target.calls[1], "V 0 1 2.25");
        EXPECT_EQ(target.calls[3], "V 1 1 42");
    }
}

} // namespace
