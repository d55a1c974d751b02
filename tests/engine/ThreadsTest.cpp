// The number of threads changes nothing: a calibration on one thread and on four stores the same
// bytes in every matrix, with the same statuses, counts and callbacks.

#include "engine/Threads.h"
#include "base/MissingValue.h"
#include "engine/CalRun.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using test::SCalSetup;

/// 300 x 250 with a few latent directions, large enough for the passes to be shared.
SCalSetup LargeSetup(int32_t type, int32_t validation, bool missing)
{
    SCalSetup s;
    s.n = 300;
    s.m0 = 250;
    s.type = type;
    s.validation = validation;
    s.pcs = 6;
    s.q = type == CAL_PCA ? 0 : (type == CAL_PLS2 ? 2 : 1);
    std::mt19937 gen(7);
    std::normal_distribution<float> g(0.0f, 1.0f);
    std::vector<float> t(static_cast<size_t>(s.n) * 4);
    for (float& v : t)
        v = g(gen);
    for (int32_t k = 0; k < s.m0; ++k) {
        float p[4];
        for (float& v : p)
            v = g(gen);
        for (int32_t i = 0; i < s.n; ++i) {
            float x = 0.05f * g(gen) + 3.0f;
            for (int32_t c = 0; c < 4; ++c)
                x += t[static_cast<size_t>(i + c * s.n)] * p[c] / static_cast<float>(c + 1);
            s.x.push_back(x);
        }
    }
    for (int32_t j = 0; j < s.q; ++j)
        for (int32_t i = 0; i < s.n; ++i)
            s.y.push_back(t[static_cast<size_t>(i + j * s.n)] - 0.3f * t[static_cast<size_t>(i + 2 * s.n)] +
                          0.05f * g(gen));
    if (missing)
        for (size_t e = 17; e < s.x.size(); e += 997)
            s.x[e] = fMissing;
    if (validation == VAL_CROSS) {
        s.segments = 7;
        for (int32_t i = 0; i < s.n; ++i)
            s.codes.push_back(i % 7 + 1);
    }
    if (validation == VAL_TESTSET)
        for (int32_t i = 0; i < s.n; ++i)
            s.codes.push_back(i % 4 == 0 ? -1 : 1);
    return s;
}

struct SRun {
    test::SCalResult r;
    test::CResultStore store;
    std::vector<std::string> boxes;
};

void RunWith(int32_t threads, const SCalSetup& s, SRun& out)
{
    test::ScriptedHooks hooks;
    SetEngineThreads(threads);
    out.r = test::RunCal(s, out.store);
    SetEngineThreads(0);
    for (const auto& b : hooks.boxes)
        out.boxes.push_back(b.text);
}

TEST(EngineThreads, OneAndFourThreadsStoreTheSameBytes)
{
    struct Case {
        const char* what;
        int32_t type, validation;
        bool missing;
    };
    const Case cases[] = {
        {"PLS1, cross validation", CAL_PLS1, VAL_CROSS, false},
        {"PLS1, cross validation, missing values", CAL_PLS1, VAL_CROSS, true},
        {"PLS2, test set", CAL_PLS2, VAL_TESTSET, false},
        {"PCA, leverage correction", CAL_PCA, VAL_LEVERAGE, false},
        {"PCR, cross validation, missing values", CAL_PCR, VAL_CROSS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCalSetup s = LargeSetup(c.type, c.validation, c.missing);
        s.warnings = 1;
        SRun one, four;
        RunWith(1, s, one);
        RunWith(4, s, four);
        ASSERT_EQ(one.r.status, 0);
        EXPECT_EQ(four.r.status, one.r.status);
        EXPECT_EQ(four.r.kept, one.r.kept);
        EXPECT_EQ(four.r.suggested, one.r.suggested);
        EXPECT_EQ(four.boxes, one.boxes);
        EXPECT_EQ(four.store.saves, one.store.saves);
        EXPECT_EQ(four.store.warnings.size(), one.store.warnings.size());
        ASSERT_EQ(four.store.matrices.size(), one.store.matrices.size());
        for (const auto& [id, planes] : one.store.matrices) {
            ASSERT_EQ(four.store.matrices.count(id), 1u) << "matrix " << id;
            const auto& other = four.store.matrices.at(id);
            ASSERT_EQ(other.size(), planes.size()) << "matrix " << id;
            for (const auto& [plane, b] : planes) {
                const auto& o = other.at(plane);
                ASSERT_EQ(o.v.size(), b.v.size()) << "matrix " << id << " plane " << plane;
                EXPECT_EQ(std::memcmp(o.v.data(), b.v.data(), b.v.size() * sizeof(float)), 0)
                    << "matrix " << id << " plane " << plane;
            }
        }
    }
}

TEST(EngineThreads, Setting)
{
    SetEngineThreads(3);
    EXPECT_EQ(EngineThreads(), 3);
    EXPECT_EQ(PassThreads(10), 1);
    EXPECT_EQ(PassThreads(int64_t{1} << 30), 3);
    SetEngineThreads(-2);
    EXPECT_GE(EngineThreads(), 1);
    SetEngineThreads(0);
    EXPECT_GE(EngineThreads(), 1);
}

} // namespace
