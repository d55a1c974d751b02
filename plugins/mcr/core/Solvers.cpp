#include "plugins/mcr/core/Solvers.h"

#include "platform/matrt/Linalg.h"
#include "platform/matrt/Ops.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace mcr {

using matrt::Index;
using matrt::Matrix;

namespace {

// LS(P): the pseudo-inverse solution over the columns of A flagged in P, in index order.
Matrix PassiveSolve(const Matrix& A, const Matrix& b, const std::vector<bool>& P)
{
    std::vector<Index> cols;
    for (size_t k = 0; k < P.size(); ++k)
        if (P[k])
            cols.push_back(static_cast<Index>(k));
    if (cols.empty())
        return Matrix(0, 1);
    return matrt::Pinv(A.SelectCols(cols)) * b;
}

// coef(P) = sp: the entries of sp, in order, at the positions flagged in P.
void Scatter(Matrix& coef, const std::vector<bool>& P, const Matrix& sp)
{
    Index k = 0;
    for (size_t i = 0; i < P.size(); ++i)
        if (P[i])
            coef[static_cast<Index>(i)] = sp[k++];
}

bool MinBelowZero(const Matrix& sp)
{
    for (Index k = 0; k < sp.numel(); ++k)
        if (sp[k] < 0)
            return true;
    return false;
}

std::vector<bool> Positive(const Matrix& coef, double above)
{
    std::vector<bool> P(static_cast<size_t>(coef.numel()));
    for (Index k = 0; k < coef.numel(); ++k)
        P[static_cast<size_t>(k)] = coef[k] > above;
    return P;
}

// w = A'(b - A coef); the largest entry and its first position (NaN passed over).
void Gradient(const Matrix& A, const Matrix& b, const Matrix& coef, double& wmax, Index& ind)
{
    Matrix w = matrt::MulTN(A, b - A * coef);
    matrt::Extremum e = matrt::Max(w, 1);
    wmax = e.values.empty() ? std::numeric_limits<double>::quiet_NaN() : e.values[0];
    ind = e.positions.empty() ? 0 : e.positions[0];
}

NnlsResult SolveFrom(const Matrix& A, const Matrix& b, double tol, const std::optional<Matrix>& start,
                     const std::optional<NnlsLimits>& limits)
{
    const Index n = A.cols();
    const NnlsLimits lim = limits ? *limits : DefaultNnlsLimits(n);
    if (b.rows() != A.rows() || b.cols() != 1)
        throw matrt::Error("Matrix dimensions must agree.");
    NnlsResult out;
    Matrix& coef = out.coefficient;
    coef = start ? *start : Matrix(n, 1);
    if (coef.rows() != n || coef.cols() != 1)
        throw matrt::Error("Matrix dimensions must agree.");

    // Phase 1: re-solve on the positive entries of the start until the solve is non-negative.
    std::vector<bool> plog = Positive(coef, 0.0);
    Matrix sp = PassiveSolve(A, b, plog);
    Scatter(coef, plog, sp);
    while (MinBelowZero(sp)) {
        for (Index k = 0; k < n; ++k)
            if (coef[k] < 0)
                coef[k] = 0;
        plog = Positive(coef, 0.0);
        bool any = false;
        for (bool p : plog)
            any = any || p;
        if (!any) {
            sp = Matrix(0, 1);
            break;
        }
        sp = PassiveSolve(A, b, plog);
        Scatter(coef, plog, sp);
    }

    // Phase 2: free the variable of the largest gradient entry, one at a time.
    double wmax = 0;
    Index ind = 0;
    Gradient(A, b, coef, wmax, ind);
    auto anyActive = [&] {
        for (bool p : plog)
            if (!p)
                return true;
        return false;
    };
    Index passes = 0;
    while (wmax > tol && anyActive()) {
        if (++passes > lim.maxPasses) {
            out.converged = false;
            break;
        }
        plog[static_cast<size_t>(ind)] = true;
        sp = PassiveSolve(A, b, plog);
        Index interpolations = 0;
        while (MinBelowZero(sp)) {
            if (++interpolations > lim.maxInterpolations) {
                out.converged = false;
                break;
            }
            Matrix tsp(n, 1);
            Scatter(tsp, plog, sp);
            double alpha = std::numeric_limits<double>::infinity();
            bool found = false;
            for (Index k = 0; k < n; ++k) {
                if (coef[k] == 0)
                    continue;
                double rat = coef[k] / (coef[k] - tsp[k]);
                if (rat > 0 && (!found || rat < alpha)) {
                    alpha = rat;
                    found = true;
                }
            }
            if (!found)
                break;
            for (Index k = 0; k < n; ++k)
                coef[k] = coef[k] + alpha * (tsp[k] - coef[k]);
            plog = Positive(coef, tol);
            sp = PassiveSolve(A, b, plog);
        }
        if (!out.converged)
            break;
        Scatter(coef, plog, sp);
        Gradient(A, b, coef, wmax, ind);
        if (plog[static_cast<size_t>(ind)])
            wmax = 0;
    }
    return out;
}

// The classical active-set method from zero: the step towards a passive solution with negative
// entries stops at the first passive variable that reaches 0 (a step of at most 1), and the
// variables left at 0 or below are held at 0. Used when the method above cycles.
NnlsResult LawsonHanson(const Matrix& A, const Matrix& b, double tol, const NnlsLimits& lim)
{
    const Index n = A.cols();
    NnlsResult out;
    Matrix& x = out.coefficient;
    x = Matrix(n, 1);
    std::vector<bool> P(static_cast<size_t>(n), false);
    for (Index passes = 0;; ++passes) {
        const Matrix w = matrt::MulTN(A, b - A * x);
        Index ind = -1;
        for (Index k = 0; k < n; ++k)
            if (!P[static_cast<size_t>(k)] && w[k] > tol && (ind < 0 || w[k] > w[ind]))
                ind = k;
        if (ind < 0)
            return out;
        if (passes >= lim.maxPasses) {
            out.converged = false;
            return out;
        }
        const std::vector<bool> before = P;
        P[static_cast<size_t>(ind)] = true;
        for (Index steps = 0;; ++steps) {
            Matrix z(n, 1);
            Scatter(z, P, PassiveSolve(A, b, P));
            double alpha = 1.0;
            bool negative = false;
            for (Index k = 0; k < n; ++k)
                if (P[static_cast<size_t>(k)] && z[k] <= 0) {
                    negative = true;
                    const double d = x[k] - z[k];
                    alpha = std::min(alpha, d > 0 ? x[k] / d : 0.0);
                }
            if (!negative) {
                x = z;
                break;
            }
            if (steps >= lim.maxInterpolations) {
                out.converged = false;
                return out;
            }
            for (Index k = 0; k < n; ++k)
                if (P[static_cast<size_t>(k)]) {
                    x[k] += alpha * (z[k] - x[k]);
                    if (x[k] <= tol) {
                        x[k] = 0;
                        P[static_cast<size_t>(k)] = false;
                    }
                }
            // The freed variable could not grow and nothing else moved: no step lowers the
            // residual any more.
            if (alpha == 0 && P == before)
                return out;
        }
    }
}

} // namespace

