// Record files and version-5 data files: layout at the byte level, the status codes, damaged
// files, and whole files written and read back.

#include "engine/RecordFile.h"
#include "engine/Callbacks.h"
#include "engine/EngineClock.h"
#include "engine/V5Data.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Exercises record files through their public calls and compares the bytes on disk with offsets
// worked out by hand. Small readers (I16, U32, F32, W) turn byte and word positions into values,
// and STable and GoodFile supply a known table and a sound file that the damage cases alter. Open
// files are known only by unit numbers with state behind them, and thirteen can be open at once,
// so a test has to close each unit it opens or later tests run short. Two short tests at the end
// cover the clock that supplies time stamps and random seeds.
const std::array<int32_t, 7> kStamp = {12, 34, 56, 7, 8, 9, 2006};

// Reads a little-endian 16-bit field. Each byte passes through uint8_t first, since a plain char
// of 0x80 or more may be negative and would fill the upper bits. The last cast to int16_t restores
// the sign, so bytes FF FF read as -1.
int32_t I16(const std::string& b, size_t off)
{
    return static_cast<int16_t>(
        static_cast<uint16_t>(static_cast<uint8_t>(b[off]) | (static_cast<uint8_t>(b[off + 1]) << 8)));
}
uint32_t U32(const std::string& b, size_t off)
{
    uint32_t u = 0;
    // The lowest byte comes first: bytes 45 01 00 00 (hex) give 0x145 = 325.
    for (int k = 0; k < 4; ++k)
        u |= static_cast<uint32_t>(static_cast<uint8_t>(b[off + static_cast<size_t>(k)])) << (8 * k);
    return u;
}
// Reinterprets the four bytes as a float rather than converting the number, so the tests see the
// stored bit pattern.
float F32(const std::string& b, size_t off)
{
    return std::bit_cast<float>(U32(b, off));
}
/// Byte offset of word p (from 1).
size_t W(int64_t p)
{
    return static_cast<size_t>(p - 1) * 4;
}

/// The 10 x 4 table (and its 2 Y columns) of the layout checks.
struct STable {
    std::vector<float> x, y;
    std::vector<char> sn, xn, yn;
    STable()
    {
        std::vector<std::string> s, xv, yv;
        for (int i = 0; i < 10; ++i) {
            s.push_back("S" + std::to_string(i + 1));
            for (int j = 0; j < 4; ++j)
                x.push_back(0.0f);
        }
        // The table is stored column by column, and element (i, j) counted from 1 holds i + 0.25
        // j. The value therefore tells which element it is: 11.0 can only be (10, 4), so a
        // transposed write shows up at once.
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 10; ++i)
                x[static_cast<size_t>(i + 10 * j)] =
                    static_cast<float>(i + 1) + 0.25f * static_cast<float>(j + 1);
        // Y is also stored by column. Its values are zero or negative, so they can't be mistaken
        // for X values: (1, 1) is 0, (1, 2) is -1 and (10, 2) is -14.5.
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 10; ++i)
                y.push_back(-static_cast<float>(i) * 1.5f - static_cast<float>(j));
        for (int j = 0; j < 4; ++j)
            xv.push_back("X" + std::to_string(j + 1));
        yv = {"Y1", "Y2"};
        sn = MakeNameSlots(s);
        xn = MakeNameSlots(xv);
        yn = MakeNameSlots(yv);
    }
};

