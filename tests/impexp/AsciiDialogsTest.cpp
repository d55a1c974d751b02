// Delimited text: the import dialog's checks, texts and control states, the proposal a look at
// the first lines makes, the dialog offered by a file import and by a paste, and what the user is
// told about items that were not numbers or bytes that are not text.

#include "ImpExpSupport.h"

#include "base/MissingValue.h"
#include "impexp/AsciiDialogs.h"
#include "impexp/AsciiHandler.h"
#include "impexp/DataCntrImpInterface.h"
#include "impexp/TableImportTarget.h"
#include "impexp/TextCells.h"
#include "platform/SafeSave.h"
#include "scopes/RawDataScopeInfo.h"
#include "sets/SetTypes.h"
#include "support/EnvScope.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sstream>

using namespace ie_test;

namespace {

CAsciiOptions With(std::function<void(CAsciiOptions&)> f)
{
    CAsciiOptions o;
    f(o);
    return o;
}

} // namespace

TEST(AsciiImportDlg, OpeningSortsTheDelimitersAndOkStoresThemBack)
{
    test::ScriptedHooks hooks;
    CAsciiOptions o = With([](CAsciiOptions& x) { x.sDelimiters = ",;x y"; });
    CAsciiImportDlgModel m(&o);
    EXPECT_TRUE(m.m_bComma);
    EXPECT_TRUE(m.m_bSemicolon);
    EXPECT_TRUE(m.m_bSpace);
    EXPECT_TRUE(m.m_bOther);
    EXPECT_EQ(m.m_sOther, "xy");
    EXPECT_TRUE(m.IsEnabled(IDC_ASCII_OTHER_TEXT));
    ASSERT_TRUE(m.OnOK());
    EXPECT_EQ(o.sDelimiters, "xy,; ");
    EXPECT_TRUE(hooks.boxes.empty());

    m.m_bOther = false;
    EXPECT_FALSE(m.IsEnabled(IDC_ASCII_OTHER_TEXT));
    m.m_bComma = m.m_bSemicolon = m.m_bSpace = false;
    ASSERT_TRUE(m.OnOK()); // an empty set: the import still separates at tabs
    EXPECT_EQ(o.sDelimiters, "");
}

// Each row: the layout, what is typed into samples, variables and header lines, and what OK does.
// A header count that is no whole number (a letter, a decimal comma, an empty field) is refused
// naming the field: read as 0, it imported the header lines as names and data.
TEST(AsciiImportDlg, OkChecksTheCountsOfItsLayout)
{
    // The decimal comma's note where the desktop's language settings write numbers so.
    const bool bComma = test::LocaleInstalled("de_DE.UTF-8");
    const test::CDesktopLocaleScope desktop(bComma ? "de_DE.UTF-8" : "C");
    const std::string kWholeHeader =
        "The number of header lines must be a whole number larger than or equal to 0";
    const std::string kNote =
        bComma ? "\n\nOnly whole numbers are taken here: 2,5 is 2.5 with the decimal comma "
                 "of your desktop's language settings."
               : "";
    struct Case {
        bool bStream;
        const char *samples, *vars, *header;
        std::string message; // empty: accepted
        int failed;
        int32_t nSamples = 0, nVars = 0, nHeader = 0; // the record after an accepted OK
    };
    const Case cases[] = {
        {true, "abc", "3", "0", "The number of samples must be larger than 0", IDC_ASCII_SAMPLES},
        {true, "0", "3", "0", "The number of samples must be larger than 0", IDC_ASCII_SAMPLES},
        {true, "2,5", "3", "0", "The number of samples must be larger than 0" + kNote, IDC_ASCII_SAMPLES},
        {true, "4", "abc", "0", "The number of variables must be larger than 0", IDC_ASCII_VARS},
        {true, "4", " 3 ", "-2", "", 0, 4, 3, 7}, // header lines are not read in a stream
        {true, "4", "3", "x", "", 0, 4, 3, 7},    // nor refused there
        {false, "abc", "abc", "abc", kWholeHeader, IDC_ASCII_HEADER},
        {false, "abc", "abc", "x", kWholeHeader, IDC_ASCII_HEADER},
        {false, "abc", "abc", "", kWholeHeader, IDC_ASCII_HEADER},
        {false, "abc", "abc", "-", kWholeHeader, IDC_ASCII_HEADER},
        {false, "abc", "abc", "2,5", kWholeHeader + kNote, IDC_ASCII_HEADER},
        {false, "abc", "abc", "2.5", kWholeHeader, IDC_ASCII_HEADER},
        {false, "abc", "abc", "12", "", 0, 5, 6, 12}, // counts of a block keep their values
        {false, "abc", "abc", " 1 000 ", "", 0, 5, 6, 1000},
        {false, "1", "1", "-1", "The number of header lines must be larger than or equal to 0",
         IDC_ASCII_HEADER},
        {false, "1", "1", "99999999999", "", 0, 5, 6, 2147483647}, // beyond 32 bits: every line
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        CAsciiOptions o = With([](CAsciiOptions& x) {
            x.nNumSamples = 5;
            x.nNumVars = 6;
            x.nHeaderLines = 7;
        });
        const CAsciiOptions before = o;
        CAsciiImportDlgModel m(&o);
        m.SetStream(c.bStream);
        m.m_sSamples = c.samples;
        m.m_sVars = c.vars;
        m.m_sHeaderLines = c.header;
        const bool ok = m.OnOK();
        if (!c.message.empty()) {
            EXPECT_FALSE(ok) << c.samples << " " << c.vars << " " << c.header;
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, c.message);
            EXPECT_EQ(m.FailedControl(), c.failed);
            EXPECT_EQ(o, before) << "a refused OK wrote the record";
        } else {
            ASSERT_TRUE(ok) << c.samples << " " << c.vars << " " << c.header;
            EXPECT_TRUE(hooks.boxes.empty());
            EXPECT_EQ(o.nLayout, c.bStream ? ASCII_STREAM : ASCII_BLOCK);
            EXPECT_EQ(o.nNumSamples, c.nSamples);
            EXPECT_EQ(o.nNumVars, c.nVars);
            EXPECT_EQ(o.nHeaderLines, c.nHeader);
        }
    }
}

