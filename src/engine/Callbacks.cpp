/*
 * Carries the calculation engine's C-style calls to the host program: result matrices, model
 * texts, object warnings, progress, stop requests and the expansion of X. Calls that touch results
 * or the model mostly pass through RunFrame, which finds the running analysis and turns exceptions
 * into a status number, so the engine sees codes instead of C++ exceptions. The progress calls go
 * to the host's progress dialog, and a question put there comes back as an answer code. Two
 * per-thread variables change that path: while a log is set, progress events are stored in it and
 * the dialog is left alone, and a skip count swallows events that were already shown.
 */
#include "engine/Callbacks.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "base/MissingValue.h"
#include "engine/EngineClock.h"
#include "engine/EngineHost.h"
#include "engine/Threads.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

namespace {

/// The status of the exception being handled.
int32_t StatusOfCurrentException()
{
    try {
        // Rethrowing with no exception in flight ends the program, so this may be called only from
        // inside a catch block. The specific types must stand before the catch-all. A file error
        // keeps its cause in the number: cause 13 gives 1013, clear of the fixed codes 100 to 102.
        throw;
    } catch (const CFileException& e) {
        return 1000 + e.m_cause;
    } catch (const CMemoryException&) {
        return 100;
    } catch (const std::bad_alloc&) {
        return 100;
    } catch (const CInternErrException&) {
        return 101;
    } catch (...) {
        return 102;
    }
}

// Builds the check label for a numbered call: "saverm", 12 and "-1" give "saverm(12)-1", so a
// failed check shows which matrix or model was being handled.
std::string Tag(const char* name, int32_t number, const char* suffix)
{
    return std::string(name) + "(" + std::to_string(number) + ")" + suffix;
}

/// The common frame of the result and model callbacks: the running analysis, status 0, the
/// operation, one pump after success, exceptions mapped to the status.
template <class Op>
void RunFrame(const std::string& tag, int32_t* status, bool pump, Op&& op)
{
    int32_t local = 0;
    // A caller may pass a null status; the code then lands in the local variable and is lost, but
    // exceptions are still held back.
    int32_t& st = status ? *status : local;
    try {
        CEngineHost* host = EngineHost();
        CEngineAnalysis* analysis = host ? host->GetCurAnalysis() : nullptr;
        // A failed check that returns gives 102, while one that leaves by CInternErrException is
        // caught below and gives 101. In both cases op never runs, so op can rely on a non-null
        // analysis and, through it, a non-null host.
        if (!VCHECK(analysis != nullptr, tag.c_str())) {
            st = 102;
            return;
        }
        st = 0;
        op(*analysis);
        // Pumping happens inside the try, so an exception thrown while messages are handled also
        // becomes the status, even though op has already finished its work.
        if (pump)
            host->PumpMessages();
    } catch (...) {
        st = StatusOfCurrentException();
    }
}

/// Copies `text` into a buffer of `size` bytes with a terminating NUL, cut at a character
/// boundary when it does not fit.
void CopyText(char* buffer, int32_t size, const std::string& text)
{
    // size must be at least 1, because one byte is kept for the NUL. Bytes of the form 10xxxxxx
    // continue a UTF-8 character, so the cut moves back to a lead byte. With size 4 and the four
    // bytes of "abé", n starts at 3, byte 3 is a continuation, n drops to 2 and "ab" is stored.
    size_t n = text.size();
    if (n > static_cast<size_t>(size - 1)) {
        n = static_cast<size_t>(size - 1);
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

CEngineProgressDlg* AbortDlg()
{
    CEngineHost* host = EngineHost();
    return host ? host->GetAbortDlg() : nullptr;
}

// Both are per thread: a helper thread can record its events while another thread talks to the
// dialog. The log is borrowed, not owned, and must outlive the recording. Where both are set, the
// log wins, since the callbacks test it before the skip count.
thread_local CEngineEventLog* t_log = nullptr;
thread_local int64_t t_skip = 0;

// Stores one event stamped with the component number the log holds at that moment. Requires a log
// to be set on this thread; callers test t_log first. Arguments an event does not have stay 0.
void Keep(SEngineEvent::EKind kind, int32_t i0, int32_t i1 = 0, int32_t i2 = 0, int32_t i3 = 0,
          float x = 0.0f, float y = 0.0f)
{
    const SEngineEvent e{kind, t_log->component, i0, i1, i2, i3, x, y};
    // The mutex is optional. Without one, nothing guards the vector, so the log must not be used
    // by another thread at the same time.
    if (!t_log->lock) {
        t_log->events.push_back(e);
        return;
    }
    std::lock_guard<std::mutex> lock(*t_log->lock);
    t_log->events.push_back(e);
}

/// A callback the user has seen already (SkipEngineEvents).
bool Skipped()
{
    // Each call uses up one unit: with a count of 3, the next three counted callbacks on this
    // thread are swallowed and the fourth reaches the dialog. The counted ones are calrunpc,
    // calvalseg, caliter and calierr, the same four that are recorded, so one unit matches one
    // logged event.
    if (t_skip <= 0)
        return false;
    --t_skip;
    return true;
}

/// Runs a question of the progress dialog; an exception leaving it becomes the engine's answer:
/// 100 for memory, 101 for a failed check, 102 for any other.
template <class F>
void Answer(int32_t* answer, F&& ask)
{
    // The code replaces whatever answer was already stored, so a model truncation that throws
    // after the user answered 2 does not leave the 2 behind. Unlike StatusOfCurrentException, file
    // errors are not told apart here and come back as 102.
    try {
        ask();
    } catch (const CMemoryException&) {
        *answer = 100;
    } catch (const std::bad_alloc&) {
        *answer = 100;
    } catch (const CInternErrException&) {
        *answer = 101;
    } catch (...) {
        *answer = 102;
    }
}

void Pump()
{
    // A recording thread must not run the host's message loop, so the request is dropped there.
    if (t_log)
        return;
    if (CEngineHost* host = EngineHost())
        host->PumpMessages();
}

} // namespace

void RecordEngineEvents(CEngineEventLog* log)
{
    // Null ends the recording and sends this thread's progress calls to the dialog again. Other
    // threads are not affected.
    t_log = log;
}

void SkipEngineEvents(int64_t count)
{
    // Replaces the remaining count instead of adding to it; zero or a negative count turns
    // skipping off.
    t_skip = count > 0 ? count : 0;
}

extern "C" {

// ---- result and model matrices ------------------------------------------------------------------

void saverm(const int32_t* id, const float* data, const int32_t* plane, const int32_t* ldRows,
            const int32_t* ldCols, const int32_t* rows, const int32_t* cols, int32_t* status)
{
    RunFrame(Tag("saverm", *id, "-1"), status, true, [&](CEngineAnalysis& a) {
        a.SaveResultMatrix(*id, data, *ldRows, *ldCols, *rows, *cols, *plane);
    });
}

void modopen(const int32_t* model, int32_t* status)
{
    RunFrame(Tag("modopen", *model, "-1"), status, true, [&](CEngineAnalysis& a) { a.OpenModel(*model); });
}

void loadrm(const int32_t* id, float* buffer, const int32_t* plane, const int32_t* rowCount,
            const int32_t* colCount, const int32_t* firstRow, const int32_t* lastRow, const int32_t* firstCol,
            const int32_t* lastCol, int32_t* status)
{
    RunFrame(Tag("loadrm", *id, "-1"), status, true, [&](CEngineAnalysis& a) {
        // The argument order changes here: the engine passes the plane early, the analysis takes
        // it after the row and column ranges. loadrm2v5 makes the same call except that its first
        // flag is false, so a change to one usually concerns the other.
        a.LoadResultMatrix(*id, buffer, *rowCount, *colCount, *firstRow, *lastRow, *firstCol, *lastCol,
                           *plane, true, true, true);
    });
}

void loadrmdim(const int32_t* id, int32_t* firstRow, int32_t* lastRow, int32_t* firstCol, int32_t* lastCol,
               int32_t* firstPlane, int32_t* lastPlane, int32_t* status)
{
    RunFrame(Tag("loadrmdim", *id, "-1"), status, true, [&](CEngineAnalysis& a) {
        a.LoadResultMatrixDim(*id, *firstRow, *lastRow, *firstCol, *lastCol, *firstPlane, *lastPlane);
    });
}

void loadrm2v5(const int32_t* id, float* buffer, const int32_t* plane, const int32_t* rowCount,
               const int32_t* colCount, const int32_t* firstRow, const int32_t* lastRow,
               const int32_t* firstCol, const int32_t* lastCol, int32_t* status)
{
    RunFrame(Tag("loadrm2v5", *id, "-1"), status, true, [&](CEngineAnalysis& a) {
        a.LoadResultMatrix(*id, buffer, *rowCount, *colCount, *firstRow, *lastRow, *firstCol, *lastCol,
                           *plane, false, true, true);
    });
}

void getsampcode(int32_t* codes, const int32_t* count, int32_t* status)
{
    RunFrame("getsampcode-1", status, true,
             [&](CEngineAnalysis& a) { a.GetSampleRunCodes(codes, *count, true); });
}

void getsampcode2v5(int32_t* codes, const int32_t* count, int32_t* status)
{
    RunFrame("getsampcode2v5-1", status, true,
             [&](CEngineAnalysis& a) { a.GetSampleRunCodes(codes, *count, false); });
}

void getintrstr(char* buffer, const int32_t* index, const int32_t* kind, int32_t* status)
{
    RunFrame("getintrstr-1", status, false, [&](CEngineAnalysis& a) {
        std::string text;
        if (*kind == 1) {
            // For kind 1 the index is a position in the host's export variable set and is first
            // translated to a variable number; for kind 2 it is used as it stands. The caller's
            // buffer must hold kEngineTextBuf bytes, since no length is passed in.
            int32_t n = EngineHost()->GetExportVarSetMember(*index);
            text = a.GetModelTransformationString(n);
        } else if (*kind == 2) {
            text = a.GetModelInstrParamString(*index);
        } else {
            VCHECK(false, "getintrstr-2");
            return;
        }
        CopyText(buffer, kEngineTextBuf, text);
    });
}

void getvname(const int32_t* kind, char* buffer, const int32_t* index, int32_t* status)
{
    RunFrame("getvname-1", status, false, [&](CEngineAnalysis& a) {
        std::string text;
        if (*kind == 1) {
            text = a.GetModelXVarName(*index);
        } else if (*kind == 2) {
            text = a.GetModelYVarName(*index);
        } else {
            VCHECK(false, "getvname-2");
            return;
        }
        // The caller's buffer must hold kEngineVarNameBuf bytes, a different constant from the one
        // in getintrstr; longer names are cut.
        CopyText(buffer, kEngineVarNameBuf, text);
    });
}

void modclose()
{
    // There is no status to report through, so any exception ends here and the engine carries on
    // without notice.
    try {
        CEngineHost* host = EngineHost();
        CEngineAnalysis* analysis = host ? host->GetCurAnalysis() : nullptr;
        if (!VCHECK(analysis != nullptr, "modclose-1"))
            return;
        analysis->CloseModel();
        host->PumpMessages();
    } catch (...) {
    }
}

void issueow(const int32_t* number, const float* value, const float* limit, const int32_t* sample,
             const int32_t* xVar, const int32_t* yVar, const int32_t* extra, int32_t* counter,
             int32_t* status)
{
    RunFrame(Tag("issueow", *number, "-1"), status, true, [&](CEngineAnalysis& a) {
        SObjWarning w{*number, *value, *limit, *sample, *xVar, *yVar, *extra};
        // The counter is the caller's running total and is never reset here. It rises only when
        // the analysis returns true for the warning.
        if (a.IssueObjWarning(w))
            ++*counter;
    });
}

// ---- progress, stop request and calibration status ----------------------------------------------

void checkabortpercentdlg(int32_t* flag)
{
    CEngineProgressDlg* dlg = AbortDlg();
    if (!VCHECK(dlg != nullptr, "checkabortpercentdlg")) {
        *flag = 0;
        return;
    }
    *flag = dlg->CheckAbort() ? 1 : 0;
}

void getrandseed(int32_t* seed)
{
    *seed = EngineClock().Seed();
}

void pumpmessages()
{
    Pump();
}

void disableabort()
{
    if (CEngineHost* host = EngineHost())
        host->DisableAbort();
}

void calrunpc(const int32_t* pc, const int32_t* nWarnings, const int32_t* calPass, const float* xValue,
              const float* yValue, const int32_t* yPresent, int32_t* answer)
{
    // While recording, nobody can be asked, so the answer is 0 and the values are kept for later.
    // A skipped call also answers 0, without asking or truncating again.
    if (t_log) {
        Keep(SEngineEvent::RunPc, *pc, *nWarnings, *calPass, *yPresent, *xValue, *yValue);
        *answer = 0;
        return;
    }
    if (Skipped()) {
        *answer = 0;
        return;
    }
    Answer(answer, [&] {
        // Unlike the plain reports, this question needs a dialog: without one the exception
        // becomes answer 102 instead of passing for a reply.
        CEngineProgressDlg* dlg = AbortDlg();
        if (!dlg)
            throw CNotSupportedException();
        *answer = dlg->CalRunPC(*pc, *nWarnings, *calPass, *xValue, *yValue, *yPresent);
        // Answer 2 cuts the model at the component just reported: for pc 3 the analysis gets
        // TruncateModel(3). Compare calierr, where the reported component is the one that failed.
        if (*answer == 2) {
            CEngineAnalysis* analysis = EngineHost()->GetCurAnalysis();
            if (!analysis)
                throw CNotSupportedException();
            analysis->TruncateModel(*pc);
        }
        Pump();
    });
}

void calvalseg(const int32_t* fullModel, const int32_t* segment)
{
    if (t_log) {
        Keep(SEngineEvent::ValSeg, *fullModel, *segment);
        return;
    }
    if (Skipped())
        return;
    // A missing dialog is accepted here because no answer is expected; the messages are still
    // pumped.
    if (CEngineProgressDlg* dlg = AbortDlg())
        dlg->CalValSeg(*fullModel, *segment);
    Pump();
}

void caliter(const int32_t* iteration)
{
    if (t_log) {
        Keep(SEngineEvent::Iter, *iteration);
        return;
    }
    if (Skipped())
        return;
    if (CEngineProgressDlg* dlg = AbortDlg())
        dlg->CalIter(*iteration);
    Pump();
}

void calcheckstop(int32_t* answer)
{
    *answer = 0;
    // Recording threads get 0, so a stop request has to reach them by another route. This call is
    // neither logged nor counted against the skip count, so adding it to either would put the two
    // out of step.
    if (t_log)
        return;
    Answer(answer, [&] {
        // Only a reply of exactly 1 means stop; other replies become 0. Codes of 100 and above can
        // still come back, from an exception caught by Answer.
        if (CEngineProgressDlg* dlg = AbortDlg())
            *answer = dlg->CalCheckStop() == 1 ? 1 : 0;
    });
}

void calierr(const int32_t* pc, const int32_t* /*unused1*/, const int32_t* code, int32_t* answer,
             const int32_t* /*unused2*/)
{
    // Recording and skipped calls both answer 2 but leave the model untouched; the truncation
    // below belongs to the call that really asks the user.
    if (t_log) {
        Keep(SEngineEvent::IErr, *pc, *code);
        *answer = 2;
        return;
    }
    if (Skipped()) {
        *answer = 2;
        return;
    }
    Answer(answer, [&] {
        CEngineProgressDlg* dlg = AbortDlg();
        if (!dlg)
            throw CNotSupportedException();
        *answer = dlg->CalIErr(*pc, *code);
        if (*answer == 2) {
            CEngineAnalysis* analysis = EngineHost()->GetCurAnalysis();
            if (!analysis)
                throw CNotSupportedException();
            // Component pc failed, so the cut is one lower than in calrunpc: a failure at
            // component 3 passes 2, and a failure at the first component passes 0.
            analysis->TruncateModel(*pc - 1);
        }
    });
}

void setprogpercent(const float* fraction)
{
    if (t_log || !VCHECK(fraction != nullptr, "setprogpercent,1"))
        return;
    CEngineProgressDlg* dlg = AbortDlg();
    if (!VCHECK(dlg != nullptr, "setprogpercent,2"))
        return;
    float percent = 100.0f * *fraction;
    int32_t whole = 0;
    // Converting NaN, infinity or a value outside the int32 range is undefined in C++, so such
    // input shows as 0. Valid values are truncated, not rounded: 0.256 gives 25.
    if (std::isfinite(percent) && std::fabs(percent) < 1e9f)
        whole = static_cast<int32_t>(percent);
    dlg->SetPercentComplete(whole);
    Pump();
}

void setprogtext(const char* text)
{
    if (t_log || !VCHECK(text != nullptr, "setprogtext,1"))
        return;
    CEngineProgressDlg* dlg = AbortDlg();
    if (!VCHECK(dlg != nullptr, "setprogtext,2"))
        return;
    dlg->SetProgressText(text);
    Pump();
}

float getsignificancelevel(const int32_t* code)
{
    static const float levels[6] = {0.001f, 0.005f, 0.01f, 0.05f, 0.1f, 0.25f};
    if (!VCHECK(*code >= 1, "getsignificancelevel 1"))
        return fMissing;
    // Codes above 6 give the missing value quietly, whereas codes below 1 also fail a check.
    if (*code > 6)
        return fMissing;
    // The table holds fractions and the result is in percent: code 4 reads 0.05 and returns 5.
    return levels[*code - 1] * 100.0f;
}

// ---- interaction and square terms, pre-treatment ------------------------------------------------

void makeintsqucal(const float* pfXRawMain, const float* pfYRawMain, const int32_t* pnNumSamp,
                   const int32_t* pnNumXMainVar, const int32_t* pnNumXTotVar, const int32_t* pnNumYVar,
                   const int32_t* pnSampCode, const int32_t* pnLeftOutCode, float* pfXRawInt, float* pfYRaw,
                   float* pfCentIntSqu, float* pfWeightIntSqu, const int32_t* pnSilent, int32_t* status)
{
    // A failed check here would have the copies run past the arrays: stop with status 102.
    if (!VCHECK(*pnNumXMainVar <= *pnNumXTotVar, "makeintsqucal-1") ||
        !VCHECK(pfXRawMain != nullptr, "makeintsqucal-2") ||
        !VCHECK(pfXRawInt != nullptr, "makeintsqucal-3") ||
        !VCHECK(pfCentIntSqu != nullptr, "makeintsqucal-4") ||
        !VCHECK(pfWeightIntSqu != nullptr, "makeintsqucal-5") ||
        !VCHECK(pnSampCode != nullptr, "makeintsqucal-6")) {
        *status = 102;
        return;
    }
    const int32_t n = *pnNumSamp;
    const int32_t m0 = *pnNumXMainVar;
    const int32_t mTot = *pnNumXTotVar;
    // Negative counts are taken as 0 before the conversion to size_t, which would otherwise turn
    // them into huge sizes.
    const size_t nMain = static_cast<size_t>(n > 0 ? n : 0) * static_cast<size_t>(m0 > 0 ? m0 : 0);
    try {
        // In silent mode, or when there are no extra terms, only the m0 main columns are written.
        // Any further columns of pfXRawInt, and the centre and weight arrays, keep what the caller
        // had in them.
        if (*pnSilent || m0 == mTot) {
            // the columns side by side
            ParallelRange(static_cast<int64_t>(nMain), m0, [&](int32_t k0, int32_t k1) {
                // Matrices are stored column by column, so columns k0 up to but not including k1
                // form one block and the ranges never overlap. With 10 rows, k0 = 2 and k1 = 5,
                // the copy starts at element 20 and takes 30 values.
                const size_t rows = static_cast<size_t>(n > 0 ? n : 0);
                std::memcpy(pfXRawInt + rows * static_cast<size_t>(k0),
                            pfXRawMain + rows * static_cast<size_t>(k0),
                            rows * static_cast<size_t>(k1 - k0) * sizeof(float));
            });
        } else {
            CEngineHost* host = EngineHost();
            CEngineAnalysis* analysis = host ? host->GetCurAnalysis() : nullptr;
            if (!VCHECK(analysis != nullptr, "makeintsqucal-2")) {
                *status = 102;
                return;
            }
            int32_t ftc = analysis->GetFileTypeCode();
            if (!VCHECK(mTot == analysis->GetNumUsedXVar(), "makeintsqucal-7") ||
                !VCHECK(m0 == analysis->GetNumUsedMainXVar(), "makeintsqucal-8") ||
                !VCHECK(ftc == FTC_RES_PCA || ftc == FTC_RES_PCR || ftc == FTC_RES_PLS1 ||
                            ftc == FTC_RES_PLS2,
                        "makeintsqucal-7")) {
                *status = 102;
                return;
            }
            // Flags the samples that take part in this pass: run codes 1, 2, 1 with left-out code
            // 2 give 1, 0, 1. Left-out samples still keep their rows, as the result must have n
            // rows.
            std::vector<int32_t> sel(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i)
                sel[static_cast<size_t>(i)] = pnSampCode[i] != *pnLeftOutCode ? 1 : 0;
            SExpandedX ex = analysis->ExpandQuadratic(pfXRawMain, n, m0, sel);
            // The sizes are checked before the raw copies because memcpy trusts them. X must match
            // exactly; the centre and weight vectors may be longer, and only their first m0 values
            // are used.
            if (!VCHECK(ex.nRows == n && ex.nCols == mTot &&
                            ex.x.size() == static_cast<size_t>(n) * static_cast<size_t>(mTot) &&
                            ex.cent.size() >= static_cast<size_t>(m0) &&
                            ex.weight.size() >= static_cast<size_t>(m0),
                        "makeintsqucal-9")) {
                *status = 102;
                return;
            }
            std::memcpy(pfXRawInt, ex.x.data(), ex.x.size() * sizeof(float));
            std::memcpy(pfCentIntSqu, ex.cent.data(), static_cast<size_t>(m0) * sizeof(float));
            std::memcpy(pfWeightIntSqu, ex.weight.data(), static_cast<size_t>(m0) * sizeof(float));
        }
        // A null count means no Y, as for a PCA. Otherwise Y is copied whole, left-out samples
        // included, whichever way X was filled.
        const int32_t q = pnNumYVar ? *pnNumYVar : 0;
        if (q > 0) {
            if (!VCHECK(pfYRawMain != nullptr && pfYRaw != nullptr, "makeintsqucal-10")) {
                *status = 102;
                return;
            }
            std::memcpy(pfYRaw, pfYRawMain, static_cast<size_t>(n) * static_cast<size_t>(q) * sizeof(float));
        }
        *status = 0;
    } catch (const CMemoryException&) {
        *status = 100;
    } catch (const std::bad_alloc&) {
        *status = 100;
    } catch (const CInternErrException&) {
        *status = 101;
    } catch (...) {
        *status = 102;
    }
}

// The prediction counterpart of makeintsqucal: it expands x in place and reads the centres and
// weights instead of producing them. x must therefore already have room for all *pnNumXTotVar
// columns, with the main variables filled in.
void makeintsqupred(float* x, const int32_t* pnNumSamp, const int32_t* pnNumXMainVar,
                    const int32_t* pnNumXTotVar, const float* pfCentIntSqu, const float* pfWeightIntSqu,
                    int32_t* status)
{
    if (!VCHECK(*pnNumXMainVar <= *pnNumXTotVar, "makeintsqupred-1") ||
        !VCHECK(x != nullptr, "makeintsqupred-2") || !VCHECK(pfCentIntSqu != nullptr, "makeintsqupred-3") ||
        !VCHECK(pfWeightIntSqu != nullptr, "makeintsqupred-4")) {
        *status = 102;
        return;
    }
    try {
        CEngineHost* host = EngineHost();
        CEngineAnalysis* analysis = host ? host->GetCurAnalysis() : nullptr;
        // Without an analysis the type is 0, which must stay different from both accepted types:
        // the first check then fails and the short circuit keeps the next one from using a null
        // pointer.
        int32_t ftc = analysis ? analysis->GetFileTypeCode() : 0;
        if (!VCHECK(ftc == FTC_RES_PREDICTION || ftc == FTC_RES_CLASSIFICATION, "makeintsqupred-5") ||
            !VCHECK(analysis->GetNumTerms() <= *pnNumXTotVar - *pnNumXMainVar, "makeintsqupred-6")) {
            *status = 102;
            return;
        }
        *status = 0;
        analysis->ExpandFromThis(x, *pnNumSamp, *pnNumXMainVar, *pnNumXTotVar, pfCentIntSqu, pfWeightIntSqu);
    } catch (const CMemoryException&) {
        *status = 100;
    } catch (const std::bad_alloc&) {
        *status = 100;
    } catch (const CInternErrException&) {
        *status = 101;
    } catch (...) {
        *status = 102;
    }
}

void dopretreat(float* data, const int32_t* rows, const int32_t* cols, const int32_t* model, int32_t* status)
{
    *status = 1;
    // This call has its own status scheme: it starts at 1 and becomes 0 only when the analysis
    // returns true. A missing analysis, a refusal and an exception all look the same to the
    // engine.
    try {
        CEngineHost* host = EngineHost();
        CEngineAnalysis* analysis = host ? host->GetCurAnalysis() : nullptr;
        if (!VCHECK(analysis != nullptr, "dopretreat-1"))
            return;
        if (analysis->ApplyModelEvents(data, *rows, *cols, *model))
            *status = 0;
    } catch (...) {
    }
}

} // extern "C"
