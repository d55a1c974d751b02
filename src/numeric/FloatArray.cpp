/*
 * Implements a matrix of floats that either owns its buffer or borrows one from elsewhere.
 * Untransposed data lies column after column; a flag lets the same buffer be read as its
 * transpose, so Rows() and Cols() describe the view while m_nTotRows and m_nTotCols describe the
 * storage. Operations that produce a new matrix first copy a source that overlaps the target, then
 * resize, then compare the dimensions, because a borrowed buffer can refuse a size without
 * throwing. Elements equal to the missing marker are skipped by the extremes, the norm and the
 * sample counts. Results computed in double return to float through one function that turns
 * unrepresentable values into that marker.
 */
#include "numeric/FloatArray.h"

#include "base/Assert.h"
#include "base/Format.h"
#include "kernels/GuardedMath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

IMPLEMENT_SERIAL(CFloatArray, plat::CObject, 0)

namespace {

// The trailing () zeroes the elements; without it they are indeterminate and must be written
// before being read. A count of 0 still gives a non-null pointer that has to be released with
// delete[].
float* NewBuffer(int64_t n, bool bZero = true)
{
    return bZero ? new float[static_cast<size_t>(n)]() : new float[static_cast<size_t>(n)];
}

// A 15-bit draw (0 .. 32767) from the C library's generator, whatever its RAND_MAX.
int Rand15()
{
    // The product is formed in 64 bits because it exceeds 32 bits for a large RAND_MAX. With
    // RAND_MAX 2147483647 the largest draw gives 2147483647 * 32768 / 2147483648 = 32767; with
    // RAND_MAX 32767 the draw is unchanged.
    return static_cast<int>(static_cast<int64_t>(std::rand()) * 32768 / (static_cast<int64_t>(RAND_MAX) + 1));
}

} // namespace

// NaN, infinities and magnitudes above FLT_MAX become fMissing; 1e39 is an example. The range test
// must precede the cast, since converting an out-of-range double to float is undefined.
float ToFloatOrMissing(double d)
{
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
        return fMissing;
    return static_cast<float>(d);
}

// ---------------------------------------------------------------- construction and ownership

CFloatArray::CFloatArray(float* pafBuf, int32_t nTotRows, int32_t nTotCols)
    : m_pafBuf(pafBuf), m_nTotRows(nTotRows), m_nTotCols(nTotCols), m_bValid(true),
      m_nBorrowed(pafBuf ? std::max<int64_t>(0, int64_t{nTotRows} * nTotCols) : 0)
{}

CFloatArray::CFloatArray(int32_t nTotRows, int32_t nTotCols)
{
    VCHECK(nTotRows >= 0, "CFloatArray::SetSize(), 1");
    VCHECK(nTotCols >= 0, "CFloatArray::SetSize(), 2");
    // Either negative dimension turns the array into 0 x 0, so the allocation below never sees a
    // negative count.
    if (nTotRows < 0 || nTotCols < 0)
        nTotRows = nTotCols = 0;
    // Multiplied in 64 bits: 50000 x 50000 is 2500000000 elements, more than an int32_t holds.
    int64_t n = static_cast<int64_t>(nTotRows) * nTotCols;
    m_pafBuf = NewBuffer(n);
    m_nArSize = n;
    m_bOwner = true;
    m_nTotRows = nTotRows;
    m_nTotCols = nTotCols;
}

// The copy owns a buffer of exactly the view's size and is stored untransposed, whatever the
// source was. Spare capacity is not copied, and a copy of a borrowing array no longer depends on
// the lent memory.
CFloatArray::CFloatArray(const CFloatArray& src) : plat::CObject(src)
{
    int64_t n = src.GetNumElements();
    m_pafBuf = NewBuffer(n);
    m_nArSize = n;
    m_bOwner = true;
    m_nTotRows = src.Rows();
    m_nTotCols = src.Cols();
    CopyViewFrom(src);
    m_bValid = src.m_bValid;
}

CFloatArray::CFloatArray(CFloatArray&& src) noexcept
    : m_pafBuf(src.m_pafBuf), m_nArSize(src.m_nArSize), m_bOwner(src.m_bOwner), m_nTotRows(src.m_nTotRows),
      m_nTotCols(src.m_nTotCols), m_bTransposed(src.m_bTransposed), m_bValid(src.m_bValid),
      m_nBorrowed(src.m_nBorrowed)
{
    // The source is emptied so that its destructor cannot delete the buffer that now belongs here.
    src.m_nBorrowed = 0;
    src.m_pafBuf = nullptr;
    src.m_nArSize = 0;
    src.m_bOwner = false;
    src.m_nTotRows = src.m_nTotCols = 0;
    src.m_bTransposed = src.m_bValid = false;
}

CFloatArray::~CFloatArray()
{
    CFloatArray::FreeArray();
}

// The target keeps its own buffer where the size allows it, so assigning to a borrowing array
// writes into the lent memory instead of detaching from it.
CFloatArray& CFloatArray::operator=(const CFloatArray& src)
{
    if (&src == this)
        return *this;
    // Resizing may delete or relabel the very buffer the source reads from, so an overlapping
    // source is copied out first. The recursive call then finds no overlap.
    if (Overlaps(src)) {
        CFloatArray copy(src);
        return *this = copy;
    }
    SetSize(src.Rows(), src.Cols());
    if (m_nTotRows != src.Rows() || m_nTotCols != src.Cols())
        return *this; // refused by a borrowing array
    CopyViewFrom(src);
    // Must follow SetSize, which clears m_bValid.
    m_bValid = src.m_bValid;
    return *this;
}

CFloatArray& CFloatArray::operator=(CFloatArray&& src) noexcept
{
    // Unlike copy assignment, this replaces the buffer itself, together with its owned or borrowed
    // state.
    if (&src != this)
        TakeOver(src);
    return *this;
}

