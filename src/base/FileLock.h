#pragma once
// A file kept open so that other processes cannot change it while a document shows it: shared
// with readers (others may read but not write), or exclusively (no other opener at all).

#include "platform/File.h"

#include <string>

class CFileLock : public plat::CFile {
public:
    CFileLock() = default;
    /// Checks "CFileLock::CFileLock-1" (name not null).
    CFileLock(const char* sFileName, bool bExclusive);
    /// Closes the file when it is open.
    ~CFileLock() override;

    /// Checks "CFileLock::SetFileName-1" (name not null).
    void SetFileName(const char* sFileName);
    void SetExclusive(bool bExclusive) { m_bExclusive = bExclusive; }
    const std::string& GetLockFileName() const { return m_sLockFileName; }
    bool IsExclusive() const { return m_bExclusive; }

    /// Opens the file for reading, denying others every access (exclusive) or writing. The lock
    /// must not be held ("CFileLock::Lock-1"). A failed open is only the false result.
    bool Lock();
    /// Closes the file when it is open.
    void Unlock();
    /// True while the file is open.
    bool IsLocked() const { return IsOpen(); }

private:
    std::string m_sLockFileName;
    bool m_bExclusive = false;
};
