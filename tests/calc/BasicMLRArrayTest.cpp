/*
 * Checks a multiple linear regression class on a small data set, with expected values worked out
 * in the tests or taken from a second instance. The usual order is SetRawData, which takes X, Y,
 * the validation method and, for a test set, the sample flags, and returns 0 or an error code;
 * then Calculate, which fills the result arrays read through the getters. Statistics that a fit
 * can't supply are expected as missing values, not as zeros. The last test needs no fit and only
 * converts validation numbers.
 */
#include "calc/BasicMLRArray.h"
#include "base/MissingValue.h"
#include "numeric/FloatMatrix.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// I x n from rows.
CFloatMatrix Rows(const std::vector<std::vector<float>>& r)
{
    // The width comes from the first row, so r needs at least one row, and no row may be longer
    // than the first.
    CFloatMatrix a(static_cast<int32_t>(r.size()), static_cast<int32_t>(r[0].size()));
    for (size_t i = 0; i < r.size(); ++i)
        for (size_t j = 0; j < r[i].size(); ++j)
            a(static_cast<int32_t>(i), static_cast<int32_t>(j)) = r[i][j];
    return a;
}

// One flag per sample: the tests pass 1 for a calibration sample and 0 for a test sample.
CDWordArray Flags(const std::vector<uint32_t>& v)
{
    CDWordArray a;
    a.SetSize(static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i)
        a[static_cast<int32_t>(i)] = v[i];
    return a;
}

// Six samples, two X columns, two responses (not an exact fit).
const std::vector<std::vector<float>> kX = {{1, 2}, {2, 1}, {3, 5}, {4, 3}, {5, 6}, {6, 4}};
const std::vector<std::vector<float>> kY = {{3.1f, 1}, {3.9f, 2},     {8.2f, 2.5f},
                                            {7.1f, 4}, {11.0f, 4.2f}, {9.8f, 7}};

bool AllMissing(const CFloatArray& a)
{
    for (int32_t c = 0; c < a.Cols(); ++c)
        for (int32_t r = 0; r < a.Rows(); ++r)
            if (!IsMiss(a(r, c)))
                return false;
    // An empty array must not count as all missing, or a result that was never sized would pass
    // the check.
    return a.Rows() * a.Cols() > 0;
}

// Unlike AllMissing, this also holds for an array without cells, since the loops then find nothing
// to reject.
bool NoneMissing(const CFloatArray& a)
{
    for (int32_t c = 0; c < a.Cols(); ++c)
        for (int32_t r = 0; r < a.Rows(); ++r)
            if (IsMiss(a(r, c)))
                return false;
    return true;
}

// One validation method with the number of samples it predicts and the divisor that turns RSSVal
// into a variance. With six samples, leverage correction divides by n - 1 = 5, full cross
// validation by 6, and the test set by its 2 samples.
struct SValCase {
    EMLRValidation eVal;
    int32_t nValSamples;
    double dDivisor; // of RSSVal in ResYValVar
};

class ValidationCases : public ::testing::TestWithParam<SValCase> {};

