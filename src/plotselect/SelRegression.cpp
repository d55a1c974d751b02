#include "plotselect/SelRegression.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "results/Res3DData.h"
#include "results/ResData.h"
#include "store/SubOpt.h"

namespace {

/// The kind of the X dimension of two-way coefficients: weighted ones run over the X variables,
/// raw ones over the X terms.
int32_t CoefXKind(bool bWeighted)
{
    return bWeighted ? VEC_XVARS : VEC_XVARS2;
}

const char* CoefName(bool bWeighted)
{
    return bWeighted ? "BW" : "B";
}

int32_t CoefCode(bool bWeighted)
{
    return bWeighted ? 42 : 39;
}

int32_t CoefListCount(CRes3DData& r)
{
    return static_cast<int32_t>(r.GetRegCoefList().size());
}

} // namespace

// --- leverage --------------------------------------------------------------------------------------

void CSelLevPlot::ReInit(const std::string& sName, CResData* pRes)
{
    CSelPreDefPlot::ReInit(sName, pRes);
    if (!pRes)
        return;
    const auto view = ResultView(*pRes, 33);
    if (!VCHECK_EXPR(view != nullptr, "pMatrixInfo", "CSelLevPlot::ReInit,1"))
        return;
    const CMatrix& m = view->GetMatrix();
    m_nHiValCode = m.GetValidationType();
    const SBounds pcs = RowBounds(m), sams = ColBounds(m);
    m_nLastPC = pcs.nLast;
    m_nFirstPC = m_nLastPC != 0 ? pcs.nFirst : 0;
    MakeInterval(m_PCSet, m_nFirstPC, m_nLastPC);
    m_nSuggestedPC = pRes->GetSuggestedNumPCs();
    m_sComponents = NumText(m_nSuggestedPC);
    TakeRange(sams, m_nFirstSam, m_nLastSam, m_SamSet);
    m_nPlotChoice = 0;
}

void CSelLevPlot::SetPlotSel(const SLeverageDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_nPlotChoice = dlg.nPlotType;
    m_sComponents = dlg.sComponents;
    const bool bKind = dlg.nPlotType == 0 || dlg.nPlotType == 1;
    if (VCHECK(bKind, "CSelLevPlot::SetPlotSel"))
        m_nPlotType = dlg.nPlotType == 0 ? PT_1V : PT_MAT;
    const SDimSel sams{M_COL, m_SamSet.GetIntervalString(), VEC_SAMPLES};
    if (dlg.nPlotType == 0)
        m_HiSpec = Vec("Hi", 33, M_PLN, 0, {M_ROW, dlg.sComponents, VEC_PCS}, sams);
    else if (dlg.nPlotType == 1)
        m_HiSpec = Spec("Hi", 33, MST_SLICE, M_PLN, 0, {M_ROW, m_PCSet.GetIntervalString(), VEC_PCS}, sams);
    else
        ReportAssertion("0", "CSelLevPlot::SetPlotSel - bad plot type", __FILE__, __LINE__);
}

SLeverageDlg CSelLevPlot::GetDialog() const
{
    return {CurrentOutcome(), m_sComponents, m_nPlotChoice};
}

// --- predicted versus measured ---------------------------------------------------------------------

void CSelPvsMPlot::ReInit(const std::string& sName, CResData* pRes)
{
    CSelPreDefPlot::ReInit(sName, pRes);
    if (!pRes)
        return;
    m_YVarNames.clear();
    const auto view = ResultView(*pRes, 45);
    const CMatrix* m = CheckedMatrix(view.get(), "pMatrixInfo", "CSelPvsMPlot::ReInit - null CMatrixInfo",
                                     "pMatrix", "CSelPvsMPlot::ReInit - null CMatrix");
    if (!m)
        return;
    const SBounds pcs = PlnBounds(*m), ys = ColBounds(*m), sams = RowBounds(*m);
    TakeRange(pcs, m_nFirstPC, m_nLastPC, m_PCSet);
    m_nSuggestedPC = pRes->GetSuggestedNumPCs();
    m_sComponents = NumText(m_nSuggestedPC);
    TakeRange(ys, m_nFirstYVar, m_nLastYVar, m_YVarSet);
    m_YVarNames = ColNameTexts(*view);
    MakeInterval(m_SamSet, sams.nFirst, sams.nLast);
    m_nPlotChoice = 0;
}

