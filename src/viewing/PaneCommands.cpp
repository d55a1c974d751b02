/*
 * Carries out pane commands by their number. Mark and draw commands go to the pane interaction,
 * switch commands to RunSwitchCommand through an adapter around the pane, and the rest are handled
 * in one switch. Commands that need input build a dialog model from the pane's state, show it
 * through IPaneDialogs and apply the model's values after OK. A case that leaves the switch with
 * break gets the pane redrawn at the end of RunPaneCommand, whereas one that returns skips that
 * redraw.
 */
#include "viewing/PaneCommands.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "numeric/MathUtils.h"
#include "plotting/AllowedCommands.h"
#include "plotting/Plot.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "plotting/ViewerContext.h"
#include "viewer/PreViewerDoc.h"
#include "viewing/FrameUtil.h"
#include "viewing/PaneInteraction.h"
#include "viewing/ViewerView.h"

#include <cmath>

namespace {

// Both IsPaneCommand and RunPaneCommand ask this, so an id added here is at once recognised and
// sent to RunMarkCommand.
bool IsMarkCommand(int32_t nId)
{
    switch (nId) {
    case ID_MARK_OUTLIERS:
    case ID_MARK_RECTANGLE:
    case ID_MARK_ONE_BY_ONE:
    case ID_MARK_TEST_SAMPLES:
    case ID_MARK_EVENLY:
    case ID_MARK_SIGNIFICANT:
    case ID_UNMARK_ALL:
    case ID_REVERSE_MARKING:
        return true;
    default:
        return false;
    }
}

// True after Cancel as well as after OK; false when there is no range dialog for the plot type or
// no dialog interface.
bool ScalingMinMax(CViewerView& view, int32_t nMode, IPaneDialogs* pDialogs)
{
    CSubView& pane = *view.GetSubView();
    // The mode holds even when the dialog is cancelled.
    pane.m_State.m_nScaleMode = nMode;
    // The cast is valid only because the PT_MAT test before it has already passed.
    const bool bRS = pane.HasPlot() && pane.GetFirstPlot()->m_nPlotType == PT_MAT &&
                     static_cast<const CMatPlot*>(pane.GetFirstPlot())->m_bRespSurf;
    const ERangeDialog eKind = RangeDialogFor(pane.m_nCurPlotType, bRS);
    if (!VCHECK_EXPR(eKind != ERangeDialog::None, "FALSE", "CViewerView::ScalingMinMax 2") || !pDialogs)
        return false;
    const CSubViewState& s = pane.m_State;
    // Minimum and maximum alternate, axis by axis; CAxisRangeModel::Make and Values use the same
    // order.
    const std::array<float, 6> cur{s.m_fCurMin[0], s.m_fCurMax[0], s.m_fCurMin[1],
                                   s.m_fCurMax[1], s.m_fCurMin[2], s.m_fCurMax[2]};
    std::array<float, 4> limits{};
    std::array<std::string, 2> titles;
    // Only these two kinds restrict input to the full extent of the data. For ColRow the limits
    // are rounded to whole numbers, as its fields are integers: 1.2 becomes 1.
    if (eKind == ERangeDialog::ColRow || eKind == ERangeDialog::Titled) {
        limits = {s.m_fFullMin[0], s.m_fFullMax[0], s.m_fFullMin[1], s.m_fFullMax[1]};
        if (eKind == ERangeDialog::ColRow)
            for (float& f : limits)
                f = static_cast<float>(nint(f));
        else
            titles = {pane.GetVectorText(0), pane.GetVectorText(1)};
    }
    CAxisRangeModel m = CAxisRangeModel::Make(eKind, cur, nMode, limits, titles);
    if (!pDialogs->AxisRanges(m))
        return true;
    std::array<float, 6> v = m.Values();
    const bool bWithZ = eKind == ERangeDialog::XYZ;
    // A dialog with two groups leaves the last two values at zero, so the current Z range is put
    // in their place.
    if (!bWithZ) {
        v[4] = s.m_fCurMin[2];
        v[5] = s.m_fCurMax[2];
    }
    // A new column and row range of a matrix plot brings its own Z range, taken from the chosen
    // part. It is used only when finite and not flat: with zMin and zMax both 3 the former Z range
    // stays.
    if (SetPaneRanges(pane, v, bWithZ) && pane.m_nCurPlotType == PT_MAT && pane.m_pCurPlot) {
        float zMin = 0.0f, zMax = 0.0f;
        pane.GetZRange(v[0], v[1], v[2], v[3], zMin, zMax);
        if (std::isfinite(zMin) && std::isfinite(zMax) && zMax > zMin) {
            pane.m_State.m_fCurMin[2] = zMin;
            pane.m_State.m_fCurMax[2] = zMax;
            RecomputeAutoScaled(pane);
        }
    }
    return true;
}

// Counts the values that are not missing from the first to the last set index, both included:
// indices 1 to 10 with two missing values give 8. No plot or no vector gives 0. The result bounds
// the number of bars in Select Bars.
int32_t HistogramValues(const CSubView& pane)
{
    const CPlot* p = pane.HasPlot() ? pane.GetFirstPlot() : nullptr;
    if (!p || !p->m_pVector1)
        return 0;
    int32_t n = 0;
    const int32_t first = nint(p->m_fFirstSetIdx), last = nint(p->m_fLastSetIdx);
    for (int32_t j = first; j <= last; ++j)
        n += !IsMiss(p->m_pVector1->GetValue(j));
    return n;
}

} // namespace

