// The base's queries, defaults and information texts.

#include "ResFixture.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace res_test;

namespace {

// Each test gets a new fixture object, so the result classes are registered before its body runs
// and the record of internal errors starts empty.
class ResBaseTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterResultClasses(); }
    test::ScriptedHooks hooks;
};

} // namespace

TEST_F(ResBaseTest, FreshResult)
{
    // The size query for kind 1000 reports an internal error, and the loop below still needs its
    // return value, so the hooks must let execution go on.
    hooks.SetContinueOnInternalError(true);
    CTestCalc calc;
    calc.Initialize();
    EXPECT_EQ(calc.GetNumSam() + calc.GetNumXVar() + calc.GetNumYVar() + calc.GetNumLVar() +
                  calc.GetNumRefSam(),
              0);
    // Pairs of dimension kind and expected size, where -1 is the answer for a kind without a size
    // in this result. Kinds 8, 17, 19 and 21 have their sizes although no analysis was set up.
    const std::pair<int32_t, int32_t> dims[] = {{0, 1},  {5, -1},  {8, 6},    {17, 5},   {19, 3},
                                                {21, 9}, {31, -1}, {999, -1}, {1000, -1}};
    for (auto [kind, size] : dims)
        EXPECT_EQ(calc.GetDimSize(kind), size) << kind;
    // The count covers the whole loop: kinds 5, 31 and 999 also give -1 but must do so without a
    // report.
    EXPECT_EQ(hooks.internalErrors.size(), 1u) << "kind 1000 is reported";
    EXPECT_TRUE(calc.GetKeepOutSet(4).IsEmpty());
    // The level type reads 4 before anything is set. After 2 is set, the viewer defaults directory
    // must exist and the query must give 2.
    EXPECT_EQ(calc.GetSignificanceLevelType(), 4);
    calc.SetSignificanceLevelType(2);
    EXPECT_TRUE(calc.GetDefaultsDirectory().DirectoryExists(DIR_VIEWER_DEFAULTS));
    EXPECT_EQ(calc.GetSignificanceLevelType(), 2);
    EXPECT_EQ(calc.GetStructSize(), CTestCalc::STRUCT_SIZE);
    // The model-access operations belong to the model-holding results.
    float buf[4];
    EXPECT_THROW(calc.OpenModel(1), CInternErrException);
    EXPECT_THROW(calc.LoadResultMatrix(39, buf, 2, 2, 1, 2, 1, 2, 1, true, true, true), CInternErrException);
    // Closing and truncating are accepted without a model, while opening one and loading a result
    // matrix raise the internal error.
    EXPECT_NO_THROW(calc.CloseModel());
    EXPECT_NO_THROW(calc.TruncateModel(2));
}

// The model class follows from the number of terms over the main variables. Three variables have 3
// cross terms and 3 squares, so 6 terms are the full quadratic model, none is linear, and 2 fit
// neither.
TEST_F(ResBaseTest, ResponseSurfaceModelClass)
{
    // Three used main X variables and 0, 6 or 2 used terms.
    struct SCase {
        int nTerms;
        const char* sClass;
    } cases[] = {{0, "Linear"}, {6, "Full Quadratic"}, {2, "Customized"}};
    for (const SCase& c : cases) {
        // The values don't matter here, since the analysis is set up but never run.
        std::vector<float> v(4 * 4, 1.0f);
        auto table = MakePlainTable(4, 4, v);
        CSet x("1-3");
        if (c.nTerms > 0) {
            CInteractionTermSet terms;
            terms.Initialize(CSet("1-3"), 3);
            terms.AddAllCrossTerms();
            if (c.nTerms == 6)
                for (int i = 1; i <= 3; ++i)
                    terms.AddSquareTerm(i);
            // Taking one of the three cross terms away leaves the 2 terms of the customized case.
            if (c.nTerms == 2)
                terms.RemoveCrossTerm(CVarWord(terms.GetCrossTerms().GetHead()));
            x.SetIntSquTerms(terms);
            // The table gets one interaction variable record per term, so its list is as long as
            // the selected term set before InitAnalysis sees both.
            for (int i = 0; i < terms.GetNumTerms(); ++i) {
                auto p = std::make_unique<CVarProps>();
                p->Initialize();
                table->GetIntVarPropsList().push_back(std::move(p));
            }
        }
        CTestCalc calc;
        calc.Initialize();
        calc.InitAnalysis(table.get(), CSet("1-4"), x, CSet("4"), CSet(), CSet(), CSet(), CSet());
        EXPECT_EQ(calc.GetRSModelClassID(), c.sClass) << c.nTerms;
        // Terms count as used X variables but not as main ones: with 6 terms the counts are 9 and
        // 3.
        EXPECT_EQ(calc.GetNumUsedXVar(), 3 + c.nTerms);
        EXPECT_EQ(calc.GetNumUsedMainXVar(), 3);
        calc.ExitAnalysis(true);
    }
}

