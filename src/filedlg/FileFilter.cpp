/*
 * Decides which file type a name belongs to and what may be done with such a file. A plain filter
 * holds semicolon-separated patterns and preferred extensions; a group owns several filters and
 * answers through the first one that matches. The manager owns the dialog's list and passes a name
 * to the selected filter alone, falling back on a default filter that allows neither deleting nor
 * renaming. Filters must therefore be added before one is selected, and the order of adding within
 * a group settles overlapping patterns.
 */
#include "filedlg/FileFilter.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "numeric/Text.h"
#include "platform/File.h"
#include "store/KestFile.h"

#include <cerrno>

#include <cctype>

std::string UpperAscii(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && UpperAscii(a) == UpperAscii(b);
}

bool MatchFilePattern(const std::string& sName, const std::string& sPattern)
{
    return MatchWildcard(sName, sPattern);
}

namespace {

// Cuts at each semicolon. "A;;B" gives A and B when empty pieces are skipped, else A, an empty
// piece and B; a trailing semicolon likewise leaves an empty last piece. An empty string gives no
// piece or one empty piece.
std::vector<std::string> SplitList(const std::string& s, bool bSkipEmpty)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(';', start);
        std::string piece = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty() || !bSkipEmpty)
            out.push_back(std::move(piece));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

} // namespace

CFileFilter::CFileFilter(std::string sFileType, std::string sFilter, std::string sPrefExt,
                         int32_t nImportHIdx, int32_t nExportHIdx)
    : m_sFileType(std::move(sFileType)), m_sFilter(std::move(sFilter)), m_sPrefExt(std::move(sPrefExt)),
      m_nImportHIdx(nImportHIdx), m_nExportHIdx(nExportHIdx)
{}

void CFileFilter::Delete(const std::string& sFileName) const
{
    // A filter that forbids deletion returns before the file is touched. Otherwise a system error
    // is thrown again with the file name attached, so that the message can name it.
    if (!VCHECK(CanDelete(), "CFileFilter::Delete-1"))
        return;
    try {
        plat::CFile::Remove(sFileName);
    } catch (const CFileException& e) {
        throw CExtFileException(e, sFileName);
    }
}

void CFileFilter::Rename(const std::string& sOldFileName, const std::string& sNewFileName) const
{
    if (!VCHECK(CanRename(), "CFileFilter::Rename-1"))
        return;
    // A POSIX rename replaces an existing target silently, so a taken name is refused beforehand
    // with EEXIST. That exception names the new file, while a failed rename names the old one.
    if (CKestFile::FileExists(sNewFileName))
        throw CExtFileException(CFileException(CFileException::OsErrorToCause(EEXIST), EEXIST), sNewFileName);
    try {
        plat::CFile::Rename(sOldFileName, sNewFileName);
    } catch (const CFileException& e) {
        throw CExtFileException(e, sOldFileName);
    }
}

// Base version for types without the companion: it gives an empty name, and the check fails unless
// HasNotesFile() holds. Callers ask that first, and a type that has the file must override this.
// The log, warning and defaults names below and GetCreator follow the same pattern.
std::string CFileFilter::GetNotesFileName(const std::string&) const
{
    VCHECK(HasNotesFile(), "CFileFilter::GetNotesFileName-1");
    return {};
}
std::string CFileFilter::GetLogFileName(const std::string&) const
{
    VCHECK(HasLogFile(), "CFileFilter::GetLogFileName-1");
    return {};
}
std::string CFileFilter::GetObjWarnFileName(const std::string&) const
{
    VCHECK(HasObjWarnFile(), "CFileFilter::GetObjWarnFileName-1");
    return {};
}
std::string CFileFilter::GetDefaultsFileName(const std::string&) const
{
    VCHECK(HasDefaultsFile(), "CFileFilter::GetDefaultsFileName-1");
    return {};
}

void CFileFilter::ExtractFileInfo(const std::string&, CInfoLines& lines, int) const
{
    lines.emplace_back("(File information unavailable)");
}

CUserTime CFileFilter::GetCreator(const std::string&) const
{
    VCHECK(HasCreator(), "CFileFilter::GetCreator-1");
    return {};
}

// A plain filter can only answer with itself, so it does so even when the name does not match and
// the check has failed.
const CFileFilter& CFileFilter::GetFilterFromFileName(const std::string& sFileName) const
{
    const int32_t nIdx = GetFilterIdxFromFileName(sFileName);
    VCHECK_EXPR(nIdx != -1, "nIdx != -1", "CFileFilter::GetFilterFromFileName-1");
    return *this;
}

