#pragma once
// Dialogs wide enough for their titles: a dialog that is shown narrower than its title's text
// plus the buttons of its frame grows to that width (its minimum width with it), so the window
// manager never cuts the title. One rule, installed once, for every dialog of the program.

#include <wx/dialog.h>
#include <wx/string.h>

/// The width a frame needs to show `sTitle` whole: the text in the title font, the frame's
/// buttons and margins, in pixels of `pWnd`'s display.
int TitleFrameWidth(const wxString& sTitle, const wxWindow* pWnd);
/// Widens `dlg` when it is narrower than TitleFrameWidth of its title.
void FitDialogToTitle(wxDialog& dlg);

/// Applies FitDialogToTitle to every dialog as it is shown, from now on (an event filter of the
/// whole program); RemoveDialogTitleRule ends it before the toolkit goes.
void InstallDialogTitleRule();
void RemoveDialogTitleRule();