void CFloatArray::CopyViewFrom(const CFloatArray& src)
{
    // Precondition: this is a plain array of the source's view dimensions.
    int32_t rows = src.Rows(), cols = src.Cols();
    // An empty array may have a null buffer, which memcpy must not be given even for zero bytes.
    if (rows == 0 || cols == 0)
        return;
    // Both sides are stored column by column here, so one block copy is enough. A transposed
    // source has its elements in another order and goes through At one by one.
    if (!src.m_bTransposed) {
        std::memcpy(m_pafBuf, src.m_pafBuf,
                    static_cast<size_t>(rows) * static_cast<size_t>(cols) * sizeof(float));
        return;
    }
    for (int32_t c = 0; c < cols; ++c)
        for (int32_t r = 0; r < rows; ++r)
            At(r, c) = src.At(r, c);
}

// The caller keeps ownership of pafBuf, which must hold nTotRows * nTotCols floats and outlive its
// use here. The array deletes only a buffer it owned before.
void CFloatArray::SetArray(float* pafBuf, int32_t nTotRows, int32_t nTotCols)
{
    if (m_bOwner)
        delete[] m_pafBuf;
    m_pafBuf = pafBuf;
    m_nArSize = 0;
    m_bOwner = false;
    m_nTotRows = nTotRows;
    m_nTotCols = nTotCols;
    // The lent capacity is recorded because SizeTo measures later requests against it. Negative
    // products count as 0.
    m_nBorrowed = pafBuf ? std::max<int64_t>(0, int64_t{nTotRows} * nTotCols) : 0;
    m_bTransposed = false;
    m_bValid = true;
}

void CFloatArray::FreeArray()
{
    // Lent memory is never deleted here; only the description of it is reset.
    if (m_bOwner && m_pafBuf) {
        delete[] m_pafBuf;
        m_pafBuf = nullptr;
    }
    m_nArSize = 0;
    m_bOwner = false;
    m_nTotRows = 0;
    m_nTotCols = 0;
    m_bTransposed = false;
    m_bValid = false;
    m_nBorrowed = 0;
}

void CFloatArray::SetSize(int32_t nTotRows, int32_t nTotCols)
{
    SizeTo(nTotRows, nTotCols, true);
}

void CFloatArray::SetSizeForOverwrite(int32_t nTotRows, int32_t nTotCols)
{
    SizeTo(nTotRows, nTotCols, false);
}

// Common part of both resizing methods. An owned buffer is replaced only when it is too small, so
// shrinking and growing again within m_nArSize allocates nothing. bZero affects a new allocation
// only: a reused buffer keeps its old floats, now read under the new dimensions.
void CFloatArray::SizeTo(int32_t nTotRows, int32_t nTotCols, bool bZero)
{
    bool ok = VCHECK(nTotRows >= 0, "CFloatArray::SetSize(), 1");
    ok = VCHECK(nTotCols >= 0, "CFloatArray::SetSize(), 2") && ok;
    if (!ok)
        return;
    int64_t n = static_cast<int64_t>(nTotRows) * nTotCols;
    if (m_bOwner) {
        if (m_pafBuf)
            VCHECK(m_nArSize >= static_cast<int64_t>(m_nTotRows) * m_nTotCols, "CFloatArray::SetSize(), 5");
        if (m_nArSize < n || !m_pafBuf) {
            // Allocated before the old buffer is deleted, so a failed allocation throws with the
            // array still intact. The old elements are not carried over.
            float* p = NewBuffer(n, bZero);
            delete[] m_pafBuf;
            m_pafBuf = p;
            m_nArSize = n;
        }
    } else if (!m_pafBuf) {
        VCHECK(m_nArSize == 0, "CFloatArray::SetSize(), 4");
        m_nArSize = 0;
        // An empty request without a buffer stays unallocated and unowned; only the dimensions are
        // recorded.
        if (n >= 1) {
            m_pafBuf = NewBuffer(n, bZero);
            m_bOwner = true;
            m_nArSize = n;
        }
    } else if ((nTotRows != m_nTotRows && nTotCols != m_nTotCols) || n > m_nBorrowed) {
        // A borrowed buffer holds what it was given with and never more.
        VCHECK_EXPR(false, "FALSE", "CFloatArray::SetSize(), 3");
        // The dimensions stay as they were, and callers detect the refusal by comparing them. For
        // a lent 4 x 3 buffer of 12 floats, 4 x 2 and 2 x 3 are accepted; 4 x 4 is refused as too
        // large, and 6 x 2 because both dimensions change although 12 floats would fit.
        return;
    }
    m_nTotRows = nTotRows;
    m_nTotCols = nTotCols;
    // Every accepted resize ends any transposed view and marks the contents as not valid, even
    // when the dimensions did not change.
    m_bTransposed = false;
    m_bValid = false;
}

// Compares the view's dimensions. On a match the elements, the transposition and the valid flag
// all stay as they are, so callers that need zeros must write them.
void CFloatArray::EnsureSize(int32_t nRows, int32_t nCols)
{
    if (Rows() != nRows || Cols() != nCols)
        SetSize(nRows, nCols);
}

// Moves the buffer and its description from src, which ends up empty. A borrowed buffer stays
// borrowed in its new place.
void CFloatArray::TakeOver(CFloatArray& src)
{
    if (&src == this)
        return;
    FreeArray();
    m_pafBuf = src.m_pafBuf;
    m_nArSize = src.m_nArSize;
    m_bOwner = src.m_bOwner;
    m_nTotRows = src.m_nTotRows;
    m_nTotCols = src.m_nTotCols;
    m_bTransposed = src.m_bTransposed;
    m_bValid = src.m_bValid;
    m_nBorrowed = src.m_nBorrowed;
    // Cleared before FreeArray, which would otherwise delete the buffer just handed over.
    src.m_pafBuf = nullptr;
    src.FreeArray();
}

