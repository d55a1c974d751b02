// The analyses of designed experiments against R (tests/reference/calc_design_effects.R): the
// centre-replicate tests and curvature of a 2^2 design, the analysis of variance and multiple
// comparisons of ToothGrowth.

#include "MlrReferenceData.h"

#include "base/MissingValue.h"
#include "calc/BasicMLRArray.h"
#include "calc/RawStatsArray.h"
#include "calc/ResAoE2LCalc.h"
#include "calc/ResAoENLCalc.h"
#include "sets/InteractionTermSet.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// Agreement to single precision.
void ExpectClose(double ours, double ref, double rel = 2e-5)
{
    // The band is relative for references above 1 in size and absolute below: with rel 2e-5, a
    // reference of 50 allows 0.001 and one of 0.01 still allows 2e-5, so values near zero do not
    // need impossible precision.
    EXPECT_NEAR(ours, ref, rel * std::max(1.0, std::fabs(ref))) << "reference " << ref;
}

} // namespace

TEST(EffectsReference, TwoLevelCentreReplicatesAndCurvature)
{
    test::ScriptedHooks hooks;
    auto ref = mlr_ref::ReadNamed("design_2level_centre.csv");
    CFloatMatrix X(4, 2), Y(4, 1), Y0(5, 1);
    // Run i has factor levels (a[i], b[i]) and response yc[i], so the runs are the corners
    // (-1,-1), (1,-1), (-1,1) and (1,1) in that order.
    const float a[4] = {-1, 1, -1, 1}, b[4] = {-1, -1, 1, 1}, yc[4] = {39.3f, 40.9f, 40.0f, 41.5f};
    const float y0[5] = {40.3f, 40.5f, 40.7f, 40.2f, 40.6f};
    for (int i = 0; i < 4; ++i) {
        X(i, 0) = a[i];
        X(i, 1) = b[i];
        Y(i, 0) = yc[i];
    }
    for (int i = 0; i < 5; ++i)
        Y0(i, 0) = y0[i];
    X.SetValid(true);
    Y.SetValid(true);
    Y0.SetValid(true);
    // The cross term makes three model columns, the two factors and then their product. With the
    // mean that is four parameters for four runs, which leaves no residual freedom, so the error
    // for the tests below has to come from the centre replicates.
    CInteractionTermSet terms;
    terms.Initialize(CSet(1, 2), 2);
    terms.AddAllCrossTerms();
    CBasicMLRArray mlr;
    ASSERT_EQ(mlr.SetRawData(X, Y, EMLRValidation::None, nullptr, &terms, false, false), 0);
    ASSERT_EQ(mlr.Calculate(), 0);
    mlr.SetResultsTransposed(false);
    // An effect is the change from level -1 to +1, two units, hence twice the coefficient. For the
    // first factor the coefficient is (-39.3 + 40.9 - 40.0 + 41.5) / 4 = 0.775 and the effect
    // 1.55.
    for (int k = 0; k < 3; ++k)
        ExpectClose(2.0 * mlr.GetM_B()(k, 0), ref["Effects"][size_t(k)]);

    CSVDArray& svd = mlr.GetM_XCentSVD();
    // CalcValReplicates below needs the dispersion diagonal, so it is computed here unless the fit
    // has already left a valid one.
    if (!svd.GetDispersionDiag().IsValid())
        svd.CalcDispersionDiag();
    // All five entries get the same value, which makes the centre samples one replicate group.
    // Their mean is 40.46 and their square sum about it 0.172, with 4 degrees of freedom.
    CDWordArray pts;
    for (int i = 0; i < 5; ++i)
        pts.Add(1500000001u);
    CRawStatsArray stats(Y0.GetBuffer(), 5, 1);
    CFloatMatrix sqrSum;
    CDWordArray degFdm, num;
    stats.CalcReplicateSquareSum(pts, &sqrSum, &degFdm, &num);
    CFloatMatrix F, P, L;
    // Each effect is tested against the replicate error. For the first factor the square sum is 4
    // * 0.775² = 2.4025 and the error variance 0.172 / 4 = 0.043, so F is about 55.87.
    ASSERT_EQ(CResAoE2LCalc::CalcValReplicates(3, 1, mlr.GetM_B(), svd.GetDispersionDiag(), sqrSum, degFdm,
                                               &F, &P, &L),
              0);
    for (int k = 0; k < 3; ++k) {
        ExpectClose(F(0, k), ref["F"][size_t(k)]);
        ExpectClose(P(0, k), ref["p"][size_t(k)], 1e-4);
    }
    for (int m = 0; m < 6; ++m)
        ExpectClose(L(0, m), ref["Limits"][size_t(m)], 1e-4);

    CFloatMatrix cubeMean(1, 1), centreMean(1, 1), T(1, 5), TP(1, 5);
    cubeMean(0, 0) = (39.3f + 40.9f + 40.0f + 41.5f) / 4;
    centreMean(0, 0) = (40.3f + 40.5f + 40.7f + 40.2f + 40.6f) / 5;
    // Prefilling with the missing value shows which cells the curvature test writes: column 3 must
    // receive results, while columns 0 and 4 are checked to be still missing.
    T.Fill(fMissing);
    TP.Fill(fMissing);
    ASSERT_EQ(CResAoE2LCalc::CalcCurvReplicates(cubeMean, 4, centreMean, 5, Y0, pts, 3, &T, &TP), 0);
    ExpectClose(T(0, 3), ref["Curvature"][0], 1e-4);
    ExpectClose(TP(0, 3), ref["Curvature"][1], 1e-4);
    EXPECT_TRUE(IsMiss(T(0, 0)) && IsMiss(T(0, 4)));
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}

