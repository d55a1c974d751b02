/*
 * Turns a regression result and a dialog's choices into the vector specs of the regression plots.
 * ReInit takes the result, reads a matrix view whose dimensions fill the ranges in m_r, and
 * returns at the first read that fails, so members set further down keep their former values.
 * SetPlotSel combines those ranges with the dialog's texts and so relies on an earlier successful
 * ReInit. The weighting flag picks the coefficient matrix and must be settled before a view is
 * fetched. Three-way models have one coefficient array per number of components, so their
 * SetPlotSel refreshes the bounds through InitPlotMatrix before building the coefficient spec.
 */
#include "plotselect/SelRegression.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "results/Res3DData.h"
#include "results/ResData.h"
#include "store/SubOpt.h"

namespace {

// There is one coefficient array for each number of components, so the length of the list is also
// the highest component number that can be chosen.
int32_t CoefListCount(CRes3DData& r)
{
    return static_cast<int32_t>(r.GetRegCoefList().size());
}

/// The dimensions of a three-way coefficient array: Y rows, primary X planes, secondary X columns.
constexpr std::array<SSelDimRead, 3> kCoef3DDims{
    {{M_ROW, &SSelRanges::ys}, {M_PLN, &SSelRanges::pri}, {M_COL, &SSelRanges::sec}}};
// The third field asks for the names of a dimension as well as its bounds. ReInit uses this table;
// the later reads in InitPlotMatrix use the unnamed one, so the name lists stay as ReInit left
// them.
constexpr std::array<SSelDimRead, 3> kCoef3DNamedDims{
    {{M_ROW, &SSelRanges::ys, true}, {M_PLN, &SSelRanges::pri, true}, {M_COL, &SSelRanges::sec, true}}};
// Names are read for Y alone; both X modes give just their bounds and sets.
constexpr std::array<SSelDimRead, 3> kCoef3DYNamedDims{
    {{M_ROW, &SSelRanges::ys, true}, {M_PLN, &SSelRanges::pri}, {M_COL, &SSelRanges::sec}}};
/// A two-way coefficient matrix: component planes, Y rows (named), X columns.
constexpr std::array<SSelDimRead, 3> kCoefDims{
    {{M_PLN, &SSelRanges::pcs}, {M_ROW, &SSelRanges::ys, true}, {M_COL, &SSelRanges::xs}}};
constexpr std::array<SSelDimRead, 3> kCoefXFirstDims{
    {{M_PLN, &SSelRanges::pcs}, {M_COL, &SSelRanges::xs}, {M_ROW, &SSelRanges::ys, true}}};

// Lists no dimensions, because ReInit works out the bounds itself from the matrix it gets back:
// the component range needs a special case for an empty matrix.
constexpr SSelViewRead kLevRead{.sExpr = "pMatrixInfo", .sTag = "CSelLevPlot::ReInit,1"};
// The expression and tag texts are what gets reported when the matrix info, or the matrix inside
// it, is null. In this matrix Y lies in the columns and the samples in the rows, whereas the
// coefficient arrays hold Y in their rows.
constexpr SSelViewRead kPvsMRead{
    .sExpr = "pMatrixInfo",
    .sTag = "CSelPvsMPlot::ReInit - null CMatrixInfo",
    .sMatExpr = "pMatrix",
    .sMatTag = "CSelPvsMPlot::ReInit - null CMatrix",
    .dims = {{{M_PLN, &SSelRanges::pcs}, {M_COL, &SSelRanges::ys, true}, {M_ROW, &SSelRanges::sams}}}};
constexpr SSelViewRead kRegCoefRead{
    .sExpr = "pMatrixInfo", .sTag = "CSelRegCoefPlot::ReInit - null CMatrixInfo", .dims = kCoefDims};
constexpr SSelViewRead kRegCoef3DRead{.sExpr = "pMIB != NULL",
                                      .sTag = "CSelRegCoefPlot3D::ReInit - null CMatrixInfo",
                                      .dims = kCoef3DNamedDims};
constexpr SSelViewRead kRegCoef3DMatrixRead{.sExpr = "pMIB != NULL",
                                            .sTag = "CSelRegCoefPlot3D::InitPlotMatrix - null CMatrixInfo",
                                            .dims = kCoef3DDims};
constexpr SSelViewRead kRegPred3DRead{
    .sExpr = "pMIB != NULL", .sTag = "CSelRegPredPlot::ReInit - null CMatrixInfo", .dims = kCoef3DYNamedDims};
// Takes just the component planes. ReInit reads the rows and columns by hand, since the X columns
// of the coefficients go into m_CoefXVarSet and not into m_r.xs.
constexpr SSelViewRead kRegPredRead{.sExpr = "pMIB != NULL",
                                    .sTag = "CSelRegPredPlot::ReInit - null CMatrixInfo",
                                    .dims = {{{M_PLN, &SSelRanges::pcs}}}};
// The samples come from the predictions, because a coefficient matrix has no sample dimension.
constexpr SSelViewRead kRegPredSamplesRead{.sExpr = "pMIYP",
                                           .sTag = "CSelRegPredPlot::ReInit - null CMatrixInfo",
                                           .dims = {{{M_ROW, &SSelRanges::sams}}}};
constexpr SSelViewRead kRegPredMatrixRead{.sExpr = "pMIB != NULL",
                                          .sTag = "CSelRegPredPlot::InitPlotMatrix - null CMatrixInfo",
                                          .dims = kCoef3DDims};
constexpr SSelViewRead kImpVarRead{
    .sExpr = "pMIB != NULL", .sTag = "CSelImpVarPlot::ReInit - null CMatrixInfo", .dims = kCoefXFirstDims};
constexpr SSelViewRead kImpVar3DRead{.sExpr = "pMIB != NULL",
                                     .sTag = "CSelImpVar3DPlot::ReInit - null CMatrixInfo",
                                     .dims = kCoef3DYNamedDims};
constexpr SSelViewRead kImpVar3DMatrixRead{.sExpr = "pMIB != NULL",
                                           .sTag = "CSelImpVar3DPlot::InitPlotMatrix - null CMatrixInfo",
                                           .dims = kCoef3DDims};

} // namespace

