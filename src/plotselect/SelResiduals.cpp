/*
 * Builds the specs of the residual plots for two-way and three-way results. ReInit fills the
 * ranges and hands over to ReInitCommon, which works out which residuals exist and which plot to
 * start with. SetPlotSel takes the page first and then switches on the first plot id: the derived
 * classes handle the X residual plots themselves and pass the other ids to BuildYPlot. The outlier
 * and pattern pages go through SetOutliers and SetPatterns, which use the same builders. A builder
 * sets just the specs its plot needs, and the others keep their earlier content.
 */
#include "plotselect/SelResiduals.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "results/Res3DData.h"
#include "results/ResData.h"

#include <algorithm>

namespace {

/// The three-way X residuals of the suggested number of components: primary X planes and
/// secondary X columns, with names.
constexpr SSelViewRead kResidEix3DRead{
    .sExpr = "pMIEix!= NULL",
    .sTag = "CSelResid3DPlot::ReInit - null CMatrixInfo",
    .dims = {{{M_PLN, &SSelRanges::pri, true}, {M_COL, &SSelRanges::sec, true}}}};

} // namespace

// The tag is made from m_sClass, so m_sClass has to be declared before it in the class: members
// are initialised in order of declaration, not in the order of this list.
CSelResidBase::CSelResidBase(const char* sClass)
    : m_sClass(sClass), m_sSetPlotSelTag(m_sClass + "::SetPlotSel")
{}

// Differs from the regression plots in key 11, which here gives the first plot id and not the
// suggested number of components. The tag is held in a local so that its characters outlive the
// call.
std::string CSelResidBase::GetGenParam(int32_t nKey) const
{
    const std::string sTag = m_sClass + "::GetGenParam() 1";
    return SingleChoiceParam(nKey, 11, m_r.pcs.nFirst, m_r.pcs.nLast, m_sComponents, sTag.c_str(),
                             NumText(m_nPlotId[0]));
}

void CSelResidBase::ReInitCommon(CResData& res, bool bWithXResid)
{
    TakeCount(m_r.sams, res.GetNumSam());
    const int32_t nY = res.GetNumYVar();
    // A count of zero or less gives the range 0..0 with an empty set, so CSet is never asked for
    // an interval such as 1..0. A count of 3 gives 1..3.
    m_r.ys.nFirst = nY > 0 ? 1 : 0;
    m_r.ys.nLast = nY > 0 ? nY : 0;
    m_r.ys.set = nY > 0 ? CSet(1, nY) : CSet();
    m_sYVarText = NumText(m_r.ys.nFirst);
    // Cleared first, so a result without this matrix ends up with no names and not with those of
    // the previous result.
    m_r.ys.names.clear();
    if (const auto yview = ResultView(res, 2))
        m_r.ys.names = ColNameTexts(*yview);

    // The kind of model decides which residuals are offered: X alone for PCA, Y alone for effects,
    // response surface and MLR, both for PLS and PCR. An unknown type is reported and leaves the
    // two flags unchanged.
    switch (m_nFTC) {
    case FTC_RES_PCA:
        m_bXResiduals = true;
        m_bYResiduals = false;
        break;
    case FTC_RES_ANALYSIS_OF_EFFECTS:
    case FTC_RES_RESPONSE_SURFACE:
    case FTC_RES_MLR:
        m_bXResiduals = false;
        m_bYResiduals = true;
        break;
    case FTC_RES_PLS1:
    case FTC_RES_PLS2:
    case FTC_RES_PCR:
    case FTC_RES_3DPLS:
        m_bXResiduals = m_bYResiduals = true;
        break;
    default:
        ReportAssertion("No residuals for this result type", (m_sClass + "::ReInit-1").c_str(), __FILE__,
                        __LINE__);
        break;
    }

    m_bNoResidMatrices = true;
    m_bXResidValCode5 = m_bYPredValCode5 = false;
    // Three-way results pass false, because their X residuals are fetched per number of
    // components. For them the Y residuals alone can clear m_bNoResidMatrices.
    if (bWithXResid) {
        if (const CMatrix* eix = res.FindMatrix(37)) {
            m_bNoResidMatrices = false;
            m_bXResidValCode5 = eix->GetValidationType() == 5;
        }
    }
    if (res.FindMatrix(38)) {
        m_bNoResidMatrices = false;
        const CMatrix* pred = res.FindMatrix(45);
        // Y residuals are expected to come with predictions. If the predictions are missing this
        // is reported and the flag stays false, but the set-up goes on.
        if (VCHECK_EXPR(pred != nullptr, "pMatrixInfoPred", (m_sClass + "::ReInit").c_str()))
            m_bYPredValCode5 = pred->GetValidationType() == 5;
    }

    TakeUpTo(m_r.pcs, res.GetDimSize(VEC_PCS));
    SetGenParam(TakeSuggestedPC(res));
    // Start plot 0 needs residual matrices and Y residuals; otherwise it is 3. PLS1 with its Y
    // residuals present starts at 0, while PCA starts at 3 even when its X residuals are found.
    m_nGenPlot = m_bNoResidMatrices ? 3 : m_bYResiduals ? 0 : 3;
}

