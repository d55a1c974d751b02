/*
 * Gives out one shared second handle on an open file, takes paths apart as plain text and detects
 * that a file being read has changed. SmartDuplicate keeps a reference of its own beside those of
 * the users, and SmartClose judges by the reference count whether a user was the last.
 * NoteIdentity has to come before CheckIdentity, which otherwise compares nothing. The object
 * operations are left to a derived class.
 */
#include "store/KestFile.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "platform/TempFiles.h"
#include "store/FIB.h"

#include <sys/stat.h>

std::unique_ptr<CKestFile> CKestFile::CreateFileObject(int hFile)
{
    auto f = std::make_unique<CKestFile>(hFile);
    f->Reset();
    return f;
}

void CKestFile::SaveObject(CFIB* /*pObject*/, bool /*bShowProgress*/)
{
    VCHECK_EXPR(false, "Don't call this method!", "CKestFile::SaveObject-1");
}

void CKestFile::LoadObject(CFIB* /*pObject*/, int32_t /*nStorageMode*/, bool /*bShowProgress*/)
{
    VCHECK_EXPR(false, "Don't call this method!", "CKestFile::LoadObject-1");
}

std::vector<std::string> CKestFile::ExtractObjectInfo(int /*nLevel*/)
{
    VCHECK_EXPR(false, "Don't call this method!", "CKestFile::ExtractObjectInfo-1");
    return {};
}

std::unique_ptr<CFIB> CKestFile::GetFIB()
{
    VCHECK_EXPR(false, "Don't call this method!", "CKestFile::GetFIB-1");
    return nullptr;
}

std::shared_ptr<CKestFile> CKestFile::SmartDuplicate()
{
    if (m_pDuplicateFile)
        return m_pDuplicateFile;
    int h = DuplicateHandle();
    std::unique_ptr<CKestFile> dup = CreateFileObject(h);
    if (!VCHECK(dup != nullptr, "CKestFile::SmartDuplicate-1"))
        return nullptr;
    dup->SetFilePath(GetFilePath());
    m_pDuplicateFile = std::move(dup);
    return m_pDuplicateFile;
}

bool CKestFile::SmartClose(std::shared_ptr<CKestFile>& pFile)
{
    if (!VCHECK(pFile != nullptr, "CKestFile::SmartClose-1"))
        return false;
    // The object that made the duplicate holds a reference too: with one user the count is 2 and
    // the answer false, until ClearDuplicate drops that reference and the same call finds 1. The
    // count has to be read before the reset below.
    bool bLast = pFile.use_count() == 1;
    if (bLast)
        pFile->Abort();
    pFile.reset();
    return bLast;
}

bool CKestFile::FileExists(const std::string& path)
{
    plat::CFileStatus st;
    return !path.empty() && plat::CFile::GetStatus(path, st);
}

std::string CKestFile::SplitDirectory(const std::string& path)
{
    size_t pos = path.rfind('/');
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string CKestFile::SplitName(const std::string& path)
{
    size_t pos = path.rfind('/');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string CKestFile::SplitTitle(const std::string& path)
{
    // Cutting the folder off first keeps a point in a folder's name out of the search:
    // "/v1.2/wine" gives "wine". The last point decides, so "a.b.dat" gives "a.b".
    std::string name = SplitName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string CKestFile::SplitExtension(const std::string& path)
{
    std::string name = SplitName(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string CKestFile::MakeTempFileName(bool bKeep)
{
    return plat::MakeTempFileName(bKeep);
}

void CKestFile::RemoveTempFiles()
{
    plat::RemoveTempLeftovers();
}

void CKestFile::NoteIdentity()
{
    struct stat st {};
    if (::fstat(GetHandle(), &st) != 0) {
        // A failed status read also drops an identity noted earlier, so CheckIdentity does not
        // compare with outdated values.
        m_bIdentity = false;
        return;
    }
    m_Identity = {uint64_t(st.st_dev),        uint64_t(st.st_ino),         int64_t(st.st_size),
                  int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec), int64_t(st.st_ctim.tv_sec),
                  int64_t(st.st_ctim.tv_nsec)};
    m_bIdentity = true;
}

void CKestFile::CheckIdentity(bool bPathToo) const
{
    if (!m_bIdentity)
        return;
    struct stat st {};
    // Device and inode are left out here because an open descriptor stays with its file whatever
    // happens to the path. The change time shows a rewrite that kept the size and set the
    // modification time back.
    bool bSame = ::fstat(GetHandle(), &st) == 0 && int64_t(st.st_size) == m_Identity.nSize &&
                 int64_t(st.st_mtim.tv_sec) == m_Identity.nMtimeSec &&
                 int64_t(st.st_mtim.tv_nsec) == m_Identity.nMtimeNsec &&
                 int64_t(st.st_ctim.tv_sec) == m_Identity.nCtimeSec &&
                 int64_t(st.st_ctim.tv_nsec) == m_Identity.nCtimeNsec;
    // Another file renamed over it, or the file removed: the path no longer names what was read.
    if (bSame && bPathToo)
        bSame = ::stat(GetFilePath().c_str(), &st) == 0 && uint64_t(st.st_dev) == m_Identity.nDev &&
                uint64_t(st.st_ino) == m_Identity.nIno;
    if (!bSame)
        throw CExtFileException(FE_FILE_CHANGED, GetFilePath());
}
