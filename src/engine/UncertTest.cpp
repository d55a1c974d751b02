/*
 * Measures how stable a model's parameters are by comparing the full model with sub-models that
 * each leave out one segment of samples. UNCERTTEST first forms the coefficients of each
 * sub-model, then rotates the sub-models onto the full model in place, sums the squared
 * differences into variances, and turns those into significances through Significance and STUDT.
 * The order matters: the variances read the rotated arrays, while the coefficients are formed from
 * the arrays as they came in. Results are stored stage by stage, so an error return leaves the
 * earlier stages stored.
 */
#include "engine/UncertTest.h"

#include "base/Assert.h"
#include "engine/CalPrep.h"
#include "engine/Callbacks.h"
#include "engine/Regression.h"
#include "kernels/Distributions.h"
#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"

#include <cmath>
#include <new>
#include <vector>

// Uses the identity P(|T| <= t) = 1 - I_x(df/2, 1/2) with x = df / (df + t^2). For t = 1 and df =
// 1, x is 0.5, the incomplete beta function is 0.5 and so is the result; t = 0 gives x = 1 and
// probability 0.
double STUDT(double t, int32_t df)
{
    if (t < 0.0)
        ReportInternalError("STUDT 1");
    if (df < 1)
        ReportInternalError("STUDT 2");
    // The square passes through single precision; without the cast the low digits of the results
    // would change.
    const double t2 = static_cast<float>(t * t);
    const double x = df / (df + t2);
    int32_t status = 0;
    double ib = INCBETA(df / 2.0, 0.5, x, status);
    if (status != 0)
        return MISSVAL();
    return 1.0 - ib;
}

namespace {

bool AnyMissing(const double* a, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (ISMISSDBL(a[i]))
            return true;
    return false;
}

inline size_t Ix(int32_t r, int32_t c, int32_t ld)
{
    return static_cast<size_t>(r - 1) + static_cast<size_t>(c - 1) * static_cast<size_t>(ld);
}

/// Significance 1 - STUDT(|x| / sd, df); a zero variance gives 0 for a non-zero parameter (it is
/// as stable as can be) and the missing marker for a zero one. Without degrees of freedom (a PCA
/// that rotates as many components as it has variables: q + m - a = 0) there is no t distribution
/// and the significance is missing; STUDT would report that to the internal-error report.
float Significance(double x, float var, int32_t df)
{
    if (df < 1 || ISMISS(var) || var < 0.0f || ISMISSDBL(x))
        return MISSVAL();
    if (var == 0.0f)
        return x != 0.0 ? 0.0f : MISSVAL();
    // The variance is above 0 here, so the division is defined. An estimate of 2 with variance 1
    // gives t = 2, and the sign of x plays no part because the test is two-sided.
    double t = std::fabs(x) / std::sqrt(static_cast<double>(var));
    if (!std::isfinite(t))
        return MISSVAL();
    double p = STUDT(t, df);
    if (ISMISSDBL(p))
        return MISSVAL();
    // The result is the two-sided tail probability, so a small value means a parameter that is
    // large against its spread.
    return static_cast<float>(1.0 - p);
}

} // namespace

