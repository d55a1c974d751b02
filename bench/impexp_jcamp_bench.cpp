// JCAMP-DX: importing 1,000 generated files of 1,000 equidistant points each into one table
// against, in the same run, reading the same files' bytes and converting every ordinate of their
// tables with std::from_chars, times the file's YFACTOR, into floats; the import must first give
// those floats. The import should stay within 2x of its baseline. The reader alone (into a target
// that keeps nothing) shows the reader's own share.

#include "datatable/RawData.h"
#include "impexp/Jcamp.h"
#include "impexp/TableImportTarget.h"
#include "platform/File.h"
#include "platform/UserHooks.h"

#include "TableCheck.h"
#include "TimesReporter.h"
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 1000;
constexpr int kPoints = 1000;

class CQuiet : public plat::UserHooks {
public:
    int MessageBox(std::string_view, unsigned, unsigned) override { return plat::IDOK; }
};

const std::vector<std::string>& Files()
{
    static std::vector<std::string> files;
    if (!files.empty())
        return files;
    auto dir = std::filesystem::temp_directory_path() / "veltrane_jcamp_bench";
    std::filesystem::create_directories(dir);
    for (int f = 0; f < kFiles; ++f) {
        std::string s =
            "##TITLE=Sample " + std::to_string(f) +
            "\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=NIR\r\n##XUNITS=NM\r\n##YUNITS=A\r\n##XFACTOR=1.0\r\n"
            "##YFACTOR=0.000001\r\n##FIRSTX=400\r\n##LASTX=" +
            std::to_string(400 + 2 * (kPoints - 1)) + "\r\n##NPOINTS=" + std::to_string(kPoints) +
            "\r\n##XYDATA=(X++(Y..Y))\r\n";
        for (int p = 0; p < kPoints; ++p) {
            if (p % 8 == 0)
                s += " " + std::to_string(400 + 2 * p);
            s += " " + std::to_string(100000 + (p * 7919 + f * 104729) % 900000);
            if (p % 8 == 7 || p == kPoints - 1)
                s += "\r\n";
        }
        s += "##END=\r\n";
        std::string path = (dir / ("f" + std::to_string(f) + ".jdx")).string();
        plat::CFile out(path, plat::CFile::modeCreate | plat::CFile::modeWrite);
        out.Write(s.data(), s.size());
        files.push_back(path);
    }
    return files;
}

/// The spectra of the files as a plain read gives them: each file's bytes read, its YFACTOR and
/// the numbers of its table by std::from_chars (the first number of each line, the abscissa, left
/// out), each ordinate times the factor as the nearest float. Spectrum by spectrum.
std::vector<float> ScanFiles()
{
    std::vector<float> values;
    values.reserve(size_t(kFiles) * kPoints);
    for (const auto& path : Files()) {
        plat::CFile f(path, plat::CFile::modeRead);
        std::string s(size_t(f.GetLength()), '\0');
        f.ReadExact(s.data(), s.size());
        double factor = 1.0;
        const size_t fpos = s.find("##YFACTOR=");
        if (fpos != std::string::npos)
            std::from_chars(s.data() + fpos + 10, s.data() + s.size(), factor);
        const char* p = s.data() + s.find("##XYDATA=");
        p = static_cast<const char*>(std::memchr(p, '\n', size_t(s.data() + s.size() - p))) + 1;
        const char* end = s.data() + s.rfind("##END=");
        while (p < end) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            if (!eol)
                eol = end;
            bool first = true;
            while (p < eol) {
                while (p < eol && (*p == ' ' || *p == '\r'))
                    ++p;
                double d = 0;
                const auto r = std::from_chars(p, eol, d);
                if (r.ptr == p)
                    break;
                if (!first)
                    values.push_back(float(d * factor));
                first = false;
                p = r.ptr;
            }
            p = eol + 1;
        }
    }
    return values;
}

/// Whether a table holds the scanned spectra (a sample a file, a variable a point, the same
/// floats): the reason when not.
std::string SameTable(const CRawData* t, const std::vector<float>& values)
{
    return bench::TableHolds(t, values, kFiles, kPoints, "file", "point");
}

/// Before the runs, the import must give the table of the plain read.
void BM_JcampImport(benchmark::State& state)
{
    CQuiet quiet;
    plat::ScopedHooks scoped(quiet);
    const auto& files = Files();
    CJcampImpExpHandler h;
    CDirectSpectrumChooser chooser;
    for (const auto& f : files)
        chooser.SetOption("file=" + f);
    h.SetChooser(&chooser);
    {
        CTableImportTarget target;
        if (h.DoImportFile("", &target) != 0) {
            state.SkipWithError("import failed");
            h.SetChooser(nullptr);
            return;
        }
        if (const std::string diff = SameTable(target.TakeTable().get(), ScanFiles()); !diff.empty()) {
            state.SkipWithError(diff.c_str());
            h.SetChooser(nullptr);
            return;
        }
    }
    for (auto _ : state) {
        CTableImportTarget target;
        if (h.DoImportFile("", &target) != 0)
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(target.TakeTable());
    }
    h.SetChooser(nullptr);
}
BENCHMARK(BM_JcampImport)->Unit(benchmark::kMillisecond);

/// A target that takes everything and keeps nothing: the reader's own share of the import.
class CDiscard : public CImportInterface {
public:
    CDiscard() : CImportInterface(IMPORT_FILE) {}
    bool CanImport(const CCellRange&, const CCellRange&, const CCellRange&) override { return true; }
    void InitImport() override { m_bImportStarted = true; }
    void ExitImport() override { m_bImportStarted = false; }
    bool PutValue(int32_t, int32_t, double v) override
    {
        m_dSum += v;
        return true;
    }
    bool PutText(int32_t, int32_t, const char*) override { return true; }
    bool PutBool(int32_t, int32_t, bool) override { return true; }
    bool PutBlank(int32_t, int32_t) override { return true; }
    bool PutVarProps(int32_t, const CVarProps&) override { return true; }
    bool PutSamProps(int32_t, const CSamProps&) override { return true; }
    bool PutVarName(int32_t, const CName&) override { return true; }
    bool PutSamName(int32_t, const CName&) override { return true; }
    void PutSetUpdate(const CSet&) override {}
    void PutInstrParam(const char*) override {}
    double m_dSum = 0;
};

void BM_JcampReaderOnly(benchmark::State& state)
{
    CQuiet quiet;
    plat::ScopedHooks scoped(quiet);
    const auto& files = Files();
    CJcampImpExpHandler h;
    CDirectSpectrumChooser chooser;
    for (const auto& f : files)
        chooser.SetOption("file=" + f);
    h.SetChooser(&chooser);
    for (auto _ : state) {
        CDiscard target;
        if (h.DoImportFile("", &target) != 0)
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(target.m_dSum);
    }
    h.SetChooser(nullptr);
}
BENCHMARK(BM_JcampReaderOnly)->Unit(benchmark::kMillisecond);

void BM_JcampBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<float> values = ScanFiles();
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_JcampBaseline)->Unit(benchmark::kMillisecond);

/// The console report, then the import over its baseline.
class CRatioReporter : public bench::CTimesReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        PrintRatio("BM_JcampImport", "BM_JcampBaseline", "JCAMP-DX import / plain read (aim within 2)");
    }
};

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks<CRatioReporter>(argc, argv);
}
