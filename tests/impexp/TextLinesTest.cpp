// Delimited text whose lines are not all of one width, and tabs inside fields: the table is as wide
// as most of its lines (or its names line), every name stands over its own values where the names
// line fits it, the extra items of a wider line go to columns of their own named so, and the line
// is named after the import; a tab inside a field of a comma or semicolon text is part of that
// field.

#include "ImpExpSupport.h"

#include "base/MissingValue.h"
#include "impexp/AsciiDialogs.h"
#include "impexp/AsciiHandler.h"
#include "impexp/TableImportTarget.h"
#include "platform/File.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace ie_test;

namespace {

const std::string kDir = std::string(VELTRANE_TEST_DATA_DIR) + "/textlines/";

/// Per file of expected.txt: the wider line and its extra item.
struct SWider {
    int64_t nLine = 0;
    std::string sItem;
};
std::map<std::string, SWider> ReadWider()
{
    std::map<std::string, SWider> out;
    std::ifstream in(kDir + "expected.txt");
    for (std::string file, line, item;
         std::getline(in, file, '\t') && std::getline(in, line, '\t') && std::getline(in, item);) {
        SWider& w = out[file];
        std::from_chars(line.data(), line.data() + line.size(), w.nLine);
        w.sItem = item;
    }
    return out;
}

/// The text of the box that holds `part` (empty for none).
std::string BoxWith(const test::ScriptedHooks& hooks, const std::string& part)
{
    for (const auto& b : hooks.boxes)
        if (b.text.find(part) != std::string::npos)
            return b.text;
    return std::string();
}

class TextLines : public ::testing::Test {
protected:
    TextLines() { handler.SetChooser(&chooser); }
    /// File > Import of a file with what the dialog proposes.
    std::unique_ptr<CRawData> ImportFile(const std::string& path)
    {
        CTableImportTarget target;
        EXPECT_EQ(handler.DoImportFile(path, &target), IMPEXP_OK) << path;
        return target.TakeTable();
    }
    /// The import of a text with the options given.
    std::unique_ptr<CRawData> Import(const std::string& text, const CAsciiOptions& o)
    {
        plat::CMemFile f{std::string_view(text)};
        CTableImportTarget target;
        EXPECT_EQ(handler.DoImport(&f, &target, o), IMPEXP_OK) << text;
        return target.TakeTable();
    }
    test::ScriptedHooks hooks;
    CAsciiImpExpHandler handler;
    CProposalChooser chooser;
};

std::vector<std::string> VarNames(const CRawData& t)
{
    std::vector<std::string> v;
    for (int j = 1; j <= t.GetNumVar(); ++j)
        v.push_back(VarName(t, j));
    return v;
}

} // namespace

