// The correlation-loadings overlay of a loadings plot: each variable placed at its correlations
// with the scores of the two plotted components, from the result's correlation matrices or, for
// older results, from the loadings with one factor per variable.

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SubView.h"
#include "results/ResData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kUpdate = "CSubView::UpdateCorrelationLoadings()";
constexpr const char* kFactors = "CSubView::MakeCorrelationLoadingsFactors";
/// The first result format that stores the correlation loadings.
constexpr int32_t kFormatWithCorrelations = 16;

std::string Tag(const char* sMethod, int32_t n)
{
    return std::string(sMethod) + "-" + std::to_string(n);
}

/// The plotted values of a vector (one column, or one row).
int32_t Length(const CFloatArray& a)
{
    return a.Cols() == 1 ? a.Rows() : a.Cols();
}
float& At(CFloatArray& a, int32_t i)
{
    return a.Cols() == 1 ? a(i, 0) : a(0, i);
}

/// Replaces a vector's values by one row of a result matrix over variables, each element taking
/// the column of its own variable.
bool ReadRow(CPlotVector& v, CResData* pRes, int32_t nMatrix, int32_t nPC, int32_t nColKind)
{
    CFloatArray row;
    if (!pRes || !CPlot::ReadResultData(pRes, nMatrix, 1, nPC, 4, 0, nColKind, 0, 0, &row))
        return false;
    CFloatArray data = v.GetData();
    for (int32_t i = 0; i < Length(data); ++i) {
        const int32_t raw = v.GetRawNoAt(i, D_ROW);
        At(data, i) = raw >= 1 && raw <= row.Rows() ? row(raw - 1, 0) : fMissing;
    }
    v.SetData(data);
    return true;
}

/// Multiplies each value by the factor of its variable; a missing value or factor gives missing.
void Multiply(CPlotVector& v, const CFloatArray& factors)
{
    CFloatArray data = v.GetData();
    for (int32_t i = 0; i < Length(data); ++i) {
        const int32_t raw = v.GetRawNoAt(i, D_ROW);
        const float f = raw >= 1 && raw <= factors.Rows() ? factors(raw - 1, 0) : fMissing;
        float& x = At(data, i);
        x = IsMiss(x) || IsMiss(f) ? fMissing : x * f;
    }
    v.SetData(data);
}

} // namespace

void CSubView::MakeCorrelationLoadingsFactors(int32_t nPC, int32_t nSide, CFloatArray* pFactors)
{
    VCHECK_EXPR(AllowCorrelationLoadings(), "AllowCorrelationLoadings()", Tag(kFactors, 1).c_str());
    CResData* pRes = m_pDocData ? m_pDocData->ResData() : nullptr;
    if (!pFactors || !pRes)
        return;
    CFloatArray scores;
    const bool bScores = CPlot::ReadResultData(pRes, 30, 1, nPC, 4, 0, 3, 0, 0, &scores);
    VCHECK_EXPR(bScores, "bRet", Tag(kFactors, 2).c_str());
    const int32_t m = m_pDocData->GetNumSam();
    double s = 0.0;
    for (int32_t i = 0; bScores && i < m && i < scores.Rows(); ++i)
        if (!IsMiss(scores(i, 0)))
            s += static_cast<double>(scores(i, 0)) * scores(i, 0);
    const double nT = std::sqrt(s);
    CFloatArray var;
    const bool bVar = nSide == 1 ? CPlot::ReadResultData(pRes, 15, 1, 0, 4, 0, 27, 0, 0, &var)
                                 : CPlot::ReadResultData(pRes, 17, 1, 0, 4, 0, 2, 0, 0, &var);
    VCHECK_EXPR(bVar, "bRet", Tag(kFactors, 3).c_str());
    const int32_t n = nSide == 1 ? pRes->GetNumXVar() : pRes->GetNumYVar();
    pFactors->SetSize(std::max(n, 0), 1);
    for (int32_t k = 0; k < n; ++k) {
        const float v = bVar && k < var.Rows() ? var(k, 0) : fMissing;
        // No scores or no variance: the variable has no correlation.
        const double d = IsMiss(v) ? 0.0 : std::sqrt(static_cast<double>(m) * v);
        (*pFactors)(k, 0) = bScores && nT > 0.0 && d > 0.0 ? static_cast<float>(nT / d) : fMissing;
    }
}

void CSubView::UpdateCorrelationLoadings()
{
    VCHECK_EXPR(AllowCorrelationLoadings(), "AllowCorrelationLoadings()", Tag(kUpdate, 1).c_str());
    CResData* pRes = m_pDocData ? m_pDocData->ResData() : nullptr;
    if (m_PlotList.empty() || !pRes)
        return;
    const int32_t id = m_State.m_ePlotID;
    CPlot* pFirst = m_PlotList.front();
    CPlot* pSecond = m_PlotList.size() > 1 ? *std::next(m_PlotList.begin()) : nullptr;
    const CPlotVector* pa = pFirst->GetPlotVector(1);
    const CPlotVector* pb = pFirst->GetPlotVector(2);
    if (!pa || !pb)
        return;
    const std::array<int32_t, 2> pcs{pa->GetCurPC(), pb->GetCurPC()};
    // The sides: X of identifiers 6 and 8 in the first plot, Y of 7 in the first, of 8 in the second.
    CPlot* pX = id == 6 || id == 8 ? pFirst : nullptr;
    CPlot* pY = id == 7 ? pFirst : id == 8 ? pSecond : nullptr;
    const bool bOn = m_State.m_bShowCorrLoadings;
    const bool bStored = pRes->GetFormatNumber() >= kFormatWithCorrelations;
    int32_t nRead = 0;
    const auto side = [&](CPlot* p, int32_t nSide) {
        if (!p)
            return;
        const int32_t nLoadings = nSide == 1 ? 27 : 29, nCorr = nSide == 1 ? 49 : 143;
        const int32_t nKind = nSide == 1 ? 27 : 2;
        for (int32_t k = 0; k < 2; ++k) {
            CPlotVector* v = p->GetPlotVector(k + 1);
            ++nRead;
            if (!v)
                continue;
            // The loadings are read afresh in every state, so that the values never depend on
            // what the vector held before.
            if (bOn && bStored) {
                VCHECK_EXPR(ReadRow(*v, pRes, nCorr, pcs[static_cast<size_t>(k)], nKind), "bRet",
                            Tag(kUpdate, nRead).c_str());
                continue;
            }
            VCHECK_EXPR(ReadRow(*v, pRes, nLoadings, pcs[static_cast<size_t>(k)], nKind), "bRet",
                        Tag(kUpdate, nRead).c_str());
            if (bOn) {
                CFloatArray factors;
                MakeCorrelationLoadingsFactors(pcs[static_cast<size_t>(k)], nSide, &factors);
                Multiply(*v, factors);
            }
        }
    };
    side(pX, 1);
    side(pY, 2);
    for (CPlot* p : m_PlotList) {
        p->CalculatePlot();
        if (bOn)
            for (size_t a = 0; a < 2; ++a) {
                p->m_fMax[a] = std::max(p->m_fMax[a], 1.0f);
                p->m_fMin[a] = std::min(p->m_fMin[a], -1.0f);
            }
    }
    CalculateMinMax();
    SetupPlotHeader();
}
