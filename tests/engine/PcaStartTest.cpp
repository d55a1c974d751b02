// The start of X-only components on complete tables: the dominant direction with NIPALS' sign, the
// start kept where NIPALS would not settle within its limit, and calibrations that settle in a few
// iterations with the loadings of a singular value decomposition.

#include "engine/PcaStart.h"
#include "engine/CalRun.h"
#include "engine/PcaStartFused.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

/// n x m (column-major) with singular values falling as `decay` over `k` directions, plus noise.
std::vector<float> Table(int32_t n, int32_t m, int32_t k, double decay, double noise, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::normal_distribution<double> g(0.0, 1.0);
    Eigen::MatrixXd T(n, k), P(m, k);
    for (int32_t c = 0; c < k; ++c) {
        for (int32_t i = 0; i < n; ++i)
            T(i, c) = g(gen) * std::pow(decay, c);
        for (int32_t j = 0; j < m; ++j)
            P(j, c) = g(gen);
    }
    Eigen::MatrixXd X = T * P.transpose();
    std::vector<float> x(static_cast<size_t>(n) * static_cast<size_t>(m));
    for (int32_t j = 0; j < m; ++j)
        for (int32_t i = 0; i < n; ++i)
            x[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(n)] =
                static_cast<float>(X(i, j) + noise * g(gen));
    return x;
}

Eigen::MatrixXd ToDouble(const std::vector<float>& x, int32_t n, int32_t m)
{
    Eigen::MatrixXd X(n, m);
    for (int32_t j = 0; j < m; ++j)
        for (int32_t i = 0; i < n; ++i)
            X(i, j) = x[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(n)];
    return X;
}

