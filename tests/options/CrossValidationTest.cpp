// The cross-validation scheme: defaults, builders, the kept random draw, checks and fallbacks,
// settings and archive form.

#include "options/CrossValidation.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "options/OptionFiles.h"
#include "options/OptionsFixture.h"
#include "options/TestSetValidation.h"
#include "platform/UserHooks.h"
#include "store/Directory.h"
#include "support/Damage.h"
#include "support/ScriptedHooks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using opt_test::Lists;
using opt_test::MakeTable;

// Exercises a cross-validation scheme, from choosing a method and dealing samples into segments to
// checking the result and storing it. Most tests build a scheme over a small generated table, set
// method and count, then call CreateSamples for the segments or CheckValues for the questions put
// to the user. Message boxes and failed internal checks land in the shared hooks object, so a test
// queues its answer before the call that asks and reads the recorded text afterwards. GoogleTest
// makes a new fixture for each test, so nothing recorded carries over from one to the next.
class CrossValidationTest : public ::testing::Test {
protected:
    test::ScriptedHooks hooks;

    /// A scheme over a table of nSams samples and one variable.
    struct Scheme {
        // The order of these members matters: the lists are built from the table, so the table
        // must exist first. Destruction runs in reverse, so the scheme goes before the lists and
        // the table whose addresses it was given.
        std::unique_ptr<CRawData> t;
        std::unique_ptr<Lists> l;
        CCrossValidation cv;

        explicit Scheme(int nSams, int nVars = 1)
            : t(MakeTable(nSams, std::vector<std::string>(size_t(nVars), "v"))),
              l(std::make_unique<Lists>(*t))
        {
            cv.Initialize(t.get(), &l->vars, &l->sams);
            // The second set names samples to keep out; here it is empty, so samples 1 to nSams
            // all take part.
            cv.SetSamSet(CSet(1, nSams), CSet());
        }
    };

    std::string LastBox() const { return hooks.boxes.empty() ? "" : hooks.boxes.back().text; }
};

std::string Text(const CSet& s)
{
    return s.GetIntervalString();
}

TEST_F(CrossValidationTest, DefaultMethodAndSegmentCount)
{
    struct Case {
        int n;
        int32_t method;
        int32_t segments;
    };
    // The cases sit on both sides of the limit. With 20 samples the default is full
    // cross-validation, one segment per sample; with 21 it turns to random, and the count stays at
    // 20.
    for (const Case c : {Case{20, SS_FULL, 20}, Case{21, SS_RANDOM, 20}, Case{500, SS_RANDOM, 20}}) {
        CCrossValidation cv;
        cv.SetSamSet(CSet(1, c.n), CSet());
        EXPECT_EQ(cv.GetMethod(), c.method) << c.n;
        EXPECT_EQ(cv.GetNumberOfSegments(), c.segments) << c.n;
    }
    CCrossValidation cv;
    cv.SetSamSet(CSet(1, 30), CSet());
    // A count above the number of samples reads back as that number, so 50 becomes 30. The limit
    // applies on reading: the settings test below stores 70000 from a scheme of 40 samples and
    // gets it back.
    cv.SetNumberOfSegments(50);
    EXPECT_EQ(cv.GetNumberOfSegments(), 30);
}

TEST_F(CrossValidationTest, ExcludedSamplesAreNotDistributed)
{
    CCrossValidation cv;
    cv.SetSamSet(CSet("1-10"), CSet("3,7"));
    EXPECT_EQ(Text(cv.GetSamSet()), "1-2,4-6,8-10");
}

