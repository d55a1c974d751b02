// Object and text warnings, the most-significant-variable tables and the sample groups.

#include "ResFixture.h"

#include "base/Exceptions.h"
#include "store/KestFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace res_test;

namespace {

// Offers warnings to a calculator, from code or from a warnings file, and checks what is stored,
// renumbered or turned into text warnings. The later tests use the same calculator for the ranking
// of variables by regression coefficient and for sets of samples picked by level or type. Tests
// that need a table set their flags and data types first, call InitAnalysis, query the results and
// then end with ExitAnalysis. A sample or variable number of -1 in a built warning means that none
// is given.
OBJWARNING Warning(int32_t nNumber, int32_t nSam, int32_t nX = -1, int32_t nY = -1)
{
    OBJWARNING w;
    w.nWarning = nNumber;
    w.nSamNo = nSam;
    w.nVarNo = nX;
    w.nVarNo2 = nY;
    return w;
}

// The hooks are a member, so they are in place before SetUp registers the classes, and every test
// gets a fresh list of internal errors.
class ResWarningsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterResultClasses(); }
    test::ScriptedHooks hooks;
};

} // namespace

// With the filter on, a repeated warning is stored once and at most 1000 different ones are kept;
// with it off, both limits go. So 1001 different warnings give 1000 stored in the third case and
// 1001 in the fourth.
TEST_F(ResWarningsTest, DuplicateFilterAndKeyCap)
{
    struct SCase {
        bool bUnique;
        int nDistinct;
        int nRepeats;
        int nStored;
    } cases[] = {{true, 1, 2, 1}, {false, 1, 2, 2}, {true, 1001, 1, 1000}, {false, 1001, 1, 1001}};
    for (const SCase& c : cases) {
        CTestCalc calc;
        calc.Initialize();
        calc.SetWarningsInMemory(true);
        calc.SetObjWarnUnique(c.bUnique);
        int nTrue = 0;
        // Every pass offers the same sample numbers, starting at 3, so the second pass holds
        // nothing but duplicates of the first.
        for (int r = 0; r < c.nRepeats; ++r)
            for (int i = 0; i < c.nDistinct; ++i)
                nTrue += calc.IssueObjectWarning(Warning(121, 3 + i));
        EXPECT_EQ(calc.GetNumObjWarnings(), c.nStored) << c.bUnique << " " << c.nDistinct;
        // IssueObjectWarning returns true just for a warning it stored, so the sum of its results
        // must equal the stored count.
        EXPECT_EQ(nTrue, c.nStored);
        // The offered count includes refused warnings: the first case offers 2 and stores 1, the
        // third offers 1001 and stores 1000.
        EXPECT_EQ(calc.GetNumObjWarnOffered(), c.nDistinct * c.nRepeats);
    }
}

// Warnings may number samples among the used ones, while stored warnings number them among all
// samples of the result. Five table samples (1-4 and 6) are selected and sample 2 is kept out, so
// the used ones are 1, 3, 4 and 6. Used number 2 is table sample 3, the third of the result; used
// number 4 is table sample 6, the fifth of the result.
TEST_F(ResWarningsTest, UsedNumbersBecomeResultNumbers)
{
    auto table = MakeMixedTable(false);
    CTestCalc calc;
    calc.Initialize();
    calc.SetWarningsInMemory(true);
    calc.InitAnalysis(table.get(), CSet("1-4,6"), CSet("1-2"), CSet("6"), CSet("2"), CSet(), CSet(), CSet());
    calc.SetObjWarnUsedNos(true);
    ASSERT_TRUE(calc.IssueObjectWarning(Warning(121, 2)));
    ASSERT_TRUE(calc.IssueObjWarning(SObjWarning{130, 1.0f, 2.0f, 4, 1, -1, -1}));
    OBJWARNING w;
    // Stored warnings are read by a number that starts at 1, in the order they were issued.
    calc.GetObjWarning(&w, 1);
    EXPECT_EQ(w.nSamNo, 3);
    calc.GetObjWarning(&w, 2);
    EXPECT_EQ(w.nSamNo, 5);
    EXPECT_EQ(w.nVarNo, 1);
    EXPECT_EQ(w.fValue2, 2.0f);
    calc.ExitAnalysis(true);
}

