/*
 * Chooses samples from a matrix of component scores and leaves the choice as 0/1 marks. SAMPSELECT
 * copies the scores, counts the missing ones and hands the copy to ICMDOSEL, which passes it to
 * one of two selection routines. Both clear the marks first and then only add to them, component
 * by component, so the result is the union over the components. The copy is needed because the
 * extremes routine overwrites scores as it goes. Counting the marks at the end gives the status.
 */
#include "engine/SampSelect.h"

#include "base/Assert.h"
#include "kernels/EngineSupport.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {
// One-based row i and column j in column-major order: i = 2, j = 3, nc = 4 gives 1 + 2 * 4 = 9.
// The factors are widened before multiplying, so the product is not limited to 32 bits.
inline size_t Ix(int32_t i, int32_t j, int32_t nc)
{
    return static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * static_cast<size_t>(nc);
}
} // namespace

void SAMPSELECT(const int32_t* counts, int32_t* marks, const float* scores, int32_t nc, int32_t ns,
                int32_t rule, int32_t& status)
{
    status = 0;
    // without components there is nothing to choose from (and no first row to read)
    if (nc < 1) {
        for (int32_t j = 0; j < ns; ++j)
            marks[j] = 0;
        status = 2;
        return;
    }
    std::vector<float> work;
    try {
        work.assign(scores,
                    scores + static_cast<size_t>(nc > 0 ? nc : 0) * static_cast<size_t>(ns > 0 ? ns : 0));
    } catch (const std::bad_alloc&) {
        status = 1;
        return;
    }
    int32_t nMiss = 0;
    SAMPSELMISS(work.data(), nc, ns, nMiss);
    ICMDOSEL(ns, counts, nc, work.data(), marks, rule, nMiss);
    int32_t sel = 0, unsel = 0;
    SAMPSELCOUNT(marks, ns, sel, unsel);
    // Tested first, so that ns = 0, where both counts are 0, reports 2 and not 3.
    if (sel == 0)
        status = 2;
    else if (unsel == 0)
        status = 3;
}

void ICMDOSEL(int32_t ns, const int32_t* counts, int32_t nc, float* work, int32_t* marks, int32_t rule,
              int32_t nMissFirst)
{
    if (rule != 1 && rule != 2)
        ReportInternalError("ICMDOSEL");
    if (rule == 2)
        SAMPSELEXTR(ns, nMissFirst, counts, nc, work, marks);
    else
        SAMPSELCLASS(ns, counts, nc, work, marks);
}

void SAMPSELCLASS(int32_t ns, const int32_t* counts, int32_t nc, const float* work, int32_t* marks)
{
    for (int32_t i = 1; i <= nc; ++i)
        if (counts[i - 1] >= 100)
            ReportInternalError("SAMPSELCLASS");
    for (int32_t j = 0; j < ns; ++j)
        marks[j] = 0;
    for (int32_t i = 1; i <= nc; ++i) {
        const int32_t K = counts[i - 1];
        if (K <= 0)
            continue;
        float hi = 0.0f, lo = 0.0f;
        bool any = false;
        for (int32_t j = 1; j <= ns; ++j) {
            const float x = work[Ix(i, j, nc)];
            if (ISMISS(x))
                continue;
            // The first present value sets both ends, so the starting zeros never enter the range.
            if (!any || x > hi)
                hi = x;
            if (!any || x < lo)
                lo = x;
            any = true;
        }
        if (!any)
            continue;
        // one slot per class: sized by the count itself, so that no count can overrun it
        std::vector<float> runMax(static_cast<size_t>(K), -1e25f), runMin(static_cast<size_t>(K), 1e25f);
        std::vector<int32_t> maxHolder(static_cast<size_t>(K), 0), minHolder(static_cast<size_t>(K), 0);
        // With lo = 0, hi = 10 and K = 5 the width is 2: x = 4 gives c = 2 and class 3, while x =
        // 10 gives c = 5 and is held in class 5. If all scores are equal the width is 0, and the
        // test on hi and lo below keeps them in class 1 without dividing by it.
        const float w = (hi - lo) / static_cast<float>(K);
        for (int32_t j = 1; j <= ns; ++j) {
            const float x = work[Ix(i, j, nc)];
            if (ISMISS(x))
                continue;
            int32_t k = 1;
            if (hi != lo && x != lo) {
                // an infinite score or range gives c = inf / inf: the largest value, class K
                const float c = (x - lo) / w;
                if (!(c < static_cast<float>(K)))
                    k = K;
                else if (c > 0.0f)
                    k = std::min(static_cast<int32_t>(c) + 1, K);
            }
            const size_t s = static_cast<size_t>(k - 1);
            runMax[s] = RMAX2(runMax[s], x);
            // Equality also holds for a tie, so the last of several equal scores becomes the
            // holder. An empty class keeps holder 0 and marks nothing.
            if (runMax[s] == x)
                maxHolder[s] = j;
            runMin[s] = RMIN2(runMin[s], x);
            if (runMin[s] == x)
                minHolder[s] = j;
        }
        for (int32_t k = 0; k < K; ++k) {
            if (maxHolder[static_cast<size_t>(k)] != 0)
                marks[maxHolder[static_cast<size_t>(k)] - 1] = 1;
            if (minHolder[static_cast<size_t>(k)] != 0)
                marks[minHolder[static_cast<size_t>(k)] - 1] = 1;
        }
    }
}

