#include "plotselect/SelDesigned.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "matrix/Matrix.h"
#include "matrix/MatrixInfo.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"
#include "results/Model.h"
#include "results/Res3DPLSData.h"
#include "results/ResAnOfEffData.h"
#include "results/ResData.h"
#include "results/ResPxxData.h"
#include "store/KestStdFile.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr int32_t ID_XRAW = 1, ID_YRAW = 2, ID_YREF = 4, ID_B = 39, ID_EFFECTS = 67, ID_ANOVATAB = 75;
constexpr int32_t SAMPLE_TYPE_CENTER = 4;

/// Minimum, maximum and mean of column nCol of the first plane over the rows not in keptOut,
/// missing values skipped; all three missing when no value is left.
CVarValueRec ColumnStats(const CMatrix& m, int32_t nCol, const CSet& keptOut, int32_t nVarNo, int32_t nPos)
{
    CVarValueRec r{nVarNo, nPos, fMissing, fMissing, fMissing};
    double sum = 0.0;
    int64_t n = 0;
    for (int32_t row = m.GetStartRow(); row < m.GetStartRow() + m.GetHeight(); ++row) {
        if (keptOut.HasMember(row))
            continue;
        const float v = m.GetValue(nCol, row, m.GetStartPln());
        if (IsMiss(v))
            continue;
        r.f1 = n == 0 ? v : std::min(r.f1, v);
        r.f2 = n == 0 ? v : std::max(r.f2, v);
        sum += v;
        ++n;
    }
    if (n > 0)
        r.f3 = static_cast<float>(sum / static_cast<double>(n));
    return r;
}

uint32_t Bits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

} // namespace

// --- the shared steps ----------------------------------------------------------------------------

bool CSelDesignedBase::StartReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return false;
    // The lists start afresh: a second result does not add its names to the first's.
    m_lXVarNames.clear();
    m_lYVarNames.clear();
    return true;
}

void CSelDesignedBase::TakeXColumns(const CMatrixInfo& view, const CMatrix& m, const CResData* res)
{
    m_nFirstXVar = m.GetStartCol();
    if (res)
        m_nLastMainXVar = m_nFirstXVar + res->GetNumMainXVar() - 1;
    m_nLastXVar = m.GetEndCol();
    m_lXVarNames = ColNameTexts(view);
}

void CSelDesignedBase::TakeYColumns(const CMatrixInfo& view, const CMatrix& m)
{
    m_nFirstYVar = m.GetStartCol();
    m_nLastYVar = m.GetEndCol();
    m_lYVarNames = ColNameTexts(view);
}

// --- analysis of variance ------------------------------------------------------------------------

void CSelVarPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!StartReInit(sName, pRes))
        return;
    if (const auto ref = ResultView(*pRes, ID_YREF)) {
        const SBounds b = RowBounds(ref->GetMatrix());
        TakeRange(b, m_nFirstRefSam, m_nLastRefSam, m_RefSamSet);
    } else {
        m_nFirstRefSam = m_nLastRefSam = 0;
        m_RefSamSet = CSet();
    }
    m_KeepOutRefSamSet = pRes->GetKeepOutRefSamSet();
    m_nFirstXVar = 1;
    m_nLastXVar = pRes->GetNumXVar();
    const auto x = ResultView(*pRes, ID_XRAW);
    if (!VCHECK_EXPR(x != nullptr, "pMIX", "CSelVarPlot::ReInit - null CMatrixInfo XRaw"))
        return;
    m_lXVarNames = ColNameTexts(*x);
    const auto tab = ResultView(*pRes, ID_ANOVATAB);
    if (!VCHECK_EXPR(tab != nullptr, "pMIAnovaTab", "CSelVarPlot::ReInit - null CMatrixInfo AnovaTab"))
        return;
    const SBounds ys = PlnBounds(tab->GetMatrix());
    m_nFirstYVar = ys.nFirst;
    m_nLastYVar = ys.nLast;
    m_lYVarNames = PlnNameTexts(*tab);
    const auto* pEff = dynamic_cast<const CResAnOfEffData*>(pRes);
    m_bMultComp = m_nFTC == FTC_RES_ANALYSIS_OF_EFFECTS && pEff && !pEff->GetIsTwoLevelDesign();
    m_nPlot = 0;
    m_sRefSams.clear();
}

