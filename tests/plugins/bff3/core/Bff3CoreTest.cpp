/*
 * Writes small BFF3 files into a temporary folder and checks what the core makes of them: the
 * handle table, the text of values, the reader and the model behind the file list. Reader tests
 * follow one path: Info writes a file and reads its header, SetChoice hands the infos over,
 * ImportData reads the samples, and the queries then answer with codes and text. Expected names
 * and numbers come from the fixture's default File and its filling rule, so a change there shows
 * up here.
 */
#include "Bff3Fixture.h"

#include "plugins/bff3/core/Bff3ListModel.h"
#include "plugins/bff3/core/Bff3Reader.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

using namespace bff3;
using bff3_test::File;

namespace {

class Bff3Reader : public ::testing::Test {
protected:
    // The info is a snapshot of the header at this moment; tests that later shorten or remove the
    // file rely on it still describing the old one. ReadHeader must succeed here even for 21
    // ingredients, since such files are refused only at import.
    CBff3FileInfo Info(const std::string& name, const File& f, int nSamples = 0)
    {
        CBff3FileInfo info;
        info.path = dir.File(name);
        info.fileName = name;
        bff3_test::Write(info.path, f, nSamples);
        EXPECT_TRUE(ReadHeader(info));
        return info;
    }
    std::string Name(int32_t i)
    {
        char buf[kNameBytes];
        EXPECT_EQ(reader.GetVariableName(i, buf), kOk);
        return buf;
    }
    std::string Sample(int32_t i)
    {
        char buf[kNameBytes];
        EXPECT_EQ(reader.GetSampleName(i, buf), kOk);
        return buf;
    }
    std::string Data(int32_t s, int32_t v)
    {
        char buf[kValueBytes];
        EXPECT_EQ(reader.GetData(s, v, buf), kOk);
        return buf;
    }

    test::TempDir dir;
    CBff3Reader reader;
};

} // namespace

TEST(Bff3Handles, StartAtOneGrowByAHundredAndReuseTheLowestFree)
{
    CHandleTable t;
    for (int32_t h = 1; h <= 49; ++h)
        EXPECT_EQ(t.Add(std::make_unique<CBff3Reader>()), h);
    // Entry 0 is never handed out, so 49 handles fill a table of 50. The next Add has to grow it
    // to 150, where the highest handle is 149; that is why 150 is among the bad ones below.
    EXPECT_EQ(t.Count(), 50u);
    EXPECT_EQ(t.Add(std::make_unique<CBff3Reader>()), 50);
    EXPECT_EQ(t.Count(), 150u);
    t.Close(3);
    EXPECT_EQ(t.Add(std::make_unique<CBff3Reader>()), 3);
    t.Close(3);
    for (int32_t bad : {0, 3, 150, -1, 1000}) {
        SCOPED_TRACE(bad);
        try {
            t.Get(bad);
            ADD_FAILURE() << "accepted";
        } catch (const CErrCodeUDIException& e) {
            EXPECT_EQ(e.Code(), kBadHandle);
        }
    }
}

TEST(Bff3Values, NineDecimalsMissingAndNoTextPastTheBuffer)
{
    EXPECT_EQ(ValueText(1.25f), "1.250000000");
    EXPECT_EQ(ValueText(-3.0f), "-3.000000000");
    EXPECT_EQ(ValueText(0.0f), "0.000000000");
    EXPECT_EQ(ValueText(kMissing), "m");
    EXPECT_EQ(ValueText(std::numeric_limits<float>::quiet_NaN()), "m");
    // The first two just fit in fixed notation: 1e19f has 19 digits and -1e18f a sign and 18
    // digits, each plus a point and nine decimals, 29 characters. 3e38f would need 39 digits
    // before the point, so it must come out in a shorter form that still reads back to within one
    // part in a million.
    for (float big : {1e19f, -1e18f, 3e38f, -3e38f}) {
        const std::string t = ValueText(big);
        EXPECT_LE(t.size(), 29u) << t;
        EXPECT_NE(t, "m");
        EXPECT_NEAR(std::stod(t) / big, 1.0, 1e-6) << t;
    }
}

