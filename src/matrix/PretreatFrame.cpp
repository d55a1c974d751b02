// The steps that the matrix pre-treatments share.

#include "matrix/PretreatFrame.h"

#include "base/Clones.h"
#include "base/Codes.h"
#include "base/Exceptions.h"
#include "base/Lanes.h"
#include "engine/Threads.h"
#include "kernels/LargeBlocks.h"
#include "kernels/TransformKernels.h"
#include "matrix/Matrix.h"
#include "numeric/FloatArray.h"
#include "sets/Set.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace pretreat {

namespace {

// A buffer of n floats for a copy of a selection, a large block when it is large;
// the memory exception when it cannot be had.
std::unique_ptr<float[], void (*)(float*)> CopyBuffer(size_t n)
{
    // Without this test the byte count n x sizeof(float) could wrap round to a small number, and
    // the caller would then write past the end of the block it got.
    if (n > static_cast<size_t>(-1) / sizeof(float))
        throw CMemoryException();
    float* p = static_cast<float*>(AllocLargeBlock(n * sizeof(float)));
    if (!p)
        throw CMemoryException();
    // The deleter travels with the pointer because memory from AllocLargeBlock has to go back
    // through FreeLargeBlock, not through delete[].
    return {p, [](float* q) { FreeLargeBlock(q); }};
}

// out[q] = col[2 q], q < n (the vectors read no further than col[2 (n - 1)]).
VEL_CLONES void GatherEveryOther(const float* __restrict col, float* __restrict out, size_t n)
{
    size_t q = 0;
    // The bound is q + 17, not q + 16: the two loads read up to col[2 q + 31], while the last cell
    // that may be read is col[2 (n - 1)]. With n = 16 that is col[30], so the vector step is left
    // out; with n = 17 it is col[32] and one step runs.
    for (; q + 17 <= n; q += 16) {
        const V16f a = *reinterpret_cast<const V16fu*>(col + 2 * q);
        const V16f b = *reinterpret_cast<const V16fu*>(col + 2 * q + 16);
        *reinterpret_cast<V16fu*>(out + q) =
            __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    }
    // Takes what the vectors leave: for n = 32 one vector step is made and the last 16 values are
    // gathered here.
    for (; q < n; ++q)
        out[q] = col[2 * q];
}

// The first row when the listed rows are every other row from it (-1 with fewer than two rows or
// any other spacing).
int64_t EveryOtherFrom(const std::vector<int64_t>& rows)
{
    // A single row has no spacing to test, so it goes the ordinary way.
    if (rows.size() < 2)
        return -1;
    // Rows 3, 5, 7 give 3; rows 3, 5, 8 fail at q = 2, where 7 is expected, and give -1.
    for (size_t q = 1; q < rows.size(); ++q)
        if (rows[q] != rows[0] + 2 * static_cast<int64_t>(q))
            return -1;
    return rows[0];
}

// Sum of the lengths of a set's intervals (its number of members when they do not overlap).
int64_t RunLength(const CSet& set)
{
    // Members of overlapping intervals are counted repeatedly here, which is how SelectionInside
    // notices an overlap.
    int64_t n = 0;
    for (const CSetItem& it : set.GetItems())
        n += it.GetLength();
    return n;
}

} // namespace

std::string CheckTag(const char* sBase, int nCheck)
{
    // A null base counts as empty text, so check 3 without a base has the tag "-3".
    return std::string(sBase ? sBase : "") + "-" + std::to_string(nCheck);
}

bool CheckSelection(const CMatrix& m, const CSet& ArCols, const CSet& ArRows, int32_t AnPln,
                    const char* sBase)
{
    // The && chain stops at the first failed check, so the later ones are not evaluated and the
    // tag names the first fault found.
    return PRETREAT_CHECK(!ArCols.IsEmpty(), sBase, 1) && PRETREAT_CHECK(!ArRows.IsEmpty(), sBase, 2) &&
           PRETREAT_CHECK_EXPR(AnPln >= m.GetStartPln(), "AnPln >= GetStartPln()", sBase, 3) &&
           PRETREAT_CHECK_EXPR(AnPln <= m.GetEndPln(), "AnPln <= GetEndPln()", sBase, 4);
}