void CSelPvsMPlot::SetPlotSel(const SPvsMDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_nPlotChoice = dlg.nPlotType;
    m_nTable = dlg.nIncludeTable;
    m_sComponents = dlg.sComponents;
    m_nYVar = SmallestMember(dlg.sYVar);
    m_nPC = SmallestMember(dlg.sComponents);
    const SDimSel pcs{M_PLN, dlg.sComponents, VEC_PCS};
    const SDimSel sams{M_ROW, m_SamSet.GetIntervalString(), VEC_SAMPLES};
    m_yPredCalSpec = Vec("yPredCal", 45, M_COL, m_nYVar, pcs, sams);
    m_yPredValSpec = Vec("yPredVal", 46, M_COL, m_nYVar, pcs, sams);
    m_yRawSpec = Vec("yRaw", 2, M_PLN, 0, {M_COL, dlg.sYVar, VEC_YVARS}, sams);
}

SPvsMDlg CSelPvsMPlot::GetDialog() const
{
    SPvsMDlg d;
    d.out = CurrentOutcome();
    d.sComponents = m_sComponents;
    d.nIncludeTable = m_nTable;
    d.nPlotType = m_nPlotChoice;
    d.sYVar = NumText(m_nYVar > 0 ? m_nYVar : m_nFirstYVar);
    return d;
}

// --- regression coefficients -----------------------------------------------------------------------

void CSelRegCoefPlot::ReInit(const std::string& sName, CResData* pRes)
{
    CSelPreDefPlot::ReInit(sName, pRes);
    if (!pRes)
        return;
    m_YVarNames.clear();
    if (pRes->IsUnweighted()) {
        m_bWeighted = false;
        m_bUnweighted = true;
    } else {
        m_bWeighted = true;
    }
    const auto view = ResultView(*pRes, CoefCode(m_bWeighted));
    if (!VCHECK_EXPR(view != nullptr, "pMatrixInfo", "CSelRegCoefPlot::ReInit - null CMatrixInfo"))
        return;
    const CMatrix& m = view->GetMatrix();
    const SBounds pcs = PlnBounds(m), ys = RowBounds(m), xs = ColBounds(m);
    TakeRange(pcs, m_nFirstPC, m_nLastPC, m_PCSet);
    m_nSuggestedPC = pRes->GetSuggestedNumPCs();
    m_sComponents = NumText(m_nSuggestedPC);
    TakeRange(ys, m_nFirstYVar, m_nLastYVar, m_YVarSet);
    m_YVarNames = RowNameTexts(*view);
    MakeInterval(m_XVarSet, xs.nFirst, xs.nLast);
    m_nPlotChoice = 0;
}

void CSelRegCoefPlot::SetPlotSel(const SRegCoefDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_bTValues = dlg.bTValues;
    m_bPValues = dlg.bPValues;
    m_bStdError = dlg.bStdError;
    m_nPlotChoice = dlg.nPlotType;
    m_sComponents = dlg.sComponents;
    m_bWeighted = dlg.bWeighted;
    if (VCHECK(dlg.nPlotType == 0 || dlg.nPlotType == 1, "CSelRegCoefPlot::SetPlotSel"))
        m_nPlotType = dlg.nPlotType == 0 ? PT_1V : PT_MAT;
    const std::string sXs = m_XVarSet.GetIntervalString();
    const SDimSel xs{M_COL, sXs, CoefXKind(m_bWeighted)};
    if (dlg.nPlotType == 0) {
        m_CoefSpec = Vec(CoefName(m_bWeighted), CoefCode(m_bWeighted), M_ROW, LeadingNumber(dlg.sYVar),
                         {M_PLN, dlg.sComponents, VEC_PCS}, xs);
        const SDimSel ys{M_ROW, dlg.sYVar, VEC_YVARS};
        const SDimSel terms{M_COL, sXs, VEC_XVARS2};
        if (m_bTValues)
            m_TValuesSpec = Vec("tFpValues", 56, M_PLN, 1, ys, terms);
        if (m_bPValues)
            m_PValuesSpec = Vec("tFpValues", 56, M_PLN, 3, ys, terms);
        if (m_bStdError)
            m_StdErrorSpec = Vec("bStdError", 54, M_PLN, 0, ys, terms);
    } else if (dlg.nPlotType == 1) {
        m_CoefSpec =
            Spec(CoefName(m_bWeighted), CoefCode(m_bWeighted), MST_SLICE, M_PLN,
                 LeadingNumber(dlg.sComponents), {M_ROW, m_YVarSet.GetIntervalString(), VEC_YVARS}, xs);
    } else {
        ReportAssertion("0", "CSelRegCoefPlot::SetPlotSel - bad plot type", __FILE__, __LINE__);
    }
}

