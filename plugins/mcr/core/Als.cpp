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
    Matrix C, S;
    if (concGuess) {
        C = conc0;
        spec0 = nnS ? SpecNonNeg(X, C, tolThreshold, nullptr) : matrt::Pinv(C) * X;
        S = normalize(spec0);
    } else {
        S = normalize(spec0);
        conc0 = nnC ? ConcNonNeg(X, S, tolThreshold, nullptr) : X * matrt::Pinv(S);
        C = conc0;
    }

    for (int ctn = 0; ctn < kAlsMaxPasses;) {
        C = nnC ? ConcNonNeg(X, S, tolThreshold, &C) : X * matrt::Pinv(S);
        if (closed) {
            Matrix f = matrt::Sum(C, 2);
            for (Index i = 0; i < m; ++i) {
                const double fi = f[i] == 0 ? matrt::kEps : f[i];
                for (Index k = 0; k < nf; ++k)
                    C(i, k) = C(i, k) / fi;
            }
        }
        if (unimCon == 1)
            C = matrt::Transpose(vunimodal(matrt::Transpose(C)));
        S = nnS ? SpecNonNeg(X, C, tolThreshold, &S) : matrt::Pinv(C) * X;
        // Closed concentrations fix the scale, and the spectra carry the intensities.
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