// Makes this array a second description of the source's buffer without copying. It must not be
// used after the source frees or replaces that buffer, and writes through it change the source's
// elements.
void CFloatArray::Share(const CFloatArray& src)
{
    if (&src == this)
        return;
    FreeArray();
    m_pafBuf = src.m_pafBuf;
    // Zero because m_nArSize counts owned elements only; the usable room of a shared buffer goes
    // into m_nBorrowed.
    m_nArSize = 0;
    m_bOwner = false;
    m_nTotRows = src.m_nTotRows;
    m_nTotCols = src.m_nTotCols;
    m_bTransposed = src.m_bTransposed;
    m_bValid = src.m_bValid;
    // What the source's buffer holds: its allocation, or what it was lent.
    m_nBorrowed = src.m_pafBuf == nullptr ? 0 : (src.m_bOwner ? src.m_nArSize : src.m_nBorrowed);
}

// Tests whether the two memory ranges intersect, regardless of how each array views them. Two
// arrays without buffers do not overlap, but an array always overlaps itself.
bool CFloatArray::Overlaps(const CFloatArray& other) const
{
    if (&other == this)
        return true;
    if (!m_pafBuf || !other.m_pafBuf)
        return false;
    // The larger of allocation and described size is used, so spare capacity counts too. The
    // minimum of 1 lets two empty arrays on the same address be recognised as overlapping.
    int64_t n = std::max<int64_t>({m_nArSize, static_cast<int64_t>(m_nTotRows) * m_nTotCols, 1});
    int64_t m =
        std::max<int64_t>({other.m_nArSize, static_cast<int64_t>(other.m_nTotRows) * other.m_nTotCols, 1});
    // std::less gives a total order even for pointers into unrelated buffers, where the built-in <
    // promises none.
    std::less<const float*> less;
    const float* a0 = m_pafBuf;
    const float* a1 = m_pafBuf + n;
    const float* b0 = other.m_pafBuf;
    const float* b1 = other.m_pafBuf + m;
    // Half-open ranges: floats 0 to 5 and 6 to 11 of one block are neighbours and do not overlap.
    return less(b0, a1) && less(a0, b1);
}

// A bad index is reported and gives 0, which is also the offset of a valid first element, so the
// result alone does not show the failure.
int64_t CFloatArray::Offset(int32_t nRowNo, int32_t nColNo) const
{
    bool ok = VCHECK_EXPR(IsValidRow(nRowNo), "IsValidRow( AnRowNo )", "CFloatArray::Offset(), 1");
    ok = VCHECK_EXPR(IsValidCol(nColNo), "IsValidCol( AnColNo )", "CFloatArray::Offset(), 2") && ok;
    return ok ? Index(nRowNo, nColNo) : 0;
}

float& CFloatArray::ElementAtFailed(int32_t nRowNo, int32_t nColNo)
{
    VCHECK_EXPR(IsValidRow(nRowNo), "IsValidRow( AnRowNo )", "CFloatArray::ElementAt(), 1");
    VCHECK_EXPR(IsValidCol(nColNo), "IsValidCol( AnColNo )", "CFloatArray::ElementAt(), 2");
    // Gives the caller a reference it can read or write without touching the matrix. It is reset
    // on each call, so an earlier stray write is not read back; two failed references on one
    // thread name the same float.
    static thread_local float scratch;
    scratch = fMissing;
    return scratch;
}

// ---------------------------------------------------------------- archive

void CFloatArray::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        // A borrowed buffer is stored with its described elements, so that loading gets them.
        int64_t n = m_bOwner ? m_nArSize : (m_pafBuf ? static_cast<int64_t>(m_nTotRows) * m_nTotCols : 0);
        // The element count is archived as 32 bits, so a larger array is refused before anything
        // has been written.
        if (n > std::numeric_limits<int32_t>::max())
            ar.Throw(plat::CArchiveException::genericException);
        // The loading branch reads the fields in this same order; changing one side alone breaks
        // existing archives. For an owned buffer the count covers the whole allocation, not just
        // rows times columns.
        ar << static_cast<int32_t>(n);
        ar.WriteBool32(m_bOwner);
        ar << m_nTotRows << m_nTotCols;
        ar.WriteBool32(m_bTransposed);
        ar.WriteBool32(m_bValid);
        if (n > 0)
            ar.WriteFloats(m_pafBuf, static_cast<size_t>(n));
        return;
    }
    int32_t arSize = 0, totRows = 0, totCols = 0;
    ar >> arSize;
    ar.ReadBool32(); // the stored owner flag: a loaded array always owns its buffer
    ar >> totRows >> totCols;
    bool transposed = ar.ReadBool32();
    bool valid = ar.ReadBool32();
    // arSize may exceed rows times columns, as spare capacity is stored too, but it may not be
    // smaller, or At could read past the buffer.
    if (arSize < 0 || totRows < 0 || totCols < 0 || static_cast<int64_t>(totRows) * totCols > arSize)
        ar.Throw(plat::CArchiveException::badIndex);
    // Runs before the allocation, with the number of bytes the floats need: 1000 elements ask for
    // 4000 bytes.
    ar.CheckAvailable(static_cast<uint64_t>(arSize) * sizeof(float));
    // Read into a separate buffer, so an archive error leaves the present contents untouched. The
    // old buffer is released only after the read has succeeded.
    float* p = NewBuffer(arSize);
    try {
        ar.ReadFloats(p, static_cast<size_t>(arSize));
    } catch (...) {
        delete[] p;
        throw;
    }
    FreeArray();
    m_pafBuf = p;
    m_nArSize = arSize;
    m_bOwner = true;
    m_nTotRows = totRows;
    m_nTotCols = totCols;
    m_bTransposed = transposed;
    m_bValid = valid;
}

// ---------------------------------------------------------------- copies and joins

