#include "platform/plughost/Loader.h"

#include "plugins/UdiProtocol.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>

namespace plughost {

namespace {

bool OwnerOk(const struct stat& st)
{
    return st.st_uid == 0 || st.st_uid == geteuid();
}

bool FolderOk(const struct stat& st)
{
    if (!S_ISDIR(st.st_mode) || !OwnerOk(st))
        return false;
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    return (st.st_mode & S_ISVTX) != 0;
}

struct SCheckedPath {
    bool taken = false;
    std::string path;
    LoadError result = LoadError::None;
};

SCheckedPath& CheckedPath()
{
    static SCheckedPath checked;
    return checked;
}

std::string HashFd(int fd)
{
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
    }
    return {};
}

std::string FileSha256(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string sha = HashFd(fd);
    close(fd);
    return sha;
}

LoadError CheckPath(const std::string& path)
{
    std::filesystem::path p(path);
    if (path.empty() || !p.is_absolute())
        return LoadError::RelativePath;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return LoadError::Missing;
    if (!OwnerOk(st) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return LoadError::Unsafe;
    for (std::filesystem::path dir = p.parent_path();; dir = dir.parent_path()) {
        struct stat ds {};
        if (stat(dir.c_str(), &ds) != 0)
            return LoadError::Missing;
        if (!FolderOk(ds))
            return LoadError::Unsafe;
        if (dir == dir.root_path())
            break;
    }
    return LoadError::None;
}

void TakeCheckedPath(const std::string& path, LoadError result)
{
    CheckedPath() = {true, path, result};
}

std::unique_ptr<Library> Library::Open(const std::string& path, const std::string& sha256, LoadError& error)
{
    const SCheckedPath& checked = CheckedPath();
    error = checked.taken && checked.path == path ? checked.result : CheckPath(path);
    if (error != LoadError::None)
        return nullptr;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = LoadError::Missing;
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        error = LoadError::Missing;
        return nullptr;
    }
    std::string sha = HashFd(fd);
    if (sha.empty()) {
        close(fd);
        error = LoadError::Missing;
        return nullptr;
    }
    if (!sha256.empty() && sha != sha256) {
        close(fd);
        error = LoadError::Changed;
        return nullptr;
    }
    // Load through the descriptor: the bytes hashed are the bytes loaded.
    std::string viaFd = "/proc/self/fd/" + std::to_string(fd);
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
    if (!version || version() != VELT_UDI_PROTOCOL_VERSION) {
        error = LoadError::Version;
        return nullptr;
    }
    return lib;
}

} // namespace plughost
