#pragma once
// A float matrix X (m x n) that holds its own singular value decomposition X = U diag(W) V', the
// rank and the condition number, and on request (X'X)+, X+ and the diagonal of (X'X)+. The
// decomposition is taken from the orthogonal-column shortcut, the engine's single-precision SVD
// with a double-precision retry, or NIPALS. Singular values stay in the order the method gave.

#include "numeric/FloatMatrix.h"

#include <cstdint>

/// The NIPALS decomposition routine: X (n x m, column-major, no missing values, not centred) into
/// min(n, m) components; column c of `scores` (n x m) and `loadings` (m x m) holds component c,
/// later columns 0. Status 0; 5 no work memory; 8 a component failed; other codes fail too.
using SvdNipalsRoutine = void (*)(const float* X, int32_t n, int32_t m, float* scores, float* loadings,
                                  int32_t& status);

/// Installs the NIPALS routine used by CSVDArray (the engine registers its calibration-based one);
/// nullptr restores the built-in NipalsDecompose.
void SetSvdNipalsRoutine(SvdNipalsRoutine routine);
SvdNipalsRoutine GetSvdNipalsRoutine();
/// The built-in routine: plain NIPALS in double precision (at most 100 iterations a component, the
/// last scores used); components of an exhausted residual are 0.
void NipalsDecompose(const float* X, int32_t n, int32_t m, float* scores, float* loadings, int32_t& status);

class CSVDArray : public CFloatMatrix {
    DECLARE_DYNAMIC(CSVDArray)

public:
    /// Empty; rank 0, condition number 0.
    CSVDArray();
    ~CSVDArray() override;
    CSVDArray(const CSVDArray&) = delete;
    CSVDArray& operator=(const CSVDArray&) = delete;

    /// X borrows the buffer; the decomposition and the products are no longer current.
    void SetArray(float* pafBuf, int32_t nTotRows, int32_t nTotCols) override;
    /// Frees X, U, W, V and the two inverses; rank -1, condition number the missing marker.
    void FreeArray() override;

    /// Decomposes X in its stored orientation. bTryOrthogonal: first the shortcut for mutually
    /// orthogonal columns; bUseNIPALS: NIPALS instead of the SVD (no retry). Returns 0, 101 (NIPALS
    /// failed), 102 (NIPALS division failure) or the double-precision SVD's status (11). Check
    /// "CSVDArray::SetArray(),1" (no missing value).
    int SetArray(bool bTryOrthogonal, bool bUseNIPALS);

    /// Clears the transposed flag of X, U, W, V and the two inverses.
    void ResetTransposed();
    /// Keeps the nRank singular values of largest magnitude (ties: lower index first), zeroes the
    /// rest. Check "CSVDArray::ReduceRank,1".
    void ReduceRank(int32_t nRank);
    /// Zeroes every w with |w| / max |w| below fRelTolerance; then rank and condition number.
    void ZeroSmallSingularValues(float fRelTolerance);
    /// Rank = non-zero singular values; condition number = |max |w| / min non-zero |w||
    /// (9.973e23 without a non-zero one).
    void UpdateRank();
    /// Clears the valid flags of (X'X)+ and X+.
    void InvalidateProducts();

    /// (X'X)+ = V diag(1/w^2) V' over the non-zero w. Check "CSVDArray::CalcXTXGenInverse(),1".
    void CalcXTXGenInverse();
    /// X+ = V diag(1/w) U' (n x m). Check "CSVDArray::CalcXInverse(),1".
    void CalcXInverse();
    /// The diagonal of (X'X)+ (n x 1), capped at the largest float. Check
    /// "CSVDArray::CalcDispersionDiag,1".
    void CalcDispersionDiag();
    /// v (X'X)+ v' for a 1 x n row vector v, in double.
    double LRMultiplyDispersion(const CFloatMatrix& vec);
    /// *pRes = X+ M (n x columns of M).
    void RMultiplyGenInv(const CFloatMatrix& m, CFloatMatrix* pRes);
    /// For a square X: +1 / -1 when column nVector of U and V point the same / opposite way, 0
    /// when equal; 0 for a non-square X, 1 when the rank is 0.
    int CalcEigenvectorDirection(int32_t nVector);
    /// out = U diag(W) V' (zero singular values skipped).
    void Reconstruct(CFloatMatrix& out);
    /// Fewer than 10^10 elements. Checks "CSVDArray::IsSmallData(),1" and ",2".
    static bool IsSmallData(int32_t nRows, int32_t nCols);

    const CFloatMatrix& GetU() const { return m_U; }
    const CFloatMatrix& GetW() const { return m_W; }
    const CFloatMatrix& GetV() const { return m_V; }
    int32_t GetRank() const { return m_nRank; }
    float GetConditionNumber() const { return m_fConditionNumber; }
    const CFloatMatrix& GetXTXGenInverse() const { return m_XTXGenInverse; }
    const CFloatMatrix& GetXInverse() const { return m_XInverse; }
    const CFloatMatrix& GetDispersionDiag() const { return m_DispersionDiag; }

protected:
    /// The shortcut: 0 when all columns are mutually orthogonal (relative to their norms), else 100.
    int TryOrthogonal();
    int SVDCmp();
    int SVDDbl();
    int SVDNIPALS();

    CFloatMatrix m_U;
    CFloatMatrix m_W;
    CFloatMatrix m_V;
    int32_t m_nRank = 0;
    float m_fConditionNumber = 0.0f;
    CFloatMatrix m_XTXGenInverse;
    CFloatMatrix m_XInverse;
    CFloatMatrix m_DispersionDiag;

private:
    void SetDecompositionValid(bool bValid);
    void ApplyRank(float fMaxAbs);
};
