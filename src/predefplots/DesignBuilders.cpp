// The builders of statistics, analysis of variance, effects, response surfaces and curve
// resolution: the table plots among them read the choices left in the plot data.

#include "predefplots/Builders.h"

#include "base/Assert.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelStatChoices.h"
#include "plotselect/SelStatistics.h"
#include "plotting/PlotTypes.h"
#include "viewer/ViewerDoc.h"

#include <optional>
#include <vector>

namespace {

// Four zero sub-options, which Plot0 passes for plots that have no sub-option of their own to set.
constexpr int32_t kOpts0[4] = {0, 0, 0, 0};

// Sets the pane's default sub-options for the plot id first, so that DoPrePlot runs with them in
// place. An empty v is passed as a null pointer with count 0, the form used here by plots without
// vectors. v is this function's own copy, so the pointer given to DoPrePlot is valid only until
// this returns.
void Plot(IPredefDoc& d, int32_t nPane, int32_t id, const int32_t (&o)[4], int32_t nType,
          std::vector<CVectorSpec> v, bool bAdd)
{
    d.UpdateDefaultSubOpt(nPane, id, o[0], o[1], o[2], o[3]);
    d.DoPrePlot(nType, v.empty() ? nullptr : v.data(), static_cast<int32_t>(v.size()), nPane, bAdd, true);
}

void Plot0(IPredefDoc& d, int32_t nPane, int32_t id, int32_t nType, std::vector<CVectorSpec> v, bool bAdd)
{
    Plot(d, nPane, id, kOpts0, nType, std::move(v), bAdd);
}

// A null record is reported under sTag and still returned, so each caller tests the pointer and
// leaves with PV_SINGLE before it plots anything.
template <class T>
T* Need(IPredefDoc& d, ESelRecord e, const char* sTag)
{
    T* p = RecordAs<T>(d, e);
    VCHECK_EXPR(p != nullptr, "pRecord != NULL", sTag);
    return p;
}

// A check that fails on purpose, for a selector value that no case handles. Callers break or
// return right after it, because control can come back from it.
void Report(const char* sTag)
{
    VCHECK_EXPR(false, "FALSE", sTag);
}

// --- statistics ------------------------------------------------------------------------------

void StatGeneral(IPredefDoc& d, CSelStatPlot& r, int32_t nSubView, bool bAdd)
{
    const int32_t nType = r.m_nGenPT;
    const bool bLine = nType == PT_1V;
    switch (r.m_nGenPlot) {
    case 0:
        Plot0(d, nSubView, bLine ? 34 : 35, nType, {r.m_MeanSpec[0]}, bAdd);
        break;
    case 1:
        Plot0(d, nSubView, bLine ? 36 : 37, nType, {r.m_SDevSpec[0]}, bAdd);
        break;
    case 2:
        Plot0(d, nSubView, 38, PT_MNS, {r.m_MeanSpec[0], r.m_SDevSpec[0]}, bAdd);
        break;
    case 3:
        Plot0(d, nSubView, 39, PT_BOX, {r.m_PercentileSpec}, bAdd);
        break;
    case 4:
        Plot0(d, nSubView, 79, PT_1V, {r.m_PrecisionSpec}, bAdd);
        break;
    default:
        Report("CPreViewerDoc::DoPlotStatistics 1");
        break;
    }
}

// With both choices set, the table goes to pane 2 under id 76 and the matrix to nSubView. A table
// alone takes nSubView under id 40, which the matrix also uses, told apart by its plot type and
// its sub-options.
void StatCrossCorrelation(IPredefDoc& d, CSelStatPlot& r, int32_t nSubView, bool bAdd)
{
    if (r.m_bCorrTable && r.m_bCorrMatrix)
        Plot0(d, 2, 76, PT_NUM_CROSSCORR, {}, bAdd);
    else if (r.m_bCorrTable)
        Plot0(d, nSubView, 40, PT_NUM_CROSSCORR, {}, bAdd);
    if (r.m_bCorrMatrix)
        Plot(d, nSubView, 40, {1, 2, 0, 0}, PT_MAT, {r.m_CorrSpec}, bAdd);
}

// --- effects ---------------------------------------------------------------------------------

/// The letter of a design variable's effect name: the character after its first "(", or its first
/// character when it has none; none for an empty name or one that ends at the "(".
std::optional<char> EffectLetter(const std::string& s)
{
    const size_t k = s.find('(');
    if (k == std::string::npos)
        return s.empty() ? std::nullopt : std::optional<char>(s[0]);
    // Tested before the character at k + 1 is read: in "Temp(" the bracket is at 4 and the size is
    // 5, so no letter follows.
    if (k + 1 >= s.size())
        return std::nullopt;
    return s[k + 1];
}

// The table gets no vectors, so the response and the method must be stored before Plot0 runs. The
// choices are read, changed and written back whole, which keeps the fields that other builders
// have set.
void EffectsDetailTable(IPredefDoc& d, const CSelEffectPlot& r, int32_t nPane, bool bAdd)
{
    SPlotChoices c = d.GetChoices();
    c.nResponse = r.m_nDetailYVarNo;
    c.nMethod = r.m_nDetailMethod;
    d.SetChoices(c);
    Plot0(d, nPane, 49, PT_NUM_EFF_DETAIL, {}, bAdd);
}

// The plot type decides the id, and a type other than PT_1V or PT_CND is reported before a pane is
// touched. The format then decides the layout: the effects take nSubView, pane 1 or pane 3, and
// the extra plots take the panes after it.
void EffectsDetails(IPredefDoc& d, const CSelEffectPlot& r, int32_t nSubView, bool bAdd)
{
    int32_t id = 0;
    if (r.m_nDetailPT == PT_1V)
        id = 47;
    else if (r.m_nDetailPT == PT_CND)
        id = 48;
    else {
        Report("CPreViewerDoc::DoPlotEffects 1");
        return;
    }
    const auto effects = [&](int32_t nPane) {
        Plot0(d, nPane, id, r.m_nDetailPT, {r.m_DetailEffectSpec}, bAdd);
    };
    const auto fvalues = [&](int32_t nPane) { Plot0(d, nPane, 67, PT_1V, {r.m_DetailFValSpec}, bAdd); };
    const auto pvalues = [&](int32_t nPane) { Plot0(d, nPane, 68, PT_1V, {r.m_DetailPValSpec}, bAdd); };
    switch (r.GetPlotFormat()) {
    case PV_SINGLE:
        effects(nSubView);
        break;
    case PV_DOUBLE:
        effects(1);
        // One pane is left beside the effects, so the first choice that is set wins: table, then F
        // values, then P values. With the table and the P values both set, pane 2 shows the table.
        if (r.m_bDetailTable)
            EffectsDetailTable(d, r, 2, bAdd);
        else if (r.m_bDetailFValues)
            fvalues(2);
        else if (r.m_bDetailPValues)
            pvalues(2);
        break;
    case PV_QUAD:
        effects(3);
        // Here the three choices are independent and each has a fixed pane, so an unset one leaves
        // its pane alone and does not move the others up.
        if (r.m_bDetailFValues)
            fvalues(4);
        if (r.m_bDetailPValues)
            pvalues(5);
        if (r.m_bDetailTable)
            EffectsDetailTable(d, r, 6, bAdd);
        break;
    default:
        break;
    }
}

void MainAndInteractionEffects(IPredefDoc& d, const CSelEffectPlot& r, int32_t nSubView, bool bAdd)
{
    const bool bInteraction = r.m_nEffKind == 1;
    SPlotChoices c = d.GetChoices();
    if (bInteraction)
        c.bInteraction = true;
    c.nResponse = r.m_nEffYVarNo;
    c.nMethod = r.m_nEffMethod;
    c.nDesignVar1 = r.m_nEffXVar1;
    c.nDesignVar2 = r.m_nEffXVar2;
    if (!bInteraction) {
        c.nXVar = r.m_nEffXVar1;
    } else if (const auto n = InteractionEffectNumber(r.m_asEffectNames, r.m_nEffXVar1, r.m_nEffXVar2)) {
        c.nXVar = n;
    }
    d.SetChoices(c);
    Plot0(d, nSubView, bInteraction ? 87 : 86, r.m_nEffPT, {r.m_EffEffectSpec}, bAdd);
}

// --- curve resolution --------------------------------------------------------------------------

/// The component count of the record's text: no digits 0, at most the result's last component.
int32_t McrComponents(const CSelMcrOviewPlot& r)
{
    const int32_t n = LeadingNumber(r.GetNumComp());
    if (n < 0)
        return 0;
    // With 7 in the text and a last component of 5 the result is 5. A negative last component sets
    // no upper limit, so 7 would stand.
    return r.GetLastPC() >= 0 && n > r.GetLastPC() ? r.GetLastPC() : n;
}

// The component count belongs to a pane and is stored before that pane is plotted, so a caller
// that fills several panes comes through here once for each.
void McrPlot(IPredefDoc& d, int32_t nPane, int32_t nComp, int32_t id, const CVectorSpec& v)
{
    d.SetNumComp(nPane, nComp);
    Plot0(d, nPane, id, PT_1V, {v}, false);
}

} // namespace

