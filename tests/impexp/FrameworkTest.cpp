// The exchange framework: cell ranges, the import interface's base operations, the error texts,
// the handler tables, the clipboard search and the export walk of a table.

#include "ImpExpSupport.h"

#include "base/CodeTexts.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "base/ProgressIndicator.h"
#include "impexp/ImpExpHandler.h"
#include "impexp/TableImportTarget.h"
#include "numeric/FloatArray.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace ie_test;

TEST(CellRange, CountsAndEmptiness)
{
    CCellRange empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetNumCells(), 0);
    // The arguments are pairs of first and last index, both included, rows before columns: 0 to 4
    // is 5 rows, 0 to 2 is 3 columns and 0 to 0 is one plane, so 5 x 3 x 1 = 15 cells.
    CCellRange r(0, 4, 0, 2, 0, 0);
    EXPECT_FALSE(r.IsEmpty());
    EXPECT_EQ(r.GetNumCells(), 15);
    EXPECT_EQ(r.GetMaxDimension(), 5);
    CCellRange copy = r;
    EXPECT_EQ(copy, r);
    copy.SetEmpty();
    EXPECT_EQ(copy, CCellRange());
    // More cells than 32 bits hold.
    CCellRange big(0, 99999, 0, 99999, 0, 0);
    // 100000 x 100000 is 10^10, while 32 unsigned bits end near 4.29 x 10^9, so the product has to
    // be formed in 64 bits.
    EXPECT_EQ(big.GetNumCells(), int64_t(10000000000));
}

// A clipboard block has a size but no position, so it is placed at the origin. The size gives
// columns first: {3, 5} is 3 columns and 5 rows, thus rows 0 to 4 and columns 0 to 2.
TEST(ImportInterface, CanImportClipboardPlacesTheBlockByMode)
{
    struct Case {
        int32_t mode;
        bool data, varNames, samNames;
    };
    for (const Case& c :
         {Case{IMPORT_PASTE, true, false, false}, Case{IMPORT_DROP, true, false, false},
          Case{IMPORT_DROP_VARNAMES, false, true, false}, Case{IMPORT_DROP_SAMNAMES, false, false, true}}) {
        CRecordingTarget t(c.mode);
        EXPECT_TRUE(t.CanImportClipboard(CSize{3, 5}));
        const CCellRange block(0, 4, 0, 2, 0, 0);
        // The two ranges the mode does not choose are compared with an empty range, so a block
        // placed in more than one of them fails the test.
        EXPECT_EQ(t.data, c.data ? block : CCellRange()) << c.mode;
        EXPECT_EQ(t.varNames, c.varNames ? block : CCellRange()) << c.mode;
        EXPECT_EQ(t.samNames, c.samNames ? block : CCellRange()) << c.mode;
    }
}

TEST(ImportInterface, InitAndExitImport)
{
    test::ScriptedHooks hooks;
    hooks.hasMainWindow = true;
    CRecordingTarget t(IMPORT_DROP_SAMNAMES);
    // The focus stays on the data until InitImport derives it from the mode, here the sample
    // names.
    EXPECT_EQ(t.m_nFocus, FOCUS_DATA);
    EXPECT_EQ(t.GetSourceKind(), SOURCE_KIND_NONE);
    t.InitImport();
    EXPECT_TRUE(t.m_bImportStarted);
    EXPECT_EQ(t.m_nFocus, FOCUS_SAMNAMES);
    ASSERT_NE(t.GetProgressIndicator(), nullptr);
    EXPECT_EQ(t.GetProgressIndicator()->GetNumTotalTicks(), 1); // empty data range: one tick
    EXPECT_EQ(hooks.progressLabels.front(), "Dropping");
    EXPECT_THROW(t.InitImport(), CInternErrException); // second start without an end
    // Set by hand, so that ExitImport is tested from a started import whatever the refused second
    // start did to the flag.
    t.m_bImportStarted = true;
    t.ExitImport();
    EXPECT_FALSE(t.m_bImportStarted);
    EXPECT_EQ(t.GetProgressIndicator(), nullptr);
    EXPECT_THROW(t.Set3DModeDefaults(2, 1, 3, 1), CInternErrException);
}

