#include "engine/Msc.h"

#include "base/Assert.h"
#include "engine/Callbacks.h"
#include "kernels/EngineSupport.h"
#include "kernels/TransformGuards.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <new>
#include <vector>

namespace {

inline bool Missing(float v)
{
    return ISMISS(v) != 0;
}

inline bool Included(const int32_t* flags, int32_t i)
{
    return flags == nullptr || flags[i] == 0;
}

inline const float* Col(const float* x, int32_t n, int32_t j)
{
    return x + static_cast<ptrdiff_t>(j) * n;
}

inline float* Col(float* x, int32_t n, int32_t j)
{
    return x + static_cast<ptrdiff_t>(j) * n;
}

/// Reads the reference mean (98) and spectrum (99) of model 1 of the running analysis.
bool LoadReference(int32_t m, float* r, float& rbar, int32_t& fileStatus)
{
    const int32_t one = 1;
    int32_t st = 0;
    modopen(&one, &st);
    if (st == 0) {
        const int32_t id = kMscMeanId;
        loadrm(&id, &rbar, &one, &one, &one, &one, &one, &one, &one, &st);
    }
    if (st == 0) {
        const int32_t id = kMscMeanVarId;
        loadrm(&id, r, &one, &one, &m, &one, &one, &one, &m, &st);
    }
    modclose();
    fileStatus = st;
    return st == 0;
}

/// Stores the model matrices; false (with the callback's status) at the first failure.
bool SaveModel(int32_t n, int32_t m, const float* a, const float* b, const float* r, const float& rbar,
               bool bReference, int32_t& fileStatus)
{
    const int32_t one = 1;
    int32_t st = 0;
    auto save = [&](int32_t id, const float* data, int32_t rows, int32_t cols) {
        if (st == 0)
            saverm(&id, data, &one, &rows, &cols, &rows, &cols, &st);
    };
    if (bReference) {
        save(kMscMeanId, &rbar, 1, 1);
        save(kMscMeanVarId, r, 1, m);
    }
    save(kMscACoeffId, a, n, 1);
    save(kMscBCoeffId, b, n, 1);
    fileStatus = st;
    return st == 0;
}

/// Sums that run down a column are kept in this many partial sums, so that they stream; every
/// partial sum and their total are single precision.
constexpr int kLanes = 8;

/// Missing cells of one column, among the included samples and among the left-out ones.
struct SMissingCount {
    int32_t nIncluded = 0;
    int32_t nLeftOut = 0;
};

void CountMissing(const float* col, int32_t n, const int32_t* sampleFlags, SMissingCount& count)
{
    for (int32_t i = 0; i < n; ++i)
        if (Missing(col[i]))
            ++(Included(sampleFlags, i) ? count.nIncluded : count.nLeftOut);
}

/// Sum over the included rows of col[i] / div.
float IncludedColumnSum(const float* col, int32_t n, const int32_t* sampleFlags, float div)
{
    std::array<float, kLanes> lane{};
    int32_t i = 0;
    for (; i + kLanes <= n; i += kLanes)
        for (int l = 0; l < kLanes; ++l)
            lane[l] += Included(sampleFlags, i + l) ? col[i + l] / div : 0.0f;
    float sum = 0.0f;
    for (int l = 0; l < kLanes; ++l)
        sum += lane[l];
    for (; i < n; ++i)
        if (Included(sampleFlags, i))
            sum += col[i] / div;
    return sum;
}

/// The fit of the general case (after "DOMSC 3" or with a reference that lacks values): every sum
/// leaves out missing cells, and a sample is fitted over the included variables it has.
void FitWithMissing(const float* x, int32_t n, int32_t m, float* a, float* b, float* s,
                    const int32_t* sampleFlags, const int32_t* varFlags, float* r, float& rbar,
                    bool bComputeRef, int32_t corrType, int32_t& status)
{
    if (bComputeRef) {
        double cells = 0.0;
        for (int32_t j = 0; j < m; ++j) {
            r[j] = MISSVAL();
            if (!Included(varFlags, j))
                continue;
            const float* col = Col(x, n, j);
            int32_t count = 0;
            for (int32_t i = 0; i < n; ++i)
                count += Included(sampleFlags, i) && !Missing(col[i]) ? 1 : 0;
            if (count == 0)
                continue;
            float sum = 0.0f;
            for (int32_t i = 0; i < n; ++i)
                if (Included(sampleFlags, i) && !Missing(col[i]))
                    sum += col[i] / static_cast<float>(count);
            r[j] = sum;
            cells += count;
        }
        if (cells == 0.0) {
            status = MSC_STATUS_NO_SOLUTION;
            return;
        }
        float sum = 0.0f;
        const float fCells = static_cast<float>(cells);
        for (int32_t j = 0; j < m; ++j) {
            if (!Included(varFlags, j) || Missing(r[j]))
                continue;
            const float* col = Col(x, n, j);
            for (int32_t i = 0; i < n; ++i)
                if (Included(sampleFlags, i) && !Missing(col[i]))
                    sum += col[i] / fCells;
        }
        rbar = sum;
    }
    if (corrType == MSC_TYPE_SLOPE)
        rbar = 0.0f;
    auto used = [&](int32_t j) { return Included(varFlags, j) && !Missing(r[j]); };

    // Each sample is fitted by least squares over the variables it has: its own means of x and
    // of the reference over those variables centre the fit.
    for (int32_t i = 0; i < n; ++i) {
        auto value = [&](int32_t j) { return x[i + static_cast<ptrdiff_t>(j) * n]; };
        int32_t count = 0;
        for (int32_t j = 0; j < m; ++j)
            count += used(j) && !Missing(value(j)) ? 1 : 0;
        if (count == 0) {
            s[i] = a[i] = b[i] = MISSVAL();
            continue;
        }
        const float fCount = static_cast<float>(count);
        float xMean = 0.0f, rMean = 0.0f;
        if (corrType != MSC_TYPE_SLOPE) {
            for (int32_t j = 0; j < m; ++j)
                if (used(j) && !Missing(value(j))) {
                    xMean += value(j) / fCount;
                    rMean += r[j] / fCount;
                }
        }
        s[i] = xMean;
        float num = 0.0f, den = 0.0f;
        for (int32_t j = 0; j < m; ++j) {
            if (!used(j) || Missing(value(j)))
                continue;
            num += (value(j) - xMean) * (r[j] - rMean);
            den += (r[j] - rMean) * (r[j] - rMean);
        }
        if (corrType == MSC_TYPE_OFFSET) {
            b[i] = 1.0f;
        } else {
            bool ok = false;
            b[i] = GuardedDivide(num, den, ok);
            if (!ok) {
                status = MSC_STATUS_NO_SOLUTION;
                return;
            }
        }
        a[i] = corrType == MSC_TYPE_SLOPE ? 0.0f : xMean - b[i] * rMean;
    }
}

} // namespace

