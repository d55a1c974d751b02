// The program's own costs of an analysis run. A PCA of a 40 x 100 table with 20 components, once
// with leverage correction and once with full cross validation, run two ways on the same data:
//
//   Program  the application core's DoAnalysis with the PCA calculator (its calibration status
//            model, result matrices and object warnings), a headless progress window and hooks
//            that cost what the wxWidgets ones cost in the real window: one message pump (a
//            wxYield with its idle pass) about 300 us, one repaint of the progress window about
//            400 us. As the wx window does, the headless one repaints a change at the next pump.
//   Engine   the engine driver's run: the calibration into a plain result store with the
//            engine's headless progress dialog.
//
// Before the runs, each case checks that the program stored every result matrix with the same
// bytes as the engine. The paired cases run the two by turns and give the medians of each side;
// the summary prints the ratio program / engine of each case, paired (aim: at most 1.2) and from
// the separate runs. Counters of the program runs: pumps and repaints per run.

#include "appcore/AppCore.h"
#include "appcore/ResDataRun.h"
#include "calc/CalibrationCalc.h"
#include "engine/Calibrat.h"
#include "engine/EngineHost.h"
#include "engine/ResultStore.h"
#include "kernels/LargeBlocks.h"
#include "matrix/Matrix.h"
#include "matrix/ObjectWarnLimits.h"
#include "platform/UserHooks.h"
#include "support/ContinuousTable.h"

#include "TimesReporter.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSamples = 40, kVars = 100, kPCs = 20;
constexpr auto kPumpCost = std::chrono::microseconds(300);
constexpr auto kRepaintCost = std::chrono::microseconds(400);

void Spin(std::chrono::microseconds d)
{
    const auto end = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < end) {
    }
}

/// 40 x 100, column-major: five latent directions of falling variance plus noise.
const std::vector<float>& Values()
{
    static const std::vector<float> v = [] {
        std::mt19937 gen(7);
        std::normal_distribution<double> g(0.0, 1.0);
        std::vector<double> t(kSamples * 5), p(kVars * 5);
        for (double& d : t)
            d = g(gen);
        for (double& d : p)
            d = g(gen);
        std::vector<float> x(static_cast<size_t>(kSamples) * kVars);
        for (int32_t j = 0; j < kVars; ++j)
            for (int32_t i = 0; i < kSamples; ++i) {
                double s = 0.1 * g(gen), f = 1.0;
                for (int32_t c = 0; c < 5; ++c, f *= 0.7)
                    s += t[size_t(i + c * kSamples)] * p[size_t(j + c * kVars)] * f;
                x[size_t(i) + size_t(j) * kSamples] = static_cast<float>(s);
            }
        return x;
    }();
    return v;
}

// ---- the program's run -------------------------------------------------------------------------

struct SCounts {
    int64_t pumps = 0, repaints = 0;
};

/// What a wx pump runs besides the native events: the calls queued for the next turn.
class CPendingCalls {
public:
    void Post(std::function<void()> f) { m_calls.push_back(std::move(f)); }
    void Run()
    {
        std::vector<std::function<void()>> calls;
        calls.swap(m_calls);
        for (auto& f : calls)
            f();
    }

private:
    std::vector<std::function<void()>> m_calls;
};

