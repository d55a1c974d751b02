/*
 * Element-wise and matrix arithmetic on float arrays whose unknown elements hold the missing
 * value. Sums and products are formed in double and narrowed by ToFloatOrMissing, so a result
 * beyond float range turns missing instead of infinite. Sweep applies a two-operand function such
 * as SubtractMissing in place, and the detailed Compare is built on it. Routines that give the
 * result new dimensions first copy operands that overlap its buffer, because resizing would
 * destroy them. Elsewhere Share lends an array to a local matrix, whose flags can change without
 * touching the original.
 */
#include "numeric/FloatMatrix.h"

#include "base/Assert.h"
#include "kernels/GuardedMath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

IMPLEMENT_DYNAMIC(CFloatMatrixCompareInfo, plat::CObject)
IMPLEMENT_DYNAMIC(CFloatMatrix, CFloatArray)

float AddMissing(float a, float b)
{
    if (IsMiss(a, b))
        return fMissing;
    // In double the sum stays finite, so the narrowing can detect the overflow: 3e38 + 3e38 = 6e38
    // lies above the float maximum of about 3.4e38 and becomes missing.
    return ToFloatOrMissing(static_cast<double>(a) + b);
}

float SubtractMissing(float a, float b)
{
    if (IsMiss(a, b))
        return fMissing;
    return ToFloatOrMissing(static_cast<double>(a) - b);
}

float MultiplyMissing(float a, float b)
{
    if (IsMiss(a, b))
        return fMissing;
    // A product of two floats is exact in double, so the only rounding is in the narrowing.
    return ToFloatOrMissing(static_cast<double>(a) * b);
}

float DivideMissing(float a, float b)
{
    int32_t ok = 0;
    return SAFEDIVIDE(a, b, ok);
}

// Replaces each element x by op(x, y), where the shape of the argument decides which y is used.
// The matrix is the left operand, so sweeping with SubtractMissing gives this - argument. The
// shapes are tested in the order single value, row, column, full matrix. On a 3 x 2 matrix the row
// [10 20] pairs 10 with all of column 0 and 20 with all of column 1.
void CFloatMatrix::Sweep(const CFloatArray& argument, ElementOperator op)
{
    int32_t rows = Rows(), cols = Cols();
    if (argument.Rows() == 1 && argument.Cols() == 1) {
        float f = argument.ElementAt(0, 0);
        for (int32_t c = 0; c < cols; ++c)
            for (int32_t r = 0; r < rows; ++r)
                At(r, c) = op(At(r, c), f);
        return;
    }
    if (argument.Rows() == 1) {
        if (!VCHECK_EXPR(argument.Cols() == cols, "AafArgument.Cols() == Cols()", "CFloatMatrix::Sweep(),1"))
            return;
        for (int32_t c = 0; c < cols; ++c) {
            float f = argument.ElementAt(0, c);
            for (int32_t r = 0; r < rows; ++r)
                At(r, c) = op(At(r, c), f);
        }
        return;
    }
    if (argument.Cols() == 1) {
        if (!VCHECK_EXPR(argument.Rows() == rows, "AafArgument.Rows() == Rows()", "CFloatMatrix::Sweep(),2"))
            return;
        for (int32_t c = 0; c < cols; ++c)
            for (int32_t r = 0; r < rows; ++r)
                At(r, c) = op(At(r, c), argument.ElementAt(r, 0));
        return;
    }
    if (argument.Rows() == rows && argument.Cols() == cols) {
        for (int32_t c = 0; c < cols; ++c)
            for (int32_t r = 0; r < rows; ++r)
                At(r, c) = op(At(r, c), argument.ElementAt(r, c));
        return;
    }
    // No shape fitted; the matrix is left as it was.
    VCHECK_EXPR(false, "!\"Illegal factor dimensions!\"", "CFloatMatrix::Sweep(),3");
}

namespace {

// Element (r, c) of an array's view at p[r * sr + c * sc].
struct SStrided {
    const float* p;
    int64_t sr, sc;
    float operator()(int64_t r, int64_t c) const { return p[r * sr + c * sc]; }
};

SStrided StridedView(const CFloatArray& a)
{
    // Transposing swaps the strides. A stored 3 x 2 array has (sr, sc) = (1, 3), its transposed
    // view (3, 1); there element (1, 2) is p[1 * 3 + 2 * 1] = p[5], which is stored element (2,
    // 1).
    const int64_t ld = a.GetTotRows();
    return a.IsTransposed() ? SStrided{a.GetBuffer(), ld, 1} : SStrided{a.GetBuffer(), 1, ld};
}

bool HasMissing(const CFloatArray& a)
{
    // The order of the visit is irrelevant, so the buffer is scanned straight through; Rows() x
    // Cols() is the same count in either view.
    const float* p = a.GetBuffer();
    const int64_t n = int64_t(a.Rows()) * a.Cols();
    for (int64_t i = 0; i < n; ++i)
        if (IsMiss(p[i]))
            return true;
    return false;
}

} // namespace

