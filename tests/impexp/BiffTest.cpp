// Spreadsheet clipboard formats: RK numbers, BIFF streams of every version read into a target,
// damaged and protected streams, the BIFF and XlTable writers and round trips, and the streams
// checked against an independent reader (tests/reference/impexp_biff.py).

#include "ImpExpSupport.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "impexp/Biff.h"
#include "impexp/TableImportTarget.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace ie_test;

namespace {

// The low byte goes first and bits above 16 are dropped, so W16(0x0809) is the bytes 09 08. W32,
// F64, Rec and Cell all build on it, which makes every hand-written stream in these tests
// little-endian whatever the host.
std::string W16(uint32_t v)
{
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}

std::string W32(uint32_t v)
{
    // The low half comes first: 0x3FF00001 becomes 01 00 F0 3F.
    return W16(v & 0xFFFF) + W16(v >> 16);
}

std::string F64(double d)
{
    // The bits of the double are copied, not converted, and written low word first: 1.0 ends in F0
    // 3F.
    uint64_t u = std::bit_cast<uint64_t>(d);
    return W32(uint32_t(u)) + W32(uint32_t(u >> 32));
}

std::string Rec(uint16_t id, const std::string& body)
{
    // The length counts the body alone, not the four header bytes, so Eof() is 0A 00 00 00. It is
    // taken from the body as given; a test that needs a false length writes the header by hand
    // with W16.
    return W16(id) + W16(uint32_t(body.size())) + body;
}

std::string Bof5()
{
    return Rec(0x0809, W16(0x0500) + W16(0x0010) + W32(0));
}

std::string Dim5(uint32_t r0, uint32_t r1, uint32_t c0, uint32_t c1)
{
    // The end row and end column are one past the last: Dim5(2, 4, 1, 6) spans rows 2 to 3 and
    // columns 1 to 5. Rows are 16 bits wide here, while the BIFF8 streams below write them with
    // W32.
    return Rec(0x0200, W16(r0) + W16(r1) + W16(c0) + W16(c1) + W16(0));
}

std::string Cell(uint32_t r, uint32_t c)
{
    // Row, column and a two-byte attribute field open the cell records from version 3 on. Version
    // 2 has three attribute bytes instead, so its test writes them out itself.
    return W16(r) + W16(c) + W16(0);
}

std::string Eof()
{
    return Rec(0x000A, "");
}

// Runs one stream through the reader and returns the calls the target received, in order. A
// damaged stream makes DoImportClipboard throw, and the exception passes straight through to the
// caller, so neither pCode nor the check below is reached then.
std::vector<std::string> Read(const std::string& stream, int32_t* pCode = nullptr)
{
    CBiffImpExpHandler h;
    plat::CMemFile f{std::string_view(stream)};
    CRecordingTarget t(IMPORT_PASTE);
    int32_t code = h.DoImportClipboard(&f, &t);
    if (pCode)
        *pCode = code;
    // After a normal return the target must not be left with an import still open.
    EXPECT_FALSE(t.m_bImportStarted);
    return t.calls;
}

} // namespace

TEST(Biff, DecodeRK)
{
    struct Case {
        uint32_t rk;
        double value;
    };
    // Bit 0 means divide by 100 and bit 1 means the upper 30 bits are a signed integer; without
    // bit 1 they are the top bits of a double. So (12345 << 2) | 3 is 12345 / 100 = 123.45, and
    // 0x3FF00001 is the double 1.0 divided by 100. The -7 case checks that the shift keeps the
    // sign.
    const Case cases[] = {
        {(12345u << 2) | 3u, 123.45}, {(5u << 2) | 2u, 5.0}, {uint32_t(-7 * 4) | 2u, -7.0},
        {0x3FF00000u, 1.0},           {0x3FF00001u, 0.01},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DecodeRK(c.rk), c.value) << c.rk;
}

