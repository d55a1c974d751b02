/*
 * Fills the prediction and classification records from a result and turns each confirmed page or
 * dialog into the vector specifications that the panes read. ReInit has to run first: it keeps the
 * result and reads the bounds, names and default choices on which SetPlotSel builds its index
 * ranges. Each SetPlotSel stores the choices and rebuilds the specifications of its own page, and
 * the page getters hand the stored choices out again. Two-way and three-way predictions share the
 * ranges in m_r; a three-way result puts its primary X variables in m_r.xs, not in m_r.pri.
 */
#include "plotselect/SelPrediction.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "results/Model.h"
#include "results/Res3DData.h"
#include "results/ResModelData.h"

#include <algorithm>
#include <array>

// --- prediction ------------------------------------------------------------------------------------

namespace {

/// The predictions: Y columns and sample rows with their names, of a two-way result also the
/// component planes.
constexpr std::array<SSelDimRead, 3> kPredYSamDims{
    {{M_COL, &SSelRanges::ys, true}, {M_ROW, &SSelRanges::sams, true}}};
constexpr SSelViewRead kPredRead{
    .sExpr = "pMatrixInfo",
    .sTag = "CSelPredPlot::ReInit - null CMatrixInfo",
    .dims = {{{M_PLN, &SSelRanges::pcs}, {M_COL, &SSelRanges::ys, true}, {M_ROW, &SSelRanges::sams, true}}}};
constexpr SSelViewRead kPred3DRead{
    .sExpr = "pMatrixInfo", .sTag = "CSelPredPlot::ReInit - null CMatrixInfo", .dims = kPredYSamDims};
/// The two-way X residuals' columns.
constexpr SSelViewRead kPredXRead{.sExpr = "pMatrixInfo",
                                  .sTag = "CSelPredPlot::ReInit - null CMatrixInfo",
                                  .dims = {{{M_COL, &SSelRanges::xs}}}};
/// The three-way X residuals (checked apart): primary X planes into the X range, secondary X
/// columns, both with names.
constexpr SSelViewRead kPredEix3DCheck{.sExpr = "pMIEix!= NULL",
                                       .sTag = "CSelPredPlot::ReInit - null CMatrixInfo"};
// The third entry keeps its default dimension of -1, which TakeDims skips; the samples are taken
// from the result's own count instead.
constexpr std::array<SSelDimRead, 3> kPredEix3DDims{
    {{M_PLN, &SSelRanges::xs, true}, {M_COL, &SSelRanges::sec, true}}};

} // namespace

void CSelPredPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    // The two-way read copies no X names, so without this the names of an earlier three-way result
    // would stay in the record.
    m_r.xs.names.clear();
    m_r.sec.names.clear();
    VCHECK_EXPR(m_nFTC == FTC_RES_PREDICTION || m_nFTC == FTC_RES_3DPREDICTION,
                "pCResData->GetFileTypeCode() == FTC_RES_PREDICTION", "CSelPredPlot::ReInit 1");
    const bool b3D = m_nFTC == FTC_RES_3DPREDICTION;
    m_bIncludeYRef = pRes->GetIncludeYRef();
    const CMatrix* m = ReadView(*pRes, 86, b3D ? kPred3DRead : kPredRead);
    if (!m)
        return;
    if (b3D) {
        // The three-way components are counted below; the set is made there.
        const SBounds pcs = PlnBounds(*m);
        // Only the last number matters later: TakeUpTo rebuilds the range from it, so a last plane
        // of 4 gives 1..4 and one of 0 gives 0..0.
        m_r.pcs.nFirst = pcs.nFirst;
        m_r.pcs.nLast = pcs.nLast;
    }
    // Has to be set before ReInitThreeWay, which picks its residual matrix by this number.
    m_r.nSuggestedPC = pRes->GetSuggestedNumPCs();
    m_nPredPlot = 0;
    m_bIncludeTable = true;
    m_nResidPlot = 0;
    m_sPredYVar = NumText(m_r.ys.nFirst);
    m_sPredPCs = m_sResidPCs = NumText(m_r.nSuggestedPC);
    m_sResidSample = NumText(m_r.sams.nFirst);
    if (b3D) {
        ReInitThreeWay(*pRes);
        return;
    }
    ReadView(*pRes, 37, kPredXRead);
}