// The fused products against their sums written out: X V with each sample's sum over the columns in
// order, X'Z with the samples in eight lanes by their index modulo 8 and the lanes added in order
// (each term fused into its sum, or rounded first where the build does not fuse them, as without
// optimisation).
// Sample counts with and without a part lane, block widths across the register tiles, column ranges
// with and without a part group of three. The products without fusing give the rounded terms' sums.
TEST(PcaStart, ProductsHaveTheBytesOfTheirSumsInOrder)
{
    struct SProducts {
        const char* name;
        bool fused;
        decltype(&TimesVRows) timesV;
        decltype(&TransTimesColumns) transTimes;
    };
    std::vector<SProducts> builds{{"plain", false, &TimesVRows, &TransTimesColumns}};
    if (PcaFusedProducts())
        builds.push_back({"fused", true, &TimesVRowsFused, &TransTimesColumnsFused});
    if (PcaFmaProducts())
        builds.push_back({"fused, AVX2", true, &TimesVRowsFma, &TransTimesColumnsFma});
    struct SCase {
        int32_t n, m, b, j0, j1;
    };
    const SCase cases[] = {{64, 7, 1, 0, 7},
                           {77, 11, 5, 2, 11},
                           {203, 9, 8, 1, 8},
                           {99, 8, 12, 0, 8},
                           {41, 6, 13, 3, 6},
                           {5, 4, 3, 0, 4},
                           {150, 7, 10, 0, 7},
                           {33, 5, 9, 1, 5},
                           {100, 9, 6, 0, 9},
                           // across panels of samples and chunks of columns
                           {203, 150, 7, 2, 150},
                           {136, 128, 12, 0, 128}};
    for (const SProducts& p : builds)
        for (const SCase& c : cases) {
            SCOPED_TRACE(testing::Message() << p.name << ", " << c.n << " x " << c.m << ", b " << c.b);
            const std::vector<float> x = Table(c.n, c.m, 3, 0.5, 0.1, 99u + static_cast<uint32_t>(c.n));
            std::mt19937 gen(7u);
            std::normal_distribution<double> g(0.0, 1.0);
            const size_t n = static_cast<size_t>(c.n), m = static_cast<size_t>(c.m),
                         b = static_cast<size_t>(c.b);
            std::vector<double> Vt(m * b), Z(n * b);
            for (double& v : Vt)
                v = g(gen);
            for (double& v : Z)
                v = g(gen);
            // X'Z
            const size_t full = n / 8 * 8;
            std::vector<double> Zp(full * b), G(m * b, -1.0), fused = G, plain = G;
            for (size_t k = 0; k < b; ++k)
                for (size_t i = 0; i < full; ++i)
                    Zp[i / 8 * 8 * b + 8 * k + i % 8] = Z[k * n + i];
            p.transTimes(x.data(), c.n, c.m, Z.data(), Zp.data(), c.b, c.j0, c.j1, G.data());
            for (size_t j = static_cast<size_t>(c.j0); j < static_cast<size_t>(c.j1); ++j)
                for (size_t k = 0; k < b; ++k) {
                    double lf[8] = {}, lp[8] = {};
                    for (size_t i = 0; i < n; ++i) {
                        const double xz = static_cast<double>(x[j * n + i]) * Z[k * n + i];
                        lf[i % 8] = std::fma(static_cast<double>(x[j * n + i]), Z[k * n + i], lf[i % 8]);
                        lp[i % 8] = lp[i % 8] + xz;
                    }
                    double sf = 0.0, sp = 0.0;
                    for (int l = 0; l < 8; ++l) {
                        sf += lf[l];
                        sp += lp[l];
                    }
                    fused[k * m + j] = sf;
                    plain[k * m + j] = sp;
                }
            const size_t gBytes = G.size() * sizeof(double);
            EXPECT_TRUE((p.fused && std::memcmp(G.data(), fused.data(), gBytes) == 0) ||
                        std::memcmp(G.data(), plain.data(), gBytes) == 0);
            // X V for the samples r0 .. r1 - 1
            const int32_t r0 = c.n > 40 ? 3 : 0, r1 = c.n;
            std::vector<double> XV(n * b, -1.0), fusedXV = XV, plainXV = XV;
            p.timesV(x.data(), c.n, c.m, Vt.data(), c.b, r0, r1, XV.data());
            for (size_t i = static_cast<size_t>(r0); i < static_cast<size_t>(r1); ++i)
                for (size_t k = 0; k < b; ++k) {
                    double sf = 0.0, sp = 0.0;
                    for (size_t j = 0; j < m; ++j) {
                        const double xv = static_cast<double>(x[j * n + i]) * Vt[j * b + k];
                        sf = std::fma(static_cast<double>(x[j * n + i]), Vt[j * b + k], sf);
                        sp = sp + xv;
                    }
                    fusedXV[k * n + i] = sf;
                    plainXV[k * n + i] = sp;
                }
            const size_t zBytes = XV.size() * sizeof(double);
            EXPECT_TRUE((p.fused && std::memcmp(XV.data(), fusedXV.data(), zBytes) == 0) ||
                        std::memcmp(XV.data(), plainXV.data(), zBytes) == 0);
        }
}

