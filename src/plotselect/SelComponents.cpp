#include "plotselect/SelComponents.h"

#include "base/Assert.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "results/ResData.h"
#include "store/SubOpt.h"

void CPagedPCs::SetDefaults(int32_t nFirst, int32_t nCount)
{
    const SDefaultPCs d(nFirst, nCount);
    m_sGenPC = d.General();
    m_sTwoPlotPC = d.TwoPlot();
    m_sFourPlotPC = d.FourPlot();
    m_nPlotKind = d.nKind;
}

std::string CPagedPCs::Get(int32_t nKey, int32_t nPage, const char* sTag) const
{
    if (!VCHECK_EXPR(nKey <= 10, "Akey <= 10", sTag))
        return "error";
    if (nKey == 8)
        return NumText(m_nPlotKind);
    if (nKey == 9)
        return NumText(m_nFirstPC);
    if (nKey == 10)
        return NumText(m_nLastPC);
    if (nKey < 0)
        return "error";
    const auto k = static_cast<size_t>(nKey);
    switch (nPage) {
    case 0:
        return k < m_sGenPC.size() ? m_sGenPC[k] : "error";
    case 1:
        return k < m_sTwoPlotPC.size() ? m_sTwoPlotPC[k] : "error";
    case 2:
        return k < m_sFourPlotPC.size() ? m_sFourPlotPC[k] : "error";
    default:
        return "error";
    }
}

void CPagedPCs::Set(int32_t nIndex, const std::string& sValue, int32_t nPage)
{
    const auto k = static_cast<size_t>(nIndex);
    const bool bIndex = nIndex >= 0;
    switch (nPage) {
    case 0:
        if (bIndex && k < m_sGenPC.size())
            m_sGenPC[k] = sValue;
        break;
    case 1:
        if (bIndex && k < m_sTwoPlotPC.size())
            m_sTwoPlotPC[k] = sValue;
        break;
    case 2:
        if (bIndex && k < m_sFourPlotPC.size())
            m_sFourPlotPC[k] = sValue;
        m_nPlotKind = 1;
        break;
    case 3:
        m_nPlotKind = 1;
        break;
    default:
        break;
    }
}

bool ReadYLoadings(CResData& res, const std::string& sClass, bool& bHasY, int32_t& nFirst, int32_t& nLast)
{
    nFirst = nLast = 0;
    const auto view = ResultView(res, 29);
    bHasY = view != nullptr;
    if (!bHasY)
        return true;
    const CMatrix* m =
        CheckedMatrix(view.get(), "pMatrixInfo", (sClass + "::ReInit - null CMatrixInfo").c_str(), "pMatrix2",
                      (sClass + "::ReInit - null CMatrix").c_str());
    bHasY = m != nullptr;
    if (!m)
        return false;
    const SBounds ys = ColBounds(*m);
    nFirst = ys.nFirst;
    nLast = ys.nLast;
    return true;
}

int32_t PlotTypeOfKind(int32_t nKind)
{
    switch (nKind) {
    case 0:
        return PT_1V;
    case 1:
        return PT_2V;
    case 2:
        return PT_3V;
    default:
        return -1;
    }
}

// --- the shared steps ----------------------------------------------------------------------------

const CMatrix* CSelPagedPlot::CheckedView(const CMatrixInfo* pView, const char* sInfoExpr,
                                          const char* sMatExpr) const
{
    return CheckedMatrix(pView, sInfoExpr, (m_sClass + "::ReInit - null CMatrixInfo").c_str(), sMatExpr,
                         (m_sClass + "::ReInit - null CMatrix").c_str());
}

void CSelPagedPlot::TakeComponents(const SBounds& pcs, const CResData& res)
{
    m_PCs.m_nFirstPC = pcs.nFirst;
    m_PCs.m_nLastPC = pcs.nLast;
    m_nOptPC = GetOptimalPC(res);
}

bool CSelLoadBase::TakeLoadings(const SBounds& pcs, CResData& res)
{
    TakeComponents(pcs, res);
    MakeInterval(m_PCSet, pcs.nFirst, pcs.nLast);
    if (!ReadYLoadings(res, m_sClass, m_bHasY, m_nFirstYVar, m_nLastYVar))
        return false;
    m_PCs.SetDefaults(pcs.nFirst, pcs.Count());
    return true;
}

bool CSelPagedPlot::TakeGeneral(int32_t nKind, const std::array<std::string, 3>& asPC)
{
    m_nMode = 0;
    m_PCs.m_nPlotKind = nKind;
    m_PCs.m_sGenPC = asPC;
    const int32_t nType = PlotTypeOfKind(nKind);
    if (VCHECK_EXPR(nType >= 0, "nType >= 0", (m_sClass + "::SetPlotSel").c_str()))
        m_nPlotType = nType;
    return VCHECK_EXPR(nType >= 0, "nType >= 0", (m_sClass + "::SetPlotSet").c_str());
}

