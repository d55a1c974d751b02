// JCAMP-DX equidistant tables in the free, packed, squeezed, difference and duplicate forms, as
// an encoder of their own (tests/impexp/data/jcamp/encode_asdf.py) writes them from known values,
// and damaged tables, each with the question its import asks and what it then imports.

#include "ImpExpSupport.h"
#include "SpectrumSupport.h"

#include "impexp/Jcamp.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

using namespace spec_test;

namespace {

const std::string kDir = std::string(VELTRANE_TEST_DATA_DIR) + "/jcamp/";

struct Encoded {
    int block = 0;
    std::vector<double> x, y;
};

std::vector<double> Numbers(const std::string& s)
{
    std::vector<double> v;
    std::istringstream in(s);
    for (std::string t; in >> t;)
        v.push_back(std::stod(t));
    return v;
}

/// The lines of a file of fields separated by "|".
std::vector<std::vector<std::string>> Records(const std::string& file)
{
    std::vector<std::vector<std::string>> out;
    std::ifstream in(kDir + file);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream parts(line);
        for (std::string p; std::getline(parts, p, '|');)
            f.push_back(p);
        out.push_back(f);
    }
    return out;
}

/// The encoder's spectra by file.
std::map<std::string, std::vector<Encoded>> EncodedSpectra(const std::string& values = "forms_values.txt")
{
    std::map<std::string, std::vector<Encoded>> out;
    for (const auto& f : Records(values))
        if (f.size() == 4)
            out[f[0]].push_back({std::stoi(f[1]), Numbers(f[2]), Numbers(f[3])});
    return out;
}

/// Every file imports without a question, every value as encoded, every point named after its X
/// (to the name's last decimal where it has decimals).
void ExpectReadAsEncoded(const std::map<std::string, std::vector<Encoded>>& spectra)
{
    for (const auto& [file, blocks] : spectra) {
        SCOPED_TRACE(file);
        test::ScriptedHooks hooks;
        CJcampImpExpHandler h;
        Imported r = Import(h, {kDir + file});
        EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
        EXPECT_EQ(r.code, 0);
        if (r.code != 0)
            continue;
        ASSERT_EQ(r.t->GetNumSam(), int(blocks.size()));
        for (const Encoded& e : blocks) {
            ASSERT_EQ(r.t->GetNumVar(), int(e.y.size()));
            for (size_t k = 0; k < e.y.size(); ++k) {
                const std::string name = ie_test::VarName(*r.t, int(k) + 1);
                const double tol =
                    std::max(5e-4 + 1e-7 * std::fabs(e.x[k]),
                             name.find('.') != std::string::npos ? 0.51 * jcamp::WrittenUnit(name) : 0);
                EXPECT_NEAR(spectrum::LeadingDouble(name), e.x[k], tol) << "point " << k;
                EXPECT_EQ(ie_test::Value(*r.t, int(k) + 1, e.block + 1), float(e.y[k]))
                    << "block " << e.block << " point " << k;
            }
        }
    }
}

} // namespace

// Every value of 120 spectra in six forms reads as the encoder's value scaled by the block's Y
// factor, and every point is named after its X; among them lines of one squeezed ordinate after
// the abscissa (1003E23: 1003, then 523), abscissas divided by an X factor, rounded abscissas of
// a step of 0.482, and the last line of a difference table that holds its Y check alone.
TEST(JcampForms, ReadEqualsTheEncodedValues)
{
    const auto spectra = EncodedSpectra();
    ASSERT_EQ(spectra.size(), 6u);
    ExpectReadAsEncoded(spectra);
}

