/*
 * Computes and applies variable weights, averages columns, moves rows between arrays by sample
 * code, and stores double matrices in single precision. The weights from VARWEIGHTS take effect
 * through APPLYWEIGHTS, which scales the data in place. MOVETESTROWS blanks the test rows in the
 * source and RESTORETESTROWS puts them back, so the destination of the first must be kept until
 * the second has run. Weighting and averaging run over ranges of columns in parallel, and each
 * range writes to its own columns or results.
 */
#include "engine/CalPrep.h"

#include "engine/Callbacks.h"
#include "engine/Threads.h"
#include "kernels/EngineSupport.h"
#include "kernels/GuardedMath.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {
// Zero-based column-major index, computed in size_t so that large matrices do not overflow
// int32_t.
inline size_t Ix(int32_t i, int32_t k, int32_t n)
{
    return static_cast<size_t>(i) + static_cast<size_t>(k) * static_cast<size_t>(n);
}
} // namespace

float VARWEIGHT(const float* col, int32_t n, float weight, int32_t code, float constA, float constB,
                const int32_t* codes, int32_t leftOut, int32_t leaveOut)
{
    // A constant weight and an unknown code return before the data are read.
    if (code == WC_CONSTANT)
        return constA;
    if (code != WC_SDEV && code != WC_MEAN)
        return weight;
    double s = 0.0;
    int32_t c = 0;
    for (int32_t i = 0; i < n; ++i) {
        float v = col[i];
        // codes is read only when leaveOut is nonzero. The second pass below must skip the same
        // values, or c would no longer match the sum of squares.
        if (ISMISS(v) || (leaveOut && codes[i] == leftOut))
            continue;
        s += v;
        ++c;
    }
    float stat = MISSVAL();
    if (code == WC_MEAN && c > 0) {
        stat = static_cast<float>(s / c);
    } else if (code == WC_SDEV && c >= 2) {
        // For 2, 4 and 6 the mean is 4, the squares sum to 8 and the deviation is 2; with A = 1
        // and B = 0 the weight is 0.5. Fewer than two values leave stat missing.
        const double mean = s / c;
        double ss = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            float v = col[i];
            if (ISMISS(v) || (leaveOut && codes[i] == leftOut))
                continue;
            ss += (v - mean) * (v - mean);
        }
        stat = static_cast<float>(std::sqrt(ss / (c - 1)));
    }
    // The fallback of 1 leaves the variable unscaled when it has no statistic or the division is
    // refused.
    float w = 1.0f;
    if (!ISMISS(stat)) {
        int32_t ok = 0;
        float r = SAFEDIVIDE(constA, stat + constB, ok);
        if (ok & 1)
            w = r;
    }
    return w;
}

void VARWEIGHTS(const float* data, int32_t n, int32_t nvar, float* weights, const int32_t* wCodes,
                const float* constA, const float* constB, const int32_t* codes, int32_t leftOut,
                int32_t leaveOut)
{
    // the columns side by side, each with its own loops
    ParallelRange(int64_t{n} * nvar, nvar, [&](int32_t k0, int32_t k1) {
        for (int32_t k = k0; k < k1; ++k)
            weights[k] = VARWEIGHT(data + Ix(0, k, n), n, weights[k], wCodes[k], constA[k], constB[k], codes,
                                   leftOut, leaveOut);
    });
}

// Scales in place, so a second call with the same weights multiplies them in again.
void APPLYWEIGHTS(float* data, int32_t n, int32_t nvar, const float* weights)
{
    ParallelRange(int64_t{n} * nvar, nvar, [&](int32_t k0, int32_t k1) {
        for (int32_t k = k0; k < k1; ++k) {
            const float w = weights[k];
            float* c = data + Ix(0, k, n);
            for (int32_t i = 0; i < n; ++i) {
                const float x = c[i];
                // The missing marker is passed through without being scaled.
                c[i] = ISMISS(x) ? x : x * w;
            }
        }
    });
}

