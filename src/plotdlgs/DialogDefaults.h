#pragma once
// The default plots of the regression, prediction and classification results through their
// dialogs without a window: the dialog is initialised from the record and the options, maps its
// choice and the record takes it; the family's builder then fills the class's pane.

/// Registers the default plots of result classes 2, 3, 4, 7, 8, 9, 10 and 11.
void RegisterDialogDefaultPlots();
