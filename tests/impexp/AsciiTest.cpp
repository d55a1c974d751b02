// Delimited text: the tokenizer, the import (block and stream), the writer and the handler's
// file operations.

#include "ImpExpSupport.h"

#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "impexp/AsciiHandler.h"
#include "impexp/TableImportTarget.h"
#include "impexp/TextCells.h"
#include "impexp/Tokenizer.h"
#include "platform/SafeSave.h"
#include "store/System.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace ie_test;

namespace {

/// The items of a text with their kinds: "a" item, "'a'" qualified, "|" line end, "$" end.
std::string Tokens(const std::string& text, const char* delims, const char* quals)
{
    plat::CMemFile f{std::string_view(text)};
    CTokenizer tok(&f, delims, quals);
    std::string out, item;
    for (int guard = 0; guard < 1000; ++guard) {
        int32_t t = tok.GetToken(&item);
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
        {"'ab'cd,e", ",", "'", "'ab' <cd> <e> $"},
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
    const Case cases[] = {
        {"1.5e3", true, 1500.0f}, {" -2 ", true, -2.0f}, {"+4", true, 4.0f},     {"0.1", true, 0.1f},
        {"12abc", false, 0},      {"1,5", false, 0},     {"infrared", false, 0}, {"inf", false, 0},
        {"nan", false, 0},        {"1e50", false, 0},    {"", false, 0},         {"+-1", false, 0},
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
        {"inf", false, ENumberItem::NOT_NUMBER, 0},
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
    std::vector<std::string> calls = Calls("m,M,1.5e3,12abc,1e50,-3.5e38\n", o);
    std::vector<std::string> expect = {"E 0 0", "T 0 1 M", "V 0 2 1500", "T 0 3 12abc", "E 0 4", "E 0 5"};
    EXPECT_EQ(calls, expect);
    // The two texts are reported once, and the two numbers beyond single precision once, as such.
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_NE(hooks.boxes[0].text.find("2 items of the ASCII data were not numbers"), std::string::npos);
    EXPECT_NE(hooks.boxes[1].text.find("2 numbers of the ASCII data are out of range"), std::string::npos);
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
        hooks.boxes[1].text.find("1 number of the ASCII data is out of range (its size exceeds the "
                                 "single-precision limit of 3.4e38) and was replaced with a missing value."),
        std::string::npos);
}

// Where the comma separates no items, a number with a decimal comma is read as its value; where it
// does, it separates, as before. A number is read straight to the float nearest its text: the
// texts halfway between two floats, once rounded to a double, would round again to the other one.
TEST_F(AsciiImport, DecimalCommasAndTheNearestFloat)
{
    struct Case {
        const char* sText;
        const char* sDelimiters;
        std::vector<std::string> expect;
    };
    const Case cases[] = {
        {"1,5;-0,25e2;,5\n", ";", {"V 0 0 1.5", "V 0 1 -25", "V 0 2 0.5"}},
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
        CAsciiOptions o;
        o.sDelimiters = c.sDelimiters;
        EXPECT_EQ(Calls(c.sText, o), c.expect) << c.sText;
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
