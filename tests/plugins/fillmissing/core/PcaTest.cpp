/*
 * Checks centring, the covariance decomposition, the choice of how many components to keep, and
 * the reconstruction of a table from them. The component choice is tested first on bare
 * eigenvalues and then on data built to have those same eigenvalues, so a failure in the second
 * test alone points to the path from data to eigenvalues. The reconstruction is held against
 * scores times loadings from the decomposition, which ties the two ways of computing together. The
 * sign of a component is arbitrary, so the tests compare squares, norms and products and not
 * single scores or loadings.
 */
#include "plugins/fillmissing/core/Pca.h"

#include "TestMatrices.h"
#include "platform/matrt/Linalg.h"
#include "platform/matrt/Ops.h"

#include "support/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fillmiss;
using matrt::Index;
using matrt::Matrix;
using test::MatrixNear;

TEST(FillMissingCentring, RemovesTheMeanByTheDefaultDimension)
{
    // A single row is centred over its own entries and has one mean: {1, 2, 3} gives 2. Centring
    // it column by column would leave only zeros.
    struct Case {
        const char* name;
        Matrix x, xcent, mx;
    } cases[] = {
        {"matrix", Matrix::FromRows({{1, 2}, {3, 4}, {5, 9}}), Matrix::FromRows({{-2, -3}, {0, -1}, {2, 4}}),
         Matrix::FromRows({{3, 5}})},
        {"single row", Matrix::FromRows({{1, 2, 3}}), Matrix::FromRows({{-1, 0, 1}}), Matrix::Scalar(2)},
        {"single column", Matrix::Column({2, 4, 9}), Matrix::Column({-3, -1, 4}), Matrix::Scalar(5)},
        {"one value", Matrix::Scalar(7), Matrix::Scalar(0), Matrix::Scalar(7)},
        {"NaN spreads down its column", Matrix::FromRows({{1, test::NaN}, {3, 4}}),
         Matrix::FromRows({{-1, test::NaN}, {1, test::NaN}}), Matrix::FromRows({{2, test::NaN}})},
    };
    for (const auto& c : cases) {
        Centred r = vcentering(c.x);
        EXPECT_TRUE(MatrixNear(r.xcent, c.xcent)) << c.name;
        EXPECT_TRUE(MatrixNear(r.mx, c.mx)) << c.name;
    }
}

TEST(FillMissingPca, WorkedExampleOfTheCovarianceDecomposition)
{
    Matrix data = Matrix::FromRows({{1, 2}, {3, 4}, {5, 9}});
    PcaResult r = vpca(data, 1, 1);
    // The centred rows (-2, -3), (0, -1), (2, 4) give the covariance {{4, 7}, {7, 13}}. Its trace
    // is 17 and its determinant 3, so the eigenvalues are (17 ± sqrt(289 - 12)) / 2, about 16.82
    // and 0.18.
    const double l1 = (17 + std::sqrt(277.0)) / 2;
    const double l2 = (17 - std::sqrt(277.0)) / 2;
    ASSERT_EQ(r.lambda.numel(), 2);
    ExpectNearRel(r.lambda[0], l1, 1e-12);
    ExpectNearRel(r.lambda[1], l2, 1e-10);
    ASSERT_EQ(r.scoresA.rows(), 3);
    ASSERT_EQ(r.scoresA.cols(), 1);
    double ss = 0;
    for (Index i = 0; i < 3; ++i)
        ss += r.scoresA(i, 0) * r.scoresA(i, 0);
    // The covariance divides by rows - 1 = 2, so the squared scores of a component add up to twice
    // its eigenvalue.
    ExpectNearRel(ss, 2 * l1, 1e-12);
    ExpectNearRel(matrt::Norm2(r.loadingsA), 1.0, 1e-14);
    // Residual row sums after one component: what the second component carries.
    Matrix cdata = Matrix::FromRows({{-2, -3}, {0, -1}, {2, 4}});
    PcaResult full = vpca(data, 2, 1);
    // Projecting the centred rows on the second loading gives exactly the part that a model with
    // one component leaves out.
    Matrix second = cdata * full.loadingsA.Col(1);
    EXPECT_TRUE(MatrixNear(r.resid, matrt::Square(second), 1e-10));
    ExpectNearRel(matrt::SumAll(r.resid), 2 * l2, 1e-9);
}

