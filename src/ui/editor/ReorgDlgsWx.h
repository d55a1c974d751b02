#pragma once
// The windows that answer the requests of Duplicate As 3-D Data Table and Convert Vector to Data
// Table (editing/DuplicateCommands.h): the dialogs of ui/editdlgs over their models, their
// answers copied back into the requests.

/// Installs the two dialogs as the requests' runners.
void InstallReorgDialogsWx();
