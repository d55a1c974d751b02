// One table with names beyond ASCII, a missing cell and values at the ends of single precision,
// through our delimited-text, JCAMP-DX (even and uneven axes) and MAT-file exports as independent
// readers read them, and the same table written by those tools through our imports
// (tests/reference/impexp_roundtrip.py): every float comes back equal.

#include "ImpExpSupport.h"
#include "SpectrumSupport.h"

#include "base/MissingValue.h"
#include "impexp/AsciiHandler.h"
#include "impexp/Jcamp.h"
#include "impexp/MatlabHandler.h"
#include "impexp/TableImportTarget.h"
#include "platform/File.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace ie_test;

namespace {

// Checks that floats survive a trip through other tools by comparing bit patterns instead of
// values. Table builds the fixed 3 by 4 table and Exports writes it in four files. The first test
// holds the three text exports against the stored ones, then checks read_by_others.txt, the record
// of what the external readers found in them. The second imports files those tools wrote and reads
// our own JCAMP-DX back. The stored exports and that record belong together: when an export
// changes, both have to be renewed.
const std::string kDir = std::string(VELTRANE_TEST_DATA_DIR) + "/roundtrip/";
constexpr int kSams = 3, kVars = 4;
// Samples by variables, picked where text loses bits: 16777217 is 2^24 + 1 and is stored as
// 16777216, 3.4028235e38 is the largest float, 1e-40 and -1e-39 are subnormal. The one missing
// cell is variable 3 of sample 1.
const float kValues[kSams][kVars] = {{1e-37f, 16777217.0f, fMissing, 0.1f},
                                     {-2.5f, 3.4028235e38f, 1e-40f, 0.3333333f},
                                     {123.456f, 9.999999f, 0.0f, -1e-39f}};
const char* const kVarNames[kVars] = {"Größe", "日本", "a,b", "V4"};
const char* const kSamNames[kSams] = {"S1", "Ärger", "日本語"};

// Eight hex digits, so 0.1f gives 3dcccccd and 0 differs from -0. A missing value becomes "m"
// before its bits are looked at, which is also how read_by_others.txt has to spell it.
std::string Bits(float f)
{
    if (IsMiss(f))
        return "m";
    char b[16];
    std::snprintf(b, sizeof b, "%08x", std::bit_cast<uint32_t>(f));
    return b;
}

std::unique_ptr<CRawData> Table()
{
    auto t = MakeTable(kVars, kSams);
    CMatrix* m = t->GetRawDataMatrix();
    // SetValue takes the column before the row, both from 1, while the name vectors count from 0.
    for (int s = 0; s < kSams; ++s) {
        m->GetRowNames()[size_t(s)]->SetName(kSamNames[s]);
        for (int v = 0; v < kVars; ++v)
            m->SetValue(kValues[s][v], v + 1, s + 1, m->GetStartPln());
    }
    for (int v = 0; v < kVars; ++v)
        m->GetColNames()[size_t(v)]->SetName(kVarNames[v]);
    return t;
}

/// Our exports now; with VELTRANE_WRITE_IMPEXP_FIXTURES=1 they replace the committed ones.
std::map<std::string, std::string> Exports(const test::TempDir& dir)
{
    std::map<std::string, std::string> out;
    auto t = Table();
    CAsciiOptions o = CAsciiOptions::FileExportDefaults();
    CAsciiExpInterface w(emFileExport, "Ascii", &o);
    plat::CMemFile f;
    // InitExport opens the sequence and ExitExport ends it; the bytes are taken only after that.
    w.InitExport(&f, "", kSams, kVars, 0);
    CImpExpHandler::ExportCrossSet(*t, CSet(1, kSams), CSet(1, kVars), &w);
    w.ExitExport();
    out["ours.csv"] = f.Bytes();
    for (const char* axis : {"even", "uneven"}) {
        CJcampUtil u;
        u.m_nNoOfSam = kSams;
        u.m_nNoOfX = kVars;
        u.m_nDataFormat = JC_XYDATA;
        u.m_XVarNames = std::string(axis) == "even" ? std::vector<std::string>{"400", "402", "404", "406"}
                                                    : std::vector<std::string>{"400", "401", "404", "409"};
        u.m_SampleNames.assign(kSamNames, kSamNames + kSams);
        u.m_sTitle = "Round trip";
        u.m_sJcampVersion = " 4.24";
        // One sample's values are kSams apart: sample 2 of variable 1, both from 0, is element 2 +
        // 1 * 3 = 5.
        std::vector<float> x(size_t(kSams * kVars));
        for (int s = 0; s < kSams; ++s)
            for (int v = 0; v < kVars; ++v)
                x[size_t(s + v * kSams)] = kValues[s][v];
        std::string text;
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(u.BuildJcampText(text, x.data(), nullptr, true, ""));
        out[std::string("ours_") + axis + ".jdx"] = text;
    }
    CMatlabImpExpHandler mat;
    EXPECT_EQ(mat.DoExportFile(dir.File("ours.mat"), t.get(), nullptr), 0);
    out["ours.mat"] = test::ReadFileBytes(dir.File("ours.mat"));
    // Written before the caller compares, so in such a run the first test sees the files it has
    // just replaced.
    if (const char* e = std::getenv("VELTRANE_WRITE_IMPEXP_FIXTURES"); e && *e == '1') {
        std::filesystem::create_directories(kDir);
        for (const auto& [name, bytes] : out)
            std::ofstream(kDir + name, std::ios::binary) << bytes;
    }
    return out;
}

} // namespace

