// Delimited text: importing a generated 10,000 x 2,000 CSV file into a new table against a plain
// scan of the same bytes (memchr for the line ends and the delimiters, std::from_chars straight
// into floats), which must give the table's floats before the import is timed; exporting the table
// against std::to_chars of the same numbers, whose texts the export's numbers must be before it is
// timed. The import should stay within 2x of its baseline.
//
// Blank-aligned text: a generated table of about 100 MB, 8-character sample names and ten numbers
// in fields of 10, once in clean columns and once with blank fields (missing values): the look at
// its blanks (LookAtBlanks, every line of the text) against a plain read of the same bytes, the
// import dialog's proposal (which looks), and the import with the proposal's options, whose
// table must hold the written values before anything is timed.

#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "impexp/AsciiDialogs.h"
#include "impexp/AsciiHandler.h"
#include "impexp/FixedWidth.h"
#include "impexp/TableImportTarget.h"
#include "platform/File.h"
#include "platform/UserHooks.h"

#include "ChunkedText.h"
#include "TableCheck.h"
#include "TimesReporter.h"
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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
    bench::CChunkedText file(CsvPath());
    std::string& s = file.Text();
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
        file.Grown();
    }
    file.Close();
    done = true;
}

/// The values of the file as a plain scan reads them: the lines found by memchr, the items of a
/// line by memchr for the delimiter, each number (past the header line and the first field of a
/// line, the sample name) converted by std::from_chars straight into a float; the file read in
/// blocks, a line cut by a block's end carried to the next. Row by row.
std::vector<float> ScanCsv()
{
    plat::CFile f(CsvPath(), plat::CFile::modeRead);
    std::vector<float> values;
    values.reserve(size_t(kSams) * kVars);
    std::vector<char> buf(size_t(1) << 20);
    size_t have = 0, n;
    bool header = true;
    while ((n = f.Read(buf.data() + have, buf.size() - have)) > 0) {
        have += n;
        const char* p = buf.data();
        const char* end = buf.data() + have;
        while (const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))) {
            if (header) {
                header = false;
            } else {
                const char* q = static_cast<const char*>(std::memchr(p, ',', size_t(eol - p)));
                while (q && q < eol) {
                    const char* item = q + 1;
                    q = static_cast<const char*>(std::memchr(item, ',', size_t(eol - item)));
                    float x = 0.0f;
                    std::from_chars(item, q ? q : eol, x);
                    values.push_back(x);
                }
            }
            p = eol + 1;
        }
        have = size_t(end - p);
        std::memmove(buf.data(), p, have);
        if (have == buf.size())
            buf.resize(buf.size() * 2);
    }
    return values;
}

/// The table of one import of the file.
std::unique_ptr<CRawData> ImportCsv()
{
    CAsciiImpExpHandler h;
    CAsciiOptions o;
    o.bVarNames = o.bSamNames = true;
    plat::CFile f(CsvPath(), plat::CFile::modeRead);
    CTableImportTarget target;
    h.DoImport(&f, &target, o);
    return target.TakeTable();
}

/// Whether the table holds the scan's floats (the same bytes, sample by sample, variable by
/// variable), and its size is the file's; the reason when not.
std::string SameTable(const CRawData* t, const std::vector<float>& values)
{
    return bench::TableHolds(t, values, kSams, kVars);
}

/// Before the runs, the import must give the table of the plain scan.
void BM_ImportCsv(benchmark::State& state)
{
    MakeCsv();
    CQuiet quiet;
    plat::ScopedHooks scoped(quiet);
    if (const std::string diff = SameTable(ImportCsv().get(), ScanCsv()); !diff.empty()) {
        state.SkipWithError(diff.c_str());
        return;
    }
    for (auto _ : state) {
        auto t = ImportCsv();
        benchmark::DoNotOptimize(t.get());
    }
}

void BM_ImportCsvBaseline(benchmark::State& state)
{
    MakeCsv();
    for (auto _ : state) {
        std::vector<float> values = ScanCsv();
        benchmark::DoNotOptimize(values.data());
    }
}

std::unique_ptr<CRawData> g_table;

/// One export of the table into memory, as the file export writes it.
std::string ExportCsv(const CRawData& table)
{
    CAsciiOptions o = CAsciiOptions::FileExportDefaults();
    plat::CMemFile out;
    CAsciiExpInterface w(emFileExport, "Ascii", &o);
    w.InitExport(&out, "", kSams, kVars, 0);
    CImpExpHandler::ExportCrossSet(table, CSet(1, kSams), CSet(1, kVars), &w);
    w.ExitExport();
    std::string text(size_t(out.GetLength()), '\0');
    out.SeekToBegin();
    out.Read(text.data(), text.size());
    return text;
}

