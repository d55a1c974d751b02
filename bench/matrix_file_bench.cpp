// Saving and loading a 10,000 x 2,000 matrix (with its column and row names) through a native
// file, against a plain sequential read of the same file. Loading into memory should stay within
// a small factor of the plain read; the scratch-file and in-place loads are shown beside it.

#include "base/Codes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixStructs.h"
#include "platform/File.h"
#include "store/KestStdFile.h"
#include "store/Record.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The benchmarks share one temporary file: the save writes it, the loads and plain reads create it
// only when it is absent, and main removes it after the last run. CBenchDoc wraps one matrix as a
// document that can be saved and read back. The three load benchmarks run through LoadIn,
// differing only in storage mode, and a loaded matrix is checked against the generating formula
// before timing starts. All rates count the bytes of the file, so saving, loading and plain
// reading compare directly.
constexpr int32_t kCols = 2000;  // variables
constexpr int32_t kRows = 10000; // samples

/// A native file holding a list of matrices (head at 260).
class CBenchDoc : public CFIB {
public:
    // The list head at 260 takes the last 16 bytes of the record: 260 + 16 = 276.
    static constexpr int32_t STRUCT_SIZE = 276;
    std::vector<std::unique_ptr<CMatrix>> matrices;

    void Initialize() override
    {
        CFIB::Initialize();
        SetFileTypeCode(FTC_RES_PCA);
    }
    int32_t GetStructSize() const override { return STRUCT_SIZE; }
    int64_t GetChunkSize(bool bOwn) const override
    {
        // The base is asked without its own record, because STRUCT_SIZE already covers the base
        // fields; with bOwn false only the parts beyond the fixed record are counted.
        return (bOwn ? STRUCT_SIZE : 0) + CFIB::GetChunkSize(false) + GetListChunkSize(matrices);
    }
    void MakeChunk(uint8_t** pp, CSAQueue* q) override
    {
        // A record already supplied by the caller is kept; otherwise it is allocated at full size
        // before the base fills its part, so there is room for the list head at 260.
        if (!*pp)
            *pp = rec::AllocZeroed(STRUCT_SIZE);
        CFIB::MakeChunk(pp, q);
        SaveListHead(*q, *pp, 260, SID_MATRIX, matrices, CMatrix::STRUCT_SIZE);
    }
    void UseChunk(const uint8_t* p, CSAQueue* q) override
    {
        // Mirrors MakeChunk: the base part first, then the list from the same offset.
        CFIB::UseChunk(p, q);
        LoadListHead(*q, p, 260, matrices);
    }
};

std::string BenchPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / "veltrane_matrix_bench.11D").string();
    return path;
}

std::string Label(char c, int32_t n)
{
    std::string s(1, c);
    s.append(std::to_string(n));
    return s;
}

std::unique_ptr<CBenchDoc> MakeBigDoc()
{
    RegisterMatrixStructs();
    CNameList cols, rows;
    for (int32_t c = 1; c <= kCols; ++c)
        cols.push_back(MakeName(Label('V', c)));
    for (int32_t r = 1; r <= kRows; ++r)
        rows.push_back(MakeName(Label('S', r)));
    auto m = std::make_unique<CMatrix>(kCols, kRows, 1, SEQ_COLUMNVISE, MDS_MEMORY, std::move(cols),
                                       std::move(rows));
    m->Initialize();
    m->SetStartCol(1);
    m->SetStartRow(1);
    float* p = m->GetDataBuf();
    // Values repeat every 9973 cells in column order and are multiples of 0.5 up to 4986, which a
    // float holds exactly, so LoadIn can recompute them and compare bytes.
    for (size_t i = 0; i < size_t(kCols) * kRows; ++i)
        p[i] = float(i % 9973) * 0.5f;
    auto doc = std::make_unique<CBenchDoc>();
    doc->Initialize();
    doc->matrices.push_back(std::move(m));
    return doc;
}

void EnsureFile()
{
    if (!std::filesystem::exists(BenchPath()))
        MakeBigDoc()->SaveToFile(BenchPath());
}

int64_t FileBytes()
{
    return int64_t(std::filesystem::file_size(BenchPath()));
}

