/*
 * Keeps a fixed number of path slots, newest first, with empty strings for unused ones. Add and
 * Remove shift the slots so that the filled ones stay together at the front, which GetMenuTexts
 * relies on. Save and Load carry the slots to and from the context directory as numbered fields.
 */
#include "appcore/RecentFileList.h"

#include "store/Directory.h"
#include "store/KestStdFile.h"

#include <filesystem>
#include <system_error>

namespace {
constexpr const char* kMRUDir = "Startup\\MRUFiles";
}

CMainRecentFileList::CMainRecentFileList(int nSize) : m_arrNames(static_cast<size_t>(nSize > 0 ? nSize : 0))
{}

void CMainRecentFileList::SetEntry(int i, const std::string& sPath)
{
    if (i >= 0 && i < GetSize())
        m_arrNames[static_cast<size_t>(i)] = sPath;
}

// With slots A, B, C, adding B finds index 1 and gives B, A, C; adding D finds nothing and gives
// D, A, B.
void CMainRecentFileList::Add(const std::string& sPath)
{
    if (m_arrNames.empty())
        return;
    const std::string full = CanonicalPath(sPath);
    // Starts at the last slot, which is overwritten when no earlier one matches; the loop
    // therefore need not test it.
    size_t found = m_arrNames.size() - 1;
    for (size_t i = 0; i + 1 < m_arrNames.size(); ++i) {
        if (!m_arrNames[i].empty() && CanonicalPath(m_arrNames[i]) == full) {
            found = i;
            break;
        }
    }
    for (size_t i = found; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = sPath;
}

void CMainRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetSize())
        return;
    m_arrNames.erase(m_arrNames.begin() + nIndex);
    // An empty slot at the end keeps the list at its set size.
    m_arrNames.emplace_back();
}

void CMainRecentFileList::SetSize(int nSize)
{
    m_arrNames.resize(static_cast<size_t>(nSize > 0 ? nSize : 0));
}

int CMainRecentFileList::FindFile(const std::string& sPath) const
{
    for (size_t i = 0; i < m_arrNames.size(); ++i)
        if (!m_arrNames[i].empty() && IsSamePath(m_arrNames[i], sPath))
            return static_cast<int>(i);
    return -1;
}

void CMainRecentFileList::EmptyList()
{
    for (auto& s : m_arrNames)
        s.clear();
}

std::vector<std::string> CMainRecentFileList::GetMenuTexts() const
{
    std::vector<std::string> texts;
    for (size_t i = 0; i < m_arrNames.size() && !m_arrNames[i].empty(); ++i) {
        std::filesystem::path p(m_arrNames[i]);
        std::string name = p.filename().string();
        const auto dot = name.rfind('.');
        // A name that begins with its only dot keeps it, since cutting there would leave nothing.
        if (dot != std::string::npos && dot > 0)
            name.erase(dot);
        int32_t code = 0;
        try {
            plat::CFileStatus status;
            if (plat::CFile::GetStatus(m_arrNames[i], status) &&
                !(status.m_attribute & plat::CFileStatus::directory))
                code = CKestStdFile::GetFileTypeCode(m_arrNames[i]);
        } catch (const std::exception&) {
            // An unreadable file stays in the menu, marked as unknown.
            code = 0;
        }
        const char* marker = IsDataFileType(code) ? "\t[d]" : IsResultFileType(code) ? "\t[r]" : "\t[?]";
        // The tenth entry gets the digit 0.
        texts.push_back("&" + std::to_string((i + 1) % 10) + " " + name + marker);
    }
    return texts;
}

void CMainRecentFileList::Save(CDirectory& context) const
{
    // Deleting first removes fields left by a longer list.
    context.DeleteDirectory(kMRUDir);
    context.CreateDirectory(kMRUDir);
    for (size_t i = 0; i < m_arrNames.size(); ++i)
        context.SetDirItemStr(context.GetDirectoryHandle(kMRUDir), "MRUFile" + std::to_string(i + 1),
                              m_arrNames[i]);
}

void CMainRecentFileList::Load(const CDirectory& context)
{
    if (!context.DirectoryExists(kMRUDir))
        return;
    CDirHandle h = context.GetDirectoryHandle(kMRUDir);
    for (size_t i = 0; i < m_arrNames.size(); ++i) {
        std::string value;
        // Slots from here on keep what they held.
        if (!context.GetDirItemStr(h, "MRUFile" + std::to_string(i + 1), value))
            break;
        m_arrNames[i] = value;
    }
}
