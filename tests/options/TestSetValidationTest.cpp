// The test-set scheme: defaults, group and random selections, the count check and settings.

#include "options/TestSetValidation.h"
#include "options/CrossValidation.h"
#include "options/OptionFiles.h"
#include "options/OptionsFixture.h"
#include "platform/UserHooks.h"
#include "store/Directory.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using opt_test::Lists;
using opt_test::MakeTable;

// Covers the scheme that sets test samples apart by hand, by the level of a variable or at random.
// Each test gives the scheme a sample set and a method, lets CreateSamples fill a set and compares
// the result. Manual selection works through the codes in the sample list, so that test
// initializes the scheme with a table and lists first, while the random tests need the sample set
// alone. The hooks collect message boxes, whose text shows which check refused the input.
class TestSetValidationTest : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;
};

TEST_F(TestSetValidationTest, FreshSchemeIsManualWithFortyPercent)
{
    CTestSetValidation ts;
    EXPECT_EQ(ts.GetMethod(), TSV_MANUAL);
    ts.SetSamSet(CSet("1-24"));
    // Forty percent of 24 is 9.6, cut to 9; forty percent of 2 is 0.8, cut to 0.
    EXPECT_EQ(ts.GetNumOfSamples(), 9);
    ts.SetSamSet(CSet("1-2"));
    EXPECT_EQ(ts.GetNumOfSamples(), 0);
}

TEST_F(TestSetValidationTest, GroupSelection)
{
    auto t = MakeTable(5, {"a", "g"});
    opt_test::MakeCategory(*t, 2, {"x", "y", "z"}, {0, 1, 2, fMissing, 2});
    Lists l(*t);
    CTestSetValidation ts;
    ts.Initialize(t.get(), &l.vars, &l.sams);
    ts.SetSamSet(CSet("1-5"));
    ts.SetMethod(TSV_GROUP);
    CSet s;
    // The arguments are the variable, the operation and a level counted from 0. Level 2 is z,
    // found in samples 3 and 5.
    ts.SetGroup(2, 0, 2);
    ts.CreateSamples(s);
    EXPECT_EQ(s.GetIntervalString(), "3,5");
    // Operation 1 takes the complement within the sample set. Sample 4 has a missing value and
    // therefore lands among the selected ones.
    ts.SetGroup(2, 1, 2);
    ts.CreateSamples(s);
    EXPECT_EQ(s.GetIntervalString(), "1-2,4");
    EXPECT_EQ(ts.GetNumOfTestSamples(), 3);
    // The table has two variables, so variable 3 cannot be used: the call reports failure and also
    // empties the set that still held 1-2,4.
    ts.SetGroup(3, 0, 2);
    EXPECT_FALSE(ts.CreateGroupSamples(s));
    EXPECT_TRUE(s.IsEmpty());

    int32_t op = -1, level = -1;
    CTestSetValidation fresh;
    const CSet second("4,7");
    // With no group chosen yet and no first set, the answer is the lowest member of the second
    // set, together with operation 0 and level 1.
    EXPECT_EQ(fresh.GetGroup(nullptr, &second, &op, &level), 4);
    EXPECT_EQ(op, 0);
    EXPECT_EQ(level, 1);
}

