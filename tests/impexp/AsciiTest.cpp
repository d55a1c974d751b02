// Delimited text: the tokenizer, the import (block and stream), the writer and the handler's
// file operations.

#include "ImpExpSupport.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "impexp/AsciiHandler.h"
#include "impexp/FixedWidth.h"
#include "impexp/TableImportTarget.h"
#include "impexp/TextCells.h"
#include "impexp/Tokenizer.h"
#include "platform/SafeSave.h"
#include "store/System.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace ie_test;

namespace {

/// The items of a text with their kinds: "a" item, "'a'" qualified, "^" before an item right behind
/// a closing qualifier, "|" line end, "$" end.
std::string Tokens(const std::string& text, const char* delims, const char* quals)
{
    plat::CMemFile f{std::string_view(text)};
    CTokenizer tok(&f, delims, quals);
    std::string out, item;
    for (int guard = 0; guard < 1000; ++guard) {
        int32_t t = tok.GetToken(&item);
        if ((t & (CTokenizer::TOKEN_QUALIFIED | CTokenizer::TOKEN_ITEM)) && tok.BehindQualifier())
            out += "^";
        if (t & CTokenizer::TOKEN_QUALIFIED)
            out += "'" + item + "' ";
        else if (t & CTokenizer::TOKEN_ITEM)
            out += "<" + item + "> ";
        if (t & CTokenizer::TOKEN_EOL)
            out += "| ";
        if (t & CTokenizer::TOKEN_EOF) {
            out += "$";
            break;
        }
    }
    return out;
}

} // namespace

TEST(Tokenizer, Cases)
{
    struct Case {
        const char* text;
        const char* delims;
        const char* quals;
        const char* expect;
    };
    const Case cases[] = {
        {"1,,2", ",", "", "<1> <> <2> $"},     // an empty field counts
        {"a,b,\n", ",", "", "<a> <b> <> | $"}, // so does a trailing one
        {"a,b\n\n", ",", "", "<a> <b> | | $"},
        {",V1,V2\n", ",", "", "<> <V1> <V2> | $"},
        {"1 \t 2\t3", ",\t ", "", "<1> <2> <3> $"},       // blanks merge with a tab
        {"1\t\t3\n", "\t", "", "<1> <> <3> | $"},         // a tab is a hard delimiter
        {"1 \t\t 3\t\n", "\t ", "", "<1> <> <3> <> | $"}, // blanks stay soft around it
        {"\t2\n", "\t ", "", "<> <2> | $"},
        {"1  2\n", "\t ", "", "<1> <2> | $"},
        {"1 , 2 ,, 3\n", ", ", "", "<1> <2> <> <3> | $"}, // blanks around a comma merge with it
        {"  a  \n", ",", "", "<a> | $"},
        {"'x,y',z", ",", "'", "'x,y' <z> $"},
        {"'ab'cd,e", ",", "'", "'ab' ^<cd> <e> $"},
        {"\"0,25\",58\n1,31\n", "\t", "\"", "'0,25' ^<,58> | <1,31> | $"}, // read without the comma
        {"'ab' cd 'e'\"f\"", " ", "'\"", "'ab' <cd> 'e' ^'f' $"},          // a blank separates
        {"'a''b'", ",", "'", "'a'b' $"}, // a doubled qualifier is one character
        {"\"say \"\"hi\"\"\",2\n", ",", "\"", "'say \"hi\"' <2> | $"},
        {"'open\nnext", ",", "'", "'open\nnext' $"}, // a qualified item runs past line ends
        {"\"two\r\nlines\",2\nS2,3\n", ",", "\"", "'two\r\nlines' <2> | <S2> <3> | $"},
        {"name,a\rS1,1.5\r", ",", "", "<name> <a> | <S1> <1.5> | $"}, // a carriage return ends a line
        {"1\r\r2\r\n\r\n3", ",", "", "<1> | | <2> | | <3> $"},
        {"\"a\rb\"\rc", ",", "\"", "'a\rb' | <c> $"}, // but not inside a qualified item
        {"\"a\"\"\rb\"\r", ",", "\"", "'a\"\rb' | $"},
        {"\"it's\"", ",", "\"'", "'it's' $"},
        {"a'b,c", ",'", "'", "<a'b> <c> $"}, // a qualifier is no delimiter
        {"1\r\n2\r\n", ",", "", "<1> | <2> | $"},
        {"1,2\0003,4", ",", "", "<1> <2> $"},
        {"\xEF\xBB\xBFV1,V2", ",", "", "<V1> <V2> $"}, // the byte-order mark is skipped
    };
    for (const Case& c : cases) {
        std::string text(c.text);
        if (std::string(c.text) == "1,2")
            text = std::string("1,2\0003,4", 7);
        EXPECT_EQ(Tokens(text, c.delims, c.quals), c.expect) << c.text;
    }
    EXPECT_EQ(Tokens(std::string("1,2\0003,4", 7), ",", ""), "<1> <2> $");
}

