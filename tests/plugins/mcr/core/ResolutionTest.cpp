/*
 * Checks the stages of a mixture resolution one by one on small tables whose answer is known by
 * construction or by hand: resolution from a guess, the estimate of the component count and of the
 * pure variables, principal components, and the filling of gaps. Each test calls its function
 * directly and shares no state with the others, so a failure points at one stage. Two tests build
 * the same synthetic mixture, 24 samples by 30 variables, which carries its true concentrations C
 * and spectra S beside the data X.
 */
#include "plugins/mcr/core/Als.h"
#include "plugins/mcr/core/McrPca.h"
#include "plugins/mcr/core/Purity.h"

#include "SyntheticMixtures.h"
#include "plugins/fillmissing/core/TestMatrices.h"

#include "platform/matrt/Linalg.h"
#include "platform/matrt/Ops.h"

#include "support/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mcr;
using matrt::Index;
using matrt::Matrix;
using test::MatrixNear;

TEST(McrAls, ResolvesTwoKnownComponentsFromEitherGuess)
{
    test::Mixture mix = test::TwoComponentMixture();
    // A rough spectra guess: the true bands, broadened and with an offset.
    Matrix specGuess(2, 30);
    // The two triangles peak at variables 8 and 20 and overlap: at v = 8 the first row is 1.2 and
    // the second 0.2 + 1 - 12/16 = 0.45. The guess is therefore far from pure, and the passes have
    // to separate the bands themselves.
    for (Index v = 0; v < 30; ++v) {
        specGuess(0, v) = 0.2 + std::max(0.0, 1.0 - std::fabs(v - 8.0) / 16.0);
        specGuess(1, v) = 0.2 + std::max(0.0, 1.0 - std::fabs(v - 20.0) / 16.0);
    }
    // The four switches are non-negative concentrations, non-negative spectra, closure and
    // unimodality, in that order.
    AlsResult fromSpectra = valsnan(mix.X, Matrix(), specGuess, 1, 1, 0, 0);
    EXPECT_GT(test::WorstMatch(fromSpectra.concAls, mix.C), 0.9999);
    EXPECT_GT(test::WorstMatch(matrt::Transpose(fromSpectra.specAls), matrt::Transpose(mix.S)), 0.9999);
    // Doubling a concentration column and halving its spectrum leaves the product unchanged, so
    // without closure the unit length of each spectrum is what settles the scale.
    for (Index k = 0; k < 2; ++k)
        ExpectNearRel(matrt::Norm2(fromSpectra.specAls.RowAt(k)), 1.0, 1e-12);
    for (Index i = 0; i < fromSpectra.concAls.numel(); ++i)
        EXPECT_GE(fromSpectra.concAls[i], 0.0);

    // A concentration guess (the spectra guess is ignored when both are given).
    Matrix concGuess(24, 2);
    for (Index t = 0; t < 24; ++t) {
        concGuess(t, 0) = 1.0 / (1.0 + t);
        concGuess(t, 1) = t / 23.0 + 0.1;
    }
    // The spectra guess has five rows and the concentration guess two columns, so a result of two
    // columns shows which guess set the number of components.
    AlsResult fromConc = valsnan(mix.X, concGuess, Matrix(5, 30, 1.0), 1, 1, 0, 0);
    EXPECT_EQ(fromConc.concAls.cols(), 2);
    EXPECT_GT(test::WorstMatch(fromConc.concAls, mix.C), 0.9999);

    // Closure: every concentration row sums to 1.
    AlsResult closed = valsnan(mix.X, Matrix(), specGuess, 1, 1, 1, 0);
    for (Index t = 0; t < 24; ++t)
        ExpectNearRel(closed.concAls(t, 0) + closed.concAls(t, 1), 1.0, 1e-12);

    // With both guesses empty nothing gives the number of components, and the call throws.
    EXPECT_THROW(valsnan(mix.X, Matrix(), Matrix(), 1, 1, 0, 0), matrt::Error);
}

TEST(McrPurity, WorkedExampleOfTheComponentEstimates)
{
    // The two estimates, 3 and 2, differ by one only: the smaller becomes numComp and no baseline
    // correction is advised, unlike the 4 and 2 of the last case in RecommendationRules.
    ComponentEstimate e = EstimateComponentCount(Matrix::Column({9, 4, 1, 0.5, 0.2}),
                                                 Matrix::Column({0.9, 0.3, 0.05, 0.01, 0.002}), 6, 5, 10);
    EXPECT_EQ(e.numComp1, 3);
    EXPECT_EQ(e.numComp2, 2);
    EXPECT_EQ(e.maxpc, 4);
    EXPECT_EQ(e.numComp3, 2);
    EXPECT_EQ(e.numComp, 2);
    EXPECT_EQ(e.lp, 3);
    EXPECT_EQ(e.wMsg[0], kIncreaseSensitivity);
    EXPECT_EQ(e.wMsg[1], kNoRecommendation);
    EXPECT_EQ(e.wMsg[2], kNoRecommendation);
    EXPECT_EQ(e.wMsg[3], kNoRecommendation);
}

