/*
 * Splits, joins and shortens slash-separated paths as plain text, and asks the file system only
 * for name limits. Splitting and shortening rewrite the caller's string in place. FitPathToWidth
 * drives ShortenPath one step at a time and measures before each step, while GetMaxNameLength is
 * the one function that shows the user a message.
 */
#include "base/PathParts.h"

#include "base/Assert.h"
#include "platform/UserHooks.h"

#include <cerrno>
#include <unistd.h>

bool ExtractPathParts(std::string& path, bool bDirectory, bool bName, bool bExtension)
{
    if (!VCHECK(!path.empty(), "ExtractPathParts-1"))
        return false;
    const size_t nSlash = path.rfind('/');
    size_t nDot = path.rfind('.');
    // With nDot at the end, both substr calls below also work without an extension: "/a.d/f" has
    // its last dot at 2 and its last slash at 4, so the name is "f" and the extension is empty. In
    // ".cfg" the dot is at 0, which gives an empty name and the extension ".cfg".
    if (nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash))
        nDot = path.size();
    const size_t nNameStart = nSlash == std::string::npos ? 0 : nSlash + 1;
    std::string out;
    if (bDirectory && nSlash != std::string::npos) {
        // The folder alone loses its closing slash, except at the root, where nothing would be
        // left: "/f" gives "/".
        if (bName)
            out = path.substr(0, nSlash + 1);
        else
            out = nSlash == 0 ? std::string("/") : path.substr(0, nSlash);
    }
    if (bName)
        out += path.substr(nNameStart, nDot - nNameStart);
    if (bExtension)
        out += path.substr(nDot);
    path = std::move(out);
    return true;
}

std::string JoinPath(const std::string& sDirectory, const std::string& sName)
{
    std::string out = sDirectory;
    if (!out.empty() && out.back() != '/')
        out += '/';
    return out + sName;
}

void JoinPath(std::string& out, const std::string& sDirectory, const std::string& sName)
{
    out = JoinPath(sDirectory, sName);
}

bool ShortenPath(std::string& path)
{
    // An absolute path keeps its root; a shortened one its "...".
    const std::string sRoot = !path.empty() && path[0] == '/' ? "/" : "";
    const std::string sShort = sRoot + "...";
    // A path shortened before is searched behind its dots, so the next level goes and not the
    // dots: in "/.../c/f" the search starts at 5 and finds the slash at 6.
    const size_t nFrom =
        path.compare(0, sShort.size() + 1, sShort + "/") == 0 ? sShort.size() + 1 : sRoot.size();
    // Ends the work for an empty path, "/" and "/.../", which have nothing after the start.
    if (nFrom >= path.size())
        return false;
    const size_t nNext = path.find('/', nFrom);
    if (nNext == std::string::npos)
        return false;
    path = sShort + path.substr(nNext);
    return true;
}

bool FitPathToWidth(std::string& path, const TextWidthFn& measure, int64_t nMaxWidth)
{
    if (!VCHECK(static_cast<bool>(measure), "FitPathToWidth-1"))
        return false;
    // A width equal to nMaxWidth still counts as too wide. The first step can lengthen the text
    // ("/a/b" becomes "/.../b"), and on failure path keeps the last form reached.
    while (measure(path) >= nMaxWidth) {
        if (!ShortenPath(path))
            return false;
    }
    return true;
}

bool GetMaxNameLength(const std::string& path, int64_t& nMaxPath, int64_t& nMaxName, bool& bLongNames)
{
    if (!VCHECK(!path.empty(), "CDlgFunction::GetMaxNameLength-1"))
        return false;
    // Ask the path itself, else the folder that holds it (a file about to be made).
    const auto ask = [](const std::string& sPath, long& nPath, long& nName) {
        errno = 0;
        nName = pathconf(sPath.c_str(), _PC_NAME_MAX);
        nPath = nName < 0 ? -1 : pathconf(sPath.c_str(), _PC_PATH_MAX);
        return nName >= 0 && nPath >= 0;
    };
    std::string sAsk = path;
    long nPath = -1, nName = -1;
    if (!ask(sAsk, nPath, nName)) {
        const size_t nSlash = path.rfind('/');
        sAsk = nSlash == std::string::npos ? std::string(".")
               : nSlash == 0               ? std::string("/")
                                           : path.substr(0, nSlash);
        ask(sAsk, nPath, nName);
    }
    // The three outputs are written only when both limits are known.
    if (nPath < 0 || nName < 0) {
        plat::Hooks().MessageBox(
            sAsk + "\nYou do not have permission to open this directory.\n\nSee the owner of "
                   "the directory or an administrator to obtain permission.",
            plat::MB_OK | plat::MB_ICONINFORMATION, 0);
        return false;
    }
    nMaxPath = nPath;
    nMaxName = nName;
    bLongNames = nName > 12;
    return true;
}
