// Delimited text against Python's csv module (tests/reference/impexp_csv.py): our import reads
// csv.writer files into the cells csv.reader gives, and csv.reader reads our export into the
// fields we wrote.

#include "ImpExpSupport.h"

#include "base/MissingValue.h"
#include "impexp/AsciiHandler.h"
#include "impexp/TextCells.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

using namespace ie_test;

namespace {

std::string DataFile(const std::string& name)
{
    return std::string(VELTRANE_TEST_DATA_DIR) + "/" + name;
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

/// The fields csv.reader read from `file`, as `listing` lists them: [row][col] (a carriage
/// return written as \r).
std::vector<std::vector<std::string>> Fields(const std::string& file,
                                             const std::string& listing = "csv_fields.txt")
{
    std::vector<std::vector<std::string>> out;
    std::istringstream is(Slurp(DataFile(listing)));
    std::string line;
    while (std::getline(is, line)) {
        std::istringstream ls(line);
        std::string name;
        size_t r = 0, c = 0;
        ls >> name >> r >> c;
        if (name != file)
            continue;
        std::string field;
        std::getline(ls, field);
        if (!field.empty())
            field.erase(0, 1);
        for (size_t at; (at = field.find("\\r")) != std::string::npos;)
            field.replace(at, 2, "\r");
        if (out.size() <= r)
            out.resize(r + 1);
        if (out[r].size() <= c)
            out[r].resize(c + 1);
        out[r][c] = field;
    }
    return out;
}

std::string Num(float f)
{
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, double(f));
    return std::string(b, r.ptr);
}

} // namespace

// Files of csv.writer (impexp_csv.py) and of gnumeric with carriage returns alone and with CR LF
// ending the lines, and one of our own bytes with a carriage return inside a quoted name
// (impexp_csv_line_ends.sh).
TEST(CsvReference, ImportReadsCsvWriterFiles)
{
    test::ScriptedHooks hooks;
    const struct {
        const char* file;
        const char* listing;
        size_t nRows;
    } files[] = {
        {"csv_minimal.csv", "csv_fields.txt", 3},
        {"csv_all.csv", "csv_fields.txt", 3},
        {"csv_gnumeric_cr.csv", "csv_line_ends_fields.txt", 4},
        {"csv_gnumeric_crlf.csv", "csv_line_ends_fields.txt", 4},
        {"csv_cr_quoted.csv", "csv_line_ends_fields.txt", 3},
    };
    for (const auto& [file, listing, nRows] : files) {
        auto fields = Fields(file, listing);
        ASSERT_EQ(fields.size(), nRows) << file;
        std::vector<std::string> expect;
        for (size_t c = 1; c < fields[0].size(); ++c) // the corner item is dropped
            expect.push_back("vnT 0 " + std::to_string(c - 1) + " " + fields[0][c]);
        for (size_t r = 1; r < fields.size(); ++r) {
            expect.push_back("snT " + std::to_string(r - 1) + " 0 " + fields[r][0]);
            for (size_t c = 1; c < fields[r].size(); ++c) {
                const std::string& f = fields[r][c];
                const std::string at = std::to_string(r - 1) + " " + std::to_string(c - 1);
                float v;
                if (f.empty())
                    expect.push_back("E " + at);
                else if (ReadFloatItem(f, &v))
                    expect.push_back("V " + at + " " + Num(v));
                else
                    expect.push_back("T " + at + " " + f);
            }
        }
        CAsciiImpExpHandler h;
        CAsciiOptions o;
        o.bVarNames = o.bSamNames = true;
        o.cNameQualifier = '"';
        std::string text = Slurp(DataFile(file));
        plat::CMemFile f{std::string_view(text)};
        CRecordingTarget t;
        ASSERT_EQ(h.DoImport(&f, &t, o), 0) << file;
        EXPECT_EQ(t.calls, expect) << file;
    }
}

TEST(CsvReference, CsvReaderReadsOurExport)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(3, 2);
    CNameList& vn = t->GetRawDataMatrix()->GetColNames();
    vn[1]->SetName("say \"hi\"");
    vn[2]->SetName("a,b");
    t->GetRawDataMatrix()->GetRowNames()[1]->SetName("S 2");
    CMatrix* m = t->GetRawDataMatrix();
    m->SetValue(0.05f, 1, 1, m->GetStartPln());
    m->SetValue(fMissing, 2, 2, m->GetStartPln());
    CAsciiOptions o = CAsciiOptions::FileExportDefaults();
    CAsciiExpInterface w(emFileExport, "Ascii", &o);
    plat::CMemFile f;
    w.InitExport(&f, "", 2, 3, 0);
    CImpExpHandler::ExportCrossSet(*t, CSet(1, 2), CSet(1, 3), &w);
    w.ExitExport();
    if (std::getenv("VELTRANE_WRITE_IMPEXP_FIXTURES"))
        std::ofstream(DataFile("ours_export.csv"), std::ios::binary) << f.Bytes();
    EXPECT_EQ(f.Bytes(), Slurp(DataFile("ours_export.csv")));
    auto fields = Fields("ours_export.csv");
    ASSERT_EQ(fields.size(), 3u);
    // The names line begins with an empty field above the sample names.
    std::vector<std::string> names = {"", "V1", "say \"hi\"", "a,b"};
    EXPECT_EQ(fields[0], names);
    for (int s = 1; s <= 2; ++s) {
        ASSERT_EQ(fields[size_t(s)].size(), 4u);
        EXPECT_EQ(fields[size_t(s)][0], SamName(*t, s));
        for (int v = 1; v <= 3; ++v) {
            // Each number is the shortest text that reads back as the float.
            float x = Value(*t, v, s);
            char b[64];
            const std::string sShortest(b, std::to_chars(b, b + sizeof b, x).ptr);
            EXPECT_EQ(fields[size_t(s)][size_t(v)], IsMiss(x) ? std::string("m") : sShortest);
        }
    }
    EXPECT_EQ(fields[1][1], "0.05");
}
