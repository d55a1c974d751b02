// Calibration speed: PLS1 with 10 components and cross validation in 20 segments on 5,000 x 1,000,
// PCA with 10 components on 10,000 x 2,000, and as the baseline two plain passes over the same
// matrix (X'v and Xw). The third argument is the number of engine threads (1 the calling thread,
// 0 the cores present; wall-clock time). Counters: components extracted, NIPALS iterations.

#include "engine/CalPrep.h"
#include "engine/Calibrat.h"
#include "engine/EngineHost.h"
#include "engine/Threads.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

/// A running analysis that keeps nothing (the engine's own cost is measured).
class CDiscard : public CEngineAnalysis {
public:
    int32_t GetFileTypeCode() const override { return FTC_RES_PLS1; }
    void SaveResultMatrix(int32_t, const float*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
};

/// Counts the NIPALS iterations through the iteration report.
class CCounter : public CEngineProgressDlg {
public:
    int64_t iterations = 0;
    void CalIter(int32_t) override { ++iterations; }
    void CalValSeg(int32_t, int32_t) override {}
    void SetPercentComplete(int32_t) override {}
    void SetProgressText(const std::string&) override {}
};

/// n x m data with 15 latent directions of falling variance plus noise, and a response.
struct SData {
    int32_t n, m;
    std::vector<float> x, y;
};

const SData& Data(int32_t n, int32_t m)
{
    static std::vector<SData*> cache;
    for (SData* d : cache)
        if (d->n == n && d->m == m)
            return *d;
    SData* d = new SData{n, m, std::vector<float>(static_cast<size_t>(n) * m),
                         std::vector<float>(static_cast<size_t>(n))};
    std::mt19937 gen(12345);
    std::normal_distribution<double> g(0.0, 1.0);
    const int32_t k = 15;
    std::vector<double> t(static_cast<size_t>(n) * k), p(static_cast<size_t>(m) * k);
    for (double& v : t)
        v = g(gen);
    for (double& v : p)
        v = g(gen);
    for (int32_t j = 0; j < m; ++j)
        for (int32_t i = 0; i < n; ++i) {
            double v = 0.1 * g(gen);
            for (int32_t c = 0; c < k; ++c)
                v += t[static_cast<size_t>(i + c * n)] * p[static_cast<size_t>(j + c * m)] * std::pow(0.7, c);
            d->x[static_cast<size_t>(i) + static_cast<size_t>(j) * n] = static_cast<float>(v);
        }
    for (int32_t i = 0; i < n; ++i)
        d->y[static_cast<size_t>(i)] = static_cast<float>(
            t[static_cast<size_t>(i)] - 0.5 * t[static_cast<size_t>(i + n)] + 0.05 * g(gen));
    cache.push_back(d);
    return *d;
}

/// X'v and Xw: the two passes of one NIPALS iteration, with the engine's double sums.
void Baseline(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0)), m = static_cast<int32_t>(state.range(1));
    const SData& d = Data(n, m);
    std::vector<double> v(static_cast<size_t>(n), 1.0 / n), w(static_cast<size_t>(m)),
        t(static_cast<size_t>(n));
    for (auto _ : state) {
        for (int32_t j = 0; j < m; ++j) {
            const float* c = d.x.data() + static_cast<size_t>(j) * n;
            double s = 0.0;
            for (int32_t i = 0; i < n; ++i)
                s += static_cast<double>(c[i]) * v[static_cast<size_t>(i)];
            w[static_cast<size_t>(j)] = s;
        }
        std::fill(t.begin(), t.end(), 0.0);
        for (int32_t j = 0; j < m; ++j) {
            const float* c = d.x.data() + static_cast<size_t>(j) * n;
            const double wj = w[static_cast<size_t>(j)];
            for (int32_t i = 0; i < n; ++i)
                t[static_cast<size_t>(i)] += static_cast<double>(c[i]) * wj;
        }
        benchmark::DoNotOptimize(t.data());
    }
}

void Calibrate(benchmark::State& state, int32_t type, int32_t validation, int32_t segments)
{
    const int32_t n = static_cast<int32_t>(state.range(0)), m = static_cast<int32_t>(state.range(1)), A = 10;
    const SData& d = Data(n, m);
    std::vector<int32_t> codes(static_cast<size_t>(n), 1), wc(static_cast<size_t>(m), WC_CONSTANT),
        ywc(1, WC_CONSTANT);
    if (validation == VAL_CROSS)
        for (int32_t i = 0; i < n; ++i)
            codes[static_cast<size_t>(i)] = i % segments + 1;
    std::vector<float> wa(static_cast<size_t>(m), 1.0f), wb(static_cast<size_t>(m), 0.0f), ya(1, 1.0f),
        yb(1, 0.0f);
    const float limits[14] = {3, 6, 2, 50, 0.5f, 20, 1.3f, 3, 2.6f, 3, 3, 0.75f, 3, 2.6f};
    const int32_t q = type == CAL_PCA ? 0 : 1;
    SetEngineThreads(static_cast<int32_t>(state.range(2)));
    int64_t iterations = 0, passes = 0;
    for (auto _ : state) {
        CDiscard result;
        CCounter dlg;
        CEngineRun run(&result, &dlg);
        int32_t kept = 0, suggested = 0, status = -1;
        CALIBRAT(d.x.data(), q ? d.y.data() : nullptr, m, m, q, n, limits, MC_MEAN, type, validation, 0,
                 segments, codes.data(), A, kept, suggested, wc.data(), wa.data(), wb.data(), ywc.data(),
                 ya.data(), yb.data(), 0, 0, nullptr, nullptr, 0, -1, status);
        if (status != 0)
            state.SkipWithError("calibration failed");
        iterations = dlg.iterations;
        passes = validation == VAL_CROSS ? segments + 1 : 1;
    }
    SetEngineThreads(0);
    state.counters["passes"] = static_cast<double>(passes);
    state.counters["components"] = static_cast<double>(passes * A);
    state.counters["iterations"] = static_cast<double>(iterations);
}

void Pls1Cv20(benchmark::State& state)
{
    Calibrate(state, CAL_PLS1, VAL_CROSS, 20);
}

void Pca(benchmark::State& state)
{
    Calibrate(state, CAL_PCA, VAL_LEVERAGE, 0);
}

} // namespace

BENCHMARK(Baseline)->Args({5000, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK(Pls1Cv20)
    ->Args({5000, 1000, 1})
    ->Args({5000, 1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(Baseline)->Args({10000, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK(Pca)
    ->Args({10000, 2000, 1})
    ->Args({10000, 2000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_MAIN();
