#include "appcore/Signature.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "platform/FileRights.h"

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

} // namespace

CSignature::CSignature(const std::string& sDir, const std::string& sBase, const std::string& sInitials)
    : m_sFileName(SignatureName(sDir, sBase, sInitials)), m_sInitials(sInitials)
{
    VCHECK(!sDir.empty() && sDir.back() == '/', "CSignature::CSignature-4");
    auto file = std::make_unique<plat::CFile>();
    plat::CFileException error;
    // With its folder's rights from the start (this account's alone, or its group's too where
    // the folder is shared, so that the group's accounts see the login); a stale file of an
    // earlier build of this account's is given them too.
    const plat::SFileRights rights = plat::FileRightsIn(sDir);
    if (const int fd = ::open(m_sFileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0)
        ::close(fd);
    if (!file->Open(m_sFileName,
                    plat::CFile::modeCreate | plat::CFile::modeWrite | plat::CFile::shareExclusive, &error))
        throw CExtFileException(error, m_sFileName);
    if (struct stat st = {}; ::fstat(file->GetHandle(), &st) == 0 && st.st_uid == ::geteuid())
        (void)plat::GiveFileRights(file->GetHandle(), rights);
    try {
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
    plat::CFile probe;
    plat::CFileException error;
    if (probe.Open(sFileName, plat::CFile::modeRead | plat::CFile::shareDenyNone, &error)) {
        probe.Abort();
        plat::CFile::RemoveQuietly(sFileName);
        return false;
    }
    return error.m_cause == plat::CFileException::sharingViolation;
}

bool CSignature::Exists(const std::string& sDir, const std::string& sBase, const std::string& sInitials)
{
    const std::string name = SignatureName(sDir, sBase, sInitials);
    plat::CFileStatus status;
    if (!plat::CFile::GetStatus(name, status))
        return false;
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