TEST(AsciiImportDlg, EachLayoutDisablesAndKeepsTheOthersFields)
{
    test::ScriptedHooks hooks;
    CAsciiOptions o = With([](CAsciiOptions& x) {
        x.nHeaderLines = 2;
        x.bVarNames = true;
        x.cNameQualifier = '\'';
        x.nNumSamples = 3;
        x.nNumVars = 4;
    });
    CAsciiImportDlgModel m(&o);
    EXPECT_FALSE(m.IsStream());
    for (int id : {IDC_ASCII_SAMPLES_LABEL, IDC_ASCII_SAMPLES, IDC_ASCII_SAMPLES_SPIN, IDC_ASCII_VARS_LABEL,
                   IDC_ASCII_VARS, IDC_ASCII_VARS_SPIN})
        EXPECT_FALSE(m.IsEnabled(id)) << id;
    for (int id :
         {IDC_ASCII_HEADER_LABEL, IDC_ASCII_HEADER, IDC_ASCII_HEADER_SPIN, IDC_ASCII_VARNAMES,
          IDC_ASCII_SAMNAMES, IDC_ASCII_NAMEQUAL_GROUP, IDC_ASCII_NAMEQUAL_DOUBLE, IDC_ASCII_NAMEQUAL_SINGLE,
          IDC_ASCII_NAMEQUAL_NONE, IDC_ASCII_NUMQUAL_DOUBLE, IDC_ASCII_MISSING})
        EXPECT_TRUE(m.IsEnabled(id)) << id;

    // Stream: what the user changed in the disabled fields is not taken.
    m.SetStream(true);
    for (int id : {IDC_ASCII_HEADER, IDC_ASCII_VARNAMES, IDC_ASCII_SAMNAMES, IDC_ASCII_NAMEQUAL_NONE})
        EXPECT_FALSE(m.IsEnabled(id)) << id;
    EXPECT_TRUE(m.IsEnabled(IDC_ASCII_SAMPLES));
    m.m_sHeaderLines = "9";
    m.m_bVarNames = false;
    m.m_cNameQualifier = '"';
    m.m_sSamples = "10";
    ASSERT_TRUE(m.OnOK());
    EXPECT_EQ(o.nLayout, ASCII_STREAM);
    EXPECT_EQ(o.nHeaderLines, 2);
    EXPECT_TRUE(o.bVarNames);
    EXPECT_EQ(o.cNameQualifier, '\'');
    EXPECT_EQ(o.nNumSamples, 10);

    // Block: the counts keep theirs.
    CAsciiImportDlgModel b(&o);
    EXPECT_TRUE(b.IsStream());
    b.SetStream(false);
    b.m_sSamples = "77";
    b.m_sMissing = ""; // the import takes an empty missing text
    ASSERT_TRUE(b.OnOK());
    EXPECT_EQ(o.nNumSamples, 10);
    EXPECT_EQ(o.sMissing, "");
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(AsciiImportDlg, CancelLeavesTheRecordAndAProposalIsShownInstead)
{
    test::ScriptedHooks hooks;
    CAsciiOptions o;
    const CAsciiOptions proposal = With([](CAsciiOptions& x) {
        x.sDelimiters = ";";
        x.bVarNames = x.bSamNames = true;
    });
    {
        CAsciiImportDlgModel m(&o, &proposal);
        EXPECT_TRUE(m.m_bSemicolon);
        EXPECT_FALSE(m.m_bComma);
        EXPECT_TRUE(m.m_bVarNames);
        m.m_bSamNames = false;
        m.m_sMissing = "NA";
        // the window closes with Cancel: OK never runs
    }
    EXPECT_EQ(o, CAsciiOptions());
    CAsciiImportDlgModel m(&o, &proposal);
    ASSERT_TRUE(m.OnOK());
    EXPECT_EQ(o, proposal);
}

// ---- the proposal -----------------------------------------------------------------------------------

TEST(AsciiProposal, ReadsDelimiterNamesAndQualifierFromTheFirstLines)
{
    struct Case {
        const char* text;
        const char* delims;
        bool bVarNames, bSamNames;
        char cNameQualifier;
        int32_t nHeaderLines = 0;
        const char* sMissing = "m";
    };
    const Case cases[] = {
        {"Name,Height,Weight\nAnna,1.62,58\nBert,1.80,81\n", ",", true, true, 0},
        {"Height,Weight\nAnna,1.62,58\nBert,1.80,81\n", ",", true, true, 0}, // no corner item
        {"Height;Weight\n1,62;58\n1,80;81\n", ";", true, false, 0},          // decimal commas
        {"H\tW\tlabel, long\n1.5\t2\t3\n4\t5\t6\n", "", true, false, 0},     // a tab always separates
        {"1,2,3\n4,5,6\n", ",", false, false, 0},
        {"S1,1,2\nS2,3,4\n", ",", false, true, 0},
        {",400,402\nS1,0.1,0.2\nS2,0.3,0.4\n", ",", true, true, 0}, // an empty corner over names
        {"\"Sample, no\",\"A\",\"B\"\n\"s1\",1,2\n\"s2\",3,4\n", ",", true, true, '"'},
        {"1 2 3\n4 5 6\n", " ", false, false, 0},
        {"Weight\n58\n81\n", ",", true, false, 0},      // one column with a name
        {"S1,red,1\nS2,blue,2\n", ",", false, true, 0}, // a text column is no names line
        {"x,1,2\nm,3,4\ny,5,6\n", ",", false, true, 0}, // a missing sample name does not count
        {"\n\n", ",", false, false, 0},                 // nothing to look at: the record
        // A label above the sample names beside an axis of wavelengths, wavenumbers or times.
        {"Sample,1100,1104,1108,1112\nSp1,-0.00752,0.0031,0.0102,-0.0044\nSp2,0.0012,-0.002,0.004,0.001\n",
         ",", true, true, 0},
        {"Name;4000;3998,07;3996,14\nA;0,12;0,15;0,11\nB;0,22;0,25;0,21\n", ";", true, true, 0},
        // One sample under its wavelengths; two samples whose first values run one way.
        {"Probe;1100;1102;1104\ns1;0,1234;0,2345;0,3456\n", ";", true, true, 0},
        {"s1;1,5;2,5;3,5\ns2;3,5;4,5;5,5\n", ";", false, true, 0},
        {"S1;12,5;0,98;7,1\nS2;13,1;1,02;6,9\n", ";", false, true, 0},
        {"\"Sample\",\"0\",\"5\",\"10\",\"15\"\n\"S1\",0.5,0.9,0.7,0.8\n", ",", true, true, '"'},
        // A first row that merely runs one way among rows of its own magnitudes is data.
        {"t,1,2,3\nS1,9,1,4\nS2,4,5,6\n", ",", false, true, 0},
        {"A,1.2,1.9,2.5\nB,3.1,0.4,2.2\nC,2.0,1.1,0.7\n", ",", false, true, 0},
        {"S1,1,2,3\nS2,4,5,6\n", ",", false, true, 0},
        {"S1,1,2,4,8\nS2,5,3,1,2\n", ",", false, true, 0},
        {"S1,1,2\nS2,4,3\n", ",", false, true, 0}, // two numbers make no axis
        // Numbers alone above values of other magnitudes, with a gap; six and more running alone.
        {"1348,1350,1450,1452\n0.1,0.2,0.3,0.1\n0.2,0.1,0.3,0.2\n", ",", true, false, 0},
        {"1,2,3,4,5,6\n5,1,4,2,6,3\n2,6,1,5,3,4\n", ",", true, false, 0},
        {"1,2,3,4,5\n5,1,4,2,6\n2,6,1,5,3\n", ",", false, false, 0},
        {"# 400 402 404\n0.1 0.2 0.3\n0.4 0.2 0.1\n", " ", true, false, 0}, // numpy's comment mark
        // Quoted items are texts: a quoted first row, a quoted first column under a quoted corner.
        {"\"400\",\"402\",\"404\"\n0.1,0.2,0.3\n", ",", true, false, '"'},
        {"\"\",\"a\",\"b\"\n\"1\",0.1,0.2\n\"2\",0.3,0.4\n", ",", true, true, '"'},
        {"\"a\",\"b\"\n\"1\",\"2\"\n\"3\",\"4\"\n", ",", true, false, '"'}, // everything quoted
        // An empty corner over row numbers; a missing value in a first row of data.
        {",a,b\n0,1.5,2\n1,3,4\n", ",", true, true, 0},
        {"1.2,NA,3.4\n2.2,1.0,4.4\n", ",", false, false, 0, 0, "NA"},
        // Blanks between numbers with decimal commas.
        {"1,5 2,5 3,5\n4,5 5,5 6,5\n", " ", false, false, 0},
        // Lines ended by a carriage return alone, or by CR LF, are looked at as the import reads them.
        {"name;a;b\rS1;1,5;2\rS2;3;4\r", ";", true, true, 0},
        {"Sample,1100,1104,1108\r\nSp1,0.1,0.5,0.3\r\nSp2,0.4,0.2,0.6\r\n", ",", true, true, 0},
        // A names line one item short of every row: row names, whatever they are; not where every
        // row merely ends with a delimiter.
        {"a,b\n1991,1.5,2\n1992,3,4\n", ",", true, true, 0},
        {"a,b,c\n1,2,3,\n4,5,6,\n", ",", true, false, 0},
        // Decimal commas: a comma that cuts numbers is none (inside the fields of another delimiter;
        // in a column with a value of no comma, digits after it from 0, a name above); one between
        // names is, and so is one between two whole numbers of R's headerless table.
        {"G1\t0,73\t12,7\nG2\t1,05\t-3,25\n", "", false, true, 0},
        {"85,3\n12,05\n0,5\n", "", false, false, 0},
        {"85,3\n12\n0,5\n", "", false, false, 0},
        {"Gewicht\n85,3\n12,7\n", "", true, false, 0},
        {"x,y\n0,5\n1,7\n", ",", true, false, 0},
        {"111,121\n211,221\n311,321\n", ",", false, false, 0},
        {"1,1\n1,2\n2,1\n2,2\n", ",", false, false, 0},
        {"0,125\n1,5\n2,25\n", ",", false, false, 0},          // a whole part of 0 tells nothing
        {"0,125\n0,25\n0,5\n", "", false, false, 0},           // fractions
        {"1,05\n2,5\n", "", false, false, 0},                  // a 0 right after the comma
        {"1000,2000\n3000,4000\n5,6\n", ",", false, false, 0}, // a 0 at the end
        // Remarks written only where there is one: a names line one longer than every line, or
        // over lines of which only the first carries its remark, is the names line; a first line
        // with a remark is data; a remark's comma among words joins no delimiter of a tab text.
        {"Probe;Masse;Dichte;Bemerkung\nP1;12,5;0,98\nP2;13,25;1,02\nP3;11,75;0,95\n", ";", true, true, 0},
        {"sample,mass,notes\ns1,12.5,repeat\ns2,13.25\ns3,11.75\n", ",", true, true, 0},
        {"P1;12,5;wiederholt\nP2;13,25\nP3;11,75\n", ";", false, true, 0},
        {"Probe\tMasse\tBemerkung\nP1\t12,5\nP2\t13,25\tnachgemessen, tr\xc3\xbc"
         "b\nP3\t11,75\n",
         "", true, true, 0},
        // Missing values among numbers: the text used most; a text among texts is no missing value.
        {"a,b\n1,NaN\nN/A,2\nNaN,3\n", ",", true, false, 0, 0, "NaN"},
        {"\"x\",\"g\"\n1.5,\"A\"\n2.5,NA\n3,\"B\"\n", ",", true, false, '"', 0, "NA"}, // R's factor
        {"name,colour\nAnna,NA\nBert,red\n", ",", true, true, 0},
        // Corners: above pandas' index; a first value missing in a table without names.
        {",0,1\n0,4.19,3.2\n1,2.5,1.1\n", ",", true, true, 0},
        {",1.5,2.5\n3.1,4.2,5.3\n", ",", false, false, 0},
        // Texts only: names above values their columns do not hold; all quoted (no tab for a tie).
        {"colour,size,shape\nred,small,round\nblue,large,square\nred,large,round\n", ",", true, false, 0},
        {"order,a,b\nfirst,x,y\nsecond,y,x\n", ",", true, true, 0}, // first items all different
        {"\"colour\",\"size\"\n\"red\",\"small\"\n\"blue\",\"large\"\n\"red\",\"large\"\n", ",", true, false,
         '"'},
        // Quoted first items and one row of a cell more: the comma still.
        {"\"\",\"a\",\"b\"\n\"s1\",1,2\n\"s2\",3,4,5\n\"s3\",6,7\n", ",", true, true, '"'},
        // Lines above the table: "sep=", titles (alone, padded, over a blank line), an instrument's
        // lines, comments with and without the names; never a line of the data's shape.
        {"sep=;\nName;A;B\nS1;1,5;2\nS2;3;4,25\n", ";", true, true, 0, 1},
        {"Run 7 of the press\nName,Height\nAnna,1.62\nBert,1.80\n", ",", true, true, 0, 1},
        {"Spectra of batch 7,,\nName,A,B\nS1,1,2\nS2,3,4\n", ",", true, true, 0, 1},
        {"Spectra of batch 7\n\n1.5 2.5 3.5\n4.5 5.5 6.5\n", " ", false, false, 0, 2},
        {"Instrument XYZ-100\nDate 2020-01-01\nx,y\n4000,0.1\n3998,0.2\n", ",", true, false, 0, 2},
        {"Sample,Pb,Cd\nS1,<0.1,<0.05\nS2,0.3,0.12\nS3,0.2,0.08\n", ",", true, true, 0}, // texts in row 1
        {"# Batch 7\n# Instrument X\n# 400 402 404\n0.1 0.2 0.3\n0.4 0.2 0.1\n", " ", true, false, 0, 2},
        {"# exported 2024\n# by a tool\n0.1,0.2\n0.3,0.4\n", ",", false, false, 0, 2},
        {"S1,,\nS2,1,2\nS3,3,4\n", ",", false, true, 0},
        {"1 2 3 4\n1 2 3\n4 5 6\n", " ", false, false, 0},
        // A delimiter that gives every line one count: a blank or a currency inside its items does
        // not split them; a comma inside the items of another delimiter is none; a blank after a
        // comma is no decimal comma.
        {"\tA\tB\nSample 1\t1.5\t2\nSample 2\t3\t4\n", "", true, true, 0},
        {"Name\tPreis\nA\t1.234,50 \xE2\x82\xAC\nB\t17,00 \xE2\x82\xAC\n", "", true, true, 0},
        {"A\t1.234,50 \xE2\x82\xAC\t3\nB\t17,00 \xE2\x82\xAC\t12\n", "", false, true, 0},
        {"s1;7 364;5,28\ns2;12 045;0,50\n", ";", false, true, 0},
        {"a, b\n1, 2\n3, 4\n", ",", true, false, 0},
        // Titles above a tab table, alone or padded; the levels of pandas' columns and the name of
        // its index below them or below names one short (skipped with the names); a first row of
        // missing values and a line of units stay.
        {"Spectra of batch 7\nOperator J. Smith\nName\tA\tB\nS1\t1.5\t2\nS2\t3\t4\n", "", true, true, 0, 2},
        {"Run 7\t\t\nOperator\t\t\nName\tA\tB\nS1\t1.5\t2\nS2\t3\t4\n", "", true, true, 0, 2},
        {",a,a,b\n,x,y,x\n0,1.5,2,3\n1,4,5,6\n", ",", true, true, 0, 1},
        {",a,a,b\n,x,y,x\nidx,,,\nS1,1.5,2,3\nS2,4,5,6\n", ",", false, true, 0, 3},
        {"    a    b\nidx\nS1  1.5  2\nS2  3  4\n", " ", false, true, 0, 2},
        {",a,b\nS1,,\nS2,1,2\n", ",", true, true, 0},
        {"Time,Temp\ns,C\n0,20.5\n1,21\n", ",", true, false, 0},
        // A first row of values written as texts among numbers, as lines below hold them, is data;
        // names beside a number above numbers are names.
        {"S1,<0.1,0.3\nS2,0.2,<0.05\nS3,0.4,0.1\n", ",", false, true, 0},
        {"Name,Height,2020\nAnna,1.62,5\nBert,1.8,6\n", ",", true, true, 0},
        // A first row of other magnitudes in digits the rows below show too is data.
        {"0.001,0.01,0.1\n0.5,0.2,0.3\n0.4,0.6,0.1\n", ",", false, false, 0},
    };
    for (const Case& c : cases) {
        plat::CMemFile f{std::string_view(c.text)};
        const CAsciiOptions p = ProposeAsciiImportOptions(&f, CAsciiOptions());
        EXPECT_EQ(p.sDelimiters, c.delims) << c.text;
        EXPECT_EQ(p.bVarNames, c.bVarNames) << c.text;
        EXPECT_EQ(p.bSamNames, c.bSamNames) << c.text;
        EXPECT_EQ(p.cNameQualifier, c.cNameQualifier) << c.text;
        EXPECT_EQ(p.nHeaderLines, c.nHeaderLines) << c.text;
        EXPECT_EQ(p.sMissing, c.sMissing) << c.text;
        EXPECT_EQ(f.GetPosition(), 0u) << "the look moved the file";
    }
    // The record's header lines and missing-value text are looked at too: its own text stays where
    // the rows use it, and "NA" replaces it where they use that.
    struct Kept {
        const char* text;
        const char* sMissing;
        int32_t nHeaderLines;
        const char* sProposed;
    };
    const Kept kept[] = {
        {"a,b\n1,-\nNA,2\n", "-", 3, "-"},
        {"a,b\n1,NA\n3,2\n", "-", 1, "NA"},
        {"Name,Height\nAnna,1.62\n", "", 1, ""},
    };
    for (const Kept& k : kept) {
        CAsciiOptions record;
        record.sMissing = k.sMissing;
        record.nHeaderLines = k.nHeaderLines;
        plat::CMemFile f{std::string_view(k.text)};
        const CAsciiOptions p = ProposeAsciiImportOptions(&f, record);
        EXPECT_EQ(p.sMissing, k.sProposed) << k.text;
        EXPECT_EQ(p.nHeaderLines, 0) << k.text;
        EXPECT_TRUE(p.bVarNames) << k.text;
    }
    // Binary bytes are no text to look at.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);
    plat::CMemFile g{std::string_view(png)};
    EXPECT_EQ(ProposeAsciiImportOptions(&g, CAsciiOptions()), CAsciiOptions());
}

namespace {

/// The text a cell of a category variable shows.
std::string CellLevel(const CRawData& t, int v, int s)
{
    return t.GetVarPropsList()[size_t(v - 1)]->FormatCellValue(Value(t, v, s), 0, false);
}

} // namespace

// Real writers' files (tests/reference/impexp_text_look.sh) and headerless tables: the proposal
// each must give, and the names, values and missing values the import then reads (every cell,
// as pandas or R reads it, for the files of tables.txt).
TEST(AsciiProposal, WritersFilesAndHeaderlessTables)
{
    struct Case {
        const char* file;
        const char* delims;
        char cNameQualifier;
        bool bVarNames, bSamNames;
        int32_t nHeaderLines = 0;
        const char* sMissing = "m";
    };
    const Case cases[] = {
        {"r_rownames.csv", ",", '"', true, true},
        {"r_norownames.csv", ",", '"', true, false},
        {"r_linebreak_names.csv", ",", '"', true, true}, // 40 names of two lines each
        {"numpy_wavenumbers.csv", ",", 0, true, false},
        {"numpy_default.txt", " ", 0, true, false},
        {"lo_semicolon.csv", ";", '"', true, true},
        {"gnumeric.csv", ",", '"', true, true},
        {"r_headerless_plants.csv", ",", 0, false, true},
        {"numpy_headerless.csv", ",", 0, false, false},
        // R write.table(quote = FALSE): the names line one item short of every row.
        {"r_table_tab_numbers.txt", "", 0, true, true},
        {"r_table_comma_numbers.csv", ",", 0, true, true},
        {"r_table_semicolon_numbers.csv", ";", 0, true, true},
        {"r_table_space_numbers.txt", " ", 0, true, true},
        {"r_table_tab_texts.txt", "", 0, true, true},
        {"r_table_comma_texts.csv", ",", 0, true, true},
        {"r_table_semicolon_texts.csv", ";", 0, true, true},
        {"r_table_space_texts.txt", " ", 0, true, true},
        {"r_table_quoted.txt", " ", '"', true, true},
        // The missing values R and pandas write among numbers.
        {"r_airquality.csv", ",", '"', true, true, 0, "NA"},
        {"pandas_nan.csv", ",", 0, true, true, 0, "NaN"},
        {"pandas_na.csv", ",", 0, true, true, 0, "N/A"},
        {"pandas_default_index.csv", ",", 0, true, true}, // ",0,1,2,3" above the index 0..9
        {"r_characters.csv", ",", '"', true, false},      // every item a quoted text
        // Lines above the table: a title (padded by a spreadsheet), comments, "sep=;".
        {"title_r.csv", ",", '"', true, true, 1},
        {"title_lo.csv", ",", '"', true, true, 1},
        {"numpy_comments.txt", " ", 0, true, false, 2},
        {"sep_semicolon.csv", ";", '"', true, true, 1},
        // Decimal commas without a header: a tab-separated copy, a single column.
        {"de_paste.txt", "", 0, false, true},
        {"de_one_column.txt", "", 0, false, false},
        // Blanks, grouping and currencies inside items: the delimiter that gives every line one count.
        {"r_tab_blank_rownames.txt", "", 0, true, true},
        {"r_tab_blank_rownames_quoted.txt", "", '"', true, true},
        {"pandas_tab_blank_index.txt", "", 0, true, true},
        {"lo_de_currency.txt", "", 0, true, true},
        {"lo_fr_currency.txt", "", 0, true, true},
        {"lo_sv_currency.txt", "", 0, true, true},
        {"lo_fr_semicolon_grouped.csv", ";", 0, false, true},
        // Headerless random tables whose first row runs one way by chance.
        {"numpy_random_g4.txt", ",", 0, false, false},
        {"numpy_random_g6.txt", " ", 0, false, false},
        {"numpy_random_g7.txt", ",", 0, false, false},
        // Lines above the table: two titles, padded or not; pandas' column levels and index names
        // (a name line that cannot be skipped alone takes the names with it).
        {"r_two_titles.txt", "", 0, true, true, 2},
        {"lo_two_titles.txt", "", 0, true, true, 2},
        {"pandas_multiindex.csv", ",", 0, true, true, 1},
        {"pandas_multiindex_levels.csv", ",", 0, true, true, 1},
        {"pandas_multiindex_named.csv", ",", 0, false, true, 3},
        {"pandas_to_string_named.txt", " ", 0, false, true, 2},
        // A one-column CSV of a decimal-comma locale: its quoted numbers are numbers.
        {"lo_de_one_column.csv", ",", '"', true, false},
    };
    const auto tables = ReadReferenceTables(std::string(VELTRANE_TEST_DATA_DIR) + "/textlook/tables.txt");
    std::map<std::string, std::vector<std::string>> expected;
    {
        std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/textlook/expected.txt");
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> fields;
            std::istringstream ls(line);
            for (std::string field; std::getline(ls, field, '\t');)
                fields.push_back(field);
            fields.resize(10);
            expected[fields[0]] = fields;
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(VELTRANE_TEST_DATA_DIR) + "/textlook/" + c.file;
        plat::CFile f(path, plat::CFile::modeRead);
        const CAsciiOptions p = ProposeAsciiImportOptions(&f, CAsciiOptions());
        EXPECT_EQ(p.sDelimiters, c.delims);
        EXPECT_EQ(p.cNameQualifier, c.cNameQualifier);
        EXPECT_EQ(p.bVarNames, c.bVarNames);
        EXPECT_EQ(p.bSamNames, c.bSamNames);
        EXPECT_EQ(p.nHeaderLines, c.nHeaderLines);
        EXPECT_EQ(p.sMissing, c.sMissing);
        EXPECT_EQ(f.GetPosition(), 0u);

        const std::vector<std::string>& e = expected[c.file];
        ASSERT_FALSE(e[0].empty()) << "not in expected.txt";
        float first = 0, last = 0;
        const bool bFirstText = !ReadFloatItem(e[7], &first), bLastText = !ReadFloatItem(e[8], &last);
        const bool bTexts = bFirstText || bLastText;
        test::ScriptedHooks hooks;
        CAsciiImpExpHandler h;
        CTableImportTarget target;
        ASSERT_EQ(h.DoImport(&f, &target, p), IMPEXP_OK);
        if (!bTexts) {
            EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
        }
        auto t = target.TakeTable();
        ASSERT_NE(t, nullptr);
        const int nVars = std::stoi(e[1]), nSams = std::stoi(e[4]);
        ASSERT_EQ(t->GetNumVar(), nVars);
        if (c.bVarNames) {
            EXPECT_EQ(VarName(*t, 1), e[2]);
            EXPECT_EQ(VarName(*t, nVars), e[3]);
        }
        if (nSams > 0) {
            ASSERT_EQ(t->GetNumSam(), nSams);
            EXPECT_EQ(SamName(*t, 1), e[5]);
            EXPECT_EQ(SamName(*t, nSams), e[6]);
        }
        if (bFirstText)
            EXPECT_EQ(CellLevel(*t, 1, 1), e[7]);
        else
            EXPECT_EQ(Value(*t, 1, 1), first);
        if (bLastText)
            EXPECT_EQ(CellLevel(*t, nVars, t->GetNumSam()), e[8]);
        else
            EXPECT_EQ(Value(*t, nVars, t->GetNumSam()), last);
        if (!e[9].empty()) {
            int nMissing = 0;
            for (int s = 1; s <= t->GetNumSam(); ++s)
                for (int v = 1; v <= nVars; ++v)
                    nMissing += IsMiss(Value(*t, v, s)) ? 1 : 0;
            EXPECT_EQ(nMissing, std::stoi(e[9]));
        }
        if (tables.count(c.file))
            ExpectReferenceTable(*t, tables.at(c.file), c.bVarNames, c.bSamNames);
    }
}

// A table of 7,500 wavelengths: its first line is longer than the look's first block.
TEST(AsciiProposal, LooksAtWholeLinesLongerThanABlock)
{
    std::string text = "Sample";
    for (int i = 0; i < 7500; ++i)
        text += "," + std::to_string(20000 + 2 * i) + ".25";
    text += "\n";
    for (int s = 1; s <= 3; ++s) {
        text += "Spectrum " + std::to_string(s);
        for (int i = 0; i < 7500; ++i)
            text += "," + std::to_string(0.01 * ((i * s) % 97));
        text += "\n";
    }
    ASSERT_GT(text.find('\n'), size_t(64 * 1024));
    plat::CMemFile f{std::string_view(text)};
    const CAsciiOptions p = ProposeAsciiImportOptions(&f, CAsciiOptions());
    EXPECT_TRUE(p.bVarNames);
    EXPECT_TRUE(p.bSamNames);
    test::ScriptedHooks hooks;
    CAsciiImpExpHandler h;
    CTableImportTarget target;
    ASSERT_EQ(h.DoImport(&f, &target, p), IMPEXP_OK);
    EXPECT_TRUE(hooks.boxes.empty());
    auto t = target.TakeTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetNumVar(), 7500);
    EXPECT_EQ(t->GetNumSam(), 3);
    EXPECT_EQ(VarName(*t, 7500), "34998.25");
    EXPECT_EQ(SamName(*t, 3), "Spectrum 3");
}