SRegCoefDlg CSelRegCoefPlot::GetDialog() const
{
    SRegCoefDlg d;
    d.out = CurrentOutcome();
    d.sComponents = m_sComponents;
    d.bTValues = m_bTValues;
    d.bPValues = m_bPValues;
    d.bStdError = m_bStdError;
    d.sYVar = NumText(m_nFirstYVar);
    d.nPlotType = m_nPlotChoice;
    d.bWeighted = m_bWeighted;
    return d;
}

// --- three-way regression coefficients ----------------------------------------------------------

void CSelRegCoefPlot3D::TakeBounds(const CMatrix& m)
{
    const SBounds ys = RowBounds(m), pri = PlnBounds(m), sec = ColBounds(m);
    TakeRange(ys, m_nFirstYVar, m_nLastYVar, m_YVarSet);
    TakeRange(pri, m_nFirstPriXVar, m_nLastPriXVar, m_PriXVarSet);
    TakeRange(sec, m_nFirstSecXVar, m_nLastSecXVar, m_SecXVarSet);
}

void CSelRegCoefPlot3D::ReInit(const std::string& sName, CResData* pRes)
{
    CSelPreDefPlot::ReInit(sName, pRes);
    if (!pRes)
        return;
    m_YVarNames.clear();
    m_PriXVarNames.clear();
    m_SecXVarNames.clear();
    auto* p3 = dynamic_cast<CRes3DData*>(pRes);
    m_nSuggestedPC = pRes->GetSuggestedNumPCs();
    m_bWeighted = !pRes->IsUnweighted();
    auto view = p3 ? p3->GetRegCoefMatrixInfo(m_nSuggestedPC, m_bWeighted) : nullptr;
    if (!view && p3) {
        m_bWeighted = false;
        view = p3->GetRegCoefMatrixInfo(m_nSuggestedPC, false);
    }
    if (!VCHECK_EXPR(view != nullptr, "pMIB != NULL", "CSelRegCoefPlot3D::ReInit - null CMatrixInfo"))
        return;
    m_nFirstComp = 1;
    m_nNumComp = CoefListCount(*p3);
    MakeInterval(m_CompSet, 1, m_nNumComp);
    TakeBounds(view->GetMatrix());
    m_YVarNames = RowNameTexts(*view);
    m_PriXVarNames = PlnNameTexts(*view);
    m_SecXVarNames = ColNameTexts(*view);
    m_nPlotKind = 0;
    m_sComp = NumText(m_nSuggestedPC);
    if (pRes->IsUnweighted())
        m_bUnweighted = true;
}

void CSelRegCoefPlot3D::InitPlotMatrix(int32_t nComp)
{
    auto* p3 = dynamic_cast<CRes3DData*>(m_pResData);
    const auto view = p3 ? p3->GetRegCoefMatrixInfo(nComp, m_bWeighted) : nullptr;
    if (!VCHECK_EXPR(view != nullptr, "pMIB != NULL", "CSelRegCoefPlot3D::InitPlotMatrix - null CMatrixInfo"))
        return;
    m_nFirstComp = 1;
    m_nNumComp = CoefListCount(*p3);
    TakeBounds(view->GetMatrix());
}

