#include "plotselect/SelRanges.h"

#include "base/Assert.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "plotting/VectorSpec.h"

namespace {

SBounds DimBounds(const CMatrix& m, int32_t nDim)
{
    switch (nDim) {
    case M_ROW:
        return RowBounds(m);
    case M_COL:
        return ColBounds(m);
    default:
        return PlnBounds(m);
    }
}

std::vector<std::string> DimNames(const CMatrixInfo& mi, int32_t nDim)
{
    switch (nDim) {
    case M_ROW:
        return RowNameTexts(mi);
    case M_COL:
        return ColNameTexts(mi);
    default:
        return PlnNameTexts(mi);
    }
}

} // namespace

const CMatrix* ReadRanges(const CMatrixInfo* pView, const SSelViewRead& r, SSelRanges& b)
{
    for (const SSelDimRead& d : r.dims)
        if (d.nDim >= 0 && d.bNames)
            (b.*d.pRange).names.clear();
    const CMatrix* m = nullptr;
    if (r.sMatTag)
        m = CheckedMatrix(pView, r.sExpr, r.sTag, r.sMatExpr, r.sMatTag);
    else if (VCHECK_EXPR(pView != nullptr, r.sExpr, r.sTag))
        m = &pView->GetMatrix();
    if (!m)
        return nullptr;
    for (const SSelDimRead& d : r.dims) {
        if (d.nDim < 0)
            continue;
        SSelRange& range = b.*d.pRange;
        TakeRange(DimBounds(*m, d.nDim), range.nFirst, range.nLast, range.set);
        if (d.bNames)
            range.names = DimNames(*pView, d.nDim);
    }
    return m;
}

void TakeCount(SSelRange& range, int32_t n)
{
    range.nFirst = 1;
    range.nLast = n;
    CSelPreDefPlot::MakeInterval(range.set, 1, n);
}
