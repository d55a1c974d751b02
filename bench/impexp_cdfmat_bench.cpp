// MVACDF files and MAT-files: exporting a 10,000 x 2,000 table and importing the file again,
// each against the library alone moving the same numbers (one nc_put_vara_double /
// nc_get_vara_double, one Mat_VarWrite / Mat_VarRead). An export saves safely: its data and the
// folder's entry are forced to disk before it counts as done, so the export baselines end with
// the same two syncs (the file's data, then its folder). Before the runs, each export's file must
// read back (by the library) as the numbers the library wrote, and each import must give the
// table of the numbers the library reads. The ratios should stay within 2x (imports) and 1.5x
// (exports).

#include "datatable/RawData.h"
#include "impexp/MatlabHandler.h"
#include "impexp/MvaCdfHandler.h"
#include "impexp/TableImportTarget.h"
#include "matrix/SamProps.h"
#include "matrix/VarProps.h"
#include "platform/UserHooks.h"

#include "TableCheck.h"
#include <benchmark/benchmark.h>
#include <matio.h>
#include <netcdf.h>

#include <fcntl.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSams = 10000;
constexpr int kVars = 2000;

class CQuiet : public plat::UserHooks {
public:
    int MessageBox(std::string_view, unsigned, unsigned) override { return plat::IDOK; }
};

std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

/// The durability steps of a safe save: the file's data, then the folder that lists it.
void SyncToDisk(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fdatasync(fd);
        ::close(fd);
    }
    const int dir =
        ::open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

/// Writes out what earlier runs left to write, before a timed export: each export waits for its
/// own data, not for theirs.
void SettleDisk()
{
    ::sync();
}

double CellValue(size_t i)
{
    return double(float(i % 9973) * 0.25f - 100.0f);
}

CRawData& Table()
{
    static std::unique_ptr<CRawData> t;
    if (!t) {
        RegisterDataTableClasses();
        t = std::make_unique<CRawData>();
        t->Initialize();
        CNameList vn, sn;
        for (int v = 1; v <= kVars; ++v)
            vn.push_back(MakeName("V" + std::to_string(v)));
        for (int s = 1; s <= kSams; ++s)
            sn.push_back(MakeName("S" + std::to_string(s)));
        CVarProps vp;
        vp.Initialize();
        CSamProps sp;
        sp.Initialize();
        t->CreateMatrix(kVars, kSams, vp, sp, std::move(vn), std::move(sn));
        CMatrix* m = t->GetRawDataMatrix();
        m->SetDataStorage(MDS_MEMORY);
        for (int s = 1; s <= kSams; ++s)
            for (int v = 1; v <= kVars; ++v)
                m->SetValue(float(CellValue(size_t(s - 1) * kVars + size_t(v - 1))), v, s, m->GetStartPln());
        t->SetupVarDataBufs();
    }
    return *t;
}

/// Row-major (samples as records) for netCDF, column-major for MAT-files.
const std::vector<double>& Values(bool bColumnMajor)
{
    static std::vector<double> rows, cols;
    std::vector<double>& v = bColumnMajor ? cols : rows;
    if (v.empty()) {
        v.resize(size_t(kSams) * kVars);
        for (size_t s = 0; s < size_t(kSams); ++s)
            for (size_t c = 0; c < size_t(kVars); ++c)
                v[bColumnMajor ? c * kSams + s : s * kVars + c] = CellValue(s * kVars + c);
    }
    return v;
}

/// Whether a table holds the benchmark's values (the same floats); the reason when not.
std::string SameTable(const CRawData* t)
{
    return bench::TableHolds(t, kSams, kVars, [](size_t i) { return float(CellValue(i)); });
}

/// Whether numbers read by a library are the benchmark's values in the given order.
std::string SameValues(const double* got, size_t n, bool bColumnMajor, const char* what)
{
    const std::vector<double>& want = Values(bColumnMajor);
    if (!got || n != want.size())
        return std::string(what) + ": not as many numbers as the table holds";
    for (size_t k = 0; k < n; ++k)
        if (std::memcmp(&got[k], &want[k], sizeof got[k]) != 0)
            return std::string(what) + ": number " + std::to_string(k + 1) + " differs";
    return {};
}

