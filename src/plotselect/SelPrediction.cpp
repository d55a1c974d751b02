#include "plotselect/SelPrediction.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "results/Model.h"
#include "results/Res3DData.h"
#include "results/ResModelData.h"

#include <algorithm>

// --- prediction ------------------------------------------------------------------------------------

void CSelPredPlot::ReInit(const std::string& sName, CResData* pRes)
{
    CSelPreDefPlot::ReInit(sName, pRes);
    if (!pRes)
        return;
    m_YVarNames.clear();
    m_SamNames.clear();
    m_XVarNames.clear();
    m_SecXVarNames.clear();
    VCHECK_EXPR(m_nFTC == FTC_RES_PREDICTION || m_nFTC == FTC_RES_3DPREDICTION,
                "pCResData->GetFileTypeCode() == FTC_RES_PREDICTION", "CSelPredPlot::ReInit 1");
    const bool b3D = m_nFTC == FTC_RES_3DPREDICTION;
    m_bIncludeYRef = pRes->GetIncludeYRef();
    const auto view = ResultView(*pRes, 86);
    if (!VCHECK_EXPR(view != nullptr, "pMatrixInfo", "CSelPredPlot::ReInit - null CMatrixInfo"))
        return;
    const CMatrix& m = view->GetMatrix();
    const SBounds pcs = PlnBounds(m), ys = ColBounds(m), sams = RowBounds(m);
    m_nFirstPC = pcs.nFirst;
    m_nLastPC = pcs.nLast;
    if (!b3D)
        MakeInterval(m_PCSet, pcs.nFirst, pcs.nLast);
    m_nSuggestedPC = pRes->GetSuggestedNumPCs();
    TakeRange(ys, m_nFirstYVar, m_nLastYVar, m_YVarSet);
    m_YVarNames = ColNameTexts(*view);
    TakeRange(sams, m_nFirstSam, m_nLastSam, m_SamSet);
    m_SamNames = RowNameTexts(*view);
    m_nPredPlot = 0;
    m_bIncludeTable = true;
    m_nResidPlot = 0;
    m_sPredYVar = NumText(m_nFirstYVar);
    m_sPredPCs = m_sResidPCs = NumText(m_nSuggestedPC);
    m_sResidSample = NumText(m_nFirstSam);
    if (b3D) {
        ReInitThreeWay(*pRes);
        return;
    }
    const auto eix = ResultView(*pRes, 37);
    if (!VCHECK_EXPR(eix != nullptr, "pMatrixInfo", "CSelPredPlot::ReInit - null CMatrixInfo"))
        return;
    const SBounds xs = ColBounds(eix->GetMatrix());
    TakeRange(xs, m_nFirstXVar, m_nLastXVar, m_XVarSet);
}

void CSelPredPlot::ReInitThreeWay(CResData& res)
{
    auto* p3 = dynamic_cast<CRes3DData*>(&res);
    const auto eix = p3 ? p3->GetCompMatrixInfo(m_nSuggestedPC, 37) : nullptr;
    if (!VCHECK_EXPR(eix != nullptr, "pMIEix!= NULL", "CSelPredPlot::ReInit - null CMatrixInfo"))
        return;
    m_nFirstSam = 1;
    m_nLastSam = res.GetNumSam();
    MakeInterval(m_SamSet, 1, m_nLastSam);
    const CMatrix& m = eix->GetMatrix();
    const SBounds pri = PlnBounds(m), sec = ColBounds(m);
    TakeRange(pri, m_nFirstXVar, m_nLastXVar, m_XVarSet);
    m_XVarNames = PlnNameTexts(*eix);
    TakeRange(sec, m_nFirstSecXVar, m_nLastSecXVar, m_SecXVarSet);
    m_SecXVarNames = ColNameTexts(*eix);
    if (res.GetNumYVar() > 0) {
        m_nFirstYVar = 1;
        m_nLastYVar = res.GetNumYVar();
        MakeInterval(m_YVarSet, 1, m_nLastYVar);
    }
    if (const auto yraw = ResultView(res, 2))
        m_YVarNames = ColNameTexts(*yraw);
    m_nLastPC = std::max(m_nLastPC, 0);
    m_nFirstPC = m_nLastPC != 0 ? 1 : 0;
    MakeInterval(m_PCSet, m_nFirstPC, m_nLastPC);
    SetGenParam(NumText(m_nSuggestedPC));
    m_nResid3DPlot = 0;
    m_sPriXVar = NumText(m_nFirstXVar);
    m_sSecXVar = NumText(m_nFirstSecXVar);
    m_sResid3DSample = NumText(m_nFirstSam);
}