TEST(RoundTripReference, IndependentReadersGetEveryFloatOfOurExports)
{
    test::ScriptedHooks hooks;
    test::TempDir dir;
    const auto ours = Exports(dir);
    // The committed files the tools read are what we write now (the MAT header holds a date).
    for (const char* name : {"ours.csv", "ours_even.jdx", "ours_uneven.jdx"})
        EXPECT_EQ(ours.at(name), test::ReadFileBytes(kDir + name)) << name;
    // A missing or empty record does not pass unnoticed: nBlocks would stay 0 where three blocks
    // are expected.
    std::ifstream in(kDir + "read_by_others.txt");
    std::map<std::pair<std::string, int>, std::vector<std::string>> read; // (file, sample): bits
    std::map<std::string, int> nBlocks;
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        std::string file, kind;
        ls >> file >> kind;
        SCOPED_TRACE(line);
        if (kind == "value") {
            int s = 0, v = 0;
            // v is read only to reach the bits. Values are appended as they come, so the lines of
            // a sample must stand in variable order.
            std::string bits;
            ls >> s >> v >> bits;
            read[{file, s}].push_back(bits);
        } else if (kind == "samname" || kind == "varname") {
            int k = 0;
            std::string name;
            ls >> k;
            std::getline(ls, name);
            // getline leaves the blank after the number in front of the name. An empty string is
            // kept as it is, since substr(1) would throw on it.
            name = name.empty() ? name : name.substr(1);
            ASSERT_LT(k, kind == "samname" ? kSams : kVars);
            EXPECT_EQ(name, kind == "samname" ? kSamNames[k] : kVarNames[k]);
        } else if (kind == "block") {
            // The converter follows the link block to data blocks numbered in order.
            int s = 0;
            std::string number;
            ls >> s >> number;
            EXPECT_EQ(number, std::to_string(s + 1));
            ++nBlocks[file];
        } else if (kind == "x") {
            int p = 0;
            std::string bits;
            ls >> p >> bits;
            const float even[] = {400, 402, 404, 406}, uneven[] = {400, 401, 404, 409};
            ASSERT_LT(p, kVars);
            // The uneven axis is checked at every point; for other files an x line counts only
            // until the first value of sample 0 has been read.
            if (file == "ours_uneven.jdx") {
                EXPECT_EQ(bits, Bits(uneven[p]));
            } else if (read[{file, 0}].empty()) {
                EXPECT_EQ(bits, Bits(even[p]));
            }
        }
    }
    for (const char* name : {"ours_even.jdx", "ours_uneven.jdx"})
        EXPECT_EQ(nBlocks[name], kSams) << name;
    for (const char* name : {"ours.csv", "ours.mat", "ours_even.jdx", "ours_uneven.jdx"})
        for (int s = 0; s < kSams; ++s) {
            // For sample 0, all has four entries with "m" third and present has three. The shorter
            // list is accepted only for the even axis and only when the count matches it;
            // otherwise the gap must be there.
            std::vector<std::string> all, present;
            for (int v = 0; v < kVars; ++v) {
                all.push_back(Bits(kValues[s][v]));
                if (!IsMiss(kValues[s][v]))
                    present.push_back(all.back());
            }
            // The JCAMP-DX converter drops a missing point of an equidistant table.
            const auto& got = read[{name, s}];
            EXPECT_EQ(got,
                      std::string(name) == "ours_even.jdx" && got.size() == present.size() ? present : all)
                << name << " sample " << s;
        }
}

