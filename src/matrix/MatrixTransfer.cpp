// CMatrix: vectors and blocks to and from buffers and float arrays, fills, name ranges, keep-out
// and the replacement of a memory matrix's content.

#include "matrix/Matrix.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "numeric/FloatArray.h"
#include "sets/Set.h"
#include "store/KestFile.h"

#include <algorithm>
#include <vector>

namespace {

/// Elements read at once when picking interleaved cells from a file.
constexpr int64_t kWindowFloats = 1 << 16;

/// Calls f(first, count) for each run of consecutive 0-based positions selected: all positions
/// 0..nAll-1 without a set, member m standing for position m - 1 with one.
template <class F>
void ForEachRun(const CSet* pSel, int32_t nAll, F f)
{
    if (!pSel) {
        if (nAll > 0)
            f(int64_t(0), int64_t(nAll));
        return;
    }
    // A run of members 3..5 becomes f(2, 3). No bounds are checked here, and member 0 would give
    // position -1, so f itself has to deal with positions outside 0..nAll-1.
    for (const CSetItem& it : pSel->GetItems())
        f(int64_t(it.nStartVectorNo) - 1, it.GetLength());
}

// Gives the number of values a selection stands for, and so the buffer length that goes with it. A
// null set selects everything but an empty set selects nothing: with nAll 12, null gives 12 and an
// empty set 0.
int64_t SelectedCount(const CSet* pSel, int32_t nAll)
{
    return pSel ? pSel->GetSize() : std::max(nAll, 0);
}

/// Calls f(member) for the members of a set in ascending order.
template <class F>
void ForEachMember(const CSet& set, F f)
{
    // Both ends of an item belong to it. The counter is 64-bit, so the step past the last member
    // cannot overflow a 32-bit number.
    for (const CSetItem& it : set.GetItems())
        for (int64_t m = it.nStartVectorNo; m <= it.nEndVectorNo; ++m)
            f(static_cast<int32_t>(m));
}

} // namespace

// --- cells by start and stride ---------------------------------------------------------------

void CMatrix::ReadCells(int64_t start, int64_t stride, const CSet* pSel, int32_t nAll, float* dst) const
{
    // Position i of the vector lies at element start + stride * i. Each selected position fills
    // one slot of dst, whether it lies inside the vector or not, so dst needs SelectedCount(pSel,
    // nAll) floats.
    const bool bMem = m_nDataStorage == MDS_MEMORY;
    // Window of file elements for interleaved cells.
    std::vector<float> win;
    // w0 is the element number of win[0]. The window and w0 live outside the lambda, so a window
    // read for one run can also serve the next.
    int64_t w0 = 0;
    const int64_t nTotal = GetNumElements();
    int64_t j = 0;
    ForEachRun(pSel, nAll, [&](int64_t first, int64_t count) {
        for (int64_t i = first; i < first + count;) {
            if (i < 0 || i >= nAll) {
                dst[j++] = fMissing;
                ++i;
                continue;
            }
            // Clips the run to the vector; the rest comes round the loop again and turns into
            // missing values. With nAll 5 and a run of 4 from position 3, positions 3 and 4 are
            // copied together, then 5 and 6 give fMissing one by one.
            const int64_t runEnd = std::min<int64_t>(first + count, nAll);
            if (bMem) {
                // A memory matrix without a buffer reads as missing values instead of failing.
                if (!m_pDataBuf) {
                    std::fill(dst + j, dst + j + (runEnd - i), fMissing);
                    j += runEnd - i;
                } else if (stride == 1) {
                    std::copy(m_pDataBuf + start + i, m_pDataBuf + start + runEnd, dst + j);
                    j += runEnd - i;
                } else {
                    for (; i < runEnd; ++i)
                        dst[j++] = m_pDataBuf[start + stride * i];
                }
                i = runEnd;
            } else if (stride == 1) {
                // Adjacent elements go straight into dst in one read; the window is needed only
                // for a larger stride.
                ReadElements(start + i, runEnd - i, dst + j);
                j += runEnd - i;
                i = runEnd;
            } else {
                for (; i < runEnd; ++i) {
                    const int64_t e = start + stride * i;
                    // Reloads when element e lies outside the window, starting at e because the
                    // cells still to come lie further on. With stride 1000 one full window serves
                    // 66 cells, at offsets 0 to 65000. From stride 65536 upwards each cell costs a
                    // read of its own.
                    if (win.empty() || e < w0 || e >= w0 + int64_t(win.size())) {
                        // Shortens the window near the end, so that the read stops at the last
                        // element of the matrix.
                        const int64_t n = std::min(kWindowFloats, nTotal - e);
                        win.resize(size_t(n));
                        ReadElements(e, n, win.data());
                        w0 = e;
                    }
                    dst[j++] = win[size_t(e - w0)];
                }
            }
        }
    });
}