void CSelRegCoefPlot3D::SetPlotSel(const SRegCoefDlg3D& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_nXVarMode = dlg.nLineXVars;
    m_nPlotKind = dlg.nPlotType;
    m_sComp = dlg.sComponents;
    m_bWeighted = dlg.bWeighted;
    const int32_t y = LeadingNumber(dlg.sYVar);
    m_nPriXVarNo = LeadingNumber(dlg.sPriXVar);
    m_nSecXVarNo = LeadingNumber(dlg.sSecXVar);
    InitPlotMatrix(LeadingNumber(m_sComp));
    m_PriXVarPlotSet = m_PriXVarSet;
    m_SecXVarPlotSet = m_SecXVarSet;
    const bool bKind = m_nPlotKind == 0 || m_nPlotKind == 1;
    if (VCHECK_EXPR(bKind, "Illegal Plot Type!", "CSelRegCoefPlot3D::SetPlotSel"))
        m_nPlotType = m_nPlotKind == 0 ? PT_1V : PT_MAT;
    if (!VCHECK_EXPR(bKind, "0", "CSelRegCoefPlot3D::SetPlotSel - bad plot type"))
        return;
    const char* sName = CoefName(m_bWeighted);
    const int32_t nCode = CoefCode(m_bWeighted);
    const SDimSel pri{M_PLN, m_PriXVarSet.GetIntervalString(), VEC_PRIXVARS};
    const SDimSel sec{M_COL, m_SecXVarSet.GetIntervalString(), VEC_SECXVARS};
    const SDimSel ys{M_ROW, m_YVarSet.GetIntervalString(), VEC_YVARS};
    if (m_nPlotKind == 0) {
        m_vsRegCoef =
            m_nXVarMode == 0 ? Vec(sName, nCode, M_ROW, y, sec, pri) : Vec(sName, nCode, M_ROW, y, pri, sec);
        return;
    }
    switch (dlg.nMatrixPair) {
    case 0:
        m_vsRegCoef = Spec(sName, nCode, MST_SLICE, M_ROW, y, pri, sec);
        m_nXVarMode = 2;
        break;
    case 1:
        m_vsRegCoef = Spec(sName, nCode, MST_SLICE, M_COL, m_nSecXVarNo, ys, pri);
        m_nXVarMode = 0;
        break;
    case 2:
        m_vsRegCoef = Spec(sName, nCode, MST_SLICE, M_PLN, m_nPriXVarNo, ys, sec);
        m_nXVarMode = 1;
        break;
    default:
        break;
    }
}

SRegCoefDlg3D CSelRegCoefPlot3D::GetDialog() const
{
    SRegCoefDlg3D d;
    d.out = CurrentOutcome();
    d.sComponents = m_sComp;
    d.sYVar = NumText(m_nFirstYVar);
    d.sPriXVar = NumText(m_nPriXVarNo > 0 ? m_nPriXVarNo : m_nFirstPriXVar);
    d.sSecXVar = NumText(m_nSecXVarNo > 0 ? m_nSecXVarNo : m_nFirstSecXVar);
    d.nPlotType = m_nPlotKind;
    d.nLineXVars = m_nXVarMode == 1 ? 1 : 0;
    d.bWeighted = m_bWeighted;
    return d;
}

// --- regression and prediction ---------------------------------------------------------------------

void CSelRegPredPlot::TakeBounds3D(const CMatrix& m)
{
    const SBounds ys = RowBounds(m), pri = PlnBounds(m), sec = ColBounds(m);
    TakeRange(ys, m_nFirstYVar, m_nLastYVar, m_YVarSet);
    TakeRange(pri, m_nFirstPriXVar, m_nLastPriXVar, m_PriXVarSet);
    TakeRange(sec, m_nFirstSecXVar, m_nLastSecXVar, m_SecXVarSet);
}

