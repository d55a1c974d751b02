#pragma once
// Where the help book is: "help/veltrane.zip" beside the running program, else beside its folder,
// else the build's copy. The program and its helper process sit in one folder and find one book.

#include <filesystem>
#include <string>

namespace plat {

/// The help book of the program `exe` runs: `exe`'s folder's "help/veltrane.zip", else that of the
/// folder above it, where either is a regular file; else `fallback` (which need not exist).
std::string HelpBookPathFor(const std::filesystem::path& exe, const std::string& fallback);

/// HelpBookPathFor the running program (/proc/self/exe), with the build's book as the fallback.
std::string HelpBookPath();

} // namespace plat
