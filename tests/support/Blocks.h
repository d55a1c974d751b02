#pragma once
// Small column-major blocks for kernel tests, and their comparison with missing values.

#include "base/MissingValue.h"
#include "support/Numeric.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace test {

/// A block given row by row, stored column-major (leading dimension `rows`).
struct SColumnBlock {
    int32_t rows = 0, cols = 0;
    std::vector<float> data;

    static SColumnBlock FromRows(const std::vector<std::vector<float>>& r)
    {
        SColumnBlock b;
        b.rows = static_cast<int32_t>(r.size());
        b.cols = b.rows ? static_cast<int32_t>(r[0].size()) : 0;
        b.data.resize(static_cast<size_t>(b.rows) * b.cols);
        for (int32_t i = 0; i < b.rows; ++i)
            for (int32_t j = 0; j < b.cols; ++j)
                b.data[i + static_cast<size_t>(j) * b.rows] = r[i][j];
        return b;
    }
    std::vector<float> Row(int32_t i) const
    {
        std::vector<float> r;
        for (int32_t j = 0; j < cols; ++j)
            r.push_back(data[i + static_cast<size_t>(j) * rows]);
        return r;
    }
};

/// Equal within a relative tolerance (absolute below `absFloor`); the missing-value marker must
/// stand in exactly the same places.
inline ::testing::AssertionResult NearOrMissing(const std::vector<float>& actual,
                                                const std::vector<float>& expected, double tol = 2e-6,
                                                double absFloor = 1e-6)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "size " << actual.size() << " vs " << expected.size();
    for (size_t j = 0; j < actual.size(); ++j) {
        if (expected[j] == fMissing || actual[j] == fMissing) {
            if (expected[j] != actual[j])
                return ::testing::AssertionFailure()
                       << "at " << j << ": " << actual[j] << " vs " << expected[j];
            continue;
        }
        if (auto r = NearRel(actual[j], expected[j], tol, absFloor); !r)
            return r << " at " << j;
    }
    return ::testing::AssertionSuccess();
}

} // namespace test
