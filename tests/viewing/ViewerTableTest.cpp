// The viewer table: sorting by each strategy against Python's stable sorted, names and marks that
// stay with their rows, the title click, the clipboard text against Python's csv, the printed
// pages and the ellipsis.

#include "viewing/ViewerTable.h"

#include "numeric/Text.h"

#include "plotting/RecordingSurface.h"
#include "plotting/UserDC.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

// One row of the shared data, and also the answer key. A row's index in kRows is the ordinal
// handed to InsertItem, so a test can take a sorted row's ordinal and look up what its cells must
// hold. G1 and I1 share the value 2.5, which makes the sort's treatment of equal keys visible.
struct SRow {
    const char* name;
    const char* text;
    const char* count;
    float value;
};
// The table of tests/reference/viewing_table.py.
const SRow kRows[] = {
    {"G1", "olive", "12 kg", 2.5f}, {"g2", "Almond", "3", -4.0f}, {"I1", "walnut", "x7", 2.5f},
    {"i2", "almond", "-2", 0.25f},  {"S1", "Pecan", "12", -2.5f}, {"s2", "hazel", "40", 4.0f},
    {"S3", "cashew", "+5", 0.0f},
};

// Binary mode keeps line ends and tabs as stored, since callers compare the result byte for byte.
// A file that cannot be opened gives an empty string here, so the failure shows up in the caller's
// comparison.
std::string ReadFile(const std::string& name)
{
    std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// The reference orders by case name.
std::map<std::string, std::vector<std::string>> ReferenceOrders()
{
    // Each line is a case name followed by row names in their expected order, split at plain
    // commas without any handling of quotes. A case name that came twice would have its second
    // list appended to the first.
    std::map<std::string, std::vector<std::string>> orders;
    std::istringstream in(ReadFile("table_sorts.csv"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string key, f;
        std::getline(fields, key, ',');
        while (std::getline(fields, f, ','))
            orders[key].push_back(f);
    }
    return orders;
}

// Default stream output drops trailing zeros: 2.5f gives "2.5" and -4.0f gives "-4". The clipboard
// and print tests look for exactly these texts, so changing the format here breaks them.
std::string Format(float f)
{
    std::ostringstream ss;
    ss << f;
    return ss.str();
}

// Builds the seven rows in kRows order for the tests. Column 0 holds the row names, columns 1 and
// 2 hold texts, and column 3 holds a formatted text plus a separate number to sort by.
class ViewerTable : public testing::Test {
protected:
    ViewerTable()
    {
        const int32_t n = static_cast<int32_t>(std::size(kRows));
        EXPECT_TRUE(table.Initialize(n, 4, {"Samples", "Kind", "Count", "Value"}, false));
        // The data table stores the sort numbers beside the cell texts. It has to exist before a
        // value strategy is set, because a column of a table without one stays at SORT_NONE.
        EXPECT_TRUE(table.CreateDataTable(n));
        for (int32_t i = 0; i < n; ++i) {
            EXPECT_EQ(table.InsertItem(i, kRows[i].name, i), i);
            table.SetCellText(i, 1, kRows[i].text);
            table.SetCellText(i, 2, kRows[i].count);
            table.SetCellText(i, 3, Format(kRows[i].value));
            table.SetData(i, 3, kRows[i].value);
        }
        // Column 3 gets no strategy here, so tests that sort by value must set one before they
        // click its header.
        table.SetSortStrategy(0, SORT_ORDINAL);
        table.SetSortStrategy(1, SORT_TEXT);
        table.SetSortStrategy(2, SORT_INTEGER);
        table.SetColumnDataType(1, COL_TEXT);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> v;
        for (int32_t r = 0; r < table.GetRows(); ++r)
            v.push_back(table.GetRowName(r));
        return v;
    }
    /// Every row still holds its own cells and value.
    void ExpectRowsWhole() const
    {
        // Two kinds of index meet here: names and cell texts are read by display row, sort values
        // by ordinal. With g2 sorted to the top, its text is in row 0 but its number is still
        // GetData(1, 3).
        for (int32_t r = 0; r < table.GetRows(); ++r) {
            const SRow& row = kRows[table.GetRowOrdinal(r)];
            EXPECT_EQ(table.GetRowName(r), row.name) << r;
            EXPECT_EQ(table.GetCellText(r, 1), row.text) << r;
            EXPECT_EQ(table.GetData(table.GetRowOrdinal(r), 3), row.value) << r;
        }
    }
    // Declared before the table so that the hooks are set up first and outlive it.
    test::ScriptedHooks hooks;
    CViewerTable table;
};

TEST_F(ViewerTable, ClicksSortAsPythonsStableSorted)
{
    const auto ref = ReferenceOrders();
    // The cases below name six orders between them. Stopping here on a missing or unreadable
    // reference file keeps ref.at from throwing later on.
    ASSERT_EQ(ref.size(), 6u);
    struct SCase {
        int32_t strategy;
        int32_t column;
        const char* first;
        const char* second;
    };
    for (const SCase& c :
         {SCase{SORT_VALUE, 3, "value_first", "value_second"}, SCase{SORT_ABS_VALUE, 3, "abs_first", ""},
          SCase{SORT_INTEGER, 2, "integer_first", ""}, SCase{SORT_TEXT, 1, "text_first", "text_second"}}) {
        // Each case starts from the inserted order.
        table.Sort(0, SORT_FIRST);
        // Going back to the inserted order matters because the sort is stable: G1 and I1 tie at
        // 2.5 and must come out in the order they went in, whatever the previous case left behind.
        // It also makes the coming click a first click on this column, even when the case before
        // used the same one.
        table.SetSortStrategy(c.column, c.strategy);
        table.OnHeaderClick(c.column);
        EXPECT_EQ(Names(), ref.at(c.first)) << c.first;
        EXPECT_EQ(table.GetSortOrder(), SORT_FIRST);
        ExpectRowsWhole();
        // An empty second name means the case checks one click and has no reversed order to
        // compare.
        if (*c.second) {
            table.OnHeaderClick(c.column);
            EXPECT_EQ(Names(), ref.at(c.second)) << c.second;
            EXPECT_EQ(table.GetSortOrder(), SORT_REVERSED);
            ExpectRowsWhole();
        }
        // Another column starts again with its first order.
        table.OnHeaderClick(c.column == 2 ? 1 : 2);
        // The extra click goes to column 2, or to column 1 when 2 was just sorted. Both have a
        // strategy, so the click really sorts and the order flag must fall back from SORT_REVERSED
        // if it stood there.
        EXPECT_EQ(table.GetSortOrder(), SORT_FIRST);
    }
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(ViewerTable, UnsortableColumnsAndTheTitle)
{
    // A column without a strategy ignores clicks; the title sorts by the ordinals, flipping.
    table.SetSortStrategy(3, SORT_NONE);
    table.OnHeaderClick(3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"G1", "g2", "I1", "i2", "S1", "s2", "S3"}));
    // The rows already stand in ordinal order, so the first title click reverses them and brings
    // S3 to the top; the second brings G1 back.
    table.OnTitleClick();
    EXPECT_EQ(table.GetRowName(0), "S3");
    table.OnTitleClick();
    EXPECT_EQ(table.GetRowName(0), "G1");
    // A table of one data column has nothing to sort by its title.
    CViewerTable one;
    // Two columns means the names and one data column. Column 0 does have a strategy, so it is the
    // column count that makes the title click do nothing; a reversal would have put "b" in row 0.
    one.Initialize(2, 2, {"T", "A"}, false);
    one.InsertItem(0, "a", 0);
    one.InsertItem(1, "b", 1);
    one.SetSortStrategy(0, SORT_ORDINAL);
    one.OnTitleClick();
    EXPECT_EQ(one.GetRowName(0), "a");
    // Value strategies need the value table; code 102 is refused when compared.
    hooks.SetContinueOnInternalError(true);
    one.SetSortStrategy(1, SORT_VALUE);
    EXPECT_EQ(one.GetSortFlag(1), SORT_NONE);
    table.SetSortStrategy(2, 102);
    // Setting the code does not stop the test; comparing with it does the refusing. The result 0
    // makes the two rows count as equal.
    EXPECT_EQ(table.CompareRows(0, 1, 2, SORT_FIRST), 0);
    EXPECT_FALSE(hooks.internalErrors.empty());
}

TEST_F(ViewerTable, MarksFollowTheirRows)
{
    table.SetColumnVectorType(1, 3);
    // Items in the sets count from 1, so "2,5" means g2 and S1, at rows 1 and 4 before sorting.
    // Column 1 was given kind 3 above and takes its marks from these sets; column 2 was given no
    // kind.
    table.SetMarkedSets(CSet("2,5"), CSet(""), CSet(""));
    EXPECT_TRUE(table.IsMarked(1, 1));
    EXPECT_FALSE(table.IsMarked(1, 2)); // this column's kind marks nothing
    table.SetSortStrategy(3, SORT_VALUE);
    table.OnHeaderClick(3);
    // g2 (item 2) and S1 (item 5) come first by value and stay marked.
    EXPECT_TRUE(table.IsMarked(0, 1));
    EXPECT_TRUE(table.IsMarked(1, 1));
    // Row 2 is now S3 with the value 0.0, which is in no set. If marks stayed with display
    // positions instead of items, row 0 would have failed already.
    EXPECT_FALSE(table.IsMarked(2, 1));
}

TEST_F(ViewerTable, TheClipboardTextIsTheWholeTableAsPythonsCsvWritesIt)
{
    const std::string text = table.FormatClipboardData();
    EXPECT_EQ(text, ReadFile("table_copy.txt"));
    // Sorted rows copy in their display order, the header line first.
    table.SetSortStrategy(3, SORT_VALUE);
    table.OnHeaderClick(3);
    // rfind with position 0 tests for a prefix without searching the rest of the text. The first
    // data line is g2 with -4, the smallest value.
    EXPECT_EQ(table.FormatClipboardData().rfind("Samples\tKind\tCount\tValue\ng2\tAlmond\t3\t-4\n", 0), 0u);

    struct SCase {
        bool noRowNames;
        const char* expected;
    };
    // The blanks around " A" and "B " are gone in the copied header. With noRowNames set, the
    // whole first column is left out, its title included.
    for (const SCase& c : {SCase{false, "title\tA\tB\nname\ta\tb\n"}, SCase{true, "A\tB\na\tb\n"}}) {
        CViewerTable t;
        t.Initialize(1, 3, {"title", " A", "B "}, c.noRowNames);
        t.InsertItem(0, "name", 0);
        t.SetCellText(0, 1, "a");
        t.SetCellText(0, 2, "b");
        EXPECT_EQ(t.FormatClipboardData(), c.expected);
    }
    // Nothing is cut: a long title and thousands of rows come whole.
    CViewerTable big;
    const std::string title(100, 'T');
    big.Initialize(3000, 2, {title, "Value"}, false);
    for (int32_t i = 0; i < 3000; ++i) {
        big.InsertItem(i, "row" + std::to_string(i), i);
        big.SetCellText(i, 1, std::string(70, 'x'));
    }
    // At 7 units a character the 100-character title needs 700 and gets 200, so the shown title is
    // shortened. The copied text must still use the full one.
    big.SetTableRect(200, [](std::string_view s) { return static_cast<int32_t>(s.size()) * 7; });
    EXPECT_NE(big.GetShownTitle(), title);
    const std::string all = big.FormatClipboardData();
    EXPECT_EQ(all.rfind(title + "\tValue\n", 0), 0u);
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 3001);
    // The header adds a tab, "Value" and a newline, 7 characters. A row is its name, a tab, 70 x
    // and a newline, so 72 plus the name. Names run from "row0" with 4 characters (10 of them)
    // through 5 (90) and 6 (900) to "row1000" and up with 7 (2000).
    EXPECT_EQ(all.size(), title.size() + 7 + 3000 * (1 + 71) + 10 * 4 + 90 * 5 + 900 * 6 + 2000 * 7);
}

