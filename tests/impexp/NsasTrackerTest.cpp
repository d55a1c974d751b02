// NSAS data files and calibration files, Tracker calibration data: fixtures built by
// tests/reference/impexp_instruments.py, the code tables, the header checks and damaged files.

#include "ImpExpSupport.h"
#include "impexp/Nsas.h"
#include "impexp/Tracker.h"
#include "platform/UserHooks.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Ends in a slash because file names are appended to it directly.
const std::string kDir = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/instruments/";

// Keeps the calls that start with the prefix, in the order they were made. rfind from position 0
// can match only at the start. A prefix may end inside a word: "IP NSAS_Math" also finds "IP
// NSAS_Math1_Type=4".
std::vector<std::string> Only(const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0)
            out.push_back(c);
    return out;
}

bool Has(const std::vector<std::string>& calls, const std::string& c)
{
    return std::find(calls.begin(), calls.end(), c) != calls.end();
}

// Stores a 16-bit word low byte first at a byte offset; both bytes must already exist in the
// string. Going through uint16_t keeps negative values well defined: -4 becomes 0xFFFC, stored as
// FC FF.
void SetWord(std::string& b, size_t off, int16_t v)
{
    b[off] = char(uint16_t(v) & 0xFF);
    b[off + 1] = char(uint16_t(v) >> 8);
}

TEST(Nsas, CodeTablesTranslateBothWays)
{
    EXPECT_EQ(AmpType2Str(157), "(Reflect/Transmit)");
    // Several codes may share a text, so the way back need not return the same code: 3 gives "Not
    // used", which gives 0.
    EXPECT_EQ(AmpType2Str(3), "Not used");
    EXPECT_EQ(Str2AmpType("Not used"), 0);
    EXPECT_EQ(Str2AmpType("(Transmit/Reflect)"), 202);
    // The flags take part in the choice as well as the code: 1 is "Manual" with the first flag set
    // and "Standard sample cup" with both clear. A code with no text, such as 10 below, gives an
    // empty string.
    EXPECT_EQ(CellType2Str(1, true, false), "Manual");
    EXPECT_EQ(CellType2Str(1, false, false), "Standard sample cup");
    EXPECT_EQ(CellType2Str(2, false, true), "Powder module");
    EXPECT_EQ(CellType2Str(9, true, true), "Coarse sample with sample dump");
    EXPECT_EQ(CellType2Str(10, true, false), "");
    EXPECT_EQ(Str2CellType("Cuvette cell"), 6);
    EXPECT_EQ(Volume2Str(4), "Completely full");
    EXPECT_EQ(Str2Volume("1/2 full"), 2);
    EXPECT_EQ(MathType2Str(31), "Savitzky-Golay first derivative");
    EXPECT_EQ(MathType2Str(12), "");
}

