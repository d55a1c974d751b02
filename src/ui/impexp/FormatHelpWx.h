#pragma once
// The Help of the exchange formats' dialogs: the help book at the dialog's context, through the
// function app/ installs.

#include <cstdint>
#include <functional>

class wxSizer;
class wxWindow;

/// Shows the book at a help context; empty: the dialogs have no Help button.
void SetFormatDialogHelp(std::function<void(int32_t nContext)> help);
/// Adds "Help" at the end of a button row when help is installed; a press shows the book at
/// the context (a dialog template's HelpContextOfDialog, or the context the format names).
void AddFormatHelpButton(wxWindow* pDialog, wxSizer* pRow, int32_t nContext);
