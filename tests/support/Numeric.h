/*
 * Accepts a number when its distance from the expected one is within a tolerance scaled by the
 * expected magnitude. The range form applies that test element by element and stops at the first
 * miss, and the macros turn the result into non-fatal test expectations.
 */
#pragma once
// Floating-point comparisons for tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace test {

/// |actual - expected| <= relTol * max(|expected|, absFloor).
inline ::testing::AssertionResult NearRel(double actual, double expected, double relTol,
                                          double absFloor = 1e-30)
{
    // The floor keeps the scale above zero when `expected` is 0: with relTol 1e-6 and the default
    // floor, the allowed difference is then 1e-36.
    double scale = std::max(std::fabs(expected), absFloor);
    double diff = std::fabs(actual - expected);
    // A NaN in either value makes this comparison false, so it counts as a failure.
    if (diff <= relTol * scale)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "actual " << actual << " differs from expected " << expected << " by " << diff << " (relative "
           << diff / scale << ", tolerance " << relTol << ")";
}

/// Element-wise NearRel over two ranges of equal length.
template <class A, class B>
::testing::AssertionResult AllNearRel(const A& actual, const B& expected, double relTol,
                                      double absFloor = 1e-30)
{
    // The loop checks the end of `actual` alone, so unequal sizes must return before it.
    if (std::size(actual) != std::size(expected))
        return ::testing::AssertionFailure()
               << "sizes differ: " << std::size(actual) << " vs " << std::size(expected);
    size_t i = 0;
    auto e = std::begin(expected);
    for (auto a = std::begin(actual); a != std::end(actual); ++a, ++e, ++i) {
        auto r = NearRel(*a, *e, relTol, absFloor);
        if (!r)
            return r << " at index " << i;
    }
    return ::testing::AssertionSuccess();
}

} // namespace test

#define ExpectNearRel(actual, expected, relTol) EXPECT_TRUE(::test::NearRel((actual), (expected), (relTol)))
#define ExpectNearRelFloor(actual, expected, relTol, absFloor)                                               \
    EXPECT_TRUE(::test::NearRel((actual), (expected), (relTol), (absFloor)))