// ---- the handler offers the dialog --------------------------------------------------------------------

namespace {

/// Records what the handler asks and answers through a step.
class CScriptedAsciiChooser : public CAsciiOptionsChooser {
public:
    struct Call {
        int nAttempt;
        bool bProposal;
        CAsciiOptions shown;
    };
    bool ChooseImportOptions(CAsciiOptions& o, int nAttempt, const CAsciiOptions* pProposal) override
    {
        calls.push_back({nAttempt, pProposal != nullptr, pProposal ? *pProposal : o});
        if (!step)
            return false;
        CAsciiOptions shown = pProposal ? *pProposal : o;
        if (!step(shown, nAttempt))
            return false;
        o = shown;
        return true;
    }
    bool ChooseExportOptions(CAsciiOptions&, CScopeInfo&, std::string&, std::string&) override
    {
        return false;
    }
    std::function<bool(CAsciiOptions&, int)> step;
    std::vector<Call> calls;
};

class AsciiDialogFlow : public ::testing::Test {
protected:
    AsciiDialogFlow() { handler.SetChooser(&chooser); }
    std::string File(const char* name, const std::string& text)
    {
        const std::string p = dir.File(name);
        plat::SafeSaveBytes(p, text);
        return p;
    }
    /// A paste of the text into a table of its own through the dialog, OK after `change` (none:
    /// as shown); the size the paste fills into *pSize.
    std::unique_ptr<CRawData> Paste(const std::string& text, std::function<void(CAsciiOptions&)> change,
                                    CSize* pSize = nullptr)
    {
        chooser.step = [change](CAsciiOptions& o, int) {
            if (change)
                change(o);
            return true;
        };
        plat::CMemFile f{std::string_view(text)};
        CSize size;
        EXPECT_TRUE(handler.GetClipboardSize(&f, &size));
        f.SeekToBegin();
        EXPECT_TRUE(handler.ChoosePasteOptions(&f, &size));
        if (pSize)
            *pSize = size;
        CTableImportTarget target(IMPORT_PASTE);
        EXPECT_TRUE(target.CanImportClipboard(size));
        EXPECT_EQ(handler.DoImportClipboard(&f, &target), IMPEXP_OK);
        return target.TakeTable();
    }
    test::ScriptedHooks hooks;
    test::TempDir dir;
    CAsciiImpExpHandler handler;
    CScriptedAsciiChooser chooser;
};

} // namespace

// Every file is looked at for what a look tells (header lines, delimiter, qualifier, the name boxes,
// a missing-value text the file uses among numbers); the rest of the record (the missing-value text
// where the file uses none, layout) stays as the user left it.
TEST_F(AsciiDialogFlow, EveryFileIsLookedAtAndTheUsersOtherChoicesStay)
{
    const std::string semicolon = std::string(VELTRANE_TEST_DATA_DIR) + "/textlook/lo_semicolon.csv";
    const std::string comma = File("people.csv", "Name,Height\nAnna,1.62\nBert,1.80\n");
    auto importWith = [&](const std::string& path, std::function<void(CAsciiOptions&)> change) {
        chooser.step = [change](CAsciiOptions& o, int) {
            if (change)
                change(o);
            return true;
        };
        hooks.boxes.clear();
        CTableImportTarget t;
        EXPECT_EQ(handler.DoImportFile(path, &t), IMPEXP_OK) << path;
        EXPECT_TRUE(chooser.calls.back().bProposal) << path;
        return t.TakeTable();
    };
    auto shown = [&] { return chooser.calls.back().shown; };

    // A spreadsheet's semicolon text with decimal commas, then another file with two boxes changed.
    importWith(semicolon, {});
    importWith(comma, [](CAsciiOptions& o) {
        o.bSamNames = false;
        o.sMissing = "NA";
    });
    EXPECT_EQ(shown().sDelimiters, ",");
    // The first file again: proposed as before, with the user's missing-value text.
    auto t = importWith(semicolon, {});
    EXPECT_EQ(shown().sDelimiters, ";");
    EXPECT_TRUE(shown().bVarNames);
    EXPECT_TRUE(shown().bSamNames);
    EXPECT_EQ(shown().cNameQualifier, '"');
    EXPECT_EQ(shown().sMissing, "NA");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetNumVar(), 12);
    ASSERT_EQ(t->GetNumSam(), 40);
    EXPECT_EQ(VarName(*t, 1), "Alkohol");
    EXPECT_EQ(SamName(*t, 1), "Wein 01");
    EXPECT_EQ(Value(*t, 1, 1), 8.15f);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text; // every item a number
    // And the other way round: a box changed on the semicolon file, then the comma file.
    importWith(semicolon, [](CAsciiOptions& o) { o.bVarNames = false; });
    t = importWith(comma, {});
    EXPECT_EQ(shown().sDelimiters, ",");
    EXPECT_TRUE(shown().bVarNames);
    EXPECT_TRUE(shown().bSamNames);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(VarName(*t, 1), "Height");

    // Header lines are looked at for each file: a title line above 28 spectra is one, and the next
    // file without one keeps its first row (its first spectrum is no header line).
    const std::string data = std::string(VELTRANE_TEST_DATA_DIR) + "/textlook/";
    t = importWith(data + "title_r.csv", {});
    EXPECT_EQ(shown().nHeaderLines, 1);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetNumSam(), 28);
    EXPECT_EQ(SamName(*t, 1), "Spectrum 01");
    EXPECT_EQ(VarName(*t, 1), "1100");
    t = importWith(data + "r_rownames.csv", {});
    EXPECT_EQ(shown().nHeaderLines, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetNumSam(), 60);
    EXPECT_EQ(SamName(*t, 1), "1");
    // The count the user types is taken for that file; the next is looked at afresh.
    const std::string titled = File("titled.csv", "Run 7 of the press\nName,Height\nAnna,1.62\nBert,1.80\n");
    t = importWith(titled, [](CAsciiOptions& o) { o.nHeaderLines = 2; });
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(VarName(*t, 1), "1.62");
    t = importWith(titled, {});
    EXPECT_EQ(shown().nHeaderLines, 1);
    EXPECT_TRUE(shown().bVarNames);
    EXPECT_TRUE(shown().bSamNames);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(SamName(*t, 2), "Bert");

    // A missing-value text the file uses among numbers replaces the user's: R's "NA" in
    // airquality, all 44 of them missing values, no question about texts.
    importWith(comma, [](CAsciiOptions& o) { o.sMissing = "-999"; });
    t = importWith(data + "r_airquality.csv", {});
    EXPECT_EQ(shown().sMissing, "NA");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetNumSam(), 153);
    EXPECT_TRUE(IsMiss(Value(*t, 1, 5))) << "Ozone of May 5";
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
    // R's factor: NA bare among quoted levels is a missing value, a quoted "NA" a level.
    const std::string factor = File(
        "factor.csv", "\"\",\"grp\",\"x\"\n\"1\",\"A\",1.5\n\"2\",NA,2.5\n\"3\",\"NA\",3\n\"4\",\"A\",4\n");
    t = importWith(factor, {});
    EXPECT_EQ(shown().sMissing, "NA");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetNumVar(), 2);
    ASSERT_EQ(t->GetNumSam(), 4);
    const CVarProps* grp = t->GetVarPropsList()[0].get();
    ASSERT_TRUE(grp->IsCategoryVar());
    EXPECT_EQ(grp->FormatCellValue(Value(*t, 1, 1), 0, false), "A");
    EXPECT_TRUE(IsMiss(Value(*t, 1, 2)));
    EXPECT_EQ(grp->FormatCellValue(Value(*t, 1, 3), 0, false), "NA");
    EXPECT_EQ(Value(*t, 2, 3), 3.0f);
    // A writer that quotes its numbers (ours with the numeric qualifier) quotes its missing values.
    const std::string quotedAll =
        File("quoted.csv", "\"\",\"a\",\"b\"\n\"s1\",\"1.5\",\"m\"\n\"s2\",\"m\",\"2.5\"\n");
    t = importWith(quotedAll, [](CAsciiOptions& o) { o.sMissing = "m"; });
    EXPECT_EQ(shown().cNumQualifier, '"');
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetNumVar(), 2);
    EXPECT_EQ(Value(*t, 1, 1), 1.5f);
    EXPECT_TRUE(IsMiss(Value(*t, 2, 1)));
    EXPECT_TRUE(IsMiss(Value(*t, 1, 2)));

    // Cancel leaves the record as the last OK left it.
    const CAsciiOptions before = handler.m_ImportFileOptions;
    chooser.step = {};
    CTableImportTarget cancelled;
    EXPECT_EQ(handler.DoImportFile(semicolon, &cancelled), IMPEXP_NOTHING);
    EXPECT_EQ(handler.m_ImportFileOptions, before);
}

TEST_F(AsciiDialogFlow, ExportedSpectraComeWithTheirWavelengthsAsNames)
{
    // The wavelengths, then each sample's name and values (tests/reference/impexp_spectral_csv.sh).
    std::vector<std::vector<std::string>> expected;
    {
        std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/spectral_expected.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string>& fields = expected.emplace_back();
            std::istringstream ls(line);
            for (std::string field; std::getline(ls, field, '\t');)
                fields.push_back(field);
        }
    }
    ASSERT_EQ(expected.size(), 7u);
    chooser.step = [](CAsciiOptions&, int) { return true; }; // OK on the proposal
    for (const char* file : {"spectral_r.csv", "spectral_libreoffice.csv"}) {
        SCOPED_TRACE(file);
        handler.m_ImportFileOptions = handler.GetImportDefaults();
        CTableImportTarget target;
        ASSERT_EQ(handler.DoImportFile(std::string(VELTRANE_TEST_DATA_DIR) + "/" + file, &target), IMPEXP_OK);
        EXPECT_TRUE(handler.m_ImportFileOptions.bVarNames);
        EXPECT_TRUE(handler.m_ImportFileOptions.bSamNames);
        auto t = target.TakeTable();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->GetNumVar(), int32_t(expected[0].size()));
        ASSERT_EQ(t->GetNumSam(), 6);
        for (int v = 1; v <= t->GetNumVar(); ++v)
            EXPECT_EQ(VarName(*t, v), expected[0][size_t(v - 1)]);
        for (int s = 1; s <= 6; ++s) {
            const std::vector<std::string>& row = expected[size_t(s)];
            EXPECT_EQ(SamName(*t, s), row[0]);
            for (int v = 1; v <= t->GetNumVar(); ++v) {
                float f = 0;
                ASSERT_TRUE(ReadFloatItem(row[size_t(v)], &f));
                EXPECT_EQ(Value(*t, v, s), f) << "sample " << s << " variable " << v;
            }
        }
    }
    EXPECT_TRUE(hooks.boxes.empty());
    // A spectrum of one sample keeps its names line on the file, paste and drop roads.
    const std::string one = "Probe;1100;1102;1104\ns1;0,1234;0,2345;0,3456\n";
    const std::string path = File("one.csv", one);
    for (int road = 0; road < 3; ++road) {
        SCOPED_TRACE(road);
        std::unique_ptr<CRawData> t;
        if (road == 0) {
            handler.m_ImportFileOptions = handler.GetImportDefaults();
            CTableImportTarget target;
            ASSERT_EQ(handler.DoImportFile(path, &target), IMPEXP_OK);
            t = target.TakeTable();
        } else if (road == 1) {
            t = Paste(one, nullptr);
        } else {
            plat::CMemFile f{std::string_view(one)};
            CSize size;
            ASSERT_TRUE(handler.GetClipboardSize(&f, &size));
            f.SeekToBegin();
            ASSERT_TRUE(handler.PrepareDrop(&f, &size));
            CTableImportTarget target(IMPORT_DROP);
            ASSERT_TRUE(target.CanImportClipboard(size));
            ASSERT_EQ(handler.DoImportClipboard(&f, &target), IMPEXP_OK);
            t = target.TakeTable();
        }
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->GetNumVar(), 3);
        ASSERT_EQ(t->GetNumSam(), 1);
        EXPECT_EQ(VarName(*t, 1), "1100");
        EXPECT_EQ(VarName(*t, 3), "1104");
        EXPECT_EQ(SamName(*t, 1), "s1");
        EXPECT_EQ(Value(*t, 2, 1), 0.2345f);
    }
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
}

