// The predefined plot frame: pane options, the index-range loop and the source variants.

#include "predefplots/PlotFrame.h"

#include "base/Assert.h"
#include "plotting/DocData.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/ViewerInterfaces.h"
#include "store/SubOpt.h"

#include <vector>

namespace {

// Both ends belong to the range, so 22 to 24 covers 22, 23 and 24.
bool InRange(int32_t id, int32_t lo, int32_t hi)
{
    return id >= lo && id <= hi;
}

// Guards the per-pane arrays of the frame state in the setters and getters below; panes run from 0
// to 6.
bool ValidPane(int32_t n)
{
    return n >= 0 && n < 7;
}

/// The members of an index-range text in ascending order.
std::vector<int32_t> Members(const std::string& sRange)
{
    std::vector<int32_t> out;
    const CSet set(sRange);
    const int32_t n = set.GetSize();
    // A negative size would turn into a huge number in the cast to size_t and make reserve throw,
    // so it is raised to 0 first.
    out.reserve(static_cast<size_t>(std::max<int32_t>(n, 0)));
    // Set members are counted from 1, so the loop runs to n inclusive.
    for (int32_t i = 1; i <= n; ++i)
        out.push_back(set.GetMemberFromIndex(i));
    return out;
}

/// Whether the pane's plot offers a Source group (100 X/Y, 101 calibration/validation).
bool Includes(IViewerPane& pane, int32_t nGroup)
{
    // Group 100 maps to element 0 and 101 to element 1. The index is not checked, so callers must
    // pass one of these two.
    return pane.GetMenuSetup().m_abIncluded[static_cast<size_t>(nGroup - 100)];
}

} // namespace

CSubOpt& CPlotFrame::DocOpt()
{
    return m_Host.DocOpt();
}