// The components are a parameter and not m_sComponents because plot 29 hands over the text of the
// page. Plain and studentized residuals get the same selections, so either can be drawn in place
// of the other.
void CSelResidBase::BuildYPerVar(int32_t nYVar, const std::string& sPCs)
{
    const SDimSel pcs{M_PLN, sPCs, VEC_PCS};
    const SDimSel sams{M_ROW, m_r.sams.set.GetIntervalString(), VEC_SAMPLES};
    m_FiySpec = Vec("Fiy", 38, M_COL, nYVar, pcs, sams);
    m_StudentResSpec = Vec("StudentRes", 50, M_COL, nYVar, pcs, sams);
}

void CSelResidBase::BuildYPerSample(int32_t nSample)
{
    const SDimSel pcs{M_PLN, m_sComponents, VEC_PCS};
    const SDimSel ys{M_COL, m_r.ys.set.GetIntervalString(), VEC_YVARS};
    m_FiySpec = Vec("Fiy", 38, M_ROW, nSample, pcs, ys);
    m_StudentResSpec = Vec("StudentRes", 50, M_ROW, nSample, pcs, ys);
}

// Here the component is the fixed dimension, so the slice shows the Y variables by samples at one
// number of components.
void CSelResidBase::BuildYMatrix(int32_t nPC)
{
    const SDimSel ys{M_COL, m_r.ys.set.GetIntervalString(), VEC_YVARS};
    const SDimSel sams{M_ROW, m_r.sams.set.GetIntervalString(), VEC_SAMPLES};
    m_FiySpec = Spec("Fiy", 38, MST_SLICE, M_PLN, nPC, ys, sams);
    m_StudentResSpec = Spec("StudentRes", 50, MST_SLICE, M_PLN, nPC, ys, sams);
}

// Serves the matrices that hold components in rows and samples in columns; the plane index is held
// at 0.
CVectorSpec CSelResidBase::SampleCurve(const char* sMatrix, int32_t nCode, const std::string& sPCs) const
{
    return Vec(sMatrix, nCode, M_PLN, 0, {M_ROW, sPCs, VEC_PCS},
               {M_COL, m_r.sams.set.GetIntervalString(), VEC_SAMPLES});
}

// Handles ids 22 to 26: leverage with X residuals, with Y residuals or with both, then calibration
// beside validation for X and for Y. Any other id builds nothing and returns false, which leaves
// the report to the caller.
bool CSelResidBase::BuildSampleCurves(int32_t nPlotId, const std::string& sPCs)
{
    switch (nPlotId) {
    case 22:
        m_HiSpec = SampleCurve("Hi", 33, sPCs);
        m_ResXCalSampSpec = SampleCurve("ResXCalSamp", 19, sPCs);
        return true;
    case 23:
        m_HiSpec = SampleCurve("Hi", 33, sPCs);
        m_ResYCalSampSpec = SampleCurve("ResYCalSamp", 21, sPCs);
        return true;
    case 24:
        m_HiSpec = SampleCurve("Hi", 33, sPCs);
        m_ResXCalSampSpec = SampleCurve("ResXCalSamp", 19, sPCs);
        m_ResYCalSampSpec = SampleCurve("ResYCalSamp", 21, sPCs);
        return true;
    case 25:
        m_ResXCalSampSpec = SampleCurve("ResXCalSamp", 19, sPCs);
        m_ResXValSampSpec = SampleCurve("ResXValSamp", 20, sPCs);
        return true;
    case 26:
        m_ResYCalSampSpec = SampleCurve("ResYCalSamp", 21, sPCs);
        m_ResYValSampSpec = SampleCurve("ResYValSamp", 22, sPCs);
        return true;
    default:
        return false;
    }
}

