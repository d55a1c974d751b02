// MVACDF files: the file layout, its parts, the handler's import and export and their failures.

#include "ImpExpSupport.h"

#include "base/MissingValue.h"
#include "datatable/InstrumentInfo.h"
#include "impexp/MvaCdfFile.h"
#include "impexp/MvaCdfHandler.h"
#include "impexp/TableImportTarget.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <netcdf.h>

#include <cmath>
#include <filesystem>
#include <limits>

using namespace ie_test;

namespace {

/// Fixes the clock at 2026-03-04 05:06:07.008 for the test's lifetime.
struct FixedClock {
    FixedClock()
    {
        SetMvaCdfClock([] { return SMvaCdfTime{2026, 3, 4, 5, 6, 7, 8}; });
    }
    // An empty function takes the fixed one's place. As this happens in the destructor, a fatal
    // assertion that leaves the test early cannot pass the fixed time on to the next test.
    ~FixedClock() { SetMvaCdfClock({}); }
};

/// An open netCDF file for inspection.
struct Nc {
    // A constructor cannot use the fatal ASSERT macros, so a failed open is recorded and the test
    // goes on.
    explicit Nc(const std::string& path) { EXPECT_EQ(nc_open(path.c_str(), NC_NOWRITE, &id), NC_NOERR); }
    ~Nc() { nc_close(id); }
    int id = -1;
    std::string Attr(const char* name, int var = NC_GLOBAL) const
    {
        size_t n = 0;
        if (nc_inq_attlen(id, var, name, &n) != NC_NOERR)
            return "<none>";
        std::string s(n, '\0');
        nc_get_att_text(id, var, name, s.data());
        return s;
    }
    // size_t(-1) stands for a dimension the file does not define, so a test can assert its
    // absence. For the unlimited dimension the result is the current number of records.
    size_t Dim(const char* name) const
    {
        int d = -1;
        size_t n = 0;
        if (nc_inq_dimid(id, name, &d) != NC_NOERR)
            return size_t(-1);
        nc_inq_dimlen(id, d, &n);
        return n;
    }
    int Var(const char* name) const
    {
        int v = -1;
        return nc_inq_varid(id, name, &v) == NC_NOERR ? v : -1;
    }
    // The row counts from 0, and len must not exceed the variable's text dimension. A text that
    // fills its row has no null byte; find then gives npos and the whole row is returned.
    std::string Row(const char* var, size_t row, size_t len) const
    {
        std::string s(len, '\0');
        size_t st[2] = {row, 0}, ct[2] = {1, len};
        nc_get_vara_text(id, Var(var), st, ct, s.data());
        return s.substr(0, s.find('\0'));
    }
};

/// Two samples over three variables V1-V3, one cell missing: S1 = (1.5, -2, missing),
/// S2 = (0.25, 1e6, 7).
std::unique_ptr<CRawData> SmallTable()
{
    auto t = MakeTable(3, 2);
    CMatrix* m = t->GetRawDataMatrix();
    const int p = m->GetStartPln();
    const float v[2][3] = {{1.5f, -2.f, fMissing}, {0.25f, 1e6f, 7.f}};
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 3; ++c)
            m->SetValue(v[s][c], c + 1, s + 1, p);
    return t;
}

// Each export uses a new handler, so no choice carries over from an earlier one. The handler is
// given the chooser as a plain pointer, so the caller has to keep it alive for the duration of the
// call.
int32_t Export(CRawData& t, const std::string& path, CMvaCdfChooser* chooser = nullptr)
{
    CMVACDFImpExpHandler h;
    h.SetChooser(chooser);
    auto sink = h.GetExportInterface(emFileExport, nullptr);
    return h.DoExportFile(path, &t, sink.get());
}

// Returns a table only for code 0 and null otherwise, so a caller can test either one. The table
// is taken out of the target before the target goes out of scope.
std::unique_ptr<CRawData> Import(const std::string& path, int32_t* pCode)
{
    CMVACDFImpExpHandler h;
    CTableImportTarget target;
    *pCode = h.DoImportFile(path, &target);
    return *pCode == 0 ? target.TakeTable() : nullptr;
}