void CSelVarPlot::SetPlotSel(const SVarDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_nPlot = dlg.nPlot;
    m_sRefSams = dlg.sRefSams;
    m_nXVarNo = LeadingNumber(dlg.sXVar);
    m_nYVarNo = LeadingNumber(dlg.sYVar);
    VCHECK_EXPR(m_nPlot == 0 || m_nPlot == 1, "0", "CSelAnalVarPlot::SetPlotSel - bad plot type");
}

SVarDlg CSelVarPlot::GetDialog() const
{
    return {CurrentOutcome(), m_nPlot, NumText(std::max(m_nXVarNo, 1)), NumText(std::max(m_nYVarNo, 1)),
            m_sRefSams};
}

// --- effects -------------------------------------------------------------------------------------

void CSelEffectPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!StartReInit(sName, pRes))
        return;
    m_asEffectNames.clear();
    m_pVarValues.clear();
    auto* pEff = dynamic_cast<CResAnOfEffData*>(pRes);
    if (!VCHECK_EXPR(m_nFTC == FTC_RES_ANALYSIS_OF_EFFECTS && pEff,
                     "pCResData->GetFileTypeCode() == FTC_RES_ANALYSIS_OF_EFFECTS",
                     "CSelEffectPlot::ReInit,1"))
        return;
    VCHECK_EXPR(pEff->GetIsTwoLevelDesign(), "pResAoEData->GetIsTwoLevelDesign()",
                "CSelEffectPlot::ReInit,2");
    const auto eff = ResultView(*pRes, ID_EFFECTS);
    const CMatrix* pEffM = CheckedMatrix(eff.get(), "pMatrixInfo != NULL", "CSelEffectPlot::ReInit,3",
                                         "pMatrix != NULL", "CSelEffectPlot::ReInit,4");
    if (!pEffM)
        return;
    m_asEffectNames = ColNameTexts(*eff);
    TakeRange(RowBounds(*pEffM), m_nFirstYVar, m_nLastYVar, m_YVarSet);
    m_lYVarNames = RowNameTexts(*eff);
    int32_t f = 0, l = 0;
    TakeRange(ColBounds(*pEffM), f, l, m_EffectSet);

    const auto x = ResultView(*pRes, ID_XRAW);
    if (!VCHECK_EXPR(x != nullptr, "pMatrixInfoX != NULL", "CSelEffectPlot::ReInit,4"))
        return;
    const CMatrix& xm = x->GetMatrix();
    TakeXColumns(*x, xm, pRes);

    // Statistics of the main variables only; interaction and square columns stay unfilled.
    const CSet& keptSams = pRes->GetKeepOutSamSet();
    const CSet& keptX = pRes->GetKeepOutXVarSet();
    m_pVarValues.assign(size_t(std::max(xm.GetWidth(), 0)), CVarValueRec{});
    int32_t q = 0;
    for (int32_t v = m_nFirstXVar; v <= std::min(m_nLastMainXVar, m_nLastXVar); ++v) {
        if (keptX.HasMember(v))
            continue;
        m_pVarValues[size_t(v - m_nFirstXVar)] = ColumnStats(xm, v, keptSams, v, q++);
    }

    // The testing method by the methods the result has and its centre samples not kept out.
    int32_t c = 0;
    const CSamPropsList& sams = pRes->GetSamPropsList();
    for (size_t s = 0; s < sams.size(); ++s)
        if (sams[s] && sams[s]->GetSampleType() == SAMPLE_TYPE_CENTER && !keptSams.HasMember(int32_t(s) + 1))
            ++c;
    int32_t m = 0;
    if (pEff->GetValMethodFlag4() && c >= 5)
        m = STM_CENTER;
    else if (pEff->GetValMethodFlag2())
        m = STM_HOIE;
    else if (pEff->GetValMethodFlag5())
        m = STM_REF_CENTER;
    else if (pEff->GetValMethodFlag4())
        m = STM_CENTER;
    else if (pEff->GetValMethodFlag3())
        m = STM_REFERENCE;
    else if (pEff->GetValMethodFlag1())
        m = STM_COSCIND;
    if (!VCHECK_EXPR(m != 0, "No significance testing method calculated!", "CSelEffectPlot::ReInit,6"))
        return;
    m_nOviewMethod = m_nDetailMethod = m_nEffMethod = m;
    m_nEffXVar1 = 1;
    m_nEffXVar2 = 2;
    if (m != STM_COSCIND) {
        m_nDetailPlotType = 0;
        m_bDetailFValues = m_bDetailPValues = false;
        m_bDetailTable = true;
        m_nEffKind = 0;
    } else {
        SetMode(1);
        m_nDetailPlotType = 1;
        m_bDetailFValues = m_bDetailPValues = m_bDetailTable = false;
        m_nEffKind = 1;
    }
}