// Settles a pane's options before it is plotted. The codes c and x mean: 0 takes the document's
// choice, 1 the first alternative (calibration, X), 2 the second (validation, Y), and other values
// both. The result's facts then override what it cannot show, and the outcome goes into the pane's
// options, which DoPlot and DoSourcePlot read later.
void CPlotFrame::UpdateDefaultSubOpt(int32_t nSubView, int32_t idPlot, int32_t c, int32_t x, int32_t v,
                                     int32_t r)
{
    IViewerPane* pPane = m_Host.Pane(nSubView);
    if (!VCHECK_EXPR(pPane != nullptr, "m_nFirstSV <= nSubView && nSubView <= m_nLastSV",
                     "CPreViewerDoc::UpdateDefaultSubOpt 0"))
        return;
    CSubOpt& doc = m_Host.DocOpt();
    CSubOpt& opt = pPane->GetSubOpt();
    const SResultFacts f = m_Host.Facts();
    // Taken before anything is plotted; it decides about the start options here and about the
    // variance choice further down.
    const bool bFresh = pPane->GetNumPlots() == 0;
    if (bFresh)
        m_Host.StartOptions(opt);

    // 1-2: identity and display options.
    pPane->SetPlotID(idPlot);
    pPane->SetInfluenceFlag(InRange(idPlot, 22, 24));
    // This switches the statistics on for these ids but does not switch them off for others.
    if (idPlot >= 43 || idPlot == 31)
        opt.Set_bShowPlotStat(true);
    // Ids in neither list keep the scale setting the pane already has; 12 is one example.
    if (idPlot == 31)
        opt.Set_bEqualScale(true);
    else if (InRange(idPlot, 22, 24) || InRange(idPlot, 1, 11) || InRange(idPlot, 70, 74) || idPlot == 28)
        opt.Set_bEqualScale(false);

    // 3: calibration and validation.
    bool bCal = true, bVal = false;
    switch (c) {
    case 0:
        bCal = doc.Get_bCalibration();
        bVal = doc.Get_bValidation();
        // Neither source chosen would leave nothing to draw, so both are turned on and written
        // back to the document, where the next command with c = 0 finds them.
        if (!bCal && !bVal) {
            bCal = bVal = true;
            doc.Set_bCalibration(true);
            doc.Set_bValidation(true);
        }
        break;
    case 1:
        break;
    case 2:
        bCal = false;
        bVal = true;
        break;
    default:
        bCal = bVal = true;
        break;
    }
    // Validation falls back to calibration when the result has none: c = 2 gives calibration
    // alone, and so does the choice of both. The document's own choice is left as it is.
    if (bVal && !f.bHasValidation) {
        bVal = false;
        bCal = true;
    }

    // 4: X and Y variables.
    bool bX = true, bY = false;
    switch (x) {
    case 0:
        bX = doc.Get_bXVariables();
        bY = doc.Get_bYVariables();
        // With neither side chosen X is taken, and the document is updated to match.
        if (!bX && !bY) {
            bX = true;
            doc.Set_bXVariables(true);
            doc.Set_bYVariables(false);
        }
        break;
    case 1:
        break;
    case 2:
        bX = false;
        bY = true;
        break;
    default:
        bX = bY = true;
        break;
    }
    VCHECK_EXPR(f.nNoOfY > 0 || f.nNumXVar > 0, "m_nNoOfY > 0 || GetNumXVar() > 0",
                "CPreViewerDoc::UpdateDefaultSubOpt 1");
    // The available variables overrule the command's choice. The order of the two tests matters
    // when both counts are 0: the first picks Y, the second then turns it back to X. The document
    // is not changed.
    if (f.nNumXVar <= 0) {
        bX = false;
        bY = true;
    }
    if (f.nNoOfY <= 0) {
        bX = true;
        bY = false;
    }

    // 5-6: variance and residuals.
    int32_t nVariance = 0;
    // For v, 0 gives explained variance (1), 1 keeps the pane's own choice if it is 1 or 2, 2
    // gives residual variance (2), and other values leave 0, which ConvertSource handles like
    // residual variance.
    if (v == 0)
        nVariance = 1;
    else if (v == 1)
        // A pane that showed nothing yet has no variance choice of its own: explained variance.
        nVariance =
            !bFresh && (opt.Get_nVariance() == 1 || opt.Get_nVariance() == 2) ? opt.Get_nVariance() : 1;
    else if (v == 2)
        nVariance = 2;
    // For r, 0 takes the document's kind, 1 gives 1 and other values give 2. ConvertSource reads 1
    // as Y residuals and anything else as studentized ones.
    const int32_t nResiduals = r == 0 ? doc.Get_nResiduals() : (r == 1 ? 1 : 2);

    // 7: the settings remembered with the result.
    const bool bPlotDlg = m_Host.ReadPlotDlg();

    // 8: overlays the pane cannot show.
    // (The pane answers for its plot once it holds it; the options stay until then.)

    // 10: the pane's own options.
    const bool bHadPlot = pPane->GetNumPlots() > 0;
    opt.Set_bCalibration(bCal);
    opt.Set_bValidation(bVal);
    opt.Set_bXVariables(bX);
    opt.Set_bYVariables(bY);
    opt.Set_nVariance(nVariance);
    opt.Set_nResiduals(nResiduals);
    // An empty pane takes over the document's display options unless the host's setting says
    // otherwise. This runs after the assignments above, so the document's values win: v = 0
    // computes variance 1, but a remembered 2 replaces it.
    if (!bHadPlot && !bPlotDlg) {
        opt.Set_bCorrLoadings(doc.Get_bCorrLoadings());
        opt.Set_bHotEllipse(doc.Get_bHotEllipse());
        opt.Set_bNumeric(doc.Get_bNumeric());
        opt.Set_bShowPlotID(doc.Get_bShowPlotID());
        opt.Set_bShowPlotStat(doc.Get_bShowPlotStat());
        // A remembered pane keeps its explained or residual variance and its kind of residuals.
        if (doc.Get_nVariance() == 1 || doc.Get_nVariance() == 2)
            opt.Set_nVariance(doc.Get_nVariance());
        // Remembered values other than 1 and 2 leave the kind computed from r in place.
        if (doc.Get_nResiduals() == 1 || doc.Get_nResiduals() == 2)
            opt.Set_nResiduals(doc.Get_nResiduals());
        opt.Set_bSGEnable(doc.Get_bSGEnable());
        opt.Set_bSGSepWithColor(doc.Get_bSGSepWithColor());
        opt.Set_SGRange(doc.Get_SGRange(false), doc.Get_SGRange(true));
        opt.Set_nSGGroupBy(doc.Get_nSGGroupBy());
        opt.Set_nSGMarkerLayout(doc.Get_nSGMarkerLayout());
        opt.Set_SGValOfVarGroup(doc.Get_SGValOfVarGroupKind(), doc.Get_SGValOfVarGroupNumber());
        opt.Set_SGValOfVarMarker(doc.Get_SGValOfVarMarkerKind(), doc.Get_SGValOfVarMarkerNumber());
        opt.Set_nMarkerLayout(doc.Get_nMarkerLayout());
        opt.Set_bJackKnifeSegments(doc.Get_bJackKnifeSegments());
    }

    // 11: three-way X-variable mode and variable selection.
    SFrameState& st = m_Host.State();
    // A pending mode of 1 or 2 goes before the document's mode. Mode and selection are written
    // both to the pane's options and to the document data, so a change to one needs the same
    // change to the other.
    if (f.nKind == 10) {
        const int32_t nMode = (st.nPendingXVarMode == 1 || st.nPendingXVarMode == 2) ? st.nPendingXVarMode
                                                                                     : doc.Get_nXVarMode();
        opt.Set_nXVarMode(nMode);
        CDocData& d = m_Host.Data();
        d.m_n3WayMode = nMode;
        const SThreeWaySel& s = st.threeWay;
        // Only the form in use is written, sets or single variables. The other form's fields keep
        // their old values, and the use-sets flags stored below tell which form counts.
        if (s.bUseSets) {
            opt.Set_SelSet1(s.priSet);
            opt.Set_SelSet2(s.secSet);
            d.m_3WayPriRange = s.priSet;
            d.m_3WaySecRange = s.secSet;
        } else {
            opt.Set_nSelValue1(s.nPriXVar);
            opt.Set_nSelValue2(s.nSecXVar);
            d.m_nCurPriXVar = s.nPriXVar;
            d.m_nCurSecXVar = s.nSecXVar;
        }
        opt.Set_bSelUseSets(s.bUseSets);
        opt.Set_nSelValue3(s.nFurther);
        d.m_b3WayRange = s.bUseSets;
    }

    // 12: Source commands.
    m_Host.SetAvailability(nSubView, idPlot);
}

