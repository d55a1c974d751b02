#pragma once
// The assertion report: every failed precondition check goes through ReportAssertion, which asks
// the user (through the platform hooks) whether to continue. Declining throws
// CInternErrException; continuing returns and the caller goes on with what it has.

#include "base/Exceptions.h"

#include <cstdint>

/// Called by a failed check. Returns 0 when the user continues; throws CInternErrException when
/// the user declines. The expression text is accepted and not shown.
int ReportAssertion(const char* sExpr, const char* sTag, const char* sFile, int nLine);

/// Shows the internal-error box. With a source path the text is the tag, the path and the line;
/// without one (nullptr) the given text follows the header directly. Returns 0 on Yes, throws
/// CInternErrException on No.
int ShowInternalError(const char* sSourcePath, const char* sText, int32_t nLine);

/// ShowInternalError without a source position (the engine's "ROUTINE n" reports).
int ReportInternalError(const char* sText);

/// While alive, an internal error reported on the constructing thread throws CInternErrException
/// at once instead of asking the user (work on a helper thread that the calling thread will do
/// again when it fails).
class CInternalErrorsThrow {
public:
    CInternalErrorsThrow();
    ~CInternalErrorsThrow();
    CInternalErrorsThrow(const CInternalErrorsThrow&) = delete;
    CInternalErrorsThrow& operator=(const CInternalErrorsThrow&) = delete;

private:
    bool m_prev;
};

/// The text of the internal-error box (exposed for tests and the GUI hook).
std::string InternalErrorText(const char* sSourcePath, const char* sText, int32_t nLine);

/// Precondition check: evaluates to true when `cond` holds; otherwise reports with `tag` and
/// evaluates to false (when the user continues). Use `if (!VCHECK(...)) return neutral;` where
/// going on would touch memory or records that are not there.
#define VCHECK(cond, tag) ((cond) ? true : (ReportAssertion(#cond, (tag), __FILE__, __LINE__), false))

/// As VCHECK, with an explicit expression text.
#define VCHECK_EXPR(cond, exprText, tag)                                                                     \
    ((cond) ? true : (ReportAssertion((exprText), (tag), __FILE__, __LINE__), false))