/// Whether the export's numbers are the texts to_chars gives the table's floats (past the header
/// line and each line's first field, the sample name): the reason when not.
std::string SameNumbers(const std::string& text, const CRawData& t)
{
    const CMatrix* m = t.GetRawDataMatrix();
    const char* p = text.data();
    const char* end = p + text.size();
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    char b[32];
    for (int r = 0; r < kSams; ++r) {
        if (!eol)
            return "the export has fewer lines than the table has samples";
        p = eol + 1;
        eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* lineEnd = eol ? (eol > p && eol[-1] == '\r' ? eol - 1 : eol) : end;
        const char* q = static_cast<const char*>(std::memchr(p, ',', size_t(lineEnd - p)));
        for (int v = 0; v < kVars; ++v) {
            if (!q)
                return "line " + std::to_string(r + 2) + " of the export has fewer numbers than the table";
            const char* item = q + 1;
            q = static_cast<const char*>(std::memchr(item, ',', size_t(lineEnd - item)));
            const float x = m->GetValue(m->GetStartCol() + v, m->GetStartRow() + r, m->GetStartPln());
            const auto res = std::to_chars(b, b + sizeof b, x);
            if (std::string_view(item, size_t((q ? q : lineEnd) - item)) !=
                std::string_view(b, size_t(res.ptr - b)))
                return "the export's number at sample " + std::to_string(r + 1) + ", variable " +
                       std::to_string(v + 1) + " is not to_chars' text of the table's float";
        }
    }
    return {};
}

