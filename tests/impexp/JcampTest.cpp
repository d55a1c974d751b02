// JCAMP-DX: reading (labels, blocks, tables, names, concentrations, failures), writing, and the
// handler's import of several files and its export.

#include "ImpExpSupport.h"
#include "SpectrumSupport.h"

#include "base/MissingValue.h"
#include "impexp/Jcamp.h"
#include "impexp/JcampAsdf.h"
#include "impexp/TableImportTarget.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

using namespace spec_test;

namespace {

struct Block {
    std::string title = "Sample";
    int npoints = 3;
    std::string firstx = "400", lastx = "404";
    std::string xfactor = "1.0", yfactor = "1.0";
    std::string table = "##XYDATA=(X++(Y..Y))\r\n400 1 2 3\r\n";
    std::string extra;  // labels before the table
    bool end = true;    // close with "##END="
    bool origin = true; // write "##ORIGIN="
};

std::string Data(const Block& b)
{
    std::string s = "##TITLE=" + b.title + "\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=NIR SPECTRUM\r\n";
    if (b.origin)
        s += "##ORIGIN=Lab 1\r\n##OWNER=Ann\r\n";
    s += "##XUNITS=NANOMETERS\r\n##YUNITS=ABSORBANCE\r\n##XFACTOR=" + b.xfactor +
         "\r\n##YFACTOR=" + b.yfactor + "\r\n##FIRSTX=" + b.firstx + "\r\n##LASTX=" + b.lastx +
         "\r\n##NPOINTS=" + std::to_string(b.npoints) + "\r\n" + b.extra + b.table;
    if (b.end)
        s += "##END=\r\n";
    return s;
}

std::string Link(const std::vector<Block>& blocks, int nBlocks = -1)
{
    std::string s = "##TITLE=Series\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=LINK\r\n##BLOCKS=" +
                    std::to_string(nBlocks < 0 ? int(blocks.size()) : nBlocks) + "\r\n";
    for (const auto& b : blocks)
        s += Data(b);
    return s + "##END=\r\n";
}

/// An equidistant table of n values v0 + k, 8 to a line.
std::string Table(int n, double x0, double dx, double v0)
{
    std::string s = "##XYDATA=(X++(Y..Y))\r\n";
    for (int k = 0; k < n; ++k) {
        if (k % 8 == 0)
            s += std::to_string(x0 + k * dx);
        s += " " + std::to_string(v0 + k);
        if (k % 8 == 7 || k == n - 1)
            s += "\r\n";
    }
    return s;
}

class JcampTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        std::string p = dir.File(name);
        test::WriteFileBytes(p, text);
        return p;
    }
    Imported Read(const std::vector<std::string>& texts, const std::vector<std::string>& opts = {})
    {
        std::vector<std::string> files;
        for (size_t i = 0; i < texts.size(); ++i)
            files.push_back(Write("f" + std::to_string(i + 1) + ".jdx", texts[i]));
        return Import(h, files, opts);
    }
    std::string Scan(const std::string& text, int32_t* pCode = nullptr)
    {
        CJcampFile f;
        f.m_sFileName = Write("scan.jdx", text);
        CJcampUtil u;
        int32_t c = u.CheckJcampFile(f);
        if (pCode)
            *pCode = c;
        return c == JCERR_OK ? "OK" : u.m_sErrMsg;
    }
    test::TempDir dir;
    test::ScriptedHooks hooks;
    CJcampImpExpHandler h;
};

} // namespace

TEST_F(JcampTest, EquidistantNames)
{
    struct Case {
        const char* first;
        const char* last;
        int n;
        const char* names; // first, second and last name
    };
    const Case cases[] = {
        {"400", "2498", 1050, "400 402 2498"},               // span a multiple of n - 1: integers
        {"400", "1449", 1050, "400.0000 401.0000 1449.000"}, // spacing exactly 1: decimals by magnitude
        {"400.0", "2498", 1050, "400.0000 402.0000 2498.000"},
        {"1.5E+03", "1502", 3, "1500.000 1501.000 1502.000"},
        {"10", "11", 3, "10.00000 10.50000 11.00000"},
    };
    for (const Case& c : cases) {
        Block b;
        b.firstx = c.first;
        b.lastx = c.last;
        b.npoints = c.n;
        const double f = std::stod(c.first), l = std::stod(c.last);
        b.table = Table(c.n, f, (l - f) / (c.n - 1), 1);
        Imported r = Read({Data(b)});
        ASSERT_EQ(r.code, 0) << c.first << " " << c.last;
        std::string got = VarNames(*r.t, 1, 2) + " " + VarNames(*r.t, c.n, c.n);
        EXPECT_EQ(got, c.names) << c.first << " " << c.last;
        EXPECT_EQ(Sets(*r.t, true), "NIR SPECTRUM:1-" + std::to_string(c.n));
    }
}

TEST_F(JcampTest, TableTokens)
{
    struct Case {
        const char* yfactor;
        const char* table;
        const char* row;
    };
    const Case cases[] = {
        {"1.0", "##XYDATA=(X++(Y..Y))\r\n400 1.5E+2-3 ?\r\n", "150 -3 m"},
        {"2,0", "##XYDATA=(X++(Y..Y))\r\n400 1.5E+2-3 ?\r\n", "300 -6 m"}, // decimal comma in the factor
        {"1", "##XYDATA= (X++(Y..Y))\r\n400 1;2\r\n404 3 $$ a comment\r\n", "1 2 3"},
        {"1", "##XYPOINTS=(XY..XY)\r\n400, 1; 402, ?; 404,3\r\n", "1 m 3"},
        // squeezed, difference and duplicate forms
        {"1", "##XYDATA=(X++(Y..Y))\r\n400A B C\r\n", "1 2 3"},
        {"0.5", "##XYDATA=(X++(Y..Y))\r\n400A1b2@\r\n", "5.5 -11 0"},
        {"1", "##XYDATA=(X++(Y..Y))\r\n400AJJ\r\n", "1 2 3"},
        {"1", "##XYDATA=(X++(Y..Y))\r\n400AJ\r\n402BJ\r\n404C\r\n", "1 2 3"}, // Y checks dropped
        {"1", "##XYDATA=(X++(Y..Y))\r\n400AJT\r\n", "1 2 3"},
        {"1", "##XYDATA=(X++(Y..Y))\r\n400a%j\r\n", "-1 -1 -2"},
        {"1", "##XYDATA=(X++(Y..Y))\r\n400AU\r\n", "1 1 1"},
        {"1", "##XYDATA=(X++(Y..Y))\r\n400 1E+2 2\r\n404E23\r\n", "100 2 523"}, // 404, then 523
        // free format numbers with exponents, signed or not, on a line of free format numbers only
        {"1", "##XYDATA=(X++(Y..Y))\r\n400 7 1e5 9\r\n", "7 100000 9"},
        {"1", "##XYDATA=(X++(Y..Y))\r\n400 3.4028235e38 2.5E-1 -4e0\r\n", "3.40282e+38 0.25 -4"},
        {"1", "##XYDATA=(X++(Y..Y))\r\n400 1e5;2E1,3e-1\r\n", "100000 20 0.3"},
        {"1", "##XYDATA=(X++(Y..Y))\r\n400A1e5A\r\n", "11 -55 1"},   // squeezed where other letters are
        {"1", "##XYDATA=(X++(Y..Y))\r\n400 1e5e5\r\n", "1 -55 -55"}, // a second "e" is no exponent
        {"1", "##XYPOINTS=(XY..XY)\r\n400, 1e2; 402, 2.5E-1; 4.04e2, 3E+0\r\n", "100 0.25 3"},
        {"1", "##XYDATA=(X++(Y..Y))\r\n400A?A\r\n", "1 m 1"},
    };
    for (const Case& c : cases) {
        Block b;
        b.yfactor = c.yfactor;
        b.table = c.table;
        Imported r = Read({Data(b)});
        ASSERT_EQ(r.code, 0) << c.table << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
        EXPECT_EQ(Row(*r.t, 1), c.row) << c.table;
    }
}

