// Runs of numbers into the delimited-text writer: the bytes of the same numbers one by one.

#include "impexp/AsciiHandler.h"

#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "platform/File.h"
#include "store/SmallRecords.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

/// Three rows of numbers, names and a text between them, as runs or one value at a time.
std::string Write(const CAsciiOptions& o, bool bRuns, int32_t method = emFileExport)
{
    // The list mixes plain decimals with edge cases: 1e39 lies beyond single precision, 1e-45 is
    // near its lower end, and the missing value, an infinity, a NaN and both zeros are there too.
    const std::vector<double> values = {
        1.0,          -0.05, 123.456, 1234.5,     10.00390625,      10.01171875,
        0.1,          1e-30, 3e38,    1e39,       double(fMissing), -std::numeric_limits<double>::infinity(),
        0.0,          -0.0,  1e-45,   16777216.0, 999.99999,        std::numeric_limits<double>::quiet_NaN(),
        0.0009765625, 5.5,
    };
    CAsciiExpInterface w(method, "Ascii", &o);
    plat::CMemFile f;
    const int32_t nCols = int32_t(values.size());
    // One column more than there are values: 20 numbers and the text make 21, so the name loop
    // below runs up to and including nCols.
    w.InitExport(&f, "", 3, nCols + 1, 0);
    for (int32_t c = 0; c <= nCols; ++c)
        w.PutVarName(c, CName("V" + std::to_string(c)));
    for (int32_t r = 0; r < 3; ++r) {
        w.PutSamName(r, CName("S" + std::to_string(r)));
        // the row's values turned a little from row to row, a text in the middle
        std::vector<double> row(values);
        // Factors 1, 1.25 and 1.5: row 0 keeps the missing value exactly as it is, while 3e38
        // becomes 3.75e38 in row 1 and leaves the float range.
        for (double& v : row)
            v = v * (1.0 + r * 0.25);
        const int32_t nFirst = 7;
        if (bRuns) {
            w.PutValueRun(r, 0, row.data(), nFirst);
            w.PutText(r, nFirst, "abc");
            // Behind the text, columns run one ahead of the values: row[7] goes to column 8 and
            // row[19] to column 20. The single-value branch shifts by the same one.
            w.PutValueRun(r, nFirst + 1, row.data() + nFirst, nCols - nFirst);
        } else {
            for (int32_t c = 0; c < nFirst; ++c)
                w.PutValue(r, c, row[size_t(c)]);
            w.PutText(r, nFirst, "abc");
            for (int32_t c = nFirst; c < nCols; ++c)
                w.PutValue(r, c + 1, row[size_t(c)]);
        }
    }
    w.ExitExport();
    // Taken after ExitExport, so whatever ending it writes is compared too.
    return f.Bytes();
}

struct SCase {
    const char* sWhat;
    CAsciiOptions options;
};

std::vector<SCase> Cases()
{
    std::vector<SCase> out;
    out.push_back({"file defaults", CAsciiOptions::FileExportDefaults()});
    out.push_back({"clipboard defaults", CAsciiOptions::ClipExportDefaults()});
    // One record is changed step by step and copied into each case, so settings pile up: sample
    // names stay off and "NA" stays the missing text in all later cases. Reordering the steps
    // changes what the cases test.
    CAsciiOptions o = CAsciiOptions::FileExportDefaults();
    o.bSamNames = false;
    out.push_back({"no sample names", o});
    o.cNumQualifier = '\'';
    o.sMissing = "NA";
    out.push_back({"quoted numbers", o});
    o.cNumQualifier = '.';
    out.push_back({"a point as the number qualifier", o});
    o.cNumQualifier = '"';
    o.sDelimiters = ".";
    out.push_back({"a point as the separator", o});
    // The separator now occurs inside numbers with an exponent, such as 1e-30, with the double
    // quote still set as number qualifier.
    o.sDelimiters = "e";
    out.push_back({"an e as the separator", o});
    o.cNumQualifier = 0;
    o.sDelimiters = "\n";
    out.push_back({"lines as the separator", o});
    o.sDelimiters = ";";
    // This layout wraps its lines, so a run must break at the same numbers as single values do.
    o.nLayout = ASCII_STREAM;
    out.push_back({"one sequence", o});
    return out;
}

} // namespace

TEST(AsciiRunExport, RunsWriteTheBytesOfSingleValues)
{
    for (const SCase& c : Cases()) {
        // Fresh hooks for each case, so an internal error is counted against the case that raised
        // it.
        test::ScriptedHooks hooks;
        const std::string single = Write(c.options, false);
        EXPECT_EQ(Write(c.options, true), single) << c.sWhat;
        EXPECT_EQ(Write(c.options, true, emClipboardExport), Write(c.options, false, emClipboardExport))
            << c.sWhat;
        // Guards against two outputs that are equal only because both are empty or cut short.
        EXPECT_GT(single.size(), 300u) << c.sWhat;
        EXPECT_TRUE(hooks.internalErrors.empty()) << c.sWhat;
    }
}

TEST(AsciiRunExport, ARunBeforeTheStartIsReportedAsSingleValuesAre)
{
    test::ScriptedHooks hooks;
    CAsciiOptions o = CAsciiOptions::FileExportDefaults();
    CAsciiExpInterface w(emFileExport, "Ascii", &o);
    const double v[] = {1.0, 2.0};
    // InitExport was not called. The same writer then takes a single value, so the refused run
    // must not have left it started.
    EXPECT_THROW(w.PutValueRun(0, 0, v, 2), CInternErrException);
    EXPECT_THROW(w.PutValue(0, 0, v[0]), CInternErrException);
}