// R's write.csv with a value typed over as a decimal-comma user types it (0,48186: one item more in
// that line), and LibreOffice's German semicolons with a remark in a sixth cell of one row: every
// name stands over its own values (the corner above the sample names found from the lines most
// have), the line's last item goes to a variable "Extra item", and the line is named.
TEST_F(TextLines, AWiderLineMovesNoNameAndIsNamedAfterTheImport)
{
    const auto tables = ReadReferenceTables(kDir + "tables.txt");
    const auto wider = ReadWider();
    struct Case {
        const char* sFile;
        const char* sWiderSample;
        std::vector<float> widerRow; // its cells as the line splits (the user's edit), the extra item last
    };
    const Case cases[] = {
        {"r_typed_comma.csv", "W07", {7.06f, 12.96f, 0.0f, 48186.0f, 16.5f}},
        {"lo_de_remark.csv", "P07", {}}, // its values as the sheet holds them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sFile);
        hooks.boxes.clear();
        auto t = ImportFile(kDir + c.sFile);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(chooser.shown->bVarNames && chooser.shown->bSamNames);
        const SReferenceTable& ref = tables.at(c.sFile);
        std::vector<std::string> names = ref.varNames;
        names.push_back("Extra item");
        ASSERT_EQ(VarNames(*t), names);
        ASSERT_EQ(t->GetNumSam(), 12);
        const int nExtra = t->GetNumVar();
        size_t r = 0;
        for (int s = 1; s <= t->GetNumSam(); ++s) {
            if (SamName(*t, s) == c.sWiderSample && !c.widerRow.empty()) {
                for (size_t v = 0; v < c.widerRow.size(); ++v)
                    EXPECT_EQ(Value(*t, int(v + 1), s), c.widerRow[v]) << "variable " << v + 1;
                continue;
            }
            ASSERT_LT(r, ref.values.size());
            EXPECT_EQ(SamName(*t, s), ref.samNames[r]);
            for (size_t v = 0; v < ref.values[r].size(); ++v) {
                float want = 0;
                std::from_chars(ref.values[r][v].data(), ref.values[r][v].data() + ref.values[r][v].size(),
                                want);
                EXPECT_EQ(Value(*t, int(v + 1), s), want) << SamName(*t, s) << " " << ref.varNames[v];
            }
            if (SamName(*t, s) != c.sWiderSample) {
                EXPECT_TRUE(IsMiss(Value(*t, nExtra, s))) << SamName(*t, s);
            }
            ++r;
        }
        EXPECT_EQ(r, ref.values.size());
        // The extra text kept as a level of its own (a number is checked with its row above).
        const int nWider = [&] {
            for (int s = 1; s <= t->GetNumSam(); ++s)
                if (SamName(*t, s) == c.sWiderSample)
                    return s;
            return 0;
        }();
        ASSERT_GT(nWider, 0);
        if (c.widerRow.empty()) {
            EXPECT_EQ(t->GetVarPropsList()[size_t(nExtra - 1)]->FormatCellValue(Value(*t, nExtra, nWider), 0,
                                                                                false),
                      wider.at(c.sFile).sItem);
        }

        const SWiderLines& w = handler.LastWiderLines();
        EXPECT_EQ(w.nLines, 1);
        EXPECT_EQ(w.nTableCols, int64_t(ref.varNames.size()));
        EXPECT_EQ(w.nExtraCols, 1);
        ASSERT_EQ(w.named.size(), 1u);
        EXPECT_EQ(w.named[0].nLine, wider.at(c.sFile).nLine);
        EXPECT_EQ(w.named[0].items, std::vector<std::string>{wider.at(c.sFile).sItem});
        // One box after the import: the line named, with what became of the remark.
        const std::string line = "Line " + std::to_string(wider.at(c.sFile).nLine) + " holds one item more";
        ASSERT_EQ(hooks.boxes.size(), 1u);
        const std::string box = BoxWith(hooks, line);
        if (c.widerRow.empty()) {
            EXPECT_NE(
                box.find(
                    "\n\n1 item of the ASCII data was not a number and was imported as a category level."),
                std::string::npos)
                << box;
        }
        EXPECT_NE(box.find("Its last item, " + wider.at(c.sFile).sItem +
                           ", was imported into the variable "
                           "\"Extra item\""),
                  std::string::npos)
            << box;
    }
}