// SkipLine counts every item of a line (an empty one at its end too) and those up to its last item
// that is not empty, alike where it reads a whole line at once (after a line end in its buffer)
// and item by item (the first line, blanks or qualifiers).
TEST(Tokenizer, SkipLineCountsItemsAndFilledItems)
{
    struct Case {
        const char* line;
        const char* delims;
        int64_t nItems, nFilled;
    };
    const Case cases[] = {
        {"a,b,c", ",", 3, 3},   {"a,b,", ",", 3, 2},  {"a,,b,,", ",", 5, 3},     {",,,", ",", 4, 0},
        {"a, ,\t", ",", 3, 1},  {",a", ",", 2, 2},    {"\"a\",\"\"", ",", 2, 1}, {"a;b;;", ";", 4, 2},
        {"a\tb\t", "\t", 3, 2}, {"a b  ", " ", 2, 2}, {"1,2 3,", ", ", 4, 3},    {"\"\",x,", ",", 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        for (const std::string& before : {std::string(), std::string("x\n")}) {
            const std::string text = before + c.line + "\nlast\n";
            plat::CMemFile f{std::string_view(text)};
            CTokenizer tok(&f, c.delims, "\"");
            int64_t nItems = -1, nFilled = -1;
            if (!before.empty())
                tok.SkipLine(&nItems, &nFilled);
            EXPECT_EQ(tok.SkipLine(&nItems, &nFilled), CTokenizer::TOKEN_EOL) << before.size();
            EXPECT_EQ(nItems, c.nItems) << before.size();
            EXPECT_EQ(nFilled, c.nFilled) << before.size();
        }
    }
}

// Lines cut at fixed places (characters, a UTF-8 character taking one): blank fields give empty
// items, a line gives its fields up to its last filled one, blank lines none, qualifiers are
// characters, and a NUL byte ends the input; a first line of names split at its blanks; single
// blanks that each separate.
TEST(Tokenizer, FixedPlacesCutEveryLine)
{
    struct Case {
        std::string text;
        std::vector<int32_t> places;
        const char* expect;
        bool bFirstAtBlanks = false;
        bool bSingle = false;
    };
    const Case cases[] = {
        {"A1    1.62  58.5  34\nB1    1.75        29\nB2    1.58  49.2\n",
         {0, 2, 10, 16},
         "<A1> <1.62> <58.5> <34> | <B1> <1.75> <> <29> | <B2> <1.58> <49.2> | $"},
        {"  12.500-123.456   3.000\r\n -45.1251234.567\r\n",
         {0, 8, 16},
         "<12.500> <-123.456> <3.000> | <-45.125> <1234.567> | $"},
        {"\n      \n  1  2\n", {0, 3}, "| | <1> <2> | $"},
        {"M\xC3\xBCller 1\nAnna   2\n", {0, 6}, "<M\xC3\xBCller> <1> | <Anna> <2> | $"},
        {"\"a b\" 1\n", {0, 5}, "<\"a b\"> <1> | $"},
        {std::string("1 2\n3\0 4\n", 9), {0, 2}, "<1> <2> | <3> $"},
        {"   7", {0, 2}, "<> <7> $"},
        // A names line across the fields, split at its blanks (only the first line with items).
        {"\nx g y\n1   2.5 a\nx   g   y\n",
         {0, 2, 8},
         "| <x> <g> <y> | <1> <2.5> <a> | <x> <g> <y> | $",
         true},
        // Each single blank separates (no places): two blanks hold an empty field.
        {"a 1.5  10 p\n 2 3 \n", {}, "<a> <1.5> <> <10> <p> | <> <2> <3> <> | $", false, true},
    };
    for (const Case& c : cases) {
        plat::CMemFile f{std::string_view(c.text)};
        CTokenizer tok(&f, " ", "\"");
        tok.SetFieldStarts(c.places, c.bFirstAtBlanks);
        tok.SetSingleBlanks(c.bSingle);
        std::string out, item;
        for (int guard = 0; guard < 100; ++guard) {
            const int32_t t = tok.GetToken(&item);
            if (t & CTokenizer::TOKEN_ITEM)
                out += "<" + item + "> ";
            if (t & CTokenizer::TOKEN_EOL)
                out += "| ";
            if (t & CTokenizer::TOKEN_EOF) {
                out += "$";
                break;
            }
        }
        EXPECT_EQ(out, c.expect) << c.text;
    }
}

// The look at a text's first lines finds the places of its columns where the lines line up and
// splitting at blanks would move values (a blank field before a line's last, numbers that touch),
// and nothing where blanks split every line into its columns or the lines do not line up.
TEST(FixedPlaces, LinesThatLineUpInColumns)
{
    struct Case {
        const char* what;
        const char* text;
        std::vector<int32_t> places;
        std::vector<int64_t> lines;
        bool bFirstAtBlanks = false;
    };
    const Case cases[] = {
        {"a blank field",
         "      Height  Weight\nA1      1.62    58.5\nB1      1.75        \nC1              66.0\n",
         {0, 2, 12},
         {4}},
        {"numbers that touch",
         "   1.500  23.456\n  12.500-123.456\n   0.000  -9.999\n -45.1251234.567\n",
         {0, 8},
         {2, 4}},
        {"a names line whose names hold blanks",
         "    Sample A  Sample B\nx        1.5       2.5\ny                  3.5\nz        4.5       5.5\n",
         {0, 1, 12},
         {3}},
        {"UTF-8 names in characters", "\xC3\x84pfel   1   2\nBirne       3\nKiwi    5   6\n", {0, 5, 9}, {2}},
        {"every field filled", "  1.5  2.5\n 10.5 20.5\n100.5  0.5\n", {}, {}},
        {"a short last field only", "A   1   2\nB   3\nC   5   6\n", {}, {}},
        {"ragged, not in columns", "1 2 3\n10 20 30\n100 200 300\n", {}, {}},
        {"words that touch are no numbers", "ab   cd\nabcd ef\nxy   zz\nxyzw qq\n", {}, {}},
        // A names line wider than the values: a name that goes across an edge and ends in the blank
        // columns after it moves the edge there (a wide corner name); names that go further lie
        // across the fields and are read at their blanks, no more of them than fields.
        {"a name wider than its column", "Longname x\n   1    2\n   3    4\n        5\n", {0, 8}, {4}},
        {"names across the fields", "Longnamexx x\n   1    2\n   3    4\n        5\n", {0, 4}, {4}, true},
        {"more names across the fields than fields",
         "Longnamexx x y\n   1    2\n   3    4\n        5\n",
         {},
         {}},
        // R's write.table(format(df), quote = FALSE): its names line single-spaced above aligned rows.
        {"a single-spaced names line",
         "x g y s\n1   1.50 a  10 p\n2     NA   200 q\n3 123.25 c  NA r\n",
         {0, 1, 8, 10, 14},
         {3},
         true},
        // A first line of numbers that touch is a line of data that blanks split otherwise.
        {"a first line whose numbers touch",
         "   -15.000-12456.450     3.000\n     1.500    23.456     0.500\n    12.500   -23.456     3.000\n",
         {0, 10, 20},
         {1}},
        // A field of asterisks (Fortran's overflow) touches the numbers beside it.
        {"an overflow field",
         "     1.500    23.456     0.500\n     1.500**********     0.500\n    12.500   -23.456          \n"
         "    12.500   -23.456     1.000\n",
         {0, 10, 20},
         {2}},
        {"two lines", "A  1  2\nB     3\n", {}, {}},
        {"tabs", "A\t1\t2\nB\t\t3\nC\t4\t5\n", {}, {}},
        // Our writer's numbers between blanks whose ends line up by chance (the fuzzer's): no
        // numbers touch inside «8.780193e-39».
        {"ends that line up by chance",
         "\"V1\" \"V2\" \"V3\"\r\n-2.574341e-22 -2.5743157e-22 8.780193e-39\r\n-2.5743157e-22 -2.5743157e-22 "
         "0\r\n"
         "-2.5743157e-22 -2.5743157e-22 0\r\n",
         {},
         {}},
        {"ends that line up by chance with no number across them",
         "9.3243955e-09 0 0\r\n1.287085e-07 0 -4.135903e-25\r\n2.6419198e-09 -4.4648265e-25 -9.796413e-25\r\n"
         "2.956717e-39 0 -9.796413e-25\r\n",
         {},
         {}},
        {"numbers with exponents that start alike",
         "1.1920929e-07 592857071616 0 0 0\r\n2.1355533e-33 1.2283906e-08 0 0 0\r\n8.6159666e-33 "
         "4.242845e+19 0 0 0\r\n",
         {},
         {}},
        // Our writer's numbers of other lengths between blanks: items a place apart in other
        // lines are one column (the fuzzer's).
        {"numbers of other lengths a place apart",
         "1.5003134e-19 0 0\r\n1.5249965e-19 0 0\r\n8.765614e-33 0 0\r\n2.331108e-09 0 0\r\n",
         {},
         {}},
        {"numbers of other lengths whose ends seem to line up",
         "8.837442e-39 5.808e-42 0\r\n0.0027051568 -1.3400036e+28 0\r\n-2147508224 0 0\r\n-2148544768 0 "
         "0\r\n",
         {},
         {}},
        {"the digits of a number in exponent form after an aligned point",
         "6.9e-44\r\n1.4e-44\r\n0\r\n2.0715862e-32\r\n",
         {},
         {}},
        {"touching digits without aligned points",
         "  1.5  2.25\n 12.5  3.75\n  351225.5\n  1.5  2.25\n",
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SFixedLook look = LookForFixedPlaces(c.text);
        EXPECT_EQ(look.anStarts, c.places);
        EXPECT_EQ(look.bFirstAtBlanks, c.bFirstAtBlanks);
        if (!c.places.empty()) {
            EXPECT_EQ(look.anLines, c.lines);
            EXPECT_EQ(look.nLines, int64_t(c.lines.size()));
        }
    }
}

TEST(Tokenizer, LongItemsAreCutOnACharacterBoundary)
{
    std::string s(510, 'a');
    s += "\xC3\xA9\xC3\xA9,next"; // é é: the first é would straddle byte 511
    plat::CMemFile f{std::string_view(s)};
    CTokenizer tok(&f, ",", "");
    std::string item;
    tok.GetToken(&item);
    EXPECT_EQ(item, std::string(510, 'a'));
    tok.GetToken(&item);
    EXPECT_EQ(item, "next");
}

TEST(Tokenizer, SkipLinesAndPositions)
{
    plat::CMemFile f{std::string_view("a\nb\n")};
    CTokenizer tok(&f, ",", "");
    EXPECT_EQ(tok.SkipLines(3), 2);
    tok.Restart(2);
    std::string item;
    EXPECT_EQ(tok.GetToken(&item), CTokenizer::TOKEN_ITEM | CTokenizer::TOKEN_EOL);
    EXPECT_EQ(item, "b");
    EXPECT_EQ(tok.GetPosition(), 4u);
    plat::CMemFile g{std::string_view("a\nb")};
    CTokenizer t2(&g, ",", "");
    EXPECT_EQ(t2.SkipLines(3), 1);
}

// Lines ended by a carriage return alone or by CR LF give the same items, line ends and line
// count through every way of reading, also where the tokenizer's 64 KiB buffer ends between the
// carriage return and its line feed.
TEST(Tokenizer, CarriageReturnLineEndsAcrossTheBuffer)
{
    for (const char* eol : {"\r", "\r\n", "\n"}) {
        SCOPED_TRACE(eol[1] == '\n' ? "CR LF" : eol[0] == '\r' ? "CR" : "LF");
        std::string text = std::string(65535 - std::strlen(eol) + 1, 'x') + eol; // the CR at 65535
        for (int k = 0; k < 20000; ++k)
            text += std::to_string(k) + "," + std::to_string(k % 7) + ".5" + eol;
        const size_t nLines = 20001;
        auto count = [&](int how) {
            plat::CMemFile f{std::string_view(text)};
            CTokenizer tok(&f, ",", "\"");
            size_t nItems = 0, nEol = 0;
            for (int32_t t = 0; !(t & CTokenizer::TOKEN_EOF);) {
                std::string_view v;
                double d = 0;
                int64_t n = 0;
                if (how == 0) {
                    std::string s;
                    t = tok.GetToken(&s);
                } else if (how == 1 && tok.TakeShortNumber(&v, &d, &t)) {
                } else if (how == 2 && (t = tok.SkipPlainItems(n)) != 0) {
                    nItems += size_t(n);
                    nEol += (t & CTokenizer::TOKEN_EOL) ? 1 : 0;
                    continue;
                } else {
                    nItems += size_t(n);
                    t = how == 2 ? tok.SkipToken() : tok.GetToken(&v);
                }
                nItems += (t & (CTokenizer::TOKEN_ITEM | CTokenizer::TOKEN_QUALIFIED)) ? 1 : 0;
                nEol += (t & CTokenizer::TOKEN_EOL) ? 1 : 0;
            }
            EXPECT_EQ(tok.GetLineCount(), int64_t(nLines)) << how;
            return std::to_string(nItems) + " items " + std::to_string(nEol) + " lines";
        };
        for (int how = 0; how < 3; ++how)
            EXPECT_EQ(count(how),
                      std::to_string(2 * nLines - 1) + " items " + std::to_string(nLines) + " lines")
                << how;
        plat::CMemFile f{std::string_view(text)};
        CTokenizer tok(&f, ",", "");
        EXPECT_EQ(tok.SkipLines(2), 2);
        std::string item;
        EXPECT_EQ(tok.GetToken(&item), CTokenizer::TOKEN_ITEM);
        EXPECT_EQ(item, "1");
    }
}

// The comment mark numpy writes before its names ("# "), also where the tokenizer's 64 KiB buffer
// ends inside it, and where a NUL byte ends the input: its line and position.
TEST(Tokenizer, CommentMarkAndNulPlace)
{
    for (size_t nTitle : {size_t(10), size_t(65534), size_t(65535)}) {
        SCOPED_TRACE(nTitle);
        const std::string text =
            std::string(nTitle - 1, 't') + "\n#  400 402\n1 2\n" + std::string(1, '\0') + "x";
        plat::CMemFile f{std::string_view(text)};
        CTokenizer tok(&f, " ", "\"");
        ASSERT_EQ(tok.SkipLines(1), 1);
        EXPECT_TRUE(tok.SkipCommentMark());
        std::string item;
        tok.GetToken(&item);
        EXPECT_EQ(item, "400");
        EXPECT_FALSE(tok.SkipCommentMark()); // not at the start of an item's line
        tok.GetToken(&item);
        EXPECT_EQ(tok.NulLine(), 0);
        while (!(tok.GetToken(&item) & CTokenizer::TOKEN_EOF)) {
        }
        EXPECT_EQ(tok.NulLine(), 4);
        EXPECT_EQ(tok.NulPosition(), uint64_t(text.size() - 2));
    }
    for (const char* text : {"#400\n", "1 # 2\n", "\"# a\"\n", "#\n"}) {
        plat::CMemFile f{std::string_view(text)};
        CTokenizer tok(&f, " ", "\"");
        EXPECT_FALSE(tok.SkipCommentMark()) << text;
        EXPECT_EQ(tok.GetPosition(), 0u) << text;
    }
}

TEST(TextCells, NumbersMustReadWhole)
{
    struct Case {
        const char* item;
        bool number;
        float value;
    };
    // Also U+2212 MINUS SIGN as gnumeric writes negative numbers (in an exponent too), and
    // Fortran's D exponent.
    const Case cases[] = {
        {"1.5e3", true, 1500.0f},
        {" -2 ", true, -2.0f},
        {"+4", true, 4.0f},
        {"0.1", true, 0.1f},
        {"12abc", false, 0},
        {"1,5", false, 0},
        {"7 364", true, 7364.0f},
        {"1'234.5", true, 1234.5f},
        {"12 34", false, 0},
        {"infrared", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"1e50", false, 0},
        {"", false, 0},
        {"+-1", false, 0},
        {"\342\210\2221.5", true, -1.5f},
        {"\342\210\2220.25e\342\210\2222", true, -0.0025f},
        {"+\342\210\2221", false, 0},
        {"\342\210\222", false, 0},
        {"\342\210", false, 0},
        {"0.15000D+01", true, 1.5f},
        {"1.5d-3", true, 0.0015f},
        {"-2D2", true, -200.0f},
        {"3D", false, 0},
        {"D5", false, 0},
    };
    for (const Case& c : cases) {
        float f = -7;
        EXPECT_EQ(ReadFloatItem(c.item, &f), c.number) << c.item;
        if (c.number) {
            EXPECT_EQ(f, c.value) << c.item;
        }
    }
    EXPECT_EQ(TextToUtf8("Temp\xB0"
                         "C"),
              "Temp\xC2\xB0"
              "C");
    EXPECT_EQ(TextToUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
}

// Items read straight to the float nearest their text: at a tie between two floats a double read
// first and rounded again lands one unit off; beyond the floats is out of range, below them 0.
TEST(TextCells, ItemsReadAsTheNearestFloat)
{
    struct Case {
        const char* item;
        bool bComma;
        ENumberItem kind;
        float value;
    };
    const Case cases[] = {
        {"1.0000000596046448", false, ENumberItem::NUMBER, std::nextafter(1.0f, 2.0f)},
        {"1.0000000596046446", false, ENumberItem::NUMBER, 1.0f},
        {"16777217.000000001", false, ENumberItem::NUMBER, 16777218.0f},
        {"-16777217", false, ENumberItem::NUMBER, -16777216.0f},
        {"0.1", false, ENumberItem::NUMBER, 0.1f},
        {"3.4028235677973366e38", false, ENumberItem::NUMBER, FLT_MAX},
        {"3.5e38", false, ENumberItem::OUT_OF_RANGE, 0},
        {"-1e400", false, ENumberItem::OUT_OF_RANGE, 0},
        {"1e-50", false, ENumberItem::NUMBER, 0.0f},
        {"-1e-400", false, ENumberItem::NUMBER, -0.0f},
        {"1,5", true, ENumberItem::NUMBER, 1.5f},
        {"-1,0000000596046448", true, ENumberItem::NUMBER, -std::nextafter(1.0f, 2.0f)},
        {"1,5", false, ENumberItem::NOT_NUMBER, 0},
        {"1,5,5", true, ENumberItem::NOT_NUMBER, 0},
        {"1.5,5", true, ENumberItem::NOT_NUMBER, 0},
        // Infinities (R's Inf, pandas' inf) are numbers beyond the range; NaN is none.
        {"inf", false, ENumberItem::OUT_OF_RANGE, 0},
        {"-Inf", false, ENumberItem::OUT_OF_RANGE, 0},
        {"Infinity", false, ENumberItem::OUT_OF_RANGE, 0},
        {"\342\210\222inf", false, ENumberItem::OUT_OF_RANGE, 0},
        {"NaN", false, ENumberItem::NOT_NUMBER, 0},
        {"infinite", false, ENumberItem::NOT_NUMBER, 0},
    };
    for (const Case& c : cases) {
        float f = -7;
        EXPECT_EQ(ReadFloatItem(c.item, &f, c.bComma), c.kind) << c.item;
        if (c.kind == ENumberItem::NUMBER) {
            EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(c.value)) << c.item;
        }
    }
    const std::pair<const char*, double> ranges[] = {{"1e400", HUGE_VAL},
                                                     {"-1e400", -HUGE_VAL},
                                                     {"1e-400", 0.0},
                                                     {"12345e-404", 0.0},
                                                     {"0.001e401", HUGE_VAL}};
    for (const auto& [text, value] : ranges)
        EXPECT_EQ(OutOfRangeValue(text), value) << text;
}

// The decimal sign a text's numbers are read by: an item that only one sign reads as a number
// settles it, and under the other sign it is no number; a grouped integer's shape («1.234»,
// «12,345») reads by the sign, as a decimal under its own mark and as a whole number under the
// other; blanks and apostrophes between groups of three digits only group, whatever the sign.
TEST(TextCells, TheDecimalSignReadsGroupedIntegers)
{
    using S = EDecimalSign;
    constexpr ENumberItem N = ENumberItem::NUMBER, X = ENumberItem::NOT_NUMBER;
    struct Case {
        const char* item;
        S sign;
        ENumberItem kind;
        float value;
        S settles;
        bool bGrouped;
    };
    const Case cases[] = {
        {"0,25", S::UNSETTLED, N, 0.25f, S::COMMA, false},
        {"12,5", S::POINT, X, 0, S::COMMA, false},
        {"3,14159", S::UNSETTLED, N, 3.14159f, S::COMMA, false},
        {"0,250", S::UNSETTLED, N, 0.25f, S::COMMA, false},
        {"1234,500", S::UNSETTLED, N, 1234.5f, S::COMMA, false},
        {"1,5e3", S::UNSETTLED, N, 1500.0f, S::COMMA, false},
        {"0.25", S::COMMA, X, 0, S::POINT, false},
        {"0.25", S::POINT, N, 0.25f, S::POINT, false},
        {"1.5e3", S::UNSETTLED, N, 1500.0f, S::POINT, false},
        {"3.14159", S::COMMA, X, 0, S::POINT, false},
        {"1.234e3", S::COMMA, X, 0, S::POINT, false},
        {"1.234e3", S::UNSETTLED, N, 1234.0f, S::POINT, false},
        {"12e3", S::COMMA, N, 12000.0f, S::UNSETTLED, false},
        // Both marks: the last is the decimal sign, the other separates thousands.
        {"1.234,5", S::UNSETTLED, N, 1234.5f, S::COMMA, false},
        {"-1.234.567,25", S::COMMA, N, -1234567.25f, S::COMMA, false},
        {"-1.234.567,25", S::POINT, X, 0, S::COMMA, false},
        {"1,234.5", S::COMMA, X, 0, S::POINT, false},
        {"1,234.5", S::MIXED, N, 1234.5f, S::POINT, false},
        {"1,234,567.250", S::UNSETTLED, N, 1234567.25f, S::POINT, false},
        {"12.34,5", S::UNSETTLED, X, 0, S::UNSETTLED, false},
        {"1.234,5,6", S::UNSETTLED, X, 0, S::UNSETTLED, false},
        {"1.234,", S::COMMA, X, 0, S::UNSETTLED, false},
        // One mark before groups of three: by the sign.
        {"1.234", S::UNSETTLED, N, 1.234f, S::UNSETTLED, true},
        {"1.234", S::POINT, N, 1.234f, S::UNSETTLED, true},
        {"1.234", S::MIXED, N, 1.234f, S::UNSETTLED, true},
        {"1.234", S::COMMA, N, 1234.0f, S::UNSETTLED, true},
        {"-56.789", S::COMMA, N, -56789.0f, S::UNSETTLED, true},
        {"\342\210\2224.321", S::COMMA, N, -4321.0f, S::UNSETTLED, true},
        {"12,345", S::UNSETTLED, N, 12.345f, S::UNSETTLED, true},
        {"12,345", S::POINT, N, 12345.0f, S::UNSETTLED, true},
        {"12,345", S::COMMA, N, 12.345f, S::UNSETTLED, true},
        {"0.234", S::COMMA, X, 0, S::POINT, false},
        {"1234.567", S::COMMA, X, 0, S::POINT, false},
        // The mark more than once separates thousands whatever the sign.
        {"1.234.567", S::UNSETTLED, N, 1234567.0f, S::COMMA, false},
        {"1,234,567", S::POINT, N, 1234567.0f, S::POINT, false},
        {"1,234,567", S::COMMA, X, 0, S::POINT, false},
        {"1.234.567", S::POINT, X, 0, S::COMMA, false},
        {"1.23.456", S::COMMA, X, 0, S::UNSETTLED, false},
        {"1.234.567e3", S::COMMA, X, 0, S::UNSETTLED, false},
        // Blanks, U+00A0, U+202F, apostrophes and U+2019 only group, whatever the sign.
        {"1 234,5", S::UNSETTLED, N, 1234.5f, S::COMMA, false},
        {"7 364", S::UNSETTLED, N, 7364.0f, S::UNSETTLED, false},
        {"-7\302\240364", S::UNSETTLED, N, -7364.0f, S::UNSETTLED, false},
        {"1'234.5", S::UNSETTLED, N, 1234.5f, S::POINT, false},
        {"1\342\200\231234.5", S::POINT, N, 1234.5f, S::POINT, false},
        {"1\342\200\231234.5", S::COMMA, X, 0, S::POINT, false},
        {"1'234'567", S::UNSETTLED, N, 1234567.0f, S::UNSETTLED, false},
        {"1'234,5", S::POINT, X, 0, S::COMMA, false},
        {"12\342\200\257345", S::UNSETTLED, N, 12345.0f, S::UNSETTLED, false},
        {"1 2", S::UNSETTLED, X, 0, S::UNSETTLED, false},
        {"12 34", S::POINT, X, 0, S::UNSETTLED, false},
        {"1234 567", S::UNSETTLED, X, 0, S::UNSETTLED, false},
        {"1'23", S::UNSETTLED, X, 0, S::UNSETTLED, false},
        {"'123", S::UNSETTLED, X, 0, S::UNSETTLED, false},
        {"0 123", S::UNSETTLED, X, 0, S::UNSETTLED, false},
        {"-1\302\240234\302\240"
         "567,250",
         S::UNSETTLED, N, -1234567.25f, S::COMMA, false},
        {"1\342\200\257234,5", S::COMMA, N, 1234.5f, S::COMMA, false},
        {"1 234.5", S::POINT, N, 1234.5f, S::POINT, false},
        {"1\302\240234", S::COMMA, N, 1234.0f, S::UNSETTLED, false},
        {"12 345", S::POINT, N, 12345.0f, S::UNSETTLED, false},
        {"1  234", S::COMMA, X, 0, S::UNSETTLED, false},
        {"1 23", S::COMMA, X, 0, S::UNSETTLED, false},
        {"1 234 e3", S::COMMA, X, 0, S::UNSETTLED, false},
        {"1 234,5 ", S::COMMA, N, 1234.5f, S::COMMA, false},
        // Indian lakh grouping: commas between pairs before the last three digits only group.
        {"12,34,567", S::UNSETTLED, N, 1234567.0f, S::POINT, false},
        {"-1,23,456.5", S::POINT, N, -123456.5f, S::POINT, false},
        {"1,00,00,000", S::POINT, N, 10000000.0f, S::POINT, false},
        {"12,34,567", S::COMMA, X, 0, S::POINT, false},
        {"12,34,56", S::UNSETTLED, X, 0, S::UNSETTLED, false},
        {"123,45,678", S::UNSETTLED, X, 0, S::UNSETTLED, false},
        {"12.34.567", S::UNSETTLED, X, 0, S::UNSETTLED, false},
        // Integers and texts settle nothing.
        {"1234", S::COMMA, N, 1234.0f, S::UNSETTLED, false},
        {"Anna", S::COMMA, X, 0, S::UNSETTLED, false},
        {",", S::COMMA, X, 0, S::UNSETTLED, false},
        {"1..5", S::UNSETTLED, X, 0, S::UNSETTLED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " sign " << int(c.sign));
        float f = -7;
        SNumberForm form;
        EXPECT_EQ(ReadNumberItem(c.item, c.sign, &f, &form), c.kind);
        if (c.kind == ENumberItem::NUMBER) {
            EXPECT_EQ(f, c.value);
        }
        EXPECT_EQ(form.settles, c.settles);
        EXPECT_EQ(form.bGrouped, c.bGrouped);
    }
}

// One reading of a number's shape: the form ReadNumberItem gives is what the look, the question
// and the box after the import know of an item, the tokenizer's quick test of a grouped integer's
// shape agrees with it, and a number cut short by an unfinished write is described through the same
// reading.
TEST(TextCells, OneReadingOfANumbersShape)
{
    struct Form {
        const char* item;
        int nInt, nFrac;
        bool bNeg, bExp, bZeroWhole, bByGroups, bBlankGroups, bWhole;
    };
    const Form forms[] = {
        {"0.25", 1, 2, false, false, true, false, false, false},
        {"-3,125", 1, 3, true, false, false, false, false, false},
        {".5", 0, 1, false, false, true, false, false, false},
        {"1.5e3", 1, 1, false, true, false, false, false, false},
        {"0,15D+01", 1, 2, false, true, true, false, false, false},
        {"1.234.567", 7, -1, false, false, false, true, false, false},
        {"12,34,567", 7, -1, false, false, false, true, false, false},
        {"1 234,5", 4, 1, false, false, false, false, true, false},
        {"7\302\240364", 4, -1, false, false, false, false, true, false},
        {"-42", 2, -1, true, false, false, false, false, true},
        {"2.10", 1, 2, false, false, false, false, false, false},
    };
    for (const Form& c : forms) {
        SCOPED_TRACE(c.item);
        float f = 0;
        SNumberForm form;
        ASSERT_EQ(ReadNumberItem(c.item, EDecimalSign::UNSETTLED, &f, &form), ENumberItem::NUMBER);
        EXPECT_EQ(form.nIntDigits, c.nInt);
        EXPECT_EQ(form.nFracDigits, c.nFrac);
        EXPECT_EQ(form.bNegative, c.bNeg);
        EXPECT_EQ(form.bExponent, c.bExp);
        EXPECT_EQ(form.bZeroWhole, c.bZeroWhole);
        EXPECT_EQ(form.bByGroups, c.bByGroups);
        EXPECT_EQ(form.bBlankGroups, c.bBlankGroups);
        EXPECT_EQ(form.bWhole, c.bWhole);
    }
    // The tokenizer's quick test against the form, over short numbers of every shape near it.
    for (const char* item :
         {"1.234", "-1.234", "12.345", "999.999", "1000.000", "0.123", "01.234", "1.2345", "1.23", "-0.500",
          "123.456e1", "1234", "-56.789", "5.", ".123", "-.123", "1e3"}) {
        SCOPED_TRACE(item);
        float f = 0;
        SNumberForm form;
        if (ReadNumberItem(item, EDecimalSign::UNSETTLED, &f, &form) != ENumberItem::NUMBER)
            continue;
        EXPECT_EQ(IsGroupedPointShape(item), form.bGrouped && form.readBy == EDecimalSign::POINT);
    }
    // Numbers as far as a write went, and what is no number.
    struct Text {
        const char* item;
        bool bNumberLike;
        int nMarkDigits, nExpDigits;
        bool bOpenEnd;
    };
    const Text texts[] = {
        {"12.", true, 0, -1, true},      {"1.5e", true, 1, 0, true},      {"1.5e-", true, 1, 0, true},
        {"1,234.5", true, 1, -1, false}, {"1 234,5", true, 1, -1, false}, {"0.15D+01", true, 2, 2, false},
        {"-", false, -1, -1, true},      {"1-2", false, -1, -1, false},   {"12abc", false, -1, -1, false},
        {" 3.25 ", true, 2, -1, false},
    };
    for (const Text& c : texts) {
        SCOPED_TRACE(c.item);
        const SNumberText t = DescribeNumberText(c.item);
        EXPECT_EQ(t.bNumberLike, c.bNumberLike);
        EXPECT_EQ(t.bOpenEnd, c.bOpenEnd);
        if (c.bNumberLike) {
            EXPECT_EQ(t.nMarkDigits, c.nMarkDigits);
            EXPECT_EQ(t.nExpDigits, c.nExpDigits);
        }
    }
}

// The short decimals read without from_chars give the double from_chars gives, bit for bit, at the
// edges of that reading: 19 digits, 2^53, powers of ten at 22 and beyond, zeros, signs, subnormals.
TEST(TextCells, ShortDecimalsReadAsFromCharsReads)
{
    const char* items[] = {"0",
                           "-0",
                           "0.000",
                           ".5",
                           "5.",
                           "-.5",
                           "00012",
                           "1e22",
                           "1e23",
                           "1e-22",
                           "1e-23",
                           "9007199254740992",
                           "9007199254740993",
                           "1234567890123456789",
                           "12345678901234567890",
                           "0.1",
                           "0.3",
                           "2.675",
                           "1E+05",
                           "1e-0",
                           "0e99999",
                           "4.5e15",
                           "-8.25",
                           "1.17549435e-38",
                           "1e-45",
                           "3.4028235e38",
                           "0.0000000000000000000001",
                           "123.456e-7",
                           "99999999999999999e5"};
    int nRead = 0;
    for (const char* s : items) {
        const char* e = s + std::strlen(s);
        double want = -7, got = -7;
        auto r = std::from_chars(s, e, want, std::chars_format::general);
        ASSERT_EQ(r.ec, std::errc()) << s;
        if (const char* q = ReadShortDecimal(s, e, &got)) {
            ++nRead;
            EXPECT_EQ(q, r.ptr) << s;
            EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << s;
        }
    }
    EXPECT_GE(nRead, 15); // most of them are read without from_chars
    double d = 0;
    for (const char* s : {"", "-", ".", "e5", "1e", "1e+", "+1", "inf", "nan"})
        EXPECT_EQ(ReadShortDecimal(s, s + std::strlen(s), &d), nullptr) << s;
    // Whatever it cannot read exactly it leaves to from_chars.
    for (const char* s : {"1e23", "12345678901234567890", "9007199254740993"})
        EXPECT_EQ(ReadShortDecimal(s, s + std::strlen(s), &d), nullptr) << s;
}

namespace {

class AsciiImport : public ::testing::Test {
protected:
    /// Imports `text` into a new table with the file import record changed by `setup`.
    std::unique_ptr<CRawData> Import(const std::string& text, void (*setup)(CAsciiOptions&),
                                     int32_t* pCode = nullptr)
    {
        plat::CMemFile f{std::string_view(text)};
        CAsciiOptions o;
        setup(o);
        CTableImportTarget target;
        int32_t code = handler.DoImport(&f, &target, o);
        if (pCode)
            *pCode = code;
        return code == 0 ? target.TakeTable() : nullptr;
    }
    std::vector<std::string> Calls(const std::string& text, const CAsciiOptions& o,
                                   int32_t mode = IMPORT_FILE)
    {
        plat::CMemFile f{std::string_view(text)};
        CRecordingTarget target(mode);
        if (mode != IMPORT_FILE) {
            target.m_DataRange = CCellRange(0, 100, 0, 100);
        }
        EXPECT_EQ(handler.DoImport(&f, &target, o), 0);
        return target.calls;
    }
    test::ScriptedHooks hooks;
    CAsciiImpExpHandler handler;
};

void BothNames(CAsciiOptions& o)
{
    o.bVarNames = o.bSamNames = true;
}

} // namespace

TEST_F(AsciiImport, NamesAndValues)
{
    auto t = Import("V1,V2\nS1,1,2\nS2,3,4\n", BothNames);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetNumVar(), 2);
    EXPECT_EQ(t->GetNumSam(), 2);
    EXPECT_EQ(VarName(*t, 1), "V1");
    EXPECT_EQ(VarName(*t, 2), "V2");
    EXPECT_EQ(SamName(*t, 1), "S1");
    EXPECT_EQ(SamName(*t, 2), "S2");
    EXPECT_EQ(Value(*t, 1, 1), 1.0f);
    EXPECT_EQ(Value(*t, 2, 2), 4.0f);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(AsciiImport, ACornerItemDoesNotShiftTheNames)
{
    for (const char* text : {"Name,V1,V2\nS1,1,2\nS2,3,4\n", ",V1,V2\nS1,1,2\nS2,3,4\n"}) {
        auto t = Import(text, BothNames);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_EQ(t->GetNumVar(), 2) << text;
        EXPECT_EQ(VarName(*t, 1), "V1") << text;
        EXPECT_EQ(VarName(*t, 2), "V2") << text;
        EXPECT_EQ(Value(*t, 2, 1), 2.0f) << text;
    }
}

TEST_F(AsciiImport, EmptyFieldsKeepTheirColumns)
{
    auto t = Import("S1,1,,3\nS2,4,5,6\n", [](CAsciiOptions& o) { o.bSamNames = true; });
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetNumVar(), 3);
    EXPECT_EQ(Value(*t, 1, 1), 1.0f);
    EXPECT_TRUE(IsMiss(Value(*t, 2, 1)));
    EXPECT_EQ(Value(*t, 3, 1), 3.0f);
}

// A delimiter that ends a line ends an empty field within the table's width (the last column's
// missing value), but makes no column of its own: one line of a trailing delimiter, or every line,
// adds no all-missing variable.
TEST_F(AsciiImport, ADelimiterThatEndsALineMakesNoColumn)
{
    struct Case {
        const char* what;
        std::string text;
        int32_t nVars;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"one line",
         "1,2,3\n4,5,6,\n7,8,9\n",
         3,
         {"V 0 0 1", "V 0 1 2", "V 0 2 3", "V 1 0 4", "V 1 1 5", "V 1 2 6", "V 2 0 7", "V 2 1 8", "V 2 2 9"}},
        {"every line", "1,2,\n4,5,\n", 2, {"V 0 0 1", "V 0 1 2", "V 1 0 4", "V 1 1 5"}},
        {"the last column's missing value",
         "1,2,3\n4,5,\n",
         3,
         {"V 0 0 1", "V 0 1 2", "V 0 2 3", "V 1 0 4", "V 1 1 5", "E 1 2"}},
        {"a tab", "1\t2\n3\t4\t\n", 2, {"V 0 0 1", "V 0 1 2", "V 1 0 3", "V 1 1 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = Import(c.text, [](CAsciiOptions&) {});
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetNumVar(), c.nVars);
        CAsciiOptions o;
        EXPECT_EQ(Calls(c.text, o), c.calls);
    }
}

TEST_F(AsciiImport, EmptyTabFieldsAndQuotedLineBreaksKeepTheirCells)
{
    // Files and pastes alike: an empty field between tabs stays in its column, and a quoted name
    // holding a line break stays one sample.
    for (int32_t mode : {IMPORT_FILE, IMPORT_PASTE}) {
        CAsciiOptions o;
        o.bSamNames = true;
        o.cNameQualifier = '"';
        std::vector<std::string> calls = Calls("S1\t1\t\t3\n\"S\n2\"\t4\t5\t6\n", o, mode);
        std::vector<std::string> expect = {"snT 0 0 S1",  "V 0 0 1", "E 0 1",   "V 0 2 3",
                                           "snT 1 0 S 2", "V 1 0 4", "V 1 1 5", "V 1 2 6"};
        EXPECT_EQ(calls, expect) << mode;
    }
    plat::CMemFile f{std::string_view("1\t\t3\n4\t5\t6\n")};
    CSize size;
    ASSERT_TRUE(handler.GetClipboardSize(&f, &size));
    EXPECT_EQ(size.cx, 3);
    EXPECT_EQ(size.cy, 2);
}

TEST_F(AsciiImport, CellItems)
{
    CAsciiOptions o;
    std::vector<std::string> calls = Calls("m,M,1.5e3,12abc,1e50,-3.5e38,-Inf,inf,Infinity\n", o);
    std::vector<std::string> expect = {"E 0 0", "T 0 1 M", "V 0 2 1500", "T 0 3 12abc", "E 0 4",
                                       "E 0 5", "E 0 6",   "E 0 7",      "E 0 8"};
    EXPECT_EQ(calls, expect);
    // The two texts are reported once, and the five numbers beyond single precision (R's and
    // pandas' infinities among them) once, as such.
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_NE(hooks.boxes[0].text.find("2 items of the ASCII data were not numbers"), std::string::npos);
    EXPECT_NE(hooks.boxes[1].text.find("5 numbers of the ASCII data are out of range (not finite or beyond "
                                       "the single-precision limit of 3.4e38)"),
              std::string::npos);
    EXPECT_EQ(hooks.boxes[1].text.find("not a number"), std::string::npos);
    o.nLayout = ASCII_STREAM;
    o.nNumVars = 5;
    o.nNumSamples = 1;
    calls = Calls("m,M,1.5e3,12abc,0.1\n", o);
    expect = {"E 0 0", "E 0 1", "V 0 2 1500", "E 0 3", "V 0 4 0.10000000149011612"};
    EXPECT_EQ(calls, expect);
    // One of each is told in the singular.
    hooks.boxes.clear();
    o.nNumVars = 3;
    calls = Calls("12abc,1e50,2\n", o);
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_NE(hooks.boxes[0].text.find(
                  "1 item of the ASCII data was not a number and was replaced with a missing value."),
              std::string::npos);
    EXPECT_NE(
        hooks.boxes[1].text.find("1 number of the ASCII data is out of range (not finite or beyond the "
                                 "single-precision limit of 3.4e38) and was replaced with a missing value."),
        std::string::npos);
}

// One item that is no number among the numbers of a column is told in one box, into a new table of
// its own and into a user's table whose texts the user answered to become levels: the column keeps
// its numbers (more than a category variable takes as levels), the item becomes a missing value.
TEST_F(AsciiImport, OneItemThatIsNoNumberIsToldOnce)
{
    std::string text = "Mass,Density\n";
    for (int i = 0; i < 25; ++i)
        text += std::to_string(10 + i) + ".5," +
                (i == 7 ? std::string("bad") : "0.9" + std::to_string(10 + i)) + "\n";
    for (const bool bUsersTable : {false, true}) {
        SCOPED_TRACE(bUsersTable ? "a user's table, texts as levels" : "a new table of its own");
        hooks.boxes.clear();
        plat::CMemFile f{std::string_view(text)};
        CAsciiOptions o;
        o.bVarNames = true;
        std::unique_ptr<CRawData> t;
        if (bUsersTable) {
            const STextsAnsweredAsLevels levels;
            t = std::make_unique<CRawData>();
            t->Initialize();
            CRawDataImpInterface target(IMPORT_FILE, t.get(), nullptr, 0);
            ASSERT_EQ(handler.DoImport(&f, &target, o), IMPEXP_OK);
        } else {
            CTableImportTarget target;
            ASSERT_EQ(handler.DoImport(&f, &target, o), IMPEXP_OK);
            t = target.TakeTable();
        }
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->GetVarPropsList()[1]->IsContinuousVar());
        EXPECT_EQ(Value(*t, 2, 1), 0.91f);
        EXPECT_TRUE(IsMiss(Value(*t, 2, 8)));
        EXPECT_EQ(Value(*t, 2, 25), 0.934f);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text,
                  "1 item of the ASCII data was not a number and was replaced with a missing value.");
    }
}