TEST(FillMissingPca, EdgeCases)
{
    Matrix data = Matrix::FromRows({{1, 2, 3, 4}, {2, 4, 7, 8}, {3, 7, 5, 6}});

    // Empty input gives four 1 x 1 zeros and not empty matrices, so a caller can't recognise it by
    // size.
    PcaResult empty = vpca(Matrix(0, 3), 2, 1);
    for (const Matrix* m : {&empty.scoresA, &empty.loadingsA, &empty.lambda, &empty.resid})
        EXPECT_TRUE(MatrixNear(*m, Matrix::Scalar(0)));

    // With no components the scores have no columns, and the residual is the whole squared length
    // of each centred row.
    PcaResult none = vpca(data, 0, 1);
    EXPECT_EQ(none.scoresA.cols(), 0);
    EXPECT_EQ(none.loadingsA.rows(), 4);
    EXPECT_TRUE(MatrixNear(none.resid, matrt::Sum(matrt::Square(vcentering(data).xcent), 2)));

    PcaResult all = vpca(data, 4, 1);
    for (Index i = 0; i < 3; ++i)
        EXPECT_NEAR(all.resid[i], 0, 1e-10);
    // Three rows, four centred columns: at least two zero eigenvalues; the others 65/6 and 4.5.
    ASSERT_EQ(all.lambda.numel(), 4);
    // The two add up to 46/3, the total variance of the four columns: (2 + 38/3 + 8 + 8) / 2.
    ExpectNearRel(all.lambda[0], 65.0 / 6, 1e-12);
    ExpectNearRel(all.lambda[1], 4.5, 1e-12);
    // A relative tolerance is useless against an expected 0, so these two are compared absolutely.
    EXPECT_NEAR(all.lambda[2], 0, 1e-12);
    EXPECT_NEAR(all.lambda[3], 0, 1e-12);

    // A single row: the covariance is the undivided cross-product of the centred row.
    PcaResult row = vpca(Matrix::FromRows({{1, 2, 3}}), 1, 1);
    ExpectNearRel(row.lambda[0], 2.0, 1e-12);

    // Only cent == 1 centres.
    for (double cent : {0.0, 2.0, -1.0}) {
        // Uncentred, the sum of squares is 1 + 4 + 9 = 14, still divided by rows - 1 = 2.
        PcaResult raw = vpca(Matrix::Column({1, 2, 3}), 1, cent);
        ExpectNearRel(raw.lambda[0], 14.0 / 2, 1e-12);
    }
    // Asking for more components than there are columns throws.
    EXPECT_THROW(vpca(data, 5, 1), matrt::Error);
}

