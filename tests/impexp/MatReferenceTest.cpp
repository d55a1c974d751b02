// MAT-files against scipy.io and Octave (tests/reference/impexp_mat.py, impexp_mat_octave.sh):
// both read our export as we wrote it (the import fixtures they wrote are read in MatlabTest).

#include "ImpExpSupport.h"

#include "base/MissingValue.h"
#include "impexp/MatFile.h"
#include "impexp/MatlabHandler.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace ie_test;

namespace {

std::string DataFile(const std::string& name)
{
    return std::string(VELTRANE_TEST_DATA_DIR) + "/" + name;
}

std::string G17(double v)
{
    if (std::isnan(v))
        return "nan";
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

/// 3 samples x 2 variables holding 1 ... 6 (sample 2 of variable 2 missing), sample names A,
/// (empty), CCC and variable names V1 and «été».
std::string ExportOurs(const test::TempDir& dir)
{
    auto t = MakeTable(2, 3);
    CMatrix* m = t->GetRawDataMatrix();
    for (int v = 1; v <= 2; ++v)
        for (int s = 1; s <= 3; ++s)
            m->SetValue(float(3 * (v - 1) + s), v, s, m->GetStartPln());
    m->SetValue(fMissing, 2, 2, m->GetStartPln());
    m->GetRowNames()[0]->SetName("A");
    m->GetRowNames()[1]->SetName("");
    m->GetRowNames()[2]->SetName("CCC");
    m->GetColNames()[1]->SetName("\xC3\xA9t\xC3\xA9");
    CMatlabImpExpHandler h;
    const std::string path = dir.File("mat_ours.mat");
    EXPECT_EQ(h.DoExportFile(path, t.get(), nullptr), 0);
    if (std::getenv("VELTRANE_WRITE_IMPEXP_FIXTURES"))
        std::filesystem::copy_file(path, DataFile("mat_ours.mat"),
                                   std::filesystem::copy_options::overwrite_existing);
    return path;
}

TEST(MatReference, ScipyReadsOurExport)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = ExportOurs(dir);
    // Our file, listed the way the reference script lists what loadmat gave.
    SMatlabValues m = impLoadDataMatrix(path, "Matrix");
    std::string got;
    auto labels = [&](const char* name) {
        std::vector<std::string> rows = impLoadTextMatrix(path, name);
        // loadmat gives one string per row, with its padding blanks.
        std::string s = std::string(name) + " U " + std::to_string(rows.size()) + "\n";
        for (const std::string& r : rows)
            s += "  <" + r + ">\n";
        return s;
    };
    got += "Matrix f " + std::to_string(m.nRows) + "x" + std::to_string(m.nCols) + "\n";
    for (int r = 0; r < m.nRows; ++r) {
        got += " ";
        for (int c = 0; c < m.nCols; ++c)
            got += " " + G17(m.values[size_t(c * m.nRows + r)]);
        got += "\n";
    }
    got += labels("ObjLabels");
    got += labels("VarLabels");
    EXPECT_EQ(got, test::ReadFileBytes(DataFile("mat_ours_scipy.txt")));
}

TEST(MatReference, OctaveReadsOurExport)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const std::string path = ExportOurs(dir);
    SMatlabValues m = impLoadDataMatrix(path, "Matrix");
    std::string got = "size(Matrix) " + std::to_string(m.nRows) + " " + std::to_string(m.nCols) + "\n";
    for (double v : m.values)
        got += "Matrix " + (std::isnan(v) ? std::string("NaN") : G17(v)) + "\n";
    for (double v : m.values)
        got += std::string("isnan ") + (std::isnan(v) ? "1" : "0") + "\n";
    std::vector<std::string> obj = impLoadTextMatrix(path, "ObjLabels");
    std::vector<std::string> var = impLoadTextMatrix(path, "VarLabels");
    // cellstr drops the trailing blanks; Octave's character matrices hold one byte per
    // character, so a matrix whose rows differ in UTF-8 length shows '?' for each non-ASCII one.
    auto trim = [](std::string s) {
        s.erase(s.find_last_not_of(' ') + 1);
        std::string out;
        for (char c : s)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
        return out;
    };
    for (const std::string& s : obj)
        got += "ObjLabels " + trim(s) + "|\n";
    for (const std::string& s : var)
        got += "VarLabels " + trim(s) + "|\n";
    got += "size(ObjLabels) 3 3\n";
    EXPECT_EQ(got, test::ReadFileBytes(DataFile("mat_ours_octave.txt")));
}

} // namespace
