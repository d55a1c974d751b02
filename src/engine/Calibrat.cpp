#include "engine/Calibrat.h"
#include "base/Clones.h"
#include "base/Lanes.h"

#include "base/Assert.h"
#include "engine/CalPrep.h"
#include "engine/CalWarnings.h"
#include "engine/Callbacks.h"
#include "engine/Nipals.h"
#include "engine/PcaStart.h"
#include "engine/Regression.h"
#include "engine/ResidualStats.h"
#include "engine/Threads.h"
#include "engine/UncertTest.h"
#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"
#include "kernels/LargeBlocks.h"
#include "kernels/TransformGuards.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

namespace {

using fvec = std::vector<float>;
using dvec = std::vector<double>;
using ivec = std::vector<int32_t>;

/// Relative root-mean-square X residual below which X counts as exhausted (its rank reached).
constexpr double kRankTol = 64.0 * std::numeric_limits<float>::epsilon();
/// NIPALS iterations of an X-only component end at twice this many.
constexpr int32_t kIterConst = 50;

/// The column times its weight (VARWEIGHT): the weight.
float WeighColumn(float* __restrict col, int32_t n, const int32_t* __restrict codes, int32_t leftOut,
                  float weight, int32_t code, float constA, float constB, int32_t leaveOut)
{
    const float w = VARWEIGHT(col, n, weight, code, constA, constB, codes, leftOut, leaveOut);
    if (w == 1.0f)
        return w; // each value times one is the value
    for (int32_t i = 0; i < n; ++i) {
        const float x = col[i];
        col[i] = InMissingBand(x) ? x : x * w;
    }
    return w;
}

// The sums down a column in the preparation run in eight lanes: lane l takes the samples i with
// i % 8 == l below n8 = n - n % 8 in order, the samples from n8 on are added to lanes 0, 1, ..., and
// the lanes are added in order (LaneTotal). `inc` holds 1 for each included sample, 0 for a
// left-out one.

/// Adds to counts[i] (i from i0 to i1 - 1) the present values of sample i in the cols columns of
/// data (n rows).
VEL_CLONES void CountPresent(const float* data, int32_t n, int32_t cols, int32_t i0, int32_t i1,
                             int32_t* __restrict counts)
{
    const V8f lo = V8f{} + kMissBandLowF, hi = V8f{} + kMissBandHighF;
    const int32_t i8 = i0 + (i1 - i0) / 8 * 8;
    for (int32_t k = 0; k < cols; ++k) {
        const float* __restrict col = data + static_cast<size_t>(k) * static_cast<size_t>(n);
        for (int32_t i = i0; i < i8; i += 8) {
            const V8f x = *reinterpret_cast<const V8fu*>(col + i);
            V8i c = *reinterpret_cast<const V8iu*>(counts + i);
            c -= ~((x > lo) & (x < hi));
            *reinterpret_cast<V8iu*>(counts + i) = c;
        }
        for (int32_t i = i8; i < i1; ++i)
            counts[i] += InMissingBand(col[i]) ? 0 : 1;
    }
}

/// What the first sweep over a column learns of its values as they stand: the present ones among
/// the included samples and among the left-out ones, and their mean.
struct SFirstSweep {
    int32_t cal, val;
    double mean;
};

/// FirstSweep over the whole lanes of a column (samples 0 .. n8 - 1): the lanes' sums of the
/// present values in, their count, and the count of the present values out.
struct SFirstLanes {
    double s[8] = {};
    int64_t count = 0;
    int32_t val = 0;
};

/// One step of FirstSweep's lanes, samples i .. i + 7 (with COPY, copied from src first): their
/// present values in, counted in cnt and put in take (0 for the others), and those out, counted
/// in out.
template <bool COPY>
VEL_INLINE void FirstSweepStep(float* __restrict col, const float* __restrict src,
                               const float* __restrict inc, int32_t i, V8i& cnt, V8i& out, V8f& take)
{
    const V8f lo = V8f{} + kMissBandLowF, hi = V8f{} + kMissBandHighF;
    const V8f x = *reinterpret_cast<const V8fu*>((COPY ? src : col) + i);
    if (COPY)
        *reinterpret_cast<V8fu*>(col + i) = x;
    const V8i present = ~((x > lo) & (x < hi));
    const V8i in = *reinterpret_cast<const V8fu*>(inc + i) != 0.0f;
    const V8i sel = in & present;
    cnt -= sel;
    out -= ~in & present;
    take = sel ? x : V8f{};
}

#if VEL_WIDE_LANES
/// FirstSweep's whole lanes in registers of eight doubles (processors with AVX-512): the same
/// operations lane by lane, so the same sums.
template <bool COPY>
VEL_WIDE SFirstLanes FirstSweepLanesWide(float* __restrict col, const float* __restrict src, int32_t n8,
                                         const float* __restrict inc)
{
    V8d s = {};
    V8i cnt = {}, out = {};
    for (int32_t i = 0; i < n8; i += 8) {
        V8f take;
        FirstSweepStep<COPY>(col, src, inc, i, cnt, out, take);
        s += VEL_WIDE_DOUBLES(take);
    }
    SFirstLanes r;
    for (int l = 0; l < 8; ++l) {
        r.s[l] = s[l];
        r.count += cnt[l];
        r.val += out[l];
    }
    return r;
}
#endif

/// FirstSweep's whole lanes in two halves of four doubles.
template <bool COPY>
VEL_CLONES SFirstLanes FirstSweepLanes(float* __restrict col, const float* __restrict src, int32_t n8,
                                       const float* __restrict inc)
{
#if VEL_WIDE_LANES
    if (VelWideLanes())
        return FirstSweepLanesWide<COPY>(col, src, n8, inc);
#endif
    V4d s[2] = {};
    V8i cnt = {}, out = {};
    for (int32_t i = 0; i < n8; i += 8) {
        V4d h[2];
        V8f take;
        FirstSweepStep<COPY>(col, src, inc, i, cnt, out, take);
        Halves8(take, h);
        s[0] += h[0];
        s[1] += h[1];
    }
    SFirstLanes r;
    for (int l = 0; l < 4; ++l) {
        r.s[l] = s[0][l];
        r.s[4 + l] = s[1][l];
    }
    for (int l = 0; l < 8; ++l) {
        r.count += cnt[l];
        r.val += out[l];
    }
    return r;
}

/// The column's first sweep in its preparation (with COPY, the column copied from src in the
/// same sweep): its present values in and out, and COLMEANS of it, the mean of its present values
/// over the included samples (0 without any).
template <bool COPY>
SFirstSweep FirstSweep(float* __restrict col, const float* __restrict src, int32_t n,
                       const float* __restrict inc)
{
    const int32_t n8 = n - n % 8;
    const SFirstLanes lanes = FirstSweepLanes<COPY>(col, src, n8, inc);
    double tail[8] = {};
    int64_t count = lanes.count;
    int32_t val = lanes.val;
    for (int32_t i = n8; i < n; ++i) {
        const float x = COPY ? src[i] : col[i];
        if (COPY)
            col[i] = x;
        if (InMissingBand(x))
            continue;
        if (inc[i] != 0.0f) {
            tail[i - n8] = x;
            ++count;
        } else {
            ++val;
        }
    }
    const double sum = LaneTotal(lanes.s, tail, n - n8);
    return {static_cast<int32_t>(count), val, count > 0 ? sum / static_cast<double>(count) : 0.0};
}

/// What the preparation learns of a centred column: the sum of squares of its present values over
/// the included samples, whether it holds a missing value and whether all its values are finite.
struct SColumnSquares {
    double sq;
    uint8_t missing, finite;
};

/// ColumnSquares' sweep over the whole lanes of a column (samples 0 .. n8 - 1): the eight lane
/// sums of squares and whether a value fell in the missing band or was not finite.
struct SSquareLanes {
    double sq[8] = {};
    bool band = false, infinite = false;
};

/// One step of ColumnSquares' lanes, samples i .. i + 7 with the values x (with CENTRE, y: x
/// centred, stored where x is not missing): whether they fall in the missing band or are not
/// finite, and those to square in take (present and in; 0 for the others).
template <bool CENTRE>
VEL_INLINE void SquareStep(float* __restrict col, const float* __restrict inc, int32_t i, const V8f& value,
                           const V8f& y, V8i& band, V8i& infinite, V8f& take)
{
    V8f x = value;
    const V8f lo = V8f{} + kMissBandLowF, hi = V8f{} + kMissBandHighF;
    if (CENTRE) {
        x = ((x > lo) & (x < hi)) ? x : y;
        *reinterpret_cast<V8fu*>(col + i) = x;
    }
    const V8f in = *reinterpret_cast<const V8fu*>(inc + i);
    const V8i miss = (x > lo) & (x < hi);
    band |= miss;
    infinite |= (x - x) != 0.0f;
    take = (in != 0.0f) & ~miss ? x : V8f{};
}

#if VEL_WIDE_LANES
/// ColumnSquares' whole lanes in registers of eight doubles (processors with AVX-512): the same
/// operations lane by lane, so the same sums.
template <bool CENTRE>
VEL_WIDE SSquareLanes ColumnSquareLanesWide(float* __restrict col, int32_t n8, double c,
                                            const float* __restrict inc)
{
    V8d s = {};
    V8i band = {}, infinite = {};
    for (int32_t i = 0; i < n8; i += 8) {
        const V8f x = *reinterpret_cast<const V8fu*>(col + i);
        const V8f y = CENTRE ? VEL_WIDE_FLOATS(VEL_WIDE_DOUBLES(x) - c) : x;
        V8f take;
        SquareStep<CENTRE>(col, inc, i, x, y, band, infinite, take);
        const V8d h = VEL_WIDE_DOUBLES(take);
        s += h * h;
    }
    SSquareLanes r;
    for (int l = 0; l < 8; ++l) {
        r.sq[l] = s[l];
        r.band |= band[l] != 0;
        r.infinite |= infinite[l] != 0;
    }
    return r;
}
#endif

/// ColumnSquares' whole lanes in two halves of four doubles.
template <bool CENTRE>
VEL_CLONES SSquareLanes ColumnSquareLanes(float* __restrict col, int32_t n8, double c,
                                          const float* __restrict inc)
{
#if VEL_WIDE_LANES
    if (VelWideLanes())
        return ColumnSquareLanesWide<CENTRE>(col, n8, c, inc);
#endif
    V4d s[2] = {};
    V8i band = {}, infinite = {};
    for (int32_t i = 0; i < n8; i += 8) {
        const V8f x = *reinterpret_cast<const V8fu*>(col + i);
        const V8f y = CENTRE ? __builtin_convertvector(__builtin_convertvector(x, V8d) - c, V8f) : x;
        V4d h[2];
        V8f take;
        SquareStep<CENTRE>(col, inc, i, x, y, band, infinite, take);
        Halves8(take, h);
        s[0] += h[0] * h[0];
        s[1] += h[1] * h[1];
    }
    SSquareLanes r;
    for (int l = 0; l < 4; ++l) {
        r.sq[l] = s[0][l];
        r.sq[4 + l] = s[1][l];
    }
    for (int l = 0; l < 8; ++l) {
        r.band |= band[l] != 0;
        r.infinite |= infinite[l] != 0;
    }
    return r;
}

/// The sums of squares of a column (with CENTRE, centred by c first in the same sweep: each
/// value centred, a missing one kept, stored and then taken into the sums, as two sweeps would).
template <bool CENTRE>
SColumnSquares ColumnSquares(float* __restrict col, int32_t n, double c, const float* __restrict inc)
{
    const int32_t n8 = n - n % 8;
    const SSquareLanes lanes = ColumnSquareLanes<CENTRE>(col, n8, c, inc);
    double tail[8] = {};
    bool anyBand = lanes.band, anyInf = lanes.infinite;
    for (int32_t i = n8; i < n; ++i) {
        float x = col[i];
        if (CENTRE) {
            x = InMissingBand(x) ? x : static_cast<float>(x - c);
            col[i] = x;
        }
        const bool miss = InMissingBand(x);
        anyBand |= miss;
        anyInf |= !std::isfinite(x);
        if (inc[i] != 0.0f && !miss)
            tail[i - n8] = static_cast<double>(x) * x;
    }
    return {LaneTotal(lanes.sq, tail, n - n8), static_cast<uint8_t>(anyBand ? 1 : 0),
            static_cast<uint8_t>(anyInf ? 0 : 1)};
}

/// The first variable (from 1) whose count is 0, or 0 when there is none.
int32_t FirstWithout(const std::vector<int32_t>& counts, int32_t cols)
{
    for (int32_t k = 0; k < cols; ++k)
        if (counts[static_cast<size_t>(k)] == 0)
            return k + 1;
    return 0;
}

inline size_t Sz(int64_t v)
{
    return v > 0 ? static_cast<size_t>(v) : 0;
}

/// Thrown inside a segment pass on a helper thread when the run has ended.
struct SCancelled {};

/// Extract's answer when the user stopped the run during a component's iterations.
constexpr int32_t kStopped = -1;

/// The copies of the working matrices of the segments computed side by side take at most twice
/// the data, or this where that is more (below it, as many run as the threads allow).
constexpr int64_t kSegmentCopiesFloor = int64_t{256} << 20;

std::atomic<CalSegmentIterationHook> g_segmentIterationHook{nullptr};

class CCalibration;

/// One cross-validation segment computed on a helper thread: its own run state (what the merge
/// reads of it, once it has ended), what it asked of the user (added while it runs, under its own
/// lock), and whether the calling thread must compute it again (something unusual happened).
struct SSegment {
    std::unique_ptr<CCalibration> work;
    CEngineEventLog log;
    std::mutex logLock;
    bool redo = false;
    bool done = false; // set under the run's lock
};

/// What the segments computed side by side share: the lock, the end of a segment, the calling
/// thread's progress and the end of the run.
struct SSegmentRun {
    std::mutex guard;
    std::condition_variable ended;    // a segment has ended
    std::condition_variable advanced; // the calling thread waits for a later segment, or the run ends
    std::atomic<bool> cancel{false};
    int32_t front = 1;   // the segment the calling thread waits for
    int32_t claimed = 0; // the segments the helpers have taken, in order
    int32_t aeff = 0;    // the components a segment taken now computes
};

/// Ends the segments: the running ones stop at their next iteration, no other is taken.
void EndSegments(SSegmentRun& run)
{
    {
        std::lock_guard<std::mutex> lock(run.guard);
        run.cancel.store(true);
    }
    run.advanced.notify_all();
}

/// How far the calling thread has made a segment's callbacks again.
struct SReplay {
    size_t taken = 0;   // events read from the segment's log
    size_t shown = 0;   // events made again (the user has seen them)
    int32_t upTo = -1;  // the components whose statistics the pass adds
    bool ended = false; // the pass ends here for the model (a keep, or its last component)
};

/// While alive, the calibration callbacks of this thread skip the first `count` events (those
/// the user saw made again from a helper's log).
class CSkipShownEvents {
public:
    explicit CSkipShownEvents(int64_t count) { SkipEngineEvents(count); }
    ~CSkipShownEvents() { SkipEngineEvents(0); }
    CSkipShownEvents(const CSkipShownEvents&) = delete;
    CSkipShownEvents& operator=(const CSkipShownEvents&) = delete;
};

/// Frees the arrays (a vector's clear keeps its memory).
template <class... V>
void Release(V&... v)
{
    (std::remove_reference_t<V>().swap(v), ...);
}

/// One calibration run: the work arrays and the state of CALIBRAT.
class CCalibration {
public:
    // ---- arguments ----
    const float* xData = nullptr;
    const float* yData = nullptr;
    int32_t m0 = 0, m = 0, q = 0, n = 0;
    const float* limits = nullptr;
    int32_t centring = 1, modelType = 1, validation = 0, startNoise = 0, nSeg = 0;
    const int32_t* codes = nullptr;
    int32_t A = 0;
    const int32_t *xWC = nullptr, *yWC = nullptr;
    const float *xWA = nullptr, *xWB = nullptr, *yWA = nullptr, *yWB = nullptr;
    int32_t warningsOn = 0, silent = 0, uncert = 0, rotPCs = -1;
    float* scoresOut = nullptr;
    float* loadingsOut = nullptr;
    int32_t* suggested = nullptr;
    int32_t* kept = nullptr;