TEST(McrPurity, RecommendationRules)
{
    const Matrix decreasing = Matrix::Column({9, 8, 7, 6, 5, 4});
    const Matrix steep = Matrix::Column({100, 0.1, 0.01, 0.001, 0.0001, 0.00001});
    const Matrix flat = Matrix::Column({1, 1, 1, 1, 1, 1});
    struct Case {
        const char* name;
        Matrix eigen, eigen2;
        double rati;
        Index numComp1, numComp2;
        Recommendations msg;
    } cases[] = {
        {"sensitivity 0",
         decreasing,
         decreasing,
         0,
         2,
         2,
         {kIncreaseSensitivity, kNoRecommendation, kNoRecommendation, kNoRecommendation}},
        {"every value above the bound",
         decreasing,
         flat,
         100,
         4,
         4,
         {kIncreaseSensitivity, kDecreaseSensitivity, kChangeSensitivity, kNoRecommendation}},
        {"first and second estimates two apart",
         decreasing,
         steep,
         100,
         4,
         2,
         {kIncreaseSensitivity, kDecreaseSensitivity, kNoRecommendation, kBaselineCorrection}},
    };
    for (const auto& c : cases) {
        ComponentEstimate e = EstimateComponentCount(c.eigen, c.eigen2, 8, 6, c.rati);
        EXPECT_EQ(e.numComp1, c.numComp1) << c.name;
        EXPECT_EQ(e.numComp2, c.numComp2) << c.name;
        // The messages are compared as a whole array, so each one must also sit in its own slot.
        EXPECT_EQ(e.wMsg, c.msg) << c.name;
    }
    // The limit for these sizes is 4, so the estimates of 4 in the table are that cap, though six
    // eigenvalues are given.
    EXPECT_EQ(EstimateComponentCount(decreasing, decreasing, 8, 6, 0).maxpc, 4);
}

TEST(McrPurity, SelectsThePureVariablesOfTwoComponents)
{
    test::Mixture mix = test::TwoComponentMixture();
    PurityEstimate est = x0ipca(mix.X, 100);
    EXPECT_EQ(est.numComp, 2);
    ASSERT_GE(est.spec0.size(), 2u);
    // Entry j - 1 belongs to j components; the entry for a single component stays empty.
    EXPECT_TRUE(est.spec0[0].empty());
    EXPECT_TRUE(est.Itot[0].empty());
    ASSERT_EQ(est.Itot[1].size(), 2u);
    // The selected variables are pure: one from each selective band (variables 1-10, 19-30).
    Index a = std::min(est.Itot[1][0], est.Itot[1][1]);
    // The order of selection is left open, hence the minimum and maximum. Two variables from the
    // same band would fail one of the two bounds.
    Index b = std::max(est.Itot[1][0], est.Itot[1][1]);
    EXPECT_LE(a, 10);
    EXPECT_GE(b, 19);
    // Estimates close to the true spectra (the closure of the concentration estimates bends them).
    EXPECT_GT(test::WorstMatch(matrt::Transpose(est.spec0[1]), matrt::Transpose(mix.S)), 0.98);
    for (Index k = 0; k < est.spec0[1].numel(); ++k)
        EXPECT_GE(est.spec0[1][k], 0.0);
    // A sample whose values sum to zero can not be normalised.
    Matrix zeroSum = mix.X;
    // Fifteen ones and fifteen minus ones cancel exactly, without round-off, and this one sample
    // is enough to make the whole call throw.
    for (Index v = 0; v < 30; ++v)
        zeroSum(3, v) = v < 15 ? 1.0 : -1.0;
    EXPECT_THROW(x0ipca(zeroSum, 100), matrt::Error);
}