// Returns copies, so a conversion that fails halfway leaves the current selection untouched.
std::array<CVectorSpec, 3> CPlotFrame::CurrentSpecs() const
{
    CDocData& d = m_Host.Data();
    return {d.m_aSelVector[0].m_Spec, d.m_aSelVector[1].m_Spec, d.m_aSelVector[2].m_Spec};
}

// Plots every member of the vectors' index ranges into one pane. The vectors are put into the
// document's selection, and for each member DoPlot splits into X and Y variants, DoSourcePlot into
// calibration and validation, and PlotVariant draws. UpdateDefaultSubOpt should have set the
// pane's id and options before, because these choose the variants.
void CPlotFrame::DoPrePlot(int32_t nPlotType, const CVectorSpec* pVectors, int32_t nVectors, int32_t nSubView,
                           bool bAdd, bool bCheck)
{
    IViewerPane* pPane = m_Host.Pane(nSubView);
    if (!pPane)
        return;
    // 1: residual plots of a result without its residuals.
    if (!m_Host.IsPlotPossible(nSubView))
        return;
    SFrameState& st = m_Host.State();

    // 2: table plots and the design plot take no vectors.
    if ((nPlotType >= PT_NUM_ANOVA && nPlotType <= PT_NUM_CROSSCORR) || nPlotType == PT_DESIGN) {
        // These replace the pane's content whatever bAdd says, and count as one plot whatever
        // bCheck says.
        m_Host.PanePlot(nSubView, nPlotType, false);
        st.nPlotsDone = 1;
        if (m_Host.CheckDonePlots(1, nSubView) == 0 && pPane->GetNumPlots() == 0)
            m_Host.RemoveAllPlots(nSubView);
        return;
    }

    // 3-5: the vectors become the current selection.
    const int32_t n = NoOfVectors(nPlotType);
    // DoPlot and DoSourcePlot take the number of vectors from here, so it must be set before the
    // loop.
    m_nVectors = n;
    CDocData& d = m_Host.Data();
    std::array<std::vector<int32_t>, 3> ranges;
    for (int32_t i = 0; i < n; ++i) {
        CSelVector& sel = d.m_aSelVector[static_cast<size_t>(i)];
        sel.Reset(i > 0);
        // Vectors the caller did not supply keep the spec left by the reset.
        if (pVectors && i < nVectors)
            sel.m_Spec = pVectors[i];
        sel.m_bComplete = true;
        VCHECK_EXPR(CSet::IsValid(sel.m_Spec.sIndexRange1), "CSet::IsValid( Vectors[i].sIndexRange1 )",
                    "CPreViewerDoc::DoPrePlot 1");
        // The members are collected before the loop because plotting overwrites the specs in the
        // selection with converted ones.
        ranges[static_cast<size_t>(i)] = Members(sel.m_Spec.sIndexRange1);
    }

    // 6: how many plots.
    size_t nPlots = ranges[0].size();
    if (nPlotType == PT_HIS || nPlotType == PT_MAT || nPlotType == PT_CND)
        nPlots = 1;
    else if (pPane->GetPlotID() == 78 && n >= 2)
        nPlots = ranges[1].size();

    // 7-8: one plot per member; all vectors advance together.
    if (bCheck)
        st.nPlotsDone = 0;
    for (size_t k = 0; k < nPlots; ++k) {
        for (int32_t i = 0; i < n; ++i) {
            const std::vector<int32_t>& r = ranges[static_cast<size_t>(i)];
            // A shorter range stops supplying indexes once it is used up. With members 1, 2, 3 and
            // a second range of just 5, the first vector gets 1, 2 and 3 in turn, while the second
            // gets 5 in the first round and is not set again.
            if (k < r.size())
                d.m_aSelVector[static_cast<size_t>(i)].m_Spec.nIndex1 = r[k];
        }
        // Only the first plot follows bAdd; later ones must add, or each would replace the one
        // before.
        DoPlot(nPlotType, nSubView, k == 0 ? bAdd : true);
    }

    // 9: post-processing.
    const int32_t id = pPane->GetPlotID();
    CSubOpt& opt = pPane->GetSubOpt();
    if (id == 31)
        opt.Set_bEqualScale(true);
    if (InRange(id, 22, 24) || InRange(id, 1, 11) || InRange(id, 70, 74) || id == 27 || id == 43)
        opt.Set_bEqualScale(false);
    m_Host.PostProcess(nSubView, id);
    pPane->AutoScale();
    if (bCheck && m_Host.CheckDonePlots(st.nPlotsDone, nSubView) == 0 && pPane->GetNumPlots() == 0)
        m_Host.RemoveAllPlots(nSubView);
}

