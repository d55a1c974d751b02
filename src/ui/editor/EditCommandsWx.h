#pragma once
// The editor's Edit and View commands in wxWidgets: Cut, Fill, Compute General, Properties and
// Layout of the document, Go To, the selection commands, Adjust Width and the display switches
// of the view, with their menu states on an editor frame, the popup menus' routing, and the
// small dialogs behind the commands' runners.

#include "editing/EditCommands.h"

#include <cstdint>

class CEditorWxView;
class wxWindow;

/// The frame's menu id of a command: 39000-39999 and 2000-2999 as the task commands, 56xxx one
/// below 40000 apart.
int EditorCommandMenuId(int32_t nCommand);

/// Binds the commands and their states to the frame of a view and routes the grid window's
/// popup commands to the frame. Cut copies through the copy command given.
void BindEditorEditCommands(wxWindow* pFrame, CEditorWxView* pView, CopyCommand copy);

/// Installs the wx dialogs as the runners of Fill, Compute, Properties, Layout and the
/// selection dialogs.
void InstallEditorEditDialogs();