// With the names "Temp (A)", "Time (B)" and "AB", the variables 1 and 2 give the letters A and B,
// "AB" is found at index 2, and the result is 3. An invalid number, a name without a letter or no
// match gives 0.
int32_t InteractionEffectNumber(const std::vector<std::string>& names, int32_t nFirst, int32_t nSecond)
{
    // Variable numbers count from 1. The lower bound is tested first, so a negative number never
    // reaches the cast to size_t.
    const auto valid = [&](int32_t n) { return n >= 1 && static_cast<size_t>(n) <= names.size(); };
    if (!valid(nFirst) || !valid(nSecond))
        return 0;
    const auto a = EffectLetter(names[static_cast<size_t>(nFirst - 1)]);
    const auto b = EffectLetter(names[static_cast<size_t>(nSecond - 1)]);
    if (!a || !b)
        return 0;
    // Both orders are tried, because a name may hold the pair either way round. The match is a
    // case-sensitive substring search, and the first matching name in the list wins.
    const std::string w{*a, *b}, wr{*b, *a};
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].find(w) != std::string::npos || names[i].find(wr) != std::string::npos)
            return static_cast<int32_t>(i) + 1;
    return 0;
}

int32_t DoPlotStatistics(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    auto* r = Need<CSelStatPlot>(d, ESelRecord::Statistics, "CPreViewerDoc::DoPlotStatistics 0");
    if (!r)
        return PV_SINGLE;
    // The group text is stored before the page is looked at, so whichever plot follows finds it in
    // the choices.
    SPlotChoices c = d.GetChoices();
    c.sGroupText = r->m_sSubgroupVars;
    d.SetChoices(c);
    switch (r->GetPageId()) {
    case IDD_STAT_GENERAL:
        StatGeneral(d, *r, nSubView, bAdd);
        break;
    case IDD_STAT_COMPRESSED:
        VCHECK_EXPR(nSubView > 0 && nSubView < 3, "nSubView > 0 && nSubView < 3",
                    "CPreViewerDoc::DoPlotStatistics 2");
        // One call fills both panes, whichever of the two nSubView names.
        Plot0(d, 1, 39, PT_BOX, {r->m_PercentileSpec}, bAdd);
        Plot0(d, 2, 38, PT_MNS, {r->m_MeanSpec[0], r->m_SDevSpec[0]}, bAdd);
        break;
    case IDD_STAT_GROUP:
        VCHECK_EXPR(nSubView > 2 && nSubView < 7, "nSubView > 2 && nSubView < 7",
                    "CPreViewerDoc::DoPlotStatistics 3");
        // k runs from 0 to 3, so the panes are 3 to 6, the range checked above. Each pane pairs
        // the mean and deviation specs of the same index.
        for (size_t k = 0; k < 4; ++k)
            Plot0(d, 3 + static_cast<int32_t>(k), 38, PT_MNS, {r->m_MeanSpec[k], r->m_SDevSpec[k]}, bAdd);
        break;
    case IDD_STAT_SCATTER:
        Plot0(d, nSubView, 78, PT_2V, {r->m_MeanSpec[0], r->m_RawSpec}, bAdd);
        break;
    case kStatCorrelationPage:
        d.Notify(kPlotNotImplemented);
        break;
    case IDD_STAT_CROSSCORR:
        StatCrossCorrelation(d, *r, nSubView, bAdd);
        break;
    default:
        Report("CPreViewerDoc::DoPlotStatistics 10");
        break;
    }
    // A record whose format is 0 counts as a single plot, so the caller gets a real format value;
    // the other builders that return the record's format do the same.
    return r->GetPlotFormat() == 0 ? PV_SINGLE : r->GetPlotFormat();
}

