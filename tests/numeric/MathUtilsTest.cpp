/*
 * Checks the statistical and numeric helpers against reference tables, closed formulas and each
 * other. Student's t and Fisher's F are tied together through the F quantile, and the psi
 * significance is rebuilt from its two sources, an interpolated table and Cochran's bound. Status
 * conventions differ between the functions: 0 means success for FINV and the psi functions, but 1
 * does for NormalDensity and SafeExp. Internal errors throw unless the hooks are told to continue.
 */
#include "numeric/MathUtils.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "kernels/Distributions.h"

#include "support/Numeric.h"
#include "support/ScriptedHooks.h"

#include "DistributionsReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(MathUtils, StudentAndFisherProbabilities)
{
    // Both tails to single precision, up to 100,000 degrees of freedom.
    for (const auto& c : kStudentT) {
        // StudentT gives the probability that |T| stays within t, both sides together, so it is 0
        // at t = 0 and c.q is the sum of both tails.
        const double p = StudentT(c.t, c.df);
        EXPECT_TRUE(test::NearRel(p, c.p, 1e-6)) << "t " << c.t << " df " << c.df;
        // 1 - p keeps about 16 digits of p, so very small tails only to 1e-15 absolute.
        EXPECT_TRUE(test::NearRel(1.0 - p, c.q, 1e-6, 1e-9)) << "t " << c.t << " df " << c.df;
    }
    for (const auto& c : kFisherF) {
        const double p = FisherF(c.f, c.df1, c.df2);
        EXPECT_TRUE(test::NearRel(p, c.p, 1e-6)) << c.f << " " << c.df1 << " " << c.df2;
        EXPECT_TRUE(test::NearRel(1.0 - p, c.q, 1e-6, 1e-9)) << c.f << " " << c.df1 << " " << c.df2;
        // The F test forms the upper tail directly: single precision however small it is.
        float fF = 0.0f, fP = 0.0f;
        // FisherFTest takes floats, so values of F that a float cannot hold exactly are left out;
        // rounding them would shift the tail being compared.
        if (static_cast<float>(c.f) == c.f) {
            // A second mean square of 1 makes the ratio equal to c.f itself.
            ASSERT_TRUE(FisherFTest(static_cast<float>(c.f), c.df1, 1.0f, c.df2, &fF, &fP));
            EXPECT_TRUE(test::NearRel(fP, c.q, 2e-6, 1e-37)) << c.f << " " << c.df1 << " " << c.df2;
        }
    }
    EXPECT_EQ(StudentT(0, 7), 0.0);
    EXPECT_EQ(FisherF(0, 3, 10), 0.0);
    EXPECT_EQ(StudentT(std::numeric_limits<double>::infinity(), 7), 1.0);
    EXPECT_EQ(FisherF(std::numeric_limits<double>::infinity(), 3, 10), 1.0);
}

TEST(MathUtils, FisherOfTheFQuantileIsItsProbability)
{
    for (const int32_t df2 : {10, 1000, 10000, 100000}) {
        for (const float p : {0.5f, 0.9f, 0.95f, 0.99f}) {
            int32_t status = 9;
            // The denominator's degrees of freedom come before the numerator's, the reverse of
            // FisherF. Status starts at 9 to prove that the call sets it to 0.
            const float f = FINV(p, static_cast<float>(df2), 1.0f, status);
            ASSERT_EQ(status, 0);
            EXPECT_NEAR(FisherF(f, 1, df2), p, 1e-6) << "p " << p << " df " << df2;
        }
    }
}

TEST(MathUtils, TwoSidedTQuantilesThroughTheFQuantile)
{
    for (const auto& c : kTQuantiles) {
        int32_t status = 9;
        const float f = FINV(c.p, static_cast<float>(c.df), 1.0f, status);
        ASSERT_EQ(status, 0);
        // The square of a t variable with df degrees of freedom follows F with 1 and df, so the
        // root of the F quantile is the two-sided t quantile for the same probability.
        EXPECT_TRUE(test::NearRel(std::sqrt(f), c.t, 4e-7)) << "p " << c.p << " df " << c.df;
        EXPECT_TRUE(test::NearRel(StudentT(c.t, c.df), c.p, 1e-6)) << "p " << c.p << " df " << c.df;
    }
}

