// The rebuild of a remembered pane: from its stored plot ID and vectors, through the family's
// record and builder or, where the stored state names the vectors itself, directly through the
// plot frame.

#include "predefplots/Restore.h"
#include "plotselect/PlotSelRegistry.h"
#include "plotselect/SelDesigned.h"
#include "plotselect/SelStatistics.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "predefplots/Builders.h"
#include "predefplots/DocHost.h"
#include "sets/Set.h"
#include "viewer/PreViewerDoc.h"

#include <array>
#include <vector>

namespace {

struct SDirect {
    int32_t nType;
    int32_t c, x, v, r;
    /// The stored vectors in the order the plot takes them.
    std::array<size_t, 3> order{0, 1, 2};
};

/// The plot type, options and vector order of a pane rebuilt directly from its stored vectors;
/// false for the plot IDs rebuilt through a record.
bool DirectRow(int32_t id, SDirect& d)
{
    d = {PT_1V, 0, 0, 0, 0};
    switch (id) {
    case 1:
    case 16:
    case 17:
    case 18:
    case 19:
    case 30:
        return true;
    case 2:
        d.nType = PT_2V;
        return true;
    case 28:
        // Stored: Y residuals, studentized residuals, scores; drawn: scores against residuals.
        d.nType = PT_2V;
        d.order = {2, 0, 1};
        return true;
    case 3:
        d.nType = PT_3V;
        return true;
    case 20:
    case 21:
    case 45:
        d.nType = PT_MAT;
        return true;
    case 22:
        d = {PT_2V, 1, 1, 2, 0};
        return true;
    case 23:
        d = {PT_2V, 1, 2, 2, 0};
        return true;
    case 24:
        d = {PT_3V, 1, 3, 2, 0};
        return true;
    case 25:
        d = {PT_1V, 0, 1, 1, 0};
        return true;
    case 26:
        d = {PT_1V, 0, 2, 1, 0};
        return true;
    case 27:
        // Stored: Y residuals, studentized residuals, predicted Y; drawn: predicted Y against
        // residuals (the pane's residual kind picks plain or studentized).
        d = {PT_2V, 0, 2, 0, 0, {2, 0, 1}};
        return true;
    case 29:
        d.nType = PT_CND;
        return true;
    default:
        return false;
    }
}

bool Rebuilt(CPreViewerDoc& doc, int32_t n, int32_t id)
{
    const IViewerPane* p = doc.GetSubView(n);
    return p && p->GetNumPlots() > 0 && p->GetPlotID() == id;
}

} // namespace

