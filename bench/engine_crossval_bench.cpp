// Memory and time of a cross-validated calibration on large tables: PCA with 10 components and 20
// segments on 20,000 x 500 (40 MB of floats), PCA with 3 components on 100,000 x 50 with half of
// the values missing (5 million cells, 20 MB), and PLS1 with 10 components on 20,000 x 500. Each run
// gives the process's resident size before it (the data made), its peak during the run and its size
// after it, once the memory freed has been released as the program releases it at the end of an
// analysis, each over the size of the data: the aim is a peak of a few times the data and nothing
// much kept once the run has ended. The peak is the system's high-water mark, reset before each
// run (the process's own peak from its start where the system does not reset it). Run one case at
// a time (--benchmark_filter), so that each starts from a fresh process. AbortAnswer: PCA with 10
// components on the half-missing table with Abort pressed 2 s into the run and its question
// answered Yes: the milliseconds until the question comes (ask_ms) and from the answer until the
// run has ended, its helpers stopped (end_ms).

#include "kernels/LargeBlocks.h"
#include "platform/UserHooks.h"

#include "CalibrationBench.h"
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

namespace {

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

/// One cross-validated calibration in 20 segments of range(0) x range(1) with range(2) percent
/// missing, range(3) components, as `type`, on all cores.
void CrossValidated(benchmark::State& state, int32_t type)
{
    const bench::STable d =
        bench::LatentTable(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
                           static_cast<double>(state.range(2)) / 100.0);
    const double data = static_cast<double>(d.x.size()) * sizeof(float);
    const double before = StatusBytes("VmRSS");
    const bool reset = ResetPeak();
    for (auto _ : state) {
        CQuietDlg dlg;
        if (bench::Calibrate(d, type, VAL_CROSS, 20, static_cast<int32_t>(state.range(3)), &dlg) != 0)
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
    const bench::STable d = bench::LatentTable(100000, 50, 0.5);
    double askMs = 0, endMs = 0;
    int32_t status = -1;
    for (auto _ : state) {
        CAbortHooks hooks;
        plat::ScopedHooks scoped(hooks);
        hooks.start = CAbortHooks::Clock::now();
        status = bench::Calibrate(d, CAL_PCA, VAL_CROSS, 20, 10);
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
