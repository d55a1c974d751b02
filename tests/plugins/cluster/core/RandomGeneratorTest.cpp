/*
 * Checks the random generator behind the cluster starts against the same recurrences computed with
 * 64-bit products. Most tests run two generators from equal seeds and compare values or states,
 * which also shows how many draws an operation makes. Clock seeding is tested with a fixed time
 * and a separate copy of the short generator that turns the seconds into two seeds.
 */
#include "plugins/cluster/core/RandomGenerator.h"

#include "plugins/cluster/ClusterInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

using cluster::RandomGenerator;
using cluster::ShortLcg;

namespace {

// The combined generator computed with 64-bit products, independently of Schrage's method.
struct WideReference {
    // Both moduli are below 2^31, so the products fit easily into 64 bits.
    int64_t s1, s2;
    int64_t Next()
    {
        s1 = (40014 * s1) % 2147483563;
        s2 = (40692 * s2) % 2147483399;
        int64_t z = s1 - s2;
        // Brings the difference into 1 to 2147483562: equal states give 0, which becomes
        // 2147483562.
        if (z < 1)
            z += 2147483562;
        return z;
    }
};

uint32_t g_seconds = 0;
uint32_t FixedClock()
{
    return g_seconds;
}

// The first two 15-bit values of the LCG x = 214013 x + 2531011 seeded with `seed`.
std::pair<int32_t, int32_t> FirstTwo(uint32_t seed)
{
    // Unsigned arithmetic wraps at 2^32, as the recurrence needs, and bits 16 to 30 are the
    // result. Seed 1 gives x = 2745024 and the value 41.
    uint32_t x = seed;
    auto next = [&x] {
        x = x * 214013u + 2531011u;
        return static_cast<int32_t>((x >> 16) & 0x7FFF);
    };
    int32_t a = next();
    int32_t b = next();
    return {a, b};
}

} // namespace

TEST(ClusterGenerator, SchrageStepsMatchTheWideProducts)
{
    RandomGenerator rng;
    rng.SeedAllGenerators(1234567890, 123456789);
    WideReference ref{1234567890, 123456789};
    // One draw moves the state by one step, so the states below are the seeds times their
    // multipliers. `ref` takes the same step and stays level for the loop.
    const int64_t first = rng.NextGeneratorValue();
    EXPECT_EQ(rng.State(1)[0], (40014LL * 1234567890) % 2147483563);
    EXPECT_EQ(rng.State(1)[1], (40692LL * 123456789) % 2147483399);
    EXPECT_EQ(first, ref.Next());
    for (int k = 0; k < 10000; ++k)
        ASSERT_EQ(rng.NextGeneratorValue(), ref.Next()) << k;

    // A generator that was never seeded starts from (1234567890, 123456789).
    RandomGenerator fresh;
    EXPECT_EQ(fresh.NextGeneratorValue(), first);
}

TEST(ClusterGenerator, VirtualGeneratorsAreDerivedByTheJumpMultipliers)
{
    RandomGenerator rng;
    rng.SeedAllGenerators(12345, 678);
    int64_t a = 12345, b = 678;
    for (int g = 2; g <= 32; ++g) {
        // Each generator's seeds come from those of the one before, so `a` and `b` carry on
        // through the loop.
        a = (2082007225LL * a) % 2147483563;
        b = (784306273LL * b) % 2147483399;
        EXPECT_EQ(rng.InitialSeed(g)[0], a) << g;
        EXPECT_EQ(rng.InitialSeed(g)[1], b) << g;
        EXPECT_EQ(rng.State(g), rng.InitialSeed(g));
    }
    // The second factor is the modulus less 1, the largest allowed, and acts as -1: the result is
    // 2147483563 - 2082007225 = 65476338.
    EXPECT_EQ(RandomGenerator::mltmod(2082007225, 2147483562, 2147483563),
              static_cast<int32_t>((2082007225LL * 2147483562LL) % 2147483563));
}