void BM_SaveMatrix(benchmark::State& state)
{
    auto doc = MakeBigDoc();
    for (auto _ : state)
        doc->SaveToFile(BenchPath());
    state.SetBytesProcessed(int64_t(state.iterations()) * FileBytes());
}
BENCHMARK(BM_SaveMatrix)->Unit(benchmark::kMillisecond)->UseRealTime();

void LoadIn(benchmark::State& state, int32_t nMode)
{
    EnsureFile();
    // Needed here as well, since EnsureFile skips MakeBigDoc when the file already exists.
    RegisterMatrixStructs();
    {
        // the load must first give the matrix saved: its size and the bytes of its values
        CBenchDoc doc;
        doc.Initialize();
        CKestStdFile file(BenchPath(), plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        file.LoadObject(&doc, nMode, false);
        const CMatrix* m = doc.matrices.empty() ? nullptr : doc.matrices.front().get();
        std::string diff;
        if (!m || m->GetWidth() != kCols || m->GetHeight() != kRows)
            diff = "the loaded matrix has another size than the saved one";
        // The break below leaves only the row loop; testing diff stops the column loop too, and
        // keeps a null or wrongly sized matrix from being read.
        for (int32_t c = 1; diff.empty() && c <= kCols; ++c)
            for (int32_t r = 1; r <= kRows; ++r) {
                const float got = m->GetValue(c, r, 0);
                // The 1-based column and row give back the index used when filling: column 2, row
                // 1 is cell 10000, and 10000 % 9973 = 27 gives 13.5.
                const float want = float((size_t(c - 1) * kRows + size_t(r - 1)) % 9973) * 0.5f;
                if (std::memcmp(&got, &want, sizeof got) != 0) {
                    diff = "the loaded matrix differs from the saved one at column " + std::to_string(c) +
                           ", row " + std::to_string(r);
                    break;
                }
            }
        file.Close();
        if (!diff.empty()) {
            state.SkipWithError(diff.c_str());
            return;
        }
    }
    for (auto _ : state) {
        CBenchDoc doc;
        doc.Initialize();
        CKestStdFile file(BenchPath(), plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        file.LoadObject(&doc, nMode, false);
        file.Close();
        benchmark::DoNotOptimize(doc.matrices.front()->GetValue(kCols, kRows, 0));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FileBytes());
}

void BM_LoadMatrixIntoMemory(benchmark::State& state)
{
    LoadIn(state, MDS_MEMORY);
}
// Wall-clock time is used because waiting for the disk does not show in CPU time.
BENCHMARK(BM_LoadMatrixIntoMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadMatrixIntoScratchFile(benchmark::State& state)
{
    LoadIn(state, MDS_SCRATCHFILE);
}
BENCHMARK(BM_LoadMatrixIntoScratchFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadMatrixInPlace(benchmark::State& state)
{
    LoadIn(state, MDS_DATAFILE);
}
BENCHMARK(BM_LoadMatrixInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainSequentialRead(benchmark::State& state)
{
    EnsureFile();
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        plat::CFile f(BenchPath(), plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        size_t total = 0;
        for (size_t n; (n = f.Read(buf.data(), buf.size())) > 0;)
            total += n;
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FileBytes());
}
BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Reading the whole file into one block, as a load into memory must at least do.
void BM_PlainReadIntoOneBlock(benchmark::State& state)
{
    EnsureFile();
    for (auto _ : state) {
        plat::CFile f(BenchPath(), plat::CFile::modeRead | plat::CFile::shareDenyWrite);
        // Allocated inside the timed loop, so the cost of fresh memory counts; new char[] leaves
        // the block unzeroed, which avoids an extra pass over it.
        std::unique_ptr<char[]> block(new char[size_t(FileBytes())]);
        size_t total = 0;
        // Each read continues where the last one ended; once the block is full the requested size
        // is 0 and the loop ends.
        for (size_t n; (n = f.Read(block.get() + total, size_t(FileBytes()) - total)) > 0;)
            total += n;
        benchmark::DoNotOptimize(block.get());
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * FileBytes());
}
BENCHMARK(BM_PlainReadIntoOneBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removal waits until every benchmark has run; if a filter left no file behind, remove just
    // returns false.
    std::filesystem::remove(BenchPath());
    return 0;
}
