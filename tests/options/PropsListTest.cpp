// Property lists: keep-out flags, weights, segment codes, names, interaction terms, archive forms.

#include "base/Exceptions.h"
#include "matrix/MatrixInfo.h"
#include "options/OptionFiles.h"
#include "options/OptionsFixture.h"
#include "platform/File.h"
#include "sets/InteractionTermSet.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>

namespace {

using opt_test::Lists;
using opt_test::MakeTable;

// Exercises the property lists on small in-memory tables, both through their setters and through
// their archive files. Setters take a scope and a set, so most checks call one twice with
// different scopes and then read back which elements changed. Interaction terms live twice:
// appended behind the variables while selected, and in a keyed store that outlasts their removal
// and goes into the file. The archive tests compare raw bytes and confirm that a refused load or
// save leaves the target as it was. The shared hooks record internal errors, which lets a test
// tell a refused file from a broken precondition.
class PropsListTest : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
};

TEST_F(PropsListTest, EmptyListHasNoElementsAndNoSummary)
{
    // A list that was not built from a table must answer queries without an internal error, even
    // when the scope names elements it does not have.
    opt::CSamPropsList list;
    EXPECT_EQ(list.GetProperty(1), nullptr);
    EXPECT_EQ(list.GetWeightSummary(CSet("1-10"), CSet()), opt::WS_NONE);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// Each row sets one weight per variable, asks for the summary and then reads the two stored
// constants. A summary looks at the elements in scope minus the kept-out ones. For 1.0 weights a
// differing B does not matter (0 and 3 still give WS_ALL_ONE), while for SDev weights it does (0
// and 2 give WS_INDIVIDUAL).
TEST_F(PropsListTest, WeightSummaryOverTheCountedElements)
{
    // The marker is defined as a bit pattern, so it has to be reinterpreted rather than converted.
    // The last row expects it to count as 1 in the summary and yet be stored unchanged as constant
    // A.
    const float passify = std::bit_cast<float>(opt::PASSIFY_MARKER_BITS);
    struct Case {
        const char* name;
        std::vector<CWeight> weights; // for variables 1..n
        const char* keepOut;
        int32_t summary;
        float a, b; // stored constants where the summary stores them
    };
    const Case cases[] = {
        {"all 1.0, B differs", {{WC_CONSTANT, 1, 0}, {WC_CONSTANT, 1, 3}}, "", opt::WS_ALL_ONE, 1, 3},
        {"all 2.5", {{WC_CONSTANT, 2.5f, 0}, {WC_CONSTANT, 2.5f, 0}}, "", opt::WS_ALL_CONSTANT, 2.5f, 0},
        {"one other code", {{WC_CONSTANT, 1, 0}, {WC_SDEV, 1, 0}}, "", opt::WS_INDIVIDUAL, -1, -1},
        {"SDev, B differs", {{WC_SDEV, 1, 0}, {WC_SDEV, 1, 2}}, "", opt::WS_INDIVIDUAL, -1, -1},
        {"SDev equal", {{WC_SDEV, 1, 0.5f}, {WC_SDEV, 1, 0.5f}}, "", opt::WS_ALL_SDEV, 1, 0.5f},
        {"passified", {{WC_PASSIFIED, 0.1f, 0}, {WC_PASSIFIED, 0.1f, 0}}, "", opt::WS_ALL_PASSIFIED, -1, -1},
        {"mean", {{WC_MEAN, 1, 0}, {WC_MEAN, 1, 0}}, "", opt::WS_NONE, -1, -1},
        {"kept out ignored", {{WC_CONSTANT, 1, 0}, {WC_SDEV, 1, 0}}, "2", opt::WS_ALL_ONE, 1, 0},
        {"passify marker counts as 1",
         {{WC_CONSTANT, passify, 0}, {WC_CONSTANT, passify, 0}},
         "",
         opt::WS_ALL_ONE,
         passify,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = MakeTable(2, std::vector<std::string>(c.weights.size(), "v"));
        Lists l(*t);
        // -1 is used by none of the weights, so a row that expects -1, -1 proves that its summary
        // left the stored constants alone.
        l.vars.SetWeightConstants(-1, -1);
        for (size_t i = 0; i < c.weights.size(); ++i)
            l.vars.GetProperty(int32_t(i + 1))->SetWeight(c.weights[i]);
        // Elements are numbered from 1, hence the i + 1 above and a scope starting at 1. In the
        // row that keeps out variable 2, the SDev weight drops from the count and the remaining
        // constant 1 gives WS_ALL_ONE.
        const CSet all(1, int32_t(c.weights.size()));
        EXPECT_EQ(l.vars.GetWeightSummary(all, CSet(c.keepOut)), c.summary);
        EXPECT_EQ(l.vars.GetWeightConstA(), c.a);
        EXPECT_EQ(l.vars.GetWeightConstB(), c.b);
    }
}

// Within the scope a flag is both set and cleared, and beyond it flags stay as they are. The
// second call covers 1-3, so it clears 2 and sets 1, while 5 keeps its flag from the first call.
TEST_F(PropsListTest, KeepOutFlagsStayOutsideTheScope)
{
    auto t = MakeTable(6, {"a"});
    Lists l(*t);
    l.sams.SetKeepOutFlags(CSet("1-6"), CSet("2,5"));
    l.sams.SetKeepOutFlags(CSet("1-3"), CSet("1"));
    CSet out;
    // The scope runs past the six samples of the table; the surplus numbers must add nothing to
    // the result.
    l.sams.GetKeepOutSet(CSet("1-10"), out);
    EXPECT_EQ(out.GetIntervalString(), "1,5");
    // The table's own records are not touched.
    EXPECT_FALSE(t->GetSamProps(5)->IsKeptOut());
}

// A code goes to the samples that are in both the scope and the set: 1-4 and 2-5 meet in 2-4.
// Unlike the keep-out flags, samples in scope but not in the set keep their code, so 2-4 still
// hold 3 after the second call has covered 1-5.
TEST_F(PropsListTest, SegmentCodesAndTheirPrecondition)
{
    auto t = MakeTable(5, {"a"});
    Lists l(*t);
    l.sams.SetCrossValSegCode(CSet("1-4"), CSet("2-5"), 3);
    l.sams.SetCrossValSegCode(CSet("1-5"), CSet("1"), SRC_FROZEN_CAL_SAMPLE);
    CSet s;
    l.sams.GetCrossValSegCode(CSet("1-5"), s, 3);
    EXPECT_EQ(s.GetIntervalString(), "2-4");
    l.sams.GetCrossValSegCode(CSet("1-5"), s, SRC_FROZEN_CAL_SAMPLE);
    EXPECT_EQ(s.GetIntervalString(), "1");
    // Without this the internal error would end the call with an exception, and the emptied result
    // could not be examined.
    hooks.SetContinueOnInternalError(true);
    // Zero is not a code that can be asked for. The set still holds sample 1 from the previous
    // query, so finding it empty shows that the failing call clears its output.
    l.sams.GetCrossValSegCode(CSet("1-5"), s, 0);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

// The second call has scope 4-6 and so leaves 2 and 3 marked. Reading is limited by its own scope
// too: 1-5 hides sample 6, and 1-6 shows it.
TEST_F(PropsListTest, TestSamplesWithinTheScope)
{
    auto t = MakeTable(6, {"a"});
    Lists l(*t);
    l.sams.SetTestSamples(CSet("1-6"), CSet("2,3"));
    l.sams.SetTestSamples(CSet("4-6"), CSet("6"));
    CSet test;
    l.sams.GetTestSamples(CSet("1-5"), test);
    EXPECT_EQ(test.GetIntervalString(), "2-3");
    l.sams.GetTestSamples(CSet("1-6"), test);
    EXPECT_EQ(test.GetIntervalString(), "2-3,6");
}

TEST_F(PropsListTest, VectorsWithCodeFindCategoryVariables)
{
    auto t = MakeTable(3, {"a", "b", "c", "d"});
    // The categories are put in place before the lists are built from the table, so the lists see
    // the finished data types.
    opt_test::MakeCategory(*t, 2, {"x", "y"}, {0, 1, 0});
    opt_test::MakeCategory(*t, 4, {"x", "y", "z"}, {0, 1, 2});
    Lists l(*t);
    CSet out;
    EXPECT_EQ(l.vars.GetVectorsWithCode(DT_CATEGORY, true, nullptr, out), 2);
    EXPECT_EQ(out.GetIntervalString(), "2,4");
    // A null scope searches the whole list. This one stops at 3, which excludes variable 4 and
    // leaves a count of 1.
    const CSet scope("1-3");
    EXPECT_EQ(l.vars.GetVectorsWithCode(DT_CATEGORY, true, &scope, out), 1);
}

// Column names of the form primary-secondary are split at the dash. With two secondary variables,
// columns 1 and 2 supply x and y, and the primary names are A and B although the second group has
// a single column.
TEST_F(PropsListTest, NamesFromTheMatrixAndSecondaryNames)
{
    auto t = MakeTable(2, {"A-x", "A-y", "B-x"});
    Lists l(*t);
    auto mi = t->CreateMatrixInfo(0, false);
    l.vars.InitColNames(mi.get());
    EXPECT_EQ(l.vars.GetColName(2), "A-y");
    opt::CVarPropsList sec;
    sec.InitColNames(2, mi.get());
    EXPECT_EQ(sec.GetColName(1), "x");
    EXPECT_EQ(sec.GetColName(2), "y");
    opt::CPriVarPropsList pri;
    pri.InitPlnNames(mi.get(), 2);
    EXPECT_EQ(pri.GetPlnName(1), "A");
    EXPECT_EQ(pri.GetPlnName(2), "B");
    l.sams.InitRowNames(mi.get());
    EXPECT_EQ(l.sams.GetRowName(2), "S2");
}

/// A table of 5 variables and the X set {2, 4, 5} carrying the cross term of its first and third
/// members and the square of its second.
struct TermsFixture {
    // The declaration order matters: members are initialized from top to bottom, and the lists are
    // built from the table, so the table must come first.
    std::unique_ptr<CRawData> t = MakeTable(3, {"Temp", "Pres", "Flow", "Time", "Heat"});
    Lists l{*t};
    CSet x{"2,4-5"};

    TermsFixture()
    {
        // Terms are stored in threes, and the first two numbers are positions within the X set,
        // not variable numbers. Positions 1 and 3 of {2, 4, 5} mean variables 2 and 5; position 2
        // twice means the square of variable 4.
        x.GetVarInteractions().GetTermArray() = {1, 3, 0, 2, 2, 0};
        auto mi = t->CreateMatrixInfo(0, false);
        l.vars.InitColNames(mi.get());
    }
};

TEST_F(PropsListTest, SelectedTermsAreAppendedWithKeysAndNames)
{
    TermsFixture f;
    f.l.vars.SelectInteractions(f.x, f.t.get());
    // Five variables plus two terms. The check is fatal because the lines below dereference
    // elements 6 and 7.
    ASSERT_EQ(f.l.vars.GetNumOfElements(), 7);
    EXPECT_TRUE(f.l.vars.HasIntAndSquEffects());
    // Keys: 5 + index of (2, 5) = 11; 5 + 10 + 4 - 1 = 18.
    EXPECT_EQ(f.l.vars.GetDefInteractionProperty(11), f.l.vars.GetProperty(6));
    // Keys count from 0 over all possible terms of the five variables: 0-4 are the variables, 5-14
    // the ten pairs and 15-19 the squares, so the square of variable 4 is 15 + 3 = 18. Comparing
    // pointers shows that the keyed property and the appended element are one object.
    EXPECT_EQ(f.l.vars.GetDefInteractionProperty(18), f.l.vars.GetProperty(7));
    EXPECT_EQ(f.l.vars.GetColName(6), "Pres*Heat");
    EXPECT_EQ(f.l.vars.GetColName(7), "Time**2");

    // Selecting again gives the same list; a term's weight survives removing and selecting.
    f.l.vars.GetProperty(7)->SetWeight(CWeight(WC_CONSTANT, 3, 0));
    f.l.vars.SelectInteractions(f.x, f.t.get());
    EXPECT_EQ(f.l.vars.GetNumOfElements(), 7);
    // Removal shortens the list to the variables, but the keyed properties must stay, or the
    // weight 3 set above could not come back with the next selection.
    f.l.vars.RemoveInteractions();
    EXPECT_EQ(f.l.vars.GetNumOfElements(), 5);
    EXPECT_EQ(f.l.vars.GetColName(6), "");
    f.l.vars.SelectInteractions(f.x, f.t.get());
    EXPECT_EQ(f.l.vars.GetProperty(7)->GetWeight().GetA(), 3.0f);
    ::CVarPropsList copies;
    // The terms are selected again at this point; the copy receives one property for each of them
    // and none for the five variables.
    f.l.vars.CopyInteractionProperties(copies);
    EXPECT_EQ(copies.size(), 2u);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// Defaults are matched to the terms by position, so defs[0] belongs to key 11. They fill the keyed
// store without lengthening the list, and a key that already has a property keeps it.
TEST_F(PropsListTest, DefaultTermPropertiesKeepExistingKeys)
{
    TermsFixture f;
    ::CVarPropsList defs;
    defs.push_back(std::make_unique<CVarProps>());
    defs.push_back(std::make_unique<CVarProps>());
    defs[0]->SetKeptOut(true);
    f.l.vars.InsertDefInteractionProperties(f.x, defs, f.t.get());
    EXPECT_EQ(f.l.vars.GetNumOfElements(), 5) << "defaults only";
    ASSERT_NE(f.l.vars.GetDefInteractionProperty(11), nullptr);
    EXPECT_TRUE(f.l.vars.GetDefInteractionProperty(11)->IsKeptOut());
    // The second insertion offers a cleared flag for a key that exists. The flag found afterwards
    // is still set, which also shows that the stored property is not the object in defs.
    defs[0]->SetKeptOut(false);
    f.l.vars.InsertDefInteractionProperties(f.x, defs, f.t.get());
    EXPECT_TRUE(f.l.vars.GetDefInteractionProperty(11)->IsKeptOut());
    hooks.SetContinueOnInternalError(true);
    // One default is left for two terms. With the hook set to continue, the mismatch is recorded
    // instead of thrown.
    defs.pop_back();
    f.l.vars.InsertDefInteractionProperties(f.x, defs, f.t.get());
    EXPECT_EQ(hooks.internalErrors.size(), 1u) << "a default list of the wrong length";
}

// ---- archive files

TEST_F(PropsListTest, ListsReadBackFromTheirFiles)
{
    test::TempDir dir;
    TermsFixture f;
    f.l.vars.GetProperty(3)->SetWeight(CWeight(WC_SDEV, 2, 0.5f));
    f.l.vars.GetProperty(4)->SetKeptOut(true);
    // Selecting creates the keyed properties, the weight is written through element 6, and
    // removing shortens the list again. The file therefore has five elements, and the weight 7 can
    // only return through key 11.
    f.l.vars.SelectInteractions(f.x, f.t.get());
    f.l.vars.GetProperty(6)->SetWeight(CWeight(WC_CONSTANT, 7, 0));
    f.l.vars.RemoveInteractions();
    f.l.sams.SetCrossValSegCode(CSet("1-3"), CSet("2"), 4);
    SaveObjectToArchiveFile(f.l.vars, dir.File("vars.opt"));
    SaveObjectToArchiveFile(f.l.sams, dir.File("sams.opt"));

    opt::CVarPropsList vars;
    LoadObjectFromArchiveFile(vars, dir.File("vars.opt"));
    ASSERT_EQ(vars.GetNumOfElements(), 5);
    EXPECT_TRUE(vars.NameListRemoved());
    EXPECT_EQ(vars.GetProperty(3)->GetWeight(), CWeight(WC_SDEV, 2, 0.5f));
    EXPECT_TRUE(vars.GetProperty(4)->IsKeptOut());
    ASSERT_NE(vars.GetDefInteractionProperty(11), nullptr);
    EXPECT_EQ(vars.GetDefInteractionProperty(11)->GetWeight().GetA(), 7.0f);
    EXPECT_EQ(vars.GetNumDefInteractionProperties(), 2);
    // The matching count must pass silently; the file name is handed over for the exception that a
    // mismatch raises.
    vars.CheckElementCount(5, "vars.opt");
    EXPECT_THROW(vars.CheckElementCount(6, "vars.opt"), CExtFileException);

    opt::CSamPropsList sams;
    LoadObjectFromArchiveFile(sams, dir.File("sams.opt"));
    ASSERT_EQ(sams.GetNumOfElements(), 3);
    EXPECT_EQ(sams.GetSamProps(2)->GetCrossValSegment(), 4);

    opt::CPriVarPropsList pri;
    // The primary list takes its five elements from the table's own variable list.
    pri.MergeLists(&f.t->GetVarPropsList());
    SaveObjectToArchiveFile(pri, dir.File("pri.opt"));
    opt::CPriVarPropsList pri2;
    LoadObjectFromArchiveFile(pri2, dir.File("pri.opt"));
    EXPECT_EQ(pri2.GetNumOfElements(), 5);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// Returns the raw bytes in binary mode, so that no line-end translation can hide or invent a
// difference. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. An empty vector leaves a file of length zero, and the stream closes on
// return, so the bytes are on hand for the next reader.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(PropsListTest, DamagedFilesAreRefusedAndChangeNothing)
{
    test::TempDir dir;
    auto t = MakeTable(4, {"a", "b"});
    Lists l(*t);
    SaveObjectToArchiveFile(l.sams, dir.File("good.opt"));
    SaveObjectToArchiveFile(l.vars, dir.File("vars.opt"));
    const std::vector<uint8_t> good = ReadAll(dir.File("good.opt"));
    // Guards the arithmetic below: taking 4 from the size of a shorter vector could wrap around,
    // and the truncation loop would have little to cut.
    ASSERT_GT(good.size(), 40u);

    auto t2 = MakeTable(2, {"a"});
    Lists target(*t2);
    // The target differs from the good file in size (2 samples against 4) and carries a segment 9,
    // so even a partly applied load would show.
    target.sams.GetSamProps(1)->SetCrossValSegment(9);
    // Writes the bytes, expects the load to throw with the path in the exception, then checks that
    // the target is unchanged. An exception of another type is not caught here and fails the test.
    auto expectRefused = [&](const std::vector<uint8_t>& bytes, const char* what) {
        SCOPED_TRACE(what);
        WriteAll(dir.File("bad.opt"), bytes);
        try {
            LoadObjectFromArchiveFile(target.sams, dir.File("bad.opt"));
            ADD_FAILURE() << "accepted";
        } catch (const CExtFileException& e) {
            EXPECT_EQ(e.m_sExtInfo, dir.File("bad.opt"));
        }
        ASSERT_EQ(target.sams.GetNumOfElements(), 2);
        EXPECT_EQ(target.sams.GetSamProps(1)->GetCrossValSegment(), 9);
    };
    // Cuts the file at every seventh length, starting with 0, so the empty file is among the
    // refused ones. The full length is not reached.
    for (size_t n = 0; n < good.size(); n += 7)
        expectRefused(std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n)), "truncated");
    std::vector<uint8_t> extra = good;
    extra.push_back(0);
    expectRefused(extra, "trailing byte");
    // Find the element count (a word 4 after the flag) and make it larger than the stream.
    std::vector<uint8_t> count = good;
    const size_t at = good.size() - 4; // the closing int32 count
    // The good file describes 4 samples. Changing the first of its last four bytes to 5 makes the
    // closing count disagree with the elements while the length stays right.
    count[at] = 5;
    expectRefused(count, "counts that differ");
    expectRefused(ReadAll(dir.File("vars.opt")), "a variable list where a sample list belongs");

    EXPECT_THROW(LoadObjectFromArchiveFile(target.sams, dir.File("missing.opt")), CExtFileException);
    // A folder under the requested name has to fail in the same way as a missing file, and neither
    // counts as an internal error.
    std::filesystem::create_directory(dir.File("folder.opt"));
    EXPECT_THROW(LoadObjectFromArchiveFile(target.sams, dir.File("folder.opt")), CExtFileException);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

// Saves an object, loads it into a new one made from its runtime class, saves that and compares
// the two files. This finds a value that is lost or altered on the way, but not one that is
// missing from both files.
TEST_F(PropsListTest, WhatReadsBackWritesTheSameBytes)
{
    test::TempDir dir;
    TermsFixture f;
    f.l.vars.SelectInteractions(f.x, f.t.get());
    // The terms are removed before saving, so the variable list has keyed properties to carry that
    // no longer stand among its elements.
    f.l.vars.RemoveInteractions();
    opt::CPriVarPropsList pri;
    pri.MergeLists(&f.t->GetVarPropsList());
    const plat::CObject* objects[] = {&f.l.vars, &f.l.sams, &pri};
    for (const plat::CObject* obj : objects) {
        const std::string name = obj->GetRuntimeClass()->m_lpszClassName;
        SCOPED_TRACE(name);
        SaveObjectToArchiveFile(*obj, dir.File(name + "a.opt"));
        std::unique_ptr<plat::CObject> back =
            LoadNewObjectFromArchiveFile(obj->GetRuntimeClass(), dir.File(name + "a.opt"));
        ASSERT_NE(back, nullptr);
        SaveObjectToArchiveFile(*back, dir.File(name + "b.opt"));
        EXPECT_EQ(ReadAll(dir.File(name + "a.opt")), ReadAll(dir.File(name + "b.opt")));
    }
}

// A save may replace an existing file if it is empty or holds the same kind of object. Foreign
// content and another list kind are refused, and the foreign bytes must survive.
TEST_F(PropsListTest, AFileThatIsNotOursIsNeverReplaced)
{
    test::TempDir dir;
    auto t = MakeTable(3, {"a"});
    Lists l(*t);
    WriteAll(dir.File("notes.txt"), {'h', 'i', '\n'});
    try {
        SaveObjectToArchiveFile(l.sams, dir.File("notes.txt"));
        ADD_FAILURE() << "replaced";
    } catch (const CExtFileException& e) {
        EXPECT_EQ(e.m_cause, FE_WRONG_FILE_TYPE);
    }
    EXPECT_EQ(ReadAll(dir.File("notes.txt")), (std::vector<uint8_t>{'h', 'i', '\n'}));
    SaveObjectToArchiveFile(l.vars, dir.File("vars.opt"));
    EXPECT_THROW(SaveObjectToArchiveFile(l.sams, dir.File("vars.opt")), CExtFileException) << "another kind";
    SaveObjectToArchiveFile(l.vars, dir.File("vars.opt")); // the same kind is replaced
    WriteAll(dir.File("empty.opt"), {});
    // There is no assertion because an exception would fail the test by itself.
    SaveObjectToArchiveFile(l.sams, dir.File("empty.opt"));
}

TEST_F(PropsListTest, ASaveThatFailsKeepsTheOldFile)
{
    test::TempDir dir;
    auto t = MakeTable(3, {"a"});
    Lists l(*t);
    SaveObjectToArchiveFile(l.sams, dir.File("s.opt"));
    const std::vector<uint8_t> before = ReadAll(dir.File("s.opt"));
    // The open handle stands in the way of replacing the file, while reading it remains possible.
    // It is declared after the temporary folder and so closes before the folder object is
    // destroyed.
    plat::CFile held(dir.File("s.opt"), plat::CFile::modeRead);
    EXPECT_THROW(SaveObjectToArchiveFile(l.sams, dir.File("s.opt")), CExtFileException);
    EXPECT_EQ(ReadAll(dir.File("s.opt")), before);
}

} // namespace