// Stops at the first vector that cannot be converted, leaving v partly converted, so callers must
// drop it on false. The changed flag is only ever raised, not cleared: the caller starts it at
// false and can collect several conversions in it.
bool CPlotFrame::ConvertAll(std::array<CVectorSpec, 3>& v, int32_t n, EConv e, bool* pbChanged, bool bLW,
                            int32_t nMode)
{
    bool bAny = false;
    for (int32_t i = 0; i < n; ++i) {
        bool b = false;
        if (!m_Host.Convert(e, v[static_cast<size_t>(i)], &b, bLW, nMode))
            return false;
        bAny = bAny || b;
    }
    if (pbChanged)
        *pbChanged = *pbChanged || bAny;
    return true;
}

// Applies the pane's variance kind, then the residual kind if Y variables are on. The pane must
// exist, which DoSourcePlot has checked.
bool CPlotFrame::ConvertSource(std::array<CVectorSpec, 3>& v, int32_t n, int32_t nSubView, bool* pbChanged)
{
    CSubOpt& opt = m_Host.Pane(nSubView)->GetSubOpt();
    if (!ConvertAll(v, n, opt.Get_nVariance() == 1 ? EConv::ExpVar : EConv::ResVar, pbChanged, false, -1))
        return false;
    if (opt.Get_bYVariables() &&
        !ConvertAll(v, n, opt.Get_nResiduals() == 1 ? EConv::YRes : EConv::StudRes, pbChanged, false, -1))
        return false;
    return true;
}

