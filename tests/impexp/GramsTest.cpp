// GRAMS spectra: SPC headers and values, file lists and their merged axes, the handler.

#include "ImpExpSupport.h"
#include "SpectrumSupport.h"

#include "datatable/InstrumentInfo.h"
#include "impexp/Grams.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace spec_test;

namespace {

/// A new-header SPC file. `raw` holds each subfile's stored values (16-bit, 32-bit or float by
/// the flags and exponent); `subExp` each subfile's exponent; `z` each subfile's Z value.
struct Spc {
    uint8_t flags = 0;
    int8_t exp = 0;
    int32_t np = 3;
    double first = 400, last = 404;
    uint8_t xtype = 3, ytype = 0, ztype = 5;
    std::vector<std::vector<double>> raw = {{1, 2, 3}};
    std::vector<int8_t> subExp;
    std::vector<float> z;
    std::vector<float> xarray;
    std::string labels;
    std::string log;

    std::string Bytes() const
    {
        std::string s(512, '\0');
        PutU8(s, 0, flags);
        PutU8(s, 1, 0x4B);
        PutU8(s, 3, uint8_t(exp));
        PutI32(s, 4, np);
        PutF64(s, 8, first);
        PutF64(s, 16, last);
        PutI32(s, 24, int32_t(raw.size()));
        PutU8(s, 28, xtype);
        PutU8(s, 29, ytype);
        PutU8(s, 30, ztype);
        PutI32(s, 32, int32_t((2026u << 20) | (12u << 16) | (18u << 11) | (9u << 6) | 30u));
        PutText(s, 45, "Lab");
        PutText(s, 88, "A comment");
        PutText(s, 218, labels);
        for (float x : xarray)
            PutF32(s, s.size(), x);
        for (size_t k = 0; k < raw.size(); ++k) {
            size_t o = s.size();
            s.resize(o + 32, '\0');
            PutU8(s, o + 1, uint8_t(k < subExp.size() ? subExp[k] : exp));
            PutI16(s, o + 2, int16_t(k)); // the subfile's index
            PutF32(s, o + 4, k < z.size() ? z[k] : float(k));
            PutF32(s, o + 8, k + 1 < z.size() ? z[k + 1] : float(k + 1));
            for (double v : raw[k]) {
                int8_t e = k < subExp.size() ? subExp[k] : exp;
                if (e == -128)
                    PutF32(s, s.size(), float(v));
                else if (flags & 0x01)
                    PutI16(s, s.size(), int16_t(v));
                else
                    PutI32(s, s.size(), int32_t(v));
            }
        }
        if (!log.empty()) {
            size_t o = s.size();
            PutI32(s, 248, int32_t(o));
            s.resize(o + 64, '\0');
            PutI32(s, o, int32_t(64 + log.size()));
            PutI32(s, o + 8, 64);
            s += log;
        }
        return s;
    }
};

class GramsTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string p = dir.File(name);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        test::WriteFileBytes(p, bytes);
        return p;
    }
    test::TempDir dir;
    test::ScriptedHooks hooks;
    CGramsImpExpHandler h;
};

} // namespace

TEST_F(GramsTest, ValueScaling)
{
    struct Case {
        uint8_t flags;
        int8_t exp;
        double stored;
        double value;
    };
    const Case cases[] = {
        {0x01, 16, 1000, 1000}, // 16-bit: v x 2^(e - 16)
        {0x01, 18, -3, -12},        {0x01, 10, 64, 1},
        {0x00, 32, 123456, 123456},                         // 32-bit: v x 2^(e - 32)
        {0x00, 0, 1 << 30, 0.25},   {0x00, -128, 2.5, 2.5}, // floats unchanged
    };
    for (const Case& c : cases) {
        Spc s;
        s.flags = c.flags;
        s.exp = c.exp;
        s.raw = {{c.stored, 0, 0}};
        Imported r = Import(h, {Write("v.spc", s.Bytes())});
        ASSERT_EQ(r.code, 0) << int(c.exp);
        EXPECT_FLOAT_EQ(ie_test::Value(*r.t, 1, 1), float(c.value)) << int(c.flags) << " " << int(c.exp);
    }
}