TEST(MvaCdfExport, WritesTheFixedLayout)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    FixedClock clock;
    auto t = SmallTable();
    const std::string path = dir.File("x.cdf");
    ASSERT_EQ(Export(*t, path), 0);
    Nc nc(path);
    int fmt = 0;
    nc_inq_format(nc.id, &fmt);
    EXPECT_EQ(fmt, NC_FORMAT_CLASSIC);
    int unlim = -1;
    nc_inq_unlimdim(nc.id, &unlim);
    int seq = -1;
    nc_inq_dimid(nc.id, "sequence_no", &seq);
    // Samples are records of the unlimited dimension, which is why its length below is the number
    // of samples, 2.
    EXPECT_EQ(unlim, seq);
    EXPECT_EQ(nc.Dim("sequence_no"), 2u);
    EXPECT_EQ(nc.Dim("number_data_points"), 3u);
    EXPECT_EQ(nc.Dim("number_time_data"), 7u);
    EXPECT_EQ(nc.Dim("string_len"), 255u);
    // With one row per data point and no variable descriptions, these two dimensions are not
    // defined at all, rather than defined with length 1 or 0.
    EXPECT_EQ(nc.Dim("number_rows_per_data_point"), size_t(-1));
    EXPECT_EQ(nc.Dim("number_variable_descriptions"), size_t(-1));
    EXPECT_EQ(nc.Attr("mva_template_revision"), "2.0-5");
    EXPECT_EQ(nc.Attr("netcdf_file_date_time_stamp"), "2026-03-04 05:06:07");
    // Compared with the library this test runs on, because the text differs from one installation
    // to another.
    EXPECT_EQ(nc.Attr("netcdf_revision"), nc_inq_libvers());
    EXPECT_EQ(nc.Attr("raw_data_mva_format"), "double");
    // The marker for missing cells is stored as text. It can be -100000 here because no real value
    // of the table equals it.
    EXPECT_EQ(nc.Attr("missing_value"), "-100000");
    EXPECT_EQ(nc.Attr("dectime_unit"), "h");
    for (const char* a : SMvaCdfDataSetAttrs::kNames)
        EXPECT_EQ(nc.Attr(a), "") << a;
    nc_type type = 0;
    int ndims = 0;
    nc_inq_var(nc.id, nc.Var("observation"), nullptr, &type, &ndims, nullptr, nullptr);
    EXPECT_EQ(type, NC_DOUBLE);
    EXPECT_EQ(ndims, 2);
    double obs[6] = {};
    size_t st[2] = {0, 0}, ct[2] = {2, 3};
    ASSERT_EQ(nc_get_vara_double(nc.id, nc.Var("observation"), st, ct, obs), NC_NOERR);
    // All six numbers are exact both as float and as double, so they can be compared without a
    // tolerance. The third is the missing cell of S1.
    const double want[6] = {1.5, -2, -100000, 0.25, 1e6, 7};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(obs[k], want[k]) << k;
    for (size_t c = 0; c < 3; ++c)
        EXPECT_EQ(nc.Row("column_headers", c, 255), "V" + std::to_string(c + 1));
    EXPECT_EQ(nc.Row("name_of_measurement", 0, 255), "S1");
    EXPECT_EQ(nc.Row("name_of_measurement", 1, 255), "S2");
    int seqno[2] = {};
    size_t s1[1] = {0}, c1[1] = {2};
    nc_get_vara_int(nc.id, nc.Var("sequence_no"), s1, c1, seqno);
    // The stored sequence numbers count from 1, while the record index used to read them counts
    // from 0.
    EXPECT_EQ(seqno[0], 1);
    EXPECT_EQ(seqno[1], 2);
    int tm[7] = {};
    // Record 1 is the second sample, so this also shows that the time is written for later samples
    // and not just for the first.
    size_t ts[2] = {1, 0}, tc[2] = {1, 7};
    nc_get_vara_int(nc.id, nc.Var("time_of_measurement"), ts, tc, tm);
    // The last field counts tenths of a millisecond: the clock's 8 ms are stored as 80.
    const int wantTime[7] = {2026, 3, 4, 5, 6, 7, 80};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(tm[k], wantTime[k]) << k;
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(MvaCdfExport, RoundTripKeepsValuesNamesMissingAndAttributes)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = SmallTable();
    t->GetInstrumentInfo().AddFullInstrParam("OperatorName = Ann");
    t->GetInstrumentInfo().AddFullInstrParam("DataSetOrigin = lab 2");
    // The chooser is left at its default answer, which lets the export go ahead; the cancelling
    // test sets that answer to false.
    CDirectMvaCdfChooser chooser;
    ASSERT_EQ(Export(*t, dir.File("r.cdf"), &chooser), 0);
    {
        // The attributes are read straight from the file first, so that matching mistakes in
        // export and import cannot cancel out. The scope closes the file before the import opens
        // it.
        Nc nc(dir.File("r.cdf"));
        EXPECT_EQ(nc.Attr("operator_name"), "Ann");
        EXPECT_EQ(nc.Attr("data_set_origin"), "lab 2");
    }
    int32_t code = -1;
    auto u = Import(dir.File("r.cdf"), &code);
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(u);
    ASSERT_EQ(u->GetNumVar(), 3);
    ASSERT_EQ(u->GetNumSam(), 2);
    for (int v = 1; v <= 3; ++v) {
        EXPECT_EQ(VarName(*u, v), VarName(*t, v));
        for (int s = 1; s <= 2; ++s)
            EXPECT_EQ(Value(*u, v, s), Value(*t, v, s)) << v << " " << s;
    }
    // Equality with the source alone would also hold if both cells had lost their marker, so the
    // imported cell is checked to be missing.
    EXPECT_TRUE(IsMiss(Value(*u, 3, 1)));
    EXPECT_EQ(SamName(*u, 2), "S2");
    EXPECT_EQ(u->GetInstrumentInfo().GetInstrParam("OperatorName"), "Ann");
    EXPECT_EQ(u->GetInstrumentInfo().GetInstrParam("DataSetOrigin"), "lab 2");
    EXPECT_FALSE(u->GetInstrumentInfo().HasInstrParam("EquipmentID")); // empty attributes are left out
}

TEST(MvaCdfExport, ARealMinus100000SwitchesMissingCellsToNaN)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = SmallTable();
    CMatrix* m = t->GetRawDataMatrix();
    // Replaces the 0.25 of variable 1 in sample 2 with the very number that otherwise marks a
    // missing cell. If the marker stayed -100000, the import could not tell this value from a
    // missing one.
    m->SetValue(-100000.f, 1, 2, m->GetStartPln());
    ASSERT_EQ(Export(*t, dir.File("n.cdf")), 0);
    {
        Nc nc(dir.File("n.cdf"));
        EXPECT_EQ(nc.Attr("missing_value"), "NaN");
        double obs[3] = {};
        // Record 0 is S1, whose third value is the missing cell.
        size_t st[2] = {0, 0}, ct[2] = {1, 3};
        nc_get_vara_double(nc.id, nc.Var("observation"), st, ct, obs);
        EXPECT_TRUE(std::isnan(obs[2]));
    }
    int32_t code = -1;
    auto u = Import(dir.File("n.cdf"), &code);
    ASSERT_TRUE(u);
    // Both halves matter: the real -100000 comes back as a number, and the missing cell of S1 is
    // still missing.
    EXPECT_EQ(Value(*u, 1, 2), -100000.f);
    EXPECT_TRUE(IsMiss(Value(*u, 3, 1)));
}

TEST(MvaCdfExport, CancelledExportWritesNothing)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = SmallTable();
    CDirectMvaCdfChooser chooser;
    chooser.m_bAnswer = false;
    // Cancelling has a code of its own, distinct from a failure, and must not leave even an empty
    // file behind.
    EXPECT_EQ(Export(*t, dir.File("c.cdf"), &chooser), IMPEXP_NOTHING);
    EXPECT_FALSE(std::filesystem::exists(dir.File("c.cdf")));
}

TEST(MvaCdfExport, AFailureMidwayKeepsTheOldFileAndLeavesNoPartialFile)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    test::WriteFileBytes(dir.File("old.cdf"), "old contents");
    int calls = 0;
    // The export asks the clock once when it creates the file and again for the observations, so
    // throwing on the second call stops it with the file half written. The lambda refers to the
    // local counter, so the clock has to be cleared before the test ends.
    SetMvaCdfClock([&calls] {
        if (++calls > 1) // the creation passes, the first observation fails
            throw CNetCDFException(-37);
        return SMvaCdfTime{2026, 1, 1, 0, 0, 0, 0};
    });
    auto t = SmallTable();
    EXPECT_EQ(Export(*t, dir.File("old.cdf")), IMPEXP_FAILED);
    SetMvaCdfClock({});
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "The export to MVACDF file " + dir.File("old.cdf") +
                                       " failed because of the following error:\nWrite to read only");
    // The name already existed. A failed export must leave the former contents in place, so the
    // new data may not have been written over them.
    EXPECT_EQ(test::ReadFileBytes(dir.File("old.cdf")), "old contents");
    // Counts the files left in the folder: old.cdf alone makes 1, and a partial file under another
    // name would make 2.
    size_t n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        n += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(n, 1u);
}

// --- Create and Open -----------------------------------------------------------------------------

