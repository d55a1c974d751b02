/*
 * Turns typed text into a path in two stages. AbsoluteTypedPath expands "~" or the current folder
 * and has NormalizePath take out the dot components; STypedNameResolver::Resolve then looks for a
 * name inside a folder with the help of the filters' preferred extensions. The resolver reaches
 * the disk and the dialog through two replaceable callbacks. One message flag runs through all its
 * steps, so that once the user has been told something, no further candidate is tried and no
 * second message appears.
 */
#include "filedlg/TypedNames.h"

#include "base/PathParts.h"
#include "filedlg/DlgRules.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {

std::string ExtOf(const std::string& s)
{
    // A dot in a folder name does not count: "/a.b/c" has no extension, while "/a/c.tar.gz" gives
    // ".gz".
    const size_t slash = s.find_last_of('/');
    const size_t dot = s.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return s.substr(dot);
}

bool IsRegularFile(const std::string& p)
{
    // Anything that stat reaches and that is not a folder counts, devices and pipes included;
    // links are followed.
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string AppendExt(const std::string& sName, const std::string& sExt)
{
    // List entries may be written "dat", ".dat" or "*.dat"; all three append ".dat".
    const size_t dot = sExt.find_last_of('.');
    return sName + (dot == std::string::npos ? "." + sExt : sExt.substr(dot));
}

} // namespace

bool NormalizePath(std::string& sPath, bool* pbIsFolder)
{
    if (sPath.empty())
        return true;
    auto endsWith = [&](const char* t) {
        const std::string s(t);
        return sPath.size() >= s.size() && sPath.compare(sPath.size() - s.size(), s.size(), s) == 0;
    };
    // Read from the text as typed, because the rebuilt path has lost its trailing "/" or dots. The
    // flag is only ever set, never cleared, so the caller must start it at false; it may be set
    // even when the result is false.
    if (pbIsFolder && (endsWith("/") || endsWith("/.") || endsWith("/..")))
        *pbIsFolder = true;
    std::vector<std::string> parts;
    size_t start = 0;
    const bool bAbs = sPath[0] == '/';
    while (start <= sPath.size()) {
        const size_t end = sPath.find('/', start);
        const std::string p = sPath.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // "/a/./b/../c" collects a and b, drops b at ".." and ends as "/a/c". In "/a/../.." the
        // second ".." finds nothing left to drop and fails before sPath is touched.
        if (p == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!p.empty() && p != ".")
            parts.push_back(p);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string out = bAbs ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? "/" : "") + parts[i];
    sPath = out;
    return true;
}

bool AbsoluteTypedPath(const std::string& sInput, const std::string& sCurrentFolder, std::string& sPath,
                       bool* pbIsFolder, bool bQuiet)
{
    std::string s = sInput;
    while (!s.empty() && s.front() == ' ')
        s.erase(s.begin());
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    // "~name" is not a home folder here and is taken as a plain name in the current folder. With
    // HOME unset, "~/x" becomes "//x", and NormalizePath drops the empty component to leave "/x".
    if (s == "~" || s.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        s = std::string(home ? home : "/") + s.substr(1);
    } else if (s.empty() || s[0] != '/')
        s = JoinPath(sCurrentFolder.empty() ? "/" : sCurrentFolder, s);
    if (!NormalizePath(s, pbIsFolder)) {
        if (!bQuiet)
            ShowFileDlgMessage(
                FormatMsg("%s\nThe path does not exist.\nMake sure that the correct path is given.", sInput));
        return false;
    }
    sPath = s;
    return true;
}

int32_t IsExtensionFoundInThisFilters(const CFileFilterManager& fm, const std::string& sName,
                                      int32_t nFilterIdx)
{
    if (nFilterIdx < 0 || nFilterIdx >= fm.GetNumFilters())
        return -1;
    const std::string sExt = ExtOf(sName);
    const CFileFilter& f = fm.GetFilter(nFilterIdx);
    // The test for an empty extension must come before substr(1), which throws on an empty string.
    if (sExt.empty() || f.GetPrefExtList().empty())
        return -1;
    for (int32_t i = 0; i < f.GetNumPrefExt(); ++i)
        if (EqualNoCase(f.GetPrefExt(i), sExt.substr(1)))
            return i;
    return -1;
}

std::string AddPreferedExtensionToFile(const CFileFilterManager& fm, const std::string& sName,
                                       int32_t nPrefIdx)
{
    const CFileFilter& f = fm.GetSelectedFilter();
    if (nPrefIdx < 0 || nPrefIdx >= f.GetNumPrefExt() || f.GetPrefExtList().empty())
        return sName;
    return AppendExt(sName, f.GetPrefExt(nPrefIdx));
}

bool STypedNameResolver::Exists(const std::string& p) const
{
    return fileExists ? fileExists(p) : IsRegularFile(p);
}

