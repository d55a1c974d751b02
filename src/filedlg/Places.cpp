/*
 * Gathers the folders a file dialog offers, from fixed paths and three text files, into one list
 * without repeats. DefaultPlaceSources names the inputs, ReadPlacesFile loads each file up to a
 * limit, and a parser per format turns the text into places without touching the disk.
 * CollectPlaces then checks that each folder exists and drops paths already taken. Both the
 * parsers and CollectPlaces pass paths through CleanPath, because duplicates are found by
 * comparing strings. The sidebar check at the end stands apart and compares the toolkit's reported
 * properties with known numbers.
 */
#include "filedlg/Places.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// Calls `f` for each line of `text` (without its line end) no longer than the line limit.
template <class F>
void ForEachLine(std::string_view text, F f)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Files with CRLF line ends are accepted too; without this the '\r' would stay at the end
        // of the last field.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() <= kPlacesLineLimit)
            f(line);
        start = end + 1;
    }
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The lead byte gives the count of following bytes and the top bits of the code point. C3 A9
// starts with 3 and becomes 3 * 64 + 0x29 = 0xE9. C0 AF would give 0x2F, a '/' in two bytes, and
// is refused as overlong.
bool IsValidUtf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n = 0;
        uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // The sequence needs n bytes after the lead, so a text cut in the middle of a character is
        // refused before s[i + k] could read past the end.
        if (s.size() - i <= n)
            return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        // Overlong forms, surrogates and values past the last code point.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

bool HasControl(std::string_view s)
{
    return std::any_of(s.begin(), s.end(), [](char ch) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below
        // 0x20 without the cast.
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7F;
    });
}

/// The path made absolute-normal (no "." or ".." parts, no trailing separator); false for a
/// relative path, control characters or bytes that are no UTF-8.
bool CleanPath(std::string& s)
{
    if (s.empty() || s.front() != '/' || HasControl(s) || !IsValidUtf8(s))
        return false;
    // Works on the text alone, so links are not resolved: "/a/../b/" becomes "/b/" and then "/b".
    // The loop stops at one character to keep the root "/". On failure above, s is left as it
    // came.
    std::string n = fs::path(s).lexically_normal().string();
    while (n.size() > 1 && n.back() == '/')
        n.pop_back();
    s = std::move(n);
    return true;
}

std::string LastName(const std::string& sPath)
{
    if (sPath == "/")
        return "/";
    const size_t p = sPath.find_last_of('/');
    return p == std::string::npos ? sPath : sPath.substr(p + 1);
}

// The folder must come without a trailing separator. The check of the next character keeps
// "/devices" from counting as under "/dev".
bool IsUnder(const std::string& sPath, std::string_view folder)
{
    return sPath == folder || (sPath.size() > folder.size() && sPath.compare(0, folder.size(), folder) == 0 &&
                               sPath[folder.size()] == '/');
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Percent-decoding of a URI path; false for a bad escape, an encoded separator or an encoded
/// control character.
bool DecodePercent(std::string_view s, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Two characters must follow the '%': "%4" at the end is refused. In "a%20b" the escape at
        // index 1 gives 2 * 16 + 0 = 32, a blank, and i moves past both digits.
        if (i + 2 >= s.size())
            return false;
        const int h = HexValue(s[i + 1]), l = HexValue(s[i + 2]);
        if (h < 0 || l < 0)
            return false;
        const int v = h * 16 + l;
        // A decoded "%2F" would split one name into two path parts, and "%00" would put a zero
        // byte into the path.
        if (v < 0x20 || v == 0x7F || v == '/')
            return false;
        out += static_cast<char>(v);
        i += 2;
    }
    return true;
}

} // namespace

std::vector<SPlace> ParseUserDirs(std::string_view text, const std::string& sHome)
{
    std::string home = sHome;
    // Without a usable home folder, lines starting with $HOME are skipped, while absolute ones
    // still count.
    const bool bHome = CleanPath(home);
    std::vector<SPlace> out;
    std::map<std::string, size_t> byKey; // a later line of the same name replaces the earlier
    ForEachLine(text, [&](std::string_view line) {
        line = TrimBlanks(line);
        // Nine characters is the shortest possible name, such as "XDG_X_DIR": the prefix and
        // suffix take eight, so at least one must stand between them.
        if (line.size() < 9 || line.substr(0, 4) != "XDG_")
            return;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return;
        const std::string_view key = TrimBlanks(line.substr(0, eq));
        if (key.size() < 9 || key.substr(key.size() - 4) != "_DIR" ||
            !std::all_of(key.begin(), key.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }))
            return;
        std::string_view rest = TrimBlanks(line.substr(eq + 1));
        if (rest.empty() || rest.front() != '"')
            return;
        std::string value;
        size_t i = 1;
        bool bClosed = false;
        for (; i < rest.size(); ++i) {
            // The escape is tested before the quote, so \" adds a quote to the value instead of
            // closing it.
            if (rest[i] == '\\' && i + 1 < rest.size()) {
                value += rest[++i];
            } else if (rest[i] == '"') {
                bClosed = true;
                break;
            } else {
                value += rest[i];
            }
        }
        // Only blanks may follow the closing quote; any other text there drops the line.
        if (!bClosed || !TrimBlanks(rest.substr(i + 1)).empty())
            return;
        std::string path;
        if (value.rfind("$HOME", 0) == 0) {
            const std::string tail = value.substr(5);
            // $HOME must be a whole path part: "$HOME/Music" and "$HOME" pass, "$HOMEX" does not.
            if (!bHome || (!tail.empty() && tail.front() != '/'))
                return;
            path = home + tail;
        } else if (!value.empty() && value.front() == '/') {
            path = value;
        } else {
            return;
        }
        if (!CleanPath(path) || (bHome && path == home))
            return;
        const std::string k(key);
        SPlace p{EPlaceKind::UserFolder, LastName(path), path, k};
        // A replacement keeps the position of the first line with that name. It is handled before
        // the limit, so it still works when the list is full.
        if (auto it = byKey.find(k); it != byKey.end()) {
            out[it->second] = p;
            return;
        }
        if (out.size() >= kPlacesPerSource)
            return;
        byKey[k] = out.size();
        out.push_back(std::move(p));
    });
    return out;
}

