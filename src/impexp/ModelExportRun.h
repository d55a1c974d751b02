#pragma once
// The run around the write of a model file export (Tracker, version 5, ASCII-MOD): the wait cursor and the
// report of a failure.

#include "base/ErrorMsg.h"
#include "base/Exceptions.h"
#include "platform/UserHooks.h"

#include <exception>

/// Runs `write` under the wait cursor and returns what it returns. An internal error passes on;
/// any other failure is reported as "Unable to export model" (still under the wait cursor) and
/// gives 3001.
template <class Write>
int RunModelExport(Write write)
{
    class CWait {
    public:
        CWait() { plat::Hooks().BeginWaitCursor(); }
        ~CWait() { plat::Hooks().EndWaitCursor(); }
        CWait(const CWait&) = delete;
        CWait& operator=(const CWait&) = delete;
    } wait;
    try {
        return write();
    } catch (const CInternErrException&) {
        throw;
    } catch (const std::exception& e) {
        ReportCaughtException("Unable to export model", e);
        return 3001;
    }
}
