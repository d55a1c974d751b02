/*
 * Opens, reads and writes regular files through POSIX descriptors, gives a file held in memory the
 * same interface, and adds path and folder helpers. Open, OpenAt and CreateAt all end in OpenIn,
 * which checks the file type, takes advisory share locks and only then truncates. System errors
 * become a CFileException, or a plain result with the details in pError. Large reads can be split
 * over threads that use pread and so leave the file position alone. The reads and writes of CFile
 * first ask the injected failures, which are process-wide state under a mutex.
 */
#include "platform/File.h"

#include "platform/Text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace plat {

namespace {

// ---- the write and read failures of the tests

/// A failure the tests make every read or write of the files under a folder meet.
class CInjectedFailure {
public:
    /// The file `folder`, or the files under it ("" ends it), fail with `err`, `nTimes` times
    /// (negative: every time).
    void Set(const std::string& folder, int err, int nTimes)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_exact = folder.empty() ? std::string() : FullPath(folder);
        // FullPath keeps a trailing slash, so "/tmp/a/" is cut to "/tmp/a" here. m_folder gets the
        // slash back, which keeps the prefix test from taking "/tmp/ab" for a file under the
        // folder.
        while (m_exact.size() > 1 && m_exact.back() == '/')
            m_exact.pop_back();
        m_folder = m_exact.empty() ? std::string() : m_exact + '/';
        m_err = err;
        m_left = nTimes;
        m_bOn = !m_folder.empty();
    }
    /// The error an operation on `path` is to fail with, or 0; each failure counts.
    int Error(const std::string& path)
    {
        if (!m_bOn.load(std::memory_order_relaxed))
            return 0;
        std::lock_guard<std::mutex> g(m_lock);
        if (m_folder.empty() || m_left == 0)
            return 0;
        if (const std::string full = FullPath(path); full != m_exact && !full.starts_with(m_folder))
            return 0;
        // A count of 2 fails two matching operations and then stays at 0, which the test above
        // takes as finished; a negative count is never lowered.
        if (m_left > 0)
            --m_left;
        return m_err;
    }

private:
    std::atomic<bool> m_bOn{false};
    std::mutex m_lock;
    std::string m_exact;  // full path of the file or folder
    std::string m_folder; // the same, ending in '/'
    int m_err = 0;
    int m_left = 0;
};

CInjectedFailure& WriteFailure()
{
    static CInjectedFailure f;
    return f;
}

CInjectedFailure& ReadFailure()
{
    static CInjectedFailure f;
    return f;
}

int InjectedWriteError(const std::string& path)
{
    return WriteFailure().Error(path);
}

int InjectedReadError(const std::string& path)
{
    return ReadFailure().Error(path);
}

// ---- share modes

// Lock bytes far past any real data. Each open holds a shared lock on the bytes that describe
// it; an open looks for other holders of the bytes that conflict with it.
constexpr off_t kLockBase = std::numeric_limits<off_t>::max() - 255;
// Offsets from kLockBase of one-byte lock ranges. ReleaseLocks clears 16 bytes from the same base,
// so a new value must stay below 16 to be released with the rest.
enum LockByte : off_t { kReading = 0, kWriting = 1, kDenyingRead = 2, kDenyingWrite = 3 };

enum class ShareResult { ok, conflict, unsupported };

struct ShareNeeds {
    bool reading;
    bool writing;
    bool denyRead;
    bool denyWrite;
};

// Errors that mean these locks cannot be had at all, as opposed to being held by someone. EBADF
// belongs here because a shared lock needs a descriptor open for reading, which the O_WRONLY
// fallback of OpenIn is not.
bool IsLockUnsupported(int err)
{
    return err == EINVAL || err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS || err == EBADF;
}

// Open-file-description locks belong to the open, not to the process: two opens in one process
// conflict as well, and closing another descriptor of the same file does not drop them, as it
// would with ordinary POSIX locks.
int SetLockByte(int fd, off_t byte, short type)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockBase + byte;
    fl.l_len = 1;
    fl.l_pid = 0;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0 ? 0 : errno;
}