TEST(ImpExpErrorText, Codes)
{
    struct Case {
        int32_t code;
        const char* text;
    };
    const Case cases[] = {
        {3000, "No error occurred"},
        {3001, "No error occurred"},
        {3002, "A general, unspecified error occured"},
        {3003, "The end of file was reached"},
        {3004, "The file data has been corrupted"},
        {3005, "The file data is protected by a password"},
        {3006, "The horizontal range of data is too big"},
        {3007, "The vertical range of data is too big"},
        {3008, "The file could not be written or read"},
        {int32_t(0x80030050u), "File is not a compound document"},
    };
    // One string serves all calls: the text is returned as a pointer and is also left in s, which
    // the loop over the new codes reads.
    std::string s;
    for (const Case& c : cases)
        EXPECT_STREQ(GetImpExpErrorText(c.code, s), c.text) << c.code;
    // Every new code has a text of its own, different from the others.
    std::set<std::string> texts;
    // The codes 3002 to 3012 are 11, so a set of 11 texts means that no two of them share one. A
    // code without its own text would show up by the word "Unknown".
    for (int32_t code = 3002; code <= 3012; ++code) {
        GetImpExpErrorText(code, s);
        EXPECT_EQ(s.find("Unknown"), std::string::npos) << code;
        texts.insert(s);
    }
    EXPECT_EQ(texts.size(), 11u);
    std::string cause2;
    // Code 2 lies outside the exchange codes and is read as the cause of a file exception, so both
    // functions have to give the same text.
    EXPECT_EQ(std::string(GetImpExpErrorText(2, s)), std::string(FileExceptionCause2Str(2, cause2)));
}

// Builds the handler tables before each test and takes them down after it. The hooks are a member,
// so they are in place before SetUp and last until after TearDown.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { CreateImpExpHandlers(); }
    void TearDown() override { DestroyImpExpHandlers(); }
    test::ScriptedHooks hooks;
};

TEST_F(Registry, TablesHaveTheirSizesAndPositions)
{
    // The tables carry no length; a null pointer ends them, and this counts the entries before it.
    auto count = [](CImpExpHandler* const* t) {
        int n = 0;
        while (t[n])
            ++n;
        return n;
    };
    EXPECT_EQ(count(g_apImportHandlers), 36);
    EXPECT_EQ(count(g_apExportHandlers), 6);
    EXPECT_EQ(count(g_apPasteHandlers), 4);
    EXPECT_EQ(count(g_apCopyHandlers), 4);
    // Paste and copy hold the same classes in the same order, but as separate objects, so a
    // setting made in one does not reach the other.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(g_apPasteHandlers[i], g_apCopyHandlers[i]);
        EXPECT_STREQ(g_apPasteHandlers[i]->GetClassName(), g_apCopyHandlers[i]->GetClassName());
    }
    EXPECT_STREQ(g_apPasteHandlers[0]->GetClassName(), "CVeltEditorImpExpHandler");
    EXPECT_STREQ(g_apPasteHandlers[1]->GetClassName(), "CXlTableImpExpHandler");
    EXPECT_STREQ(g_apPasteHandlers[2]->GetClassName(), "CBiffImpExpHandler");
    EXPECT_STREQ(g_apPasteHandlers[3]->GetClassName(), "CAsciiImpExpHandler");
    // Five entries share this class, so the class name cannot tell them apart; the checks below
    // use their filter or display name.
    for (int i : {0, 9, 30, 33, 34})
        EXPECT_STREQ(g_apImportHandlers[i]->GetClassName(), "CVeltWinImpExpHandler") << i;
    EXPECT_EQ(g_apImportHandlers[30]->m_sImportFilter, "3 Way Prediction Result|*.32D|");
    EXPECT_EQ(g_apImportHandlers[33]->GetDisplayName(), "EMSC Result");
    EXPECT_EQ(g_apImportHandlers[34]->GetDisplayName(), "MCR Result");
    EXPECT_STREQ(g_apImportHandlers[16]->GetClassName(), "CAsciiImpExpHandler");
    EXPECT_EQ(g_apImportHandlers[16]->m_sHandlerName, "Ascii");
    EXPECT_STREQ(g_apImportHandlers[17]->GetClassName(), "CBiffImpExpHandler");
    EXPECT_STREQ(g_apExportHandlers[0]->GetClassName(), "CAsciiImpExpHandler");
    EXPECT_STREQ(g_apExportHandlers[5]->GetClassName(), "CMVACDFImpExpHandler");
    CImpExpHandler* lotus = g_apImportHandlers[18];
    EXPECT_STREQ(lotus->GetClassName(), "CLotusImpExpHandler");
    EXPECT_EQ(lotus->m_sHandlerName, "Lotus123");
    EXPECT_EQ(lotus->m_nImport, 1);
    EXPECT_EQ(lotus->m_nExport, 0);
    // A placeholder: name and filter, flags 0, "Not implemented" and 3001.
    CImpExpHandler* udi = g_apImportHandlers[32];
    EXPECT_STREQ(udi->GetClassName(), "CUDIImpExpHandler");
    EXPECT_EQ(udi->m_nImport, 0);
    EXPECT_EQ(udi->m_nExport, 0);
    // Lets the call go on after the internal error, so that its return code can be checked along
    // with the recorded error.
    hooks.SetContinueOnInternalError(true);
    CRecordingTarget t;
    EXPECT_EQ(udi->DoImportFile("x.udi", &t), IMPEXP_FAILED);
    ASSERT_EQ(hooks.internalErrors.size(), 1u);
    // The placeholder gives up before it asks the target whether it can import.
    EXPECT_EQ(t.canImportCalls, 0);
}

