// Lotus WK3/WK4 worksheets: number and text decoding, the sheet and named-range lists, the range
// step over the used area, the cells against what wks2csv reads, and damaged files.

#include "impexp/Lotus.h"
#include "ImpExpSupport.h"
#include "LotusBook.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Ends in a slash because the tests append bare file names to it.
const std::string kData = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/";

using ie_test::CBook;

TEST(Lotus, SmallNumbersAndExtendedNumbersDecode)
{
    // An even word is a signed integer doubled: 0x8000 is -32768, so -16384. An odd word holds a
    // scale code in bits 1 to 3 and a signed multiplier above them. 0x00A3 has multiplier 10 and
    // code 1 (times 500), giving 5000; 0xFFF1 has -1 and code 0 (times 5000); 0x0015 has 1 and
    // code 2 (times 0.05).
    const std::pair<uint16_t, double> cases[] = {{0x0006, 3},     {0x8000, -16384}, {0x00A3, 5000},
                                                 {0xFFF1, -5000}, {0x0015, 0.05},   {0x0000, 0},
                                                 {0xFFFE, -1}};
    for (auto [w, v] : cases)
        EXPECT_DOUBLE_EQ(LotusSmallNumber(w), v) << std::hex << w;
    // Ten bytes, low byte first: a 64-bit mantissa with an explicit leading bit, then sign and
    // exponent. Mantissa top byte 0xC0 is binary 1.1 and exponent 0x3FFF is the bias, so the value
    // is 1.5 times 2 to the 0.
    const uint8_t oneAndHalf[10] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F};
    double d = 0;
    ASSERT_TRUE(LotusExtended(oneAndHalf, d));
    EXPECT_EQ(d, 1.5);
    const uint8_t zero[10] = {};
    ASSERT_TRUE(LotusExtended(zero, d));
    EXPECT_EQ(d, 0.0);
    // An exponent with all its bits set is no ordinary number, so the decoder must return false
    // instead of a value.
    const uint8_t special[10] = {0, 0, 0, 0, 0, 0, 0, 0xE0, 0xFF, 0xFF};
    EXPECT_FALSE(LotusExtended(special, d));
}

TEST(Lotus, TextConversionReplacesControlAndHighBytesAndStaysInItsSource)
{
    // Each code becomes one space and swallows what follows it: 0x16 and 0xE9 take one more byte,
    // 0x10 takes two.
    const uint8_t a[] = {'A', 0x16, 'x', 'B', 0x10, 'y', 'z', 'C', 0xE9, 'q', 'D'};
    EXPECT_EQ(LotusText(a, sizeof a), "A B C D");
    const uint8_t b[] = {'a', 'b', 0, 'c'};
    EXPECT_EQ(LotusText(b, sizeof b), "ab");
    // 0x10 wants two more bytes but the source ends here; the result is still one space, and the
    // length bounds the read.
    const uint8_t c[] = {'a', 0x10};
    EXPECT_EQ(LotusText(c, sizeof c), "a ");
}

TEST(Lotus, CellsAgreeWithWks2csvAndWk4ReadsAsWk3)
{
    // wks2csv: "Name","1.5","" / "-1234.25","5000","0.05"
    std::ifstream in(kData + "lotus_wk3_wks2csv.txt");
    std::string header, l1, l2;
    std::getline(in, header);
    std::getline(in, l1);
    std::getline(in, l2);
    // These two checks tie the expected calls below to the reference output, so a changed
    // reference file fails here first.
    ASSERT_EQ(l1, "\"Name\",\"1.5\",\"\"");
    ASSERT_EQ(l2, "\"-1234.25\",\"5000\",\"0.05\"");
    test::TempDir dir;
    std::string wk4 = test::ReadFileBytes(kData + "lotus_wk3.wk3");
    // Byte 4 is the first body byte of the header record, after its two-byte type and two-byte
    // length; it holds the version. The cell records stay the same for both passes.
    wk4[4] = 2;
    test::WriteFileBytes(dir.path() / "b.wk4", wk4);
    for (const std::string& path : {kData + "lotus_wk3.wk3", dir.File("b.wk4")}) {
        SCOPED_TRACE(path);
        test::ScriptedHooks hooks;
        CLotusImpExpHandler h;
        // With both name options off, row 0 and column 0 stay data, so "Name" arrives as a text
        // cell.
        h.DirectChooser().m_bSamNames = h.DirectChooser().m_bVarNames = false;
        ie_test::CRecordingTarget t;
        ASSERT_EQ(h.DoImportFile(path, &t), IMPEXP_OK);
        EXPECT_EQ(t.data, CCellRange(0, 1, 0, 2));
        // The empty cell at row 0, column 2 lies inside the range but gives no call.
        EXPECT_EQ(t.calls, (std::vector<std::string>{"T 0 0 Name", "V 0 1 1.5", "V 1 0 -1234.25",
                                                     "V 1 1 5000", "V 1 2 0.05"}));
        ASSERT_EQ(h.GetSheets().size(), 1u);
        EXPECT_EQ(h.GetSheets()[0].sName, "LotusSheet  A");
    }
}