// Where the comma separates no items, a number with a decimal comma is read as its value; where it
// does, it separates, as before. A number is read straight to the float nearest its text: the
// texts halfway between two floats, once rounded to a double, would round again to the other one.
// A text has one decimal sign: where its numbers leave it open the user is asked (the answer in
// the table, 0 where nothing is asked), and every number reads by the sign.
TEST_F(AsciiImport, DecimalCommasAndTheNearestFloat)
{
    struct Case {
        const char* sText;
        const char* sDelimiters;
        std::vector<std::string> expect;
        char cQualifier = 0;
        int nAnswer = 0; // IDYES the point, IDNO the comma
    };
    constexpr int P = plat::IDYES, C = plat::IDNO;
    const Case cases[] = {
        {"1,5;-0,25e2;,5\n", ";", {"V 0 0 1.5", "V 0 1 -25", "V 0 2 0.5"}},
        // Inside a qualified item the comma is no delimiter: a decimal comma (a French or German
        // spreadsheet's CSV), and a grouped integer beside decimal points (an English one's).
        {"\"1234,500\",\"-0,25\",7\n", ",", {"V 0 0 1234.5", "V 0 1 -0.25", "V 0 2 7"}, '"'},
        {"\"1,234\",0.25\n\"56,789\",12.5\n",
         ",",
         {"V 0 0 1234", "V 0 1 0.25", "V 1 0 56789", "V 1 1 12.5"},
         '"'},
        // Grouped integers in a column that shows nothing itself, where a measurement settles the
        // sign and the semicolons side with it: read so without a question. «1.234,5» and «1 234,5»
        // read as the numbers they are.
        {"1.234;0,25\n56.789;12,5\n", ";", {"V 0 0 1234", "V 0 1 0.25", "V 1 0 56789", "V 1 1 12.5"}},
        // Beside whole numbers they are counts.
        {"1.234;0,25\n999;7\n", ";", {"V 0 0 1234", "V 0 1 0.25", "V 1 0 999", "V 1 1 7"}},
        // A minus sign in a column without whole numbers reads one way only («-4,321» the comma),
        // against the point of «0.25»: asked, the answer reads both.
        {"1,234\t0.25\n-4,321\t3.5\n", "", {"V 0 0 1234", "V 0 1 0.25", "V 1 0 -4321", "V 1 1 3.5"}, 0, P},
        {"1.234,5;1.234;-1\302\240234,5;12\342\200\257"
         "345;1 234,5\n",
         ";",
         {"V 0 0 1234.5", "V 0 1 1234", "V 0 2 -1234.5", "V 0 3 12345", "V 0 4 1234.5"}},
        // A column whose own items show the sign reads its grouped shapes by it without a question.
        {"3,142;1.234.567;0,001\n",
         ";",
         {"V 0 0 3.1419999599456787", "V 0 1 1234567", "V 0 2 0.0010000000474974513"}},
        {"1,234;0.5\n1,000,000;2\n", ";", {"V 0 0 1234", "V 0 1 0.5", "V 1 0 1e+06", "V 1 1 2"}},
        // Where nothing settles the sign and marks of both kinds may be either: asked, its default
        // the comma of a semicolon file, and both marks read by the answer.
        {"1.234;1,234\n", ";", {"V 0 0 1.2339999675750732", "V 0 1 1234"}, 0, P},
        {"1.234;1,234\n", ";", {"V 0 0 1234", "V 0 1 1.2339999675750732"}, 0, C},
        // Only «1.234» shapes: three decimals as a writer of «%.3f» writes them, or in a semicolon
        // file counts with a point between thousands: asked.
        {"1.234\t12.500\n2.000\t105.250\n",
         "",
         {"V 0 0 1.2339999675750732", "V 0 1 12.5", "V 1 0 2", "V 1 1 105.25"},
         0,
         P},
        {"1.234;12.500\n2.000;105.250\n",
         ";",
         {"V 0 0 1234", "V 0 1 12500", "V 1 0 2000", "V 1 1 105250"},
         0,
         C},
        // Where the text groups by a blank or an apostrophe, its one other mark is its decimal sign.
        {"1 234;1,234\n5 678;12,500\n",
         ";",
         {"V 0 0 1234", "V 0 1 1.2339999675750732", "V 1 0 5678", "V 1 1 12.5"}},
        {"1'234\t1.234\n", "", {"V 0 0 1234", "V 0 1 1.2339999675750732"}},
        // Indian lakh grouping.
        {"\"12,34,567\",0.5\n\"1,23,456\",1\n",
         ",",
         {"V 0 0 1234567", "V 0 1 0.5", "V 1 0 123456", "V 1 1 1"},
         '"'},
        {"1,5\t2,75\n", "", {"V 0 0 1.5", "V 0 1 2.75"}},
        {"1,5 2\n", " ", {"V 0 0 1.5", "V 0 1 2"}},
        {"1,234,5;1.5,2;1,5x\n", ";", {"T 0 0 1,234,5", "T 0 1 1.5,2", "T 0 2 1,5x"}},
        {"1,5;2\n", ",;", {"V 0 0 1", "V 0 1 5", "V 0 2 2"}},
        {"1.0000000596046448,1.0000000596046446,16777217.000000001\n",
         ",",
         {"V 0 0 1.0000001192092896", "V 0 1 1", "V 0 2 16777218"}},
        {"1,0000000596046448;3,4028235677973366e38;3,4028236e38\n",
         ";",
         {"V 0 0 1.0000001192092896", "V 0 1 3.4028234663852886e+38", "E 0 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sText);
        CAsciiOptions o;
        o.sDelimiters = c.sDelimiters;
        o.cNumQualifier = c.cQualifier;
        if (c.nAnswer)
            hooks.AnswerNextBox(c.nAnswer);
        EXPECT_EQ(Calls(c.sText, o), c.expect);
        const size_t nQuestions =
            size_t(std::count_if(hooks.boxes.begin(), hooks.boxes.end(), [](const auto& b) {
                return b.labels == std::vector<std::string>{kDecimalPointLabel, kDecimalCommaLabel};
            }));
        EXPECT_EQ(nQuestions, c.nAnswer ? 1u : 0u);
        EXPECT_EQ(handler.LastDecimalSigns().bAsked, c.nAnswer != 0);
        for (const auto& box : hooks.boxes) // no box after the import doubts the sign
            EXPECT_EQ(box.text.find("is not clear"), std::string::npos) << box.text;
        hooks.boxes.clear();
    }
}

// The question names what settles the sign, each column whose numbers read otherwise by each sign
// with an item and both readings, and code-like numbers that its default reads as texts; its
// default is the strongest evidence that speaks, and it says why. Cancel imports nothing: the target
// is not even asked.
TEST_F(AsciiImport, TheDecimalSignIsAskedWhereTheTextLeavesItOpen)
{
    // Measurements of both signs: the semicolons give the default.
    const std::string both = "A;B;C\n0,25;-2.5;1.234\n1,5;12.75;7\n3;0.125;8\n";
    // A measurement settles the point, but the shapes beside it say three decimals by the comma.
    const std::string counts = "Count;Share\n1,234;0.25\n56,789;12\n";
    // Code-like lots beside counts grouped by points in a semicolon file.
    const std::string lots = "Lot;Count\n1.2;33.741\n1.10;5.490\n";
    const std::string english = "Count\tAmount\n\"3,414\"\t187.103\n\"38,035\"\t816.777\n";
    // Counts quoted in a comma file: a quoted «-66,997» shows no decimal comma.
    const std::string quotedCounts = "Count,Value\n\"-66,997\",-494.528\n\"1,234\",12.345\n";
    struct Case {
        const char* what;
        const std::string& sText;
        const char* sDelimiters;
        int nAnswer;
        const char* question;
        unsigned nDefault; // MB_DEFBUTTON1 (the point) or MB_DEFBUTTON2
        std::vector<std::string> expect;
        size_t nDoubts = 0; // columns named after the import
    };
    const Case cases[] = {
        {"both signs, the point chosen",
         both,
         ";",
         plat::IDYES,
         "The numbers of the text show both decimal signs: -2.5 in column 2 (B) has a decimal point, 0,25 in "
         "column 1 (A) has a decimal comma. A text has one decimal sign: the numbers are read with the one "
         "chosen, and those with the other are no numbers. The numbers of the column below read otherwise by "
         "each:\n"
         "column 3 (C): 1.234 reads as 1.234 with a decimal point or as 1234 with a point between "
         "thousands\n\n"
         // Column 1's numbers only the comma reads: measurements, which the point makes texts of.
         "The decimal comma is proposed: with a decimal point, 0,25 in column 1 (A) would be no number. "
         "Which is the decimal sign of the text?",
         plat::MB_DEFBUTTON2,
         {"T 0 0 0,25", "V 0 1 -2.5", "V 0 2 1.2339999675750732", "T 1 0 1,5", "V 1 1 12.75", "V 1 2 7",
          "V 2 0 3", "V 2 1 0.125", "V 2 2 8"}},
        {"both signs, the comma chosen",
         both,
         ";",
         plat::IDNO,
         nullptr,
         plat::MB_DEFBUTTON2,
         {"V 0 0 0.25", "T 0 1 -2.5", "V 0 2 1234", "V 1 0 1.5", "T 1 1 12.75", "V 1 2 7", "V 2 0 3",
          "T 2 1 0.125", "V 2 2 8"},
         0},
        {"a measurement against the shapes of another column",
         counts,
         ";",
         plat::IDYES,
         "The numbers of the text have a decimal point, as 0.25 in column 2 (Share) shows, but nothing in "
         "the column below shows it, and its numbers read otherwise by each sign:\ncolumn 1 (Count): 1,234 "
         "reads as 1.234 with a decimal comma or as 1234 with a comma between thousands\n\nWhich is the "
         "decimal sign of the text?",
         plat::MB_DEFBUTTON1,
         {"V 0 0 1234", "V 0 1 0.25", "V 1 0 56789", "V 1 1 12"}},
        {"codes beside counts of a semicolon file",
         lots,
         ";",
         plat::IDNO,
         "Nothing in the text shows whether its decimal sign is the point or the comma, and the numbers of "
         "the column below read otherwise by each:\ncolumn 2 (Count): 33.741 reads as 33.741 with a decimal "
         "point or as 33741 with a point between thousands\n1.2 in column 1 (Lot) may be a code: with a "
         "decimal comma it is read as a text\n\nThe decimal comma is proposed: the items are separated by "
         "semicolons, as writers of a decimal comma separate them. Which is the decimal sign of the text?",
         plat::MB_DEFBUTTON2,
         // The codes go after the reading, when it is known that a category variable takes them.
         {"V 0 1 33741", "V 1 1 5490", "T 0 0 1.2", "T 1 0 1.10"}},
        {"nothing settled, a comma that may be either",
         english,
         "",
         plat::IDYES,
         "Nothing in the text shows whether its decimal sign is the point or the comma, and the numbers of "
         "the columns below read otherwise by each:\ncolumn 1 (Count): 3,414 reads as 3.414 with a decimal "
         "comma or as 3414 with a comma between thousands\ncolumn 2 (Amount): 187.103 reads as 187.103 with "
         "a "
         "decimal point or as 187103 with a point between thousands\n\nThe decimal point is proposed: "
         "nothing else in the text decides it, and this desktop's language settings name no decimal sign. "
         "Which is the decimal sign of the text?",
         plat::MB_DEFBUTTON1,
         {"V 0 0 3414", "V 0 1 187.10299682617188", "V 1 0 38035", "V 1 1 816.7769775390625"}},
        {"quoted negative counts beside three places with minus signs",
         quotedCounts,
         ",",
         plat::IDYES,
         "The numbers of the text show both decimal signs: -494.528 in column 2 (Value) has a decimal point, "
         "-66,997 in column 1 (Count) has a decimal comma. A text has one decimal sign: the numbers are read "
         "with the one chosen, and those with the other are no numbers. The numbers of the columns below "
         "read otherwise by each:\ncolumn 1 (Count): 1,234 reads as 1.234 with a decimal comma or as 1234 "
         "with a comma between thousands\ncolumn 2 (Value): 12.345 reads as 12.345 with a decimal point or "
         "as 12345 with a point between thousands\n\nThe decimal point is proposed: the items are separated "
         "by commas, as writers of a decimal point separate them. Which is the decimal sign of the text?",
         plat::MB_DEFBUTTON1,
         {"V 0 0 -66997", "V 0 1 -494.52801513671875", "V 1 0 1234", "V 1 1 12.345000267028809"}},
        {"nothing settled, the comma chosen",
         english,
         "",
         plat::IDNO,
         nullptr,
         plat::MB_DEFBUTTON1,
         {"V 0 0 3.4140000343322754", "V 0 1 187103", "V 1 0 38.03499984741211", "V 1 1 816777"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.boxes.clear();
        CAsciiOptions o;
        o.sDelimiters = c.sDelimiters;
        o.bVarNames = true;
        o.cNumQualifier = '"';
        hooks.AnswerNextBox(c.nAnswer);
        std::vector<std::string> calls = Calls(c.sText, o);
        calls.erase(calls.begin(), std::find_if(calls.begin(), calls.end(), [](const std::string& s) {
                        return s[0] == 'V' || s[0] == 'T';
                    }));
        EXPECT_EQ(calls, c.expect);
        ASSERT_FALSE(hooks.boxes.empty());
        const auto& q = hooks.boxes[0];
        EXPECT_EQ(q.labels, (std::vector<std::string>{kDecimalPointLabel, kDecimalCommaLabel}));
        EXPECT_EQ(q.type, plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION | c.nDefault);
        if (c.question) {
            EXPECT_EQ(q.text, c.question);
        }
        const SDecimalSignRecord& r = handler.LastDecimalSigns();
        EXPECT_TRUE(r.bAsked);
        EXPECT_EQ(r.answer, c.nAnswer == plat::IDYES ? EDecimalSign::POINT : EDecimalSign::COMMA);
        EXPECT_EQ(r.sign, r.answer);
        EXPECT_EQ(r.doubts.size(), c.nDoubts);
    }
    // An item that shows the sign by its marks between groups is named so.
    for (const auto& [sText, sShows] :
         {std::pair<std::string, std::string>{"1.234.567;-2.5\n2.345.678;12.75\n",
                                              "1.234.567 in column 1 has points between groups of digits."},
          std::pair<std::string, std::string>{"1.234.567\t1.234\n",
                                              "as 1.234.567 in column 1 shows with its points "
                                              "between groups of digits, but nothing in the "
                                              "column below shows it"}}) {
        SCOPED_TRACE(sText);
        hooks.boxes.clear();
        hooks.AnswerNextBox(plat::IDYES);
        CAsciiOptions o;
        o.sDelimiters = ";";
        Calls(sText, o);
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_NE(hooks.boxes[0].text.find(sShows), std::string::npos) << hooks.boxes[0].text;
    }
    // Cancel: nothing reaches the target, and the record tells what was asked.
    for (const std::string* text : {&both, &counts, &lots, &english}) {
        hooks.boxes.clear();
        hooks.AnswerNextBox(plat::IDCANCEL);
        plat::CMemFile f{std::string_view(*text)};
        CAsciiOptions o;
        o.sDelimiters = ";";
        o.cNumQualifier = '"';
        CRecordingTarget target;
        EXPECT_EQ(handler.DoImport(&f, &target, o), IMPEXP_FAILED) << *text;
        EXPECT_EQ(target.canImportCalls, 0);
        EXPECT_TRUE(target.calls.empty());
        EXPECT_EQ(hooks.boxes.size(), 1u);
        EXPECT_TRUE(handler.LastDecimalSigns().bAsked);
        EXPECT_EQ(handler.LastDecimalSigns().answer, EDecimalSign::UNSETTLED);
    }
}

// What the reading finds against the text's one sign is named after the import: an item of the
// other sign past the look at the start, grouped integers that nothing in their column confirms,
// shapes read before a later item settled the other sign (where the look settled nothing). Items
// of text columns settle nothing and are not named.
TEST_F(AsciiImport, WhatContradictsTheSignIsNamedAfterTheImport)
{
    auto past = [](const std::string& sFill, const std::string& sEnd) {
        std::string s;
        while (s.size() < (size_t(1) << 20) + 1000)
            s += sFill;
        return s + sEnd;
    };
    struct Case {
        const char* what;
        std::string sText;
        std::vector<std::string> last; // the last calls, without their rows
        const char* box;               // the box about the sign (null: none)
    };
    const Case cases[] = {
        {"a decimal comma past a look of points",
         past("0.5678;8\n", "9.876;0,5\n"),
         {"V 0 9.87600040435791", "T 1 0,5"},
         "The decimal sign of the numbers in column 2 is not clear: 0,5 has a decimal comma, but the numbers "
         "of the text were read with a decimal point, as 0.5678 in column 1 shows, so it was not read as a "
         "number. Check the column's values."},
        {"grouped integers past a look where a single item settles the sign",
         "0.5;7\n" + past("1;7\n", "1;3,414\n"),
         {"V 0 1", "V 1 3414"},
         "The decimal sign of the numbers in column 2 is not clear: 3,414 was read as 3414, with a comma "
         "between thousands, since 0.5 in column 1 has a decimal point. Check the column's values."},
        {"grouped integers past a look where several items settle the sign",
         past("0.5;7\n", "1;3,414\n"),
         {"V 0 1", "V 1 3414"},
         nullptr},
        {"grouped integers their column confirms later",
         "0.5;7\n" + past("1;7\n", "1;3,414\n2;2.5\n"),
         {"V 0 2", "V 1 2.5"},
         nullptr},
        {"read before the first decimal comma",
         past("7;8\n", "1,234;3\n0,5;2\n"),
         {"V 0 1234", "V 1 3", "V 0 0.5", "V 1 2"},
         "The decimal sign of the numbers in column 1 is not clear: 1,234 was read as 1234, but 0,5 in that "
         "column has a decimal comma. Check the column's values."},
        {"the first mark decides it", past("7;8\n", "0,5;2\n1.234;3\n"), {"V 0 1234", "V 1 3"}, nullptr},
        {"a text column's comma settles nothing",
         "A;check;0.5\nB;0,5;12.25\nC;redo;2.5\n",
         {"T 0 C", "T 1 redo", "V 2 2.5"},
         nullptr},
        {"codes of the other sign beside measurements",
         "1.2;0,5\n1.10;-3,125\n",
         {"V 1 -3.125", "T 0 1.2", "T 0 1.10"},
         "The decimal sign of the numbers in column 1 is not clear: 1.2 has a decimal point, but the numbers "
         "of the text were read with a decimal comma, as 0,5 in column 2 shows, so it was not read as a "
         "number. Check the column's values."},
        {"counts read as decimals",
         "1.234\t0.5\t1.500\n999\t-3.25\t2.250\n",
         {"V 0 999", "V 1 -3.25", "V 2 2.25"},
         "The decimal sign of the numbers in column 1 is not clear: 1.234 was read as 1.234, with a decimal "
         "point, since 0.5 in column 2 has a decimal point, but the column holds whole numbers such as 999 "
         "beside it, as counts with a point between thousands are written. Check the column's values."},
        {"codes beside counts of a semicolon file",
         "1.234;2.5\n999;7.25\n",
         {"V 0 999", "T 1 2.5", "T 1 7.25"},
         "The decimal sign of the numbers in column 2 is not clear: 2.5 has a decimal point, but the numbers "
         "of the text were read with a decimal comma, so it was not read as a number. Check the column's "
         "values."},
        {"counts of the other mark beside measurements",
         "1,234;0.5\n999;-3.25\n",
         {"V 0 999", "V 1 -3.25"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.boxes.clear();
        CAsciiOptions o;
        o.sDelimiters = ";";
        std::vector<std::string> calls = Calls(c.sText, o);
        ASSERT_GE(calls.size(), c.last.size());
        calls.erase(calls.begin(), calls.end() - std::ptrdiff_t(c.last.size()));
        for (std::string& call : calls) // without the row: "V 0 1.5"
            call.erase(call.find(' '), call.find(' ', call.find(' ') + 1) - call.find(' '));
        EXPECT_EQ(calls, c.last);
        std::vector<std::string> signBoxes;
        for (const auto& b : hooks.boxes) {
            EXPECT_TRUE(b.labels.empty()) << "asked: " << b.text;
            if (b.text.find("decimal sign") != std::string::npos)
                signBoxes.push_back(b.text);
        }
        if (c.box) {
            EXPECT_EQ(signBoxes, std::vector<std::string>{c.box});
        } else {
            EXPECT_TRUE(signBoxes.empty()) << signBoxes.front();
        }
        EXPECT_EQ(handler.LastDecimalSigns().doubts.size(), c.box ? 1u : 0u);
    }
}

// A column whose numbers the sign reads as codes becomes a category variable where its codes are no
// more than a variable takes as levels (20); with more, none is lost: the column keeps the numbers
// the other sign reads, and the box after the import names it for that alone.
TEST_F(AsciiImport, CodesBeyondACategoryVariablesLevelsKeepTheirNumbers)
{
    auto versions = [](int nCodes) {
        std::string s = "Version;Mass\n";
        for (int i = 0; i < nCodes; ++i) // 1.1, 1.2, 1.10, 1.12, 2.1, ...: each once, then 1.1 again
            s += std::to_string(i / 4 + 1) + "." +
                 std::vector<std::string>{"1", "2", "10", "12"}[size_t(i % 4)] + ";12,5\n";
        return s + "1.1;3,75\n";
    };
    const std::string kBox =
        "The decimal sign of the numbers in column 1 (Version) is not clear: 1.1 and the "
        "column's other items were read with a decimal point: with a decimal comma, as the "
        "text was read, they are more different codes than the 20 levels a category "
        "variable takes. Check the column's values.";
    for (const int nCodes : {20, 21}) {
        SCOPED_TRACE(std::to_string(nCodes) + " codes");
        hooks.boxes.clear();
        const std::string text = versions(nCodes);
        plat::CMemFile f{std::string_view(text)};
        CAsciiOptions o;
        o.sDelimiters = ";";
        o.bVarNames = true;
        CTableImportTarget target;
        ASSERT_EQ(handler.DoImport(&f, &target, o), IMPEXP_OK);
        auto t = target.TakeTable();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->GetNumSam(), nCodes + 1);
        EXPECT_EQ(Value(*t, 2, nCodes + 1), 3.75f);
        const CVarProps& v = *t->GetVarPropsList()[0];
        const std::vector<CColumnSigns::SDoubt>& doubts = handler.LastDecimalSigns().doubts;
        ASSERT_EQ(doubts.size(), 1u);
        if (nCodes == 20) { // named as codes of the other sign, as any lots
            EXPECT_EQ(doubts[0].kind, CColumnSigns::SDoubt::CONTRARY);
            ASSERT_TRUE(v.IsCategoryVar());
            EXPECT_EQ(v.GetNumLevels(), 20);
            EXPECT_EQ(v.FormatCellValue(Value(*t, 1, 3), 0, false), "1.10");
            EXPECT_EQ(v.FormatCellValue(Value(*t, 1, 21), 0, false), "1.1");
            continue;
        }
        EXPECT_EQ(doubts[0].kind, CColumnSigns::SDoubt::CODES);
        EXPECT_FALSE(v.IsCategoryVar());
        EXPECT_EQ(Value(*t, 1, 1), 1.1f);
        EXPECT_EQ(Value(*t, 1, 3), 1.1f); // «1.10»
        EXPECT_EQ(Value(*t, 1, 21), 6.1f);
        EXPECT_EQ(Value(*t, 1, 22), 1.1f);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, kBox);
    }
}

// The writer's evidence before the reader's desktop: items that read one way only as measurements
// are written, whole columns, the delimiter, the columns' shapes, then the desktop; quiet only where
// the items or whole columns settle the sign, or the delimiter does and no shapes stand against it,
// and never for the desktop alone. Every question answered by Return.
TEST_F(AsciiImport, TheDefaultFollowsTheTextsEvidenceAndItsWritersConventions)
{
    using S = EDecimalSign;
    struct Case {
        const char* what;
        const char* text;
        const char* delims;
        S desktop;
        bool bAsked;
        S proposed;
        float fFirst;                 // the first value read
        const char* reason = nullptr; // why the question proposes its default
    };
    const Case cases[] = {
        {"three-place commas alone", "1,234\t12\n4,567\t-5\n", "", S::UNSETTLED, true, S::COMMA, 1.234f,
         "The decimal comma is proposed: every such number has three decimals"},
        {"three-place commas alone, a point desktop", "1,234\t12\n4,567\t-5\n", "", S::POINT, true, S::COMMA,
         1.234f},
        {"three-place commas under semicolons", "1,234;12\n4,567;-5\n", ";", S::POINT, false, S::COMMA,
         1.234f},
        {"three-place points under semicolons", "1.234;12\n4.567;-5\n", ";", S::COMMA, true, S::COMMA, 1234},
        // Where the delimiter and the shapes disagree, the desktop gives the default where it sides
        // with one of them, under semicolons as under commas: a Swiss «%.3f».
        {"three-place points under semicolons, a point desktop", "1.234;12\n4.567;-5\n", ";", S::POINT, true,
         S::POINT, 1.234f,
         "The decimal point is proposed: the numbers of column 1 such as 1.234 have three decimals, and this "
         "desktop's language settings use it."},
        {"three-place points under semicolons, no desktop sign", "1.234;12\n4.567;-5\n", ";", S::UNSETTLED,
         true, S::COMMA, 1234, "The decimal comma is proposed: the items are separated by semicolons"},
        {"three-place points under commas", "1.234,12\n4.567,-5\n", ",", S::COMMA, false, S::POINT, 1.234f},
        {"three-place points alone, a writer of %.3f", "1.234\t12\n4.567\t-5\n", "", S::COMMA, true, S::POINT,
         1.234f},
        {"point counts beside whole numbers", "1.234\t12\n999\t-5\n", "", S::POINT, true, S::COMMA, 1234},
        {"point counts beside whole numbers under semicolons", "1.234;12\n999;-5\n", ";", S::POINT, false,
         S::COMMA, 1234},
        {"comma counts beside whole numbers", "1,234\t12\n999\t-5\n", "", S::COMMA, true, S::POINT, 1234},
        {"three places beside a whole number written without groups", "1.234\t12\n59379\t-5\n", "", S::COMMA,
         true, S::POINT, 1.234f},
        {"both marks, the desktop decides", "1,234\t1.234\n", "", S::COMMA, true, S::COMMA, 1.234f},
        {"both marks under semicolons", "1,234;1.234\n", ";", S::POINT, true, S::POINT, 1234},
        {"both marks under semicolons, a comma desktop", "1,234;1.234\n", ";", S::COMMA, true, S::COMMA,
         1.234f},
        // Three places of both marks that every column of shapes reads one way: the shapes give the
        // default against the semicolons and the desktop.
        {"both marks that the shapes read one way", "1,234;1.234\n999;5.678\n", ";", S::COMMA, true, S::POINT,
         1234, "The decimal point is proposed: column 1 holds whole numbers such as 999 beside 1,234"},
        {"code-like commas beside three-place points", "10,20\t1.234\n1,2\t12.500\n", "", S::UNSETTLED, true,
         S::POINT, 0},
        // R's write.csv of «2.038» beside «103», and a comma locale's counts «1.234» beside «999»: the
        // same bytes, asked, the desktop the default where it sides with the shapes.
        {"three places beside whole numbers under commas", "2.038,1\n103,2\n", ",", S::UNSETTLED, true,
         S::POINT, 2.038f,
         "The decimal point is proposed: the items are separated by commas, as writers of a decimal point "
         "separate them."},
        {"three places beside whole numbers under commas, a comma desktop", "2.038,1\n103,2\n", ",", S::COMMA,
         true, S::COMMA, 2038,
         "The decimal comma is proposed: column 1 holds whole numbers such as 103 beside 2.038, as counts "
         "with a "
         "point between thousands are written, and this desktop's language settings use it."},
        // Codes beside masses in a spreadsheet's General format: the point makes 12,5 no number.
        {"lots beside masses", "1.2;1,234\n1.10;12,5\n", ";", S::POINT, false, S::COMMA, 0},
        // Sample numbers of three digits have a measurement's shape, but make no sign lose where the
        // other loses already: they never hand the sign to the desktop.
        {"sample numbers beside masses under tabs", "101.1\t12,5\n102.10\t1,234\n", "", S::POINT, false,
         S::COMMA, 0},
        {"sample numbers beside masses under tabs, no desktop sign", "101.1\t12,5\n102.10\t1,234\n", "",
         S::UNSETTLED, false, S::COMMA, 0},
        // No column of numbers is left under the comma (pandas' «12.5;3.75»).
        {"points under semicolons", "12.5;3.75\n1.5;2.25\n", ";", S::COMMA, false, S::POINT, 12.5f},
        // More than three places, or three digits and more before the mark, are measurements, never
        // codes: the reading that makes texts of them loses.
        {"four places beside codes", "75.1999;1,5\n", ";", S::COMMA, false, S::POINT, 75.1999f},
        {"measurements of five digits beside counts under semicolons",
         "10061.992;250,427\n672.8;740,897\n96.4;7,165\n", ";", S::COMMA, false, S::POINT, 10061.992f},
        // A pasted row whose items of a measurement's shape settle the sign.
        {"one row", "0,5;1.234;12\n", ";", S::POINT, false, S::COMMA, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.boxes.clear();
        handler.SetDesktopDecimalSign(c.desktop);
        plat::CMemFile f{std::string_view(c.text)};
        CAsciiOptions o;
        o.sDelimiters = c.delims;
        CTableImportTarget target;
        ASSERT_EQ(handler.DoImport(&f, &target, o), IMPEXP_OK);
        const SDecimalSignRecord& r = handler.LastDecimalSigns();
        EXPECT_EQ(r.bAsked, c.bAsked);
        EXPECT_EQ(r.decision.proposed, c.proposed);
        EXPECT_EQ(r.sign, c.proposed); // Return took the default
        if (c.reason) {
            ASSERT_FALSE(hooks.boxes.empty());
            EXPECT_NE(hooks.boxes[0].text.find(c.reason), std::string::npos) << hooks.boxes[0].text;
        }
        auto t = target.TakeTable();
        ASSERT_NE(t, nullptr);
        if (c.fFirst != 0) {
            EXPECT_EQ(Value(*t, 1, 1), c.fFirst);
        }
    }
    handler.SetDesktopDecimalSign(S::UNSETTLED);
}

// Codes and versions are written with the point: a column whose every marked item only the comma
// reads («7,54», «3,70») is a column of measurements, and the point, which makes texts of it, loses
// (on a point desktop the shapes beside it once proposed the point: «82.524» as three decimals).
// Point-shaped codes beside it stay codes; a column of pairs («10,20» beside «1,2») is no such column.
TEST_F(AsciiImport, AColumnThatOnlyTheCommaReadsSettlesTheComma)
{
    using S = EDecimalSign;
    const std::string ph = "Nr;Flaeche;pH;Masse\n"
                           "P1;82.524;7,54;47,455\n"
                           "P2;1.250;3,70;12,308\n"
                           "P3;134.870;2,05;8,760\n"
                           "P4;9.615;6,95;105,042\n";
    const std::string lots = "Nr;Charge;Flaeche;pH\n"
                             "P1;2.63;82.524;7,54\n"
                             "P2;1.10;1.250;3,70\n"
                             "P3;2.63;134.870;2,05\n";
    // pH beside values that both signs read: the point reads «3,700» (as 3700) but not «7,54».
    const std::string mixed = "Nr;Flaeche;pH\n"
                              "P1;82.524;7,54\n"
                              "P2;1.250;3,700\n"
                              "P3;134.870;2,05\n";
    // A lone «18,0» is a whole value as Python writes it, no sign of pairs.
    const std::string python = "Nr;Flaeche;pH\n"
                               "P1;82.524;7,5\n"
                               "P2;1.250;18,0\n"
                               "P3;134.870;2,25\n";
    struct Case {
        const char* what;
        const std::string& text;
        S desktop;
        std::vector<float> first, last; // the first and last samples' values (0: a level)
        int nCodes = 0;                 // a column of point-shaped codes, levels (from 1; 0: none)
    };
    const Case cases[] = {
        {"pH beside grouped counts, a point desktop",
         ph,
         S::POINT,
         {82524, 7.54f, 47.455f},
         {9615, 6.95f, 105.042f}},
        {"pH beside grouped counts, a comma desktop",
         ph,
         S::COMMA,
         {82524, 7.54f, 47.455f},
         {9615, 6.95f, 105.042f}},
        {"pH beside grouped counts, no desktop sign",
         ph,
         S::UNSETTLED,
         {82524, 7.54f, 47.455f},
         {9615, 6.95f, 105.042f}},
        {"lots beside pH, a point desktop", lots, S::POINT, {0, 82524, 7.54f}, {0, 134870, 2.05f}, 1},
        {"pH with values both signs read, a point desktop", mixed, S::POINT, {82524, 7.54f}, {134870, 2.05f}},
        {"a whole value as Python writes it, a point desktop",
         python,
         S::POINT,
         {82524, 7.5f},
         {134870, 2.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.boxes.clear();
        handler.SetDesktopDecimalSign(c.desktop);
        plat::CMemFile f{std::string_view(c.text)};
        CAsciiOptions o;
        o.sDelimiters = ";";
        o.bVarNames = o.bSamNames = true;
        CTableImportTarget target;
        ASSERT_EQ(handler.DoImport(&f, &target, o), IMPEXP_OK);
        const SDecimalSignRecord& r = handler.LastDecimalSigns();
        EXPECT_FALSE(r.bAsked);
        EXPECT_EQ(r.sign, S::COMMA);
        auto t = target.TakeTable();
        ASSERT_NE(t, nullptr);
        const int nLast = t->GetNumSam();
        ASSERT_EQ(size_t(t->GetNumVar()), c.first.size());
        for (int v = 1; v <= t->GetNumVar(); ++v) {
            if (v == c.nCodes)
                continue;
            EXPECT_EQ(Value(*t, v, 1), c.first[size_t(v - 1)]) << v;
            EXPECT_EQ(Value(*t, v, nLast), c.last[size_t(v - 1)]) << v;
        }
        if (c.nCodes) {
            const CVarProps& codes = *t->GetVarPropsList()[size_t(c.nCodes - 1)];
            ASSERT_TRUE(codes.IsCategoryVar());
            EXPECT_EQ(codes.FormatCellValue(Value(*t, c.nCodes, 1), 0, false), "2.63");
            EXPECT_EQ(codes.FormatCellValue(Value(*t, c.nCodes, 2), 0, false), "1.10");
        }
        // Nothing is asked; after the reading only the codes are named, and their levels told.
        for (const auto& b : hooks.boxes)
            EXPECT_TRUE(b.labels.empty()) << b.text;
        ASSERT_EQ(hooks.boxes.size(), c.nCodes ? 2u : 0u);
        if (c.nCodes) {
            EXPECT_EQ(hooks.boxes[0].text,
                      "3 items of the ASCII data were not numbers and were imported as category levels.");
            EXPECT_EQ(hooks.boxes[1].text.rfind(
                          "The decimal sign of the numbers in column 1 (Charge) is not clear: 2.63", 0),
                      0u)
                << hooks.boxes[1].text;
        }
    }
    // Pairs, one ending in 0 beside shorter ones, settle nothing: the shapes are asked about, as
    // before.
    hooks.boxes.clear();
    handler.SetDesktopDecimalSign(S::POINT);
    hooks.AnswerNextBox(plat::IDNO);
    auto t =
        Import("Nr;Paar;Flaeche\nP1;10,20;82.524\nP2;1,2;1.250\nP3;3,45;134.870\n", [](CAsciiOptions& o) {
            o.sDelimiters = ";";
            o.bVarNames = o.bSamNames = true;
        });
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(handler.LastDecimalSigns().bAsked);
    EXPECT_EQ(Value(*t, 1, 2), 1.2f);
    // In a text of comma delimiters an item is quoted for its comma whatever the comma means: a
    // quoted column of pairs beside three places of a point writer (pandas' float_format "%.3f")
    // settles nothing, and Return on the point desktop gives the writer's numbers.
    hooks.boxes.clear();
    t = Import(",conc,rep\n0,1.250,\"1,2\"\n1,12.500,\"3,4\"\n2,2.125,\"5,6\"\n", [](CAsciiOptions& o) {
        o.sDelimiters = ",";
        o.cNameQualifier = '"';
        o.bVarNames = o.bSamNames = true;
    });
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(handler.LastDecimalSigns().bAsked);
    EXPECT_EQ(handler.LastDecimalSigns().sign, S::POINT);
    EXPECT_EQ(Value(*t, 1, 1), 1.25f);
    EXPECT_EQ(Value(*t, 1, 3), 2.125f);
    handler.SetDesktopDecimalSign(S::UNSETTLED);
}

// Where the start of a large text leaves the sign open, the look reads on to its end: the reading,
// the default and the boxes agree with what the whole text shows.
TEST_F(AsciiImport, TheLookReadsTheWholeTextWhereItsStartLeavesTheSignOpen)
{
    // 150,000 rows of three-place commas, a decimal comma in the last row.
    std::string late;
    for (int i = 0; i < 150000; ++i)
        late += "s;138,582\n";
    late += "s;0,5\n";
    // 200,000 rows of counts beside whole numbers before the first decimal comma (tab, no
    // convention: the counts alone would be asked about).
    std::string counts;
    for (int i = 0; i < 100000; ++i)
        counts += "1.234\t7\n999\t8\n";
    counts += "5\t0,5\n";
    struct Case {
        const char* what;
        const std::string& text;
        const char* delims;
        float fFirst, fLast; // column 2's first value and the last row's
    };
    const Case cases[] = {
        {"a decimal comma in the last row", late, ";", 138.582f, 0.5f},
        {"counts before the first decimal comma", counts, "", 1234, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.boxes.clear();
        plat::CMemFile f{std::string_view(c.text)};
        CAsciiOptions o;
        o.sDelimiters = c.delims;
        CTableImportTarget target;
        ASSERT_EQ(handler.DoImport(&f, &target, o), IMPEXP_OK);
        for (const auto& b : hooks.boxes)
            EXPECT_EQ(b.text.find("decimal"), std::string::npos) << b.text;
        EXPECT_FALSE(handler.LastDecimalSigns().bAsked);
        EXPECT_EQ(handler.LastDecimalSigns().sign, EDecimalSign::COMMA);
        auto t = target.TakeTable();
        ASSERT_NE(t, nullptr);
        const int nLast = t->GetNumSam();
        if (c.delims[0] == ';') {
            EXPECT_EQ(Value(*t, 2, 1), c.fFirst);
            EXPECT_EQ(Value(*t, 2, nLast), c.fLast);
        } else {
            EXPECT_EQ(Value(*t, 1, 1), c.fFirst);
            EXPECT_EQ(Value(*t, 1, nLast), c.fLast);
            EXPECT_EQ(Value(*t, 2, nLast), 0.5f);
        }
    }
}

// Real writers' numbers (tests/reference/impexp_text_numbers.sh) read with the options a user
// chooses: the values pandas or R reads. Spreadsheets in three locales with grouped integers and
// decimals under each delimiter, gnumeric's minus sign, R's and pandas' infinities (blank cells,
// told once), Fortran's D exponents, and fixed-width tables whose blank fields and touching fields
// are read at the columns' places once the user takes them.
TEST_F(AsciiImport, NumberFormsOfWriters)
{
    const std::string dir = std::string(VELTRANE_TEST_DATA_DIR) + "/textnumbers/";
    const auto reference = ReadReferenceTables(dir + "expected.txt");
    const char* places =
        "The lines of the text line up in columns, but splitting them at blanks would move values "
        "into other columns in %s: a blank field moves the values right of it one column left, and "
        "numbers that touch stay one item.\n\nRead every line at the places of its columns? No "
        "reads the lines as they split at blanks.";
    auto placesIn = [&](const char* lines) {
        std::string t = places;
        t.replace(t.find("%s"), 2, lines);
        return t;
    };
    struct Case {
        const char* file;
        const char* delims;
        char cQualifier;
        bool bVarNames, bSamNames;
        std::string box; // "": none
    };
    const std::string infinities = " numbers of the ASCII data are out of range (not finite or beyond the "
                                   "single-precision limit of 3.4e38) "
                                   "and were replaced with missing values.";
    const Case cases[] = {
        {"lo_de_semicolon.csv", ";", '"', true, true, ""},
        {"lo_de_comma.csv", ",", '"', true, true, ""},
        {"lo_de_tab.txt", "", '"', true, true, ""},
        {"lo_fr_semicolon.csv", ";", '"', true, true, ""},
        {"lo_fr_comma.csv", ",", '"', true, true, ""},
        {"lo_fr_tab.txt", "", '"', true, true, ""},
        {"lo_en_semicolon.csv", ";", '"', true, true, ""},
        {"lo_en_comma.csv", ",", '"', true, true, ""},
        {"lo_en_tab.txt", "", '"', true, true, ""},
        {"gnumeric_minus.txt", ",", '"', true, true, ""},
        {"r_inf.csv", ",", '"', true, false, "3" + infinities},
        {"pandas_inf.csv", ",", 0, true, true, "2" + infinities},
        {"fortran_d.txt", " ", 0, false, false, ""},
        {"fortran_f83.txt", " ", 0, false, false, placesIn("lines 2, 3 and 5")},
        {"r_fixed_blank.txt", " ", 0, true, true, placesIn("line 4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        hooks.boxes.clear();
        hooks.AnswerNextBox(plat::IDYES);
        CAsciiOptions o;
        o.sDelimiters = c.delims;
        o.cNameQualifier = c.cQualifier;
        o.bVarNames = c.bVarNames;
        o.bSamNames = c.bSamNames;
        plat::CFile f(dir + c.file, plat::CFile::modeRead);
        CTableImportTarget target;
        ASSERT_EQ(handler.DoImport(&f, &target, o), IMPEXP_OK);
        if (c.box.empty()) {
            EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
        } else {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, c.box);
        }
        auto t = target.TakeTable();
        ASSERT_NE(t, nullptr);
        const auto it = reference.find(c.file);
        ASSERT_NE(it, reference.end());
        ExpectReferenceTable(*t, it->second, c.bVarNames, c.bSamNames);
    }
}

// Real writers' texts whose decimal sign is open or settled (tests/reference/impexp_text_signs.sh),
// read with the options a user chooses on a desktop without a decimal sign, every question answered
// with its default (Return) unless the case gives the answer: the values pandas reads with the
// writer's own sep, decimal and thousands. A minus sign in a column of three decimals settles the
// sign whatever the other columns' counts; no-break spaces and apostrophes group whatever the sign;
// a text column's «1,2» settles nothing; a column of pairs quoted with a comma beside three
// decimals in a comma file is asked, the comma its default (the pairs may be a writer's decimals).
TEST_F(AsciiImport, SignsOfWriters)
{
    const std::string dir = std::string(VELTRANE_TEST_DATA_DIR) + "/textsigns/";
    const auto reference = ReadReferenceTables(dir + "expected.txt");
    struct Case {
        const char* file;
        const char* delims;
        bool bSamNames;
        const char* column;          // a column the question names (null: nothing is asked)
        unsigned nDefault;           // the question's default button
        int nAnswer = 0;             // the answer, where it is not the default
        const char* named = nullptr; // a column a box after the import names as not read as numbers
    };
    constexpr unsigned C = plat::MB_DEFBUTTON2;
    const Case cases[] = {
        {"lo_en_tab.txt", "", true, nullptr, 0},
        {"lo_en_semicolon.csv", ";", true, nullptr, 0},
        {"lo_en_comma.csv", ",", true, nullptr, 0},
        {"lo_de_tab.txt", "", true, nullptr, 0},
        {"lo_de_semicolon.csv", ";", true, nullptr, 0},
        {"lo_de_comma.csv", ",", true, nullptr, 0},
        {"gnumeric_en.csv", ",", true, nullptr, 0},
        {"r_bigmark.csv", ",", true, nullptr, 0},
        {"r_bigmark.txt", "", true, nullptr, 0},
        {"pandas_pairs.csv", ",", false, "column 2 (amount): 1.234 reads as 1.234", C, plat::IDYES,
         "in column 1 (pair) is not clear: 10,20 has a decimal comma"},
        {"lo_fr_counts.csv", ";", true, nullptr, 0},
        {"lo_sv_shares.csv", ";", true, nullptr, 0},
        {"lo_ch_tab.txt", "", true, nullptr, 0},
        {"pandas_label.csv", ",", false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        hooks.boxes.clear();
        CAsciiOptions o;
        o.sDelimiters = c.delims;
        o.cNameQualifier = '"';
        o.bVarNames = true;
        o.bSamNames = c.bSamNames;
        plat::CFile f(dir + c.file, plat::CFile::modeRead);
        CTableImportTarget target;
        if (c.nAnswer)
            hooks.AnswerNextBox(c.nAnswer);
        ASSERT_EQ(handler.DoImport(&f, &target, o), IMPEXP_OK);
        std::vector<test::ScriptedHooks::Box> questions;
        for (const auto& b : hooks.boxes) {
            if (!b.labels.empty())
                questions.push_back(b);
            else if (c.named && b.text.find(c.named) != std::string::npos)
                continue;
            else // what else is told: the texts of a text column
                EXPECT_NE(b.text.find("were not numbers and were imported as category levels"),
                          std::string::npos)
                    << b.text;
        }
        ASSERT_EQ(questions.size(), c.column ? 1u : 0u);
        if (c.column) {
            EXPECT_NE(questions[0].text.find(c.column), std::string::npos) << questions[0].text;
            EXPECT_EQ(questions[0].type & plat::MB_DEFMASK, c.nDefault);
        }
        auto t = target.TakeTable();
        ASSERT_NE(t, nullptr);
        ExpectReferenceTable(*t, reference.at(c.file), true, c.bSamNames);
    }
}

// Numbers read straight from the text keep what an item makes: a missing-value text that looks
// like a number is a blank cell, a delimiter that is a character of numbers splits them, and an
// item that only starts with a number is a text.
TEST_F(AsciiImport, NumberItemsWhateverTheirDelimitersAndMissingText)
{
    struct Case {
        const char* sText;
        const char* sDelimiters;
        const char* sMissing;
        std::vector<std::string> expect;
    };
    const Case cases[] = {
        {"1,-999,3\n", ",", "-999", {"V 0 0 1", "E 0 1", "V 0 2 3"}},
        {"1.5.2\n", ".", "m", {"V 0 0 1", "V 0 1 5", "V 0 2 2"}},
        {"4-5,6\n", "-,", "m", {"V 0 0 4", "V 0 1 5", "V 0 2 6"}},
        {"2e3,7e,-0.25\n", ",", "m", {"V 0 0 2000", "T 0 1 7e", "V 0 2 -0.25"}},
        // gnumeric's U+2212 MINUS SIGN and Fortran's D exponent.
        {"\342\210\2221.5,\342\210\222"
         "12,0.15000D+01,-2.5d-1\n",
         ",",
         "m",
         {"V 0 0 -1.5", "V 0 1 -12", "V 0 2 1.5", "V 0 3 -0.25"}},
    };
    for (const Case& c : cases) {
        CAsciiOptions o;
        o.sDelimiters = c.sDelimiters;
        o.sMissing = c.sMissing;
        EXPECT_EQ(Calls(c.sText, o), c.expect) << c.sText;
    }
}

TEST_F(AsciiImport, TabIsAlwaysADelimiterAndSemicolonsAreNot)
{
    CAsciiOptions o;
    std::vector<std::string> calls = Calls("1\t2\t3\n1;2;3\n", o);
    std::vector<std::string> expect = {"V 0 0 1", "V 0 1 2", "V 0 2 3", "T 1 0 1;2;3"};
    EXPECT_EQ(calls, expect);
}

TEST_F(AsciiImport, Stream)
{
    auto setup = [](CAsciiOptions& o) {
        o.nLayout = ASCII_STREAM;
        o.nNumVars = 3;
        o.nNumSamples = 2;
        o.sDelimiters = " ";
    };
    auto t = Import("1 2 3\n4 5 6\n", setup);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetNumVar(), 3);
    EXPECT_EQ(t->GetNumSam(), 2);
    EXPECT_EQ(Value(*t, 3, 1), 3.0f);
    EXPECT_EQ(Value(*t, 1, 2), 4.0f);
    EXPECT_TRUE(hooks.boxes.empty());
    t = Import("1 2 3\n4 5", setup);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Value(*t, 2, 2), 5.0f);
    EXPECT_TRUE(IsMiss(Value(*t, 3, 2)));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Unexpected end of file while importing ASCII stream");
}

TEST_F(AsciiImport, EndOfFileAndNoData)
{
    auto t = Import("1,2,3\n4,5", [](CAsciiOptions&) {});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Unexpected end of file while importing ASCII block");
    EXPECT_EQ(Value(*t, 2, 2), 5.0f);
    hooks.boxes.clear();
    t = Import("1,2,3\n4,5\n", [](CAsciiOptions&) {});
    EXPECT_TRUE(hooks.boxes.empty());
    int32_t code = 0;
    Import(
        "header\n", [](CAsciiOptions& o) { o.nHeaderLines = 1; }, &code);
    EXPECT_EQ(code, IMPEXP_NOTHING);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "No data found in ASCII file");
    hooks.boxes.clear();
    Import("V1,V2\n", BothNames, &code);
    EXPECT_EQ(code, IMPEXP_NOTHING);
}

// A text whose implied or declared table its bytes cannot fill, or whose one long line would make
// more variable records than values, is refused before the table is made. Each case runs in a
// fresh process under an address-space limit: a table made on the way would run out instead.
TEST(AsciiImportBounds, TablesTheTextCannotFillAreRefusedBeforeAnythingIsMade)
{
#ifdef VELTRANE_SANITIZED
    GTEST_SKIP() << "the sanitizers need the address space";
#else
    struct Case {
        const char* sName;
        std::string sText;
        void (*setup)(CAsciiOptions&);
        const char* sPrefix;
    };
    std::string sRagged; // one line of 30,000 items over 30,000 short lines: 3.6 GB of cells
    for (int i = 0; i < 30000; ++i)
        sRagged += i ? ",1" : "1";
    for (int i = 0; i < 30000; ++i)
        sRagged += "\n1";
    std::string sLong; // one line of 3,000,000 items: records far beyond its 12 MB of values
    for (int i = 0; i < 3000000; ++i)
        sLong += i ? ",1" : "1";
    const Case cases[] = {
        {"ragged", sRagged, [](CAsciiOptions&) {}, "The text of 119999 bytes cannot hold the 30001 rows"},
        {"stream", "1 2 3\n",
         [](CAsciiOptions& o) {
             o.nLayout = ASCII_STREAM;
             o.nNumVars = 20000;
             o.nNumSamples = 20000;
             o.sDelimiters = " ";
         },
         "The text of 6 bytes cannot hold the 20000 rows by 20000 columns"},
        {"long line", sLong, [](CAsciiOptions&) {}, "A data table of 1 rows by 3000000 columns needs about"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sName);
        auto body = [&c] {
            test::ScriptedHooks h;
            ie_test::LimitAddressSpace();
            plat::CMemFile f{std::string_view(c.sText)};
            CAsciiOptions o;
            c.setup(o);
            CTableImportTarget target;
            CAsciiImpExpHandler handler;
            const int32_t code = handler.DoImport(&f, &target, o);
            const bool bTold = h.boxes.size() == 1 && h.boxes[0].text.rfind(c.sPrefix, 0) == 0;
            std::_Exit(code == IMPEXP_FAILED && bTold && !target.TakeTable() ? 0 : 1);
        };
        EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "");
    }
#endif
}

TEST_F(AsciiImport, Utf16IsRefused)
{
    int32_t code = 0;
    Import(
        std::string("\xFF\xFE"
                    "1\0,\0"
                    "2\0",
                    8),
        [](CAsciiOptions&) {}, &code);
    EXPECT_EQ(code, IMPEXP_FAILED);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("UTF-16"), std::string::npos);
}

TEST_F(AsciiImport, ClipboardSizeAndPaste)
{
    plat::CMemFile f{std::string_view("1\t2\t3\n4\t5\t6\n")};
    CSize size;
    ASSERT_TRUE(handler.GetClipboardSize(&f, &size));
    EXPECT_EQ(size.cx, 3);
    EXPECT_EQ(size.cy, 2);
    plat::CMemFile g{std::string_view("a b,c\n")};
    ASSERT_TRUE(handler.GetClipboardSize(&g, &size));
    EXPECT_EQ(size.cx, 3);
    // A single line or column tells no names from data: a row of names sizes as a row.
    const struct {
        const char* text;
        int32_t cx, cy;
    } lines[] = {{"Height\tWeight\n", 2, 1}, {"Anna\nBert\n", 1, 2}, {"A1\t0.5\t2.5\n", 3, 1}};
    for (const auto& l : lines) {
        plat::CMemFile n{std::string_view(l.text)};
        ASSERT_TRUE(handler.GetClipboardSize(&n, &size));
        EXPECT_EQ(size.cx, l.cx) << l.text;
        EXPECT_EQ(size.cy, l.cy) << l.text;
    }
    f.SeekToBegin();
    CTableImportTarget paste(IMPORT_PASTE);
    ASSERT_TRUE(paste.CanImportClipboard(CSize{3, 2}));
    EXPECT_EQ(handler.DoImportClipboard(&f, &paste), 0);
    auto t = paste.TakeTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Value(*t, 3, 2), 6.0f);
}

TEST_F(AsciiImport, CommandLineImportEndsOnAFileWithoutData)
{
    test::TempDir dir;
    std::string path = dir.File("empty.csv");
    plat::SafeSaveBytes(path, "");
    CTableImportTarget target;
    EXPECT_EQ(handler.ImportFileDirect(path, &target, 1, 1), IMPEXP_FAILED);
    EXPECT_TRUE(handler.m_ImportFileOptions.bSamNames);
    EXPECT_TRUE(handler.m_ImportFileOptions.bVarNames);
    // The interactive import shows its dialog again once, then the direct chooser cancels.
    EXPECT_EQ(handler.DoImportFile(path, &target), IMPEXP_NOTHING);
    EXPECT_EQ(handler.DoImportFile(dir.File("none.csv"), &target), plat::CFileException::fileNotFound);
    EXPECT_EQ(handler.DoImportFile(dir.path().string(), &target), plat::CFileException::accessDenied);
}

namespace {

std::string Export(const CRawData& t, const CAsciiOptions& o, int32_t method = emFileExport)
{
    CAsciiExpInterface w(method, "Ascii", &o);
    plat::CMemFile f;
    w.InitExport(&f, "", t.GetNumSam(), t.GetNumVar(), 0);
    CImpExpHandler::ExportCrossSet(t, CSet(1, t.GetNumSam()), CSet(1, t.GetNumVar()), &w);
    w.ExitExport();
    return f.Bytes();
}

} // namespace

// Numbers go out as the shortest text that reads back as the same float, and a line of variable
// names above sample names begins with an empty corner field, so that each name stands above its
// column.
TEST(AsciiExport, FileAndClipboardText)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(2, 2);
    CMatrix* m = t->GetRawDataMatrix();
    m->SetValue(0.73f, 1, 1, m->GetStartPln());
    m->SetValue(12.7f, 2, 1, m->GetStartPln());
    m->SetValue(3.0f, 1, 2, m->GetStartPln());
    m->SetValue(1234.5f, 2, 2, m->GetStartPln());
    EXPECT_EQ(Export(*t, CAsciiOptions::FileExportDefaults()),
              ",\"V1\",\"V2\"\r\n\"S1\",0.73,12.7\r\n\"S2\",3,1234.5\r\n");
    EXPECT_EQ(Export(*t, CAsciiOptions::ClipExportDefaults(), emClipboardExport),
              "\t\"V1\"\t\"V2\"\r\n\"S1\"\t0.73\t12.7\r\n\"S2\"\t3\t1234.5\r\n");
    CAsciiOptions varNamesOnly = CAsciiOptions::FileExportDefaults();
    varNamesOnly.bSamNames = false;
    EXPECT_EQ(Export(*t, varNamesOnly), "\"V1\",\"V2\"\r\n0.73,12.7\r\n3,1234.5\r\n");
    CAsciiOptions plain;
    m->SetValue(fMissing, 1, 2, m->GetStartPln());
    m->SetValue(1e-7f, 2, 1, m->GetStartPln());
    EXPECT_EQ(Export(*t, plain), "0.73,1e-07\r\nm,1234.5\r\n");
}

// Both shapes of a names line read alike: with the corner field our export writes, and without it.
TEST(AsciiExport, BothShapesOfTheNamesLineImportAlike)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(2, 3);
    CAsciiOptions o;
    o.bVarNames = o.bSamNames = true;
    o.cNameQualifier = '"';
    const std::string ours = Export(*t, CAsciiOptions::FileExportDefaults());
    ASSERT_EQ(ours.substr(0, 12), ",\"V1\",\"V2\"\r\n");
    for (const std::string& text : {ours, ours.substr(1)}) {
        plat::CMemFile f{std::string_view(text)};
        CAsciiImpExpHandler h;
        CTableImportTarget target;
        ASSERT_EQ(h.DoImport(&f, &target, o), 0) << text;
        auto back = target.TakeTable();
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetNumVar(), 2) << text;
        ASSERT_EQ(back->GetNumSam(), 3) << text;
        EXPECT_EQ(VarName(*back, 1), "V1") << text;
        EXPECT_EQ(VarName(*back, 2), "V2") << text;
        EXPECT_EQ(SamName(*back, 3), "S3") << text;
        EXPECT_EQ(Value(*back, 2, 3), Value(*t, 2, 3)) << text;
    }
}

TEST(AsciiExport, EveryFloatReadsBackEqual)
{
    test::ScriptedHooks hooks;
    const float values[] = {1e-37f, 16777216.0f,   0.1f,      0.3333333f,
                            1e-40f, 3.4028235e38f, -123.456f, 9.999999f};
    const int n = int(std::size(values));
    auto t = MakeTable(n, 1);
    CMatrix* m = t->GetRawDataMatrix();
    for (int v = 1; v <= n; ++v)
        m->SetValue(values[v - 1], v, 1, m->GetStartPln());
    const std::string text = Export(*t, CAsciiOptions::FileExportDefaults());
    plat::CMemFile f{std::string_view(text)};
    CAsciiOptions o;
    o.bVarNames = o.bSamNames = true;
    o.cNameQualifier = '"';
    CAsciiImpExpHandler h;
    CTableImportTarget target;
    ASSERT_EQ(h.DoImport(&f, &target, o), 0) << text;
    auto back = target.TakeTable();
    ASSERT_NE(back, nullptr);
    for (int v = 1; v <= n; ++v)
        EXPECT_EQ(std::bit_cast<uint32_t>(Value(*back, v, 1)), std::bit_cast<uint32_t>(values[v - 1]))
            << v << " in " << text;
}

// Numbers of a grouped integer's shape are written with a fourth decimal, so that the program and
// other readers read its own text back as the same numbers, under every delimiter, without a
// question: 1.234 beside whole numbers would otherwise read as a count grouped by a point.
TEST(AsciiExport, NumbersOfAGroupedIntegersShapeReadBackWithoutAQuestion)
{
    test::ScriptedHooks hooks;
    const float values[][2] = {{1.234f, 999}, {-56.789f, 7}, {12.5f, 1000}};
    auto t = MakeTable(2, 3);
    CMatrix* m = t->GetRawDataMatrix();
    for (int s = 1; s <= 3; ++s)
        for (int v = 1; v <= 2; ++v)
            m->SetValue(values[s - 1][v - 1], v, s, m->GetStartPln());
    for (const char* sep : {",", ";", "\t", " "}) {
        SCOPED_TRACE(sep);
        CAsciiOptions w = CAsciiOptions::FileExportDefaults();
        w.sDelimiters = sep;
        const std::string text = Export(*t, w);
        EXPECT_NE(text.find("1.2340"), std::string::npos) << text;
        EXPECT_NE(text.find("12.5"), std::string::npos) << text;
        plat::CMemFile f{std::string_view(text)};
        CAsciiOptions o;
        o.sDelimiters = sep;
        o.bVarNames = o.bSamNames = true;
        o.cNameQualifier = '"';
        CAsciiImpExpHandler h;
        CTableImportTarget target;
        ASSERT_EQ(h.DoImport(&f, &target, o), 0) << text;
        EXPECT_FALSE(h.LastDecimalSigns().bAsked);
        auto back = target.TakeTable();
        ASSERT_NE(back, nullptr);
        for (int s = 1; s <= 3; ++s)
            for (int v = 1; v <= 2; ++v)
                EXPECT_EQ(Value(*back, v, s), values[s - 1][v - 1]) << s << "," << v << " in " << text;
    }
}

TEST(AsciiOptions, MissingValueTextsFromTheSystemRecord)
{
    test::ScriptedHooks hooks;
    CSystem sys;
    sys.Initialize();
    sys.SetMissingValueRep("AsciiImport", "NA");
    sys.SetMissingValueRep("AsciiExport", "-");
    CreateImpExpHandlers();
    UseSystemMissingValueReps(sys);
    auto* h = dynamic_cast<CAsciiImpExpHandler*>(g_apPasteHandlers[3]);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->m_ImportClipOptions.sMissing, "NA");
    EXPECT_EQ(h->m_ImportFileOptions.sMissing, "NA");
    EXPECT_EQ(h->m_ExportClipOptions.sMissing, "-");
    auto* f = dynamic_cast<CAsciiImpExpHandler*>(g_apImportHandlers[16]);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_ExportFileOptions.sMissing, "-");
    DestroyImpExpHandlers();
}