void ReleaseLocks(int fd)
{
    struct flock fl = {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockBase;
    fl.l_len = 16;
    fl.l_pid = 0;
    (void)fcntl(fd, F_OFD_SETLK, &fl);
}

// 1 when another open file description holds a lock on the byte, 0 when none, -errno on error.
int OtherHolds(int fd, off_t byte)
{
    struct flock fl = {};
    // The question is asked for a write lock because a shared one would conflict with none of the
    // shared holds. F_OFD_GETLK takes no lock and passes over the holds of this same open, so an
    // open never conflicts with itself.
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockBase + byte;
    fl.l_len = 1;
    fl.l_pid = 0;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return -errno;
    return fl.l_type == F_UNLCK ? 0 : 1;
}

// Example: a reader that denies writing holds bytes 0 and 3. A later writer that denies nothing
// holds byte 1, looks at byte 3 and is refused. Had the writer come first, the reader would have
// found byte 1 held.
ShareResult AcquireShare(int fd, const ShareNeeds& n)
{
    // Hold first, then look: of two conflicting opens racing each other the later look always
    // sees the other's hold, so they are never both admitted.
    const std::pair<bool, off_t> holds[] = {{n.reading, kReading},
                                            {n.writing, kWriting},
                                            {n.denyRead, kDenyingRead},
                                            {n.denyWrite, kDenyingWrite}};
    for (const auto& [needed, byte] : holds) {
        if (!needed)
            continue;
        const int err = SetLockByte(fd, byte, F_RDLCK);
        if (err != 0) {
            ReleaseLocks(fd);
            return IsLockUnsupported(err) ? ShareResult::unsupported : ShareResult::conflict;
        }
    }
    const std::pair<bool, off_t> looks[] = {{n.reading, kDenyingRead},
                                            {n.writing, kDenyingWrite},
                                            {n.denyRead, kReading},
                                            {n.denyWrite, kWriting}};
    for (const auto& [needed, byte] : looks) {
        if (!needed)
            continue;
        const int r = OtherHolds(fd, byte);
        if (r < 0) {
            ReleaseLocks(fd);
            return IsLockUnsupported(-r) ? ShareResult::unsupported : ShareResult::conflict;
        }
        if (r > 0) {
            ReleaseLocks(fd);
            return ShareResult::conflict;
        }
    }
    return ShareResult::ok;
}

std::string LastComponent(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// ---- CFile

CFile::CFile(int hFile, std::string path) : m_hFile(hFile), m_strFileName(std::move(path)) {}

CFile::CFile(const std::string& path, uint32_t openFlags)
{
    CFileException e;
    if (!Open(path, openFlags, &e))
        throw e;
}

CFile::~CFile()
{
    if (m_hFile != hFileNull)
        ::close(m_hFile);
}

void CFile::ThrowOsError(int osError, const std::string& path)
{
    throw CFileException(CFileException::OsErrorToCause(osError), osError, path);
}

void CFile::ThrowOsError(int osError) const
{
    ThrowOsError(osError, m_strFileName);
}

bool CFile::Open(const std::string& path, uint32_t openFlags, CFileException* pError)
{
    return OpenIn(AT_FDCWD, path, 0, path, openFlags, pError);
}

// The file is found by dirFd and name; path serves for the stored name and for errors. O_NOFOLLOW
// makes a symbolic link as last component fail with ELOOP, reported as badPath.
bool CFile::OpenAt(int dirFd, const std::string& name, const std::string& path, uint32_t openFlags,
                   CFileException* pError)
{
    return OpenIn(dirFd, name, O_NOFOLLOW, path, openFlags, pError);
}

// O_EXCL fails with EEXIST, reported as accessDenied, when the name exists, so a file opened here
// is new. It has a defined meaning just with O_CREAT, hence modeCreate is added whatever the
// caller passes. The umask still reduces mode.
bool CFile::CreateAt(int dirFd, const std::string& name, const std::string& path, uint32_t openFlags,
                     mode_t mode, CFileException* pError)
{
    return OpenIn(dirFd, name, O_NOFOLLOW | O_EXCL, path, openFlags | modeCreate, pError, mode);
}

// The order matters: open, check the type, take the share locks, truncate, and store the
// descriptor last. A failure after the open closes the descriptor, which also drops its locks, and
// leaves the object closed.
bool CFile::OpenIn(int dirFd, const std::string& openName, int extraFlags, const std::string& path,
                   uint32_t openFlags, CFileException* pError, mode_t createMode)
{
    auto fail = [&](int32_t cause, int osError) {
        if (pError)
            *pError = CFileException(cause, osError, path);
        return false;
    };
    if (IsOpen())
        return fail(CFileException::genericException, -1);
    if (path.empty() || openName.empty())
        return fail(CFileException::badPath, ENOENT);

    const uint32_t access = openFlags & 0x3;
    if (access == 0x3)
        return fail(CFileException::genericException, EINVAL);
    ShareNeeds needs{};
    needs.reading = access == modeRead || access == modeReadWrite;
    needs.writing = access == modeWrite || access == modeReadWrite;
    switch (openFlags & 0x70) {
    case shareCompat:
    case shareExclusive:
        needs.denyRead = needs.denyWrite = true;
        break;
    case shareDenyWrite:
        needs.denyWrite = true;
        break;
    case shareDenyRead:
        needs.denyRead = true;
        break;
    case shareDenyNone:
        break;
    default:
        return fail(CFileException::genericException, EINVAL);
    }

    // Non-blocking, so that opening a named pipe or a device cannot wait for ever; anything
    // but a regular file is refused below.
    int oflags = O_CLOEXEC | O_NONBLOCK | extraFlags;
    if (openFlags & modeCreate)
        oflags |= O_CREAT;
    // Write-only opens read as well where they may, so that they can hold share locks.
    int fd = -1;
    if (access == modeRead) {
        fd = ::openat(dirFd, openName.c_str(), oflags | O_RDONLY, createMode);
    } else {
        fd = ::openat(dirFd, openName.c_str(), oflags | O_RDWR, createMode);
        // A file may grant writing but not reading, for example with mode 0222; O_RDWR then fails
        // with EACCES and the open is repeated without reading.
        if (fd < 0 && errno == EACCES && access == modeWrite)
            fd = ::openat(dirFd, openName.c_str(), oflags | O_WRONLY, createMode);
    }
    if (fd < 0)
        return fail(CFileException::OsErrorToCause(errno), errno);

    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : (S_ISREG(st.st_mode) ? errno : EACCES);
        ::close(fd);
        return fail(CFileException::OsErrorToCause(err), err);
    }
    if (const int fl = ::fcntl(fd, F_GETFL); fl >= 0)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);

    ShareResult share = ShareResult::ok;
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // The result unsupported leaves the loop as ok does, and the file opens without share
        // protection; just a conflict is retried and finally refused.
        share = AcquireShare(fd, needs);
        if (share != ShareResult::conflict || attempt + 1 == kAttempts)
            break;
        // Two opens racing each other may both have backed off: try again a little later.
        static thread_local std::minstd_rand rng(static_cast<unsigned>(::getpid()));
        // The range grows with the attempt: 200 to 699 microseconds after the first, 200 to 2199
        // after the fourth. The fifth conflict is final.
        std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % (500u * (attempt + 1))));
    }
    if (share == ShareResult::conflict) {
        ::close(fd);
        return fail(CFileException::sharingViolation, EBUSY);
    }

    // Truncation waits until the share locks are granted. O_TRUNC in the open would empty a file
    // that another open has denied to writers, even though this open is then refused.
    if ((openFlags & modeCreate) && !(openFlags & modeNoTruncate) && st.st_size != 0) {
        if (::ftruncate(fd, 0) != 0) {
            const int err = errno;
            ::close(fd);
            return fail(CFileException::OsErrorToCause(err), err);
        }
    }

    m_hFile = fd;
    m_nOpenFlags = openFlags;
    // The descriptor is normally O_RDWR even for write-only access, so this flag, not the system,
    // makes Read refuse.
    m_bWriteOnly = access == modeWrite;
    m_nOpenLength = access == modeRead && !(openFlags & modeCreate) ? int64_t(st.st_size) : -1;
    m_strFileName = FullPath(path);
    return true;
}

