// A constant spectrum fitted with an offset has no slope: its corrected row is missing. Its
// numerator is rounding noise, which used to give a slope of about 1e-14 and a row of millions
// presented as corrected values.

#include "engine/Msc.h"

#include "ResultStore.h"
#include "base/MissingValue.h"
#include "engine/EngineHost.h"
#include "engine/Threads.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(MscConstantSpectrum, HasNoSlopeOnEveryPath)
{
    struct SCase {
        const char* name;
        int32_t n, m, threads;
        bool bTestSample, bMissingCell, bModel;
    } const cases[] = {
        {"fit and correction in one pass", 10, 50, 1, false, false, false},
        {"model stored, then corrected", 10, 50, 1, false, false, true},
        {"a test sample with a missing cell", 10, 50, 1, true, true, false},
        {"passes split over threads", 2100, 60, 4, false, false, false},
    };
    const int32_t kConst = 4;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> x(static_cast<size_t>(c.n) * c.m);
        for (int32_t j = 0; j < c.m; ++j)
            for (int32_t i = 0; i < c.n; ++i) {
                const float band = std::exp(-((j - 15.0f) / 4.0f) * ((j - 15.0f) / 4.0f)) + 0.1f;
                x[i + static_cast<size_t>(j) * c.n] =
                    i == kConst ? 0.3f : 0.05f * float(i % 10) - 0.2f + (0.7f + 0.06f * float(i % 10)) * band;
            }
        std::vector<int32_t> sf(static_cast<size_t>(c.n), 0);
        if (c.bTestSample)
            sf[kConst] = 1;
        if (c.bMissingCell)
            x[kConst + static_cast<size_t>(7) * c.n] = fMissing;
        SetEngineThreads(c.threads);
        int32_t status = -1, fileStatus = -1;
        test::CResultStore store(1050);
        if (c.bModel) {
            CEngineRun run(&store);
            MSCMODEL(x.data(), c.n, c.m, MSC_REF_COMPUTE, MSC_TYPE_FULL, sf.data(), nullptr, status,
                     fileStatus);
        } else {
            std::vector<float> r(static_cast<size_t>(c.m));
            float rbar = 0.0f;
            MSCTRANS(x.data(), c.n, c.m, MSC_REF_COMPUTE, MSC_TYPE_FULL, sf.data(), nullptr, rbar, r.data(),
                     status);
        }
        SetEngineThreads(0);
        ASSERT_EQ(status, MSC_STATUS_OK);
        for (int32_t j = 0; j < c.m; ++j) {
            EXPECT_EQ(x[kConst + static_cast<size_t>(j) * c.n], fMissing) << j;
            EXPECT_LT(std::fabs(x[1 + static_cast<size_t>(j) * c.n]), 2.0f) << j;
        }
        if (c.bModel) {
            EXPECT_EQ(store.Get(kMscBCoeffId).v[kConst], 0.0f);
        }
    }
}

TEST(MscConstantSpectrum, ASmallTrueSlopeOnALargeLevelIsKept)
{
    // 1000 + 0.002 r: the slope's part spans about 36 single-precision steps of the level (the
    // rounding of the level to those steps limits the offset).
    const int32_t m = 50;
    std::vector<float> r(m), x(m);
    float rbar = 0.0f;
    for (int32_t j = 0; j < m; ++j) {
        r[j] = std::exp(-((j - 15.0f) / 4.0f) * ((j - 15.0f) / 4.0f)) + 0.1f;
        x[j] = 1000.0f + 0.002f * r[j];
        rbar += r[j] / float(m);
    }
    int32_t status = -1;
    MSCTRANS(x.data(), 1, m, MSC_REF_GIVEN, MSC_TYPE_FULL, nullptr, nullptr, rbar, r.data(), status);
    ASSERT_EQ(status, MSC_STATUS_OK);
    for (int32_t j = 0; j < m; ++j)
        EXPECT_NEAR(x[j], r[j], 0.15f) << j;
}

} // namespace
