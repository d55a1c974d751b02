#pragma once
// Files over POSIX with the framework's open flags, share modes and cause codes.
//
// Share modes are emulated with open-file-description locks (Linux OFD byte-range locks) on a few
// bytes far past any real data; see "Share modes" below for what that guarantees.

#include "platform/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace plat {

/// What GetStatus reports of a file. Times are seconds since 1970-01-01 00:00 UTC.
struct CFileStatus {
    enum Attribute : uint8_t {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        directory = 0x10,
    };
    int64_t m_ctime = 0;
    int64_t m_mtime = 0;
    int64_t m_atime = 0;
    uint64_t m_size = 0;
    uint8_t m_attribute = normal;
    std::string m_szFullName; ///< absolute path of the name asked for
};

/// A file on disk.
///
/// Open fills an optional CFileException and returns false; every other failure throws
/// CFileException with the framework cause (CFileException::OsErrorToCause), the errno value and
/// the file's path. Reads and writes go straight to the system (no buffering here; the archive
/// buffers).
///
/// Share modes. The share mode of an open (what it allows others) and its access (what it does
/// itself) are checked against every other open of the same file made through this class, in
/// this process or any other: an open is refused with `sharingViolation` when its access is
/// denied by another open's share mode or when its share mode denies another open's access,
/// exactly as the framework's share rules say. `shareCompat` (0) counts as `shareExclusive`.
/// The check comes before any truncation (modeCreate without modeNoTruncate), so a refused open
/// changes nothing. A duplicate (Duplicate, DuplicateHandle) shares its original's share state:
/// the locks go away only when the last duplicate is closed. Programs that do not use this class
/// are not held back (the locks are advisory); on file systems without byte-range locks the
/// check is skipped; two opens racing each other may both be refused (never both admitted when
/// they conflict), and Open retries a few times before it reports the refusal.
class CFile {
public:
    enum OpenFlags : uint32_t {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000, ///< accepted and ignored: files are always binary here
        typeBinary = 0x8000,
    };
    enum SeekPosition : int { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    /// Takes ownership of an open descriptor (closed by Close or the destructor).
    explicit CFile(int hFile, std::string path = {});
    /// Opens; throws CFileException on failure.
    CFile(const std::string& path, uint32_t openFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    /// Opens `path` with the flags above. On failure returns false and, when `pError` is given,
    /// fills it (cause, errno, path). A file object that is already open is an error
    /// (genericException).
    virtual bool Open(const std::string& path, uint32_t openFlags, CFileException* pError = nullptr);
    /// Open of `name` in the folder open as `dirFd`, never through a symbolic link at `name`
    /// (refused as ELOOP); the file is known by `path`.
    bool OpenAt(int dirFd, const std::string& name, const std::string& path, uint32_t openFlags,
                CFileException* pError = nullptr);
    /// Makes `name` in the folder open as `dirFd` a new regular file and opens it as OpenAt does
    /// (the file is known by `path`): O_CREAT | O_EXCL, so that nothing already at the name, a
    /// symbolic link (dangling or not) included, is opened or followed (refused with the system's
    /// EEXIST in the error). The file is made with `mode`, less the umask.
    bool CreateAt(int dirFd, const std::string& name, const std::string& path, uint32_t openFlags,
                  mode_t mode, CFileException* pError = nullptr);

    /// Reads up to `count` bytes; returns the number read (fewer only at the end of the file).
    virtual size_t Read(void* buffer, size_t count);
    /// Reads exactly `count` bytes; a file that ends first throws endOfFile with the path.
    void ReadExact(void* buffer, size_t count);
    /// ReadExact of `count` bytes from `offset` (Seek, then the read), the bytes split between up
    /// to `nThreads` threads, each reading its own part at its own offset: the same bytes whatever
    /// the number. A file object whose reads do not go straight to its descriptor reads on the
    /// calling thread alone. The position ends after the bytes.
    void ReadExactAt(void* buffer, size_t count, uint64_t offset, int nThreads);
    /// How many threads ReadExactAt and CBackgroundRead use for `count` bytes when given
    /// `nThreads`: parts of at least 8 MB.
    static int ReadPartsFor(size_t count, int nThreads);
    /// Whether Read reads straight from the open descriptor (a derived file that reads otherwise
    /// answers false).
    virtual bool ReadsFromDescriptor() const { return IsOpen() && !m_bWriteOnly; }
    /// Writes all `count` bytes or throws (diskFull, hardIO, ...).
    virtual void Write(const void* buffer, size_t count);
    /// Moves the position; returns the new position. A position before the start is badSeek.
    virtual uint64_t Seek(int64_t offset, SeekPosition from);
    uint64_t SeekToBegin() { return Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }
    virtual uint64_t GetPosition() const;
    virtual uint64_t GetLength() const;
    /// The length that reads are checked against: for a file opened for reading only, its length
    /// when it was opened (nothing can be written through it or its duplicates; the open's own
    /// status gives it); for every other file GetLength().
    uint64_t GetReadLength() const { return m_nOpenLength >= 0 ? uint64_t(m_nOpenLength) : GetLength(); }
    /// Makes the file `newLength` bytes long (zero-filled when it grows); the position stays.
    virtual void SetLength(uint64_t newLength);
    /// Forces written data to the disk (fsync).
    virtual void Flush();
    /// Closes; throws when the system reports an error on close. Closing a closed file does
    /// nothing.
    virtual void Close();
    /// Closes and ignores every error.
    virtual void Abort();

    /// A new file object over a duplicate of this file's descriptor (dup): both share the file
    /// position and the share state. The duplicate gets this file's path.
    virtual std::unique_ptr<CFile> Duplicate() const;
    /// A duplicate of the descriptor (the caller owns it); throws on failure.
    int DuplicateHandle() const;
    /// Takes ownership of an open descriptor; the object must be closed.
    void Attach(int hFile, std::string path = {});
    /// Gives up the descriptor without closing it; the object is closed afterwards.
    int Detach();

    bool IsOpen() const { return m_hFile != hFileNull; }
    int GetHandle() const { return m_hFile; }
    uint32_t GetOpenFlags() const { return m_nOpenFlags; }

    /// The absolute path given to Open (or to SetFilePath).
    const std::string& GetFilePath() const { return m_strFileName; }
    /// Only stores the name.
    virtual void SetFilePath(std::string path) { m_strFileName = std::move(path); }
    /// The last component of the path.
    std::string GetFileName() const;
    /// The last component without its extension.
    std::string GetFileTitle() const;

    /// Status of the open file; false when it cannot be read.
    bool GetStatus(CFileStatus& status) const;
    /// Status of a named file; false when it cannot be read (no such file, no access).
    static bool GetStatus(const std::string& path, CFileStatus& status);
    /// Deletes a file (not a folder); throws CFileException.
    static void Remove(const std::string& path);
    /// Deletes a file when it can; an empty path or any failure is ignored. Returns whether it did.
    static bool RemoveQuietly(const std::string& path) noexcept;
    /// Renames (replacing an existing file of the new name, as POSIX does); throws CFileException.
    static void Rename(const std::string& oldPath, const std::string& newPath);

    /// Throws CFileException for `osError` on this file.
    [[noreturn]] void ThrowOsError(int osError) const;
    [[noreturn]] static void ThrowOsError(int osError, const std::string& path);

protected:
    /// Open's work: `openName` relative to `dirFd` (AT_FDCWD for a path) with `extraFlags` added.
    bool OpenIn(int dirFd, const std::string& openName, int extraFlags, const std::string& path,
                uint32_t openFlags, CFileException* pError, mode_t createMode = 0666);

    int m_hFile = hFileNull;
    uint32_t m_nOpenFlags = 0;
    bool m_bWriteOnly = false;
    int64_t m_nOpenLength = -1; ///< the length at a read-only Open (-1: ask GetLength)
    std::string m_strFileName;
};

/// `count` bytes of an open file from `offset` read into `buffer` on other threads while the
/// caller goes on, split as ReadExactAt splits them (the same bytes whatever the number of
/// threads). Wait waits for every part and throws what ReadExactAt would have thrown for the same
/// read (the system's error, or endOfFile with the path when the file ends first); the destructor
/// waits and throws nothing. The file must stay open and the buffer in place until then. The
/// file's position is not used and not moved. A part whose thread cannot start is read by Wait.
class CBackgroundRead {
public:
    /// `file` must read from its descriptor (CFile::ReadsFromDescriptor).
    CBackgroundRead(const CFile& file, void* buffer, size_t count, uint64_t offset, int nThreads);
    ~CBackgroundRead();
    CBackgroundRead(const CBackgroundRead&) = delete;
    CBackgroundRead& operator=(const CBackgroundRead&) = delete;

