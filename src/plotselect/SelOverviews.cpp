/*
 * Fills the selection records behind the overview plots in two stages. ReInit reads from a result
 * the ranges of components, samples and variables and sets the first choices. SetPlotSel then
 * stores the dialog's choices and combines them with those ranges into vector specifications, each
 * naming a matrix, what is held fixed and what the curve runs along. ReInit must therefore have
 * succeeded before SetPlotSel gives meaningful specifications. A ReInit that meets a missing
 * matrix returns at once, so the fields it had not reached keep their earlier values.
 */
#include "plotselect/SelOverviews.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "results/Res3DData.h"
#include "results/ResDataSetInfo.h"
#include "results/ResMCRData.h"
#include "results/ResRespSurfData.h"

namespace {

/// Whether the pane of coefficients is offered: always, except for a designed table with other
/// than exactly one used Y variable.
bool ShowRegCoef(const CResData& res)
{
    return !IsDesignFileType(res.GetDataSetInfo().GetFileTypeCode()) || res.GetNumUsedYVar() == 1;
}

// Only the flag value 1 counts as spectra; any other value gives false.
bool SpectraFlag(CResData& res)
{
    return res.GetXVarSet().GetSpectraFlag() == 1;
}

// Pairs each matrix dimension with the range it fills: rows give the components, columns the
// samples. The first PCA read uses it on matrix 30, and the specifications built from "Tai" rely
// on the same layout.
constexpr SSelViewRead kPcaScoresRead{.sExpr = "pMatrixInfo",
                                      .sTag = "CSelPcaOviewPlot::ReInit - null CMatrixInfo",
                                      .sMatExpr = "pMatrix",
                                      .sMatTag = "CSelPcaOviewPlot::ReInit - null CMatrix",
                                      .dims = {{{M_ROW, &SSelRanges::pcs}, {M_COL, &SSelRanges::sams}}}};
// Takes only the X variables, from the columns. The components are left as the scores read set
// them.
constexpr SSelViewRead kPcaLoadingsRead{.sExpr = "pMatrixInfo",
                                        .sTag = "CSelPcaOviewPlot::ReInit - null CMatrixInfo",
                                        .sMatExpr = "pMatrix",
                                        .sMatTag = "CSelPcaOviewPlot::ReInit - null CMatrix",
                                        .dims = {{{M_COL, &SSelRanges::xs}}}};
// Serves whichever coefficient matrix CoefCode picks: one plane per number of components, one
// column per X variable, one row per response.
constexpr SSelViewRead kRegOviewRead{
    .sExpr = "pMIB != NULL",
    .sTag = "CSelRegOviewPlot::ReInit - null CMatrixInfo",
    .dims = {{{M_PLN, &SSelRanges::pcs}, {M_COL, &SSelRanges::xs}, {M_ROW, &SSelRanges::ys, true}}}};
// Only the samples come from this matrix; the components are already known from the coefficient
// planes.
constexpr SSelViewRead kRegOviewSamplesRead{.sExpr = "pMIYPred",
                                            .sTag = "CSelRegOviewPlot::ReInit - null CMatrixInfo",
                                            .dims = {{{M_ROW, &SSelRanges::sams}}}};
constexpr SSelViewRead kRSOviewRead{.sExpr = "pMatrixInfo != NULL",
                                    .sTag = "CSelRSOviewPlot::ReInit,2",
                                    .dims = {{{M_PLN, &SSelRanges::ys, true}}}};
// The coefficients of the three-way model are fetched for one number of components, so no
// dimension here stands for components. Columns and planes are the secondary and primary X
// variables instead.
constexpr SSelViewRead kRegOview3DRead{
    .sExpr = "pMIB != NULL",
    .sTag = "CSelRegOviewPlot3D::ReInit - null CMatrixInfo",
    .dims = {{{M_COL, &SSelRanges::sec}, {M_PLN, &SSelRanges::pri}, {M_ROW, &SSelRanges::ys, true}}}};
// Unlike the two-way read of the same matrix, this one also takes the components, from the planes,
// because the three-way coefficients cannot supply them.
constexpr SSelViewRead kRegOview3DSamplesRead{
    .sExpr = "pMIYPred",
    .sTag = "CSelRegOviewPlot3D::ReInit - null CMatrixInfo",
    .dims = {{{M_ROW, &SSelRanges::sams}, {M_PLN, &SSelRanges::pcs}}}};
constexpr SSelViewRead kSampOutRead{.sExpr = "pMIHi",
                                    .sTag = "CSelSampOutPlot::ReInit - null CMatrixInfo",
                                    .dims = {{{M_ROW, &SSelRanges::pcs}, {M_COL, &SSelRanges::sams}}}};

/// The second component of the scores panes: the one after the first where there are two.
std::string SecondPC(const SSelRange& pcs)
{
    // With components 1 to 5 this gives "2". With component 1 alone it gives "1", so both score
    // choices name the same component rather than one that does not exist.
    return NumText(pcs.Count() >= 2 ? pcs.nFirst + 1 : pcs.nFirst);
}

} // namespace

