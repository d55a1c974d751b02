// The calibration's kernels on hand-worked cases: NIPALS steps, leverage and residual statistics
// (missing residuals skipped everywhere), coefficients and the inversion, preparation, reference
// statistics and the uncertainty test's Student t.

#include "KernelCases.h"
#include "base/Clones.h"
#include "engine/CalPrep.h"
#include "engine/EngineHost.h"
#include "engine/ExtraVal.h"
#include "engine/Nipals.h"
#include "engine/Regression.h"
#include "engine/ResidualStats.h"
#include "engine/ResultStore.h"
#include "engine/UncertTest.h"
#include "kernels/ColumnStats.h"
#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"
#include "kernels/TransformGuards.h"
#include "support/Numeric.h"
#include "support/ScriptedHooks.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace kernel_test;

const float M = fMissing;

TEST(Nipals, StartVectorTakesTheFirstLargestColumn)
{
    // columns 2 and 3 have equal sums of squares over the included samples; sample 3 is left out
    const std::vector<float> x = {1, 0, 9, 2, 1, M, 1, 2, 7};
    const std::vector<int32_t> codes = {1, 1, 2};
    std::vector<double> t(3 * 2, -1.0);
    NIPSTART(t.data(), x.data(), 3, 3, 2, codes.data(), 2, 2, 0);
    EXPECT_EQ(t[1], 2.0);
    EXPECT_EQ(t[3], 1.0);
    EXPECT_EQ(t[5], 0.0); // left out, still started; its missing value starts at 0.0
}

TEST(Nipals, LoadingSkipsMissingElementsAndReportsAColumnWithoutValues)
{
    test::ScriptedHooks hooks;
    CEngineRun run(nullptr);
    // t = (1, 2, 3); column 1 = 2 t except a missing value at sample 2; column 2 all missing
    const std::vector<double> t = {1, 2, 3};
    const std::vector<float> x = {2, M, 6, M, M, M};
    const std::vector<int32_t> codes = {1, 1, 1};
    std::vector<double> p(2, 0.0);
    double tt = 0;
    int32_t ok = 0, col = 0;
    NIPLOAD(p.data(), t.data(), x.data(), 3, 2, 1, codes.data(), -1, 1, tt, ok, col);
    EXPECT_EQ(tt, 14.0);
    EXPECT_EQ(p[0], 2.0); // (2 + 18) / (14 - 4)
    EXPECT_FALSE(ok & 1);
    EXPECT_EQ(col, 2);

    // scores: each sample's projection over its present elements
    const std::vector<double> w = {0.6, 0.8};
    const std::vector<float> y = {3, M, 4, 8};
    std::vector<double> s(2);
    double pp = 0;
    NIPSCORE(s.data(), w.data(), y.data(), 2, 2, 1, 1, pp);
    EXPECT_NEAR(s[0], (1.8 + 3.2) / 1.0, 1e-12);
    EXPECT_NEAR(s[1], 6.4 / 0.64, 1e-12);
    // a convergence test always iterates after its first call and reports every iteration
    std::vector<double> prev(3);
    int32_t cont = 0;
    NIPCONV(t.data(), prev.data(), codes.data(), -1, 1, 3, 1, 1, 50, cont);
    EXPECT_EQ(cont, 1);
    NIPCONV(t.data(), prev.data(), codes.data(), -1, 1, 3, 1, 2, 50, cont);
    EXPECT_EQ(cont, 0);
    EXPECT_EQ(hooks.statusTexts.back(), "Iteration: 2");
}