void CSelRegPredPlot::ReInit(const std::string& sName, CResData* pRes)
{
    CSelPreDefPlot::ReInit(sName, pRes);
    if (!pRes)
        return;
    m_YVarNames.clear();
    m_nSuggestedPC = pRes->GetSuggestedNumPCs();
    m_sComponents = NumText(m_nSuggestedPC);
    m_bWeighted = !pRes->IsUnweighted();
    if (m_nFTC == FTC_RES_3DPLS) {
        auto* p3 = dynamic_cast<CRes3DData*>(pRes);
        const auto view = p3 ? p3->GetRegCoefMatrixInfo(m_nSuggestedPC, m_bWeighted) : nullptr;
        if (!VCHECK_EXPR(view != nullptr, "pMIB != NULL", "CSelRegPredPlot::ReInit - null CMatrixInfo"))
            return;
        m_nFirstPC = 1;
        m_nLastPC = CoefListCount(*p3);
        MakeInterval(m_PCSet, 1, m_nLastPC);
        TakeBounds3D(view->GetMatrix());
        m_YVarNames = RowNameTexts(*view);
    } else {
        const auto view = ResultView(*pRes, CoefCode(m_bWeighted));
        if (!VCHECK_EXPR(view != nullptr, "pMIB != NULL", "CSelRegPredPlot::ReInit - null CMatrixInfo"))
            return;
        const CMatrix& m = view->GetMatrix();
        const SBounds pcs = PlnBounds(m), xs = ColBounds(m), ys = RowBounds(m);
        TakeRange(pcs, m_nFirstPC, m_nLastPC, m_PCSet);
        MakeInterval(m_CoefXVarSet, xs.nFirst, xs.nLast);
        TakeRange(ys, m_nFirstYVar, m_nLastYVar, m_YVarSet);
        m_YVarNames = RowNameTexts(*view);
    }
    const auto pred = ResultView(*pRes, 45);
    if (!VCHECK_EXPR(pred != nullptr, "pMIYP", "CSelRegPredPlot::ReInit - null CMatrixInfo"))
        return;
    const SBounds sams = RowBounds(pred->GetMatrix());
    TakeRange(sams, m_nFirstSam, m_nLastSam, m_SamSet);
    m_nFirstXVar = 1;
    m_nLastXVar = pRes->GetNumXVar();
    MakeInterval(m_XVarSet, 1, m_nLastXVar);
    m_bTValues = m_bPValues = false;
    if (pRes->IsUnweighted())
        m_bUnweighted = true;
}

void CSelRegPredPlot::InitPlotMatrix(int32_t nPC)
{
    auto* p3 = dynamic_cast<CRes3DData*>(m_pResData);
    if (!p3)
        return;
    m_bWeighted = !p3->IsUnweighted() && p3->GetRegCoefMatrixInfo(m_nSuggestedPC, true) != nullptr;
    const auto view = p3->GetRegCoefMatrixInfo(nPC, m_bWeighted);
    if (!VCHECK_EXPR(view != nullptr, "pMIB != NULL", "CSelRegPredPlot::InitPlotMatrix - null CMatrixInfo"))
        return;
    m_nFirstPC = 1;
    m_nLastPC = CoefListCount(*p3);
    MakeInterval(m_PCSet, 1, m_nLastPC);
    TakeBounds3D(view->GetMatrix());
}

