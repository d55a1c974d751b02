#pragma once
// The steps that the matrix pre-treatments share: numbered checks with tags "<method>-<n>", the
// selection checks, and the work array that holds a selection while it is transformed.

#include "base/Assert.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFloatArray;
class CMatrix;
class CSet;

namespace pretreat {

/// "<sBase>-<nCheck>".
std::string CheckTag(const char* sBase, int nCheck);

} // namespace pretreat

/// A numbered check of a pre-treatment: VCHECK with the tag "<base>-<n>".
#define PRETREAT_CHECK(cond, base, n) VCHECK_EXPR((cond), #cond, ::pretreat::CheckTag((base), (n)).c_str())
/// The same with an expression text of its own.
#define PRETREAT_CHECK_EXPR(cond, text, base, n)                                                             \
    VCHECK_EXPR((cond), (text), ::pretreat::CheckTag((base), (n)).c_str())

namespace pretreat {

/// Checks 1 to 4 of a selection: "!ArCols.IsEmpty()", "!ArRows.IsEmpty()", "AnPln >=
/// GetStartPln()", "AnPln <= GetEndPln()".
bool CheckSelection(const CMatrix& m, const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                    const char* sBase);

/// Check "nDataStorage == MDS_MEMORY" with number nCheck.
bool CheckMemory(const CMatrix& m, const char* sBase, int nCheck);

/// The selection of one plane while a pre-treatment works on it: nRows x nCols floats,
/// column-major with leading dimension nRows (row i of the block is the i-th selected row).
///
/// With bInPlace the block may be a view of the matrix's own numbers: when the matrix is a
/// column-wise memory matrix and the selection is all its rows and one run of columns, the
/// transformation then works on the matrix directly. Only transformations that change nothing
/// when they fail may ask for it. Otherwise the selection is copied, and Store writes the copy
/// back into exactly the cells it came from.
class CSelectionBlock {
public:
    CSelectionBlock(CMatrix& m, const CSet& ArCols, const CSet& ArRows, int32_t AnPln);
    ~CSelectionBlock();
    CSelectionBlock(const CSelectionBlock&) = delete;
    CSelectionBlock& operator=(const CSelectionBlock&) = delete;

    /// Makes the block. False when no usable block came of it; with sBase the check "pDataBuf !=
    /// NULL" (number nCheck) reports that, without it the copy's own checks have. A memory
    /// exception when a copy cannot be had.
    bool Load(bool bInPlace, const char* sBase = nullptr, int nCheck = 0);

    float* Data() const { return m_pData; }
    int32_t Rows() const { return m_nRows; }
    int32_t Cols() const { return m_nCols; }
    bool IsInPlace() const { return m_bInPlace; }

    /// Writes a copied block back into the selected cells; nothing for a view.
    void Store();

    /// When the selection is every other row of a column-wise memory matrix: the selected columns'
    /// cells at the first selected row, in order (row i of the selection is cols[k][2 i]), and the
    /// number of selected rows. False, with nothing set, for any other matrix or selection.
    bool EveryOtherRow(std::vector<float*>& cols, int32_t& nRows) const;

private:
    // A run of selected rows: first row index, number of rows.
    struct SRowRun {
        int64_t nFirst;
        int64_t nLength;
    };
    std::vector<SRowRun> RowRuns() const;
    // The selected rows one by one when the runs are short, else empty.
    static std::vector<int64_t> ShortRunRows(const std::vector<SRowRun>& runs);
    // The cells of column index i of the selected plane, from row index j0 on, in a column-wise
    // memory matrix.
    float* Cells(int32_t i, int32_t j0) const;
    bool SelectionInside() const;
    int32_t PlaneIndex() const;

    CMatrix& m_matrix;
    const CSet& m_cols;
    const CSet& m_rows;
    int32_t m_nPln;
    float* m_pData = nullptr;
    int32_t m_nRows = 0;
    int32_t m_nCols = 0;
    bool m_bInPlace = false;
    bool m_bFastCopy = false; // copied by runs of a column-wise memory matrix
    std::unique_ptr<float[], void (*)(float*)> m_pCopy{nullptr, nullptr}; // the copy of the fast path
    std::unique_ptr<CFloatArray> m_pArray;                                // the copy of the general path
};

/// The members of a set in ascending order.
std::vector<int32_t> Members(const CSet& set);

/// A vector of n elements; CMemoryException when it cannot be had.
template <class T>
std::vector<T> WorkVector(int64_t n, T value = T());

} // namespace pretreat
