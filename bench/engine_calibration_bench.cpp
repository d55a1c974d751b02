// Calibration speed: PLS1 with 10 components and cross validation in 20 segments on 5,000 x 1,000,
// PCA with 10 components on 10,000 x 2,000, and as the baseline two plain passes over the same
// matrix (X'v and Xw). The third argument is the number of engine threads (1 the calling thread,
// 0 the cores present; wall-clock time). Counters: components extracted, NIPALS iterations.
// The passes of the PCA on one thread against a plain read of its matrix (floats summed in
// vectors, as fast as memory gives them): a score pass and a loading pass of NIPALS, a deflation
// pass with its sums, and the two products of a step of the start's block of twelve columns; the
// summary prints each over the plain read and the PCA's counts of them. The products, which are
// bound by arithmetic more than by memory, are also set against the processor's peak of fused
// multiply-adds in the registers they use (twelve independent chains, nothing read).

#include "base/Clones.h"
#include "engine/CalPrep.h"
#include "engine/Calibrat.h"
#include "engine/EngineHost.h"
#include "engine/Nipals.h"
#include "engine/PcaStartFused.h"
#include "engine/Threads.h"
#include "kernels/LargeBlocks.h"

#include "CalibrationBench.h"
#include "TimesReporter.h"
#include <benchmark/benchmark.h>

#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

/// Counts the NIPALS iterations through the iteration report.
class CCounter : public CEngineProgressDlg {
public:
    int64_t iterations = 0;
    void CalIter(int32_t) override { ++iterations; }
    void CalValSeg(int32_t, int32_t) override {}
    void SetPercentComplete(int32_t) override {}
    void SetProgressText(const std::string&) override {}
};

/// The n x m table of latent directions, made once.
const bench::STable& Data(int32_t n, int32_t m)
{
    static std::vector<bench::STable*> cache;
    for (bench::STable* d : cache)
        if (d->n == n && d->m == m)
            return *d;
    cache.push_back(new bench::STable(bench::LatentTable(n, m)));
    return *cache.back();
}

