// Guided Wave scans, spectroradiometer files, F3D fluorescence scans and filter-instrument series.

#include "ImpExpSupport.h"
#include "SpectrumSupport.h"

#include "base/MissingValue.h"
#include "datatable/InstrumentInfo.h"
#include "impexp/Apc.h"
#include "impexp/GuidedWave.h"
#include "impexp/Spectral.h"
#include "impexp/TableImportTarget.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace spec_test;

namespace {

// GoogleTest builds a new fixture for each test, so temporary files and recorded boxes never carry
// over from one test to the next. Within one test the boxes add up, which is why loops that count
// them clear the list at the start of each round.
class FormatTest : public ::testing::Test {
protected:
    // Returns the full path, so a call can stand directly in the file list of an import.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string p = dir.File(name);
        test::WriteFileBytes(p, bytes);
        return p;
    }
    test::TempDir dir;
    test::ScriptedHooks hooks;
};

// Builds the head of a scan file: the type line, a system line, then the axis lines and the rest,
// which normally begins with the 9999 line that opens the data. The two blanks after the 1 matter,
// because with a single blank the line does not count as carrying code 1. The tests use DF1A for
// values as text lines and DF1B for binary values.
std::string Gw(const std::string& axis, const std::string& rest, const char* type = "DF1A")
{
    return std::string("1  ") + type + "\r\n2  System A\r\n" + axis + rest;
}

} // namespace

// --- Guided Wave ---------------------------------------------------------------------------------

TEST(GuidedWave, CodesAndFields)
{
    struct Case {
        const char* line;
        const char* code;
        const char* value; // null: the line does not carry the code
    };
    // The code fills a field of three characters, padded with blanks. "1 DF1A" therefore fails for
    // code 1, and "100 x" is not mistaken for it. Nothing has to separate a three-digit code from
    // its value: "8010" reads as code 801 with the value "0".
    const Case cases[] = {
        {"1  DF1A", "1", "DF1A"}, {"1 DF1A", "1", nullptr},  {"10 Stream", "10", "Stream"},
        {"100 x", "1", nullptr},  {"801 500", "801", "500"}, {"8010", "801", "0"},
    };
    for (const Case& c : cases) {
        std::string v;
        bool b = CGuidedWaveUtil::GetCodeValue(c.line, c.code, &v);
        EXPECT_EQ(b, c.value != nullptr) << c.line;
        if (b) {
            EXPECT_EQ(v, c.value);
        }
    }
    // The comma at the end opens one more empty field, so the text gives four fields, not three.
    // Empty fields keep their place as missing values.
    std::vector<float> f = CGuidedWaveUtil::Fields("1.5,,2.0,");
    ASSERT_EQ(f.size(), 4u);
    EXPECT_FLOAT_EQ(f[0], 1.5f);
    EXPECT_TRUE(IsMiss(f[1]));
    EXPECT_FLOAT_EQ(f[2], 2.0f);
    EXPECT_TRUE(IsMiss(f[3]));
    const uint8_t inf[4] = {0, 0, 0x80, 0x7F};
    EXPECT_TRUE(IsMiss(CGuidedWaveUtil::DecodeSingle(inf)));
}