// Real writers' numbers (tests/reference/impexp_text_numbers.sh) through the dialog, OK on what
// it proposes: the values pandas or R reads; fixed-width tables are proposed with the places of
// their columns, which hold while the delimiters stay those proposed.
TEST_F(AsciiDialogFlow, WritersNumbersThroughTheProposal)
{
    const std::string dir = std::string(VELTRANE_TEST_DATA_DIR) + "/textnumbers/";
    auto reference = ReadReferenceTables(dir + "expected.txt");
    reference.merge(ReadReferenceTables(dir + "expected_blanks.txt"));
    struct Case {
        const char* file;
        const char* delims;
        bool bVarNames, bSamNames;
        std::vector<int32_t> places;
        size_t nBoxes; // told: the infinities, the asterisks of an overflow (one box for one item)
        bool bFirstAtBlanks = false;
        bool bSingleBlanks = false;
    };
    const Case cases[] = {
        {"lo_de_semicolon.csv", ";", true, true, {}, 0},
        {"lo_de_comma.csv", ",", true, true, {}, 0},
        {"lo_fr_tab.txt", "", true, true, {}, 0},
        {"lo_en_comma.csv", ",", true, true, {}, 0},
        {"gnumeric_minus.txt", ",", true, true, {}, 0},
        {"r_inf.csv", ",", true, false, {}, 1},
        {"fortran_d.txt", " ", false, false, {}, 0},
        {"fortran_f83.txt", " ", false, false, {0, 8, 16}, 0},
        {"r_fixed_blank.txt", " ", true, true, {0, 2, 14, 22}, 0},
        // Blanks that separate otherwise than as runs; no value moves to another column.
        {"r_sep_blank.txt", " ", true, true, {}, 0, false, true},
        {"r_format_a.txt", " ", true, true, {0, 1, 5, 7, 14}, 0, true},
        {"r_format_b.txt", " ", true, true, {0, 1, 4, 9}, 0, true},
        {"r_format_c.txt", " ", true, true, {0, 1, 5, 10, 12}, 0, true},
        {"r_wide_corner.txt", " ", true, true, {0, 10, 19, 28}, 0},
        {"r_fixed_s120.txt", " ", true, true, {0, 4, 14}, 0},
        {"fortran_touch.txt", " ", false, false, {0, 10, 20}, 1},
    };
    chooser.step = [](CAsciiOptions&, int) { return true; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        hooks.boxes.clear();
        CTableImportTarget target;
        ASSERT_EQ(handler.DoImportFile(dir + c.file, &target), IMPEXP_OK);
        const CAsciiOptions& shown = chooser.calls.back().shown;
        EXPECT_EQ(shown.sDelimiters, c.delims);
        EXPECT_EQ(shown.bVarNames, c.bVarNames);
        EXPECT_EQ(shown.bSamNames, c.bSamNames);
        EXPECT_EQ(shown.anFieldStarts, c.places);
        EXPECT_EQ(shown.bFirstAtBlanks, c.bFirstAtBlanks);
        EXPECT_EQ(shown.bSingleBlanks, c.bSingleBlanks);
        EXPECT_EQ(hooks.boxes.size(), c.nBoxes) << (hooks.boxes.empty() ? "" : hooks.boxes.front().text);
        auto t = target.TakeTable();
        ASSERT_NE(t, nullptr);
        ExpectReferenceTable(*t, reference.at(c.file), c.bVarNames, c.bSamNames);
    }
    // Texts whose decimal sign the numbers leave open or settle (tests/reference/impexp_text_signs.sh):
    // the proposal's options, the question where the sign is open (answered with its default, as a
    // user who presses Return), the values pandas reads; a paste of the same text asks alike.
    const std::string signsDir = std::string(VELTRANE_TEST_DATA_DIR) + "/textsigns/";
    const auto signsReference = ReadReferenceTables(signsDir + "expected.txt");
    const struct {
        const char* file;
        const char* delims;
        bool bSamNames;
        bool bAsked;
    } signs[] = {
        {"lo_en_semicolon.csv", ";", true, false}, {"lo_en_comma.csv", ",", true, false},
        {"lo_de_tab.txt", "", true, false},        {"lo_de_comma.csv", ",", true, false},
        {"r_bigmark.txt", "", true, false},        {"lo_fr_counts.csv", ";", true, false},
        {"lo_ch_tab.txt", "", true, false},
    };
    for (const auto& c : signs) {
        SCOPED_TRACE(c.file);
        std::ifstream in(signsDir + c.file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const bool bPaste : {false, true}) {
            SCOPED_TRACE(bPaste ? "paste" : "file import");
            hooks.boxes.clear();
            std::unique_ptr<CRawData> t;
            if (bPaste) {
                handler.m_ImportClipOptions = handler.GetImportDefaults();
                t = Paste(text, {});
            } else {
                CTableImportTarget target;
                ASSERT_EQ(handler.DoImportFile(signsDir + c.file, &target), IMPEXP_OK);
                t = target.TakeTable();
            }
            const CAsciiOptions& shown = chooser.calls.back().shown;
            EXPECT_EQ(shown.sDelimiters, c.delims);
            EXPECT_TRUE(shown.bVarNames);
            EXPECT_EQ(shown.bSamNames, c.bSamNames);
            EXPECT_EQ(handler.LastDecimalSigns().bAsked, c.bAsked);
            ASSERT_NE(t, nullptr);
            ExpectReferenceTable(*t, signsReference.at(c.file), true, c.bSamNames);
        }
    }
    // The places are the text's: the next file is looked at afresh, and the command-line import,
    // which does not look, reads the record's delimiters without them (told where the lines line
    // up; No reads them as they split).
    const std::string fixed = dir + "r_fixed_blank.txt";
    CTableImportTarget t1;
    ASSERT_EQ(handler.DoImportFile(fixed, &t1), IMPEXP_OK);
    EXPECT_FALSE(handler.m_ImportFileOptions.anFieldStarts.empty());
    CTableImportTarget t2;
    ASSERT_EQ(handler.DoImportFile(dir + "lo_de_semicolon.csv", &t2), IMPEXP_OK);
    EXPECT_TRUE(handler.m_ImportFileOptions.anFieldStarts.empty());
    ASSERT_EQ(handler.DoImportFile(fixed, &t1), IMPEXP_OK);
    hooks.boxes.clear();
    hooks.AnswerNextBox(plat::IDNO);
    CTableImportTarget direct;
    ASSERT_EQ(handler.ImportFileDirect(fixed, &direct, 1, 1), IMPEXP_OK);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.find("in line 4: a blank field moves"), std::string::npos)
        << hooks.boxes[0].text;
    EXPECT_EQ(hooks.boxes[0].type & 0xF, unsigned(plat::MB_YESNO));
    // A paste goes through the dialog, which proposes the places: sized and read at them.
    std::ifstream in(fixed, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    handler.m_ImportClipOptions = handler.GetImportDefaults();
    auto pasted = Paste(text, {});
    EXPECT_EQ(chooser.calls.back().shown.anFieldStarts, (std::vector<int32_t>{0, 2, 14, 22}));
    ASSERT_NE(pasted, nullptr);
    ExpectReferenceTable(*pasted, reference.at("r_fixed_blank.txt"), true, true);
    // A drop, sized before it reads, reads at the places the look proposes: no value moved, no word.
    {
        plat::CMemFile f{std::string_view(text)};
        CSize size;
        ASSERT_TRUE(handler.GetClipboardSize(&f, &size));
        f.SeekToBegin();
        hooks.boxes.clear();
        CTableImportTarget drop(IMPORT_DROP);
        ASSERT_TRUE(drop.CanImportClipboard(size));
        ASSERT_EQ(handler.DoImportClipboard(&f, &drop), IMPEXP_OK);
        EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
        auto dropped = drop.TakeTable();
        ASSERT_NE(dropped, nullptr);
        EXPECT_EQ(dropped->GetNumVar(), size.cx);
        EXPECT_EQ(dropped->GetNumSam(), size.cy);
        ExpectReferenceTable(*dropped, reference.at("r_fixed_blank.txt"), true, true);
    }
    // The dialog keeps the places on OK as shown and drops them when a delimiter box is changed.
    for (const bool bComma : {false, true}) {
        chooser.step = [bComma](CAsciiOptions& o, int) {
            const CAsciiOptions shown = o;
            CAsciiImportDlgModel dlg(&o, &shown);
            dlg.m_bComma = bComma;
            return dlg.OnOK();
        };
        if (bComma)
            hooks.AnswerNextBox(plat::IDNO); // the lines are read as they split, after the question
        CTableImportTarget t3;
        ASSERT_EQ(handler.DoImportFile(fixed, &t3), IMPEXP_OK);
        EXPECT_EQ(handler.m_ImportFileOptions.anFieldStarts.empty(), bComma);
    }
}

