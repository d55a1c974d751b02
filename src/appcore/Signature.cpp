#include "appcore/Signature.h"

#include "appcore/DataRootRights.h"
#include "base/Assert.h"
#include "base/Exceptions.h"
#include "platform/FileRights.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string SignatureName(const std::string& sDir, const std::string& sBase, const std::string& sInitials)
{
    return sDir + sBase + "." + sInitials;
}

/// Removes the symbolic link at `sPath` (never what it names): a signature's name is the
/// program's own, and no signature is a link.
void RemoveLink(const std::string& sPath)
{
    struct stat st = {};
    if (::lstat(sPath.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        (void)::unlink(sPath.c_str());
}

} // namespace

CSignature::CSignature(const std::string& sDir, const std::string& sBase, const std::string& sInitials)
    : m_sFileName(SignatureName(sDir, sBase, sInitials)), m_sInitials(sInitials)
{
    VCHECK(!sDir.empty() && sDir.back() == '/', "CSignature::CSignature-4");
    const int dirFd = ::open(sDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        throw CExtFileException(plat::CFileException(plat::CFileException::OsErrorToCause(errno), errno),
                                m_sFileName);
    struct SCloseFd {
        int fd;
        ~SCloseFd() { ::close(fd); }
    } const folder{dirFd};
    auto file = std::make_unique<plat::CFile>();
    plat::CFileException error;
    bool bMade = false;
    // Never through a link: one at the name is removed. Made with its folder's rights (this
    // account's alone, or its group's too where the folder is shared, so that the group's accounts
    // see the login); a stale file of this account's is given them too.
    const plat::SFileRights rights = plat::FileRightsIn(dirFd);
    if (!dataroot::OpenOwnFile(*file, dirFd, sDir, sBase + "." + sInitials,
                               plat::CFile::modeWrite | plat::CFile::shareExclusive, rights, &error, &bMade))
        throw CExtFileException(error, m_sFileName);
    try {
        if (!bMade) {
            file->SetLength(0);
            if (struct stat st = {}; ::fstat(file->GetHandle(), &st) == 0 && st.st_uid == ::geteuid())
                (void)plat::GiveFileRights(file->GetHandle(), rights);
        }
        file->Write(sInitials.data(), sInitials.size());
    } catch (const plat::CFileException& e) {
        file->Abort();
        plat::CFile::RemoveQuietly(m_sFileName);
        throw CExtFileException(e, m_sFileName);
    }
    m_pFile = std::move(file);
}

CSignature::~CSignature()
{
    if (m_pFile)
        m_pFile->Abort();
    plat::CFile::RemoveQuietly(m_sFileName);
}

bool CSignature::IsActive(const std::string& sFileName)
{
    // Looked at without following a link: a link at a signature's name is no signature.
    plat::CFile probe;
    plat::CFileException error;
    if (probe.OpenAt(AT_FDCWD, sFileName, sFileName, plat::CFile::modeRead | plat::CFile::shareDenyNone,
                     &error)) {
        struct stat held = {}, named = {};
        const bool bHeld = ::fstat(probe.GetHandle(), &held) == 0;
        probe.Abort();
        // Only the file looked at goes: a new signature that took the name meanwhile stays.
        if (bHeld && ::lstat(sFileName.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            plat::CFile::RemoveQuietly(sFileName);
        return false;
    }
    if (error.m_lOsError == ELOOP)
        RemoveLink(sFileName);
    return error.m_cause == plat::CFileException::sharingViolation;
}

bool CSignature::Exists(const std::string& sDir, const std::string& sBase, const std::string& sInitials)
{
    const std::string name = SignatureName(sDir, sBase, sInitials);
    struct stat st = {};
    if (::lstat(name.c_str(), &st) != 0)
        return false;
    if (S_ISLNK(st.st_mode)) {
        RemoveLink(name);
        return false;
    }
    return IsActive(name);
}

int CSignature::Count(const std::string& sDir, const std::string& sBase, std::vector<std::string>* pInitials)
{
    const std::string prefix = sBase + ".";
    int count = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(sDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (it->is_symlink(ec)) {
            RemoveLink(it->path().string());
            continue;
        }
        if (!it->is_regular_file(ec))
            continue;
        if (!IsActive(it->path().string()))
            continue;
        ++count;
        if (pInitials)
            pInitials->push_back(name.substr(prefix.size()));
    }
    return count;
}
