#pragma once
// What a name typed or picked in a file dialog resolves to: "~", relative and absolute paths with
// "." and ".." taken out (never above the root), the file type's preferred extensions tried in
// order for a name without one, the extension that decides the file type, and the messages that
// say why nothing was chosen.

#include "filedlg/FileFilter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// Removes "." and ".." components of an absolute path in place; false (unchanged) when ".."
/// would climb above "/". A path ending in "/", "/." or "/.." sets the folder flag.
bool NormalizePath(std::string& sPath, bool* pbIsFolder);
/// The absolute form of a typed path: "~" and "~/x" from the home folder, "/x" as it is, other
/// names from `sCurrentFolder`; then normalised. False after message 4007 with the input.
bool AbsoluteTypedPath(const std::string& sInput, const std::string& sCurrentFolder, std::string& sPath,
                       bool* pbIsFolder, bool bQuiet = false);

/// The index of the filter, from the last, whose preferred extensions hold the name's extension.
int32_t FindFilterByExtension(const CFileFilterManager& fm, const std::string& sName);
/// The index of the name's extension in the filter's preferred extensions, or -1.
int32_t IsExtensionFoundInThisFilters(const CFileFilterManager& fm, const std::string& sName,
                                      int32_t nFilterIdx);
/// The name with the selected filter's preferred extension nPrefIdx.
std::string AddPreferedExtensionToFile(const CFileFilterManager& fm, const std::string& sName,
                                       int32_t nPrefIdx);

/// One name resolved inside a folder, as OK of a file dialog does it.
struct STypedNameResolver {
    const CFileFilterManager& fm;
    /// Open-type dialogs need an existing file; save-type ones take the first preferred extension.
    bool bMustExist = true;
    /// Whether a file (not a folder) is at the path; the file system by default.
    std::function<bool(const std::string&)> fileExists;
    /// The dialog's acceptance of a candidate (quiet while candidates are merely tried); sets the
    /// message flag when it told the user why. Accepts everything by default.
    std::function<bool(const std::string& sPath, bool& bMessageShown, bool bQuiet)> acceptFile;

    /// The chosen full path for `sName` in `sFolder`; empty when nothing was chosen (then the
    /// user was told why, 4008 for a missing file). A name with "*" or "?" chooses nothing and
    /// gives the pattern in `sPattern` (and a filter to switch to in `nSwitchFilter`, else -1).
    std::string Resolve(const std::string& sFolder, const std::string& sName, std::string* pPattern = nullptr,
                        int32_t* pnSwitchFilter = nullptr) const;

private:
    bool Exists(const std::string& p) const;
    bool Accept(const std::string& p, bool& bMsg, bool bQuiet) const;
    std::string TryPrefExtensions(const std::string& sFolder, const std::string& sName, bool& bMsg) const;
};
