#pragma once
// The working array of every calculation: a dense matrix of single-precision floats stored column
// by column (leading dimension = stored rows) that owns its buffer or borrows one that somebody
// else owns, can be seen transposed without moving data, and carries a valid flag that marks
// computed contents. Buffers go to the engine kernels as column-major arrays (GetBuffer(),
// leading dimension GetTotRows()).
//
// The view is what every operation sees: Rows() and Cols() swap when the array is transposed,
// and element (r, c) of the view is stored element (c, r) then. Operations that give an array new
// dimensions (SetSize and everything built on it) clear the transposed and valid flags.
//
// Ownership: an array is empty, owning or borrowing. Owning: it allocated GetArSize() >=
// rows x cols floats and frees them; allocations only grow. Borrowing: the buffer belongs to a
// caller or another array, which keeps it alive and large enough while it is used.

#include "base/MissingValue.h"
#include "numeric/TypedArray.h"

#include "platform/Object.h"

#include <cstdint>
#include <string>

class CFloatArray : public plat::CObject {
    DECLARE_SERIAL(CFloatArray)

public:
    /// Empty.
    CFloatArray() = default;
    /// Borrows `pafBuf` (nTotRows x nTotCols floats, column-major); valid, not transposed.
    CFloatArray(float* pafBuf, int32_t nTotRows, int32_t nTotCols);
    /// Owns a new buffer of nTotRows x nTotCols floats (an allocation also for 0 elements); not
    /// valid. The contents are zero.
    CFloatArray(int32_t nTotRows, int32_t nTotCols);
    /// A new owning plain array of the source's view (Rows() x Cols()); the valid flag copied.
    CFloatArray(const CFloatArray& src);
    /// Takes over the source's buffer and flags; the source is left empty.
    CFloatArray(CFloatArray&& src) noexcept;
    ~CFloatArray() override;

    /// SetSize to the source's view, then its elements as seen; the valid flag copied. Nothing
    /// happens for the array itself.
    CFloatArray& operator=(const CFloatArray& src);
    /// TakeOver.
    CFloatArray& operator=(CFloatArray&& src) noexcept;

    /// Frees an owned buffer, then borrows `pafBuf` as the borrowing constructor does.
    virtual void SetArray(float* pafBuf, int32_t nTotRows, int32_t nTotCols);
    /// Frees an owned buffer; zeroes the counts and flags. A borrowed pointer is left in place.
    virtual void FreeArray();

    /// New stored dimensions; afterwards not transposed, not valid. An owning array reallocates
    /// only when its allocation is too small (without copying); an empty one allocates; a
    /// borrowing one refuses ("CFloatArray::SetSize(), 3") when both dimensions change or when the
    /// new dimensions hold more floats than the buffer was given with.
    void SetSize(int32_t nTotRows, int32_t nTotCols);
    /// SetSize for a caller that writes every element next: a new buffer is left unset.
    void SetSizeForOverwrite(int32_t nTotRows, int32_t nTotCols);
    /// SetSize only when the view's dimensions differ; otherwise nothing changes.
    void EnsureSize(int32_t nRows, int32_t nCols);
    /// Frees this array, then takes all of src (its buffer and flags); src is left empty.
    void TakeOver(CFloatArray& src);
    /// Frees this array, then borrows src's buffer with its dimensions and flags. src must outlive
    /// the view and must not reallocate while it is used.
    void Share(const CFloatArray& src);

    // ---- view and state
    int32_t Rows() const { return m_bTransposed ? m_nTotCols : m_nTotRows; }
    int32_t Cols() const { return m_bTransposed ? m_nTotRows : m_nTotCols; }
    int64_t GetNumElements() const { return static_cast<int64_t>(Rows()) * Cols(); }
    bool IsTransposed() const { return m_bTransposed; }
    /// Sets the flag; returns the previous value.
    bool SetTransposed(bool bTransposed)
    {
        bool old = m_bTransposed;
        m_bTransposed = bTransposed;
        return old;
    }
    void Transpose() { m_bTransposed = !m_bTransposed; }
    bool IsValid() const { return m_bValid; }
    void SetValid(bool bValid) { m_bValid = bValid; }
    bool IsSquare() const { return Rows() == Cols(); }
    bool IsValidRow(int32_t i) const { return i >= 0 && i < Rows(); }
    bool IsValidCol(int32_t j) const { return j >= 0 && j < Cols(); }