CVectorSpec CSelEffectPlot::EffectsSpec(const char* sMatrix, int32_t nCode, int32_t nPlane,
                                        const std::string& sYVar) const
{
    return Vec(sMatrix, nCode, M_PLN, nPlane, SDimSel{M_ROW, sYVar, VEC_YVARS},
               SDimSel{M_COL, m_EffectSet.GetIntervalString(), VEC_XVARS2});
}

void CSelEffectPlot::SetPlotSel(const SEffectOviewPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 0;
    m_nOviewMethod = page.nMethod;
}

void CSelEffectPlot::SetPlotSel(const SEffectDetailPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 1;
    m_nDetailYVarNo = LeadingNumber(page.sYVar);
    m_nDetailPlotType = page.nPlotType;
    m_bDetailFValues = page.bFValues;
    m_bDetailPValues = page.bPValues;
    m_bDetailTable = page.bTable;
    m_nDetailMethod = page.nMethod;
    if (page.nPlotType == 0)
        m_nDetailPT = PT_1V;
    else if (page.nPlotType == 1)
        m_nDetailPT = PT_CND;
    else
        VCHECK_EXPR(false, "0", "CSelEffectPlot::SetPlotSel");
    m_DetailPValSpec = EffectsSpec("pValEff", 69, m_nDetailMethod, page.sYVar);
    m_DetailEffectSpec = EffectsSpec("Effects", 67, 0, page.sYVar);
    m_DetailFValSpec = EffectsSpec("FValEff", 68, m_nDetailMethod, page.sYVar);
}

void CSelEffectPlot::SetPlotSel(const SEffectEffectPage& page)
{
    CSelPreDefPlot::SetPlotSel(page.out);
    m_nMode = 2;
    m_nEffXVar1 = page.nXVar1Index + 1;
    m_nEffXVar2 = page.nXVar2Index + 1;
    m_nEffYVarNo = LeadingNumber(page.sYVar);
    m_nEffKind = page.nEffKind;
    m_nEffMethod = page.nMethod;
    if (page.nEffKind == 0)
        m_nEffPT = PT_MAIN_EFF;
    else if (page.nEffKind == 1)
        m_nEffPT = PT_INT_EFF;
    else
        VCHECK_EXPR(false, "0", "CSelEffectPlot::SetPlotSel");
    m_EffEffectSpec = EffectsSpec("Effects", 67, 0, page.sYVar);
}

SEffectDetailPage CSelEffectPlot::GetDetailPage() const
{
    return {CurrentOutcome(),  NumText(std::max(m_nDetailYVarNo, m_nFirstYVar)),
            m_nDetailPlotType, m_bDetailFValues,
            m_bDetailPValues,  m_bDetailTable,
            m_nDetailMethod};
}

SEffectEffectPage CSelEffectPlot::GetEffectPage() const
{
    return {CurrentOutcome(), m_nEffXVar1 - 1, m_nEffXVar2 - 1, NumText(std::max(m_nEffYVarNo, m_nFirstYVar)),
            m_nEffKind,       m_nEffMethod};
}

// --- response surface ----------------------------------------------------------------------------

void CSelRSurfPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!StartReInit(sName, pRes))
        return;
    m_xVarProps.clear();
    m_bDesignVars = pRes->IsXVarDesignLevelVar();

    // The X variables' properties: the designed levelled variables first, then the rest.
    const CVarPropsList& all = pRes->GetXVarPropsList();
    if (m_bDesignVars) {
        for (const auto& p : pRes->GetLVarPropsList())
            if (p && p->GetVarType() == VAR_DESIGNED && p->GetVarLevelType() != VL_REAL_VALUE)
                m_xVarProps.push_back(p.get());
        const size_t c = m_xVarProps.size();
        if (c < all.size()) {
            for (size_t i = c; i < all.size(); ++i)
                m_xVarProps.push_back(all[i].get());
        }
        VCHECK_EXPR(m_xVarProps.size() == all.size(), "m_xVarProps.GetCount() == pCResData->GetNumXVar()",
                    "CSelRSurfPlot::ReInit-3");
    } else {
        for (const auto& p : all)
            m_xVarProps.push_back(p.get());
    }

    const auto x = ResultView(*pRes, ID_XRAW);
    if (!VCHECK_EXPR(x != nullptr, "pMatrixInfoX != NULL", "CSelRSurfPlot::ReInit-4"))
        return;
    const CMatrix& xm = x->GetMatrix();
    TakeXColumns(*x, xm, pRes);
    const auto y = ResultView(*pRes, ID_YRAW);
    if (!VCHECK_EXPR(y != nullptr, "pMatrixInfoY != NULL", "CSelRSurfPlot::ReInit-5"))
        return;
    TakeYColumns(*y, y->GetMatrix());
    m_KeepOutXVarSet = pRes->GetKeepOutXVarSet();
    m_KeepOutYVarSet = pRes->GetKeepOutYVarSet();

    const CSet& keptSams = pRes->GetKeepOutSamSet();
    const size_t nCols = size_t(std::max(xm.GetWidth(), 0));
    m_pVarValues.assign(nCols, CVarValueRec{});
    m_pVarRanges.assign(nCols, CVarValueRec{});
    m_pVarSettings.assign(nCols, CVarNameRec{});
    int32_t q = 0, nProc = 0, nMix = 0;
    for (int32_t i = 0; i <= m_nLastMainXVar - m_nFirstXVar && size_t(i) < nCols; ++i) {
        const int32_t v = m_nFirstXVar + i;
        if (!m_KeepOutXVarSet.HasMember(v))
            m_pVarValues[size_t(i)] = ColumnStats(xm, v, keptSams, v, q++);
        else
            m_pVarValues[size_t(i)] = {v, -1, fMissing, fMissing, fMissing};
        if (!VCHECK_EXPR(size_t(i) < m_xVarProps.size() && m_xVarProps[size_t(i)], "pos != NULL",
                         "CSelRSurfPlot::ReInit-6"))
            break;
        const CVarProps& P = *m_xVarProps[size_t(i)];
        CVarNameRec& set = m_pVarSettings[size_t(i)];
        if (P.GetDataType() == DT_CATEGORY) {
            set.n1 = 1;
            set.n2 = 1;
            const auto& levels = P.GetLevels();
            if (!levels.empty())
                if (const auto* cat = dynamic_cast<const CVarLevelCat*>(levels.front().get()))
                    set.sName = cat->GetTextValue();
        } else {
            if (P.GetDataType() == DT_MIXTURE)
                ++nMix;
            else if (!m_bDesignVars || (P.GetVarType() == VAR_DESIGNED && P.GetDataType() == DT_CONTINUOUS))
                ++nProc;
            set.n1 = -1;
            set.n2 = 0;
            set.nBits = Bits(m_pVarValues[size_t(i)].f3);
        }
        m_pVarRanges[size_t(i)].f1 = m_pVarValues[size_t(i)].f1;
        m_pVarRanges[size_t(i)].f2 = m_pVarValues[size_t(i)].f2;
        m_pVarRanges[size_t(i)].f3 = fMissing;
    }

    const int32_t nUsedX = static_cast<int32_t>(nCols) - m_KeepOutXVarSet.GetSize();
    m_bSurfaceAvailable = (nProc >= 2 || nMix >= 3) && pRes->FindMatrix(ID_B) != nullptr && nUsedX > 1;
    // One entry per response whether or not the surface is available; -1 for a rank not known.
    const size_t nY = size_t(std::max(m_nLastYVar - m_nFirstYVar + 1, 0));
    m_pMSProcVars.assign(nY, CVarIndexRec{-1, -1, -1});
    m_pMSMixVars.assign(nY, CVarIndexRec{-1, -1, -1});
    if (m_bSurfaceAvailable)
        for (size_t k = 0; k < nY; ++k) {
            const int32_t yv = int32_t(k) + 1;
            int32_t* proc[2] = {&m_pMSProcVars[k].n1, &m_pMSProcVars[k].n2};
            for (int32_t r = 1; r <= std::min(nProc, 2); ++r)
                *proc[r - 1] = pRes->GetMSVar(r, yv, true);
            int32_t* mix[3] = {&m_pMSMixVars[k].n1, &m_pMSMixVars[k].n2, &m_pMSMixVars[k].n3};
            for (int32_t r = 1; r <= std::min(nMix, 3); ++r)
                *mix[r - 1] = pRes->GetMSVar(r, yv, false);
        }

    switch (m_nFTC) {
    case FTC_RES_PLS1:
    case FTC_RES_PLS2:
    case FTC_RES_PCR:
        if (const auto* pxx = dynamic_cast<const CResPxxData*>(pRes)) {
            m_bUsesPCs = true;
            m_nNumPCs = pxx->GetModel().GetNumPCs();
            m_nNoPCs = pRes->GetRecommendedPC();
        }
        break;
    case FTC_RES_3DPLS:
        if (auto* p3 = dynamic_cast<CRes3DPLSData*>(pRes)) {
            m_bUsesPCs = true;
            m_nNumPCs = p3->GetModel().GetNumPCs();
            m_nNoPCs = pRes->GetRecommendedPC();
        }
        break;
    default:
        m_bUsesPCs = false;
        break;
    }

    // Mixture means rescaled to the mixture sum; missing means (kept-out variables) are left out,
    // and a total of 0 keeps the means as they are.
    CResMixDesignInfo& mix = pRes->GetMixDesignInfo();
    m_pMLConstraints = &mix.GetConstraints();
    m_fMixSum = mix.GetMixSum();
    double total = 0.0;
    for (size_t i = 0; i < nCols && i < m_xVarProps.size(); ++i)
        if (m_xVarProps[i] && m_xVarProps[i]->GetDataType() == DT_MIXTURE && !IsMiss(m_pVarValues[i].f3))
            total += m_pVarValues[i].f3;
    if (total != 0.0)
        for (size_t i = 0; i < nCols && i < m_xVarProps.size(); ++i)
            if (m_xVarProps[i] && m_xVarProps[i]->GetDataType() == DT_MIXTURE && !IsMiss(m_pVarValues[i].f3))
                m_pVarValues[i].f3 = static_cast<float>(m_pVarValues[i].f3 * m_fMixSum / total);

    m_nSurfaceKind = 0;
    m_bIncTable = true;
    m_nSurfaceType = mix.GetNumMixVars() > 0 ? 0 : 2;
}