// A damaged table asks once per file, naming each fault by its line, with No as the default
// button; the question says what Yes imports, and Yes imports just that.
TEST(JcampForms, DamagedTablesSayWhatIsImported)
{
    struct Case {
        const char* file;
        const char* faults;
        const char* yes;
        const char* row; // after Yes
    };
    const Case cases[] = {
        {"damaged_abscissa.jdx", "line 16: the abscissa 1010 is not the 1004 due there.",
         "missing values will be imported for points 4 to 6.", "1 2 3 m m m"},
        {"damaged_cutoff.jdx", "line 16: \"5e\" is a cut-off number.\nline 17: \"1e+\" is a cut-off number.",
         "missing values will be imported for points 5 and 9.", "1 2 3 4 m 6 7 8 m"},
        {"damaged_npoints.jdx", "The table holds 2 points past its ##NPOINTS= of 4, from line 15 on.",
         "the 2 points past ##NPOINTS= will be dropped and the first 4 imported.", "1 2 3 4"},
        {"damaged_dup.jdx", "The table holds 99999995 points past its ##NPOINTS= of 4, from line 15 on.",
         "the 99999995 points past ##NPOINTS= will be dropped and the first 4 imported.", "1 1 1 1"},
        {"damaged_ycheck.jdx", "line 17: the Y check value 6 is not the last value 5 of line 16.",
         "missing values will be imported for points 4 to 7.", "1 2 3 m m m m"},
        // the header's X has fewer digits than the lines: the line is due where the lines before
        // place it
        {"damaged_rounded.jdx", "line 17: the abscissa 4000.4539 is not the 4000.4543 due there.",
         "missing values will be imported for points 7 to 9.", "1 2 3 4 5 6 m m m 10 11 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = kDir + c.file;
        const std::string want = "The file " + path + " is invalid:\n" + c.faults +
                                 "\n\nDo you still want to continue the import?\nYes: " + c.yes +
                                 "\nNo: the import ends.";
        test::ScriptedHooks hooks;
        CJcampImpExpHandler h;
        Imported r = Import(h, {path}); // the default button
        EXPECT_EQ(r.code, 3001);
        EXPECT_EQ(hooks.boxes.size(), 1u);
        if (hooks.boxes.size() != 1)
            continue;
        EXPECT_EQ(hooks.boxes[0].text, want);
        EXPECT_EQ(hooks.boxes[0].type, plat::MB_YESNO | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2);

        hooks.boxes.clear();
        hooks.AnswerNextBox(plat::IDYES);
        r = Import(h, {path});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(hooks.boxes.size(), 1u);
        if (r.code == 0) {
            EXPECT_EQ(Row(*r.t, 1), c.row);
        }
    }
}

// Spectra as an instrument's encoder writes them (tests/reference/impexp_jcamp_axes.py). Every
// file reads without a question, every value as written, every point named after its X.
TEST(JcampForms, InstrumentAxesReadWithoutAQuestion)
{
    const struct {
        const char* values;
        size_t files;
    } cases[] = {
        // The header's axis values in eight printf forms (whole numbers among them), the lines'
        // abscissas divided by X factors of 0.5, 2, 10 and the step, and written with %.10g, %g (to
        // whole hundreds of steps where they count millions), two decimals, four decimals, or as
        // integers rounded or cut toward zero; the two-decimal abscissas under an X factor of 0.5
        // were called invalid.
        {"axes_values.txt", 8},
        // Headers in %.3g to %.17g, where FIRSTX or LASTX comes out whole (4000 for 3999.64 under
        // %.4g, 12000 for 12000.3 under %.5g, 101 for 100.7 under %.3g) or is whole, lines of many
        // and few digits: the whole numbers of the few-digit headers were taken to six digits,
        // and their files called invalid.
        {"digits_values.txt", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        const auto spectra = EncodedSpectra(c.values);
        ASSERT_EQ(spectra.size(), c.files);
        ExpectReadAsEncoded(spectra);
    }
}

// Lines that from one line on start at the abscissa of the point after (or before) the one they
// hold are named from that line; Yes imports the points from there on as missing.
TEST(JcampForms, ShiftedLinesAreNamed)
{
    const struct {
        const char* expected;
        size_t files;
    } cases[] = {
        // The first X a whole number (4000, which used to be taken as written to the nearest 1,
        // so that the shift went unseen) and with decimals.
        {"shifted_expected.txt", 4},
        // Headers of few digits whose FIRSTX comes out whole (4000, 12000, 101 and 4e+03 for
        // 3999.64) and lines of many digits; a whole 3000 under %.4g and a whole 4000 under %.17g,
        // whose digits show a shift of the first line.
        {"digits_shifted_expected.txt", 6},
    };
    std::vector<std::vector<std::string>> expected;
    for (const auto& c : cases) {
        const auto records = Records(c.expected);
        ASSERT_EQ(records.size(), c.files) << c.expected;
        expected.insert(expected.end(), records.begin(), records.end());
    }
    for (const auto& f : expected) {
        ASSERT_TRUE(f.size() == 6 || f.size() == 8);
        SCOPED_TRACE(f[0]);
        const std::string path = kDir + f[0];
        const std::string head =
            "The file " + path + " is invalid:\nline " + f[1] + ": the abscissa " + f[2] + " is not the ";
        const std::string yes =
            "Yes: missing values will be imported for points " + f[4] + " to " + f[5] + ".";
        test::ScriptedHooks hooks;
        CJcampImpExpHandler h;
        EXPECT_EQ(Import(h, {path}).code, 3001);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        const std::string& text = hooks.boxes[0].text;
        EXPECT_EQ(text.substr(0, head.size()), head);
        EXPECT_NE(text.find(yes), std::string::npos) << text;
        const size_t end = text.find(" due there.\n", head.size());
        ASSERT_NE(end, std::string::npos) << text;
        const std::string due = text.substr(head.size(), end - head.size());
        if (f.size() == 6) { // the X of the point, to ten digits
            char want[32];
            const auto r =
                std::to_chars(want, want + sizeof want, std::stod(f[3]), std::chars_format::general, 10);
            EXPECT_EQ(due, std::string(want, r.ptr));
        } else { // an X that the header's digits and the lines before allow for the point
            const double lo = std::stod(f[6]), hi = std::stod(f[7]), d = std::stod(due);
            EXPECT_GE(d, lo - 1e-9 * std::fabs(lo)) << text;
            EXPECT_LE(d, hi + 1e-9 * std::fabs(hi)) << text;
        }
    }
}

// A ##YFACTOR= or ##XFACTOR= that gives no factor (0, a text, 0 in a later block) would import
// every value (or X) as 0, and an ##XFACTOR= that takes a point table's X values out of single
// precision would lose them: the file is refused, naming the factor, and nothing is imported.
TEST(JcampForms, FactorsThatGiveNoFactorAreRefused)
{
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"factor_y0.jdx", "The ##YFACTOR= of data block number 1 is 0: every value would be imported as 0."},
        {"factor_x0.jdx", "The ##XFACTOR= of data block number 1 is 0: every X would be 0."},
        {"factor_ytext.jdx", "The ##YFACTOR= of data block number 1, \"none\", gives no factor: every value "
                             "would be imported as 0."},
        {"factor_link_y0.jdx",
         "The ##YFACTOR= of data block number 2 is 0: every value would be imported as 0."},
        // a point table's X values times 1E-45 are subnormal: they were named 4.008e-43 and so on
        {"factor_under_x45.jdx",
         "The ##XFACTOR= of data block number 1, \"1E-45\", takes 12 X values below the "
         "single-precision range (under 1.2e-38): they would be named 0 or with digits "
         "they do not hold."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = kDir + c.file;
        test::ScriptedHooks hooks;
        hooks.AnswerNextBox(plat::IDOK);
        CJcampImpExpHandler h;
        EXPECT_EQ(Import(h, {path}).code, IMPEXP_NOTHING);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, "Reading file " + path + ":\n" + c.why +
                                           "\n\nImport will continue without data from this file!");
    }
}

