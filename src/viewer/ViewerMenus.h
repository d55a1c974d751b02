#pragma once
// The result viewer's Plot menu, the Source sub-menu of its View menu and its source tool bar, as
// data the viewer frame applies: menu items (command, label, separator) and tool-bar positions (a
// button with its image, or a gap that keeps its command).

#include "plotting/ViewerInterfaces.h"

#include <cstdint>
#include <string>
#include <vector>

/// Menu texts that are not plot entries.
inline constexpr uint32_t IDS_MENU_VIEW = 13471, IDS_MENU_PLOT = 13472, IDS_MENU_PLOT2 = 13473,
                          IDS_MENU_SOURCE = 13469;

/// Width in pixels of a tool-bar gap.
inline constexpr int32_t TOOLBAR_GAP_WIDTH = 24;

struct SMenuItem {
    bool bSeparator = false;
    uint32_t nStringId = 0;
    int32_t nCommand = 0;
    std::string sLabel;
    friend bool operator==(const SMenuItem&, const SMenuItem&) = default;
};
using CMenuItems = std::vector<SMenuItem>;

struct SToolPosition {
    int32_t nPosition = 0;
    int32_t nCommand = 0;
    /// Image number of a button; -1 for a gap.
    int32_t nImage = -1;
    bool IsGap() const { return nImage < 0; }
    friend bool operator==(const SToolPosition&, const SToolPosition&) = default;
};
using CToolPositions = std::vector<SToolPosition>;

/// Viewer commands besides the plot entries.
inline constexpr int32_t ID_VIEWER_FILE_SAVE = 56206, ID_VIEWER_FILE_SAVEAS = 56207,
                         ID_VIEWER_FILE_NOTES = 56231, ID_VIEWER_MARK_OUTLIERS = 42415;

/// The plot a Plot-menu command asks for (1 to 29), 0 for another command.
int32_t PlotIdOfCommand(int32_t nCommand);

/// Registers the menu texts with the string table (once; every other call does nothing).
void RegisterViewerMenuStrings();

/// Appends the item of a string: its text from the string table (missing: the check
/// "CPreViewerDoc::AddOption 1" and no item).
void AddOption(CMenuItems& menu, uint32_t nStringId, int32_t nCommand);

/// The Plot menu of a default plot kind (0 to 12; any other kind gives an empty menu).
CMenuItems PlotMenuItems(int32_t nKind);
/// The Source popup of a pane: its included groups (100 to 103), its plot identifier and its
/// "YVariables" option.
CMenuItems SourceMenuItems(int32_t nKind, const SPaneMenuSetup& groups, int32_t nPlotID, bool bYVariables);
/// The source tool bar's positions 6, 7, 9 to 13, 15 and 16 for a pane.
CToolPositions SourceToolBar(int32_t nKind, const SPaneMenuSetup& groups, int32_t nPlotID);