// Counterpart of ReadCells with the same addressing: src holds one value per selected position,
// packed in the order of the set.
void CMatrix::WriteCells(int64_t start, int64_t stride, const CSet* pSel, int32_t nAll, const float* src)
{
    const bool bMem = m_nDataStorage == MDS_MEMORY;
    int64_t j = 0;
    ForEachRun(pSel, nAll, [&](int64_t first, int64_t count) {
        for (int64_t i = first; i < first + count;) {
            if (i < 0 || i >= nAll) {
                // Passes over the source value too, so that later values still meet their own
                // positions. With nAll 5 and members 2 and 9, src[0] goes to position 1 and src[1]
                // is dropped.
                ++j;
                ++i;
                continue;
            }
            const int64_t runEnd = std::min<int64_t>(first + count, nAll);
            if (bMem) {
                // Without a buffer nothing is stored, but j and i still advance below, which is
                // what ends the loop.
                if (m_pDataBuf)
                    for (int64_t k = i; k < runEnd; ++k)
                        m_pDataBuf[start + stride * k] = src[j + (k - i)];
            } else if (stride == 1) {
                WriteElements(start + i, runEnd - i, src + j);
            } else {
                // Interleaved cells are written one element at a time, so the elements between
                // them stay untouched. A column of 10000 rows in a row-wise file therefore takes
                // 10000 calls.
                for (int64_t k = i; k < runEnd; ++k)
                    WriteElements(start + stride * k, 1, src + j + (k - i));
            }
            j += runEnd - i;
            i = runEnd;
        }
    });
}

// --- vectors ---------------------------------------------------------------------------------

void CMatrix::UpdateColVector(const float* ApSrcBuf, int32_t AnTgtCol, const CSet* ApRows, int32_t AnTgtPln)
{
    // Column and plane come in the matrix's own numbering and are made 0-based here. Members of
    // ApRows are instead 1-based positions within the column, whatever m_nStartRow is. A failed
    // check returns before any cell is written.
    const int32_t c = AnTgtCol - m_nStartCol, p = AnTgtPln - m_nStartPln;
    if (!VCHECK(!IsEmpty(), "CMatrix::UpdateColVector-1") ||
        !VCHECK(c >= 0 && c < m_nWidth, "CMatrix::UpdateColVector-2") ||
        !VCHECK(p >= 0 && p < m_nDepth, "CMatrix::UpdateColVector-3") ||
        !VCHECK(ApSrcBuf != nullptr, "CMatrix::UpdateColVector-4") ||
        !VCHECK(!(m_nDataStorage == MDS_MEMORY && m_nDataSequence == SEQ_COLUMNVISE && m_pDataBuf == nullptr),
                "CMatrix::UpdateColVector-5"))
        return;
    // Column-wise storage keeps a column together, row-wise storage spreads it one matrix width
    // apart. In a matrix 4 wide and 3 high, column offset 1 of plane 0 is elements 3, 4, 5 in the
    // first case and 1, 5, 9 in the second. The casts come first so that the products are worked
    // out in 64 bits.
    if (m_nDataSequence == SEQ_COLUMNVISE)
        WriteCells(int64_t(m_nHeight) * (c + int64_t(m_nWidth) * p), 1, ApRows, m_nHeight, ApSrcBuf);
    else
        WriteCells(c + int64_t(m_nWidth) * m_nHeight * p, m_nWidth, ApRows, m_nHeight, ApSrcBuf);
}

void CMatrix::UpdateRowVector(const float* ApSrcBuf, int32_t AnTgtRow, const CSet* ApCols, int32_t AnTgtPln)
{
    const int32_t r = AnTgtRow - m_nStartRow, p = AnTgtPln - m_nStartPln;
    if (!VCHECK(!IsEmpty(), "CMatrix::UpdateRowVector-1") ||
        !VCHECK(r >= 0 && r < m_nHeight, "CMatrix::UpdateRowVector-2") ||
        !VCHECK(p >= 0 && p < m_nDepth, "CMatrix::UpdateRowVector-3") ||
        !VCHECK(ApSrcBuf != nullptr, "CMatrix::UpdateRowVector-4"))
        return;
    // Here the roles are swapped: in the same 4 by 3 matrix, row offset 1 of plane 0 is elements
    // 1, 4, 7, 10 when stored column-wise and 4 to 7 when stored row-wise.
    if (m_nDataSequence == SEQ_COLUMNVISE)
        WriteCells(r + int64_t(m_nHeight) * m_nWidth * p, m_nHeight, ApCols, m_nWidth, ApSrcBuf);
    else
        WriteCells(int64_t(m_nWidth) * (r + int64_t(m_nHeight) * p), 1, ApCols, m_nWidth, ApSrcBuf);
}

