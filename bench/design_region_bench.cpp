// Candidate points of constrained mixture regions and the D-optimal choice among them: vertex
// enumeration under a growing number of multi-linear constraints, and a quadratic selection.

#include "design/DoptArray.h"
#include "sets/InteractionTermSet.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

/// q components in [0, 1] cut by n constraints sum_j c_j x_j <= 0.6 with coefficients from a
/// fixed pattern; the region stays non-empty (the centroid satisfies every one).
void Region(CDoptArray& a, int32_t q, int32_t n)
{
    auto up = std::make_unique<CFloatArray>(q, 1), lo = std::make_unique<CFloatArray>(q, 1);
    for (int32_t j = 0; j < q; ++j) {
        up->ElementAt(j, 0) = 0.8f;
        lo->ElementAt(j, 0) = 0.02f;
    }
    CFloatArray c(q + 1, std::max(n, 1));
    for (int32_t k = 0; k < n; ++k) {
        for (int32_t j = 0; j < q; ++j)
            c.ElementAt(j, k) = -float(1 + (j * 7 + k * 3) % 5) / 5.0f;
        c.ElementAt(q, k) = 0.6f;
    }
    a.Initialize2(std::move(up), std::move(lo), c, n, q, 1.0f, 10000);
}

void BM_Vertices(benchmark::State& state)
{
    const int32_t q = int32_t(state.range(0)), n = int32_t(state.range(1));
    for (auto _ : state) {
        CDoptArray a;
        Region(a, q, n);
        benchmark::DoNotOptimize(a.CalcVertices(false));
        benchmark::DoNotOptimize(a.CalcCentroids(false));
    }
}
BENCHMARK(BM_Vertices)->Args({4, 2})->Args({5, 4})->Args({6, 8});

void BM_Selection(benchmark::State& state)
{
    const int32_t q = int32_t(state.range(0));
    CDoptArray a;
    Region(a, q, 2);
    a.CalcVertices(false);
    a.CalcCentroids(false);
    a.CalcCenterPoint();
    CSet sub;
    sub.AddInterval(1, q);
    CInteractionTermSet t;
    t.Initialize(sub, q);
    t.AddAllCrossTerms();
    a.SetModel(t, -1);
    const int32_t n = a.GetNumModelParams() + 4;
    for (auto _ : state) {
        CDoptResult r;
        benchmark::DoNotOptimize(a.CalcDOptimal(n, &r, nullptr));
    }
}
BENCHMARK(BM_Selection)->Arg(4)->Arg(6);

} // namespace

BENCHMARK_MAIN();