TEST(MvaCdfFile, CreateSizesAndTypes)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // The empty type and the zeros of the first case stand for the defaults: double, texts of 32
    // bytes and one row per point. Type names are matched without regard to case and stored in
    // lower case, so "LONG" is written as "long", a 32-bit NC_INT.
    struct Case {
        const char* type;
        int32_t stringlen, rows;
        const char* wantType;
        nc_type wantNc;
        size_t wantLen;
        int wantDims;
    } cases[] = {
        {"", 0, 0, "double", NC_DOUBLE, 32, 2}, {"FLOAT", 255, 1, "float", NC_FLOAT, 255, 2},
        {"Byte", 5, 3, "byte", NC_BYTE, 5, 3},  {"short", 40, 2, "short", NC_SHORT, 40, 3},
        {"LONG", 32, 1, "long", NC_INT, 32, 2},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(std::string("c") + c.wantType + ".cdf");
        {
            CMVACDFFile f;
            f.Create(path, 4, 0, c.type, c.stringlen, c.rows);
            // Create leaves the file in define mode, which other tests rely on when they delete or
            // add attributes through the library right after it.
            EXPECT_EQ(f.GetMode(), MVA_MODE_DEFINE);
            EXPECT_EQ(f.GetDataTypeNC(), c.wantNc);
            f.Close();
        }
        Nc nc(path);
        EXPECT_EQ(nc.Attr("raw_data_mva_format"), c.wantType);
        EXPECT_EQ(nc.Dim("string_len"), c.wantLen);
        nc_type type = 0;
        int ndims = 0;
        nc_inq_var(nc.id, nc.Var("observation"), nullptr, &type, &ndims, nullptr, nullptr);
        EXPECT_EQ(type, c.wantNc);
        EXPECT_EQ(ndims, c.wantDims) << c.wantType;
        // The dimension for the rows exists only when a point has more than one. This is also what
        // makes observation three-dimensional: 3 rows give 3 dimensions, 1 row gives 2.
        EXPECT_EQ(nc.Dim("number_rows_per_data_point"), c.wantDims == 3 ? size_t(c.rows) : size_t(-1));
    }
}

TEST(MvaCdfFile, CreateRefusesStringLengthsOutsideFiveTo255)
{
    test::TempDir dir;
    // The nearest lengths outside the accepted range on either side. A length of 0 is not refused,
    // as it selects the default of 32.
    for (int32_t len : {4, 256}) {
        test::ScriptedHooks hooks; // declines: the check throws
        CMVACDFFile f;
        EXPECT_THROW(f.Create(dir.File("s.cdf"), 3, 0, "double", len, 1), CInternErrException);
        // The number after the method's name tells which check failed: 8 for the text length, and
        // 7 for the unknown type below. Matching it keeps the test from passing on some other
        // failure.
        EXPECT_NE(hooks.LastInternalError().find("CMVACDFFile::Create-8"), std::string::npos);
        // A refused Create must leave the object closed, with no file for a later Close or the
        // destructor to deal with.
        EXPECT_FALSE(f.IsOpen());
    }
    test::ScriptedHooks hooks;
    CMVACDFFile f;
    EXPECT_THROW(f.Create(dir.File("t.cdf"), 3, 0, "complex", 32, 1), CInternErrException);
    EXPECT_NE(hooks.LastInternalError().find("CMVACDFFile::Create-7"), std::string::npos);
}

TEST(MvaCdfFile, ErrorTextsComeFromOurTable)
{
    EXPECT_EQ(GetNetCDFErrorText(0), "No error");
    EXPECT_EQ(GetNetCDFErrorText(-43), "Attribute not found");
    EXPECT_EQ(GetNetCDFErrorText(-51), "Not a NetCDF file");
    EXPECT_EQ(GetNetCDFErrorText(-33), "Not a NetCDF id");
    EXPECT_EQ(GetNetCDFErrorText(-60), "Math result not representable");
    // A status without a text of its own falls back to a general form that keeps the number, as
    // -65 does below although its neighbour -64 has a text.
    EXPECT_EQ(GetNetCDFErrorText(-10), "NetCDF error -10 (unknown)");
    EXPECT_EQ(GetNetCDFErrorText(-64), "The file is shorter than its header says");
    EXPECT_EQ(GetNetCDFErrorText(-65), "NetCDF error -65 (unknown)");
    // A positive status is the system's error number.
    EXPECT_EQ(GetNetCDFErrorText(28), "The disk is full");
    EXPECT_EQ(GetNetCDFErrorText(2), "The file or its folder does not exist");
    EXPECT_EQ(GetNetCDFErrorText(4000), "System error 4000");
    // Eight bytes hold seven characters and the terminating null, so "Attribute not found" is cut
    // to "Attribu" and the buffer is not overrun.
    char buf[8];
    CNetCDFException(-43).GetErrorMessage(buf, sizeof buf);
    EXPECT_STREQ(buf, "Attribu");
}

TEST(MvaCdfFile, OpenReportsSizesAndAcceptsTheOldStringDimension)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    {
        CMVACDFFile f;
        f.Create(dir.File("a.cdf"), 3, 0, "double", 20, 1);
        std::array<int32_t, 7> t{2005, 1, 2, 3, 4, 5, 6};
        const double v[3] = {1, 2, 3};
        f.WriteObsData("one", t, 1.5, v);
        // The clock is not fixed in this test: a time the caller supplies has to be kept and not
        // replaced by the current one.
        EXPECT_EQ(t[0], 2005);
        f.Close();
    }
    CMVACDFFile f;
    // Set before Open, since it decides how the file is opened; the mode checked below is then the
    // reading one.
    f.SetReadOnly(true);
    SMvaCdfSizes s = f.Open(dir.File("a.cdf"));
    EXPECT_EQ(s.nofCol, 3);
    EXPECT_EQ(s.nofObs, 1);
    EXPECT_EQ(s.nofVarDescr, 0);
    EXPECT_EQ(s.stringlen, 20);
    EXPECT_EQ(s.nofRowsPerObs, 1);
    EXPECT_EQ(s.sDataType, "double");
    EXPECT_EQ(f.GetMode(), MVA_MODE_READ);
    std::array<int32_t, 7> t{};
    double dt = 0;
    std::string name;
    std::vector<double> obs;
    // Observations count from 1 here, unlike the record indexes of the library. A null pointer for
    // the time, decimal time or name leaves that part out.
    f.ReadObsData(1, &t, &dt, &name, obs);
    EXPECT_EQ(name, "one");
    EXPECT_EQ(dt, 1.5);
    EXPECT_EQ(t[6], 6);
    EXPECT_EQ(obs, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(f.ReadObservationTime(1, 1)[0], 2005);

    // An older writer's "_32_byte_string".
    int id = -1, d[4], v[2];
    // Built through the library, because Create names its text dimension string_len and so cannot
    // produce this layout.
    ASSERT_EQ(nc_create(dir.File("old.cdf").c_str(), NC_CLOBBER, &id), NC_NOERR);
    nc_def_dim(id, "sequence_no", NC_UNLIMITED, &d[0]);
    nc_def_dim(id, "number_data_points", 2, &d[1]);
    nc_def_dim(id, "number_time_data", 7, &d[2]);
    nc_def_dim(id, "_32_byte_string", 32, &d[3]);
    int dt2[2] = {d[0], d[2]}, dn[2] = {d[0], d[3]}, dobs[2] = {d[0], d[1]};
    nc_def_var(id, "time_of_measurement", NC_INT, 2, dt2, &v[0]);
    nc_def_var(id, "dectime_of_measurement", NC_DOUBLE, 1, d, &v[1]);
    nc_def_var(id, "name_of_measurement", NC_CHAR, 2, dn, &v[1]);
    nc_def_var(id, "observation", NC_FLOAT, 2, dobs, &v[1]);
    nc_put_att_text(id, NC_GLOBAL, "raw_data_mva_format", 5, "float");
    // Closing ends define mode and writes the header, so nc_enddef is not needed. No observation
    // is added, which makes this the case of a file with zero records as well.
    nc_close(id);
    CMVACDFFile g;
    g.SetReadOnly(true);
    SMvaCdfSizes s2 = g.Open(dir.File("old.cdf"));
    // The text length is that of the dimension, found under its older name.
    EXPECT_EQ(s2.stringlen, 32);
    EXPECT_EQ(s2.nofObs, 0);
    EXPECT_EQ(g.GetDataTypeNC(), NC_FLOAT);
}

