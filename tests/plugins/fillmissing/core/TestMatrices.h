/*
 * Gives tests a NaN constant, a matrix comparison that stops at the first difference, and a scope
 * object that captures warnings. The recorder puts its own handler in place when built and the
 * previous one back when destroyed. Its handler is a plain function, so the texts go to one static
 * list that all recorders share and each new one empties.
 */
#pragma once
// Helpers shared by the tests of the numeric plug-in routines.

#include "platform/matrt/Matrix.h"
#include "platform/matrt/Warning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace test {

inline const double NaN = std::numeric_limits<double>::quiet_NaN();

/// Element-wise comparison with a relative tolerance (absolute near 0); NaN must match NaN.
inline ::testing::AssertionResult MatrixNear(const matrt::Matrix& actual, const matrt::Matrix& expected,
                                             double tol = 1e-12)
{
    if (actual.rows() != expected.rows() || actual.cols() != expected.cols())
        return ::testing::AssertionFailure() << "size " << actual.rows() << "x" << actual.cols() << " vs "
                                             << expected.rows() << "x" << expected.cols();
    for (matrt::Index k = 0; k < actual.numel(); ++k) {
        double a = actual[k], e = expected[k];
        // Checked on its own because a comparison with NaN is false, so the tolerance test below
        // would let a lone NaN pass.
        if (std::isnan(e) != std::isnan(a))
            return ::testing::AssertionFailure() << "NaN mismatch at " << k << ": " << a << " vs " << e;
        // With the default tolerance an expected 1000 allows a difference of 1e-9, an expected
        // 0.001 still 1e-12.
        if (!std::isnan(e) && std::fabs(a - e) > tol * std::max(1.0, std::fabs(e)))
            return ::testing::AssertionFailure() << "at " << k << ": " << a << " vs " << e;
    }
    return ::testing::AssertionSuccess();
}

/// Collects the warnings of the numeric routines while it lives.
class WarningRecorder {
public:
    WarningRecorder() : old_(matrt::SetWarningHandler(&Record)) { Seen().clear(); }
    ~WarningRecorder() { matrt::SetWarningHandler(old_); }
    const std::vector<std::string>& texts() const { return Seen(); }
    bool saw(const std::string& text) const
    {
        return std::find(Seen().begin(), Seen().end(), text) != Seen().end();
    }

private:
    static std::vector<std::string>& Seen()
    {
        static std::vector<std::string> seen;
        return seen;
    }
    static void Record(std::string_view text) { Seen().emplace_back(text); }
    matrt::WarningHandler old_;
};

} // namespace test
