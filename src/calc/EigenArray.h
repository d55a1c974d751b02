#pragma once
// The eigen decomposition of a real symmetric matrix (the canonical analysis of a response
// surface) and the design point numbers of samples, which make replicates of one design point
// share one number.

#include "matrix/SamProps.h"
#include "numeric/FloatMatrix.h"
#include "numeric/TypedArray.h"

#include <cstdint>

class CSet;

/// Holds an n x n symmetric input (the base's buffer) and, after Calc, its eigenvalues (n x 1, in
/// the order the QL iterations leave them) and eigenvectors (column k for eigenvalue k).
class CEigenArray : public CFloatMatrix {
    DECLARE_DYNAMIC(CEigenArray)

public:
    CEigenArray();
    ~CEigenArray() override;
    CEigenArray(const CEigenArray&) = delete;
    CEigenArray& operator=(const CEigenArray&) = delete;

    using CFloatMatrix::SetArray;
    /// Borrows the caller's n x n buffer as the input and marks every result invalid.
    void SetArray(float* pafBuf, int32_t n);
    /// Frees input and results; the count becomes -1 and the condition number missing.
    void FreeArray() override;
    /// 0, or the status of the engine routine that failed (every array then invalid).
    int32_t Calc();

    const CFloatMatrix& GetEigenValues() const { return m_EigenValues; }
    const CFloatMatrix& GetEigenVectors() const { return m_EigenVectors; }
    /// Eigenvalues that are not exactly 0.
    int32_t GetNumNonZeroEVs() const { return m_nNumNonZeroEVs; }
    /// |largest absolute eigenvalue / smallest absolute non-zero eigenvalue|.
    float GetCondNo() const { return m_fCondNo; }

private:
    void SetAllValid(bool bValid);

    CFloatMatrix m_EigenVectors;
    CFloatMatrix m_EigenValues;
    int32_t m_nNumNonZeroEVs = 0;
    float m_fCondNo = 0.0f;
};

/// Base of the point numbers of a design point type: 1000000000 non-design, 1100000000 cube,
/// 1300000000 reference, 1400000000 star, 1500000000 centre; another type is reported
/// ("::GetPointTypeBaseNo(),1") and gives 0.
int32_t GetPointTypeBaseNo(int32_t nPointType);

/// The point numbers (base of the type + point number) of the samples of ApSamSet (numbers from 1
/// into the list; null selects every sample), in sample order.
void GetPointNumbers(const CSamPropsList& ArlSamProps, const CSet* ApSamSet, CDWordArray* ApanPointNo);
