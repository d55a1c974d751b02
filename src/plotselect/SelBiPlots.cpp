#include "plotselect/SelBiPlots.h"

#include "base/Assert.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "results/ResData.h"

#include <optional>
#include <string>

namespace {

/// The columns of a matrix as a set, from a view that must hold one; false after the report.
bool ColumnSet(CResData& res, int32_t nId, const char* sTag, CSet& out, const char* sMatExpr = "pMatrix")
{
    const auto view = ResultView(res, nId);
    const CMatrix* m = CheckedMatrix(view.get(), "pMatrixInfo", sTag, sMatExpr, sTag);
    if (!m)
        return false;
    const SBounds b = ColBounds(*m);
    CSelPreDefPlot::MakeInterval(out, b.nFirst, b.nLast);
    return true;
}

/// The components (rows) and samples (columns) of the scores "Tai" (30); none after the report.
/// `sWho` names the caller in the report.
struct SScoreBounds {
    SBounds pcs, sams;
};

std::optional<SScoreBounds> ScoreBounds(CResData& res, const std::string& sWho)
{
    const auto view = ResultView(res, 30);
    const std::string sInfoTag = sWho + " - null CMatrixInfo", sMatTag = sWho + " - null CMatrix";
    const CMatrix* m = CheckedMatrix(view.get(), "pMatrixInfo", sInfoTag.c_str(), "pMatrix", sMatTag.c_str());
    if (!m)
        return std::nullopt;
    return SScoreBounds{RowBounds(*m), ColBounds(*m)};
}

/// Whether the result has Y loadings "Qay" (29), their columns into `ys` (empty without).
bool TakeYLoadings(CResData& res, const char* sTag, CSet& ys)
{
    bool bHasY = res.FindMatrix(29) != nullptr;
    if (bHasY && !ColumnSet(res, 29, sTag, ys, "pMatrix2"))
        bHasY = false;
    if (!bHasY)
        ys = CSet();
    return bHasY;
}

} // namespace

void CBiPlotPCs::SetDefaults(int32_t nFirst, int32_t nCount)
{
    const auto two = SDefaultPCs(nFirst, nCount).TwoPlot();
    m_sTwo = {two[0], two[1]};
    m_sFour = two;
    m_sBi = {two[0], two[1]};
}

template <class Self>
auto* CBiPlotPCs::TextOf(Self& self, int32_t nKey, int32_t nPage)
{
    using Text = decltype(&self.m_sTwo[0]);
    if (nKey < 0)
        return Text(nullptr);
    const auto k = static_cast<size_t>(nKey);
    switch (nPage) {
    case 0:
        return k < self.m_sTwo.size() ? &self.m_sTwo[k] : nullptr;
    case 1:
        return k < self.m_aFourKeys.size() ? &self.m_sFour[self.m_aFourKeys[k]] : nullptr;
    case 2:
        return k < self.m_sBi.size() ? &self.m_sBi[k] : nullptr;
    default:
        return Text(nullptr);
    }
}

std::string CBiPlotPCs::Get(int32_t nKey, int32_t nPage) const
{
    if (!VCHECK_EXPR(nKey <= 10, "Akey <= 10", m_sTag))
        return "error";
    if (nKey == 9)
        return NumText(m_nFirstPC);
    if (nKey == 10)
        return NumText(m_nLastPC);
    const std::string* p = TextOf(*this, nKey, nPage);
    return p ? *p : "error";
}

void CBiPlotPCs::Set(int32_t nIndex, const std::string& sValue, int32_t nPage)
{
    if (std::string* p = TextOf(*this, nIndex, nPage))
        *p = sValue;
}

// --- scores with loadings ------------------------------------------------------------------------

void CSelScrLdPlot::ReInit(const std::string& sName, CResData* pRes)
{
    m_bBiPlotFamily = true;
    CSelPreDefPlot::ReInit(sName, pRes);
    if (!pRes)
        return;
    const std::optional<SScoreBounds> b = ScoreBounds(*pRes, "CSelScrLdPlot::ReInit");
    if (!b)
        return;
    m_PCs.m_nFirstPC = b->pcs.nFirst;
    m_PCs.m_nLastPC = b->pcs.nLast;
    m_nSuggestedPC = GetOptimalPC(*pRes);
    MakeInterval(m_SamSet, b->sams.nFirst, b->sams.nLast);
    if (!ColumnSet(*pRes, 27, "CSelScrLdPlot::ReInit - null CMatrixInfo", m_XVarSet))
        return;
    m_bHasY = TakeYLoadings(*pRes, "CSelScrLdPlot::ReInit - null CMatrixInfo", m_YVarSet);
    m_PCs.SetDefaults(b->pcs.nFirst, b->pcs.Count());
}