void MSCMISSCOUNT(const float* x, int32_t n, int32_t m, const int32_t* sampleFlags, const int32_t* varFlags,
                  int32_t& count)
{
    count = 0;
    for (int32_t j = 0; j < m; ++j) {
        if (!Included(varFlags, j))
            continue;
        const float* col = Col(x, n, j);
        for (int32_t i = 0; i < n; ++i)
            if (Included(sampleFlags, i) && Missing(col[i]))
                ++count;
    }
}

void DOMSC(float* x, int32_t n, int32_t m, float* a, float* b, float* s, const int32_t* sampleFlags,
           const int32_t* varFlags, float* r, float& rbar, int32_t refOption, int32_t corrType, int32_t mode,
           int32_t& status, int32_t& fileStatus)
{
    status = MSC_STATUS_OK;
    fileStatus = 0;
    if (corrType < MSC_TYPE_FULL || corrType > MSC_TYPE_SLOPE) {
        ReportInternalError("DOMSC 1");
        corrType = MSC_TYPE_FULL;
    }
    if (refOption != MSC_REF_COMPUTE && refOption != MSC_REF_GIVEN) {
        ReportInternalError("DOMSC 2");
        refOption = MSC_REF_COMPUTE;
    }
    if (n <= 0 || m <= 0)
        return;
    if (x == nullptr || a == nullptr || b == nullptr || s == nullptr || r == nullptr) {
        status = MSC_STATUS_BAD_ARGS;
        return;
    }
    if (mode == MSC_MODE_MODEL && refOption == MSC_REF_GIVEN && !LoadReference(m, r, rbar, fileStatus)) {
        status = MSC_STATUS_LOAD_FAILED;
        return;
    }

    int32_t e = 0, f = 0;
    for (int32_t j = 0; j < m; ++j)
        e += Included(varFlags, j) ? 1 : 0;
    for (int32_t i = 0; i < n; ++i)
        f += Included(sampleFlags, i) ? 1 : 0;
    const bool bComputeRef = refOption == MSC_REF_COMPUTE;
    if (e == 0 || (bComputeRef && f == 0)) {
        status = MSC_STATUS_NO_SOLUTION;
        return;
    }
    const float fe = static_cast<float>(e);
    const float ff = static_cast<float>(f);

    // One pass over the included variables: the reference (column means of the included
    // samples) and the missing cells, of the included samples (reported) and of the others (no
    // report, but their fits must leave those cells out too).
    SMissingCount missing;
    float total = 0.0f;
    for (int32_t j = 0; j < m; ++j) {
        if (bComputeRef)
            r[j] = MISSVAL();
        if (!Included(varFlags, j))
            continue;
        const float* col = Col(x, n, j);
        if (bComputeRef) {
            r[j] = IncludedColumnSum(col, n, sampleFlags, ff);
            total += r[j] / fe;
        }
        CountMissing(col, n, sampleFlags, missing);
    }
    if (bComputeRef)
        rbar = total;
    if (missing.nIncluded > 0)
        ReportInternalError("DOMSC 3");
    bool bGeneral = missing.nIncluded > 0 || missing.nLeftOut > 0;
    for (int32_t j = 0; j < m && !bGeneral; ++j)
        bGeneral = Included(varFlags, j) && Missing(r[j]);

    if (bGeneral) {
        FitWithMissing(x, n, m, a, b, s, sampleFlags, varFlags, r, rbar, bComputeRef, corrType, status);
        if (status != MSC_STATUS_OK)
            return;
    } else {
        if (corrType == MSC_TYPE_SLOPE)
            rbar = 0.0f;
        for (int32_t i = 0; i < n; ++i)
            s[i] = 0.0f;
        if (corrType != MSC_TYPE_SLOPE) {
            for (int32_t j = 0; j < m; ++j) {
                if (!Included(varFlags, j))
                    continue;
                const float* col = Col(x, n, j);
                for (int32_t i = 0; i < n; ++i)
                    s[i] += col[i] / fe;
            }
        }
        // Numerators into b, then the slopes.
        float den = 0.0f;
        for (int32_t i = 0; i < n; ++i)
            b[i] = 0.0f;
        for (int32_t j = 0; j < m; ++j) {
            if (!Included(varFlags, j))
                continue;
            const float d = r[j] - rbar;
            den += d * d;
            const float* col = Col(x, n, j);
            for (int32_t i = 0; i < n; ++i)
                b[i] += (col[i] - s[i]) * d;
        }
        for (int32_t i = 0; i < n; ++i) {
            if (corrType == MSC_TYPE_OFFSET) {
                b[i] = 1.0f;
            } else {
                bool ok = false;
                b[i] = GuardedDivide(b[i], den, ok);
                if (!ok) {
                    status = MSC_STATUS_NO_SOLUTION;
                    return;
                }
            }
            a[i] = corrType == MSC_TYPE_SLOPE ? 0.0f : s[i] - b[i] * rbar;
        }
    }

    if (mode == MSC_MODE_MODEL && !SaveModel(n, m, a, b, r, rbar, bComputeRef, fileStatus)) {
        status = MSC_STATUS_SAVE_FAILED;
        return;
    }

    // Correction of every cell. A row whose slope is zero or whose offset has no value becomes
    // missing (its guarded division fails for every cell); otherwise the slope is a usable
    // non-zero number and the guarded division (x - a) / b fails exactly when x or x - a is
    // missing or the quotient is not finite.
    const float miss = MISSVAL();
    for (int32_t i = 0; i < n; ++i)
        if (b[i] == 0.0f || Missing(b[i]) || Missing(a[i]) || !std::isfinite(a[i]) || !std::isfinite(b[i]))
            a[i] = miss, b[i] = 0.0f;
    for (int32_t j = 0; j < m; ++j) {
        float* col = Col(x, n, j);
        for (int32_t i = 0; i < n; ++i) {
            const float v = col[i];
            const float d = v - a[i];
            const float q = d / b[i];
            const bool bad = b[i] == 0.0f || Missing(v) || Missing(d) || !std::isfinite(q);
            col[i] = bad ? miss : q;
        }
    }
}