// The width of a table of lines of different counts (no sample names unless said): most lines
// decide it, a last field left empty counting alike on the names line and the data lines; on a tie
// the width the names line fits (the larger without names); a names line as wide as a wider line
// counts, and only lines wider than both are named, their items past the table in columns of their
// own. The box after the import says that every name stands over its own values only where the
// names line fits the table, and says where the text does not show it.
TEST_F(TextLines, TheTableIsAsWideAsMostOfItsLines)
{
    struct Case {
        const char* what;
        std::string text;
        bool bVarNames, bSamNames;
        std::vector<std::string> names; // the variable names (with bVarNames)
        int nVars;
        std::vector<int64_t> widerLines; // the lines named as wider
        const char* sBoxPart;            // a part of the box ("" for no box)
        bool bOver = false;              // the box says every name stands over its own values
    };
    const Case cases[] = {
        {"one wider line", "1,2\n3,4,5\n6,7\n", false, false, {}, 3, {2}, "Line 2 holds one item more"},
        {"names over most lines",
         "a,b\n1,2\n3,4,5\n6,7\n",
         true,
         false,
         {"a", "b", "Extra item"},
         3,
         {3},
         "Its last item, 5, was imported into the variable \"Extra item\"",
         true},
        {"a corner above the sample names",
         ",a,b\nS1,1,2\nS2,3,4,5\nS3,5,6\n",
         true,
         true,
         {"a", "b", "Extra item"},
         3,
         {3},
         "Line 3 holds one item more",
         true},
        {"names one short of the rows",
         "a b\nS1 1 2\nS2 3 4 5\nS3 5 6\n",
         true,
         true,
         {"a", "b", "Extra item"},
         3,
         {3},
         "Line 3 holds one item more",
         true},
        {"two items more",
         "a,b\n1,2\n3,4,x,y\n5,6\n",
         true,
         false,
         {"a", "b", "Extra item 1", "Extra item 2"},
         4,
         {3},
         "Its last 2 items, x and y, were imported into the variables \"Extra item 1\" to \"Extra item 2\"",
         true},
        {"without names: by column",
         "1,2\n3,4,5\n6,7\n8,9,10\n11,12\n",
         false,
         false,
         {},
         3,
         {2, 4},
         "2 lines hold more items than the other lines of the table: line 2 one item more (5) and line 4 one "
         "item more (10). Their items past the table's columns were imported into column 3."},
        {"a tie: the wider", "1,2,3\n4,5\n", false, false, {}, 3, {}, ""},
        {"a names line as wide", "a,b,c\n1,2\n3,4\n5,6,7\n", true, false, {"a", "b", "c"}, 3, {}, ""},
        {"a delimiter that ends a line", "1,2,\n3,4\n5,6\n", false, false, {}, 2, {}, ""},
        {"two empty fields that end every line", "1,2,,\n3,4,,\n", false, false, {}, 2, {}, ""},
        // pandas' NaN in the last column, below its corner: the names line and the data lines hold
        // one field each for it, empty or not.
        {"a last column empty in most lines",
         ",m,d,ph\na,1,2,\nb,3,4,7\nc,5,6,\n",
         true,
         true,
         {"m", "d", "ph"},
         3,
         {},
         ""},
        {"a delimiter that ends every line",
         "V1,V2,\nS1,1,2,\nS2,3,4,\n",
         true,
         true,
         {"V1", "V2"},
         2,
         {},
         ""},
        {"a corner and a delimiter that ends every line",
         "Name,V1,V2,\nS1,1,2,\nS2,3,4,\n",
         true,
         true,
         {"V1", "V2"},
         2,
         {},
         ""},
        // Also R's layout of a wholly missing last column: read with the corner, and said.
        {"a corner over lines that end in the delimiter",
         "Name,V1,V2\nS1,1,2,\nS2,3,4,\n",
         true,
         true,
         {"V1", "V2"},
         2,
         {},
         "or with every name above a column of values and the last column empty, as R writes a table whose "
         "last column is wholly missing. It was read the first way"},
        // R's write.table: every line a field wider than the names, most last fields empty.
        {"R's row names, the last column mostly missing",
         "m,d,ph\na,1,2,7\nb,3,4,\nc,5,6,\n",
         true,
         true,
         {"m", "d", "ph"},
         3,
         {},
         ""},
        // A remark column that no line fills, its empty fields left off.
        {"a last name over no value",
         "Probe,Masse,Dichte,Bemerkung\nP1,12.5,0.98\nP2,13.25,1.02\n",
         true,
         true,
         {"Masse", "Dichte", "Bemerkung"},
         3,
         {},
         ""},
        // A spreadsheet's range one column wider than its names: the remark in one of two rows is
        // an extra item, where the names line fits.
        {"a tie, the names line fitting one width",
         "Sample,Mass,Density,\nS1,12.5,0.98,\nS2,13.1,1.02,again\n",
         true,
         true,
         {"Mass", "Density", "Extra item"},
         3,
         {3},
         "Its last item, again, was imported into the variable \"Extra item\"",
         true},
        {"a tie, the names line fitting both widths",
         "Sample,Mass\nS1,12.5\nS2,13.1,again\n",
         true,
         true,
         {"Mass", "Extra item"},
         2,
         {3},
         "The names line fits the table two ways: with its first name above the sample names, or with every "
         "name above a column of values"},
        {"a names line that fits no width",
         "a,b,c,d\n1,2\n3,4\n5,6\n",
         true,
         false,
         {"a", "b", "c", "d"},
         4,
         {},
         "The names line holds 4 names, but most lines of the table hold 2 values: the text does not show "
         "which name stands over which column."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hooks.boxes.clear();
        CAsciiOptions o;
        o.bVarNames = c.bVarNames;
        o.bSamNames = c.bSamNames;
        if (c.text.find(',') == std::string::npos)
            o.sDelimiters = " ";
        auto t = Import(c.text, o);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetNumVar(), c.nVars);
        if (c.bVarNames) {
            EXPECT_EQ(VarNames(*t), c.names);
        }
        std::vector<int64_t> lines;
        for (const SWiderLines::SLine& l : handler.LastWiderLines().named)
            lines.push_back(l.nLine);
        EXPECT_EQ(lines, c.widerLines);
        if (*c.sBoxPart) {
            EXPECT_NE(BoxWith(hooks, c.sBoxPart), "") << (hooks.boxes.empty() ? "" : hooks.boxes[0].text);
        } else {
            EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes[0].text;
        }
        EXPECT_EQ(BoxWith(hooks, ", and every name stands over its own values.") != "", c.bOver);
        // A paste of the text fills as many columns.
        plat::CMemFile f{std::string_view(c.text)};
        CSize size;
        handler.CalcImportSize(&f, o, &size);
        EXPECT_EQ(size.cx, c.nVars);
    }
}

