#include "platform/helpbook/HelpBook.h"

#include <system_error>

namespace plat {

namespace fs = std::filesystem;

std::string HelpBookPathFor(const fs::path& exe, const std::string& fallback)
{
    const fs::path folder = exe.parent_path();
    for (const fs::path& p :
         {folder / "help" / "veltrane.zip", folder.parent_path() / "help" / "veltrane.zip"}) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec))
            return p.string();
    }
    return fallback;
}

std::string HelpBookPath()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const std::string build = std::string(VELTRANE_BUILD_HELP_DIR) + "/veltrane.zip";
    return ec ? build : HelpBookPathFor(exe, build);
}

} // namespace plat
