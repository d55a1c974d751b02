/*
 * Turns errno values into the causes of CFileException and tells which causes are momentary; the
 * second test takes a cause, not an errno, so an error has to go through the first switch before
 * it.
 */
#include "platform/Exceptions.h"

#include <cerrno>

namespace plat {

int32_t CFileException::OsErrorToCause(int err)
{
    switch (err) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return sharingViolation;
    // On Linux EWOULDBLOCK equals EAGAIN, so a separate case for EAGAIN would not compile.
    case EWOULDBLOCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    case EFBIG:
    case EINVAL:
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    case ESTALE:
        return staleHandle;
    case ETIMEDOUT:
        return timedOut;
    case ENOLCK:
        return noLocks;
    case ENOMEM:
        return noMemory;
    // EXDEV, from a rename across file systems, ends here for example.
    default:
        return genericException;
    }
}

bool CFileException::IsPassingCause(int32_t cause)
{
    switch (cause) {
    case staleHandle:
    case timedOut:
    case noLocks:
    case noMemory:
    case sharingViolation:
    case lockViolation:
    case tooManyOpenFiles:
        return true;
    default:
        return false;
    }
}

} // namespace plat
