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

/// Samples per block of X V handed to a thread.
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

/// Eight doubles; every operation is the scalar one lane by lane (wider registers where the
/// processor has them, pairs or quarters of them elsewhere).
typedef double V8d __attribute__((vector_size(64)));
typedef float V8f __attribute__((vector_size(32)));
typedef float V8fu __attribute__((vector_size(32), aligned(4), may_alias));
typedef double V8du __attribute__((vector_size(64), aligned(8), may_alias));

/// Eight floats from x as doubles.
#define VEL_LOAD8(x) __builtin_convertvector(*reinterpret_cast<const V8fu*>(x), V8d)
/// Inlined into each build of its caller.
#define VEL_INLINE inline __attribute__((always_inline))

/// Samples of one register tile of the products, and the columns of V in it.
constexpr int32_t kTile = 32;
constexpr int32_t kTileCols = 6;
/// Columns of Z in a register tile of X'Z.
constexpr int32_t kTransCols = 8;

/// Z(r0 .. r0 + kTile - 1, c0 .. c0 + NC - 1) = the rows r0.. of X times the columns c0.. of V,
/// each sum over the columns of X in order (Vt: V by rows, m x b).
template <int NC>
VEL_INLINE void TimesVTile(const float* X, size_t n, int32_t m, const double* Vt, int32_t b, int32_t c0,
                           size_t r0, double* Z)
{
    constexpr int R = kTile / 8;
    V8d acc[R][NC] = {};
    for (int32_t j = 0; j < m; ++j) {
        const float* x = X + Sz(j) * n + r0;
        const double* v = Vt + Sz(j) * Sz(b) + Sz(c0);
        // the next tile's samples of this column, ahead of their use
        __builtin_prefetch(x + kTile);
        __builtin_prefetch(x + kTile + 16);
        V8d xv[R];
        for (int r = 0; r < R; ++r)
            xv[r] = VEL_LOAD8(x + 8 * r);
        for (int c = 0; c < NC; ++c) {
            const double vc = v[c];
            for (int r = 0; r < R; ++r)
                acc[r][c] = acc[r][c] + xv[r] * vc;
        }
    }
    for (int c = 0; c < NC; ++c)
        for (int r = 0; r < R; ++r)
            *reinterpret_cast<V8du*>(Z + Sz(c0 + c) * n + r0 + Sz(8 * r)) = acc[r][c];
}

/// Z (n x b) = X V for the samples r0 .. r1 - 1: whole tiles in registers, the rest sample by
/// sample with the same sums.
VEL_CLONES void TimesVRows(const float* X, int32_t n, int32_t m, const double* Vt, int32_t b, int32_t r0,
                           int32_t r1, double* Z)
{
    const size_t ns = Sz(n);
    int32_t r = r0;
    for (; r + kTile <= r1; r += kTile)
        for (int32_t c0 = 0; c0 < b; c0 += kTileCols) {
            switch (std::min(kTileCols, b - c0)) {
            case 1:
                TimesVTile<1>(X, ns, m, Vt, b, c0, Sz(r), Z);
                break;
            case 2:
                TimesVTile<2>(X, ns, m, Vt, b, c0, Sz(r), Z);
                break;
            case 3:
                TimesVTile<3>(X, ns, m, Vt, b, c0, Sz(r), Z);
                break;
            case 4:
                TimesVTile<4>(X, ns, m, Vt, b, c0, Sz(r), Z);
                break;
            case 5:
                TimesVTile<5>(X, ns, m, Vt, b, c0, Sz(r), Z);
                break;
            default:
                TimesVTile<6>(X, ns, m, Vt, b, c0, Sz(r), Z);
                break;
            }
        }
    for (; r < r1; ++r)
        for (int32_t c = 0; c < b; ++c) {
            double s = 0.0;
            for (int32_t j = 0; j < m; ++j)
                s = s + static_cast<double>(X[Sz(j) * ns + Sz(r)]) * Vt[Sz(j) * Sz(b) + Sz(c)];
            Z[Sz(c) * ns + Sz(r)] = s;
        }
}

/// The sum of the eight lanes in order.
VEL_INLINE double LaneSum(const V8d& v)
{
    double s = 0.0;
    for (int l = 0; l < 8; ++l)
        s += v[l];
    return s;
}