bool CheckMemory(const CMatrix& m, const char* sBase, int nCheck)
{
    return PRETREAT_CHECK_EXPR(m.GetDataStorage() == MDS_MEMORY, "nDataStorage == MDS_MEMORY", sBase, nCheck);
}

CSelectionBlock::CSelectionBlock(CMatrix& m, const CSet& ArCols, const CSet& ArRows, int32_t AnPln)
    : m_matrix(m), m_cols(ArCols), m_rows(ArRows), m_nPln(AnPln)
{}

CSelectionBlock::~CSelectionBlock() = default;

int32_t CSelectionBlock::PlaneIndex() const
{
    // A matrix of one plane has only that plane; plane 0 stands for the first when planes are
    // numbered from 1 on.
    if (m_matrix.GetDepth() < 2 || (m_nPln == 0 && m_matrix.GetStartPln() >= 1))
        return 0;
    // With planes numbered from 1, plane 3 has index 2. The result is not bounded here;
    // SelectionInside rejects an index below 0 or beyond the depth.
    return m_nPln - m_matrix.GetStartPln();
}

bool CSelectionBlock::SelectionInside() const
{
    const int32_t k = PlaneIndex();
    // The buffer of Load is sized by GetSize but filled by walking the intervals. Equal counts
    // make both agree; an interval counted twice would run past the end of its column in the copy.
    // The emptiness tests stand before GetMin and GetMax, so these are asked of sets with members.
    return RunLength(m_rows) == m_rows.GetSize() && RunLength(m_cols) == m_cols.GetSize() &&
           !m_cols.IsEmpty() && !m_rows.IsEmpty() && m_cols.GetMin() >= 1 &&
           m_cols.GetMax() <= m_matrix.GetWidth() && m_rows.GetMin() >= 1 &&
           m_rows.GetMax() <= m_matrix.GetHeight() && k >= 0 && k < m_matrix.GetDepth();
}

std::vector<CSelectionBlock::SRowRun> CSelectionBlock::RowRuns() const
{
    std::vector<SRowRun> runs;
    runs.reserve(m_rows.GetItems().size());
    // Sets count from 1 and the data from 0: an interval from 5 to 7 becomes the run {4, 3}.
    for (const CSetItem& r : m_rows.GetItems())
        runs.push_back({r.nStartVectorNo - 1, r.GetLength()});
    return runs;
}

std::vector<int64_t> CSelectionBlock::ShortRunRows(const std::vector<SRowRun>& runs)
{
    // runs of fewer than eight rows on average go faster one row at a time from a list
    int64_t total = 0;
    for (const SRowRun& r : runs)
        total += r.nLength;
    std::vector<int64_t> rows;
    // Three runs with 24 rows together average eight and give the empty list, which tells the
    // callers to work by runs; with 23 rows the list is filled.
    if (total <= 0 || static_cast<int64_t>(runs.size()) * 8 <= total)
        return rows;
    rows.reserve(static_cast<size_t>(total));
    for (const SRowRun& r : runs)
        for (int64_t k = 0; k < r.nLength; ++k)
            rows.push_back(r.nFirst + k);
    return rows;
}

float* CSelectionBlock::Cells(int32_t i, int32_t j0) const
{
    const int64_t h = m_matrix.GetHeight(), w = m_matrix.GetWidth();
    // Column-major within a plane, plane after plane. With h = 10, w = 4 and plane index 1, column
    // 2 and row 3 lie at 3 + 10 x (2 + 4 x 1) = 63. h and w are 64-bit, so the products are too.
    return m_matrix.GetDataBuf() + (j0 + h * (i + w * PlaneIndex()));
}