TEST_F(FormatTest, GuidedWaveAxisAndValues)
{
    CGuidedWaveImpExpHandler h;
    std::string data = "9999\r\n";
    for (int i = 0; i < 300; ++i)
        data += std::to_string(i) + "\r\n";
    // There is no 801 line, so the number of points comes from the axis: (1999 - 1000) / 2 =
    // 499.5, cut to 499 steps, gives 500 points, the last at 1998. The 430 line adds four Y
    // variables, empty fields included, which makes 504.
    std::string p = Write("scan1.NEW", Gw("802 1000\r\n804 1999\r\n806 2\r\n430 1.5,,2.0,\r\n", data));
    Imported r = Import(h, {p});
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.t->GetNumVar(), 504);
    EXPECT_EQ(VarNames(*r.t, 1, 2) + " " + VarNames(*r.t, 500, 504), "1000 1002 1998 Y0 Y1 Y2 Y3");
    // Row 300 holds 299 because the data count from 0 while the variables count from 1.
    EXPECT_FLOAT_EQ(ie_test::Value(*r.t, 300, 1), 299.0f);
    EXPECT_TRUE(IsMiss(ie_test::Value(*r.t, 301, 1))); // the file ends after 300 of 500 values
    EXPECT_TRUE(IsMiss(ie_test::Value(*r.t, 500, 1)));
    EXPECT_FLOAT_EQ(ie_test::Value(*r.t, 501, 1), 1.5f);
    EXPECT_TRUE(IsMiss(ie_test::Value(*r.t, 502, 1)));
    EXPECT_FLOAT_EQ(ie_test::Value(*r.t, 503, 1), 2.0f);
    EXPECT_TRUE(IsMiss(ie_test::Value(*r.t, 504, 1)));
    EXPECT_EQ(Sets(*r.t, true), "WaveLengths:1-500; Y-Vars:501-504");
    EXPECT_EQ(Sets(*r.t, false), "scan1:1-1");
}

TEST_F(FormatTest, GuidedWaveDataLines)
{
    CGuidedWaveImpExpHandler h;
    // Six points are declared and seven lines follow the 9999. Each line uses up one point even
    // when it is a text, empty or nan, so 2 lands on the sixth point and the 7 is never read.
    Imported r = Import(h, {Write("t.scn", Gw("801 6\r\n802 10\r\n804 15\r\n806 1\r\n",
                                              "9999\r\n1.5\r\nHIGH\r\n\r\nabc\r\nnan\r\n2\r\n7\r\n"))});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Row(*r.t, 1), "1.5 m m m m 2");
    EXPECT_EQ(VarNames(*r.t, 1, 6), "10 11 12 13 14 15");

    // Numeric data after an odd offset skip one byte.
    std::string bin = Gw("801 2\r\n802 10\r\n804 11\r\n806 1\r\n", "9999\r\n", "DF1B");
    if (bin.size() % 2 == 1) {
        // already odd: one padding byte follows
    } else {
        // This branch runs with the present header: 9 + 13 + 30 + 6 = 58 bytes. The blank goes in
        // front of the 9999 line, the last six bytes, and makes it 59.
        bin.insert(bin.size() - 6, " "); // make the data start odd
    }
    ASSERT_EQ(bin.size() % 2, 1u);
    // The padding byte moves the first value to the even offset 60. Without it the reader's skip
    // would swallow the first byte of 2.5 and shift both values.
    bin += '\0';
    float v[2] = {2.5f, -1.0f};
    bin.append(reinterpret_cast<const char*>(v), 8);
    r = Import(h, {Write("b.scn", bin)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(Row(*r.t, 1), "2.5 -1");
}

TEST_F(FormatTest, GuidedWaveRefusals)
{
    CGuidedWaveUtil u;
    struct Case {
        std::string text;
        int32_t code;
        const char* box; // the warning shown, or null
    };
    // Three outcomes are told apart. A bad type line or an absent data part gives 3001 without a
    // box. An axis that is incomplete or runs backwards gives 0 with a box naming the code
    // concerned. A point count far beyond the file's size asks first, and the default answer ends
    // in 3001.
    const Case cases[] = {
        {"1 DF1A\r\n9999\r\n", 3001, nullptr},  // no code on the first line
        {"1  df1a\r\n9999\r\n", 3001, nullptr}, // the type in lower case
        {Gw("802 1000\r\n806 2\r\n", "9999\r\n"), 0, "804 - X Axis Stop"},
        {Gw("804 1000\r\n", "9999\r\n"), 0, "806 - X Axis step or increment"},
        {Gw("802 1000\r\n804 900\r\n806 2\r\n", "9999\r\n"), 0, "801 - Number of points"},
        {Gw("801 2\r\n", ""), 3001, nullptr}, // no data part
        // 1.3 million points declared by a file of a hundred bytes: asked first, No the default.
        {Gw("802 1\r\n804 1300000\r\n806 1\r\n", "9999\r\n"), 3001, "declares 1300000 points"},
        {Gw("801 1300000\r\n802 1\r\n804 2\r\n806 1\r\n", "9999\r\n"), 3001, "declares 1300000 points"},
    };
    for (const Case& c : cases) {
        hooks.boxes.clear();
        CGuidedWaveFile f;
        f.m_sFileName = Write("r.new", c.text);
        EXPECT_EQ(u.ReadFileInfo(f), c.code) << c.text;
        if (c.box) {
            // Stops the test here if no box came up, since the next line reads the first one.
            ASSERT_EQ(hooks.boxes.size(), 1u) << c.text;
            EXPECT_NE(hooks.boxes[0].text.find(c.box), std::string::npos) << hooks.boxes[0].text;
        } else {
            EXPECT_TRUE(hooks.boxes.empty());
        }
    }
}

TEST_F(FormatTest, GuidedWaveYCountsOverFiles)
{
    CGuidedWaveImpExpHandler h;
    std::string axis = "801 2\r\n802 10\r\n804 11\r\n806 1\r\n";
    // The files share one axis but carry one, three and no Y values, and only the second has a
    // predicted one. The table must take the widest layout, 2 + 3 + 1 = 6 variables, and fill what
    // a file lacks with missing values.
    std::vector<std::string> files = {
        Write("a.new", Gw(axis + "430 1\r\n", "9999\r\n1\r\n2\r\n")),
        Write("b.new", Gw(axis + "430 1,2,3\r\n440 9\r\n", "9999\r\n3\r\n4\r\n")),
        Write("c.new", Gw(axis, "9999\r\n5\r\n6\r\n")),
    };
    Imported r = Import(h, files, {"addname=1"});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(VarNames(*r.t, 1, 6), "10 11 Y0 Y1 Y2 Pred-Y0");
    EXPECT_EQ(Row(*r.t, 1), "1 2 1 m m m");
    EXPECT_EQ(Row(*r.t, 2), "3 4 1 2 3 9");
    EXPECT_EQ(Row(*r.t, 3), "5 6 m m m m");
    EXPECT_EQ(SamNames(*r.t), "a|b|c");
    // With both options off only the two wavelengths remain, although the files still hold their
    // 430 and 440 lines.
    r = Import(h, files, {"y=0", "predy=0"});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.t->GetNumVar(), 2);
}

