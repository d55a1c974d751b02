#include "numeric/FloatMatrix.h"

#include "base/Assert.h"
#include "kernels/GuardedMath.h"

#include <cfloat>
#include <cmath>

IMPLEMENT_DYNAMIC(CFloatMatrixCompareInfo, plat::CObject)
IMPLEMENT_DYNAMIC(CFloatMatrix, CFloatArray)

float AddMissing(float a, float b)
{
    if (IsMiss(a, b))
        return fMissing;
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
    return ToFloatOrMissing(static_cast<double>(a) * b);
}

float DivideMissing(float a, float b)
{
    int32_t ok = 0;
    return SAFEDIVIDE(a, b, ok);
}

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
    VCHECK_EXPR(false, "!\"Illegal factor dimensions!\"", "CFloatMatrix::Sweep(),3");
}

void CFloatMatrix::Product(const CFloatArray& fact1, const CFloatArray& fact2, bool bSkipMissing)
{
    if (!VCHECK_EXPR(fact1.Cols() == fact2.Rows(), "AafFact1.Cols() == AafFact2.Rows()",
                     "CFloatArray::Multiply(),1"))
        return;
    if (Overlaps(fact1) || Overlaps(fact2)) {
        CFloatMatrix a(fact1), b(fact2);
        Product(a, b, bSkipMissing);
        return;
    }
    CFloatMatrix f1, f2; // unchecked access through the views
    f1.Share(fact1);
    f2.Share(fact2);
    int32_t rows = f1.Rows(), cols = f2.Cols(), inner = f1.Cols();
    SetSize(rows, cols);
    if (m_nTotRows != rows || m_nTotCols != cols)
        return;
    for (int32_t j = 0; j < cols; ++j)
        for (int32_t i = 0; i < rows; ++i) {
            double s = 0.0;
            bool used = false;
            for (int32_t k = 0; k < inner; ++k) {
                float a = f1.At(i, k), b = f2.At(k, j);
                if (bSkipMissing && IsMiss(a, b))
                    continue;
                s += static_cast<double>(a) * b;
                used = true;
            }
            At(i, j) = (used || !bSkipMissing) ? ToFloatOrMissing(s) : fMissing;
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
            At(r, c) = (x == 0.0f || IsMiss(x)) ? fMissing : ToFloatOrMissing(1.0 / x);
        }
}

void CFloatMatrix::SquareRoot()
{
    for (int32_t c = 0; c < Cols(); ++c)
        for (int32_t r = 0; r < Rows(); ++r) {
            float x = At(r, c);
            At(r, c) = (x < 0.0f || IsMiss(x)) ? fMissing : std::sqrt(x);
        }
}

void CFloatMatrix::Square()
{
    for (int32_t c = 0; c < Cols(); ++c)
        for (int32_t r = 0; r < Rows(); ++r) {
            float x = At(r, c);
            At(r, c) = IsMiss(x) ? fMissing : ToFloatOrMissing(static_cast<double>(x) * x);
        }
}

void CFloatMatrix::SubtractIdentity()
{
    int32_t n = std::min(Rows(), Cols());
    for (int32_t i = 0; i < n; ++i)
        if (!IsMiss(At(i, i)))
            At(i, i) = ToFloatOrMissing(static_cast<double>(At(i, i)) - 1.0);
}

void CFloatMatrix::MultiplyUVW_NM(const CFloatArray& u, const CFloatArray& v, const CFloatArray& w)
{
    int32_t nNumVecs = u.Cols();
    bool ok =
        VCHECK_EXPR(w.Rows() == nNumVecs, "AafW.Rows() == nNumVecs", "CFloatMatrix::MultiplyUVW_NM(),1");
    ok = VCHECK_EXPR(v.Cols() == nNumVecs, "AafV.Cols() == nNumVecs", "CFloatMatrix::MultiplyUVW_NM(),2") &&
         ok;
    if (!ok || w.Cols() < 1)
        return;
    if (Overlaps(u) || Overlaps(v) || Overlaps(w)) {
        CFloatMatrix cu(u), cv(v), cw(w);
        MultiplyUVW_NM(cu, cv, cw);
        return;
    }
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
                if (wk != 0.0f)
                    s += static_cast<double>(U.At(i, k)) * wk * V.At(j, k);
            }
            At(i, j) = ToFloatOrMissing(s);
        }
}

int CFloatMatrix::Compare(const CFloatArray& b, float* pfRMS) const
{
    float localRMS = 0.0f;
    float& rms = pfRMS ? *pfRMS : localRMS;
    CFloatMatrix A, B;
    A.Share(*this);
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
        sign = 0;
        s = dMinus;
    }
    rms = ToFloatOrMissing(std::sqrt(s / static_cast<double>(n)));
    return sign;
}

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
    info.m_nNumDiffer = d.CalcNumNonZero() - nD;
    if (nA != nD)
        info.m_bMissDiffer = true;
    if (!info.m_bMissDiffer && info.m_nNumDiffer == 0)
        return true;

    int64_t n = total - nD;
    info.m_fMaxAbsDiff = d.MaxAbs();
    info.m_fRMSDiff = d.Norm();
    if (info.m_fRMSDiff != 0.0f && VCHECK_EXPR(n > 0, "N > 0", "CFloatMatrix::Compare,1"))
        info.m_fRMSDiff = ToFloatOrMissing(info.m_fRMSDiff / std::sqrt(static_cast<double>(n)));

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
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = j + 1; i < n; ++i) {
            At(i, j) = 0.0f;
            At(j, i) = 0.0f;
        }
}
