/*
 * Checks division and power routines that return fMissing and a status of 0, rather than a NaN or
 * an infinity, when an operand or the result is unusable, and -1 as status on success. The tables
 * cover zero divisors, missing and non-finite operands and results out of range. One test looks at
 * the floating-point environment around these calls, since the flags and exception masks belong to
 * the whole thread and a change would reach later arithmetic. The last tests cover the operand
 * checks and the machine epsilon.
 */
#include "kernels/GuardedMath.h"
#include "kernels/EngineSupport.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct DivCase {
    float x, y;
    bool ok;
    float result;
};

TEST(GuardedMath, SafeDivide)
{
    // 3e38 / 1e-5 has finite operands, but its quotient 3e43 exceeds the float maximum of about
    // 3.4e38, so the result has to be checked as well. A zero numerator is an ordinary success.
    const DivCase cases[] = {
        {1.0f, 0.0f, false, fMissing},     {1.0f, -0.0f, false, fMissing},    {0.0f, 5.0f, true, 0.0f},
        {fMissing, 2.0f, false, fMissing}, {2.0f, fMissing, false, fMissing}, {kInf, 2.0f, false, fMissing},
        {2.0f, kNaN, false, fMissing},     {3e38f, 1e-5f, false, fMissing},   {7.0f, 2.0f, true, 3.5f},
        {1.0f, 3.0f, true, 1.0f / 3.0f},
    };
    for (const auto& c : cases) {
        int32_t ok = 5;
        const float r = SAFEDIVIDE(c.x, c.y, ok);
        EXPECT_EQ(ok, c.ok ? -1 : 0) << c.x << " / " << c.y;
        EXPECT_EQ(r, c.result) << c.x << " / " << c.y;
    }
}

TEST(GuardedMath, SafeDivideDouble)
{
    int32_t ok = 5;
    EXPECT_EQ(SAFEDIVIDEDBL(1.0, 4.0, ok), 0.25);
    EXPECT_EQ(ok, -1);
    EXPECT_EQ(SAFEDIVIDEDBL(1e300, 1e-300, ok), static_cast<double>(fMissing));
    EXPECT_EQ(ok, 0);
    // The quotient 1e-310 is below the smallest normal double, about 2.2e-308; a result that has
    // lost precision counts as a failure here.
    EXPECT_EQ(SAFEDIVIDEDBL(1e-300, 1e10, ok), static_cast<double>(fMissing)); // denormal quotient
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(SAFEDIVIDEDBL(5e-324, 1.0, ok), static_cast<double>(fMissing)); // denormal operand
    EXPECT_EQ(SAFEDIVIDEDBL(-9.973e23, 1.0, ok), static_cast<double>(fMissing));
    EXPECT_EQ(SAFEDIVIDEDBL(1.0, 0.0, ok), static_cast<double>(fMissing));
    EXPECT_EQ(ok, 0);
}

TEST(GuardedMath, OverflowLeavesNoFlagsAndSameEnvironment)
{
    // The flags are sticky, so any left by earlier code must be cleared before the check below can
    // blame the division.
    std::feclearexcept(FE_ALL_EXCEPT);
    const int round = std::fegetround();
    const int32_t masks = FpuExceptionMasks();
    EXPECT_EQ(masks, 63); // no trap is enabled in this program
    int32_t ok = 0;
    EXPECT_EQ(SAFEDIVIDE(3e38f, 1e-5f, ok), fMissing);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    EXPECT_EQ(SAFEPOWER(10.0f, 34.0f, ok), 1e34f);
    EXPECT_EQ(std::fegetround(), round);
    EXPECT_EQ(FpuExceptionMasks(), masks);

    int32_t saved = 0;
    // The call hands back the masks that were in force; ExceptionRestore needs exactly that value
    // to undo the change, so each pair must stay matched.
    ExceptionDivideON(saved);
    EXPECT_EQ(saved, 63);
    ExceptionRestore(saved);
    ExceptionPowerON(saved);
    ExceptionRestore(saved);
    EXPECT_EQ(FpuExceptionMasks(), 63);
}

TEST(GuardedMath, SafePower)
{
    // 0 ^ 0 gives 0, not the 1 of std::pow, and a negative base is refused even with a whole
    // exponent. The upper limit lies far below the float maximum: e ^ 80.5, about 9.1e34, passes,
    // while 1e35 and e ^ 80.7, about 1.1e35, fail. Underflow, as in 0.5 ^ 1000, is a success with
    // result 0.
    const struct {
        float base, expo;
        bool ok;
        float result;
    } cases[] = {
        {0.0f, 0.0f, true, 0.0f},
        {0.0f, 2.0f, true, 0.0f},
        {0.0f, -1.0f, false, fMissing},
        {-2.0f, 2.0f, false, fMissing},
        {10.0f, 35.0f, false, fMissing},
        {10.0f, 34.0f, true, 1e34f},
        {0.5f, 1000.0f, true, 0.0f},
        {2.0f, 10.0f, true, 1024.0f},
        {4.0f, 0.5f, true, 2.0f},
        {fMissing, 1.0f, false, fMissing},
        {2.0f, kInf, false, fMissing},
        {kNaN, 1.0f, false, fMissing},
        {2.7182817f, 80.5f, true, std::exp(80.5f)},
        {2.7182817f, 80.7f, false, fMissing},
    };
    for (const auto& c : cases) {
        int32_t ok = 5;
        const float r = SAFEPOWER(c.base, c.expo, ok);
        EXPECT_EQ(ok, c.ok ? -1 : 0) << c.base << " ^ " << c.expo;
        // Results reach 1e34, so the ratio is tested instead of the difference; an expected 0
        // cannot be a divisor and is compared exactly.
        if (c.ok && c.result != 0.0f)
            EXPECT_NEAR(r / c.result, 1.0f, 1e-5f) << c.base << " ^ " << c.expo;
        else
            EXPECT_EQ(r, c.result) << c.base << " ^ " << c.expo;
    }
}

TEST(GuardedMath, OperandTests)
{
    EXPECT_EQ(ISBADVAL(fMissing), -1);
    EXPECT_EQ(ISBADVAL(kInf), -1);
    EXPECT_EQ(ISBADVAL(kNaN), -1);
    EXPECT_EQ(ISBADVAL(1e-40f), 0); // a denormal float is usable
    EXPECT_EQ(ISBADVAL(0.0f), 0);
    // Unlike the single version, the double one rejects a denormal operand.
    EXPECT_EQ(ISBADVALDBL(1e-310), -1);
    EXPECT_EQ(ISBADVALDBL(-9.973e23), -1);
    EXPECT_EQ(ISBADVALDBL(1.0), 0);

    const float fd = 1e-40f, fn = 1.0f, finf = kInf;
    const double dd = 1e-310, dn = 1e-300;
    EXPECT_EQ(IsDenormal(&fd), 1);
    EXPECT_EQ(IsDenormal(&fn), 0);
    EXPECT_EQ(IsDenormal(&dd), 1);
    EXPECT_EQ(IsDenormal(&dn), 0);
    EXPECT_EQ(IsNotFinite(&finf), 1);
    EXPECT_EQ(IsNotFinite(&fn), 0);
}

TEST(GuardedMath, MachineEpsilon)
{
    EXPECT_EQ(MACHEPS(), 1.1920929e-07f);
    EXPECT_EQ(MACHEPS(), std::numeric_limits<float>::epsilon());
}

} // namespace