TEST_F(CrossValidationTest, RandomSegmentsAreDrawnOnceAndCanBeReproduced)
{
    Scheme s(10);
    s.cv.SetMethod(SS_RANDOM);
    s.cv.SetNumberOfSegments(3);
    std::vector<CSet> a, b;
    ASSERT_EQ(s.cv.CreateSamples(a), 3);
    // Ten samples in three segments give 10 = 3 * 3 + 1, and the first segment takes the
    // remainder: 4, 3, 3. As the sizes add up to 10, a union of 1-10 also proves that no sample is
    // in two segments.
    EXPECT_EQ(a[0].GetSize(), 4);
    EXPECT_EQ(a[1].GetSize(), 3);
    EXPECT_EQ(a[2].GetSize(), 3);
    EXPECT_EQ(Text(a[0] + a[1] + a[2]), "1-10") << "every sample exactly once";
    // The seed is read after the build, so it is the one that belongs to the draw just made.
    const uint32_t seed = s.cv.GetRandomSeed();
    ASSERT_TRUE(s.cv.HasRandomDraw());

    // A second build (another OK) gives the same segments.
    ASSERT_EQ(s.cv.CreateSamples(b), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Text(a[size_t(i)]), Text(b[size_t(i)]));

    // The kept seed reproduces the draw in another scheme.
    Scheme r(10);
    // A seed reproduces a draw only together with the same samples, method and segment count, so
    // all of these are set alike before the build.
    r.cv.SetMethod(SS_RANDOM);
    r.cv.SetNumberOfSegments(3);
    r.cv.SetRandomSeed(seed);
    ASSERT_EQ(r.cv.CreateSamples(b), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Text(a[size_t(i)]), Text(b[size_t(i)]));
    EXPECT_EQ(r.cv.GetRandomSeed(), seed);

    // Other samples make a new draw.
    s.cv.SetSamSet(CSet("1-9"), CSet());
    // The kept draw still holds sample 10, which is no longer in the set. Reusing it would show up
    // here as a union other than 1-9.
    ASSERT_EQ(s.cv.CreateSamples(b), 3);
    EXPECT_EQ(Text(b[0] + b[1] + b[2]), "1-9");
}

TEST_F(CrossValidationTest, RandomDrawsAreNotBiased)
{
    // Each sample lands in the first segment with probability 1/2 (10 samples, 2 segments).
    std::vector<int> first(11, 0);
    const int runs = 2000;
    for (int r = 0; r < runs; ++r) {
        CCrossValidation cv;
        cv.SetSamSet(CSet("1-10"), CSet());
        cv.SetMethod(SS_RANDOM);
        cv.SetNumberOfSegments(2);
        // The arithmetic wraps at 32 bits. The multiplier is odd, so different runs get different
        // seeds, and run 0 gets seed 1. Fixed seeds make the counts the same each time the test
        // runs, so it cannot fail by chance now and then.
        cv.SetRandomSeed(uint32_t(r) * 2654435761u + 1);
        std::vector<CSet> segs;
        ASSERT_EQ(cv.CreateSamples(segs), 2);
        // Only the first of the two segments is counted, because a sample that is not there is in
        // the other. Sample numbers start at 1, so entry 0 of the counts stays unused. The
        // accepted range is 888 to 1112.
        for (int n = 1; n <= 10; ++n)
            first[size_t(n)] += segs[0].HasMember(n) ? 1 : 0;
    }
    // 5 standard deviations of a binomial(2000, 0.5) count: 5 * 22.4.
    for (int n = 1; n <= 10; ++n)
        EXPECT_NEAR(first[size_t(n)], runs / 2, 112) << "sample " << n;
}

