// Loading a 15-variable full factorial (32,768 runs, one response) as a design, which rebuilds
// the points and binds every row by its notation, against loading the same file as a plain
// designed table. The design load should stay within 3x of the table load.

#include "design/DesignClasses.h"
#include "design/FullFactDsg.h"
#include "matrix/VarProps.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string BenchPath()
{
    static std::string path = (std::filesystem::temp_directory_path() / "veltrane_design_bench.00D").string();
    return path;
}

void MakeFile()
{
    RegisterDesignClasses();
    CVarPropsList props;
    std::vector<std::string> names;
    for (int i = 0; i < 15; ++i) {
        auto p = std::make_unique<CVarProps>();
        p->Initialize();
        p->SetVarType(VAR_DESIGNED);
        p->SetDataType(DT_CONTINUOUS);
        p->SetVarLevelType(VL_TWO_LEVEL);
        p->AddContLevel(-1.0f);
        p->AddContLevel(1.0f);
        props.push_back(std::move(p));
        names.push_back(std::string(1, char('A' + i)));
    }
    auto y = std::make_unique<CVarProps>();
    y->Initialize();
    y->SetVarType(VAR_RESPONSE);
    props.push_back(std::move(y));
    names.push_back("Y");
    CFullFactDsg d;
    d.Initialize();
    CRefPointList none;
    CVarProps dv;
    dv.Initialize();
    CSamProps ds;
    ds.Initialize();
    d.CreateFromScratch(props, names, dv, ds, 0, none, 1);
    d.Randomize({}, false, false);
    d.UpdatePredefinedSets();
    d.SaveToFile(BenchPath());
}

/// Writes the file once per run: a file left by an earlier build, or its companions, need not
/// load with this one.
void Prepare()
{
    static const bool made = [] {
        std::filesystem::path main = BenchPath();
        for (const char* ext : {".00D", ".00L", ".00P", ".00T"})
            std::filesystem::remove(main.replace_extension(ext));
        MakeFile();
        return true;
    }();
    (void)made;
}

void BM_LoadAsDesign(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) {
        CFullFactDsg d;
        d.Initialize();
        d.FastLoadFromFile(BenchPath().c_str(), MDS_MEMORY, true, true, false);
        benchmark::DoNotOptimize(d.GetNumUnallocSamples());
    }
}
BENCHMARK(BM_LoadAsDesign)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadAsDesignedTable(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) {
        CRawDesignData t;
        t.Initialize();
        t.FastLoadFromFile(BenchPath().c_str(), MDS_MEMORY, true, true, false);
        benchmark::DoNotOptimize(t.GetNumSam());
    }
}
BENCHMARK(BM_LoadAsDesignedTable)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
