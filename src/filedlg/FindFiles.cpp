/*
 * Turns a search request into name patterns, walks the folder tree depth first and returns the
 * matching files sorted by shown text. FindFiles fills one CSearch with its patterns before the
 * walk starts, and sorts what the walk gathered even after a stop. Matching works on the names on
 * disk; a filter's display names serve for the result's text.
 */
#include "filedlg/FindFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// An empty piece ends the list, so "*.00D;*.70D;" gives two patterns.
std::vector<std::string> SplitPatterns(const std::string& s)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(';', start);
        const std::string p = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (p.empty())
            break;
        out.push_back(p);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// The request and both callbacks are held by reference, so an object must not outlive the call
// that made it.
struct CSearch {
    const SFindRequest& req;
    const std::function<bool()>& stop;
    const std::function<void(const std::string&)>& folderShown;
    std::vector<std::string> filePatterns;
    std::vector<SFoundFile> found;
    bool bStopped = false;

    // The answer is latched: after one true the callback is not asked again and each open level of
    // the recursion returns.
    bool Stop()
    {
        if (!bStopped && stop && stop())
            bStopped = true;
        return bStopped;
    }

    void Folder(const fs::path& dir)
    {
        if (Stop())
            return;
        if (folderShown)
            folderShown(dir.string());
        std::error_code ec;
        std::vector<fs::directory_entry> entries;
        // The entries are read in full first, so both passes share one listing and no directory
        // stays open during the recursion. A read error ends the listing without throwing and
        // keeps the entries before it.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            entries.push_back(*it);
        for (const auto& e : entries) {
            if (Stop())
                return;
            const std::string name = e.path().filename().string();
            if (name.empty() || name[0] == '.')
                continue;
            std::error_code ec2;
            const fs::file_status st = e.symlink_status(ec2);
            // status() follows the link, so a link to a folder is dropped while a link to a file
            // stays.
            if (ec2 || fs::is_directory(st) || (fs::is_symlink(st) && fs::is_directory(e.status(ec2))))
                continue;
            for (const std::string& p : filePatterns)
                if (MatchFilePattern(name, p)) {
                    const std::string shown = req.pFilter ? req.pFilter->GetDisplayName(name) : name;
                    const size_t dot = shown.find_last_of('.');
                    found.push_back({(dir / shown.substr(0, dot)).string(), e.path().string()});
                    // A name that matches two patterns is listed once.
                    break;
                }
        }
        if (!req.bSubFolders)
            return;
        for (const auto& e : entries) {
            if (Stop())
                return;
            const std::string name = e.path().filename().string();
            std::error_code ec2;
            // A linked folder is not entered: links can make the tree a cycle.
            if (name.empty() || name[0] == '.' || !fs::is_directory(e.symlink_status(ec2)) || ec2)
                continue;
            Folder(e.path());
        }
    }
};

} // namespace

std::vector<SFoundFile> FindFiles(const SFindRequest& req, const std::function<bool()>& stop,
                                  const std::function<void(const std::string&)>& folderShown)
{
    CSearch s{req, stop, folderShown, {}, {}, false};
    const std::string sPattern = req.pFilter ? req.pFilter->GetRealName(req.sPattern) : req.sPattern;
    if (req.pFilter && sPattern.find('.') != std::string::npos)
        s.filePatterns.push_back(sPattern);
    else
        for (const std::string& e : SplitPatterns(req.sExtensions)) {
            // Typed "a*" with "*.00D" gives "a*.00D": the part from the last dot is appended.
            const size_t dot = e.find_last_of('.');
            s.filePatterns.push_back(sPattern + (dot == std::string::npos ? e : e.substr(dot)));
        }
    s.Folder(req.sStartFolder.empty() ? fs::path(".") : fs::path(req.sStartFolder));
    std::stable_sort(s.found.begin(), s.found.end(),
                     [](const SFoundFile& a, const SFoundFile& b) { return a.sShown < b.sShown; });
    return s.found;
}

void CSearchHistory::Add(const std::string& sText)
{
    std::erase_if(m_entries, [&](const std::string& e) { return EqualNoCase(e, sText); });
    m_entries.insert(m_entries.begin(), sText);
}
