/*
 * Remembers one folder per format key in a map shared by the whole process; setting a key again
 * replaces its folder, and looking one up adds no entry.
 */
#include "appcore/ImportFolders.h"

#include <map>

namespace {

std::map<std::string, std::string>& Folders()
{
    static std::map<std::string, std::string> m;
    return m;
}

} // namespace

std::string GetLastImportFolder(const std::string& sFormat)
{
    const auto it = Folders().find(sFormat);
    return it == Folders().end() ? std::string() : it->second;
}

void SetLastImportFolder(const std::string& sFormat, const std::string& sFolder)
{
    Folders()[sFormat] = sFolder;
}

void ClearLastImportFolders()
{
    Folders().clear();
}