bool RestorePredefinedPane(CPreViewerDoc& doc, int32_t n, const SStoredPane& s)
{
    CDocHost host(doc);
    CPlotFrame frame(host);
    const int32_t id = s.nPlotID;
    SDirect d;
    if (id == 82) {
        auto* r = GetSelRecordAs<CSelScrLdPlot>(doc, ESelRecord::ScoresLoadings);
        if (!r)
            return false;
        r->SetPlotSel(SScrLdBiPlotPage{{}, {NumText(s.nVertPC), NumText(s.nHoriPC)}});
        DoPlotScoresAndLoadings(frame, n, false);
        return Rebuilt(doc, n, id);
    }
    if (DirectRow(id, d) && s.nVectors > 0) {
        std::vector<CVectorSpec> v;
        for (int32_t i = 0; i < NoOfVectors(d.nType) && i < 3; ++i)
            if (const size_t k = d.order[static_cast<size_t>(i)]; k < static_cast<size_t>(s.nVectors))
                v.push_back(CVectorSpec(s.aVectors[k]));
        frame.UpdateDefaultSubOpt(n, id, d.c, d.x, d.v, d.r);
        frame.DoPrePlot(d.nType, v.data(), static_cast<int32_t>(v.size()), n, false, true);
        return Rebuilt(doc, n, id);
    }
    if ((id >= 4 && id <= 11) || (id >= 70 && id <= 74)) {
        const bool bWeights = id >= 70;
        auto* r =
            GetSelRecordAs<CSelLoadPlot>(doc, bWeights ? ESelRecord::LoadingWeights : ESelRecord::Loadings);
        if (!r)
            return false;
        const int32_t nDims =
            id == 4 || id == 5 || id == 70 ? 0 : ((id <= 8 || id == 71 || id == 72) ? 1 : 2);
        r->SetPlotSel(SLoadGenPage{{}, nDims, {s.sVector1, s.sVector2, s.sVector3}});
        (bWeights ? DoPlotLoadingWeights : DoPlotLoadings)(frame, n, false);
        return Rebuilt(doc, n, id);
    }
    if (id == 31 || id == 50 || id == 51) {
        auto* r = GetSelRecordAs<CSelPvsMPlot>(doc, ESelRecord::PredMeas);
        if (!r)
            return false;
        SPvsMDlg dlg = r->GetDialog();
        dlg.sComponents = r->GetSuggestedPC();
        dlg.nIncludeTable = id == 50 ? 2 : 0;
        dlg.nPlotType = id == 51 ? 1 : 0;
        dlg.sYVar = NumText(1);
        r->SetPlotSel(dlg);
        DoPlotPredictedVsMeasured(frame, n, false);
        return Rebuilt(doc, n, id);
    }
    if (id == 12) {
        // The total X variance, explained or residual as the pane had it.
        auto* r = GetSelRecordAs<CSelPcaOviewPlot>(doc, ESelRecord::PcaOverview);
        if (!r)
            return false;
        r->SetPlotSel(r->GetDialog());
        CVectorSpec v = r->GetResXCalTot();
        frame.UpdateDefaultSubOpt(n, id, 3, 1, s.nVariance == 2 ? 2 : 0, 0);
        frame.DoPrePlot(PT_1V, &v, 1, n, false, true);
        return Rebuilt(doc, n, id);
    }
    if (id == 13) {
        // The total Y variance, for calibration, validation or both as the pane had them.
        auto* r = GetSelRecordAs<CSelRegOviewPlot>(doc, ESelRecord::RegOverview);
        if (!r)
            return false;
        r->SetPlotSel(r->GetDialog());
        CVectorSpec v = r->GetResYValTot();
        const int32_t c = s.bCalibration && s.bValidation ? 3 : (s.bValidation ? 2 : 1);
        frame.UpdateDefaultSubOpt(n, id, c, 2, s.nVariance == 2 ? 2 : 0, 0);
        frame.DoPrePlot(PT_1V, &v, 1, n, false, true);
        return Rebuilt(doc, n, id);
    }
    if (id == 14 || id == 15 || id == 69) {
        // The variance of the given variables (X 14, Y 15) and the root mean square error.
        auto* r = GetSelRecordAs<CSelErrPlot>(doc, ESelRecord::ErrorMeasures);
        if (!r)
            return false;
        // The pane keeps the variables of its curves, "0" standing for the total among them.
        CSet vars(s.sVector1);
        const bool bTotal = vars.HasMember(0);
        vars.Remove(0);
        const std::string sVars = vars.GetIntervalString();
        if (id == 69) {
            // Without stored responses the record's own choice.
            SErrRmsePage page = r->GetRmsePage();
            if (!sVars.empty())
                page.sYVarSet = sVars;
            r->SetPlotSet(page);
        } else {
            // The variance is explained or residual as the pane had it.
            SErrXorYPage page = r->GetXorYPage();
            page.nXorY = id == 14 ? 0 : 1;
            page.bTotal = bTotal || sVars.empty();
            page.sVariables = sVars;
            (id == 14 ? page.sXVarSet : page.sYVarSet) = sVars;
            page.nVarianceType = s.nVariance == 2 ? 1 : 0;
            r->SetPlotSet(page);
        }
        DoPlotErrorMeasures(frame, n, false);
        // A fresh pane takes explained variance for a total: the pane's own choice goes back, its
        // curves and title with it.
        if (auto* p = dynamic_cast<CSubView*>(doc.GetSubView(n));
            p && id != 69 && p->GetSubOpt().Get_nVariance() != s.nVariance) {
            p->GetSubOpt().Set_nVariance(s.nVariance);
            p->SetVariancePlots(s.nVariance);
            p->SetupPlotHeader();
        }
        // The total alone is a plot of its own.
        return Rebuilt(doc, n, id) || (id != 69 && sVars.empty() && Rebuilt(doc, n, id == 14 ? 12 : 13));
    }
    if (id == 43) {
        auto* r = GetSelRecordAs<CSelRegOutPlot>(doc, ESelRecord::RegOutliers);
        if (!r)
            return false;
        SRegOutDlg dlg = r->GetDialog();
        dlg.nPlotKind = 0;
        dlg.sPCs = s.sVector1;
        r->SetPlotSel(dlg);
        DoPlotRegressionOutliers(frame, n, false);
        return Rebuilt(doc, n, id);
    }
    if (id == 53) {
        auto* r = GetSelRecordAs<CSelRSurfPlot>(doc, ESelRecord::ResponseSurface);
        if (!r)
            return false;
        SRSurfaceDlg dlg;
        dlg.out.nPlotFormat = PV_SINGLE;
        dlg.sYVar = s.sVector1;
        dlg.nNoPCs = LeadingNumber(s.sVector2);
        dlg.nSurfaceType = 2;
        dlg.bIncTable = false;
        dlg.nAxis1 = s.nXVar1;
        dlg.nAxis2 = s.nXVar2;
        r->SetPlotSel(dlg);
        r->m_nSurfaceKind = 0;
        DoPlotResponseSurface(frame, n, false);
        return Rebuilt(doc, n, id);
    }
    if (id == 32 || id == 33) {
        auto* r = GetSelRecordAs<CSelRegCoefPlot>(doc, ESelRecord::RegCoef);
        if (!r)
            return false;
        SRegCoefDlg dlg = r->GetDialog();
        dlg.sComponents = s.sVector1;
        dlg.nPlotType = id == 32 ? 0 : 1;
        dlg.out.nPlotFormat = PV_SINGLE;
        dlg.bWeighted = s.bUseBWMatrix;
        r->SetPlotSel(dlg);
        DoPlotRegressionCoefficients(frame, n, false);
        return Rebuilt(doc, n, id);
    }
    return false;
}

void RegisterPaneRestorers()
{
    for (int32_t id : PaneRestorerIDs())
        RegisterPaneRestorer(id, RestorePredefinedPane);
}

std::vector<int32_t> PaneRestorerIDs()
{
    std::vector<int32_t> v;
    for (int32_t id = 1; id <= 33; ++id)
        v.push_back(id);
    for (int32_t id : {43, 45, 50, 51, 53, 69, 70, 71, 72, 73, 74, 82})
        v.push_back(id);
    return v;
}