// --- spectroradiometer files ---------------------------------------------------------------------

namespace {

// Builds a file of a 484-byte header and the values behind it, as 32-bit integers for format 1,
// doubles for format 2 and singles otherwise. The count n goes into the header independently of
// the size of v, so a case can declare more or fewer points than it stores.
std::string Asd(const char* sig, float first, float step, int16_t n, uint8_t format,
                const std::vector<double>& v, const std::vector<double>& ref = {})
{
    std::string s(484, '\0');
    PutText(s, 0, sig);
    PutU8(s, 178, 0x61);
    PutU8(s, 179, 5);
    PutF32(s, 191, first);
    PutF32(s, 195, step);
    PutU8(s, 199, format);
    PutI16(s, 204, n);
    for (double x : v) {
        if (format == 1)
            PutI32(s, s.size(), int32_t(x));
        else if (format == 2)
            PutF64(s, s.size(), x);
        else
            PutF32(s, s.size(), float(x));
    }
    // In format 2 a reference spectrum follows the values, behind 18 bytes and a text preceded by
    // its 16-bit length. The reader has to use that length, here 3 for "abc", to find where the
    // reference begins.
    if (format == 2) {
        s.append(18, '\0');
        PutI16(s, s.size(), 3);
        s += "abc";
        for (double x : ref)
            PutF64(s, s.size(), x);
    }
    return s;
}

} // namespace

