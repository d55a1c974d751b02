#pragma once
// The engine's callbacks: the only road from engine routines back to the program. Plain free
// functions with undecorated lower-case names, every argument by address, so that they can also
// be handed to plug-ins as a table of function pointers.
//
// Each works on the host installed with InstallEngineHost (engine/EngineHost.h). Callbacks with a
// status set it to 0 first and map exceptions to: 1000 + cause for file exceptions, 100 out of
// memory, 101 internal error (the user stopped at a report, or the result does not support the
// operation), 102 anything else. Tags of failed checks go to the internal-error report.

#include <cstdint>
#include <mutex>
#include <vector>

/// Buffer sizes the callers of getvname and getintrstr provide; longer texts are cut to fit,
/// NUL included.
inline constexpr int32_t kEngineVarNameBuf = 16;
inline constexpr int32_t kEngineTextBuf = 1024;

/// A calibration callback made on a helper thread, kept so that the calling thread can make it
/// again, in order.
struct SEngineEvent {
    enum EKind : int32_t { ValSeg, Iter, RunPc, IErr };
    EKind kind;
    int32_t component; // the component being computed when it was made
    int32_t i0, i1, i2, i3;
    float x, y;
};

/// Where the calibration callbacks of a helper thread go. With `lock`, each event is added under
/// it, so that another thread may read the events while they come.
struct CEngineEventLog {
    std::vector<SEngineEvent> events;
    int32_t component = 0;
    std::mutex* lock = nullptr;
};

/// Directs the calibration callbacks of the calling thread into `log` (nullptr: to the user
/// again). Meanwhile pumpmessages, setprogpercent and setprogtext do nothing; calvalseg and
/// caliter are kept; calrunpc is kept and answers 0 (go on); calierr is kept and answers 2 (keep);
/// calcheckstop answers 0.
void RecordEngineEvents(CEngineEventLog* log);

/// The next `count` calibration callbacks of the calling thread that a log would keep (calvalseg,
/// caliter, calrunpc, calierr) reach nobody: the user has seen them already, made again from a
/// helper's log. calrunpc then answers 0 and calierr 2. 0 ends the skipping.
void SkipEngineEvents(int64_t count);

