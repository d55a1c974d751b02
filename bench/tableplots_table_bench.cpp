// The measured-and-predicted table of a PLS1 result of 100,000 samples: reading the plot from the
// result, filling the table model and formatting its cells (again, and the first time, when the
// block of sample names is read anew), against copying the value columns it shows with
// CMatrix::CopyToArray and against reading the sample names it shows (as texts, and as the shared
// block); and sorting the table by a value column against std::stable_sort of the same floats.

#include "calc/CalibrationCalc.h"
#include "datatable/RawData.h"
#include "engine/EngineHost.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "matrix/NameList.h"
#include "matrix/VarProps.h"
#include "plotting/DocData.h"
#include "results/ResPxxData.h"
#include "sets/Set.h"
#include "support/ContinuousTable.h"
#include "tableplots/PlotChoices.h"
#include "tableplots/ResultTableLayouts.h"
#include "tableplots/ResultTables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSamples = 100000, kX = 4;

/// A table of kSamples samples, kX X-variables and one response made from them.
std::unique_ptr<CRawData> MakeTable()
{
    std::vector<std::string> vars;
    for (int v = 1; v <= kX; ++v)
        vars.push_back("x" + std::to_string(v));
    vars.push_back("y");
    auto t = test::ContinuousTable(vars, kSamples);
    CMatrix* m = t->GetRawDataMatrix();
    for (int s = 1; s <= kSamples; ++s) {
        float y = 0.0f;
        for (int v = 1; v <= kX; ++v) {
            const float x = float(std::sin(0.001 * s * v) + 0.3 * std::cos(0.7 * s + v));
            m->SetValue(x, v, s, m->GetStartPln());
            y += float(v) * x;
        }
        m->SetValue(y + 0.01f * float(s % 7), kX + 1, s, m->GetStartPln());
    }
    t->SetupVarDataBufs();
    return t;
}

struct SFixture {
    SFixture()
    {
        RegisterResultClasses();
        RegisterCalibrationResultClasses();
        table = MakeTable();
        auto c = std::make_unique<CResPLS1Calc>();
        c->Initialize();
        c->GetModel().SetCalibrationMethod(CM_PLS1);
        c->GetModel().SetNumPCs(2);
        c->GetModel().SetCenteringMethod(MC_MEAN);
        c->GetModel().SetValidationMethod(VAL_METHOD_LEVERAGE);
        c->SetWarningsInMemory(true);
        c->InitAnalysis(table.get(), CSet("1-" + std::to_string(kSamples)), CSet("1-" + std::to_string(kX)),
                        CSet(std::to_string(kX + 1)), CSet(), CSet(), CSet(), CSet());
        bool ok = false;
        {
            CEngineRun run(c.get(), nullptr);
            ok = c->RunAnalysis();
        }
        c->ExitAnalysis(ok);
        result = std::move(c);
        doc.m_pResData = result.get();
        doc.m_nDocumentType = PM_PREDEFINED;
        tableplots::SetSelYVar(doc, 1);
        tableplots::SetSelPC(doc, 2);
    }
    std::unique_ptr<CRawData> table;
    std::unique_ptr<CResData> result;
    CDocData doc;
};

SFixture& Fixture()
{
    static SFixture f;
    return f;
}

/// The measured-and-predicted table of the fixture's result, built as the viewer builds it.
void BuildMeasPredTable(SFixture& f)
{
    CMeasPredPlot plot;
    plot.Initialize(&f.doc, 0);
    std::list<CPlot*> plots{&plot};
    CMeasPredLayout layout;
    layout.Init(nullptr, &f.doc, &plots, nullptr);
    const CViewerTable& t = layout.GetTable();
    benchmark::DoNotOptimize(t.GetCellText(kSamples - 1, 2));
}

