#pragma once
// File-type filters: one kind of file as a file dialog, an import or an export command offers it
// (name, ";"-separated wildcard patterns, preferred extensions, the handler positions and the
// capabilities the dialogs consult), a group that shows several filters under one name, and the
// ordered list of filters one dialog offers with its selection.

#include "store/User.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// Text lines of file information.
using CInfoLines = std::vector<std::string>;

class CFileFilter {
public:
    /// Texts as shown: "PCA", "*.11D", "11D"; handler positions -1 for none.
    CFileFilter(std::string sFileType, std::string sFilter, std::string sPrefExt, int32_t nImportHIdx,
                int32_t nExportHIdx);
    virtual ~CFileFilter() = default;
    CFileFilter(const CFileFilter&) = default;
    CFileFilter& operator=(const CFileFilter&) = default;

    const std::string& GetFileType() const { return m_sFileType; }
    const std::string& GetFilter() const { return m_sFilter; }
    const std::string& GetPrefExtList() const { return m_sPrefExt; }
    int32_t GetImportHIdx() const { return m_nImportHIdx; }
    int32_t GetExportHIdx() const { return m_nExportHIdx; }

    bool CanDelete() const { return m_bCanDelete; }
    bool CanRename() const { return m_bCanRename; }
    bool HasNotesFile() const { return m_bHasNotesFile; }
    bool HasLogFile() const { return m_bHasLogFile; }
    bool HasObjWarnFile() const { return m_bHasObjWarnFile; }
    bool HasDefaultsFile() const { return m_bHasDefaultsFile; }
    bool HasCreator() const { return m_bHasCreator; }
    bool HasVariance() const { return m_bHasVariance; }
    bool HasLabReport() const { return m_bHasLabReport; }
    bool IsModelFile() const { return m_bIsModelFile; }
    /// While selected, a dialog may switch to the filter whose extension a chosen name carries.
    bool CanSwitchFilter() const { return m_bCanSwitchFilter; }

    virtual bool ShowFile(const std::string& /*sFileName*/) const { return true; }
    /// Removes the file (check "CFileFilter::Delete-1" without CanDelete); errors as
    /// CExtFileException naming the file.
    virtual void Delete(const std::string& sFileName) const;
    /// Renames the file (check "CFileFilter::Rename-1" without CanRename); an existing target is
    /// refused. Errors as CExtFileException naming the old file.
    virtual void Rename(const std::string& sOldFileName, const std::string& sNewFileName) const;
    /// Companion names; "" here (checks "CFileFilter::GetNotesFileName-1" and so on without the
    /// flag).
    virtual std::string GetNotesFileName(const std::string& sFileName) const;
    virtual std::string GetLogFileName(const std::string& sFileName) const;
    virtual std::string GetObjWarnFileName(const std::string& sFileName) const;
    virtual std::string GetDefaultsFileName(const std::string& sFileName) const;
    /// Appends the file's information lines: "(File information unavailable)" here.
    virtual void ExtractFileInfo(const std::string& sFileName, CInfoLines& lines, int nInfoLevel) const;
    /// The creator stamp (check "CFileFilter::GetCreator-1" without HasCreator); empty here.
    virtual CUserTime GetCreator(const std::string& sFileName) const;
    /// The name as shown for a name on disk, and back; the name itself here.
    virtual std::string GetDisplayName(const std::string& sRealName) const { return sRealName; }
    virtual std::string GetRealName(const std::string& sDisplayName) const { return sDisplayName; }
    /// The filter that governs a matching file: this one (check "CFileFilter::GetFilterFromFileName-1"
    /// for a name that does not match).
    virtual const CFileFilter& GetFilterFromFileName(const std::string& sFileName) const;
    /// 0 when the name matches one of the patterns (case ignored), else -1.
    virtual int32_t GetFilterIdxFromFileName(const std::string& sFileName) const;
    /// The number of ";" in the preferred extensions plus one.
    virtual int32_t GetNumPrefExt() const;
    /// Preferred extension nExtIdx, without dot (checks "CFileFilter::GetPrefExt-1" to "-6"); ""
    /// after a failed check.
    virtual std::string GetPrefExt(int32_t nExtIdx) const;