TEST_F(ResWarningsTest, TextWarningsFromTheWarningsFile)
{
    hooks.SetContinueOnInternalError(true);
    // The first case turns three records into a set of two, so different warning numbers can share
    // one text warning. A file without records still gives a set, not a null pointer.
    struct SCase {
        std::vector<int32_t> numbers;
        size_t nExtraBytes;
        const char* sText; // nullptr: a damaged file
    } cases[] = {{{121, 122, 350}, 0, "100,350"},
                 {{100, 999, 351}, 0, "131,350"},
                 {{}, 0, ""},
                 {{121, 122}, 5, nullptr}};
    for (const SCase& c : cases) {
        test::TempDir dir;
        CTestCalc calc;
        calc.Initialize();
        calc.SetFileName(dir.File("MODEL.11D"));
        std::string bytes;
        for (int32_t n : c.numbers) {
            // Records go through Write into a buffer of RECORD_SIZE bytes, so the file holds the
            // packed form and not the memory layout of the struct.
            uint8_t rec[OBJWARNING::RECORD_SIZE];
            Warning(n, 1).Write(rec);
            bytes.append(reinterpret_cast<const char*>(rec), sizeof rec);
        }
        // Extra bytes after the last whole record leave a cut record at the end, which makes the
        // file damaged.
        bytes.append(c.nExtraBytes, '\x01');
        test::WriteFileBytes(dir.File("MODEL.11W"), bytes);
        // The warnings file has the name of the result file with the last letter changed to W, so
        // the bytes must be written under exactly this name to be found.
        EXPECT_EQ(calc.GetObjWarnFileName(), dir.File("MODEL.11W"));
        if (!c.sText) {
            try {
                // The file is read on demand, so the damage shows up here and not when the file
                // name is set.
                calc.GetNumTextWarnings();
                ADD_FAILURE() << "a cut warnings file must be refused";
            } catch (const CExtFileException& e) {
                EXPECT_EQ(e.m_cause, FE_NOT_KEST_FILE);
            }
            continue;
        }
        const CSet* pSet = calc.GetTextWarnings();
        ASSERT_NE(pSet, nullptr);
        EXPECT_EQ(pSet->GetIntervalString(), c.sText);
    }
}

// A file that does not exist is reported by the return value, without an exception, and leaves the
// count at zero.
TEST_F(ResWarningsTest, MissingWarningsFile)
{
    test::TempDir dir;
    CTestCalc calc;
    calc.Initialize();
    EXPECT_FALSE(calc.OpenObjWarningsFile(dir.File("none.11W")));
    EXPECT_EQ(calc.GetNumObjWarnings(), 0);
}

TEST_F(ResWarningsTest, WarningsFileLivesOnOnlyAfterASuccessfulRunWithWarnings)
{
    auto table = MakeMixedTable(false);
    for (bool bOk : {true, false})
        for (bool bOn : {true, false}) {
            CTestCalc calc;
            calc.Initialize();
            calc.SetWarningsOn(bOn);
            calc.InitAnalysis(table.get(), CSet("1-4"), CSet("1-2"), CSet("6"), CSet(), CSet(), CSet(),
                              CSet());
            const std::string sTemp = calc.GetTempObjWarnFileName();
            // A temporary name is expected even with warnings off, so the existence check below
            // always asks for a real name.
            ASSERT_FALSE(sTemp.empty());
            calc.IssueObjectWarning(Warning(121, 1));
            calc.ExitAnalysis(bOk);
            // Of the four combinations just one keeps the file: a successful run with warnings on.
            EXPECT_EQ(CKestFile::FileExists(sTemp), bOk && bOn);
            if (bOk && bOn) {
                EXPECT_EQ(calc.GetNumObjWarnings(), 1);
            }
        }
}