TEST(EffectsReference, ToothGrowthAnovaAndMultipleComparison)
{
    test::ScriptedHooks hooks;
    const auto data = mlr_ref::ReadTable("design_toothgrowth_data.csv");
    auto ref = mlr_ref::ReadNamed("design_toothgrowth_ref.csv");
    ASSERT_EQ(data.size(), 60u);
    CFloatMatrix levels(60, 2), Y(60, 1);
    double mean = 0;
    for (int i = 0; i < 60; ++i) {
        levels(i, 0) = float(data[size_t(i)][0]);
        levels(i, 1) = float(data[size_t(i)][1]);
        Y(i, 0) = float(data[size_t(i)][2]);
        mean += Y(i, 0) / 60.0;
    }
    levels.SetValid(true);
    Y.SetValid(true);
    CFloatMatrix tss(1, 1);
    // This needs a second pass because the mean is complete only after the first loop.
    for (int i = 0; i < 60; ++i)
        tss(0, 0) += float((Y(i, 0) - mean) * (Y(i, 0) - mean));
    tss.SetValid(true);
    const std::vector<int32_t> L = {2, 3};
    // The order of the terms sets the row order of the tables: factor 0, factor 1, then their
    // interaction. The reference rows follow the same order. Variables count from 0 here.
    CVarWordSet terms;
    terms.AddTail(CVarWord(0));
    terms.AddTail(CVarWord(1));
    terms.AddTail(CVarWord(0) * CVarWord(1));
    std::vector<CFloatMatrix> tabs, sums;
    CFloatMatrix err;
    ASSERT_EQ(CResAoENLCalc::AnovaTables(Y, levels, L, terms, tss, &tabs, &sums, &err), 0);
    ASSERT_EQ(tabs.size(), 1u);
    for (int t = 0; t < 3; ++t) {
        ExpectClose(tabs[0](t, 0), ref["SS"][size_t(t)], 1e-4);
        EXPECT_EQ(tabs[0](t, 1), ref["DF"][size_t(t)]);
        ExpectClose(tabs[0](t, 3), ref["F"][size_t(t)], 1e-4);
        // The band is relative with only a tiny absolute part, because the floor of 1 in
        // ExpectClose would accept any very small p value as equal to another.
        EXPECT_NEAR(tabs[0](t, 4), ref["p"][size_t(t)], 1e-4 * ref["p"][size_t(t)] + 1e-9);
    }
    ExpectClose(sums[0](1, 0), ref["SS"][3], 1e-4);
    // Six cells of 2 x 3 levels use up six of the 60 degrees of freedom, leaving 54 for the
    // residual in row 1.
    EXPECT_EQ(sums[0](1, 1), 54.0f);
    ExpectClose(err(0, 0), ref["SS"][3], 1e-4);

    CFloatMatrix nsamp;
    std::vector<CFloatMatrix> means, T;
    // The residual from AnovaTables is an input here, so that call has to come first. In nsamp and
    // means a row is a level and a column a factor: 60 samples give 30 for each of two levels and
    // 20 for each of three.
    CResAoENLCalc::MultCompTables(Y, levels, L, 3, err, &nsamp, &means, &T);
    EXPECT_EQ(nsamp(0, 0), 30.0f);
    EXPECT_EQ(nsamp(1, 0), 20.0f);
    for (int l = 0; l < 3; ++l)
        ExpectClose(means[0](l, 1), ref["DoseMeans"][size_t(l)]);
    for (int l = 0; l < 2; ++l)
        ExpectClose(means[0](l, 0), ref["SuppMeans"][size_t(l)]);
    EXPECT_TRUE(IsMiss(means[0](2, 0))); // supp has two levels only
    ASSERT_EQ(T.size(), 6u);
    // 0.05 is the fourth level; the table agrees with R's qtukey within 1e-3.
    EXPECT_NEAR(T[3](1, 0), ref["MultCompT05"][1], 1e-3);
    EXPECT_NEAR(T[3](0, 0), ref["MultCompT05"][0], 1e-3);
    // 0.001 and 0.25 lie outside the tabulated probabilities.
    for (int d = 0; d < 2; ++d) {
        EXPECT_TRUE(IsMiss(T[0](d, 0)));
        EXPECT_TRUE(IsMiss(T[5](d, 0)));
    }
    EXPECT_TRUE(hooks.internalErrors.empty()) << hooks.LastInternalError();
}