TEST(PcaStart, GivesTheDominantScoresWithTheSignOfTheStart)
{
    const int32_t n = 150, m = 40, A = 3;
    const std::vector<float> x = Table(n, m, 5, 0.6, 0.01, 3);
    std::vector<int32_t> codes(static_cast<size_t>(n), 1);
    for (int32_t i = 0; i < n; i += 5)
        codes[static_cast<size_t>(i)] = 2; // left out: not in the direction, but given a score
    const Eigen::MatrixXd X = ToDouble(x, n, m);
    Eigen::MatrixXd Xi = X;
    for (int32_t i = 0; i < n; ++i)
        if (codes[static_cast<size_t>(i)] == 2)
            Xi.row(i).setZero();
    Eigen::JacobiSVD<Eigen::MatrixXd> svd(Xi, Eigen::ComputeThinV);
    const Eigen::VectorXd v = svd.matrixV().col(0);
    for (const double startSign : {1.0, -1.0}) {
        // the start: a column of X (row 2 of U), signed
        std::vector<double> U(static_cast<size_t>(A) * n, 0.0);
        for (int32_t i = 0; i < n; ++i)
            U[1 + static_cast<size_t>(i) * A] = startSign * X(i, 7);
        CPcaStart start;
        ASSERT_TRUE(start.Apply(U.data(), x.data(), n, m, A, codes.data(), 2, 2, 2, 100));
        Eigen::VectorXd u(n), u0 = startSign * X.col(7);
        for (int32_t i = 0; i < n; ++i)
            u(i) = U[1 + static_cast<size_t>(i) * A];
        const Eigen::VectorXd want = X * v; // every sample, left-out ones included
        double dotIncluded = 0.0;
        for (int32_t i = 0; i < n; ++i)
            if (codes[static_cast<size_t>(i)] != 2)
                dotIncluded += u(i) * u0(i);
        EXPECT_GT(dotIncluded, 0.0);
        EXPECT_LT(std::min((u - want).norm(), (u + want).norm()), 1e-9 * want.norm());
        // rows 1 and 3 untouched
        for (int32_t i = 0; i < n; ++i) {
            EXPECT_EQ(U[static_cast<size_t>(i) * A], 0.0);
            EXPECT_EQ(U[2 + static_cast<size_t>(i) * A], 0.0);
        }
    }
}

// Spectra that settle in the first blocks, that fill the Rayleigh-Ritz space and start it again
// from its Ritz pairs, and a table too narrow for a block beside the Ritz directions: the start is
// the dominant direction wherever it is given, and leaves U as it was wherever it is not.
TEST(PcaStart, KrylovBlocksGiveTheDominantDirectionOrNothing)
{
    struct SCase {
        int32_t n, m, k;
        double decay;
        bool settles;
    };
    // (the second starts again after six blocks, the third has no room for a block beside its six
    // Ritz directions, the last does not settle in twelve steps)
    for (const SCase c : {SCase{300, 80, 6, 0.5, true}, SCase{60, 30, 30, 0.999, true},
                          SCase{100, 9, 9, 0.9, true}, SCase{300, 80, 40, 0.97, false}}) {
        SCOPED_TRACE(testing::Message() << c.m << " columns, decay " << c.decay);
        const int32_t A = 1;
        const std::vector<float> x = Table(c.n, c.m, c.k, c.decay, 1e-3, 17);
        const Eigen::MatrixXd X = ToDouble(x, c.n, c.m);
        Eigen::JacobiSVD<Eigen::MatrixXd> svd(X, Eigen::ComputeThinV);
        const Eigen::VectorXd want = X * svd.matrixV().col(0);
        std::vector<int32_t> codes(static_cast<size_t>(c.n), 1);
        std::vector<double> U(static_cast<size_t>(c.n));
        for (int32_t i = 0; i < c.n; ++i)
            U[static_cast<size_t>(i)] = X(i, 0);
        const std::vector<double> before = U;
        CPcaStart start;
        const bool given = start.Apply(U.data(), x.data(), c.n, c.m, A, codes.data(), -1, 1, 3, 100000);
        EXPECT_EQ(given, c.settles);
        if (given) {
            const Eigen::VectorXd u = Eigen::Map<const Eigen::VectorXd>(U.data(), c.n);
            EXPECT_LT(std::min((u - want).norm(), (u + want).norm()), 1e-8 * want.norm());
        } else {
            EXPECT_EQ(U, before);
        }
    }
}

