#pragma once
// CFloatArray with matrix algebra: element operators swept against a scalar, a row, a column or
// a whole matrix; products with double-precision sums; element-wise functions; U diag(W) V';
// comparison up to sign and in detail. Products size this array, so a factor that is this array
// (or shares its buffer) is copied first.

#include "numeric/FloatArray.h"

/// An element operator: (matrix element, matching argument element) -> new element.
using ElementOperator = float (*)(float, float);

/// a + b; the missing value when a or b is missing or the sum is not a float.
float AddMissing(float a, float b);
/// a - b; the missing value when a or b is missing or the difference is not a float.
float SubtractMissing(float a, float b);
/// a x b; the missing value when a or b is missing or the product is not a float.
float MultiplyMissing(float a, float b);
/// a / b by the guarded division: the missing value when a or b is missing or not finite, when b
/// is 0, or when the quotient is not finite.
float DivideMissing(float a, float b);

/// What Compare(B, pInfo) finds out about this (A) and B.
class CFloatMatrixCompareInfo : public plat::CObject {
    DECLARE_DYNAMIC(CFloatMatrixCompareInfo)

public:
    bool m_bDimDiffer = false;   ///< the dimensions differ
    bool m_bMissDiffer = false;  ///< the missing values differ
    int64_t m_nNumCompared = 0;  ///< elements whose difference A - B is not missing
    int64_t m_nNumDiffer = 0;    ///< of those, differences that are not 0
    float m_fMaxAbsDiff = 0.0f;  ///< difference of largest absolute value, with its sign
    float m_fRMSDiff = 0.0f;     ///< root mean square of the differences
    float m_fMaxRelDiffA = 0.0f; ///< (A - B) / A of largest absolute value
    float m_fRMSRelDiffA = 0.0f;
    bool m_bZeroInA = false; ///< A holds a non-missing 0
    float m_fMaxRelDiffB = 0.0f;
    float m_fRMSRelDiffB = 0.0f;
    bool m_bZeroInB = false;
};

class CFloatMatrix : public CFloatArray {
    DECLARE_DYNAMIC(CFloatMatrix)

public:
    using CFloatArray::CFloatArray;
    CFloatMatrix() = default;
    CFloatMatrix(const CFloatMatrix&) = default;
    CFloatMatrix(CFloatMatrix&&) noexcept = default;
    /// A copy of any array's view.
    explicit CFloatMatrix(const CFloatArray& src) : CFloatArray(src) {}
    CFloatMatrix& operator=(const CFloatMatrix&) = default;
    CFloatMatrix& operator=(CFloatMatrix&&) noexcept = default;
    CFloatMatrix& operator=(const CFloatArray& src)
    {
        CFloatArray::operator=(src);
        return *this;
    }

    /// this(i, j) = op(this(i, j), argument element): a 1 x 1 argument applies to all, a row
    /// argument per column, a column argument per row, an equal-sized one element by element.
    /// Other dimensions fail "CFloatMatrix::Sweep(),3" and change nothing.
    void Sweep(const CFloatArray& argument, ElementOperator op);
    /// this = fact1 x fact2; pairs with a missing factor are skipped; the missing value when no
    /// pair is left.
    void Multiply(const CFloatArray& fact1, const CFloatArray& fact2);
    /// this = fact1 x fact2 with every pair included.
    void MultiplyPlain(const CFloatArray& fact1, const CFloatArray& fact2);
    /// this = A' A through a transposed view of A.
    void CalcCrossProduct(const CFloatArray& a);
    /// 1 / x; the missing value for 0 and missing elements.
    void Reciprocal();
    /// sqrt(x); the missing value for negative and missing elements.
    void SquareRoot();
    /// x x x; missing stays missing.
    void Square();
    /// Diagonal elements minus 1 (missing ones stay missing).
    void SubtractIdentity();
    /// this(i, j) = sum over k with W(k, 0) != 0 of U(i, k) W(k, 0) V(j, k).
    void MultiplyUVW_NM(const CFloatArray& u, const CFloatArray& v, const CFloatArray& w);
    /// Compares the stored layouts of this and B: +1 when this is closer to B than to -B, -1 when
    /// closer to -B, 0 on a tie; *pfRMS (may be null) = root mean square distance to the closer one.
    int Compare(const CFloatArray& b, float* pfRMS) const;
    /// True when this and B are equal; fills pInfo with what differs.
    bool Compare(const CFloatArray& b, CFloatMatrixCompareInfo* pInfo) const;
    /// Square, and every off-diagonal element small against the largest diagonal magnitude.
    bool IsDiagonal() const;
    /// Off-diagonal elements become 0 (square matrices only).
    void Diagonalize();

private:
    void Product(const CFloatArray& fact1, const CFloatArray& fact2, bool bSkipMissing);
};