TEST_F(Bff3Reader, NamesAreIngredientsSensorsThenTheAxis)
{
    reader.SetChoice({Info("A.DAT", File{}, 2)}, false);
    ASSERT_EQ(reader.ImportData(), kOk);
    int32_t n = 0;
    ASSERT_EQ(reader.GetNumberOfVariables(&n), kOk);
    EXPECT_EQ(n, 6);
    const std::vector<std::string> names = {Name(0), Name(1), Name(2), Name(3), Name(4), Name(5)};
    EXPECT_EQ(names, (std::vector<std::string>{"Fat", "Protein", "Temp", "1100", "1102", "1104"}));
    EXPECT_EQ(reader.GetNumberOfIngredientsVars(&n), kOk);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(reader.GetNumberOfSensorVars(&n), kOk);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(reader.GetNumberOfSpectraVars(&n), kOk);
    EXPECT_EQ(n, 3);
    // Both indices count from 0, and the fixture fills value v of sample s with 10 * s + v, here
    // 10 * 1 + 4. With 2 samples and 6 variables, sample 2 and variable 6 are the first ones out
    // of range.
    EXPECT_EQ(Data(1, 4), "14.000000000");
    char buf[kValueBytes];
    EXPECT_EQ(reader.GetData(2, 0, buf), kRange);
    EXPECT_EQ(reader.GetData(0, 6, buf), kRange);
    EXPECT_EQ(reader.GetVariableName(0, nullptr), kNullAddress);
}

TEST_F(Bff3Reader, FilesJoinOneAfterTheOtherWithTheFileNameAdded)
{
    File f;
    // This sample comes first and Info fills up to three, so the second file starts at index 3 of
    // the joined table.
    f.samples.push_back({std::string(25, 'L'), {1.25f, -3.0f, kMissing, 0.0f, 0.0f, 0.0f}});
    auto a = Info("MILK01.DAT", f, 3);
    File g;
    g.samples.push_back({"S1", {7, 7, 7, 7, 7, 7}});
    auto b = Info("BATCH7.DAT", g, 4);
    reader.SetChoice({a, b}, true);
    ASSERT_EQ(reader.ImportData(), kOk);
    int32_t n = 0;
    ASSERT_EQ(reader.GetNumberOfSamples(&n), kOk);
    EXPECT_EQ(n, 7);
    // Names are cut to 19 characters after the file name is added: 25 letters leave no room for
    // it, while "S1_BATCH7.DAT" fits whole.
    EXPECT_EQ(Sample(0), std::string(19, 'L'));
    EXPECT_EQ(Sample(3), "S1_BATCH7.DAT");
    EXPECT_EQ(Data(3, 0), "7.000000000");
    EXPECT_EQ(Data(0, 0), "1.250000000");
    EXPECT_EQ(Data(0, 1), "-3.000000000");
    EXPECT_EQ(Data(0, 2), "m");
    EXPECT_EQ(Data(0, 3), "0.000000000");
}

