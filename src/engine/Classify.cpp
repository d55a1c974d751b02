/*
 * Projects new samples, and the calibration samples of every class model, onto every class model
 * and turns the residuals into distances, memberships and variable statistics. CLASSIFY checks the
 * sizes, then runs Read, Calc and Save of one CClassification in that order, because each works on
 * arrays filled before it. Calc walks the sets (0 for the new samples, then one per model) and
 * calls Project and Distances in pairs, which hand over through proj, setRows and flags. Matrices
 * are column-major with indices from 1.
 */
#include "engine/Classify.h"

#include "base/Assert.h"
#include "engine/Callbacks.h"
#include "engine/ModelDesc.h"
#include "kernels/Distributions.h"
#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Offset of row r and column c, both from 1, in a matrix with ld rows. With ld 4, row 2 of column
// 3 is 1 + 2 * 4 = 9. The product is taken in size_t, so a large matrix does not overflow int32_t.
inline size_t Ix(int32_t r, int32_t c, int32_t ld)
{
    return static_cast<size_t>(r - 1) + static_cast<size_t>(c - 1) * static_cast<size_t>(ld);
}
// Tests the lowest bit of the flag SAFEDIVIDE leaves; without it the callers use their own
// fallback instead of the quotient.
inline bool Ok(int32_t f)
{
    return (f & 1) != 0;
}

/// One class model as read from its result.
struct SClassModel {
    // Read raises a negative A or N to 0, so both can serve as array sizes.
    int32_t A = 0, N = 0, test = 0, valid = 0, centring = 0, centred = 0;
    std::vector<int32_t> flags; ///< calibration flags of its used samples
    float resXValTot = 0.0f;    ///< at A components
    // P and W are A x m with the component as row, xRaw is N x m. cent and wt belong to the m0
    // main variables and serve the interaction and square columns.
    std::vector<float> calSamp, calVar0, calVarA, xw, xc, P, W, squ, xRaw, cent, wt;
};

/// One set of samples projected on one model.
struct SProjection {
    // Row 1 is the variance before the first component, so row A + 1 exists even for a model
    // without components.
    std::vector<float> s;    ///< (A + 1) x N: residual variances, row a + 1
    std::vector<float> t, h; ///< A x N
    std::vector<float> E;    ///< N x m residuals after A components
    // Missing values per sample and per variable, counted over the samples that take part.
    std::vector<int32_t> miss, missVar;
    // Samples left out by their flag or because they have no value at all.
    int32_t skipped = 0;
};

class CClassification {
public:
    CClassification(int32_t n, int32_t m0, int32_t m, int32_t M) : n(n), m0(m0), m(m), M(M) {}

    bool Read(int32_t& code);
    bool Calc(const float* X, int32_t& code);
    bool Save(int32_t& code);

private:
    bool Store(int32_t id, const float* data, int32_t plane, int32_t ldr, int32_t ldc, int32_t rows,
               int32_t cols, int32_t& code)
    {
        saverm(&id, data, &plane, &ldr, &ldc, &rows, &cols, &code);
        return code == 0;
    }
    bool Load(int32_t id, float* buf, int32_t r1, int32_t r2, int32_t c1, int32_t c2, int32_t& code)
    {
        int32_t plane = 1, rows = r2 - r1 + 1, cols = c2 - c1 + 1;
        // An empty range counts as success and leaves the buffer at its preset values. A model
        // with A = 0 relies on this: rows 1 to 0 of P and W are not asked for.
        if (rows < 1 || cols < 1)
            return true;
        loadrm(&id, buf, &plane, &rows, &cols, &r1, &r2, &c1, &c2, &code);
        return code == 0;
    }
    // Projects set c on model k. For c > 0, k must rise from 1, since the set's raw data are
    // copied into work at k = 1 and reused for the later models. For c = 0 the caller refills the
    // main columns before each call.
    bool Project(int32_t c, int32_t k, int32_t& code);
    // Must directly follow Project for the same c and k, whose results it reads.
    void Distances(int32_t c, int32_t k);
    // Residual variance of variable j when set c is projected on model k. c starts at 1 here: the
    // new samples have no such matrix.
    float& P(int32_t c, int32_t k, int32_t j) { return m_P[static_cast<size_t>(c - 1)][Ix(k, j, M)]; }