/// Before the runs, the export's numbers must be the baseline's texts of the table's floats.
void BM_ExportCsv(benchmark::State& state)
{
    MakeCsv();
    CQuiet quiet;
    plat::ScopedHooks scoped(quiet);
    if (!g_table)
        g_table = ImportCsv();
    if (const std::string diff = SameNumbers(ExportCsv(*g_table), *g_table); !diff.empty()) {
        state.SkipWithError(diff.c_str());
        return;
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

/// The same numbers as to_chars writes them (the shortest text that reads back as the float),
/// comma before each, a line a sample.
void BM_ExportCsvBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        plat::CMemFile out;
        std::string s;
        char b[32];
        for (int r = 0; r < kSams; ++r) {
            for (int v = 0; v < kVars; ++v) {
                const float x = CellValue(size_t(r) * kVars + size_t(v));
                auto res = std::to_chars(b, b + sizeof b, x);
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

// ---- blank-aligned text ---------------------------------------------------------------------------

constexpr int kBlankRows = 960000; // 109 bytes a line: about 100 MB
constexpr int kBlankVars = 10;

/// The table's file: clean columns (bBlanks false) or a missing value as a blank field at every
/// 101st cell.
std::string BlankPath(bool bBlanks)
{
    return (std::filesystem::temp_directory_path() /
            (bBlanks ? "veltrane_impexp_bench_blanks.txt" : "veltrane_impexp_bench_aligned.txt"))
        .string();
}

bool IsBlankCell(bool bBlanks, size_t i)
{
    return bBlanks && i % 101 == 57;
}

float BlankCellValue(bool bBlanks, size_t i)
{
    return IsBlankCell(bBlanks, i) ? fMissing : CellValue(i);
}

void MakeBlankText(bool bBlanks)
{
    static bool done[2] = {};
    if (done[bBlanks])
        return;
    bench::CChunkedText file(BlankPath(bBlanks));
    std::string& s = file.Text();
    s = "Sample  ";
    char b[64];
    for (int v = 1; v <= kBlankVars; ++v) {
        std::snprintf(b, sizeof b, "%10s", ("V" + std::to_string(v)).c_str());
        s += b;
    }
    s += '\n';
    for (int r = 0; r < kBlankRows; ++r) {
        std::snprintf(b, sizeof b, "S%-7d", r + 1);
        s += b;
        for (int v = 0; v < kBlankVars; ++v) {
            const size_t i = size_t(r) * kBlankVars + size_t(v);
            if (IsBlankCell(bBlanks, i))
                s.append(10, ' ');
            else {
                std::snprintf(b, sizeof b, "%10.3f", double(CellValue(i)));
                s += b;
            }
        }
        s += '\n';
        file.Grown();
    }
    file.Close();
    done[bBlanks] = true;
}

/// The record a file import starts from: blanks delimit, block layout.
CAsciiOptions BlankRecord()
{
    CAsciiOptions o;
    o.sDelimiters = " ";
    return o;
}

/// What the look must tell of each text: the clean columns split at blanks, the blank fields at
/// the places of the columns.
std::string LookIsRight(bool bBlanks, const SBlankLook& look)
{
    // Each field ends where its longest item does: the names at 7, each number at its field's end.
    std::vector<int32_t> starts{0, 7};
    for (int v = 1; v < kBlankVars; ++v)
        starts.push_back(8 + 10 * v);
    if (!bBlanks)
        return look.kind == SBlankLook::AS_SPLIT ? "" : "the look found other than clean columns";
    if (look.kind != SBlankLook::PLACES || look.fixed.anStarts != starts)
        return "the look did not find the places of the columns";
    return {};
}

void BM_BlankLook(benchmark::State& state)
{
    const bool bBlanks = state.range(0) != 0;
    MakeBlankText(bBlanks);
    plat::CFile f(BlankPath(bBlanks), plat::CFile::modeRead);
    const CAsciiOptions o = BlankRecord();
    if (const std::string bad = LookIsRight(bBlanks, LookAtBlanks(&f, o)); !bad.empty()) {
        state.SkipWithError(bad.c_str());
        return;
    }
    for (auto _ : state) {
        const SBlankLook look = LookAtBlanks(&f, o);
        benchmark::DoNotOptimize(look.kind);
    }
}

/// The same bytes read in blocks of 1 MB, their line ends counted.
void BM_BlankRead(benchmark::State& state)
{
    const bool bBlanks = state.range(0) != 0;
    MakeBlankText(bBlanks);
    std::vector<char> buf(size_t(1) << 20);
    for (auto _ : state) {
        plat::CFile f(BlankPath(bBlanks), plat::CFile::modeRead);
        size_t nLines = 0;
        for (size_t n; (n = f.Read(buf.data(), buf.size())) > 0;)
            for (const char* p = buf.data();
                 (p = static_cast<const char*>(std::memchr(p, '\n', size_t(buf.data() + n - p)))) != nullptr;
                 ++p)
                ++nLines;
        benchmark::DoNotOptimize(nLines);
    }
}

CAsciiOptions ProposeBlank(bool bBlanks)
{
    plat::CFile f(BlankPath(bBlanks), plat::CFile::modeRead);
    return ProposeAsciiImportOptions(&f, BlankRecord());
}

void BM_BlankProposal(benchmark::State& state)
{
    const bool bBlanks = state.range(0) != 0;
    MakeBlankText(bBlanks);
    for (auto _ : state) {
        const CAsciiOptions o = ProposeBlank(bBlanks);
        benchmark::DoNotOptimize(o.anFieldStarts.data());
    }
}

std::unique_ptr<CRawData> ImportBlank(bool bBlanks, const CAsciiOptions& o)
{
    CAsciiImpExpHandler h;
    plat::CFile f(BlankPath(bBlanks), plat::CFile::modeRead);
    CTableImportTarget target;
    h.DoImport(&f, &target, o);
    return target.TakeTable();
}

/// The import with the options the proposal gives (a text that splits at blanks is looked at
/// again by the import, as the dialog's road does), its table checked first.
void BM_BlankImport(benchmark::State& state)
{
    const bool bBlanks = state.range(0) != 0;
    MakeBlankText(bBlanks);
    CQuiet quiet;
    plat::ScopedHooks scoped(quiet);
    const CAsciiOptions o = ProposeBlank(bBlanks);
    const std::string diff = bench::TableHolds(ImportBlank(bBlanks, o).get(), kBlankRows, kBlankVars,
                                               [bBlanks](size_t i) { return BlankCellValue(bBlanks, i); });
    if (!diff.empty()) {
        state.SkipWithError(diff.c_str());
        return;
    }
    for (auto _ : state) {
        auto t = ImportBlank(bBlanks, o);
        benchmark::DoNotOptimize(t.get());
    }
}

BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImportCsvBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportCsvBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BlankLook)->ArgName("blanks")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BlankRead)->ArgName("blanks")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BlankProposal)->ArgName("blanks")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BlankImport)->ArgName("blanks")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

/// The console report, then the ratios of each run over its baseline.
class CRatioReporter : public bench::CTimesReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        PrintRatio("BM_ImportCsv", "BM_ImportCsvBaseline", "CSV import / plain scan (aim within 2)");
        PrintRatio("BM_ExportCsv", "BM_ExportCsvBaseline", "CSV export / to_chars of the same numbers");
        for (const char* k : {"0", "1"}) {
            const std::string sArg = std::string("/blanks:") + k;
            const std::string sWhat = k[0] == '0' ? "clean columns" : "blank fields";
            PrintRatio("BM_BlankLook" + sArg, "BM_BlankRead" + sArg,
                       ("blank look / plain read, " + sWhat).c_str());
            PrintRatio("BM_BlankLook" + sArg, "BM_BlankImport" + sArg,
                       ("blank look / import, " + sWhat).c_str());
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<CRatioReporter>(argc, argv);
}