/// The progress window without a window, doing what the wx one does for its model: a change is
/// shown at the next pump; the choice waits for a repaint first.
class CHeadlessProgressWindow : public IProgressView {
public:
    CHeadlessProgressWindow(CProgressDlgModel& model, SCounts& counts, CPendingCalls& pending)
        : m_model(model), m_counts(counts), m_pending(pending)
    {}
    void OnModelChanged() override
    {
        if (m_bPending)
            return;
        m_bPending = true;
        m_pending.Post([this] {
            m_bPending = false;
            Repaint();
        });
    }
    void WaitForChoice() override
    {
        Repaint();
        m_model.OnAbort(); // View
    }

private:
    void Repaint()
    {
        ++m_counts.repaints;
        m_texts.clear();
        m_texts.push_back(m_model.m_sDataTableLine);
        if (auto* c = dynamic_cast<CCalStatusModel*>(&m_model)) {
            m_texts.push_back(c->m_sStatusLine);
            m_texts.push_back(c->m_sIterLine);
            if (m_nClears != c->m_nStatusListClears)
                m_lines.clear();
            m_nClears = c->m_nStatusListClears;
            for (size_t i = m_lines.size(); i < c->m_statusLines.size(); ++i)
                m_lines.push_back(c->m_statusLines[i]);
        }
        Spin(kRepaintCost);
    }
    CProgressDlgModel& m_model;
    SCounts& m_counts;
    CPendingCalls& m_pending;
    bool m_bPending = false;
    std::vector<std::string> m_texts, m_lines;
    int32_t m_nClears = -1;
};

/// Hooks whose pump runs the queued calls and costs what a wxYield costs; every question is
/// answered Yes.
class CWxLikeHooks : public plat::UserHooks {
public:
    explicit CWxLikeHooks(SCounts& counts) : m_counts(counts) {}
    void PumpMessages() override
    {
        ++m_counts.pumps;
        pending.Run();
        Spin(kPumpCost);
    }
    int MessageBox(std::string_view, unsigned, unsigned) override { return plat::IDYES; }
    CPendingCalls pending;

private:
    SCounts& m_counts;
};

class CBenchCore : public CVeltraneCore {
public:
    CBenchCore(SCounts& counts, CPendingCalls& pending)
        : CVeltraneCore(50, false), m_counts(counts), m_pending(pending)
    {}
    void CreateProgressWindow(CProgressDlgModel& dlg) override
    {
        m_window = std::make_unique<CHeadlessProgressWindow>(dlg, m_counts, m_pending);
        dlg.SetView(m_window.get());
    }
    void DestroyProgressWindow(CProgressDlgModel& dlg) override
    {
        dlg.SetView(nullptr);
        m_window.reset();
    }

private:
    SCounts& m_counts;
    CPendingCalls& m_pending;
    std::unique_ptr<CHeadlessProgressWindow> m_window;
};

class CManager : public CAnalInfoManager {
public:
    CManager(CRunResult& r, CData& raw) : m_r(r)
    {
        m_pRawData = &raw;
        m_sRawDataName = "x40";
    }
    CRunResult* GetResData() override { return &m_r; }
    CSet GetSamSet() override { return CSet(1, kSamples); }
    CSet GetXVarSet() override { return CSet(1, kVars); }
    int LaunchAnalysisDialog() override { return plat::IDOK; }

private:
    CRunResult& m_r;
};

std::unique_ptr<CRawData> Table(bool bCross)
{
    auto t = test::ContinuousTable(test::Numbered("V", kVars), kSamples, Values());
    t->SetupVarDataBufs();
    if (bCross)
        for (int32_t i = 0; i < kSamples; ++i)
            t->GetSamPropsList()[size_t(i)]->SetCrossValSegment(i + 1);
    return t;
}

/// The calculator as the PCA set-up hands it over.
std::unique_ptr<CResPCACalc> Calculator(CRawData& table, bool bCross)
{
    auto calc = std::make_unique<CResPCACalc>();
    calc->Initialize();
    calc->GetDataSetInfo().SetRawData(table);
    CModel& m = calc->GetModel();
    m.SetCalibrationMethod(CM_PCA);
    m.SetNumPCs(kPCs);
    m.SetCenteringMethod(MC_MEAN);
    m.SetValidationMethod(bCross ? VAL_METHOD_CROSS : VAL_METHOD_LEVERAGE);
    m.SetSegmentSelection(bCross ? SS_FULL : 0);
    m.SetNumCVS(bCross ? kSamples : 0);
    m.SetNumCalSam(kSamples);
    calc->SetWarningsOn(true);
    calc->GetObjectWarnLimits() = table.GetObjectWarnLimits();
    return calc;
}