TEST_F(Bff3Reader, FilesTheTableCannotHoldAreRefusedAndSayWhy)
{
    File tooMany;
    tooMany.ni = 21;
    File tooManySensors;
    tooManySensors.ns = 5;
    File wider;
    wider.ni = 3;
    wider.ingredients.push_back("Water");
    auto first = Info("FIRST.DAT", File{}, 2);
    struct SCase {
        std::vector<CBff3FileInfo> files;
        std::string why;
    };
    std::vector<SCase> cases;
    cases.push_back({{Info("MANY.DAT", tooMany, 1)},
                     "its header names 21 ingredients, more than the 20 the format holds"});
    cases.push_back({{Info("SENS.DAT", tooManySensors, 1)},
                     "its header names 5 sensor values, more than the 4 the format holds"});
    // 3 ingredients, 1 sensor and 3 axis points make 7 values, against 2 + 1 + 3 in the first
    // chosen file, which sets the width.
    cases.push_back(
        {{first, Info("WIDER.DAT", wider, 1)}, "its samples hold 7 values, those of \"FIRST.DAT\" 6"});
    // A file shorter than its header claims.
    auto shortFile = Info("SHORT.DAT", File{}, 3);
    // The header still claims 3 samples: 850 + 3 * 164 = 1342 bytes are needed and 1332 are left.
    // Info ran before the cut, so the shortage has to be found at import.
    std::string bytes = bff3_test::Bytes(File{}, 3);
    std::ofstream(shortFile.path, std::ios::binary) << bytes.substr(0, bytes.size() - 10);
    cases.push_back({{shortFile},
                     "it is shorter than its header says: 3 samples need " + std::to_string(bytes.size()) +
                         " bytes, the file has " + std::to_string(bytes.size() - 10)});
    auto gone = Info("GONE.DAT", File{}, 1);
    std::filesystem::remove(gone.path);
    cases.push_back({{first, gone}, "it cannot be opened"});
    for (auto& c : cases) {
        SCOPED_TRACE(c.files.back().fileName);
        CBff3Reader r;
        r.SetChoice(c.files, false);
        EXPECT_EQ(r.ImportData(), kGeneral);
        int32_t n = 0;
        // A refused import leaves nothing behind, even where the first of two files was good.
        // ReadProblem gets that first file to compare widths with, or null when a file stands
        // alone.
        EXPECT_EQ(r.GetNumberOfSamples(&n), kNothing);
        EXPECT_EQ(ReadProblem(c.files.back(), c.files.size() > 1 ? &c.files.front() : nullptr), c.why);
    }
    EXPECT_EQ(ReadProblem(first, nullptr), "");
    CBff3Reader empty;
    EXPECT_EQ(empty.ImportData(), kNoFile);
}

TEST_F(Bff3Reader, ANameFieldWithoutAZeroKeepsItsWholeLength)
{
    File f;
    // 15 letters fill the field, and the next name follows directly in the file. Reading up to a
    // zero would give "P" as well.
    f.ingredients = {std::string(15, 'I'), "P"};
    f.samples.push_back({std::string(50, 'Z'), {1, 2, 3, 4, 5, 6}});
    reader.SetChoice({Info("FULL.DAT", f, 1)}, false);
    ASSERT_EQ(reader.ImportData(), kOk);
    EXPECT_EQ(Name(0), std::string(15, 'I'));
    EXPECT_EQ(Sample(0), std::string(19, 'Z'));
}

TEST_F(Bff3Reader, ANegativeStepGivesFallingAxisNamesAndNoPointsNone)
{
    File down;
    down.firstX = 2000;
    down.stepX = -4;
    reader.SetChoice({Info("DOWN.DAT", down, 1)}, false);
    ASSERT_EQ(reader.ImportData(), kOk);
    // Axis names start at index 3, after two ingredients and one sensor, and run 2000, 1996, 1992
    // from the first value and the step; the last value in the header is left at its default.
    EXPECT_EQ(Name(3), "2000");
    EXPECT_EQ(Name(5), "1992");
    File none;
    none.nX = 0;
    CBff3Reader r;
    r.SetChoice({Info("NONE.DAT", none, 1)}, false);
    ASSERT_EQ(r.ImportData(), kOk);
    int32_t n = -1;
    EXPECT_EQ(r.GetNumberOfVariables(&n), kOk);
    EXPECT_EQ(n, 3);
}

TEST_F(Bff3Reader, QueriesBeforeAnImportAnswerNothing)
{
    int32_t n = 0;
    char buf[kValueBytes];
    EXPECT_EQ(reader.GetNumberOfSamples(&n), kNothing);
    // A null address is reported even though there is no import to ask about, so that check comes
    // first.
    EXPECT_EQ(reader.GetNumberOfSamples(nullptr), kNullAddress);
    EXPECT_EQ(reader.GetData(0, 0, buf), kNothing);
    EXPECT_EQ(reader.AddFileName("x"), kGeneral);
    SetFileChooser([](std::vector<CBff3FileInfo>&, bool&) { return false; });
    EXPECT_EQ(reader.ImportDataUI(), kNothing);
    // The chooser is set outside any reader and would stay in place for later tests.
    SetFileChooser(nullptr);
    EXPECT_EQ(reader.GetNumberOfSamples(&n), kNothing);
}