/// X'v and Xw: the two passes of one NIPALS iteration, with the engine's double sums.
void Baseline(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0)), m = static_cast<int32_t>(state.range(1));
    const bench::STable& d = Data(n, m);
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
    const bench::STable& d = Data(n, m);
    SetEngineThreads(static_cast<int32_t>(state.range(2)));
    int64_t iterations = 0, passes = 0;
    for (auto _ : state) {
        CCounter dlg;
        if (bench::Calibrate(d, type, validation, segments, A, &dlg) != 0)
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

/// The PCA the peers are compared with: no validation.
void PcaWithoutValidation(benchmark::State& state)
{
    Calibrate(state, CAL_PCA, VAL_NONE, 0);
}

// ---- the passes of the PCA, one thread ---------------------------------------------------------

constexpr int32_t kPcaN = 10000, kPcaM = 2000;

/// The PCA's matrix, centred as the preparation leaves it, in a large block as the engine holds it.
const std::vector<float, CLargeBlockAllocator<float>>& PcaMatrix()
{
    static const std::vector<float, CLargeBlockAllocator<float>> x = [] {
        const bench::STable& d = Data(kPcaN, kPcaM);
        std::vector<float, CLargeBlockAllocator<float>> c(d.x.begin(), d.x.end());
        for (int32_t j = 0; j < kPcaM; ++j) {
            float* col = c.data() + static_cast<size_t>(j) * kPcaN;
            double s = 0.0;
            for (int32_t i = 0; i < kPcaN; ++i)
                s += col[i];
            const double mean = s / kPcaN;
            for (int32_t i = 0; i < kPcaN; ++i)
                col[i] = static_cast<float>(col[i] - mean);
        }
        return c;
    }();
    return x;
}

/// The floats of x summed in four independent vectors of eight (in the widest build the processor
/// runs).
VEL_CLONES float SumOfFloats(const float* x, size_t n)
{
    typedef float V8 __attribute__((vector_size(32)));
    typedef float V8u __attribute__((vector_size(32), aligned(4)));
    V8 s0 = {}, s1 = {}, s2 = {}, s3 = {};
    for (size_t i = 0; i + 32 <= n; i += 32) {
        s0 += *reinterpret_cast<const V8u*>(x + i);
        s1 += *reinterpret_cast<const V8u*>(x + i + 8);
        s2 += *reinterpret_cast<const V8u*>(x + i + 16);
        s3 += *reinterpret_cast<const V8u*>(x + i + 24);
    }
    const V8 s = (s0 + s1) + (s2 + s3);
    float t = 0.0f;
    for (int k = 0; k < 8; ++k)
        t += s[k];
    return t;
}

/// Lanes of fused multiply-adds the processor's peak loop forms per call: twelve chains of
/// kPeakSteps steps each, in registers of four or eight doubles.
constexpr int64_t kPeakSteps = 20'000'000;

// Twelve independent chains of fused multiply-adds, each in a register of its own (the empty
// assembly keeps every chain there and the loop from being dropped).
#define VEL_PEAK_CHAINS(T, SET, FMA, R)                                                                      \
    T a0 = SET(1.0), a1 = SET(1.0 + 1e-9), a2 = SET(1.0 + 2e-9), a3 = SET(1.0 + 3e-9), a4 = SET(1.0 + 4e-9), \
      a5 = SET(1.0 + 5e-9), a6 = SET(1.0 + 6e-9), a7 = SET(1.0 + 7e-9), a8 = SET(1.0 + 8e-9),                \
      a9 = SET(1.0 + 9e-9), a10 = SET(1.0 + 1e-8), a11 = SET(1.0 + 1.1e-8);                                  \
    const T x = SET(0.999999999), y = SET(1e-10);                                                            \
    for (int64_t s = 0; s < kPeakSteps; ++s) {                                                               \
        a0 = FMA(a0, x, y);                                                                                  \
        a1 = FMA(a1, x, y);                                                                                  \
        a2 = FMA(a2, x, y);                                                                                  \
        a3 = FMA(a3, x, y);                                                                                  \
        a4 = FMA(a4, x, y);                                                                                  \
        a5 = FMA(a5, x, y);                                                                                  \
        a6 = FMA(a6, x, y);                                                                                  \
        a7 = FMA(a7, x, y);                                                                                  \
        a8 = FMA(a8, x, y);                                                                                  \
        a9 = FMA(a9, x, y);                                                                                  \
        a10 = FMA(a10, x, y);                                                                                \
        a11 = FMA(a11, x, y);                                                                                \
        __asm__ volatile(""                                                                                  \
                         : "+" R(a0), "+" R(a1), "+" R(a2), "+" R(a3), "+" R(a4), "+" R(a5), "+" R(a6),      \
                           "+" R(a7), "+" R(a8), "+" R(a9), "+" R(a10), "+" R(a11));                         \
    }                                                                                                        \
    return a0[0] + a1[0] + a2[0] + a3[0] + a4[0] + a5[0] + a6[0] + a7[0] + a8[0] + a9[0] + a10[0] + a11[0]

/// The multiply-adds of one call of the peak loop, in the registers the start's products use
/// (PcaFusedProducts is false in a build without AVX-512).
double PeakLanes()
{
    return static_cast<double>(kPeakSteps) * 12 * (PcaFusedProducts() ? 8 : 4);
}

/// The chains in registers of four doubles (AVX2).
__attribute__((target("avx2,fma"))) double FmaPeak4()
{
    VEL_PEAK_CHAINS(__m256d, _mm256_set1_pd, _mm256_fmadd_pd, "x");
}

#if defined(__x86_64__) && !defined(VEL_NO_AVX512)
/// The chains in registers of eight doubles (AVX-512).
__attribute__((target("avx512f"))) double FmaPeak8()
{
    VEL_PEAK_CHAINS(__m512d, _mm512_set1_pd, _mm512_fmadd_pd, "v");
}
#endif

/// The processor's peak of fused multiply-adds in the registers of the start's products: the
/// counter "lanes" is the multiply-adds of one call (the peak is lanes over the time).
void FmaPeak(benchmark::State& state)
{
    if (!PcaFusedProducts() && !PcaFmaProducts()) {
        state.SkipWithError("no fused multiply-adds on this processor");
        return;
    }
    for (auto _ : state) {
#if defined(__x86_64__) && !defined(VEL_NO_AVX512)
        benchmark::DoNotOptimize(PcaFusedProducts() ? FmaPeak8() : FmaPeak4());
#else
        benchmark::DoNotOptimize(FmaPeak4());
#endif
    }
    state.counters["lanes"] = PeakLanes();
}

/// The yardstick: every float of the matrix read once.
void PlainRead(benchmark::State& state)
{
    const auto& x = PcaMatrix();
    for (auto _ : state)
        benchmark::DoNotOptimize(SumOfFloats(x.data(), x.size()));
}

/// NIPALS' score pass (t = X w) and its loading pass (X't) on the clean matrix.
void ScorePass(benchmark::State& state)
{
    const auto& x = PcaMatrix();
    std::vector<double> w(kPcaM, 1.0 / std::sqrt(double(kPcaM))), t(kPcaN);
    SetEngineThreads(1);
    for (auto _ : state) {
        double pp = 0.0;
        NIPSCORE(t.data(), w.data(), x.data(), kPcaN, kPcaM, 1, 1, pp, nullptr, true);
        benchmark::DoNotOptimize(t.data());
    }
    SetEngineThreads(0);
}

void LoadPass(benchmark::State& state)
{
    const auto& x = PcaMatrix();
    std::vector<double> t(kPcaN, 1.0), p(kPcaM);
    std::vector<int32_t> codes(kPcaN, 1);
    SetEngineThreads(1);
    for (auto _ : state) {
        double tt = 0.0;
        int32_t ok = 0, fail = 0;
        NIPLOAD(p.data(), t.data(), x.data(), kPcaN, kPcaM, 1, codes.data(), -1, 1, tt, ok, fail, true);
        benchmark::DoNotOptimize(p.data());
    }
    SetEngineThreads(0);
}

/// The deflation pass as the PCA runs it: the loadings' numerators formed from each column, then
/// the column deflated and the residuals' sums gathered (on a copy of the matrix, deflated by a
/// small score each time).
void DeflationPass(benchmark::State& state)
{
    std::vector<float, CLargeBlockAllocator<float>> x = PcaMatrix();
    std::vector<double> t(kPcaN, 1e-3), p(kPcaM);
    std::vector<int32_t> codes(kPcaN, 1);
    SetEngineThreads(1);
    for (auto _ : state) {
        double tt = 0.0;
        int32_t ok = 0, fail = 0;
        bool clean = true;
        SDeflSums sums;
        benchmark::DoNotOptimize(NIPLOADDEFL(p.data(), t.data(), x.data(), kPcaN, kPcaM, 1, codes.data(), -1,
                                             1, tt, ok, fail, &sums, &clean));
    }
    SetEngineThreads(0);
}

/// The operands of the start's products for a block of b columns: V (by rows) and Z drawn at
/// random, G, and Z's panels on a cache line, as the start lays them out.
struct SStartOperands {
    explicit SStartOperands(int32_t b)
        : b(b), Vt(static_cast<size_t>(kPcaM) * b), Z(static_cast<size_t>(kPcaN) * b),
          G(static_cast<size_t>(kPcaM) * b),
          zpStore(static_cast<size_t>(kPcaN / 8 * 8) * b + kLineBytes / sizeof(double))
    {
        void* line = zpStore.data();
        size_t room = zpStore.size() * sizeof(double);
        Zp = static_cast<double*>(
            std::align(kLineBytes, static_cast<size_t>(kPcaN / 8 * 8) * b * sizeof(double), line, room));
        std::mt19937 gen(3);
        std::normal_distribution<double> g(0.0, 1.0);
        for (double& v : Vt)
            v = g(gen);
        for (double& v : Z)
            v = g(gen);
        Panel();
    }
    /// Z = X V, in the build for this processor.
    void TimesV(const float* x)
    {
        if (PcaFusedProducts())
            TimesVRowsFused(x, kPcaN, kPcaM, Vt.data(), b, 0, kPcaN, Z.data());
        else if (PcaFmaProducts())
            TimesVRowsFma(x, kPcaN, kPcaM, Vt.data(), b, 0, kPcaN, Z.data());
        else
            TimesVRows(x, kPcaN, kPcaM, Vt.data(), b, 0, kPcaN, Z.data());
    }
    /// Z's whole lanes into its panels.
    void Panel()
    {
        for (size_t c = 0; c < size_t(b); ++c)
            for (size_t i = 0; i + 8 <= size_t(kPcaN); i += 8)
                for (size_t l = 0; l < 8; ++l)
                    Zp[i * b + 8 * c + l] = Z[c * kPcaN + i + l];
    }
    /// G = X'Z from the panels, in the build for this processor.
    void TransTimes(const float* x)
    {
        if (PcaFusedProducts())
            TransTimesColumnsFused(x, kPcaN, kPcaM, Z.data(), Zp, b, 0, kPcaM, G.data());
        else if (PcaFmaProducts())
            TransTimesColumnsFma(x, kPcaN, kPcaM, Z.data(), Zp, b, 0, kPcaM, G.data());
        else
            TransTimesColumns(x, kPcaN, kPcaM, Z.data(), Zp, b, 0, kPcaM, G.data());
    }

    static constexpr size_t kLineBytes = 64;
    int32_t b;
    std::vector<double> Vt, Z, G, zpStore;
    double* Zp = nullptr;
};

/// The two products of one step of the start's block of twelve columns (X V and X'Z), in the
/// build for this processor.
void StartStep12(benchmark::State& state)
{
    const auto& x = PcaMatrix();
    SStartOperands o(12);
    for (auto _ : state) {
        o.TimesV(x.data());
        o.Panel();
        o.TransTimes(x.data());
        benchmark::DoNotOptimize(o.G.data());
    }
}

/// One of the start's two products alone, over the PCA's matrix: X V of range(0) columns, or with
/// range(1) = 1 X'Z of as many (the block of a fresh start is four wide, the widest thirteen).
void StartProduct(benchmark::State& state)
{
    const auto& x = PcaMatrix();
    SStartOperands o(static_cast<int32_t>(state.range(0)));
    const bool trans = state.range(1) != 0;
    for (auto _ : state) {
        if (trans)
            o.TransTimes(x.data());
        else
            o.TimesV(x.data());
        benchmark::DoNotOptimize(o.G.data());
        benchmark::DoNotOptimize(o.Z.data());
    }
}

/// The console report, then each pass over the plain read.
class CPassReporter : public bench::CTimesReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double plain = Time("PlainRead");
        if (!(plain > 0))
            return;
        for (const char* name : {"ScorePass", "LoadPass", "DeflationPass", "StartStep12"})
            if (const auto it = Times().find(name); it != Times().end())
                std::printf("%s / plain read of the matrix: %.2f\n", name, it->second / plain);
        // the products of a step against the multiply-adds the processor can form in that time
        const double peak = Time("FmaPeak");
        for (const auto& [name, t] : Times())
            if (name.rfind("StartProduct/", 0) == 0) {
                const int b = std::atoi(name.c_str() + std::strlen("StartProduct/"));
                const double lanes = static_cast<double>(kPcaN) * kPcaM * b;
                std::printf("%s / plain read of the matrix: %.2f", name.c_str(), t / plain);
                if (peak > 0)
                    std::printf(", %.0f%% of the fused multiply-add peak",
                                100.0 * (lanes / t) / (PeakLanes() / peak));
                std::printf("\n");
            }
        if (const auto it = Times().find("StartStep12"); it != Times().end() && peak > 0) {
            const double stepLanes = 2.0 * kPcaN * kPcaM * 12, peakLanes = PeakLanes();
            const double share = (stepLanes / it->second) / (peakLanes / peak);
            // (times in milliseconds)
            std::printf(
                "StartStep12 / fused multiply-add peak: %.0f%% (%.1f of %.1f G multiply-adds a second)\n",
                100.0 * share, stepLanes / it->second / 1e6, peakLanes / peak / 1e6);
        }
        // the whole PCA on one thread in plain reads of its matrix
        for (const auto& [name, t] : Times())
            if (name.rfind("PcaWithoutValidation/10000/2000/1/", 0) == 0)
                std::printf("PcaWithoutValidation, one thread / plain read of the matrix: %.1f\n", t / plain);
    }
};

} // namespace

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(ScorePass)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPass)->Unit(benchmark::kMillisecond);
BENCHMARK(DeflationPass)->Unit(benchmark::kMillisecond);
BENCHMARK(StartStep12)->Unit(benchmark::kMillisecond);
BENCHMARK(StartProduct)
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({13, 0})
    ->Args({13, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FmaPeak)->Unit(benchmark::kMillisecond);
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
BENCHMARK(PcaWithoutValidation)
    ->Args({10000, 2000, 1})
    ->Args({10000, 2000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

int main(int argc, char** argv)
{
    KeepFreedMemoryForReuse();
    return bench::RunBenchmarks<CPassReporter>(argc, argv);
}
