// Spreadsheet files imported by cell range: range texts, the number test, the dialog's default
// ranges and checks, the cells against what xlrd reads from the same workbook, raw BIFF files and
// the failures.

#include "impexp/WorksheetImport.h"
#include "ImpExpSupport.h"
#include "impexp/Biff.h"
#include "impexp/Lotus.h"
#include "platform/File.h"
#include "platform/dbservice/XlsFormulaCells.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

const std::string kData = std::string(VELTRANE_SOURCE_DIR) + "/tests/impexp/data/";
const std::string kBook = kData + "xls_range.xls";

struct SRangeCase {
    const char* text;
    bool ok;
    int32_t r0 = 0, r1 = 0, c0 = 0, c1 = 0;
};

TEST(WorksheetRange, RangeTextsParseStrictlyAndPrintBack)
{
    const SRangeCase cases[] = {
        {"B2:D10", true, 1, 9, 1, 3},
        {"AB3:AC7", true, 2, 6, 27, 28},
        {"a1:a1", true, 0, 0, 0, 0},
        {"AA1:ZZ65536", true, 0, 65535, 26, 701},
        {"A1", false, 0, 0, 0, 0},
        {"A0:B2", false, 0, 0, 0, 0},  // rows count from 1
        {"A1:B2x", false, 0, 0, 0, 0}, // trailing text
        {"A1:B2 ", false, 0, 0, 0, 0},
        {" A1:B2", false, 0, 0, 0, 0},
        {"ABC1:B2", false, 0, 0, 0, 0}, // three letters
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
            EXPECT_EQ(r.m_nLastSheet, r.m_nFirstSheet - 1);
            continue;
        }
        EXPECT_FALSE(r.IsEmpty());
        EXPECT_EQ(r, CCellRange(c.r0, c.r1, c.c0, c.c1, 0, 0));
        CCellRange again;
        ASSERT_TRUE(ParseRange(&again, RangeToText(r).c_str()));
        EXPECT_EQ(again, r);
    }
    EXPECT_EQ(RangeToText(CCellRange(2, 6, 27, 28)), "AB3:AC7");
    EXPECT_EQ(WorkbookQuery("Sheet1$", nullptr), "select * from [Sheet1$]");
    const CCellRange r(1, 19, 0, 0);
    EXPECT_EQ(WorkbookQuery("Sheet1$", &r), "select * from [Sheet1$A2:A20]");
}

TEST(WorksheetRange, NumbersAreWholeDecimalTextsReadWithoutLocale)
{
    const std::pair<const char*, double> yes[] = {{"1.5E3", 1500}, {"-2", -2},      {" 0.25 ", 0.25},
                                                  {"+7", 7},       {"1e-3", 0.001}, {".5", 0.5}};
    for (auto [t, v] : yes) {
        double d = 0;
        EXPECT_TRUE(IsNumber(t, &d)) << t;
        EXPECT_DOUBLE_EQ(d, v) << t;
    }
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
    ASSERT_EQ(dlg.GetSheets(), (std::vector<std::string>{"Sheet1$", "My Sheet$", "Shifted$"}));
    EXPECT_EQ(dlg.GetSheetRows(), 10);
    EXPECT_EQ(dlg.GetSheetCols(), 4);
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
    EXPECT_EQ(target.data, CCellRange(1, 9, 1, 3));
    EXPECT_EQ(target.samNames, CCellRange(1, 9, 0, 0));
    EXPECT_EQ(target.varNames, CCellRange(0, 0, 1, 3));
    const auto ref = XlrdCells();
    std::map<std::pair<int, int>, std::string> got;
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
            if (r == 0 && c == 0)
                continue;
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            auto it = ref.find({"Sheet1", r, c});
            const std::string prefix = r == 0 ? "vn" : (c == 0 ? "sn" : "");
            if (it == ref.end()) {
                EXPECT_EQ(got[std::make_pair(r, c)], "E"); // the empty cell
                continue;
            }
            const std::string& x = it->second;
            if (x == "t 1.5E3")
                EXPECT_EQ(got[std::make_pair(r, c)], "V 1500");
            else if (x[0] == 't')
                EXPECT_EQ(got[std::make_pair(r, c)], prefix + "T" + x.substr(1));
            else
                EXPECT_EQ(got[std::make_pair(r, c)], "V" + x.substr(1));
        }
    EXPECT_EQ(got[std::make_pair(3, 2)], "T 3abc");
    EXPECT_EQ(got[std::make_pair(5, 3)], "T 12abc");
    EXPECT_FALSE(target.m_bImportStarted);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST(WorksheetImport, RangesTypedByTheUserAndTheirFailures)
{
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
    ch.m_bSamNames = ch.m_bVarNames = false;
    ie_test::CRecordingTarget target;
    ASSERT_EQ(h.DoImportFile(kBook, &target), IMPEXP_OK);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"V 0 0 1", "E 0 1", "E 1 0", "T 1 1 x"}));

    ie_test::CRecordingTarget refusing;
    refusing.refuse = true;
    EXPECT_EQ(h.DoImportFile(kBook, &refusing), IMPEXP_NOTHING); // the dialog stays open: cancel
    EXPECT_TRUE(refusing.calls.empty());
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
        h.DirectChooser().m_bSamNames = h.DirectChooser().m_bVarNames = false;
        ie_test::CRecordingTarget viaFile;
        ASSERT_EQ(h.DoImportFile(kData + f, &viaFile), IMPEXP_OK);
        // the same stream pasted gives the same cells (the stream's first cell is at A1)
        plat::CFile file(kData + f, plat::CFile::modeRead);
        ie_test::CRecordingTarget viaPaste(IMPORT_PASTE);
        h.DoImportClipboard(&file, &viaPaste);
        std::vector<std::string> a, b;
        for (const auto& s : viaFile.calls)
            if (s[0] != 'E')
                a.push_back(s);
        for (const auto& s : viaPaste.calls)
            if (s[0] != 'E')
                b.push_back(s);
        EXPECT_EQ(a, b);
        EXPECT_FALSE(a.empty());
    }
}

