// Real writers' delimited text (tests/reference/impexp_text_grid.sh: LibreOffice and gnumeric in
// five locales, R, pandas, numpy) read through the import's proposal on the file, paste and drop
// roads, every cell compared with the table pandas reads given the writer's true settings.
//
// Every file is read on three desktops, of a decimal point, of a decimal comma and without a
// decimal sign (the C locale), every box answered with its default button, as a user who presses
// Return. A row gives the desktops its cells hold on: the writer's cells, or for a file whose bytes
// do not settle the sign there the rule's default, which must then have been asked. A road is right
// when every cell and name is, except in columns that a box shown after the reading named ("column
// 3" or the variable's name); a question about the decimal sign names nothing. A value moved into
// another column, a row of data taken as names and a table of another shape are wrong whatever the
// boxes say.
//
// VELTRANE_TEXT_GRID_REPORT=1 prints what every file and road read, and fails nothing.
// VELTRANE_TEXT_GRID_SIGNS=1 prints per file and desktop whether the sign was asked and which was
// read (the file road), and judges nothing; VELTRANE_TEXT_GRID_DIR reads another folder's
// expected.txt (only its F lines are needed then).

#include "ImpExpSupport.h"

#include "base/MissingValue.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace ie_test;

namespace {

std::string GridDir()
{
    const char* dir = std::getenv("VELTRANE_TEXT_GRID_DIR");
    return dir ? std::string(dir) + "/" : std::string(VELTRANE_TEST_DATA_DIR) + "/textgrid/";
}

constexpr EDecimalSign kDesktops[] = {EDecimalSign::POINT, EDecimalSign::COMMA, EDecimalSign::UNSETTLED};
const char* DesktopName(EDecimalSign d)
{
    return d == EDecimalSign::POINT ? "point" : d == EDecimalSign::COMMA ? "comma" : "none";
}

/// One reading of a file of the grid as the reference reads it.
struct SGridFile {
    std::string name;
    std::string sep, decimal, thousands, writer;
    std::vector<EDecimalSign> desktops; // the desktops these cells hold on
    bool bRuleDefault = false;          // the cells of the rule's default, which is asked
    bool bVarNames = false, bSamNames = false;
    std::vector<std::string> varNames;
    std::vector<bool> texts; // per column: a column of texts
    std::vector<std::string> samNames;
    std::vector<std::vector<std::string>> cells; // per row; "NA" for a missing cell
};

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> f;
    for (size_t a = 0;;) {
        const size_t b = line.find('\t', a);
        f.push_back(line.substr(a, b == std::string::npos ? std::string::npos : b - a));
        if (b == std::string::npos)
            return f;
        a = b + 1;
    }
}

std::vector<SGridFile> ReadGrid()
{
    std::vector<SGridFile> grid;
    std::ifstream in(GridDir() + "expected.txt");
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() < 2)
            continue;
        if (f[1] == "F" && f.size() >= 8) {
            SGridFile& g = grid.emplace_back();
            g.name = f[0];
            g.sep = f[2];
            g.decimal = f[3];
            g.thousands = f[4];
            g.bVarNames = f[5] == "1";
            g.bSamNames = f[6] == "1";
            g.writer = f[7];
            for (EDecimalSign d : kDesktops)
                if (f.size() < 9 ||
                    (" " + f[8] + " ").find(std::string(" ") + DesktopName(d) + " ") != std::string::npos)
                    g.desktops.push_back(d);
            g.bRuleDefault = f.size() >= 10 && f[9] == "default";
            continue;
        }
        if (grid.empty() || grid.back().name != f[0])
            continue;
        SGridFile& g = grid.back();
        if (f[1] == "V")
            g.varNames.assign(f.begin() + 2, f.end());
        else if (f[1] == "K")
            for (size_t i = 2; i < f.size(); ++i)
                g.texts.push_back(f[i] == "t");
        else if (f[1] == "S" && f.size() >= 3) {
            g.samNames.push_back(f[2]);
            std::vector<std::string>& row = g.cells.emplace_back(f.begin() + 3, f.end());
            constexpr std::string_view kTab = "\xE2\x90\x89"; // U+2409, a tab inside a text
            for (std::string& cell : row)
                for (size_t p = cell.find(kTab); p != std::string::npos; p = cell.find(kTab, p + 1))
                    cell.replace(p, kTab.size(), "\t");
        }
    }
    return grid;
}

