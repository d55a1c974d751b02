#pragma once
// The result viewer's Plot menu, Source popup and source tool bar in wxWidgets, applied from the
// viewer document's menu model, and the viewer's own commands: File > Save, Save As, Notes and
// Close, Mark Outliers and the Plot entries.

#include "viewer/ViewerMenus.h"

#include <wx/string.h>

#include <functional>
#include <string>

class CPreViewerDoc;
class CResultCoreDoc;
class wxAuiToolBar;
class wxMenu;
class wxMenuBar;
class wxWindow;

/// Tool-bar positions of the viewer's source tool bar (0 to 16).
inline constexpr int32_t VIEWER_SOURCE_TOOLBAR_SIZE = 17;

/// Replaces every entry of a menu by the items.
void FillMenu(wxMenu& menu, const CMenuItems& items);
/// Fills the bar's "P&lot" (or "&Plot") popup; false when the bar has neither.
bool ApplyPlotMenu(wxMenuBar& bar, const CMenuItems& items);
/// Replaces the "&Source" popup of the bar's "&View" popup (appended when it has none); false when
/// the bar has no View popup.
bool ApplySourceMenu(wxMenuBar& bar, const CMenuItems& items);
/// Lays out the source tool bar for a pane: at every position of the model its button or a spacer
/// of TOOLBAR_GAP_WIDTH pixels; the other positions keep the bar's own buttons and separators.
/// Nothing changes when the bar already shows that layout.
void ApplySourceToolBar(wxAuiToolBar& bar, const CToolPositions& positions);

/// Binds the viewer's commands on a window of its frame (commands of its menus and tool bars reach
/// it: the file commands, Close and the Plot entries; menu ids by ViewerMenuId) and makes the main
/// window's source tool bar (while this viewer is the active one) and, when the frame has one, its
/// menu bar follow the document's menu model; `redraw` repaints the panes after a plot. Close
/// closes the window's frame.
void BindViewerCommands(wxWindow& target, CResultCoreDoc& model, std::function<void()> redraw);
/// The context menu of a pane: the Plot entries, the Source popup of the active pane, Mark
/// Outliers, Save, Save As and Close.
wxMenu* NewViewerContextMenu(const CPreViewerDoc& doc);

/// Installs the program's Save As file dialog for result viewers (parented by `parent`) and the
/// notice every window receives after a Save As to a new path.
void InstallViewerSaveDialogs(std::function<wxWindow*()> parent);