CVectorSpec CSelScrLdPlot::Scores(const std::string& sPC) const
{
    return Vec("Tai", 30, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
               {M_COL, m_SamSet.GetIntervalString(), VEC_SAMPLES});
}

CVectorSpec CSelScrLdPlot::XLoad(const std::string& sPC) const
{
    return Vec("Pax", 27, M_PLN, 0, {M_ROW, sPC, VEC_PCS}, {M_COL, m_XVarSet.GetIntervalString(), VEC_XVARS});
}

CVectorSpec CSelScrLdPlot::YLoad(const std::string& sPC) const
{
    if (!m_bHasY)
        return CVectorSpec();
    return Vec("Qay", 29, M_PLN, 0, {M_ROW, sPC, VEC_PCS}, {M_COL, m_YVarSet.GetIntervalString(), VEC_YVARS});
}

void CSelScrLdPlot::SetPlotSel(const SScrLd2PlotPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 0;
    m_bBiPlotFamily = true;
    m_PCs.m_sTwo = page.asPC;
    for (size_t i = 0; i < 2; ++i) {
        m_vsTwoScores[i] = Scores(m_PCs.m_sTwo[i]);
        m_vsTwoXLoad[i] = XLoad(m_PCs.m_sTwo[i]);
        m_vsTwoYLoad[i] = YLoad(m_PCs.m_sTwo[i]);
    }
}

void CSelScrLdPlot::SetPlotSel(const SScrLd4PlotPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 1;
    m_PCs.m_sFour = page.asPC;
    // Element 0 of each pair is plot 1's (the column "1,3"), element 1 plot 2's (the column "2,4").
    for (size_t i = 0; i < 2; ++i) {
        const std::string& s1 = m_PCs.m_sFour[2 * i];
        const std::string& s2 = m_PCs.m_sFour[2 * i + 1];
        m_vsFourScores1[i] = Scores(s1);
        m_vsFourScores2[i] = Scores(s2);
        m_vsFourXLoad1[i] = XLoad(s1);
        m_vsFourXLoad2[i] = XLoad(s2);
        m_vsFourYLoad1[i] = YLoad(s1);
        m_vsFourYLoad2[i] = YLoad(s2);
    }
}

void CSelScrLdPlot::SetPlotSel(const SScrLdBiPlotPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 2;
    m_PCs.m_sBi = page.asPC;
    for (size_t i = 0; i < 2; ++i) {
        m_vsBiScores[i] = Scores(m_PCs.m_sBi[i]);
        m_vsBiXLoad[i] = XLoad(m_PCs.m_sBi[i]);
    }
}

SScrLd2PlotPage CSelScrLdPlot::GetTwoPlotPage() const
{
    return {CurrentOutcome(), m_PCs.m_sTwo};
}

SScrLd4PlotPage CSelScrLdPlot::GetFourPlotPage() const
{
    return {CurrentOutcome(), m_PCs.m_sFour};
}

SScrLdBiPlotPage CSelScrLdPlot::GetBiPlotPage() const
{
    return {CurrentOutcome(), m_PCs.m_sBi};
}

// --- scores with loading weights -----------------------------------------------------------------

void CSelScrLdWtPlot::ReInit(const std::string& sName, CResData* pRes)
{
    m_bBiPlotFamily = true;
    CSelPreDefPlot::ReInit(sName, pRes);
    if (!pRes)
        return;
    const std::optional<SScoreBounds> b = ScoreBounds(*pRes, "CSelScrLdWtPlot::ReInit");
    if (!b)
        return;
    m_PCs.m_nFirstPC = b->pcs.nFirst;
    m_PCs.m_nLastPC = b->pcs.nLast;
    m_nSuggestedPC = GetOptimalPC(*pRes);
    MakeInterval(m_SamSet, b->sams.nFirst, b->sams.nLast);
    if (!ColumnSet(*pRes, 136, "CSelScrLdWtPlot::ReInit - null CMatrixInfo", m_XVarSet))
        return;
    if (pRes->FindMatrix(28))
        ColumnSet(*pRes, 28, "CSelScrLdWtPlot::ReInit - null CMatrixInfo", m_SecXVarSet);
    else
        m_SecXVarSet = CSet();
    m_bHasY = TakeYLoadings(*pRes, "CSelScrLdWtPlot::ReInit - null CMatrixInfo", m_YVarSet);
    m_PCs.SetDefaults(b->pcs.nFirst, b->pcs.Count());
}