namespace {

/// The cells of a table, sample by sample: numbers in their shortest text, category cells as their
/// level in double quotes, "m" for a blank cell.
std::vector<std::string> Cells(const CRawData& t)
{
    std::vector<std::string> out;
    for (int s = 1; s <= t.GetNumSam(); ++s)
        for (int v = 1; v <= t.GetNumVar(); ++v) {
            const float f = Value(t, v, s);
            if (t.GetVarPropsList()[size_t(v - 1)]->GetDataType() == DT_CATEGORY) {
                out.push_back('"' + CellLevel(t, v, s) + '"');
            } else if (IsMiss(f)) {
                out.push_back("m");
            } else {
                char buf[64];
                out.emplace_back(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
            }
        }
    return out;
}

} // namespace

// The decimal sign is decided where every road reads: the file import through the dialog and from
// the command line, a paste through its dialog, a single value pasted as it is and a drop. Where the
// text leaves it open, each road asks once before anything is changed and reads every number by
// the answer; Cancel imports nothing.
TEST_F(AsciiDialogFlow, TheDecimalSignIsDecidedAlikeOnEveryRoad)
{
    // A measurement settles the sign, but the shapes of the column beside it say three decimals of
    // the other mark, and semicolons side with neither: asked.
    const std::string text = "Count;Share\n1,234;0.25\n56,789;12\n";
    const std::string path = File("counts.csv", text);
    const std::string copied = "1,234\t0.25\n56,789\t12\n"; // a spreadsheet's copy
    const std::string single = "56,789";
    enum ERoad { FILE_DIALOG, COMMAND_LINE, PASTE_DIALOG, SINGLE_VALUE, DROP };
    chooser.step = [](CAsciiOptions&, int) { return true; };
    // The road's import with the question answered nAnswer: the code and the table.
    auto run = [&](ERoad road, int nAnswer, int32_t* pCode) -> std::unique_ptr<CRawData> {
        hooks.AnswerNextBox(nAnswer);
        *pCode = IMPEXP_OK;
        switch (road) {
        case FILE_DIALOG: {
            CTableImportTarget t;
            *pCode = handler.DoImportFile(path, &t);
            return t.TakeTable();
        }
        case COMMAND_LINE: {
            handler.m_ImportFileOptions = handler.GetImportDefaults();
            handler.m_ImportFileOptions.sDelimiters = ";";
            CTableImportTarget t;
            *pCode = handler.ImportFileDirect(path, &t, 0, 1);
            return t.TakeTable();
        }
        case PASTE_DIALOG:
        case SINGLE_VALUE: {
            handler.m_ImportClipOptions = handler.GetImportDefaults();
            plat::CMemFile f{std::string_view(road == PASTE_DIALOG ? text : single)};
            CSize size;
            EXPECT_TRUE(handler.GetClipboardSize(&f, &size));
            f.SeekToBegin();
            const size_t nDialogs = chooser.calls.size();
            if (!handler.ChoosePasteOptions(&f, &size)) {
                *pCode = IMPEXP_NOTHING;
                return nullptr;
            }
            EXPECT_EQ(chooser.calls.size(), nDialogs + (road == PASTE_DIALOG ? 1 : 0));
            CTableImportTarget t(IMPORT_PASTE);
            EXPECT_TRUE(t.CanImportClipboard(size));
            *pCode = handler.DoImportClipboard(&f, &t);
            return t.TakeTable();
        }
        case DROP: { // as the drop road runs: sized, asked, then the target inserts
            plat::CMemFile f{std::string_view(copied)};
            CSize size;
            EXPECT_TRUE(handler.GetClipboardSize(&f, &size));
            f.SeekToBegin();
            if (!handler.PrepareDrop(&f, &size)) {
                *pCode = IMPEXP_NOTHING;
                return nullptr;
            }
            EXPECT_EQ(f.GetPosition(), 0u);
            CTableImportTarget t(IMPORT_DROP);
            EXPECT_TRUE(t.CanImportClipboard(size));
            *pCode = handler.DoImportClipboard(&f, &t);
            return t.TakeTable();
        }
        }
        return nullptr;
    };
    struct Row {
        const char* what;
        ERoad road;
        int nAnswer;
        std::vector<std::string> cells;
    };
    const std::vector<std::string> byPoint = {"1234", "0.25", "56789", "12"};
    const std::vector<std::string> byComma = {"1.234", "m", "56.789", "12"}; // 0.25: a text, no value
    const Row rows[] = {
        {"file import, comma", FILE_DIALOG, plat::IDNO, byComma},
        {"file import, point", FILE_DIALOG, plat::IDYES, byPoint},
        {"command line, comma", COMMAND_LINE, plat::IDNO, byComma},
        {"command line, point", COMMAND_LINE, plat::IDYES, byPoint},
        {"paste, comma", PASTE_DIALOG, plat::IDNO, byComma},
        {"paste, point", PASTE_DIALOG, plat::IDYES, byPoint},
        {"drop, comma", DROP, plat::IDNO, byComma},
        {"drop, point", DROP, plat::IDYES, byPoint},
        {"single value, comma", SINGLE_VALUE, plat::IDNO, {"56.789"}},
        {"single value, point", SINGLE_VALUE, plat::IDYES, {"56789"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        hooks.boxes.clear();
        int32_t code = 0;
        auto t = run(r.road, r.nAnswer, &code);
        ASSERT_EQ(code, IMPEXP_OK);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(Cells(*t), r.cells);
        if (r.road == FILE_DIALOG || r.road == COMMAND_LINE) {
            EXPECT_EQ(VarName(*t, 1), "Count");
        }
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes[0].labels, (std::vector<std::string>{kDecimalPointLabel, kDecimalCommaLabel}));
        EXPECT_NE(hooks.boxes[0].text.find(r.road == SINGLE_VALUE
                                               ? "column 1: 56,789 reads as 56.789"
                                               : "1,234 reads as 1.234 with a decimal comma"),
                  std::string::npos)
            << hooks.boxes[0].text;
        for (size_t i = 1; i < hooks.boxes.size(); ++i) // after it only the texts of the comma's reading
            EXPECT_TRUE(hooks.boxes[i].labels.empty() && r.nAnswer == plat::IDNO) << hooks.boxes[i].text;
        EXPECT_EQ(handler.LastDecimalSigns().answer,
                  r.nAnswer == plat::IDYES ? EDecimalSign::POINT : EDecimalSign::COMMA);
    }
    // Cancel on every road: nothing imported, asked once, the file dialog not shown again.
    for (const ERoad road : {FILE_DIALOG, COMMAND_LINE, PASTE_DIALOG, SINGLE_VALUE, DROP}) {
        SCOPED_TRACE(road);
        hooks.boxes.clear();
        const size_t nDialogs = chooser.calls.size();
        int32_t code = 0;
        auto t = run(road, plat::IDCANCEL, &code);
        EXPECT_NE(code, IMPEXP_OK);
        EXPECT_EQ(t, nullptr); // a drop asks before its target is made
        EXPECT_EQ(hooks.boxes.size(), 1u);
        EXPECT_LE(chooser.calls.size(), nDialogs + 1);
        EXPECT_TRUE(handler.LastDecimalSigns().bAsked);
        EXPECT_EQ(handler.LastDecimalSigns().answer, EDecimalSign::UNSETTLED);
    }
    hooks.boxes.clear();
    // A drop and a single value pasted as it is read with the defaults, whose comma separates
    // items: their numbers read alike (the minus sign, D exponents, a point's own reading).
    {
        plat::CMemFile f{std::string_view("\342\210\222"
                                          "1.5\t0.15D+01\t1.234\n2\t3\t4.5\n")};
        CSize size;
        ASSERT_TRUE(handler.GetClipboardSize(&f, &size));
        f.SeekToBegin();
        CTableImportTarget drop(IMPORT_DROP);
        ASSERT_TRUE(drop.CanImportClipboard(size));
        ASSERT_EQ(handler.DoImportClipboard(&f, &drop), IMPEXP_OK);
        auto t = drop.TakeTable();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(Value(*t, 1, 1), -1.5f);
        EXPECT_EQ(Value(*t, 2, 1), 1.5f);
        EXPECT_EQ(Value(*t, 3, 1), 1.234f);
    }
    // A drop of a German spreadsheet's cells: the comma that would cut its numbers is none of the
    // text's delimiters; lines of two whole numbers keep theirs unless the drop's question
    // (PrepareDrop, AHeaderlessColumnOfDecimalCommasIsAsked) says otherwise.
    const struct {
        const char* text;
        int nCols;
        float first, last;
    } drops[] = {
        {"0,73\t12,7\t1\n1,5\t-3,25\t2\n", 3, 0.73f, 2.0f},
        {"85,3\n86,05\n", 1, 85.3f, 86.05f},
        {"1,2\n3,4\n", 2, 1.0f, 4.0f},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.text);
        plat::CMemFile f{std::string_view(d.text)};
        CSize size;
        ASSERT_TRUE(handler.GetClipboardSize(&f, &size));
        EXPECT_EQ(size.cx, d.nCols);
        EXPECT_EQ(size.cy, 2);
        f.SeekToBegin();
        CTableImportTarget drop(IMPORT_DROP);
        ASSERT_TRUE(drop.CanImportClipboard(size));
        ASSERT_EQ(handler.DoImportClipboard(&f, &drop), IMPEXP_OK);
        auto t = drop.TakeTable();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->GetNumVar(), d.nCols);
        EXPECT_EQ(Value(*t, 1, 1), d.first);
        EXPECT_EQ(Value(*t, d.nCols, 2), d.last);
    }
    for (const auto& [text, value] : {std::pair<const char*, float>{"1.234", 1.234f},
                                      {"\342\210\222"
                                       "2.5",
                                       -2.5f},
                                      {"1.5D3", 1500.0f}}) {
        SCOPED_TRACE(text);
        plat::CMemFile one{std::string_view(text)};
        CSize s1;
        ASSERT_TRUE(handler.GetClipboardSize(&one, &s1));
        one.SeekToBegin();
        const size_t nCalls = chooser.calls.size();
        ASSERT_TRUE(handler.ChoosePasteOptions(&one, &s1));
        EXPECT_EQ(chooser.calls.size(), nCalls); // no dialog
        one.SeekToBegin();
        CTableImportTarget p1(IMPORT_PASTE);
        ASSERT_TRUE(p1.CanImportClipboard(s1));
        ASSERT_EQ(handler.DoImportClipboard(&one, &p1), IMPEXP_OK);
        auto t = p1.TakeTable();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(Value(*t, 1, 1), value);
        // «1.234» alone may be three decimals or a count: asked, the point (three decimals) the
        // default, which Return takes.
        const bool bThirds = std::string_view(text) == "1.234";
        ASSERT_EQ(hooks.boxes.size(), bThirds ? 1u : 0u) << hooks.boxes.front().text;
        if (bThirds) {
            EXPECT_EQ(hooks.boxes[0].labels,
                      (std::vector<std::string>{kDecimalPointLabel, kDecimalCommaLabel}));
            EXPECT_EQ(hooks.boxes[0].type & plat::MB_DEFMASK, plat::MB_DEFBUTTON1);
        }
        hooks.boxes.clear();
    }
}

// A headerless column of decimal commas, each line two whole numbers around one comma, reads one
// column or two: asked on every road and desktop, the desktop's sign the default (the point on the
// C desktop), and read as answered; Cancel imports nothing. A 0 right after the comma, fractions,
// an exponent or a line without a comma (also past the look's first lines) shows the decimal
// comma: one column, no question; a 0 at the end beside digits of another length shows two
// columns; a whole part of 0 alone shows nothing. A dragged names row over one value keeps it
// whole.
TEST_F(AsciiDialogFlow, AHeaderlessColumnOfDecimalCommasIsAsked)
{
    chooser.step = [](CAsciiOptions&, int) { return true; };
    enum ERoad { FILE_DIALOG, COMMAND_LINE, PASTE_DIALOG, DROP };
    // The road's import of the text, the first box answered by nAnswer (0: its default): the code
    // and the table.
    auto run = [&](ERoad road, const std::string& text, int nAnswer,
                   int32_t* pCode) -> std::unique_ptr<CRawData> {
        if (nAnswer != 0)
            hooks.AnswerNextBox(nAnswer);
        *pCode = IMPEXP_OK;
        if (road == FILE_DIALOG || road == COMMAND_LINE) {
            const std::string path = File("column.txt", text);
            CTableImportTarget t;
            handler.m_ImportFileOptions = handler.GetImportDefaults(); // the comma a delimiter
            *pCode = road == FILE_DIALOG ? handler.DoImportFile(path, &t)
                                         : handler.ImportFileDirect(path, &t, 0, 0);
            return t.TakeTable();
        }
        plat::CMemFile f{std::string_view(text)};
        CSize size;
        EXPECT_TRUE(handler.GetClipboardSize(&f, &size));
        f.SeekToBegin();
        const bool bGo =
            road == PASTE_DIALOG ? handler.ChoosePasteOptions(&f, &size) : handler.PrepareDrop(&f, &size);
        if (!bGo) {
            *pCode = IMPEXP_NOTHING;
            return nullptr;
        }
        EXPECT_EQ(f.GetPosition(), 0u);
        CTableImportTarget t(road == PASTE_DIALOG ? IMPORT_PASTE : IMPORT_DROP);
        EXPECT_TRUE(t.CanImportClipboard(size));
        *pCode = handler.DoImportClipboard(&f, &t);
        auto table = t.TakeTable();
        if (table) {
            EXPECT_EQ(table->GetNumVar(), size.cx) << "the size the road gave";
        }
        return table;
    };
    const std::string text = "1,5\n2,25\n3,75\n";
    const std::vector<std::string> oneColumn = {"1.5", "2.25", "3.75"};
    const std::vector<std::string> twoColumns = {"1", "5", "2", "25", "3", "75"};
    struct Desktop {
        EDecimalSign sign;
        unsigned nDefault;
        const char* sReason;
    };
    const Desktop desktops[] = {
        {EDecimalSign::POINT, plat::MB_DEFBUTTON1,
         "The decimal point is proposed: this desktop's language settings use it."},
        {EDecimalSign::COMMA, plat::MB_DEFBUTTON2,
         "The decimal comma is proposed: this desktop's language settings use it."},
        {EDecimalSign::UNSETTLED, plat::MB_DEFBUTTON1,
         "The decimal point is proposed: this desktop's language settings name no decimal sign"},
    };
    for (const Desktop& d : desktops) {
        handler.SetDesktopDecimalSign(d.sign);
        for (const ERoad road : {FILE_DIALOG, COMMAND_LINE, PASTE_DIALOG, DROP}) {
            for (const int nAnswer : {0, int(plat::IDYES), int(plat::IDNO), int(plat::IDCANCEL)}) {
                SCOPED_TRACE(std::to_string(int(d.sign)) + " road " + std::to_string(road) + " answer " +
                             std::to_string(nAnswer));
                hooks.boxes.clear();
                int32_t code = 0;
                auto t = run(road, text, nAnswer, &code);
                ASSERT_EQ(hooks.boxes.size(), 1u);
                const auto& box = hooks.boxes[0];
                EXPECT_EQ(box.labels, (std::vector<std::string>{kDecimalPointLabel, kDecimalCommaLabel}));
                EXPECT_EQ(box.type & plat::MB_TYPEMASK, plat::MB_YESNOCANCEL);
                EXPECT_EQ(box.type & plat::MB_DEFMASK, d.nDefault);
                EXPECT_NE(
                    box.text.find("Each line of the text holds two whole numbers around one comma, such as "
                                  "1,5 and 2,25"),
                    std::string::npos)
                    << box.text;
                EXPECT_NE(box.text.find("one column of numbers (1,5 is 1.5); with a decimal point the comma "
                                        "separates two columns of whole numbers (1 and 5)"),
                          std::string::npos)
                    << box.text;
                EXPECT_NE(box.text.find(d.sReason), std::string::npos) << box.text;
                if (nAnswer == plat::IDCANCEL) {
                    EXPECT_NE(code, IMPEXP_OK);
                    EXPECT_EQ(t, nullptr);
                    continue;
                }
                ASSERT_EQ(code, IMPEXP_OK);
                ASSERT_NE(t, nullptr);
                const bool bComma = nAnswer == plat::IDNO || (nAnswer == 0 && d.sign == EDecimalSign::COMMA);
                EXPECT_EQ(Cells(*t), bComma ? oneColumn : twoColumns);
                // The decimal sign's own question is not asked again.
                EXPECT_FALSE(handler.LastDecimalSigns().bAsked);
            }
        }
    }
    // Three places after the comma: one question, its answer the sign too.
    handler.SetDesktopDecimalSign(EDecimalSign::POINT);
    for (const ERoad road : {FILE_DIALOG, PASTE_DIALOG, DROP}) {
        SCOPED_TRACE(road);
        hooks.boxes.clear();
        int32_t code = 0;
        auto t = run(road, "1,500\n2,250\n3,750\n", plat::IDNO, &code);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(Cells(*t), oneColumn);
        EXPECT_EQ(hooks.boxes.size(), 1u) << hooks.boxes.back().text;
    }
    // What the digits after the commas and the lines show: one column or two, no question, on
    // every road; where they show neither or both, the question.
    std::string longer, index, counts;
    for (int i = 0; i < 60; ++i) {
        longer += std::to_string(i + 1) + ",5\n";
        index += std::to_string(i) + "," + std::to_string((i * 37) % 10) + "\n"; // pandas' index
        counts += std::to_string(i * 7 % 13 + 1) + "," + std::to_string(i % 9 + 1) + "\n";
    }
    longer += "0,5\n";
    counts += "3,05\n"; // past the look
    enum EShows { ONE, TWO, ASKED };
    const struct {
        const char* what;
        std::string text;
        EShows shows;
        size_t nValues; // of the first column
        float first, last;
    } shown[] = {
        {"a 0 after the comma", "1,05\n2,5\n3,75\n", ONE, 3, 1.05f, 3.75f},
        {"an exponent", "1,5e3\n2,5\n", ONE, 2, 1500.0f, 2.5f},
        {"a line without a comma", "1,5\n2\n3,75\n", ONE, 3, 1.5f, 3.75f},
        {"a signed 0", "85,3\n-0,5\n", ONE, 2, 85.3f, -0.5f},
        {"fractions", "0,125\n0,25\n0,5\n", ONE, 3, 0.125f, 0.5f},
        {"a 0 after the comma past the look", counts, ONE, 61, 1.1f, 3.05f},
        {"a 0 at the end of two digits beside another length", "3,10\n2,5\n", TWO, 2, 3.0f, 2.0f},
        {"Octave's csvwrite", "1000,2000\n3000,4000\n5,6\n", TWO, 3, 1000.0f, 5.0f},
        {"a count of 0 beside a 0 at the end", "0,17\n4,20\n12,3\n", TWO, 3, 0.0f, 12.0f},
        {"a whole part of 0 alone", "0,125\n1,5\n2,25\n", ASKED, 0, 0, 0},
        {"pandas' index", index, ASKED, 0, 0, 0},
        {"a whole part of 0 past the look", longer, ASKED, 0, 0, 0},
        {"fractions of two lines", "0,125\n0,25\n", ASKED, 0, 0, 0},
        {"both", "1,05\n3,10\n2,5\n", ASKED, 0, 0, 0},
        {"a 0 after the comma beside a lone 0", "1,05\n3,0\n2,25\n", ONE, 3, 1.05f, 2.25f},
        {"a whole float as Python writes it", "20,5\n40,31\n18,0\n26,4\n", ASKED, 0, 0, 0},
        {"quarter steps", "0,25\n0,5\n0,75\n1,0\n1,25\n", ASKED, 0, 0, 0},
        {"a lone 0 beside another length", "3,0\n2,25\n", ASKED, 0, 0, 0},
    };
    for (const auto& c : shown) {
        for (const ERoad road : {FILE_DIALOG, COMMAND_LINE, PASTE_DIALOG, DROP}) {
            SCOPED_TRACE(std::string(c.what) + " road " + std::to_string(road));
            hooks.boxes.clear();
            int32_t code = 0;
            auto t = run(road, c.text, c.shows == ASKED ? int(plat::IDYES) : 0, &code);
            ASSERT_NE(t, nullptr);
            if (c.shows == ASKED) {
                ASSERT_EQ(hooks.boxes.size(), 1u);
                EXPECT_NE(hooks.boxes[0].text.find("two whole numbers around one comma"), std::string::npos)
                    << hooks.boxes[0].text;
                EXPECT_EQ(t->GetNumVar(), 2) << "the decimal point: two columns";
                continue;
            }
            EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
            ASSERT_EQ(t->GetNumVar(), c.shows == ONE ? 1 : 2);
            ASSERT_EQ(size_t(t->GetNumSam()), c.nValues);
            EXPECT_EQ(Value(*t, 1, 1), c.first);
            EXPECT_EQ(Value(*t, 1, t->GetNumSam()), c.last);
        }
    }
    // Return on a desktop of the comma: the desktop's sign, but where the whole parts count the
    // lines from 0 or 1 over four lines or more (a row index beside counts), two columns.
    handler.SetDesktopDecimalSign(EDecimalSign::COMMA);
    const struct {
        const char* what;
        std::string text;
        int nVars;
        const char* sReason;
    } returns[] = {
        {"pandas' index of one-digit counts", "0,3\n1,0\n2,5\n3,2\n4,7\n", 2,
         "The decimal point is proposed: the numbers before the commas count the lines from 0, as the row "
         "index beside a column of values does."},
        {"an index from 1", "1,3\n2,0\n3,5\n4,2\n", 2, "count the lines from 1,"},
        {"three lines counted", "1,5\n2,25\n3,75\n", 1, "this desktop's language settings use it."},
        {"a count skipped", "0,3\n1,0\n3,5\n4,2\n", 1, "this desktop's language settings use it."},
        {"a signed pair", "0,3\n1,0\n-2,5\n3,2\n", 1, "this desktop's language settings use it."},
        {"a whole float as Python writes it", "20,5\n40,31\n18,0\n26,4\n", 1,
         "this desktop's language settings use it."},
        {"even whole steps", "1,0\n2,0\n3,0\n4,0\n5,0\n", 1, "this desktop's language settings use it."},
        {"even half steps", "0,5\n1,5\n2,5\n3,5\n", 1, "this desktop's language settings use it."},
    };
    for (const auto& c : returns) {
        for (const ERoad road : {FILE_DIALOG, COMMAND_LINE, PASTE_DIALOG, DROP}) {
            SCOPED_TRACE(std::string(c.what) + " road " + std::to_string(road));
            hooks.boxes.clear();
            int32_t code = 0;
            auto t = run(road, c.text, 0, &code);
            ASSERT_NE(t, nullptr);
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_NE(hooks.boxes[0].text.find(c.sReason), std::string::npos) << hooks.boxes[0].text;
            EXPECT_EQ(t->GetNumVar(), c.nVars);
        }
    }
    // Lines of one number grouped once by the comma before its point, or of a pair of whole numbers
    // (a whole value): One column or Two columns on every desktop, two proposed where the parts
    // before the commas count the lines or a pair's part after its comma groups nothing.
    const struct {
        const char* what;
        std::string text;
        bool bTwo; // two columns proposed
        const char* sReason;
    } grouped[] = {
        {"Octave's index beside kelvin", "1,293.15\n2,293.4\n3,294.05\n4,295\n", true,
         "the numbers before the commas count the lines from 1, as the row index"},
        {"an index of two lines", "1,512.5\n2,498.25\n", true, "count the lines from 1,"},
        {"a pair of 0", "12,345.6\n0,455\n", true, "a number before a comma is 0"},
        // One column would make 7,25 no number.
        {"a pair that groups nothing", "12,345.6\n7,25\n", true, "other than three digits after it"},
        {"amounts", "1,293.15\n12,345.6\n3,999.99\n7,250\n", false,
         "One column is proposed: every comma of the text could stand between thousands."},
    };
    for (const EDecimalSign desktop : {EDecimalSign::POINT, EDecimalSign::COMMA, EDecimalSign::UNSETTLED}) {
        handler.SetDesktopDecimalSign(desktop);
        for (const auto& c : grouped) {
            for (const ERoad road : {FILE_DIALOG, COMMAND_LINE, PASTE_DIALOG, DROP}) {
                for (const int nAnswer : {0, int(plat::IDYES), int(plat::IDNO), int(plat::IDCANCEL)}) {
                    if (nAnswer == plat::IDYES && (c.text.find("7,25\n") != std::string::npos ||
                                                   c.text.find("0,455") != std::string::npos))
                        continue;
                    SCOPED_TRACE(std::string(c.what) + " desktop " + std::to_string(int(desktop)) + " road " +
                                 std::to_string(road) + " answer " + std::to_string(nAnswer));
                    hooks.boxes.clear();
                    int32_t nCode = 0;
                    auto t = run(road, c.text, nAnswer, &nCode);
                    ASSERT_EQ(hooks.boxes.size(), 1u);
                    const auto& box = hooks.boxes[0];
                    EXPECT_EQ(box.labels, (std::vector<std::string>{kOneColumnLabel, kTwoColumnsLabel}));
                    EXPECT_EQ(box.type & plat::MB_DEFMASK,
                              c.bTwo ? plat::MB_DEFBUTTON2 : plat::MB_DEFBUTTON1);
                    EXPECT_NE(box.text.find(c.bTwo ? "Two columns are proposed" : "One column is proposed"),
                              std::string::npos)
                        << box.text;
                    EXPECT_NE(box.text.find(c.sReason), std::string::npos) << box.text;
                    if (nAnswer == plat::IDCANCEL) {
                        EXPECT_EQ(t, nullptr);
                        continue;
                    }
                    ASSERT_NE(t, nullptr);
                    const bool bTwo = nAnswer == plat::IDNO || (nAnswer == 0 && c.bTwo);
                    std::vector<std::string> want;
                    for (size_t b = 0; b < c.text.size();) {
                        const size_t e = c.text.find('\n', b), k = c.text.find(',', b);
                        std::string line = c.text.substr(b, e - b);
                        if (bTwo) {
                            want.push_back(c.text.substr(b, k - b));
                            want.push_back(c.text.substr(k + 1, e - k - 1));
                        } else {
                            want.push_back(line.erase(k - b, 1));
                        }
                        b = e + 1;
                    }
                    EXPECT_EQ(Cells(*t), want);
                    EXPECT_FALSE(handler.LastDecimalSigns().bAsked) << "one question";
                }
            }
        }
    }
    handler.SetDesktopDecimalSign(EDecimalSign::POINT);
    // Lines that show the grouping (or a number) otherwise, and a comma behind a closing quote: no
    // question.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> cells;
    } quiet[] = {
        {"groups of a million", "1,234,567.8\n2,345,678.5\n", {"1234567.8", "2345678.5"}},
        {"a number without a group", "950.5\n1,293.15\n", {"950.5", "1293.15"}},
        {"one line", "1,293.15\n", {"1293.15"}},
        {"a 0 before the comma",
         "0,512.5\n1,498.25\n2,505.75\n",
         {"0", "512.5", "1", "498.25", "2", "505.75"}},
        {"quoted decimals beside counts",
         "\"0,25\",58\n\"0,5\",14\n1,31\n",
         {"0.25", "58", "0.5", "14", "1", "31"}},
    };
    for (const auto& c : quiet)
        for (const ERoad road : {FILE_DIALOG, PASTE_DIALOG, DROP}) {
            SCOPED_TRACE(std::string(c.what) + " road " + std::to_string(road));
            hooks.boxes.clear();
            int32_t nCode = 0;
            auto t = run(road, c.text, 0, &nCode);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
            EXPECT_EQ(Cells(*t), c.cells);
        }
    // The comma that separates items is asked nothing.
    for (const ERoad road : {FILE_DIALOG, PASTE_DIALOG, DROP}) {
        SCOPED_TRACE(road);
        hooks.boxes.clear();
        int32_t code = 0;
        auto t = run(road, "1,2,3\n4,5,6\n", 0, &code);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
        EXPECT_EQ(t->GetNumVar(), 3);
    }
    // A names row dragged with its one value below it: the value stays whole under its name.
    hooks.boxes.clear();
    int32_t code = 0;
    auto t = run(DROP, "Probe\tA\ns1\t1,5\n", 0, &code);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
    ASSERT_EQ(t->GetNumVar(), 1);
    ASSERT_EQ(t->GetNumSam(), 1);
    EXPECT_EQ(VarName(*t, 1), "A");
    EXPECT_EQ(SamName(*t, 1), "s1");
    EXPECT_EQ(Value(*t, 1, 1), 1.5f);
}

