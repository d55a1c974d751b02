/*
 * Keeps a list of keyed digests of connection texts on disk and tells later whether a given text
 * is on it. Add and Holds take the same path: start libsodium, settle the folder, read the key,
 * then read the digests made with it. Add then puts the new digest last and rewrites the whole
 * record, while Holds compares and writes nothing. The key has to be in place before the record is
 * written, because digests made under another key match no text.
 */
#include "impexp/ConnectionRecord.h"

#include "platform/Exceptions.h"
#include "platform/FileRights.h"
#include "platform/SafeSave.h"
#include "platform/TempFiles.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <vector>

namespace {

constexpr const char* kHead = "veltrane database connections 1";
constexpr size_t kKeyBytes = crypto_generichash_KEYBYTES;
constexpr size_t kDigestBytes = crypto_generichash_BYTES;
// A full record is far below this: 200 digests of 64 hex digits and a newline make 13000 bytes,
// and the head line adds 32.
constexpr size_t kMostRecordBytes = 64 * 1024;

/// A real folder (no link) of this account that no other account can write.
bool FolderIsOwn(const std::string& folder)
{
    struct stat st = {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

/// Reads `path` where it is a regular file (no link) of this account's of at most `nMost` bytes
/// that no other account can write, nor, with `bSecret`, read.
bool ReadOwnFile(const std::string& path, bool bSecret, size_t nMost, std::string& bytes)
{
    bytes.clear();
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from waiting where a pipe
    // stands at the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st = {};
    const mode_t others = bSecret ? mode_t(S_IRWXG | S_IRWXO) : mode_t(S_IWGRP | S_IWOTH);
    // The checks ask the open descriptor, not the path, so they hold for the very file that is
    // read below even if the name is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
              (st.st_mode & others) == 0 && st.st_size >= 0 && size_t(st.st_size) <= nMost;
    std::array<char, 4096> buf{};
    while (ok) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(buf.data(), size_t(n));
        // The file can grow after its size was checked, so the limit is applied again to what has
        // been read.
        ok = bytes.size() <= nMost;
    }
    ::close(fd);
    if (!ok) {
        sodium_memzero(bytes.data(), bytes.size());
        bytes.clear();
    }
    return ok;
}

/// The account's key, wiped when it goes.
struct SKey {
    std::array<unsigned char, kKeyBytes> bytes{};
    SKey() = default;
    SKey(const SKey&) = delete;
    SKey& operator=(const SKey&) = delete;
    ~SKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

/// Reads the key in `folder`; false where there is none that is this account's alone.
bool ReadKey(const std::string& folder, SKey& key)
{
    std::string bytes;
    // ReadOwnFile sets only an upper limit, so a key file that is too short is turned down here by
    // its length.
    if (!ReadOwnFile(folder + "/" + kConnectionKeyFile, true, kKeyBytes, bytes) ||
        bytes.size() != kKeyBytes) {
        sodium_memzero(bytes.data(), bytes.size());
        return false;
    }
    std::memcpy(key.bytes.data(), bytes.data(), kKeyBytes);
    sodium_memzero(bytes.data(), bytes.size());
    return true;
}

std::string Digest(const SKey& key, const std::string& text)
{
    std::array<unsigned char, kDigestBytes> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), key.bytes.data(), key.bytes.size());
    // Two hex digits a byte and the closing null: 32 bytes need 65 characters.
    std::array<char, kDigestBytes * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), out.data(), out.size());
    return std::string(hex.data());
}

/// The digests of the record in `folder`, oldest first; none where it is missing, damaged or not
/// this account's alone to write.
std::vector<std::string> ReadDigests(const std::string& folder)
{
    std::string bytes;
    std::vector<std::string> out;
    if (!ReadOwnFile(folder + "/" + kConnectionRecordFile, false, kMostRecordBytes, bytes))
        return out;
    size_t pos = 0;
    bool bHead = true;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (bHead) {
            // Another head line gives an empty list, so a change of kHead makes the existing
            // records read as empty.
            if (line != kHead)
                return {};
            bHead = false;
            continue;
        }
        // A line of another length or with other characters, upper-case hex among them, is passed
        // over and the rest still counts.
        if (line.size() == kDigestBytes * 2 && std::all_of(line.begin(), line.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
            }))
            out.push_back(line);
    }
    return out;
}

