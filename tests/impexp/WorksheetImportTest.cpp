// Spreadsheet files imported by cell range: range texts, the number test, the dialog's default
// ranges and checks, the cells against what xlrd reads from the same workbook, raw BIFF files and
// the failures.

#include "impexp/WorksheetImport.h"
#include "ImpExpSupport.h"
#include "datatable/RawData.h"
#include "impexp/Biff.h"
#include "impexp/Lotus.h"
#include "impexp/TableImportTarget.h"
#include "platform/File.h"
#include "platform/UserHooks.h"
#include "platform/dbservice/XlsFormulaCells.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace {

// Checks the way from a typed cell range to the cells a target receives, with scripted message
// boxes in place of a user. An import case sets up a handler's direct chooser, runs DoImportFile
// on a workbook, and compares the text lines a recording target kept with literals or with
// reference lists stored beside the workbooks. Other cases call the layers underneath: range and
// query parsing, the file check, the formula reader, and the database service, which is opened,
// queried and then asked for sizes and values. Small BIFF2 sheets are built in memory and written
// to a temporary directory.
const std::string kData = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/";
const std::string kBook = kData + "xls_range.xls";

// One row of the range table: the text to parse, whether it is accepted, and the expected bounds.
// The bounds are zero-based and inclusive, rows first and then columns, the order in which they go
// to CCellRange. For a refused text they are not looked at.
struct SRangeCase {
    const char* text;
    bool ok;
    int32_t r0 = 0, r1 = 0, c0 = 0, c1 = 0;
};

