// Transformation kernels on a 10,000 x 2,000 block (samples x variables, column-major): the
// Savitzky-Golay first derivative and the multiplicative scatter correction (reference computed
// from the block, offset and slope), against one plain pass over the same data; and the arithmetic
// floor of that correction: its three single-precision divisions per cell, on numbers that stay in
// the core's first-level cache. Each sweep of the correction is also timed alone (the means, the
// whole fit, the correction of the cells), beside one plain read of the data.

#include "base/Clones.h"
#include "kernels/MscKernel.h"
#include "kernels/TransformKernels.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kRows = 10000;
constexpr int32_t kCols = 2000;

/// Smooth spectra with a per-sample offset and scale: the data every kernel starts from.
const std::vector<float>& Pristine()
{
    static const std::vector<float> data = [] {
        std::vector<float> v(static_cast<size_t>(kRows) * kCols);
        for (int32_t j = 0; j < kCols; ++j) {
            const float base = 1.0f + 0.5f * std::sin(0.01f * static_cast<float>(j)) + 0.0002f * j;
            for (int32_t i = 0; i < kRows; ++i)
                v[i + static_cast<size_t>(j) * kRows] =
                    (0.8f + 0.00004f * static_cast<float>(i)) * base + 0.01f * static_cast<float>(i % 17);
        }
        return v;
    }();
    return data;
}

/// Restores the working block outside the timed region.
void Restore(benchmark::State& state, std::vector<float>& work)
{
    state.PauseTiming();
    std::memcpy(work.data(), Pristine().data(), work.size() * sizeof(float));
    state.ResumeTiming();
}

void SetCounters(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kRows) * kCols);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kRows) * kCols * 4);
}