TEST_F(Registry, DestroyClearsEveryEntry)
{
    // TearDown calls this a second time, so destroying tables that are already cleared has to do
    // no harm.
    DestroyImpExpHandlers();
    EXPECT_EQ(g_apImportHandlers[0], nullptr);
    EXPECT_EQ(g_apPasteHandlers[0], nullptr);
}

// A plain test rather than one of the Registry fixture, whose SetUp would have built the tables
// before the failing factory is in place.
TEST(RegistryStartUp, AFailedHandlerFailsStartUpAndLeavesNoTable)
{
    SetHandlerFactory(EHandlerTable::Copy, 2,
                      []() -> std::unique_ptr<CImpExpHandler> { throw std::bad_alloc(); });
    EXPECT_THROW(CreateImpExpHandlers(), std::bad_alloc);
    // The replaced factory outlasts this test, so it is put back here; otherwise the next
    // CreateImpExpHandlers would throw as well. EXPECT_THROW does not leave the test on failure,
    // so this line is reached either way.
    SetHandlerFactory(EHandlerTable::Copy, 2, nullptr);
    EXPECT_EQ(g_apImportHandlers[0], nullptr);
    EXPECT_EQ(g_apExportHandlers[0], nullptr);
    EXPECT_EQ(g_apCopyHandlers[0], nullptr);
}

namespace {

/// A clipboard handler of one format reporting a fixed size.
class CSizedHandler : public CPlaceholderHandler {
public:
    CSizedHandler(CLIPFORMAT cf, CSize size)
        : CPlaceholderHandler("CSizedHandler", "", ""), m_cf(cf), m_size(size)
    {}
    // The format is reported even when the answer is no, so it means something only together with
    // a true result.
    bool CanPaste(const COleDataObject* p, CLIPFORMAT* pcf) override
    {
        *pcf = m_cf;
        return p->IsDataAvailable(m_cf);
    }
    bool GetClipboardSize(plat::CFile* f, CSize* s) override
    {
        char b[2];
        f->Read(b, 2); // moves the file: the search must rewind
        *s = m_size;
        // True even for a size of 0 x 4, so the search has to judge the size itself and not just
        // this result.
        return true;
    }

private:
    CLIPFORMAT m_cf;
    CSize m_size;
};

} // namespace