// One system call may return less than asked, so the loop runs until count is reached or read
// returns 0; a result below count therefore means the end of the file. After an error the position
// may have moved, and the number of bytes read is lost.
size_t CFile::Read(void* buffer, size_t count)
{
    if (!IsOpen())
        ThrowOsError(EBADF);
    if (m_bWriteOnly) // opened for writing only (the descriptor itself may read, for the locks)
        throw CFileException(CFileException::accessDenied, EBADF, m_strFileName);
    if (const int err = InjectedReadError(m_strFileName))
        ThrowOsError(err);
    auto* p = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_hFile, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

namespace {

/// Bytes [a, e) of a read of `count` bytes at `offset` into `buffer`: the bytes read, and the
/// system's error (0 for none).
std::pair<size_t, int> ReadPartAt(int hFile, void* buffer, uint64_t offset, size_t a, size_t e) noexcept
{
    // pread takes an explicit offset and leaves the file position alone, so several threads can
    // use one descriptor. Errors are returned, not thrown, because an exception leaving a thread
    // function would end the program.
    auto* p = static_cast<uint8_t*>(buffer);
    size_t at = a;
    while (at < e) {
        const ssize_t n = ::pread(hFile, p + at, e - at, off_t(offset + at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return {at - a, errno};
        }
        if (n == 0)
            break;
        at += size_t(n);
    }
    return {at - a, 0};
}

/// Part `k` of `nParts` of `count` bytes: [first, second).
std::pair<size_t, size_t> PartBounds(size_t count, int nParts, int k)
{
    // The parts are equal except that the last takes the remainder: 10 bytes in 3 parts give [0,
    // 3), [3, 6) and [6, 10).
    const size_t a = count / size_t(nParts) * size_t(k);
    const size_t e = k + 1 == nParts ? count : count / size_t(nParts) * size_t(k + 1);
    return {a, e};
}

} // namespace

// One part per full 8 MiB, limited by the thread count: with 4 threads, 20 MiB gives 2 parts and
// 100 MiB gives 4. The result is at least 1, also for an empty read or a thread count of 0 or
// less.
int CFile::ReadPartsFor(size_t count, int nThreads)
{
    constexpr size_t kPart = size_t(8) << 20;
    return int(std::clamp<size_t>(count / kPart, 1, size_t(std::max(nThreads, 1))));
}

void CFile::ReadExactAt(void* buffer, size_t count, uint64_t offset, int nThreads)
{
    Seek(int64_t(offset), begin);
    // A derived file's own Read is kept.
    const int nParts = ReadPartsFor(count, nThreads);
    if (nParts == 1 || !ReadsFromDescriptor()) {
        ReadExact(buffer, count);
        return;
    }
    if (const int err = InjectedReadError(m_strFileName))
        ThrowOsError(err);
    std::vector<int> errors(size_t(nParts), 0);
    std::vector<size_t> done(size_t(nParts), 0);
    // Each part writes its own range of the buffer and its own elements of done and errors, so the
    // threads need no lock; the results are read after the joins.
    auto readPart = [&](int k) {
        const auto [a, e] = PartBounds(count, nParts, k);
        std::tie(done[size_t(k)], errors[size_t(k)]) = ReadPartAt(m_hFile, buffer, offset, a, e);
    };
    // A part whose thread cannot start is read by the caller.
    std::vector<std::thread> threads;
    // Part 0 is left to the calling thread, so counting starts at 1. With 4 parts and a failed
    // start at part 2, nStarted stays 2 and the caller reads parts 0, 2 and 3.
    int nStarted = 1;
    try {
        for (; nStarted < nParts; ++nStarted)
            threads.emplace_back(readPart, nStarted);
    } catch (const std::system_error&) {
    }
    readPart(0);
    for (int k = nStarted; k < nParts; ++k)
        readPart(k);
    for (std::thread& t : threads)
        t.join();
    for (int k = 0; k < nParts; ++k)
        if (errors[size_t(k)] != 0)
            ThrowOsError(errors[size_t(k)]);
    size_t total = 0;
    for (size_t d : done)
        total += d;
    // pread moved nothing, so the position is set to where a sequential read would have ended.
    Seek(int64_t(offset + total), begin);
    if (total != count)
        throw CFileException(CFileException::endOfFile, -1, m_strFileName);
}

// ---- CBackgroundRead

CBackgroundRead::CBackgroundRead(const CFile& file, void* buffer, size_t count, uint64_t offset, int nThreads)
    : m_hFile(file.GetHandle()), m_sPath(file.GetFilePath()), m_pBuffer(buffer), m_nCount(count),
      m_nOffset(offset), m_nParts(CFile::ReadPartsFor(count, nThreads)), m_errors(size_t(m_nParts), 0),
      m_done(size_t(m_nParts), 0)
{
    // Room is reserved first so that adding a thread never reallocates. A failure is swallowed:
    // the threads already running keep using this object, and m_nStarted marks the first part that
    // Wait must read itself.
    try {
        m_threads.reserve(size_t(m_nParts));
        for (; m_nStarted < m_nParts; ++m_nStarted)
            m_threads.emplace_back(&CBackgroundRead::ReadPart, this, m_nStarted);
    } catch (const std::exception&) {
    }
}

// Joining here keeps threads from writing into the buffer after the object is gone. The class does
// not close the handle: file and buffer must stay valid until the join. Without a Wait, read
// errors go unnoticed and parts without a thread stay unread.
CBackgroundRead::~CBackgroundRead()
{
    Join();
}

void CBackgroundRead::ReadPart(int k) noexcept
{
    const auto [a, e] = PartBounds(m_nCount, m_nParts, k);
    std::tie(m_done[size_t(k)], m_errors[size_t(k)]) = ReadPartAt(m_hFile, m_pBuffer, m_nOffset, a, e);
}

void CBackgroundRead::Join() noexcept
{
    if (m_bJoined)
        return;
    m_bJoined = true;
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}

void CBackgroundRead::Wait()
{
    // The threads read through ReadPartAt, which knows no injected failures, so they are applied
    // here. The join comes first because the caller may free the buffer once the exception
    // arrives.
    if (const int err = InjectedReadError(m_sPath)) {
        Join();
        CFile::ThrowOsError(err, m_sPath);
    }
    // The parts whose threads did not start, then every thread.
    if (!m_bJoined)
        for (int k = m_nStarted; k < m_nParts; ++k)
            ReadPart(k);
    Join();
    for (int err : m_errors)
        if (err != 0)
            CFile::ThrowOsError(err, m_sPath);
    // A part that met the end of the file has no error, just a smaller count, so a short file
    // shows up in the sum.
    size_t total = 0;
    for (size_t d : m_done)
        total += d;
    if (total != m_nCount)
        throw CFileException(CFileException::endOfFile, -1, m_sPath);
}

void CFile::ReadExact(void* buffer, size_t count)
{
    if (Read(buffer, count) != count)
        throw CFileException(CFileException::endOfFile, -1, m_strFileName);
}

void CFile::Write(const void* buffer, size_t count)
{
    if (!IsOpen())
        ThrowOsError(EBADF);
    if (const int err = InjectedWriteError(m_strFileName))
        ThrowOsError(err);
    const auto* p = static_cast<const uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_hFile, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EBADF) // open, but not for writing
                throw CFileException(CFileException::accessDenied, EBADF, m_strFileName);
            ThrowOsError(errno);
        }
        // A write that makes no progress is reported as a full disk; otherwise the loop might not
        // end.
        if (n == 0)
            ThrowOsError(ENOSPC);
        done += static_cast<size_t>(n);
    }
}

