#pragma once
// Loading of an outside library: only an absolute path whose every part (each folder, each
// symbolic link on the way, the regular file at its end) no one but root or this user can change,
// whose SHA-256 is the one registered; the file that was checked is the file loaded, and the bytes
// hashed are the bytes loaded.

#include <cstdint>
#include <memory>
#include <string>

namespace plughost {

enum class LoadError {
    None,
    RelativePath, // not an absolute path
    Missing,      // no such regular file, or unreadable
    Unsafe,       // writable by group or others, or owned by another user
    Changed,      // its SHA-256 differs from the registered one
    NotLoadable,  // the dynamic loader refused it
    Version,      // it does not speak the interface version asked for
    Replaced,     // another file took the place of the one checked
};

/// Text naming the failure and the file, for the user.
std::string LoadErrorText(LoadError error, const std::string& path);

/// SHA-256 of a file's bytes as 64 lower-case hex digits; empty when it cannot be read.
std::string FileSha256(const std::string& path);

/// The file a CheckPath judged: its path with every link followed and no "." or ".." left, and
/// its identity.
struct SCheckedFile {
    std::string resolved;
    uint64_t dev = 0;
    uint64_t ino = 0;
};

/// Resolves `path` part by part and judges every part met: each folder (those a link leads
/// through too) and each symbolic link belongs to root or this user, and no folder lets anyone
/// else change its entries (a sticky folder like /tmp may be writable by all: nobody but an
/// entry's owner can replace it); the path ends at a regular file of root or this user that its
/// group and others cannot write. LoadError::None when the file may be loaded, with what was
/// judged in `pJudged`. A link that names nothing, a loop of links (more than 40) and a path that
/// ends at a folder are Missing.
LoadError CheckPath(const std::string& path, SCheckedFile* pJudged = nullptr);

/// Takes `result` and `judged` as the CheckPath of `path` for every later Library::Open of it in
/// this process (the helper's keeper checks before the library's process enters a user namespace
/// of this account alone, in which root's files show as nobody's).
void TakeCheckedPath(const std::string& path, LoadError result, const SCheckedFile& judged);

// The dynamic loader knows a library by its name and keeps some loaded for good, so a process
// opens one outside library only: the helper process does, once per use.
class Library {
public:
    /// Opens `path` with RTLD_NOW | RTLD_LOCAL after CheckPath: the resolved path is opened, the
    /// file must be the one judged (LoadError::Replaced otherwise) and is loaded through that
    /// descriptor; when `sha256` is not empty its bytes must have that hash. Answers null and sets
    /// `error` on a refusal.
    static std::unique_ptr<Library> Open(const std::string& path, const std::string& sha256,
                                         LoadError& error);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    void* Symbol(const char* name) const;
    const std::string& Sha256() const { return m_sha; }

private:
    Library(void* handle, std::string sha) : m_handle(handle), m_sha(std::move(sha)) {}
    void* m_handle;
    std::string m_sha;
};

/// Opens an import library and checks its protocol version before anything else of it is used.
std::unique_ptr<Library> OpenUdiLibrary(const std::string& path, const std::string& sha256, LoadError& error);

} // namespace plughost