// The expected positions follow from the sizes. Ten sample names of two words each fill 257 to
// 276, four X names fill 277 to 284, and the 40 values fill 285 to 324. That leaves 325 as the
// next free word.
TEST(RecordFile, DataFileOfTenByFourLiesAtItsWords)
{
    test::TempDir dir;
    // Not used by name again, but it has to be in scope during the write: it supplies the time
    // stamp, and without it the date fields would differ from run to run.
    CFixedEngineClock clock(kStamp);
    STable t;
    int32_t status = 1;
    WRITEV5DATA(dir.File("a.dat"), "first comment", t.x.data(), nullptr, 10, 4, 0, t.sn.data(), t.xn.data(),
                nullptr, "Xmat", "Ymat", status);
    ASSERT_EQ(status, 0);
    const std::string b = test::ReadFileBytes(dir.path() / "a.dat");
    // Three records of 512 bytes: the header, the directory, and one record of data holding words
    // 257 to 384.
    ASSERT_EQ(b.size(), 1536u);
    EXPECT_EQ(I16(b, 0), 1);
    EXPECT_EQ(I16(b, 2), 2);
    EXPECT_EQ(b.substr(32, 10), "22oct90ExC");
    EXPECT_EQ(U32(b, 42), 325u);
    EXPECT_EQ(I16(b, 46), 0);
    EXPECT_EQ(I16(b, 48), 9372);
    // The seven stamp values are stored in the order of kStamp as 16-bit fields from byte 4, so
    // the year, the seventh, is at 4 + 6 x 2 = 16. The modification stamp follows from byte 18 and
    // has its year at byte 30.
    EXPECT_EQ(I16(b, 4), 12);    // creation hundredths
    EXPECT_EQ(I16(b, 16), 2006); // creation year
    EXPECT_EQ(I16(b, 30), 2006); // modification year
    // The header keeps the start word of each name array as consecutive 32-bit fields from byte
    // 160.
    EXPECT_EQ(U32(b, 160), 257u);
    EXPECT_EQ(U32(b, 164), 277u);
    EXPECT_EQ(I16(b, 50), 11); // reserved words
    EXPECT_EQ(I16(b, 168), 11);
    EXPECT_EQ(b.substr(256, 14), "first comment ");
    // directory
    EXPECT_EQ(b.substr(512, 6), "Xmat  ");
    EXPECT_EQ(I16(b, 512 + 14), 10);
    EXPECT_EQ(I16(b, 512 + 16), 4);
    // Row and column names are given as numbers of name arrays, counted from 1: array 1 holds the
    // sample names and array 2 the X names.
    EXPECT_EQ(I16(b, 512 + 30), 1);
    EXPECT_EQ(I16(b, 512 + 32), 2);
    EXPECT_EQ(I16(b, 512 + 34), 'L');
    EXPECT_EQ(I16(b, 512 + 38), 2);
    EXPECT_EQ(U32(b, 512 + 40), 285u);
    EXPECT_EQ(b[512 + 6], '\0');
    // names and values
    EXPECT_EQ(b.substr(W(257), 8), "S1      ");
    EXPECT_EQ(b.substr(W(277), 8), "X1      ");
    EXPECT_EQ(F32(b, W(285)), 1.25f); // (1, 1)
    EXPECT_EQ(F32(b, W(286)), 1.5f);  // (1, 2): row by row
    EXPECT_EQ(F32(b, W(289)), 2.25f); // (2, 1)
    EXPECT_EQ(F32(b, W(324)), 11.0f); // (10, 4)
    // The rest of the last record is filled with 222.222, from the next free word up to word 384.
    for (int64_t p = 325; p <= 384; ++p)
        ASSERT_EQ(F32(b, W(p)), 222.222f) << p;
}

