#pragma once
// The record that opens every file written by archive serialisation: a type text and a version,
// so that a reader can refuse a file of another kind or of a newer version; and the protocol of
// writing and reading such a file.

#include "platform/Archive.h"
#include "platform/Object.h"

#include <cstdint>
#include <string>

class CFileInfo : public plat::CObject {
    DECLARE_SERIAL(CFileInfo)

public:
    CFileInfo() = default;
    /// Checks "CFileInfo::CFileInfo-1" (type not null).
    CFileInfo(const char* sFileType, int32_t nVersion);

    /// Checks "CFileInfo::SetFileType-1" (type not null).
    void SetFileType(const char* sFileType);
    const std::string& GetFileType() const { return m_sFileType; }
    int32_t GetVersion() const { return m_nVersion; }
    void SetVersion(int32_t nVersion) { m_nVersion = nVersion; }

    /// The type as an archive string, then the version (4 bytes).
    void Serialize(plat::CArchive& ar) override;

private:
    std::string m_sFileType;
    int32_t m_nVersion = 0;
};

/// Writes the class record of CFileInfo and a CFileInfo(sFileType, nVersion).
void WriteFileInfo(plat::CArchive& ar, const char* sFileType, int32_t nVersion);
/// Reads the CFileInfo record and checks it: another type text throws CExtFileException with
/// cause 206, a version at or above nVersionLimit cause 109, both naming sPath. Returns the version.
int32_t ReadFileInfo(plat::CArchive& ar, const char* sFileType, int32_t nVersionLimit,
                     const std::string& sPath);

/// Writes the file `sPath`: the type record, then the class record of `obj` and its Serialize.
/// The file is written beside the old one and replaces it only when complete.
void WriteArchiveFile(const std::string& sPath, const char* sFileType, int32_t nVersion, plat::CObject& obj);
/// Reads the file `sPath` written by WriteArchiveFile into `obj` (of the stored class or a base of
/// it) after checking its type record as ReadFileInfo does; returns the stored version. Fill a
/// fresh object and keep it only when this returns.
int32_t ReadArchiveFile(const std::string& sPath, const char* sFileType, int32_t nVersionLimit,
                        plat::CObject& obj);
