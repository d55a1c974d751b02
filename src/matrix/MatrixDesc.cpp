/*
 * Copies a matrix's identifier, kinds, start numbers and sizes at construction, so later changes
 * to the matrix do not show here. The name is not stored but looked up from the identifier on each
 * call.
 */
#include "matrix/MatrixDesc.h"

#include "base/MatrixNames.h"
#include "matrix/Matrix.h"

IMPLEMENT_DYNAMIC(CMatrixDesc, plat::CObject)

CMatrixDesc::CMatrixDesc(const CMatrix& m) : CMatrixDesc(m, m.GetMatrixId()) {}

CMatrixDesc::CMatrixDesc(const CMatrix& m, int32_t nMatrixId)
    : m_nMatrixId(nMatrixId), m_nColKind(m.GetColKind()), m_nRowKind(m.GetRowKind()),
      m_nPlnKind(m.GetPlnKind()), m_nStartCol(m.GetStartCol()), m_nStartRow(m.GetStartRow()),
      m_nStartPln(m.GetStartPln()), m_nWidth(m.GetWidth()), m_nHeight(m.GetHeight()), m_nDepth(m.GetDepth())
{}

std::string CMatrixDesc::GetName() const
{
    return MatrixID2Name(m_nMatrixId);
}
