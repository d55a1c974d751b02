/*
 * Opens, deletes and copies groups of files on top of plat::CFile, plat::ListFolder and
 * std::filesystem. The three working functions validate their pointers and paths first and leave
 * before touching the disk when one is unusable. Folder paths must end in '/', because full names
 * are built by plain concatenation of folder and entry name. Failure is reported differently by
 * each: waiting and copying return false, while deleting throws. The version and platform queries
 * at the end give fixed answers.
 */
#include "numeric/FileUtil.h"

#include "base/Assert.h"
#include "base/Exceptions.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The length test comes first, so an empty string gives false instead of reading s[-1].
bool EndsWithSlash(const char* s)
{
    size_t n = std::strlen(s);
    return n > 0 && s[n - 1] == '/';
}

} // namespace

bool WaitOpenFile(plat::CFile* pFile, const char* sFileName, uint32_t nOpenFlags, int nTimeOut,
                  plat::CFileException* pError)
{
    bool ok = VCHECK_EXPR(pFile != nullptr, "ApFile != NULL", "WaitOpenFile-1");
    ok = VCHECK_EXPR(sFileName != nullptr, "AsFileName != NULL", "WaitOpenFile-2") && ok;
    // A negative timeout is reported but not refused; the deadline below treats it as 0, which
    // means one attempt.
    VCHECK_EXPR(nTimeOut >= 0, "AnTimeOut >= 0", "WaitOpenFile-3");
    if (!ok)
        return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(nTimeOut, 0));
    for (;;) {
        if (pFile->Open(sFileName, nOpenFlags, pError))
            return true;
        // The clock is read only after a failed attempt. With nTimeOut 2 and an Open that fails at
        // once, attempts come at about 0, 1 and 2 seconds; the last may start slightly after the
        // deadline.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
}

void RemoveFiles(const char* sPath, const char* sMask)
{
    bool ok = VCHECK_EXPR(sPath != nullptr, "AsPath != NULL", "RemoveFiles-1");
    // The && chain stops at the first failure, so strlen never receives a null pointer.
    ok = ok && VCHECK_EXPR(std::strlen(sPath) > 0, "strlen( AsPath ) > 0", "RemoveFiles-2");
    ok = ok && VCHECK_EXPR(EndsWithSlash(sPath), "AsPath[strlen( AsPath ) - 1] == '/'", "RemoveFiles-3");
    bool okMask = VCHECK_EXPR(sMask != nullptr, "AsMask != NULL", "RemoveFiles-4");
    okMask = okMask && VCHECK_EXPR(std::strlen(sMask) > 0, "strlen( AsMask ) > 0", "RemoveFiles-5");
    if (!ok || !okMask)
        return;
    std::string folder = sPath;
    // Deletion waits until the whole list has been opened successfully; removing files inside the
    // first loop would leave the folder half emptied when a later file is in use.
    std::vector<std::string> paths;
    for (const std::string& name : plat::ListFolder(folder, sMask, true)) {
        if (name.empty() || name[0] == '.')
            continue;
        std::string path = folder + name;
        plat::CFile file;
        plat::CFileException error;
        if (!file.Open(path, plat::CFile::modeWrite | plat::CFile::shareExclusive, &error))
            throw error;
        // Closed at once, since the open was only a test and the exclusive handle must not be held
        // when the file is removed.
        file.Close();
        paths.push_back(path);
    }
    for (const std::string& path : paths)
        plat::CFile::Remove(path);
}

namespace {

bool CopyOneFile(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link at the target also counts as
    // existing and is left alone.
    if (fs::exists(fs::symlink_status(to, ec)))
        return false;
    if (fs::copy_file(from, to, fs::copy_options::none, ec))
        return true;
    fs::remove(to, ec); // a partly written copy
    return false;
}

} // namespace

bool CopyFiles(const char* sFromPath, const char* sToPath, bool bRecursive)
{
    auto check = [](bool cond, const char* expr, int n) {
        std::string tag = std::string("CopyFiles") + "-" + std::to_string(n);
        return VCHECK_EXPR(cond, expr, tag.c_str());
    };
    bool ok = check(sFromPath != nullptr, "AsFromPath != NULL", 1);
    ok = ok && check(std::strlen(sFromPath) > 0, "strlen( AsFromPath ) > 0", 2);
    ok = ok && check(EndsWithSlash(sFromPath), "AsFromPath ends in '/'", 3);
    bool okTo = check(sToPath != nullptr, "AsToPath != NULL", 4);
    okTo = okTo && check(std::strlen(sToPath) > 0, "strlen( AsToPath ) > 0", 5);
    okTo = okTo && check(EndsWithSlash(sToPath), "AsToPath ends in '/'", 6);
    // The two chains are separate, so a bad source and a bad target are both reported in one call.
    if (!ok || !okTo)
        return false;
    try {
        std::string from = sFromPath, to = sToPath;
        bool result = true;
        for (const std::string& name : plat::ListFolder(from, "*", false)) {
            if (name.empty() || name[0] == '.')
                continue;
            std::error_code ec;
            // The link itself is examined, so a link to a folder is not taken for a folder and the
            // recursion cannot run in a circle through it. A link to a regular file passes the
            // later test, which follows links, and its contents are copied.
            fs::file_status st = fs::symlink_status(from + name, ec);
            if (fs::is_directory(st)) {
                if (!bRecursive)
                    continue;
                fs::create_directory(to + name, ec); // an existing folder is used as it is
                // The added '/' satisfies the callee's own checks. A false result from any depth
                // ends the loops of all levels above.
                result = CopyFiles((from + name + "/").c_str(), (to + name + "/").c_str(), true);
            } else if (fs::is_regular_file(fs::status(from + name, ec))) {
                result = CopyOneFile(from + name, to + name);
            } else {
                continue; // neither a file nor a folder (a dangling link, a device)
            }
            if (!result)
                break;
        }
        return result;
    } catch (const CInternErrException&) {
        // Rethrown ahead of the catch-all, which turns every other exception into a plain false.
        throw;
    } catch (...) {
        return false;
    }
}

int CompareFileVersion(const char* sModuleFileName, uint32_t /*nVersionMS*/, uint32_t /*nVersionLS*/)
{
    std::string tag = std::string("::CompareFileVersion") + "-" + "1";
    // The check only reports; the result is the same with a null name.
    VCHECK_EXPR(sModuleFileName != nullptr, "AsModuleFileName != NULL", tag.c_str());
    return -2;
}

int GetWindowsPlatform()
{
    return 1;
}

bool IsWindows4OrLater()
{
    return true;
}

bool IsDragFullWindows()
{
    return true;
}