    int32_t n, m0, m, M;
    std::vector<SClassModel> models;
    std::vector<float> work;    ///< the working copy of the set being projected (rows x m)
    std::vector<int32_t> flags; ///< of the set being projected
    int32_t setRows = 0;
    SProjection proj;
    std::vector<float> siNew;              ///< M x n
    std::vector<std::vector<float>> siCal; ///< per model c: M x N_c
    std::vector<std::vector<float>> m_P;   ///< per model c: M x m
    std::vector<float> levNew;             ///< n x M, leverage at A_k
    // Filled by Calc and sent by Save. members is n x M with one plane per significance level,
    // discr is M x m with one plane per model.
    std::vector<float> s0, members, siS0, modelPower, discr, modDist;
};

// Opens the models one at a time, because the load callbacks work on whichever model is current.
bool CClassification::Read(int32_t& code)
{
    const SOpenModelTable& table = OpenModelTable();
    models.resize(static_cast<size_t>(M));
    for (int32_t k = 1; k <= M; ++k) {
        const SOpenModel& e = table.models[static_cast<size_t>(k - 1)];
        SClassModel& md = models[static_cast<size_t>(k - 1)];
        md.A = std::max(e.pcsUsed, 0);
        md.N = std::max(e.usedSamples, 0);
        md.test = e.testSamples;
        md.valid = e.validation;
        md.centring = e.centring;
        md.centred = e.centred;
        const int32_t A = md.A, N = md.N;
        md.flags.assign(static_cast<size_t>(N), 1);
        md.calSamp.assign(static_cast<size_t>(N), 0.0f);
        md.calVar0.assign(static_cast<size_t>(m), 0.0f);
        md.calVarA.assign(static_cast<size_t>(m), 0.0f);
        md.xw.assign(static_cast<size_t>(m), 1.0f);
        md.xc.assign(static_cast<size_t>(m), 0.0f);
        md.P.assign(static_cast<size_t>(A) * m, 0.0f);
        md.W.assign(static_cast<size_t>(A) * m, 0.0f);
        md.squ.assign(static_cast<size_t>(std::max(A, 1)), 0.0f);
        md.xRaw.assign(static_cast<size_t>(N) * m, 0.0f);
        md.cent.assign(static_cast<size_t>(std::max(m0, 1)), 0.0f);
        md.wt.assign(static_cast<size_t>(std::max(m0, 1)), 1.0f);

        int32_t kk = k;
        modopen(&kk, &code);
        if (code != 0)
            return false;
        // Once modopen has succeeded, a failed step must still release the model. modclose has no
        // status argument, so code keeps the status of the step that failed.
        auto fail = [&] {
            modclose();
            return false;
        };
        std::vector<int32_t> codes(static_cast<size_t>(N));
        getsampcode(codes.data(), &N, &code);
        if (code != 0)
            return fail();
        for (int32_t i = 0; i < N; ++i) {
            const int32_t sc = codes[static_cast<size_t>(i)];
            // Code 0 leaves a sample out. Code -1 does so only when the model's validation is 2;
            // with another validation it gives flag 1.
            md.flags[static_cast<size_t>(i)] = (sc == 0 || (sc == -1 && md.valid == 2)) ? 0 : 1;
        }
        // The residual matrices count components from 0: row 0 is the state before the first
        // component, row A the one after the last. The chain stops at the first failed load.
        if (!Load(12, &md.resXValTot, A, A, 1, 1, code) || !Load(19, md.calSamp.data(), A, A, 1, N, code) ||
            !Load(15, md.calVar0.data(), 0, 0, 1, m, code) ||
            !Load(15, md.calVarA.data(), A, A, 1, m, code) || !Load(5, md.xw.data(), 1, 1, 1, m, code) ||
            !Load(9, md.xc.data(), 1, 1, 1, m, code) || !Load(27, md.P.data(), 1, A, 1, m, code) ||
            !Load(28, md.W.data(), 1, A, 1, m, code) || !Load(32, md.squ.data(), 1, 1, 1, A, code) ||
            !Load(1, md.xRaw.data(), 1, N, 1, m, code))
            return fail();
        // Without interaction and square columns there is nothing to fetch, and cent and wt keep
        // their presets 0 and 1.
        if (m0 < m &&
            (!Load(103, md.cent.data(), 1, 1, 1, m0, code) || !Load(102, md.wt.data(), 1, 1, 1, m0, code)))
            return fail();
        modclose();
        OpenModelTable().models[static_cast<size_t>(k - 1)].resXValTot = md.resXValTot;
    }
    return true;
}

