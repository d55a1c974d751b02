// A pane's titles, sample groups and marker names, marking, bi-plot scaling, draw-object
// conversion and printed-table pages.

#include "base/Assert.h"
#include "base/Codes.h"
#include "base/MissingValue.h"
#include "datatable/RawData.h"
#include "kernels/GuardedMath.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/PlotVector.h"
#include "plotting/SampleGrouping.h"
#include "plotting/SubView.h"
#include "results/ResData.h"
#include "sets/Set.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Holds the one updater shared by all panes. The local static is built on the first call, so it
// can be used during start-up of other statics, and it stays empty until SetSiblingUpdater fills
// it.
std::function<void(CSubView&, int32_t, const std::string*)>& SiblingUpdater()
{
    static std::function<void(CSubView&, int32_t, const std::string*)> f;
    return f;
}

/// Replaces the first occurrence of `from` in s.
void ReplaceFirst(std::string& s, const std::string& from, const std::string& to)
{
    const size_t k = s.find(from);
    if (k != std::string::npos)
        s.replace(k, from.size(), to);
}

} // namespace

// Replaces the updater for every pane at once; an empty function switches UpdateSiblings off.
void CSubView::SetSiblingUpdater(std::function<void(CSubView&, int32_t, const std::string*)> f)
{
    SiblingUpdater() = std::move(f);
}

// --- titles ---

void CSubView::ReplaceInTitles(const std::string& from, const std::string& to)
{
    // A word replaced by nothing takes one blank beside it along, so that no two blanks remain.
    auto replace = [&](std::string& s) {
        if (to.empty()) {
            const size_t at = s.find(from);
            if (at != std::string::npos) {
                const bool bBlankAfter = at + from.size() < s.size() && s[at + from.size()] == ' ';
                const bool bBlankBefore = at > 0 && s[at - 1] == ' ';
                // The blank after the word is preferred, then the one before. In "Residual
                // Calibration Variance" 12 characters go from position 9, leaving "Residual
                // Variance"; in "Variance Calibration" 12 go from position 8, leaving "Variance".
                // Without a blank on either side just the word goes.
                s.erase(bBlankAfter || !bBlankBefore ? at : at - 1,
                        from.size() + (bBlankAfter || bBlankBefore ? 1 : 0));
            }
            return;
        }
        ReplaceFirst(s, from, to);
    };
    for (std::string& s : m_State.m_asAxisTitle)
        replace(s);
    replace(m_State.m_sTitle);
}

// Builds the titles in stages: the document's predefined texts, then whole-title overrides for
// certain plot ids, then replacement of words and of the "[XY]" placeholder. The overrides may
// contain "[XY]" themselves, so they have to come before the replacement. m_pDocData must be set.
void CSubView::SetupPredefinedHeader()
{
    CSubViewState& s = m_State;
    const int32_t id = s.m_ePlotID;
    const int32_t ftc = ResultFTC();
    m_pDocData->GetPlotHeaderPD(id, s.m_sTitle, s.m_asAxisTitle.data());
    if (ftc == FTC_RES_PCR && id == 70)
        s.m_sTitle = "[XY]-loadings";
    const bool bX = m_SubOpt.Get_bXVariables(), bY = m_SubOpt.Get_bYVariables();
    if (ftc == FTC_RES_3DPLS) {
        const bool bTogether = m_AllowedCommands.Has(CMD_SOURCE_XY_TOGETHER);
        if (s.m_bPriXVar && s.m_bSecXVar && id == 72)
            s.m_sTitle = "X1-loading Weights and X2-loading Weights";
        else if (id == 7 && !bY)
            s.m_sTitle = "[XY]-loading Weights";
        else if (!bTogether && !bY && id == 5)
            s.m_sTitle = "[XY]-loading Weights";
        else if (!bTogether && bY && id == 70)
            s.m_sTitle = "[XY]-loadings";
    }
    // With both options on, the word is dropped because it would fit only one of the curves; with
    // validation alone it is exchanged. Otherwise "Calibration" stays.
    const bool bCal = m_SubOpt.Get_bCalibration(), bVal = m_SubOpt.Get_bValidation();
    if (bCal && bVal)
        ReplaceInTitles("Calibration", "");
    else if (bVal)
        ReplaceInTitles("Calibration", "Validation");
    if (ftc != FTC_RES_MCR && m_SubOpt.Get_nVariance() == 1)
        ReplaceInTitles("Residual", "Explained");
    if (ftc == FTC_RES_3DPLS) {
        const int32_t m = m_SubOpt.Get_nXVarMode();
        auto pick = [m](const char* s1, const char* s2, const char* sOther) {
            return std::string(m == 1 ? s1 : m == 2 ? s2 : sOther);
        };
        if (bX && bY) {
            const std::string axis = m == 0 ? "Y" : pick("X1 and Y", "X2 and Y", "X and Y");
            for (std::string& a : s.m_asAxisTitle)
                ReplaceFirst(a, "[XY]", axis);
            if (m == 1 || m == 2)
                ReplaceFirst(s.m_sTitle, "X", m == 1 ? "X1" : "X2");
            else
                ReplaceFirst(s.m_sTitle, "[XY]", m == 0 ? "Y" : "X and Y");
        } else if (bX) {
            ReplaceInTitles("[XY]", pick("X1", "X2", "X"));
        } else if (bY) {
            ReplaceInTitles("[XY]", pick("X1", "X2", "Y"));
        }
        // Three-way PLS results end here, so the correlation-loading titles below are not applied
        // to them.
        return;
    }
    // The hyphen after the placeholder belongs to the text: "[XY]-loadings" becomes "X- and
    // Y-loadings" with both options on and "X-loadings" with X alone.
    if (bX && bY)
        ReplaceInTitles("[XY]", "X- and Y");
    else if (bX)
        ReplaceInTitles("[XY]", "X");
    else if (bY)
        ReplaceInTitles("[XY]", "Y");
    // Comes last because it overwrites the finished main title; the axis titles stay as they are.
    if (s.m_bShowCorrLoadings) {
        if (id == 6)
            s.m_sTitle = "Correlation Loadings (X)";
        else if (id == 7)
            s.m_sTitle = "Correlation Loadings (Y)";
        else if (id == 8)
            s.m_sTitle = "Correlation Loadings (X and Y)";
    }
}