// A matrix without missing elements takes the faster kernels; they must give the bytes of the
// general ones, also with NaN, infinities, zero scores and widths that leave partial blocks.
TEST(Nipals, WeightsScaledToUnitLengthWithinTheLastBitAndScoresDivideByOne)
{
    // weights of many scales and lengths: their sum of squares, formed in long double, is 1 to a
    // small part of the last bit, and the score pass's p'p is exactly 1
    struct SCase {
        int32_t m;
        double scale;
    };
    for (const SCase& c : {SCase{3, 1.0}, SCase{2000, 1.0}, SCase{2000, 1e-150}, SCase{500, 3e150}}) {
        SCOPED_TRACE(c.m);
        std::mt19937 gen(7u + static_cast<uint32_t>(c.m));
        std::normal_distribution<double> g(0.0, 1.0);
        constexpr int32_t A = 2, a = 2;
        std::vector<double> W(static_cast<size_t>(A) * c.m, 5.0);
        for (int32_t k = 0; k < c.m; ++k)
            W[static_cast<size_t>(k) * A + 1] = c.scale * g(gen);
        int32_t fail = -1;
        ASSERT_TRUE(NIPNORM(W.data(), c.m, A, a, fail));
        EXPECT_EQ(fail, 0);
        long double ss = 0.0L;
        for (int32_t k = 0; k < c.m; ++k) {
            ss += static_cast<long double>(W[static_cast<size_t>(k) * A + 1]) *
                  W[static_cast<size_t>(k) * A + 1];
            EXPECT_EQ(W[static_cast<size_t>(k) * A], 5.0); // the other row untouched
        }
        EXPECT_LT(std::fabs(static_cast<double>(ss - 1.0L)), 2e-17);
        const std::vector<float> x(static_cast<size_t>(c.m), 1.0f);
        std::vector<double> t(A, 0.0);
        double pp = 0.0;
        NIPSCORE(t.data(), W.data(), x.data(), 1, c.m, A, a, pp, nullptr, true);
        EXPECT_EQ(pp, 1.0);
    }
    // a row of zeros, or one with a value that is not finite, cannot be scaled: its first column
    for (const double bad : {0.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        std::vector<double> W = {bad, 0.0, 0.0};
        if (bad != 0.0)
            W[1] = 1.0;
        int32_t fail = 0;
        EXPECT_FALSE(NIPNORM(W.data(), 3, 1, 1, fail));
        EXPECT_EQ(fail, 1);
    }
}

TEST(Nipals, KernelsWithoutMissingElementsGiveTheSameBytes)
{
    struct Case {
        const char* what;
        int32_t n, m;
        bool special, next;
    };
    const Case cases[] = {
        {"plain, next weights", 300, 29, false, true},
        {"plain, no next weights", 257, 16, false, false},
        {"NaN, infinity, zero", 64, 11, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t n = c.n, m = c.m, A = 2, a = 2;
        std::vector<float> x(static_cast<size_t>(n) * m);
        std::vector<double> T(static_cast<size_t>(A) * n), U(static_cast<size_t>(n)),
            W(static_cast<size_t>(A) * m);
        CSeeded next(12345);
        FillWith(x, [&] { return 3.0 * next(); });
        FillWith(T, next);
        FillWith(U, next);
        FillWith(W, next);
        std::vector<int32_t> codes = SegmentCodes(n, 5);
        if (c.special) {
            // a deflation to infinity (its square times 0 is NaN), zeros, a NaN start value
            x[3] = 3.0e38f;
            x[4] = -3.0e38f;
            T[static_cast<size_t>(A) * 4 + 1] = -1e-3;
            x[static_cast<size_t>(5 * n) + 1] = 0.0f;
            T[static_cast<size_t>(A) * 9 + 1] = 0.0;
            U[11] = std::numeric_limits<double>::quiet_NaN();
        }
        // scores, with and without the samples' sums of squares
        for (bool rows : {false, true}) {
            std::vector<double> t1 = T, t2 = T, r1(static_cast<size_t>(n), 0.0), r2 = r1;
            double pp1 = 0, pp2 = 0;
            NIPSCORE(t1.data(), W.data(), x.data(), n, m, A, a, pp1, rows ? r1.data() : nullptr, false);
            NIPSCORE(t2.data(), W.data(), x.data(), n, m, A, a, pp2, rows ? r2.data() : nullptr, true);
            EXPECT_TRUE(SameBytes(t1, t2));
            EXPECT_TRUE(SameBytes(r1, r2));
        }
        // loadings alone
        {
            std::vector<double> l1(static_cast<size_t>(A) * m, 0.0), l2 = l1;
            double tt1 = 0, tt2 = 0;
            int32_t ok1 = 0, ok2 = 0, f1 = 0, f2 = 0;
            NIPLOAD(l1.data(), T.data(), x.data(), n, m, A, codes.data(), 3, a, tt1, ok1, f1, false);
            NIPLOAD(l2.data(), T.data(), x.data(), n, m, A, codes.data(), 3, a, tt2, ok2, f2, true);
            EXPECT_EQ(ok1, ok2);
            EXPECT_TRUE(SameBytes(l1, l2));
        }
        // loadings and deflation with the residuals' sums
        std::vector<float> x1 = x, x2 = x;
        std::vector<double> p1(static_cast<size_t>(A) * m, 0.0), p2 = p1;
        SDeflSums s1, s2;
        if (c.next)
            s1.nextU = s2.nextU = U.data();
        double tt1 = 0, tt2 = 0;
        int32_t ok1 = 0, ok2 = 0, f1 = 0, f2 = 0;
        bool general = false, clean = true;
        const double ss1 = NIPLOADDEFL(p1.data(), T.data(), x1.data(), n, m, A, codes.data(), 3, a, tt1, ok1,
                                       f1, &s1, &general);
        const double ss2 = NIPLOADDEFL(p2.data(), T.data(), x2.data(), n, m, A, codes.data(), 3, a, tt2, ok2,
                                       f2, &s2, &clean);
        ASSERT_TRUE(ok1 & 1);
        ASSERT_TRUE(ok2 & 1);
        EXPECT_TRUE(SameBytes(ss1, ss2));
        EXPECT_TRUE(SameBytes(tt1, tt2));
        EXPECT_TRUE(SameBytes(p1, p2));
        EXPECT_TRUE(SameBytes(x1, x2));
        for (auto v :
             {&SDeflSums::calSq, &SDeflSums::valSq, &SDeflSums::valSum, &SDeflSums::wNum, &SDeflSums::wDen}) {
            ASSERT_EQ((s1.*v).size(), (s2.*v).size());
            EXPECT_TRUE(SameBytes(s1.*v, s2.*v));
        }
        EXPECT_FALSE(general);
        EXPECT_TRUE(clean);
    }
    // a deflated element in the missing band makes the matrix no longer clean
    // p = (x1 + x2) / 2, so the first column deflates to half its values: -9.973e23 each
    std::vector<float> x = {2.0f * fMissing, 0.0f, 2.0f, 1.0f};
    const std::vector<double> T = {1.0, 1.0};
    const std::vector<int32_t> codes = {1, 1};
    std::vector<double> P(2, 0.0);
    double tt = 0;
    int32_t ok = 0, f = 0;
    bool clean = !InMissingBand(x[0]);
    ASSERT_TRUE(clean);
    NIPLOADDEFL(P.data(), T.data(), x.data(), 2, 2, 1, codes.data(), -1, 1, tt, ok, f, nullptr, &clean);
    EXPECT_TRUE(InMissingBand(x[0]));
    EXPECT_FALSE(clean);
}

// Loadings of a matrix without missing elements, sixteen columns at a time: the bytes of the
// general kernel, also with NaN, infinities and zeros among the columns and samples left over.
TEST(Nipals, LoadingsOfSixteenColumnsAtOnceGiveTheBytesOfTheGeneralKernel)
{
    const int32_t n = 71, m = 37, A = 2, a = 2;
    for (bool finite : {true, false}) {
        SCOPED_TRACE(finite ? "zeros and the largest floats" : "NaN and infinity");
        std::vector<float> x(static_cast<size_t>(n) * m);
        std::vector<double> T(static_cast<size_t>(A) * n);
        CSeeded next(777);
        FillWith(x, [&] { return 3.0 * next(); });
        FillWith(T, next);
        std::vector<int32_t> codes = SegmentCodes(n, 4);
        if (finite) {
            x[static_cast<size_t>(20 * n) + 33] = -3.0e38f;
            x[static_cast<size_t>(20 * n) + 34] = 3.0e38f;
            std::fill_n(x.begin() + 27 * n, n, 0.0f);
            T[static_cast<size_t>(A) * 5 + 1] = 0.0;
        } else {
            x[static_cast<size_t>(19 * n) + 2] = std::numeric_limits<float>::quiet_NaN();
            x[static_cast<size_t>(9 * n) + 70] = std::numeric_limits<float>::infinity();
        }
        for (int32_t leftOut : {2, -1}) {
            SCOPED_TRACE(leftOut);
            std::vector<double> l1(static_cast<size_t>(A) * m, 0.0), l2 = l1;
            double tt1 = 0, tt2 = 0;
            int32_t ok1 = 0, ok2 = 0, f1 = 0, f2 = 0;
            NIPLOAD(l1.data(), T.data(), x.data(), n, m, A, codes.data(), leftOut, a, tt1, ok1, f1, false);
            NIPLOAD(l2.data(), T.data(), x.data(), n, m, A, codes.data(), leftOut, a, tt2, ok2, f2, true);
            EXPECT_EQ(ok1 & 1, finite ? 1 : 0);
            EXPECT_EQ(ok1, ok2);
            EXPECT_EQ(f1, f2);
            EXPECT_TRUE(SameBytes(tt1, tt2));
            EXPECT_TRUE(SameBytes(l1, l2));
        }
    }
}

// A score pass that gathers the next iteration's loading sums gives the bytes of a score pass
// followed by a loading pass: samples in several blocks and left over, columns in groups of
// sixteen and left over, left-out samples, with and without the samples' sums of squares.
TEST(Nipals, ScoresWithTheNextLoadingsGiveTheBytesOfTwoPasses)
{
    const int32_t n = 203, m = 37, A = 2, a = 2;
    std::vector<float> x(static_cast<size_t>(n) * m);
    std::vector<double> T(static_cast<size_t>(A) * n), W(static_cast<size_t>(A) * m);
    CSeeded next(4242);
    FillWith(x, [&] { return 3.0 * next(); });
    FillWith(T, next);
    FillWith(W, next);
    std::vector<int32_t> codes = SegmentCodes(n, 6);
    for (bool rows : {false, true})
        for (int32_t leftOut : {4, -1}) {
            SCOPED_TRACE(testing::Message() << rows << " " << leftOut);
            std::vector<double> t1 = T, t2 = T, r1(static_cast<size_t>(n), 0.0), r2 = r1;
            std::vector<double> l1(static_cast<size_t>(A) * m, 0.0), l2 = l1;
            double pp1 = 0, pp2 = 0, tt1 = 0, tt2 = 0;
            int32_t ok1 = 0, ok2 = 0, f1 = 0, f2 = 0;
            NIPSCORE(t1.data(), W.data(), x.data(), n, m, A, a, pp1, rows ? r1.data() : nullptr, true);
            NIPLOAD(l1.data(), t1.data(), x.data(), n, m, A, codes.data(), leftOut, a, tt1, ok1, f1, true);
            SDeflSums sums;
            NIPSCORELOAD(t2.data(), W.data(), x.data(), n, m, A, a, pp2, rows ? r2.data() : nullptr,
                         codes.data(), leftOut, sums);
            NIPLOADSUMS(l2.data(), sums, m, A, a, tt2, ok2, f2);
            EXPECT_TRUE(SameBytes(pp1, pp2));
            EXPECT_TRUE(SameBytes(t1, t2));
            EXPECT_TRUE(SameBytes(r1, r2));
            EXPECT_EQ(ok1, ok2);
            EXPECT_TRUE(SameBytes(tt1, tt2));
            EXPECT_TRUE(SameBytes(l1, l2));
        }
}

// The passes' builds in registers of eight doubles (processors with AVX-512) give the bytes of their
// builds in halves: scores with and without the samples' sums of squares, loadings, deflated
// matrix, residual sums and next weights, with and without missing elements and left-out samples,
// the sample count not a multiple of eight or sixteen, the columns in groups of sixteen and left over.
TEST(Nipals, WideAndHalvedLanesGiveTheSameBytes)
{
    struct SOut {
        std::vector<float> x;
        std::vector<double> load, p, t, tSq, rowSq;
        SDeflSums sums;
        double ss = 0.0, tt = 0.0, pp = 0.0;
        bool clean = false;
    };
    const int32_t n = 205, m = 37, A = 2, a = 2;
    for (bool missing : {false, true})
        for (int32_t leftOut : {3, -1})
            for (bool nextW : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << "missing " << missing << ", left out " << leftOut << ", next " << nextW);
                std::vector<float> x(static_cast<size_t>(n) * m);
                std::vector<double> T(static_cast<size_t>(A) * n), U(static_cast<size_t>(n));
                CSeeded next(4242);
                FillWith(x, [&] { return 4.0 * next(); });
                FillWith(T, next);
                FillWith(U, next);
                if (missing)
                    for (size_t k : {size_t{7}, size_t{n + 3}, size_t{5 * n + 200}})
                        x[k] = fMissing;
                const std::vector<int32_t> codes = SegmentCodes(n, 5);
                auto run = [&](bool wide) {
                    VelWideLanesAllowed() = wide;
                    SOut o;
                    o.x = x;
                    o.load.assign(static_cast<size_t>(A) * m, 0.0);
                    o.p = o.load;
                    int32_t ok = 0, f = 0;
                    double tl = 0.0;
                    NIPLOAD(o.load.data(), T.data(), o.x.data(), n, m, A, codes.data(), leftOut, a, tl, ok, f,
                            !missing);
                    o.t.assign(static_cast<size_t>(A) * n, 0.0);
                    o.tSq = o.t;
                    o.rowSq.assign(static_cast<size_t>(n), 0.0);
                    NIPSCORE(o.t.data(), o.load.data(), o.x.data(), n, m, A, a, o.pp, nullptr, !missing);
                    NIPSCORE(o.tSq.data(), o.load.data(), o.x.data(), n, m, A, a, o.pp, o.rowSq.data(),
                             !missing);
                    if (nextW)
                        o.sums.nextU = U.data();
                    o.clean = !missing;
                    o.ss = NIPLOADDEFL(o.p.data(), T.data(), o.x.data(), n, m, A, codes.data(), leftOut, a,
                                       o.tt, ok, f, &o.sums, &o.clean);
                    EXPECT_TRUE(ok & 1);
                    VelWideLanesAllowed() = true;
                    return o;
                };
                const SOut w = run(true), h = run(false);
                EXPECT_TRUE(SameBytes(w.x, h.x));
                EXPECT_TRUE(SameBytes(w.load, h.load));
                EXPECT_TRUE(SameBytes(w.t, h.t));
                EXPECT_TRUE(SameBytes(w.tSq, h.tSq));
                EXPECT_TRUE(SameBytes(w.rowSq, h.rowSq));
                EXPECT_TRUE(SameBytes(w.pp, h.pp));
                EXPECT_TRUE(SameBytes(w.p, h.p));
                EXPECT_TRUE(SameBytes(w.ss, h.ss));
                EXPECT_TRUE(SameBytes(w.tt, h.tt));
                EXPECT_EQ(w.clean, h.clean);
                for (auto v : {&SDeflSums::calSq, &SDeflSums::valSq, &SDeflSums::valSum, &SDeflSums::wNum,
                               &SDeflSums::wDen})
                    EXPECT_TRUE(SameBytes(w.sums.*v, h.sums.*v));
            }
}

// The deflation pass given the loadings' numerators of the last fused score pass gives the bytes of
// the pass that forms them itself: loadings, deflated matrix, residual sums and cleanness, with
// left-out samples and columns in blocks of eight and left over.
TEST(Nipals, DeflationWithTheScorePassNumeratorsGivesTheSameBytes)
{
    const int32_t n = 157, m = 29, A = 3, a = 2;
    std::vector<float> x(static_cast<size_t>(n) * m);
    std::vector<double> T(static_cast<size_t>(A) * n), W(static_cast<size_t>(A) * m);
    CSeeded next(77);
    FillWith(x, [&] { return 5.0 * next(); });
    FillWith(W, next);
    std::vector<int32_t> codes = SegmentCodes(n, 5);
    for (int32_t leftOut : {3, -1}) {
        SCOPED_TRACE(leftOut);
        double pp = 0.0;
        SDeflSums scored;
        NIPSCORELOAD(T.data(), W.data(), x.data(), n, m, A, a, pp, nullptr, codes.data(), leftOut, scored);
        std::vector<float> x1 = x, x2 = x;
        std::vector<double> p1(static_cast<size_t>(A) * m, 0.0), p2 = p1;
        double tt1 = 0, tt2 = 0;
        int32_t ok1 = 0, ok2 = 0, f1 = 0, f2 = 0;
        bool c1 = true, c2 = true;
        SDeflSums s1, s2;
        const double ss1 = NIPLOADDEFL(p1.data(), T.data(), x1.data(), n, m, A, codes.data(), leftOut, a, tt1,
                                       ok1, f1, &s1, &c1);
        const double ss2 = NIPLOADDEFL(p2.data(), T.data(), x2.data(), n, m, A, codes.data(), leftOut, a, tt2,
                                       ok2, f2, &s2, &c2, scored.wNum.data());
        EXPECT_TRUE(SameBytes(ss1, ss2));
        EXPECT_TRUE(SameBytes(tt1, tt2));
        EXPECT_EQ(ok1, ok2);
        EXPECT_EQ(c1, c2);
        EXPECT_TRUE(SameBytes(p1, p2));
        EXPECT_TRUE(SameBytes(x1, x2));
        EXPECT_EQ(s1.calSq, s2.calSq);
        EXPECT_EQ(s1.valSq, s2.valSq);
        EXPECT_EQ(s1.valSum, s2.valSum);
    }
}

// The correlation loadings take the score columns' statistics once where nothing is missing:
// the bytes of STATSCOL for each pair, with and without missing values, constant columns too.
TEST(Regression, CorrelationLoadingsHaveTheBytesOfEachPair)
{
    const int32_t n = 37, m = 6, A = 4, K = 3;
    std::vector<double> T(static_cast<size_t>(A) * n);
    std::vector<float> x(static_cast<size_t>(n) * m);
    CSeeded next(99);
    FillWith(T, next);
    FillWith(x, [&] { return 2.0 + next(); });
    x[static_cast<size_t>(n) + 5] = fMissing;      // column 2 has a missing value
    std::fill_n(x.begin() + 3 * n, n, 1.5f);       // column 4 is constant
    T[static_cast<size_t>(A) * 7 + 2] = MISSVAL(); // score column 3 has a missing value
    std::vector<float> out(static_cast<size_t>(A) * m, -1.0f);
    CORRLOAD(T.data(), x.data(), A, K, n, m, out.data());
    for (int32_t j = 0; j < m; ++j)
        for (int32_t c = 0; c < K; ++c) {
            std::vector<float> t(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i)
                t[static_cast<size_t>(i)] = static_cast<float>(T[static_cast<size_t>(c + i * A)]);
            float want = 0.0f;
            STATSCOL(t.data(), x.data() + static_cast<size_t>(j) * n, n, want);
            const float got = out[static_cast<size_t>(c + j * A)];
            EXPECT_TRUE(SameBytes(got, want)) << "component " << c + 1 << " column " << j + 1;
        }
}

// The same bytes where the data columns go eight at a time and the score columns fill one or more
// groups of eight lanes, missing values scattered among them.
TEST(Regression, CorrelationLoadingsOfManyColumnsAndComponentsHaveTheBytesOfEachPair)
{
    struct Case {
        int32_t n, m, A, K, missingColumn;
    };
    const Case cases[] = {{45, 21, 12, 11, 9}, {64, 17, 22, 20, -1}, {9, 8, 16, 16, 3}, {2, 11, 3, 3, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.n << " x " << k.m << ", " << k.K << " components");
        std::vector<double> T(static_cast<size_t>(k.A) * k.n);
        std::vector<float> x(static_cast<size_t>(k.n) * k.m);
        CSeeded next(7u + static_cast<uint32_t>(k.n));
        FillWith(T, next);
        FillWith(x, [&] { return 3.0 + next() * 1e3; });
        if (k.missingColumn >= 0)
            x[static_cast<size_t>(k.missingColumn) * k.n + 1] = fMissing;
        std::vector<float> out(static_cast<size_t>(k.A) * k.m, -1.0f);
        CORRLOAD(T.data(), x.data(), k.A, k.K, k.n, k.m, out.data());
        for (int32_t j = 0; j < k.m; ++j)
            for (int32_t c = 0; c < k.K; ++c) {
                std::vector<float> t(static_cast<size_t>(k.n));
                for (int32_t i = 0; i < k.n; ++i)
                    t[static_cast<size_t>(i)] = static_cast<float>(T[static_cast<size_t>(c + i * k.A)]);
                float want = 0.0f;
                STATSCOL(t.data(), x.data() + static_cast<size_t>(j) * k.n, k.n, want);
                const float got = out[static_cast<size_t>(c + j * k.A)];
                EXPECT_TRUE(SameBytes(got, want)) << "component " << c + 1 << " column " << j + 1;
            }
    }
}

TEST(ResidualStats, LeverageCappedFromTheSecondComponentForIncludedSamplesOnly)
{
    test::ScriptedHooks hooks;
    // A = 2, n = 3; sample 3 left out
    const std::vector<double> T = {2, 1, 0.1, 1, 0.1, 3};
    const std::vector<int32_t> codes = {1, 1, 5};
    std::vector<float> L(6, 0.0f), meanL(2);
    HILEV(T.data(), codes.data(), L.data(), meanL.data(), 2, 3, 2, 1, 4.01, 5);
    ExpectNearRel(L[0], 4 / 4.01 + 0.5, 1e-6); // above 1 at component 1: no cap
    HILEV(T.data(), codes.data(), L.data(), meanL.data(), 2, 3, 2, 2, 1.01, 5);
    EXPECT_EQ(L[1], 0.99f);
    ExpectNearRel(L[5], 0.01 / 4.01 + 0.5 + 9 / 1.01, 1e-6); // left out: no cap
    ExpectNearRel(meanL[1], 0.99, 1e-6);                     // both included samples capped
}

TEST(ResidualStats, MissingResidualsAreSkipped)
{
    // n = 2 samples, 3 variables, sample 1 has a missing residual
    const std::vector<float> res = {1, 2, M, 2, 3, 1};
    const std::vector<int32_t> count = {2, 3};
    const std::vector<float> L = {0.5f, 0.5f}; // A = 1
    std::vector<float> val(2 * 2, -7.0f);
    RESVARSAMLEV(res.data(), val.data(), 2, 3, count.data(), 1, 1, L.data());
    ExpectNearRel(val[1], (1 + 9) / (0.25 * 2), 1e-6);
    ExpectNearRel(val[3], (4 + 4 + 1) / (0.25 * 3), 1e-6);

    // cross-validation sample variances of the left-out sample
    std::vector<float> cal(2 * 2, 0.0f), v(2 * 2, 0.0f);
    const std::vector<int32_t> codes = {1, 2};
    RESVARSAMX(res.data(), cal.data(), v.data(), 2, 1, 3, count.data(), L.data(), 1, codes.data(), 0, 1, 3, 0,
               1);
    ExpectNearRel(v[0], (1 + 9) / 2.0, 1e-6);
    EXPECT_EQ(v[1], 0.0f); // not left out: untouched
    RESVARSAMY(res.data(), cal.data(), v.data(), 2, 1, 3, count.data(), L.data(), 1, codes.data(), 1, 1, 3, 0,
               1);
    ExpectNearRel(v[1], (1 + 9) / 2.0, 1e-6);
}

TEST(ResidualStats, StudentizedResidualsInTheUnitsOfTheErrors)
{
    // the same residual in data units gives the same studentized residual whatever the weight
    const std::vector<float> rmse = {0.5f}, L = {0.19f};
    const std::vector<int32_t> codes = {1};
    std::vector<float> out1(1), out2(1);
    const std::vector<float> r1 = {0.3f}, r2 = {0.6f}, w1 = {1.0f}, w2 = {2.0f};
    STUDRES(rmse.data(), L.data(), r1.data(), w1.data(), out1.data(), 1, 1, 1, 1, codes.data());
    STUDRES(rmse.data(), L.data(), r2.data(), w2.data(), out2.data(), 1, 1, 1, 1, codes.data());
    ExpectNearRel(out1[0], 0.3 / (0.5 * 0.9), 1e-6);
    ExpectNearRel(out2[0], out1[0], 1e-6);
    const std::vector<int32_t> test = {-1};
    STUDRES(rmse.data(), L.data(), r1.data(), w1.data(), out1.data(), 1, 1, 1, 1, test.data());
    EXPECT_TRUE(IsMissEngine(out1[0]));
}

TEST(ResidualStats, ValidationVariancesAccumulateOverSegmentsAndAverage)
{
    // m = 2, A = 1; the left-out sample 2 in segment 1, sample 1 in segment 2
    const std::vector<float> res = {1, 2, 3, M};
    std::vector<float> var(2 * 2, 0.0f), sum(2 * 2, 0.0f), rmse(2, 0.0f);
    std::vector<int32_t> counter(2 * 2, 0), noCount(2, 0);
    const std::vector<int32_t> codes = {2, 1};
    const std::vector<int32_t> seg1 = {1, 0}, seg2 = {1, 1};
    float total = 0;
    RESVARVALX(res.data(), var.data(), 2, seg1.data(), 2, 1, codes.data(), 1, 0, total, counter.data());
    RESVARVALX(res.data(), var.data(), 2, seg2.data(), 2, 1, codes.data(), 2, 0, total, counter.data());
    ExpectNearRel(var[0], 4 + 1, 1e-6);
    ExpectNearRel(var[2], 9, 1e-6);
    EXPECT_EQ(counter[2], 1); // variable 2 had no value in segment 1
    std::vector<float> ysum(2, 0.0f), yval(2, 0.0f);
    std::vector<int32_t> yc(2, 0), ync(1, 0);
    const std::vector<float> y = {1, 1};
    CVAVERAGE(sum.data(), ysum.data(), var.data(), yval.data(), rmse.data(), 1, 2, 1, 2, 2, 0, counter.data(),
              yc.data(), noCount.data(), ync.data(), y.data(), codes.data(), 0);
    ExpectNearRel(var[0], 2.5, 1e-6);
    ExpectNearRel(var[2], 9, 1e-6); // divided by the one segment that had a value

    // a variable without a value in any segment stays missing
    std::vector<float> v2(2, M);
    std::vector<int32_t> c2 = {2, 2}, nc2 = {0};
    std::vector<float> s2(2, 0.0f);
    CVAVERAGE(s2.data(), ysum.data(), v2.data(), yval.data(), rmse.data(), 1, 1, 1, 2, 2, 0, c2.data(),
              yc.data(), nc2.data(), ync.data(), y.data(), codes.data(), 0);
    EXPECT_TRUE(IsMissEngine(v2[0]));
}

TEST(Regression, InversionMatchesEigenAndReportsASingularMatrix)
{
    Eigen::Matrix4d a;
    a << 4, 1, -2, 2, 1, 2, 0, 1, -2, 0, 3, -2, 2, 1, -2, -1;
    std::vector<double> m(a.data(), a.data() + 16);
    std::vector<int32_t> pr(4), pc(4);
    int32_t status = -1;
    MATINV(m.data(), pr.data(), pc.data(), 4, status);
    ASSERT_EQ(status, 0);
    Eigen::Matrix4d inv = a.inverse();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[static_cast<size_t>(i)], inv.data()[i], 1e-12);
    std::vector<double> sing = {1, 2, 2, 4};
    MATINV(sing.data(), pr.data(), pc.data(), 2, status);
    EXPECT_EQ(status, 3);
}