void CSelPredPlot::ReInitThreeWay(CResData& res)
{
    // A result of another class gives a null view here, which the check in Read then reports like
    // a missing view.
    auto* p3 = dynamic_cast<CRes3DData*>(&res);
    const auto eix = p3 ? p3->GetCompMatrixInfo(m_r.nSuggestedPC, 37) : nullptr;
    // The table row names no dimensions, so this call only checks the view and returns its matrix;
    // TakeDims below fills the ranges.
    const CMatrix* m = Read(eix.get(), kPredEix3DCheck);
    if (!m)
        return;
    // Replaces the bounds read from the predictions with 1..n but keeps the sample names read with
    // them.
    TakeCount(m_r.sams, res.GetNumSam());
    TakeDims(*eix, *m, kPredEix3DDims, m_r);
    // A count of 0 would make the reversed range 1..0, which MakeInterval reports, so the range
    // from the predictions stays.
    if (res.GetNumYVar() > 0)
        TakeCount(m_r.ys, res.GetNumYVar());
    if (const auto yraw = ResultView(res, 2))
        m_r.ys.names = ColNameTexts(*yraw);
    TakeUpTo(m_r.pcs, m_r.pcs.nLast);
    SetGenParam(NumText(m_r.nSuggestedPC));
    m_nResid3DPlot = 0;
    m_sPriXVar = NumText(m_r.xs.nFirst);
    m_sSecXVar = NumText(m_r.sec.nFirst);
    m_sResid3DSample = NumText(m_r.sams.nFirst);
}

void CSelPredPlot::SetPlotSel(const SPredPredPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 0;
    m_nPredPlot = page.nPlot;
    m_bIncludeTable = page.bIncludeTable;
    m_sPredYVar = page.sYVar;
    m_sPredPCs = page.sComponents;
    // The fixed Y variable is the smallest one chosen: with "2-4" the predicted and deviation
    // vectors use column 2, while yRefPred below covers 2 to 4.
    m_nPredYVar = SmallestMember(page.sYVar);
    m_nPredPC = SmallestMember(page.sComponents);
    const SDimSel pcs{M_PLN, page.sComponents, VEC_PCS};
    const SDimSel sams{M_ROW, m_r.sams.set.GetIntervalString(), VEC_SAMPLES};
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
                    {M_COL, m_r.xs.set.GetIntervalString(), VEC_XVARS});
    // Matrix 33 has components as rows and samples as columns, and the vector covers the whole
    // sample range, not just the sample chosen for the residuals.
    m_vsLeverage = Vec("m_Hi", 33, M_PLN, 0, {M_ROW, page.sComponents, VEC_PCS},
                       {M_COL, m_r.sams.set.GetIntervalString(), VEC_SAMPLES});
}

