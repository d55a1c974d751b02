/*
 * Predicts new samples with one stored model by projecting them component by component, mostly
 * inside one float work array. PREDICT checks the sizes, has PREDALLOCSIZE place the blocks, opens
 * the model and hands over to CPrediction, whose ReadModel must fill the model's blocks before Run
 * uses them. Run adds the derived columns and stores the raw data; Prediction then forms
 * residuals, scores and leverages, after them predicted values and deviations, and saves them
 * through callbacks. Matrices lie by columns and are indexed from 1 through Ix. A failed callback
 * gives status 4.
 */
#include "engine/Predict.h"

#include "base/Assert.h"
#include "engine/Callbacks.h"
#include "engine/ExtraVal.h"
#include "engine/ModelDesc.h"
#include "engine/Regression.h"
#include "kernels/ColumnStats.h"
#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

bool PREDALLOCSIZE(int32_t n, int32_t m0, int32_t m, const uint8_t* image, int32_t* desc, int64_t* starts,
                   int64_t& len)
{
    if (m < m0)
        ReportInternalError("PREDALLOCSIZE");
    // CLASSINIT must run before the next lines: the number of responses q and of components A are
    // read from the desc it fills.
    CLASSINIT(n, m, 1, image, 1, desc);
    const int64_t q = std::max(desc[32], 0), A = std::max(desc[28], 0), N = std::max(n, 0),
                  M = std::max(m, 0), M0 = std::max(m0, 0);
    // every factor is below 2^31 + 1, so no product of two overflows; the larger ones are checked
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // Tests by division before multiplying, because a signed overflow would already be undefined
    // behaviour. A failure only clears ok, so the layout below still runs to its end and the
    // result is refused afterwards.
    auto mul = [&](int64_t a, int64_t b, bool& ok) -> int64_t {
        if (a != 0 && b > kMax / a) {
            ok = false;
            return 0;
        }
        return a * b;
    };
    bool ok = true;
    const int64_t big = mul((A + 1) * N, M, ok), stats = mul(q * A, 9, ok);
    // Pairs of block number and length in floats. The order here is the order in memory, not that
    // of the block numbers: blocks 24, 44 and 45 lie between 11 and 22. A length must agree with
    // the leading dimension its users pass to Ix, such as 6 for block 3 and A + 1 for blocks 8, 9
    // and 18.
    const struct {
        int32_t pos;
        int64_t length;
    } layout[] = {
        {1, M},      {2, q},           {3, 6 * A},       {4, A * M}, {5, A * M},  {6, q * A},
        {7, A + 1},  {8, (A + 1) * M}, {9, q * (A + 1)}, {10, M},    {11, q},     {24, A},
        {44, M0},    {45, M0},         {22, M},          {21, N},    {23, A + 1}, {12, q * N},
        {13, q * N}, {14, q * N},      {15, A * N},      {16, big},  {17, A + 1}, {18, (A + 1) * N},
        {19, A * N}, {20, stats},
    };
    // Positions without a block keep start 0, which is no valid start; Blk may be called only for
    // positions named in the layout.
    std::fill(starts, starts + kPredBlocks, int64_t{0});
    // Starts count from 1. With M = 3, q = 1 and A = 2, block 1 starts at 1, block 2 at 4, block 3
    // at 5 and, after its 12 floats, block 4 at 17.
    int64_t next = 1;
    for (const auto& b : layout) {
        starts[b.pos - 1] = next;
        if (b.length > kMax - next)
            ok = false;
        else
            next += b.length;
    }
    // The limit is the smaller of what a vector can hold and what pointer differences can span,
    // counted in floats.
    const int64_t maxFloats = static_cast<int64_t>(
        std::min<uint64_t>(std::vector<float>().max_size(), PTRDIFF_MAX / sizeof(float)));
    if (!ok || next - 1 > maxFloats) {
        len = -1;
        return false;
    }
    len = next - 1;
    return true;
}