TEST_F(AsciiDialogFlow, CancelOnTheProposalLeavesTheDefaults)
{
    const std::string csv = File("people.csv", "Name,Height\nAnna,1.62\n");
    CTableImportTarget t;
    EXPECT_EQ(handler.DoImportFile(csv, &t), IMPEXP_NOTHING);
    EXPECT_EQ(handler.m_ImportFileOptions, handler.GetImportDefaults());
    // The command-line import keeps its own way: no dialog, no proposal.
    CTableImportTarget direct;
    ASSERT_EQ(handler.ImportFileDirect(csv, &direct, 0, 0), IMPEXP_OK);
    EXPECT_EQ(chooser.calls.size(), 1u);
}

TEST_F(AsciiDialogFlow, APasteOfSeveralCellsOffersTheDialogAndTheNamesLand)
{
    const std::string text = "Height\tWeight\nAnna\t1.62\t58\nBert\t1.80\t81\n";
    plat::CMemFile f{std::string_view(text)};
    CSize size;
    ASSERT_TRUE(handler.GetClipboardSize(&f, &size));
    EXPECT_EQ(size.cx, 2); // sized as the look reads it: names line and names column are names
    EXPECT_EQ(size.cy, 2);
    chooser.step = [](CAsciiOptions&, int) { return true; };
    f.SeekToBegin();
    ASSERT_TRUE(handler.ChoosePasteOptions(&f, &size));
    ASSERT_EQ(chooser.calls.size(), 1u);
    EXPECT_TRUE(chooser.calls[0].bProposal);
    EXPECT_EQ(size.cx, 2);
    EXPECT_EQ(size.cy, 2);
    EXPECT_EQ(f.GetPosition(), 0u);
    CTableImportTarget paste(IMPORT_PASTE);
    ASSERT_TRUE(paste.CanImportClipboard(size));
    ASSERT_EQ(handler.DoImportClipboard(&f, &paste), IMPEXP_OK);
    auto t = paste.TakeTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(VarName(*t, 2), "Weight");
    EXPECT_EQ(SamName(*t, 1), "Anna");
    EXPECT_EQ(SamName(*t, 2), "Bert");
    EXPECT_EQ(Value(*t, 2, 2), 81.0f);

    // A single value pastes as it is, without the dialog and with the plain record.
    plat::CMemFile one{std::string_view("42")};
    CSize s1{1, 1};
    ASSERT_TRUE(handler.ChoosePasteOptions(&one, &s1));
    EXPECT_EQ(chooser.calls.size(), 1u);
    CTableImportTarget p1(IMPORT_PASTE);
    ASSERT_TRUE(p1.CanImportClipboard(s1));
    ASSERT_EQ(handler.DoImportClipboard(&one, &p1), IMPEXP_OK);
    auto t1 = p1.TakeTable();
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(Value(*t1, 1, 1), 42.0f);

    // Cancel: no paste, the record as it was.
    const CAsciiOptions before = handler.m_ImportClipOptions;
    chooser.step = {};
    f.SeekToBegin();
    CSize s2{3, 3};
    EXPECT_FALSE(handler.ChoosePasteOptions(&f, &s2));
    EXPECT_EQ(handler.m_ImportClipOptions, before);
}

TEST_F(AsciiDialogFlow, APasteSplitsAtTheDelimitersItsDialogShows)
{
    // A viewer's table as it copies: a blank corner, headings and row names with blanks in them,
    // tabs between the cells.
    const std::string viewer = "\toctane (PCs)\toctane (PCs)\nPC 1\t0.512\t0.634\nPC 2\t0.301\t0.417\n";
    struct Case {
        const char* what;
        bool bTickSpace;
        int32_t nCols, nRows;
        std::vector<std::string> varNames, samNames;
    };
    const Case cases[] = {
        {"as proposed", false, 2, 2, {"octane (PCs)", "octane (PCs)"}, {"PC 1", "PC 2"}},
        // The names line one item longer than the lines: its blank corner over the sample names,
        // its last name over no value.
        {"Space ticked", true, 4, 2, {"octane", "(PCs)", "octane", "(PCs)"}, {"PC", "PC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handler.m_ImportClipOptions = handler.GetImportDefaults();
        chooser.calls.clear();
        CSize size;
        auto t = Paste(
            viewer,
            [&](CAsciiOptions& o) {
                if (c.bTickSpace)
                    o.sDelimiters += ' ';
            },
            &size);
        ASSERT_EQ(chooser.calls.size(), 1u);
        // The dialog showed the tab alone and the names: no blank among the delimiters.
        EXPECT_EQ(chooser.calls[0].shown.sDelimiters, "");
        EXPECT_TRUE(chooser.calls[0].shown.bVarNames);
        EXPECT_TRUE(chooser.calls[0].shown.bSamNames);
        EXPECT_EQ(size.cx, c.nCols);
        EXPECT_EQ(size.cy, c.nRows);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->GetNumVar(), c.nCols);
        ASSERT_EQ(t->GetNumSam(), c.nRows);
        for (int v = 1; v <= c.nCols; ++v)
            EXPECT_EQ(VarName(*t, v), c.varNames[size_t(v - 1)]) << v;
        for (int r = 1; r <= c.nRows; ++r)
            EXPECT_EQ(SamName(*t, r), c.samNames[size_t(r - 1)]) << r;
        if (!c.bTickSpace) {
            EXPECT_EQ(Value(*t, 1, 1), 0.512f);
            EXPECT_EQ(Value(*t, 2, 1), 0.634f);
            EXPECT_EQ(Value(*t, 1, 2), 0.301f);
            EXPECT_EQ(Value(*t, 2, 2), 0.417f);
        }
    }
    // Without the dialog (a drop) the text reads as the dialog would have proposed it.
    plat::CMemFile f{std::string_view(viewer)};
    CSize size;
    ASSERT_TRUE(handler.GetClipboardSize(&f, &size));
    EXPECT_EQ(size.cx, 2);
    EXPECT_EQ(size.cy, 2);
    f.SeekToBegin();
    CTableImportTarget drop(IMPORT_DROP);
    ASSERT_TRUE(drop.CanImportClipboard(size));
    ASSERT_EQ(handler.DoImportClipboard(&f, &drop), IMPEXP_OK);
    auto t = drop.TakeTable();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(VarName(*t, 1), "octane (PCs)");
    EXPECT_EQ(SamName(*t, 2), "PC 2");
    EXPECT_EQ(Value(*t, 2, 2), 0.417f);
}

// A paste after a changed box is looked at afresh: a text editor's numbers between blanks land in
// their columns, and a viewer's table (tabs, blanks in its names) still in its own.
TEST_F(AsciiDialogFlow, APasteAfterAChangedBoxIsLookedAtAfresh)
{
    Paste("Height,Weight\nAnna,1.62,58\nBert,1.80,81\n", [](CAsciiOptions& o) {
        o.bSamNames = false; // a changed box
        o.sDelimiters = ",";
    });
    auto t = Paste("1.5 2.5 3.5\n4.5 5.5 6.5\n", {});
    EXPECT_EQ(chooser.calls.back().shown.sDelimiters, " ");
    EXPECT_FALSE(chooser.calls.back().shown.bVarNames);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetNumVar(), 3);
    ASSERT_EQ(t->GetNumSam(), 2);
    EXPECT_EQ(Value(*t, 1, 1), 1.5f);
    EXPECT_EQ(Value(*t, 3, 2), 6.5f);
    t = Paste("\toctane (PCs)\toctane (PCs)\nPC 1\t0.512\t0.634\nPC 2\t0.301\t0.417\n", {});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetNumVar(), 2);
    EXPECT_EQ(VarName(*t, 2), "octane (PCs)");
    EXPECT_EQ(SamName(*t, 2), "PC 2");
    EXPECT_EQ(Value(*t, 2, 2), 0.417f);
}