// Values that are not finite become missing, and the import says how many, as the other readers do;
// a file of finite values says nothing.
TEST_F(GramsTest, ValuesThatAreNotFiniteAreMissingAndCounted)
{
    const double kNaN = std::nan(""), kInf = HUGE_VAL;
    struct Case {
        std::vector<std::vector<double>> raw;
        const char* row1;
        int nTold; ///< 0: no message
    };
    const Case cases[] = {
        {{{1, kNaN, 3}, {kInf, -kInf, 2}}, "1 m 3", 3},
        {{{1, 2, 3}}, "1 2 3", 0},
    };
    for (const Case& c : cases) {
        hooks.boxes.clear();
        Spc s;
        s.flags = c.raw.size() > 1 ? 0x04 : 0x00; // several subfiles: a multifile
        s.exp = -128;
        s.raw = c.raw;
        Imported r = Import(h, {Write("nan.spc", s.Bytes())});
        ASSERT_EQ(r.code, 0);
        EXPECT_EQ(Row(*r.t, 1), c.row1);
        if (c.nTold == 0) {
            EXPECT_TRUE(hooks.boxes.empty());
            continue;
        }
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text,
                  std::to_string(c.nTold) +
                      " values of the SPC data were not finite numbers (NaN or infinite) "
                      "and were imported as missing values.");
    }
}

TEST_F(GramsTest, NamesSetsAndDecreasingAxis)
{
    Spc s;
    s.exp = -128;
    s.first = 404;
    s.last = 400;
    s.raw = {{3, 2, 1}};
    Imported r = Import(h, {Write("DOWN.SPC", s.Bytes())});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(VarNames(*r.t, 1, 3), "400.00000nm 402.00000nm 404.00000nm");
    EXPECT_EQ(Row(*r.t, 1), "1 2 3");
    EXPECT_EQ(Sets(*r.t, true), "Spectra:1-3");
    EXPECT_EQ(Sets(*r.t, false), ""); // one sample: no sample set
    EXPECT_EQ(SamNames(*r.t), "0 min");

    // The same with a decreasing X array.
    s.flags = 0x80;
    s.xarray = {404, 402, 400};
    r = Import(h, {Write("ARR.SPC", s.Bytes())});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(VarNames(*r.t, 1, 3), "400.00000nm 402.00000nm 404.00000nm");
    EXPECT_EQ(Row(*r.t, 1), "1 2 3");
}

TEST_F(GramsTest, OldHeaderWordOrder)
{
    // Old header: 32-bit values stored as high word A, then low word B.
    std::string s(224, '\0');
    PutU8(s, 1, 0x4D);
    PutI16(s, 2, 32);
    PutF32(s, 4, 2.0f);
    PutF32(s, 8, 10.0f);
    PutF32(s, 12, 20.0f);
    PutU8(s, 16, 1);
    s.resize(224 + 32, '\0');
    auto word = [&s](uint16_t hi, uint16_t lo) {
        PutI16(s, s.size(), int16_t(hi));
        PutI16(s, s.size(), int16_t(lo));
    };
    word(0x0001, 0x0002); // 65538
    word(0xFFFF, 0xFFFE); // -2
    Imported r = Import(h, {Write("old.spc", s)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Row(*r.t, 1), "65538 -2");
    EXPECT_EQ(VarNames(*r.t, 1, 2), "10.00000cm-1 20.00000cm-1");
}

TEST_F(GramsTest, MultifileExponentsAndZNames)
{
    Spc s;
    s.flags = 0x04 | 0x01; // multifile, 16-bit
    s.exp = 16;
    s.raw = {{1, 2, 3}, {1, 2, 3}};
    s.subExp = {16, 17};
    s.z = {12.5f, 15.0f};
    Imported r = Import(h, {Write("SAMPLE.SPC", s.Bytes())}, {"addname=1"});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Row(*r.t, 1), "1 2 3");
    EXPECT_EQ(Row(*r.t, 2), "2 4 6");
    EXPECT_EQ(SamNames(*r.t), "SAMPLE - 12.5 min|SAMPLE - 15 min");
    EXPECT_EQ(Sets(*r.t, false), "SAMPLE:1-2");

    s.flags |= 0x08; // Z values from each subfile header
    s.raw = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    s.subExp = {16, 16, 16};
    s.z = {1.0f, 7.0f, 3.0f};
    r = Import(h, {Write("Z.SPC", s.Bytes())});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(SamNames(*r.t), "1 min|7 min|3 min");
}

