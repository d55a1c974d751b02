#pragma once
// The editor's Insert, Append and Delete commands and the dialogs of import in wxWidgets: menu
// handlers and states on an editor frame and the small dialogs behind the core's askers (the
// import file itself is chosen in the program's file chooser).

#include "appcore/ImportFilters.h"

#include <wx/dialog.h>
#include <wx/string.h>

#include <memory>
#include <string>

class CEditorWxView;
class wxWindow;

/// Binds Insert Sample and Variable, Append Samples and Variables and Delete (with the Delete
/// key) to the frame of a view.
void BindEditorStructCommands(wxWindow* pFrame, CEditorWxView* pView);

/// Installs the wx dialogs as the answers of the structural and import askers.
void InstallEditorStructDialogs();

/// The wxFileDialog wildcard of a filter list: each pattern in upper and lower case.
wxString ImportWildcard(const CFileFilterManager& filters);
