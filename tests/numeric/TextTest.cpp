/*
 * Checks the conversions between numbers and text, the messages that explain a refused number, and
 * helpers for dates, wildcards, trimming and copying. Most tests run a table of cases through one
 * function. Numbers are written and read with a decimal point whatever the process locale says,
 * while the notes about a decimal comma follow the desktop's language. Tests that change the
 * locale or the time zone put it back, since both belong to the whole process. With ScriptedHooks
 * in scope an internal error throws CInternErrException, or lets the call go on if the hooks are
 * told so, and its message can be read afterwards.
 */
#include "numeric/Text.h"

#include "base/Exceptions.h"
#include "base/Format.h"
#include "base/MissingValue.h"
#include "numeric/FloatArray.h"

#include "support/EnvScope.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

TEST(FormatFloat, FixedExponentAndMissingForms)
{
    struct Case {
        float value;
        int width, precision;
        const char* text;
    } cases[] = {
        {fMissing, 8, 2, "       m"},
        {fMissing, 1, 0, "m"},
        {0.0f, 6, 2, "  0.00"},
        {-0.0f, 6, 2, "  0.00"}, // a zero has no sign
        {1000.0f, 8, 1, "  1000.0"},
        {0.1f, 5, 3, "0.100"},
        {-2.5f, 6, 2, " -2.50"},
        {1000.5f, 10, 1, "  1.0e+03"}, // one short of the width
        {150000.0f, 10, 1, "  1.5e+05"},
        {0.05f, 3, 2, "5.00e-02"},
        {-0.05f, 12, 3, " -5.000e-02"},
        {1e-30f, 1, 1, "1.0e-30"},
        {3.4e38f, 9, 2, "3.40e+38"},
        {0.09999f, 11, 2, "  1.00e-01"}, // below 0.1: exponent form, rounded
        {1.25f, 1, 1, "1.2"},            // ties to even on the exact binary value
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.value, c.width, c.precision), c.text) << c.value;
}

// Nine significant digits are enough to tell any two floats apart. The number of decimals
// therefore falls as the value grows: 0.1 gets nine, 1 gets eight and 123.456 gets seven.
TEST(FormatFloat, RoundTripFormReadsBackTheSameFloat)
{
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.100000001"},      {1.0f, "1.00000000"},        {16777216.0f, "1.67772160e+07"},
        {1e-37f, "9.99999991e-38"}, {123.456f, "123.4560013"},   {fMissing, "m"},
        {0.0f, "0.0000000"},        {-0.05f, "-5.00000007e-02"}, {std::nextafter(1.0f, 0.0f), "0.999999940"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloatRoundTrip(c.value, 1), c.text) << c.value;
    // Every 4099th bit pattern of the finite floats, subnormals included, reads back unchanged.
    for (uint64_t bits = 0; bits < 0x7F800000u; bits += 4099) {
        for (float f : {std::bit_cast<float>(uint32_t(bits)), -std::bit_cast<float>(uint32_t(bits))}) {
            // The missing value is itself a finite float, but it is written as "m" and cannot be
            // read back as a number.
            if (IsMiss(f))
                continue;
            const std::string s = FormatFloatRoundTrip(f, 1);
            float back = 0;
            auto r = std::from_chars(s.data(), s.data() + s.size(), back);
            ASSERT_TRUE(r.ec == std::errc() && r.ptr == s.data() + s.size()) << s;
            // Compares bits because 0.0f == -0.0f would hide a lost sign. The loop's first pattern
            // is 0, so the sign of -0.0f has to survive here, although FormatFloat drops it.
            ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << s;
        }
    }
}

TEST(FormatFloat, BadWidthOrPrecisionIsReported)
{
    test::ScriptedHooks hooks;
    EXPECT_THROW(FormatFloat(1.0f, 0, 2), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("\nFormatFloat(),1\n"), std::string::npos);
    // When told to go on, the call reports the precision of -1 and then writes six decimals, which
    // overruns the width of 4.
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(FormatFloat(1.0f, 4, -1), "1.000000");
    EXPECT_NE(hooks.LastInternalError().find("\nFormatFloat(),2\n"), std::string::npos);
}