/// The observations of an MVACDF file as the netCDF library reads them.
std::vector<double> ReadCdf(const std::string& path)
{
    int id = -1, var = -1;
    std::vector<double> v;
    if (nc_open(path.c_str(), NC_NOWRITE, &id) != NC_NOERR)
        return v;
    size_t len[2] = {0, 0};
    int dims[2] = {-1, -1}, nd = 0;
    if (nc_inq_varid(id, "observation", &var) == NC_NOERR && nc_inq_varndims(id, var, &nd) == NC_NOERR &&
        nd == 2 && nc_inq_vardimid(id, var, dims) == NC_NOERR &&
        nc_inq_dimlen(id, dims[0], &len[0]) == NC_NOERR && nc_inq_dimlen(id, dims[1], &len[1]) == NC_NOERR) {
        v.resize(len[0] * len[1]);
        size_t st[2] = {0, 0};
        if (nc_get_vara_double(id, var, st, len, v.data()) != NC_NOERR)
            v.clear();
    }
    nc_close(id);
    return v;
}

/// The first variable of a MAT-file as matio reads it (as doubles).
std::vector<double> ReadMat(const std::string& path)
{
    std::vector<double> v;
    mat_t* m = Mat_Open(path.c_str(), MAT_ACC_RDONLY);
    if (!m)
        return v;
    if (matvar_t* x = Mat_VarReadNext(m)) {
        const size_t n = x->rank == 2 ? x->dims[0] * x->dims[1] : 0;
        if (x->class_type == MAT_C_DOUBLE && x->data)
            v.assign(static_cast<const double*>(x->data), static_cast<const double*>(x->data) + n);
        else if (x->class_type == MAT_C_SINGLE && x->data)
            v.assign(static_cast<const float*>(x->data), static_cast<const float*>(x->data) + n);
        Mat_VarFree(x);
    }
    Mat_Close(m);
    return v;
}

/// Skips the run with the reason when a check found one.
bool Checked(benchmark::State& state, const std::string& diff)
{
    if (diff.empty())
        return true;
    state.SkipWithError(diff.c_str());
    return false;
}

/// Before the runs, the export's file must hold the values the library writes (read back by it).
void BM_MvaCdfExport(benchmark::State& state)
{
    CQuiet quiet;
    plat::ScopedHooks scoped(quiet);
    CRawData& t = Table();
    {
        CMVACDFImpExpHandler h;
        auto sink = h.GetExportInterface(emFileExport, nullptr);
        h.DoExportFile(TempPath("veltrane_bench.cdf"), &t, sink.get());
        const std::vector<double> v = ReadCdf(TempPath("veltrane_bench.cdf"));
        if (!Checked(state, SameValues(v.data(), v.size(), false, "the MVACDF export read back")))
            return;
    }
    SettleDisk();
    for (auto _ : state) {
        CMVACDFImpExpHandler h;
        auto sink = h.GetExportInterface(emFileExport, nullptr);
        benchmark::DoNotOptimize(h.DoExportFile(TempPath("veltrane_bench.cdf"), &t, sink.get()));
    }
}

void BM_MvaCdfExportBaseline(benchmark::State& state)
{
    const std::vector<double>& v = Values(false);
    SettleDisk();
    for (auto _ : state) {
        int id = -1, d[2], var = -1;
        nc_create(TempPath("veltrane_bench_base.cdf").c_str(), NC_CLOBBER, &id);
        nc_def_dim(id, "sequence_no", NC_UNLIMITED, &d[0]);
        nc_def_dim(id, "number_data_points", kVars, &d[1]);
        nc_def_var(id, "observation", NC_DOUBLE, 2, d, &var);
        nc_enddef(id);
        size_t st[2] = {0, 0}, ct[2] = {size_t(kSams), size_t(kVars)};
        nc_put_vara_double(id, var, st, ct, v.data());
        nc_close(id);
        SyncToDisk(TempPath("veltrane_bench_base.cdf"));
    }
}