// --- PCA overview --------------------------------------------------------------------------------

void CSelPcaOviewPlot::ReInit(const std::string& sName, CResData* pRes)
{
    // The steps below dereference pRes, so they may run only once TakeResult has accepted it.
    if (!TakeResult(sName, pRes))
        return;
    m_bSpectra = SpectraFlag(*pRes);
    // This read fills m_r.pcs, from which the default score components below are derived, so it
    // has to come before them.
    if (!ReadView(*pRes, 30, kPcaScoresRead))
        return;
    m_r.nSuggestedPC = pRes->GetSuggestedNumPCs();
    if (!ReadView(*pRes, 27, kPcaLoadingsRead))
        return;
    m_sScoresPC1 = NumText(m_r.pcs.nFirst);
    m_sScoresPC2 = SecondPC(m_r.pcs);
    // The influence pane starts on the recommended number of components, while the scores start on
    // the first two.
    m_sInfluencePC = NumText(pRes->GetRecommendedPC());
}

// The choices are stored first because the specifications below are built from the members, not
// from the dialog. The sample, variable and component selections span the full sets that ReInit
// found.
void CSelPcaOviewPlot::SetPlotSel(const SPcaOviewDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_sScoresPC1 = dlg.sPC1;
    m_sScoresPC2 = dlg.sPC2;
    m_sInfluencePC = dlg.sInfluencePC;
    const SDimSel sams{M_COL, m_r.sams.set.GetIntervalString(), VEC_SAMPLES};
    const SDimSel xs{M_COL, m_r.xs.set.GetIntervalString(), VEC_XVARS};
    const SDimSel pcs{M_ROW, m_r.pcs.set.GetIntervalString(), VEC_PCS};
    m_vsScores[0] = Vec("Tai", 30, M_PLN, 0, {M_ROW, m_sScoresPC1, VEC_PCS}, sams);
    m_vsScores[1] = Vec("Tai", 30, M_PLN, 0, {M_ROW, m_sScoresPC2, VEC_PCS}, sams);
    m_vsXLoad[0] = Vec("Pax", 27, M_PLN, 0, {M_ROW, m_sScoresPC1, VEC_PCS}, xs);
    // For spectra only the first loading vector is built; m_vsXLoad[1] then keeps whatever it held
    // before, so it has meaning only while m_bSpectra is false.
    if (!m_bSpectra)
        m_vsXLoad[1] = Vec("Pax", 27, M_PLN, 0, {M_ROW, m_sScoresPC2, VEC_PCS}, xs);
    m_vsLeverage = Vec("Hi", 33, M_PLN, 0, {M_ROW, m_sInfluencePC, VEC_PCS}, sams);
    m_vsResXCal = Vec("ResXCalSamp", 19, M_PLN, 0, {M_ROW, m_sInfluencePC, VEC_PCS}, sams);
    // The two totals run over the components instead of the samples, with column 0 held fixed.
    m_vsResXCalTot = Vec("ResXCalTot", 11, M_PLN, 0, {M_COL, "0", 0}, pcs);
    m_vsResXValTot = Vec("ResXValTot", 12, M_PLN, 0, {M_COL, "0", 0}, pcs);
}