// The formatter passed along with numeric cells, and also used directly to make the texts they are
// compared with. Ordinary values come padded to eight characters, as in "  -4.000"; very small or
// large ones switch to exponent form, so 1.0e-5f reads "1.000e-05" and 12345.6f reads "1.235e+04".
std::string Fixed83(float f)
{
    return FormatFloat(f, 8, 3);
}

TEST_F(ViewerTable, ValueCellsShowPrintAndCopyTheTextsOfTextCells)
{
    // The same table once with formatted texts and once with values and their formatter.
    const float values[] = {2.5f, -4.0f, 1.0e-5f, 12345.6f, 0.25f, -2.5f, 0.0f};
    const int32_t n = static_cast<int32_t>(std::size(values));
    CViewerTable texts, cells;
    for (CViewerTable* t : {&texts, &cells}) {
        t->Initialize(n, 3, {"Samples", "Value", "Kind"}, false);
        t->CreateDataTable(n);
        for (int32_t i = 0; i < n; ++i) {
            t->InsertItem(i, kRows[i].name, i);
            t->SetCellText(i, 2, kRows[i].text);
            // One table gets finished strings, the other gets numbers with their formatter,
            // alternating between the single-cell and the row call so that both ways of storing
            // values are mixed in one column. The sort number is set separately wherever the call
            // used does not supply it.
            if (t == &texts) {
                t->SetCellText(i, 1, Fixed83(values[i]));
                t->SetData(i, 1, values[i]);
            } else if (i % 2 == 0) {
                EXPECT_TRUE(t->SetCellValue(i, 1, values[i], Fixed83));
                t->SetData(i, 1, values[i]);
            } else {
                // A row of values also gives the sort values.
                EXPECT_TRUE(t->SetRowValues(i, 1, {values[i]}, Fixed83));
            }
        }
    }
    EXPECT_EQ(cells.GetCellText(2, 1), "1.000e-05");
    EXPECT_EQ(cells.GetCellText(3, 1), "1.235e+04");
    EXPECT_EQ(cells.GetCellText(1, 2), "Almond");
    auto sameTexts = [&] {
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < 3; ++c)
                EXPECT_EQ(cells.GetCellText(r, c), texts.GetCellText(r, c)) << r << "," << c;
        EXPECT_EQ(cells.FormatClipboardData(), texts.FormatClipboardData());
    };
    sameTexts();
    // Sorted by the text of the value column, by its value, and back by the ordinal.
    struct SCase {
        int32_t nStrategy, nOrder;
    };
    // The sorts run one after another on the same tables, so each starts from the order the last
    // one left. The ordinal sort comes last and puts G1 back in row 0 for the checks on that cell
    // below.
    for (const SCase& c : {SCase{SORT_TEXT, SORT_FIRST}, SCase{SORT_INTEGER, SORT_REVERSED},
                           SCase{SORT_VALUE, SORT_REVERSED}, SCase{SORT_ORDINAL, SORT_FIRST}}) {
        for (CViewerTable* t : {&texts, &cells}) {
            t->SetSortStrategy(1, c.nStrategy);
            t->Sort(1, c.nOrder);
        }
        sameTexts();
    }
    // A printed page holds the same texts.
    auto printed = [](const CViewerTable& t) {
        CRecordingSurface page(800, 600, 96, true);
        COutDeviceScope device(ODEV_PRINTER);
        CUserDC dc(page, true, 800, 600, GetFgColor(), GetBkColor());
        // Page 1 with ten rows and two data columns takes in the whole seven-row table, so
        // comparing one page compares all its texts.
        t.PrintTable(dc, CFloatRect(0.0f, 0.0f, 1.0f, 1.0f), 1, 10, 2, false);
        std::vector<std::string> v;
        for (const auto& r : page.Of(CRecordingSurface::EKind::Text))
            v.push_back(r.text);
        return v;
    };
    const std::vector<std::string> onPaper = printed(cells);
    // The leading blanks must survive printing; they are part of the formatted text.
    EXPECT_NE(std::find(onPaper.begin(), onPaper.end(), "  -4.000"), onPaper.end());
    EXPECT_EQ(onPaper, printed(texts));
    // A shown cell follows a new value; a text replaces the value.
    const std::string& shown = cells.GetCellText(0, 1);
    // The reference was taken before the change and is read again without another GetCellText
    // call, so the new value has to reach the very string that was handed out.
    cells.SetCellValue(0, 1, 7.0f, Fixed83);
    EXPECT_EQ(shown, Fixed83(7.0f));
    cells.SetCellText(0, 1, "x");
    EXPECT_EQ(cells.GetCellText(0, 1), "x");
    // The table has columns 0 to 2, so column 3 is refused.
    EXPECT_FALSE(cells.SetCellValue(0, 3, 1.0f, Fixed83));
}