    int32_t Run();

private:
    enum class EPass { Done, Keep, Stop };

    void Allocate();
    /// X's preparation for a pass column by column (the columns side by side): per variable the
    /// counts (CountPerVariable), the weight (VARWEIGHTS) and its product (APPLYWEIGHTS), with mean
    /// centring the centre (COLMEANS) and the centring, then the sum of squares (RESSUMSQ: m_ss0)
    /// and the flags m_xClean (no element of X missing) and m_complete (X-only components on a
    /// clean X with finite elements); each column's steps run as the separate passes run them. `weigh` and
    /// `centre` choose the steps up to the product and those from the mean on, so that the
    /// weighted X can be stored between two calls.
    void PrepareX(int32_t leaveOut, bool weigh = true, bool centre = true);
    /// The counts of the present values per variable, of X (with `x`) and of Y.
    void CountPerVariable(bool x);
    EPass RunPass();
    EPass ComponentStep(int32_t a);
    int32_t Extract(int32_t a, int32_t& failCol);
    int32_t Finalise();
    void SilentOutput();

    void FlushRowStats();
    // the cross-validation segments side by side, each on its own copy of the working matrices
    /// The bytes one segment holds while it is computed (complete: X has no missing value).
    int64_t SegmentBytes(bool complete) const;
    int32_t SegmentWorkers() const;
    EPass RunSegments(int32_t workers);
    /// Segment s on a helper thread, on the helper's copy of X (`x`, kept for its next segment).
    void RunSegmentCopy(int32_t s, int32_t aeff, const std::atomic<bool>* cancel, LargeFloatVector& x,
                        SSegment& out) const;
    /// Frees what the calling thread's merge does not read (keepModels: the segment's model,
    /// keepY: the deflated Y).
    void KeepForMerge(bool keepModels, bool keepY);
    /// Makes a segment's events again on the calling thread; Stop when an answer ends the run.
    EPass ReplayEvents(const std::vector<SEngineEvent>& events, SReplay& r);
    /// In a validation pass on the calling thread: the user asked to stop and confirmed (m_status
    /// then holds the answer).
    bool StopAsked();
    void MergeSegment(const CCalibration& w, int32_t s, int32_t upTo);
    void KeepSegmentModel(const CCalibration& src, int32_t s, int32_t upTo);
    void Tag(int32_t a)
    {
        if (m_log)
            m_log->component = a;
    }

    bool Save(int32_t id, const float* data, int32_t plane, int32_t ldr, int32_t ldc, int32_t rows,
              int32_t cols)
    {
        saverm(&id, data, &plane, &ldr, &ldc, &rows, &cols, &m_status);
        return m_status == 0;
    }
    bool SaveDbl(int32_t id, const double* data, int32_t plane, int32_t ldr, int32_t ldc, int32_t rows,
                 int32_t cols)
    {
        SAVEDBLMATRIX(id, data, plane, ldr, ldc, rows, cols, m_status);
        return m_status == 0;
    }
    void Pump()
    {
        if (!silent)
            pumpmessages();
    }
    /// Rebuild is a plain copy of the main X (no interaction or square terms to form).
    bool PlainRebuild() const { return (silent || m0 == m) && xData != nullptr; }
    /// A pass's rebuild where it is a plain copy: Y now, and X column by column in the
    /// preparation that follows (each column copied while the preparation has it in the cache).
    bool RebuildInPreparation()
    {
        if (q > 0) {
            if (!VCHECK(yData != nullptr, "makeintsqucal-10")) {
                m_status = 102;
                return false;
            }
            std::memcpy(Y.data(), yData, Sz(n) * Sz(q) * sizeof(float));
        }
        m_xFrom = xData;
        m_status = 0;
        return true;
    }
    bool Rebuild(int32_t leftOut)
    {
        int32_t st = 0;
        m_xFrom = nullptr;
        makeintsqucal(xData, yData, &n, &m0, &m, &q, codes, &leftOut, X.data(), Y.data(), centIS.data(),
                      weightIS.data(), &silent, &st);
        m_status = st;
        return st == 0;
    }
    size_t C(int32_t a, int32_t i) const
    {
        return static_cast<size_t>(a - 1) + static_cast<size_t>(i - 1) * Sz(A);
    }
    size_t R0(int32_t r, int32_t c) const
    {
        return static_cast<size_t>(r) + static_cast<size_t>(c - 1) * Sz(A + 1);
    }