TEST_F(JcampTest, TableFailureAsksAndFillsMissing)
{
    Block b;
    b.npoints = 4;
    b.table = "##XYDATA=(X++(Y..Y))\r\n400 1 1.5x2 3\r\n"; // an illegal character, then the block ends
    hooks.AnswerNextBox(plat::IDYES);
    Imported r = Read({Data(b)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Row(*r.t, 1), "1 m 3 m");
    ASSERT_EQ(hooks.boxes.size(), 1u);
    // The question names the file, the line of the value that is no number and the early end, and
    // says which points become missing.
    EXPECT_EQ(hooks.boxes[0].text,
              "The file " + dir.File("f1.jdx") +
                  " is invalid:\nline 14: \"1.5x2\" is not a number of any table "
                  "form.\nThe table ends after 3 of its 4 points.\n\nDo you still want to "
                  "continue the import?\nYes: missing values will be imported for points 2 "
                  "and 4.\nNo: the import ends.");

    hooks.AnswerNextBox(plat::IDNO);
    EXPECT_EQ(Read({Data(b)}).code, 3001);

    // A Y check value that differs from the last value of the line before, and a difference
    // without a value to start from.
    for (const char* table :
         {"##XYDATA=(X++(Y..Y))\r\n400AJ\r\n402CJ\r\n", "##XYDATA=(X++(Y..Y))\r\n400 JJJ\r\n"}) {
        hooks.boxes.clear();
        b.npoints = 3;
        b.table = table;
        hooks.AnswerNextBox(plat::IDYES);
        r = Read({Data(b)});
        ASSERT_EQ(r.code, 0) << table;
        EXPECT_EQ(hooks.boxes.size(), 1u) << table;
        hooks.AnswerNextBox(plat::IDNO);
        EXPECT_EQ(Read({Data(b)}).code, 3001) << table;
    }
}

// The faults of every block of a file are asked about once, each block's share of what Yes imports
// named by its block; a point table's pairs past NPOINTS are counted too.
TEST_F(JcampTest, FaultsOfAFileAreAskedAboutOnce)
{
    Block a, b;
    a.table = "##XYDATA=(X++(Y..Y))\r\n400 1 2 3 4\r\n";
    b.table = "##XYDATA=(X++(Y..Y))\r\n400AJ\r\n402CJ\r\n404D\r\n"; // C: 3 where 2 ends the line before
    const std::string text = Link({a, b});
    auto lineOf = [&text](const std::string& s) {
        return std::to_string(std::count(text.begin(), text.begin() + std::ptrdiff_t(text.find(s)), '\n') +
                              1);
    };
    hooks.AnswerNextBox(plat::IDYES);
    Imported r = Read({text});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Row(*r.t, 1), "1 2 3");
    EXPECT_EQ(Row(*r.t, 2), "m m m");
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(
        hooks.boxes[0].text,
        "The file " + dir.File("f1.jdx") +
            " is invalid:\nThe table of data block 1 holds 1 point past its ##NPOINTS= of 3, from line " +
            lineOf("400 1 2 3 4") + " on.\nline " + lineOf("402CJ") +
            ": the Y check value 3 is not the last value 2 of line " + lineOf("400AJ") +
            ".\n\nDo you still want to continue the import?\nYes: in data block 1, the point past "
            "##NPOINTS= will be dropped and the first 3 imported; in data block 2, missing values will be "
            "imported for points 1 to 3.\nNo: the import ends.");

    Block pts;
    pts.table = "##XYPOINTS=(XY..XY)\r\n400, 1; 402, 2; 404, 3; 406, 4; 408, 5\r\n";
    hooks.boxes.clear();
    hooks.AnswerNextBox(plat::IDYES);
    r = Read({Data(pts)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Row(*r.t, 1), "1 2 3");
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(
        hooks.boxes[0].text.find("The table holds 2 points past its ##NPOINTS= of 3, from line 14 on.\n"),
        std::string::npos)
        << hooks.boxes[0].text;
}

// A header whose LASTX equals its FIRSTX (damaged: DELTAX and the lines' abscissas go on) is named
// as the other faults are; Yes names the variables by DELTAX, or all alike without one.
TEST_F(JcampTest, LastXEqualToFirstXIsNamed)
{
    struct Case {
        const char* extra;
        const char* yes;
        const char* names; // first, second and last
    };
    const Case cases[] = {
        {"##DELTAX=2\r\n", "the variables will be named from ##FIRSTX= by ##DELTAX=, 350.0000 to 2396.000",
         "350.0000 352.0000 2396.000"},
        {"", "every variable will be named 350.0000", "350.0000 350.0000 350.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yes);
        Block b;
        b.npoints = 1024;
        b.firstx = b.lastx = "350";
        b.extra = c.extra;
        b.table = Table(1024, 350, 2, 1);
        hooks.boxes.clear();
        hooks.AnswerNextBox(plat::IDYES);
        Imported r = Read({Data(b)});
        ASSERT_EQ(r.code, 0);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text,
                  "The file " + dir.File("f1.jdx") +
                      " is invalid:\n##LASTX= 350 is ##FIRSTX=, which leaves no span for 1024 points" +
                      (c.extra[0] ? "." : ", and no ##DELTAX= gives the step.") +
                      "\n\nDo you still want to continue the import?\nYes: " + c.yes +
                      ".\nNo: the import ends.");
        EXPECT_EQ(VarNames(*r.t, 1, 2) + " " + VarNames(*r.t, 1024, 1024), c.names);
        EXPECT_EQ(Row(*r.t, 1).substr(0, 6), "1 2 3 ");
    }
}

// A header's axis value that is not wholly a number (a stray character, trailing garbage) is not
// read from its first digits: the table places it, the question names the label, its text and
// what stands in for it, and the lines' abscissas are checked against the axis so taken; where
// nothing places it, the file is refused. A decimal comma in a block of decimal commas is a
// number's point.
TEST_F(JcampTest, AxisHeaderValuesThatAreNoNumbers)
{
    const std::string k500 = Table(500, 5000, 2, 1); // its lines 1 to 63 hold points 1, 9, ... 497
    std::string shifted = k500;
    shifted.replace(shifted.find("5096.000000"), 11, "5098.000000"); // its 7th line one point on
    const std::string three = "##XYDATA=(X++(Y..Y))\r\n400 1 2 3\r\n";
    const std::string stray = std::string("5") + char(0xcc) + "21"; // shown as UTF-8 from cp1252
    struct Case {
        const char* firstx;
        const char* lastx;
        const char* extra;
        int n;
        std::string table;
        const char* faults; // "": read without a question; with yes null, why the file is refused
        const char* yes;
        const char* names; // first, second and last
        bool link = false; // the block is the second of a link file
    };
    const Case cases[] = {
        // the first X used to be 50, the names 50.00000 61.91984 ... 5998.000, without a word
        {"50z0", "5998", "", 500, k500, "##FIRSTX= \"50z0\" is not a number.",
         "##FIRSTX= will be taken from the abscissa of line 14, 5000", "5000 5002 5998"},
        // the last X used to be 5, the names 5000.000 4989.990 ... 5.000000
        {"5000", stray.c_str(), "##DELTAX=2\r\n", 500, k500, "##LASTX= \"5\u00cc21\" is not a number.",
         "##LASTX= will be taken from ##FIRSTX= and ##DELTAX=, 5998", "5000 5002 5998"},
        {"5000", stray.c_str(), "", 500, k500, "##LASTX= \"5\u00cc21\" is not a number.",
         "##LASTX= will be taken from the abscissas of lines 14 and 76, 5998", "5000 5002 5998"},
        {"5000", "5998", "##DELTAX=2x\r\n", 500, k500, "##DELTAX= \"2x\" is not a number.",
         "the step will be taken from ##FIRSTX= and ##LASTX=", "5000 5002 5998"},
        {"50z0", stray.c_str(), "##DELTAX=2x\r\n", 500, k500,
         "##FIRSTX= \"50z0\" is not a number.\n##LASTX= \"5\u00cc21\" is not a number.\n##DELTAX= \"2x\" is "
         "not a number.",
         "##FIRSTX= will be taken from the abscissa of line 15, 5000; ##LASTX= will be taken from the "
         "abscissas of lines 15 and 77, 5998",
         "5000 5002 5998"},
        // the axis taken from the first line places the others: a line one point on is named
        {"50z0", "5998", "", 500, shifted,
         "##FIRSTX= \"50z0\" is not a number.\nline 20: the abscissa 5098 is not the 5096 due there.",
         "##FIRSTX= will be taken from the abscissa of line 14, 5000; missing values will be imported for "
         "points 49 to 56",
         "5000 5002 5998"},
        {"4z0", "404", "", 3, "##XYPOINTS=(XY..XY)\r\n400,1 402,2 404,3\r\n",
         "##FIRSTX= \"4z0\" is not a number.", "##FIRSTX= will be taken from the table's first X, 400",
         "400 402 404"},
        {"4z0", "404", "", 3, three, "##FIRSTX= \"4z0\" of data block 2 is not a number.",
         "in data block 2, ##FIRSTX= will be taken from the abscissa of line 33, 400", "400 402 404", true},
        // one line and no ##DELTAX=: nothing places the last X
        {"400", "4x4", "", 3, three,
         "The ##LASTX= of data block number 1, \"4x4\", is not a number, and neither a ##DELTAX= nor the "
         "abscissas of two lines give the last X.",
         nullptr, ""},
        // a number in a block of decimal commas: the names used to be 400 402 404
        {"400,5", "404,5", "", 3, "##XYDATA=(X++(Y..Y))\r\n400,5 1 2 3\r\n", "", "",
         "400.5000 402.5000 404.5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firstx) + " " + c.lastx + " " + c.extra);
        Block b;
        b.firstx = c.firstx;
        b.lastx = c.lastx;
        b.extra = c.extra;
        b.npoints = c.n;
        b.table = c.table;
        hooks.boxes.clear();
        hooks.AnswerNextBox(c.yes ? plat::IDYES : plat::IDOK);
        Imported r = Read({c.link ? Link({Block(), b}) : Data(b)});
        const std::string path = dir.File("f1.jdx");
        if (!c.yes) {
            EXPECT_EQ(r.code, IMPEXP_FAILED);
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, "Reading file " + path + ":\n" + c.faults +
                                               "\n\nImport will continue without data from this file!");
            continue;
        }
        ASSERT_EQ(r.code, 0);
        if (c.faults[0] == 0) {
            EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
        } else {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, "The file " + path + " is invalid:\n" + c.faults +
                                               "\n\nDo you still want to continue the import?\nYes: " +
                                               c.yes + ".\nNo: the import ends.");
        }
        EXPECT_EQ(VarNames(*r.t, 1, 2) + " " + VarNames(*r.t, c.n, c.n), c.names);
        EXPECT_EQ(Row(*r.t, c.link ? 2 : 1).substr(0, 6), c.n == 3 ? "1 2 3" : "1 2 3 ");
    }
}