int32_t DoPlotDesign(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    auto* r = Need<CSelDesignPlot>(d, ESelRecord::Design, "CPreViewerDoc::DoPlotDesign 0");
    if (!r)
        return PV_SINGLE;
    const SDesignPlotDlg dlg = r->GetDialog();
    SPlotChoices c = d.GetChoices();
    // The dialog's response choice counts from 0 and nResponse from 1, so choice 0 becomes
    // response 1. The next three choices are passed on without a shift.
    c.nResponse = dlg.anChoice[0] + 1;
    c.nXVar = dlg.anChoice[1];
    c.nDesignVar1 = dlg.anChoice[2];
    c.nDesignVar2 = dlg.anChoice[3];
    // Cleared because MainAndInteractionEffects may have left it set in the shared choices.
    c.bInteraction = false;
    d.SetChoices(c);
    d.SetTableChoice(dlg.anChoice[4], dlg.anChoice[5]);
    Plot0(d, nSubView, pidDesignPlot, PT_DESIGN, {}, bAdd);
    return PV_SINGLE;
}

// Plot 0 needs the response alone; plot 1 also stores the X variable and the reference samples.
// Another value plots nothing but still returns the format. The add flag has no name because both
// plots pass false.
int32_t DoPlotAnalysisOfVariance(IPredefDoc& d, int32_t nSubView, bool)
{
    auto* r = Need<CSelVarPlot>(d, ESelRecord::Anova, "CPreViewerDoc::DoPlotAnalysisOfVariance 0");
    if (!r)
        return PV_SINGLE;
    SPlotChoices c = d.GetChoices();
    if (r->m_nPlot == 0) {
        c.nResponse = r->m_nYVarNo;
        d.SetChoices(c);
        Plot0(d, nSubView, 41, PT_NUM_ANOVA, {}, false);
    } else if (r->m_nPlot == 1) {
        c.nXVar = r->m_nXVarNo;
        c.nResponse = r->m_nYVarNo;
        c.sRefSamples = r->m_sRefSams;
        d.SetChoices(c);
        Plot0(d, nSubView, 42, PT_MULT_COMP, {}, false);
    }
    return r->GetPlotFormat() == 0 ? PV_SINGLE : r->GetPlotFormat();
}

