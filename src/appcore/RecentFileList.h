#pragma once
// The recent-file list of the logged-in user. It never touches a registry or settings file: the
// start-up context stores its entries in the user's defaults ("Startup\MRUFiles"). Paths are
// compared exactly after making them canonical, so distinct files that differ only in letter
// case stay distinct.

#include "platform/File.h"

#include <string>
#include <vector>

class CDirectory;

class CMainRecentFileList {
public:
    /// The first menu command of the list ("Recent File").
    static constexpr int ID_FILE_MRU_FILE1 = 57616;

    explicit CMainRecentFileList(int nSize);

    int GetSize() const { return static_cast<int>(m_arrNames.size()); }
    const std::string& operator[](int i) const { return m_arrNames[static_cast<size_t>(i)]; }
    /// Sets entry i as it stands (the start-up context's restore).
    void SetEntry(int i, const std::string& sPath);

    /// Puts the file at the head; an entry of the same file moves up instead of being repeated;
    /// a full list drops its last entry.
    void Add(const std::string& sPath);
    void Remove(int nIndex);
    /// Changes the number of entries, keeping those that fit.
    void SetSize(int nSize);
    /// The index of the entry naming the same file, or -1.
    int FindFile(const std::string& sPath) const;
    void EmptyList();

    /// The File-menu texts: "&n name\t[d]" (data), "\t[r]" (result), "\t[?]" (unknown or
    /// unreadable), names without folder and extension, n = (i + 1) mod 10. Empty when the list
    /// holds no file.
    std::vector<std::string> GetMenuTexts() const;

    /// Stores every entry as "MRUFile%d" in "Startup\MRUFiles" of the context directory.
    void Save(CDirectory& context) const;
    /// Reads the stored entries from the first on, stopping at the first missing field.
    void Load(const CDirectory& context);

private:
    std::vector<std::string> m_arrNames;
};

using plat::CanonicalPath;
using plat::IsSamePath;
