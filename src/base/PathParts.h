#pragma once
// Path and file-name helpers of the dialogs: a path split into folder, base name and extension,
// a folder and a name joined, a long path shortened step by step ("/.../name") until it fits a
// width, and the name limits of the volume that holds a path. Paths use "/"; there are no drives.

#include <cstdint>
#include <functional>
#include <string>

/// Rebuilds `path` from the chosen parts: the folder (with its trailing "/" when the name is
/// chosen too), the base name, the extension from the last dot on. A dot before the last "/" (or
/// none) counts as the end of the path. False for an empty path (a failed check; the path stays).
bool ExtractPathParts(std::string& path, bool bDirectory, bool bName, bool bExtension);

/// The folder, a "/" unless the folder is empty or already ends with one, then the name.
std::string JoinPath(const std::string& sDirectory, const std::string& sName);
/// As above, into `out`.
void JoinPath(std::string& out, const std::string& sDirectory, const std::string& sName);

/// One shortening step: the first folder level left of the name becomes "..." ("/a/b/c/f" gives
/// "/.../b/c/f", then "/.../c/f", then "/.../f"). False when no further step is possible; the
/// path then stays as it was.
bool ShortenPath(std::string& path);

/// Measures the width of a text (in the units of the width it must fit).
using TextWidthFn = std::function<int64_t(const std::string&)>;

/// Shortens `path` with ShortenPath until `measure` gives less than `nMaxWidth`, stopping when
/// no further step is possible. True when the path (now) fits.
bool FitPathToWidth(std::string& path, const TextWidthFn& measure, int64_t nMaxWidth);

/// The name limits of the volume holding `path` (a file or folder that exists, or whose folder
/// exists): the longest path and the longest name, and whether names longer than 12 characters
/// are allowed. False after telling the user when the volume cannot be asked.
bool GetMaxNameLength(const std::string& path, int64_t& nMaxPath, int64_t& nMaxName, bool& bLongNames);
