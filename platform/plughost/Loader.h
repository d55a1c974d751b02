#pragma once
// Loading of an outside library: only an absolute path to a regular file that neither it nor any
// folder above it lets anybody but its owner (root or this user) change, whose SHA-256 is the one
// registered; the bytes that were checked are the bytes loaded.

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
};

/// Text naming the failure and the file, for the user.
std::string LoadErrorText(LoadError error, const std::string& path);

/// SHA-256 of a file's bytes as 64 lower-case hex digits; empty when it cannot be read.
std::string FileSha256(const std::string& path);

/// Checks the path and the file's and its folders' owners and permissions; LoadError::None when
/// the file may be loaded. A sticky folder (like /tmp) may be writable by all: nobody but the
/// owner can replace what is in it.
LoadError CheckPath(const std::string& path);

/// Takes `result` as the CheckPath of `path` for every later Library::Open of it in this process
/// (the helper's keeper checks before the library's process enters a user namespace of this
/// account alone, in which root's files show as nobody's).
void TakeCheckedPath(const std::string& path, LoadError result);

// The dynamic loader knows a library by its name and keeps some loaded for good, so a process
// opens one outside library only: the helper process does, once per use.
class Library {
public:
    /// Opens `path` with RTLD_NOW | RTLD_LOCAL after CheckPath; when `sha256` is not empty the
    /// file's bytes must have that hash. Answers null and sets `error` on a refusal.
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