void CMatrix::UpdatePlnVector(const float* ApSrcBuf, int32_t AnTgtCol, int32_t AnTgtRow)
{
    const int32_t c = AnTgtCol - m_nStartCol, r = AnTgtRow - m_nStartRow;
    if (!VCHECK(!IsEmpty(), "CMatrix::UpdatePlnVector-1") ||
        !VCHECK(c >= 0 && c < m_nWidth, "CMatrix::UpdatePlnVector-3") ||
        !VCHECK(r >= 0 && r < m_nHeight, "CMatrix::UpdatePlnVector-2") ||
        !VCHECK(ApSrcBuf != nullptr, "CMatrix::UpdatePlnVector-4"))
        return;
    // Planes follow one another whole in either data sequence, so the stride is width times height
    // for both. The null set means that ApSrcBuf must hold m_nDepth values.
    WriteCells(ElementIndex(c, r, 0), int64_t(m_nWidth) * m_nHeight, nullptr, m_nDepth, ApSrcBuf);
}

void CMatrix::CopyColVector(float* ApTgtBuf, int32_t AnSrcCol, const CSet* ApRows, int32_t AnSrcPln) const
{
    // Lets a caller say plane 0 for the first plane where planes are numbered from 1. This has to
    // happen before the offset is taken, or p would be -1 and the plane check would fail.
    if (AnSrcPln == 0 && m_nStartPln == 1)
        AnSrcPln = 1;
    const int32_t c = AnSrcCol - m_nStartCol, p = AnSrcPln - m_nStartPln;
    if (!VCHECK(!IsEmpty(), "CMatrix::CopyColVector-1") ||
        !VCHECK(c >= 0 && c < m_nWidth, "CMatrix::CopyColVector-2") ||
        !VCHECK(p >= 0 && p < m_nDepth, "CMatrix::CopyColVector-3") ||
        !VCHECK(ApTgtBuf != nullptr, "CMatrix::CopyColVector-4"))
        return;
    if (m_nDataSequence == SEQ_COLUMNVISE)
        ReadCells(int64_t(m_nHeight) * (c + int64_t(m_nWidth) * p), 1, ApRows, m_nHeight, ApTgtBuf);
    else
        ReadCells(c + int64_t(m_nWidth) * m_nHeight * p, m_nWidth, ApRows, m_nHeight, ApTgtBuf);
}

void CMatrix::CopyRowVector(float* ApTgtBuf, int32_t AnSrcRow, const CSet* ApCols, int32_t AnSrcPln) const
{
    const int32_t r = AnSrcRow - m_nStartRow, p = AnSrcPln - m_nStartPln;
    if (!VCHECK(!IsEmpty(), "CMatrix::CopyRowVector-1") ||
        !VCHECK(r >= 0 && r < m_nHeight, "CMatrix::CopyRowVector-2") ||
        !VCHECK(p >= 0 && p < m_nDepth, "CMatrix::CopyRowVector-3") ||
        !VCHECK(ApTgtBuf != nullptr, "CMatrix::CopyRowVector-4"))
        return;
    // The target is packed without gaps: with members 2 and 5 selected, their values land in
    // ApTgtBuf[0] and ApTgtBuf[1].
    if (m_nDataSequence == SEQ_COLUMNVISE)
        ReadCells(r + int64_t(m_nHeight) * m_nWidth * p, m_nHeight, ApCols, m_nWidth, ApTgtBuf);
    else
        ReadCells(int64_t(m_nWidth) * (r + int64_t(m_nHeight) * p), 1, ApCols, m_nWidth, ApTgtBuf);
}

void CMatrix::CopyPlnVector(float* ApTgtBuf, int32_t AnSrcCol, int32_t AnSrcRow, const CSet* ApPlns) const
{
    const int32_t c = AnSrcCol - m_nStartCol, r = AnSrcRow - m_nStartRow;
    if (!VCHECK(!IsEmpty(), "CMatrix::CopyPlnVector-1") ||
        !VCHECK(c >= 0 && c < m_nWidth, "CMatrix::CopyPlnVector-2") ||
        !VCHECK(r >= 0 && r < m_nHeight, "CMatrix::CopyPlnVector-3") ||
        !VCHECK(ApTgtBuf != nullptr, "CMatrix::CopyPlnVector-4"))
        return;
    // Members of ApPlns are 1-based positions, so member 1 is the first plane even where
    // m_nStartPln is 0.
    ReadCells(ElementIndex(c, r, 0), int64_t(m_nWidth) * m_nHeight, ApPlns, m_nDepth, ApTgtBuf);
}

// --- arrays ----------------------------------------------------------------------------------

