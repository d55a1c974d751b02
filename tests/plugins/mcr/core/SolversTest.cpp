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

    // From this start the active set cycles for ever (variable 2 is freed and dropped in turn
    // with its negative value kept); the solve is made again from zero, which reaches the optimum.
    Matrix A2 = Matrix::FromRows({{0.2, 0.7, 0.6, 0.9},
                                  {0.2, 0.3, 0.5, 1.1},
                                  {0.4, 1.1, 0.5, 0.4},
                                  {0.3, 0.4, 0.3, 0.8},
                                  {0.3, 1.0, 0.4, 0.1}});
    Matrix b2 = Matrix::Column({0.6, 0.1, 0.2, 1.0, 0.0});
    NnlsResult cycling = vfnnlsnan(A2, b2, 1e-12, Matrix::Column({1.1, -0.9, -0.2, -3.1}));
    EXPECT_TRUE(cycling.converged);
    EXPECT_TRUE(MatrixNear(cycling.coefficient, BruteForceNnls(A2, b2), 1e-10));

    // Here the active set cycles from zero as well (nearly dependent columns, b nearly in their
    // span: interpolation steps beyond the passive solution keep a negative entry); the classical
    // steps reach the optimum.
    Matrix A3 = Matrix::FromRows({
        {-0.11882091776138939, -0.11890404163806904, -0.059382192028426199, -0.19510210898340657},
        {-0.33198691400814356, -0.33206805928609007, -0.16596720551201216, 0.17641210043715425},
        {-1.9658804453576293, -1.9658690761022692, -0.98294472983492942, -2.4331557695307082},
        {1.3145690991188559, 1.3147444702633257, 0.65718898371601375, -0.67974925195482194},
        {-1.0162571038041492, -1.0162467744260388, -0.50813541070673496, 1.4040808686359496},
        {-0.77414652490377278, -0.77410650021577743, -0.38710349899724367, 0.80270479562669461},
        {-0.11537602908588158, -0.11533868559916499, -0.057707092534044387, -0.44436596531307004},
        {1.0329591234409072, 1.032876030340661, 0.51651710695860442, 2.2809101373510701},
        {-0.94174518801866558, -0.94173159294176834, -0.4708613582650335, 0.26788304148039399},
        {1.3883851820813429, 1.3883750696907238, 0.6941818747656906, 0.11051869575664083},
        {0.61476204408706003, 0.61470086966810134, 0.30740280409854814, -0.25501928827532883},
        {1.3464911260359258, 1.3465819235749208, 0.67320621169677541, -2.052125732211894},
    });
    Matrix b3 = Matrix::Column({-0.061627285992172723, 0.036617444793907529, -0.78964783225532531,
                                -0.13955562722009804, 0.36214063093959592, 0.19863088970592782,
                                -0.13361809455149418, 0.70501814835949217, 0.036569146604883543,
                                0.09236414569111287, -0.047064094292046527, -0.53532571446260158});
    NnlsResult classical = vfnnlsnan(A3, b3, 2.9581744402192996e-14);
    EXPECT_TRUE(classical.converged);
    EXPECT_TRUE(MatrixNear(classical.coefficient, BruteForceNnls(A3, b3), 1e-10));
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