TEST_F(FormatTest, SpectralFormatsAndNames)
{
    CSpectralImpExpHandler h;
    struct Case {
        std::string bytes;
        const char* names;
        const char* row;
    };
    // The format 2 case expects each value divided by its reference: 1 / 2 = 0.5, 2 / 0 is missing
    // and 3 / 4 = 0.75. The lower-case "as6" shows that the case of the signature does not matter.
    const Case cases[] = {
        {Asd("ASD", 350, 1, 3, 0, {1.5, 2.5, 3.5, 99}), "350 351 352",
         "1.5 2.5 3.5"}, // the value after: never
        {Asd("as6", 350, 1, 3, 1, {1, -2, 3}), "350 351 352", "1 -2 3"},
        {Asd("AS5", 350.7f, 1.9f, 3, 2, {1, 2, 3}, {2, 0, 4}), "350.7 352.6 354.5", "0.5 m 0.75"},
        {Asd("AS3", 350, 1, 4, 0, {1, 2}), "350 351 352 353", "1 2 m m"}, // a short file
        {Asd("ASD", 350, 0, 2, 0, {1, 2}), "1 2", "1 2"},                 // no step: channel numbers
    };
    for (const Case& c : cases) {
        Imported r = Import(h, {Write("s.001", c.bytes)});
        ASSERT_EQ(r.code, 0) << c.names;
        EXPECT_EQ(VarNames(*r.t, 1, r.t->GetNumVar()), c.names);
        EXPECT_EQ(Row(*r.t, 1), c.row) << c.names;
        EXPECT_EQ(Sets(*r.t, true), "WaveLengths:1-" + std::to_string(r.t->GetNumVar()));
    }
    // 2151 points from 350 in steps of 1 end at 350 + 2150 = 2500.
    std::vector<double> v(2151, 1.0);
    Imported r = Import(h, {Write("big.asd", Asd("ASD", 350, 1, 2151, 0, v))});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(VarNames(*r.t, 1, 2) + " " + VarNames(*r.t, 2151, 2151), "350 351 2500");
    EXPECT_EQ(Sets(*r.t, true), "WaveLengths:1-2151");
    EXPECT_EQ(Sets(*r.t, false), "big:1-1");
    EXPECT_EQ(SamNames(*r.t), "*"); // no file name asked for: the new table's own
}

TEST_F(FormatTest, SpectralRefusalsAndCompatibility)
{
    CSpectralUtil u;
    // In order: a signature moved one byte by a blank, an unknown signature, a negative count, a
    // count of zero, and a file that ends long before the header does.
    const std::string bad[] = {" AS" + Asd("ASD", 350, 1, 1, 0, {1}).substr(3), Asd("XYZ", 350, 1, 1, 0, {1}),
                               Asd("ASD", 350, 1, -5, 0, {}), Asd("ASD", 350, 1, 0, 0, {}), "ASD"};
    for (const std::string& b : bad) {
        CSpectralImportFile f;
        f.m_sFileName = Write("bad.asd", b);
        EXPECT_EQ(u.ReadFileInfo(f), 3001);
    }
    CSpectralImportFile a, b;
    a.m_sFileName = Write("a.asd", Asd("ASD", 350.7f, 1.9f, 3, 0, {1, 2, 3}));
    b.m_sFileName = Write("b.asd", Asd("ASD", 350.2f, 1.9f, 3, 0, {1, 2, 3}));
    ASSERT_EQ(u.ReadFileInfo(a), 100);
    ASSERT_EQ(u.ReadFileInfo(b), 100);
    EXPECT_EQ(a.m_nFirstX, b.m_nFirstX);       // truncated alike ...
    EXPECT_FALSE(IsSpectralCompatible(&a, b)); // ... but not one axis
    EXPECT_TRUE(IsSpectralCompatible(&a, a));
    // A last wavelength beyond the 32-bit range (a fuzz input) is held to it in the list entry.
    CSpectralImportFile far;
    // The last wavelength would be 1e9 + 32766 * 2e5, about 7.55e9, while a signed 32-bit integer
    // ends at 2147483647. The file holds no values at all, so reading its information depends on
    // the header only.
    far.m_sFileName = Write("far.asd", Asd("ASD", 1e9f, 2e5f, 32767, 0, {}));
    ASSERT_EQ(u.ReadFileInfo(far), 100);
    EXPECT_EQ(far.m_nLastX, INT32_MAX);
    // The handler leaves the second out and says so.
    CSpectralImpExpHandler h;
    Imported r = Import(h, {a.m_sFileName, b.m_sFileName});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.t->GetNumSam(), 1);
    // The boxes were not cleared in this test, so this also proves that none of the reads above
    // showed one.
    ASSERT_EQ(hooks.boxes.size(), 1u);
    // An unreadable file is reported and nothing is imported.
    EXPECT_EQ(Import(h, {dir.File("none.asd")}).code, 3001);
}