void CMatrix::CopyToArray(CFloatArray* ApArray, int32_t AnPln, const CSet* ApRows, const CSet* ApCols) const
{
    if (!VCHECK(ApArray != nullptr, "CMatrix::CopyToArray-1"))
        return;
    // Members are positions, so the largest is compared with the height and not with the last row
    // number. An empty set is let through without asking for its maximum and is dealt with after
    // the sizing.
    if (ApRows && !ApRows->IsEmpty() && !VCHECK(ApRows->GetMax() <= m_nHeight, "CMatrix::CopyToArray-2"))
        return;
    if (ApCols && !ApCols->IsEmpty() && !VCHECK(ApCols->GetMax() <= m_nWidth, "CMatrix::CopyToArray-3"))
        return;
    const int32_t nRows = static_cast<int32_t>(SelectedCount(ApRows, m_nHeight));
    const int32_t nCols = static_cast<int32_t>(SelectedCount(ApCols, m_nWidth));
    ApArray->SetTransposed(false);
    ApArray->EnsureSize(nRows, nCols);
    // The array is looked at again after EnsureSize: unless it has exactly the wanted shape and a
    // buffer, it is marked invalid and nothing is copied. An empty selection ends here as well.
    if (nRows < 1 || nCols < 1 || ApArray->GetTotRows() != nRows || ApArray->GetTotCols() != nCols ||
        !ApArray->GetBuffer()) {
        ApArray->SetValid(false);
        return;
    }
    int32_t nPln = AnPln;
    // A matrix with fewer than two planes ignores AnPln. Otherwise 0 stands for the first plane
    // where numbering starts at 1 or higher.
    if (m_nDepth < 2 || (AnPln == 0 && m_nStartPln >= 1))
        nPln = m_nStartPln;
    if (m_nDepth >= 2 && !VCHECK(nPln >= m_nStartPln && nPln <= GetEndPln(), "CMatrix::CopyToArray-4"))
        return;
    float* base = ApArray->GetBuffer();
    // Array columns lie ld floats apart, so column i starts at base + ld * i. The counter i
    // follows the selection and not the matrix: members 2 and 5 fill array columns 0 and 1.
    const int64_t ld = ApArray->GetTotRows();
    int32_t i = 0;
    auto copyCol = [&](int32_t nCol) { CopyColVector(base + ld * i++, nCol, ApRows, nPln); };
    if (!ApCols) {
        for (int32_t c = m_nStartCol; c <= GetEndCol(); ++c)
            copyCol(c);
    } else {
        ForEachMember(*ApCols, [&](int32_t m) {
            // Turns the 1-based position into a column number: with m_nStartCol 0, member 3 is
            // column 2.
            const int32_t nCol = m - 1 + m_nStartCol;
            if (!VCHECK(m >= 1, "CMatrix::CopyToArray-4a") ||
                !VCHECK(nCol >= m_nStartCol, "CMatrix::CopyToArray-4b") ||
                !VCHECK(nCol <= GetEndCol(), "CMatrix::CopyToArray-4c")) {
                // A rejected member still takes up an array column, filled with missing values, so
                // the columns after it keep their places and i reaches nCols.
                std::fill(base + ld * i, base + ld * (i + 1), fMissing);
                ++i;
                return;
            }
            copyCol(nCol);
        });
    }
    VCHECK(i == nCols, "CMatrix::CopyToArray-5");
    ApArray->SetValid(true);
}

void CMatrix::UpdateFromArray(const CFloatArray* ApArray, int32_t AnPln, const CSet* ApRows,
                              const CSet* ApCols)
{
    if (!ApArray)
        return;
    if (ApRows && !ApRows->IsEmpty() && !VCHECK(ApRows->GetMax() <= m_nHeight, "CMatrix::UpdateFromArray-1"))
        return;
    if (ApCols && !ApCols->IsEmpty() && !VCHECK(ApCols->GetMax() <= m_nWidth, "CMatrix::UpdateFromArray-2"))
        return;
    const int32_t nRows = static_cast<int32_t>(SelectedCount(ApRows, m_nHeight));
    const int32_t nCols = static_cast<int32_t>(SelectedCount(ApCols, m_nWidth));
    // An empty selection is no error and leaves the matrix as it is, so it is settled before the
    // array is checked.
    if (nRows < 1 || nCols < 1)
        return;
    // The array is used in its stored orientation and must hold the selection.
    if (!VCHECK(ApArray->GetBuffer() != nullptr && ApArray->GetTotRows() >= nRows,
                "CFloatArray::Offset(), 1") ||
        !VCHECK(ApArray->GetTotCols() >= nCols, "CFloatArray::Offset(), 2"))
        return;
    int32_t nPln = AnPln;
    if (m_nDepth < 2 || (AnPln == 0 && m_nStartPln >= 1))
        nPln = m_nStartPln;
    if (m_nDepth >= 2 && !VCHECK(nPln >= m_nStartPln && nPln <= GetEndPln(), "CMatrix::UpdateFromArray-3"))
        return;
    const float* base = ApArray->GetBuffer();
    const int64_t ld = ApArray->GetTotRows();
    int32_t i = 0;
    if (!ApCols) {
        for (int32_t c = m_nStartCol; c <= GetEndCol(); ++c)
            UpdateColVector(base + ld * i++, c, ApRows, nPln);
    } else {
        ForEachMember(*ApCols, [&](int32_t m) {
            const int32_t nCol = m - 1 + m_nStartCol;
            if (m >= 1 && nCol <= GetEndCol())
                UpdateColVector(base + ld * i, nCol, ApRows, nPln);
            // Advances for a skipped member too, because array column i belongs to the i-th member
            // of the set.
            ++i;
        });
    }
    VCHECK(i == nCols, "CMatrix::UpdateFromArray-4");
}

