/*
 * Factors a float matrix X into U, W and V, so that X = U * diag(W) * V', and derives generalized
 * inverses, dispersions and rank from these factors. One SetArray overload attaches the data, the
 * other runs the decomposition; the solver steps fill m_U, m_W and m_V and set the valid flags the
 * later calculations check. Rank lives in m_W itself: a singular value set to 0 is skipped by the
 * inverse and dispersion code, so truncating m_W changes what the next calculation returns. The
 * iterative solver is reached through a replaceable routine pointer, with a built-in fallback.
 */
#include "numeric/SvdArray.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "kernels/GuardedMath.h"
#include "kernels/Svd.h"
#include "numeric/IndexSorter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(CSVDArray, CFloatMatrix)

namespace {

// One pointer for the whole program, so a change affects every CSVDArray; null selects the
// built-in NipalsDecompose.
SvdNipalsRoutine g_nipalsRoutine = nullptr;

// The spacing of floats just above 1: a cosine this small can't be told from rounding of float
// data.
constexpr double kOrthoTolerance = 1.1920928955078125e-07; // 2^-23

// Converting a double beyond the float range is undefined in C++, so such values stop at the
// largest finite float, for example 1e300 becomes FLT_MAX. A NaN fails both comparisons and passes
// through as NaN.
float ClampToFloat(double d)
{
    if (d > FLT_MAX)
        return FLT_MAX;
    if (d < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(d);
}

} // namespace

void SetSvdNipalsRoutine(SvdNipalsRoutine routine)
{
    g_nipalsRoutine = routine;
}

SvdNipalsRoutine GetSvdNipalsRoutine()
{
    return g_nipalsRoutine ? g_nipalsRoutine : &NipalsDecompose;
}

// Extracts components one at a time and subtracts each from a working copy of X. All arrays are
// column-major without gaps: X and scores are n by m, loadings m by m. Scores keep their length,
// which is the singular value; loadings have unit length. For n or m below 1 it returns status 0
// with the outputs untouched, and status 5 means memory ran out before any output was written.
void NipalsDecompose(const float* X, int32_t n, int32_t m, float* scores, float* loadings, int32_t& status)
{
    status = 0;
    if (n < 1 || m < 1)
        return;
    const size_t rows = static_cast<size_t>(n), cols = static_cast<size_t>(m);
    std::vector<double> e, t, tNew, p;
    try {
        e.assign(X, X + rows * cols);
        t.resize(rows);
        tNew.resize(rows);
        p.resize(cols);
    } catch (const std::bad_alloc&) {
        status = 5;
        return;
    }
    // At most min(n, m) components are computed, but the caller's buffers have m columns, so the
    // surplus ones must read as 0. With n = 2 and m = 5, columns 2 to 4 stay 0.
    std::fill(scores, scores + rows * cols, 0.0f);
    std::fill(loadings, loadings + cols * cols, 0.0f);
    const int32_t nComp = std::min(n, m);
    for (int32_t a = 0; a < nComp; ++a) {
        // Start from the residual column of largest sum of squares.
        size_t best = 0;
        double bestSs = 0.0;
        for (size_t j = 0; j < cols; ++j) {
            double ss = 0.0;
            for (size_t i = 0; i < rows; ++i)
                ss += e[i + j * rows] * e[i + j * rows];
            if (ss > bestSs) {
                bestSs = ss;
                best = j;
            }
        }
        if (bestSs == 0.0)
            break; // exhausted: the remaining components stay 0
        for (size_t i = 0; i < rows; ++i)
            t[i] = e[i + best * rows];
        // Each pass computes p = E't scaled to unit length, then t = Ep, which turns p towards the
        // strongest remaining direction.
        for (int it = 0; it < 100; ++it) { // at most 100 iterations, as the engine's calibration
            double pp = 0.0;
            for (size_t j = 0; j < cols; ++j) {
                double s = 0.0;
                for (size_t i = 0; i < rows; ++i)
                    s += e[i + j * rows] * t[i];
                p[j] = s;
                pp += s * s;
            }
            // Leaves p all zero, so the subtraction below changes nothing and no division by zero
            // happens.
            if (pp == 0.0)
                break;
            const double pn = std::sqrt(pp);
            for (size_t j = 0; j < cols; ++j)
                p[j] /= pn;
            std::fill(tNew.begin(), tNew.end(), 0.0);
            for (size_t j = 0; j < cols; ++j)
                for (size_t i = 0; i < rows; ++i)
                    tNew[i] += e[i + j * rows] * p[j];
            double diff = 0.0, tt = 0.0;
            for (size_t i = 0; i < rows; ++i) {
                diff += (tNew[i] - t[i]) * (tNew[i] - t[i]);
                tt += tNew[i] * tNew[i];
            }
            t.swap(tNew);
            // Both sides are squared lengths, so 1e-24 means a relative change in t of at most
            // 1e-12. The swap comes first so that t holds the newest scores, the ones that belong
            // to p, on either way out of the loop.
            if (diff <= 1e-24 * tt)
                break;
        }
        // Removes the component from the residual; without this the next round would find the same
        // direction again.
        for (size_t j = 0; j < cols; ++j)
            for (size_t i = 0; i < rows; ++i)
                e[i + j * rows] -= t[i] * p[j];
        for (size_t i = 0; i < rows; ++i)
            scores[i + static_cast<size_t>(a) * rows] = static_cast<float>(t[i]);
        for (size_t j = 0; j < cols; ++j)
            loadings[j + static_cast<size_t>(a) * cols] = static_cast<float>(p[j]);
    }
}

CSVDArray::CSVDArray() = default;

CSVDArray::~CSVDArray()
{
    FreeArray();
}

void CSVDArray::SetArray(float* pafBuf, int32_t nTotRows, int32_t nTotCols)
{
    CFloatArray::SetArray(pafBuf, nTotRows, nTotCols);
    SetDecompositionValid(false);
    InvalidateProducts();
}

// A rank of -1 means not determined, as distinct from 0, which is the rank of a matrix with no
// nonzero singular value.
void CSVDArray::FreeArray()
{
    CFloatArray::FreeArray();
    m_U.FreeArray();
    m_W.FreeArray();
    m_V.FreeArray();
    m_nRank = -1;
    m_fConditionNumber = fMissing;
    m_XInverse.FreeArray();
    m_XTXGenInverse.FreeArray();
}

// X and its three factors carry the same flag, since the factors mean something only together and
// for the current data.
void CSVDArray::SetDecompositionValid(bool bValid)
{
    SetValid(bValid);
    m_U.SetValid(bValid);
    m_W.SetValid(bValid);
    m_V.SetValid(bValid);
}

// These inverses are built from the factors, so they go stale as soon as the factors are replaced
// or rejected.
void CSVDArray::InvalidateProducts()
{
    m_XTXGenInverse.SetValid(false);
    m_XInverse.SetValid(false);
}

void CSVDArray::ResetTransposed()
{
    SetTransposed(false);
    m_U.SetTransposed(false);
    m_W.SetTransposed(false);
    m_V.SetTransposed(false);
    m_XTXGenInverse.SetTransposed(false);
    m_XInverse.SetTransposed(false);
}

// Tries the cheapest way first: the orthogonal shortcut if asked for, then NIPALS or the float
// SVD, and the double SVD only when the float one fails. A failed NIPALS run has no fallback, and
// its status is returned. Rank and condition number are refreshed only on success.
int CSVDArray::SetArray(bool bTryOrthogonal, bool bUseNIPALS)
{
    VCHECK(CalcNumMissing() == 0, "CSVDArray::SetArray(),1");
    ResetTransposed();
    // Any nonzero start value works here: it makes the solver run when the shortcut isn't tried.
    int status = 101;
    if (bTryOrthogonal)
        status = TryOrthogonal();
    if (status != 0)
        status = bUseNIPALS ? SVDNIPALS() : SVDCmp();
    if (status != 0 && !bUseNIPALS)
        status = SVDDbl();
    if (status == 0) {
        UpdateRank();
        InvalidateProducts();
    } else {
        SetDecompositionValid(false);
        InvalidateProducts();
    }
    return status;
}

// If the columns of X are already orthogonal, no iteration is needed: W holds their lengths, U the
// columns scaled to unit length, and V is the identity. Columns (3, 4) and (-4, 3) have dot
// product 0, giving W = 5, 5 and a first U column of (0.6, 0.8). W follows the column order and
// isn't sorted. Returns 100 when some pair isn't orthogonal.
int CSVDArray::TryOrthogonal()
{
    const int32_t m = Rows(), n = Cols();
    const float* x = GetBuffer();
    // Columns lie GetTotRows() apart, which may exceed Rows(); the 64-bit type keeps j * ld from
    // overflowing for large matrices.
    const int64_t ld = GetTotRows();
    std::vector<double> norm(static_cast<size_t>(n > 0 ? n : 0));
    for (int32_t j = 0; j < n; ++j) {
        double ss = 0.0;
        for (int32_t i = 0; i < m; ++i)
            ss += static_cast<double>(x[i + j * ld]) * x[i + j * ld];
        norm[static_cast<size_t>(j)] = std::sqrt(ss);
    }
    // Orthogonal when every cosine of two columns is at most 2^-23 in magnitude (a NaN is not).
    for (int32_t a = 0; a < n; ++a) {
        for (int32_t b = a + 1; b < n; ++b) {
            double dot = 0.0;
            for (int32_t i = 0; i < m; ++i)
                dot += static_cast<double>(x[i + a * ld]) * x[i + b * ld];
            const double bound =
                kOrthoTolerance * norm[static_cast<size_t>(a)] * norm[static_cast<size_t>(b)];
            if (!(std::fabs(dot) <= bound)) {
                SetDecompositionValid(false);
                InvalidateProducts();
                return 100;
            }
        }
    }
    m_U.SetSize(m, n);
    m_W.SetSize(n, 1);
    m_V.SetSize(n, n);
    // A zero column passes the test above, since its dot products and bounds are both 0; its U
    // column is set to 0 rather than divided by its length.
    for (int32_t j = 0; j < n; ++j) {
        const double nj = norm[static_cast<size_t>(j)];
        m_W(j, 0) = static_cast<float>(nj);
        for (int32_t i = 0; i < m; ++i)
            m_U(i, j) = nj != 0.0 ? static_cast<float>(x[i + j * ld] / nj) : 0.0f;
    }
    m_V.SetIdentity();
    SetDecompositionValid(true);
    return 0;
}

int CSVDArray::SVDCmp()
{
    const int32_t nM = Rows(), nN = Cols();
    VCHECK(nM > 0, "CSVDArray::SVDCmp,1");
    VCHECK(nN > 0, "CSVDArray::SVDCmp,2");
    // SVDCMP works in place, turning its input into U, so X is first assigned to m_U and the
    // attached data stays as it was.
    m_U = static_cast<const CFloatArray&>(*this);
    std::vector<float> work(static_cast<size_t>(nN > 0 ? nN : 0));
    m_V.SetSize(nN, nN);
    m_W.SetSize(nN, 1);
    int32_t status = 0;
    if (nM > 0 && nN > 0)
        SVDCMP(m_U.GetBuffer(), nM, nN, nM, nN, m_W.GetBuffer(), m_V.GetBuffer(), work.data(), status);
    if (status == 0) {
        SetDecompositionValid(true);
    } else {
        SetDecompositionValid(false);
        InvalidateProducts();
    }
    return status;
}

// Repeats the decomposition on double copies for matrices where the float version reports failure.
// m_U, m_W and m_V are written only after success, and their values are clamped because a double
// result may exceed the float range.
int CSVDArray::SVDDbl()
{
    const int32_t nM = Rows(), nN = Cols();
    VCHECK(nM > 0, "CSVDArray::SVDDbl,1");
    VCHECK(nN > 0, "CSVDArray::SVDDbl,2");
    const size_t m = static_cast<size_t>(nM > 0 ? nM : 0), n = static_cast<size_t>(nN > 0 ? nN : 0);
    std::vector<double> a(m * n), v(n * n), w(n), work(n);
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 0; i < m; ++i)
            a[i + j * m] = ElementAt(static_cast<int32_t>(i), static_cast<int32_t>(j));
    int32_t status = 0;
    if (m > 0 && n > 0)
        SVDCMPDBL(a.data(), nM, nN, nM, nN, w.data(), v.data(), work.data(), status);
    if (status != 0) {
        SetDecompositionValid(false);
        InvalidateProducts();
        return status;
    }
    m_W.SetSize(nN, 1);
    m_U.SetSize(nM, nN);
    m_V.SetSize(nN, nN);
    for (size_t k = 0; k < n; ++k)
        m_W(static_cast<int32_t>(k), 0) = ClampToFloat(w[k]);
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 0; i < m; ++i)
            m_U(static_cast<int32_t>(i), static_cast<int32_t>(j)) = ClampToFloat(a[i + j * m]);
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 0; i < n; ++i)
            m_V(static_cast<int32_t>(i), static_cast<int32_t>(j)) = ClampToFloat(v[i + j * n]);
    SetDecompositionValid(true);
    return 0;
}

