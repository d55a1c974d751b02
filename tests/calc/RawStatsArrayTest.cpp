/*
 * Checks the statistics of CRawStatsArray against values worked out by hand, with missing values
 * mixed into some inputs. Where a direction is passed first, 1 gives one result per column and 0
 * one per row. The Calc methods write into objects passed by pointer, which the tests reuse from
 * call to call. NormalizePercent, EachPCExplain and FakeRows change the array itself, so their
 * tests build a fresh one for the next call.
 */
#include "calc/RawStatsArray.h"
#include "base/MissingValue.h"
#include "numeric/FloatMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float M = fMissing;

CRawStatsArray Column(const std::vector<float>& v)
{
    CRawStatsArray a(static_cast<int32_t>(v.size()), 1);
    for (size_t i = 0; i < v.size(); ++i)
        a(static_cast<int32_t>(i), 0) = v[i];
    return a;
}

CDWordArray Words(const std::vector<uint32_t>& v)
{
    CDWordArray a;
    a.SetSize(static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i)
        a[static_cast<int32_t>(i)] = v[i];
    return a;
}

// A missing entry in expected demands a missing result; missing entries in values take no part in
// the percentiles.
struct SPercCase {
    std::vector<float> values;
    std::vector<float> expected; // min, q1, median, q3, max
};

class PercentileCases : public ::testing::TestWithParam<SPercCase> {};

TEST_P(PercentileCases, InterpolateBetweenSortedValues)
{
    const SPercCase& c = GetParam();
    CRawStatsArray a = Column(c.values);
    CFloatMatrix p;
    a.CalcPercentiles(1, &p);
    ASSERT_EQ(p.Rows(), 5);
    ASSERT_EQ(p.Cols(), 1);
    for (int r = 0; r < 5; ++r) {
        if (IsMiss(c.expected[size_t(r)]))
            EXPECT_TRUE(IsMiss(p(r, 0))) << r;
        else
            EXPECT_FLOAT_EQ(p(r, 0), c.expected[size_t(r)]) << r;
    }
}