// --- regression overviews -----------------------------------------------------------------------

void CSelRegOviewBase::TakeFlags(CResData& res)
{
    // Must run before the coefficients are read or specified, since m_bWeighted decides which of
    // the coefficient matrices is used.
    m_bSpectra = SpectraFlag(res);
    m_bShowRegCoef = ShowRegCoef(res);
    m_bWeighted = !res.IsUnweighted();
}

// Needs the component and response ranges already read, as the defaults are their first entries.
// The recommended number of components serves both as the predicted-versus-measured choice and as
// the general parameter.
void CSelRegOviewBase::TakeDefaults(CResData& res)
{
    m_sScoresPC1 = NumText(m_r.pcs.nFirst);
    m_sScoresPC2 = SecondPC(m_r.pcs);
    m_sPvsMPC = NumText(res.GetRecommendedPC());
    m_sYVar = NumText(m_r.ys.nFirst);
    SetGenParam(m_sPvsMPC);
}

// nY and sYVar must denote the same response: the number selects the predicted values, the text
// the measured ones, and the pane sets one against the other. The component choices are read from
// the members, so they must be stored before this call.
void CSelRegOviewBase::BuildSharedPanes(int32_t nY, const std::string& sYVar)
{
    const std::string sSams = m_r.sams.set.GetIntervalString();
    for (size_t i = 0; i < 2; ++i)
        m_vsScores[i] = Vec("Tai", 30, M_PLN, 0, {M_ROW, i == 0 ? m_sScoresPC1 : m_sScoresPC2, VEC_PCS},
                            {M_COL, sSams, VEC_SAMPLES});
    const SDimSel pvsm{M_PLN, m_sPvsMPC, VEC_PCS};
    // Samples lie along the columns of the scores but along the rows of the predicted and measured
    // values, so the same interval is needed once for each direction.
    const SDimSel samRows{M_ROW, sSams, VEC_SAMPLES};
    m_vsResYValTot =
        Vec("ResYValTot", 14, M_PLN, 0, {M_ROW, "0", 0}, {M_ROW, m_r.pcs.set.GetIntervalString(), VEC_PCS});
    m_vsPredCal = PredictedY(false, nY, pvsm, samRows);
    m_vsMeasured = MeasuredY(sYVar, samRows);
}

void CSelRegOviewPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    TakeFlags(*pRes);
    m_bDesignData = IsDesignFileType(pRes->GetDataSetInfo().GetFileTypeCode());
    // The flags taken just above choose between weighted and raw coefficients, so the ranges come
    // from the same matrix that SetPlotSel later plots.
    if (!ReadView(*pRes, CoefCode(m_bWeighted), kRegOviewRead))
        return;
    m_r.nSuggestedPC = pRes->GetSuggestedNumPCs();
    // If this read fails, the component and variable ranges are already new, but the text choices
    // still belong to the earlier state because TakeDefaults is not reached.
    if (!ReadView(*pRes, 45, kRegOviewSamplesRead))
        return;
    TakeDefaults(*pRes);
}