// Runs the installed NIPALS routine and splits its scores into unit columns of U and their lengths
// in W. Scores (3, 4) give W = 5 and U = (0.6, 0.8).
int CSVDArray::SVDNIPALS()
{
    const int32_t nM = Rows(), nN = Cols();
    VCHECK(nM > 0, "CSVDArray::SVDNIPALS,1");
    VCHECK(nN > 0, "CSVDArray::SVDNIPALS,2");
    m_U.SetSize(nM, nN);
    m_V.SetSize(nN, nN);
    m_W.SetSize(nN, 1);
    int32_t code = 0;
    if (nM > 0 && nN > 0) {
        // The routine reads X with the number of rows as leading dimension.
        CFloatMatrix packed;
        const float* x = GetBuffer();
        if (GetTotRows() != nM) {
            packed = static_cast<const CFloatArray&>(*this);
            x = packed.GetBuffer();
        }
        GetSvdNipalsRoutine()(x, nM, nN, m_U.GetBuffer(), m_V.GetBuffer(), code);
    }
    // Routine code 8 becomes 102 and any other failure 101, so the built-in routine's
    // out-of-memory code 5 is reported as 101.
    const int status = code == 0 ? 0 : (code == 8 ? 102 : 101);
    if (status != 0) {
        SetDecompositionValid(false);
        InvalidateProducts();
        return status;
    }
    for (int32_t k = 0; k < nN; ++k) {
        double ss = 0.0;
        for (int32_t i = 0; i < nM; ++i)
            ss += static_cast<double>(m_U(i, k)) * m_U(i, k);
        const double norm = std::sqrt(ss);
        m_W(k, 0) = static_cast<float>(norm);
        // Components the routine left at 0 keep a zero U column and W = 0, so they don't count
        // towards the rank.
        if (norm > 0.0)
            for (int32_t i = 0; i < nM; ++i)
                m_U(i, k) = static_cast<float>(m_U(i, k) / norm);
    }
    SetDecompositionValid(true);
    return 0;
}