// Sets the main title and the three axis titles from the document type, the plot id and the
// current plot type, then fetches the header code. For result documents the predefined texts come
// first and are refined with names taken from the first plot. The id pidUNDEFINED gets general
// titles by plot type at the end, which override what was set before.
void CSubView::SetupPlotHeader()
{
    CSubViewState& s = m_State;
    const int32_t id = s.m_ePlotID;
    const CPlot* pFirst = HasPlot() ? m_PlotList.front() : nullptr;
    if (IsResultDoc()) {
        // These documents bring complete titles and a header text of their own, so none of the
        // refinements below apply.
        if (m_pDocData->m_bPlotRS) {
            m_pDocData->GetPlotHeaderRS(id, s.m_sTitle, s.m_asAxisTitle.data());
            FetchHeaderCode();
            s.m_sHeaderText = m_pDocData->GetHeaderRS();
            return;
        }
        SetupPredefinedHeader();
        const int32_t ftc = ResultFTC();
        if (ftc == FTC_RES_3DPREDICTION && id == 18) {
            if (m_nCurPlotType == PT_MAT) {
                s.m_asAxisTitle[0] = "X2-variables";
                s.m_asAxisTitle[1] = "X1-variables";
                s.m_sTitle = "Matrix Plot";
            } else if (m_nCurPlotType == PT_1V) {
                s.m_asAxisTitle[1] = IsXVarMode1() ? "X1-Residuals" : "X2-Residuals";
            }
        } else if (ftc == FTC_RES_3DPREDICTION && id == 30 && m_nCurPlotType == PT_1V) {
            s.m_asAxisTitle[1] = "Leverage";
        }
        for (int32_t a = 0; a < 3 && pFirst; ++a) {
            std::string& t = s.m_asAxisTitle[static_cast<size_t>(a)];
            // The whole axis title is compared, so a title already completed to "PC1" would not
            // match again. With component index 2 the title "PC" becomes "PC2"; a negative index
            // leaves it bare. The index a counts from 0, the plot's vectors from 1.
            if (t == "PC") {
                VCHECK_EXPR(m_pDocData->HasPCs(), "HasPCs()", "CSubView::SetupPlotHeader");
                const int32_t pc = pFirst->GetIndexPC(a + 1);
                if (pc >= 0)
                    t += std::to_string(pc);
            } else if (t == "X1-variable" || t == "X2-variable" || t == "X-variable") {
                pFirst->GetSelXVarName(t, a + 1);
            } else if (t == "Y-variable") {
                pFirst->GetSelYVarName(t, a + 1);
            } else if (t == "Sample") {
                pFirst->GetSelSamName(t, a + 1);
            }
        }
        // Appends the model names after the loop above, since a title extended earlier would no
        // longer match the placeholders there.
        if (id == 56 && pFirst) {
            std::string m1, m2;
            pFirst->GetSelModelName(m1, 1);
            pFirst->GetSelModelName(m2, 2);
            s.m_asAxisTitle[0] += " " + m1;
            s.m_asAxisTitle[1] += " " + m2;
        } else if (id == 77 && pFirst) {
            s.m_asAxisTitle[0] = "Scores (PC " + std::to_string(pFirst->GetIndexPC(1)) + ")";
        } else if ((id == 32 || id == 33) && m_pCurPlot) {
            // The matrix behind the current plot's first vector decides between the two
            // coefficient names, not the plot id.
            const std::string t = m_pCurPlot->GetVectorSpec(1).MatrixName == "BW"
                                      ? "Regression Coefficients (BW)"
                                      : "Regression Coefficients (B)";
            const bool b3 = ftc == FTC_RES_3DPLS;
            if (b3) {
                const int32_t m = m_SubOpt.Get_nXVarMode();
                if (m == 1)
                    s.m_asAxisTitle[0] = "X1-Variables";
                else if (m == 2)
                    s.m_asAxisTitle[0] = "X2-Variables";
                else if (m == 3) {
                    s.m_asAxisTitle[0] = "X2-variables";
                    s.m_asAxisTitle[1] = "X1-variables";
                }
            }
            // Runs after the mode-dependent axis names and replaces them for line plots. The
            // coefficient name then stands on the second axis, and for three-way PLS the main
            // title is emptied.
            if (m_nCurPlotType == PT_1V) {
                s.m_asAxisTitle[0] = "X-Variables";
                s.m_asAxisTitle[1] = t;
                if (b3)
                    s.m_sTitle.clear();
            } else if (!b3 || m_nCurPlotType == PT_MAT) {
                s.m_sTitle = t;
            }
        } else if (id == 16) {
            if (m_SubOpt.Get_nXVarMode() == 1) {
                s.m_asAxisTitle[0] = "X2-Variables";
                s.m_asAxisTitle[1] = "Samples";
            } else if (m_SubOpt.Get_nXVarMode() == 2) {
                s.m_asAxisTitle[0] = "X1-Variables";
                s.m_asAxisTitle[1] = "Samples";
            }
        }
    } else if (GetNoOfPlots() != 1) {
        s.m_sTitle.clear();
        s.m_asAxisTitle = {};
    }
    if (id == pidUNDEFINED && pFirst) {
        switch (m_nCurPlotType) {
        case PT_2V:
            s.m_sTitle = "2D Scatter Plot";
            pFirst->GetSelectName(s.m_asAxisTitle[0], 0);
            pFirst->GetSelectName(s.m_asAxisTitle[1], 1);
            s.m_asAxisTitle[2].clear();
            break;
        case PT_1V:
            s.m_sTitle.clear();
            s.m_asAxisTitle = {HasSamplePlot() ? "Samples" : "Variables", "", ""};
            break;
        case PT_HIS:
            s.m_sTitle = "Histogram Plot";
            s.m_asAxisTitle = {"", "No.Of Elements", ""};
            break;
        case PT_CND:
            s.m_sTitle = "Normal Probability Plot";
            s.m_asAxisTitle = {};
            break;
        case PT_MAT:
            s.m_sTitle = "Matrix Plot";
            s.m_asAxisTitle = {};
            break;
        case PT_3V:
            s.m_sTitle = "3D Scatter Plot";
            s.m_asAxisTitle = {};
            break;
        default:
            break;
        }
    }
    FetchHeaderCode();
}