bool STypedNameResolver::Accept(const std::string& p, bool& bMsg, bool bQuiet) const
{
    return acceptFile ? acceptFile(p, bMsg, bQuiet) : true;
}

std::string STypedNameResolver::TryPrefExtensions(const std::string& sFolder, const std::string& sName,
                                                  bool& bMsg) const
{
    const CFileFilter& f = fm.GetSelectedFilter();
    // An empty list counts as no extensions whatever GetNumPrefExt reports. Candidate n, one past
    // the last extension, then stands for the name as typed.
    const int32_t n = f.GetPrefExtList().empty() ? 0 : f.GetNumPrefExt();
    std::string sFirstExisting;
    auto candidate = [&](int32_t i) {
        std::string c = i < n ? AppendExt(sName, f.GetPrefExt(i)) : sName;
        return JoinPath(sFolder, f.GetRealName(c));
    };
    // While the filter can be switched, a file whose final name holds no dot is passed over, even
    // if it exists.
    auto allowed = [&](const std::string& p) {
        return !f.CanSwitchFilter() ||
               std::filesystem::path(p).filename().string().find('.') != std::string::npos;
    };
    for (int32_t i = 0; i < n && !bMsg; ++i) {
        const std::string p = candidate(i);
        if (Exists(p) && allowed(p)) {
            if (sFirstExisting.empty())
                sFirstExisting = p;
            // Tried quietly, since a later extension may still be accepted. The first refused file
            // is remembered so that its reason can be given if none is.
            if (Accept(p, bMsg, true))
                return p;
        }
    }
    if (bMsg)
        return {};
    // The bare name gets its turn only when no name with an added extension existed. As the last
    // candidate it is tried aloud.
    if (sFirstExisting.empty()) {
        const std::string p = candidate(n);
        if (Exists(p) && allowed(p) && Accept(p, bMsg, false))
            return p;
        return {};
    }
    Accept(sFirstExisting, bMsg, false); // says aloud why the file was refused
    return {};
}

std::string STypedNameResolver::Resolve(const std::string& sFolder, const std::string& sName,
                                        std::string* pPattern, int32_t* pnSwitchFilter) const
{
    if (pnSwitchFilter)
        *pnSwitchFilter = -1;
    const CFileFilter& sel = fm.GetSelectedFilter();
    bool bMsg = false;
    if (sName.find_first_of("*?") != std::string::npos) {
        const std::string sPat = sel.GetRealName(sName);
        if (pPattern)
            *pPattern = sPat;
        // A pattern such as "*.dat" has five characters and may select another filter; "*.da" or
        // "*.data" is passed back as a pattern alone.
        if (sPat.size() == 5 && sel.CanSwitchFilter()) {
            const int32_t k = FindFilterByExtension(fm, sPat);
            if (k >= 0 && pnSwitchFilter)
                *pnSwitchFilter = k;
        }
        return {};
    }
    std::string sResult;
    if (!bMustExist) {
        // Save-type names: "data" gets the first preferred extension, "my.data" already has a dot
        // and stays. No existence test is made, and a refusal ends here without the not-found
        // message.
        const std::string c =
            sName.find('.') == std::string::npos ? AddPreferedExtensionToFile(fm, sName, 0) : sName;
        const std::string p = JoinPath(sFolder, sel.GetRealName(c));
        return Accept(p, bMsg, false) ? p : std::string();
    }
    if (sName.find('.') != std::string::npos) {
        const int32_t k = FindFilterByExtension(fm, sName);
        // An extension known to another filter counts only if the selected one may be switched. A
        // name that fails here is not lost: TryPrefExtensions still tries it with added extensions
        // and may try it as typed.
        if (k != -1 && (k == fm.GetSelectedFilterIdx() || sel.CanSwitchFilter())) {
            const std::string p = JoinPath(sFolder, sel.GetRealName(sName));
            if (Exists(p) && Accept(p, bMsg, true))
                return p;
        }
    }
    // The quiet acceptance above may still have shown a message; then nothing more is tried or
    // said.
    if (!bMsg)
        sResult = TryPrefExtensions(sFolder, sName, bMsg);
    if (sResult.empty() && !bMsg)
        ShowFileDlgMessage(FormatMsg(
            "%s\nThis file cannot be found.\nMake sure the correct path and filename are given.", sName));
    return sResult;
}

int32_t FindFilterByExtension(const CFileFilterManager& fm, const std::string& sName)
{
    // The decrement happens in the test, so three filters are visited as 2, 1, 0. When two filters
    // share an extension, the higher index wins.
    for (int32_t i = fm.GetNumFilters(); i-- > 0;)
        if (IsExtensionFoundInThisFilters(fm, sName, i) != -1)
            return i;
    return -1;
}