void CSelRegPredPlot::SetPlotSel(const SRegPredDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_sComponents = dlg.sComponents;
    m_bTValues = dlg.bTValues;
    m_bPValues = dlg.bPValues;
    const int32_t y = LeadingNumber(dlg.sYVar);
    const SDimSel pcs{M_PLN, dlg.sComponents, VEC_PCS};
    const SDimSel sams{M_ROW, m_SamSet.GetIntervalString(), VEC_SAMPLES};
    m_vsPredCal = Vec("yPredCal", 45, M_COL, y, pcs, sams);
    m_vsPredVal = Vec("yPredVal", 46, M_COL, y, pcs, sams);
    m_vsMeasured = Vec("yRaw", 2, M_PLN, 0, {M_COL, dlg.sYVar, VEC_YVARS}, sams);
    if (m_nFTC == FTC_RES_3DPLS) {
        InitPlotMatrix(LeadingNumber(dlg.sComponents));
        m_vsRegCoef = Spec(CoefName(m_bWeighted), CoefCode(m_bWeighted), MST_SLICE, M_ROW, y,
                           {M_PLN, m_PriXVarSet.GetIntervalString(), VEC_PRIXVARS},
                           {M_COL, m_SecXVarSet.GetIntervalString(), VEC_SECXVARS});
    } else {
        m_vsRegCoef = Vec(CoefName(m_bWeighted), CoefCode(m_bWeighted), M_ROW, y, pcs,
                          {M_COL, m_CoefXVarSet.GetIntervalString(), CoefXKind(m_bWeighted)});
    }
    const SDimSel ys{M_ROW, dlg.sYVar, VEC_YVARS};
    const SDimSel terms{M_COL, m_CoefXVarSet.GetIntervalString(), VEC_XVARS2};
    if (m_bTValues)
        m_vsTValues = Vec("tFpValues", 56, M_PLN, 1, ys, terms);
    if (m_bPValues)
        m_vsPValues = Vec("tFpValues", 56, M_PLN, 3, ys, terms);
}

SRegPredDlg CSelRegPredPlot::GetDialog() const
{
    return {CurrentOutcome(), m_bTValues, m_bPValues, NumText(m_nFirstYVar), m_sComponents};
}

// --- important variables -------------------------------------------------------------------------

void CSelImpVarPlot::ReInit(const std::string& sName, CResData* pRes)
{
    CSelPreDefPlot::ReInit(sName, pRes);
    if (!pRes)
        return;
    m_YVarNames.clear();
    m_bWeighted = !pRes->IsUnweighted();
    const auto view = ResultView(*pRes, CoefCode(m_bWeighted));
    if (!VCHECK_EXPR(view != nullptr, "pMIB != NULL", "CSelImpVarPlot::ReInit - null CMatrixInfo"))
        return;
    const CMatrix& m = view->GetMatrix();
    const SBounds pcs = PlnBounds(m), xs = ColBounds(m), ys = RowBounds(m);
    TakeRange(pcs, m_nFirstPC, m_nLastPC, m_PCSet);
    m_nSuggestedPC = pRes->GetSuggestedNumPCs();
    MakeInterval(m_XVarSet, xs.nFirst, xs.nLast);
    TakeRange(ys, m_nFirstYVar, m_nLastYVar, m_YVarSet);
    m_YVarNames = RowNameTexts(*view);
    if (pRes->IsUnweighted())
        m_bUnweighted = true;
    m_sComponents = NumText(m_nSuggestedPC);
    m_sYVar = NumText(m_nFirstYVar);
}

void CSelImpVarPlot::SetPlotSel(const SImpVarDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_sComponents = dlg.sComponents;
    m_sYVar = dlg.sYVar;
    CSet upTo;
    MakeInterval(upTo, m_nFirstPC, SmallestMember(dlg.sComponents));
    const SDimSel xs{M_COL, m_XVarSet.GetIntervalString(), VEC_XVARS};
    m_vsRegCoef = Vec(CoefName(m_bWeighted), CoefCode(m_bWeighted), M_ROW, LeadingNumber(dlg.sYVar),
                      {M_PLN, dlg.sComponents, VEC_PCS}, xs);
    m_vsLoadWt = Vec("Wax", 28, M_PLN, 0, {M_ROW, upTo.GetIntervalString(), VEC_PCS}, xs);
}

SImpVarDlg CSelImpVarPlot::GetDialog() const
{
    return {CurrentOutcome(), m_sComponents, m_sYVar};
}

// --- three-way important variables -----------------------------------------------------------------

void CSelImpVar3DPlot::TakeBounds(const CMatrix& m)
{
    const SBounds ys = RowBounds(m), pri = PlnBounds(m), sec = ColBounds(m);
    TakeRange(ys, m_nFirstYVar, m_nLastYVar, m_YVarSet);
    MakeInterval(m_PriXVarSet, pri.nFirst, pri.nLast);
    MakeInterval(m_SecXVarSet, sec.nFirst, sec.nLast);
}

