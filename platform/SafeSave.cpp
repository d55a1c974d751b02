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

void CSafeSave::PrepareRename()
{
    if (m_hTemp < 0)
        throw CFileException(CFileException::genericException, EBADF, m_strTarget);
    if (m_bTargetExisted) {
        if (::fchmod(m_hTemp, static_cast<mode_t>(m_nTargetMode)) != 0)
            CFile::ThrowOsError(errno, m_strTemp);
    }
    if (::fsync(m_hTemp) != 0)
        CFile::ThrowOsError(errno, m_strTemp);
}

void CSafeSave::FinishRename()
{
    m_bCommitted = true;
    SyncFolder(FolderOf(m_strTarget));
    ::close(m_hTemp);
    m_hTemp = -1;
    m_file.SetFilePath(m_strTarget);
    m_targetHold.Abort();
}

void CSafeSave::Commit()
{
    if (m_bCommitted)
        return;
    try {
        PrepareRename();
        if (::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
            CFile::ThrowOsError(errno, m_strTarget);
    } catch (...) {
        Abandon();
        throw;
    }
    FinishRename();
}

CSafeSave& CSafeSaveGroup::Add(const std::string& targetPath, bool bTargetMayBeOpen)
{
    m_saves.push_back(std::make_unique<CSafeSave>(targetPath, bTargetMayBeOpen));
    return *m_saves.back();
}

void CSafeSaveGroup::CommitAll()
{
    for (auto& s : m_saves)
        if (s->IsCommitted())
            throw CFileException(CFileException::genericException, EINVAL, s->TargetPath());
    for (auto& s : m_saves)
        s->PrepareRename(); // on failure the destructors delete the new files

    // The old files stay reachable under a second name until every new one is in place.
    std::vector<std::string> kept(m_saves.size());
    auto dropKept = [&] {
        for (const std::string& k : kept)
            if (!k.empty())
                ::unlink(k.c_str());
    };
    for (size_t i = 0; i < m_saves.size(); ++i) {
        const CSafeSave& s = *m_saves[i];
        if (!s.m_bTargetExisted)
            continue;
        const std::string name = s.m_strTemp.substr(0, s.m_strTemp.size() - 4) + ".old";
        if (::link(s.m_strTarget.c_str(), name.c_str()) != 0) {
            const int err = errno;
            dropKept();
            CFile::ThrowOsError(err, s.m_strTarget);
        }
        kept[i] = name;
    }
    for (size_t i = 0; i < m_saves.size(); ++i) {
        CSafeSave& s = *m_saves[i];
        if (::rename(s.m_strTemp.c_str(), s.m_strTarget.c_str()) == 0)
            continue;
        const int err = errno;
        // Put back what was replaced: the old file, or no file where there was none.
        for (size_t j = 0; j < i; ++j) {
            const CSafeSave& done = *m_saves[j];
            if (!kept[j].empty()) {
                if (::rename(kept[j].c_str(), done.m_strTarget.c_str()) == 0)
                    kept[j].clear();
            } else {
                ::unlink(done.m_strTarget.c_str());
            }
        }
        dropKept();
        CFile::ThrowOsError(err, s.m_strTarget);
    }
    for (auto& s : m_saves)
        s->FinishRename();
    dropKept();
    for (auto& fn : m_after)
        fn();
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