// All name arrays come before the first matrix, so the two Y names (four words at 285) push X from
// 285 to 289. X then ends at 328, Y takes 329 to 348, and the next free word is 349. A directory
// entry is 44 bytes, which puts the second one at 512 + 44.
TEST(RecordFile, DataFileWithYPutsTheThirdNameArrayFirst)
{
    test::TempDir dir;
    CFixedEngineClock clock(kStamp);
    STable t;
    int32_t status = 1;
    WRITEV5DATA(dir.File("b.dat"), "", t.x.data(), t.y.data(), 10, 4, 2, t.sn.data(), t.xn.data(),
                t.yn.data(), "X", "Y", status);
    ASSERT_EQ(status, 0);
    const std::string b = test::ReadFileBytes(dir.path() / "b.dat");
    EXPECT_EQ(U32(b, 160), 257u);
    EXPECT_EQ(U32(b, 164), 277u);
    EXPECT_EQ(U32(b, 168), 285u);
    EXPECT_EQ(U32(b, 512 + 40), 289u);
    EXPECT_EQ(U32(b, 512 + 44 + 40), 329u);
    EXPECT_EQ(I16(b, 512 + 44 + 32), 3);
    EXPECT_EQ(U32(b, 42), 349u);
    // The table computes this element as negative zero, which compares equal to 0.0f.
    EXPECT_EQ(F32(b, W(329)), 0.0f);
    EXPECT_EQ(F32(b, W(330)), -1.0f);

    // read back
    int32_t unit = 0, count = 0;
    char comment[256];
    std::vector<char> dirEntries(kDirEntries * kDirEntryBytes);
    V5FILEOPEN(dir.File("b.dat"), unit, comment, count, dirEntries.data(), status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(count, 2);
    // In the entries handed back by V5FILEOPEN the matrix name sits at byte 28, unlike on disk,
    // where it opens the entry.
    EXPECT_STREQ(dirEntries.data() + kDirEntryBytes + 28, "Y");
    std::vector<float> yBack(20);
    V5FILEREAD(unit, 2, yBack.data(), 10, 2, status);
    EXPECT_EQ(status, 0);
    // The file holds the values row by row while t.y is by column, so equality shows that the read
    // turns them back.
    EXPECT_EQ(yBack, t.y);
    std::vector<char> names(10 * kNameSlot);
    V5FILENAMES(unit, 2, 1, 10, names.data(), status);
    EXPECT_EQ(status, 0);
    // SlotName counts slots from 0, whereas the name range passed to V5FILENAMES counts from 1.
    EXPECT_EQ(SlotName(names.data(), 9), "S10");
    V5FILENAMES(unit, 2, 2, 2, names.data(), status);
    EXPECT_EQ(SlotName(names.data(), 1), "Y2");
    V5FILECLOSE(unit, status);
    EXPECT_EQ(status, 0);
}

// The 3 x 3 matrix defined here takes words 257 to 265, so 266 is the next free word and the fill
// value starts there.
TEST(RecordFile, NewFileHoldsNothingUntilClosedAndFillsTheLastRecord)
{
    test::TempDir dir;
    CFixedEngineClock clock(kStamp);
    int32_t unit = 0, m = 0;
    ASSERT_EQ(VFOPEN(unit, dir.File("n.vtm"), 0), 0);
    EXPECT_EQ(VFDEFMAT(unit, m, "ABC", 3, 3, 1, 1, 0, 0, 0, 0, 'L'), 0);
    const float v[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The size passed to the write must be the one the matrix was defined with. After the refusal
    // the unit can still be used, as the correct write succeeds on it.
    EXPECT_EQ(VFWMAT(unit, m, v, 3, 2), -15);
    EXPECT_EQ(VFWMAT(unit, m, v, 3, 3), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "n.vtm"));
    ASSERT_EQ(IVFCLOSE(unit), 0);
    const std::string b = test::ReadFileBytes(dir.path() / "n.vtm");
    ASSERT_EQ(b.size(), 1536u);
    EXPECT_EQ(F32(b, W(257)), 1.0f);
    // The input is by column, so element (1, 2) is v[3] = 4 and comes second in the row-by-row
    // file.
    EXPECT_EQ(F32(b, W(258)), 4.0f);
    EXPECT_EQ(F32(b, W(265)), 9.0f);
    EXPECT_EQ(F32(b, W(266)), 222.222f);
    EXPECT_EQ(F32(b, W(384)), 222.222f);
    EXPECT_EQ(U32(b, 42), 266u);
}

TEST(RecordFile, CountLimitsAndComment)
{
    test::TempDir dir;
    int32_t unit = 0, m = 0, q = 0;
    ASSERT_EQ(VFOPEN(unit, dir.File("c.vtm"), 0), 0);
    for (int i = 0; i < 11; ++i)
        ASSERT_EQ(VFDEFMAT(unit, m, "M", 1, 1, 0, 0, 0, 0, 0, 0, 'C'), 0);
    EXPECT_EQ(VFDEFMAT(unit, m, "M", 1, 1, 0, 0, 0, 0, 0, 0, 'C'), -9);
    for (int i = 0; i < 22; ++i)
        ASSERT_EQ(VFDEFNAMES(unit, q, 1), 0);
    EXPECT_EQ(VFDEFNAMES(unit, q, 1), -8);
    int32_t nm = 0, nn = 0;
    VFGETCOUNTS(unit, nm, nn);
    EXPECT_EQ(nm, 11);
    EXPECT_EQ(nn, 22);
    // With the directory already full, the count is checked before the size: the same 40000 rows
    // give -15 on an empty file and -9 here.
    EXPECT_EQ(VFDEFMAT(unit, m, "BIG", 40000, 1, 0, 0, 0, 0, 0, 0, 'C'), -9);
    EXPECT_EQ(VFADDCOMMENT(unit, std::string(60, 'a')), 0);
    // Comments are joined with one blank and may reach 255 characters. 60 + 1 + 200 = 261 is
    // refused and leaves the text as it was, while 60 + 1 + 194 = 255 just fits.
    EXPECT_EQ(VFADDCOMMENT(unit, std::string(200, 'b')), -7);
    EXPECT_EQ(VFADDCOMMENT(unit, std::string(194, 'c')), 0);
    std::string c;
    VFGETCOMMENT(unit, c);
    EXPECT_EQ(c.substr(60, 2), " c");
    EXPECT_EQ(c[254], 'c');
    std::string name;
    EXPECT_EQ(VFRNAME(unit, 0, 1, name), -16);
    // VFQCLOSE drops the new file, where IVFCLOSE would have written it.
    EXPECT_EQ(VFQCLOSE(unit), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "c.vtm"));
}