void CSelRSurfPlot::SetPlotSel(const SRSurfaceDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_nSurfaceType = dlg.nSurfaceType;
    m_bIncTable = dlg.bIncTable;
    m_nAxis1 = dlg.nAxis1;
    m_nAxis2 = dlg.nAxis2;
    m_nAxis3 = dlg.nAxis3;
    m_nNoPCs = dlg.nNoPCs;
    m_nYVar = SmallestMember(dlg.sYVar);
}

bool CSelRSurfPlot::TakeConfigure(const SRSurfConfigure& c)
{
    if (c.ranges.size() != m_pVarRanges.size() || c.settings.size() != m_pVarSettings.size())
        return false;
    m_pVarRanges = c.ranges;
    m_pVarSettings = c.settings;
    return true;
}

std::array<int32_t, 3> CSelRSurfPlot::DefaultAxes(int32_t nSurfaceType, int32_t nYIndex) const
{
    const auto index = [](int32_t nNumber) { return nNumber >= 1 ? nNumber - 1 : -1; };
    CVarIndexRec mix{-1, -1, -1}, proc{-1, -1, -1};
    if (nYIndex >= 0 && size_t(nYIndex) < m_pMSMixVars.size())
        mix = m_pMSMixVars[size_t(nYIndex)];
    if (nYIndex >= 0 && size_t(nYIndex) < m_pMSProcVars.size())
        proc = m_pMSProcVars[size_t(nYIndex)];
    switch (nSurfaceType) {
    case 0:
        return {index(mix.n1), index(mix.n2), index(mix.n3)};
    case 1:
        return {index(mix.n1), index(proc.n1), -1};
    case 2:
        return {index(proc.n1), index(proc.n2), -1};
    default:
        return {0, 0, 0};
    }
}