namespace {

// Offset of row r and column c, both from 1, in a matrix stored by columns with ld rows: Ix(2, 3,
// 5) is 1 + 2 * 5 = 11. The product is formed in size_t, since the residual blocks can pass the
// 32-bit range.
inline size_t Ix(int32_t r, int32_t c, int32_t ld)
{
    return static_cast<size_t>(r - 1) + static_cast<size_t>(c - 1) * static_cast<size_t>(ld);
}
// Only the lowest bit of a flag counts, the same test that is applied to hasRef.
inline bool Ok(int32_t f)
{
    return (f & 1) != 0;
}

/// The prediction run over one work array laid out by PREDALLOCSIZE.
class CPrediction {
public:
    // Keeps references to the work array, desc and starts, so these must outlive the object.
    // Negative q and A become 0 exactly as in PREDALLOCSIZE; otherwise the loops would not match
    // the block lengths.
    CPrediction(std::vector<float>& work, const int32_t* desc, const int64_t* starts, int32_t n, int32_t m0,
                int32_t m)
        : m_work(work), m_desc(desc), m_starts(starts), n(n), m0(m0), m(m), q(std::max(desc[32], 0)),
          A(std::max(desc[28], 0))
    {}

    float* Blk(int32_t pos) { return m_work.data() + static_cast<size_t>(m_starts[pos - 1] - 1); }

    /// The loadrm calls of the model; false on the first failure (code set).
    bool ReadModel(int32_t& code)
    {
        struct Read {
            int32_t id, pos, r1, r2, c1, c2;
        };
        // Each entry names the matrix id, the block that receives it and its row and column range.
        // Rows that begin at 0 include the state without components: with A = 2 the range 0 .. 2
        // gives three rows, which fills the A + 1 rows of block 8.
        std::vector<Read> reads = {{5, 1, 1, 1, 1, m},   {6, 2, 1, 1, 1, q},  {9, 10, 1, 1, 1, m},
                                   {10, 11, 1, 1, 1, q}, {28, 4, 1, A, 1, m}, {27, 5, 1, A, 1, m},
                                   {29, 6, 1, A, 1, q},  {32, 3, 1, 6, 1, A}, {16, 8, 0, A, 1, m},
                                   {18, 9, 0, A, 1, q},  {12, 7, 0, A, 1, 1}, {26, 24, 1, A, 1, 1}};
        // The two lists for the appended columns are loaded only when there are such columns; with
        // m0 equal to m their blocks stay at the zeros PREDICT assigned.
        if (m0 < m) {
            reads.push_back({103, 45, 1, 1, 1, m0});
            reads.push_back({102, 44, 1, 1, 1, m0});
        }
        for (const Read& rd : reads) {
            // Copies, because loadrm takes its arguments by address and the table entry is const.
            int32_t id = rd.id, plane = 1, r1 = rd.r1, r2 = rd.r2, c1 = rd.c1, c2 = rd.c2;
            int32_t rows = r2 - r1 + 1, cols = c2 - c1 + 1;
            // An empty range, for instance with q = 0, is skipped rather than asked of the
            // callback.
            if (rows < 1 || cols < 1)
                continue;
            loadrm(&id, Blk(rd.pos), &plane, &rows, &cols, &r1, &r2, &c1, &c2, &code);
            if (code != 0)
                return false;
        }
        return true;
    }

    /// Appends the interaction and square columns, stores xRaw, projects and stores. Returns the
    /// prediction status (0, 4 or 5).
    int32_t Run(float* x, const float* yRef, int32_t hasRef, const float* limits, int32_t warn, int32_t& code)
    {
        if (A <= 0) {
            // Without components nothing can be projected or stored.
            ReportInternalError("DOPREDICT 1");
            code = 101;
            return 4;
        }
        {
            // The copy lives only in this scope, so its n x m floats are given back before the
            // projection starts.
            std::vector<float> scratch;
            try {
                scratch.assign(static_cast<size_t>(n) * static_cast<size_t>(m), 0.0f);
            } catch (const std::bad_alloc&) {
                return 5;
            }
            // Only the m0 main columns come from x; the columns behind them start as zeros and are
            // the ones to be filled next.
            std::memcpy(scratch.data(), x, sizeof(float) * static_cast<size_t>(n) * static_cast<size_t>(m0));
            int32_t rc = 0;
            makeintsqupred(scratch.data(), &n, &m0, &m, Blk(45), Blk(44), &rc);
            if (rc != 0)
                ReportInternalError("DOPREDICT 3");
            if (!Save(1, scratch.data(), 1, n, m, n, m, code))
                return 4;
        }
        // Now the same columns are appended to x itself, which must therefore have room for m
        // columns although the caller filled only m0.
        int32_t rc = 0;
        makeintsqupred(x, &n, &m0, &m, Blk(45), Blk(44), &rc);
        if (rc != 0)
            ReportInternalError("DOPREDICT 4");
        return Prediction(x, yRef, hasRef, limits, warn, code);
    }

