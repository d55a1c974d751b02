/*
 * Decomposes a symmetric matrix in two engine steps and, independently of that, numbers samples by
 * design point. A caller lends the matrix through SetArray, runs Calc and may read the results
 * once their valid flags are set. Calc lets the engine work on a copy of the matrix, and the base
 * array and both result arrays are flagged valid or invalid together. The point numbers need only
 * the sample list and an optional set of sample numbers.
 */
#include "calc/EigenArray.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "kernels/GuardedMath.h"
#include "kernels/SymEigen.h"
#include "sets/Set.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CEigenArray, CFloatMatrix)

CEigenArray::CEigenArray() = default;

CEigenArray::~CEigenArray() = default;

void CEigenArray::SetAllValid(bool bValid)
{
    SetValid(bValid);
    m_EigenVectors.SetValid(bValid);
    m_EigenValues.SetValid(bValid);
}

void CEigenArray::SetArray(float* pafBuf, int32_t n)
{
    CFloatMatrix::SetArray(pafBuf, n, n);
    SetAllValid(false);
}

void CEigenArray::FreeArray()
{
    CFloatMatrix::FreeArray();
    m_EigenVectors.FreeArray();
    m_EigenValues.FreeArray();
    m_nNumNonZeroEVs = -1;
    m_fCondNo = fMissing;
}

int32_t CEigenArray::Calc()
{
    VCHECK_EXPR(CalcNumMissing() == 0, "CalcNumMissing() == 0", "CEigenArray::SetArray(),1");
    SetTransposed(false);
    m_EigenVectors.SetTransposed(false);
    m_EigenValues.SetTransposed(false);
    const int32_t n = Rows();
    if (!VCHECK_EXPR(n > 0, "n > 0", "CEigenArray::Calc,2") ||
        !VCHECK_EXPR(Rows() == Cols(), "Rows() == Cols()", "CEigenArray::Calc,3")) {
        SetAllValid(false);
        return 0;
    }
    // Both engine routines work in place on the eigenvector matrix, so the input is copied there
    // first; e carries a second output of the first routine into the QL step.
    m_EigenVectors.SetSize(n, n);
    for (int32_t c = 0; c < n; ++c)
        for (int32_t r = 0; r < n; ++r)
            m_EigenVectors(r, c) = (*this)(r, c);
    CFloatMatrix e(n, 1);
    m_EigenValues.SetSize(n, 1);
    int32_t status = 0;
    EIGTRIDIAG(m_EigenVectors.GetBuffer(), n, n, m_EigenValues.GetBuffer(), e.GetBuffer(), status);
    if (status != 0) {
        SetAllValid(false);
        return status;
    }
    EIGQLIMPL(m_EigenValues.GetBuffer(), e.GetBuffer(), n, n, m_EigenVectors.GetBuffer(), status);
    if (status != 0) {
        SetAllValid(false);
        return status;
    }
    SetAllValid(true);
    m_nNumNonZeroEVs = 0;
    // fMin starts as missing so that the first non-zero eigenvalue sets it; exact zeros never
    // reach it. Eigenvalues 4, -2 and 0 give a count of 2 and a condition number of 4 / 2 = 2.
    float fMax = 0.0f, fMin = fMissing;
    for (int32_t k = 0; k < n; ++k) {
        const float a = std::fabs(m_EigenValues(k, 0));
        fMax = std::max(fMax, a);
        if (m_EigenValues(k, 0) != 0.0f) {
            ++m_nNumNonZeroEVs;
            if (IsMiss(fMin) || a < fMin)
                fMin = a;
        }
    }
    int32_t ok = 0;
    m_fCondNo = std::fabs(SAFEDIVIDE(fMax, fMin, ok));
    return 0;
}

int32_t GetPointTypeBaseNo(int32_t nPointType)
{
    switch (nPointType) {
    case DPT_NONDESIGN:
        return 1000000000;
    case DPT_CUBE:
        return 1100000000;
    case DPT_REFERENCE:
        return 1300000000;
    case DPT_STAR:
        return 1400000000;
    case DPT_CENTER:
        return 1500000000;
    default:
        VCHECK_EXPR(false, "Unknown sample type!", "::GetPointTypeBaseNo(),1");
        return 0;
    }
}

void GetPointNumbers(const CSamPropsList& ArlSamProps, const CSet* ApSamSet, CDWordArray* ApanPointNo)
{
    if (!VCHECK_EXPR(ApanPointNo != nullptr, "ApanPointNo != NULL", "GetPointNumbers(),1"))
        return;
    CSet all;
    const CSet* pSet = ApSamSet;
    if (!pSet) {
        for (int32_t i = 1; i <= static_cast<int32_t>(ArlSamProps.size()); ++i)
            all.Add(i);
        pSet = &all;
    } else if (!pSet->IsEmpty()) {
        VCHECK_EXPR(pSet->GetMax() <= static_cast<int32_t>(ArlSamProps.size()),
                    "ApSamSet->GetMax() <= ArlSamProps.GetCount()", "GetPointNumbers(),2");
    }
    ApanPointNo->SetSize(0);
    int32_t n = 0;
    for (const auto& p : ArlSamProps) {
        // Null entries are counted too, so n stays the list position that the numbers in the set
        // refer to.
        ++n;
        if (!p || !pSet->HasMember(n))
            continue;
        // Cube samples of design point 5 all get 1100000005, wherever they stand in the list.
        const int64_t v = int64_t(GetPointTypeBaseNo(p->GetSampleType())) + p->GetDesignPoint();
        ApanPointNo->Add(static_cast<uint32_t>(v));
    }
}
