#pragma once
// The pane commands that this folder carries out for the window: the Mark commands, Autoscale,
// the Min/Max and Frame scalings, Zoom In and Out, Rotate, the viewpoint, Select Bars and the
// overlay and source switches. The dialogs are asked for through IPaneDialogs with their models.

#include "viewing/PaneDialogs.h"
#include "viewing/PaneSwitches.h"

#include <cstdint>

class CPaneInteraction;

class IPaneDialogs {
public:
    virtual ~IPaneDialogs() = default;
    /// Each shows its dialog modally; true after OK (the model then holds the values).
    virtual bool AxisRanges(CAxisRangeModel& m) = 0;
    virtual bool Viewpoint(CViewpointModel& m) = 0;
    virtual bool SelectBars(CSelectBarsModel& m) = 0;
};

/// Whether this folder carries out a command.
bool IsPaneCommand(int32_t nId);
/// Runs a pane command on the interaction's pane; false when it is not one or did nothing.
/// pDialogs may be null (the dialog commands then do nothing); pSession may be null.
bool RunPaneCommand(int32_t nId, CPaneInteraction& pi, IPaneDialogs* pDialogs, CViewerSession* pSession);