    // ---- state ----
    int32_t m_status = 0;
    int32_t qw = 1, sw = 1; // working counts of responses and segments
    int32_t m_K = 0;        // components kept
    int32_t m_Aeff = 0;     // components computed in a pass (A unless a keep in a segment pass lowered it)
    bool yPresent = false;
    int32_t leftOut = -1;
    bool calPass = true;
    float best = 0.0f, dispX = 0.0f, dispY = 0.0f;
    // X sums of squares of the pass: at the start, after the last component
    double m_ss0 = 0.0, m_ssRes = 0.0;
    // sums gathered while X was deflated by component m_sumsFor (-1: none), the next weights' sums
    // among them when m_nextW; the per-sample X statistics of component m_rowPending wait for the
    // next score pass (-1: none)
    SDeflSums m_sums;
    /// The next NIPALS iteration's loading sums, gathered in the score pass (one thread).
    SDeflSums m_iterSums;
    // the columns' sums of squares over the included samples of the prepared X, for the
    // statistics of no component and the first component's start (empty once used)
    std::vector<double> m_colSq;
    /// The means of the last weighing sweep of X's columns, and whether each still holds (its
    /// weight left the values as they were); the centring uses and forgets them.
    std::vector<double> m_sweptMean;
    std::vector<uint8_t> m_swept;
    int32_t m_sumsFor = -1;
    bool m_nextW = false;
    dvec m_nextU, m_rowSq;
    int32_t m_rowPending = -1;
    // the main X that the next preparation copies into X first (null: X holds the pass's data)
    const float* m_xFrom = nullptr;
    // X-only components of a table without missing values start from a nearly settled direction
    CPcaStart m_start;
    bool m_complete = false;
    // no element of the working X is missing
    bool m_xClean = false;
    int32_t nWarn = 0;
    int32_t nCal = 0;
    int32_t nFrozen = 0;
    // a segment pass on a helper thread: where its callbacks go, the end of the run, its own
    // kept and suggested counts
    CEngineEventLog* m_log = nullptr;
    const std::atomic<bool>* m_cancel = nullptr;
    int32_t m_ownKept = 0, m_ownSuggested = 0;

    // ---- work arrays ----
    ivec xCountCal, xCountVal, yCountCal, yCountVal, xCountSamp, yCountSamp;
    ivec xSegCounter, ySegCounter, xNoCount, yNoCount;
    fvec xWeight, yWeight;
    dvec xCent, yCent;
    fvec squSum;
    dvec W, P, Q, T, U, prev;
    fvec xTot, yTot;
    fvec resXCalVar, resXValVar, resYCalVar, resYValVar;
    fvec rmseCal, rmseVal;
    fvec resXCalSamp, resXValSamp, resYCalSamp, resYValSamp;
    fvec xBias, yBias;
    fvec L, meanL, Hx;
    fvec yFit, yPart;
    fvec xSegTot, ySegTot;
    fvec B, B0, Bcopy;
    dvec inv;
    ivec pivR, pivC;
    fvec yPredVal;
    LargeFloatVector X;
    fvec Y, Y0;
    fvec extraVal, bDiag, bDiagW, pcxCorr, pcyCorr, studRes, predDev, multCorrCal, multCorrVal;
    fvec centIS, weightIS;
    dvec SW, SP, SQ, ST;
    fvec SB;
};

void CCalibration::Allocate()
{
    const size_t Ap = Sz(A + 1), a = Sz(A), ms = Sz(m), qs = Sz(qw), ns = Sz(n), ss = Sz(sw);
    xCountCal.assign(ms, 0);
    xCountVal.assign(ms, 0);
    yCountCal.assign(qs, 0);
    yCountVal.assign(qs, 0);
    xCountSamp.assign(ns, 0);
    yCountSamp.assign(ns, 0);
    xSegCounter.assign(Ap * ms, 0);
    ySegCounter.assign(Ap * qs, 0);
    xNoCount.assign(ms, 0);
    yNoCount.assign(qs, 0);
    xWeight.assign(ms, 1.0f);
    yWeight.assign(qs, 1.0f);
    xCent.assign(ms, 0.0);
    yCent.assign(qs, 0.0);
    squSum.assign(6 * a, MISSVAL());
    W.assign(a * ms, 0.0);
    P.assign(a * ms, 0.0);
    Q.assign(a * qs, 0.0);
    T.assign(a * ns, 0.0);
    U.assign(a * ns, 0.0);
    prev.assign(ns, 0.0);
    xTot.assign(Ap * 2, 0.0f);
    yTot.assign(Ap * 2, 0.0f);
    resXCalVar.assign(Ap * ms, 0.0f);
    resXValVar.assign(Ap * ms, 0.0f);
    resYCalVar.assign(Ap * qs, 0.0f);
    resYValVar.assign(Ap * qs, 0.0f);
    rmseCal.assign(a * qs, 0.0f);
    rmseVal.assign(a * qs, 0.0f);
    resXCalSamp.assign(Ap * ns, 0.0f);
    resXValSamp.assign(Ap * ns, 0.0f);
    // a helper's validation pass of X alone reads none of Y's arrays of the samples
    const size_t ys = m_log && !yPresent ? 0 : ns;
    resYCalSamp.assign(Ap * ys, 0.0f);
    resYValSamp.assign(Ap * ys, 0.0f);
    xBias.assign(Ap * ms, 0.0f);
    yBias.assign(Ap * qs, 0.0f);
    L.assign(a * ns, 0.0f);
    meanL.assign(a, 0.0f);
    Hx.assign(a * ms, 0.0f);
    yFit.assign(ys * qs, 0.0f);
    yPart.assign(ys * qs, 0.0f);
    xSegTot.assign(Ap * ss, 0.0f);
    ySegTot.assign(Ap * ss, 0.0f);
    B.assign(qs * ms, 0.0f);
    B0.assign(qs, 0.0f);
    Bcopy.assign(qs * ms, MISSVAL());
    inv.assign(a * a, 0.0);
    pivR.assign(a, 0);
    pivC.assign(a, 0);
    yPredVal.assign(ys * qs * a, MISSVAL());
    // every pass rebuilds X before reading it
    X.clear();
    X.resize(ns * ms);
    // (the engine on one thread: segment passes on their own threads of a wider engine fault
    // their copies in parallel)
    if (EngineThreads() == 1)
        PrefaultPages(X.data(), X.size() * sizeof(float));
    Y.assign(ns * qs, 0.0f);
    // (a helper's pass never reads the raw Y)
    Y0.assign(m_log ? 0 : ns * qs, MISSVAL());
    extraVal.assign(a * 9, MISSVAL());
    bDiag.assign(a * 6 * qs, MISSVAL());
    bDiagW.assign(a * 6 * qs, MISSVAL());
    pcxCorr.assign(a * ms, MISSVAL());
    pcyCorr.assign(a * qs, MISSVAL());
    studRes.assign(ys * qs, MISSVAL());
    predDev.assign(ys * qs, MISSVAL());
    multCorrCal.assign(a * qs, MISSVAL());
    multCorrVal.assign(a * qs, MISSVAL());
    centIS.assign(Sz(m0), 0.0f);
    weightIS.assign(Sz(m0), 1.0f);
    if (uncert == 1) {
        SW.assign(a * ms * ss, 0.0);
        SP.assign(a * ms * ss, 0.0);
        SQ.assign(a * qs * ss, 0.0);
        ST.assign(a * ns * ss, 0.0);
        SB.assign(qs * ms * ss, MISSVAL());
    }
}

int32_t CCalibration::Run()
{
    // entry checks; continuing past one would size or fill the work arrays wrongly: status 101
    if (uncert == 1) {
        if (rotPCs != -1 && (rotPCs < 1 || rotPCs > A)) {
            ReportInternalError("CALIBRAT -5");
            return 101;
        }
        if (validation != VAL_CROSS) {
            ReportInternalError("CALIBRAT -4");
            return 101;
        }
        if (silent != 0) {
            ReportInternalError("CALIBRAT -3");
            return 101;
        }
    }
    if (m < m0) {
        ReportInternalError("CALIBRAT -2");
        return 101;
    }
    if (silent == 1 && m0 < m) {
        ReportInternalError("CALIBRAT -1");
        return 101;
    }
    if (m0 > m || m0 < 1 || n < 1 || A < 1) {
        ReportInternalError("CALIBRAT 0");
        return 101;
    }
    if (!silent) {
        float f = 0.026f;
        setprogpercent(&f);
    }
    int32_t nTest = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (codes[i] == 0)
            ReportInternalError("CALIBRAT 1");
        if (codes[i] == SRC_TEST_SAMPLE)
            ++nTest;
        if (codes[i] == SRC_FROZEN_CAL_SAMPLE)
            ++nFrozen;
    }
    if (nTest == 0 && validation == VAL_TESTSET)
        ReportInternalError("CALIBRAT 2 (no test samples)");
    if (nFrozen > 0 && validation != VAL_CROSS)
        ReportInternalError("CALIBRAT 2 (frozen calibr.)");

    qw = q < 1 ? 1 : q;
    sw = (validation == VAL_CROSS && nSeg > 1) ? nSeg : 1;
    try {
        Allocate();
    } catch (const std::bad_alloc&) {
        return 5;
    }

    m_status = 0;
    m_K = A;
    m_Aeff = A;
    *kept = A;
    yPresent = modelType != CAL_PCA;
    Pump();
    leftOut = -1;
    calPass = true;
    if (validation == VAL_CROSS) {
        leftOut = 1;
        calPass = false;
    }
    // a plain copy of X waits for the first preparation; the counts read the main X meanwhile
    if (!(PlainRebuild() ? RebuildInPreparation() : Rebuild(leftOut))) {
        ReportInternalError("CALIBRAT (a) ->MAKEINTSQUCAL");
        return m_status;
    }
    if (yData && q >= 1)
        std::copy(yData, yData + Sz(n) * Sz(q), Y0.begin());
    Pump();
    // the present elements of each sample: blocks of samples side by side, column by column
    constexpr int32_t kCountRows = 1024;
    ParallelRange(int64_t{n} * m, (n + kCountRows - 1) / kCountRows, [&](int32_t b0, int32_t b1) {
        const int32_t i0 = b0 * kCountRows, i1 = std::min(n, b1 * kCountRows);
        CountPresent(m_xFrom ? m_xFrom : X.data(), n, m, i0, i1, xCountSamp.data());
        if (yPresent)
            CountPresent(Y.data(), n, q, i0, i1, yCountSamp.data());
    });

