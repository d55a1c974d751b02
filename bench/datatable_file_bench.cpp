// Saving and loading a 10,000 x 2,000 data table against a plain sequential read of the same
// file; the load must first give the values saved. The load should stay within a small factor of
// the plain read. A table of 20,000 samples by 10 variables, whose file is mostly sample records
// and names, shows the store's cost per record against a plain read of its file; and the look for
// stopped saves' leftovers that each load makes in its folder, read each time against a folder
// unchanged since it was found clean.

#include "datatable/RawData.h"
#include "platform/File.h"
#include "platform/SafeSave.h"
#include "platform/TempFiles.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// The big table holds 10,000 * 2,000 = 20,000,000 values, 80,000,000 bytes as 4-byte floats, so
// its file is mostly values. LoadsAsMade is given the same two constants to check the file at
// BenchPath.
constexpr int kSams = 10000;
constexpr int kVars = 2000;

// The name is fixed, so the save, load and plain read benchmarks all work on one file. Its last
// letter matters: RemoveFiles swaps it to reach the sibling files.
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

// Values follow a formula of the buffer index alone, which LoadsAsMade computes again instead of
// keeping a second table. Change the formula in both places together.
std::unique_ptr<CRawData> MakeTable(int nVars, int nSams)
{
    RegisterDataTableClasses();
    auto t = std::make_unique<CRawData>();
    t->Initialize();
    CNameList vn, sn;
    for (int v = 1; v <= nVars; ++v)
        vn.push_back(MakeName(Label('V', v)));
    for (int s = 1; s <= nSams; ++s)
        sn.push_back(MakeName(Label('S', s)));
    t->CreateMatrix(nVars, nSams, CVarProps(), CSamProps(), std::move(vn), std::move(sn));
    CMatrix* m = t->GetRawDataMatrix();
    // Memory storage is chosen before the buffer is asked for, because the loop below writes
    // straight through that pointer.
    m->SetDataStorage(MDS_MEMORY);
    float* p = m->GetDataBuf();
    // The values repeat every 9,973 elements: index 9972 gives 4986.0 and index 9973 gives 0
    // again. Each is a multiple of one half that a float holds exactly, so a comparison by bytes
    // is fair.
    for (size_t i = 0; i < size_t(nVars) * size_t(nSams); ++i)
        p[i] = float(i % 9973) * 0.5f;
    return t;
}

std::unique_ptr<CRawData> MakeBigTable()
{
    return MakeTable(kVars, kSams);
}

// Only 20,000 * 10 = 200,000 values, or 800,000 bytes, against 20,000 sample records and names.
constexpr int kRecordSams = 20000;
constexpr int kRecordVars = 10;

std::string RecordsPath()
{
    static std::string path =
        (std::filesystem::temp_directory_path() / "veltrane_datatable_bench_records.00D").string();
    return path;
}

// Replaces the final D of each path in turn, giving .00D, .00P, .00L and .00T. Removing a file
// that does not exist is no error.
void RemoveFiles()
{
    for (const std::string& p : {BenchPath(), RecordsPath()})
        for (char c : {'D', 'P', 'L', 'T'}) {
            std::string q = p;
            q.back() = c;
            std::filesystem::remove(q);
        }
}

// A new table is made for each call, so its construction and destruction count in the measured
// time.
void LoadIntoMemory(const std::string& path)
{
    CRawData t;
    t.Initialize();
    t.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    benchmark::DoNotOptimize(t.GetRawDataMatrix()->GetDataBuf());
}

/// Whether the file loads as the table MakeTable made (its size and the bytes of its values); the
/// reason when not.
std::string LoadsAsMade(const std::string& path, int nVars, int nSams)
{
    CRawData t;
    t.Initialize();
    t.FastLoadFromFile(path.c_str(), MDS_MEMORY, true, true, false);
    // The size must match first, since the loop below indexes nVars * nSams elements of the loaded
    // buffer.
    if (t.GetNumVar() != nVars || t.GetNumSam() != nSams)
        return "the loaded table has another size than the saved one";
    const float* p = t.GetRawDataMatrix()->GetDataBuf();
    if (!p)
        return "the loaded table holds no values in memory";
    for (size_t i = 0; i < size_t(nVars) * size_t(nSams); ++i) {
        const float want = float(i % 9973) * 0.5f;
        if (std::memcmp(&p[i], &want, sizeof want) != 0)
            return "the loaded table differs from the saved one at value " + std::to_string(i + 1);
    }
    return {};
}

