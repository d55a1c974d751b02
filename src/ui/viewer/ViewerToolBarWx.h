#pragma once
// The viewer tool bar: its buttons and the significance choice (command 43999), filled once by
// the main window; the active viewer frame binds the choice to its pane logic.

#include <wx/aui/auibar.h>
#include <wx/choice.h>

class CViewerFrameUtil;

/// Adds the buttons and the significance choice to the (empty) viewer tool bar.
void FillViewerToolBar(wxAuiToolBar* pBar);
/// The significance choice of the tool bar, or null before the bar was filled.
wxChoice* GetSignificanceChoice();
/// The frame whose levels the choice shows (null: none); the choice is filled for it.
void BindSignificanceChoice(CViewerFrameUtil* pUtil);
CViewerFrameUtil* GetSignificanceFrame();
/// Fills the choice again for the bound frame's active pane (after a pane or level changed).
void RefreshSignificanceChoice();
