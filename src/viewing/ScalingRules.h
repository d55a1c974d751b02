#pragma once
// What the scaling commands do to a pane's ranges: Autoscale, Zoom In and Zoom Out about the
// centre, ranges typed into a dialog, the viewpoint's reset, and the histogram bars' limit. A
// range without width or with a limit that is not a finite number is kept as it is: the step is
// refused rather than dividing by zero later.

#include <array>
#include <cstdint>

class CSubView;
struct SViewAngles;

/// Halves (in) or doubles (out) a range about its centre; false, the range kept, when the range
/// has no width or a limit is not finite.
bool ZoomAxis(float& fMin, float& fMax, bool bIn);
/// Whether the pane offers the zoom (a plot of type below 9 but the normal probability plot,
/// graphical, not a response surface; in: a matrix plot while every scale axis is wider than 1;
/// out: the current width over the autoscale width computable, finite and below 5, below 1 for a
/// matrix plot).
bool CanZoomPane(const CSubView& pane, bool bIn);
/// Zooms every scale axis; a matrix plot zoomed out past its index range autoscales. False, and
/// every range kept, when an axis refuses.
bool ZoomPane(CSubView& pane, bool bIn);
/// Scale mode 1 and the autoscale range on all three axes.
void AutoScalePane(CSubView& pane);
/// The autoscaled flags after a change of the current range.
void RecomputeAutoScaled(CSubView& pane);
/// Ranges typed into a dialog (x, y, z minimum and maximum; z only with bWithZ). False, nothing
/// changed, for a range that is not finite, reversed or without width.
bool SetPaneRanges(CSubView& pane, const std::array<float, 6>& r, bool bWithZ);

/// The range dialog a plot type asks for.
enum class ERangeDialog { None, XYZ, Scatter2D, FloatInt, IntFloat, ColRow, Titled };
ERangeDialog RangeDialogFor(int32_t nPlotType, bool bResponseSurface);
/// The caption and help number of Min/Max (mode 1) and Exact Min/Max (mode 2).
const char* ScalingCaption(int32_t nMode);
int32_t ScalingHelpId(int32_t nMode, bool bThreeAxes);

/// Reset Viewpoint by the layout kind; false (angles kept) for a layout without a viewpoint.
bool ResetViewpoint(int32_t nLayout, SViewAngles& a);
/// The histogram's bars: 1 to the smaller of its non-missing values and 100.
int32_t SelectBarsLimit(int32_t nNonMissing);