    void Wait();

    void* Buffer() const { return m_pBuffer; }
    size_t Count() const { return m_nCount; }
    uint64_t Offset() const { return m_nOffset; }

private:
    void Join() noexcept;
    void ReadPart(int k) noexcept;

    int m_hFile;
    std::string m_sPath;
    void* m_pBuffer;
    size_t m_nCount;
    uint64_t m_nOffset;
    int m_nParts;
    int m_nStarted = 0;
    bool m_bJoined = false;
    std::vector<int> m_errors;
    std::vector<size_t> m_done;
    std::vector<std::thread> m_threads;
};

/// A file in memory: the archive over a buffer, and tests. Grows as it is written; `SetLength`
/// zero-fills. Duplicate is not supported (CNotSupportedException).
class CMemFile : public CFile {
public:
    CMemFile() = default;
    /// A file holding a copy of `bytes`, positioned at its start.
    explicit CMemFile(std::vector<uint8_t> bytes) : m_data(std::move(bytes)) {}
    explicit CMemFile(std::string_view bytes) : m_data(bytes.begin(), bytes.end()) {}

    bool Open(const std::string& path, uint32_t openFlags, CFileException* pError = nullptr) override;
    size_t Read(void* buffer, size_t count) override;
    bool ReadsFromDescriptor() const override { return false; }
    void Write(const void* buffer, size_t count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    uint64_t GetPosition() const override { return m_nPos; }
    uint64_t GetLength() const override { return m_data.size(); }
    void SetLength(uint64_t newLength) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    std::unique_ptr<CFile> Duplicate() const override;

    const std::vector<uint8_t>& Data() const { return m_data; }
    /// The contents as a string of bytes.
    std::string Bytes() const { return {m_data.begin(), m_data.end()}; }
    /// Hands over the contents; the file is empty afterwards.
    std::vector<uint8_t> Detach();

private:
    std::vector<uint8_t> m_data;
    uint64_t m_nPos = 0;
};

/// The absolute, lexically normalised form of `path` (no symbolic links resolved); the path as
/// given when that cannot be formed.
std::string FullPath(const std::string& path);

/// Why the system refused to write the file at sPath with the system error `err`, as its user can
/// read it: for EROFS the read-only file system of its folder; for EACCES and EPERM the file
/// read-only for this account, or its folder without this account's right to write in it. Empty
/// for any other error, and where the rights show no refusal (an access rule the mode does not
/// show, another account's root on a network file system).
std::string WhyNotWritable(const std::string& sPath, int err);

/// For tests: from now on every CFile::Write to a file whose path lies under `folder` fails with
/// the system error `err`, as the system's own failure would (ENOSPC: the disk is full); an empty
/// folder ends it. Process-wide.
void SetWriteFailureUnder(const std::string& folder, int err);
/// For tests: the next `nTimes` reads (CFile::Read, ReadExactAt, CBackgroundRead) of the file
/// `folder` or of files whose path lies under that folder fail with the system error `err` (ESTALE:
/// a network file system's stale handle), every read from then on where `nTimes` is negative; an
/// empty folder ends it. Process-wide.
void SetReadFailureUnder(const std::string& folder, int err, int nTimes = -1);

/// The canonical form of a path for comparisons (absolute, "." and ".." and links resolved as
/// far as the path exists); the text itself when that fails.
std::string CanonicalPath(const std::string& path);

/// True when both paths name the same file by their canonical forms (exact comparison, letter
/// case included); an empty path names no file.
bool IsSamePath(const std::string& a, const std::string& b);

/// True when `name` matches `pattern`: '*' matches any run of characters, '?' exactly one;
/// letters compare without regard to case (ASCII and the letters of Windows-1252). Both are
/// UTF-8; characters, not bytes, are matched.
bool MatchWildcard(std::string_view pattern, std::string_view name);

/// The names (not paths) of the entries of `folder` that match `pattern`, sorted by byte order.
/// With `filesOnly` only regular files (symbolic links to regular files included) are listed.
/// An unreadable or missing folder gives an empty list.
std::vector<std::string> ListFolder(const std::string& folder, std::string_view pattern,
                                    bool filesOnly = true);

/// What a read by ReadFileText, ReadFileHead or ReadCompanionText found.
enum class EFileRead {
    read,              ///< the bytes were read
    missing,           ///< nothing has the name
    notRegular,        ///< a named pipe, a device, a socket or a folder: neither read nor waited on
    tooLarge,          ///< more bytes than the reader takes
    linkOfAnotherUser, ///< the name leads through a link of another user (ReadCompanionText)
    failed,            ///< the open or the read failed otherwise (no access, held exclusively, ...)
};

/// The bytes of the regular file `path`, read through CFile: its open never waits on a named pipe
/// or a device, and anything but a regular file is refused unread. A file of more than
/// `nMaxBytes` is tooLarge. `bytes` is empty unless read; `pError` gets the cause of a failure.
EFileRead ReadFileText(const std::string& path, size_t nMaxBytes, std::string& bytes,
                       CFileException* pError = nullptr);
/// As ReadFileText, the first `nBytes` bytes of a regular file of any size (fewer where it is
/// shorter).
EFileRead ReadFileHead(const std::string& path, size_t nBytes, std::string& bytes,
                       CFileException* pError = nullptr);

/// Renames the file `path` to "<name>.<what>-<date>" beside it (then "-2", "-3", ...), never over
/// another file; the new name, or "" with the system's error in `err`.
std::string SetFileAside(const std::string& path, const char* what, int& err);

} // namespace plat