TEST(Lotus, DefaultRangesCoverTheUsedAreaWithNames)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CBook book;
    // The words hold doubled integers, so 2, 4, 6 and 8 arrive as 1, 2, 3 and 4. The corner cell
    // at 0, 0 is left out.
    book.Label(0, 1, "V1").Label(0, 2, "V2").Label(1, 0, "S1").Small(1, 1, 2).Small(1, 2, 4);
    book.Label(2, 0, "S2").Small(2, 1, 6).Small(2, 2, 8).End();
    CLotusImpExpHandler h;
    ie_test::CRecordingTarget t;
    ASSERT_EQ(h.DoImportFile(book.Write(dir, "a.wk3"), &t), IMPEXP_OK);
    // The arguments are first row, last row, first column, last column. The used area is rows and
    // columns 0 to 2; the name row and name column are taken off it.
    EXPECT_EQ(t.data, CCellRange(1, 2, 1, 2));
    EXPECT_EQ(t.varNames, CCellRange(0, 0, 1, 2));
    EXPECT_EQ(t.samNames, CCellRange(1, 2, 0, 0));
    EXPECT_EQ(t.calls, (std::vector<std::string>{"vnT 0 1 V1", "vnT 0 2 V2", "snT 1 0 S1", "snT 2 0 S2",
                                                 "V 1 1 1", "V 1 2 2", "V 2 1 3", "V 2 2 4"}));
}

TEST(Lotus, SheetNamesNamedRangesLabelsAndSpecialValues)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // Sheets 2 to 5 make four list entries, so list index 0 is sheet 2, whose default name ends in
    // C.
    CBook book(2, 5);
    std::string name(26, '\0');
    std::copy_n("Block", 5, name.begin() + 2);
    name[18] = 0; // rows 0..1, sheet 2, columns 0..1
    name[20] = 2;
    name[22] = 1;
    name[24] = 2;
    name[25] = 1;
    book.Rec(9, name);
    std::string flagged = name;
    // The copy with byte 0 set must not add a second entry to the named ranges.
    flagged[0] = 1;
    book.Rec(9, flagged);
    book.Rec(6, "x"); // ends the named ranges
    book.Rec(27, std::string{char(0xB0), char(0x36), 3, 0} + "Third");
    book.Label(0, 0, "ABCDEFGHIJKLMNOPQRST", 2);
    std::string special(10, '\0');
    // Both specials share the 0xFFFF exponent and differ in this mantissa byte. With 0xE0 the cell
    // at 0, 1 gives no call; with 0 the cell at 1, 0 is reported as "E 1 0".
    special[7] = char(0xE0);
    special[8] = special[9] = char(0xFF);
    book.Rec(23, CBook::Cell(0, 2, 1, special));
    special[7] = 0;
    book.Rec(23, CBook::Cell(1, 2, 0, special));
    book.Small(1, 1, 6, 2);
    book.End();
    CLotusImpExpHandler h;
    h.DirectChooser().m_sNamedData = "Block";
    ie_test::CRecordingTarget t;
    ASSERT_EQ(h.DoImportFile(book.Write(dir, "n.wk3"), &t), IMPEXP_OK);
    ASSERT_EQ(h.GetSheets().size(), 4u);
    EXPECT_EQ(h.GetSheets()[0].sName, "LotusSheet  C");
    EXPECT_EQ(h.GetSheets()[1].sName, "Third");
    ASSERT_EQ(h.GetNamedRanges().size(), 1u);
    EXPECT_EQ(h.GetNamedRanges()[0].range, CCellRange(0, 1, 0, 1, 2, 2));
    // The 20-letter label arrives cut to 15 characters.
    EXPECT_EQ(t.calls, (std::vector<std::string>{"T 0 0 ABCDEFGHIJKLMNO", "E 1 0", "V 1 1 3"}));
}

TEST(Lotus, DamagedAndProtectedFilesGiveTheirCodes)
{
    test::TempDir dir;
    struct {
        const char* name;
        std::string bytes;
        int32_t result;
        const char* message;
    } cases[] = {
        {"short", std::string(10, '\0'), IMPEXP_FAILED,
         "The data file does not use a Lotus WK3 or WK4 format."},
        {"version",
         [] {
             // Byte 4 is the version in the header record's body; 5 is neither of the two accepted
             // values, 0 and 2.
             auto s = CBook().End().b;
             s[4] = 5;
             return s;
         }(),
         IMPEXP_NOTHING, "The specified file uses an unsupported file format"},
        {"password", CBook().Rec(2, "pw").End().b, IMPEXP_PASSWORD, nullptr},
        {"truncated", CBook().Small(0, 0, 2).b.substr(0, 32), plat::CFileException::endOfFile, nullptr},
        {"no end", CBook().Small(0, 0, 2).b, plat::CFileException::endOfFile, nullptr},
        {"bad name", CBook().Rec(9, std::string(10, '\0')).End().b, IMPEXP_NOTHING, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New hooks for each case keep the count of message boxes from carrying over.
        test::ScriptedHooks hooks;
        test::WriteFileBytes(dir.path() / c.name, c.bytes);
        CLotusImpExpHandler h;
        ie_test::CRecordingTarget t;
        EXPECT_EQ(h.DoImportFile(dir.File(c.name), &t), c.result);
        // Every one of these failures must come before the target is first asked whether it can
        // import.
        EXPECT_EQ(t.canImportCalls, 0);
        if (c.message) {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, c.message);
        } else {
            EXPECT_TRUE(hooks.boxes.empty());
        }
    }
    // A password failure shows no box in the loop above, so its text is checked directly.
    std::string text;
    EXPECT_STREQ(GetImpExpErrorText(IMPEXP_PASSWORD, text), "The file data is protected by a password");
}

} // namespace