TEST_F(ResBaseTest, SelectedTransformationsNeedALog)
{
    CTestCalc calc;
    calc.Initialize();
    // The selection is stored and then cleared, so after the restore a non-empty set could come
    // only from the stored defaults. With no logged event behind it, the stored 1-2 must not come
    // back.
    calc.GetSelTransSet() = CSet("1-2");
    calc.FlushResultDefaults();
    calc.GetSelTransSet() = CSet();
    calc.UnFlushResultDefaults();
    EXPECT_TRUE(calc.GetSelTransSet().IsEmpty()) << "an empty event log selects nothing";
}

// Several object warnings can share one text warning, so the heading gives both counts: 121, 122
// and 123 make three object warnings but only two text warnings.
TEST_F(ResBaseTest, TextWarningsHeading)
{
    struct SCase {
        std::vector<int32_t> warnings;
        const char* sHeading;
    } cases[] = {{{}, "No Text Warnings were issued."},
                 {{121}, "1 Text Warning issued (based on 1 Object Warning):"},
                 {{121, 350}, "2 Text Warnings issued (based on 2 Object Warnings):"},
                 {{121, 122, 123}, "2 Text Warnings issued (based on 3 Object Warnings):"}};
    for (const SCase& c : cases) {
        CTestCalc calc;
        calc.Initialize();
        calc.SetWarningsOn(true);
        calc.SetWarningsInMemory(true);
        for (int32_t n : c.warnings) {
            OBJWARNING w;
            w.nWarning = n;
            w.nSamNo = 1;
            calc.AddObjWarning(&w);
        }
        // The builder appends to the caller's list. "Result" stays at index 0, the heading lands
        // at index 2 and the first text warning at index 4.
        CStringList lines{"Result"};
        calc.BuildTextWarningsInfo(&lines);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[2], c.sHeading);
        if (!c.warnings.empty()) {
            EXPECT_EQ(lines[4], "Text Warning #100:");
        }
    }
}

TEST_F(ResBaseTest, ValidationSamples)
{
    auto table = MakePlainTable(5, 2, std::vector<float>(10, 1.0f));
    // One segment per sample: 1 and 3 are in segment 1, 2 and 5 in segment 3, and sample 4 is
    // frozen. Segment 2 stays empty to show the "(none)" line.
    const int32_t segments[] = {1, 3, 1, SRC_FROZEN_CAL_SAMPLE, 3};
    for (int i = 0; i < 5; ++i)
        table->GetSamPropsList()[size_t(i)]->SetCrossValSegment(segments[i]);
    table->GetSamPropsList()[1]->SetTestSampleCode(SRC_TEST_SAMPLE);
    table->GetSamPropsList()[4]->SetTestSampleCode(SRC_TEST_SAMPLE);
    CTestCalc calc;
    calc.Initialize();
    calc.m_bHasY = false;
    // Sample 5 is kept out, so it is missing from segment 3 and from the test samples although it
    // is marked for both.
    calc.InitAnalysis(table.get(), CSet("1-5"), CSet("1-2"), CSet(), CSet("5"), CSet(), CSet(), CSet());
    CStringList cv;
    calc.BuildValidationInfo(&cv, VAL_METHOD_CROSS);
    const CStringList expected = {" ",
                                  "Frozen Calibration Samples:",
                                  " ",
                                  "   4",
                                  " ",
                                  "Samples used in Cross Validation Segments:",
                                  " ",
                                  "   Segment #1  : 1,3",
                                  "   Segment #2  : (none)",
                                  "   Segment #3  : 2",
                                  " "};
    EXPECT_EQ(cv, expected);
    // a segment number no run gives (a damaged file) lists the segments with samples only
    calc.GetSamPropsList()[1]->SetCrossValSegment(2000000000);
    CStringList far;
    calc.BuildValidationInfo(&far, VAL_METHOD_CROSS);
    // The first seven lines, down to the blank one under the segment heading, are skipped, so the
    // comparison starts at the first segment.
    EXPECT_EQ(CStringList(far.begin() + 7, far.end()),
              (CStringList{"   Segment #1  : 1,3", "   Segment #2000000000: 2", " "}));
    calc.GetSamPropsList()[1]->SetCrossValSegment(3);
    CStringList ts;
    calc.BuildValidationInfo(&ts, VAL_METHOD_TESTSET);
    EXPECT_EQ(ts, (CStringList{" ", "Test Samples: ", " ", "2"}));
    CStringList info;
    calc.BuildDataSetInfo(&info, false, false, false);
    EXPECT_EQ(info[1], "Raw Data Used:");
    // The size is that of the whole table, with the kept-out sample 5 still counted.
    EXPECT_EQ(info[5], "   Size: 5 Samples, 2 Variables");
    calc.ExitAnalysis(true);
}