void CSelResidBase::SetStep(int32_t nXYVars, int32_t nYResid)
{
    // False just when the first argument is 1 or 2 and the second is 1: (2, 1) gives false, while
    // (3, 1) and (1, 0) give true.
    m_bStepFromZero = !((nXYVars == 1 || nXYVars == 2) && nYResid == 1);
}

void CSelResidBase::BuildYPlot(int32_t nPlotId, const std::string& sYVar, const std::string& sSample,
                               const std::string& sPageComponents)
{
    switch (nPlotId) {
    case 17:
        BuildYPerVar(OneItem(sYVar), m_sComponents);
        break;
    case 19:
        BuildYPerSample(OneItem(sSample));
        break;
    case 21:
        BuildYMatrix(OneItem(sPageComponents));
        break;
    case 27:
        BuildYPerVar(OneItem(sYVar), m_sComponents);
        // Reuses the index that BuildYPerVar has just fixed, so the predictions belong to the same
        // Y variable as the residuals. The call above must therefore stay first.
        m_yPredCalSpec = Vec("yPredCal", 45, M_COL, m_FiySpec.nFixedIndex, {M_PLN, m_sComponents, VEC_PCS},
                             {M_ROW, m_r.sams.set.GetIntervalString(), VEC_SAMPLES});
        break;
    case 28:
        BuildYPerVar(OneItem(sYVar), m_sComponents);
        m_TaiSpec = SampleCurve("Tai", 30, m_sComponents);
        break;
    case 29:
        OneItem(sPageComponents);
        // Plot 29 uses the component text of the page as it stands; the number returned by OneItem
        // above is not used.
        BuildYPerVar(OneItem(sYVar), sPageComponents);
        break;
    default:
        if (!BuildSampleCurves(nPlotId, m_sComponents))
            ReportAssertion("0", (m_sClass + "::SetPlotSet").c_str(), __FILE__, __LINE__);
        break;
    }
}

void CSelResidBase::SetOutliers(const SPlotOutcome& out, const std::string& sComponents,
                                const std::string& sYVar)
{
    CSelPreDefPlot::SetPlotSel(out);
    m_nMode = 1;
    m_sComponents = sComponents;
    m_sYVarText = sYVar;
    m_bStepFromZero = false;
    // Read after the outcome has been stored by the base call above.
    const int32_t nPlotId = m_nPlotId[0];
    // The range test comes first on purpose: BuildSampleCurves also accepts 25 and 26, which do
    // not belong to the outlier page. Id 25 is thus reported without building its curves.
    if (nPlotId < 22 || nPlotId > 24 || !BuildSampleCurves(nPlotId, m_sComponents))
        ReportAssertion("0", (m_sClass + "::SetPlotSet").c_str(), __FILE__, __LINE__);
    // Whatever the id, the page also gets the residuals against the predicted Y of the chosen
    // variable, which is plot 27.
    BuildYPlot(27, sYVar, std::string(), sComponents);
}

void CSelResidBase::SetPatterns(const SPlotOutcome& out, const std::string& sComponents,
                                const std::string& sYVar)
{
    CSelPreDefPlot::SetPlotSel(out);
    m_nMode = 2;
    m_sComponents = sComponents;
    m_sYVarText = sYVar;
    m_bStepFromZero = false;
    // The pattern page has a fixed plot, so the id in the outcome plays no part here: plot 28 sets
    // the Y residuals and the "Tai" curves.
    BuildYPlot(28, sYVar, std::string(), sComponents);
}