// A quartile lies at position p * (n - 1) of the sorted values, counted from 0: for 1, 2, 3, 4 the
// first is at 0.75, which gives 1.75. A single value fills all five rows.
INSTANTIATE_TEST_SUITE_P(RawStats, PercentileCases,
                         ::testing::Values(SPercCase{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
                                           SPercCase{{4, 2, 3, 1}, {1, 1.75f, 2.5f, 3.25f, 4}},
                                           SPercCase{{7, M, M}, {7, 7, 7, 7, 7}},
                                           SPercCase{{M, M}, {M, M, M, M, M}},
                                           SPercCase{{3, 1}, {1, 1.5f, 2, 2.5f, 3}}));

TEST(RawStatsArray, StandardDeviationCountsTheWholeArray)
{
    // One value in the whole array: deviation 0; the same column beside other values: missing.
    CRawStatsArray single = Column({3, M, M});
    CFloatMatrix mean, sdev;
    single.CalcMeanSDev(1, &mean, &sdev);
    EXPECT_FLOAT_EQ(mean(0, 0), 3.0f);
    EXPECT_FLOAT_EQ(sdev(0, 0), 0.0f);

    CRawStatsArray two(3, 2);
    const float v[6] = {3, M, M, 1, 2, 4};
    // Fills column by column: i % 3 is the row and i / 3 the column, so column 1 holds 1, 2, 4.
    for (int i = 0; i < 6; ++i)
        two(i % 3, i / 3) = v[i];
    two.CalcMeanSDev(1, &mean, &sdev);
    EXPECT_TRUE(IsMiss(sdev(0, 0)));
    EXPECT_NEAR(sdev(1, 0), 1.527525f, 1e-5f);
    CFloatMatrix var;
    two.CalcMeanVar(1, &mean, &var);
    EXPECT_TRUE(IsMiss(var(0, 0)));
    // The squared deviations from 7/3 add up to 14/3, divided by n - 1 = 2.
    EXPECT_NEAR(var(1, 0), 2.333333f, 1e-5f);
    // By rows: row 0 holds 3 and 1.
    two.CalcMeanSDev(0, &mean, &sdev);
    ASSERT_EQ(mean.Rows(), 3);
    EXPECT_FLOAT_EQ(mean(0, 0), 2.0f);
    EXPECT_NEAR(sdev(0, 0), 1.414214f, 1e-5f);
}

TEST(RawStatsArray, ReplicateSumOfSquares)
{
    CRawStatsArray a = Column({1, 3, 2, 2, 5});
    CFloatMatrix ss;
    CDWordArray df, n;
    // Point 5 holds 1 and 3 (sum 2, 1 degree of freedom), point 9 holds 2, 2 and 5 (sum 6, 2
    // degrees): together 8 on 3.
    a.CalcReplicateSquareSum(Words({5, 5, 9, 9, 9}), &ss, &df, &n);
    EXPECT_FLOAT_EQ(ss(0, 0), 8.0f);
    EXPECT_EQ(df[0], 3u);
    EXPECT_EQ(n[0], 5u);

    // No point repeats, so the sum is missing rather than 0.
    a.CalcReplicateSquareSum(Words({1, 2, 3, 4, 5}), &ss, &df, &n);
    EXPECT_TRUE(IsMiss(ss(0, 0)));
    EXPECT_EQ(df[0], 0u);

    // Point numbers are compared as signed values; a missing value leaves its point.
    CRawStatsArray b = Column({1, M, 3, 10});
    // uint32_t(-1) is the largest unsigned value, yet as a signed one it comes before 7. Point -1
    // keeps 1 and 3; the lone 10 adds no degree of freedom but counts in n.
    b.CalcReplicateSquareSum(Words({uint32_t(-1), uint32_t(-1), uint32_t(-1), 7}), &ss, &df, &n);
    EXPECT_FLOAT_EQ(ss(0, 0), 2.0f);
    EXPECT_EQ(df[0], 1u);
    EXPECT_EQ(n[0], 3u);
}

TEST(RawStatsArray, CorrelationMatrixAndSkewness)
{
    CRawStatsArray one(1, 2);
    one(0, 0) = 1;
    one(0, 1) = 2;
    CFloatMatrix c;
    one.CalcCorrelation(1, &c);
    EXPECT_FLOAT_EQ(c(0, 0), 1.0f);
    EXPECT_TRUE(IsMiss(c(0, 1)));

    CRawStatsArray a(4, 3);
    const float v[12] = {1, 2, 3, 4, 2, 4, 6, 8.5f, 5, 5, 5, 5};
    for (int i = 0; i < 12; ++i)
        a(i % 4, i / 4) = v[i];
    a.CalcCorrelation(1, &c);
    EXPECT_NEAR(c(0, 1), 0.9983815f, 1e-5f); // 10.75 / sqrt(5 x 23.1875)
    EXPECT_FLOAT_EQ(c(1, 0), c(0, 1));
    EXPECT_TRUE(IsMiss(c(0, 2)));

    CRawStatsArray s = Column({1, 2, 3});
    CFloatMatrix mean, sdev, skew;
    // CalcSkewness takes the mean and deviation as inputs, so CalcMeanSDev must run first, in the
    // same direction.
    s.CalcMeanSDev(1, &mean, &sdev);
    s.CalcSkewness(1, mean, sdev, &skew);
    EXPECT_FLOAT_EQ(skew(0, 0), 0.0f);
    CRawStatsArray k = Column({1, 1, 4});
    k.CalcMeanSDev(1, &mean, &sdev);
    k.CalcSkewness(1, mean, sdev, &skew);
    // (1/3) * (-1 -1 + 8) / sdev^3 with sdev = sqrt(3)
    EXPECT_NEAR(skew(0, 0), 2.0 / (3.0 * std::sqrt(3.0)), 1e-5);
}

TEST(RawStatsArray, FakeRowsTakeReplicateMeans)
{
    CRawStatsArray a = Column({2, 4, 0});
    // Row 2 is marked 1 in the second list and shares point 1 with rows 0 and 1, so their mean, (2
    // + 4) / 2, replaces its 0.
    a.FakeRows(Words({1, 1, 1}), Words({0, 0, 1}), false);
    EXPECT_FLOAT_EQ(a(2, 0), 3.0f);
    CRawStatsArray b = Column({2, 4, 0});
    b.FakeRows(Words({1, 1, 1}), Words({0, 0, 1}), true);
    EXPECT_FLOAT_EQ(b(2, 0), 2.0f);
}

TEST(RawStatsArray, ExplainedVariance)
{
    CRawStatsArray a = Column({10, 4, 1});
    a.NormalizePercent();
    EXPECT_FLOAT_EQ(a(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(a(1, 0), 60.0f);
    EXPECT_FLOAT_EQ(a(2, 0), 90.0f);
    CRawStatsArray b = Column({10, 4, 1});
    // Gives the step from the row before, not the running total: row 2 is (4 - 1) / 10 = 30
    // percent, where NormalizePercent gives 90.
    b.EachPCExplain();
    EXPECT_FLOAT_EQ(b(1, 0), 60.0f);
    EXPECT_FLOAT_EQ(b(2, 0), 30.0f);
}

} // namespace