SRSurfaceDlg CSelRSurfPlot::GetDialog() const
{
    SRSurfaceDlg d;
    d.out = CurrentOutcome();
    d.out.nPlotFormat = m_bIncTable ? PV_DOUBLE : PV_SINGLE;
    d.out.anPlotId = {53, m_bIncTable ? 50 : 0, 0, 0};
    d.nSurfaceType = m_nSurfaceType;
    d.bIncTable = m_bIncTable;
    const std::array<int32_t, 3> def = DefaultAxes(m_nSurfaceType, m_nYVar - m_nFirstYVar);
    d.nAxis1 = m_nAxis1 >= 0 ? m_nAxis1 : def[0];
    d.nAxis2 = m_nAxis2 >= 0 ? m_nAxis2 : def[1];
    d.nAxis3 = m_nSurfaceType == 0 ? (m_nAxis3 >= 0 ? m_nAxis3 : def[2]) : -1;
    d.nNoPCs = m_bUsesPCs ? m_nNoPCs : 0;
    d.sYVar = NumText(std::max(m_nYVar, m_nFirstYVar));
    return d;
}

// --- design plot ---------------------------------------------------------------------------------

void CSelDesignPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!StartReInit(sName, pRes))
        return;
    m_lXVarProps.clear();
    m_nNumMainXVar = pRes->GetNumMainXVar();
    for (const auto& p : pRes->GetXVarPropsList())
        m_lXVarProps.push_back(p.get());
    const auto x = ResultView(*pRes, ID_XRAW);
    const CMatrix* xm = CheckedMatrix(x.get(), "pMatrixInfoX", "CSelDesignPlot::ReInit - null CMatrixInfo",
                                      "pXRawMatrix", "CSelDesignPlot::ReInit - test code");
    if (!xm)
        return;
    const CSet& keptSams = pRes->GetKeepOutSamSet();
    m_UsedXVarSet = CSet(xm->GetStartCol(), xm->GetEndCol());
    for (int32_t v = xm->GetStartCol(); v <= xm->GetEndCol(); ++v)
        if (pRes->GetKeepOutXVarSet().HasMember(v))
            m_UsedXVarSet.Remove(v);
    const size_t nCols = size_t(std::max(xm->GetWidth(), 0));
    m_pVarValues.assign(nCols, CVarValueRec{});
    m_pVarRanges.assign(nCols, CVarValueRec{});
    m_pVarSettings.assign(nCols, CVarNameRec{});
    for (size_t i = 0; i < nCols; ++i) {
        if (!VCHECK_EXPR(i < m_lXVarProps.size() && m_lXVarProps[i], "pVarProps", "CSelDesignPlot::ReInit"))
            break;
        const CVarProps& P = *m_lXVarProps[i];
        if (P.GetDataType() == DT_CATEGORY) {
            std::string sLevel;
            if (!P.GetLevels().empty())
                if (const auto* cat = dynamic_cast<const CVarLevelCat*>(P.GetLevels().front().get()))
                    sLevel = cat->GetTextValue();
            m_pVarSettings[i] = {1, 1, 0u, sLevel};
        } else if (P.GetDataType() == DT_CONTINUOUS) {
            const CVarValueRec s = ColumnStats(*xm, xm->GetStartCol() + int32_t(i), keptSams, 0, 0);
            m_pVarValues[i].f1 = s.f1;
            m_pVarValues[i].f2 = s.f2;
            m_pVarValues[i].f3 = s.f3;
            m_pVarSettings[i] = {-1, 0, Bits(s.f3), {}};
            m_pVarRanges[i].f1 = s.f1;
            m_pVarRanges[i].f2 = s.f2;
            m_pVarRanges[i].f3 = 0.0f;
        }
    }
    TakeXColumns(*x, *xm);
    const auto y = ResultView(*pRes, ID_YRAW);
    const CMatrix* ym = CheckedMatrix(y.get(), "pMatrixInfoY", "CSelDesignPlot::ReInit - null CMatrixInfo",
                                      "pMatrixY", "CSelDesignPlot::ReInit - null CMatrix");
    if (!ym)
        return;
    TakeYColumns(*y, *ym);
    const int32_t nData = pRes->GetDataSetInfo().GetFileTypeCode();
    VCHECK_EXPR(IsDesignFileType(nData), "::IsDesDataSetFile( nDataType )", "CSelDesignPlot::ReInit");
    m_pAxisVars.assign(size_t(std::max(ym->GetWidth(), 0)), CVarIndexRec{1, 2, 3});
    m_nCubeChoice[0] = 0;
    m_nCubeChoice[1] = 1;
    m_nCubeChoice[2] = 0;
}

