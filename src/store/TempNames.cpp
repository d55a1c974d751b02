#include "store/TempNames.h"

#include "platform/File.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace store_temp {

std::string PrivateTempFolder()
{
    static std::string folder = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec)
            base = ".";
        std::string templ = (base / "veltrane-store-XXXXXX").string();
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) // mode 0700
            return std::string();
        return std::string(buf.data());
    }();
    return folder;
}

std::string MakeTempFileName(bool bKeep)
{
    std::string folder = PrivateTempFolder();
    if (folder.empty())
        return {};
    std::string templ = folder + "/CTFXXXXXX.TMP";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    int fd = mkstemps(buf.data(), 4); // mode 0600
    if (fd < 0)
        return {};
    close(fd);
    std::string name(buf.data());
    if (!bKeep)
        ::unlink(name.c_str());
    return name;
}

void RemoveTempFiles()
{
    std::string folder = PrivateTempFolder();
    if (folder.empty())
        return;
    for (const std::string& name : plat::ListFolder(folder, "CTF*.TMP"))
        ::unlink((folder + "/" + name).c_str());
}

} // namespace store_temp
