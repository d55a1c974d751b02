#pragma once
// Temporary file names of the store: files "CTF??????.TMP" made with mkstemp (mode 0600) in a
// private folder of the running process.

#include <string>

namespace store_temp {

/// A new unique file in the private temporary folder; the full name, or "" when none could be
/// made. Without `bKeep` the file is removed again and only the name is returned.
std::string MakeTempFileName(bool bKeep);

/// Removes the store's temporary files in the private folder; errors are ignored.
void RemoveTempFiles();

/// The private temporary folder of this process (made on first use), or "" when none can be had.
std::string PrivateTempFolder();

} // namespace store_temp