TEST(WorksheetImport, FilesThatAreNoWorkbookFailWithAMessageAndNothingStarted)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.path() / "x.xls", "not a workbook at all");
    std::filesystem::create_directory(dir.path() / "folder.xls");
    for (const std::string& path : {dir.File("x.xls"), dir.File("missing.xls"), dir.File("folder.xls")}) {
        test::ScriptedHooks hooks;
        CBiffImpExpHandler h;
        ie_test::CRecordingTarget target;
        EXPECT_EQ(h.DoImportFile(path, &target), IMPEXP_FAILED);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_NE(hooks.boxes[0].text.find("Importing interrupted"), std::string::npos);
        EXPECT_EQ(target.canImportCalls, 0);
    }
}

/// Fails at the first value it receives.
class CThrowingTarget : public ie_test::CRecordingTarget {
public:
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
        value = value.substr(1);
        if (r == 0 || c == 0)
            continue;
        SCOPED_TRACE(line);
        const std::string& mine = got[std::make_pair(r, c)];
        nFormulas += c >= 2;
        if (kind == "e") {
            EXPECT_EQ(mine, "E");
        } else if (kind == "t") {
            EXPECT_EQ(mine, "T " + value);
        } else {
            ASSERT_EQ(mine.substr(0, 2), "V ");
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
    EXPECT_EQ(f.at({1, 2}), "2.5");
    EXPECT_EQ(f.at({1, 4}), "S1-x");
    EXPECT_EQ(f.at({3, 5}), "1");
    EXPECT_EQ(f.count({2, 6}), 0u);
    // Cut, with a sector chain pointing past the end or at itself: nothing, and no read outside.
    std::string loop = bytes;
    loop[0x30] = loop[0x31] = loop[0x32] = loop[0x33] = '\x7F';
    for (const std::string& damaged : {bytes.substr(0, 511), bytes.substr(0, 1024),
                                       bytes.substr(0, bytes.size() / 2), loop, std::string(600, '\0')})
        EXPECT_TRUE(ReadFormulaResults(damaged).empty()) << damaged.size();
}

TEST(WorksheetService, QueriesAreOnlyTheTwoFormsAndNameRealSheets)
{
    using namespace VeltDBServiceNs;
    SQuery q;
    EXPECT_TRUE(ParseQuery("select * from [My Sheet$B2:C3]", q));
    EXPECT_EQ(q.sSheet, "My Sheet$");
    EXPECT_TRUE(q.bRange);
    EXPECT_EQ(q.c1, 2);
    EXPECT_TRUE(ParseQuery("SELECT * FROM Sheet1$", q));
    EXPECT_FALSE(q.bRange);
    for (const char* bad : {"select * from [Sheet1$A1]", "delete from [Sheet1$]", "select a from [Sheet1$]",
                            "select * from [Sheet1$A1:B2", "select * from "})
        EXPECT_FALSE(ParseQuery(bad, q)) << bad;
    auto s = VeltDBServiceFactory::create(WorkbookConnectionText(kBook));
    s->Open();
    EXPECT_THROW(s->ExecuteQuery("select * from [Nope$]"), CDBServiceError);
    EXPECT_THROW(s->ExecuteQuery("select * from [Sheet1$A1]"), CDBServiceError);
    s->ExecuteQuery("select * from [Sheet1$C9:E12]");
    int rows = 0, cols = 0;
    s->GetNumRows(&rows);
    s->GetNumCols(&cols);
    EXPECT_EQ(rows, 2); // rows stop at the sheet's last row, columns do not
    EXPECT_EQ(cols, 3);
    std::vector<std::string> v;
    s->GetValues(0, 1, 0, 2, &v);
    EXPECT_EQ(v, (std::vector<std::string>{"81.5", "82.5", "", "91.5", "92.5", ""}));
}

// A workbook file whose tables or sizes are damaged is refused before the library walks it.
TEST(WorksheetService, DamagedCompoundFilesAreRefusedBeforeTheLibraryReads)
{
    using namespace VeltDBServiceNs;
    std::ifstream in(kBook, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(good.size(), 5632u);
    EXPECT_EQ(WorkbookFileFault(good), "");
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
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* fault;
    };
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

} // namespace