// Refreshes the header code for the current plot id. Without a document, or for a predefined
// document whose look-up has no such id, the old code stays.
void CSubView::FetchHeaderCode()
{
    if (!m_pDocData)
        return;
    const int32_t id = m_State.m_ePlotID;
    // A plot that is no predefined one has no look-up entry.
    if (m_pDocData->GetDocType() == PM_PREDEFINED && !m_pDocData->m_PlotLookUp.Find(id))
        return;
    // n starts from the present code, so the old value survives if the look-up does not set it.
    int32_t n = m_State.m_nHeaderCode;
    m_pDocData->GetPlotIDType(id, n);
    m_State.m_nHeaderCode = n;
}

// --- sample groups ---

void CSubView::AllocSamGrArrays()
{
    // Index 0 puts each sample into the first group, unlike the -1 used in PrepareSampleGroups,
    // which GetSamGrName turns into an empty name.
    const size_t n = static_cast<size_t>(DocSampleCount());
    m_State.m_SamGrIndex.assign(n, 0);
    m_State.m_SamGrValues.assign(n, fMissing);
}

// Fills the per-sample group and marker data from the result data or the raw table, whichever the
// document type offers. Nothing changes when grouping is off or no data is there, so earlier
// arrays then stay. Groups and markers are independent: the marker part runs even if the group
// part has failed.
void CSubView::PrepareSampleGroups()
{
    CSubOpt& o = m_SubOpt;
    CResData* pRes = m_pDocData && IsResultDoc() ? m_pDocData->ResData() : nullptr;
    CRawData* pTable = m_pDocData && !IsResultDoc() ? m_pDocData->RawData() : nullptr;
    if (!o.Get_bSGEnable() || (!pRes && !pTable))
        return;
    CSubViewState& s = m_State;
    const auto n = static_cast<size_t>(DocSampleCount());
    const auto values = [&](int32_t nKind, int32_t nVar, std::vector<float>& af, std::vector<std::string>& as,
                            bool& bCat) {
        return pRes ? MakeValOfVarNames(nKind, nVar, af, as, bCat, *pRes)
                    : MakeValOfVarNames(nKind, nVar, af, as, bCat, *pTable);
    };
    const int32_t mode = o.Get_nSGGroupBy();
    if (mode == SG_DESIGN || mode == SG_VALOFVAR) {
        // Every sample starts without group and without value, so samples that the source does not
        // cover keep -1 and fMissing.
        s.m_SamGrIndex.assign(n, -1);
        s.m_SamGrValues.assign(n, fMissing);
        s.m_SamGrNames.clear();
        s.m_nGroupFlag = 0;
        if (mode == SG_DESIGN && pRes) {
            std::vector<int32_t> groups;
            MakeDesignGroups(o.Get_SGGroupVars(), groups, s.m_SamGrNames, *pRes);
            // The smaller of both sizes is copied: with 10 samples and 8 group entries the last
            // two samples stay at -1.
            std::copy_n(groups.begin(), std::min(n, groups.size()), s.m_SamGrIndex.begin());
        } else if (mode == SG_VALOFVAR) {
            std::vector<float> af;
            bool bCat = false;
            if (values(o.Get_SGValOfVarGroupKind(), o.Get_SGValOfVarGroupNumber(), af, s.m_SamGrNames,
                       bCat)) {
                std::copy_n(af.begin(), std::min(n, af.size()), s.m_SamGrValues.begin());
                // Flag 1 stands for a category variable; GetValOfVarLimits gives limits only while
                // the flag is 0.
                s.m_nGroupFlag = bCat ? 1 : 0;
            } else {
                // Without readable values there is nothing to group by, so grouping is switched
                // off in the pane's options and a later call returns at once.
                o.Set_bSGEnable(false);
            }
        }
    }
    if (o.Get_nSGMarkerLayout() == ML_VALUE_OF_VAR) {
        // Markers need the names alone; the numeric values are dropped.
        std::vector<float> scratch;
        bool bCat = false;
        if (!values(o.Get_SGValOfVarMarkerKind(), o.Get_SGValOfVarMarkerNumber(), scratch, s.m_MarkerNames,
                    bCat))
            s.m_MarkerNames.clear();
        s.m_nMarkerFlag = bCat ? 1 : 0;
    }
}

