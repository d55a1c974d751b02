#include "engine/PcaStart.h"
#include "base/Clones.h"

#include "engine/PcaStartFused.h"
#include "engine/Threads.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <random>
#include <vector>

#define PCA_PRODUCTS_FN VEL_CLONES
#define PCA_PRODUCTS_NAME(name) name
#include "engine/PcaStartProducts.inc"
#undef PCA_PRODUCTS_FN
#undef PCA_PRODUCTS_NAME

namespace {
using Eigen::MatrixXd;
using Eigen::VectorXd;

/// Samples per block of X V handed to a thread (one panel of the products without AVX-512).
constexpr int32_t kRows = 384;
/// A cache line, in bytes and in doubles.
constexpr size_t kLineBytes = 64;
constexpr size_t kLineDoubles = kLineBytes / sizeof(double);
constexpr int32_t kMaxSteps = 12;
constexpr int32_t kExtra = 3;
constexpr int32_t kMaxBlock = 12;
/// Columns of a fresh block, and how many times the columns wanted X must have for it.
constexpr int32_t kFreshCols = 4;
constexpr int32_t kFreshRoom = 4;
/// The Rayleigh-Ritz space holds up to this many times the pairs wanted, then starts again from
/// its Ritz pairs.
constexpr int64_t kKeptBlocks = 4;
/// Relative residual of the dominant Ritz pair below which the block stops.
constexpr double kCloseEnough = 1e-9;
/// NIPALS' convergence bound on the change of the scores.
constexpr double kSettled = 1e-12;
/// Iterations short of NIPALS' limit within which its own start must settle to be replaced.
constexpr int32_t kIterMargin = 20;

/// Z (n x b) = X V over every sample. Each value is a sum over the columns in order, whichever
/// thread forms it.
void TimesV(const float* X, int32_t n, int32_t m, const MatrixXd& V, MatrixXd& Z)
{
    const int32_t b = static_cast<int32_t>(V.cols());
    Z.resize(n, b);
    const MatrixXd Vt = V.transpose();
    const int32_t blocks = (n + kRows - 1) / kRows;
    ParallelRange(static_cast<int64_t>(n) * m * b, blocks, [&](int32_t first, int32_t last) {
        const int32_t r0 = first * kRows, r1 = std::min(n, last * kRows);
        if (PcaFusedProducts())
            TimesVRowsFused(X, n, m, Vt.data(), b, r0, r1, Z.data());
        else if (PcaFmaProducts())
            TimesVRowsFma(X, n, m, Vt.data(), b, r0, r1, Z.data());
        else
            TimesVRows(X, n, m, Vt.data(), b, r0, r1, Z.data());
    });
}

/// G (m x b) = X' Z (rows of Z of left-out samples are zero). Each value is formed by one thread.
void TransTimes(const float* X, int32_t n, int32_t m, const MatrixXd& Z, MatrixXd& G)
{
    const int32_t b = static_cast<int32_t>(Z.cols());
    G.resize(m, b);
    // eight samples of each column side by side, so that a tile reads Z from one place; the
    // panels start on a cache line, so that no load of a tile is split across two
    const size_t full = Sz(n / 8 * 8), bs = Sz(b);
    std::vector<double> zpStore(full * bs + kLineDoubles);
    void* line = zpStore.data();
    size_t room = zpStore.size() * sizeof(double);
    double* const Zp = static_cast<double*>(std::align(kLineBytes, full * bs * sizeof(double), line, room));
    for (size_t c = 0; c < bs; ++c) {
        const double* z = Z.data() + c * Sz(n);
        for (size_t i = 0; i < full; i += 8)
            std::copy(z + i, z + i + 8, Zp + i * bs + 8 * c);
    }
    constexpr int32_t kCols = 24;
    const int32_t blocks = (m + kCols - 1) / kCols;
    ParallelRange(static_cast<int64_t>(n) * m * b, blocks, [&](int32_t first, int32_t last) {
        const int32_t j0 = first * kCols, j1 = std::min(m, last * kCols);
        if (PcaFusedProducts())
            TransTimesColumnsFused(X, n, m, Z.data(), Zp, b, j0, j1, G.data());
        else if (PcaFmaProducts())
            TransTimesColumnsFma(X, n, m, Z.data(), Zp, b, j0, j1, G.data());
        else
            TransTimesColumns(X, n, m, Z.data(), Zp, b, j0, j1, G.data());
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
    m_nextU.clear();
    m_deflated.clear();
}

void CPcaStart::SetDeflated(const std::vector<double>& g)
{
    m_nextU.clear();
    m_deflated.clear();
    if (static_cast<int64_t>(g.size()) == m_V.rows() && m_V.cols() > 0 &&
        std::all_of(g.begin(), g.end(), [](double v) { return std::isfinite(v); }))
        m_deflated = g;
}

bool CPcaStart::Apply(double* U, const float* X, int32_t n, int32_t m, int32_t A, const int32_t* codes,
                      int32_t leftOut, int32_t a, int32_t remaining, int32_t maxIter,
                      std::vector<double>* loadNum)
{
    // without the memory for the block, NIPALS starts as it always has
    try {
        return Settle(U, X, n, m, A, codes, leftOut, a, remaining, maxIter, loadNum);
    } catch (const std::bad_alloc&) {
        Reset();
        return false;
    }
}

bool CPcaStart::Settle(double* U, const float* X, int32_t n, int32_t m, int32_t A, const int32_t* codes,
                       int32_t leftOut, int32_t a, int32_t remaining, int32_t maxIter,
                       std::vector<double>* loadNum)
{
    int32_t nCal = 0;
    for (int32_t i = 0; i < n; ++i)
        if (codes[i] != leftOut)
            ++nCal;
    const int32_t b = std::min({std::max(remaining, 1) + kExtra, kMaxBlock, m, nCal});
    if (b < 1)
        return false;
    // the carried block, topped up with deterministic random directions; a fresh one is narrower
    // (its space grows by a block each step) where X has room for several
    if (m_V.rows() != m)
        m_V.resize(m, 0);
    if (m_V.cols() > b)
        m_V.conservativeResize(m, b);
    const bool fresh = m_V.cols() == 0;
    if (m_V.cols() < b) {
        const int32_t have = static_cast<int32_t>(m_V.cols());
        const int32_t width = fresh && m >= kFreshRoom * b ? std::min(b, kFreshCols) : b;
        MatrixXd V(m, width);
        V.leftCols(have) = m_V;
        std::mt19937 gen(20240u + m_seed++);
        std::normal_distribution<double> g(0.0, 1.0);
        for (int32_t c = have; c < width; ++c)
            for (int32_t k = 0; k < m; ++k)
                V(k, c) = g(gen);
        m_V = Orth(V);
    }
    // with the deflated X'u of the carried first direction, one more column
    if (static_cast<int32_t>(m_deflated.size()) == m && b < m && b < nCal) {
        MatrixXd V(m, m_V.cols() + 1);
        V.leftCols(m_V.cols()) = m_V;
        V.col(m_V.cols()) = Eigen::Map<const VectorXd>(m_deflated.data(), m);
        m_V = Orth(V);
    }
    m_deflated.clear();
    m_nextU.clear();
    // the Ritz pairs wanted: b from a fresh start, else one for each column of the block
    const int32_t want = fresh ? b : static_cast<int32_t>(m_V.cols());
    const int64_t space = std::min<int64_t>(kKeptBlocks * want, m);
    int32_t bb = 0;
    // Rayleigh-Ritz over every block of the steps so far (a block Krylov space): the same
    // products as power steps of the last block alone, with Ritz pairs at least as close
    MatrixXd Q, ZK, GK; // the blocks' directions (orthonormal), X times them, X' times those
    MatrixXd Z, G;      // X v and X'X v of the bb dominant Ritz directions
    VectorXd theta;
    double prevRes = 0.0;
    bool settled = false;
    for (int32_t step = 1; step <= kMaxSteps; ++step) {
        MatrixXd Zb, Gb;
        TimesV(X, n, m, m_V, Zb);
        if (nCal < n) {
            MatrixXd Zi = Zb;
            for (int32_t i = 0; i < n; ++i)
                if (codes[i] == leftOut)
                    Zi.row(i).setZero();
            TransTimes(X, n, m, Zi, Gb);
        } else {
            TransTimes(X, n, m, Zb, Gb);
        }
        const int64_t k0 = Q.cols(), kb = m_V.cols();
        Q.conservativeResize(m, k0 + kb);
        Q.rightCols(kb) = m_V;
        ZK.conservativeResize(n, k0 + kb);
        ZK.rightCols(kb) = Zb;
        GK.conservativeResize(m, k0 + kb);
        GK.rightCols(kb) = Gb;
        MatrixXd H = Q.transpose() * GK;
        H = 0.5 * (H + H.transpose());
        Eigen::SelfAdjointEigenSolver<MatrixXd> es(H);
        if (es.info() != Eigen::Success)
            break;
        // the dominant Ritz pairs, descending
        bb = static_cast<int32_t>(std::min<int64_t>(want, Q.cols()));
        const MatrixXd S = es.eigenvectors().rowwise().reverse().leftCols(bb);
        theta = es.eigenvalues().reverse().head(bb);
        const MatrixXd V = Q * S;
        G = GK * S;
        Z = ZK * S;
        if (!Finite(G) || !(theta(0) > 0.0))
            break;
        const double res = (G.col(0) - theta(0) * V.col(0)).norm() / theta(0);
        // settled: close enough for NIPALS to finish in a few iterations of its own (each far
        // cheaper than a step of the block), or no longer improving once small
        if (res < kCloseEnough || (step > 1 && res < 1e-8 && res > 0.5 * prevRes)) {
            m_V = V;
            settled = true;
            break;
        }
        prevRes = res;
        // a space at its bound starts again from the Ritz pairs, which the next block extends
        const int64_t bw = m_V.cols();
        if (Q.cols() + bw > space) {
            Q = V;
            ZK = Z;
            GK = G;
        }
        if (Q.cols() + bw > m) {
            // no room for a block beside them: a power step of the Ritz directions
            Q.resize(m, 0);
            ZK.resize(n, 0);
            GK.resize(m, 0);
            m_V = Orth(G);
            continue;
        }
        // the next block: what X'X adds to the Ritz directions, outside the space so far
        MatrixXd R = (G - V * theta.asDiagonal()).leftCols(std::min<int64_t>(bw, bb));
        for (int pass = 0; pass < 2; ++pass)
            R -= Q * (Q.transpose() * R);
        m_V = Orth(R);
        m_V -= Q * (Q.transpose() * m_V);
        m_V = Orth(m_V);
    }
    if (!settled) {
        Reset();
        return false;
    }
    // NIPALS from the given start, followed in the Ritz basis: when it would not settle well
    // within its iteration limit, it keeps that start (and so its own outcome)
    VectorXd d = VectorXd::Zero(bb);
    for (int32_t i = 0; i < n; ++i)
        if (codes[i] != leftOut)
            d += Z.row(i).transpose() * U[static_cast<size_t>(a - 1) + Sz(i) * Sz(A)];
    const bool keepStart = SettleIteration(d, theta, maxIter) > maxIter - kIterMargin;
    // the next component starts from the other directions, one power step further
    const VectorXd u = Z.col(0);
    const VectorXd g = G.col(0); // X'u over the included samples
    m_V = bb > 1 ? Orth(G.rightCols(bb - 1)) : MatrixXd(m, 0);
    if (bb > 1)
        m_nextU.assign(Z.col(1).data(), Z.col(1).data() + n);
    if (keepStart)
        return false;
    const double sign = d(0) < 0.0 ? -1.0 : 1.0;
    for (int32_t i = 0; i < n; ++i)
        U[static_cast<size_t>(a - 1) + Sz(i) * Sz(A)] = sign * u(i);
    if (loadNum) {
        loadNum->resize(Sz(m));
        for (int32_t k = 0; k < m; ++k)
            (*loadNum)[Sz(k)] = sign * g(k);
    }
    return true;
}
