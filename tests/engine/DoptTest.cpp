// D-optimal point selection: input checks, forced points, repeats, singular candidates, abort,
// and the returned log-determinant against det(X'X) of the returned rows.

#include "engine/Dopt.h"
#include "engine/EngineClock.h"
#include "engine/EngineHost.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// Candidates of the full quadratic model on a g x g grid of [-1, 1]^2 (terms x1, x2, x1^2,
/// x2^2, x1 x2), column-major.
std::vector<float> Grid(int g, int32_t& ncand)
{
    // Candidate a * g + b takes x1 from a and x2 from b, so the second factor runs fastest. Tests
    // name candidates from 1: on the 3 x 3 grid candidate 5 is the centre (0, 0) and candidate 2
    // is (-1, 0).
    ncand = g * g;
    std::vector<float> x(static_cast<size_t>(ncand) * 5);
    int u = 0;
    for (int a = 0; a < g; ++a)
        for (int b = 0; b < g; ++b, ++u) {
            // The step is 2 / (g - 1), so g must be at least 2. With g = 3 the levels are -1, 0
            // and 1.
            const float x1 = -1.0f + 2.0f * static_cast<float>(a) / static_cast<float>(g - 1);
            const float x2 = -1.0f + 2.0f * static_cast<float>(b) / static_cast<float>(g - 1);
            const float t[5] = {x1, x2, x1 * x1, x2 * x2, x1 * x2};
            for (int j = 0; j < 5; ++j)
                x[static_cast<size_t>(u + j * ncand)] = t[j];
        }
    return x;
}

/// ln det(X'X) of the chosen rows with a constant.
double LnDet(const std::vector<float>& x, int32_t ncand, int32_t kin, const std::vector<int32_t>& picked)
{
    // The constant takes column 0 and the kin terms follow, because the candidate matrix holds no
    // constant of its own.
    Eigen::MatrixXd m(static_cast<Eigen::Index>(picked.size()), kin + 1);
    for (size_t r = 0; r < picked.size(); ++r) {
        m(static_cast<Eigen::Index>(r), 0) = 1.0;
        // Picked numbers count from 1, so 1 is taken off to reach the row. A place still at 0
        // would index before the data.
        for (int32_t j = 0; j < kin; ++j)
            m(static_cast<Eigen::Index>(r), j + 1) =
                x[static_cast<size_t>(picked[r] - 1) + static_cast<size_t>(j) * static_cast<size_t>(ncand)];
    }
    return std::log((m.transpose() * m).determinant());
}

struct SRun {
    // No test expects 99, so a DOPT that returns without setting the fault shows up as a mismatch.
    int32_t ifault = 99;
    double lndet = 0.0;
    std::vector<int32_t> picked;
};

SRun RunDopt(const std::vector<float>& x, int32_t ncand, int32_t kin, int32_t n,
             std::vector<int32_t> forced = {}, int32_t rstart = 1)
{
    const int32_t k = kin + 1;
    SRun r;
    // The forced points fill the first places and the rest stay 0. The copy has no bound of its
    // own, so `forced` may not be longer than n.
    r.picked.assign(static_cast<size_t>(n), 0);
    std::copy(forced.begin(), forced.end(), r.picked.begin());
    // One block holds all n points. The constant adds one to k, and rbar needs one element for
    // each pair of columns: kin = 5 gives k = 6 and nrbar = 15.
    const int32_t in = static_cast<int32_t>(forced.size()), blk = n, nrbar = k * (k - 1) / 2;
    std::vector<double> d(static_cast<size_t>(k)), rbar(static_cast<size_t>(std::max(nrbar, 1))),
        xx(static_cast<size_t>(k)), tol(static_cast<size_t>(k)), zpz(static_cast<size_t>(ncand)),
        wk(static_cast<size_t>(n));
    DOPT(x.data(), ncand, ncand, kin, n, 1, &in, &blk, k, rstart, nrbar, d.data(), rbar.data(),
         r.picked.data(), r.lndet, xx.data(), tol.data(), zpz.data(), wk.data(), r.ifault);
    return r;
}