    for (;;) {
        const int32_t workers = !calPass && leftOut == 1 ? SegmentWorkers() : 1;
        // X as the main X stands waits for the pass that needs it: the segments' copies come back
        // free meanwhile, and the full model's pass takes one of them, its pages in place
        if (workers > 1 && PlainRebuild())
            LargeFloatVector().swap(X);
        EPass outcome = workers > 1 ? RunSegments(workers) : RunPass();
        if (outcome == EPass::Stop)
            return m_status;
        if (silent) {
            SilentOutput();
            return 0;
        }
        if (outcome == EPass::Keep)
            return Finalise();
        if (workers > 1)
            leftOut = nSeg; // every segment is done
        else if (uncert == 1 && !calPass && leftOut >= 1 && leftOut <= sw)
            KeepSegmentModel(*this, leftOut, A);
        Pump();
        ++leftOut;
        if (calPass)
            return Finalise();
        if (leftOut <= nSeg)
            continue;
        if (validation != VAL_CROSS)
            ReportInternalError("CALIBRAT 4");
        CVAVERAGE(xBias.data(), yBias.data(), resXValVar.data(), resYValVar.data(), rmseVal.data(), A, m, qw,
                  nSeg, n, nFrozen, xSegCounter.data(), ySegCounter.data(), xNoCount.data(), yNoCount.data(),
                  Y.data(), codes, yPresent ? 1 : 0);
        calPass = true;
        leftOut = -1;
    }
}

void CCalibration::CountPerVariable(bool x)
{
    auto count = [&](const auto& data, int32_t cols, ivec& cal, ivec& val) {
        ParallelRange(int64_t{n} * cols, cols, [&](int32_t k0, int32_t k1) {
            for (int32_t k = k0; k < k1; ++k) {
                int32_t c = 0, v = 0;
                const float* col = data.data() + Sz(k) * Sz(n);
                for (int32_t i = 0; i < n; ++i) {
                    if (ISMISS(col[i]))
                        continue;
                    if (codes[i] == leftOut)
                        ++v;
                    else
                        ++c;
                }
                cal[Sz(k)] = c;
                val[Sz(k)] = v;
            }
        });
    };
    if (x)
        count(X, m, xCountCal, xCountVal);
    if (yPresent)
        count(Y, qw, yCountCal, yCountVal);
}

void CCalibration::PrepareX(int32_t leaveOut, bool weigh, bool centre)
{
    std::vector<double> ss(Sz(m), 0.0);
    std::vector<uint8_t> missing(Sz(m), 0), finite(Sz(m), 1);
    std::vector<float> inc(Sz(n));
    for (int32_t i = 0; i < n; ++i)
        inc[Sz(i)] = codes[i] != leftOut ? 1.0f : 0.0f;
    const bool mean = centring == MC_MEAN;
    const float* from = m_xFrom;
    m_xFrom = nullptr;
    // the means of the weighing sweep, for the centring that follows it (in this call or the next)
    if (weigh) {
        m_sweptMean.assign(Sz(m), 0.0);
        m_swept.assign(Sz(m), 0);
    } else if (m_swept.size() != Sz(m)) {
        m_swept.assign(Sz(m), 0);
    }
    // column by column, each step on the column while it is in the cache; the threads share the
    // columns in groups
    constexpr int32_t kGroup = 8;
    ParallelRange(int64_t{n} * m, (m + kGroup - 1) / kGroup, [&](int32_t g0, int32_t g1) {
        for (int32_t k = g0 * kGroup; k < std::min(m, g1 * kGroup); ++k) {
            float* col = X.data() + Sz(k) * Sz(n);
            const float* src = from && k < m0 ? from + Sz(k) * Sz(n) : nullptr;
            // the mean of the first sweep holds while the weight leaves the values as they are
            if (weigh) {
                const SFirstSweep f = src ? FirstSweep<true>(col, src, n, inc.data())
                                          : FirstSweep<false>(col, nullptr, n, inc.data());
                xCountCal[Sz(k)] = f.cal;
                xCountVal[Sz(k)] = f.val;
                const float w =
                    WeighColumn(col, n, codes, leftOut, xWeight[Sz(k)], xWC[k], xWA[k], xWB[k], leaveOut);
                xWeight[Sz(k)] = w;
                m_swept[Sz(k)] = w == 1.0f ? 1 : 0;
                m_sweptMean[Sz(k)] = f.mean;
            } else if (src) {
                m_swept[Sz(k)] = 0;
                std::memcpy(col, src, Sz(n) * sizeof(float));
            }
            if (!centre)
                continue;
            SColumnSquares f;
            if (mean) {
                const double c =
                    m_swept[Sz(k)] ? m_sweptMean[Sz(k)] : FirstSweep<false>(col, nullptr, n, inc.data()).mean;
                xCent[Sz(k)] = c;
                f = ColumnSquares<true>(col, n, c, inc.data());
            } else {
                f = ColumnSquares<false>(col, n, 0.0, inc.data());
            }
            ss[Sz(k)] = f.sq;
            missing[Sz(k)] = f.missing;
            finite[Sz(k)] = f.finite;
        }
    });
    if (!centre)
        return;
    m_swept.clear();
    m_colSq = ss;
    double total = 0.0;
    for (double v : ss)
        total += v;
    m_ss0 = total;
    m_xClean = std::none_of(missing.begin(), missing.end(), [](uint8_t v) { return v != 0; });
    m_complete = (modelType == CAL_PCA || modelType == CAL_PCR) && m_xClean &&
                 std::all_of(finite.begin(), finite.end(), [](uint8_t v) { return v != 0; });
}

CCalibration::EPass CCalibration::RunPass()
{
    if (X.size() != Sz(n) * Sz(m))
        X.resize(Sz(n) * Sz(m));
    int32_t calFlag = calPass ? 1 : 0;
    if (!silent) {
        pumpmessages();
        calvalseg(&calFlag, &leftOut);
    }
    if ((!calPass && leftOut > 1) || (calPass && validation == VAL_CROSS)) {
        if (!(PlainRebuild() ? RebuildInPreparation() : Rebuild(leftOut))) {
            ReportInternalError("CALIBRAT (b)->MAKEINTSQUCAL");
            return EPass::Stop;
        }
    }
    const int32_t leaveOut = validation == VAL_TESTSET ? 1 : 0;
    // Every step of X's preparation runs column by column in one pass: the counts, the weight,
    // its product, the mean, the centring and the sums of squares. With the weighted X to store,
    // the steps from the mean on wait for it in a second pass.
    const bool stored = calPass && !silent;
    PrepareX(leaveOut, true, !stored);
    CountPerVariable(false);
    Pump();
    if (yPresent) {
        if (q >= 1)
            VARWEIGHTS(Y.data(), n, q, yWeight.data(), yWC, yWA, yWB, codes, leftOut, leaveOut);
        APPLYWEIGHTS(Y.data(), n, qw, yWeight.data());
    }
    if (calPass && !silent) {
        if (!Save(7, X.data(), 1, n, m, n, m))
            return EPass::Stop;
        if (yPresent && !Save(8, Y.data(), 1, n, qw, n, qw))
            return EPass::Stop;
    }
    Pump();
    std::fill(W.begin(), W.end(), 0.0);
    std::fill(P.begin(), P.end(), 0.0);
    std::fill(Q.begin(), Q.end(), 0.0);
    std::fill(T.begin(), T.end(), 0.0);
    std::fill(U.begin(), U.end(), 0.0);
    std::fill(L.begin(), L.end(), 0.0f);
    std::fill(Hx.begin(), Hx.end(), 0.0f);
    nCal = 0;
    for (int32_t i = 0; i < n; ++i)
        if (codes[i] != leftOut)
            ++nCal;
    if (nCal < 2) {
        ReportInternalError("CALIBRAT 3");
        m_status = 6;
        return EPass::Stop;
    }
    Pump();
    if (stored)
        PrepareX(leaveOut, false, true);
    if (centring == MC_MEAN) {
        if (yPresent)
            COLMEANS(Y.data(), yCent.data(), qw, n, codes, leftOut);
        auto centre = [&](auto& data, int32_t cols, const dvec& cent) {
            ParallelRange(int64_t{n} * cols, cols, [&](int32_t k0, int32_t k1) {
                for (int32_t k = k0; k < k1; ++k) {
                    float* col = data.data() + Sz(k) * Sz(n);
                    const double c = cent[Sz(k)];
                    for (int32_t i = 0; i < n; ++i) {
                        const float x = col[i];
                        col[i] = ISMISS(x) ? x : static_cast<float>(x - c);
                    }
                }
            });
        };
        if (yPresent)
            centre(Y, qw, yCent);
    }
    m_start.Reset();
    m_ssRes = m_ss0;
    m_sumsFor = -1;
    m_nextW = false;
    m_rowPending = -1;
    for (int32_t a = 0;;) {
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            throw SCancelled{};
        Tag(a);
        EPass outcome = ComponentStep(a);
        if (outcome != EPass::Done || a >= m_Aeff) {
            FlushRowStats();
            return outcome;
        }
        ++a;
        Pump();
        Tag(a);
        int32_t failCol = 0;
        int32_t code = Extract(a, failCol);
        if (code == 0)
            continue;
        if (code == kStopped)
            return EPass::Stop;
        FlushRowStats();
        if (silent) {
            m_status = 8;
            return EPass::Stop;
        }
        int32_t answer = 0;
        calierr(&a, &calFlag, &code, &answer, &failCol);
        if (answer != 2 || a - 1 < 1) {
            m_status = answer == 2 ? 1 : answer;
            return EPass::Stop;
        }
        // keep a - 1 components: the full model, also when the failure came in a segment pass
        m_Aeff = a - 1;
        m_K = a - 1;
        *kept = m_K;
        return calPass ? EPass::Keep : EPass::Done;
    }
}

