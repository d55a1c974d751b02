// Delimited text of real writers whose shape a look at the text must read right: a names line
// over a remark column never filled above a first line whose last values are left off, a tab
// inside a note of a comma or semicolon text, R's bare NA among unquoted texts. Each text is read
// through the proposal on the file, paste and drop roads, on desktops of a decimal point, a
// decimal comma and none, every box answered by its default button (a user who presses Return),
// and every name and cell compared with what pandas or R reads.

#include "ImpExpSupport.h"

#include "base/MissingValue.h"
#include "platform/SafeSave.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace ie_test;

namespace {

constexpr EDecimalSign kDesktops[] = {EDecimalSign::POINT, EDecimalSign::COMMA, EDecimalSign::UNSETTLED};

std::string DesktopName(EDecimalSign d)
{
    return d == EDecimalSign::POINT ? "point" : d == EDecimalSign::COMMA ? "comma" : "none";
}

/// The text read on a road and desktop (ReadTextOnRoad), from a file of its bytes.
STextRoadRun ReadOn(const std::string& bytes, ETextRoad road, EDecimalSign desktop)
{
    test::TempDir dir;
    const std::string path = dir.File("text.csv");
    plat::SafeSaveBytes(path, bytes);
    return ReadTextOnRoad(path, road, desktop);
}

/// A table as pandas or R reads it: lines of fields apart by '|', the first the variable names
/// (after a corner where the rows begin with sample names); a cell is a number, "NA" for a missing
/// value, or the text of a category level ("'NA'" the level "NA").
struct SExpected {
    bool bSamNames = false;
    std::vector<std::string> names, samples;
    std::vector<std::vector<std::string>> cells;
};

std::vector<std::string> Split(const std::string& line, char c)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string s; std::getline(in, s, c);)
        f.push_back(s);
    if (!line.empty() && line.back() == c)
        f.emplace_back();
    return f;
}

SExpected Expected(const std::string& table, bool bSamNames)
{
    SExpected e;
    e.bSamNames = bSamNames;
    const std::vector<std::string> lines = Split(table, '\n');
    e.names = Split(lines[0], '|');
    if (bSamNames)
        e.names.erase(e.names.begin());
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f = Split(lines[i], '|');
        if (bSamNames) {
            e.samples.push_back(f[0]);
            f.erase(f.begin());
        }
        e.cells.push_back(f);
    }
    return e;
}