TEST_P(ValidationCases, ValidationStatistics)
{
    const SValCase& c = GetParam();
    CBasicMLRArray mlr;
    const CDWordArray flags = Flags({1, 0, 1, 1, 0, 1});
    ASSERT_EQ(mlr.SetRawData(Rows(kX), Rows(kY), c.eVal, c.eVal == EMLRValidation::TestSet ? &flags : nullptr,
                             nullptr, false, true),
              0);
    ASSERT_EQ(mlr.Calculate(), 0);
    EXPECT_EQ(mlr.GetNumValSamples(), c.nValSamples);
    // Without validation the validation results are missing, while the calibration error is still
    // there. Returning here also keeps the divisor 0 of this case out of the division below.
    if (c.eVal == EMLRValidation::None) {
        EXPECT_TRUE(AllMissing(mlr.GetM_yPredVal()));
        EXPECT_TRUE(AllMissing(mlr.GetM_RSSVal()));
        EXPECT_TRUE(AllMissing(mlr.GetM_ResYValVar()));
        EXPECT_TRUE(AllMissing(mlr.GetM_MultCorrVal()));
        EXPECT_TRUE(NoneMissing(mlr.GetM_RMSECal()));
        return;
    }
    for (int j = 0; j < 2; ++j)
        EXPECT_NEAR(mlr.GetM_ResYValVar()(j, 0), mlr.GetM_RSSVal()(j, 0) / c.dDivisor, 1e-5);
    // The total is the mean of the variances of the two responses, which are stored as rows.
    EXPECT_NEAR(mlr.GetM_ResYValTot()(0, 0), (mlr.GetM_ResYValVar()(0, 0) + mlr.GetM_ResYValVar()(1, 0)) / 2,
                1e-5);
    EXPECT_NEAR(mlr.GetM_RMSEVal()(1, 0), std::sqrt(mlr.GetM_ResYValVar()(1, 0)), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(BasicMLR, ValidationCases,
                         ::testing::Values(SValCase{EMLRValidation::None, 0, 0},
                                           SValCase{EMLRValidation::Leverage, 6, 5},
                                           SValCase{EMLRValidation::FullCross, 6, 6},
                                           SValCase{EMLRValidation::TestSet, 2, 2}));

// In least squares the residual of a left-out sample equals e / (1 - h), with e its calibration
// residual and h its leverage, so one corrected fit must give the same predictions as six refits.
TEST(BasicMLR, LeverageCorrectionEqualsFullCrossValidation)
{
    CBasicMLRArray lev, cv;
    ASSERT_EQ(lev.SetRawData(Rows(kX), Rows(kY), EMLRValidation::Leverage, nullptr, nullptr, false, true), 0);
    ASSERT_EQ(cv.SetRawData(Rows(kX), Rows(kY), EMLRValidation::FullCross, nullptr, nullptr, false, true), 0);
    ASSERT_EQ(lev.Calculate(), 0);
    ASSERT_EQ(cv.Calculate(), 0);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_NEAR(lev.GetM_yPredVal()(i, j), cv.GetM_yPredVal()(i, j), 1e-4) << i << "," << j;
    EXPECT_NEAR(lev.GetM_RSSVal()(0, 0), cv.GetM_RSSVal()(0, 0), 1e-3);
    // The sums of squares agree but are divided by 5 and by 6, so each variance is multiplied back
    // before the comparison.
    EXPECT_NEAR(lev.GetM_ResYValVar()(0, 0) * 5, cv.GetM_ResYValVar()(0, 0) * 6, 1e-3);
    // Each segment leaves out one sample, and the other five still vary in both X columns, so the
    // rank stays 2.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cv.GetM_anSegmentRank()[i], 2u);
}

TEST(BasicMLR, TestSetSumsOverTheirOwnSamples)
{
    CBasicMLRArray mlr;
    const CDWordArray flags = Flags({1, 0, 1, 1, 0, 1});
    ASSERT_EQ(mlr.SetRawData(Rows(kX), Rows(kY), EMLRValidation::TestSet, &flags, nullptr, false, true), 0);
    ASSERT_EQ(mlr.Calculate(), 0);
    EXPECT_EQ(mlr.GetNumCalSamples(), 4);
    EXPECT_EQ(mlr.GetNumTestSamples(), 2);
    const CFloatMatrix& yc = mlr.GetM_yPredCal();
    const CFloatMatrix& yv = mlr.GetM_yPredVal();
    const CFloatMatrix& e = mlr.GetM_Fiy();
    // Only calibration samples enter the mean: (3.1 + 8.2 + 7.1 + 9.8) / 4 = 7.05. Their squared
    // deviations from it sum to about 24.49, the TSS expected below.
    double rssVal = 0, tss = 0, mean = (3.1 + 8.2 + 7.1 + 9.8) / 4;
    for (int i = 0; i < 6; ++i) {
        const bool test = flags[i] == 0;
        // A sample has its prediction in just one of the two arrays and a missing value in the
        // other.
        EXPECT_EQ(IsMiss(yc(i, 0)), test) << i;
        EXPECT_EQ(IsMiss(yv(i, 0)), !test) << i;
        EXPECT_FALSE(IsMiss(e(i, 0))) << i; // residuals of test samples too
        if (test) {
            EXPECT_NEAR(e(i, 0), kY[size_t(i)][0] - yv(i, 0), 1e-5);
            // Casting one factor makes the product double, so squaring adds no float rounding to
            // the expected sum.
            rssVal += e(i, 0) * double(e(i, 0));
        } else {
            tss += (kY[size_t(i)][0] - mean) * (kY[size_t(i)][0] - mean);
        }
    }
    EXPECT_NEAR(mlr.GetM_RSSVal()(0, 0), rssVal, 1e-4);
    EXPECT_NEAR(mlr.GetM_TSS()(0, 0), tss, 1e-4);
    // Sample 1 belongs to the test set and sample 0 to the calibration set, so their per-sample
    // statistics are missing on opposite sides.
    EXPECT_TRUE(IsMiss(mlr.GetM_ResYCalSamp()(1, 0)));
    EXPECT_TRUE(IsMiss(mlr.GetM_StudentRes()(1, 0)));
    EXPECT_FALSE(IsMiss(mlr.GetM_ResYValSamp()(1, 0)));
    EXPECT_TRUE(IsMiss(mlr.GetM_ResYValSamp()(0, 0)));
}

TEST(BasicMLR, SaturatedFitHasNoResidualStatistics)
{
    // Three samples, two columns: Ic = r + 1.
    CBasicMLRArray mlr;
    // The intercept and two slopes use up all three samples, which leaves 3 - 1 - 2 = 0 residual
    // degrees of freedom.
    ASSERT_EQ(mlr.SetRawData(Rows({{1, 2}, {2, 1}, {3, 5}}), Rows({{1}, {4}, {2}}), EMLRValidation::Leverage,
                             nullptr, nullptr, false, true),
              0);
    ASSERT_EQ(mlr.Calculate(), 0);
    EXPECT_TRUE(mlr.IsSaturated());
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(mlr.GetM_Hi()(i, 0), 1.0f);
    // With a leverage of 1 the correction e / (1 - h) becomes zero over zero, so there is no
    // validated prediction.
    EXPECT_TRUE(AllMissing(mlr.GetM_yPredVal()));
    EXPECT_TRUE(AllMissing(mlr.GetM_ResYCalVar()));
    EXPECT_TRUE(AllMissing(mlr.GetM_RMSECal()));
    EXPECT_TRUE(AllMissing(mlr.GetM_StudentRes()));
    EXPECT_TRUE(AllMissing(mlr.GetM_BStdError()));
    EXPECT_TRUE(AllMissing(mlr.GetM_BStdError0()));
    EXPECT_TRUE(AllMissing(mlr.GetM_tValues()));
    EXPECT_TRUE(AllMissing(mlr.GetM_pValues0()));
    EXPECT_TRUE(AllMissing(mlr.GetM_AnovaSS()));
    // The residual sum of squares and its degrees of freedom are true zeros. Their quotient, the
    // mean square, is undefined, and so is the F value that divides by it.
    EXPECT_FLOAT_EQ(mlr.GetM_AnovaSumSS()(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(mlr.GetM_AnovaSumDF()(1, 0), 0.0f);
    EXPECT_TRUE(IsMiss(mlr.GetM_AnovaSumMS()(1, 0)));
    EXPECT_TRUE(IsMiss(mlr.GetM_AnovaSumF()(0, 0)));
    // With no residual left, the model accounts for the whole TSS.
    EXPECT_NEAR(mlr.GetM_AnovaSumSS()(0, 0), mlr.GetM_TSS()(0, 0), 1e-4);
}

TEST(BasicMLR, AnalysisOfVarianceDoesNotDependOnTheResponsesUnits)
{
    // The same fit with the responses in units 10^4 and 10^6 times smaller: every F and p of the
    // analysis of variance stays (the mean squares fall below any fixed size meant as zero).
    const auto fit = [](float unit, CBasicMLRArray& mlr) {
        std::vector<std::vector<float>> y = kY;
        for (auto& row : y)
            for (float& v : row)
                v *= unit;
        // ASSERT_EQ returns without a value, so the lambda must return void and hand back its
        // results through mlr.
        ASSERT_EQ(mlr.SetRawData(Rows(kX), Rows(y), EMLRValidation::Leverage, nullptr, nullptr, false, true),
                  0);
        ASSERT_EQ(mlr.Calculate(), 0);
    };
    CBasicMLRArray plain;
    fit(1.0f, plain);
    for (const float unit : {1e-4f, 1e-6f}) {
        // Adds the unit to failure messages, which would not otherwise tell the two passes apart.
        SCOPED_TRACE(unit);
        CBasicMLRArray small;
        fit(unit, small);
        for (int32_t j = 0; j < 2; ++j) {
            // F has no fixed scale and gets a relative tolerance; p lies between 0 and 1 and gets
            // an absolute one.
            EXPECT_NEAR(small.GetM_AnovaSumF()(0, j), plain.GetM_AnovaSumF()(0, j),
                        1e-4 * plain.GetM_AnovaSumF()(0, j));
            EXPECT_NEAR(small.GetM_AnovaSumP()(0, j), plain.GetM_AnovaSumP()(0, j), 1e-5);
            for (int32_t k = 0; k < 2; ++k) {
                EXPECT_NEAR(small.GetM_AnovaF()(k, j), plain.GetM_AnovaF()(k, j),
                            1e-4 * plain.GetM_AnovaF()(k, j));
                EXPECT_NEAR(small.GetM_AnovaP()(k, j), plain.GetM_AnovaP()(k, j), 1e-5);
            }
        }
    }
}

TEST(BasicMLR, RankDeficientFitHasNoTests)
{
    // The third column is the sum of the first two.
    std::vector<std::vector<float>> x;
    for (const auto& r : kX)
        x.push_back({r[0], r[1], r[0] + r[1]});
    CBasicMLRArray mlr;
    ASSERT_EQ(mlr.SetRawData(Rows(x), Rows(kY), EMLRValidation::Leverage, nullptr, nullptr, false, true), 0);
    ASSERT_EQ(mlr.Calculate(), 0);
    EXPECT_EQ(mlr.GetRank(), 2);
    EXPECT_FALSE(mlr.HasFullRank());
    // The condition check passes although a column is redundant, so it can't replace the check for
    // full rank.
    EXPECT_TRUE(mlr.IsWellConditioned());
    EXPECT_TRUE(AllMissing(mlr.GetM_tValues()));
    EXPECT_TRUE(AllMissing(mlr.GetM_FValues0()));
    EXPECT_TRUE(AllMissing(mlr.GetM_AnovaSS()));
    EXPECT_TRUE(AllMissing(mlr.GetM_AnovaP0()));
    EXPECT_TRUE(NoneMissing(mlr.GetM_BStdError()));
    // The model's degrees of freedom follow the rank, not the three columns: 2 for the model
    // leaves 6 - 1 - 2 = 3 for the residual. The overall test therefore still has a p value, while
    // the tests per column are missing.
    EXPECT_FLOAT_EQ(mlr.GetM_AnovaSumDF()(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(mlr.GetM_AnovaSumDF()(1, 0), 3.0f);
    EXPECT_FALSE(IsMiss(mlr.GetM_AnovaSumP()(0, 0)));
    // The fit equals that of the first two columns alone; B is the minimum-norm solution.
    CBasicMLRArray two;
    ASSERT_EQ(two.SetRawData(Rows(kX), Rows(kY), EMLRValidation::Leverage, nullptr, nullptr, false, true), 0);
    ASSERT_EQ(two.Calculate(), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(mlr.GetM_yPredCal()(i, 0), two.GetM_yPredCal()(i, 0), 1e-3);
    const float b1 = two.GetM_B()(0, 0), b2 = two.GetM_B()(1, 0);
    // Minimum norm of (a, b, c) with a + c = b1, b + c = b2.
    const float c = (b1 + b2) / 3;
    // Setting the derivative of (b1 - c)^2 + (b2 - c)^2 + c^2 to zero gives 3c = b1 + b2, hence
    // the value of c.
    EXPECT_NEAR(mlr.GetM_B()(2, 0), c, 1e-3);
    EXPECT_NEAR(mlr.GetM_B()(0, 0), b1 - c, 1e-3);
}

TEST(BasicMLR, ConditionNumberLimit)
{
    // The limit is exclusive: 8.388608e10 itself is already refused.
    EXPECT_TRUE(CBasicMLRArray::IsWellConditioned(8.388607e10));
    EXPECT_FALSE(CBasicMLRArray::IsWellConditioned(8.388608e10));
    EXPECT_FALSE(CBasicMLRArray::IsWellConditioned(1e12));
    CBasicMLRArray mlr;
    ASSERT_EQ(mlr.SetRawData(Rows(kX), Rows(kY), EMLRValidation::None, nullptr, nullptr, false, true), 0);
    // The condition number can be read after SetRawData, without a call to Calculate.
    EXPECT_GT(mlr.GetConditionNumber(), 1.0);
    EXPECT_TRUE(mlr.IsWellConditioned());
}

TEST(BasicMLR, MissingValuesAreRefused)
{
    // One pass puts the missing value into X, the other into Y, so that both inputs are shown to
    // be checked.
    for (bool inX : {true, false}) {
        CFloatMatrix x = Rows(kX), y = Rows(kY);
        (inX ? x : y)(2, 1) = fMissing;
        CBasicMLRArray mlr;
        EXPECT_EQ(mlr.SetRawData(x, y, EMLRValidation::Leverage, nullptr, nullptr, false, true),
                  CBasicMLRArray::RC_MISSING_DATA);
        // A refused load must leave neither a decomposition nor coefficients to read.
        EXPECT_FALSE(mlr.GetM_XCentSVD().IsValid());
        EXPECT_FALSE(mlr.GetM_B().IsValid());
    }
}

TEST(BasicMLR, SingleSampleLeverageCorrectionLeavesVariancesMissing)
{
    CBasicMLRArray mlr;
    ASSERT_EQ(
        mlr.SetRawData(Rows({{1, 2}}), Rows({{3}}), EMLRValidation::Leverage, nullptr, nullptr, false, true),
        0);
    ASSERT_EQ(mlr.Calculate(), 0);
    // A single sample equals its own mean, so nothing is left after centring and the rank is 0.
    // The divisor n - 1 is 0 as well, which makes the variances missing although both calls return
    // 0.
    EXPECT_EQ(mlr.GetRank(), 0);
    EXPECT_TRUE(AllMissing(mlr.GetM_ResYValVar()));
    EXPECT_TRUE(AllMissing(mlr.GetM_ResYValTot()));
    EXPECT_TRUE(AllMissing(mlr.GetM_RMSEVal()));
}

TEST(BasicMLR, CentredMainColumnsKeepTheirMeans)
{
    CBasicMLRArray a, b;
    // Only a is loaded with the option that keeps its X columns centred; the slopes and
    // predictions must not depend on it.
    ASSERT_EQ(a.SetRawData(Rows(kX), Rows(kY), EMLRValidation::None, nullptr, nullptr, true, true), 0);
    ASSERT_EQ(b.SetRawData(Rows(kX), Rows(kY), EMLRValidation::None, nullptr, nullptr, false, true), 0);
    ASSERT_TRUE(a.GetM_XRawMean().IsValid());
    EXPECT_FLOAT_EQ(a.GetM_XRawMean()(0, 0), 3.5f);
    // The first X column runs from 1 to 6 with mean 3.5, so its first cell becomes 1 - 3.5 = -2.5.
    EXPECT_FLOAT_EQ(a.GetM_XRaw()(0, 0), -2.5f);
    a.Calculate();
    b.Calculate();
    EXPECT_NEAR(a.GetM_B()(1, 0), b.GetM_B()(1, 0), 1e-5);
    EXPECT_NEAR(a.GetM_yPredCal()(3, 1), b.GetM_yPredCal()(3, 1), 1e-4);
}

TEST(BasicMLR, ReloadingComputesEverythingAfresh)
{
    // The same array loaded twice gives what a fresh array gives for the second data.
    std::vector<std::vector<float>> x2 = kX;
    // Raising one X value from 6 to 16 changes the fit, so anything kept from the first load would
    // show up against the fresh array.
    x2[4] = {5, 16};
    CBasicMLRArray reused, fresh;
    ASSERT_EQ(reused.SetRawData(Rows(kX), Rows(kY), EMLRValidation::Leverage, nullptr, nullptr, false, true),
              0);
    ASSERT_EQ(reused.Calculate(), 0);
    ASSERT_EQ(reused.SetRawData(Rows(x2), Rows(kY), EMLRValidation::Leverage, nullptr, nullptr, false, true),
              0);
    ASSERT_EQ(reused.Calculate(), 0);
    ASSERT_EQ(fresh.SetRawData(Rows(x2), Rows(kY), EMLRValidation::Leverage, nullptr, nullptr, false, true),
              0);
    ASSERT_EQ(fresh.Calculate(), 0);
    for (int k = 0; k < 2; ++k) {
        EXPECT_FLOAT_EQ(reused.GetM_BStdError()(0, k), fresh.GetM_BStdError()(0, k)) << k;
        EXPECT_FLOAT_EQ(reused.GetM_AnovaSS()(k, 1), fresh.GetM_AnovaSS()(k, 1)) << k;
    }
}

TEST(BasicMLR, ValidationNumberingsTranslate)
{
    const std::pair<int32_t, EMLRValidation> pairs[] = {{0, EMLRValidation::None},
                                                        {1, EMLRValidation::Leverage},
                                                        {2, EMLRValidation::TestSet},
                                                        {3, EMLRValidation::FullCross}};
    for (const auto& [model, mlr] : pairs) {
        // The flag starts with the opposite of the expected value, here and below, so a function
        // that didn't write it would fail.
        bool known = false;
        EXPECT_EQ(MLRValidationFromModel(model, &known), mlr);
        EXPECT_TRUE(known);
        EXPECT_EQ(ModelValidationFromMLR(mlr), model);
    }
    bool known = true;
    // An unknown number falls back to None, so only the flag tells it from a real 0.
    EXPECT_EQ(MLRValidationFromModel(7, &known), EMLRValidation::None);
    EXPECT_FALSE(known);
}

} // namespace