// A count or a factor of the header that is not wholly a number is not read from its first
// digits: the file is refused, naming the label, its data block and its text.
TEST_F(JcampTest, HeaderCountsAndFactorsThatAreNoNumbersAreRefused)
{
    auto replaced = [](std::string s, const std::string& from, const std::string& to) {
        return s.replace(s.rfind(from), from.size(), to);
    };
    Block x, y, y2;
    x.xfactor = "1.0x";
    y.yfactor = "1x5";
    y2.yfactor = "2\xcc";
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {replaced(Data(Block()), "##NPOINTS=3", "##NPOINTS=3x"),
         "The ##NPOINTS= of data block number 1, \"3x\", is not a number."},
        {replaced(Data(Block()), "##NPOINTS=3", "##NPOINTS=3.5"),
         "The ##NPOINTS= of data block number 1, \"3.5\", is not a whole number."},
        {replaced(Link({Block(), Block()}), "##NPOINTS=3", "##NPOINTS=3z"),
         "The ##NPOINTS= of data block number 2, \"3z\", is not a number."},
        {replaced(Link({Block(), Block()}), "##BLOCKS=2", "##BLOCKS=2x"),
         "The ##BLOCKS= of the link block, \"2x\", is not a number."},
        {Data(x), "The ##XFACTOR= of data block number 1, \"1.0x\", is not a number."},
        {Data(y), "The ##YFACTOR= of data block number 1, \"1x5\", is not a number."},
        {Link({Block(), y2}), "The ##YFACTOR= of data block number 2, \"2\u00cc\", is not a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        hooks.boxes.clear();
        hooks.AnswerNextBox(plat::IDOK);
        EXPECT_NE(Read({c.text}).code, 0);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, "Reading file " + dir.File("f1.jdx") + ":\n" + c.why +
                                           "\n\nImport will continue without data from this file!");
    }
}

// Values are kept in single precision: each reads as the float nearest its text, also where the
// double nearest the text lies halfway between two floats.
TEST_F(JcampTest, ValuesReadAsTheNearestFloat)
{
    const float kAbove1 = std::nextafter(1.0f, 2.0f);
    for (const char* table :
         {"##XYDATA=(X++(Y..Y))\r\n400 1.0000000596046448 16777217.000000001 1e-50\r\n",
          "##XYDATA=(X++(Y..Y))\r\n400 1.0000000596046448 16777217.000000001 1E-50 $$\r\n",
          "##XYDATA=(X++(Y..Y))\r\n400 1.0000000596046448 16777217.000000001 1e-400\r\n", // below doubles too
          "##XYPOINTS=(XY..XY)\r\n400, 1.0000000596046448; 402, 16777217.000000001; "
          "404, 1e-50\r\n"}) {
        Block b;
        b.table = table;
        hooks.boxes.clear();
        Imported r = Read({Data(b)});
        ASSERT_EQ(r.code, 0) << table;
        EXPECT_EQ(ie_test::Value(*r.t, 1, 1), kAbove1) << table;
        EXPECT_EQ(ie_test::Value(*r.t, 2, 1), 16777218.0f) << table;
        EXPECT_EQ(ie_test::Value(*r.t, 3, 1), 0.0f) << table;
        // below the floats the nearest is 0: the import says so
        ASSERT_EQ(hooks.boxes.size(), 1u) << table;
        EXPECT_EQ(hooks.boxes[0].text,
                  "1 value of the file " + dir.File("f1.jdx") +
                      " is below the single-precision range (its size is under 1.2e-38, "
                      "the smallest single precision holds in full): it was imported as 0.")
            << table;
    }
    // Beyond single precision a value is missing, and the import says how many and where.
    Block b;
    b.table = "##XYDATA=(X++(Y..Y))\r\n400 3.5e38 -1E+400 1\r\n";
    hooks.boxes.clear();
    Imported r = Read({Data(b)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Row(*r.t, 1), "m m 1");
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("2 values of the file " + dir.File("f1.jdx") + " are out of range"),
              std::string::npos)
        << hooks.boxes[0].text;
}

