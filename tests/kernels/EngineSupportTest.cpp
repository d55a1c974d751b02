/*
 * Checks the support helpers on missing values, minimum and maximum, array copies and lookups,
 * text and number conversion, and the clock stamp. The tests share no state: most walk a table of
 * literal inputs and compare with the expected output. A result that comes back through an
 * argument is often preloaded with a value no case expects, such as 99 or 'x', which shows that
 * the call wrote it. Yes and no are reported as -1 and 0.
 */
#include "kernels/EngineSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

TEST(EngineSupport, MissingBand)
{
    struct Case {
        float v;
        int32_t miss;
    };
    // The band around -9.973e23 has open ends: the bounds -9.9725e23f and -9.9735e23f themselves
    // give 0. A NaN and a far more negative number such as -1e30f are not missing either.
    const Case cases[] = {
        {-9.973e23f, -1}, {-9.9730001e23f, -1},
        {-9.9725e23f, 0}, {-9.9735e23f, 0},
        {0.0f, 0},        {std::numeric_limits<float>::quiet_NaN(), 0},
        {-1e30f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ISMISS(c.v), c.miss) << c.v;
    // The single bounds widened lie just inside (upper) and outside (lower) the double band.
    EXPECT_EQ(ISMISSDBL(-9.9725e23f), -1);
    EXPECT_EQ(ISMISSDBL(-9.9735e23f), 0);
    EXPECT_EQ(ISMISSDBL(-9.9735e23), 0);
    EXPECT_EQ(ISMISSDBL(-9.9725e23), 0);
    // Doubles near 1e24 lie about 1.3e8 apart, so the step of 1e10 moves the bound just inside the
    // band; in single precision it would be lost.
    EXPECT_EQ(ISMISSDBL(-9.9725e23 - 1e10), -1);
    EXPECT_EQ(MISSVAL(), fMissing);
    EXPECT_EQ(ANYMISS2(1.0f, MISSVAL()), -1);
    EXPECT_EQ(ANYMISS2(1.0f, 2.0f), 0);

    const float a[] = {1.0f, fMissing, 2.0f, fMissing, fMissing, 0.0f};
    int32_t count = -1;
    // Three of the 2 x 3 elements are missing. The count replaces the old content of the argument:
    // adding to -1 would give 2.
    COUNTMISS(a, 2, 3, count);
    EXPECT_EQ(count, 3);
    const double d[] = {fMissing, 1.0};
    COUNTMISSDBL(d, 1, 2, count);
    EXPECT_EQ(count, 1);
}

TEST(EngineSupport, SmallerLargerTiesTakeSecond)
{
    EXPECT_EQ(IMIN2(3, -4), -4);
    EXPECT_EQ(IMAX2(3, -4), 3);
    // The two zeros compare equal, so only the sign bit tells which argument a tie returned.
    const float two = 2.0f, minusZero = -0.0f, zero = 0.0f;
    EXPECT_EQ(RMIN2(two, two), two);
    EXPECT_TRUE(std::signbit(RMIN2(zero, minusZero))); // tie: the second argument
    EXPECT_FALSE(std::signbit(RMAX2(minusZero, zero)));
    // A missing value takes part as the large negative number it is: it wins the minimum and loses
    // the maximum.
    EXPECT_EQ(RMIN2(fMissing, 5.0f), fMissing);
    EXPECT_EQ(RMAX2(fMissing, 5.0f), 5.0f);
}

TEST(EngineSupport, VectorsAndLookups)
{
    const int32_t a[] = {1, 2, 3};
    const int32_t b[] = {3, 3, 4};
    // The 3 in a matches both entries of b, so a repeated value in b counts twice; the number of
    // distinct common values would be 1.
    EXPECT_EQ(COUNTCOMMON(a, 3, b, 3), 2);
    // Positions count from 1, which leaves 0 free to mean not found.
    EXPECT_EQ(INTPOS(3, a, 3), 3);
    EXPECT_EQ(INTPOS(9, a, 3), 0);

    float src[] = {1.5f, fMissing, -2.0f};
    float dst[3] = {};
    COPYVEC(src, dst, 3);
    EXPECT_EQ(std::memcmp(src, dst, sizeof src), 0);
    FILLVEC(7.0f, dst, 2);
    EXPECT_EQ(dst[0], 7.0f);
    EXPECT_EQ(dst[1], 7.0f);
    EXPECT_EQ(dst[2], -2.0f);
    // A length of zero copies nothing, so dst keeps the 7 from the fill.
    COPYVEC(src, dst, 0);
    EXPECT_EQ(dst[0], 7.0f);

    double dd[2] = {};
    FILLDBL(0.1, dd, 2);
    double de[2] = {};
    COPYDBL(dd, de, 2);
    float r[2];
    DBLTOREAL(de, r, 2);
    EXPECT_EQ(r[1], 0.1f);
}

TEST(EngineSupport, UpperCharacter)
{
    char out = 0;
    // '{' directly follows 'z' in ASCII and guards the upper end of the range; '\xE9', a byte
    // above 127, must pass through unchanged.
    const struct {
        char in, out;
    } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'{', '{'}, {'1', '1'}, {'\xE9', '\xE9'}};
    for (const auto& c : cases) {
        UPPERCH(out, c.in);
        EXPECT_EQ(out, c.out);
    }
}