/// Writes `bytes` safely to `path` for this account alone (0600); what stands at the name and is
/// not this account's regular file to keep so (a link, another's file) is removed first.
void WritePrivate(const std::string& path, const void* bytes, size_t nBytes)
{
    struct stat st = {};
    if (::lstat(path.c_str(), &st) == 0) {
        bool bKept = false;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            bKept = fd >= 0 && ::fchmod(fd, 0600) == 0;
            if (fd >= 0)
                ::close(fd);
        }
        // unlink takes away a link itself, not the file it points to; an own file that could not
        // be opened or set to 0600 goes the same way.
        if (!bKept && ::unlink(path.c_str()) != 0)
            throw plat::CFileException(plat::CFileException::OsErrorToCause(errno), errno, path);
    }
    plat::CSafeSave save(path);
    plat::CFile& f = save.File();
    // The rights are set before the bytes are written, so the content does not stand in a file
    // with wider rights.
    if (!plat::GiveFileRights(f.GetHandle(), plat::SFileRights{0600, gid_t(-1)}))
        throw plat::CFileException(plat::CFileException::accessDenied, errno, path);
    f.Write(bytes, nBytes);
    save.Commit();
}

} // namespace

CConnectionRecord::CConnectionRecord(std::string sFolder) : m_sFolder(std::move(sFolder)) {}

std::string CConnectionRecord::Folder(bool bMake) const
{
    // A folder given to the constructor is returned as it is, neither made nor checked; bMake
    // matters only for the account's own folder.
    return m_sFolder.empty() ? plat::OwnStateFolder(nullptr, bMake) : m_sFolder;
}

bool CConnectionRecord::Holds(const std::string& sStored) const
{
    if (sodium_init() < 0)
        return false;
    const std::string folder = Folder(false);
    SKey key;
    if (folder.empty() || !FolderIsOwn(folder) || !ReadKey(folder, key))
        return false;
    const std::vector<std::string> digests = ReadDigests(folder);
    return std::find(digests.begin(), digests.end(), Digest(key, sStored)) != digests.end();
}

bool CConnectionRecord::Add(const std::string& sStored, std::string* pWhy) const
{
    const auto fail = [pWhy](std::string why) {
        if (pWhy)
            *pWhy = std::move(why);
        return false;
    };
    if (sodium_init() < 0)
        return fail("the system's source of random numbers cannot be used");
    std::vector<std::string> passed;
    const std::string folder = m_sFolder.empty() ? plat::OwnStateFolder(&passed) : m_sFolder;
    if (folder.empty()) {
        std::string places;
        for (const std::string& p : passed)
            places += (places.empty() ? "" : "; ") + p;
        return fail("this account has no state folder of its own (" +
                    (places.empty() ? std::string("it has no home folder") : places) + ")");
    }
    std::string why;
    if (!plat::TakeOwnFolder(folder, &why))
        return fail("the state folder " + folder + " cannot be used: " + why);
    const std::string keyPath = folder + "/" + kConnectionKeyFile;
    // Follows the file being written so that the handlers below can name it.
    std::string current = keyPath;
    try {
        SKey key;
        std::vector<std::string> digests;
        if (ReadKey(folder, key)) {
            digests = ReadDigests(folder);
        } else {
            // A new key: whatever the record held was made under another.
            randombytes_buf(key.bytes.data(), key.bytes.size());
            // Written before the record: if the record then fails, the old digests match nothing
            // under the new key.
            WritePrivate(keyPath, key.bytes.data(), key.bytes.size());
        }
        const std::string digest = Digest(key, sStored);
        // A text recorded again moves to the end, so the limit below drops those whose last Add is
        // the longest ago: with 201 digests the first goes.
        digests.erase(std::remove(digests.begin(), digests.end(), digest), digests.end());
        digests.push_back(digest);
        if (digests.size() > kMostConnections)
            digests.erase(digests.begin(), digests.end() - std::ptrdiff_t(kMostConnections));
        std::string text = std::string(kHead) + "\n";
        for (const std::string& d : digests)
            text += d + "\n";
        current = folder + "/" + kConnectionRecordFile;
        WritePrivate(current, text.data(), text.size());
    } catch (const plat::CFileException& e) {
        return fail(
            "the file " + current + " cannot be written" +
            (e.m_lOsError > 0 ? " (" + std::string(std::strerror(e.m_lOsError)) + ")" : std::string()));
    } catch (const std::exception&) {
        return fail("the file " + current + " cannot be written");
    }
    return true;
}