void CMatrix::CopyToArray3D(CFloatArray* ApArray, const CSet* ApRows, const CSet* ApCols,
                            const CSet* ApPlns) const
{
    if (!VCHECK(ApArray != nullptr, "CMatrix::CopyToArray3D-1"))
        return;
    if ((ApPlns && !ApPlns->IsEmpty() && !VCHECK(ApPlns->GetMax() <= m_nDepth, "CMatrix::CopyToArray3D-2")) ||
        (ApRows && !ApRows->IsEmpty() &&
         !VCHECK(ApRows->GetMax() <= m_nHeight, "CMatrix::CopyToArray3D-3")) ||
        (ApCols && !ApCols->IsEmpty() && !VCHECK(ApCols->GetMax() <= m_nWidth, "CMatrix::CopyToArray3D-4")))
        return;
    const int32_t nRows = static_cast<int32_t>(SelectedCount(ApRows, m_nHeight));
    const int32_t nCols = static_cast<int32_t>(SelectedCount(ApCols, m_nWidth));
    const int32_t nPlns = static_cast<int32_t>(SelectedCount(ApPlns, m_nDepth));
    ApArray->SetTransposed(false);
    // Planes are laid side by side, selected column c of selected plane q going to array column
    // nCols * q + c. With 3 columns and 2 planes the array has 6 columns, and the second column of
    // the second plane is array column 4, counted from 0.
    ApArray->EnsureSize(nRows, int32_t(int64_t(nCols) * nPlns));
    // The column count is compared with the full 64-bit product, so a count cut short by the cast
    // above cannot match and the array is marked invalid.
    if (nPlns < 1 || nRows < 1 || nCols < 1 || ApArray->GetTotRows() != nRows ||
        ApArray->GetTotCols() != int64_t(nCols) * nPlns) {
        ApArray->SetValid(false);
        return;
    }
    // k is the next free array column. CopyPlaneToArray takes it by reference and moves it on, so
    // the order of the calls decides where each plane lands.
    int32_t k = 0;
    if (!ApPlns) {
        for (int32_t p = m_nStartPln; p <= GetEndPln(); ++p)
            CopyPlaneToArray(ApArray, k, nRows, nCols, p, ApCols, ApRows);
    } else {
        ForEachMember(*ApPlns, [&](int32_t m) {
            const int32_t p = m - 1 + m_nStartPln;
            // A rejected plane does not move k: the planes after it close up, and the count check
            // at the end fails.
            if (!VCHECK(m >= 1, "CMatrix::CopyToArray3D-5") ||
                !VCHECK(p >= m_nStartPln, "CMatrix::CopyToArray3D-6") ||
                !VCHECK(p <= GetEndPln(), "CMatrix::CopyToArray3D-7"))
                return;
            CopyPlaneToArray(ApArray, k, nRows, nCols, p, ApCols, ApRows);
        });
    }
    VCHECK(k == int64_t(nCols) * nPlns, "CMatrix::CopyToArray3D-8");
    ApArray->SetValid(true);
}

// Appends the selected columns of one plane, starting at array column rnArrayCol and leaving that
// at the next free one. ApCols comes before ApRows here, the reverse of CopyToArray3D; both are
// CSet pointers, so a call with the two swapped still compiles.
void CMatrix::CopyPlaneToArray(CFloatArray* ApArray, int32_t& rnArrayCol, int32_t nRows, int32_t nCols,
                               int32_t AnPln, const CSet* ApCols, const CSet* ApRows) const
{
    if (!ApArray || nRows < 1 || nCols < 1)
        return;
    float* base = ApArray->GetBuffer();
    const int64_t ld = ApArray->GetTotRows();
    // CopyColVector writes one float per selected row and knows nothing of the array, so a column
    // that is too short would spill into the next one.
    if (!base || ld < nRows || ld < SelectedCount(ApRows, m_nHeight))
        return;
    auto copyCol = [&](int32_t nCol) {
        // Stops at the last array column, which keeps the copy inside the buffer when more columns
        // are selected than the array has left.
        if (rnArrayCol >= ApArray->GetTotCols())
            return;
        CopyColVector(base + ld * rnArrayCol, nCol, ApRows, AnPln);
        ++rnArrayCol;
    };
    if (!ApCols) {
        for (int32_t c = m_nStartCol; c <= GetEndCol(); ++c)
            copyCol(c);
        return;
    }
    ForEachMember(*ApCols, [&](int32_t m) {
        const int32_t nCol = m - 1 + m_nStartCol;
        if (!VCHECK(m >= 1 && nCol >= m_nStartCol, "CMatrix::CopyToArray3D-2") ||
            !VCHECK(nCol <= GetEndCol(), "CMatrix::CopyToArray3D-3"))
            return;
        copyCol(nCol);
    });
}

