#pragma once
// The viewer tool bar: its buttons and the significance choice (command 43999), filled once by
// the main window; the active viewer frame binds the choice to its pane logic.

#include "appcore/AppCore.h"

#include <wx/aui/auibar.h>
#include <wx/choice.h>

#include <cstdint>
#include <vector>

class CViewerFrameUtil;

/// Adds the buttons and the significance choice to the (empty) viewer tool bar.
void FillViewerToolBar(wxAuiToolBar* pBar);
/// The buttons of the viewer's plots, source, draw and marking bars by command (0 a separator).
const std::vector<int32_t>& ViewerBarButtons(CAppCore::CtrlBar n);
/// Adds the buttons of that bar to the (empty) tool bar; one without a handler stays disabled.
/// The source bar filled so is the one the result viewers lay out for their panes.
void FillViewerButtonBar(wxAuiToolBar* pBar, CAppCore::CtrlBar n);
/// The main window's source tool bar, or null before it was filled.
wxAuiToolBar* GetSourceToolBar();
/// The significance choice of the tool bar, or null before the bar was filled.
wxChoice* GetSignificanceChoice();
/// The frame whose levels the choice shows (null: none); the choice is filled for it.
void BindSignificanceChoice(CViewerFrameUtil* pUtil);
CViewerFrameUtil* GetSignificanceFrame();
/// Fills the choice again for the bound frame's active pane (after a pane or level changed).
void RefreshSignificanceChoice();