// --- leverage --------------------------------------------------------------------------------------

void CSelLevPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    const CMatrix* m = ReadView(*pRes, 33, kLevRead);
    if (!m)
        return;
    m_nHiValCode = m->GetValidationType();
    const SBounds pcs = RowBounds(*m);
    // The last component is stored first because the next line tests it. With no components the
    // range becomes 0..0; bounds of 1..0, for instance, would end up as 0..0 and not as a range
    // that starts after its end.
    m_r.pcs.nLast = pcs.nLast;
    m_r.pcs.nFirst = m_r.pcs.nLast != 0 ? pcs.nFirst : 0;
    MakeInterval(m_r.pcs.set, m_r.pcs.nFirst, m_r.pcs.nLast);
    m_sComponents = TakeSuggestedPC(*pRes);
    TakeRange(ColBounds(*m), m_r.sams);
    m_nPlotChoice = 0;
}

// Type 0 draws lines for the components named in the dialog; type 1 draws a matrix of the whole
// component range from ReInit and ignores the dialog's component text. Both cover the full sample
// set. Any other type is reported and leaves m_nPlotType and m_HiSpec as they were.
void CSelLevPlot::SetPlotSel(const SLeverageDlg& dlg)
{
    // The qualified name is required: this class's own SetPlotSel hides the base method that
    // stores the plot outcome.
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_nPlotChoice = dlg.nPlotType;
    m_sComponents = dlg.sComponents;
    const bool bKind = dlg.nPlotType == 0 || dlg.nPlotType == 1;
    if (VCHECK(bKind, "CSelLevPlot::SetPlotSel"))
        m_nPlotType = dlg.nPlotType == 0 ? PT_1V : PT_MAT;
    const SDimSel sams{M_COL, m_r.sams.set.GetIntervalString(), VEC_SAMPLES};
    // The leverages are addressed as component rows by sample columns, with the plane index held
    // at 0.
    if (dlg.nPlotType == 0)
        m_HiSpec = Vec("Hi", 33, M_PLN, 0, {M_ROW, dlg.sComponents, VEC_PCS}, sams);
    else if (dlg.nPlotType == 1)
        m_HiSpec =
            Spec("Hi", 33, MST_SLICE, M_PLN, 0, {M_ROW, m_r.pcs.set.GetIntervalString(), VEC_PCS}, sams);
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
    if (!TakeResult(sName, pRes))
        return;
    if (!ReadView(*pRes, 45, kPvsMRead))
        return;
    m_sComponents = TakeSuggestedPC(*pRes);
    // The plot choice goes back to 0 for a new result, while the table choice in m_nTable is
    // carried over.
    m_nPlotChoice = 0;
}