TEST(AsciiExport, CategoryCellsAreWrittenAsTheirLevelTexts)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(2, 1);
    MakeLowHigh(*t, 2);
    CMatrix* m = t->GetRawDataMatrix();
    m->SetValue(1.0f, 2, 1, m->GetStartPln());
    EXPECT_EQ(Export(*t, CAsciiOptions::FileExportDefaults()), ",\"V1\",\"V2\"\r\n\"S1\",101,\"high\"\r\n");
}

TEST(AsciiExport, QualifiersAreDoubledAndUnwritableTextsRefused)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(1, 1);
    t->GetRawDataMatrix()->GetColNames()[0]->SetName("say \"hi\"");
    CAsciiOptions o = CAsciiOptions::FileExportDefaults();
    EXPECT_EQ(Export(*t, o), ",\"say \"\"hi\"\"\"\r\n\"S1\",101\r\n");
    t->GetRawDataMatrix()->GetColNames()[0]->SetName("a,b");
    o.cNameQualifier = 0;
    try {
        Export(*t, o);
        FAIL() << "a name holding the separator was written";
    } catch (const CExtFileException& e) {
        EXPECT_EQ(e.m_cause, IMPEXP_TEXT_NOT_WRITABLE);
    }
}

TEST(AsciiExport, StreamWrapsAt80)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(40, 1);
    CAsciiOptions o;
    o.nLayout = ASCII_STREAM;
    std::string s = Export(*t, o);
    // Pieces are ",101"-like: a line holds as many as fit 80 characters, and the next does not fit.
    size_t first = s.find("\r\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LE(first, 80u);
    const size_t nextEnd = s.find(',', first + 3);
    ASSERT_NE(nextEnd, std::string::npos);
    EXPECT_GT(first + (nextEnd - first - 2), 80u) << s;
    EXPECT_EQ(s.substr(first + 2, 1), ","); // a wrapped piece starts with its separator
    EXPECT_NE(s.substr(s.size() - 2), "\r\n");
}