TEST(FindClipboardHandler, SkipsEmptySizesAndResumesAfterTheFound)
{
    CLIPFORMAT a = RegisterClipboardFormat("TestA"), b = RegisterClipboardFormat("TestB");
    EXPECT_EQ(RegisterClipboardFormat("TestA"), a);
    // h0 and h2 take the same format. Only the size of h0, with no columns, makes the search pass
    // it over.
    CSizedHandler h0(a, CSize{0, 4}), h1(b, CSize{2, 3}), h2(a, CSize{5, 1});
    CImpExpHandler* table[] = {&h0, &h1, &h2, nullptr};
    CMemDataObject data;
    data.SetData(a, "abcdef");
    data.SetData(b, "xyz");
    // The cursor holds the index of the last handler found, and a search begins one behind it; -1
    // therefore starts at entry 0.
    int cursor = -1;
    std::unique_ptr<plat::CFile> file;
    CSize size;
    ASSERT_TRUE(FindClipboardHandler(&data, table, &cursor, &file, &size));
    EXPECT_EQ(cursor, 1); // h0 reported 0 x 4
    EXPECT_EQ(size.cx, 2);
    EXPECT_EQ(size.cy, 3);
    ASSERT_NE(file, nullptr);
    // GetClipboardSize has read two of the three bytes of "xyz", so position 0 shows that the file
    // was rewound for the caller.
    EXPECT_EQ(file->GetPosition(), 0u);
    ASSERT_TRUE(FindClipboardHandler(&data, table, &cursor, &file, &size));
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(size.cx, 5);
    EXPECT_FALSE(FindClipboardHandler(&data, table, &cursor, &file, &size));
    // Index 3 is the null that ends the table. A further search must not step past it, as that
    // would read beyond the array.
    EXPECT_EQ(cursor, 3);
    EXPECT_EQ(file, nullptr);
    EXPECT_FALSE(FindClipboardHandler(&data, table, &cursor, &file, &size)); // stays on the null
    CMemDataObject none;
    cursor = -1;
    EXPECT_FALSE(FindClipboardHandler(&none, table, &cursor, &file, &size));
    EXPECT_EQ(cursor, 3);
}

TEST(ExportCrossSet, WalksTheCrossNamesAndValuesFromTheSameRows)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(3, 4);
    // The table's values are 100 x variable + sample, so 302 is variable 3 of sample 2. This cell,
    // variable 3 of sample 4, would hold 304 and is made missing.
    t->GetRawDataMatrix()->SetValue(fMissing, 3, 4, t->GetRawDataMatrix()->GetStartPln());
    CSet sams("2,4"), vars("1,3");
    CRecordingSink sink;
    CImpExpHandler::ExportCrossSet(*t, sams, vars, &sink);
    // The variables' names come first, then for each sample its name and its values. The positions
    // count within the export from 0: sample 4 is row 1, variable 3 is column 1, and "m" marks the
    // missing value.
    std::vector<std::string> expect = {"VP 0",      "VN 0 V1",   "VP 1", "VN 1 V3", "SP 0",      "SN 0 S2",
                                       "V 0 0 102", "V 0 1 302", "SP 1", "SN 1 S4", "V 1 0 104", "V 1 1 m"};
    EXPECT_EQ(sink.calls, expect);
    // A view that shows the rows reversed: names and values still come from one row each.
    SExportView view;
    // The map lists data rows in the order shown, while the sample set still holds data rows. Of
    // 4, 3, 2, 1 the set "2,4" keeps 4 and 2, so S4 is exported before S2.
    view.rowMap = {4, 3, 2, 1};
    sink.calls.clear();
    CImpExpHandler::ExportCrossSet(*t, sams, vars, &sink, &view);
    expect = {"VP 0",      "VN 0 V1", "VP 1", "VN 1 V3", "SP 0",      "SN 0 S4",
              "V 0 0 104", "V 0 1 m", "SP 1", "SN 1 S2", "V 1 0 102", "V 1 1 302"};
    EXPECT_EQ(sink.calls, expect);
    auto a = CImpExpHandler::CreateExportSource(*t, sams, vars);
    ASSERT_NE(a, nullptr);
    // Takes row, then column, both within the chosen sets: row 1 is sample 4 and column 0 is
    // variable 1, hence 104.
    EXPECT_EQ(a->ElementAt(1, 0), 104.0f);
    EXPECT_EQ(a->ElementAt(0, 1), 302.0f);
}

TEST(ExportCrossSet, LevelledValuesGoThroughTheBase)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(2, 2);
    MakeLowHigh(*t, 2);
    CMatrix* m = t->GetRawDataMatrix();
    // The levels are stored as numbers from 0, so 1 stands for the second level, "high".
    m->SetValue(1.0f, 2, 1, m->GetStartPln());
    m->SetValue(fMissing, 2, 2, m->GetStartPln());
    CRecordingSink sink;
    plat::CMemFile f;
    sink.InitExport(&f, "", 2, 2, 0);
    CImpExpHandler::ExportCrossSet(*t, CSet("1-2"), CSet("2"), &sink);
    sink.ExitExport();
    // Four calls come before it: VP and VN for the one variable, SP and SN for the first sample.
    // The second sample's SP and SN are calls 5 and 6, so its value is call 7.
    EXPECT_EQ(sink.calls[4], "T 0 0 high");
    EXPECT_EQ(sink.calls[7], "M 1 0");
}