TEST_F(CrossValidationTest, ManualSegmentsFromTheSampleCodes)
{
    Scheme s(5);
    s.cv.SetMethod(SS_MANUALLY);
    // The codes skip 2. A segment is made for each code in use, not for each number up to the
    // highest, so the result is two segments and none of them is empty.
    const int32_t codes[] = {1, 1, 3, 3, 3};
    for (int i = 0; i < 5; ++i)
        s.l->sams.GetSamProps(i + 1)->SetCrossValSegment(codes[i]);
    std::vector<CSet> segs;
    ASSERT_EQ(s.cv.CreateSamples(segs), 2);
    EXPECT_EQ(Text(segs[0]), "1-2");
    EXPECT_EQ(Text(segs[1]), "3-5");
    // No count was set here: for manual segments it follows from the sample codes.
    EXPECT_EQ(s.cv.GetNumberOfSegments(), 2);

    // Sample 4 leaves segment 3 for the frozen code, which leaves 1-2, then 3 and 5, and the
    // frozen sample on its own at the end.
    s.l->sams.GetSamProps(4)->SetCrossValSegment(SRC_FROZEN_CAL_SAMPLE);
    ASSERT_EQ(s.cv.CreateSamples(segs), 3);
    EXPECT_EQ(Text(segs[2]), "4") << "frozen samples form the last segment";

    // One sample with code 0 is enough to make the build fail. It returns 0 and also empties the
    // vector, so segments of the previous build do not linger there.
    s.l->sams.GetSamProps(2)->SetCrossValSegment(0);
    EXPECT_EQ(s.cv.CreateSamples(segs), 0);
    EXPECT_TRUE(segs.empty());
}