// --- F3D -----------------------------------------------------------------------------------------

TEST_F(FormatTest, F3dNamesValuesAndLayout)
{
    CF3dImpExpHandler h;
    std::string text = "Title\r\n250\r\n260\r\n5\r\n300\r\n310\r\n10\r\n32\r\n0\r\n1\r\n"
                       "1\r\n2\r\n\r\nx\r\ninf\r\n6\r\n7\r\n";
    CSpectrumImportChoice choice;
    CDirectSpectrumChooser chooser;
    // The chooser supplies the file, which is why the import below is given an empty path.
    chooser.SetOption("file=" + Write("a.f3d", text));
    h.SetChooser(&chooser);
    CTableImportTarget target;
    ASSERT_EQ(h.DoImportFile("", &target), 0);
    EXPECT_TRUE(target.GetResizeTarget());
    EXPECT_TRUE(target.Has3DModeDefaults());
    auto t = target.TakeTable();
    ASSERT_TRUE(t);
    EXPECT_EQ(VarNames(*t, 1, t->GetNumVar()), "250-300 250-310 255-300 255-310 260-300 260-310");
    EXPECT_EQ(Row(*t, 1), "1 2 m m m 6"); // empty, text and infinite lines are missing; line 17 unread
    EXPECT_EQ(Sets(*t, true), "F3D:1-6");
    EXPECT_EQ(Sets(*t, false), "a:1-1");
    // The chooser is declared after the handler and so is destroyed before it. Detaching it keeps
    // the handler from holding a pointer to a dead object.
    h.SetChooser(nullptr);

    CF3dUtil u;
    CF3dImportFile f;
    // The range need not be a whole number of steps: (262 - 250) / 5 = 2.4 gives two steps and so
    // three excitations, 250, 255 and 260.
    f.m_sFileName = Write("b.f3d", "T\n250\n262\n5\n300\n310\n10\n0\n0\n0\n");
    ASSERT_EQ(u.ReadFileInfo(f), 100);
    EXPECT_EQ(f.m_nNoOfEx, 3);
    // The first has a step of 0, the second a stop below its start. The third declares 100000 *
    // 100000 = 10^10 points, more than a 32-bit count can hold.
    const char* bad[] = {"T\n250\n260\n0\n300\n310\n10\n", "T\n260\n250\n5\n300\n310\n10\n",
                         "T\n1\n100000\n1\n1\n100000\n1\n",
                         "T\n1\n50\n1\n1\n50\n1\n0\n0\n0\n"}; // 2500 points in 26 bytes
    for (const char* b : bad) {
        f.m_sFileName = Write("c.f3d", b);
        EXPECT_EQ(u.ReadFileInfo(f), 3001) << b;
    }
}

// --- filter-instrument series --------------------------------------------------------------------