// Values that are not 0 in the file but fall below the normal single-precision range under their
// block's ##YFACTOR= are imported as their nearest floats, as numpy's float32 makes them, and the
// import says how many there are and what became of them: under 1E-50 every one becomes 0; under
// 1E-45 in the first block of two, 1234567 becomes a subnormal float of fewer digits, while 7, 523
// and 98765 keep theirs and are not counted, nor is a 0. They used to be imported without a word.
TEST(JcampForms, ValuesBelowSinglePrecisionAreNamed)
{
    const struct {
        const char* file;
        int zeros, fewer; // as the reference counts them
        const char* said; // after "N values of the file <path> are below the single-precision range"
    } cases[] = {
        {"factor_under_y50.jdx", 38, 0, "they were imported as 0."},
        {"factor_under_y45.jdx", 0, 3, "they were imported with fewer digits."},
    };
    const auto records = Records("factor_under_expected.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = kDir + c.file;
        test::ScriptedHooks hooks;
        CJcampImpExpHandler h;
        Imported r = Import(h, {path});
        ASSERT_EQ(r.code, 0);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text,
                  std::to_string(c.zeros + c.fewer) + " values of the file " + path +
                      " are below the single-precision range after their ##YFACTOR= (their "
                      "size is under 1.2e-38, the smallest single precision holds in full): " +
                      c.said);
        int zeros = 0, fewer = 0;
        for (const auto& f : records) {
            if (f.size() != 5 || f[0] != c.file)
                continue;
            zeros += std::stoi(f[2]);
            fewer += std::stoi(f[3]);
            const std::vector<double> want = Numbers(f[4]);
            const int block = std::stoi(f[1]);
            ASSERT_EQ(r.t->GetNumVar(), int(want.size()));
            for (size_t k = 0; k < want.size(); ++k)
                EXPECT_EQ(ie_test::Value(*r.t, int(k) + 1, block + 1), float(want[k])) << "point " << k;
        }
        EXPECT_EQ(zeros, c.zeros);
        EXPECT_EQ(fewer, c.fewer);
    }
}