namespace {

/// A calculator on a table of 3 X variables and 2 Y variables with B stored for one component.
struct SMsvCase {
    std::vector<int32_t> dataTypes; // per X variable
    // X variables kept out of the calculation; b then has no value for them.
    const char* sKeptX;
    std::vector<float> b; // Y 1, the used X variables
    // Expected variable numbers by rank, first for the process and then for the mixture variables;
    // -1 means that no variable holds the rank.
    int32_t proc1, proc2, mix1, mix2, mix3;
};

} // namespace

TEST_F(ResWarningsTest, MostSignificantVariables)
{
    // Ranking goes by absolute value, and equal values keep the variable order, as 1.0 and -1.0 do
    // in the third case. In the second case variable 2 is kept out, so b belongs to variables 1
    // and 3 and the larger second value ranks variable 3 first. In the last case variable 1 has
    // the largest coefficient, 9.0, but its data type keeps it out of both rankings.
    const SMsvCase cases[] = {
        {{2, 2, 2}, "", {0.5f, -2.0f, 1.0f}, 2, 3, -1, -1, -1},
        {{2, 2, 2}, "2", {0.5f, 1.0f}, 3, 1, -1, -1, -1},
        {{2, 2, 2}, "", {1.0f, -1.0f, 0.5f}, 1, 2, -1, -1, -1},
        {{3, 3, 3, 2}, "", {0.1f, 0.3f, 0.2f, 0.05f}, 4, -1, 2, 3, 1},
        {{1, 2, 2}, "", {9.0f, 0.2f, 0.1f}, 2, 3, -1, -1, -1},
    };
    for (const SMsvCase& c : cases) {
        const int nX = static_cast<int>(c.dataTypes.size());
        std::vector<float> v(size_t((nX + 2) * 4), 1.0f);
        auto table = MakePlainTable(4, nX + 2, v);
        for (int i = 0; i < nX; ++i)
            table->GetVarPropsList()[size_t(i)]->SetDataType(c.dataTypes[size_t(i)]);
        CTestCalc calc;
        calc.Initialize();
        calc.m_nPCs = 1;
        calc.InitAnalysis(table.get(), CSet("1-4"), CSet(1, nX), CSet(nX + 1, nX + 2), CSet(), CSet(c.sKeptX),
                          CSet(), CSet());
        const int nUsed = static_cast<int>(c.b.size());
        // The Y variable runs fastest, so the values of Y 1 lie at the even positions and those of
        // Y 2 stay zero.
        std::vector<float> b(size_t(2 * nUsed), 0.0f);
        for (int j = 0; j < nUsed; ++j)
            b[size_t(2 * j)] = c.b[size_t(j)];
        calc.SaveResultMatrix(39, b.data(), 2, nUsed, 2, nUsed, 1);
        calc.UpdateMSVTableB(1);
        EXPECT_EQ(calc.GetMSVar(1, 1, true), c.proc1);
        EXPECT_EQ(calc.GetMSVar(2, 1, true), c.proc2);
        EXPECT_EQ(calc.GetMSVar(1, 1, false), c.mix1);
        EXPECT_EQ(calc.GetMSVar(2, 1, false), c.mix2);
        EXPECT_EQ(calc.GetMSVar(3, 1, false), c.mix3);
        calc.ExitAnalysis(false);
    }
}