TEST_F(GramsTest, FloatSubfileOfASixteenBitFileIsCorrupt)
{
    // The last subfile's exponent asks for 4-byte floats where the file has 2-byte records: its
    // values would be read past the end of the file.
    Spc s;
    s.flags = 0x04 | 0x01;
    s.exp = 16;
    s.raw = {{1, 2, 3}, {1, 2, 3}};
    s.subExp = {16, -128};
    std::string bytes = s.Bytes();
    bytes.resize(512 + 2 * (32 + 3 * 2));
    CGramsSpcFile f;
    ASSERT_EQ(f.ReadFileInfo(Write("f.spc", bytes)), 0);
    std::vector<float> v;
    float z = 0;
    EXPECT_TRUE(f.ReadSubfileValues(0, v, &z));
    EXPECT_FALSE(f.ReadSubfileValues(1, v, &z));
    hooks.AnswerNextBox(plat::IDCANCEL);
    Imported r = Import(h, {Write("F.SPC", bytes)});
    EXPECT_NE(r.code, 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("Cannot read data from file"), std::string::npos);
    EXPECT_NE(hooks.boxes[0].text.find("File is corrupt."), std::string::npos);
}

TEST_F(GramsTest, LabelsLogAndDate)
{
    Spc s;
    s.flags = 0x20;
    s.labels = std::string("\0Counts\0Time", 12);
    s.log = "  GAIN=4\r\nFLAG=\r\n=skip\r\nno equals\r\nOWNER = Ann  \r\n";
    CGramsSpcFile f;
    ASSERT_EQ(f.ReadFileInfo(Write("l.spc", s.Bytes())), 0);
    EXPECT_EQ(f.m_sXLabel, "nm"); // empty label: the X type's text
    EXPECT_EQ(f.m_sYLabel, "Counts");
    EXPECT_EQ(f.m_sZLabel, "Time");
    EXPECT_EQ(f.m_nXType, 3);
    EXPECT_EQ(f.m_nYType, 0);
    EXPECT_EQ(f.GetDateText(), "18.12.2026 9:30");
    EXPECT_EQ(f.m_sSource, "Lab");
    EXPECT_EQ(f.GetComment(), "A comment");
    Imported r = Import(h, {Write("l.spc", s.Bytes())});
    ASSERT_EQ(r.code, 0);
    const CInstrumentInfo& info = r.t->GetInstrumentInfo();
    EXPECT_EQ(info.GetInstrParam("GAIN"), "4");
    EXPECT_EQ(info.GetInstrParam("FLAG"), "TRUE");
    EXPECT_EQ(info.GetInstrParam("OWNER"), "Ann");
    EXPECT_EQ(info.GetNumInstrParams(), 3);
}

TEST_F(GramsTest, RefusedFiles)
{
    Spc good;
    std::string big = good.Bytes();
    PutI32(big, 4, 1 << 30); // more points than the file holds
    std::string subs = good.Bytes();
    PutU8(subs, 0, 0x04);
    PutI32(subs, 24, 1000000); // more subfiles than the file holds
    std::string zero = good.Bytes();
    PutI32(zero, 4, 0);
    std::string bigEndian = good.Bytes();
    PutU8(bigEndian, 1, 0x4C);
    std::string shortFile = good.Bytes().substr(0, 300);
    struct Case {
        std::string bytes;
        int32_t code;
    };
    const Case cases[] = {
        {big, 3004},       {subs, 3004}, {zero, 3004}, {bigEndian, GRAMS_NOT_THIS_FORM},
        {shortFile, 3004}, {"", 3010},
    };
    for (const Case& c : cases) {
        CGramsSpcFile f;
        EXPECT_EQ(f.ReadFileInfo(Write("bad.spc", c.bytes)), c.code);
    }
    // Through the handler: the file is reported and nothing is imported.
    hooks.boxes.clear();
    EXPECT_EQ(Import(h, {Write("BE.SPC", bigEndian)}).code, 3001);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(
        hooks.boxes[0].text.find("Cannot read file BE.SPC.\nThe file is corrupt or has an unknown format."),
        std::string::npos);
    // A log offset beyond the file: reported, the values still come.
    std::string badLog = good.Bytes();
    PutI32(badLog, 248, 1 << 20);
    hooks.boxes.clear();
    Imported r = Import(h, {Write("log.spc", badLog)});
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("Cannot read instrument log."), std::string::npos);
}