// Builds the three specs whatever the plot type, so a change of plot or table needs no new
// selection. They share one sample selection, which keeps predicted and measured values paired
// sample by sample. The predictions are cut at the single number m_nYVar, while the measured spec
// receives the dialog's Y text unchanged.
void CSelPvsMPlot::SetPlotSel(const SPvsMDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_nPlotChoice = dlg.nPlotType;
    m_nTable = dlg.nIncludeTable;
    m_sComponents = dlg.sComponents;
    m_nYVar = SmallestMember(dlg.sYVar);
    m_nPC = SmallestMember(dlg.sComponents);
    const SDimSel pcs{M_PLN, dlg.sComponents, VEC_PCS};
    const SDimSel sams{M_ROW, m_r.sams.set.GetIntervalString(), VEC_SAMPLES};
    m_yPredCalSpec = PredictedY(false, m_nYVar, pcs, sams);
    m_yPredValSpec = PredictedY(true, m_nYVar, pcs, sams);
    m_yRawSpec = MeasuredY(dlg.sYVar, sams);
}

SPvsMDlg CSelPvsMPlot::GetDialog() const
{
    SPvsMDlg d;
    d.out = CurrentOutcome();
    d.sComponents = m_sComponents;
    d.nIncludeTable = m_nTable;
    d.nPlotType = m_nPlotChoice;
    // m_nYVar is 0 until a selection has been made, and the first Y variable then stands in. With
    // ys.nFirst at 1, a stored 0 gives 1 and a stored 3 gives 3.
    d.sYVar = NumText(m_nYVar > 0 ? m_nYVar : m_r.ys.nFirst);
    return d;
}

// --- regression coefficients -----------------------------------------------------------------------

void CSelRegCoefPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    // An unweighted result has to be read through its raw coefficients. The flag is set before the
    // read below because CoefCode turns it into the matrix code: 39 for raw, 42 for weighted.
    if (pRes->IsUnweighted()) {
        m_bWeighted = false;
        m_bUnweighted = true;
    } else {
        m_bWeighted = true;
    }
    if (!ReadView(*pRes, CoefCode(m_bWeighted), kRegCoefRead))
        return;
    m_sComponents = TakeSuggestedPC(*pRes);
    m_nPlotChoice = 0;
}

