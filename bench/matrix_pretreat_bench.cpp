// Pre-treatments of a 10,000 x 2,000 matrix (samples x variables) held in memory, whole table
// selected: the Savitzky-Golay first derivative and the multiplicative scatter correction
// (reference computed, offset and slope), against one plain pass over the same numbers; and the
// derivative of a selection that has to be copied out and back (every other row). Each runs on one
// thread (argument 1) and on every core (argument 0); times are wall-clock times.

#include "base/Codes.h"
#include "engine/Threads.h"
#include "matrix/Matrix.h"
#include "sets/Set.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kRows = 10000;
constexpr int32_t kCols = 2000;

/// Smooth spectra with a per-sample offset and scale, column by column.
const std::vector<float>& Pristine()
{
    static const std::vector<float> data = [] {
        std::vector<float> v(static_cast<size_t>(kRows) * kCols);
        for (int32_t j = 0; j < kCols; ++j) {
            const float base = 1.0f + 0.5f * std::sin(0.01f * static_cast<float>(j)) + 0.0002f * float(j);
            for (int32_t i = 0; i < kRows; ++i)
                v[size_t(i) + size_t(j) * kRows] =
                    (0.8f + 0.00004f * static_cast<float>(i)) * base + 0.01f * static_cast<float>(i % 17);
        }
        return v;
    }();
    return data;
}

/// A memory matrix holding the pristine numbers, start numbers 1.
std::unique_ptr<CMatrix> MakeMatrix()
{
    auto m = std::make_unique<CMatrix>(kCols, kRows, 1, SEQ_COLUMNVISE, MDS_MEMORY);
    m->Initialize();
    m->SetStartCol(1);
    m->SetStartRow(1);
    m->SetStartPln(1);
    std::memcpy(m->GetDataBuf(), Pristine().data(), Pristine().size() * sizeof(float));
    return m;
}

/// Puts the pristine numbers back outside the timed region.
void Restore(benchmark::State& state, CMatrix& m)
{
    state.PauseTiming();
    std::memcpy(m.GetDataBuf(), Pristine().data(), Pristine().size() * sizeof(float));
    state.ResumeTiming();
}

void SetCounters(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * int64_t(kRows) * kCols);
    state.SetBytesProcessed(state.iterations() * int64_t(kRows) * kCols * 4);
}

/// One pass over the matrix's numbers: every element read, scaled and written back.
void BM_BaselinePass(benchmark::State& state)
{
    auto m = MakeMatrix();
    const size_t n = size_t(kRows) * kCols;
    for (auto _ : state) {
        float* p = m->GetDataBuf();
        for (size_t i = 0; i < n; ++i)
            p[i] = p[i] * 1.0000001f;
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}
BENCHMARK(BM_BaselinePass)->UseRealTime()->Unit(benchmark::kMillisecond);

/// Savitzky-Golay first derivative, 7 points on each side, second-order polynomial.
void BM_SGolayDerivative(benchmark::State& state)
{
    SetEngineThreads(static_cast<int32_t>(state.range(0)));
    auto m = MakeMatrix();
    const CSet cols(1, kCols), rows(1, kRows);
    for (auto _ : state) {
        Restore(state, *m);
        if (m->DerivateSGolay(cols, rows, 1, 1, 7, 7, 2) != CMatrix::PRETREAT_DONE)
            state.SkipWithError("the derivative failed");
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}
BENCHMARK(BM_SGolayDerivative)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

/// The same derivative on every other row (half the numbers), which the frame copies out of the
/// matrix and back.
void BM_SGolayDerivativeEveryOtherRow(benchmark::State& state)
{
    SetEngineThreads(static_cast<int32_t>(state.range(0)));
    auto m = MakeMatrix();
    const CSet cols(1, kCols), rows(2, 1, kRows);
    for (auto _ : state) {
        Restore(state, *m);
        if (m->DerivateSGolay(cols, rows, 1, 1, 7, 7, 2) != CMatrix::PRETREAT_DONE)
            state.SkipWithError("the derivative failed");
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kRows / 2) * kCols);
    state.SetBytesProcessed(state.iterations() * int64_t(kRows / 2) * kCols * 4);
}
BENCHMARK(BM_SGolayDerivativeEveryOtherRow)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

/// Multiplicative scatter correction, offset and slope, reference computed from the table.
void BM_MSC(benchmark::State& state)
{
    SetEngineThreads(static_cast<int32_t>(state.range(0)));
    auto m = MakeMatrix();
    const CSet cols(1, kCols), rows(1, kRows), none;
    std::vector<float> reference(kCols);
    for (auto _ : state) {
        Restore(state, *m);
        if (m->DoSilentMSC(cols, rows, 1, 1, 1, none, none, 0.0f, reference.data()) != CMatrix::PRETREAT_DONE)
            state.SkipWithError("the correction failed");
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}
BENCHMARK(BM_MSC)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