// Values given for the whole table at once (column-major, with a leading dimension) show, copy
// and sort as the same values given row by row: in a new table, after a text cell, with ordinals
// not in row order, after a sort and a shown row, and once single cells change afterwards.
TEST_F(ViewerTable, ABlockOfValuesIsTheTableOfItsRows)
{
    // The leading dimension exceeds the row count, leaving two unused floats after the values of
    // each column, filled with 99. Row r of column c sits at r + c * 9: row 0 of B is at index 9.
    // A reader stepping by 7 would pick up the 99 at index 7 instead.
    const int32_t n = 7, nCols = 2, nLead = 9;
    std::vector<float> block(static_cast<size_t>(nLead) * nCols, 99.0f);
    for (int32_t r = 0; r < n; ++r) {
        block[static_cast<size_t>(r)] = kRows[r].value;
        block[static_cast<size_t>(r + nLead)] = 1000.0f / float(r + 1) - 3.0f * float(r % 3);
    }
    struct SCase {
        const char* name;
        bool bTextFirst, bReversedOrdinals, bSortedAndShownFirst;
    } const cases[] = {
        {"new table", false, false, false},
        {"a text cell first", true, false, false},
        {"ordinals reversed", false, true, false},
        {"sorted and shown first", false, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CViewerTable rows, whole;
        for (CViewerTable* t : {&rows, &whole}) {
            t->Initialize(n, 4, {"Samples", "A", "B", "Kind"}, false);
            t->CreateDataTable(n);
            for (int32_t i = 0; i < n; ++i)
                t->InsertItem(i, kRows[i].name, c.bReversedOrdinals ? n - 1 - i : i);
            if (c.bTextFirst)
                t->SetCellText(3, 3, "text");
            if (c.bSortedAndShownFirst) {
                // Row 0 gets 5 while the others still have zero as sort value, so the reversed
                // order keeps it on top. Reading the cell then makes the table produce its text
                // before the block arrives, and the block has to replace that text too.
                t->SetRowValues(0, 1, {5.0f, 6.0f}, Fixed83);
                t->SetSortStrategy(1, SORT_VALUE);
                t->Sort(1, SORT_REVERSED);
                EXPECT_EQ(t->GetCellText(0, 1), Fixed83(5.0f));
            }
        }
        for (int32_t r = 0; r < n; ++r)
            rows.SetRowValues(r, 1, {block[static_cast<size_t>(r)], block[static_cast<size_t>(r + nLead)]},
                              Fixed83);
        EXPECT_TRUE(whole.SetBlockValues(1, block.data(), n, nCols, nLead, Fixed83));
        auto same = [&] {
            for (int32_t r = 0; r < n; ++r)
                for (int32_t col = 0; col < 4; ++col) {
                    EXPECT_EQ(whole.GetCellText(r, col), rows.GetCellText(r, col)) << r << "," << col;
                    // Sort numbers are compared for the two block columns, the ones that were
                    // given values.
                    if (col > 0 && col < 3) {
                        EXPECT_EQ(whole.GetData(r, col), rows.GetData(r, col)) << r << "," << col;
                    }
                }
            EXPECT_EQ(whole.FormatClipboardData(), rows.FormatClipboardData());
        };
        same();
        // The Kind column lies outside the block and must stay empty in row 0; the one text some
        // cases put there is in row 3.
        EXPECT_EQ(whole.GetCellText(0, 3), "");
        for (int32_t col : {1, 2})
            for (int32_t order : {SORT_FIRST, SORT_REVERSED}) {
                for (CViewerTable* t : {&rows, &whole}) {
                    t->SetSortStrategy(col, col == 1 ? SORT_VALUE : SORT_TEXT);
                    t->Sort(col, order);
                }
                same();
            }
        // single cells set afterwards
        const std::string& shown = whole.GetCellText(2, 2);
        // Now the table holds a block with one value and one text laid over it. The old reference
        // must follow the new value, and the neighbouring cells must still read from the block.
        for (CViewerTable* t : {&rows, &whole}) {
            t->SetCellValue(2, 2, -7.5f, Fixed83);
            t->SetCellText(4, 1, "x");
        }
        EXPECT_EQ(shown, Fixed83(-7.5f));
        same();
    }
    // A block that does not fit is refused and changes nothing.
    CViewerTable narrow;
    narrow.Initialize(n, 3, {"Samples", "A", "B"}, false);
    hooks.SetContinueOnInternalError(true);
    const size_t nErrors = hooks.internalErrors.size();
    // Two columns starting at column 2 would need a column 3, which this table lacks. In the next
    // call the leading dimension of 6 is shorter than the 7 rows, so columns would overlap.
    // Counting the errors beforehand shows that both calls report.
    EXPECT_FALSE(narrow.SetBlockValues(2, block.data(), n, nCols, nLead, Fixed83));
    EXPECT_FALSE(narrow.SetBlockValues(1, block.data(), n, nCols, n - 1, Fixed83));
    EXPECT_EQ(hooks.internalErrors.size(), nErrors + 2);
    EXPECT_EQ(narrow.GetCellText(0, 1), "");
}

TEST_F(ViewerTable, ASortValueSetAfterABlockSortsButDoesNotChangeTheCell)
{
    // The block's values are also the columns' sort values until one of them is set anew.
    const int32_t n = 7;
    std::vector<float> block(static_cast<size_t>(n) * 2);
    for (int32_t r = 0; r < n; ++r) {
        block[static_cast<size_t>(r)] = kRows[r].value;
        block[static_cast<size_t>(r + n)] = float(r);
    }
    CViewerTable t;
    t.Initialize(n, 3, {"Samples", "A", "B"}, false);
    t.CreateDataTable(n);
    ASSERT_TRUE(t.SetBlockValues(1, block.data(), n, 2, n, Fixed83));
    t.SetSortStrategy(2, SORT_VALUE);
    // Cell and sort number part ways here: row 6 goes on showing 6.000 but sorts as -1. The
    // remaining numbers, such as 5 in row 5 and those of column A, must still be the block's.
    t.SetData(6, 2, -1.0f);
    for (int32_t r = 0; r < n; ++r) {
        EXPECT_EQ(t.GetCellText(r, 1), Fixed83(kRows[r].value)) << r;
        EXPECT_EQ(t.GetCellText(r, 2), Fixed83(float(r))) << r;
    }
    EXPECT_EQ(t.GetData(6, 2), -1.0f);
    EXPECT_EQ(t.GetData(5, 2), 5.0f);
    EXPECT_EQ(t.GetData(3, 1), kRows[3].value);
    // With -1 the last item moves to the top and its cell still reads 6.000; the row after it is
    // the one holding 0.
    t.Sort(2, SORT_FIRST);
    EXPECT_EQ(t.GetRowOrdinal(0), 6);
    EXPECT_EQ(t.GetCellText(0, 2), Fixed83(6.0f));
    EXPECT_EQ(t.GetCellText(1, 2), Fixed83(0.0f));
    // A new data table starts from zeros; the cells keep their values.
    t.CreateDataTable(n);
    EXPECT_EQ(t.GetData(6, 1), 0.0f);
    EXPECT_EQ(t.GetCellText(0, 1), Fixed83(kRows[6].value));
}

TEST_F(ViewerTable, LentValuesReadAsACopiedBlockAndStayAfterTheOwnerTakesThemBack)
{
    // Values read in place show, sort and copy as the same values copied; once the owner takes
    // them back and changes them the table still shows what it showed.
    const int32_t n = 7, nCols = 2, nLead = 9;
    std::vector<float> owner(static_cast<size_t>(nLead) * nCols, 99.0f);
    for (int32_t r = 0; r < n; ++r) {
        owner[static_cast<size_t>(r)] = kRows[r].value;
        owner[static_cast<size_t>(r + nLead)] = 1000.0f / float(r + 1) - 3.0f * float(r % 3);
    }
    // The owner's array is overwritten in each case, so this copy feeds the comparison table and
    // refills the owner at the start of the next case.
    const std::vector<float> before = owner;
    struct SCase {
        const char* name;
        bool bSortedFirst, bTakeBackFirst, bSetDataAfter;
    } const cases[] = {
        {"in place", false, false, false},
        {"rows sorted before: copied", true, false, false},
        {"taken back before the table reads them", false, true, false},
        {"a sort value set afterwards", false, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        owner = before;
        // A fresh lender for each case, declared before the tables and therefore destroyed after
        // them.
        CValueLender lender;
        CViewerTable lent, copied;
        for (CViewerTable* t : {&lent, &copied}) {
            t->Initialize(n, 4, {"Samples", "A", "B", "Kind"}, false);
            t->CreateDataTable(n);
            for (int32_t i = 0; i < n; ++i)
                t->InsertItem(i, kRows[i].name, i);
            if (c.bSortedFirst) {
                t->SetSortStrategy(0, SORT_ORDINAL);
                t->Sort(0, SORT_REVERSED);
            }
        }
        std::shared_ptr<CLentValues> values = lender.Lend(owner.data(), n, nCols, nLead);
        // Here the loan ends before any table has seen it. The handle must already carry its own
        // copy of the numbers, since the owner's array is filled with -5 before SetLentValues is
        // called, and the call must still succeed.
        if (c.bTakeBackFirst) {
            lender.TakeBack();
            owner.assign(owner.size(), -5.0f);
        }
        EXPECT_TRUE(lent.SetLentValues(1, values, Fixed83));
        // Dropping the test's handle shows that the table keeps what it needs by itself.
        values.reset();
        EXPECT_TRUE(copied.SetBlockValues(1, before.data(), n, nCols, nLead, Fixed83));
        // Changes the number row 2 sorts by without touching its cell, which must work the same on
        // borrowed values as on copied ones.
        if (c.bSetDataAfter)
            for (CViewerTable* t : {&lent, &copied})
                t->SetData(2, 1, 123.0f);
        auto same = [&] {
            for (int32_t r = 0; r < n; ++r)
                for (int32_t col = 0; col < 4; ++col) {
                    EXPECT_EQ(lent.GetCellText(r, col), copied.GetCellText(r, col)) << r << "," << col;
                    if (col > 0 && col < 3) {
                        EXPECT_EQ(lent.GetData(r, col), copied.GetData(r, col)) << r << "," << col;
                    }
                }
            EXPECT_EQ(lent.FormatClipboardData(), copied.FormatClipboardData());
        };
        same();
        // display row r holds value r
        EXPECT_EQ(lent.GetCellText(0, 1), Fixed83(kRows[0].value));
        // Values go in by display row, not by ordinal. After the reversed sort row 0 is named S3
        // yet takes value 0 of the block, which is 2.5.
        EXPECT_EQ(lent.GetRowName(0), kRows[c.bSortedFirst ? n - 1 : 0].name);
        // From here the owner may reuse its memory. Filling it with 7 would show up in the cells,
        // the sort numbers or the later sorts if the table still read from it.
        lender.TakeBack();
        owner.assign(owner.size(), 7.0f);
        same();
        for (int32_t col : {1, 2})
            for (int32_t order : {SORT_FIRST, SORT_REVERSED}) {
                for (CViewerTable* t : {&lent, &copied}) {
                    t->SetSortStrategy(col, SORT_VALUE);
                    t->Sort(col, order);
                }
                same();
            }
        for (CViewerTable* t : {&lent, &copied})
            t->SetCellValue(3, 2, -7.5f, Fixed83);
        same();
    }
}

TEST_F(ViewerTable, ALenderGoingLeavesItsBorrowersTheirValues)
{
    std::vector<float> owner{1.0f, 2.0f, 3.0f};
    CViewerTable t;
    t.Initialize(3, 2, {"Samples", "A"}, false);
    t.CreateDataTable(3);
    {
        // The lender ends with this block while the table still borrows from it, so its end must
        // leave the table with values of its own. The copy goes first, being declared last, and
        // must not end or disturb the loan.
        CValueLender lender;
        ASSERT_TRUE(t.SetLentValues(1, lender.Lend(owner.data(), 3, 1, 3), Fixed83));
        const CValueLender copy = lender; // lends nothing of its own
    }
    // Wiping the array proves the point: the table has to show 1, 2 and 3, not zeros.
    owner.assign(3, 0.0f);
    for (int32_t r = 0; r < 3; ++r) {
        EXPECT_EQ(t.GetCellText(r, 1), Fixed83(float(r + 1))) << r;
        EXPECT_EQ(t.GetData(r, 1), float(r + 1)) << r;
    }
}

TEST_F(ViewerTable, RowNamesOfASharedBlockStayWhatTheTableShowed)
{
    // A table of the block's names shows, sorts and copies them as the table of the same names given
    // as texts, also after the block's other holders let it go; renamed rows show their new names.
    const int32_t n = static_cast<int32_t>(std::size(kRows));
    std::vector<std::string> names;
    for (const SRow& r : kRows)
        names.push_back(r.name);
    auto block = std::make_shared<const CNameBlock>(names);
    CViewerTable shared, texts;
    // One row more than there are names, so the last row has to cope with a name the block does
    // not hold; it reads as empty. The second table gets the same names as plain strings and
    // serves as the yardstick.
    shared.Initialize(n + 1, 4, {"Samples", "Kind", "Count", "Value"}, false, block);
    texts.Initialize(n + 1, 4, {"Samples", "Kind", "Count", "Value"}, false, &names);
    // Gives up the test's own hold, so the names have to live on through the table.
    block.reset();
    for (CViewerTable* t : {&shared, &texts}) {
        for (int32_t i = 0; i < n; ++i)
            t->SetCellText(i, 1, kRows[i].text);
        t->SetSortStrategy(0, SORT_TEXT);
    }
    EXPECT_EQ(shared.GetRowName(n), "");
    const std::string& first = shared.GetRowName(0);
    EXPECT_EQ(first, "G1");
    auto same = [&] {
        for (int32_t r = 0; r <= n; ++r) {
            EXPECT_EQ(shared.GetRowName(r), texts.GetRowName(r)) << r;
            EXPECT_EQ(shared.GetCellText(r, 0), texts.GetCellText(r, 0)) << r;
            EXPECT_EQ(shared.GetCellText(r, 1), texts.GetCellText(r, 1)) << r;
        }
        EXPECT_EQ(shared.FormatClipboardData(), texts.FormatClipboardData());
    };
    same();
    for (int32_t order : {SORT_FIRST, SORT_REVERSED}) {
        shared.Sort(0, order);
        texts.Sort(0, order);
        same();
    }
    for (CViewerTable* t : {&shared, &texts}) {
        // Two ways to rename a row: InsertItem on an existing row, and writing text into column 0.
        // Both replace the name in that table while the other rows go on using the block.
        t->InsertItem(2, "renamed", 2);
        t->SetCellText(3, 0, "also");
    }
    same();
    // The reference dates from before the sorts and renames, and must still read the name it was
    // given for.
    EXPECT_EQ(first, "G1");
    const auto width = [](std::string_view s) { return static_cast<int32_t>(s.size()) * 7; };
    shared.SetTableRect(1000, width);
    texts.SetTableRect(1000, width);
    // The widest name is measured from the current names, renamed rows included, so both tables
    // must agree.
    EXPECT_EQ(shared.GetRowNameWidth(), texts.GetRowNameWidth());
}

TEST(TablePages, AcrossTheColumnsFirstThenDown)
{
    struct SCase {
        int32_t page, firstRow, rows, firstCol, cols;
    };
    // 25 rows and 7 data columns at 10 rows and 3 columns a page: three column pages.
    for (const SCase& c : {SCase{1, 0, 10, 1, 3}, SCase{3, 0, 10, 7, 1}, SCase{5, 10, 10, 4, 3},
                           SCase{9, 20, 5, 7, 1}, SCase{10, 30, 0, 1, 3}}) {
        // Seven data columns at three a page make three pages across. Page 5 has index 4: 4 / 3 =
        // 1 gives first row 10, and 4 % 3 = 1 gives first column 1 + 3 = 4, column 0 being the
        // names. Page 10 starts at row 30, past the 25 rows, and so has no rows but still reports
        // its columns.
        const STablePage p = TablePrintPage(25, 8, c.page, 10, 3);
        EXPECT_EQ(p.nFirstRow, c.firstRow) << c.page;
        EXPECT_EQ(p.nRows, c.rows) << c.page;
        EXPECT_EQ(p.nFirstColumn, c.firstCol) << c.page;
        EXPECT_EQ(p.nColumns, c.cols) << c.page;
    }
}

TEST_F(ViewerTable, APrintedPageHoldsItsRowsColumnsAndGrid)
{
    CRecordingSurface page(800, 600, 96, true);
    COutDeviceScope device(ODEV_PRINTER);
    CUserDC dc(page, true, 800, 600, GetFgColor(), GetBkColor());
    // Three data columns at two a page make two pages across, so page 2 stays on the first three
    // rows and moves on to column 3.
    table.PrintTable(dc, CFloatRect(0.0f, 0.0f, 1.0f, 1.0f), 2, 3, 2, false);
    std::vector<std::string> texts;
    for (const auto& r : page.Of(CRecordingSurface::EKind::Text))
        texts.push_back(r.text);
    // Page 2: rows 0 to 2, the third data column (Value) alone after the title and names.
    for (const char* s : {"Samples", "G1", "g2", "I1", "Value", "2.5", "-4"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), s), texts.end()) << s;
    // i2 is the fourth row and belongs further down; Kind and its text "olive" are in column 1,
    // printed on page 1.
    for (const char* s : {"i2", "Kind", "olive"})
        EXPECT_EQ(std::find(texts.begin(), texts.end(), s), texts.end()) << s;
    // Two vertical and four horizontal grid lines for one column and three rows.
    EXPECT_EQ(page.Of(CRecordingSurface::EKind::Line).size(), 6u);
}

TEST(Ellipsis, CutsWholeCharactersToTheWidth)
{
    // Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx, at 10
    // units each. Two-byte letters and the three-byte ellipsis therefore all measure 10.
    const auto width = [](std::string_view s) {
        int32_t n = 0;
        for (unsigned char c : s)
            n += (c & 0xC0) != 0x80;
        return n * 10;
    };
    struct SCase {
        const char* text;
        int32_t maxChars, width;
        const char* expected;
    };
    // The ellipsis counts towards both limits. At width 64 six characters fit, so "a long title"
    // keeps five and adds the mark; with at most 3 characters "abcdef" keeps two. Width 5 cannot
    // even hold the mark, and the text then comes back whole.
    for (const SCase& c :
         {SCase{"short", 64, 100, "short"}, SCase{"a long title", 64, 64, "a lon\xE2\x80\xA6"},
          SCase{"\xC3\xA5\xC3\xA6\xC3\xB8\xC3\xA5\xC3\xA6\xC3\xB8", 64, 44,
                "\xC3\xA5\xC3\xA6\xC3\xB8\xE2\x80\xA6"},
          SCase{"abcdef", 3, 1000, "ab\xE2\x80\xA6"}, SCase{"xyz", 64, 5, "xyz"}})
        EXPECT_EQ(TruncStringEllipsis(c.text, c.maxChars, c.width, width), c.expected) << c.text;
}

TEST(TableColours, TheGridFollowsTheBackground)
{
    CViewerTable t;
    // Set before Initialize, so that the new table starts with the system's grid colour.
    t.SetSystemColors(0xD4D0C8, 0x808080, 0);
    t.Initialize(0, 2, {"T", "A"}, false);
    EXPECT_EQ(t.GetGridColor(), 0x808080u);
    t.SetBkColor(0);
    // On black the grid is lighter than the background, 0x40 in each channel, as nothing darker
    // exists.
    EXPECT_EQ(t.GetGridColor(), 0x404040u);
    t.SetBkColor(0x10FF80);
    // On this brighter background each channel is 25 lower and stops at zero: 0x10 becomes 0x00,
    // 0xFF becomes 0xE6 and 0x80 becomes 0x67.
    EXPECT_EQ(t.GetGridColor(), 0x00E667u);
}

} // namespace