// The drawing call gets no vectors, so the specs must be in the document's selection before it.
// They stay there afterwards, and the next variant starts from them.
void CPlotFrame::PlotVariant(const std::array<CVectorSpec, 3>& v, int32_t n, int32_t nPlotType,
                             int32_t nSubView, bool bAdd)
{
    CDocData& d = m_Host.Data();
    for (int32_t i = 0; i < n; ++i)
        d.m_aSelVector[static_cast<size_t>(i)].m_Spec = v[static_cast<size_t>(i)];
    m_Host.PanePlot(nSubView, nPlotType, bAdd);
    ++m_Host.State().nPlotsDone;
}

void CPlotFrame::DoPlot(int32_t nPlotType, int32_t nSubView, bool bAdd)
{
    IViewerPane* pPane = m_Host.Pane(nSubView);
    if (!pPane)
        return;
    // Without an X/Y group, or for ids 22 to 24, the specs go on without X or Y conversion.
    if (!Includes(*pPane, 100) || InRange(pPane->GetPlotID(), 22, 24)) {
        DoSourcePlot(nPlotType, nSubView, bAdd);
        return;
    }
    const int32_t n = m_nVectors;
    const SFrameState& st = m_Host.State();
    const bool bLW = st.abLoadingWeights[static_cast<size_t>(nSubView)];
    CSubOpt& opt = pPane->GetSubOpt();
    bool bPlotted = false;
    CDocData& d = m_Host.Data();
    if (opt.Get_bXVariables()) {
        std::array<CVectorSpec, 3> v = CurrentSpecs();
        if (ConvertAll(v, n, EConv::XVar, nullptr, bLW, -1)) {
            for (int32_t i = 0; i < n; ++i)
                d.m_aSelVector[static_cast<size_t>(i)].m_Spec = v[static_cast<size_t>(i)];
            DoSourcePlot(nPlotType, nSubView, bAdd);
            bPlotted = true;
        }
    }
    if (opt.Get_bYVariables()) {
        std::array<CVectorSpec, 3> v = CurrentSpecs();
        bool bChanged = false;
        // The specs start from what the X variant left. If the conversion changes nothing while X
        // is on, the same curve would be drawn twice, so it is skipped; with X off it is drawn
        // anyway.
        if (ConvertAll(v, n, EConv::YVar, &bChanged, bLW, -1) && (bChanged || !opt.Get_bXVariables())) {
            for (int32_t i = 0; i < n; ++i)
                d.m_aSelVector[static_cast<size_t>(i)].m_Spec = v[static_cast<size_t>(i)];
            // Adds once the X variant was attempted, so Y does not replace it.
            DoSourcePlot(nPlotType, nSubView, bAdd || bPlotted);
            bPlotted = true;
        }
    }
    // Three-way loading weights of both X modes: the plotted pane's own flags decide, and the
    // weights are added to the variants just drawn.
    const size_t k = static_cast<size_t>(nSubView);
    if (m_Host.Facts().nKind == 10 && pPane->GetPlotID() == 72 && st.abPriX[k] && st.abSecX[k]) {
        std::array<CVectorSpec, 3> v = CurrentSpecs();
        if (ConvertAll(v, n, EConv::XVar3D, nullptr, bLW, -1)) {
            for (int32_t i = 0; i < n; ++i)
                d.m_aSelVector[static_cast<size_t>(i)].m_Spec = v[static_cast<size_t>(i)];
            DoSourcePlot(nPlotType, nSubView, bAdd || bPlotted);
            bPlotted = true;
            bool bChanged = false;
            std::array<CVectorSpec, 3> w = CurrentSpecs();
            // Converts once more from the specs just plotted, and draws the second only if that
            // changed something or X variables are off.
            if (ConvertAll(w, n, EConv::XVar3D, &bChanged, bLW, -1) && (bChanged || !opt.Get_bXVariables())) {
                for (int32_t i = 0; i < n; ++i)
                    d.m_aSelVector[static_cast<size_t>(i)].m_Spec = w[static_cast<size_t>(i)];
                DoSourcePlot(nPlotType, nSubView, true);
            }
        }
    }
}