// Sets this array to fact1 x fact2. With bSkipMissing, a pair with a missing member is left out of
// its sum; otherwise the stored values are used unchecked. An inner dimension of 0 gives zeros.
void CFloatMatrix::Product(const CFloatArray& fact1, const CFloatArray& fact2, bool bSkipMissing)
{
    if (!VCHECK_EXPR(fact1.Cols() == fact2.Rows(), "AafFact1.Cols() == AafFact2.Rows()",
                     "CFloatArray::Multiply(),1"))
        return;
    // SetSize below would clear or free memory the factors still need. The copies own their
    // buffers, so the nested call does not come here again.
    if (Overlaps(fact1) || Overlaps(fact2)) {
        CFloatMatrix a(fact1), b(fact2);
        Product(a, b, bSkipMissing);
        return;
    }
    const int32_t rows = fact1.Rows(), cols = fact2.Cols(), inner = fact1.Cols();
    const SStrided a = StridedView(fact1), b = StridedView(fact2);
    SetSize(rows, cols);
    // A borrowing array can refuse the new dimensions; writing rows x cols floats would then
    // overrun its buffer.
    if (m_nTotRows != rows || m_nTotCols != cols)
        return;
    float* out = m_pafBuf;

    // One scan up front lets complete data use the loops further down, which have no test per
    // element.
    if (bSkipMissing && (HasMissing(fact1) || HasMissing(fact2))) {
        for (int32_t j = 0; j < cols; ++j)
            for (int32_t i = 0; i < rows; ++i) {
                double sum = 0.0;
                // Separates a sum that happens to be 0 from one without a single usable pair,
                // which must become missing.
                bool used = false;
                for (int32_t k = 0; k < inner; ++k) {
                    const float x = a(i, k), y = b(k, j);
                    // For [2 missing 3] times [4 5 missing] only 2 * 4 remains, so the element is
                    // 8.
                    if (IsMiss(x, y))
                        continue;
                    sum += static_cast<double>(x) * y;
                    used = true;
                }
                out[i + int64_t(j) * rows] = used ? ToFloatOrMissing(sum) : fMissing;
            }
        return;
    }

    // Each sum runs over k in order, in double precision, as the plain loop would form it.
    if (a.sc == 1 && b.sr == 1) {
        // Rows of the first factor and columns of the second are contiguous: dot products.
        // Four sums at a time share the column of the second factor; each keeps its own order.
        for (int32_t j = 0; j < cols; ++j) {
            // The index is widened before it is multiplied, since the offset can exceed 32 bits in
            // a large array.
            const float* bj = b.p + int64_t(j) * b.sc;
            float* oj = out + int64_t(j) * rows;
            int32_t i = 0;
            // With 10 rows this loop takes rows 0 to 7 in two passes and leaves rows 8 and 9 to
            // the single-row loop.
            for (; i + 4 <= rows; i += 4) {
                const float* a0 = a.p + int64_t(i) * a.sr;
                const float* a1 = a0 + a.sr;
                const float* a2 = a1 + a.sr;
                const float* a3 = a2 + a.sr;
                double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
                for (int32_t k = 0; k < inner; ++k) {
                    const double y = bj[k];
                    s0 += a0[k] * y;
                    s1 += a1[k] * y;
                    s2 += a2[k] * y;
                    s3 += a3[k] * y;
                }
                oj[i] = ToFloatOrMissing(s0);
                oj[i + 1] = ToFloatOrMissing(s1);
                oj[i + 2] = ToFloatOrMissing(s2);
                oj[i + 3] = ToFloatOrMissing(s3);
            }
            for (; i < rows; ++i) {
                const float* ai = a.p + int64_t(i) * a.sr;
                double sum = 0.0;
                for (int32_t k = 0; k < inner; ++k)
                    sum += static_cast<double>(ai[k]) * bj[k];
                oj[i] = ToFloatOrMissing(sum);
            }
        }
        return;
    }
    // Otherwise accumulate whole columns: acc += a(:, k) * b(k, j), k in order.
    std::vector<double> acc(static_cast<size_t>(rows));
    for (int32_t j = 0; j < cols; ++j) {
        // The accumulator is shared by all result columns and has to start from zero for each.
        std::fill(acc.begin(), acc.end(), 0.0);
        for (int32_t k = 0; k < inner; ++k) {
            const double y = b(k, j);
            const float* ak = a.p + int64_t(k) * a.sc;
            if (a.sr == 1) {
                for (int32_t i = 0; i < rows; ++i)
                    acc[size_t(i)] += static_cast<double>(ak[i]) * y;
            } else {
                for (int32_t i = 0; i < rows; ++i)
                    acc[size_t(i)] += static_cast<double>(ak[int64_t(i) * a.sr]) * y;
            }
        }
        // Narrowing waits until the last k, so a partial sum beyond float range that later terms
        // bring back does not turn missing.
        for (int32_t i = 0; i < rows; ++i)
            out[i + int64_t(j) * rows] = ToFloatOrMissing(acc[size_t(i)]);
    }
}