void CSelPredPlot::SetPlotSel(const SPredPredPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 0;
    m_nPredPlot = page.nPlot;
    m_bIncludeTable = page.bIncludeTable;
    m_sPredYVar = page.sYVar;
    m_sPredPCs = page.sComponents;
    m_nPredYVar = SmallestMember(page.sYVar);
    m_nPredPC = SmallestMember(page.sComponents);
    const SDimSel pcs{M_PLN, page.sComponents, VEC_PCS};
    const SDimSel sams{M_ROW, m_SamSet.GetIntervalString(), VEC_SAMPLES};
    m_vsPredicted = Vec("yPredicted", 86, M_COL, m_nPredYVar, pcs, sams);
    m_vsDeviation = Vec("yDeviation", 87, M_COL, m_nPredYVar, pcs, sams);
    m_vsExtraValPred =
        Vec("ExtraValPred", 90, M_PLN, m_nPredYVar, {M_ROW, page.sComponents, VEC_PCS}, {M_COL, "1-9", 21});
    m_vsRefPred =
        Vec("yRefPred", 88, M_PLN, 0, {M_COL, CSet(page.sYVar).GetIntervalString(), VEC_YVARS}, sams);
}

void CSelPredPlot::SetPlotSel(const SPredResidPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 1;
    m_nResidPlot = page.nPlot;
    m_sResidSample = page.sSample;
    m_sResidPCs = page.sComponents;
    const int32_t s = SmallestMember(page.sSample);
    m_vsResid = Vec("Eix", 37, M_ROW, s, {M_PLN, page.sComponents, VEC_PCS},
                    {M_COL, m_XVarSet.GetIntervalString(), VEC_XVARS});
    m_vsLeverage = Vec("m_Hi", 33, M_PLN, 0, {M_ROW, page.sComponents, VEC_PCS},
                       {M_COL, m_SamSet.GetIntervalString(), VEC_SAMPLES});
}

void CSelPredPlot::SetPlotSel(const SPredResidPage3D& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 1;
    m_nXVarMode = page.nXVarMode;
    m_nResid3DPlot = page.nPlot;
    m_bResid3DMatrix = page.bMatrix;
    m_nXVarType = m_nXVarMode == 0 ? 1 : 2;
    m_sPriXVar = page.sPriXVar;
    m_sSecXVar = page.sSecXVar;
    m_sResid3DSample = page.sSample;
    m_nPriXVarNo = LeadingNumber(page.sPriXVar);
    m_nSecXVarNo = LeadingNumber(page.sSecXVar);
    const int32_t s = LeadingNumber(page.sSample);
    m_sComponents = page.sComponents;
    m_bXVariables = page.nXYVars == 0;
    const SDimSel pri{M_PLN, m_XVarSet.GetIntervalString(), VEC_PRIXVARS};
    const SDimSel sec{M_COL, m_SecXVarSet.GetIntervalString(), VEC_SECXVARS};
    const SDimSel sam{M_ROW, page.sSample, VEC_SAMPLES};
    if (m_bResid3DMatrix)
        m_vsResid3D = Spec("Eix", 37, MST_SLICE, M_ROW, s, pri, sec);
    else if (m_nXVarMode != 0)
        m_vsResid3D = Vec("Eix", 37, M_PLN, m_nPriXVarNo, sam, sec);
    else
        m_vsResid3D =
            Vec("Eix", 37, M_COL, m_nSecXVarNo, sam, {M_PLN, m_XVarSet.GetIntervalString(), VEC_PRIXVARS});
    m_vsLeverage3D = Vec("m_Hi", 33, M_PLN, 0, {M_ROW, page.sComponents, VEC_PCS},
                         {M_COL, m_SamSet.GetIntervalString(), VEC_SAMPLES});
}

SPredPredPage CSelPredPlot::GetPredPage() const
{
    return {CurrentOutcome(), m_nPredPlot, m_bIncludeTable, m_sPredYVar, m_sPredPCs};
}

SPredResidPage CSelPredPlot::GetResidPage() const
{
    return {CurrentOutcome(), m_nResidPlot, m_sResidSample, m_sResidPCs};
}

