#pragma once
// Runs one calibration into a test result store with the options of a test case.

#include "engine/CalPrep.h"
#include "engine/Calibrat.h"
#include "engine/EngineHost.h"
#include "engine/ResultStore.h"

#include "base/MissingValue.h"

#include <cstdint>
#include <random>
#include <vector>

namespace test {

/// The default object-warning limits.
inline const float kDefaultLimits[14] = {3, 6, 2, 50, 0.5f, 20, 1.3f, 3, 2.6f, 3, 3, 0.75f, 3, 2.6f};

struct SCalSetup {
    std::vector<float> x; ///< n x m0, column-major
    std::vector<float> y; ///< n x q
    int32_t n = 0, m0 = 0, q = 0;
    int32_t type = CAL_PLS1, validation = VAL_LEVERAGE, centring = MC_MEAN, segments = 0, pcs = 2;
    std::vector<int32_t> codes; ///< default: 1 for every sample
    int32_t xWeight = WC_CONSTANT, yWeight = WC_CONSTANT;
    int32_t warnings = 0, uncert = 0, rotPCs = -1;
    std::vector<std::pair<int32_t, int32_t>> terms;
    std::vector<float> limits = std::vector<float>(kDefaultLimits, kDefaultLimits + 14);
};

struct SCalResult {
    int32_t status = -1, kept = -1, suggested = -1;
};

/// Runs CALIBRAT on `s` with `store` as the running analysis (and `dlg` as its dialog when given).
inline SCalResult RunCal(const SCalSetup& s, CResultStore& store, CEngineProgressDlg* dlg = nullptr)
{
    const int32_t m = s.m0 + static_cast<int32_t>(s.terms.size());
    const int32_t ftc[] = {0, FTC_RES_PCA, FTC_RES_PCR, FTC_RES_PLS1, FTC_RES_PLS2};
    store.m_nFtc = ftc[s.type];
    store.m_nMainX = s.m0;
    store.terms = s.terms;
    std::vector<int32_t> codes =
        s.codes.empty() ? std::vector<int32_t>(static_cast<size_t>(s.n), 1) : s.codes;
    std::vector<int32_t> xc(static_cast<size_t>(m), s.xWeight),
        yc(static_cast<size_t>(s.q > 0 ? s.q : 1), s.yWeight);
    std::vector<float> xa(xc.size(), 1.0f), xb(xc.size(), 0.0f), ya(yc.size(), 1.0f), yb(yc.size(), 0.0f);
    SCalResult r;
    r.suggested = 0;
    CEngineRun run(&store, dlg);
    CALIBRAT(s.x.data(), s.q > 0 ? s.y.data() : nullptr, s.m0, m, s.q, s.n, s.limits.data(), s.centring,
             s.type, s.validation, 0, s.segments, codes.data(), s.pcs, r.kept, r.suggested, xc.data(),
             xa.data(), xb.data(), yc.data(), ya.data(), yb.data(), s.warnings, 0, nullptr, nullptr, s.uncert,
             s.rotPCs, r.status);
    return r;
}

/// The 6 x 4 fixture with two responses (rows are samples).
inline SCalSetup SmallSetup(int32_t type, int32_t validation, int32_t pcs = 2)
{
    SCalSetup s;
    s.n = 6;
    s.m0 = 4;
    s.x = {1.0f, 2.0f, 3.0f,  4.0f, 5.0f, 6.5f,  // x1
           2.0f, 1.5f, 3.5f,  3.0f, 5.5f, 5.0f,  // x2
           0.5f, 0.0f, -1.0f, 1.0f, 0.5f, -0.5f, // x3
           3.0f, 2.0f, 2.5f,  1.0f, 1.5f, 0.0f}; // x4
    s.q = type == CAL_PCA ? 0 : (type == CAL_PLS2 ? 2 : 1);
    const std::vector<float> y1 = {2.1f, 2.9f, 4.2f, 4.8f, 6.1f, 7.4f},
                             y2 = {1.0f, 0.2f, 0.8f, -0.4f, 0.1f, -1.2f};
    s.y = y1;
    if (s.q == 2)
        s.y.insert(s.y.end(), y2.begin(), y2.end());
    s.type = type;
    s.validation = validation;
    s.pcs = pcs;
    if (validation == VAL_TESTSET)
        s.codes = {1, -1, 1, 1, -1, 1};
    if (validation == VAL_CROSS) {
        s.codes = {1, 2, 3, 1, 2, 3};
        s.segments = 3;
    }
    return s;
}

/// 300 x 250 with a few latent directions, large enough for the passes to be shared (with `missing`,
/// one value in 997 missing; cross validation in 7 segments, a test set of every fourth sample).
inline SCalSetup LatentSetup(int32_t type, int32_t validation, bool missing)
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

} // namespace test
