#include "plugins/mcr/core/Als.h"

#include "plugins/mcr/core/Solvers.h"

#include "platform/matrt/Linalg.h"
#include "platform/matrt/Ops.h"

#include <algorithm>
#include <cmath>

namespace mcr {

using matrt::Index;
using matrt::Matrix;

namespace {

Matrix Solved(const Matrix& A, const Matrix& b, double tol, const std::optional<Matrix>& start)
{
    NnlsResult r = vfnnlsnan(A, b, tol, start);
    if (!r.converged)
        throw NotConverged("Non-negative least squares did not converge.");
    return r.coefficient;
}

// (Cn): row i of C is the non-negative solution of S' c ~ X(i, :)'; started from row i of
// `start` when given.
Matrix ConcNonNeg(const Matrix& X, const Matrix& S, double tol, const Matrix* start)
{
    const Matrix St = matrt::Transpose(S);
    Matrix C(X.rows(), S.rows());
    for (Index i = 0; i < X.rows(); ++i) {
        std::optional<Matrix> s0;
        if (start)
            s0 = matrt::Transpose(start->RowAt(i));
        C.SetRow(i, Solved(St, matrt::Transpose(X.RowAt(i)), tol, s0));
    }
    return C;
}

// (Sn): column j of S is the non-negative solution of C s ~ X(:, j).
Matrix SpecNonNeg(const Matrix& X, const Matrix& C, double tol, const Matrix* start)
{
    Matrix S(C.cols(), X.cols());
    for (Index j = 0; j < X.cols(); ++j) {
        std::optional<Matrix> s0;
        if (start)
            s0 = start->Col(j);
        S.SetCol(j, Solved(C, X.Col(j), tol, s0));
    }
    return S;
}

Matrix AtLeastZero(Matrix m)
{
    for (Index k = 0; k < m.numel(); ++k)
        m[k] = std::max(m[k], 0.0);
    return m;
}

// Under closure, row i of C: the least-squares solution of S' c ~ x = X(i, :)' whose entries sum
// to 1, non-negative when `nonNeg`. With M = S' - x 1' and g > 0, any u = t c (1' c = 1) gives
// |M u|^2 + g^2 (1' u - 1)^2 = t^2 |S' c - x|^2 + g^2 (t - 1)^2, least at t = g^2 / (g^2 + |S' c - x|^2)
// with the value g^2 |S' c - x|^2 / (g^2 + |S' c - x|^2), which grows with |S' c - x|; a u with
// 1' u = 0 gives at least g^2. So the (non-negative) least-squares u of [M; g 1'] u ~ [0; g],
// divided by its sum, is the closed solution. g = |x| keeps that sum between 1/2 and 1 wherever
// the fit is no worse than zero. Started from row i of `start` when given.
Matrix ConcClosed(const Matrix& X, const Matrix& S, bool nonNeg, double tol, const Matrix* start)
{
    const Index nf = S.rows();
    const Index p = S.cols();
    Matrix C(X.rows(), nf);
    Matrix A(p + 1, nf);
    Matrix b(p + 1, 1);
    for (Index i = 0; i < X.rows(); ++i) {
        const Matrix x = X.RowAt(i);
        const double g = matrt::Norm2(x);
        for (Index k = 0; k < nf; ++k) {
            for (Index j = 0; j < p; ++j)
                A(j, k) = S(k, j) - x[j];
            A(p, k) = g;
        }
        b[p] = g;
        Matrix u;
        if (nonNeg) {
            std::optional<Matrix> s0;
            if (start)
                s0 = matrt::Transpose(start->RowAt(i));
            u = Solved(A, b, tol, s0);
        } else {
            u = matrt::Pinv(A) * b;
        }
        const double t = matrt::SumAll(u);
        if (!(t > 0) || !std::isfinite(t))
            throw matrt::Error("A closed concentration row could not be solved");
        for (Index k = 0; k < nf; ++k)
            C(i, k) = u[k] / t;
    }
    return C;
}

double SumSquaredDifference(const Matrix& a, const Matrix& b)
{
    return matrt::SumAll(matrt::Square(a - b));
}

} // namespace

AlsResult valsnan(const Matrix& X, Matrix conc0, Matrix spec0, double concCon, double specCon, double closCon,
                  double unimCon)
{
    const Index m = X.rows();
    const Index p = X.cols();
    Index nf = 0;
    bool concGuess = false;
    if (!conc0.empty()) {
        nf = conc0.cols();
        spec0 = Matrix(nf, p);
        concGuess = true;
    } else if (spec0.empty()) {
        throw matrt::Error("There must be an initial guess");
    } else {
        nf = spec0.rows();
        conc0 = Matrix(m, nf);
    }

    // Tolerance of the non-negative solves: max(m, p) times the largest column sum of |X|
    // (the row sum for a single row) times eps.
    Matrix absSums = matrt::Sum(matrt::Abs(X));
    const double s = matrt::MaxAll(absSums);
    const double tolThreshold = (static_cast<double>(std::max(m, p)) * s) * matrt::kEps;

    const bool nnC = concCon != 0;
    const bool nnS = specCon != 0;
    const bool closed = closCon == 1;
    // A non-negative solve keeps its start's values where it frees no entry, so a negative one
    // (the noise of a measured guess) would stay in the result pass after pass: each starts from
    // the previous factor with its negative values at 0.
    // Under closure the concentrations fix the scale: the start keeps its own, and every
    // concentration row is solved with its sum held at 1.
    const auto concentrations = [&](const Matrix& spectra, const Matrix* previous) {
        const Matrix start = previous && nnC ? AtLeastZero(*previous) : Matrix();
        const Matrix* s0 = previous && nnC ? &start : nullptr;
        if (closed)
            return ConcClosed(X, spectra, nnC, tolThreshold, s0);
        return nnC ? ConcNonNeg(X, spectra, tolThreshold, s0) : X * matrt::Pinv(spectra);
    };
    Matrix C, S;
    if (concGuess) {
        C = conc0;
        spec0 = nnS ? SpecNonNeg(X, C, tolThreshold, nullptr) : matrt::Pinv(C) * X;
        S = closed ? spec0 : normalize(spec0);
    } else {
        S = closed ? spec0 : normalize(spec0);
        conc0 = concentrations(S, nullptr);
        C = conc0;
    }

    for (int ctn = 0; ctn < kAlsMaxPasses;) {
        C = concentrations(S, &C);
        if (unimCon == 1)
            C = matrt::Transpose(vunimodal(matrt::Transpose(C)));
        if (nnS) {
            const Matrix start = AtLeastZero(S);
            S = SpecNonNeg(X, C, tolThreshold, &start);
        } else {
            S = matrt::Pinv(C) * X;
        }
        // Closed concentrations leave the intensities to the spectra.
        if (!closed)
            S = normalize(S);
        ++ctn;

        double dS = 0.0;
        double dC = 0.0;
        for (Index k = 0; k < nf; ++k) {
            dS += matrt::Norm2(spec0.RowAt(k));
            dC += matrt::Norm2(conc0.Col(k));
        }
        const double sRes = std::sqrt(SumSquaredDifference(S, spec0) / static_cast<double>(nf) / dS);
        const double cRes = std::sqrt(SumSquaredDifference(C, conc0) / static_cast<double>(nf) / dC);
        if (sRes < kAlsTolerance && cRes < kAlsTolerance)
            break;
        conc0 = C;
        spec0 = S;
    }
    return {C, S};
}

} // namespace mcr