/// What a cell of the table holds, as the expected tables write it.
std::string CellText(const CRawData& t, int v, int s)
{
    const float f = Value(t, v, s);
    if (IsMiss(f))
        return "NA";
    const CVarProps* p = t.GetVarPropsList()[size_t(v - 1)].get();
    if (p->IsCategoryVar()) {
        const std::string level = p->FormatCellValue(f, 0, false);
        return level == "NA" ? "'NA'" : level;
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

/// Whether a cell holds what is expected: a number as the float nearest it.
bool SameCell(const std::string& got, const std::string& want)
{
    float f = 0;
    const auto r = std::from_chars(want.data(), want.data() + want.size(), f);
    if (r.ec == std::errc() && r.ptr == want.data() + want.size()) {
        float g = 0;
        const auto rg = std::from_chars(got.data(), got.data() + got.size(), g);
        return rg.ec == std::errc() && rg.ptr == got.data() + got.size() && g == f;
    }
    return got == want;
}

/// The differences of a read from the expected table, one per line ("" where it is right).
std::string Differences(const STextRoadRun& read, const SExpected& e)
{
    std::ostringstream out;
    if (!read.sStep.empty())
        out << read.sStep << " refused the text\n";
    else if (read.nResult != IMPEXP_OK)
        out << "the import ended with " << read.nResult << "\n";
    if (!read.table)
        return out.str() + "no table\n";
    const CRawData& t = *read.table;
    if (t.GetNumVar() != int(e.names.size()) || t.GetNumSam() != int(e.cells.size()))
        out << t.GetNumVar() << " variables x " << t.GetNumSam() << " samples where " << e.names.size()
            << " x " << e.cells.size() << " are\n";
    for (int v = 1; v <= t.GetNumVar() && v <= int(e.names.size()); ++v)
        if (VarName(t, v) != e.names[size_t(v - 1)])
            out << "variable " << v << " named \"" << VarName(t, v) << "\" for \"" << e.names[size_t(v - 1)]
                << "\"\n";
    for (int s = 1; s <= t.GetNumSam() && s <= int(e.cells.size()); ++s) {
        if (e.bSamNames && SamName(t, s) != e.samples[size_t(s - 1)])
            out << "sample " << s << " named \"" << SamName(t, s) << "\" for \"" << e.samples[size_t(s - 1)]
                << "\"\n";
        const std::vector<std::string>& row = e.cells[size_t(s - 1)];
        for (int v = 1; v <= t.GetNumVar() && v <= int(row.size()); ++v) {
            const std::string got = CellText(t, v, s);
            if (!SameCell(got, row[size_t(v - 1)]))
                out << "sample " << s << ", variable " << v << ": " << got << " for " << row[size_t(v - 1)]
                    << "\n";
        }
    }
    return out.str();
}

struct SCase {
    const char* what; // the writer's call that made the bytes
    std::string bytes;
    bool bSamNames;
    const char* table; // as pandas or R reads it (SExpected)
    /// The one box every road shows (the texts that became category levels), "" for none.
    const char* box = "";
};

/// Reads every case on every road and desktop and expects the reference's table, one failure per
/// case naming each road and desktop that read it otherwise.
void ExpectEveryRoad(const std::vector<SCase>& cases)
{
    for (const SCase& c : cases) {
        const SExpected e = Expected(c.table, c.bSamNames);
        std::string findings;
        for (EDecimalSign desktop : kDesktops)
            for (ETextRoad road : kTextRoads) {
                const STextRoadRun read = ReadOn(c.bytes, road, desktop);
                std::string found = Differences(read, e);
                const bool bBox = *c.box != 0;
                if (read.boxes.size() != (bBox ? 1 : 0) || (bBox && read.boxes[0].text != c.box))
                    for (const test::ScriptedHooks::Box& b : read.boxes)
                        found += "a box: " + b.text + "\n";
                if (!found.empty())
                    findings += std::string(TextRoadName(road)) + " road, desktop of " +
                                DesktopName(desktop) + ":\n" + found;
            }
        EXPECT_EQ(findings, "") << c.what;
    }
}

} // namespace

// A names line one item longer than most lines (a remark column never filled, or filled once)
// over a first line whose last values are left off: the names stand over their values and the
// first sample keeps its values, its left-off ones missing, as pandas reads it
// (pd.read_csv(..., index_col=0) where the rows begin with sample names). The rows are written by
// Python's csv module, which writes each row's fields as given:
// csv.writer(f, delimiter=SEP, lineterminator="\n").writerows(rows).
TEST(TextShapes, ANamesLineOverAShortFirstLineKeepsEverySample)
{
    const char* kNeverFilled = "|mass|dens|notes\n"
                               "s1|12.5|NA|NA\n"
                               "s2|13.25|1.02|NA\n"
                               "s3|14.5|1.05|NA\n"
                               "s4|12.75|0.99|NA";
    const char* kFilledOnce = "|mass|dens|notes\n"
                              "s1|12.5|NA|NA\n"
                              "s2|13.25|1.02|NA\n"
                              "s3|14.5|1.05|cloudy\n"
                              "s4|12.75|0.99|NA";
    const char* kOneLevel = "1 item of the ASCII data was not a number and was imported as a category level.";
    const std::vector<SCase> cases = {
        // rows = [["sample","mass","dens","notes"], ["s1","12.5"], ["s2","13.25","1.02"],
        //         ["s3","14.5","1.05"], ["s4","12.75","0.99"]]
        {"csv.writer(delimiter=\",\"), notes never filled",
         "sample,mass,dens,notes\ns1,12.5\ns2,13.25,1.02\ns3,14.5,1.05\ns4,12.75,0.99\n", true, kNeverFilled},
        {"csv.writer(delimiter=\";\"), notes never filled",
         "sample;mass;dens;notes\ns1;12.5\ns2;13.25;1.02\ns3;14.5;1.05\ns4;12.75;0.99\n", true, kNeverFilled},
        {"csv.writer(delimiter=\"\\t\"), notes never filled",
         "sample\tmass\tdens\tnotes\ns1\t12.5\ns2\t13.25\t1.02\ns3\t14.5\t1.05\ns4\t12.75\t0.99\n", true,
         kNeverFilled},
        // The same with ["s3","14.5","1.05","cloudy"].
        {"csv.writer(delimiter=\",\"), notes filled once",
         "sample,mass,dens,notes\ns1,12.5\ns2,13.25,1.02\ns3,14.5,1.05,cloudy\ns4,12.75,0.99\n", true,
         kFilledOnce, kOneLevel},
        {"csv.writer(delimiter=\";\"), notes filled once",
         "sample;mass;dens;notes\ns1;12.5\ns2;13.25;1.02\ns3;14.5;1.05;cloudy\ns4;12.75;0.99\n", true,
         kFilledOnce, kOneLevel},
        {"csv.writer(delimiter=\"\\t\"), notes filled once",
         "sample\tmass\tdens\tnotes\ns1\t12.5\ns2\t13.25\t1.02\ns3\t14.5\t1.05\tcloudy\ns4\t12.75\t0.99\n",
         true, kFilledOnce, kOneLevel},
        // Without sample names: [["mass","dens","notes"], ["12.5"], ["13.25","1.02"], ...].
        {"csv.writer(delimiter=\",\"), no sample names",
         "mass,dens,notes\n12.5\n13.25,1.02\n14.5,1.05\n12.75,0.99\n", false,
         "mass|dens|notes\n"
         "12.5|NA|NA\n"
         "13.25|1.02|NA\n"
         "14.5|1.05|NA\n"
         "12.75|0.99|NA"},
        {"csv.writer(delimiter=\";\"), no sample names, notes filled once",
         "mass;dens;notes\n12.5\n13.25;1.02\n14.5;1.05;cloudy\n12.75;0.99\n", false,
         "mass|dens|notes\n"
         "12.5|NA|NA\n"
         "13.25|1.02|NA\n"
         "14.5|1.05|cloudy\n"
         "12.75|0.99|NA",
         kOneLevel},
        // Two values of the first line left off: [["sample","a","b","c","notes"], ["s1","1.5"], ...].
        {"csv.writer(delimiter=\",\"), two values left off",
         "sample,a,b,c,notes\ns1,1.5\ns2,2.5,3.25,4.5\ns3,3.5,4.25,5.5\ns4,4.5,5.25,6.5\n", true,
         "|a|b|c|notes\n"
         "s1|1.5|NA|NA|NA\n"
         "s2|2.5|3.25|4.5|NA\n"
         "s3|3.5|4.25|5.5|NA\n"
         "s4|4.5|5.25|6.5|NA"},
        // Two first lines short: [["sample","mass","dens","notes"], ["s1","12.5"], ["s2","13.1"],
        //                         ["s3","14.5","1.05"], ["s4","12.75","0.99"], ["s5","13.5","1.01"]].
        {"csv.writer(delimiter=\",\"), two short first lines",
         "sample,mass,dens,notes\ns1,12.5\ns2,13.1\ns3,14.5,1.05\ns4,12.75,0.99\ns5,13.5,1.01\n", true,
         "|mass|dens|notes\n"
         "s1|12.5|NA|NA\n"
         "s2|13.1|NA|NA\n"
         "s3|14.5|1.05|NA\n"
         "s4|12.75|0.99|NA\n"
         "s5|13.5|1.01|NA"},
        // No remark column: [["sample","mass","dens"], ["s1","12.5"], ...].
        {"csv.writer(delimiter=\",\"), no remark column",
         "sample,mass,dens\ns1,12.5\ns2,13.25,1.02\ns3,14.5,1.05\ns4,12.75,0.99\n", true,
         "|mass|dens\n"
         "s1|12.5|NA\n"
         "s2|13.25|1.02\n"
         "s3|14.5|1.05\n"
         "s4|12.75|0.99"},
    };
    ExpectEveryRoad(cases);
}

// A tab inside some unquoted notes and blanks inside others, as pandas writes them (it quotes
// only a field that holds its delimiter, a quote or a line break): the tab is part of its note,
// and the blanks separate nothing; the text reads at its commas or semicolons, as pandas reads it
// back (pd.read_csv(..., index_col=0)).
TEST(TextShapes, ATabInsideANoteOfACommaTextSeparatesNothing)
{
    // df = pd.DataFrame({"note": ["lot\t7", "lot 8", "lot 9", "lot\t10"], "mass": [12.5, 13.1,
    //                    12.9, 13.4], "density": [0.98, 1.02, 1.01, 0.97]}, index=["S1", ...])
    const char* kIndexed = "|note|mass|density\n"
                           "S1|lot\t7|12.5|0.98\n"
                           "S2|lot 8|13.1|1.02\n"
                           "S3|lot 9|12.9|1.01\n"
                           "S4|lot\t10|13.4|0.97";
    const char* kLevels = "4 items of the ASCII data were not numbers and were imported as category levels.";
    const std::vector<SCase> cases = {
        {"df.to_csv()",
         ",note,mass,density\n"
         "S1,lot\t7,12.5,0.98\nS2,lot 8,13.1,1.02\nS3,lot 9,12.9,1.01\nS4,lot\t10,13.4,0.97\n",
         true, kIndexed, kLevels},
        {"df.to_csv(sep=\";\", decimal=\",\")",
         ";note;mass;density\n"
         "S1;lot\t7;12,5;0,98\nS2;lot 8;13,1;1,02\nS3;lot 9;12,9;1,01\nS4;lot\t10;13,4;0,97\n",
         true, kIndexed, kLevels},
        // Without the index, the notes are the first column of texts: the sample names.
        {"df.to_csv(index=False)",
         "note,mass,density\nlot\t7,12.5,0.98\nlot 8,13.1,1.02\nlot 9,12.9,1.01\nlot\t10,13.4,0.97\n", true,
         "note|mass|density\n"
         "lot\t7|12.5|0.98\n"
         "lot 8|13.1|1.02\n"
         "lot 9|12.9|1.01\n"
         "lot\t10|13.4|0.97"},
        // One tab among the notes (["lot\t7", "lot 8", "lot 9", "lot 10"]).
        {"df.to_csv(), one tab",
         ",note,mass,density\n"
         "S1,lot\t7,12.5,0.98\nS2,lot 8,13.1,1.02\nS3,lot 9,12.9,1.01\nS4,lot 10,13.4,0.97\n",
         true,
         "|note|mass|density\n"
         "S1|lot\t7|12.5|0.98\n"
         "S2|lot 8|13.1|1.02\n"
         "S3|lot 9|12.9|1.01\n"
         "S4|lot 10|13.4|0.97",
         kLevels},
        // A tab text stays one where its notes hold commas and blanks:
        // d <- data.frame(note = c("lot 7, redone", "lot 8", "lot 9, cloudy", "lot 10"),
        //                 mass = c(12.5, 13.1, 12.9, 13.4)); write.table(d, sep = "\t", quote = FALSE)
        {"write.table(d, sep = \"\\t\", quote = FALSE)",
         "note\tmass\n1\tlot 7, redone\t12.5\n2\tlot 8\t13.1\n3\tlot 9, cloudy\t12.9\n4\tlot 10\t13.4\n",
         true,
         "|note|mass\n"
         "1|lot 7, redone|12.5\n"
         "2|lot 8|13.1\n"
         "3|lot 9, cloudy|12.9\n"
         "4|lot 10|13.4",
         kLevels},
    };
    ExpectEveryRoad(cases);
}

// R's bare NA among unquoted texts (write.table(quote = FALSE), write.csv(quote = FALSE)) is a
// missing value, as R and pandas read it, and the proposal shows it as the missing-value text;
// a quoted "NA" stays a text, and a column of codes of NA's own shape (Namibia among country
// codes, written bare by Python's csv module and pandas) keeps its code.
TEST(TextShapes, RsBareNaAmongTextsIsAMissingValue)
{
    // x <- data.frame(group = factor(c("ctrl", NA, "treat", "ctrl", NA)),
    //                 mass = c(12.5, 13.1, 14.2, 12.9, 13.4))
    const char* kGroups = "|group|mass\n"
                          "1|ctrl|12.5\n"
                          "2|NA|13.1\n"
                          "3|treat|14.2\n"
                          "4|ctrl|12.9\n"
                          "5|NA|13.4";
    const char* kThreeLevels =
        "3 items of the ASCII data were not numbers and were imported as category levels.";
    struct SNaCase {
        SCase read;
        const char* sMissing; // the proposal's missing-value text
    };
    const std::vector<SNaCase> cases = {
        {{"write.table(x, sep = \"\\t\", quote = FALSE)",
          "group\tmass\n1\tctrl\t12.5\n2\tNA\t13.1\n3\ttreat\t14.2\n4\tctrl\t12.9\n5\tNA\t13.4\n", true,
          kGroups, kThreeLevels},
         "NA"},
        {{"write.csv(x, quote = FALSE)",
          ",group,mass\n1,ctrl,12.5\n2,NA,13.1\n3,treat,14.2\n4,ctrl,12.9\n5,NA,13.4\n", true, kGroups,
          kThreeLevels},
         "NA"},
        // The texts beside the numbers (a first column of texts would be the sample names):
        // x2 <- data.frame(mass = c(12.5, 13.1, 14.2, 12.9, 13.4), group = factor(c("ctrl", NA,
        //                  "treat", "ctrl", NA)))
        {{"write.csv(x2, quote = FALSE, row.names = FALSE)",
          "mass,group\n12.5,ctrl\n13.1,NA\n14.2,treat\n12.9,ctrl\n13.4,NA\n", false,
          "mass|group\n"
          "12.5|ctrl\n"
          "13.1|NA\n"
          "14.2|treat\n"
          "12.9|ctrl\n"
          "13.4|NA",
          kThreeLevels},
         "NA"},
        // y <- data.frame(group = factor(c("ctrl", NA, "treat", "ctrl")),
        //                 site = c("north", "south", NA, "east"))
        {{"write.table(y, sep = \"\\t\", quote = FALSE)",
          "group\tsite\n1\tctrl\tnorth\n2\tNA\tsouth\n3\ttreat\tNA\n4\tctrl\teast\n", true,
          "|group|site\n"
          "1|ctrl|north\n"
          "2|NA|south\n"
          "3|treat|NA\n"
          "4|ctrl|east",
          "6 items of the ASCII data were not numbers and were imported as category levels."},
         "NA"},
        // z <- data.frame(mass = c(1.5, 2.5, 3.5), group = factor(c(NA, NA, NA))): a column wholly NA.
        {{"write.csv(z, quote = FALSE, row.names = FALSE)", "mass,group\n1.5,NA\n2.5,NA\n3.5,NA\n", false,
          "mass|group\n"
          "1.5|NA\n"
          "2.5|NA\n"
          "3.5|NA"},
         "NA"},
        // w <- data.frame(country = c("NA", "DE", NA, "FR"), mass = c(1.5, 2.5, 3.5, 4.5)): R quotes
        // Namibia and writes the missing value bare.
        {{"write.csv(w)",
          "\"\",\"country\",\"mass\"\n\"1\",\"NA\",1.5\n\"2\",\"DE\",2.5\n\"3\",NA,3.5\n\"4\",\"FR\",4.5\n",
          true,
          "|country|mass\n"
          "1|'NA'|1.5\n"
          "2|DE|2.5\n"
          "3|NA|3.5\n"
          "4|FR|4.5",
          kThreeLevels},
         "NA"},
        // pd.DataFrame({"code": ["NA", "DE", "FR", "NA"], "mass": [1.5, 2.5, 3.5, 4.5]}).to_csv():
        // Namibia's code written bare among codes of its shape.
        {{"df.to_csv() of country codes", ",code,mass\n0,NA,1.5\n1,DE,2.5\n2,FR,3.5\n3,NA,4.5\n", true,
          "|code|mass\n"
          "0|'NA'|1.5\n"
          "1|DE|2.5\n"
          "2|FR|3.5\n"
          "3|'NA'|4.5",
          "4 items of the ASCII data were not numbers and were imported as category levels."},
         "m"},
    };
    std::vector<SCase> reads;
    for (const SNaCase& c : cases) {
        plat::CMemFile f{std::string_view(c.read.bytes)};
        EXPECT_EQ(ProposeAsciiImportOptions(&f, CAsciiOptions()).sMissing, c.sMissing) << c.read.what;
        reads.push_back(c.read);
    }
    ExpectEveryRoad(reads);
}