CCalibration::EPass CCalibration::ComponentStep(int32_t a)
{
    Pump();
    if (yPresent && a == 0)
        for (int32_t j = 0; j < qw; ++j)
            for (int32_t i = 0; i < n; ++i)
                if (calPass || codes[i] == leftOut)
                    yPart[Sz(i) + Sz(j) * Sz(n)] = 0.0f;
    const bool sums = a > 0 && m_sumsFor == a;
    if (validation != VAL_LEVERAGE && !(calPass && validation == VAL_CROSS)) {
        if (sums)
            RESMEANVALSUMS(m_sums.valSum.data(), xBias.data(), A, xCountVal.data(), m, a, xNoCount.data());
        else
            RESMEANVAL(X.data(), xBias.data(), codes, A, n, xCountVal.data(), m, leftOut, a, xNoCount.data());
        if (yPresent)
            RESMEANVAL(Y.data(), yBias.data(), codes, A, n, yCountVal.data(), qw, leftOut, a,
                       yNoCount.data());
    }
    if (!silent) {
        const int32_t calFlag = calPass ? 1 : 0;
        // X statistics
        pumpmessages();
        // the per-sample statistics come from the next score pass in a segment pass, and in the
        // full model where no warning reads them first (with leverage correction their own pass
        // forms them); those of no component from the first score pass, which reads the prepared X
        if ((sums || a == 0) && ((!calPass && validation == VAL_CROSS) ||
                                 (calPass && warningsOn != 1 && validation != VAL_LEVERAGE)))
            m_rowPending = a;
        else
            RESVARSAMX(X.data(), resXCalSamp.data(), resXValSamp.data(), n, nCal, m, xCountSamp.data(),
                       L.data(), A, codes, a, centring, validation, calFlag, leftOut);
        bool skipValidation = false;
        if (calPass) {
            if (sums)
                RESVARCALSUMS(m_sums.calSq.data(), resXCalVar.data(), xCountCal.data(), m, A, a);
            else if (a == 0 && m_colSq.size() == Sz(m)) // the preparation's sums
                RESVARCALSUMS(m_colSq.data(), resXCalVar.data(), xCountCal.data(), m, A, a);
            else
                RESVARCAL(X.data(), resXCalVar.data(), n, xCountCal.data(), m, A, codes, leftOut, a);
            xTot[R0(a, 1)] = COLMEAN(resXCalVar.data(), m, A, a);
            skipValidation = validation == VAL_CROSS;
        }
        if (!skipValidation) {
            pumpmessages();
            if (validation == VAL_LEVERAGE) {
                RESVARLEV(X.data(), resXValVar.data(), n, xCountCal.data(), centring == MC_MEAN ? 1 : 0, m, A,
                          L.data(), a);
            } else {
                float total = 0.0f;
                if (sums)
                    RESVARVALXSUMS(m_sums.valSq.data(), resXValVar.data(), xCountVal.data(), m, A, leftOut, a,
                                   total, xSegCounter.data());
                else
                    RESVARVALX(X.data(), resXValVar.data(), n, xCountVal.data(), m, A, codes, leftOut, a,
                               total, xSegCounter.data());
                if (!calPass && leftOut >= 1 && leftOut <= sw)
                    xSegTot[R0(a, leftOut)] = total;
            }
        }
        pumpmessages();
        xTot[R0(a, 2)] = COLMEAN(resXValVar.data(), m, A, a);
        auto criterion = [&](const fvec& tot) {
            const float v0 = tot[R0(a, 2)];
            if (ISMISS(v0))
                return;
            const float v = v0 + static_cast<float>(a) * 0.01f * tot[R0(0, 2)];
            if (a == 0 || v < best) {
                *suggested = a;
                best = v;
            }
        };
        if (calPass) {
            dispX = xTot[R0(a, 2)];
            if (modelType == CAL_PCA)
                criterion(xTot);
        }
        // Y statistics
        if (yPresent) {
            pumpmessages();
            RESVARSAMY(Y.data(), resYCalSamp.data(), resYValSamp.data(), n, nCal, qw, yCountSamp.data(),
                       L.data(), A, codes, a, centring, validation, calFlag, leftOut);
            bool skipY = false;
            if (calPass) {
                RESVARCAL(Y.data(), resYCalVar.data(), n, yCountCal.data(), qw, A, codes, leftOut, a);
                yTot[R0(a, 1)] = COLMEAN(resYCalVar.data(), qw, A, a);
                skipY = validation == VAL_CROSS;
            }
            if (!skipY) {
                pumpmessages();
                if (validation == VAL_LEVERAGE) {
                    RESVARLEVY(Y.data(), yWeight.data(), L.data(), resYValVar.data(), rmseVal.data(), n,
                               yCountCal.data(), qw, A, a);
                } else {
                    float total = 0.0f;
                    RESVARVALY(Y.data(), yWeight.data(), resYValVar.data(), rmseVal.data(),
                               validation == VAL_CROSS ? 1 : 0, n, yCountVal.data(), qw, A, codes, leftOut, a,
                               total, ySegCounter.data());
                    if (!calPass && leftOut >= 1 && leftOut <= sw)
                        ySegTot[R0(a, leftOut)] = total;
                }
            }
            pumpmessages();
            yTot[R0(a, 2)] = COLMEAN(resYValVar.data(), qw, A, a);
            if (calPass) {
                dispY = yTot[R0(a, 2)];
                criterion(yTot);
            }
        }
        // object warnings
        pumpmessages();
        nWarn = 0;
        if (calPass && warningsOn == 1) {
            int32_t cx = 0, cy = 0;
            CALWARN(1, limits, L.data(), meanL.data(), X.data(), resXCalSamp.data(), resXValSamp.data(),
                    &xTot[0], &xTot[Sz(A + 1)], resXCalVar.data(), resXValVar.data(), A, a, n, m, cx,
                    m_status, yPresent ? 1 : 0, modelType, codes);
            if (m_status != 0)
                return EPass::Stop;
            if (yPresent) {
                CALWARN(2, limits, L.data(), meanL.data(), Y.data(), resYCalSamp.data(), resYValSamp.data(),
                        &yTot[0], &yTot[Sz(A + 1)], resYCalVar.data(), resYValVar.data(), A, a, n, qw, cy,
                        m_status, 1, modelType, codes);
                if (m_status != 0)
                    return EPass::Stop;
            }
            nWarn = cx + cy;
        }
        // residuals
        pumpmessages();
        if (calPass) {
            if (!Save(37, X.data(), a, n, m, n, m))
                return EPass::Stop;
            if (yPresent && !Save(38, Y.data(), a, n, qw, n, qw))
                return EPass::Stop;
        }
        // fitted and validated Y
        if (yPresent && a > 0) {
            float* predPlane = yPredVal.data() + Sz(a - 1) * Sz(n) * Sz(qw);
            if (calPass) {
                YFIT(yFit.data(), yPart.data(), n, qw, yCent.data(), yWeight.data(), Q.data(), T.data(), a, A,
                     A);
                if (validation == VAL_TESTSET)
                    MOVETESTROWS(yFit.data(), predPlane, n, qw, codes);
                else if (validation == VAL_LEVERAGE)
                    YPREDLEV(Y0.data(), L.data(), Y.data(), yWeight.data(), A, a, n, qw, predPlane);
                if (!Save(45, yFit.data(), a, n, qw, n, qw))
                    return EPass::Stop;
                CORRPRED(yFit.data(), Y0.data(), n, qw, multCorrCal.data(), a, A);
                if (validation == VAL_TESTSET)
                    RESTORETESTROWS(yFit.data(), predPlane, n, qw, codes);
            } else {
                pumpmessages();
                YFITLEFT(yFit.data(), yPart.data(), codes, n, qw, yCent.data(), yWeight.data(), Q.data(),
                         T.data(), a, A, leftOut);
                COPYLEFTROWS(yFit.data(), predPlane, n, qw, codes, leftOut);
            }
            if (calPass) {
                pumpmessages();
                RMSECAL(resYCalVar.data(), rmseCal.data(), yWeight.data(), A, a, qw);
                STUDRES(rmseCal.data(), L.data(), Y.data(), yWeight.data(), studRes.data(), qw, n, a, A,
                        codes);
                if (!Save(50, studRes.data(), a, n, qw, n, qw))
                    return EPass::Stop;
                pumpmessages();
                PREDDEV(rmseCal.data(), L.data(), predDev.data(), qw, n, a, A);
                if (!Save(51, predDev.data(), a, n, qw, n, qw))
                    return EPass::Stop;
            }
        }
        // status line and the stop request
        pumpmessages();
        int32_t answer = 0, yp = yPresent ? 1 : 0;
        calrunpc(&a, &nWarn, &calFlag, &dispX, &dispY, &yp, &answer);
        if (answer == 2) {
            if (a < 1) {
                m_status = 1;
                return EPass::Stop;
            }
            // keep a components of the full model, also when asked in a segment pass
            m_Aeff = a;
            m_K = a;
            *kept = a;
            return calPass ? EPass::Keep : EPass::Done;
        }
        if (answer != 0) {
            m_status = answer;
            return EPass::Stop;
        }
    }
    return EPass::Done;
}

