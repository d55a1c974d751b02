/*
 * Builds the internal-error text and turns a report into either a return of 0 or a
 * CInternErrException. Assertions and plain reports both pass through ShowInternalError, where a
 * flag kept per thread decides whether the user is asked at all.
 */
#include "base/Assert.h"

#include "platform/UserHooks.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace {
const char kHeader[] = "An internal error has occurred.\nPlease contact the Veltrane maintainers and supply "
                       "the following information:\n\n";
const char kQuestion[] =
    "\n\nIf you continue, the program may become unstable.\nDo you want to continue this operation?";
thread_local bool t_throwAtOnce = false;
} // namespace

CInternalErrorsThrow::CInternalErrorsThrow() : m_prev(t_throwAtOnce)
{
    t_throwAtOnce = true;
}

// Restores the earlier value instead of clearing the flag, so the end of an inner guard leaves an
// outer one in force.
CInternalErrorsThrow::~CInternalErrorsThrow()
{
    t_throwAtOnce = m_prev;
}

std::string InternalErrorText(const char* sSourcePath, const char* sText, int32_t nLine)
{
    std::string text = kHeader;
    text += sText ? sText : "";
    if (sSourcePath) {
        text += "\n(";
        text += sSourcePath;
        text += ", ";
        text += std::to_string(nLine);
        text += ")";
    }
    text += kQuestion;
    return text;
}

int ShowInternalError(const char* sSourcePath, const char* sText, int32_t nLine)
{
    if (t_throwAtOnce)
        throw CInternErrException();
    if (plat::Hooks().AskContinueAfterInternalError(InternalErrorText(sSourcePath, sText, nLine)))
        return 0;
    throw CInternErrException();
}

int ReportInternalError(const char* sText)
{
    return ShowInternalError(nullptr, sText, 0);
}

int ReportAssertion(const char* /*sExpr*/, const char* sTag, const char* sFile, int nLine)
{
    // A null path becomes an empty one, which keeps the line number in the text, as in "(, 12)".
    return ShowInternalError(sFile ? sFile : "", sTag ? sTag : "", nLine);
}