// Leading blanks and a plus sign are accepted, and an empty text is 0; a trailing blank, a
// hexadecimal prefix and the words inf and nan are refused. A value that would be a subnormal
// float, such as 1e-40, is refused too. The text 1.0000000596046448 lies just above the midpoint
// between 1 and the next float, so it must round up; a double would land on the midpoint and then
// round down to 1.
TEST(String2Float, ConversionsAndErrorPositions)
{
    struct Case {
        const char* text;
        bool ok;
        float value;  // when ok
        int errorPos; // when not ok
    } cases[] = {
        {"", true, 0.0f, 0},
        {"1.5", true, 1.5f, 0},
        {"  -2.25", true, -2.25f, 0},
        {"+3", true, 3.0f, 0},
        {".5", true, 0.5f, 0},
        {"5.", true, 5.0f, 0},
        {"1e3", true, 1000.0f, 0},
        {"-1.5E-3", true, -0.0015f, 0},
        {"0", true, 0.0f, 0},
        {"3.4028234e38", true, 3.4028234e38f, 0},
        // straight to the nearest float: a double at the tie would round again to the other one
        {"1.0000000596046448", true, 1.00000012f, 0},
        {"16777217.000000001", true, 16777218.0f, 0},
        {"1.5 ", false, 0, 3},
        {"1e39", false, 0, 3},
        {"1e-40", false, 0, 4},
        {"-1e-40", false, 0, 5},
        {"1e400", false, 0, 5}, // beyond double: the end of the converted text
        {"abc", false, 0, 0},
        {"  x", false, 0, 0},
        {"   ", false, 0, 0},
        {"-", false, 0, 0},
        {"+-1", false, 0, 0},
        {"1,5", false, 0, 1},
        {"1e", false, 0, 1},
        {"0x10", false, 0, 1},
        {"inf", false, 0, 0},
        {"nan", false, 0, 0},
        {"m", false, 0, 0},
    };
    for (const auto& c : cases) {
        // Neither start value occurs in the table, so the checks below show what the call wrote
        // and that a refused text leaves the value alone.
        float v = -7.0f;
        int pos = -7;
        EXPECT_EQ(String2Float(c.text, &v, &pos), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        } else {
            EXPECT_EQ(pos, c.errorPos) << '"' << c.text << '"';
            EXPECT_EQ(v, -7.0f) << '"' << c.text << '"';
        }
    }
}

// Here an empty or blank text means missing, as does an m in either case with blanks around it,
// while String2Float takes an empty text as 0. Positions count from the start of the whole text:
// in " 1.5 " the blank after the number is at 4.
TEST(String2Float, MissingValueTexts)
{
    struct Case {
        const char* text;
        bool ok;
        bool missing;
        int errorPos;
    } cases[] = {
        {"", true, true, 0},   {" M ", true, true, 0}, {"m", true, true, 0},    {"\tm\n", true, true, 0},
        {"  ", true, true, 0}, {"2", true, false, 0},  {"mm", false, false, 0}, {" 1.5 ", false, false, 4},
    };
    for (const auto& c : cases) {
        float v = 0;
        int pos = -1;
        EXPECT_EQ(String2FloatM(c.text, &v, &pos), c.ok) << '"' << c.text << '"';
        if (c.ok)
            EXPECT_EQ(IsMiss(v), c.missing) << '"' << c.text << '"';
        else
            EXPECT_EQ(pos, c.errorPos) << '"' << c.text << '"';
    }

    test::ScriptedHooks hooks;
    float v;
    int pos;
    // A null text is an internal error, not a refusal with a position.
    EXPECT_THROW(String2Float(nullptr, &v, &pos), CInternErrException);
    EXPECT_THROW(String2FloatM(nullptr, &v, &pos), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("\nString2FloatM-1\n"), std::string::npos);
}

