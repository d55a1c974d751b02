#pragma once
// Rules every dialog of the program follows as it is shown, from one event filter installed once:
// a dialog is as wide as its title (FitDialogToTitle), and Return in one of its text fields
// accepts it as its affirmative button does, unless the dialog names a default button of its own.

#include <wx/dialog.h>

/// Makes the dialog's affirmative button (wxID_OK unless the dialog set another) its default
/// button, when the dialog has none and that button is a push button of its own; false otherwise.
bool MakeAffirmativeDefault(wxDialog& dlg);

/// Applies the rules to every dialog as it is shown, from now on; RemoveDialogRules ends them
/// before the toolkit goes.
void InstallDialogRules();
void RemoveDialogRules();