TEST_F(JcampTest, PointTableFactorsAndDecimals)
{
    struct Case {
        const char* xfactor;
        const char* points;
        const char* names;
    };
    const Case cases[] = {
        {"1.0", "400,1 401,2 402,3", "400 401 402"},
        {"2.0", "400,1 401,2 402,3", "800.0000 802.0000 804.0000"}, // a factor gives decimals
        {"1.00005", "400,1 401,2 402,3", "400 401 402"},            // within the tolerance of 1, both sides
        {"0.99995", "400,1 401,2 402,3", "400 401 402"},
        {"0.9998", "1000,1 1001,2 1002,3", "999.8000 1000.800 1001.800"},
        {"1.0", "400,1 400.5,2 402,3", "400 400.5000 402.0000"},    // a decimal point: decimals from there on
        {"0,5", "400,1 401,2 402,3", "200.0000 200.5000 201.0000"}, // a decimal comma (was refused as 0)
    };
    for (const Case& c : cases) {
        Block b;
        b.xfactor = c.xfactor;
        b.firstx = "400";
        b.lastx = "404";
        b.table = std::string("##XYPOINTS=(XY..XY)\r\n") + c.points + "\r\n";
        Imported r = Read({Data(b)});
        ASSERT_EQ(r.code, 0) << c.xfactor;
        EXPECT_EQ(VarNames(*r.t, 1, 3), c.names) << c.xfactor << " " << c.points;
    }
}

