/*
 * Checks the k-means engine against a plain double-precision version and reference results, and
 * then its edge cases and refusals. The clock is fixed, so a test can replay the engine's random
 * starts with a second generator and compare cluster numbers exactly, not just the grouping. This
 * holds only while both sides draw in the same order: seed once from the clock, then one random
 * start per pass.
 */
#include "plugins/cluster/core/KMeans.h"

#include "plugins/cluster/ClusterInterface.h"

#include "support/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace cluster;

namespace {

// The time that FixedClock reports, shared by the tests of this file. A test whose result depends
// on the random starts sets it before it clusters.
uint32_t g_seconds = 1718000000u;
uint32_t FixedClock()
{
    return g_seconds;
}

// n rows of p values (row-major) with their presence and unit weights.
struct Rows {
    // Value j of row i is at i * p + j, in `values` and `presence` alike.
    int32_t n, p;
    std::vector<float> values;
    std::vector<int32_t> presence;
    std::vector<float> weights;
    // `presence` takes its length from the member `values`, so `values` has to stay declared
    // before it: members are initialised in the order of declaration.
    Rows(int32_t rows, int32_t cols, std::vector<float> v)
        : n(rows), p(cols), values(std::move(v)), presence(values.size(), 1),
          weights(static_cast<size_t>(cols), 1.0f)
    {}
};

// Three well separated groups of 12 rows in 4 dimensions.
Rows Blobs()
{
    // Row i belongs to group i % 3, so neighbouring rows lie in different groups. The centres are
    // at least 15 apart against a noise of 0.5.
    std::mt19937 gen(7);
    std::normal_distribution<float> noise(0.0f, 0.5f);
    const float centres[3][4] = {{0, 0, 0, 0}, {10, 10, 0, 5}, {-8, 12, 9, -4}};
    std::vector<float> v;
    for (int i = 0; i < 36; ++i)
        for (int j = 0; j < 4; ++j)
            v.push_back(centres[i % 3][j] + noise(gen));
    return Rows(36, 4, v);
}

// Runs the engine on `r` and returns the total distance. Each call has a fresh generator, so the
// same g_seconds gives the same starts. With 0 passes `ids` must hold a valid start; otherwise its
// content on entry does not matter.
float Cluster(const Rows& r, int32_t k, int32_t passes, char letter, std::vector<int32_t>& ids)
{
    RandomGenerator rng(&FixedClock);
    KMeansEngine engine;
    float total = -1;
    engine.Cluster(k, r.n, r.p, r.values.data(), r.presence.data(), r.weights.data(), passes, 'a', letter,
                   ids.data(), &total, rng);
    return total;
}

// K-means in double precision, written from the rule alone: centres are the means of the
// current clusters; each row in turn moves to a strictly nearer centre (the lowest-numbered on a
// tie) unless it is alone in its cluster; repeat until no row moves.
double ReferenceKMeans(const Rows& r, int32_t k, std::vector<int32_t>& ids)
{
    const int32_t n = r.n, p = r.p;
    std::vector<double> centre(static_cast<size_t>(k * p));
    auto x = [&](int32_t i, int32_t j) {
        return static_cast<double>(r.values[static_cast<size_t>(i * p + j)]);
    };
    // Mean squared difference over the columns, the same measure as the letter 'e' when all values
    // are present and the weights are 1.
    auto dist = [&](int32_t i, int32_t g) {
        double s = 0;
        for (int32_t j = 0; j < p; ++j) {
            const double d = x(i, j) - centre[static_cast<size_t>(g * p + j)];
            s += d * d;
        }
        return s / p;
    };
    // Kept up to date within a sweep, so that a row left alone by an earlier move of the same
    // sweep stays where it is.
    std::vector<int32_t> count(static_cast<size_t>(k), 0);
    for (int32_t g : ids)
        ++count[static_cast<size_t>(g)];
    for (int sweep = 0; sweep < 1000; ++sweep) {
        // Centres are computed once per sweep and stay fixed while rows move; updating them after
        // each move could lead to another result. The division below needs every cluster filled:
        // the start must see to that, and the rule for lone rows keeps it so.
        std::fill(centre.begin(), centre.end(), 0.0);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < p; ++j)
                centre[static_cast<size_t>(ids[static_cast<size_t>(i)] * p + j)] += x(i, j);
        for (int32_t g = 0; g < k; ++g)
            for (int32_t j = 0; j < p; ++j)
                centre[static_cast<size_t>(g * p + j)] /= count[static_cast<size_t>(g)];
        bool moved = false;
        for (int32_t i = 0; i < n; ++i) {
            int32_t& id = ids[static_cast<size_t>(i)];
            if (count[static_cast<size_t>(id)] == 1)
                continue;
            // Beginning with the row's own cluster and asking for strictly less keeps a row in
            // place on a tie, which also prevents endless swapping between equal centres.
            int32_t best = id;
            for (int32_t g = 0; g < k; ++g)
                if (dist(i, g) < dist(i, best))
                    best = g;
            if (best != id) {
                --count[static_cast<size_t>(id)];
                ++count[static_cast<size_t>(best)];
                id = best;
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    // After a sweep without moves the centres still belong to the final ids, so the total needs no
    // new means.
    double total = 0;
    for (int32_t i = 0; i < n; ++i)
        total += dist(i, ids[static_cast<size_t>(i)]);
    return total;
}

} // namespace

TEST(ClusterKMeans, AgreesWithAnIndependentKMeansOnTheSameSeeds)
{
    const Rows r = Blobs();
    for (int32_t passes : {1, 4}) {
        for (uint32_t seconds : {1718000000u, 1718000001u, 1718000123u}) {
            g_seconds = seconds;
            std::vector<int32_t> ids(36, -1);
            const float total = Cluster(r, 3, passes, 'e', ids);

            // The same random starts, each settled by the reference; the first best kept.
            RandomGenerator rng(&FixedClock);
            // Seeded once, before the passes: each pass continues the sequence, so the second
            // start differs from the first.
            rng.SeedFromClock();
            std::vector<int32_t> best;
            double bestTotal = 0;
            for (int32_t pass = 0; pass < passes; ++pass) {
                std::vector<int32_t> start(36);
                RandomStart(3, start, rng);
                const double t = ReferenceKMeans(r, 3, start);
                // Strictly less keeps the earliest of equal passes. Several starts can settle on
                // the same groups under other numbers, and the comparison of ids below would then
                // fail if a later one were taken.
                if (pass == 0 || t < bestTotal) {
                    bestTotal = t;
                    best = start;
                }
            }
            EXPECT_EQ(ids, best) << passes << " passes, clock " << seconds;
            ExpectNearRel(total, bestTotal, 1e-5);
        }
    }
}

// Five clusters for seven rows leave only two rows to spare, so numbers drawn freely would often
// miss a cluster. The trials share one generator and so get different starts.
TEST(ClusterKMeans, RandomStartsFillEveryCluster)
{
    RandomGenerator rng(&FixedClock);
    rng.SeedFromClock();
    for (int trial = 0; trial < 50; ++trial) {
        std::vector<int32_t> ids(7, -1);
        RandomStart(5, ids, rng);
        std::vector<int> count(5, 0);
        for (int32_t g : ids) {
            ASSERT_GE(g, 0);
            ASSERT_LT(g, 5);
            ++count[static_cast<size_t>(g)];
        }
        for (int c : count)
            EXPECT_GE(c, 1);
    }
}

TEST(ClusterKMeans, EdgeCases)
{
    // Two close pairs, far from each other: rows 0 and 1, rows 2 and 3.
    const Rows r(4, 2, {0, 0, /**/ 1, 0, /**/ 10, 10, /**/ 11, 10});

    std::vector<int32_t> own(4);
    EXPECT_EQ(Cluster(r, 4, 2, 'e', own), 0.0f) << "as many clusters as rows";
    // Which row gets which number is random; sorting shows that each number is used once.
    std::vector<int32_t> sorted = own;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t>{0, 1, 2, 3}));

