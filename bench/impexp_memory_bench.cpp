// Peak memory of a delimited-text import: a 5,000 x 5,000 CSV (about 200 MB) imported into a new
// table, the process's peak resident size (getrusage) against the 100 MB float table it makes.
// The aim is a peak of at most 2.5 times the float table. Run it alone (the peak is per process);
// the long line runs first and shows its own peak. The tall table (6.2 million named samples of
// five decimals) shows its own peak only when run alone:
// --benchmark_filter=BM_ImportTallTablePeakMemory.

#include "datatable/RawData.h"
#include "impexp/AsciiHandler.h"
#include "impexp/TableImportTarget.h"
#include "platform/File.h"
#include "platform/UserHooks.h"

#include "ChunkedText.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <charconv>
#include <filesystem>
#include <string>

namespace {

constexpr int kSams = 5000;
constexpr int kVars = 5000;

class CQuiet : public plat::UserHooks {
public:
    int MessageBox(std::string_view, unsigned, unsigned) override { return plat::IDOK; }
};

std::string CsvPath()
{
    static std::string path = (std::filesystem::temp_directory_path() / "veltrane_memory_bench.csv").string();
    return path;
}

void MakeCsv()
{
    bench::CChunkedText file(CsvPath());
    std::string& s = file.Text();
    char b[32];
    for (int r = 0; r < kSams; ++r) {
        for (int v = 0; v < kVars; ++v) {
            const float x = float((size_t(r) * kVars + size_t(v)) % 99991) * 0.125f - 1000.0f;
            auto res = std::to_chars(b, b + sizeof b, x);
            if (v)
                s += ',';
            s.append(b, res.ptr);
        }
        s.push_back('\n');
        file.Grown();
    }
    file.Close();
}

double PeakResidentBytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) * 1024.0;
}

void BM_ImportCsvPeakMemory(benchmark::State& state)
{
    MakeCsv();
    CQuiet quiet;
    plat::ScopedHooks scoped(quiet);
    const double dBefore = PeakResidentBytes();
    double dFile = 0;
    for (auto _ : state) {
        plat::CFile f(CsvPath(), plat::CFile::modeRead);
        dFile = double(f.GetLength());
        CAsciiImpExpHandler h;
        CAsciiOptions o;
        CTableImportTarget target;
        h.DoImport(&f, &target, o);
        auto t = target.TakeTable();
        benchmark::DoNotOptimize(t.get());
        if (!t || t->GetNumVar() != kVars || t->GetNumSam() != kSams)
            state.SkipWithError("the import did not make the 5000 x 5000 table");
    }
    const double dTable = double(kSams) * kVars * sizeof(float);
    const double dPeak = PeakResidentBytes();
    state.counters["file_MB"] = dFile / 1e6;
    state.counters["table_MB"] = dTable / 1e6;
    state.counters["peak_MB"] = dPeak / 1e6;
    state.counters["peak_over_table"] = dPeak / dTable;
    state.counters["growth_over_table"] = (dPeak - dBefore) / dTable;
    std::filesystem::remove(CsvPath());
}

/// One line of 500 million items (1 GB): the import either makes the one-row table within the
/// same bound or refuses it, and never grows far past the file. It runs first, so that the peak
/// it shows is its own.
void BM_ImportLongLinePeakMemory(benchmark::State& state)
{
    constexpr size_t kItems = 500'000'000;
    const double dBefore = PeakResidentBytes();
    {
        bench::CChunkedText file(CsvPath());
        std::string& s = file.Text();
        for (size_t i = 0; i < kItems; ++i) {
            s += i ? ",1" : "1";
            file.Grown();
        }
        s.push_back('\n');
        file.Close();
    }
    CQuiet quiet;
    plat::ScopedHooks scoped(quiet);
    bool bMade = false;
    for (auto _ : state) {
        plat::CFile f(CsvPath(), plat::CFile::modeRead);
        CAsciiImpExpHandler h;
        CAsciiOptions o;
        CTableImportTarget target;
        h.DoImport(&f, &target, o);
        auto t = target.TakeTable();
        bMade = t != nullptr;
        benchmark::DoNotOptimize(t.get());
    }
    const double dTable = double(kItems) * sizeof(float);
    state.counters["made"] = bMade ? 1 : 0;
    state.counters["peak_MB"] = PeakResidentBytes() / 1e6;
    state.counters["peak_over_table"] = PeakResidentBytes() / dTable;
    state.counters["growth_MB"] = (PeakResidentBytes() - dBefore) / 1e6;
    std::filesystem::remove(CsvPath());
}

/// 6.2 million samples with names, five decimals each, under a names line: what the table's
/// sample names and records take beside its values.
void BM_ImportTallTablePeakMemory(benchmark::State& state)
{
    constexpr int kRows = 6'200'000;
    constexpr int kCols = 5;
    {
        bench::CChunkedText file(CsvPath());
        std::string& s = file.Text();
        s = "Sample,Mass,Density,pH,Ash,Water\n";
        char b[32];
        for (int r = 0; r < kRows; ++r) {
            s += "P";
            s += std::to_string(r + 1);
            for (int v = 0; v < kCols; ++v) {
                const float x = float((size_t(r) * kCols + size_t(v)) % 99991) * 0.125f + 0.5f;
                auto res = std::to_chars(b, b + sizeof b, x, std::chars_format::fixed, 3);
                s += ',';
                s.append(b, res.ptr);
            }
            s.push_back('\n');
            file.Grown();
        }
        file.Close();
    }
    CQuiet quiet;
    plat::ScopedHooks scoped(quiet);
    const double dBefore = PeakResidentBytes();
    for (auto _ : state) {
        plat::CFile f(CsvPath(), plat::CFile::modeRead);
        CAsciiImpExpHandler h;
        CAsciiOptions o;
        o.bVarNames = o.bSamNames = true;
        CTableImportTarget target;
        h.DoImport(&f, &target, o);
        auto t = target.TakeTable();
        benchmark::DoNotOptimize(t.get());
        if (!t || t->GetNumVar() != kCols || t->GetNumSam() != kRows)
            state.SkipWithError("the import did not make the 6,200,000 x 5 table");
    }
    state.counters["table_MB"] = double(kRows) * kCols * sizeof(float) / 1e6;
    state.counters["peak_MB"] = PeakResidentBytes() / 1e6;
    state.counters["growth_MB"] = (PeakResidentBytes() - dBefore) / 1e6;
    std::filesystem::remove(CsvPath());
}

BENCHMARK(BM_ImportLongLinePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportCsvPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportTallTablePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
