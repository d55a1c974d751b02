/*
 * Draws pseudo-random integers by combining two recurrences kept in a pair of state arrays, and
 * turns the draws into bounded integers and in-place permutations. Seeding comes first: from the
 * clock, from given seeds, or from fixed ones at the first draw of an unseeded object. Each draw
 * advances the state, so results depend on the number and order of calls. Failed checks print
 * their text to stderr before throwing.
 */
#include "plugins/cluster/core/RandomGenerator.h"

#include "plugins/cluster/ClusterInterface.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace cluster {

namespace {

constexpr int32_t m1 = 2147483563;
constexpr int32_t m2 = 2147483399;
constexpr int32_t a1vw = 2082007225;
constexpr int32_t a2vw = 784306273;

[[noreturn]] void Refuse(const std::string& text)
{
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
    throw ClusterError(ClusterError::kGenerator, text);
}

} // namespace

uint32_t RandomGenerator::ClockSeconds()
{
    return static_cast<uint32_t>(std::time(nullptr));
}

void RandomGenerator::SeedFromClock()
{
    ShortLcg source(clock_());
    // ShortLcg yields 0 .. 32767 and mltmod rejects a zero seed, so zeros are drawn again.
    auto nonZero = [&source] {
        int32_t v = source.Next();
        while (v == 0)
            v = source.Next();
        return v;
    };
    const int32_t s1 = nonZero();
    const int32_t s2 = nonZero();
    SeedAllGenerators(s1, s2);
}

void RandomGenerator::SeedAllGenerators(int32_t s1, int32_t s2)
{
    seeded_ = true;
    ig1_[0] = s1;
    ig2_[0] = s2;
    for (int g = 1; g < kGenerators; ++g) {
        ig1_[static_cast<size_t>(g)] = mltmod(a1vw, ig1_[static_cast<size_t>(g - 1)], m1);
        ig2_[static_cast<size_t>(g)] = mltmod(a2vw, ig2_[static_cast<size_t>(g - 1)], m2);
    }
    cg1_ = ig1_;
    cg2_ = ig2_;
}

int32_t RandomGenerator::NextGeneratorValue()
{
    if (!seeded_)
        SeedAllGenerators(1234567890, 123456789);
    int32_t s1 = cg1_[0];
    int32_t s2 = cg2_[0];
    // 53668 is m1 / 40014 rounded down and 12211 the remainder, so 40014 * s1 mod m1 is formed
    // within 32 bits; a negative result needs m1 added once.
    int32_t k = s1 / 53668;
    s1 = 40014 * (s1 - k * 53668) - k * 12211;
    if (s1 < 0)
        s1 += m1;
    k = s2 / 52774;
    s2 = 40692 * (s2 - k * 52774) - k * 3791;
    if (s2 < 0)
        s2 += m2;
    cg1_[0] = s1;
    cg2_[0] = s2;
    // Folds the difference into 1 .. m1 - 1: s1 = 5 and s2 = 9 give -4, which becomes 2147483558.
    int32_t z = s1 - s2;
    if (z < 1)
        z += m1 - 1;
    return z;
}

int32_t RandomGenerator::ignuin(int32_t low, int32_t high)
{
    constexpr int64_t maxnum = 2147483561;
    if (low > high)
        Refuse(" low > high in ignuin - ABORT");
    if (static_cast<int64_t>(high) - low > maxnum)
        Refuse(" high - low too large in ignuin - ABORT");
    if (low == high)
        return low;
    const int64_t range = static_cast<int64_t>(high) - low + 1;
    // Draws above this multiple of range are thrown away. For 1 .. 3, a draw of 11 gives ign 10,
    // and 10 % 3 = 1 yields 2.
    const int64_t maxnow = (maxnum / range) * range;
    int64_t ign = 0;
    do {
        ign = static_cast<int64_t>(NextGeneratorValue()) - 1;
    } while (ign > maxnow);
    return static_cast<int32_t>(low + ign % range);
}

void RandomGenerator::RandomPermutation(std::span<int32_t> a)
{
    const int32_t n = static_cast<int32_t>(a.size());
    for (int32_t i = 1; i <= n; ++i) {
        // The last step, i = n, consumes no draw because both bounds are equal.
        const int32_t j = ignuin(i, n);
        std::swap(a[static_cast<size_t>(i - 1)], a[static_cast<size_t>(j - 1)]);
    }
}

int32_t RandomGenerator::mltmod(int32_t a, int32_t s, int32_t m)
{
    if (a <= 0 || a >= m || s <= 0 || s >= m) {
        char values[96];
        std::snprintf(values, sizeof values, " a = %12ld s = %12ld m = %12ld", static_cast<long>(a),
                      static_cast<long>(s), static_cast<long>(m));
        Refuse(std::string(" a, m, s out of order in mltmod - ABORT!\n") + values +
               "\n mltmod requires: 0 < a < m; 0 < s < m");
    }
    return static_cast<int32_t>((static_cast<int64_t>(a) * s) % m);
}

} // namespace cluster