TEST(EngineSupport, SignificantLength)
{
    // The text ends at the first zero byte, then trailing blanks and control characters are
    // dropped: "AB\0XYZ" gives 2 and "AB\t\x01" also 2. Strings with an embedded zero are built
    // with an explicit length, since a plain literal would stop there.
    const struct {
        std::string text;
        int32_t len;
    } cases[] = {
        {std::string("AB\0XYZ    ", 10), 2}, {std::string(10, ' '), 0},           {"AB  ", 2},
        {std::string("\0 X", 3), 0},         {std::string("ABC\0      ", 10), 3}, {"AB\t\x01", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LENTEXT(c.text.data(), static_cast<int32_t>(c.text.size())), c.len);
}

TEST(EngineSupport, TextToInt)
{
    // Blanks are skipped even between digits, so "1 2" reads as 12. A sign without digits, a sign
    // after a digit or a stray letter gives status 1 and sets the value to 0.
    const struct {
        std::string text;
        int32_t status, value;
    } cases[] = {
        {"-12", 0, -12}, {"1 2", 0, 12}, {"+", 1, 0}, {"12a", 1, 0}, {" + 7  ", 0, 7},
        {"1-2", 1, 0},   {"   ", 1, 0},  {"-", 1, 0}, {"007", 0, 7}, {"2147483647", 0, 2147483647},
    };
    for (const auto& c : cases) {
        int32_t value = 99, status = 99;
        TEXTTOINT(c.text.data(), static_cast<int32_t>(c.text.size()), value, status);
        EXPECT_EQ(status, c.status) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int32_t value = 99, status = 0;
    // A refused length, unlike bad text, leaves the value alone: 21 characters give status 10,
    // none gives -10, and the 99 survives both.
    const std::string longText(21, '1');
    TEXTTOINT(longText.data(), 21, value, status);
    EXPECT_EQ(status, 10);
    EXPECT_EQ(value, 99);
    TEXTTOINT("5", 0, value, status);
    EXPECT_EQ(status, -10);
    EXPECT_EQ(value, 99);
}

TEST(EngineSupport, TextToReal)
{
    // Status 2 means too large, already at 1E36 and also for 99E35 = 9.9E36, well below the float
    // maximum. Too small is no error: 1E-40 becomes 0 with status 0. Unlike the integer reader, a
    // blank between digits is refused, while mixed signs and blanks before the digits are taken: "
    // -+ 25e-+2" is -25 times 10 to the -2, or -0.25. Text of 30 characters is read, of 31
    // refused.
    const struct {
        std::string text;
        int32_t status;
        float value;
    } cases[] = {
        {"1.5E3", 0, 1500.0f},
        {"-.5", 0, -0.5f},
        {"1E36", 2, 0.0f},
        {"99E35", 2, 0.0f},
        {"5E35", 0, 5e35f},
        {"1E-40", 0, 0.0f},
        {"1.2.3", 1, 0.0f},
        {"1 2", 1, 0.0f},
        {"0E99", 0, 0.0f},
        {".", 0, 0.0f},
        {"-", 0, 0.0f},
        {"E5", 0, 0.0f},
        {"1E", 1, 0.0f},
        {" -+ 25e-+2   ", 0, -0.25f},
        {"12.5e1", 0, 125.0f},
        {"1e2.5", 1, 0.0f},
        {"1+2", 1, 0.0f},
        {"x", 1, 0.0f},
        {"", 1, 0.0f},
        {"123456789012345678901234567890", 0, 1.23456789e29f},
        {"1234567890123456789012345678901", 1, 0.0f},
    };
    for (const auto& c : cases) {
        float value = 99.0f;
        int32_t status = 99;
        TEXTTOREAL(c.text.data(), static_cast<int32_t>(c.text.size()), value, status);
        EXPECT_EQ(status, c.status) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
    int32_t codes[] = {'1', 'E', '-', '4', '0'};
    float value = 1.0f;
    // The same characters given as integer codes return 3 for the underflow that TEXTTOREAL
    // reports as status 0.
    EXPECT_EQ(CODESTOREAL(value, codes, 5), 3);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(CODESTOREAL(value, codes, 0), 1);
}

// Each text reads as the float nearest to its decimal value, as the C library rounds it: the
// digits written by the old ASCII matrix export (seven significant digits) come back as the
// floats they were written from.
TEST(EngineSupport, TextToRealRoundsToNearest)
{
    // 16777217 is 2^24 + 1, halfway between two floats, so it tests the tie rule; 3.4028234E+35
    // stays below the limit of 1E36.
    for (const char* text : {"0.6530890E+03", "0.1257010E-03", "653.089", "-0.000125701", "0.1000000E+01",
                             "3.4028234E+35", "1.17549435E-35", "0.1E-34", "123456.7", "16777217"}) {
        float value = 0.0f;
        int32_t status = 99;
        TEXTTOREAL(text, static_cast<int32_t>(std::strlen(text)), value, status);
        EXPECT_EQ(status, 0) << text;
        EXPECT_EQ(value, std::strtof(text, nullptr)) << text;
    }
    // The fixed seed and the wrapping 32-bit arithmetic make each run try the same 20000 texts.
    uint32_t state = 12345u;
    char text[32];
    for (int k = 0; k < 20000; ++k) {
        state = state * 1664525u + 1013904223u;
        const float mantissa = 0.1f + 0.9f * static_cast<float>(state >> 8) / 16777216.0f;
        // Exponents run from -30 to 30 for the E format and, after the remainder by 6, from -5 to
        // 5 for the fixed one. This keeps the texts short enough for the reader and the values
        // inside its range, so status 0 is due each time.
        const int exponent = static_cast<int>(state % 61u) - 30;
        std::snprintf(text, sizeof text, k % 2 ? "%.7E" : "%.6f",
                      static_cast<double>(mantissa) * std::pow(10.0, k % 2 ? exponent : exponent % 6));
        float value = 0.0f;
        int32_t status = 99;
        TEXTTOREAL(text, static_cast<int32_t>(std::strlen(text)), value, status);
        ASSERT_EQ(status, 0) << text;
        ASSERT_EQ(value, std::strtof(text, nullptr)) << text;
    }
}

TEST(EngineSupport, IntToText)
{
    // Numbers are left-justified and padded with blanks; one that does not fit fills the field
    // with stars. The sign needs room too: -100 takes four characters and overflows a field of 3.
    const struct {
        int32_t len, value;
        std::string text;
    } cases[] = {
        {8, -42, "-42     "},
        {3, 123456, "***"},
        {3, 123, "123"},
        {5, 0, "0    "},
        {25, -2147483647 - 1, std::string("-2147483648") + std::string(14, ' ')},
        {3, -100, "***"},
    };
    for (const auto& c : cases) {
        std::string text(static_cast<size_t>(c.len), 'x');
        INTTOTEXT(text.data(), c.len, c.value);
        EXPECT_EQ(text, c.text);
    }
}

TEST(EngineSupport, DateTimeStampRanges)
{
    int32_t s[7];
    DATETIME7(s);
    EXPECT_GE(s[0], 0);
    EXPECT_LE(s[0], 99);
    EXPECT_LE(s[1], 59);
    EXPECT_LE(s[2], 59);
    EXPECT_LE(s[3], 23);
    EXPECT_GE(s[4], 1);
    EXPECT_LE(s[4], 31);
    EXPECT_GE(s[5], 1);
    EXPECT_LE(s[5], 12);
    EXPECT_GE(s[6], 2020);
    int16_t t[7];
    DATETIME7S(t);
    // Only the year is compared, because the smaller fields can change between the two calls.
    EXPECT_EQ(t[6], s[6]);
}

} // namespace