// Rank is the number of nonzero entries of W, and the condition number is the largest magnitude
// over the smallest nonzero one. W = 4, 2, 0 gives rank 2 and condition number 2.
void CSVDArray::ApplyRank(float fMaxAbs)
{
    // Magnitudes, but a missing extreme (no element left) stays missing for the guarded division.
    auto magnitude = [](float v) { return IsMiss(v) ? v : std::fabs(v); };
    m_nRank = static_cast<int32_t>(m_W.CalcNumNonZero());
    int32_t ok = 0;
    m_fConditionNumber = std::fabs(SAFEDIVIDE(magnitude(fMaxAbs), magnitude(m_W.MinAbsNonZero()), ok));
}

void CSVDArray::UpdateRank()
{
    ApplyRank(m_W.MaxAbs());
}

// Drops singular values that are small relative to the largest. With W = 10, 1, 0.001 and a
// tolerance of 0.01 the ratios are 1, 0.1 and 0.0001, so only the last becomes 0, leaving rank 2
// and condition number 10.
void CSVDArray::ZeroSmallSingularValues(float fRelTolerance)
{
    const float maxAbs = m_W.MaxAbs();
    const float wmax = IsMiss(maxAbs) ? 0.0f : std::fabs(maxAbs);
    const int32_t nE = m_W.Rows();
    // For an all-zero W there is nothing to drop, and the ratio would divide by 0.
    if (wmax > 0.0f)
        for (int32_t k = 0; k < nE; ++k)
            if (std::fabs(m_W(k, 0)) / wmax < fRelTolerance)
                m_W(k, 0) = 0.0f;
    ApplyRank(wmax);
}