TEST(ExportCrossSet, RowsAndColumnsGiveEveryCellOnceAtItsPlace)
{
    test::ScriptedHooks hooks;
    auto t = MakeTable(6, 45); // several tiles of rows
    CMatrix* m = t->GetRawDataMatrix();
    const int p = m->GetStartPln();
    // Column 2 gets the text levels low and high, column 5 the numeric levels 0.5 and 2.5; both
    // alternate from sample to sample.
    MakeLevelledPair(*t, 2, 5);
    // One missing value in a plain column and one in a column of text levels, as the two are
    // handed to the sink by different calls.
    m->SetValue(fMissing, 1, 20, p);
    m->SetValue(fMissing, 2, 3, p);
    // The sets have gaps, so that a position in the export differs from the number in the table:
    // sample 5 is row 3, and variable 4 is column 2.
    const CSet sams("1-3,5,9-30,33,40-45"), vars("1-2,4-6");
    CRecordingSink byRow, byCol;
    plat::CMemFile f;
    byRow.InitExport(&f, "", 0, 0, 0);
    byCol.InitExport(&f, "", 0, 0, 0);
    CImpExpHandler::ExportCrossSet(*t, sams, vars, &byRow);
    CImpExpHandler::ExportCrossSetByColumn(*t, sams, vars, &byCol);
    byRow.ExitExport();
    byCol.ExitExport();
    // Row after row: the values of row i are those of its data row.
    const std::vector<int> rows = {1,  2,  3,  5,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                   22, 23, 24, 25, 26, 27, 28, 29, 30, 33, 40, 41, 42, 43, 44, 45};
    const int cols[] = {1, 2, 4, 5, 6};
    std::vector<std::string> want;
    for (int k = 0; k < 5; ++k) {
        want.push_back("VP " + std::to_string(k));
        want.push_back("VN " + std::to_string(k) + " V" + std::to_string(cols[k]));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string r = std::to_string(i);
        want.push_back("SP " + r);
        want.push_back("SN " + r + " S" + std::to_string(rows[i]));
        for (int k = 0; k < 5; ++k) {
            const std::string at = r + " " + std::to_string(k);
            const int d = rows[i], c = cols[k];
            // The two missing cells are tested first, since the rules for their columns below
            // would give them a value.
            if (c == 1 && d == 20)
                want.push_back("V " + at + " m");
            else if (c == 2 && d == 3)
                want.push_back("M " + at);
            else if (c == 2)
                want.push_back("T " + at + (d % 2 ? " high" : " low"));
            else if (c == 5)
                want.push_back("V " + at + ((d + 1) % 2 ? " 2.5" : " 0.5"));
            else
                want.push_back("V " + at + " " + std::to_string(100 * c + d));
        }
    }
    EXPECT_EQ(byRow.calls, want);
    // Column after column: the same calls, the values ordered by column.
    std::vector<std::string> a = byRow.calls, b = byCol.calls;
    // Copies are sorted, as the order of the calls themselves is still checked below.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    // Stops the test on a wrong count, as the lines below index into the calls.
    ASSERT_EQ(byCol.calls.size(), want.size());
    EXPECT_EQ(byCol.calls[10], "SP 0");
    // The 5 variables take 10 calls and the 33 samples 66, so the values begin at call 76. The
    // last one is sample 45 (row 32) of variable 6 (column 4), 645.
    EXPECT_EQ(byCol.calls[10 + 2 * rows.size()], "V 0 0 101");
    EXPECT_EQ(byCol.calls.back(), "V 32 4 645");
}

