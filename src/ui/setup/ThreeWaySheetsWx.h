#pragma once
// The three-way set-up sheets in wxWidgets: their templates, their dialogs (validation set-up,
// keep-out selection, the data file chooser of "&Browse...") and their Task registration.

/// Registers the templates, installs the dialogs and the sheets of the Task menu.
void InstallThreeWaySheetsWx();
