/*
 * Fills a record's ranges from a result view by walking a table whose entries pair a dimension
 * with the range it fills. ReadRanges checks the view and hands over to TakeDims, and the
 * CSelRangedPlot methods run it on the record's own m_r. TakeCount and TakeUpTo make a range from
 * a plain count instead of matrix bounds.
 */
#include "plotselect/SelRanges.h"

#include "base/Assert.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "plotting/VectorSpec.h"
#include "results/Res3DData.h"

#include <algorithm>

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
    // Cleared before the check, so a failed read does not leave the names of an earlier result.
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
    TakeDims(*pView, *m, r.dims, b);
    return m;
}

void TakeDims(const CMatrixInfo& view, const CMatrix& m, const std::array<SSelDimRead, 3>& dims,
              SSelRanges& b)
{
    for (const SSelDimRead& d : dims) {
        if (d.nDim < 0)
            continue;
        SSelRange& range = b.*d.pRange;
        TakeRange(DimBounds(m, d.nDim), range.nFirst, range.nLast, range.set);
        if (d.bNames)
            range.names = DimNames(view, d.nDim);
    }
}

void TakeCount(SSelRange& range, int32_t n)
{
    range.nFirst = 1;
    range.nLast = n;
    CSelPreDefPlot::MakeInterval(range.set, 1, n);
}

void TakeUpTo(SSelRange& range, int32_t n)
{
    // A count of 3 gives 1..3; 0 or less gives 0..0, which MakeInterval accepts, where 1..0 would
    // be reported.
    range.nLast = std::max(n, 0);
    range.nFirst = range.nLast != 0 ? 1 : 0;
    CSelPreDefPlot::MakeInterval(range.set, range.nFirst, range.nLast);
}

const CMatrix* CSelRangedPlot::ReadView(CResData& res, int32_t nId, const SSelViewRead& r)
{
    // The view lives only until this statement ends; the returned matrix belongs to the result and
    // outlives it.
    return Read(ResultView(res, nId).get(), r);
}

std::string CSelRangedPlot::TakeSuggestedPC(const CResData& res)
{
    m_r.nSuggestedPC = res.GetSuggestedNumPCs();
    return NumText(m_r.nSuggestedPC);
}

bool CSelRangedPlot::ReadCoef3D(int32_t nComp, bool& bWeighted, const SSelViewRead& r)
{
    auto* p3 = dynamic_cast<CRes3DData*>(m_pResData);
    if (!p3)
        return false;
    // Weighting is decided by the suggested number of components even when nComp differs, so the
    // kind of coefficients does not change with nComp.
    bWeighted = !p3->IsUnweighted() && p3->GetRegCoefMatrixInfo(m_r.nSuggestedPC, true) != nullptr;
    const auto view = p3->GetRegCoefMatrixInfo(nComp, bWeighted);
    if (!Read(view.get(), r))
        return false;
    TakeCount(m_r.pcs, static_cast<int32_t>(p3->GetRegCoefList().size()));
    return true;
}
