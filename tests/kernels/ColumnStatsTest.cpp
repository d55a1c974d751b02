/*
 * Checks column statistics on small float arrays whose expected results can be worked out by hand.
 * Missing cells hold the marker fMissing, and the tables show where a routine skips such a cell
 * and where the marker becomes the result. The explained-variance routines also run with one array
 * as both input and output, so they must not depend on a cell they have already overwritten.
 */
#include "kernels/ColumnStats.h"
#include "kernels/EngineSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float M = fMissing;

TEST(ColumnStats, MeanAndVariance)
{
    // The variance divides by the number of present values minus one: 1, 2, 3 gives 2 / 2 = 1. A
    // single present value has a mean but no variance.
    const struct {
        std::vector<float> x;
        float mean, var;
    } cases[] = {
        {{1, 2, M, 3}, 2.0f, 1.0f},
        {{M, 4, M}, 4.0f, M},
        {{M, M}, M, M},
        {{2, 4, 4, 4, 5, 5, 7, 9}, 5.0f, 32.0f / 7.0f},
    };
    for (const auto& c : cases) {
        float mean = 0, var = 0;
        MEANSDEV(c.x.data(), static_cast<int32_t>(c.x.size()), 1, 2, 1, mean, var);
        EXPECT_FLOAT_EQ(mean, c.mean);
        EXPECT_FLOAT_EQ(var, c.var);
    }
    // 2 x 3 matrix, rows (1, M, 5) and (2, 4, 6): row and column statistics.
    const float x[] = {1, 2, M, 4, 5, 6};
    float mean = 0, var = 0;
    // Direction 1 selects a row and 2 a column, with a 1-based index. Row 1 keeps 1 and 5, so the
    // variance is (4 + 4) / 1 = 8.
    MEANSDEV(x, 2, 3, 1, 1, mean, var);
    EXPECT_FLOAT_EQ(mean, 3.0f);
    EXPECT_FLOAT_EQ(var, 8.0f);
    MEANSDEV(x, 2, 3, 1, 2, mean, var);
    EXPECT_FLOAT_EQ(mean, 4.0f);
    EXPECT_FLOAT_EQ(var, 4.0f);
    MEANSDEV(x, 2, 3, 2, 3, mean, var);
    EXPECT_FLOAT_EQ(mean, 5.5f);
    EXPECT_FLOAT_EQ(var, 0.5f);
    MEANSDEV(x, 2, 3, 2, 4, mean, var); // outside the matrix
    EXPECT_EQ(mean, M);
    EXPECT_EQ(var, M);
}

TEST(ColumnStats, ConstantVariable)
{
    // Floats near 1e8 are 8 apart, so the last row differs by one rounding step and still counts
    // as constant. Near 1e6 the step is 0.0625, which makes 0.25 a real difference.
    const struct {
        std::vector<float> x;
        int32_t constant;
    } cases[] = {
        {{5, 5, 5}, 1},
        {{M, 3, M}, 1},
        {{M, M}, 1},
        {{0, 1, -1}, 0},
        {{1, 2}, 0},
        {{1e6f, 1e6f + 0.25f}, 0},
        {{1e8f, 1e8f, 1e8f + 8}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CONSTVARTEST(c.x.data(), static_cast<int32_t>(c.x.size())), c.constant) << c.x[0];
}

TEST(ColumnStats, Correlation)
{
    // A pair is dropped when either side is missing; if the 100 stayed in, r would not be 1. One
    // remaining pair or a constant side gives the marker. In the last row the cross sum is 8 and
    // both square sums are 10, hence 0.8.
    const struct {
        std::vector<float> x, y;
        float r;
    } cases[] = {
        {{1, 2, 3}, {2, 4, 6}, 1.0f},
        {{1, 2, 3}, {3, 2, 1}, -1.0f},
        {{1, 2, 3}, {5, 5, 5}, M},
        {{1, 2, 3, 4}, {2, M, 6, 8}, 1.0f},
        {{1, 100, 2, 3}, {1, M, 2, 3}, 1.0f},
        {{1, M}, {1, 2}, M},
        {{1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}, 0.8f},
    };
    for (const auto& c : cases) {
        float r = 0;
        STATSCOL(c.x.data(), c.y.data(), static_cast<int32_t>(c.x.size()), r);
        if (c.r == M)
            EXPECT_EQ(r, M);
        else
            EXPECT_NEAR(r, c.r, 1e-6f);
    }
}

TEST(ColumnStats, ExplainedVariance)
{
    // The result is 100 * (res[0] - res[k]) / res[0], so 12 after 10 gives -20. A zero or missing
    // res[0] leaves nothing to divide by and blanks the whole row.
    const struct {
        std::vector<float> res, expl;
    } cases[] = {
        {{10, 4, 1}, {0, 60, 90}}, {{10, 12}, {0, -20}},    {{0, 0}, {M, M}},
        {{M, 1}, {M, M}},          {{8, M, 2}, {0, M, 75}},
    };
    for (const auto& c : cases) {
        // Element 0 is the residual before the first component, so the count is one less than the
        // size.
        const int32_t npc = static_cast<int32_t>(c.res.size()) - 1;
        std::vector<float> out(c.res.size());
        CALCEXPLVAR(c.res.data(), out.data(), npc, 1);
        std::vector<float> inPlace = c.res;
        CALCEXPLVAR(inPlace.data(), inPlace.data(), npc, 1);
        for (size_t k = 0; k < out.size(); ++k) {
            EXPECT_FLOAT_EQ(out[k], c.expl[k]);
            EXPECT_EQ(inPlace[k], out[k]);
        }
    }
    // Two responses; the same numbers stored both ways.
    const float resCm[] = {10, 4, 1, 20, 10, 5}; // (0:2, 2), components fastest
    const float resVm[] = {10, 20, 4, 10, 1, 5}; // (2, 0:2), variables fastest
    float a[6], b[6];
    CALCEXPLVAR(resCm, a, 2, 2);
    EXPLVARTOT(resVm, b, 2, 2);
    const float expCm[] = {0, 60, 90, 0, 50, 75};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(a[i], expCm[i]);
    const float expVm[] = {0, 0, 60, 50, 90, 75};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(b[i], expVm[i]);
    std::vector<float> inPlace(resVm, resVm + 6);
    EXPLVARTOT(inPlace.data(), inPlace.data(), 2, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(inPlace[i], b[i]);
}

TEST(ColumnStats, PercentPerComponent)
{
    float res[] = {10, 4, 1};
    // Gains are measured against the previous component but divided by res[0]: 100 * (4 - 1) / 10
    // = 30.
    PCTNORM(res, res, 2);
    EXPECT_FLOAT_EQ(res[0], 0.0f);
    EXPECT_FLOAT_EQ(res[1], 60.0f);
    EXPECT_FLOAT_EQ(res[2], 30.0f);
    const float withHole[] = {10, M, 1};
    float out[3];
    PCTNORM(withHole, out, 2);
    EXPECT_EQ(out[1], M);
    // The hole also blanks the next component, whose gain needs the missing value as its starting
    // point.
    EXPECT_EQ(out[2], M);
    EXPECT_EQ(out[0], 0.0f);
}

} // namespace