TEST(Apc, MicrosoftBinaryFormat)
{
    struct Case {
        uint8_t bytes[4];
        float value;
    };
    const Case cases[] = {
        {{0, 0, 0, 0x81}, 1.0f},
        {{0, 0, 0x80, 0x81}, -1.0f},
        {{0, 0, 0, 0x80}, 0.5f},
        {{0, 0, 0x20, 0x84}, 10.0f},
    };
    for (const Case& c : cases) {
        uint32_t w;
        std::memcpy(&w, c.bytes, 4);
        EXPECT_FLOAT_EQ(spectrum::MbfToFloat(w), c.value);
    }
    // The exponent is 2 higher than in an IEEE single, so 0, 1 and 2 leave nothing for a normal
    // single. They read as missing whatever the mantissa bits say.
    for (uint32_t e : {0u, 1u, 2u})
        EXPECT_TRUE(IsMiss(spectrum::MbfToFloat((e << 24) | 0x123456u))) << e;
}

namespace {

// The inverse of MbfToFloat for the test data. A 0 passed in stands for a missing reading, not for
// the value zero.
uint32_t Mbf(float f)
{
    if (f == 0)
        return 0x81000000u ^ 0x81000000u; // exponent 0: a missing reading
    uint32_t u;
    std::memcpy(&u, &f, 4);
    // The exponent goes up by 2 and moves to the top byte, and the sign drops from bit 31 to bit
    // 23. For 10.0 the IEEE exponent 130 becomes 132, or 0x84, as in the table of the test above.
    uint32_t e = ((u >> 23) & 0xFF) + 2;
    return (e << 24) | ((u >> 8) & 0x00800000u) | (u & 0x007FFFFFu);
}

// One observation: the check value, the readings and a name of exactly 16 bytes, padded with
// blanks or cut. With one reading that is 4 + 4 + 16 = 24 bytes.
std::string Record(float check, const std::vector<float>& v, const std::string& name)
{
    std::string s;
    PutI32(s, 0, int32_t(Mbf(check)));
    for (float x : v)
        PutI32(s, s.size(), int32_t(Mbf(x)));
    std::string n = name;
    n.resize(16, ' ');
    return s + n;
}

} // namespace

TEST_F(FormatTest, ApcImport)
{
    CApcImpExpHandler h;
    // The first line declares 3 filters, 2 constituents in use, 2 observations and, in its sixth
    // field, room for 6 constituents. A record therefore holds 3 + 6 = 9 readings, of which the
    // last four are unused.
    std::string hdr =
        "3,2,2,0,0,6,0\r\n1,2310\r\n2,1680\r\n3,\"2100\"\r\nWheat flour\r\n\"Protein\",Moisture\r\n"
        "x\r\nx\r\nx\r\nx\r\nSeries one,\r\n";
    // The two records carry different check values, 3 + 2/64 and 3 + 6/64, and the import has to
    // accept both under this one header.
    const float c1 = 3 + 2 / 64.0f, c2 = 3 + 6 / 64.0f;
    std::string obs =
        Record(c1, {1, 2, 3, 10, 20, 0, 0, 0, 0}, " First") + Record(c2, {4, 5, 6, 30, 0, 9, 9, 9, 9}, "S2");
    Write("SER.OBS", obs);
    CTableImportTarget target;
    ASSERT_EQ(h.DoImportFile(Write("SER.hdr", hdr), &target), 0);
    auto t = target.TakeTable();
    ASSERT_TRUE(t);
    EXPECT_EQ(h.m_sProposedDocTitle, "SER");
    // The filters come out in ascending order of wavelength, not in header order, and the readings
    // must move with them: 1, 2, 3 for 2310, 1680, 2100 become 2 3 1.
    EXPECT_EQ(VarNames(*t, 1, 5), "1680 2100 2310 Protein Moisture");
    EXPECT_EQ(Row(*t, 1), "2 3 1 10 20");
    // The second constituent was written as 0 and is missing, and the 9s in the unused room must
    // not show up anywhere.
    EXPECT_EQ(Row(*t, 2), "5 6 4 30 m");
    EXPECT_EQ(SamNames(*t), "First|S2");
    EXPECT_EQ(Sets(*t, true), "Filters:1-3; Constituents:4-5");
    EXPECT_EQ(Sets(*t, false), "SER:1-2");
    EXPECT_EQ(t->GetInstrumentInfo().GetInstrParam("Product name"), "Wheat flour");
    EXPECT_EQ(t->GetInstrumentInfo().GetInstrParam("File description"), "Series one");
}