bool CClassification::Project(int32_t c, int32_t k, int32_t& code)
{
    const SClassModel& md = models[static_cast<size_t>(k - 1)];
    int32_t rc = 0;
    if (c == 0) {
        setRows = n;
        flags.assign(static_cast<size_t>(n), 1);
        // The extra columns depend on the centres and weights of model k, so they are rebuilt for
        // each model. A failure goes to the internal-error report, not into code.
        makeintsqupred(work.data(), &n, &m0, &m, md.cent.data(), md.wt.data(), &rc);
        if (rc != 0)
            ReportInternalError("CLASSPROJECT 1");
        if (!Store(1, work.data(), 1, n, m, n, m, code))
            return false;
    } else if (k == 1) {
        const SClassModel& own = models[static_cast<size_t>(c - 1)];
        setRows = own.N;
        flags = own.flags;
        std::copy(own.xRaw.begin(), own.xRaw.end(), work.begin());
    }
    makeintsqupred(work.data(), &setRows, &m0, &m, md.cent.data(), md.wt.data(), &rc);
    if (rc != 0)
        ReportInternalError("CLASSPROJECT 3");

    const int32_t R = setRows, A = md.A, Ap = A + 1;
    std::vector<int32_t> f = flags;
    int32_t zero = 0;
    for (int32_t v : f)
        if (v == 0)
            ++zero;
    const int32_t I0 = md.N - zero;
    int32_t ok = 0;
    // The constant part of each leverage, added once with the first component; 0 when the division
    // fails.
    float invI0 = SAFEDIVIDE(1.0f, static_cast<float>(I0), ok);
    if (!Ok(ok))
        invI0 = 0.0f;

    // Everything starts as missing, so samples skipped below end up with missing distances without
    // further handling. max(A, 1) keeps t and h from being empty for a model without components.
    proj.s.assign(static_cast<size_t>(Ap) * R, MISSVAL());
    proj.t.assign(static_cast<size_t>(std::max(A, 1)) * R, MISSVAL());
    proj.h.assign(static_cast<size_t>(std::max(A, 1)) * R, MISSVAL());
    proj.E.assign(static_cast<size_t>(R) * m, MISSVAL());
    proj.miss.assign(static_cast<size_t>(R), 0);
    proj.missVar.assign(static_cast<size_t>(m), 0);
    proj.skipped = 0;
    for (int32_t i = 1; i <= R; ++i) {
        if (!f[static_cast<size_t>(i - 1)])
            continue;
        int32_t miss = 0;
        for (int32_t j = 1; j <= m; ++j)
            if (ISMISS(work[Ix(i, j, R)]))
                ++miss;
        // A row with nothing but missing values is treated as left out. The test comes before the
        // count per variable, so such a row does not enter missVar.
        if (miss == m) {
            f[static_cast<size_t>(i - 1)] = 0;
            continue;
        }
        proj.miss[static_cast<size_t>(i - 1)] = miss;
        for (int32_t j = 1; j <= m; ++j)
            if (ISMISS(work[Ix(i, j, R)]))
                ++proj.missVar[static_cast<size_t>(j - 1)];
    }
    std::vector<float> e(static_cast<size_t>(m));
    for (int32_t i = 1; i <= R; ++i) {
        if (!f[static_cast<size_t>(i - 1)]) {
            ++proj.skipped;
            continue;
        }
        const int32_t miss = proj.miss[static_cast<size_t>(i - 1)];
        // Mean square of the present residuals over the degrees of freedom left. With m = 10, 2
        // missing values and a = 3 the divisor is 10 - 2 - 3 = 5; below 1 the variance is missing.
        auto resVar = [&](int32_t a) {
            const int32_t d = m - miss - a;
            if (d < 1)
                return MISSVAL();
            double s = 0.0;
            for (float v : e)
                if (!ISMISS(v))
                    s += static_cast<double>(v) * v;
            return static_cast<float>(s / d);
        };
        // The weight is applied before the centre is taken off, so xc is in weighted units.
        for (int32_t j = 1; j <= m; ++j) {
            const float x = work[Ix(i, j, R)];
            e[static_cast<size_t>(j - 1)] =
                ISMISS(x) ? MISSVAL()
                          : x * md.xw[static_cast<size_t>(j - 1)] - md.xc[static_cast<size_t>(j - 1)];
        }
        proj.s[Ix(1, i, Ap)] = resVar(0);
        // Each score is taken from what the components before it left over, so the subtraction
        // with P has to be finished before the next a. Missing values add nothing to the score.
        for (int32_t a = 1; a <= A; ++a) {
            double t = 0.0;
            for (int32_t j = 1; j <= m; ++j)
                if (!ISMISS(e[static_cast<size_t>(j - 1)]))
                    t += static_cast<double>(e[static_cast<size_t>(j - 1)]) * md.W[Ix(a, j, A)];
            const float tf = static_cast<float>(t);
            for (int32_t j = 1; j <= m; ++j)
                if (!ISMISS(e[static_cast<size_t>(j - 1)]))
                    e[static_cast<size_t>(j - 1)] -= tf * md.P[Ix(a, j, A)];
            proj.s[Ix(a + 1, i, Ap)] = resVar(a);
            proj.t[Ix(a, i, A)] = tf;
            // Leverage adds up over the components: a constant part of 0.10 and terms of 0.20 and
            // 0.05 give 0.30 and then 0.35. A failed division adds 0.
            float h = SAFEDIVIDE(tf * tf, md.squ[static_cast<size_t>(a - 1)], ok);
            if (!Ok(ok))
                h = 0.0f;
            proj.h[Ix(a, i, A)] = h + (a == 1 ? invI0 : proj.h[Ix(a - 1, i, A)]);
        }
        for (int32_t j = 1; j <= m; ++j)
            proj.E[Ix(i, j, R)] = e[static_cast<size_t>(j - 1)];
    }
    flags.swap(f);
    if (c == 0) {
        for (int32_t i = 1; i <= n; ++i)
            levNew[Ix(i, k, n)] = A >= 1 ? proj.h[Ix(A, i, A)] : MISSVAL();
        if (A >= 1) {
            // Each model has its own matrix numbers for the new samples: model 3 stores scores as
            // 1102 and leverages as 1202.
            if (!Store(1099 + k, proj.t.data(), 1, A, n, A, n, code) ||
                !Store(1199 + k, proj.h.data(), 1, A, n, A, n, code))
                return false;
        }
    }
    // the next model sees this set's flags as they were given
    flags.swap(f);
    return true;
}