void CSelDesignPlot::SetPlotSel(const SDesignPlotDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    const std::array<size_t, 6> from = {0, 5, 4, 1, 2, 3};
    for (size_t k = 0; k < 6; ++k)
        m_nCubeChoice[k] = dlg.anChoice[from[k]];
    const int32_t y = dlg.anChoice[0];
    if (y >= 0 && size_t(y) < m_pAxisVars.size())
        m_pAxisVars[size_t(y)] = {dlg.anChoice[1], dlg.anChoice[2], dlg.anChoice[3]};
}

std::vector<int32_t> CSelDesignPlot::AxisCandidates() const
{
    std::vector<int32_t> out;
    const int32_t nMain = std::min<int32_t>(m_nNumMainXVar, int32_t(m_lXVarProps.size()));
    for (int32_t i = 0; i < nMain; ++i) {
        const CVarProps* p = m_lXVarProps[size_t(i)];
        if (!p || !m_UsedXVarSet.HasMember(m_nFirstXVar + i))
            continue;
        if (p->GetDataType() == DT_CONTINUOUS ||
            (p->GetDataType() == DT_CATEGORY && p->GetLevels().size() == 2))
            out.push_back(i + 1);
    }
    return out;
}

std::array<int32_t, 3> CSelDesignPlot::AxesOf(int32_t nResponse, const std::array<int32_t, 3>& chosen) const
{
    const std::vector<int32_t> cand = AxisCandidates();
    const auto valid = [&](const std::array<int32_t, 3>& a) {
        const auto ok = [&](int32_t v) { return std::find(cand.begin(), cand.end(), v) != cand.end(); };
        if (!ok(a[0]) || !ok(a[1]) || a[0] == a[1])
            return false;
        return a[2] == 0 ? cand.size() < 3 : ok(a[2]) && a[2] != a[0] && a[2] != a[1];
    };
    if (valid(chosen))
        return chosen;
    if (nResponse >= 0 && size_t(nResponse) < m_pAxisVars.size()) {
        const CVarIndexRec& r = m_pAxisVars[size_t(nResponse)];
        if (valid({r.n1, r.n2, r.n3}))
            return {r.n1, r.n2, r.n3};
    }
    std::array<int32_t, 3> a{0, 0, 0};
    for (size_t k = 0; k < 3 && k < cand.size(); ++k)
        a[k] = cand[k];
    return a;
}