TEST(MathUtils, DistributionChecksReport)
{
    test::ScriptedHooks hooks;
    // A negative t and zero degrees of freedom are errors of the caller, reported as internal
    // errors instead of through a status.
    EXPECT_THROW(StudentT(-1.0, 3), CInternErrException);
    EXPECT_THROW(FisherF(1.0, 0, 3), CInternErrException);
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(StudentT(1.0, 0), static_cast<double>(fMissing)); // goes on; the beta fails
    EXPECT_NE(hooks.LastInternalError().find("StudentT(),2"), std::string::npos);
}

TEST(MathUtils, FisherFTest)
{
    const float M = fMissing;
    // A false result can still carry a probability. 0 / 0 gives P = 1 and 5 / 0 gives P = 0, both
    // without an F, and a denominator of -1e-9 is treated like zero. A clearly negative or missing
    // mean square, or no degrees of freedom, leaves both outputs missing. A numerator of -1e-9 is
    // accepted and gives F = -5e-10 with P = 1.
    const struct {
        float ms1;
        int32_t df1;
        float ms2;
        int32_t df2;
        bool ok;
        float f, p;
    } cases[] = {
        {0, 2, 0, 10, false, M, 1.0f},
        {5, 2, 0, 10, false, M, 0.0f},
        {-1, 2, 3, 10, false, M, M},
        {M, 2, 3, 10, false, M, M},
        {3, 0, 3, 10, false, M, M},
        {1, 2, -1e-9f, 10, false, M, 0.0f},
        {8, 3, 2, 10, true, 4.0f, 0.04134767f} /* R: pf(4, 3, 10, lower = FALSE) */,
        {-1e-9f, 3, 2, 10, true, -5e-10f, 1.0f},
    };
    test::ScriptedHooks hooks; // a check would throw
    for (const auto& c : cases) {
        float f = 0, p = 0;
        EXPECT_EQ(FisherFTest(c.ms1, c.df1, c.ms2, c.df2, &f, &p), c.ok) << c.ms1 << " / " << c.ms2;
        if (c.f == M)
            EXPECT_EQ(f, M);
        else
            EXPECT_FLOAT_EQ(f, c.f);
        EXPECT_NEAR(p, c.p, 2e-5) << c.ms1 << " / " << c.ms2;
    }
}

TEST(MathUtils, NormalDensityAndSafeExp)
{
    int status = -5;
    // The arguments are x, mean and variance: at the mean the density is 1 / (2 * sqrt(2 pi)) =
    // 0.1995 for variance 4. At x = 3, one standard deviation away, it is multiplied by exp(-0.5).
    EXPECT_NEAR(NormalDensity(1.0f, 1.0f, 4.0f, &status), 0.19947114f, 1e-7f);
    EXPECT_EQ(status, 1);
    EXPECT_NEAR(NormalDensity(3.0f, 1.0f, 4.0f, &status), 0.12098536f, 1e-7f);
    // A variance of zero returns 0 with status 0, which here means failure.
    EXPECT_EQ(NormalDensity(0.0f, 0.0f, 0.0f, &status), 0.0f);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(test::NearRel(SafeExp(1.0f, &status), 2.7182817, 1e-7));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(test::NearRel(SafeExp(-3.0f, &status), std::exp(-3.0), 1e-6));
    // The limit lies between 80.5 and 80.7, where the result is near 1e35. That is well before a
    // float overflows at about 3.4e38.
    EXPECT_EQ(SafeExp(80.7f, &status), fMissing);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(test::NearRel(SafeExp(80.5f, &status), std::exp(80.5), 1e-5));
}

