/*
 * Checks how CObjectWarner turns ratios of sample statistics into numbered warnings, and how an
 * identifier maps to its limit and text. In the fixture tests the warner writes into the in-memory
 * list of one CResMLRData, and Warnings() reads it back. The list accumulates over a test's calls,
 * so a call that should stay silent shows up as a wrong count or a shifted entry. The tests
 * outside the fixture call static functions and need no result object.
 */
#include "calc/ObjectWarner.h"
#include "base/MissingValue.h"
#include "matrix/ObjectWarnLimits.h"
#include "matrix/SamProps.h"
#include "numeric/FloatMatrix.h"
#include "results/ResMLRData.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sizes the matrix by the first row, so r must not be empty and no later row may be longer than
// the first. {{1, 1, 4}} gives 1 x 3, {{6}, {-6}, {1}} gives 3 x 1.
CFloatMatrix Rows(const std::vector<std::vector<float>>& r)
{
    CFloatMatrix a(static_cast<int32_t>(r.size()), static_cast<int32_t>(r[0].size()));
    for (size_t i = 0; i < r.size(); ++i)
        for (size_t j = 0; j < r[i].size(); ++j)
            a(static_cast<int32_t>(i), static_cast<int32_t>(j)) = r[i][j];
    return a;
}

class ObjectWarnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        res.Initialize();
        res.SetWarningsInMemory(true);
    }
    std::vector<tOBJWARNING> Warnings()
    {
        std::vector<tOBJWARNING> out;
        for (int32_t n = 1; n <= res.GetNumObjWarnings(); ++n) {
            tOBJWARNING w;
            res.GetObjWarning(&w, n);
            out.push_back(w);
        }
        return out;
    }
    // Declared before res, so the hooks exist before the result object is built and outlive it.
    test::ScriptedHooks hooks;
    CResMLRData res;
};

TEST_F(ObjectWarnerTest, LeverageAndResidualGiveOneWarningPerSample)
{
    CObjectWarner warner(&res, false, false);
    // Leverages 1, 1, 4 (mean 2): ratios 0.5, 0.5, 2; residual ratios 1, 9, 9 (roots 1, 3, 3).
    const CFloatMatrix h = Rows({{1, 1, 4}}), samp = Rows({{1, 9, 9}}), tot = Rows({{1}});
    warner.CalcOW10x_102_123(101, h, 2.0f, samp, tot, 0, 3.0f);
    EXPECT_TRUE(Warnings().empty()) << "ratios equal to their limits never warn";
    // Sample 2 exceeds just the residual limit (3 > 2.5) and becomes 123. Sample 3 exceeds both (2
    // > 1.99 and 3 > 2.5) and becomes a single 102, with the leverage ratio in fValue and the
    // residual ratio in fValue2.
    warner.CalcOW10x_102_123(101, h, 1.99f, samp, tot, 1, 2.5f);
    const auto w = Warnings();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].nWarning, 123);
    EXPECT_EQ(w[0].nSamNo, 2);
    EXPECT_FLOAT_EQ(w[0].fValue, 3.0f);
    EXPECT_EQ(w[1].nWarning, 102);
    EXPECT_EQ(w[1].nSamNo, 3);
    EXPECT_EQ(w[1].nExtra, 1);
    EXPECT_FLOAT_EQ(w[1].fValue, 2.0f);
    EXPECT_FLOAT_EQ(w[1].fValue2, 3.0f);
}

TEST_F(ObjectWarnerTest, RatioChecksAreStrictAndSkipMissing)
{
    CObjectWarner warner(&res, false, false);
    tOBJWARNING t;
    t.nWarning = 171;
    warner.CalcOWRatioLT(t, Rows({{1}}), Rows({{2}}), 0, 0.5f);
    warner.CalcOWRatioLT(t, Rows({{fMissing}}), Rows({{2}}), 0, 0.9f);
    EXPECT_TRUE(Warnings().empty());
    warner.CalcOWRatioLT(t, Rows({{1}}), Rows({{2}}), 0, 0.5001f);
    t.nWarning = 190;
    // 4 / 2 = 2 passes 1.5, 3 / 2 equals it and 1 / 0 is skipped, so variable 1 alone warns.
    warner.CalcOWRatioGT(t, Rows({{4, 3, 1}}), Rows({{2, 2, 0}}), 0, 1.5f);
    t.nWarning = 160;
    warner.CalcOWSqrtRatio(t, EOWNumberField::YVar, Rows({{4, 16}}), Rows({{fMissing}}), 0, 1.0f);
    // The roots of 4 / 4 and 16 / 4 are 1 and 2; the first equals the limit, so variable 2 alone
    // warns.
    warner.CalcOWSqrtRatio(t, EOWNumberField::YVar, Rows({{4, 16}}), Rows({{4}}), 0, 1.0f);
    const auto w = Warnings();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].nWarning, 171);
    EXPECT_FLOAT_EQ(w[0].fValue, 0.5f);
    EXPECT_EQ(w[1].nWarning, 190);
    EXPECT_EQ(w[1].nVarNo2, 1);
    EXPECT_EQ(w[2].nWarning, 160);
    EXPECT_EQ(w[2].nVarNo2, 2);
    EXPECT_FLOAT_EQ(w[2].fValue, 2.0f);
}