TEST_F(JcampTest, XFactorDoesNotScaleEquidistantNames)
{
    Block b;
    b.xfactor = "2.0";
    b.firstx = "400";
    b.lastx = "404";
    b.table = "##XYDATA=(X++(Y..Y))\r\n200 1 2 3\r\n"; // the abscissa times the factor is the X
    Imported r = Read({Data(b)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(VarNames(*r.t, 1, 3), "400 402 404");
}

TEST_F(JcampTest, ConcentrationsAndHeaderParameters)
{
    Block b;
    b.extra = "##CONCENTRATIONS= (NCU)\r\n(<Protein>, 12.5, %)\r\n(Fat, ?, %)\r\n";
    Imported r = Read({Data(b)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(VarNames(*r.t, 1, 5), "400 402 404 Protein Fat");
    EXPECT_EQ(Row(*r.t, 1), "1 2 3 12.5 m");
    EXPECT_EQ(Sets(*r.t, true), "NIR SPECTRUM:1-3; Concentrations:4-5");
    const CInstrumentInfo& info = r.t->GetInstrumentInfo();
    EXPECT_EQ(info.GetInstrParam("##TITLE"), "Sample");
    EXPECT_EQ(info.GetInstrParam("##JCAMP-DX"), "4.24");
    EXPECT_EQ(info.GetInstrParam("##ORIGIN"), "Lab 1");
    EXPECT_EQ(info.GetInstrParam("##OWNER"), "Ann");
    EXPECT_EQ(info.GetInstrParam("##XUNITS"), "NANOMETERS");
    EXPECT_EQ(info.GetInstrParam("##YUNITS"), "ABSORBANCE");
    EXPECT_FALSE(info.HasInstrParam("##DATA TYPE"));
}

TEST_F(JcampTest, HeaderValuesBlankToTheirFirstNulAreNoParameters)
{
    Block b;
    b.title = std::string("\0Sample", 7);
    b.origin = false;
    b.extra = "##GAIN=\v\r\n";
    Imported r = Read({Data(b)});
    ASSERT_EQ(r.code, 0);
    EXPECT_FALSE(r.t->GetInstrumentInfo().HasInstrParam("##TITLE"));
    EXPECT_FALSE(r.t->GetInstrumentInfo().HasInstrParam("##GAIN"));
    EXPECT_EQ(hooks.LastInternalError(), "");
}

TEST_F(JcampTest, FilesOfOneFiveAndTwoSamples)
{
    auto blocks = [](int n, const char* prefix) {
        std::vector<Block> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            v[size_t(i)].title = prefix + std::to_string(i + 1);
        return v;
    };
    Imported r = Read({Data(Block()), Link(blocks(5, "B")), Link(blocks(2, "C"))});
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.t->GetNumSam(), 8);
    EXPECT_EQ(SamNames(*r.t), "Sample|B1|B2|B3|B4|B5|C1|C2");
    EXPECT_EQ(Sets(*r.t, false), "f1:1-1; f2:2-6; f3:7-8");
}

TEST_F(JcampTest, LinkBlocksTakeOwnFactorsAndDecimalComma)
{
    Block a, b;
    a.yfactor = "2";
    b.extra = "$$SAMPLEID=S-2\r\n";
    b.table = "##XYDATA=(X++(Y..Y))\r\n400 1 2 3\r\n";
    std::string text = Link({a, b});
    // The second block has no "##YFACTOR=": the first block's factor.
    size_t p = text.rfind("##YFACTOR=1.0\r\n");
    text.erase(p, std::string("##YFACTOR=1.0\r\n").size());
    Imported r = Read({text});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Row(*r.t, 1), "2 4 6");
    EXPECT_EQ(Row(*r.t, 2), "2 4 6");
    EXPECT_EQ(SamNames(*r.t), "Sample|S-2");

    // Decimal comma decided per block from its own LASTX.
    Block c, d;
    c.table = "##XYDATA=(X++(Y..Y))\r\n400 1.5 2 3\r\n";
    d.lastx = "404,0";
    d.table = "##XYDATA=(X++(Y..Y))\r\n400 1,5 2,5 3\r\n";
    r = Read({Link({c, d})});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Row(*r.t, 1), "1.5 2 3");
    EXPECT_EQ(Row(*r.t, 2), "1.5 2.5 3");
}

TEST_F(JcampTest, BlockEndingWithTheFile)
{
    Block b;
    b.end = false;
    b.origin = false;
    Imported r = Read({Data(b)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Row(*r.t, 1), "1 2 3");
}

TEST_F(JcampTest, SampleNumberOption)
{
    Block b;
    b.title = "Run 7 $$ 12";
    Imported r = Read({Data(b)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(SamNames(*r.t), "Run 7");
    r = Read({Data(b)}, {"samplenumber=1"});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(SamNames(*r.t), "Run 7  12");
}

TEST_F(JcampTest, ScanFailures)
{
    Block three;
    std::string noTable = Data(three);
    noTable.replace(noTable.find("##XYDATA="), 9, "##XYDATAX=");
    Block big;
    big.npoints = 100000000;
    Block pts;
    pts.table = "##XYPOINTS=(XY..XY)\r\n400,1 1.5E2,2\r\n";
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"", "General JCAMP format error"},
        {"no labels here\r\n", "General JCAMP format error"},
        {"##TITLE=x", "First line too long in JCAMP-DX file"},
        {Link({Block(), Block()}, 3).substr(0, 0) + Link({Block(), Block()}, 0),
         "Illegal ##BLOCKS= value: 0"},
        {Link({Block()}, 100000), "Illegal ##BLOCKS= value: 100000"},
        {noTable, "Tabular data XYDATA or XYPOINTS required"},
        {Data(big), "Illegal NPOINTS value in data block number 1"},
        {"##TITLE=a\r\n##JCAMP-DX=4\r\n##END=\r\n", "Label ##DATATYPE= missing in block number 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Scan(c.text), c.message) << c.text.substr(0, 40);
    EXPECT_EQ(Scan(Data(pts)), "OK"); // the scan does not read the table
}

TEST_F(JcampTest, ReadFailures)
{
    Block pts;
    pts.table = "##XYPOINTS=(XY..XY)\r\n400,1\r\n1.5.2,2\r\n";
    hooks.AnswerNextBox(plat::IDOK);
    EXPECT_EQ(Read({Data(pts)}).code, 3001); // a point table that fails ends the import
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text,
              "Reading file " + dir.File("f1.jdx") + ":\nIllegal number string \"1.5.2\" in line 15");

    // Three blocks announced, two present.
    hooks.boxes.clear();
    hooks.AnswerNextBox(plat::IDCANCEL);
    std::string two = Link({Block(), Block()}, 3);
    EXPECT_EQ(Read({two}).code, 3001);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes.back().text.find("Unexpected end of file"), std::string::npos);
}

// The line end is taken from the last CR or LF of the file's first 1024 bytes, whichever of the
// four forms the file uses: the lines of a message count by it.
TEST_F(JcampTest, LineNumbersCountTheFilesOwnLineEnd)
{
    Block pts;
    pts.table = "##XYPOINTS=(XY..XY)\r\n400,1\r\n1.5.2,2\r\n";
    const std::string crlf = Data(pts);
    for (const char* eol : {"\r\n", "\n", "\r", "\n\r"}) {
        SCOPED_TRACE(eol[0] == '\r' ? (eol[1] ? "CRLF" : "CR") : (eol[1] ? "LFCR" : "LF"));
        std::string text;
        for (size_t i = 0; i < crlf.size(); ++i) {
            if (crlf.compare(i, 2, "\r\n") == 0) {
                text += eol;
                ++i;
            } else {
                text += crlf[i];
            }
        }
        hooks.boxes.clear();
        hooks.AnswerNextBox(plat::IDOK);
        EXPECT_EQ(Read({text}).code, 3001);
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_NE(hooks.boxes.back().text.find("Illegal number string \"1.5.2\" in line 15"),
                  std::string::npos)
            << hooks.boxes.back().text;
    }
}

TEST_F(JcampTest, FailedFileLeavesItsRowsEmpty)
{
    Block a, bad;
    bad.title = "Bad";
    bad.npoints = 4; // differs from the first block of its file
    std::string second = Link({a, bad});
    Block c;
    c.title = "Last";
    hooks.AnswerNextBox(plat::IDOK); // the scan of the second file is fine; its read fails: go on
    Imported r = Read({Data(a), second, Data(c)});
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.t->GetNumSam(), 4);
    EXPECT_EQ(Row(*r.t, 1), "1 2 3");
    EXPECT_EQ(Row(*r.t, 2), "m m m");
    EXPECT_EQ(Row(*r.t, 3), "m m m");
    EXPECT_EQ(Row(*r.t, 4), "1 2 3");
    EXPECT_EQ(Sets(*r.t, false), "f1:1-1; f3:4-4");

    // A refused file alone imports nothing: no table of empty rows.
    hooks.AnswerNextBox(plat::IDOK);
    EXPECT_EQ(Read({second}).code, IMPEXP_NOTHING);
}

// A scan keeps the text it read while its budget allows, and the reading of the file takes it
// (the file is read once); a file beyond the budget is read again, and so is a file read twice.
TEST_F(JcampTest, ReadingTakesTheScannedTextWithinItsBudget)
{
    Block a, b;
    b.table = "##XYDATA=(X++(Y..Y))\r\n400 7 8 9\r\n";
    const std::string sa = Data(a);
    struct Case {
        size_t nBudget;
        const char* sFirst;
    };
    for (const Case& c : {Case{size_t(1) << 20, "1 2 3"}, Case{sa.size(), "1 2 3"},
                          Case{sa.size() - 1, "7 8 9"}, Case{0, "7 8 9"}}) {
        SCOPED_TRACE(c.nBudget);
        CJcampUtil u;
        u.KeepScannedTexts(c.nBudget);
        CJcampFile f;
        f.m_sFileName = Write("k.jdx", sa);
        ASSERT_EQ(u.CheckJcampFile(f), JCERR_OK);
        Write("k.jdx", Data(b)); // changed after the scan
        u.m_nNoOfX = f.m_nNoOfX;
        u.m_nNoOfY = f.m_nNoOfY;
        u.m_DataRange = CCellRange(0, 0, 0, 2);
        u.m_VarNameRange = CCellRange(0, 0, 0, 2);
        u.m_SamNameRange = CCellRange(0, 0, 0, 0);
        for (const char* sRow : {c.sFirst, "7 8 9"}) {
            CTableImportTarget target;
            ASSERT_TRUE(target.CanImport(u.m_DataRange, u.m_VarNameRange, u.m_SamNameRange));
            target.InitImport();
            bool bFirst = true;
            EXPECT_EQ(u.ReadJcampFile(f, &target, &bFirst), 0);
            target.ExitImport();
            auto t = target.TakeTable();
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(Row(*t, 1), sRow);
        }
    }
}

TEST_F(JcampTest, Compatibility)
{
    CJcampFile ref;
    ref.m_nNoOfX = 3;
    ref.m_dFirstX = 1500;
    ref.m_dLastX = 1504;
    ref.m_nDataFormat = JC_XYDATA;
    struct Case {
        double first, last;
        int n;
        bool fits;
    };
    const Case cases[] = {
        {1500, 1504, 3, true}, {1500.0005, 1504, 3, true}, {1501, 1505, 3, false},
        {1.9, 1504, 3, false}, {1500, 1504, 4, false},
    };
    for (const Case& c : cases) {
        CJcampFile f = ref;
        f.m_dFirstX = c.first;
        f.m_dLastX = c.last;
        f.m_nNoOfX = c.n;
        EXPECT_EQ(IsJcampCompatible(&ref, f), c.fits) << c.first;
    }
    EXPECT_TRUE(IsJcampCompatible(nullptr, ref));
    // Scanned: 1.5E+03 and 1500.0 are one axis.
    Block a, b;
    a.firstx = "1.5E+03";
    a.lastx = "1504";
    b.firstx = "1500.0";
    b.lastx = "1504";
    CJcampFile fa, fb;
    fa.m_sFileName = Write("a.jdx", Data(a));
    fb.m_sFileName = Write("b.jdx", Data(b));
    CJcampUtil u;
    ASSERT_EQ(u.CheckJcampFile(fa), JCERR_OK);
    ASSERT_EQ(u.CheckJcampFile(fb), JCERR_OK);
    EXPECT_TRUE(IsJcampCompatible(&fa, fb));
}

// --- writing ------------------------------------------------------------------------------------

TEST(JcampWriter, YFactor)
{
    // The coarsest power of ten that makes every value an integer reading back as the same float.
    struct Case {
        std::vector<float> values;
        int e;
        bool bInteger;
    };
    const Case cases[] = {
        {{1234.5f, 0.5f}, -1, true},    {{1.0f, 2.0f, 3.0f}, 0, true},     {{1e6f, 2e6f}, 6, true},
        {{0.002f, 0.004f}, -3, true},   {{0.3333333f}, -7, true},          {{fMissing, 0.0f}, 0, true},
        {{1e-37f, 1e-40f}, -40, true},  {{1e-37f, 16777216.0f}, 0, false}, // no factor spans both
        {{0.1f, 123456.79f}, -2, true},
    };
    for (const Case& c : cases) {
        CJcampUtil u;
        EXPECT_EQ(u.ComputeYFactor(c.values.data(), int64_t(c.values.size())), c.e) << c.values[0];
        EXPECT_EQ(u.m_bIntegerY, c.bInteger) << c.values[0];
        EXPECT_DOUBLE_EQ(u.m_dYFactor, c.bInteger ? std::pow(10.0, c.e) : 1.0) << c.values[0];
    }
}

namespace {

CJcampUtil Writer(int nSam, int nX, int format)
{
    CJcampUtil u;
    u.m_nNoOfSam = nSam;
    u.m_nNoOfX = nX;
    u.m_nDataFormat = format;
    for (int p = 0; p < nX; ++p)
        u.m_XVarNames.push_back(std::to_string(400 + 2 * p));
    for (int s = 0; s < nSam; ++s)
        u.m_SampleNames.push_back("S" + std::to_string(s + 1));
    u.m_sTitle = "T";
    u.m_sJcampVersion = " 4.24";
    return u;
}

std::string Between(const std::string& s, const std::string& a, const std::string& b)
{
    size_t p = s.find(a);
    if (p == std::string::npos)
        return "";
    p += a.size();
    return s.substr(p, s.find(b, p) - p);
}

} // namespace

TEST(JcampWriter, IntegersWithAFactor)
{
    CJcampUtil u = Writer(1, 2, JC_XYPOINTS);
    float x[] = {1234.5f, 0.5f};
    std::string out;
    ASSERT_TRUE(u.BuildJcampText(out, x, nullptr, true, ""));
    EXPECT_NE(out.find("##YFACTOR= 0.1\r\n"), std::string::npos);
    EXPECT_NE(out.find("  400,    12345;   402,        5; \r\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("##TITLE=T\r\n"), 0u); // one sample: no link block
    EXPECT_EQ(Between(out, "##JCAMP-DX=", "\r\n"), " 4.24");
    EXPECT_NE(out.find("##FIRSTY= 1234.5\r\n##MINY= 0.5\r\n##MAXY= 1234.5\r\n"), std::string::npos) << out;
}

TEST(JcampWriter, FreeFormatWithoutAFactorAndMissing)
{
    CJcampUtil u = Writer(2, 3, JC_XYPOINTS);
    float x[] = {fMissing, 1.0f, 1e-37f, 3.0f, 16777216.0f, 4.0f}; // sample 0: m, 1e-37, 2^24
    std::string out;
    ASSERT_TRUE(u.BuildJcampText(out, x, nullptr, false, "all"));
    EXPECT_NE(out.find("##YFACTOR= 1.0\r\n"), std::string::npos);
    EXPECT_NE(out.find("##DATA TYPE= LINK\r\n##ORIGIN=\r\n##OWNER=\r\n##BLOCKS=2\r\n"), std::string::npos);
    EXPECT_NE(out.find("  400,        ?;   402,    1E-37;   404, 16777216; "), std::string::npos) << out;
    EXPECT_NE(out.find("  400,        1;   402,        3;   404,        4; "), std::string::npos) << out;
    EXPECT_NE(out.find("##FIRSTY= ?\r\n"), std::string::npos);
    EXPECT_EQ(Between(out, "##SAMPLE DESCRIPTION=", "\r\n"), "all");
    // Every block ends, then the link block.
    EXPECT_NE(out.find("##END=\r\n##END=\r\n"), std::string::npos);
    EXPECT_EQ(out.find("e+23"), std::string::npos);
}

TEST(JcampWriter, EquidistantLinesFitEightyColumns)
{
    CJcampUtil u = Writer(1, 1000, JC_XYDATA);
    std::vector<float> x(1000);
    for (int p = 0; p < 1000; ++p)
        x[size_t(p)] = 0.5f + 0.25f * float(p) + (p == 500 ? 1e6f : 0.0f);
    std::string out;
    ASSERT_TRUE(u.BuildJcampText(out, x.data(), nullptr, true, ""));
    std::string table = Between(out, "##XYDATA= (X++(Y..Y))\r\n", "##END=");
    EXPECT_EQ(table.substr(0, table.find("\r\n")),
              " 400       50       75      100      125      150      175      200      225 ");
    for (size_t a = 0, e = table.find("\r\n"); e != std::string::npos; a = e + 2, e = table.find("\r\n", a))
        EXPECT_LE(e - a, 80u) << table.substr(a, e - a);
}

TEST(JcampWriter, RoundsToNearest)
{
    CJcampUtil u = Writer(1, 2, JC_XYPOINTS);
    float x[] = {1.0039f, 0.999f}; // factor 1e-4: 10039 and 9990
    std::string out;
    ASSERT_TRUE(u.BuildJcampText(out, x, nullptr, true, ""));
    EXPECT_NE(out.find(" 10039;"), std::string::npos) << out;
    EXPECT_NE(out.find(" 9990;"), std::string::npos) << out;
}

TEST_F(JcampTest, WrittenSpectraReadBackEqual)
{
    // Even and uneven axes, names beyond cp1252, values that need nine digits, a missing value.
    struct Case {
        std::vector<std::string> xnames;
        int format;
        const char* table; ///< the form that must have been written
    };
    const Case cases[] = {
        {{"400", "402", "404", "406", "408"}, JC_XYDATA, "##XYDATA="},
        {{"400", "402", "404", "406", "408"}, JC_XYPOINTS, "##XYPOINTS="},
        {{"400", "401", "404", "409", "416"}, JC_XYDATA, "##XYPOINTS="}, // uneven: a point table
    };
    const std::vector<std::vector<float>> spectra = {
        {1e-37f, 16777216.0f, fMissing, 0.1f, -2.5f},
        {0.123456f, 0.3333333f, 1.0f, 9.999999f, 123.456f},
        {1e-40f, 2e-38f, 0.0f, -1e-39f, 3e-38f},
    };
    for (const Case& c : cases) {
        CJcampUtil u = Writer(int(spectra.size()), 5, c.format);
        u.m_XVarNames = c.xnames;
        u.m_SampleNames = {"日本", "Größe", "plain"};
        std::vector<float> x(15);
        for (size_t s = 0; s < spectra.size(); ++s)
            for (size_t p = 0; p < 5; ++p)
                x[s + p * spectra.size()] = spectra[s][p];
        std::string out;
        ASSERT_TRUE(u.BuildJcampText(out, x.data(), nullptr, true, ""));
        EXPECT_NE(out.find(c.table), std::string::npos) << out;
        const std::string table = Between(out, c.table, "##END=");
        EXPECT_EQ(table.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos)
            << out; // no squeezed digits
        Imported r = Read({out});
        ASSERT_EQ(r.code, 0) << out;
        EXPECT_EQ(SamNames(*r.t), "日本|Größe|plain");
        if (c.format == JC_XYPOINTS || std::string(c.table) == "##XYPOINTS=") {
            EXPECT_EQ(VarNames(*r.t, 1, 5), c.xnames[0] + " " + c.xnames[1] + " " + c.xnames[2] + " " +
                                                c.xnames[3] + " " + c.xnames[4]);
        }
        for (size_t s = 0; s < spectra.size(); ++s)
            for (size_t p = 0; p < 5; ++p) {
                const float want = spectra[s][p], got = ie_test::Value(*r.t, int(p) + 1, int(s) + 1);
                if (IsMiss(want))
                    EXPECT_TRUE(IsMiss(got));
                else
                    EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want))
                        << s << " " << p << out;
            }
        EXPECT_TRUE(hooks.boxes.empty());
    }
}

// A compound file: the link block lists its blocks (##BLOCKS=) and each block carries its number
// (##BLOCK_ID=), in order; the concentrations go out with the digits that read back as the same
// floats. Our reader takes the file back whole.
TEST_F(JcampTest, LinkBlocksAreNumberedAndConcentrationsReadBackEqual)
{
    CJcampUtil u = Writer(3, 3, JC_XYDATA);
    u.m_nNoOfY = 2;
    u.m_YVarNames = {"Fat", "Water"};
    const float x[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const float y[] = {12.3456f, 0.73f, -1.17549435e-38f, 123456.79f, fMissing, 3.4028235e38f};
    std::string out;
    ASSERT_TRUE(u.BuildJcampText(out, x, y, true, ""));
    EXPECT_EQ(Between(out, "##DATA TYPE= LINK\r\n", "##TITLE="), "##ORIGIN=\r\n##OWNER=\r\n##BLOCKS=3\r\n");
    size_t at = 0;
    for (int k = 1; k <= 3; ++k) {
        const size_t block = out.find("##TITLE=", at + 1);
        ASSERT_NE(block, std::string::npos) << k;
        at = out.find("##BLOCK_ID=", block);
        EXPECT_EQ(Between(out.substr(block), "##BLOCK_ID=", "\r\n"), std::to_string(k)) << out;
        EXPECT_LT(at, out.find("##END=", block)) << k;
    }
    EXPECT_NE(out.find("(<Fat>,12.3456, %)"), std::string::npos) << out;
    EXPECT_NE(out.find("(<Fat>,-1.1754944E-38, %)"), std::string::npos) << out;
    EXPECT_NE(out.find("(<Water>,123456.79, %)"), std::string::npos) << out;
    Imported r = Read({out});
    ASSERT_EQ(r.code, 0) << out;
    ASSERT_EQ(r.t->GetNumSam(), 3);
    ASSERT_EQ(r.t->GetNumVar(), 5);
    for (int s = 0; s < 3; ++s)
        for (int j = 0; j < 2; ++j) {
            const float want = y[s + 3 * j], got = ie_test::Value(*r.t, 4 + j, s + 1);
            if (IsMiss(want))
                EXPECT_TRUE(IsMiss(got)) << s << " " << j;
            else
                EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want)) << s << " " << j;
        }
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(JcampTest, LetterNamesFailAndLeaveNoFile)
{
    CJcampUtil u = Writer(1, 3, JC_XYPOINTS);
    u.m_XVarNames = {"A", "B", "C"};
    float x[] = {1, 2, 3};
    std::string path = dir.File("out.jdx");
    EXPECT_EQ(u.WriteJcampFile(path, x, nullptr, true, ""), 3001);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("X name error: \"A\" (must be number)"), std::string::npos);
    // An existing file stays as it was.
    test::WriteFileBytes(path, "old");
    EXPECT_EQ(u.WriteJcampFile(path, x, nullptr, true, ""), 3001);
    EXPECT_EQ(test::ReadFileBytes(path), "old");
}