int32_t CCalibration::Extract(int32_t a, int32_t& failCol)
{
    const bool pls = modelType == CAL_PLS1 || modelType == CAL_PLS2;
    // X exhausted: what is left after the earlier components is rounding noise, from which a
    // component would be noise too
    if (!silent && a > 1 && m_ssRes <= m_ss0 * kRankTol * kRankTol) {
        failCol = 0;
        return 1;
    }
    // A variable without a present value among the calibration samples has a zero divisor in its
    // projection; formed as t't less the squares of the missing elements it may round to a tiny
    // value instead, so the failure is taken from the counts.
    if ((failCol = FirstWithout(xCountCal, m)) != 0)
        return 1;
    // the start and the first weights may come from the sums of the last deflation pass
    const bool sums = m_sumsFor == a - 1 && a > 1;
    const bool prefetched = sums && m_nextW;
    if (pls) {
        if (!prefetched)
            NIPSTART(U.data(), Y.data(), n, qw, A, codes, leftOut, a, startNoise);
    } else if (sums) {
        NIPSTARTSUMS(U.data(), X.data(), m_sums.calSq.data(), n, m, A, a, startNoise);
    } else if (a == 1 && m_colSq.size() == Sz(m)) {
        // NIPSTART's sums, gathered by the preparation of X
        NIPSTARTSUMS(U.data(), X.data(), m_colSq.data(), n, m, A, a, startNoise);
    } else {
        NIPSTART(U.data(), X.data(), n, m, A, codes, leftOut, a, startNoise);
    }
    if (a == 1)
        m_colSq.clear();
    // a start from the block comes with the first loadings' numerators (X has no missing element)
    bool loaded = false;
    if (m_complete && !pls &&
        m_start.Apply(U.data(), X.data(), n, m, A, codes, leftOut, a, m_Aeff - a + 1, 2 * kIterConst,
                      &m_iterSums.wNum)) {
        double uu = 0.0;
        for (int32_t i = 1; i <= n; ++i)
            if (codes[i - 1] != leftOut)
                uu += U[C(a, i)] * U[C(a, i)];
        m_iterSums.uu = uu;
        m_iterSums.wDen.assign(Sz(m), uu);
        loaded = true;
    }
    double tt = 0.0, pp = 0.0;
    int32_t ok = 0;
    for (int32_t iter = 1;; ++iter) {
        Pump();
        if (m_cancel) {
            // a segment on a helper thread: the run may have ended meanwhile
            if (const CalSegmentIterationHook hook = g_segmentIterationHook.load())
                hook(leftOut, a, iter, *m_cancel);
            if (m_cancel->load(std::memory_order_relaxed))
                throw SCancelled{};
        }
        if (iter == 1 && prefetched)
            NIPLOADSUMS(W.data(), m_sums, m, A, a, tt, ok, failCol);
        else if (loaded)
            NIPLOADSUMS(W.data(), m_iterSums, m, A, a, tt, ok, failCol);
        else
            NIPLOAD(W.data(), U.data(), X.data(), n, m, A, codes, leftOut, a, tt, ok, failCol, m_xClean);
        if (!(ok & 1))
            return 1;
        double ww = 0.0;
        for (int32_t k = 1; k <= m; ++k)
            ww += W[C(a, k)] * W[C(a, k)];
        squSum[Sz(a - 1) * 6 + 1] = static_cast<float>(ww);
        // unit length to the last bit: NIPALS' convergence test then sees the change of the
        // scores' direction, not the rounding of their scale
        if (!NIPNORM(W.data(), m, A, a, failCol))
            return 2;
        // the scores alone: the loadings of the next iteration are formed at its start, those of
        // the last one by the deflation pass, which reads each column once for both
        auto scores = [&](double* rowSq) {
            NIPSCORE(T.data(), W.data(), X.data(), n, m, A, a, pp, rowSq, m_xClean);
            loaded = false;
        };
        if (m_rowPending >= 0) {
            // the per-sample statistics of the last component, from the same pass
            m_rowSq.assign(Sz(n), 0.0);
            scores(m_rowSq.data());
            RESVARSAMXSUMS(m_rowSq.data(), resXCalSamp.data(), resXValSamp.data(), n, xCountSamp.data(), A,
                           codes, m_rowPending, validation, calPass ? 1 : 0, leftOut);
            m_rowPending = -1;
        } else {
            scores(nullptr);
        }
        tt = 0.0;
        for (int32_t i = 1; i <= n; ++i)
            if (codes[i - 1] != leftOut)
                tt += T[C(a, i)] * T[C(a, i)];
        int32_t cont = 0;
        if (modelType == CAL_PCA || modelType == CAL_PCR) {
            NIPCONV(T.data(), prev.data(), codes, leftOut, A, n, a, iter, kIterConst, cont);
            // Abort pressed during the iterations (a component may take many)
            if (StopAsked())
                return kStopped;
            if (cont) {
                for (int32_t i = 1; i <= n; ++i)
                    U[C(a, i)] = T[C(a, i)];
                continue;
            }
        }
        if (yPresent) {
            if ((failCol = FirstWithout(yCountCal, qw)) != 0)
                return 4;
            NIPLOAD(Q.data(), T.data(), Y.data(), n, qw, A, codes, leftOut, a, tt, ok, failCol);
            if (!(ok & 1))
                return 4;
            double qq = 0.0;
            for (int32_t j = 1; j <= qw; ++j)
                qq += Q[C(a, j)] * Q[C(a, j)];
            squSum[Sz(a - 1) * 6 + 3] = static_cast<float>(qq);
        }
        if (modelType == CAL_PLS2) {
            double qq = 0.0;
            NIPSCORE(U.data(), Q.data(), Y.data(), n, qw, A, a, qq);
            NIPCONV(T.data(), prev.data(), codes, leftOut, A, n, a, iter, kIterConst, cont);
            if (StopAsked())
                return kStopped;
            if (cont)
                continue;
        }
        break;
    }
    if (yPresent)
        NIPDEFL(Y.data(), T.data(), Q.data(), n, qw, A, a);
    // PLS1 without start noise: the next start is the deflated response, and the next weights'
    // sums are gathered in the deflation pass
    m_nextW = modelType == CAL_PLS1 && !(startNoise & 1) && a < m_Aeff;
    m_sums.nextU = nullptr;
    // a start from the block: X'u of the deflated X for the direction it carries
    const bool startNext = !m_nextW && m_complete && !pls && a < m_Aeff && !m_start.NextScores().empty();
    if (startNext)
        m_sums.nextU = m_start.NextScores().data();
    if (m_nextW) {
        NIPSTART(U.data(), Y.data(), n, qw, A, codes, leftOut, a + 1, startNoise);
        m_nextU.resize(Sz(n));
        for (int32_t i = 1; i <= n; ++i)
            m_nextU[Sz(i - 1)] = U[C(a + 1, i)];
        m_sums.nextU = m_nextU.data();
    }
    // loadings, deflation and the residuals' sums in one pass; a failure leaves X partly
    // deflated, and X is rebuilt before anything reads it again
    m_sumsFor = -1;
    m_ssRes = NIPLOADDEFL(P.data(), T.data(), X.data(), n, m, A, codes, leftOut, a, tt, ok, failCol, &m_sums,
                          &m_xClean);
    if (!(ok & 1))
        return 5;
    if (startNext)
        m_start.SetDeflated(m_sums.wNum);
    m_sumsFor = a;
    double ppx = 0.0;
    for (int32_t k = 1; k <= m; ++k)
        ppx += P[C(a, k)] * P[C(a, k)];
    squSum[Sz(a - 1) * 6 + 0] = static_cast<float>(tt);
    squSum[Sz(a - 1) * 6 + 2] = static_cast<float>(ppx);
    HILEV(T.data(), codes, L.data(), meanL.data(), A, n, nCal, a, tt, leftOut);
    SUMSQLOAD(W.data(), Hx.data(), A, m, a);
    SCOREMINMAX(T.data(), A, n, a, squSum[Sz(a - 1) * 6 + 4], squSum[Sz(a - 1) * 6 + 5]);
    return 0;
}

void CCalibration::FlushRowStats()
{
    if (m_rowPending < 0)
        return;
    RESVARSAMX(X.data(), resXCalSamp.data(), resXValSamp.data(), n, nCal, m, xCountSamp.data(), L.data(), A,
               codes, m_rowPending, centring, validation, calPass ? 1 : 0, leftOut);
    m_rowPending = -1;
}

void CCalibration::SilentOutput()
{
    for (int32_t c = 1; c <= m; ++c) {
        for (int32_t j = 1; j <= m; ++j)
            loadingsOut[Sz(j - 1) + Sz(c - 1) * Sz(m)] = c <= A ? static_cast<float>(P[C(c, j)]) : 0.0f;
        for (int32_t i = 1; i <= n; ++i)
            scoresOut[Sz(i - 1) + Sz(c - 1) * Sz(n)] = c <= A ? static_cast<float>(T[C(c, i)]) : 0.0f;
    }
}