// LibreOffice's German semicolons and pandas' commas with a tab inside one note, written as it is
// (also two tabs in one of two lines: a tie of widths): the tab is part of the note, the names
// stay over their values, the table keeps its width and nothing is named. A tab-separated
// text stays split at its tabs with any delimiters, and so does a text whose options hold the tab.
TEST_F(TextLines, ATabInsideAFieldOfACommaOrSemicolonTextIsPartOfIt)
{
    const auto tables = ReadReferenceTables(kDir + "tables.txt");
    for (const char* file : {"lo_de_tab_in_text.csv", "pd_tab_in_text.csv", "pd_tab_tie.csv"}) {
        SCOPED_TRACE(file);
        hooks.boxes.clear();
        auto t = ImportFile(kDir + file);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(chooser.shown->sDelimiters, std::string(file[0] == 'l' ? ";" : ","));
        SReferenceTable ref = tables.at(file);
        for (auto& row : ref.values)
            for (std::string& cell : row)
                for (size_t at = cell.find("\\t"); at != std::string::npos; at = cell.find("\\t", at + 1))
                    cell.replace(at, 2, "\t");
        EXPECT_EQ(VarNames(*t), ref.varNames);
        ExpectReferenceTable(*t, ref, true, true);
        EXPECT_EQ(handler.LastWiderLines().nLines, 0);
        EXPECT_EQ(BoxWith(hooks, "more than the other lines"), "");
    }

    struct Case {
        const char* what;
        std::string text;
        std::string sDelimiters;
        int nVars;
    };
    const Case cases[] = {
        {"a tab file read with the comma", "a\tb\tc\n1.5\t2\t3\n4\t5\t6\n", ",", 3},
        {"a tab file read with the semicolon", "1\t2\t3\n4\t5\t6\n", ";", 3},
        {"a tab inside a field of commas", "n,a\nx\ty,1\nz,2\nw,3\n", ",", 2},
        {"the tab among the options' delimiters", "n,a\nx\ty,1\nz,2\nw,3\n", ",\t", 3},
        {"a tab among blanks", "1 2\t3\n4\t5 6\n", " ", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAsciiOptions o;
        o.sDelimiters = c.sDelimiters;
        plat::CMemFile f{std::string_view(c.text)};
        EXPECT_EQ(TabSeparatesItems(&f, o), c.nVars == 3);
        EXPECT_EQ(f.GetPosition(), 0u);
        CSize size;
        handler.CalcImportSize(&f, o, &size); // as the options say, completed by the import
        auto t = Import(c.text, o);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetNumVar(), c.nVars);
    }
}

