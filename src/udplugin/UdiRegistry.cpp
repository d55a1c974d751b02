/*
 * Holds the logic behind the dialogs that register, unregister and choose import libraries, plus
 * the text form of the list of their hashes. The models get their records through Records and
 * reach the user and the store through callables, so they contain no dialog or storage code.
 * Registering checks the entry, hashes the file, probes the library with that hash and commits
 * only when everything passed. The two list models copy the records into entries of their own, and
 * the index a dialog passes refers to those.
 */
#include "udplugin/UdiRegistry.h"

#include "platform/plughost/Loader.h"
#include "platform/plughost/UdiHost.h"
#include "store/UDIDllProps.h"

#include <algorithm>
#include <fstream>

namespace udi {

namespace {

// Exactly 64 hexadecimal digits in lower case; capital letters are refused.
bool IsHash(const std::string& s)
{
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The file-name part of a path: everything after the last separator.
std::string FilePart(const std::string& path)
{
    const auto n = path.find_last_of('/');
    return n == std::string::npos ? path : path.substr(n + 1);
}

} // namespace

// Reads lines of the form hash, space, absolute path. A file that cannot be opened or is too large
// gives an empty list, malformed lines are skipped, and a path that occurs twice keeps its last
// hash.
HashList ReadHashList(const std::string& sFile)
{
    HashList list;
    std::ifstream in(sFile, std::ios::binary);
    if (!in)
        return list;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    // tellg answers -1 on failure, so the sign is tested before the cast to unsigned.
    if (size < 0 || static_cast<uint64_t>(size) > kMaxHashFileBytes)
        return list;
    in.seekg(0);
    std::string line;
    while (std::getline(in, line)) {
        // Only the first space separates, so the path itself may contain spaces.
        const auto blank = line.find(' ');
        if (blank == std::string::npos)
            continue;
        std::string sha = line.substr(0, blank);
        std::string path = line.substr(blank + 1);
        if (IsHash(sha) && !path.empty() && path.front() == '/')
            list[path] = std::move(sha);
    }
    return list;
}

// Writes the form ReadHashList reads. A path with a line break is left out, because it would be
// read back as two lines.
std::string HashListText(const HashList& list)
{
    std::string text;
    for (const auto& [path, sha] : list)
        if (path.find('\n') == std::string::npos)
            text += sha + " " + path + "\n";
    return text;
}

// The pointers are borrowed from the list and valid only while it keeps those records. Elements of
// another type are skipped and the order is kept.
std::vector<const CUDIDllProps*> Records(const CUDIDllList& list)
{
    std::vector<const CUDIDllProps*> v;
    for (const auto& p : list)
        if (auto* r = dynamic_cast<const CUDIDllProps*>(p.get()))
            v.push_back(r);
    return v;
}

// --- register -----------------------------------------------------------------------------------

CRegisterUDIModel::CRegisterUDIModel(ListFn list, ShowFn show, CommitFn commit)
    : m_list(std::move(list)), m_show(std::move(show)), m_commit(std::move(commit))
{}

const std::vector<const char*>& CRegisterUDIModel::RequiredFunctions()
{
    // All ten: an import calls getNumberOfVariables and getSampleName too.
    static const std::vector<const char*> names = {
        "openHandleUDI",      "closeHandleUDI",       "importDataUI",    "importData",    "addFileName",
        "getNumberOfSamples", "getNumberOfVariables", "getVariableName", "getSampleName", "getData"};
    return names;
}

std::string CRegisterUDIModel::MissingText(const std::vector<std::string>& missing)
{
    std::string text;
    // Walks the required names instead of the missing ones, so the order is fixed and unknown
    // names drop out. With addFileName and getData missing, the text starts with the quoted
    // addFileName and a comma, then a bare getData, which is last in the list and needs no comma.
    for (const char* name : RequiredFunctions()) {
        if (std::find(missing.begin(), missing.end(), name) == missing.end())
            continue;
        const std::string n = name;
        if (n == "getData")
            text += n;
        else
            text += "\" " + n + "\" ," + (n == "closeHandleUDI" || n == "importDataUI" ? "  " : " ");
    }
    return text + kSignatureMismatch;
}

// Returns true only after the commit. On refusal the user has been told why and the entry keeps
// what was typed, apart from a shortened title.
bool CRegisterUDIModel::OnRegister(SUdiEntry& entry)
{
    // The record keeps 39 characters of a title: compared as it will be stored.
    if (entry.sTitle.size() > static_cast<std::size_t>(CUDIDllProps::MAX_NAME))
        entry.sTitle.resize(static_cast<std::size_t>(CUDIDllProps::MAX_NAME));
    bool bDuplicate = false;
    // Does not stop at the first match, so a clash of file and a clash of title are both reported.
    for (const CUDIDllProps* r : Records(m_list())) {
        // Only the file names are compared: /a/x.so and /b/x.so count as the same library.
        if (FilePart(r->GetPath()) == FilePart(entry.sPath)) {
            m_show(kAlreadyRegistered);
            bDuplicate = true;
        }
        if (r->GetName() == entry.sTitle) {
            m_show(kNameRegistered);
            bDuplicate = true;
        }
    }
    if (entry.sTitle.empty() || entry.sPath.empty() || bDuplicate) {
        if (entry.sTitle.empty())
            m_show(kEnterTitle);
        if (entry.sPath.empty())
            m_show(kEnterPath);
        return false;
    }
    // A cut path would name another file.
    if (entry.sPath.size() > static_cast<std::size_t>(CUDIDllProps::MAX_PATH)) {
        m_show("The path is longer than " + std::to_string(CUDIDllProps::MAX_PATH) + " characters:\n" +
               entry.sPath);
        return false;
    }
    // The bytes hashed are the bytes the helper checks before it loads them.
    const std::string sha = plughost::FileSha256(entry.sPath);
    const plughost::LoadError pathError = plughost::CheckPath(entry.sPath);
    // A file whose path passes the check but which gives no hash is reported as missing.
    if (pathError != plughost::LoadError::None || sha.empty()) {
        m_show(plughost::LoadErrorText(
            pathError != plughost::LoadError::None ? pathError : plughost::LoadError::Missing, entry.sPath));
        return false;
    }
    // The probe receives the hash just computed, the same one that is committed below.
    const plughost::UdiProbe probe = plughost::ProbeUdiLibrary(entry.sPath, sha);
    if (!probe.loaded) {
        m_show(probe.message.empty() ? std::string(plughost::kUnableToProceed) : probe.message);
        return false;
    }
    std::vector<std::string> missing = probe.missing;
    if (!missing.empty()) {
        m_show(MissingText(missing));
        return false;
    }
    m_commit(std::make_unique<CUDIDllProps>(entry.sTitle.c_str(), entry.sPath.c_str(),
                                            entry.sDescription.c_str(), false),
             sha);
    // Shown before the entry is cleared, since the text needs its path.
    m_show(entry.sPath + kRegistered);
    entry = SUdiEntry();
    return true;
}

// --- unregister ---------------------------------------------------------------------------------

CUnRegisterUDIModel::CUnRegisterUDIModel(ListFn list) : m_list(std::move(list))
{
    Reload();
}

// Leaves out system records, so a position in m_entries need not be the record's position in the
// list.
void CUnRegisterUDIModel::Reload()
{
    m_entries.clear();
    for (const CUDIDllProps* r : Records(m_list()))
        if (!r->IsSystemUDI())
            m_entries.push_back({r->GetPath(), r->GetName(), r->GetDescription()});
}

// A position outside the list, such as -1 for no selection, leaves the shown texts as they are.
void CUnRegisterUDIModel::OnSelChange(int n)
{
    if (n < 0 || n >= static_cast<int>(m_entries.size()))
        return;
    m_sLocation = m_entries[static_cast<std::size_t>(n)].sPath;
    m_sDescription = m_entries[static_cast<std::size_t>(n)].sDescription;
}

bool CUnRegisterUDIModel::OnUnregister(int n, const AskFn& ask, const RemoveFn& remove)
{
    if (n < 0 || n >= static_cast<int>(m_entries.size()))
        return false;
    // A copy, because Reload empties m_entries. The positions a dialog holds are out of date after
    // a removal.
    const SUdiEntry e = m_entries[static_cast<std::size_t>(n)];
    if (!ask("Are you sure you want to delete UDI " + e.sTitle + "?"))
        return false;
    m_sLocation.clear();
    m_sDescription.clear();
    remove(e.sTitle, e.sPath);
    Reload();
    return true;
}

// --- the import selection -----------------------------------------------------------------------

CUDIDlgModel::CUDIDlgModel(const CUDIDllList& list)
{
    for (const CUDIDllProps* r : Records(list))
        m_entries.push_back({r->GetName(), r->GetPath(), r->GetDescription(), r->IsSystemUDI()});
    // Titles are compared byte by byte, so "Zeta" comes before "alpha". Equal titles keep the
    // order of the list.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const SEntry& a, const SEntry& b) { return a.sTitle < b.sTitle; });
}

void CUDIDlgModel::OnSelChange(int n)
{
    m_bImportEnabled = true;
    if (n < 0 || n >= static_cast<int>(m_entries.size()))
        return;
    const SEntry& e = m_entries[static_cast<std::size_t>(n)];
    m_sInfo = "Location:\t" + e.sLocation + "\r\n\r\nDescription:\t" + e.sDescription +
              (e.bSystem ? "\r\n\r\nIs System UDI:\tYes" : "\r\n\r\nIs System UDI:\tNo");
}

// Only notes the chosen library's path; an invalid position leaves the earlier choice in place.
void CUDIDlgModel::OnImport(int n)
{
    if (n >= 0 && n < static_cast<int>(m_entries.size()))
        m_sSelectedLocation = m_entries[static_cast<std::size_t>(n)].sLocation;
}

} // namespace udi