// Subfiles or points behind those the header counts are not imported: the import of what the
// header counts goes on and then says what the file holds besides; zero padding and the log block
// behind the last subfile are no such data.
TEST_F(GramsTest, DataPastTheLastSpectrumIsTold)
{
    auto floats = [](std::vector<float> v) {
        std::string s;
        for (float f : v)
            PutF32(s, s.size(), f);
        return s;
    };
    Spc two;
    two.flags = 0x04;
    two.exp = -128;
    two.raw = {{1, 2, 3}, {4, 5, 6}};
    two.subExp = {-128, -128};
    Spc three = two;
    three.raw.push_back({7, 8, 9});
    three.subExp.push_back(-128);
    std::string moreSubfiles = three.Bytes();
    PutI32(moreSubfiles, 24, 2); // the header counts two of the three subfiles
    Spc one;
    one.exp = -128;
    Spc logged = one;
    logged.log = "GAIN=4\r\n";
    std::string old(224 + 32, '\0'); // old header: one subfile of two 32-bit values
    PutU8(old, 1, 0x4D);
    PutI16(old, 2, 32);
    PutF32(old, 4, 2.0f);
    PutF32(old, 8, 10.0f);
    PutF32(old, 12, 20.0f);
    PutI32(old, old.size(), 0x00010000); // 1: the high word first
    PutI32(old, old.size(), 0x00020000);
    const struct {
        const char* name;
        std::string bytes;
        const char* rows;
        const char* told; // empty: nothing
    } cases[] = {
        {"MORE.SPC", moreSubfiles, "1 2 3|4 5 6",
         " holds data past its last spectrum: 44 bytes behind the 2 spectra of 3 points its header "
         "counts (the size of 1 more spectrum). Only the spectra its header counts were imported."},
        {"POINTS.SPC", one.Bytes() + floats({4, 5}), "1 2 3",
         " holds data past its last spectrum: 8 bytes behind the spectrum of 3 points its header "
         "counts. Only the spectra its header counts were imported."},
        {"OLD.SPC", old + "\x01\x02\x03\x04", "1 2",
         " holds data past its last spectrum: 4 bytes behind the spectrum of 2 points its header "
         "counts. Only the spectra its header counts were imported."},
        {"AFTERLOG.SPC", logged.Bytes() + floats({7}), "1 2 3",
         " holds data past its last spectrum: 4 bytes behind the spectrum of 3 points its header "
         "counts. Only the spectra its header counts were imported."},
        {"EXACT.SPC", two.Bytes(), "1 2 3|4 5 6", ""},
        {"PADDED.SPC", one.Bytes() + std::string(20, '\0'), "1 2 3", ""},
        {"LOG.SPC", logged.Bytes(), "1 2 3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.boxes.clear();
        const std::string path = Write(c.name, c.bytes);
        Imported r = Import(h, {path});
        ASSERT_EQ(r.code, 0);
        std::string rows;
        for (int s = 1; s <= r.t->GetNumSam(); ++s)
            rows += (s > 1 ? "|" : "") + Row(*r.t, s);
        EXPECT_EQ(rows, c.rows);
        if (*c.told == '\0') {
            EXPECT_TRUE(hooks.boxes.empty());
            continue;
        }
        EXPECT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes.empty() ? "" : hooks.boxes[0].text, "The file " + path + c.told);
    }
    // A file list tells it of the spectrum files it read.
    hooks.boxes.clear();
    const std::string spectrum = Write("LISTED.SPC", one.Bytes() + floats({4}));
    Imported r = Import(h, {Write("one.cfd", "1\r\nx\r\nLISTED\r\n")});
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(
        hooks.boxes[0].text.rfind("The file " + spectrum + " holds data past its last spectrum: 4 bytes", 0),
        0u)
        << hooks.boxes[0].text;
}