TEST(Biff, CellsRelativeToTheDimensionsOrigin)
{
    test::ScriptedHooks hooks;
    // The dimensions start at row 2, column 1, and that origin is subtracted from each address:
    // the RK at (2, 1) arrives as 0 0. The MULRK holds one attribute and one RK for each column
    // from 3 to 5, giving columns 2 to 4. The number 99 sits between the chart's BEGIN and END and
    // must not appear, nor may the 5 at row 1, which lies above the origin.
    std::string s =
        Bof5() + Dim5(2, 4, 1, 6) + Rec(0x0208, std::string(16, '\0')) // a ROW record
        + Rec(0x027E, Cell(2, 1) + W32((12345u << 2) | 3u))            // RK at B3
        + Rec(0x00BD, W16(2) + W16(3) + W16(0) + W32((1u << 2) | 2u) + W16(0) + W32((2u << 2) | 2u) + W16(0) +
                          W32((3u << 2) | 2u) + W16(5))                                // MULRK D3:F3
        + Rec(0x1033, "") + Rec(0x0203, Cell(3, 1) + F64(99)) + Rec(0x1034, "")        // a chart
        + Rec(0x0204, Cell(3, 2) + W16(4) + "Temp") + Rec(0x0203, Cell(1, 1) + F64(5)) // above
        + Rec(0x0201, Cell(3, 5)) + Rec(0x0205, Cell(3, 4) + W16(1))                   // BOOLERR: skipped
        + Rec(0x0006, Cell(3, 3) + std::string("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8) + W16(0)) + Eof();
    // Calls are expected in stream order, not sorted by cell, so the E at column 4 comes before
    // the B at column 2. The last record's result bytes end in FF FF and are therefore not read as
    // a double; they yield the boolean 1.
    std::vector<std::string> expect = {"V 0 0 123.45", "V 0 2 1", "V 0 3 2", "V 0 4 3",
                                       "T 1 1 Temp",   "E 1 4",   "B 1 2 1"};
    EXPECT_EQ(Read(s), expect);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST(Biff, EmptyTopLeftAndVersion2)
{
    test::ScriptedHooks hooks;
    // No record fills cell (0, 0), and no call is expected for it. The text has a one-byte length,
    // 6, and its byte B0 must come out as the UTF-8 pair C2 B0. The literal is split before "C"
    // because a hex escape takes all the hex digits that follow, and C is one.
    std::string s = Rec(0x0009, W16(0) + W16(0x10)) + Rec(0x0000, W16(0) + W16(2) + W16(0) + W16(2)) +
                    Rec(0x0002, W16(0) + W16(1) + std::string(3, '\0') + W16(7)) +
                    Rec(0x0004, W16(1) + W16(0) + std::string(3, '\0') +
                                    "\x06Temp\xB0"
                                    "C") +
                    Eof();
    std::vector<std::string> expect = {"V 0 1 7", "T 1 0 Temp\xC2\xB0"
                                                  "C"};
    EXPECT_EQ(Read(s), expect);
}

TEST(Biff, DamagedAndProtectedStreams)
{
    test::ScriptedHooks hooks;
    struct Case {
        std::string stream;
        int32_t cause;
    };
    // The password case is otherwise a complete stream, so the protection record alone must stop
    // it. The short number has 8 body bytes where 14 are needed. The last case promises 200 bytes
    // and supplies 3, which counts as the end of the file rather than as corrupt data.
    const Case cases[] = {
        {Bof5() + Rec(0x002F, W32(0)) + Rec(0x0203, Cell(0, 0) + F64(1)) + Eof(), IMPEXP_PASSWORD},
        {Bof5() + Rec(0x0203, Cell(0, 0) + "\x01\x02") + Eof(), IMPEXP_CORRUPT},      // too short
        {Bof5() + Rec(0x00FD, Cell(0, 0) + W32(0)) + Eof(), IMPEXP_CORRUPT},          // LABELSST before 8
        {Bof5() + Rec(0x1034, "") + Eof(), IMPEXP_CORRUPT},                           // END without BEGIN
        {Bof5() + Rec(0x0203, Cell(0, 0) + F64(1)), plat::CFileException::endOfFile}, // no EOF
        {Bof5() + W16(0x0203) + W16(200) + "abc", plat::CFileException::endOfFile},   // body past the end
    };
    for (const Case& c : cases) {
        try {
            Read(c.stream);
            // Reached only when Read returns normally; without it a stream that is wrongly
            // accepted would pass unnoticed.
            ADD_FAILURE() << "no exception for cause " << c.cause;
        } catch (const plat::CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
    }
    // Starts at -1 so that the 0 below proves the code was really set. Text that is no BIFF stream
    // at all takes another path than the cases above: no exception, no calls, just a message.
    int32_t code = -1;
    EXPECT_TRUE(Read("not a spreadsheet", &code).empty());
    EXPECT_EQ(code, 0);
    // The hooks have been in place since the start of the test, so exactly one box also means that
    // none of the damaged streams above showed one.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "The data is using an unknown format or has been corrupted.");
}

TEST(Biff, WorkbookStreamWithSharedStrings)
{
    test::ScriptedHooks hooks;
    // Globals with an SST whose second string runs on into a CONTINUE record as UTF-16.
    std::string sst = W32(3) + W32(2) + W16(3) + std::string("\0abc", 4) + W16(4) + std::string("\0de", 3);
    // A continued string starts again with its own flag byte. Here it is 1, so the two characters
    // still owed are read as 16-bit units although the first two were single bytes.
    std::string cont = std::string("\x01", 1) + W16(0x00B0) + W16('C');
    std::string globals = Rec(0x0809, W16(0x0600) + W16(0x0005) + std::string(12, '\0')) + Rec(0x00FC, sst) +
                          Rec(0x003C, cont) + Eof();
    // The cells refer to the shared strings by zero-based index: 1 gives the continued string and
    // 0 gives "abc". Index 9 lies beyond the two strings and is expected as an empty cell, not as
    // an error.
    std::string sheet = Rec(0x0809, W16(0x0600) + W16(0x0010) + std::string(12, '\0')) +
                        Rec(0x0200, W32(0) + W32(2) + W16(0) + W16(2) + W16(0)) +
                        Rec(0x00FD, Cell(0, 1) + W32(1)) + Rec(0x00FD, Cell(1, 0) + W32(0)) +
                        Rec(0x00FD, Cell(1, 1) + W32(9)) + Eof();
    std::vector<std::string> expect = {"T 0 1 de\xC2\xB0"
                                       "C",
                                       "T 1 0 abc", "E 1 1"};
    EXPECT_EQ(Read(globals + sheet), expect);
    CBiffImpExpHandler h;
    plat::CMemFile f{std::string_view(globals + sheet)};
    CSize size;
    ASSERT_TRUE(h.GetClipboardSize(&f, &size));
    EXPECT_EQ(size.cx, 2);
    EXPECT_EQ(size.cy, 2);
}

namespace {

/// A table of 2 samples by 3 variables: numbers, a missing value and a category "Temp°C"/"cold".
std::unique_ptr<CRawData> SpreadTable()
{
    auto t = MakeTable(3, 2);
    // Variables and samples are numbered from 1, so this is the last of the three variables.
    CVarProps* cat = t->GetXVarProps(3);
    cat->SetDataType(DT_CATEGORY);
    cat->SetVarLevelType(VL_N_LEVEL);
    cat->AddCatLevel("Temp\xC2\xB0"
                     "C");
    cat->AddCatLevel("cold");
    CMatrix* m = t->GetRawDataMatrix();
    const int32_t p = m->GetStartPln();
    m->SetValue(1.5f, 1, 1, p);
    m->SetValue(-2.0f, 2, 1, p);
    // A category cell holds the zero-based index of its level: 0 is the degree text and 1, set
    // below, is "cold".
    m->SetValue(0.0f, 3, 1, p);
    m->SetValue(fMissing, 1, 2, p);
    m->SetValue(1234.5f, 2, 2, p);
    m->SetValue(1.0f, 3, 2, p);
    return t;
}

std::string Render(CExportInterface& w, const CRawData& t, int32_t* pCode = nullptr)
{
    plat::CMemFile f;
    int32_t code = w.InitExport(&f, "", t.GetNumSam(), t.GetNumVar(), 0);
    if (pCode)
        *pCode = code;
    // A refused export returns before ExitExport with whatever has been written so far, which lets
    // a test check that a refusal leaves the file empty.
    if (code != 0)
        return f.Bytes();
    CImpExpHandler::ExportCrossSet(t, CSet(1, t.GetNumSam()), CSet(1, t.GetNumVar()), &w);
    // The bytes are taken only after this call, so that anything written at the close is part of
    // the result.
    w.ExitExport();
    return f.Bytes();
}

std::string Hex(const std::string& s)
{
    std::string out;
    char b[4];
    // The unsigned type matters: as a negative char, B0 would be widened with its sign and no
    // longer print as two digits. The buffer just holds two digits, a space and the terminator.
    for (unsigned char c : s) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

} // namespace

TEST(BiffWriter, Biff3HeadAndLimits)
{
    test::ScriptedHooks hooks;
    auto t = SpreadTable();
    CBiffExpInterface w3(emClipboardExport, "Excel (BIFF)", 3);
    std::string s = Render(w3, *t);
    // Each slice starts where the record before it ends: 4 + 6 bytes, then 4 + 2, then 4 + 10. The
    // third is the dimensions record, with rows 0 to 2 and columns 0 to 3, ends exclusive.
    EXPECT_EQ(Hex(s.substr(0, 10)), "09 02 06 00 00 00 10 00 00 00");
    EXPECT_EQ(Hex(s.substr(10, 6)), "42 00 02 00 E4 04");
    EXPECT_EQ(Hex(s.substr(16, 14)), "00 02 0A 00 00 00 02 00 00 00 03 00 00 00");
    EXPECT_EQ(Hex(s.substr(s.size() - 4)), "0A 00 00 00");
    // With 300 variables the version 2 writer must refuse in InitExport, before a byte is written
    // or the export counts as started. The XlTable writer below accepts the same table, and its 0
    // has to replace the refusal code still held in the variable.
    auto wide = MakeTable(300, 1);
    CBiffExpInterface w2(emClipboardExport, "Excel (BIFF)", 2);
    int32_t code = 0;
    std::string none = Render(w2, *wide, &code);
    EXPECT_EQ(code, IMPEXP_TOO_WIDE);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(w2.IsExportStarted());
    CXlTableExpInterface x(emClipboardExport, "");
    Render(x, *wide, &code);
    EXPECT_EQ(code, 0);
}

TEST(BiffWriter, RoundTripsThroughTheReader)
{
    test::ScriptedHooks hooks;
    auto t = SpreadTable();
    for (int32_t ver : {2, 3, 4}) {
        CBiffExpInterface w(emClipboardExport, "Excel (BIFF)", ver);
        std::string s = Render(w, *t);
        CBiffImpExpHandler h;
        plat::CMemFile f{std::string_view(s)};
        CSize size;
        ASSERT_TRUE(h.GetClipboardSize(&f, &size)) << ver;
        EXPECT_EQ(size.cx, 3);
        EXPECT_EQ(size.cy, 2);
        // Reading the size has moved the file position, and the import has to begin at the first
        // record again.
        f.SeekToBegin();
        CTableImportTarget target(IMPORT_PASTE);
        ASSERT_TRUE(target.CanImportClipboard(size));
        ASSERT_EQ(h.DoImportClipboard(&f, &target), 0);
        auto u = target.TakeTable();
        ASSERT_NE(u, nullptr);
        // Exact comparison is sound because 1.5 and 1234.5 have exact float values.
        EXPECT_EQ(Value(*u, 1, 1), 1.5f) << ver;
        EXPECT_TRUE(IsMiss(Value(*u, 1, 2))) << ver;
        EXPECT_EQ(Value(*u, 2, 2), 1234.5f) << ver;
        const CVarProps* cat = u->GetXVarProps(3);
        ASSERT_TRUE(cat->IsCategoryVar()) << ver;
        // The text is compared rather than the level index, so the test doesn't depend on the
        // order in which the reader creates the levels.
        EXPECT_EQ(cat->GetStringFromValue(Value(*u, 3, 1)), "Temp\xC2\xB0"
                                                            "C");
        EXPECT_EQ(cat->GetStringFromValue(Value(*u, 3, 2)), "cold");
    }
}

TEST(XlTable, RecordsAndRoundTrip)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(130, 1);
    CXlTableExpInterface w(emClipboardExport, "");
    std::string s = Render(w, *t);
    // Table record, then float records of 64, 64 and 2 values.
    EXPECT_EQ(Hex(s.substr(0, 8)), "10 00 04 00 01 00 82 00");
    EXPECT_EQ(Hex(s.substr(8, 4)), "01 00 00 02");
    EXPECT_EQ(Hex(s.substr(12 + 512, 4)), "01 00 00 02");
    EXPECT_EQ(Hex(s.substr(12 + 512 + 4 + 512, 4)), "01 00 10 00");
    EXPECT_EQ(s.size(), 8u + 3 * 4 + 130 * 8);

    auto u = SpreadTable();
    // The same writer object serves a second export, so nothing of the first may remain in it.
    std::string x = Render(w, *u);
    // 1.5 -2 "Temp°C" | m 1234.5 "cold": float(2), string, blank, float(1), string.
    EXPECT_EQ(Hex(x.substr(8, 4)), "01 00 10 00");
    // Offset 28 is 8 for the table record, 4 for the float header and 16 for two doubles. The
    // string body is 7 bytes, a count byte and 6 characters, so the blank record starts at 39.
    EXPECT_EQ(Hex(x.substr(28, 5)), "02 00 07 00 06");
    EXPECT_EQ(x.substr(33, 6), "Temp\xB0"
                               "C");
    EXPECT_EQ(Hex(x.substr(39, 6)), "05 00 02 00 01 00");
    CXlTableImpExpHandler h;
    plat::CMemFile f{std::string_view(x)};
    CSize size;
    ASSERT_TRUE(h.GetClipboardSize(&f, &size));
    EXPECT_EQ(size.cx, 3);
    EXPECT_EQ(size.cy, 2);
    CRecordingTarget r(IMPORT_PASTE);
    f.SeekToBegin();
    ASSERT_EQ(h.DoImportClipboard(&f, &r), 0);
    // The missing value returns as an empty text, because the blank record carries no kind of its
    // own; the BIFF reader reports blanks as E.
    std::vector<std::string> expect = {"V 0 0 1.5",
                                       "V 0 1 -2",
                                       "T 0 2 Temp\xC2\xB0"
                                       "C",
                                       "T 1 0 ",
                                       "V 1 1 1234.5",
                                       "T 1 2 cold"};
    EXPECT_EQ(r.calls, expect);
}

TEST(XlTable, ReaderRecordKinds)
{
    test::ScriptedHooks hooks;
    // The records carry no addresses: cells are filled from left to right and row by row. Three
    // blanks use up row 0, then the integer, boolean and string fill row 1.
    std::string s = Rec(0x0010, W16(2) + W16(3)) + Rec(0x0005, W16(3)) + Rec(0x0006, W16(7)) +
                    Rec(0x0003, W16(1)) + Rec(0x0002, std::string("\x05hello", 6)) + Rec(0x0001, F64(9));
    CXlTableImpExpHandler h;
    plat::CMemFile f{std::string_view(s)};
    CRecordingTarget r(IMPORT_PASTE);
    ASSERT_EQ(h.DoImportClipboard(&f, &r), 0);
    std::vector<std::string> expect = {"T 0 0 ", "T 0 1 ", "T 0 2 ", "V 1 0 7", "B 1 1 1", "T 1 2 hello"};
    EXPECT_EQ(r.calls, expect); // the last float lies beyond 2 x 3 cells
    // Without a table record in front there is no width to place cells by, so the import fails
    // with a code.
    plat::CMemFile g{std::string_view(Rec(0x0001, F64(1)))};
    EXPECT_EQ(h.DoImportClipboard(&g, &r), IMPEXP_FAILED);
}

// Sizes of a pasted or dropped sheet come from what the payload holds: a declaration larger
// than the bytes can fill never makes a table of its size.
TEST(ClipboardSize, DeclaredSizesAreCutToTheCellsPresent)
{
    test::ScriptedHooks hooks;
    const std::string bof8 = Rec(0x0809, W16(0x0600) + W16(0x0010) + std::string(12, '\0'));
    auto dim8 = [](uint32_t r1, uint32_t c1) {
        return Rec(0x0200, W32(0) + W32(r1) + W16(0) + W16(c1) + W16(0));
    };
    struct Case {
        const char* what;
        bool bBiff; // else XlTable
        std::string payload;
        bool bAccepted;
        int32_t cx, cy;
    };
    // The size is the extent the cells reach: (1, 0) and (0, 2) together give 3 columns and 2
    // rows, though no cell is at their corner. The far cell would need 65001 x 251, over 16
    // million cells, for a few bytes, and is refused. In the XlTable cases 450 skips over 300
    // columns end in the second row, and a record claiming 800 bytes counts only for the one
    // double present.
    const Case cases[] = {
        {"BIFF: a huge sheet with one cell", true,
         bof8 + dim8(0xFFFFFFF0u, 0xFFFF) + Rec(0x0203, Cell(0, 0) + F64(1)) + Eof(), true, 1, 1},
        {"BIFF: cells reach 3 x 2 of a declared 1000 x 50", true,
         Bof5() + Dim5(0, 1000, 0, 50) + Rec(0x0203, Cell(1, 0) + F64(1)) + Rec(0x0203, Cell(0, 2) + F64(2)) +
             Eof(),
         true, 3, 2},
        {"BIFF: one far cell in a few bytes", true,
         Bof5() + Dim5(0, 65535, 0, 256) + Rec(0x0203, Cell(65000, 250) + F64(1)) + Eof(), false, 0, 0},
        {"BIFF: no cells", true, Bof5() + Dim5(0, 65535, 0, 256) + Eof(), false, 0, 0},
        {"XlTable: 65535 x 65535 declared, one number", false,
         Rec(0x0010, W16(65535) + W16(65535)) + Rec(0x0001, F64(1)), true, 1, 1},
        {"XlTable: skips fill two rows of 300", false,
         Rec(0x0010, W16(65535) + W16(300)) + Rec(0x0007, W16(450)), true, 300, 2},
        {"XlTable: a record longer than the payload", false,
         Rec(0x0010, W16(9) + W16(9)) + W16(0x0001) + W16(800) + F64(1), true, 1, 1},
        {"XlTable: a record header without a body at the very end", false,
         Rec(0x0010, W16(2) + W16(2)) + Rec(0x0001, F64(1)) + W16(0x0003) + W16(0), true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CImpExpHandler> h;
        if (c.bBiff)
            h = std::make_unique<CBiffImpExpHandler>();
        else
            h = std::make_unique<CXlTableImpExpHandler>();
        plat::CMemFile f{std::string_view(c.payload)};
        CSize size;
        ASSERT_EQ(h->GetClipboardSize(&f, &size), c.bAccepted);
        if (!c.bAccepted)
            continue;
        EXPECT_EQ(size.cx, c.cx);
        EXPECT_EQ(size.cy, c.cy);
        // The case is picked by a word in its label, so rewording that label changes which
        // payloads are imported here.
        if (!c.bBiff && std::string_view(c.what).find("longer") == std::string_view::npos) {
            // The import reads the same records after the size.
            f.SeekToBegin();
            CRecordingTarget r(IMPORT_PASTE);
            EXPECT_EQ(h->DoImportClipboard(&f, &r), 0);
            // An upper bound, not an equality, since skipped cells need not produce a call. The
            // product is formed in 64 bits so it can't overflow.
            EXPECT_LE(int64_t(r.calls.size()), int64_t(size.cx) * size.cy);
        }
    }
}

namespace {

std::string DataFile(const std::string& name)
{
    return std::string(VELTRANE_TEST_DATA_DIR) + "/" + name;
}

std::string Slurp(const std::string& path)
{
    // A file that can't be opened yields an empty string and no error, so callers check for that.
    // Binary mode keeps the bytes free of newline translation.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

/// Cells as the reference lists them: "row col kind value" (kinds n number, t text, e empty).
std::vector<std::string> AsReferenceLines(const std::vector<std::string>& calls)
{
    std::vector<std::string> out;
    for (const std::string& c : calls) {
        std::istringstream is(c);
        std::string k, r, col, rest;
        is >> k >> r >> col;
        // The rest of the line is taken whole, so a text with spaces survives, and only the one
        // separating space is removed. "T 1 1 Temp" becomes "1 1 t Temp" and "E 1 4" becomes "1 4
        // e".
        std::getline(is, rest);
        if (!rest.empty() && rest[0] == ' ')
            rest.erase(0, 1);
        std::string kind = k == "V" ? "n" : k == "T" ? "t" : k == "E" ? "e" : k;
        out.push_back(r + " " + col + " " + kind + (kind == "e" ? "" : " " + rest));
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> out;
    // Only lines that begin with the prefix count, and it is cut off. Callers end it with a space,
    // so what remains starts at the row number.
    std::istringstream is(text);
    std::string line;
    while (std::getline(is, line))
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line.substr(prefix.size()));
    return out;
}

} // namespace

// Our BIFF2/3/4 streams are those the reference script read with xlrd; our reader gives the cells
// xlrd gives for them and for the BIFF8 stream that xlwt wrote.
TEST(BiffReference, StreamsAgreeWithXlrd)
{
    test::ScriptedHooks hooks;
    auto t = SpreadTable();
    // With this variable set the run writes the streams and skips the comparison, since comparing
    // files with the writer that has just made them would show nothing.
    if (std::getenv("VELTRANE_WRITE_IMPEXP_FIXTURES")) {
        for (int32_t ver : {2, 3, 4}) {
            CBiffExpInterface w(emClipboardExport, "Excel (BIFF)", ver);
            std::ofstream(DataFile("biff" + std::to_string(ver) + ".bin"), std::ios::binary) << Render(w, *t);
        }
        GTEST_SKIP() << "fixtures written";
    }
    const std::string reference = Slurp(DataFile("biff_xlrd.txt"));
    ASSERT_FALSE(reference.empty());
    for (int32_t ver : {2, 3, 4}) {
        CBiffExpInterface w(emClipboardExport, "Excel (BIFF)", ver);
        std::string s = Render(w, *t);
        const std::string name = "biff" + std::to_string(ver) + ".bin";
        // Compared byte for byte, so any change in the writer's output, even one the reader would
        // accept, needs new fixtures and a new reference listing.
        EXPECT_EQ(s, Slurp(DataFile(name))) << name;
        EXPECT_EQ(AsReferenceLines(Read(s)), Lines(reference, name + " ")) << name;
    }
    std::string xlwt = Slurp(DataFile("xlwt_biff8.bin"));
    ASSERT_FALSE(xlwt.empty());
    EXPECT_EQ(AsReferenceLines(Read(xlwt)), Lines(reference, "xlwt_biff8.bin "));
}