void MSCTRANS(float* x, int32_t n, int32_t m, int32_t refOption, int32_t corrType, const int32_t* sampleFlags,
              const int32_t* varFlags, float& refMean, float* refSpectrum, int32_t& status)
{
    status = MSC_STATUS_OK;
    std::vector<float> a, b, s;
    try {
        a.resize(static_cast<size_t>(n > 0 ? n : 0));
        b.resize(a.size());
        s.resize(a.size());
    } catch (const std::bad_alloc&) {
        status = MSC_STATUS_NO_MEMORY;
        return;
    }
    int32_t fileStatus = 0;
    DOMSC(x, n, m, a.data(), b.data(), s.data(), sampleFlags, varFlags, refSpectrum, refMean, refOption,
          corrType, MSC_MODE_TRANS, status, fileStatus);
}

void MSCMODEL(float* x, int32_t n, int32_t m, int32_t refOption, int32_t corrType, const int32_t* sampleFlags,
              const int32_t* varFlags, int32_t& status, int32_t& fileStatus)
{
    status = MSC_STATUS_OK;
    fileStatus = 0;
    std::vector<float> a, b, s, r;
    try {
        a.resize(static_cast<size_t>(n > 0 ? n : 0));
        b.resize(a.size());
        s.resize(a.size());
        r.resize(static_cast<size_t>(m > 0 ? m : 0));
    } catch (const std::bad_alloc&) {
        status = MSC_STATUS_NO_MEMORY;
        return;
    }
    float rbar = 0.0f;
    DOMSC(x, n, m, a.data(), b.data(), s.data(), sampleFlags, varFlags, r.data(), rbar, refOption, corrType,
          MSC_MODE_MODEL, status, fileStatus);
}