NnlsResult vfnnlsnan(const Matrix& A, const Matrix& b, double tol, const std::optional<Matrix>& start,
                     const std::optional<NnlsLimits>& limits)
{
    NnlsResult out = SolveFrom(A, b, tol, start, limits);
    // A start (a negative entry kept from an earlier solve, say) can make the active set cycle;
    // such a solve is made again from zero, and when that cycles too, by the classical method.
    if (!out.converged && start)
        out = SolveFrom(A, b, tol, std::nullopt, limits);
    if (!out.converged)
        out = LawsonHanson(A, b, tol, limits ? *limits : DefaultNnlsLimits(A.cols()));
    return out;
}

Matrix vunimodal(Matrix spec)
{
    const Index m = spec.rows();
    const Index n = spec.cols();
    matrt::Extremum peaks = matrt::Max(spec, 2);
    for (Index i = 0; i < m; ++i) {
        const double maxVal = peaks.values[i];
        const Index maxInd = peaks.positions[static_cast<size_t>(i)];
        double rmax = maxVal;
        for (Index c = maxInd - 1; c >= 0; --c) {
            if (spec(i, c) > rmax)
                spec(i, c) = spec(i, c + 1);
            rmax = spec(i, c);
        }
        rmax = maxVal;
        for (Index c = maxInd + 1; c < n; ++c) {
            if (spec(i, c) > rmax)
                spec(i, c) = spec(i, c - 1);
            rmax = spec(i, c);
        }
    }
    return spec;
}

Matrix normalize(const Matrix& v)
{
    Matrix nv(v.rows(), v.cols());
    for (Index i = 0; i < v.rows(); ++i) {
        double s = 0.0;
        for (Index j = 0; j < v.cols(); ++j)
            s += v(i, j) * v(i, j);
        const double t = std::pow(s, 0.5);
        if (t != 0)
            for (Index j = 0; j < v.cols(); ++j)
                nv(i, j) = v(i, j) / t;
    }
    return nv;
}

} // namespace mcr
