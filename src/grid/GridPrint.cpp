/*
 * Chooses what a printed grid shows and cuts it into pages. The Initialize that takes two sets
 * keeps the chosen columns and rows as lists of data numbers, so screen number k is the k-th
 * entry. GridPrintGeometry gives the page size, PaginateGrid turns a renderer and a page size into
 * rectangles of column and row numbers, and GridPrintRange limits the pages asked for.
 */
#include "grid/GridPrint.h"

#include "base/Assert.h"
#include "matrix/VarProps.h"
#include "sets/Set.h"

#include <algorithm>

void CGridPrnRenderer::Initialize()
{
    VCHECK(false, "Don't call this method, use the other Initialize() method!");
}

void CGridPrnRenderer::Initialize(const CSet& cols, const CSet& rows)
{
    CGridRenderer::Initialize(); // selection ranged over the whole grid, cleared
    const int32_t nCols = m_pGridData ? m_pGridData->GetNumCols() : 0;
    const int32_t nRows = m_pGridData ? m_pGridData->GetNumRows() : 0;
    m_anColRemap.clear();
    m_anRowRemap.clear();
    m_anWidths.clear();
    for (int32_t j = 1; j <= nCols; ++j)
        if (cols.HasMember(j)) {
            m_anColRemap.push_back(j);
            const CVarProps* v = m_pGridData->GetColProps(j);
            m_anWidths.push_back(v ? v->GetPixelWidth() : 60);
        }
    for (int32_t i = 1; i <= nRows; ++i)
        if (rows.HasMember(i))
            m_anRowRemap.push_back(i);
}

int32_t CGridPrnRenderer::GetColPixWidth(int32_t nScreenColNo) const
{
    if (nScreenColNo < 1 || nScreenColNo > static_cast<int32_t>(m_anWidths.size()))
        return 0;
    return m_anWidths[static_cast<size_t>(nScreenColNo - 1)];
}

SGridPrintGeometry GridPrintGeometry(int32_t nHorzRes, int32_t nVertRes, int32_t nLogPixelsX,
                                     int32_t nLogPixelsY)
{
    SGridPrintGeometry g;
    // At 600 dots per inch the scale is 6 and a portrait page gets a left margin of 600 / 12 = 50;
    // max keeps the divisor from being 0 below 100.
    g.nScale = std::max(1, nLogPixelsX / 100);
    g.nLeftMargin = nVertRes >= nHorzRes ? nLogPixelsX / (2 * g.nScale) : 0;
    g.nTopMargin = nHorzRes >= nVertRes ? nLogPixelsY / (2 * g.nScale) : 0;
    g.nPageW = nHorzRes / g.nScale - g.nLeftMargin;
    g.nPageH = nVertRes / g.nScale - g.nTopMargin - 40;
    return g;
}

std::vector<SGridRect> PaginateGrid(const CGridRenderer& r, int32_t nPageW, int32_t nPageH)
{
    std::vector<SGridRect> pages;
    const int32_t nCp = r.GetNumCols(), nRp = r.GetNumRows();
    if (nCp <= 0 || nRp <= 0)
        return pages;
    int32_t c = 1, row = 1;
    for (;;) {
        // A column wider than the page still counts as one, so each step moves on and the loop
        // ends. Pages run across the columns first, then down.
        const int32_t nc = std::max(1, r.CalcNumVisibleColsFrom(c, nPageW, true));
        const int32_t nr = std::max(1, r.CalcNumVisibleRowsFrom(row, nPageH, true));
        SGridRect p{c, row, std::min(nCp, c + nc - 1), std::min(nRp, row + nr - 1)};
        pages.push_back(p);
        if (p.right == nCp && p.bottom == nRp)
            break;
        if (p.right == nCp) {
            c = 1;
            row = p.bottom + 1;
        } else {
            c = p.right + 1;
        }
    }
    return pages;
}

SPageRange GridPrintRange(int32_t nPages, bool bPageNums, int32_t nFrom, int32_t nTo)
{
    SPageRange r;
    const int32_t n = std::max(1, nPages);
    if (!bPageNums) {
        r.nLast = n;
        return r;
    }
    // A reversed or too large range is pulled in: 8 to 3 of 5 pages gives 5 to 5.
    r.nFirst = std::min(std::max(nFrom, 1), n);
    r.nLast = std::max(std::min(nTo, n), r.nFirst);
    return r;
}
