// Old ASCII matrix files: the number format, the written layout, and the reader on good and
// broken input.

#include "engine/AsciiMatrix.h"
#include "engine/V5Data.h"
#include "kernels/EngineSupport.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks the text form of matrices in both directions: numbers and whole files are compared
// character by character, and files with good and bad content are read back. WriteOne writes one
// matrix through a text unit and returns the bytes. SRead puts a text on disk, opens it and keeps
// the list of matrix heads; VASCIIREAD then fetches a matrix by its place in that list, counted
// from 1, while the SRead object is alive. Messages to the user are caught by ScriptedHooks, so
// tests can check their text and order.
TEST(AsciiMatrix, ExponentFormOfWidthThirteen)
{
    // Seven digits follow the point. A negative number drops the zero before the point, so both
    // signs fill 13 characters. 9.9999999f is already 10 once stored as a float, hence
    // 0.1000000E+02.
    const struct {
        float v;
        const char* text;
    } cases[] = {
        {1.234567f, "0.1234567E+01"}, {-1.234567f, "-.1234567E+01"}, {0.0f, "0.0000000E+00"},
        {1.5f, "0.1500000E+01"},      {-0.25f, "-.2500000E+00"},     {1e-20f, "0.1000000E-19"},
        {3.4e38f, "0.3400000E+39"},   {9.9999999f, "0.1000000E+02"}, {0.001f, "0.1000000E-02"},
        {123456.7f, "0.1234567E+06"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatE13(c.v), c.text) << c.v;
    EXPECT_EQ(FormatInt(12, 5), "   12");
    // Six digits do not fit a field of five, so the field is filled with asterisks and no digits
    // are cut off.
    EXPECT_EQ(FormatInt(123456, 5), "*****");
}

std::string WriteOne(const std::vector<float>& v, int32_t nl, int32_t nc, const char* name, int32_t mode)
{
    test::TempDir dir;
    EXPECT_EQ(TextUnitCreate(kUnitAsciiMod, dir.File("m.txt")), 0);
    // Starts at a value other than the expected 0, so the check below proves that the call set it.
    int32_t status = 1;
    VASCIIWRITE(kUnitAsciiMod, v.data(), nl, nc, nl, name, std::string(60, ' '), mode, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(TextUnitClose(kUnitAsciiMod, true), 0);
    return test::ReadFileBytes(dir.path() / "m.txt");
}

TEST(AsciiMatrix, ModeOneHeadAndValueLine)
{
    const std::string f = WriteOne({1.5f, -0.25f}, 1, 2, "X", 1);
    const std::string head =
        "%  " + std::string(8, ' ') + "1" + std::string(8, ' ') + "2  X     " + std::string(60, ' ');
    // One blank, 13 characters, two blanks and 13 characters make 29; the line is then padded to
    // 80.
    const std::string values = " 0.1500000E+01  -.2500000E+00" + std::string(80 - 29, ' ');
    EXPECT_EQ(f, "\r\n" + head + "\r\n" + values + "\r\n");
}

TEST(AsciiMatrix, RowsOfValuesFiveToALine)
{
    // Seven values take 5 + 2, so two lines. Ten fill two lines and are followed by a blank one,
    // so three, while five take one line with no blank line after it.
    struct {
        int32_t nc;
        int lines;
    } cases[] = {{10, 3}, {7, 2}, {5, 1}, {1, 1}, {11, 3}};
    for (const auto& c : cases) {
        std::vector<float> v(static_cast<size_t>(c.nc), 1.0f);
        // A missing value goes first, so that its printed form, an m at the right edge of the
        // field, can be checked at the start of the row.
        v[0] = MISSVAL();
        const std::string f = WriteOne(v, 1, c.nc, "A B", 3);
        // two empty lines and the head, then the row
        size_t lines = 0;
        for (size_t p = 0; (p = f.find("\r\n", p)) != std::string::npos; p += 2)
            ++lines;
        EXPECT_EQ(lines, 3u + static_cast<size_t>(c.lines)) << c.nc;
        // Offset 4 skips the two empty lines, each just CR LF. The 21 characters are 8 for the row
        // count, 5 for the column count and 8 for the name, whose blank has become an underscore.
        EXPECT_EQ(f.substr(4, 21), "%      1" + FormatInt(c.nc, 5) + "  A_B   ");
        EXPECT_EQ(f.substr(f.find("\r\n", 4) + 2, 15), std::string(13, ' ') + "m ") << c.nc;
    }
    const std::string ten = WriteOne(std::vector<float>(10, 2.0f), 1, 10, "T", 1);
    EXPECT_NE(ten.find("\r\n" + std::string(80, ' ') + "\r\n"), std::string::npos);
}

TEST(AsciiMatrix, CompactHeadAndNameBlocks)
{
    test::TempDir dir;
    ASSERT_EQ(TextUnitCreate(kUnitAsciiMod, dir.File("c.txt")), 0);
    const float v[1] = {2.0f};
    int32_t status = 1;
    VASCIIWRITE(kUnitAsciiMod, v, 1, 1, 1, "ResXValTot", std::string(60, ' '), 2, status);
    // Nine names force a second line: a name takes two blanks and 8 characters, so 8 names fill 80
    // columns. Sample1234 is cut to Sample12.
    std::vector<char> names = MakeNameSlots({"a b", "", "Sample1234", "4", "5", "6", "7", "8", "9"});
    VASCIINAMESW(kUnitAsciiMod, 'L', names.data(), 9, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(TextUnitClose(kUnitAsciiMod, true), 0);
    const std::string f = test::ReadFileBytes(dir.path() / "c.txt");
    std::string l1 = "  a_b       _         Sample12  4         5         6         7         8       ";
    std::string l2 = "  9" + std::string(77, ' ');
    EXPECT_EQ(f, "%ResXValTot             1        1\r\n 0.2000000E+01" + std::string(66, ' ') +
                     "\r\n\r\n#L\r\n" + l1 + "\r\n" + l2 + "\r\n");
}

/// Writes `text` as a file and lists it.
struct SRead {
    test::TempDir dir;
    int32_t unit = 0, count = 0, status = 99;
    std::vector<char> entries = std::vector<char>(30 * 120);
    // capacity must not exceed 30, the number of 120-byte entries the buffer can hold.
    explicit SRead(const std::string& text, int32_t capacity = 30)
    {
        test::WriteFileBytes(dir.path() / "in.txt", text);
        VASCIIOPEN(dir.File("in.txt"), unit, count, entries.data(), capacity, status);
    }
    // VASCIIREAD is given a matrix number but no unit, so it depends on the file opened here and
    // has to be called before this runs.
    ~SRead() { VASCIICLOSEREAD(unit); }
    // The integers lie in a plain char buffer, so they are copied out with memcpy. Index 0 is the
    // row count, 1 the column count.
    int32_t Int(int32_t m, int k) const
    {
        int32_t v = 0;
        std::memcpy(&v, entries.data() + static_cast<size_t>(m) * 120 + 4 * static_cast<size_t>(k), 4);
        return v;
    }
    std::string Name(int32_t m) const { return entries.data() + static_cast<size_t>(m) * 120 + 28; }
    std::string Text(int32_t m) const { return entries.data() + static_cast<size_t>(m) * 120 + 40; }
};

TEST(AsciiMatrix, ReaderListsHeadsAndSkipsOldFormat)
{
    test::ScriptedHooks hooks;
    // The heads end in LF, CR LF and a lone CR, and all three must be seen as line ends. The first
    // head and the last are reported and left out of the list, which leaves two.
    SRead r("% 10 5 12 13 OLD\n% 10 5 X1 First block\r\n% 2 3\r% x 1\n");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.Int(0, 0), 10);
    EXPECT_EQ(r.Int(0, 1), 5);
    // The name takes six characters, blanks included, and the rest becomes the text: "X1 First
    // block" splits into "X1 Fir" and "st block".
    EXPECT_EQ(r.Name(0), "X1 Fir");
    EXPECT_EQ(r.Text(0), "st block");
    EXPECT_EQ(r.Int(1, 0), 2);
    EXPECT_EQ(r.Name(1), "");
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[0].text, "You are using old file format. Use: \"% NL NC NAME TEXT\"");
    EXPECT_EQ(hooks.boxes[1].text, "Syntax error in matrix head");
}

TEST(AsciiMatrix, ReaderBoundsTheHeadNumbers)
{
    test::ScriptedHooks hooks;
    // The first number exceeds 64 bits. 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32
    // bits. A negative count and one of a hundred million are refused as well, so E alone is
    // listed.
    SRead r("% 99999999999999999999 2 A\n% 4294967297 1 B\n% -1 1 C\n% 100000000 1 D\n% 1 1 E\n1\n");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.Name(0), "E");
    EXPECT_EQ(hooks.boxes.size(), 4u);
}