void CSelRegOviewPlot::SetPlotSel(const SRegOviewDlg& dlg)
{
    // Comes first because it yields the response number that both the shared panes and the
    // coefficient specification need.
    const int32_t ymin = TakeChoices(dlg);
    BuildSharedPanes(ymin, dlg.sYVar);
    const std::string sXs = m_r.xs.set.GetIntervalString();
    for (size_t i = 0; i < 2; ++i)
        m_vsXLoad[i] = Vec("Pax", 27, M_PLN, 0, {M_ROW, i == 0 ? m_sScoresPC1 : m_sScoresPC2, VEC_PCS},
                           {M_COL, sXs, VEC_XVARS});
    // Here the fixed dimension is the row of the response rather than a plane; the plane carries
    // the number of components. Name, code and X kind are all derived from m_bWeighted so that
    // they cannot disagree.
    m_vsRegCoef = Vec(CoefName(m_bWeighted), CoefCode(m_bWeighted), M_ROW, ymin, {M_PLN, m_sPvsMPC, VEC_PCS},
                      {M_COL, sXs, CoefXKind(m_bWeighted)});
}

SRegOviewDlg CSelRegOviewPlot::GetDialog() const
{
    return {CurrentOutcome(), m_sYVar, m_sScoresPC1, m_sScoresPC2, m_sPvsMPC};
}

// --- response-surface overview -------------------------------------------------------------------

void CSelRSOviewPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    // Emptied ahead of the type check, so a result of the wrong kind leaves no response names from
    // an earlier one.
    m_r.ys.names.clear();
    auto* pRS = dynamic_cast<CResRespSurfData*>(pRes);
    // The type code and the actual class must both fit, since pRS is dereferenced right after.
    if (!VCHECK_EXPR(m_nFTC == FTC_RES_RESPONSE_SURFACE && pRS,
                     "pCResData->GetFileTypeCode() == FTC_RES_RESPONSE_SURFACE", "CSelRSOviewPlot::ReInit,1"))
        return;
    m_nModelType = pRS->GetModelType();
    if (!ReadView(*pRes, 75, kRSOviewRead))
        return;
    m_KeepOutYVarSet = pRes->GetKeepOutYVarSet();
    // A missing matrix 79 is only reported for model types 2 and 3; the outcome is not used, and
    // the ranges already taken stay.
    if (m_nModelType == 2 || m_nModelType == 3)
        VCHECK_EXPR(pRes->FindMatrix(79) != nullptr, "pMatrixInfo2 != NULL", "CSelRSOviewPlot::ReInit,3");
}

void CSelRSOviewPlot::SetPlotSel(const SRSOviewDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_nYVar = LeadingNumber(dlg.sYVar);
    // An unexpected model type is reported, but the specifications are still built.
    VCHECK_EXPR(m_nModelType >= 1 && m_nModelType <= 3, "0", "CSelRSOviewPlot::SetPlotSel");
    const SDimSel ys{M_COL, dlg.sYVar, VEC_YVARS};
    const SDimSel first{M_ROW, "1", VEC_SAMPLES};
    m_vsYResid = Vec("Fiy", 38, M_PLN, 0, ys, first);
    m_vsStudentRes = Vec("StudentRes", 50, M_PLN, 0, ys, first);
}

SRSOviewDlg CSelRSOviewPlot::GetDialog() const
{
    // A number of zero or less means that no response has been chosen yet. The lowest response not
    // kept out is then offered: with responses 1 to 3 and 1 kept out, that is 2. If all are kept
    // out, the first response is used after all.
    int32_t nY = m_nYVar;
    if (nY <= 0) {
        const CSet used = m_r.ys.set - m_KeepOutYVarSet;
        nY = used.IsEmpty() ? m_r.ys.nFirst : used.GetMin();
    }
    return {CurrentOutcome(), NumText(nY)};
}

// --- three-way regression overview ---------------------------------------------------------------

void CSelRegOviewPlot3D::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    TakeFlags(*pRes);
    // Read before the view is requested, because it says for how many components the coefficients
    // are fetched.
    m_r.nSuggestedPC = pRes->GetSuggestedNumPCs();
    auto* p3 = dynamic_cast<CRes3DData*>(pRes);
    // A result that is not three-way gives a null view, which is passed on to Read. The view is
    // held in a local so that it outlives the read through the raw pointer.
    const auto view = p3 ? p3->GetRegCoefMatrixInfo(m_r.nSuggestedPC, m_bWeighted) : nullptr;
    if (!Read(view.get(), kRegOview3DRead))
        return;
    if (!ReadView(*pRes, 45, kRegOview3DSamplesRead))
        return;
    TakeDefaults(*pRes);
}