// AnKind decides what AnNo names: 0 a row and 1 a column, each followed through the selected
// planes, 2 a plane copied row by row. Each vector becomes one array column. The array is neither
// sized nor marked valid here, so both are up to the caller. The sets come in the order columns,
// rows, planes, unlike in CopyToArray3D.
void CMatrix::CopySubMatrix(CFloatArray* ApArray, int32_t AnKind, int32_t AnNo, const CSet* ApCols,
                            const CSet* ApRows, const CSet* ApPlns) const
{
    if (!VCHECK(ApArray != nullptr, "CMatrix::CopySubMatrix-1"))
        return;
    float* base = ApArray->GetBuffer();
    const int64_t ld = ApArray->GetTotRows();
    int32_t k = 0;
    // Each vector goes to its own array column; the array must hold it.
    auto fits = [&](int64_t nLength) {
        return VCHECK(base != nullptr && k < ApArray->GetTotCols(), "CMatrix::CopySubMatrix-4") &&
               VCHECK(ld >= nLength, "CMatrix::CopySubMatrix-5");
    };
    switch (AnKind) {
    case 0:
    case 1: {
        // Only the set that runs along the vector counts: kind 0 ignores ApRows and kind 1 ignores
        // ApCols.
        const int64_t nLength =
            AnKind == 0 ? SelectedCount(ApCols, m_nWidth) : SelectedCount(ApRows, m_nHeight);
        auto one = [&](int32_t p) {
            if (!fits(nLength))
                return;
            if (AnKind == 0)
                CopyRowVector(base + ld * k, AnNo, ApCols, p);
            else
                CopyColVector(base + ld * k, AnNo, ApRows, p);
            ++k;
        };
        if (!ApPlns) {
            for (int32_t p = m_nStartPln; p <= GetEndPln(); ++p)
                one(p);
        } else {
            ForEachMember(*ApPlns, [&](int32_t m) { one(m - 1 + m_nStartPln); });
        }
        break;
    }
    case 2: {
        const int64_t nSelRows = SelectedCount(ApRows, m_nHeight);
        const int64_t nSelCols = SelectedCount(ApCols, m_nWidth);
        // The plane ends up turned on its side, array column k holding the k-th selected row: 3
        // rows by 4 columns need an array of 4 rows and 3 columns. The shape has to match exactly,
        // whereas kinds 0 and 1 accept a larger array.
        if (!VCHECK(ApArray->GetTotCols() == nSelRows, "CMatrix::CopySubMatrix-4") ||
            !VCHECK(ApArray->GetTotRows() == nSelCols, "CMatrix::CopySubMatrix-5") || !base)
            return;
        auto one = [&](int32_t r) {
            if (k < nSelRows)
                CopyRowVector(base + ld * k, r, ApCols, AnNo);
            ++k;
        };
        if (!ApRows) {
            for (int32_t r = m_nStartRow; r <= GetEndRow(); ++r)
                one(r);
        } else {
            ForEachMember(*ApRows, [&](int32_t m) { one(m - 1 + m_nStartRow); });
        }
        break;
    }
    default:
        VCHECK_EXPR(false, "FALSE", "CMatrix::CopySubMatrix-6");
        break;
    }
}

// AnKind 0, 1 or 2 copies a column, a row or a vector through the planes, with ApSet selecting
// along it. Arguments that the kind has no use for are ignored: kind 1 reads AnRow and AnPln but
// not AnCol.
void CMatrix::CopyVector(CFloatArray* ApArray, int32_t AnKind, int32_t AnCol, int32_t AnRow, int32_t AnPln,
                         const CSet* ApSet) const
{
    if (!VCHECK(ApArray != nullptr, "CMatrix::CopyVector-1"))
        return;
    float* p = ApArray->GetBuffer();
    // The total has to match but the shape is free: 12 values fit a 12 by 1, a 1 by 12 or a 3 by 4
    // array and are written in buffer order. A missing buffer counts as 0 and so matches an empty
    // set; the checks in the copy method then end the call.
    const int64_t nHave = p ? int64_t(ApArray->GetTotRows()) * ApArray->GetTotCols() : 0;
    switch (AnKind) {
    case 0:
        if (VCHECK(nHave == SelectedCount(ApSet, m_nHeight), "CMatrix::CopyVector-2"))
            CopyColVector(p, AnCol, ApSet, AnPln);
        break;
    case 1:
        if (VCHECK(nHave == SelectedCount(ApSet, m_nWidth), "CMatrix::CopyVector-3"))
            CopyRowVector(p, AnRow, ApSet, AnPln);
        break;
    case 2:
        if (VCHECK(nHave == SelectedCount(ApSet, m_nDepth), "CMatrix::CopyVector-4"))
            CopyPlnVector(p, AnCol, AnRow, ApSet);
        break;
    default:
        VCHECK_EXPR(false, "FALSE", "CMatrix::CopyVector-5");
        break;
    }
}

// --- fills -----------------------------------------------------------------------------------

