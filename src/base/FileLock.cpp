/*
 * Holds a file open for reading as the lock itself: closing it, at the latest in the destructor,
 * ends the lock.
 */
#include "base/FileLock.h"

#include "base/Assert.h"

CFileLock::CFileLock(const char* sFileName, bool bExclusive) : m_bExclusive(bExclusive)
{
    if (VCHECK_EXPR(sFileName != nullptr, "AsFileName != NULL", "CFileLock::CFileLock-1"))
        m_sLockFileName = sFileName;
}

CFileLock::~CFileLock()
{
    Unlock();
}

void CFileLock::SetFileName(const char* sFileName)
{
    if (VCHECK_EXPR(sFileName != nullptr, "AsFileName != NULL", "CFileLock::SetFileName-1"))
        m_sLockFileName = sFileName;
}

bool CFileLock::Lock()
{
    if (!VCHECK_EXPR(!IsOpen(), "!IsOpenFile( *this )", "CFileLock::Lock-1"))
        return false;
    // The mode is read here, so SetExclusive on a held lock counts only from the next Lock.
    uint32_t flags = modeRead | (m_bExclusive ? shareExclusive : shareDenyWrite);
    return Open(m_sLockFileName, flags, nullptr);
}

void CFileLock::Unlock()
{
    if (IsOpen())
        Abort();
}