void CSelRegOviewPlot3D::SetPlotSel(const SRegOviewDlg3D& dlg)
{
    m_nXVarMode = dlg.nXVarMode;
    const int32_t ymin = TakeChoices(dlg);
    BuildSharedPanes(ymin, dlg.sYVar);
    for (size_t i = 0; i < 2; ++i) {
        // One component selection serves the primary weights, the secondary weights and the Y
        // loadings, which keeps the three on the same component for each index.
        const SDimSel pc{M_ROW, i == 0 ? m_sScoresPC1 : m_sScoresPC2, VEC_PCS};
        m_vsLoadWtPri[i] =
            Vec("Waxk", 136, M_PLN, 0, pc, {M_COL, m_r.pri.set.GetIntervalString(), VEC_PRIXVARS});
        m_vsLoadWtSec[i] =
            Vec("Waxj", 28, M_PLN, 0, pc, {M_COL, m_r.sec.set.GetIntervalString(), VEC_SECXVARS});
        m_vsYLoad[i] = Vec("Qay", 29, M_PLN, 0, pc, {M_COL, m_r.ys.set.GetIntervalString(), VEC_YVARS});
    }
    const SDimSel pcs{M_ROW, m_r.pcs.set.GetIntervalString(), VEC_PCS};
    // Runs over the components for the chosen response, unlike the loadings above, which run over
    // variables for one component.
    m_vsResYValVar = Vec("ResYValVar", 18, M_PLN, 0, {M_COL, dlg.sYVar, VEC_YVARS}, pcs);
    // The first argument differs from the call in BuildSharedPanes, so this fills m_vsPredVal next
    // to the shared m_vsPredCal.
    m_vsPredVal = PredictedY(true, ymin, {M_PLN, m_sPvsMPC, VEC_PCS},
                             {M_ROW, m_r.sams.set.GetIntervalString(), VEC_SAMPLES});
}

SRegOviewDlg3D CSelRegOviewPlot3D::GetDialog() const
{
    return {CurrentOutcome(), m_nXVarMode, m_sYVar, m_sScoresPC1, m_sScoresPC2, m_sPvsMPC};
}

// --- sample outliers -----------------------------------------------------------------------------

void CSelSampOutPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    if (!ReadView(*pRes, 33, kSampOutRead))
        return;
    m_r.nSuggestedPC = pRes->GetSuggestedNumPCs();
    // Only the presence of matrix 2 matters here; nothing is read from it.
    m_bHasY = pRes->FindMatrix(2) != nullptr;
    m_sScoresPC1 = NumText(m_r.pcs.nFirst);
    m_sScoresPC2 = SecondPC(m_r.pcs);
    // Starts on the first component, not on the recommended one as in the PCA overview.
    m_sInfluencePC = NumText(m_r.pcs.nFirst);
}

void CSelSampOutPlot::SetPlotSel(const SSampOutDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_sScoresPC1 = dlg.sPC1;
    m_sScoresPC2 = dlg.sPC2;
    m_sInfluencePC = dlg.sInfluencePC;
    const SDimSel sams{M_COL, m_r.sams.set.GetIntervalString(), VEC_SAMPLES};
    // All seven vectors hold plane 0 and run over the same samples, so only the matrix and the
    // component vary. The Y residuals are specified whether or not m_bHasY is set.
    auto vec = [&](const char* sName, int32_t nCode, const std::string& sPC) {
        return Vec(sName, nCode, M_PLN, 0, {M_ROW, sPC, VEC_PCS}, sams);
    };
    m_vsScores1 = vec("Tai", 30, m_sScoresPC1);
    m_vsScores2 = vec("Tai", 30, m_sScoresPC2);
    m_vsLeverage = vec("Hi", 33, m_sInfluencePC);
    m_vsResXCal = vec("ResXCalSamp", 19, m_sInfluencePC);
    m_vsResYCal = vec("ResYCalSamp", 21, m_sInfluencePC);
    m_vsResXVal = vec("ResXValSamp", 20, m_sInfluencePC);
    m_vsResYVal = vec("ResYValSamp", 22, m_sInfluencePC);
}

