#pragma once
// The category and mixture variable commands of the Edit menu and the grid popup on an editor
// frame, and small forms that answer their dialogs until the editing dialogs of their own exist.

class CEditorWxView;
class wxWindow;

/// Binds the eight commands (menu and update handlers) to the frame of a view.
void BindCatMixCommands(wxWindow* pFrame, CEditorWxView* pView);

/// Installs the forms as the commands' dialog runners.
void InstallCatMixDialogsWx();
