/*
 * Replaces a file's content by way of a temporary file in the target's own folder. WriteWholeFile
 * runs the sequence: create the file, lend its descriptor to a plat::CFile, write, flush, close,
 * then Commit. If an exception ends this before the rename, the destructor of CNewFile unlinks the
 * temporary file.
 */
#include "store/SafeWrite.h"

#include "base/Exceptions.h"
#include "platform/File.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace store_safe {

namespace {

[[noreturn]] void Throw(int err, const std::string& path)
{
    throw CExtFileException(CFileException(CFileException::OsErrorToCause(err), err), path);
}

std::string FolderOf(const std::string& path)
{
    // "/x/a" gives "/x", "/a" gives "/", and a bare "a" gives ".".
    size_t pos = path.rfind('/');
    if (pos == std::string::npos)
        return ".";
    return pos == 0 ? "/" : path.substr(0, pos);
}

std::string NameOf(const std::string& path)
{
    size_t pos = path.rfind('/');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

} // namespace

CNewFile::CNewFile(std::string target) : m_sTarget(std::move(target))
{
    std::string folder = FolderOf(m_sTarget);
    std::string templ = folder + "/." + NameOf(m_sTarget) + ".XXXXXX";
    // mkstemp overwrites the six X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    m_hFile = mkstemp(buf.data());
    if (m_hFile < 0)
        Throw(errno, m_sTarget);
    m_sTemp = buf.data();
}

CNewFile::~CNewFile()
{
    Discard();
}

int CNewFile::ReleaseHandle()
{
    int h = m_hFile;
    m_hFile = -1;
    return h;
}

void CNewFile::Commit()
{
    if (m_hFile >= 0) {
        ::close(m_hFile);
        m_hFile = -1;
    }
    struct stat st {};
    mode_t mode;
    if (::stat(m_sTarget.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so the second call puts the old mask back. A mask
        // of 022 gives a new file mode 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::chmod(m_sTemp.c_str(), mode);
    if (::rename(m_sTemp.c_str(), m_sTarget.c_str()) != 0)
        Throw(errno, m_sTarget);
    // The temporary name is gone after the rename, so Discard must not unlink it.
    m_bDone = true;
    int dir = ::open(FolderOf(m_sTarget).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void CNewFile::Discard() noexcept
{
    if (m_hFile >= 0) {
        ::close(m_hFile);
        m_hFile = -1;
    }
    if (!m_bDone && !m_sTemp.empty()) {
        ::unlink(m_sTemp.c_str());
        m_bDone = true;
    }
}

void WriteWholeFile(const std::string& target, std::string_view bytes)
{
    CNewFile nf(target);
    plat::CFile f(nf.ReleaseHandle(), nf.GetTempPath());
    try {
        if (!bytes.empty())
            f.Write(bytes.data(), bytes.size());
        f.Flush();
        f.Close();
    } catch (const CFileException& e) {
        f.Abort();
        // Rethrown under the target's path, since f was given the temporary one.
        throw CExtFileException(e, target);
    }
    nf.Commit();
}

} // namespace store_safe
