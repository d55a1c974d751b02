#include "plugins/mcr/core/Solvers.h"

#include "plugins/fillmissing/core/TestMatrices.h"

#include "platform/matrt/Linalg.h"
#include "platform/matrt/Ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace mcr;
using matrt::Index;
using matrt::Matrix;
using test::MatrixNear;

namespace {

// Non-negative least squares by enumeration: the best least-squares solution over every
// support whose solution is non-negative.
Matrix BruteForceNnls(const Matrix& A, const Matrix& b)
{
    const Index n = A.cols();
    Matrix best(n, 1);
    double bestResidual = matrt::SumAll(matrt::Square(b));
    for (unsigned mask = 1; mask < (1u << n); ++mask) {
        std::vector<Index> cols;
        for (Index k = 0; k < n; ++k)
            if (mask & (1u << k))
                cols.push_back(k);
        Matrix x = matrt::Solve(A.SelectCols(cols), b);
        bool feasible = true;
        for (Index k = 0; k < x.numel(); ++k)
            feasible = feasible && x[k] >= 0;
        if (!feasible)
            continue;
        Matrix full(n, 1);
        for (size_t k = 0; k < cols.size(); ++k)
            full[cols[k]] = x[static_cast<Index>(k)];
        double residual = matrt::SumAll(matrt::Square(b - A * full));
        if (residual < bestResidual) {
            bestResidual = residual;
            best = full;
        }
    }
    return best;
}

} // namespace

TEST(McrNnls, HandWorkedProblem)
{
    // Unconstrained solution (2, -1); with x >= 0 the second is held at 0 and the first is 1.5.
    Matrix A = Matrix::FromRows({{1, 0}, {0, 1}, {1, 1}});
    Matrix b = Matrix::Column({2, -1, 1});
    NnlsResult r = vfnnlsnan(A, b, 1e-12);
    EXPECT_TRUE(r.converged);
    EXPECT_TRUE(MatrixNear(r.coefficient, Matrix::Column({1.5, 0})));
    // From a start vector the same solution is reached.
    EXPECT_TRUE(
        MatrixNear(vfnnlsnan(A, b, 1e-12, Matrix::Column({0.3, 0.4})).coefficient, Matrix::Column({1.5, 0})));
}

TEST(McrNnls, AgreesWithEnumerationOnRandomProblems)
{
    std::mt19937 gen(20240611);
    std::normal_distribution<double> normal;
    for (int trial = 0; trial < 40; ++trial) {
        const Index m = 9, n = 4;
        Matrix A(m, n), b(m, 1);
        for (Index k = 0; k < A.numel(); ++k)
            A[k] = normal(gen);
        for (Index k = 0; k < m; ++k)
            b[k] = normal(gen);
        Matrix expected = BruteForceNnls(A, b);
        NnlsResult fromZero = vfnnlsnan(A, b, 1e-10);
        EXPECT_TRUE(fromZero.converged) << trial;
        EXPECT_TRUE(MatrixNear(fromZero.coefficient, expected, 1e-8)) << trial;
        Matrix start(n, 1);
        for (Index k = 0; k < n; ++k)
            start[k] = std::fabs(normal(gen));
        EXPECT_TRUE(MatrixNear(vfnnlsnan(A, b, 1e-10, start).coefficient, expected, 1e-8)) << trial;
    }
}

TEST(McrNnls, EdgeCases)
{
    Matrix A = Matrix::FromRows({{1, 2}, {3, 1}, {0, 1}});
    Matrix b = Matrix::Column({1, 2, 3});

    // A start without any positive entry passes the first phase unchanged.
    NnlsResult negStart = vfnnlsnan(Matrix(3, 2), b, 0.0, Matrix::Column({-1, 0}));
    EXPECT_TRUE(MatrixNear(negStart.coefficient, Matrix::Column({-1, 0})));

    // A zero matrix: no gradient, the result is the vector after the first phase.
    EXPECT_TRUE(MatrixNear(vfnnlsnan(Matrix(3, 2), b, 0.0).coefficient, Matrix(2, 1)));

    // A NaN tolerance makes no step.
    EXPECT_TRUE(
        MatrixNear(vfnnlsnan(A, b, std::numeric_limits<double>::quiet_NaN()).coefficient, Matrix(2, 1)));

    EXPECT_THROW(vfnnlsnan(A, Matrix::Column({1, 2}), 0.0), matrt::Error);
}

TEST(McrNnls, ReportsAnIterationLimitInsteadOfRunningOn)
{
    // The solution needs both variables freed: two passes.
    Matrix A = Matrix::FromRows({{1, 0}, {0, 1}, {1, 1}});
    Matrix b = Matrix::Column({1, 2, 3});
    NnlsResult limited = vfnnlsnan(A, b, 1e-12, std::nullopt, NnlsLimits{1, 3});
    EXPECT_FALSE(limited.converged);
    NnlsResult enough = vfnnlsnan(A, b, 1e-12, std::nullopt, NnlsLimits{2, 3});
    EXPECT_TRUE(enough.converged);
    EXPECT_TRUE(MatrixNear(enough.coefficient, Matrix::Column({1, 2})));
}

TEST(McrShape, UnimodalRows)
{
    struct Case {
        const char* name;
        Matrix in, out;
    } cases[] = {
        {"already unimodal", Matrix::FromRows({{1, 3, 5, 2}}), Matrix::FromRows({{1, 3, 5, 2}})},
        {"two maxima, sweeps from the first", Matrix::FromRows({{1, 4, 2, 4}}),
         Matrix::FromRows({{1, 4, 2, 2}})},
        {"two adjacent maxima", Matrix::FromRows({{1, 4, 4, 2}}), Matrix::FromRows({{1, 4, 4, 2}})},
        {"left sweep", Matrix::FromRows({{1, 3, 2, 4, 1, 5}}), Matrix::FromRows({{1, 1, 1, 1, 1, 5}})},
        {"right sweep", Matrix::FromRows({{0, 5, 1, 2, 0, 3}}), Matrix::FromRows({{0, 5, 1, 1, 0, 0}})},
        {"rows separately", Matrix::FromRows({{2, 1, 3}, {3, 1, 2}}),
         Matrix::FromRows({{1, 1, 3}, {3, 1, 1}})},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(MatrixNear(vunimodal(c.in), c.out)) << c.name;
}

TEST(McrShape, NormalisedRows)
{
    Matrix r = normalize(Matrix::FromRows({{3, 4}, {0, 0}, {test::NaN, 1}}));
    EXPECT_TRUE(MatrixNear(r, Matrix::FromRows({{0.6, 0.8}, {0, 0}, {test::NaN, test::NaN}})));
}