// Two samples must remain outside the test set, so 10 samples allow 8. Flags 5 accept a count of
// zero that flags 1 refuse, but two samples are too few with either.
TEST_F(TestSetValidationTest, CountCheckMessages)
{
    struct Case {
        int nSams;
        int32_t nTest;
        uint32_t flags;
        bool result;
        const char* message;
    };
    const Case cases[] = {
        {10, 8, 1, true, ""},
        {10, 9, 1, false, "Too many test samples selected (=9). \nThe maximum number of test samples is 8."},
        {10, 0, 1, false, "No test samples selected."},
        {10, 0, 5, true, ""},
        {2, 1, 5, false, "There are not enough samples in the selected sample set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nSams) + " samples, " + std::to_string(c.nTest) + " test");
        hooks.boxes.clear();
        CTestSetValidation ts;
        ts.SetSamSet(CSet(1, c.nSams));
        ts.SetMethod(TSV_RANDOM);
        ts.SetNumOfSamples(c.nTest);
        EXPECT_EQ(ts.CheckValues(c.flags | CTestSetValidation::CHECK_GROUP, false, false), c.result);
        if (*c.message) {
            ASSERT_EQ(hooks.boxes.size(), 1u);
            // Searching backwards from position 0 can match only at the start, so the box may
            // carry more text than the expected beginning.
            EXPECT_EQ(hooks.boxes[0].text.rfind(c.message, 0), 0u) << hooks.boxes[0].text;
        } else {
            EXPECT_TRUE(hooks.boxes.empty());
        }
    }
}

TEST_F(TestSetValidationTest, RandomTestSamplesAreDistinctAndKept)
{
    CTestSetValidation ts;
    ts.SetSamSet(CSet("3-12"));
    ts.SetMethod(TSV_RANDOM);
    ts.SetNumOfSamples(4);
    CSet a, b;
    ts.CreateSamples(a);
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_TRUE(a.IsSubSetOf(CSet("3-12")));
    // The count and the sample set are unchanged, so the scheme must return the earlier draw
    // instead of making a new one.
    ts.CreateSamples(b);
    EXPECT_EQ(a, b) << "a second OK keeps the draw";

    CTestSetValidation again;
    again.SetSamSet(CSet("3-12"));
    again.SetMethod(TSV_RANDOM);
    again.SetNumOfSamples(4);
    again.SetRandomSeed(ts.GetRandomSeed());
    again.CreateSamples(b);
    EXPECT_EQ(a, b) << "the seed reproduces the draw";

    // Thirty is more than the ten samples of 3-12. The request is limited to the whole set, and
    // the changed count replaces the kept draw.
    ts.SetNumOfSamples(30);
    ts.CreateSamples(b);
    EXPECT_EQ(b.GetIntervalString(), "3-12") << "never more than the set holds";

    // Without a count set, the draw takes the count the check approved (40 %).
    CTestSetValidation byDefault;
    byDefault.SetSamSet(CSet("1-10"));
    byDefault.SetMethod(TSV_RANDOM);
    EXPECT_TRUE(byDefault.CheckValues(CTestSetValidation::CHECK_COUNT, false, true));
    byDefault.CreateSamples(b);
    EXPECT_EQ(b.GetSize(), 4);
}

// Sample 6 is typed in but is not in 1-5. It keeps code 1, and the created set leaves it out
// without an error.
TEST_F(TestSetValidationTest, ManualSamplesGoThroughTheSampleCodes)
{
    auto t = MakeTable(6, {"a"});
    Lists l(*t);
    CTestSetValidation ts;
    ts.Initialize(t.get(), &l.vars, &l.sams);
    ts.SetSamSet(CSet("1-5"));
    ts.SetManualTestSamples("2,4,6");
    EXPECT_EQ(l.sams.GetSamProps(2)->GetTestSampleCode(), SRC_TEST_SAMPLE);
    EXPECT_EQ(l.sams.GetSamProps(6)->GetTestSampleCode(), 1) << "outside the scheme's samples";
    CSet s;
    ts.CreateSamples(s);
    EXPECT_EQ(s.GetIntervalString(), "2,4");
    EXPECT_EQ(ts.GetNumOfTestSamples(), 2);
}

TEST_F(TestSetValidationTest, SettingsAndArchiveForm)
{
    auto t = MakeTable(6, {"a"});
    Lists l(*t);
    CTestSetValidation ts;
    ts.Initialize(t.get(), &l.vars, &l.sams);
    ts.SetMethod(TSV_GROUP);
    ts.SetGroup(1, 1, 3);
    ts.SetNumOfSamples(2);
    // No directory is passed, so the second scheme can receive the settings only through the table
    // or lists that both share. Group and count come across, the method does not.
    ts.SaveContext("ignored");
    CTestSetValidation two;
    two.Initialize(t.get(), &l.vars, &l.sams);
    two.LoadContext("ignored");
    EXPECT_EQ(two.GetMethod(), TSV_MANUAL) << "the two-way sheets open with manual selection";
    int32_t op = 0, level = 0;
    EXPECT_EQ(two.GetGroup(nullptr, nullptr, &op, &level), 1);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(two.GetNumOfSamples(), 2);

    CDirectory dir;
    ts.SaveContext("DIALOG\\3DREG_ANALYSIS", &dir);
    CTestSetValidation three;
    three.LoadContext("DIALOG\\3DREG_ANALYSIS", &dir);
    EXPECT_EQ(three.GetMethod(), TSV_GROUP);
    // Overwrites the stored method with an unknown number. The scheme had TSV_GROUP from the load
    // before, so ending at TSV_MANUAL shows that the method is reset and not merely left alone.
    dir.SetDirItemInt("DIALOG\\3DREG_ANALYSIS", "nMethod", 5);
    three.LoadContext("DIALOG\\3DREG_ANALYSIS", &dir);
    EXPECT_EQ(three.GetMethod(), TSV_MANUAL) << "an unknown stored method is not used";

    test::TempDir files;
    ts.SetSamSet(CSet("1-5"));
    // Typing manual samples does not change the method: the loaded scheme still reports TSV_GROUP.
    ts.SetManualTestSamples("2");
    SaveObjectToArchiveFile(ts, files.File("ts.opt"));
    CTestSetValidation back;
    LoadObjectFromArchiveFile(back, files.File("ts.opt"));
    EXPECT_EQ(back.GetSamSet().GetIntervalString(), "1-5");
    EXPECT_EQ(back.GetMethod(), TSV_GROUP);
    EXPECT_EQ(back.GetNumOfSamples(), 2);
    EXPECT_EQ(back.GetGroup(nullptr, nullptr, &op, &level), 1);
    EXPECT_EQ(op, 1);
}

} // namespace
