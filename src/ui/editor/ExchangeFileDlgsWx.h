#pragma once
// Plain file dialogs where the exchange commands have none of their own yet: the File > Export
// dialog with the export types, and the file dialog of the spectrum imports (JCAMP-DX, GRAMS,
// Guided Wave, Spectral, F3D), which choose their files themselves.

#include "appcore/ImportFilters.h"

#include <wx/string.h>

#include <string>

/// The wxFileDialog wildcard of a handler's filter text ("name|patterns|"), both letter cases,
/// "*.*" as every file, and "All files" after it.
wxString HandlerFilterWildcard(const std::string& sFilter);
/// The file the export dialog proposes: the name with the extension of the selected type (the
/// first of its extensions, lower case).
std::string ProposedExportName(const CFileFilterManager& filters, const std::string& sProposedName);
/// The file an export writes for the chosen path: the name as typed when it has an extension of
/// the selected type or one no export type uses; else (no extension, or another type's, because
/// the toolkit's dialog does not change the name when the type changes) with the selected type's
/// extension in its place.
std::string ExportPathForType(const CFileFilterManager& filters, const std::string& sPath);

/// Installs the export file dialog and the spectrum imports' file dialog.
void InstallExchangeFileDialogs();