void CFloatArray::SwapRows(int32_t nIdx1, int32_t nIdx2)
{
    bool ok = VCHECK_EXPR(nIdx1 >= 0, "AnIdx1 >= 0", "CFloatArray::SwapRows(),1");
    // With ok as the last operand each check runs and reports even after an earlier one failed.
    // The same order is used in the checks of the methods that follow.
    ok = VCHECK_EXPR(nIdx1 < Rows(), "AnIdx1 < Rows()", "CFloatArray::SwapRows(),2") && ok;
    ok = VCHECK_EXPR(nIdx2 >= 0, "AnIdx2 >= 0", "CFloatArray::SwapRows(),3") && ok;
    ok = VCHECK_EXPR(nIdx2 < Rows(), "AnIdx2 < Rows()", "CFloatArray::SwapRows(),4") && ok;
    if (!ok || nIdx1 == nIdx2)
        return;
    // Going through At makes this work on the rows of the view, transposed or not.
    for (int32_t c = 0; c < Cols(); ++c)
        std::swap(At(nIdx1, c), At(nIdx2, c));
}

void CFloatArray::CopyColVector(int32_t nColNo, const CFloatArray& src, int32_t nSrcColNo)
{
    int32_t nRows = Rows();
    bool ok = VCHECK_EXPR(nColNo >= 0, "AnColNo >= 0", "CFloatArray::CopyColVector(),1");
    ok = VCHECK_EXPR(nColNo < Cols(), "AnColNo < Cols()", "CFloatArray::CopyColVector(),2") && ok;
    ok = VCHECK_EXPR(nSrcColNo >= 0, "AnSrcColNo >= 0", "CFloatArray::CopyColVector(),3") && ok;
    ok = VCHECK_EXPR(nSrcColNo < src.Cols(), "AnSrcColNo < ArMSrcAr.Cols()",
                     "CFloatArray::CopyColVector(),4") &&
         ok;
    ok = VCHECK_EXPR(src.Rows() == nRows, "ArMSrcAr.Rows() == nRows", "CFloatArray::CopyColVector(),5") && ok;
    if (!ok)
        return;
    // Nothing is resized here: the target column must exist and have the source's row count. The
    // source may be this same array, since each element is read and written within one row.
    for (int32_t r = 0; r < nRows; ++r)
        At(r, nColNo) = src.At(r, nSrcColNo);
}

void CFloatArray::CopyRowVector(int32_t nRowNo, const CFloatArray& src, int32_t nSrcRowNo)
{
    int32_t nCols = Cols();
    bool ok = VCHECK_EXPR(nRowNo >= 0, "AnRowNo >= 0", "CFloatArray::CopyRowVector(),1");
    ok = VCHECK_EXPR(nRowNo < Rows(), "AnRowNo < Rows()", "CFloatArray::CopyRowVector(),2") && ok;
    ok = VCHECK_EXPR(nSrcRowNo >= 0, "AnSrcRowNo >= 0", "CFloatArray::CopyRowVector(),3") && ok;
    ok = VCHECK_EXPR(nSrcRowNo < src.Rows(), "AnSrcRowNo < ArMSrcAr.Rows()",
                     "CFloatArray::CopyRowVector(),4") &&
         ok;
    ok = VCHECK_EXPR(src.Cols() == nCols, "ArMSrcAr.Cols() == nCols", "CFloatArray::CopyRowVector(),5") && ok;
    if (!ok)
        return;
    for (int32_t c = 0; c < nCols; ++c)
        At(nRowNo, c) = src.At(nSrcRowNo, c);
}

// Keeps the rows of vec whose flag is not 0, in their order. Flags 1, 0, 1, 0 give a matrix of two
// rows, taken from source rows 0 and 2.
void CFloatArray::CopyRowVectors(const CFloatArray& vec, const CDWordArray& srcRows)
{
    if (!VCHECK_EXPR(srcRows.GetSize() == vec.Rows(), "AanSrcRows.GetSize() == ArMVec.Rows()",
                     "CFloatArray::CopyRowVectors(),1"))
        return;
    if (Overlaps(vec)) {
        CFloatArray copy(vec);
        CopyRowVectors(copy, srcRows);
        return;
    }
    // The flagged rows are counted first because the target must have its final size before
    // elements are written.
    int32_t n = 0;
    for (int32_t i = 0; i < srcRows.GetSize(); ++i)
        if (srcRows[i] != 0)
            ++n;
    SetSize(n, vec.Cols());
    if (m_nTotRows != n || m_nTotCols != vec.Cols())
        return;
    for (int32_t c = 0; c < vec.Cols(); ++c) {
        // The target row restarts for each column, so every column picks the same rows.
        int32_t k = 0;
        for (int32_t i = 0; i < vec.Rows(); ++i)
            if (srcRows[i] != 0)
                At(k++, c) = vec.At(i, c);
    }
}

void CFloatArray::CopySubmatrix(int32_t nRowNo, int32_t nColNo, const CFloatArray& src, int32_t nSrcRow,
                                int32_t nSrcCol, int32_t nNumRows, int32_t nNumCols)
{
    // The sum is formed in 64 bits so that a large start row cannot wrap around. Three rows from
    // row 2 end at row 4 and need at least five rows; zero rows pass the test and copy nothing.
    bool ok = VCHECK_EXPR(nRowNo >= 0 && static_cast<int64_t>(nRowNo) + nNumRows - 1 < Rows(),
                          "AnRowNo + AnNumRows - 1 < Rows()", "CFloatArray::CopySubmatrix(),1");
    ok = VCHECK_EXPR(nColNo >= 0 && static_cast<int64_t>(nColNo) + nNumCols - 1 < Cols(),
                     "AnColNo + AnNumCols - 1 < Cols()", "CFloatArray::CopySubmatrix(),2") &&
         ok;
    if (!ok)
        return;
    // Only the target block is checked beforehand. The source is read through ElementAt, while the
    // target can use At.
    for (int32_t j = 0; j < nNumCols; ++j)
        for (int32_t i = 0; i < nNumRows; ++i)
            At(nRowNo + i, nColNo + j) = src.ElementAt(nSrcRow + i, nSrcCol + j);
}