// --- scores ------------------------------------------------------------------------------------

void CSelScoresPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    const auto view = ResultView(*pRes, 30);
    const CMatrix* m = CheckedView(view.get(), "pMatrixInfo", "pMatrix");
    if (!m)
        return;
    const SBounds pcs = RowBounds(*m), sams = ColBounds(*m);
    TakeComponents(pcs, *pRes);
    m_nFirstSample = sams.nFirst;
    m_nLastSample = sams.nLast;
    m_PCs.SetDefaults(pcs.nFirst, pcs.Count());
}

CVectorSpec CSelScoresPlot::Scores(const std::string& sPC) const
{
    return Vec("Tai", 30, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
               {M_COL, IntervalText(m_nFirstSample, m_nLastSample), VEC_SAMPLES});
}

void CSelScoresPlot::SetPlotSel(const SScoresGenPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    if (!TakeGeneral(page.nPlotKind, page.asPC))
        return;
    for (size_t i = 0; i <= static_cast<size_t>(page.nPlotKind); ++i)
        m_GenSpec[i] = Scores(page.asPC[i]);
}

void CSelScoresPlot::SetPlotSel(const SScores2D2Page& page)
{
    TakeTwoPlot(page);
    for (size_t i = 0; i < m_TwoPlotSpec.size(); ++i)
        m_TwoPlotSpec[i] = Scores(page.asPC[i]);
}

void CSelScoresPlot::SetPlotSel(const SScores2D4Page& page)
{
    TakeFourPlot(page);
    for (size_t i = 0; i < m_FourPlotSpec.size(); ++i)
        m_FourPlotSpec[i] = Scores(page.asPC[i]);
}

bool CSelScoresPlot::ConfirmDefault(std::vector<CVectorSpec>& aVectors, int32_t& nPlotType)
{
    SScoresGenPage page = GetGenPage();
    if (PlotTypeOfKind(page.nPlotKind) < 0 || !m_pResData)
        return false;
    page.out.nTemplateId = -1;
    page.out.nPlotFormat = PV_SINGLE;
    page.out.anPlotId = {page.nPlotKind + 1, 0, 0, 0};
    SetPlotSel(page);
    aVectors.assign(m_GenSpec.begin(), m_GenSpec.begin() + page.nPlotKind + 1);
    nPlotType = m_nPlotType;
    return true;
}

SScoresGenPage CSelScoresPlot::GetGenPage() const
{
    return GenPage<SScoresGenPage>();
}

SScores2D2Page CSelScoresPlot::GetTwoPlotPage() const
{
    return TwoPlotPage<SScores2D2Page>();
}

SScores2D4Page CSelScoresPlot::GetFourPlotPage() const
{
    return FourPlotPage<SScores2D4Page>();
}

// --- loadings and two-way loading weights --------------------------------------------------------

void CSelLoadPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    m_bBiPlotFamily = false;
    const auto view = ResultView(*pRes, 27);
    const CMatrix* m = CheckedView(view.get(), "pMatrixInfo", "pMatrix");
    if (!m)
        return;
    const SBounds xs = ColBounds(*m);
    m_nFirstXVar = xs.nFirst;
    m_nLastXVar = xs.nLast;
    TakeLoadings(RowBounds(*m), *pRes);
}

CVectorSpec CSelLoadPlot::XLoad(const std::string& sPC) const
{
    return Vec(m_bWeights ? "Wax" : "Pax", m_bWeights ? 28 : 27, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
               {M_COL, IntervalText(m_nFirstXVar, m_nLastXVar), VEC_XVARS});
}

CVectorSpec CSelLoadPlot::YLoad(const std::string& sPC) const
{
    if (!m_bHasY)
        return CVectorSpec();
    return Vec("Qay", 29, M_PLN, 0, {M_ROW, sPC, VEC_PCS},
               {M_COL, IntervalText(m_nFirstYVar, m_nLastYVar), VEC_YVARS});
}

template <size_t N, size_t M>
void CSelLoadPlot::Build(std::array<CVectorSpec, N>& x, std::array<CVectorSpec, N>& y,
                         const std::array<std::string, M>& pcs, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        x[i] = XLoad(pcs[i]);
    for (size_t i = 0; i < n; ++i)
        y[i] = YLoad(pcs[i]);
}

void CSelLoadPlot::SetPlotSel(const SLoadGenPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_bBiPlotFamily = false;
    if (!TakeGeneral(page.nPlotKind, page.asPC))
        return;
    Build(m_GenXSpec, m_GenYSpec, page.asPC, static_cast<size_t>(page.nPlotKind) + 1);
}

void CSelLoadPlot::SetPlotSel(const SLoad2D2Page& page)
{
    TakeTwoPlot(page);
    Build(m_TwoPlotXSpec, m_TwoPlotYSpec, page.asPC, page.asPC.size());
}