void CMatrix::FillSubMatrix(float fValue, int32_t AnSubWidth, int32_t AnSubHeight, int32_t AnTgtCol,
                            int32_t AnTgtRow, int32_t AnTgtPln)
{
    // The rectangle must lie wholly inside the plane, as nothing is clipped. In a matrix 5 wide, a
    // block at column offset 3 may be 2 wide (3 + 2 = 5) but not 3. The sums are 64-bit, so a
    // large size cannot wrap round and pass.
    const int32_t c = AnTgtCol - m_nStartCol, r = AnTgtRow - m_nStartRow, p = AnTgtPln - m_nStartPln;
    if (!VCHECK(!IsEmpty(), "CMatrix::FillSubMatrix-1") ||
        !VCHECK(c >= 0 && c < m_nWidth, "CMatrix::FillSubMatrix-2") ||
        !VCHECK(r >= 0 && r < m_nHeight, "CMatrix::FillSubMatrix-3") ||
        !VCHECK(p >= 0 && p < m_nDepth, "CMatrix::FillSubMatrix-4") ||
        !VCHECK(AnSubWidth > 0 && AnSubWidth <= m_nWidth, "CMatrix::FillSubMatrix-5") ||
        !VCHECK(AnSubHeight > 0 && AnSubHeight <= m_nHeight, "CMatrix::FillSubMatrix-6") ||
        !VCHECK(int64_t(c) + AnSubWidth <= m_nWidth, "CMatrix::FillSubMatrix-7") ||
        !VCHECK(int64_t(r) + AnSubHeight <= m_nHeight, "CMatrix::FillSubMatrix-8"))
        return;
    for (int32_t i = 0; i < AnSubWidth; ++i)
        for (int32_t j = 0; j < AnSubHeight; ++j)
            SetValue(fValue, AnTgtCol + i, AnTgtRow + j, AnTgtPln);
}

void CMatrix::FillColVector(float fValue, int32_t AnTgtCol, int32_t AnTgtPln)
{
    if (!VCHECK(!IsEmpty(), "CMatrix::FillColVector-1") ||
        !VCHECK(AnTgtCol >= m_nStartCol && AnTgtCol <= GetEndCol(), "CMatrix::FillColVector-2") ||
        !VCHECK(AnTgtPln >= m_nStartPln && AnTgtPln <= GetEndPln(), "CMatrix::FillColVector-3"))
        return;
    // Builds a full column of the value and leaves data sequence and storage to UpdateColVector.
    // The checks come first, so a rejected call allocates nothing.
    std::vector<float> buf(size_t(m_nHeight), fValue);
    UpdateColVector(buf.data(), AnTgtCol, nullptr, AnTgtPln);
}

void CMatrix::FillRowVector(float fValue, int32_t AnTgtRow, int32_t AnTgtPln)
{
    if (!VCHECK(!IsEmpty(), "CMatrix::FillRowVector-1") ||
        !VCHECK(AnTgtRow >= m_nStartRow && AnTgtRow <= GetEndRow(), "CMatrix::FillRowVector-2") ||
        !VCHECK(AnTgtPln >= m_nStartPln && AnTgtPln <= GetEndPln(), "CMatrix::FillRowVector-3"))
        return;
    std::vector<float> buf(size_t(m_nWidth), fValue);
    UpdateRowVector(buf.data(), AnTgtRow, nullptr, AnTgtPln);
}

namespace {

// Does the work for both column and row names. nIdx is a 0-based index, and the tags come from the
// caller so that a failed check carries the caller's name. The list is checked apart from the
// dimension nSize, since it may be shorter or hold null entries.
void FillNames(CNameList& names, int32_t nIdx, int32_t nCount, int32_t nSize, CLabelIterator* it,
               const char* tag1, const char* tag2, const char* tag3, const char* tag4, const char* tag5,
               const char* tag6, bool bEmpty)
{
    if (!VCHECK(it != nullptr, tag1) || !VCHECK(!bEmpty, tag2) || !VCHECK(nIdx >= 0 && nIdx < nSize, tag3) ||
        !VCHECK(nCount >= 0 && int64_t(nIdx) + nCount <= nSize, tag4) ||
        !VCHECK(size_t(nIdx) < names.size() && names[size_t(nIdx)], tag5))
        return;
    std::string sLabel;
    for (int32_t i = 0; i < nCount; ++i) {
        const size_t k = size_t(nIdx) + size_t(i);
        // Stops at the first gap. Names set before it keep their new labels, and the iterator
        // stays on the first label not used.
        if (!VCHECK(k < names.size() && names[k], tag6))
            return;
        // Reads before advancing, so the first name gets the label the iterator stood on at the
        // call. A full run leaves the iterator nCount labels further on.
        it->GetLabel(sLabel);
        names[k]->SetName(sLabel);
        it->Advance(1);
    }
}

} // namespace

void CMatrix::FillColNames(int32_t AnStartCol, int32_t AnNumCols, CLabelIterator* ApLabelIterator)
{
    FillNames(m_ColNames, AnStartCol - m_nStartCol, AnNumCols, m_nWidth, ApLabelIterator,
              "CMatrix::FillColNames-1", "CMatrix::FillColNames-2", "CMatrix::FillColNames-3",
              "CMatrix::FillColNames-4", "CMatrix::FillColNames-5", "CMatrix::FillColNames-6", IsEmpty());
}

