#pragma once
// The classification and K-means sheets in wxWidgets: their templates on the sheet frame, the
// K-means display-option dialog, "Select one Model", the "Add Model..." file dialog, and the Task
// commands that open them.

/// Registers the templates and dialog runners and installs Task > Classify and Task > Clustering.
void InstallClassifySheetsWx();
