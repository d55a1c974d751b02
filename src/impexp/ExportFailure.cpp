/*
 * Turns a failed export into a reason the user can read and shows it in one common message. The
 * reason comes from an error number, from a file exception or, when neither is at hand, from a
 * look at the disk and folder. The last three functions share one redirect path that decides where
 * exports write.
 */
#include "impexp/ExportFailure.h"
#include "impexp/ImpExpHandler.h"

#include "base/ErrorMsg.h"
#include "platform/SafeSave.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

std::string SystemErrorReason(int nErrno)
{
    switch (nErrno) {
    case ENOSPC:
        return "The disk is full";
    case EDQUOT:
        return "The disk quota is used up: the disk is full for this user";
    case EACCES:
    case EPERM:
        return "There is no permission to write there: the folder or the file is read-only for this "
               "user";
    case EROFS:
        return "The disk or folder is read-only";
    case EISDIR:
        return "The name is that of a folder";
    case ENOENT:
    case ENOTDIR:
        return "The file or its folder does not exist";
    case EFBIG:
        return "The file is larger than the disk or the system allows";
    case EIO:
        return "The disk reported an input/output error";
    case ENAMETOOLONG:
        return "The name of the file is too long";
    default:
        // Empty tells FileFailureReason to fall back on the text of the cause.
        return {};
    }
}

std::string FileFailureReason(const plat::CFileException& e)
{
    // A save's own refusals (a link it does not follow, a target changed meanwhile) say more than
    // the system's error behind them.
    const bool bSaveRefusal =
        e.m_cause == plat::kSaveTargetChanged || e.m_cause == plat::kSaveTargetIsLink ||
        (e.m_cause >= plat::kSaveLinkNamesNothing && e.m_cause <= plat::kSaveLinkOfAnotherUser);
    // EACCES with an ordinary cause gives the permission text; with kSaveTargetChanged it gives
    // that cause's own text. An error number of 0 has no reason and also ends at the cause.
    if (std::string s = SystemErrorReason(e.m_lOsError); !s.empty() && !bSaveRefusal)
        return s;
    std::string sText;
    GetImpExpErrorText(e.m_cause, sText);
    return sText;
}

std::string WriteFailureReason(const std::string& sPath)
{
    std::error_code ec;
    // A relative name is resolved against the current folder. If that fails, the path is empty,
    // both probes are skipped and the general text is returned.
    std::filesystem::path folder = std::filesystem::absolute(sPath, ec).parent_path();
    struct statvfs st {};
    if (!folder.empty() && ::statvfs(folder.c_str(), &st) == 0) {
        // Read-only is tested before full, and both before permission, so the most basic obstacle
        // is the one named. f_bavail counts the blocks open to ordinary users: a disk with only
        // reserved blocks left counts as full.
        if (st.f_flag & ST_RDONLY)
            return SystemErrorReason(EROFS);
        if (st.f_blocks > 0 && st.f_bavail == 0) // (file systems of the kernel's own have no blocks)
            return SystemErrorReason(ENOSPC);
    }
    // Asks about the folder, not the file. A missing folder keeps its own reason; other errors are
    // given as lacking permission.
    if (!folder.empty() && ::access(folder.c_str(), W_OK) != 0)
        return SystemErrorReason(errno == ENOENT ? ENOENT : EACCES);
    return "The file could not be written";
}

std::string ExportFailureText(const char* sFormat, const std::string& sPath, const std::string& sReason)
{
    // sFormat must not be null, since it is appended as a C string.
    return std::string("The export to ") + sFormat + " file " + sPath +
           " failed because of the following error:\n" + sReason;
}

void ShowExportFailure(const char* sFormat, const std::string& sPath, const std::string& sReason)
{
    KestErrorMsg(nullptr, ExportFailureText(sFormat, sPath, sReason).c_str());
}

namespace {

std::string& Redirect()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static std::string s;
    return s;
}

} // namespace

void SetExportWriteRedirect(const std::string& sPath)
{
    Redirect() = sPath;
}

std::string ExportWritePath(const std::string& sTempPath)
{
    return Redirect().empty() ? sTempPath : Redirect();
}

// The result belongs to `save` or to `redirected`, so both must outlive its use. Without a
// redirect, `redirected` is left alone.
plat::CFile& ExportWriteFile(plat::CSafeSave& save, std::unique_ptr<plat::CFile>& redirected)
{
    if (Redirect().empty())
        return save.File();
    // The stand-in may be a device, which a file object does not open by name.
    const int fd = ::open(Redirect().c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        plat::CFile::ThrowOsError(errno, Redirect());
    redirected = std::make_unique<plat::CFile>(fd, Redirect());
    return *redirected;
}