// Decimal commas in a paste: a German spreadsheet's copy of rows without names, a column, a value.
TEST_F(AsciiDialogFlow, APasteWithDecimalCommasKeepsItsNumbersWhole)
{
    std::string copy;
    {
        std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/textlook/de_paste.txt", std::ios::binary);
        copy.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto t = Paste(copy, {});
    EXPECT_EQ(chooser.calls.back().shown.sDelimiters, "");
    EXPECT_TRUE(chooser.calls.back().shown.bSamNames);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetNumVar(), 2);
    ASSERT_EQ(t->GetNumSam(), 15);
    EXPECT_EQ(SamName(*t, 1), "G1");
    EXPECT_EQ(Value(*t, 1, 1), 1.4f);
    EXPECT_EQ(Value(*t, 2, 1), 13.4f);

    t = Paste("85,3\n12,75\n-0,5\n", {}); // no writer of whole numbers gives "-0"
    EXPECT_EQ(chooser.calls.back().shown.sDelimiters, "");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetNumVar(), 1);
    ASSERT_EQ(t->GetNumSam(), 3);
    EXPECT_EQ(Value(*t, 1, 2), 12.75f);
    EXPECT_EQ(Value(*t, 1, 3), -0.5f);

    // A single value pastes as it is, without the dialog.
    const size_t nCalls = chooser.calls.size();
    CSize size;
    t = Paste("85,3", {}, &size);
    EXPECT_EQ(chooser.calls.size(), nCalls);
    EXPECT_EQ(size.cx, 1);
    EXPECT_EQ(size.cy, 1);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetNumVar(), 1);
    EXPECT_EQ(Value(*t, 1, 1), 85.3f);
    EXPECT_EQ(handler.m_ImportClipOptions.sDelimiters, "") << "the record of the dialog's last OK";
}

// ---- what the user is told ----------------------------------------------------------------------------

namespace {

/// Imports text into a table of its own through the common target, with the non-numeric question
/// answered by `bNewLevels` for every column.
std::vector<std::string> ImportTellingTexts(const std::string& text, bool bNewLevels)
{
    test::ScriptedHooks hooks;
    ImportAskers().nonNumeric = [bNewLevels](bool, int32_t, bool) {
        SNonNumericAnswer a;
        a.bNewLevels = bNewLevels;
        a.bHandleAll = true;
        return a;
    };
    CRawData table;
    table.Initialize();
    CRawDataImpInterface target(IMPORT_FILE, &table, nullptr, 0);
    CAsciiImpExpHandler h;
    plat::CMemFile f{std::string_view(text)};
    EXPECT_EQ(h.DoImport(&f, &target, CAsciiOptions()), IMPEXP_OK);
    ImportAskers() = {};
    std::vector<std::string> texts;
    for (const auto& b : hooks.boxes)
        texts.push_back(b.text);
    return texts;
}

} // namespace

TEST(AsciiMessages, ItemsThatWereNotNumbersAreReportedAsWhatTheyBecame)
{
    EXPECT_EQ(ImportTellingTexts("1,a\n2,b\n", false),
              std::vector<std::string>{
                  "2 items of the ASCII data were not numbers and were replaced with missing values."});
    EXPECT_EQ(ImportTellingTexts("1,a\n2,b\n", true),
              std::vector<std::string>{
                  "2 items of the ASCII data were not numbers and were imported as category levels."});
    // The table target makes a column of texts a category variable; texts among numbers are missing.
    test::ScriptedHooks hooks;
    CAsciiImpExpHandler h;
    plat::CMemFile f{std::string_view("red,1\nblue,x\n")};
    CTableImportTarget t;
    ASSERT_EQ(h.DoImport(&f, &t, CAsciiOptions()), IMPEXP_OK);
    ASSERT_FALSE(hooks.boxes.empty());
    EXPECT_EQ(hooks.boxes.back().text,
              "3 items of the ASCII data were not numbers: 2 were imported as category "
              "levels and 1 were replaced with missing values.");
}

TEST(AsciiMessages, BinaryBytesAreNotCalledUtf16)
{
    struct Case {
        std::string bytes;
        const char* says;
        const char* never;
    };
    const Case cases[] = {
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 29), "binary data",
         "UTF-16"},
        {std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                     20),
         "binary data", "UTF-16"},
        {std::string("1\0,\0002\0\n\0", 8), "UTF-16", "binary"},
    };
    for (const Case& c : cases) {
        test::ScriptedHooks hooks;
        CAsciiImpExpHandler h;
        plat::CMemFile f{std::string_view(c.bytes)};
        CTableImportTarget t;
        EXPECT_EQ(h.DoImport(&f, &t, CAsciiOptions()), IMPEXP_FAILED);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_NE(hooks.boxes[0].text.find(c.says), std::string::npos) << hooks.boxes[0].text;
        EXPECT_EQ(hooks.boxes[0].text.find(c.never), std::string::npos) << hooks.boxes[0].text;
        CSize size;
        f.SeekToBegin();
        EXPECT_FALSE(h.GetClipboardSize(&f, &size));
    }
    // NUL bytes at the end only end the text.
    test::ScriptedHooks hooks;
    CAsciiImpExpHandler h;
    plat::CMemFile f{std::string_view(std::string("1,2\n3,4\n\0\0", 10))};
    CTableImportTarget t;
    EXPECT_EQ(h.DoImport(&f, &t, CAsciiOptions()), IMPEXP_OK);
    EXPECT_TRUE(hooks.boxes.empty());
}

// A NUL byte ends the text for the import: rows after it are never dropped without a word.
TEST(AsciiMessages, ANulByteBeforeMoreTextIsNamedAndTheUserDecides)
{
    std::string text = "a,b,c\n";
    for (int r = 1; r <= 100; ++r)
        text += std::to_string(r) + "," + std::to_string(2 * r) + ",1000.125" +
                (r == 50 ? std::string(1, '\0') : "") + "\n";
    ASSERT_GT(text.find('\0'), 512u); // past the bytes that tell a text from binary data
    // The NUL byte cuts line 51 (its last number may have been longer): the line is left out.
    const char* question =
        "Line 51 holds a NUL byte, which ends the text for the import: that line, which the "
        "NUL byte cuts, and the 50 lines after it would not be imported.\n\nImport the lines "
        "before it?";
    struct Case {
        int answer;
        int32_t result;
        int32_t nRows; // -1: no table
    };
    for (const Case c : {Case{plat::IDNO, IMPEXP_FAILED, -1}, Case{plat::IDYES, IMPEXP_OK, 49}}) {
        test::ScriptedHooks hooks;
        hooks.AnswerNextBox(c.answer);
        CAsciiImpExpHandler h;
        CAsciiOptions o;
        o.bVarNames = true;
        plat::CMemFile f{std::string_view(text)};
        CTableImportTarget t;
        EXPECT_EQ(h.DoImport(&f, &t, o), c.result);
        ASSERT_FALSE(hooks.boxes.empty());
        EXPECT_EQ(hooks.boxes[0].text, question);
        EXPECT_EQ(hooks.boxes[0].type & 0xF, unsigned(plat::MB_YESNO));
        auto table = t.TakeTable();
        if (c.nRows < 0) {
            EXPECT_EQ(hooks.boxes.size(), 1u) << hooks.boxes.back().text;
            EXPECT_TRUE(table == nullptr || table->GetNumSam() == 0);
        } else {
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->GetNumSam(), c.nRows);
            EXPECT_EQ(Value(*table, 2, 49), 98.0f);
        }
    }
    // The rest of one line or the line the NUL byte cuts, which is left out (the number before it
    // may have been longer: «-11\0 0» is no -11); no data before the NUL; NUL bytes that end the
    // text, also inside its last line (an unfinished write); blank lines at the end only.
    struct Told {
        std::string bytes;
        const char* says; // null: nothing
        int32_t nRows;    // of the table imported (after Yes): 100 rows of 10, 20
        const char* delims = ",";
    };
    std::string rows;
    for (int r = 0; r < 100; ++r)
        rows += "10,20\n";
    const Told told[] = {
        {rows + std::string("\0 6\n", 4),
         "Line 101 holds a NUL byte, which ends the text for the import: the rest of that line would not be "
         "imported.\n\nImport the lines before it?",
         100},
        {rows + std::string("5,\0 6\n", 6),
         "Line 101 holds a NUL byte, which ends the text for the import: that line, which the NUL byte cuts, "
         "would not be imported.\n\nImport the lines before it?",
         100},
        {rows + std::string("-11\0 0\n7 8\n", 11),
         "Line 101 holds a NUL byte, which ends the text for the import: that line, which the NUL byte "
         "cuts, and the line after it would not be imported.\n\nImport the lines before it?",
         100, " ,"},
        {std::string(600, '\n') + std::string("\0"
                                              "1,2\n",
                                              5),
         "Line 601 holds a NUL byte, which ends the text for the import: there is no data before it, and "
         "nothing was imported.",
         -1},
        {std::string("-15\0\0\0", 6),
         "Line 1 holds a NUL byte, which ends the text for the import: there is no data before it, "
         "and nothing was imported.",
         -1},
        {rows + std::string("7,-15\0\0\0\0\0", 10),
         "The text ends in NUL bytes that begin inside line 101, as a write that did not finish "
         "leaves a file: that line is cut, and it is left out of the import.",
         100},
        {rows + std::string("\0\0\n\n \0", 6), nullptr, 100},
    };
    for (const Told& k : told) {
        SCOPED_TRACE(k.says ? k.says : "nothing");
        test::ScriptedHooks hooks;
        hooks.AnswerNextBox(plat::IDYES);
        CAsciiImpExpHandler h;
        plat::CMemFile f{std::string_view(k.bytes)};
        CTableImportTarget t;
        CAsciiOptions o;
        o.sDelimiters = k.delims;
        const int32_t code = h.DoImport(&f, &t, o);
        if (k.says) {
            ASSERT_FALSE(hooks.boxes.empty());
            EXPECT_EQ(hooks.boxes[0].text, k.says);
        } else {
            EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
        }
        if (k.nRows > 0) {
            ASSERT_EQ(code, IMPEXP_OK);
            auto table = t.TakeTable();
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->GetNumSam(), k.nRows);
            EXPECT_EQ(table->GetNumVar(), 2);
            EXPECT_EQ(Value(*table, 1, k.nRows), 10.0f);
            EXPECT_EQ(Value(*table, 2, k.nRows), 20.0f);
            EXPECT_EQ(hooks.boxes.size(), k.says ? 1u : 0u); // nothing else to tell
        } else {
            EXPECT_EQ(code, IMPEXP_FAILED);
        }
    }
}

// Blanks that separate otherwise than as runs, met by an import that reads them as runs (the
// record's delimiters, no look of the dialog): a file import asks, naming the lines that would
// read otherwise, and Yes reads each single blank as a separator, where No to lines of other
// counts imports nothing, on a drop too; a drop reads as the look proposes it.
TEST(AsciiMessages, BlanksThatSeparateOtherwiseAreAskedOrTold)
{
    const std::string dir = std::string(VELTRANE_TEST_DATA_DIR) + "/textnumbers/";
    const std::string sSingle =
        "Each line of the text holds 4 items where each single blank separates them (two "
        "blanks in a row hold an empty field), but splitting at runs of blanks ";
    const std::string sOther = "Split at blanks, most lines of the text hold 5 items, but lines 3 and 6 hold "
                               "other counts, and the lines do not line up in columns that would tell where "
                               "their values stand: values after a blank field may stand in other columns.";
    struct Case {
        const char* file;
        bool bDrop;
        int nAnswer;
        std::string says;
        int v, s; // a cell (none: nothing imported) and its value
        float f;
    };
    const Case cases[] = {
        {"r_sep_blank.txt", false, plat::IDYES,
         sSingle +
             "would move values into other columns in lines 2, 3, 4 and 7.\n\nRead each single blank as "
             "a separator? No reads a run of blanks as one.",
         2, 2, 3.1f},
        {"r_sep_blank.txt", false, plat::IDNO,
         sSingle +
             "would move values into other columns in lines 2, 3, 4 and 7.\n\nRead each single blank as "
             "a separator? No reads a run of blanks as one.",
         2, 2, 70.5f},
        // A drop reads as the look proposes, each single blank a separator: no word needed.
        {"r_sep_blank.txt", true, plat::IDOK, "", 2, 2, 3.1f},
        {"r_format_unpadded.txt", false, plat::IDNO, sOther + "\n\nImport the lines as they split at blanks?",
         0, 0, 0},
        // Lines of other counts are asked about on a drop too: its size stays, No drops nothing.
        {"r_format_unpadded.txt", true, plat::IDNO, sOther + "\n\nImport the lines as they split at blanks?",
         0, 0, 0},
        {"r_format_unpadded.txt", true, plat::IDYES, sOther + "\n\nImport the lines as they split at blanks?",
         5, 1, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.bDrop ? " dropped" : " answered ") + std::to_string(c.nAnswer));
        test::ScriptedHooks hooks;
        hooks.AnswerNextBox(c.nAnswer);
        CAsciiImpExpHandler h;
        plat::CFile f(dir + c.file, plat::CFile::modeRead);
        CTableImportTarget t(c.bDrop ? IMPORT_DROP : IMPORT_FILE);
        int32_t r = IMPEXP_FAILED;
        if (c.bDrop) { // sized first, then read with the drop's own record
            CSize size;
            ASSERT_TRUE(h.GetClipboardSize(&f, &size));
            f.SeekToBegin();
            ASSERT_TRUE(t.CanImportClipboard(size));
            r = h.DoImportClipboard(&f, &t);
        } else {
            CAsciiOptions o;
            o.sDelimiters = " ";
            o.cNameQualifier = '"';
            o.bVarNames = true;
            o.bSamNames = c.file[2] == 's';
            r = h.DoImport(&f, &t, o);
        }
        if (c.says.empty()) {
            EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
        } else {
            ASSERT_FALSE(hooks.boxes.empty());
            EXPECT_EQ(hooks.boxes[0].text, c.says);
        }
        std::unique_ptr<CRawData> table = t.TakeTable();
        if (c.v == 0) { // a drop's target holds its empty block
            EXPECT_EQ(r, IMPEXP_FAILED);
            if (!c.bDrop) {
                EXPECT_EQ(table, nullptr);
            }
            continue;
        }
        ASSERT_EQ(r, IMPEXP_OK);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(Value(*table, c.v, c.s), c.f);
    }
}