// A scheme whose segments leave a sample out is refused where it is made, naming the sample.
TEST_F(CrossValidationTest, ASampleInNoSegmentIsNamedWhenTheSegmentsAreApplied)
{
    Scheme s(6);
    s.l->sams.GetSamProps(5)->SetName("fifth");
    for (int i = 1; i <= 6; ++i)
        s.l->sams.GetSamProps(i)->SetCrossValSegment(0);
    // Segments that place every sample.
    s.cv.SetMethod(SS_SYS_111222333);
    s.cv.SetNumberOfSegments(3);
    std::vector<CSet> segs;
    const int32_t n = s.cv.CreateSamples(segs);
    ASSERT_EQ(n, 3);
    EXPECT_TRUE(s.cv.ApplySegmentCodes(segs, n));
    EXPECT_TRUE(hooks.boxes.empty());
    // The codes were all 0 at the start, so this passes only because the apply step wrote a
    // segment code to each of the six samples.
    EXPECT_TRUE(s.cv.CheckSegmentCodes(false));
    // Segments that leave sample 5 out.
    for (int i = 1; i <= 6; ++i)
        s.l->sams.GetSamProps(i)->SetCrossValSegment(0);
    // The three sets cover 1-4 and 6. Codes left from the successful apply would hide the gap at
    // sample 5, hence the reset just before.
    const std::vector<CSet> partial = {CSet("1-2"), CSet("3-4"), CSet("6")};
    EXPECT_FALSE(s.cv.ApplySegmentCodes(partial, 3));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(LastBox().find("Sample 5 (fifth) is in no cross-validation segment (its segment code is 0)"),
              std::string::npos)
        << LastBox();
    // The manual route refuses the same gap and shows its own box, the second. The code check that
    // follows reports through its result alone, so the number of boxes stays at 2.
    EXPECT_FALSE(s.cv.ApplyManualSegments(partial));
    EXPECT_EQ(hooks.boxes.size(), 2u);
    EXPECT_FALSE(s.cv.CheckSegmentCodes(true));
    EXPECT_EQ(hooks.boxes.size(), 2u);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(CrossValidationTest, CategorySegmentsLeaveOutValuesThatAreNoLevel)
{
    Scheme s(8, 2);
    // The values are level indexes: 0 is "a", 1 is "b", 2 is "c". No sample has level 1, samples 3
    // and 8 are missing, and 7 and -1 (samples 6 and 7) match no level.
    opt_test::MakeCategory(*s.t, 2, {"a", "b", "c"}, {0, 2, fMissing, 2, 0, 7, -1, fMissing});
    // The lists were merged before the variable became a category variable: merge again.
    s.l = std::make_unique<Lists>(*s.t);
    // The assignment above freed the lists the scheme was pointed at, so it must be given the new
    // ones before it is used again.
    s.cv.Initialize(s.t.get(), &s.l->vars, &s.l->sams);
    s.cv.SetMethod(SS_CATVAR);
    s.cv.SetCategoryVar(2);
    std::vector<CSet> segs;
    ASSERT_EQ(s.cv.CreateSamples(segs), 3);
    EXPECT_EQ(Text(segs[0]), "1,5");
    EXPECT_EQ(Text(segs[1]), "2,4");
    EXPECT_EQ(Text(segs[2]), "3,8");
    // This array runs parallel to the segments: entry i is the level whose samples form segment i.
    // Unused level 1 has no entry, and -1 marks the segment of missing values. A stored value of
    // -1 is something else: sample 7 is out of level, not missing.
    EXPECT_EQ(s.cv.GetCatLevelArray(), (std::vector<int32_t>{0, 2, -1}));
    EXPECT_EQ(Text(s.cv.GetOutOfLevelSamples()), "6-7");

    // The check tells the user; the codes keep the left-out samples out of every validation.
    hooks.AnswerNextBox(plat::IDOK);
    // Values outside the levels do not fail the check. Once the user accepts the box, the scheme
    // stays valid without samples 6 and 7.
    EXPECT_TRUE(s.cv.CheckValues(CCrossValidation::CHECK_SEGMENTS, nullptr, true, false));
    EXPECT_NE(LastBox().find("6-7"), std::string::npos);
    const int32_t n = s.cv.CreateSamples(segs);
    s.cv.ApplySegmentCodes(segs, n);
    // Codes count from 1 while the vector counts from 0, so sample 2 in segs[1] gets code 2 and
    // sample 3 in segs[2] gets code 3.
    EXPECT_EQ(s.l->sams.GetSamProps(2)->GetCrossValSegment(), 2);
    EXPECT_EQ(s.l->sams.GetSamProps(3)->GetCrossValSegment(), 3);
    EXPECT_EQ(s.l->sams.GetSamProps(6)->GetCrossValSegment(), SRC_FROZEN_CAL_SAMPLE);
    EXPECT_EQ(s.l->sams.GetSamProps(7)->GetCrossValSegment(), SRC_FROZEN_CAL_SAMPLE);
    EXPECT_TRUE(hooks.internalErrors.empty());
}

TEST_F(CrossValidationTest, ChecksAndTheirAnswers)
{
    struct Case {
        const char* name;
        int nSams;
        int32_t method;
        int32_t segments; // 0: not set
        bool allowChange;
        int answer; // the answer to a question, 0 when none is expected
        bool result;
        const char* message; // start of the box text, "" for none
        int32_t methodAfter;
        int32_t segmentsAfter;
        // The count has to be passed directly in these cases: with 10 samples, GetNumberOfSegments
        // turns 12 into 10, so a count read back from the scheme no longer shows the excess.
        bool direct = false; // CheckNumberOfSegments with the count itself (as the set-up dialog does)
    };
    // The one-segment rows show the three outcomes for 15 samples. OK switches to full with 15
    // segments and returns true; Cancel returns false and keeps the method and the count of 1;
    // without permission to change there is a plain refusal. For two samples, the change to
    // leverage correction returns true but leaves the scheme itself at full with 2 segments.
    const Case cases[] = {
        {"two samples: leverage correction", 2, SS_FULL, 0, true, plat::IDOK, true,
         "There are not enough samples in the selected sample set (or too many samples kept out)\nto create "
         "cross validation segments.\n\nChanging to leverage correction.",
         SS_FULL, 2},
        {"two samples without change", 2, SS_FULL, 0, false, 0, false, "", SS_FULL, 2},
        {"one sample", 1, SS_FULL, 0, true, 0, false, "There are not enough samples", SS_FULL, 1},
        {"two segments of five", 10, SS_SYS_111222333, 2, false, 0, true, "", SS_SYS_111222333, 2},
        {"three segments fine", 10, SS_SYS_123123123, 3, false, 0, true, "", SS_SYS_123123123, 3},
        {"more segments than samples", 10, SS_SYS_123123123, 12, false, 0, false,
         "There are more cross validation segments than selected samples.\nRemove", SS_SYS_123123123, 10,
         true},
        {"reduce segments", 10, SS_SYS_123123123, 12, true, plat::IDOK, true,
         "There are more cross validation segments than selected samples.\nReducing", SS_SYS_123123123, 10,
         true},
        {"one segment, full fallback", 15, SS_SYS_111222333, 1, true, plat::IDOK, true,
         "Too few segments ( < 2 ) defined using the current cross validation method.\nUsing full cross "
         "validation instead.",
         SS_FULL, 15},
        {"one segment refused", 15, SS_SYS_111222333, 1, true, plat::IDCANCEL, false, "Too few segments",
         SS_SYS_111222333, 1},
        {"one segment without change", 15, SS_SYS_111222333, 1, false, 0, false,
         "Number of cross validation segments must be greater than 1.", SS_SYS_111222333, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one hooks object, so boxes from the row before must go, or a row that
        // expects none would fail.
        hooks.boxes.clear();
        Scheme s(c.nSams);
        s.cv.SetMethod(c.method);
        if (c.segments)
            s.cv.SetNumberOfSegments(c.segments);
        if (c.answer)
            hooks.AnswerNextBox(c.answer);
        if (c.direct)
            EXPECT_EQ(s.cv.CheckNumberOfSegments(c.segments, c.allowChange, false), c.result);
        else
            EXPECT_EQ(s.cv.CheckValues(CCrossValidation::CHECK_SEGMENTS | CCrossValidation::CHECK_CATVAR,
                                       nullptr, c.allowChange, false),
                      c.result);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix and the rows may give just the opening of a message.
        if (*c.message)
            EXPECT_EQ(LastBox().rfind(c.message, 0), 0u) << LastBox();
        else
            EXPECT_TRUE(hooks.boxes.empty());
        // The state is compared after refusals too, which shows that a refused check does not
        // leave the scheme half changed.
        EXPECT_EQ(s.cv.GetMethod(), c.methodAfter);
        EXPECT_EQ(s.cv.GetNumberOfSegments(), c.segmentsAfter);
        EXPECT_TRUE(hooks.internalErrors.empty());
    }
}

TEST_F(CrossValidationTest, TwoSegmentsWithOneSampleLeftFallBackToRandomPerSegment)
{
    Scheme s(21);
    // Samples 1 to 20 go to segment 1 and sample 21 alone to segment 2. Leaving segment 1 out
    // would leave a single sample to build a model on.
    for (int i = 1; i <= 21; ++i)
        s.l->sams.GetSamProps(i)->SetCrossValSegment(i == 21 ? 2 : 1);
    s.cv.SetMethod(SS_MANUALLY);
    EXPECT_FALSE(s.cv.CheckValues(CCrossValidation::CHECK_SEGMENTS, nullptr, false, false));
    EXPECT_EQ(LastBox().rfind("Too few samples found in one of the segments.", 0), 0u);
    hooks.AnswerNextBox(plat::IDOK);
    // The refusal above changed nothing, so the same scheme can be checked again, now with changes
    // allowed. With 21 samples the fallback is random with 20 segments, while the 15-sample
    // schemes in this file fall back to full.
    EXPECT_TRUE(s.cv.CheckValues(CCrossValidation::CHECK_SEGMENTS, nullptr, true, false));
    EXPECT_NE(LastBox().find("Using random selection of samples per segment instead."), std::string::npos);
    EXPECT_EQ(s.cv.GetMethod(), SS_RANDOM);
    EXPECT_EQ(s.cv.GetNumberOfSegments(), 20);
}

TEST_F(CrossValidationTest, OneManualSegmentOf25SamplesBecomesRandomWith20)
{
    // No codes are set: the samples of a fresh list all count as one manual segment, which leaves
    // nothing to validate against.
    Scheme s(25);
    s.cv.SetMethod(SS_MANUALLY);
    hooks.AnswerNextBox(plat::IDOK);
    EXPECT_TRUE(s.cv.CheckValues(15, nullptr, true, false));
    EXPECT_EQ(hooks.boxes.at(0).text,
              "Only one manually specified cross validation segment found.\n\nUsing random "
              "cross validation with max 20 segments instead.");
    EXPECT_EQ(s.cv.GetMethod(), SS_RANDOM);
    EXPECT_EQ(s.cv.GetNumberOfSegments(), 20);
}

TEST_F(CrossValidationTest, UnknownCategoryVariableFallsBackToFull)
{
    Scheme s(15, 2);
    s.cv.SetMethod(SS_CATVAR);
    s.cv.SetCategoryVar(2);
    // The scheme uses variable 2, but the set of known category variables holds only 1, so the
    // lookup fails. The tests that pass a null pointer here give no such set.
    const CSet catVars("1");
    hooks.AnswerNextBox(plat::IDOK);
    EXPECT_TRUE(s.cv.CheckValues(CCrossValidation::CHECK_CATVAR, &catVars, true, false));
    EXPECT_EQ(hooks.boxes.at(0).text,
              "The following category variable used to define cross validation segments is "
              "not found\n    Using full cross validation instead.");
    EXPECT_EQ(s.cv.GetMethod(), SS_FULL);
    EXPECT_EQ(s.cv.GetNumberOfSegments(), 15);
}

TEST_F(CrossValidationTest, SettingsRoundTripAndBadMethodsAreIgnored)
{
    CDirectory dir;
    CCrossValidation cv;
    cv.SetSamSet(CSet("1-40"), CSet());
    cv.SetMethod(SS_SYS_123123123);
    cv.SetNumberOfSegments(70000); // kept whole in the boolean item
    cv.SetCategoryVar(3);
    cv.m_nCatVarIndex = 1;
    cv.SaveContext("DIALOG\\3DREG_ANALYSIS", &dir);

    CCrossValidation back;
    // The large sample set keeps the limit on reading from hiding the stored count. 70000 is also
    // above 65535, so an item cut to 16 bits would come back as 4464.
    back.SetSamSet(CSet("1-100000"), CSet());
    back.LoadContext("DIALOG\\3DREG_ANALYSIS", &dir);
    EXPECT_EQ(back.GetMethod(), SS_SYS_123123123);
    EXPECT_EQ(back.GetNumberOfSegments(), 70000);
    EXPECT_EQ(back.GetCategoryVar(), 3);
    EXPECT_EQ(back.m_nCatVarIndex, 1);

    dir.SetDirItemInt("DIALOG\\3DREG_ANALYSIS", "nCVSMethod", 99);
    // The scheme still holds the method loaded before. An unknown number does not leave that in
    // place but resets the choice, and with 10 samples the default is full.
    back.LoadContext("DIALOG\\3DREG_ANALYSIS", &dir);
    back.SetSamSet(CSet("1-10"), CSet());
    EXPECT_EQ(back.GetMethod(), SS_FULL) << "an unknown stored method gives the default";

    // The two-way form reads the table's "DIALOG\ANALYSIS" whatever section is named.
    Scheme s(10);
    s.cv.SetMethod(SS_SYS_111222333);
    s.cv.SaveContext("DIALOG\\PCA_ANALYSIS");
    EXPECT_TRUE(s.t->GetDataDefsDirectory().DirectoryExists("DIALOG\\ANALYSIS"));
    CCrossValidation two;
    two.Initialize(s.t.get(), &s.l->vars, &s.l->sams);
    // Saving and loading name two different sections, and neither is the one used. The method
    // still arrives, which shows that both directions go to the same shared section. The scheme
    // needs its table first, as the settings are kept there.
    two.LoadContext("DIALOG\\REG_ANALYSIS");
    EXPECT_EQ(two.GetMethod(), SS_SYS_111222333);
}

TEST_F(CrossValidationTest, ArchiveFormRoundTripAndCopies)
{
    test::TempDir dir;
    Scheme s(8, 2);
    opt_test::MakeCategory(*s.t, 2, {"a", "b"}, {0, 1, 0, 1, fMissing, 0, 1, 1});
    s.l = std::make_unique<Lists>(*s.t);
    s.cv.Initialize(s.t.get(), &s.l->vars, &s.l->sams);
    s.cv.SetMethod(SS_CATVAR);
    s.cv.SetCategoryVar(2);
    s.cv.SetNumOfManSegments(4);
    s.cv.m_nMethodUsed = 6;
    // The segments are built into the scheme's own array so that the archive has them to store.
    // Level 0 takes samples 1, 3 and 6, level 1 takes 2, 4, 7 and 8, and the missing value of
    // sample 5 makes the third.
    ASSERT_EQ(s.cv.CreateSamples(s.cv.GetSegmentArray()), 3);
    SaveObjectToArchiveFile(s.cv, dir.File("cv.opt"));

    CCrossValidation back;
    back.Initialize(s.t.get(), &s.l->vars, &s.l->sams);
    LoadObjectFromArchiveFile(back, dir.File("cv.opt"));
    EXPECT_EQ(Text(back.GetSamSet()), "1-8");
    EXPECT_EQ(back.GetFlags(), s.cv.GetFlags());
    EXPECT_EQ(back.GetCatLevelArray(), (std::vector<int32_t>{0, 1, -1}));
    EXPECT_EQ(back.GetSegmentArray().size(), s.cv.GetSegmentArray().size());
    EXPECT_EQ(Text(back.GetSegmentArray()[2]), "5");
    EXPECT_EQ(back.GetNumOfManSegmentsSet(), 4);
    EXPECT_EQ(back.m_nMethodUsed, 6);
    EXPECT_EQ(back.GetCategoryVar(), 2);

    // A copy takes the settings but not the arrays.
    CCrossValidation copy;
    // A copied scheme has to build its segments again before they can be used.
    copy = s.cv;
    EXPECT_EQ(copy.GetMethod(), SS_CATVAR);
    EXPECT_TRUE(copy.GetSegmentArray().empty());
}

// Damaged option files of every kind: each damaged byte and each cut ends in a file error
// naming the file, never in a failed internal check.
// Stored sets hold numbers of any width up to the largest 32-bit value (a typed text stops at
// seven digits): such a scheme reads back whole, without a failed check; a wider number is a
// damaged file.
TEST_F(CrossValidationTest, StoredSetsOfWideNumbersReadBackAndWiderOnesAreRefused)
{
    test::TempDir dir;
    CCrossValidation cv;
    // The set is built from two numbers rather than from text, because these have more than seven
    // digits.
    cv.SetSamSet(CSet(12345678, 12345680), CSet());
    CTestSetValidation ts;
    ts.SetSamSet(CSet(2000000000, 2000000001));
    const struct {
        const plat::CObject* obj;
        const char* text;
    } cases[] = {{&cv, "12345678-12345680"}, {&ts, "2000000000-2000000001"}};
    for (const auto& c : cases) {
        const plat::CRuntimeClass* pClass = c.obj->GetRuntimeClass();
        SCOPED_TRACE(pClass->m_lpszClassName);
        const std::string path = dir.File(std::string(pClass->m_lpszClassName) + ".opt");
        SaveObjectToArchiveFile(*c.obj, path);
        std::unique_ptr<plat::CObject> back = LoadNewObjectFromArchiveFile(pClass, path);
        ASSERT_NE(back, nullptr);
        // The two classes are reached through their common object base, so the cast decides which
        // one was loaded and whose sample set is read.
        const CSet& set = dynamic_cast<CCrossValidation*>(back.get())
                              ? dynamic_cast<CCrossValidation&>(*back).GetSamSet()
                              : dynamic_cast<CTestSetValidation&>(*back).GetSamSet();
        EXPECT_EQ(set.GetIntervalString(), c.text);
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
        // A number beyond the 32-bit range (the text keeps its length): a damaged file, told by name.
        std::string bytes = test::ReadFileBytes(path);
        const size_t at = bytes.find(c.text);
        ASSERT_NE(at, std::string::npos);
        // The first part is 12 characters long and ones fill the rest: the 17 characters of the
        // first text become 99999999999-11111. With the length unchanged, the rest of the file
        // stays in place and only the number is wrong.
        const std::string wider = "99999999999-" + std::string(std::strlen(c.text) - 12, '1');
        bytes.replace(at, wider.size(), wider);
        test::WriteFileBytes(path, bytes);
        try {
            (void)LoadNewObjectFromArchiveFile(pClass, path);
            ADD_FAILURE() << "a set of a number beyond 32 bits was read";
        } catch (const CExtFileException& e) {
            EXPECT_EQ(e.m_sExtInfo, path);
        }
        EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
    }
}

TEST_F(CrossValidationTest, DamagedOptionFilesAreFileErrors)
{
    test::TempDir dir;
    Scheme s(8, 2);
    opt_test::MakeCategory(*s.t, 2, {"a", "b"}, {0, 1, 0, 1, fMissing, 0, 1, 1});
    s.l = std::make_unique<Lists>(*s.t);
    s.cv.Initialize(s.t.get(), &s.l->vars, &s.l->sams);
    s.cv.SetMethod(SS_CATVAR);
    s.cv.SetCategoryVar(2);
    ASSERT_EQ(s.cv.CreateSamples(s.cv.GetSegmentArray()), 3);
    CTestSetValidation ts;
    s.l->sams.SetCrossValSegCode(CSet("1-3"), CSet("2"), 4);
    const plat::CObject* objects[] = {&s.cv, &ts, &s.l->sams, &s.l->vars};
    // Keyed by the error text, the map keeps only the first damage that led to each error. A fault
    // that many damaged bytes trigger is thus reported once.
    std::map<std::string, std::string> checks;
    for (const plat::CObject* obj : objects) {
        const plat::CRuntimeClass* pClass = obj->GetRuntimeClass();
        const std::string name = pClass->m_lpszClassName;
        const std::string good = dir.File(name + ".opt"), bad = dir.File(name + "-bad.opt");
        SaveObjectToArchiveFile(*obj, good);
        test::ForEachDamage(
            test::ReadFileBytes(good),
            [&](const std::string& bytes, const std::string& what) {
                test::WriteFileBytes(bad, bytes);
                // Cleared for each damaged file, so that an internal error is put down to the
                // damage that caused it.
                hooks.internalErrors.clear();
                try {
                    std::unique_ptr<plat::CObject> loaded = LoadNewObjectFromArchiveFile(pClass, bad);
                    // What loads is used: a scheme makes its segments.
                    if (auto* cv = dynamic_cast<CCrossValidation*>(loaded.get())) {
                        // A loaded scheme has no table or lists yet, so it gets them before it
                        // builds. Damage can also leave a file that still loads; that is accepted,
                        // provided building segments from it raises no internal error.
                        cv->Initialize(s.t.get(), &s.l->vars, &s.l->sams);
                        std::vector<CSet> segments;
                        (void)cv->CreateSamples(segments);
                    }
                } catch (const CExtFileException& e) {
                    // A file error must name the damaged file. Other platform exceptions are
                    // accepted as they are, while a standard exception is recorded as a failure.
                    EXPECT_EQ(e.m_sExtInfo, bad);
                } catch (const plat::CException&) {
                } catch (const std::exception& e) {
                    checks.emplace(e.what(), std::string(pClass->m_lpszClassName) + ", " + what);
                }
                for (const std::string& e : hooks.internalErrors)
                    checks.emplace(e.substr(0, 200), std::string(pClass->m_lpszClassName) + ", " + what);
            },
            1);
    }
    // Failures are reported only after all four objects have been through their damaged files, so
    // one bad case does not hide the others.
    for (const auto& [check, what] : checks)
        ADD_FAILURE() << what << ": " << check;
}

} // namespace
