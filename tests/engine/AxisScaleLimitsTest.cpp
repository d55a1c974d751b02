// Axis scales at the limits of their ranges: long integer axes, integer ends beyond 32 bits and
// ranges near the largest single-precision values.

#include "engine/AxisScale.h"
#include "support/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

struct LimitCase {
    const char* what;
    float min, max;
    int32_t flags;
    float first, step;
    int32_t intervals;
};

TEST(AxisScaleLimits, WideRangesKeepAFewWholeSteps)
{
    const LimitCase cases[] = {
        // a step of 1 gave 39999 intervals
        {"40000 samples on an integer axis", 1, 40000, 1, 0, 10000, 4},
        // the integer ends overflowed 32 bits and gave a negative count
        {"0 to 3e9 on an integer axis", 0, 3e9f, 1, 0, 1e9f, 3},
        // no scale was taken when the waste of every candidate exceeded 1e37
        {"-5e37 to 5e37", -5e37f, 5e37f, 0, -5e37f, 5e37f, 2},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        float first = 0, last = 0, step = 0, minor = 0;
        int32_t n = 0, digits = 0;
        AXSCALE(c.min, c.max, first, last, step, n, minor, 5, c.flags, digits, 0.05f);
        EXPECT_EQ(n, c.intervals);
        EXPECT_TRUE(test::NearRel(step, c.step, 1e-6));
        EXPECT_TRUE(test::NearRel(first, c.first, 1e-6, std::fabs(c.step)));
        EXPECT_TRUE(test::NearRel(last, c.first + static_cast<float>(c.intervals) * c.step, 1e-6, c.step));
        EXPECT_LE(first, c.min);
        EXPECT_GE(last, c.max * (1 - 1e-6f));
    }
}

TEST(AxisScaleLimits, IntegerEndsStayWithin32Bits)
{
    const struct {
        float low, high;
        int32_t first, last;
    } cases[] = {
        {2.4f, 7.5f, 2, 8},
        {3e9f, 4e9f, 2147483645, 2147483647},
        {-3e9f, 3e9f, -2147483646, 2147483646},
        {NAN, NAN, -1, 1},
    };
    for (const auto& c : cases) {
        int32_t first = 0, last = 0;
        AXINTRANGE(c.low, c.high, first, last);
        EXPECT_EQ(first, c.first) << c.low;
        EXPECT_EQ(last, c.last) << c.high;
    }
}

} // namespace