void CSelPredPlot::SetPlotSel(const SPredResidPage3D& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 1;
    m_nXVarMode = page.nXVarMode;
    m_nResid3DPlot = page.nPlot;
    m_bResid3DMatrix = page.bMatrix;
    // Type 1 means the vector runs along the primary variables with the secondary one fixed: mode
    // 0 with secondary number 3 fixes column 3 and spans the primary planes. Any other mode fixes
    // the primary plane and spans the secondary columns.
    m_nXVarType = m_nXVarMode == 0 ? 1 : 2;
    m_sPriXVar = page.sPriXVar;
    m_sSecXVar = page.sSecXVar;
    m_sResid3DSample = page.sSample;
    m_nPriXVarNo = LeadingNumber(page.sPriXVar);
    m_nSecXVarNo = LeadingNumber(page.sSecXVar);
    const int32_t s = LeadingNumber(page.sSample);
    m_sComponents = page.sComponents;
    m_bXVariables = page.nXYVars == 0;
    const SDimSel pri{M_PLN, m_r.xs.set.GetIntervalString(), VEC_PRIXVARS};
    const SDimSel sec{M_COL, m_r.sec.set.GetIntervalString(), VEC_SECXVARS};
    const SDimSel sam{M_ROW, page.sSample, VEC_SAMPLES};
    // A matrix plot ignores the variable mode and takes the whole primary by secondary slice at
    // row s; the vectors use the sample text as their row range.
    if (m_bResid3DMatrix)
        m_vsResid3D = Spec("Eix", 37, MST_SLICE, M_ROW, s, pri, sec);
    else if (m_nXVarMode != 0)
        m_vsResid3D = Vec("Eix", 37, M_PLN, m_nPriXVarNo, sam, sec);
    else
        m_vsResid3D =
            Vec("Eix", 37, M_COL, m_nSecXVarNo, sam, {M_PLN, m_r.xs.set.GetIntervalString(), VEC_PRIXVARS});
    m_vsLeverage3D = Vec("m_Hi", 33, M_PLN, 0, {M_ROW, page.sComponents, VEC_PCS},
                         {M_COL, m_r.sams.set.GetIntervalString(), VEC_SAMPLES});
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
    if (!TakeResult(sName, pRes))
        return;
    m_ModelPCsUsed.clear();
    m_ModelNames.clear();
    VCHECK_EXPR(m_nFTC == FTC_RES_CLASSIFICATION, "(m_nFTC == FTC_RES_CLASSIFICATION)",
                "CSelClassPlot::ReInit");
    // A null entry still adds a 0, so positions in this list keep matching the model indices. If
    // the result is of another class, the list stays empty and SetPlotSel rejects every model
    // pair.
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
    // The code carries the model index from 0 and the row its number from 1: with choices 0 and 2,
    // ModelDist1 is code 1000 and ModelDist2 code 1002, each read at rows 1 and 3.
    m_vsModelDist1[0] = Vec("ModelDist1", 1000 + m_nModel1, M_PLN, 0, rowA, samsDist);
    m_vsModelDist1[1] = Vec("ModelDist1", 1000 + m_nModel1, M_PLN, 0, rowB, samsDist);
    m_vsModelDist2[0] = Vec("ModelDist2", 1000 + m_nModel2, M_PLN, 0, rowA, samsDist);
    m_vsModelDist2[1] = Vec("ModelDist2", 1000 + m_nModel2, M_PLN, 0, rowB, samsDist);
    m_vsSi[0] = Vec("Si", 93, M_PLN, 0, rowA, samsCol);
    m_vsSi[1] = Vec("Si", 93, M_PLN, 0, rowB, samsCol);
    // The name counts from 1 and the code from 0: index 2 gives HiClass3 with code 1202. The row
    // is the number of components that model uses, so a model with 4 reads row 4.
    const std::string sHi = "HiClass" + a;
    m_vsHiClass = Vec(sHi.c_str(), 1200 + m_nModel1, M_PLN, 0,
                      {M_ROW, NumText(GetModelPCsUsed(m_nModel1)), 11}, samsCol);
    m_vsSiS0 = Vec("Si/S0", 94, M_PLN, 0, rowA, samsCol);
    m_vsModelDistance = Vec("ModelDistance", 97, M_PLN, 0, rowA, {M_COL, models, VEC_MODELS});
    // Unlike the other specifications here, this one selects its plane by a model: the first model
    // gives the plane, the second the row.
    m_vsDiscrPower = Vec("DiscrPower", 96, M_PLN, m_nModel1 + 1, rowB, {M_COL, xs, VEC_XVARS});
    m_vsModelPower = Vec("ModelPower", 95, M_PLN, 0, rowA, {M_COL, xs, VEC_XVARS});
}

SClassifDlg CSelClassPlot::GetDialog() const
{
    return {CurrentOutcome(), m_nClassPlot, m_nModel1, m_nModel2};
}