TEST(WorksheetRange, RangeTextsParseStrictlyAndPrintBack)
{
    // Column letters count in base 26 without a zero digit: AB is 1 * 26 + 2 = 28, so index 27,
    // and row 3 is index 2. The long run of letters and the eleven-digit row would overflow a
    // 32-bit number if they were summed up without a limit.
    const SRangeCase cases[] = {
        {"B2:D10", true, 1, 9, 1, 3},
        {"AB3:AC7", true, 2, 6, 27, 28},
        {"a1:a1", true, 0, 0, 0, 0},
        {"AA1:ZZ65536", true, 0, 65535, 26, 701},
        {"ZZ1:AAA2", true, 0, 1, 701, 702},
        {"B2:ALL2", true, 1, 1, 1, 999},
        {"A1:CRXP65536", true, 0, 65535, 0, 65535}, // the last column a cell record can name
        {"A1:CRXQ1", false, 0, 0, 0, 0},            // one past it
        {"A1:AAAAAAAAAAAAAAAAAAAA1", false, 0, 0, 0, 0},
        {"A1", false, 0, 0, 0, 0},
        {"A0:B2", false, 0, 0, 0, 0},  // rows count from 1
        {"A1:B2x", false, 0, 0, 0, 0}, // trailing text
        {"A1:B2 ", false, 0, 0, 0, 0},
        {" A1:B2", false, 0, 0, 0, 0},
        {"ABC1:B2", false, 0, 0, 0, 0}, // reversed: ABC is column 730
        {"A1:B2;drop", false, 0, 0, 0, 0},
        {"B2:A1", false, 0, 0, 0, 0}, // reversed
        {"1A:B2", false, 0, 0, 0, 0},
        {"A-1:B2", false, 0, 0, 0, 0},
        {"A99999999999:B2", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CCellRange r;
        EXPECT_EQ(ParseRange(&r, c.text), c.ok);
        if (!c.ok) {
            // A refused text leaves the range with its last sheet one before its first, a span of
            // no sheets, instead of half-parsed bounds.
            EXPECT_EQ(r.m_nLastSheet, r.m_nFirstSheet - 1);
            continue;
        }
        EXPECT_FALSE(r.IsEmpty());
        EXPECT_EQ(r, CCellRange(c.r0, c.r1, c.c0, c.c1, 0, 0));
        CCellRange again;
        // Ranges are compared here and not texts, because the parser also takes lower case: the
        // printed form need not equal the input.
        ASSERT_TRUE(ParseRange(&again, RangeToText(r).c_str()));
        EXPECT_EQ(again, r);
    }
    EXPECT_EQ(RangeToText(CCellRange(2, 6, 27, 28)), "AB3:AC7");
    EXPECT_EQ(WorkbookQuery("Sheet1$", nullptr), "select * from [Sheet1$]");
    // Rows 1 to 19 of column 0 print as A2:A20, since texts count rows from 1.
    const CCellRange r(1, 19, 0, 0);
    EXPECT_EQ(WorkbookQuery("Sheet1$", &r), "select * from [Sheet1$A2:A20]");
}

TEST(WorksheetRange, NumbersAreWholeDecimalTextsReadWithoutLocale)
{
    // Spaces around a number are accepted, as in " 0.25 ", while a space inside one is refused in
    // the list further down.
    const std::pair<const char*, double> yes[] = {{"1.5E3", 1500}, {"-2", -2},      {" 0.25 ", 0.25},
                                                  {"+7", 7},       {"1e-3", 0.001}, {".5", 0.5}};
    for (auto [t, v] : yes) {
        double d = 0;
        EXPECT_TRUE(IsNumber(t, &d)) << t;
        EXPECT_DOUBLE_EQ(d, v) << t;
    }
    // A lenient reader would take several of these: the leading digits of 12abc, the words nan and
    // inf, or hexadecimal 0x1A. The comma is no decimal sign, and 1e999 is refused because it lies
    // beyond the range of a double.
    for (const char* t : {"12abc", "nan", "inf", "-inf", "", " ", "0x1A", "1,5", "1e999", "++1", "1 2", "e5"})
        EXPECT_FALSE(IsNumber(t)) << t;
}

/// The cells xlrd reads from the workbook: (sheet, row, col) -> "n value" or "t text".
std::map<std::tuple<std::string, int, int>, std::string> XlrdCells()
{
    std::map<std::tuple<std::string, int, int>, std::string> out;
    std::ifstream in(kData + "xls_range_xlrd.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string sheet, kind, rest;
        int r = 0, c = 0;
        ls >> sheet >> r >> c >> kind;
        // The extractions above leave the blank before the value in the stream, so kind + rest
        // joins to "n 20.5" or "t 3abc" without a separator being added.
        std::getline(ls, rest);
        out[{sheet, r, c}] = kind + rest;
    }
    return out;
}

TEST(WorksheetImport, DialogDefaultsFollowTheNameCheckBoxes)
{
    test::ScriptedHooks hooks;
    ie_test::CRecordingTarget target;
    CImportWorksheetModel dlg(kBook, &target);
    dlg.Initialize();
    // The dialog lists a name with a space without quotes, although the service's own list of
    // sheet names puts quotes around such a name.
    ASSERT_EQ(dlg.GetSheets(), (std::vector<std::string>{"Sheet1$", "My Sheet$", "Shifted$"}));
    EXPECT_EQ(dlg.GetSheetRows(), 10);
    EXPECT_EQ(dlg.GetSheetCols(), 4);
    // Each flag takes one edge off the block A1:D10: sample names take column A, variable names
    // take row 1. With both set the data start at B2 and the corner A1 belongs to no range; with
    // one set, the names span the full edge, as in A1:A10.
    struct {
        bool sam, var;
        const char *data, *sams, *vars;
    } cases[] = {{true, true, "B2:D10", "A2:A10", "B1:D1"},
                 {true, false, "B1:D10", "A1:A10", ""},
                 {false, true, "A2:D10", "", "A1:D1"},
                 {false, false, "A1:D10", "", ""}};
    for (const auto& c : cases) {
        dlg.SetNameFlags(c.sam, c.var);
        EXPECT_EQ(dlg.GetDataText(), c.data);
        EXPECT_EQ(dlg.GetSamNamesText(), c.sams);
        EXPECT_EQ(dlg.GetVarNamesText(), c.vars);
    }
    // A sheet whose used area starts at C3 is reported from A1: the texts name its real cells.
    dlg.SetNameFlags(false, false);
    dlg.SelectSheet(2);
    EXPECT_EQ(dlg.GetDataText(), "A1:D4");
}

TEST(WorksheetImport, CellsMatchWhatXlrdReadsAndTextsTurnIntoValuesTextsAndBlanks)
{
    test::ScriptedHooks hooks;
    CBiffImpExpHandler h;
    ie_test::CRecordingTarget target;
    ASSERT_EQ(h.DoImportFile(kBook, &target), IMPEXP_OK);
    // With nothing typed, the import uses the ranges the dialog offers with both flags set: B2:D10
    // is rows 1 to 9 and columns 1 to 3.
    EXPECT_EQ(target.data, CCellRange(1, 9, 1, 3));
    EXPECT_EQ(target.samNames, CCellRange(1, 9, 0, 0));
    EXPECT_EQ(target.varNames, CCellRange(0, 0, 1, 3));
    const auto ref = XlrdCells();
    std::map<std::pair<int, int>, std::string> got;
    // A recorded line such as "V 2 1 20.5" is split into kind, sheet row, sheet column and the
    // rest, and is kept as "V 20.5" under (2, 1). V marks a value, T a text and E a blank; sn or
    // vn in front marks a sample or variable name.
    for (const auto& line : target.calls) {
        std::istringstream ls(line);
        std::string kind, rest;
        int r = 0, c = 0;
        ls >> kind >> r >> c;
        std::getline(ls, rest);
        got[std::make_pair(r, c)] = kind + rest;
    }
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 4; ++c) {
            // A1 lies in none of the three ranges, so there is no call to compare for it.
            if (r == 0 && c == 0)
                continue;
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            auto it = ref.find({"Sheet1", r, c});
            const std::string prefix = r == 0 ? "vn" : (c == 0 ? "sn" : "");
            // Looking up with [] gives an empty text for a cell that was not reported, so a
            // missing call shows as a mismatch and not as an exception.
            if (it == ref.end()) {
                EXPECT_EQ(got[std::make_pair(r, c)], "E"); // the empty cell
                continue;
            }
            const std::string& x = it->second;
            // A text that reads wholly as a number arrives as a value: 1.5E3 becomes 1500. Other
            // texts stay texts, with the name prefix in the first row and column.
            if (x == "t 1.5E3")
                EXPECT_EQ(got[std::make_pair(r, c)], "V 1500");
            else if (x[0] == 't')
                EXPECT_EQ(got[std::make_pair(r, c)], prefix + "T" + x.substr(1));
            else
                EXPECT_EQ(got[std::make_pair(r, c)], "V" + x.substr(1));
        }
    // Two texts that begin with digits stay whole; a reader that stopped at the first unsuitable
    // character would have put the values 3 and 12.
    EXPECT_EQ(got[std::make_pair(3, 2)], "T 3abc");
    EXPECT_EQ(got[std::make_pair(5, 3)], "T 12abc");
    // The started flag has to be down again once the import is over.
    EXPECT_FALSE(target.m_bImportStarted);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(WorksheetImport, RangesTypedByTheUserAndTheirFailures)
{
    // Each of the first three cases spoils a different range, and the message has to name that
    // one: A1 has no second corner, A2:A has no last row, and B1:C1] has a trailing character.
    struct {
        const char *data, *sams, *vars;
        int32_t result;
        const char* message;
    } cases[] = {{"A1", "", "", IMPEXP_NOTHING, "Invalid data range"},
                 {"B2:C3", "A2:A", "", IMPEXP_NOTHING, "Invalid sample names range"},
                 {"B2:C3", "", "B1:C1]", IMPEXP_NOTHING, "Invalid variable names range"},
                 {"B3:C4", "", "", IMPEXP_OK, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        test::ScriptedHooks hooks;
        CBiffImpExpHandler h;
        auto& ch = h.DirectChooser();
        // These flags make the typed texts count in place of the defaults. An empty name text then
        // means no names, which is why the last case yields four data cells and no sn or vn lines.
        ch.m_bSetData = ch.m_bSetSamNames = ch.m_bSetVarNames = true;
        ch.m_sData = c.data;
        ch.m_sSamNames = c.sams;
        ch.m_sVarNames = c.vars;
        ie_test::CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(kBook, &target), c.result);
        if (c.message) {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_EQ(hooks.boxes[0].text, c.message);
            EXPECT_TRUE(target.calls.empty());
        } else {
            // Positions are those in the sheet, not in the chosen range: B3 is row 2, column 1.
            // The cells come row by row.
            EXPECT_EQ(target.calls,
                      (std::vector<std::string>{"V 2 1 20.5", "V 2 2 21.5", "V 3 1 30.5", "T 3 2 3abc"}));
        }
    }
}

TEST(WorksheetImport, SecondSheetWithQuotedNameAndRefusalAndCancel)
{
    test::ScriptedHooks hooks;
    CBiffImpExpHandler h;
    auto& ch = h.DirectChooser();
    ch.m_sSheet = "My Sheet$";
    // With both kinds of names off, the whole used area is data, so this 2 x 2 sheet gives four
    // calls, its two blank cells included.
    ch.m_bSamNames = ch.m_bVarNames = false;
    ie_test::CRecordingTarget target;
    ASSERT_EQ(h.DoImportFile(kBook, &target), IMPEXP_OK);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"V 0 0 1", "E 0 1", "E 1 0", "T 1 1 x"}));

    ie_test::CRecordingTarget refusing;
    refusing.refuse = true;
    EXPECT_EQ(h.DoImportFile(kBook, &refusing), IMPEXP_NOTHING); // the dialog stays open: cancel
    EXPECT_TRUE(refusing.calls.empty());
    // A cancelled choice ends the import before the target is asked whether it can take it, so the
    // call count below stays at 0.
    ch.m_bAnswer = false;
    ie_test::CRecordingTarget untouched;
    EXPECT_EQ(h.DoImportFile(kBook, &untouched), IMPEXP_NOTHING);
    EXPECT_EQ(untouched.canImportCalls, 0);
}

