#include "platform/SafeSave.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd); // some file systems cannot sync a folder; the rename itself has happened
    ::close(fd);
}

} // namespace

CSafeSave::CSafeSave(std::string targetPath, bool bTargetMayBeOpen) : m_strTarget(FullPath(targetPath))
{
    if (targetPath.empty())
        throw CFileException(CFileException::badPath, ENOENT, targetPath);

    struct stat st = {};
    if (::lstat(m_strTarget.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const auto real = std::filesystem::weakly_canonical(m_strTarget, ec);
        if (!ec)
            m_strTarget = real.string();
    }
    if (::stat(m_strTarget.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            throw CFileException(CFileException::accessDenied, EISDIR, m_strTarget);
        if ((st.st_mode & 0222) == 0 || ::access(m_strTarget.c_str(), W_OK) != 0)
            throw CFileException(CFileException::accessDenied, EACCES, m_strTarget);
        m_bTargetExisted = true;
        m_nTargetMode = st.st_mode & 07777;
        CFileException e;
        if (!bTargetMayBeOpen && !m_targetHold.Open(m_strTarget, CFile::modeRead | CFile::shareExclusive, &e))
            throw e;
    } else if (errno != ENOENT) {
        CFile::ThrowOsError(errno, m_strTarget);
    }

    // The new file: a hidden name beside the target, made exclusively.
    const std::string folder = FolderOf(m_strTarget);
    const std::string stem = folder + "/." + NameOf(m_strTarget) + ".";
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device rd;
    std::minstd_rand rng(rd());
    int lastErr = EEXIST;
    for (int attempt = 0; attempt < 100 && m_hTemp < 0; ++attempt) {
        std::string name = stem;
        for (int i = 0; i < 8; ++i)
            name.push_back(kChars[rng() % (sizeof(kChars) - 1)]);
        name += ".new";
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_hTemp = fd;
            m_strTemp = name;
        } else if (errno != EEXIST) {
            lastErr = errno;
            break;
        }
    }
    if (m_hTemp < 0) {
        m_targetHold.Abort();
        throw CFileException(CFileException::OsErrorToCause(lastErr), lastErr, m_strTarget);
    }
}

CSafeSave::~CSafeSave()
{
    Abandon();
}

CFile& CSafeSave::File()
{
    if (!m_file.IsOpen()) {
        if (m_hTemp < 0)
            throw CFileException(CFileException::genericException, EBADF, m_strTarget);
        const int fd = ::fcntl(m_hTemp, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            CFile::ThrowOsError(errno, m_strTemp);
        m_file.Attach(fd, m_strTemp);
    }
    return m_file;
}

void CSafeSave::OpenInto(CFile& file)
{
    if (m_hTemp < 0)
        throw CFileException(CFileException::genericException, EBADF, m_strTarget);
    const int fd = ::fcntl(m_hTemp, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        CFile::ThrowOsError(errno, m_strTemp);
    try {
        file.Attach(fd, m_strTemp);
    } catch (...) {
        ::close(fd);
        throw;
    }
}

void CSafeSave::Commit()
{
    if (m_bCommitted)
        return;
    if (m_hTemp < 0)
        throw CFileException(CFileException::genericException, EBADF, m_strTarget);
    try {
        if (m_bTargetExisted) {
            if (::fchmod(m_hTemp, static_cast<mode_t>(m_nTargetMode)) != 0)
                CFile::ThrowOsError(errno, m_strTemp);
        }
        if (::fsync(m_hTemp) != 0)
            CFile::ThrowOsError(errno, m_strTemp);
        if (::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
            CFile::ThrowOsError(errno, m_strTarget);
    } catch (...) {
        Abandon();
        throw;
    }
    m_bCommitted = true;
    SyncFolder(FolderOf(m_strTarget));
    ::close(m_hTemp);
    m_hTemp = -1;
    m_file.SetFilePath(m_strTarget);
    m_targetHold.Abort();
}

void CSafeSave::Abandon()
{
    if (m_bCommitted)
        return;
    m_file.Abort();
    if (m_hTemp >= 0) {
        ::close(m_hTemp);
        m_hTemp = -1;
        ::unlink(m_strTemp.c_str());
    }
    m_targetHold.Abort();
}

void SafeSaveFile(const std::string& path, const std::function<void(CFile&)>& writer)
{
    CSafeSave save(path);
    writer(save.File());
    save.Commit();
}

void SafeSaveBytes(const std::string& path, std::string_view bytes, bool bTargetMayBeOpen)
{
    CSafeSave save(path, bTargetMayBeOpen);
    save.File().Write(bytes.data(), bytes.size());
    save.Commit();
}

} // namespace plat
