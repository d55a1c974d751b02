/*
 * Turns a statistics result and the user's page choices into vector specifications, the
 * matrix-and-range descriptions the plots are drawn from. ReInit comes first: it reads bounds,
 * sample kinds and levelled variables from the result, builds the group information and sets the
 * page defaults. Each SetPlotSel overload then stores one confirmed page and fills the
 * specifications that page uses. The general and compressed pages turn their ticked groups into
 * matrix rows through GroupRows, while the group page goes straight to VarsToMainGroups; both
 * paths depend on the group information and bounds left by ReInit.
 */
#include "plotselect/SelStatistics.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "calc/SampleGroupInfo.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "matrix/VarProps.h"
#include "results/ResData.h"
#include "store/KestStdFile.h"
#include "store/SubOpt.h"
#include "viewer/PlotDispatch.h"

#include <algorithm>

namespace {

constexpr int32_t kFtcStatistics = 1010;
constexpr int32_t kMatXRaw = 1, kMatLevelled = 3, kMatMean = 59, kMatSDev = 60, kMatCorr = 61, kMatPerc = 62,
                  kMatPrecision = 63;
constexpr int32_t kCenterSample = 4, kReferenceSample = 2;

// Collects the samples that satisfy IsSampleType for the given type and reports whether there are
// any; a null set counts as none.
bool HasSamplesOfType(CResData& r, int32_t nType)
{
    const std::unique_ptr<CSet> s = r.MakeSampleSet(&CResData::IsSampleType, &nType, false);
    return s && !s->IsEmpty();
}

} // namespace

// Constructor and destructor are defined here, where CSampleGroupInfo is a complete type; the
// header only forward-declares it, and the unique_ptr member needs the full type to delete it.
CSelStatPlot::CSelStatPlot() = default;
CSelStatPlot::~CSelStatPlot() = default;

void CSelStatPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    const std::unique_ptr<CMatrixInfo> pMISM = pRes->GetResultMatrixInfo(kMatMean);
    if (!VCHECK_EXPR(pMISM != nullptr, "pMISM != NULL", "CSelStatPlot::ReInit - null pMISM"))
        return;
    // The outcome of this check is not used, so a result with another type code still runs through
    // the rest of ReInit.
    VCHECK_EXPR(m_nFTC == kFtcStatistics, "m_nFTC == FTC_RES_STATISTICS", "CSelStatPlot::ReInit");

    m_bDesignData = IsDesignFileType(pRes->GetDataSetInfo().GetFileTypeCode());
    m_bHasCenterSams = m_bHasRefSams = false;
    if (m_bDesignData) {
        m_bHasCenterSams = HasSamplesOfType(*pRes, kCenterSample);
        m_bHasRefSams = HasSamplesOfType(*pRes, kReferenceSample);
    }

    // The mean matrix supplies both ranges: its columns are the variables and its rows the sample
    // groups.
    const CMatrix& mean = pMISM->GetMatrix();
    TakeRange(ColBounds(mean), m_nFirstVar, m_nLastVar, m_VarSet);
    TakeRange(RowBounds(mean), m_nFirstGroup, m_nLastGroup, m_GroupRowSet);

    CVarPropsList& lvars = pRes->GetLVarPropsList();
    // A null entry counts as not levelled, here and in the loop below.
    m_bHasLevVars = std::any_of(lvars.begin(), lvars.end(), [](const std::unique_ptr<CVarProps>& p) {
        return p && p->GetVarLevelType() != VL_REAL_VALUE;
    });
    const std::unique_ptr<CMatrixInfo> pMIL = pRes->GetResultMatrixInfo(kMatLevelled);
    m_lLevVarNames.clear();
    m_LevVarNameTexts.clear();
    if (m_bHasLevVars) {
        m_LevVarSet = CSet();
        // The levelled matrix is required only in this branch; a result without levelled variables
        // may lack it.
        if (!VCHECK_EXPR(pMIL != nullptr, "pMIL != NULL", "CSelStatPlot::ReInit - null pMIL"))
            return;
        const CMatrix& lev = pMIL->GetMatrix();
        // Names are taken for all columns, levelled or not, so that the position in lvars can
        // index this list directly.
        for (int32_t i = 0; i < lev.GetWidth(); ++i)
            m_LevVarNameTexts.push_back(pMIL->GetColName(lev.GetStartCol() + i));
        for (size_t pos = 0; pos < lvars.size(); ++pos) {
            if (!VCHECK_EXPR(pos < m_LevVarNameTexts.size(), "Pos2 != NULL", "CSelStatPlot::ReInit - Pos2"))
                return;
            if (lvars[pos] && lvars[pos]->GetVarLevelType() != VL_REAL_VALUE) {
                m_lLevVarNames.push_back(m_LevVarNameTexts[pos]);
                // Variable numbers are 1-based: the entry at position 0 becomes variable 1.
                m_LevVarSet.Add(static_cast<int32_t>(pos + 1));
            }
        }
        m_nFirstLevVar = m_LevVarSet.GetMin();
        m_nLastLevVar = m_LevVarSet.GetMax();
    } else {
        // Without levelled variables the range is 0 to 0, and VarsToMainGroups skips variable 0.
        m_nFirstLevVar = m_nLastLevVar = 0;
        m_LevVarSet = CSet();
        m_LevVarSet.SetInterval(0, 0);
    }

    const std::unique_ptr<CMatrixInfo> pMIX = pRes->GetResultMatrixInfo(kMatXRaw);
    if (!VCHECK_EXPR(pMIX != nullptr, "pMIX != NULL", "CSelStatPlot::ReInit - null pMIX"))
        return;
    TakeRange(RowBounds(pMIX->GetMatrix()), m_nFirstSam, m_nLastSam, m_SamSet);
    m_KeepOutSamSet = pRes->GetKeepOutSamSet();

    // The group information gets a pointer to the name list, not a copy, so the list must be
    // filled before this and stay unchanged while the object is in use.
    m_pGroupInfo =
        std::make_unique<CSampleGroupInfo>(&lvars, pRes, m_bHasLevVars ? &m_LevVarNameTexts : nullptr);

    // Must follow the update of m_bDesignData, which decides whether the group page can stay
    // selected.
    ValidatePage();

    m_nGenPlot = 2;
    m_nGenPlotType = 0;
    // For designed data the All box starts ticked only if there are reference samples; otherwise
    // the SStatGroups default, All alone, stands.
    m_Gen = SStatGroups{};
    if (m_bDesignData) {
        m_Gen.bDesign = true;
        m_Gen.bCenter = m_bHasCenterSams;
        m_Gen.bRef = m_bHasRefSams;
        m_Gen.bAll = m_bHasRefSams;
    }
    m_Comp = SStatGroups{};
    if (m_bDesignData && !m_bHasRefSams) {
        m_Comp.bDesign = true;
        m_Comp.bAll = false;
    }
    // The four plots start on consecutive variable numbers, and plots beyond the range repeat the
    // first. With a range of 2 to 4, d is 2 and the plots get 2, 3, 4 and 2.
    const int32_t d = m_nLastLevVar - m_nFirstLevVar;
    for (int32_t k = 0; k < 4; ++k)
        m_nGroupPageVar[static_cast<size_t>(k)] = k <= d ? m_nFirstLevVar + k : m_nFirstLevVar;
    // A choice of only one of the two forms survives ReInit; only when neither is set are both
    // switched on.
    if (!m_bCorrTable && !m_bCorrMatrix)
        m_bCorrTable = m_bCorrMatrix = true;
}

bool CSelStatPlot::OffersCrossCorrelationPage() const
{
    return m_pResData && m_pResData->FindResultMatrix(kMatCorr) != nullptr;
}

void CSelStatPlot::ValidatePage()
{
    if (m_nPageId == 0)
        m_nPageId = IDD_STAT_GENERAL;
    // 14021 names no page of the sheet; like the group page it falls back to the general page.
    if (!m_bDesignData && (m_nPageId == IDD_STAT_GROUP || m_nPageId == 14021))
        m_nPageId = IDD_STAT_GENERAL;
    if (m_nPageId == IDD_STAT_CROSSCORR && !OffersCrossCorrelationPage())
        m_nPageId = IDD_STAT_GENERAL;
}

// CalcIndexRange works with 0-based indexes, hence v - 1 going in and + 1 coming out: a range of 0
// to 2 becomes main groups 1 to 3. Numbers outside the known variables are skipped, as are ranges
// left at -1, so typed text may name variables that do not exist.
CSet CSelStatPlot::VarsToMainGroups(const CSet& vars) const
{
    CSet groups;
    if (!m_pGroupInfo)
        return groups;
    for (SETPOS pos = vars.GetHeadPosition(); !pos.IsNull();) {
        const int32_t v = vars.GetNext(pos);
        if (v < 1 || v > m_pGroupInfo->GetNumVars())
            continue;
        int32_t first = -1, last = -1;
        m_pGroupInfo->CalcIndexRange(v - 1, &first, &last);
        if (first >= 0 && last >= first)
            groups.AddInterval(first + 1, last + 1);
    }
    return groups;
}