int32_t CCalibration::Finalise()
{
    disableabort();
    const int32_t K = m_K;
    int32_t R = rotPCs;
    if (uncert == 1) {
        if (R == -1)
            R = *suggested > 0 ? *suggested : 1;
        setarotpcs(&R);
    }
    const int32_t Ap = A + 1, Kp = K + 1;
    if (modelType != CAL_PCA) {
        bool computable = true;
        for (int32_t b = 1; b <= K; ++b) {
            if (computable) {
                int32_t st = 0;
                BCOEF(W.data(), P.data(), Q.data(), B.data(), inv.data(), pivR.data(), pivC.data(), A, m, qw,
                      b, st);
                if (st != 0) {
                    computable = false;
                    std::fill(B.begin(), B.end(), MISSVAL());
                    std::fill(B0.begin(), B0.end(), MISSVAL());
                    BSTATCLEAR(bDiag.data(), A, 6, qw, b, K);
                    BSTATCLEAR(bDiagW.data(), A, 6, qw, b, K);
                } else {
                    BZERO(xCent.data(), yCent.data(), B.data(), B0.data(), m, qw);
                }
            }
            if (uncert == 1 && b == R)
                Bcopy = B;
            if (!Save(42, B.data(), b, qw, m, qw, m) || !Save(43, B0.data(), b, qw, 1, qw, 1))
                return m_status;
            if (computable) {
                BSTATS(B.data(), qw, m, B0.data(), bDiagW.data(), A, b);
                BBACKSCALE(xWeight.data(), yWeight.data(), B.data(), B0.data(), m, qw);
            }
            if (!Save(39, B.data(), b, qw, m, qw, m) || !Save(40, B0.data(), b, qw, 1, qw, 1))
                return m_status;
            if (computable)
                BSTATS(B.data(), qw, m, B0.data(), bDiag.data(), A, b);
        }
        for (int32_t k = 1; k <= qw; ++k) {
            const size_t off = Sz(k - 1) * 6 * Sz(A);
            if (!Save(41, bDiag.data() + off, k, A, 6, K, 6) || !Save(44, bDiagW.data() + off, k, A, 6, K, 6))
                return m_status;
        }
    }
    if (validation == VAL_CROSS && !Save(23, xSegTot.data(), 1, Ap, sw, Kp, sw))
        return m_status;
    if (!Save(11, &xTot[0], 1, Ap, 1, Kp, 1) || !Save(12, &xTot[Sz(Ap)], 1, Ap, 1, Kp, 1) ||
        !Save(19, resXCalSamp.data(), 1, Ap, n, Kp, n) || !Save(20, resXValSamp.data(), 1, Ap, n, Kp, n))
        return m_status;
    const bool valSet = validation == VAL_TESTSET || validation == VAL_CROSS;
    if (yPresent) {
        if (!Save(13, &yTot[0], 1, Ap, 1, Kp, 1) || !Save(14, &yTot[Sz(Ap)], 1, Ap, 1, Kp, 1) ||
            !Save(21, resYCalSamp.data(), 1, Ap, n, Kp, n) ||
            !Save(22, resYValSamp.data(), 1, Ap, n, Kp, n) ||
            !Save(17, resYCalVar.data(), 1, Ap, qw, Kp, qw) ||
            !Save(18, resYValVar.data(), 1, Ap, qw, Kp, qw) || !SaveDbl(29, Q.data(), 1, A, qw, K, qw) ||
            !SaveDbl(31, U.data(), 1, A, n, K, n))
            return m_status;
        if (valSet && !Save(36, yBias.data(), 1, Ap, qw, Kp, qw))
            return m_status;
        if (validation == VAL_CROSS && !Save(24, ySegTot.data(), 1, Ap, sw, Kp, sw))
            return m_status;
        if (!Save(47, rmseCal.data(), 1, A, qw, K, qw) || !Save(48, rmseVal.data(), 1, A, qw, K, qw) ||
            !SaveDbl(10, yCent.data(), 1, 1, qw, 1, qw) || !Save(6, yWeight.data(), 1, 1, qw, 1, qw))
            return m_status;
    }
    if (!Save(15, resXCalVar.data(), 1, Ap, m, Kp, m) || !Save(16, resXValVar.data(), 1, Ap, m, Kp, m) ||
        !Save(26, meanL.data(), 1, A, 1, K, 1) || !SaveDbl(27, P.data(), 1, A, m, K, m) ||
        !SaveDbl(28, W.data(), 1, A, m, K, m) || !Save(32, squSum.data(), 1, 6, A, 6, K) ||
        !SaveDbl(30, T.data(), 1, A, n, K, n) || !Save(33, L.data(), 1, A, n, K, n) ||
        !Save(34, Hx.data(), 1, A, m, K, m))
        return m_status;
    if (valSet && !Save(35, xBias.data(), 1, Ap, m, Kp, m))
        return m_status;
    if (!Save(5, xWeight.data(), 1, 1, m, 1, m) || !SaveDbl(9, xCent.data(), 1, 1, m, 1, m))
        return m_status;
    if (yPresent) {
        const size_t plane = Sz(n) * Sz(qw);
        for (int32_t b = 1; b <= K; ++b) {
            const float* p = yPredVal.data() + Sz(b - 1) * plane;
            if (!Save(46, p, b, n, qw, n, qw))
                return m_status;
            CORRPRED(p, Y0.data(), n, qw, multCorrVal.data(), b, A);
        }
        if (!Save(52, multCorrCal.data(), 1, A, qw, K, qw) || !Save(53, multCorrVal.data(), 1, A, qw, K, qw))
            return m_status;
        PREDSTATS(yPredVal.data(), extraVal.data(), n, qw, A, K, Y0.data(), m_status);
        if (m_status != 0)
            return m_status;
    }
    // the raw X: the main X itself where the rebuild would only copy it
    const bool plain = PlainRebuild();
    if (!(plain ? RebuildInPreparation() : Rebuild(-1))) {
        ReportInternalError("CALIBRAT (c)-> MAKEINTSQUCAL");
        return m_status;
    }
    m_xFrom = nullptr;
    const float* rawX = plain ? xData : X.data();
    if (!Save(1, rawX, 1, n, m, n, m))
        return m_status;
    if (m0 < m &&
        (!Save(103, centIS.data(), 1, 1, m0, 1, m0) || !Save(102, weightIS.data(), 1, 1, m0, 1, m0)))
        return m_status;
    CORRLOAD(T.data(), rawX, A, K, n, m, pcxCorr.data());
    if (!Save(49, pcxCorr.data(), 1, A, m, K, m))
        return m_status;
    if (yPresent) {
        CORRLOAD(T.data(), Y.data(), A, K, n, qw, pcyCorr.data());
        if (!Save(143, pcyCorr.data(), 1, A, qw, K, qw))
            return m_status;
    }
    if (uncert == 1) {
        if (K != A)
            return 9;
        int32_t st = 0;
        UNCERTTEST(W.data(), P.data(), Q.data(), T.data(), Bcopy.data(), SW.data(), SP.data(), SQ.data(),
                   ST.data(), SB.data(), n, m, yPresent ? q : 0, A, R, nSeg, codes, inv.data(), pivR.data(),
                   pivC.data(), st);
        if (st != 0)
            return 9;
    }
    return m_status;
}

int64_t CCalibration::SegmentBytes(bool complete) const
{
    const int64_t nn = n, mm = m, a = A, ap = A + 1, y = qw;
    int64_t bytes = 4 * nn * mm                 // X
                    + 4 * nn * y + 64 * nn      // Y, the counts, the passes' vectors of the samples
                    + 20 * a * nn + 8 * ap * nn // scores, starts and leverages; X's residuals
                    + 40 * ap * (mm + y);       // the components and sums of the variables
    if (yPresent)
        bytes += 16 * nn * y + 8 * ap * nn + 4 * nn * y * a; // fits, Y's residuals, predictions
    // the start's block of X-only components on a table without missing values
    if (complete && (modelType == CAL_PCA || modelType == CAL_PCR))
        bytes += 8 * nn * (std::min<int64_t>(48, mm) + 39);
    return bytes;
}

int32_t CCalibration::SegmentWorkers() const
{
    // the random start perturbation draws from one stream in pass order: those runs stay in order
    if (silent || validation != VAL_CROSS || nSeg < 2 || sw != nSeg || (startNoise & 1))
        return 1;
    if (PassThreads(int64_t{n} * m * nSeg) <= 1)
        return 1;
    int64_t workers = std::min<int64_t>(EngineThreads(), nSeg);
    // each segment running holds a copy of the working matrices: together at most twice the data
    // (or the floor), and never more than half the free memory
    int64_t budget = std::max<int64_t>(2 * 4 * int64_t{n} * m, kSegmentCopiesFloor);
    const long pages = sysconf(_SC_AVPHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page > 0)
        budget = std::min<int64_t>(budget, static_cast<int64_t>(pages) / 2 * page);
    const bool complete =
        std::all_of(xCountSamp.begin(), xCountSamp.end(), [this](int32_t c) { return c == m; });
    const int64_t each = SegmentBytes(complete);
    if (each > 0)
        workers = std::min<int64_t>(workers, budget / each);
    return workers > 1 ? static_cast<int32_t>(workers) : 1;
}

void CCalibration::RunSegmentCopy(int32_t s, int32_t aeff, const std::atomic<bool>* cancel,
                                  LargeFloatVector& x, SSegment& out) const
{
    if (cancel->load()) {
        out.redo = true;
        return;
    }
    std::unique_ptr<CCalibration> w;
    CPassesOnThisThread serial;
    CInternalErrorsThrow throwing;
    RecordEngineEvents(&out.log);
    try {
        w = std::make_unique<CCalibration>();
        CCalibration& c = *w;
        c.xData = xData;
        c.yData = yData;
        c.m0 = m0;
        c.m = m;
        c.q = q;
        c.n = n;
        c.limits = limits;
        c.centring = centring;
        c.modelType = modelType;
        c.validation = validation;
        c.startNoise = startNoise;
        c.nSeg = nSeg;
        c.codes = codes;
        c.A = A;
        c.xWC = xWC;
        c.yWC = yWC;
        c.xWA = xWA;
        c.xWB = xWB;
        c.yWA = yWA;
        c.yWB = yWB;
        c.warningsOn = warningsOn;
        c.silent = 0;
        c.uncert = 0; // the calling thread keeps the segment models
        c.rotPCs = rotPCs;
        c.kept = &c.m_ownKept;
        c.suggested = &c.m_ownSuggested;
        c.qw = qw;
        c.sw = sw;
        c.yPresent = yPresent;
        c.nFrozen = nFrozen;
        c.m_K = aeff;
        c.m_Aeff = aeff;
        c.leftOut = s;
        c.calPass = false;
        c.m_log = &out.log;
        c.m_cancel = cancel;
        // the helper's copy of X from its last segment, its pages in place
        c.X.swap(x);
        c.Allocate();
        c.xCountSamp = xCountSamp;
        c.yCountSamp = yCountSamp;
        // a pass rebuilds X itself from the second segment on
        if (s == 1 && !c.Rebuild(1)) {
            out.redo = true;
        } else {
            const EPass outcome = c.RunPass();
            const bool failed =
                std::any_of(out.log.events.begin(), out.log.events.end(),
                            [](const SEngineEvent& e) { return e.kind == SEngineEvent::IErr; });
            // a pass ends early only at a failed component, which the calling thread asks about
            if (outcome != EPass::Done && !(outcome == EPass::Stop && failed))
                out.redo = true;
        }
    } catch (...) {
        out.redo = true;
    }
    RecordEngineEvents(nullptr);
    if (w) {
        w->X.swap(x);
        if (!out.redo)
            w->KeepForMerge(uncert == 1, s == nSeg);
    }
    if (out.redo)
        w.reset();
    out.work = std::move(w);
}

void CCalibration::KeepForMerge(bool keepModels, bool keepY)
{
    // MergeSegment reads the validation sums and the segment's own rows; KeepSegmentModel W, P, Q
    // and T; the calling thread takes Y after the last segment
    Release(X, U, m_rowSq, prev, L, meanL, Hx, yFit, yPart, B, B0, Bcopy, inv, pivR, pivC, Y0, extraVal,
            bDiag, bDiagW, pcxCorr, pcyCorr, studRes, predDev, multCorrCal, multCorrVal, centIS, weightIS,
            resXCalSamp, resYCalSamp, resXCalVar, resYCalVar, xCountSamp, yCountSamp, m_colSq, m_nextU);
    m_start.Reset();
    m_sums = SDeflSums();
    m_iterSums = SDeflSums();
    if (!keepModels)
        Release(W, P, Q, T);
    if (!keepY)
        Release(Y);
}