// --- curve resolution ----------------------------------------------------------------------------

void CSelMcrOviewPlot::ReInit(const std::string& sName, CResData* pRes)
{
    auto* pMcr = dynamic_cast<CResMCRData*>(pRes);
    // The two guess flags change only for a curve-resolution result. For any other result they
    // keep their values, and the check after the base call ends the method.
    if (pMcr) {
        m_bGuessConc = pMcr->GetInitGuessKind() != 0;
        m_bInitialGuess = pMcr->GetInitGuess() != 0;
    }
    CSelPreDefPlot::ReInit(sName, pRes);
    if (!VCHECK_EXPR(pMcr != nullptr, "pMatrixInfo", "CSelMcrOviewPlot::ReInit - null CMatrixInfo"))
        return;
    m_bSamResid = true;
    m_r.nSuggestedPC = pMcr->GetMCRModel().GetSuggestedNumPCs();
    TakeCount(m_r.pcs, pMcr->GetMCRModel().GetNumPCs());
    // Needs m_pResData, and uses the suggested number as the model size whose profiles are read
    // first.
    if (!ReadProfiles(m_r.nSuggestedPC))
        return;
    const int32_t nCount = m_conc.cols.set.GetSize();
    m_nMaxProfile = nCount;
    // Profiles are numbered from 0 whatever the first column of the matrix is: three columns give
    // 0 to 2, and no columns give an empty text.
    m_sProfiles = nCount > 0 ? IntervalText(0, nCount - 1) : std::string();
    m_sNumComp = NumText(m_r.nSuggestedPC);
    // Only the bounds of the residual matrices are needed, not their names.
    const CMatrix* ms = pRes->FindMatrix(159);
    if (!VCHECK_EXPR(ms != nullptr, "pMatrixInfo2", "CSelMcrOviewPlot::ReInit - null CMatrixInfo"))
        return;
    TakeRowsCols(*ms, m_samRes, true);
    const CMatrix* mv = pRes->FindMatrix(160);
    if (!VCHECK_EXPR(mv != nullptr, "pMatrixInfo2", "CSelMcrOviewPlot::ReInit - null CMatrixInfo"))
        return;
    TakeRowsCols(*mv, m_varRes, false);
}

// Both ranges are taken in either case; bColsFirst only changes which is taken first.
void CSelMcrOviewPlot::TakeRowsCols(const CMatrix& m, SRowsCols& b, bool bColsFirst)
{
    if (bColsFirst)
        TakeRange(ColBounds(m), b.cols);
    TakeRange(RowBounds(m), b.rows);
    if (!bColsFirst)
        TakeRange(ColBounds(m), b.cols);
}

// The profile matrices belong to one number of components, so they must be read again whenever n
// changes. Concentrations (157) are taken before spectra (158); if the second is missing, m_conc
// is already updated while m_spec still describes the earlier number.
bool CSelMcrOviewPlot::ReadProfiles(int32_t n)
{
    auto* pMcr = dynamic_cast<CResMCRData*>(m_pResData);
    if (!pMcr)
        return false;
    for (const int32_t id : {157, 158}) {
        const auto view = pMcr->GetCompMatrixInfo(n, id);
        const CMatrix* m =
            CheckedMatrix(view.get(), "pMatrixInfo", "CSelMcrOviewPlot::ReInit - null CMatrixInfo", "pMatrix",
                          "CSelMcrOviewPlot::ReInit - null CMatrix");
        if (!m)
            return false;
        TakeRowsCols(*m, id == 157 ? m_conc : m_spec, false);
    }
    return true;
}