namespace {

// The 0-based matrix columns of the selection, in order.
std::vector<int32_t> SelectedColumns(const std::vector<CSetItem>& colRuns, int32_t nCols)
{
    std::vector<int32_t> cols;
    cols.reserve(size_t(nCols));
    // The interval 3 to 5 gives 2, 3, 4. The flat list lets a parallel range find its k-th column
    // without walking the intervals.
    for (const CSetItem& c : colRuns)
        for (int32_t i = c.nStartVectorNo - 1; i < c.nEndVectorNo; ++i)
            cols.push_back(i);
    return cols;
}

} // namespace

bool CSelectionBlock::Load(bool bInPlace, const char* sBase, int nCheck)
{
    // The flags are cleared first, since Store decides by them what to write back and a second
    // Load may take another path.
    m_pData = nullptr;
    m_bInPlace = m_bFastCopy = false;
    m_nRows = m_rows.GetSize();
    m_nCols = m_cols.GetSize();
    const bool bColumnWiseMemory = m_matrix.GetDataStorage() == MDS_MEMORY &&
                                   m_matrix.GetDataBuf() != nullptr &&
                                   m_matrix.GetDataSequence() == SEQ_COLUMNVISE && SelectionInside();
    if (bColumnWiseMemory) {
        const auto& rowRuns = m_rows.GetItems();
        const auto& colRuns = m_cols.GetItems();
        // A view needs full columns, because the block's leading dimension must equal the matrix
        // height, and a single run of columns, because the block must be contiguous.
        if (bInPlace && rowRuns.size() == 1 && m_nRows == m_matrix.GetHeight() && colRuns.size() == 1) {
            m_bInPlace = true;
            m_pData = Cells(colRuns[0].nStartVectorNo - 1, 0);
            return true;
        }
        m_pCopy = CopyBuffer(size_t(m_nRows) * size_t(m_nCols));
        float* dst = m_pCopy.get();
        const std::vector<SRowRun> runs = RowRuns();
        // These lists are made once, before the parallel part, and the ranges just read them.
        const std::vector<int64_t> rowIdx = ShortRunRows(runs);
        const int64_t everyOther = EveryOtherFrom(rowIdx);
        const std::vector<int32_t> cols = SelectedColumns(colRuns, m_nCols);
        // Columns side by side: each lands at its own place in the copy.
        ParallelRange(int64_t{m_nRows} * m_nCols, m_nCols, [&](int32_t k0, int32_t k1) {
            // Column k of the copy starts at k x m_nRows, so the ranges write to separate memory.
            // The rows are fetched by stride two, by list, or by runs.
            for (int32_t k = k0; k < k1; ++k) {
                const float* col = Cells(cols[size_t(k)], 0);
                float* out = dst + size_t(k) * size_t(m_nRows);
                if (everyOther >= 0) {
                    GatherEveryOther(col + everyOther, out, rowIdx.size());
                    continue;
                }
                if (!rowIdx.empty()) {
                    for (size_t q = 0; q < rowIdx.size(); ++q)
                        out[q] = col[rowIdx[q]];
                    continue;
                }
                for (const SRowRun& r : runs) {
                    if (r.nLength == 1)
                        *out++ = col[r.nFirst];
                    else
                        out = std::copy(col + r.nFirst, col + r.nFirst + r.nLength, out);
                }
            }
        });
        m_bFastCopy = true;
        m_pData = m_pCopy.get();
        return true;
    }
    // Any other storage, sequence or selection: the matrix's own copy, which reports what is wrong.
    m_pArray = std::make_unique<CFloatArray>();
    CFloatArray& work = *m_pArray;
    m_matrix.CopyToArray(&work, m_nPln, &m_rows, &m_cols);
    // The block is promised as column-major with leading dimension m_nRows, so a transposed array
    // or one of another size cannot serve as the data.
    const bool bUsable = work.GetBuffer() != nullptr && work.IsValid() && !work.IsTransposed() &&
                         work.GetTotRows() == m_nRows && work.GetTotCols() == m_nCols;
    if (bUsable)
        m_pData = work.GetBuffer();
    if (!sBase)
        return bUsable;
    return PRETREAT_CHECK_EXPR(bUsable, "pDataBuf != NULL", sBase, nCheck);
}