TEST_F(ObjectWarnerTest, IndividualValuesByRunCode)
{
    CObjectWarner warner(&res, false, false);
    CSamProps cal, test;
    test.SetTestSampleCode(-1);
    const std::vector<const CSamProps*> samples = {&cal, &test, &cal};
    // Residual standard deviation 2; |E| / 2 = 3, 3, 0.5.
    const CFloatMatrix e = Rows({{6}, {-6}, {1}}), var = Rows({{4}});
    tOBJWARNING t;
    t.nWarning = 140;
    warner.CalcOWAbsSqrtRatio(t, EOWNumberField::YVar, e, var, 0, 2.6f, VM_TESTSET, samples, 1);
    t.nWarning = 141;
    // Run code -1 picks sample 2, the test sample. Its -6 / 2 is -3, which passes 2.6 just because
    // the absolute value is compared.
    warner.CalcOWAbsSqrtRatio(t, EOWNumberField::YVar, e, var, 0, 2.6f, VM_TESTSET, samples, -1);
    // Without a test set every sample counts as calibration: run code -1 selects nothing.
    warner.CalcOWAbsSqrtRatio(t, EOWNumberField::YVar, e, var, 0, 2.6f, VM_LEVERAGE, samples, -1);
    // A zero variance gives nothing.
    warner.CalcOWAbsSqrtRatio(t, EOWNumberField::YVar, e, Rows({{0}}), 0, 2.6f, VM_LEVERAGE, samples, 1);
    const auto w = Warnings();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].nWarning, 140);
    EXPECT_EQ(w[0].nSamNo, 1);
    EXPECT_EQ(w[0].nVarNo2, 1);
    EXPECT_FLOAT_EQ(w[0].fValue, 3.0f);
    EXPECT_EQ(w[1].nWarning, 141);
    EXPECT_EQ(w[1].nSamNo, 2);
}

TEST(ObjectWarner, LimitsOfTheIdentifiers)
{
    test::ScriptedHooks hooks;
    CObjectWarnLimits limits;
    // Limit i is 100 + i, so a returned value tells which index was read: 112 for identifier 140
    // means limit 12.
    for (int32_t i = 0; i <= 13; ++i)
        limits.SetObjectWarnLimit(i, 100.0f + i);
    // The individual-value warnings show the limits they are compared with.
    const std::pair<int32_t, float> cases[] = {{100, 100}, {102, 100}, {123, 107}, {124, 108}, {130, 112},
                                               {131, 113}, {140, 112}, {141, 113}, {160, 109}, {161, 110},
                                               {171, 104}, {173, 111}, {190, 102}, {191, 106}, {205, 103}};
    for (const auto& [id, limit] : cases)
        EXPECT_FLOAT_EQ(CObjectWarner::OWID2OWLimit(id, limits), limit) << id;
    // These identifiers are known but have no limit: they give missing without an internal error,
    // unlike 999 below.
    for (int32_t id : {210, 220, 230, 300, 350, 351, 352})
        EXPECT_TRUE(IsMiss(CObjectWarner::OWID2OWLimit(id, limits))) << id;
    EXPECT_TRUE(hooks.internalErrors.empty());
    hooks.SetContinueOnInternalError(true);
    EXPECT_TRUE(IsMiss(CObjectWarner::OWID2OWLimit(999, limits)));
    EXPECT_EQ(hooks.internalErrors.size(), 1u);
}

TEST(ObjectWarner, TextsCarryTheirNumbers)
{
    test::ScriptedHooks hooks;
    tOBJWARNING w;
    w.nWarning = 130;
    w.nSamNo = 4;
    w.nVarNo = 7;
    EXPECT_EQ(CObjectWarner::OWID2Str(w), "X: Calibration sample 4 is badly described for X-variable 7");
    w.nWarning = 141;
    // w keeps its earlier fields: sample 4 stays, while the Y text takes nVarNo2 and ignores
    // nVarNo, still 7.
    w.nVarNo2 = 2;
    EXPECT_EQ(CObjectWarner::OWID2Str(w), "Y: Validation sample 4 is badly described for Y-variable 2");
    w.nWarning = 210;
    w.nExtra = 3;
    EXPECT_EQ(CObjectWarner::OWID2Str(w), "There are only 3 linearly independent X-variables");
    w.nWarning = 220;
    EXPECT_EQ(CObjectWarner::OWID2Str(w), "The MLR model has no residuals");
    hooks.SetContinueOnInternalError(true);
    w.nWarning = 5;
    EXPECT_EQ(CObjectWarner::OWID2Str(w), "Unknown Object Warning.");
}

} // namespace