TEST(PcaStart, KeepsAStartThatWouldNotSettleWithinTheLimit)
{
    // two directions of nearly equal size: NIPALS creeps towards the larger one
    const int32_t n = 60, m = 12, A = 1;
    std::mt19937 gen(11);
    std::normal_distribution<double> g(0.0, 1.0);
    Eigen::MatrixXd Q =
        Eigen::HouseholderQR<Eigen::MatrixXd>(Eigen::MatrixXd::NullaryExpr(n, 2, [&] { return g(gen); }))
            .householderQ() *
        Eigen::MatrixXd::Identity(n, 2);
    Eigen::MatrixXd R =
        Eigen::HouseholderQR<Eigen::MatrixXd>(Eigen::MatrixXd::NullaryExpr(m, 2, [&] { return g(gen); }))
            .householderQ() *
        Eigen::MatrixXd::Identity(m, 2);
    const Eigen::MatrixXd X = 10.0 * Q.col(0) * R.col(0).transpose() + 9.9 * Q.col(1) * R.col(1).transpose();
    std::vector<float> x(static_cast<size_t>(n) * m);
    for (int32_t j = 0; j < m; ++j)
        for (int32_t i = 0; i < n; ++i)
            x[static_cast<size_t>(i + j * n)] = static_cast<float>(X(i, j));
    std::vector<int32_t> codes(static_cast<size_t>(n), 1);
    std::vector<double> U(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        U[static_cast<size_t>(i)] = X(i, 0);
    const std::vector<double> before = U;
    CPcaStart start;
    EXPECT_FALSE(start.Apply(U.data(), x.data(), n, m, A, codes.data(), -1, 1, 1, 100));
    EXPECT_EQ(U, before);
    // with a limit far beyond what it needs, it is replaced
    EXPECT_TRUE(start.Apply(U.data(), x.data(), n, m, A, codes.data(), -1, 1, 1, 100000));
    EXPECT_NE(U, before);
}

/// Counts NIPALS iterations per component through the iteration report.
class CIterations : public CEngineProgressDlg {
public:
    std::vector<int32_t> counts;
    void CalIter(int32_t iter) override
    {
        if (iter == 1)
            counts.push_back(0);
        ++counts.back();
    }
    void CalValSeg(int32_t, int32_t) override {}
    void SetPercentComplete(int32_t) override {}
    void SetProgressText(const std::string&) override {}
};

TEST(PcaStart, CalibrationsSettleInAFewIterationsWithTheDecompositionsLoadings)
{
    const int32_t n = 200, m = 60, pcs = 5;
    struct SCase {
        int32_t type, validation;
    };
    for (const SCase c : {SCase{CAL_PCA, VAL_LEVERAGE}, SCase{CAL_PCR, VAL_CROSS}}) {
        SCOPED_TRACE(c.type);
        test::SCalSetup s;
        s.n = n;
        s.m0 = m;
        s.x = Table(n, m, 8, 0.6, 0.01, 5);
        s.type = c.type;
        s.validation = c.validation;
        s.pcs = pcs;
        if (c.type == CAL_PCR) {
            s.q = 1;
            for (int32_t i = 0; i < n; ++i)
                s.y.push_back(s.x[static_cast<size_t>(i)] - s.x[static_cast<size_t>(i + 3 * n)]);
        }
        if (c.validation == VAL_CROSS) {
            s.segments = 4;
            for (int32_t i = 0; i < n; ++i)
                s.codes.push_back(i % 4 + 1);
        }
        test::CResultStore store;
        CIterations dlg;
        const test::SCalResult r = test::RunCal(s, store, &dlg);
        ASSERT_EQ(r.status, 0);
        ASSERT_EQ(r.kept, pcs);
        ASSERT_FALSE(dlg.counts.empty());
        for (const int32_t k : dlg.counts)
            EXPECT_LE(k, 4);
        // loadings against the right singular vectors of the centred table
        Eigen::MatrixXd X = ToDouble(s.x, n, m);
        X.rowwise() -= X.colwise().mean();
        Eigen::JacobiSVD<Eigen::MatrixXd> svd(X, Eigen::ComputeThinV);
        for (int32_t a = 1; a <= pcs; ++a) {
            Eigen::VectorXd p(m);
            for (int32_t j = 0; j < m; ++j)
                p(j) = store.At(28, a, j + 1);
            p.normalize();
            const double d = std::abs(p.dot(svd.matrixV().col(a - 1)));
            EXPECT_NEAR(d, 1.0, 1e-6) << "component " << a;
        }
    }
}

} // namespace