std::vector<std::string> CFileFilter::GetPatterns() const
{
    return SplitList(m_sFilter, true);
}

// A plain filter has one position, so a match is 0. Groups return the position of the matching
// member instead; callers of either test for -1.
int32_t CFileFilter::GetFilterIdxFromFileName(const std::string& sFileName) const
{
    for (const std::string& p : GetPatterns())
        if (MatchFilePattern(sFileName, p))
            return 0;
    return -1;
}

// Counts separators plus one: "AAA;BBB" gives 2. An empty list still counts as 1, although
// GetPrefExt(0) then yields an empty string.
int32_t CFileFilter::GetNumPrefExt() const
{
    int32_t n = 1;
    for (char c : m_sPrefExt)
        n += c == ';';
    return n;
}

std::string CFileFilter::GetPrefExt(int32_t nExtIdx) const
{
    if (!VCHECK_EXPR(nExtIdx >= 0, "nExtIdx >= 0", "CFileFilter::GetPrefExt-1"))
        return {};
    // Empty pieces are kept so that nExtIdx stays the position in the written list. An empty piece
    // before the one wanted ends the search with an empty result.
    const std::vector<std::string> pieces = SplitList(m_sPrefExt, false);
    for (int32_t i = 0; i < nExtIdx && i < static_cast<int32_t>(pieces.size()); ++i)
        if (!VCHECK_EXPR(!pieces[static_cast<size_t>(i)].empty(), "nPos != 0", "CFileFilter::GetPrefExt-2"))
            return {};
    if (!VCHECK_EXPR(nExtIdx < static_cast<int32_t>(pieces.size()), "nPos != -1",
                     "CFileFilter::GetPrefExt-3"))
        return {};
    // A trailing semicolon spoils the whole list: "AAA;" gives an empty string even for index 0.
    if (!VCHECK_EXPR(m_sPrefExt.empty() || m_sPrefExt.back() != ';', "sExt.GetLength() > ( nPos + 1 )",
                     "CFileFilter::GetPrefExt-4"))
        return {};
    const std::string& sExt = pieces[static_cast<size_t>(nExtIdx)];
    if (!VCHECK_EXPR(!sExt.empty(), "!sExt.IsEmpty()", "CFileFilter::GetPrefExt-5") ||
        !VCHECK_EXPR(sExt.size() <= 3, "sExt.GetLength() <= 3", "CFileFilter::GetPrefExt-6"))
        return {};
    return sExt;
}

// --- groups ---

CAllFileFilter::CAllFileFilter(std::string sFileType, int32_t nImportHIdx, int32_t nExportHIdx)
    : CFileFilter(std::move(sFileType), "", "", nImportHIdx, nExportHIdx)
{}

void CAllFileFilter::AddSubFilter(std::unique_ptr<CFileFilter> pSubFilter)
{
    if (!VCHECK_EXPR(pSubFilter != nullptr, "pSubFilter != NULL", "CAllFileFilter::AddSubFilter-1"))
        return;
    // The group's own pattern text is kept in step with its members: adding "*.AAA" and then
    // "*.BBB" leaves "*.AAA;*.BBB". The member's text must be read before the move below empties
    // the pointer.
    if (!m_sFilter.empty())
        m_sFilter += ';';
    m_sFilter += pSubFilter->GetFilter();
    m_aSubFilters.push_back(std::move(pSubFilter));
}

int32_t CAllFileFilter::GetFilterIdxFromFileName(const std::string& sFileName) const
{
    for (size_t i = 0; i < m_aSubFilters.size(); ++i)
        if (m_aSubFilters[i]->GetFilterIdxFromFileName(sFileName) != -1)
            return static_cast<int32_t>(i);
    return -1;
}

const CFileFilter& CAllFileFilter::GetFilterFromFileName(const std::string& sFileName) const
{
    const int32_t n = GetFilterIdxFromFileName(sFileName);
    if (n >= 0)
        return *m_aSubFilters[static_cast<size_t>(n)];
    // A reference has to be returned even without a match, so the first member stands in, or the
    // group itself when it has none.
    VCHECK_EXPR(false, "No filter match", "CAllFileFilter::GetFilterFromFileName-3");
    return m_aSubFilters.empty() ? static_cast<const CFileFilter&>(*this) : *m_aSubFilters.front();
}

int32_t CAllFileFilter::GetNumPrefExt() const
{
    int32_t n = 0;
    for (const auto& f : m_aSubFilters)
        n += f->GetNumPrefExt();
    return n;
}