void SAMPSELEXTR(int32_t ns, int32_t nMissFirst, const int32_t* counts, int32_t nc, float* work,
                 int32_t* marks)
{
    for (int32_t j = 0; j < ns; ++j)
        marks[j] = 0;
    if (nMissFirst >= ns)
        return;
    for (int32_t i = 1; i <= nc; ++i) {
        const int32_t K = counts[i - 1];
        if (K <= 0)
            continue;
        float sum = 0.0f;
        bool any = false;
        for (int32_t j = 1; j <= ns; ++j) {
            const float x = work[Ix(i, j, nc)];
            if (!ISMISS(x)) {
                sum += x;
                any = true;
            }
        }
        if (!any)
            continue;
        // The divisor comes from the missing values of row 1, so this is the component's mean when
        // it misses as many values as row 1.
        const float repl = sum / static_cast<float>(ns - nMissFirst);
        // Each pass overwrites the pair it found with repl, so that the next pass finds other
        // extremes. Scores 1, 2, 9 have repl 4: pass one marks samples 3 and 1 and leaves 4, 2, 4;
        // pass two marks sample 3 again and sample 2. K pairs can therefore mark fewer than 2K
        // samples.
        for (int32_t rep = 0; rep < K; ++rep) {
            float hi = -1e25f, lo = 1e25f;
            int32_t jHi = 0, jLo = 0;
            for (int32_t j = 1; j <= ns; ++j) {
                const float x = work[Ix(i, j, nc)];
                if (ISMISS(x))
                    continue;
                if (x >= hi) {
                    hi = x;
                    jHi = j;
                }
                if (x <= lo) {
                    lo = x;
                    jLo = j;
                }
            }
            if (jHi) {
                work[Ix(i, jHi, nc)] = repl;
                marks[jHi - 1] = 1;
            }
            if (jLo) {
                work[Ix(i, jLo, nc)] = repl;
                marks[jLo - 1] = 1;
            }
        }
    }
}

void SAMPSELMISS(const float* work, int32_t nc, int32_t ns, int32_t& count)
{
    count = 0;
    for (int32_t j = 1; j <= ns; ++j)
        if (ISMISS(work[Ix(1, j, nc)]))
            ++count;
}

void SAMPSELCOUNT(const int32_t* marks, int32_t ns, int32_t& selected, int32_t& unselected)
{
    selected = unselected = 0;
    for (int32_t j = 0; j < ns; ++j) {
        if (marks[j] == 1)
            ++selected;
        else
            ++unselected;
    }
}
