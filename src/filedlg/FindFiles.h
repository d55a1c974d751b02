#pragma once
// The disk search of the find dialog: files whose name matches a typed pattern and one of the
// file type's extension patterns, in a folder and (when asked) its subfolders. Linked folders are
// not followed, so a link cycle cannot keep the search going; hidden entries are skipped. The
// search polls the stop request between steps and keeps what it found when stopped.

#include "filedlg/FileFilter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SFindRequest {
    std::string sStartFolder;
    std::string sPattern;    ///< as typed ("a*")
    std::string sExtensions; ///< the file type's patterns ("*.00D;*.70D")
    bool bSubFolders = false;
    /// With a filter the typed name is converted to the stored form (and the found names back);
    /// a pattern with a dot is then searched as it is.
    const CFileFilter* pFilter = nullptr;
};

struct SFoundFile {
    std::string sShown; ///< folder and shown name without extension, as the list shows it
    std::string sPath;  ///< the full path on disk
};

/// Searches; `stop` (may be empty) is asked before every pattern and every folder entry, and
/// `folderShown` (may be empty) gets each folder as it is searched. The found files are sorted by
/// their shown text.
std::vector<SFoundFile> FindFiles(const SFindRequest& req, const std::function<bool()>& stop,
                                  const std::function<void(const std::string&)>& folderShown);

/// The search history of a find dialog: the newest first, a text searched again moves to the top
/// (case ignored), stored in a context section as "0SearchFor", "1SearchFor" ...
class CSearchHistory {
public:
    void Add(const std::string& sText);
    const std::vector<std::string>& GetEntries() const { return m_entries; }

private:
    std::vector<std::string> m_entries;
};