TEST(ClusterGenerator, UniformIntegersAndPermutations)
{
    RandomGenerator rng;
    rng.SeedAllGenerators(1, 2);
    const auto before = rng.State(1);
    EXPECT_EQ(rng.ignuin(5, 5), 5);
    EXPECT_EQ(rng.ignuin(0, 0), 0);
    EXPECT_EQ(rng.State(1), before) << "a single value draws nothing";

    // ignuin(low, high) = low + (value - 1) mod range, for values that are not rejected.
    RandomGenerator twin;
    twin.SeedAllGenerators(1, 2);
    for (int k = 0; k < 1000; ++k) {
        const int32_t v = rng.ignuin(-3, 7);
        // The range -3 to 7 has 11 values; a draw of 12 gives 11 % 11 = 0 and so -3. A rejected
        // draw would put `twin` out of step.
        EXPECT_EQ(v, -3 + (twin.NextGeneratorValue() - 1) % 11);
    }

    // A permutation of n values makes n - 1 draws.
    std::vector<int32_t> a(50);
    std::iota(a.begin(), a.end(), 0);
    RandomGenerator p, q;
    p.SeedAllGenerators(99, 7);
    q.SeedAllGenerators(99, 7);
    p.RandomPermutation(a);
    // Equal states after 49 plain draws prove the number of draws.
    for (int k = 0; k < 49; ++k)
        q.NextGeneratorValue();
    EXPECT_EQ(p.State(1), q.State(1));
    std::vector<int32_t> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t k = 0; k < 50; ++k)
        EXPECT_EQ(sorted[static_cast<size_t>(k)], k);
}

TEST(ClusterGenerator, RefusalsEndTheCallWithAnException)
{
    RandomGenerator rng;
    EXPECT_THROW(rng.SeedAllGenerators(0, 5), ClusterError) << "a zero seed";
    EXPECT_THROW(RandomGenerator::mltmod(5, 7, 5), ClusterError);
    EXPECT_THROW(rng.ignuin(3, 2), ClusterError);
    // The span of 4294967295 values does not fit into 32 bits.
    EXPECT_THROW(rng.ignuin(-2147483647, 2147483647), ClusterError);
    try {
        rng.ignuin(1, 0);
    } catch (const ClusterError& e) {
        EXPECT_EQ(e.code(), ClusterError::kGenerator);
        EXPECT_STREQ(e.what(), " low > high in ignuin - ABORT");
    }
}

TEST(ClusterGenerator, ClockSeedingUsesTheLibrarysOwnShortGenerator)
{
    g_seconds = 1718000000u;
    RandomGenerator a(&FixedClock), b(&FixedClock);
    a.SeedFromClock();
    auto [s1, s2] = FirstTwo(g_seconds);
    // A 0 would be skipped in seeding, and the seeds would not be the first two values.
    ASSERT_NE(s1, 0);
    ASSERT_NE(s2, 0);
    EXPECT_EQ(a.InitialSeed(1), (std::array<int32_t, 2>{s1, s2}));
    b.SeedFromClock();
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(a.NextGeneratorValue(), b.NextGeneratorValue()) << "same second, same sequence";

    // A clock value whose first short value is 0: the seed takes the next value instead.
    uint32_t seed = 0;
    // Ends for certain: the multiplier is odd, so the first step reaches every 32-bit state from
    // some seed.
    while (FirstTwo(seed).first != 0)
        ++seed;
    g_seconds = seed;
    RandomGenerator c(&FixedClock);
    c.SeedFromClock();
    EXPECT_EQ(c.InitialSeed(1)[0], FirstTwo(seed).second);
    EXPECT_GT(c.InitialSeed(1)[1], 0);

    // The short generator itself does return the 0; it is the seeding that passes over it.
    ShortLcg lcg(g_seconds);
    EXPECT_EQ(lcg.Next(), 0);
}