// A line plot fixes one Y row and takes the chosen component planes; a matrix plot fixes one
// component plane and takes the full Y range. With Y 2 and component 3, type 0 holds row 2 and
// selects plane 3, while type 1 holds plane 3 and spans the Y rows. Both run over the full X set.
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
    const std::string sXs = m_r.xs.set.GetIntervalString();
    // The kind of the X axis depends on the weighting, so m_bWeighted must already hold the
    // dialog's value here.
    const SDimSel xs{M_COL, sXs, CoefXKind(m_bWeighted)};
    if (dlg.nPlotType == 0) {
        m_CoefSpec = Vec(CoefName(m_bWeighted), CoefCode(m_bWeighted), M_ROW, LeadingNumber(dlg.sYVar),
                         {M_PLN, dlg.sComponents, VEC_PCS}, xs);
        // The test specs are rebuilt just when their flag is on. With a flag off the spec keeps
        // its earlier content, so readers have to look at the flag before they use the spec. The
        // first argument of CoefTest is 1 for t-values and 3 for p-values.
        if (m_bTValues)
            m_TValuesSpec = CoefTest(1, dlg.sYVar, sXs);
        if (m_bPValues)
            m_PValuesSpec = CoefTest(3, dlg.sYVar, sXs);
        // The standard errors have a matrix of their own with Y in the rows and the plane held at
        // 0, so they do not vary with the chosen components.
        if (m_bStdError)
            m_StdErrorSpec =
                Vec("bStdError", 54, M_PLN, 0, {M_ROW, dlg.sYVar, VEC_YVARS}, {M_COL, sXs, VEC_XVARS2});
    } else if (dlg.nPlotType == 1) {
        m_CoefSpec =
            Spec(CoefName(m_bWeighted), CoefCode(m_bWeighted), MST_SLICE, M_PLN,
                 LeadingNumber(dlg.sComponents), {M_ROW, m_r.ys.set.GetIntervalString(), VEC_YVARS}, xs);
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
    // The class does not store the chosen Y variable, so the dialog opens at the first one of the
    // range.
    d.sYVar = NumText(m_r.ys.nFirst);
    d.nPlotType = m_nPlotChoice;
    d.bWeighted = m_bWeighted;
    return d;
}

// --- three-way regression coefficients ----------------------------------------------------------

void CSelRegCoefPlot3D::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    // The cast gives null for a result that is not three-way. The view is then null as well, and
    // the Read below ends the method before p3 is dereferenced.
    auto* p3 = dynamic_cast<CRes3DData*>(pRes);
    m_r.nSuggestedPC = pRes->GetSuggestedNumPCs();
    m_bWeighted = !pRes->IsUnweighted();
    auto view = p3 ? p3->GetRegCoefMatrixInfo(m_r.nSuggestedPC, m_bWeighted) : nullptr;
    // When the array for the wanted weighting cannot be had, the raw coefficients are tried.
    // m_bWeighted has to follow, because SetPlotSel and InitPlotMatrix derive the matrix name,
    // code and array from it.
    if (!view && p3) {
        m_bWeighted = false;
        view = p3->GetRegCoefMatrixInfo(m_r.nSuggestedPC, false);
    }
    if (!Read(view.get(), kRegCoef3DRead))
        return;
    TakeCount(m_r.pcs, CoefListCount(*p3));
    m_nPlotKind = 0;
    m_sComp = NumText(m_r.nSuggestedPC);
    if (pRes->IsUnweighted())
        m_bUnweighted = true;
}