// Shifts profile numbers counted from 0 to matrix columns. With a first column of 1, profiles 0 to
// 1 and 3 become columns 1 to 2 and 4. An interval whose shifted start is negative is dropped
// whole, and the end is not compared with the last column.
std::string CSelMcrOviewPlot::ProfileColumns(const std::string& sProfiles, int32_t nFirstCol)
{
    const CSet profiles(sProfiles);
    CSet cols;
    const int32_t nShift = nFirstCol;
    for (const CSetItem& item : profiles.GetItems())
        if (item.nStartVectorNo + nShift >= 0)
            cols.AddInterval(item.nStartVectorNo + nShift, item.nEndVectorNo + nShift);
    return cols.GetIntervalString();
}

void CSelMcrOviewPlot::SetPlotSel(const SMcrOviewDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_bOverview = true;
    m_bSpec = m_bConc = false;
    const int32_t n = LeadingNumber(dlg.sNumComp);
    // Narrows only the set, not the bounds: with components 1 to 5 and n = 3 the set becomes 1 to
    // 3, while nLast stays 5 and the total residuals below still run up to it.
    MakeInterval(m_r.pcs.set, m_r.pcs.nFirst, n);
    // Must precede the specifications, which take their intervals from m_conc and m_spec. The
    // outcome is not checked, so after a failure they are built from the ranges last read.
    ReadProfiles(n);
    m_sNumComp = dlg.sNumComp;
    m_ConcSpec = Vec("Conc", 157, M_PLN, 0, {M_COL, m_conc.cols.set.GetIntervalString(), VEC_PCS},
                     {M_ROW, m_conc.rows.set.GetIntervalString(), VEC_SAMPLES});
    m_SpecSpec = Vec("Spec", 158, M_PLN, 0, {M_COL, m_spec.cols.set.GetIntervalString(), VEC_PCS},
                     {M_ROW, m_spec.rows.set.GetIntervalString(), VEC_XVARS});
    m_TotResSpec =
        Vec("ResMcrTotal", 161, M_COL, 0, {M_PLN, "0", 0}, {M_ROW, IntervalText(1, m_r.pcs.nLast), VEC_PCS});
    m_SamResSpec = Vec("ResMcrSample", 159, M_PLN, 0, {M_COL, m_samRes.cols.set.GetIntervalString(), VEC_PCS},
                       {M_ROW, m_samRes.rows.set.GetIntervalString(), VEC_SAMPLES});
}

// Shared by the concentration and spectra pages. Exactly one of m_bConc and m_bSpec ends up set,
// and only that page's specification is rebuilt; the other keeps its earlier content.
void CSelMcrOviewPlot::SetProfilesPage(const SPlotOutcome& out, const std::string& sNumComp,
                                       const std::string& sProfiles, bool bConc)
{
    CSelPreDefPlot::SetPlotSel(out);
    m_bConc = bConc;
    m_bSpec = !bConc;
    m_bOverview = false;
    // Brings the set back to the full component range, which the overview page may have narrowed.
    MakeInterval(m_r.pcs.set, m_r.pcs.nFirst, m_r.pcs.nLast);
    // Read before ProfileColumns is called, because the shift uses the first column of the matrix
    // for this number of components.
    ReadProfiles(LeadingNumber(sNumComp));
    m_sNumComp = sNumComp;
    if (bConc)
        m_ConcSpec =
            Vec("Conc", 157, M_PLN, 0, {M_COL, ProfileColumns(sProfiles, m_conc.cols.nFirst), VEC_PCS},
                {M_ROW, m_conc.rows.set.GetIntervalString(), VEC_SAMPLES});
    else
        m_SpecSpec =
            Vec("Spec", 158, M_PLN, 0, {M_COL, ProfileColumns(sProfiles, m_spec.cols.nFirst), VEC_PCS},
                {M_ROW, m_spec.rows.set.GetIntervalString(), VEC_XVARS});
}