int32_t DoPlotEffects(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    auto* r = Need<CSelEffectPlot>(d, ESelRecord::Effects, "CPreViewerDoc::DoPlotEffects 0");
    if (!r)
        return PV_SINGLE;
    switch (r->GetMode()) {
    case 0: {
        SPlotChoices c = d.GetChoices();
        c.nMethod = r->m_nOviewMethod;
        d.SetChoices(c);
        Plot0(d, nSubView, 80, PT_NUM_EFF_OVERVIEW, {}, bAdd);
        break;
    }
    case 1:
        EffectsDetails(d, *r, nSubView, bAdd);
        break;
    case 2:
        MainAndInteractionEffects(d, *r, nSubView, bAdd);
        break;
    default:
        Report("CPreViewerDoc::DoPlotEffects 2");
        break;
    }
    return r->GetPlotFormat() == 0 ? PV_SINGLE : r->GetPlotFormat();
}

// The bResponseSurface choice is on while the parameters are set up and the surface is made, and
// off again before the table is plotted and on every way out after that. A new early return must
// switch it off too.
int32_t DoPlotResponseSurface(IPredefDoc& d, int32_t nSubView, bool bAdd)
{
    auto* r = Need<CSelRSurfPlot>(d, ESelRecord::ResponseSurface, "CPreViewerDoc::DoPlotResponseSurface 0");
    if (!r)
        return PV_SINGLE;
    // Reads the choices afresh on each call, so a change made by another step in between is not
    // overwritten.
    const auto surfaceFlag = [&d](bool b) {
        SPlotChoices c = d.GetChoices();
        c.bResponseSurface = b;
        d.SetChoices(c);
    };
    surfaceFlag(true);
    d.SetupParametersRS(false);
    const int32_t nFormat = r->GetPlotFormat() == 0 ? PV_SINGLE : r->GetPlotFormat();
    // These values serve the single format: the surface goes to the caller's pane, and -1 means no
    // table. The double format replaces them with panes 1 and 2, the quad format with 3 and 4.
    int32_t nSurfacePane = nSubView, nTablePane = -1;
    if (nFormat == PV_DOUBLE) {
        VCHECK_EXPR(nSubView >= 1 && nSubView <= 2, "nSubView >= 1 && nSubView <= 2",
                    "CPreViewerDoc::DoPlotResponseSurface 2");
        VCHECK_EXPR(r->m_bIncTable, "m_selRSurf.m_bIncTable", "CPreViewerDoc::DoPlotResponseSurface 3");
        nSurfacePane = 1;
        nTablePane = 2;
    } else if (nFormat == PV_QUAD) {
        VCHECK_EXPR(nSubView > 2 && nSubView < 7, "nSubView > 2 && nSubView < 7",
                    "CPreViewerDoc::DoPlotResponseSurface 3");
        VCHECK_EXPR(r->m_bIncTable, "m_selRSurf.m_bIncTable", "CPreViewerDoc::DoPlotResponseSurface 4");
        nSurfacePane = 3;
        nTablePane = 4;
    } else if (nFormat != PV_SINGLE) {
        Report("CPreViewerDoc::DoPlotResponseSurface 6");
        surfaceFlag(false);
        return nFormat;
    }
    switch (r->m_nSurfaceKind) {
    case 0:
        // No region to plot leaves the pane as it was.
        if (d.MakeResponseSurface2D()) {
            d.UpdateDefaultSubOpt(nSurfacePane, 53, 0, 0, 0, 0);
            d.PlotMatrix(nSurfacePane, bAdd);
        }
        break;
    case 1:
        d.Notify(kContourCubeNotImplemented);
        break;
    default:
        Report(nFormat == PV_SINGLE ? "CPreViewerDoc::DoPlotResponseSurface 1"
                                    : "CPreViewerDoc::DoPlotResponseSurface 5");
        break;
    }
    if (nTablePane > 0) {
        // The table comes after the surface and is plotted even when no surface was made. Its
        // component number is 0 when the record does not use components.
        surfaceFlag(false);
        const int32_t nComponent = r->m_bUsesPCs ? r->m_nNoPCs : 0;
        SPlotChoices c = d.GetChoices();
        c.nResponse = r->m_nYVar;
        d.SetChoices(c);
        d.SetTableChoice(r->m_nYVar, nComponent);
        Plot(d, nTablePane, 50, {1, 2, 0, 0}, PT_NUM_MEAS_PRED, {}, bAdd);
    }
    surfaceFlag(false);
    return nFormat;
}