extern "C" {

// ---- result and model matrices ------------------------------------------------------------------

/// Stores the rows x cols block of `data` (leading dimension ldRows) as plane `plane` of result
/// matrix `id` of the running analysis. Pumps once after success.
void saverm(const int32_t* id, const float* data, const int32_t* plane, const int32_t* ldRows,
            const int32_t* ldCols, const int32_t* rows, const int32_t* cols, int32_t* status);
/// Makes stored model `model` (from 1) the current model.
void modopen(const int32_t* model, int32_t* status);
/// Copies a block of plane `plane` of matrix `id` of the current model into `buffer` (leading
/// dimension lastRow - firstRow + 1); samples and variables count without the kept-out ones.
void loadrm(const int32_t* id, float* buffer, const int32_t* plane, const int32_t* rowCount,
            const int32_t* colCount, const int32_t* firstRow, const int32_t* lastRow, const int32_t* firstCol,
            const int32_t* lastCol, int32_t* status);
/// The index ranges of the three dimensions of matrix `id` of the current model.
void loadrmdim(const int32_t* id, int32_t* firstRow, int32_t* lastRow, int32_t* firstCol, int32_t* lastCol,
               int32_t* firstPlane, int32_t* lastPlane, int32_t* status);
/// As loadrm, except that sample indices count every sample, kept-out ones included.
void loadrm2v5(const int32_t* id, float* buffer, const int32_t* plane, const int32_t* rowCount,
               const int32_t* colCount, const int32_t* firstRow, const int32_t* lastRow,
               const int32_t* firstCol, const int32_t* lastCol, int32_t* status);
/// One run code per used sample of the current model.
void getsampcode(int32_t* codes, const int32_t* count, int32_t* status);
/// One code per sample of the current model, 0 for kept-out samples.
void getsampcode2v5(int32_t* codes, const int32_t* count, int32_t* status);
/// kind 1: the log line of the index-th exported data event; kind 2: the index-th instrument
/// parameter text. NUL-terminated, at most kEngineTextBuf bytes.
void getintrstr(char* buffer, const int32_t* index, const int32_t* kind, int32_t* status);
/// kind 1: name of the index-th used X variable; kind 2: of the Y variable. NUL-terminated, at
/// most kEngineVarNameBuf bytes.
void getvname(const int32_t* kind, char* buffer, const int32_t* index, int32_t* status);
/// Releases the current model; failures are dropped.
void modclose();
/// Issues one object warning; `counter` grows by 1 when it was stored.
void issueow(const int32_t* number, const float* value, const float* limit, const int32_t* sample,
             const int32_t* xVar, const int32_t* yVar, const int32_t* extra, int32_t* counter,
             int32_t* status);

// ---- progress, stop request and calibration status ----------------------------------------------

/// flag = 1 when the user asked to stop and confirmed, else 0.
void checkabortpercentdlg(int32_t* flag);
/// A seed from 1 to 1000 from the engine clock (engine/EngineClock.h).
void getrandseed(int32_t* seed);
/// Lets pending window messages run.
void pumpmessages();
/// Ends the chance to stop the run.
void disableabort();
/// Adds the status line of component pc; answer 0 go on, 1 stop, 2 keep the model of pc
/// components (the running analysis is then truncated to pc components), 100..102 errors.
void calrunpc(const int32_t* pc, const int32_t* nWarnings, const int32_t* calPass, const float* xValue,
              const float* yValue, const int32_t* yPresent, int32_t* answer);
/// Shows the pass being computed.
void calvalseg(const int32_t* fullModel, const int32_t* segment);
/// Shows the iteration number.
void caliter(const int32_t* iteration);
/// Within a validation segment, between its status lines: answer 1 when the user asked to stop
/// and confirmed that the calibration ends without a model, 0 to go on, 100..102 errors.
void calcheckstop(int32_t* answer);
/// Reports that component pc failed with code 1..5; answer 1 stop, 2 keep pc - 1 components.
void calierr(const int32_t* pc, const int32_t* unused1, const int32_t* code, int32_t* answer,
             const int32_t* unused2);
/// Shows the fraction (0..1) as a whole percentage.
void setprogpercent(const float* fraction);
/// Shows a NUL-terminated text in the progress dialog.
void setprogtext(const char* text);
/// The significance level in percent of code 1..6 (0.1, 0.5, 1, 5, 10, 25).
float getsignificancelevel(const int32_t* code);

// ---- interaction and square terms, pre-treatment ------------------------------------------------

/// Builds X with its interaction and square columns (centres and weights of the main variables
/// taken over the samples whose code differs from leftOutCode) and copies Y.
void makeintsqucal(const float* pfXRawMain, const float* pfYRawMain, const int32_t* pnNumSamp,
                   const int32_t* pnNumXMainVar, const int32_t* pnNumXTotVar, const int32_t* pnNumYVar,
                   const int32_t* pnSampCode, const int32_t* pnLeftOutCode, float* pfXRawInt, float* pfYRaw,
                   float* pfCentIntSqu, float* pfWeightIntSqu, const int32_t* pnSilent, int32_t* status);
/// Fills the interaction and square columns of x with a model's centres and weights.
void makeintsqupred(float* x, const int32_t* pnNumSamp, const int32_t* pnNumXMainVar,
                    const int32_t* pnNumXTotVar, const float* pfCentIntSqu, const float* pfWeightIntSqu,
                    int32_t* status);
/// Applies the stored pre-treatments of a model in place; status 0 applied, 1 not applied.
void dopretreat(float* data, const int32_t* rows, const int32_t* cols, const int32_t* model, int32_t* status);

// ---- jack-knife rotation -----------------------------------------------------------------------

/// Tells the running analysis how many components the uncertainty test rotates.
void setarotpcs(const int32_t* nRotPCs);
/// Rotates a cross-validation sub-model (weights, loadings, scores) onto the full model.
/// Arrays hold one row per component with the component index fastest (leading dimension
/// ApnNumPCs); only the first ApnNumRotPCs rows are rotated.
void procrurot(const double* ApfW, const double* ApfT, const double* ApfTCal, double* ApfJackW,
               double* ApfJackP, double* ApfJackQ, double* ApfJackT, const double* ApfJackTCal,
               const int32_t* ApnNumSams, const int32_t* ApnNumCalSams, const int32_t* ApnNumXVars,
               const int32_t* ApnNumYVars, const int32_t* ApnNumPCs, const int32_t* ApnNumRotPCs,
               int32_t* ApnIStat);

} // extern "C"
