#pragma once
// A block of cells of an import source: first and last sheet, row and column (inclusive, in the
// source's own numbering, 0 for the first row and column of clipboard sources) and an empty flag.
// Readers describe their data, variable-name and sample-name blocks with it.

#include <cstdint>

class CCellRange {
public:
    /// All bounds 0, empty.
    CCellRange() = default;
    /// A non-empty range.
    CCellRange(int32_t nFirstRow, int32_t nLastRow, int32_t nFirstCol, int32_t nLastCol,
               int32_t nFirstSheet = 0, int32_t nLastSheet = 0)
        : m_nFirstSheet(nFirstSheet), m_nLastSheet(nLastSheet), m_nFirstRow(nFirstRow), m_nLastRow(nLastRow),
          m_nFirstCol(nFirstCol), m_nLastCol(nLastCol), m_bEmpty(false)
    {}

    bool operator==(const CCellRange& o) const = default;

    /// All bounds 0, empty.
    void SetEmpty() { *this = CCellRange(); }
    bool IsEmpty() const { return m_bEmpty; }

    /// Rows, columns and sheets counted as last - first + 1 (0 when empty or reversed).
    int64_t GetNumRows() const { return Count(m_nFirstRow, m_nLastRow); }
    int64_t GetNumCols() const { return Count(m_nFirstCol, m_nLastCol); }
    int64_t GetNumSheets() const { return Count(m_nFirstSheet, m_nLastSheet); }
    /// 0 when empty, else rows x columns x sheets (64 bits: a range may span more than 2^31 cells).
    int64_t GetNumCells() const { return GetNumRows() * GetNumCols() * GetNumSheets(); }
    /// The larger of the row count and the column count.
    int64_t GetMaxDimension() const { return GetNumRows() > GetNumCols() ? GetNumRows() : GetNumCols(); }
    /// True when the cell lies inside the range (never for an empty range).
    bool Contains(int32_t nRow, int32_t nCol) const
    {
        return !m_bEmpty && nRow >= m_nFirstRow && nRow <= m_nLastRow && nCol >= m_nFirstCol &&
               nCol <= m_nLastCol;
    }

    int32_t m_nFirstSheet = 0;
    int32_t m_nLastSheet = 0;
    int32_t m_nFirstRow = 0;
    int32_t m_nLastRow = 0;
    int32_t m_nFirstCol = 0;
    int32_t m_nLastCol = 0;
    bool m_bEmpty = true;

private:
    int64_t Count(int32_t a, int32_t b) const { return (m_bEmpty || b < a) ? 0 : int64_t(b) - a + 1; }
};
