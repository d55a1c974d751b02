// Calibrations of data with missing values against an independent NIPALS and its residual,
// leverage, validation and warning statistics written in R
// (tests/reference/engine_missing_reference.R): every model type, leverage correction, test set
// and cross validation, weighted 1/sd and not centred, a sample with no X value, a variable
// missing in a whole segment or present in one sample only, more components than variables (whose
// test-set validation variances beyond the number of variables came out negative and chose the
// suggested count).

#include "engine/CalRun.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kNA = -9.973e23;

struct SMissingX {
    const double* v;
    int32_t m;
};
struct SMissingMatrix {
    int32_t id, rows, cols;
    std::vector<double> v;
};
struct SMissingCase {
    const char* name;
    int32_t xVariant, q, type, centring, xWeight, yWeight, validation;
    const int32_t* codes;
    int32_t pcs, status, suggested;
    std::vector<SMissingMatrix> matrices;
    std::vector<std::array<double, 7>> warnings; ///< number, value, limit field, sample, X, Y, component
};

#include "MissingValuesReference.inc"

constexpr int32_t kSamples = 32;

std::vector<float> Floats(const double* v, size_t count)
{
    std::vector<float> f(count);
    for (size_t i = 0; i < count; ++i)
        f[i] = v[i] == kNA ? fMissing : static_cast<float>(v[i]);
    return f;
}

/// Every element both missing, or within tol relative to the larger of the element and 1e-3 of
/// the largest element of the matrix.
::testing::AssertionResult Agrees(const test::CResultStore& store, const SMissingMatrix& e, double tol)
{
    if (!store.Has(e.id))
        return ::testing::AssertionFailure() << "matrix " << e.id << " not stored";
    const test::SBlock& b = store.Get(e.id);
    if (b.rows != e.rows || b.cols != e.cols)
        return ::testing::AssertionFailure() << "matrix " << e.id << " is " << b.rows << " x " << b.cols;
    double scale = 0.0;
    for (double v : e.v)
        if (v != kNA)
            scale = std::max(scale, std::fabs(v));
    for (int32_t c = 0; c < e.cols; ++c)
        for (int32_t r = 0; r < e.rows; ++r) {
            const double want = e.v[static_cast<size_t>(r) + static_cast<size_t>(c) * e.rows];
            const float got = b.at(r, c);
            const bool gotMissing = IsMissEngine(got);
            if (want == kNA || gotMissing) {
                if (want == kNA && gotMissing)
                    continue;
                return ::testing::AssertionFailure()
                       << "matrix " << e.id << " (" << r << ", " << c
                       << "): " << (gotMissing ? std::string("missing") : std::to_string(got))
                       << ", reference " << (want == kNA ? std::string("missing") : std::to_string(want));
            }
            if (std::fabs(got - want) > tol * std::max(std::fabs(want), 1e-3 * scale))
                return ::testing::AssertionFailure() << "matrix " << e.id << " (" << r << ", " << c
                                                     << "): " << got << ", reference " << want;
        }
    return ::testing::AssertionSuccess();
}

/// The same warnings (number, sample, variables, component) with values within tol.
::testing::AssertionResult SameWarnings(const std::vector<SObjWarning>& got,
                                        const std::vector<std::array<double, 7>>& want, double tol)
{
    std::vector<bool> used(got.size(), false);
    for (const auto& w : want) {
        bool found = false;
        for (size_t k = 0; k < got.size() && !found; ++k) {
            const SObjWarning& g = got[k];
            if (used[k] || g.nNumber != w[0] || g.nSample != w[3] || g.nXVar != w[4] || g.nYVar != w[5] ||
                g.nExtra != w[6])
                continue;
            if (std::fabs(g.fValue - w[1]) > tol * std::fabs(w[1]) ||
                std::fabs(g.fLimit - w[2]) > tol * std::fabs(w[2]))
                return ::testing::AssertionFailure() << "warning " << w[0] << " of sample " << w[3] << " at "
                                                     << w[6] << ": " << g.fValue << ", reference " << w[1];
            used[k] = found = true;
        }
        if (!found)
            return ::testing::AssertionFailure() << "no warning " << w[0] << " of sample " << w[3] << ", X "
                                                 << w[4] << ", Y " << w[5] << " at " << w[6];
    }
    for (size_t k = 0; k < got.size(); ++k)
        if (!used[k])
            return ::testing::AssertionFailure() << "extra warning " << got[k].nNumber << " of sample "
                                                 << got[k].nSample << " at " << got[k].nExtra;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(MissingValuesReference, CalibrationsAgreeWithNipalsOverThePresentValues)
{
    for (const SMissingCase& c : kMissingCases) {
        SCOPED_TRACE(c.name);
        test::ScriptedHooks hooks;
        test::CResultStore store;
        test::SCalSetup s;
        const SMissingX& x = kMissX[c.xVariant];
        s.n = kSamples;
        s.m0 = x.m;
        s.x = Floats(x.v, static_cast<size_t>(kSamples) * x.m);
        s.q = c.q;
        s.y = Floats(kMissY, static_cast<size_t>(kSamples) * c.q);
        s.type = c.type;
        s.centring = c.centring;
        s.xWeight = c.xWeight;
        s.yWeight = c.yWeight;
        s.validation = c.validation;
        s.codes.assign(c.codes, c.codes + kSamples);
        s.segments = c.validation == VAL_CROSS ? *std::max_element(s.codes.begin(), s.codes.end()) : 0;
        s.pcs = c.pcs;
        s.warnings = 1;
        const test::SCalResult r = RunCal(s, store);
        ASSERT_EQ(r.status, c.status);
        EXPECT_TRUE(hooks.internalErrors.empty());
        if (c.status != 0)
            continue;
        EXPECT_EQ(r.suggested, c.suggested);
        for (const SMissingMatrix& e : c.matrices)
            EXPECT_TRUE(Agrees(store, e, 2e-4));
        EXPECT_TRUE(SameWarnings(store.warnings, c.warnings, 1e-4));
    }
}
