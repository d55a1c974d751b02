// The round-trip form of a float written into a buffer: the characters of to_chars' fixed form
// (9, 8 or 7 decimals) or exponent form (8 decimals) of the float's exact value.

#include "numeric/Text.h"

#include "base/MissingValue.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

/// What the library writes for the same form and precision.
std::string Library(float value)
{
    const float a = std::fabs(value);
    const bool bFixed = (a >= 0.1f && a <= 1000.0f) || value == 0.0f;
    const int nPrecision = value == 0.0f ? 7 : !bFixed ? 8 : a < 1.0f ? 9 : a < 10.0f ? 8 : 7;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, double(value),
                             bFixed ? std::chars_format::fixed : std::chars_format::scientific, nPrecision);
    return std::string(buf, res.ptr);
}

std::string Written(float value)
{
    char buf[64];
    return std::string(buf, FormatFloatRoundTripTo(value, buf, sizeof buf));
}

} // namespace

TEST(RoundTripText, WritesTheLibrarysDigitsOfTheExactValue)
{
    std::vector<float> values = {0.1f,     1.0f,       10.0f,        1000.0f,     0.0f,     -0.0f,  FLT_MAX,
                                 -FLT_MAX, FLT_MIN,    1e-45f,       1e-38f,      1e-22f,   1e-23f, 1e38f,
                                 3e38f,    999.99994f, 0.099999994f, 16777216.0f, 123.456f, -0.05f};
    // Ties at 7, 8 and 9 decimals: to the even digit.
    for (float tie : {10.00390625f, 10.01171875f, 1.001953125f, 1.005859375f, 0.5009765625f, 0.5029296875f})
        values.push_back(tie);
    // Around every power of ten, where the exponent form carries into the next one.
    for (int e = -45; e <= 38; ++e) {
        float p = float(std::pow(10.0, e));
        for (int k = 0; k < 8; ++k) {
            values.push_back(p);
            values.push_back(-p);
            p = std::nextafter(p, 0.0f);
        }
        float q = float(std::pow(10.0, e));
        for (int k = 0; k < 8; ++k)
            values.push_back(q = std::nextafter(q, FLT_MAX));
    }
    // Every 997th bit pattern of the finite floats, both signs.
    for (uint64_t bits = 0; bits < 0x7F800000u; bits += 997) {
        values.push_back(std::bit_cast<float>(uint32_t(bits)));
        values.push_back(-std::bit_cast<float>(uint32_t(bits)));
    }
    for (float v : values) {
        if (IsMiss(v) || !std::isfinite(v))
            continue;
        ASSERT_EQ(Written(v), Library(v)) << std::bit_cast<uint32_t>(v);
    }
    EXPECT_EQ(Written(10.00390625f), "10.0039062");
    EXPECT_EQ(Written(10.01171875f), "10.0117188");
    EXPECT_EQ(Written(fMissing), "");
    EXPECT_EQ(Written(std::numeric_limits<float>::infinity()), "");
}
