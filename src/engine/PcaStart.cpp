#include "engine/PcaStart.h"
#include "base/Clones.h"

#include "engine/Threads.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <random>
#include <vector>

namespace {
using Eigen::MatrixXd;
using Eigen::VectorXd;

/// Samples and variables per block of the block products; fixed, so that every value is summed in
/// the same order whatever the number of threads.
constexpr int32_t kRows = 256;
constexpr int32_t kMaxSteps = 12;
constexpr int32_t kExtra = 3;
constexpr int32_t kMaxBlock = 12;
/// Relative residual of the dominant Ritz pair below which the block stops.
constexpr double kCloseEnough = 1e-9;
/// NIPALS' convergence bound on the change of the scores.
constexpr double kSettled = 1e-12;
/// Iterations short of NIPALS' limit within which its own start must settle to be replaced.
constexpr int32_t kIterMargin = 20;

inline size_t Sz(int64_t v)
{
    return static_cast<size_t>(v);
}

/// zb (rows x b, leading dimension kRows) = the rows r0.. of X times V, each sum over the columns in
/// order.
VEL_CLONES void BlockTimesV(const float* X, int32_t n, int32_t m, const double* V, int32_t b, int32_t r0,
                            int32_t rows, double* zb)
{
    std::fill(zb, zb + Sz(kRows) * Sz(b), 0.0);
    int32_t j = 0;
    for (; j + 4 <= m; j += 4) {
        const float* x0 = X + Sz(j) * Sz(n) + Sz(r0);
        const float* x1 = x0 + n;
        const float* x2 = x1 + n;
        const float* x3 = x2 + n;
        for (int32_t c = 0; c < b; ++c) {
            const double* vc = V + Sz(c) * Sz(m) + Sz(j);
            const double v0 = vc[0], v1 = vc[1], v2 = vc[2], v3 = vc[3];
            double* z = zb + Sz(c) * kRows;
            for (int32_t i = 0; i < rows; ++i) {
                double s = z[i] + static_cast<double>(x0[i]) * v0;
                s = s + static_cast<double>(x1[i]) * v1;
                s = s + static_cast<double>(x2[i]) * v2;
                z[i] = s + static_cast<double>(x3[i]) * v3;
            }
        }
    }
    for (; j < m; ++j) {
        const float* x0 = X + Sz(j) * Sz(n) + Sz(r0);
        for (int32_t c = 0; c < b; ++c) {
            const double v0 = V[Sz(c) * Sz(m) + Sz(j)];
            double* z = zb + Sz(c) * kRows;
            for (int32_t i = 0; i < rows; ++i)
                z[i] = z[i] + static_cast<double>(x0[i]) * v0;
        }
    }
}

/// Lanes of the sums over samples in ColTimesZ.
constexpr int32_t kLanes = 8;

/// g[c] = column j of X times column c of Z (n x b), over the samples in lanes of kLanes added up
/// in a fixed order.
VEL_CLONES void ColTimesZ(const float* x, int32_t n, const double* Z, int32_t b, double* g)
{
    const int32_t full = n / kLanes * kLanes;
    for (int32_t c = 0; c < b; ++c) {
        const double* z = Z + Sz(c) * Sz(n);
        double acc[kLanes] = {};
        for (int32_t i = 0; i < full; i += kLanes)
            for (int32_t l = 0; l < kLanes; ++l)
                acc[l] = acc[l] + static_cast<double>(x[i + l]) * z[i + l];
        for (int32_t i = full; i < n; ++i)
            acc[i - full] = acc[i - full] + static_cast<double>(x[i]) * z[i];
        double s = 0.0;
        for (int32_t l = 0; l < kLanes; ++l)
            s += acc[l];
        g[c] = s;
    }
}

/// Z (n x b) = X V over every sample.
void TimesV(const float* X, int32_t n, int32_t m, const MatrixXd& V, MatrixXd& Z)
{
    const int32_t b = static_cast<int32_t>(V.cols());
    Z.resize(n, b);
    const int32_t blocks = (n + kRows - 1) / kRows;
    ParallelRange(static_cast<int64_t>(n) * m, blocks, [&](int32_t first, int32_t last) {
        std::vector<double> zb(Sz(kRows) * Sz(b));
        for (int32_t blk = first; blk < last; ++blk) {
            const int32_t r0 = blk * kRows, rows = std::min(kRows, n - r0);
            BlockTimesV(X, n, m, V.data(), b, r0, rows, zb.data());
            for (int32_t c = 0; c < b; ++c)
                for (int32_t i = 0; i < rows; ++i)
                    Z(r0 + i, c) = zb[Sz(c) * kRows + Sz(i)];
        }
    });
}

/// G (m x b) = X' Z (rows of Z of left-out samples are zero).
void TransTimes(const float* X, int32_t n, int32_t m, const MatrixXd& Z, MatrixXd& G)
{
    const int32_t b = static_cast<int32_t>(Z.cols());
    G.resize(m, b);
    ParallelRange(static_cast<int64_t>(n) * m, m, [&](int32_t first, int32_t last) {
        std::vector<double> g(Sz(b));
        for (int32_t j = first; j < last; ++j) {
            ColTimesZ(X + Sz(j) * Sz(n), n, Z.data(), b, g.data());
            for (int32_t c = 0; c < b; ++c)
                G(j, c) = g[Sz(c)];
        }
    });
}

/// Orthonormal columns spanning those of M (thin Householder QR).
MatrixXd Orth(const MatrixXd& M)
{
    Eigen::HouseholderQR<MatrixXd> qr(M);
    return qr.householderQ() * MatrixXd::Identity(M.rows(), M.cols());
}

/// The iteration at which NIPALS' convergence test would end (maxIter at the latest) when its
/// first weights have the coordinates d on Ritz vectors with Ritz values theta (X'X).
int32_t SettleIteration(const VectorXd& d, const VectorXd& theta, int32_t maxIter)
{
    const double dn = d.norm();
    if (!(dn > 0.0) || !theta.allFinite() || theta.minCoeff() < 0.0)
        return maxIter + 1;
    VectorXd c = d / dn;
    const VectorXd root = theta.cwiseSqrt();
    VectorXd t = root.cwiseProduct(c);
    for (int32_t iter = 2; iter <= maxIter; ++iter) {
        c = theta.cwiseProduct(c);
        const double cn = c.norm();
        if (!(cn > 0.0))
            return maxIter + 1;
        c /= cn;
        const VectorXd next = root.cwiseProduct(c);
        if ((next - t).norm() < kSettled)
            return iter;
        t = next;
    }
    return maxIter;
}

bool Finite(const MatrixXd& M)
{
    return M.allFinite();
}
} // namespace