void CFloatMatrix::Multiply(const CFloatArray& fact1, const CFloatArray& fact2)
{
    Product(fact1, fact2, true);
}

void CFloatMatrix::MultiplyPlain(const CFloatArray& fact1, const CFloatArray& fact2)
{
    Product(fact1, fact2, false);
}

// Forms the Cols() x Cols() product of a transposed with a. Only the flag of the borrowed view is
// flipped, so a keeps its state. Missing values are skipped pairwise: element (i, j) sums over the
// rows where columns i and j are both present. Passing this array itself works, because Product
// copies overlapping factors.
void CFloatMatrix::CalcCrossProduct(const CFloatArray& a)
{
    CFloatMatrix at;
    at.Share(a);
    at.Transpose();
    Multiply(at, a);
}

void CFloatMatrix::Reciprocal()
{
    for (int32_t c = 0; c < Cols(); ++c)
        for (int32_t r = 0; r < Rows(); ++r) {
            float x = At(r, c);
            // Tiny values can overflow as well: 1 / 1e-39 is 1e39, which the narrowing makes
            // missing.
            At(r, c) = (x == 0.0f || IsMiss(x)) ? fMissing : ToFloatOrMissing(1.0 / x);
        }
}

void CFloatMatrix::SquareRoot()
{
    for (int32_t c = 0; c < Cols(); ++c)
        for (int32_t r = 0; r < Rows(); ++r) {
            float x = At(r, c);
            // The root of a finite float always fits a float, so no range check is needed here.
            At(r, c) = (x < 0.0f || IsMiss(x)) ? fMissing : std::sqrt(x);
        }
}

void CFloatMatrix::Square()
{
    for (int32_t c = 0; c < Cols(); ++c)
        for (int32_t r = 0; r < Rows(); ++r) {
            float x = At(r, c);
            // 2e19 squared is 4e38, beyond float range, and becomes missing.
            At(r, c) = IsMiss(x) ? fMissing : ToFloatOrMissing(static_cast<double>(x) * x);
        }
}

void CFloatMatrix::SubtractIdentity()
{
    // A matrix that is not square is treated along its leading diagonal, as far as the shorter
    // side reaches.
    int32_t n = std::min(Rows(), Cols());
    for (int32_t i = 0; i < n; ++i)
        if (!IsMiss(At(i, i)))
            At(i, i) = ToFloatOrMissing(static_cast<double>(At(i, i)) - 1.0);
}

// Sets element (i, j) to the sum over k of u(i, k) * w(k, 0) * v(j, k), giving u.Rows() x
// v.Rows(). The caller passes v untransposed, with one vector per column, and only the first
// column of w is used. Missing values are not looked for. With u row [1 2], w = [3 0] and v row [4
// 5] the element is 1 * 3 * 4 = 12.
void CFloatMatrix::MultiplyUVW_NM(const CFloatArray& u, const CFloatArray& v, const CFloatArray& w)
{
    int32_t nNumVecs = u.Cols();
    bool ok =
        VCHECK_EXPR(w.Rows() == nNumVecs, "AafW.Rows() == nNumVecs", "CFloatMatrix::MultiplyUVW_NM(),1");
    // The check stands before ok in the expression so that it still runs and reports when the
    // first one has failed.
    ok = VCHECK_EXPR(v.Cols() == nNumVecs, "AafV.Cols() == nNumVecs", "CFloatMatrix::MultiplyUVW_NM(),2") &&
         ok;
    if (!ok || w.Cols() < 1)
        return;
    if (Overlaps(u) || Overlaps(v) || Overlaps(w)) {
        CFloatMatrix cu(u), cv(v), cw(w);
        MultiplyUVW_NM(cu, cv, cw);
        return;
    }
    // At is protected and can be reached here only through a CFloatMatrix, so the arguments are
    // borrowed into local ones.
    CFloatMatrix U, V, W;
    U.Share(u);
    V.Share(v);
    W.Share(w);
    int32_t rows = U.Rows(), cols = V.Rows();
    SetSize(rows, cols);
    if (m_nTotRows != rows || m_nTotCols != cols)
        return;
    for (int32_t j = 0; j < cols; ++j)
        for (int32_t i = 0; i < rows; ++i) {
            double s = 0.0;
            for (int32_t k = 0; k < nNumVecs; ++k) {
                float wk = W.At(k, 0);
                // A zero weight removes its term completely, whatever u and v hold in that column.
                if (wk != 0.0f)
                    s += static_cast<double>(U.At(i, k)) * wk * V.At(j, k);
            }
            At(i, j) = ToFloatOrMissing(s);
        }
}