TEST(MathUtils, PsiTable)
{
    const double L = std::exp(-1.0) / (std::exp(-1.0) + 1.0); // L(-1), first row
    int status = -1;
    // Status 1 means that x lies outside the range covered, 2 that n does; 3 and 64 are accepted,
    // 2 and 65 refused. Critical values carry the f suffix so that x is the float value widened to
    // double. A double literal differs slightly and could fall just beyond the first entry.
    const struct {
        double x;
        int32_t n;
        int status;
        double p;
    } cases[] = {
        {0.5, 10, 1, fMissing}, {2.0, 2, 2, fMissing},
        {2.0, 65, 2, fMissing}, {2.64001f, 10, 0, L}, // first critical value of the column for 10
        {2.24711f, 10, 0, 0.5},                       // second row: L(0)
        {1.0, 10, 0, 1.0},                            // below the last critical value
        {3.0, 10, 1, fMissing},                       // beyond the first one
        {2.94609f, 64, 0, L},                         // the last column alone
        {1.2, 3, 0, 0.0},                             // filled in below
    };
    for (const auto& c : cases) {
        const double p = COSCINDTablePsiP(c.x, c.n, &status);
        EXPECT_EQ(status, c.status) << c.x << " " << c.n;
        // An expected value of 0 marks a case where only the status is checked.
        if (c.p != 0.0) {
            EXPECT_NEAR(p, c.p, 1e-6) << c.x << " " << c.n;
        }
    }
    // n = 8 lies one third of the way from the column for 7 to that for 10.
    const double crit8 = (2.0 / 3.0) * 1.87171f + (1.0 / 3.0) * 1.96287f; // row 2
    // The critical value for n = 8 is (2 * 1.87171 + 1.96287) / 3 = 1.9021. Interpolating between
    // columns must therefore lead back to row 2, whose probability is L(1) = 0.731.
    EXPECT_NEAR(COSCINDTablePsiP(crit8, 8, &status), std::exp(1.0) / (std::exp(1.0) + 1.0), 1e-6);
    // Half-way between rows 2 and 3 of column n = 3.
    const double mid = 0.5 * (1.63525f + 1.41123f);
    const double l1 = std::exp(1.0) / (std::exp(1.0) + 1.0), l2 = std::exp(2.0) / (std::exp(2.0) + 1.0);
    // Between rows the probability is linear in x, so half-way gives the mean of 0.731 and 0.881,
    // about 0.806.
    EXPECT_NEAR(COSCINDTablePsiP(mid, 3, &status), 0.5 * (l1 + l2), 1e-6);
}

TEST(MathUtils, PsiCochranAndBlend)
{
    int status = -1;
    // n P(|T| > x) with n - 1 degrees of freedom.
    const double cochran = 10.0 * (1.0 - StudentT(3.0, 9));
    EXPECT_NEAR(COSCINDCochPsiP(3.0, 10, &status), cochran, 1e-9);
    EXPECT_EQ(status, 0);
    COSCINDCochPsiP(0.0, 10, &status);
    EXPECT_EQ(status, 1);
    // One observation leaves n - 1 = 0 degrees of freedom, so n is refused with status 2, while x
    // = 0 above gives status 1.
    COSCINDCochPsiP(1.0, 1, &status);
    EXPECT_EQ(status, 2);

    // Table probability 0.4 (between 0.3 and 0.5): a blend with weight (0.5 - 0.4) / 0.2.
    const double x = 2.33; // column n = 10 between rows 0 and 1
    int ts = 0;
    const double p1 = COSCINDTablePsiP(x, 10, &ts);
    ASSERT_EQ(ts, 0);
    const double p2 = COSCINDCochPsiP(x, 10, &status);
    // The long constant is the float 0.3 widened to double; a plain 0.3 would change w by more
    // than the 1e-12 allowed below. Here p1 is about 0.451, so w is about 0.24. The weight of
    // Cochran's bound grows from 0 at 0.5 to 1 at 0.3, which avoids a jump where the blend begins.
    const double w = (0.5 - p1) / (0.5 - 0.30000001192092896);
    EXPECT_NEAR(COSCINDPsiP(x, 10, &status), (1 - w) * p1 + w * p2, 1e-12);
    EXPECT_EQ(status, 0);
    // Table probability above 0.5 is taken as it is.
    EXPECT_EQ(COSCINDPsiP(1.5, 10, &status), COSCINDTablePsiP(1.5, 10, &ts));
    // Outside the table: Cochran's bound when small, status 10 otherwise.
    EXPECT_NEAR(COSCINDPsiP(6.0, 10, &status), COSCINDCochPsiP(6.0, 10, &ts), 1e-12);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(COSCINDPsiP(0.5, 10, &status), static_cast<double>(fMissing));
    EXPECT_EQ(status, 10);
    // The table has no column for n = 2, so the result comes from Cochran's bound.
    EXPECT_EQ(COSCINDPsiP(0.5, 2, &status), COSCINDCochPsiP(0.5, 2, &ts));
    COSCINDPsiP(-1.0, 10, &status);
    EXPECT_EQ(status, 1);
}