// An index out of range yields 0, which is the first group and not the "no group" value -1.
int32_t CSubView::GetSamGrIndex(int32_t i) const
{
    if (!VCHECK_EXPR(i >= 0 && static_cast<size_t>(i) < m_State.m_SamGrIndex.size(),
                     "i >= 0 && i < GetNumSam()", "CSubView::GetSamGrIndex"))
        return 0;
    return m_State.m_SamGrIndex[static_cast<size_t>(i)];
}

// In mode 4, i is a sample: if sample 7 has group index 2, the third name is returned. In mode 5,
// i is already the position in the name list. Any other mode fails the check and goes on with
// position 0. A negative position gives an empty name without a failed check.
std::string CSubView::GetSamGrName(int32_t i) const
{
    int32_t g = 0;
    const int32_t mode = m_SubOpt.Get_nSGGroupBy();
    if (mode == 4)
        g = GetSamGrIndex(i);
    else if (mode == 5)
        g = i;
    else
        VCHECK_EXPR(false, "FALSE", "CSubView::GetSamGrName 1");
    if (g < 0)
        return {};
    if (!VCHECK_EXPR(static_cast<size_t>(g) < m_State.m_SamGrNames.size(), "g < m_SamGrNames.GetCount()",
                     "CSubView::GetSamGrName 2"))
        return {};
    return m_State.m_SamGrNames[static_cast<size_t>(g)];
}

// PrepareSampleGroups empties the name list when the marker variable cannot be read; every index
// then fails the range check here and gives an empty name.
std::string CSubView::GetMarkerName(int32_t i) const
{
    if (!VCHECK_EXPR(m_SubOpt.Get_nSGMarkerLayout() == ML_VALUE_OF_VAR, "ML_VALUE_OF_VAR",
                     "CSubView::GetMarkerName 1"))
        return {};
    if (!VCHECK_EXPR(i >= 0 && static_cast<size_t>(i) < m_State.m_MarkerNames.size(),
                     "i < m_MarkerNames.GetCount()", "CSubView::GetMarkerName 2"))
        return {};
    return m_State.m_MarkerNames[static_cast<size_t>(i)];
}

float CSubView::GetSamGrValue(int32_t i) const
{
    const bool bOk = i >= 0 && static_cast<size_t>(i) < m_State.m_SamGrValues.size();
    if (!VCHECK_EXPR(bOk, "i < GetNumSam()",
                     IsResultDoc() ? "CSubView::GetSamGrValue" : "CSubView::GetSamGrValue:1"))
        return fMissing;
    return m_State.m_SamGrValues[static_cast<size_t>(i)];
}

