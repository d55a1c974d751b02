// Our JCAMP-DX and SPC readers against independent parsers (jcampconverter and spc-parser, run by
// tests/reference/impexp_spectra/reference.mjs on fixtures built from the published layouts), and
// our JCAMP-DX export as those parsers read it.

#include "ImpExpSupport.h"
#include "SpectrumSupport.h"

#include "impexp/Grams.h"
#include "impexp/Jcamp.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace spec_test;

namespace {

const std::string kDir = std::string(VELTRANE_TEST_DATA_DIR) + "/spectra/";

// One line of reference.txt. The index counts the spectra of a file from 0, and x and y run in
// parallel.
struct RefSpectrum {
    std::string file;
    int index = 0;
    std::vector<double> x, y;
};

std::vector<double> Numbers(const std::string& s)
{
    std::vector<double> v;
    std::istringstream in(s);
    for (std::string t; in >> t;)
        v.push_back(spectrum::LeadingDouble(t));
    return v;
}

// A line has four fields split by bars: "a.jdx|1|400 402|0.5 0.6" becomes index 1 of a.jdx with
// two points.
std::vector<RefSpectrum> References()
{
    std::vector<RefSpectrum> out;
    std::ifstream in(kDir + "reference.txt");
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream parts(line);
        for (std::string p; std::getline(parts, p, '|');)
            f.push_back(p);
        // A line with another number of fields is skipped silently; the exact counts that end both
        // tests notice a spectrum lost this way.
        if (f.size() != 4)
            continue;
        out.push_back({f[0], std::stoi(f[1]), Numbers(f[2]), Numbers(f[3])});
    }
    return out;
}

/// Our reading of a fixture: the X value of each column and the values of each row.
struct Ours {
    std::vector<double> x;
    std::vector<std::vector<double>> rows;
};

Ours Read(const std::string& file)
{
    Ours o;
    CJcampImpExpHandler j;
    CGramsImpExpHandler g;
    // The extension picks the reader: .jdx goes to JCAMP, any other name to SPC. The cast gives
    // both branches one base type, so h refers to the handler itself, not a copy.
    CSpectrumImpExpHandler& h = file.ends_with(".jdx") ? static_cast<CSpectrumImpExpHandler&>(j) : g;
    Imported r = Import(h, {kDir + file});
    // After a failed import rows stays empty, and the caller's check on the row count then reports
    // the file.
    if (r.code != 0)
        return o;
    // The X values live in the table as variable names, so they are parsed back from text.
    for (int v = 1; v <= r.t->GetNumVar(); ++v)
        o.x.push_back(spectrum::LeadingDouble(ie_test::VarName(*r.t, v)));
    for (int s = 1; s <= r.t->GetNumSam(); ++s) {
        std::vector<double> row;
        for (int v = 1; v <= r.t->GetNumVar(); ++v)
            row.push_back(double(ie_test::Value(*r.t, v, s)));
        o.rows.push_back(row);
    }
    return o;
}

} // namespace

TEST(SpectraReference, ReadersAgreeWithIndependentParsers)
{
    test::ScriptedHooks hooks;
    std::vector<RefSpectrum> refs = References();
    ASSERT_GE(refs.size(), 15u);
    int nCompared = 0;
    for (const RefSpectrum& ref : refs) {
        if (ref.file == "ours_export.jdx")
            continue;
        Ours o = Read(ref.file);
        ASSERT_GT(o.rows.size(), size_t(ref.index)) << ref.file;
        ASSERT_EQ(o.x.size(), ref.x.size()) << ref.file;
        for (size_t k = 0; k < ref.x.size(); ++k) {
            // The X tolerance is relative: 4000 may be off by 0.4, while an X of 0 must match
            // exactly.
            EXPECT_NEAR(o.x[k], ref.x[k], 1e-4 * std::fabs(ref.x[k])) << ref.file << " x " << k;
            const double y = ref.y[k], mine = o.rows[size_t(ref.index)][k];
            // The absolute term leaves a tiny margin where the reference is 0 and the relative one
            // vanishes.
            EXPECT_NEAR(mine, y, 1e-6 * std::fabs(y) + 1e-30) << ref.file << " #" << ref.index << " y " << k;
        }
        ++nCompared;
    }
    EXPECT_EQ(nCompared, 18); // the compressed forms and header values of fewer digits among them
}

// The references were read from the committed ours_export.jdx, so they speak for this run's export
// only because the two files are compared byte for byte first.
TEST(SpectraReference, ExportAsTheConverterReadsIt)
{
    test::ScriptedHooks hooks;
    // Two samples of the free-form fixture, written as an equidistant table with a Y factor.
    CJcampImpExpHandler h;
    Imported r = Import(h, {kDir + "jcamp_affn.jdx", kDir + "jcamp_affn.jdx"});
    ASSERT_EQ(r.code, 0);
    test::TempDir dir;
    // A value starting with 1 makes the export overwrite the committed fixture; the byte
    // comparison then reads one file twice, and reference.txt has to be rebuilt if the content
    // changed.
    const char* write = std::getenv("VELTRANE_WRITE_IMPEXP_FIXTURES");
    const std::string out = write && *write == '1' ? kDir + "ours_export.jdx" : dir.File("ours_export.jdx");
    CDirectSpectrumChooser chooser;
    chooser.SetOption("xvars=INFRARED SPECTRUM");
    chooser.SetOption("format=xydata");
    h.SetChooser(&chooser);
    auto sink = h.GetExportInterface(emFileExport, nullptr);
    ASSERT_EQ(h.DoExportFile(out, r.t.get(), sink.get()), 0);
    h.SetChooser(nullptr);
    // The committed file is what we write now.
    EXPECT_EQ(test::ReadFileBytes(out), test::ReadFileBytes(kDir + "ours_export.jdx"));
    const std::string text = test::ReadFileBytes(out);
    const size_t f = text.find("##YFACTOR=");
    ASSERT_NE(f, std::string::npos);
    const double yFactor = spectrum::LeadingDouble(text.substr(f + 10));
    int nEntries = 0;
    for (const RefSpectrum& ref : References()) {
        if (ref.file != "ours_export.jdx")
            continue;
        ++nEntries;
        ASSERT_EQ(ref.x.size(), size_t(r.t->GetNumVar()));
        for (size_t k = 0; k < ref.x.size(); ++k) {
            EXPECT_DOUBLE_EQ(ref.x[k], spectrum::LeadingDouble(ie_test::VarName(*r.t, int(k) + 1)));
            // Stored ordinates are multiples of the factor, so rounding may cost up to one step:
            // with a factor of 0.001, 0.12345 stored as 123 reads back as 0.123.
            EXPECT_NEAR(ref.y[k], ie_test::Value(*r.t, int(k) + 1, ref.index + 1), yFactor) << k;
        }
    }
    EXPECT_EQ(nEntries, 2);
}