// Keeps the nRank singular values of largest magnitude. W need not be in descending order, so an
// index is sorted and W keeps its order, matching the columns of U and V. W = 1, 5, 3 with nRank 2
// becomes 0, 5, 3.
void CSVDArray::ReduceRank(int32_t nRank)
{
    const int32_t nE = m_W.Rows();
    VCHECK(nRank <= nE, "CSVDArray::ReduceRank,1");
    CDWordArray order;
    order.SetSize(nE);
    for (int32_t k = 0; k < nE; ++k)
        order[k] = static_cast<uint32_t>(k);
    CFloatMatrix w;
    w.Share(m_W);
    CIndexSorter sorter(w, order, &CompareAbsDescending);
    sorter.Sort();
    // A negative nRank counts as 0 and clears all of W; one at or above the number of values
    // clears nothing.
    for (int32_t r = std::max(nRank, 0); r < nE; ++r)
        m_W(static_cast<int32_t>(order[r]), 0) = 0.0f;
    UpdateRank();
}

// Computes V * diag(1/w^2) * V', the generalized inverse of X'X, without forming X'X. Components
// with w = 0 are left out, which makes it work for rank-deficient X. The result is symmetric, so
// only j >= i is summed and then mirrored.
void CSVDArray::CalcXTXGenInverse()
{
    VCHECK(IsValid(), "CSVDArray::CalcXTXGenInverse(),1");
    ResetTransposed();
    const int32_t n = m_V.Rows();
    const int32_t nK = std::min(m_W.Rows(), m_V.Cols());
    m_XTXGenInverse.SetSize(n, n);
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = i; j < n; ++j) {
            double s = 0.0;
            for (int32_t k = 0; k < nK; ++k) {
                const double w = m_W(k, 0);
                if (w != 0.0)
                    s += (m_V(j, k) / w) * (m_V(i, k) / w);
            }
            m_XTXGenInverse(i, j) = m_XTXGenInverse(j, i) = static_cast<float>(s);
        }
    }
    m_XTXGenInverse.SetValid(true);
}

