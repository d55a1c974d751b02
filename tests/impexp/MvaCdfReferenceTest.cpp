// MVACDF files against the netCDF4 module and ncdump (tests/reference/impexp_mvacdf.py): a file
// that netCDF4 wrote imports as numpy predicts, and netCDF4 and ncdump read our export as we
// wrote it.

#include "ImpExpSupport.h"

#include "base/MissingValue.h"
#include "impexp/MvaCdfFile.h"
#include "impexp/MvaCdfHandler.h"
#include "impexp/TableImportTarget.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <netcdf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <tuple>

using namespace ie_test;

namespace {

std::string DataFile(const std::string& name)
{
    return std::string(VELTRANE_TEST_DATA_DIR) + "/" + name;
}

// Seventeen significant digits identify any double uniquely, so two finite values print alike only
// when they are equal. Trailing zeros are dropped: 1.5 stays "1.5", while 0.1 becomes
// "0.10000000000000001".
std::string G17(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

/// Our export of S1 = (1.5, -2, missing), S2 = (0.25, 1e6, 7) over V1-V3 at a fixed time.
std::string ExportSmall(const test::TempDir& dir)
{
    // The creation and observation times go into the file, so they must be fixed for the export to
    // match the stored listings. The clock is global state and is cleared again right after the
    // export.
    SetMvaCdfClock([] { return SMvaCdfTime{2026, 3, 4, 5, 6, 7, 8}; });
    auto t = MakeTable(3, 2);
    CMatrix* m = t->GetRawDataMatrix();
    const float v[2][3] = {{1.5f, -2.f, fMissing}, {0.25f, 1e6f, 7.f}};
    // The array is indexed sample first, SetValue takes the variable first, and both of its
    // indexes count from 1: v[1][0] = 0.25 goes to variable 1 of sample 2.
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 3; ++c)
            m->SetValue(v[s][c], c + 1, s + 1, m->GetStartPln());
    CMVACDFImpExpHandler h;
    auto sink = h.GetExportInterface(emFileExport, nullptr);
    // ncdump prints the file's base name in the first line of its listing, so the stored header
    // listing fits only an export of this name.
    const std::string path = dir.File("mvacdf_ours.cdf");
    int32_t code = h.DoExportFile(path, t.get(), sink.get());
    SetMvaCdfClock({});
    // The fatal ASSERT macros return without a value and cannot be used in a function that returns
    // a string. A failed export is therefore recorded here, and the path is still returned.
    EXPECT_EQ(code, 0);
    // With this variable set, even to nothing, a test run replaces the fixture in the data
    // directory with the file just written.
    if (std::getenv("VELTRANE_WRITE_IMPEXP_FIXTURES"))
        std::filesystem::copy_file(path, DataFile("mvacdf_ours.cdf"),
                                   std::filesystem::copy_options::overwrite_existing);
    return path;
}

// Returns the command's standard output only. The exit status is dropped, so an empty result can
// mean that the pipe failed to open, that the command failed or that it printed nothing.
std::string Shell(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

// Drops each line that names netcdf_revision, whose value changes with the installed library. The
// kept lines all get a line feed, so a missing one at the end of either text makes no difference.
std::string WithoutRevision(const std::string& s)
{
    std::istringstream is(s);
    std::string line, out;
    while (std::getline(is, line))
        if (line.find("netcdf_revision") == std::string::npos)
            out += line + "\n";
    return out;
}

/// What an import delivered, as the reference scripts write it: a line of the headers, then per
/// row the sample name and the values (%.17g, "m" for missing).
std::string TableText(const CRecordingTarget& target)
{
    // operator[] adds an empty text for a header, name or cell that was never delivered, so a gap
    // shows up in the result as an empty field.
    std::map<int, std::string> headers, names;
    std::map<std::pair<int, int>, std::string> cells;
    int rows = 0, cols = 0;
    for (const std::string& c : target.calls) {
        std::istringstream is(c);
        std::string kind, rest;
        // A record such as "SET NIR 1 1-3" has no number after its kind, so this extraction fails;
        // the chain below then skips it by its kind.
        int r = 0, col = 0;
        is >> kind >> r >> col;
        // The rest of the line is taken whole, so names may contain blanks; only the one blank
        // that separates it from the column is removed. It is empty for a missing cell, "E 0 2".
        std::getline(is, rest);
        if (!rest.empty())
            rest.erase(0, 1);
        if (kind == "vnT")
            headers[col] = rest;
        else if (kind == "snT")
            names[r] = rest;
        else if (kind == "V")
            cells[{r, col}] = G17(std::stod(rest));
        else if (kind == "E")
            cells[{r, col}] = "m";
        else
            continue;
        // The indexes count from 0, so the table's size is the largest index seen plus one.
        // Skipped kinds never get here and cannot widen it.
        rows = std::max(rows, r + 1);
        cols = std::max(cols, col + 1);
    }
    // The header line starts with a comma because the column of sample names has no header:
    // ",V1,V2", then "S1,1.5,-2".
    std::string got;
    for (int c = 0; c < cols; ++c)
        got += "," + headers[c];
    got += "\n";
    for (int r = 0; r < rows; ++r) {
        got += names[r];
        for (int c = 0; c < cols; ++c)
            got += "," + cells[{r, c}];
        got += "\n";
    }
    return got;
}

TEST(MvaCdfReference, NetCDF4FileImportsAsNumpyPredicts)
{
    test::ScriptedHooks hooks;
    CMVACDFImpExpHandler h;
    CRecordingTarget target;
    ASSERT_EQ(h.DoImportFile(DataFile("mvacdf_python.cdf"), &target), 0);
    const std::string got = TableText(target);
    EXPECT_EQ(got, test::ReadFileBytes(DataFile("mvacdf_python_expected.txt")));
    EXPECT_NE(std::find(target.calls.begin(), target.calls.end(), "SET NIR 1 1-3"), target.calls.end());
    EXPECT_NE(std::find(target.calls.begin(), target.calls.end(), "IP OperatorName = netCDF4"),
              target.calls.end());
}

TEST(MvaCdfReference, NetCDF4ReadsOurExport)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = ExportSmall(dir);
    // Our file listed the way the reference script lists it.
    int id = -1;
    // Fatal, since the inquiries below would otherwise run on the invalid id -1.
    ASSERT_EQ(nc_open(path.c_str(), NC_NOWRITE, &id), NC_NOERR);
    std::string got = "format NETCDF3_CLASSIC\n";
    int ndims = 0, natts = 0, unlim = -1;
    nc_inq(id, &ndims, nullptr, &natts, &unlim);
    for (int d = 0; d < ndims; ++d) {
        char name[NC_MAX_NAME + 1];
        size_t len = 0;
        nc_inq_dim(id, d, name, &len);
        got +=
            std::string("dim ") + name + " " + std::to_string(len) + (d == unlim ? " unlimited" : "") + "\n";
    }
    // Attributes are listed in the order of their numbers in the file, so the comparison also
    // fixes the order in which the export writes them.
    for (int a = 0; a < natts; ++a) {
        char name[NC_MAX_NAME + 1];
        nc_inq_attname(id, NC_GLOBAL, a, name);
        if (std::string(name) != "netcdf_revision")
            got += std::string("attr ") + name + "=" + CMVACDFFile::GetAttrString(id, NC_GLOBAL, name) + "\n";
    }
    // Fixed text, not queried from the file. The type and dimensions of observation are checked by
    // the ncdump test, which looks for its declaration.
    got += "observation float64 sequence_no,number_data_points\n";
    // Reads the first n rows of a text variable and joins them with bars: the three headers give
    // "V1|V2|V3".
    auto rows = [&](const char* var, size_t n) {
        int v = -1;
        nc_inq_varid(id, var, &v);
        std::string s;
        for (size_t k = 0; k < n; ++k) {
            // 255 is the string_len of an export. Each row is cut at its first null byte; a row
            // without one is kept in full, as find then returns npos.
            std::string row(255, '\0');
            size_t st[2] = {k, 0}, ct[2] = {1, 255};
            nc_get_vara_text(id, v, st, ct, row.data());
            s += (k ? "|" : "") + row.substr(0, row.find('\0'));
        }
        return s;
    };
    got += "headers " + rows("column_headers", 3) + "\n";
    got += "names " + rows("name_of_measurement", 2) + "\n";
    int obs = -1;
    nc_inq_varid(id, "observation", &obs);
    // The missing cell is stored as the marker, so the first line reads "obs 0 1.5 -2 -100000".
    for (size_t k = 0; k < 2; ++k) {
        double v[3];
        size_t st[2] = {k, 0}, ct[2] = {1, 3};
        nc_get_vara_double(id, obs, st, ct, v);
        got += "obs " + std::to_string(k) + " " + G17(v[0]) + " " + G17(v[1]) + " " + G17(v[2]) + "\n";
    }
    nc_close(id);
    EXPECT_EQ(got, test::ReadFileBytes(DataFile("mvacdf_ours_netcdf4.txt")));
}

TEST(MvaCdfReference, NcdumpReadsOurExport)
{
    if (Shell("command -v ncdump").empty())
        GTEST_SKIP() << "ncdump (netcdf-bin) is not installed";
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = ExportSmall(dir);
    // The quotes keep a path with blanks together as one argument of the shell.
    EXPECT_EQ(Shell("ncdump -k '" + path + "'"), "classic\n");
    const std::string header = Shell("ncdump -h '" + path + "'");
    EXPECT_NE(header.find("sequence_no = UNLIMITED ; // (2 currently)"), std::string::npos);
    EXPECT_NE(header.find("double observation(sequence_no, number_data_points) ;"), std::string::npos);
    EXPECT_EQ(WithoutRevision(header),
              WithoutRevision(test::ReadFileBytes(DataFile("mvacdf_ours_ncdump_h.txt"))));
    const std::string all = Shell("ncdump -v column_headers,observation '" + path + "'");
    EXPECT_NE(all.find("\"V1\",\n  \"V2\",\n  \"V3\" ;"), std::string::npos) << all;
    EXPECT_NE(all.find("1.5, -2, -100000,\n  0.25, 1000000, 7 ;"), std::string::npos) << all;
}

// Files of other writers (tests/reference/impexp_mvacdf_outside.py): values netCDF fills because
// they were never written, numbers "missing_value" names, in the formats netCDF4 writes. Each
// imports as netCDF4 reads it, the unwritten values counted.
TEST(MvaCdfReference, FilesOfOtherWritersImportAsNetCDF4ReadsThem)
{
    test::ScriptedHooks hooks;
    std::istringstream all(test::ReadFileBytes(DataFile("mvacdf_outside_expected.txt")));
    std::vector<std::tuple<std::string, int64_t, std::string>> files; // name, unwritten, table
    for (std::string line; std::getline(all, line);) {
        // A line starting with "== " opens the section of one file and carries its name, a word
        // that is skipped and the number of unwritten values. The lines up to the next such line
        // are its expected table.
        if (line.rfind("== ", 0) == 0) {
            std::istringstream is(line.substr(3));
            std::string name, word;
            int64_t n = 0;
            is >> name >> word >> n;
            files.emplace_back(name, n, "");
        } else if (!files.empty()) {
            std::get<2>(files.back()) += line + "\n";
        }
    }
    // Without this check, an expectation file that is empty or parsed wrongly would let the loop
    // below pass without testing a single file.
    ASSERT_EQ(files.size(), 7u);
    for (const auto& [name, nUnwritten, table] : files) {
        SCOPED_TRACE(name);
        CMVACDFImpExpHandler h;
        CRecordingTarget target;
        ASSERT_EQ(h.DoImportFile(DataFile(name), &target), 0)
            << (hooks.boxes.empty() ? "" : hooks.boxes.back().text);
        EXPECT_EQ(TableText(target), table);
        // The record must appear exactly when the count is not zero. For a count of 0 the text
        // searched for is "UNWRITTEN 0", which must be absent.
        const auto told =
            std::find(target.calls.begin(), target.calls.end(), "UNWRITTEN " + std::to_string(nUnwritten));
        EXPECT_EQ(told != target.calls.end(), nUnwritten != 0);
    }
    // The recording target only notes the count, so no box has been shown so far. The check for
    // exactly one box after the next import relies on this.
    EXPECT_TRUE(hooks.boxes.empty());
    // The table's import says how many values were never written.
    int32_t code = -1;
    {
        CMVACDFImpExpHandler h;
        CTableImportTarget target;
        code = h.DoImportFile(DataFile("mvacdf_outside_fill_double.cdf"), &target);
    }
    EXPECT_EQ(code, 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(
        hooks.boxes[0].text,
        "6 value(s) were never written in the file (they hold its fill value) and were imported as missing.");
}

// Copies of a netCDF4 file whose header does not fit their data, and a file without an attribute
// of the template: each is refused, naming the file and what is wrong, before anything reaches the
// table.
TEST(MvaCdfReference, FilesWhoseHeaderDoesNotFitTheirDataAreRefused)
{
    const std::string kSizes = "One or more variable sizes violate format constraints: ";
    // The sizes in the texts are the number of points times the size of a value: 32 bytes are four
    // 8-byte values, 24 are three of them, and 16 are four 4-byte values. Where the header's own
    // size differs from that product, the file is refused.
    const struct {
        const char* file;
        std::string text;
    } cases[] = {
        {"mvacdf_damaged_points.cdf",
         kSizes +
             "the header gives the variable \"observation\" 32 bytes a record, its type and dimensions 24"},
        {"mvacdf_damaged_type.cdf",
         kSizes +
             "the header gives the variable \"observation\" 32 bytes a record, its type and dimensions 16"},
        {"mvacdf_damaged_vsize.cdf",
         kSizes +
             "the header gives the variable \"observation\" 40 bytes a record, its type and dimensions 32"},
        {"mvacdf_damaged_begin.cdf",
         kSizes + "the data of the variables \"name_of_measurement\" and \"observation\" overlap"},
        {"mvacdf_damaged_records.cdf",
         kSizes + "the file holds 948 bytes, more than the 860 its header declares"},
        {"mvacdf_damaged_tail.cdf",
         kSizes + "the file holds 956 bytes, more than the 948 its header declares"},
        {"mvacdf_damaged_no_format.cdf", "Attribute not found: the file has no global attribute "
                                         "\"raw_data_mva_format\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Created anew for each file, so that the one box expected below belongs to this import.
        test::ScriptedHooks hooks;
        CMVACDFImpExpHandler h;
        CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(DataFile(c.file), &target), IMPEXP_FAILED);
        EXPECT_EQ(target.canImportCalls, 0);
        EXPECT_TRUE(target.calls.empty());
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, "Failed to import MVACDF file " + DataFile(c.file) + ":\n\n" + c.text);
    }
}

// Layouts netCDF4 and scipy write (a single record variable with unpadded records or an unpadded
// vsize, filling off, no records, the 64-bit formats) pass the header check.
TEST(MvaCdfReference, NetCDFLayoutsOfOtherWritersPassTheHeaderCheck)
{
    // Counts the files visited, as an empty folder would otherwise pass. The number at the end has
    // to change whenever a layout is added or removed.
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(DataFile("netcdf_layouts"))) {
        SCOPED_TRACE(e.path().string());
        EXPECT_NO_THROW(CheckNetCdfClassicLayout(e.path().string()));
        int id = -1;
        // The library has to open the same file too, which shows that the header check is not
        // being tried on files netCDF itself refuses.
        EXPECT_EQ(nc_open(e.path().c_str(), NC_NOWRITE, &id), NC_NOERR);
        nc_close(id);
        ++n;
    }
    EXPECT_EQ(n, 9u);
}

} // namespace