void CClassification::Distances(int32_t c, int32_t k)
{
    const SClassModel& md = models[static_cast<size_t>(k - 1)];
    const int32_t R = setRows, A = md.A, Ap = A + 1;
    for (int32_t i = 1; i <= R; ++i) {
        const float s = proj.s[Ix(A + 1, i, Ap)];
        float si = MISSVAL();
        if (!ISMISS(s) && s >= 0.0f) {
            if (c != k) {
                si = std::sqrt(s);
            } else {
                // The class's own samples shaped the model, so their residuals are too small and
                // the variance is scaled up for the degrees of freedom spent. With U = 20, V = 10,
                // A = 2 and centred 1: Rr = 8, W = max(19, 10) = 19, D = 200 - 10 - 38 = 152, and
                // the factor is 160 / 152, about 1.05.
                const double U = R - proj.skipped, V = m - proj.miss[static_cast<size_t>(i - 1)], Rr = V - A,
                             z = md.centred, W = std::max(U - z, V), D = V * U - z * V - W * A;
                // The distance stays missing when no freedom is left, for instance when a sample
                // has no more values than the model has components.
                if (D > 0.0 && Rr > 0.0)
                    si = static_cast<float>(std::sqrt(U * Rr / D * s));
            }
        }
        if (c == 0)
            siNew[Ix(k, i, M)] = si;
        else
            siCal[static_cast<size_t>(c - 1)][Ix(k, i, M)] = si;
    }
    if (c == 0)
        return;
    for (int32_t j = 1; j <= m; ++j) {
        if (c == k) {
            // For a class on its own model the variance stored by the calibration is used instead
            // of a sum over residuals.
            P(c, k, j) = md.calVarA[static_cast<size_t>(j - 1)];
            continue;
        }
        // Samples that have a value for this variable. Skipped samples are not counted in missVar,
        // so nothing is subtracted twice.
        const int32_t f = R - proj.skipped - proj.missVar[static_cast<size_t>(j - 1)];
        if (f <= 0 || m - A <= 0) {
            P(c, k, j) = MISSVAL();
            continue;
        }
        double sum = 0.0;
        for (int32_t i = 1; i <= R; ++i) {
            const float e = proj.E[Ix(i, j, R)];
            if (flags[static_cast<size_t>(i - 1)] && !ISMISS(e))
                sum += static_cast<double>(e) * e;
        }
        // The divisor spreads the A dimensions lost over the m variables: f = 20, m = 10 and A = 2
        // give 20 * 8 / 10 = 16.
        P(c, k, j) = static_cast<float>(sum / (static_cast<double>(f) * (m - A) / m));
    }
}