/// Before the runs, the import must give the table of the numbers the library reads.
void BM_MvaCdfImport(benchmark::State& state)
{
    CQuiet quiet;
    plat::ScopedHooks scoped(quiet);
    {
        const std::vector<double> v = ReadCdf(TempPath("veltrane_bench_base.cdf"));
        if (!Checked(state, SameValues(v.data(), v.size(), false, "the library's file")))
            return;
        CMVACDFImpExpHandler h;
        CTableImportTarget target;
        h.DoImportFile(TempPath("veltrane_bench.cdf"), &target);
        if (!Checked(state, SameTable(target.TakeTable().get())))
            return;
    }
    for (auto _ : state) {
        CMVACDFImpExpHandler h;
        CTableImportTarget target;
        h.DoImportFile(TempPath("veltrane_bench.cdf"), &target);
        auto t = target.TakeTable();
        benchmark::DoNotOptimize(t.get());
    }
}

void BM_MvaCdfImportBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        int id = -1, var = -1;
        nc_open(TempPath("veltrane_bench_base.cdf").c_str(), NC_NOWRITE, &id);
        nc_inq_varid(id, "observation", &var);
        std::vector<double> v(size_t(kSams) * kVars);
        size_t st[2] = {0, 0}, ct[2] = {size_t(kSams), size_t(kVars)};
        nc_get_vara_double(id, var, st, ct, v.data());
        nc_close(id);
        benchmark::DoNotOptimize(v.data());
    }
}

/// Before the runs, the export's file must hold the values the library writes (read back by it).
void BM_MatExport(benchmark::State& state)
{
    CQuiet quiet;
    plat::ScopedHooks scoped(quiet);
    CRawData& t = Table();
    {
        CMatlabImpExpHandler h;
        h.DoExportFile(TempPath("veltrane_bench.mat"), &t, nullptr);
        const std::vector<double> v = ReadMat(TempPath("veltrane_bench.mat"));
        if (!Checked(state, SameValues(v.data(), v.size(), true, "the MAT-file export read back")))
            return;
    }
    SettleDisk();
    for (auto _ : state) {
        CMatlabImpExpHandler h;
        benchmark::DoNotOptimize(h.DoExportFile(TempPath("veltrane_bench.mat"), &t, nullptr));
    }
}

void BM_MatExportBaseline(benchmark::State& state)
{
    const std::vector<double>& v = Values(true);
    SettleDisk();
    for (auto _ : state) {
        mat_t* m = Mat_CreateVer(TempPath("veltrane_bench_base.mat").c_str(), nullptr, MAT_FT_MAT5);
        size_t dims[2] = {size_t(kSams), size_t(kVars)};
        matvar_t* x = Mat_VarCreate("Matrix", MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims,
                                    const_cast<double*>(v.data()), MAT_F_DONT_COPY_DATA);
        Mat_VarWrite(m, x, MAT_COMPRESSION_NONE);
        Mat_VarFree(x);
        Mat_Close(m);
        SyncToDisk(TempPath("veltrane_bench_base.mat"));
    }
}

/// Before the runs, the import must give the table of the numbers the library reads.
void BM_MatImport(benchmark::State& state)
{
    CQuiet quiet;
    plat::ScopedHooks scoped(quiet);
    {
        const std::vector<double> v = ReadMat(TempPath("veltrane_bench_base.mat"));
        if (!Checked(state, SameValues(v.data(), v.size(), true, "the library's file")))
            return;
        CMatlabImpExpHandler h;
        CTableImportTarget target;
        h.DoImportFile(TempPath("veltrane_bench.mat"), &target);
        if (!Checked(state, SameTable(target.TakeTable().get())))
            return;
    }
    for (auto _ : state) {
        CMatlabImpExpHandler h;
        CTableImportTarget target;
        h.DoImportFile(TempPath("veltrane_bench.mat"), &target);
        auto t = target.TakeTable();
        benchmark::DoNotOptimize(t.get());
    }
}

void BM_MatImportBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        mat_t* m = Mat_Open(TempPath("veltrane_bench_base.mat").c_str(), MAT_ACC_RDONLY);
        matvar_t* x = Mat_VarRead(m, "Matrix");
        benchmark::DoNotOptimize(x->data);
        Mat_VarFree(x);
        Mat_Close(m);
    }
}

BENCHMARK(BM_MvaCdfExport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MvaCdfExportBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MvaCdfImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MvaCdfImportBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MatExport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MatExportBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MatImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MatImportBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
