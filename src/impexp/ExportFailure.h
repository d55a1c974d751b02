#pragma once
// Why an export could not write its file, in the user's words, and the one message every export
// shows for it: "The export to <format> file <path> failed because of the following error:" and
// the reason (the disk is full, no permission or read-only, ...).

#include "platform/Exceptions.h"

#include <memory>
#include <string>

namespace plat {
class CFile;
class CSafeSave;
} // namespace plat

/// The reason of a system error number met while writing or creating a file: "The disk is full"
/// (ENOSPC, EDQUOT), no permission (EACCES, EPERM), read-only (EROFS), and a few others; empty for
/// a number this does not know.
std::string SystemErrorReason(int nErrno);
/// The reason of a failed file operation: that of its error number, else the text of its cause
/// (GetImpExpErrorText).
std::string FileFailureReason(const plat::CFileException& e);
/// The reason when all that is known is that writing `sPath` failed: what the disk and the folder
/// say (full, read-only, no permission), else "The file could not be written".
std::string WriteFailureReason(const std::string& sPath);

/// The message of a failed export.
std::string ExportFailureText(const char* sFormat, const std::string& sPath, const std::string& sReason);
/// Shows ExportFailureText as an error box.
void ShowExportFailure(const char* sFormat, const std::string& sPath, const std::string& sReason);

/// For tests: every export writes its new file to `sPath` instead (a stand-in such as /dev/full,
/// where writes fail as on a full disk); an empty path ends this.
void SetExportWriteRedirect(const std::string& sPath);
/// The path a library writes an export's new file to: `sTempPath`, unless a test redirects it.
std::string ExportWritePath(const std::string& sTempPath);
/// The file an export writes its new file through: the save's own, unless a test redirects the
/// writes (then a file opened for writing on that path, kept in `redirected`).
plat::CFile& ExportWriteFile(plat::CSafeSave& save, std::unique_ptr<plat::CFile>& redirected);