TEST(Nsas, ThreeSpectraWithConstituentsSetsAndInstrumentParameters)
{
    test::ScriptedHooks hooks;
    CNSASImpExpHandler h;
    ie_test::CRecordingTarget t;
    ASSERT_EQ(h.DoImportFile(kDir + "three.da", &t), IMPEXP_OK);
    EXPECT_EQ(h.m_sProposedDocTitle, "three");
    // Columns 0 to 699 are the wavelengths, 1100 + 2 * 699 = 2498 being the last, and the two
    // constituents follow as 700 and 701.
    EXPECT_EQ(t.data, CCellRange(0, 2, 0, 701));
    const auto names = Only(t.calls, "vnT");
    ASSERT_EQ(names.size(), 702u);
    EXPECT_EQ(names[0], "vnT 0 0 1100.00");
    EXPECT_EQ(names[1], "vnT 0 1 1102.00");
    EXPECT_EQ(names[699], "vnT 0 699 2498.00");
    EXPECT_EQ(names[700], "vnT 0 700 Protein");
    // The sample name keeps its trailing blanks, ten characters in all.
    EXPECT_TRUE(Has(t.calls, "snT 1 0 Spec2     "));
    EXPECT_TRUE(Has(t.calls, "V 2 0 3") && Has(t.calls, "V 0 500 1.5"));
    EXPECT_TRUE(Has(t.calls, "V 1 701 21"));
    // Cells count from 0 but sets count from 1, so constituent columns 700 and 701 appear as
    // 701-702. The second sample is left out of the first set although its row is imported.
    EXPECT_EQ(Only(t.calls, "SET"),
              (std::vector<std::string>{"SET Non Deleted Samples 21 1,3", "SET X-vars 1 1-700",
                                        "SET Constituents 1 701-702"}));
    for (const char* p :
         {"IP NSAS_InstrumentModel=6500", "IP NSAS_NumberOfConstituents=2", "IP NSAS_AmpType=Reflectance",
          "IP NSAS_CellType=Manual", "IP NSAS_Volume=1/2 full", "IP NSAS_HasSampleTransport=No",
          "IP NSAS_ReferenceAcquiredInRefPos=Yes", "IP NSAS_SampleAcquiredInSamPos=Yes",
          "IP NSAS_OnlineInstrument=No", "IP NSAS_CreationYear=2001", "IP NSAS_NumScans=32"})
        EXPECT_TRUE(Has(t.calls, p)) << p;
    EXPECT_TRUE(Only(t.calls, "IP NSAS_Math").empty());
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(Nsas, HeaderChecksMathReportAndDamagedFiles)
{
    const std::string base = test::ReadFileBytes(kDir + "three.da");
    // Bytes from one spectrum's heading to the next: 128 of heading, 700 values of 4 bytes, and 16
    // more. Spectrum r starts at r * spec, and the cases below add the offset of a heading word to
    // that.
    const size_t spec = 128 + 2800 + 16;
    test::TempDir dir;
    // The constituent file is looked up beside the data file under the same stem, so x.CN serves
    // every x.da written below.
    test::WriteFileBytes(dir.path() / "x.CN", test::ReadFileBytes(kDir + "three.CN"));
    struct {
        const char* name;
        std::string bytes;
        // 0 means that no answer is prepared, for cases where no question is expected.
        int answer;
        int32_t result;
        std::vector<std::string> boxes;
    } cases[] = {
        {"math",
         [&] {
             auto b = base;
             // Changed in all three headings so that they still agree and only the report on
             // pretreatment is tested. The stored -4 comes out as type 4, the first derivative.
             for (int r = 0; r < 3; ++r)
                 SetWord(b, r * spec + 20, -4);
             return b;
         }(),
         0,
         IMPEXP_OK,
         {"The following data pretreatment(s) has been performed on this NSAS data file:\n\n1st "
          "derivative\n"}},
        {"end wavelength differs",
         [&] {
             auto b = base;
             // A different word at 18 is accepted without a message, unlike the one at 16 in the
             // next case, which ends the import without asking.
             SetWord(b, spec + 18, 2600);
             return b;
         }(),
         0,
         IMPEXP_OK,
         {}},
        {"hard",
         [&] {
             auto b = base;
             SetWord(b, 2 * spec + 16, 1000);
             return b;
         }(),
         0,
         IMPEXP_FAILED,
         {"Inconsistent values found in the heading of one of the spectra. "}},
        {"soft no",
         [&] {
             auto b = base;
             // The word at 52 is a soft difference: the user is asked, and No makes the import
             // fail.
             SetWord(b, spec + 52, 2);
             return b;
         }(),
         plat::IDNO,
         IMPEXP_FAILED,
         {"Inconsistent values found in the heading of the spectra.  Continue anyway?"}},
        {"soft yes once",
         [&] {
             // Two spectra differ here, yet one Yes covers both. A second question would add a
             // second text and fail the exact comparison below.
             auto b = base;
             SetWord(b, spec + 52, 2);
             SetWord(b, 2 * spec + 52, 154);
             return b;
         }(),
         plat::IDYES,
         IMPEXP_OK,
         {"Inconsistent values found in the heading of the spectra.  Continue anyway?"}},
        {"size differs",
         [&] {
             auto b = base;
             SetWord(b, spec + 14, 10);
             return b;
         }(),
         0,
         IMPEXP_FAILED,
         {}},
        {"empty", std::string(100, '\0'), 0, IMPEXP_FAILED, {"Error reading NSAS/Vision data file\""}},
        {"short values",
         base.substr(0, 2 * spec + 1000),
         0,
         IMPEXP_FAILED,
         {"Error reading NSAS/Vision data file\""}},
        {"too many constituents",
         [&] {
             auto b = base;
             // All headings get the same count, so the import fails on the number itself and not
             // on a difference between spectra.
             for (int r = 0; r < 3; ++r)
                 SetWord(b, r * spec + 30, 40);
             return b;
         }(),
         0,
         IMPEXP_FAILED,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedHooks hooks;
        // The answer has to be queued before the import, which shows the box while it runs.
        if (c.answer)
            hooks.AnswerNextBox(c.answer);
        test::WriteFileBytes(dir.path() / "x.da", c.bytes);
        CNSASImpExpHandler h;
        ie_test::CRecordingTarget t;
        EXPECT_EQ(h.DoImportFile(dir.File("x.da"), &t), c.result);
        // Holds for successes and failures alike: no import may be left started once the handler
        // returns.
        EXPECT_FALSE(t.m_bImportStarted);
        // The empty lists in the table do not mean silence for these two. Their message contains
        // the path and is matched in part here; going on to the exact comparison would then fail.
        if (std::string(c.name) == "size differs" || std::string(c.name) == "too many constituents") {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_NE(hooks.boxes[0].text.find("The file data has been corrupted:\n" + dir.File("x.da") +
                                               "\n\nImporting interrupted"),
                      std::string::npos);
            continue;
        }
        std::vector<std::string> texts;
        for (const auto& b : hooks.boxes)
            texts.push_back(b.text);
        // Compares number, order and full text of the boxes, so an extra message fails too.
        EXPECT_EQ(texts, c.boxes);
        if (std::string(c.name) == "math") {
            EXPECT_TRUE(Has(t.calls, "IP NSAS_Math1_Type=4"));
        }
    }
    // Constituents announced without their file.
    test::ScriptedHooks hooks;
    // The intact data announces two constituents, but only x.CN exists in this directory, not
    // y.CN.
    test::WriteFileBytes(dir.path() / "y.da", base);
    ie_test::CRecordingTarget t;
    CNSASImpExpHandler h;
    EXPECT_EQ(h.DoImportFile(dir.File("y.da"), &t), IMPEXP_FAILED);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "Constituent file not found");
}

TEST(Nsas, CalibrationFileLayout)
{
    std::vector<std::string> names;
    std::vector<int32_t> nos;
    // Names 1100, 1102 and so on up to 1298, with variable numbers 1 to 100: evenly spaced, as the
    // name check demands.
    for (int i = 0; i < 100; ++i) {
        names.push_back(std::to_string(1100 + 2 * i));
        nos.push_back(i + 1);
    }
    EXPECT_EQ(CheckNsasXNames(names, nos), 0);
    SNsasExportValues v;
    v.nNumDataPoints = 100;
    v.nStartWaveLength = 1100;
    v.nEndWaveLength = 1298;
    v.math[0].nType = 4;
    v.math[1].nType = 1;
    v.math[2].nType = 13;
    v.sYName = "Protein";
    v.nNumXVars = 100;
    v.sAmpType = "Transmittance";
    v.sCellType = "Paste cell";
    v.sVolume = "3/4 full";
    std::array<uint8_t, 512> head{};
    ASSERT_TRUE(FillNsasHeader(v, head));
    // Types 4 and 1 are written negated and 13 as it is. The import test above reads the same word
    // at 20 back as type 4.
    EXPECT_EQ(NsasWord(head.data(), 20), -4);
    EXPECT_EQ(NsasWord(head.data(), 32), -1);
    EXPECT_EQ(NsasWord(head.data(), 42), 13);
    // One word carries two codes, 5 in the high byte and 3 in the low one: 5 * 256 + 3 = 1283.
    EXPECT_EQ(NsasWord(head.data(), 54), 5 * 256 + 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(head.data()) + 384, 10), "Protein   ");
    std::vector<float> coefs(100, 0.5f);
    // The constant term comes first, then the coefficients, then zeros up to a full block: 1 + 100
    // = 101 values grow to 128, and 1 + 31 = 32 grow to 64.
    const auto consts = NsasConstants(1.25f, coefs);
    EXPECT_EQ(consts.size(), 128u);
    std::string file;
    ASSERT_TRUE(BuildNsasCalFile(head, consts, names, file));
    // 512 bytes of header, 128 constants of 4 bytes and 128 pairs of two 16-bit words: 512 + 512 +
    // 512 = 1536.
    EXPECT_EQ(file.size(), 1536u);
    EXPECT_EQ(NsasConstants(0, std::vector<float>(31)).size(), 64u);
    std::string f32;
    ASSERT_TRUE(BuildNsasCalFile(head, NsasConstants(0, std::vector<float>(32)),
                                 std::vector<std::string>(32, "1"), f32));
    // 33 constants and 32 names both fill up to 64 entries, giving 1024 bytes.
    EXPECT_EQ(f32.size(), 512 + 4 * 64 + 4 * 64u);
    // Setting the variable rewrites the stored file, after which the byte comparison below
    // compares the new output with itself. The text file with the expected readings is not written
    // here and has to be renewed separately when the layout changes.
    if (std::getenv("VELTRANE_WRITE_IMPEXP_FIXTURES"))
        test::WriteFileBytes(kDir + "ours.CA", file);
    // What Python's struct reads from the same bytes.
    std::ifstream in(kDir + "ours_ca.txt");
    std::string expected((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(test::ReadFileBytes(kDir + "ours.CA"), file);
    EXPECT_NE(expected.find("length 1536"), std::string::npos);
    // 128 - 101 = 27 zeros follow the constants, while the pairs, which have no constant term,
    // need 128 - 100 = 28 entries of padding.
    EXPECT_NE(expected.find("constants 128 first 1.25 0.5 last 0.5 zeros 27"), std::string::npos);
    EXPECT_NE(expected.find("pairs 128 first (1100, -1) last (1298, -1) padding 28"), std::string::npos);
    // One wavelength that does not fit 16 bits, and values beyond the header's words.
    EXPECT_FALSE(BuildNsasCalFile(head, consts, {"100000"}, file));
    // Everything else in v is as it was when the header was filled successfully, so this value
    // alone causes the refusal.
    v.nInstrumentModel = 100000;
    EXPECT_FALSE(FillNsasHeader(v, head));
}

// The result is 0 when all names pass, otherwise the place of the first name refused, counted from
// 1. In each failing case here that is also its variable number.
TEST(Nsas, XNameCheckCases)
{
    EXPECT_EQ(CheckNsasXNames({"1100.00", "1102.00"}, {1, 2}), 0);
    EXPECT_EQ(CheckNsasXNames({"1100.5", "1102"}, {1, 2}), 1);
    // Spacing is judged per variable number. 1100 to 1104 is 4 for one step and 1104 to 1106 only
    // 2, so the third name is refused. With numbers 1, 3, 4 in the next line, the first gap spans
    // two steps and both come to 2 each.
    EXPECT_EQ(CheckNsasXNames({"1100", "1104", "1106"}, {1, 2, 3}), 3);
    EXPECT_EQ(CheckNsasXNames({"1100", "1104", "1106"}, {1, 3, 4}), 0);
    // A wavelength of 0 is refused, and so are falling values and trailing letters in the lines
    // after.
    EXPECT_EQ(CheckNsasXNames({"0", "2"}, {1, 2}), 1);
    EXPECT_EQ(CheckNsasXNames({"10", "5"}, {1, 2}), 2);
    EXPECT_EQ(CheckNsasXNames({"10", "12x"}, {1, 2}), 2);
    // Skips leading blanks, takes a sign and stops at the first character that is no digit.
    // Without any digits the result is 0, the same as for a real zero.
    EXPECT_EQ(LeadingInt("  -12abc"), -12);
    EXPECT_EQ(LeadingInt("abc"), 0);
}

TEST(Tracker, TwoSamplesWithDivisionInstrumentsAndReferences)
{
    test::ScriptedHooks hooks;
    CTrackerImpExpHandler h;
    ie_test::CRecordingTarget t;
    ASSERT_EQ(h.DoImportFile(kDir + "two.cal", &t), IMPEXP_OK);
    // Eleven channels in columns 0 to 10, then the reference, the instrument and the sample set.
    EXPECT_EQ(t.data, CCellRange(0, 1, 0, 13));
    const auto names = Only(t.calls, "vnT");
    ASSERT_EQ(names.size(), 14u);
    EXPECT_EQ(names[0], "vnT 0 0 ch_01");
    EXPECT_EQ(names[10], "vnT 0 10 ch_11");
    EXPECT_EQ(names[11], "vnT 0 11 Reference");
    EXPECT_EQ(names[12], "vnT 0 12 Instrument");
    EXPECT_EQ(names[13], "vnT 0 13 Sampset");
    EXPECT_TRUE(Has(t.calls, "V 0 11 m")); // a reference of 0 is missing
    EXPECT_TRUE(Has(t.calls, "V 1 11 4.5"));
    EXPECT_TRUE(Has(t.calls, "V 1 0 0")); // a channel of 0 stays 0
    // Instruments are stored as codes from 0; both samples come from the same one.
    EXPECT_TRUE(Has(t.calls, "V 0 12 0") && Has(t.calls, "V 1 12 0"));
    EXPECT_TRUE(Has(t.calls, "V 0 13 0") && Has(t.calls, "V 1 13 2"));
    EXPECT_EQ(Only(t.calls, "snT"), (std::vector<std::string>{"snT 0 0 S1", "snT 1 0 S2"}));
    EXPECT_EQ(Only(t.calls, "SET"),
              (std::vector<std::string>{"SET X-vars 1 1-11", "SET Reference 1 12", "SET two 21 1-2",
                                        "SET Cal1 21 1", "SET Cal 21 1", "SET VXY12 21 2"}));
    EXPECT_EQ(Only(t.calls, "VP").size(), 2u);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(Tracker, LengthsIdentificationAndDivisionFiles)
{
    const std::string two = test::ReadFileBytes(kDir + "two.cal");
    test::TempDir dir;
    struct {
        const char* name;
        std::string bytes;
        std::string set;
        int32_t result;
        std::string box;
    } cases[] = {
        {"odd", two + "x", "", IMPEXP_FAILED, "Not a valid Tracker CALDAT file"},
        {"empty", "", "", IMPEXP_FAILED, "General file IO error"},
        {"no slash",
         [&] {
             auto b = two;
             // Byte 8 of a record must be the slash of the instrument field; this spoils it in the
             // first record only.
             b[8] = 'x';
             return b;
         }(),
         "", IMPEXP_FAILED, "Illegal format of instid field in CalDat record"},
        {"case", two, "sample Division\nh\nS1\tC1\n", IMPEXP_OK, "Incorrect file format"},
        {"ambiguous", two, "Sample Division\nh\nS1\tC1\nS1,V\n", IMPEXP_OK,
         "ambiguous sample set definition for sample S1"},
        {"twice", two, "Sample Division\nh\nS1\tC1\nS1,C1\n", IMPEXP_OK, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedHooks hooks;
        // Each case gets its own stem, so a .SET file written for one case cannot be picked up by
        // another. "no slash" is shortened to keep the blank out of the file name.
        const std::string stem = std::string("t_") + (c.name[0] == 'n' ? "n" : c.name);
        test::WriteFileBytes(dir.path() / (stem + ".cal"), c.bytes);
        if (!c.set.empty())
            test::WriteFileBytes(dir.path() / (stem + ".SET"), c.set);
        CTrackerImpExpHandler h;
        ie_test::CRecordingTarget t;
        EXPECT_EQ(h.DoImportFile(dir.File(stem + ".cal"), &t), c.result);
        if (c.box.empty()) {
            EXPECT_TRUE(hooks.boxes.empty());
        } else {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_NE(hooks.boxes[0].text.find(c.box), std::string::npos) << hooks.boxes[0].text;
        }
        if (c.result == IMPEXP_OK) {
            // Only an accepted division file adds the sample set column; after a refused one the
            // column is absent, not filled with missing values.
            EXPECT_EQ(Has(t.calls, "vnT 0 13 Sampset"), std::string(c.name) == "twice");
        }
    }
}

TEST(Tracker, TheTwentyFirstInstrumentIsMissingAndReported)
{
    std::string bytes;
    for (int i = 0; i < 21; ++i) {
        // A record of zero bytes with just the instrument field filled in. The letters A to U make
        // 21 different names, from AZZZ to UZZZ, one more than is kept.
        std::string r(kTrackerRecord, '\0');
        r[8] = '/';
        r[9] = char('A' + i);
        r[10] = r[11] = r[12] = 'Z';
        bytes += r;
    }
    test::TempDir dir;
    test::WriteFileBytes(dir.path() / "many.cal", bytes);
    test::ScriptedHooks hooks;
    CTrackerImpExpHandler h;
    ie_test::CRecordingTarget t;
    ASSERT_EQ(h.DoImportFile(dir.File("many.cal"), &t), IMPEXP_OK);
    // Codes go out in order of first appearance, so the 20th instrument gets 19 and the 21st a
    // missing value. This is a warning only: the import still succeeds.
    EXPECT_TRUE(Has(t.calls, "V 20 12 m"));
    EXPECT_TRUE(Has(t.calls, "V 19 12 19"));
    // A record whose name is all zero bytes yields the sample name "*".
    EXPECT_TRUE(Has(t.calls, "snT 0 0 *"));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(
        hooks.boxes[0].text,
        "More than 20 different instruments found.\nSome values will be missing in Instrument variable.");
}

} // namespace