TEST(RoundTripReference, OurImportsGetEveryFloatTheToolsWrote)
{
    test::ScriptedHooks hooks;
    // The counts are asserted first because the loops index by them; a failed ASSERT leaves only
    // this lambda.
    auto check = [](const CRawData& t, const char* what) {
        ASSERT_EQ(t.GetNumSam(), kSams) << what;
        ASSERT_EQ(t.GetNumVar(), kVars) << what;
        for (int s = 0; s < kSams; ++s) {
            EXPECT_EQ(SamName(t, s + 1), kSamNames[s]) << what;
            for (int v = 0; v < kVars; ++v)
                EXPECT_EQ(Bits(Value(t, v + 1, s + 1)), Bits(kValues[s][v])) << what << " " << s << " " << v;
        }
        for (int v = 0; v < kVars; ++v)
            EXPECT_EQ(VarName(t, v + 1), kVarNames[v]) << what;
    };
    {
        const std::string text = test::ReadFileBytes(kDir + "others.csv");
        plat::CMemFile f{std::string_view(text)};
        CAsciiOptions o;
        o.bVarNames = o.bSamNames = true;
        // Without the qualifier the quoted name a,b would not come back as one name.
        o.cNameQualifier = '"';
        CAsciiImpExpHandler h;
        CTableImportTarget target;
        ASSERT_EQ(h.DoImport(&f, &target, o), 0);
        check(*target.TakeTable(), "csv");
    }
    {
        CMatlabImpExpHandler h;
        h.DirectChooser().m_sSamNames = "ObjLabels";
        h.DirectChooser().m_sVarNames = "VarLabels";
        CTableImportTarget target;
        ASSERT_EQ(h.DoImportFile(kDir + "others.mat", &target), 0);
        check(*target.TakeTable(), "mat");
    }
    // Our JCAMP-DX exports read back by our own reader, names in UTF-8 included.
    test::TempDir dir;
    const auto ours = Exports(dir);
    for (const char* name : {"ours_even.jdx", "ours_uneven.jdx"}) {
        test::WriteFileBytes(dir.File(name), ours.at(name));
        CJcampImpExpHandler h;
        spec_test::Imported r = spec_test::Import(h, {dir.File(name)});
        ASSERT_EQ(r.code, 0) << name;
        // No allowance for a dropped point here: the missing cell must return in its place on both
        // axes.
        for (int s = 0; s < kSams; ++s) {
            EXPECT_EQ(SamName(*r.t, s + 1), kSamNames[s]) << name;
            for (int v = 0; v < kVars; ++v)
                EXPECT_EQ(Bits(Value(*r.t, v + 1, s + 1)), Bits(kValues[s][v]))
                    << name << " " << s << " " << v;
        }
    }
}