// Picks the array by nComp and m_bWeighted, so the flag must be up to date before the call. If the
// array is missing, the component bounds below are not touched.
void CSelRegCoefPlot3D::InitPlotMatrix(int32_t nComp)
{
    auto* p3 = dynamic_cast<CRes3DData*>(m_pResData);
    const auto view = p3 ? p3->GetRegCoefMatrixInfo(nComp, m_bWeighted) : nullptr;
    if (!Read(view.get(), kRegCoef3DMatrixRead))
        return;
    m_r.pcs.nFirst = 1;
    m_r.pcs.nLast = CoefListCount(*p3);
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
    // Has to come after m_bWeighted is stored and before any set of m_r is used: it refreshes the
    // primary, secondary and Y sets that the copies and selections below are made from.
    InitPlotMatrix(LeadingNumber(m_sComp));
    m_PriXVarPlotSet = m_r.pri.set;
    m_SecXVarPlotSet = m_r.sec.set;
    const bool bKind = m_nPlotKind == 0 || m_nPlotKind == 1;
    if (VCHECK_EXPR(bKind, "Illegal Plot Type!", "CSelRegCoefPlot3D::SetPlotSel"))
        m_nPlotType = m_nPlotKind == 0 ? PT_1V : PT_MAT;
    // Stops an unknown plot kind before a spec is built, so the previous m_vsRegCoef stays in
    // place.
    if (!VCHECK_EXPR(bKind, "0", "CSelRegCoefPlot3D::SetPlotSel - bad plot type"))
        return;
    const char* sName = CoefName(m_bWeighted);
    const int32_t nCode = CoefCode(m_bWeighted);
    const SDimSel pri{M_PLN, m_r.pri.set.GetIntervalString(), VEC_PRIXVARS};
    const SDimSel sec{M_COL, m_r.sec.set.GetIntervalString(), VEC_SECXVARS};
    const SDimSel ys{M_ROW, m_r.ys.set.GetIntervalString(), VEC_YVARS};
    if (m_nPlotKind == 0) {
        // Vec receives its two selections by position. Mode 0 puts the secondary X variables first
        // and the primary ones last; any other mode swaps them.
        m_vsRegCoef =
            m_nXVarMode == 0 ? Vec(sName, nCode, M_ROW, y, sec, pri) : Vec(sName, nCode, M_ROW, y, pri, sec);
        return;
    }
    // The pair names the two dimensions that span the matrix, and the third is fixed at its chosen
    // number. Pair 1 with secondary variable 4, for example, holds column 4 and spans Y by primary
    // X. m_nXVarMode is overwritten to record the X modes in view: 0 primary, 1 secondary, 2 both.
    // An unknown pair changes neither.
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
    d.sYVar = NumText(m_r.ys.nFirst);
    // Zero means that no variable has been chosen yet, so the first of the range is offered.
    d.sPriXVar = NumText(m_nPriXVarNo > 0 ? m_nPriXVarNo : m_r.pri.nFirst);
    d.sSecXVar = NumText(m_nSecXVarNo > 0 ? m_nSecXVarNo : m_r.sec.nFirst);
    d.nPlotType = m_nPlotKind;
    // The dialog knows two line modes. Mode 2, left behind by a matrix over both X modes, is shown
    // as 0.
    d.nLineXVars = m_nXVarMode == 1 ? 1 : 0;
    d.bWeighted = m_bWeighted;
    return d;
}

// --- regression and prediction ---------------------------------------------------------------------

void CSelRegPredPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    // Cleared before the reads, so that a read that fails cannot leave the Y names of the previous
    // result behind.
    m_r.ys.names.clear();
    // Taken ahead of the branch because the three-way case asks for the array of the suggested
    // number of components.
    m_sComponents = TakeSuggestedPC(*pRes);
    m_bWeighted = !pRes->IsUnweighted();
    if (m_nFTC == FTC_RES_3DPLS) {
        auto* p3 = dynamic_cast<CRes3DData*>(pRes);
        const auto view = p3 ? p3->GetRegCoefMatrixInfo(m_r.nSuggestedPC, m_bWeighted) : nullptr;
        if (!Read(view.get(), kRegPred3DRead))
            return;
        TakeCount(m_r.pcs, CoefListCount(*p3));
    } else {
        // The view is kept in a local because it is needed twice: for the matrix bounds and,
        // further down, for the row names.
        const auto view = ResultView(*pRes, CoefCode(m_bWeighted));
        const CMatrix* m = Read(view.get(), kRegPredRead);
        if (!m)
            return;
        const SBounds xs = ColBounds(*m);
        MakeInterval(m_CoefXVarSet, xs.nFirst, xs.nLast);
        TakeRange(RowBounds(*m), m_r.ys);
        m_r.ys.names = RowNameTexts(*view);
    }
    if (!ReadView(*pRes, 45, kRegPredSamplesRead))
        return;
    // m_r.xs counts the X variables of the result, independently of the coefficient columns kept
    // in m_CoefXVarSet.
    TakeCount(m_r.xs, pRes->GetNumXVar());
    // Tests asked for with an earlier result are not carried over to a new one.
    m_bTValues = m_bPValues = false;
    if (pRes->IsUnweighted())
        m_bUnweighted = true;
}