// Finds whether b is closer to this matrix (1) or to its negative (-1), and gives the root mean
// square difference for that sign. For [1 2] against [-1 -2], dMinus = 4 + 16 = 20 and dPlus = 0,
// so the result is -1 with an RMS of 0. Differing dimensions give 0 and a missing RMS; two empty
// matrices give 1 and 0.
int CFloatMatrix::Compare(const CFloatArray& b, float* pfRMS) const
{
    float localRMS = 0.0f;
    float& rms = pfRMS ? *pfRMS : localRMS;
    CFloatMatrix A, B;
    A.Share(*this);
    // Clearing the flags on both borrowed views compares stored positions, so it is the stored
    // dimensions that have to agree.
    A.SetTransposed(false);
    B.Share(b);
    B.SetTransposed(false);
    bool ok = VCHECK_EXPR(A.Rows() == B.Rows(), "A.Rows() == B.Rows()", "CFloatMatrix::Compare(),1");
    ok = VCHECK_EXPR(A.Cols() == B.Cols(), "A.Cols() == B.Cols()", "CFloatMatrix::Compare(),2") && ok;
    VCHECK_EXPR(A.CalcNumMissing() == 0, "A.CalcNumMissing() == 0", "CFloatMatrix::Compare(),3");
    VCHECK_EXPR(B.CalcNumMissing() == 0, "B.CalcNumMissing() == 0", "CFloatMatrix::Compare(),3");
    if (!ok) {
        rms = fMissing;
        return 0;
    }
    int64_t n = A.GetNumElements();
    if (n == 0) {
        rms = 0.0f;
        return 1;
    }
    double dMinus = 0.0, dPlus = 0.0;
    for (int32_t c = 0; c < A.Cols(); ++c)
        for (int32_t r = 0; r < A.Rows(); ++r) {
            double x = A.At(r, c), y = B.At(r, c);
            dMinus += (x - y) * (x - y);
            dPlus += (x + y) * (x + y);
        }
    int sign;
    double s;
    if (dPlus > dMinus) {
        sign = 1;
        s = dMinus;
    } else if (dMinus > dPlus) {
        sign = -1;
        s = dPlus;
    } else {
        // Neither sign is closer, for example when one of the matrices is all zeros.
        sign = 0;
        s = dMinus;
    }
    rms = ToFloatOrMissing(std::sqrt(s / static_cast<double>(n)));
    return sign;
}