void CMatrix::FillRowNames(int32_t AnStartRow, int32_t AnNumRows, CLabelIterator* ApLabelIterator)
{
    FillNames(m_RowNames, AnStartRow - m_nStartRow, AnNumRows, m_nHeight, ApLabelIterator,
              "CMatrix::FillRowNames-1", "CMatrix::FillRowNames-2", "CMatrix::FillRowNames-3",
              "CMatrix::FillRowNames-4", "CMatrix::FillRowNames-5", "CMatrix::FillRowNames-6", IsEmpty());
}

// --- keep-out --------------------------------------------------------------------------------

void CMatrix::KeepOutColVectors(const CSet& ArCols)
{
    // Members are compared with column numbers directly, not taken as 1-based positions as in the
    // copy methods. If m_nStartCol is 0, member 3 is column 3 here but column 2 in CopyToArray.
    if (!VCHECK(!IsEmpty(), "CMatrix::KeepOutColVectors-1"))
        return;
    // The total residual matrices count kept-out columns as 0.
    const float fFill = (m_nMatrixId == 39 || m_nMatrixId == 42) ? 0.0f : fMissing;
    for (int32_t p = m_nStartPln; p <= GetEndPln(); ++p)
        ForEachMember(ArCols, [&](int32_t m) {
            // Members outside the matrix are passed over quietly; without this test they would
            // fail the range check in FillColVector.
            if (m >= m_nStartCol && m <= GetEndCol())
                FillColVector(fFill, m, p);
        });
}

void CMatrix::KeepOutRowVectors(const CSet& ArRows)
{
    // Members are row numbers, as the column numbers are in KeepOutColVectors, but the fill is
    // fMissing whatever the matrix id.
    if (!VCHECK(!IsEmpty(), "CMatrix::KeepOutRowVectors-1"))
        return;
    for (int32_t p = m_nStartPln; p <= GetEndPln(); ++p)
        ForEachMember(ArRows, [&](int32_t m) {
            if (m >= m_nStartRow && m <= GetEndRow())
                FillRowVector(fMissing, m, p);
        });
}

void CMatrix::KeepOutPlanes(const CSet& ArPlns)
{
    if (!VCHECK(!IsEmpty(), "CMatrix::KeepOutPlanes-1"))
        return;
    ForEachMember(ArPlns, [&](int32_t m) {
        // The block starts at the first column and row and spans the full width and height, so the
        // whole plane becomes missing.
        if (m >= m_nStartPln && m <= GetEndPln())
            FillSubMatrix(fMissing, m_nWidth, m_nHeight, m_nStartCol, m_nStartRow, m);
    });
}

// --- replacing the content -------------------------------------------------------------------

void CMatrix::Update(float* ApfDataBuf, int32_t AnWidth, int32_t AnHeight, int32_t AnDepth,
                     CNameList* AplColNames, CNameList* AplRowNames, CNameList* AplPlnNames)
{
    // Only a matrix held in memory can take over a buffer. Nothing changes hands until all checks
    // have passed: after a failed check or the exception below, the caller still owns the buffer
    // and the lists, and the old content stays.
    if (!VCHECK_EXPR(m_nDataStorage == MDS_MEMORY, "nDataStorage == MDS_MEMORY", "Update-1") ||
        !VCHECK(AnWidth > 0, "CMatrix::Update-2") || !VCHECK(AnHeight > 0, "CMatrix::Update-3") ||
        !VCHECK(AnDepth > 0, "CMatrix::Update-4") || !VCHECK(ApfDataBuf != nullptr, "CMatrix::Update-5") ||
        !VCHECK(AplColNames != nullptr, "CMatrix::Update-6") ||
        !VCHECK(AplRowNames != nullptr, "CMatrix::Update-7") ||
        !VCHECK(AplPlnNames != nullptr, "CMatrix::Update-8"))
        return;
    if (int64_t(AnWidth) * AnHeight * AnDepth >= MAX_ELEMENTS)
        throw CMemoryException();
    // The old buffer has to go before its pointer is overwritten. From here on the matrix owns
    // ApfDataBuf and the caller must not free it. Data sequence and start numbers are not changed,
    // so the new values must already be in the matrix's order.
    ReleaseDataBuf();
    m_pDataBuf = ApfDataBuf;
    m_bOwnsDataBuf = true;
    m_nWidth = AnWidth;
    m_nHeight = AnHeight;
    m_nDepth = AnDepth;
    m_ColNames = std::move(*AplColNames);
    m_RowNames = std::move(*AplRowNames);
    m_PlnNames = std::move(*AplPlnNames);
    // The standard leaves the content of a moved-from vector open, so clearing makes sure that the
    // caller gets empty lists back. Passing the matrix's own lists would lose the names here.
    AplColNames->clear();
    AplRowNames->clear();
    AplPlnNames->clear();
}