TEST(MvaCdfFile, OpenFailuresCarryTheLibraryStatus)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    test::WriteFileBytes(dir.File("text.cdf"), "this is not a netCDF file at all");
    CMVACDFFile f;
    f.SetReadOnly(true);
    // The try block is used in place of EXPECT_THROW because the text of the exception is checked
    // too. ADD_FAILURE reports an Open that returns normally.
    try {
        f.Open(dir.File("text.cdf"));
        ADD_FAILURE();
    } catch (const CNetCDFException& e) {
        EXPECT_EQ(e.GetErrorMessage(), "Not a NetCDF file");
    }
    EXPECT_FALSE(f.IsOpen());
    {
        CMVACDFFile g;
        g.Create(dir.File("noformat.cdf"), 2, 0, "double", 0, 1);
        // Deleting an attribute of a classic file needs define mode, which the file is still in
        // after Create.
        nc_del_att(g.GetNcid(), NC_GLOBAL, "raw_data_mva_format");
        g.Close();
    }
    CMVACDFFile h;
    h.SetReadOnly(true);
    try {
        h.Open(dir.File("noformat.cdf"));
        ADD_FAILURE();
    } catch (const CNetCDFException& e) {
        EXPECT_EQ(e.GetStatus(), NC_ENOTATT);
    }
    // A format name of no known type is a damaged file, not a failed internal check.
    {
        CMVACDFFile g;
        g.Create(dir.File("badformat.cdf"), 2, 0, "double", 0, 1);
        // The length 7 covers "quarter" without its terminating null, so the stored name is
        // exactly that word.
        nc_put_att_text(g.GetNcid(), NC_GLOBAL, "raw_data_mva_format", 7, "quarter");
        g.Close();
    }
    CMVACDFFile k;
    k.SetReadOnly(true);
    try {
        k.Open(dir.File("badformat.cdf"));
        ADD_FAILURE();
    } catch (const CNetCDFException& e) {
        EXPECT_EQ(e.GetStatus(), NC_EBADTYPE);
    }
    // All three files are faulty input. They must end in a CNetCDFException and not in the
    // internal checks, which are meant for errors of the program.
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// --- variable descriptions and headers -----------------------------------------------------------

struct HeaderCase {
    const char* label;
    int32_t nCols;
    // In the initialisers below, the two integers after the three texts are the first and last
    // column, counted from 1, and the two numbers after them are the axis values at those columns.
    std::vector<SVarDescription> descr;
    std::vector<std::string> want;
};

TEST(MvaCdfFile, ColumnHeadersFromDescriptions)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With an axis, the headers are evenly spaced values: 1100 to 1200 over three columns has a
    // step of 100 / 2 = 50, giving 1100, 1150, 1200. An axis whose ends add up to zero (0 and 0,
    // -5 and 5) or contain NaN is not used; the headers are then the sensor name and a number, or
    // the bare name for a single column. A first column of 0 makes all headers fall back to C_1,
    // C_2 and so on. Each description is judged by itself, so named and numeric headers can stand
    // side by side.
    const HeaderCase cases[] = {
        {"axis", 3, {{"S", "", "", 1, 3, 1100, 1200, 0, ""}}, {"1100", "1150", "1200"}},
        {"sensor", 3, {{"Sensor", "", "", 1, 3, 0, 0, 0, ""}}, {"Sensor1", "Sensor2", "Sensor3"}},
        {"one column", 1, {{"Sensor", "", "", 1, 1, 0, 0, 0, ""}}, {"Sensor"}},
        {"sum zero", 2, {{"P", "", "", 1, 2, -5, 5, 0, ""}}, {"P1", "P2"}},
        {"nan start", 2, {{"Q", "", "", 1, 2, nan, 5, 0, ""}}, {"Q1", "Q2"}},
        {"bad first", 3, {{"X", "", "", 0, 2, 0, 0, 0, ""}}, {"C_1", "C_2", "C_3"}},
        {"two",
         4,
         {{"A", "", "", 1, 2, 0, 0, 0, ""}, {"B", "", "", 3, 4, 10, 20, 0, ""}},
         {"A1", "A2", "10", "20"}},
    };
    for (const HeaderCase& c : cases) {
        const std::string path = dir.File("h.cdf");
        {
            CMVACDFFile f;
            f.Create(path, c.nCols, int32_t(c.descr.size()), "double", 32, 1);
            // The direct nc_put_var1_int calls below write data, which the library allows only
            // outside define mode.
            f.SetDataMode();
            for (size_t d = 0; d < c.descr.size(); ++d) {
                SVarDescription v = c.descr[d];
                if (v.nStartCol < 1) { // out of bounds: written around the checks
                    int var = -1;
                    // The library's index counts from 0, whereas WriteVariableDescription takes d
                    // + 1.
                    size_t i = d;
                    nc_inq_varid(f.GetNcid(), "vardescr_startcol", &var);
                    nc_put_var1_int(f.GetNcid(), var, &i, &v.nStartCol);
                    nc_inq_varid(f.GetNcid(), "vardescr_endcol", &var);
                    nc_put_var1_int(f.GetNcid(), var, &i, &v.nEndCol);
                } else {
                    f.WriteVariableDescription(int32_t(d + 1), v);
                }
            }
            f.Close();
        }
        CMVACDFFile f;
        f.SetReadOnly(true);
        f.Open(path);
        EXPECT_EQ(f.ReadColumnHeaders(), c.want) << c.label;
        // The case written around the checks stored only its two columns, so there is no complete
        // description to compare.
        if (c.descr[0].nStartCol >= 1) {
            SVarDescription r = f.ReadVariableDescription(1);
            EXPECT_EQ(r.sSensorName, c.descr[0].sSensorName);
            EXPECT_EQ(r.nEndCol, c.descr[0].nEndCol);
        }
    }
}