// Where the import names columns whose numbers are in doubt, the wider line is named in the same
// box, after them.
TEST_F(TextLines, AWiderLineIsNamedWithTheColumnsInDoubt)
{
    std::string text = "0.5;7\n";
    while (text.size() < (size_t(1) << 20) + 1000)
        text += "1;7\n";
    text += "1;3,414\n2;8;extra\n";
    CAsciiOptions o;
    o.sDelimiters = ";";
    auto t = Import(text, o);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(VarNames(*t).size(), 3u);
    ASSERT_EQ(hooks.boxes.size(), 2u); // the box of the items that were not numbers, and this one
    const std::string box = BoxWith(hooks, "is not clear");
    const std::string line = "\n\nLine " + std::to_string(std::count(text.begin(), text.end(), '\n')) +
                             " holds one item more than the other lines of the table. Its last item, extra,";
    EXPECT_NE(box.find(line), std::string::npos) << box;
    EXPECT_EQ(BoxWith(hooks, "not a number").find("holds one item more"), std::string::npos);
}

// LibreOffice's German semicolons with four values typed with a point, each in a column of its
// own, and a remark after the last column of one row: the box after the import names the four
// columns in doubt and the wider line, a text longer than a message box once allowed for (its
// format's length and 1,024 characters), shown whole; Return on every box imports the table and no
// internal error ends it.
TEST_F(TextLines, ALongDoubtsBoxIsShownWhole)
{
    const std::string file = "lo_de_typed_points.csv";
    const auto tables = ReadReferenceTables(kDir + "tables.txt");
    const SReferenceTable& ref = tables.at(file);
    const SWider wider = ReadWider().at(file);
    auto t = ImportFile(kDir + file);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    const std::string box = BoxWith(hooks, "is not clear");
    EXPECT_GT(box.size(), std::strlen("%s") + 1024);
    EXPECT_EQ(
        box.rfind("The decimal sign of the numbers in 4 columns is not clear; check their values:\n", 0), 0u)
        << box;
    const char* typed[] = {
        "column 1 (Masse): 13.75 has a decimal point", "column 3 (pH): 6.95 has a decimal point",
        "column 4 (Temp): 18.65 has a decimal point", "column 5 (Leitf): 415.5 has a decimal point"};
    for (const char* line : typed)
        EXPECT_NE(box.find(std::string("\n") + line +
                           ", but the numbers of the text were read with a decimal "
                           "comma"),
                  std::string::npos)
            << line << "\n"
            << box;
    const std::string lineText = "\n\nLine " + std::to_string(wider.nLine) +
                                 " holds one item more than the other lines of the table. Its last item, " +
                                 wider.sItem + ", was imported into the variable \"Extra item\"";
    EXPECT_NE(box.find(lineText), std::string::npos) << box;
    EXPECT_TRUE(box.ends_with("moves the values after it one column right.")) << box;

    // The cells typed with a point are missing, as the box says; every other value is the sheet's.
    const std::set<std::pair<std::string, size_t>> typedCells = {
        {"P02", 0}, {"P05", 2}, {"P09", 3}, {"P04", 4}};
    ASSERT_EQ(t->GetNumSam(), int(ref.values.size()));
    ASSERT_EQ(t->GetNumVar(), int(ref.varNames.size()) + 1);
    for (int s = 1; s <= t->GetNumSam(); ++s) {
        EXPECT_EQ(SamName(*t, s), ref.samNames[size_t(s - 1)]);
        for (size_t v = 0; v < ref.varNames.size(); ++v) {
            const std::string& want = ref.values[size_t(s - 1)][v];
            if (typedCells.count({SamName(*t, s), v})) {
                EXPECT_TRUE(IsMiss(Value(*t, int(v + 1), s))) << want;
                continue;
            }
            float f = 0;
            std::from_chars(want.data(), want.data() + want.size(), f);
            EXPECT_EQ(Value(*t, int(v + 1), s), f) << ref.samNames[size_t(s - 1)] << " " << ref.varNames[v];
        }
    }
}