// --- two-way ---------------------------------------------------------------------------------------

void CSelResidPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    TakeCount(m_r.xs, pRes->GetNumXVar());
    m_r.xs.names.clear();
    if (const auto xview = ResultView(*pRes, 1))
        m_r.xs.names = ColNameTexts(*xview);
    ReInitCommon(*pRes, true);
}

void CSelResidPlot::SetPlotSel(const SResidGenPage& page)
{
    // Comes before the switch because the plot id and m_sComponents are read after it.
    TakeGenPage(page);
    const std::string sSams = m_r.sams.set.GetIntervalString();
    const std::string sXs = m_r.xs.set.GetIntervalString();
    const int32_t nPlotId = m_nPlotId[0];
    // The X residuals have components in planes, samples in rows and X variables in columns. Plot
    // 16 fixes one X column, 18 one sample row and 20 one component plane; the other two
    // dimensions are selected.
    switch (nPlotId) {
    case 16:
        m_EixSpec = Vec("Eix", 37, M_COL, OneItem(page.sXVar), {M_PLN, m_sComponents, VEC_PCS},
                        {M_ROW, sSams, VEC_SAMPLES});
        break;
    case 18:
        m_EixSpec = Vec("Eix", 37, M_ROW, OneItem(page.sSample), {M_PLN, m_sComponents, VEC_PCS},
                        {M_COL, sXs, VEC_XVARS});
        break;
    case 20:
        m_EixSpec = Spec("Eix", 37, MST_SLICE, M_PLN, OneItem(page.sComponents), {M_COL, sXs, VEC_XVARS},
                         {M_ROW, sSams, VEC_SAMPLES});
        break;
    default:
        BuildYPlot(nPlotId, page.sYVar, page.sSample, page.sComponents);
        break;
    }
}

void CSelResidPlot::SetPlotSet(const SResidOutPage& page)
{
    // The first text of asPC holds the components, the second the Y variable; SetOutliers expects
    // them in that order.
    SetOutliers(page.out, page.asPC[0], page.asPC[1]);
}

void CSelResidPlot::SetPlotSet(const SResidPatPage& page)
{
    SetPatterns(page.out, page.asPC[0], page.asPC[1]);
}

SResidGenPage CSelResidPlot::GetGenPage() const
{
    SResidGenPage p = GenPageBase<SResidGenPage>();
    p.sXVar = NumText(m_r.xs.nFirst);
    p.sYVar = m_sYVarText;
    return p;
}

// --- three-way -------------------------------------------------------------------------------------

void CSelResid3DPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    m_r.nSuggestedPC = pRes->GetSuggestedNumPCs();
    auto* p3 = dynamic_cast<CRes3DData*>(pRes);
    // Three-way X residuals are stored per number of components, so the planes of this matrix are
    // primary X variables and the component number has to be given when it is fetched.
    const auto eix = p3 ? p3->GetCompMatrixInfo(m_r.nSuggestedPC, 37) : nullptr;
    if (!Read(eix.get(), kResidEix3DRead))
        return;
    ReInitCommon(*pRes, false);
}

CVectorSpec CSelResid3DPlot::XAtPrimary() const
{
    return Spec("Eix", 37, MST_SLICE, M_PLN, m_nPriXVarNo,
                {M_COL, m_r.sec.set.GetIntervalString(), VEC_SECXVARS},
                {M_ROW, m_r.sams.set.GetIntervalString(), VEC_SAMPLES});
}

CVectorSpec CSelResid3DPlot::XAtSecondary() const
{
    return Spec("Eix", 37, MST_SLICE, M_COL, m_nSecXVarNo,
                {M_PLN, m_r.pri.set.GetIntervalString(), VEC_PRIXVARS},
                {M_ROW, m_r.sams.set.GetIntervalString(), VEC_SAMPLES});
}

