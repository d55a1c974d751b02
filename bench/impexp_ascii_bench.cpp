// Delimited text: importing a generated 10,000 x 2,000 CSV file into a new table against a plain
// loop that reads the same file and converts every item with std::from_chars; exporting the table
// against std::to_chars of the same numbers. The import should stay within 3x of its baseline.

#include "datatable/RawData.h"
#include "impexp/AsciiHandler.h"
#include "impexp/TableImportTarget.h"
#include "platform/File.h"
#include "platform/UserHooks.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSams = 10000;
constexpr int kVars = 2000;

/// Quiet hooks: the import's messages go nowhere.
class CQuiet : public plat::UserHooks {
public:
    int MessageBox(std::string_view, unsigned, unsigned) override { return plat::IDOK; }
};

std::string CsvPath()
{
    static std::string path = (std::filesystem::temp_directory_path() / "veltrane_impexp_bench.csv").string();
    return path;
}

float CellValue(size_t i)
{
    return float(i % 9973) * 0.25f - 100.0f;
}

void MakeCsv()
{
    static bool done = false;
    if (done)
        return;
    plat::CFile f(CsvPath(), plat::CFile::modeCreate | plat::CFile::modeWrite);
    std::string s;
    for (int v = 1; v <= kVars; ++v) {
        s.append(",V");
        s.append(std::to_string(v));
    }
    s.push_back('\n');
    char b[32];
    for (int r = 0; r < kSams; ++r) {
        s.push_back('S');
        s.append(std::to_string(r + 1));
        for (int v = 0; v < kVars; ++v) {
            auto res = std::to_chars(b, b + sizeof b, CellValue(size_t(r) * kVars + size_t(v)));
            s += ',';
            s.append(b, res.ptr);
        }
        s.push_back('\n');
        if (s.size() > (1 << 20)) {
            f.Write(s.data(), s.size());
            s.clear();
        }
    }
    f.Write(s.data(), s.size());
    f.Close();
    done = true;
}

void BM_ImportCsv(benchmark::State& state)
{
    MakeCsv();
    CQuiet quiet;
    plat::ScopedHooks scoped(quiet);
    CAsciiImpExpHandler h;
    CAsciiOptions o;
    o.bVarNames = o.bSamNames = true;
    for (auto _ : state) {
        plat::CFile f(CsvPath(), plat::CFile::modeRead);
        CTableImportTarget target;
        h.DoImport(&f, &target, o);
        auto t = target.TakeTable();
        benchmark::DoNotOptimize(t.get());
    }
}

void BM_ImportCsvBaseline(benchmark::State& state)
{
    MakeCsv();
    for (auto _ : state) {
        plat::CFile f(CsvPath(), plat::CFile::modeRead);
        std::vector<char> buf(1 << 16);
        std::vector<float> values;
        values.reserve(size_t(kSams) * kVars);
        std::string item;
        size_t n;
        while ((n = f.Read(buf.data(), buf.size())) > 0) {
            for (size_t i = 0; i < n; ++i) {
                char c = buf[i];
                if (c == ',' || c == '\n') {
                    float x;
                    if (std::from_chars(item.data(), item.data() + item.size(), x).ec == std::errc())
                        values.push_back(x);
                    item.clear();
                } else {
                    item += c;
                }
            }
        }
        benchmark::DoNotOptimize(values.data());
    }
}

std::unique_ptr<CRawData> g_table;

void BM_ExportCsv(benchmark::State& state)
{
    MakeCsv();
    CQuiet quiet;
    plat::ScopedHooks scoped(quiet);
    if (!g_table) {
        CAsciiImpExpHandler h;
        CAsciiOptions o;
        o.bVarNames = o.bSamNames = true;
        plat::CFile f(CsvPath(), plat::CFile::modeRead);
        CTableImportTarget target;
        h.DoImport(&f, &target, o);
        g_table = target.TakeTable();
    }
    CAsciiOptions o = CAsciiOptions::FileExportDefaults();
    for (auto _ : state) {
        plat::CMemFile out;
        CAsciiExpInterface w(emFileExport, "Ascii", &o);
        w.InitExport(&out, "", kSams, kVars, 0);
        CImpExpHandler::ExportCrossSet(*g_table, CSet(1, kSams), CSet(1, kVars), &w);
        w.ExitExport();
        benchmark::DoNotOptimize(out.GetLength());
    }
}

void BM_ExportCsvBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        plat::CMemFile out;
        std::string s;
        char b[32];
        for (int r = 0; r < kSams; ++r) {
            for (int v = 0; v < kVars; ++v) {
                float x = CellValue(size_t(r) * kVars + size_t(v));
                auto res = std::to_chars(b, b + sizeof b, double(x), std::chars_format::fixed, 7);
                s += ',';
                s.append(b, res.ptr);
            }
            s += "\r\n";
            if (s.size() > (1 << 16)) {
                out.Write(s.data(), s.size());
                s.clear();
            }
        }
        out.Write(s.data(), s.size());
        benchmark::DoNotOptimize(out.GetLength());
    }
}

BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportCsvBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportCsvBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
