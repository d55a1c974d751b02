#pragma once
// Dialogs wide enough for their titles: a dialog that is shown narrower than its title's text
// plus the buttons of its frame grows to that width (its minimum width with it), so the window
// manager never cuts the title (one of the rules every dialog follows: DialogRules.h).

#include <wx/dialog.h>
#include <wx/string.h>

/// The width a frame needs to show `sTitle` whole: the text in the title font, the frame's
/// buttons and margins, in pixels of `pWnd`'s display.
int TitleFrameWidth(const wxString& sTitle, const wxWindow* pWnd);
/// Widens `dlg` when it is narrower than TitleFrameWidth of its title.
void FitDialogToTitle(wxDialog& dlg);
