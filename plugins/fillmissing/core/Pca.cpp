/*
 * Centres data, decomposes it into principal components, rebuilds it from the leading ones and
 * picks how many to keep. The choice starts in vpcaoptimala, which gets eigenvalues from the
 * supplied PCA function and hands them to ChooseComponents; that turns them into a cumulative
 * curve and asks vmodifiedhubert where the curve flattens. PcaReconstruction stands apart from
 * that path and repeats the decomposition in the cheaper orientation. No state is shared between
 * calls. Curve positions and component counts start at 1, while matrix and vector subscripts start
 * at 0.
 */
#include "plugins/fillmissing/core/Pca.h"

#include "platform/matrt/Linalg.h"
#include "platform/matrt/Ops.h"

#include <algorithm>
#include <cmath>

namespace fillmiss {

using matrt::Index;
using matrt::Matrix;

Centred vcentering(const Matrix& x)
{
    Centred out;
    out.mx = matrt::Mean(x);
    out.xcent = Matrix(x.rows(), x.cols());
    // With one row Mean gives a single value, so each column subtracts mx[0]; indexing it by
    // column would run past its end.
    const bool singleRow = x.rows() == 1;
    for (Index c = 0; c < x.cols(); ++c)
        for (Index r = 0; r < x.rows(); ++r)
            out.xcent(r, c) = x(r, c) - (singleRow ? out.mx[0] : out.mx[c]);
    return out;
}

PcaResult vpca(const Matrix& data, Index A, double cent)
{
    if (data.empty())
        return {Matrix::Scalar(0), Matrix::Scalar(0), Matrix::Scalar(0), Matrix::Scalar(0)};
    const Index xrows = data.rows();
    Matrix cdata = cent == 1 ? vcentering(data).xcent : data;
    Matrix covariance = matrt::MulTN(cdata, cdata);
    // A single row keeps the undivided cross-product, since rows - 1 would be 0.
    if (xrows > 1)
        covariance = covariance / static_cast<double>(xrows - 1);
    matrt::SvdResult svd = matrt::Svd(covariance, matrt::SvdKind::Full);
    Matrix scores = cdata * svd.U;

    PcaResult out;
    out.scoresA = scores.LeftCols(A);
    out.loadingsA = svd.U.LeftCols(A);
    out.lambda = svd.s;
    // What the first A components leave over, squared here and then summed along each row, so
    // resid has one value per sample.
    Matrix resid = matrt::Square(cdata - matrt::MulNT(out.scoresA, out.loadingsA));
    out.resid = matrt::Sum(resid, 2);
    return out;
}

Matrix PcaReconstruction(const Matrix& data, Index A, double cent)
{
    if (A < 0 || A > data.cols())
        throw matrt::Error("Index exceeds matrix dimensions.");
    Matrix cdata = cent == 1 ? vcentering(data).xcent : data;
    if (data.empty())
        return cdata;
    // With more rows than columns the cols x cols product is the smaller one and its vectors are
    // loadings: the data is projected from the right. Otherwise the rows x rows product gives
    // vectors on the sample side and the projection is from the left. A 100 x 5 matrix thus needs
    // a 5 x 5 decomposition, and a 5 x 100 matrix does too.
    if (data.rows() > data.cols()) {
        const Matrix L = matrt::Svd(matrt::MulTN(cdata, cdata), matrt::SvdKind::Full).U.LeftCols(A);
        return cdata * L * matrt::Transpose(L);
    }
    const Matrix U = matrt::Svd(matrt::MulNT(cdata, cdata), matrt::SvdKind::Full).U;
    // A may go up to cols, but U has only as many columns as the data has rows, so A is capped
    // here.
    const Matrix UA = U.LeftCols(std::min(A, U.cols()));
    return UA * matrt::MulTN(UA, cdata);
}

// Works in three passes: small steps (f1), steps small against those (f3), then a candidate moved
// back to the earliest small step within tol of its height. For 0.5, 0.8, 0.85, 0.88, 0.9 the
// steps are 0.3, 0.05, 0.03, 0.02; f1 is 2, 3, 4, the limit about 0.049, f3 is 3, 4, the candidate
// 3. Point 2 (0.8) reaches 0.85 - 0.1, so cnum is 2.
PlateauResult vmodifiedhubert(const std::vector<double>& mhvec, double eta, double tol)
{
    PlateauResult out;
    const Index n = static_cast<Index>(mhvec.size());
    auto point = [&](Index k) { return mhvec[static_cast<size_t>(k - 1)]; };
    std::vector<double> slope;
    for (Index k = 1; k < n; ++k)
        slope.push_back(point(k + 1) - point(k));
    auto step = [&](Index k) { return slope[static_cast<size_t>(k - 1)]; };

    for (Index k = 1; k < n; ++k)
        if (step(k) < eta)
            out.f1.push_back(k);

    if (!out.f1.empty()) {
        double mns = 0.0;
        for (Index k : out.f1)
            mns += step(k);
        mns /= static_cast<double>(out.f1.size());
        double var = 0.0;
        for (Index k : out.f1)
            var += (step(k) - mns) * (step(k) - mns);
        // One small step has no spread. Its limit is then the step itself, the strict comparison
        // below fails and f3 stays empty, which leads to the f1 fallback.
        double sd = out.f1.size() > 1 ? std::sqrt(var / static_cast<double>(out.f1.size() - 1)) : 0.0;
        for (Index k = 1; k < n; ++k)
            if (step(k) < mns + 1.0 * sd)
                out.f3.push_back(k);
    }

    // Maximal runs of consecutive indices of f3; runs of a single index drop out.
    std::vector<std::vector<Index>> runs;
    for (Index k : out.f3) {
        if (runs.empty() || k - runs.back().back() > 1)
            runs.emplace_back();
        runs.back().push_back(k);
    }
    std::vector<const std::vector<Index>*> kept;
    for (const auto& r : runs)
        if (r.size() > 1)
            kept.push_back(&r);

    std::optional<Index> cnum;
    if (kept.size() == 1) {
        cnum = kept[0]->front();
    } else if (kept.size() > 1) {
        const auto& r1 = *kept[0];
        const auto& r2 = *kept[1];
        // A first run of just two steps counts as a pause, not the plateau, if the curve has
        // climbed by more than tol when the second run starts.
        if (r1.size() < 3 && r2.size() > 1 && point(r2.front()) - point(r1.front()) > tol)
            cnum = r2.front();
        else
            cnum = out.f3.front();
    } else if (!out.f3.empty()) {
        cnum = out.f3.front();
    }

    if (out.f3.empty()) {
        cnum.reset();
        if (!out.f1.empty())
            cnum = out.f1.front();
    } else {
        const double level = point(*cnum) - tol;
        std::optional<Index> refined;
        for (Index k : out.f1)
            if (k <= *cnum && point(k) >= level) {
                refined = k;
                break;
            }
        // Stays empty when no f1 step up to the candidate is high enough; f3 can hold steps that
        // are not in f1.
        cnum = refined;
    }
    out.cnum = cnum;
    return out;
}

ComponentChoice ChooseComponents(const Matrix& lambda, Index A, double thres, double expvarthresh)
{
    ComponentChoice out;
    const Index L = lambda.numel();
    bool anyZero = false;
    double total = 0.0;
    for (Index k = 0; k < L; ++k) {
        // One eigenvalue of exactly 0 sets every cumulative fraction to 0, which also keeps a zero
        // total out of the division.
        anyZero = anyZero || lambda[k] == 0.0;
        total += lambda[k];
    }
    double cum = 0.0;
    for (Index k = 0; k < L; ++k) {
        cum += anyZero ? 0.0 : lambda[k] / total;
        out.VarExpCum.push_back(cum);
    }

    std::optional<Index> lv1 = vmodifiedhubert(out.VarExpCum, 0.1, 0.1).cnum;
    Index lv2 = 0;
    for (Index k = 0; k < L; ++k)
        if (lambda[k] >= thres)
            ++lv2;
    std::optional<Index> lv3;
    for (Index k = 0; k < L; ++k)
        if (out.VarExpCum[static_cast<size_t>(k)] > expvarthresh) {
            lv3 = k + 1;
            break;
        }

    // Eigenvalues 3, 0.8, 0.2 with A = 3 and the default limits give fractions 0.75, 0.95, 1: the
    // level-off point is 2, one eigenvalue reaches 1, and two components pass 0.8. The choice is
    // 2, with VarExpA 0.95.
    Index best = lv2;
    if (lv1)
        best = std::max(best, *lv1);
    if (lv3)
        best = std::max(best, *lv3);
    out.Aoptimal = std::min(A - 1, best);
    if (out.Aoptimal < 1 || out.Aoptimal > L)
        throw matrt::Error("Index exceeds matrix dimensions.");
    out.VarExpA = out.VarExpCum[static_cast<size_t>(out.Aoptimal - 1)];
    return out;
}

ComponentChoice vpcaoptimala(const Matrix& x, double cent, PcaFn pca, double thres, double expvarthresh)
{
    const Index A = std::min(x.rows(), x.cols());
    if (A <= 2) {
        ComponentChoice out;
        out.Aoptimal = A;
        return out;
    }
    PcaResult r = pca(x, A, cent);
    return ChooseComponents(r.lambda, A, thres, expvarthresh);
}

} // namespace fillmiss