    /// The patterns, in order, empty pieces skipped.
    std::vector<std::string> GetPatterns() const;

protected:
    std::string m_sFileType, m_sFilter, m_sPrefExt;
    int32_t m_nImportHIdx = -1, m_nExportHIdx = -1;
    bool m_bCanDelete = true, m_bCanRename = true;
    bool m_bHasNotesFile = false, m_bHasLogFile = false, m_bHasObjWarnFile = false,
         m_bHasDefaultsFile = false;
    bool m_bHasCreator = false, m_bHasVariance = false, m_bHasLabReport = false, m_bIsModelFile = false;
    bool m_bCanSwitchFilter = true;
};

/// Several filters under one name; a file belongs to the first member that matches it.
class CAllFileFilter : public CFileFilter {
public:
    CAllFileFilter(std::string sFileType, int32_t nImportHIdx, int32_t nExportHIdx);
    /// Takes the member and appends its patterns (check "CAllFileFilter::AddSubFilter-1" for null).
    void AddSubFilter(std::unique_ptr<CFileFilter> pSubFilter);
    int32_t GetNumSubFilters() const { return static_cast<int32_t>(m_aSubFilters.size()); }
    const CFileFilter& GetSubFilter(int32_t n) const { return *m_aSubFilters.at(static_cast<size_t>(n)); }

    /// The matching member; "No filter match" ("CAllFileFilter::GetFilterFromFileName-3") and the
    /// first member (or the group when empty) when none matches.
    const CFileFilter& GetFilterFromFileName(const std::string& sFileName) const override;
    /// The position of the first member that matches, -1 when none does.
    int32_t GetFilterIdxFromFileName(const std::string& sFileName) const override;
    int32_t GetNumPrefExt() const override;
    std::string GetPrefExt(int32_t nExtIdx) const override;

private:
    std::vector<std::unique_ptr<CFileFilter>> m_aSubFilters;
};

/// The filters one dialog offers, in display order, owning them, with the selected position.
class CFileFilterManager {
public:
    CFileFilterManager();
    CFileFilterManager(const CFileFilterManager&) = delete;
    CFileFilterManager& operator=(const CFileFilterManager&) = delete;

    /// Appends and takes ownership (check "CFileFilterManager::AddFilter-1" for null).
    void AddFilter(std::unique_ptr<CFileFilter> pFileFilter);
    int32_t GetNumFilters() const { return static_cast<int32_t>(m_lFilters.size()); }
    /// Check "CFileFilterManager::SelectFilter-1" for a position outside the list (then ignored).
    void SelectFilter(int32_t nFilterIdx);
    /// -1 until a filter is selected.
    int32_t GetSelectedFilterIdx() const { return m_nSelected; }
    /// Checks "CFileFilterManager::GetFilter-1" and "-2"; the default filter after a failed check.
    const CFileFilter& GetFilter(int32_t nFilterIdx) const;
    /// The selected filter; the default filter when none is selected (a failed check).
    const CFileFilter& GetSelectedFilter() const;
    /// The filter that governs the file: the selected filter's match, else the default filter
    /// (no capabilities).
    const CFileFilter& GetFilterFromFileName(const std::string& sFileName) const;
    const CFileFilter& GetDefaultFilter() const { return m_DefaultFilter; }
    /// The position of the first filter whose patterns equal `sPattern` ignoring case, -1 if none.
    int32_t FindFilterByPattern(const std::string& sPattern) const;
    /// The position of the first filter of that name, -1 if none.
    int32_t FindFilterByName(const std::string& sFileType) const;

private:
    std::vector<std::unique_ptr<CFileFilter>> m_lFilters;
    int32_t m_nSelected = -1;
    CFileFilter m_DefaultFilter;
};

/// Whether the whole name matches the pattern ('*' any run, '?' one character, case ignored).
bool MatchFilePattern(const std::string& sName, const std::string& sPattern);
/// Equal ignoring ASCII case.
bool EqualNoCase(const std::string& a, const std::string& b);
/// ASCII upper case.
std::string UpperAscii(std::string s);