    bool Save(int32_t id, const float* data, int32_t plane, int32_t ldr, int32_t ldc, int32_t rows,
              int32_t cols, int32_t& code)
    {
        saverm(&id, data, &plane, &ldr, &ldc, &rows, &cols, &code);
        return code == 0;
    }

private:
    int32_t Prediction(const float* x, const float* yRef, int32_t hasRef, const float* limits, int32_t warn,
                       int32_t& code);
    bool Warnings(int32_t a, const float* limits, int32_t& code);

    std::vector<float>& m_work;
    const int32_t* m_desc;
    const int64_t* m_starts;
    int32_t n, m0, m, q, A;
    float m_invI0 = 0.0f;
};

int32_t CPrediction::Prediction(const float* x, const float* yRef, int32_t hasRef, const float* limits,
                                int32_t warn, int32_t& code)
{
    const float* xw = Blk(1);
    const float* yw = Blk(2);
    const float* squ = Blk(3);
    const float* Wax = Blk(4);
    const float* Pax = Blk(5);
    const float* Qay = Blk(6);
    const float* xValTot = Blk(7);
    const float* yValVar = Blk(9);
    const float* xc = Blk(10);
    const float* yc = Blk(11);
    float* yhat = Blk(12);
    float* part = Blk(13);
    float* dev = Blk(14);
    float* T = Blk(15);
    float* E = Blk(16);
    float* meanS = Blk(17);
    float* S = Blk(18);
    float* H = Blk(19);
    float* stats = Blk(20);
    // the counts (blocks 21 to 23 of the layout) are kept as integers of their own
    std::vector<int32_t> missSampV(static_cast<size_t>(n)), missVarV(static_cast<size_t>(m)),
        countedV(static_cast<size_t>(A + 1));
    int32_t* missSamp = missSampV.data();
    int32_t* missVar = missVarV.data();
    int32_t* counted = countedV.data();
    const size_t blockE = static_cast<size_t>(n) * static_cast<size_t>(m);
    const int32_t Ap = A + 1;

    // The sample count behind the leverage and deviation formulas; when desc[30] is 2 it is
    // reduced by desc[24]. A failed division leaves the term 1 / I0 at 0.
    int32_t I0 = m_desc[29];
    if (m_desc[30] == 2)
        I0 -= m_desc[24];
    int32_t ok = 0;
    m_invI0 = SAFEDIVIDE(1.0f, static_cast<float>(I0), ok);
    if (!Ok(ok))
        m_invI0 = 0.0f;

    setprogtext("Performing Prediction...");
    std::fill(missVar, missVar + m, 0);
    std::fill(counted, counted + Ap, 0);
    std::vector<double> sums(static_cast<size_t>(Ap), 0.0);
    for (int32_t i = 1; i <= n; ++i) {
        float f = 0.25f * static_cast<float>(i) / static_cast<float>(n);
        setprogpercent(&f);
        int32_t miss = 0;
        float* E0 = E;
        for (int32_t k = 1; k <= m; ++k) {
            float v = x[Ix(i, k, n)];
            if (ISMISS(v)) {
                ++miss;
                ++missVar[k - 1];
                E0[Ix(i, k, n)] = MISSVAL();
            } else {
                // Weighted first, then centred, so the centre is in weighted units: v = 10, weight
                // 0.5 and centre 3 give 2. A missing value stays missing in the residuals of all
                // components.
                E0[Ix(i, k, n)] = v * xw[k - 1] - xc[k - 1];
            }
        }
        missSamp[i - 1] = miss;
        // Residual variance of sample i after a components, divided by the values present less the
        // components used. With m = 5 and one missing value, a = 2 divides by 2, while a = 4
        // leaves 0 and gives the missing value instead.
        auto resVar = [&](const float* Ea, int32_t a) {
            const int32_t d = m - miss - a;
            if (d < 1)
                return MISSVAL();
            double s = 0.0;
            for (int32_t k = 1; k <= m; ++k) {
                float e = Ea[Ix(i, k, n)];
                if (!ISMISS(e))
                    s += static_cast<double>(e) * e;
            }
            return static_cast<float>(s / d);
        };
        // Stores the variance in row a + 1, as row 1 belongs to a = 0, and lets only known values
        // into the mean, which is why each component count has its own counter.
        auto addSum = [&](int32_t a, float s) {
            S[Ix(a + 1, i, Ap)] = s;
            if (!ISMISS(s)) {
                sums[static_cast<size_t>(a)] += s;
                ++counted[a];
            }
        };
        addSum(0, resVar(E0, 0));
        for (int32_t a = 1; a <= A; ++a) {
            // The score is taken from the residuals left by the previous component, not from the
            // original data, so the components must be run in ascending order.
            const float* Eprev = E + blockE * static_cast<size_t>(a - 1);
            float* Ea = E + blockE * static_cast<size_t>(a);
            double t = 0.0;
            for (int32_t k = 1; k <= m; ++k) {
                float e = Eprev[Ix(i, k, n)];
                if (!ISMISS(e))
                    t += static_cast<double>(e) * Wax[Ix(a, k, A)];
            }
            // The rounded score is both stored and used to deflate, so the saved scores and
            // residuals belong together.
            const float tf = static_cast<float>(t);
            T[Ix(a, i, A)] = tf;
            for (int32_t k = 1; k <= m; ++k) {
                float e = Eprev[Ix(i, k, n)];
                Ea[Ix(i, k, n)] = ISMISS(e) ? MISSVAL() : e - tf * Pax[Ix(a, k, A)];
            }
            addSum(a, resVar(Ea, a));
            float h = SAFEDIVIDE(tf * tf, squ[Ix(1, a, 6)], ok);
            if (!Ok(ok))
                h = 0.0f;
            // Leverage accumulates over components, starting from 1 / I0. With 1 / I0 = 0.1 and
            // terms 0.2 and 0.05 the column holds 0.3 and 0.35. A term whose division fails adds
            // 0.
            H[Ix(a, i, A)] = h + (a == 1 ? m_invI0 : H[Ix(a - 1, i, A)]);
        }
    }
    for (int32_t a = 0; a <= A; ++a) {
        float mean =
            SAFEDIVIDE(static_cast<float>(sums[static_cast<size_t>(a)]), static_cast<float>(counted[a]), ok);
        meanS[a] = Ok(ok) ? mean : MISSVAL();
    }

    // predicted values and their deviations
    std::fill(part, part + static_cast<size_t>(q) * n, 0.0f);
    // Preset to missing, so entries that EXTRAVAL does not fill are stored as missing and not as
    // zero.
    for (size_t i = 0; i < static_cast<size_t>(q) * A * 9; ++i)
        stats[i] = MISSVAL();
    for (int32_t a = 1; a <= A; ++a) {
        // The array part is cleared once before this loop and handed to every call, so what one
        // component leaves there is present for the next; clearing it here would lose that.
        YFITPRED(yhat, part, n, q, yc, yw, Qay, T, a, A, A);
        const float totA = xValTot[a];
        for (int32_t i = 1; i <= n; ++i) {
            // The ratio r compares the sample's residual variance with the model's total for the
            // same a. If either is missing r stays 0 and the deviation is still formed; only a
            // failed division makes it missing for all responses.
            const float s = S[Ix(a + 1, i, Ap)];
            float r = 0.0f;
            bool valid = true;
            if (!ISMISS(s) && !ISMISS(totA)) {
                r = SAFEDIVIDE(s, totA, ok);
                valid = Ok(ok);
            }
            float f = 0.0f;
            // With r = 1, leverage 0.35 and 1 / I0 = 0.1 this is the root of 0.5 * 1.45, about
            // 0.851. The maximum with 0 keeps a negative sum out of the root.
            if (valid)
                f = std::sqrt(std::max(0.0f, 0.5f * (r + H[Ix(a, i, A)] + m_invI0)));
            for (int32_t j = 1; j <= q; ++j) {
                float& d = dev[Ix(i, j, n)];
                d = MISSVAL();
                const float v = yValVar[Ix(a + 1, j, Ap)];
                if (!valid || ISMISS(v))
                    continue;
                float dv = SAFEDIVIDE(std::sqrt(std::max(0.0f, v)) * f, yw[j - 1], ok);
                if (!Ok(ok))
                    continue;
                // The 2 here cancels the 0.5 above, leaving the factor 1 - (a + 1) / I0 under the
                // root: for a = 3 and I0 = 20 the value is multiplied by the root of 1.6. At a + 1
                // >= I0 the factor would be zero or negative, so it is left out.
                if (a + 1 < I0)
                    dv *= std::sqrt(2.0f * (1.0f - static_cast<float>(a + 1) / static_cast<float>(I0)));
                d = dv;
            }
        }
        if (!Save(86, yhat, a, n, q, n, q, code) || !Save(87, dev, a, n, q, n, q, code))
            return 4;
        // Each response has its own A x 9 section of stats, and the call for component a is given
        // the whole section. The references are read with n rows per column.
        if (hasRef & 1)
            for (int32_t j = 1; j <= q; ++j)
                EXTRAVAL(yRef + Ix(1, j, n), yhat + Ix(1, j, n), n,
                         stats + static_cast<size_t>(j - 1) * A * 9, A, a, 1);
        float f = 0.25f + 0.25f * static_cast<float>(a) / static_cast<float>(A);
        setprogpercent(&f);
    }

    // residuals and warnings per component count
    setprogtext("Saving results...");
    for (int32_t a = 0; a <= A; ++a) {
        if (!Save(37, E + blockE * static_cast<size_t>(a), a, n, m, n, m, code))
            return 4;
        if (warn == 1 && !Warnings(a, limits, code))
            return 4;
        float f = 0.5f + 0.46f * static_cast<float>(a + 1) / static_cast<float>(Ap);
        setprogpercent(&f);
    }

    // PREDSAVE
    if (!Save(12, meanS, 1, Ap, 1, Ap, 1, code) || !Save(20, S, 1, Ap, n, Ap, n, code) ||
        !Save(30, T, 1, A, n, A, n, code) || !Save(33, H, 1, A, n, A, n, code))
        return 4;
    float f = 0.98f;
    setprogpercent(&f);
    if (hasRef & 1)
        for (int32_t j = 1; j <= q; ++j)
            if (!Save(90, stats + static_cast<size_t>(j - 1) * A * 9, j, A, 9, A, 9, code))
                return 4;
    f = 0.99f;
    setprogpercent(&f);
    return 0;
}

// Compares the results for one component count with the limits and returns false as soon as a
// callback fails. It reads S, H and E, so it runs only after the first pass. The array limits must
// reach at least index 13.
bool CPrediction::Warnings(int32_t a, const float* limits, int32_t& code)
{
    const float* xValTot = Blk(7);
    const float* xValVar = Blk(8);
    const float* hiMean = Blk(24);
    const float* S = Blk(18);
    const float* H = Blk(19);
    const float* Ea = Blk(16) + static_cast<size_t>(n) * static_cast<size_t>(m) * static_cast<size_t>(a);
    const int32_t Ap = A + 1;
    int32_t counter = 0;
    // A sample, variable or response that does not apply is passed as -1. The counter is shared by
    // the warnings of one call and starts again at 0 for the next a.
    auto issue = [&](int32_t number, float value, int32_t sample, int32_t xVar) {
        float limit = -1.0f;
        int32_t yVar = -1, extra = a;
        issueow(&number, &value, &limit, &sample, &xVar, &yVar, &extra, &counter, &code);
        return code == 0;
    };
    int32_t ok = 0;
    for (int32_t i = 1; i <= n; ++i) {
        // Without components there is no leverage, as H has no row for a = 0.
        if (a >= 1) {
            const float h = H[Ix(a, i, A)], mean = hiMean[a - 1];
            if (!ISMISS(h) && !ISMISS(mean)) {
                float ratio = SAFEDIVIDE(h, mean, ok);
                if (Ok(ok) && ratio > limits[0] && !issue(100, ratio, i, -1))
                    return false;
            }
        }
        const float s = S[Ix(a + 1, i, Ap)], tot = xValTot[a];
        if (!ISMISS(s) && !ISMISS(tot)) {
            float ratio = SAFEDIVIDE(s, tot, ok);
            if (Ok(ok) && ratio >= 0.0f) {
                float root = std::sqrt(ratio);
                if (root > limits[8] && !issue(122, root, i, -1))
                    return false;
            }
        }
        if (m < 2)
            continue;
        for (int32_t k = 1; k <= m; ++k) {
            // The residual is measured against the root of the variable's variance for the same a,
            // so a missing or negative variance has to be skipped before the root.
            const float e = Ea[Ix(i, k, n)], v = xValVar[Ix(a + 1, k, Ap)];
            if (ISMISS(e) || ISMISS(v) || v < 0.0f)
                continue;
            float ratio = SAFEDIVIDE(std::fabs(e), std::sqrt(v), ok);
            if (Ok(ok) && ratio > limits[13] && !issue(131, ratio, i, k))
                return false;
        }
    }
    // The explained variance is tested once in the run, at three components; it concerns the model
    // as a whole, hence no sample or variable number.
    if (a == 3) {
        std::vector<float> expl(static_cast<size_t>(a + 1));
        CALCEXPLVAR(xValTot, expl.data(), a, 1);
        const float e3 = expl[3];
        if (!ISMISS(e3) && e3 < limits[5] && !issue(153, e3, -1, -1))
            return false;
    }
    return true;
}

} // namespace

