/*
 * Changes the visible axis ranges of a plot pane and picks the dialog, caption, help id and view
 * angles that go with scaling. CanZoomPane tells whether a zoom step makes sense, and ZoomPane
 * carries it out through ZoomAxis without asking it. Code here that changes a pane's ranges ends
 * in RecomputeAutoScaled, so that the pane's flags match them.
 */
#include "viewing/ScalingRules.h"

#include "plotting/Layout.h"
#include "plotting/PlotTypes.h"
#include "plotting/SubView.h"
#include "viewing/PointerRules.h"

#include <algorithm>
#include <cmath>

namespace {

bool Finite(float a, float b)
{
    return std::isfinite(a) && std::isfinite(b);
}

// A count of 0 marks a plot type without zoomable axes, which ZoomPane answers with false.
size_t Axes(const CSubView& pane)
{
    const int32_t t = pane.m_nCurPlotType;
    if (t == PT_3V)
        return 3;
    if (t == PT_CND || t >= 9)
        return 0;
    return 2;
}

} // namespace

bool ZoomAxis(float& fMin, float& fMax, bool bIn)
{
    if (!Finite(fMin, fMax))
        return false;
    const float w = fMax - fMin;
    if (!(w > 0.0f) || !std::isfinite(w))
        return false;
    // Zooming in cuts a quarter off each end and zooming out adds half the width to each, so the
    // steps undo each other around a fixed centre: 0 to 8 becomes 2 to 6, and then 0 to 8 again.
    const float d = bIn ? w / 4.0f : w / 2.0f;
    const float lo = bIn ? fMin + d : fMin - d;
    const float hi = bIn ? fMax - d : fMax + d;
    // Very large ranges can overflow and very narrow ones collapse by rounding. The arguments are
    // assigned after this test, so a failure leaves them as they were.
    if (!Finite(lo, hi) || !(hi > lo))
        return false;
    fMin = lo;
    fMax = hi;
    return true;
}

bool CanZoomPane(const CSubView& pane, bool bIn)
{
    const CSubViewState& s = pane.m_State;
    const int32_t t = pane.m_nCurPlotType;
    if (!pane.HasPlot() || t == PT_CND || t >= 9 || !s.m_bGraphic || s.m_ePlotID == 53)
        return false;
    const size_t n = Axes(pane);
    for (size_t a = 0; a < n; ++a) {
        const float w = s.m_fCurMax[a] - s.m_fCurMin[a];
        if (!std::isfinite(w) || !(w > 0.0f))
            return false;
        if (bIn) {
            // A matrix plot has to show more than one unit on each axis to be zoomed in further.
            if (t == PT_MAT && !(w > 1.0f))
                return false;
            continue;
        }
        const float full = s.m_fFullMax[a] - s.m_fFullMin[a];
        const float q = w / full;
        // Zooming out is open while the shown width is below five times the full one, or below the
        // full one itself for a matrix plot. With a full width of 10, a width of 40 may still grow
        // to 80, where it stops. The negated comparisons also reject NaN.
        if (!std::isfinite(full) || !(full > 0.0f) || !std::isfinite(q) || !(q < (t == PT_MAT ? 1.0f : 5.0f)))
            return false;
    }
    return true;
}

void RecomputeAutoScaled(CSubView& pane)
{
    // The zoomed flag is the exact opposite of the autoscaled one, so they must be set together.
    pane.m_State.m_bAutoScaled = pane.m_State.IsAutoScaled();
    pane.m_State.m_bZoomed = !pane.m_State.m_bAutoScaled;
}