void CFloatArray::CopyExpand(int32_t nRows, int32_t nCols, const CFloatArray& src)
{
    if (Overlaps(src)) {
        CFloatArray copy(src);
        CopyExpand(nRows, nCols, copy);
        return;
    }
    // These two checks only report. When the requested size is smaller than the source,
    // CopySubmatrix refuses the whole block.
    VCHECK_EXPR(nRows >= src.Rows(), "AnRows >= ArMSrcAr.Rows()", "CFloatArray::CopyExpand(),1");
    VCHECK_EXPR(nCols >= src.Cols(), "AnCols >= ArMSrcAr.Cols()", "CFloatArray::CopyExpand(),2");
    SetSize(nRows, nCols);
    CopySubmatrix(0, 0, src, 0, 0, src.Rows(), src.Cols());
}

// Reverse of CopyRowVectors: source rows are spread over the flagged rows and the others become
// missing. Flags 1, 0, 1 with a source of two rows put source row 0 in row 0 and source row 1 in
// row 2, and leave row 1 missing.
void CFloatArray::CopyRowsExpand(const CFloatArray& src, const CDWordArray& flags)
{
    if (Overlaps(src)) {
        CFloatArray copy(src);
        CopyRowsExpand(copy, flags);
        return;
    }
    int32_t n = flags.GetSize();
    SetSize(n, src.Cols());
    if (m_nTotRows != n || m_nTotCols != src.Cols())
        return;
    // Done before the copy, so that rows without a flag, and flagged rows for which the source has
    // run out, hold the missing marker.
    std::fill(m_pafBuf, m_pafBuf + static_cast<int64_t>(n) * src.Cols(), fMissing);
    int32_t nSrcRows = src.Rows();
    int32_t k = 0;
    for (int32_t c = 0; c < src.Cols(); ++c) {
        k = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (flags[i] == 0)
                continue;
            if (VCHECK_EXPR(k < nSrcRows, "nSrcRow < nSrcRows", "CFloatArray::CopyRowsExpand(),1"))
                At(i, c) = src.At(k, c);
            // Advances even when the source has run out, so that the final check sees how many
            // rows were flagged.
            ++k;
        }
    }
    VCHECK_EXPR(k == nSrcRows, "nSrcRow == nSrcRows", "CFloatArray::CopyRowsExpand(),2");
}

// Works on a shared view with the transposed flag set, so no intermediate copy is needed unless
// the buffers overlap. A stored 2 x 3 matrix becomes a plain 3 x 2 one.
void CFloatArray::CopyTransposed(const CFloatArray& src)
{
    CFloatArray view;
    view.Share(src);
    if (Overlaps(src)) {
        // The flag is cleared first because the copy constructor copies the view; this way the
        // recursive call starts from the stored layout.
        view.SetTransposed(false);
        CFloatArray stored(view); // the source's stored layout, in a buffer of its own
        CopyTransposed(stored);
        return;
    }
    view.SetTransposed(true);
    SetSize(view.Rows(), view.Cols());
    if (m_nTotRows != view.Rows() || m_nTotCols != view.Cols())
        return;
    CopyViewFrom(view);
}

void CFloatArray::CopyNonMissing(bool bColumns, int32_t nVecNo, CFloatArray* pNonMiss) const
{
    if (!VCHECK_EXPR(pNonMiss != nullptr, "ApMNonMiss != NULL", "CFloatArray::CopyNonMissing(),1"))
        return;
    if (!bColumns) {
        VCHECK_EXPR(false, "!\" Per row Not implemented!\"", "CFloatArray::CopyNonMissing(),1");
        return;
    }
    if (!VCHECK_EXPR(IsValidCol(nVecNo), "IsValidCol( AnColNo )", "CFloatArray::ElementAt(), 2"))
        return;
    // Resizing the output could destroy the column being read, so the work is done from a copy.
    if (pNonMiss->Overlaps(*this)) {
        CFloatArray copy(*this);
        copy.CopyNonMissing(bColumns, nVecNo, pNonMiss);
        return;
    }
    // The first pass counts and the second copies, as the result needs its exact length. A column
    // of 1, missing, 3 gives the 2 x 1 result 1, 3; a column with only missing values gives 0 x 1.
    int32_t k = 0;
    for (int32_t r = 0; r < Rows(); ++r)
        if (!IsMiss(At(r, nVecNo)))
            ++k;
    pNonMiss->SetSize(k, 1);
    if (pNonMiss->m_nTotRows != k || pNonMiss->m_nTotCols != 1)
        return;
    k = 0;
    for (int32_t r = 0; r < Rows(); ++r)
        if (!IsMiss(At(r, nVecNo)))
            pNonMiss->At(k++, 0) = At(r, nVecNo);
}

void CFloatArray::ConcatenateCols(const CFloatArray& left, const CFloatArray& right)
{
    if (!VCHECK_EXPR(left.Rows() == right.Rows(), "AafLeft.Rows() == AafRight.Rows()",
                     "CFloatArray::ConcatenateCols(),1"))
        return;
    // Each operand is either a private copy, if it shares memory with this array, or a cheap view.
    // Both must be ready before SetSize, which may release the buffer they came from.
    CFloatArray l, r;
    if (Overlaps(left))
        l = CFloatArray(left);
    else
        l.Share(left);
    if (Overlaps(right))
        r = CFloatArray(right);
    else
        r.Share(right);
    int32_t rows = l.Rows(), lc = l.Cols(), rc = r.Cols();
    SetSize(rows, lc + rc);
    if (m_nTotRows != rows || m_nTotCols != lc + rc)
        return;
    // With column order on both sides the right block simply follows the left one. For 2 rows, 2
    // left columns and 1 right column, 4 floats are copied and then 2 more behind them.
    if (!l.m_bTransposed && !r.m_bTransposed) {
        size_t nl = static_cast<size_t>(rows) * static_cast<size_t>(lc);
        size_t nr = static_cast<size_t>(rows) * static_cast<size_t>(rc);
        // An empty operand may have a null buffer, which must not reach memcpy.
        if (nl)
            std::memcpy(m_pafBuf, l.m_pafBuf, nl * sizeof(float));
        if (nr)
            std::memcpy(m_pafBuf + nl, r.m_pafBuf, nr * sizeof(float));
        return;
    }
    for (int32_t c = 0; c < lc; ++c)
        for (int32_t i = 0; i < rows; ++i)
            At(i, c) = l.At(i, c);
    for (int32_t c = 0; c < rc; ++c)
        for (int32_t i = 0; i < rows; ++i)
            At(i, lc + c) = r.At(i, c);
}

