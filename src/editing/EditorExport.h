#pragma once
// File > Export of a data table: the six export file types, the type remembered per user
// ("DefaultFilterIdx" in "DIALOG\EXPORT" of the user's context), the file dialog, and the
// handler of the chosen type. When the user cancels the format's own options the file dialog
// comes back with the same choices.

#include "appcore/ImportFilters.h"

#include <cstdint>
#include <functional>
#include <string>

class CStdEditorDoc;

/// "Veltrane ASCII", "ASCII Files", "V5 Data", "JCAMP-DX", "Matlab Files", "MVACDF Files", with
/// their export handlers; entry 0 selected.
void SetupExportFilterManager(CFileFilterManager& rFilterMan);
/// The remembered index (0 when none; the section is made when absent); 0 without a user.
int32_t GetExportDefaultFilter();
void SetExportDefaultFilter(int32_t nIndex);

/// The export file dialog: starts on the manager's selection with the proposed name in the
/// proposed folder; true with the chosen path, the chosen type left selected in the manager.
using ExportFileChooser = std::function<bool(CFileFilterManager& rFilterMan, const std::string& sProposedName,
                                             const std::string& sProposedFolder, std::string& sPath)>;
/// Installs the handler; returns the one it replaces.
ExportFileChooser SetExportFileChooser(ExportFileChooser chooser);

/// The command: the handler's last result, or 2 when the file dialog was cancelled. A result
/// other than success, cancel (3000) and an error the handler reported (3001) is shown with the
/// file name.
int32_t RunFileExport(CStdEditorDoc& doc);