TEST(WorksheetImport, RawBiffStreamsAreReadThroughTheStreamReader)
{
    for (const char* f : {"biff2.bin", "biff3.bin", "biff4.bin"}) {
        SCOPED_TRACE(f);
        test::ScriptedHooks hooks;
        CBiffImpExpHandler h;
        // With the names off, the first row and column come in as plain data and carry no sn or vn
        // prefix.
        h.DirectChooser().m_bSamNames = h.DirectChooser().m_bVarNames = false;
        ie_test::CRecordingTarget viaFile;
        ASSERT_EQ(h.DoImportFile(kData + f, &viaFile), IMPEXP_OK);
        // the same stream pasted gives the same cells (the stream's first cell is at A1)
        plat::CFile file(kData + f, plat::CFile::modeRead);
        ie_test::CRecordingTarget viaPaste(IMPORT_PASTE);
        h.DoImportClipboard(&file, &viaPaste);
        // Blank cells are left out on both sides, so the agreement concerns the filled cells and
        // not how far each way of importing reports blanks around them.
        std::vector<std::string> a, b;
        for (const auto& s : viaFile.calls)
            if (s[0] != 'E')
                a.push_back(s);
        for (const auto& s : viaPaste.calls)
            if (s[0] != 'E')
                b.push_back(s);
        EXPECT_EQ(a, b);
        // Two empty lists would also be equal, so at least one filled cell is required.
        EXPECT_FALSE(a.empty());
    }
}

TEST(WorksheetImport, FilesThatAreNoWorkbookFailWithAMessageAndNothingStarted)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.path() / "x.xls", "not a workbook at all");
    // A directory with a workbook's name gives a path that exists and still has no content to
    // read.
    std::filesystem::create_directory(dir.path() / "folder.xls");
    for (const std::string& path : {dir.File("x.xls"), dir.File("missing.xls"), dir.File("folder.xls")}) {
        test::ScriptedHooks hooks;
        CBiffImpExpHandler h;
        ie_test::CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(path, &target), IMPEXP_FAILED);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_NE(hooks.boxes[0].text.find("Importing interrupted"), std::string::npos);
        // The file is judged before the target is asked, so a target's existing data are not
        // touched by a file that cannot be read.
        EXPECT_EQ(target.canImportCalls, 0);
    }
}

/// Fails at the first value it receives.
class CThrowingTarget : public ie_test::CRecordingTarget {
public:
    // Throwing, instead of returning false, makes control leave the import in the middle of its
    // cells.
    bool PutValue(int32_t, int32_t, double) override { throw std::runtime_error("target failed"); }
};

// An exception from the target still ends the import: the worksheet import passes it on, the
// Lotus import reports it with its code.
TEST(WorksheetImport, AnExceptionMidwayEndsTheImport)
{
    struct Case {
        const char* file;
        bool bLotus;
    };
    // The first two files go through the worksheet handler, one as a full workbook and one as a
    // raw stream; the third goes through the Lotus handler, which has its own way of ending.
    for (const Case& c :
         {Case{"xls_range.xls", false}, Case{"biff3.bin", false}, Case{"lotus_wk3.wk3", true}}) {
        SCOPED_TRACE(c.file);
        test::ScriptedHooks hooks;
        CThrowingTarget t;
        if (c.bLotus) {
            CLotusImpExpHandler h;
            EXPECT_EQ(h.DoImportFile(kData + c.file, &t), IMPEXP_GENERAL);
        } else {
            CBiffImpExpHandler h;
            EXPECT_THROW(h.DoImportFile(kData + c.file, &t), std::runtime_error);
        }
        // The target was asked at least once, so the lowered flag below describes an import that
        // had reached it and not one that gave up earlier.
        EXPECT_GE(t.canImportCalls, 1);
        EXPECT_FALSE(t.m_bImportStarted);
    }
}

TEST(WorksheetImport, FormulaCellsGiveTheValuesTheWorkbookComputed)
{
    // Saved by a spreadsheet program: numbers, a text and a truth value computed by formulas, and
    // an error, which stays missing.
    test::ScriptedHooks hooks;
    CBiffImpExpHandler h;
    ie_test::CRecordingTarget target;
    ASSERT_EQ(h.DoImportFile(kData + "xls_formulas.xls", &target), IMPEXP_OK);
    std::map<std::pair<int, int>, std::string> got;
    for (const auto& line : target.calls) {
        std::istringstream ls(line);
        std::string kind, rest;
        int r = 0, c = 0;
        ls >> kind >> r >> c;
        std::getline(ls, rest);
        got[std::make_pair(r, c)] = kind + rest;
    }
    std::ifstream in(kData + "xls_formulas_xlrd.txt");
    int nFormulas = 0;
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        int r = 0, c = 0;
        std::string kind, value;
        ls >> r >> c >> kind;
        std::getline(ls, value);
        // The rest of the line starts with the blank that separated it from the kind; it is
        // dropped so that texts compare exactly.
        value = value.substr(1);
        // Row 0 and column 0 hold the names, which carry other prefixes in the recorded lines.
        if (r == 0 || c == 0)
            continue;
        SCOPED_TRACE(line);
        const std::string& mine = got[std::make_pair(r, c)];
        // Cells from column index 2 on count as formulas. The total checked after the loop keeps a
        // missing or shortened reference list from passing unnoticed.
        nFormulas += c >= 2;
        if (kind == "e") {
            EXPECT_EQ(mine, "E");
        } else if (kind == "t") {
            EXPECT_EQ(mine, "T " + value);
        } else {
            ASSERT_EQ(mine.substr(0, 2), "V ");
            // Both sides are rounded to float first, so a difference in the last digits of a
            // double does not count.
            EXPECT_EQ(float(std::stod(mine.substr(2))), float(std::stod(value)));
        }
    }
    EXPECT_EQ(nFormulas, 25);
}

