/*
 * Turns exceptions into message boxes: the type picks a title, and the cause, file or code joins
 * the caller's action text below it. Callers that hold an exception_ptr use functions that rethrow
 * it, because the type can only be tested on the exception itself. ReportFailedSave first looks
 * for the reason a file cannot be written, then takes the same path.
 */
#include "base/ErrorMsg.h"

#include "base/Assert.h"
#include "base/CodeTexts.h"
#include "base/Format.h"

#include "platform/File.h"
#include "platform/UserHooks.h"

#include <new>

namespace {

const char kUnknownTitle[] = "Unknown Error Exception Type";

void ShowErrorBox(const std::string& title, const char* sErrMsg)
{
    std::string text = title;
    // KestErrorMsg without an exception passes one text as both title and message; the comparison
    // keeps it from showing twice.
    if (sErrMsg && *sErrMsg && title != sErrMsg) {
        text += "\n\n";
        text += sErrMsg;
    }
    plat::Hooks().MessageBox(text, plat::MB_OK | plat::MB_ICONEXCLAMATION, 0);
}

} // namespace

// The first matching test decides, so a type derived from another must be tested before it if its
// title is to differ.
std::string ErrorTitle(const std::exception& e)
{
    if (dynamic_cast<const CArchiveException*>(&e))
        return "File (archive) Error";
    if (dynamic_cast<const CMemoryException*>(&e) || dynamic_cast<const std::bad_alloc*>(&e))
        return "Memory Error";
    if (dynamic_cast<const CExtFileException*>(&e))
        return "File Error";
    if (dynamic_cast<const CFileException*>(&e))
        return "File Error";
    if (dynamic_cast<const CInternErrException*>(&e))
        return "Internal Error";
    if (dynamic_cast<const CStructuredException*>(&e))
        return "Internal Error";
    if (dynamic_cast<const COleDispatchException*>(&e))
        return "OLE Automation Dispatch Error";
    if (dynamic_cast<const COleException*>(&e))
        return "General OLE/COM Error";
    return kUnknownTitle;
}

void KestErrorMsg(const std::exception* pE, const char* sErrMsg)
{
    VCHECK_EXPR(!(pE == nullptr && sErrMsg == nullptr), "!(pE == NULL && sErrMsg == NULL)", "KestErrorMsg-1");
    std::string title = pE ? ErrorTitle(*pE) : std::string(sErrMsg ? sErrMsg : "");
    ShowErrorBox(title, sErrMsg);
}

std::string CaughtExceptionText(const char* sAction, const std::exception& e)
{
    const char* a = sAction ? sAction : "";
    std::string s;
    // The program's own file errors, and a failed file operation that names its file: the cause,
    // the text (or file) and the action.
    if (const auto* p = dynamic_cast<const CFileException*>(&e)) {
        const auto* x = dynamic_cast<const CExtFileException*>(p);
        // A plain file exception without a file name falls through; if no later test matches, the
        // action alone is returned.
        if (x || !p->m_strFileName.empty()) {
            FileExceptionCause2Str(p->m_cause, s);
            return StrFormat("%s:\n%s\n\n%s", s.c_str(), (x ? x->m_sExtInfo : p->m_strFileName).c_str(), a);
        }
    }
    if (const auto* p = dynamic_cast<const CArchiveException*>(&e)) {
        ArchiveExceptionCause2Str(p->m_cause, s);
        return StrFormat("%s\n%s", s.c_str(), a);
    }
    if (const auto* p = dynamic_cast<const CStructuredException*>(&e)) {
        StructuredException2Str(p->m_nSECode, s);
        return StrFormat("%s\n\n%s", s.c_str(), a);
    }
    if (const auto* p = dynamic_cast<const COleDispatchException*>(&e))
        return StrFormat("Error code: %d\nDescription: %s\nApplication: %s\n\n%s",
                         static_cast<int>(p->m_wCode), p->m_strDescription.c_str(), p->m_strSource.c_str(),
                         a);
    if (const auto* p = dynamic_cast<const COleException*>(&e))
        return StrFormat("Error code: %d\n\n%s", static_cast<int>(p->m_sc), a);
    return a;
}

void ReportCaughtException(const char* sAction, const std::exception& e)
{
    std::string text = CaughtExceptionText(sAction, e);
    KestErrorMsg(&e, text.c_str());
}

void ReportFailedSave(const char* sAction, std::exception_ptr pE, const std::string& sAfter)
{
    if (!pE)
        return;
    std::string why;
    // Rethrown only to look for a file name. Other exceptions end in the empty handler and leave
    // the reason empty, so the report below still appears.
    try {
        std::rethrow_exception(pE);
    } catch (const CFileException& e) {
        // A wrapped file error names its file in its text.
        const auto* x = dynamic_cast<const CExtFileException*>(&e);
        // Uses m_strFileName when it is set or the exception is no CExtFileException; only a
        // wrapped error with an empty name falls back to m_sExtInfo.
        why = plat::WhyNotWritable(!e.m_strFileName.empty() || !x ? e.m_strFileName : x->m_sExtInfo,
                                   e.m_lOsError);
    } catch (...) {
    }
    std::string text = why.empty() ? std::string() : why + "\n\n";
    text += sAction ? sAction : "";
    // A reason, an action and sAfter come out as three parts with blank lines between them; sAfter
    // alone gets no leading blank lines.
    if (!sAfter.empty())
        text += (text.empty() ? "" : "\n\n") + sAfter;
    ReportCaughtException(text.c_str(), pE);
}

void ReportCaughtException(const char* sAction, std::exception_ptr pE)
{
    // std::rethrow_exception must not be given a null pointer, so no exception means no box.
    if (!pE)
        return;
    try {
        std::rethrow_exception(pE);
    } catch (const std::exception& e) {
        ReportCaughtException(sAction, e);
    } catch (...) {
        // What is not derived from std::exception offers no type or text to read, so the action
        // follows the unknown title.
        ShowErrorBox(kUnknownTitle, sAction);
    }
}