TEST_F(JcampTest, ExportRoundTripWithImportedDefaults)
{
    Block a, b;
    a.title = "S1";
    b.title = "S2";
    a.extra = b.extra = "##CONCENTRATIONS= (NCU)\r\n(<Protein>, 12.5, %)\r\n";
    a.table = "##XYDATA=(X++(Y..Y))\r\n400 0.125 0.25 0.5\r\n";
    Imported r = Read({Link({a, b})});
    ASSERT_EQ(r.code, 0);
    CDirectSpectrumChooser chooser;
    chooser.SetOption("xvars=NIR SPECTRUM");
    chooser.SetOption("yvars=Concentrations");
    chooser.SetOption("format=xydata");
    h.SetChooser(&chooser);
    std::string out = dir.File("out.jdx");
    auto sink = h.GetExportInterface(emFileExport, nullptr);
    ASSERT_EQ(h.DoExportFile(out, r.t.get(), sink.get()), 0);
    h.SetChooser(nullptr);
    std::string text = test::ReadFileBytes(out);
    EXPECT_NE(text.find("##TITLE=S1\r\n"), std::string::npos) << text; // the imported title
    EXPECT_NE(text.find("##ORIGIN=Lab 1\r\n##OWNER=Ann\r\n"), std::string::npos);
    EXPECT_NE(text.find("##XUNITS=NANOMETERS\r\n##YUNITS=ABSORBANCE\r\n"), std::string::npos);
    EXPECT_NE(text.find("(<Protein>,12.5, %)"), std::string::npos) << text;
    Imported back = Import(h, {out});
    ASSERT_EQ(back.code, 0);
    EXPECT_EQ(VarNames(*back.t, 1, 4), "400 402 404 Protein");
    EXPECT_EQ(Row(*back.t, 1), "0.125 0.25 0.5 12.5");
    EXPECT_EQ(Row(*back.t, 2), "1 2 3 12.5");
    EXPECT_EQ(SamNames(*back.t), "S1|S2");
}