TEST(FillMissingPlateau, WorkedCurves)
{
    using V = std::vector<Index>;
    // Steps are numbered from 1, step k being the rise from point k to the next. The curve 0.4,
    // 0.7, 0.9, 0.99 rises by 0.3, 0.2 and 0.09, and only step 3 is flat. Having no answer is a
    // regular outcome, hence the optional.
    struct Case {
        const char* name;
        std::vector<double> curve;
        V f1, f3;
        std::optional<Index> cnum;
    } cases[] = {
        {"one run, stepped back", {0.5, 0.75, 0.9, 0.95, 0.97, 0.98}, {3, 4, 5}, {4, 5}, 3},
        {"short first run, rise to the second",
         {0.6, 0.65, 0.7, 0.9, 0.95, 0.96, 0.97},
         {1, 2, 4, 5, 6},
         {1, 2, 4, 5, 6},
         4},
        {"single flat step", {0.4, 0.7, 0.9, 0.99}, {3}, {}, 3},
        {"refinement finds nothing",
         {0, 0.3, 0.41, 0.52, 0.63, 0.83, 0.929, 0.929},
         {6, 7},
         {2, 3, 4, 6, 7},
         std::nullopt},
        {"no flat step", {0.2, 0.5, 0.8, 1}, {}, {}, std::nullopt},
        {"single point", {0.7}, {}, {}, std::nullopt},
        {"a step equal to eta is not flat", {0.5, 0.75, 1.0}, {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        PlateauResult r = vmodifiedhubert(c.curve);
        EXPECT_EQ(r.f1, c.f1) << c.name;
        EXPECT_EQ(r.f3, c.f3) << c.name;
        EXPECT_EQ(r.cnum, c.cnum) << c.name;
    }
    EXPECT_EQ(vmodifiedhubert({0.5, 0.75, 1.0}, 0.25).f1, V{}) << "strict comparison with eta";
    // Both rises are 0.25, which binary numbers hold exactly, so the line before tests true
    // equality. A slightly larger eta lets steps 1 and 2 through.
    EXPECT_EQ(vmodifiedhubert({0.5, 0.75, 1.0}, 0.26).f1, (V{1, 2}));
}

TEST(FillMissingComponentChoice, WorkedExampleAndCriteria)
{
    // The eigenvalues add up to 8, so the shares build up as 5/8 = 0.625, 7/8 = 0.875 and so on.
    // VarExpA is the share reached at the chosen count.
    ComponentChoice r = ChooseComponents(Matrix::Column({5, 2, 0.5, 0.3, 0.2}), 5);
    EXPECT_EQ(r.Aoptimal, 2);
    ASSERT_TRUE(r.VarExpA.has_value());
    ExpectNearRel(*r.VarExpA, 0.875, 1e-14);
    ASSERT_EQ(r.VarExpCum.size(), 5u);
    const double cum[] = {0.625, 0.875, 0.9375, 0.975, 1.0};
    for (size_t k = 0; k < 5; ++k)
        ExpectNearRel(r.VarExpCum[k], cum[k], 1e-14);

    // Of the eigenvalues 6, 1, 0.5, 0.25, 0.25, two explain 7/8 = 0.875 of the variance, enough to
    // exceed 0.87. With the threshold at 0.5, three eigenvalues reach it and the answer is 3; just
    // above 0.5 only two do, and the answer is 2.
    struct Case {
        const char* name;
        Matrix lambda;
        Index A;
        double thres, expvar;
        Index Aoptimal;
    } cases[] = {
        {"a zero eigenvalue zeroes the fractions", Matrix::Column({3, 2, 0}), 3, 1, 0.8, 2},
        {"capped at A - 1", Matrix::Column({10, 9, 8, 7}), 4, 1, 0.8, 3},
        {"explained variance must exceed the fraction", Matrix::Column({6, 1, 0.5, 0.25, 0.25}), 5, 100,
         0.875, 3},
        {"an eigenvalue equal to the threshold counts", Matrix::Column({6, 1, 0.5, 0.25, 0.25}), 5, 0.5, 0.87,
         3},
        {"an eigenvalue below the threshold does not", Matrix::Column({6, 1, 0.5, 0.25, 0.25}), 5, 0.5000001,
         0.87, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseComponents(c.lambda, c.A, c.thres, c.expvar).Aoptimal, c.Aoptimal) << c.name;

    ComponentChoice zero = ChooseComponents(Matrix::Column({3, 2, 0}), 3);
    // The share is present but 0, so a value here doesn't prove that the variance was explained.
    EXPECT_EQ(*zero.VarExpA, 0.0);
    // No eigenvalue reaches 100 and no share can exceed 2, so no criterion gives a count, and the
    // call throws.
    EXPECT_THROW(ChooseComponents(Matrix::Column({0.5, 0.3, 0.2}), 3, 100, 2), matrt::Error);
}

TEST(FillMissingComponentChoice, FromDataWithKnownEigenvalues)
{
    // Six rows whose centred covariance has the eigenvalues 5, 2, 0.5, 0.3, 0.2: orthonormal
    // contrasts (orthogonal to the ones) scaled by sqrt(5 * lambda), rotated by an orthogonal V.
    const double lambda[] = {5, 2, 0.5, 0.3, 0.2};
    // Column k has k + 1 equal entries followed by one that cancels their sum. The first is (1,
    // -1, 0, 0, 0, 0) / sqrt(2). Such columns have length 1, are orthogonal and sum to 0, so
    // centring leaves them alone.
    Matrix Q(6, 5);
    for (Index k = 0; k < 5; ++k) {
        double norm = std::sqrt(static_cast<double>((k + 1) * (k + 2)));
        for (Index i = 0; i <= k; ++i)
            Q(i, k) = 1 / norm;
        Q(k + 1, k) = -static_cast<double>(k + 1) / norm;
    }
    Matrix D(5, 5);
    // Six rows mean a divisor of 5 in the covariance, and the factor 5 under the root cancels it.
    for (Index k = 0; k < 5; ++k)
        D(k, k) = std::sqrt(5 * lambda[k]);
    // The factor U of a square matrix is orthogonal, and rotating by it mixes the columns without
    // changing the eigenvalues.
    Matrix V =
        matrt::Svd(Matrix::FromRows(
                       {{2, 1, 0, 0, 1}, {1, 3, 1, 0, 0}, {0, 1, 4, 1, 0}, {0, 0, 1, 5, 1}, {1, 0, 0, 1, 6}}))
            .U;
    // The added 10 only shifts the column means, which centring removes.
    Matrix x = Q * D * matrt::Transpose(V) + 10.0;

    PcaResult pca = vpca(x, 5, 1);
    for (Index k = 0; k < 5; ++k)
        ExpectNearRel(pca.lambda[k], lambda[k], 1e-10);
    ComponentChoice r = vpcaoptimala(x, 1);
    EXPECT_EQ(r.Aoptimal, 2);
    ExpectNearRel(*r.VarExpA, 0.875, 1e-10);
    EXPECT_EQ(vpcaoptimala(x.LeftCols(2), 1).Aoptimal, 2) << "two columns: no decomposition";
    EXPECT_FALSE(vpcaoptimala(x.LeftCols(2), 1).VarExpA.has_value());
    // A table with a single row gets one component.
    EXPECT_EQ(vpcaoptimala(Matrix(1, 4, 1.0), 1).Aoptimal, 1);
}

TEST(FillMissingPca, ReconstructionThroughTheSmallerCrossProductMatchesThePca)
{
    // The first table has more rows than columns and the other two have fewer, so the smaller
    // cross-product is taken over columns in one case and over rows in the others.
    const Matrix cases[] = {
        Matrix::FromRows({{1, 2}, {3, 4}, {5, 9}}),
        Matrix::FromRows({{1, 2, 3, 4}, {2, 4, 7, 8}, {3, 7, 5, 6}}),
        Matrix::FromRows({{1, 2, 3, 4, 5}, {2, 1, 0, 3, 3}, {5, 5, 1, 0, 2}, {0, 1, 1, 1, 7}}),
    };
    // The component count starts at 0, where both sides must be all zeros, and goes no higher than
    // rows - 1, the largest rank that centred data can have.
    for (const Matrix& data : cases)
        for (double cent : {1.0, 0.0})
            for (Index A = 0; A <= std::min(data.rows() - 1, data.cols()); ++A) {
                PcaResult r = vpca(data, A, cent);
                EXPECT_TRUE(
                    MatrixNear(PcaReconstruction(data, A, cent), matrt::MulNT(r.scoresA, r.loadingsA), 1e-10))
                    << data.rows() << "x" << data.cols() << " A=" << A << " cent=" << cent;
            }
    // Two centred rows have rank 1: a second component adds nothing (and nothing undefined).
    Matrix two = Matrix::FromRows({{1, 2, 3}, {3, 1, 2}});
    // The centred rows are (-1, 0.5, 0.5) and its opposite, so one component already restores the
    // table in full.
    EXPECT_TRUE(MatrixNear(PcaReconstruction(two, 2, 1), vcentering(two).xcent, 1e-12));
    EXPECT_THROW(PcaReconstruction(two, 4, 1), matrt::Error);
}