// The order of the checks decides what the caller sees: wrong sizes or a wrong model give status 4
// even when the work array would not fit either, because fits is tested after them.
void PREDICT(const float* X, const float* yRef, int32_t n, int32_t m0, int32_t m, int32_t r,
             const uint8_t* image, int32_t hasRef, const float* limits, int32_t warn, int32_t& status,
             int32_t& code)
{
    status = 0;
    code = 0;
    // Copying m0 columns into arrays of m columns needs m >= m0; no sample gives nothing to store.
    if (m < m0 || m0 < 0 || n < 1) {
        ReportInternalError("PREDICT");
        status = 4;
        code = 101;
        return;
    }
    int32_t desc[kModelDescLen] = {};
    int64_t starts[kPredBlocks] = {};
    int64_t len = 0;
    const bool fits = PREDALLOCSIZE(n, m0, m, image, desc, starts, len);
    int32_t q = 0;
    CHECKPREDPAR(q, r, hasRef, desc);
    // References are read per response of the model; the model's matrices have m columns
    // (CLASSINIT has reported a model of another width).
    if (((hasRef & 1) && r < q) || OpenModelTable().models[0].usedX != m) {
        status = 4;
        code = 101;
        return;
    }
    // The interaction and square columns follow the model's main variables: X must hold them all.
    if (OpenModelTable().usedMainX != m0) {
        ReportInternalError("PREDICT");
        status = 4;
        code = 101;
        return;
    }
    if (!fits) {
        status = 5;
        return;
    }
    // All three arrays are allocated before modopen, so running out of memory here returns without
    // a model to close.
    std::vector<float> work, x, refs;
    try {
        work.assign(static_cast<size_t>(len), 0.0f);
        x.assign(static_cast<size_t>(n) * static_cast<size_t>(m), 0.0f);
        if ((hasRef & 1) && yRef)
            refs.assign(yRef, yRef + static_cast<size_t>(n) * static_cast<size_t>(r));
    } catch (const std::bad_alloc&) {
        status = 5;
        return;
    }
    // A value that is not a finite number is taken as missing.
    NonFiniteToMissing(refs.data(), refs.size());
    int32_t one = 1;
    modopen(&one, &code);
    if (code != 0) {
        status = 4;
        return;
    }
    CPrediction p(work, desc, starts, n, m0, m);
    if (!p.ReadModel(code)) {
        status = 4;
    } else {
        // X is copied because the run needs m columns and replaces values that are not finite; the
        // caller's array stays unchanged.
        std::memcpy(x.data(), X, sizeof(float) * static_cast<size_t>(n) * static_cast<size_t>(m0));
        NonFiniteToMissing(x.data(), static_cast<size_t>(n) * static_cast<size_t>(m0));
        status = p.Run(x.data(), refs.data(), hasRef, limits, warn, code);
    }
    // Reached after a failed read as well as after a run, so a model that was opened here is
    // closed on both paths.
    modclose();
}