uint64_t CFile::Seek(int64_t offset, SeekPosition from)
{
    if (!IsOpen())
        ThrowOsError(EBADF);
    int whence = SEEK_SET;
    if (from == current)
        whence = SEEK_CUR;
    else if (from == end)
        whence = SEEK_END;
    else if (from != begin)
        ThrowOsError(EINVAL);
    const off_t r = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
    if (r < 0)
        ThrowOsError(errno);
    return static_cast<uint64_t>(r);
}

uint64_t CFile::GetPosition() const
{
    if (!IsOpen())
        ThrowOsError(EBADF);
    const off_t r = ::lseek(m_hFile, 0, SEEK_CUR);
    if (r < 0)
        ThrowOsError(errno);
    return static_cast<uint64_t>(r);
}

uint64_t CFile::GetLength() const
{
    if (!IsOpen())
        ThrowOsError(EBADF);
    struct stat st = {};
    if (::fstat(m_hFile, &st) != 0)
        ThrowOsError(errno);
    return static_cast<uint64_t>(st.st_size);
}

void CFile::SetLength(uint64_t newLength)
{
    if (!IsOpen())
        ThrowOsError(EBADF);
    // off_t is signed, so a larger value would not survive the cast below.
    if (newLength > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
        ThrowOsError(EFBIG);
    if (::ftruncate(m_hFile, static_cast<off_t>(newLength)) != 0)
        ThrowOsError(errno);
}

void CFile::Flush()
{
    if (!IsOpen())
        return;
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowOsError(errno);
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    // The object forgets the descriptor before closing it. If close reports an error, the
    // destructor then does not close the same number again, which another thread may have been
    // given meanwhile. After EINTR Linux has released the descriptor all the same, so that is no
    // failure.
    const int fd = m_hFile;
    m_hFile = hFileNull;
    m_bWriteOnly = false;
    m_nOpenLength = -1;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowOsError(errno);
}

void CFile::Abort()
{
    if (!IsOpen())
        return;
    ::close(m_hFile);
    m_hFile = hFileNull;
    m_bWriteOnly = false;
    m_nOpenLength = -1;
}

int CFile::DuplicateHandle() const
{
    if (!IsOpen())
        ThrowOsError(EBADF);
    const int fd = ::fcntl(m_hFile, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        ThrowOsError(errno);
    return fd;
}

// The copy shares the open file description: both objects have one file position, so a Seek or
// Read on one moves the other, and the share locks last until the last such descriptor is closed.
std::unique_ptr<CFile> CFile::Duplicate() const
{
    auto p = std::make_unique<CFile>(DuplicateHandle(), m_strFileName);
    p->m_nOpenFlags = m_nOpenFlags;
    p->m_bWriteOnly = m_bWriteOnly;
    return p;
}

// The object owns the descriptor from here on and its destructor closes it. No type check or share
// lock is applied, and the path is stored as given, not made absolute.
void CFile::Attach(int hFile, std::string path)
{
    if (IsOpen())
        throw CFileException(CFileException::genericException, -1, m_strFileName);
    m_hFile = hFile;
    m_strFileName = std::move(path);
}

// Ownership passes to the caller, who must close the result; it is hFileNull when no file was
// open.
int CFile::Detach()
{
    const int fd = m_hFile;
    m_hFile = hFileNull;
    m_bWriteOnly = false;
    m_nOpenLength = -1;
    return fd;
}

std::string CFile::GetFileName() const
{
    return LastComponent(m_strFileName);
}

std::string CFile::GetFileTitle() const
{
    std::string name = GetFileName();
    const size_t dot = name.find_last_of('.');
    // A name whose last dot comes first stays whole: ".profile" is kept, while "a.tar.gz" gives
    // "a.tar".
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

namespace {
// Read-only is the attribute of a file that nobody may write (no write permission bit), or that
// this user may not write.
void FillStatus(const struct stat& st, const std::string& path, bool writable, CFileStatus& status)
{
    status.m_ctime = st.st_ctime;
    status.m_mtime = st.st_mtime;
    status.m_atime = st.st_atime;
    status.m_size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    status.m_attribute = CFileStatus::normal;
    if (S_ISDIR(st.st_mode))
        status.m_attribute |= CFileStatus::directory;
    // The mode bits are tested as well because access normally lets root write a file of mode
    // 0444, which still has to show as read-only.
    if (!writable || (st.st_mode & 0222) == 0)
        status.m_attribute |= CFileStatus::readOnly;
    const std::string name = LastComponent(path);
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        status.m_attribute |= CFileStatus::hidden;
    status.m_szFullName = FullPath(path);
}
} // namespace

bool CFile::GetStatus(CFileStatus& status) const
{
    if (!IsOpen())
        return false;
    struct stat st = {};
    if (::fstat(m_hFile, &st) != 0)
        return false;
    const bool writable =
        m_strFileName.empty() ? (st.st_mode & S_IWUSR) != 0 : ::access(m_strFileName.c_str(), W_OK) == 0;
    FillStatus(st, m_strFileName, writable, status);
    return true;
}

bool CFile::GetStatus(const std::string& path, CFileStatus& status)
{
    struct stat st = {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return false;
    FillStatus(st, path, ::access(path.c_str(), W_OK) == 0, status);
    return true;
}

void CFile::Remove(const std::string& path)
{
    if (::unlink(path.c_str()) != 0)
        ThrowOsError(errno, path);
}

bool CFile::RemoveQuietly(const std::string& path) noexcept
{
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

void CFile::Rename(const std::string& oldPath, const std::string& newPath)
{
    if (::rename(oldPath.c_str(), newPath.c_str()) != 0)
        ThrowOsError(errno, oldPath);
}

// ---- CMemFile

bool CMemFile::Open(const std::string& path, uint32_t /*openFlags*/, CFileException* pError)
{
    if (pError)
        *pError = CFileException(CFileException::genericException, -1, path);
    return false;
}

size_t CMemFile::Read(void* buffer, size_t count)
{
    // Seek and SetLength can leave the position past the end; without this test the subtraction
    // below would wrap to a huge count.
    if (m_nPos >= m_data.size())
        return 0;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(count, m_data.size() - m_nPos));
    std::memcpy(buffer, m_data.data() + m_nPos, n);
    m_nPos += n;
    return n;
}

void CMemFile::Write(const void* buffer, size_t count)
{
    if (count == 0)
        return;
    const uint64_t endPos = m_nPos + count;
    // The data grows as needed and a gap is filled with zeros: with 10 bytes and position 15,
    // writing 5 bytes gives 20, of which bytes 10 to 14 are zero.
    if (endPos > m_data.size())
        m_data.resize(static_cast<size_t>(endPos));
    std::memcpy(m_data.data() + m_nPos, buffer, count);
    m_nPos = endPos;
}

uint64_t CMemFile::Seek(int64_t offset, SeekPosition from)
{
    int64_t base = 0;
    if (from == current)
        base = static_cast<int64_t>(m_nPos);
    else if (from == end)
        base = static_cast<int64_t>(m_data.size());
    else if (from != begin)
        ThrowOsError(EINVAL);
    if ((offset < 0 && -offset > base) || offset > std::numeric_limits<int64_t>::max() - base)
        ThrowOsError(EINVAL);
    m_nPos = static_cast<uint64_t>(base + offset);
    return m_nPos;
}

void CMemFile::SetLength(uint64_t newLength)
{
    m_data.resize(static_cast<size_t>(newLength));
}

std::unique_ptr<CFile> CMemFile::Duplicate() const
{
    throw CNotSupportedException();
}

std::vector<uint8_t> CMemFile::Detach()
{
    std::vector<uint8_t> out;
    out.swap(m_data);
    m_nPos = 0;
    return out;
}

// ---- paths and folders

void SetWriteFailureUnder(const std::string& folder, int err)
{
    WriteFailure().Set(folder, err, -1);
}

void SetReadFailureUnder(const std::string& folder, int err, int nTimes)
{
    ReadFailure().Set(folder, err, nTimes);
}

// "." and ".." are resolved as text, without following symbolic links, and the file need not
// exist: "/a/b/../c" becomes "/a/c" even where b is a link. On failure the path comes back
// unchanged.
std::string FullPath(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(path, ec);
    if (ec)
        return path;
    return abs.lexically_normal().string();
}

std::string WhyNotWritable(const std::string& sPath, int err)
{
    if (sPath.empty() || (err != EACCES && err != EPERM && err != EROFS))
        return {};
    const std::filesystem::path parent = std::filesystem::path(FullPath(sPath)).parent_path();
    const std::string folder = (parent.empty() ? std::filesystem::path("/") : parent).string();
    const char* const sReadOnlyFile =
        "The file is read-only for your account: you have no right to change it.";
    struct stat st = {};
    bool bReadOnlySystem = err == EROFS;
    // A file that no one may write is not replaced, whoever saves it; one on a file system mounted
    // read-only is told as that.
    if (!bReadOnlySystem && ::lstat(sPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // A failure with EROFS is the mount's doing, not the file's. The mode test in the else
        // branch serves root, whom access normally lets write a file of mode 0444.
        if (::access(sPath.c_str(), W_OK) != 0) {
            if (errno != EROFS)
                return sReadOnlyFile;
            bReadOnlySystem = true;
        } else if ((st.st_mode & 0222) == 0) {
            return sReadOnlyFile;
        }
    }
    if (!bReadOnlySystem) {
        if (::access(folder.c_str(), W_OK | X_OK) == 0)
            return {};
        bReadOnlySystem = errno == EROFS;
    }
    std::string why;
    if (bReadOnlySystem) {
        why.append("The folder ").append(folder);
        why.append(" is on a file system mounted read-only: nothing can be written there.");
    } else {
        why.append("You have no right to write in the folder ").append(folder);
        why.append(": it is read-only for your account.");
    }
    return why;
}

std::string CanonicalPath(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code ec;
    // weakly_canonical resolves symbolic links in the part of the path that exists and leaves the
    // rest as text, so a file yet to be created can be compared too.
    const auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path : p.string();
}

// Resolved names are compared, not inodes: two hard links to one file count as different, and an
// empty path equals nothing, not even another empty one.
bool IsSamePath(const std::string& a, const std::string& b)
{
    return !a.empty() && !b.empty() && CanonicalPath(a) == CanonicalPath(b);
}

bool MatchWildcard(std::string_view pattern, std::string_view name)
{
    std::u32string p;
    std::u32string n;
    for (size_t i = 0; i < pattern.size();)
        p.push_back(ToLowerChar(DecodeUtf8(pattern, i)));
    for (size_t i = 0; i < name.size();)
        n.push_back(ToLowerChar(DecodeUtf8(name, i)));
    size_t pi = 0;
    size_t ni = 0;
    size_t starP = std::u32string::npos;
    size_t starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == U'*') {
            starP = pi++;
            starN = ni;
        } else if (starP != std::u32string::npos) {
            // On a mismatch the last star takes one more character and matching resumes after it.
            // With "a*bc" and "abbc" the star first takes nothing, c then meets the second b, the
            // star takes one b, and the rest fits.
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

std::vector<std::string> ListFolder(const std::string& folder, std::string_view pattern, bool filesOnly)
{
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? std::string(".") : folder, ec);
    if (ec)
        return names;
    for (const std::filesystem::directory_iterator endIt; it != endIt; it.increment(ec)) {
        if (ec)
            break;
        const std::string name = it->path().filename().string();
        if (!MatchWildcard(pattern, name))
            continue;
        std::error_code ec2;
        if (filesOnly && !it->is_regular_file(ec2))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

EFileRead ReadRegular(const std::string& path, size_t nMaxBytes, bool bHead, std::string& bytes,
                      CFileException* pError)
{
    // Cleared at once and filled after a successful close, so a result other than read leaves it
    // empty.
    bytes.clear();
    CFile f;
    CFileException err;
    if (!f.Open(path, CFile::modeRead | CFile::shareDenyNone, &err)) {
        if (pError)
            *pError = err;
        if (err.m_cause == CFileException::fileNotFound)
            return EFileRead::missing;
        // The open refuses what is no regular file as it refuses a file it may not read.
        struct stat st = {};
        if (!path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return EFileRead::notRegular;
        return EFileRead::failed;
    }
    try {
        const uint64_t n = f.GetReadLength();
        // With a limit of 1000, a file of exactly 1000 bytes is read whole; one of 1001 is
        // tooLarge and stays unread, or gives its first 1000 bytes when bHead is set.
        if (n > nMaxBytes && !bHead) {
            f.Abort();
            if (pError)
                *pError = CFileException(CFileException::endOfFile, EFBIG, path);
            return EFileRead::tooLarge;
        }
        std::string s(size_t(std::min<uint64_t>(n, nMaxBytes)), '\0');
        s.resize(f.Read(s.data(), s.size()));
        f.Close();
        bytes = std::move(s);
        return EFileRead::read;
    } catch (const CFileException& e) {
        f.Abort();
        if (pError)
            *pError = e;
        return EFileRead::failed;
    }
}

} // namespace

EFileRead ReadFileText(const std::string& path, size_t nMaxBytes, std::string& bytes, CFileException* pError)
{
    return ReadRegular(path, nMaxBytes, false, bytes, pError);
}

EFileRead ReadFileHead(const std::string& path, size_t nBytes, std::string& bytes, CFileException* pError)
{
    return ReadRegular(path, nBytes, true, bytes, pError);
}

// With path "x.ini" and what "bad", the first name tried is "x.ini.bad-" and the date; later ones
// add "-2" up to "-999". An empty result means failure, with the reason in err. After success err
// may still hold EEXIST from a taken name, so test the result.
std::string SetFileAside(const std::string& path, const char* what, int& err)
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    char date[16] = {};
    if (!::localtime_r(&now, &local) || std::strftime(date, sizeof date, "%Y-%m-%d", &local) == 0)
        std::snprintf(date, sizeof date, "%lld", static_cast<long long>(now));
    err = 0;
    for (int k = 1; k <= 999; ++k) {
        const std::string aside =
            path + "." + what + "-" + date + (k == 1 ? std::string() : "-" + std::to_string(k));
        // RENAME_NOREPLACE fails with EEXIST instead of overwriting, so an earlier file set aside
        // is kept without a separate check that could race.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        err = errno;
        if (err == EINVAL || err == ENOSYS) {
            // A file system without the no-replace rename: a second name made exclusively, then the
            // first one goes.
            if (::link(path.c_str(), aside.c_str()) == 0) {
                (void)::unlink(path.c_str());
                return aside;
            }
            err = errno;
        }
        if (err != EEXIST)
            return {};
    }
    return {};
}

} // namespace plat