// A text cut inside its last number (no line end after it while the lines before have one, and
// fewer digits than its column's numbers: one length, one count of decimals or exponent digits, or
// an end no number has) is named, and imported as it stands; a text whose last line is whole, or
// whose column's numbers differ in length, is not.
TEST(AsciiMessages, ATextCutInItsLastNumberIsNamed)
{
    const std::string dir = std::string(VELTRANE_TEST_DATA_DIR) + "/textnumbers/";
    auto bytesOf = [&](const char* file) {
        std::ifstream in(dir + file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    std::string lo = bytesOf("lo_en_comma.csv"); // LibreOffice's lines end in LF
    std::string f83 = bytesOf("fortran_f83.txt");
    struct Case {
        std::string bytes;
        const char* delims;
        const char* says; // null: nothing
    };
    const Case cases[] = {
        {lo.substr(0, lo.size() - 3), ",",
         "The text ends inside line 9 without a line end, and that line's last item, 7.5, has fewer digits "
         "than the numbers above it in its column (such as -1,234.500), as a write that did not finish "
         "leaves "
         "a file: the number may be cut. It was imported as it stands; check its value."},
        {lo.substr(0, lo.size() - 1), ",", nullptr},
        {f83.substr(0, f83.size() - 2), " ",
         "The text ends inside line 6 without a line end, and that line's last item, -10.75, has fewer "
         "digits "
         "than the numbers above it in its column (such as -0.500), as a write that did not finish leaves a "
         "file: the number may be cut. It was imported as it stands; check its value."},
        {"a b\n1.5e-05 2.5e-05\n3.5e-05 4.5e-05\n5.5e-05 6.5e-0", " ",
         "The text ends inside line 4 without a line end, and that line's last item, 6.5e-0, has fewer "
         "digits than the numbers above it in its column (such as 2.5e-05), as a write that did not finish "
         "leaves a file: the number may be cut. It was imported as it stands; check its value."},
        {"12.5,3\n7.25,4\n9.125,6.", ",",
         "The text ends inside line 3 without a line end, and that line's last item, 6., has fewer digits "
         "than the numbers above it in its column (such as 3), as a write that did not finish leaves a file: "
         "the number may be cut. It was imported as it stands; check its value."},
        {"1,2\n10,20\n100,3", ",", nullptr},
        {"1.25,2.50\n3.75,4.12\n5.50,6.2\n", ",", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(c.bytes.size() > 40 ? c.bytes.size() - 40 : 0));
        test::ScriptedHooks hooks;
        CAsciiImpExpHandler h;
        plat::CMemFile f{std::string_view(c.bytes)};
        CTableImportTarget t;
        CAsciiOptions o;
        o.sDelimiters = c.delims;
        o.bVarNames = c.bytes[0] == '"' || c.bytes[0] == 'a';
        o.bSamNames = c.bytes[0] == '"';
        o.cNameQualifier = '"';
        if (c.delims == std::string(" "))
            o.anFieldStarts = c.bytes[0] == 'a' ? std::vector<int32_t>{} : std::vector<int32_t>{0, 8, 16};
        ASSERT_EQ(h.DoImport(&f, &t, o), IMPEXP_OK);
        if (c.says) {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, c.says);
        } else {
            EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
        }
        EXPECT_NE(t.TakeTable(), nullptr);
    }
}

// ---- the export dialog --------------------------------------------------------------------------------

namespace {

/// A table of 2 variables by 3 samples with a user sample set "Two" (samples 2-3) and its scope.
struct SExportFixture {
    SExportFixture()
    {
        t = MakeTable(2, 3);
        t->UpdatePredefinedSets();
        AddUserSet(*t, false, "Two", "2-3");
        scope = std::make_unique<CRawDataScopeInfo>(t.get());
    }
    /// The set number of a sample set by name (0 when absent).
    int32_t SamSetNo(const char* name) const
    {
        const CSetList& l = t->GetSamSets();
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i]->GetSetName() == name)
                return int32_t(i + 1);
        return 0;
    }
    test::ScriptedHooks hooks;
    std::unique_ptr<CRawData> t;
    std::unique_ptr<CRawDataScopeInfo> scope;
};

} // namespace

TEST(AsciiExportDlg, OpensOnTheRecordsDelimiterAndTheScopesDefaults)
{
    struct Case {
        const char* delims;
        int32_t nLayout;
        int radio;
        const char* other;
    };
    const Case cases[] = {
        {",", ASCII_BLOCK, IDC_ASCII_DELIM_COMMA, ""},     {" ", ASCII_BLOCK, IDC_ASCII_DELIM_SPACE, ""},
        {";", ASCII_BLOCK, IDC_ASCII_DELIM_SEMICOLON, ""}, {"\t", ASCII_BLOCK, IDC_ASCII_DELIM_TAB, ""},
        {"\n", ASCII_STREAM, IDC_ASCII_DELIM_CRLF, ""},    {"\n", ASCII_BLOCK, IDC_ASCII_DELIM_COMMA, ""},
        {"|,", ASCII_BLOCK, IDC_ASCII_DELIM_OTHER, "|"},
    };
    for (const Case& c : cases) {
        SExportFixture f;
        CAsciiOptions o = CAsciiOptions::FileExportDefaults();
        o.sDelimiters = c.delims;
        o.nLayout = c.nLayout;
        CAsciiExportDlgModel m(f.scope.get(), &o);
        EXPECT_EQ(m.GetDelimiter(), c.radio) << c.delims << " " << c.nLayout;
        EXPECT_EQ(m.m_sOtherDelimiter, c.other);
        EXPECT_EQ(m.IsEnabled(IDC_ASCII_DELIM_OTHER_TEXT), c.radio == IDC_ASCII_DELIM_OTHER);
        EXPECT_EQ(m.m_SamSets.GetSelectedSetName(), "All Samples");
        EXPECT_EQ(m.m_VarSets.GetSelectedSetName(), "All Variables");
        EXPECT_TRUE(m.m_bVarNames);
        EXPECT_EQ(m.m_cNameQualifier, '"');
    }
}

TEST(AsciiExportDlg, CrLfBelongsToTheStreamAndBlockLayoutTurnsItIntoTheComma)
{
    SExportFixture f;
    CAsciiOptions o = CAsciiOptions::FileExportDefaults();
    o.nLayout = ASCII_STREAM;
    o.sDelimiters = "\n";
    CAsciiExportDlgModel m(f.scope.get(), &o);
    EXPECT_TRUE(m.IsEnabled(IDC_ASCII_DELIM_CRLF));
    for (int id :
         {IDC_ASCII_EXP_VARNAMES, IDC_ASCII_EXP_SAMNAMES, IDC_ASCII_NAMEQUAL_GROUP, IDC_ASCII_NAMEQUAL_NONE})
        EXPECT_FALSE(m.IsEnabled(id)) << id;
    // In a stream the names and the name qualifier keep their values.
    m.m_bVarNames = false;
    m.m_cNameQualifier = 0;
    ASSERT_TRUE(m.OnOK());
    EXPECT_EQ(o.sDelimiters, "\n");
    EXPECT_TRUE(o.bVarNames);
    EXPECT_EQ(o.cNameQualifier, '"');

    CAsciiExportDlgModel b(f.scope.get(), &o);
    EXPECT_EQ(b.GetDelimiter(), IDC_ASCII_DELIM_CRLF);
    b.SetStream(false);
    EXPECT_EQ(b.GetDelimiter(), IDC_ASCII_DELIM_COMMA);
    EXPECT_FALSE(b.IsEnabled(IDC_ASCII_DELIM_CRLF));
    EXPECT_TRUE(b.IsEnabled(IDC_ASCII_EXP_SAMNAMES));
    ASSERT_TRUE(b.OnOK());
    EXPECT_EQ(o.sDelimiters, ",");
    EXPECT_EQ(o.nLayout, ASCII_BLOCK);
}

// Each row: what OK meets, the message it shows (null: accepted) and what the record then holds.
TEST(AsciiExportDlg, OkChecksInOrderAndStoresTheSetsOnlyWhenItPasses)
{
    struct Case {
        int radio;
        const char* other;
        const char* missing;
        bool bNoVarSet, bNoSamSet;
        const char* message;
        int failed;
        const char* delims;
    };
    const Case cases[] = {
        {IDC_ASCII_DELIM_OTHER, ";;", "m", false, false, "Please specify a single character as delimiter",
         IDC_ASCII_DELIM_OTHER_TEXT, nullptr},
        {IDC_ASCII_DELIM_OTHER, "", "m", false, false, "Please specify a single character as delimiter",
         IDC_ASCII_DELIM_OTHER_TEXT, nullptr},
        {IDC_ASCII_DELIM_OTHER, "\xC2\xA7", "m", false, false,
         "Please specify a single character as delimiter", IDC_ASCII_DELIM_OTHER_TEXT,
         nullptr}, // a character of two bytes cannot be written as one
        {IDC_ASCII_DELIM_OTHER, "|", "", false, false,
         "You must provide one more characters for representing missing data", IDC_ASCII_MISSING, nullptr},
        {IDC_ASCII_DELIM_COMMA, "", "m", true, false, "Please select or define a variable set", 0, nullptr},
        {IDC_ASCII_DELIM_COMMA, "", "m", true, true, "Please select or define a variable set", 0, nullptr},
        {IDC_ASCII_DELIM_COMMA, "", "m", false, true, "Please select or define a sample set", 0, nullptr},
        {IDC_ASCII_DELIM_OTHER, "|", "NA", false, false, nullptr, 0, "|"},
        {IDC_ASCII_DELIM_TAB, ";;", "NA", false, false, nullptr, 0, "\t"}, // the other text is not read
    };
    for (const Case& c : cases) {
        SExportFixture f;
        CAsciiOptions o = CAsciiOptions::FileExportDefaults();
        const CAsciiOptions before = o;
        const int32_t nDefBefore = f.scope->GetDefSamSet();
        CAsciiExportDlgModel m(f.scope.get(), &o);
        ASSERT_GE(m.m_SamSets.SelectString(-1, "Two"), 0);
        m.SelectDelimiter(c.radio);
        m.m_sOtherDelimiter = c.other;
        m.m_sMissing = c.missing;
        if (c.bNoVarSet)
            m.m_VarSets.SetCurSel(-1);
        if (c.bNoSamSet)
            m.m_SamSets.SetCurSel(-1);
        const bool ok = m.OnOK();
        if (c.message) {
            EXPECT_FALSE(ok) << c.message;
            ASSERT_EQ(f.hooks.boxes.size(), 1u) << c.message;
            EXPECT_EQ(f.hooks.boxes[0].text, c.message);
            EXPECT_EQ(m.FailedControl(), c.failed);
            EXPECT_EQ(o, before) << "a refused OK wrote the record";
            EXPECT_EQ(f.scope->GetDefSamSet(), nDefBefore)
                << "a refused OK stored the default set: " << c.message;
        } else {
            ASSERT_TRUE(ok) << c.other;
            EXPECT_TRUE(f.hooks.boxes.empty());
            EXPECT_EQ(o.sDelimiters, c.delims);
            EXPECT_EQ(o.sMissing, "NA");
            EXPECT_EQ(m.GetSamSetName(), "Two");
            EXPECT_EQ(m.GetVarSetName(), "All Variables");
            EXPECT_EQ(f.scope->GetDefSamSet(), f.SamSetNo("Two"));
            // The next dialog opens on the stored default.
            CAsciiExportDlgModel again(f.scope.get(), &o);
            EXPECT_EQ(again.m_SamSets.GetSelectedSetName(), "Two");
        }
    }
}

TEST(AsciiExportDlg, DefineAddsASetThroughTheSetEditorAndSelectsIt)
{
    SExportFixture f;
    CAsciiOptions o = CAsciiOptions::FileExportDefaults();
    CAsciiExportDlgModel m(f.scope.get(), &o);
    std::vector<SSetEditorRequest> requests;
    SetSetEditorRunner([&](const SSetEditorRequest& r, SSetEditorAnswer& a) {
        requests.push_back(r);
        auto s = std::make_unique<CSet>(std::string_view("1"));
        s->SetSetType(SET_ANYSAMS);
        s->SetSetName("First");
        r.pScope->GetSamSets().push_back(std::move(s));
        a.bSetsChanged = true;
        a.sChosenSetName = "First";
        return true;
    });
    EXPECT_TRUE(m.IsEnabled(IDC_ASCII_SAMSET_DEFINE));
    m.OnDefineSamSet();
    SetSetEditorRunner({});
    EXPECT_FALSE(m.IsEnabled(IDC_ASCII_VARSET_DEFINE)) << "Define without a set editor";
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].nDefaultSetType, SET_ANYSAMS);
    EXPECT_EQ(m.m_SamSets.GetSelectedSetName(), "First");
    EXPECT_EQ(m.m_VarSets.GetSelectedSetName(), "All Variables");
    ASSERT_TRUE(m.OnOK());
    EXPECT_EQ(m.GetSamSetName(), "First");
    // Without a set editor Define changes nothing.
    m.OnDefineVarSet();
    EXPECT_EQ(m.m_VarSets.GetSelectedSetName(), "All Variables");
}

TEST(AsciiExportDlg, TheHandlerWritesTheSetsAndOptionsTheDialogChose)
{
    class CModelChooser : public CAsciiOptionsChooser {
    public:
        bool ChooseImportOptions(CAsciiOptions&, int, const CAsciiOptions*) override { return false; }
        bool ChooseExportOptions(CAsciiOptions& o, CScopeInfo& scope, std::string& sSam,
                                 std::string& sVar) override
        {
            CAsciiExportDlgModel m(&scope, &o);
            m.m_SamSets.SelectString(-1, "Two");
            m.SelectDelimiter(IDC_ASCII_DELIM_SEMICOLON);
            m.m_bSamNames = false;
            if (!m.OnOK())
                return false;
            sSam = m.GetSamSetName();
            sVar = m.GetVarSetName();
            return true;
        }
    } chooser;
    SExportFixture f;
    test::TempDir dir;
    const std::string path = dir.File("out.csv");
    CAsciiImpExpHandler h;
    h.SetChooser(&chooser);
    auto w = h.GetExportInterface(emFileExport, nullptr);
    ASSERT_EQ(h.DoExportFile(path, f.t.get(), w.get()), IMPEXP_OK);
    EXPECT_EQ(test::ReadFileBytes(path), "\"V1\";\"V2\"\r\n102;202\r\n103;203\r\n");
}
