#pragma once
// The result viewer's Plot-menu commands, the component-step commands of its Source popup and the
// step keys of its panes, in wxWidgets.

class CPreViewerDoc;
class CSplitWnd;
class wxWindow;

/// Binds on a window of the viewer's frame the Plot-menu commands (through the command controller,
/// redrawing the panes of the plot format) and the five step commands with their update rules,
/// and on every pane window the step keys (arrows, keypad multiply).
void BindPlotCommands(wxWindow& target, CSplitWnd& split, CPreViewerDoc& doc);