namespace {

// Switches the process's numeric locale to one whose decimal separator is a comma: an installed
// one, or a small one compiled into `dir` with localedef. Returns false when neither is possible.
bool UseDecimalCommaLocale(const test::TempDir& dir)
{
    // setlocale returns null for a name that is not installed and then changes nothing, so the
    // first installed name stays in force.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nb_NO.UTF-8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name))
            return true;
    // The source names the comma as the decimal sign and the point as the thousands separator.
    test::WriteFileBytes(dir.path() / "comma.src",
                         "LC_NUMERIC\ndecimal_point \"<U002C>\"\n"
                         "thousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    // Changes into the directory first, so that the source and the compiled locale can be given as
    // relative paths.
    std::string cmd = "cd '" + dir.path().string() +
                      "' && localedef -c -i ./comma.src -f UTF-8 ./comma.UTF-8 " + ">/dev/null 2>&1";
    if (std::system(cmd.c_str()) == -1) // warnings give a non-zero status; the locale is still made
        return false;
    // LOCPATH tells the C library where to look for compiled locales. It is needed only while
    // setlocale loads this one.
    setenv("LOCPATH", dir.path().c_str(), 1);
    bool ok = std::setlocale(LC_NUMERIC, "comma.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return ok;
}

} // namespace

TEST(NumbersAsText, SameTextsUnderADecimalCommaLocale)
{
    test::TempDir dir;
    if (!UseDecimalCommaLocale(dir))
        GTEST_SKIP() << "no decimal-comma locale available";
    // Makes sure that the comma is really in force; under a point locale the checks below would
    // prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    EXPECT_EQ(FormatFloat(1.5f, 6, 2), "  1.50");
    EXPECT_EQ(FormatFloat(150000.0f, 10, 1), "  1.5e+05");
    float v = 0;
    int pos = -1;
    EXPECT_TRUE(String2Float("2.75", &v, &pos));
    EXPECT_EQ(v, 2.75f);
    EXPECT_FALSE(String2Float("2,75", &v, &pos));
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(StrFormat("%.3f|%g", 0.125, 1.5), "0.125|1.5");
    EXPECT_EQ(FormatWithMissing(0.5f, "%5.2f"), " 0.50");

    // Later tests in the same process would otherwise run with the decimal comma.
    std::setlocale(LC_NUMERIC, "C");
}

// A number typed with the decimal comma of the desktop where numbers take the point: the refusal
// says why, with the number as it was meant; nothing on a desktop of the point, and nothing for
// a text that the comma's reading leaves no number.
TEST(DecimalCommaNote, SaysThatThePointIsTheDecimalSignOnACommaDesktop)
{
    // Both desktop languages are needed, because the same texts are tried under a comma and under
    // a point.
    if (!test::LocaleInstalled("de_DE.UTF-8") || !test::LocaleInstalled("en_US.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 and en_US.UTF-8 are needed (scripts/install-deps.sh installs them)";
    const std::string head =
        "The decimal sign of numbers here is the point, not the comma of your desktop's language settings: ";
    // Under the comma's reading a point separates thousands and must be followed by groups of
    // exactly three digits. So 1.234.567,25 is 1234567.25, while 12.34,5 and 1.2345,6 are no
    // numbers, and neither is a text with two commas.
    struct Case {
        const char* text;
        const char* note; ///< after `head`; null: no note
    } cases[] = {
        {"0,5", "type 0.5 for 0,5."},
        {" -12,75 ", "type -12.75 for -12,75."},
        {"1.234,5", "type 1234.5 for 1.234,5."},
        {"1.234.567,25", "type 1234567.25 for 1.234.567,25."},
        {"2,5e3", "type 2.5e3 for 2,5e3."},
        {",5", "type .5 for ,5."},
        {"1,2,3", nullptr},
        {"12.34,5", nullptr},
        {"1.2345,6", nullptr},
        {"abc,5", nullptr},
        {"0.5", nullptr},
        {"12", nullptr},
    };
    {
        // Lives in a block of its own, so that the comma desktop has ended before the point
        // desktop is set up below.
        test::CDesktopLocaleScope comma("de_DE.UTF-8");
        for (const Case& c : cases) {
            EXPECT_EQ(DecimalCommaNote(c.text), c.note ? head + c.note : std::string()) << c.text;
            // The note follows the message after an empty line; without a note the message comes
            // back unchanged.
            EXPECT_EQ(WithDecimalCommaNote("Please enter a number.", c.text),
                      c.note ? "Please enter a number.\n\n" + head + c.note
                             : std::string("Please enter a number."))
                << c.text;
        }
    }
    test::CDesktopLocaleScope point("en_US.UTF-8");
    for (const Case& c : cases)
        EXPECT_EQ(DecimalCommaNote(c.text), "") << c.text;
}

// A number typed with the desktop's decimal comma where whole numbers are asked for: the refusal
// says that only whole numbers are taken, with the number as the comma reads it, or the whole
// number to type where it has no decimals; nothing where the comma's reading leaves no number, and
// nothing on a desktop of the point.
TEST(DecimalCommaNote, AWholeNumberFieldSaysThatItTakesWholeNumbersOnly)
{
    if (!test::LocaleInstalled("de_DE.UTF-8") || !test::LocaleInstalled("en_US.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 and en_US.UTF-8 are needed (scripts/install-deps.sh installs them)";
    const std::string head = "Only whole numbers are taken here";
    const std::string tail = " with the decimal comma of your desktop's language settings.";
    // The digits after the comma decide the wording. In 2,5 they are not zero, so the note gives
    // the value 2.5; in -1.000,00 they are, so it offers -1000, without the grouping point and the
    // decimals. "3," has none and is treated alike.
    struct Case {
        const char* text;
        std::string note; ///< empty: none
    } cases[] = {
        {"2,5", head + ": 2,5 is 2.5" + tail},
        {" -12,75 ", head + ": -12,75 is -12.75" + tail},
        {"1.234,5", head + ": 1.234,5 is 1234.5" + tail},
        {"5,0", head + ", without a decimal sign: type 5 for 5,0."},
        {"-1.000,00", head + ", without a decimal sign: type -1000 for -1.000,00."},
        {"3,", head + ", without a decimal sign: type 3 for 3,."},
        {",5", head + ": ,5 is .5" + tail},
        {"1,2,3", ""},
        {"abc,5", ""},
        {"2.5", ""},
        {"12", ""},
    };
    {
        test::CDesktopLocaleScope comma("de_DE.UTF-8");
        for (const Case& c : cases) {
            EXPECT_EQ(WholeNumberCommaNote(c.text), c.note) << c.text;
            // As with WithDecimalCommaNote, an empty note adds nothing, not even the empty line.
            EXPECT_EQ(WithWholeNumberCommaNote("Illegal number specified.", c.text),
                      c.note.empty() ? std::string("Illegal number specified.")
                                     : "Illegal number specified.\n\n" + c.note)
                << c.text;
        }
    }
    test::CDesktopLocaleScope point("en_US.UTF-8");
    for (const Case& c : cases)
        EXPECT_EQ(WholeNumberCommaNote(c.text), "") << c.text;
}

// The one reading of a whole-number field's text: blanks anywhere left out, a sign, digits and
// nothing else; everything else is no number (never read as far as it goes, never 0).
TEST(ReadWholeNumber, TakesASignAndDigitsWithBlanksAnywhereAndNothingElse)
{
    // Numbers too large for 64 bits stop at this limit, and negative ones at -kMax, not at the
    // smallest int64_t. Besides spaces and tabs, no-break spaces count as blanks, also as the
    // single byte A0; a line break does not. The literals are split after such bytes because a hex
    // escape would otherwise swallow the zeros that follow.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        const char* text;
        bool bNumber;
        int64_t n;       ///< the number, where bNumber
        int64_t leading; ///< LeadingWholeNumber
    } cases[] = {
        {"12", true, 12, 12},
        {"  1 234  ", true, 1234, 1234},
        {"\t-5", true, -5, -5},
        {"+5", true, 5, 5},
        {"- 5", true, -5, -5},
        {"1\xC2\xA0"
         "000",
         true, 1000, 1000},
        {"1\xE2\x80\xAF"
         "000",
         true, 1000, 1000},
        {"1\xA0"
         "000",
         true, 1000, 1000},
        {"007", true, 7, 7},
        {"99999999999999999999999", true, kMax, kMax},
        {"-99999999999999999999999", true, -kMax, -kMax},
        {"", false, 0, 0},
        {"   ", false, 0, 0},
        {"-", false, 0, 0},
        {"+", false, 0, 0},
        {"--1", false, 0, 0},
        {"+-1", false, 0, 0},
        {"x", false, 0, 0},
        {"12ab", false, 0, 12},
        {"2,5", false, 0, 2},
        {"2.5", false, 0, 2},
        {"1e3", false, 0, 1},
        {"5-", false, 0, 5},
        {"0x10", false, 0, 0},
        {"1\n", false, 0, 1},
    };
    for (const Case& c : cases) {
        // No case yields -77, so finding it afterwards proves that a refused text wrote nothing.
        int64_t n = -77;
        EXPECT_EQ(ReadWholeNumber(c.text, n), c.bNumber) << c.text;
        EXPECT_EQ(n, c.bNumber ? c.n : -77) << c.text << ": a refused text leaves the number alone";
        // This function does read as far as it can: 12ab gives 12, 1e3 gives 1, and a text without
        // a leading number gives 0.
        EXPECT_EQ(LeadingWholeNumber(c.text), c.leading) << c.text;
        // The expected answer is worked out from the text itself: blank means nothing but spaces
        // and tabs, and that includes the empty text.
        EXPECT_EQ(IsBlankNumberText(c.text),
                  std::string_view(c.text).find_first_not_of(" \t") == std::string_view::npos)
            << c.text;
    }
}

// Why a whole-number field refuses its text: none for a number, "No number specified." for a
// blank one, "Illegal number specified." for any other, with the decimal comma's note on a
// desktop of the comma.
TEST(ReadWholeNumber, TheRefusalSaysWhyTheTextIsNoWholeNumber)
{
    if (!test::LocaleInstalled("de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is needed (scripts/install-deps.sh installs it)";
    test::CDesktopLocaleScope comma("de_DE.UTF-8");
    // A lone minus sign is illegal rather than blank, since something was typed. The comma case
    // shows the message and the note joined by an empty line.
    const std::pair<const char*, std::string> cases[] = {
        {" 12 ", ""},
        {"-3", ""},
        {"", "No number specified."},
        {" \t", "No number specified."},
        {"x", "Illegal number specified."},
        {"-", "Illegal number specified."},
        {"2,5", "Illegal number specified.\n\nOnly whole numbers are taken here: 2,5 is 2.5 with the decimal "
                "comma of your desktop's language settings."},
    };
    for (const auto& [text, refusal] : cases)
        EXPECT_EQ(WholeNumberRefusal(text), refusal) << text;
}

TEST(FormatDateTime, DateAndTimeWithoutSeconds)
{
    const char* oldTz = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    std::string saved = oldTz ? oldTz : "";
    // Fixes the zone so that the expected 14:07 does not depend on the machine. The tzset call
    // makes the C library take up the change.
    setenv("TZ", "UTC", 1);
    tzset();
    std::time_t t = 1709647629; // 2024-03-05 14:07:09 UTC
    std::string shortText, longText;
    EXPECT_EQ(FormatDateTime(shortText, t, true), shortText.c_str());
    FormatDateTime(longText, t, false);
    // A TZ that was not set before has to be removed again, since an empty value is not the same
    // as none.
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    EXPECT_EQ(shortText.find(":09"), std::string::npos) << shortText;
    // The layout depends on the locale, so both the 24-hour and the 12-hour form are accepted.
    EXPECT_TRUE(shortText.find("14:07") != std::string::npos || shortText.find("02:07") != std::string::npos)
        << shortText;
    EXPECT_NE(shortText.find("05"), std::string::npos) << shortText;
    EXPECT_NE(longText.find("2024"), std::string::npos) << longText;
    EXPECT_GT(longText.size(), shortText.size()) << longText;
}

// Replaces the first match and leaves later ones alone. Without a match the text stays as it was
// and the result is false.
TEST(TextHelpers, ReplaceFirst)
{
    std::string s = "a-b-c";
    EXPECT_TRUE(ReplaceFirst(s, "-", "+"));
    EXPECT_EQ(s, "a+b-c");
    EXPECT_FALSE(ReplaceFirst(s, "x", "y"));
    EXPECT_EQ(s, "a+b-c");
}

// Case is ignored, ? stands for exactly one character and * for any run, even an empty one. The
// star must be able to try again: in ABCBC the pattern *BC fails at the first BC, because text is
// left over, and succeeds at the second.
TEST(TextHelpers, MatchWildcard)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"DATA01.TXT", "data??.*", true},
        {"data01.txt", "DATA??.TXT", true},
        {"DATA1.TXT", "data??.*", false},
        {"BA", "A*", false},
        {"A", "A?", false},
        {"AB", "A?", true},
        {"", "?", false},
        {"", "*", true},
        {"ABC", "*", true},
        {"ABC", "*C", true},
        {"ABCBC", "*BC", true},
        {"ABCBD", "*BC", false},
        {"ABXC", "A*?C", true},
        {"AC", "A*?C", false},
        {"ABC", "??C", true},
        {"ABC", "????", false},
        {"ABAB", "A*B", true},
        {"X.00D", "*.00D", true},
        {"X.01D", "*.00D", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchWildcard(std::string(c.name), std::string(c.pattern)), c.match)
            << c.name << " " << c.pattern;

    // Names of 32000 characters still match, but one more is refused even by the lone star.
    std::string longName(32000, 'Q');
    EXPECT_TRUE(MatchWildcard(longName, "*"));
    EXPECT_FALSE(MatchWildcard(longName + "Q", "*"));

    // Writable arrays, because the overload for character buffers changes both of its arguments.
    char name[] = "abc.txt";
    char pattern[] = "*.TxT";
    EXPECT_TRUE(MatchWildcard(name, pattern));
    EXPECT_STREQ(name, "ABC.TXT"); // both buffers upper-cased in place
    EXPECT_STREQ(pattern, "*.TXT");
}

TEST(TextHelpers, ShortenTrimAndCopy)
{
    // The limit counts characters, not bytes, and includes the ellipsis: a limit of 8 leaves seven
    // characters of the name. A blank just before the ellipsis is dropped, so "Long  sample" at 6
    // becomes "Long" and the ellipsis.
    EXPECT_EQ(ShortenWithEllipsis("twelve chars", 12), "twelve chars");
    EXPECT_EQ(ShortenWithEllipsis("Long sample name", 8), "Long sa\u2026");
    EXPECT_EQ(ShortenWithEllipsis("Long  sample", 6), "Long\u2026");
    EXPECT_EQ(ShortenWithEllipsis("\u00e6\u00f8\u00e5\u00e6\u00f8", 4), "\u00e6\u00f8\u00e5\u2026");

    char buf[] = " \t text with blanks \n";
    // Works in place and removes tabs and line breaks at both ends as well, but keeps the blanks
    // between words.
    TrimBuffer(buf);
    EXPECT_STREQ(buf, "text with blanks");
    char blanks[] = "   ";
    TrimBuffer(blanks);
    EXPECT_STREQ(blanks, "");

    char dst[6];
    // The size includes the terminator, so 6 leaves room for five characters. The result points at
    // the terminator, which lets a caller append there.
    char* end = SafeStrCopy(dst, "abcdefgh", 6);
    EXPECT_STREQ(dst, "abcde");
    EXPECT_EQ(end, dst + 5);
    end = SafeStrCopy(dst, "ab", 6);
    EXPECT_STREQ(dst, "ab");
    EXPECT_EQ(*end, '\0');
    // Four letters, two bytes and the terminator would need 7. The character is left out whole,
    // since half of it would be invalid UTF-8.
    end = SafeStrCopy(dst, "abcd\u00e6", 6); // the two-byte character does not fit
    EXPECT_STREQ(dst, "abcd");
    // A size of 0 has no room even for the terminator, and the call returns the start of the
    // buffer.
    EXPECT_EQ(SafeStrCopy(dst, "x", 0), dst);
}