// Finds the smallest and largest present value for grouping by a continuous variable. Either
// pointer may be null. When a precondition fails, the outputs are left untouched; when every value
// is missing, both receive fMissing and the result is false.
bool CSubView::GetValOfVarLimits(float* pMin, float* pMax)
{
    if (m_SubOpt.Get_nSGGroupBy() != 5 || !m_SubOpt.Get_bSGEnable() || m_State.m_nGroupFlag != 0)
        return false;
    if (!VCHECK_EXPR(!m_State.m_SamGrValues.empty(), "m_pSamGrValues != NULL", "CSubView::GetValOfVarLimits"))
        return false;
    float lo = fMissing, hi = fMissing;
    for (float v : m_State.m_SamGrValues) {
        if (IsMiss(v))
            continue;
        // The first present value sets both limits: missing, 3, 1 gives lo = 3 and hi = 3, then lo
        // = 1.
        lo = IsMiss(lo) ? v : std::min(lo, v);
        hi = IsMiss(hi) ? v : std::max(hi, v);
    }
    if (pMin)
        *pMin = lo;
    if (pMax)
        *pMax = hi;
    if (IsMiss(lo) || IsMiss(hi)) {
        // Leaves mode 5, so the next call stops at the first test and does not search the values
        // again.
        m_SubOpt.Set_nSGGroupBy(1);
        return false;
    }
    return true;
}

// --- marking ---

bool CSubView::UpdateMarking(const CSet& marked, const CSet& unmarked, bool bSampleOriented,
                             bool bVarOriented)
{
    // The return value tells whether the marking applies to this pane, not whether a record has
    // changed: it is true even if no element belongs to either set.
    if (!IsAllowed(CMD_MARK) || !HasPlot())
        return false;
    const CPlot* pFirst = m_PlotList.front();
    if (bSampleOriented) {
        VCHECK_EXPR(!bVarOriented, "!bVarOriented", "CSubView::UpdateMarking 1");
        if (!pFirst->IsSampleOriented())
            return false;
    } else if (!bVarOriented || !(pFirst->IsXVarOriented() || pFirst->IsYVarOriented())) {
        return false;
    }
    // The list has no access by number, so its pointers are copied to look plots up by m_nPlotNo -
    // 1.
    std::vector<const CPlot*> plots(m_PlotList.begin(), m_PlotList.end());
    for (const auto& slot : m_State.m_BrowserList) {
        CBrowserInfo* rec = slot.Raw();
        if (!rec || rec->m_bHidden)
            continue;
        // A plot number below 1 ends the whole update; records handled before it keep their new
        // marks.
        if (rec->m_nPlotNo < 1)
            return false;
        if (m_State.m_ePlotID == 82 && rec->m_nPlotNo != 1)
            continue;
        int32_t n = rec->m_nElement;
        const size_t k = static_cast<size_t>(rec->m_nPlotNo - 1);
        // Y-variables are numbered behind the X-variables in the sets: with 10 X-variables,
        // element 3 of a Y plot is looked up as 13.
        if (k < plots.size() && plots[k]->IsYVarOriented() && m_pDocData)
            n += m_pDocData->m_nNumXVar;
        // An element in both sets ends up marked, and one in neither keeps its state.
        if (marked.HasMember(n))
            rec->m_bMarked = true;
        else if (unmarked.HasMember(n))
            rec->m_bMarked = false;
    }
    return true;
}

// Passes a change on to the other panes through the installed updater. It does nothing without a
// document, while m_bUpdateSiblings is off, or with no updater installed; kind 3 is further
// limited to result documents.
void CSubView::UpdateSiblings(int32_t nKind, const std::string* pText)
{
    if (!m_pDocData || !m_State.m_bUpdateSiblings)
        return;
    if (nKind == 3 && !VCHECK_EXPR(IsResultDoc(), "IsResultDoc()", "CSubView::UpdateSiblings"))
        return;
    if (SiblingUpdater())
        SiblingUpdater()(*this, nKind, pText);
}

// --- bi-plot ---

namespace {

/// The largest absolute value of the present entries; 0 when none is present.
float MaxAbs(const CFloatArray& a)
{
    float m = 0.0f;
    const float* p = a.GetBuffer();
    for (int64_t i = 0; p && i < a.GetNumElements(); ++i)
        if (!IsMiss(p[i]))
            m = std::max(m, std::fabs(p[i]));
    return m;
}

// Missing entries are skipped, because scaling the missing-value code would turn it into an
// ordinary number. A factor that is infinite or not a number leaves the array unchanged.
void Multiply(CFloatArray& a, float f)
{
    float* p = a.GetBuffer();
    if (!std::isfinite(f))
        return;
    for (int64_t i = 0; p && i < a.GetNumElements(); ++i)
        if (!IsMiss(p[i]))
            p[i] *= f;
}

} // namespace

