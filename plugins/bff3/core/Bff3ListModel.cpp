/*
 * Turns a folder into a sorted list of readable files and narrows a selection to files that agree
 * with one reference item. List fills the items, and OnSelChange then picks the reference and
 * clears the flags that IsCompatible refuses against it. Chosen and ChosenProblem apply the same
 * test again, so their answers depend on the last OnSelChange. Item numbers index the sorted list
 * and lose their meaning at the next List or Clear. The free functions check a typed folder and
 * keep the last one in a one-line file.
 */
#include "plugins/bff3/core/Bff3ListModel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace bff3 {

namespace {

// Folds byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which bytes above 127 can be.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A star tries the rest of the pattern against every tail of the name, the empty one included. For
// "a.dat" and "*.dat" the tail "a.dat" fails and ".dat" matches. A "?" needs one character, and
// the whole name must be used up.
bool Match(const char* n, const char* p)
{
    for (; *p; ++p) {
        if (*p == '*') {
            for (const char* t = n;; ++t) {
                if (Match(t, p + 1))
                    return true;
                if (!*t)
                    return false;
            }
        }
        if (!*n || (*p != '?' && *p != *n))
            return false;
        ++n;
    }
    return !*n;
}

std::string ConfigFile()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A variable that is set but empty counts as unset. With neither one the result is "", which
    // both callers take as having no file to use.
    fs::path base = xdg && *xdg ? fs::path(xdg) : home && *home ? fs::path(home) / ".config" : fs::path();
    if (base.empty())
        return {};
    return (base / "veltrane" / "bff3-folder").string();
}

} // namespace

bool MatchesPattern(const std::string& name, const std::string& pattern)
{
    return Match(Lower(name).c_str(), Lower(pattern).c_str());
}

void CBff3ListModel::List(const std::string& folder, const std::string& patterns)
{
    m_items.clear();
    m_reference = -1;
    m_bOkEnabled = true;
    m_folder = folder;
    std::vector<std::string> pats;
    // Empty pieces are skipped: "*.dat;;*.x" gives "*.dat" and "*.x". At the last piece b becomes
    // size + 1, which ends the loop. Without a pattern nothing is listed.
    for (std::size_t b = 0; b <= patterns.size();) {
        std::size_t e = patterns.find(';', b);
        if (e == std::string::npos)
            e = patterns.size();
        if (e > b)
            pats.push_back(patterns.substr(b, e - b));
        b = e + 1;
    }
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !it->is_regular_file(ec))
            continue;
        if (std::none_of(pats.begin(), pats.end(),
                         [&](const std::string& p) { return MatchesPattern(name, p); }))
            continue;
        CBff3FileInfo info;
        info.path = it->path().string();
        info.fileName = name;
        if (ReadHeader(info))
            m_items.push_back(std::move(info));
    }
    // Rows with equal text keep the order in which the folder gave them.
    std::stable_sort(m_items.begin(), m_items.end(), [](const CBff3FileInfo& a, const CBff3FileInfo& b) {
        return Lower(ListText(a)) < Lower(ListText(b));
    });
}

void CBff3ListModel::Clear()
{
    m_items.clear();
    m_reference = -1;
    m_bOkEnabled = false;
}

bool CBff3ListModel::IsCompatible(int n) const
{
    if (n < 0 || n >= static_cast<int>(m_items.size()))
        return false;
    return m_reference < 0 ||
           Compatible(m_items[static_cast<std::size_t>(n)], m_items[static_cast<std::size_t>(m_reference)]);
}

void CBff3ListModel::OnSelChange(std::vector<bool>& selected, int focus)
{
    selected.resize(m_items.size(), false);
    const auto count = std::count(selected.begin(), selected.end(), true);
    m_bOkEnabled = count > 0;
    // The reference stays while several items are selected; a single selected item becomes the new
    // one. If items 2 and 5 are selected with no reference yet, item 2 is taken.
    if (count == 0)
        m_reference = -1;
    else if (m_reference < 0 || count == 1)
        m_reference = static_cast<int>(std::find(selected.begin(), selected.end(), true) - selected.begin());
    if (focus >= 0 && focus < static_cast<int>(m_items.size()))
        m_sInfo = "File description:\r\n" + m_items[static_cast<std::size_t>(focus)].description;
    for (std::size_t i = 0; i < selected.size(); ++i)
        if (selected[i] && !IsCompatible(static_cast<int>(i)))
            selected[i] = false;
}

std::vector<CBff3FileInfo> CBff3ListModel::Chosen(const std::vector<bool>& selected) const
{
    std::vector<CBff3FileInfo> v;
    for (std::size_t i = 0; i < m_items.size() && i < selected.size(); ++i)
        if (selected[i] && IsCompatible(static_cast<int>(i)))
            v.push_back(m_items[i]);
    return v;
}

std::string CBff3ListModel::ChosenProblem(const std::vector<bool>& selected) const
{
    // The first chosen file is checked alone and the others against it, the same pairing
    // ImportData uses.
    const std::vector<CBff3FileInfo> chosen = Chosen(selected);
    for (std::size_t k = 0; k < chosen.size(); ++k)
        if (const std::string why = ReadProblem(chosen[k], k == 0 ? nullptr : &chosen[0]); !why.empty())
            return "The file \"" + chosen[k].fileName + "\" cannot be imported: " + why + ".";
    return {};
}

std::string CheckTypedFolder(const std::string& text)
{
    if (text.empty())
        return "No Folder Given";
    std::error_code ec;
    return fs::is_directory(text, ec) ? std::string() : std::string("Folder Not found");
}

std::string LastFolder()
{
    const std::string file = ConfigFile();
    if (!file.empty()) {
        std::ifstream in(file);
        std::string folder;
        if (std::getline(in, folder) && !folder.empty() && folder.size() < 4096) {
            std::error_code ec;
            if (fs::is_directory(folder, ec))
                return folder;
        }
    }
    std::error_code ec;
    return fs::current_path(ec).string();
}

void SaveLastFolder(const std::string& folder)
{
    const std::string file = ConfigFile();
    // LastFolder reads back a single line, so a name with a line break could not be restored.
    if (file.empty() || folder.find('\n') != std::string::npos)
        return;
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    std::ofstream(file) << folder << "\n";
}

} // namespace bff3
