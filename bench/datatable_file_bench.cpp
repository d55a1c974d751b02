// Saving and loading a 10,000 x 2,000 data table against a plain sequential read of the same
// file. The load should stay within a small factor of the plain read.

#include "datatable/RawData.h"
#include "platform/File.h"
#include "platform/TempFiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSams = 10000;
constexpr int kVars = 2000;

std::string BenchPath()
{
    static std::string path =
        (std::filesystem::temp_directory_path() / "veltrane_datatable_bench.00D").string();
    return path;
}

std::string Label(char c, int n)
{
    std::string s(1, c);
    s.append(std::to_string(n));
    return s;
}

std::unique_ptr<CRawData> MakeBigTable()
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CNameList vn, sn;
    for (int v = 1; v <= kVars; ++v)
        vn.push_back(MakeName(Label('V', v)));
    for (int s = 1; s <= kSams; ++s)
        sn.push_back(MakeName(Label('S', s)));
    t->CreateMatrix(kVars, kSams, CVarProps(), CSamProps(), std::move(vn), std::move(sn));
    CMatrix* m = t->GetRawDataMatrix();
    m->SetDataStorage(MDS_MEMORY);
    float* p = m->GetDataBuf();
    for (size_t i = 0; i < size_t(kVars) * kSams; ++i)
        p[i] = float(i % 9973) * 0.5f;
    return t;
}

void RemoveFiles()
{
    std::string p = BenchPath();
    for (char c : {'D', 'P', 'L', 'T'}) {
        std::string q = p;
        q.back() = c;
        std::filesystem::remove(q);
    }
}

void BM_SaveTable(benchmark::State& state)
{
    auto t = MakeBigTable();
    for (auto _ : state)
        t->SaveToFile(BenchPath());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(BenchPath())));
}
BENCHMARK(BM_SaveTable)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadTableIntoMemory(benchmark::State& state)
{
    if (!std::filesystem::exists(BenchPath()))
        MakeBigTable()->SaveToFile(BenchPath());
    for (auto _ : state) {
        CRawData t;
        t.Initialize();
        t.FastLoadFromFile(BenchPath().c_str(), MDS_MEMORY, true, true, false);
        benchmark::DoNotOptimize(t.GetRawDataMatrix()->GetDataBuf());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(BenchPath())));
}
BENCHMARK(BM_LoadTableIntoMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainSequentialRead(benchmark::State& state)
{
    if (!std::filesystem::exists(BenchPath()))
        MakeBigTable()->SaveToFile(BenchPath());
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        plat::CFile f(BenchPath(), plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        size_t total = 0;
        for (size_t n; (n = f.Read(buf.data(), buf.size())) > 0;)
            total += n;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(BenchPath())));
}
BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveFiles();
    return 0;
}