void CPcaStart::Reset()
{
    m_V.resize(0, 0);
    m_seed = 0;
}

bool CPcaStart::Apply(double* U, const float* X, int32_t n, int32_t m, int32_t A, const int32_t* codes,
                      int32_t leftOut, int32_t a, int32_t remaining, int32_t maxIter)
{
    // without the memory for the block, NIPALS starts as it always has
    try {
        return Settle(U, X, n, m, A, codes, leftOut, a, remaining, maxIter);
    } catch (const std::bad_alloc&) {
        Reset();
        return false;
    }
}

bool CPcaStart::Settle(double* U, const float* X, int32_t n, int32_t m, int32_t A, const int32_t* codes,
                       int32_t leftOut, int32_t a, int32_t remaining, int32_t maxIter)
{
    int32_t nCal = 0;
    for (int32_t i = 0; i < n; ++i)
        if (codes[i] != leftOut)
            ++nCal;
    const int32_t b = std::min({std::max(remaining, 1) + kExtra, kMaxBlock, m, nCal});
    if (b < 1)
        return false;
    // the carried block, topped up with deterministic random directions
    if (m_V.rows() != m)
        m_V.resize(m, 0);
    if (m_V.cols() > b)
        m_V.conservativeResize(m, b);
    if (m_V.cols() < b) {
        const int32_t have = static_cast<int32_t>(m_V.cols());
        MatrixXd V(m, b);
        V.leftCols(have) = m_V;
        std::mt19937 gen(20240u + m_seed++);
        std::normal_distribution<double> g(0.0, 1.0);
        for (int32_t c = have; c < b; ++c)
            for (int32_t k = 0; k < m; ++k)
                V(k, c) = g(gen);
        m_V = Orth(V);
    }
    MatrixXd Z, G;
    VectorXd theta;
    double prevRes = 0.0;
    bool settled = false;
    for (int32_t step = 1; step <= kMaxSteps; ++step) {
        TimesV(X, n, m, m_V, Z);
        if (nCal < n) {
            MatrixXd Zi = Z;
            for (int32_t i = 0; i < n; ++i)
                if (codes[i] == leftOut)
                    Zi.row(i).setZero();
            TransTimes(X, n, m, Zi, G);
        } else {
            TransTimes(X, n, m, Z, G);
        }
        MatrixXd H = m_V.transpose() * G;
        H = 0.5 * (H + H.transpose());
        Eigen::SelfAdjointEigenSolver<MatrixXd> es(H);
        if (es.info() != Eigen::Success)
            break;
        // descending Ritz values
        const MatrixXd S = es.eigenvectors().rowwise().reverse();
        theta = es.eigenvalues().reverse();
        m_V = m_V * S;
        G = G * S;
        Z = Z * S;
        if (!Finite(G) || !(theta(0) > 0.0))
            break;
        const double res = (G.col(0) - theta(0) * m_V.col(0)).norm() / theta(0);
        // settled: close enough for NIPALS to finish in a few iterations of its own (each far
        // cheaper than a step of the block), or no longer improving once small
        if (res < kCloseEnough || (step > 1 && res < 1e-8 && res > 0.5 * prevRes)) {
            settled = true;
            break;
        }
        prevRes = res;
        m_V = Orth(G);
    }
    if (!settled) {
        Reset();
        return false;
    }
    // NIPALS from the given start, followed in the Ritz basis: when it would not settle well
    // within its iteration limit, it keeps that start (and so its own outcome)
    VectorXd d = VectorXd::Zero(b);
    for (int32_t i = 0; i < n; ++i)
        if (codes[i] != leftOut)
            d += Z.row(i).transpose() * U[static_cast<size_t>(a - 1) + Sz(i) * Sz(A)];
    const bool keepStart = SettleIteration(d, theta, maxIter) > maxIter - kIterMargin;
    // the next component starts from the other directions, one power step further
    const VectorXd u = Z.col(0);
    m_V = b > 1 ? Orth(G.rightCols(b - 1)) : MatrixXd(m, 0);
    if (keepStart)
        return false;
    const double sign = d(0) < 0.0 ? -1.0 : 1.0;
    for (int32_t i = 0; i < n; ++i)
        U[static_cast<size_t>(a - 1) + Sz(i) * Sz(A)] = sign * u(i);
    return true;
}
