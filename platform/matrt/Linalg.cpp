/*
 * Factors and solves dense matrices by passing the Eigen matrix inside Matrix to Eigen's
 * decompositions and wrapping what comes back. Svd is the shared core: it rejects non-finite
 * input, factors, tests that the factors rebuild the input, and only then settles the signs. Pinv
 * and the non-vector case of Norm2 use its economy form and so pass on its errors, whereas Solve
 * and Det go straight to LU or QR without a check for NaN or infinity.
 */
#include "platform/matrt/Linalg.h"

#include <Eigen/Dense>
#include <Eigen/SVD>

#include <algorithm>
#include <cmath>
#include <limits>

namespace matrt {

namespace {

void CheckFinite(const Matrix& a, const char* what)
{
    if (!a.eig().allFinite())
        throw Error(std::string("Input to ") + what + " must not contain NaN or Inf.");
}

Index LargestAbsRow(const Eigen::MatrixXd& m, Index col)
{
    Index best = 0;
    // Starting below zero lets row 0 win in an all-zero column, and the strict comparison keeps
    // the first row on a tie: -3, 3 gives row 0.
    double bestAbs = -1.0;
    for (Index r = 0; r < m.rows(); ++r) {
        double v = std::fabs(m(r, col));
        if (v > bestAbs) {
            bestAbs = v;
            best = r;
        }
    }
    return best;
}

void FixSigns(Eigen::MatrixXd& U, Eigen::MatrixXd& V, Index k)
{
    for (Index c = 0; c < k; ++c) {
        if (U.rows() == 0)
            break;
        // The two columns must flip together, because negating just one would negate that term of
        // U * S * V'. A U column (0.6, -0.8) peaks at row 1, so it becomes (-0.6, 0.8) and its V
        // column is negated too.
        if (U(LargestAbsRow(U, c), c) < 0.0) {
            U.col(c) *= -1.0;
            V.col(c) *= -1.0;
        }
    }
    // Columns from k on have no singular value, so each can flip alone. A full 3 x 2 decomposition
    // has one, column 2 of U; an economy one has none.
    for (Index c = k; c < U.cols(); ++c)
        if (U(LargestAbsRow(U, c), c) < 0.0)
            U.col(c) *= -1.0;
    for (Index c = k; c < V.cols(); ++c)
        if (V(LargestAbsRow(V, c), c) < 0.0)
            V.col(c) *= -1.0;
}

/// Whether U S V' (the first k columns of U and V) gives a back to within the rounding its size
/// allows.
bool Reproduces(const Eigen::MatrixXd& a, const Eigen::MatrixXd& U, const Eigen::MatrixXd& s,
                const Eigen::MatrixXd& V, Index k)
{
    const double norm = a.norm();
    // The test below is relative to the size of a, so a zero matrix has no scale to test against
    // and is accepted.
    if (!(norm > 0.0))
        return true;
    const Eigen::MatrixXd back = U.leftCols(k) * s.col(0).head(k).asDiagonal() * V.leftCols(k).transpose();
    // The bound grows with the larger dimension: 200 x 50 allows a relative error of 100 * 200 *
    // eps, about 4.4e-12.
    const double tol =
        100.0 * std::numeric_limits<double>::epsilon() * static_cast<double>(std::max(a.rows(), a.cols()));
    return (a - back).norm() <= tol * norm;
}

} // namespace

Matrix SvdResult::S(bool full) const
{
    Index k = s.numel();
    // The constructor fills with zeros, so only the diagonal needs writing.
    Matrix out = full ? Matrix(U.rows(), V.rows()) : Matrix(k, k);
    for (Index i = 0; i < k; ++i)
        out(i, i) = s[i];
    return out;
}

SvdResult Svd(const Matrix& a, SvdKind kind)
{
    CheckFinite(a, "SVD");
    const Index m = a.rows();
    const Index n = a.cols();
    const Index k = std::min(m, n);
    const bool full = kind == SvdKind::Full;
    SvdResult out;
    // Without singular values the full form still needs square orthogonal factors, hence the
    // identities: a 3 x 0 input gives a 3 x 3 U, a 0 x 0 V and a 0 x 1 s.
    if (k == 0) {
        out.U = full ? Matrix(Eigen::MatrixXd::Identity(m, m)) : Matrix(m, 0);
        out.V = full ? Matrix(Eigen::MatrixXd::Identity(n, n)) : Matrix(n, 0);
        out.s = Matrix(0, 1);
        return out;
    }
    unsigned opts =
        full ? (Eigen::ComputeFullU | Eigen::ComputeFullV) : (Eigen::ComputeThinU | Eigen::ComputeThinV);
    Eigen::MatrixXd U, V, s;
    // Generic because the two solvers are different types. Each call overwrites U, V and s
    // together, so factors of the two solvers never mix.
    const auto take = [&](const auto& svd) {
        if (svd.info() != Eigen::Success)
            throw Error("SVD did not converge.");
        U = svd.matrixU();
        V = svd.matrixV();
        s = svd.singularValues();
    };
    take(Eigen::BDCSVD<Eigen::MatrixXd>(a.eig(), opts));
    // The divide-and-conquer solver can return factors that do not reproduce some sparse matrices;
    // the one-sided Jacobi solver, slower but sound, then gives the decomposition.
    if (!Reproduces(a.eig(), U, s, V, k))
        take(Eigen::JacobiSVD<Eigen::MatrixXd>(a.eig(), opts));
    FixSigns(U, V, k);
    out.U = Matrix(std::move(U));
    out.V = Matrix(std::move(V));
    out.s = Matrix(std::move(s));
    return out;
}

double PinvTolerance(const Matrix& a, const SvdResult& economy)
{
    double smax = economy.s.numel() > 0 ? economy.s[0] : 0.0;
    return static_cast<double>(std::max(a.rows(), a.cols())) * smax * kEps;
}

Matrix Pinv(const Matrix& a)
{
    if (a.empty())
        return Matrix(a.cols(), a.rows());
    SvdResult svd = Svd(a, SvdKind::Economy);
    double tol = PinvTolerance(a, svd);
    // The values are non-increasing, so the first one at or below tol ends the count. Those kept
    // are above a non-negative tol, so the inverse below does not divide by zero.
    Index r = 0;
    while (r < svd.s.numel() && svd.s[r] > tol)
        ++r;
    Eigen::MatrixXd Vr = svd.V.eig().leftCols(r);
    Eigen::MatrixXd Ur = svd.U.eig().leftCols(r);
    Eigen::VectorXd inv = svd.s.eig().col(0).head(r).cwiseInverse();
    return Matrix(Eigen::MatrixXd(Vr * inv.asDiagonal() * Ur.transpose()));
}

Matrix Solve(const Matrix& a, const Matrix& b)
{
    if (a.rows() != b.rows())
        throw Error("Matrix dimensions must agree.");
    if (a.empty() || b.cols() == 0)
        return Matrix(a.cols(), b.cols());
    if (a.rows() == a.cols()) {
        Eigen::PartialPivLU<Eigen::MatrixXd> lu(a.eig());
        return Matrix(Eigen::MatrixXd(lu.solve(b.eig())));
    }
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a.eig());
    return Matrix(Eigen::MatrixXd(qr.solve(b.eig())));
}

double Det(const Matrix& a)
{
    if (a.rows() != a.cols())
        throw Error("Matrix must be square.");
    if (a.empty())
        return 1.0;
    return Eigen::PartialPivLU<Eigen::MatrixXd>(a.eig()).determinant();
}

double Norm2(const Matrix& a)
{
    if (a.empty())
        return 0.0;
    // A vector skips the decomposition, so a NaN in it gives NaN here, while in a larger matrix it
    // makes Svd throw.
    if (a.isVector()) {
        double s = 0.0;
        for (Index k = 0; k < a.numel(); ++k)
            s += a[k] * a[k];
        return std::sqrt(s);
    }
    return Svd(a, SvdKind::Economy).s[0];
}

} // namespace matrt