// A missing source matrix leaves the ranks at -1 quietly, while a rank beyond the table also gives
// -1 but reports an internal error.
TEST_F(ResWarningsTest, MsvRankOutOfRangeAndMissingSource)
{
    // The bad rank below reports an internal error; the test must go on after it to check the
    // returned value and the count.
    hooks.SetContinueOnInternalError(true);
    std::vector<float> v(5 * 4, 1.0f);
    auto table = MakePlainTable(4, 5, v);
    CTestCalc calc;
    calc.Initialize();
    calc.InitAnalysis(table.get(), CSet("1-4"), CSet("1-3"), CSet("4-5"), CSet(), CSet(), CSet(), CSet());
    calc.UpdateMSVTableB(0); // no matrix 39: nothing changes
    EXPECT_EQ(calc.GetMSVar(1, 1, true), -1);
    EXPECT_TRUE(hooks.internalErrors.empty());
    // Rank 3 is out of range for process variables, although the mixture ranking has a third
    // place.
    EXPECT_EQ(calc.GetMSVar(3, 1, true), -1);
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
    calc.ExitAnalysis(false);
}

TEST_F(ResWarningsTest, SampleGroups)
{
    // Level variable 1 holds 0, 1, 0 for the three samples.
    auto table = MakePlainTable(3, 2, {0, 1, 0, 5, 6, 7});
    CVarProps& lv = *table->GetVarPropsList()[0];
    lv.SetDataType(DT_CATEGORY);
    lv.SetVarLevelType(VL_N_LEVEL);
    // Levels count from 0 in the order they are added, so a cell of 0 means "a" and a cell of 1
    // means "b".
    lv.GetLevels().push_back(std::make_unique<CVarLevelCat>("a"));
    lv.GetLevels().push_back(std::make_unique<CVarLevelCat>("b"));
    struct SCase {
        const char* sKept;
        int32_t nIdx;
        bool bEqual;
        const char* sExpected;
    } cases[] = {{"", 0, true, "1,3"}, {"", 0, false, "2"}, {"3", 0, true, "1"}, {"", 1, true, "2"}};
    for (const SCase& c : cases) {
        CTestCalc calc;
        calc.Initialize();
        // The calculator is told that it has no Y variables, in line with the empty Y set passed
        // to InitAnalysis.
        calc.m_bHasY = false;
        calc.InitAnalysis(table.get(), CSet("1-3"), CSet("2"), CSet(), CSet(c.sKept), CSet(), CSet(), CSet());
        auto s = calc.MakeGroupSampleSet(1, c.nIdx, c.bEqual);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetIntervalString(), c.sExpected);
        EXPECT_EQ(s->GetSetType(), SET_ANYSAMS);
        // A mask with every bit set selects all used samples; bits beyond the last sample add
        // nothing, and a kept-out sample stays out.
        auto all = calc.MakeGroupSampleSet(std::vector<uint32_t>{0xFFFFFFFFu});
        EXPECT_EQ(all->GetIntervalString(), std::string(c.sKept) == "3" ? "1-2" : "1-3");
        calc.ExitAnalysis(true);
    }
    // Sample types.
    table->GetSamPropsList()[0]->SetSampleType(DPT_CENTER);
    table->GetSamPropsList()[2]->SetSampleType(DPT_CENTER);
    table->GetSamPropsList()[1]->SetTestSampleCode(SRC_TEST_SAMPLE);
    CTestCalc calc;
    calc.Initialize();
    calc.m_bHasY = false;
    calc.InitAnalysis(table.get(), CSet("1-3"), CSet("2"), CSet(), CSet("3"), CSet(), CSet(), CSet());
    const int32_t nCentre = DPT_CENTER;
    // The last argument decides whether kept-out samples count. Samples 1 and 3 are both centre
    // samples, but 3 is kept out, so false gives 1 and true gives 1,3.
    EXPECT_EQ(calc.MakeSampleSet(&CResData::IsSampleType, &nCentre, false)->GetIntervalString(), "1");
    EXPECT_EQ(calc.MakeSampleSet(&CResData::IsSampleType, &nCentre, true)->GetIntervalString(), "1,3");
    EXPECT_EQ(calc.MakeSampleSet(&CResData::IsTestSample, nullptr, true)->GetIntervalString(), "2");
    EXPECT_EQ(calc.GetTestSamSet()->GetIntervalString(), "2");
    calc.ExitAnalysis(true);
}