TEST_F(FormatTest, ApcFailures)
{
    // The smallest valid pair: one filter, no constituents, one observation. Most cases below
    // change one thing in it, so the expected message can only come from that change.
    const std::string good = "1,0,1,0,0,0,0\r\n1,1000\r\nP\r\nD\r\n";
    const std::string goodObs = Record(1.0f, {5}, "A");
    struct Case {
        std::string hdr;
        std::string obs;
        const char* message;
    };
    // The observation file must match the declared count exactly, so a single extra byte is
    // refused. The count of 100000000 would need 24 * 10^8 bytes, which exceeds a signed 32-bit
    // integer, and it must still end as a wrong size, as must -1.
    const Case cases[] = {
        {"", goodObs, "T.HDR: Error reading file"},
        {"21,0,1,0,0,0,0\r\n", goodObs, "T.HDR: Number of InfraAlyzer filters out of range (1-20): 21"},
        {"1,16,1,0,0,16,0\r\n", goodObs, "T.HDR: Number of constituents in use out of range (1-15): 16"},
        {"1,2,1,0,0,1,0\r\n", goodObs, "T.HDR: Maximum constituent space out of range (2-15): 1"},
        {"1,0,1,0,0,0,0\r\n1,1000\r\n\"A product name of 19\"\r\n", goodObs,
         "T.HDR: Too long string: \"A product name of 19...\""},
        {"1,0,1,0,0,0,0\r\n1,1000\r\nP\r\nD", goodObs, "T.HDR: Unexpected end of file"},
        {good, goodObs + "x", "T.OBS: Incorrect file size"},
        {"1,0,100000000,0,0,0,0\r\n1,1000\r\nP\r\nD\r\n", goodObs, "T.OBS: Incorrect file size"},
        {"1,0,-1,0,0,0,0\r\n1,1000\r\nP\r\nD\r\n", goodObs, "T.OBS: Incorrect file size"},
        {good, Record(2.0f, {5}, "A"), "T.OBS: Check value error in record 0"},
        {good, "", "T.OBS: Error reading file"},
    };
    for (const Case& c : cases) {
        hooks.boxes.clear();
        // Each case starts without the observation file of the one before. In the first round
        // there is nothing to remove, which is no error for this call.
        std::filesystem::remove(dir.File("T.OBS"));
        Write("T.OBS", c.obs);
        CApcImpExpHandler h;
        CTableImportTarget target;
        EXPECT_EQ(h.DoImportFile(Write("T.hdr", c.hdr), &target), 3001) << c.message;
        ASSERT_EQ(hooks.boxes.size(), 1u) << c.message;
        EXPECT_EQ(hooks.boxes[0].text, c.message);
    }
    // No observation file, and one found whatever the case of its extension.
    std::filesystem::remove(dir.File("T.OBS"));
    hooks.boxes.clear();
    CApcImpExpHandler h;
    CTableImportTarget target;
    EXPECT_EQ(h.DoImportFile(Write("T.hdr", good), &target), 3001);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "T: No observation file (.OBS) found");
    // Only the lower-case spelling exists now, since T.OBS was removed above, and the good header
    // written for the previous check is still in place.
    Write("T.obs", goodObs);
    CTableImportTarget target2;
    EXPECT_EQ(h.DoImportFile(dir.File("T.hdr"), &target2), 0);
}