SPredResidPage3D CSelPredPlot::GetResidPage3D() const
{
    SPredResidPage3D p;
    p.out = CurrentOutcome();
    p.nXVarMode = m_nXVarMode;
    p.nPlot = m_nResid3DPlot;
    p.bMatrix = m_bResid3DMatrix;
    p.sPriXVar = m_sPriXVar;
    p.sSecXVar = m_sSecXVar;
    p.sSample = m_sResid3DSample;
    p.sComponents = m_sComponents;
    p.nXYVars = m_bXVariables ? 0 : 1;
    return p;
}

// --- classification ------------------------------------------------------------------------------

void CSelClassPlot::ReInit(const std::string& sName, CResData* pRes)
{
    CSelPreDefPlot::ReInit(sName, pRes);
    if (!pRes)
        return;
    m_ModelPCsUsed.clear();
    m_ModelNames.clear();
    VCHECK_EXPR(m_nFTC == FTC_RES_CLASSIFICATION, "(m_nFTC == FTC_RES_CLASSIFICATION)",
                "CSelClassPlot::ReInit");
    if (auto* pModels = dynamic_cast<CResModelData*>(pRes))
        for (const auto& p : pModels->GetModelList())
            m_ModelPCsUsed.push_back(p ? p->GetNumPCsUsed() : 0);
    const auto view = ResultView(*pRes, 92);
    if (!VCHECK_EXPR(view != nullptr, "pMI != NULL", "CSelClassPlot::ReInit,1"))
        return;
    m_ModelNames = RowNameTexts(*view);
    const size_t n = m_ModelNames.size();
    m_nClassPlot = 3;
    m_nModel1 = 0;
    m_nModel2 = n >= 2 ? 1 : 0;
}

int32_t CSelClassPlot::GetModelPCsUsed(int32_t i) const
{
    return i >= 0 && i < GetNumModels() ? m_ModelPCsUsed[static_cast<size_t>(i)] : 0;
}

void CSelClassPlot::SetPlotSel(const SClassifDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_nClassPlot = dlg.nPlot;
    m_nModel1 = dlg.nModel1;
    m_nModel2 = dlg.nModel2;
    const int32_t nModels = GetNumModels();
    const bool bModels = m_nModel1 >= 0 && m_nModel1 < nModels && m_nModel2 >= 0 && m_nModel2 < nModels;
    if (!VCHECK_EXPR(bModels, "pModel != NULL", "CSelClassPlot::SetPlotSel") || !m_pResData)
        return;
    const std::string a = NumText(m_nModel1 + 1), b = NumText(m_nModel2 + 1);
    const std::string models = IntervalText(1, nModels);
    const std::string sams = IntervalText(1, m_pResData->GetNumSam());
    const std::string xs = IntervalText(1, m_pResData->GetNumXVar());
    const SDimSel rowA{M_ROW, a, VEC_MODELS}, rowB{M_ROW, b, VEC_MODELS};
    const SDimSel samsDist{M_COL, sams, 10}, samsCol{M_COL, sams, VEC_SAMPLES};
    m_vsModelDist1[0] = Vec("ModelDist1", 1000 + m_nModel1, M_PLN, 0, rowA, samsDist);
    m_vsModelDist1[1] = Vec("ModelDist1", 1000 + m_nModel1, M_PLN, 0, rowB, samsDist);
    m_vsModelDist2[0] = Vec("ModelDist2", 1000 + m_nModel2, M_PLN, 0, rowA, samsDist);
    m_vsModelDist2[1] = Vec("ModelDist2", 1000 + m_nModel2, M_PLN, 0, rowB, samsDist);
    m_vsSi[0] = Vec("Si", 93, M_PLN, 0, rowA, samsCol);
    m_vsSi[1] = Vec("Si", 93, M_PLN, 0, rowB, samsCol);
    const std::string sHi = "HiClass" + a;
    m_vsHiClass = Vec(sHi.c_str(), 1200 + m_nModel1, M_PLN, 0,
                      {M_ROW, NumText(GetModelPCsUsed(m_nModel1)), 11}, samsCol);
    m_vsSiS0 = Vec("Si/S0", 94, M_PLN, 0, rowA, samsCol);
    m_vsModelDistance = Vec("ModelDistance", 97, M_PLN, 0, rowA, {M_COL, models, VEC_MODELS});
    m_vsDiscrPower = Vec("DiscrPower", 96, M_PLN, m_nModel1 + 1, rowB, {M_COL, xs, VEC_XVARS});
    m_vsModelPower = Vec("ModelPower", 95, M_PLN, 0, rowA, {M_COL, xs, VEC_XVARS});
}

SClassifDlg CSelClassPlot::GetDialog() const
{
    return {CurrentOutcome(), m_nClassPlot, m_nModel1, m_nModel2};
}