// Unlike VARWEIGHT there is no switch for leaving samples out: a sample whose code equals leftOut
// is skipped in every call, so averaging all of them takes a code that none carries.
void COLMEANS(const float* data, double* centres, int32_t nvar, int32_t n, const int32_t* codes,
              int32_t leftOut)
{
    // four columns side by side, each sum over the samples in order; the groups of four are
    // shared among the threads
    constexpr int32_t kBlock = 4;
    ParallelRange(int64_t{n} * nvar, (nvar + kBlock - 1) / kBlock, [&](int32_t g0, int32_t g1) {
        for (int32_t k0 = g0 * kBlock; k0 < std::min(nvar, g1 * kBlock); k0 += kBlock) {
            const int32_t nb = std::min(kBlock, nvar - k0);
            const float* c[kBlock];
            // An incomplete last group repeats its final column to keep four lanes. With nvar = 6
            // the second group reads columns 4, 5, 5 and 5, and the storing loop writes just the
            // first nb results.
            for (int32_t b = 0; b < kBlock; ++b)
                c[b] = data + Ix(0, k0 + std::min(b, nb - 1), n);
            double s[kBlock] = {};
            int32_t cnt[kBlock] = {};
            for (int32_t i = 0; i < n; ++i) {
                if (codes[i] == leftOut)
                    continue;
                for (int32_t b = 0; b < kBlock; ++b) {
                    const float x = c[b][i];
                    if (!ISMISS(x)) {
                        s[b] += x;
                        ++cnt[b];
                    }
                }
            }
            for (int32_t b = 0; b < nb; ++b)
                centres[k0 + b] = cnt[b] > 0 ? s[b] / cnt[b] : 0.0;
        }
    });
}

// The scan of a row ends at the first present value. With q = 0 nothing is present, so every
// sample is flagged.
void NOYFLAGS(int32_t* flags, const float* Y, int32_t n, int32_t q)
{
    for (int32_t i = 0; i < n; ++i) {
        bool all = true;
        for (int32_t j = 0; j < q && all; ++j)
            all = ISMISS(Y[Ix(i, j, n)]) != 0;
        flags[i] = EngineLogical(all);
    }
}

// src and dst must be different arrays: a test value is overwritten in src right after it is
// copied.
void MOVETESTROWS(float* src, float* dst, int32_t n, int32_t ncols, const int32_t* codes)
{
    for (int32_t j = 0; j < ncols; ++j)
        for (int32_t i = 0; i < n; ++i) {
            if (codes[i] == -1) {
                dst[Ix(i, j, n)] = src[Ix(i, j, n)];
                src[Ix(i, j, n)] = MISSVAL();
            } else {
                dst[Ix(i, j, n)] = MISSVAL();
            }
        }
}

// Rows of other samples in dst are left as they are, so changes made to them since MOVETESTROWS
// survive.
void RESTORETESTROWS(float* dst, const float* src, int32_t n, int32_t ncols, const int32_t* codes)
{
    for (int32_t j = 0; j < ncols; ++j)
        for (int32_t i = 0; i < n; ++i)
            if (codes[i] == -1)
                dst[Ix(i, j, n)] = src[Ix(i, j, n)];
}

// Other rows stay untouched, so calls with different codes can fill dst group by group.
void COPYLEFTROWS(const float* src, float* dst, int32_t n, int32_t ncols, const int32_t* codes,
                  int32_t leftOut)
{
    for (int32_t j = 0; j < ncols; ++j)
        for (int32_t i = 0; i < n; ++i)
            if (codes[i] == leftOut)
                dst[Ix(i, j, n)] = src[Ix(i, j, n)];
}

// Reads ldRows x ldCols values from data, not just rows x cols, because saverm is given the
// leading dimensions along with the converted array.
void SAVEDBLMATRIX(int32_t id, const double* data, int32_t plane, int32_t ldRows, int32_t ldCols,
                   int32_t rows, int32_t cols, int32_t& status)
{
    std::vector<float> work;
    // A negative dimension counts as zero and so cannot turn into a huge size_t.
    const size_t size =
        static_cast<size_t>(ldRows > 0 ? ldRows : 0) * static_cast<size_t>(ldCols > 0 ? ldCols : 0);
    try {
        work.resize(size);
    } catch (const std::bad_alloc&) {
        // saverm is not called in this case; otherwise status is whatever it reports.
        status = 5;
        return;
    }
    for (size_t i = 0; i < size; ++i)
        work[i] = static_cast<float>(data[i]);
    saverm(&id, work.data(), &plane, &ldRows, &ldCols, &rows, &cols, &status);
}