void CFloatArray::ConcatenateRows(const CFloatArray& upper, const CFloatArray& lower)
{
    if (!VCHECK_EXPR(upper.Cols() == lower.Cols(), "AafUpper.Cols() == AafLower.Cols()",
                     "CFloatArray::ConcatenateRows(),1"))
        return;
    // Operands that overlap the target are copied out before the resize, the others are only
    // viewed.
    CFloatArray u, l;
    if (Overlaps(upper))
        u = CFloatArray(upper);
    else
        u.Share(upper);
    if (Overlaps(lower))
        l = CFloatArray(lower);
    else
        l.Share(lower);
    int32_t ur = u.Rows(), lr = l.Rows(), cols = u.Cols();
    SetSize(ur + lr, cols);
    if (m_nTotRows != ur + lr || m_nTotCols != cols)
        return;
    // Each result column is the upper part followed by the lower part, so the operands interleave
    // in memory and cannot be appended as two blocks.
    for (int32_t c = 0; c < cols; ++c) {
        for (int32_t i = 0; i < ur; ++i)
            At(i, c) = u.At(i, c);
        for (int32_t i = 0; i < lr; ++i)
            At(ur + i, c) = l.At(i, c);
    }
}

// ---------------------------------------------------------------- filling

void CFloatArray::Fill(float fValue, int32_t nStartRow, int32_t nStartCol, float fIncrement, int32_t nRowStep,
                       int32_t nColStep)
{
    bool ok = VCHECK_EXPR(IsValidRow(nStartRow), "IsValidRow( AnStartRow )", "CFloatArray::Fill(),1");
    ok = VCHECK_EXPR(IsValidCol(nStartCol), "IsValidCol( AnStartCol )", "CFloatArray::Fill(),2") && ok;
    // A step below 1 would never end.
    ok = VCHECK_EXPR(nRowStep >= 1, "AnRowStep >= 1", "CFloatArray::Fill(),3") && ok;
    ok = VCHECK_EXPR(nColStep >= 1, "AnColStep >= 1", "CFloatArray::Fill(),4") && ok;
    if (!ok)
        return;
    // The running value carries on from one column to the next. On a 3 x 2 matrix a start of 1
    // with increment 1 and steps of 1 gives 1, 2, 3 in the first column and 4, 5, 6 in the second.
    float v = fValue;
    // The counters are 64 bits wide, so adding a large step near the end cannot overflow.
    for (int64_t c = nStartCol; c < Cols(); c += nColStep) {
        for (int64_t r = nStartRow; r < Rows(); r += nRowStep) {
            At(static_cast<int32_t>(r), static_cast<int32_t>(c)) = v;
            if (fIncrement != 0.0f)
                v = ToFloatOrMissing(static_cast<double>(v) + fIncrement);
        }
    }
}

// A matrix that is not square gets ones on its main diagonal and zeros elsewhere.
void CFloatArray::SetIdentity()
{
    for (int32_t c = 0; c < Cols(); ++c)
        for (int32_t r = 0; r < Rows(); ++r)
            At(r, c) = r == c ? 1.0f : 0.0f;
}

void CFloatArray::FillRandomUniform(float fLow, float fHigh)
{
    // Only reported: the matrix is filled even when the bounds are equal or reversed.
    VCHECK_EXPR(fHigh > fLow, "AfHigh > AfLow", "CFloatArray::FillRandomUniform(),1");
    float range = fHigh - fLow;
    for (int32_t c = 0; c < Cols(); ++c)
        for (int32_t r = 0; r < Rows(); ++r) {
            // u takes one of 32768 steps from 0 to 32767/32768 and never reaches 1. With bounds 0
            // and 10, a draw of 16384 gives 0.5 and the element 5.
            float u = static_cast<float>(Rand15()) / 32768.0f;
            At(r, c) = ToFloatOrMissing(static_cast<double>(u * range) + fLow);
        }
}

void CFloatArray::FillRandomInteger(int32_t nMax)
{
    VCHECK_EXPR(nMax > 0, "AnMax > 0", "CFloatArray::FillRandomInteger(),1");
    FillRandomUniform(0.0f, 1.0f);
    // Scales the draws just stored and rounds down, giving 0 to nMax - 1 for a positive nMax. With
    // nMax 6, a draw of 0.5 becomes 3 and the largest draw, about 5.9998 after scaling, becomes 5.
    for (int32_t c = 0; c < Cols(); ++c)
        for (int32_t r = 0; r < Rows(); ++r)
            At(r, c) = static_cast<float>(std::floor(static_cast<double>(nMax) * At(r, c)));
}

// ---------------------------------------------------------------- counting, extremes, search

int64_t CFloatArray::CalcNumMissing() const
{
    int64_t n = 0;
    for (int32_t c = 0; c < Cols(); ++c)
        for (int32_t r = 0; r < Rows(); ++r)
            if (IsMiss(At(r, c)))
                ++n;
    return n;
}