// Ticked boxes map to the four fixed rows at the start of the matrix, and the group definition
// adds main groups or subgroups after them. Since m_sSubgroupVars is cleared on each call, it
// describes the latest choice only.
CSet CSelStatPlot::GroupRows(const SStatGroups& g)
{
    CSet rows;
    if (g.bAll)
        rows.Add(m_nFirstGroup);
    if (g.bDesign)
        rows.Add(m_nFirstGroup + 1);
    if (g.bCenter)
        rows.Add(m_nFirstGroup + 2);
    if (g.bRef)
        rows.Add(m_nFirstGroup + 3);
    m_sSubgroupVars.clear();
    if (!m_bHasLevVars || !m_pGroupInfo)
        return rows;
    if (g.nGroupDef == 0) {
        CSet vars;
        vars.SetInterval(g.sGroupVars);
        const CSet main = VarsToMainGroups(vars);
        // Main groups follow the four fixed rows: with a first row of 1, main group 1 is row 5.
        for (SETPOS pos = main.GetHeadPosition(); !pos.IsNull();)
            rows.Add(main.GetNext(pos) + 3 + m_nFirstGroup);
    } else if (g.nGroupDef == 1) {
        const int32_t m = m_pGroupInfo->CalcNumMainGroups(), s = m_pGroupInfo->CalcNumSubgroups();
        if (s >= 1) {
            // Subgroups follow the last main group. With a first row of 1, five main groups and
            // six subgroups, the main groups fill rows 5 to 9 and the subgroups rows 10 to 15.
            rows.AddInterval(m_nFirstGroup + m + 4, m_nFirstGroup + m + 4 + s - 1);
            m_sSubgroupVars = m_pGroupInfo->GetSGVarNames(20);
        }
    } else {
        VCHECK_EXPR(false, "0", "CSelStatPlot::SetPlotSel");
    }
    return rows;
}

CVectorSpec CSelStatPlot::MeanLines(int32_t nCode, const char* sName, const std::string& sGroups) const
{
    return Vec(sName, nCode, M_PLN, 0, {M_ROW, sGroups, VEC_GROUPS}, {M_COL, VarText(), VEC_XVARS});
}

// Takes the whole range of group rows, so the ticked groups have no effect on a matrix plot.
CVectorSpec CSelStatPlot::MeanMatrix(int32_t nCode, const char* sName) const
{
    return Spec(sName, nCode, 3, M_PLN, 0, {M_ROW, m_GroupRowSet.GetIntervalString(), VEC_GROUPS},
                {M_COL, VarText(), VEC_XVARS});
}

// Here the groups are the planes, the variables the columns and the percentile kinds the rows,
// unlike the mean and deviation matrices, where groups are rows.
CVectorSpec CSelStatPlot::Percentiles(const std::string& sGroups) const
{
    CVectorSpec s = Spec("StatPercentile", kMatPerc, 4, M_ROW, 0, {M_PLN, sGroups, VEC_GROUPS},
                         {M_COL, VarText(), VEC_XVARS});
    // The five percentile kinds Min, 25%, Median, 75% and Max, whatever the page.
    CSet kinds;
    MakeInterval(kinds, 1, 5);
    s.nDim3 = M_ROW;
    s.sIndexRange3 = kinds.GetIntervalString();
    s.nElementType3 = VEC_PERCENTILES;
    s.nIndex3 = 1;
    s.nLength3 = 5;
    return s;
}

