/*
 * Checks the studentized range quantiles that CVSRNDTableQ returns for a probability, a group
 * count k and degrees of freedom nu, and the order of the values in s_afQ. A status of 0 goes with
 * a quantile; 1, 2 or 3 names p, k or nu as out of range, and the result is then fMissing.
 */
#include "numeric/StudentizedRange.h"
#include "base/MissingValue.h"

#include "support/Numeric.h"

#include "DistributionsReference.h"

#include <gtest/gtest.h>

namespace {

// The last case passes the largest int32_t as nu, so very large degrees of freedom must work
// without overflow.
TEST(StudentizedRange, TabulatedValues)
{
    const struct {
        float p;
        int32_t k, nu;
        float q;
    } cases[] = {
        {0.95f, 2, 1, 17.97f},
        {0.95f, 3, 10, 3.877f},
        {0.99f, 2, 3, 8.260f},
        {0.90f, 100, 60, 6.101f},
        {0.95f, 2, 5, 3.635f},
        {0.95f, 2, 2, 6.085f},
        {0.995f, 100, 2147483647, 6.850f},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that a 0 afterwards must have been written by the call.
        int status = -1;
        EXPECT_TRUE(test::NearRel(CCVSRND::CVSRNDTableQ(c.p, c.k, c.nu, &status), c.q, 1.5e-3))
            << c.p << " " << c.k << " " << c.nu;
        EXPECT_EQ(status, 0);
    }
}

TEST(StudentizedRange, InterpolatesInReciprocalDegreesOfFreedom)
{
    // Regression: linear interpolation in the degrees of freedom gave 11.2 for q(0.95; 2, 2).
    for (const auto& c : kSRange) {
        int status = -1;
        EXPECT_TRUE(test::NearRel(CCVSRND::CVSRNDTableQ(c.p, c.k, c.nu, &status), c.q, 6e-3))
            << c.p << " " << c.k << " " << c.nu;
        EXPECT_EQ(status, 0);
    }
}

// The values lie just outside what TabulatedValues accepts: p of 0.90 and 0.995 and k of 2 and 100
// work there, while 0.85, 0.999, 1 and 101 fail here.
TEST(StudentizedRange, OutOfRangeStatus)
{
    const struct {
        float p;
        int32_t k, nu;
        int status;
    } cases[] = {
        {0.85f, 3, 10, 1}, {0.999f, 3, 10, 1}, {0.95f, 1, 10, 2}, {0.95f, 101, 10, 2}, {0.95f, 3, 0, 3}};
    for (const auto& c : cases) {
        int status = -1;
        EXPECT_EQ(CCVSRND::CVSRNDTableQ(c.p, c.k, c.nu, &status), fMissing);
        EXPECT_EQ(status, c.status);
    }
}

TEST(StudentizedRange, TableIsMonotone)
{
    // Quantiles grow with p and k and fall with the degrees of freedom.
    for (int n = 0; n < CCVSRND::kNumNu; ++n)
        for (int k = 0; k < CCVSRND::kNumK; ++k)
            for (int p = 0; p < CCVSRND::kNumP; ++p) {
                // Each cell is compared with its predecessor along each axis, and equal neighbours
                // fail too.
                const float q = CCVSRND::s_afQ[n][k][p];
                if (p > 0) {
                    EXPECT_GT(q, CCVSRND::s_afQ[n][k][p - 1]);
                }
                if (k > 0) {
                    EXPECT_GT(q, CCVSRND::s_afQ[n][k - 1][p]);
                }
                if (n > 0) {
                    EXPECT_LT(q, CCVSRND::s_afQ[n - 1][k][p]);
                }
            }
}

} // namespace
