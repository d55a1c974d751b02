#pragma once
// The folder each folder-listing import last confirmed, kept for the process (nothing is stored):
// the next dialog of that format opens there.

#include <string>

/// The folder last confirmed for `sFormat`, or "" before any.
std::string GetLastImportFolder(const std::string& sFormat);
void SetLastImportFolder(const std::string& sFormat, const std::string& sFolder);
/// Forgets every kept folder (tests).
void ClearLastImportFolders();
