/*
 * Checks the matrix runtime against small hand-computed answers: storage and indexing, reductions,
 * searches, products, decompositions and the warning hook. Numeric results mostly go through
 * SameValues, which compares shape, NaN places and values, while misuse such as a bad index or
 * mismatched sizes must throw Error. Decompositions are judged mainly by their properties, such as
 * rebuilding the input from its factors, since several factorings can be correct. The tests are
 * independent of each other; the warning test alone swaps process-wide state and puts it back.
 */
#include "platform/matrt/Matrix.h"
#include "platform/matrt/Linalg.h"
#include "platform/matrt/Ops.h"
#include "platform/matrt/Warning.h"

#include "support/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace matrt;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

::testing::AssertionResult SameValues(const Matrix& actual, const Matrix& expected, double tol = 1e-12)
{
    // Shape comes first: a 2x3 and a 3x2 matrix hold equally many elements, and the loop below
    // walks them by one linear index.
    if (actual.rows() != expected.rows() || actual.cols() != expected.cols())
        return ::testing::AssertionFailure() << "size " << actual.rows() << "x" << actual.cols() << " vs "
                                             << expected.rows() << "x" << expected.cols();
    for (Index k = 0; k < actual.numel(); ++k) {
        double a = actual[k], e = expected[k];
        // NaN has to match NaN explicitly. Any comparison with NaN is false, so the tolerance test
        // alone would let a stray NaN pass.
        if (std::isnan(e) != std::isnan(a))
            return ::testing::AssertionFailure() << "NaN mismatch at " << k << ": " << a << " vs " << e;
        // The tolerance is absolute up to magnitude 1 and relative above it: with 1e-12, an
        // expected 0.5 may be off by 1e-12, an expected 1e14 by 100.
        if (!std::isnan(e) && std::fabs(a - e) > tol * std::max(1.0, std::fabs(e)))
            return ::testing::AssertionFailure() << "at " << k << ": " << a << " vs " << e;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(MatrtMatrix, StoresColumnMajorAndChecksIndices)
{
    Matrix m = Matrix::FromRows({{1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(m.rows(), 2);
    EXPECT_EQ(m.cols(), 3);
    // Values() runs down each column in turn, so the rows {1,2,3} and {4,5,6} come out as 1,4,
    // 2,5, 3,6.
    EXPECT_EQ(m.Values(), (std::vector<double>{1, 4, 2, 5, 3, 6}));
    EXPECT_THROW(m(2, 0), Error);
    EXPECT_THROW(m(0, -1), Error);
    EXPECT_THROW(m[6], Error);
    EXPECT_THROW(m.LeftCols(4), Error);
    EXPECT_THROW(m.SelectRows({0, 2}), Error);
    EXPECT_THROW((Matrix::FromRows({{1, 2}, {3}})), Error);
    // Taking no columns is valid and keeps the row count, giving 2x0 rather than 0x0.
    EXPECT_EQ(m.LeftCols(0).rows(), 2);
    EXPECT_EQ(m.LeftCols(0).cols(), 0);
    EXPECT_TRUE(Matrix().empty());
}

TEST(MatrtOps, ReductionsFollowTheDefaultDimensionAndNaNRules)
{
    // Each NaN spoils the sums of its own row and column only: column 0 gives 1+3+2 = 6 and the
    // last row 2+4+1 = 7. Max and Min pass over NaN instead. Without a dimension, a single row is
    // reduced along its length, so {1,2,6} has the mean 3.
    Matrix a = Matrix::FromRows({{1, NaN, 5}, {3, 2, NaN}, {2, 4, 1}});
    struct Case {
        const char* name;
        Matrix actual;
        Matrix expected;
    } cases[] = {
        {"sum down columns", Sum(a), Matrix::FromRows({{6, NaN, NaN}})},
        {"sum along rows", Sum(a, 2), Matrix::Column({NaN, NaN, 7})},
        {"mean", Mean(Matrix::FromRows({{1, 2}, {3, 6}})), Matrix::FromRows({{2, 4}})},
        {"mean of a row is one value", Mean(Matrix::FromRows({{1, 2, 6}})), Matrix::Scalar(3)},
        {"mean of nothing is NaN", Mean(Matrix(0, 2)), Matrix::FromRows({{NaN, NaN}})},
        {"max skips NaN", Max(a, 1).values, Matrix::FromRows({{3, 4, 5}})},
        {"min skips NaN", Min(a, 2).values, Matrix::Column({1, 2, 1})},
        {"max of NaN only", Max(Matrix::Column({NaN, NaN}), 1).values, Matrix::Scalar(NaN)},
        {"cumsum", CumSum(Matrix::FromRows({{1, 2, 3}}), 2), Matrix::FromRows({{1, 3, 6}})},
        {"var n-1", Var(Matrix::Column({1, 3, 5}), 1), Matrix::Scalar(4)},
        {"var of one value", Var(Matrix::Scalar(7), 1), Matrix::Scalar(0)},
        {"std n-1", Std(Matrix::FromRows({{2, 4, 4, 4, 5, 5, 7, 9}}), 2),
         Matrix::Scalar(std::sqrt(32.0 / 7))},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameValues(c.actual, c.expected)) << c.name;

    // Positions count from 0 and include the skipped NaN entries: in {NaN,5,2,2} the minimum is at
    // 2, the first of the tied pair. With nothing but NaN the position is 0.
    EXPECT_EQ(Max(Matrix::Column({1, 5, 5}), 1).positions[0], 1) << "lowest position on ties";
    EXPECT_EQ(Min(Matrix::Column({NaN, 5, 2, 2}), 1).positions[0], 2);
    EXPECT_EQ(Max(Matrix::Column({NaN, NaN}), 1).positions[0], 0);
    EXPECT_DOUBLE_EQ(MaxAll(a), 5);
    EXPECT_DOUBLE_EQ(MinAll(a), 1);
    EXPECT_TRUE(std::isnan(MaxAll(Matrix(2, 2, NaN))));
}

TEST(MatrtOps, RoundingSearchesAndSetDifference)
{
    struct {
        // Halves go away from zero on both sides. Rounding halves to even would give 2 for 2.5 and
        // fail here.
        double x, r;
    } rounds[] = {{0.5, 1}, {-0.5, -1}, {1.5, 2}, {2.5, 3}, {-2.5, -3}, {2.4999, 2}};
    for (auto c : rounds)
        EXPECT_EQ(Round(c.x), c.r) << c.x;

    Mask m(2, 3);
    m.Set(1, 0, true);
    m.Set(0, 2, true);
    m.Set(1, 2, true);
    // Linear positions follow column-major order, row + column * 2 here: (1,0) is 1, (0,2) is 4
    // and (1,2) is 5. FindSub returns the same entries in the same order as row and column pairs.
    EXPECT_EQ(Find(m), (std::vector<Index>{1, 4, 5}));
    std::vector<Index> rows, cols;
    FindSub(m, rows, cols);
    EXPECT_EQ(rows, (std::vector<Index>{1, 0, 1}));
    EXPECT_EQ(cols, (std::vector<Index>{0, 2, 2}));
    // The result is sorted and free of duplicates: 3 appears once, 9 is removed, and the 2 that
    // the first list lacks has no effect.
    EXPECT_EQ(SetDiff({5, 1, 3, 3, 9}, {9, 2}), (std::vector<Index>{1, 3, 5}));

    Matrix a = Matrix::FromRows({{1, NaN}, {2, 1}});
    EXPECT_EQ(Equal(a, 1).Count(), 2);
    EXPECT_EQ(Equal(a, NaN).Count(), 0) << "NaN equals nothing";
    EXPECT_EQ(IsNaN(a).Count(), 1);
}

TEST(MatrtOps, ProductsAndElementWiseArithmetic)
{
    Matrix a = Matrix::FromRows({{1, 2}, {3, 4}, {5, 6}});
    Matrix b = Matrix::FromRows({{1, 0}, {2, 1}});
    EXPECT_TRUE(SameValues(a * b, Matrix::FromRows({{5, 2}, {11, 4}, {17, 6}})));
    // MulTN transposes its first factor and MulNT its second: the top left entry of a'a is 1+9+25
    // = 35.
    EXPECT_TRUE(SameValues(MulTN(a, a), Matrix::FromRows({{35, 44}, {44, 56}})));
    EXPECT_TRUE(SameValues(MulNT(b, b), Matrix::FromRows({{1, 2}, {2, 5}})));
    EXPECT_TRUE(SameValues(Divide(a, Matrix::Scalar(2)), a * 0.5));
    EXPECT_TRUE(SameValues(Times(b, b), Matrix::FromRows({{1, 0}, {4, 1}})));
    EXPECT_THROW(a * a, Error);
    EXPECT_THROW(a + b, Error);
    // A plain product of 3x2 and 2x3 would fit; with the second factor transposed the column
    // counts must agree, and 2 is not 3.
    EXPECT_THROW(MulNT(a, Matrix(2, 3)), Error);
}

TEST(MatrtLinalg, SvdValuesAreNonIncreasingAndReconstruct)
{
    // Tall, wide, square and all-zero inputs. The zero matrix still has to yield orthonormal left
    // vectors, although its singular values give no direction.
    const Matrix cases[] = {
        Matrix::FromRows({{1, 2}, {3, 4}, {5, 9}}),
        Matrix::FromRows({{1, 2, 3, 4}, {2, 4, 7, 8}, {3, 7, 5, 6}}),
        Matrix::FromRows({{4, 7}, {7, 13}}),
        Matrix::FromRows({{0, 0}, {0, 0}}),
    };
    for (const Matrix& a : cases) {
        for (SvdKind kind : {SvdKind::Full, SvdKind::Economy}) {
            bool full = kind == SvdKind::Full;
            SvdResult r = Svd(a, kind);
            for (Index k = 1; k < r.s.numel(); ++k)
                EXPECT_GE(r.s[k - 1], r.s[k]);
            EXPECT_TRUE(SameValues(r.U * r.S(full) * Transpose(r.V), a, 1e-12));
            EXPECT_TRUE(SameValues(MulTN(r.U, r.U), Eye(r.U.cols(), r.U.cols()), 1e-12));
            EXPECT_EQ(r.U.cols(), full ? a.rows() : std::min(a.rows(), a.cols()));
        }
    }
    // Eigenvalues of a symmetric 2 x 2 matrix: (17 +- sqrt(277)) / 2.
    SvdResult cov = Svd(Matrix::FromRows({{4, 7}, {7, 13}}));
    // The matrix is symmetric positive definite, so its singular values equal its eigenvalues.
    // Trace 17 and determinant 52-49 = 3 give 17*17 - 4*3 = 277 under the root.
    ExpectNearRel(cov.s[0], (17 + std::sqrt(277.0)) / 2, 1e-12);
    ExpectNearRel(cov.s[1], (17 - std::sqrt(277.0)) / 2, 1e-12);
}

TEST(MatrtLinalg, ASparseMatrixThatDefeatsDivideAndConquerStillReconstructs)
{
    // Concentration estimates of a curve resolution: most entries 0, the rest with 2 decimals.
    std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/sparse_37x32.txt");
    ASSERT_TRUE(in);
    std::vector<std::vector<double>> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::vector<double> row;
        for (double v; fields >> v;)
            row.push_back(v);
        rows.push_back(row);
    }
    // Must stop the test on failure, because rows[0] is read next. That first row sets the column
    // count, so every row needs at least as many values.
    ASSERT_EQ(rows.size(), 37u);
    Matrix a(37, static_cast<Index>(rows[0].size()));
    for (Index i = 0; i < a.rows(); ++i)
        for (Index j = 0; j < a.cols(); ++j)
            a(i, j) = rows[static_cast<size_t>(i)][static_cast<size_t>(j)];
    for (SvdKind kind : {SvdKind::Full, SvdKind::Economy}) {
        const bool full = kind == SvdKind::Full;
        const SvdResult r = Svd(a, kind);
        EXPECT_TRUE(SameValues(r.U * r.S(full) * Transpose(r.V), a, 1e-12));
        EXPECT_TRUE(SameValues(MulTN(r.V, r.V), Eye(r.V.cols(), r.V.cols()), 1e-12));
    }
    // The pseudo-inverse built on it is one.
    const Matrix p = Pinv(a);
    // a*p*a = a is a defining property of the pseudo-inverse and holds whatever the rank of a,
    // where a*p need not be the identity.
    EXPECT_TRUE(SameValues(a * p * a, a, 1e-10));
}

TEST(MatrtLinalg, SvdSignConventionMakesTheLargestEntryOfEachLeftVectorPositive)
{
    // Singular values cannot be negative, so the sign of -2 has to go into a vector. The
    // convention keeps U positive and puts it in V: 1 * 2 * -1 = -2.
    SvdResult r = Svd(Matrix::FromRows({{3, 0}, {0, -2}}));
    EXPECT_TRUE(SameValues(r.s, Matrix::Column({3, 2})));
    EXPECT_TRUE(SameValues(r.U, Eye(2, 2)));
    EXPECT_TRUE(SameValues(r.V, Matrix::FromRows({{1, 0}, {0, -1}})));

    Matrix a = Matrix::FromRows({{-1, -2, 0}, {-3, 1, 2}, {0.5, -4, 1}, {2, 2, -2}});
    for (SvdKind kind : {SvdKind::Full, SvdKind::Economy}) {
        SvdResult s = Svd(a, kind);
        // For this 4x3 input the full U has a fourth column with no singular value of its own, and
        // the sign rule covers it too.
        for (Index c = 0; c < s.U.cols(); ++c) {
            Index best = 0;
            for (Index i = 1; i < s.U.rows(); ++i)
                if (std::fabs(s.U(i, c)) > std::fabs(s.U(best, c)))
                    best = i;
            EXPECT_GT(s.U(best, c), 0) << "column " << c;
        }
    }
    EXPECT_THROW(Svd(Matrix::FromRows({{1, NaN}})), Error);
    EXPECT_THROW(Svd(Matrix::FromRows({{1, INFINITY}})), Error);
}

TEST(MatrtLinalg, PinvTreatsSmallSingularValuesAsZero)
{
    // With a largest singular value of 1, the cutoff must lie between 1e-17 and 1e-14; inverting
    // the smaller one would put 1e17 in the result. The rank one matrix has the singular values 5
    // and 0, so its pseudo-inverse is itself divided by 25.
    struct Case {
        const char* name;
        Matrix a;
        Matrix expected;
    } cases[] = {
        {"rank one", Matrix::FromRows({{1, 2}, {2, 4}}), Matrix::FromRows({{1, 2}, {2, 4}}) * (1.0 / 25)},
        {"below tolerance", Matrix::FromRows({{1, 0}, {0, 1e-17}}), Matrix::FromRows({{1, 0}, {0, 0}})},
        {"above tolerance", Matrix::FromRows({{1, 0}, {0, 1e-14}}), Matrix::FromRows({{1, 0}, {0, 1e14}})},
        {"tall", Matrix::Column({1, 1}), Matrix::FromRows({{0.5, 0.5}})},
        {"zero", Matrix(2, 3), Matrix(3, 2)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameValues(Pinv(c.a), c.expected, 1e-12)) << c.name;
    Matrix e = Pinv(Matrix(3, 0));
    EXPECT_EQ(e.rows(), 0);
    EXPECT_EQ(e.cols(), 3);
}

TEST(MatrtLinalg, SolveDeterminantAndNorm)
{
    EXPECT_TRUE(SameValues(Solve(Matrix::FromRows({{1, 0}, {0, 1}, {1, 1}}), Matrix::Column({1, 2, 3})),
                           Matrix::Column({1, 2})));
    // More equations than unknowns are solved by least squares; against a column of ones that is
    // the mean, (1+2+6)/3 = 3.
    EXPECT_TRUE(SameValues(Solve(Matrix::Column({1, 1, 1}), Matrix::Column({1, 2, 6})), Matrix::Scalar(3)));
    EXPECT_TRUE(SameValues(Solve(Matrix::FromRows({{2, 1}, {1, 3}}), Matrix::Column({3, 5})),
                           Matrix::Column({0.8, 1.4})));

    struct {
        Matrix a;
        double det;
    } dets[] = {
        {Matrix::FromRows({{2, 1}, {1, 3}}), 5},
        {Matrix::FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}), -3},
        {Matrix::FromRows({{1, 2}, {1, 2}}), 0},
        {Matrix(), 1},
    };
    for (const auto& c : dets)
        EXPECT_NEAR(Det(c.a), c.det, 1e-12);
    EXPECT_THROW(Det(Matrix(2, 3)), Error);

    EXPECT_DOUBLE_EQ(Norm2(Matrix::FromRows({{3, 4}})), 5);
    EXPECT_DOUBLE_EQ(Norm2(Matrix::Column({3, 4})), 5);
    // The norm is the largest singular value, 4, not the root of the summed squares, which would
    // be 5. For a single row or column the two agree.
    ExpectNearRel(Norm2(Matrix::FromRows({{3, 0}, {0, -4}})), 4, 1e-14);
    EXPECT_EQ(Norm2(Matrix()), 0);
}

namespace {
std::vector<std::string> g_seen;
void Capture(std::string_view text)
{
    // Copies the text, since a string_view does not own the characters it refers to.
    g_seen.emplace_back(text);
}
} // namespace

TEST(MatrtWarning, GoesToTheInstalledHandler)
{
    g_seen.clear();
    WarningHandler old = SetWarningHandler(&Capture);
    Warning("first");
    Warning("second");
    // Puts the earlier handler back so that warnings from later tests do not land in g_seen.
    SetWarningHandler(old);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"first", "second"}));
}
