// Multiplicative scatter correction against least squares fitted by R
// (tests/reference/engine_msc_reference.R): the reference, offsets, slopes and corrected spectra of
// full, offset-only and slope-only corrections with test spectra and omitted channels, a stored
// reference applied to new spectra, and a test spectrum with missing values.

#include "engine/Msc.h"

#include "ResultStore.h"
#include "base/MissingValue.h"
#include "engine/EngineHost.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kNA = -9.973e23;
constexpr int32_t kVars = 50;

struct SMscRefCase {
    const char* name;
    int32_t rows, type;
    bool bGiven;
    const double* x;
    const int32_t *sf, *vf;
    const double* r;
    double rbar;
    const double *a, *b, *y;
};

#include "MscReference.inc"

std::vector<float> Floats(const double* v, size_t n)
{
    std::vector<float> f(n);
    for (size_t k = 0; k < n; ++k)
        f[k] = v[k] == kNA ? fMissing : static_cast<float>(v[k]);
    return f;
}

/// The largest deviation of `got` from `want` relative to the larger of 1 and |want|; a missing
/// value must meet a missing one.
double Deviation(const std::vector<float>& got, const double* want, size_t n)
{
    double worst = 0.0;
    for (size_t k = 0; k < n; ++k) {
        if (want[k] == kNA || got[k] == fMissing) {
            if ((want[k] == kNA) != (got[k] == fMissing))
                return INFINITY;
            continue;
        }
        worst = std::max(worst, std::fabs(got[k] - want[k]) / std::max(1.0, std::fabs(want[k])));
    }
    return worst;
}

constexpr double kTol = 2e-6;

TEST(MscReference, TransformationAndModelAgreeWithLeastSquares)
{
    test::ScriptedHooks hooks; // the missing cells of the last case are in a test spectrum: no report
    for (const SMscRefCase& c : kMscCases) {
        SCOPED_TRACE(c.name);
        const size_t n = static_cast<size_t>(c.rows), cells = n * kVars;
        const bool bFlags = std::any_of(c.sf, c.sf + n, [](int32_t f) { return f != 0; });

        // MSCTRANS: the reference computed from the block, or the stored one given.
        std::vector<float> x = Floats(c.x, cells);
        std::vector<float> r = c.bGiven ? Floats(c.r, kVars) : std::vector<float>(kVars, 0.0f);
        float rbar = c.bGiven ? static_cast<float>(kMscCases[1].rbar) : 0.0f;
        int32_t status = -1;
        MSCTRANS(x.data(), c.rows, kVars, c.bGiven ? MSC_REF_GIVEN : MSC_REF_COMPUTE, c.type,
                 bFlags ? c.sf : nullptr, c.vf, rbar, r.data(), status);
        ASSERT_EQ(status, MSC_STATUS_OK);
        EXPECT_LT(Deviation(x, c.y, cells), kTol);
        EXPECT_LT(Deviation(r, c.r, kVars), kTol);
        if (!c.bGiven && c.type != MSC_TYPE_SLOPE) {
            EXPECT_NEAR(rbar, c.rbar, kTol);
        }
        if (c.bGiven)
            continue;

        // MSCMODEL: the stored reference, mean, offsets and slopes.
        test::CResultStore store(1050);
        CEngineRun run(&store);
        x = Floats(c.x, cells);
        int32_t fileStatus = -1;
        MSCMODEL(x.data(), c.rows, kVars, MSC_REF_COMPUTE, c.type, c.sf, c.vf, status, fileStatus);
        ASSERT_EQ(status, MSC_STATUS_OK);
        EXPECT_LT(Deviation(x, c.y, cells), kTol);
        EXPECT_LT(Deviation(store.Get(kMscMeanVarId).v, c.r, kVars), kTol);
        EXPECT_NEAR(store.At(kMscMeanId, 1, 1), c.rbar, kTol);
        EXPECT_LT(Deviation(store.Get(kMscACoeffId).v, c.a, n), kTol);
        EXPECT_LT(Deviation(store.Get(kMscBCoeffId).v, c.b, n), kTol);
    }
}

} // namespace