    // One cluster: the total distance to the overall mean (5.5, 5): (30.25+25 + 20.25+25)*2/2.
    std::vector<int32_t> one(4, -1);
    EXPECT_FLOAT_EQ(Cluster(r, 1, 1, 'e', one), 100.5f);
    EXPECT_EQ(one, (std::vector<int32_t>(4, 0)));

    // A given start: no random number is drawn, the result is reproducible.
    std::vector<int32_t> given = {0, 1, 1, 1};
    const float t1 = Cluster(r, 2, 0, 'e', given);
    // The first centres are (0, 0) and (7.33, 6.67). Row 1 is at 0.5 from the one and about 42
    // from the other, so it moves. The new centres (0.5, 0) and (10.5, 10) leave each row at 0.25
    // / 2 = 0.125, in total 0.5.
    EXPECT_EQ(given, (std::vector<int32_t>{0, 0, 1, 1}));
    ExpectNearRel(t1, 0.5, 1e-6);

    // A row alone in its cluster stays, even with another centre nearer.
    std::vector<int32_t> alone = {1, 0, 0, 0};
    Cluster(r, 2, 0, 'e', alone);
    EXPECT_EQ(alone[0], 1);

    // One refused call with the code it must give. The start out of range needs 0 passes, as only
    // then are the ids read; with 2 clusters the id 2 is one too high.
    struct Bad {
        const char* name;
        int32_t k, passes;
        char rule;
        std::vector<int32_t> ids;
        int32_t code;
    } bad[] = {
        {"more clusters than rows", 5, 1, 'a', {0, 0, 0, 0}, ClusterError::kTooManyClusters},
        {"no cluster", 0, 1, 'a', {0, 0, 0, 0}, ClusterError::kBadArgument},
        {"median centres", 2, 1, 'm', {0, 0, 0, 0}, ClusterError::kBadArgument},
        {"a start out of range", 2, 0, 'a', {0, 2, 1, 1}, ClusterError::kBadArgument},
    };
    for (auto& c : bad) {
        RandomGenerator rng(&FixedClock);
        KMeansEngine engine;
        float total = 42;
        try {
            engine.Cluster(c.k, r.n, r.p, r.values.data(), r.presence.data(), r.weights.data(), c.passes,
                           c.rule, 'e', c.ids.data(), &total, rng);
            ADD_FAILURE() << c.name;
        } catch (const ClusterError& e) {
            EXPECT_EQ(e.code(), c.code) << c.name;
        }
        // A refused call must leave the caller's total as it was.
        EXPECT_EQ(total, 42) << c.name;
    }
}