/// Whether a box asks which decimal sign the numbers have.
bool IsDecimalQuestion(std::string_view text, unsigned type)
{
    const unsigned buttons = type & plat::MB_TYPEMASK;
    return (buttons == plat::MB_YESNO || buttons == plat::MB_YESNOCANCEL) &&
           text.find("decimal") != std::string_view::npos;
}

using ERoad = ETextRoad;
const char* RoadName(ERoad r)
{
    return TextRoadName(r);
}

using SRun = STextRoadRun;

SRun Import(const SGridFile& g, ERoad road, EDecimalSign desktop)
{
    return ReadTextOnRoad(GridDir() + g.name, road, desktop);
}

// ---- the comparison ----

bool ParseFloat(const std::string& s, float* pValue)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), *pValue);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

/// "1 row", "3 rows".
std::string Count(int n, const char* what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::string FloatText(float f)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

/// A cell of the imported table.
struct SCell {
    bool bMissing = false;
    bool bText = false;
    float fValue = 0;
    std::string sText;
    std::string Describe() const
    {
        return bMissing ? std::string("missing") : bText ? "text \"" + sText + "\"" : FloatText(fValue);
    }
};

SCell CellOf(const CRawData& t, int v, int s)
{
    SCell c;
    const float f = Value(t, v, s);
    if (IsMiss(f)) {
        c.bMissing = true;
        return c;
    }
    const CVarProps* p = t.GetVarPropsList()[size_t(v - 1)].get();
    if (p->IsCategoryVar()) {
        c.bText = true;
        c.sText = p->FormatCellValue(f, 0, false);
        return c;
    }
    c.fValue = f;
    return c;
}

/// Whether the imported cell holds the reference's cell `want` of a column of texts or numbers
/// ("NA" the missing value, "\"NA\"" the text NA).
bool Same(const SCell& got, const std::string& want, bool bText)
{
    if (want == "NA")
        return got.bMissing;
    if (bText)
        return got.bText && got.sText == (want == "\"NA\"" ? std::string("NA") : want);
    float f = 0;
    return ParseFloat(want, &f) && !got.bMissing && !got.bText && got.fValue == f;
}

/// What a wrong cell shows, for the report.
std::string Kind(const SCell& got, const std::string& want, bool bText)
{
    float f = 0;
    if (got.bMissing)
        return "lost";
    if (want == "NA")
        return "a value where none is";
    if (bText)
        return got.bText ? "another text" : "a text read as a number";
    if (got.bText)
        return "a number kept as a text";
    if (!ParseFloat(want, &f))
        return "other";
    if (got.fValue == float(double(f) * 1000))
        return "x1000";
    if (got.fValue == float(double(f) / 1000))
        return "/1000";
    if (got.fValue == -f)
        return "sign lost";
    return "another number";
}

struct SDiff {
    size_t nRow = 0; // from 1; 0 for the variable name
    std::string want, got, kind;
};

struct SColumn {
    size_t nCol = 0; // from 0
    bool bNamed = false;
    std::vector<SDiff> diffs;
};

/// The judgement of one road.
struct SVerdict {
    std::vector<std::string> faults; // wrong whatever the boxes say
    std::vector<SColumn> columns;    // columns with wrong cells
    bool Right() const
    {
        return faults.empty() &&
               std::all_of(columns.begin(), columns.end(), [](const SColumn& c) { return c.bNamed; });
    }
};

/// What the boxes of an import name: columns of the table by number ("column N", N from 1, not
/// followed by a digit) and columns of the reference by their variable name as a word.
struct SNamed {
    std::set<int> tableCols;
    std::set<size_t> refCols;
};

SNamed NamedColumns(const SGridFile& g, const SRun& run, int nTabCols)
{
    SNamed named;
    auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (const test::ScriptedHooks::Box& b : run.boxes) {
        if (IsDecimalQuestion(b.text, b.type))
            continue;
        const std::string& s = b.text;
        for (int c = 1; c <= nTabCols; ++c) {
            const std::string col = "column " + std::to_string(c);
            for (size_t p = s.find(col); p != std::string::npos; p = s.find(col, p + 1))
                if (p + col.size() >= s.size() ||
                    !std::isdigit(static_cast<unsigned char>(s[p + col.size()])))
                    named.tableCols.insert(c);
        }
        for (size_t c = 0; g.bVarNames && c < g.varNames.size(); ++c) {
            const std::string& name = g.varNames[c];
            for (size_t p = s.find(name); !name.empty() && p != std::string::npos; p = s.find(name, p + 1))
                if ((p == 0 || !isWordChar(s[p - 1])) &&
                    (p + name.size() >= s.size() || !isWordChar(s[p + name.size()])))
                    named.refCols.insert(c);
        }
    }
    return named;
}

SVerdict Judge(const SGridFile& g, const SRun& run)
{
    SVerdict v;
    if (!run.sStep.empty()) {
        v.faults.push_back(run.sStep + " refused the text");
        return v;
    }
    if (run.nResult != IMPEXP_OK || !run.table) {
        v.faults.push_back("the import ended with " + std::to_string(run.nResult) + " and no table");
        return v;
    }
    const CRawData& t = *run.table;
    const int nRows = int(g.cells.size()), nCols = int(g.texts.size());
    const int nTabRows = t.GetNumSam(), nTabCols = t.GetNumVar();
    // The table laid over the reference where most cells agree (table row = row + dr).
    int dr = 0, dc = 0, nBest = -1;
    for (int r0 : {0, -1, 1})
        for (int c0 : {0, -1, 1}) {
            int n = 0;
            for (int r = 0; r < nRows; ++r)
                for (int c = 0; c < nCols; ++c)
                    if (r + r0 >= 0 && r + r0 < nTabRows && c + c0 >= 0 && c + c0 < nTabCols &&
                        Same(CellOf(t, c + c0 + 1, r + r0 + 1), g.cells[size_t(r)][size_t(c)],
                             g.texts[size_t(c)]))
                        ++n;
            if (n > nBest) {
                nBest = n;
                dr = r0;
                dc = c0;
            }
        }
    if (nTabCols != nCols) {
        std::string s = Count(nTabCols, "column") + " where the file has " + std::to_string(nCols);
        if (dc == 1 && g.bSamNames)
            s += ": the sample names were read as a column";
        else if (dc == -1 && !g.bSamNames)
            s += ": the first column was taken as sample names";
        v.faults.push_back(s);
    }
    if (nTabRows != nRows) {
        std::string s = Count(nTabRows, "row") + " where the file has " + std::to_string(nRows);
        if (dr == 1 && g.bVarNames)
            s += ": the names line was read as a row";
        else if (dr == -1 && !g.bVarNames)
            s += ": the first row of data was taken as names";
        else if (dr == -1)
            s += ": the first row of data is lost";
        v.faults.push_back(s);
    }
    if (g.bSamNames && dr >= 0 && nTabRows >= nRows + dr) {
        std::string wrong;
        size_t nWrong = 0;
        for (int r = 0; r < nRows; ++r) {
            const std::string got = SamName(t, r + dr + 1);
            if (got != g.samNames[size_t(r)] && nWrong++ < 3)
                wrong += " row " + std::to_string(r + 1) + " \"" + got + "\" for \"" + g.samNames[size_t(r)] +
                         "\";";
        }
        if (nWrong > 0)
            v.faults.push_back(std::to_string(nWrong) + " sample names wrong:" + wrong);
    }
    const SNamed named = NamedColumns(g, run, nTabCols);
    for (int c = 0; c < nCols; ++c) {
        SColumn col;
        col.nCol = size_t(c);
        const int tc = c + dc + 1;
        col.bNamed = named.tableCols.count(tc) > 0 || named.refCols.count(size_t(c)) > 0;
        if (tc < 1 || tc > nTabCols) {
            col.diffs.push_back({0, "", "", "column missing"});
            v.columns.push_back(std::move(col));
            continue;
        }
        if (g.bVarNames && size_t(c) < g.varNames.size() && VarName(t, tc) != g.varNames[size_t(c)])
            col.diffs.push_back({0, g.varNames[size_t(c)], VarName(t, tc), "name"});
        for (int r = 0; r < nRows; ++r) {
            const std::vector<std::string>& row = g.cells[size_t(r)];
            const int tr = r + dr + 1;
            if (tr < 1 || tr > nTabRows) {
                col.diffs.push_back({size_t(r + 1), row[size_t(c)], "no row", "row missing"});
                continue;
            }
            const SCell got = CellOf(t, tc, tr);
            if (Same(got, row[size_t(c)], g.texts[size_t(c)]))
                continue;
            std::string kind = Kind(got, row[size_t(c)], g.texts[size_t(c)]);
            // A value of another column of the row: moved.
            for (int o = 0; o < nCols; ++o)
                if (o != c && row[size_t(o)] != "NA" && !got.bMissing &&
                    Same(got, row[size_t(o)], g.texts[size_t(o)])) {
                    kind = "moved from column " + std::to_string(o + 1);
                    v.faults.push_back("row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                                       " holds column " + std::to_string(o + 1) + "'s " + row[size_t(o)]);
                    break;
                }
            col.diffs.push_back({size_t(r + 1), row[size_t(c)], got.Describe(), kind});
        }
        if (!col.diffs.empty())
            v.columns.push_back(std::move(col));
    }
    return v;
}

// ---- the report ----

/// The delimiters an import reads with: those of the options, the tab always, and for a drop the
/// blank too.
std::string DelimiterText(std::string d, ERoad road)
{
    for (char c : std::string_view(road == ERoad::DROP ? "\t " : "\t"))
        if (d.find(c) == std::string::npos)
            d += c;
    std::string s;
    for (char c : d) {
        if (!s.empty())
            s += ' ';
        s += c == '\t' ? std::string("tab") : c == ' ' ? std::string("blank") : std::string(1, c);
    }
    return s;
}

std::string ColumnText(const SGridFile& g, size_t c)
{
    std::string s = "column " + std::to_string(c + 1);
    if (g.bVarNames && c < g.varNames.size())
        s += " (" + g.varNames[c] + ")";
    return s;
}

/// The road's findings: a line per fault, per wrong column with every wrong cell, and the boxes.
std::string Describe(const SGridFile& g, ERoad road, const SRun& run, const SVerdict& v)
{
    std::ostringstream out;
    out << g.name << ", " << RoadName(road) << ": " << (v.Right() ? "right" : "WRONG");
    if (run.options)
        out << " (read with " << DelimiterText(run.options->sDelimiters, road) << ", names "
            << (run.options->bVarNames ? "yes" : "no") << ", sample names "
            << (run.options->bSamNames ? "yes" : "no") << ", header lines " << run.options->nHeaderLines
            << ")";
    out << "\n";
    for (const std::string& f : v.faults)
        out << "  " << f << "\n";
    for (const SColumn& c : v.columns) {
        std::map<std::string, size_t> kinds;
        for (const SDiff& d : c.diffs)
            ++kinds[d.kind];
        out << "  " << ColumnText(g, c.nCol) << (c.bNamed ? ", named by a box:" : ", named by no box:");
        for (const auto& [k, n] : kinds)
            out << " " << n << " " << k << ";";
        out << "\n";
        for (const SDiff& d : c.diffs)
            if (d.kind == "column missing")
                out << "    not in the table\n";
            else
                out << "    " << (d.nRow == 0 ? std::string("name") : "row " + std::to_string(d.nRow))
                    << ": expected " << d.want << ", got " << d.got << " (" << d.kind << ")\n";
    }
    for (const test::ScriptedHooks::Box& b : run.boxes) {
        std::string text = b.text;
        for (size_t p = text.find('\n'); p != std::string::npos; p = text.find('\n', p + 1))
            text.insert(p + 1, "       ");
        out << "  box: " << text << "\n";
    }
    return out.str();
}

} // namespace

// The grid: every file on every road and desktop against the reference.
TEST(TextGrid, EveryWritersFileOnEveryRoad)
{
    const bool bReport = std::getenv("VELTRANE_TEXT_GRID_REPORT") != nullptr;
    const bool bSigns = std::getenv("VELTRANE_TEXT_GRID_SIGNS") != nullptr;
    const std::vector<SGridFile> grid = ReadGrid();
    ASSERT_FALSE(grid.empty()) << GridDir() << "expected.txt";
    if (bSigns) {
        std::set<std::string> done;
        for (const SGridFile& g : grid) {
            if (!done.insert(g.name).second)
                continue;
            for (EDecimalSign d : kDesktops) {
                const SRun run = Import(g, ERoad::FILE, d);
                const EDecimalSign sign = run.signs.sign;
                std::cout << g.name << "\t" << DesktopName(d) << "\t"
                          << (run.signs.bAsked ? "ASKED" : "quiet") << "\t"
                          << (sign == EDecimalSign::POINT   ? "point"
                              : sign == EDecimalSign::COMMA ? "comma"
                                                            : "none")
                          << "\n";
            }
        }
        return;
    }
    // Per desktop: quiet or asked, right or wrong, for the summary of the report.
    std::map<std::string, std::map<std::string, int>> tally;
    for (const SGridFile& g : grid) {
        ASSERT_EQ(g.texts.size(), g.cells.empty() ? 0 : g.cells[0].size()) << g.name;
        for (EDecimalSign desktop : g.desktops) {
            std::string text;
            bool bRight = true, bAsked = false;
            for (ERoad road : {ERoad::FILE, ERoad::PASTE, ERoad::DROP}) {
                const SRun run = Import(g, road, desktop);
                SVerdict v = Judge(g, run);
                const bool bQuestion = std::any_of(run.boxes.begin(), run.boxes.end(), [](const auto& b) {
                    return IsDecimalQuestion(b.text, b.type);
                });
                bAsked = bAsked || bQuestion;
                if (g.bRuleDefault && !bQuestion)
                    v.faults.push_back("read by the rule's default without a question");
                bRight = bRight && v.Right();
                text += Describe(g, road, run, v);
            }
            const std::string kind = std::string(bAsked ? "asked " : "quiet ") +
                                     (bRight ? "right" : "WRONG") + (g.bRuleDefault ? " (default)" : "");
            ++tally[DesktopName(desktop)][kind];
            if (bReport)
                std::cout << "= " << DesktopName(desktop) << " " << g.name << ": " << kind << "\n";
            text = std::string("desktop ") + DesktopName(desktop) + ": " + text;
            if (bReport)
                std::cout << text;
            else if (!bRight)
                ADD_FAILURE() << text;
        }
    }
    if (bReport)
        for (const auto& [desktop, kinds] : tally) {
            std::cout << "desktop " << desktop << ":";
            for (const auto& [kind, n] : kinds)
                std::cout << " " << kind << " " << n << ";";
            std::cout << "\n";
        }
}