void CSelRegPredPlot::InitPlotMatrix(int32_t nPC)
{
    ReadCoef3D(nPC, m_bWeighted, kRegPredMatrixRead);
}

// Predictions, measured values and coefficients are all built for the same Y variable. The dialog
// has no weighting choice, so the coefficients follow the flag that ReInit derived from the
// result.
void CSelRegPredPlot::SetPlotSel(const SRegPredDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_sComponents = dlg.sComponents;
    m_bTValues = dlg.bTValues;
    m_bPValues = dlg.bPValues;
    const int32_t y = LeadingNumber(dlg.sYVar);
    const SDimSel pcs{M_PLN, dlg.sComponents, VEC_PCS};
    const SDimSel sams{M_ROW, m_r.sams.set.GetIntervalString(), VEC_SAMPLES};
    m_vsPredCal = PredictedY(false, y, pcs, sams);
    m_vsPredVal = PredictedY(true, y, pcs, sams);
    m_vsMeasured = MeasuredY(dlg.sYVar, sams);
    if (m_nFTC == FTC_RES_3DPLS) {
        // Must run before the spec below, which takes its primary and secondary X sets from the
        // ranges this call refreshes.
        InitPlotMatrix(LeadingNumber(dlg.sComponents));
        m_vsRegCoef = Spec(CoefName(m_bWeighted), CoefCode(m_bWeighted), MST_SLICE, M_ROW, y,
                           {M_PLN, m_r.pri.set.GetIntervalString(), VEC_PRIXVARS},
                           {M_COL, m_r.sec.set.GetIntervalString(), VEC_SECXVARS});
    } else {
        m_vsRegCoef = Vec(CoefName(m_bWeighted), CoefCode(m_bWeighted), M_ROW, y, pcs,
                          {M_COL, m_CoefXVarSet.GetIntervalString(), CoefXKind(m_bWeighted)});
    }
    if (m_bTValues)
        m_vsTValues = CoefTest(1, dlg.sYVar, m_CoefXVarSet.GetIntervalString());
    if (m_bPValues)
        m_vsPValues = CoefTest(3, dlg.sYVar, m_CoefXVarSet.GetIntervalString());
}

SRegPredDlg CSelRegPredPlot::GetDialog() const
{
    // The braces fill the dialog by position. The two flags are both bool, so swapping them would
    // still compile and would exchange t-values and p-values.
    return {CurrentOutcome(), m_bTValues, m_bPValues, NumText(m_r.ys.nFirst), m_sComponents};
}

// --- important variables -------------------------------------------------------------------------

void CSelImpVarPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    m_bWeighted = !pRes->IsUnweighted();
    if (!ReadView(*pRes, CoefCode(m_bWeighted), kImpVarRead))
        return;
    m_r.nSuggestedPC = pRes->GetSuggestedNumPCs();
    if (pRes->IsUnweighted())
        m_bUnweighted = true;
    // Both texts are set after the read has succeeded, since the first Y number comes from the
    // rows of the coefficient matrix.
    m_sComponents = NumText(m_r.nSuggestedPC);
    m_sYVar = NumText(m_r.ys.nFirst);
}

void CSelImpVarPlot::SetPlotSel(const SImpVarDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_sComponents = dlg.sComponents;
    m_sYVar = dlg.sYVar;
    CSet upTo;
    // The coefficients of a model with n components rest on the weights of components 1 to n, so
    // the loading weights cover the whole run. With a first component of 1 and a choice of 3, the
    // coefficients are taken at component 3 and the weights at 1..3.
    MakeInterval(upTo, m_r.pcs.nFirst, SmallestMember(dlg.sComponents));
    const SDimSel xs{M_COL, m_r.xs.set.GetIntervalString(), VEC_XVARS};
    m_vsRegCoef = Vec(CoefName(m_bWeighted), CoefCode(m_bWeighted), M_ROW, LeadingNumber(dlg.sYVar),
                      {M_PLN, dlg.sComponents, VEC_PCS}, xs);
    // The components are rows in this matrix but planes in the coefficient matrix, hence the
    // different dimension for the same kind of selection.
    m_vsLoadWt = Vec("Wax", 28, M_PLN, 0, {M_ROW, upTo.GetIntervalString(), VEC_PCS}, xs);
}