/// One run of the program; the calculator is the finished result.
std::unique_ptr<CResPCACalc> ProgramRun(CRawData& table, bool bCross, SCounts& counts)
{
    CWxLikeHooks hooks(counts);
    plat::ScopedHooks scoped(hooks);
    CBenchCore core(counts, hooks.pending);
    pAppCore = &core;
    auto calc = Calculator(table, bCross);
    CResDataRun run(*calc);
    CManager manager(run, table);
    core.DoAnalysis(&manager);
    pAppCore = nullptr;
    if (manager.m_nRunStatus == 0)
        calc.reset();
    return calc;
}

// ---- the engine driver's run -------------------------------------------------------------------

std::unique_ptr<test::CResultStore> EngineRun(bool bCross)
{
    const std::vector<float>& x = Values();
    std::vector<int32_t> codes(kSamples, 1), wc(kVars, WC_CONSTANT);
    if (bCross)
        for (int32_t i = 0; i < kSamples; ++i)
            codes[size_t(i)] = i + 1;
    std::vector<float> wa(kVars, 1.0f), wb(kVars, 0.0f);
    const CObjectWarnLimits limits;
    auto store = std::make_unique<test::CResultStore>(FTC_RES_PCA);
    store->m_nMainX = kVars;
    CEngineProgressDlg dlg;
    dlg.m_nSegments = bCross ? kSamples : 0;
    int32_t kept = 0, suggested = 0, status = -1;
    {
        CEngineRun run(store.get(), &dlg);
        CALIBRAT(x.data(), nullptr, kVars, kVars, 0, kSamples, limits.GetLimits(), MC_MEAN, CAL_PCA,
                 bCross ? VAL_CROSS : VAL_LEVERAGE, 0, bCross ? kSamples : 0, codes.data(), kPCs, kept,
                 suggested, wc.data(), wa.data(), wb.data(), wc.data(), wa.data(), wb.data(), 1, 0, nullptr,
                 nullptr, 0, -1, status);
    }
    if (status != 0)
        store.reset();
    return store;
}

/// Every matrix the engine stored (but X, of which the result keeps only added columns) holds
/// the same bytes in the program's result.
std::string Compare(CResPCACalc& calc, const test::CResultStore& store)
{
    for (const auto& [id, planes] : store.matrices) {
        if (id == 1)
            continue;
        const CMatrix* m = calc.FindResultMatrix(id);
        if (!m)
            return "matrix " + std::to_string(id) + " is missing";
        for (const auto& [plane, block] : planes)
            for (int32_t c = 0; c < block.cols; ++c)
                for (int32_t r = 0; r < block.rows; ++r) {
                    const float a = block.at(r, c);
                    const float b = m->GetValue(m->GetStartCol() + c, m->GetStartRow() + r,
                                                m->GetDepth() == 1 ? m->GetStartPln() : plane);
                    if (std::memcmp(&a, &b, sizeof a) != 0)
                        return "matrix " + std::to_string(id) + " differs at (" + std::to_string(r) + ", " +
                               std::to_string(c) + ")";
                }
    }
    return {};
}

/// Before any timing: the program's run and the engine's store the same bytes; else the
/// benchmark is skipped with the reason.
bool SameRuns(benchmark::State& state, CRawData& table, bool bCross)
{
    SCounts counts;
    auto calc = ProgramRun(table, bCross, counts);
    auto store = EngineRun(bCross);
    if (!calc || !store) {
        state.SkipWithError("a calibration failed");
        return false;
    }
    if (const std::string diff = Compare(*calc, *store); !diff.empty()) {
        state.SkipWithError(diff.c_str());
        return false;
    }
    return true;
}