// The ids listed here have to match the branches of RunPaneCommand: one missing here is not
// recognised, one missing there ends in its default case and returns false.
bool IsPaneCommand(int32_t nId)
{
    switch (nId) {
    case 42502:
    case 42503:
    case 42504:
    case 42505:
    case 42506:
    case 42507:
    case 42508:
    case 42509:
    case 42525:
    case 42526:
    case 42423:
    case ID_DRAW_LINE:
    case ID_DRAW_TEXT:
    case ID_DRAW_DELETE:
    case ID_DRAW_PROPERTIES:
        return true;
    default:
        return IsMarkCommand(nId) || IsSwitchCommand(nId);
    }
}

bool RunPaneCommand(int32_t nId, CPaneInteraction& pi, IPaneDialogs* pDialogs, CViewerSession* pSession)
{
    CViewerView& view = pi.View();
    CSubView* pPane = view.GetSubView();
    if (!pPane)
        return false;
    CSubView& pane = *pPane;
    // The three command families are taken out before the switch below, which knows only single
    // commands.
    if (IsMarkCommand(nId))
        return pi.RunMarkCommand(nId);
    if (nId == ID_DRAW_LINE || nId == ID_DRAW_TEXT || nId == ID_DRAW_DELETE || nId == ID_DRAW_PROPERTIES)
        return pi.RunDrawCommand(nId);
    if (IsSwitchCommand(nId)) {
        auto* pPre = dynamic_cast<CPreViewerDoc*>(&view.GetDocument());
        SSwitchDoc doc;
        doc.bResultViewer = view.GetDocument().GetDocType() == PM_PREDEFINED;
        // Stays 0 for a document that is not a CPreViewerDoc.
        doc.nFTC = pPre ? pPre->GetFTC() : 0;
        CSubViewSwitchPane sp(pane);
        // Inside a frame the position is that of the active pane, otherwise the view's own number.
        const int32_t nPos = view.GetFrame() ? view.GetFrame()->ActivePane() : view.GetSubViewNo();
        if (!RunSwitchCommand(nId, sp, doc, ViewerCurViewerDefs(), pSession, nPos))
            return false;
        if (pane.m_nDrawState != REDRAW_DRAW)
            pane.m_nDrawState = REDRAW_DRAW;
        view.GetWindow().Invalidate(false);
        if (pPre && (nId == 42517 || nId == 42516))
            pPre->SetupViewMenu(view.GetSubViewNo());
        return true;
    }
    switch (nId) {
    case 42502:
        if (!pane.HasPlot())
            return false;
        AutoScalePane(pane);
        break;
    case 42503:
    case 42525:
        if (!pane.IsAllowed(nId == 42503 ? CMD_SCALE_MINMAX : CMD_SCALE_EXACT_MINMAX))
            return false;
        // Mode 1 is the plain scaling and mode 2 the exact one; the frame commands below use the
        // same numbers.
        ScalingMinMax(view, nId == 42503 ? 1 : 2, pDialogs);
        break;
    case 42504:
    case 42526:
        if (!pane.IsAllowed(nId == 42504 ? CMD_SCALE_FRAME : CMD_SCALE_EXACT_FRAME))
            return false;
        // Only starts the interaction, so the function returns without marking the pane for
        // redrawing.
        pi.StartFrame(nId == 42504 ? 1 : 2);
        return true;
    case 42505:
    case 42506:
        if (!CanZoomPane(pane, nId == 42505) || !ZoomPane(pane, nId == 42505))
            return false;
        break;
    case 42507:
        if (!pane.IsAllowed(CMD_ROTATE))
            return false;
        pi.StartRotation();
        return true;
    case 42508: {
        if (!pane.IsAllowed(CMD_VIEWPOINT_CHANGE) || !pDialogs)
            return false;
        const SViewAngles a = pi.GetAngles();
        // The right angle comes first here, but SetAngles below is given the up angle first. Both
        // are integers, so the compiler would not notice a swap.
        CViewpointModel m(a.nRight, a.nUp, 0, 90);
        if (!pDialogs->Viewpoint(m))
            return true;
        pi.SetAngles({m.Up(), m.Right()});
        break;
    }
    case 42509: {
        // Works on a copy of the angles, which reaches the interaction only when the layout is
        // found and the reset succeeds.
        SViewAngles a = pi.GetAngles();
        const CLayout* pLayout = pane.FindLayout();
        if (VCHECK_EXPR(pLayout && ResetViewpoint(pLayout->m_nLayout, a), "FALSE",
                        "CViewerView::OnViewResetViewpoint"))
            pi.SetAngles(a);
        break;
    }
    case 42423: {
        // The plot type has to be checked before the static_cast to CHisPlot below.
        if (!VCHECK_EXPR(pane.HasPlot() && pane.GetFirstPlot()->m_nPlotType == PT_HIS, "PT_HIS",
                         "CViewerView::OnEditSelectBars") ||
            !pDialogs)
            return false;
        auto* pHis = static_cast<CHisPlot*>(pane.GetFirstPlot());
        // The model starts from at least one bar, even if the plot has none yet.
        CSelectBarsModel m(static_cast<uint32_t>(std::max(pHis->m_nNoOfBars, 1)),
                           SelectBarsLimit(HistogramValues(pane)));
        if (!pDialogs->SelectBars(m))
            return true;
        // The bar count changes the bar heights, so the minimum and maximum are calculated anew
        // before the axes are scaled to them.
        pHis->SetNoOfBars(static_cast<int32_t>(m.Bars()));
        pane.CalculateMinMax();
        pane.AutoScale();
        break;
    }
    default:
        return false;
    }
    pane.m_nDrawState = REDRAW_DRAW;
    view.GetWindow().Invalidate(false);
    return true;
}
