#pragma once
// Printing the editor table without a printer: the renderer of a printed selection, the page
// geometry in logical units (about 1/100 inch, so that one screen pixel of the grid prints as one
// unit), the cutting of the table into pages of whole columns and rows, and the page range.

#include "grid/GridRenderer.h"

#include <cstdint>
#include <vector>

class CSet;

/// A renderer over chosen data columns and rows, in ascending order, with its own copy of the
/// column widths; nothing is selected in it.
class CGridPrnRenderer : public CGridRenderer {
public:
    explicit CGridPrnRenderer(CGridData* pGridData) : CGridRenderer(pGridData) {}
    /// Not to be called: "Don't call this method, use the other Initialize() method!".
    void Initialize() override;
    /// Members are data numbers; those outside the grid are left out.
    void Initialize(const CSet& cols, const CSet& rows);
    int32_t GetNumCols() const override { return static_cast<int32_t>(m_anColRemap.size()); }
    int32_t GetNumRows() const override { return static_cast<int32_t>(m_anRowRemap.size()); }
    int32_t GetColPixWidth(int32_t nScreenColNo) const override;

private:
    std::vector<int32_t> m_anWidths;
};

/// The page in logical units of a printer of horzRes x vertRes pixels.
struct SGridPrintGeometry {
    int32_t nScale = 1;      ///< device pixels per logical unit: LOGPIXELSX / 100, at least 1
    int32_t nLeftMargin = 0; ///< half an inch on a portrait (or square) page
    int32_t nTopMargin = 0;  ///< half an inch on a landscape (or square) page
    int32_t nPageW = 0;      ///< space for the grid: width less the left margin
    int32_t nPageH = 0;      ///< height less the top margin and 40 units of header and footer
};
SGridPrintGeometry GridPrintGeometry(int32_t nHorzRes, int32_t nVertRes, int32_t nLogPixelsX,
                                     int32_t nLogPixelsY);

/// Pages of screen numbers (left, top = first column and row; right, bottom = last, inclusive),
/// across first: every column block of a band of rows, then the next band. Every page holds at
/// least one column and one row (a column wider than the page is printed alone and clipped).
/// Empty for a grid without columns or rows.
std::vector<SGridRect> PaginateGrid(const CGridRenderer& r, int32_t nPageW, int32_t nPageH);

/// The pages printed: all, or the asked range cut to the page count (first at least 1, last at
/// least the first). The last page printed is the maximum page the footers count to.
struct SPageRange {
    int32_t nFirst = 1;
    int32_t nLast = 1;
};
SPageRange GridPrintRange(int32_t nPages, bool bPageNums, int32_t nFrom, int32_t nTo);