SDesignPlotDlg CSelDesignPlot::GetDialog() const
{
    SDesignPlotDlg d;
    d.out = CurrentOutcome();
    const int32_t nY = m_nLastYVar - m_nFirstYVar + 1;
    d.anChoice[0] = nY > 0 ? std::clamp(m_nCubeChoice[0], 0, nY - 1) : 0;
    const std::array<int32_t, 3> axes =
        AxesOf(d.anChoice[0], {m_nCubeChoice[3], m_nCubeChoice[4], m_nCubeChoice[5]});
    d.anChoice[1] = axes[0];
    d.anChoice[2] = axes[1];
    d.anChoice[3] = axes[2];
    d.anChoice[4] = m_nCubeChoice[2] == 1 ? 1 : 0;
    d.anChoice[5] = std::clamp(m_nCubeChoice[1], 0, 6);
    return d;
}

// --- X-Y relation outliers -----------------------------------------------------------------------

void CSelRegOutPlot::ReInit(const std::string& sName, CResData* pRes)
{
    if (!TakeResult(sName, pRes))
        return;
    const auto view = ResultView(*pRes, 30);
    if (!VCHECK_EXPR(view != nullptr, "pMatrixInfo", "CSelRegOutPlot::ReInit - null CMatrixInfo"))
        return;
    const SBounds pcs = RowBounds(view->GetMatrix());
    m_nFirstPC = pcs.nFirst;
    m_nLastPC = pcs.nLast;
    m_nOptimalPC = GetOptimalPC(*pRes);
    int32_t f = 0, l = 0;
    TakeRange(ColBounds(view->GetMatrix()), f, l, m_SamSet);
    m_nPlotKind = 0;
    const int32_t n = m_nLastPC - m_nFirstPC + 1;
    if (n >= 4)
        m_sPCs = IntervalText(m_nFirstPC, m_nFirstPC + 3);
    else if (n >= 2)
        m_sPCs = IntervalText(m_nFirstPC, m_nFirstPC + 1);
    else
        m_sPCs = NumText(m_nFirstPC);
}

void CSelRegOutPlot::SetPlotSel(const SRegOutDlg& dlg)
{
    CSelPreDefPlot::SetPlotSel(dlg.out);
    m_nPlotKind = dlg.nPlotKind;
    m_sPCs = dlg.sPCs;
    const std::string sSams = m_SamSet.GetIntervalString();
    auto build = [&](size_t k, const std::string& sPC) {
        const SDimSel pc{M_ROW, sPC, VEC_PCS}, sam{M_COL, sSams, VEC_SAMPLES};
        m_TSpec[k] = Vec("Tai", 30, M_PLN, 0, pc, sam);
        m_USpec[k] = Vec("Uai", 31, M_PLN, 0, pc, sam);
    };
    if (m_nPlotKind == 0) {
        // One pane shows one component: the smallest of the text.
        const CSet pcs = CSet::IsValid(std::string_view(m_sPCs)) ? CSet(m_sPCs) : CSet();
        build(0, pcs.IsEmpty() ? m_sPCs : NumText(pcs.GetMin()));
    } else if (m_nPlotKind == 1 || m_nPlotKind == 2) {
        CSet left(m_sPCs);
        const size_t n = m_nPlotKind == 1 ? 2 : 4;
        for (size_t k = 0; k < n && !left.IsEmpty(); ++k) {
            const int32_t c = left.GetMin();
            left.Remove(c);
            build(k, NumText(c));
        }
    } else {
        VCHECK_EXPR(false, "0", "CSelRegOutPlot::SetPlotSel - bad plot type");
    }
}

void RegisterDesignSelRecords()
{
    RegisterSelRecord(ESelRecord::RegOutliers, [] { return std::make_unique<CSelRegOutPlot>(); });
    RegisterSelRecord(ESelRecord::Anova, [] { return std::make_unique<CSelVarPlot>(); });
    RegisterSelRecord(ESelRecord::Effects, [] { return std::make_unique<CSelEffectPlot>(); });
    RegisterSelRecord(ESelRecord::ResponseSurface, [] { return std::make_unique<CSelRSurfPlot>(); });
    RegisterSelRecord(ESelRecord::Design, [] { return std::make_unique<CSelDesignPlot>(); });
}