// Draws the calibration and validation variants of the current selection. With both on,
// calibration follows bAdd and validation is added to it. Panes without that group, and ids 22 to
// 24, get one plot with just the variance and residual conversion.
void CPlotFrame::DoSourcePlot(int32_t nPlotType, int32_t nSubView, bool bAdd)
{
    IViewerPane* pPane = m_Host.Pane(nSubView);
    if (!pPane)
        return;
    const int32_t n = m_nVectors;
    if (!Includes(*pPane, 101) || InRange(pPane->GetPlotID(), 22, 24)) {
        std::array<CVectorSpec, 3> v = CurrentSpecs();
        if (ConvertSource(v, n, nSubView, nullptr))
            PlotVariant(v, n, nPlotType, nSubView, bAdd);
        return;
    }
    CSubOpt& opt = pPane->GetSubOpt();
    bool bCalPlotted = false;
    if (opt.Get_bCalibration()) {
        std::array<CVectorSpec, 3> v = CurrentSpecs();
        if (ConvertAll(v, n, EConv::Cal, nullptr, false, -1) && ConvertSource(v, n, nSubView, nullptr)) {
            PlotVariant(v, n, nPlotType, nSubView, bAdd);
            bCalPlotted = true;
        }
    }
    if (opt.Get_bValidation()) {
        std::array<CVectorSpec, 3> v = CurrentSpecs();
        bool bChanged = false;
        // Changes from the variance and residual conversions count too. Validation equal to the
        // calibration just handled is left out, but is drawn when calibration is off.
        if (ConvertAll(v, n, EConv::Val, &bChanged, false, -1) && ConvertSource(v, n, nSubView, &bChanged) &&
            (bChanged || !opt.Get_bCalibration()))
            PlotVariant(v, n, nPlotType, nSubView, bAdd || bCalPlotted);
    }
}

void CPlotFrame::DoBiPlot(int32_t nSubView, const std::array<CVectorSpec, 2>& scores,
                          const std::array<CVectorSpec, 2>& loadings)
{
    m_Host.DoBiPlot(nSubView, scores, loadings);
}

void CPlotFrame::AutoScale(int32_t nSubView)
{
    if (IViewerPane* p = m_Host.Pane(nSubView))
        p->AutoScale();
}