void CSelMcrOviewPlot::SetPlotSel(const SMcrEstimConcDlg& dlg)
{
    SetProfilesPage(dlg.out, dlg.sNumComp, dlg.sProfiles, true);
}

void CSelMcrOviewPlot::SetPlotSel(const SMcrEstimSpecDlg& dlg)
{
    SetProfilesPage(dlg.out, dlg.sNumComp, dlg.sProfiles, false);
}

// Builds either the PCA or the curve-resolution residuals and leaves the other three
// specifications alone. Both variants use the row and column ranges that ReInit took from matrices
// 159 and 160.
void CSelMcrOviewPlot::BuildResiduals(bool bPca)
{
    const SDimSel samCols{M_COL, m_samRes.cols.set.GetIntervalString(), VEC_PCS};
    const SDimSel samRows{M_ROW, m_samRes.rows.set.GetIntervalString(), VEC_SAMPLES};
    const SDimSel varCols{M_COL, m_varRes.cols.set.GetIntervalString(), VEC_PCS};
    const SDimSel varRows{M_ROW, m_varRes.rows.set.GetIntervalString(), VEC_XVARS};
    const SDimSel totRows{M_ROW, IntervalText(1, m_r.pcs.nLast), VEC_PCS};
    if (bPca) {
        m_PcaVarResSpec = Vec("ResPcaVariable", 163, M_PLN, 0, varCols, varRows);
        m_PcaSamResSpec = Vec("ResPcaSample", 162, M_PLN, 0, samCols, samRows);
        m_PcaTotResSpec = Vec("ResMcrTotal", 164, M_COL, 0, {M_PLN, "0", 0}, totRows);
    } else {
        m_VarResSpec = Vec("ResMcrVariable", 160, M_PLN, 0, varCols, varRows);
        m_SamResSpec = Vec("ResMcrSample", 159, M_PLN, 0, samCols, samRows);
        m_TotResSpec = Vec("ResMcrTotal", 161, M_COL, 0, {M_PLN, "0", 0}, totRows);
    }
}

// All three residual specifications are built whatever the flags say; the flags are only stored.
// The number of components is stored as well but does not alter the specifications, so the
// profiles need no new read here.
void CSelMcrOviewPlot::SetFittingPage(const SPlotOutcome& out, const std::string& sNumComp, bool bVar,
                                      bool bSam, bool bTot, bool bPca)
{
    CSelPreDefPlot::SetPlotSel(out);
    m_bOverview = false;
    // Mode 1 stands for the PCA residuals and 0 for those of curve resolution, matching the branch
    // taken in BuildResiduals.
    SetMode(bPca ? 1 : 0);
    m_sNumComp = sNumComp;
    m_bVarResid = bVar;
    m_bSamResid = bSam;
    m_bTotResid = bTot;
    BuildResiduals(bPca);
}

void CSelMcrOviewPlot::SetPlotSel(const SMcrFitting& page)
{
    SetFittingPage(page.out, page.sNumComp, page.bVarResid, page.bSamResid, page.bTotResid, false);
}

void CSelMcrOviewPlot::SetPlotSel(const SMcrPcaFitting& page)
{
    SetFittingPage(page.out, page.sNumComp, page.bVarResid, page.bSamResid, page.bTotResid, true);
}

// The three flags are shared with the PCA fitting page, so a choice made on one page also appears
// on the other.
SMcrFitting CSelMcrOviewPlot::GetFittingPage() const
{
    return {CurrentOutcome(), NumText(m_r.nSuggestedPC), m_bVarResid, m_bSamResid, m_bTotResid};
}

SMcrPcaFitting CSelMcrOviewPlot::GetPcaFittingPage() const
{
    return {CurrentOutcome(), NumText(m_r.nSuggestedPC), m_bVarResid, m_bSamResid, m_bTotResid};
}