// Scales scores and loadings in place so that both fit one plot from -1 to 1. Each score vector is
// divided by its own largest absolute value; the loadings share one stretch, so that their two
// axes keep the same proportion to each other as those of the scores.
void CSubView::ScaleBiPlot(CFloatArray& t0, CFloatArray& t1, CFloatArray& p0, CFloatArray& p1)
{
    // A vector without a non-zero present value has nothing to scale by: it stays as it is, and
    // the loadings are scaled by the factors that can be formed.
    const float a0 = MaxAbs(t0), a1 = MaxAbs(t1), b0 = MaxAbs(p0), b1 = MaxAbs(p1);
    if (a0 > 0.0f)
        Multiply(t0, 1.0f / a0);
    if (a1 > 0.0f)
        Multiply(t1, 1.0f / a1);
    if (a0 <= 0.0f || a1 <= 0.0f || b0 <= 0.0f || b1 <= 0.0f) {
        if (b0 > 0.0f)
            Multiply(p0, 1.0f / b0);
        if (b1 > 0.0f)
            Multiply(p1, 1.0f / b1);
        return;
    }
    // The shared stretch is the smaller of a0/b0 and a1/b1, so neither loading vector passes 1.
    // With a0 = 4, a1 = 2 and b0 = b1 = 0.5 the ratios are 8 and 4; the first branch multiplies p0
    // by 1 and p1 by 2, giving largest values of 0.5 and 1. Taking the larger ratio would bring p0
    // to 1 but p1 to 2.
    if (a0 / a1 > b0 / b1) {
        Multiply(p0, a1 / (a0 * b1));
        Multiply(p1, 1.0f / b1);
    } else {
        Multiply(p0, 1.0f / b0);
        Multiply(p1, a0 / (a1 * b0));
    }
}

// --- draw-object conversion ---

void CSubView::SetConvertionFactors()
{
    if (!m_State.m_bGraphic)
        return;
    CSubViewState& s = m_State;
    const auto& df = s.m_DataFrame; // left, top, right, bottom
    int32_t ok = 0;
    // Device units per data unit: a frame from 100 to 500 over data from 0 to 10 gives 40. If the
    // division fails, the former factor is kept.
    const double fx = SAFEDIVIDEDBL(static_cast<double>(s.m_rcFrame.right - s.m_rcFrame.left),
                                    static_cast<double>(df[2]) - df[0], ok);
    if (VCHECK_EXPR(ok != 0, "divide", "CSubView::SetConvertionFactors() 1"))
        s.m_fConvFactor[0] = static_cast<float>(fx);
    // Device rows grow downwards, so the factor is usually negative: top 50 and bottom 250 over
    // data from 10 down to 0 give -20.
    const double fy = SAFEDIVIDEDBL(static_cast<double>(s.m_rcFrame.top - s.m_rcFrame.bottom),
                                    static_cast<double>(df[1]) - df[3], ok);
    if (VCHECK_EXPR(ok != 0, "divide", "CSubView::SetConvertionFactors() 2"))
        s.m_fConvFactor[1] = static_cast<float>(fy);
    // Both origins are the same top left corner, once in data and once in device units, so they
    // must be set together.
    s.m_fDataOrigin = {df[0], df[1]};
    s.m_nDevOrigin = {s.m_rcFrame.left, s.m_rcFrame.top};
}

// --- printed pages ---

int32_t CSubView::PagesFor(int32_t nRows, int32_t nCols, int32_t nLines, int32_t nColsPerPage)
{
    // A page without room for a table row or column below its header holds the table on one page.
    const int32_t rpp = nLines - 2, cpp = nColsPerPage - 1;
    if (rpp < 1 || cpp < 1 || nRows < 1 || nCols < 1)
        return 1;
    // Both quotients are rounded up. 50 rows and 12 columns on pages of 42 lines and 6 columns
    // leave room for 40 by 5, so 2 times 3 gives 6 pages.
    return ((nRows - 1) / rpp + 1) * ((nCols - 1) / cpp + 1);
}

