// SVD and matrix product of a 2,000 x 500 float array (Google Benchmark; not part of the tests).

#include "numeric/FloatMatrix.h"
#include "numeric/SvdArray.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// The array holds 1,000,000 values; X'X is 500 x 500, while XX' is 2,000 x 2,000.
constexpr int32_t kRows = 2000;
constexpr int32_t kCols = 500;

// Deterministic, well-conditioned test data.
std::vector<float> MakeData()
{
    std::vector<float> x(static_cast<size_t>(kRows) * kCols);
    uint32_t s = 12345u;
    for (auto& v : x) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so the fixed seed gives the same
        // sequence on each run and platform.
        s = s * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2^24 and
        // subtracting a half gives [-0.5, 0.5): s >> 8 = 8388608 yields 0.
        v = static_cast<float>(s >> 8) / 16777216.0f - 0.5f;
    }
    return x;
}

void BM_SvdSingleWithRetry(benchmark::State& state)
{
    const std::vector<float> data = MakeData();
    for (auto _ : state) {
        // A fresh copy per pass keeps the input equal even if the decomposition works in place;
        // the copying is timed too.
        std::vector<float> x = data;
        CSVDArray svd;
        svd.SetArray(x.data(), kRows, kCols);
        benchmark::DoNotOptimize(svd.SetArray(false, false));
        benchmark::DoNotOptimize(svd.GetConditionNumber());
    }
}
BENCHMARK(BM_SvdSingleWithRetry)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProductXtX(benchmark::State& state)
{
    std::vector<float> data = MakeData();
    CFloatMatrix x(data.data(), kRows, kCols);
    CFloatMatrix xt(data.data(), kRows, kCols);
    xt.Transpose();
    CFloatMatrix result;
    for (auto _ : state) {
        result.Multiply(xt, x);
        benchmark::DoNotOptimize(result.GetBuffer());
    }
}
BENCHMARK(BM_ProductXtX)->Unit(benchmark::kMillisecond);

void BM_ProductPlainXtX(benchmark::State& state)
{
    std::vector<float> data = MakeData();
    CFloatMatrix x(data.data(), kRows, kCols);
    CFloatMatrix xt(data.data(), kRows, kCols);
    xt.Transpose();
    CFloatMatrix result;
    for (auto _ : state) {
        result.MultiplyPlain(xt, x);
        benchmark::DoNotOptimize(result.GetBuffer());
    }
}
BENCHMARK(BM_ProductPlainXtX)->Unit(benchmark::kMillisecond);

void BM_ProductXXt(benchmark::State& state)
{
    std::vector<float> data = MakeData();
    CFloatMatrix x(data.data(), kRows, kCols);
    CFloatMatrix xt(data.data(), kRows, kCols);
    xt.Transpose();
    CFloatMatrix result;
    for (auto _ : state) {
        // With the operands swapped, a plain product needs 2000 * 2000 * 500 = 2e9 multiplications
        // instead of 5e8, hence the small fixed iteration count below.
        result.MultiplyPlain(x, xt);
        benchmark::DoNotOptimize(result.GetBuffer());
    }
}
BENCHMARK(BM_ProductXXt)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