TEST(Regression, OneComponentCoefficients)
{
    // B = W Q / (P . W)
    const std::vector<double> W = {0.6, 0.8}, P = {0.5, 1.0}, Q = {2.0};
    std::vector<float> B(2);
    std::vector<double> work(1);
    std::vector<int32_t> pr(1), pc(1);
    int32_t status = -1;
    BCOEF(W.data(), P.data(), Q.data(), B.data(), work.data(), pr.data(), pc.data(), 1, 2, 1, 1, status);
    ASSERT_EQ(status, 0);
    ExpectNearRel(B[0], 0.6 * 2 / 1.1, 1e-6);
    ExpectNearRel(B[1], 0.8 * 2 / 1.1, 1e-6);
    // a zero Y weight gives coefficients 0.0
    std::vector<float> B0 = {1.0f};
    const std::vector<float> xw = {1, 1}, yw = {0};
    BBACKSCALE(xw.data(), yw.data(), B.data(), B0.data(), 2, 1);
    EXPECT_EQ(B[0], 0.0f);
    EXPECT_EQ(B0[0], 0.0f);
}

TEST(Prep, WeightsMovedRowsAndStoredDoubles)
{
    const std::vector<float> x = {1, 2, 3, 4, 5, M, M, M};
    std::vector<float> w(2, 9.0f);
    const std::vector<int32_t> wc = {WC_SDEV, WC_SDEV}, codes = {1, 1, 1, 1};
    const std::vector<float> ca = {1, 1}, cb = {0, 0};
    VARWEIGHTS(x.data(), 4, 2, w.data(), wc.data(), ca.data(), cb.data(), codes.data(), -1, 0);
    ExpectNearRel(w[0], 1 / std::sqrt(5.0 / 3.0), 1e-6);
    EXPECT_EQ(w[1], 1.0f); // one value: no standard deviation

    std::vector<float> src = {1, 2, 3}, dst(3, 0.0f);
    const std::vector<int32_t> tc = {1, -1, 1};
    MOVETESTROWS(src.data(), dst.data(), 3, 1, tc.data());
    EXPECT_TRUE(IsMissEngine(dst[0]) && IsMissEngine(src[1]));
    EXPECT_EQ(dst[1], 2.0f);
    RESTORETESTROWS(src.data(), dst.data(), 3, 1, tc.data());
    EXPECT_EQ(src, (std::vector<float>{1, 2, 3}));

    test::ScriptedHooks hooks;
    test::CResultStore store;
    CEngineRun run(&store);
    const std::vector<double> d = {1.5, 2.5, 3.5, 4.5};
    int32_t status = -1;
    SAVEDBLMATRIX(27, d.data(), 1, 2, 2, 1, 2, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(store.Get(27).v, (std::vector<float>{1.5f, 3.5f}));
}

TEST(ExtraVal, ReferenceStatistics)
{
    const std::vector<float> ref = {1, 2, 3, 4};
    struct Case {
        const char* what;
        std::vector<float> val;
        int32_t all;
        float expect[9];
    };
    const float s1 = std::sqrt(0.0f);
    const Case cases[] = {
        {"equal", {1, 2, 3, 4}, 1, {0, 0, 0, 1, 0, 1, 0, 1, 0}},
        {"shifted by 2", {3, 4, 5, 6}, 1, {2, 0, 2, 1, 2, 1, 0, 1, -2}},
        {"constant", {5, 5, 5, 5}, 1, {0, 0, 0, 0, 5, M, M, M, M}},
        {"first six only", {3, 4, 5, 6}, 0, {2, 0, 2, 1, 2, 1, M, M, M}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> out(2 * 9, -1.0f);
        EXTRAVAL(ref.data(), c.val.data(), 4, out.data(), 2, 2, c.all);
        for (int32_t j = 0; j < 9; ++j) {
            const float got = out[static_cast<size_t>(1 + 2 * j)];
            if (c.expect[j] == M)
                EXPECT_TRUE(IsMissEngine(got)) << j;
            else if (j == 0 && c.val[0] == 5.0f)
                ExpectNearRel(got, std::sqrt(((16 + 9 + 4 + 1) / 4.0)), 1e-6);
            else if (j == 2 && c.val[0] == 5.0f)
                ExpectNearRel(got, 2.5, 1e-6);
            else if (j == 1 && c.val[0] == 5.0f)
                ExpectNearRel(got, std::sqrt(5.0 / 3.0), 1e-6);
            else
                EXPECT_NEAR(got, c.expect[j] + s1, 1e-5) << j;
        }
        EXPECT_EQ(out[0], -1.0f); // other rows untouched
    }
    // a pair with a missing member is left out; one complete pair leaves everything missing
    const std::vector<float> r2 = {1, M, 3}, v2 = {M, 2, 3};
    std::vector<float> out(9);
    EXTRAVAL(r2.data(), v2.data(), 3, out.data(), 1, 1, 1);
    for (float f : out)
        EXPECT_TRUE(IsMissEngine(f));
}

TEST(ExtraVal, ConstantValuesHaveNoSlopeWhateverTheirCount)
{
    // Uncentred sums of many equal values leave a rounding residue where the spread is nought:
    // it must not become a slope, a correlation or a correction.
    for (const int32_t n : {4, 1000, 4097, 100000}) {
        SCOPED_TRACE(n);
        std::vector<float> ref(static_cast<size_t>(n)), val(ref.size(), 0.1f);
        for (int32_t i = 0; i < n; ++i)
            ref[static_cast<size_t>(i)] = 0.05f + 0.001f * static_cast<float>(i % 97);
        std::vector<float> out(9, -1.0f);
        EXTRAVAL(ref.data(), val.data(), n, out.data(), 1, 1, 1);
        EXPECT_EQ(out[3], 0.0f) << "Slope";
        EXPECT_FLOAT_EQ(out[4], 0.1f) << "Offset";
        for (const int32_t j : {5, 6, 7, 8})
            EXPECT_TRUE(IsMissEngine(out[static_cast<size_t>(j)])) << j;
        // a reference that is constant too leaves every slope missing
        std::vector<float> flat(ref.size(), 3.0f);
        EXTRAVAL(flat.data(), val.data(), n, out.data(), 1, 1, 1);
        for (const int32_t j : {3, 4, 5, 6, 7, 8})
            EXPECT_TRUE(IsMissEngine(out[static_cast<size_t>(j)])) << j;
    }
    // values that vary little about a large level still have their slope
    const int32_t n = 1000;
    std::vector<float> ref(n), val(n);
    double ma = 0, mb = 0;
    for (int32_t i = 0; i < n; ++i) {
        ref[static_cast<size_t>(i)] = 1000.0f + 0.001f * static_cast<float>(i);
        val[static_cast<size_t>(i)] = 1000.0f + 0.002f * static_cast<float>(i % 500);
        ma += ref[static_cast<size_t>(i)];
        mb += val[static_cast<size_t>(i)];
    }
    ma /= n;
    mb /= n;
    double sab = 0, saa = 0;
    for (int32_t i = 0; i < n; ++i) {
        sab += (ref[static_cast<size_t>(i)] - ma) * (val[static_cast<size_t>(i)] - mb);
        saa += (ref[static_cast<size_t>(i)] - ma) * (ref[static_cast<size_t>(i)] - ma);
    }
    std::vector<float> out(9);
    EXTRAVAL(ref.data(), val.data(), n, out.data(), 1, 1, 1);
    ExpectNearRel(out[3], sab / saa, 1e-3);
}

namespace {

/// The statistics pass by pass, each over all pairs: the form the shared loops must give bit for bit.
std::vector<float> ExtraValByPasses(const std::vector<float>& ref, const std::vector<float>& val, bool all)
{
    const int32_t n = static_cast<int32_t>(ref.size());
    std::vector<float> res(9, MISSVAL());
    int32_t n2 = 0;
    for (int32_t i = 0; i < n; ++i)
        n2 += ANYMISS2(ref[i], val[i]) ? 0 : 1;
    if (n2 < 2)
        return res;
    struct SOut {
        float rmsep = M, bias = M, slope = M, offset = M, corr = M, se = M;
    };
    auto pass = [&](auto fa, auto fb, bool withCorr) {
        double sdd = 0, sd = 0, sab = 0, sa = 0, sb = 0, saa = 0, sbb = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (ANYMISS2(ref[i], val[i]))
                continue;
            const double A = fa(i), B = fb(i);
            sdd += (A - B) * (A - B);
            sd += B - A;
            sab += A * B;
            sa += A;
            sb += B;
            saa += A * A;
            sbb += B * B;
        }
        const double N = n2;
        SOut o;
        o.rmsep = static_cast<float>(std::sqrt(sdd / N));
        o.bias = static_cast<float>(sd / N);
        int32_t ok = 0;
        const double slope = SAFEDIVIDEDBL(N * sab - sa * sb, N * saa - sa * sa, ok);
        if (ok & 1) {
            o.slope = static_cast<float>(slope);
            o.offset = static_cast<float>((sb - sa * slope) / N);
        }
        if (!withCorr)
            return o;
        const double d = std::max(0.0, (N * saa - sa * sa) * (N * sbb - sb * sb));
        const double corr = SAFEDIVIDEDBL(N * sab - sa * sb, std::sqrt(d), ok);
        if (ok & 1)
            o.corr = static_cast<float>(corr);
        float s = 0.0f;
        for (int32_t i = 0; i < n; ++i) {
            if (ANYMISS2(ref[i], val[i]))
                continue;
            const float e = static_cast<float>(fb(i)) - static_cast<float>(fa(i)) - o.bias;
            s += e * e;
        }
        o.se = std::sqrt(s / static_cast<float>(n2 - 1));
        return o;
    };
    const auto r = [&](int32_t i) { return static_cast<double>(ref[i]); };
    const auto v = [&](int32_t i) { return static_cast<double>(val[i]); };
    if (all) {
        const SOut p1 = pass(v, r, false);
        res[7] = p1.slope;
        res[8] = p1.offset;
        if (!ISMISS(p1.slope) && !ISMISS(p1.offset)) {
            const float sl = p1.slope, of = p1.offset;
            res[6] = pass([&](int32_t i) { return static_cast<double>(sl * val[i] + of); }, r, true).se;
        }
    }
    const SOut p3 = pass(r, v, true);
    res[0] = p3.rmsep;
    res[1] = p3.se;
    res[2] = p3.bias;
    res[3] = p3.slope;
    res[4] = p3.offset;
    res[5] = p3.corr;
    return res;
}

} // namespace

TEST(ExtraVal, SharedLoopsGiveThePassesBitForBit)
{
    std::mt19937 rng(11);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    for (const int32_t n : {2, 3, 17, 1000}) {
        for (const bool withMissing : {false, true}) {
            std::vector<float> ref(static_cast<size_t>(n)), val(ref.size());
            for (size_t i = 0; i < ref.size(); ++i) {
                ref[i] = 10.0f * noise(rng);
                val[i] = 0.9f * ref[i] + noise(rng) + 3.0f;
                if (withMissing && i % 7 == 3)
                    (i % 2 ? ref[i] : val[i]) = M;
            }
            for (const int32_t all : {0, 1}) {
                SCOPED_TRACE(testing::Message() << n << " missing " << withMissing << " all " << all);
                std::vector<float> out(9, -1.0f);
                EXTRAVAL(ref.data(), val.data(), n, out.data(), 1, 1, all);
                const std::vector<float> expect = ExtraValByPasses(ref, val, all != 0);
                EXPECT_EQ(std::memcmp(out.data(), expect.data(), 9 * sizeof(float)), 0);
            }
        }
    }
}

// The extent taken in the statistics' pass is the plain loop's, and the statistics are unchanged.
TEST(ExtraVal, AnExtentInThePassGivesWhatItsOwnLoopGives)
{
    // The plot's band of missing values lies inside the statistics' wider one.
    const float bandLo = -9.97302e23f, bandHi = -9.97298e23f, engineOnly = -9.9733e23f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct Case {
        const char* what;
        std::vector<float> ref, val;
    } cases[] = {
        {"plain", {1.5f, -2.0f, 3.25f, 0.5f, 7.0f, -1.0f}, {2.0f, 1.0f, -4.0f, 0.25f, 6.0f, 3.0f}},
        {"zeros of both signs",
         {0.0f, -0.0f, 2.0f, -0.0f, 0.0f, 1.0f, 0.0f},
         {-0.0f, 0.0f, -0.0f, 0.0f, 3.0f, -0.0f, -0.0f}},
        {"negative zero first", {-0.0f, 0.0f, 5.0f, 1.0f, 2.0f}, {0.0f, -0.0f, -0.0f, 1.0f, 0.0f}},
        {"missing in either", {M, 1.0f, 2.0f, -3.0f, 4.0f, M, 0.5f}, {1.0f, M, 2.5f, 1.0f, -6.0f, M, 9.0f}},
        {"missing to the statistics only",
         {engineOnly, 1.0f, 2.0f, 3.0f, -1.0f},
         {1.0f, 2.0f, engineOnly, 4.0f, 0.0f}},
        {"not a number", {nan, 1.0f, 2.0f, -2.0f, 4.0f}, {1.0f, nan, 3.0f, 5.0f, -7.0f}},
        {"all missing", {M, M, 1.0f}, {1.0f, M, M}},
        {"long", {}, {}},
    };
    std::mt19937 rng(5);
    std::normal_distribution<float> noise(0.0f, 4.0f);
    for (const Case& c0 : cases) {
        SCOPED_TRACE(c0.what);
        Case c = c0;
        if (c.ref.empty())
            for (int32_t i = 0; i < 1001; ++i) {
                c.ref.push_back(i % 97 == 5 ? M : noise(rng));
                c.val.push_back(i % 89 == 7 ? -0.0f : noise(rng));
            }
        const int32_t n = static_cast<int32_t>(c.ref.size());
        SPairExtent e{bandLo, bandHi, {3.0e38f, 3.0e38f}, {-3.0e38f, -3.0e38f}, 2};
        std::vector<float> out(9, -1.0f), plain(9, -1.0f);
        EXTRAVAL(c.ref.data(), c.val.data(), n, out.data(), 1, 1, 1, e);
        EXTRAVAL(c.ref.data(), c.val.data(), n, plain.data(), 1, 1, 1);
        EXPECT_EQ(std::memcmp(out.data(), plain.data(), 9 * sizeof(float)), 0);
        float lo[2] = {3.0e38f, 3.0e38f}, hi[2] = {-3.0e38f, -3.0e38f};
        int32_t nPresent = 2;
        const auto missing = [&](float v) { return v >= bandLo && v <= bandHi; };
        for (int32_t i = 0; i < n; ++i) {
            const float ab[2] = {c.ref[size_t(i)], c.val[size_t(i)]};
            if (missing(ab[0]) || missing(ab[1]))
                continue;
            for (int k = 0; k < 2; ++k) {
                if (ab[k] < lo[k])
                    lo[k] = ab[k];
                if (ab[k] > hi[k])
                    hi[k] = ab[k];
            }
            ++nPresent;
        }
        EXPECT_EQ(e.nPresent, nPresent);
        for (int k = 0; k < 2; ++k) { // bit for bit: the sign of a zero counts
            EXPECT_EQ(std::memcmp(&e.fMin[k], &lo[k], sizeof(float)), 0)
                << k << " " << e.fMin[k] << " " << lo[k];
            EXPECT_EQ(std::memcmp(&e.fMax[k], &hi[k], sizeof(float)), 0)
                << k << " " << e.fMax[k] << " " << hi[k];
        }
    }
}

TEST(UncertaintyTest, StudentT)
{
    test::ScriptedHooks hooks;
    hooks.SetContinueOnInternalError(true);
    EXPECT_EQ(STUDT(0.0, 5), 0.0);
    EXPECT_NEAR(STUDT(2.228, 10), 0.95, 2e-4);
    EXPECT_NEAR(STUDT(1.96, 100000), 0.95, 2e-4);
    STUDT(-1.0, 3);
    EXPECT_NE(hooks.LastInternalError().find("STUDT 1"), std::string::npos);
}

TEST(UncertaintyTest, SegmentWithoutCoefficientsIsLeftOutOfTheVariance)
{
    test::ScriptedHooks hooks;
    test::CResultStore store;
    CEngineRun run(&store);
    // one component, m = 2, q = 1, n = 3 samples in 3 segments; segment 2's P'W is singular
    const int32_t n = 3, m = 2, q = 1, A = 1, K = 3;
    const std::vector<double> W = {0.6, 0.8}, P = {0.6, 0.8}, Q = {1.0}, T = {1, -1, 0.5};
    const std::vector<float> B = {0.6f, 0.8f};
    std::vector<double> SW = {0.6, 0.8, 0.6, 0.8, 0.8, 0.6}, SP = {0.6, 0.8, 0.0, 0.0, 0.8, 0.6},
                        SQ = {1.0, 1.0, 1.0}, ST = {1, -1, 0.5, 1, -1, 0.5, 1, -1, 0.5};
    std::vector<float> SB(2 * 3, 0.0f);
    const std::vector<int32_t> codes = {1, 2, 3};
    std::vector<double> work(1);
    std::vector<int32_t> pr(1), pc(1);
    int32_t status = -1;
    UNCERTTEST(W.data(), P.data(), Q.data(), T.data(), B.data(), SW.data(), SP.data(), SQ.data(), ST.data(),
               SB.data(), n, m, q, A, 1, K, codes.data(), work.data(), pr.data(), pc.data(), status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(IsMissEngine(store.At(111, 1, 1, 2)));
    // segment 3: B = (0.8, 0.6); segment 1 equals the full model
    const double f = 2.0 / 3.0;
    ExpectNearRel(store.At(111, 1, 1, 3), 0.8, 1e-6);
    ExpectNearRel(store.At(116, 1, 1), f * 0.04, 1e-5);
    ExpectNearRel(store.At(116, 1, 2), f * 0.04, 1e-5);
    EXPECT_EQ(store.saves.front().first, 111);

    // a missing input: status 1, nothing stored
    test::CResultStore store2;
    run.SetAnalysis(&store2);
    SW[0] = M;
    UNCERTTEST(W.data(), P.data(), Q.data(), T.data(), B.data(), SW.data(), SP.data(), SQ.data(), ST.data(),
               SB.data(), n, m, q, A, 1, K, codes.data(), work.data(), pr.data(), pc.data(), status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(store2.matrices.empty());
}

} // namespace