// Graphic panes and the special numeric types take the count from their first plot. For other
// tables it is worked out here and kept in m_anPrintFigures, which the first path does not touch.
// A pane without plots counts as one page.
int32_t CSubView::GetNoOfPages(int32_t nLines, int32_t nCols)
{
    const bool bNumType = (m_nCurPlotType >= PT_NUM_ANOVA && m_nCurPlotType <= PT_NUM_CLASS) ||
                          m_nCurPlotType == PT_NUM_CROSSCORR;
    if (!HasPlot())
        return 1;
    if (bNumType || m_State.m_bGraphic)
        return m_PlotList.front()->GetNoOfPages();
    VCHECK_EXPR(!m_State.m_bGraphic, "IsNumerical()", "CSubView::GetNoOfPages 1");
    VCHECK_EXPR(m_pNumLayout != nullptr, "m_pNumLayout != NULL", "CSubView::GetNoOfPages 2");
    int32_t rows = 0, cols = 0;
    if (m_nCurPlotType == PT_MAT) {
        const auto* p = dynamic_cast<const C2DMatrixPlot*>(m_PlotList.front());
        // If the first plot is no matrix plot, the sizes are 0 and PagesFor answers with one page.
        rows = p ? p->m_nNoOfRows : 0;
        cols = p ? p->m_nNoOfCols : 0;
    } else {
        // The plots stand side by side, each with as many columns as its type has vectors.
        cols = NoOfVectors(m_nCurPlotType) * GetNoOfPlots();
        // The rows cover the joint index range of the plots: ranges 1 to 20 and 5 to 30 give 30
        // rows.
        int32_t lo = INT32_MAX, hi = INT32_MIN;
        for (const CPlot* p : m_PlotList) {
            lo = std::min(lo, static_cast<int32_t>(std::lround(p->m_fFirstSetIdx)));
            hi = std::max(hi, static_cast<int32_t>(std::lround(p->m_fLastSetIdx)));
        }
        rows = hi - lo + 1;
    }
    // Rows per page, columns per page and total pages. The first two repeat the header allowance
    // of PagesFor and must change along with it; they are at least 1 even on a page too small for
    // the table.
    m_anPrintFigures = {std::max(1, nLines - 2), std::max(1, nCols - 1), PagesFor(rows, cols, nLines, nCols)};
    return m_anPrintFigures[2];
}

// --- axis types ---

void CSubView::SetAxisTypes(int32_t x, int32_t y, int32_t z)
{
    m_State.m_nAxisType = {x, y, z};
}

// An axis number outside 0 to 2 is ignored here, and GetAxisType answers 0 for it.
void CSubView::SetAxisType(int32_t nAx, int32_t n)
{
    if (nAx >= 0 && nAx <= 2)
        m_State.m_nAxisType[static_cast<size_t>(nAx)] = n;
}

int32_t CSubView::GetAxisType(int32_t nAx) const
{
    return nAx >= 0 && nAx <= 2 ? m_State.m_nAxisType[static_cast<size_t>(nAx)] : 0;
}

// Reads two score and two loading vectors, scales them together, hands them to the document and
// plots in two passes.
void CSubView::DoBiPlot(const CVectorSpec& s1, const CVectorSpec& s2, const CVectorSpec& l1,
                        const CVectorSpec& l2, IViewerDocument& doc)
{
    if (!m_pDocData)
        return;
    const CVectorSpec* specs[4] = {&s1, &s2, &l1, &l2};
    static const char* const kTags[8] = {
        "CSubView::DoBiPlot 1", "CSubView::DoBiPlot 2", "CSubView::DoBiPlot 3", "CSubView::DoBiPlot 4",
        "CSubView::DoBiPlot 5", "CSubView::DoBiPlot 6", "CSubView::DoBiPlot 7", "CSubView::DoBiPlot 8"};
    std::array<std::unique_ptr<CPlotVector>, 4> v;
    // All four vectors are read before the document is changed, so a failed read leaves it as it
    // was and the vectors read so far are freed.
    for (size_t k = 0; k < 4; ++k) {
        v[k] = std::make_unique<CPlotVector>(*specs[k]);
        if (!VCHECK_EXPR(v[k]->ReadVector(m_pDocData->FileData()), "ReadVector", kTags[2 * k + 1]))
            return;
    }
    std::array<CFloatArray, 4> a;
    for (size_t k = 0; k < 4; ++k)
        a[k] = v[k]->GetData();
    ScaleBiPlot(a[0], a[1], a[2], a[3]);
    for (size_t k = 0; k < 4; ++k)
        v[k]->SetData(a[k]);
    // After release the unique pointers no longer free the vectors; the raw pointers go straight
    // to the document.
    CPlotVector* pScores[2] = {v[0].release(), v[1].release()};
    CPlotVector* pLoadings[2] = {v[2].release(), v[3].release()};
    m_pDocData->SetBiPlotVectors(pScores, pLoadings);
    // The state must be set before its DoPlot call, as it tells the two passes apart. Scaling
    // waits until both are done.
    m_pDocData->SetBiPlotState(1);
    DoPlot(PT_2V, false, doc);
    m_pDocData->SetBiPlotState(2);
    DoPlot(PT_2V, true, doc);
    m_pDocData->m_bBiPlot = true;
    AutoScale();
}

// --- draw objects ---

std::unique_ptr<CDrawObject> CSubView::NewDrawing(int32_t nKind)
{
    switch (nKind) {
    case drawEllipse:
        return std::make_unique<CDrawEllipse>();
    case drawLine:
        return std::make_unique<CDrawLine>();
    case drawText:
        return std::make_unique<CDrawText>();
    // Known kinds without an object here give null with no failed check, whereas an unknown kind
    // fails one.
    case drawRectangle:
    case drawFree:
        return nullptr;
    default:
        VCHECK_EXPR(false, "FALSE", "CSubView::NewDrawing");
        return nullptr;
    }
}