TEST(RecordFile, OversizedMatrixIsRefused)
{
    test::TempDir dir;
    int32_t unit = 0, m = 0;
    ASSERT_EQ(VFOPEN(unit, dir.File("d.vtm"), 0), 0);
    // A row count is stored in a signed 16-bit field, whose largest value is 32767.
    EXPECT_EQ(VFDEFMAT(unit, m, "BIG", 40000, 1, 0, 0, 0, 0, 0, 0, 'C'), -15);
    VFQCLOSE(unit);
}

// Running out of units both returns -2 and shows one message box, which the scripted hooks record.
// The thirteen files already open are unaffected and still close normally.
TEST(RecordFile, FourteenthFileGivesMinusTwo)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    std::vector<int32_t> units;
    for (int i = 0; i < 13; ++i) {
        int32_t u = 0;
        ASSERT_EQ(VFOPEN(u, dir.File("f" + std::to_string(i)), 0), 0);
        units.push_back(u);
    }
    int32_t u = 0;
    EXPECT_EQ(VFOPEN(u, dir.File("f13"), 0), -2);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Can't allocate more file numbers");
    for (int32_t v : units)
        EXPECT_EQ(IVFCLOSE(v), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "f12"));
}

// Unit numbers start at 11, which maps to slot 1. With thirteen slots the last unit is 23, so 10
// and 24 are the nearest illegal values on either side.
TEST(RecordFile, UnitPastTheSlotTableIsIllegal)
{
    test::ScriptedHooks hooks;
    // Each illegal unit is reported as an internal error before the code comes back. The hook lets
    // execution go on, so the three reports can be counted at the end.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(IFIPOS(24), -13);
    EXPECT_EQ(IFIPOS(10), -13);
    EXPECT_EQ(IFIPOS(11), 1);
    int32_t n = 0, k = 0;
    EXPECT_EQ(VFGETCOUNTS(30, n, k), -13);
    EXPECT_EQ(hooks.internalErrors.size(), 3u);
}

/// A sound 10 x 4 file to damage.
std::string GoodFile(const test::TempDir& dir)
{
    CFixedEngineClock clock(kStamp);
    STable t;
    int32_t status = 1;
    WRITEV5DATA(dir.File("good.dat"), "", t.x.data(), nullptr, 10, 4, 0, t.sn.data(), t.xn.data(), nullptr,
                "X", "Y", status);
    return test::ReadFileBytes(dir.path() / "good.dat");
}