namespace {

/// Two decodings of one line agree: the same values to the bit, the same flags, and the states
/// they leave the same.
void ExpectSameDecoding(const jcamp::SAsdfLine& la, const jcamp::SAsdfState& a, const jcamp::SAsdfLine& lb,
                        const jcamp::SAsdfState& b)
{
    ASSERT_EQ(la.values.size(), lb.values.size());
    for (size_t i = 0; i < la.values.size(); ++i) {
        EXPECT_EQ(la.values[i].nKind, lb.values[i].nKind) << i;
        EXPECT_EQ(std::bit_cast<uint64_t>(la.values[i].d), std::bit_cast<uint64_t>(lb.values[i].d)) << i;
    }
    EXPECT_EQ(la.nBeyond, lb.nBeyond);
    EXPECT_EQ(la.bLongNumber, lb.bLongNumber);
    EXPECT_EQ(la.bCheckFailed, lb.bCheckFailed);
    EXPECT_EQ(la.bAbscissa, lb.bAbscissa);
    EXPECT_EQ(std::bit_cast<uint64_t>(la.dAbscissa), std::bit_cast<uint64_t>(lb.dAbscissa));
    EXPECT_EQ(la.dUnit, lb.dUnit);
    EXPECT_EQ(la.bAbscissaOff, lb.bAbscissaOff);
    EXPECT_EQ(la.eBad, lb.eBad);
    EXPECT_EQ(la.sBad, lb.sBad);
    EXPECT_EQ(a.bCheckPending, b.bCheckPending);
    EXPECT_EQ(a.bHaveLast, b.bHaveLast);
    EXPECT_EQ(std::bit_cast<uint64_t>(a.dLast), std::bit_cast<uint64_t>(b.dLast));
}

} // namespace

// A line of plain numbers between blanks decodes as the same line between semicolons does (which
// goes through the form-by-form reading): the same ordinates, ordinates past the room, bad values
// and their texts, long-number flag, abscissa and its check, and state left to the next line,
// whatever number of ordinates is asked.
TEST(JcampAsdf, PlainLinesDecodeAsTheGeneralReadingDoes)
{
    const std::string sLong(70, '7');
    const std::vector<std::string> lines = {
        "400 1 -2 +3 .5 6.",
        "400 1 - 2 1..2 + 3",
        "400  12\t-0.25   8",
        "",
        "   ",
        "400 " + sLong + " 5",
        sLong + " 1 2",
        "400",
        "-400 +1 -1 0 00012 123456789012345678901",
        "400.25 1 2",
        "401 1 2 3 4 5",
        "1..2 1 2",
    };
    for (const std::string& line : lines) {
        std::string general = line;
        for (char& c : general)
            if (c == ' ')
                c = ';';
        for (size_t nMax : {size_t(100), size_t(2), size_t(0)}) {
            SCOPED_TRACE(line + " / " + std::to_string(nMax));
            jcamp::SAsdfState a{false, true, 41.0}, b = a;
            const jcamp::SAsdfAxis axis{true, 400.0, 2.0, 1.0, 0};
            const jcamp::SAsdfLine la = jcamp::DecodeAsdfLine(line, false, nMax, a, &axis);
            const jcamp::SAsdfLine lb = jcamp::DecodeAsdfLine(general, false, nMax, b, &axis);
            ASSERT_NO_FATAL_FAILURE(ExpectSameDecoding(la, a, lb, b));
        }
    }
}