    /// Index into the buffer of view element (r, c); checks both indices ("CFloatArray::Offset(),
    /// 1" and ", 2") and gives 0 after a continued report.
    int64_t Offset(int32_t nRowNo, int32_t nColNo) const;
    /// View element (r, c); checks both indices ("CFloatArray::ElementAt(), 1" and ", 2"); after a
    /// continued report it gives a scratch element holding the missing value.
    float& ElementAt(int32_t nRowNo, int32_t nColNo)
    {
        if (nRowNo >= 0 && nRowNo < Rows() && nColNo >= 0 && nColNo < Cols())
            return m_pafBuf[Index(nRowNo, nColNo)];
        return ElementAtFailed(nRowNo, nColNo);
    }
    float ElementAt(int32_t nRowNo, int32_t nColNo) const
    {
        return const_cast<CFloatArray*>(this)->ElementAt(nRowNo, nColNo);
    }
    float& operator()(int32_t nRowNo, int32_t nColNo) { return ElementAt(nRowNo, nColNo); }
    float operator()(int32_t nRowNo, int32_t nColNo) const { return ElementAt(nRowNo, nColNo); }

    // ---- storage
    /// The first stored element; nullptr when there is no buffer.
    float* GetBuffer() { return m_pafBuf; }
    const float* GetBuffer() const { return m_pafBuf; }
    /// Stored rows: the leading dimension of the buffer.
    int32_t GetTotRows() const { return m_nTotRows; }
    int32_t GetTotCols() const { return m_nTotCols; }
    /// Floats allocated for an owned buffer; 0 when borrowed or absent.
    int64_t GetArSize() const { return m_nArSize; }
    bool IsOwner() const { return m_bOwner; }

    /// Archive form: m_nArSize, owner, stored rows, stored columns, transposed, valid (six 32-bit
    /// values), then m_nArSize floats. Loading owns its buffer whatever was stored.
    void Serialize(plat::CArchive& ar) override;

    // ---- copies and joins (the source of a copy may be this array or share its buffer)
    /// Exchanges two rows in every column.
    void SwapRows(int32_t nIdx1, int32_t nIdx2);
    /// this(i, nColNo) = src(i, nSrcColNo) for every row; both have the same number of rows.
    void CopyColVector(int32_t nColNo, const CFloatArray& src, int32_t nSrcColNo);
    /// this(nRowNo, j) = src(nSrcRowNo, j) for every column; both have the same number of columns.
    void CopyRowVector(int32_t nRowNo, const CFloatArray& src, int32_t nSrcRowNo);
    /// This becomes the rows of `vec` whose flag (one per row) is non-zero, in their order.
    void CopyRowVectors(const CFloatArray& vec, const CDWordArray& srcRows);
    /// this(nRowNo + i, nColNo + j) = src(nSrcRow + i, nSrcCol + j) for the block; the rest stays.
    void CopySubmatrix(int32_t nRowNo, int32_t nColNo, const CFloatArray& src, int32_t nSrcRow,
                       int32_t nSrcCol, int32_t nNumRows, int32_t nNumCols);
    /// SetSize(nRows, nCols), then src into the top left corner.
    void CopyExpand(int32_t nRows, int32_t nCols, const CFloatArray& src);
    /// flags.GetSize() x src.Cols() of missing values; the source's rows in order go to the rows
    /// whose flag is non-zero. Undoes CopyRowVectors.
    void CopyRowsExpand(const CFloatArray& src, const CDWordArray& flags);
    /// A plain array holding the source seen with its transposed flag forced on.
    void CopyTransposed(const CFloatArray& src);
    /// Columns only: pNonMiss becomes a k x 1 column of the non-missing elements of column nVecNo.
    void CopyNonMissing(bool bColumns, int32_t nVecNo, CFloatArray* pNonMiss) const;
    /// this = [left right].
    void ConcatenateCols(const CFloatArray& left, const CFloatArray& right);
    /// this = upper above lower.
    void ConcatenateRows(const CFloatArray& upper, const CFloatArray& lower);