class DoptTest : public ::testing::Test {
protected:
    // The order of the members matters: `run` takes the address of `dlg`, so the dialog has to be
    // built before it and destroyed after it.
    test::ScriptedHooks hooks;
    CEngineProgressDlg dlg;
    CEngineRun run{nullptr, &dlg};
    CFixedEngineClock clock{{0, 0, 0, 12, 1, 1, 2020}, {17, 401, 993}};
};

TEST_F(DoptTest, InputErrorBits)
{
    int32_t ncand = 0;
    const std::vector<float> x = Grid(3, ncand);
    std::vector<double> d(6), rbar(15), xx(6), tol(6), zpz(9), wk(8);
    std::vector<int32_t> picked(8, 1);
    // Each row departs from a call that fits the grid: dim1 9, n 8, nrbar 15, k 6, block size 8,
    // no forced points. With k = 7 the 15 elements are also too few, since 7 * 6 / 2 = 21, hence
    // two bits. The last row shows that the bits of separate errors are combined.
    struct SCase {
        int32_t dim1, n, nrbar, k, blk, in;
        int32_t forced;
        int32_t ifault;
    } cases[] = {
        {8, 8, 15, 6, 8, 0, 1, DOPT_DIM1},   {9, 5, 15, 6, 5, 0, 1, DOPT_N},
        {9, 8, 14, 6, 8, 0, 1, DOPT_NRBAR},  {9, 8, 15, 7, 8, 0, 1, DOPT_K | DOPT_NRBAR},
        {9, 8, 15, 6, 7, 0, 1, DOPT_BLKSIZ}, {9, 8, 15, 6, 8, 9, 1, DOPT_IN},
        {9, 8, 15, 6, 8, -1, 1, DOPT_IN},    {9, 8, 15, 6, 8, 2, 10, DOPT_PICKED},
        {9, 8, 15, 6, 8, 2, 0, DOPT_PICKED}, {8, 5, 15, 6, 8, 0, 1, DOPT_DIM1 | DOPT_N | DOPT_BLKSIZ},
    };
    for (const SCase& c : cases) {
        // The same number goes into every place. 10 and 0 lie just outside the candidates 1 to 9,
        // and they are tested with two forced points.
        std::fill(picked.begin(), picked.end(), c.forced);
        int32_t ifault = 0;
        double lndet = -7.0;
        DOPT(x.data(), c.dim1, ncand, 5, c.n, 1, &c.in, &c.blk, c.k, 1, c.nrbar, d.data(), rbar.data(),
             picked.data(), lndet, xx.data(), tol.data(), zpz.data(), wk.data(), ifault);
        EXPECT_EQ(ifault, c.ifault) << c.dim1 << " " << c.n << " " << c.k;
        // A refused call must leave the caller's log-determinant as it was.
        EXPECT_EQ(lndet, -7.0);
    }
}

TEST_F(DoptTest, LnDetIsThatOfTheReturnedRows)
{
    int32_t ncand = 0;
    const std::vector<float> x = Grid(5, ncand);
    for (int32_t n : {6, 9, 12}) {
        const SRun r = RunDopt(x, ncand, 5, n);
        ASSERT_EQ(r.ifault, 0) << n;
        for (int32_t p : r.picked) {
            EXPECT_GE(p, 1);
            EXPECT_LE(p, ncand);
        }
        // DOPT builds its result up in its own work arrays, while LnDet forms X'X anew from the
        // returned rows, so a result that has drifted from the selection is noticed.
        EXPECT_NEAR(r.lndet, LnDet(x, ncand, 5, r.picked), 1e-9) << n;
    }
}

TEST_F(DoptTest, NEqualKGivesDistinctCandidates)
{
    int32_t ncand = 0;
    const std::vector<float> x = Grid(4, ncand);
    // With n equal to k, a repeated row would leave fewer than six different rows and a singular
    // X'X, so the six points have to differ.
    SRun r = RunDopt(x, ncand, 5, 6);
    ASSERT_EQ(r.ifault, 0);
    std::sort(r.picked.begin(), r.picked.end());
    EXPECT_EQ(std::unique(r.picked.begin(), r.picked.end()), r.picked.end());
    EXPECT_TRUE(std::isfinite(r.lndet));
}