void BM_MeasPredTableBuild(benchmark::State& state)
{
    SFixture& f = Fixture();
    for (auto _ : state) {
        BuildMeasPredTable(f);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_MeasPredTableBuild)->Unit(benchmark::kMillisecond);

/// The same build when no block of the names is kept from an earlier build (the first table of a
/// result, or the first after any name was made or changed).
void BM_MeasPredTableFirstBuild(benchmark::State& state)
{
    SFixture& f = Fixture();
    for (auto _ : state) {
        state.PauseTiming();
        benchmark::DoNotOptimize(CName("a new name").GetName().data());
        state.ResumeTiming();
        BuildMeasPredTable(f);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_MeasPredTableFirstBuild)->Unit(benchmark::kMillisecond);

/// Every value column the table shows (measured and predicted response, its standard error where the
/// result has one, the X-variables), each copied with CMatrix::CopyToArray. The targets are made once:
/// a fresh array can land a few bytes past its source modulo the page size (where a freed block of an
/// earlier case lies), and the copy then runs at a fraction of its speed from 4K aliasing of its loads
/// on its stores. That measures where malloc put a block, not the copy.
void BM_CopyTableColumns(benchmark::State& state)
{
    SFixture& f = Fixture();
    struct SColumn {
        const CMatrix* m;
        int32_t nPln;
        CSet col;
    };
    std::vector<SColumn> cols{{f.result->FindResultMatrix(midYRAW), 0, CSet("1")},
                              {f.result->FindResultMatrix(midYPREDCAL), 2, CSet("1")}};
    if (const CMatrix* e = f.result->FindResultMatrix(midYPREDSTDERR))
        cols.push_back({e, 2, CSet("1")});
    for (int v = 1; v <= kX; ++v)
        cols.push_back({f.result->FindResultMatrix(midXRAW), 0, CSet(std::to_string(v))});
    std::vector<CFloatArray> targets(cols.size());
    for (auto _ : state) {
        for (size_t k = 0; k < cols.size(); ++k) {
            cols[k].m->CopyToArray(&targets[k], cols[k].nPln, nullptr, &cols[k].col);
            benchmark::DoNotOptimize(targets[k].GetBuffer());
        }
    }
    state.counters["columns"] = double(cols.size());
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_CopyTableColumns)->Unit(benchmark::kMillisecond);

/// The sample names the table shows, read from the result once into a vector of texts (as the
/// table's plot reads them).
void BM_CopyRowNames(benchmark::State& state)
{
    SFixture& f = Fixture();
    const std::unique_ptr<CMatrixInfo> mi = f.result->GetResultMatrixInfo(midXRAW);
    const int32_t first = mi->GetMatrix().GetStartRow();
    for (auto _ : state) {
        std::vector<std::string> names(kSamples);
        mi->CopyRowNames(first, kSamples, names.data());
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_CopyRowNames)->Unit(benchmark::kMillisecond);

/// The same names as one shared block, as the table's plot takes them (kept from the last read).
void BM_RowNameBlock(benchmark::State& state)
{
    SFixture& f = Fixture();
    const std::unique_ptr<CMatrixInfo> mi = f.result->GetResultMatrixInfo(midXRAW);
    const int32_t first = mi->GetMatrix().GetStartRow();
    for (auto _ : state) {
        const std::shared_ptr<const CNameBlock> names = mi->RowNameBlock(first, kSamples);
        benchmark::DoNotOptimize(names.get());
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_RowNameBlock)->Unit(benchmark::kMillisecond);

void BM_SortTableByValue(benchmark::State& state)
{
    SFixture& f = Fixture();
    CMeasPredPlot plot;
    plot.Initialize(&f.doc, 0);
    std::list<CPlot*> plots{&plot};
    CMeasPredLayout layout;
    layout.Init(nullptr, &f.doc, &plots, nullptr);
    CViewerTable& t = layout.GetTable();
    for (auto _ : state) {
        state.PauseTiming();
        t.Sort(0, SORT_FIRST);
        state.ResumeTiming();
        t.Sort(2, SORT_FIRST);
        benchmark::DoNotOptimize(t.GetRowName(0));
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_SortTableByValue)->Unit(benchmark::kMillisecond);

void BM_StableSortFloats(benchmark::State& state)
{
    SFixture& f = Fixture();
    CMeasPredPlot plot;
    plot.Initialize(&f.doc, 0);
    std::vector<float> base(kSamples);
    for (int i = 0; i < kSamples; ++i)
        base[size_t(i)] = plot.PredMeasTab(i, 1);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<float> v = base;
        state.ResumeTiming();
        std::stable_sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_StableSortFloats)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
