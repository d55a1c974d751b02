#pragma once
// The error box for caught exceptions and the standard catch sequence of command handlers.

#include "base/Exceptions.h"

#include <exception>
#include <string>

/// Title of the error box for an exception: "File (archive) Error", "Memory Error", "File Error",
/// "Internal Error", "OLE Automation Dispatch Error", "General OLE/COM Error" or
/// "Unknown Error Exception Type". std::bad_alloc counts as a memory exception.
std::string ErrorTitle(const std::exception& e);

/// Shows the error box (warning icon, OK) for a caught exception, a text, or both. The title comes
/// from the exception's class, or is sErrMsg itself without an exception; a non-empty sErrMsg that
/// differs from the title follows it after an empty line. The exception's own message is never
/// shown. Both null fails the check "KestErrorMsg-1" (and an empty box follows when continued).
void KestErrorMsg(const std::exception* pE, const char* sErrMsg);

/// The text the standard catch sequence shows for an exception under the action phrase A:
/// file exceptions "<cause text>:\n<path>\n\nA", archive exceptions "<cause text>\nA", system faults
/// "<code text>\n\nA", dispatch and OLE errors with their codes, anything else A itself.
std::string CaughtExceptionText(const char* sAction, const std::exception& e);

/// The standard catch sequence: shows the exception through KestErrorMsg with the text above.
///   catch (const std::exception& e) { ReportCaughtException("Cannot Proceed", e); }
void ReportCaughtException(const char* sAction, const std::exception& e);

/// As above for an exception held in an exception_ptr (use inside catch (...) with
/// std::current_exception()); an exception of no std::exception class gets the title
/// "Unknown Error Exception Type" and the action phrase. A null pointer does nothing.
void ReportCaughtException(const char* sAction, std::exception_ptr pE);

/// The box of a save that failed, through ReportCaughtException: a file error refused for want of
/// rights or by a read-only file system says why first (plat::WhyNotWritable of the file it names:
/// "You have no right to write in the folder /lab: it is read-only for your account."), then the
/// action phrase, then sAfter, what became of the document ("The table stays open with its
/// changes; File > Save As... can save it in another folder.").
void ReportFailedSave(const char* sAction, std::exception_ptr pE, const std::string& sAfter);