/// One pass over the data: every element read, scaled and written back.
void BM_BaselinePass(benchmark::State& state)
{
    std::vector<float> work = Pristine();
    const size_t n = work.size();
    for (auto _ : state) {
        float* p = work.data();
        for (size_t i = 0; i < n; ++i)
            p[i] = p[i] * 1.0000001f;
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

/// Savitzky-Golay first derivative, 5-point window, quadratic.
void BM_SGolayDerivative(benchmark::State& state)
{
    std::vector<float> work = Pristine();
    std::vector<float> c(kCols), w(kCols);
    for (auto _ : state) {
        Restore(state, work);
        int32_t status = 0;
        EDTSGOLAY(work.data(), kRows, kCols, 2, 2, 2, 1, c.data(), w.data(), kCols, status);
        if (status != 0)
            state.SkipWithError("EDTSGOLAY failed");
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

/// The coefficients of one fit of the block: offsets, slopes, their errors and the reference.
struct SMscCoefficients {
    std::vector<float> a = std::vector<float>(kRows), b = std::vector<float>(kRows),
                       s = std::vector<float>(kRows), r = std::vector<float>(kCols);
    float rbar = 0.0f;
    /// Fits `work` (and corrects it within the fit where it can, when `corrected` is given); a
    /// failed fit ends the benchmark with an error.
    void Fit(benchmark::State& state, std::vector<float>& work, int32_t corrType, bool* corrected = nullptr)
    {
        rbar = 0.0f;
        int32_t status = 0;
        MscFit(work.data(), kRows, kCols, a.data(), b.data(), s.data(), nullptr, nullptr, r.data(), rbar,
               true, corrType, status, {}, corrected ? work.data() : nullptr, corrected);
        if (status != 0)
            state.SkipWithError("MSC fit failed");
    }
};

/// Multiplicative scatter correction as MSCTRANS runs it on one thread: the reference from the
/// block, offsets and slopes, and the correction of every cell (within the fit where it can be).
void BM_Msc(benchmark::State& state)
{
    std::vector<float> work = Pristine();
    SMscCoefficients c;
    for (auto _ : state) {
        Restore(state, work);
        bool corrected = false;
        c.Fit(state, work, MSC_TYPE_FULL, &corrected);
        if (!corrected)
            MscCorrect(work.data(), kRows, kCols, c.a.data(), c.b.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

/// The fit, then the correction as a second step (as a model is made: stored between the two).
void BM_MscFitThenCorrect(benchmark::State& state)
{
    std::vector<float> work = Pristine();
    SMscCoefficients c;
    for (auto _ : state) {
        Restore(state, work);
        c.Fit(state, work, MSC_TYPE_FULL);
        MscCorrect(work.data(), kRows, kCols, c.a.data(), c.b.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

/// The fit alone (reference, row means, numerators and slopes; nothing corrected): its two sweeps.
void BM_MscFitAlone(benchmark::State& state)
{
    std::vector<float> work = Pristine();
    SMscCoefficients c;
    for (auto _ : state) {
        c.Fit(state, work, MSC_TYPE_FULL);
        benchmark::DoNotOptimize(c.b.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

/// The first sweep of the fit alone (reference and row means: the offset-only fit needs no more).
void BM_MscMeansSweep(benchmark::State& state)
{
    std::vector<float> work = Pristine();
    SMscCoefficients c;
    for (auto _ : state) {
        c.Fit(state, work, MSC_TYPE_OFFSET);
        benchmark::DoNotOptimize(c.a.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

/// The correction alone, with the coefficients of the fit.
void BM_MscCorrectAlone(benchmark::State& state)
{
    std::vector<float> work = Pristine();
    SMscCoefficients c;
    c.Fit(state, work, MSC_TYPE_FULL);
    for (auto _ : state) {
        Restore(state, work);
        MscCorrect(work.data(), kRows, kCols, c.a.data(), c.b.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

/// One plain read of the data (a sum in sixteen lanes): what a sweep that only reads costs.
void BM_ReadPass(benchmark::State& state)
{
    const std::vector<float> work = Pristine();
    const size_t n = work.size();
    for (auto _ : state) {
        float lane[16] = {};
        const float* p = work.data();
        for (size_t i = 0; i + 16 <= n; i += 16)
            for (int l = 0; l < 16; ++l)
                lane[l] += p[i + size_t(l)];
        benchmark::DoNotOptimize(lane);
    }
    SetCounters(state);
}

/// The divisions of the correction, cell by cell: x / f (reference), x / e (row means) and
/// (x - a) / b (corrected cell), over a chunk of cells that stays in the first-level cache.
VEL_CLONES void DivideChunk(const float* __restrict x, const float* __restrict a, const float* __restrict b,
                            float f, float e, float* __restrict q1, float* __restrict q2,
                            float* __restrict q3, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        q1[i] = x[i] / f;
        q2[i] = x[i] / e;
        q3[i] = (x[i] - a[i]) / b[i];
    }
}

/// As many cells as the block has, three divisions each, without memory traffic beyond the
/// first-level cache: what the correction cannot go below on this machine's divider.
void BM_MscDivisionFloor(benchmark::State& state)
{
    constexpr int32_t kChunk = 1024;
    const std::vector<float>& data = Pristine();
    std::vector<float> x(data.begin(), data.begin() + kChunk), a(kChunk), b(kChunk), q1(kChunk), q2(kChunk),
        q3(kChunk);
    for (int32_t i = 0; i < kChunk; ++i) {
        a[size_t(i)] = 0.01f * float(i % 13);
        b[size_t(i)] = 0.9f + 0.0001f * float(i);
    }
    constexpr int64_t kChunks = int64_t{kRows} * kCols / kChunk;
    for (auto _ : state) {
        for (int64_t c = 0; c < kChunks; ++c) {
            DivideChunk(x.data(), a.data(), b.data(), 10000.0f, 2000.0f, q1.data(), q2.data(), q3.data(),
                        kChunk);
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(q3.data());
    }
    SetCounters(state);
}

} // namespace

BENCHMARK(BM_MscDivisionFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BaselinePass)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SGolayDerivative)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Msc)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MscFitThenCorrect)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MscFitAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MscMeansSweep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MscCorrectAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadPass)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