void CFloatArray::CalcNumElements(bool bColumns, CFloatArray* pNumSamp) const
{
    if (!VCHECK_EXPR(pNumSamp != nullptr, "ApMNumSamp != NULL", "CFloatArray::CalcNumElements()"))
        return;
    if (pNumSamp->Overlaps(*this)) {
        CFloatArray copy(*this);
        copy.CalcNumElements(bColumns, pNumSamp);
        return;
    }
    int32_t n = bColumns ? Cols() : Rows();
    // Reuses a result that already has n rows and one column, so its old numbers are still there
    // and are zeroed below before counting.
    pNumSamp->EnsureSize(n, 1);
    if (pNumSamp->Rows() != n || pNumSamp->Cols() != 1)
        return;
    for (int32_t k = 0; k < n; ++k)
        pNumSamp->At(k, 0) = 0.0f;
    // One pass over the matrix serves both directions; only the index of the counter changes.
    for (int32_t c = 0; c < Cols(); ++c)
        for (int32_t r = 0; r < Rows(); ++r)
            if (!IsMiss(At(r, c)))
                pNumSamp->At(bColumns ? c : r, 0) += 1.0f;
}

// There is no test for missing here: such an element is compared with zero like any other.
int64_t CFloatArray::CalcNumNonZero() const
{
    int64_t n = 0;
    for (int32_t c = 0; c < Cols(); ++c)
        for (int32_t r = 0; r < Rows(); ++r)
            if (At(r, c) != 0.0f)
                ++n;
    return n;
}

// Common scan behind Min, Max, MinAbs and MaxAbs. Both bounds are inclusive, so an empty array
// arrives as 0 to -1, the loops do not run and fMissing is returned.
template <class Better>
float CFloatArray::Extreme(int32_t r0, int32_t r1, int32_t c0, int32_t c1, Better better) const
{
    // Visiting order: column by column; for a single row this is the row's columns in order.
    bool found = false;
    float best = fMissing;
    for (int32_t c = c0; c <= c1; ++c)
        for (int32_t r = r0; r <= r1; ++r) {
            float x = At(r, c);
            if (IsMiss(x))
                continue;
            // The first usable element is taken without a comparison, because best still holds the
            // missing marker. Later ones must be strictly better, so among equals the first
            // visited stays.
            if (!found || better(x, best)) {
                best = x;
                found = true;
            }
        }
    return best;
}

namespace {
const auto kLess = [](float a, float b) { return a < b; };
const auto kGreater = [](float a, float b) { return a > b; };
} // namespace

// bColumns chooses whether nVecNo names a column or a row. A vector without usable elements gives
// fMissing, the same answer as a bad index.
float CFloatArray::Min(bool bColumns, int32_t nVecNo) const
{
    if (!bColumns) {
        if (!VCHECK_EXPR(nVecNo >= 0 && nVecNo < Rows(), "nVecNo >= 0 && nVecNo < Rows()",
                         "CFloatArray::Min 1"))
            return fMissing;
        return Extreme(nVecNo, nVecNo, 0, Cols() - 1, kLess);
    }
    if (!VCHECK_EXPR(nVecNo >= 0 && nVecNo < Cols(), "nVecNo >= 0 && nVecNo < Cols()", "CFloatArray::Min 2"))
        return fMissing;
    return Extreme(0, Rows() - 1, nVecNo, nVecNo, kLess);
}

float CFloatArray::Max(bool bColumns, int32_t nVecNo) const
{
    if (!bColumns) {
        if (!VCHECK_EXPR(nVecNo >= 0 && nVecNo < Rows(), "nVecNo >= 0 && nVecNo < Rows()",
                         "CFloatArray::Max 1"))
            return fMissing;
        return Extreme(nVecNo, nVecNo, 0, Cols() - 1, kGreater);
    }
    if (!VCHECK_EXPR(nVecNo >= 0 && nVecNo < Cols(), "nVecNo >= 0 && nVecNo < Cols()", "CFloatArray::Max 2"))
        return fMissing;
    return Extreme(0, Rows() - 1, nVecNo, nVecNo, kGreater);
}

float CFloatArray::Min() const
{
    return Extreme(0, Rows() - 1, 0, Cols() - 1, kLess);
}

float CFloatArray::Max() const
{
    return Extreme(0, Rows() - 1, 0, Cols() - 1, kGreater);
}

namespace {

// The bounds are inclusive, so a block has at least one element and one within an empty array is
// always refused. The four tags keep the caller's method name in the report.
bool CheckBlock(const CFloatArray& a, int32_t r0, int32_t r1, int32_t c0, int32_t c1, const char* t3,
                const char* t4, const char* t5, const char* t6)
{
    bool ok = VCHECK_EXPR(r0 <= r1, "nFromRow <= nToRow", t3);
    ok = VCHECK_EXPR(r0 >= 0 && r1 < a.Rows(), "nFromRow >= 0 && nToRow < Rows()", t4) && ok;
    ok = VCHECK_EXPR(c0 <= c1, "nFromCol <= nToCol", t5) && ok;
    ok = VCHECK_EXPR(c0 >= 0 && c1 < a.Cols(), "nFromCol >= 0 && nToCol < Cols()", t6) && ok;
    return ok;
}

} // namespace

float CFloatArray::Min(int32_t nFromRow, int32_t nToRow, int32_t nFromCol, int32_t nToCol) const
{
    if (!CheckBlock(*this, nFromRow, nToRow, nFromCol, nToCol, "CFloatArray::Min 3", "CFloatArray::Min 4",
                    "CFloatArray::Min 5", "CFloatArray::Min 6"))
        return fMissing;
    return Extreme(nFromRow, nToRow, nFromCol, nToCol, kLess);
}

float CFloatArray::Max(int32_t nFromRow, int32_t nToRow, int32_t nFromCol, int32_t nToCol) const
{
    if (!CheckBlock(*this, nFromRow, nToRow, nFromCol, nToCol, "CFloatArray::Max 3", "CFloatArray::Max 4",
                    "CFloatArray::Max 5", "CFloatArray::Max 6"))
        return fMissing;
    return Extreme(nFromRow, nToRow, nFromCol, nToCol, kGreater);
}

