#include "platform/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
const std::string kClef = "\xF0\x9D\x84\x9E"; // U+1D11E, a surrogate pair in UTF-16
const std::string kEuro = "\xE2\x82\xAC";     // U+20AC
const std::string kOmega = "\xCE\xA9";        // U+03A9
const std::string kFffd = "\xEF\xBF\xBD";     // U+FFFD
} // namespace

TEST(Text, Utf8AndUtf16RoundTrip)
{
    const std::string s = "a\xC3\xA9" + kEuro + kClef + "z";
    const std::u16string u = plat::Utf8ToUtf16(s);
    EXPECT_EQ(u, (std::u16string{u'a', 0x00E9, 0x20AC, 0xD834, 0xDD1E, u'z'}));
    EXPECT_EQ(plat::Utf16ToUtf8(u), s);
    EXPECT_EQ(plat::Utf8ToUtf16LeBytes("A" + kEuro), std::string("A\0\xAC\x20", 4));
    const uint8_t le[] = {0x34, 0xD8, 0x1E, 0xDD, 0x41, 0x00};
    EXPECT_EQ(plat::Utf16LeBytesToUtf8(le, 3), kClef + "A");
}

TEST(Text, BrokenInputIsReplacedNotTrusted)
{
    struct Case {
        std::string utf8;
        std::string cleaned;
    } cases[] = {
        {"a\xFF"
         "b",
         "a" + kFffd + "b"},                                 // a byte that never starts a character
        {"\xC0\xAF", kFffd + kFffd},                         // overlong '/'
        {"\xED\xA0\x80", kFffd + kFffd + kFffd},             // an encoded surrogate
        {"\xE2\x82", kFffd + kFffd},                         // cut off at the end
        {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd}, // past U+10FFFF
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::Utf16ToUtf8(plat::Utf8ToUtf16(c.utf8)), c.cleaned) << c.cleaned.size();
    // Unpaired surrogates in UTF-16.
    EXPECT_EQ(plat::Utf16ToUtf8(std::u16string{0xD834, u'x'}), kFffd + "x");
    EXPECT_EQ(plat::Utf16ToUtf8(std::u16string{0xDD1E}), kFffd);
}

TEST(Text, FixedUtf16FieldsKeepATerminatorAndWholePairs)
{
    struct Case {
        std::string text;
        size_t units;
        std::string back;
        size_t written;
    } cases[] = {
        {"abc", 4, "abc", 3},
        {"abcd", 4, "abc", 3},              // at most units - 1
        {"ab" + kClef, 4, "ab", 2},         // the pair would end at the terminator: dropped whole
        {"ab" + kClef, 5, "ab" + kClef, 4}, // fits exactly
        {"a" + kClef + "b", 4, "a" + kClef, 3},
        {"", 1, "", 0},
        {kClef, 2, "", 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> field(2 * c.units, 0xEE);
        EXPECT_EQ(plat::WriteUtf16Field(field.data(), c.units, c.text), c.written) << c.back;
        EXPECT_EQ(field[2 * c.written], 0);
        EXPECT_EQ(field[2 * c.written + 1], 0);
        for (size_t i = 2 * c.written; i < field.size(); ++i)
            EXPECT_EQ(field[i], 0) << "unwritten bytes are zero";
        EXPECT_EQ(plat::ReadUtf16Field(field.data(), c.units), c.back);
    }
    // A field without a terminator is read whole, never past its end.
    const uint8_t full[] = {'x', 0, 'y', 0};
    EXPECT_EQ(plat::ReadUtf16Field(full, 2), "xy");
}

TEST(Text, Windows1252MapsTheHighBlockAndReportsWhatDoesNotFit)
{
    // Every byte comes back unchanged through UTF-8.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    std::string back;
    EXPECT_TRUE(plat::Utf8ToCp1252(plat::Cp1252ToUtf8(all), back));
    EXPECT_EQ(back, all);

    EXPECT_EQ(plat::Cp1252ToUtf8("\x80\x8A\x9F\xE9"), kEuro + "\xC5\xA0\xC5\xB8\xC3\xA9");
    EXPECT_EQ(plat::CharToCp1252(0x2122), 0x99); // trade mark sign
    EXPECT_EQ(plat::CharToCp1252(0x0081), 0x81); // unassigned byte, kept as the control
    EXPECT_TRUE(plat::FitsCp1252("caf\xC3\xA9 " + kEuro));
    EXPECT_FALSE(plat::FitsCp1252(kOmega));
    EXPECT_FALSE(plat::FitsCp1252("\xFF"));
    std::string out;
    EXPECT_FALSE(plat::Utf8ToCp1252("x" + kOmega + "y", out));
    EXPECT_EQ(out, "x?y");
}

TEST(Text, CaseRulesCoverWindows1252Letters)
{
    EXPECT_EQ(plat::ToUpper("abc \xC3\xA9\xC3\xBF\xC5\xA1\xC3\xB7\xC3\x9F"),
              "ABC \xC3\x89\xC5\xB8\xC5\xA0\xC3\xB7\xC3\x9F");                            // é ÿ š ÷ ß
    EXPECT_EQ(plat::ToLower("\xC3\x80\xC3\x97Z" + kOmega), "\xC3\xA0\xC3\x97z" + kOmega); // À × Z Ω
    EXPECT_EQ(plat::CompareNoCase("Wheat", "WHEAT"), 0);
    EXPECT_EQ(plat::CompareNoCase("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"), 0);
    EXPECT_LT(plat::CompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(plat::CompareNoCase("abcd", "ABC"), 0);
    EXPECT_TRUE(plat::EqualsNoCase("\xC5\x92uvre", "\xC5\x93UVRE")); // Œ / œ
}