void CSelLoadPlot::SetPlotSel(const SLoad2D4Page& page)
{
    TakeFourPlot(page);
    Build(m_FourPlotXSpec, m_FourPlotYSpec, page.asPC, page.asPC.size());
}

SLoadGenPage CSelLoadPlot::GetGenPage() const
{
    return GenPage<SLoadGenPage>();
}

SLoad2D2Page CSelLoadPlot::GetTwoPlotPage() const
{
    return TwoPlotPage<SLoad2D2Page>();
}

SLoad2D4Page CSelLoadPlot::GetFourPlotPage() const
{
    return FourPlotPage<SLoad2D4Page>();
}

// --- three-way loading weights -------------------------------------------------------------------

void CSelLoadWtPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    m_bBiPlotFamily = false;
    const auto view = ResultView(*pRes, 136);
    const CMatrix* m = CheckedView(view.get(), "pMatrixInfo", "pMatrix");
    if (!m)
        return;
    const auto secView = ResultView(*pRes, 28);
    const CMatrix* ms = CheckedView(secView.get(), "pMatrixInfo2", "pMatrix");
    if (!ms)
        return;
    const SBounds pri = ColBounds(*m), sec = ColBounds(*ms);
    m_nFirstPriXVar = pri.nFirst;
    m_nLastPriXVar = pri.nLast;
    m_nFirstSecXVar = sec.nFirst;
    m_nLastSecXVar = sec.nLast;
    TakeLoadings(RowBounds(*m), *pRes);
}

CVectorSpec CSelLoadWtPlot::Weights(int32_t nMode, const std::string& sPC) const
{
    const SDimSel pc{M_ROW, sPC, VEC_PCS};
    switch (nMode) {
    case 0:
        return Vec("Waxk", 136, M_PLN, 0, pc,
                   {M_COL, IntervalText(m_nFirstPriXVar, m_nLastPriXVar), VEC_PRIXVARS});
    case 1:
        return Vec("Waxj", 28, M_PLN, 0, pc,
                   {M_COL, IntervalText(m_nFirstSecXVar, m_nLastSecXVar), VEC_SECXVARS});
    default:
        if (!m_bHasY)
            return CVectorSpec();
        return Vec("Qay", 29, M_PLN, 0, pc, {M_COL, IntervalText(m_nFirstYVar, m_nLastYVar), VEC_YVARS});
    }
}

void CSelLoadWtPlot::SetPlotSel(const SLoadWtGenPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_bBiPlotFamily = false;
    if (!TakeGeneral(page.nPlotKind, page.asPC))
        return;
    const auto n = static_cast<size_t>(page.nPlotKind) + 1;
    for (size_t i = 0; i < n; ++i)
        m_GenPriSpec[i] = Weights(0, page.asPC[i]);
    for (size_t i = 0; i < n; ++i)
        m_GenSecSpec[i] = Weights(1, page.asPC[i]);
    for (size_t i = 0; i < n; ++i)
        m_GenYSpec[i] = Weights(2, page.asPC[i]);
}

void CSelLoadWtPlot::SetPlotSel(const SLoadWt2D2Page& page)
{
    TakeTwoPlot(page);
    const int32_t nMode = page.nXVarMode == 1 ? 1 : 0;
    m_nTwoPlotXMode = nMode;
    for (size_t i = 0; i < page.asPC.size(); ++i)
        m_TwoPlotXSpec[i] = Weights(nMode, page.asPC[i]);
    for (size_t i = 0; i < page.asPC.size(); ++i)
        m_TwoPlotYSpec[i] = Weights(2, page.asPC[i]);
}

void CSelLoadWtPlot::SetPlotSel(const SLoadWt2D4Page& page)
{
    TakeFourPlot(page);
    const int32_t nMode = page.nXVarMode == 1 ? 1 : 0;
    m_nFourPlotXMode = nMode;
    for (size_t i = 0; i < page.asPC.size(); ++i)
        m_FourPlotXSpec[i] = Weights(nMode, page.asPC[i]);
    for (size_t i = 0; i < page.asPC.size(); ++i)
        m_FourPlotYSpec[i] = Weights(2, page.asPC[i]);
}

SLoadWtGenPage CSelLoadWtPlot::GetGenPage() const
{
    return GenPage<SLoadWtGenPage>();
}

SLoadWt2D2Page CSelLoadWtPlot::GetTwoPlotPage() const
{
    return {CurrentOutcome(), m_PCs.m_sTwoPlotPC, m_nTwoPlotXMode};
}

SLoadWt2D4Page CSelLoadWtPlot::GetFourPlotPage() const
{
    return {CurrentOutcome(), m_PCs.m_sFourPlotPC, m_nFourPlotXMode};
}