TEST(MvaCdfFile, TextsAreCutToTheRowOnACharacterBoundary)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // The character after "abc" takes two bytes. A limit of 4 would split it, so the cut moves
    // back to 3 bytes; with 5 both of its bytes fit.
    EXPECT_EQ(CutUtf8("abc\xC3\xA9z", 4), "abc");
    EXPECT_EQ(CutUtf8("abc\xC3\xA9z", 5), "abc\xC3\xA9");
    EXPECT_EQ(CutUtf8("abc", 3), "abc");
    {
        CMVACDFFile f;
        f.Create(dir.File("t.cdf"), 2, 0, "double", 5, 1);
        // The rows hold 5 bytes. The first header has 6, and cutting it at 5 would leave half a
        // character, so "1234" remains. The second fills its row with no null byte after it and
        // must still read back whole.
        f.WriteColumnHeaders({"1234\xC3\xA9", "12345"});
        std::array<int32_t, 7> t{};
        const double v[2] = {0, 0};
        f.WriteObsData("abcde", t, 0, v); // exactly string_len
        f.Close();
    }
    CMVACDFFile f;
    f.SetReadOnly(true);
    f.Open(dir.File("t.cdf"));
    EXPECT_EQ(f.ReadColumnHeaders(), (std::vector<std::string>{"1234", "12345"}));
    std::string name;
    std::vector<double> obs;
    f.ReadObsData(1, nullptr, nullptr, &name, obs);
    EXPECT_EQ(name, "abcde");
}

TEST(MvaCdfFile, ABlockOfObservationsWritesTheBytesOfSingleOnes)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    // The creation time is part of the header. Without a fixed clock, the two files could differ
    // there even if the observations were written alike.
    FixedClock clock;
    // These names cover the edges of a text row: empty, characters of two bytes, and 255 bytes,
    // which leaves no room for padding.
    const std::vector<std::string> names = {"a", "", "\xC3\xA9t\xC3\xA9", std::string(255, 'n'), "e"};
    std::vector<std::array<int32_t, 7>> times;
    std::vector<double> values;
    for (int k = 0; k < 5; ++k) {
        times.push_back({2020 + k, 1 + k, 2, 3, 4, 5, 60 * k});
        for (int c = 0; c < 3; ++c)
            values.push_back(k * 10.25 - c);
    }
    // Index 4 is the second value of the second observation, so a NaN passes through both ways of
    // writing.
    values[4] = std::numeric_limits<double>::quiet_NaN();
    auto write = [&](const std::string& path, bool bBlock) {
        CMVACDFFile f;
        f.Create(path, 3, 0, "double", 255, 1);
        int old = 0;
        // With filling off, the library does not put fill values into new records first. Each way
        // of writing has to supply every byte itself, the padding of short names included, and the
        // comparison of the files shows any it leaves out.
        ASSERT_EQ(nc_set_fill(f.GetNcid(), NC_NOFILL, &old), NC_NOERR);
        f.WriteColumnHeaders({"V1", "V2", "V3"});
        if (bBlock) {
            // Blocks of 2 and 3 observations, so the second has to continue after the first. Its
            // values start at index 6, behind 2 observations of 3 values.
            f.WriteObsBlock({names.begin(), names.begin() + 2}, {times.begin(), times.begin() + 2},
                            values.data());
            f.WriteObsBlock(std::vector<std::string>(names.begin() + 2, names.end()),
                            std::vector<std::array<int32_t, 7>>(times.begin() + 2, times.end()), &values[6]);
        } else {
            // WriteObsBlock takes no decimal time, so the single writes pass 0.0 for the files to
            // agree.
            for (size_t k = 0; k < 5; ++k)
                f.WriteObsData(names[k], times[k], 0.0, &values[3 * k]);
        }
        EXPECT_EQ(f.GetLastRow(), 5u);
        f.Close();
    };
    write(dir.File("single.cdf"), false);
    write(dir.File("block.cdf"), true);
    EXPECT_EQ(test::ReadFileBytes(dir.File("block.cdf")), test::ReadFileBytes(dir.File("single.cdf")));
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(MvaCdfExport, ObservationsOfSeveralBlocksReadBackInOrder)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    FixedClock clock;
    const int nVars = 600, nSams = 1000; // more values than one block of observations holds
    auto t = MakeTable(nVars, nSams);
    CMatrix* m = t->GetRawDataMatrix();
    // Placed at variable 7 of sample 900, far into the 600000 values, so that the marker is also
    // checked well beyond the first samples.
    m->SetValue(fMissing, 7, 900, m->GetStartPln());
    ASSERT_EQ(Export(*t, dir.File("b.cdf")), 0);
    CMVACDFFile f;
    f.SetReadOnly(true);
    EXPECT_EQ(f.Open(dir.File("b.cdf")).nofObs, nSams);
    std::vector<std::string> names;
    std::vector<double> obs;
    // Takes the first observation, counted from 1, and how many to read. The values come back
    // observation after observation: variable 7 of sample 900 is at 899 * 600 + 6 = 539406.
    f.ReadObsBlock(1, nSams, names, obs);
    ASSERT_EQ(obs.size(), size_t(nVars) * nSams);
    // Mismatches are counted and checked once, as an expectation for every cell could print
    // hundreds of thousands of failures when the order is wrong.
    size_t wrong = 0;
    for (int s = 1; s <= nSams; ++s) {
        wrong += names[size_t(s - 1)] != "S" + std::to_string(s);
        for (int v = 1; v <= nVars; ++v) {
            // The table holds floats and the file doubles, so the source value is widened before
            // the exact comparison. The missing cell is expected as its marker, because
            // ReadObsBlock returns what the file holds.
            const double want = s == 900 && v == 7 ? -100000.0 : double(Value(*t, v, s));
            wrong += obs[size_t(s - 1) * nVars + size_t(v - 1)] != want;
        }
    }
    EXPECT_EQ(wrong, 0u);
    const std::vector<int32_t> times = f.ReadObservationTime(1, nSams);
    int seq[2] = {};
    // Records 998 and 999, counted from 0, are the last two samples, with sequence numbers 999 and
    // 1000.
    size_t st[1] = {998}, ct[1] = {2};
    ASSERT_EQ(nc_get_vara_int(
                  f.GetNcid(),
                  [&] {
                      int v = -1;
                      nc_inq_varid(f.GetNcid(), "sequence_no", &v);
                      return v;
                  }(),
                  st, ct, seq),
              NC_NOERR);
    EXPECT_EQ(seq[0], 999);
    EXPECT_EQ(seq[1], 1000);
    // The times come as one flat list of seven numbers per observation, so index 999 * 7 + 6 is
    // the last field of the last sample. It holds the fixed clock's 8 ms in tenths.
    EXPECT_EQ(times[size_t(nSams - 1) * 7 + 6], 80);
    EXPECT_TRUE(hooks.boxes.empty());
}

// --- observations --------------------------------------------------------------------------------