TEST(TableImportTarget, BuildsATableFromCellsNamesAndExtras)
{
    test::ScriptedHooks hooks;
    CTableImportTarget t;
    // The ranges are those of the data, the variable names and the sample names, in the
    // coordinates of the source: the names lie in row 0 and column 0, and the data begins at 1, 1.
    ASSERT_TRUE(t.CanImport(CCellRange(1, 3, 1, 2), CCellRange(0, 0, 1, 2), CCellRange(1, 3, 0, 0)));
    t.InitImport();
    // The focus tells which range the following cells belong to, so it is switched before each
    // group of puts.
    t.m_nFocus = FOCUS_VARNAMES;
    EXPECT_TRUE(t.PutText(0, 1, "A"));
    EXPECT_TRUE(t.PutValue(0, 2, 2.5));
    t.m_nFocus = FOCUS_SAMNAMES;
    // Only the third sample gets a name; the first one is later found as "*".
    EXPECT_TRUE(t.PutText(3, 0, "last"));
    t.m_nFocus = FOCUS_DATA;
    EXPECT_TRUE(t.PutValue(1, 1, 1.5));
    EXPECT_TRUE(t.PutText(2, 1, "later")); // a text the next value replaces
    EXPECT_TRUE(t.PutBool(2, 1, true));
    EXPECT_TRUE(t.PutText(3, 1, "word")); // a text in a numeric column
    // With the two texts below, this column holds no number and becomes a category variable.
    // Blanks in front and case do not count, so " red" and "RED" are one level, and the levels are
    // numbered as they first appear: red 0, blue 1.
    EXPECT_TRUE(t.PutText(1, 2, " red")); // a column of texts only
    EXPECT_TRUE(t.PutText(2, 2, "blue"));
    EXPECT_TRUE(t.PutText(3, 2, "RED"));
    EXPECT_FALSE(t.PutValue(4, 1, 9.0)); // beyond the data range
    // Covers data rows 2 to 5, though the table has only 3 samples.
    auto set = std::make_unique<CSet>("2-5");
    set->SetSetType(SET_ANYSAMS);
    set->SetSetName("Late");
    t.PutSetUpdate(*set);
    t.PutInstrParam("Lamp=W");
    t.ExitImport();
    auto table = t.TakeTable();
    ASSERT_NE(table, nullptr);
    // The first call handed the table over to the caller, so there is none left to take.
    EXPECT_EQ(t.TakeTable(), nullptr);
    EXPECT_EQ(table->GetNumVar(), 2);
    EXPECT_EQ(table->GetNumSam(), 3);
    EXPECT_EQ(VarName(*table, 1), "A");
    EXPECT_EQ(VarName(*table, 2), "2.5");
    EXPECT_EQ(SamName(*table, 1), "*");
    EXPECT_EQ(SamName(*table, 3), "last");
    EXPECT_EQ(Value(*table, 1, 1), 1.5f);
    EXPECT_EQ(Value(*table, 1, 2), 1.0f);
    EXPECT_TRUE(IsMiss(Value(*table, 1, 3)));
    // Only "word" counts as dropped. The text "later" was replaced by a value in the same cell,
    // and the put beyond the range was refused at once.
    EXPECT_EQ(t.GetNumCellsDropped(), 1);
    EXPECT_EQ(hooks.boxes.size(), 1u); // the dropped text is reported
    const CVarProps* cat = table->GetXVarProps(2);
    EXPECT_TRUE(cat->IsCategoryVar());
    EXPECT_EQ(cat->GetNumLevels(), 2);
    EXPECT_EQ(Value(*table, 2, 1), 0.0f);
    EXPECT_EQ(Value(*table, 2, 3), 0.0f); // "RED" is the level "red"
    EXPECT_EQ(cat->GetStringFromValue(Value(*table, 2, 2)), "blue");
    // Sets are numbered over the data range; members beyond the table are cut off.
    ASSERT_NE(table->GetSamSet("Late"), nullptr);
    // Of the members 2 to 5 only 2 and 3 exist among the 3 samples.
    EXPECT_EQ(table->GetSamSet("Late")->GetIntervalString(), "2-3");
    EXPECT_EQ(table->GetInstrumentInfo().GetInstrParam("Lamp"), "W");
}

TEST(TableImportTarget, RefusesASourceWithoutData)
{
    test::ScriptedHooks hooks;
    CTableImportTarget t;
    // Names alone are not enough: the range of variable names is given, but without data cells the
    // import is refused, and m_nFailedRange tells which range was at fault.
    EXPECT_FALSE(t.CanImport(CCellRange(), CCellRange(0, 0, 0, 1), CCellRange()));
    EXPECT_EQ(t.m_nFailedRange, FOCUS_DATA);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].text, "No data range was specified");
    EXPECT_EQ(t.TakeTable(), nullptr);
}
