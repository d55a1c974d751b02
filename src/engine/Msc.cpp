/*
 * Runs scatter correction around the fit and correction kernels, adding argument checks, work
 * arrays and model storage. MSCMODEL and MSCTRANS allocate the arrays they need and call DOMSC,
 * whose mode decides whether the model callbacks are used. In model mode the order is load the
 * reference if given, fit, save, then correct, so that a failed callback leaves the data as it
 * was.
 */
#include "engine/Msc.h"

#include "base/Assert.h"
#include "engine/Callbacks.h"
#include "engine/Threads.h"

#include <new>
#include <vector>

namespace {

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
    // Reached on failure too, so a failed read does not leave the model open; st still holds the
    // first failing status.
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
    // Captures st by reference: after one failure the remaining calls do nothing and that status
    // survives.
    auto save = [&](int32_t id, const float* data, int32_t rows, int32_t cols) {
        if (st == 0)
            saverm(&id, data, &one, &rows, &cols, &rows, &cols, &st);
    };
    // A given reference was itself read from these two matrices, so only a computed one is stored.
    if (bReference) {
        save(kMscMeanId, &rbar, 1, 1);
        save(kMscMeanVarId, r, 1, m);
    }
    save(kMscACoeffId, a, n, 1);
    save(kMscBCoeffId, b, n, 1);
    fileStatus = st;
    return st == 0;
}

} // namespace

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
    // Comes before the null test because empty vectors in the callers may hand over null pointers;
    // an empty block counts as success.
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
    const bool bComputeRef = refOption == MSC_REF_COMPUTE;
    // Widened before multiplying: 50000 x 50000 cells would overflow 32 bits.
    const RowSplit split = EngineRowSplit(int64_t{n} * m);
    // without a model to store between the fit and the correction, the fit may correct x itself
    bool corrected = false;
    MscFit(x, n, m, a, b, s, sampleFlags, varFlags, r, rbar, bComputeRef, corrType, status, split,
           mode == MSC_MODE_MODEL ? nullptr : x, &corrected);
    // Going on after the fit has corrected x would apply the correction twice.
    if (status != MSC_STATUS_OK || corrected)
        return;
    if (mode == MSC_MODE_MODEL && !SaveModel(n, m, a, b, r, rbar, bComputeRef, fileStatus)) {
        status = MSC_STATUS_SAVE_FAILED;
        return;
    }
    MscCorrect(x, n, m, a, b, split);
}

void MSCTRANS(float* x, int32_t n, int32_t m, int32_t refOption, int32_t corrType, const int32_t* sampleFlags,
              const int32_t* varFlags, float& refMean, float* refSpectrum, int32_t& status)
{
    status = MSC_STATUS_OK;
    std::vector<float> a, b, s;
    try {
        // Clamped because a negative n would turn into a huge size_t, and resize would then throw
        // length_error, which the handler below does not catch.
        a.resize(static_cast<size_t>(n > 0 ? n : 0));
        b.resize(a.size());
        s.resize(a.size());
    } catch (const std::bad_alloc&) {
        status = MSC_STATUS_NO_MEMORY;
        return;
    }
    // Dropped on return: only loading and saving set it to a failure, and both need model mode.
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
    // Like r, this lives only for the call; a computed reference reaches later runs through
    // matrices 98 and 99.
    float rbar = 0.0f;
    DOMSC(x, n, m, a.data(), b.data(), s.data(), sampleFlags, varFlags, r.data(), rbar, refOption, corrType,
          MSC_MODE_MODEL, status, fileStatus);
}
