// Memory and time of a cross-validated calibration on large tables: PCA with 10 components and 20
// segments on 20,000 x 500 (40 MB of floats), PCA with 3 components on 100,000 x 50 with half of
// the values missing (5 million cells, 20 MB), and PLS1 with 10 components on 20,000 x 500. Each run
// gives the process's resident size before it (the data made), its peak during the run and its size
// after it, once the memory freed has been released as the program releases it at the end of an
// analysis, each over the size of the data: the aim is a peak of a few times the data and nothing
// much kept once the run has ended. The peak is the system's high-water mark, reset before each
// run (the process's own peak from its start where the system does not reset it). Run one case at
// a time (--benchmark_filter), so that each starts from a fresh process.

#include "base/MissingValue.h"
#include "engine/CalPrep.h"
#include "engine/Calibrat.h"
#include "engine/EngineHost.h"
#include "engine/Threads.h"
#include "kernels/LargeBlocks.h"
#include "platform/UserHooks.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

/// A running analysis that keeps nothing (the engine's own memory is measured).
class CDiscard : public CEngineAnalysis {
public:
    int32_t GetFileTypeCode() const override { return FTC_RES_PCA; }
    void SaveResultMatrix(int32_t, const float*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
};

/// A progress dialog that shows nothing.
class CQuietDlg : public CEngineProgressDlg {
public:
    void CalIter(int32_t) override {}
    void CalValSeg(int32_t, int32_t) override {}
    void SetPercentComplete(int32_t) override {}
    void SetProgressText(const std::string&) override {}
};

/// The value of a "Name:   123 kB" line of /proc/self/status in bytes (0 when absent).
double StatusBytes(const char* name)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::string key = std::string(name) + ":";
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) * 1024.0;
    return 0.0;
}

/// Resets the high-water mark of the resident size; false where the system does not.
bool ResetPeak()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.flush();
    return static_cast<bool>(f);
}

double PeakBytes()
{
    const double hwm = StatusBytes("VmHWM");
    if (hwm > 0)
        return hwm;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) * 1024.0;
}

/// n x m with 15 latent directions of falling variance plus noise (column-major), a response, and
/// the given share of the values missing.
void MakeData(int32_t n, int32_t m, double missing, std::vector<float>& x, std::vector<float>& y)
{
    std::mt19937 gen(4711);
    std::normal_distribution<double> g(0.0, 1.0);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const int32_t k = 15;
    std::vector<double> t(static_cast<size_t>(n) * k), p(static_cast<size_t>(m) * k);
    for (double& v : t)
        v = g(gen);
    for (double& v : p)
        v = g(gen);
    double scale[k];
    for (int32_t c = 0; c < k; ++c)
        scale[c] = std::pow(0.7, c);
    x.assign(static_cast<size_t>(n) * m, 0.0f);
    for (int32_t j = 0; j < m; ++j)
        for (int32_t i = 0; i < n; ++i) {
            double v = 0.1 * g(gen);
            for (int32_t c = 0; c < k; ++c)
                v += t[static_cast<size_t>(i) * k + c] * p[static_cast<size_t>(j) * k + c] * scale[c];
            x[static_cast<size_t>(i) + static_cast<size_t>(j) * n] =
                missing > 0 && u(gen) < missing ? fMissing : static_cast<float>(v);
        }
    y.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        y[static_cast<size_t>(i)] = static_cast<float>(t[static_cast<size_t>(i) * k] + 0.05 * g(gen));
}

