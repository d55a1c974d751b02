/*
 * Checks the distance functions, the ranking and the row preparation on inputs small enough to
 * work out by hand. Distances are reached through their letter, as the clustering picks them, and
 * are means over the columns that both rows have rather than sums. Preparation rewrites rows in
 * place, and its last link to the distances is tested too: a constant row becomes NaN, which the
 * correlation distance must turn into 1.
 */
#include "plugins/cluster/core/Distances.h"

#include "support/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace cluster;

namespace {

// Distance of two rows under unit weights. An empty presence list means that every column is
// present; the column count comes from `x`, so `y` must be as long.
float Dist(char letter, std::vector<float> x, std::vector<float> y, std::vector<int32_t> px = {},
           std::vector<int32_t> py = {})
{
    const size_t p = x.size();
    if (px.empty())
        px.assign(p, 1);
    if (py.empty())
        py.assign(p, 1);
    std::vector<float> w(p, 1.0f);
    return DistanceForLetter(letter)(x.data(), y.data(), px.data(), py.data(), w.data(),
                                     static_cast<int32_t>(p));
}

} // namespace

// The expected values follow from the definitions: Euclidean (9 + 16) / 2 = 12.5, city-block (3 +
// 4) / 2 = 3.5. In the Kendall tie, two of the three pairs agree and one is tied in x, giving 1 -
// 2 / sqrt(2 * 3). The uneven 45 in the Spearman case would keep a correlation of the raw values
// below 1; ranks make it exact.
TEST(ClusterDistances, WorkedExamples)
{
    struct Case {
        const char* name;
        char letter;
        std::vector<float> x, y;
        double expected;
    } cases[] = {
        {"Euclidean: mean squared difference", 'e', {0, 0}, {3, 4}, 12.5},
        {"city-block", 'b', {0, 0}, {3, 4}, 3.5},
        {"unknown letters are Euclidean", 'z', {0, 0}, {3, 4}, 12.5},
        {"Kendall, same order", 'k', {1, 2, 3}, {1, 2, 3}, 0},
        {"Kendall, reversed", 'k', {1, 2, 3}, {3, 2, 1}, 2},
        {"Kendall with a tie", 'k', {1, 1, 2}, {1, 2, 3}, 1 - 2 / std::sqrt(6.0)},
        {"Kendall, one column", 'k', {1}, {2}, 0},
        {"correlation, proportional", 'c', {1, 2, 3}, {2, 4, 6}, 0},
        {"correlation, opposite", 'c', {1, 2, 3}, {3, 2, 1}, 2},
        {"absolute correlation, opposite", 'a', {1, 2, 3}, {3, 2, 1}, 0},
        {"correlation, a constant row", 'c', {1, 1, 1}, {1, 2, 3}, 1},
        {"uncentred, orthogonal", 'u', {1, 0}, {0, 2}, 1},
        {"uncentred, opposite", 'u', {1, 2}, {-2, -4}, 2},
        {"absolute uncentred, opposite", 'x', {1, 2}, {-2, -4}, 0},
        {"uncentred, a zero row", 'u', {0, 0}, {1, 2}, 1},
        {"Spearman, monotone", 's', {1, 2, 3, 4}, {10, 20, 30, 45}, 0},
        {"Spearman, reversed", 's', {1, 2, 3, 4}, {4, 3, 2, 1}, 2},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Dist(c.letter, c.x, c.y), c.expected, 1e-6) << c.name;

    // Only columns present in both rows count.
    EXPECT_FLOAT_EQ(Dist('e', {0, 100, 0}, {3, 0, 4}, {1, 0, 1}), 12.5f);
    // Without a shared column the distance is 0, not 0/0.
    EXPECT_FLOAT_EQ(Dist('e', {0, 0}, {3, 4}, {0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(Dist('u', {1, 2}, {3, 4}, {0, 0}), 0.0f);
}

// Places count from 0, and a tie takes the middle of its places, rounded down: the two 5s hold
// places 2 and 3 and get 2; four 4s hold 0 to 3 and get 1.
TEST(ClusterDistances, RanksShareTheLowerMiddlePlaceOfATie)
{
    struct Case {
        std::vector<float> v;
        std::vector<float> ranks;
    } cases[] = {
        {{5, -1, 5, -3}, {2, 1, 2, 0}},
        {{7, 7, 7, 1}, {2, 2, 2, 0}},
        {{4, 4, 4, 4, 9}, {1, 1, 1, 1, 4}},
        {{3}, {0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RankValues(c.v.data(), static_cast<int32_t>(c.v.size())), c.ranks);
}

TEST(ClusterDistances, RowPreparation)
{
    std::vector<float> rows = {1, 2, 3, /**/ 4, 4, 4, /**/ 0, 0, 0};
    std::vector<int32_t> presence(9, 1);
    PrepareRows(rows.data(), presence.data(), 3, 3, 'c');
    // Row 1 2 3 is centred to -1 0 1, whose mean square is 2/3 (divided by n, not n - 1), so the
    // ends become about -1.2247 and 1.2247.
    const float s = static_cast<float>(1 / std::sqrt(2.0 / 3));
    EXPECT_FLOAT_EQ(rows[0], -s);
    EXPECT_FLOAT_EQ(rows[1], 0.0f);
    EXPECT_FLOAT_EQ(rows[2], s);
    EXPECT_TRUE(std::isnan(rows[3])) << "a constant row is 0/0 after scaling";
    // Such a row is at distance 1 from anything under the correlation distance.
    EXPECT_EQ(Dist('c', {rows[3], rows[4], rows[5]}, {1, 2, 3}), 1.0f);

    std::vector<float> ranked = {30, 10, 20, 99};
    std::vector<int32_t> pr = {1, 1, 1, 0};
    PrepareRows(ranked.data(), pr.data(), 1, 4, 'k');
    EXPECT_EQ(ranked, (std::vector<float>{2, 0, 1, 99})) << "ranks of the present values; absent kept";

    std::vector<float> unscaled = {3, 4};
    std::vector<int32_t> both = {1, 1};
    PrepareRows(unscaled.data(), both.data(), 1, 2, 'u');
    // The uncentred letter only scales: the root mean square of 3 and 4 is sqrt(12.5), and no mean
    // is subtracted.
    EXPECT_FLOAT_EQ(unscaled[0], static_cast<float>(3 / std::sqrt(12.5)));
    std::vector<float> plain = {3, 4};
    PrepareRows(plain.data(), both.data(), 1, 2, 'e');
    EXPECT_EQ(plain, (std::vector<float>{3, 4}));
}