CVectorSpec CSelScrLdWtPlot::Scores(const std::string& sPC) const
{
    return Vec("Tai", 30, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
               {M_COL, m_SamSet.GetIntervalString(), VEC_SAMPLES});
}

CVectorSpec CSelScrLdWtPlot::LoadWt(int32_t nXVarMode, const std::string& sPC) const
{
    if (nXVarMode == 1)
        return Vec("Waxj", 28, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
                   {M_COL, m_SecXVarSet.GetIntervalString(), VEC_SECXVARS});
    return Vec("Waxk", 136, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
               {M_COL, m_XVarSet.GetIntervalString(), VEC_PRIXVARS});
}

CVectorSpec CSelScrLdWtPlot::YLoad(const std::string& sPC) const
{
    if (!m_bHasY)
        return CVectorSpec();
    return Vec("Qay", 29, M_PLN, 0, {M_ROW, sPC, VEC_PCS}, {M_COL, m_YVarSet.GetIntervalString(), VEC_YVARS});
}

void CSelScrLdWtPlot::SetPlotSel(const SScrLdWt2PlotPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_bBiPlotFamily = true;
    m_nMode = 0;
    m_PCs.m_sTwo = page.asPC;
    m_n2XVarMode = page.nXVarMode;
    for (size_t i = 0; i < 2; ++i) {
        m_vs2Scores[i] = Scores(m_PCs.m_sTwo[i]);
        m_vs2LoadWt[i] = LoadWt(m_n2XVarMode, m_PCs.m_sTwo[i]);
        m_vs2YLoad[i] = YLoad(m_PCs.m_sTwo[i]);
    }
}

void CSelScrLdWtPlot::SetPlotSel(const SScrLdWt4PlotPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 1;
    m_PCs.m_sFour = page.asPC;
    m_n4XVarMode = page.nXVarMode;
    // Element 0 belongs to the column of plots 1 and 3, element 1 to that of plots 2 and 4.
    for (size_t i = 0; i < 2; ++i) {
        const std::string& sx = m_PCs.m_sFour[2 * i];
        const std::string& sy = m_PCs.m_sFour[2 * i + 1];
        m_vs4ScoresX[i] = Scores(sx);
        m_vs4ScoresY[i] = Scores(sy);
        m_vs4LoadWtX[i] = LoadWt(m_n4XVarMode, sx);
        m_vs4LoadWtY[i] = LoadWt(m_n4XVarMode, sy);
        m_vs4YLoadX[i] = YLoad(sx);
        m_vs4YLoadY[i] = YLoad(sy);
    }
}

void CSelScrLdWtPlot::SetPlotSel(const SScrLdWtBiPlotPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 2;
    m_PCs.m_sBi = page.asPC;
    m_nBiXVarMode = page.nXVarMode;
    for (size_t i = 0; i < 2; ++i) {
        m_vsBiScores[i] = Scores(m_PCs.m_sBi[i]);
        m_vsBiLoadWt[i] = LoadWt(m_nBiXVarMode, m_PCs.m_sBi[i]);
    }
}

SScrLdWt2PlotPage CSelScrLdWtPlot::GetTwoPlotPage() const
{
    return {CurrentOutcome(), m_PCs.m_sTwo, m_n2XVarMode};
}

SScrLdWt4PlotPage CSelScrLdWtPlot::GetFourPlotPage() const
{
    return {CurrentOutcome(), m_PCs.m_sFour, m_n4XVarMode};
}

SScrLdWtBiPlotPage CSelScrLdWtPlot::GetBiPlotPage() const
{
    return {CurrentOutcome(), m_PCs.m_sBi, m_nBiXVarMode};
}