std::string CAllFileFilter::GetPrefExt(int32_t nExtIdx) const
{
    if (!VCHECK_EXPR(nExtIdx >= 0, "nExtIdx >= 0", "CAllFileFilter::GetPrefExt-1"))
        return {};
    // The index runs through the members' extensions in order. With members of 2 and 1 extensions,
    // index 2 is not below 2, becomes 0, and picks the second member's first extension.
    int32_t n = nExtIdx;
    for (const auto& f : m_aSubFilters) {
        if (n < f->GetNumPrefExt()) {
            std::string s = f->GetPrefExt(n);
            VCHECK_EXPR(!s.empty() && s.size() <= 3, "!sExt.IsEmpty() && sExt.GetLength() <= 3",
                        "CAllFileFilter::GetPrefExt-2");
            return s;
        }
        n -= f->GetNumPrefExt();
    }
    VCHECK_EXPR(false, "nExtIdx < GetNumPrefExt()", "CAllFileFilter::GetPrefExt-3");
    return {};
}

// --- the manager ---

namespace {

// Returning by value cuts CDefault down to a plain CFileFilter. Nothing is lost, because the
// constructor only sets members of the base and overrides no method.
CFileFilter MakeDefaultFilter()
{
    struct CDefault : CFileFilter {
        CDefault() : CFileFilter("", "*.*", "TMP", -1, -1)
        {
            m_bCanDelete = m_bCanRename = false;
            m_bCanSwitchFilter = true;
        }
    };
    return CDefault();
}

} // namespace

CFileFilterManager::CFileFilterManager() : m_DefaultFilter(MakeDefaultFilter()) {}

void CFileFilterManager::AddFilter(std::unique_ptr<CFileFilter> pFileFilter)
{
    if (!VCHECK_EXPR(pFileFilter != nullptr, "pFileFilter != NULL", "CFileFilterManager::AddFilter-1"))
        return;
    m_lFilters.push_back(std::move(pFileFilter));
}

// An index outside the list leaves the earlier selection in force.
void CFileFilterManager::SelectFilter(int32_t nFilterIdx)
{
    if (!VCHECK_EXPR(nFilterIdx >= 0 && nFilterIdx < GetNumFilters(),
                     "nFilterIdx >= 0 && nFilterIdx < GetNumFilters()", "CFileFilterManager::SelectFilter-1"))
        return;
    m_nSelected = nFilterIdx;
}

// An index outside the list gives the default filter, so GetSelectedFilter also has an answer
// while the list is empty.
const CFileFilter& CFileFilterManager::GetFilter(int32_t nFilterIdx) const
{
    if (!VCHECK_EXPR(nFilterIdx >= 0, "nFilterIdx >= 0", "CFileFilterManager::GetFilter-1") ||
        !VCHECK_EXPR(nFilterIdx < GetNumFilters(), "nFilterIdx < GetNumFilters()",
                     "CFileFilterManager::GetFilter-2"))
        return m_DefaultFilter;
    return *m_lFilters[static_cast<size_t>(nFilterIdx)];
}

const CFileFilter& CFileFilterManager::GetSelectedFilter() const
{
    return GetFilter(m_nSelected);
}

const CFileFilter& CFileFilterManager::GetFilterFromFileName(const std::string& sFileName) const
{
    const CFileFilter& sel = GetSelectedFilter();
    // Other filters in the list are not consulted, even if one would claim the name. The match is
    // tested first because asking a filter for a name it does not claim would fail its check. A
    // group hands back the matching member, whose permissions then apply.
    if (&sel != &m_DefaultFilter && sel.GetFilterIdxFromFileName(sFileName) != -1)
        return sel.GetFilterFromFileName(sFileName);
    return m_DefaultFilter;
}

// Compares the whole pattern text, not its pieces: "*.AAA" does not find a filter written
// "*.AAA;*.BBB". The first of equal entries wins, and -1 means none.
int32_t CFileFilterManager::FindFilterByPattern(const std::string& sPattern) const
{
    for (size_t i = 0; i < m_lFilters.size(); ++i)
        if (EqualNoCase(m_lFilters[i]->GetFilter(), sPattern))
            return static_cast<int32_t>(i);
    return -1;
}

// Unlike the pattern search, this one respects case.
int32_t CFileFilterManager::FindFilterByName(const std::string& sFileType) const
{
    for (size_t i = 0; i < m_lFilters.size(); ++i)
        if (m_lFilters[i]->GetFileType() == sFileType)
            return static_cast<int32_t>(i);
    return -1;
}
