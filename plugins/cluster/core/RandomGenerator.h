#pragma once
// The random generator of the clustering library: L'Ecuyer's combined multiplicative congruential
// generator (moduli 2147483563 and 2147483399, multipliers 40014 and 40692) with 32 virtual
// generators, in 32-bit arithmetic by Schrage's decomposition. Only the first virtual generator
// is drawn from. Every object has its own state; nothing process-wide is touched.

#include <array>
#include <cstdint>
#include <span>

namespace cluster {

/// A 15-bit linear congruential source with the recurrence x = 214013 x + 2531011 (mod 2^32),
/// value (x >> 16) & 0x7FFF: it turns the clock's seconds into the generator's two seeds.
class ShortLcg {
public:
    explicit ShortLcg(uint32_t seed) : x_(seed) {}
    int32_t Next()
    {
        x_ = x_ * 214013u + 2531011u;
        return static_cast<int32_t>((x_ >> 16) & 0x7FFFu);
    }

private:
    uint32_t x_;
};

class RandomGenerator {
public:
    /// Calendar time in whole seconds.
    using Clock = uint32_t (*)();
    static uint32_t ClockSeconds();

    explicit RandomGenerator(Clock clock = &ClockSeconds) : clock_(clock) {}

    /// Seeds from the clock: a ShortLcg seeded with the seconds gives s1, then s2 (a value 0,
    /// which the seeding refuses, is replaced by the source's next non-zero value).
    void SeedFromClock();
    /// Seeds generator 1 with (s1, s2) and derives the seeds of generators 2 .. 32.
    void SeedAllGenerators(int32_t s1, int32_t s2);
    /// The next value, 1 .. 2147483562, of the current generator (seeded with (1234567890,
    /// 123456789) when it never was).
    int32_t NextGeneratorValue();
    /// A uniform integer from low to high inclusive; draws nothing when low == high. Throws
    /// ClusterError when low > high or high - low > 2147483561.
    int32_t ignuin(int32_t low, int32_t high);
    /// Permutes the values in place: for i = 1 .. n, a(i) is exchanged with a(ignuin(i, n)).
    void RandomPermutation(std::span<int32_t> a);

    /// a * s mod m without overflow; requires 0 < a < m and 0 < s < m (ClusterError otherwise).
    static int32_t mltmod(int32_t a, int32_t s, int32_t m);

    /// Initial seed and current state of generator g (1 .. 32).
    std::array<int32_t, 2> InitialSeed(int g) const { return {ig1_[g - 1], ig2_[g - 1]}; }
    std::array<int32_t, 2> State(int g) const { return {cg1_[g - 1], cg2_[g - 1]}; }

private:
    static constexpr int kGenerators = 32;
    Clock clock_;
    bool seeded_ = false;
    std::array<int32_t, kGenerators> ig1_{}, ig2_{}, cg1_{}, cg2_{};
};

} // namespace cluster
