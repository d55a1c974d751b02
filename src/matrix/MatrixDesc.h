#pragma once
// The description of one existing matrix: identifier, dimension kinds, start numbers and sizes.
// A document's list of matrix descriptions is made of them.

#include "platform/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMatrix;

class CMatrixDesc : public plat::CObject {
    DECLARE_DYNAMIC(CMatrixDesc)

public:
    /// Identifier and shape of the matrix.
    explicit CMatrixDesc(const CMatrix& matrix);
    /// As above with another identifier.
    CMatrixDesc(const CMatrix& matrix, int32_t nMatrixId);

    int32_t GetMatrixId() const { return m_nMatrixId; }
    int32_t GetColKind() const { return m_nColKind; }
    int32_t GetRowKind() const { return m_nRowKind; }
    int32_t GetPlnKind() const { return m_nPlnKind; }
    int32_t GetStartCol() const { return m_nStartCol; }
    int32_t GetStartRow() const { return m_nStartRow; }
    int32_t GetStartPln() const { return m_nStartPln; }
    int32_t GetWidth() const { return m_nWidth; }
    int32_t GetHeight() const { return m_nHeight; }
    int32_t GetDepth() const { return m_nDepth; }
    /// The internal name of the identifier (MatrixID2Name).
    std::string GetName() const;

private:
    int32_t m_nMatrixId;
    int32_t m_nColKind, m_nRowKind, m_nPlnKind;
    int32_t m_nStartCol, m_nStartRow, m_nStartPln;
    int32_t m_nWidth, m_nHeight, m_nDepth;
};

using CMatrixDescList = std::vector<std::unique_ptr<CMatrixDesc>>;