TEST(WorksheetService, FormulaResultsComeFromTheWorkbookStreamAndDamageGivesNone)
{
    using namespace VeltDBServiceNs;
    std::ifstream in(kData + "xls_formulas.xls", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto all = ReadFormulaResults(bytes);
    ASSERT_EQ(all.count("Formulas"), 1u);
    const FormulaCells& f = all.at("Formulas");
    EXPECT_EQ(f.size(), 24u); // 25 formulas, one of them an error
    // Keys are zero-based, so {1, 2} is cell C2, and results are texts even where the formula gave
    // a number. The formula with the error, at G3, has no entry at all rather than an empty text.
    EXPECT_EQ(f.at({1, 2}), "2.5");
    EXPECT_EQ(f.at({1, 4}), "S1-x");
    EXPECT_EQ(f.at({3, 5}), "1");
    EXPECT_EQ(f.count({2, 6}), 0u);
    // Cut, with a sector chain pointing past the end or at itself: nothing, and no read outside.
    std::string loop = bytes;
    // These four header bytes hold the first sector of the directory; 0x7F7F7F7F lies far beyond
    // the end of the file.
    loop[0x30] = loop[0x31] = loop[0x32] = loop[0x33] = '\x7F';
    // 511 bytes is one short of the 512-byte header, 1024 leaves the header and a single sector,
    // and the block of zeros lacks the signature. An empty result is expected from each, with no
    // exception.
    for (const std::string& damaged : {bytes.substr(0, 511), bytes.substr(0, 1024),
                                       bytes.substr(0, bytes.size() / 2), loop, std::string(600, '\0')})
        EXPECT_TRUE(ReadFormulaResults(damaged).empty()) << damaged.size();
}

TEST(WorksheetService, QueriesAreOnlyTheTwoFormsAndNameRealSheets)
{
    using namespace VeltDBServiceNs;
    SQuery q;
    // The sheet name includes the $; what stands between it and the closing bracket is taken as a
    // range, here B2:C3.
    EXPECT_TRUE(ParseQuery("select * from [My Sheet$B2:C3]", q));
    EXPECT_EQ(q.sSheet, "My Sheet$");
    EXPECT_TRUE(q.bRange);
    EXPECT_EQ(q.c1, 2);
    // The keywords are accepted in upper case too, and the brackets may be left out when no range
    // follows.
    EXPECT_TRUE(ParseQuery("SELECT * FROM Sheet1$", q));
    EXPECT_FALSE(q.bRange);
    // The refused forms are a single cell in place of a range, another statement, a column list, a
    // missing bracket and a missing sheet.
    for (const char* bad : {"select * from [Sheet1$A1]", "delete from [Sheet1$]", "select a from [Sheet1$]",
                            "select * from [Sheet1$A1:B2", "select * from "})
        EXPECT_FALSE(ParseQuery(bad, q)) << bad;
    auto s = VeltDBServiceFactory::create(WorkbookConnectionText(kBook));
    s->Open();
    // A failed query leaves the service open and usable: the valid query below runs on the same
    // object.
    EXPECT_THROW(s->ExecuteQuery("select * from [Nope$]"), CDBServiceError);
    EXPECT_THROW(s->ExecuteQuery("select * from [Sheet1$A1]"), CDBServiceError);
    // C9:E12 asks for four rows and three columns of a sheet with ten rows and four columns. Rows
    // 9 and 10 exist, hence 2; column E lies past the sheet but still counts, and its cells come
    // back as empty texts.
    s->ExecuteQuery("select * from [Sheet1$C9:E12]");
    int rows = 0, cols = 0;
    s->GetNumRows(&rows);
    s->GetNumCols(&cols);
    EXPECT_EQ(rows, 2); // rows stop at the sheet's last row, columns do not
    EXPECT_EQ(cols, 3);
    std::vector<std::string> v;
    // The bounds are inclusive and the values come row by row: three for sheet row 9, then three
    // for row 10.
    s->GetValues(0, 1, 0, 2, &v);
    EXPECT_EQ(v, (std::vector<std::string>{"81.5", "82.5", "", "91.5", "92.5", ""}));
}

// A workbook file whose tables or sizes are damaged is refused before the library walks it.
TEST(WorksheetService, DamagedCompoundFilesAreRefusedBeforeTheLibraryReads)
{
    using namespace VeltDBServiceNs;
    std::ifstream in(kBook, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The offsets used below fit this very file: a 512-byte header and ten sectors of 512 bytes
    // make 5632. Another sample needs other offsets, so the size is asserted before bytes are
    // changed.
    ASSERT_EQ(good.size(), 5632u);
    EXPECT_EQ(WorkbookFileFault(good), "");
    // Writes the low byte first, the order in which a compound file stores its numbers: 1000
    // becomes E8 03 00 00.
    auto put32 = [](std::string& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [](std::string& b, size_t at, uint32_t v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char((v >> 8) & 0xFF);
    };
    // The sample: FAT in sector 8, directory in sector 9 (file offset 5120), the workbook stream
    // (directory entry 1, 4096 bytes) in sectors 0 to 7 (file offset 512).
    constexpr size_t kBookEntry = 5248, kFat = 9 * 512;
    // Sector n starts at (n + 1) * 512 because the header takes the first 512 bytes, so the FAT in
    // sector 8 is at 4608. A directory entry takes 128 bytes, which puts entry 1 at 5120 + 128 =
    // 5248. Within an entry, offset 64 holds the length of the name and offset 120 the size of the
    // stream.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* fault;
    };
    // Each case spoils a fresh copy, and the expected text tells which check stops it. A sector
    // shift of 7 would mean 128-byte sectors instead of 512. The stream size 0x100000 is 1 MiB
    // against a chain of eight sectors, 4096 bytes. Cutting the file to 3000 bytes loses the FAT
    // at 4608, so the sector table is named.
    const Case cases[] = {
        {"signature", [](std::string& b) { b[0] = 'x'; }, "it is no compound file"},
        {"sector size", [&](std::string& b) { put16(b, 0x1E, 7); }, "its header is damaged"},
        {"sector table count", [&](std::string& b) { put32(b, 0x2C, 0xFFFFFFFFu); },
         "its sector table is damaged"},
        {"sector table outside the file", [&](std::string& b) { put32(b, 0x4C, 1000); },
         "its sector table is damaged"},
        {"directory outside the file", [&](std::string& b) { put32(b, 0x30, 500); },
         "its directory is damaged"},
        {"a name longer than 32 characters", [&](std::string& b) { put16(b, kBookEntry + 64, 0x4000); },
         "its directory is damaged"},
        {"a stream larger than its chain", [&](std::string& b) { put32(b, kBookEntry + 120, 0x100000); },
         "its workbook stream is damaged"},
        {"a chain in a circle",
         [&](std::string& b) {
             // Sector 7, the last of the stream, now names itself as its successor. The size is
             // raised as well, to 8192 bytes or 16 sectors, so that following the chain has to go
             // beyond the eighth sector and meet the circle.
             put32(b, kFat + 4 * 7, 7);
             put32(b, kBookEntry + 120, 0x2000);
         },
         "its workbook stream is damaged"},
        {"a record longer than allowed", [&](std::string& b) { put16(b, 512 + 2, 0x9000); },
         "a record of its workbook stream is damaged"},
        {"cut short", [](std::string& b) { b.resize(3000); }, "its sector table is damaged"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        c.damage(bad);
        EXPECT_EQ(WorkbookFileFault(bad), c.fault);
        const std::string path = dir.File("bad.xls");
        test::WriteFileBytes(path, bad);
        auto service = VeltDBServiceFactory::create(WorkbookConnectionText(path));
        // Open has to throw, so returning from it is the failure. The error carries the code for
        // opening and names the file, and the service must not count as open afterwards.
        try {
            service->Open();
            ADD_FAILURE() << "opened";
        } catch (const CDBServiceError& e) {
            EXPECT_EQ(e.m_nCode, DBS_OPEN);
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        }
        EXPECT_FALSE(service->IsOpen());
    }
}

TEST(WorksheetRange, ColumnLettersGoAsFarAsASheetAndReadBack)
{
    using namespace VeltDBServiceNs;
    // Names grow by a letter after 26, after 26 + 676 = 702 and after 702 + 17576 = 18278 columns,
    // so the table holds the columns on both sides of these steps. For 799: 799 - 702 = 97 = 3 *
    // 26 + 19, which gives A, D, T.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "A"},       {25, "Z"},       {26, "AA"},     {51, "AZ"},   {52, "BA"},
        {701, "ZZ"},    {702, "AAA"},    {799, "ADT"},   {999, "ALL"}, {16383, "XFD"},
        {18277, "ZZZ"}, {18278, "AAAA"}, {65535, "CRXP"}};
    for (const auto& [col, letters] : cases) {
        SCOPED_TRACE(letters);
        EXPECT_EQ(ColumnLetters(col), letters);
        const std::string text = std::string(letters) + "3:" + letters + "4";
        // -1 is no index, so a parser that returned true without writing its results would be
        // noticed.
        int32_t r0 = -1, c0 = -1, r1 = -1, c1 = -1;
        ASSERT_TRUE(ParseRangeText(text, r0, c0, r1, c1));
        EXPECT_EQ(c0, col);
        EXPECT_EQ(c1, col);
        EXPECT_EQ(RangeText(r0, c0, r1, c1), text);
    }
    // Every column up to the last reads back from its letters.
    for (int32_t col = 0; col <= kLastColumn; ++col) {
        int32_t r0 = 0, c0 = 0, r1 = 0, c1 = 0;
        const std::string text = RangeText(0, col, 0, col);
        if (!ParseRangeText(text, r0, c0, r1, c1) || c0 != col || c1 != col) {
            // Stopping at the first mismatch keeps one broken conversion from flooding the report
            // with a failure for column after column.
            ADD_FAILURE() << text;
            break;
        }
    }
}

// Raw BIFF2 worksheets made byte by byte.
std::string Biff2Record(uint16_t id, const std::string& body)
{
    // A record is its identifier and the length of its body, 16 bits each with the low byte first,
    // and then the body. The brace list builds the string character by character, so zero bytes
    // are kept. The body has to stay below 65536 bytes for its length to fit.
    std::string s{char(id & 0xFF), char(id >> 8), char(body.size() & 0xFF), char(body.size() >> 8)};
    return s + body;
}

std::string Biff2Cell(uint16_t row, uint16_t col)
{
    // Seven bytes start a cell record: row, column and three attribute bytes left at zero.
    return std::string{char(row & 0xFF), char(row >> 8), char(col & 0xFF), char(col >> 8), 0, 0, 0};
}

std::string Biff2Number(uint16_t row, uint16_t col, double v)
{
    char b[8];
    // The double is copied in the machine's own byte order, which is the file's order on a
    // little-endian machine. The finished record takes 4 + 7 + 8 = 19 bytes.
    std::memcpy(b, &v, 8);
    return Biff2Record(0x0003, Biff2Cell(row, col) + std::string(b, 8));
}

std::string Biff2Label(uint16_t row, uint16_t col, const std::string& text)
{
    // A single byte holds the length, so a text may have at most 255 characters.
    return Biff2Record(0x0004, Biff2Cell(row, col) + char(text.size()) + text);
}

std::string Biff2Sheet(const std::string& cells)
{
    // The explicit length 4 keeps the zero bytes, which would end a plain literal. The opening
    // record takes 8 bytes and the closing one 4, so a sheet of two numbers has 8 + 2 * 19 + 4 =
    // 50 bytes, the size the question below has to quote.
    return Biff2Record(0x0009, std::string("\x02\x00\x10\x00", 4)) + cells + Biff2Record(0x000A, "");
}

/// Counts what an import puts, without keeping it.
class CCountingTarget : public ie_test::CRecordingTarget {
public:
    // The comma expression counts the cell and then reports success. Keeping a text per cell would
    // build over a million strings in the largest import below.
    bool PutValue(int32_t, int32_t, double) override { return ++values, true; }
    bool PutBlank(int32_t, int32_t) override { return ++blanks, true; }
    int64_t values = 0, blanks = 0;
};

// A sheet is as large as its cells; a range that makes a table far larger than the file it comes
// from is imported only after the user says Yes.
TEST(WorksheetImport, ATableFarLargerThanItsFileIsAskedAboutFirst)
{
    test::TempDir dir;
    struct Case {
        const char* what;
        std::string sheet;
        int answer; // 0: no question is asked
        int32_t result;
        const char* question;
        int64_t values, blanks;
    };
    // The farthest number sets the size: row 65535 and column 666 make 65536 x 667, about 43.7
    // million cells. After the Yes, 1101 x 1000 cells hold two numbers and leave 1100998 blanks.
    // In the last case the blank record at row 65536 does not stretch the 2 x 2 table, so two
    // blanks are put and nothing is asked.
    const Case cases[] = {
        {"A1 and row 65536 in 50 bytes, No", Biff2Sheet(Biff2Number(0, 0, 1) + Biff2Number(65535, 666, 2)),
         plat::IDNO, IMPEXP_NOTHING, "a table of 65536 rows and 667 columns", 0, 0},
        {"1101 x 1000 in 50 bytes, Yes", Biff2Sheet(Biff2Number(0, 0, 1) + Biff2Number(1100, 999, 2)),
         plat::IDYES, IMPEXP_OK, "a table of 1101 rows and 1000 columns", 2, 1101 * 1000 - 2},
        {"10 x 10, not asked", Biff2Sheet(Biff2Number(0, 0, 1) + Biff2Number(9, 9, 2)), 0, IMPEXP_OK, nullptr,
         2, 98},
        {"blank cells are no part of the size",
         Biff2Sheet(Biff2Number(0, 0, 1) + Biff2Number(1, 1, 2) + Biff2Record(0x0001, Biff2Cell(65535, 255))),
         0, IMPEXP_OK, nullptr, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("far.xls");
        test::WriteFileBytes(path, c.sheet);
        test::ScriptedHooks hooks;
        // The answer has to be queued before the import, because the box comes up inside
        // DoImportFile. Where no box is expected, none is queued.
        if (c.answer)
            hooks.AnswerNextBox(c.answer);
        CBiffImpExpHandler h;
        h.DirectChooser().m_bSamNames = h.DirectChooser().m_bVarNames = false;
        CCountingTarget target;
        EXPECT_EQ(h.DoImportFile(path, &target), c.result);
        if (c.question) {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            EXPECT_NE(hooks.boxes[0].text.find(c.question), std::string::npos) << hooks.boxes[0].text;
            EXPECT_NE(hooks.boxes[0].text.find(path + " of 50 bytes"), std::string::npos)
                << hooks.boxes[0].text;
            // Buttons and default button share one number, so masks pick them out. With the second
            // button as the default, pressing Enter declines.
            EXPECT_EQ(hooks.boxes[0].type & plat::MB_TYPEMASK, unsigned(plat::MB_YESNO));
            EXPECT_EQ(hooks.boxes[0].type & plat::MB_DEFMASK, unsigned(plat::MB_DEFBUTTON2)); // No
        } else {
            EXPECT_TRUE(hooks.boxes.empty());
        }
        if (c.result != IMPEXP_OK) {
            EXPECT_EQ(target.canImportCalls, 0); // a No changes nothing
            EXPECT_FALSE(target.m_bImportStarted);
        }
        EXPECT_EQ(target.values, c.values);
        EXPECT_EQ(target.blanks, c.blanks);
    }
}

// A sheet of 1000 columns: every column is named, imported and typed back as a range.
TEST(WorksheetImport, ASheetWiderThan702ColumnsImportsWhole)
{
    std::string cells;
    // The name and the value both depend on the column, so a shifted column shows in either row:
    // index 999 holds N1000 and 999.5.
    for (uint16_t c = 0; c < 1000; ++c)
        cells += Biff2Label(0, c, "N" + std::to_string(c + 1)) + Biff2Number(1, c, c + 0.5);
    test::TempDir dir;
    const std::string path = dir.File("wide.xls");
    test::WriteFileBytes(path, Biff2Sheet(cells));
    {
        test::ScriptedHooks hooks;
        ie_test::CRecordingTarget target;
        CImportWorksheetModel dlg(path, &target);
        dlg.Initialize();
        EXPECT_EQ(dlg.GetSheetCols(), 1000);
        // Taking off column A and row 1 for the names leaves B2 to ALL2; ALL is index 999, the
        // last of the 1000 columns.
        EXPECT_EQ(dlg.GetDataText(), "B2:ALL2");
        EXPECT_EQ(dlg.GetVarNamesText(), "B1:ALL1");
    }
    struct Case {
        const char* data;
        const char* vars;
        int32_t nCols;
    };
    // The second case takes 800 of the 1000 columns: ADT is index 799, so a range may end inside
    // the sheet and still beyond ZZ, which is index 701.
    for (const Case& c : {Case{"A2:ALL2", "A1:ALL1", 1000}, Case{"A2:ADT2", "A1:ADT1", 800}}) {
        SCOPED_TRACE(c.data);
        test::ScriptedHooks hooks;
        CBiffImpExpHandler h;
        auto& ch = h.DirectChooser();
        // Column A holds data in these cases, so sample names are switched off while the other two
        // ranges are typed.
        ch.m_bSamNames = false;
        ch.m_bSetData = ch.m_bSetVarNames = true;
        ch.m_sData = c.data;
        ch.m_sVarNames = c.vars;
        ie_test::CRecordingTarget target;
        ASSERT_EQ(h.DoImportFile(path, &target), IMPEXP_OK);
        EXPECT_TRUE(hooks.boxes.empty());
        EXPECT_EQ(target.data, CCellRange(1, 1, 0, c.nCols - 1));
        // The names come before the values. With 1000 columns, calls 0 to 999 are names and 1000
        // to 1999 are values, so index 999 is "vnT 0 999 N1000" and the last call is "V 1 999
        // 999.5".
        ASSERT_EQ(target.calls.size(), size_t(2 * c.nCols));
        EXPECT_EQ(target.calls[size_t(c.nCols - 1)],
                  "vnT 0 " + std::to_string(c.nCols - 1) + " N" + std::to_string(c.nCols));
        EXPECT_EQ(target.calls.back(),
                  "V 1 " + std::to_string(c.nCols - 1) + " " + std::to_string(c.nCols - 1) + ".5");
    }
}

/// The reference lines of xls_kinds_xlrd.txt for one file tag: (sheet, row, col) -> "n 1.5" or "t text".
std::map<std::tuple<std::string, int, int>, std::string> KindsReference(const std::string& tag)
{
    std::map<std::tuple<std::string, int, int>, std::string> out;
    std::ifstream in(kData + "xls_kinds_xlrd.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        std::string file, sheet, kind, value;
        int r = 0, c = 0;
        ls >> file >> sheet >> r >> c >> kind;
        std::getline(ls, value);
        // One list serves several workbooks; the tag at the start of a line picks those of the
        // wanted file.
        if (file != tag)
            continue;
        value = value.substr(1);
        // The list has one cell per line, so a line break inside a text is written there as a
        // backslash and an n. Each replacement shortens the text, so the loop comes to an end.
        for (size_t p; (p = value.find("\\n")) != std::string::npos;)
            value.replace(p, 2, "\n");
        // The sheet name is read as one word, so the list writes an underscore where the name has
        // a space.
        for (char& ch : sheet)
            ch = ch == '_' ? ' ' : ch;
        out[{sheet, r, c}] = kind + " " + value;
    }
    return out;
}

// Every kind of cell as xlrd reads the workbooks xlwt wrote: numbers, 8- and 16-bit texts, shared
// texts that run on over CONTINUE records, truth values, error values, dates, times and date-times
// by their formats (also in the 1904 date system), 256 columns and a hidden sheet.
TEST(WorkbookReader, CellsOfEveryKindAgreeWithXlrd)
{
    using namespace VeltDBServiceNs;
    for (const auto& [file, tag] : {std::pair<std::string, std::string>{"xls_kinds.xls", "kinds"},
                                    std::pair<std::string, std::string>{"xls_kinds_1904.xls", "1904"}}) {
        SCOPED_TRACE(file);
        const auto ref = KindsReference(tag);
        ASSERT_FALSE(ref.empty());
        std::map<std::string, std::pair<int, int>> sizes;
        // The expected size is one past the farthest row and column listed for the sheet: a last
        // cell at row 3, column 2 means 4 rows and 3 columns.
        for (const auto& [key, value] : ref) {
            auto& sz = sizes[std::get<0>(key)];
            sz.first = std::max(sz.first, std::get<1>(key) + 1);
            sz.second = std::max(sz.second, std::get<2>(key) + 1);
        }
        auto s = VeltDBServiceFactory::create(WorkbookConnectionText(kData + file));
        s->Open();
        std::vector<std::string> names;
        s->GetSheetNames(&names);
        std::vector<std::string> expected;
        // The service puts a name with a space in single quotes, the $ inside them, while the
        // query further down takes the same name without quotes.
        for (const auto& [name, size] : sizes)
            expected.push_back(name.find(' ') == std::string::npos ? name + "$" : "'" + name + "$'");
        // The map yields names alphabetically, not in workbook order, so both lists are sorted;
        // the order of the sheets is not checked here.
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
        int nCells = 0;
        for (const auto& [name, size] : sizes) {
            SCOPED_TRACE(name);
            s->ExecuteQuery(WorkbookQuery(name + "$", nullptr));
            int rows = 0, cols = 0;
            s->GetNumRows(&rows);
            s->GetNumCols(&cols);
            EXPECT_EQ(rows, size.first);
            EXPECT_EQ(cols, size.second);
            std::vector<std::string> v;
            s->GetValues(0, rows - 1, 0, cols - 1, &v);
            // The loop below indexes this list directly as r * cols + c, so a wrong length has to
            // stop the case first.
            ASSERT_EQ(v.size(), size_t(rows) * size_t(cols));
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    const std::string& mine = v[size_t(r) * size_t(cols) + size_t(c)];
                    const auto it = ref.find({name, r, c});
                    if (it == ref.end()) {
                        EXPECT_EQ(mine, "") << r << "," << c;
                        continue;
                    }
                    ++nCells;
                    const std::string& x = it->second;
                    if (x[0] == 'n') {
                        double d = 0;
                        ASSERT_TRUE(IsNumber(mine, &d)) << r << "," << c << " " << mine;
                        // No tolerance here: a number handed over as text has to read back as
                        // exactly the double the reference gives.
                        EXPECT_EQ(d, std::stod(x.substr(2))) << r << "," << c;
                    } else {
                        EXPECT_EQ(mine, x.substr(2)) << r << "," << c;
                    }
                }
        }
        // The loops walk the sheets and not the list, so the equal counts show that no reference
        // cell was passed over.
        EXPECT_EQ(nCells, int(ref.size()));
    }
}

/// The cells an import of the file puts, or the message it shows (and the box's buttons).
std::vector<std::string> ImportCalls(const std::string& path, int32_t& result, std::string& message,
                                     unsigned* pButtons = nullptr)
{
    test::ScriptedHooks hooks;
    CBiffImpExpHandler h;
    ie_test::CRecordingTarget target;
    result = h.DoImportFile(path, &target);
    // If several boxes came up, the last one is returned; no box gives an empty message.
    message = hooks.boxes.empty() ? "" : hooks.boxes.back().text;
    // ~0u stands for no box, a value that cannot come out of the button mask.
    if (pButtons)
        *pButtons = hooks.boxes.empty() ? ~0u : hooks.boxes.back().type & plat::MB_TYPEMASK;
    return target.calls;
}

// Workbooks damaged where the reader of the old service trusted them (the first crashed the
// program, the others read outside its buffers): the cells come in as the workbook holds them, or
// the file is refused with a message naming it and what is wrong, in a box with OK alone (trying
// again would meet the same bytes).
TEST(WorksheetImport, DamagedWorkbooksAreReadOrRefusedNamingTheFile)
{
    int32_t result = 0;
    std::string message;
    // The undamaged workbook supplies the cells to compare with. It must have imported and put
    // something, or an import that put nothing could pass as equal.
    const auto good = ImportCalls(kData + "xls_formulas.xls", result, message);
    ASSERT_EQ(result, IMPEXP_OK);
    ASSERT_FALSE(good.empty());
    struct Case {
        const char* file;
        const char* fault; // nullptr: read as the undamaged workbook
    };
    const Case cases[] = {
        {"xls_damaged_dimensions.xls",
         nullptr}, // a second, wrong DIMENSIONS record: sizes come from the cells
        {"xls_damaged_sst.xls", "cannot be read: it is damaged at A6: the cell names shared text 11 of a "
                                "workbook that has 10"},
        {"xls_damaged_format.xls", "is not a readable workbook: a number format of the workbook is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = kData + c.file;
        unsigned buttons = 0;
        const auto calls = ImportCalls(path, result, message, &buttons);
        if (!c.fault) {
            EXPECT_EQ(result, IMPEXP_OK);
            EXPECT_EQ(message, "");
            EXPECT_EQ(calls, good);
            continue;
        }
        EXPECT_EQ(result, IMPEXP_FAILED);
        // No cell reaches the target before the damage is found, even where it sits in a single
        // cell such as A6, so no half-imported sheet is left behind.
        EXPECT_TRUE(calls.empty());
        // Searching backwards from position 0 can match just at the start, so this tests for a
        // prefix.
        EXPECT_EQ(message.rfind("Failed to access file " + path + "\n", 0), 0u) << message;
        EXPECT_NE(message.find("'" + path + "' " + c.fault), std::string::npos) << message;
        // The closing text has 23 characters: two line breaks and the 21 of "Importing
        // interrupted".
        EXPECT_EQ(message.substr(message.size() - 23), "\n\nImporting interrupted");
        EXPECT_EQ(buttons, unsigned(plat::MB_OK));
    }
}

// A workbook of a later format, an OpenDocument spreadsheet or a workbook of an Excel version before
// 5.0 is named as such, the first two with the way to save them in the format that is read, in a
// box of its own with OK: nothing to retry.
TEST(WorksheetImport, WorkbooksOfFormatsNotReadSayWhatTheyAreWithOKOnly)
{
    test::TempDir dir;
    // The explicit length 8 keeps the zero bytes of the literal. The signature and the name of the
    // first entry are enough to tell the formats apart, so no complete archive is built.
    const std::string zip("PK\x03\x04\x14\x00\x00\x00", 8);
    std::string old = test::ReadFileBytes(kData + "xls_records.xls");
    // The workbook stream starts at offset 512 and a record's identifier and length take four
    // bytes, so the version sits at 516; the bytes 00 04 read as 0x0400.
    old[512 + 4] = 0x00; // the globals' BOF says version 4.0
    old[512 + 5] = 0x04;
    const std::tuple<std::string, const char*, bool> cases[] = {
        {zip + "[Content_Types].xml",
         "it is a workbook of Excel 2007 or later (.xlsx). Only the older Excel format (.xls, Excel 97-2003) "
         "is "
         "read: save the workbook in that format (in Excel File > Save As with the type \"Excel 97-2003 "
         "Workbook "
         "(.xls)\") and import that file",
         true},
        {zip + "mimetypeapplication/vnd.oasis.opendocument.spreadsheet",
         "it is an OpenDocument spreadsheet (.ods). Only the older Excel format (.xls, Excel 97-2003) is "
         "read: "
         "save the sheet in that format (in LibreOffice Calc File > Save As with the type \"Excel 97-2003 "
         "(.xls)\") and import that file",
         true},
        {old, "it is of an Excel version before 5.0, which is not read", false},
    };
    for (const auto& [bytes, text, bSaveAs] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(VeltDBServiceNs::WorkbookFileFault(bytes), text);
        // The old workbook also gets the .xlsx name, so the verdict has to come from the bytes and
        // not from the extension.
        const std::string path = dir.File("book.xlsx");
        test::WriteFileBytes(path, bytes);
        test::ScriptedHooks hooks;
        CBiffImpExpHandler h;
        ie_test::CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(path, &target), IMPEXP_FAILED);
        EXPECT_TRUE(target.calls.empty());
        EXPECT_EQ(target.canImportCalls, 0);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, "The file '" + path + "' cannot be imported: " + text);
        // The complete type is compared, without a mask, so a Retry button or another icon would
        // fail here.
        EXPECT_EQ(hooks.boxes[0].type, unsigned(plat::MB_OK | plat::MB_ICONINFORMATION));
        EXPECT_EQ(hooks.boxes[0].text.find("Save As") != std::string::npos, bSaveAs);
    }
}

// Date cells that cannot be kept (more dates than a variable takes levels) are named as dates in
// the message that counts the values replaced with missing, after a spreadsheet program's
// workbook: a new table that no one watches, and the table of a user who answered that texts
// become levels; texts that are no dates get the message as before.
TEST(WorksheetImport, DateCellsReplacedWithMissingAreNamedAsDates)
{
    RegisterDataTableClasses();
    const std::string kLost =
        "30 imported value(s) could not be stored (out of range or not a valid level) and "
        "were replaced with missing.";
    // This piece begins with the bracket that closes the example date, so it has to follow
    // directly on "such as" and a date.
    const std::string kWhy =
        "), which a data table takes only as levels: to import them as numbers, give their "
        "cells a number format where they come from.";
    const std::string kDates = " 30 of them are dates or times (such as 2023-01-02" + kWhy;
    const std::string kSurplus =
        "Some of your variable(s) are receiving more than 20 levels.\nSome values will "
        "be replaced with missing\n\n10 value(s) were replaced with missing.";
    struct Case {
        const char* file;
        const char* data; // of the sheet "Late": names in row 41, 30 samples below
        bool bLevels;     // the user's target, texts answered as levels; else a new table of its own
        std::string message;
    };
    // A new table keeps none of the 30 dates, so the example is the first one, 2023-01-02. With
    // texts taken as levels, 20 fit and 30 - 20 = 10 are lost, and the example is then 2023-05-22.
    // Adding the neighbouring columns B and D leaves both counts at 30.
    const Case cases[] = {
        {"xls_gnumeric.xls", "C42:C71", false, kLost + kDates},
        {"xls_libreoffice.xls", "C42:C71", false, kLost + kDates},
        {"xls_gnumeric.xls", "B42:D71", false, kLost + kDates},
        {"xls_gnumeric.xls", "C42:C71", true,
         kSurplus + " 10 of them are dates or times (such as 2023-05-22" + kWhy},
        {"xls_gnumeric.xls", "A42:A71", false, kLost}, // sample names: texts, no dates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.data + (c.bLevels ? " levels" : ""));
        test::ScriptedHooks hooks;
        CBiffImpExpHandler h;
        auto& ch = h.DirectChooser();
        ch.m_sSheet = "Late$";
        ch.m_bSetData = ch.m_bSetSamNames = ch.m_bSetVarNames = true;
        ch.m_sData = c.data;
        // The table is declared before the target, which gets a bare pointer to it: at the end of
        // the block the target is destroyed first and does not outlive its table.
        std::unique_ptr<CRawData> table;
        std::unique_ptr<CImportInterface> target;
        std::optional<ie_test::STextsAnsweredAsLevels> levels;
        if (c.bLevels) {
            // The answer has to be in place before the import asks its question. It is held in an
            // optional so that it can be ended right after the import.
            levels.emplace();
            table = std::make_unique<CRawData>();
            table->Initialize();
            target = std::make_unique<CRawDataImpInterface>(IMPORT_FILE, table.get(), nullptr, 0);
        } else {
            target = std::make_unique<CTableImportTarget>();
        }
        // Values replaced with missing do not make the import fail: it returns OK, and the loss is
        // told in a single box.
        EXPECT_EQ(h.DoImportFile(kData + c.file, target.get()), IMPEXP_OK);
        levels.reset();
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].text, c.message);
    }
}

} // namespace