// Forms V * diag(1/w) * U' with the same product Reconstruct uses, U and V changing places.
void CSVDArray::CalcXInverse()
{
    VCHECK(IsValid(), "CSVDArray::CalcXInverse(),1");
    ResetTransposed();
    CFloatMatrix wInv(m_W);
    // A zero singular value stays 0 instead of becoming infinite, so its direction adds nothing to
    // the inverse.
    for (int32_t k = 0; k < wInv.Rows(); ++k)
        if (wInv(k, 0) != 0.0f)
            wInv(k, 0) = 1.0f / wInv(k, 0);
    m_XInverse.MultiplyUVW_NM(m_V, m_U, wInv);
    m_XInverse.SetValid(true);
}

// Gives only the diagonal of what CalcXTXGenInverse computes, as the sum of (V(i,k) / w)^2 over k,
// without building the full n by n matrix.
void CSVDArray::CalcDispersionDiag()
{
    VCHECK(IsValid(), "CSVDArray::CalcDispersionDiag,1");
    ResetTransposed();
    const int32_t n = m_V.Rows();
    const int32_t nK = std::min(m_W.Rows(), m_V.Cols());
    m_DispersionDiag.SetSize(n, 1);
    for (int32_t i = 0; i < n; ++i) {
        double s = 0.0;
        for (int32_t k = 0; k < nK; ++k) {
            const double w = m_W(k, 0);
            if (w != 0.0) {
                const double q = m_V(i, k) / w;
                s += q * q;
            }
        }
        // Tiny singular values can push the sum past the float range, so it is capped at FLT_MAX.
        m_DispersionDiag(i, 0) = s > FLT_MAX ? FLT_MAX : static_cast<float>(s);
    }
    m_DispersionDiag.SetValid(true);
}