void CSelectionBlock::Store()
{
    // After a failed Load there is nothing to write, and a view has already changed the matrix
    // itself.
    if (!m_pData || m_bInPlace)
        return;
    if (m_bFastCopy) {
        const float* src = m_pData;
        // The cell lists are derived afresh from the sets, which the block holds by reference. The
        // sets must therefore outlive the block and stay unchanged between Load and Store, or
        // values land in other cells.
        const std::vector<SRowRun> runs = RowRuns();
        const std::vector<int64_t> rowIdx = ShortRunRows(runs);
        const int64_t everyOther = EveryOtherFrom(rowIdx);
        const std::vector<int32_t> cols = SelectedColumns(m_cols.GetItems(), m_nCols);
        ParallelRange(int64_t{m_nRows} * m_nCols, m_nCols, [&](int32_t k0, int32_t k1) {
            for (int32_t k = k0; k < k1; ++k) {
                float* col = Cells(cols[size_t(k)], 0);
                const float* in = src + size_t(k) * size_t(m_nRows);
                if (everyOther >= 0) {
                    ScatterEveryOther(in, col + everyOther, static_cast<int32_t>(rowIdx.size()));
                    continue;
                }
                if (!rowIdx.empty()) {
                    for (size_t q = 0; q < rowIdx.size(); ++q)
                        col[rowIdx[q]] = in[q];
                    continue;
                }
                for (const SRowRun& r : runs) {
                    if (r.nLength == 1) {
                        col[r.nFirst] = *in++;
                    } else {
                        std::copy(in, in + r.nLength, col + r.nFirst);
                        in += r.nLength;
                    }
                }
            }
        });
        return;
    }
    if (m_pArray)
        m_matrix.UpdateFromArray(m_pArray.get(), m_nPln, &m_rows, &m_cols);
}

bool CSelectionBlock::EveryOtherRow(std::vector<float*>& cols, int32_t& nRows) const
{
    if (m_matrix.GetDataStorage() != MDS_MEMORY || m_matrix.GetDataBuf() == nullptr ||
        m_matrix.GetDataSequence() != SEQ_COLUMNVISE || !SelectionInside())
        return false;
    const std::vector<int64_t> rowIdx = ShortRunRows(RowRuns());
    // Rows 2, 4, 6 arrive as the list 1, 3, 5 and give 1. An empty list, from long runs, gives -1
    // and ends here.
    const int64_t from = EveryOtherFrom(rowIdx);
    if (from < 0)
        return false;
    const std::vector<int32_t> members = SelectedColumns(m_cols.GetItems(), m_cols.GetSize());
    // Built aside and moved at the end, so the caller's vector stays as it was if memory runs out
    // on the way.
    std::vector<float*> cells;
    cells.reserve(members.size());
    for (const int32_t i : members)
        cells.push_back(Cells(i, 0) + from);
    cols = std::move(cells);
    nRows = static_cast<int32_t>(rowIdx.size());
    return true;
}

std::vector<int32_t> Members(const CSet& set)
{
    std::vector<int32_t> v;
    v.reserve(size_t(set.GetSize()));
    // The 64-bit counter can step past the largest 32-bit number, so the loop ends even for an
    // interval that reaches it.
    for (const CSetItem& it : set.GetItems())
        for (int64_t m = it.nStartVectorNo; m <= it.nEndVectorNo; ++m)
            v.push_back(int32_t(m));
    return v;
}

template <class T>
std::vector<T> WorkVector(int64_t n, T value)
{
    // A count of 0 or less gives an empty vector. Both ways in which the vector can refuse a size
    // become the one memory exception the callers know.
    try {
        return std::vector<T>(size_t(n > 0 ? n : 0), value);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    } catch (const std::length_error&) {
        throw CMemoryException();
    }
}

// The template body is in this source file, so another element type needs its own line here before
// other sources can link to it.
template std::vector<float> WorkVector<float>(int64_t, float);
template std::vector<int32_t> WorkVector<int32_t>(int64_t, int32_t);

} // namespace pretreat
