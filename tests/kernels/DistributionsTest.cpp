/*
 * Compares F quantiles, the incomplete beta function and its inverse, log-gamma, degrees of
 * freedom and classification limits with reference values. The routines report failure through a
 * status argument, where 0 means success, and the tests often preset it to 9 to prove that it is
 * written. SIGLIMCLAS ties the parts together: it derives degrees of freedom per model, turns them
 * into a t-based limit and adds a leverage limit. Internal errors go through ScriptedHooks, which
 * either throws or lets the call continue.
 */
#include "kernels/Distributions.h"
#include "base/Exceptions.h"
#include "kernels/EngineSupport.h"

#include "support/Numeric.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FQuantileCase {
    float p;
    double dfnum, dfden, quantile;
};
struct IncBetaCase {
    double a, b, x, value;
};
#include "DistributionsReference.inc"

TEST(Distributions, FQuantileMatchesReferenceToSinglePrecision)
{
    for (const auto& c : kFQuantiles) {
        int32_t status = 9;
        // FINV takes the denominator degrees of freedom before the numerator, the reverse of the
        // order in the table.
        const float f = FINV(c.p, static_cast<float>(c.dfden), static_cast<float>(c.dfnum), status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(test::NearRel(f, c.quantile, 4e-7))
            << "p " << c.p << " dfnum " << c.dfnum << " dfden " << c.dfden;
    }
}

TEST(Distributions, FQuantileHasNoCapOnDegreesOfFreedom)
{
    // Regression: the denominator used to be limited to 300, the numerator to 1000.
    int32_t status = 0;
    const float f300 = FINV(0.95f, 300.0f, 1.0f, status);
    const float f5000 = FINV(0.95f, 5000.0f, 1.0f, status);
    // A cap at 300 would make both calls return the same value and the difference zero.
    EXPECT_GT(f300 - f5000, 0.02f);
    EXPECT_TRUE(test::NearRel(FINV(0.95f, 10.0f, 1.0f, status), 4.9646027, 4e-7)); // 2.228^2
}

TEST(Distributions, FQuantileStatus)
{
    int32_t status = 0;
    // Probability 0 is valid and gives quantile 0, whereas at 1 the quantile would be infinite, so
    // status 1 is returned.
    EXPECT_EQ(FINV(0.0f, 5.0f, 2.0f, status), 0.0f);
    EXPECT_EQ(status, 0);
    FINV(1.0f, 5.0f, 2.0f, status);
    EXPECT_EQ(status, 1);
    FINV(-0.5f, 5.0f, 2.0f, status);
    EXPECT_EQ(status, 1);
    // The two status 5 cases cover a zero denominator and a negative numerator in turn.
    FINV(0.5f, 0.0f, 2.0f, status);
    EXPECT_EQ(status, 5);
    FINV(0.5f, 3.0f, -1.0f, status);
    EXPECT_EQ(status, 5);
}

TEST(Distributions, IncompleteBeta)
{
    for (const auto& c : kIncBeta) {
        int32_t status = 9;
        const double v = INCBETA(c.a, c.b, c.x, status);
        EXPECT_EQ(status, 0);
        // Single-precision log-gamma and a 3e-7 fraction tolerance bound the accuracy.
        EXPECT_TRUE(test::NearRel(v, c.value, 5e-5, 1e-3)) << c.a << " " << c.b << " " << c.x;
    }
    // With a = b = 1 the function equals x itself, hence 0.37. An x outside 0 to 1 gives status 3,
    // and a non-positive parameter gives status 5; the value listed for those rows is not
    // compared.
    const struct {
        double a, b, x;
        int32_t status;
        double value;
    } edges[] = {
        {1, 1, 0.37, 0, 0.37}, {2, 3, 0.0, 0, 0.0}, {2, 3, 1.0, 0, 1.0},
        {2, 3, 1.5, 3, 0.0},   {0, 3, 0.5, 5, 0.0}, {2, -1, 0.5, 5, 0.0},
    };
    for (const auto& e : edges) {
        int32_t status = 9;
        const double v = INCBETA(e.a, e.b, e.x, status);
        EXPECT_EQ(status, e.status);
        if (e.status == 0) {
            EXPECT_NEAR(v, e.value, 1e-7);
        }
    }
    int32_t status = 0;
    BETACF(1e6, 1e6, 0.4999, status);
    EXPECT_EQ(status, 4); // needs more than 100 steps
}

TEST(Distributions, LogGammaAndBetaRoot)
{
    EXPECT_NEAR(GAMMLN(1.0f), 0.0f, 1e-6f);
    // The gamma function of 5 is 4! = 24, and that of 0.5 is the square root of pi.
    EXPECT_NEAR(GAMMLN(5.0f), std::log(24.0f), 2e-6f);
    EXPECT_NEAR(GAMMLN(0.5f), 0.5723649f, 2e-6f);
    int32_t status = 9;
    const double x = BETAROOT(0.3, 2.0, 3.0, status);
    EXPECT_EQ(status, 0);
    int32_t s2 = 0;
    // Feeding the root back into INCBETA must return the probability 0.3 it was computed for.
    EXPECT_NEAR(INCBETA(2.0, 3.0, x, s2), 0.3, 1e-6);
    BETAROOT(1.5, 2.0, 3.0, status);
    EXPECT_EQ(status, 1);
}

TEST(Distributions, DegreesOfFreedom)
{
    // The rule depends on the validation kind. Kind 1 gives nsam - npc, less one when centred: 10
    // - 3 - 1 = 6, or 7 without centring. Kind 2 gives the test set size, and kind 3 gives nsam.
    // The second row leaves 4 - 3 - 1 = 0, which is status 1 without an internal error.
    const struct {
        int32_t npc, nsam, ntest, cent, valid;
        int32_t status;
        float df;
    } cases[] = {
        {3, 10, 0, 1, 1, 0, 6.0f}, {3, 4, 0, 1, 1, 1, 0.0f},   {3, 10, 0, 0, 1, 0, 7.0f},
        {2, 20, 5, 1, 2, 0, 5.0f}, {2, 20, 0, 1, 3, 0, 20.0f},
    };
    test::ScriptedHooks hooks;
    for (const auto& c : cases) {
        float df = 0.0f, dfnum = 0.0f;
        int32_t status = 9;
        GETFREEDAB(df, dfnum, c.npc, 7, c.nsam, c.ntest, c.cent, c.valid, status);
        EXPECT_EQ(status, c.status);
        if (c.status == 0) {
            EXPECT_EQ(df, c.df);
            EXPECT_EQ(dfnum, 1.0f);
        }
    }
    EXPECT_TRUE(hooks.internalErrors.empty());

    float df = 0.0f, dfnum = 0.0f;
    int32_t status = 0;
    // Validation kind 0 is an internal error. It throws here because continuing is not yet
    // allowed; afterwards the same call returns status 1.
    EXPECT_THROW(GETFREEDAB(df, dfnum, 1, 1, 10, 0, 1, 0, status), CInternErrException);
    hooks.SetContinueOnInternalError(true);
    GETFREEDAB(df, dfnum, 1, 1, 10, 0, 1, 0, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(hooks.LastInternalError().find("\nGETFREEDAB\n"), std::string::npos);
}

TEST(Distributions, ClassLimits)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    const int32_t npc[] = {3, 3, 1, 2};
    const int32_t nsam[] = {10, 4, 12, 15};
    const int32_t ntest[] = {0, 0, 0, 5};
    const float s0[] = {2.0f, 1.0f, 1.0f, 0.5f};
    const int32_t cent[] = {1, 1, 1, 2};
    const int32_t valid[] = {1, 1, 0, 2};
    float limit[4], levlim[4];
    // The 5 is a percentage split over both tails, so the limit is s0 times the 0.975 quantile of
    // t.
    SIGLIMCLAS(limit, levlim, npc, 20, nsam, ntest, 4, 5.0f, s0, cent, valid);
    // Model 1: DF 6, two-sided t(0.975; 6) = 2.446912.
    EXPECT_TRUE(test::NearRel(limit[0], 2.0 * 2.4469118511449692, 1e-6));
    // The leverage limit is 3 * (npc + 1) / n, here 3 * 4 / 10.
    EXPECT_FLOAT_EQ(levlim[0], 1.2f);
    EXPECT_EQ(limit[1], fMissing); // no degrees of freedom left, nothing reported
    EXPECT_EQ(limit[2], fMissing); // no validation
    // This limit needs no validation: 3 * 2 / 12 = 0.5.
    EXPECT_FLOAT_EQ(levlim[2], 0.5f);
    // Model 4: test set of 5, t(0.975; 5) = 2.570582; leverage limit over 10 calibration samples.
    EXPECT_TRUE(test::NearRel(limit[3], 0.5 * 2.5705818366147395, 1e-6));
    // The test samples are taken off first, 15 - 5 = 10, giving 3 * 3 / 10. The centring value 2
    // adds one, just as 1 does.
    EXPECT_FLOAT_EQ(levlim[3], 0.9f);
    // The single report comes from model 3 with validation kind 0; running out of degrees of
    // freedom in model 2 is an ordinary result.
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    EXPECT_NE(hooks.internalErrors[0].find("GETFREEDAB"), std::string::npos);

    const int32_t one = 1, five = 5, zero = 0, val3 = 3, cm = 1;
    const float s = 1.0f;
    // Here all five samples belong to the test set, so the leverage formula would divide by zero;
    // the routine reports this under its own name.
    SIGLIMCLAS(limit, levlim, &one, 1, &five, &five, 1, 5.0f, &s, &cm, &val3);
    EXPECT_EQ(hooks.LastInternalError().find("SIGLIMCLAS") != std::string::npos, true);
    EXPECT_EQ(levlim[0], fMissing); // no calibration samples
    (void)zero;
}

} // namespace