void CSelResid3DPlot::SetPlotSel(const SResidGen3DPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_bOneXMode = page.bPrimary != page.bSecondary;
    // With neither box ticked the previous mode is kept. Otherwise primary gives 1, secondary 2
    // and both 3.
    if (page.bPrimary || page.bSecondary)
        m_nXVarMode = page.bPrimary && page.bSecondary ? 3 : page.bPrimary ? 1 : 2;
    m_nPriXVarNo = LeadingNumber(page.sVariable);
    m_nSecXVarNo = LeadingNumber(page.sSecXVar);
    TakeGenPage(page);
    auto* p3 = dynamic_cast<CRes3DData*>(m_pResData);
    const auto eix = p3 ? p3->GetCompMatrixInfo(LeadingNumber(m_sComponents), 37) : nullptr;
    // The matrix is looked up just to report its absence; the specs below are built either way.
    VCHECK_EXPR(eix != nullptr, "pMIEix != NULL", "CSelResid3DPlot::ReInit - null CMatrixInfo");
    if (m_pResData)
        m_r.pcs.nLast = std::max(m_pResData->GetDimSize(VEC_PCS), 0);
    const std::string sSams = m_r.sams.set.GetIntervalString();
    const int32_t nPlotId = m_nPlotId[0];
    switch (nPlotId) {
    case 16:
        m_EixSpec = Vec("Eix", 37, M_PLN, m_nPriXVarNo, {M_COL, page.sSecXVar, VEC_SECXVARS},
                        {M_ROW, sSams, VEC_SAMPLES});
        break;
    case 1016:
        // The primary mode wins when both boxes are ticked; with neither ticked m_EixSpec stays as
        // it was.
        if (page.bPrimary)
            m_EixSpec = XAtPrimary();
        else if (page.bSecondary)
            m_EixSpec = XAtSecondary();
        break;
    case 18:
        m_EixSpec = Vec("Eix", 37, M_PLN, m_nPriXVarNo, {M_ROW, page.sSample, VEC_SAMPLES},
                        {M_COL, m_r.sec.set.GetIntervalString(), VEC_SECXVARS});
        break;
    case 20:
        // All samples against the X variables of one mode at the other mode's chosen variable.
        OneItem(page.sComponents);
        // Secondary is used just when it is the sole box ticked. Both ticked, or neither, falls
        // back to the primary slice, so unlike plot 1016 this plot sets the spec in every case.
        m_EixSpec = page.bSecondary && !page.bPrimary ? XAtSecondary() : XAtPrimary();
        break;
    default:
        BuildYPlot(nPlotId, page.sYVar, page.sSample, page.sComponents);
        break;
    }
}

void CSelResid3DPlot::SetPlotSet(const SResidOut3DPage& page)
{
    SetOutliers(page.out, page.asPC[0], page.asPC[1]);
}

void CSelResid3DPlot::SetPlotSet(const SResidPat3DPage& page)
{
    SetPatterns(page.out, page.asPC[0], page.asPC[1]);
}

SResidGen3DPage CSelResid3DPlot::GetGenPage() const
{
    SResidGen3DPage p = GenPageBase<SResidGen3DPage>();
    p.sVariable = NumText(m_nPriXVarNo > 0 ? m_nPriXVarNo : m_r.pri.nFirst);
    p.sSecXVar = NumText(m_nSecXVarNo > 0 ? m_nSecXVarNo : m_r.sec.nFirst);
    p.sYVar = NumText(m_r.ys.nFirst);
    // Reverses the coding of SetPlotSel: mode 1 ticks primary alone, mode 2 secondary alone, and
    // any other value, such as 3, ticks both.
    p.bPrimary = m_nXVarMode != 2;
    p.bSecondary = m_nXVarMode != 1;
    return p;
}

SResidOutPage CSelResidPlot::GetOutliersPage() const
{
    return ComponentsPage<SResidOutPage>();
}

SResidPatPage CSelResidPlot::GetPatternsPage() const
{
    return ComponentsPage<SResidPatPage>();
}

SResidOut3DPage CSelResid3DPlot::GetOutliersPage() const
{
    return ComponentsPage<SResidOut3DPage>();
}

SResidPat3DPage CSelResid3DPlot::GetPatternsPage() const
{
    return ComponentsPage<SResidPat3DPage>();
}