// Reads in pieces of the buffer's size until a read returns 0, so `buf` must not be empty. Opening
// the file is part of the time.
void ReadPlainly(const std::string& path, std::vector<char>& buf)
{
    plat::CFile f(path, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
    size_t total = 0;
    for (size_t n; (n = f.Read(buf.data(), buf.size())) > 0;)
        total += n;
    benchmark::DoNotOptimize(total);
}

// The table is built once, outside the timed loop, and each iteration saves to the same path. The
// file stays for the benchmarks after it.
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
    // Makes the file when a filter left the save benchmark out. The library may also call this
    // function several times while it settles the iteration count, and the later calls find the
    // file there.
    if (!std::filesystem::exists(BenchPath()))
        MakeBigTable()->SaveToFile(BenchPath());
    if (const std::string diff = LoadsAsMade(BenchPath(), kVars, kSams); !diff.empty()) {
        // The return keeps the timed loop from starting after the error is set.
        state.SkipWithError(diff.c_str());
        return;
    }
    for (auto _ : state)
        LoadIntoMemory(BenchPath());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(BenchPath())));
}
BENCHMARK(BM_LoadTableIntoMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainSequentialRead(benchmark::State& state)
{
    if (!std::filesystem::exists(BenchPath()))
        MakeBigTable()->SaveToFile(BenchPath());
    std::vector<char> buf(1 << 20);
    for (auto _ : state)
        ReadPlainly(BenchPath(), buf);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(BenchPath())));
}
BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadManyRecordsIntoMemory(benchmark::State& state)
{
    if (!std::filesystem::exists(RecordsPath()))
        MakeTable(kRecordVars, kRecordSams)->SaveToFile(RecordsPath());
    if (const std::string diff = LoadsAsMade(RecordsPath(), kRecordVars, kRecordSams); !diff.empty()) {
        state.SkipWithError(diff.c_str());
        return;
    }
    for (auto _ : state)
        LoadIntoMemory(RecordsPath());
    // Counts samples, not bytes, so the rate is records per second and compares directly with the
    // plain read's, which counts the same 20,000 per iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecordSams);
}
BENCHMARK(BM_LoadManyRecordsIntoMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainReadOfManyRecords(benchmark::State& state)
{
    if (!std::filesystem::exists(RecordsPath()))
        MakeTable(kRecordVars, kRecordSams)->SaveToFile(RecordsPath());
    std::vector<char> buf(1 << 20);
    for (auto _ : state)
        ReadPlainly(RecordsPath(), buf);
    state.SetItemsProcessed(int64_t(state.iterations()) * kRecordSams);
}
BENCHMARK(BM_PlainReadOfManyRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A folder of 1,000 files (none a leftover), its time an hour back.
class CQuietFolder {
public:
    // The process id in the name keeps benchmarks running at the same time in separate folders.
    CQuietFolder()
        : m_path((std::filesystem::temp_directory_path() /
                  ("veltrane_sweep_bench_" + std::to_string(::getpid())))
                     .string())
    {
        std::filesystem::create_directories(m_path);
        for (int i = 0; i < 1000; ++i)
            std::ofstream(m_path + "/T" + std::to_string(i) + ".00D") << "x";
        // Leaves the access time alone and sets the modification time 3,600 seconds back. This
        // must follow the creation of the files, as each new entry would set the folder's time to
        // now.
        const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        (void)::utimensat(AT_FDCWD, m_path.c_str(), times, 0);
    }
    ~CQuietFolder() { std::filesystem::remove_all(m_path); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

void BM_LeftoverSweepEveryLoad(benchmark::State& state)
{
    CQuietFolder folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::RemoveSaveLeftovers(folder.Path()));
}
BENCHMARK(BM_LeftoverSweepEveryLoad)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LeftoverSweepOfAnUnchangedFolder(benchmark::State& state)
{
    // Built before the loop, so making the 1,000 files is not timed, and the benchmark itself
    // changes nothing in the folder between iterations.
    CQuietFolder folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::RemoveSaveLeftoversIfChanged(folder.Path()));
}
BENCHMARK(BM_LeftoverSweepOfAnUnchangedFolder)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs last because the benchmarks share the files.
    RemoveFiles();
    return 0;
}