SImpVarDlg CSelImpVarPlot::GetDialog() const
{
    return {CurrentOutcome(), m_sComponents, m_sYVar};
}

// --- three-way important variables -----------------------------------------------------------------

void CSelImpVar3DPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    m_r.nSuggestedPC = pRes->GetSuggestedNumPCs();
    m_bWeighted = !pRes->IsUnweighted();
    auto* p3 = dynamic_cast<CRes3DData*>(pRes);
    const auto view = p3 ? p3->GetRegCoefMatrixInfo(m_r.nSuggestedPC, m_bWeighted) : nullptr;
    // There is no second attempt with raw coefficients here: without the array for the result's
    // own weighting, the method ends. Passing this test also means that p3 is not null.
    if (!Read(view.get(), kImpVar3DRead))
        return;
    TakeCount(m_r.pcs, CoefListCount(*p3));
    if (pRes->IsUnweighted())
        m_bUnweighted = true;
    m_sComponents = NumText(m_r.nSuggestedPC);
    m_sYVar = NumText(m_r.ys.nFirst);
}

void CSelImpVar3DPlot::InitPlotMatrix(int32_t nComp)
{
    ReadCoef3D(nComp, m_bWeighted, kImpVar3DMatrixRead);
}

void CSelImpVar3DPlot::SetPlotSel(const SImpVar3DDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_sComponents = dlg.sComponents;
    m_sYVar = dlg.sYVar;
    CSet upTo;
    MakeInterval(upTo, m_r.pcs.nFirst, SmallestMember(dlg.sComponents));
    m_nXVarMode = dlg.nXVarMode;
    // Refreshes the X sets for the chosen number of components; the interval strings below are
    // read from those sets and would otherwise describe the earlier array.
    InitPlotMatrix(LeadingNumber(dlg.sComponents));
    m_nComp = LeadingNumber(dlg.sComponents);
    const int32_t y = LeadingNumber(dlg.sYVar);
    const std::string sPri = m_r.pri.set.GetIntervalString(), sSec = m_r.sec.set.GetIntervalString();
    const char* sName = CoefName(m_bWeighted);
    const int32_t nCode = CoefCode(m_bWeighted);
    // Both branches slice the same Y row and differ just in which X mode is handed over first:
    // secondary for mode 1, primary otherwise.
    if (m_nXVarMode == 1)
        m_vsRegCoef =
            Spec(sName, nCode, MST_SLICE, M_ROW, y, {M_COL, sSec, VEC_SECXVARS}, {M_PLN, sPri, VEC_PRIXVARS});
    else
        m_vsRegCoef =
            Spec(sName, nCode, MST_SLICE, M_ROW, y, {M_PLN, sPri, VEC_PRIXVARS}, {M_COL, sSec, VEC_SECXVARS});
    const SDimSel pcs{M_ROW, upTo.GetIntervalString(), VEC_PCS};
    // Each X mode has its own weight matrix. Both specs are built whatever the mode, over the same
    // run of components.
    m_vsLoadWtPri = Vec("Waxk", 136, M_PLN, 0, pcs, {M_COL, sPri, VEC_PRIXVARS});
    m_vsLoadWtSec = Vec("Waxj", 28, M_PLN, 0, pcs, {M_COL, sSec, VEC_SECXVARS});
}

SImpVar3DDlg CSelImpVar3DPlot::GetDialog() const
{
    return {CurrentOutcome(), m_sComponents, m_sYVar, m_nXVarMode};
}