void CSelImpVar3DPlot::ReInit(const std::string& sName, CResData* pRes)
{
    CSelPreDefPlot::ReInit(sName, pRes);
    if (!pRes)
        return;
    m_YVarNames.clear();
    m_nSuggestedPC = pRes->GetSuggestedNumPCs();
    m_bWeighted = !pRes->IsUnweighted();
    auto* p3 = dynamic_cast<CRes3DData*>(pRes);
    const auto view = p3 ? p3->GetRegCoefMatrixInfo(m_nSuggestedPC, m_bWeighted) : nullptr;
    if (!VCHECK_EXPR(view != nullptr, "pMIB != NULL", "CSelImpVar3DPlot::ReInit - null CMatrixInfo"))
        return;
    m_nFirstComp = 1;
    m_nNumComp = CoefListCount(*p3);
    MakeInterval(m_CompSet, 1, m_nNumComp);
    TakeBounds(view->GetMatrix());
    m_YVarNames = RowNameTexts(*view);
    if (pRes->IsUnweighted())
        m_bUnweighted = true;
    m_sComponents = NumText(m_nSuggestedPC);
    m_sYVar = NumText(m_nFirstYVar);
}

void CSelImpVar3DPlot::InitPlotMatrix(int32_t nComp)
{
    auto* p3 = dynamic_cast<CRes3DData*>(m_pResData);
    if (!p3)
        return;
    m_bWeighted = !p3->IsUnweighted() && p3->GetRegCoefMatrixInfo(m_nSuggestedPC, true) != nullptr;
    const auto view = p3->GetRegCoefMatrixInfo(nComp, m_bWeighted);
    if (!VCHECK_EXPR(view != nullptr, "pMIB != NULL", "CSelImpVar3DPlot::InitPlotMatrix - null CMatrixInfo"))
        return;
    m_nFirstComp = 1;
    m_nNumComp = CoefListCount(*p3);
    MakeInterval(m_CompSet, 1, m_nNumComp);
    TakeBounds(view->GetMatrix());
}

void CSelImpVar3DPlot::SetPlotSel(const SImpVar3DDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_sComponents = dlg.sComponents;
    m_sYVar = dlg.sYVar;
    CSet upTo;
    MakeInterval(upTo, m_nFirstComp, SmallestMember(dlg.sComponents));
    m_nXVarMode = dlg.nXVarMode;
    InitPlotMatrix(LeadingNumber(dlg.sComponents));
    m_nComp = LeadingNumber(dlg.sComponents);
    const int32_t y = LeadingNumber(dlg.sYVar);
    const std::string sPri = m_PriXVarSet.GetIntervalString(), sSec = m_SecXVarSet.GetIntervalString();
    const char* sName = CoefName(m_bWeighted);
    const int32_t nCode = CoefCode(m_bWeighted);
    if (m_nXVarMode == 1)
        m_vsRegCoef =
            Spec(sName, nCode, MST_SLICE, M_ROW, y, {M_COL, sSec, VEC_SECXVARS}, {M_PLN, sPri, VEC_PRIXVARS});
    else
        m_vsRegCoef =
            Spec(sName, nCode, MST_SLICE, M_ROW, y, {M_PLN, sPri, VEC_PRIXVARS}, {M_COL, sSec, VEC_SECXVARS});
    const SDimSel pcs{M_ROW, upTo.GetIntervalString(), VEC_PCS};
    m_vsLoadWtPri = Vec("Waxk", 136, M_PLN, 0, pcs, {M_COL, sPri, VEC_PRIXVARS});
    m_vsLoadWtSec = Vec("Waxj", 28, M_PLN, 0, pcs, {M_COL, sSec, VEC_SECXVARS});
}

SImpVar3DDlg CSelImpVar3DPlot::GetDialog() const
{
    return {CurrentOutcome(), m_sComponents, m_sYVar, m_nXVarMode};
}