namespace {

int32_t DrawingFontSize(const CSubViewState& s)
{
    return s.m_nFontSize > 0 ? s.m_nFontSize : 10;
}

} // namespace

// Returns false, with the last factors still in place, when the pane is not graphic or a frame has
// no extent. This also keeps zero divisors away from SetConvertionFactors.
bool CSubView::UpdateDrawingMapping()
{
    const auto& df = m_State.m_DataFrame;
    // A frame without extent has no mapping: the objects keep their places.
    if (!m_State.m_bGraphic || df[2] == df[0] || df[1] == df[3] || m_State.m_rcFrame.IsEmpty())
        return false;
    SetConvertionFactors();
    return true;
}

// The pane owns the new object; the returned pointer stays valid until the object is removed from
// the list, even when more are added.
CDrawObject* CSubView::AddDrawing(int32_t nKind)
{
    std::unique_ptr<CDrawObject> p = NewDrawing(nKind);
    if (!VCHECK_EXPR(p != nullptr, "pDrawObject != NULL", "CSubView::AddDrawing 1"))
        return nullptr;
    // The result may be ignored: without a usable frame the object takes the last known mapping,
    // and DrawDrawings sets it anew.
    UpdateDrawingMapping();
    const CSubViewState& s = m_State;
    p->SetMapping(s.m_fConvFactor[0], s.m_fConvFactor[1], s.m_nDevOrigin[0], s.m_nDevOrigin[1],
                  s.m_fDataOrigin[0], s.m_fDataOrigin[1], DrawingFontSize(s));
    m_Drawings.push_back(std::move(p));
    return m_Drawings.back().get();
}

// Adds a copy and leaves src alone. The mapping is not set here but at the next DrawDrawings pass
// that has a valid frame.
CDrawObject* CSubView::AddDrawing(const CDrawObject& src)
{
    std::unique_ptr<CDrawObject> p = NewDrawing(src.GetObjectType());
    if (!VCHECK_EXPR(p != nullptr, "pDrawObject != NULL", "CSubView::AddDrawing 2"))
        return nullptr;
    p->CopyFrom(src);
    m_Drawings.push_back(std::move(p));
    return m_Drawings.back().get();
}

// The pointer is compared by address, and one not in the list has no effect. On a match the object
// is destroyed, so the caller must drop its pointer.
void CSubView::DeleteDrawing(const CDrawObject* p)
{
    const auto it =
        std::find_if(m_Drawings.begin(), m_Drawings.end(), [p](const auto& d) { return d.get() == p; });
    if (it == m_Drawings.end())
        return;
    m_Drawings.erase(it);
    UpdateFullRange(false);
}

// Tells whether a kept pointer still belongs to this pane. The argument is not dereferenced, so it
// may point to an object already deleted.
CDrawObject* CSubView::LocateDrawing(const CDrawObject* p) const
{
    for (const auto& d : m_Drawings)
        if (d.get() == p)
            return d.get();
    return nullptr;
}

// New objects are added at the end, so where several overlap the oldest one is found.
CDrawObject* CSubView::HitTestDrawing(int32_t x, int32_t y) const
{
    for (const auto& d : m_Drawings)
        if (d->HitTest(x, y) > 0)
            return d.get();
    return nullptr;
}

CDrawObject* CSubView::SelectedDrawing() const
{
    for (const auto& d : m_Drawings)
        if (d->m_bSelected)
            return d.get();
    return nullptr;
}

// With bDraw false the objects are still mapped and their text sizes updated, but nothing is
// painted.
void CSubView::DrawDrawings(IPlotSurface& surface, bool bDraw)
{
    if (m_Drawings.empty() || !IsAllowed(CMD_DRAW) || !UpdateDrawingMapping())
        return;
    const CSubViewState& s = m_State;
    const SDevRect& f = s.m_rcFrame;
    for (const auto& d : m_Drawings) {
        // The frame may have changed since the last pass, so the mapping is renewed before the
        // device positions are computed from it.
        d->SetMapping(s.m_fConvFactor[0], s.m_fConvFactor[1], s.m_nDevOrigin[0], s.m_nDevOrigin[1],
                      s.m_fDataOrigin[0], s.m_fDataOrigin[1], DrawingFontSize(s));
        d->WorldToDevice();
        // The text size has to be settled before the rectangle is taken, or the frame test below
        // would use the old extent.
        if (auto* t = dynamic_cast<CDrawText*>(d.get()); t && t->m_bRecalc)
            t->RecalculateSize(surface);
        const SDevRect r = d->NormalDevRect();
        // An object is drawn only if it lies wholly inside the frame, edges included; one that
        // sticks out is left out, not clipped.
        if (bDraw && r.left >= f.left && r.right <= f.right && r.top >= f.top && r.bottom <= f.bottom)
            d->Draw(surface);
    }
}