// Correlation ignores scale, so 1 2 3 4 belongs with 10 20 30 41, although it is closer in size to
// 4 3 2 1. The 41 and the 21 bend two profiles slightly, hence a bound on the total instead of
// exactly 0.
TEST(ClusterKMeans, CorrelationDistanceGroupsByShape)
{
    // Two shapes at different scales: rising and falling profiles.
    const Rows r(6, 4, {1,      2, 3, 4, /**/ 10, 20, 30, 41, /**/ 4, 3, 2, 1, /**/ 40, 30, 21, 10,
                        /**/ 2, 4, 6, 8, /**/ 8,  6,  4,  2});
    g_seconds = 1718000000u;
    std::vector<int32_t> ids(6);
    const float total = Cluster(r, 2, 5, 'c', ids);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(ids[0], ids[4]);
    EXPECT_EQ(ids[2], ids[3]);
    EXPECT_EQ(ids[2], ids[5]);
    EXPECT_NE(ids[0], ids[2]);
    EXPECT_GE(total, 0.0f);
    EXPECT_LT(total, 0.01f);
}

namespace {

#include "UsArrestsKMeansReference.inc"

} // namespace

// The scaled USArrests data under every distance, and one, seven and fifty clusters, against an
// independent implementation of the generator, the row preparations and the procedure.
TEST(ClusterKMeans, AgreesWithAnIndependentKMeansOfUsArrests)
{
    std::vector<float> values;
    for (const auto& row : kUsArrestsScaled)
        values.insert(values.end(), std::begin(row), std::end(row));
    const Rows r(50, 4, values);
    // The reference ids hold only for the starts drawn from this clock value.
    g_seconds = kUsArrestsSeconds;
    for (const auto& c : kUsArrestsKMeans) {
        std::vector<int32_t> ids(50, -1);
        const float total = Cluster(r, c.k, c.passes, c.letter, ids);
        EXPECT_EQ(ids, std::vector<int32_t>(std::begin(c.ids), std::end(c.ids))) << c.letter << " " << c.k;
        EXPECT_TRUE(test::NearRel(total, c.total, 1e-6, 1e-6)) << c.letter << " " << c.k;
    }
}
