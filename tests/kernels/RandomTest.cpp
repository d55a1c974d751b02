/*
 * Checks the uniform and Gaussian generators and the routine that adds noise to a matrix, by
 * replaying the same recurrence in Next and comparing the numbers. The generator has one state
 * shared by its callers, so each test sets it first and the fixture restores the previous one.
 * Many comparisons are exact, which makes the number and order of draws part of what is tested.
 */
#include "kernels/Random.h"
#include "kernels/EngineSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The recurrence state = frac(state * 9821 + 0.211327), computed here independently.
double Next(double s)
{
    const double v = s * 9821.0 + 0.21132700145244598;
    return v - std::floor(v);
}

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = GetUniRandState(); }
    void TearDown() override { SetUniRandState(m_saved); }
    double m_saved = 0;
};

TEST_F(RandomTest, UniformFollowsTheRecurrence)
{
    SetUniRandState(0.5);
    // 0.5 * 9821 + 0.211327 = 4910.711327, whose fraction is the first draw.
    EXPECT_FLOAT_EQ(UNIFRAND(), 0.711327f);
    double s = Next(0.5);
    for (int i = 0; i < 1000; ++i) {
        s = Next(s);
        const float u = UNIFRAND();
        // The state runs on in double precision; only the returned number is rounded to float.
        ASSERT_EQ(u, static_cast<float>(s)) << "draw " << i;
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
}

TEST_F(RandomTest, SeedsFromTheClockWhenZero)
{
    // A state of 0 asks for a seed from the clock, so only the range of the draw can be checked.
    SetUniRandState(0.0);
    const float u = UNIFRAND();
    EXPECT_GE(u, 0.0f);
    EXPECT_LT(u, 1.0f);
    EXPECT_NE(GetUniRandState(), 0.0);
}

TEST_F(RandomTest, GaussIsTwelveUniformsMinusSix)
{
    SetUniRandState(0.25);
    double s = 0.25;
    float sum = 0.0f;
    for (int i = 0; i < 12; ++i) {
        s = Next(s);
        // Summed in float and in drawing order, so that the rounding agrees bit for bit with the
        // comparison below.
        sum += static_cast<float>(s);
    }
    EXPECT_EQ(GAUSSRAND(1.5f, 2.0f), (sum - 6.0f) * 2.0f + 1.5f);
    EXPECT_EQ(GAUSSRAND(3.25f, 0.0f), 3.25f);
    for (int i = 0; i < 200; ++i) {
        const float g = GAUSSRAND(10.0f, 0.5f);
        // Twelve uniforms minus 6 lie within -6 to 6, so the deviation is at most 6 * 0.5 = 3.
        EXPECT_LE(std::fabs(g - 10.0f), 3.0f);
    }
}

TEST_F(RandomTest, NoiseDrawsForEveryElementAndSkipsMissing)
{
    // 2 x 3 block, columns 2..3; one element missing.
    std::vector<float> x = {1, 2, 3, fMissing, 5, 6};
    std::vector<float> y = {1, 2, 3, 4, 5, 6};
    SetUniRandState(0.125);
    EXPECT_EQ(RANDFILL(x.data(), 2, 2, 3, 0.1f, 5.0f), 0);
    SetUniRandState(0.125);
    RANDFILL(y.data(), 2, 2, 3, 0.1f, 5.0f);
    EXPECT_EQ(x[0], 1.0f);
    EXPECT_EQ(x[1], 2.0f);
    EXPECT_EQ(x[3], fMissing);
    for (int i : {2, 4, 5}) // the others get the same noise as without the hole
        EXPECT_EQ(x[i], y[i]);
    EXPECT_NE(x[2], 3.0f);

    // Row 1 first: element (1, 2) gets the first pair of deviates.
    SetUniRandState(0.125);
    const float g1 = GAUSSRAND(0.0f, 1.0f);
    const float g2 = GAUSSRAND(0.0f, 0.1f);
    // The 5.0 is a percentage: the first deviate scales the element by 1 + 0.05 * g1, the second
    // is added with standard deviation 0.1.
    EXPECT_EQ(y[2], (g1 * 0.05f + 1.0f) * 3.0f + g2);
}

TEST_F(RandomTest, ZeroNoiseStillAdvancesTheGenerator)
{
    std::vector<float> x = {1, 2, 3, 4};
    SetUniRandState(0.375);
    RANDFILL(x.data(), 2, 1, 2, 0.0f, 0.0f);
    EXPECT_EQ(x, (std::vector<float>{1, 2, 3, 4}));
    double s = 0.375;
    // Each of the four elements takes two Gaussian deviates of twelve draws, 24 in all, even at
    // zero noise.
    for (int i = 0; i < 4 * 24; ++i)
        s = Next(s);
    EXPECT_EQ(GetUniRandState(), s);

    SetUniRandState(0.375);
    // Columns 3 to 2 are an empty range, so nothing is drawn.
    RANDFILL(x.data(), 2, 3, 2, 1.0f, 1.0f);
    EXPECT_EQ(GetUniRandState(), 0.375);
}

} // namespace