// A multifile's subfile headers hold their indices (our own bytes: Debian has no SPC writer): a
// header that counts fewer points than its subfiles hold places the later subfiles within the
// data of others, which the indices there show (or, where a writer leaves them 0, the first
// subfile's count of points, with data behind the subfiles the header counts); the file is
// refused, where it used to import shifted values. Indices that count from 1 place nothing wrong.
TEST_F(GramsTest, SubfilesWhoseIndicesAreNotAtTheirPlacesAreRefused)
{
    Spc four;
    four.flags = 0x04;
    four.exp = -128;
    four.np = 4;
    four.raw = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    four.subExp = {-128, -128, -128};
    std::string shifted = four.Bytes();
    PutI32(shifted, 4, 3); // the header counts 3 points of each subfile's 4
    Spc zeros = four;      // zeros where the header's 3 points place the second and third index
    zeros.raw = {{1, 2, 3, 0}, {5, 6, 0, 8}, {9, 10, 11, 12}};
    std::string fromOne = four.Bytes(), zero = zeros.Bytes();
    for (size_t k = 0; k < 3; ++k) {
        PutI16(fromOne, 512 + 48 * k + 2, int16_t(k + 1));
        PutI16(zero, 512 + 48 * k + 2, 0);
        PutI32(zero, 512 + 48 * k + 16, 4); // the subfile's count of points
    }
    std::string zeroShifted = zero; // no indices: the first subfile's count tells
    PutI32(zeroShifted, 4, 3);
    const struct {
        const char* name;
        std::string bytes;
        const char* rows; // empty: refused
    } cases[] = {
        {"SHIFTED.SPC", shifted, ""},
        {"ZEROSHIFTED.SPC", zeroShifted, ""},
        {"FROMONE.SPC", fromOne, "1 2 3 4|5 6 7 8|9 10 11 12"},
        {"ZERO.SPC", zero, "1 2 3 0|5 6 0 8|9 10 11 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hooks.boxes.clear();
        const std::string path = Write(c.name, c.bytes);
        Imported r = Import(h, {path});
        if (*c.rows == '\0') {
            EXPECT_EQ(r.code, 3001);
            EXPECT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes.empty() ? "" : hooks.boxes[0].text,
                      "Cannot read file " + path +
                          ".\nIts subfile 2 is not where the 3 points its header counts place it: the "
                          "subfiles hold another number of points.");
            continue;
        }
        ASSERT_EQ(r.code, 0);
        EXPECT_TRUE(hooks.boxes.empty());
        std::string rows;
        for (int s = 1; s <= r.t->GetNumSam(); ++s)
            rows += (s > 1 ? "|" : "") + Row(*r.t, s);
        EXPECT_EQ(rows, c.rows);
    }
}