bool CClassification::Calc(const float* X, int32_t& code)
{
    int32_t nMax = n;
    // All sets share work, so it must hold the largest one. A smaller set uses the front, with its
    // own row count as leading dimension.
    for (const SClassModel& md : models)
        nMax = std::max(nMax, md.N);
    work.assign(static_cast<size_t>(nMax) * m, 0.0f);
    siNew.assign(static_cast<size_t>(M) * n, MISSVAL());
    siCal.resize(static_cast<size_t>(M));
    m_P.resize(static_cast<size_t>(M));
    for (int32_t c = 1; c <= M; ++c) {
        siCal[static_cast<size_t>(c - 1)].assign(
            static_cast<size_t>(M) * models[static_cast<size_t>(c - 1)].N, MISSVAL());
        m_P[static_cast<size_t>(c - 1)].assign(static_cast<size_t>(M) * m, MISSVAL());
    }
    levNew.assign(static_cast<size_t>(n) * M, MISSVAL());

    setprogtext("Performing Classification...");
    int32_t step = 0;
    for (int32_t c = 0; c <= M; ++c)
        for (int32_t k = 1; k <= M; ++k) {
            ++step;
            // The projections fill the first 90 percent. Three models make 3 * 4 = 12 steps of 7.5
            // percent.
            float f = 0.9f * static_cast<float>(step) / static_cast<float>(M * (M + 1));
            setprogpercent(&f);
            if (c == 0) {
                // Both matrices have n rows here, so the m0 main columns go to the front in one
                // copy. Non-finite values must become missing before Project tests with ISMISS.
                std::memcpy(work.data(), X, sizeof(float) * static_cast<size_t>(n) * static_cast<size_t>(m0));
                NonFiniteToMissing(work.data(), static_cast<size_t>(n) * static_cast<size_t>(m0));
            }
            if (!Project(c, k, code))
                return false;
            Distances(c, k);
        }

    int32_t ok = 0;
    s0.assign(static_cast<size_t>(M), MISSVAL());
    for (int32_t k = 1; k <= M; ++k) {
        const float v = models[static_cast<size_t>(k - 1)].resXValTot;
        if (!ISMISS(v) && v >= 0.0f)
            s0[static_cast<size_t>(k - 1)] = std::sqrt(v);
    }
    // model distances
    modDist.assign(static_cast<size_t>(M) * M, MISSVAL());
    for (int32_t i = 1; i <= M; ++i)
        for (int32_t l = i; l <= M; ++l) {
            // Averages four variances, each over the variables where it is present: both classes
            // on their own model, then each on the other's. Cross means 0.8 and 1.0 against own
            // means 0.1 and 0.2 give 1.8 / 0.3 = 6. If one of them has no value at all, the
            // distance is missing.
            double sum[4] = {}, cnt[4] = {};
            for (int32_t j = 1; j <= m; ++j) {
                const float v[4] = {P(i, i, j), P(l, l, j), P(i, l, j), P(l, i, j)};
                for (int t = 0; t < 4; ++t)
                    if (!ISMISS(v[t])) {
                        sum[t] += v[t];
                        cnt[t] += 1;
                    }
            }
            float md = MISSVAL();
            if (cnt[0] > 0 && cnt[1] > 0 && cnt[2] > 0 && cnt[3] > 0) {
                const float num = static_cast<float>(sum[2] / cnt[2] + sum[3] / cnt[3]);
                const float den = static_cast<float>(sum[0] / cnt[0] + sum[1] / cnt[1]);
                float r = SAFEDIVIDE(num, den, ok);
                if (Ok(ok))
                    md = r;
            }
            modDist[Ix(i, l, M)] = md;
            modDist[Ix(l, i, M)] = md;
        }
    // discrimination powers: plane i, row l
    discr.assign(static_cast<size_t>(M) * M * m, MISSVAL());
    for (int32_t i = 1; i <= M; ++i)
        for (int32_t l = 1; l <= M; ++l)
            for (int32_t j = 1; j <= m; ++j) {
                const float a = P(i, i, j), b = P(l, l, j), x = P(i, l, j), y = P(l, i, j);
                float& out = discr[static_cast<size_t>(i - 1) * M * m + Ix(l, j, M)];
                // One missing variance is enough to leave the power missing. Otherwise a = b =
                // 0.1, x = 0.9 and y = 0.7 give sqrt(1.6 / 0.2), about 2.83.
                if (ISMISS(a) || ISMISS(b) || ISMISS(x) || ISMISS(y))
                    continue;
                float r = SAFEDIVIDE(y + x, b + a, ok);
                if (Ok(ok) && r >= 0.0f)
                    out = std::sqrt(r);
            }
    // modelling powers
    modelPower.assign(static_cast<size_t>(M) * m, MISSVAL());
    for (int32_t k = 1; k <= M; ++k) {
        const SClassModel& md = models[static_cast<size_t>(k - 1)];
        for (int32_t j = 1; j <= m; ++j) {
            float r = SAFEDIVIDE(md.calVarA[static_cast<size_t>(j - 1)],
                                 md.calVar0[static_cast<size_t>(j - 1)], ok);
            // The share of a variable's spread that the model explains, cut off at 0. Residual
            // 0.09 against an initial 0.25 gives 1 - sqrt(0.36) = 0.4.
            if (Ok(ok) && r >= 0.0f)
                modelPower[Ix(k, j, M)] = std::max(0.0f, 1.0f - std::sqrt(r));
        }
    }
    // memberships
    members.assign(static_cast<size_t>(n) * M * 6, MISSVAL());
    for (int32_t g = 1; g <= 6; ++g) {
        const float level = getsignificancelevel(&g);
        for (int32_t k = 1; k <= M; ++k) {
            const SClassModel& md = models[static_cast<size_t>(k - 1)];
            float ls = 0.0f, lh = 0.0f;
            float sk = s0[static_cast<size_t>(k - 1)];
            // The limits depend on the level and the model but not on the sample, so they are
            // found once before the sample loop.
            SIGLIMCLAS(&ls, &lh, &md.A, m, &md.N, &md.test, 1, level, &sk, &md.centring, &md.valid);
            for (int32_t i = 1; i <= n; ++i) {
                const float si = siNew[Ix(k, i, M)], h = levNew[Ix(i, k, n)];
                float v = 1.0f;
                // The order matters: a limit of -1 marks all samples of this model with -1, and a
                // missing distance must be caught before it is compared. With limits 1.5 and 0.4,
                // a distance of 1.2 and leverage 0.3 is a member (1); leverage 0.5 makes it 0.
                if (ls == -1.0f)
                    v = -1.0f;
                else if (ISMISS(si))
                    v = MISSVAL();
                else if (si > ls || h > lh)
                    v = 0.0f;
                members[static_cast<size_t>(g - 1) * n * M + Ix(i, k, n)] = v;
            }
        }
    }
    siS0.assign(static_cast<size_t>(M) * n, MISSVAL());
    for (int32_t i = 1; i <= n; ++i)
        for (int32_t k = 1; k <= M; ++k) {
            float r = SAFEDIVIDE(siNew[Ix(k, i, M)], s0[static_cast<size_t>(k - 1)], ok);
            siS0[Ix(k, i, M)] = Ok(ok) ? r : MISSVAL();
        }
    float f = 0.95f;
    setprogpercent(&f);
    return true;
}