void CPlotFrame::ClearPane(int32_t nSubView)
{
    m_Host.RemoveAllPlots(nSubView);
    m_Host.SetupViewMenu(nSubView);
}

// Meant for use after DoPrePlot calls with bCheck off, which leave the count unjudged.
int32_t CPlotFrame::CheckPlotsDone(int32_t nSubView)
{
    return m_Host.CheckDonePlots(m_Host.State().nPlotsDone, nSubView);
}

void CPlotFrame::SetLoadingWeights(int32_t nSubView, bool b)
{
    if (ValidPane(nSubView))
        m_Host.State().abLoadingWeights[static_cast<size_t>(nSubView)] = b;
}

bool CPlotFrame::GetLoadingWeights(int32_t nSubView) const
{
    // The range test comes first, so an invalid pane gives false without touching the array.
    return ValidPane(nSubView) && m_Host.State().abLoadingWeights[static_cast<size_t>(nSubView)];
}

// DoPlot adds the three-way loading weights for id 72 only when both flags of the pane are set.
void CPlotFrame::SetXVarFlags(int32_t nSubView, bool bPrimary, bool bSecondary)
{
    if (!ValidPane(nSubView))
        return;
    m_Host.State().abPriX[static_cast<size_t>(nSubView)] = bPrimary;
    m_Host.State().abSecX[static_cast<size_t>(nSubView)] = bSecondary;
}

void CPlotFrame::SetNumComp(int32_t nSubView, int32_t n)
{
    if (IViewerPane* p = m_Host.Pane(nSubView))
        p->SetExtraValue(n);
}

void CPlotFrame::SetTableChoice(int32_t nResponse, int32_t nComponent)
{
    CDocData& d = m_Host.Data();
    d.m_anPlotParam[0] = nResponse;
    d.m_anPlotParam[1] = nComponent;
}

SPlotChoices CPlotFrame::GetChoices() const
{
    const CDocData& d = m_Host.Data();
    SPlotChoices c;
    c.nXVar = d.m_nSelXVar;
    c.nResponse = d.m_nSelYVar;
    c.nMethod = d.m_nSignifTestMethod;
    c.sRefSamples = d.m_sSelRefSamples;
    c.sGroupText = d.m_sGroupText;
    c.nDesignVar1 = d.m_nRSVar1;
    c.nDesignVar2 = d.m_nRSVar2;
    c.bInteraction = d.m_bIntVarsGiven;
    c.bResponseSurface = d.m_bPlotRS;
    return c;
}

// Mirror of GetChoices: a new field has to be added to both, or reading and writing back would
// lose it.
void CPlotFrame::SetChoices(const SPlotChoices& c)
{
    CDocData& d = m_Host.Data();
    d.m_nSelXVar = c.nXVar;
    d.m_nSelYVar = c.nResponse;
    d.m_nSignifTestMethod = c.nMethod;
    d.m_sSelRefSamples = c.sRefSamples;
    d.m_sGroupText = c.sGroupText;
    d.m_nRSVar1 = c.nDesignVar1;
    d.m_nRSVar2 = c.nDesignVar2;
    d.m_bIntVarsGiven = c.bInteraction;
    d.m_bPlotRS = c.bResponseSurface;
}

// Draws directly, past DoPrePlot: the selection is not set here and the plot is not counted in
// nPlotsDone. A layout of 0 keeps the pane's present one.
void CPlotFrame::PlotMatrix(int32_t nSubView, bool bAdd, int32_t nLayout)
{
    if (!VCHECK_EXPR(m_Host.Pane(nSubView) != nullptr, "m_nFirstSV <= nSubView && nSubView <= m_nLastSV",
                     "CPreViewerDoc::DoPlotResponseSurface 0"))
        return;
    m_Host.PanePlot(nSubView, PT_MAT, bAdd);
    if (nLayout != 0)
        m_Host.SetPaneLayout(nSubView, nLayout);
}
