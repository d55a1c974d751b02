#include "plotselect/SelBiPlots.h"

#include "base/Assert.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "results/ResData.h"

#include <string>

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

std::string CBiPlotPCs::Get(int32_t nKey, int32_t nPage, const SSelRange& pcs) const
{
    if (!VCHECK_EXPR(nKey <= 10, "Akey <= 10", m_sTag.c_str()))
        return "error";
    if (nKey == 9)
        return NumText(pcs.nFirst);
    if (nKey == 10)
        return NumText(pcs.nLast);
    const std::string* p = TextOf(*this, nKey, nPage);
    return p ? *p : "error";
}

void CBiPlotPCs::Set(int32_t nIndex, const std::string& sValue, int32_t nPage)
{
    if (std::string* p = TextOf(*this, nIndex, nPage))
        *p = sValue;
}

// --- the shared steps ----------------------------------------------------------------------------

CSelBiPlotBase::CSelBiPlotBase(const char* sClass, std::array<size_t, 4> aFourKeys)
    : m_sInfoTag(std::string(sClass) + "::ReInit - null CMatrixInfo"),
      m_sMatTag(std::string(sClass) + "::ReInit - null CMatrix"),
      m_PCs(aFourKeys, std::string(sClass) + "::GetGenParam() 1")
{}

SSelViewRead CSelBiPlotBase::ColumnsRead(SSelRange SSelRanges::*pRange, const char* sMatExpr) const
{
    return {.sExpr = "pMatrixInfo",
            .sTag = m_sInfoTag.c_str(),
            .sMatExpr = sMatExpr,
            .sMatTag = m_sInfoTag.c_str(),
            .dims = {{{M_COL, pRange}}}};
}

bool CSelBiPlotBase::ReadScoresAndX(const std::string& sName, CResData* pRes, int32_t nXId)
{
    m_bBiPlotFamily = true;
    CSelPreDefPlot::ReInit(sName, pRes);
    if (!pRes)
        return false;
    // The scores are checked first; their components take no set, and the optimal number comes
    // before the samples.
    const auto scores = ResultView(*pRes, 30);
    const SSelViewRead scoresCheck{.sExpr = "pMatrixInfo",
                                   .sTag = m_sInfoTag.c_str(),
                                   .sMatExpr = "pMatrix",
                                   .sMatTag = m_sMatTag.c_str()};
    const CMatrix* m = Read(scores.get(), scoresCheck);
    if (!m)
        return false;
    const SBounds pcs = RowBounds(*m);
    m_r.pcs.nFirst = pcs.nFirst;
    m_r.pcs.nLast = pcs.nLast;
    m_r.nSuggestedPC = GetOptimalPC(*pRes);
    TakeRange(ColBounds(*m), m_r.sams);
    const auto xload = ResultView(*pRes, nXId);
    return Read(xload.get(), ColumnsRead(&SSelRanges::xs, "pMatrix")) != nullptr;
}

void CSelBiPlotBase::ReadYAndDefaults(CResData& res)
{
    m_bHasY = res.FindMatrix(29) != nullptr;
    if (m_bHasY) {
        const auto yload = ResultView(res, 29);
        m_bHasY = Read(yload.get(), ColumnsRead(&SSelRanges::ys, "pMatrix2")) != nullptr;
    }
    if (!m_bHasY)
        m_r.ys.set = CSet();
    m_PCs.SetDefaults(m_r.pcs.nFirst, m_r.pcs.Count());
}

CVectorSpec CSelBiPlotBase::Scores(const std::string& sPC) const
{
    return Vec("Tai", 30, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
               {M_COL, m_r.sams.set.GetIntervalString(), VEC_SAMPLES});
}

CVectorSpec CSelBiPlotBase::YLoad(const std::string& sPC) const
{
    if (!m_bHasY)
        return CVectorSpec();
    return Vec("Qay", 29, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
               {M_COL, m_r.ys.set.GetIntervalString(), VEC_YVARS});
}

// --- scores with loadings ------------------------------------------------------------------------

void CSelScrLdPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (ReadScoresAndX(sName, pRes, 27))
        ReadYAndDefaults(*pRes);
}

CVectorSpec CSelScrLdPlot::XLoad(const std::string& sPC) const
{
    return Vec("Pax", 27, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
               {M_COL, m_r.xs.set.GetIntervalString(), VEC_XVARS});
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
    if (!ReadScoresAndX(sName, pRes, 136))
        return;
    // The secondary X loading weights "Waxj" (28) where the result has them.
    if (pRes->FindMatrix(28)) {
        const auto view = ResultView(*pRes, 28);
        Read(view.get(), ColumnsRead(&SSelRanges::sec, "pMatrix"));
    } else {
        m_r.sec.set = CSet();
    }
    ReadYAndDefaults(*pRes);
}

CVectorSpec CSelScrLdWtPlot::LoadWt(int32_t nXVarMode, const std::string& sPC) const
{
    if (nXVarMode == 1)
        return Vec("Waxj", 28, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
                   {M_COL, m_r.sec.set.GetIntervalString(), VEC_SECXVARS});
    return Vec("Waxk", 136, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
               {M_COL, m_r.xs.set.GetIntervalString(), VEC_PRIXVARS});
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
