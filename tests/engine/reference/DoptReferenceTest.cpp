// D-optimal designs on the 3 x 3 grid for the full quadratic model against the optimum found by
// exhaustive search in R (tests/reference/dopt_grid.R): the best of ten fixed seed triples
// reaches it and no run exceeds it.

#include "engine/Dopt.h"
#include "engine/EngineClock.h"
#include "engine/EngineHost.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Reads the known best log determinant for three design sizes, builds the nine candidate points of
// the grid, and runs DOPT ten times per size from different fixed seeds. Two checks work together:
// a single run may stop at a poorer design but may not beat the optimum, and the best of the ten
// must reach it. The seeds travel through the clock object, not through the DOPT arguments, so a
// clock has to be alive when DOPT is called.
TEST(DoptReference, BestOfTenSeedsReachesTheExhaustiveOptimum)
{
    std::ifstream in(std::string(VELTRANE_TEST_DATA_DIR) + "/dopt_grid.csv");
    ASSERT_TRUE(in);
    std::vector<std::pair<int32_t, double>> optimum;
    for (std::string line; std::getline(in, line);) {
        const size_t c1 = line.find(','), c2 = line.find(',', c1 + 1);
        int32_t n = 0;
        double ld = 0.0;
        std::from_chars(line.data(), line.data() + c1, n);
        std::from_chars(line.data() + c1 + 1, line.data() + c2, ld);
        optimum.emplace_back(n, ld);
    }
    ASSERT_EQ(optimum.size(), 3u);

    std::vector<float> x(9 * 5);
    int u = 0;
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b, ++u) {
            // One row of the model without its constant: both linear terms, both squares and the
            // product. The point a = -1, b = 0 is u = 1 and gives -1, 0, 1, 0, 0, stored column by
            // column at x[1], x[10], x[19], x[28] and x[37].
            const float t[5] = {static_cast<float>(a), static_cast<float>(b), static_cast<float>(a * a),
                                static_cast<float>(b * b), static_cast<float>(a * b)};
            for (int j = 0; j < 5; ++j)
                x[static_cast<size_t>(u + 9 * j)] = t[j];
        }
    test::ScriptedHooks hooks;
    CEngineProgressDlg dlg;
    CEngineRun run(nullptr, &dlg);
    for (const auto& [n, best] : optimum) {
        double top = -1e300;
        for (int32_t seed = 1; seed <= 10; ++seed) {
            // The remainder plus one keeps the second and third seeds within 1 to 1000: seed 4
            // gives 4, 389 and 325.
            CFixedEngineClock clock({0, 0, 0, 0, 1, 1, 2020},
                                    {seed, 97 * seed % 1000 + 1, 331 * seed % 1000 + 1});
            // k counts the five columns plus the constant, and nrbar is k(k - 1)/2 = 15.
            const int32_t in0 = 0, blk = n, k = 6, nrbar = 15;
            std::vector<int32_t> picked(static_cast<size_t>(n), 0);
            std::vector<double> d(6), rbar(15), xx(6), tol(6), zpz(9), wk(static_cast<size_t>(n));
            // Starts nonzero so that a call that leaves it unset fails the check.
            int32_t ifault = 99;
            double lndet = 0.0;
            DOPT(x.data(), 9, 9, 5, n, 1, &in0, &blk, k, 1, nrbar, d.data(), rbar.data(), picked.data(),
                 lndet, xx.data(), tol.data(), zpz.data(), wk.data(), ifault);
            ASSERT_EQ(ifault, 0) << "N " << n << " seed " << seed;
            EXPECT_LE(lndet, best + 1e-9) << "N " << n << " seed " << seed;
            top = std::max(top, lndet);
        }
        EXPECT_NEAR(top, best, 1e-6) << "N " << n;
    }
}

} // namespace