/// One cross-validated calibration of range(0) x range(1) with range(2) percent missing,
/// range(3) components, as `type`, on all cores.
void CrossValidated(benchmark::State& state, int32_t type)
{
    const int32_t n = static_cast<int32_t>(state.range(0)), m = static_cast<int32_t>(state.range(1));
    const int32_t A = static_cast<int32_t>(state.range(3)), segments = 20;
    std::vector<float> x, y;
    MakeData(n, m, static_cast<double>(state.range(2)) / 100.0, x, y);
    std::vector<int32_t> codes(static_cast<size_t>(n)), wc(static_cast<size_t>(m), WC_CONSTANT),
        ywc(1, WC_CONSTANT);
    for (int32_t i = 0; i < n; ++i)
        codes[static_cast<size_t>(i)] = i % segments + 1;
    std::vector<float> wa(static_cast<size_t>(m), 1.0f), wb(static_cast<size_t>(m), 0.0f), ya(1, 1.0f),
        yb(1, 0.0f);
    const float limits[14] = {3, 6, 2, 50, 0.5f, 20, 1.3f, 3, 2.6f, 3, 3, 0.75f, 3, 2.6f};
    const int32_t q = type == CAL_PCA ? 0 : 1;
    const double data = static_cast<double>(x.size()) * sizeof(float);
    const double before = StatusBytes("VmRSS");
    const bool reset = ResetPeak();
    for (auto _ : state) {
        CDiscard result;
        CQuietDlg dlg;
        CEngineRun run(&result, &dlg);
        int32_t kept = 0, suggested = 0, status = -1;
        CALIBRAT(x.data(), q ? y.data() : nullptr, m, m, q, n, limits, MC_MEAN, type, VAL_CROSS, 0, segments,
                 codes.data(), A, kept, suggested, wc.data(), wa.data(), wb.data(), ywc.data(), ya.data(),
                 yb.data(), 0, 0, nullptr, nullptr, 0, -1, status);
        if (status != 0)
            state.SkipWithError("calibration failed");
    }
    // as the program does when an analysis ends
    ReleaseFreedMemory();
    const double peak = PeakBytes(), after = StatusBytes("VmRSS");
    state.counters["data_MB"] = data / 1e6;
    state.counters["before_MB"] = before / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["after_MB"] = after / 1e6;
    state.counters["peak_over_data"] = peak / data;
    state.counters["kept_over_data"] = (after - before) / data;
    state.counters["peak_reset"] = reset ? 1 : 0;
}

/// Hooks whose Abort is pressed `after` into the run, whose questions are answered Yes, and which
/// note when the question came.
class CAbortHooks : public plat::UserHooks {
public:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now(), asked{};
    std::chrono::milliseconds after{2000};
    bool IsStopRequested() const override { return Clock::now() - start >= after; }
    int MessageBox(std::string_view, unsigned, unsigned) override
    {
        if (asked == Clock::time_point{})
            asked = Clock::now();
        return plat::IDYES;
    }
};

void AbortAnswer(benchmark::State& state)
{
    const int32_t n = 100000, m = 50, A = 10, segments = 20;
    std::vector<float> x, y;
    MakeData(n, m, 0.5, x, y);
    std::vector<int32_t> codes(static_cast<size_t>(n)), wc(static_cast<size_t>(m), WC_CONSTANT),
        ywc(1, WC_CONSTANT);
    for (int32_t i = 0; i < n; ++i)
        codes[static_cast<size_t>(i)] = i % segments + 1;
    std::vector<float> wa(static_cast<size_t>(m), 1.0f), wb(static_cast<size_t>(m), 0.0f), ya(1, 1.0f),
        yb(1, 0.0f);
    const float limits[14] = {3, 6, 2, 50, 0.5f, 20, 1.3f, 3, 2.6f, 3, 3, 0.75f, 3, 2.6f};
    double askMs = 0, endMs = 0;
    int32_t status = -1;
    for (auto _ : state) {
        CAbortHooks hooks;
        plat::ScopedHooks scoped(hooks);
        CDiscard result;
        CEngineProgressDlg dlg;
        CEngineRun run(&result, &dlg);
        int32_t kept = 0, suggested = 0;
        hooks.start = CAbortHooks::Clock::now();
        CALIBRAT(x.data(), nullptr, m, m, 0, n, limits, MC_MEAN, CAL_PCA, VAL_CROSS, 0, segments,
                 codes.data(), A, kept, suggested, wc.data(), wa.data(), wb.data(), ywc.data(), ya.data(),
                 yb.data(), 0, 0, nullptr, nullptr, 0, -1, status);
        const auto ended = CAbortHooks::Clock::now();
        const auto pressed = hooks.start + hooks.after;
        if (hooks.asked != CAbortHooks::Clock::time_point{}) {
            askMs = std::chrono::duration<double, std::milli>(hooks.asked - pressed).count();
            endMs = std::chrono::duration<double, std::milli>(ended - hooks.asked).count();
        }
    }
    state.counters["status"] = status;
    state.counters["ask_ms"] = askMs;
    state.counters["end_ms"] = endMs;
}

void PcaCv20(benchmark::State& state)
{
    CrossValidated(state, CAL_PCA);
}

void Pls1Cv20(benchmark::State& state)
{
    CrossValidated(state, CAL_PLS1);
}

} // namespace

BENCHMARK(PcaCv20)
    ->Args({20000, 500, 0, 10})
    ->Args({100000, 50, 50, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(Pls1Cv20)->Args({20000, 500, 0, 10})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(AbortAnswer)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
