#pragma once
// Rules every dialog of the program follows, installed once: as it is shown (from one event
// filter) a dialog is as wide as its title (FitDialogToTitle), and Return in one of its text fields
// accepts it as its affirmative button does, unless the dialog names a default button of its own;
// F1 that nothing in a dialog took (the application's key hook) presses its Help button.

#include <wx/dialog.h>

/// Makes the dialog's affirmative button (wxID_OK unless the dialog set another) its default
/// button, when the dialog has none and that button is a push button of its own; false otherwise.
bool MakeAffirmativeDefault(wxDialog& dlg);

/// The Help button (id wxID_HELP) that F1 at `w` presses: of the shown and enabled ones in the
/// dialog that holds `w`, the one in the innermost window around `w` that holds one (a notebook
/// page's own Help before the dialog's); null outside a dialog or without one.
wxWindow* HelpButtonFor(wxWindow& w);

/// Applies the rules to every dialog, from now on (the application object exists);
/// RemoveDialogRules ends them before the toolkit goes.
void InstallDialogRules();
void RemoveDialogRules();
