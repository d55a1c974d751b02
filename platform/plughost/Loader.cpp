/*
 * Loads a shared library once its path, its identity and, where one is given, its hash have
 * passed. CheckPath walks the path from the root and notes the device and inode of the file at its
 * end. Library::Open opens that resolved path, compares the descriptor with the note, hashes it
 * and hands the same descriptor to the dynamic loader. A result stored beforehand by
 * TakeCheckedPath stands in for the walk of the same path. OpenUdiLibrary adds a version call on
 * top.
 */
#include "platform/plughost/Loader.h"

#include "plugins/UdiProtocol.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <deque>
#include <vector>

namespace plughost {

namespace {

bool OwnerOk(const struct stat& st)
{
    return st.st_uid == 0 || st.st_uid == geteuid();
}

// Mode 0755 passes and 0775 fails, but 01777 passes: in a sticky folder an entry can be renamed or
// removed only by its owner, root or the folder's owner, who has passed OwnerOk.
bool FolderOk(const struct stat& st)
{
    if (!S_ISDIR(st.st_mode) || !OwnerOk(st))
        return false;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    return (st.st_mode & S_ISVTX) != 0;
}

// A file gets no exception for the sticky bit, which does not keep others from writing its bytes.
bool FileOk(const struct stat& st)
{
    return S_ISREG(st.st_mode) && OwnerOk(st) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

struct SCheckedPath {
    bool taken = false;
    std::string path;
    LoadError result = LoadError::None;
    SCheckedFile judged;
};

// One slot for the whole process: a second TakeCheckedPath overwrites the first.
SCheckedPath& CheckedPath()
{
    static SCheckedPath checked;
    return checked;
}

// Rewinds first, so the descriptor's offset does not matter. Empty means failure, as a real digest
// is 64 digits long.
std::string HashFd(int fd)
{
    // Answers 1 when the library was initialised earlier, so only a negative value is a failure.
    if (sodium_init() < 0)
        return {};
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::array<unsigned char, 65536> buf{};
    if (lseek(fd, 0, SEEK_SET) < 0)
        return {};
    for (;;) {
        ssize_t n = read(fd, buf.data(), buf.size());
        if (n < 0)
            return {};
        if (n == 0)
            break;
        crypto_hash_sha256_update(&state, buf.data(), static_cast<unsigned long long>(n));
    }
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256_final(&state, digest.data());
    // 32 digest bytes give 64 digits, plus one place for the NUL that sodium_bin2hex writes.
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string(hex.data());
}

} // namespace

std::string LoadErrorText(LoadError error, const std::string& path)
{
    switch (error) {
    case LoadError::None:
        return {};
    case LoadError::RelativePath:
        return "Not an absolute path: " + path;
    case LoadError::Missing:
        return "File not found or not readable: " + path;
    case LoadError::Unsafe:
        return "File or folder can be changed by other users: " + path;
    case LoadError::Changed:
        return "File has changed since it was registered: " + path;
    case LoadError::NotLoadable:
        return "File cannot be loaded as a library: " + path;
    case LoadError::Version:
        return "Library does not support this interface version: " + path;
    case LoadError::Replaced:
        return "File was replaced after it was checked: " + path;
    }
    return {};
}

// Follows links and judges neither folders nor owner; only Library::Open does that.
std::string FileSha256(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string sha = HashFd(fd);
    close(fd);
    return sha;
}

namespace {

/// Puts the parts of `path` between its slashes in front of `parts`, "" and "." left out.
void PushParts(const std::string& path, std::deque<std::string>& parts)
{
    std::vector<std::string> found;
    for (size_t pos = 0; pos <= path.size();) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(pos, end - pos);
        if (!part.empty() && part != ".")
            found.push_back(std::move(part));
        pos = end + 1;
    }
    // "/opt//lib/./x.so" gives opt, lib, x.so; ".." is kept for CheckPath to resolve. The block
    // goes in front in its own order: with c still waiting, a link to "a/b" leaves a, b, c.
    parts.insert(parts.begin(), found.begin(), found.end());
}

std::string Joined(const std::vector<std::string>& folders, const std::string& last)
{
    std::string s;
    for (const std::string& f : folders)
        s += "/" + f;
    return s + "/" + last;
}

} // namespace

LoadError CheckPath(const std::string& path, SCheckedFile* pJudged)
{
    if (path.empty() || path.front() != '/')
        return LoadError::RelativePath;
    struct stat st {};
    // The root never shows up among the split parts, so it is judged here.
    if (lstat("/", &st) != 0)
        return LoadError::Missing;
    if (!FolderOk(st))
        return LoadError::Unsafe;
    // Walked from the root: `real` holds the folders reached, no links, each judged; the parts
    // still to walk (a link's text put in front of them) are looked up in the last of them.
    std::vector<std::string> real;
    std::deque<std::string> parts;
    PushParts(path, parts);
    int nLinks = 0;
    while (!parts.empty()) {
        const std::string part = parts.front();
        parts.pop_front();
        // At the root ".." stays at the root, as it does for the kernel.
        if (part == "..") {
            // The folder above a folder reached was judged before it.
            if (!real.empty())
                real.pop_back();
            continue;
        }
        const std::string at = Joined(real, part);
        // lstat, not stat: a link must be seen and judged itself before its target is followed.
        if (lstat(at.c_str(), &st) != 0)
            return LoadError::Missing;
        if (S_ISLNK(st.st_mode)) {
            // Its folder was judged, so only root or this user can replace the link; it must be
            // theirs too.
            if (!OwnerOk(st))
                return LoadError::Unsafe;
            // The 41st link ends the walk, so links that point at each other cannot keep it going.
            if (++nLinks > 40)
                return LoadError::Missing;
            std::array<char, PATH_MAX> text{};
            const ssize_t n = readlink(at.c_str(), text.data(), text.size());
            // readlink adds no NUL and cuts long text without an error, so a count that fills the
            // buffer may be a cut target and is refused.
            if (n <= 0 || size_t(n) >= text.size())
                return LoadError::Missing;
            const std::string target(text.data(), size_t(n));
            // A relative target goes on from the folder holding the link: /a/l pointing to
            // "../b/x.so" drops a and ends at /b/x.so.
            if (target.front() == '/')
                real.clear();
            PushParts(target, parts);
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (!FolderOk(st))
                return LoadError::Unsafe;
            real.push_back(part);
            continue;
        }
        // Anything but a folder ends the path.
        if (!parts.empty() || !S_ISREG(st.st_mode))
            return LoadError::Missing;
        if (!FileOk(st))
            return LoadError::Unsafe;
        if (pJudged) {
            pJudged->resolved = at;
            pJudged->dev = uint64_t(st.st_dev);
            pJudged->ino = uint64_t(st.st_ino);
        }
        return LoadError::None;
    }
    // The path ends at a folder.
    return LoadError::Missing;
}

void TakeCheckedPath(const std::string& path, LoadError result, const SCheckedFile& judged)
{
    CheckedPath() = {true, path, result, judged};
}

std::unique_ptr<Library> Library::Open(const std::string& path, const std::string& sha256, LoadError& error)
{
    const SCheckedPath& checked = CheckedPath();
    SCheckedFile judged;
    // Compared as text: another spelling of the same path is walked anew.
    if (checked.taken && checked.path == path) {
        error = checked.result;
        judged = checked.judged;
    } else {
        error = CheckPath(path, &judged);
    }
    if (error != LoadError::None)
        return nullptr;
    // The resolved path holds no link: what opens is the file judged, or another in its place.
    int fd = open(judged.resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // With O_NOFOLLOW, ELOOP means that the last part has become a symbolic link since the
        // check.
        error = errno == ELOOP ? LoadError::Replaced : LoadError::Missing;
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        error = LoadError::Replaced;
        return nullptr;
    }
    // Device and inode together identify the file. The mode is looked at again because it can
    // change on the same inode after the walk.
    if (uint64_t(st.st_dev) != judged.dev || uint64_t(st.st_ino) != judged.ino ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        close(fd);
        error = LoadError::Replaced;
        return nullptr;
    }
    std::string sha = HashFd(fd);
    if (sha.empty()) {
        close(fd);
        error = LoadError::Missing;
        return nullptr;
    }
    // A text comparison against lower-case digits: a registered hash in upper case counts as
    // Changed.
    if (!sha256.empty() && sha != sha256) {
        close(fd);
        error = LoadError::Changed;
        return nullptr;
    }
    // Load through the descriptor: the bytes hashed are the bytes loaded.
    std::string viaFd = "/proc/self/fd/" + std::to_string(fd);
    // The name leads to the file only while the descriptor is open, so it is closed after dlopen;
    // the mappings outlive it. RTLD_NOW makes an unresolved function fail here instead of at its
    // first call.
    void* handle = dlopen(viaFd.c_str(), RTLD_NOW | RTLD_LOCAL);
    close(fd);
    if (!handle) {
        error = LoadError::NotLoadable;
        return nullptr;
    }
    error = LoadError::None;
    return std::unique_ptr<Library>(new Library(handle, std::move(sha)));
}

Library::~Library()
{
    if (m_handle)
        dlclose(m_handle);
}

void* Library::Symbol(const char* name) const
{
    return dlsym(m_handle, name);
}

std::unique_ptr<Library> OpenUdiLibrary(const std::string& path, const std::string& sha256, LoadError& error)
{
    auto lib = Library::Open(path, sha256, error);
    if (!lib)
        return nullptr;
    auto version = reinterpret_cast<VeltUdiProtocolVersionFn>(lib->Symbol(VELT_UDI_FN_VERSION));
    // On a mismatch `lib` goes out of scope and closes the library, so no symbol taken from it may
    // be kept.
    if (!version || version() != VELT_UDI_PROTOCOL_VERSION) {
        error = LoadError::Version;
        return nullptr;
    }
    return lib;
}

} // namespace plughost