CCalibration::EPass CCalibration::RunSegments(int32_t workers)
{
    std::vector<SSegment> seg(Sz(nSeg));
    SSegmentRun run;
    run.aeff = m_Aeff;
    for (SSegment& g : seg)
        g.log.lock = &g.logLock;
    // at most this many segments taken ahead of the one the calling thread waits for
    const int32_t window = 2 * workers;
    CTaskQueue queue(workers);
    // leaving early (a callback threw) ends the segments still running before the queue waits
    struct SEndOnExit {
        SSegmentRun& run;
        ~SEndOnExit() { EndSegments(run); }
    } endOnExit{run};
    // each helper takes the next segment as it comes free and keeps its copy of X for the next
    for (int32_t k = 0; k < workers; ++k)
        queue.Run([this, &seg, &run, window] {
            LargeFloatVector x;
            for (;;) {
                int32_t s = 0, aeff = 0;
                {
                    std::unique_lock<std::mutex> lock(run.guard);
                    run.advanced.wait(lock, [&] {
                        return run.cancel.load() || run.claimed >= nSeg ||
                               run.claimed < run.front - 1 + window;
                    });
                    if (run.cancel.load() || run.claimed >= nSeg)
                        return;
                    s = ++run.claimed;
                    aeff = run.aeff;
                }
                SSegment& out = seg[Sz(s - 1)];
                RunSegmentCopy(s, aeff, &run.cancel, x, out);
                std::lock_guard<std::mutex> lock(run.guard);
                out.done = true;
                run.ended.notify_all();
            }
        });
    auto stop = [&] {
        EndSegments(run);
        queue.Wait();
        return EPass::Stop;
    };
    std::vector<SEngineEvent> fresh;
    for (int32_t s = 1; s <= nSeg; ++s) {
        {
            std::lock_guard<std::mutex> lock(run.guard);
            run.front = s;
            run.aeff = m_Aeff;
        }
        run.advanced.notify_all();
        SSegment& cur = seg[Sz(s - 1)];
        leftOut = s;
        SReplay replay;
        for (;;) {
            bool done = false;
            {
                // the user's window keeps running while the segment is computed
                std::unique_lock<std::mutex> lock(run.guard);
                if (!cur.done)
                    run.ended.wait_for(lock, std::chrono::milliseconds(40));
                done = cur.done;
            }
            {
                // (once the segment is done, every event of it is in its log)
                std::lock_guard<std::mutex> lock(cur.logLock);
                fresh.assign(cur.log.events.begin() + static_cast<std::ptrdiff_t>(replay.taken),
                             cur.log.events.end());
                replay.taken = cur.log.events.size();
            }
            // the segment's status lines and iterations as they come
            if (ReplayEvents(fresh, replay) == EPass::Stop)
                return stop();
            if (done)
                break;
            Pump();
            if (StopAsked())
                return stop();
        }
        if (cur.redo) {
            // done again on this thread, with the callbacks the user has not seen yet
            EPass outcome = EPass::Done;
            {
                const CSkipShownEvents skip(static_cast<int64_t>(replay.shown));
                outcome = RunPass();
            }
            if (outcome == EPass::Stop)
                return stop();
            if (uncert == 1 && s <= sw)
                KeepSegmentModel(*this, s, A);
        } else {
            const int32_t upTo = std::min(replay.upTo, m_Aeff);
            MergeSegment(*cur.work, s, upTo);
            if (uncert == 1 && s <= sw)
                KeepSegmentModel(*cur.work, s, upTo);
            if (s == nSeg)
                Y = cur.work->Y; // as the serial passes leave it
        }
        cur.work.reset();
        cur.log.events = {};
        Pump();
    }
    queue.Wait();
    return EPass::Done;
}

bool CCalibration::StopAsked()
{
    if (silent || calPass || m_log)
        return false;
    int32_t answer = 0;
    calcheckstop(&answer);
    if (answer == 0)
        return false;
    m_status = answer;
    return true;
}

CCalibration::EPass CCalibration::ReplayEvents(const std::vector<SEngineEvent>& events, SReplay& r)
{
    for (const SEngineEvent& e : events) {
        // a pass ends after the last component of the model
        if (r.ended || e.component > m_Aeff) {
            r.ended = true;
            break;
        }
        ++r.shown;
        switch (e.kind) {
        case SEngineEvent::ValSeg:
            pumpmessages();
            calvalseg(&e.i0, &e.i1);
            break;
        case SEngineEvent::Iter:
            caliter(&e.i0);
            // as the pass on this thread asks after each iteration
            if (StopAsked())
                return EPass::Stop;
            break;
        case SEngineEvent::RunPc: {
            pumpmessages();
            int32_t answer = 0;
            calrunpc(&e.i0, &e.i1, &e.i2, &e.x, &e.y, &e.i3, &answer);
            r.upTo = e.i0;
            if (answer == 2) {
                if (e.i0 < 1) {
                    m_status = 1;
                    return EPass::Stop;
                }
                m_Aeff = e.i0;
                m_K = e.i0;
                *kept = e.i0;
                r.ended = true;
            } else if (answer != 0) {
                m_status = answer;
                return EPass::Stop;
            }
            break;
        }
        case SEngineEvent::IErr: {
            int32_t a = e.i0, code = e.i1, answer = 0, calFlag = 0, failCol = 0;
            calierr(&a, &calFlag, &code, &answer, &failCol);
            if (answer != 2 || a - 1 < 1) {
                m_status = answer == 2 ? 1 : answer;
                return EPass::Stop;
            }
            m_Aeff = a - 1;
            m_K = a - 1;
            *kept = m_K;
            r.ended = true;
            break;
        }
        }
    }
    return EPass::Done;
}

void CCalibration::MergeSegment(const CCalibration& w, int32_t s, int32_t upTo)
{
    if (upTo < 0)
        return;
    // sums over the segments: each pass adds its value once, in segment order
    auto add = [&](auto& to, const auto& from, int32_t cols) {
        for (int32_t c = 1; c <= cols; ++c)
            for (int32_t r = 0; r <= upTo; ++r)
                to[R0(r, c)] += from[R0(r, c)];
    };
    // values of the segment's own samples and its own column
    auto rows = [&](fvec& to, const fvec& from) {
        for (int32_t i = 1; i <= n; ++i)
            if (codes[i - 1] == s)
                for (int32_t r = 0; r <= upTo; ++r)
                    to[R0(r, i)] = from[R0(r, i)];
    };
    auto column = [&](fvec& to, const fvec& from) {
        if (s <= sw)
            for (int32_t r = 0; r <= upTo; ++r)
                to[R0(r, s)] = from[R0(r, s)];
    };
    add(xBias, w.xBias, m);
    add(resXValVar, w.resXValVar, m);
    add(xSegCounter, w.xSegCounter, m);
    for (size_t k = 0; k < xNoCount.size(); ++k)
        xNoCount[k] += w.xNoCount[k];
    column(xSegTot, w.xSegTot);
    rows(resXValSamp, w.resXValSamp);
    if (!yPresent)
        return;
    add(yBias, w.yBias, qw);
    add(resYValVar, w.resYValVar, qw);
    add(ySegCounter, w.ySegCounter, qw);
    for (size_t j = 0; j < yNoCount.size(); ++j)
        yNoCount[j] += w.yNoCount[j];
    column(ySegTot, w.ySegTot);
    rows(resYValSamp, w.resYValSamp);
    for (int32_t a = 1; a <= upTo; ++a) {
        for (int32_t j = 1; j <= qw; ++j)
            rmseVal[C(a, j)] += w.rmseVal[C(a, j)];
        const size_t plane = Sz(a - 1) * Sz(n) * Sz(qw);
        for (int32_t j = 0; j < qw; ++j)
            for (int32_t i = 0; i < n; ++i)
                if (codes[i] == s)
                    yPredVal[plane + Sz(i) + Sz(j) * Sz(n)] = w.yPredVal[plane + Sz(i) + Sz(j) * Sz(n)];
    }
}

void CCalibration::KeepSegmentModel(const CCalibration& src, int32_t s, int32_t upTo)
{
    // the segment's model as the pass left it: components it did not compute are zero
    auto put = [&](const dvec& from, dvec& to, int32_t cols) {
        double* d = to.data() + Sz(s - 1) * from.size();
        for (int32_t i = 1; i <= cols; ++i)
            for (int32_t a = 1; a <= A; ++a)
                d[C(a, i)] = a <= upTo ? from[C(a, i)] : 0.0;
    };
    put(src.W, SW, m);
    put(src.P, SP, m);
    if (yPresent)
        put(src.Q, SQ, qw);
    put(src.T, ST, n);
}

} // namespace

void SetCalSegmentIterationHook(CalSegmentIterationHook hook)
{
    g_segmentIterationHook.store(hook);
}

void CALIBRAT(const float* xData, const float* yData, int32_t m0, int32_t m, int32_t q, int32_t n,
              const float* warnLimits, int32_t centring, int32_t modelType, int32_t validation,
              int32_t startNoise, int32_t nSegments, const int32_t* sampCodes, int32_t nPCs, int32_t& keptPCs,
              int32_t& suggestedPCs, const int32_t* xWCodes, const float* xWA, const float* xWB,
              const int32_t* yWCodes, const float* yWA, const float* yWB, int32_t warningsOn, int32_t silent,
              float* scoresOut, float* loadingsOut, int32_t uncertTest, int32_t rotPCs, int32_t& status)
{
    CCalibration c;
    c.xData = xData;
    c.yData = yData;
    c.m0 = m0;
    c.m = m;
    c.q = q;
    c.n = n;
    c.limits = warnLimits;
    c.centring = centring;
    c.modelType = modelType;
    c.validation = validation;
    c.startNoise = startNoise;
    c.nSeg = nSegments;
    c.codes = sampCodes;
    c.A = nPCs;
    c.kept = &keptPCs;
    c.suggested = &suggestedPCs;
    c.xWC = xWCodes;
    c.xWA = xWA;
    c.xWB = xWB;
    c.yWC = yWCodes;
    c.yWA = yWA;
    c.yWB = yWB;
    c.warningsOn = warningsOn;
    c.silent = silent;
    c.scoresOut = scoresOut;
    c.loadingsOut = loadingsOut;
    c.uncert = uncertTest;
    c.rotPCs = rotPCs;
    keptPCs = nPCs;
    try {
        status = c.Run();
    } catch (const std::bad_alloc&) {
        status = 5;
    }
}