void Set16(std::string& b, size_t off, int32_t v)
{
    b[off] = static_cast<char>(v & 0xFF);
    b[off + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Set32(std::string& b, size_t off, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[off + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

TEST(RecordFile, DamagedFilesAreRefused)
{
    test::TempDir dir;
    const std::string good = GoodFile(dir);
    struct SCase {
        const char* what;
        void (*damage)(std::string&);
        int32_t status;
    };
    // Each case changes one thing in a sound file, whose arrays start at 257 and 277, whose matrix
    // starts at 285 and whose next free word is 325. Eleven rows, for example, would need 285 + 11
    // x 4 = 329 and so run past it. Inconsistent contents give -4, and a file too short for its
    // header and directory gives -1.
    const SCase cases[] = {
        {"sound", [](std::string&) {}, 0},
        {"old stamp", [](std::string& b) { b.replace(32, 10, "25/6-90New"); }, 0},
        {"other stamp", [](std::string& b) { b.replace(32, 10, "22oct90ExD"); }, -4},
        {"12 matrices", [](std::string& b) { Set16(b, 0, 12); }, -4},
        {"23 name arrays", [](std::string& b) { Set16(b, 2, 23); }, -4},
        {"type code 0", [](std::string& b) { Set16(b, 48, 0); }, -4},
        {"type code of type 7", [](std::string& b) { Set16(b, 48, 17964); }, 0},
        {"next free below 257", [](std::string& b) { Set32(b, 42, 100); }, -4},
        {"name array before 257", [](std::string& b) { Set32(b, 160, 12); }, -4},
        {"name array past next free", [](std::string& b) { Set32(b, 164, 400); }, -4},
        {"matrix past next free", [](std::string& b) { Set16(b, 512 + 14, 11); }, -4},
        {"negative rows", [](std::string& b) { Set16(b, 512 + 14, -3); }, -4},
        {"matrix before 257", [](std::string& b) { Set32(b, 512 + 40, 3); }, -4},
        {"row names past the count", [](std::string& b) { Set16(b, 512 + 30, 3); }, -4},
        {"negative column names", [](std::string& b) { Set16(b, 512 + 32, -1); }, -4},
        {"only the header", [](std::string& b) { b.resize(512); }, -1},
        {"empty", [](std::string& b) { b.clear(); }, -1},
    };
    for (const SCase& c : cases) {
        std::string b = good;
        c.damage(b);
        test::WriteFileBytes(dir.path() / "bad.dat", b);
        int32_t unit = 0, count = 0, status = 99;
        char comment[256];
        std::vector<char> entries(kDirEntries * kDirEntryBytes);
        V5FILEOPEN(dir.File("bad.dat"), unit, comment, count, entries.data(), status);
        EXPECT_EQ(status, c.status) << c.what;
        if (status == 0)
            V5FILECLOSE(unit, status);
    }
    // no unit stays taken by the refusals
    std::vector<int32_t> units;
    // Thirteen is the full number of units, so a single unit left taken by a refused open would
    // make one of these opens fail.
    for (int i = 0; i < 13; ++i) {
        int32_t u = 0;
        test::WriteFileBytes(dir.path() / std::to_string(i), good);
        ASSERT_EQ(VFOPEN(u, dir.File(std::to_string(i)), 1), 0);
        units.push_back(u);
    }
    for (int32_t u : units)
        VFQCLOSE(u);
}

// The first two records are whole, so the open succeeds, and the loss shows only when data is
// read. The 80 bytes of sample names lie within the 100 bytes left of record 3, yet reading them
// fails too, because the record as a whole is incomplete.
TEST(RecordFile, TruncatedDataReadsAsABlockError)
{
    test::TempDir dir;
    std::string b = GoodFile(dir);
    b.resize(1024 + 100);
    test::WriteFileBytes(dir.path() / "t.dat", b);
    int32_t unit = 0, count = 0, status = 0;
    char comment[256];
    std::vector<char> entries(kDirEntries * kDirEntryBytes);
    V5FILEOPEN(dir.File("t.dat"), unit, comment, count, entries.data(), status);
    ASSERT_EQ(status, 0);
    std::vector<float> x(40);
    V5FILEREAD(unit, 1, x.data(), 10, 4, status);
    EXPECT_EQ(status, -11);
    std::vector<char> names(10 * kNameSlot);
    V5FILENAMES(unit, 1, 1, 10, names.data(), status);
    EXPECT_EQ(status, -11);
    V5FILECLOSE(unit, status);
}

TEST(RecordFile, ReadingPastTheNextFreeWordGivesMinusOne)
{
    test::TempDir dir;
    GoodFile(dir);
    int32_t unit = 0;
    ASSERT_EQ(VFOPEN(unit, dir.File("good.dat"), 1), 0);
    uint8_t rec[512];
    EXPECT_EQ(VFREADREC(unit, rec, 4), -1); // (4 - 1) x 128 = 384 > 325
    // Record 3 begins after word 256, below the next free word 325, so it can be read.
    EXPECT_EQ(VFREADREC(unit, rec, 3), 0);
    VFQCLOSE(unit);
}

TEST(RecordFile, FailedWriteLeavesTheOldFile)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.path() / "old.dat", "old contents");
    STable t;
    int32_t status = 0;
    // a name array of more names than slots would be read past them: use a 16-bit overflow instead
    std::vector<float> big(40000, 1.0f);
    std::vector<char> names = MakeNameSlots(std::vector<std::string>(40000, "n"));
    WRITEV5DATA(dir.File("old.dat"), "", big.data(), nullptr, 40000, 1, 0, names.data(), t.xn.data(), nullptr,
                "X", "Y", status);
    EXPECT_EQ(status, -15);
    EXPECT_EQ(test::ReadFileBytes(dir.path() / "old.dat"), "old contents");
    // The old file must be the only entry, so the failed write leaves no partial or temporary file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(RecordFile, NamesAreCutToEightAndAtANul)
{
    test::TempDir dir;
    std::vector<char> sn = MakeNameSlots({"Sample1234", "abc"});
    sn[static_cast<size_t>(kNameSlot) + 3] = ' ';
    // The length is given because the text contains a NUL at which a string copy would stop. The
    // characters after it must not reach the file.
    std::memcpy(sn.data() + kNameSlot, "abc\0defgh", 9);
    const float x[2] = {1, 2};
    std::vector<char> xn = MakeNameSlots({"V"});
    int32_t status = 0;
    WRITEV5DATA(dir.File("n.dat"), "", x, nullptr, 2, 1, 0, sn.data(), xn.data(), nullptr, "X", "", status);
    ASSERT_EQ(status, 0);
    const std::string b = test::ReadFileBytes(dir.path() / "n.dat");
    // Each name fills exactly eight bytes: the first loses its last two characters, and the second
    // is padded with blanks after "abc".
    EXPECT_EQ(b.substr(W(257), 16), "Sample12abc     ");
}

} // namespace

namespace {

// The first pass lets the set go out of scope without a commit, and the second commits it. The
// checks on the old contents in the second pass therefore also prove that the abandoned set
// changed nothing.
TEST(RecordFile, SetReplacesItsFilesOnlyWhenCommitted)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.path() / "a.vtm", "old a");
    for (bool commit : {false, true}) {
        // Has to exist before the opens below, as it is what holds back their files: closing a
        // unit then no longer replaces the file in the directory.
        CRecordFileSet set;
        int32_t u1 = 0, u2 = 0, m = 0;
        ASSERT_EQ(VFOPEN(u1, dir.File("a.vtm"), 0), 0);
        ASSERT_EQ(VFOPEN(u2, dir.File("b.vtm"), 0), 0);
        const float v[2] = {1, 2};
        ASSERT_EQ(VFDEFMAT(u2, m, "B", 1, 2, 0, 0, 0, 0, 0, 0, 'L'), 0);
        ASSERT_EQ(VFWMAT(u2, m, v, 1, 2), 0);
        ASSERT_EQ(IVFCLOSE(u1), 0);
        ASSERT_EQ(IVFCLOSE(u2), 0);
        // a file of the set is opened again as written so far
        ASSERT_EQ(VFOPEN(u2, dir.File("b.vtm"), 1), 0);
        float back[2] = {0, 0};
        EXPECT_EQ(IVFRMTRB(u2, 1, back, 1, 2, 1, 1, 1, 2), 0);
        EXPECT_EQ(back[1], 2.0f);
        EXPECT_EQ(IVFCLOSE(u2), 0);
        EXPECT_EQ(test::ReadFileBytes(dir.path() / "a.vtm"), "old a");
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "b.vtm"));
        if (commit) {
            EXPECT_TRUE(set.Commit());
        }
    }
    // a.vtm was closed without any matrix, so it has just the header and directory records. The
    // two values of b.vtm add a third record.
    EXPECT_EQ(test::ReadFileBytes(dir.path() / "a.vtm").size(), 1024u);
    EXPECT_EQ(test::ReadFileBytes(dir.path() / "b.vtm").size(), 1536u);
    // Two entries in all, so neither pass leaves working files behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// The seeds are handed out in order and start again after the last, so the fourth call gives 7