TEST(Bff3List, SortedWithoutCaseAndIncompatibleFilesDeselected)
{
    test::TempDir dir;
    File other;
    other.firstX = 900;
    bff3_test::Write(dir.File("b.dat"), File{}, 2);
    bff3_test::Write(dir.File("A.DAT"), File{}, 3);
    bff3_test::Write(dir.File("C.Dat"), other, 1);
    bff3_test::Write(dir.File("D.DAT"), File{}, 1);
    // Five bytes cannot hold the header, so this file is left out, as are the hidden one and the
    // one with another extension.
    std::ofstream(dir.File("broken.dat")) << "short";
    std::ofstream(dir.File(".hidden.dat")) << bff3_test::Bytes(File{}, 1);
    std::ofstream(dir.File("notes.txt")) << "x";
    CBff3ListModel m;
    m.List(dir.path().string());
    ASSERT_EQ(m.Items().size(), 4u);
    EXPECT_EQ(ListText(m.Items()[0]), "A|3|1100|1104|2|3");
    EXPECT_EQ(m.Items()[1].fileName, "b.dat");
    EXPECT_EQ(m.Items()[2].fileName, "C.Dat");
    EXPECT_TRUE(m.IsOkEnabled());

    std::vector<bool> sel = {false, true, false, false};
    m.OnSelChange(sel, 1);
    EXPECT_EQ(m.Reference(), 1);
    EXPECT_EQ(m.Info(), "File description:\r\ntest file");
    sel = {true, true, true, false};
    // The call edits the selection in place: C.Dat starts its axis at 900 and b.dat, the
    // reference, at 1100, so row 2 is switched off again. A.DAT stays selected but does not become
    // the reference, although it stands higher in the list.
    m.OnSelChange(sel, 2);
    EXPECT_EQ(sel, (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(m.IsCompatible(2));
    EXPECT_EQ(m.Reference(), 1); // stays the first one selected
    sel = {true, true, true, true};
    // Chosen leaves out the incompatible row by itself, even when the caller's flags still have it
    // selected.
    EXPECT_EQ(m.Chosen(sel).size(), 3u);
    EXPECT_EQ(m.ChosenProblem(sel), "");
    // a chosen file cut short after it was listed is named, with the reason
    std::filesystem::resize_file(dir.File("D.DAT"), 900);
    EXPECT_EQ(m.ChosenProblem(sel),
              "The file \"D.DAT\" cannot be imported: it is shorter than its header says: 1 "
              "sample needs 1014 bytes, the file has 900.");
    // With nothing selected there is no reference to differ from, so C.Dat counts as compatible
    // again.
    sel.assign(4, false);
    m.OnSelChange(sel, -1);
    EXPECT_FALSE(m.IsOkEnabled());
    EXPECT_EQ(m.Reference(), -1);
    EXPECT_TRUE(m.IsCompatible(2));
}

TEST(Bff3List, ATypedFolderIsCheckedBeforeItIsListed)
{
    test::TempDir dir;
    EXPECT_EQ(CheckTypedFolder(dir.path().string()), "");
    EXPECT_EQ(CheckTypedFolder(dir.File("none")), "Folder Not found");
    EXPECT_EQ(CheckTypedFolder(""), "No Folder Given");
    CBff3ListModel m;
    bff3_test::Write(dir.File("A.DAT"), File{}, 1);
    m.List(dir.path().string());
    m.Clear();
    EXPECT_TRUE(m.Items().empty());
    EXPECT_FALSE(m.IsOkEnabled());
}