TEST(AsciiExport, DoExportFileReplacesTheFileOnlyWhenComplete)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    std::string path = dir.File("out.txt");
    plat::SafeSaveBytes(path, "old");
    CAsciiImpExpHandler h;
    auto t = MakeTable(2, 3);
    AddUserSet(*t, false, "Two", "2-3");
    CDirectAsciiChooser chooser;
    chooser.m_sSamSet = "Two";
    h.SetChooser(&chooser);
    auto w = h.GetExportInterface(emFileExport, nullptr);
    ASSERT_EQ(h.DoExportFile(path, t.get(), w.get()), 0);
    EXPECT_EQ(test::ReadFileBytes(path), ",\"V1\",\"V2\"\r\n\"S2\",102,202\r\n\"S3\",103,203\r\n");
    t->GetRawDataMatrix()->GetRowNames()[2]->SetName("x,y");
    h.m_ExportFileOptions.cNameQualifier = 0;
    EXPECT_EQ(h.DoExportFile(path, t.get(), w.get()), IMPEXP_FAILED);
    EXPECT_FALSE(w->IsExportStarted());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("The export to ASCII file"), std::string::npos);
    EXPECT_EQ(test::ReadFileBytes(path).substr(0, 12), ",\"V1\",\"V2\"\r\n"); // the old file stays
}