// The reading of a plain line from its start in the file's text: the line ends at its first CR or
// LF (or the text's end) and decodes as the line alone does; a line with anything but plain
// numbers and blanks before its end, or after a line that left a Y check value, is left to the
// form-by-form reading with nothing decoded and the state as it was.
TEST(JcampAsdf, PlainLineFromTheTextEndsAtItsLineEnd)
{
    struct Case {
        std::string text;
        bool bPending; // a Y check value left by the line before
        bool bPlain;
        size_t nEnd; // where the line ends
    };
    const std::string sLong(70, '7');
    const Case cases[] = {
        {"400 1 -2 +3 .5\r\n402 9 9", false, true, 14},
        {"400 1 2\n\r402 1", false, true, 7},
        {"400 1 2\r402 1", false, true, 7},
        {"400 1 2.5 3.", false, true, 12},
        {"400 123456789 12345678.90123 00000000000000000012 9007199254740993\r\n", false, true, 66},
        {"400\t1\t2\t3\r\n", false, true, 9},
        {"400 12345678\xB9 3\r\n", false, false, 0},
        {"400 " + sLong + " 5\r\n", false, true, 76},
        {"\r\n400 1", false, true, 0},
        {"", false, true, 0},
        {"   \t", false, true, 4},
        {"400 1 2\r\n", true, false, 0},
        {"400 1;2\r\n", false, false, 0},
        {"400 1,2\r\n", false, false, 0},
        {"400 1 2##END=\r\n", false, false, 0},
        {"400 1 2 $$ note\r\n", false, false, 0},
        {"400 A1 2\r\n", false, false, 0},
        {"400 1-2\r\n", false, false, 0},
        {"400 1 2\t?\r\n", false, false, 0},
    };
    for (const Case& c : cases) {
        for (size_t nMax : {size_t(100), size_t(2), size_t(0)}) {
            SCOPED_TRACE(c.text + " / " + std::to_string(nMax));
            const jcamp::SAsdfState start{c.bPending, true, 41.0};
            jcamp::SAsdfState a = start, b = start;
            jcamp::SAsdfLine la;
            la.values.push_back({jcamp::SAsdfValue::BAD, 1.0}); // room used again: emptied first
            const char* pEnd = nullptr;
            const jcamp::SAsdfAxis axis{true, 400.0, 2.0, 1.0, 0};
            const bool bPlain = jcamp::DecodePlainAsdfLine(c.text.data(), c.text.data() + c.text.size(), nMax,
                                                           a, la, &pEnd, &axis);
            ASSERT_EQ(bPlain, c.bPlain);
            if (!bPlain) {
                EXPECT_TRUE(la.values.empty());
                EXPECT_FALSE(la.bLongNumber);
                EXPECT_EQ(a.bCheckPending, start.bCheckPending);
                EXPECT_EQ(a.bHaveLast, start.bHaveLast);
                EXPECT_EQ(a.dLast, start.dLast);
                continue;
            }
            ASSERT_EQ(size_t(pEnd - c.text.data()), c.nEnd);
            const jcamp::SAsdfLine lb =
                jcamp::DecodeAsdfLine(std::string_view(c.text).substr(0, c.nEnd), false, nMax, b, &axis);
            ASSERT_NO_FATAL_FAILURE(ExpectSameDecoding(la, a, lb, b));
        }
    }
}

// Each line is read in free format only where that gives an abscissa and an ordinate and, with the
// abscissas checked, where its abscissa fits or the compressed reading's does not either; numbers
// cut off after their exponent's letter or sign are refused; ordinates past the room are counted
// (a duplicate count without a loop), and the state they leave is the same as if they were read.
TEST(JcampAsdf, ReadingsByTheirAbscissaAndCounts)
{
    using jcamp::EAsdfBad;
    struct Case {
        const char* line;
        double first, step; // the axis (step 0: not checked)
        int64_t nPoint;
        size_t nMax;
        const char* values; // "m" missing, "b" bad
        int64_t nBeyond;
        bool bOff;
        EAsdfBad eBad;
        const char* sBad;
    };
    const Case cases[] = {
        {"1003E23", 1000, 1, 3, 9, "523", 0, false, EAsdfBad::NONE, ""},
        {"1003e23", 1000, 1, 3, 9, "-523", 0, false, EAsdfBad::NONE, ""},
        {"1003E23 4", 1000, 1, 3, 9, "523 4", 0, false, EAsdfBad::NONE, ""}, // 1.003e26 is not due
        {"1003E23 4", 0, 0, 3, 9, "4", 0, false, EAsdfBad::NONE, ""},        // unchecked: free format
        {"1000 1E5 2", 1000, 1, 0, 9, "100000 2", 0, false, EAsdfBad::NONE, ""},
        {"1000 1e 2", 1000, 1, 0, 9, "b 2", 0, false, EAsdfBad::CUT_OFF, "1e"},
        {"1000 1;-2.5E+", 1000, 1, 0, 9, "1 b", 0, false, EAsdfBad::CUT_OFF, "-2.5E+"},
        {"1000A2e", 1000, 1, 0, 9, "12 -5", 0, false, EAsdfBad::NONE, ""}, // squeezed, not cut off
        {"1000 JJ", 1000, 1, 0, 9, "b b", 0, false, EAsdfBad::NO_VALUE_BEFORE, "JJ"},
        {"1000 1 2x3 4", 1000, 1, 0, 9, "1 b 4", 0, false, EAsdfBad::NOT_A_NUMBER, "2x3"},
        {"1000As9999999", 1000, 1, 0, 4, "1 1 1 1", 99999995, false, EAsdfBad::NONE, ""},
        {"1000AJs999999999999999", 1000, 1, 0, 3, "1 2 3", 9999999999999999 - 2, false, EAsdfBad::NONE, ""},
        {"1010 4 5 6", 1000, 1, 3, 9, "4 5 6", 0, true, EAsdfBad::NONE, ""},
        {"1005 4", 1000, 2, 2, 9, "4", 0, true, EAsdfBad::NONE, ""},   // half a step away
        {"1004.9 4", 1000, 2, 2, 9, "4", 0, true, EAsdfBad::NONE, ""}, // its tenths say so
        {"1004.0 4", 1000, 2, 2, 9, "4", 0, false, EAsdfBad::NONE, ""},
        {"1003 4", 1000, 1.85, 2, 9, "4", 0, false, EAsdfBad::NONE, ""}, // 1003.7 cut toward zero
        {"-1003 4", -1000, -1.85, 2, 9, "4", 0, false, EAsdfBad::NONE, ""},
        {"1005 4", 1000, 2.3, 2, 9, "4", 0, false, EAsdfBad::NONE, ""},        // 1004.6 rounded
        {"3994 4", 3999.52, -0.482, 12, 9, "4", 0, false, EAsdfBad::NONE, ""}, // 3993.736, rounded
        {"3992 4", 3999.52, -0.482, 12, 9, "4", 0, true, EAsdfBad::NONE, ""},
        {"? 4", 1000, 1, 0, 9, "4", 0, true, EAsdfBad::NONE, ""}, // no abscissa
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        jcamp::SAsdfState state;
        const jcamp::SAsdfAxis axis{c.step != 0, c.first, c.step, 1.0, c.nPoint};
        const jcamp::SAsdfLine l = jcamp::DecodeAsdfLine(c.line, false, c.nMax, state, &axis);
        std::string got;
        for (const jcamp::SAsdfValue& v : l.values) {
            char b[32];
            std::snprintf(b, sizeof b, "%g", v.d);
            got += (got.empty() ? "" : " ") + (v.nKind == jcamp::SAsdfValue::MISSING ? std::string("m")
                                               : v.nKind == jcamp::SAsdfValue::BAD   ? std::string("b")
                                                                                     : std::string(b));
        }
        EXPECT_EQ(got, c.values);
        EXPECT_EQ(l.nBeyond, c.nBeyond);
        EXPECT_EQ(l.bAbscissaOff, c.bOff);
        EXPECT_EQ(l.eBad, c.eBad);
        EXPECT_EQ(l.sBad, c.sBad);
    }
    // A "##DELTAX=" that the step from "##LASTX=" does not meet: a line fits either.
    jcamp::SAsdfAxis rounded{true, 4000, -1.93, 1.0, 2000};
    rounded.bLast = true;
    rounded.nLastPoint = 3000;
    rounded.dLast = 4000 - 3000 * 1.92867;
    jcamp::SAsdfState any;
    EXPECT_FALSE(jcamp::DecodeAsdfLine("142.66 5", false, 9, any, &rounded).bAbscissaOff);
    EXPECT_FALSE(jcamp::DecodeAsdfLine("140 5", false, 9, any, &rounded).bAbscissaOff);
    EXPECT_TRUE(jcamp::DecodeAsdfLine("145 5", false, 9, any, &rounded).bAbscissaOff);

    // A difference repeated past the room leaves its last value for the next line's Y check.
    jcamp::SAsdfState state;
    jcamp::DecodeAsdfLine("1000AJs9999999", false, 2, state);
    EXPECT_TRUE(state.bCheckPending);
    EXPECT_EQ(state.dLast, 100000000.0);
    const jcamp::SAsdfLine next = jcamp::DecodeAsdfLine("1100000000A00000000J", false, 2, state);
    EXPECT_TRUE(next.bCheckRead);
    EXPECT_FALSE(next.bCheckFailed);
}
