/*
 * Builds a principal component model from the smaller cross-product of the data and lends it to
 * the shared fill of missing values. vfillmissing passes the address of vpca on, so that the
 * filling runs with this PCA.
 */
#include "plugins/mcr/core/McrPca.h"

#include "platform/matrt/Linalg.h"
#include "platform/matrt/Ops.h"

namespace mcr {

using matrt::Index;
using matrt::Matrix;

fillmiss::PcaResult vpca(const Matrix& data, Index A, double cent)
{
    if (data.empty())
        return {Matrix::Scalar(0), Matrix::Scalar(0), Matrix::Scalar(0), Matrix::Scalar(0)};
    const Index xrows = data.rows();
    const Index xcols = data.cols();
    Matrix cdata = cent == 1 ? fillmiss::vcentering(data).xcent : data;

    matrt::SvdResult svd;
    Matrix V;
    // The decomposed matrix has the smaller dimension as its side: a 10 x 200 table and a 200 x 10
    // one both need a 10 x 10 decomposition.
    if (xrows > xcols) {
        svd = matrt::Svd(matrt::MulTN(cdata, cdata) / static_cast<double>(xrows - 1), matrt::SvdKind::Full);
        V = svd.V;
    } else {
        svd = matrt::Svd(matrt::MulNT(cdata, cdata) / static_cast<double>(xrows - 1), matrt::SvdKind::Full);
        V = matrt::MulTN(cdata, svd.V);
        if (A < 0 || A > V.cols())
            throw matrt::Error("Index exceeds matrix dimensions.");
        // A component of eigenvalue 0 maps to a zero column, which stays zero (no 0 / 0).
        for (Index i = 0; i < A; ++i) {
            // Mapping through cdata' gives column i the length sqrt(eigenvalue * (xrows - 1)), so
            // dividing by it makes a unit loading.
            const double norm = matrt::Norm2(V.Col(i));
            if (norm == 0)
                continue;
            for (Index r = 0; r < xcols; ++r)
                V(r, i) = V(r, i) / norm;
        }
    }

    fillmiss::PcaResult out;
    out.loadingsA = V.LeftCols(A);
    out.scoresA = cdata * out.loadingsA;
    out.lambda = svd.s;
    out.resid = matrt::Square(cdata - matrt::MulNT(out.scoresA, out.loadingsA));
    return out;
}

fillmiss::FillResult vfillmissing(const Matrix& x, double mis, double method, double scl, double cent)
{
    return fillmiss::FillMissingCore(x, mis, method, scl, cent, &mcr::vpca);
}

} // namespace mcr