int32_t DoPlotMcrOverview(IPredefDoc& d, int32_t nSubView, bool)
{
    auto* r = Need<CSelMcrOviewPlot>(d, ESelRecord::McrOverview, "CPreViewerDoc::DoPlotMcrOverview 0");
    if (!r)
        return PV_SINGLE;
    const int32_t n = McrComponents(*r);
    d.SetNumComp(nSubView, n);
    // The overview fills panes 3 to 6 in one call with ids 89 to 92; otherwise a single plot goes
    // to nSubView.
    if (r->GetOverview()) {
        McrPlot(d, 3, n, 89, r->GetConcSpec());
        McrPlot(d, 4, n, 90, r->GetSpecSpec());
        McrPlot(d, 5, n, 91, r->GetSamResSpec());
        McrPlot(d, 6, n, 92, r->GetTotResSpec());
    } else if (r->GetConc()) {
        McrPlot(d, nSubView, n, 89, r->GetConcSpec());
    } else {
        McrPlot(d, nSubView, n, 90, r->GetSpecSpec());
    }
    return r->GetPlotFormat() == 0 ? PV_SINGLE : r->GetPlotFormat();
}

int32_t DoPlotMcrResiduals(IPredefDoc& d, int32_t nSubView, bool)
{
    auto* r = Need<CSelMcrOviewPlot>(d, ESelRecord::McrOverview, "CPreViewerDoc::DoPlotMcrResiduals 0");
    if (!r)
        return PV_SINGLE;
    const int32_t n = McrComponents(*r);
    d.SetNumComp(nSubView, n);
    const int32_t nMode = r->GetMode();
    if (nMode != 0 && nMode != 1) {
        Report("CPreViewerDoc::DoPlotMcrResiduals 1");
        return r->GetPlotFormat() == 0 ? PV_SINGLE : r->GetPlotFormat();
    }
    // Mode 1 swaps both the id and the spec to the PCA set: 91, 92 and 93 become 94, 95 and 96.
    // The two must change together, or a plot would show one model's data under the other's id.
    const bool bPca = nMode == 1;
    if (r->GetTotResid())
        McrPlot(d, nSubView, n, bPca ? 95 : 92, bPca ? r->GetPcaTotResSpec() : r->GetTotResSpec());
    if (r->GetVarResid())
        McrPlot(d, nSubView, n, bPca ? 96 : 93, bPca ? r->GetPcaVarResSpec() : r->GetVarResSpec());
    if (r->GetSamResid())
        McrPlot(d, nSubView, n, bPca ? 94 : 91, bPca ? r->GetPcaSamResSpec() : r->GetSamResSpec());
    return r->GetPlotFormat() == 0 ? PV_SINGLE : r->GetPlotFormat();
}