bool ZoomPane(CSubView& pane, bool bIn)
{
    CSubViewState& s = pane.m_State;
    // The work is done on copies, so an axis that fails leaves the pane unchanged, including the
    // axes before it.
    auto lo = s.m_fCurMin, hi = s.m_fCurMax;
    const size_t n = Axes(pane);
    bool bOutside = false;
    for (size_t a = 0; a < n; ++a) {
        if (!ZoomAxis(lo[a], hi[a], bIn))
            return false;
        bOutside = bOutside || lo[a] < s.m_fFullMin[a] || hi[a] > s.m_fFullMax[a];
    }
    if (n == 0)
        return false;
    // A matrix plot is not shown beyond its full range. With a full range of 0 to 10, zooming out
    // from 2 to 8 would give -1 to 11, so the pane is autoscaled instead.
    if (!bIn && pane.m_nCurPlotType == PT_MAT && bOutside) {
        pane.AutoScale();
        RecomputeAutoScaled(pane);
        return true;
    }
    // A zoom back out lands on the autoscale range it came from, whatever the rounding of the
    // halving and doubling.
    for (size_t a = 0; !bIn && a < n; ++a) {
        // The tolerance follows the new width, 0.0001 for a width of 10. Both ends have to match
        // before an axis snaps, otherwise a range that shares one end would be altered.
        const float tol = (hi[a] - lo[a]) * 1e-5f;
        if (std::fabs(lo[a] - s.m_fFullMin[a]) <= tol && std::fabs(hi[a] - s.m_fFullMax[a]) <= tol) {
            lo[a] = s.m_fFullMin[a];
            hi[a] = s.m_fFullMax[a];
        }
    }
    s.m_fCurMin = lo;
    s.m_fCurMax = hi;
    RecomputeAutoScaled(pane);
    return true;
}

void AutoScalePane(CSubView& pane)
{
    pane.m_State.m_nScaleMode = 1;
    pane.AutoScale();
    RecomputeAutoScaled(pane);
}

// The array holds minimum and maximum in turn: x at 0 and 1, y at 2 and 3, z at 4 and 5. The z
// pair is ignored without bWithZ. The axes are checked before the first one is written, so a
// refused call changes nothing.
bool SetPaneRanges(CSubView& pane, const std::array<float, 6>& r, bool bWithZ)
{
    const size_t n = bWithZ ? 3 : 2;
    for (size_t a = 0; a < n; ++a)
        if (!Finite(r[2 * a], r[2 * a + 1]) || !(r[2 * a + 1] > r[2 * a]) ||
            !std::isfinite(r[2 * a + 1] - r[2 * a]))
            return false;
    for (size_t a = 0; a < n; ++a) {
        pane.m_State.m_fCurMin[a] = r[2 * a];
        pane.m_State.m_fCurMax[a] = r[2 * a + 1];
    }
    RecomputeAutoScaled(pane);
    return true;
}

ERangeDialog RangeDialogFor(int32_t nPlotType, bool bResponseSurface)
{
    switch (nPlotType) {
    case PT_3V:
        return ERangeDialog::XYZ;
    case PT_2V:
        return ERangeDialog::Scatter2D;
    case PT_HIS:
        return ERangeDialog::FloatInt;
    case PT_1V:
    case PT_PWD:
    case PT_MNS:
    case PT_BOX:
        return ERangeDialog::IntFloat;
    case PT_MAT:
        return bResponseSurface ? ERangeDialog::Titled : ERangeDialog::ColRow;
    default:
        return ERangeDialog::None;
    }
}

const char* ScalingCaption(int32_t nMode)
{
    return nMode == 2 ? "Exact Scaling" : "Scaling";
}

int32_t ScalingHelpId(int32_t nMode, bool bThreeAxes)
{
    if (nMode == 2)
        return bThreeAxes ? 12048 : 12047;
    return bThreeAxes ? 12031 : 12030;
}

bool ResetViewpoint(int32_t nLayout, SViewAngles& a)
{
    // Layouts without a default viewpoint return false and leave the caller's angles alone.
    switch (nLayout) {
    case PL_3V:
        a = {15, -15};
        return true;
    case PL_MAT_BARS:
    case PL_MAT_LANDSCAPE:
    case PL_CC:
        a = {35, -25};
        return true;
    default:
        return false;
    }
}

int32_t SelectBarsLimit(int32_t nNonMissing)
{
    // With no values the limit is still 1, and 250 values give 100.
    return std::clamp(nNonMissing, 1, 100);
}