// Returns true only when the dimensions agree, the same positions are missing and no element
// differs; there is no tolerance. The measures are filled in only after a difference is found, so
// for equal matrices they stay missing rather than 0.
bool CFloatMatrix::Compare(const CFloatArray& b, CFloatMatrixCompareInfo* pInfo) const
{
    if (!VCHECK_EXPR(pInfo != nullptr, "ApInfo != NULL", "CFloatMatrix::Compare,1"))
        return false;
    CFloatMatrixCompareInfo& info = *pInfo;
    info.m_bDimDiffer = info.m_bMissDiffer = info.m_bZeroInA = info.m_bZeroInB = false;
    info.m_nNumCompared = info.m_nNumDiffer = 0;
    info.m_fMaxAbsDiff = info.m_fRMSDiff = info.m_fMaxRelDiffA = info.m_fRMSRelDiffA = fMissing;
    info.m_fMaxRelDiffB = info.m_fRMSRelDiffB = fMissing;

    if (Rows() != b.Rows() || Cols() != b.Cols()) {
        info.m_bDimDiffer = true;
        return false;
    }
    int64_t total = GetNumElements();
    int64_t nA = CalcNumMissing(), nB = b.CalcNumMissing();
    if (nA != nB)
        info.m_bMissDiffer = true;

    CFloatMatrix d(*this);
    d.Sweep(b, SubtractMissing);
    int64_t nD = d.CalcNumMissing();
    info.m_nNumCompared = total - nD;
    // CalcNumNonZero counts missing elements too, so they are taken off: differences [0 2 missing]
    // give 2 - 1 = 1.
    info.m_nNumDiffer = d.CalcNumNonZero() - nD;
    // Equal counts do not prove equal positions. One missing element in each matrix at different
    // places gives nA = nB = 1, but nD = 2.
    if (nA != nD)
        info.m_bMissDiffer = true;
    if (!info.m_bMissDiffer && info.m_nNumDiffer == 0)
        return true;

    int64_t n = total - nD;
    info.m_fMaxAbsDiff = d.MaxAbs();
    info.m_fRMSDiff = d.Norm();
    // Norm is the root of the sum of squares, so dividing by sqrt(n) makes it a root mean square:
    // differences 3 and 4 give 5 / 1.414 = 3.54. With nothing to compare Norm is 0 and the
    // division is skipped.
    if (info.m_fRMSDiff != 0.0f && VCHECK_EXPR(n > 0, "N > 0", "CFloatMatrix::Compare,1"))
        info.m_fRMSDiff = ToFloatOrMissing(info.m_fRMSDiff / std::sqrt(static_cast<double>(n)));

    // The plain differences are saved here because the next sweep overwrites d with differences
    // relative to this matrix.
    CFloatMatrix e(d);
    d.Sweep(*this, DivideMissing);
    info.m_fMaxRelDiffA = d.MaxAbs();
    info.m_fRMSRelDiffA = d.Norm();
    if (info.m_fRMSRelDiffA != 0.0f && VCHECK_EXPR(n > 0, "N > 0", "CFloatMatrix::Compare,2"))
        info.m_fRMSRelDiffA = ToFloatOrMissing(info.m_fRMSRelDiffA / std::sqrt(static_cast<double>(n)));

    e.Sweep(b, DivideMissing);
    int64_t n2 = total - e.CalcNumMissing();
    info.m_fMaxRelDiffB = e.MaxAbs();
    info.m_fRMSRelDiffB = e.Norm();
    if (info.m_fRMSRelDiffB != 0.0f && VCHECK_EXPR(n2 > 0, "N > 0", "CFloatMatrix::Compare,3"))
        info.m_fRMSRelDiffB = ToFloatOrMissing(info.m_fRMSRelDiffB / std::sqrt(static_cast<double>(n2)));

    // Zeros, in storage order of the view.
    CFloatMatrix bv;
    bv.Share(b);
    // Only matrices that differ get this far, so the zero flags stay false for an equal pair. The
    // scan stops once both are set.
    for (int32_t c = 0; c < Cols() && !(info.m_bZeroInA && info.m_bZeroInB); ++c)
        for (int32_t r = 0; r < Rows(); ++r) {
            float x = At(r, c), y = bv.At(r, c);
            if (x == 0.0f)
                info.m_bZeroInA = true;
            if (y == 0.0f)
                info.m_bZeroInB = true;
            if (info.m_bZeroInA && info.m_bZeroInB)
                break;
        }
    return false;
}

// Measures every off-diagonal element against the largest absolute value on the diagonal. Matrices
// of at most one element count as diagonal; in larger ones a single missing value gives false.
bool CFloatMatrix::IsDiagonal() const
{
    if (!IsSquare())
        return false;
    int32_t n = Rows();
    if (GetNumElements() <= 1)
        return true;
    if (CalcNumMissing() != 0)
        return false;
    float d = 0.0f;
    for (int32_t i = 0; i < n; ++i)
        d = std::max(d, std::fabs(At(i, i)));
    for (int32_t c = 0; c < n; ++c)
        for (int32_t r = 0; r < n; ++r) {
            if (r == c)
                continue;
            int32_t ok = 0;
            float q = SAFEDIVIDE(At(r, c), d, ok);
            // Written as a negated comparison so that a NaN quotient also counts as not diagonal.
            if (!(std::fabs(q) < 1.1920928955078125e-07f))
                return false;
        }
    return true;
}

void CFloatMatrix::Diagonalize()
{
    if (!VCHECK_EXPR(IsSquare(), "IsSquare()", "CFloatMatrix::Diagonalize(),1"))
        return;
    int32_t n = Rows();
    // Each step clears a mirrored pair, so starting at j + 1 covers both triangles and leaves the
    // diagonal alone.
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = j + 1; i < n; ++i) {
            At(i, j) = 0.0f;
            At(j, i) = 0.0f;
        }
}