void Program(benchmark::State& state, bool bCross)
{
    auto table = Table(bCross);
    if (!SameRuns(state, *table, bCross))
        return;
    SCounts counts;
    int64_t runs = 0;
    for (auto _ : state) {
        auto calc = ProgramRun(*table, bCross, counts);
        benchmark::DoNotOptimize(calc.get());
        ++runs;
    }
    state.counters["pumps"] = static_cast<double>(counts.pumps) / static_cast<double>(runs);
    state.counters["repaints"] = static_cast<double>(counts.repaints) / static_cast<double>(runs);
}

void Engine(benchmark::State& state, bool bCross)
{
    for (auto _ : state) {
        auto store = EngineRun(bCross);
        if (!store)
            state.SkipWithError("the calibration failed");
        benchmark::DoNotOptimize(store.get());
    }
}

/// The engine's and the program's runs by turns (the order changing from turn to turn), each
/// timed by itself, so that both meet the same load: the medians of each side and their ratio.
/// The same check of the stored bytes as Program before the runs.
void Paired(benchmark::State& state, bool bCross)
{
    auto table = Table(bCross);
    if (!SameRuns(state, *table, bCross))
        return;
    using clock = std::chrono::steady_clock;
    std::vector<double> engine, program;
    SCounts counts;
    for (auto _ : state) {
        const bool bEngineFirst = engine.size() % 2 == 0;
        double te = 0.0, tp = 0.0;
        for (int k = 0; k < 2; ++k) {
            const auto t0 = clock::now();
            if ((k == 0) == bEngineFirst) {
                auto store = EngineRun(bCross);
                benchmark::DoNotOptimize(store.get());
                te = std::chrono::duration<double>(clock::now() - t0).count();
            } else {
                auto calc = ProgramRun(*table, bCross, counts);
                benchmark::DoNotOptimize(calc.get());
                tp = std::chrono::duration<double>(clock::now() - t0).count();
            }
        }
        engine.push_back(te);
        program.push_back(tp);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double me = median(engine), mp = median(program);
    state.counters["engine_ms"] = me * 1e3;
    state.counters["program_ms"] = mp * 1e3;
    state.counters["ratio"] = me > 0 ? mp / me : 0.0;
}

void PairedLeverage(benchmark::State& s)
{
    Paired(s, false);
}
void PairedCross(benchmark::State& s)
{
    Paired(s, true);
}

void ProgramLeverage(benchmark::State& s)
{
    Program(s, false);
}
void EngineLeverage(benchmark::State& s)
{
    Engine(s, false);
}
void ProgramCross(benchmark::State& s)
{
    Program(s, true);
}
void EngineCross(benchmark::State& s)
{
    Engine(s, true);
}

/// The console report, then the ratios program / engine: of the paired runs (the medians of turns
/// taken by both under the same load), and of the separate runs.
class CRatioReporter : public bench::CTimesReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        CTimesReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (const auto it = r.counters.find("ratio"); !r.error_occurred && it != r.counters.end())
                m_paired[r.benchmark_name().substr(0, r.benchmark_name().find('/'))] = it->second;
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const std::string c : {"Leverage", "Cross"}) {
            if (const auto q = m_paired.find("Paired" + c); q != m_paired.end())
                std::printf("ratio program / engine, %s, paired turns: %.2f (aim: at most 1.2)\n", c.c_str(),
                            q->second);
            PrintRatio("Program" + c, "Engine" + c,
                       ("ratio program / engine, " + c + ", separate runs").c_str());
        }
    }

private:
    std::map<std::string, double> m_paired;
};

} // namespace

BENCHMARK(PairedLeverage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(41);
BENCHMARK(PairedCross)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(21);
BENCHMARK(EngineLeverage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ProgramLeverage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EngineCross)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ProgramCross)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    KeepFreedMemoryForReuse();
    return bench::RunBenchmarks<CRatioReporter>(argc, argv);
}