// once more.
TEST(EngineClock, FixedSourceGivesStampsAndSeedsInTurn)
{
    CFixedEngineClock clock(kStamp, {7, 8, 9});
    int32_t s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    getrandseed(&s1);
    getrandseed(&s2);
    getrandseed(&s3);
    getrandseed(&s4);
    EXPECT_EQ((std::vector<int32_t>{s1, s2, s3, s4}), (std::vector<int32_t>{7, 8, 9, 7}));
    int32_t st[7];
    EngineClock().Now(st);
    EXPECT_EQ(st[6], 2006);
}

// Eight seeds are drawn at once, far less than a second apart, so a seed taken from the seconds
// alone would give at most two values. At least three different ones are required, and chance
// repeats within 1 to 1000 are tolerated.
TEST(EngineClock, DefaultSeedsDifferWithinASecond)
{
    std::vector<int32_t> seeds;
    for (int i = 0; i < 8; ++i) {
        int32_t s = 0;
        getrandseed(&s);
        ASSERT_GE(s, 1);
        ASSERT_LE(s, 1000);
        seeds.push_back(s);
    }
    // std::unique drops only neighbouring duplicates, so the seeds have to be sorted before they
    // are counted.
    std::sort(seeds.begin(), seeds.end());
    EXPECT_GT(std::unique(seeds.begin(), seeds.end()) - seeds.begin(), 2);
}

} // namespace