    // ---- filling
    /// From the start cell, every nRowStep-th row of every nColStep-th column gets the running
    /// value, which grows by fIncrement after each element (also from column to column).
    void Fill(float fValue, int32_t nStartRow = 0, int32_t nStartCol = 0, float fIncrement = 0.0f,
              int32_t nRowStep = 1, int32_t nColStep = 1);
    /// Zeros with 1.0 on the diagonal.
    void SetIdentity();
    /// Each element = rand15 / 32768 x (high - low) + low, from the C library's generator, in
    /// [low, high) on 32768 levels, column by column.
    void FillRandomUniform(float fLow, float fHigh);
    /// Integers 0 .. nMax - 1 from FillRandomUniform(0, 1).
    void FillRandomInteger(int32_t nMax);
    /// Perturbs every non-missing element by the engine's noise: x = (1 + g x relative / 100) x x
    /// + e, g normal (0, 1), e normal (0, absolute). Clears the transposed flag first.
    void AddRandomNoise(float fAbsolute, float fRelative);

    // ---- counting, extremes and search (missing values skipped; the marker when none is left)
    int64_t CalcNumMissing() const;
    /// Non-missing elements per row (bColumns false; Rows() x 1) or per column (Cols() x 1).
    void CalcNumElements(bool bColumns, CFloatArray* pNumSamp) const;
    /// Elements unequal to 0.0 (missing ones count).
    int64_t CalcNumNonZero() const;
    float Min(bool bColumns, int32_t nVecNo) const;
    float Max(bool bColumns, int32_t nVecNo) const;
    float Min() const;
    float Max() const;
    float Min(int32_t nFromRow, int32_t nToRow, int32_t nFromCol, int32_t nToCol) const;
    float Max(int32_t nFromRow, int32_t nToRow, int32_t nFromCol, int32_t nToCol) const;
    void MinMax(float* pfMin, float* pfMax) const;
    /// The element of smallest / largest absolute value, with its sign.
    float MinAbs() const;
    float MaxAbs() const;
    /// MinAbs among the elements that are not 0.0.
    float MinAbsNonZero() const;
    /// sqrt of the sum of squares (in double); 0 when there are none.
    float Norm() const;
    /// In an ascending column: the bracketing rows of fValue and the interpolation fraction
    /// (the marker outside the column's range).
    float FindValue(float fValue, int32_t* pnLowRow, int32_t* pnHighRow, int32_t nCol) const;

    /// In every column element (i) -= element (i - 1), from the bottom up; row 0 becomes 0.
    void DifferenceRows();

protected:
    int64_t Index(int32_t r, int32_t c) const
    {
        return m_bTransposed ? static_cast<int64_t>(c) + static_cast<int64_t>(r) * m_nTotRows
                             : static_cast<int64_t>(r) + static_cast<int64_t>(c) * m_nTotRows;
    }
    /// Unchecked view access for loops bounded by the view.
    float& At(int32_t r, int32_t c) { return m_pafBuf[Index(r, c)]; }
    float At(int32_t r, int32_t c) const { return m_pafBuf[Index(r, c)]; }
    /// True when the stored elements of `other` lie (partly) in this array's buffer.
    bool Overlaps(const CFloatArray& other) const;
    void SizeTo(int32_t nTotRows, int32_t nTotCols, bool bZero);

    float* m_pafBuf = nullptr;
    int64_t m_nArSize = 0;
    bool m_bOwner = false;
    int32_t m_nTotRows = 0;
    int32_t m_nTotCols = 0;
    bool m_bTransposed = false;
    bool m_bValid = false;
    /// The number of floats a borrowed buffer was given with (its rows x columns when borrowed);
    /// a borrowing array never describes more.
    int64_t m_nBorrowed = 0;

private:
    float& ElementAtFailed(int32_t nRowNo, int32_t nColNo);
    void CopyViewFrom(const CFloatArray& src);
    template <class Better>
    float Extreme(int32_t r0, int32_t r1, int32_t c0, int32_t c1, Better better) const;
};

/// A non-missing x formatted with a printf format (as a double, C locale); a missing x as blanks
/// and "m" (format width below 7) or "missing", as wide as the format makes 1.0.
std::string FormatWithMissing(float x, const char* sFormat);

/// The float of a double result: the missing value when it is not finite or beyond single
/// precision.
float ToFloatOrMissing(double d);
