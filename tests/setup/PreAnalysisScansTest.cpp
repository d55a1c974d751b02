// The data scans of the pre-analysis checks and the component limit of the PCA and regression
// sheet.

#include "setup/PreAnalysisScans.h"

#include "PcaRegFixture.h"
#include "base/MissingValue.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

using namespace setup;

namespace {

const float M = fMissing;

// 5 samples x 5 variables, column by column:
//   V1 varies; V2 constant 4 but its first value missing; V3 all missing;
//   V4 constant over samples 2-5 only; V5 varies, missing in sample 3.
std::unique_ptr<CRawData> Table()
{
    return pcareg_test::MakeTable(5, 5, {1, 2, 3, 4, 5, //
                                         M, 4, 4, 4, 4, //
                                         M, M, M, M, M, //
                                         9, 7, 7, 7, 7, //
                                         2, 8, M, 1, 6});
}

TEST(PreAnalysisScans, ConstantVariablesAreJudgedOnTheValuesPresent)
{
    test::ScriptedHooks hooks;
    auto t = Table();
    CTableVectorSource src(*t);
    const struct Case {
        const char* samples;
        const char* expected;
    } cases[] = {
        {"1-5", "2"},   // V2 counts although its first value is missing; V3 has no value at all
        {"2-5", "2,4"}, // V4 is constant without sample 1
        {"1", "1,4-5"}, // one sample: constant wherever it has a value (not V2 or V3)
    };
    for (const Case& c : cases) {
        CSet found;
        const bool any = FindConstantVariables(src, CSet("1-5"), found, CSet(c.samples));
        EXPECT_EQ(found.GetIntervalString(), c.expected) << c.samples;
        EXPECT_EQ(any, !found.IsEmpty());
    }
}

TEST(PreAnalysisScans, MissingVectorsOnBothAxes)
{
    test::ScriptedHooks hooks;
    auto t = Table();
    CTableVectorSource src(*t);
    const CSet all("1-5"), s2to5("2-5"), none("");
    struct Case {
        int axis;
        bool bAll;
        const CSet* restrict;
        const char* expected;
    } cases[] = {
        {AXIS_VARIABLES, true, nullptr, "3"},
        {AXIS_VARIABLES, false, nullptr, "2-3,5"},
        {AXIS_VARIABLES, false, &s2to5, "3,5"},
        {AXIS_VARIABLES, true, &none, ""},
        {AXIS_SAMPLES, true, nullptr, ""},
        {AXIS_SAMPLES, false, nullptr, "1-5"},
        {AXIS_SAMPLES, true, &all /* variables 1-5 */, ""},
    };
    for (const Case& c : cases) {
        CSet found("9");
        const bool any = FindMissingVectors(src, c.axis, c.bAll, all, found, c.restrict);
        EXPECT_EQ(found.GetIntervalString(), c.expected) << c.axis << c.bAll;
        EXPECT_EQ(any, !found.IsEmpty());
    }
    // Samples whose values among variables 2 and 3 are all missing: sample 1 only.
    const CSet v23("2-3");
    CSet found;
    EXPECT_TRUE(FindMissingVectors(src, AXIS_SAMPLES, true, all, found, &v23));
    EXPECT_EQ(found.GetIntervalString(), "1");
}

TEST(PreAnalysisScans, ExtensionColumnsFollowTheTable)
{
    test::ScriptedHooks hooks;
    auto t = Table();
    const std::vector<std::vector<float>> ext = {{M, M, M, M, M}, {3, 3, 3, 3, 3}};
    CTableVectorSource src(*t, &ext);
    EXPECT_EQ(src.GetVector(false, 2).size(), 7u);
    EXPECT_EQ(src.GetVector(true, 7).at(0), 3.0f);
    EXPECT_TRUE(src.GetVector(true, 8).empty());
    CSet found;
    EXPECT_TRUE(FindMissingVectors(src, AXIS_VARIABLES, true, CSet("1,6-7"), found, nullptr));
    EXPECT_EQ(found.GetIntervalString(), "6");
    EXPECT_TRUE(FindConstantVariables(src, CSet("1,6-7"), found, CSet("1-5")));
    EXPECT_EQ(found.GetIntervalString(), "7");
    EXPECT_TRUE(FindConstantVectors(src, AXIS_VARIABLES, true, CSet("1-7"), found, nullptr));
    EXPECT_EQ(found.GetIntervalString(), "2,7");
    EXPECT_FALSE(FindConstantVectors(src, AXIS_VARIABLES, false, CSet("1-7"), found, nullptr));
    EXPECT_TRUE(GetMissingInSamples(src, CSet("2-4"), found, CSet("1-2,5-6")));
    EXPECT_EQ(found.GetIntervalString(), "5-6");
}

TEST(PreAnalysisScans, ComponentLimit)
{
    struct Case {
        SPCLimitCounts c;
        int32_t expected;
    } cases[] = {
        {{100, 500, VM_LEVERAGE, 0, 0, 0, true}, 99},
        {{150, 100, VM_LEVERAGE, 0, 0, 0, false}, 99},
        {{150, 100, VM_LEVERAGE, 0, 0, 0, true}, 99 /* min(150, 99) */},
        {{10, 3, VM_LEVERAGE, 0, 0, 0, true}, 2},
        {{10, 3, VM_LEVERAGE, 0, 0, 0, false}, 3},
        {{40, 20, VM_CROSSVAL, 0, 5, 2, true}, 12},
        {{7, 20, VM_CROSSVAL, 0, 5, 2, true}, 7},
        {{40, 20, VM_TESTSET, 6, 5, 2, true}, 13},
        {{40, 20, VM_LEVERAGE, 6, 5, 2, true}, 19},
        {{40, 2, VM_CROSSVAL, 0, 0, 1, true}, 0},
        {{40, 1, VM_CROSSVAL, 0, 1, 1, true}, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeMaxNumPCs(c.c), c.expected)
            << c.c.nUsedX << " " << c.c.nUsedSamples << " " << c.c.nValidation;
}

} // namespace