/// G(j .. j + NJ - 1, c0 .. c0 + NC - 1) = those columns of X times the columns c0.. of Z: the
/// samples in eight lanes by their index modulo 8, the lanes then added in order.
template <int NJ, int NC>
VEL_INLINE void TransTile(const float* X, size_t n, int32_t j, const double* Z, int32_t c0, double* G,
                          size_t m)
{
    V8d acc[NJ][NC] = {};
    const size_t full = n / 8 * 8;
    for (size_t i = 0; i < full; i += 8) {
        V8d xv[NJ];
        for (int q = 0; q < NJ; ++q)
            xv[q] = VEL_LOAD8(X + Sz(j + q) * n + i);
        for (int c = 0; c < NC; ++c) {
            const V8d z = *reinterpret_cast<const V8du*>(Z + Sz(c0 + c) * n + i);
            for (int q = 0; q < NJ; ++q)
                acc[q][c] = acc[q][c] + xv[q] * z;
        }
    }
    for (size_t i = full; i < n; ++i)
        for (int q = 0; q < NJ; ++q)
            for (int c = 0; c < NC; ++c)
                acc[q][c][i - full] =
                    acc[q][c][i - full] + static_cast<double>(X[Sz(j + q) * n + i]) * Z[Sz(c0 + c) * n + i];
    for (int q = 0; q < NJ; ++q)
        for (int c = 0; c < NC; ++c)
            G[Sz(c0 + c) * m + Sz(j + q)] = LaneSum(acc[q][c]);
}

template <int NJ>
VEL_INLINE void TransColumns(const float* X, size_t n, int32_t j, const double* Z, int32_t b, double* G,
                             size_t m)
{
    for (int32_t c0 = 0; c0 < b; c0 += kTransCols) {
        switch (std::min(kTransCols, b - c0)) {
        case 1:
            TransTile<NJ, 1>(X, n, j, Z, c0, G, m);
            break;
        case 2:
            TransTile<NJ, 2>(X, n, j, Z, c0, G, m);
            break;
        case 3:
            TransTile<NJ, 3>(X, n, j, Z, c0, G, m);
            break;
        case 4:
            TransTile<NJ, 4>(X, n, j, Z, c0, G, m);
            break;
        case 5:
            TransTile<NJ, 5>(X, n, j, Z, c0, G, m);
            break;
        case 6:
            TransTile<NJ, 6>(X, n, j, Z, c0, G, m);
            break;
        case 7:
            TransTile<NJ, 7>(X, n, j, Z, c0, G, m);
            break;
        default:
            TransTile<NJ, 8>(X, n, j, Z, c0, G, m);
            break;
        }
    }
}

/// G (m x b) = X' Z for the columns j0 .. j1 - 1 of X, three at a time.
VEL_CLONES void TransTimesColumns(const float* X, int32_t n, int32_t m, const double* Z, int32_t b,
                                  int32_t j0, int32_t j1, double* G)
{
    int32_t j = j0;
    for (; j + 3 <= j1; j += 3)
        TransColumns<3>(X, Sz(n), j, Z, b, G, Sz(m));
    for (; j < j1; ++j)
        TransColumns<1>(X, Sz(n), j, Z, b, G, Sz(m));
}

/// Z (n x b) = X V over every sample. Each value is a sum over the columns in order, whichever
/// thread forms it.
void TimesV(const float* X, int32_t n, int32_t m, const MatrixXd& V, MatrixXd& Z)
{
    const int32_t b = static_cast<int32_t>(V.cols());
    Z.resize(n, b);
    const MatrixXd Vt = V.transpose();
    const int32_t blocks = (n + kRows - 1) / kRows;
    ParallelRange(static_cast<int64_t>(n) * m * b, blocks, [&](int32_t first, int32_t last) {
        TimesVRows(X, n, m, Vt.data(), b, first * kRows, std::min(n, last * kRows), Z.data());
    });
}

/// G (m x b) = X' Z (rows of Z of left-out samples are zero). Each value is formed by one thread.
void TransTimes(const float* X, int32_t n, int32_t m, const MatrixXd& Z, MatrixXd& G)
{
    const int32_t b = static_cast<int32_t>(Z.cols());
    G.resize(m, b);
    constexpr int32_t kCols = 24;
    const int32_t blocks = (m + kCols - 1) / kCols;
    ParallelRange(static_cast<int64_t>(n) * m * b, blocks, [&](int32_t first, int32_t last) {
        TransTimesColumns(X, n, m, Z.data(), b, first * kCols, std::min(m, last * kCols), G.data());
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
    const VectorXd g = G.col(0); // X'u over the included samples
    m_V = b > 1 ? Orth(G.rightCols(b - 1)) : MatrixXd(m, 0);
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