TEST(MvaCdfImport, ByteMinusOneReadsAs255AndRowsInterleave)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    {
        CMVACDFFile f;
        // Three points with two rows each, so one observation carries six values and becomes two
        // rows of the table.
        f.Create(dir.File("b.cdf"), 3, 0, "byte", 8, 2);
        std::array<int32_t, 7> t{};
        const double e[6] = {-1, 1, 2, 3, 4, 5}; // stored signed: -1 is the byte FF
        f.WriteObsData("obs", t, 0, e);
        f.Close();
    }
    CMVACDFImpExpHandler h;
    CRecordingTarget target;
    ASSERT_EQ(h.DoImportFile(dir.File("b.cdf"), &target), 0);
    EXPECT_EQ(target.data, CCellRange(0, 1, 0, 2));
    // The rows of a point lie next to each other: e[0] and e[1] belong to the first point, e[2]
    // and e[3] to the second. Row 0 therefore takes e[0], e[2], e[4] and row 1 takes e[1], e[3],
    // e[5], both under the observation's name. No headers were written, so none are delivered.
    const std::vector<std::string> want = {
        "snT 0 0 obs", "V 0 0 255", "V 0 1 2", "V 0 2 4", "snT 1 0 obs", "V 1 0 1", "V 1 1 3", "V 1 2 5",
    };
    EXPECT_EQ(target.calls, want);
}

TEST(MvaCdfImport, MissingConventions)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With the text "nan" only NaN counts as missing, and -100000 is an ordinary value. In the
    // other three cases, the absent attribute included, -100000 is missing and NaN is delivered as
    // a value. The value -9999 stays a number throughout, even where the text names it.
    struct Case {
        const char* missing; // nullptr: no attribute
        std::vector<std::string> want;
    } cases[] = {
        {"nan", {"E 0 0", "V 0 1 -1e+05", "V 0 2 -9999"}},
        {"-9999", {"V 0 0 nan", "E 0 1", "V 0 2 -9999"}},
        {"-100000", {"V 0 0 nan", "E 0 1", "V 0 2 -9999"}},
        {nullptr, {"V 0 0 nan", "E 0 1", "V 0 2 -9999"}},
    };
    for (const Case& c : cases) {
        {
            CMVACDFFile f;
            f.Create(dir.File("m.cdf"), 3, 0, "double", 8, 1);
            // Create has already written this attribute, so the case either replaces its text or
            // removes it.
            if (c.missing)
                f.WriteAddGlobalAttr("missing_value", c.missing);
            else
                nc_del_att(f.GetNcid(), NC_GLOBAL, "missing_value");
            std::array<int32_t, 7> t{};
            const double e[3] = {nan, -100000, -9999};
            f.WriteObsData("", t, 0, e);
            f.Close();
        }
        CMVACDFImpExpHandler h;
        CRecordingTarget target;
        ASSERT_EQ(h.DoImportFile(dir.File("m.cdf"), &target), 0);
        // The first call is left out, as only the three cells that follow it matter here.
        std::vector<std::string> got(target.calls.begin() + 1, target.calls.end());
        EXPECT_EQ(got, c.want) << (c.missing ? c.missing : "none");
    }
}

TEST(MvaCdfImport, DescriptionsBecomeVariableSetsAndAttributesAreOptional)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    {
        CMVACDFFile f;
        f.Create(dir.File("d.cdf"), 6, 1, "double", 16, 1);
        f.WriteGlobalAttr({"origin", "id", "maker", "type", "op", "2020"});
        // Removing one of the six shows that an absent attribute is passed over without a message:
        // no OperatorName line is expected below, while the others still arrive.
        nc_del_att(f.GetNcid(), NC_GLOBAL, "operator_name");
        f.WriteVariableDescription(1, {"NIR", "", "", 4, 6, 0, 0, 0, ""});
        std::array<int32_t, 7> t{};
        const double e[6] = {1, 2, 3, 4, 5, 6};
        f.WriteObsData("a", t, 0, e);
        f.Close();
    }
    CMVACDFImpExpHandler h;
    CRecordingTarget target;
    ASSERT_EQ(h.DoImportFile(dir.File("d.cdf"), &target), 0);
    EXPECT_TRUE(hooks.boxes.empty());
    // The last six calls are the variable set and five attributes, so this also fixes that these
    // come after the cells and in this order.
    const std::vector<std::string> tail(target.calls.end() - 6, target.calls.end());
    const std::vector<std::string> want = {
        "SET NIR 1 4-6",           "IP DataSetOrigin = origin",
        "IP EquipmentID = id",     "IP EquipmentManufacturer = maker",
        "IP EquipmentType = type", "IP ExperimentDateTime = 2020",
    };
    EXPECT_EQ(tail, want);
    // The headers come from the description: none for columns 1 to 3, NIR1..NIR3 then.
    EXPECT_EQ(target.calls[0], "vnT 0 0 NIR1");
}

TEST(MvaCdfImport, FailuresAreToldAndReturn3001)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.File("junk.cdf"), std::string(200, 'x'));
    {
        test::ScriptedHooks hooks;
        CMVACDFImpExpHandler h;
        CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(dir.File("junk.cdf"), &target), IMPEXP_FAILED);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text,
                  "Failed to import MVACDF file " + dir.File("junk.cdf") + ":\n\nNot a NetCDF file");
        EXPECT_TRUE(target.calls.empty());
        EXPECT_EQ(target.canImportCalls, 0);
    }
    {
        // A new set of hooks for each block, so the count of boxes starts from zero.
        test::ScriptedHooks hooks;
        CMVACDFImpExpHandler h;
        CRecordingTarget target;
        // The path exists but cannot be read as a file, and this has to end in one message as
        // well.
        EXPECT_EQ(h.DoImportFile(dir.path().string(), &target), IMPEXP_FAILED); // a folder
        EXPECT_EQ(hooks.boxes.size(), 1u);
    }
    {
        test::ScriptedHooks hooks;
        {
            CMVACDFFile f;
            f.Create(dir.File("ok.cdf"), 2, 0, "double", 8, 1);
            std::array<int32_t, 7> t{};
            const double e[2] = {1, 2};
            f.WriteObsData("a", t, 0, e);
        } // closed by its destructor
        CMVACDFImpExpHandler h;
        CRecordingTarget target;
        // The file itself is good, but the target declines the import. The handler must respect
        // this before it delivers anything or marks the import as started.
        target.refuse = true;
        EXPECT_EQ(h.DoImportFile(dir.File("ok.cdf"), &target), IMPEXP_FAILED);
        EXPECT_TRUE(target.calls.empty());
        EXPECT_FALSE(target.m_bImportStarted);
    }
}

TEST(MvaCdfHandler, UnsupportedOperations)
{
    test::ScriptedHooks hooks;
    // These operations run into an internal check, which throws when the hooks decline to
    // continue. Continuing lets the handler get as far as the return values tested here.
    hooks.SetContinueOnInternalError(true);
    CMVACDFImpExpHandler h;
    EXPECT_EQ(h.DoImportClipboard(nullptr, nullptr), IMPEXP_FAILED);
    EXPECT_EQ(h.GetExportInterface(emClipboardExport, nullptr), nullptr);
    EXPECT_NE(h.GetExportInterface(emFileExport, nullptr), nullptr);
    EXPECT_EQ(h.m_sHandlerName, "MVACDF 2.0");
    EXPECT_EQ(h.m_sImportFilter, "MVACDF|*.cdf|");
}