// Evaluates vec * (X'X)^-1 * vec' for a row vector as a sum of squares, one for each nonzero
// singular value, so the matrix itself is never needed. With V the identity, W = 1, 2 and vec =
// (1, 2), the result is (1/1)^2 + (2/2)^2 = 2. A vector of the wrong shape gives 0.
double CSVDArray::LRMultiplyDispersion(const CFloatMatrix& vec)
{
    VCHECK(IsValid(), "CSVDArray::LRMultiplyDispersion,1");
    const int32_t nK = m_V.Rows();
    const bool rowOk = VCHECK(vec.Rows() == 1, "CSVDArray::LRMultiplyDispersion,2");
    const bool colsOk = VCHECK(vec.Cols() == nK, "CSVDArray::LRMultiplyDispersion,3");
    if (!rowOk || !colsOk)
        return 0.0;
    const int32_t nComp = std::min(m_W.Rows(), m_V.Cols());
    double result = 0.0;
    for (int32_t k = 0; k < nComp; ++k) {
        const double w = m_W(k, 0);
        if (w == 0.0)
            continue;
        double s = 0.0;
        for (int32_t j = 0; j < nK; ++j)
            s += static_cast<double>(vec(0, j)) * m_V(j, k) / w;
        result += s * s;
    }
    return result;
}

// Computes V * diag(1/w) * U' * m, the least-squares solution for the right-hand sides in the
// columns of m, without needing CalcXInverse. U'm is formed first, so the n by Rows() inverse is
// never built.
void CSVDArray::RMultiplyGenInv(const CFloatMatrix& m, CFloatMatrix* pRes)
{
    if (!VCHECK(pRes != nullptr, "CSVDArray::RMultiplyGenInv,1"))
        return;
    VCHECK(IsValid(), "CSVDArray::RMultiplyGenInv,2");
    const int32_t nI = m_U.Rows();
    if (!VCHECK(m.Rows() == nI, "CSVDArray::LRMultiplyDispersion,3"))
        return;
    CFloatMatrix ut;
    ut.Share(m_U);
    ut.Transpose();
    CFloatMatrix t;
    t.MultiplyPlain(ut, m);
    const int32_t n = m_V.Rows(), c = m.Cols();
    const int32_t nK = std::min({m_W.Rows(), m_V.Cols(), t.Rows()});
    pRes->SetSize(n, c);
    for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < c; ++j) {
            double s = 0.0;
            for (int32_t k = 0; k < nK; ++k) {
                const double w = m_W(k, 0);
                if (w != 0.0)
                    s += m_V(i, k) * static_cast<double>(t(k, j)) / w;
            }
            (*pRes)(i, j) = static_cast<float>(s);
        }
    }
}

// For a symmetric matrix, matching columns of U and V agree for a positive eigenvalue and have
// opposite signs for a negative one, which singular values alone can't show. Returns 0 for a
// matrix that isn't square and 1 for rank 0, otherwise the result of comparing the two columns.
int CSVDArray::CalcEigenvectorDirection(int32_t nVector)
{
    VCHECK(IsValid(), "CSVDArray::CalcEigenvectorDirection(),1");
    if (Rows() != Cols())
        return 0;
    if (m_nRank == 0)
        return 1;
    CFloatMatrix u(m_U.Rows(), 1), v(m_V.Rows(), 1);
    u.CopyColVector(0, m_U, nVector);
    v.CopyColVector(0, m_V, nVector);
    return u.Compare(v, static_cast<float*>(nullptr));
}

// Uses W as it stands, so after ZeroSmallSingularValues or ReduceRank this gives the lower-rank
// approximation of X.
void CSVDArray::Reconstruct(CFloatMatrix& out)
{
    out.MultiplyUVW_NM(m_U, m_V, m_W);
}

// The test amounts to fewer than 1e10 elements: 1000 by 1000 gives 3 * 6 = 18 and is small, 100000
// by 100000 gives exactly 30 and isn't.
bool CSVDArray::IsSmallData(int32_t nRows, int32_t nCols)
{
    VCHECK(nRows >= 0, "CSVDArray::IsSmallData(),1");
    VCHECK(nCols >= 0, "CSVDArray::IsSmallData(),2");
    // The product is taken in double because it can exceed the int32_t range; 0 is tested first
    // because its logarithm isn't finite.
    const double p = static_cast<double>(nRows) * nCols;
    return p == 0.0 || 3.0 * std::log10(p) < 30.0;
}