TEST(MathUtils, NearestIntegerAndRomanNumbers)
{
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    const struct {
        float x;
        int32_t n;
    } ints[] = {{0.5f, 1},  {-0.5f, -1}, {2.5f, 3}, {-2.5f, -3},
                {0.05f, 0}, {-0.05f, 0}, {2.4f, 2}, {-7.6f, -8}};
    for (const auto& c : ints)
        EXPECT_EQ(nint(c.x), c.n) << c.x;
    const struct {
        int n;
        const char* s;
    } romans[] = {{0, ""},      {3, "III"},   {4, "IV"},        {9, "IX"}, {14, "XIV"},
                  {49, "XLIX"}, {99, "XCIX"}, {399, "CCCXCIX"}, {5, "V"},  {48, "XLVIII"}};
    for (const auto& c : romans)
        EXPECT_EQ(GetRomanNumber(c.n), c.s);
    std::string s = "Res ";
    // This overload appends to the string, keeping the text already there.
    GetRomanNumber(5, s, false);
    EXPECT_EQ(s, "Res V");

    test::ScriptedHooks hooks;
    // 1e10 does not fit in 32 bits, where the largest value is 2147483647. When execution
    // continues after the error, -1e10 yields INT32_MIN.
    EXPECT_THROW(nint(1e10f), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("nint()"), std::string::npos);
    // 399 is the largest number accepted, and 0 gives an empty text without an error.
    EXPECT_THROW(GetRomanNumber(400), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("GetRomanNumber() 2"), std::string::npos);
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(nint(-1e10f), INT32_MIN);
}

TEST(MathUtils, SmallTests)
{
    // The value tested is the third argument. The limits may come in either order and belong to
    // the range.
    EXPECT_TRUE(IsBetween(3.0f, 1.0f, 2.0f));
    EXPECT_TRUE(IsBetween(1.0f, 3.0f, 3.0f));
    EXPECT_FALSE(IsBetween(1.0f, 3.0f, 4.0f));
    EXPECT_TRUE(IsBetween(5, -5, 0));
    EXPECT_FALSE(IsBetween(5, -5, 6));
    EXPECT_TRUE(SameSign(1.0f, 2.0f));
    // Zero goes with the negative numbers: it agrees with -2 and not with 2.
    EXPECT_TRUE(SameSign(0.0f, -2.0f));
    EXPECT_FALSE(SameSign(0.0f, 2.0f));
    EXPECT_FALSE(SameSign(fMissing, -2.0f));
}

TEST(MathUtils, ControlWordTextsAndNoUnmasking)
{
    unsigned word = 0;
    testing::internal::CaptureStdout();
    // A word of 0 makes the call print both lines and hand back a nonzero word. Passing that word
    // in again prints only the previous one, which gives three lines in total.
    SetFPUControlWord(&word);
    unsigned again = word;
    SetFPUControlWord(&again);
    const std::string out = testing::internal::GetCapturedStdout();
    // All exceptions masked, 53-bit precision, round to nearest.
    EXPECT_EQ(word, 0x9001Fu);
    EXPECT_EQ(out, "Previous FPU control word: 0x0009001f\nNew FPU control word: 0x0009001f\n"
                   "Previous FPU control word: 0x0009001f\n");
    unsigned unmaskAll = 0x10000u;
    testing::internal::CaptureStdout();
    SetFPUControlWord(&unmaskAll);
    testing::internal::GetCapturedStdout();
    // 63 is six set bits, one per floating-point exception, so a request with the mask bits clear
    // leaves them masked.
    EXPECT_EQ(FpuExceptionMasks(), 63);
}

} // namespace