TEST_F(DoptTest, ForcedPointsStayAndRepeatsAreAllowed)
{
    int32_t ncand = 0;
    const std::vector<float> x = Grid(3, ncand);
    const SRun r = RunDopt(x, ncand, 5, 12, {5, 5, 2});
    ASSERT_EQ(r.ifault, 0);
    EXPECT_EQ(r.picked[0], 5);
    EXPECT_EQ(r.picked[1], 5);
    EXPECT_EQ(r.picked[2], 2);
    std::vector<int32_t> s = r.picked;
    std::sort(s.begin(), s.end());
    EXPECT_NE(std::unique(s.begin(), s.end()), s.end()); // 12 points from 9 candidates
    EXPECT_NEAR(r.lndet, LnDet(x, ncand, 5, r.picked), 1e-9);
}

TEST_F(DoptTest, AllPointsForcedAreReturnedAfterOnePass)
{
    int32_t ncand = 0;
    const std::vector<float> x = Grid(3, ncand);
    const std::vector<int32_t> forced = {1, 2, 3, 4, 5, 6, 7, 8};
    const SRun r = RunDopt(x, ncand, 5, 8, forced);
    ASSERT_EQ(r.ifault, 0);
    // The vectors are compared unsorted, so forced points must keep their order too.
    EXPECT_EQ(r.picked, forced);
}

TEST_F(DoptTest, DependentOrZeroTermsAreSingular)
{
    int32_t ncand = 0;
    std::vector<float> x = Grid(3, ncand);
    std::vector<float> dep = x;
    for (int32_t u = 0; u < ncand; ++u)
        dep[static_cast<size_t>(u + 4 * ncand)] = dep[static_cast<size_t>(u)]; // x1 x2 := x1
    EXPECT_EQ(RunDopt(dep, ncand, 5, 8).ifault, -1);
    std::vector<float> zero = x;
    for (int32_t u = 0; u < ncand; ++u)
        zero[static_cast<size_t>(u + 4 * ncand)] = 0.0f;
    EXPECT_EQ(RunDopt(zero, ncand, 5, 8).ifault, -1);
}

TEST_F(DoptTest, SingularStartIsRepaired)
{
    int32_t ncand = 0;
    const std::vector<float> x = Grid(3, ncand);
    // a given start of places that are no candidates is refused
    EXPECT_EQ(RunDopt(x, ncand, 5, 8, {}, 0).ifault, DOPT_PICKED);
    // eight copies of one point: the repair must bring in the others
    std::vector<int32_t> start(8, 5);
    // The start is handed over with in = 0 and rstart = 0: the eight copies are a starting design
    // and not forced points, so each of them may be exchanged. Their X'X has rank 1, against the 6
    // needed.
    const int32_t k = 6, in = 0, blk = 8, nrbar = 15;
    std::vector<double> d(6), rbar(15), xx(6), tol(6), zpz(9), wk(8);
    int32_t ifault = 99;
    double lndet = 0.0;
    DOPT(x.data(), ncand, ncand, 5, 8, 1, &in, &blk, k, 0, nrbar, d.data(), rbar.data(), start.data(), lndet,
         xx.data(), tol.data(), zpz.data(), wk.data(), ifault);
    ASSERT_EQ(ifault, 0);
    EXPECT_NEAR(lndet, LnDet(x, ncand, 5, start), 1e-9);
}

TEST_F(DoptTest, AbortEndsAfterThePass)
{
    // The stop request and the answer to the question box have to be in place before the run,
    // which asks for them while it works.
    hooks.RequestStopAfterPolls(0);
    hooks.AnswerNextBox(plat::IDYES);
    int32_t ncand = 0;
    const std::vector<float> x = Grid(5, ncand);
    const SRun r = RunDopt(x, ncand, 5, 10);
    EXPECT_EQ(r.ifault, -2);
}

} // namespace
