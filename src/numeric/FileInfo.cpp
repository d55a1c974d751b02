/*
 * Frames an archive file as a type-and-version record, the object's class record and the object's
 * data. WriteArchiveFile and ReadArchiveFile run the sequence and leave the leading record to
 * WriteFileInfo and ReadFileInfo. The stream is sequential, so both sides must handle the parts in
 * the same order.
 */
#include "numeric/FileInfo.h"

#include "base/Assert.h"
#include "base/Exceptions.h"

#include "platform/SafeSave.h"

IMPLEMENT_SERIAL(CFileInfo, plat::CObject, plat::VERSIONABLE_SCHEMA | 1)

CFileInfo::CFileInfo(const char* sFileType, int32_t nVersion) : m_nVersion(nVersion)
{
    // After a continued report on a null type, the type text stays empty while the version is
    // kept.
    if (VCHECK_EXPR(sFileType != nullptr, "AsFileType != NULL", "CFileInfo::CFileInfo-1"))
        m_sFileType = sFileType;
}

void CFileInfo::SetFileType(const char* sFileType)
{
    if (VCHECK_EXPR(sFileType != nullptr, "AsFileType != NULL", "CFileInfo::SetFileType-1"))
        m_sFileType = sFileType;
}

void CFileInfo::Serialize(plat::CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_sFileType << m_nVersion;
    } else {
        ar >> m_sFileType >> m_nVersion;
    }
}

void WriteFileInfo(plat::CArchive& ar, const char* sFileType, int32_t nVersion)
{
    CFileInfo info(sFileType, nVersion);
    ar.WriteClass(RUNTIME_CLASS(CFileInfo));
    info.Serialize(ar);
}

int32_t ReadFileInfo(plat::CArchive& ar, const char* sFileType, int32_t nVersionLimit,
                     const std::string& sPath)
{
    CFileInfo info;
    ar.ReadClass(RUNTIME_CLASS(CFileInfo));
    ar.GetObjectSchema(); // any schema of the record is read the same way
    info.Serialize(ar);
    // Type comes before version, so a foreign file is reported as such whatever its version
    // number; a null sFileType matches only an empty stored type.
    if (info.GetFileType() != (sFileType ? sFileType : ""))
        ThrowExtFileException(FE_WRONG_FILE_TYPE, sPath);
    // The limit is exclusive: with 5, version 4 is accepted and 5 is refused.
    if (info.GetVersion() >= nVersionLimit)
        ThrowExtFileException(FE_FUTURE_VERSION, sPath);
    return info.GetVersion();
}

void WriteArchiveFile(const std::string& sPath, const char* sFileType, int32_t nVersion, plat::CObject& obj)
{
    plat::SafeSaveFile(
        sPath,
        [&](plat::CFile& file) {
            plat::CArchive ar(&file, plat::CArchive::store);
            WriteFileInfo(ar, sFileType, nVersion);
            ar.WriteClass(obj.GetRuntimeClass());
            obj.Serialize(ar);
            // Closing flushes buffered data into the file before SafeSaveFile regains control.
            ar.Close();
        },
        plat::ELinkTarget::writeThrough);
}

int32_t ReadArchiveFile(const std::string& sPath, const char* sFileType, int32_t nVersionLimit,
                        plat::CObject& obj)
{
    plat::CFile file(sPath, plat::CFile::modeRead | plat::CFile::shareDenyWrite);
    plat::CArchive ar(&file, plat::CArchive::load);
    // A refused file throws here, before obj is changed.
    int32_t version = ReadFileInfo(ar, sFileType, nVersionLimit, sPath);
    ar.ReadClass(obj.GetRuntimeClass());
    obj.Serialize(ar);
    ar.Abort();
    return version;
}
