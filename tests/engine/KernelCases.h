#pragma once
// Steps of the kernel tests that compare two passes over made-up data: pseudo-random values from
// a seed, vectors filled from them, samples spread over cross-validation segments, and equality to
// the byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace kernel_test {

/// Pseudo-random values in [-0.5, 0.5): the same sequence for the same seed.
class CSeeded {
public:
    explicit CSeeded(uint32_t nSeed) : m_r(nSeed) {}
    double operator()()
    {
        m_r = m_r * 1664525u + 1013904223u;
        return static_cast<double>(m_r >> 8) / 16777216.0 - 0.5;
    }

private:
    uint32_t m_r;
};

/// Each element of `v`, in order, set to f().
template <class T, class F>
void FillWith(std::vector<T>& v, F&& f)
{
    for (T& e : v)
        e = static_cast<T>(f());
}

/// The segment codes of n samples: sample i in segment i % nSegments + 1.
inline std::vector<int32_t> SegmentCodes(int32_t n, int32_t nSegments)
{
    std::vector<int32_t> codes(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        codes[static_cast<size_t>(i)] = i % nSegments + 1;
    return codes;
}

/// Whether two values hold the same bytes.
template <class T>
::testing::AssertionResult SameBytes(const T& a, const T& b)
{
    if (std::memcmp(&a, &b, sizeof a) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " and " << b << " differ in their bytes";
}

/// Whether two vectors are of one length and hold the same bytes.
template <class T>
::testing::AssertionResult SameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "lengths " << a.size() << " and " << b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0)
            return ::testing::AssertionFailure() << "element " << i << ": " << a[i] << " and " << b[i];
    return ::testing::AssertionSuccess();
}

} // namespace kernel_test