// Multifiles whose writer leaves every subfile's index and count of points 0
// (tests/reference/impexp_spc_counts.py): where data lies between the last subfile the header
// counts and the log block (or the end of the file), the header counts fewer points than the
// subfiles hold, and the file is refused, where it used to import shifted values; zero padding
// there is no data, and sound files read as written.
TEST_F(GramsTest, MultifilesWithoutIndicesOrCountsOfPoints)
{
    const std::string data = std::string(VELTRANE_TEST_DATA_DIR) + "/spectra/";
    std::map<std::string, std::vector<std::vector<double>>> written;
    std::ifstream in(data + "spc_counts_values.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream parts(line);
        std::string file, sub, values;
        std::getline(parts, file, '|');
        std::getline(parts, sub, '|');
        std::getline(parts, values);
        std::istringstream v(values);
        written[file].emplace_back();
        for (double d; v >> d;)
            written[file].back().push_back(d);
    }
    ASSERT_EQ(written.size(), 2u);
    const char* refused = "Data lies behind the 3 subfiles of 255 points its header counts, and its subfiles "
                          "hold no index or count of points to place them by: the header does not count what "
                          "its subfiles hold.";
    for (const char* file : {"spc_counts_log.spc", "spc_counts_padded.spc", "spc_counts_short.spc",
                             "spc_counts_short_nolog.spc"}) {
        SCOPED_TRACE(file);
        hooks.boxes.clear();
        const std::string path = data + file;
        Imported r = Import(h, {path});
        const auto it = written.find(file);
        if (it == written.end()) {
            EXPECT_EQ(r.code, 3001);
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, "Cannot read file " + path + ".\n" + refused);
            continue;
        }
        ASSERT_EQ(r.code, 0);
        EXPECT_TRUE(hooks.boxes.empty());
        ASSERT_EQ(r.t->GetNumSam(), int(it->second.size()));
        for (size_t s = 0; s < it->second.size(); ++s) {
            ASSERT_EQ(r.t->GetNumVar(), int(it->second[s].size()));
            for (size_t k = 0; k < it->second[s].size(); ++k)
                EXPECT_EQ(ie_test::Value(*r.t, int(k) + 1, int(s) + 1), float(it->second[s][k]))
                    << "subfile " << s << " point " << k;
        }
    }
}

// --- file lists ----------------------------------------------------------------------------------

namespace {

Spc Ramp(double first, double last, int np, double v0)
{
    Spc s;
    s.exp = -128;
    s.first = first;
    s.last = last;
    s.np = np;
    s.raw = {{}};
    for (int i = 0; i < np; ++i)
        s.raw[0].push_back(v0 + i);
    return s;
}

} // namespace