void UNCERTTEST(const double* W, const double* P, const double* Q, const double* T, const float* B,
                double* SW, double* SP, double* SQ, double* ST, float* SB, int32_t n, int32_t m, int32_t q,
                int32_t A, int32_t k, int32_t K, const int32_t* codes, double* work, int32_t* pivR,
                int32_t* pivC, int32_t& status)
{
    status = 0;
    setprogtext("Uncertainty test calculations...");
    const size_t segs = static_cast<size_t>(K > 0 ? K : 0);
    // Block sizes in elements. Segment s of a sub-model array starts at (s - 1) times its block
    // size, and the blocks of q are empty when there are no responses.
    const size_t am = static_cast<size_t>(A) * m, aq = static_cast<size_t>(A) * (q > 0 ? q : 0),
                 an = static_cast<size_t>(A) * n, qm = static_cast<size_t>(q > 0 ? q : 0) * m;
    // B is not among the arrays checked: its missing elements are skipped one by one further down.
    if (AnyMissing(SW, am * segs) || AnyMissing(SP, am * segs) || AnyMissing(SQ, aq * segs) ||
        AnyMissing(ST, an * segs) || AnyMissing(W, am) || AnyMissing(P, am) || AnyMissing(Q, aq) ||
        AnyMissing(T, an)) {
        status = 1;
        return;
    }
    // The rotation reads k rows of A-row arrays; without a segment there is no spread to measure
    // (every variance would be 0 and every parameter significant).
    if (!VCHECK(k >= 1 && k <= A && K >= 1, "UNCERTTEST")) {
        status = 1;
        return;
    }
    std::vector<float> varW, varP, varQ, varT, varB, sigW, sigP, sigQ, sigB;
    std::vector<double> tFull, tSub, bsub;
    try {
        // Everything starts as missing, so an element that no later step computes is never taken
        // for a variance or significance of 0. The arrays that depend on q keep one element even
        // without responses.
        varW.assign(am, MISSVAL());
        varP.assign(am, MISSVAL());
        varQ.assign(aq > 0 ? aq : 1, MISSVAL());
        varT.assign(an, MISSVAL());
        varB.assign(qm > 0 ? qm : 1, MISSVAL());
        sigW.assign(am, MISSVAL());
        sigP.assign(am, MISSVAL());
        sigQ.assign(aq > 0 ? aq : 1, MISSVAL());
        sigB.assign(qm > 0 ? qm : 1, MISSVAL());
        tFull.resize(an);
        tSub.resize(an);
    } catch (const std::bad_alloc&) {
        status = 2;
        return;
    }
    float progress = 0.04f;
    setprogpercent(&progress);
    // Both store helpers turn a failure into status 4 and return false, on which the callers leave
    // at once.
    auto store = [&](int32_t id, const float* data, int32_t plane, int32_t ldr, int32_t ldc, int32_t rows,
                     int32_t cols) {
        int32_t st = 0;
        saverm(&id, data, &plane, &ldr, &ldc, &rows, &cols, &st);
        if (st != 0)
            status = 4;
        return st == 0;
    };
    auto storeDbl = [&](int32_t id, const double* data, int32_t plane, int32_t ldr, int32_t ldc, int32_t rows,
                        int32_t cols) {
        int32_t st = 0;
        SAVEDBLMATRIX(id, data, plane, ldr, ldc, rows, cols, st);
        if (st != 0)
            status = 4;
        return st == 0;
    };

    // sub-model coefficients
    if (q > 0) {
        for (int32_t s = 1; s <= K; ++s) {
            float* bs = SB + qm * static_cast<size_t>(s - 1);
            const size_t off = am * static_cast<size_t>(s - 1);
            // The component number rises from 1 to k, with the same block bs passed to every call.
            // A failure at any step makes the whole block missing; it is still stored, and the
            // variance of B then passes over this segment.
            for (int32_t a = 1; a <= k; ++a) {
                int32_t st = 0;
                BCOEF(SW + off, SP + off, SQ + aq * static_cast<size_t>(s - 1), bs, work, pivR, pivC, A, m, q,
                      a, st);
                if (st != 0) {
                    for (size_t i = 0; i < qm; ++i)
                        bs[i] = MISSVAL();
                    break;
                }
            }
            if (!store(111, bs, s, q, m, q, m))
                return;
        }
    }
    progress = 0.15f;
    setprogpercent(&progress);

    // rotation of every sub-model onto the full model
    for (int32_t s = 1; s <= K; ++s) {
        int32_t c = 0;
        double* ws = SW + am * static_cast<size_t>(s - 1);
        double* ps = SP + am * static_cast<size_t>(s - 1);
        double* qs = SQ + aq * static_cast<size_t>(s - 1);
        double* ts = ST + an * static_cast<size_t>(s - 1);
        // Packs the samples that sub-model s was built on, those with another code, into the first
        // c columns of tFull and tSub. With codes 1 2 1 2 1 and s = 1, samples 2 and 4 become
        // columns 1 and 2 and c is 2. Both arrays must be packed alike, so that each column pairs
        // the same sample.
        for (int32_t j = 1; j <= n; ++j) {
            if (codes[j - 1] == s)
                continue;
            ++c;
            for (int32_t a = 1; a <= A; ++a) {
                tFull[Ix(a, c, A)] = T[Ix(a, j, A)];
                tSub[Ix(a, c, A)] = ts[Ix(a, j, A)];
            }
        }
        int32_t st = 0;
        // The packed scores go in beside the complete arrays, with c and n as their sample counts.
        // The blocks of segment s are changed in place, and a non-zero status goes back to the
        // caller unaltered.
        procrurot(W, T, tFull.data(), ws, ps, qs, ts, tSub.data(), &n, &c, &m, &q, &A, &k, &st);
        if (st != 0) {
            status = st;
            return;
        }
        if (!storeDbl(107, ws, s, A, m, k, m) || !storeDbl(108, ps, s, A, m, k, m))
            return;
        if (q > 0 && !storeDbl(109, qs, s, A, q, k, q))
            return;
        if (!storeDbl(110, ts, s, A, n, k, n))
            return;
        // Runs from 0.15 up to 0.70 over the segments: with K = 4, segment 2 gives 0.425.
        progress = 0.15f + 0.55f * static_cast<float>(s) / static_cast<float>(K);
        setprogpercent(&progress);
    }

    // variances
    const double f = (n - 1.0) / n;
    // Jack-knife variance: (n - 1) / n times the sum over the segments of the squared distance
    // from the full model, not from the mean of the sub-models. With n = 10 and differences 0.1
    // and -0.2 the sum is 0.05 and the variance 0.045.
    auto variance = [&](const double* full, const double* sub, size_t block, int32_t items,
                        std::vector<float>& out) {
        for (int32_t j = 1; j <= items; ++j)
            for (int32_t a = 1; a <= k; ++a) {
                double s2 = 0.0;
                for (int32_t s = 1; s <= K; ++s) {
                    double d = full[Ix(a, j, A)] - sub[block * static_cast<size_t>(s - 1) + Ix(a, j, A)];
                    s2 += d * d;
                }
                out[Ix(a, j, A)] = static_cast<float>(f * s2);
            }
    };
    variance(W, SW, am, m, varW);
    variance(P, SP, am, m, varP);
    if (q > 0)
        variance(Q, SQ, aq, q, varQ);
    // The scores get a variance only; no significance is formed for them.
    variance(T, ST, an, n, varT);
    progress = 0.75f;
    setprogpercent(&progress);
    // A segment whose coefficients could not be formed holds missing values: it is left out.
    for (size_t e = 0; e < qm; ++e) {
        if (ISMISS(B[e]))
            continue;
        float s2 = 0.0f;
        int32_t used = 0;
        for (int32_t s = 1; s <= K; ++s) {
            float bs = SB[qm * static_cast<size_t>(s - 1) + e];
            if (ISMISS(bs))
                continue;
            float d = B[e] - bs;
            s2 += d * d;
            ++used;
        }
        // With no usable segment the element stays missing. A variance of 0 would instead make any
        // non-zero coefficient look perfectly stable.
        if (used > 0)
            varB[e] = static_cast<float>(f) * s2;
    }
    progress = 0.8f;
    setprogpercent(&progress);
    if (!store(112, varW.data(), 1, A, m, k, m) || !store(113, varP.data(), 1, A, m, k, m) ||
        !store(115, varT.data(), 1, A, n, k, n))
        return;
    if (q > 0 && (!store(114, varQ.data(), 1, A, q, k, q) || !store(116, varB.data(), 1, q, m, q, m)))
        return;
    progress = 0.85f;
    setprogpercent(&progress);

    // significances
    for (int32_t a = 1; a <= k; ++a) {
        // Each further component costs one degree of freedom: q = 1 and m = 10 give 8 for
        // component 3. The coefficients below use n instead.
        const int32_t df = q + m - a;
        for (int32_t j = 1; j <= m; ++j) {
            sigW[Ix(a, j, A)] = Significance(W[Ix(a, j, A)], varW[Ix(a, j, A)], df);
            sigP[Ix(a, j, A)] = Significance(P[Ix(a, j, A)], varP[Ix(a, j, A)], df);
        }
        for (int32_t j = 1; j <= q; ++j)
            sigQ[Ix(a, j, A)] = Significance(Q[Ix(a, j, A)], varQ[Ix(a, j, A)], df);
    }
    // B is tested as a float here, because Significance checks its first argument with the test
    // for doubles.
    for (size_t e = 0; e < qm; ++e)
        sigB[e] = ISMISS(B[e]) ? MISSVAL() : Significance(B[e], varB[e], n);
    progress = 0.9f;
    setprogpercent(&progress);
    if (!store(117, sigW.data(), 1, A, m, k, m) || !store(118, sigP.data(), 1, A, m, k, m))
        return;
    if (q > 0 && (!store(119, sigQ.data(), 1, A, q, k, q) || !store(120, sigB.data(), 1, q, m, q, m)))
        return;
    progress = 0.94f;
    setprogpercent(&progress);
}