bool CClassification::Save(int32_t& code)
{
    for (int32_t g = 1; g <= 6; ++g)
        if (!Store(104, members.data() + static_cast<size_t>(g - 1) * n * M, g, n, M, n, M, code))
            return false;
    if (!Store(92, s0.data(), 1, M, 1, M, 1, code) || !Store(93, siNew.data(), 1, M, n, M, n, code) ||
        !Store(94, siS0.data(), 1, M, n, M, n, code) || !Store(95, modelPower.data(), 1, M, m, M, m, code))
        return false;
    for (int32_t i = 1; i <= M; ++i)
        if (!Store(96, discr.data() + static_cast<size_t>(i - 1) * M * m, i, M, m, M, m, code))
            return false;
    if (!Store(97, modDist.data(), 1, M, M, M, M, code))
        return false;
    for (int32_t i = 1; i <= M; ++i) {
        const int32_t N = models[static_cast<size_t>(i - 1)].N;
        // A model without used samples has an empty matrix, which is not sent.
        if (N >= 1 && !Store(999 + i, siCal[static_cast<size_t>(i - 1)].data(), 1, M, N, M, N, code))
            return false;
    }
    return true;
}

} // namespace

void CLASSIFY(const float* X, int32_t n, int32_t m0, int32_t m, int32_t nmod, const uint8_t* images,
              int32_t& status, int32_t& code)
{
    status = 0;
    code = 0;
    // The working copy of m columns receives m0 columns of X; no sample gives nothing to store.
    if (m < m0 || m0 < 0 || n < 1) {
        ReportInternalError("CLASSIFY");
        status = 4;
        code = 101;
        return;
    }
    int32_t desc[kModelDescLen] = {};
    // The checks below and Read index the first nmod entries of OpenModelTable, so this has to
    // succeed first.
    if (CLASSINIT(n, m, nmod, images, 1, desc) != 0) {
        status = 4;
        code = 101;
        return;
    }
    for (int32_t k = 0; k < nmod; ++k) {
        const SOpenModel& model = OpenModelTable().models[static_cast<size_t>(k)];
        // Every model's matrices must have m columns (CLASSINIT has reported one that has not).
        if (model.usedX != m) {
            status = 4;
            code = 101;
            return;
        }
        // The interaction and square columns follow each model's main variables: X must hold
        // them all.
        if (model.usedMainX != m0) {
            ReportInternalError("CLASSIFY");
            status = 4;
            code = 101;
            return;
        }
    }
    try {
        CClassification cl(n, m0, m, nmod);
        if (!cl.Read(code) || !cl.Calc(X, code) || !cl.Save(code))
            status = 4;
    } catch (const std::bad_alloc&) {
        // The work arrays are vectors, so a lack of memory arrives as an exception and is turned
        // into a status here. code stays as the last callback set it.
        status = 5;
    }
}