// --- descriptors, data matrices, summary -----------------------------------------------------------

TEST(MvaCdfFile, DescriptorsMatricesAndSummary)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    FixedClock clock;
    const std::string path = dir.File("x.cdf");
    {
        CMVACDFFile f;
        f.Create(path, 3, 1, "double", 8, 1);
        f.CreateAddObsDescr("batch");
        try {
            // A descriptor's name can be created once only. The library's own status must come
            // through as the exception's text.
            f.CreateAddObsDescr("batch");
            ADD_FAILURE();
        } catch (const CNetCDFException& e) {
            EXPECT_EQ(e.GetErrorMessage(), "String match to name in use");
        }
        int dA = -1, dB = -1, var = -1;
        nc_def_dim(f.GetNcid(), "a5", 5, &dA);
        nc_def_dim(f.GetNcid(), "b3", 3, &dB);
        // The second dimension gives the rows and the first the columns: 5 by 3 here is reported
        // below as 3 rows and 5 columns. The variable is created directly, under the name the
        // methods look up for "A", which is "mtx_A".
        int dims[2] = {dA, dB};
        nc_def_var(f.GetNcid(), "mtx_A", NC_DOUBLE, 2, dims, &var);
        f.WriteDataMatrixAttr("A", "unit", "long text");
        f.WriteVariableDescription(1, {"S", "", "", 1, 3, 400, 800, 200, "nm"});
        std::array<int32_t, 7> t{};
        const double e[3] = {1, 2, 3};
        f.WriteObsData("o1", t, 0, e);
        // Observation 0 means the latest one: "abc" goes to the first, and "xyz" to the second
        // once o2 has been written. The explicit 1 then overwrites "abc" with "q".
        f.WriteAddObsDescr("batch", 0, "abc");
        f.WriteObsData("o2", t, 0, e);
        f.WriteAddObsDescr("batch", 0, "xyz");
        f.WriteAddObsDescr("batch", 1, "q");
        EXPECT_EQ(f.GetNofObs(), 2);
        // The attribute is written again after the observations, with a shorter text. Reading back
        // exactly "mm" shows that nothing of "long text" remains.
        f.WriteDataMatrixAttr("A", "unit", "mm");
        f.Close();
    }
    CMVACDFFile f;
    f.SetReadOnly(true);
    f.Open(path);
    EXPECT_EQ(f.ReadAddObsDescr("batch", 1), "q");
    EXPECT_EQ(f.ReadAddObsDescr("batch", 2), "xyz");
    EXPECT_EQ(f.ReadDataMatrixAttr("A", "unit"), "mm");
    int32_t rows = 0, cols = 0;
    f.GetDataMatrixSize("A", &rows, &cols);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cols, 5);
    EXPECT_THROW(f.ReadAddObsDescr("none", 1), CNetCDFException);
    // Works from the path by itself, while f still has the same file open for reading.
    SMvaCdfFileInfo info = CMVACDFFile::GetFileInfo(path);
    EXPECT_EQ(info.nofObs, 2);
    EXPECT_EQ(info.nofVars, 3);
    // Both observations were given a time of all zeros, yet the summary starts at the fixed
    // clock's time.
    EXPECT_EQ(info.sObsStart, "2026-03-04 05:06:07");
    EXPECT_EQ(info.sVarStart, "400.00");
    EXPECT_EQ(info.sVarEnd, "800.00");
    // rfind with position 0 tests for a prefix, so the attributes that follow are not compared.
    // The lines of this text end in a carriage return and a line feed.
    EXPECT_EQ(info.sAddInfo.rfind("Global Attributes:\r\nmva_template_revision=2.0-5\r\n", 0), 0u);
    EXPECT_EQ(CMVACDFFile::GetCurrentVersion(), "2.0-5");
}

} // namespace

namespace {

// Counts this process's open descriptors through /proc, so it needs Linux. The iteration holds one
// descriptor itself, which is in every count alike and does not affect a comparison of two.
size_t OpenDescriptors()
{
    size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

TEST(MvaCdfHandler, FailuresLeaveNoFileOpen)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    {
        CMVACDFFile g;
        g.Create(dir.File("noformat.cdf"), 2, 0, "double", 0, 1);
        nc_del_att(g.GetNcid(), NC_GLOBAL, "raw_data_mva_format");
    }
    // Taken after the writer above has been destroyed and its file closed, so the count holds
    // nothing that would be released later.
    const size_t before = OpenDescriptors();
    // Repeated, so that a descriptor left open by each failure would add up.
    for (int k = 0; k < 3; ++k) {
        CMVACDFImpExpHandler h;
        CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(dir.File("noformat.cdf"), &target), IMPEXP_FAILED);
    }
    EXPECT_EQ(hooks.boxes.back().text, "Failed to import MVACDF file " + dir.File("noformat.cdf") +
                                           ":\n\nAttribute not found: the file has no global attribute "
                                           "\"raw_data_mva_format\"");
    int calls = 0;
    // The return type is spelled out because it cannot be deduced from "return {}". The first call
    // lets the file be created and the second throws, so the export fails while its file is open.
    SetMvaCdfClock([&calls]() -> SMvaCdfTime {
        if (++calls > 1)
            throw CNetCDFException(-37);
        return {};
    });
    auto t = SmallTable();
    EXPECT_EQ(Export(*t, dir.File("x.cdf")), IMPEXP_FAILED);
    SetMvaCdfClock({});
    EXPECT_EQ(OpenDescriptors(), before);
}

} // namespace

namespace {

TEST(MvaCdfImport, ARecordCountBeyondTheFileIsRefused)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    {
        CMVACDFFile f;
        f.Create(dir.File("big.cdf"), 100, 0, "double", 8, 1);
        std::array<int32_t, 7> t{};
        std::vector<double> e(100, 1.0);
        f.WriteObsData("a", t, 0, e.data());
        f.WriteObsData("b", t, 0, e.data());
    }
    std::string bytes = test::ReadFileBytes(dir.File("big.cdf"));
    // The bytes changed below are the record count only in a file that starts with this classic
    // signature.
    ASSERT_EQ(bytes.substr(0, 4), std::string("CDF\x01", 4));
    // The count's bytes go from 00 00 00 02 to 00 10 00 02, which is 1048578 records. At 800 bytes
    // of observation values each, that is far more than the file holds.
    bytes[4] = 0x00; // numrecs (big-endian) 2 -> 0x00100002
    bytes[5] = 0x10;
    test::WriteFileBytes(dir.File("big.cdf"), bytes);
    CMVACDFImpExpHandler h;
    CRecordingTarget target;
    EXPECT_EQ(h.DoImportFile(dir.File("big.cdf"), &target), IMPEXP_FAILED);
    // The refusal has to come before the target is asked, as a target might prepare a table for
    // the declared number of rows.
    EXPECT_EQ(target.canImportCalls, 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("The file is shorter than its header says"), std::string::npos);
}