TEST_F(GramsTest, ListFormOneWithSkippedEntryAndSubfile)
{
    Spc multi = Ramp(400, 404, 3, 1);
    multi.flags = 0x04;
    multi.raw = {{1, 2, 3}, {4, 5, 6}};
    multi.subExp = {-128, -128};
    Write("SAMPLE3.SPC", multi.Bytes());
    Write("A.SPC", Ramp(400, 404, 3, 10).Bytes());
    std::string list = "2 constituents\r\n3\r\nmy list\r\nProtein\r\nFat\r\nskipped\r\n"
                       "A\r\n1.5 2.5\r\n*B\r\n9 9\r\nSAMPLE3 #2\r\n,3.5 ,4.5\r\n  A #1\r\n5\r\n6 extra\r\n";
    Imported r = Import(h, {Write("list.cfl", list)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(VarNames(*r.t, 1, 5), "400.00000nm 402.00000nm 404.00000nm Protein Fat");
    EXPECT_EQ(Row(*r.t, 1), "10 11 12 1.5 2.5");
    EXPECT_EQ(Row(*r.t, 2), "4 5 6 3.5 4.5");
    EXPECT_EQ(Row(*r.t, 3), "10 11 12 5 6");
    EXPECT_EQ(Sets(*r.t, true), "Spectra:1-3; Concentrations:4-5");
    EXPECT_EQ(Sets(*r.t, false), "list:1-3");

    CGramsCflFile f;
    EXPECT_NE(f.ReadFileInfo(Write("zero.cfl", "1\r\n1\r\nc\r\nP\r\n-\r\nA #0\r\n1\r\n")),
              0); // #0: no form fits
}

TEST_F(GramsTest, ListMergesRangesOnOneStep)
{
    Write("lo.spc", Ramp(1000, 1100, 11, 1).Bytes());
    Write("hi.spc", Ramp(1050, 1150, 11, 101).Bytes());
    Imported r = Import(h, {Write("m.cfd", "2\r\nmerge\r\nlo\r\nhi\r\n")});
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.t->GetNumVar(), 16);
    EXPECT_EQ(VarNames(*r.t, 1, 1) + " " + VarNames(*r.t, 16, 16), "1000.00000nm 1.15000e+03nm");
    EXPECT_EQ(Row(*r.t, 1), "1 2 3 4 5 6 7 8 9 10 11 m m m m m");
    EXPECT_EQ(Row(*r.t, 2), "m m m m m 101 102 103 104 105 106 107 108 109 110 111");

    // Together with another file merging is not allowed.
    Write("other.spc", Ramp(1000, 1100, 11, 1).Bytes());
    hooks.boxes.clear();
    EXPECT_EQ(Import(h, {dir.File("m.cfd"), Write("m2.cfd", "1\r\nx\r\nother\r\n")}).code, 3001);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_NE(hooks.boxes[0].text.find("has samples with more than one X range"), std::string::npos);
}

TEST_F(GramsTest, ListRefusesOtherStepsAndBrokenOffsets)
{
    struct Case {
        double first, last;
        int np;
    };
    const Case cases[] = {
        {1000, 1200, 11}, // step 20 against 10
        {1005, 1105, 11}, // half a step off
    };
    Write("a.spc", Ramp(1000, 1100, 11, 1).Bytes());
    for (const Case& c : cases) {
        Write("b.spc", Ramp(c.first, c.last, c.np, 1).Bytes());
        hooks.boxes.clear();
        EXPECT_EQ(Import(h, {Write("s.cfd", "2\r\nx\r\na\r\nb\r\n")}).code, 3001);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_NE(hooks.boxes[0].text.find("Invalid sample ranges"), std::string::npos)
            << hooks.boxes[0].text;
    }
}

TEST_F(GramsTest, ListEntriesRelativeToTheListFolder)
{
    Write("data/SUB/SPEC1.SPC", Ramp(400, 404, 3, 7).Bytes());
    const auto before = std::filesystem::current_path();
    Imported r = Import(h, {Write("data/list.cfd", "1\r\nx\r\nsub\\spec1\r\n")});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Row(*r.t, 1), "7 8 9");
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(GramsTest, ListFormThree)
{
    Write("a.spc", Ramp(400, 404, 3, 1).Bytes());
    struct Case {
        const char* text;
        int32_t code;
    };
    const Case cases[] = {
        {"comment\nfile,Protein,Fat\na,1,2\n\n a.spc #1 , 3 ,4 \n", 0},
        {"comment\nfile,Protein,Fat\na,1\n", 3004},     // one value too few
        {"comment\nfile,Protein,Fat\na,1,2 x\n", 3004}, // text after the last value
        {"comment\nfile\n", 3004},                      // no comma in the heading
        {"comment\nfile,\na\n", 0},                     // no constituents
    };
    for (const Case& c : cases) {
        CGramsCflFile f;
        EXPECT_EQ(f.ReadFileInfo(Write("t.cfl", c.text)), c.code) << c.text;
    }
    Imported r = Import(h, {Write("t3.cfl", cases[0].text)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Row(*r.t, 2), "1 2 3 3 4");
}

TEST_F(GramsTest, FailedFileLeavesBlankRowsAndTheNextGoesBelow)
{
    Write("a.spc", Ramp(400, 404, 3, 1).Bytes());
    Write("b.spc", Ramp(400, 404, 3, 5).Bytes());
    std::string bad = Write("bad.cfd", "2\r\nx\r\na\r\na #4\r\n"); // a.spc has one subfile
    std::string good = Write("good.cfd", "1\r\ny\r\nb\r\n");
    hooks.AnswerNextBox(plat::IDOK);
    Imported r = Import(h, {bad, good});
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.t->GetNumSam(), 3);
    EXPECT_EQ(Row(*r.t, 1), "m m m");
    EXPECT_EQ(Row(*r.t, 2), "m m m");
    EXPECT_EQ(Row(*r.t, 3), "5 6 7");
    EXPECT_NE(hooks.boxes.at(0).text.find("Cannot read subfile a.SPC #4"), std::string::npos);
}

TEST(GramsFile, IsCloseAndDate)
{
    EXPECT_TRUE(CGramsFile::IsClose(1000, 1000.005));
    EXPECT_FALSE(CGramsFile::IsClose(1000, 1000.02));
    EXPECT_TRUE(CGramsFile::IsClose(0, 0));
    EXPECT_FALSE(CGramsFile::IsClose(0, 1e-9));
    CGramsSpcFile f;
    f.m_nMonth = 13;
    EXPECT_EQ(f.GetDateText(), "------");
    EXPECT_FLOAT_EQ(spectrum::MbfToFloat(0x81000000u), 1.0f);
}