std::vector<SPlace> ParseGtkBookmarks(std::string_view text)
{
    std::vector<SPlace> out;
    ForEachLine(text, [&](std::string_view line) {
        if (out.size() >= kPlacesPerSource)
            return;
        line = TrimBlanks(line);
        const size_t sp = line.find(' ');
        const std::string_view uri = line.substr(0, sp);
        const std::string_view label =
            sp == std::string_view::npos ? std::string_view() : TrimBlanks(line.substr(sp + 1));
        constexpr std::string_view kScheme = "file://";
        if (uri.size() <= kScheme.size() || uri.substr(0, kScheme.size()) != kScheme)
            return;
        const std::string_view rest = uri.substr(kScheme.size());
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
            return;
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && host != "localhost")
            return;
        std::string path;
        if (!DecodePercent(rest.substr(slash), path) || !CleanPath(path))
            return;
        std::string sLabel(label);
        // A bad label costs only the label; the bookmark stays under its folder's last name.
        if (sLabel.empty() || HasControl(sLabel) || !IsValidUtf8(sLabel))
            sLabel = LastName(path);
        out.push_back({EPlaceKind::Bookmark, sLabel, path, {}});
    });
    return out;
}

std::string DecodeMountField(std::string_view field)
{
    const auto oct = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // A first digit of at most 3 keeps the value within one byte: \377 is 3 * 64 + 7 * 8 + 7 =
        // 255. \040 gives 4 * 8 = 32, a blank. The size test makes sure three digits can be read.
        if (field[i] == '\\' && field.size() - i > 3 && oct(field[i + 1]) && oct(field[i + 2]) &&
            oct(field[i + 3]) && field[i + 1] <= '3') {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

// The whole type name is compared, so "fuse.portal" is left out but another "fuse." type such as
// "fuse.sshfs" stays.
bool IsPseudoFileSystem(std::string_view type)
{
    static const std::set<std::string_view> kPseudo = {
        "autofs",      "binfmt_misc", "bpf",    "cgroup",   "cgroup2",  "configfs",   "cpuset",
        "debugfs",     "devfs",       "devpts", "devtmpfs", "efivarfs", "fusectl",    "fuse.gvfsd-fuse",
        "fuse.portal", "hugetlbfs",   "kernfs", "mqueue",   "nfsd",     "nsfs",       "proc",
        "procfs",      "pstore",      "ptyfs",  "ramfs",    "rootfs",   "rpc_pipefs", "securityfs",
        "selinuxfs",   "sysfs",       "tmpfs",  "tracefs",  "usbfs"};
    return kPseudo.count(type) > 0;
}

std::vector<SPlace> ParseMountInfo(std::string_view text)
{
    static constexpr std::array<std::string_view, 8> kSystem = {"/proc", "/sys",  "/dev", "/run",
                                                                "/boot", "/snap", "/efi", "/var/lib"};
    std::vector<SPlace> out;
    ForEachLine(text, [&](std::string_view line) {
        if (out.size() >= kPlacesPerSource)
            return;
        std::vector<std::string_view> fields;
        // The views point into the line, so splitting copies no text. At most 64 fields are kept;
        // a line whose separator comes later is skipped.
        for (size_t p = 0; p <= line.size() && fields.size() < 64;) {
            const size_t e = std::min(line.find(' ', p), line.size());
            fields.push_back(line.substr(p, e - p));
            p = e + 1;
        }
        // Six fixed fields come first, then a varying number of optional ones up to "-". In "41 27
        // 8:17 / /media/A\040B rw shared:5 - ext4 /dev/sdb1 rw" the separator is at index 7, the
        // type at 8 and the mount point at 4. Ten fields is the least: six, the separator and
        // three after it.
        const auto sep = std::find(fields.begin() + std::min<size_t>(fields.size(), 6), fields.end(), "-");
        if (fields.size() < 10 || sep == fields.end() || sep + 1 == fields.end())
            return;
        if (IsPseudoFileSystem(*(sep + 1)))
            return;
        std::string path = DecodeMountField(fields[4]);
        if (!CleanPath(path))
            return;
        // "/run/user/1000" is left out, while "/run/media/u/USB" stays, as removable disks are
        // commonly mounted there.
        for (std::string_view s : kSystem)
            if (IsUnder(path, s) && !IsUnder(path, "/run/media"))
                return;
        out.push_back({EPlaceKind::Mount, path == "/" ? "File System" : LastName(path), path, {}});
    });
    return out;
}

SPlaceSources DefaultPlaceSources(const std::string& sDataRoot)
{
    SPlaceSources s;
    s.sDataRoot = sDataRoot;
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        s.sHome = home;
    std::string config;
    // A relative value is treated as unset. With neither variable usable, both file names stay
    // empty and read as empty text.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else if (!s.sHome.empty())
        config = s.sHome + "/.config";
    if (!config.empty()) {
        s.sUserDirsFile = config + "/user-dirs.dirs";
        s.sBookmarksFile = config + "/gtk-3.0/bookmarks";
    }
    s.sMountInfoFile = "/proc/self/mountinfo";
    s.bFileSystemRoot = true;
    return s;
}

std::string ReadPlacesFile(const std::string& sPath, size_t nLimit)
{
    std::string out;
    if (sPath.empty())
        return out;
    // Never blocks on a pipe or a device: only a regular file is read.
    const int fd = ::open(sPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return out;
    // The check is made on the open descriptor, so it concerns the very file that is read, even if
    // the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return out;
    }
    char buf[65536];
    // Reads until the end rather than by st_size, which is 0 for files under /proc. Each request
    // is capped, so the text cannot grow past nLimit; a read error keeps what came before it.
    while (out.size() < nLimit) {
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, nLimit - out.size()));
        if (n <= 0)
            break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    // A line cut at the limit is no line.
    if (out.size() >= nLimit) {
        // With a limit of 8, "ab\ncdefgh" is read as "ab\ncdefg" and cut back to "ab\n". A text
        // without a line end becomes empty.
        const size_t p = out.find_last_of('\n');
        out.resize(p == std::string::npos ? 0 : p + 1);
    }
    return out;
}

std::vector<SPlace> CollectPlaces(const SPlaceSources& src)
{
    // Both lists share one set of seen paths, so the order of the calls decides who names a
    // folder, and the two lists decide where it is shown. A mounted "/media/usb" that is also
    // bookmarked appears once, with the bookmark's label, after the mounts.
    std::vector<SPlace> out, bookmarks;
    std::set<std::string> seen;
    const auto add = [&](SPlace p, std::vector<SPlace>& to) {
        // CleanPath rewrites the path before the lookup, so a data root "/data/" and a bookmark of
        // "/data" count as one folder.
        if (!CleanPath(p.sPath) || seen.count(p.sPath))
            return;
        std::error_code ec;
        if (!fs::is_directory(p.sPath, ec))
            return;
        seen.insert(p.sPath);
        to.push_back(std::move(p));
    };
    if (!src.sDataRoot.empty())
        add({EPlaceKind::DataRoot, "Data Root", src.sDataRoot, {}}, out);
    if (!src.sHome.empty())
        add({EPlaceKind::Home, "Home", src.sHome, {}}, out);
    for (SPlace& p : ParseUserDirs(ReadPlacesFile(src.sUserDirsFile), src.sHome))
        add(std::move(p), out);
    // A bookmark names its folder before a mount does, and is listed after the mounts.
    for (SPlace& p : ParseGtkBookmarks(ReadPlacesFile(src.sBookmarksFile)))
        add(std::move(p), bookmarks);
    for (SPlace& p : ParseMountInfo(ReadPlacesFile(src.sMountInfoFile)))
        add(std::move(p), out);
    // Does nothing when an earlier source already gave "/", since the path is then in the set.
    if (src.bFileSystemRoot)
        add({EPlaceKind::Mount, "File System", "/", {}}, out);
    for (SPlace& p : bookmarks)
        out.push_back(std::move(p));
    return out;
}

bool IsKnownGtkSidebar(const SGtkSidebarInternals& seen)
{
    // A negative nMax accepts any upper bound, as needed for the order index, which has no fixed
    // count; its lower bound must still be 0.
    const auto whole = [](const SGtkRowProperty& p, int nMax) {
        return p.bPresent && p.bWholeNumber && p.nMin == 0 && (nMax < 0 || p.nMax == nMax);
    };
    return seen.nMajor == 3 && seen.nMinor == 24 && whole(seen.section, gtk324::kSections) &&
           whole(seen.kind, gtk324::kPlaces) && whole(seen.orderIndex, -1) && seen.bLabel && seen.bUri;
}