TEST(McrPca, DecomposesTheSmallerCrossProduct)
{
    // Centred, the columns are (-2, 0, 2) and (-3, -1, 4). Their cross product over n - 1 = 2 is
    // {{4, 7}, {7, 13}}, with trace 17 and determinant 3, so the larger eigenvalue is (17 +
    // sqrt(289 - 12)) / 2.
    const double l1 = (17 + std::sqrt(277.0)) / 2;
    fillmiss::PcaResult tall = mcr::vpca(Matrix::FromRows({{1, 2}, {3, 4}, {5, 9}}), 1, 1);
    ASSERT_EQ(tall.lambda.numel(), 2);
    ExpectNearRel(tall.lambda[0], l1, 1e-12);

    Matrix wide = Matrix::FromRows({{1, 2, 3, 4}, {2, 4, 7, 8}, {3, 7, 5, 6}});
    fillmiss::PcaResult r = mcr::vpca(wide, 2, 1);
    // Three rows and four columns give three eigenvalues, not four. Centring removes one rank, so
    // the last is zero, and the others add up to the total variance, 65/6 + 4.5 = 46/3.
    ASSERT_EQ(r.lambda.numel(), 3);
    ExpectNearRel(r.lambda[0], 65.0 / 6, 1e-12);
    ExpectNearRel(r.lambda[1], 4.5, 1e-12);
    EXPECT_NEAR(r.lambda[2], 0, 1e-12);
    EXPECT_EQ(r.resid.rows(), 3);
    EXPECT_EQ(r.resid.cols(), 4);
    // Loadings agree with the covariance decomposition up to sign.
    fillmiss::PcaResult ref = fillmiss::vpca(wide, 2, 1);
    for (Index k = 0; k < 2; ++k) {
        // The sign of a loading is arbitrary; for unit vectors along the same line the product is
        // 1 or -1.
        Matrix a = r.loadingsA.Col(k), b = ref.loadingsA.Col(k);
        ExpectNearRel(std::fabs(matrt::SumAll(matrt::Times(a, b))), 1.0, 1e-10);
    }
    // The squared residuals after two components: what the covariance PCA leaves per row.
    EXPECT_TRUE(MatrixNear(matrt::Sum(r.resid, 2), ref.resid, 1e-9));

    // With no component taken out, the residuals are the squares of the centred entries, one per
    // cell, which is why they are summed over each row above.
    fillmiss::PcaResult none = mcr::vpca(wide, 0, 1);
    EXPECT_TRUE(MatrixNear(none.resid, matrt::Square(fillmiss::vcentering(wide).xcent)));

    // Four rows, 100 columns, centred: four eigenvalues, the last zero.
    Matrix four(4, 100);
    for (Index j = 0; j < 100; ++j)
        for (Index i = 0; i < 4; ++i)
            four(i, j) = std::sin(0.3 * (i + 1) * (j + 1)) + 0.01 * j;
    fillmiss::PcaResult w = mcr::vpca(four, 3, 1);
    ASSERT_EQ(w.lambda.numel(), 4);
    // Round-off in the zero eigenvalue grows with the largest one, so their ratio is tested.
    EXPECT_NEAR(w.lambda[3] / w.lambda[0], 0, 1e-12);
    EXPECT_EQ(w.loadingsA.rows(), 100);
    // Four components are refused although the table has four columns, since its three rows give
    // only three eigenvalues.
    EXPECT_THROW(mcr::vpca(wide, 4, 1), matrt::Error);

    // Identical samples: the centred table is zero, and components of eigenvalue 0 keep zero
    // loadings and residuals (they once came back NaN, and so did the driver's PCA statistics).
    Matrix same(5, 6);
    for (Index j = 0; j < 6; ++j)
        for (Index i = 0; i < 5; ++i)
            same(i, j) = j + 1.0;
    fillmiss::PcaResult z = mcr::vpca(same, 2, 1);
    EXPECT_TRUE(MatrixNear(z.loadingsA, Matrix(6, 2)));
    EXPECT_TRUE(MatrixNear(z.resid, Matrix(5, 6)));
}

TEST(McrFill, RowsWithoutDataTakeTheWorkingMarker)
{
    Matrix x = Matrix::FromRows({{1, 2, 3, 4},
                                 {test::NaN, test::NaN, test::NaN, test::NaN},
                                 {2, test::NaN, 4.5, 5},
                                 {3, 4, 5, 7},
                                 {2, 2, 1, 1}});
    // The largest value present is 7, so the marker 8 lies above all the data and can be told from
    // a measured value.
    fillmiss::FillResult r = mcr::vfillmissing(x);
    for (Index j = 0; j < 4; ++j) {
        EXPECT_EQ(r.xfill(1, j), 8.0) << "ceil(7) + 1";
        EXPECT_TRUE(r.misindex(1, j));
    }
    EXPECT_TRUE(std::isfinite(r.xfill(2, 1)));
    // Four cells of the empty row and the single gap in the third row.
    EXPECT_EQ(r.misindex.Count(), 5);

    // Without NaN nothing is missing: values kept up to the last digits of the scaling.
    Matrix full = Matrix::FromRows({{1, 2, 3}, {3, 1, 2}, {2, 2, 9}, {5, 1, 1}});
    EXPECT_TRUE(MatrixNear(mcr::vfillmissing(full).xfill, full, 1e-14));
}