// The plot id in m_nPlotId[0], not page.nPlot, selects which specifications are rebuilt; the
// others keep their earlier contents. An id and its partner 1000 higher build the same
// specification. An unknown plot type fails the check and leaves m_nGenPT as it was.
void CSelStatPlot::SetPlotSel(const SStatGenPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 0;
    m_nGenPlot = page.nPlot;
    m_nGenPlotType = page.nPlotType;
    m_Gen = page.groups;
    if (m_nGenPlotType == 0)
        m_nGenPT = PT_1V;
    else if (m_nGenPlotType == 1)
        m_nGenPT = PT_MAT;
    else
        VCHECK_EXPR(false, "0", "CSelStatPlot::SetPlotSel");
    const std::string sGroups = GroupRows(m_Gen).GetIntervalString();
    switch (m_nPlotId[0]) {
    case 34:
    case 1034:
        m_MeanSpec[0] = MeanLines(kMatMean, "StatMean", sGroups);
        break;
    case 35:
        m_MeanSpec[0] = MeanMatrix(kMatMean, "StatMean");
        break;
    case 36:
    case 1036:
        m_SDevSpec[0] = MeanLines(kMatSDev, "StatSDev", sGroups);
        break;
    case 37:
        m_SDevSpec[0] = MeanMatrix(kMatSDev, "StatSDev");
        break;
    case 38:
    case 1038:
        m_MeanSpec[0] = MeanLines(kMatMean, "StatMean", sGroups);
        m_SDevSpec[0] = MeanLines(kMatSDev, "StatSDev", sGroups);
        break;
    case 39:
    case 1039:
        m_PercentileSpec = Percentiles(sGroups);
        break;
    case 79:
        m_PrecisionSpec =
            Vec("StatPrecision", kMatPrecision, M_PLN, 0, {M_COL, "0", 0}, {M_ROW, VarText(), VEC_XVARS});
        break;
    default:
        VCHECK_EXPR(false, "0", "CSelStatPlot::SetPlotSel");
    }
}

// Fills means, deviations and percentiles together from one group text, so the three show the same
// groups.
void CSelStatPlot::SetPlotSel(const SStatCompPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 1;
    m_Comp = page.groups;
    const std::string sGroups = GroupRows(m_Comp).GetIntervalString();
    m_MeanSpec[0] = MeanLines(kMatMean, "StatMean", sGroups);
    m_SDevSpec[0] = MeanLines(kMatSDev, "StatSDev", sGroups);
    m_PercentileSpec = Percentiles(sGroups);
}

// Each of the four plots gets its own mean and deviation entry, holding the level groups of its
// one variable.
void CSelStatPlot::SetPlotSel(const SStatGroupPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 2;
    m_nGroupPageVar = page.anVar;
    for (size_t k = 0; k < 4; ++k) {
        CSet var;
        var.SetInterval(m_nGroupPageVar[k], m_nGroupPageVar[k]);
        const CSet main = VarsToMainGroups(var);
        CSet rows;
        for (SETPOS pos = main.GetHeadPosition(); !pos.IsNull();)
            rows.Add(main.GetNext(pos) + 4);
        const std::string sGroups = rows.GetIntervalString();
        m_MeanSpec[k] = MeanLines(kMatMean, "StatMean", sGroups);
        m_SDevSpec[k] = MeanLines(kMatSDev, "StatSDev", sGroups);
    }
}

void CSelStatPlot::SetPlotSel(const SStatScatPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 4;
    // Row 1 is the All group when group rows start at 1, giving the mean the typed samples are
    // compared with.
    m_MeanSpec[0] = MeanLines(kMatMean, "StatMean", "1");
    m_RawSpec =
        Vec("xRaw", kMatXRaw, M_PLN, 0, {M_ROW, page.sSamples, VEC_SAMPLES}, {M_COL, VarText(), VEC_XVARS});
}

// Rows and columns both run over the full variable range, so the correlations form a square; the
// table and matrix flags are only stored here and do not alter the specification.
void CSelStatPlot::SetPlotSel(const SStatCorrPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 5;
    m_CorrSpec =
        Spec("StatCorr", kMatCorr, 3, M_PLN, 1, {M_ROW, VarText(), VEC_XVARS}, {M_COL, VarText(), VEC_XVARS});
    m_bCorrTable = page.bTable;
    m_bCorrMatrix = page.bMatrix;
}

// Returns the choices last confirmed, or the ReInit defaults if no general page has been confirmed
// since.
SStatGenPage CSelStatPlot::GetGenPage() const
{
    SStatGenPage p;
    p.out = CurrentOutcome();
    p.nPlot = m_nGenPlot;
    p.nPlotType = m_nGenPlotType;
    p.groups = m_Gen;
    return p;
}

SStatCompPage CSelStatPlot::GetCompPage() const
{
    return {CurrentOutcome(), m_Comp};
}

void RegisterStatSelRecord()
{
    RegisterSelRecord(ESelRecord::Statistics, [] { return std::make_unique<CSelStatPlot>(); });
}