void CFloatArray::MinMax(float* pfMin, float* pfMax) const
{
    bool ok = VCHECK_EXPR(pfMin != nullptr, "ApfMin != NULL", "CFloatArray::MinMax,1");
    ok = VCHECK_EXPR(pfMax != nullptr, "ApfMax != NULL", "CFloatArray::MinMax,2") && ok;
    // A null pointer is reported, but the other result is still delivered.
    if (pfMin)
        *pfMin = Min();
    if (pfMax)
        *pfMax = Max();
    (void)ok;
}

// The magnitudes are compared but the element itself is returned, with its sign: -3 and 5 give -3.
float CFloatArray::MinAbs() const
{
    return Extreme(0, Rows() - 1, 0, Cols() - 1,
                   [](float a, float b) { return std::fabs(a) < std::fabs(b); });
}

// Returns the signed element as well: -7 and 5 give -7, not 7.
float CFloatArray::MaxAbs() const
{
    return Extreme(0, Rows() - 1, 0, Cols() - 1,
                   [](float a, float b) { return std::fabs(a) > std::fabs(b); });
}

// Has its own loop because zeros must be skipped along with missing elements. The result keeps its
// sign, and is fMissing when nothing else is left.
float CFloatArray::MinAbsNonZero() const
{
    bool found = false;
    float best = fMissing;
    for (int32_t c = 0; c < Cols(); ++c)
        for (int32_t r = 0; r < Rows(); ++r) {
            float x = At(r, c);
            if (IsMiss(x) || x == 0.0f)
                continue;
            if (!found || std::fabs(x) < std::fabs(best)) {
                best = x;
                found = true;
            }
        }
    return best;
}

float CFloatArray::Norm() const
{
    // Summed in double, where the square of even the largest float fits. Elements 3 and 4 give 5;
    // an empty or wholly missing matrix gives 0, not fMissing.
    double s = 0.0;
    for (int32_t c = 0; c < Cols(); ++c)
        for (int32_t r = 0; r < Rows(); ++r) {
            float x = At(r, c);
            if (!IsMiss(x))
                s += static_cast<double>(x) * x;
        }
    return ToFloatOrMissing(std::sqrt(s));
}

// Finds the two neighbouring rows that enclose fValue in a column sorted in ascending order, and
// returns how far it lies between them as a fraction. A value outside the column gives fMissing,
// with both rows set to the nearer end.
float CFloatArray::FindValue(float fValue, int32_t* pnLowRow, int32_t* pnHighRow, int32_t nCol) const
{
    bool ok = VCHECK_EXPR(pnLowRow != nullptr, "ApnLowRow != NULL", "CFloatArray::FindValue(),1");
    ok = VCHECK_EXPR(pnHighRow != nullptr, "ApnHighRow != NULL", "CFloatArray::FindValue(),2") && ok;
    if (!ok)
        return fMissing;
    if (!VCHECK_EXPR(IsValidCol(nCol), "IsValidCol( AnColNo )", "CFloatArray::ElementAt(), 2")) {
        *pnLowRow = *pnHighRow = 0;
        return fMissing;
    }
    int32_t n = Rows();
    if (n < 2) {
        // Outside the contract: only row 0 can be named.
        *pnLowRow = *pnHighRow = 0;
        if (n == 1 && fValue == At(0, nCol))
            return 0.0f;
        return fMissing;
    }
    if (fValue < At(0, nCol)) {
        *pnLowRow = *pnHighRow = 0;
        return fMissing;
    }
    if (fValue > At(n - 1, nCol)) {
        *pnLowRow = *pnHighRow = n - 1;
        return fMissing;
    }
    // Looks for the first row greater than fValue. For a column of 10, 20, 40 and the value 25
    // this is row 2, so the rows are 1 and 2 and the fraction is (25 - 20) / (40 - 20) = 0.25.
    int32_t i = 0;
    while (i < n && !(fValue < At(i, nCol)))
        ++i;
    // No row is greater, as when fValue equals the last element. The last pair is named with
    // fraction 1, so that both rows still exist: 40 in the column above gives rows 1 and 2.
    if (i == n) {
        *pnLowRow = n - 2;
        *pnHighRow = n - 1;
        return 1.0f;
    }
    *pnLowRow = i - 1;
    *pnHighRow = i;
    float lo = At(i - 1, nCol), hi = At(i, nCol);
    if (lo == hi)
        return 0.0f;
    int32_t ok32 = 0;
    return SAFEDIVIDE(fValue - lo, hi - lo, ok32);
}

void CFloatArray::DifferenceRows()
{
    for (int32_t c = 0; c < Cols(); ++c) {
        // Runs from the bottom up because each row needs the original value of the row above;
        // going down would subtract differences already stored. A column of 1, 4, 9 becomes 0, 3,
        // 5.
        for (int32_t r = Rows() - 1; r >= 1; --r)
            At(r, c) = ToFloatOrMissing(static_cast<double>(At(r, c)) - At(r - 1, c));
        if (Rows() > 0)
            At(0, c) = 0.0f;
    }
}

// ---------------------------------------------------------------- formatting

std::string FormatWithMissing(float x, const char* sFormat)
{
    if (!sFormat)
        return {};
    if (!IsMiss(x))
        return StrFormat(sFormat, static_cast<double>(x));
    // Formatting 1.0 measures the width of the column, so the marker lines up with numbers printed
    // in the same format. "%8.2f" gives width 8 and one space before "missing"; "%5.1f" gives
    // width 5 and four spaces before "m".
    size_t w = StrFormat(sFormat, 1.0).size();
    // The full word has 7 letters and is used only where it fits. A width of 0 must not reach w -
    // 1, which would wrap around to a huge count.
    if (w < 7)
        return std::string(w > 0 ? w - 1 : 0, ' ') + "m";
    return std::string(w - 7, ' ') + "missing";
}