// A file cut short would read its missing part as zeros: every byte its header declares must be
// there, and no more, or the import is refused, naming the file, before anything reaches the table.
TEST(MvaCdfImport, AFileShorterThanItsHeaderSaysIsRefused)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = MakeTable(4, 6);
    ASSERT_EQ(Export(*t, dir.File("whole.cdf")), IMPEXP_OK);
    const std::string whole = test::ReadFileBytes(dir.File("whole.cdf"));
    // Makes sure that cutting to 3000 bytes really shortens the file.
    ASSERT_GT(whole.size(), 3000u);
    int32_t code = -1;
    // The whole file has to import, or the refusals below could have some other cause than the
    // cut.
    ASSERT_TRUE(Import(dir.File("whole.cdf"), &code)) << code;
    // The cuts range from a single lost byte to a large part of the file, as even one missing byte
    // must be noticed.
    for (size_t nCut : {size_t(3000), whole.size() - 1, whole.size() - 8, size_t(1200)}) {
        SCOPED_TRACE(nCut);
        test::WriteFileBytes(dir.File("cut.cdf"), whole.substr(0, nCut));
        // The hooks serve all passes, so earlier messages are removed before the boxes are
        // counted.
        hooks.boxes.clear();
        CMVACDFImpExpHandler h;
        CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(dir.File("cut.cdf"), &target), IMPEXP_FAILED);
        EXPECT_EQ(target.canImportCalls, 0);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, "Failed to import MVACDF file " + dir.File("cut.cdf") +
                                           ":\n\nThe file is shorter than its header says");
    }
    // Bytes beyond the declared extent are data the header does not account for.
    test::WriteFileBytes(dir.File("longer.cdf"), whole + std::string(16, '\0'));
    hooks.boxes.clear();
    EXPECT_FALSE(Import(dir.File("longer.cdf"), &code));
    EXPECT_EQ(code, IMPEXP_FAILED);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Failed to import MVACDF file " + dir.File("longer.cdf") +
                                       ":\n\nOne or more variable sizes violate format constraints: the file "
                                       "holds " +
                                       std::to_string(whole.size() + 16) + " bytes, more than the " +
                                       std::to_string(whole.size()) + " its header declares");
}

// An attribute the program reads as text but the file holds as numbers is a damaged file: a file
// error naming the file and the attribute, not the internal-error box. ("missing_value" may hold
// numbers: the markers it names.)
TEST(MvaCdfImport, ATextAttributeHoldingNumbersIsAFileError)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    auto t = MakeTable(2, 2);
    // Opening a file requires the first attribute, while the second is only passed on as an
    // instrument parameter. Both must lead to the same kind of message.
    for (const char* attr : {"raw_data_mva_format", "data_set_origin"}) {
        SCOPED_TRACE(attr);
        const std::string path = dir.File("numbers.cdf");
        // Exported again for each attribute, so that the change made by the previous pass is gone.
        ASSERT_EQ(Export(*t, path), IMPEXP_OK);
        int id = -1;
        ASSERT_EQ(nc_open(path.c_str(), NC_WRITE, &id), NC_NOERR);
        // An opened file is in data mode, and an attribute can be deleted only after returning to
        // define mode.
        ASSERT_EQ(nc_redef(id), NC_NOERR);
        nc_del_att(id, NC_GLOBAL, attr);
        const int v = 7;
        ASSERT_EQ(nc_put_att_int(id, NC_GLOBAL, attr, NC_INT, 1, &v), NC_NOERR);
        // Closing ends define mode and writes the changed header, so its status shows whether the
        // faulty file was really produced.
        ASSERT_EQ(nc_close(id), NC_NOERR);
        hooks.boxes.clear();
        CMVACDFImpExpHandler h;
        CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(path, &target), IMPEXP_FAILED);
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
        EXPECT_EQ(target.canImportCalls, 0);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text,
                  "Failed to import MVACDF file " + path +
                      ":\n\nAttempt to convert between text and numbers: the attribute \"" + attr +
                      "\" holds numbers, not a text");
    }
}

TEST(MvaCdfImport, HeaderCountsBeyondTheFileAreRefusedBeforeTheLibraryAllocates)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    {
        CMVACDFFile f;
        f.Create(dir.File("ok.cdf"), 4, 0, "float", 8, 1);
        std::array<int32_t, 7> t{};
        std::vector<double> e(4, 1.0);
        f.WriteObsData("a", t, 0, e.data());
    }
    const std::string good = test::ReadFileBytes(dir.File("ok.cdf"));
    // Reads a big-endian 32-bit number, the form used throughout the header. The step through
    // uint8_t keeps bytes from 0x80 upwards from being sign-extended.
    auto word = [&](size_t at) {
        return uint32_t(uint8_t(good[at])) << 24 | uint32_t(uint8_t(good[at + 1])) << 16 |
               uint32_t(uint8_t(good[at + 2])) << 8 | uint32_t(uint8_t(good[at + 3]));
    };
    // Header: magic, record count, dimension list at 8 (tag, count, then name and length each),
    // then the global attribute list.
    ASSERT_EQ(word(8), 0x0Au);
    // The first dimension's entry, behind the list's tag at 8 and its count at 12.
    size_t at = 16;
    // An entry is a name length, the name padded to a multiple of 4, and the dimension's length. A
    // name of 11 characters takes 4 + 12 + 4 = 20 bytes.
    for (uint32_t i = 0; i < word(12); ++i)
        at += 4 + (word(at) + 3) / 4 * 4 + 4;
    const size_t gattCount = at + 4;
    ASSERT_EQ(word(at), 0x0Cu);
    const size_t firstAttrNameLength = at + 8;
    // Passes the attribute's name length, its padded name and the 4 bytes of its type to reach the
    // number of its values.
    const size_t firstAttrValueCount = firstAttrNameLength + 4 + (word(firstAttrNameLength) + 3) / 4 * 4 + 4;

    const struct {
        size_t offset;
        uint32_t value;
    } cases[] = {
        {12, 0x7FFFFFFF},                  // dimensions
        {16, 0x40000000},                  // a dimension's name length
        {gattCount, 0x10000000},           // global attributes
        {firstAttrValueCount, 0x40000000}, // an attribute's values
        {3, 0x43444604},                   // an unknown version
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        std::string bytes = good;
        // Writes the value with its highest byte first, matching how word reads it: for k = 0 the
        // shift is 24, for k = 3 it is 0.
        for (int k = 0; k < 4; ++k)
            bytes[c.offset + size_t(k)] = char(c.value >> (24 - 8 * k));
        if (c.offset == 3)
            bytes.replace(0, 4, "CDF\x04", 4);
        test::WriteFileBytes(dir.File("bad.cdf"), bytes);
        hooks.boxes.clear();
        CMVACDFImpExpHandler h;
        CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(dir.File("bad.cdf"), &target), IMPEXP_FAILED);
        EXPECT_EQ(target.canImportCalls, 0);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        // Only the library-style text is searched for, so the message may carry further detail
        // that differs from case to case.
        EXPECT_NE(hooks.boxes[0].text.find("Not a NetCDF file"), std::string::npos) << hooks.boxes[0].text;
    }
}

} // namespace