TEST(AsciiMatrix, ReaderValuesAndNames)
{
    test::ScriptedHooks hooks;
    SRead r("% 2 2 A\n1,2 3\n\n4\n#c\nV1 Var2345678\n#L\nSample1234 s2\n% 1 3 B\n m M 1.0E40\n1.0E-40\n");
    ASSERT_EQ(r.count, 2);
    std::vector<float> v(4);
    std::vector<char> rn(2 * 16), cn(2 * 16);
    int32_t status = 1;
    VASCIIREAD(1, v.data(), 2, 2, rn.data(), cn.data(), status);
    ASSERT_EQ(status, 0);
    // The file gives the rows 1 2 and 3 4, but the buffer is filled column by column, so 3 comes
    // second.
    EXPECT_EQ(v, (std::vector<float>{1, 3, 2, 4}));
    EXPECT_STREQ(cn.data() + 16, "Var23456");
    EXPECT_STREQ(rn.data(), "Sample12");
    EXPECT_STREQ(rn.data() + 16, "s2");
    std::vector<float> w(3);
    std::vector<char> rn2(16), cn2(3 * 16);
    VASCIIREAD(2, w.data(), 1, 3, rn2.data(), cn2.data(), status);
    ASSERT_EQ(status, 0);
    // Both m and M mean missing, and 1.0E40 is beyond the float range of about 3.4E38, so it comes
    // back as missing too. The fourth number is not needed for 1 x 3 values and raises no error.
    EXPECT_TRUE(ISMISS(w[0]) && ISMISS(w[1]) && ISMISS(w[2]));
    EXPECT_EQ(std::string(cn2.data(), 16), std::string(15, ' ') + '\0');
    // matrix 1 again, from the start
    VASCIIREAD(1, v.data(), 2, 2, rn.data(), cn.data(), status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(AsciiMatrix, ReaderFailures)
{
    struct SCase {
        const char* what;
        const char* text;
        int32_t rows, cols;
        int32_t status;
        // The messages in the order they appear, from the exact spot to the general one. Name
        // errors give a message but leave the status at 0, since the values were read.
        std::vector<std::string> boxes;
    } cases[] = {
        {"bad real",
         "% 1 2 A\n1\n1.2.3\n",
         1,
         2,
         -2,
         {"Error in real value \"1.2.3\" at line: 3", "Error occurred in matrix element (1,2)",
          "Syntax error on file"}},
        {"too few values",
         "% 1 2 A\n1\n",
         1,
         2,
         -2,
         {"Error occurred in matrix element (1,2)", "Syntax error on file"}},
        {"token too long",
         "% 1 1 A\n1.00000000000000000000000000000\n",
         1,
         1,
         -2,
         {"Error in real value \"1.00000000000000000000000000000\" at line: 2",
          "Error occurred in matrix element (1,1)", "Syntax error on file"}},
        {"sizes differ from the head", "% 2 2 A\n1 2 3 4\n", 3, 2, -3, {}},
        {"short name block",
         "% 2 1 A\n1 2\n#L\ns1\n#C\nv1\n",
         2,
         1,
         0,
         {"Syntax error in Sample or Variable names"}},
        {"naming error", "% 1 1 A\n1\n#X\n", 1, 1, 0, {"Naming error \"#X\" ?"}},
    };
    for (const SCase& c : cases) {
        test::ScriptedHooks hooks;
        hooks.SetContinueOnInternalError(true);
        SRead r(c.text);
        ASSERT_EQ(r.count, 1) << c.what;
        // Sized by the rows and columns asked for, not by the head; one case asks for 3 x 2 from a
        // 2 x 2 matrix and must get -3.
        std::vector<float> v(static_cast<size_t>(c.rows * c.cols));
        std::vector<char> rn(static_cast<size_t>(c.rows) * 16), cn(static_cast<size_t>(c.cols) * 16);
        int32_t status = 99;
        VASCIIREAD(1, v.data(), c.rows, c.cols, rn.data(), cn.data(), status);
        EXPECT_EQ(status, c.status) << c.what;
        std::vector<std::string> boxes;
        for (const auto& b : hooks.boxes)
            boxes.push_back(b.text);
        EXPECT_EQ(boxes, c.boxes) << c.what;
    }
}

TEST(AsciiMatrix, ShortNameBlockLeavesTheNextBlockFound)
{
    test::ScriptedHooks hooks;
    // Two samples but one name: the search for the second name must not use up the #C line, or v1
    // would be lost.
    SRead r("% 2 1 A\n1 2\n#L\ns1\n#C\nv1\n");
    std::vector<float> v(2);
    std::vector<char> rn(32), cn(16);
    int32_t status = 1;
    VASCIIREAD(1, v.data(), 2, 1, rn.data(), cn.data(), status);
    EXPECT_STREQ(cn.data(), "v1");
}

TEST(AsciiMatrix, CapacityLimitsTheListing)
{
    std::string text;
    for (int i = 0; i < 31; ++i)
        text += "% 1 1 M\n1\n";
    // There are 31 matrices for 30 places. The count has to stop at 30, because one more entry
    // would be written past the buffer.
    SRead r(text, 30);
    EXPECT_EQ(r.count, 30);
}

TEST(AsciiMatrix, MissingFileIsReported)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    int32_t unit = 0, count = 0, status = 0;
    std::vector<char> e(120);
    VASCIIOPEN(dir.File("none.txt"), unit, count, e.data(), 1, status);
    EXPECT_NE(status, 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "File does not exist !");
    // A directory exists but is not a readable file, so it has to fail too.
    VASCIIOPEN(dir.path().string(), unit, count, e.data(), 1, status);
    EXPECT_NE(status, 0);
}

TEST(AsciiMatrix, SavedDataFileReadsBack)
{
    test::TempDir dir;
    const std::vector<float> x = {1, 2, 3, 4, 5, 6}, y = {-1, MISSVAL(), 0.5f};
    const std::vector<char> sn = MakeNameSlots({"s1", "s 2", "s3"}), xn = MakeNameSlots({"a", "b"}),
                            yn = MakeNameSlots({"y"});
    int32_t status = 1;
    VASCIISAVE(dir.File("d.txt"), x.data(), y.data(), 3, 2, 1, sn.data(), xn.data(), yn.data(), "Xdata",
               "Ydata", status);
    ASSERT_EQ(status, 0);
    SRead r(test::ReadFileBytes(dir.path() / "d.txt"));
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.Name(1), "Ydata");
    std::vector<float> xb(6), yb(3);
    std::vector<char> rn(48), cn(32);
    VASCIIREAD(1, xb.data(), 3, 2, rn.data(), cn.data(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(xb, x);
    // The blank was written as an underscore and is not turned back on reading.
    EXPECT_STREQ(rn.data() + 16, "s_2");
    VASCIIREAD(2, yb.data(), 3, 1, rn.data(), cn.data(), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(yb[0], -1.0f);
    EXPECT_TRUE(ISMISS(yb[1]));
    EXPECT_STREQ(cn.data(), "y");
}

TEST(AsciiMatrix, FailedSaveLeavesTheOldFile)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.path() / "ro.txt", "old");
    std::filesystem::permissions(dir.path() / "ro.txt", std::filesystem::perms::owner_read);
    const float x[1] = {1};
    const std::vector<char> n = MakeNameSlots({"a"});
    int32_t status = 0;
    VASCIISAVE(dir.File("ro.txt"), x, nullptr, 1, 1, 0, n.data(), n.data(), nullptr, "X", "", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(test::ReadFileBytes(dir.path() / "ro.txt"), "old");
    // Only the old file may be left in the directory, so a failed save must not leave a temporary
    // file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

} // namespace
