#pragma once
// What the calibration benchmarks share: a running analysis that keeps nothing (the engine's own
// cost is measured), tables of latent directions (with a share of the values missing), and one
// calibration with constant weights and no warnings.

#include "base/MissingValue.h"
#include "engine/CalPrep.h"
#include "engine/Calibrat.h"
#include "engine/EngineHost.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace bench {

/// A running analysis that keeps nothing.
class CDiscard : public CEngineAnalysis {
public:
    int32_t GetFileTypeCode() const override { return FTC_RES_PLS1; }
    void SaveResultMatrix(int32_t, const float*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
};

/// n x m (column-major) with 15 latent directions of falling variance plus noise, and a response.
struct STable {
    int32_t n = 0, m = 0;
    std::vector<float> x, y;
};

/// The table of n x m with the share `missing` of its values missing (the same table for the same
/// arguments).
inline STable LatentTable(int32_t n, int32_t m, double missing = 0.0)
{
    STable d{n, m, std::vector<float>(static_cast<size_t>(n) * m),
             std::vector<float>(static_cast<size_t>(n))};
    std::mt19937 gen(12345);
    std::normal_distribution<double> g(0.0, 1.0);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const int32_t k = 15;
    std::vector<double> t(static_cast<size_t>(n) * k), p(static_cast<size_t>(m) * k), scale(k);
    for (double& v : t)
        v = g(gen);
    for (double& v : p)
        v = g(gen);
    for (int32_t c = 0; c < k; ++c)
        scale[static_cast<size_t>(c)] = std::pow(0.7, c);
    for (int32_t j = 0; j < m; ++j)
        for (int32_t i = 0; i < n; ++i) {
            double v = 0.1 * g(gen);
            for (int32_t c = 0; c < k; ++c)
                v += t[static_cast<size_t>(i + c * n)] * p[static_cast<size_t>(j + c * m)] *
                     scale[static_cast<size_t>(c)];
            float& x = d.x[static_cast<size_t>(i) + static_cast<size_t>(j) * n];
            x = static_cast<float>(v);
            if (missing > 0.0 && u(gen) < missing)
                x = fMissing;
        }
    for (int32_t i = 0; i < n; ++i)
        d.y[static_cast<size_t>(i)] = static_cast<float>(t[static_cast<size_t>(i)] -
                                                         0.5 * t[static_cast<size_t>(i + n)] + 0.05 * g(gen));
    return d;
}

/// One calibration of `d` as `type` (Y for all but PCA) with A components, mean centred, constant
/// weights, validated by `validation` (cross validation: sample i in segment i % segments + 1),
/// with `dlg` as the progress dialog (the engine's headless one when null); the status.
inline int32_t Calibrate(const STable& d, int32_t type, int32_t validation, int32_t segments, int32_t A,
                         CEngineProgressDlg* dlg = nullptr)
{
    const int32_t n = d.n, m = d.m;
    std::vector<int32_t> codes(static_cast<size_t>(n), 1), wc(static_cast<size_t>(m), WC_CONSTANT),
        ywc(1, WC_CONSTANT);
    if (validation == VAL_CROSS)
        for (int32_t i = 0; i < n; ++i)
            codes[static_cast<size_t>(i)] = i % segments + 1;
    std::vector<float> wa(static_cast<size_t>(m), 1.0f), wb(static_cast<size_t>(m), 0.0f), ya(1, 1.0f),
        yb(1, 0.0f);
    const float limits[14] = {3, 6, 2, 50, 0.5f, 20, 1.3f, 3, 2.6f, 3, 3, 0.75f, 3, 2.6f};
    const int32_t q = type == CAL_PCA ? 0 : 1;
    CDiscard result;
    CEngineRun run(&result, dlg);
    int32_t kept = 0, suggested = 0, status = -1;
    CALIBRAT(d.x.data(), q ? d.y.data() : nullptr, m, m, q, n, limits, MC_MEAN, type, validation, 0, segments,
             codes.data(), A, kept, suggested, wc.data(), wa.data(), wb.data(), ywc.data(), ya.data(),
             yb.data(), 0, 0, nullptr, nullptr, 0, -1, status);
    return status;
}

} // namespace bench
